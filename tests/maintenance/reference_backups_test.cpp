// The folder dialogs and the backups of the reference tables: the dialogs by key and mouse, the all-table
// backup over the states a target folder can be in, the one-table backups, the close-time backup and its
// interruption (a failed step, a real write failure, a killed process), and the backup reached from the
// toolbar of the running program.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <functional>
#include <memory>

#include <unistd.h>

#include "controls/button_fields.h"
#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "core/tables/formula_code_table.h"
#include "core/tables/reference_tables.h"
#include "frame/settings_key.h"
#include "maintenance/backup_folder.h"
#include "maintenance/folder_dialogs.h"
#include "maintenance/maintenance_menu.h"
#include "maintenance/maintenance_shell.h"
#include "maintenance/reference_backups.h"
#include "platform/system_error.h"
#include "shell/shell_hooks.h"
#include "shell/shell_window.h"
#include "tests/common/active_window.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/exact_paths.h"
#include "tests/common/file_size_limit.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/program_folders.h"
#include "tests/common/whole_texts.h"
#include "tests/common/working_problem.h"

#include "folder_dialog_driver.h"
#include "maintenance_harness.h"
#include "reference_fixture.h"

namespace {
namespace reference_backups_test {

namespace {

using maintenance::kFormulaCodes;

// The menu id of the all-table backup. The tests reach this backup in three ways: by this id
// through the menu, by the command name TUMDBF_YEDEKLE, and by the toolbar button of the running
// program.
constexpr int kBackupCommand = 581;
// A box kind is the sum of its button set and its icon. boxLine prints that sum as a number, so a
// box with the right words but another icon or other buttons still fails a comparison. The
// overwrite question pairs Yes/No with the stop icon, while the close-time question in
// CloseTimeQuestionAndBackup pairs Yes/No with the question icon.
const int kInfo = platform::mb::Ok + platform::mb::IconInformation;
const int kError = platform::mb::Ok + platform::mb::IconStop;
const int kOverwrite = platform::mb::YesNo + platform::mb::IconStop;

// The five tables of the all-table backup, in order.
QStringList allTables() { return maintenance::backupSetTables() + QStringList{kFormulaCodes}; }

// The bytes of the five tables of a folder (a missing one as an empty entry).
maintenancetest::Snapshot snapshotAll(const QString& folder) {
    // The loop inserts an entry for each of the five names whether or not the file is there, so
    // two snapshots have the same keys. A table that disappears between them therefore shows up as
    // different bytes when the snapshots are compared.
    maintenancetest::Snapshot s;
    for (const QString& table : allTables()) s.insert(table, testsupport::readBytes(QDir(folder).filePath(table)));
    return s;
}

// A box as one line: caption | text | kind.
QString boxLine(const platform::MessageBoxRequest& box) {
    // The separators and the field order here must match the strings that success, errorBox and
    // the tests build by hand, since those are compared with this output as plain text.
    return box.caption + QStringLiteral(" | ") + box.text + QStringLiteral(" | ") + QString::number(box.kind);
}
// Lines joined, for comparisons that print readably.
std::string joined(const QStringList& lines) { return lines.join(QStringLiteral("\n--\n")).toStdString(); }
QStringList boxLines(const QList<platform::MessageBoxRequest>& boxes) {
    QStringList lines;
    for (const auto& box : boxes) lines << boxLine(box);
    return lines;
}
QString success(const QString& table) {
    return QStringLiteral("Bilgi... | ") + table + QStringLiteral(" veritabanı başarıyla yedeklendi... | ") + QString::number(kInfo);
}
QString errorBox(const QString& text) { return QStringLiteral("Hata... | ") + text + QStringLiteral(" | ") + QString::number(kError); }

using maintenancetest::inFolderDialog;
using maintenancetest::typePath;

// Types the path and clicks "Tamam".
std::function<void(FolderDialogBase*)> confirm(const QString& path) {
    // The path is copied into the returned function, because that function runs after confirm has
    // returned, at the moment its dialog is up. A capture by reference would tie it to the life of
    // the caller's string.
    return [path](FolderDialogBase* dialog) {
        typePath(dialog, path);
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
    };
}

// The path box of the folder dialogs shows a long backup path whole, from its leading "/": the dialog
// grows with it, within its screen; a path longer than the screen shows from its start.
TEST(FolderDialogs, ThePathShowsWhole) {
    const testsupport::ShortTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 84 characters below a home of letters, which the screen holds.
    const QString longPath =
        testsupport::pathOfLength(dir.path() + QLatin1Char('/'), 84, QStringLiteral("/Belgeler/Pelvan_KData/Veritabanı Yedekleri/VTYed_Dod28"), u'k');
    // The length is checked because the rest of the test rests on it. The field shows the folder
    // with the file name added: 84 characters plus "/PVNREFMAT.DBF" (14) make 98 in the backup
    // dialog, and plus "/MATNRC.DBF" (11) make 95 in the conversion dialog.
    ASSERT_EQ(longPath.size(), 84);
    const QString tooLong = dir.filePath(QString(400, QLatin1Char('Y')));
    for (const bool conversion : {false, true}) {
        for (const QString& backup : {longPath, tooLong}) {
            SCOPED_TRACE(std::string(conversion ? "conversion, " : "backup, ") + std::to_string(backup.size()));
            // The dialogs take their pre-filled path from this setting, so it has to be written
            // before the dialog is made.
            ASSERT_EQ(settingskey::write(maintenance::kBackupFolderSetting, backup), 0);
            std::unique_ptr<FolderDialogBase> dialog;
            if (conversion) dialog = std::make_unique<QZFDLGFORRMDONUS>(nullptr, QStringLiteral("MATNRC.DBF"));
            else dialog = std::make_unique<QZFOLDERDIALOGWINDOW>(nullptr, QStringLiteral("PVNREFMAT.DBF"));
            ASSERT_TRUE(testsupport::showAsActiveWindow(dialog.get()));
            // The second argument is true for the 84-character path alone, where the whole text is
            // expected to fit. The 400-letter folder name cannot fit the screen, so for it the
            // check is limited to what the field shows from the start.
            EXPECT_EQ(testsupport::cutLineEditTexts(dialog.get(), backup == longPath), QStringList());
            EXPECT_LE(dialog->width(), dialog->screen()->availableGeometry().width());
            // The buttons stay inside, at the right end below the field.
            for (QWidget* button : {static_cast<QWidget*>(dialog->PBTAMAMButton()), static_cast<QWidget*>(dialog->PBIPTALButton())})
                EXPECT_LE(button->geometry().right(), dialog->width());
            EXPECT_LE(dialog->pathField()->button()->geometry().right(), dialog->width());
        }
    }
    // The setting outlives the dialogs, so it is emptied here. A later test in the same process
    // would otherwise open its dialogs with the 400-letter path.
    ASSERT_EQ(settingskey::write(maintenance::kBackupFolderSetting, QString()), 0);
}

// The folder dialogs, shown on their own: pre-fill and browse caption per file name, a folder picked in
// the browse, a blank confirm, trimming and cancel.
TEST(FolderDialogs, PrefillBrowseConfirmAndCancel) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder is named but not made. The pre-fill and the confirm below work on the text, so
    // they are expected to succeed with a folder that does not exist.
    const QString backup = dir.filePath(QStringLiteral("VTYed_Dod28"));
    ASSERT_EQ(settingskey::write(maintenance::kBackupFolderSetting, backup), 0);
    // One row is one dialog from opening to confirm: the text and the browse caption expected for
    // a file name, the folder the scripted browse hands back, and the field's text after that
    // pick. The same text must then come back as the dialog's result.
    struct Case {
        bool conversion;
        QString fileName;
        QString field;
        QString caption;
        QString picked;
        QString afterPick;
    };
    const QString all = QStringLiteral("Tüm Pelvan Veritabanlarını Yedeklemek İstediğiniz Dizini Seçiniz:");
    const QString source = QStringLiteral("Veritabanı Yedeklenmiş Dizini Seçiniz");
    // The picked folder and the file name are joined by exactly one slash: "/srv/eski/" gives
    // "/srv/eski/PVNREFMAT.DBF" and "/" gives "/PVNHTBMSPEC.DBF". An empty or blank file name
    // leaves the folder alone. Captions of the backup dialog are matched by exact case, so
    // "pvnrefmat.dbf" falls back to the all-tables caption but is still appended. The conversion
    // dialog has one caption whatever the file name.
    const QList<Case> cases = {
        {false, "", backup, all, "/srv/eski", "/srv/eski"},
        {false, "  ", backup, all, "/srv/eski", "/srv/eski"},
        {false, "PVNREFMAT.DBF", backup + "/PVNREFMAT.DBF",
         "Referans Matris Veritabanını Yedeklemek İstediğiniz Dizini Seçiniz:", "/srv/eski/", "/srv/eski/PVNREFMAT.DBF"},
        {false, "PVNHTBMSPEC.DBF", backup + "/PVNHTBMSPEC.DBF", "BM Filtresi Veritabanını Yedeklemek İstediğiniz Dizini Seçiniz:",
         "/", "/PVNHTBMSPEC.DBF"},
        {false, "PVNHATUKOD.DBF", backup + "/PVNHATUKOD.DBF",
         "Hayvan Türü Kodları Veritabanını Yedeklemek İstediğiniz Dizini Seçiniz:", "/a", "/a/PVNHATUKOD.DBF"},
        {false, "PVNBMDESC.DBF", backup + "/PVNBMDESC.DBF",
         "RM Besin Maddesi Tanımları Veritabanını Yedeklemek İstediğiniz Dizini Seçiniz:", "/a", "/a/PVNBMDESC.DBF"},
        {false, "PVNFEEDKOD.DBF", backup + "/PVNFEEDKOD.DBF",
         "Karma Yem Kodları Veritabanını Yedeklemek İstediğiniz Dizini Seçiniz:", "/a", "/a/PVNFEEDKOD.DBF"},
        {false, "pvnrefmat.dbf", backup + "/pvnrefmat.dbf", all, "/a", "/a/pvnrefmat.dbf"},
        {true, "MATNRC.DBF", backup + "/MATNRC.DBF", source, "/", "/MATNRC.DBF"},
        {true, "MATNRC6.DBF", backup + "/MATNRC6.DBF", source, "/srv/Eski", "/srv/Eski/MATNRC6.DBF"},
        {true, "", backup, source, "/srv/Eski", "/srv/Eski"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.conversion ? "conversion " : "backup ") + c.fileName.toStdString());
        // Made anew for each row, so the request count below starts at zero and a size of 1 proves
        // that one click opened one browse. It also has to exist before the click, or a real file
        // dialog would come up.
        testsupport::ScriptedFileDialogs dialogs;
        std::unique_ptr<FolderDialogBase> dialog;
        if (c.conversion) dialog = std::make_unique<QZFDLGFORRMDONUS>(nullptr, c.fileName);
        else dialog = std::make_unique<QZFOLDERDIALOGWINDOW>(nullptr, c.fileName);
        dialog->show();
        EXPECT_EQ(dialog->windowTitle(), c.conversion ? QStringLiteral("Veritabanı Yedekli Dizini Seçiniz")
                                                      : QStringLiteral("Veri Tabanı (dBF) Yedekleme Servisi"));
        EXPECT_EQ(dialog->pathField()->text(), c.field);
        // The field's type and the mode of the request further down are checked separately: the
        // first is what the dialog set on its field, the second is what the click on the field's
        // button really asked for.
        EXPECT_EQ(dialog->pathField()->NDIALOGTYPE, int(FILESLE::FolderDialog));
        EXPECT_EQ(dialog->PBTAMAMButton()->toolTip(), QStringLiteral("Tamam"));
        EXPECT_EQ(dialog->PBIPTALButton()->toolTip(), QStringLiteral("İptal"));
        EXPECT_EQ(dialog->PBTAMAMButton()->isDefault(), !c.conversion);
        // The browse through the field's button.
        dialogs.answer(c.picked);
        // The answer has to be queued before this click, because the browse opens and returns
        // within it.
        QTest::mouseClick(dialog->pathField()->button(), Qt::LeftButton);
        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_EQ(dialogs.requests.at(0).mode, platform::FileDialogRequest::Mode::Directory);
        EXPECT_EQ(dialogs.requests.at(0).caption, c.caption);
        EXPECT_EQ(dialog->pathField()->text(), c.afterPick);
        // Confirmed as it stands: the text comes back.
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        // A confirmed dialog ends with result 1 and leaves its text in SFFTXTVAL, which is still
        // readable after the dialog has closed. A cancel, checked below, gives 0 and an empty
        // text.
        EXPECT_EQ(dialog->result(), 1);
        EXPECT_EQ(dialog->SFFTXTVAL, c.afterPick);
    }
    ASSERT_EQ(settingskey::write(maintenance::kBackupFolderSetting, QString()), 0);

