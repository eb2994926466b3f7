// The whole start-up of the program from a fresh home folder, the single-instance rule and the missing
// installation, with scripted dialogs and shells; the default data copied into the user data root.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/tables/crypt_server.h"
#include "frame/settings_key.h"
#include "frame/user_table.h"
#include "platform/dbf/dbf_table.h"
#include "platform/settings_store.h"
#include "platform/single_instance.h"
#include "shell/shell_startup.h"
#include "shell/shell_window.h"
#include "shell/top_dlg_wind.h"
#include <QLineEdit>
#include "tests/common/first_run.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"
#include "tests/common/wait_until.h"

namespace {
namespace startup_app_test {

namespace {

// Stands in for the selection dialog: each call takes the next choice from the front of the
// script, and an empty script gives a default ApplicationChoice, on which APP ends. The length of
// prefilled is the number of times the dialog came up.
class ScriptedSelection : public ApplicationSelection {
public:
    explicit ScriptedSelection(std::deque<ApplicationChoice> script = {}) : script_(std::move(script)) {}
    ApplicationChoice choose(const QString& lastUser) override {
        prefilled.append(lastUser);
        // What the program's folders look like when the dialog comes up.
        userRootFiles = QDir(programState().CUSERROOT).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        if (script_.empty()) return {};
        ApplicationChoice c = script_.front();
        script_.pop_front();
        return c;
    }
    QStringList prefilled;
    QStringList userRootFiles;

private:
    std::deque<ApplicationChoice> script_;
};

// Records shells without making windows. runUntilClosed returns at once, which to APP looks like a
// user closing the shell immediately, so control goes straight back to the selection.
class RecordingShells : public ShellFactory {
public:
    // Writes into the factory through a reference, so the factory must outlive the shells it hands
    // out; the tests declare it before the APP that uses them.
    class Shell : public ShellWindowHandle {
    public:
        explicit Shell(RecordingShells& owner) : owner_(owner) {}
        void RESETSHELLPOSITION() override {}
        void show() override {}
        void DOOPENFILE(const QString& file, const QString& flag) override { owner_.opened.append(file + QLatin1Char('|') + flag); }
        void runUntilClosed() override {}

