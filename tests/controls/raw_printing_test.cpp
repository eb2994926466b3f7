// Raw printing: the bytes of each output call, and delivery of the job to a character device (a
// pseudo-terminal standing for the printer), to a print queue (a stand-in `lp` on PATH), or refusal.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "../common/test_support.h"
#include "controls/raw_printing.h"
#include "platform/settings_store.h"

namespace {
namespace raw_printing_test {

namespace {

// Reads the spool file itself while the job is still alive, so each output call must have its
// bytes in the file by the time it returns.
QByteArray spooled(const PRINTQUICK& job) { return testsupport::readBytes(job.spoolPath()); }

TEST(RawPrintingTest, BytesOfEachOutputCall) {
    // Each case gets a new job, so its bytes start from an empty spool and the default margin of
    // five spaces. A negative margin counts as 0, and EJECTPAGE writes no margin.
    const struct {
        std::function<void(PRINTQUICK&)> output;
        QByteArray bytes;
    } cases[] = {
        {[](PRINTQUICK& p) { p.QOUT(QStringLiteral("ABC")); }, "     ABC\r\n"},
        {[](PRINTQUICK& p) { p.MARGIN(0); p.QQOUT(12); }, "12"},
        {[](PRINTQUICK& p) { p.QQOUT("A"); p.QQOUT("B"); }, "     A     B"},  // a margin before every call
        {[](PRINTQUICK& p) { p.MARGIN(2); p.QQOUT(2.5, true); }, "  2.5\r\n"},
        {[](PRINTQUICK& p) { p.SKIPLINES(2); }, "     \r\n\r\n"},
        {[](PRINTQUICK& p) { p.EJECTPAGE(false); }, "\f"},
        {[](PRINTQUICK& p) { p.EJECTPAGE(); }, "\f\r"},
        {[](PRINTQUICK& p) { p.RESETPRINTER(); }, "\x1b" "E"},
        {[](PRINTQUICK& p) { p.MARGIN(0); p.QQOUT(QStringLiteral("Ğİş")); }, "\xd0\xdd\xfe"},  // code page 1254
        {[](PRINTQUICK& p) { p.MARGIN(-3); p.QQOUT("x"); }, "x"},
    };
    for (const auto& c : cases) {
        PRINTQUICK job;
        c.output(job);
        EXPECT_EQ(spooled(job), c.bytes) << c.bytes.toStdString();
    }
    PRINTQUICK long_;
    long_.MARGIN(0);
    long_.QQOUT(QString(70000, QLatin1Char('a')));  // nothing cut at 65535
    EXPECT_EQ(spooled(long_).size(), 70000);
}

TEST(RawPrintingTest, ASpoolIsPrivateAndGoesWithAnUnprintedJob) {
    QString path;
    {
        // Both jobs are alive together, so their spool names have to differ even within one
        // process.
        PRINTQUICK first, second;
        path = first.spoolPath();
        EXPECT_NE(path, second.spoolPath());
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        EXPECT_EQ(QFileInfo(path).dir().canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
        EXPECT_EQ(QFile(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
        first.QOUT("x");
        EXPECT_TRUE(QFile::exists(path));
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST(RawPrintingTest, JobToACharacterDevice) {
    int master = -1, slave = -1;
    char name[256] = {};
    // openpty writes the path of the slave end into name. That path is what PRINTIT opens, while
    // the test reads the printer's side from master.
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios raw;  // the printer gets the bytes unchanged
    ASSERT_EQ(::tcgetattr(slave, &raw), 0);
    ::cfmakeraw(&raw);
    // Without raw mode the terminal layer could rewrite line ends on output, for instance turning
    // \n into \r\n, and the comparison below would fail.
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &raw), 0);

    PRINTQUICK job;
    job.RESETPRINTER()->QOUT(QStringLiteral("Rasyon"));
    const QString spool = job.spoolPath();
    const PRINTQUICK::Outcome outcome = job.PRINTIT(QString::fromLocal8Bit(name));
    EXPECT_TRUE(outcome.ok) << outcome.text.toStdString();
    EXPECT_FALSE(QFile::exists(spool));

    QByteArray got;
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    // The literal is split after \x1b because a hex escape takes in every hex digit that follows,
    // and E is one. The final \f\r is the page eject that PRINTIT adds by default.
    const QByteArray expected = QByteArray("\x1b" "E     Rasyon\r\n\f\r");
    (void)QTest::qWaitFor([&] {
        // With master set to non-blocking, read returns at once when nothing is waiting. The inner
        // loop then ends and qWaitFor tries again, for up to 5 seconds.
        char buffer[256];
        ssize_t n;
        while ((n = ::read(master, buffer, sizeof buffer)) > 0) got.append(buffer, n);
        return got.size() >= expected.size();
    }, 5000);
    EXPECT_EQ(got, expected);

    const PRINTQUICK::Outcome again = job.PRINTIT(QString::fromLocal8Bit(name));
    EXPECT_FALSE(again.ok);  // one job per object
    ::close(master);
    ::close(slave);
}

// A stand-in print-queue client on PATH that records its arguments and the job it was given.
class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir.path()) + ':' + oldPath);
        writeClient(0);
    }
    void TearDown() override {
        qputenv("PATH", oldPath);
        // The setting lives outside the fixture's folder, so it is removed here; otherwise a later
        // test would see the port written by this one.
        platform::SettingsStore(platform::SettingsRoot::LocalMachine)
            .deleteValue(QString::fromLatin1(platform::kSettingsKey), QString::fromLatin1(PRINTQUICK::kPortSetting));
    }
    void writeClient(int exitCode) {
        const QString script = dir.filePath(QStringLiteral("lp"));
        // The script saves its arguments one per line, runs through them so that last ends up as
        // the final one, the spool path, and copies that file. A non-zero exit code also writes an
        // error to stderr. Copying matters because a successful job deletes its spool.
        const QByteArray text = "#!/bin/sh\n"
                                "printf '%s\\n' \"$@\" > '" + QFile::encodeName(dir.path()) + "/args'\n"
                                "for last; do :; done\n"
                                "cat \"$last\" > '" + QFile::encodeName(dir.path()) + "/job'\n"
                                "[ " + QByteArray::number(exitCode) + " = 0 ] || echo 'lp: The printer or class does not exist.' >&2\n"
                                "exit " + QByteArray::number(exitCode) + "\n";
        ASSERT_TRUE(testsupport::writeBytes(script, text));
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QByteArray args() const { return testsupport::readBytes(dir.filePath(QStringLiteral("args"))); }
    QByteArray job() const { return testsupport::readBytes(dir.filePath(QStringLiteral("job"))); }

    QTemporaryDir dir;
    QByteArray oldPath;
};

TEST_F(QueueTest, AQueueGetsTheJobRaw) {
    PRINTQUICK print;
    print.QOUT("Yem");
    const QString spool = print.spoolPath();
    // The second argument false leaves out the page eject, so the queue receives exactly what QOUT
    // wrote.
    const PRINTQUICK::Outcome outcome = print.PRINTIT(QStringLiteral("depo_yazici"), false);
    ASSERT_TRUE(outcome.ok) << outcome.text.toStdString();
    EXPECT_EQ(args(), "-d\ndepo_yazici\n-o\nraw\n" + QFile::encodeName(spool) + "\n");
    EXPECT_EQ(job(), QByteArray("     Yem\r\n"));
    EXPECT_FALSE(QFile::exists(spool));
}

TEST_F(QueueTest, LptOneStandsForTheSetting) {
    platform::SettingsStore(platform::SettingsRoot::LocalMachine)
        .writeString(QString::fromLatin1(platform::kSettingsKey), QString::fromLatin1(PRINTQUICK::kPortSetting),
                     QStringLiteral("ofis"));
    EXPECT_EQ(PRINTQUICK::defaultPort(), QStringLiteral("ofis"));
    PRINTQUICK print;
    print.MARGIN(0);
    print.QQOUT("1");
    // No port is passed, so the default leads to the stored queue "ofis". The eject is on by
    // default, which is why the job reads 1\f\r.
    ASSERT_TRUE(print.PRINTIT().ok);
    EXPECT_TRUE(args().startsWith("-d\nofis\n"));
    EXPECT_EQ(job(), QByteArray("1\f\r"));
}

TEST_F(QueueTest, FailuresKeepTheSpool) {
    writeClient(1);
    PRINTQUICK print;
    print.QOUT("Yem");
    const PRINTQUICK::Outcome refused = print.PRINTIT(QStringLiteral("yok"));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.text.contains(QStringLiteral("Yazdırma kuyruğuna gönderilemedi: yok")));
    // This part comes from the client's stderr, so the user sees the queue's own reason along with
    // the path of the kept spool.
    EXPECT_TRUE(refused.text.contains(QStringLiteral("does not exist")));
    EXPECT_TRUE(refused.text.contains(print.spoolPath()));
    // The eject is added before delivery is tried, so the spool kept after a failure already ends
    // in \f\r.
    EXPECT_EQ(spooled(print), QByteArray("     Yem\r\n\f\r"));

