// The picture list box, the notification-area icon, the hover-reporting windows and the link label.
#include <gtest/gtest.h>

#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

#include "../common/active_window.h"
#include "controls/bitmap_list_box.h"
#include "controls/hover_windows.h"
#include "controls/hyperlink.h"
#include "controls/link_label.h"
#include "controls/tray_object.h"

namespace {
namespace picture_list_tray_hover_test {

namespace {

// Layout is forced first because visualItemRect depends on laid-out rows. The result is in
// viewport coordinates, so mouse events using it go to list.viewport().
QPoint rowCentre(BITMAPLISTBOX& list, int row) {
    list.doItemsLayout();
    return list.visualItemRect(list.item(row)).center();
}

// Number of separate horizontal bands holding dark pixels between the columns x0 and x1.
int darkBands(const QImage& image, int x0, int x1) {
    // Scans each row for a pixel with grey below 128 and counts a band only where a dark row
    // follows a light one. Dark rows 3 to 9 and 20 to 26 therefore give 2. x1 itself is not
    // scanned.
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool dark = false;
        for (int x = x0; x < x1 && !dark; ++x) dark = qGray(image.pixel(x, y)) < 128;
        if (dark && !inBand) ++bands;
        inBand = dark;
    }
    return bands;
}

}  // namespace

// The id counter keeps running across LISTCLEAR: after ids 2 and 3 the next node gets 4 although
// the list is empty. An id held from before the clear thus cannot match a newer node.
TEST(BitmapListBox, IdsGrowFromTwoAndSurviveClearing) {
    BITMAPLISTBOX list;
    EXPECT_TRUE(list.EMPTY());
    EXPECT_EQ(list.ADDNODE("a", 1), 2);
    EXPECT_EQ(list.ADDNODE("b", 2), 3);
    list.LISTCLEAR();
    EXPECT_TRUE(list.EMPTY());
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.ADDNODE("c", 3), 4);
    EXPECT_EQ(list.count(), 1);
}

TEST(BitmapListBox, InsertedNodeShowsFirstButStaysLastInTheNodeList) {
    BITMAPLISTBOX list;
    list.ADDNODE("a", "va");
    list.ADDNODE("b", "vb");
    // The last argument is the display row, not the place in the node list. Ids are a=2, b=3, c=4,
    // so the rows now read c, a, b while ALISTBOX still reads a, b, c.
    const int c = list.ADDNODE("c", "vc", BitmapListPicture::None, {}, {}, {}, 0);
    EXPECT_EQ(list.item(0)->data(Qt::UserRole).toInt(), c);
    EXPECT_EQ(list.ALISTBOX().last().id, c);
    // TREESEEK returns a position counted from 1, which leaves 0 free to mean that the id is
    // absent or the list is empty.
    EXPECT_EQ(BITMAPLISTBOX::TREESEEK(list.ALISTBOX(), c), 3);
    EXPECT_EQ(BITMAPLISTBOX::TREESEEK(list.ALISTBOX(), 2), 1);
    EXPECT_EQ(BITMAPLISTBOX::TREESEEK(list.ALISTBOX(), 99), 0);
    EXPECT_EQ(BITMAPLISTBOX::TREESEEK({}, 2), 0);

    // The active node is the caret row's: row 0 holds "c".
    list.setCurrentRow(0);
    EXPECT_EQ(list.GETACTIVEID(), c);
    EXPECT_EQ(list.GETACTIVEVALUE(), QVariant("vc"));
    list.SETACTIVETEXT("c2");
    list.SETACTIVEVALUE(7);
    EXPECT_EQ(list.node(c)->text, "c2");
    EXPECT_EQ(list.node(c)->value, QVariant(7));
    // NDROPINDEX is a display row counted from 0. With rows c, a, b, row 2 is b, whose id is 3;
    // the same index in ALISTBOX would give c.
    list.NDROPINDEX = 2;
    EXPECT_EQ(list.GETDROPPEDID(), 3);
    EXPECT_EQ(list.GETDROPPEDVALUE(), QVariant("vb"));

    // An index without a row: no id, an empty value, and the set calls change nothing.
    list.NDROPINDEX = 9;
    // 0 can stand for no node because ids start at 2. The value that goes with it is a variant
    // holding an empty string.
    EXPECT_EQ(list.GETDROPPEDID(), 0);
    EXPECT_EQ(list.GETDROPPEDVALUE(), QVariant(QString()));
    list.NACTIVEINDEX = 9;
    EXPECT_EQ(list.GETACTIVEVALUE(), QVariant(QString()));
    list.SETACTIVEVALUE("x");
    for (const BitmapListNode& n : list.ALISTBOX()) EXPECT_NE(n.value, QVariant("x"));
}

