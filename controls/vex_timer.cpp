/*
 * Delivers numbered ticks to an owner object and, through the hidden control, turns them into
 * calls of an owner's method. The QTimer's timeout runs tick(), which sends a VexTimerEvent
 * straight to the owner; the control owns a timer aimed at itself and catches that event in
 * event(). The counter is shared by all timers.
 */
#include "controls/vex_timer.h"

#include <QCoreApplication>

#include "controls/owner_methods.h"

namespace {
quint64 timerCounter = 0;  // the last number given; a wide count never runs out
}

QEvent::Type VexTimerEvent::eventType() {
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

VEXTIMER::VEXTIMER(QObject* owner, int interval)
    : owner_(owner),
      id_(++timerCounter),
      interval_(interval >= 0 && interval <= kMaxInterval ? interval : kDefaultInterval) {
    connect(&timer_, &QTimer::timeout, this, &VEXTIMER::tick);
}

VEXTIMER::~VEXTIMER() { STOP(); }

void VEXTIMER::resetCounter() { timerCounter = 0; }

int VEXTIMER::INTERVAL(int milliseconds) {
    if (milliseconds < 0 || milliseconds > kMaxInterval) return interval_;
    const bool wasRunning = running_;
    // START refuses a running timer, so the timer has to stop before the new interval can take
    // effect.
    STOP();
    interval_ = milliseconds;
    if (wasRunning) START();
    return interval_;
}

QObject* VEXTIMER::OWNER(QObject* owner) {
    if (!owner) return owner_;
    const bool wasRunning = running_;
    STOP();
    owner_ = owner;
    if (wasRunning) START();
    return owner_;
}

bool VEXTIMER::START() {
    if (running_ || !owner_) return false;
    timer_.start(interval_);
    running_ = timer_.isActive();
    return running_;
}

VEXTIMER* VEXTIMER::STOP() {
    if (running_) {
        timer_.stop();
        running_ = false;
    }
    return this;
}

void VEXTIMER::tick() {
    // The QPointer turns null when the owner is destroyed, so the timer ends itself at the next
    // tick.
    if (!owner_) {  // the owner went: nothing to tick for
        STOP();
        return;
    }
    VexTimerEvent tick(id_);
    QCoreApplication::sendEvent(owner_, &tick);
}

// ---- VEXTIMERCONTROL ------------------------------------------------------------------------------

VEXTIMERCONTROL::VEXTIMERCONTROL(QWidget* owner, int id, const QPoint& origin, const QSize& size)
    : QWidget(owner), id_(id), timer_(this, kInterval) {
    setGeometry(QRect(origin, size));
    hide();
}

VEXTIMERCONTROL::~VEXTIMERCONTROL() { timer_.STOP(); }

VEXTIMERCONTROL* VEXTIMERCONTROL::STOP() {
    timer_.STOP();
    return this;
}

bool VEXTIMERCONTROL::event(QEvent* event) {
    if (event->type() != VexTimerEvent::eventType() || static_cast<VexTimerEvent*>(event)->id() != timer_.ID())
        return QWidget::event(event);
    QObject* owner = parent();
    if (controls::ownerMethod(owner, kOwnerMethod, this).isValid()) {
        // Stopped first, so that no further tick arrives if the method runs an event loop, such as
        // a dialog's. The answer alone decides the restart: a STOP made inside the method does not
        // last when the answer is yes.
        timer_.STOP();
        QVariant answer;
        controls::callOwner(owner, kOwnerMethod, this, &answer);
        if (controls::answerIsYes(answer)) timer_.START();
    }
    return true;
}
