#pragma once
// The augmented problem built again from the formula objects when a formula's rows or matrix changed
// since the last build (LAUGMENTDEG): edits of the active formula's windows reach the augmented rows
// only as limits, prices and stock flags (RESET_MB_ACYMGIR, RESET_MB_ACBMGIR), so added or deleted rows
// and changed matrix cells wait for this rebuild, which the set solve runs first.
class QWidget;
struct ProblemModel;

namespace multimix {

struct MultiMixState;

// When LAUGMENTDEG is set: AUGMENTATION over the formula objects; the result columns of the last set
// solve (current, previous, difference) stay with the rows of the same name; a raw material new to the
// set gets its row in the all-formulas table (ATUMYM, ATUMYMSTOK, ATUMYMNAMES) as the table builds it,
// the rows there keep theirs. Answers the number of rows appended to the all-formulas table.
int rebuildAugmentedProblem(MultiMixState& state, QWidget* owner);

// The set's side of making a formula's copies equal (the program's one place for it, with the windows'
// commits before it, is multimix/formula_copies.h): where `working` holds an edit that its formula's
// object has not (holdsEditOfItsFormula, a comparison with the object: no road's mark decides), it goes
// into the active formula's object (RESETSFOBJECT; the formula stays loaded in `working`) and into its
// augmented rows (RESET_MB_ACYMGIR, RESET_MB_ACBMGIR: prices, limits, stock flags, rows gone); refused
// because `working` holds another formula, nothing is stored and the edit goes; a
// formula's rows or matrix changed (LAUGMENTDEG): the augmented problem built again
// (rebuildAugmentedProblem); and the set's report parameters AMBPARMS taken from the objects as they
// now are. Answers the number of rows appended to the all-formulas table.
int equalizeSetCopies(MultiMixState& state, const ProblemModel& working, QWidget* owner);

// AUGMENTATION over the formula objects, whatever LAUGMENTDEG says. The augmented rows carry the set
// solution (the formula objects do not): after a set solve the rows of the same name keep its result
// columns, so the solution still splits into the formulas as it was solved; new rows have none.
void rebuildKeepingResults(MultiMixState& state, QWidget* owner);

}  // namespace multimix
