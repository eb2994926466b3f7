#include "multimix/nutrient_window.h"

#include "core/gui/menu_base.h"
#include "core/problem/problem_model.h"
#include "editing/add_nutrient_dialog.h"

namespace multimix {

namespace {

int addNutrients(QWidget* owner) {
    BBESMADEKLE_DLG dialog(owner);
    dialog.exec();
    return dialog.NRESULT;
}

}  // namespace

BBM_GIR_WIN::BBM_GIR_WIN(EditingHost& host, QWidget* parent)
    : ::BBM_GIR_WIN(host, nutrientGridRules(), parent), commands_(nutrientGrid(), addNutrients) {
    setFrameMode(FrameMode::MdiChild);
    commands_.install(*this);
    commands_.GETAOFDECS();
    if (problemModel().LDATAOK && menu()) menu()->ENABLEITEM(kSolveItem);
}

BBM_GIR_WIN::~BBM_GIR_WIN() = default;

}  // namespace multimix
