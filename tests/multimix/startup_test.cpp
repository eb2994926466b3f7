// Start-up of the multi-mix program through its own start function: the missing installation, the
// start-up switches, the login, the start logo, the command line, and the single-instance rule and the
// work files against real running programs.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/set/multimix_state.h"
#include "core/tables/crypt_server.h"
#include "frame/logon_dialog.h"
#include "frame/settings_key.h"
#include "frame/user_table.h"
#include "platform/dbf/dbf_table.h"
#include "platform/single_instance.h"
#include "shell/shell_startup.h"

#include "program_run.h"
#include "tests/common/wait_until.h"

namespace {
namespace startup_test {

namespace {

using namespace multimix::mainmenu;

// The shell window, visible or not; nullptr when none exists.
multimix::MM_SSHELLWINDOW* anyShell() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* shell = qobject_cast<multimix::MM_SSHELLWINDOW*>(w)) return shell;
    return nullptr;
}

// Watches, while it lives, whether any window of the program shows.
class WindowWatch {
public:
    WindowWatch() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) seen = seen || w->isVisible();
        });
        timer_.start(5);
    }
    bool seen = false;

private:
    QTimer timer_;
};

// Answers Yes to the exit question and presses Alt+F4 in the shell.
void leave(multimixtest::ProgramRun& run, multimix::MM_SSHELLWINDOW* shell) {
    run.messages.answer(platform::mb::IdYes);
    QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
}

TEST(MultiMixStartup, MissingInstallationReadsAndMakesNothing) {
    for (const char* settings : {"PKrmdo=1\n", "PKpath=\nPKlogo=1\nPKldlg=1\n"}) {
        SCOPED_TRACE(settings);
        startuptest::Environment env;
        testsupport::RecordedMessages messages;
        QDir().mkpath(env.path(QStringLiteral("system-config")));
        testsupport::writeBytes(env.systemSettingsFile(), QByteArray("[Software\\Harmanlab_Int\\PK8Setings]\n") + settings);
        WindowWatch windows;
        EXPECT_NE(multimix::startProgram(problemModel(), {QStringLiteral("Pelvan_Riz10")}, multimixtest::quickOptions()), 0);

        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown.at(0).caption, QStringLiteral("Hata..."));
        EXPECT_TRUE(messages.shown.at(0).text.startsWith(QStringLiteral("Program tam kurulu değil!\n\n")));
        EXPECT_FALSE(windows.seen) << "no logo, no shell";
        EXPECT_TRUE(programState().CPROGDIR.isEmpty());
        EXPECT_TRUE(QDir(env.documents()).isEmpty());
        EXPECT_TRUE(QDir(env.programFolder()).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("config/HKEY_LOCAL_MACHINE.ini"))));
    }
}