    private:
        RecordingShells& owner_;
    };
    std::unique_ptr<ShellWindowHandle> create(int mode) override {
        modes.append(mode);
        return std::make_unique<Shell>(*this);
    }
    QList<int> modes;
    QStringList opened;
};

// A name of the single-instance lock no other test uses.
startup::Options freshOptions() {
    startup::Options options;
    // Two calls give two names, so a test about a second running copy must use one Options object
    // for both.
    options.instanceName = testsupport::uniqueInstanceName(QStringLiteral("Ruduva_Rir28"));
    options.splashPauseMs = 0;
    return options;
}

// Moves the table to the record, counted from 1, and gives the field as stored, with its padding:
// AGIRLIK comes back as five blanks and 1.0000. Callers trim where the width does not matter.
QString readMatrixValue(platform::DbfTable& table, int record, const QString& field) {
    table.goTo(record);
    return table.fieldGet(field).toString();
}

// Runs the real checks with an empty script, so START prepares everything, asks once and ends with
// 0. The folder list was taken inside that one dialog call, which shows that the data was there
// before the user could choose.
TEST(StartupApp, FreshHomeReachesSelectionWithDefaultData) {
    startuptest::Environment env;
    testsupport::RecordedMessages messages;
    testsupport::installProgram(env);
    ASSERT_FALSE(QFileInfo::exists(env.userRoot()));

    ScriptedSelection selection;
    RecordingShells shells;
    APP app(selection, shells, programStartupChecks(), freshOptions());
    EXPECT_EQ(app.START({QStringLiteral("Ruduva_Rir28")}), 0);

    for (const auto& m : messages.shown) ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    ASSERT_EQ(selection.prefilled, QStringList{QString()});
    EXPECT_TRUE(shells.modes.isEmpty());
    EXPECT_TRUE(programState().LREFMATSOURCE);
    const QStringList expected{"Data",           "FEEDKODX.CDX",   "KULLANICIID.DBF", "KULLIDX.CDX",   "PDF_Data",
                               "PDF_Out",        "PVNBMDESC.DBF",  "PVNFEEDKOD.DBF",  "PVNHATUKOD.DBF", "PVNHTBMSPEC.DBF",
                               "PVNREFMAT.DBF",  "Temp_Data"};
    for (const QString& name : expected) EXPECT_TRUE(selection.userRootFiles.contains(name)) << name.toStdString();

    // The matrix was enciphered once at start: the same values through the enciphering server, other
    // bytes on disk, the weight column left readable.
    const QString shipped = env.programFolder() + QStringLiteral("/user-data/PVNREFMAT.DBF");
    const QString live = env.userRoot() + QStringLiteral("/PVNREFMAT.DBF");
    platform::DbfTable plain;
    ASSERT_TRUE(plain.open(shipped, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
    // Three readers side by side: the server against the shipped table shows that deciphering
    // gives the old values, the raw table against the shipped one shows that the disk holds
    // others. The live file is open twice, hence the shared mode for the raw reader.
    CRYPTDBSERVER server(live, true, true);
    ASSERT_FALSE(server.status()) << server.status().description.toStdString();
    platform::DbfTable raw;
    ASSERT_TRUE(raw.open(live, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
    ASSERT_EQ(server.recCount(), plain.recCount());
    ASSERT_GT(plain.recCount(), 0);
    for (const QString& field : {QStringLiteral("FIATI"), QStringLiteral("HP"), QStringLiteral("MEK")}) {
        SCOPED_TRACE(field.toStdString());
        const QString value = readMatrixValue(plain, 1, field);
        ASSERT_FALSE(value.trimmed().isEmpty());
        server.goTo(1);
        EXPECT_EQ(server.FIELDGET(field).toString(), value);
        EXPECT_NE(readMatrixValue(raw, 1, field), value);
    }
    // AGIRLIK and YM_ADI must be readable without the server, so enciphering covers chosen fields
    // and not the whole record.
    EXPECT_EQ(readMatrixValue(raw, 1, QStringLiteral("AGIRLIK")), QStringLiteral("     1.0000"));
    EXPECT_EQ(readMatrixValue(raw, 1, QStringLiteral("YM_ADI")).trimmed(), readMatrixValue(plain, 1, QStringLiteral("YM_ADI")).trimmed());
}

// The program as it is wired: from a fresh home the real application-selection dialog comes up, over a
// user table that start-up has made; leaving it ends the program.
TEST(StartupApp, FreshHomeShowsTheApplicationSelectionDialog) {
    startuptest::Environment env;
    testsupport::RecordedMessages messages;
    testsupport::installProgram(env);
    QString caption;
    QStringList users;
    // START blocks inside the modal dialog, so the dialog is operated from a timer that fires in
    // its event loop. Ticks before the dialog is up find no TOP_DLG_WIND and do nothing.
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<TOP_DLG_WIND*>(QApplication::activeModalWidget())) {
            caption = dialog->windowTitle();
            for (int i = 0; i < dialog->CBUSER()->count(); ++i) users << dialog->CBUSER()->itemText(i).trimmed();
            dialog->PBEXITBUTTON()->click();
        }
    });
    driver.start();
    // A way out if some other modal window comes up: after 20 seconds whatever is modal gets
    // closed, so the test can fail instead of hanging.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    guard.start(20000);

    TopDlgWindSelection selection;
    RecordingShells shells;
    APP app(selection, shells, programStartupChecks(), freshOptions());
    EXPECT_EQ(app.START({QStringLiteral("Ruduva_Rir28")}), 0);
    driver.stop();

    EXPECT_EQ(caption, QStringLiteral("Ruduva_Rir 2.8 - Uygulama Seçim Diyalogu"));
    EXPECT_FALSE(users.isEmpty()) << "the user table made at start offers its default account";
    EXPECT_TRUE(shells.modes.isEmpty());
    for (const auto& m : messages.shown) ADD_FAILURE() << m.caption.toStdString() << ": " << m.text.toStdString();
    for (const QString& name : startup::kReferenceTables) EXPECT_TRUE(QFileInfo::exists(env.userRoot() + QLatin1Char('/') + name));
    EXPECT_TRUE(QFileInfo::exists(env.userRoot() + QStringLiteral("/Data/ORNEK1.PKD")));
}

// The whole road of a first run: log in with the default account, formulation opens the example named
// on the command line in the shell window, closing the shell brings the dialog back with the user
// pre-selected, and leaving it ends the program.
TEST(StartupApp, LoginOpensCommandLineExampleInTheShell) {
    startuptest::Environment env;
    testsupport::RecordedMessages messages;
    testsupport::installProgram(env);
    const QString example = env.userRoot() + QStringLiteral("/Data/ORNEK1.PKD");
    // Counts the ticks that found the dialog. The first one logs in and the second leaves the
    // program; openedFile and shellCaption are filled only from a visible shell, so they show that
    // one was up in between.
    int passes = 0;
    QString preselected;
    QString openedFile;
    QString shellCaption;
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<TOP_DLG_WIND*>(QApplication::activeModalWidget())) {
            ++passes;
            if (passes == 1) {
                // Matched by its beginning because the entries may carry padding behind the name,
                // which is also why the other reads trim them.
                const int user = dialog->CBUSER()->findText(usertable::defaultUser(), Qt::MatchStartsWith);
                // Inside the lambda a failed ASSERT returns from this tick only. The next tick
                // then counts as the second pass and leaves the dialog, so the test still ends.
                ASSERT_GE(user, 0);
                dialog->CBUSER()->setCurrentIndex(user);
                dialog->SLEPASWORD()->setText(usertable::defaultPassword());
                dialog->PBTAMAMBUTTON()->click();
            } else {
                preselected = dialog->CBUSER()->currentText().trimmed();
                dialog->PBEXITBUTTON()->click();
            }
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* shell = qobject_cast<SSHELLWINDOW*>(w); shell && shell->isVisible()) {
                openedFile = problemModel().CPROBFILE;
                shellCaption = shell->windowTitle();
                // The answer has to be queued before close(), because the question is asked while
                // close() is running. File and caption are read earlier still, while the problem
                // is open.
                messages.answer(platform::mb::IdYes);  // "... çıkmak istediğinizden emin misiniz?"
                shell->close();
            }
        }
    });
    driver.start();
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&messages] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            messages.answer(platform::mb::IdYes);
            w->close();
        }
    });
    guard.start(30000);

    TopDlgWindSelection selection;
    SShellFactory shells(problemModel());
    APP app(selection, shells, programStartupChecks(), freshOptions());
    EXPECT_EQ(app.START({QStringLiteral("Ruduva_Rir28"), example}), 0);
    driver.stop();

    EXPECT_EQ(passes, 2);
    EXPECT_EQ(QFileInfo(openedFile).canonicalFilePath(), QFileInfo(example).canonicalFilePath());
    EXPECT_FALSE(shellCaption.isEmpty());
    EXPECT_EQ(programState().CLASTUSER, usertable::defaultUser());
    EXPECT_EQ(preselected, usertable::defaultUser());
    // The only box is the shell's question before it closes; no error came up on the way.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(platform::mb::buttonsOf(messages.shown.at(0).kind), platform::mb::YesNo);
}

