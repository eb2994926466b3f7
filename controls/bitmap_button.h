#pragma once
// A push button that shows one bitmap released and another pressed, unscaled from its top-left corner,
// with no frame, focus mark or text; optionally a toggle (one click leaves it down, the next brings it
// up when released). DATEPB, FILEPB and SEARCHPB are the buttons embedded in DATESLE, FILESLE and
// SEARCHSLE: a click runs the field's calendar, file dialog or search unless the field is read-only.
#include <QAbstractButton>
#include <QPixmap>

class DATESLE;
class FILESLE;
class SEARCHSLE;

class WMBITMAPBUTTON : public QAbstractButton {
    Q_OBJECT
public:
    WMBITMAPBUTTON(QWidget* owner, int id, const QPoint& origin, const QSize& size);

    int controlId() const { return id_; }

    // The button is drawn pressed.
    bool LDOWN() const { return down_; }
    bool LTWOSTATE() const { return twoState_; }
    void LTWOSTATE(bool toggle) { twoState_ = toggle; }
    // In toggle behaviour: the press that put the button down is still held.
    bool LINSTATE() const { return inState_; }

    const QPixmap& HBITMAPUP() const { return up_; }
    const QPixmap& HBITMAPDOWN() const { return downBitmap_; }
    void setBitmaps(const QPixmap& up, const QPixmap& down);
    // The bitmap on show.
    const QPixmap& shownBitmap() const { return down_ ? downBitmap_ : up_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void pressedChanged(bool pressed);

    int id_ = 0;
    bool down_ = false;
    bool twoState_ = false;
    bool inState_ = false;
    QPixmap up_;
    QPixmap downBitmap_;
};

// The calendar button of a DATESLE ("IBM_CALUP" / "IBM_CALDN").
class DATEPB : public WMBITMAPBUTTON {
    Q_OBJECT
public:
    DATEPB(QWidget* owner, int id, const QPoint& origin, const QSize& size, DATESLE* field);
};

// The browse button of a FILESLE ("IBM_MAGNIFUP" / "IBM_MAGNIFDN").
class FILEPB : public WMBITMAPBUTTON {
    Q_OBJECT
public:
    FILEPB(QWidget* owner, int id, const QPoint& origin, const QSize& size, FILESLE* field);
};

// The search button of a SEARCHSLE ("IBM_MAGNIFUP" / "IBM_MAGNIFDN").
class SEARCHPB : public WMBITMAPBUTTON {
    Q_OBJECT
public:
    SEARCHPB(QWidget* owner, int id, const QPoint& origin, const QSize& size, SEARCHSLE* field);
};
