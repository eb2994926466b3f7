/*
 * Works out and paints the look of the image buttons, and builds their presets. Setters and the
 * mouse, focus and enabled handlers ask for a repaint; paintEvent hands over to DRAW, which reads
 * the state afresh each time. The functions in bitmapbutton compute the image choice and the
 * rectangles from plain values, and the members feed them the live state. The virtual clientRect
 * and drawControl let the drop-down variant reserve its strip and add its arrow while sharing the
 * rest. One macro list produces both the preset constructors and the table used to create presets
 * by name.
 */
#include "controls/vex_bitmap_button.h"

#include <QEnterEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

#include <functional>

#include "core/gui/icons.h"

namespace bitmapbutton {

namespace {
// Offset that centres `size` in `extent`, rounded towards minus infinity.
int centred(int extent, int size) {
    // Plain division rounds towards zero, so the negative case is handled apart: extent 10 and
    // size 15 give d = -5 and the offset -3, where d / 2 would give -2.
    const int d = extent - size;
    return d >= 0 ? d / 2 : -((-d + 1) / 2);
}
}  // namespace

// Disabled is tested before pressed, and pressed before hot. The result is an index below
// imageCount or -1, so the caller may index the list once it has ruled out -1. With two images a
// hot button shows image 1, the pressed one; with three, a disabled button shows image 0 greyed.
ImageChoice chooseImage(int imageCount, bool pressed, bool hot, bool enabled) {
    if (imageCount <= 0) return {};
    if (!enabled) return imageCount >= 4 ? ImageChoice{3, false} : ImageChoice{0, true};
    if (pressed) return {std::min(1, imageCount - 1), false};
    if (hot) return {std::min(2, imageCount - 1), false};
    return {0, false};
}

// The position names the caption's side, so the image goes to the opposite one: with TOP, a client
// 60 high and an image 16 high, the image starts at y = 60 - 8 - 16 = 36. textRect mirrors these
// cases, and the two must change together.
QRect imageRect(const QRect& client, const QSize& image, CaptionPos pos, bool shifted) {
    const int w = image.width(), h = image.height();
    const int cw = client.width(), ch = client.height();
    QRect r;
    switch (pos) {
    case CaptionPos::TOP: r = QRect(centred(cw, w), ch - kMargin - h, w, h); break;
    case CaptionPos::BOTTOM: r = QRect(centred(cw, w), kMargin, w, h); break;
    case CaptionPos::LEFT: r = QRect(cw - kMargin - w, centred(ch, h), w, h); break;
    case CaptionPos::RIGHT: r = QRect(kMargin, centred(ch, h), w, h); break;
    case CaptionPos::CENTER: r = QRect(centred(cw, w), centred(ch, h), w, h); break;
    }
    return shifted ? r.translated(0, 2) : r;
}

QRect textRect(const QRect& client, const QSize& text, bool emptyCaption, CaptionPos pos, bool shifted) {
    // With no caption this rectangle serves the focus mark alone. DRAW widens it by 2, which
    // leaves an inset of 4, the same as on a button without images.
    if (emptyCaption) return QRect(0, 0, client.width(), client.height()).adjusted(6, 6, -6, -6);
    const int w = text.width(), h = text.height();
    const int cw = client.width(), ch = client.height();
    QRect r;
    switch (pos) {
    case CaptionPos::TOP: r = QRect(centred(cw, w), kMargin, w, h); break;
    case CaptionPos::BOTTOM: r = QRect(centred(cw, w), ch - kMargin - h, w, h); break;
    case CaptionPos::LEFT: r = QRect(kMargin, centred(ch, h), w, h); break;
    case CaptionPos::RIGHT: r = QRect(cw - kMargin - w, centred(ch, h), w, h); break;
    case CaptionPos::CENTER: r = QRect(centred(cw, w), centred(ch, h), w, h); break;
    }
    return shifted ? r.translated(0, 2) : r;
}

}  // namespace bitmapbutton

using bitmapbutton::CaptionPos;