// PKldlg, PKlogo and PKrmdo count as on only when they read exactly "1"; PKkvtt "1" becomes "2".
TEST(MultiMixStartup, SwitchesAreOnOnlyForExactlyOne) {
    struct Case {
        const char* value;  // nullptr: the values are missing
        bool on;
    };
    for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"", false}, Case{"yes", false}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        QByteArray settings;
        if (c.value)
            for (const char* name : {"PKldlg", "PKlogo", "PKrmdo", "PKkvtt"}) settings += QByteArray(name) + '=' + c.value + '\n';
        multimixtest::ProgramRun run(settings);
        bool splashSeen = false;
        bool loginAsked = false;
        bool switchOn = false;  // the logo switch the shell was made with
        QList<bool> marks;  // Logo Göster, Ad Parola Sor, Referans Matris, Veri Dosyası checked; account items enabled
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                splashSeen = splashSeen || (qobject_cast<multimix::MM_SPLASHSCREEN*>(w) && w->isVisible());
        });
        watch.start(5);
        if (c.on) {
            run.thenInModal<LOGONDIALOG>([&](LOGONDIALOG* dialog) {
                loginAsked = true;
                QTest::keyClicks(dialog->NAME(), usertable::defaultUser());
                QTest::keyClicks(dialog->PASSWORD(), usertable::defaultPassword());
                QTest::keyClick(dialog->PASSWORD(), Qt::Key_Return);
            });
        }
        run.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) {
            multimix::MM_EMPTYSHELLMENU* m = shell->shellMenu();
            switchOn = shell->startSwitches().LSPLASH;
            marks = {m->ISCHECKED(kShowLogo), m->ISCHECKED(kAskLogin), m->ISCHECKED(kSourceReference),
                     m->ISCHECKED(kSourceFile), m->isItemEnabled(kAddUser), m->isItemEnabled(kChangeUser)};
            leave(run, shell);
        });
        // The logo outlives the row, as it does on a fast machine: the program's end takes it down, and
        // the next row does not meet it.
        multimix::StartOptions options = multimixtest::quickOptions();
        options.splashLifeMs = 60000;
        EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10")}, options), 0);

        EXPECT_EQ(splashSeen, c.on);
        EXPECT_EQ(loginAsked, c.on);
        EXPECT_EQ(switchOn, c.on);
        EXPECT_EQ(loginSwitch().LASKLOGIN, c.on);
        EXPECT_EQ(programState().LREFMATSOURCE, c.on);
        EXPECT_EQ(marks, (QList<bool>{c.on, c.on, c.on, !c.on, c.on, c.on}));
        const QString kvtt = settingskey::read(settingskey::kKvtt);
        EXPECT_EQ(kvtt, c.on ? QStringLiteral("2") : QString::fromUtf8(c.value ? c.value : ""));
    }
}

// A fresh home gets the shared user data root of the single-mix program with the default data, the
// user table and the enciphered reference matrix before the shell comes up.
TEST(MultiMixStartup, FreshHomeIsPreparedBeforeTheShell) {
    multimixtest::ProgramRun run;
    QStringList atShell;
    QString currentFolder;
    run.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) {
        atShell = QDir(run.env.userRoot()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        currentFolder = QDir::currentPath();
        leave(run, shell);
    });
    const QString work = run.env.path(QStringLiteral("work"));
    QDir().mkpath(work);
    ASSERT_TRUE(QDir::setCurrent(work));
    EXPECT_EQ(run.start(), 0);

    for (const QString& name : QStringList{"Data", "PDF_Data", "PDF_Out", "Temp_Data", "PVNREFMAT.DBF", "PVNBMDESC.DBF",
                                           "PVNHATUKOD.DBF", "PVNHTBMSPEC.DBF"})
        EXPECT_TRUE(atShell.contains(name)) << name.toStdString();
    EXPECT_EQ(programState().CUSERROOT, run.env.userRoot());
    EXPECT_EQ(programState().CDATADIR, run.env.userRoot() + QStringLiteral("/Data"));
    EXPECT_EQ(QDir(currentFolder).canonicalPath(), QDir(run.env.programFolder()).canonicalPath());
    EXPECT_TRUE(QFileInfo::exists(usertable::tablePath()));
    // Enciphered once: other bytes on disk than the shipped table, the same values through the server.
    platform::DbfTable shipped, raw;
    ASSERT_TRUE(shipped.open(run.env.programFolder() + QStringLiteral("/user-data/PVNREFMAT.DBF"), platform::DbfShare::Shared,
                             platform::DbfAccess::ReadOnly));
    ASSERT_TRUE(raw.open(run.env.userRoot() + QStringLiteral("/PVNREFMAT.DBF"), platform::DbfShare::Shared,
                         platform::DbfAccess::ReadOnly));
    shipped.goTo(1);
    raw.goTo(1);
    EXPECT_NE(raw.fieldGet(QStringLiteral("FIATI")).toString(), shipped.fieldGet(QStringLiteral("FIATI")).toString());
    EXPECT_TRUE(run.messages.shown.size() == 1) << "only the exit question";
}