TEST(StartupApp, SecondInstanceWarnsAndTouchesNothing) {
    startuptest::Environment env;
    testsupport::RecordedMessages messages;
    testsupport::installProgram(env);
    const startup::Options options = freshOptions();
    // Takes the lock in this very process and keeps it, so the APP below, given the same options,
    // finds it held. A second freshOptions() would give another name and no collision.
    ASSERT_FALSE(ISAPPRUNNING(options.instanceName)) << "the first copy takes the lock";

    ScriptedSelection selection;
    RecordingShells shells;
    int checks = 0;
    StartupChecks counted;
    // These checks return true and would let the start go on. A count of zero therefore comes from
    // the lock test and not from a check that failed.
    counted.userTable = [&] { ++checks; return true; };
    counted.formulaCodeTable = [&] { ++checks; return true; };
    counted.referenceMatrix = [&] { ++checks; };
    APP second(selection, shells, counted, options);
    // A second copy is no error: the warning is shown and the exit code stays 0, unlike a missing
    // installation or an unusable user root, which give another value.
    EXPECT_EQ(second.START({QStringLiteral("Ruduva_Rir28"), QStringLiteral("/srv/ORNEK1.PKD")}), 0);

    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).caption, QStringLiteral("Uyarı..."));
    EXPECT_EQ(messages.shown.at(0).kind, 48);
    EXPECT_EQ(messages.shown.at(0).text,
              QStringLiteral("Ruduva_Rir 2.8 programı sisteminizde halen çalışıyor.\nGörev çubuğunda olabilir!"));
    EXPECT_TRUE(selection.prefilled.isEmpty());
    EXPECT_TRUE(shells.modes.isEmpty());
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(programState().CPROGDIR.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(env.userRoot()));
}

