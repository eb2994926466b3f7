#pragma once
// `ACF_SHELLWINDOW`: a multiple-document shell that paints the empty background of its MDI area itself
// (a vertical gradient, an optional bitmap, a large title with a drop shadow and two small lines in the
// lower corners), draws the key-indicator panes of its status bar, and swaps a child's toolbar into the
// frame with a single layout pass.
//
// The layers are computed by the pure functions of namespace shellpaint, so that their geometry can be
// checked without a screen.
#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "core/gui/icons.h"
#include "core/gui/menu_windows.h"
#include "core/gui/toolbar_base.h"

class QLabel;
class QPainter;


namespace shellpaint {

// Colour of each pixel row of a gradient of the given height, top row first. Each component steps by
// (start - end) / height per row, truncated toward zero; the last row is exactly the end colour.
QList<QColor> gradientRows(const QColor& start, const QColor& end, int height);

// Where a bitmap goes for styles 2 (centred, stretched when larger), 3 (stretched) and 4 and above
// (lower-left corner at the client's lower-left corner moved by the position, X right, Y up).
struct Placement {
    bool stretch = false;  // onto the whole client rectangle
    QPoint topLeft;        // unscaled copy at this point
};
Placement placeBitmap(QSize bitmap, const QRect& client, unsigned style, const std::optional<QPoint>& position);

// Top-left corners of the copies of a tiled bitmap covering the client rectangle from its top-left
// corner. A bitmap whose width or height is 0 gives no copies.
QList<QPoint> tilePositions(QSize bitmap, const QRect& client);

// The title font's fitting: the divisor starts at 250 and grows by a quarter while the measured width
// exceeds maxWidth; past 1000 the last font is kept. measure gets the font size in points and answers
// the text's width.
struct TitleFont {
    double divisor = 250.0;
    double pointSize = 0.0;
};
double titlePointSize(int areaHeight, double divisor);  // 24 x (areaHeight / divisor, two decimals)
TitleFont fitTitleFont(int areaHeight, int maxWidth, const std::function<int(double pointSize)>& measure);

// Rectangle of a corner line of the given text height: the client rectangle less 5 pixels left and
// right, its bottom 2 pixels up, its top the text height above that bottom.
QRect cornerLineRect(const QRect& client, int textHeight);

}  // namespace shellpaint

// The lock-key and insert states that the status bar shows.
class KeyIndicatorProvider {
public:
    enum Key { Insert, CapsLock, NumLock, ScrollLock };
    virtual ~KeyIndicatorProvider() = default;
    virtual bool isOn(Key key) const = 0;
};

// Follows the lock keys pressed while the program runs (Qt has no portable query of their states) and
// toggles the insert state on Insert. All off at the start.
class PressedKeyIndicatorProvider : public QObject, public KeyIndicatorProvider {
    Q_OBJECT
public:
    explicit PressedKeyIndicatorProvider(QObject* parent = nullptr);
    ~PressedKeyIndicatorProvider() override;
    bool isOn(Key key) const override { return on_[key]; }

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool on_[4] = {false, false, false, false};
};

class ACF_SHELLWINDOW : public _STANDARDSHELLWINDOW {
    Q_OBJECT
public:
    explicit ACF_SHELLWINDOW(QWidget* parent = nullptr);
    ~ACF_SHELLWINDOW() override;

    void TITLE(const QString& text);
    void COPYRIGHT1(const QString& text);
    void COPYRIGHT2(const QString& text);
    void COLORINI(const QColor& colour);
    void COLOREND(const QColor& colour);
    void TITLETEXTCOLOR(const QColor& colour);
    void TITLESHADOWCOLOR(const QColor& colour);
    void COPYTEXTCOLOR(const QColor& colour);
    // A bitmap object: stored, and style 2 when the style was 0. It wins over a file bitmap.
    void BITMAP(const ::BITMAP& bitmap);
    // A bitmap file: on a successful read the picture replaces the previous file bitmap and the style
    // becomes 2; a failed read changes nothing. Answers whether it was read.
    bool BITMAP(const QString& fileName);
    void BITMAPSTYLE(unsigned style);
    void BITMAPPOSITION(const QPoint& position);  // style 4 from that point
    void BITMAPTOLOWERLEFT(bool lowerLeft);       // true: style 4 at (0, 0)
    void TITLEOFFSET(const QPoint& offset);
    void setGradient(bool on);

