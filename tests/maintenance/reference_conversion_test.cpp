// Restore of a backup and takeover of previous-version tables: the pre-flight of the commands, the roads'
// results and failures (each leaving the live tables as they were), and the restore reached through the
// menu of the running program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QProcess>
#include <functional>

#include "controls/button_fields.h"
#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "core/tables/crypt_server.h"
#include "core/tables/formula_code_table.h"
#include "frame/settings_key.h"
#include "maintenance/backup_folder.h"
#include "maintenance/folder_dialogs.h"
#include "maintenance/maintenance_menu.h"
#include "maintenance/maintenance_shell.h"
#include "maintenance/matrix_window.h"
#include "maintenance/reference_backups.h"
#include "maintenance/reference_conversion.h"
#include "shell/shell_hooks.h"
#include "shell/shell_window.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/file_size_limit.h"
#include "tests/common/menu_clicks.h"
#include "tests/common/program_folders.h"
#include "tests/common/working_problem.h"

#include "folder_dialog_driver.h"
#include "maintenance_harness.h"
#include "reference_fixture.h"

namespace {
namespace reference_conversion_test {

namespace {

constexpr int kRestore = 582;
constexpr int kConvert27 = 589;
const int kError = platform::mb::Ok + platform::mb::IconStop;
const int kInfo = platform::mb::Ok + platform::mb::IconInformation;

std::string boxes(const QList<platform::MessageBoxRequest>& shown) {
    QStringList lines;
    for (const auto& box : shown) lines << box.caption + QStringLiteral(" | ") + box.text + QStringLiteral(" | ") + QString::number(box.kind);
    return lines.join(QStringLiteral("\n--\n")).toStdString();
}
std::string errorBox(const QString& text) { return (QStringLiteral("Hata... | ") + text + QStringLiteral(" | ") + QString::number(kError)).toStdString(); }

using maintenancetest::inFolderDialog;
using maintenancetest::typePath;

// The rows of a table of a folder, read through the program's readers.
reftables::TableRows rowsOf(const QString& path, QList<platform::DbfField>* fields = nullptr) {
    QList<platform::DbfField> f;
    reftables::TableRows rows;
    QString error;
    EXPECT_TRUE(reftables::readTableRows(path, &f, &rows, &error)) << error.toStdString();
    if (fields) *fields = f;
    return rows;
}

class ConversionTest : public maintenancetest::ReferenceRootTest {
protected:
    void SetUp() override {
        maintenancetest::ReferenceRootTest::SetUp();
        before_ = maintenancetest::snapshot(root());
        programFolders.programDir(dir_.filePath(QStringLiteral("program")));
        QDir().mkpath(programState().CPROGDIR);
        ASSERT_EQ(settingskey::write(maintenance::kBackupFolderSetting, dir_.filePath(QStringLiteral("VTYed_Dod28"))), 0);
        // A backup folder holding the changed set (what the restore brings back).
        backup_ = dir_.filePath(QStringLiteral("yedek"));
        QDir().mkpath(backup_);
        for (const maintenance::TableWrite& write : maintenancetest::changedSet(root())) {
            QString error;
            ASSERT_TRUE(reftables::writeRowsOverTable(write.fields, write.rows, QDir(backup_).filePath(write.table), &error));
        }
        maintenance::installMaintenance(hooks_);
    }
    void TearDown() override {
        settingskey::write(maintenance::kBackupFolderSetting, QString());
        maintenancetest::ReferenceRootTest::TearDown();
    }

    // Chooses the menu item, types the path (empty: cancel) and confirms; the boxes shown. The restore's
    // question before it replaces the tables is answered with `restoreAnswer` and kept apart in
    // restoreQuestion_ (empty text when none came).
    std::string run(int item, const QString& typed, int restoreAnswer = platform::mb::IdYes) {
        messages_.clear();
        restoreQuestion_ = {};
        if (item == kRestore) messages_.answer(restoreAnswer);
        SSHELLWINDOW shell(problemModel(), 2, hooks_);
        auto* menu = dynamic_cast<EMPTYSHELLMENU_BKM*>(shell.maintenanceMenu());
        EXPECT_TRUE(menu && menu->isItemEnabled(item));
        EXPECT_TRUE(inFolderDialog(
            [&](FolderDialogBase* dialog) {
                proposed_ = dialog->pathField()->text();
                if (typed.isEmpty()) {
                    QTest::mouseClick(dialog->PBIPTALButton(), Qt::LeftButton);
                    return;
                }
                typePath(dialog, typed);
                QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
            },
            [&] { menu->chooseCommand(item); }));
        if (!messages_.shown.isEmpty() && messages_.shown.first().text.startsWith(QStringLiteral("Tüm referans veritabanları")))
            restoreQuestion_ = messages_.shown.takeFirst();
        return boxes(messages_.shown);
    }

    // The default tables again, as at the start of the test.
    void installDefaultTablesAgain() { maintenancetest::installDefaultTables(root()); }

    void expectUnchanged() {
        EXPECT_EQ(maintenancetest::snapshot(root()), before_);
        for (const QString& name : reftables::kTables) {
            const testsupport::PeerTable peer = testsupport::readWithDbfread(table(name));
            EXPECT_TRUE(peer.ok) << name.toStdString() << peer.error.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(transactionFolder()));
    }