    // A blank field keeps the dialog open with the focus in the field; a cancel then leaves the result
    // empty; a text with blanks around it comes back trimmed.
    for (bool conversion : {false, true}) {
        SCOPED_TRACE(conversion);
        std::unique_ptr<FolderDialogBase> dialog;
        if (conversion) dialog = std::make_unique<QZFDLGFORRMDONUS>(nullptr, QStringLiteral("MATNRC.DBF"));
        else dialog = std::make_unique<QZFOLDERDIALOGWINDOW>(nullptr, QString());
        dialog->show();
        // In Qt a widget has the keyboard focus only while its window is the active one, so
        // without this the focus check below would fail even when the dialog moved the focus
        // correctly.
        QApplication::setActiveWindow(dialog.get());
        typePath(dialog.get(), QStringLiteral("   "));
        // The focus is first moved away from the field. When the field has it again after the
        // refused confirm, the dialog itself must have put it there.
        dialog->PBIPTALButton()->setFocus();
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->pathField()->hasFocus());
        EXPECT_TRUE(dialog->SFFTXTVAL.isEmpty());
        QTest::mouseClick(dialog->PBIPTALButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), 0);
        EXPECT_TRUE(dialog->SFFTXTVAL.isEmpty());

        // The cancelled dialog is shown a second time, so a cancel must leave nothing behind that
        // blocks a later confirm. Trimming takes the blanks at the two ends and nothing else: "
        // /srv/yedek klasoru/  " becomes "/srv/yedek klasoru/", with its inner space and its
        // closing slash.
        dialog->show();
        typePath(dialog.get(), QStringLiteral("  /srv/yedek klasoru/  "));
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
        EXPECT_EQ(dialog->SFFTXTVAL, QStringLiteral("/srv/yedek klasoru/"));