    const QString& TITLE() const { return title_; }
    unsigned BITMAPSTYLE() const { return bitmapStyle_; }
    std::optional<QPoint> BITMAPPOSITION() const { return bitmapPosition_; }
    // The picture drawn: the bitmap object's when there is one, else the file's (null when neither).
    QPixmap shownBitmap() const;

    // Paints the layers into the MDI area's viewport rectangle: gradient, bitmap, title, corner lines.
    void MDIEXPOSE(QPainter& painter, const QRect& client);
    // Whether the window paints the MDI area (a bitmap style or the gradient), else the area's own.
    bool paintsBackground() const { return bitmapStyle_ != 0 || gradient_; }

    // The status bar: off after construction.
    void ENABLESTATUSBAR(bool on);
    // The key-indicator states; the window does not own the provider. Null: the built-in one.
    void setKeyIndicatorProvider(KeyIndicatorProvider* provider);
    void setKeyIndicatorColors(const QColor& on, const QColor& off);
    // Repaints the panes from the provider.
    void refreshKeyIndicators();
    // The pane labels "INS", "CAPS", "NUM", "SCROLL".
    QList<QLabel*> keyIndicatorPanes() const { return panes_; }

    // Installs a toolbar (the window becomes its parent) and destroys the one it replaces; a menu whose
    // toolbar is another one loses it.
    void ACF_TOOLBAR(TOOLBAR* toolbar);
    TOOLBAR* OLDTOOLBAR() const { return toolbar_; }
    // Stores the toolbar without destroying the previous one or adopting it.
    void OLDTOOLBAR(TOOLBAR* toolbar) { toolbar_ = toolbar; }
    // Where child toolbars go: 1 in the frame (the default); anything else switches nothing.
    void setChildToolBarLocation(int location) { childToolBarLocation_ = location; }
    // Shows a child's toolbar in place of the held one, hides the held one and lays the frame out once;
    // the same toolbar again does nothing. Answers the toolbar held afterwards.
    TOOLBAR* setChildToolbar(TOOLBAR* toolbar);

signals:
    // The frame was laid out after a toolbar switch.
    void toolbarSwitched(TOOLBAR* shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawGradient(QPainter& painter, const QRect& client) const;
    void drawTiles(QPainter& painter, const QRect& client) const;
    void drawPlacedBitmap(QPainter& painter, const QRect& client) const;
    void drawTitle(QPainter& painter, const QRect& client) const;
    void drawCornerLines(QPainter& painter, const QRect& client) const;

    QString title_, copyright1_, copyright2_;
    std::optional<::BITMAP> bitmapObject_;
    QPixmap fileBitmap_;
    std::optional<QPoint> bitmapPosition_;
    std::optional<QPoint> titleOffset_;
    bool gradient_ = true;
    QColor colourIni_{0, 255, 255}, colourEnd_{0, 0, 0};
    unsigned bitmapStyle_ = 0;
    QColor titleColour_{255, 255, 255}, shadowColour_{0, 0, 0}, copyColour_{220, 220, 192};

    QPointer<TOOLBAR> toolbar_;
    int childToolBarLocation_ = 1;

    std::unique_ptr<PressedKeyIndicatorProvider> ownProvider_;
    KeyIndicatorProvider* provider_ = nullptr;
    QList<QLabel*> panes_;
    QColor keyOn_{0, 0, 0}, keyOff_{128, 128, 128};
};
