// The painted shell: the layer geometry, a grabbed background, the key panes and the toolbar swaps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "controls/painted_shell_window.h"
#include "core/gui/toolbar_base.h"

namespace {
namespace painted_shell_window_test {

using namespace shellpaint;

namespace {

TEST(ControlsShellPaint, GradientRows) {
    const QList<QColor> flat = gradientRows(QColor(10, 20, 30), QColor(10, 20, 30), 50);
    ASSERT_EQ(flat.size(), 50);
    for (const QColor& c : flat) EXPECT_EQ(c, QColor(10, 20, 30));

    const QList<QColor> rows = gradientRows(QColor(0, 255, 255), QColor(0, 0, 0), 100);
    ASSERT_EQ(rows.size(), 100);
    EXPECT_EQ(rows.first(), QColor(0, 253, 253));  // 255 - trunc(2.55)
    EXPECT_EQ(rows[49], QColor(0, 128, 128));      // 255 - trunc(127.5)
    EXPECT_EQ(rows.last(), QColor(0, 0, 0));
    // A step that does not divide evenly still ends on the end colour.
    EXPECT_EQ(gradientRows(QColor(200, 7, 0), QColor(1, 250, 3), 7).last(), QColor(1, 250, 3));
    EXPECT_TRUE(gradientRows(Qt::white, Qt::black, 0).isEmpty());
}

TEST(ControlsShellPaint, BitmapPlacement) {
    const QRect client(0, 0, 200, 100);
    struct Case {
        QSize bitmap;
        unsigned style;
        std::optional<QPoint> position;
        bool stretch;
        QPoint at;
    };
    const Case cases[] = {
        {{200, 50}, 2, {}, false, {0, 25}},     // exactly as wide: unscaled at x 0
        {{201, 50}, 2, {}, true, {}},           // one pixel wider: stretched
        {{50, 101}, 2, {}, true, {}},           // one pixel taller: stretched
        {{51, 41}, 2, {}, false, {74, 29}},     // centred, halves rounded down
        {{10, 10}, 3, {}, true, {}},            // style 3 always stretches
        {{50, 40}, 4, QPoint(0, 0), false, {0, 60}},    // lower-left corner
        {{50, 40}, 4, QPoint(7, 5), false, {7, 55}},    // moved right and up
        {{50, 40}, 9, {}, false, {0, 60}},               // above 4 behaves as 4
        {{50, 150}, 4, QPoint(7, 5), false, {7, 0}},    // taller than the client: from the top
        {{250, 40}, 4, QPoint(7, 5), false, {0, 55}},   // wider: from the left edge, never stretched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bitmap.width() << "x" << c.bitmap.height() << " style " << c.style);
        const Placement p = placeBitmap(c.bitmap, client, c.style, c.position);
        EXPECT_EQ(p.stretch, c.stretch);
        if (!c.stretch) { EXPECT_EQ(p.topLeft, c.at); }
    }
}

TEST(ControlsShellPaint, TilesCoverTheClientAndZeroSizeIsSkipped) {
    const QList<QPoint> tiles = tilePositions(QSize(64, 40), QRect(0, 0, 200, 100));
    EXPECT_EQ(tiles.size(), 4 * 3);  // columns 0..3, rows 0..2, both bounds inclusive
    EXPECT_TRUE(tiles.contains(QPoint(192, 80)));
    EXPECT_TRUE(tilePositions(QSize(0, 40), QRect(0, 0, 200, 100)).isEmpty());
    EXPECT_TRUE(tilePositions(QSize(40, 0), QRect(0, 0, 200, 100)).isEmpty());
}

TEST(ControlsShellPaint, TitleFontShrinksByQuartersAndStops) {
    QList<double> tried;
    const TitleFont never = fitTitleFont(1000, 10, [&](double points) {
        tried.append(points);
        return 1 << 20;
    });
    const double divisors[] = {250, 312.5, 390.625, 488.28125, 610.3515625, 762.939453125, 953.67431640625};
    ASSERT_EQ(tried.size(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(tried[i], titlePointSize(1000, divisors[i]));
    EXPECT_NEAR(never.divisor, 953.67, 0.01);
    EXPECT_DOUBLE_EQ(never.pointSize, 24 * 1.05);  // 1000 / 953.67 = 1.0486 -> 1.05

    const TitleFont first = fitTitleFont(500, 100, [](double) { return 100; });
    EXPECT_DOUBLE_EQ(first.divisor, 250.0);
    EXPECT_DOUBLE_EQ(first.pointSize, 48.0);
    // Fits from the third font on.
    const TitleFont third = fitTitleFont(500, 100, [](double points) { return points > 35 ? 101 : 100; });
    EXPECT_DOUBLE_EQ(third.divisor, 390.625);
}

TEST(ControlsShellPaint, CornerLineRectangles) {
    EXPECT_EQ(cornerLineRect(QRect(0, 0, 200, 100), 12), QRect(QPoint(5, 86), QPoint(194, 97)));
    EXPECT_EQ(cornerLineRect(QRect(10, 20, 100, 50), 0).bottom(), 20 + 50 - 3);
}

TEST(ControlsShellWindow, BitmapChoiceAndStyles) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("back.png"));
    QPixmap red(30, 20);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(file));