        // Escape closes it like the cancel button.
        std::unique_ptr<FolderDialogBase> again;
        // A fresh dialog is needed here because the one above still holds its confirmed path in
        // SFFTXTVAL, so an empty result after Escape could not be shown with it.
        if (conversion) again = std::make_unique<QZFDLGFORRMDONUS>(nullptr, QString());
        else again = std::make_unique<QZFOLDERDIALOGWINDOW>(nullptr, QString());
        again->show();
        QTest::keyClick(again->pathField(), Qt::Key_Escape);
        EXPECT_FALSE(again->isVisible());
        EXPECT_TRUE(again->SFFTXTVAL.isEmpty());
    }
}

// Keeps two sets of table bytes, live_ from the user data root and oldSet_ from an older backup,
// and prepares a default backup folder in the settings. Tests lay old tables into a target with
// placeOld, run a backup, then check with expectFolder which set each file came from and with
// expectLiveUntouched that the source did not change. The program folder and a PATH folder also
// hold old tables, so a backup reading from there is noticed.
class BackupTest : public maintenancetest::ReferenceRootTest {
protected:
    void SetUp() override {
        maintenancetest::ReferenceRootTest::SetUp();
        // The formula-code table is made before the snapshot that follows. In the other order
        // live_ would hold an empty entry for it, and each later comparison of the live tables
        // would fail.
        ASSERT_TRUE(CREAFKODDBF(table(kFormulaCodes)));
        live_ = snapshotAll(root());
        // An older backup set: the changed set and a formula-code table of other bytes.
        old_ = dir_.filePath(QStringLiteral("old"));
        QDir().mkpath(old_);
        for (const maintenance::TableWrite& write : maintenancetest::changedSet(root())) {
            QString error;
            ASSERT_TRUE(reftables::writeRowsOverTable(write.fields, write.rows, QDir(old_).filePath(write.table), &error));
        }
        // Any bytes that differ from the live formula-code table would mark it as old, but the
        // file must also be a readable table, since expectFolder opens each present file with the
        // peer reader. A copy of the live animal types table meets both needs.
        ASSERT_TRUE(QFile::copy(table(reftables::kAnimalTypes), QDir(old_).filePath(kFormulaCodes)));
        oldSet_ = snapshotAll(old_);
        // Decoys where the live tables were once looked for: the program folder and PATH.
        programFolders.programDir(dir_.filePath(QStringLiteral("program")));
        const QString path = dir_.filePath(QStringLiteral("path"));
        // The decoys carry the old bytes. A backup that took its source from either folder would
        // leave old tables in the target where the tests expect live ones.
        for (const QString& folder : {programState().CPROGDIR, path}) {
            QDir().mkpath(folder);
            for (const QString& name : allTables())
                ASSERT_TRUE(QFile::copy(QDir(old_).filePath(name), QDir(folder).filePath(name)));
        }
        previousPath_ = qgetenv("PATH");
        // The decoy folder goes in front, so a search along PATH meets it first. The earlier
        // entries stay behind it, so programs found through PATH can still be started.
        qputenv("PATH", QFile::encodeName(path) + ":" + previousPath_);
        // The default backup folder is entered in the settings but not made here. Tests that need
        // an earlier backup in it call placeOld, which makes the folder.
        backup_ = dir_.filePath(QStringLiteral("Pelvan_KData/VTYed_Dod28"));
        ASSERT_EQ(settingskey::write(maintenance::kBackupFolderSetting, backup_), 0);
        // The hooks must be installed before a test builds its shell, because the fixture's shells
        // are handed hooks_ in their constructor.
        maintenance::installMaintenance(hooks_);
    }
    void TearDown() override {
        // PATH belongs to the whole process and the setting is stored outside the fixture, so both
        // are put back by hand. Otherwise a later test would still look into this test's temporary
        // folder.
        qputenv("PATH", previousPath_);
        settingskey::write(maintenance::kBackupFolderSetting, QString());
        maintenancetest::ReferenceRootTest::TearDown();
    }

    // The older set copied into a folder (only the named tables).
    void placeOld(const QString& folder, const QStringList& tables) {
        QDir().mkpath(folder);
        for (const QString& name : tables) {
            // QFile::copy refuses to write over an existing file, so an earlier copy is removed
            // first. Tables that are not named stay as they are; for instance, a formula-code
            // table already in the folder survives a call with the four tables of the set.
            QFile::remove(QDir(folder).filePath(name));
            ASSERT_TRUE(QFile::copy(QDir(old_).filePath(name), QDir(folder).filePath(name)));
        }
    }

    // The live tables are untouched and readable.
    void expectLiveUntouched() {
        // The comparison is byte for byte, so a test that removes a live table has to write the
        // same bytes back before it calls this. The second check makes sure no unfinished write is
        // left in the user data root.
        EXPECT_EQ(snapshotAll(root()), live_);
        EXPECT_FALSE(QFileInfo::exists(transactionFolder()));
    }

    // Each table of the folder is the expected one: "live", "old" or "" (absent); each present one is
    // read by the peer, and no work folder is left.
    void expectFolder(const QString& folder, const QStringList& expected) {
        // The expected list runs parallel to allTables() and needs five entries. For example, {"",
        // "", "", "old", ""} says that the folder holds the animal types table, which is fourth in
        // the order, with its old bytes and none of the others.
        const maintenancetest::Snapshot now = snapshotAll(folder);
        const QStringList tables = allTables();
        for (int i = 0; i < tables.size(); ++i) {
            const QString name = tables.at(i);
            SCOPED_TRACE(name.toStdString());
            const QString kind = expected.at(i);
            // Absence is checked on the file itself, because a snapshot gives the same empty entry
            // for a missing file and for one of zero length.
            if (kind.isEmpty()) {
                EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(name)));
                continue;
            }
            EXPECT_EQ(now.value(name), kind == QLatin1String("live") ? live_.value(name) : oldSet_.value(name));
            // Equal bytes show where the table came from. The second reader shows that the file at
            // its new place opens as a table outside the program's own code.
            const testsupport::PeerTable peer = testsupport::readWithDbfread(QDir(folder).filePath(name));
            EXPECT_TRUE(peer.ok) << peer.error.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(maintenance::backupTransactionFolder(folder)));
    }

    // Runs the backup in a process of its own, so that the process can die in the middle without
    // taking the tests along. The result is -1 when the child crashed or was killed, else its exit
    // code. With a step as the fourth argument the child is expected to die at that step; without
    // one it runs to the end and returns 0.
    int runChild(const QStringList& arguments) {
        QProcess child;
        child.start(buildpaths::path(buildpaths::kReferenceWriteChild), arguments);
        EXPECT_TRUE(child.waitForFinished(60000));
        return child.exitStatus() == QProcess::CrashExit ? -1 : child.exitCode();
    }

    // The reference bytes that each check compares with, both taken once in SetUp. They must not
    // be refreshed during a test, or a damaged table would be compared with itself.
    maintenancetest::Snapshot live_, oldSet_;
    QString old_, backup_;
    QByteArray previousPath_;
    // Held by the fixture so that it outlives the shells, which the tests create as local objects.
    ShellHooks hooks_;
};

