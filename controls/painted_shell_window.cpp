/*
 * Paints the background of a multiple-document shell and keeps its status bar panes and frame
 * toolbar current. The setters only store values; a paint event of the MDI viewport, caught in
 * eventFilter, leads to MDIEXPOSE, which draws the layers from back to front using geometry from
 * the shellpaint functions. Key presses caught by an application-wide filter flip stored states,
 * and the resulting signal recolours the panes. The toolbar in the frame is either replaced for
 * good, destroying the old one, or switched, which only hides it.
 */
#include "controls/painted_shell_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QPainter>
#include <QPaintEvent>
#include <QStatusBar>

#include <cmath>

#include "core/gui/menu_base.h"
#include "core/gui/toolbar_base.h"

namespace shellpaint {

// Counting starts at 1, so the top row is already one step away from the start colour. From 0 to
// 255 over 4 rows the step is -63.75, and the rows get 63, 127, 191 and 255.
QList<QColor> gradientRows(const QColor& start, const QColor& end, int height) {
    QList<QColor> rows;
    if (height <= 0) return rows;
    const auto step = [height](int a, int b) { return a == b ? 0.0 : double(a - b) / height; };
    const double sr = step(start.red(), end.red()), sg = step(start.green(), end.green()),
                 sb = step(start.blue(), end.blue());
    rows.reserve(height);
    for (int y = 1; y <= height; ++y) {
        const auto component = [y](int from, double s) { return qBound(0, from - int(std::trunc(y * s)), 255); };
        rows.append(QColor(component(start.red(), sr), component(start.green(), sg), component(start.blue(), sb)));
    }
    // Needs a non-empty list, which the early return for heights of 0 or less ensures.
    rows.last() = QColor(end.red(), end.green(), end.blue());  // guards against rounding of the step
    return rows;
}

// Each axis is placed on its own. A 200x100 bitmap in an 800x600 client at the origin goes to
// (300, 250) in style 2, and to (10, 480) in style 4 with position (10, 20). When the result says
// stretch, topLeft has no meaning.
Placement placeBitmap(QSize bitmap, const QRect& client, unsigned style, const std::optional<QPoint>& position) {
    Placement p;
    if (style == 3) {
        p.stretch = true;
        return p;
    }
    const int bw = bitmap.width(), bh = bitmap.height(), cw = client.width(), ch = client.height();
    int x = 0, y = 0;
    // On an axis where the bitmap is as large as the client or larger, the offset stays 0 and the
    // position is ignored. In style 2 a single oversized axis is enough to stretch both; an exact
    // fit is not stretched.
    if (bw >= cw) {
        if (bw > cw && style == 2) p.stretch = true;
    } else {
        x = style == 2 ? (cw - bw) / 2 : (position ? position->x() : 0);
    }
    if (bh >= ch) {
        if (bh > ch && style == 2) p.stretch = true;
    } else if (style == 2) {
        y = (ch - bh) / 2;
    } else {
        // Rows of the client rectangle as the window counts them: the bottom edge is exclusive.
        y = client.height() - bh - (position ? position->y() : 0);
    }
    p.topLeft = QPoint(client.left() + x, client.top() + y);
    return p;
}

QList<QPoint> tilePositions(QSize bitmap, const QRect& client) {
    QList<QPoint> out;
    const int bw = bitmap.width(), bh = bitmap.height();
    if (bw <= 0 || bh <= 0) return out;
    const int right = client.left() + client.width(), bottom = client.top() + client.height();
    // The inclusive bounds provide the partly visible last copy: a right edge of 100 and a width
    // of 40 give columns at 0, 40 and 80. When the width divides the edge exactly, one more column
    // starts just outside it.
    for (int i = 0; i <= right / bw; ++i)
        for (int j = 0; j <= bottom / bh; ++j) out.append(QPoint(i * bw, j * bh));
    return out;
}

// An area 600 high with divisor 250 gives 2.4 and so 57.6 points. The ratio is rounded before the
// multiplication, so sizes move in steps of 0.24 points.
double titlePointSize(int areaHeight, double divisor) {
    return 24.0 * (std::round(areaHeight / divisor * 100.0) / 100.0);
}

// The divisors tried are 250, 312.5, 390.625 and so on up to about 953.67, so measure runs at most
// seven times. The last font is returned even if its text is still too wide; callers cannot rely
// on the width being within maxWidth.
TitleFont fitTitleFont(int areaHeight, int maxWidth, const std::function<int(double)>& measure) {
    TitleFont font;
    for (;;) {
        font.pointSize = titlePointSize(areaHeight, font.divisor);
        if (measure(font.pointSize) <= maxWidth) return font;
        const double next = font.divisor * 1.25;
        if (next > 1000.0) return font;
        // Stored only when another round follows, so the returned divisor and point size belong
        // together.
        font.divisor = next;
    }
}

QRect cornerLineRect(const QRect& client, int textHeight) {
    const int left = client.left() + 5;
    const int right = client.left() + client.width() - 5;   // exclusive edges, as the window counts them
    const int bottom = client.top() + client.height() - 2;
    // QRect built from two points includes both corners, hence the -1 on each exclusive edge. An
    // 800x600 client at the origin and a text height of 12 give (5, 586) to (794, 597), which is
    // 790 wide and 12 high.
    return QRect(QPoint(left, bottom - textHeight), QPoint(right - 1, bottom - 1));
}

}  // namespace shellpaint

