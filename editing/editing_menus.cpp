/*
 * Builds the menu bars, context menus, toolbars and key tables of the feedstuff, nutrient, matrix
 * and working windows. A command's number ties its parts together: the same constant stands in the
 * menu item, the toolbar button and the key entry, so all three must name the same one. The
 * helpers at the top write the pieces several windows share, and each resource() puts its popups
 * together from them. The constructors pass resource() to the base first and then set the toolbar
 * and the key table, where the menu has them. The feedstuff and matrix context menus reuse the
 * numbers of their main menus, while the nutrient context menu has numbers of its own.
 */
#include "editing/editing_menus.h"

#include "core/gui/menu_table.h"

using namespace editingmenu;

namespace {

using namespace menutable;

// "&Kes...", "Ko&pyala", "&Yapıştır" at three numbers from `cut` on: with their keys and help keywords
// in the main menus, plain in the context menus.
QList<MenuResourceItem> clipboardItems(int cut, const QString& cutDescription, bool mainMenu) {
    // The tab parts the caption from its key text: "&Kes..." with "Ctrl+X" gives "&Kes...\tCtrl+X"
    // in a main menu and plain "&Kes..." in a context menu. The key text here and the entry in
    // clipboardKeys are written separately, so a changed key must be changed in both.
    auto caption = [mainMenu](const char* text, const char* key) {
        // The captions hold Turkish letters such as the "ı" in "Yapıştır", which take more than
        // one byte, so they are read as UTF-8; the key names are plain ASCII and Latin-1 is
        // enough.
        return QString::fromUtf8(text) + (mainMenu ? QStringLiteral("\t") + QLatin1String(key) : QString());
    };
    // Cut, copy and paste take cut, cut + 1 and cut + 2 in this order. editingButtons and
    // clipboardKeys count the same way, so a menu's three clipboard constants must be consecutive;
    // otherwise a button or key would carry the number of another command. A null keyword leaves
    // the context-menu item without a help keyword.
    return {cmd(cut, "CUT", caption("&Kes...", "Ctrl+X"), cutDescription, mainMenu ? "Cut" : nullptr),
            cmd(cut + 1, "COPY", caption("Ko&pyala", "Ctrl+C"), QStringLiteral("Panoya kopyala"), mainMenu ? "Copy" : nullptr),
            cmd(cut + 2, "PASTE", caption("&Yapıştır", "Ctrl+V"), QStringLiteral("Panodan yapıştır"), mainMenu ? "Paste" : nullptr)};
}

// "&Yardım": index, contents and related help at three numbers from `index` on, then the About item.
MenuResourceItem helpPopup(int id, const QString& description, int index, const QString& contextDescription, int about,
                           const QString& aboutDescription) {
    // The three help items must have consecutive numbers, because editingKeys gives F1, F2 and F3
    // to index, index + 1 and index + 2. About has a separate number and need not follow them. The
    // F-keys in the captions are fixed here, so this popup suits only a menu whose key table comes
    // from editingKeys.
    return popup(id, QStringLiteral("&Yardım"), description,
                 {
                     cmd(index, "HELPINDEX", QStringLiteral("&İndeks\tF1"), QStringLiteral("Yardım indeksi")),
                     cmd(index + 1, "HELPCONTENTS", QStringLiteral("İçin&dekiler\tF2"), QStringLiteral("İçindekiler listesi")),
                     cmd(index + 2, "CONTEXTHELP", QStringLiteral("İl&gili Yardım\tF3"), contextDescription),
                     sep(),
                     cmd(about, "OHAKKINDA", QStringLiteral("&Hakkında...\tF4"), aboutDescription),
                 });
}

// The editing windows' toolbar buttons: "Kapat" and the clipboard buttons first, the window's own
// buttons, the help index last.
QList<TOOLBAR::ButtonSpec> editingButtons(int close, int cut, const QList<TOOLBAR::ButtonSpec>& own, int helpIndex,
                                          const char* helpTip) {
    // A spec is the picture number, the command number and the tip; {0, 0, nullptr} is a
    // separator. The clipboard buttons rely on the same consecutive numbers as clipboardItems.
    QList<TOOLBAR::ButtonSpec> buttons{{43, close, "Kapat"},    {0, 0, nullptr},          {101, cut, "Kes"},
                                       {31, cut + 1, "Kopyala"}, {102, cut + 2, "Yapıştır"}, {0, 0, nullptr}};
    // The fixed part before ends with a separator and the part after begins with one, so a
    // window's own list should start and end with a button, or two separators would stand side by
    // side.
    buttons += own;
    buttons += {{0, 0, nullptr}, {120, helpIndex, helpTip}};
    return buttons;
}

// The editing windows' toolbar: flat, no bands. Each button's picture also goes to the menu item of its
// command.
DCTOOLBAR* makeToolbar(const QString& name, int close, int cut, const QList<TOOLBAR::ButtonSpec>& own, int helpIndex,
                       const char* helpTip) {
    return flatToolbar(name, Bands::Off, editingButtons(close, cut, own, helpIndex, helpTip));
}

// Ctrl+X, Ctrl+C, Ctrl+V for the three clipboard numbers from `cut` on.
QList<ACCELERATOR::Key> clipboardKeys(int cut) {
    // These are the keys that clipboardItems writes into the main-menu captions, bound to the same
    // three numbers.
    return {{Qt::CTRL | Qt::Key_X, cut}, {Qt::CTRL | Qt::Key_C, cut + 1}, {Qt::CTRL | Qt::Key_V, cut + 2}};
}

// The clipboard keys, the window's own keys, then F1, F2, F3 for the three help numbers from `index` on
// and F4 for About.
QList<ACCELERATOR::Key> editingKeys(int cut, const QList<ACCELERATOR::Key>& own, int index, int about) {
    // A window without keys of its own gets seven entries: three for the clipboard and four for
    // help and About. Its own keys must not repeat one of these seven, since nothing here looks
    // for duplicates.
    QList<ACCELERATOR::Key> keys = clipboardKeys(cut);
    keys += own;
    // The order follows helpPopup: index, contents, related help, then About with its own number.
    keys += {{Qt::Key_F1, index}, {Qt::Key_F2, index + 1}, {Qt::Key_F3, index + 2}, {Qt::Key_F4, about}};
    return keys;
}

// The text of a main-menu item or of its context-menu twin; nullptr: none.
QString pick(bool mainMenu, const char* inMainMenu, const char* inContextMenu) {
    // With mainMenu false, pick(mainMenu, "Clear", nullptr) gives a null string, so the
    // context-menu twin simply goes without that keyword or description.
    const char* text = mainMenu ? inMainMenu : inContextMenu;
    return text ? QString::fromUtf8(text) : QString();
}

// The feedstuff window's edit commands after the clipboard, the same in its "Y&azım" popup and in its
// context menu (same numbers).
QList<MenuResourceItem> feedstuffEditItems(bool mainMenu) {
    // The flag changes only wording: the key text and help keywords of the clipboard items and the
    // description of the stock item. The numbers stay the same, so both menus refer to a command
    // by one number. The trailing "Delete" of the PBSIL item is a help keyword, not a key; the key
    // table has no entry for the Del key.
    return clipboardItems(kYmCut, QStringLiteral("Panoya kopyala ve sil"), mainMenu) + QList<MenuResourceItem>{
        sep(),
        cmd(kYmAdd, "YEMMADEKLE", QStringLiteral("Yem Maddesi &Ekle"), QStringLiteral("Referans matrisden yem maddesi/maddeleri ekle")),
        cmd(kYmDelete, "PBSIL", QStringLiteral("Yem Maddesi &Sil"), QStringLiteral("Seçili yem maddesini sil"),
            QStringLiteral("Delete")),
        sep(),
        cmd(kYmStock, "YMSTOKKONT", QStringLiteral("Stokda &Var/Yok"),
            pick(mainMenu, "Seçili yem maddesinin stokta var/yok...", "Seçili yem maddesinin stokda var/yok durumu...")),
        sep(),
        cmd(kYmContent, "YMBMMUHTGOR", QStringLiteral("BM &Muhtevasını Gör"),
            QStringLiteral("Seçili yem maddesinin besin maddesi muhtevasını gör")),
    };
}

// The nutrient window's edit commands, in its "Y&azım" popup or in its context menu (numbers of their own).
QList<MenuResourceItem> nutrientEditItems(bool mainMenu) {
    // The flag also picks the number here: kBm... for the main menu, kBmc... for the context menu.
    // Code that addresses an item by number must therefore use the one that belongs to the menu at
    // hand, and a new command needs two constants.
    const bool m = mainMenu;
    // Each of the two sets needs its own run of three consecutive clipboard numbers. Only the
    // main-menu numbers appear in the key table and on the toolbar, so the context captions show
    // no keys, as with "&Temizle" against "&Temizle\tCtrl+T". Ratio and group adding have no
    // description in the context menu.
    return clipboardItems(m ? kBmCut : kBmcCut, pick(m, "Sil ve panoya kopyala", "Panoya kopyala ve sil"), m) + QList<MenuResourceItem>{
        cmd(m ? kBmClear : kBmcClear, "CLEAR", pick(m, "&Temizle\tCtrl+T", "&Temizle"),
            pick(m, "Seçili girişi temizle", "Seçili hücreyi temizle"), pick(m, "Clear", nullptr)),
        sep(),
        cmd(m ? kBmAdd : kBmcAdd, "BESMADEKLE", QStringLiteral("Besin Maddesi &Ekle"),
            pick(m, "Hazır matristen besin maddesi ekle", "Referans matristen besin maddesi ekle")),
        cmd(m ? kBmDelete : kBmcDelete, "PBSIL", QStringLiteral("Besin Maddesi &Sil"),
            QStringLiteral("Seçili besin maddesi satırını sil"), QStringLiteral("Delete")),
        sep(),
        cmd(m ? kBmRatio : kBmcRatio, "BMOEKLE", QStringLiteral("BM &Oranı Ekle..."), pick(m, "Besin maddesi oranı ekle", nullptr)),
        sep(),
        cmd(m ? kBmGroupAdd : kBmcGroupAdd, "GRPKOMEKLE", QStringLiteral("YM &Grup/Komb. Ekle"),
            pick(m, "Yem maddesi grup/kombinasyon ekle", nullptr)),
        cmd(m ? kBmGroupChange : kBmcGroupChange, "GRPKOMDEG", QStringLiteral("YM Grup/Komb. &Değiştir"),
            pick(m, "Mevcut grup/kombinasyonu değiştir", "Seçili grup/kombinasyonu değiştir")),
        sep(),
        cmd(m ? kBmUnlimited : kBmcUnlimited, "SINBMSIL", QStringLiteral("Sınır &Verilmemiş BM'leri Sil"),
            pick(m, "Çoklu karma için; sınır verilmemiş tüm besin maddelerini çıkar ",
                 "Çoklu karma için; sınır verilmemiş besin maddelerini listeden çıkart.")),
        sep(),
        cmd(m ? kBmShares : kBmcShares, "HYMADKATILIYOR", pick(m, "YM Katkı Ora&nlarını Gör", "YM Katkı &Oranlarını Gör"),
            QStringLiteral("Seçili besin maddesine yem maddelerinin oransal (%) katkısını gör")),
    };
}

}  // namespace

