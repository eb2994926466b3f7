/*
 * Describes the main menu as a nested table and gives it a toolbar and a key table that use the
 * same command numbers, so a menu item, its button and its key all stand for one command. The
 * table is handed to the MENU base first; the constructor body then attaches toolbar and keys and
 * finally sets the starting state, in which the commands that need an open set or a chosen formula
 * are grey. A new command therefore needs its number in mainmenu, an entry in the table and, where
 * wanted, a button, a key and a place among the greyed items.
 */
#include "multimix/main_menu.h"

#include "core/gui/menu_table.h"

namespace multimix {

using namespace mainmenu;
using namespace menutable;

// Each row ties a key to a command number. The same keys are written after the tab in the captions
// of kOpen, kExit and kHelpIndex, as in "&Aç...\tCtrl+O", so a changed key has to be changed in
// the caption as well.
MM_EMPTYSHELLMENU_ACCELERATOR::MM_EMPTYSHELLMENU_ACCELERATOR()
    : ACCELERATOR(QStringLiteral("EmptyShellMenu_Accelerator"),
                  {{QKeySequence(Qt::CTRL | Qt::Key_O), kOpen},
                   {QKeySequence(Qt::ALT | Qt::Key_F4), kExit},
                   {QKeySequence(Qt::Key_F1), kHelpIndex}}) {}

// Static and free of member state, which lets the constructor call it in its initializer list,
// before the object exists. Each call builds a new table; what is switched on a menu later, such
// as grey items or check marks, is not reflected in it.
MenuResource MM_EMPTYSHELLMENU::resource() {
    // A popup carries its number, its caption and its children, and may itself be a child, as
    // kOneFormula is under kAllFormulas and kStart under kHelp. A command carries its number,
    // hyperlabel, caption and status text. The hyperlabel need not be unique: both items of "&Veri
    // Kaynağı" name ACTMATMUHTEVASI, and it is the number, 28394 or 28396, that separates the
    // reference matrix from the data file.
    return {
        popup(kFile, QStringLiteral("&Dosya"), QString(),
              {
                  cmd(kNew, "FILENEW", QStringLiteral("&Yeni..."), QStringLiteral("Yeni çoklu karma seti seç...")),
                  sep(),
                  cmd(kOpen, "FILEOPEN", QStringLiteral("&Aç...\tCtrl+O"),
                      QStringLiteral("Mevcut bir çoklu karma veri seti dosyasını aç"), QStringLiteral("File_Open")),
                  cmd(kClose, "FILECLOSE", QStringLiteral("&Kapat"), QStringLiteral("Açık çoklu karma veri seti dosyasını kapat")),
                  sep(),
                  cmd(kSave, "FILESAVE", QStringLiteral("Kay&det"),
                      QStringLiteral("Açık veri seti dosyasındaki değişiklikleri kaydet")),
                  cmd(kSaveAs, "FILESAVEAS", QStringLiteral("&Farklı Kaydet"),
                      QStringLiteral("Açık çoklu karma set dosyasını farklı kaydet")),
                  sep(),
                  cmd(kExit, "FILEEXIT", QStringLiteral("&Çıkış...\tAlt+F4"), QStringLiteral("Programdan çıkış"),
                      QStringLiteral("File_Exit")),
              }),
        popup(kAllFormulas, QStringLiteral("&Tüm Formüller"), QString(),
              {
                  cmd(kAllFeedstuffs, "MB_YM_WGIRIS", QStringLiteral("&Yem Maddeleri"),
                      QStringLiteral("Çoklu çözüm yem maddeleri penceresi")),
                  popup(kOneFormula, QStringLiteral("Tek &Formül Verileri"), QString(),
                        {
                            cmd(kFeedstuffs, "YM_GIRIS", QStringLiteral("&Yem Maddesi Verileri"),
                                QStringLiteral("Seçili formül yem maddesi verileri")),
                            cmd(kNutrients, "BM_GIRIS", QStringLiteral("&Besin Maddesi Verileri"),
                                QStringLiteral("Seçili formül besin maddesi verileri")),
                            sep(),
                            cmd(kMatrix, "AMAT_GIRIS", QStringLiteral("&Matris Verileri"), QStringLiteral("Seçili formül matrisi")),
                            sep(),
                            cmd(kWorking, "YM_BM_BIR_GIRIS", QStringLiteral("Yem Mad&desi + Besin Maddesi"),
                                QStringLiteral("Yem maddesi ve besin maddesi birlikte")),
                        }),
              }),
        popup(kReport, QStringLiteral("&Rapor"), QString(),
              {
                  cmd(kSolutionReport, "RAPORAL", QStringLiteral("&Çözüm Raporu Al"),
                      QStringLiteral("Açık set/formüllerle ilgili çözüm raporu al")),
                  sep(),
                  cmd(kSavedReport, "KRAPORAL", QStringLiteral("&Kayıtlı Çözüm Raporu Al"),
                      QStringLiteral("Set formülleri için toplam ve tekli raporlar al")),
              }),
        popup(kResults, QStringLiteral("&Sonuçlar"), QString(),
              {
                  cmd(kReportPad, "REPORTPAD", QStringLiteral("Editörde &Gözlem"),
                      QStringLiteral("Çözüm sonuçlarını editörde gözle")),
              }),
        popup(kSource, QStringLiteral("&Veri Kaynağı"), QString(),
              {
                  cmd(kSourceReference, "ACTMATMUHTEVASI", QStringLiteral("&Referans Matris"),
                      QStringLiteral("Aktif matris muhtevası ve YM fiyatlarını referans matrisden oku")),
                  sep(),
                  cmd(kSourceFile, "ACTMATMUHTEVASI", QStringLiteral("&Veri Dosyası"),
                      QStringLiteral("Aktif matris muhtevası ve YM fiyatlarını veri dosyasından oku")),
              }),
        popup(kTools, QStringLiteral("&Araçlar"), QString(),
              {
                  cmd(kAddRemove, "FEKLE_CIKAR", QStringLiteral("Formül &Ekle-Çıkar"),
                      QStringLiteral("Açık çoklu karma setine formül ekle-çıkar")),
                  sep(),
                  cmd(kAmounts, "URETMIKDEG", QStringLiteral("Üretim Miktarını &Değiştir"),
                      QStringLiteral("Açık set formülleri üretim miktarını değiştir")),
              }),
        popup(kHelp, QStringLiteral("&Yardım"), QString(),
              {
                  cmd(kHelpIndex, "HELPINDEX", QStringLiteral("&İndeks\tF1"), QStringLiteral("Yardım indeksi"),
                      QStringLiteral("Help_Index")),
                  cmd(kHelpContents, "HELPCONTENTS", QStringLiteral("İçin&dekiler"), QStringLiteral("İçindekiler"),
                      QStringLiteral("Help_Contents")),
                  sep(),
                  popup(kStart, QStringLiteral("&Başlarken"), QString(),
                        {
                            // The two blanks before "diyaloğunu" are part of these status texts, kept as they are.
                            cmd(kShowLogo, "LOGOGOSTER", QStringLiteral("&Logo Göster"),
                                QStringLiteral("Program başlarken 'program logosu'  diyaloğunu çağır")),
                            cmd(kAskLogin, "ADPAROLASOR", QStringLiteral("Ad &Parola Sor"),
                                QStringLiteral("Program başlarken 'ad ve parola sor'  diyaloğunu çağır")),
                        }),
                  sep(),
                  cmd(kAddUser, "ADDNEWUSER", QStringLiteral("Yeni Kullanıcı &Ekle"),
                      QStringLiteral("Yeni Pelvan_Cok kullanıcıısı ekle")),
                  cmd(kChangeUser, "CHANGEUANDP", QStringLiteral("Ad ve Parola &Değiştir"),
                      QStringLiteral("Aktif kullanıcı ad ve parolasını değiştir")),
                  sep(),
                  cmd(kUpdate, "PVNFTP", QStringLiteral("Programı &Güncelle"),
                      QStringLiteral("İnternetten program güncelleme arayüzünü çağır")),
                  sep(),
                  cmd(kAbout, "PCKHAKKINDA", QStringLiteral("&Hakkında..."), QStringLiteral("Pelvan_Cok 1.1 hakkında...")),
              }),
    };
}

MM_EMPTYSHELLMENU::MM_EMPTYSHELLMENU(QObject* parent) : MENU(QStringLiteral("EmptyShellMenu"), resource(), parent) {
    // The second value of a row is the menu's command number, and the empty rows stand between
    // groups of buttons. The texts are the toolbar's own and can differ from the status texts in
    // resource(): kOpen reads "Çoklu karma veri seti dosyası aç" here and "Mevcut bir çoklu karma
    // veri seti dosyasını aç" there, so new wording may be due in both places. Not every command
    // has a button; kAddRemove, kAmounts and kUpdate, for example, are in the menu only.
    setToolbar(flatToolbar(QStringLiteral("EmptyShellMenu_Toolbar"), Bands::Off, {
        {43, kExit, "Programdan çıkış"},
        {},
        {1, kNew, "Yeni çoklu karma seti seç..."},
        {2, kOpen, "Çoklu karma veri seti dosyası aç"},
        {3, kClose, "Dosya kapat"},
        {4, kSave, "Değişiklikleri kaydet..."},
        {35, kSaveAs, "Farklı kaydet"},
        {},
        {84, kAllFeedstuffs, "Tüm formül yem maddeleri"},
        {},
        {65, kFeedstuffs, "Yem maddesi verileri"},
        {67, kNutrients, "Besin maddesi verileri"},
        {},
        {27, kMatrix, "Matris verileri"},
        {},
        {64, kWorking, "Ym + Bm verileri"},
        {},
        {91, kSolutionReport, "Çözüm raporu al"},
        {94, kSavedReport, "Kayıtlı çözüm raporu al"},
        {},
        {6, kReportPad, "Editörde gözlem"},
        {},
        {120, kHelpIndex, "Yardım indeksi"},
    }));
    // None of the three commands with a key is among the items greyed below, so the keys do not
    // depend on an open set.
    setAccelerator(MM_EMPTYSHELLMENU_ACCELERATOR());

    // Covers all of kSetItems and kFormulaItems and, in addition, kSolutionReport, which is in
    // neither: 7 + 4 + 1 = 12 items. The numbers are written out rather than taken from those
    // arrays, so an item added to one of them must be added here too if it is to start grey. kNew,
    // kOpen and kExit are left out, since without them there would be no way to get a set or to
    // leave from the menu.
    for (int id : {kClose, kAmounts, kAddRemove, kSavedReport, kSolutionReport, kWorking, kMatrix, kNutrients,
                   kFeedstuffs, kAllFeedstuffs, kSaveAs, kSave})
        DISABLEITEM(id);
    // The reference matrix starts as the marked data source and kSourceFile without a mark.
    // Nothing here links the two items, so code that changes the source has to clear one mark and
    // set the other.
    CHECKITEM(kSourceReference);
}

}  // namespace multimix
