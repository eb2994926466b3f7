/*
 * Describes the main menu as data: a tree of popups, commands and separators, with a toolbar and a
 * key table that use the same command numbers. The constructor hands the tree to DCMENU and then
 * attaches the other two. The hyperlabel in each command entry is the name under which a handler
 * is registered with the shell. A label changed only here loses its handler, and
 * installMaintenanceCommands() then disables the item.
 */
#include "maintenance/maintenance_menu.h"

#include "core/gui/menu_table.h"

using namespace maintenancemenu;

using namespace menutable;

// The captions in resource() repeat these keys as text after a tab, for example "\tCtrl+G" for
// kUpdate. The two are kept in step by hand: a key changed here needs its caption changed too, or
// the menu announces the wrong key.
EMPTYSHELLMENU_BKM_ACCELERATOR::EMPTYSHELLMENU_BKM_ACCELERATOR()
    : ACCELERATOR(QStringLiteral("EmptyShellMenu_Bkm_Accelerator"),
                  {{Qt::ALT | Qt::Key_F4, kExit},
                   {Qt::CTRL | Qt::Key_G, kUpdate},
                   {Qt::Key_F1, kHelpIndex},
                   {Qt::Key_F2, kHelpContents},
                   {Qt::Key_F4, kAbout}}) {}

// Has to stay static and independent of any instance, because the constructor calls it while the
// DCMENU base is still being initialised. The order of the entries is the order of the menu, and a
// popup can hold another one, as kConvert does inside kDatabase.
MenuResource EMPTYSHELLMENU_BKM::resource() {
    // The ampersand marks the letter that picks an entry from the keyboard, and no letter serves
    // twice within one popup. The three conversion items begin with the same word, so they use its
    // first, second and third letters: R, u and d. A new entry needs a letter still free in its
    // popup.
    return {
        popup(kFile, QStringLiteral("&Dosya"), QStringLiteral("Referans matris dosya işlemleri"),
              {
                  cmd(kExit, "FILEEXIT2", QStringLiteral("&Çıkış...\tAlt+F4"), QStringLiteral("Programdan çıkış"),
                      QStringLiteral("File_Exit")),
              },
              QStringLiteral("File")),
        popup(kEntries, QStringLiteral("Veri &Girişleri"), QString(),
              {
                  cmd(kNutrients, "BMEDITWIN", QStringLiteral("&Besin Maddesi Tanımları"),
                      QStringLiteral("Referans matris besin maddesi tanımları")),
                  cmd(kMatrix, "RM_YAZIM", QStringLiteral("Referans &Matris Yazımı"),
                      QStringLiteral("Referans matris yazımı ve ilgili ugulamalar")),
                  sep(),
                  cmd(kAnimalTypes, "HTKODEDITWIN", QStringLiteral("H. Türü &Kod-Ad Yazımı"),
                      QStringLiteral("Hayvan türü kod-ad belirleme penceresine geçiş")),
                  sep(),
                  cmd(kApplicability, "HTBMSSELWIN", QStringLiteral("H. Türü BM &Özellikleri Seçimi"),
                      QStringLiteral("Hayvan türü besin maddesi özellikleri belirleme penceresine geçiş")),
              }),
        popup(kDatabase, QStringLiteral("&Veritabanı"), QString(),
              {
                  cmd(kBackup, "TUMDBF_YEDEKLE", QStringLiteral("&Yedekle..."), QStringLiteral("Tüm veritabanı dosyalarını yedekle")),
                  cmd(kRestore, "PK_28DONUS", QStringLiteral("&Yedekten &Al"),
                      QStringLiteral("Tüm Ruduva_Rir veri tabanı dosyalarını yedekten al")),
                  sep(),
                  popup(kConvert, QStringLiteral("Önceki VT &Dönüştür"), QStringLiteral("Önceki veritabanlarını, Ruduva_Rir 2.7'ye aktar!"),
                        {
                            cmd(kConvert25, "PK_25DONUS", QStringLiteral("&Ruduva_Rir 2.5 Verileri"),
                                QStringLiteral("Ruduva_Rir 2.5 veritabanını dönüştür")),
                            sep(),
                            cmd(kConvert26, "PK_26DONUS", QStringLiteral("R&uduva_Rir 2.6 Verileri"),
                                QStringLiteral("PVN_Kar 2.6 veritabanlarını dönüştür")),
                            sep(),
                            cmd(kConvert27, "PK_27DONUS", QStringLiteral("Ru&duva_Rir 2.7 Verileri"),
                                QStringLiteral("Ydeklenen PVN_Kar 2.7 veritabanlarını dönüştür")),
                        }),
              }),
        popup(kTools, QStringLiteral("&Araçlar"), QString(),
              {
                  cmd(kAddUser, "ADDNEWUSER", QStringLiteral("&Yeni Kullanıcı Ekle"),
                      QStringLiteral("Yeni bir Ruduva_Rir kullanıcısı ekle ")),
                  cmd(kChangeUser, "CHANGEUANDP", QStringLiteral("Ad ve Parola &Değiştir"),
                      QStringLiteral("Aktif kullanıcı ad ve parolasını değiştir")),
                  sep(),
                  cmd(kUpdate, "PVNFTP", QStringLiteral("Programı &Güncelle\tCtrl+G"),
                      QStringLiteral("İnternetten program güncelleme arayüzü")),
                  sep(),
                  cmd(kSavePosition, "SAVESCREENSIZEPOS", QStringLiteral("&Pencere Boyutlarını Sakla"),
                      QStringLiteral("Pencere boyutlarını sakla")),
              }),
        popup(kHelp, QStringLiteral("&Yardım"), QString(),
              {
                  cmd(kHelpIndex, "HELPINDEX2", QStringLiteral("&İndeks\tF1"), QStringLiteral("Yardım indeksi")),
                  cmd(kHelpContents, "HELPCONTENTS2", QStringLiteral("İçin&dekiler\tF2"), QStringLiteral("İçindekiler listesi"),
                      QStringLiteral("HelpContents")),
                  sep(),
                  cmd(kAbout, "HAKKINDA", QStringLiteral("&Hakkında...\tF4"), QStringLiteral("Pelvan_Bak 1.1 hakkında...")),
              }),
    };
}

