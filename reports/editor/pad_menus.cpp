/*
 * Builds the item trees, keys and toolbar of the report editor's two menus and hands them to the
 * menu base classes. Small helpers put each tree together; a command item pairs a numeric id with
 * a command name, caption, description and help topic. The ids tie the parts together, as
 * accelerators and toolbar buttons refer to items by id, while the command name is what the two
 * menus share for the same operation. A menu passes its tree to its base first and sets its
 * accelerator afterwards; the window's menu fills and sets its toolbar in between.
 */
#include "reports/editor/pad_menus.h"

using namespace padmenu;

namespace padmenu {
// Both menus take the alignment names from these functions, so the two cannot drift apart. The
// lowercase ı among capitals belongs to the name: toUpper() would turn it into I, and the result
// would compare unequal.
QString alignLeftCommand() { return QStringLiteral("YAZıM_DÜZENLE_SOL"); }
QString alignCentreCommand() { return QStringLiteral("YAZıM_DÜZENLE_ORTA"); }
QString alignRightCommand() { return QStringLiteral("YAZıM_DÜZENLE_SAĞ"); }
}  // namespace padmenu

namespace {

// The four texts are all QString, so a swapped pair would still compile: the order is name,
// caption, description, help. An item without a help topic, such as kClose, leaves the last one
// empty.
MenuResourceItem cmd(int id, const QString& name, const QString& caption, const QString& description,
                     const QString& help = QString()) {
    return MenuResourceItem::command(id, HYPERLABEL{name, caption, description, help});
}

// Children are items of the same type, so popups nest: kAlign sits inside kEdit.
MenuResourceItem popup(int id, const QString& name, const QString& caption, const QString& description,
                       const QString& help, const QList<MenuResourceItem>& children) {
    return MenuResourceItem::popup(id, HYPERLABEL{name, caption, description, help}, children);
}

// A separator carries no id, yet the numbering skips one where it stands: kNew is 28930, the
// separator after it falls on 28931, kOpen is 28932.
MenuResourceItem sep() { return MenuResourceItem::separator(); }

}  // namespace

// Keys are bound to item ids, not to command names. The captions of these items repeat the key
// after a tab ("&Kes...\tCtrl+X"), so a changed binding needs its caption changed too.
STANDARDPADMENU_ACCELERATOR::STANDARDPADMENU_ACCELERATOR()
    : ACCELERATOR(QStringLiteral("StandardPadMenu_Accelerator")) {
    addKey(QKeySequence(Qt::CTRL | Qt::Key_X), kCut);
    addKey(QKeySequence(Qt::CTRL | Qt::Key_C), kCopy);
    addKey(QKeySequence(Qt::CTRL | Qt::Key_V), kPaste);
    // F1 to F4 follow the order of the items in the Help popup.
    addKey(QKeySequence(Qt::Key_F1), kHelpIndex);
    addKey(QKeySequence(Qt::Key_F2), kHelpContents);
    addKey(QKeySequence(Qt::Key_F3), kContextHelp);
    addKey(QKeySequence(Qt::Key_F4), kAbout);
}

