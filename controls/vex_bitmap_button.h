#pragma once
// VEXBITMAPBUTTON: a push button that paints itself: a face (the application style's button, or a plain
// classic bevel), one image of its image list chosen by the state, the caption beside, above, below or
// over the image, and the focus mark. Images: 0 normal, 1 pressed, 2 hot (mouse over), 3 disabled; an
// index beyond the last image falls back to the last one, and a disabled button without a fourth image
// shows image 0 greyed. Pressed or disabled, image and caption move 2 pixels down.
//
// The pressed look follows the mouse (press, drag out and back); a click (mouse released over the
// button, Space, or Return as a dialog's button) also calls the owner's slot named by the button's
// objectName, when the owner (the parent widget) has one.
//
// VEXDROPDOWNBITMAPBUTTON adds a 14-pixel strip at the right with a small downward arrow and a separator;
// image, caption and focus mark stay left of it. The 25 presets give a button the picture of an icon class
// (16 x 16) with the caption at its right; SILBMPBUTTON and INTERPOLBMPBUTTON are plain bitmap buttons.
#include <QList>
#include <QPixmap>
#include <QPushButton>

#include "controls/custom_text_control.h"

namespace bitmapbutton {

enum class CaptionPos { TOP, BOTTOM, LEFT, RIGHT, CENTER };

inline constexpr int kMargin = 8;
inline constexpr int kDropDownStrip = 14;

// The image to show: index -1 for none; `greyed` for image 0 drawn disabled.
struct ImageChoice {
    int index = -1;
    bool greyed = false;
    bool operator==(const ImageChoice&) const = default;
};
ImageChoice chooseImage(int imageCount, bool pressed, bool hot, bool enabled);

// Where the image and the caption go inside `client` (whose left and top are 0). `shifted`: pressed or
// disabled (2 pixels down). An empty caption gets the client area inset by 6, never shifted.
QRect imageRect(const QRect& client, const QSize& image, CaptionPos pos, bool shifted);
QRect textRect(const QRect& client, const QSize& text, bool emptyCaption, CaptionPos pos, bool shifted);

}  // namespace bitmapbutton

class VEXBITMAPBUTTON : public QPushButton, public VEXCUSTOMTEXTCNTRL {
    Q_OBJECT
public:
    using CaptionPos = bitmapbutton::CaptionPos;

    explicit VEXBITMAPBUTTON(QWidget* owner = nullptr, const QString& caption = QString());

    // Images of one size.
    const QList<QPixmap>& IMAGELIST() const { return images_; }
    void IMAGELIST(const QList<QPixmap>& images);
    QSize imageSize() const { return images_.isEmpty() ? QSize() : images_.first().size(); }

    CaptionPos CAPTIONPOS() const { return captionPos_; }
    void CAPTIONPOS(CaptionPos pos);  // a value outside the five is ignored

    // True: the application style draws the face; false: the classic bevel.
    bool USEXPTHEME() const { return useTheme_; }
    void USEXPTHEME(bool on);

    // State as painted.
    bool pressedLook() const { return isDown(); }
    bool hot() const { return hot_ && !isDown(); }
    bitmapbutton::ImageChoice shownImage() const;
    QRect currentImageRect() const;
    QRect currentTextRect() const;
    // The area that image, caption and focus mark use.
    virtual QRect clientRect() const { return rect(); }

protected:
    QString controlText() const override { return text(); }
    void setControlText(const QString& text) override { setText(text); }

    void paintEvent(QPaintEvent* event) override;
    void DRAW(QPainter& painter) override;
    virtual void drawControl(QPainter& painter);
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool shifted() const { return isDown() || !isEnabled(); }

    QList<QPixmap> images_;
    CaptionPos captionPos_ = CaptionPos::CENTER;
    bool useTheme_ = true;
    bool hot_ = false;
};

class VEXDROPDOWNBITMAPBUTTON : public VEXBITMAPBUTTON {
    Q_OBJECT
public:
    using VEXBITMAPBUTTON::VEXBITMAPBUTTON;
    QRect clientRect() const override;

protected:
    void drawControl(QPainter& painter) override;
};

#define FEEDSUITE_BITMAP_BUTTON_PRESET(Class)                                           \
    class Class : public VEXBITMAPBUTTON {                                              \
        Q_OBJECT                                                                        \
    public:                                                                             \
        explicit Class(QWidget* owner = nullptr, const QString& caption = QString());   \
    };

FEEDSUITE_BITMAP_BUTTON_PRESET(OKBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(CANCELBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(EKLEBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(NOBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(HELPBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(RUNBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(SILBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(NRCBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(CKTLBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(STKBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(HTANIBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(COPKUTBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(NOTEPADBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(HMAKBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(HSECBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(HKALBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(SEARCHBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(BMCBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(COARITBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(FORMBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(INTERPOLBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(KAPIBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(PRINTBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(UDETAYBMPBUTTON)
FEEDSUITE_BITMAP_BUTTON_PRESET(AGBMPBUTTON)

// The presets by class name and the icon resource of their picture (none for the two plain ones).
struct BitmapButtonPreset {
    const char* className;
    const char* icon;
};
const QList<BitmapButtonPreset>& bitmapButtonPresets();
// A new preset button by class name; nullptr for an unknown name.
VEXBITMAPBUTTON* createBitmapButtonPreset(const QString& className, QWidget* owner = nullptr,
                                          const QString& caption = QString());