// ---- key tables -----------------------------------------------------------------------------------

YM_GIRMENU_ACCELERATOR::YM_GIRMENU_ACCELERATOR()
    : ACCELERATOR(QStringLiteral("Ym_GirMenu_Accelerator"), editingKeys(kYmCut, {}, kYmHelpIndex, kYmAbout)) {}

// Ctrl+T is the key that the main menu's "&Temizle" caption announces. It carries kBmClear, not
// the context menu's kBmcClear.
BM_GIRMENU_ACCELERATOR::BM_GIRMENU_ACCELERATOR()
    : ACCELERATOR(QStringLiteral("Bm_GirMenu_Accelerator"),
                  editingKeys(kBmCut, {{Qt::CTRL | Qt::Key_T, kBmClear}}, kBmHelpIndex, kBmAbout)) {}

// Only the first and last record have keys, matching the captions of kAmTop and kAmBottom;
// previous and next are reached through the menu and the toolbar.
AMAT_GIRMENU_ACCELERATOR::AMAT_GIRMENU_ACCELERATOR()
    : ACCELERATOR(QStringLiteral("AMat_GirMenu_Accelerator"),
                  editingKeys(kAmCut, {{Qt::CTRL | Qt::Key_Home, kAmTop}, {Qt::CTRL | Qt::Key_End, kAmBottom}}, kAmHelpIndex,
                              kAmAbout)) {}