// Ids run in reading order through the tree, a popup ahead of its children, from kFile 28929 to
// kAbout 28967; an item added in between finds no free number except those skipped at separators.
MenuResource STANDARDPADMENU::resource() {
    return {
        popup(kFile, QString(), QStringLiteral("&Dosya"), QString(), QStringLiteral("File"),
              {
                  cmd(kNew, QStringLiteral("RE_FILENEW"), QStringLiteral("&Yeni..."), QStringLiteral("Yeni bir dosya oluştur"),
                      QStringLiteral("File_New")),
                  sep(),
                  cmd(kOpen, QStringLiteral("RE_FILEOPEN"), QStringLiteral("&Aç..."), QStringLiteral("Mevcut bir dosya aç"),
                      QStringLiteral("File_Open")),
                  cmd(kClose, QStringLiteral("CLOSE"), QStringLiteral("Ka&pat"), QStringLiteral("Açık dosyayı kapat")),
                  sep(),
                  cmd(kSave, QStringLiteral("RTFSAVE"), QStringLiteral("&Kaydet"),
                      QStringLiteral("Açık dosyadaki değişiklikleri kaydet"), QStringLiteral("File_Save")),
                  cmd(kSaveAs, QStringLiteral("RTFSAVEAS"), QStringLiteral("&Farklı Kaydet"),
                      QStringLiteral("Açık rapor dosyasını farklı kaydet"), QStringLiteral("File_Save_As")),
                  sep(),
                  cmd(kPrint, QStringLiteral("FILEPRINT"), QStringLiteral("Ya&zdır..."), QStringLiteral("Mevcut metni yazdır"),
                      QStringLiteral("File_Print")),
                  cmd(kPrinterSetup, QStringLiteral("FILEPRINTERSETUP"), QStringLiteral("Yazıcı &Ayarı"),
                      QStringLiteral("Yazıcı ayarları diyaloğunu çağır"), QStringLiteral("File_Printer_Setup")),
                  sep(),
                  cmd(kExit, QStringLiteral("CLOSEALL"), QStringLiteral("&Çıkış..."),
                      QStringLiteral("Tüm alt pencereleri kapat ve ana menüye dön.")),
              }),
        popup(kEdit, QString(), QStringLiteral("&Yazım"), QStringLiteral("Yazım işlemleri"), QStringLiteral("Edit"),
              {
                  cmd(kCut, QStringLiteral("CUT"), QStringLiteral("&Kes...\tCtrl+X"), QStringLiteral("Panoya kopyala ve sil"),
                      QStringLiteral("Cut")),
                  cmd(kCopy, QStringLiteral("COPY"), QStringLiteral("Ko&pyala\tCtrl+C"), QStringLiteral("Panoya kopyala"),
                      QStringLiteral("Copy")),
                  cmd(kPaste, QStringLiteral("PASTE"), QStringLiteral("&Yapıştır\tCtrl+V"), QStringLiteral("Panodan yapıştır"),
                      QStringLiteral("Paste")),
                  sep(),
                  cmd(kFont, QStringLiteral("SETFONT"), QStringLiteral("&Font"), QStringLiteral("Font diyaloğunu çağır"),
                      QStringLiteral("SetFont")),
                  sep(),
                  cmd(kMargins, QStringLiteral("SETMARGINS"), QStringLiteral("&Marjlar"),
                      QStringLiteral("Sayfa maj ayarı diyaloğunu çağır")),
                  popup(kAlign, QStringLiteral("YAZıM_DÜZENLE"), QStringLiteral("&Düzenle"), QString(), QString(),
                        {
                            cmd(kAlignLeft, alignLeftCommand(), QStringLiteral("&Sol"), QString()),
                            cmd(kAlignCentre, alignCentreCommand(), QStringLiteral("&Orta"), QStringLiteral("Ortala")),
                            cmd(kAlignRight, alignRightCommand(), QStringLiteral("Sa&ğ"), QStringLiteral("Sağa daya")),
                        }),
                  sep(),
                  cmd(kSelectAll, QStringLiteral("SELECTALL"), QStringLiteral("&Tümünü Seç"),
                      QStringLiteral("Rapor editöründeki metnin tamamını seç...")),
              }),
        popup(kWindow, QString(), QStringLiteral("&Pencere"), QStringLiteral("Alt pencereleri düzenle"), QString(),
              {
                  cmd(kCascade, QStringLiteral("WINDOWCASCADE"), QStringLiteral("&Küçült"), QStringLiteral("Alt pencereyi küçült"),
                      QStringLiteral("WindowCascade")),
                  sep(),
                  cmd(kTile, QStringLiteral("WINDOWTILE"), QStringLiteral("&Diz..."),
                      QStringLiteral("Alt pencereleri dizili olarak düzenle"), QStringLiteral("WindowTile")),
              }),
        popup(kTools, QString(), QStringLiteral("&Araçlar"), QString(), QString(),
              {
                  cmd(kCalculator, QStringLiteral("WIN_HESMAK"), QStringLiteral("&Hesap Makinesi"),
                      QStringLiteral("Hesap makinesini çağır")),
              }),
        popup(kHelp, QString(), QStringLiteral("&Yardım"), QString(), QString(),
              {
                  cmd(kHelpIndex, QStringLiteral("HELPINDEX"), QStringLiteral("&İndeks\tF1"), QStringLiteral("Yardım indeksi")),
                  cmd(kHelpContents, QStringLiteral("HELPCONTENTS"), QStringLiteral("İçin&dekiler\tF2"),
                      QStringLiteral("İçindekiler listesi")),
                  cmd(kContextHelp, QStringLiteral("RE_CONTEXTHELP"), QStringLiteral("İ&lgili Yardım\tF3"),
                      QStringLiteral("İlgili yardım")),
                  sep(),
                  cmd(kAbout, QStringLiteral("OHAKKINDA"), QStringLiteral("&Hakkında...\tF4"),
                      QStringLiteral("Ruduva_Rir 2.8 Hakkında ")),
              }),
    };
}