VEXBITMAPBUTTON::VEXBITMAPBUTTON(QWidget* owner, const QString& caption)
    : QPushButton(caption, owner), VEXCUSTOMTEXTCNTRL(this) {
    // Without tracking, move events come only while a button is held, and mouseMoveEvent could not
    // update the hot state.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, true);
    connect(this, &QAbstractButton::clicked, this, [this] { callOwnerMethod(); });
}

void VEXBITMAPBUTTON::IMAGELIST(const QList<QPixmap>& images) {
    images_ = images;
    UPDATE();
}

void VEXBITMAPBUTTON::CAPTIONPOS(CaptionPos pos) {
    // imageRect and textRect have no default case and would return an empty rectangle for a value
    // outside the enum, so such a value must not reach captionPos_.
    switch (pos) {
    case CaptionPos::TOP:
    case CaptionPos::BOTTOM:
    case CaptionPos::LEFT:
    case CaptionPos::RIGHT:
    case CaptionPos::CENTER: captionPos_ = pos; break;
    default: break;
    }
}

void VEXBITMAPBUTTON::USEXPTHEME(bool on) {
    useTheme_ = on;
    UPDATE();
}

bitmapbutton::ImageChoice VEXBITMAPBUTTON::shownImage() const {
    return bitmapbutton::chooseImage(int(images_.size()), isDown(), hot(), isEnabled());
}

QRect VEXBITMAPBUTTON::currentImageRect() const {
    return bitmapbutton::imageRect(clientRect(), imageSize(), captionPos_, shifted());
}

QRect VEXBITMAPBUTTON::currentTextRect() const {
    const QString caption = CAPTION();
    // Measured with the font and the mnemonic flag that DRAW uses for the caption; if they
    // differed, the text would not fit its rectangle. The flag keeps the "&" of a mnemonic out of
    // the width.
    const QSize size = QFontMetrics(FONT()).size(Qt::TextShowMnemonic, caption);
    return bitmapbutton::textRect(clientRect(), size, caption.isEmpty(), captionPos_, shifted());
}

void VEXBITMAPBUTTON::mouseMoveEvent(QMouseEvent* event) {
    // While the left button is held the hot state stays as it is. Otherwise a repaint is asked for
    // only when the pointer crosses the edge of the area, not at each move.
    if (!(event->buttons() & Qt::LeftButton)) {
        const bool inside = CANVASAREA().contains(event->position().toPoint());
        if (inside != hot_) {
            hot_ = inside;
            UPDATE();
        }
    }
    QPushButton::mouseMoveEvent(event);
}

void VEXBITMAPBUTTON::enterEvent(QEnterEvent* event) {
    hot_ = true;
    UPDATE();
    QPushButton::enterEvent(event);
}

void VEXBITMAPBUTTON::leaveEvent(QEvent* event) {
    hot_ = false;
    UPDATE();
    QPushButton::leaveEvent(event);
}

bool VEXBITMAPBUTTON::event(QEvent* event) {
    // A press (by the mouse or by setDown) ends the hot look until the mouse moves again.
    if (event->type() == QEvent::MouseButtonPress) hot_ = false;
    // The focus mark, the inset of the classic face, the greyed image and the 2-pixel shift depend
    // on these states, so a change of any of them needs a repaint.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut || event->type() == QEvent::EnabledChange)
        UPDATE();
    return QPushButton::event(event);
}

void VEXBITMAPBUTTON::paintEvent(QPaintEvent*) {
    // setDown sends no mouse press, so event() does not see it. hot() already hides the flag while
    // the button is down; clearing it here keeps the hot image from coming back on release.
    if (isDown()) hot_ = false;
    QPainter painter(this);
    DRAW(painter);
}

void VEXBITMAPBUTTON::drawControl(QPainter& painter) {
    if (useTheme_) {
        QStyleOptionButton option;
        initStyleOption(&option);
        // Text and icon are emptied so that the style draws the bare face; DRAW puts the image and
        // caption on top itself.
        option.text.clear();
        option.icon = QIcon();
        if (hot()) option.state |= QStyle::State_MouseOver;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
        return;
    }
    QRect face = rect();
    // Leaves a 1-pixel border of background around the classic face while the button has focus.
    if (hasFocus()) face.adjust(1, 1, -1, -1);
    qDrawWinButton(&painter, face, palette(), isDown());
}