// Only the tree goes to the base class; the toolbar and the key table are attached in the body,
// once the base object exists.
EMPTYSHELLMENU_BKM::EMPTYSHELLMENU_BKM(QObject* parent)
    : DCMENU(QStringLiteral("EmptyShellMenu_Bkm"), resource(), parent) {
    // Each button row names a command number from the tree, so a click and a menu pick mean the
    // same command. The rows without a command stand between the groups. Restoring, the
    // conversions and the two user commands are left out here and have no key either, so within
    // these tables they appear only in the menu.
    setToolbar(flatToolbar(QStringLiteral("EmptyShellMenu_Bkm_Toolbar"), Bands::Off, {
        {43, kExit, "Çıkış..."},
        {0, 0, nullptr},
        {67, kNutrients, "Besin maddesi tanımları yazımı"},
        {27, kMatrix, "Referans matris  yazımı"},
        {83, kAnimalTypes, "Hayvan türü yazımı"},
        {80, kApplicability, "Hayvan türü besin maddesi özellikleri"},
        {0, 0, nullptr},
        {35, kBackup, "Yedekle"},
        {0, 0, nullptr},
        {63, kUpdate, "Programı güncelle"},
        {71, kSavePosition, "Pencere boyutlarını sakla"},
        {0, 0, nullptr},
        {120, kHelpIndex, "Yardım"},
    }));
    // The key table holds command numbers as well, so Ctrl+G stands for the same kUpdate as the
    // menu item and the toolbar button.
    setAccelerator(EMPTYSHELLMENU_BKM_ACCELERATOR());
}

// The cast gives nullptr when the menu has no toolbar or one of another type, so callers have to
// allow for that.
DCTOOLBAR* EMPTYSHELLMENU_BKM::maintenanceToolbar() const { return dynamic_cast<DCTOOLBAR*>(toolbar()); }