// ---- feedstuff window -----------------------------------------------------------------------------

MenuResource YM_GIRMENU::resource() {
    // The command names are plain strings that match the window's slots, such as CLOSE, WIN_HESMAK
    // and OHAKKINDA in EditingWindow and PBCOZUM in EditingFrame. The compiler does not check
    // them, so a renamed slot must be renamed here too.
    return {
        popup(kYmWindow, QStringLiteral("&Pencere"), QStringLiteral("Alt pencereyi düzenle"),
              {cmd(kYmClose, "CLOSE", QStringLiteral("Ka&pat..."), QStringLiteral("Yem maddesi veri giriş penceresini kapat"))}),
        popup(kYmEdit, QStringLiteral("Y&azım"), QStringLiteral("Yazım işlemleri"), feedstuffEditItems(true),
              QStringLiteral("Edit")),
        popup(kYmTools, QStringLiteral("&Araçlar"), QString(),
              {
                  cmd(kYmSolve, "PBCOZUM", QStringLiteral("&Çözüm"), QStringLiteral("Çözüm iste...")),
                  sep(),
                  cmd(kYmCalculator, "WIN_HESMAK", QStringLiteral("&Hesap Makinesi"), QStringLiteral("Hesap makinesini çağır")),
              }),
        helpPopup(kYmHelp, QString(), kYmHelpIndex, QStringLiteral("İlgili yardım"), kYmAbout,
                  QStringLiteral("Ruduva_Rir 2.6 Hakkında")),
    };
}