// The all-table backup over the states a target folder can be in: the boxes in order and the folder's
// tables afterwards.
TEST_F(BackupTest, AllTablesOverTargetFolderStates) {
    const QString target = dir_.filePath(QStringLiteral("hedef"));
    const QString link = dir_.filePath(QStringLiteral("kok-bag"));
    // The link gives the user data root a second name. A backup typed through it must be refused
    // as well, so comparing the typed text with the root's path would not be enough.
    ASSERT_TRUE(QFile::link(root(), link));
    const QStringList allLive{"live", "live", "live", "live", "live"};
    const QStringList nothing{"", "", "", "", ""};
    QStringList allSuccess;
    for (const QString& name : allTables()) allSuccess << success(name);
    const QString question = QStringLiteral("Uyarı... | PVNHATUKOD.DBF Dosyası mevcut!\n\nÜzerine yazılsın mı? | ") +
                             QString::number(kOverwrite);
    const QString refused = errorBox(QStringLiteral("Farklı bir sürücü/klasör seçilmedi..."));
    // Permission bits do not stop the root user, so a read-only folder would accept the backup
    // when the tests run as root. /proc refuses new files even then.
    const bool root_user = ::geteuid() == 0;
    const QString unwritable = root_user ? QStringLiteral("/proc") : dir_.filePath(QStringLiteral("salt-okunur"));

    // The answers are queued for the message boxes in the order the questions come, and the
    // expected boxes cover questions and results together. An empty string among the boxes stands
    // for the overwrite question of the table at that position and is filled in by the loop below.
    struct Case {
        const char* name;
        QString typed;                    // empty: the dialog is cancelled
        std::function<void()> prepare;
        QList<int> answers;
        QStringList boxes;
        QString folder;                   // the folder whose tables are checked
        QStringList files;
        bool result;
    };
    // The questions for existing tables come before the first copy, so a No at the third leaves
    // all five old although two were answered Yes. An older full set with Yes to all gives five
    // questions and then five successes, ten boxes. The first four tables are written as one set
    // and the formula codes after them, so when that table is missing the four are still backed
    // up. Refusal covers the user data root however it is spelled, and its Data and Temp_Data
    // folders.
    const QList<Case> cases = {
        {"empty folder", target, [] {}, {}, allSuccess, target, allLive, true},
        {"typed with a trailing slash and blanks", "  " + target + "/ ", [] {}, {}, allSuccess, target, allLive, true},
        {"only the animal types, Yes", target, [&] { placeOld(target, {reftables::kAnimalTypes}); }, {platform::mb::IdYes},
         QStringList{question} + allSuccess, target, allLive, true},
        {"only the animal types, No", target, [&] { placeOld(target, {reftables::kAnimalTypes}); }, {platform::mb::IdNo},
         {question}, target, {"", "", "", "old", ""}, false},
        {"an older full set, Yes to all", target, [&] { placeOld(target, allTables()); },
         {platform::mb::IdYes, platform::mb::IdYes, platform::mb::IdYes, platform::mb::IdYes, platform::mb::IdYes},
         QStringList{} << "" << "" << "" << "" << "" << allSuccess, target, allLive, true},
        {"an older full set, No at the third", target, [&] { placeOld(target, allTables()); },
         {platform::mb::IdYes, platform::mb::IdYes, platform::mb::IdNo}, {"", "", ""}, target,
         {"old", "old", "old", "old", "old"}, false},
        {"the user data root with a trailing slash", root() + "/", [] {}, {}, {refused}, root(),
         {"live", "live", "live", "live", "live"}, false},
        {"the user data root through a symbolic link", link, [] {}, {}, {refused}, root(), allLive, false},
        {"the user data root through /./", root() + "/./", [] {}, {}, {refused}, root(), allLive, false},
        {"Data", root() + "/Data", [] {}, {}, {refused}, root() + "/Data", nothing, false},
        {"Temp_Data", root() + "/Data/../Temp_Data", [] {}, {}, {refused}, root() + "/Temp_Data", nothing, false},
        {"formula codes missing", target, [&] { ASSERT_TRUE(QFile::remove(table(kFormulaCodes))); }, {},
         allSuccess.mid(0, 4) + QStringList{errorBox("PVNFEEDKOD.DBF veritabanı bulunamadı...")}, target,
         {"live", "live", "live", "live", ""}, false},
        {"a folder that does not exist", target + "/yok", [] {}, {},
         {errorBox(target + "/yok: sürücüsü hazır değil!\n\nHazırlayıp tekrar deneyiniz.")}, target + "/yok", nothing, false},
        {"a relative path", "hedef", [] {}, {}, {}, target, nothing, false},
        {"cancelled", "", [] {}, {}, {}, target, nothing, false},
        {"a folder that cannot be written", unwritable,
         [&] {
             // The folder gets read and enter rights but no write right, which is enough for the
             // program to find it and then fail at the first file it wants to create.
             if (!root_user) {
                 QDir().mkpath(unwritable);
                 QFile::setPermissions(unwritable, QFile::ReadOwner | QFile::ExeOwner);
             }
         },
         {}, {"cannot be written"}, unwritable, nothing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins with an empty target folder, so the result of one cannot help the next.
        // The preparation follows the clearing, because it lays the old tables into this same
        // folder.
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        c.prepare();
        messages_.clear();
        for (int answer : c.answers) messages_.answer(answer);
        // The shell is built after the messages were cleared. Building one can itself show a box
        // about an unfinished write, and such a box would then appear among the compared ones.
        SSHELLWINDOW shell(problemModel(), 2, hooks_);
        auto* menu = dynamic_cast<EMPTYSHELLMENU_BKM*>(shell.maintenanceMenu());
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isItemEnabled(kBackupCommand));
        const auto act = c.typed.isEmpty()
                             ? std::function<void(FolderDialogBase*)>([](FolderDialogBase* d) {
                                   QTest::mouseClick(d->PBIPTALButton(), Qt::LeftButton);
                               })
                             : confirm(c.typed);
        // The command is passed as a function because the folder dialog opens inside it: the
        // action has to work on the dialog while chooseCommand has not yet returned.
        ASSERT_TRUE(inFolderDialog(act, [&] { menu->chooseCommand(kBackupCommand); }));
        QStringList shown = boxLines(messages_.shown);
        QStringList expected = c.boxes;
        // Questions of a full older set name each table in order.
        for (int i = 0; i < expected.size() && i < allTables().size(); ++i)
            if (expected.at(i).isEmpty())
                expected[i] = QStringLiteral("Uyarı... | ") + allTables().at(i) +
                              QStringLiteral(" Dosyası mevcut!\n\nÜzerine yazılsın mı? | ") + QString::number(kOverwrite);
        // The reason after the first paragraph depends on the folder and the system, so the
        // comparison stops before it. A single box is expected: the four tables fail together
        // under the name of the first, and the formula codes are not tried afterwards.
        if (c.boxes == QStringList{"cannot be written"}) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown.at(0).startsWith(QStringLiteral("Hata... | PVNREFMAT.DBF veritabanı kopyalanamadı...\n\n")))
                << shown.at(0).toStdString();
        } else {
            EXPECT_EQ(joined(shown), joined(expected));
        }
        // The user data root has its own check below, which compares the live bytes and the root's
        // own work folder.
        if (c.folder != root()) expectFolder(c.folder, c.files);
        // The case with the missing formula codes removed the live table. It is written back
        // before the live tables are compared and before the next case needs it.
        if (!QFileInfo::exists(table(kFormulaCodes))) {
            ASSERT_TRUE(testsupport::writeBytes(table(kFormulaCodes), live_.value(kFormulaCodes)));
        }
        expectLiveUntouched();
        // The write right is given back so that the temporary folder can be deleted at the end.
        if (!root_user && c.folder == unwritable) QFile::setPermissions(unwritable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// The one-table backups: their own texts and box kinds.
TEST_F(BackupTest, OneTableCommands) {
    // Each command has its own wording, and not a regular one: the filter table, for instance, is
    // named differently in its success text and its not-found text. refusalIsError tells the two
    // kinds of refusal apart: an error box for the first three commands, and a "Uyarı..." box with
    // the information icon for the last two.
    struct Command {
        const char* name;
        QString table;
        QString success, copyFailure, notFound;
        bool refusalIsError;
    };
    const QList<Command> commands = {
        {"RM_YEDEKLE", reftables::kMatrix, "Seçili RM veritabanı başarıyla yedeklendi...", "Seçili RM veritabanı kopyalanamadı...",
         "Seçili RM dosyası bulunamadı...", true},
        {"HTKOD_YEDEKLE", reftables::kAnimalTypes, "Hayvan türü kodları veritabanı başarıyla yedeklendi...",
         "Hayvan türü kodları veritabanı kopyalanamadı...", "Hayvan türü kodları veritabanı bulunamadı...", true},
        {"HTBMS_YEDEKLE", reftables::kApplicability, "Hayvan türü besin maddesi filtresi veritabanı başarıyla yedeklendi...",
         "Hayvan türü besin maddesi filtresi veritabanı kopyalanamadı...", "Hayvan türü BM filtresi veritabanı bulunamadı...",
         true},
        {"FKDBF_YEDEKLE", kFormulaCodes, "Karma yem kodları veritabanı başarıyla yedeklendi...",
         "Karma yem kodları veritabanı kopyalanamadı...", "Karma yem kodları veritabanı bulunamadı...", false},
        {"BMS_YEDEKLE", reftables::kNutrients, "PVNBMDESC.DBF veritabanı başarıyla yedeklendi...",
         "PVNBMDESC.DBF veritabanı kopyalanamadı...", "PVNBMDESC.DBF veritabanı bulunamadı...", false},
    };
    const QString target = dir_.filePath(QStringLiteral("tek"));
    QDir().mkpath(target);
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        SSHELLWINDOW shell(problemModel(), 2, hooks_);
        // Here the typed path names a file and not a folder. The prefix "kopya-" differs from the
        // proposed name, so the test shows that the copy is stored under the name the user typed.
        const QString path = QDir(target).filePath(QStringLiteral("kopya-") + command.table);
        // Clears the boxes of the previous run, so each comparison sees those of one command. An
        // answer of 0 queues nothing and is meant for runs in which no question should come up.
        const auto run = [&](const std::function<void(FolderDialogBase*)>& act, int answer = 0) {
            messages_.clear();
            if (answer) messages_.answer(answer);
            EXPECT_TRUE(inFolderDialog(act, [&] { shell.runCommand(QString::fromLatin1(command.name)); }));
        };
        // The field proposes the default backup folder with the table's name.
        QString proposed;
        run([&](FolderDialogBase* d) {
            proposed = d->pathField()->text();
            QTest::mouseClick(d->PBIPTALButton(), Qt::LeftButton);
        });
        // The proposal joins the folder from the settings with the table's own name. The dialog
        // was cancelled, so no box may have appeared either.
        EXPECT_EQ(proposed, QDir(backup_).filePath(command.table));
        EXPECT_TRUE(messages_.shown.isEmpty());
        // A copy under another name.
        run(confirm(path));
        EXPECT_EQ(joined(boxLines(messages_.shown)), joined(QStringList{QStringLiteral("Bilgi... | ") + command.success + " | " + QString::number(kInfo)}));
        EXPECT_EQ(testsupport::readBytes(path), live_.value(command.table));
        // Again: the question; No keeps it.
        ASSERT_TRUE(testsupport::writeBytes(path, "eski"));
        // The four bytes "eski" stand in for an earlier copy. They differ from any real table, so
        // finding them afterwards proves that No left the file alone.
        run(confirm(path), platform::mb::IdNo);
        EXPECT_EQ(joined(boxLines(messages_.shown)), joined(QStringList{QStringLiteral("Uyarı... | kopya-") + command.table +
                              QStringLiteral(" Dosyası mevcut!\n\nÜzerine yazılsın mı? | ") + QString::number(kOverwrite)}));
        EXPECT_EQ(testsupport::readBytes(path), QByteArray("eski"));
        // The user data root, under any name.
        run(confirm(root() + QStringLiteral("/./baska.DBF")));
        // The typed file name matches no table and the path contains "/./", yet the copy is
        // refused. The rule therefore looks at the folder a file would land in and not at its
        // name.
        EXPECT_EQ(joined(boxLines(messages_.shown)), joined(QStringList{command.refusalIsError
                                  ? errorBox(QStringLiteral("Farklı bir sürücü/klasör seçilmedi..."))
                                  : QStringLiteral("Uyarı... | Farklı bir sürücü/klasör seçilmedi... | ") + QString::number(kInfo)}));
        // A copy that cannot be written: a folder in the target's place.
        ASSERT_TRUE(QFile::remove(path));
        // The target's name is taken by a folder that is not empty, which a file cannot replace,
        // whatever rights the user has. Because the name exists, the overwrite question comes
        // first and the failure is the second box, at index 1. Asking with value(1) yields an
        // empty string when that box is missing, so the test reports a mismatch and goes on.
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/dolu")));
        run(confirm(path), platform::mb::IdYes);
        EXPECT_EQ(boxLines(messages_.shown).value(1).toStdString(), errorBox(command.copyFailure).toStdString()) << joined(boxLines(messages_.shown));
        ASSERT_TRUE(QDir(path).removeRecursively());
        // The live table missing.
        const QByteArray live = testsupport::readBytes(table(command.table));
        // The live bytes are held in memory so that the table can be written back at the end of
        // the round. The target was removed just before, so no overwrite question can come ahead
        // of the not-found box, and no file may appear there.
        ASSERT_TRUE(QFile::remove(table(command.table)));
        run(confirm(path));
        EXPECT_EQ(joined(boxLines(messages_.shown)), joined(QStringList{errorBox(command.notFound)}));
        EXPECT_FALSE(QFileInfo::exists(path));
        ASSERT_TRUE(testsupport::writeBytes(table(command.table), live));
    }
    expectLiveUntouched();
}

