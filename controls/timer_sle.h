#pragma once
// An entry field that shows a running clock or stopwatch. While started, a timer refreshes it with the
// time of day or the time elapsed; elapsed time adds up across stops and starts until it is reset.
//
// Styles: 0 the time of day (hh:mm:ss), 1 elapsed whole seconds, 2 elapsed whole minutes, 3 elapsed
// minutes with two decimals; any other style shows nothing new.
#include <QTimer>

#include <functional>

#include "controls/right_sle.h"

class TIMERSLE : public RIGHTSLE {
    Q_OBJECT
public:
    TIMERSLE(QWidget* owner, int id, const QPoint& origin, const QSize& size);

    // Milliseconds between refreshes; used from the next START.
    void INTERVAL(int milliseconds) { interval_ = milliseconds; }
    int INTERVAL() const { return interval_; }
    void STYLE(int style) { style_ = style; }
    int STYLE() const { return style_; }

    // Starts the clock (nothing when running) and shows the value at once.
    TIMERSLE* START();
    // Stops the clock (nothing when stopped) and adds the run's whole seconds.
    TIMERSLE* STOP();
    // Stops and clears the counts; shows 0.
    void RESET();
    // Shows the value as the style says.
    TIMERSLE* TIMER();

    bool isRunning() const { return timer_.isActive(); }
    qint64 accumulatedSeconds() const { return accumulated_; }
    const QTimer& refreshTimer() const { return timer_; }

    // The monotonic clock in milliseconds; a steady clock unless another is given.
    void setClock(std::function<qint64()> milliseconds);

private:
    qint64 now() const;

    QTimer timer_;
    std::function<qint64()> clock_;
    qint64 accumulated_ = 0;  // whole seconds of earlier runs
    qint64 startedAt_ = 0;    // clock at the last START
    int style_ = 1;
    int interval_ = 500;
};