// The logo holds the start-up for 2 seconds and closes itself 3 seconds after it appeared, over the
// shell that came up meanwhile. The times are taken from the windows' own show and hide events.
class ShowTimes : public QObject {
public:
    ShowTimes() { qApp->installEventFilter(this); }
    ~ShowTimes() override { qApp->removeEventFilter(this); }
    QElapsedTimer clock;
    qint64 shellAt = -1, logoGoneAt = -1;
    QPointer<multimix::MM_SPLASHSCREEN> logo;
    QString logoText;
    bool onTop = false;
    QPoint logoCentre;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* splash = qobject_cast<multimix::MM_SPLASHSCREEN*>(watched)) {
            if (event->type() == QEvent::Show && !logo) {
                clock.start();
                logo = splash;
                onTop = splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                logoCentre = splash->geometry().center();
                logoText = splash->findChild<QLabel*>(QStringLiteral("101"))->text();
            } else if (event->type() == QEvent::Hide && logo == splash && logoGoneAt < 0) {
                logoGoneAt = clock.elapsed();
            }
        } else if (qobject_cast<multimix::MM_SSHELLWINDOW*>(watched) && event->type() == QEvent::Show && shellAt < 0 &&
                   clock.isValid()) {
            shellAt = clock.elapsed();
        }
        return false;
    }
};

TEST(MultiMixStartup, LogoHoldsTwoSecondsAndStaysThreeOnTop) {
    multimixtest::ProgramRun run("PKrmdo=1\nPKlogo=1\n");
    ShowTimes times;
    run.then([&] { return times.logoGoneAt >= 0; });
    run.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) { leave(run, shell); });
    multimix::StartOptions options = multimixtest::quickOptions();
    options.splashPauseMs = multimix::StartOptions().splashPauseMs;
    options.splashLifeMs = multimix::StartOptions().splashLifeMs;
    EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10")}, options), 0);

    ASSERT_TRUE(times.clock.isValid()) << "the logo was not shown";
    EXPECT_EQ(times.logoText, QStringLiteral("Pelvan_Cok 1.1 - Çoklu Karma Yem Formülü Hazırlama Programı"));
    EXPECT_TRUE(times.onTop);
    EXPECT_LE((times.logoCentre - QGuiApplication::primaryScreen()->availableGeometry().center()).manhattanLength(), 2);
    EXPECT_GE(times.shellAt, 2000);
    EXPECT_GE(times.logoGoneAt, 3000);
    EXPECT_LT(times.shellAt, times.logoGoneAt) << "the shell comes up while the logo is still there";
}

// The login over the visible shell: cancelled, or the tries used up with wrong passwords. The shell goes
// without a question and the program ends.
TEST(MultiMixStartup, LoginCancelledOrFailedEndsTheProgram) {
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "wrong passwords");
        multimixtest::ProgramRun run("PKrmdo=1\nPKldlg=1\n");
        bool shellBehind = false;
        int tries = 0;
        run.then([&] {
            auto* dialog = qobject_cast<LOGONDIALOG*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return false;
            shellBehind = multimixtest::visibleShell() != nullptr;
            if (cancel) {
                QTest::mouseClick(dialog->PBIPTALBUTTON(), Qt::LeftButton);
                return true;
            }
            if (tries == 4) return false;
            ++tries;
            QTest::keyClicks(dialog->NAME(), usertable::defaultUser());
            QTest::keyClicks(dialog->PASSWORD(), QStringLiteral("YANLIS"));
            QTest::keyClick(dialog->PASSWORD(), Qt::Key_Return);
            return !dialog->isVisible();
        });
        EXPECT_EQ(run.start(), 0);
        EXPECT_TRUE(shellBehind);
        EXPECT_EQ(anyShell(), nullptr);
        EXPECT_TRUE(programState().CLASTUSER.isEmpty());
        EXPECT_EQ(tries, cancel ? 0 : 3) << "the dialog takes three tries";
        for (const auto& m : run.messages.shown) EXPECT_EQ(m.text, QStringLiteral("Geçersiz giriş!"));
        EXPECT_EQ(run.messages.shown.size(), cancel ? 0 : 2);
    }
}

