// Menus, toolbars, key tables and command routing of the window bases.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/gui/menu_base.h"
#include "core/gui/menu_windows.h"
#include "core/gui/toolbar_base.h"
#include "tests/common/test_support.h"

namespace {

using R = MenuResourceItem;

// A small application menu shaped like the shell's: two popups, separators, keys, a toolbar with
// separators, a checked command without a button.
class SampleShellMenu : public DCMENU {
public:
    // The popup tree goes to the base first, then the labels are registered, then the toolbar and
    // key table are attached, and last the greyed and checked states are set. Ids 103 and 184
    // therefore start greyed and checked in each test that builds this menu.
    SampleShellMenu()
        : DCMENU(QStringLiteral("SampleShellMenu"),
                 {R::popup(QStringLiteral("&Dosya"),
                           {R::command(101, QStringLiteral("&Yeni...\tCtrl+Y")), R::separator(),
                            R::command(102, QStringLiteral("&Aç...\tCtrl+A")),
                            R::command(103, QStringLiteral("Ka&pat...\tCtrl+P")), R::separator(),
                            R::command(107, QStringLiteral("&Çıkış...\tCtrl+X"))}),
                  R::popup(QStringLiteral("&Veri Kaynağı"),
                           {R::command(184, QStringLiteral("&Referans Matris")), R::separator(),
                            R::command(186, QStringLiteral("&Veri Dosyası"))}),
                  R::popup(QStringLiteral("&Yardım"), {R::command(192, QStringLiteral("&İndeks\tF1"))})}) {
        // A popup title is registered by its parent handle and zero-based position: 100 is popup
        // 0, 183 is popup 1 and 191 is popup 2. The positions must follow the order of the popups
        // in the table above.
        REGISTERITEM(100, {QStringLiteral("_DOSYA"), QStringLiteral("&Dosya"), QStringLiteral("Dosya işlemleri")},
                     HANDLE(), 0);
        REGISTERITEM(101, {QStringLiteral("YENIDOSYAGIR"), QStringLiteral("&Yeni...\tCtrl+Y"),
                           QStringLiteral("Yeni bir veri dosyası aç")});
        REGISTERITEM(102, {QStringLiteral("FILEOPEN"), QStringLiteral("&Aç...\tCtrl+A"),
                           QStringLiteral("Mevcut bir veri dosyası aç")});
        REGISTERITEM(103, {QStringLiteral("FILECLOSE"), QStringLiteral("Ka&pat...\tCtrl+P"),
                           QStringLiteral("Açık veri dosyasını kapat")});
        REGISTERITEM(107, {QStringLiteral("FILEEXIT"), QStringLiteral("&Çıkış...\tCtrl+X"),
                           QStringLiteral("Programı sonlandır ")});
        REGISTERITEM(183, {QStringLiteral("_KAYNAK"), QStringLiteral("&Veri Kaynağı"), QString()}, HANDLE(), 1);
        // 184 and 186 share one operation name, so a name need not stand for a single command id.
        REGISTERITEM(184, {QStringLiteral("ACTMATMUHTEVASI"), QStringLiteral("&Referans Matris"), QString()});
        REGISTERITEM(186, {QStringLiteral("ACTMATMUHTEVASI"), QStringLiteral("&Veri Dosyası"), QString()});
        REGISTERITEM(191, {QStringLiteral("_YARDIM"), QStringLiteral("&Yardım"), QString()}, HANDLE(), 2);
        // The fourth label field is the help keyword, read back with helpKeyword(192).
        REGISTERITEM(192, {QStringLiteral("HELPINDEX"), QStringLiteral("&İndeks\tF1"),
                           QStringLiteral("Yardım indeksi"), QStringLiteral("HelpIndex")});

        // Buttons pair an image number with a command id, and image 0 makes a separator. 184 and
        // 186 get no button here, which the picture tests rely on.
        auto* tb = new DCTOOLBAR();
        tb->APPENDITEM(43, 107);
        tb->APPENDITEM(0);
        tb->APPENDITEM(1, 101);
        tb->APPENDITEM(2, 102);
        tb->APPENDITEM(3, 103);
        tb->APPENDITEM(0);
        tb->APPENDITEM(120, 192);
        // A tip is addressed by the same image and command pair as its button.
        tb->ADDTIPTEXT(43, 107, QStringLiteral("Çıkış..."));
        tb->ADDTIPTEXT(2, 102, QStringLiteral("Mevcut bir veri dosyası aç"));
        setToolbar(tb);

        // Ctrl+X means exit here but cut in SampleEditMenu. The key tests use this clash to see
        // whose table is live.
        setAccelerator(ACCELERATOR(QStringLiteral("SampleShellMenu_Accelerator"),
                                   {{QKeySequence(QStringLiteral("Ctrl+Y")), 101},
                                    {QKeySequence(QStringLiteral("Ctrl+A")), 102},
                                    {QKeySequence(QStringLiteral("Ctrl+P")), 103},
                                    {QKeySequence(QStringLiteral("Ctrl+X")), 107},
                                    {QKeySequence(QStringLiteral("F1")), 192}}));
        DISABLEITEM(103);
        // 184 has no toolbar button, so a picture found on it can only be the check.
        CHECKITEM(184);
    }
};

// An editing window's menu: cut on Ctrl+X, help index handled by the shell.
class SampleEditMenu : public DCMENU {
public:
    // The three commands that matter for routing differ in who can run them: CUT is a slot of
    // SlotWindow, HELPINDEX has a handler only in the shell fixture, and CLOSE has none in either
    // window.
    SampleEditMenu()
        : DCMENU(QStringLiteral("SampleEditMenu"),
                 {R::popup(QStringLiteral("&Pencere"), {R::command(201, QStringLiteral("Ka&pat..."))}),
                  R::popup(QStringLiteral("Y&azım"), {R::command(209, QStringLiteral("&Kes...\tCtrl+X")),
                                                      R::command(210, QStringLiteral("Ko&pyala\tCtrl+C"))}),
                  R::popup(QStringLiteral("&Yardım"), {R::command(224, QStringLiteral("&İndeks\tF1"))})}) {
        REGISTERITEM(200, {QStringLiteral("_PENCERE"), QStringLiteral("&Pencere"), QString()}, HANDLE(), 0);
        REGISTERITEM(201, {QStringLiteral("CLOSE"), QStringLiteral("Ka&pat..."), QString()});
        REGISTERITEM(208, {QStringLiteral("_YAZIM"), QStringLiteral("Y&azım"), QString(), QStringLiteral("Edit")},
                     HANDLE(), 1);
        REGISTERITEM(209, {QStringLiteral("CUT"), QStringLiteral("&Kes...\tCtrl+X"),
                           QStringLiteral("Panoya kopyala ve sil"), QStringLiteral("Cut")});
        REGISTERITEM(210, {QStringLiteral("COPY"), QStringLiteral("Ko&pyala\tCtrl+C"),
                           QStringLiteral("Panoya kopyala"), QStringLiteral("Copy")});
        REGISTERITEM(223, {QStringLiteral("_YARDIM"), QStringLiteral("&Yardım"), QString()}, HANDLE(), 2);
        REGISTERITEM(224, {QStringLiteral("HELPINDEX"), QStringLiteral("&İndeks\tF1"), QString()});
        auto* tb = new DCTOOLBAR();
        // APPENDITEM returns the toolbar, so calls can be chained. Image 43 is also the shell's
        // exit picture but belongs to command 201 here: the picture does not decide the command.
        tb->APPENDITEM(43, 201).APPENDITEM(0).APPENDITEM(101, 209).APPENDITEM(31, 210);
        setToolbar(tb);
        // F1 maps to 224 here and to 192 in the shell's table. Both ids carry the name HELPINDEX,
        // which is what lets the shell run a command chosen in this menu.
        setAccelerator(ACCELERATOR(QStringLiteral("SampleEditMenu_Accelerator"),
                                   {{QKeySequence(QStringLiteral("Ctrl+X")), 209},
                                    {QKeySequence(QStringLiteral("Ctrl+C")), 210},
                                    {QKeySequence(QStringLiteral("F1")), 224}}));
    }
};

// A child window whose operations are slots, as the editing windows write them.
class SlotWindow : public _DATAWINDOW {
    Q_OBJECT
public:
    using _DATAWINDOW::_DATAWINDOW;
    // Names of the slots that ran, in call order. It is kept apart from the fixture's own log, so
    // a test can tell a slot from a handler.
    QStringList ran;
public slots:
    // The slot names must match the registered operation names, because no handler is set for
    // them. They need Q_OBJECT and the slots section so that Qt's meta-object system knows them by
    // name, and the .moc include at the end of the file for a class declared in a .cpp.
    void CUT() { ran << QStringLiteral("CUT"); }
    void COPY() { ran << QStringLiteral("COPY"); }
};

// QIcon has no equality operator, so icons are compared by the pixels they render at 16 x 16.
QImage imageOf(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }

// QImage treats images of different formats as unequal even when they look the same, so both sides
// are brought to one format first. Two null pixmaps also compare equal, so a match alone does not
// prove that a picture exists.
bool sameImage(const QPixmap& a, const QPixmap& b) {
    return a.toImage().convertToFormat(QImage::Format_ARGB32) == b.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Titles in bar order with their & mnemonics kept, so expected lists must contain the & as well.
QStringList barTitles(QMainWindow& w) {
    QStringList titles;
    for (QAction* a : w.menuBar()->actions()) titles << a->text();
    return titles;
}

// sendEvent delivers at once, so results can be checked on the next line without running the event
// loop. The events carry no text, so a line edit that receives one inserts no character.
void pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(target, &release);
}

// ---- key texts ----------------------------------------------------------------------------------

TEST(GuiMenuConv, KeyTextsAreCleanedUp) {
    // Each plus sign gets a space on both sides and the upper-case key names are recased:
    // "SHIFT+CTRL+F1" becomes "Shift + Ctrl + F1". In "Ctrl++" both plus signs are widened, which
    // leaves two spaces between them.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Ctrl+Y", "Ctrl + Y"},
        {"CTRL+Y", "Ctrl + Y"},
        {"ALT+F4", "Alt + F4"},
        {"SHIFT+CTRL+F1", "Shift + Ctrl + F1"},
        {"F1", "F1"},
        {"", ""},
        {"Ctrl++", "Ctrl +  + "},
        {"ctrl+x", "ctrl + x"},  // the replacements are exact, case-sensitive
        {"SALT", "SAlt"},        // ... and apply anywhere in the text
    };
    for (const auto& c : cases) EXPECT_EQ(CONV(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(GuiMenuConv, MenuItemsShowTheCleanedKeyTextAfterATab) {
    SampleShellMenu menu;
    // QMenu draws the part after the tab in its shortcut column. Only the shown text changes; an
    // item without a tab, such as 184, keeps its caption.
    EXPECT_EQ(menu.action(101)->text(), QStringLiteral("&Yeni...\tCtrl + Y"));
    EXPECT_EQ(menu.action(192)->text(), QStringLiteral("&İndeks\tF1"));
    EXPECT_EQ(menu.action(184)->text(), QStringLiteral("&Referans Matris"));
    // The registered caption is kept as given.
    EXPECT_EQ(menu.ITEMS().at(1).label.caption, QStringLiteral("&Yeni...\tCtrl+Y"));
}

// ---- registration -------------------------------------------------------------------------------

TEST(GuiMenuRegistration, ItemsAreRecordedInCallOrderWithTheirOperation) {
    SampleShellMenu menu;
    // Ten items are the three popup titles 100, 183 and 191 plus seven commands. The assertion
    // comes first because first() on an empty list is not allowed.
    ASSERT_EQ(menu.ITEMS().size(), 10);
    EXPECT_EQ(menu.ITEMS().first().id, 100);  // the first popup title comes first
    EXPECT_EQ(menu.commandName(101), QStringLiteral("YENIDOSYAGIR"));
    EXPECT_EQ(menu.commandName(186), QStringLiteral("ACTMATMUHTEVASI"));
    // An id that was never registered gives an empty name and no error.
    EXPECT_EQ(menu.commandName(999), QString());
    EXPECT_EQ(menu.helpKeyword(192), QStringLiteral("HelpIndex"));
    EXPECT_EQ(menu.action(102)->statusTip(), QStringLiteral("Mevcut bir veri dosyası aç"));
    // A popup has no command item of its own, so its help text sits on the action that stands for
    // it in the bar.
    EXPECT_EQ(menu.popups().at(0)->menuAction()->statusTip(), QStringLiteral("Dosya işlemleri"));
    // The ids of the popup titles are left out, which takes the ten registered items down to
    // seven.
    EXPECT_EQ(menu.commandIds(), (QList<int>{101, 102, 103, 107, 184, 186, 192}));
    // The lookup by name ignores letter case: "fileopen" finds the command registered as FILEOPEN.
    EXPECT_EQ(menu.commandIdOf(QStringLiteral("fileopen")), 102);
}

TEST(GuiMenuRegistration, MenuWrittenAsOneTableRegistersInResourceOrder) {
    // Here the labels stand in the table itself and no REGISTERITEM call follows, so the
    // constructor has to do the registration. The popup titles have an empty operation name.
    DCMENU menu(QStringLiteral("Table"),
                {R::popup(29006, {QString(), QStringLiteral("&Pencere"), QStringLiteral("Alt pencereyi düzenle")},
                          {R::command(29007, {QStringLiteral("CLOSE"), QStringLiteral("Ka&pat..."),
                                              QStringLiteral("Yem maddesi veri giriş penceresini kapat")})}),
                 R::popup(29008,
                          {QString(), QStringLiteral("Y&azım"), QStringLiteral("Yazım işlemleri"), QStringLiteral("Edit")},
                          {R::command(29009, {QStringLiteral("CUT"), QStringLiteral("&Kes...\tCtrl+X"),
                                              QStringLiteral("Panoya kopyala ve sil"), QStringLiteral("Cut")}),
                           R::separator(),
                           R::popup(29030, {QString(), QStringLiteral("&Alt"), QStringLiteral("İç menü")},
                                    {R::command(29031, {QStringLiteral("INNER"), QStringLiteral("&İç"), QString()})}),
                           R::command(29013, QStringLiteral("Yem Maddesi &Ekle"))})});
    // The expected order is depth first: a popup title comes before its own items, and the nested
    // 29030 and 29031 come after 29009, which precedes them in the same popup.
    QList<int> ids;
    for (const MENU::Item& item : menu.ITEMS()) ids << item.id;
    // 29013 has no label in the table and stays unregistered.
    EXPECT_EQ(ids, (QList<int>{29006, 29007, 29008, 29009, 29030, 29031}));
    EXPECT_EQ(menu.commandName(29009), QStringLiteral("CUT"));
    EXPECT_EQ(menu.helpKeyword(29009), QStringLiteral("Cut"));
    EXPECT_EQ(menu.commandName(29013), QString());
    EXPECT_EQ(menu.action(29009)->text(), QStringLiteral("&Kes...\tCtrl + X"));
    EXPECT_EQ(menu.popups().at(1)->menuAction()->statusTip(), QStringLiteral("Yazım işlemleri"));
    // The popup's help keyword is also readable from its action, as the "What's This" text.
    EXPECT_EQ(menu.popups().at(1)->menuAction()->whatsThis(), QStringLiteral("Edit"));
    // The nested popup was found at its position (after the command and the separator).
    EXPECT_EQ(menu.popups().at(1)->actions().at(2)->statusTip(), QStringLiteral("İç menü"));
}

TEST(GuiMenuRegistration, WrongCallsShowTheErrorBoxAndRecordNothing) {
    // Catches the message boxes so that the test can read their text and kind.
    testsupport::RecordedMessages messages;
    SampleShellMenu menu;
    // Taken after the constructor has made its own registrations, so any growth must come from the
    // calls below.
    const int before = menu.ITEMS().size();
    const HYPERLABEL label{QStringLiteral("X"), QStringLiteral("&X"), QString()};

    const struct {
        const char* what;
        // The rows only store the calls. Each lambda refers to menu and label and runs later, in
        // the loop, after the recorded messages have been cleared.
        std::function<bool()> call;
        const char* text;
    } cases[] = {
        {"text id", [&] { return menu.REGISTERITEM(QStringLiteral("abc"), label); },
         "Menu RegisterItem - Invalid ID: abc"},
        {"no id", [&] { return menu.REGISTERITEM(QVariant(), label); }, "Menu RegisterItem - Invalid ID: NIL"},
        {"text id of a popup", [&] { return menu.REGISTERITEM(QStringLiteral("7"), label, menu.HANDLE(), 0); },
         "Menu RegisterItem - Invalid ID: 7"},
        {"no parent", [&] { return menu.REGISTERITEM(55, label, nullptr, 0); },
         "Menu RegisterItem - Invalid params: 55"},
        {"text position", [&] { return menu.REGISTERITEM(56, label, menu.HANDLE(), QStringLiteral("0")); },
         "Menu RegisterItem - Invalid params: 56"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, so that the count of one below belongs to this call alone.
        messages.clear();
        EXPECT_FALSE(c.call());
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown.first().text, QString::fromUtf8(c.text));
        EXPECT_EQ(messages.shown.first().kind, platform::mb::Ok | platform::mb::IconStop);
        // A refused call must leave the list as it was: the error box alone would not show that
        // nothing had been added.
        EXPECT_EQ(menu.ITEMS().size(), before);
    }
    // A number of another type is a number.
    messages.clear();
    // The type of the id decides, not its look: the double 107.0 is accepted, while the text "7"
    // above is refused although it consists of a digit.
    EXPECT_TRUE(menu.REGISTERITEM(107.0, label));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// ---- pictures -----------------------------------------------------------------------------------

TEST(GuiMenuPictures, ToolbarRecordsCommandAndImageIndexIncludingSeparators) {
    SampleShellMenu menu;
    // BITMAPS is read through the derived class. The cast gives null for a toolbar of another
    // type, and the assertion stops the test before the pointer is used.
    auto* tb = dynamic_cast<DCTOOLBAR*>(menu.toolbar());
    ASSERT_NE(tb, nullptr);
    const MenuBitmapList& list = *tb->BITMAPS();
    // Seven entries are five buttons and two separators; the loop below indexes up to 6 and
    // depends on this count.
    ASSERT_EQ(list.size(), 7);
    // The stored index is the image number minus one: 43 is kept as 42 and 120 as 119. A
    // separator, image 0, comes out as -1 and has an invalid command id.
    const struct {
        QVariant id;
        int index;
    } expected[] = {{107, 42}, {QVariant(), -1}, {101, 0}, {102, 1}, {103, 2}, {QVariant(), -1}, {192, 119}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].commandId.isValid(), expected[i].id.isValid());
        // An invalid QVariant converts to 0, so numbers are compared only for real buttons; the
        // line above has already compared validity.
        if (expected[i].id.isValid()) { EXPECT_EQ(list[i].commandId.toInt(), expected[i].id.toInt()); }
        EXPECT_EQ(list[i].imageIndex, expected[i].index);
        // Two buttons were given tips in the menu's constructor, yet the text field is expected to
        // stay empty for each entry.
        EXPECT_TRUE(list[i].text.isEmpty());
    }
    // The menu reads the toolbar's own list, not a copy.
    EXPECT_EQ(menu.MENUBITMAPS().get(), tb->BITMAPS().get());
}

TEST(GuiMenuPictures, ItemsShowTheToolbarPictureOfTheSameCommand) {
    SampleShellMenu menu;
    // The images repeat the pairs given to APPENDITEM in the menu's constructor. 186 has no
    // button, so neither the lookup nor its action may have a picture.
    const struct {
        int id;
        int image;  // 0: no picture
    } cases[] = {{107, 43}, {101, 1}, {102, 2}, {192, 120}, {186, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QPixmap picture = menu.menuItemPicture(c.id);
        if (c.image == 0) {
            EXPECT_TRUE(picture.isNull());
            EXPECT_TRUE(menu.action(c.id)->icon().isNull());
        } else {
            ASSERT_FALSE(picture.isNull());
            EXPECT_TRUE(sameImage(picture, gui::toolbarPixmap(c.image)));
            EXPECT_EQ(imageOf(menu.action(c.id)->icon()), imageOf(gui::toolbarIcon(c.image)));
            // An action can have an icon that menus do not draw, so the flag is checked as well as
            // the icon.
            EXPECT_TRUE(menu.action(c.id)->isIconVisibleInMenu());
        }
    }
}

TEST(GuiMenuPictures, ButtonAppendedAfterAttachingReachesTheMenu) {
    SampleShellMenu menu;
    // States the starting point: without it, a picture found later would not prove that it came
    // from the new button.
    ASSERT_TRUE(menu.GETMENUITEMBITMAP(186).isNull());
    // The button is added through the menu's toolbar after setToolbar has run, so the menu has to
    // pick up the change by itself, both in its lookup and in the item's icon.
    menu.toolbar()->APPENDITEM(0).APPENDITEM(27, 186);
    const BMPMENUBUTTON picture = menu.GETMENUITEMBITMAP(186);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(sameImage(picture.pixmap(), gui::toolbarPixmap(27)));
    EXPECT_FALSE(menu.action(186)->icon().isNull());
    // The new button and the menu item are one action.
    EXPECT_EQ(menu.toolbar()->buttonAction(186), menu.action(186));
}

TEST(GuiMenuPictures, MenuWithoutToolbarShowsNoPicturesButTheCheck) {
    DCMENU menu(QStringLiteral("Bare"), {R::popup(QStringLiteral("&A"), {R::command(1, QStringLiteral("&Bir")),
                                                                         R::command(2, QStringLiteral("&İki"))})});
    menu.REGISTERITEM(1, {QStringLiteral("BIR"), QStringLiteral("&Bir"), QString()});
    menu.REGISTERITEM(2, {QStringLiteral("IKI"), QStringLiteral("&İki"), QString()});
    // The entry pairs command 1 with index 0, that is, toolbar image 1. It would yield a picture
    // if the list were all that counted.
    auto list = std::make_shared<MenuBitmapList>(MenuBitmapList{{1, 0, QString()}});
    menu.MENUBITMAPS(list);  // a list alone is not enough: pictures come from a toolbar
    EXPECT_TRUE(menu.menuItemPicture(1).isNull());
    menu.CHECKITEM(2);
    // The check picture comes from its own bitmap class and not from a toolbar image, so a menu
    // without a toolbar can still show it.
    EXPECT_TRUE(sameImage(menu.menuItemPicture(2), CHECKBMP1().pixmap()));
}

TEST(GuiMenuPictures, CheckedItemShowsTheCheckPicture) {
    SampleShellMenu menu;
    EXPECT_TRUE(menu.ISCHECKED(184));
    EXPECT_FALSE(menu.ISCHECKED(186));
    // An unknown id and an id given as text both count as not checked; neither is an error.
    EXPECT_FALSE(menu.ISCHECKED(999));
    EXPECT_FALSE(menu.ISCHECKED(QStringLiteral("184")));
    EXPECT_TRUE(sameImage(menu.menuItemPicture(184), CHECKBMP1().pixmap()));

    // A checked command that has a toolbar button shows the check instead of the button's picture.
    menu.CHECKITEM(102);
    EXPECT_TRUE(sameImage(menu.menuItemPicture(102), CHECKBMP1().pixmap()));
    // Unchecking brings the button's picture back: 102 was appended with image 2.
    menu.UNCHECKITEM(102);
    EXPECT_TRUE(sameImage(menu.menuItemPicture(102), gui::toolbarPixmap(2)));

    // Drawn for real. "&Aç..." has the yellow folder of its toolbar button; checked, its picture
    // column shows the dark check instead, and no folder.
    QMenu* popup = menu.popups().at(0);
    // popup() returns at once, unlike exec(), which would block the test until the menu closes.
    // The events processed next let the menu be laid out and drawn before its geometry is used.
    popup->popup(QPoint(0, 0));
    QApplication::processEvents();
    struct Column {
        int dark = 0;
        int yellow = 0;
    };
    // Grabs only the left end of the item's row, a strip six pixels wider than the row is high and
    // never wider than the item, then counts its dark and yellow pixels.
    auto pictureColumn = [&](int id) {
        popup->update();
        QApplication::processEvents();
        const QRect item = popup->actionGeometry(menu.action(id));
        const QImage img =
            popup->grab(QRect(item.left(), item.top(), qMin(item.height() + 6, item.width()), item.height())).toImage();
        Column c;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor px(img.pixel(x, y));
                // Each comparison adds 0 or 1. A folder-like colour such as (230, 180, 40) has a
                // grey value near 175 and a saturation of about 210, so it counts as yellow and
                // not as dark.
                c.dark += qGray(px.rgb()) < 90;
                c.yellow += px.hsvSaturation() > 120 && px.red() > 150 && px.green() > 110 && px.blue() < 90;
            }
        return c;
    };
    const Column plain = pictureColumn(102);
    // Must hold before the check is set. If no yellow were found here, the zero expected
    // afterwards would prove nothing.
    EXPECT_GT(plain.yellow, 5);
    menu.CHECKITEM(102);
    const Column checked = pictureColumn(102);
    EXPECT_EQ(checked.yellow, 0);
    EXPECT_GT(checked.dark, 8);
    // Pictures are written only when this variable names a folder, so an ordinary run leaves no
    // files behind.
    const QByteArray dir = qgetenv("FEEDSUITE_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        popup->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("menu_checked.png")));
    popup->hide();
}

TEST(GuiMenuPictures, ChoosingACheckedItemLeavesTheCheckToTheCommand) {
    SampleShellMenu menu;
    // Qt flips the state of a checkable action when it is triggered. 184 starts checked, so
    // without a correction the click would clear it; both the menu's record and the action must
    // still say checked.
    menu.action(184)->trigger();
    EXPECT_TRUE(menu.ISCHECKED(184));
    EXPECT_TRUE(menu.action(184)->isChecked());
}

// ---- states -------------------------------------------------------------------------------------

TEST(GuiMenuStates, GreyedCommandIsGreyInMenuAndToolbarAndDoesNothing) {
    testsupport::RecordedMessages messages;
    _STANDARDSHELLWINDOW shell;
    int closes = 0;
    // The handler is tied to the operation name, not to id 103, and it can be set before the
    // window has a menu.
    shell.setCommandHandler(QStringLiteral("FILECLOSE"), [&] { ++closes; });
    auto* menu = new SampleShellMenu();
    shell.setMenu(menu);

    // 103 was greyed in the menu's constructor, before the shell took the menu over, so this also
    // shows that the state survives attaching.
    EXPECT_FALSE(menu->isItemEnabled(103));
    EXPECT_FALSE(menu->toolbar()->buttonAction(103)->isEnabled());
    // The return value tells whether a command ran. The counter confirms that the handler was not
    // reached.
    EXPECT_FALSE(menu->chooseCommand(103));
    EXPECT_EQ(closes, 0);

    menu->ENABLEITEM(103);
    EXPECT_TRUE(menu->toolbar()->buttonAction(103)->isEnabled());
    // Button and menu item are triggered in turn, and each must run the handler exactly once: the
    // count goes to 1 and then to 2.
    menu->toolbar()->buttonAction(103)->trigger();  // the toolbar button
    EXPECT_EQ(closes, 1);
    menu->action(103)->trigger();  // the menu item
    EXPECT_EQ(closes, 2);
}

// ---- routing and keys ---------------------------------------------------------------------------

class GuiMenuRouting : public ::testing::Test {
protected:
    // Each handler logs its name with the prefix "shell:". The shell has a CUT handler on purpose,
    // so that a cut meant for the child would show up in the log if it reached the shell. CLOSE is
    // left out so that one command has no taker.
    void SetUp() override {
        shell = std::make_unique<_STANDARDSHELLWINDOW>();
        shell->resize(800, 600);
        shell->setMenu(new SampleShellMenu());
        for (const char* name : {"FILEEXIT", "FILEOPEN", "HELPINDEX", "CUT"})
            shell->setCommandHandler(QString::fromLatin1(name),
                                     [this, name] { ran << QStringLiteral("shell:") + QString::fromLatin1(name); });
        // The window is shown and its events processed before the test body, because the tests
        // send keys to its widgets and ask which toolbar is visible.
        shell->show();
        QApplication::processEvents();
    }

    // Opens a child with its own menu and a focused line edit, and makes it the active child. It
    // handles FILEOPEN through a handler and CUT and COPY through slots, so both ways of offering
    // an operation get used.
    SlotWindow* openChild() {
        auto* child = new SlotWindow();
        auto* layout = new QVBoxLayout(child);
        editor = new QLineEdit(child);
        layout->addWidget(editor);
        child->setMenu(new SampleEditMenu());
        child->setCommandHandler(QStringLiteral("FILEOPEN"), [this] { ran << QStringLiteral("child:FILEOPEN"); });
        // The child already has its menu at this point, so the shell can show that menu as soon as
        // the child becomes active.
        shell->addChildWindow(child);
        QApplication::processEvents();
        editor->setFocus();
        return child;
    }

    std::unique_ptr<_STANDARDSHELLWINDOW> shell;
    // Belongs to the child's widget tree. It is null until openChild has run and must not be used
    // once the child has been closed.
    QLineEdit* editor = nullptr;
    // Log shared by the shell's handlers and the child's FILEOPEN handler, in call order; the
    // prefix tells them apart.
    QStringList ran;
};

TEST_F(GuiMenuRouting, ActiveChildMenuReplacesTheShellMenuAndComesBack) {
    EXPECT_EQ(barTitles(*shell), (QStringList{"&Dosya", "&Veri Kaynağı", "&Yardım"}));
    // Remembered so that the test can show that the same menu object returns later, not an equal
    // one.
    MENU* own = shell->menu();
    EXPECT_EQ(shell->currentMenu(), own);
    EXPECT_TRUE(own->toolbar()->isVisibleTo(shell.get()));

    SlotWindow* child = openChild();
    EXPECT_EQ(shell->activeChildWindow(), child);
    EXPECT_EQ(shell->currentMenu(), child->menu());
    EXPECT_EQ(barTitles(*shell), (QStringList{"&Pencere", "Y&azım", "&Yardım"}));
    EXPECT_TRUE(child->menu()->toolbar()->isVisibleTo(shell.get()));
    // Only one of the two toolbars may be showing: the child's replaces the shell's instead of
    // joining it.
    EXPECT_FALSE(own->toolbar()->isVisibleTo(shell.get()));
    const QByteArray dir = qgetenv("FEEDSUITE_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        shell->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("menu_shell_child.png")));

    shell->mdiArea()->closeAllSubWindows();
    // Closing a sub-window can leave work in the event queue. Two rounds let it finish before the
    // shell's menu is expected back.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(shell->currentMenu(), own);
    EXPECT_EQ(barTitles(*shell), (QStringList{"&Dosya", "&Veri Kaynağı", "&Yardım"}));
    EXPECT_TRUE(own->toolbar()->isVisibleTo(shell.get()));
}

TEST_F(GuiMenuRouting, CommandGoesToTheChildElseToTheShell) {
    SlotWindow* child = openChild();
    MENU* menu = child->menu();

    EXPECT_TRUE(menu->chooseCommand(209));  // CUT: a slot of the child
    EXPECT_EQ(child->ran, QStringList{"CUT"});
    EXPECT_TRUE(ran.isEmpty());  // the shell's CUT did not run

    EXPECT_TRUE(menu->chooseCommand(224));  // HELPINDEX: the child lacks it, the shell runs it
    EXPECT_EQ(ran, QStringList{"shell:HELPINDEX"});

    // False here means that no window in the chain had the operation; an id unknown to the menu
    // gives the same result.
    EXPECT_FALSE(menu->chooseCommand(201));  // CLOSE: neither window has it
    EXPECT_FALSE(menu->chooseCommand(777));  // not in the menu at all

    // A command of the shell's own menu goes to the active child first when it has the operation.
    ran.clear();
    // The shell's menu object still takes commands while the child's menu is on the bar. 102
    // stands for FILEOPEN, which both windows handle, and the child wins.
    EXPECT_TRUE(shell->menu()->chooseCommand(102));
    EXPECT_EQ(ran, QStringList{"child:FILEOPEN"});
    // The child has no FILEEXIT, so the command falls through to the shell. The log is not cleared
    // in between, so the expected list holds both entries.
    EXPECT_TRUE(shell->menu()->chooseCommand(107));
    EXPECT_EQ(ran, (QStringList{"child:FILEOPEN", "shell:FILEEXIT"}));
}

TEST_F(GuiMenuRouting, KeysFollowTheActiveChild) {
    // No child: Ctrl+X is the shell's exit.
    pressKey(shell->mdiArea(), Qt::Key_X, Qt::ControlModifier);
    // No child is open, so the shell's own key table applies: Ctrl+X is 107, FILEEXIT.
    EXPECT_EQ(ran, QStringList{"shell:FILEEXIT"});

    SlotWindow* child = openChild();
    ran.clear();
    // In the child, Ctrl+X cuts (also when typed into a line edit), F1 reaches the shell's help.
    pressKey(editor, Qt::Key_X, Qt::ControlModifier);
    pressKey(editor, Qt::Key_F1);
    pressKey(editor, Qt::Key_Y, Qt::ControlModifier);  // the shell's key is not live in the child
    // A line edit has a cut of its own on Ctrl+X, but the key table comes first. One entry also
    // shows that a single press runs the command once.
    EXPECT_EQ(child->ran, QStringList{"CUT"});
    EXPECT_EQ(ran, QStringList{"shell:HELPINDEX"});

    // A greyed command's key does nothing.
    child->menu()->DISABLEITEM(210);
    pressKey(editor, Qt::Key_C, Qt::ControlModifier);
    // The list still holds only the earlier CUT. After the item is enabled again, the same key
    // adds COPY.
    EXPECT_EQ(child->ran, QStringList{"CUT"});
    child->menu()->ENABLEITEM(210);
    pressKey(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(child->ran, (QStringList{"CUT", "COPY"}));

    // Keys that are not in the table reach the focused widget.
    editor->clear();
    pressKey(editor, Qt::Key_A);
    // pressKey sends no text, so the press above leaves the line edit empty. This event carries
    // "a", and the field must hold exactly one "a" afterwards although the A key was sent twice.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(editor, &typed);
    EXPECT_EQ(editor->text(), QStringLiteral("a"));

    // Back in the shell, Ctrl+X is exit again.
    shell->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    QApplication::processEvents();
    ran.clear();
    pressKey(shell->mdiArea(), Qt::Key_X, Qt::ControlModifier);
    // The log was cleared after the child had closed, so this entry comes from the last key press
    // alone.
    EXPECT_EQ(ran, QStringList{"shell:FILEEXIT"});
}

TEST_F(GuiMenuRouting, KeysOfAnotherTopLevelWindowAreLeftAlone) {
    // This window has no tie to the shell, yet Ctrl+X is in the shell's table. The key handling
    // must look at which window the target belongs to, or typing here would trigger the shell's
    // exit.
    QWidget other;
    auto* edit = new QLineEdit(&other);
    other.show();
    pressKey(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(GuiMenuRouting, ChildReplacingItsMenuUpdatesTheBar) {
    SlotWindow* child = openChild();
    auto* replacement = new DCMENU(QStringLiteral("Other"), {R::popup(QStringLiteral("&Başka"), {R::command(1, "&Bir")})});
    child->setMenu(replacement);
    // Checked without processing events: the bar must already be right when setMenu returns.
    EXPECT_EQ(barTitles(*shell), QStringList{"&Başka"});
    EXPECT_EQ(shell->currentMenu(), replacement);
}

TEST_F(GuiMenuRouting, ShellMenuCanStandInForAWhile) {
    auto* stand = new DCMENU(QStringLiteral("Pad"), {R::popup(QStringLiteral("&Dosya"), {R::command(1, "&Yeni")})});
    // replaceMenu hands the previous menu back instead of deleting it, so the caller has to keep
    // the pointer and either put the menu back or delete it.
    MENU* own = shell->replaceMenu(stand);
    ASSERT_NE(own, nullptr);
    // A QPointer turns null when its object is destroyed, so it can show later that the menu lived
    // through the swap; a raw pointer could not.
    QPointer<MENU> guard(own);
    EXPECT_EQ(barTitles(*shell), QStringList{"&Dosya"});
    EXPECT_EQ(shell->currentMenu(), stand);
    EXPECT_FALSE(own->toolbar()->isVisibleTo(shell.get()));
    // The stand-in is handed back in turn; the shell's own menu was never deleted.
    MENU* back = shell->replaceMenu(own);
    EXPECT_EQ(back, stand);
    EXPECT_FALSE(guard.isNull());
    delete back;
    EXPECT_EQ(barTitles(*shell), (QStringList{"&Dosya", "&Veri Kaynağı", "&Yardım"}));
    EXPECT_TRUE(own->toolbar()->isVisibleTo(shell.get()));
    // The key table must return along with the bar and the toolbar, so Ctrl+X has to be exit
    // again.
    pressKey(shell->mdiArea(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(ran, QStringList{"shell:FILEEXIT"});
}

TEST_F(GuiMenuRouting, ContextMenuCommandsRunOnTheirWindow) {
    SlotWindow* child = openChild();
    auto* context = new MENU(QStringLiteral("Ctx"), {R::popup(QStringLiteral("&Yazım"),
                                                              {R::command(8794, QStringLiteral("&Kes...")),
                                                               R::command(8795, QStringLiteral("&Dosya aç"))})});
    context->REGISTERITEM(8794, {QStringLiteral("CUT"), QStringLiteral("&Kes..."), QString()});
    // The caption speaks of opening a file but the operation is FILEEXIT: the registered name
    // decides what runs, not the text shown.
    context->REGISTERITEM(8795, {QStringLiteral("FILEEXIT"), QStringLiteral("&Dosya aç"), QString()});
    // Ties the menu to the child, so its commands take the same path as those of the child's main
    // menu: the child first, then the shell.
    child->setContextMenu(context);
    EXPECT_TRUE(context->chooseCommand(8794));
    EXPECT_EQ(child->ran, QStringList{"CUT"});
    EXPECT_TRUE(context->chooseCommand(8795));
    EXPECT_EQ(ran, QStringList{"shell:FILEEXIT"});
    // A plain menu shows no pictures.
    EXPECT_TRUE(context->action(8794)->icon().isNull());
}

TEST(GuiMenuPlain, PlainMenuSharesActionsWithItsToolbarButShowsNoPictures) {
    MENU menu(QStringLiteral("Plain"), {R::popup(QStringLiteral("&Dosya"), {R::command(5, QStringLiteral("&Kaydet"))})});
    menu.REGISTERITEM(5, {QStringLiteral("KAYDET"), QStringLiteral("&Kaydet"), QString()});
    auto* tb = new TOOLBAR();
    // Command 5 has a menu item and command 6 does not, so the toolbar ends up with one shared
    // action and one of its own.
    tb->APPENDITEM(4, 5).APPENDITEM(0).APPENDITEM(120, 6);
    tb->ADDTIPTEXT(4, 5, QStringLiteral("Kaydet"));
    menu.setToolbar(tb);
    // The button was made before the toolbar was attached, so setToolbar has to bring button and
    // item together on one action.
    EXPECT_EQ(tb->buttonAction(5), menu.action(5));
    // The shared action serves the button as well, so a plain menu hides the picture by this flag
    // on the action.
    EXPECT_FALSE(menu.action(5)->isIconVisibleInMenu());
    // The tip was given to the toolbar before attaching and has to carry over to the shared
    // action.
    EXPECT_EQ(menu.action(5)->toolTip(), QStringLiteral("Kaydet"));
    menu.DISABLEITEM(5);
    EXPECT_FALSE(tb->buttonAction(5)->isEnabled());
    // A button whose command has no menu item keeps its own action; the menu still greys it.
    ASSERT_NE(tb->buttonAction(6), nullptr);
    menu.DISABLEITEM(6);
    EXPECT_FALSE(tb->buttonAction(6)->isEnabled());

    // Without a menu, a button reports its command.
    TOOLBAR loose;
    int chosen = 0;
    // The signal carries the command id, 589, and not the image number 48.
    QObject::connect(&loose, &TOOLBAR::commandChosen, [&](int id) { chosen = id; });
    loose.APPENDITEM(48, 589);
    loose.buttonAction(589)->trigger();
    EXPECT_EQ(chosen, 589);
}

TEST(GuiMenuScreenshot, SampleMenuAndToolbarAreDrawn) {
    _STANDARDSHELLWINDOW shell;
    shell.resize(520, 260);
    auto* menu = new SampleShellMenu();
    shell.setMenu(menu);
    shell.show();
    QApplication::processEvents();
    QMenu* popup = menu->popups().at(0);
    popup->popup(shell.mapToGlobal(QPoint(4, shell.menuBar()->height())));
    // The highlight goes on 102 while the pixel count below reads the row of 101, so the highlight
    // colour cannot be mistaken for a picture.
    popup->setActiveAction(menu->action(102));
    QApplication::processEvents();

    // grab() renders the widget itself, so the result does not depend on other windows covering
    // it.
    const QImage window = shell.grab().toImage();
    const QImage open = popup->grab().toImage();
    ASSERT_FALSE(window.isNull());
    ASSERT_FALSE(open.isNull());
    // The toolbar shows its pictures: coloured pixels in its area.
    const QRect tbRect = menu->toolbar()->geometry();
    // Greys have no saturation, so the background, separators and black text add nothing; only
    // coloured pictures count.
    int coloured = 0;
    for (int y = tbRect.top(); y <= tbRect.bottom(); ++y)
        for (int x = tbRect.left(); x <= tbRect.right(); ++x)
            coloured += QColor(window.pixel(x, y)).hsvSaturation() > 100;
    EXPECT_GT(coloured, 30);
    // The popup's first item shows a picture in its picture column.
    const QRect first = popup->actionGeometry(menu->action(101));
    // Looks at a square as wide as the row is high at its left end, where the picture column is,
    // so most of the caption stays out of the count.
    int pictured = 0;
    for (int y = first.top(); y <= first.bottom(); ++y)
        for (int x = first.left(); x < first.left() + first.height(); ++x)
            pictured += QColor(open.pixel(x, y)).hsvSaturation() > 100;
    EXPECT_GT(pictured, 5);

    // Saved after the checks on both images, and only on request through the same variable as
    // above.
    const QByteArray dir = qgetenv("FEEDSUITE_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        window.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("menu_shell.png")));
        open.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("menu_popup.png")));
    }
    popup->hide();
}

}  // namespace

#include "gui_menu_framework_test.moc"