QList<TOOLBAR::ButtonSpec> YM_GIRMENU::toolbarButtons() {
    // The five entries here stand between the six fixed ones in front and the two behind, which
    // makes thirteen, separators included.
    return editingButtons(kYmClose, kYmCut,
                          {{69, kYmAdd, "Yem maddesi ekle"},
                           {121, kYmDelete, "Seçili yem maddesini sil"},
                           {0, 0, nullptr},
                           {90, kYmSolve, "Çözüm"},
                           {48, kYmCalculator, "Hesap makinesi"}},
                          kYmHelpIndex, "İndeks");
}

// resource() runs before the base class is built, so it must depend on constants alone and never
// on the state of the menu object.
YM_GIRMENU::YM_GIRMENU(QObject* parent) : DCMENU(QStringLiteral("Ym_GirMenu"), resource(), parent) {
    setToolbar(flatToolbar(QStringLiteral("Ym_GirMenu_Toolbar"), Bands::Off, toolbarButtons()));
    setAccelerator(YM_GIRMENU_ACCELERATOR());
}

// Gives null when no toolbar is set or when the one set is not a DCTOOLBAR, so a caller must be
// ready for null.
DCTOOLBAR* YM_GIRMENU::editingToolbar() const { return dynamic_cast<DCTOOLBAR*>(toolbar()); }

// ---- nutrient window ------------------------------------------------------------------------------

