/*
 * Runs methods of registered clients at intervals counted in timer ticks. REGISTERCLIENT fills two
 * lists kept in parallel, clients_ and records_, and every pass of RECEIVETIMER asks each record
 * whether it is due before calling its client. A pass comes from the container's own timer or from
 * TIMEREVENT without an argument, which drives one process-wide active container.
 */
#include "controls/timed_methods.h"

#include <cmath>

#include "controls/owner_methods.h"

// ---- JSTIMEDMETHOD --------------------------------------------------------------------------------

qint64 JSTIMEDMETHOD::dueTicks() const {
    // Whole ticks, so that 10 x 0.1 s is exactly one second.
    return frequency_ <= 0 ? 0 : std::llround(frequency_ * kTicksPerSecond);
}

// At 1 s with 3 ticks counted this gives 1 - 3 / 10 = 0.7.
double JSTIMEDMETHOD::COUNTDOWN() const {
    if (!on_) return 0;
    return frequency_ - double(ticks_) / kTicksPerSecond;
}

// For 0.3 s the due count is 3: three passes raise ticks_ from 0 to 3 and the fourth returns true.
// Switching off leaves ticks_ alone, so the count resumes where it stood.
bool JSTIMEDMETHOD::ISTIMETOSEND() {
    if (!on_) return false;
    if (ticks_ >= dueTicks()) {
        ticks_ = 0;
        return true;
    }
    ++ticks_;
    return false;
}

// ---- JSTIMERCONTAINER -----------------------------------------------------------------------------

JSTIMERCONTAINER::JSTIMERCONTAINER(QObject* parent) : QObject(parent) {
    // Only the first container becomes the active one; while it lives, later ones run on their own
    // timers alone.
    TIMEREVENT(this);
    // Each container's own timer drives that container.
    connect(&timer_, &QTimer::timeout, this, &JSTIMERCONTAINER::RECEIVETIMER);
    timer_.start(kTickInterval);
}

JSTIMERCONTAINER::~JSTIMERCONTAINER() { timer_.stop(); }

// Duplicates are not refused. A second entry for the same client and method runs too, but lookups
// reach it only once the first is gone.
bool JSTIMERCONTAINER::REGISTERCLIENT(QObject* client, const QByteArray& method, double frequency, bool on) {
    if (!ISVALIDOBJECT(client)) return false;
    JSTIMEDMETHOD record;
    record.TIMERFREQUENCY(frequency);
    record.METHODNAME(method);
    record.ONOFF(on);
    clients_.append(client);
    records_.append(record);
    return true;
}

int JSTIMERCONTAINER::GETOBJECTELEMENT(const QObject* client, const QByteArray& method) const {
    // A QPointer whose client was deleted is null, so without this test a null argument would
    // match such an entry.
    if (!client) return 0;
    for (int i = 0; i < clients_.size(); ++i)
        if (clients_.at(i).data() == client && records_.at(i).METHODNAME() == method) return i + 1;
    return 0;
}

bool JSTIMERCONTAINER::UNREGISTERCLIENT(const QObject* client, const JSTIMEDMETHOD& record) {
    const int position = GETOBJECTELEMENT(client, record.METHODNAME());
    if (position == 0) return false;
    removeAt(position - 1);
    return true;
}

void JSTIMERCONTAINER::ENABLETIMER(const QObject* client, const QByteArray& method, bool on) {
    const int position = GETOBJECTELEMENT(client, method);
    if (position > 0) records_[position - 1].ONOFF(on);
}

double JSTIMERCONTAINER::GETCOUNTDOWN(const QObject* client, const QByteArray& method) const {
    const int position = GETOBJECTELEMENT(client, method);
    return position > 0 ? records_.at(position - 1).COUNTDOWN() : 0;
}

// Both lists must lose the same index, or clients would be paired with other clients' records.
void JSTIMERCONTAINER::removeAt(int index) {
    clients_.removeAt(index);
    records_.removeAt(index);
}

void JSTIMERCONTAINER::RECEIVETIMER() {
    // The count is read again before every step: a called method may register or unregister clients.
    const QPointer<JSTIMERCONTAINER> self(this);
    // self turns null if a called method deletes the container, which ends the loop before any
    // member is touched. A client registered during the pass is appended and so still gets a tick
    // in it.
    for (int i = 0; self && i < clients_.size(); ++i) {
        if (!records_[i].ISTIMETOSEND()) continue;
        QObject* client = clients_.at(i);
        // The name is copied because the called method may remove this record.
        const QByteArray method = records_.at(i).METHODNAME();
        if (ISVALIDOBJECT(client) && controls::ownerMethod(client, method.constData()).isValid()) {
            controls::callOwner(client, method.constData());
        } else {
            // Reached only when the record is due, so a switched-off entry outlives its client.
            // The step back makes up for the shift in the lists.
            removeAt(i);
            --i;
        }
    }
}

// ---- functions ------------------------------------------------------------------------------------

bool ISVALIDOBJECT(const QObject* object) { return object != nullptr; }

namespace {
// The QPointer clears itself when the container is destroyed, so the next one passed to TIMEREVENT
// can take its place.
QPointer<JSTIMERCONTAINER>& activeContainer() {
    static QPointer<JSTIMERCONTAINER> active;
    return active;
}
}  // namespace

void TIMEREVENT(JSTIMERCONTAINER* container) {
    QPointer<JSTIMERCONTAINER>& active = activeContainer();
    if (container) {
        if (!active) active = container;
        return;
    }
    // This is an extra tick for every switched-on registration, bringing its next call one tick
    // nearer.
    if (active) active->RECEIVETIMER();
}