// Each step paints over the one before, so the order matters: background, face, image, caption,
// focus mark. The face comes from the virtual drawControl, so a subclass's additions lie beneath
// the image and caption.
void VEXBITMAPBUTTON::DRAW(QPainter& painter) {
    const QBrush background = setColors(painter);
    painter.fillRect(rect(), background);
    drawControl(painter);

    const bitmapbutton::ImageChoice choice = shownImage();
    if (choice.index >= 0) {
        const QRect target = currentImageRect();
        const QPixmap& image = images_.at(choice.index);
        // QIcon derives the greyed picture from the normal one, so a list without a disabled image
        // needs no extra pixmap.
        painter.drawPixmap(target.topLeft(), choice.greyed ? QIcon(image).pixmap(image.size(), QIcon::Disabled) : image);
    }

    const QString caption = CAPTION();
    if (!caption.isEmpty()) {
        // Save and restore keep the caption's font and pen from affecting what is painted
        // afterwards.
        painter.save();
        painter.setFont(FONT());
        if (!isEnabled()) painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        painter.drawText(currentTextRect(), Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop, caption);
        painter.restore();
    }

    if (hasFocus()) {
        QRect focus = images_.isEmpty() ? clientRect().adjusted(4, 4, -4, -4) : currentTextRect().adjusted(-2, -2, 2, 2);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = focus;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

// The base class computes the image, caption and focus rectangles from this virtual, so narrowing
// it moves them all: a button 100 wide lays them out in 86.
QRect VEXDROPDOWNBITMAPBUTTON::clientRect() const {
    return QRect(0, 0, width() - bitmapbutton::kDropDownStrip, height());
}

void VEXDROPDOWNBITMAPBUTTON::drawControl(QPainter& painter) {
    VEXBITMAPBUTTON::drawControl(painter);
    // The arrow and separator move 1 pixel left with focus, as the right edge of the classic face
    // does, and the arrow drops 1 pixel while pressed. At width 100 without focus the arrow's rows
    // span x 89 to 93, 90 to 92 and 91, and the separator is a white line at 86 beside a dark one
    // at 85.
    const int right = width() - (hasFocus() ? 1 : 0);
    const int y = height() / 2 - 2 + (isDown() ? 1 : 0);
    painter.save();
    painter.setPen(Qt::black);
    for (int k = 0; k < 3; ++k) painter.drawLine(right - 11 + k, y + k, right - 6 - k - 1, y + k);  // 5, 3, 1 pixels
    painter.setPen(Qt::white);
    painter.drawLine(right - 14, 4, right - 14, height() - 4 - 1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(right - 15, 4, right - 15, height() - 4 - 1);
    painter.restore();
}

// ---- presets ----

namespace {

// The list holds a single picture, so chooseImage gives index 0 in every state, greyed when
// disabled. A picture of another size is stretched to 16 x 16 without keeping its proportions.
template <class Icon>
QList<QPixmap> presetImages() {
    const Icon icon;
    QPixmap picture = icon.pixmap();
    if (picture.size() != QSize(16, 16))
        picture = picture.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {picture};
}

}  // namespace

#define FEEDSUITE_BITMAP_PRESET_WITH_ICON(Class, Icon)                                                 \
    Class::Class(QWidget* owner, const QString& caption) : VEXBITMAPBUTTON(owner, caption) {           \
        CAPTIONPOS(CaptionPos::RIGHT);                                                                 \
        IMAGELIST(presetImages<Icon>());                                                               \
    }
#define FEEDSUITE_BITMAP_PRESET_PLAIN(Class) \
    Class::Class(QWidget* owner, const QString& caption) : VEXBITMAPBUTTON(owner, caption) {}

// The two arguments are macros applied to each row, so constructors and table entries cannot drift
// apart. A class added here also needs its declaration in the header, and the row order becomes
// the order of bitmapButtonPresets().
#define FEEDSUITE_BITMAP_PRESETS(WITH_ICON, PLAIN) \
    WITH_ICON(OKBMPBUTTON, ICOOKUP)                \
    WITH_ICON(CANCELBMPBUTTON, ICOCANCELUP)        \
    WITH_ICON(EKLEBMPBUTTON, YMEKLE)               \
    WITH_ICON(NOBMPBUTTON, ICONOUP)                \
    WITH_ICON(HELPBMPBUTTON, ICOHELPUP)            \
    WITH_ICON(RUNBMPBUTTON, RUNRUN)                \
    PLAIN(SILBMPBUTTON)                            \
    WITH_ICON(NRCBMPBUTTON, COWCOW)                \
    WITH_ICON(CKTLBMPBUTTON, CKATILIM)             \
    WITH_ICON(STKBMPBUTTON, STKUP)                 \
    WITH_ICON(HTANIBMPBUTTON, HTANIUP)             \
    WITH_ICON(COPKUTBMPBUTTON, COPKUTUUP)          \
    WITH_ICON(NOTEPADBMPBUTTON, GREENNOTEPAD)      \
    WITH_ICON(HMAKBMPBUTTON, HESMAK)               \
    WITH_ICON(HSECBMPBUTTON, HEPSECUP)             \
    WITH_ICON(HKALBMPBUTTON, HEPKALUP)             \
    WITH_ICON(SEARCHBMPBUTTON, SEARCH)             \
    WITH_ICON(BMCBMPBUTTON, BMMUHT)                \
    WITH_ICON(COARITBMPBUTTON, COARITMEUP)         \
    WITH_ICON(FORMBMPBUTTON, FORMUP)               \
    PLAIN(INTERPOLBMPBUTTON)                       \
    WITH_ICON(KAPIBMPBUTTON, KAPIUP)               \
    WITH_ICON(PRINTBMPBUTTON, PRINTERUP)           \
    WITH_ICON(UDETAYBMPBUTTON, URTDETAY)           \
    WITH_ICON(AGBMPBUTTON, ARGIRUP)

FEEDSUITE_BITMAP_PRESETS(FEEDSUITE_BITMAP_PRESET_WITH_ICON, FEEDSUITE_BITMAP_PRESET_PLAIN)

namespace {

struct PresetEntry {
    BitmapButtonPreset preset;
    std::function<VEXBITMAPBUTTON*(QWidget*, const QString&)> create;
};

// Built once, at the first call. The # operator turns the class name itself into the lookup key,
// so renaming a class also changes the name createBitmapButtonPreset accepts.
const QList<PresetEntry>& presetEntries() {
#define FEEDSUITE_PRESET_ENTRY_ICON(Class, Icon) \
    {{#Class, #Icon}, [](QWidget* o, const QString& c) -> VEXBITMAPBUTTON* { return new Class(o, c); }},
#define FEEDSUITE_PRESET_ENTRY_PLAIN(Class) \
    {{#Class, nullptr}, [](QWidget* o, const QString& c) -> VEXBITMAPBUTTON* { return new Class(o, c); }},
    static const QList<PresetEntry> entries = {
        FEEDSUITE_BITMAP_PRESETS(FEEDSUITE_PRESET_ENTRY_ICON, FEEDSUITE_PRESET_ENTRY_PLAIN)};
#undef FEEDSUITE_PRESET_ENTRY_ICON
#undef FEEDSUITE_PRESET_ENTRY_PLAIN
    return entries;
}

}  // namespace

const QList<BitmapButtonPreset>& bitmapButtonPresets() {
    static const QList<BitmapButtonPreset> presets = [] {
        QList<BitmapButtonPreset> list;
        for (const PresetEntry& e : presetEntries()) list.append(e.preset);
        return list;
    }();
    return presets;
}

// The comparison is exact, including case. The new button becomes a child of the owner; with a
// null owner the caller has to delete it.
VEXBITMAPBUTTON* createBitmapButtonPreset(const QString& className, QWidget* owner, const QString& caption) {
    for (const PresetEntry& e : presetEntries())
        if (className == QLatin1String(e.preset.className)) return e.create(owner, caption);
    return nullptr;
}
