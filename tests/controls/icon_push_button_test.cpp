// Icon push button: which icon shows in which state, where icon and caption go, the presets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>

#include "controls/icon_push_button.h"

namespace {
namespace icon_push_button_test {

namespace {

// Scans the area with inclusive bounds, because QRect::right() and bottom() name the last pixel
// inside the rectangle. Pure grey has saturation 0 and a full colour 255, so the result tells a
// coloured icon from a greyed one. The area must lie inside the image; an empty area gives 0.
int maxSaturation(const QImage& image, const QRect& area) {
    int best = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = qMax(best, QColor(image.pixel(x, y)).hsvSaturation());
    return best;
}

// Renders at a fixed 32 x 32 so two icons can be compared pixel by pixel. A missing icon gives a
// null image, so two missing icons would compare equal.
QImage iconImage(const std::optional<ICON>& icon) {
    return icon ? icon->icon().pixmap(32, 32).toImage() : QImage();
}

// Setting one of the two icons also fills the other while that one is empty. The second half runs
// the same rule from the down side and shows that the disabled icon is not filled.
TEST(ControlsIconPushButton, UpAndDownIconsFillEachOther) {
    ICONPUSHBUTTON a;
    EXPECT_EQ(a.shownIcon(), ICONPUSHBUTTON::Shown::None);
    a.ICONUP(ICOOKUP());
    ASSERT_TRUE(a.iconDown().has_value());
    EXPECT_EQ(a.iconDown()->resourceName(), QStringLiteral("ICOOKUP"));
    a.ICONDOWN(ICOOKDOWN());  // a later down icon replaces the copy
    EXPECT_EQ(a.iconDown()->resourceName(), QStringLiteral("ICOOKDOWN"));
    EXPECT_EQ(a.iconUp()->resourceName(), QStringLiteral("ICOOKUP"));

    ICONPUSHBUTTON b;
    b.ICONDOWN(ICOCANCELDOWN());
    ASSERT_TRUE(b.iconUp().has_value());
    EXPECT_EQ(b.iconUp()->resourceName(), QStringLiteral("ICOCANCELDOWN"));
    EXPECT_FALSE(b.iconDisabled().has_value());
}

// Runs the state rule through a table: down comes first, then disabled if there is a disabled
// icon, and up otherwise.
TEST(ControlsIconPushButton, ShownIconFollowsPressedAndDisabledStates) {
    OKPUSHBUTTON ok(nullptr, QStringLiteral("Ekle "));
    CANCELPUSHBUTTON cancel(nullptr, QStringLiteral("İptal "));
    SEARCHPBUTTON search;
    using S = ICONPUSHBUTTON::Shown;
    const struct {
        ICONPUSHBUTTON* button;
        bool down;
        bool enabled;
        S shown;
        const char* resource;
    } cases[] = {
        {&ok, false, true, S::Up, "ICOOKUP"},
        {&ok, true, true, S::Down, "ICOOKDOWN"},
        {&ok, false, false, S::Disabled, "ICOOKDISABLED"},
        {&ok, true, false, S::Down, "ICOOKDOWN"},  // pressed wins over disabled
        {&cancel, false, false, S::Up, "ICOCANCELUP"},  // no disabled icon: the up icon shows
        {&cancel, true, true, S::Down, "ICOCANCELDOWN"},
        {&search, true, true, S::Down, "Search"},  // no down icon: the same picture when pressed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resource);
        // The enabled state has to be set before the down state: QAbstractButton drops its down
        // state when it becomes disabled, so the other order would lose the pressed and disabled
        // row.
        c.button->setEnabled(c.enabled);
        c.button->setDown(c.down);
        EXPECT_EQ(c.button->shownIcon(), c.shown);
        // Picks the icon slot that belongs to the expected state, so the check covers which
        // resource sits in that slot as well as the state itself.
        const std::optional<ICON>& icon = c.shown == S::Down       ? c.button->iconDown()
                                          : c.shown == S::Disabled ? c.button->iconDisabled()
                                                                   : c.button->iconUp();
        ASSERT_TRUE(icon.has_value());
        EXPECT_EQ(icon->resourceName(), QString::fromLatin1(c.resource));
        // The buttons are shared between rows, so they go back to raised and enabled.
        c.button->setDown(false);
        c.button->setEnabled(true);
    }
}

// The second DISABLE shows that the calls do not count: one ENABLE is enough to undo two of them.
TEST(ControlsIconPushButton, DisableAndEnableChangeTheWidgetState) {
    HSECPUSHBUTTON b(nullptr, QStringLiteral("H. Seç "));
    b.DISABLE();
    EXPECT_FALSE(b.isEnabled());
    b.DISABLE();
    EXPECT_FALSE(b.isEnabled());
    b.ENABLE();
    EXPECT_TRUE(b.isEnabled());
}

// QRect built from two points includes both corners, so the exclusive limits are one higher than
// the numbers here. With W = 100 and H = 24 the box ends before 97 and 22, which makes the last
// pixel (96, 21).
TEST(ControlsIconPushButton, IconAndCaptionPlaces) {
    OKPUSHBUTTON b(nullptr, QStringLiteral("Ekle "));
    b.resize(100, 24);
    // A 24-pixel-high button shows a 20 x 20 icon at (4, 2).
    EXPECT_EQ(b.iconRect(), QRect(4, 2, 20, 20));
    // Caption box: from S + 4 to W - 3, 2 to H - 2 (right and bottom exclusive).
    EXPECT_EQ(b.textRect(), QRect(QPoint(24, 2), QPoint(96, 21)));
    b.LEFTICONBORDER(10);
    EXPECT_EQ(b.iconRect(), QRect(10, 2, 20, 20));
    EXPECT_EQ(b.textRect().left(), 24);  // the caption does not follow the icon's border
    b.setDown(true);
    // Pressing pulls the caption box in by one pixel on all four sides: 24 becomes 25, 2 becomes
    // 3, 96 becomes 95 and 21 becomes 20.
    EXPECT_EQ(b.textRect(), QRect(QPoint(25, 3), QPoint(95, 20)));

    // Without an icon there is no space to keep free, so the caption starts at 4 instead of 24.
    ICONPUSHBUTTON bare(nullptr, QStringLiteral("Tamam"));
    bare.resize(80, 24);
    EXPECT_TRUE(bare.iconRect().isNull());
    EXPECT_EQ(bare.textRect().left(), 4);
}

// The colour value holds red in its lowest byte, then green, then blue, so 0x00010203 reads as red
// 3, green 2, blue 1. This is the reverse of the usual RRGGBB order.
TEST(ControlsIconPushButton, CaptionColour) {
    ICONPUSHBUTTON b;
    EXPECT_EQ(b.captionColour(), b.palette().color(QPalette::Active, QPalette::ButtonText));
    const struct {
        qint64 value;
        QColor colour;
    } cases[] = {{0x000000FF, QColor(255, 0, 0)}, {0x0000FF00, QColor(0, 255, 0)}, {0x00FF0000, QColor(0, 0, 255)},
                 {0x00010203, QColor(3, 2, 1)}};
    for (const auto& c : cases) {
        EXPECT_EQ(b.BUTTONTEXTCOLOR(c.value), quint32(c.value));
        EXPECT_EQ(b.captionColour(), c.colour) << c.value;
    }
    // Zero means no colour of its own and brings back the palette's button text colour, so black
    // cannot be asked for with 0.
    b.BUTTONTEXTCOLOR(0);
    EXPECT_EQ(b.captionColour(), b.palette().color(QPalette::Active, QPalette::ButtonText));
}

// Builds each listed preset by its class name and compares the icons with the table entry. The set
// of names catches duplicates: a repeated class name would leave fewer than 35 names for 35
// entries.
TEST(ControlsIconPushButton, EveryPresetHasItsIcons) {
    const QList<IconPushButtonPreset>& presets = iconPushButtonPresets();
    EXPECT_EQ(presets.size(), 35);
    QSet<QString> names;
    for (const IconPushButtonPreset& p : presets) {
        SCOPED_TRACE(p.className);
        names.insert(QString::fromLatin1(p.className));
        // The factory hands over a button without a parent, so the test owns it and frees it here.
        std::unique_ptr<ICONPUSHBUTTON> b(createIconPushButtonPreset(QString::fromLatin1(p.className)));
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->iconUp().has_value());
        EXPECT_FALSE(b->iconUp()->isNull());
        EXPECT_EQ(b->iconUp()->resourceName(), QString::fromLatin1(p.up));
        ASSERT_TRUE(b->iconDown().has_value());
        EXPECT_FALSE(b->iconDown()->isNull());
        // An entry without a down icon expects the up icon in its place, by the same filling rule
        // as above.
        EXPECT_EQ(b->iconDown()->resourceName(), QString::fromLatin1(p.down ? p.down : p.up));
        EXPECT_EQ(b->iconDisabled().has_value(), p.disabled != nullptr);
        if (p.disabled) { EXPECT_FALSE(b->iconDisabled()->isNull()); }
    }
    EXPECT_EQ(names.size(), 35);
    EXPECT_EQ(createIconPushButtonPreset(QStringLiteral("NOSUCHBUTTON")), nullptr);

