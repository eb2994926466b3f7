#pragma once
// Start-up of the multi-mix program: runtime settings, the single-instance rule, the installation
// settings and the folders shared with the single-mix program, the user data, the checks of the tables
// (the formula register made as the single-mix program makes it), the start logo, then the shell
// window, the login when the settings ask for it, the set file named on the command line, and the
// shell's events until it closes.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "frame/startup_interfaces.h"
#include "multimix/start_switches.h"

struct ProblemModel;

namespace multimix {

class MM_SSHELLWINDOW;

inline const QString kInstanceName = QStringLiteral("Pelvan_Vaz11");

QString alreadyRunningText();  // "Pelvan_Cok 1.1 programı sisteminizde halen çalışıyor." LF "Görev çubuğunda olabilir!"
QString notInstalledText();    // begins "Program tam kurulu değil!"

// What the command line names: the first argument after the program, blanks trimmed and one pair of
// enclosing double quotes removed, made absolute against the start folder. A bare name (no folder in
// it) that is not in the start folder but is in the data folder names the data folder's file, so that
// "Pelvan_Riz10 ORNEK.PCK" opens the example set wherever it is started. A name without an extension is
// the set of that name: "ORNEK" opens ORNEK.PCK, looked for in the same folders in the same order; when
// there is none (and no file of the name as typed either), `missing` holds the box that says so and
// `file` is empty. The text is only ever used as a path.
struct CommandLineSet {
    QString file;     // the file to open; "" when none
    QString missing;  // the error box of a set name that names no set file; "" when there is nothing to tell
};
CommandLineSet commandLineSet(const QStringList& arguments, const QString& startFolder, const QString& dataFolder = {});
// The box of a set name without extension that names no set file: the name, the file looked for, the
// folders looked in, and where a set file can be chosen instead.
QString noSuchSetText(const QString& name, const QStringList& folders);

struct StartOptions {
    QString instanceName = kInstanceName;  // name of the single-instance lock
    int splashPauseMs = 2000;               // how long start-up stays with the logo before going on
    int splashLifeMs = 3000;                // when the logo closes itself, counted from its showing
};

// The start logo: a frameless window on top of the others, centred on the screen, with the program's
// picture and its name.
class MM_SPLASHSCREEN : public QWidget {
    Q_OBJECT
public:
    explicit MM_SPLASHSCREEN(QWidget* owner = nullptr);
    static QString splashText();  // "Pelvan_Cok 1.1 - Çoklu Karma Yem Formülü Hazırlama Programı"

    // Shows the logo centred and on top, starts its one-shot timer of `lifeMs`, lets it paint, then holds
    // the start-up for `pauseMs` with the events running (user input held back until then).
    void SHOW(int pauseMs, int lifeMs);

public slots:
    // The timer event: the logo goes.
    void TIMER();
};

// The program's application object.
class MM_APP {
public:
    // The working problem is the caller's, for the whole run; the shell is given it.
    MM_APP(ProblemModel& workingProblem, StartupChecks checks, StartOptions options = {});

    // The whole start-up and the shell's events; the exit code of the process.
    int START(const QStringList& arguments);
    // User data, work files, user table, formula register, start logo, program folder as current folder,
    // reference matrix.
    // False when the user data root cannot be made (the program then ends).
    bool INITIALIZE();

private:
    ProblemModel& workingProblem_;
    StartupChecks checks_;
    StartOptions options_;
    StartSwitches switches_;            // read at start, given to the shell
    QPointer<MM_SPLASHSCREEN> splash_;  // while it is up
};

// The program as it starts: application name, desktop entry, Qt's Turkish texts, then APP::START with
// the real table checks. Called by the program's main() and by the tests that run the whole program,
// each with the working problem it owns for the run.
int startProgram(ProblemModel& workingProblem, const QStringList& arguments, const StartOptions& options = {});

}  // namespace multimix
