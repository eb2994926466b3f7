#include "multimix/formula_windows.h"

#include <QWidget>

#include "multimix/child_windows.h"
#include "multimix/feedstuff_window.h"
#include "multimix/matrix_window.h"
#include "multimix/nutrient_window.h"
#include "multimix/shell_window.h"
#include "multimix/split_window.h"

namespace multimix {

void registerFormulaWindows() {
    registerChildWindow(QStringLiteral("BYM_GIR_WIN"), [](MM_SSHELLWINDOW& shell) -> QWidget* { return new MM_BYM_GIR_WIN(shell); });
    registerChildWindow(splitWindowClass(), [](MM_SSHELLWINDOW& shell) -> QWidget* { return new MM_SPLIT_SCREEN_WIND(shell); });
    registerChildWindow(QStringLiteral("BBM_GIR_WIN"), [](MM_SSHELLWINDOW& shell) -> QWidget* { return new MM_BBM_GIR_WIN(shell); });
    registerChildWindow(QStringLiteral("BAMAT_GIR_WIN"), [](MM_SSHELLWINDOW& shell) -> QWidget* { return new MM_BAMAT_GIR_WIN(shell); });
}

}  // namespace multimix
