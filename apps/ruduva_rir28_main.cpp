// The single-mix program.
#include <QApplication>

#include "shell/app_startup.h"
#include "shell/standin_windows.h"
#include "shell/top_dlg_wind.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(startup::kProgramName);
    // The application loop decides when the program ends, not the last window that closes.
    QApplication::setQuitOnLastWindowClosed(false);

    // The shell is a stand-in until the shell window lands.
    TopDlgWindSelection selection;
    StandInShellFactory shells;
    APP application(selection, shells, programStartupChecks());
    return application.START(QApplication::arguments());
}