    maintenancetest::Snapshot before_;
    QString backup_, proposed_;
    platform::MessageBoxRequest restoreQuestion_;
    ShellHooks hooks_;
};

// The pre-flight: nothing runs for a cancel, a relative path, a live folder or a missing file.
TEST_F(ConversionTest, PreflightRefusals) {
    const QString link = dir_.filePath(QStringLiteral("kok-bag"));
    ASSERT_TRUE(QFile::link(root(), link));
    const std::string refused = (QStringLiteral("Uyarı... | Program dizininden farklı bir dizin seçilmedi! | ") + QString::number(kInfo)).toStdString();
    const QString emptyFolder = dir_.filePath(QStringLiteral("bos-dizin"));
    ASSERT_TRUE(QDir().mkpath(emptyFolder));
    struct Case {
        const char* name;
        int item;
        QString typed;
        std::string boxes;
    };
    const QList<Case> cases = {
        {"cancel", kRestore, "", ""},
        {"relative path", kRestore, "yedek/PVNREFMAT.DBF", ""},
        {"root through /./", kRestore, root() + "/./PVNREFMAT.DBF", refused},
        {"root through a symbolic link", kConvert27, link + "/PVNREFMAT.DBF", refused},
        {"Temp_Data", kRestore, root() + "/Temp_Data/PVNREFMAT.DBF", refused},
        {"Data", kConvert27, root() + "/Data/PVNREFMAT.DBF", refused},
        {"missing file, restore", kRestore, dir_.filePath("bos/PVNREFMAT.DBF"), errorBox("Seçili dizinde Ruduva_Rir 2.8 RM dosyası yok!")},
        {"missing file, 2.7", kConvert27, dir_.filePath("bos/PVNREFMAT.DBF"), errorBox("Seçili dizinde Ruduva_Rir 2.7 RM dosyası yok!")},
        {"the root as a folder", kRestore, root(), refused},
        {"a folder without the matrix", kRestore, emptyFolder, errorBox("Seçili dizinde Ruduva_Rir 2.8 RM dosyası yok!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.item, c.typed), c.boxes);
        EXPECT_TRUE(restoreQuestion_.text.isEmpty()) << "no question before a refusal";
        EXPECT_EQ(proposed_, dir_.filePath(QStringLiteral("VTYed_Dod28/PVNREFMAT.DBF")));
        expectUnchanged();
    }
}

// A restore brings the backup's set back whole, AGIRLIK reset to 1; the matrix is enciphered and reads
// through the enciphering server; the rules of the tables hold.
TEST_F(ConversionTest, RestoreBringsTheBackupBack) {
    // A weight of 2 in the backup's matrix comes back as 1.
    {
        platform::DbfTable matrix;
        ASSERT_TRUE(matrix.open(QDir(backup_).filePath(reftables::kMatrix)));
        matrix.goTop();
        ASSERT_TRUE(matrix.fieldPut(QStringLiteral("AGIRLIK"), QStringLiteral("     2.0000")));
        matrix.commit();
    }
    // The question comes first; No (also its default) leaves everything as it was.
    EXPECT_EQ(run(kRestore, QDir(backup_).filePath(reftables::kMatrix), platform::mb::IdNo), "");
    EXPECT_EQ(restoreQuestion_.caption, QStringLiteral("Uyarı..."));
    EXPECT_EQ(restoreQuestion_.text, QStringLiteral("Tüm referans veritabanları seçili dizindeki yedekle değiştirilecek!\n\n") + backup_ +
                                         QStringLiteral("\n\nDevam edilsin mi?"));
    EXPECT_EQ(restoreQuestion_.kind, platform::mb::YesNo + platform::mb::IconQuestion + platform::mb::DefButton2);
    expectUnchanged();
    // Yes: the tables come back, and the restore says so. The folder itself, as the backup wrote it,
    // is taken as well as the path of its matrix.
    const std::string done = (QStringLiteral("Bilgi... | Referans veritabanları yedekten geri yüklendi...\n\n") + backup_ +
                              QStringLiteral(" | ") + QString::number(kInfo))
                                 .toStdString();
    EXPECT_EQ(run(kRestore, backup_), done);
    EXPECT_FALSE(restoreQuestion_.text.isEmpty());
    for (const QString& name : reftables::kTables) {
        SCOPED_TRACE(name.toStdString());
        QList<platform::DbfField> fields, backupFields;
        reftables::TableRows rows = rowsOf(table(name), &fields);
        reftables::TableRows expected = rowsOf(QDir(backup_).filePath(name), &backupFields);
        EXPECT_EQ(fields, backupFields);
        if (name == reftables::kMatrix) {
            const int weight = reftables::matrixFieldOf(fields, QStringLiteral("AGIRLIK")) - 1;
            ASSERT_GE(weight, 0);
            for (QVariantList& row : expected) row[weight] = QStringLiteral("     1.0000");
        }
        EXPECT_EQ(rows, expected);
        EXPECT_TRUE(testsupport::readWithDbfread(table(name)).ok);
    }
    EXPECT_EQ(reftables::checkInvariants(root()), QStringList());
    CRYPTDBSERVER matrix(table(reftables::kMatrix), true, true);
    EXPECT_TRUE(matrix.keyFits());
    EXPECT_FALSE(QFileInfo::exists(transactionFolder()));
}

// A restore keeps the permission bits of the live tables, whatever the backup's files have; a table
// the live set lacked gets 0666 less the umask.
TEST_F(ConversionTest, RestoreKeepsTheModesOfTheLiveTables) {
    struct Case {
        mode_t umask;
        mode_t live;
        mode_t backup;
        mode_t made;  // of the table that was missing
    };
    struct UmaskBack {
        mode_t previous = ::umask(022);
        ~UmaskBack() { ::umask(previous); }
    } umaskBack;
    for (const Case& c : {Case{077, 0600, 0644, 0600}, Case{022, 0640, 0600, 0644}, Case{027, 0660, 0666, 0640}}) {
        SCOPED_TRACE(c.umask);
        installDefaultTablesAgain();
        ::umask(c.umask);
        for (const QString& name : reftables::kTables) {
            ASSERT_EQ(::chmod(QFile::encodeName(table(name)).constData(), c.live), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(QDir(backup_).filePath(name)).constData(), c.backup), 0);
        }
        ASSERT_TRUE(QFile::remove(table(reftables::kAnimalTypes)));
        EXPECT_EQ(run(kRestore, QDir(backup_).filePath(reftables::kMatrix)),
                  (QStringLiteral("Bilgi... | Referans veritabanları yedekten geri yüklendi...\n\n") + backup_ +
                   QStringLiteral(" | ") + QString::number(kInfo))
                      .toStdString());
        for (const QString& name : reftables::kTables) {
            SCOPED_TRACE(name.toStdString());
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(table(name)).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, name == reftables::kAnimalTypes ? c.made : c.live);
        }
        EXPECT_EQ(rowsOf(table(reftables::kAnimalTypes)), rowsOf(QDir(backup_).filePath(reftables::kAnimalTypes)));
    }
}

// The 2.7 takeover: the nutrient table rebuilt with ABRRE of 12 characters, the rest taken whole.
TEST_F(ConversionTest, TakeoverOfPreviousVersionRebuildsTheNutrientTable) {
    EXPECT_EQ(run(kConvert27, QDir(backup_).filePath(reftables::kMatrix)), "");
    QList<platform::DbfField> fields;
    const reftables::TableRows rows = rowsOf(table(reftables::kNutrients), &fields);
    EXPECT_EQ(fields, reftables::nutrientFields(12));
    const reftables::TableRows source = rowsOf(QDir(backup_).filePath(reftables::kNutrients));
    ASSERT_EQ(rows.size(), source.size());
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows.at(i).at(1).toString().trimmed(), source.at(i).at(1).toString().trimmed());
        EXPECT_EQ(rows.at(i).at(2).toString().trimmed(), source.at(i).at(2).toString().trimmed());
    }
    EXPECT_EQ(rowsOf(table(reftables::kAnimalTypes)), rowsOf(QDir(backup_).filePath(reftables::kAnimalTypes)));
    EXPECT_EQ(reftables::checkInvariants(root()), QStringList());
    EXPECT_FALSE(QFileInfo::exists(transactionFolder()));
}

// Failures of the roads: each shows its box and leaves the live tables byte for byte as they were.
TEST_F(ConversionTest, RoadFailuresLeaveTheLiveTables) {
    struct Case {
        const char* name;
        int item;
        QString broken;  // the table of the backup folder that is removed ("-") or damaged ("!")
        std::string boxes;
    };
    const QList<Case> cases = {
        {"restore without nutrients", kRestore, "-PVNBMDESC.DBF", errorBox("BM tanımları veritabanı seçilen dizinde yok!")},
        {"restore without applicability", kRestore, "-PVNHTBMSPEC.DBF", errorBox("BMS veritabanı seçilen dizinde yok!")},
        {"restore without animal types", kRestore, "-PVNHATUKOD.DBF", errorBox("HT kod-ad veritabanı seçilen dizininde yok!")},
        {"restore, damaged matrix", kRestore, "!PVNREFMAT.DBF", errorBox("Dosya kopyalama başarısız!")},
        {"restore, damaged animal types", kRestore, "!PVNHATUKOD.DBF", errorBox("Dosya kopyalama hatası!")},
        {"2.7 without nutrients", kConvert27, "-PVNBMDESC.DBF", errorBox("BM tanımları veritabanı seçilen dizinde yok!")},
        {"2.7 without applicability", kConvert27, "-PVNHTBMSPEC.DBF", errorBox("Besin madde filtresi veritabanı yok!")},
        {"2.7 without animal types", kConvert27, "-PVNHATUKOD.DBF", errorBox("Hayvan türü kod-ad veritabanı yok!")},
        {"2.7, damaged nutrients", kConvert27, "!PVNBMDESC.DBF", errorBox("Yedekli dosya açılamıyor!")},
        {"2.7, damaged applicability", kConvert27, "!PVNHTBMSPEC.DBF", errorBox("Dosya kopyalama hatası!")},
        {"2.7, damaged animal types", kConvert27, "!PVNHATUKOD.DBF", errorBox("HT kod-ad dosyası kopyalanamadı!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir_.filePath(QStringLiteral("kaynak"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (const QString& name : reftables::kTables) ASSERT_TRUE(QFile::copy(QDir(backup_).filePath(name), QDir(folder).filePath(name)));
        const QString broken = QDir(folder).filePath(c.broken.mid(1));
        ASSERT_TRUE(QFile::remove(broken));
        if (c.broken.startsWith(QLatin1Char('!'))) { ASSERT_TRUE(testsupport::writeBytes(broken, QByteArray(600, 'x'))); }
        EXPECT_EQ(run(c.item, QDir(folder).filePath(reftables::kMatrix)), c.boxes);
        expectUnchanged();
    }
    // A failed step of the commit: the transaction's text in one box, nothing changed.
    for (const QString& step : {QStringLiteral("checked"), QStringLiteral("replaced PVNHATUKOD.DBF"), QStringLiteral("done")}) {
        SCOPED_TRACE(step.toStdString());
        reftables::setTransactionProbe([step](const QString& current) { return current != step; });
        const std::string shown = run(kRestore, QDir(backup_).filePath(reftables::kMatrix));
        reftables::setTransactionProbe({});
        EXPECT_EQ(messages_.shown.size(), 1) << shown;
        EXPECT_TRUE(messages_.shown.value(0).text.endsWith(QStringLiteral("Tablolar eski hallerinde bırakıldı."))) << shown;
        expectUnchanged();
    }
}

// The names of the feedstuffs the open matrix window shows, in grid order; empty while it is not open.
QStringList matrixWindowNames(SSHELLWINDOW* shell) {
    auto* window = shell ? qobject_cast<maintenance::RM_EDIT_WINDOW*>(shell->GETDWINDOW(maintenance::kMatrixWindowClass)) : nullptr;
    QStringList names;
    if (!window || !window->isReady() || !window->BROWSER()->server()) return names;
    platform::ArrayServer* server = window->BROWSER()->server();
    for (int rec = 1; rec <= server->recCount(); ++rec) names << server->value(rec, 2).toString().trimmed();
    return names;
}

// End to end: a backup with the toolbar button; a feedstuff deleted in the matrix window and the matrix
// saved; "Veritabanı" opened and "Yedekten Al" chosen with the mouse, the backup path typed, "Tamam":
// the live tables are the backup's again and the matrix window shows the feedstuff again.
TEST(ConversionStartup, BackupDeleteRestoreThroughTheMenu) {
    maintenancetest::ProgramRun run;
    const QString root = run.env.userRoot();
    maintenancetest::installDefaultTables(root);
    ASSERT_TRUE(CREAFKODDBF(QDir(root).filePath(QStringLiteral("PVNFEEDKOD.DBF"))));
    const QString target = run.env.path(QStringLiteral("yedekler"));
    QDir().mkpath(target);
    maintenancetest::Snapshot backedUp, changed;
    QString deleted;
    QStringList namesBefore, namesAfterDelete, namesRestored;
    const auto inDialog = [&](const QString& path) {
        run.then([path] {
            auto* dialog = qobject_cast<FolderDialogBase*>(QApplication::activeModalWidget());
            if (!dialog) return false;
            typePath(dialog, path);
            QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
            return true;
        });
    };
    // Alt+G, M opens the matrix window; the next step waits until it shows its rows.
    const auto openMatrixWindow = [&](QStringList* names) {
        run.thenInShell([](SSHELLWINDOW* shell) { QTest::keyClick(shell, Qt::Key_G, Qt::AltModifier); });
        run.then([] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!popup) return false;
            QTest::keyClick(popup, Qt::Key_M);
            return true;
        });
        run.then([names] {
            *names = matrixWindowNames(maintenancetest::visibleShell());
            return !names->isEmpty();
        });
    };
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { maintenancetest::logIn(dialog, 2); });
    run.thenInShell([](SSHELLWINDOW* shell) {
        for (QToolButton* b : shell->findChildren<QToolButton*>())
            if (b->toolTip() == QLatin1String("Yedekle") && b->isVisible()) QTest::mouseClick(b, Qt::LeftButton);
    });
    inDialog(target);
    openMatrixWindow(&namesBefore);
    // The second feedstuff clicked, "Yazım", "Yem Mad. Sil..." and the question answered yes.
    run.thenInShell([&](SSHELLWINDOW* shell) {
        backedUp = maintenancetest::snapshot(root);
        auto* window = qobject_cast<maintenance::RM_EDIT_WINDOW*>(shell->GETDWINDOW(maintenance::kMatrixWindowClass));
        RMAT_BBROWSER* grid = window->BROWSER();
        const QPoint at = grid->cellRect(2, 2).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->viewport()->mapFrom(grid, at));
        deleted = grid->server()->fieldGet(2).toString().trimmed();
        run.messages.answer(platform::mb::IdYes);
        testsupport::clickMenuBar(shell, QStringLiteral("Yazım"));
    });
    run.then([] { return testsupport::clickPopupItem(QStringLiteral("Yem Mad. Sil...")); });
    // "Dosya", "Kaydet"; then Alt+F4 closes the window (the backup question gets its default no).
    run.thenInShell([&](SSHELLWINDOW* shell) {
        namesAfterDelete = matrixWindowNames(shell);
        testsupport::clickMenuBar(shell, QStringLiteral("Dosya"));
    });
    run.then([] { return testsupport::clickPopupItem(QStringLiteral("Kaydet")); });
    run.thenInShell([](SSHELLWINDOW* shell) { QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier); });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        if (shell->GETDWINDOW(maintenance::kMatrixWindowClass)) return;
        changed = maintenancetest::snapshot(root);
        run.messages.answer(platform::mb::IdYes);  // the restore's question before it replaces the tables
        testsupport::clickMenuBar(shell, QStringLiteral("Veritabanı"));
    });
    run.then([] { return testsupport::clickPopupItem(QStringLiteral("Yedekten Al")); });
    inDialog(target + QStringLiteral("/PVNREFMAT.DBF"));
    openMatrixWindow(&namesRestored);
    run.thenInShell([&](SSHELLWINDOW* shell) { QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier); });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        if (shell->GETDWINDOW(maintenance::kMatrixWindowClass)) return;
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton); });
    EXPECT_EQ(run.start(), 0);

    // The deletion reached the disk through the window's save, and the restore brought it back.
    ASSERT_FALSE(deleted.isEmpty());
    EXPECT_EQ(namesBefore.count(deleted), 1);
    EXPECT_EQ(namesAfterDelete.count(deleted), 0);
    EXPECT_EQ(namesAfterDelete.size(), namesBefore.size() - 1);
    EXPECT_NE(changed.value(reftables::kMatrix), backedUp.value(reftables::kMatrix));
    EXPECT_EQ(rowsOf(QDir(root).filePath(reftables::kMatrix)).size(), namesBefore.size());
    EXPECT_EQ(namesRestored, namesBefore);
    for (const QString& name : reftables::kTables) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(rowsOf(QDir(root).filePath(name)), rowsOf(QDir(target).filePath(name)));
    }
    QStringList texts;
    for (const auto& box : run.messages.shown) texts << box.text;
    // The five success boxes of the backup, the deletion and backup questions of the matrix window, the
    // restore's question and its closing note, and the exit question.
    EXPECT_EQ(texts.size(), 10) << texts.join("\n").toStdString();
    EXPECT_EQ(texts.filter(QStringLiteral("Referans veritabanları yedekten geri yüklendi...")).size(), 1) << texts.join("\n").toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("Seçili yem maddesi siliniyor!")), 1) << texts.join("\n").toStdString();
}

}  // namespace