// ---------------------------------------------------------------------------------------------------

PressedKeyIndicatorProvider::PressedKeyIndicatorProvider(QObject* parent) : QObject(parent) {
    // The filter sits on the application object so that keys are seen whichever window has the
    // focus. The QApplication must therefore exist before this object is made.
    qApp->installEventFilter(this);
}

PressedKeyIndicatorProvider::~PressedKeyIndicatorProvider() { qApp->removeEventFilter(this); }

bool PressedKeyIndicatorProvider::eventFilter(QObject* watched, QEvent* event) {
    // Every key press reaches the application filter once per receiver in the parent chain; only the
    // one sent to a window (not propagated) counts.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key held down sends repeated presses; counting them would flip the state back and
        // forth.
        if (!key->isAutoRepeat()) {
            int index = -1;
            switch (key->key()) {
                case Qt::Key_Insert: index = Insert; break;
                case Qt::Key_CapsLock: index = CapsLock; break;
                case Qt::Key_NumLock: index = NumLock; break;
                case Qt::Key_ScrollLock: index = ScrollLock; break;
                default: break;
            }
            if (index >= 0) {
                // The enum value is the index into on_, so the enum order and the array size must
                // change together.
                on_[index] = !on_[index];
                emit changed();
            }
        }
    }
    // The press is only observed: the base filter answers false, and the key goes on to its
    // receiver.
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------

ACF_SHELLWINDOW::ACF_SHELLWINDOW(QWidget* parent)
    : _STANDARDSHELLWINDOW(parent), ownProvider_(std::make_unique<PressedKeyIndicatorProvider>()) {
    provider_ = ownProvider_.get();
    connect(ownProvider_.get(), &PressedKeyIndicatorProvider::changed, this, &ACF_SHELLWINDOW::refreshKeyIndicators);
    QFont paneFont = font();
    // refreshKeyIndicators pairs these panes with its key list by index, so both must keep the
    // same order.
    for (const char* text : {"INS", "CAPS", "NUM", "SCROLL"}) {
        auto* pane = new QLabel(QString::fromLatin1(text));
        pane->setFont(paneFont);
        pane->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        // The status bar becomes the label's parent and deletes it; panes_ only refers to it.
        statusBar()->addPermanentWidget(pane);
        panes_.append(pane);
    }
    refreshKeyIndicators();
    ENABLESTATUSBAR(false);
    // A QMdiArea paints on its viewport, so the paint and resize events to catch arrive there and
    // not at the area itself.
    mdiArea()->viewport()->installEventFilter(this);
}

ACF_SHELLWINDOW::~ACF_SHELLWINDOW() {
    if (mdiArea()) mdiArea()->viewport()->removeEventFilter(this);
}