    ACF_SHELLWINDOW shell;
    EXPECT_EQ(shell.BITMAPSTYLE(), 0u);
    for (unsigned style : {1u, 3u}) {
        shell.BITMAPSTYLE(style);
        ASSERT_TRUE(shell.BITMAP(file));
        EXPECT_EQ(shell.BITMAPSTYLE(), 2u);
    }
    EXPECT_EQ(shell.shownBitmap().size(), QSize(30, 20));
    // A failed read changes nothing.
    shell.BITMAPSTYLE(4);
    EXPECT_FALSE(shell.BITMAP(dir.filePath(QStringLiteral("missing.png"))));
    EXPECT_EQ(shell.BITMAPSTYLE(), 4u);
    EXPECT_EQ(shell.shownBitmap().size(), QSize(30, 20));

    QPixmap blue(8, 9);
    blue.fill(Qt::blue);
    shell.BITMAP(::BITMAP(blue));
    EXPECT_EQ(shell.BITMAPSTYLE(), 4u);  // an object keeps a style that was set
    EXPECT_EQ(shell.shownBitmap().size(), QSize(8, 9));
    ASSERT_TRUE(shell.BITMAP(file));  // a later file does not replace the object
    EXPECT_EQ(shell.shownBitmap().size(), QSize(8, 9));

    ACF_SHELLWINDOW fresh;
    fresh.BITMAP(::BITMAP(blue));
    EXPECT_EQ(fresh.BITMAPSTYLE(), 2u);
    fresh.BITMAPTOLOWERLEFT(false);
    EXPECT_EQ(fresh.BITMAPSTYLE(), 2u);
    fresh.BITMAPTOLOWERLEFT(true);
    EXPECT_EQ(fresh.BITMAPSTYLE(), 4u);
    EXPECT_EQ(fresh.BITMAPPOSITION(), QPoint(0, 0));

    // A zero-size bitmap tiled paints nothing and does not fail.
    ACF_SHELLWINDOW tiled;
    tiled.BITMAP(::BITMAP(QPixmap()));
    tiled.BITMAPSTYLE(1);
    QImage image(50, 40, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter painter(&image);
    tiled.MDIEXPOSE(painter, image.rect());
    painter.end();
    EXPECT_EQ(QColor(image.pixel(25, 20)), QColor(Qt::green));
}

// Rows holding a pixel near the colour (text edges are blended with the background).
bool near(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 120;
}

int rowsWithColour(const QImage& image, const QColor& colour, int fromY, int toY) {
    int rows = 0;
    for (int y = fromY; y <= toY; ++y) {
        bool any = false;
        for (int x = 0; x < image.width() && !any; ++x) any = near(QColor(image.pixel(x, y)), colour);
        rows += any;
    }
    return rows;
}

TEST(ControlsShellWindow, GrabbedBackgroundHasGradientTitleAndCornerLines) {
    ACF_SHELLWINDOW shell;
    shell.resize(400, 300);
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    QWidget* viewport = shell.mdiArea()->viewport();
    viewport->setFixedSize(200, 100);
    QImage image = viewport->grab().toImage();
    ASSERT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(QColor(image.pixel(100, 0)), QColor(0, 253, 253));
    EXPECT_EQ(QColor(image.pixel(100, 99)), QColor(0, 0, 0));

    // A two-line title is centred as a block: its white text lies around the middle row, as much
    // above as below.
    shell.TITLE(QStringLiteral("Yem\rRasyon"));
    shell.TITLESHADOWCOLOR(QColor(255, 0, 255));
    image = viewport->grab().toImage();
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == QColor(Qt::white)) {
                if (top < 0) top = y;
                bottom = y;
            }
    ASSERT_GE(top, 0);
    EXPECT_LT(top, 50);
    EXPECT_GT(bottom, 50);
    EXPECT_NEAR((top + bottom) / 2.0, 50.0, 12.0);
    EXPECT_GT(bottom - top, 20);  // two lines, not one
    // The shadow lies 3 pixels below and right of the text.
    EXPECT_GT(rowsWithColour(image, QColor(255, 0, 255), bottom + 1, qMin(99, bottom + 3)), 0);

