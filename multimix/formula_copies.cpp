#include "multimix/formula_copies.h"

#include "core/problem/problem_model.h"
#include "core/results/solution_values.h"
#include "core/set/active_formula.h"
#include "core/set/augmented_rebuild.h"
#include "core/set/multimix_state.h"
#include "core/set/set_formulas.h"
#include "core/set/solution_split.h"
#include "core/text/messages.h"
#include "multimix/set_building.h"

namespace multimix {

namespace {

// The program's own: the formula with its share of the last set solve.
SetSolutionLoader shareOfTheSetSolve() {
    return [](MultiMixState& set, ProblemModel& model, int position) {
        if (position < 1 || position > set.AFORMULSET.size()) return false;
        GETSFAFROMMBSOL(set, model, position).GETADATA();
        return true;
    };
}

SetSolutionLoader& installedLoader() {
    static SetSolutionLoader loader = shareOfTheSetSolve();
    return loader;
}

// No formula in the working problem: its windows and their menu items go with it.
void leaveFormula(SetShell& shell) {
    SB_MI_DISABLE(shell.openSet(), shell.workingProblem());
    shell.SFPENMENUS(false);
}

}  // namespace

QString loadFailedText() { return QStringLiteral("Geçiş hatası, sonra tekrar deneyin!"); }

void setSetSolutionLoader(SetSolutionLoader loader) {
    installedLoader() = loader ? std::move(loader) : shareOfTheSetSolve();
}

const SetSolutionLoader& setSolutionLoader() { return installedLoader(); }

void equalizeFormulaCopies(SetShell& shell) {
    shell.commitFormulaWindows();
    const int added = equalizeSetCopies(shell.openSet(), shell.workingProblem(), shell.shellWindow());
    if (added > 0) shell.showAddedRawMaterials(added);
}

bool GETSFDATA(SetShell& shell) {
    MultiMixState& s = shell.openSet();
    ProblemModel& working = shell.workingProblem();
    const int position = s.NAKTFORMUL;
    bool loaded = false;
    if (position >= 1 && position <= s.AFORMULOBJ.size() && s.AFORMULOBJ[position - 1]) {
        if (s.NMBSOLVES > 0) {
            loaded = setSolutionLoader()(s, working, position);
            if (loaded) holdFormula(s, working, position);
        } else {
            loaded = GETSFORMULAARRS(s, working, position);
        }
    }
    if (loaded) return true;
    // Nothing half-loaded stays in the working problem, and no window over it.
    if (shell.formulaWindowsOpen()) shell.CLOSECHILDREN2();
    leaveFormula(shell);
    ERRMESS(shell.shellWindow(), loadFailedText());
    return false;
}

bool loadActiveFormula(SetShell& shell) {
    if (!GETSFDATA(shell)) return false;
    const MultiMixState& s = shell.openSet();
    // The set's solve count and state stand for the formula's data as loaded.
    installSolveState(shell.workingProblem(), {.NSOLVES{s.NMBSOLVES}, .COPTIMUM{s.CMBOPTIMUM}, .solvedAsLoaded = true});
    return true;
}

bool activeFormulaLoaded(SetShell& shell) {
    const MultiMixState& s = shell.openSet();
    if (s.NAKTFORMUL <= 0) return false;
    if (holdsActiveFormula(s, shell.workingProblem())) return true;
    // A window over other data would show the wrong formula: it goes first.
    if (shell.formulaWindowsOpen()) closeWindowsEqualized(shell, ClosedWindows::Formula, ActiveFormula::Kept);
    return loadActiveFormula(shell);
}

void closeWindowsEqualized(SetShell& shell, ClosedWindows windows, ActiveFormula after) {
    if (windows == ClosedWindows::All)
        shell.CLOSECHILDREN();
    else
        shell.CLOSECHILDREN2();
    // Closing the windows handed their edits to the working problem: they go into the formula.
    equalizeFormulaCopies(shell);
    if (after == ActiveFormula::Left) leaveFormula(shell);
}

void RESETCHANGES(SetShell& shell) { closeWindowsEqualized(shell, ClosedWindows::Formula, ActiveFormula::Left); }

SetCommand::SetCommand(SetShell& shell) : shell_(shell) { equalizeFormulaCopies(shell_); }

SetCommand::~SetCommand() {
    // The objects changed under the working problem: it takes its formula again, and its windows show it.
    if (!changed_ || !holdsActiveFormula(shell_.openSet(), shell_.workingProblem())) return;
    if (loadActiveFormula(shell_)) shell_.reloadFormulaWindows();
}

}  // namespace multimix