MenuResource BM_GIRMENU::resource() {
    // The solve item is kBmSolve, which the constructor disables; the rest of the popup stays as
    // listed here.
    return {
        popup(kBmWindow, QStringLiteral("&Pencere"), QStringLiteral("Mevcut pencereyi düzenle"),
              {cmd(kBmClose, "CLOSE", QStringLiteral("Ka&pat..."), QStringLiteral("BM giriş penceresini kapat"))}),
        popup(kBmEdit, QStringLiteral("Y&azım"), QStringLiteral("Yazım işlemi"), nutrientEditItems(true),
              QStringLiteral("Edit")),
        popup(kBmTools, QStringLiteral("&Araçlar"), QString(),
              {
                  cmd(kBmSolve, "PBCOZUM", QStringLiteral("&Çözüm..."), QStringLiteral("Çözüm iste...")),
                  sep(),
                  cmd(kBmCalculator, "WIN_HESMAK", QStringLiteral("&Hesap Makinesi"), QStringLiteral("Hesap makinesini çağır")),
              }),
        helpPopup(kBmHelp, QStringLiteral("Yardım"), kBmHelpIndex, QStringLiteral("İlgili yardımı çağır"), kBmAbout,
                  QStringLiteral("Ruduva_Rir 2.6 hakkında...")),
    };
}

// Unlike the feedstuff menu, which leaves its solve item enabled, each new nutrient menu starts
// with solving disabled. A window that never enables kBmSolve keeps it that way.
BM_GIRMENU::BM_GIRMENU(QObject* parent) : DCMENU(QStringLiteral("Bm_GirMenu"), resource(), parent) {
    // makeToolbar adds the close, clipboard and help buttons around this list, so only the
    // nutrient window's own buttons are given. They use the main-menu numbers.
    setToolbar(makeToolbar(QStringLiteral("Bm_GirMenu_Toolbar"), kBmClose, kBmCut,
                           {{69, kBmAdd, "Besin maddesi ekle"},
                           {121, kBmDelete, "Seçili besin maddesini sil"},
                           {0, 0, nullptr},
                           {41, kBmRatio, "Besin maddesi oranı ekle"},
                           {81, kBmGroupAdd, "Grup veya kombinasyon ekle"},
                           {84, kBmGroupChange, "Mevcut grup veya kombinasyonu değiştir"},
                           {0, 0, nullptr},
                           {90, kBmSolve, "Çözüm"},
                           {48, kBmCalculator, "Hesap makinesi"}},
                           kBmHelpIndex, "Yardım indeksi"));
    setAccelerator(BM_GIRMENU_ACCELERATOR());
    // The nutrient window enables solving once it finds the problem solvable.
    DISABLEITEM(kBmSolve);
}

DCTOOLBAR* BM_GIRMENU::editingToolbar() const { return dynamic_cast<DCTOOLBAR*>(toolbar()); }

// ---- matrix window --------------------------------------------------------------------------------

MenuResource AMAT_GIRMENU::resource() {
    // The clipboard items come with key text and help keywords, as this is a main menu. The
    // Ctrl+Home and Ctrl+End texts must agree with AMAT_GIRMENU_ACCELERATOR. There is no solve
    // command among the tools.
    return {
        popup(kAmWindow, QStringLiteral("&Pencere"), QStringLiteral("Pencereyi düzenle"),
              {cmd(kAmClose, "CLOSE", QStringLiteral("Ka&pat..."), QStringLiteral("Matris yazım penceresini kapat"))}),
        popup(kAmEdit, QStringLiteral("Y&azım"), QStringLiteral("Yazım işlemleri"),
              clipboardItems(kAmCut, QStringLiteral("Panoya kopyala ve sil"), true) + QList<MenuResourceItem>{
                  sep(),
                  cmd(kAmTop, "GOTOP", QStringLiteral("&Başa Git\tCtrl+Home"), QStringLiteral("Başa git"), "GoTop"),
                  cmd(kAmPrevious, "GOPREVIOUS", QStringLiteral("&Önceki"), QStringLiteral("Önceki kayda git"), "SkipPrevious"),
                  cmd(kAmNext, "GONEXT", QStringLiteral("Son&raki"), QStringLiteral("Soraki kayda git"), "SkipNext"),
                  cmd(kAmBottom, "GOBOTTOM", QStringLiteral("&Sona Git\tCtrl+End"), QStringLiteral("Son kayda git"), "GoBottom"),
              },
              "Edit"),
        popup(kAmTools, QStringLiteral("&Araçlar"), QString(),
              {
                  cmd(kAmCalculator, "WIN_HESMAK", QStringLiteral("&Hesap Makinesi"), QStringLiteral("Hesap makinesini çağır")),
                  sep(),
                  cmd(kAmLink, "BMBAGLA", QStringLiteral("&BM Bağla..."),
                      QStringLiteral("Besin maddesi bağlayıp yeni muhteva elde edilir")),
              }),
        helpPopup(kAmHelp, QStringLiteral("Yardım"), kAmHelpIndex, QStringLiteral("İlgili yardım"), kAmAbout,
                  QStringLiteral("Ruduva_Rir 2.6 hakkında...")),
    };
}