namespace {

// Writes an old table with the given fields and rows (by position) through the engine.
void writeOld(const QString& path, const QList<platform::DbfField>& fields, const QList<QVariantList>& rows) {
    ASSERT_TRUE(platform::DbfTable::create(path, fields));
    platform::DbfTable table;
    ASSERT_TRUE(table.open(path));
    for (const QVariantList& row : rows) {
        ASSERT_TRUE(table.appendBlank());
        for (int i = 0; i < row.size(); ++i)
            if (row.at(i).isValid()) { ASSERT_TRUE(table.fieldPut(i + 1, row.at(i))); }
    }
    ASSERT_TRUE(table.commit());
}

platform::DbfField c11(const char* name) { return {QString::fromLatin1(name), 'C', 11, 0}; }

// The takeovers of versions 2.5 and 2.6: nutrient rows, KM from KMO, weight 1, in stock, codes 1..n,
// applicability flags following their nutrient by abbreviation; the rules hold and dbfread reads all.
TEST_F(ConversionTest, OlderVersionsGoldens) {
    QList<platform::DbfField> liveApplicabilityFields;
    reftables::TableRows liveApplicability;
    QString error;
    ASSERT_TRUE(reftables::readTableRows(table(reftables::kApplicability), &liveApplicabilityFields, &liveApplicability, &error));
    const auto flagsOf = [&](const QString& abbreviation) {
        QVariantList flags;
        for (const QVariantList& row : liveApplicability)
            if (row.value(2).toString().trimmed() == abbreviation) flags = row.mid(3);
        if (flags.isEmpty())
            for (int i = 3; i < liveApplicabilityFields.size(); ++i) flags.append(false);
        return flags;
    };
    const QString abbreviationOfRow3 = liveApplicability.value(2).value(2).toString().trimmed();  // a nutrient the live tables know
    const QList<platform::DbfField> fixed25{{"KOD", 'N', 3, 0}, {"YM_ADI", 'C', 30, 0}, c11("FIATI"), c11("GRUBU")};
    struct Case {
        const char* name;
        int item;
        std::function<void(const QString&)> make;  // writes the source into the folder
        QStringList abbreviations;                  // of the new nutrient table
        QStringList units;
        QStringList feedstuffs;                     // YM_ADI in order
        QStringList km;                             // KM per feedstuff ("" when none)
    };
    const QString hp = abbreviationOfRow3;
    const QList<Case> cases = {
        {"2.5 with a unit record and KMO", 585,
         [&](const QString& f) {
             writeOld(f + "/MATNRC.DBF", fixed25 + QList<platform::DbfField>{c11(qPrintable(hp)), c11("KMO"), c11("CA")},
                      {{1, "BIRIM", "", "", "%", "%", "g/kg"},
                       {2, "Arpa", "     0.2500", "TAHIL", "    11.5000", "    88.0000", "     0.5000"},
                       {3, "Misir", "     0.3000", "TAHIL", "     9.0000", "    87.5000", "     0.2000"}});
         },
         {"AGIRLIK", "KM", hp, "CA"}, {"Kg/Kg", "%", "%", "g/kg"}, {"Arpa", "Misir"}, {"88.0000", "87.5000"}},
        {"2.5 with four fields", 585, [&](const QString& f) { writeOld(f + "/MATNRC.DBF", fixed25, {{1, "BIRIM"}, {2, "Arpa"}}); },
         {"AGIRLIK", "KM"}, {"Kg/Kg", "%"}, {"Arpa"}, {""}},
        {"2.5 whose first record is no unit record", 585,
         [&](const QString& f) {
             writeOld(f + "/MATNRC.DBF", fixed25 + QList<platform::DbfField>{c11("CA")}, {{1, "Arpa", "", "", "  1.0"}, {2, "Misir"}});
         },
         {"AGIRLIK", "KM", "CA"}, {"Kg/Kg", "%", "1.0"}, {"Arpa", "Misir"}, {"", ""}},
        {"2.6 without a weight row", 587,
         [&](const QString& f) {
             writeOld(f + "/MATNRC6.DBF",
                      {{"KOD", 'N', 3, 0}, {"YM_ADI", 'C', 30, 0}, c11("FIATI"), {"STOKDA", 'L', 1, 0}, c11("GRUBU"), c11(qPrintable(hp))},
                      {{1, "Arpa", "     0.2500", false, "TAHIL", "    11.5000"}});
             writeOld(f + "/PMKBMDESC.DBF", {{"NAME", 'C', 30, 0}, {"ABRRE", 'C', 10, 0}, c11("UNIT"), {"DECIM", 'N', 3, 0}},
                      {{"Ham Protein", hp, "%", 2}, {"Kalsiyum", "CA", "g/kg", 3}});
         },
         {"AGIRLIK", hp, "CA"}, {"Kg/Kg", "%", "g/kg"}, {"Arpa"}, {""}},
        {"2.6 with a leading weight row", 587,
         [&](const QString& f) {
             writeOld(f + "/MATNRC6.DBF", {{"KOD", 'N', 3, 0}, {"YM_ADI", 'C', 30, 0}, c11("AGIRLIK")}, {{7, "Arpa", "     3.0000"}});
             writeOld(f + "/PMKBMDESC.DBF", {{"NAME", 'C', 30, 0}, {"ABRRE", 'C', 10, 0}, c11("UNIT"), {"DECIM", 'N', 3, 0}},
                      {{"Ağırlık", "AGIRLIK", "Kg/Kg", 4}, {"Kalsiyum", "CA", "g/kg", 3}});
         },
         {"AGIRLIK", "CA"}, {"Kg/Kg", "g/kg"}, {"Arpa"}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installDefaultTablesAgain();
        const QString folder = dir_.filePath(QStringLiteral("eski"));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        c.make(folder);
        const QString file = c.item == 585 ? QStringLiteral("/MATNRC.DBF") : QStringLiteral("/MATNRC6.DBF");
        EXPECT_EQ(run(c.item, folder + file), "");
        QList<platform::DbfField> nutrientFields, matrixFields, applicabilityFields;
        const reftables::TableRows nutrients = rowsOf(table(reftables::kNutrients), &nutrientFields);
        QStringList abbreviations, units;
        for (const QVariantList& row : nutrients) {
            abbreviations << row.value(2).toString().trimmed();
            units << row.value(3).toString().trimmed();
        }
        EXPECT_EQ(abbreviations, c.abbreviations);
        EXPECT_EQ(units, c.units);
        const reftables::TableRows matrix = rowsOf(table(reftables::kMatrix), &matrixFields);
        ASSERT_EQ(matrix.size(), c.feedstuffs.size());
        const int weight = reftables::matrixFieldOf(matrixFields, QStringLiteral("AGIRLIK")) - 1;
        const int km = reftables::matrixFieldOf(matrixFields, QStringLiteral("KM")) - 1;
        for (int i = 0; i < matrix.size(); ++i) {
            EXPECT_EQ(matrix.at(i).value(0).toInt(), i + 1);
            EXPECT_EQ(matrix.at(i).value(1).toString().trimmed(), c.feedstuffs.at(i));
            EXPECT_TRUE(matrix.at(i).value(3).toBool());
            ASSERT_GE(weight, 0);
            EXPECT_EQ(matrix.at(i).value(weight).toString(), QStringLiteral("     1.0000"));
            if (km >= 0) { EXPECT_EQ(matrix.at(i).value(km).toString().trimmed(), c.km.at(i)); }
        }
        const reftables::TableRows applicability = rowsOf(table(reftables::kApplicability), &applicabilityFields);
        ASSERT_EQ(applicability.size(), c.abbreviations.size());
        for (int i = 0; i < applicability.size(); ++i)
            EXPECT_EQ(applicability.at(i).mid(3), flagsOf(c.abbreviations.at(i))) << c.abbreviations.at(i).toStdString();
        EXPECT_EQ(reftables::checkInvariants(root()), QStringList());
        for (const QString& name : reftables::kTables) EXPECT_TRUE(testsupport::readWithDbfread(table(name)).ok) << name.toStdString();
        CRYPTDBSERVER crypt(table(reftables::kMatrix), true, true);
        EXPECT_TRUE(crypt.keyFits());
        EXPECT_FALSE(QFileInfo::exists(transactionFolder()));
    }
}

}  // namespace

namespace {

// A set of version 2.6 in `folder`: a matrix of `feedstuffs` records and its nutrient definitions.
void writeVersion26(const QString& folder, int feedstuffs) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QList<QVariantList> rows;
    for (int i = 1; i <= feedstuffs; ++i)
        rows.append({i, QStringLiteral("Yem %1").arg(i), "     0.2500", false, "TAHIL", "    11.5000", "     0.5000"});
    writeOld(folder + "/MATNRC6.DBF",
             {{"KOD", 'N', 3, 0}, {"YM_ADI", 'C', 30, 0}, c11("FIATI"), {"STOKDA", 'L', 1, 0}, c11("GRUBU"), c11("HP"), c11("CA")},
             rows);
    writeOld(folder + "/PMKBMDESC.DBF", {{"NAME", 'C', 30, 0}, {"ABRRE", 'C', 10, 0}, c11("UNIT"), {"DECIM", 'N', 3, 0}},
             {{"Ham Protein", "HP", "%", 2}, {"Kalsiyum", "CA", "g/kg", 3}});
}

class ConversionFailureTest : public ConversionTest {
protected:
    // The four tables a run of this process leaves in a copy of the live tables (never enciphered).
    maintenancetest::Snapshot newSet(const QString& file, const QString& mode) {
        const QString copy = dir_.filePath(QStringLiteral("kopya"));
        QDir(copy).removeRecursively();
        maintenancetest::installDefaultTables(copy);
        const maintenance::ConversionOutcome outcome = maintenance::convertReferenceTables(copy, file, mode);
        EXPECT_TRUE(outcome.ok) << outcome.errors.join('\n').toStdString();
        return maintenancetest::snapshot(copy);
    }
    void expectReadable() {
        for (const QString& name : reftables::kTables) {
            SCOPED_TRACE(name.toStdString());
            rowsOf(table(name));
            EXPECT_TRUE(testsupport::readWithDbfread(table(name)).ok);
        }
    }
};

// The helper program killed at every step of the commit of a restore and of a takeover: before the next
// start each table is its old or its new self, and the recovery of the start makes the set all old again.
// Unhindered, the helper leaves the whole new set.
TEST_F(ConversionFailureTest, KilledRunIsWholeAgainAtTheNextStart) {
    const QString old26 = dir_.filePath(QStringLiteral("eski26"));
    writeVersion26(old26, 3);
    // The tables without their header's date of the last update: a run on either side of midnight
    // writes the same table.
    const auto undated = [](maintenancetest::Snapshot set) {
        for (QByteArray& bytes : set)
            if (bytes.size() > 3) bytes.replace(1, 3, QByteArray(3, '\0'));
        return set;
    };
    const maintenancetest::Snapshot before = undated(before_);
    struct Case {
        const char* name;
        QString file, mode;
        QStringList staged;  // in the order the road stages them
    };
    const QList<Case> cases = {
        {"restore", QDir(backup_).filePath(reftables::kMatrix), "PK_28",
         {reftables::kMatrix, reftables::kNutrients, reftables::kApplicability, reftables::kAnimalTypes}},
        {"2.6 takeover", old26 + "/MATNRC6.DBF", "PK_26", {reftables::kNutrients, reftables::kApplicability, reftables::kMatrix}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const maintenancetest::Snapshot after = undated(newSet(c.file, c.mode));
        for (const QString& name : reftables::kTables)
            EXPECT_EQ(after.value(name) != before.value(name), c.staged.contains(name)) << name.toStdString();
        QStringList steps{"staged", "checked", "kept", "journal"};
        for (const QString& name : c.staged) steps << QStringLiteral("replaced ") + name;
        steps << QStringLiteral("done");
        for (const QString& step : steps) {
            SCOPED_TRACE(step.toStdString());
            EXPECT_EQ(maintenancetest::runReferenceChild({"convert", root(), c.file, c.mode, step}), QProcess::CrashExit);
            const maintenancetest::Snapshot killed = undated(maintenancetest::snapshot(root()));
            int replaced = 0;
            for (const QString& name : reftables::kTables) {
                EXPECT_TRUE(killed.value(name) == before.value(name) || killed.value(name) == after.value(name)) << name.toStdString();
                replaced += killed.value(name) != before.value(name) ? 1 : 0;
            }
            EXPECT_EQ(replaced, std::max<int>(0, int(steps.indexOf(step)) - 4)) << "tables replaced when the kill came";
            EXPECT_TRUE(reftables::recoverUserReferenceTables());
            expectUnchanged();
            expectReadable();
        }
        int exitCode = -1;
        EXPECT_EQ(maintenancetest::runReferenceChild({"convert", root(), c.file, c.mode}, &exitCode), QProcess::NormalExit);
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(undated(maintenancetest::snapshot(root())), after);
        expectReadable();
        EXPECT_EQ(reftables::checkInvariants(root()), QStringList());
        installDefaultTablesAgain();
        ASSERT_EQ(maintenancetest::snapshot(root()), before_);
    }
}

// A real write failure inside a road (the files this process may write are limited in size): one error
// box of the road and the live tables as they were.
TEST_F(ConversionFailureTest, WriteFailureInsideARoadLeavesTheLiveTables) {
    const QString few = dir_.filePath(QStringLiteral("az"));
    const QString many = dir_.filePath(QStringLiteral("cok"));
    writeVersion26(few, 1);
    writeVersion26(many, 200);
    const QString restore = QDir(backup_).filePath(reftables::kMatrix);
    const maintenancetest::Snapshot small = newSet(few + "/MATNRC6.DBF", "PK_26");
    const maintenancetest::Snapshot large = newSet(many + "/MATNRC6.DBF", "PK_26");
    const auto size = [](const maintenancetest::Snapshot& set, const QString& name) { return qint64(set.value(name).size()); };
    // Each limit lets the tables written before the failing one through and stops that one.
    ASSERT_GT(size(small, reftables::kApplicability), std::max(size(small, reftables::kNutrients), size(small, reftables::kMatrix)));
    ASSERT_GT(size(large, reftables::kMatrix), std::max(size(large, reftables::kNutrients), size(large, reftables::kApplicability)));
    ASSERT_GT(testsupport::readBytes(restore).size(), 2000);
    struct Case {
        const char* name;
        int item;
        QString file;
        qint64 limit;
        std::string boxes;
    };
    const QList<Case> cases = {
        {"restore, the matrix", kRestore, restore, 2000, errorBox("Dosya kopyalama başarısız!")},
        {"2.6, the applicability", 587, few + "/MATNRC6.DBF",
         std::max(size(small, reftables::kNutrients), size(small, reftables::kMatrix)),
         errorBox("Besin madde filtresi veritabanı oluşturulamadı!")},
        {"2.6, the matrix", 587, many + "/MATNRC6.DBF",
         std::max(size(large, reftables::kNutrients), size(large, reftables::kApplicability)),
         errorBox("Yeni RM dosyası kopyalama başarısız!\r\n\r\nŞimdi yapılan değişikliği geri alacağım...")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shown;
        {
            testsupport::FileSizeLimit limit(rlim_t(c.limit));
            shown = run(c.item, c.file);
        }
        EXPECT_EQ(shown, c.boxes);
        expectUnchanged();
    }
}

// A keeping that cannot begin (the work folder cannot be made): exactly one box, nothing changed.
TEST_F(ConversionFailureTest, FailedKeepingGivesExactlyOneBox) {
    const QString work = root() + QStringLiteral("/Temp_Data");
    ASSERT_TRUE(QDir(work).removeRecursively());
    ASSERT_TRUE(testsupport::writeBytes(work, QByteArray("dosya")));
    EXPECT_EQ(run(kRestore, QDir(backup_).filePath(reftables::kMatrix)), errorBox("Veritabanı yedekleme işlemi başarısız..."));
    expectUnchanged();
    EXPECT_EQ(testsupport::readBytes(work), QByteArray("dosya"));
}

// A matrix file whose values are written again through the enciphering server under `key` (the
// values as `read` gives them: plain).
void encipherUnder(const QString& path, const QByteArray& key, const QList<QVariantList>& read) {
    CRYPTDBSERVER table(path, false, false, QStringLiteral("DBFCDX"), {}, key);
    ASSERT_FALSE(table.status());
    int r = 0;
    for (table.goTop(); !table.eof() && r < read.size(); table.skip(), ++r)
        for (int pos = 1; pos <= table.fieldCount(); ++pos) ASSERT_TRUE(table.fieldPut(pos, read.at(r).value(pos - 1)));
    ASSERT_TRUE(table.commit());
}

QList<QVariantList> plainRows(const QString& path) {
    platform::DbfTable table;
    EXPECT_TRUE(table.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
    QList<QVariantList> rows;
    for (table.goTop(); !table.eof(); table.skip()) {
        QVariantList row;
        for (int pos = 1; pos <= table.fieldCount(); ++pos) row.append(table.fieldGet(pos));
        rows.append(row);
    }
    return rows;
}

// A 2.6 matrix enciphered under the configured key is deciphered before the conversion: the new set is
// the one its plain form gives. Under another key the conversion is refused with the wrong-key text and
// the live tables stay; so is a 2.8 takeover of a matrix under another key. The reader of the
// maintenance windows refuses such a matrix too.
TEST_F(ConversionFailureTest, EncipheredSourceMatrixIsDecipheredOrRefused) {
    const QString folder = dir_.filePath(QStringLiteral("surum26"));
    writeVersion26(folder, 3);
    const QString source = folder + QStringLiteral("/MATNRC6.DBF");
    const QList<QVariantList> plain = plainRows(source);
    const maintenancetest::Snapshot fromPlain = newSet(source, "PK_26");
    encipherUnder(source, platform::FieldCipher::configuredKey(), plain);
    ASSERT_NE(plainRows(source), plain) << "stored enciphered";
    EXPECT_EQ(newSet(source, "PK_26"), fromPlain);

    encipherUnder(source, QByteArray("ZZZZ"), plain);
    maintenance::ConversionOutcome outcome = maintenance::convertReferenceTables(root(), source, "PK_26");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.errors, QStringList{CRYPTDBSERVER::wrongKeyText(QStringLiteral("MATNRC6.DBF"))});
    expectUnchanged();

    // A 2.8 set whose matrix is enciphered under another key.
    const QString folder28 = dir_.filePath(QStringLiteral("surum28"));
    maintenancetest::installDefaultTables(folder28);
    const QString matrix28 = folder28 + QLatin1Char('/') + reftables::kMatrix;
    encipherUnder(matrix28, QByteArray("ZZZZ"), rowsOf(matrix28));
    outcome = maintenance::convertReferenceTables(root(), matrix28, "PK_28");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.errors, QStringList{CRYPTDBSERVER::wrongKeyText(reftables::kMatrix)});
    expectUnchanged();

    QList<platform::DbfField> fields;
    reftables::TableRows rows;
    QString error;
    EXPECT_FALSE(reftables::readTableRows(matrix28, &fields, &rows, &error));
    EXPECT_EQ(error, CRYPTDBSERVER::wrongKeyText(reftables::kMatrix));
    EXPECT_TRUE(rows.isEmpty()) << "nothing read";
}

// Records marked deleted are no rows for the readers of the maintenance windows and the conversions.
TEST_F(ConversionFailureTest, DeletedRecordsAreNotRead) {
    const reftables::TableRows all = rowsOf(table(reftables::kNutrients));
    {
        platform::DbfTable t;
        ASSERT_TRUE(t.open(table(reftables::kNutrients), platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite));
        ASSERT_TRUE(t.goTo(3));
        ASSERT_TRUE(t.deleteRecord());
        ASSERT_TRUE(t.commit());
    }
    reftables::TableRows expected = all;
    expected.removeAt(2);
    EXPECT_EQ(rowsOf(table(reftables::kNutrients)), expected);
    QStringList abbreviations;
    QString error;
    ASSERT_TRUE(reftables::readAbbreviations(table(reftables::kNutrients), &abbreviations, &error));
    EXPECT_EQ(abbreviations.size(), expected.size());
    EXPECT_FALSE(abbreviations.contains(all.at(2).value(2).toString().trimmed()));
}

}  // namespace

}  // namespace reference_conversion_test
}  // namespace