TEST(BitmapListBox, ArrowsStayWithinRowsAndDeleteAsksFirst) {
    BITMAPLISTBOX list;
    list.resize(200, 120);
    // Key clicks and focus depend on the window being active, so the list is shown and activated
    // before any key is sent.
    ASSERT_TRUE(testsupport::showAsActiveWindow(&list));
    list.setFocus();
    int asked = 0;
    bool keep = true;
    // The callback's answer means keep: true leaves the node alone, false lets the deletion go
    // ahead. keep is captured by reference, so the test can change the answer between key presses.
    list.BONDELETE = [&](BITMAPLISTBOX&) {
        ++asked;
        return keep;
    };

    // Delete on an empty list asks nothing.
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(asked, 0);

    const int a = list.ADDNODE("a", 1);
    const int b = list.ADDNODE("b", 2);
    const int c = list.ADDNODE("c", 3);
    list.setCurrentRow(2);
    // Down on the last row and Up on the first leave the current row where it is; there is no
    // wrapping round.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.currentRow(), 2);
    list.setCurrentRow(0);
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.currentRow(), 0);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(list.GETACTIVEID(), b);

    // An answer of true keeps the node and its row.
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(list.count(), 3);
    EXPECT_NE(list.node(b), nullptr);

    keep = false;
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.node(b), nullptr);
    EXPECT_EQ(list.item(0)->data(Qt::UserRole).toInt(), a);
    EXPECT_EQ(list.item(1)->data(Qt::UserRole).toInt(), c);
    // Removing b moves c from position 3 to position 2, while its id stays the same. Code that
    // remembers nodes should hold ids, not positions.
    EXPECT_EQ(BITMAPLISTBOX::TREESEEK(list.ALISTBOX(), c), 2);
}

TEST(BitmapListBox, DoubleClickGivesTheNodesValue) {
    BITMAPLISTBOX list;
    list.resize(200, 120);
    list.ADDNODE("a", "first");
    list.ADDNODE("b", "second");
    ASSERT_TRUE(testsupport::showAsActiveWindow(&list));
    std::vector<QVariant> values;
    list.BONMOUSEDBLCLK = [&](BITMAPLISTBOX&, const QVariant& v) { values.push_back(v); };
    // A real double-click: a click, then the double-click press and its release.
    const QPoint second = rowCentre(list, 1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, second);
    // A single click must not trigger the callback; the size check of 1 below then shows that the
    // whole double-click sequence reports once.
    EXPECT_TRUE(values.empty());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, second);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(list.currentRow(), 1);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0], QVariant("second"));
}

