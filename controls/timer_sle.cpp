/*
 * Shows the time of day or a stopwatch value in an entry field. START notes the clock, timer_ then
 * calls TIMER to redraw, and STOP moves the finished run into accumulated_. The elapsed value is
 * always computed from clock readings, not from counted timeouts, so late or missed refreshes do
 * not make it drift.
 */
#include "controls/timer_sle.h"

#include <QElapsedTimer>

#include <cmath>

#include "platform/locale_text.h"

namespace {

// One counter, started at its first use, serves every field on the default clock. Only differences
// between readings matter.
qint64 steadyMilliseconds() {
    static QElapsedTimer since;
    if (!since.isValid()) since.start();
    return since.elapsed();
}

}  // namespace

TIMERSLE::TIMERSLE(QWidget* owner, int id, const QPoint& origin, const QSize& size)
    : RIGHTSLE(owner, id, origin, size), clock_(steadyMilliseconds) {
    // The timer is a member of the field: it stops when the field goes.
    connect(&timer_, &QTimer::timeout, this, [this] { TIMER(); });
}

// An empty function falls back to the steady clock, since calling it would throw. Change clocks
// while stopped: startedAt_ holds a reading of the old one.
void TIMERSLE::setClock(std::function<qint64()> milliseconds) {
    clock_ = milliseconds ? std::move(milliseconds) : std::function<qint64()>(steadyMilliseconds);
}

qint64 TIMERSLE::now() const { return clock_(); }

TIMERSLE* TIMERSLE::START() {
    if (isRunning()) return this;
    // The timer must be active and startedAt_ set before TIMER, which counts the current run only
    // while isRunning.
    timer_.start(interval_);
    startedAt_ = now();
    TIMER();
    return this;
}

TIMERSLE* TIMERSLE::STOP() {
    if (!isRunning()) return this;
    timer_.stop();
    // Fractions are dropped per run: 2700 ms adds 2 s, and the other 700 ms are lost. A clock that
    // went backwards adds 0.
    accumulated_ += qMax<qint64>(0, now() - startedAt_) / 1000;
    return this;
}

void TIMERSLE::RESET() {
    // Stopping comes first because STOP adds the current run to accumulated_, which is cleared
    // below.
    STOP();
    startedAt_ = 0;
    accumulated_ = 0;
    setText(QStringLiteral("0"));
}

TIMERSLE* TIMERSLE::TIMER() {
    const qint64 runMs = isRunning() ? qMax<qint64>(0, now() - startedAt_) : 0;
    const qint64 seconds = accumulated_ + runMs / 1000;
    switch (style_) {
    case 0:
        setText(platform::nowTimeText());
        break;
    case 1:
        setText(QString::number(seconds));
        break;
    case 2:
        // Minutes are cut, not rounded: 119 s shows 1.
        setText(QString::number(seconds / 60));
        break;
    case 3: {
        // Unlike the other styles, this one keeps the run's milliseconds. 100 s is 1.666...
        // minutes and shows as 1.67.
        const double minutes = (double(accumulated_) + double(runMs) / 1000.0) / 60.0;
        setText(platform::fixedText(std::round(minutes * 100.0) / 100.0, 2));
        break;
    }
    default:
        break;
    }
    return this;
}
