#pragma once
// A push button that shows one bitmap released and another pressed, unscaled from its top-left corner,
// with no frame, focus mark or text; optionally a toggle (one click leaves it down, the next brings it
// up when released). The buttons of the entry fields with a button (controls/button_fields.h) are made
// of it.
#include <QAbstractButton>
#include <QPixmap>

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
