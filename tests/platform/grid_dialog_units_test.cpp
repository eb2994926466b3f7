/*
 * Checks that DialogUnits takes its two base units from a font's metrics and scales lengths by
 * them, a quarter of baseX per unit across and an eighth of baseY per unit down. Metrics depend on
 * the fonts installed, so expectations are computed from the same font instead of written as
 * pixels.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "platform/dialog_units.h"

namespace {
namespace grid_dialog_units_test {

using platform::DialogUnits;

TEST(GridDialogUnits, BaseUnitsComeFromTheFont) {
    QFont font;
    font.setPixelSize(13);
    const DialogUnits du(font);
    const QFontMetrics fm(font);
    const int avg = fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    EXPECT_NEAR(du.baseX(), avg / 52.0, 0.51);
    EXPECT_EQ(du.baseY(), fm.height());
    EXPECT_EQ(du.x(4), du.baseX());
    EXPECT_EQ(du.y(8), du.baseY());
}

TEST(GridDialogUnits, ConversionRoundsToNearestAndKeepsProportions) {
    QFont small;
    small.setPixelSize(11);
    QFont large;
    large.setPixelSize(22);
    const DialogUnits a(small);
    const DialogUnits b(large);
    struct Case {
        int units;
    } cases[] = {{0}, {1}, {3}, {7}, {56}, {269}, {484}, {-6}};
    for (const Case& c : cases) {
        // A tolerance of half a pixel accepts either neighbour on a tie: with baseX 6, 7 units are
        // 10.5 pixels, so 10 and 11 both pass.
        EXPECT_NEAR(a.x(c.units), c.units * a.baseX() / 4.0, 0.5) << c.units;
        EXPECT_NEAR(a.y(c.units), c.units * a.baseY() / 8.0, 0.5) << c.units;
        EXPECT_NEAR(b.x(c.units), c.units * b.baseX() / 4.0, 0.5) << c.units;
    }
    EXPECT_GT(b.x(484), a.x(484)) << "a larger font gives a larger dialog";
    const QRect r = a.rect(4, 18, 200, 185);
    EXPECT_EQ(r.topLeft(), QPoint(a.x(4), a.y(18)));
    EXPECT_EQ(r.size(), QSize(a.x(200), a.y(185)));
}

}  // namespace grid_dialog_units_test
}  // namespace