// The close-time backup: the busy note goes first; No leaves the backup folder alone, Yes replaces the
// set without a question.
TEST_F(BackupTest, CloseTimeQuestionAndBackup) {
    placeOld(backup_, maintenance::backupSetTables());
    // The close-time backup covers the four tables of backupSetTables() and not the formula codes.
    // Those were not placed in the folder, so the fifth entry stays empty before the backup and
    // after it.
    const QStringList oldFour{"old", "old", "old", "old", ""};
    QWidget owner;
    // A QPointer turns null when its widget is destroyed, so the test can see that the note is
    // gone without touching a deleted object.
    QPointer<QWidget> note = new QWidget(&owner);
    note->show();
    messages_.answer(platform::mb::IdNo);
    maintenance::YEDKLNSINMI(&owner, &note);
    EXPECT_TRUE(note.isNull());
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(boxLine(messages_.shown.at(0)),
              QStringLiteral("Uyarı... | Değişen veritabanı kütükleri yedeklensin mi?\n\nÖnerilir!\n\nYedekleme dizini: ") +
                  QDir::toNativeSeparators(backup_) + QStringLiteral(" | ") +
                  QString::number(platform::mb::YesNo + platform::mb::IconQuestion));
    EXPECT_EQ(messages_.shown.at(0).owner, &owner);
    expectFolder(backup_, oldFour);

    messages_.clear();
    messages_.answer(platform::mb::IdYes);
    maintenance::YEDKLNSINMI(&owner);
    // One box means the question alone: the close-time backup replaces the old files without
    // asking about each and shows no success box.
    EXPECT_EQ(messages_.shown.size(), 1);
    expectFolder(backup_, {"live", "live", "live", "live", ""});
    expectLiveUntouched();

    // A default backup folder that cannot be made: one box per table.
    messages_.clear();
    // An ordinary file takes the place of the parent folder, so the backup folder below it cannot
    // be made. Unlike missing permissions, this also stops the root user.
    ASSERT_TRUE(testsupport::writeBytes(dir_.filePath(QStringLiteral("dosya")), "x"));
    ASSERT_EQ(settingskey::write(maintenance::kBackupFolderSetting, dir_.filePath(QStringLiteral("dosya/VTYed_Dod28"))), 0);
    EXPECT_FALSE(maintenance::VTYEDEKLE(&owner));
    const QString failed = QStringLiteral("Uyarı... | Veritabanı yedekleme işlemi başarısız... | ") + QString::number(kInfo);
    EXPECT_EQ(joined(boxLines(messages_.shown)), joined(QStringList(4, failed)));
    // A missing live table: its one box, and the previous set stays whole.
    messages_.clear();
    ASSERT_EQ(settingskey::write(maintenance::kBackupFolderSetting, backup_), 0);
    placeOld(backup_, maintenance::backupSetTables());
    const QByteArray animals = testsupport::readBytes(table(reftables::kAnimalTypes));
    ASSERT_TRUE(QFile::remove(table(reftables::kAnimalTypes)));
    EXPECT_FALSE(maintenance::VTYEDEKLE(&owner));
    // One missing table stops the whole set. The other three could have been copied, but then the
    // folder would hold a mixture of two backups, so the old four must still be there.
    EXPECT_EQ(joined(boxLines(messages_.shown)), joined(QStringList{failed}));
    expectFolder(backup_, oldFour);
    ASSERT_TRUE(testsupport::writeBytes(table(reftables::kAnimalTypes), animals));
    expectLiveUntouched();
}

