/*
 * Blinker flips its target's visibility on each timer tick; both controls hold one as a member,
 * start it in their constructor and forward BLINKING to it.
 */
#include "controls/blinking_controls.h"

Blinker::Blinker(QWidget* target) : target_(target) {
    connect(&timer_, &QTimer::timeout, this, &Blinker::tick);
}

void Blinker::blinking(bool on, int interval) {
    // Stored even when switching off, and unraised: blinking(false, 100) keeps 100, and a later
    // blinking(true, 0) starts at 200.
    if (interval != 0) interval_ = interval;
    if (!on) {
        timer_.stop();
        return;
    }
    interval_ = qMax(interval_, kMinInterval);
    hidden_ = false;
    timer_.start(interval_);
}

void Blinker::tick() {
    hidden_ = !hidden_;
    target_->setVisible(!hidden_);
}

BLINKINGFIXEDTEXT::BLINKINGFIXEDTEXT(QWidget* owner, int id, const QPoint& origin, const QSize& size,
                                     const QString& text)
    : QLabel(text, owner), id_(id), blinker_(this) {
    setGeometry(QRect(origin, size));
    BLINKING(true);
}

BLINKINGSLE::BLINKINGSLE(QWidget* owner, int id, const QPoint& origin, const QSize& size)
    : QLineEdit(owner), id_(id), blinker_(this) {
    setGeometry(QRect(origin, size));
    BLINKING(true);
}