TEST(MultiMixStartup, CommandLineSetFile) {
    const QString start = QStringLiteral("/home/kullanici/setler");
    struct Case {
        const char* label;
        QStringList arguments;
        QString expected;
    };
    const Case cases[] = {
        {"none", {"Pelvan_Riz10"}, ""},
        {"quoted absolute", {"Pelvan_Riz10", "\"/srv/Çoklu set/KIŞ.PCK\""}, "/srv/Çoklu set/KIŞ.PCK"},
        {"unquoted absolute", {"Pelvan_Riz10", "/srv/KIS.PCK"}, "/srv/KIS.PCK"},
        {"unquoted relative", {"Pelvan_Riz10", "KIS.PCK"}, "/home/kullanici/setler/KIS.PCK"},
        {"quoted relative", {"Pelvan_Riz10", "\"../eski/KIS.PCK\""}, "/home/kullanici/eski/KIS.PCK"},
        {"blanks around the quotes", {"Pelvan_Riz10", "  \"KIS.PCK\" "}, "/home/kullanici/setler/KIS.PCK"},
        {"one pair only", {"Pelvan_Riz10", "\"\"KIS.PCK\"\""}, "/home/kullanici/setler/\"KIS.PCK\""},
        {"empty quotes", {"Pelvan_Riz10", "\"\""}, ""},
        {"a quote inside stays", {"Pelvan_Riz10", "a\"b.PCK"}, "/home/kullanici/setler/a\"b.PCK"},
        {"never evaluated", {"Pelvan_Riz10", "$(rm -rf x).PCK"}, "/home/kullanici/setler/$(rm -rf x).PCK"},
        {"first argument only", {"Pelvan_Riz10", "A.PCK", "B.PCK"}, "/home/kullanici/setler/A.PCK"},
    };
    for (const Case& c : cases) EXPECT_EQ(multimix::commandLineSet(c.arguments, start).file, c.expected) << c.label;
}