// Interrupted backups keep the previous backup set whole: a failed step of the set's commit, a real write
// failure, and a killed process at every step followed by the recovery of the shell's start.
TEST_F(BackupTest, InterruptedBackupsKeepThePreviousSet) {
    // The points of a set's commit at which the probe is called, in order: four before the first
    // replacement, one for each of the four tables, and the end, nine in total. The order matters,
    // because the part with the killed processes compares positions in this list.
    QStringList steps{"staged", "checked", "kept", "journal"};
    for (const QString& name : maintenance::backupSetTables()) steps << QStringLiteral("replaced ") + name;
    steps << QStringLiteral("done");
    const QStringList oldFour{"old", "old", "old", "old", ""};
    const QString failed = QStringLiteral("Uyarı... | Veritabanı yedekleme işlemi başarısız... | ") + QString::number(kInfo);
    QWidget owner;
    for (const QString& step : steps) {
        SCOPED_TRACE(step.toStdString());
        placeOld(backup_, maintenance::backupSetTables());
        messages_.clear();
        // The probe lets a step pass with true and makes it fail with false, so the commit breaks
        // at exactly the named step. It is a global setting and is cleared right after the call,
        // before anything else writes tables.
        reftables::setTransactionProbe([step](const QString& current) { return current != step; });
        EXPECT_FALSE(maintenance::VTYEDEKLE(&owner));
        reftables::setTransactionProbe({});
        EXPECT_EQ(joined(boxLines(messages_.shown)), joined(QStringList(4, failed)));
        expectFolder(backup_, oldFour);

        // The same failure in the all-table backup: one box, the target as it was.
        const QString target = dir_.filePath(QStringLiteral("hedef"));
        QDir(target).removeRecursively();
        placeOld(target, allTables());
        messages_.clear();
        for (int i = 0; i < 5; ++i) messages_.answer(platform::mb::IdYes);
        // The shell is built before the probe is set, so the work done at its start is not touched
        // by the planned failure.
        SSHELLWINDOW shell(problemModel(), 2, hooks_);
        reftables::setTransactionProbe([step](const QString& current) { return current != step; });
        ASSERT_TRUE(inFolderDialog(confirm(target), [&] { shell.runCommand(QStringLiteral("TUMDBF_YEDEKLE")); }));
        reftables::setTransactionProbe({});
        // Five overwrite questions and one failure make six boxes, so the failure is at index 5.
        // The close-time backup above reports the same failure with four boxes, one for each
        // table.
        ASSERT_EQ(messages_.shown.size(), 6);
        EXPECT_TRUE(messages_.shown.at(5).text.startsWith(QStringLiteral("PVNREFMAT.DBF veritabanı kopyalanamadı...\n\n")));
        expectFolder(target, {"old", "old", "old", "old", "old"});
    }
    {
        // A real write failure: no staged copy may grow past 2000 bytes; one box per table that is larger.
        placeOld(backup_, maintenance::backupSetTables());
        messages_.clear();
        int larger = 0;
        // Counts the tables that are too large for the limit. The two checks below demand between
        // one and three, so the run contains tables that can be staged as well as ones that
        // cannot, and the number of boxes shows that just the failing tables are reported.
        for (const QString& name : maintenance::backupSetTables()) larger += live_.value(name).size() > 2000 ? 1 : 0;
        ASSERT_GT(larger, 0);
        ASSERT_LT(larger, 4);
        // The limit applies until the end of this block. The old set has to be laid out before it
        // starts, since those copies would be cut off too, and the folder is checked after it
        // ends.
        testsupport::FileSizeLimit limit(2000);
        EXPECT_FALSE(maintenance::VTYEDEKLE(&owner));
        EXPECT_EQ(joined(boxLines(messages_.shown)), joined(QStringList(larger, failed)));
    }
    expectFolder(backup_, oldFour);
    // A killed process: the previous set is back after the recovery that runs at the shell's start, which
    // tells it where the kill left a journal.
    for (const QString& step : steps) {
        SCOPED_TRACE(step.toStdString());
        placeOld(backup_, maintenance::backupSetTables());
        EXPECT_EQ(runChild({"backup", root(), backup_, step}), -1);
        // For the later steps the first table must already hold the live bytes. This proves that
        // the kill left a half-replaced set, so the recovery below has something to undo.
        if (steps.indexOf(step) > steps.indexOf("replaced PVNBMDESC.DBF")) {
            EXPECT_EQ(testsupport::readBytes(QDir(backup_).filePath(reftables::kMatrix)), live_.value(reftables::kMatrix));
        }
        // Cleared so that the boxes compared below are those of the shell's start.
        messages_.clear();
        { SSHELLWINDOW shell(problemModel(), 2, hooks_); }
        QStringList told;
        // A kill at the steps up to and including "journal" left the old set in place, and the
        // start says nothing. From the first replaced table on, "done" included, the start puts
        // the old set back and tells the user which tables went back and in which folder.
        if (steps.indexOf(step) > steps.indexOf("journal"))
            told << QStringLiteral("Uyarı... | Yarım kalmış bir referans tablosu yazımı geri alındı: PVNREFMAT.DBF, PVNBMDESC.DBF, "
                                   "PVNHTBMSPEC.DBF ve PVNHATUKOD.DBF o yazımdan önceki hallerine döndü; o yazımın "
                                   "değişiklikleri tablolarda yok.\n\nKlasör: ") +
                        QDir::toNativeSeparators(QDir::cleanPath(backup_));
        QStringList shown;
        for (const auto& box : messages_.shown) shown << box.caption + QStringLiteral(" | ") + box.text;
        EXPECT_EQ(shown, told);
        expectFolder(backup_, oldFour);
    }
    // The same child without a step to die at finishes and writes the live set. This shows that
    // the -1 results above came from the kills, and that the folder takes a normal backup after
    // the recoveries.
    EXPECT_EQ(runChild({"backup", root(), backup_}), 0);
    expectFolder(backup_, {"live", "live", "live", "live", ""});
    expectLiveUntouched();
}

