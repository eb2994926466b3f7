/*
 * Builds a report editor's menu bar, toolbar and shortcut keys, and a variant of its text context
 * menu, as static data handed to the menu base classes. Items, buttons and keys meet only through
 * the command ids: a constant such as kCopy names the menu entry, the toolbar row and the Ctrl+C
 * entry alike. Each menu class has a static resource() that returns the item tree, and its
 * constructor passes that tree to the base before anything else is set. The context menu has no
 * tree of its own: it copies the one of its base class and rewrites two captions.
 */
#include "multimix/report_pad_menu.h"

#include <QHash>

#include "core/gui/menu_table.h"

namespace multimix {

using namespace padmenu;
using namespace menutable;

namespace {

// A popup registered under the name of its command.
MenuResourceItem namedPopup(int id, const QString& name, const QString& caption, const QString& description,
                            const QString& help, const QList<MenuResourceItem>& children) {
    // The four label strings share one type, so swapped arguments still compile: the order is
    // name, caption, description, help. Description and help may be empty, as for kTools.
    return MenuResourceItem::popup(id, HYPERLABEL{name, caption, description, help}, children);
}

// An alignment command (its name is not Latin-1).
MenuResourceItem alignCommand(int id, const QString& name, const QString& caption, const QString& description) {
    // The help field is left empty, so these entries carry no help name, unlike kCut, which passes
    // "Cut".
    return MenuResourceItem::command(id, HYPERLABEL{name, caption, description, QString()});
}

// The entries of a menu structure with the captions of some commands replaced.
void recaption(QList<MenuResourceItem>& items, const QHash<int, QString>& captions) {
    // Iterates by reference because the items are changed in place; a copy in the loop would lose
    // the new captions.
    for (MenuResourceItem& item : items) {
        // Only commands are renamed: a popup whose id is in the table keeps its caption. The
        // contains() test matters because value() gives an empty string for an absent id, which
        // would blank every caption not listed.
        if (item.kind == MenuResourceItem::Kind::Command && captions.contains(item.id)) {
            item.caption = captions.value(item.id);
            // The caption is held twice, in the item and in its label; both are written so that
            // they stay equal.
            item.label.caption = item.caption;
        }
        // Descends for every kind of item, so a command inside a nested popup is reached too. An
        // item without children passes an empty list, which ends the recursion.
        recaption(item.children, captions);
    }
}

}  // namespace

// The key texts the user sees are written separately, after the tab in the menu captions:
// "&Kes\tCtrl+X" belongs to the kCut entry here, "&İndeks\tF1" to kHelpIndex. A key changed in one
// place must be changed in the other as well.
MM_STANDARDPADMENU_ACCELERATOR::MM_STANDARDPADMENU_ACCELERATOR()
    : ACCELERATOR(QStringLiteral("StandardPadMenu_Accelerator"),
                  {{QKeySequence(Qt::CTRL | Qt::Key_X), kCut},
                   {QKeySequence(Qt::CTRL | Qt::Key_C), kCopy},
                   {QKeySequence(Qt::CTRL | Qt::Key_V), kPaste},
                   {QKeySequence(Qt::Key_F1), kHelpIndex},
                   {QKeySequence(Qt::Key_F2), kHelpContents},
                   {QKeySequence(Qt::Key_F3), kContextHelp},
                   {QKeySequence(Qt::Key_F4), kAbout}}) {}

// Returns a new tree on each call and reads no object state. List order is the order of the
// entries, and nesting gives the submenus: kAlign is a popup inside the kEdit popup, so its three
// commands lie two levels below the bar. The alignment names come from functions of the global
// padmenu namespace, which keeps them the same strings as the ones used there.
MenuResource MM_STANDARDPADMENU::resource() {
    return {
        namedPopup(kFile, QStringLiteral("FILE"), QStringLiteral("&Dosya"), QString(), QStringLiteral("File"),
                   {
                       cmd(kNew, "RE_FILENEW", QStringLiteral("&Yeni..."), QStringLiteral("Yeni bir dosya oluştur"),
                           QStringLiteral("File_New")),
                       sep(),
                       cmd(kOpen, "RE_FILEOPEN", QStringLiteral("&Aç..."), QStringLiteral("Bir dosya aç"),
                           QStringLiteral("File_Open")),
                       cmd(kClose, "CLOSE", QStringLiteral("Ka&pat"), QStringLiteral("Açık dosyayı kapat")),
                       sep(),
                       cmd(kSave, "RTFSAVE", QStringLiteral("&Kaydet"), QStringLiteral("Açık dosyadaki değişiklikleri kaydet"),
                           QStringLiteral("File_Save")),
                       cmd(kSaveAs, "RTFSAVEAS", QStringLiteral("&Farklı Kaydet"),
                           QStringLiteral("Farklı kaydet diyaloğunu çağır"), QStringLiteral("File_Save_As")),
                       sep(),
                       cmd(kPrint, "FILEPRINT", QStringLiteral("Ya&zdır..."), QStringLiteral("Mevcut metni yazdır"),
                           QStringLiteral("File_Print")),
                       cmd(kPrinterSetup, "FILEPRINTERSETUP", QStringLiteral("Yazıcı &Ayarı"),
                           QStringLiteral("Yazıcı ayarları diyaloğunu çağır"), QStringLiteral("File_Printer_Setup")),
                       sep(),
                       cmd(kExit, "CLOSEALL", QStringLiteral("&Çıkış..."),
                           QStringLiteral("Tüm alt pencereleri kapat ve ana menüye dön")),
                   }),
        namedPopup(kEdit, QStringLiteral("EDIT"), QStringLiteral("&Yazım"), QStringLiteral("Yazım işlemleri"),
                   QStringLiteral("Edit"),
                   {
                       cmd(kCut, "CUT", QStringLiteral("&Kes\tCtrl+X"), QStringLiteral("Panoya kopyala ve sil"),
                           QStringLiteral("Cut")),
                       cmd(kCopy, "COPY", QStringLiteral("Ko&pyala\tCtrl+C"), QStringLiteral("Panoya kopyala"),
                           QStringLiteral("Copy")),
                       cmd(kPaste, "PASTE", QStringLiteral("&Yapıştır\tCtrl+V"), QStringLiteral("Panodan yapıştır"),
                           QStringLiteral("Paste")),
                       sep(),
                       cmd(kFont, "SETFONT", QStringLiteral("&Font"), QStringLiteral("Font diyaloğunu çağır"),
                           QStringLiteral("SetFont")),
                       cmd(kMargins, "SETMARGINS", QStringLiteral("&Marjlar"), QStringLiteral("Sayfa maj ayarı diyaloğunu çağır")),
                       namedPopup(kAlign, QStringLiteral("YAZıM_DÜZENLE"), QStringLiteral("&Düzenle"), QString(), QString(),
                                  {
                                      alignCommand(kAlignLeft, ::padmenu::alignLeftCommand(), QStringLiteral("&Sol"), QString()),
                                      alignCommand(kAlignCentre, ::padmenu::alignCentreCommand(), QStringLiteral("&Orta"),
                                                   QStringLiteral("Ortala")),
                                      alignCommand(kAlignRight, ::padmenu::alignRightCommand(), QStringLiteral("Sa&ğ"),
                                                   QStringLiteral("Sağa daya")),
                                  }),
                       sep(),
                       cmd(kSelectAll, "SELECTALL", QStringLiteral("&Tümünü Seç"),
                           QStringLiteral("Rapor editöründeki metnin tamamını seç...")),
                   }),
        namedPopup(kWindow, QStringLiteral("WINDOW"), QStringLiteral("&Pencere"), QStringLiteral("Alt pencereleri düzenle"),
                   QString(),
                   {
                       cmd(kCascade, "WINDOWCASCADE", QStringLiteral("&Küçült"), QStringLiteral("Alt pencereyi küçült"),
                           QStringLiteral("WindowCascade")),
                       sep(),
                       cmd(kTile, "WINDOWTILE", QStringLiteral("&Diz..."), QStringLiteral("Alt pencereleri dizili olarak düzenle"),
                           QStringLiteral("WindowTile")),
                   }),
        namedPopup(kTools, QStringLiteral("_ARAÇLAR"), QStringLiteral("&Araçlar"), QString(), QString(),
                   {
                       cmd(kCalculator, "WIN_HESMAK", QStringLiteral("&Hesap Makinesi"), QStringLiteral("Hesap makinesini çağır")),
                   }),
        namedPopup(kHelp, QStringLiteral("HELP"), QStringLiteral("&Yardım"), QString(), QString(),
                   {
                       cmd(kHelpIndex, "HELPINDEX", QStringLiteral("&İndeks\tF1"), QStringLiteral("Yardım indeksi")),
                       cmd(kHelpContents, "HELPCONTENTS", QStringLiteral("İçin&dekiler\tF2"), QStringLiteral("İçindekiler listesi")),
                       cmd(kContextHelp, "RE_CONTEXTHELP", QStringLiteral("İ&lgili Yardım\tF3"), QStringLiteral("İlgili yardım")),
                       sep(),
                       cmd(kAbout, "PCKHAKKINDA", QStringLiteral("&Hakkında...\tF4"), QStringLiteral("Pelvan_Cok 1.0 Hakkında...")),
                   }),
    };
}

// resource() runs before the base class is constructed, which is allowed only because it is static
// and touches no member.
MM_STANDARDPADMENU::MM_STANDARDPADMENU(QObject* parent) : MENU(QStringLiteral("StandardPadMenu"), resource(), parent) {
    // Each filled row ends with a command id and its tip, and the empty rows part the groups. The
    // ids must be those of the menu tree: the "Kes" row carries kCut, the same command as the Edit
    // entry and Ctrl+X. Tips are worded apart from the captions, so a renamed menu entry leaves
    // its tip as it was.
    setToolbar(flatToolbar(QStringLiteral("StandardPadMenu_Toolbar"), Bands::Off,
                           {
                               {43, kExit, "Çıkış..."},
                               {},
                               {100, kNew, "Yeni dosya aç"},
                               {2, kOpen, "Bir dosya aç"},
                               {3, kClose, "Kapat"},
                               {4, kSave, "Kaydet"},
                               {35, kSaveAs, "Farklı kaydet"},
                               {},
                               {5, kPrint, "Yazdır"},
                               {},
                               {101, kCut, "Kes"},
                               {31, kCopy, "Kopyala"},
                               {102, kPaste, "Yapıştır"},
                               {},
                               {12, kFont, "Font ayarı"},
                               {21, kAlignLeft, "Sola daya"},
                               {22, kAlignCentre, "Ortala"},
                               {23, kAlignRight, "Sağa daya"},
                               {},
                               {48, kCalculator, "Hesap makinesi"},
                               {},
                               {120, kHelpIndex, "Yardım indeksi"},
                           }));
    setAccelerator(MM_STANDARDPADMENU_ACCELERATOR());
    // Comes in the constructor body because the item exists only once the base has taken the tree.
    // Only kSave starts greyed; kSaveAs is left as the tree gives it.
    DISABLEITEM(kSave);
}

// Hides the base function of the same name and does not override it, since static functions are
// not virtual. Callers get this version only through this class.
MenuResource MM_ED_CONT_MENU::resource() {
    // A local copy, so the new captions stay out of whatever the base class hands to others.
    MenuResource items = ::ED_CONT_MENU::resource();
    // The leading :: is needed: inside multimix, plain padmenu means the report menu's own ids,
    // not those of the context menu. Entries are matched by id, so the item kContCut becomes
    // "&Kes\tCtrl+X" while an item not listed keeps its caption. An id that the base tree does not
    // hold is passed over silently.
    recaption(items, {{::padmenu::kContCut, QStringLiteral("&Kes\tCtrl+X")},
                      {::padmenu::kContSelectAll, QStringLiteral("&Tümünü Seç")}});
    return items;
}

// The unqualified resource() is the one of this class, so the base is built from the changed
// captions. Without that function the same line would still compile, but with the base class's
// captions.
MM_ED_CONT_MENU::MM_ED_CONT_MENU(QObject* parent) : ::ED_CONT_MENU(resource(), parent) {}

}  // namespace multimix