// A bare name that the start folder does not hold is looked up in the data folder; a name with a folder,
// or one the start folder holds, stays where it points (a missing one then names itself in the box). A
// name without an extension is the set file of that name, looked for in the same folders; when there is
// none the box says so and names the folders looked in.
TEST(MultiMixStartup, CommandLineBareNameFromTheDataFolder) {
    QTemporaryDir root;
    const QString start = root.filePath(QStringLiteral("setler"));
    const QString data = root.filePath(QStringLiteral("Data"));
    for (const QString& folder : {start, data, data + QStringLiteral("/eski"), start + QStringLiteral("/KLASOR")})
        QDir().mkpath(folder);
    for (const QString& file : {data + "/ORNEK.PCK", data + "/KIS.PCK", start + "/KIS.PCK", data + "/eski/YAZ.PCK",
                                start + "/NOTLAR"})
        ASSERT_TRUE(testsupport::writeBytes(file, "set"));
    const auto noSet = [](const QString& name, const QStringList& folders) {
        return name + " adında bir set dosyası (" + name + ".PCK) bulunamadı...\r\n\r\nBakılan klasörler:\r\n" +
               folders.join("\r\n") + "\r\n\r\nSet dosyasını \"Dosya > Aç...\" ile seçebilirsiniz.";
    };
    struct Case {
        const char* label;
        QString argument;
        multimix::CommandLineSet expected;
    };
    const Case cases[] = {
        {"only in the data folder", "ORNEK.PCK", {data + "/ORNEK.PCK", ""}},
        {"quoted, only in the data folder", "\"ORNEK.PCK\"", {data + "/ORNEK.PCK", ""}},
        {"in both: the start folder's", "KIS.PCK", {start + "/KIS.PCK", ""}},
        {"in neither: the start folder's", "YOK.PCK", {start + "/YOK.PCK", ""}},
        {"other letter case: not the data folder's", "ornek.pck", {start + "/ornek.pck", ""}},
        {"a name with a folder is no bare name", "eski/YAZ.PCK", {start + "/eski/YAZ.PCK", ""}},
        {"absolute", data + "/KIS.PCK", {data + "/KIS.PCK", ""}},
        {"no extension, only in the data folder", "ORNEK", {data + "/ORNEK.PCK", ""}},
        {"no extension, quoted", "\"ORNEK\"", {data + "/ORNEK.PCK", ""}},
        {"no extension, in both: the start folder's", "KIS", {start + "/KIS.PCK", ""}},
        {"no extension, absolute", data + "/eski/YAZ", {data + "/eski/YAZ.PCK", ""}},
        {"no extension, a file of that name", "NOTLAR", {start + "/NOTLAR", ""}},
        {"no extension, in neither", "YOK", {"", noSet("YOK", {start, data})}},
        {"no extension, a folder of that name", "KLASOR", {"", noSet("KLASOR", {start, data})}},
        {"no extension, with a folder: that folder only", "eski/YAZ", {"", noSet("YAZ", {start + "/eski"})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const multimix::CommandLineSet named = multimix::commandLineSet({QStringLiteral("Pelvan_Riz10"), c.argument}, start, data);
        EXPECT_EQ(named.file, c.expected.file);
        EXPECT_EQ(named.missing, c.expected.missing);
    }
    EXPECT_EQ(multimix::commandLineSet({QStringLiteral("Pelvan_Riz10"), QStringLiteral("ORNEK.PCK")}, start).file,
              start + "/ORNEK.PCK")
        << "no data folder given";
}

// The command the help book gives ("Pelvan_Riz10 ORNEK.PCK"), started in a folder without the file, opens
// the example set of the data folder.
TEST(MultiMixStartup, CommandLineBareNameOpensTheExampleSet) {
    const QString page = QString::fromUtf8(
        testsupport::readBytes(buildpaths::path(buildpaths::kSourceDir, "/data/help/Pelvan_Vaz11/baslangic.html")));
    const QRegularExpressionMatch command =
        QRegularExpression(QStringLiteral("<code>Pelvan_Riz10 ([^<]+)</code>")).match(page);
    ASSERT_TRUE(command.hasMatch()) << "the help says what to type";
    const QString argument = command.captured(1);
    EXPECT_EQ(argument, QStringLiteral("ORNEK.PCK"));
    multimixtest::ProgramRun run;
    const QString work = run.env.path(QStringLiteral("work"));
    QDir().mkpath(work);
    ASSERT_TRUE(QDir::setCurrent(work));
    QString caption;
    run.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) {
        caption = shell->windowTitle();
        run.messages.answer(platform::mb::IdYes);
        shell->close();
    });
    EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10"), argument}), 0);
    ASSERT_EQ(run.messages.shown.size(), 1) << "only the exit question, no \"dosyası bulunamıyor\"";
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Pelvan_Cok 1.1 - ORNEK.PCK"))) << caption.toStdString();
}