// installProgram is not called here, so the program folder lacks its files. START must give one
// message and a non-zero code, and leave neither a user root nor anything in the documents folder.
TEST(StartupApp, MissingInstallationEndsBeforeAnyCheck) {
    startuptest::Environment env;
    testsupport::RecordedMessages messages;
    ScriptedSelection selection;
    RecordingShells shells;
    int checks = 0;
    StartupChecks counted;
    counted.userTable = [&] { ++checks; return true; };
    counted.formulaCodeTable = [&] { ++checks; return true; };
    counted.referenceMatrix = [&] { ++checks; };
    startup::Options options = freshOptions();
    options.splashPauseMs = 0;
    APP app(selection, shells, counted, options);
    EXPECT_NE(app.START({QStringLiteral("Ruduva_Rir28")}), 0);

    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.at(0).text.startsWith(QStringLiteral("Program tam kurulu değil!")));
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(selection.prefilled.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(env.userRoot()));
    EXPECT_TRUE(QDir(env.documents()).isEmpty());
}

TEST(StartupApp, RelativeCommandLineFileOpensFromStartFolderInFirstFormulationPass) {
    startuptest::Environment env;
    testsupport::RecordedMessages messages;
    testsupport::installProgram(env);
    const QString work = env.path("work");
    QDir().mkpath(work);
    // The start folder must be current before START, as the relative argument is resolved against
    // it. START itself moves to the program folder, as the last check shows, so a later lookup
    // would miss.
    ASSERT_TRUE(QDir::setCurrent(work));

    // Mode 2 comes first and does not get the file; the first mode 1 pass opens it, the second
    // does not open it again, and 0 leaves. The dialog is prefilled with nothing at first, then
    // with the user of the previous choice.
    ScriptedSelection selection({{2, true, QStringLiteral("ALİ")}, {1, true, QStringLiteral("ALİ")},
                                 {1, true, QStringLiteral("ALİ")}, {0, false, QString()}});
    RecordingShells shells;
    // StartupChecks{} has no function set, so the start must cope with each of them being absent.
    APP app(selection, shells, StartupChecks{}, freshOptions());
    EXPECT_EQ(app.START({QStringLiteral("Ruduva_Rir28"), QStringLiteral("ORNEK1.PKD")}), 0);

    EXPECT_EQ(shells.modes, (QList<int>{2, 1, 1}));
    EXPECT_EQ(shells.opened, QStringList{work + QStringLiteral("/ORNEK1.PKD|E")});
    EXPECT_EQ(selection.prefilled, (QStringList{QString(), "ALİ", "ALİ", "ALİ"}));
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(env.programFolder()).canonicalPath());
}

