#include "controls/bitmap_button.h"

#include <QPainter>

#include "controls/button_fields.h"
#include "core/gui/icons.h"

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

namespace {

QPixmap bitmap(const char* name) { return gui::resourcePixmap(QString::fromLatin1(name)); }

}  // namespace

DATEPB::DATEPB(QWidget* owner, int id, const QPoint& origin, const QSize& size, DATESLE* field)
    : WMBITMAPBUTTON(owner, id, origin, size) {
    setBitmaps(bitmap("IBM_CALUP"), bitmap("IBM_CALDN"));
    connect(this, &QAbstractButton::clicked, field, [field] {
        if (!field->isReadOnly()) field->dateCommand(PEDATESLECONTEXTMENU::kCalendar);
    });
}

FILEPB::FILEPB(QWidget* owner, int id, const QPoint& origin, const QSize& size, FILESLE* field)
    : WMBITMAPBUTTON(owner, id, origin, size) {
    setBitmaps(bitmap("IBM_MAGNIFUP"), bitmap("IBM_MAGNIFDN"));
    connect(this, &QAbstractButton::clicked, field, [field] {
        if (!field->isReadOnly()) field->MOUSEBUTTONDOUBLECLICK();
    });
}

SEARCHPB::SEARCHPB(QWidget* owner, int id, const QPoint& origin, const QSize& size, SEARCHSLE* field)
    : WMBITMAPBUTTON(owner, id, origin, size) {
    setFocusPolicy(Qt::NoFocus);
    setBitmaps(bitmap("IBM_MAGNIFUP"), bitmap("IBM_MAGNIFDN"));
    connect(this, &QAbstractButton::clicked, field, [field] {
        if (!field->isReadOnly()) field->MOUSEBUTTONDOUBLECLICK();
    });
}
