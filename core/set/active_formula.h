#pragma once
// The active formula and the augmented problem: the working problem's edits carried into the formula's
// augmented rows, the items of the formula combo boxes, and small lookups over the set.
#include <QString>
#include <QStringList>

struct ProblemModel;

namespace multimix {

struct MultiMixState;

// Carry the working problem's nutrient limits (fixed, minimum, maximum) into the rows of formula `code`
// in the augmented problem; rows the working problem no longer has leave the augmented problem with
// their name, unit and matrix row. Rows of other formulas are never touched.
void RESET_MB_ACBMGIR(MultiMixState& state, const ProblemModel& working, const QString& code);
// The same for feedstuffs: price, the three limits and the stock flag (AYMSTOK) are carried; a row the
// working problem no longer has leaves with its name, stock flag and matrix column.
void RESET_MB_ACYMGIR(MultiMixState& state, const ProblemModel& working, const QString& code);

// "Tüm Formüller", then " 1.- " + the first formula's code and so on (set rows with an empty code give
// no item).
QStringList GETCBARRAY(const MultiMixState& state);
inline QString allFormulasItem() { return QStringLiteral("Tüm Formüller"); }

// Record number of the first record of the opened reference matrix whose KOD equals the code, 0 when
// none or when the reference matrix is not open; the table stays on its record.
int ORECNOSEEK(int code);

// A ratio row's name "A/B", each part cut to 12 characters when the whole would exceed 25.
QString GETNTRUNCATED(const QString& a, const QString& b);

// 1-based position of the first set row with exactly this code, 0 when none.
int GETSFKODPOS(const MultiMixState& state, const QString& code);

// Empties the working problem of the active formula (tables, lists, costs, solve count and flags), so
// that it holds no formula (heldFormula), and clears the active formula. No menu work, in spite of its
// name: the shell's leaving of the formula (multimix/formula_copies.h) and the close of the set call it.
void SB_MI_DISABLE(MultiMixState& state, ProblemModel& working);

// `model` holds formula `position` now, as its fill put it there (from its object, GETSFORMULAARRS, or
// with its share of the set solve): its heldFormula takes the position and the code of the set's row
// (none outside the set). Only the model changes.
void holdFormula(const MultiMixState& state, ProblemModel& model, int position);
// Whether the working problem holds the active formula (a formula is active and the working problem's
// heldFormula is it).
bool holdsActiveFormula(const MultiMixState& state, const ProblemModel& working);

// The formula at `position` of the set (1-based, with its code) becomes the active formula; 0 and an
// empty code: none.
void setActiveFormula(MultiMixState& state, int position, const QString& code);
// The active formula's rows or matrix changed in the working problem: the next set solve builds the
// augmented problem again (LAUGMENTDEG). An edit itself needs no mark: the working problem's comparison
// with its formula's object finds it (holdsEditOfItsFormula, core/set/set_formulas.h).
void markActiveFormulaRowsChanged(MultiMixState& state);

}  // namespace multimix