// The file named on the command line reaches the shell after the start, relative to the folder the
// program was started in: a set file that is there opens (and is not written), also when named without
// its extension, and the data folder's example set by its bare name; one that is missing, a file that is
// no set file and a set name that names no set file get their boxes.
TEST(MultiMixStartup, CommandLineFileReachesTheShell) {
    struct Case {
        const char* argument;
        const char* box;     // text of the error box, "" for none
        const char* opened;  // the set open: its file in the shell caption; "" for none
        bool noSuchSet = false;  // the box of a set name that names no set file
    };
    const QByteArray exampleSet =
        testsupport::readBytes(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/ORNEK.PCK"));
    for (const Case& c : {Case{"\"setler/KIS.PCK\"", "", "KIS.PCK"},
                          Case{"setler/KIS", "", "KIS.PCK"},
                          Case{"ORNEK", "", "ORNEK.PCK"},
                          Case{"setler/YOK.PCK", "YOK.PCK dosyası bulunamıyor...", ""},
                          Case{"\"setler/ORNEK1.PKD\"", "ORNEK1.PKD dosyası bir Pelvan_Cok 1.1 veri dosyası değil...", ""},
                          Case{"YOK", "", "", true}}) {
        SCOPED_TRACE(c.argument);
        multimixtest::ProgramRun run;
        const QString work = run.env.path(QStringLiteral("work"));
        QDir().mkpath(work + QStringLiteral("/setler"));
        ASSERT_TRUE(testsupport::writeBytes(work + QStringLiteral("/setler/KIS.PCK"), exampleSet));
        ASSERT_TRUE(testsupport::writeBytes(work + QStringLiteral("/setler/ORNEK1.PKD"), "problem"));
        ASSERT_TRUE(QDir::setCurrent(work));
        // A set name that names no set file: the box names it, the folders looked in and what to do.
        const QString box = !c.noSuchSet ? QString::fromUtf8(c.box)
                                         : QStringLiteral("YOK adında bir set dosyası (YOK.PCK) bulunamadı...\r\n\r\n"
                                                          "Bakılan klasörler:\r\n") +
                                               QDir(work).canonicalPath() + QStringLiteral("\r\n") + run.env.userRoot() +
                                               QStringLiteral("/Data\r\n\r\nSet dosyasını \"Dosya > Aç...\" ile "
                                                              "seçebilirsiniz.");
        QString caption;
        run.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) {
            caption = shell->windowTitle();
            // With a set open its window's menu is up, which has no exit item: the window manager
            // closes the frame (its Alt+F4).
            run.messages.answer(platform::mb::IdYes);
            shell->close();
        });
        EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10"), QString::fromUtf8(c.argument)}), 0);
        ASSERT_FALSE(run.messages.shown.isEmpty());
        if (!box.isEmpty()) {
            ASSERT_EQ(run.messages.shown.size(), 2);
            EXPECT_EQ(run.messages.shown.at(0).caption, QStringLiteral("Hata..."));
            EXPECT_EQ(run.messages.shown.at(0).text, box);
        } else {
            EXPECT_EQ(run.messages.shown.size(), 1) << "only the exit question";
        }
        if (*c.opened)
            EXPECT_TRUE(caption.startsWith(QStringLiteral("Pelvan_Cok 1.1 - ") + QString::fromUtf8(c.opened)))
                << caption.toStdString();
        else
            EXPECT_EQ(caption, QStringLiteral("Pelvan_Cok 1.1 - Çoklu Karma Yem Formülü Hazırlama Programı"));
        EXPECT_EQ(testsupport::readBytes(work + QStringLiteral("/setler/KIS.PCK")), exampleSet);
    }
}

// ---- two programs -------------------------------------------------------------------------------------

// A program started as a separate process in a home of its own; only the runtime folder (where the
// single-instance locks live) is shared with this process.
class ChildProgram {
public:
    ChildProgram(const QString& program, const QString& lockName) {
        const QString root = home_.path();
        QDir().mkpath(root + QStringLiteral("/program"));
        QDir().mkpath(root + QStringLiteral("/system-config"));
        testsupport::writeBytes(root + QStringLiteral("/system-config/HKEY_LOCAL_MACHINE.ini"),
                                "[Software\\Harmanlab_Int\\PK8Setings]\nPKpath=" + QFile::encodeName(root) + "/program\n");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FEEDSUITE_CONFIG_DIR"), root + QStringLiteral("/config"));
        environment.insert(QStringLiteral("FEEDSUITE_SYSTEM_CONFIG_DIR"), root + QStringLiteral("/system-config"));
        environment.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), root + QStringLiteral("/Documents"));
        environment.insert(QStringLiteral("HOME"), root);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(program, {});
        testsupport::waitUntil(
            [&] { return platform::SingleInstanceLock::isHeld(lockName) || process_.state() == QProcess::NotRunning; },
            30000);
        running_ = platform::SingleInstanceLock::isHeld(lockName);
    }
    ~ChildProgram() {
        process_.kill();
        process_.waitForFinished(10000);
    }
    bool running() const { return running_; }

