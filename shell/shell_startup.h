#pragma once
// Start-up of the single-mix program and its application loop: the shared start-up steps
// (frame/app_startup.h), the splash screen, then the loop of application-selection dialog and shell
// window until the user leaves the dialog.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "frame/app_startup.h"
#include "frame/startup_interfaces.h"

namespace startup {

// The application loop. Each pass asks the selection dialog (with the last user); 0, or a failed
// login, leaves the loop; 1 (formulation) or 2 (maintenance) creates a shell in that mode, places and
// shows it, opens the pending command-line file in the first formulation pass and runs the shell until
// it closes. The shell of the last pass is destroyed when the loop is left.
void runApplicationLoop(ApplicationSelection& selection, ShellFactory& shells, QString pendingFile);

struct Options {
    QString instanceName = kProgramName;  // name of the single-instance lock
    bool LSPLASH = true;                   // show the splash screen
    int splashPauseMs = 3000;              // how long start-up stays with the splash before going on
};

}  // namespace startup

// The start-up picture: a frameless window on top of the others that stays until the next window is
// shown (the application-selection dialog, or a message of the start-up), then closes itself.
class SPLASHSCREEN : public QWidget {
    Q_OBJECT
public:
    explicit SPLASHSCREEN(QWidget* owner = nullptr);
    // Shows the window, lets it paint, then holds the start-up for `pauseMs` with the event loop running
    // (user input held back until the pause is over).
    void showAndPause(int pauseMs);
    static QString splashText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The program's application object.
class APP {
public:
    APP(ApplicationSelection& selection, ShellFactory& shells, StartupChecks checks,
        startup::Options options = {});

    // The whole start-up and the application loop; the exit code of the process.
    int START(const QStringList& arguments);
    // Search path, number settings, user data, table checks, splash and reference-matrix check. False
    // when the user data root cannot be made (the program then ends).
    bool INITIALIZE();

private:
    ApplicationSelection& selection_;
    ShellFactory& shells_;
    StartupChecks checks_;
    startup::Options options_;
    QPointer<SPLASHSCREEN> splash_;  // while it is up
};
