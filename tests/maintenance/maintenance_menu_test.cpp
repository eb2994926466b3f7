// The maintenance application's menu, toolbar and keys as the shell shows them, and which commands
// are on offer.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "frame/settings_key.h"
#include "maintenance/backup_folder.h"
#include "maintenance/maintenance_menu.h"
#include "maintenance/maintenance_shell.h"
#include "shell/shell_window.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"
#include "tests/common/working_problem.h"

namespace {
namespace maintenance_menu_test {

using namespace maintenancemenu;

namespace {

struct Row {
    int id;
    const char* name;         // operation ("" for a popup)
    const char* caption;
    const char* description;
    const char* help;         // help context
    const char* tip;          // toolbar tip ("" when the command has no button)
    int image;                // toolbar image
    QKeyCombination key;      // key of the key table (Qt::Key_unknown: none)
};

const QKeyCombination kNoKey(Qt::Key_unknown);

const Row kRows[] = {
    {kFile, "", "&Dosya", "Referans matris dosya işlemleri", "File", "", 0, kNoKey},
    {kExit, "FILEEXIT2", "&Çıkış...\tAlt+F4", "Programdan çıkış", "File_Exit", "Çıkış...", 43, Qt::ALT | Qt::Key_F4},
    {kEntries, "", "Veri &Girişleri", "", "", "", 0, kNoKey},
    {kNutrients, "BMEDITWIN", "&Besin Maddesi Tanımları", "Referans matris besin maddesi tanımları", "",
     "Besin maddesi tanımları yazımı", 67, kNoKey},
    {kMatrix, "RM_YAZIM", "Referans &Matris Yazımı", "Referans matris yazımı ve ilgili ugulamalar", "",
     "Referans matris  yazımı", 27, kNoKey},
    {kAnimalTypes, "HTKODEDITWIN", "H. Türü &Kod-Ad Yazımı", "Hayvan türü kod-ad belirleme penceresine geçiş", "",
     "Hayvan türü yazımı", 83, kNoKey},
    {kApplicability, "HTBMSSELWIN", "H. Türü BM &Özellikleri Seçimi",
     "Hayvan türü besin maddesi özellikleri belirleme penceresine geçiş", "", "Hayvan türü besin maddesi özellikleri", 80,
     kNoKey},
    {kDatabase, "", "&Veritabanı", "", "", "", 0, kNoKey},
    {kBackup, "TUMDBF_YEDEKLE", "&Yedekle...", "Tüm veritabanı dosyalarını yedekle", "", "Yedekle", 35, kNoKey},
    {kRestore, "PK_28DONUS", "&Yedekten &Al", "Tüm Ruduva_Rir veri tabanı dosyalarını yedekten al", "", "", 0, kNoKey},
    {kConvert, "", "Önceki VT &Dönüştür", "Önceki veritabanlarını, Ruduva_Rir 2.7'ye aktar!", "", "", 0, kNoKey},
    {kConvert25, "PK_25DONUS", "&Ruduva_Rir 2.5 Verileri", "Ruduva_Rir 2.5 veritabanını dönüştür", "", "", 0, kNoKey},
    {kConvert26, "PK_26DONUS", "R&uduva_Rir 2.6 Verileri", "PVN_Kar 2.6 veritabanlarını dönüştür", "", "", 0, kNoKey},
    {kConvert27, "PK_27DONUS", "Ru&duva_Rir 2.7 Verileri", "Ydeklenen PVN_Kar 2.7 veritabanlarını dönüştür", "", "", 0,
     kNoKey},
    {kTools, "", "&Araçlar", "", "", "", 0, kNoKey},
    {kAddUser, "ADDNEWUSER", "&Yeni Kullanıcı Ekle", "Yeni bir Ruduva_Rir kullanıcısı ekle ", "", "", 0, kNoKey},
    {kChangeUser, "CHANGEUANDP", "Ad ve Parola &Değiştir", "Aktif kullanıcı ad ve parolasını değiştir", "", "", 0, kNoKey},
    {kUpdate, "PVNFTP", "Programı &Güncelle\tCtrl+G", "İnternetten program güncelleme arayüzü", "", "Programı güncelle", 63,
     Qt::CTRL | Qt::Key_G},
    {kSavePosition, "SAVESCREENSIZEPOS", "&Pencere Boyutlarını Sakla", "Pencere boyutlarını sakla", "",
     "Pencere boyutlarını sakla", 71, kNoKey},
    {kHelp, "", "&Yardım", "", "", "", 0, kNoKey},
    {kHelpIndex, "HELPINDEX2", "&İndeks\tF1", "Yardım indeksi", "", "Yardım", 120, QKeyCombination(Qt::Key_F1)},
    {kHelpContents, "HELPCONTENTS2", "İçin&dekiler\tF2", "İçindekiler listesi", "HelpContents", "", 0,
     QKeyCombination(Qt::Key_F2)},
    {kAbout, "HAKKINDA", "&Hakkında...\tF4", "Pelvan_Bak 1.1 hakkında...", "", "", 0, QKeyCombination(Qt::Key_F4)},
};

TEST(MaintenanceMenu, EveryEntryHasItsTextsHelpKeyAndToolbarButtonInOrder) {
    EMPTYSHELLMENU_BKM menu;
    const QList<MENU::Item>& items = menu.ITEMS();
    ASSERT_EQ(items.size(), int(std::size(kRows)));
    const DCTOOLBAR* toolbar = menu.maintenanceToolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->BUTTONSTYLE(), 1);
    EXPECT_TRUE(toolbar->FLAT());
    EXPECT_FALSE(toolbar->ENABLEBANDS());