private:
    QTemporaryDir home_;
    QProcess process_;
    bool running_ = false;
};

// Work files that an interrupted write leaves in the user data root.
QStringList plantLeftovers(const startuptest::Environment& env) {
    const QString data = env.userRoot() + QStringLiteral("/Data");
    QDir().mkpath(data);
    const QStringList files = {data + QStringLiteral("/ORNEK1.PKD.tmpAb12Cd"), data + QStringLiteral("/.ORNEK2.PKD.yeni"),
                               data + QStringLiteral("/KARMA.PCK.tmpQw3Er4")};
    for (const QString& f : files) testsupport::writeBytes(f, "x");
    return files;
}

TEST(MultiMixStartup, SecondCopyWarnsAndEndsWithoutAWindow) {
    ChildProgram first(buildpaths::path(buildpaths::kPelvanRiz10Program), multimix::kInstanceName);
    ASSERT_TRUE(first.running());
    startuptest::Environment env;
    multimixtest::installProgram(env);
    testsupport::RecordedMessages messages;
    WindowWatch windows;
    multimix::StartOptions options;  // the program's own lock name
    EXPECT_EQ(multimix::startProgram(problemModel(), {QStringLiteral("Pelvan_Riz10"), QStringLiteral("KIS.PCK")}, options), 0);

    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).caption, QStringLiteral("Uyarı..."));
    EXPECT_EQ(messages.shown.at(0).text,
              QStringLiteral("Pelvan_Cok 1.1 programı sisteminizde halen çalışıyor.\nGörev çubuğunda olabilir!"));
    EXPECT_FALSE(windows.seen);
    EXPECT_TRUE(programState().CPROGDIR.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(env.userRoot()));
}

// A running single-mix program does not count as a copy; its work files are left alone while it runs.
TEST(MultiMixStartup, RunningSingleMixProgramDoesNotCount) {
    ChildProgram singleMix(buildpaths::path(buildpaths::kRuduvaRir28Program), startup::kProgramName);
    ASSERT_TRUE(singleMix.running());
    multimixtest::ProgramRun run;
    const QStringList leftovers = plantLeftovers(run.env);
    bool shellSeen = false;
    run.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) {
        shellSeen = true;
        leave(run, shell);
    });
    EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10")}, multimix::StartOptions()), 0);
    EXPECT_TRUE(shellSeen);
    for (const QString& f : leftovers) EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
}

// With no other program running the start removes them.
TEST(MultiMixStartup, WorkFilesGoWhenNoOtherProgramRuns) {
    multimixtest::ProgramRun run;
    const QStringList leftovers = plantLeftovers(run.env);
    run.thenInShell([&](multimix::MM_SSHELLWINDOW* shell) { leave(run, shell); });
    EXPECT_EQ(run.start(), 0);
    for (const QString& f : leftovers) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
}

// The single-mix program leaves the work files alone while the multi-mix program runs.
TEST(MultiMixStartup, SingleMixStartKeepsWorkFilesOfARunningMultiMixProgram) {
    ChildProgram multiMix(buildpaths::path(buildpaths::kPelvanRiz10Program), multimix::kInstanceName);
    ASSERT_TRUE(multiMix.running());
    startuptest::Environment env;
    multimixtest::installProgram(env);
    testsupport::RecordedMessages messages;
    const QStringList leftovers = plantLeftovers(env);
    struct Leave : ApplicationSelection {
        ApplicationChoice choose(const QString&) override { return {}; }
    } selection;
    struct NoShells : ShellFactory {
        std::unique_ptr<ShellWindowHandle> create(int) override { return nullptr; }
    } shells;
    startup::Options options;
    options.LSPLASH = false;
    APP singleMix(selection, shells, StartupChecks{}, options);
    EXPECT_EQ(singleMix.START({QStringLiteral("Ruduva_Rir28")}), 0);
    for (const QString& f : leftovers) EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
}

}  // namespace

}  // namespace startup_test
}  // namespace