QList<TOOLBAR::ButtonSpec> AMAT_GIRMENU::toolbarButtons() {
    // The four record buttons run first, previous, next, last, in the same order as the "Y&azım"
    // popup, and use its numbers.
    return editingButtons(kAmClose, kAmCut,
                          {{129, kAmTop, "Başa git"},
                           {127, kAmPrevious, "Bir önceki kayda git"},
                           {128, kAmNext, "Bir sonraki kayda git"},
                           {130, kAmBottom, "Son kayda git"},
                           {0, 0, nullptr},
                           {48, kAmCalculator, "Hesap makinesi"},
                           {41, kAmLink, "Besin maddesi bağla"}},
                          kAmHelpIndex, "Yardım indeksi");
}

AMAT_GIRMENU::AMAT_GIRMENU(QObject* parent) : DCMENU(QStringLiteral("AMat_GirMenu"), resource(), parent) {
    setToolbar(flatToolbar(QStringLiteral("AMat_GirMenu_Toolbar"), Bands::Off, toolbarButtons()));
    setAccelerator(AMAT_GIRMENU_ACCELERATOR());
}

DCTOOLBAR* AMAT_GIRMENU::editingToolbar() const { return dynamic_cast<DCTOOLBAR*>(toolbar()); }

// ---- context menus --------------------------------------------------------------------------------

MenuResource YM_CONT_MENU::resource() {
    // A context menu is a single top popup holding the commands. It takes the main menu's kYmEdit,
    // and its items share their numbers with the main menu too.
    return {popup(kYmEdit, QStringLiteral("&Yazım"), QStringLiteral("Yem maddesi veri giriş penceresi içerik menüsü"),
                  feedstuffEditItems(false), QStringLiteral("Edit"))};
}

YM_CONT_MENU::YM_CONT_MENU(QObject* parent) : MENU(QStringLiteral("YM_Cont_Menu"), resource(), parent) {}

MenuResource BM_CONT_MENU::resource() {
    // The popup has its own number, kBmcEdit, in line with the separate numbers of its items.
    return {popup(kBmcEdit, QStringLiteral("&Yazım"), QStringLiteral("Besin maddesi verileri yazımı"),
                  nutrientEditItems(false), QStringLiteral("Edit"))};
}

BM_CONT_MENU::BM_CONT_MENU(QObject* parent) : MENU(QStringLiteral("BM_Cont_Menu"), resource(), parent) {}

MenuResource AM_CON_MENU::resource() {
    // The clipboard and link commands keep the main menu's numbers; the four record moves are left
    // to the main menu and the toolbar.
    return {popup(kAmEdit, QStringLiteral("&Yazım"), QStringLiteral("Aktif matris yazım işlemleri"),
                  clipboardItems(kAmCut, QStringLiteral("Panoya kopyala ve sil"), false) + QList<MenuResourceItem>{
                      sep(),
                      cmd(kAmLink, "BMBAGLA", QStringLiteral("&BM Bağla..."),
                          QStringLiteral("Besin maddesi bağlayıp yeni muhteva elde etme"), "Delete"),
                  },
                  "Edit")};
}

AM_CON_MENU::AM_CON_MENU(QObject* parent) : MENU(QStringLiteral("AM_Con_Menu"), resource(), parent) {}

// ---- working window -------------------------------------------------------------------------------

YM_BM_BIR_MENU_ACCELERATOR::YM_BM_BIR_MENU_ACCELERATOR()
    : ACCELERATOR(QStringLiteral("Ym_Bm_Bir_Menu_Accelerator"), {{Qt::Key_F1, kWwHelpIndex}}) {}

