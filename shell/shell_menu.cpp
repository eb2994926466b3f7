#include "shell/shell_menu.h"

#include "core/gui/menu_table.h"

using namespace shellmenu;

using namespace menutable;

EMPTYSHELLMENU_ACCELERATOR::EMPTYSHELLMENU_ACCELERATOR()
    : ACCELERATOR(QStringLiteral("EmptyShellMenu_Accelerator"),
                  {{Qt::CTRL | Qt::Key_Y, kNew},        {Qt::CTRL | Qt::Key_A, kOpen},       {Qt::CTRL | Qt::Key_P, kClose},
                   {Qt::CTRL | Qt::Key_K, kSave},       {Qt::CTRL | Qt::Key_F, kSaveAs},     {Qt::CTRL | Qt::Key_X, kExit},
                   {Qt::CTRL | Qt::Key_V, kFeedstuffs}, {Qt::CTRL | Qt::Key_B, kNutrients},  {Qt::CTRL | Qt::Key_M, kMatrix},
                   {Qt::CTRL | Qt::Key_D, kWorking},    {Qt::CTRL | Qt::Key_T, kReportPad},  {Qt::Key_F1, kHelpIndex},
                   {Qt::Key_F2, kHelpContents},         {Qt::Key_F4, kAbout}}) {}

MenuResource EMPTYSHELLMENU::resource() {
    return {
        popup(kFile, QStringLiteral("&Dosya"), QStringLiteral("Dosya işlemleri"),
              {
                  cmd(kNew, "YENIDOSYAGIR", QStringLiteral("&Yeni...\tCtrl+Y"), QStringLiteral("Yeni bir veri dosyası aç")),
                  sep(),
                  cmd(kOpen, "FILEOPEN", QStringLiteral("&Aç...\tCtrl+A"), QStringLiteral("Mevcut bir veri dosyası aç")),
                  cmd(kClose, "FILECLOSE", QStringLiteral("Ka&pat...\tCtrl+P"), QStringLiteral("Açık veri dosyasını kapat")),
                  sep(),
                  cmd(kSave, "KAYDET", QStringLiteral("&Kaydet...\tCtrl+K"), QStringLiteral("Değişiklikleri kaydet")),
                  cmd(kSaveAs, "FKAYDET", QStringLiteral("&Farklı Kaydet\tCtrl+F"),
                      QStringLiteral("Açık veri dosyasını farklı kaydet")),
                  sep(),
                  cmd(kExit, "FILEEXIT", QStringLiteral("&Çıkış...\tCtrl+X"), QStringLiteral("Programı sonlandır ")),
              }),
        popup(kProblem, QStringLiteral("Aktif Problem &Girişleri"), QStringLiteral("Aktif problem verileri girilir"),
              {
                  cmd(kFeedstuffs, "YM_GIRIS", QStringLiteral("Yem Maddesi &Verileri\tCtrl+V"),
                      QStringLiteral("Yem maddesi verileri girişi...")),
                  cmd(kNutrients, "BM_GIRIS", QStringLiteral("&Besin Maddesi Verileri\tCtrl+B"),
                      QStringLiteral("Besin maddesi verileri girişi...")),
                  sep(),
                  cmd(kMatrix, "AMAT_GIRIS", QStringLiteral("Aktif &Matris Yazımı\tCtrl+M"),
                      QStringLiteral("Aktif matris yazım penceresini çağır")),
                  sep(),
                  cmd(kWorking, "YM_BM_BIR_GIRIS", QStringLiteral("Yem Mad&desi + Besin Maddesi\tCtrl+D"),
                      QStringLiteral("Yem maddesi ve besin maddesi verileri birlikte...")),
              }),
        popup(kReports, QStringLiteral("&Rapor Hazırla"), QStringLiteral("Program raporları hazırlanır"),
              {
                  cmd(kFormula, "COZUM", QStringLiteral("Yem &Formülü"),
                      QStringLiteral("Yem formülü için çözüm iterasyonları başlat ve sonuç raporu hazırla")),
                  sep(),
                  cmd(kMatrixReport, "AMATREPORT", QStringLiteral("&Aktif Matris"), QStringLiteral("Aktif matris raporu hazırla")),
                  sep(),
                  cmd(kPriceList, "HMFIATLIST", QStringLiteral("&Ham Madde Fiyat Listesi"),
                      QStringLiteral("Yem maddeleri fiyat listesi raporu hazırla")),
              }),
        popup(kResults, QStringLiteral("&Sonuçlar"), QStringLiteral("Sonuç gözlemi"),
              {
                  cmd(kReportPad, "REPORTPAD", QStringLiteral("&Tekst Editörü'nde\tCtrl+T"),
                      QStringLiteral("Sonuçları tekst editörününde gözle ve yazdır")),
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
                  cmd(kAddCode, "EXDOKODEKLE", QStringLiteral("Kod &Ekle"),
                      QStringLiteral("Dışarıdan eklenen veri dosyalarına kod ver")),
                  sep(),
                  cmd(kSavePosition, "SAVESCREENSIZEPOS", QStringLiteral("&Pencere Boyutlarını Sakla"),
                      QStringLiteral("Pencere boyutlarını sakla")),
              }),
        popup(kHelp, QStringLiteral("&Yardım"), QString(),
              {
                  cmd(kHelpIndex, "HELPINDEX", QStringLiteral("&İndeks\tF1"), QStringLiteral("Yardım indeksi")),
                  cmd(kHelpContents, "HELPCONTENTS", QStringLiteral("İçin&dekiler\tF2"), QStringLiteral("İçindekiler listesi")),
                  sep(),
                  cmd(kAbout, "OHAKKINDA", QStringLiteral("&Hakkında...\tF4"),
                      QStringLiteral("Ruduva_Rir 2.8 hakkında genel bilgi diyaloğunu çağır")),
              }),
    };
}

EMPTYSHELLMENU::EMPTYSHELLMENU(QObject* parent) : DCMENU(QStringLiteral("EmptyShellMenu"), resource(), parent) {
    setToolbar(flatToolbar(QStringLiteral("EmptyShellMenu_Toolbar"), Bands::On, {
        {43, kExit, "Çıkış..."},
        {0, 0, nullptr},
        {1, kNew, "Yeni bir veri dosyası aç"},
        {2, kOpen, "Mevcut bir veri dosyası aç"},
        {3, kClose, "Açık veri dosyasını kapat"},
        {4, kSave, "Değişiklikleri kaydet"},
        {35, kSaveAs, "Farklı kaydet"},
        {0, 0, nullptr},
        {65, kFeedstuffs, "Yem maddesi verileri"},
        {67, kNutrients, "Besin maddesi verileri"},
        {27, kMatrix, "Aktif matris yazımı"},
        {64, kWorking, "Yem maddesi - besin maddesi verileri birlikte"},
        {0, 0, nullptr},
        {91, kFormula, "Çözüm raporu"},
        {6, kReportPad, "Rapor editörü"},
        {0, 0, nullptr},
        {71, kSavePosition, "Pencere boyutlarını sakla"},
        {0, 0, nullptr},
        {120, kHelpIndex, "Yardım indeksi"},
    }));
    setAccelerator(EMPTYSHELLMENU_ACCELERATOR());

    for (int id : {kClose, kMatrixReport, kFormula, kWorking, kMatrix, kNutrients, kFeedstuffs, kSaveAs, kSave})
        DISABLEITEM(id);
    CHECKITEM(kSourceReference);
}

DCTOOLBAR* EMPTYSHELLMENU::shellToolbar() const { return dynamic_cast<DCTOOLBAR*>(toolbar()); }
