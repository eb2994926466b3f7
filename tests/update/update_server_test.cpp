// The local update server of the tests ends with the test process that started it, also when that
// process aborts or is killed before it can stop the server.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include "update_server.h"

namespace {
namespace update_server_test {

namespace {

// The process is gone, or dead and waiting for its parent to collect it.
bool processEnded(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z" || line.mid(close + 2, 1) == "X";
}

}  // namespace

TEST(UpdateServer, EndsWithTheProcessThatStartedIt) {
    if (testsupport::pythonWithFtpServer().isEmpty()) GTEST_SKIP() << "no python3 with pyftpdlib and OpenSSL";
    for (const char* death : {"abort", "kill"}) {
        SCOPED_TRACE(death);
        // The folders the owner's server makes are left behind when the owner dies: they go with this one.
        QTemporaryDir ownerTemp;
        ASSERT_TRUE(ownerTemp.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), ownerTemp.path());
        QProcess owner;
        owner.setProcessEnvironment(environment);
        owner.start(buildpaths::path(buildpaths::kUpdateServerOwner), {QString::fromLatin1(death) == "kill" ? "wait" : "abort"});
        ASSERT_TRUE(owner.waitForStarted(10000));
        QByteArray out;
        QElapsedTimer timer;
        timer.start();
        while (!out.contains('\n') && timer.elapsed() < 30000 && owner.state() == QProcess::Running) {
            owner.waitForReadyRead(500);
            out += owner.readAllStandardOutput();
        }
        out += owner.readAllStandardOutput();
        ASSERT_TRUE(out.startsWith("SERVER ")) << out.toStdString() << owner.readAllStandardError().toStdString();
        const qint64 server = out.mid(7).trimmed().toLongLong();
        ASSERT_GT(server, 0);
        if (QByteArray(death) == "kill") owner.kill();
        ASSERT_TRUE(owner.waitForFinished(30000));
        EXPECT_NE(owner.exitStatus() == QProcess::NormalExit ? owner.exitCode() : -1, 0) << "the owner died";
        timer.restart();
        while (!processEnded(server) && timer.elapsed() < 10000) QThread::msleep(50);
        EXPECT_TRUE(processEnded(server)) << "server " << server << " still runs";
        if (!processEnded(server)) ::kill(static_cast<pid_t>(server), SIGKILL);
    }
}

}  // namespace update_server_test
}  // namespace