MenuResource YM_BM_BIR_MENU::resource() {
    // The help items are written out because helpPopup would put F2, F3 and F4 into the captions,
    // while this window's key table binds F1 alone. Each item has a named constant, so the help
    // numbers need not be consecutive here. There is no edit popup; clipboard commands come from
    // SCR_CON_MENU.
    return {
        popup(kWwWindow, QStringLiteral("&Pencere"), QStringLiteral("Pencere işlemleri"),
              {cmd(kWwClose, "CLOSE", QStringLiteral("Ka&pat..."), QStringLiteral("Ym - Bm birlikte gör penceresini kapat"))}),
        popup(kWwTools, QStringLiteral("&Araçlar"), QStringLiteral("Araçlar"),
              {
                  cmd(kWwSolve, "PBCOZUM", QStringLiteral("&Çözüm"), QStringLiteral("Çözüm iterasyonlarını başalt")),
                  sep(),
                  cmd(kWwCalculator, "WIN_HESMAK", QStringLiteral("&Hesap Makinesi"),
                      QStringLiteral("Windows hesap makinesini çağır")),
              }),
        popup(kWwHelp, QStringLiteral("&Yardım"), QStringLiteral("Yardım menüsü"),
              {
                  cmd(kWwHelpIndex, "HELPINDEX", QStringLiteral("&İndeks\tF1"), QStringLiteral("Yardım indeksi")),
                  cmd(kWwHelpContents, "HELPCONTENTS", QStringLiteral("İçin&dekiler"), QStringLiteral("İçindekiler")),
                  cmd(kWwContextHelp, "CONTEXTHELP", QStringLiteral("İl&gili Yardım"), QStringLiteral("İlgili yardım")),
                  sep(),
                  cmd(kWwAbout, "OHAKKINDA", QStringLiteral("&Hakkında..."), QStringLiteral("Ruduva_Rir 2.8 hakkında...")),
              }),
    };
}

// "Kapat", the solve and the calculator, the help index; a separator after "Kapat" and after the
// calculator.
QList<TOOLBAR::ButtonSpec> YM_BM_BIR_MENU::toolbarButtons() {
    // The list is complete in itself: editingButtons would add clipboard buttons, and this menu
    // has no clipboard numbers to give them.
    return {{43, kWwClose, "Kapat"},
            {0, 0, nullptr},
            {90, kWwSolve, "Çözüm"},
            {48, kWwCalculator, "Hesap makinesi"},
            {0, 0, nullptr},
            {120, kWwHelpIndex, "Yardım indeksi"}};
}

YM_BM_BIR_MENU::YM_BM_BIR_MENU(QObject* parent) : DCMENU(QStringLiteral("Ym_Bm_Bir_Menu"), resource(), parent) {
    setToolbar(flatToolbar(QStringLiteral("Ym_Bm_Bir_Menu_Toolbar"), Bands::Off, toolbarButtons()));
    setAccelerator(YM_BM_BIR_MENU_ACCELERATOR());
}

DCTOOLBAR* YM_BM_BIR_MENU::editingToolbar() const { return dynamic_cast<DCTOOLBAR*>(toolbar()); }

// The three clipboard keys belong to the context menu itself, since the working window's main key
// table does not have them.
SCR_CON_MENU_ACCELERATOR::SCR_CON_MENU_ACCELERATOR()
    : ACCELERATOR(QStringLiteral("Scr_Con_Menu_Accelerator"), clipboardKeys(kScrCut)) {}

MenuResource SCR_CON_MENU::resource() {
    // The flag is false, so the captions show no key text although the constructor sets keys for
    // these same three numbers. kScrCut and the two numbers after it must stay reserved for cut,
    // copy and paste.
    return {popup(kScrEdit, QStringLiteral("&Yazım"), QString(),
                  clipboardItems(kScrCut, QStringLiteral("Panoya kopyala ve sil"), false))};
}

SCR_CON_MENU::SCR_CON_MENU(QObject* parent) : MENU(QStringLiteral("Scr_Con_Menu"), resource(), parent) {
    setAccelerator(SCR_CON_MENU_ACCELERATOR());
}
