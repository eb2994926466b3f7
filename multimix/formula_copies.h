#pragma once
// The copies of a formula of the open set, the working problem that holds the active formula, and the
// one place that makes the copies equal.
//
// A formula of the set is held in its formula object (AFORMULOBJ); the active formula (NAKTFORMUL) is
// also loaded into the working problem, and the grids of its open windows hold the cells typed since
// their last commit; the augmented problem holds its rows (AMBYMGIR ... AMBMATRIS, with the set solution
// in their result columns) and the set's report parameters AMBPARMS, both made from the objects. Who owns
// the formula:
//   - the open windows' grids, for the cells typed and not yet committed;
//   - the working problem, for the active formula from its load until its edits go into its object (an
//     edit is where it differs from the object: holdsEditOfItsFormula, core/set/set_formulas.h);
//   - the formula object otherwise: every formula but the active one, and the active one once its edits
//     are in it;
//   - the augmented problem and AMBPARMS own nothing: they follow the objects, and the set solve writes
//     its solution into them.
// The working problem holds the active formula and nothing else: GETSFDATA alone loads it, and the model
// carries which formula it holds (ProblemModel::heldFormula, set by the fill, cleared where it is
// emptied); work over other formulas (reports, the marginal analysis, a price or valid flag carried
// through the set, feedstuffs added, the share pass of a save) takes each into a model of its own, whose
// fill leaves the working problem's identity alone. equalizeFormulaCopies stores the working problem
// wherever it holds an edit, into the object of the formula it holds only (every store compares the
// model's identity: RESETSFOBJECT and storeFormula refuse any other with an error box). A road that changes the
// active formula closes its windows first (closeWindowsEqualized); a window opened or brought forward over
// a working problem that does not hold the active formula loads it first (activeFormulaLoaded).
// The windows' commits only mark what they changed (the table's change flag, LAUGMENTDEG
// for rows or matrix cells).
#include <QString>
#include <functional>

struct ProblemModel;

namespace multimix {

class SetShell;
struct MultiMixState;

// The open windows of the active formula commit their grids, the active formula's edits go into its
// object (it stays loaded), the augmented problem is refreshed or rebuilt where it is stale (the rows of
// raw materials new to the set shown in the all-formulas window) and AMBPARMS taken from the objects
// (equalizeSetCopies, core/set/augmented_rebuild.h).
void equalizeFormulaCopies(SetShell& shell);

// The active formula NAKTFORMUL loaded into the working problem, which then holds it (its share of the
// set solution after a set solve, else its object). False after "Geçiş hatası, sonra tekrar deneyin!":
// the working problem is emptied with the formula's windows and their menu items.
bool GETSFDATA(SetShell& shell);
QString loadFailedText();  // "Geçiş hatası, sonra tekrar deneyin!"
// GETSFDATA with the set's solve count and state as the data the formula was solved for.
bool loadActiveFormula(SetShell& shell);
// Before a window of the active formula is opened or brought forward: true when the working problem holds
// the active formula, loaded first (loadActiveFormula, any window over other data closed before) when it
// did not. False when no formula is active or it could not be loaded.
bool activeFormulaLoaded(SetShell& shell);

// Loads formula `position` (1-based) of `set` with its share of the set solution into `model` and answers
// whether it could. The program's own loader (GETSFAFROMMBSOL) stands until another is set; setting an
// empty one puts it back. GETSFDATA loads the active formula through it after a set solve, the share pass
// of a save each formula into a model of its own.
using SetSolutionLoader = std::function<bool(MultiMixState& set, ProblemModel& model, int position)>;
void setSetSolutionLoader(SetSolutionLoader loader);
const SetSolutionLoader& setSolutionLoader();

// Which windows closeWindowsEqualized closes: those of the active formula (the formula windows, the
// marginal analysis; the all-formulas window stays, hidden), or every child window of the shell.
enum class ClosedWindows { Formula, All };
// What becomes of the active formula: it stays loaded in the working problem, or it is left (the working
// problem emptied, no formula active, the formula windows' menu items greyed).
enum class ActiveFormula { Kept, Left };
// The one way to close the windows and make the formula's copies equal: the windows closed (each
// commits its grid as it closes), then equalizeFormulaCopies, then the active formula kept or left.
void closeWindowsEqualized(SetShell& shell, ClosedWindows windows, ActiveFormula after);
// A switch of formula and "Yem Maddeleri": closeWindowsEqualized(Formula, Left).
void RESETCHANGES(SetShell& shell);

// A set command's hold on the formulas, for as long as the command runs: made before the command reads
// the formula objects or the augmented problem, it makes the copies equal (equalizeFormulaCopies). A
// command that changed the formula objects or the set solution says so (formulasChanged): when it ends,
// the working problem, if it holds the active formula, loads it again and its open windows show it,
// each staying where it stands in the window order.
class SetCommand {
public:
    explicit SetCommand(SetShell& shell);
    ~SetCommand();
    SetCommand(const SetCommand&) = delete;
    SetCommand& operator=(const SetCommand&) = delete;

    void formulasChanged() { changed_ = true; }

private:
    SetShell& shell_;
    bool changed_ = false;
};

}  // namespace multimix
