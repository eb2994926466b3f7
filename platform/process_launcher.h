#pragma once
// Starting external programs: a program and its argument list, detached (the program runs on after
// the launcher is gone), never through a shell and never altered, so that blanks and shell characters
// in a file name reach the program unchanged. Documents such as PDF files open through the desktop's
// opener; the calculator and the text editor are settings with defaults found on the desktop.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace platform {

struct LaunchResult {
    bool started = false;
    qint64 pid = 0;
    QString errorText;  // the system's reason when the start failed
};

// Starts program with arguments, detached, in the current folder.
LaunchResult launchDetached(const QString& program, const QStringList& arguments);

struct RunResult {
    bool started = false;
    bool finished = false;  // ended by itself within the time allowed
    int exitCode = -1;
    QString errorText;      // why it did not start or did not end, or what it wrote on its error output
};

// Runs program with arguments to its end, waiting at most timeoutMs (a program still running then is
// killed); standard input is empty.
RunResult runToEnd(const QString& program, const QStringList& arguments, int timeoutMs);

// The desktop's opener for documents (xdg-open).
QString desktopOpener();
// Opens a document (a PDF report, for example) in the desktop's default application.
LaunchResult openWithDesktop(const QString& file);
// The calculator: settings value "PKcalc" of the settings key, else the first calculator found on the
// desktop (gnome-calculator, kcalc, galculator, mate-calc, xcalc).
QString calculatorProgram();
// The text editor: settings value "PKedit", else the first editor found (gnome-text-editor, gedit,
// kate, mousepad, pluma, xed, leafpad), else the desktop opener.
QString textEditorProgram();

}  // namespace platform

// The launcher of the programs. Create it, give it the program and its arguments, call LAUNCH; the
// started program runs on independently.
class TKTASK {
public:
    // The still-active exit code, reported while the started program runs.
    static constexpr std::uint32_t kStillActive = 259;

    TKTASK() = default;

    // Starts the program (LAUNCH) and returns the object.
    TKTASK& CREATE();
    // Kept for callers that end the object explicitly; it holds nothing to free.
    void AXIT() {}

    // The program and its arguments. An empty program leaves the previous ones; the program also
    // becomes the task name.
    void COMMANDLINE(const QString& program, const QStringList& arguments = {});
    // The program and its arguments as one line, each quoted where it holds a blank (for showing).
    QString COMMANDLINE() const;
    QString PROGRAM() const { return program_; }
    QStringList ARGUMENTS() const { return arguments_; }

    void TASKNAME(const QString& name);
    QString TASKNAME() const { return taskName_; }
    // The window title has no meaning for a program started here; it is kept only.
    void TITLE(const QString& title) { title_ = title; }

    // Starts the program with its arguments; does nothing without a program. A failed start keeps
    // the system's reason in ERRORTEXT and shows nothing.
    void LAUNCH();
    // Starts the task name as a program without arguments.
    TKTASK& LAUNCH1();

    // True while the started program runs. The program is detached: once it has ended its exit code
    // is not known, and it reads as 0.
    bool ISTASK();
    bool STILLRUNNING() { return ISTASK(); }
    bool RUNNING() { return ISTASK(); }
    // 259 while the program runs, otherwise 0.
    std::uint32_t RETURNCODE();

    qint64 TASKID() const { return pid_; }
    qint64 PROCESSID() const { return pid_; }
    qint64 HANDLE() const { return pid_; }
    qint64 THREADID() const { return pid_; }  // the main thread's id is the process id

    QString ERRORTEXT() const { return errorText_; }

private:
    void start(const QString& program, const QStringList& arguments);

    std::uint32_t exitCode_ = 0;
    QString taskName_;
    QString errorText_;
    qint64 pid_ = 0;
    QString title_;
    QString program_;
    QStringList arguments_;
};

// The system's text for the calling thread's last error (errno); "" when there is none.
QString LASTPROCERRORASTEXT();
// A language identifier: the sub-language shifted left by 10 bits, combined with the primary language.
inline std::uint32_t MAKELANGID(std::uint32_t primary, std::uint32_t sub) { return (sub << 10) | primary; }