// None of these setters asks for a repaint; a new value shows the next time the viewport is
// painted.
void ACF_SHELLWINDOW::TITLE(const QString& text) { title_ = text; }
void ACF_SHELLWINDOW::COPYRIGHT1(const QString& text) { copyright1_ = text; }
void ACF_SHELLWINDOW::COPYRIGHT2(const QString& text) { copyright2_ = text; }
void ACF_SHELLWINDOW::COLORINI(const QColor& colour) { colourIni_ = colour; }
void ACF_SHELLWINDOW::COLOREND(const QColor& colour) { colourEnd_ = colour; }
void ACF_SHELLWINDOW::TITLETEXTCOLOR(const QColor& colour) { titleColour_ = colour; }
void ACF_SHELLWINDOW::TITLESHADOWCOLOR(const QColor& colour) { shadowColour_ = colour; }
void ACF_SHELLWINDOW::COPYTEXTCOLOR(const QColor& colour) { copyColour_ = colour; }
void ACF_SHELLWINDOW::BITMAPSTYLE(unsigned style) { bitmapStyle_ = style; }
void ACF_SHELLWINDOW::TITLEOFFSET(const QPoint& offset) { titleOffset_ = offset; }
void ACF_SHELLWINDOW::setGradient(bool on) { gradient_ = on; }

void ACF_SHELLWINDOW::BITMAP(const ::BITMAP& bitmap) {
    bitmapObject_ = bitmap;
    // Style 0 draws no picture, so the bitmap would stay unseen. A style chosen earlier, such as 1
    // for tiles, is kept.
    if (bitmapStyle_ == 0) bitmapStyle_ = 2;
}

bool ACF_SHELLWINDOW::BITMAP(const QString& fileName) {
    // Loading into a local pixmap leaves the current picture and style untouched when the read
    // fails.
    QPixmap read;
    if (fileName.isEmpty() || !read.load(fileName)) return false;
    fileBitmap_ = read;  // the previous picture is released with its last copy
    bitmapStyle_ = 2;
    return true;
}

void ACF_SHELLWINDOW::BITMAPPOSITION(const QPoint& position) {
    bitmapStyle_ = 4;
    bitmapPosition_ = position;
}

void ACF_SHELLWINDOW::BITMAPTOLOWERLEFT(bool lowerLeft) {
    // False does not undo an earlier placement; style and position stay as they are.
    if (lowerLeft) BITMAPPOSITION(QPoint(0, 0));
}

QPixmap ACF_SHELLWINDOW::shownBitmap() const { return bitmapObject_ ? bitmapObject_->pixmap() : fileBitmap_; }

// The order of the calls is the stacking order: each layer is painted over the ones before it, so
// the text must come last.
void ACF_SHELLWINDOW::MDIEXPOSE(QPainter& painter, const QRect& client) {
    // Tiles and a stretched picture are laid over the whole area, so no gradient is drawn beneath
    // them.
    if (gradient_ && bitmapStyle_ != 1 && bitmapStyle_ != 3) drawGradient(painter, client);
    if (bitmapStyle_ == 1)
        drawTiles(painter, client);
    else if (bitmapStyle_ != 0)
        drawPlacedBitmap(painter, client);
    if (!title_.isEmpty()) drawTitle(painter, client);
    if (!copyright1_.isEmpty() || !copyright2_.isEmpty()) drawCornerLines(painter, client);
}

void ACF_SHELLWINDOW::drawGradient(QPainter& painter, const QRect& client) const {
    const QList<QColor> rows = shellpaint::gradientRows(colourIni_, colourEnd_, client.height());
    for (int y = 0; y < rows.size(); ++y)
        painter.fillRect(QRect(client.left(), client.top() + y, client.width(), 1), rows[y]);
}

void ACF_SHELLWINDOW::drawTiles(QPainter& painter, const QRect& client) const {
    // A null pixmap has size 0x0, for which tilePositions gives no points, so this needs no check
    // of its own.
    const QPixmap bitmap = shownBitmap();
    for (const QPoint& at : shellpaint::tilePositions(bitmap.size(), client)) painter.drawPixmap(at, bitmap);
}

