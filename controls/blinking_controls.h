#pragma once
// A label and a single-line entry field that blink: their own timer hides and shows them in turn.
// They blink from construction, every 333 ms unless told otherwise, never faster than every 200 ms.
// Stopping leaves the control as the last tick left it (hidden, perhaps, until shown by other means).
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

// The blinking of one widget.
class Blinker : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultInterval = 333;
    static constexpr int kMinInterval = 200;

    explicit Blinker(QWidget* target);

    // A non-zero interval replaces the blink interval. On: the blinking (re)starts at the interval,
    // raised to at least 200 ms, the first tick hiding the control. Off: the blinking stops.
    void blinking(bool on, int interval);
    int interval() const { return interval_; }
    bool isBlinking() const { return timer_.isActive(); }
    const QTimer& timer() const { return timer_; }
    // One tick: shows the control when the last tick hid it, hides it otherwise.
    void tick();

private:
    QWidget* target_;
    QTimer timer_;
    int interval_ = kDefaultInterval;
    bool hidden_ = false;
};

class BLINKINGFIXEDTEXT : public QLabel {
    Q_OBJECT
public:
    BLINKINGFIXEDTEXT(QWidget* owner, int id, const QPoint& origin, const QSize& size,
                      const QString& text = QString());

    BLINKINGFIXEDTEXT* BLINKING(bool on = false, int interval = 0) {
        blinker_.blinking(on, interval);
        return this;
    }
    int controlId() const { return id_; }
    Blinker& blinker() { return blinker_; }

private:
    int id_;
    Blinker blinker_;
};

class BLINKINGSLE : public QLineEdit {
    Q_OBJECT
public:
    BLINKINGSLE(QWidget* owner, int id, const QPoint& origin, const QSize& size);

    BLINKINGSLE* BLINKING(bool on = false, int interval = 0) {
        blinker_.blinking(on, interval);
        return this;
    }
    int controlId() const { return id_; }
    Blinker& blinker() { return blinker_; }

private:
    int id_;
    Blinker blinker_;
};
