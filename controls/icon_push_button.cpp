/*
 * Paints a push button by hand: the style supplies only the bevel, and the outline, icon, caption
 * and focus frame are drawn over it. The icon setters store copies, shownIcon picks one from the
 * button's state, and iconRect and textRect place the parts for paintEvent. Near the end, a table
 * of icon names feeds the preset classes, whose constructors look up their own row.
 * createIconPushButtonPreset turns a class name given as text into such a button.
 */
#include "controls/icon_push_button.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

ICONPUSHBUTTON::ICONPUSHBUTTON(QWidget* owner, const QString& caption) : QPushButton(caption, owner) {}

// This setter and ICONDOWN keep one rule: the up and down icons are either both set or both empty.
// shownIcon and paintEvent rely on it. Only an empty down icon is filled, so after ICONUP(A) and
// ICONUP(B) the pressed button still shows A until ICONDOWN is called. The reference returned is
// to the button's own copy and follows later assignments.
const ICON& ICONPUSHBUTTON::ICONUP(const ICON& icon) {
    up_ = icon;
    if (!down_) down_ = icon;
    // Before the first paint no request is needed, as that paint reads the icons anyway.
    // Afterwards a repaint is asked for only when the button is enabled and not pressed.
    if (!firstPaintPending_ && !isDown() && isEnabled()) update();
    return *up_;
}

const ICON& ICONPUSHBUTTON::ICONDOWN(const ICON& icon) {
    down_ = icon;
    if (!up_) up_ = icon;
    if (!firstPaintPending_ && isDown() && isEnabled()) update();
    return *down_;
}

// Leaves the other two icons alone. A button given nothing but a disabled icon shows no icon,
// because shownIcon tests the up icon first.
const ICON& ICONPUSHBUTTON::ICONDISABLED(const ICON& icon) {
    disabled_ = icon;
    if (!firstPaintPending_ && !isEnabled()) update();
    return *disabled_;
}

void ICONPUSHBUTTON::LEFTICONBORDER(int pixels) { leftBorder_ = pixels; }

// Keeps the low 32 bits of the value: -1 becomes 0xFFFFFFFF, which captionColour reads as white.
quint32 ICONPUSHBUTTON::BUTTONTEXTCOLOR(qint64 colour) {
    textColour_ = static_cast<quint32>(colour);
    return textColour_;
}

void ICONPUSHBUTTON::DISABLE() { setEnabled(false); }

void ICONPUSHBUTTON::ENABLE() { setEnabled(true); }

// Catches each change of the enabled state, whether it comes from DISABLE, ENABLE, setEnabled or a
// parent widget. The caption changes between plain and embossed, and the icon may change too.
void ICONPUSHBUTTON::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    QPushButton::changeEvent(event);
}

// The order of the tests matters. Without an up icon there is nothing to show; the pressed state
// comes before the disabled one; a disabled button without its own icon falls through to Up.
ICONPUSHBUTTON::Shown ICONPUSHBUTTON::shownIcon() const {
    if (!up_) return Shown::None;
    if (isDown()) return Shown::Down;
    if (!isEnabled() && disabled_) return Shown::Disabled;
    return Shown::Up;
}

// A square with 2 pixels free above and below. At height 24 the side is 20, and with the default
// border the icon covers x 4 to 23 and y 2 to 21.
QRect ICONPUSHBUTTON::iconRect() const {
    if (!up_) return QRect();
    const int s = height() - 4;
    return QRect(leftBorder_, 2, s, s);
}

// QRect built from two points includes both corners, hence the extra -1. With an icon, a 100 by 24
// button gives x 24 to 96 and y 2 to 21; pressed or focused, x 25 to 95 and y 3 to 20. The start
// depends on the height and not on leftBorder_, so a larger border moves the icon into the
// caption's space.
QRect ICONPUSHBUTTON::textRect() const {
    const int s = up_ ? height() - 4 : 0;
    const int w = width();
    const int h = height();
    if (isDown() || hasFocus()) return QRect(QPoint(s + 5, 3), QPoint(w - 4 - 1, h - 3 - 1));
    return QRect(QPoint(s + 4, 2), QPoint(w - 3 - 1, h - 2 - 1));
}