    // Presets that share pictures.
    COLORPBUTTON colour;
    EKLEPBUTTON add;
    // Compares the drawn pixels and not the resource names, so it holds even if the two classes
    // name the picture differently.
    EXPECT_EQ(iconImage(colour.iconUp()), iconImage(add.iconUp()));
    SILPUSHBUTTON sil;
    COPKUTPUSHBUTTON bin;
    EXPECT_EQ(sil.iconDown()->resourceName(), bin.iconDown()->resourceName());
    EXPECT_NE(sil.iconUp()->resourceName(), bin.iconUp()->resourceName());
}

// Focus is given only inside an active window, so the owner is shown and activated first. The
// other button takes the focus to begin with, so that the first grab shows this one without it.
TEST(ControlsIconPushButton, FocusShowsOutlineAndMovesTheCaptionBox) {
    QWidget owner;
    owner.resize(300, 40);
    auto* first = new CANCELPUSHBUTTON(&owner, QStringLiteral("İptal "));
    auto* other = new OKPUSHBUTTON(&owner, QStringLiteral("Ekle "));
    first->setGeometry(4, 8, 110, 24);
    other->setGeometry(150, 8, 110, 24);
    owner.show();
    QApplication::setActiveWindow(&owner);
    other->setFocus();
    QApplication::processEvents();
    const QImage unfocused = first->grab().toImage();
    EXPECT_EQ(first->textRect().left(), 24);
    first->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(first->hasFocus()) << "the button of the active window was given the focus";
    const QImage focused = first->grab().toImage();
    EXPECT_EQ(first->textRect().left(), 25);
    EXPECT_NE(focused, unfocused);
    // The dark outline runs along the top edge.
    int dark = 0;
    // Adds one for each dark pixel of row 0. The button is 110 wide, so more than 55 must be dark,
    // which a few stray pixels cannot reach.
    for (int x = 0; x < focused.width(); ++x) dark += qGray(focused.pixel(x, 0)) < 100;
    EXPECT_GT(dark, focused.width() / 2);
}

// Grabs one button in its three states and compares the pictures, then looks at the colours inside
// the icon and caption boxes. The boxes are in widget coordinates, so they match image pixels at a
// device pixel ratio of 1.
TEST(ControlsIconPushButton, ThreeStatesDrawDifferently) {
    QWidget owner;
    owner.resize(360, 40);
    auto* b = new OKPUSHBUTTON(&owner, QStringLiteral("Ekle "));
    b->setGeometry(4, 8, 110, 26);
    owner.show();
    QApplication::processEvents();

    const QImage normal = b->grab().toImage();
    b->setDown(true);
    const QImage pressed = b->grab().toImage();
    b->setDown(false);
    b->DISABLE();
    const QImage disabled = b->grab().toImage();
    b->ENABLE();

    EXPECT_NE(normal, pressed);
    EXPECT_NE(normal, disabled);
    EXPECT_NE(pressed, disabled);
    // The icon is green while enabled and grey while disabled.
    const QRect iconArea = b->iconRect();
    EXPECT_GT(maxSaturation(normal, iconArea), 100);
    EXPECT_LT(maxSaturation(disabled, iconArea), 30);
    // The caption is drawn: dark pixels right of the icon.
    int dark = 0;
    const QRect text = b->textRect();
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x) dark += qGray(normal.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10);

    // The screenshot is optional: nothing is written unless the variable names a directory.
    const QByteArray dir = qgetenv("FEEDSUITE_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        // Three pictures with two gaps of 4 pixels: at a width of 110 the sheet is 338 wide and
        // they start at 0, 114 and 228.
        QImage sheet(normal.width() * 3 + 8, normal.height(), QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        p.drawImage(0, 0, normal);
        p.drawImage(normal.width() + 4, 0, pressed);
        p.drawImage(2 * normal.width() + 8, 0, disabled);
        // Ends painting before the image is saved.
        p.end();
        sheet.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("icon_push_button.png")));
    }
}

}  // namespace

}  // namespace icon_push_button_test
}  // namespace
