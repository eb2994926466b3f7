#pragma once
// A push button with an icon at its left edge, scaled to the button's height, and its caption centred in
// the space to the right. It keeps three icons: normal (up), pressed (down) and disabled, and shows the
// one that fits its state; the caption is drawn embossed while the button is disabled.
//
// Assigning an up icon while no down icon is set makes it the down icon too, and the other way round; a
// button without a disabled icon shows its up icon while disabled.
#include <QPushButton>

#include <optional>

#include "core/gui/icons.h"

class ICONPUSHBUTTON : public QPushButton {
    Q_OBJECT
    // Where the caption is drawn (beside the icon), for those who only know the button as a widget.
    Q_PROPERTY(QRect textRect READ textRect)
public:
    // Which of the icons is on show.
    enum class Shown { None, Up, Down, Disabled };

    explicit ICONPUSHBUTTON(QWidget* owner = nullptr, const QString& caption = QString());

    const ICON& ICONUP(const ICON& icon);
    const ICON& ICONDOWN(const ICON& icon);
    const ICON& ICONDISABLED(const ICON& icon);
    std::optional<ICON> iconUp() const { return up_; }
    std::optional<ICON> iconDown() const { return down_; }
    std::optional<ICON> iconDisabled() const { return disabled_; }

    // Horizontal position of the icon in pixels (4 unless set).
    void LEFTICONBORDER(int pixels);
    int leftIconBorder() const { return leftBorder_; }
    // Caption colour as a Windows colour value 0x00BBGGRR; 0 means the style's button-text colour.
    quint32 BUTTONTEXTCOLOR(qint64 colour);
    quint32 buttonTextColor() const { return textColour_; }

    void DISABLE();
    void ENABLE();

    // The icon the button shows in its present state, and where the icon and the caption go.
    Shown shownIcon() const;
    QRect iconRect() const;
    QRect textRect() const;
    QColor captionColour() const;
    // The width at which the caption stands whole beside the icon at the button's height, also while
    // the button is pressed or has the focus.
    int wholeCaptionWidth() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool pressedLook() const { return isDown(); }

    std::optional<ICON> up_;
    std::optional<ICON> down_;
    std::optional<ICON> disabled_;
    int leftBorder_ = 4;
    quint32 textColour_ = 0;
    bool firstPaintPending_ = true;
};

// Presets: a button with a fixed set of icons.
#define FEEDSUITE_ICON_PUSHBUTTON_PRESET(Class)                                      \
    class Class : public ICONPUSHBUTTON {                                            \
    public:                                                                          \
        explicit Class(QWidget* owner = nullptr, const QString& caption = QString()); \
    };

FEEDSUITE_ICON_PUSHBUTTON_PRESET(OKPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(CANCELPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(NOPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(HELPPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(COLORPBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(BMCPBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(URTDETAYPBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(RUNPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(SILPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(NRCPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(CKTLPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(STKPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(HTANIPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(FORMPBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(COARITMEPBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(INTERPOLPBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(ARGIRPBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(KAPIPBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(COPKUTPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(PRINTERPBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(NOTEPADPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(HMAKPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(HSECPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(HKALPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(SEARCHPBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(EKLEPBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(MEKOANALPBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(BHAMMADPBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(RAPORALPBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(AMDONPBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(NONOPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(KAYDETPBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(ORANPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(GRPPUSHBUTTON)
FEEDSUITE_ICON_PUSHBUTTON_PRESET(GBELIRPUSHBUTTON)

// The icons each preset assigns, by class name (resource names; empty where the preset assigns none).
struct IconPushButtonPreset {
    const char* className;
    const char* up;
    const char* down;
    const char* disabled;
};
const QList<IconPushButtonPreset>& iconPushButtonPresets();
// A new preset button by class name, nullptr for an unknown name.
ICONPUSHBUTTON* createIconPushButtonPreset(const QString& className, QWidget* owner = nullptr,
                                           const QString& caption = QString());