int ICONPUSHBUTTON::wholeCaptionWidth() const {
    // textRect() while pressed: from the icon's room + 5 to the width - 5.
    const int s = up_ ? height() - 4 : 0;
    // The 10 is made of 5 pixels at the left, 4 at the right and the one paintEvent takes off
    // while pressed. With an icon, height 24 and a caption 50 wide, the width is 80; the pressed
    // caption then runs from x 26 to 75, exactly 50 pixels. Changes to the margins in textRect or
    // to the pressed shift must be matched here.
    return s + 10 + fontMetrics().size(Qt::TextShowMnemonic, text()).width();
}

// Red is in the lowest byte, so 0x000000FF gives pure red. Zero is taken for the style's colour,
// and the top byte is ignored after that test, so 0x01000000 gives real black.
QColor ICONPUSHBUTTON::captionColour() const {
    if (textColour_ == 0) return palette().color(QPalette::Active, QPalette::ButtonText);
    return QColor(textColour_ & 0xff, (textColour_ >> 8) & 0xff, (textColour_ >> 16) & 0xff);
}

// At least 24 pixels high, and wide enough for the icon's square, the text and 20 pixels of
// margin. With an icon, a height of 24 and a text 50 wide, that is 20 + 50 + 20 = 90, unless the
// base class asks for more. The text is measured with any mnemonic "&" in it, unlike in
// wholeCaptionWidth.
QSize ICONPUSHBUTTON::sizeHint() const {
    const QSize base = QPushButton::sizeHint();
    const int h = qMax(base.height(), 24);
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return QSize(qMax(base.width(), (up_ ? h - 4 : 0) + textWidth + 20), h);
}

void ICONPUSHBUTTON::paintEvent(QPaintEvent*) {
    // From now on the icon setters have to ask for a repaint themselves.
    firstPaintPending_ = false;
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style must not draw its own text or icon, since both are placed by hand below.
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, option);

    const bool pressed = isDown();
    const bool focus = hasFocus();
    if (pressed || focus) {
        // A dark outline while pressed or focused.
        p.setPen(QPen(palette().color(QPalette::Active, QPalette::ButtonText), 0));
        p.setBrush(Qt::NoBrush);
        // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
        // height; without the -1 its right and bottom lines would fall outside the button.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    // The dereferences below hold because shownIcon answers Up or Down only when the up icon is
    // set, which means the down icon is set as well, and Disabled only when that icon exists.
    const ICON* icon = nullptr;
    switch (shownIcon()) {
    case Shown::Up: icon = &*up_; break;
    case Shown::Down: icon = &*down_; break;
    case Shown::Disabled: icon = &*disabled_; break;
    case Shown::None: break;
    }
    if (icon && !icon->isNull()) {
        const QRect r = iconRect();
        // Drawing into the rectangle scales the pixmap to fill it, even if the icon supplies
        // another size.
        p.drawPixmap(r, icon->icon().pixmap(r.size()));
    }

    QRect tr = textRect();
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    p.setFont(font());
    // A colour set with BUTTONTEXTCOLOR has no effect in this branch; both copies use palette
    // colours.
    if (!isEnabled()) {
        // Embossed: a light copy one pixel down and right, the shadow copy on top.
        p.setPen(palette().color(QPalette::Active, QPalette::Light));
        p.drawText(tr.translated(1, 1), flags, text());
        p.setPen(palette().color(QPalette::Active, QPalette::Dark));
        p.drawText(tr, flags, text());
    } else {
        // Only the left and top edges move, so the space gets one pixel narrower and lower, on top
        // of the inset textRect already gives a pressed button.
        if (pressed) tr.adjust(1, 1, 0, 0);
        p.setPen(captionColour());
        p.drawText(tr, flags, text());
    }

    if (focus) {
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        // Uses the caption's rectangle after the pressed shift, so the frame moves with the text.
        fr.rect = tr;
        p.drawPrimitive(QStyle::PE_FrameFocusRect, fr);
    }
}