void ACF_SHELLWINDOW::drawPlacedBitmap(QPainter& painter, const QRect& client) const {
    const QPixmap bitmap = shownBitmap();
    if (bitmap.isNull()) return;
    const shellpaint::Placement p = shellpaint::placeBitmap(bitmap.size(), client, bitmapStyle_, bitmapPosition_);
    // Stretching scales to the client rectangle without keeping the picture's proportions.
    if (p.stretch)
        painter.drawPixmap(client, bitmap);
    else
        painter.drawPixmap(p.topLeft, bitmap);
}

namespace {

QFont titleFont(double pointSize, int dpiY) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setBold(true);
    font.setItalic(true);
    // There are 72 points to the inch: 57.6 points at 96 dpi are 76.8, cut to 76 pixels. A very
    // low area can round to 0 points, and a pixel size must be above 0, hence the minimum of 1.
    font.setPixelSize(qMax(1, int(dpiY * pointSize / 72.0)));
    return font;
}

}  // namespace

// Works in two modes. With an offset, the text starts at the moved corner, wraps, and takes its
// size from the remaining height without any fitting: 600 high with an offset of 100 down leaves
// 500, so 48 points. Without one, the font shrinks towards three quarters of the width and the
// text is centred.
void ACF_SHELLWINDOW::drawTitle(QPainter& painter, const QRect& client) const {
    QRect r = client;
    if (titleOffset_) r.setTopLeft(r.topLeft() + *titleOffset_);
    const int maxWidth = (r.width() * 3) / 4;
    const int area = r.height();
    const int dpiY = painter.device()->logicalDpiY();
    QString text = title_;
    // Must be read before the replacements below, which remove the carriage returns it looks for.
    // A text with only "\n" counts as a single line.
    const bool multiLine = text.contains(QLatin1Char('\r'));
    // The pair goes first; otherwise "\r\n" would become two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QFont font;
    int flags = 0;
    if (titleOffset_) {
        font = titleFont(shellpaint::titlePointSize(area, 250.0), dpiY);
        flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    } else {
        // Measures with the same font builder and resolution as the drawing, so the fitted size
        // holds on the device. For several lines the bounding box gives the width of the widest
        // one.
        const auto measure = [&](double points) {
            const QFontMetrics fm(titleFont(points, dpiY));
            return multiLine ? fm.boundingRect(QRect(r.left(), r.top(), maxWidth, r.height()), Qt::AlignHCenter, text).width()
                             : fm.horizontalAdvance(text);
        };
        font = titleFont(shellpaint::fitTitleFont(area, maxWidth, measure).pointSize, dpiY);
        if (multiLine) {
            const int h = QFontMetrics(font).boundingRect(r, Qt::AlignHCenter, text).height();
            // Vertical alignment flags do not centre here, so the rectangle is moved instead. With
            // a height of 600 and text 200 high the top moves down by 200; setTop keeps the bottom
            // edge, so the height has to be set afterwards.
            r.setTop(r.top() + (r.height() - h) / 2);
            r.setHeight(h);
            flags = Qt::AlignHCenter | Qt::AlignTop;
        } else {
            flags = Qt::AlignCenter | Qt::TextSingleLine;
        }
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(shadowColour_);
    // The shadow goes first, 3 pixels right and down, so that the title covers it where they
    // overlap.
    painter.drawText(r.translated(3, 3), flags, text);
    painter.setPen(titleColour_);
    painter.drawText(r, flags, text);
    painter.restore();
}

void ACF_SHELLWINDOW::drawCornerLines(QPainter& painter, const QRect& client) const {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(qMax(1, (painter.device()->logicalDpiY() * 8) / 72));
    painter.save();
    painter.setFont(font);
    painter.setPen(copyColour_);
    const QFontMetrics fm(font);
    const auto line = [&](const QString& text, int align) {
        if (text.isEmpty()) return;
        const int h = fm.boundingRect(QRect(5, 0, 395, 0), Qt::TextWordWrap | align, text).height();
        // Both lines stand on the same bottom edge and differ only in alignment, each with its own
        // height, so either can be shown without the other.
        painter.drawText(shellpaint::cornerLineRect(client, h), Qt::TextWordWrap | align, text);
    };
    line(copyright1_, Qt::AlignLeft);
    line(copyright2_, Qt::AlignRight);
    painter.restore();
}

bool ACF_SHELLWINDOW::eventFilter(QObject* watched, QEvent* event) {
    if (mdiArea() && watched == mdiArea()->viewport()) {
        if (event->type() == QEvent::Resize) {
            // Row colours, centring and title size depend on the viewport's size, so the whole of
            // it must be redrawn and not just the newly exposed strip. The event still goes on to
            // its normal handling.
            mdiArea()->viewport()->update();
        } else if (event->type() == QEvent::Paint && paintsBackground()) {
            QPainter painter(mdiArea()->viewport());
            MDIEXPOSE(painter, mdiArea()->viewport()->rect());
            // Ends the paint event here; passed on, it would let the area paint its own background
            // over these layers.
            return true;
        }
    }
    return _STANDARDSHELLWINDOW::eventFilter(watched, event);
}

void ACF_SHELLWINDOW::ENABLESTATUSBAR(bool on) { statusBar()->setVisible(on); }

void ACF_SHELLWINDOW::setKeyIndicatorProvider(KeyIndicatorProvider* provider) {
    // KeyIndicatorProvider has no change signal, and only the built-in provider is connected.
    // Whoever supplies another must call refreshKeyIndicators when its states change, and pass
    // null or a different provider before destroying it.
    provider_ = provider ? provider : ownProvider_.get();
    refreshKeyIndicators();
}

void ACF_SHELLWINDOW::setKeyIndicatorColors(const QColor& on, const QColor& off) {
    keyOn_ = on;
    keyOff_ = off;
    refreshKeyIndicators();
}

void ACF_SHELLWINDOW::refreshKeyIndicators() {
    static constexpr KeyIndicatorProvider::Key keys[] = {KeyIndicatorProvider::Insert, KeyIndicatorProvider::CapsLock,
                                                          KeyIndicatorProvider::NumLock, KeyIndicatorProvider::ScrollLock};
    for (int i = 0; i < panes_.size(); ++i) {
        // Starts from the pane's own palette so that only the text colour changes.
        QPalette palette = panes_[i]->palette();
        palette.setColor(QPalette::WindowText, provider_->isOn(keys[i]) ? keyOn_ : keyOff_);
        panes_[i]->setPalette(palette);
    }
}

void ACF_SHELLWINDOW::ACF_TOOLBAR(TOOLBAR* toolbar) {
    // Done before the delete below, while the old toolbar still exists.
    if (MENU* m = menu(); m && m->toolbar() != toolbar) m->setToolbar(nullptr);
    // toolbar_ is a QPointer and turns null if the toolbar was destroyed elsewhere, which avoids a
    // second delete. Installing the held toolbar again must not destroy it either.
    if (toolbar_ && toolbar_ != toolbar) {
        removeToolBar(toolbar_);
        delete toolbar_.data();
    }
    toolbar_ = toolbar;
    if (toolbar) addToolBar(toolbar);
}

// Unlike ACF_TOOLBAR, this leaves the previous toolbar alive, so it can be switched back in later.
// A null toolbar just hides the held one, and the signal then carries null.
TOOLBAR* ACF_SHELLWINDOW::setChildToolbar(TOOLBAR* toolbar) {
    if (childToolBarLocation_ != 1 || toolbar == toolbar_) return toolbar_;
    QPointer<TOOLBAR> previous = toolbar_;
    toolbar_ = toolbar;
    if (toolbar) {
        addToolBar(toolbar);
        toolbar->show();
    }
    if (previous) previous->hide();
    // Applies the pending layout now, once for both the show and the hide, so that receivers of
    // the signal find the final geometry.
    if (layout()) layout()->activate();
    emit toolbarSwitched(toolbar);
    return toolbar_;
}
