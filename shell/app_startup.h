#pragma once
// Start-up of the single-mix program and its application loop: runtime settings, the single-instance
// rule, the program folder and the user's data folders, the checks of the tables, the splash screen,
// then the loop of application-selection dialog and shell window until the user leaves the dialog.
#include <QString>
#include <QStringList>
#include <QPointer>
#include <QWidget>

#include "shell/startup_interfaces.h"

namespace startup {

inline const QString kProgramName = QStringLiteral("Ruduva_Rir28");
// Below the documents folder.
inline const QString kUserRootName = QStringLiteral("Ruduva_Rir28 Veriler");
// Below the program folder: the default data copied into a user data root that lacks it.
inline const QString kDefaultDataFolder = QStringLiteral("user-data");
// The reference tables, copied only as a set, into a user data root that has none of them.
inline const QStringList kReferenceTables = {QStringLiteral("PVNREFMAT.DBF"), QStringLiteral("PVNBMDESC.DBF"),
                                             QStringLiteral("PVNHATUKOD.DBF"), QStringLiteral("PVNHTBMSPEC.DBF")};

QString alreadyRunningText();
QString notInstalledText();

// Number and date text of the runtime: "." decimal point, no grouping, the system's regional settings
// left out.
void applyRuntimeSettings();

// The folders searched for files named without a folder: the entries of PATH, then CPROGDIR,
// CDATADIR, CUSERROOT and CPROGDIR/PDF_Data. Registered under the search prefix "feedsuite".
QStringList searchPath();

// Makes the user data root and its working folders, then copies what the program folder ships in
// `user-data`: the reference tables as a set when the root has none of them, every other file when it
// is missing. Existing files are never replaced. False (with a box shown) when a folder cannot be made;
// a file that cannot be copied is reported and the rest goes on.
bool prepareUserData(const QString& programFolder, const QString& userRoot);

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

// Another copy of the program holds the lock of `name`: true. Otherwise the lock is taken for the rest
// of the process's life.
bool ALREADYRUNNING(const QString& name);

// Reads PKpath, PKrmdo and PKkvtt and sets CPROGDIR, CPROGDRIVE, CUSERROOT, CDATADIR and
// LREFMATSOURCE; makes the program folder the current folder. An empty or missing PKpath shows the
// "Program tam kurulu değil!" box and answers false with nothing else touched.
bool STARTPATHCONT();

// The problem file named on the command line: the first argument after the program (quoted or not),
// made absolute against `startFolder`; "" when there is none.
QString GETCOMANDLINE(const QStringList& arguments, const QString& startFolder);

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

// The checks of the real program: the user table, the formula-code table and the reference matrix.
StartupChecks programStartupChecks();