    QList<int> buttonIds;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.id);
        const auto item = std::find_if(items.begin(), items.end(), [&](const MENU::Item& i) { return i.id == row.id; });
        ASSERT_NE(item, items.end());
        EXPECT_EQ(item->label.name, QString::fromUtf8(row.name));
        EXPECT_EQ(item->label.caption, QString::fromUtf8(row.caption));
        EXPECT_EQ(item->label.description, QString::fromUtf8(row.description));
        EXPECT_EQ(item->label.helpContext, QString::fromUtf8(row.help));
        const int key = menu.accelerator().commandFor(QKeySequence(row.key));
        EXPECT_EQ(key, row.key == kNoKey ? 0 : row.id);
        if (*row.tip) buttonIds.append(row.id);
        const auto button = std::find_if(toolbar->buttons().begin(), toolbar->buttons().end(),
                                         [&](const TOOLBAR::Button& b) { return b.commandId == row.id; });
        if (*row.tip) {
            ASSERT_NE(button, toolbar->buttons().end());
            EXPECT_EQ(button->tip, QString::fromUtf8(row.tip));
            EXPECT_EQ(button->imageNumber, row.image);
        } else {
            EXPECT_EQ(button, toolbar->buttons().end());
        }
    }
    EXPECT_EQ(menu.accelerator().keys().size(), 5);

    // Buttons in order, with separators where the table has them.
    QList<int> order;
    for (const TOOLBAR::Button& b : toolbar->buttons()) order.append(b.imageNumber == 0 ? 0 : b.commandId);
    EXPECT_EQ(order, (QList<int>{kExit, 0, kNutrients, kMatrix, kAnimalTypes, kApplicability, 0, kBackup, 0, kUpdate,
                                 kSavePosition, 0, kHelpIndex}));

    // The popups in the menu bar, and the conversion popup at position 3 of "Veritabanı".
    const QList<QMenu*> popups = menu.popups();
    ASSERT_GE(popups.size(), 5);
    QStringList titles;
    for (QMenu* m : popups.mid(0, 5)) titles << m->title();
    EXPECT_EQ(titles, (QStringList{"&Dosya", "Veri &Girişleri", "&Veritabanı", "&Araçlar", "&Yardım"}));
    const QList<QAction*> database = popups.at(2)->actions();
    ASSERT_GT(database.size(), 3);
    ASSERT_NE(database.at(3)->menu(), nullptr);
    EXPECT_EQ(database.at(3)->menu()->title(), QStringLiteral("Önceki VT &Dönüştür"));
    EXPECT_EQ(database.at(2)->isSeparator(), true);
}

// In a shell of the maintenance mode, the commands of parts not in the program are grey; the rest are
// on offer. The default backup folders are made at the shell's start.
TEST(MaintenanceMenu, ShellOffersTheCommandsItHas) {
    ScopedProgramFolders programFolders;
    testsupport::RecordedMessages messages;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString backup = dir.filePath(QStringLiteral("yedek/Pelvan_KData/VTYed_Dod28"));
    ASSERT_EQ(settingskey::write(maintenance::kBackupFolderSetting, backup), 0);
    programFolders.programDir(dir.path());
    ShellHooks hooks;
    maintenance::installMaintenance(hooks);
    {
        SSHELLWINDOW shell(problemModel(), 2, hooks);
        EXPECT_EQ(shell.windowTitle(), QStringLiteral("Ruduva_Rir 2.8 Bakım Uygulaması"));
        auto* menu = dynamic_cast<EMPTYSHELLMENU_BKM*>(shell.maintenanceMenu());
        ASSERT_NE(menu, nullptr);
        for (int id : {kApplicability, kNutrients, kAnimalTypes, kMatrix, kExit, kBackup, kRestore, kConvert25, kConvert26, kConvert27,
                       kAddUser, kChangeUser, kSavePosition, kHelpIndex, kHelpContents, kAbout, kUpdate})
            EXPECT_TRUE(menu->isItemEnabled(id)) << id;
        EXPECT_TRUE(QFileInfo(backup).isDir());
        // A grey item's key runs nothing.
        menu->DISABLEITEM(kApplicability);
        EXPECT_FALSE(menu->chooseCommand(kApplicability));
    }
    // The formulation shell makes the folders too, and keeps its own menu.
    ASSERT_TRUE(QDir(dir.filePath("yedek")).removeRecursively());
    {
        SSHELLWINDOW shell(problemModel(), 1, hooks);
        EXPECT_EQ(shell.maintenanceMenu(), nullptr);
        EXPECT_TRUE(QFileInfo(backup).isDir());
    }
    ASSERT_EQ(settingskey::write(maintenance::kBackupFolderSetting, QString()), 0);
    // Without the setting: in the documents folder, beside the user data root, not in the home folder.
    const QString documents = qEnvironmentVariable("XDG_DOCUMENTS_DIR");
    ASSERT_FALSE(documents.isEmpty());
    EXPECT_EQ(maintenance::defaultBackupFolder(), QDir::cleanPath(documents + QStringLiteral("/Pelvan_KData/VTYed_Dod28")));
    EXPECT_FALSE(maintenance::defaultBackupFolder().startsWith(QDir::homePath() + QStringLiteral("/Pelvan_KData")));
    resetProgramState();
}

}  // namespace

}  // namespace maintenance_menu_test
}  // namespace
