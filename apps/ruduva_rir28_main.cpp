// The single-mix program.
#include <QApplication>
#include <optional>

#include "core/gui/command_key_refusal.h"
#include "core/problem/problem_model.h"
#include "maintenance/maintenance_shell.h"
#include "platform/qt_translation.h"
#include "platform/smoke_start.h"
#include "shell/dialogs/dialog_services.h"
#include "shell/program_hooks.h"
#include "shell/shell_startup.h"
#include "shell/shell_window.h"
#include "shell/solver_services.h"
#include "shell/top_dlg_wind.h"

namespace {

// The program's shell hooks, with the reference-database maintenance application (mode 2) and the
// backup folders of both modes.
ShellHooks programHooks() {
    ShellHooks hooks = programShellHooks();
    maintenance::installMaintenance(hooks);
    return hooks;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(startup::kProgramName);
    // The installed desktop entry, so that the desktop shows the program's name and icon for its windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("ruduva_rir28"));
    // Qt's own buttons, file dialogs and menus speak Turkish like the rest of the program.
    platform::installQtTurkishTranslation();
    // The application loop decides when the program ends, not the last window that closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // A key with Alt or Meta that no menu or key table takes changes no field; before any window.
    refuseCommandKeysInFields();

    // The solver's progress dialog, the name-matching dialog of the problem reader, the result steps and
    // the report-parameter dialog of the solver, for the whole run.
    ShellDialogServices dialogs;
    installSolverServices();

    // A smoke start of the scripts ends once the first dialog is shown (platform/smoke_start.h).
    std::optional<platform::SmokeStart> smoke;
    if (platform::SmokeStart::requested()) smoke.emplace();

    TopDlgWindSelection selection;
    // The working problem of the formula being edited, for the whole run: the shells hand it to their
    // windows and commands.
    ProblemModel workingProblem;
    SShellFactory shells(workingProblem, programHooks());
    APP application(selection, shells, programStartupChecks());
    const int exitCode = application.START(QApplication::arguments());
    return smoke ? smoke->exitCode(exitCode) : exitCode;
}