// ---- presets --------------------------------------------------------------------------------------

namespace {

// Each preset's icons (resource names of the icon classes); nullptr where the preset assigns none, so
// that the up icon stands in for it.
const QList<IconPushButtonPreset> kPresets = {
    {"OKPUSHBUTTON", "ICOOKUP", "ICOOKDOWN", "ICOOKDISABLED"},
    {"CANCELPUSHBUTTON", "ICOCANCELUP", "ICOCANCELDOWN", nullptr},
    {"NOPUSHBUTTON", "ICONOUP", "ICONODOWN", "ICONODISABLED"},
    {"HELPPUSHBUTTON", "ICOHELPUP", "ICOHELPDOWN", "ICOHELPDISABLED"},
    {"COLORPBUTTON", "YMEkle", "YMEkleDown", nullptr},
    {"BMCPBUTTON", "BmMuht", "BmMuhtDown", nullptr},
    {"URTDETAYPBUTTON", "UrtDetay", "UrtDetayDown", nullptr},
    {"RUNPUSHBUTTON", "RunRun", "RunRunDown", "RunRunDisable"},
    {"SILPUSHBUTTON", "COPKUTUBMP", "COPKUTUDOWN", "COPKUTUDISABLE"},
    {"NRCPUSHBUTTON", "COWCOW", "COWCOWDOWN", "COWCOWDISABLE"},
    {"CKTLPUSHBUTTON", "CKATILIM", "CKATILIMDOWN", "CKATILIMDISABLE"},
    {"STKPUSHBUTTON", "STKUP", "STKDOWN", nullptr},
    {"HTANIPUSHBUTTON", "HTANIUP", "HTANIDOWN", "HTANIDISABLE"},
    {"FORMPBUTTON", "FORMUP", "FORMDOWN", nullptr},
    {"COARITMEPBUTTON", "COARITMEUP", "COARITMEDOWN", nullptr},
    {"INTERPOLPBUTTON", "INTERPOLUP", "INTERPOLDOWN", nullptr},
    {"ARGIRPBUTTON", "ARGIRUP", "ARGIRDOWN", nullptr},
    {"KAPIPBUTTON", "KAPIUP", "KAPIDOWN", nullptr},
    {"COPKUTPUSHBUTTON", "COPKUTUUP", "COPKUTUDOWN", "COPKUTUDISABLE"},
    {"PRINTERPBUTTON", "PRINTERUP", "PRINTERDOWN", "PRINTERDISABLE"},
    {"NOTEPADPUSHBUTTON", "greenNotepad", "greenNotepadDown", "greenNotepadDisable"},
    {"HMAKPUSHBUTTON", "HESMAK", "HESMAKDOWN", nullptr},
    {"HSECPUSHBUTTON", "HepSecUp", "HepSecDown", "HepSecDisable"},
    {"HKALPUSHBUTTON", "HepKalUp", "HepKalDown", "HepKalDisable"},
    {"SEARCHPBUTTON", "Search", nullptr, nullptr},
    {"EKLEPBUTTON", "YMEkle", "YMEkleDown", nullptr},
    {"MEKOANALPBUTTON", "MEkoAnal", "MEkoAnalDown", nullptr},
    {"BHAMMADPBUTTON", "BENZHMOUP", "BENZHMODOWN", nullptr},
    {"RAPORALPBUTTON", "RAPORALUP", "RAPORALDOWN", nullptr},
    {"AMDONPBUTTON", "AMDonUp", "AMDonDown", nullptr},
    {"NONOPUSHBUTTON", "NOUP", "NODOWN", "NODISABLED"},
    {"KAYDETPBUTTON", "DiskUp", "DiskDown", "DiskDisabled"},
    {"ORANPUSHBUTTON", "PYPYDUP", "PYPYDDOWN", nullptr},
    {"GRPPUSHBUTTON", "GRPUP", "GRPDOWN", nullptr},
    {"GBELIRPUSHBUTTON", "GrupBelirUp", "GrupBelirDown", nullptr},
};

// The name must match a row exactly, case included; without a match the button stays without
// icons. The up name is used unchecked, so each row needs one. Where down is nullptr, as for
// SEARCHPBUTTON, ICONUP has already put the up icon in its place.
void applyPreset(ICONPUSHBUTTON& button, const char* className) {
    for (const IconPushButtonPreset& p : kPresets) {
        if (qstrcmp(p.className, className) != 0) continue;
        button.ICONUP(ICON(QString::fromLatin1(p.up)));
        if (p.down) button.ICONDOWN(ICON(QString::fromLatin1(p.down)));
        if (p.disabled) button.ICONDISABLED(ICON(QString::fromLatin1(p.disabled)));
        return;
    }
}

}  // namespace