    // Corner lines sit at the bottom, in their colour.
    shell.TITLE(QString());
    shell.COPYRIGHT1(QStringLiteral("(c) Yem"));
    shell.COPYRIGHT2(QStringLiteral("Sürüm 9"));
    shell.COPYTEXTCOLOR(QColor(255, 0, 0));
    shell.COLORINI(QColor(0, 0, 80));
    shell.COLOREND(QColor(0, 0, 80));
    image = viewport->grab().toImage();
    EXPECT_GT(rowsWithColour(image, QColor(255, 0, 0), 70, 99), 0);
    EXPECT_EQ(rowsWithColour(image, QColor(255, 0, 0), 0, 60), 0);
    EXPECT_EQ(QColor(image.pixel(100, 10)), QColor(0, 0, 80));
    bool left = false, right = false;
    for (int y = 70; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (near(QColor(image.pixel(x, y)), QColor(255, 0, 0))) (x < 100 ? left : right) = true;
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);

    // A stretched bitmap covers everything but the layers above it.
    QPixmap green(10, 10);
    green.fill(Qt::green);
    shell.COPYRIGHT1(QString());
    shell.COPYRIGHT2(QString());
    shell.BITMAP(::BITMAP(green));
    shell.BITMAPSTYLE(3);
    image = viewport->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::green));
    EXPECT_EQ(QColor(image.pixel(199, 99)), QColor(Qt::green));
}

class FixedKeys : public KeyIndicatorProvider {
public:
    bool on[4] = {false, true, false, true};
    bool isOn(Key key) const override { return on[key]; }
};

TEST(ControlsShellWindow, KeyPanesFollowTheProvider) {
    ACF_SHELLWINDOW shell;
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
    EXPECT_FALSE(shell.statusBar()->isVisible());  // off after construction
    shell.ENABLESTATUSBAR(true);
    EXPECT_TRUE(shell.statusBar()->isVisible());

    const QList<QLabel*> panes = shell.keyIndicatorPanes();
    ASSERT_EQ(panes.size(), 4);
    const QStringList texts = {QStringLiteral("INS"), QStringLiteral("CAPS"), QStringLiteral("NUM"), QStringLiteral("SCROLL")};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(panes[i]->text(), texts[i]);

    const QColor on(0, 0, 255), off(200, 200, 200);
    shell.setKeyIndicatorColors(on, off);
    FixedKeys keys;
    shell.setKeyIndicatorProvider(&keys);
    const auto colours = [&] {
        QList<QColor> out;
        for (QLabel* pane : panes) out.append(pane->palette().color(QPalette::WindowText));
        return out;
    };
    EXPECT_EQ(colours(), (QList<QColor>{off, on, off, on}));
    keys.on[0] = true;
    shell.refreshKeyIndicators();
    EXPECT_EQ(colours()[0], on);

    // The built-in provider: Insert pressed in the window toggles the insert pane.
    shell.setKeyIndicatorProvider(nullptr);
    EXPECT_EQ(colours()[0], off);
    QTest::keyClick(&shell, Qt::Key_Insert);
    EXPECT_EQ(colours()[0], on);
    QTest::keyClick(&shell, Qt::Key_Insert);
    EXPECT_EQ(colours()[0], off);
}

TEST(ControlsShellWindow, ToolbarInstallAndChildSwitch) {
    ACF_SHELLWINDOW shell;
    shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));

    QPointer<TOOLBAR> first = new TOOLBAR;
    shell.ACF_TOOLBAR(first);
    EXPECT_EQ(shell.OLDTOOLBAR(), first.data());
    EXPECT_EQ(first->parentWidget(), &shell);
    shell.ACF_TOOLBAR(first);  // the same one again stays
    ASSERT_FALSE(first.isNull());
    QPointer<TOOLBAR> second = new TOOLBAR;
    shell.ACF_TOOLBAR(second);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(shell.OLDTOOLBAR(), second.data());

    // OLDTOOLBAR stores without destroying.
    QPointer<TOOLBAR> kept = new TOOLBAR;
    shell.OLDTOOLBAR(kept);
    EXPECT_FALSE(second.isNull());
    EXPECT_EQ(shell.OLDTOOLBAR(), kept.data());
    delete second.data();

    // The child switch: shows the new bar, hides the old, lays out once.
    shell.ACF_TOOLBAR(nullptr);
    EXPECT_TRUE(kept.isNull());
    auto* a = new TOOLBAR;
    auto* b = new TOOLBAR;
    QSignalSpy switched(&shell, &ACF_SHELLWINDOW::toolbarSwitched);
    EXPECT_EQ(shell.setChildToolbar(a), a);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(switched.count(), 1);
    EXPECT_EQ(shell.setChildToolbar(b), b);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(switched.count(), 2);
    EXPECT_EQ(shell.setChildToolbar(b), b);  // the same bar: nothing
    EXPECT_EQ(switched.count(), 2);
    EXPECT_FALSE(a->isVisible());

    shell.setChildToolBarLocation(2);  // not in the frame: nothing switches
    EXPECT_EQ(shell.setChildToolbar(a), b);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(switched.count(), 2);
}

}  // namespace

}  // namespace painted_shell_window_test
}  // namespace
