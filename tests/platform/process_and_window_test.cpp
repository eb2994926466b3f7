// Process launching, the single-instance lock and window placement.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <csignal>
#include <thread>

#include "platform/process_launcher.h"
#include "platform/settings_store.h"
#include "platform/single_instance.h"
#include "platform/window_placement.h"
#include "tests/common/test_support.h"

namespace {
namespace process_and_window_test {

namespace {

// Waits (up to a generous limit) until the file exists and is complete; the limit only keeps a broken
// run from hanging, it measures nothing.
QByteArray waitForFile(const QString& path, const QByteArray& endMarker) {
    // Polls every 20 ms and returns as soon as the end marker is there. On timeout the bytes read
    // last are returned, so the caller's comparison shows how far the program got.
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        const QByteArray bytes = testsupport::readBytes(path);
        if (bytes.endsWith(endMarker)) return bytes;
        QThread::msleep(20);
    }
    return testsupport::readBytes(path);
}

// A helper program whose path holds blanks and shell characters; it writes its argument count and
// each argument between markers into the file named by $OUT.
QString writeArgumentEcho(const QString& folder) {
    // Blanks, a semicolon, $(x), an ampersand and quotes in the folder, and a bar and a star in
    // the file name, would each break the start if the path went through a shell.
    const QString dir = folder + "/bin dir; $(x) & 'q'";
    QDir().mkpath(dir);
    const QString script = dir + "/echo args|*.sh";
    // The output is written under a temporary name and then moved, so a reader polling for $OUT
    // finds either no file or the whole text.
    const QByteArray body =
        "#!/bin/sh\n"
        "{ echo \"count=$#\"; for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done; echo END; } > \"$OUT.tmp\"\n"
        "mv \"$OUT.tmp\" \"$OUT\"\n";
    testsupport::writeBytes(script, body);
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

}  // namespace

TEST(ProcessLauncher, ArgumentsReachTheChildUnchanged) {
    QTemporaryDir tmp;
    const QString out = tmp.path() + "/out.txt";
    const QString script = writeArgumentEcho(tmp.path());
    const QString marker = tmp.path() + "/pwned";
    // If a shell ever read this argument, its touch command would create the marker file; the last
    // check of the test looks for that file.
    const QString nasty = "/veri/yeni formül; touch " + marker + " && echo $(id) `id` \"q\" 'a' *.PKD";

    // The child inherits the environment as it is at LAUNCH, so OUT is set before it and can be
    // removed right after, while the child may still be running.
    qputenv("OUT", out.toUtf8());
    TKTASK task;
    task.COMMANDLINE(script, {nasty, "ikinci arg", ""});
    EXPECT_EQ(task.PROGRAM(), script);  // never upper-cased
    EXPECT_EQ(task.TASKNAME(), script);
    task.LAUNCH();
    qunsetenv("OUT");
    EXPECT_EQ(task.ERRORTEXT(), "");
    EXPECT_GT(task.TASKID(), 0);

    const QByteArray got = waitForFile(out, "END\n");
    // The empty third argument must arrive too: it counts towards the 3 and prints as <>.
    const QByteArray expected = "count=3\n<" + nasty.toUtf8() + ">\n<ikinci arg>\n<>\nEND\n";
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST(ProcessLauncher, DocumentsOpenThroughTheDesktopOpener) {
    QTemporaryDir tmp;
    const QString out = tmp.path() + "/opened.txt";
    const QString bin = tmp.path() + "/bin";
    QDir().mkpath(bin);
    // A stand-in for xdg-open, found first on the search path.
    const QString opener = bin + "/xdg-open";
    testsupport::writeBytes(opener, "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > \"$OUT\"\n");
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ":" + savedPath);
    qputenv("OUT", out.toUtf8());
    EXPECT_EQ(platform::desktopOpener(), opener);
    const QString pdf = "/veri/PDF_Out/özet rapor $(x).pdf";
    const platform::LaunchResult r = platform::openWithDesktop(pdf);
    // The environment is put back before the first ASSERT, which would otherwise leave the test
    // with the altered PATH still in place for the tests that follow.
    qputenv("PATH", savedPath);
    qunsetenv("OUT");
    ASSERT_TRUE(r.started) << r.errorText.toStdString();
    // The leading 1 is the argument count: a path with a blank and $(x) in it reaches the opener
    // as one argument, unexpanded.
    EXPECT_EQ(QString::fromUtf8(waitForFile(out, "\n")), "1|" + pdf + "\n");
}

TEST(ProcessLauncher, FailedStartKeepsTheReasonAndShowsNothing) {
    // Stands in for the message service so that a box put up by the failed launch would be
    // recorded; the reason is found in ERRORTEXT instead.
    testsupport::RecordedMessages messages;
    TKTASK task;
    task.COMMANDLINE("/no/such/program with blank");
    task.LAUNCH();
    EXPECT_FALSE(task.ERRORTEXT().isEmpty());
    EXPECT_EQ(task.TASKID(), 0);
    EXPECT_FALSE(task.ISTASK());
    EXPECT_EQ(task.RETURNCODE(), 0u);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(ProcessLauncher, EmptyCommandLineStartsNothing) {
    TKTASK task;
    // Launching without a command line is no error: the error text stays empty and no task
    // identifier is set.
    task.LAUNCH();
    EXPECT_EQ(task.ERRORTEXT(), "");
    EXPECT_EQ(task.TASKID(), 0);
    EXPECT_FALSE(task.ISTASK());
    // Assigning an empty program keeps the previous one.
    task.COMMANDLINE("/bin/true", {"a b"});
    task.COMMANDLINE("");
    EXPECT_EQ(task.PROGRAM(), "/bin/true");
    // The readable command line puts quotes around an argument that holds a blank. The program
    // itself is started from the separate argument list.
    EXPECT_EQ(task.COMMANDLINE(), "/bin/true \"a b\"");
    task.TASKNAME("");
    EXPECT_EQ(task.TASKNAME(), "/bin/true");
}

TEST(ProcessLauncher, RunningProgramReportsStillActiveThenEnds) {
    TKTASK task;
    task.COMMANDLINE("/bin/sleep", {"30"});
    task.CREATE();
    // This must stop the test on failure, because kill() with a process number of 0 would signal
    // the test's own process group.
    ASSERT_GT(task.TASKID(), 0) << task.ERRORTEXT().toStdString();
    EXPECT_TRUE(task.STILLRUNNING());
    // RETURNCODE reads 259 while the program runs and 0 once it has ended, here even though a
    // signal ended it.
    EXPECT_EQ(task.RETURNCODE(), 259u);
    ASSERT_EQ(::kill(static_cast<pid_t>(task.TASKID()), SIGKILL), 0);
    // The signal is delivered asynchronously, so the end is polled for; the limit keeps a stuck
    // process from hanging the run.
    QDeadlineTimer deadline(20000);
    while (task.RUNNING() && !deadline.hasExpired()) QThread::msleep(20);
    EXPECT_FALSE(task.RUNNING());
    EXPECT_EQ(task.RETURNCODE(), 0u);
}

TEST(ProcessLauncher, ProgramChoicesComeFromSettings) {
    EXPECT_TRUE(platform::desktopOpener().endsWith("xdg-open"));
    EXPECT_FALSE(platform::calculatorProgram().isEmpty());
    EXPECT_FALSE(platform::textEditorProgram().isEmpty());
    QTemporaryDir tmp;
    const QByteArray saved = qgetenv("FEEDSUITE_CONFIG_DIR");
    // Set before the store is made and before the programs are asked for, so that both use the
    // temporary folder and not the user's settings.
    qputenv("FEEDSUITE_CONFIG_DIR", tmp.path().toUtf8());
    platform::SettingsStore store(platform::SettingsRoot::LocalMachine);
    ASSERT_EQ(store.writeString(QString::fromLatin1(platform::kSettingsKey), "PKcalc", "/opt/hesap makinesi"), 0);
    ASSERT_EQ(store.writeString(QString::fromLatin1(platform::kSettingsKey), "PKedit", "/usr/bin/nano"), 0);
    EXPECT_EQ(platform::calculatorProgram(), "/opt/hesap makinesi");
    EXPECT_EQ(platform::textEditorProgram(), "/usr/bin/nano");
    qputenv("FEEDSUITE_CONFIG_DIR", saved);
}

TEST(ProcessLauncher, LanguageIdentifier) {
    // The second argument is shifted up ten bits and the first fills the low bits: 1 * 0x400 +
    // 0x1f = 0x41f.
    EXPECT_EQ(MAKELANGID(0, 1), 0x400u);
    EXPECT_EQ(MAKELANGID(0x1f, 1), 0x41fu);
}

// ---- Single instance -----------------------------------------------------------------------------------

TEST(SingleInstance, SecondAcquisitionInTheSameProcessFails) {
    // The question also takes the lock: the first call answers false and leaves this process as
    // the holder, so each later call with that name answers true.
    EXPECT_FALSE(ISAPPRUNNING("FoundationTest_Same"));
    EXPECT_TRUE(ISAPPRUNNING("FoundationTest_Same"));
    EXPECT_TRUE(ISAPPRUNNING("FoundationTest_Same"));
    // Other names are independent.
    EXPECT_FALSE(ISAPPRUNNING("FoundationTest_Other"));
    // Slashes in a name become underscores, so a name such as ../x/y stays one file name and
    // cannot lead out of the lock folder.
    EXPECT_TRUE(platform::SingleInstanceLock::lockFilePath("../x/y").endsWith("/.._x_y.lock"));
}

// Another program's start looks whether this one runs (isHeld) while this one starts: the look never makes
// the start believe a copy runs.
TEST(SingleInstance, AnotherProgramsLookNeverKeepsAStartFromTakingTheLock) {
    // Both are shared with the looking thread, which follows current from name to name until stop
    // is set.
    std::atomic<int> current{0};
    std::atomic<bool> stop{false};
    const auto name = [](int i) { return QStringLiteral("FoundationTest_Looked%1").arg(i); };
    // The lock files are there, as an earlier run of the programs leaves them.
    for (int i = 0; i < 40; ++i) testsupport::writeBytes(platform::SingleInstanceLock::lockFilePath(name(i)), "");
    std::thread looker([&] {
        while (!stop) platform::SingleInstanceLock::isHeld(name(current));
    });
    int refused = 0;
    for (int i = 0; i < 40; ++i) {
        current = i;
        // Gives the looking thread time to move on to this name, so that its looks and the
        // acquisition below fall together.
        QThread::msleep(1);
        if (!platform::SingleInstanceLock::acquire(name(i))) ++refused;
    }
    // Set before the join, which would otherwise wait forever. No ASSERT may return between the
    // thread's start and the join, since destroying a joinable thread ends the program.
    stop = true;
    looker.join();
    EXPECT_EQ(refused, 0) << "starts refused of 40";
    // A lock that is held stays refused.
    EXPECT_FALSE(platform::SingleInstanceLock::acquire(name(0)));
}

TEST(SingleInstance, LockOfAnotherProcessIsReleasedWhenItDies) {
    const QString flock = QStandardPaths::findExecutable("flock");
    if (flock.isEmpty()) GTEST_SKIP() << "flock(1) not installed";
    const QString name = "FoundationTest_Crash";
    const QString lockFile = platform::SingleInstanceLock::lockFilePath(name);
    // The flock command creates the lock file if needed but not its folder.
    QDir().mkpath(QFileInfo(lockFile).absolutePath());

    // Another process takes the same lock (the holder's lock is an flock on the same file).
    QProcess holder;
    // --close: the lock is held by flock itself, not by the command it runs.
    holder.start(flock, {"--exclusive", "--close", lockFile, "sh", "-c", "echo held; exec sleep 60"});
    ASSERT_TRUE(holder.waitForStarted());
    // The word is printed by the command that flock runs after taking the lock, so once it arrives
    // the lock is known to be held.
    ASSERT_TRUE(holder.waitForReadyRead(20000));
    ASSERT_EQ(holder.readAll(), "held\n");
    EXPECT_TRUE(ISAPPRUNNING(name));

    // The holder is killed; the lock goes with it.
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(20000));
    QDeadlineTimer deadline(20000);
    // The first false answer also takes the lock for this process, so it is kept in a variable;
    // asking again would give true.
    bool running = true;
    while ((running = ISAPPRUNNING(name)) && !deadline.hasExpired()) QThread::msleep(50);
    EXPECT_FALSE(running);
    EXPECT_TRUE(ISAPPRUNNING(name));  // and now this process holds it
}

// ---- Window placement --------------------------------------------------------------------------------------

TEST(WindowPlacement, OriginTableFor800x600OwnerAnd200x100Window) {
    using platform::placementOrigin;
    // The free space is 600 by 500, and the origin's y counts upwards from the bottom. Mode 1 is
    // top left at (0, 500); without a mode y is six sevenths of the free height, 3000 / 7 = 428.
    const QSize owner(800, 600), window(200, 100);
    const std::optional<int> none;
    struct Case {
        std::optional<int> mode, dx, dy;
        QPoint origin;
    } cases[] = {
        {1, none, none, {0, 500}},     {2, none, none, {600, 500}},  {3, none, none, {300, 250}},
        {4, none, none, {600, 0}},     {5, none, none, {0, 0}},      {none, none, none, {300, 428}},
        {1, 10, 20, {10, 480}},        {2, 10, 20, {590, 480}},      {4, 10, 20, {590, 20}},
        {5, -10, -20, {10, 20}},       {5, 1000, 0, {600, 0}},       {none, 10, 20, {310, 428}},
        {none, 0, -20, {300, 408}},    {0, none, none, {300, 428}},  {6, none, none, {300, 428}},
        {3, 50, 50, {300, 250}},
    };
    // In the corner modes offsets move the window inwards and lose their sign, and 1000 is cut to
    // the free 600. Mode 3 ignores them; modes 0 and 6 act like no mode.
    for (const auto& c : cases)
        EXPECT_EQ(placementOrigin(owner, window, c.mode, c.dx, c.dy), c.origin)
            << "mode " << c.mode.value_or(-1) << " dx " << c.dx.value_or(-1) << " dy " << c.dy.value_or(-1);

    // A window as large as the canvas sits at (0, 0) in every mode.
    for (int mode : {0, 1, 2, 3, 4, 5}) EXPECT_EQ(placementOrigin(owner, owner, mode, 10, 10), QPoint(0, 0)) << mode;
    // Odd and negative free space: halving rounds toward minus infinity, sevenths truncate toward zero.
    EXPECT_EQ(placementOrigin({801, 600}, {200, 100}, 3, none, none), QPoint(300, 250));
    // The free space is -101 by -8: half of -101 is -50.5, which becomes -51. In the next line six
    // sevenths of -8 is -6.86, which becomes -6.
    EXPECT_EQ(placementOrigin({100, 100}, {201, 108}, 3, none, none), QPoint(-51, -4));
    EXPECT_EQ(placementOrigin({100, 100}, {100, 108}, none, none, none), QPoint(0, -6));
}

TEST(WindowPlacement, MovesAChildWidgetAndConvertsTheOrigin) {
    QWidget owner;
    owner.resize(800, 600);
    QWidget child(&owner);
    child.resize(200, 100);
    struct Case {
        std::optional<int> mode;
        QPoint origin, topLeft;
    } cases[] = {
        {1, {0, 500}, {0, 0}},
        {4, {600, 0}, {600, 500}},
        {std::nullopt, {300, 428}, {300, 72}},
    };
    for (const auto& c : cases) {
        // The returned origin counts from the bottom, but Qt's position from the top: 600 - 100 -
        // 428 = 72, the y expected in the last case.
        EXPECT_EQ(QZMOVEWINDOW(&child, c.mode), c.origin);
        EXPECT_EQ(child.pos(), c.topLeft);
        EXPECT_EQ(child.size(), QSize(200, 100));
    }
    // Without a window nothing is moved and the default point comes back.
    EXPECT_EQ(QZMOVEWINDOW(nullptr, 1), QPoint());
}

TEST(WindowPlacement, PlacesATopLevelWindowOverItsOwner) {
    QWidget owner;
    owner.setGeometry(100, 50, 800, 600);
    QWidget dialog(&owner, Qt::Dialog);
    dialog.resize(200, 100);
    ASSERT_TRUE(dialog.isWindow());
    // Read back from the widget, since the window system may place the owner elsewhere than
    // requested.
    const QPoint ownerTopLeft = owner.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(QZMOVEWINDOW(&dialog, 2, 10, 20), QPoint(590, 480));
    // The origin's y of 480 leaves 500 - 480 = 20 from the top. The frame's corner is compared, so
    // a title bar counts as part of the dialog.
    EXPECT_EQ(dialog.frameGeometry().topLeft(), ownerTopLeft + QPoint(590, 20));
    EXPECT_EQ(QZMOVEWINDOW(&dialog, 3), QPoint(300, 250));
    EXPECT_EQ(dialog.frameGeometry().topLeft(), ownerTopLeft + QPoint(300, 250));
}

TEST(WindowPlacement, ScreenSizeAndCommandLineFile) {
    EXPECT_FALSE(FULLWINSIZE().isEmpty());
    // The first entry is the program and is skipped. Quotes and outer blanks are removed from the
    // file, blanks inside it stay, and a missing file or an empty list gives an empty text.
    EXPECT_EQ(GETCOMANDLINEFILE({"/opt/feedsuite/bin/Ruduva_Rir28", "/veri/a.PKD"}), "/veri/a.PKD");
    EXPECT_EQ(GETCOMANDLINEFILE({"Ruduva_Rir28", "\"/veri/yeni formül.PKD\""}), "/veri/yeni formül.PKD");
    EXPECT_EQ(GETCOMANDLINEFILE({"Ruduva_Rir28", "  /veri/b c.PKD "}), "/veri/b c.PKD");
    EXPECT_EQ(GETCOMANDLINEFILE({"Ruduva_Rir28"}), "");
    EXPECT_EQ(GETCOMANDLINEFILE({}), "");
}

}  // namespace process_and_window_test
}  // namespace
