#pragma once
// A window timer on an owner object, and a hidden control that turns its ticks into calls of the
// owner's `ONVEXTIMER`.
//
// `VEXTIMER` numbers its timers from a process-wide counter (1, 2, 3 ... in the order of
// construction). While it runs, every tick reaches the owner as a `VexTimerEvent` carrying that number;
// what the owner does with it is its own affair.
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class VexTimerEvent : public QEvent {
public:
    explicit VexTimerEvent(quint64 id) : QEvent(eventType()), id_(id) {}
    quint64 id() const { return id_; }
    static QEvent::Type eventType();

private:
    quint64 id_;
};

class VEXTIMER : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultInterval = 1000;
    static constexpr int kMaxInterval = 65535;

    explicit VEXTIMER(QObject* owner, int interval = kDefaultInterval);
    ~VEXTIMER() override;

    quint64 ID() const { return id_; }
    int INTERVAL() const { return interval_; }
    // A new interval (0 ... 65535 ms; others are refused) restarts a running timer. Answers the interval in force.
    int INTERVAL(int milliseconds);
    QObject* OWNER() const { return owner_; }
    // A new owner (a null one is refused) restarts a running timer on it. Answers the owner in force.
    QObject* OWNER(QObject* owner);
    bool RUNNING() const { return running_; }
    // True only when this call started the timer (not when it ran already or has no owner).
    bool START();
    VEXTIMER* STOP();

    // The system timer behind it (active while running, at the interval it was started with).
    const QTimer& systemTimer() const { return timer_; }

    // The next number the counter gives is 1 again (for tests).
    static void resetCounter();

private:
    void tick();

    QPointer<QObject> owner_;
    quint64 id_;
    int interval_;
    bool running_ = false;
    QTimer timer_;
};

// A hidden control that owns a `VEXTIMER` of 100 ms on itself. On each tick of its timer, when its
// owner has `ONVEXTIMER(VEXTIMERCONTROL*)`, the timer stops, the owner's method is called with the
// control and the timer starts again unless the method answered false; without the method the tick is
// swallowed and the timer runs on.
class VEXTIMERCONTROL : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInterval = 100;
    static constexpr const char* kOwnerMethod = "ONVEXTIMER";

    VEXTIMERCONTROL(QWidget* owner, int id, const QPoint& origin = {}, const QSize& size = {});
    ~VEXTIMERCONTROL() override;

    int controlId() const { return id_; }
    VEXTIMER* TIMER() { return &timer_; }
    bool RUNNING() const { return timer_.RUNNING(); }
    bool START() { return timer_.START(); }
    VEXTIMERCONTROL* STOP();

protected:
    bool event(QEvent* event) override;

private:
    int id_;
    VEXTIMER timer_;
};