const QList<IconPushButtonPreset>& iconPushButtonPresets() { return kPresets; }

// #Class turns the class name into the text that applyPreset searches for, so the row in kPresets
// must be spelled the same. A new preset needs four entries: the declaration in the header, a row
// in the table, a line below and a branch in createIconPushButtonPreset.
#define FEEDSUITE_PRESET_CTOR(Class)                                                      \
    Class::Class(QWidget* owner, const QString& caption) : ICONPUSHBUTTON(owner, caption) { \
        applyPreset(*this, #Class);                                                         \
    }

FEEDSUITE_PRESET_CTOR(OKPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(CANCELPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(NOPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(HELPPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(COLORPBUTTON)
FEEDSUITE_PRESET_CTOR(BMCPBUTTON)
FEEDSUITE_PRESET_CTOR(URTDETAYPBUTTON)
FEEDSUITE_PRESET_CTOR(RUNPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(SILPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(NRCPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(CKTLPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(STKPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(HTANIPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(FORMPBUTTON)
FEEDSUITE_PRESET_CTOR(COARITMEPBUTTON)
FEEDSUITE_PRESET_CTOR(INTERPOLPBUTTON)
FEEDSUITE_PRESET_CTOR(ARGIRPBUTTON)
FEEDSUITE_PRESET_CTOR(KAPIPBUTTON)
FEEDSUITE_PRESET_CTOR(COPKUTPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(PRINTERPBUTTON)
FEEDSUITE_PRESET_CTOR(NOTEPADPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(HMAKPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(HSECPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(HKALPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(SEARCHPBUTTON)
FEEDSUITE_PRESET_CTOR(EKLEPBUTTON)
FEEDSUITE_PRESET_CTOR(MEKOANALPBUTTON)
FEEDSUITE_PRESET_CTOR(BHAMMADPBUTTON)
FEEDSUITE_PRESET_CTOR(RAPORALPBUTTON)
FEEDSUITE_PRESET_CTOR(AMDONPBUTTON)
FEEDSUITE_PRESET_CTOR(NONOPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(KAYDETPBUTTON)
FEEDSUITE_PRESET_CTOR(ORANPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(GRPPUSHBUTTON)
FEEDSUITE_PRESET_CTOR(GBELIRPUSHBUTTON)

ICONPUSHBUTTON* createIconPushButtonPreset(const QString& className, QWidget* owner, const QString& caption) {
    // Blanks around the name and its case do not matter: " okPushButton " finds OKPUSHBUTTON.
    // toUpper does not depend on the locale, so "i" becomes a plain "I" under Turkish settings
    // too. With a null owner the caller has to delete the button.
    const QString n = className.trimmed().toUpper();
    if (n == QLatin1String("OKPUSHBUTTON")) return new OKPUSHBUTTON(owner, caption);
    if (n == QLatin1String("CANCELPUSHBUTTON")) return new CANCELPUSHBUTTON(owner, caption);
    if (n == QLatin1String("NOPUSHBUTTON")) return new NOPUSHBUTTON(owner, caption);
    if (n == QLatin1String("HELPPUSHBUTTON")) return new HELPPUSHBUTTON(owner, caption);
    if (n == QLatin1String("COLORPBUTTON")) return new COLORPBUTTON(owner, caption);
    if (n == QLatin1String("BMCPBUTTON")) return new BMCPBUTTON(owner, caption);
    if (n == QLatin1String("URTDETAYPBUTTON")) return new URTDETAYPBUTTON(owner, caption);
    if (n == QLatin1String("RUNPUSHBUTTON")) return new RUNPUSHBUTTON(owner, caption);
    if (n == QLatin1String("SILPUSHBUTTON")) return new SILPUSHBUTTON(owner, caption);
    if (n == QLatin1String("NRCPUSHBUTTON")) return new NRCPUSHBUTTON(owner, caption);
    if (n == QLatin1String("CKTLPUSHBUTTON")) return new CKTLPUSHBUTTON(owner, caption);
    if (n == QLatin1String("STKPUSHBUTTON")) return new STKPUSHBUTTON(owner, caption);
    if (n == QLatin1String("HTANIPUSHBUTTON")) return new HTANIPUSHBUTTON(owner, caption);
    if (n == QLatin1String("FORMPBUTTON")) return new FORMPBUTTON(owner, caption);
    if (n == QLatin1String("COARITMEPBUTTON")) return new COARITMEPBUTTON(owner, caption);
    if (n == QLatin1String("INTERPOLPBUTTON")) return new INTERPOLPBUTTON(owner, caption);
    if (n == QLatin1String("ARGIRPBUTTON")) return new ARGIRPBUTTON(owner, caption);
    if (n == QLatin1String("KAPIPBUTTON")) return new KAPIPBUTTON(owner, caption);
    if (n == QLatin1String("COPKUTPUSHBUTTON")) return new COPKUTPUSHBUTTON(owner, caption);
    if (n == QLatin1String("PRINTERPBUTTON")) return new PRINTERPBUTTON(owner, caption);
    if (n == QLatin1String("NOTEPADPUSHBUTTON")) return new NOTEPADPUSHBUTTON(owner, caption);
    if (n == QLatin1String("HMAKPUSHBUTTON")) return new HMAKPUSHBUTTON(owner, caption);
    if (n == QLatin1String("HSECPUSHBUTTON")) return new HSECPUSHBUTTON(owner, caption);
    if (n == QLatin1String("HKALPUSHBUTTON")) return new HKALPUSHBUTTON(owner, caption);
    if (n == QLatin1String("SEARCHPBUTTON")) return new SEARCHPBUTTON(owner, caption);
    if (n == QLatin1String("EKLEPBUTTON")) return new EKLEPBUTTON(owner, caption);
    if (n == QLatin1String("MEKOANALPBUTTON")) return new MEKOANALPBUTTON(owner, caption);
    if (n == QLatin1String("BHAMMADPBUTTON")) return new BHAMMADPBUTTON(owner, caption);
    if (n == QLatin1String("RAPORALPBUTTON")) return new RAPORALPBUTTON(owner, caption);
    if (n == QLatin1String("AMDONPBUTTON")) return new AMDONPBUTTON(owner, caption);
    if (n == QLatin1String("NONOPUSHBUTTON")) return new NONOPUSHBUTTON(owner, caption);
    if (n == QLatin1String("KAYDETPBUTTON")) return new KAYDETPBUTTON(owner, caption);
    if (n == QLatin1String("ORANPUSHBUTTON")) return new ORANPUSHBUTTON(owner, caption);
    if (n == QLatin1String("GRPPUSHBUTTON")) return new GRPPUSHBUTTON(owner, caption);
    if (n == QLatin1String("GBELIRPUSHBUTTON")) return new GBELIRPUSHBUTTON(owner, caption);
    // ICONPUSHBUTTON itself has no branch and ends here too, so callers must test the result.
    return nullptr;
}