TEST(BitmapListBox, DrawsPictureAndSplitsMultilineText) {
    BITMAPLISTBOX list;
    list.resize(200, 120);
    list.NBITMAPHEIGHT = 40;  // room for two lines, raised before the rows are measured
    QPixmap red(40, 40);
    red.fill(Qt::red);
    list.ADDNODE("a;b", 1, BitmapListPicture::Bitmap, red);
    ASSERT_TRUE(testsupport::showAsActiveWindow(&list));
    // The current item and the focus are cleared so that no highlight or focus frame adds dark
    // pixels, which darkBands would count as text.
    list.setCurrentItem(nullptr);
    list.clearFocus();
    list.doItemsLayout();
    const QRect row = list.visualItemRect(list.item(0));
    ASSERT_EQ(row.height(), 40);

    const QImage single = list.viewport()->grab(row).toImage();
    // Counting starts at column 22, just right of the 20 pixel picture cell, so the picture cannot
    // count as a band. Without MULTILINE, "a;b" is drawn as one line.
    EXPECT_EQ(darkBands(single, 22, row.width()), 1);
    // The bitmap fills the 20 x 40 picture cell and no more.
    EXPECT_EQ(QColor(single.pixel(5, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(single.pixel(19, 35)), QColor(Qt::red));
    EXPECT_NE(QColor(single.pixel(21, 5)), QColor(Qt::red));

    list.MULTILINE = true;
    // MULTILINE is a plain field, so REFRESH follows the assignment before the row is grabbed
    // again. The semicolon now splits the text into two lines, hence two bands.
    list.REFRESH();
    const QImage multi = list.viewport()->grab(row).toImage();
    EXPECT_EQ(darkBands(multi, 22, row.width()), 2);
}

namespace {

// Stands in for the application window that gets the tray's callbacks, and keeps the message
// number and activation reason of each one in order of arrival.
class Owner : public QWidget {
public:
    std::vector<std::pair<quint32, QSystemTrayIcon::ActivationReason>> notes;

protected:
    bool event(QEvent* e) override {
        // The cast below is valid only because the registered event type has been compared first.
        // Other events must go on to QWidget, or showing and painting the window would stop
        // working.
        if (e->type() == TrayNotifyEvent::eventType()) {
            auto* n = static_cast<TrayNotifyEvent*>(e);
            notes.emplace_back(n->message(), n->reason());
            return true;
        }
        return QWidget::event(e);
    }
};

using Flag = VEXTRAYOBJECT25::Flag;

}  // namespace

TEST(TrayObject, TakesItsDefaultsFromTheWindowAndKeepsTheFlagsInStep) {
    Owner owner;
    owner.setWindowTitle("Karma");
    VEXTRAYOBJECT25 tray(QVariant::fromValue<QWidget*>(&owner));
    EXPECT_EQ(tray.WINDOW(), &owner);
    EXPECT_EQ(tray.TOOLTIP(), "Karma");
    EXPECT_EQ(tray.MESSAGE(), 32770u);
    // 7 means that all three low bits are set. The steps below take them away one at a time: a tip
    // that is not a string leaves Message and Icon, and a bad icon then leaves Message alone.
    EXPECT_EQ(tray.record().flags, 7u);
    EXPECT_FALSE(tray.ISVISIBLE());

    const QString longTip(100, QLatin1Char('x'));
    tray.TOOLTIP(longTip);
    EXPECT_EQ(tray.TOOLTIP(), longTip);
    // The object keeps the full 100 characters, but the record's tip is cut to 63, so the two
    // getters differ for long texts.
    EXPECT_EQ(tray.record().tip, QString(63, QLatin1Char('x')));

    tray.TOOLTIP(42);
    EXPECT_EQ(tray.TOOLTIP(), "");
    EXPECT_EQ(tray.record().tip, "");
    EXPECT_EQ(tray.record().flags, unsigned(Flag::Message | Flag::Icon));
    tray.ICON(QString("not an icon"));
    EXPECT_EQ(tray.record().flags, unsigned(Flag::Message));
    // A message given as a string is not converted to a number: "12" is ignored and the earlier
    // 32770 stays.
    tray.MESSAGE(QString("12"));
    EXPECT_EQ(tray.MESSAGE(), 32770u);

    // Without a window nothing is set.
    VEXTRAYOBJECT25 bare;
    EXPECT_EQ(bare.WINDOW(), nullptr);
    EXPECT_EQ(bare.MESSAGE(), 0u);
    EXPECT_EQ(bare.record().flags, 7u);
}

TEST(TrayObject, ChangesWhileHiddenReachTheTrayOnlyAtShow) {
    Owner owner;
    VEXTRAYOBJECT25 tray(QVariant::fromValue<QWidget*>(&owner), QVariant(), QString("eski"));
    tray.SHOW();
    EXPECT_TRUE(tray.ISVISIBLE());
    // Offscreen there is no tray: the state is recorded, the desktop shows nothing.
    EXPECT_EQ(tray.trayShown(), QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_EQ(tray.trayIcon()->toolTip(), "eski");
    tray.TOOLTIP(QString("yeni"));  // a shown icon follows at once
    EXPECT_EQ(tray.trayIcon()->toolTip(), "yeni");

    tray.HIDE();
    EXPECT_FALSE(tray.ISVISIBLE());
    tray.HIDE();
    // REFRESH updates an icon that is shown; on a hidden one it must not bring the icon back.
    tray.REFRESH();
    EXPECT_FALSE(tray.ISVISIBLE());
    tray.MESSAGE(40000);
    tray.TOOLTIP(QString("sonra"));
    EXPECT_EQ(tray.record().message, 40000u);
    // While hidden, the record already has the new message number, but the tray icon keeps its old
    // tip until SHOW copies the pending state over.
    EXPECT_EQ(tray.trayIcon()->toolTip(), "yeni");
    EXPECT_FALSE(tray.ISVISIBLE());
    tray.SHOW();
    EXPECT_EQ(tray.trayIcon()->toolTip(), "sonra");

    // The tray's activation reaches the owner as the callback message.
    emit tray.trayIcon()->activated(QSystemTrayIcon::Trigger);
    ASSERT_EQ(owner.notes.size(), 1u);
    EXPECT_EQ(owner.notes[0].first, 40000u);
    EXPECT_EQ(owner.notes[0].second, QSystemTrayIcon::Trigger);
}

TEST(TrayObject, NonWindowOwnerHidesAndDestroyEndsEverything) {
    Owner owner;
    QObject notAWindow;
    VEXTRAYOBJECT25 tray(QVariant::fromValue<QWidget*>(&owner));
    tray.SHOW();
    // The variant holds a QObject that is no QWidget. It is not merely rejected: the former window
    // is dropped and the icon is hidden, so the activation emitted below reaches nobody.
    tray.WINDOW(QVariant::fromValue<QObject*>(&notAWindow));
    EXPECT_FALSE(tray.ISVISIBLE());
    EXPECT_EQ(tray.WINDOW(), nullptr);
    EXPECT_EQ(tray.record().window, nullptr);
    emit tray.trayIcon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(owner.notes.empty());

    tray.OWNER(QVariant::fromValue<QWidget*>(&owner));
    tray.SHOW();
    tray.DESTROY();
    EXPECT_FALSE(tray.ISVISIBLE());
    // Repeating DESTROY is allowed, and SHOW or TOOLTIP after it leave the icon hidden. trayIcon()
    // still has to return an object at this point, since the activation is emitted through it.
    tray.DESTROY();
    tray.SHOW();
    tray.TOOLTIP(QString("x"));
    EXPECT_FALSE(tray.ISVISIBLE());
    EXPECT_TRUE(tray.destroyed());
    emit tray.trayIcon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(owner.notes.empty());
}

namespace {

using Log = std::vector<std::string>;

// Writes each enter and exit to a log shared with the other labels, so the order between different
// labels can be compared, not just the calls on one of them.
class HoverLabel : public QLabel, public HoverAware {
public:
    HoverLabel(const char* name, Log& log, QWidget* parent) : QLabel(name, parent), name_(name), log_(log) {}
    std::function<void()> onExit;
    void MOUSEENTER() override { log_.push_back(std::string("enter ") + name_); }
    void MOUSEEXIT() override {
        log_.push_back(std::string("exit ") + name_);
        // The hook runs after the exit is logged, so whatever it sets off would appear later in
        // the log than the exit itself.
        if (onExit) onExit();
    }

private:
    // The pointer is kept rather than the text, so the name must outlive the label; string
    // literals do.
    const char* name_;
    Log& log_;
};

// Places A at x 10 to 89, B at 100 to 179 and the plain label at 190 to 269, all at y 10 to 39.
// The point (150, 80) lies below them, on the bare window. The window owns the labels as their
// parent.
struct HoverScene {
    Log log;
    HoverLabel* a;
    HoverLabel* b;
    QLabel* plain;
    QPoint empty{150, 80};

    explicit HoverScene(QWidget* window) {
        window->resize(300, 100);
        a = new HoverLabel("A", log, window);
        a->setGeometry(10, 10, 80, 30);
        b = new HoverLabel("B", log, window);
        b->setGeometry(100, 10, 80, 30);
        plain = new QLabel("C", window);
        plain->setGeometry(190, 10, 80, 30);
    }
};

void runHoverScenario(QWidget* window) {
    HoverScene scene(window);
    ASSERT_TRUE(testsupport::showAsActiveWindow(window));
    // Starting on bare window makes the next move a real change from no label to A.
    QTest::mouseMove(window, scene.empty);
    QTest::mouseMove(window, QPoint(30, 20));   // onto A
    QTest::mouseMove(window, QPoint(50, 25));   // still A
    QTest::mouseMove(window, QPoint(120, 20));  // straight onto B
    QTest::mouseMove(window, QPoint(210, 20));  // onto the label without the interface
    QTest::mouseMove(window, scene.empty);
    // The second move inside A adds nothing, and the plain label adds no entry of its own but
    // still ends the hover on B. The class name in the message tells which kind of window failed.
    EXPECT_EQ(scene.log, (Log{"enter A", "exit A", "enter B", "exit B"})) << window->metaObject()->className();
}

}  // namespace

TEST(HoverWindows, ExitBeforeEnterOnEachKindOfWindow) {
    {
        NEWDIALOGWINDOW w;
        runHoverScenario(&w);
    }
    {
        NEWDATADIALOG w;
        runHoverScenario(&w);
    }
    {
        NEWDATAWINDOW w;
        runHoverScenario(&w);
    }
}

TEST(HoverWindows, ExitThatMovesTheMouseStartsNoNestedCheck) {
    NEWDIALOGWINDOW window;
    HoverScene scene(&window);
    int moves = 0;
    scene.a->onExit = [&] {
        // Only the first exit sends a move, which prevents endless recursion should the nested
        // move cause another exit. The counter also shows afterwards that A was left exactly once.
        if (moves++) return;
        const QPoint onB(120, 20);
        QMouseEvent move(QEvent::MouseMove, onB, window.mapToGlobal(onB), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent delivers at once, so this move onto B arrives while the exit from A is still
        // being handled. A nested check would put "enter B" in the log.
        QApplication::sendEvent(&window, &move);
    };
    ASSERT_TRUE(testsupport::showAsActiveWindow(&window));
    QTest::mouseMove(&window, QPoint(30, 20));
    QTest::mouseMove(&window, scene.empty);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(scene.log, (Log{"enter A", "exit A"}));
    // The outer check finishes with its own target, the bare window, not with B from the inner
    // move. The next move shows that tracking has not stayed blocked: B is entered normally.
    EXPECT_EQ(window.hoverTracker()->hovered(), &window);
    QTest::mouseMove(&window, QPoint(120, 20));
    EXPECT_EQ(scene.log, (Log{"enter A", "exit A", "enter B"}));
}

namespace {

struct RecordingOpener {
    QList<QUrl> opened;
    VEXHYPERLINK::Opener previous;
    RecordingOpener() {
        // setOpener returns the opener it replaces. The recorder answers true, as if the link had
        // been opened, so no browser or mail program starts during the test.
        previous = VEXHYPERLINK::setOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    // The installed lambda captures this, so it has to be replaced before the recorder goes away.
    ~RecordingOpener() { VEXHYPERLINK::setOpener(previous); }
};

}  // namespace

TEST(LinkLabel, OpensLinkOrCaptionWithTheLeftButtonOnly) {
    RecordingOpener opener;
    NEWDIALOGWINDOW window;
    window.resize(400, 100);
    auto* link = new FIXEDTEXTHYPERLINK(&window, "https://example.org/a");
    link->setGeometry(10, 10, 150, 30);
    ASSERT_TRUE(testsupport::showAsActiveWindow(&window));
    EXPECT_EQ(link->palette().color(QPalette::WindowText), predefinedColor(1));
    EXPECT_EQ(link->palette().brush(QPalette::Window).color(), predefinedColor(7));

    QTest::mouseClick(link, Qt::LeftButton);
    // LINK is still empty here, so the caption is the address, and it is read at the click: the
    // second click opens the new text. Once LINK is set below, it takes precedence over the
    // caption.
    link->setText("https://example.org/b");
    QTest::mouseClick(link, Qt::LeftButton);
    QTest::mouseClick(link, Qt::RightButton);
    link->LINK = "mailto:destek@example.org";
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(opener.opened, (QList<QUrl>{QUrl("https://example.org/a"), QUrl("https://example.org/b"),
                                          QUrl("mailto:destek@example.org")}));

    // A program is never started.
    QTemporaryDir dir;
    const QString program = dir.filePath("kur.sh");
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // The execute permission makes the file a real program. It is then offered both ways, through
    // LINK and through the caption, and the count must stay at 3.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    link->LINK = program;
    QTest::mouseClick(link, Qt::LeftButton);
    link->LINK.clear();
    link->setText(program);
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(opener.opened.size(), 3);
}

TEST(LinkLabel, HandCursorOnlyWhileHoveredAndOnlyOnTheLabel) {
    NEWDIALOGWINDOW window;
    window.resize(400, 100);
    auto* link = new FIXEDTEXTHYPERLINK(&window, "https://example.org");
    link->setGeometry(10, 10, 150, 30);
    auto* own = new FIXEDTEXTHYPERLINK(&window, "https://example.org/own");
    own->setGeometry(170, 10, 100, 30);
    // This label has a cursor of its own, so leaving it must bring back the cross, whereas the
    // first label has none to restore.
    own->setCursor(Qt::CrossCursor);
    auto* neighbour = new QLabel("komşu", &window);
    neighbour->setGeometry(280, 10, 100, 30);
    neighbour->setCursor(Qt::IBeamCursor);
    ASSERT_TRUE(testsupport::showAsActiveWindow(&window));

    QTest::mouseMove(&window, QPoint(50, 20));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(neighbour->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseMove(&window, QPoint(200, 20));
    // The attribute must be cleared, not just the shape changed: a label that had no cursor goes
    // back to inheriting its parent's.
    EXPECT_FALSE(link->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(own->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(&window, QPoint(300, 20));
    EXPECT_EQ(own->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(neighbour->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace picture_list_tray_hover_test
}  // namespace