// A backup whose second rename fails and whose put-back fails too: its box says what puts the old set
// back, and that does it: the shell's next start for the default backup folder (and says so), the next
// backup into any other folder.
TEST_F(BackupTest, APutBackThatFailsIsDoneByWhatTheBoxNames) {
    // The system's own text for the error is fetched the way the program does it, so the expected
    // boxes do not depend on the language of the machine.
    const QString io = platform::systemErrorText(EIO);
    for (const bool closeTime : {true, false}) {
        SCOPED_TRACE(closeTime ? "the close-time backup" : "the all-table backup into another folder");
        const QString folder = closeTime ? backup_ : dir_.filePath(QStringLiteral("hedef"));
        placeOld(folder, allTables());
        const QString kept = QDir::toNativeSeparators(maintenance::backupTransactionFolder(folder) + QStringLiteral("/eski"));
        // The function returns an error number to make a rename fail and 0 to let it through. The
        // first table has been replaced when the second fails, and putting the first back fails as
        // well, so the folder is left with one live table among old ones.
        reftables::setTransactionRenameFault([](const QString& step) {
            return step == QLatin1String("replaced PVNBMDESC.DBF") || step == QLatin1String("put back PVNREFMAT.DBF") ? EIO : 0;
        });
        messages_.clear();
        QWidget owner;
        std::unique_ptr<SSHELLWINDOW> shell;
        if (closeTime) {
            EXPECT_FALSE(maintenance::VTYEDEKLE(&owner));
        } else {
            // This shell stays open for the second backup further down. No new start comes between
            // the two, so it must be the backup itself that puts the old tables back.
            shell = std::make_unique<SSHELLWINDOW>(problemModel(), 2, hooks_);
            for (int i = 0; i < 5; ++i) messages_.answer(platform::mb::IdYes);
            ASSERT_TRUE(inFolderDialog(confirm(folder), [&] { shell->runCommand(QStringLiteral("TUMDBF_YEDEKLE")); }));
        }
        // The fault has to be lifted here, since the recovery that follows uses renames as well.
        reftables::setTransactionRenameFault({});
        ASSERT_FALSE(messages_.shown.isEmpty());
        const QString why = QStringLiteral("PVNBMDESC.DBF dosyası değiştirilemedi: ") + io +
                            QStringLiteral("\n\nEski tablolar geri konamadı; şu klasörde duruyorlar: ") + kept +
                            QStringLiteral("\n\nPVNREFMAT.DBF: ") + io + QStringLiteral("\n\n");
        // The close-time backup asks nothing, so the failure is its first box. The all-table
        // backup first asks about the five existing tables, which makes the failure its last.
        const QString box = closeTime ? messages_.shown.first().text : messages_.shown.last().text;
        EXPECT_EQ(box, closeTime ? QStringLiteral("Veritabanı yedekleme işlemi başarısız...\n\n") + why +
                                       QStringLiteral("Programın bir sonraki açılışı eski tabloları yerlerine geri koyar ve "
                                                      "bunu bildirir; ondan önce bu tablolara yapılacak bir kayıt da önce "
                                                      "onları geri koyar.")
                                 : QStringLiteral("PVNREFMAT.DBF veritabanı kopyalanamadı...\n\n") + why +
                                       QStringLiteral("Bu klasöre yapılacak bir sonraki kayıt önce eski tabloları yerlerine "
                                                      "geri koyar."));
        EXPECT_EQ(snapshotAll(folder).value(reftables::kMatrix), live_.value(reftables::kMatrix)) << "the set is mixed";

        messages_.clear();
        if (closeTime) {
            { SSHELLWINDOW next(problemModel(), 2, hooks_); }
            ASSERT_EQ(messages_.shown.size(), 1);
            EXPECT_EQ(messages_.shown.at(0).caption, QStringLiteral("Uyarı..."));
            EXPECT_TRUE(messages_.shown.at(0).text.endsWith(QStringLiteral("Klasör: ") + QDir::toNativeSeparators(folder)))
                << messages_.shown.at(0).text.toStdString();
            // The fifth table is not part of the close-time set. It was placed as old and has to
            // be old still.
            expectFolder(folder, {"old", "old", "old", "old", "old"});
        } else {
            // All five files are in the folder after the failed attempt, so the backup asks about
            // each again and needs five more answers.
            for (int i = 0; i < 5; ++i) messages_.answer(platform::mb::IdYes);
            ASSERT_TRUE(inFolderDialog(confirm(folder), [&] { shell->runCommand(QStringLiteral("TUMDBF_YEDEKLE")); }));
            expectFolder(folder, {"live", "live", "live", "live", "live"});
        }
    }
    expectLiveUntouched();
}

// The program as a user meets it: the toolbar button "Yedekle" clicked, the folder typed into the path
// field, "Tamam" clicked; five success boxes; the folder holds the live tables byte for byte.
TEST(BackupStartup, ToolbarBackupTypedFolder) {
    maintenancetest::ProgramRun run;
    const QString root = run.env.userRoot();
    maintenancetest::installDefaultTables(root);
    ASSERT_TRUE(CREAFKODDBF(QDir(root).filePath(kFormulaCodes)));
    // The folder is made beforehand because the all-table backup refuses a typed folder that does
    // not exist, as the case "a folder that does not exist" above shows.
    const QString target = run.env.path(QStringLiteral("yedekler/bugun"));
    QDir().mkpath(target);
    QString proposed;
    // These calls queue steps, and run.start() below carries them out while the program runs. The
    // variables the steps capture by reference therefore have to live until start returns.
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { maintenancetest::logIn(dialog, 2); });
    run.thenInShell([](SSHELLWINDOW* shell) {
        QToolButton* button = nullptr;
        // The search also finds buttons that are hidden at the moment, so the tooltip alone would
        // not be enough to pick one that can be clicked.
        for (QToolButton* b : shell->findChildren<QToolButton*>())
            if (b->toolTip() == QLatin1String("Yedekle") && b->isVisible()) button = b;
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    });
    run.then([&] {
        auto* dialog = qobject_cast<QZFOLDERDIALOGWINDOW*>(QApplication::activeModalWidget());
        // Returning false says that the step is not done yet. The dialog may come up a little
        // after the click, and the script must not move on before it has been filled in.
        if (!dialog) return false;
        proposed = dialog->pathField()->text();
        typePath(dialog, target);
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
        return true;
    });
    maintenancetest::Snapshot live;
    run.thenInShell([&](SSHELLWINDOW* shell) {
        live = snapshotAll(root);
        // The answer is queued before Alt+F4, because the question about leaving the program opens
        // in response to that key.
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton); });
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(proposed, run.backupFolder());
    QStringList texts;
    for (const auto& box : run.messages.shown) texts << box.text;
    QStringList expected;
    for (const QString& name : allTables()) expected << name + QStringLiteral(" veritabanı başarıyla yedeklendi...");
    // The question about leaving comes directly after the five successes. No close-time backup
    // question stands between them, as nothing changed the tables in this run.
    expected << QStringLiteral("Pelvan_Bak 1.1'den çıkmak istediğinizden emin misiniz?");
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(live.size(), 5);
    for (const QString& name : allTables()) {
        SCOPED_TRACE(name.toStdString());
        // A missing file and a missing entry both read as empty bytes, so the equality below could
        // hold with no table at all. This check rules that out.
        EXPECT_FALSE(live.value(name).isEmpty());
        EXPECT_EQ(testsupport::readBytes(QDir(target).filePath(name)), live.value(name));
    }
    EXPECT_EQ(QDir(target).entryList(QDir::Files), QStringList({"PVNBMDESC.DBF", "PVNFEEDKOD.DBF", "PVNHATUKOD.DBF",
                                                                 "PVNHTBMSPEC.DBF", "PVNREFMAT.DBF"}));
}

}  // namespace