// resource() runs before the DCMENU base exists, which works because it is static and touches no
// member.
STANDARDPADMENU::STANDARDPADMENU(QObject* parent) : DCMENU(QStringLiteral("StandardPadMenu"), resource(), parent) {
    // Made without a parent and held in a local pointer until setToolbar below, so leaving the
    // constructor before that call would leak it.
    auto* toolbar = new DCTOOLBAR();
    toolbar->setObjectName(QStringLiteral("StandardPadMenu_Toolbar"));
    toolbar->BUTTONSTYLE(1);
    toolbar->FLAT(true);
    toolbar->ENABLEBANDS(false);
    // Rows in the order they are appended: image number, id of the menu item, tip. A row with
    // image 0 also has id 0 and no tip, and stands between groups of buttons.
    const struct {
        int image;
        int id;
        const char* tip;
    } buttons[] = {
        {43, kExit, "Çıkış..."},
        {0, 0, nullptr},
        {100, kNew, "Yeni dosya aç"},
        {2, kOpen, "Bir dosya aç"},
        {3, kClose, "Kapat"},
        {4, kSave, "Kaydet"},
        {35, kSaveAs, "Farklı kaydet"},
        {0, 0, nullptr},
        {5, kPrint, "Yazdır"},
        {0, 0, nullptr},
        {101, kCut, "Kes"},
        {31, kCopy, "Kopyala"},
        {102, kPaste, "Yapıştır"},
        {0, 0, nullptr},
        {12, kFont, "Font ayarı"},
        {21, kAlignLeft, "Sola daya"},
        {22, kAlignCentre, "Ortala"},
        {23, kAlignRight, "Sağa daya"},
        {0, 0, nullptr},
        {48, kCalculator, "Hesap makinesi"},
        {0, 0, nullptr},
        {120, kHelpIndex, "Yardım indeksi"},
    };
    for (const auto& b : buttons) {
        toolbar->APPENDITEM(b.image, b.id);
        // The tip is addressed by the same image and id as the entry just appended. The tips are
        // char literals with Turkish letters, hence fromUtf8: read as Latin-1 they would come out
        // garbled.
        if (b.image != 0) toolbar->ADDTIPTEXT(b.image, b.id, QString::fromUtf8(b.tip));
    }
    setToolbar(toolbar);
    setAccelerator(STANDARDPADMENU_ACCELERATOR());
}

// Null when toolbar() answers null or something other than a DCTOOLBAR.
DCTOOLBAR* STANDARDPADMENU::padToolbar() const { return dynamic_cast<DCTOOLBAR*>(toolbar()); }

// Binds the kCont ids: Ctrl+X gives 29102 here but 28943 in the window's menu. The function keys
// are left out, as this menu has no help items.
ED_CONT_MENU_ACCELERATOR::ED_CONT_MENU_ACCELERATOR() : ACCELERATOR(QStringLiteral("ED_Cont_Menu_Accelerator")) {
    addKey(QKeySequence(Qt::CTRL | Qt::Key_X), kContCut);
    addKey(QKeySequence(Qt::CTRL | Qt::Key_C), kContCopy);
    addKey(QKeySequence(Qt::CTRL | Qt::Key_V), kContPaste);
}

// Repeats editing commands of the window's menu under the same names but with ids of their own
// (29093 to 29106), so an id tells which menu it belongs to. Here too a separator uses up a
// number: kContFont is 29094, kContMargins 29096.
MenuResource ED_CONT_MENU::resource() {
    return {
        popup(kContEdit, QString(), QStringLiteral("&Yazım"), QStringLiteral("Yazım "), QStringLiteral("Edit"),
              {
                  cmd(kContFont, QStringLiteral("SETFONT"), QStringLiteral("&Font..."), QStringLiteral("Font diyaloğunu çağır"),
                      QStringLiteral("Undo")),
                  sep(),
                  cmd(kContMargins, QStringLiteral("SETMARGINS"), QStringLiteral("&Marjlar"),
                      QStringLiteral("Sayfa maj ayarı diyaloğunu çağır")),
                  popup(kContAlign, QStringLiteral("YAZıM_DÜZENLE"), QStringLiteral("&Düzenle"), QString(), QString(),
                        {
                            cmd(kContAlignLeft, alignLeftCommand(), QStringLiteral("&Sol"), QStringLiteral("Sola daya")),
                            cmd(kContAlignCentre, alignCentreCommand(), QStringLiteral("&Orta"), QStringLiteral("Ortala")),
                            cmd(kContAlignRight, alignRightCommand(), QStringLiteral("Sa&ğ"), QStringLiteral("Sağa daya")),
                        }),
                  sep(),
                  cmd(kContCut, QStringLiteral("CUT"), QStringLiteral("&Kes...\tCtrl+X"), QStringLiteral("Panoya kopyala ve sil"),
                      QStringLiteral("Cut")),
                  cmd(kContCopy, QStringLiteral("COPY"), QStringLiteral("Ko&pyala\tCtrl+C"), QStringLiteral("Panoya kopyala"),
                      QStringLiteral("Copy")),
                  cmd(kContPaste, QStringLiteral("PASTE"), QStringLiteral("&Yapıştır\tCtrl+V"),
                      QStringLiteral("Panodan yapıştır"), QStringLiteral("Paste")),
                  sep(),
                  cmd(kContSelectAll, QStringLiteral("SELECTALL"), QStringLiteral("Tümünü &Seç"),
                      QStringLiteral("Rapor editöründeki metnin tamamını seç..."), QStringLiteral("Append")),
              }),
    };
}

// This resource() is the static method; in the constructor below, the parameter of that name hides
// it.
ED_CONT_MENU::ED_CONT_MENU(QObject* parent) : ED_CONT_MENU(resource(), parent) {}

// Both ways of making the menu end here, so a variant gets the same menu name and keys. The keys
// stay bound to kContCut, kContCopy and kContPaste whatever the structure holds, so a variant has
// to keep those ids.
ED_CONT_MENU::ED_CONT_MENU(const MenuResource& resource, QObject* parent)
    : MENU(QStringLiteral("ED_Cont_Menu"), resource, parent) {
    setAccelerator(ED_CONT_MENU_ACCELERATOR());
}