// Default data goes into a user data root only where it is missing, never over the user's files.
TEST(StartupApp, DefaultDataNeverReplacesUserFiles) {
    struct Case {
        const char* label;
        QStringList userFiles;      // present before the start, with the content "user"
        QStringList copiedTables;   // reference tables that must come from the program folder
    };
    const QStringList all = startup::kReferenceTables;
    // The reference tables go as a set: one table already in the root holds back all the others.
    // With PVNBMDESC.DBF present, PVNREFMAT.DBF is expected to stay missing and not to be mixed in
    // from the program folder.
    const Case cases[] = {
        {"empty root gets the whole set", {}, all},
        {"a root with one table gets none of the others", {"PVNBMDESC.DBF"}, {}},
        {"a root with the matrix only keeps it alone", {"PVNREFMAT.DBF"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        startuptest::Environment env;
        testsupport::RecordedMessages messages;
        testsupport::installProgram(env);
        const QString shippedData = env.programFolder() + QStringLiteral("/user-data/Data");
        QDir().mkpath(shippedData);
        // Examples are decided file by file, unlike the tables: ORNEK9.PKD is missing from the
        // user's folder and must arrive, ORNEK8.PKD is there with other content and must keep it.
        ASSERT_TRUE(testsupport::writeBytes(shippedData + QStringLiteral("/ORNEK9.PKD"), "shipped example"));
        ASSERT_TRUE(testsupport::writeBytes(shippedData + QStringLiteral("/ORNEK8.PKD"), "shipped example"));
        QDir().mkpath(env.userRoot() + QStringLiteral("/Data"));
        ASSERT_TRUE(testsupport::writeBytes(env.userRoot() + QStringLiteral("/Data/ORNEK8.PKD"), "user"));
        for (const QString& f : c.userFiles) ASSERT_TRUE(testsupport::writeBytes(env.userRoot() + QLatin1Char('/') + f, "user"));

        ScopedProgramFolders folders;
        folders.programDir(env.programFolder()).userRoot(env.userRoot()).dataDir(env.userRoot() + QStringLiteral("/Data"));
        ASSERT_TRUE(startup::prepareUserDataAndSaves(env.programFolder(), env.userRoot(), {}));
        EXPECT_TRUE(messages.shown.isEmpty());
        for (const QString& table : all) {
            SCOPED_TRACE(table.toStdString());
            const QByteArray now = testsupport::readBytes(env.userRoot() + QLatin1Char('/') + table);
            // Three ways for each table: the user's own must keep its content, a copied one must
            // equal the shipped one byte for byte, and one in neither list must not exist.
            if (c.userFiles.contains(table)) EXPECT_EQ(now, QByteArray("user"));
            else if (c.copiedTables.contains(table))
                EXPECT_EQ(now, testsupport::readBytes(env.programFolder() + QStringLiteral("/user-data/") + table));
            else EXPECT_FALSE(QFileInfo::exists(env.userRoot() + QLatin1Char('/') + table));
        }
        EXPECT_EQ(testsupport::readBytes(env.userRoot() + QStringLiteral("/Data/ORNEK9.PKD")), QByteArray("shipped example"));
        EXPECT_EQ(testsupport::readBytes(env.userRoot() + QStringLiteral("/Data/ORNEK8.PKD")), QByteArray("user"));
        for (const QString& folder : QStringList{"Data", "Temp_Data", "PDF_Data", "PDF_Out"})
            EXPECT_TRUE(QFileInfo(env.userRoot() + QLatin1Char('/') + folder).isDir()) << folder.toStdString();
        // No work file of a copy may remain. Hidden entries are listed as well, since a name that
        // starts with a dot would otherwise be passed over.
        EXPECT_TRUE(QDir(env.userRoot()).entryList({"*.part*"}, QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(QDir(env.userRoot() + QStringLiteral("/Data")).entryList({"*.part*"}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST(StartupApp, WorkFilesOfAnInterruptedWriteGoAtTheNextStart) {
    startuptest::Environment env;
    testsupport::RecordedMessages messages;
    testsupport::installProgram(env);
    const QString data = env.userRoot() + QStringLiteral("/Data");
    QDir().mkpath(data);
    QDir().mkpath(env.userRoot() + QStringLiteral("/Temp_Data"));
    // Two unfinished writes in the data folder and a table in the temporary one. The backup and
    // the notes lie beside them, so a rule that removes too much fails the second loop.
    const QStringList leftovers = {data + "/ORNEK1.PKD.tmpAb12Cd", data + "/.KOPYA.PKD.yeni",
                                   env.userRoot() + "/Temp_Data/PVNREFMAT.DBF"};
    const QStringList kept = {data + "/ESKI.PKD.bak", data + "/notlar.txt"};
    for (const QString& path : leftovers + kept) ASSERT_TRUE(testsupport::writeBytes(path, "x"));

    ScriptedSelection selection;
    RecordingShells shells;
    APP app(selection, shells, programStartupChecks(), freshOptions());
    EXPECT_EQ(app.START({QStringLiteral("Ruduva_Rir28")}), 0);
    for (const QString& path : leftovers) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : kept) EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

TEST(StartupApp, UserRootThatCannotBeMadeEndsTheStart) {
    startuptest::Environment env;
    testsupport::RecordedMessages messages;
    testsupport::installProgram(env);
    // A file stands where the user data root should be.
    ASSERT_TRUE(testsupport::writeBytes(env.userRoot(), "not a folder"));

    ScriptedSelection selection;
    RecordingShells shells;
    int checks = 0;
    StartupChecks counted;
    // With a file in the way the root cannot be created, so START must stop before this check,
    // with one message naming the path, and must not delete the file to make room.
    counted.formulaCodeTable = [&] { ++checks; return true; };
    APP app(selection, shells, counted, freshOptions());
    EXPECT_NE(app.START({QStringLiteral("Ruduva_Rir28")}), 0);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.at(0).caption, QStringLiteral("Hata..."));
    EXPECT_TRUE(messages.shown.at(0).text.contains(env.userRoot()));
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(selection.prefilled.isEmpty());
    EXPECT_EQ(testsupport::readBytes(env.userRoot()), QByteArray("not a folder"));
}

}  // namespace

TEST(StartupApp, SplashPauseRunsTheEventLoopForItsWholeTime) {
    const startup::Options defaults;
    EXPECT_TRUE(defaults.LSPLASH);
    EXPECT_EQ(defaults.splashPauseMs, 3000);

    // A QPointer, because the splash is destroyed on its own once a window follows it; the pointer
    // then turns null, which the last check waits for.
    QPointer<SPLASHSCREEN> splash = new SPLASHSCREEN;
    bool fired = false;
    bool shownThen = false;
    // Declared after the two flags and so destroyed before them, which cancels a timer still
    // waiting; the lambda cannot write to flags that are gone.
    QObject context;  // the timer goes with the case
    // 50 ms lies well inside the pause of 1300, so the lambda can run in time only if showAndPause
    // processes events; a plain sleep would leave fired false.
    QTimer::singleShot(50, &context, [&] {
        fired = true;
        shownThen = splash && splash->isVisible();
    });
    QElapsedTimer held;
    held.start();
    splash->showAndPause(1300);
    EXPECT_TRUE(fired) << "a timer ran during the pause";
    EXPECT_TRUE(shownThen) << "the splash was up while it ran";
    EXPECT_GE(held.elapsed(), 1300);

    // No empty screen after the pause: the splash stays until the first window after it is shown; a
    // popup menu is not such a window.
    ASSERT_FALSE(splash.isNull());
    EXPECT_TRUE(splash->isVisible()) << "the splash is still up after the pause";
    QMenu popup;
    popup.addAction(QStringLiteral("x"));
    popup.popup(QPoint(0, 0));
    QApplication::processEvents();
    EXPECT_TRUE(splash && splash->isVisible()) << "a popup does not end the splash";
    popup.close();
    QDialog dialog;
    dialog.show();
    EXPECT_EVENTUALLY(splash.isNull()) << "the first dialog ends the splash";
    // Does nothing when the splash has already gone, as the pointer is null then; otherwise it
    // cleans up after a failed check.
    delete splash.data();
}

}  // namespace startup_app_test
}  // namespace
