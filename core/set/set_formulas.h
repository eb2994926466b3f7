#pragma once
// One formula of the set between its formula object and a problem model: the working problem, which holds
// the active formula and nothing else, or a model of the caller's own.
// A model carries the identity of the formula it holds (ProblemModel::heldFormula: position and code),
// set by the fill that names the set's row (GETSFORMULAARRS, or the share of the set solve,
// core/set/solution_split.h) and cleared where the model is emptied. Every store into a formula object
// compares that identity with the formula it names and refuses any other (storeFormula; RESETSFOBJECT
// for the working problem), so a model that holds one formula never replaces another's object, whichever
// road filled it. The active formula is loaded into the working problem, edited there and stored back
// (RESETSFOBJECT); work over other formulas (a price or a valid flag carried through the set, feedstuffs
// added, the share pass of a save) fills models of its own and stores those (storeFormula); it never
// goes through the working problem. Positions are 1-based, as the set's rows and the formula boxes count
// them.
#include <QString>

class QWidget;

struct ProblemModel;

namespace multimix {

class SFORMULAREAD;
struct MultiMixState;

// Formula `position` from its object into `model`, the working problem or one of the caller's own
// (SFORMULAREAD::putInto: deep copies of its tables, its costs and flags), which then holds it
// (heldFormula: the position and the code of its set row). The state is not changed: a scratch model's
// fill leaves the working problem's identity as it was. A position outside the set, or without an
// object, changes nothing and answers false.
bool GETSFORMULAARRS(const MultiMixState& state, ProblemModel& model, int position);

// The working problem stored back into the object of the formula it holds, which must be formula
// `position` of code `code`: storeFormula, whose guard refuses any other formula (or a working problem
// that holds none) with an error box (counted in storesRefused): a road that filled the working problem
// with another formula loses at most an edit, never another formula's file.
bool RESETSFOBJECT(MultiMixState& state, const ProblemModel& working, QWidget* owner, int position,
                   const QString& code);

// A formula model stored at `position` of AFORMULOBJ: a new object built from it (no data file is read:
// its NFCMALIYETI is the model's NCOST as the last solve or load left it) with the formula code and LFDEG
// set and the data-file identity of the object it replaces; sets LFORMULDEG. The model must hold that
// formula (heldFormula is `position` and `code`, trimmed): any other model is refused with an error box
// (storeRefusedText), nothing is stored and the answer is false. A position outside the set changes
// nothing and answers false.
bool storeFormula(MultiMixState& state, const ProblemModel& formula, QWidget* owner, int position,
                  const QString& code);

// Whether `model` holds an edit its formula's object does not have: the object of the formula it holds
// (its heldFormula: the set's row at its position, or the first row of its code where the fill knew no
// position) differs from it in what an edit changes, cell by cell as a window's commit compares them
// (sameCellEntry, core/problem/problem_model.h): a feedstuff row's
// code, name, price and limits, a nutrient row's code, name, unit and limits, the name, unit and stock
// lists, the matrix, the report parameters. Results (a solve's, the share of the set solve) and change
// flags are no edit. A model that holds no formula, or one without an object, holds none.
bool holdsEditOfItsFormula(const MultiMixState& state, const ProblemModel& model);

// The box of a refused store: the model holds `held` (empty: none), not `asked`.
QString storeRefusedText(const QString& held, const QString& asked);

// Report parameters confirmed for the formula at `position` (1-based; the report's parameter dialog
// wrote them into the model it loaded the formula into): when they differ from its object's, a copy of
// the object with them takes its place, marked to be written back (LFPARMDEG, LFDEG), and LFORMULDEG is
// set. Answers whether the object changed.
bool takeReportParameters(MultiMixState& state, int position, const QStringList& parameters);

}  // namespace multimix
