/*
 * Starts other programs, either waiting for their end (runToEnd) or letting them run on by
 * themselves (launchDetached), and picks the calculator, text editor and desktop opener to start.
 * A program named in the settings comes before a search of the executable path, and a fixed name
 * or the opener is the last resort. TKTASK keeps a command line, starts it through launchDetached
 * and later asks by process id whether it still runs.
 */
#include "platform/process_launcher.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>

#include "platform/settings_store.h"
#include "platform/system_error.h"

namespace platform {
namespace {

// The order of the names is the order of preference.
QString firstFound(const QStringList& names) {
    for (const QString& n : names) {
        const QString path = QStandardPaths::findExecutable(n);
        if (!path.isEmpty()) return path;
    }
    return {};
}

QString setting(const char* name) {
    SettingsValue v;
    SettingsStore store(SettingsRoot::LocalMachine);
    if (store.readValue(QString::fromLatin1(kSettingsKey), QString::fromLatin1(name), &v) != settings_error::Success)
        return {};
    // A value of another type, or one of blanks alone, comes back empty and so counts as not set.
    return v.type == SettingsValue::Type::String ? v.text.trimmed() : QString();
}

// True while the process runs; a zombie that waits to be reaped counts as ended.
bool processRuns(qint64 pid) {
    if (pid <= 0) return false;
    // Signal 0 sends nothing and only checks that the process exists; EPERM means it does, but
    // belongs to another user.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        // The program name stands in parentheses and may itself hold spaces or a ")", so the last
        // one is sought. In "412 (a) b) Z 1" the state letter Z is two places after it.
        const qsizetype close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size() && line.at(close + 2) == 'Z') return false;
    }
    return true;
}

}  // namespace

// The timeout applies to the start and to the run separately, so a call can take about twice
// timeoutMs, plus a second after a kill.
RunResult runToEnd(const QString& program, const QStringList& arguments, int timeoutMs) {
    RunResult r;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(timeoutMs)) {
        r.errorText = process.errorString();
        return r;
    }
    r.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        // Taken before the kill, which would replace the timeout's message with that of a crash.
        r.errorText = process.errorString();
        process.kill();
        process.waitForFinished(1000);
        return r;
    }
    r.finished = process.exitStatus() == QProcess::NormalExit;
    // A program ended by a signal has no exit code of its own, hence -1.
    r.exitCode = r.finished ? process.exitCode() : -1;
    r.errorText = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (!r.finished && r.errorText.isEmpty()) r.errorText = process.errorString();
    return r;
}

// The program outlives this call and the QProcess object; its process id is what remains to follow
// it by.
LaunchResult launchDetached(const QString& program, const QStringList& arguments) {
    LaunchResult r;
    if (program.isEmpty()) {
        r.errorText = systemErrorText(ENOENT);
        return r;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (process.startDetached(&pid)) {
        r.started = true;
        r.pid = pid;
    } else {
        r.errorText = process.errorString();
        if (r.errorText.isEmpty()) r.errorText = systemErrorText(ENOENT);
    }
    return r;
}

QString desktopOpener() {
    const QString path = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return path.isEmpty() ? QStringLiteral("xdg-open") : path;
}

LaunchResult openWithDesktop(const QString& file) { return launchDetached(desktopOpener(), {file}); }

QString calculatorProgram() {
    const QString chosen = setting("PKcalc");
    if (!chosen.isEmpty()) return chosen;
    const QString found = firstFound({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                      QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                                      QStringLiteral("xcalc")});
    return found.isEmpty() ? QStringLiteral("gnome-calculator") : found;
}

QString textEditorProgram() {
    const QString chosen = setting("PKedit");
    if (!chosen.isEmpty()) return chosen;
    const QString found = firstFound({QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"),
                                      QStringLiteral("kate"), QStringLiteral("mousepad"), QStringLiteral("pluma"),
                                      QStringLiteral("xed"), QStringLiteral("leafpad")});
    return found.isEmpty() ? desktopOpener() : found;
}

}  // namespace platform

TKTASK& TKTASK::CREATE() {
    LAUNCH();
    return *this;
}

// An empty program leaves the earlier command in place. The task name is set as well, so a
// TASKNAME call meant to differ must come after this one.
void TKTASK::COMMANDLINE(const QString& program, const QStringList& arguments) {
    if (program.isEmpty()) return;
    program_ = program;
    arguments_ = arguments;
    taskName_ = program;
}

// Quotes empty parts and those with a space, so that they stay visible as one: view and "my
// file.txt" give view "my file.txt".
QString TKTASK::COMMANDLINE() const {
    if (program_.isEmpty()) return {};
    auto quoted = [](const QString& s) {
        return s.isEmpty() || s.contains(QLatin1Char(' ')) ? QLatin1Char('"') + s + QLatin1Char('"') : s;
    };
    QString line = quoted(program_);
    for (const QString& a : arguments_) line += QLatin1Char(' ') + quoted(a);
    return line;
}

void TKTASK::TASKNAME(const QString& name) {
    if (!name.isEmpty()) taskName_ = name;
}

void TKTASK::start(const QString& program, const QStringList& arguments) {
    const platform::LaunchResult r = platform::launchDetached(program, arguments);
    if (r.started) {
        pid_ = r.pid;
        exitCode_ = kStillActive;
    } else {
        errorText_ = r.errorText;
    }
}

void TKTASK::LAUNCH() {
    if (program_.isEmpty()) return;
    start(program_, arguments_);
}

// Runs the task name itself as the program, without the stored arguments.
TKTASK& TKTASK::LAUNCH1() {
    if (!taskName_.isEmpty()) start(taskName_, {});
    return *this;
}

// Refreshes exitCode_ as it asks: kStillActive while the process runs, 0 once it has ended.
// Without a started process nothing changes.
bool TKTASK::ISTASK() {
    if (pid_ <= 0) return false;
    exitCode_ = platform::processRuns(pid_) ? kStillActive : 0;
    return exitCode_ != 0;
}

std::uint32_t TKTASK::RETURNCODE() {
    // Called for that refresh; its result is not needed here.
    ISTASK();
    return exitCode_;
}

QString LASTPROCERRORASTEXT() {
    // Read first, before another call can overwrite errno.
    const int err = errno;
    if (err == 0) return {};
    return platform::systemErrorText(err);
}