namespace {

// The rows of the four reference tables of a folder, read through the program's readers.
QMap<QString, reftables::TableRows> rowsOfSet(const QString& folder) {
    QMap<QString, reftables::TableRows> set;
    // Compares tables by their fields' content and not by their bytes, as the restore test needs
    // to know whether the data is back. The formula codes are not among the four tables read here.
    for (const QString& table : maintenance::backupSetTables()) set.insert(table, maintenancetest::tableAsRows(folder, table).rows);
    return set;
}

}  // namespace

// Backup and restore as a user meets them, without a backup folder setting: the backup goes to the
// proposed folder in the documents folder; the restore takes that folder as the backup wrote it, asks
// first (No keeps the changed tables) and says when the tables are back.
TEST(BackupStartup, RestoreTakesTheFolderTheBackupWrote) {
    maintenancetest::ProgramRun run;
    // The settings file has to be in place before the program starts. It is written without an
    // entry for the backup folder, so the folder the dialog proposes is the program's own default.
    ASSERT_TRUE(testsupport::writeBytes(run.env.systemSettingsFile(), "[Software\\Harmanlab_Int\\PK8Setings]\nPKpath=" +
                                                                          QFile::encodeName(run.env.programFolder()) + "\nPKrmdo=1\n"));
    const QString root = run.env.userRoot();
    maintenancetest::installDefaultTables(root);
    ASSERT_TRUE(CREAFKODDBF(QDir(root).filePath(kFormulaCodes)));
    // The test names this folder but does not make it. The proposed folder is confirmed unchanged
    // in the backup dialog, and the tables are read from it afterwards.
    const QString documentsBackup = run.env.documents() + QStringLiteral("/Pelvan_KData/VTYed_Dod28");
    QString proposedBackup, proposedRestore;
    QMap<QString, reftables::TableRows> backedUp, changed, afterNo;
    int restoreDialogs = 0;
    auto restoreByMenu = [&](SSHELLWINDOW* shell) {
        // Opens the menu and nothing more. Picking "Yedekten Al" is a step of its own, because the
        // popup has to be up before an item in it can be clicked.
        QTest::keyClick(shell, Qt::Key_V, Qt::AltModifier);  // "&Veritabanı"
    };
    auto chooseRestore = [] { return testsupport::clickPopupItem(QStringLiteral("Yedekten Al")); };
    auto typeFolder = [&] {
        auto* dialog = qobject_cast<QZFDLGFORRMDONUS*>(QApplication::activeModalWidget());
        if (!dialog) return false;
        // Counted after the check for the dialog, so attempts made while it is not up yet do not
        // count. The step is queued twice, and the total must be 2.
        ++restoreDialogs;
        proposedRestore = dialog->pathField()->text();
        // The proposal ends in "/PVNREFMAT.DBF", the name of one table. The bare folder is typed
        // over it, and the restore has to accept that and bring back the four tables.
        typePath(dialog, documentsBackup);
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
        return true;
    };
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { maintenancetest::logIn(dialog, 2); });
    // "&Yedekle..." from the menu; the proposed folder confirmed as it stands.
    run.thenInShell([](SSHELLWINDOW* shell) { QTest::keyClick(shell, Qt::Key_V, Qt::AltModifier); });
    run.then([] { return testsupport::clickPopupItem(QStringLiteral("Yedekle...")); });
    run.then([&] {
        auto* dialog = qobject_cast<QZFOLDERDIALOGWINDOW*>(QApplication::activeModalWidget());
        if (!dialog) return false;
        proposedBackup = dialog->pathField()->text();
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
        return true;
    });
    // The live tables change after the backup.
    run.thenInShell([&](SSHELLWINDOW* shell) {
        // The rows are read from the backup folder before the live tables are overwritten with
        // other ones. Clearing the messages afterwards drops the boxes of the backup, so the final
        // list starts with the first restore question.
        backedUp = rowsOfSet(documentsBackup);
        for (const maintenance::TableWrite& write : maintenancetest::changedSet(root)) {
            QString error;
            ASSERT_TRUE(reftables::writeRowsOverTable(write.fields, write.rows, QDir(root).filePath(write.table), &error));
        }
        changed = rowsOfSet(root);
        run.messages.clear();
        restoreByMenu(shell);
    });
    // "Yedekten Al", the folder typed: the question answered by its default (No).
    run.then(chooseRestore);
    run.then(typeFolder);
    run.thenInShell([&](SSHELLWINDOW* shell) {
        afterNo = rowsOfSet(root);
        // The Yes is queued here and not earlier, because the first restore question would
        // otherwise have used it up. The rows after the No are read before the second attempt for
        // the same reason: later they would be the restored ones.
        run.messages.answer(platform::mb::IdYes);
        restoreByMenu(shell);
    });
    run.then(chooseRestore);
    run.then(typeFolder);
    // The restore ends with its note; the program is left only after it (on a busy machine the script
    // could otherwise get to the exit first).
    run.then([&] {
        for (const auto& box : run.messages.shown)
            if (box.text.startsWith(QStringLiteral("Referans veritabanları yedekten geri yüklendi"))) return true;
        return false;
    });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton); });
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(proposedBackup, documentsBackup);
    EXPECT_EQ(proposedRestore, documentsBackup + QStringLiteral("/PVNREFMAT.DBF"));
    EXPECT_EQ(restoreDialogs, 2);
    ASSERT_EQ(backedUp.size(), 4);
    // Makes sure the change was real. If both sets were equal, the two checks below would hold
    // even for a restore that did nothing.
    EXPECT_NE(changed, backedUp);
    EXPECT_EQ(afterNo, changed) << "No keeps the tables";
    EXPECT_EQ(rowsOfSet(root), backedUp) << "Yes brings the backup back";
    QStringList texts;
    for (const auto& box : run.messages.shown) texts << box.caption + QStringLiteral(" | ") + box.text;
    const QString question = QStringLiteral("Uyarı... | Tüm referans veritabanları seçili dizindeki yedekle değiştirilecek!\n\n") +
                             documentsBackup + QStringLiteral("\n\nDevam edilsin mi?");
    // Four boxes in all: the question answered No, the same question answered Yes, the note that
    // the tables are back, and the question about leaving. The first attempt adds no note of its
    // own.
    const QStringList expected{question, question,
                               QStringLiteral("Bilgi... | Referans veritabanları yedekten geri yüklendi...\n\n") + documentsBackup,
                               QStringLiteral("Çıkış... | Pelvan_Bak 1.1'den çıkmak istediğinizden emin misiniz?")};
    EXPECT_EQ(texts.join(QStringLiteral("\n--\n")).toStdString(), expected.join(QStringLiteral("\n--\n")).toStdString());
    // Beyond equal rows, the restored tables must also agree with each other; an empty list means
    // that no broken rule was found.
    EXPECT_EQ(reftables::checkInvariants(root), QStringList());
}

}  // namespace reference_backups_test
}  // namespace
