/*
 * Turns Qt's pressed and released signals into the drawn state: pressedChanged updates down_ and
 * inState_, and the repaint it requests picks the bitmap through shownBitmap.
 */
#include "controls/bitmap_button.h"

#include <QPainter>

WMBITMAPBUTTON::WMBITMAPBUTTON(QWidget* owner, int id, const QPoint& origin, const QSize& size)
    : QAbstractButton(owner), id_(id) {
    setGeometry(QRect(origin, size));
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::pressed, this, [this] { pressedChanged(true); });
    connect(this, &QAbstractButton::released, this, [this] { pressedChanged(false); });
}

void WMBITMAPBUTTON::setBitmaps(const QPixmap& up, const QPixmap& down) {
    up_ = up;
    downBitmap_ = down;
    update();
}

// In toggle behaviour the first press sets down_ and inState_ and its release clears only
// inState_; the second press finds down_ already set and changes nothing, so its release clears
// down_.
void WMBITMAPBUTTON::pressedChanged(bool pressed) {
    if (!twoState_) {
        down_ = pressed;
    } else if (pressed) {
        if (!down_) {
            inState_ = true;
            down_ = true;
        }
    } else if (inState_) {
        inState_ = false;  // the click that put it down: it stays down
    } else {
        down_ = false;
    }
    update();
}

QSize WMBITMAPBUTTON::sizeHint() const { return up_.isNull() ? QSize(30, 22) : up_.size(); }

void WMBITMAPBUTTON::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Where the button is larger than its bitmap, the button face shows.
    painter.fillRect(rect(), palette().button());
    const QPixmap& bitmap = shownBitmap();
    if (!bitmap.isNull()) painter.drawPixmap(QPoint(0, 0), bitmap);
}
