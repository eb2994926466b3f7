#pragma once
// Changes of one raw material carried through the whole set: a price into every formula object and
// every augmented feedstuff row, the valid/invalid flag into the all-formulas table, the augmented rows
// and every formula object. A formula object is changed by loading it into the working problem
// (GETSFORMULAARRS), changing the working tables and storing it back at its position (RESETSFOBJECT, which
// marks it changed and sets LFORMULDEG).
//
// Core work that uses the working problem as scratch space (the marginal analysis) holds a ScratchFormulas
// while it runs: it puts an edited active formula back into its object first and leaves the working
// problem empty afterwards, so that no per-formula edit is lost and no formula is left half-loaded. The
// program's set commands run under multimix's SetCommand (multimix/formula_copies.h), which has made the
// formula's copies equal before any of this and loads the active formula again afterwards.
#include <QString>

class QWidget;

struct ProblemModel;

namespace multimix {

struct MultiMixState;

// A price text as the formulas keep it: centred in 11 characters (a number text of width 11 stays as it
// is); blank (no price) is 11 blanks.
QString priceCellText(const QString& price);

// Every augmented feedstuff row of the raw material gets the price.
void DOFIYADEG(MultiMixState& state, int code, const QString& price);
// The first feedstuff row of the working problem with the code gets the price; nothing else changes.
void DOFIYADEG_SB(ProblemModel& working, int code, const QString& price);
// Every formula object of the set, in set order: its first row of the code gets the price, its feedstuff
// rows are marked changed (whether or not it holds the raw material) and it is stored back. Then the
// augmented rows (DOFIYADEG).
void DOFDEGOBJDATA(MultiMixState& state, ProblemModel& working, QWidget* owner, int code, const QString& price);

// Valid/invalid of the raw material `code` in row `row` (0-based) of the all-formulas table: the aggregate
// flag is inverted and every augmented row and every formula of that code takes the new aggregate value; the
// formulas' feedstuff lists are marked changed. Answers the new flag.
bool YMSTOKKONT(MultiMixState& state, ProblemModel& working, QWidget* owner, int row, int code);
// Every formula object: the in-stock flags of its rows of the code become `valid`, its feedstuff list is
// marked changed, and it is stored back.
void SFOBJSTOKKONT(MultiMixState& state, ProblemModel& working, QWidget* owner, int code, bool valid);

class ScratchFormulas {
public:
    ScratchFormulas(MultiMixState& state, ProblemModel& working, QWidget* owner);
    ~ScratchFormulas();
    ScratchFormulas(const ScratchFormulas&) = delete;
    ScratchFormulas& operator=(const ScratchFormulas&) = delete;

private:
    MultiMixState& state_;
    ProblemModel& working_;
};

}  // namespace multimix
