// The menus of the windows that edit the active formula: every menu line by line (number, operation,
// caption, description, help keyword), the popups' layout with their gaps, toolbar buttons and tips, key
// tables and the items that start greyed; then, in a shell, where the commands go when chosen by key,
// menu bar and context menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>
#include <memory>

#include "core/gui/menu_windows.h"
#include "core/gui/toolbar_base.h"
#include "multimix/formula_menus.h"
#include "tests/common/menu_clicks.h"
#include "tests/common/wait_until.h"
#include "tests/multimix/program_run.h"

namespace {
namespace formula_menus_test {

namespace {

using multimix::installFeedstuffWindowMenus;
using multimix::installMatrixWindowMenus;
using multimix::installNutrientPaneMenu;
using multimix::installNutrientWindowMenus;
using multimix::installSplitWindowMenu;
namespace formulamenu = multimix::formulamenu;

using testsupport::plainMenuText;

// Writes each item as "number operation|caption|description|help keyword", for example "29010
// COPY|Ko&pyala\tCtrl+C|Panoya kopyala|Copy". The four texts go in with one arg call, which
// replaces their places at the same time, so a percent sign inside a text cannot be taken for a
// place still to be filled. Separators do not appear here; in the expected lists they show as a
// number left out, as between 29011 and 29013.
QStringList dump(const MENU& menu) {
    QStringList lines;
    for (const MENU::Item& item : menu.ITEMS())
        lines << QStringLiteral("%1 %2|%3|%4|%5")
                     .arg(item.id)
                     .arg(item.label.name, item.label.caption, item.label.description, item.label.helpContext);
    return lines;
}

// Writes each popup as "title: entry, entry", with "-" for a separator. plainMenuText leaves out
// the mnemonic sign and the key text, so "&Kes...\tCtrl+X" reads "Kes...". This shows the order
// and the gaps, which the list of items does not.
QStringList layout(const MENU& menu) {
    QStringList lines;
    for (QMenu* popup : menu.popups()) {
        QStringList entries;
        for (QAction* a : popup->actions()) entries << (a->isSeparator() ? QStringLiteral("-") : plainMenuText(a->text()));
        lines << plainMenuText(popup->title()) + QStringLiteral(": ") + entries.join(QStringLiteral(", "));
    }
    return lines;
}

// Writes each button as "picture command tip", for example "69 29013 Yem maddesi ekle". A picture
// number of 0 stands for a gap and is written "-". A menu without a toolbar gives an empty list,
// which is also what its case expects.
QStringList buttons(const MENU& menu) {
    QStringList lines;
    if (!menu.toolbar()) return lines;
    for (const TOOLBAR::Button& b : menu.toolbar()->buttons())
        lines << (b.imageNumber == 0 ? QStringLiteral("-")
                                     : QStringLiteral("%1 %2 %3").arg(b.imageNumber).arg(b.commandId).arg(b.tip));
    return lines;
}

// The portable form keeps the key names the same in whatever language the program or the system
// runs, so "Ctrl+X 29009" can stand as fixed text in the cases.
QStringList keys(const MENU& menu) {
    QStringList lines;
    for (const ACCELERATOR::Key& k : menu.accelerator().keys())
        lines << k.key.toString(QKeySequence::PortableText) + QLatin1Char(' ') + QString::number(k.commandId);
    return lines;
}

// Lists the numbers of the disabled items in the order of commandIds, and so finds an item that
// starts grey unexpectedly as well as one that should be grey and is not.
QList<int> greyed(const MENU& menu) {
    QList<int> ids;
    for (int id : menu.commandIds())
        if (!menu.isItemEnabled(id)) ids << id;
    return ids;
}

// One menu with what is expected of it. The lists are written in the forms that dump, layout,
// buttons, keys and greyed produce, so a change to one of those functions needs the same change in
// the cases.
struct MenuCase {
    const char* name;
    // Makes the menu rather than holding it: the cases are put together when the tests are
    // registered, while the menu should be built inside the test that examines it.
    std::function<std::unique_ptr<MENU>()> make;
    // The name the menu itself reports, which differs from the case name used in the test output.
    QString resourceName;
    QStringList items;
    // One line for each popup, in the order of the menu bar. A context menu has a single popup and
    // so a single line.
    QStringList layout;
    QStringList buttons;  // empty: no toolbar
    QStringList keys;     // empty: no key table
    // Command numbers, not positions. A number named here must also be disabled on the toolbar.
    QList<int> greyed;
};
// A failing case is named by its menu.
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

// Turns a menu class into a function that makes it, so menus of different classes fit into the
// same field of MenuCase.
template <typename M>
std::function<std::unique_ptr<MENU>()> maker() {
    return [] { return std::unique_ptr<MENU>(new M()); };
}

// The help popup looks the same in the four window menus once mnemonics and key texts are left
// out, although the numbers, descriptions and keys behind it differ. The two context menus have no
// such popup.
const QStringList kHelpLayout{"Yardım: İndeks, İçindekiler, İlgili Yardım, -, Hakkında..."};

// The list is built at the first call and then kept. Reading a case: in the feedstuff window,
// command 29009 is the item CUT, the button with picture 101 and the key Ctrl+X. Numbers belong to
// their menu: 29093 is GOTOP in the matrix window's bar but BMBAGLA in its context menu. Of the
// six menus, just the nutrient window's has an item that starts grey, 29229, which is its PBCOZUM.
const QList<MenuCase>& menuCases() {
    // Where the help popup is added, the list type is written out, because a bare list in braces
    // cannot stand to the left of a plus sign.
    static const QList<MenuCase> cases{
        {"FeedstuffWindow",
         maker<multimix::MM_YM_GIRMENU>(),
         "Ym_GirMenu",
         {"29006 WINDOW|&Pencere|Alt pencereyi düzenle|",
          "29007 CLOSE|Kapa&t...|Yem maddesi veri giriş penceresini kapat|",
          "29008 EDIT|Y&azım|Yazım işlemleri|Edit",
          "29009 CUT|&Kes...\tCtrl+X|Panoya kopyala ve sil|Cut",
          "29010 COPY|Ko&pyala\tCtrl+C|Panoya kopyala|Copy",
          "29011 PASTE|&Yapıştır\tCtrl+V|Panodan yapıştır|Paste",
          "29013 YEMMADEKLE|Yem Maddesi &Ekle|Hazır matrisden yem maddesi/maddeleri ekle|",
          "29014 PBSIL|Yem Maddesi &Sil|Seçili yem maddesini sil|Delete",
          "29016 YMSTOKKONT|Stokda &Var/Yok|Seçili yem maddesine stokta var/yok işareti koy|",
          "29018 YMBMMUHTGOR|BM &Muhtevasını Gör|Seçili yem maddesinin besin maddesi muhtevasını göster|",
          "29019 _ARAÇLAR|&Araçlar||",
          "29020 PBCOZUM|&Çözüm|Çözüm iste...|",
          "29022 WIN_HESMAK|&Hesap Makinesi|Hesap makinesini çağır|",
          "29023 _YARDıM|&Yardım||",
          "29024 HELPINDEX|&İndeks\tF1|Yardım indeksi|",
          "29025 HELPCONTENTS|İçin&dekiler\tF2|İçindekiler listesi|",
          "29026 CONTEXTHELP|İl&gili Yardım\tF3|İlgili yardım|",
          "29028 PCKHAKKINDA|&Hakkında...\tF4|Pelvan_Cok 1.0 Hakkında...|"},
         QStringList{"Pencere: Kapat...",
                     "Yazım: Kes..., Kopyala, Yapıştır, -, Yem Maddesi Ekle, Yem Maddesi Sil, -, Stokda Var/Yok, -, "
                     "BM Muhtevasını Gör",
                     "Araçlar: Çözüm, -, Hesap Makinesi"} +
             kHelpLayout,
         {"43 29007 Kapat", "-", "101 29009 Kes", "31 29010 Kopyala", "102 29011 Yapıştır", "-",
          "69 29013 Yem maddesi ekle", "121 29014 Seçili yem maddesini sil", "-", "90 29020 Çözüm",
          "48 29022 Hesap makinesi", "-", "120 29024 İndeks"},
         {"Ctrl+X 29009", "Ctrl+C 29010", "Ctrl+V 29011", "F1 29024", "F2 29025", "F3 29026", "F4 29028"},
         {}},
        {"NutrientWindow",
         maker<multimix::MM_BM_GIRMENU>(),
         "Bm_GirMenu",
         {"29211 WINDOW|&Pencere|Mevcut pencereyi düzenle|",
          "29212 CLOSE|Ka&pat...|BM giriş penceresini kapat|",
          "29213 EDIT|Y&azım|Yazım işlemi|Edit",
          "29214 CUT|&Kes...\tCtrl+X|Sil ve panoya kopyala|Cut",
          "29215 COPY|Ko&pyala\tCtrl+C|Panoya kopyala|Copy",
          "29216 PASTE|&Yapıştır\tCtrl+V|Panodan yapıştır|Paste",
          "29217 CLEAR|&Temizle\tCtrl+T|Seçili girişi temizle|Clear",
          "29219 BESMADEKLE|Besin Maddesi &Ekle|Referans matristen besin maddesi ekle|",
          "29220 PBSIL|Besin Maddesi &Sil|Seçili besin maddesi satırını sil|Delete",
          "29222 BMOEKLE|BM &Oranı Ekle...|Besin maddesi oranı ekle|",
          "29224 GRPKOMEKLE|YM &Grup/Komb. Ekle|Yem maddesi grup veya kombinasyon ekle|",
          "29225 GRPKOMDEG|YM Grup/Komb. &Değiştir|Mevcut YM grup/kombinasyonunu değiştir|",
          "29227 HYMADKATILIYOR|YM Katkı Ora&nlarını Gör|Seçili besin maddesine yem maddelerinin oransal (%) katkısını gör|",
          "29228 _ARAÇLAR|&Araçlar||",
          "29229 PBCOZUM|&Çözüm...|Çözüm iste...|",
          "29231 WIN_HESMAK|&Hesap Makinesi|Hesap makinesini çağır|",
          "29232 HELP|&Yardım|Yardım|",
          "29233 HELPINDEX|&İndeks\tF1|Yardım indeksi|",
          "29234 HELPCONTENTS|İçin&dekiler\tF2|İçindekiler listesi|",
          "29235 CONTEXTHELP|İl&gili Yardım\tF3|İlgili yardımı çağır|",
          "29237 PCKHAKKINDA|&Hakkında...\tF4|Pelvan_Cok 1.0 hakkında...|"},
         QStringList{"Pencere: Kapat...",
                     "Yazım: Kes..., Kopyala, Yapıştır, Temizle, -, Besin Maddesi Ekle, Besin Maddesi Sil, -, "
                     "BM Oranı Ekle..., -, YM Grup/Komb. Ekle, YM Grup/Komb. Değiştir, -, YM Katkı Oranlarını Gör",
                     "Araçlar: Çözüm..., -, Hesap Makinesi"} +
             kHelpLayout,
         {"43 29212 Kapat", "-", "101 29214 Kes", "31 29215 Kopyala", "102 29216 Yapıştır", "-",
          "69 29219 Besin maddesi ekle", "121 29220 Seçili besin maddesini sil", "-", "90 29229 Çözüm",
          "48 29231 Hesap makinesi", "-", "120 29233 Yardım indeksi", "41 29222 Besin maddesi oranı ekle",
          "81 29224 Yem maddesi grup/kombinasyon ekle"},
         {"Ctrl+X 29214", "Ctrl+C 29215", "Ctrl+V 29216", "Ctrl+T 29217", "F1 29233", "F2 29234", "F3 29235",
          "F4 29237"},
         {29229}},
        {"NutrientContext",
         maker<multimix::MM_BM_CONT_MENU>(),
         "BM_Cont_Menu",
         {"8793 EDIT|&Yazım|Besin maddesi verileri yazımı|Edit",
          "8794 CUT|&Kes...|Panoya kopyala ve sil|",
          "8795 COPY|Ko&pyala|Panoya kopyala|",
          "8796 PASTE|&Yapıştır|Panodan yapıştır|",
          "8797 CLEAR|&Temizle|Seçili hücreyi temizle|",
          "8799 BESMADEKLE|Besin Maddesi &Ekle|Referans matristen besin maddesi ekle|",
          "8800 PBSIL|Besin Maddesi &Sil|Seçili besin maddesi satırını sil|Delete",
          "8802 BMOEKLE|BM &Oranı Ekle...|Besin maddesi oranı ekle|",
          "8804 GRPKOMEKLE|YM &Grup/Komb. Ekle|Grup veya kombinasyon ekle|",
          "8805 GRPKOMDEG|YM Grup/Komb. &Değiştir|Mevcut grup veya kombinasyonu değiştir|",
          "8807 HYMADKATILIYOR|YM Katkı Ora&nlarını Gör|Seçili besin maddesine yem maddelerinin oransal (%) katkısını gör|"},
         {"Yazım: Kes..., Kopyala, Yapıştır, Temizle, -, Besin Maddesi Ekle, Besin Maddesi Sil, -, BM Oranı Ekle..., -, "
          "YM Grup/Komb. Ekle, YM Grup/Komb. Değiştir, -, YM Katkı Oranlarını Gör"},
         {},
         {},
         {}},
        {"MatrixWindow",
         maker<multimix::MM_AMAT_GIRMENU>(),
         "AMat_GirMenu",
         {"29086 WINDOW|&Pencere|Pencereyi düzenle|",
          "29087 CLOSE|Ka&pat...|Matris yazım penceresini kapat|",
          "29088 EDIT|Y&azım|Yazım işlemleri|Edit",
          "29089 CUT|&Kes\tCtrl+X|Panoya kopyala ve sil|Cut",
          "29090 COPY|Ko&pyala\tCtrl+C|Panoya kopyala|Copy",
          "29091 PASTE|&Yapıştır\tCtrl+V|Panodan yapıştır|Paste",
          "29093 GOTOP|&Başa Git\tCtrl+Home|Başa git|GoTop",
          "29094 GOPREVIOUS|&Önceki|Önceki kayda git|SkipPrevious",
          "29095 GONEXT|Son&raki|Soraki kayda git|SkipNext",
          "29096 GOBOTTOM|&Sona Git\tCtrl+End|Son kayda git|GoBottom",
          "29097 _ARAÇLAR|&Araçlar||",
          "29098 WIN_HESMAK|&Hesap Makinesi|Hesap makinesini çağır|",
          "29100 BMBAGLA|&Besin Maddesi Bağla|Besin maddesi bağla|",
          "29101 HELP|&Yardım|Yardım|",
          "29102 HELPINDEX|&İndeks\tF1|Yardım indeksi|",
          "29103 HELPCONTENTS|İçin&dekiler\tF2|İçindekiler listesi|",
          "29104 CONTEXTHELP|İl&gili Yardım\tF3|İlgili yardım|",
          "29106 PCKHAKKINDA|&Hakkında...\tF4|Pelvan_Cok 1.0 hakkında...|"},
         QStringList{"Pencere: Kapat...", "Yazım: Kes, Kopyala, Yapıştır, -, Başa Git, Önceki, Sonraki, Sona Git",
                     "Araçlar: Hesap Makinesi, -, Besin Maddesi Bağla"} +
             kHelpLayout,
         {"43 29087 Kapat", "-", "101 29089 Kes", "31 29090 Kopyala", "102 29091 Yapıştır", "-", "129 29093 Başa git",
          "127 29094 Bir önceki kayda git", "128 29095 Bir sonraki kayda git", "130 29096 Son kayda git", "-",
          "48 29098 Hesap makinesi", "41 29100 Besin maddesi bağla", "-", "120 29102 Yardım indeksi"},
         {"Ctrl+X 29089", "Ctrl+C 29090", "Ctrl+V 29091", "Ctrl+Home 29093", "Ctrl+End 29096", "F1 29102", "F2 29103",
          "F3 29104", "F4 29106"},
         {}},
        {"MatrixContext",
         maker<multimix::MM_AM_CON_MENU>(),
         "AM_Con_Menu",
         {"29088 EDIT|&Yazım|Aktif matris yazım işlemleri|Edit", "29089 CUT|&Kes...|Panoya kopyala ve sil|",
          "29090 COPY|Ko&pyala|Panoya kopyala|", "29091 PASTE|&Yapıştır|Panodan yapıştır|",
          "29093 BMBAGLA|BM &Bağla...|Besin maddesi bağla|Delete"},
         {"Yazım: Kes..., Kopyala, Yapıştır, -, BM Bağla..."},
         {},
         {},
         {}},
        {"SplitWindow",
         maker<multimix::MM_YM_BM_BIR_MENU>(),
         "Ym_Bm_Bir_Menu",
         {"30816 WINDOW|&Pencere|Pencere işlemleri|",
          "30817 CLOSE|Ka&pat...|Ym - Bm ikili penceresini kapat|",
          "30818 _ARAÇLAR|&Araçlar|Araçlar|",
          "30819 PBCOZUM|&Çözüm|Çözüm iterasyonlarını başalt|",
          "30821 WIN_HESMAK|&Hesap Makinesi|Windows hesap makinesini çağır|",
          "30822 HELP|&Yardım|Yardım menüsü|",
          "30823 HELPINDEX|&İndeks\tF1|Yardım indeksi|",
          "30824 HELPCONTENTS|İçin&dekiler|İçindekiler|",
          "30825 CONTEXTHELP|İl&gili Yardım|İlgili yardım|",
          "30827 OHAKKINDA|&Hakkında...|Ruduva_Rir 2.8 hakkında...|"},
         QStringList{"Pencere: Kapat...", "Araçlar: Çözüm, -, Hesap Makinesi"} + kHelpLayout,
         {"43 30817 Kapat", "-", "90 30819 Çözüm", "48 30821 Hesap makinesi", "-", "120 30823 Yardım indeksi"},
         {"F1 30823"},
         {}},
    };
    return cases;
}

class MultiMixFormulaMenuTables : public ::testing::TestWithParam<MenuCase> {};

// The same checks run for each menu. They use EXPECT, so one run reports every part that differs
// and not merely the first.
TEST_P(MultiMixFormulaMenuTables, ItemsToolbarKeysAndGreyedItems) {
    const MenuCase& c = GetParam();
    const std::unique_ptr<MENU> menu = c.make();
    EXPECT_EQ(menu->resourceName(), c.resourceName);
    EXPECT_EQ(dump(*menu), c.items);
    EXPECT_EQ(layout(*menu), c.layout);
    EXPECT_EQ(buttons(*menu), c.buttons);
    EXPECT_EQ(keys(*menu), c.keys);
    EXPECT_EQ(greyed(*menu), c.greyed);
    // MYMENU is the menu class with item pictures. The cast gives null for a menu not derived from
    // it, which is the expected outcome.
    EXPECT_EQ(dynamic_cast<MYMENU*>(menu.get()), nullptr) << "a plain menu: no item pictures";
    // The context menus have no toolbar and pass over this part; that it is missing was already
    // checked through the empty button list.
    if (TOOLBAR* toolbar = menu->toolbar()) {
        EXPECT_EQ(toolbar->BUTTONSTYLE(), 1);
        EXPECT_TRUE(toolbar->FLAT());
        EXPECT_FALSE(toolbar->ENABLEBANDS());
        // Satisfied when the toolbar has no button for the number, or has one that is disabled.
        // For 29229 this means the solve button must be grey together with its menu item.
        for (int id : c.greyed) EXPECT_FALSE(toolbar->buttonAction(id) && toolbar->buttonAction(id)->isEnabled()) << id;
    }
    // Searches by operation name, so the command would be found under whatever number or caption
    // it was offered.
    for (const MENU::Item& item : menu->ITEMS())
        EXPECT_NE(item.label.name, QStringLiteral("SINBMSIL")) << "no menu offers the removal of rows without limits";
}

// The menu's name becomes the end of the test's name. It has to be unique and made of letters,
// digits or underscores, so a new case needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Menus, MultiMixFormulaMenuTables, ::testing::ValuesIn(menuCases()),
                         [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// ---- commands in a shell ----------------------------------------------------------------------------

// A window that records the operations it runs; it has those it is given, nothing else.
class RecordingWindow : public gui::MenuChildWindow {
public:
    RecordingWindow(const QStringList& operations, QStringList& ran) {
        // The name is copied into the handler, but the list is held by reference: it belongs to
        // the caller and has to exist as long as commands can run. An operation that was not given
        // has no handler here, which is what lets a command pass on to the shell.
        for (const QString& name : operations) setCommandHandler(name, [name, &ran] { ran << name; });
        // Lets the window take the keyboard focus by click as well as by Tab, since the tests send
        // their keys to it.
        setFocusPolicy(Qt::StrongFocus);
        // Large enough that the point 50, 50, where rightClick presses, lies inside the window.
        resize(400, 300);
    }
};

// A real shell with one child window. The shell and the window write into the same list, so one
// comparison shows what ran, in which order and on whose side.
class MultiMixFormulaMenuCommands : public ::testing::Test {
protected:
    // The shell has the help commands and an About box of its own.
    void SetUp() override {
        // Entries made by the shell begin with "shell ", which tells them from the window's own
        // under the same operation name. The shell gets no CONTEXTHELP, so an entry of that name
        // can come just from the window.
        for (const char* name : {"HELPINDEX", "HELPCONTENTS", "PCKHAKKINDA"}) {
            const QString n = QString::fromLatin1(name);
            shell_.setCommandHandler(n, [this, n] { ran_ << QStringLiteral("shell ") + n; });
        }
        shell_.menuBar();  // the bar is there when the shell shows, as the program's shell has it
        shell_.resize(900, 600);
        shell_.show();
        // Waits until the shell is really on the screen; clicks and keys sent earlier could get
        // lost.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell_));
    }
    // The order counts: the window has its operations from the constructor, gets its menus next,
    // and is then added to the shell, which can show the menus at once. Activation and focus come
    // last, because shortcuts are handled for the active window.
    RecordingWindow* open(const QStringList& operations, const std::function<void(RecordingWindow&)>& install) {
        auto* window = new RecordingWindow(operations, ran_);
        install(*window);
        shell_.addChildWindow(window);
        shell_.activateWindow();
        // Sets the active window in Qt itself as well, so that the keys do not depend on how soon,
        // or whether, the window system grants the activation.
        QApplication::setActiveWindow(&shell_);
        window->setFocus();
        return window;
    }
    // Tells whether a menu is open at this moment. The tests poll it, since a popup may appear a
    // little after the click that opens it.
    static bool popupOpen() {
        QWidget* popup = QApplication::activePopupWidget();
        return popup && popup->isVisible();
    }
    // A simulated click brings the mouse events but not the context menu event that a real
    // platform adds, so that event is sent by hand. It carries the position both within the window
    // and on the screen, as the menu opens at the latter.
    void rightClick(QWidget* window) {
        const QPoint at(50, 50);
        QTest::mouseClick(window, Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, window->mapToGlobal(at));
        QApplication::sendEvent(window, &event);
    }
    _STANDARDSHELLWINDOW shell_;
    // The operations in the order they ran; the tests empty it between steps so that each step is
    // judged alone.
    QStringList ran_;
};

TEST_F(MultiMixFormulaMenuCommands, TheMatrixNumber29093IsGotopInTheBarAndTheLinkInTheContextMenu) {
    // The window gets both operations, so a number taken from the wrong menu would run the other
    // one and show in the list, instead of just running nothing.
    RecordingWindow* window = open({"GOTOP", "BMBAGLA"}, [](RecordingWindow& w) { installMatrixWindowMenus(w); });
    // Goes through the key table, where Ctrl+Home stands for 29093 and therefore GOTOP.
    QTest::keyClick(window, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(ran_, QStringList{"GOTOP"});

    ran_.clear();
    ASSERT_TRUE(testsupport::clickMenuBar(&shell_, QStringLiteral("Yazım")));
    ASSERT_EVENTUALLY(popupOpen());
    ASSERT_TRUE(testsupport::clickPopupItem(QStringLiteral("Başa Git")));
    EXPECT_EVENTUALLY(ran_ == QStringList{"GOTOP"});

    ran_.clear();
    // The same number 29093 now comes from the context menu and has to run BMBAGLA. The number
    // alone does not decide; the menu it was chosen from does.
    rightClick(window);
    ASSERT_EVENTUALLY(popupOpen());
    ASSERT_TRUE(testsupport::clickPopupItem(QStringLiteral("BM Bağla...")));
    EXPECT_EVENTUALLY(ran_ == QStringList{"BMBAGLA"});

    ran_.clear();
    // In the bar the link has a number of its own, 29100, and runs the same operation as the
    // context menu's 29093.
    ASSERT_TRUE(testsupport::clickMenuBar(&shell_, QStringLiteral("Araçlar")));
    ASSERT_EVENTUALLY(popupOpen());
    ASSERT_TRUE(testsupport::clickPopupItem(QStringLiteral("Besin Maddesi Bağla")));
    EXPECT_EVENTUALLY(ran_ == QStringList{"BMBAGLA"});
}

// F1 to F4 of the menu bars: help index and contents are the shell's, related help the window's, and
// About opens over the window through its OHAKKINDA, or through the shell's About when it has none.
struct KeyRoute {
    const char* window;
    // Installs the menus under test on the window, which must have its operations by then.
    std::function<void(RecordingWindow&)> install;
    // What the window can do itself. Leaving OHAKKINDA out is what sends About to the shell.
    QStringList operations;
    // In the order F1, F2, F3, F4. A key without effect leaves no entry, so the list can be
    // shorter than four.
    QStringList ranByF1ToF4;
};
void PrintTo(const KeyRoute& r, std::ostream* os) { *os << r.window; }

// The commands fixture takes no parameter, so the parameter comes from a second base class and the
// shell setup is shared with the tests that have none.
class MultiMixFormulaMenuKeys : public MultiMixFormulaMenuCommands, public ::testing::WithParamInterface<KeyRoute> {};

TEST_P(MultiMixFormulaMenuKeys, HelpKeysReachTheShellAndAboutTheWindow) {
    const KeyRoute& r = GetParam();
    RecordingWindow* window = open(r.operations, r.install);
    // The keys go to the child window, not the shell, so an entry marked "shell" proves that the
    // command was passed up from the window.
    for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4}) QTest::keyClick(window, key);
    EXPECT_EQ(ran_, r.ranByF1ToF4);
}

// With F4 the feedstuff menu gives 29028, PCKHAKKINDA, and the window that has OHAKKINDA runs that
// one. The matrix window here has none, so the shell's PCKHAKKINDA runs. The split window is given
// CONTEXTHELP and OHAKKINDA on purpose: that neither runs shows that its F3 and F4 do nothing, and
// not that the window lacks the operations.
INSTANTIATE_TEST_SUITE_P(
    Windows, MultiMixFormulaMenuKeys,
    ::testing::Values(
        KeyRoute{"Feedstuff", [](RecordingWindow& w) { installFeedstuffWindowMenus(w); },
                 {"CONTEXTHELP", "OHAKKINDA"},
                 {"shell HELPINDEX", "shell HELPCONTENTS", "CONTEXTHELP", "OHAKKINDA"}},
        KeyRoute{"Nutrient", [](RecordingWindow& w) { installNutrientWindowMenus(w); },
                 {"CONTEXTHELP", "OHAKKINDA"},
                 {"shell HELPINDEX", "shell HELPCONTENTS", "CONTEXTHELP", "OHAKKINDA"}},
        KeyRoute{"MatrixWithoutOwnAbout", [](RecordingWindow& w) { installMatrixWindowMenus(w); },
                 {"CONTEXTHELP"},
                 {"shell HELPINDEX", "shell HELPCONTENTS", "CONTEXTHELP", "shell PCKHAKKINDA"}},
        // The split window's table has F1 only.
        KeyRoute{"Split", [](RecordingWindow& w) { installSplitWindowMenu(w); },
                 {"CONTEXTHELP", "OHAKKINDA"},
                 {"shell HELPINDEX"}}),
    [](const ::testing::TestParamInfo<KeyRoute>& info) { return std::string(info.param.window); });

// The window does have PBCOZUM, so nothing but the grey state can keep the command from running in
// the first half of the test.
TEST_F(MultiMixFormulaMenuCommands, TheNutrientSolveStaysGreyUntilTheWindowEnablesIt) {
    RecordingWindow* window = open({"PBCOZUM"}, [](RecordingWindow& w) { installNutrientWindowMenus(w); });
    QAction* solveButton = window->menu()->toolbar()->buttonAction(formulamenu::kBmSolve);
    ASSERT_NE(solveButton, nullptr);
    // The action tells whether the button is enabled, but a mouse click needs the widget that
    // stands for it on the toolbar.
    QWidget* button = window->menu()->toolbar()->widgetForAction(solveButton);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(testsupport::clickMenuBar(&shell_, QStringLiteral("Araçlar")));
    ASSERT_EVENTUALLY(popupOpen());
    // Remembered so that the check after the click can tell that this same popup is still open,
    // and not another one.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_TRUE(testsupport::clickPopupItem(QStringLiteral("Çözüm...")));
    // The click has been handled (a menu runs its item's command before the click returns); a greyed
    // item leaves its menu open.
    EXPECT_EQ(QApplication::activePopupWidget(), popup) << "the menu stays open over a greyed item";
    EXPECT_TRUE(ran_.isEmpty()) << "a greyed item runs nothing";
    // The menu left open would take the next mouse click for itself, and the toolbar button would
    // not get it.
    if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();

    // One call has to free both places: the button is checked at once, the menu item further down.
    window->menu()->ENABLEITEM(formulamenu::kBmSolve);
    EXPECT_TRUE(solveButton->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    // Exactly one entry: the click works now, and the earlier clicks on the grey button and item
    // were dropped, not kept for later.
    EXPECT_EQ(ran_, QStringList{"PBCOZUM"});
    ran_.clear();
    ASSERT_TRUE(testsupport::clickMenuBar(&shell_, QStringLiteral("Araçlar")));
    ASSERT_EVENTUALLY(popupOpen());
    ASSERT_TRUE(testsupport::clickPopupItem(QStringLiteral("Çözüm...")));
    EXPECT_EVENTUALLY(ran_ == QStringList{"PBCOZUM"});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "an enabled item closes its menu";
}

TEST_F(MultiMixFormulaMenuCommands, TheNutrientPaneGetsTheContextMenuWithoutTheRemovalOfRowsWithoutLimits) {
    RecordingWindow* pane = open({"HYMADKATILIYOR"}, [](RecordingWindow& w) { installNutrientPaneMenu(w); });
    // The pane has a context menu but no menu of its own for the bar, so being active it brings no
    // bar or toolbar along.
    EXPECT_EQ(pane->menu(), nullptr);
    rightClick(pane);
    ASSERT_EVENTUALLY(popupOpen());
    // A click on a caption that is not there reports false and leaves the popup open, so the next
    // click can still use the same menu.
    EXPECT_FALSE(testsupport::clickPopupItem(QStringLiteral("Sınır Verilmemiş BM'leri Sil")));
    ASSERT_TRUE(testsupport::clickPopupItem(QStringLiteral("YM Katkı Oranlarını Gör")));
    EXPECT_EVENTUALLY(ran_ == QStringList{"HYMADKATILIYOR"});
}

}  // namespace

}  // namespace formula_menus_test
}  // namespace
