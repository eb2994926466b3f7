#include "multimix/nutrient_window.h"

#include "core/gui/menu_base.h"
#include "core/problem/problem_model.h"
#include "multimix/formula_dialogs.h"
#include "multimix/formula_menus.h"
#include "multimix/shell_window.h"

namespace multimix {

namespace {

int addNutrientsToFormula(ProblemModel& working, QWidget* owner) {
    multimix::MM_BBESMADEKLE_DLG dialog(working, owner);
    dialog.exec();
    return dialog.NRESULT;
}

}  // namespace

MM_BBM_GIR_WIN::MM_BBM_GIR_WIN(MM_SSHELLWINDOW& shell, QWidget* parent)
    : ::BBM_GIR_WIN(shell, nutrientGridRules(), parent),
      binding_(shell, *this, FormulaBinding::nutrientWindowPlace(), FormulaTable::Nutrients,
               [this] { return nutrientGrid().writeBack(); }),
      commands_(shell.openSet(), shell.workingProblem(), nutrientGrid(), addNutrientsToFormula) {
    setFrameMode(FrameMode::MdiChild);
    installNutrientWindowMenus(*this);
    binding_.setReload([this] { reload(); });
    commands_.setBeforeRowCommand([this] { FormulaBinding::commitOpenWindows(this); });
    commands_.install(*this);
    binding_.fillCombo();
    commands_.GETAOFDECS();
    if (shell.workingProblem().LDATAOK && menu()) menu()->ENABLEITEM(formulamenu::kBmSolve);
}

MM_BBM_GIR_WIN::~MM_BBM_GIR_WIN() = default;

void MM_BBM_GIR_WIN::rowsChanged() {
    FormulaBinding::rowsChanged(binding_.shell().openSet(), host().workingProblem(), FormulaTable::Nutrients);
    FormulaBinding::reloadOpenWindows(this);
}

void MM_BBM_GIR_WIN::reload() {
    if (edited()) binding_.commitForSolve();
    nutrientGrid().build();
}

}  // namespace multimix
