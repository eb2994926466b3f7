#pragma once
// Timed method dispatch: objects register with a container as clients, each registration naming a
// method of the client (a slot or Q_INVOKABLE without arguments), a frequency in seconds and an on/off
// switch. The container's own 100 ms timer runs a dispatch pass over its registrations on every tick.
//
// A registration counts whole ticks, ten to the second: a tick that is not due adds one, the due tick
// calls the method and starts the count again. A frequency of f seconds therefore calls every
// 10 * f + 1 ticks; a frequency of 0 or less calls on every tick.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

// One registration's record.
class JSTIMEDMETHOD {
public:
    static constexpr const char* kDefaultMethod = "JSTIMEREVENT";
    static constexpr int kTicksPerSecond = 10;

    QByteArray METHODNAME() const { return method_; }
    void METHODNAME(const QByteArray& name) { method_ = name; }
    double TIMERFREQUENCY() const { return frequency_; }
    void TIMERFREQUENCY(double seconds) { frequency_ = seconds; }
    bool ONOFF() const { return on_; }
    void ONOFF(bool on) { on_ = on; }
    // Seconds left until the next call; 0 while switched off.
    double COUNTDOWN() const;
    // The due test of one tick: true (and the count starts again) when the count has reached the
    // frequency; otherwise the count advances by one tick. Never due while switched off.
    bool ISTIMETOSEND();

private:
    qint64 dueTicks() const;

    QByteArray method_ = kDefaultMethod;
    double frequency_ = 1;
    bool on_ = true;
    qint64 ticks_ = 0;
};

class JSTIMERCONTAINER : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickInterval = 100;

    explicit JSTIMERCONTAINER(QObject* parent = nullptr);
    ~JSTIMERCONTAINER() override;

    // Adds a registration; false (nothing added) without a client.
    bool REGISTERCLIENT(QObject* client, const QByteArray& method = JSTIMEDMETHOD::kDefaultMethod,
                        double frequency = 1, bool on = true);
    // Removes the first registration of the client under the record's method name.
    bool UNREGISTERCLIENT(const QObject* client, const JSTIMEDMETHOD& record);
    // Switches the first registration of the client and method on or off.
    void ENABLETIMER(const QObject* client, const QByteArray& method, bool on);
    // The first registration's COUNTDOWN; 0 when there is none.
    double GETCOUNTDOWN(const QObject* client, const QByteArray& method) const;
    // Position (from 1) of the first registration of the client and method; 0 when there is none.
    int GETOBJECTELEMENT(const QObject* client, const QByteArray& method) const;
    // One dispatch pass: each due registration calls its client's method; one whose client is gone or
    // lacks the method is dropped there, and the registration that moves into its place is examined next.
    void RECEIVETIMER();

    int registrationCount() const { return int(clients_.size()); }
    const JSTIMEDMETHOD& record(int position) const { return records_.at(position - 1); }
    const QTimer& tickTimer() const { return timer_; }

private:
    void removeAt(int index);

    QList<QPointer<QObject>> clients_;
    QList<JSTIMEDMETHOD> records_;
    QTimer timer_;
};

// True when the object reference is not null (a deleted client held by QPointer is null).
bool ISVALIDOBJECT(const QObject* object);

// With a container: makes it the active container when there is none yet. Without: runs a dispatch pass
// of the active container, when there is one.
void TIMEREVENT(JSTIMERCONTAINER* container = nullptr);
