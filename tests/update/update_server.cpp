/*
 * Runs the Python update server as a child process and tells the tests its port. start() launches
 * the script and waits for its "PORT" line; until it has returned true, port() and address() are
 * of no use. Files and log pass through two temporary folders shared with the child, so putFile()
 * and log() work on disk without talking to it.
 */
#include "update_server.h"
#include "tests/common/build_paths.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace testsupport {

// Probed once per test process and remembered, even when nothing was found, since starting an
// interpreter is slow.
QString pythonWithFtpServer() {
    static const QString found = [] {
        for (const QString& candidate : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
            QProcess probe;
            probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib, OpenSSL")});
            if (probe.waitForFinished(15000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                return candidate;
        }
        return QString();
    }();
    return found;
}

UpdateServer::UpdateServer(const QString& mode, const QStringList& extra) : mode_(mode), extra_(extra) {}

// Runs before the members are destroyed, so the server is dead when its folders are removed.
UpdateServer::~UpdateServer() { stop(); }

bool UpdateServer::start() {
    const QString python = pythonWithFtpServer();
    if (python.isEmpty()) {
        error_ = QStringLiteral("neither python3 nor /usr/bin/python3 imports pyftpdlib and OpenSSL "
                                "(install python3-pyftpdlib and python3-openssl)");
        return false;
    }
    QStringList args = {buildpaths::path(buildpaths::kSourceDir, "/tests/update/update_server.py"),
                        QStringLiteral("--mode"), mode_,
                        QStringLiteral("--root"), root_.path(),
                        QStringLiteral("--user"), user(),
                        QStringLiteral("--password"), password(),
                        QStringLiteral("--cert"), fixturePath(QStringLiteral("server.pem")),
                        QStringLiteral("--key"), fixturePath(QStringLiteral("server.key")),
                        QStringLiteral("--log"), work_.filePath(QStringLiteral("commands.log"))};
    args << extra_;
    // Keeps error output out of the search for the port and available for the message below.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // The server ends with the test process, also when that is killed or aborts before the destructor
    // runs (a time-out, a sanitizer report, a crash).
    const pid_t testProcess = getpid();
    // Runs in the child before the script is loaded. The parent check covers a test process that
    // died before prctl() took effect. Linux ties this signal to the thread that started the
    // child, so that thread must outlive the server.
    process_.setChildProcessModifier([testProcess] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != testProcess) _exit(1);
    });
    process_.start(python, args);
    if (!process_.waitForStarted(10000)) {
        error_ = QStringLiteral("the server did not start");
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    QByteArray out;
    while (timer.elapsed() < 15000) {
        // A wait that merely timed out goes round again; an ended process leaves the loop.
        if (!process_.waitForReadyRead(500) && process_.state() != QProcess::Running) break;
        out += process_.readAllStandardOutput();
        const int at = out.indexOf("PORT ");
        // Waits for the line end, as a port can arrive in pieces. With "PORT 40123\n" the newline
        // is at 10, so 10 - 0 - 5 = 5 digits are taken.
        if (at >= 0 && out.indexOf('\n', at) > at) {
            port_ = out.mid(at + 5, out.indexOf('\n', at) - at - 5).trimmed().toInt();
            return port_ > 0;
        }
    }
    error_ = QStringLiteral("the server gave no port: ") + QString::fromUtf8(process_.readAllStandardError());
    stop();
    return false;
}

void UpdateServer::stop() {
    // Makes a second call harmless, such as the destructor's after a test's own stop().
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
}

QString UpdateServer::log() const {
    QFile f(work_.filePath(QStringLiteral("commands.log")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

bool UpdateServer::putFile(const QString& relative, const QByteArray& data, const QDateTime& modified) const {
    const QString path = QDir(root_.path()).filePath(relative);
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size()) return false;
    // Comes before the date is set, because a later write would change it again.
    f.flush();
    if (modified.isValid() && !f.setFileTime(modified, QFileDevice::FileModificationTime)) return false;
    f.close();
    return true;
}

}  // namespace testsupport
