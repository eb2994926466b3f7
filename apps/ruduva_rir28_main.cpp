// The single-mix program.
#include <QApplication>

#include "core/old_problem_conversion.h"
#include "shell/app_startup.h"
#include "shell/formula_code_dialog.h"
#include "shell/shell_hooks.h"
#include "shell/shell_window.h"
#include "shell/top_dlg_wind.h"

namespace {

// The parts of the program the shell window takes through its hooks; entries left empty are parts
// that are not in the program yet.
ShellHooks programShellHooks() {
    ShellHooks hooks;
    hooks.convertOldFile = [](SSHELLWINDOW& shell, const QString& file) { return ESKIDDONUSTUR(file, &shell); };
    hooks.codeEntryDialog = [](SSHELLWINDOW& shell) { return static_cast<int>(runFormulaCodeEntry(&shell, {})); };
    return hooks;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(startup::kProgramName);
    // The application loop decides when the program ends, not the last window that closes.
    QApplication::setQuitOnLastWindowClosed(false);

    TopDlgWindSelection selection;
    SShellFactory shells(programShellHooks());
    APP application(selection, shells, programStartupChecks());
    return application.START(QApplication::arguments());
}
