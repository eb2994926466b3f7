#include "multimix/formula_copies.h"

#include "core/problem/problem_model.h"
#include "core/results/solution_values.h"
#include "core/set/active_formula.h"
#include "core/set/augmented_rebuild.h"
#include "core/set/multimix_state.h"
#include "multimix/all_formulas_window.h"
#include "multimix/formula_binding.h"
#include "multimix/set_building.h"
#include "multimix/set_life_cycle.h"

namespace multimix {

void equalizeFormulaCopies(SetShell& shell) {
    FormulaBinding::commitOpenWindows();
    const int added = equalizeSetCopies(shell.openSet(), shell.workingProblem(), shell.shellWindow());
    if (added > 0)
        if (OALL_ING_WIN* window = shell.allFormulasWindow()) window->showAddedRawMaterials(added);
}

bool loadActiveFormula(SetShell& shell) {
    if (!GETSFDATA(shell)) return false;
    const MultiMixState& s = shell.openSet();
    // The set's solve count and state stand for the formula's data as loaded.
    installSolveState(shell.workingProblem(), {.NSOLVES{s.NMBSOLVES}, .COPTIMUM{s.CMBOPTIMUM}, .solvedAsLoaded = true});
    return true;
}

SetCommand::SetCommand(SetShell& shell, Working working) : shell_(shell), working_(working) {
    equalizeFormulaCopies(shell_);
    const MultiMixState& s = shell_.openSet();
    position_ = s.NAKTFORMUL;
    code_ = s.CAKTFORMUL;
}

SetCommand::~SetCommand() {
    MultiMixState& s = shell_.openSet();
    if (FormulaBinding::anyOpen() && position_ > 0 && position_ <= s.AFORMULOBJ.size() &&
        (working_ == Working::Scratch || changed_)) {
        setActiveFormula(s, position_, code_);
        if (loadActiveFormula(shell_)) FormulaBinding::reloadOpenWindows(nullptr);
        return;
    }
    if (working_ == Working::Scratch) SB_MI_DISABLE(s, shell_.workingProblem());
}

}  // namespace multimix