    // A plain file, a folder and names the queue client would misread are no ports.
    const QString plain = dir.filePath(QStringLiteral("cikti.txt"));
    ASSERT_TRUE(testsupport::writeBytes(plain, "keep"));
    // "-oraw" would be taken for an option and "iki kelime" contains a space; the missing path,
    // the folder and the plain file are no printer devices.
    for (const QString& port : {plain, dir.path(), QStringLiteral("-oraw"), QStringLiteral("iki kelime"),
                                dir.filePath(QStringLiteral("missing"))}) {
        PRINTQUICK other;
        other.QOUT("x");
        const PRINTQUICK::Outcome outcome = other.PRINTIT(port);
        EXPECT_FALSE(outcome.ok) << port.toStdString();
        EXPECT_TRUE(outcome.text.contains(QStringLiteral("bir yazıcı aygıtı ya da yazıcı kuyruğu değil")))
            << outcome.text.toStdString();
        EXPECT_EQ(spooled(other), QByteArray("     x\r\n\f\r"));
        // A failed job leaves its spool behind even after the object is gone, so the test deletes
        // the file itself.
        QFile::remove(other.spoolPath());
    }
    // The refusal must come before the port is opened for writing, or the user's file would be
    // overwritten with print data.
    EXPECT_EQ(testsupport::readBytes(plain), QByteArray("keep"));
    EXPECT_TRUE(args().startsWith("-d\nyok\n"));  // the queue client ran only for the queue name
    QFile::remove(print.spoolPath());
}

}  // namespace

}  // namespace raw_printing_test
}  // namespace
