// Window timers, the timer control and timed method dispatch: numbering, start and restart rules, the
// owner's answer to a tick, and the dispatch order of registrations.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "controls/timed_methods.h"
#include "controls/vex_timer.h"
#include "tests/common/wait_until.h"

namespace {

// Collects the timer numbers of the ticks it receives.
class TickRecorder : public QObject {
public:
    QList<quint64> ids;

protected:
    // Timer events are consumed here and everything else goes on to QObject. The type check comes
    // first because it is what makes the cast valid.
    bool event(QEvent* e) override {
        if (e->type() == VexTimerEvent::eventType()) {
            ids.append(static_cast<VexTimerEvent*>(e)->id());
            return true;
        }
        return QObject::event(e);
    }
};

class VexTimerTest : public ::testing::Test {
protected:
    // The numbers come from a counter shared by all timers, so without the reset the expected 1, 2
    // and 3 would depend on which tests ran before.
    void SetUp() override { VEXTIMER::resetCounter(); }
};

TEST_F(VexTimerTest, NumbersDefaultsAndStartRules) {
    TickRecorder owner;
    VEXTIMER first(&owner);
    VEXTIMER second(&owner, 20);
    VEXTIMER third(nullptr, 30);
    EXPECT_EQ(first.ID(), 1u);
    EXPECT_EQ(second.ID(), 2u);
    EXPECT_EQ(third.ID(), 3u);
    EXPECT_EQ(first.INTERVAL(), 1000);
    EXPECT_FALSE(first.RUNNING());

    // A timer without an owner still gets a number, but it refuses to start because nobody could
    // receive its ticks.
    EXPECT_FALSE(third.START());  // no owner
    EXPECT_FALSE(third.RUNNING());

    EXPECT_TRUE(second.START());
    // A second start is refused and does not disturb the run in progress.
    EXPECT_FALSE(second.START());
    EXPECT_TRUE(second.RUNNING());

    // Ticks reach the owner carrying the timer's number.
    ASSERT_EVENTUALLY(owner.ids.size() >= 2);
    EXPECT_EQ(owner.ids.front(), 2u);

    EXPECT_EQ(second.STOP(), &second);
    EXPECT_FALSE(second.RUNNING());
    EXPECT_FALSE(second.systemTimer().isActive());
    EXPECT_EQ(second.STOP(), &second);  // stopped: nothing happens
    EXPECT_FALSE(second.RUNNING());
}

TEST_F(VexTimerTest, NewIntervalOrOwnerRestartsOnlyARunningTimer) {
    TickRecorder owner, other;
    VEXTIMER timer(&owner);
    EXPECT_EQ(timer.INTERVAL(250), 250);  // stopped: only stored
    EXPECT_FALSE(timer.RUNNING());
    EXPECT_FALSE(timer.systemTimer().isActive());
    EXPECT_EQ(timer.INTERVAL(-1), 250);  // outside 0 ... 65535: refused
    EXPECT_EQ(timer.INTERVAL(65536), 250);

    ASSERT_TRUE(timer.START());
    EXPECT_EQ(timer.systemTimer().interval(), 250);
    EXPECT_EQ(timer.INTERVAL(10), 10);
    EXPECT_TRUE(timer.RUNNING());
    EXPECT_TRUE(timer.systemTimer().isActive());
    EXPECT_EQ(timer.systemTimer().interval(), 10);  // running at the new period

    // The call returns the owner now in force, so a refused null gives back the old one.
    EXPECT_EQ(timer.OWNER(nullptr), &owner);  // refused
    EXPECT_EQ(timer.OWNER(&other), &other);
    EXPECT_TRUE(timer.RUNNING());
    ASSERT_EVENTUALLY(!other.ids.isEmpty());
    // Counted only after the new owner has received a tick, so a later tick to the old owner would
    // show up as a difference.
    const qsizetype ownerTicks = owner.ids.size();
    timer.STOP();
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.ids.size(), ownerTicks);
}

TEST_F(VexTimerTest, AnOwnerThatGoesStopsTheTimer) {
    auto* owner = new TickRecorder;
    VEXTIMER timer(owner, 5);
    ASSERT_TRUE(timer.START());
    delete owner;
    // Waits instead of checking at once, since the timer need not notice the loss of its owner
    // before a later tick.
    EXPECT_EVENTUALLY(!timer.RUNNING());
    EXPECT_EQ(timer.OWNER(), nullptr);
    EXPECT_FALSE(timer.START());
}

}  // namespace

// ---- the timer control ----------------------------------------------------------------------------

class AnsweringOwner : public QWidget {
    Q_OBJECT
public:
    // The reply given to the control: true lets its timer run on, false leaves it stopped.
    bool answer = true;
    int calls = 0;
    // Starts as true, so a false seen by a test must have been written by the slot during a call.
    bool runningDuringCall = true;
    VEXTIMERCONTROL* caller = nullptr;
public slots:
    // Being a slot of a Q_OBJECT class, the method is known to Qt's meta-object system by name. It
    // records the control's state during the call, before the answer can restart the timer.
    bool ONVEXTIMER(VEXTIMERCONTROL* control) {
        ++calls;
        caller = control;
        runningDuringCall = control->RUNNING();
        return answer;
    }
};

// Its method has the right name but returns nothing, which leaves the control without an answer.
class SilentOwner : public QWidget {
    Q_OBJECT
public:
    int calls = 0;
public slots:
    void ONVEXTIMER(VEXTIMERCONTROL*) { ++calls; }
};

// Has a slot, but none called ONVEXTIMER, so a tick finds no method to call.
class PlainOwner : public QWidget {
    Q_OBJECT
public slots:
    void somethingElse() {}
};

// Records the timer events that reach the widget's own handling.
class RecordingControl : public VEXTIMERCONTROL {
public:
    using VEXTIMERCONTROL::VEXTIMERCONTROL;
    QList<quint64> baseHandled;

protected:
    // Does not call the base class: it only notes which ticks come this far. A tick that the
    // control handles itself leaves no entry.
    void customEvent(QEvent* e) override {
        if (e->type() == VexTimerEvent::eventType()) baseHandled.append(static_cast<VexTimerEvent*>(e)->id());
    }
};

namespace {

// Delivers a tick at once and returns whether it was handled. sendEvent does not take ownership,
// so the event can live on the stack, and the test needs no running event loop.
bool tick(VEXTIMERCONTROL& control, quint64 id) {
    VexTimerEvent event(id);
    return QCoreApplication::sendEvent(&control, &event);
}

TEST(VexTimerControlTest, OwnersAnswerDecidesWhetherTheTimerRunsOn) {
    AnsweringOwner owner;
    VEXTIMERCONTROL control(&owner, 100);
    EXPECT_TRUE(control.isHidden());
    EXPECT_EQ(control.TIMER()->INTERVAL(), 100);
    // The control owns its inner timer, so ticks come to the control first and it then calls the
    // outer owner.
    EXPECT_EQ(control.TIMER()->OWNER(), &control);
    EXPECT_FALSE(control.RUNNING());

    ASSERT_TRUE(control.START());
    EXPECT_TRUE(tick(control, control.TIMER()->ID()));
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(owner.caller, &control);
    EXPECT_FALSE(owner.runningDuringCall);  // stopped while the owner works
    EXPECT_TRUE(control.RUNNING());

    // From here on the owner says no, so the control does not restart the timer it stopped for the
    // call.
    owner.answer = false;
    EXPECT_TRUE(tick(control, control.TIMER()->ID()));
    EXPECT_EQ(owner.calls, 2);
    EXPECT_FALSE(control.RUNNING());  // stays stopped until started again
    EXPECT_TRUE(control.START());
}

TEST(VexTimerControlTest, NoAnswerRestartsAndNoMethodSwallowsTheTick) {
    SilentOwner silent;
    VEXTIMERCONTROL restarted(&silent, 1);
    ASSERT_TRUE(restarted.START());
    EXPECT_TRUE(tick(restarted, restarted.TIMER()->ID()));
    EXPECT_EQ(silent.calls, 1);
    // A method without a return value counts as consent, so the timer runs again. The test never
    // runs the event loop itself, so the 1 ms period adds no calls of its own.
    EXPECT_TRUE(restarted.RUNNING());
    EXPECT_TRUE(restarted.TIMER()->systemTimer().isActive());

    PlainOwner plain;
    RecordingControl swallowing(&plain, 2);
    ASSERT_TRUE(swallowing.START());
    EXPECT_TRUE(tick(swallowing, swallowing.TIMER()->ID()));  // handled here
    EXPECT_TRUE(swallowing.RUNNING());
    EXPECT_TRUE(swallowing.baseHandled.isEmpty());

    // Another timer's number goes to the widget's own handling.
    tick(swallowing, swallowing.TIMER()->ID() + 1000);
    EXPECT_EQ(swallowing.baseHandled, QList<quint64>{swallowing.TIMER()->ID() + 1000});
    // The control compares the number in the event with that of its own timer, so a foreign tick
    // does not reach the owner and the count stays at 1.
    tick(restarted, swallowing.TIMER()->ID());
    EXPECT_EQ(silent.calls, 1);
}

TEST(VexTimerControlTest, RealTicksReachTheOwnerUntilItSaysNo) {
    AnsweringOwner owner;
    // Created on the heap so that the test can delete it while its owner is still alive.
    auto* control = new VEXTIMERCONTROL(&owner, 3);
    control->TIMER()->INTERVAL(5);
    ASSERT_TRUE(control->START());
    ASSERT_EVENTUALLY(owner.calls >= 3);
    owner.answer = false;
    // The stop takes effect with the next tick, when the owner is asked again and answers false.
    ASSERT_EVENTUALLY(!control->RUNNING());
    const int calls = owner.calls;
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.calls, calls);

    control->START();
    // The owner would now say yes again, so if the count stays the same, that is due to the
    // deletion and not to the answer.
    owner.answer = true;
    delete control;  // stops the timer: no tick reaches the owner afterwards
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.calls, calls);
}

}  // namespace

// ---- timed method dispatch ------------------------------------------------------------------------

class TimedClient : public QObject {
    Q_OBJECT
public:
    int events = 0;
    int pings = 0;
    // Lets a test act from inside the dispatch, for example to remove a registration while the
    // container is going through its list.
    std::function<void()> onEvent;
    // Q_INVOKABLE makes the method callable by name, which is how registrations refer to it.
    Q_INVOKABLE void JSTIMEREVENT() {
        ++events;
        if (onEvent) onEvent();
    }
    Q_INVOKABLE void PING() { ++pings; }
};

// Can be registered like any other client, but the method lookup fails once the registration is
// due.
class NoMethodClient : public QObject {
    Q_OBJECT
};

namespace {

class TimerContainerTest : public ::testing::Test {
protected:
    // Drives the container by hand, so a test knows the exact tick number. The container's own 100
    // ms timer is active too, but it cannot fire while no event loop runs.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) container.RECEIVETIMER();
    }
    JSTIMERCONTAINER container;
};

TEST_F(TimerContainerTest, RegistrationDefaultsAndRefusals) {
    TimedClient client;
    EXPECT_EQ(container.tickTimer().interval(), 100);
    EXPECT_TRUE(container.tickTimer().isActive());
    // Registrations are numbered from 1, which leaves 0 free to mean "not found".
    EXPECT_EQ(container.GETOBJECTELEMENT(&client, "JSTIMEREVENT"), 0);
    EXPECT_FALSE(container.REGISTERCLIENT(nullptr));
    EXPECT_EQ(container.registrationCount(), 0);

    ASSERT_TRUE(container.REGISTERCLIENT(&client));
    const JSTIMEDMETHOD& record = container.record(1);
    EXPECT_EQ(record.METHODNAME(), QByteArray("JSTIMEREVENT"));
    EXPECT_EQ(record.TIMERFREQUENCY(), 1.0);
    EXPECT_TRUE(record.ONOFF());
    // A new registration starts with its countdown at the full frequency. An unknown one also
    // reports 0.0, so that value alone does not prove that a method is due.
    EXPECT_EQ(container.GETCOUNTDOWN(&client, "JSTIMEREVENT"), 1.0);
    EXPECT_EQ(container.GETOBJECTELEMENT(&client, "PING"), 0);
    EXPECT_EQ(container.GETCOUNTDOWN(&client, "PING"), 0.0);

    JSTIMEDMETHOD ping;
    ping.METHODNAME("PING");
    // Client and method name must both match. The client is registered here, but not with PING.
    EXPECT_FALSE(container.UNREGISTERCLIENT(&client, ping));  // not registered
    EXPECT_EQ(container.registrationCount(), 1);
}

TEST_F(TimerContainerTest, FrequencyCountsWholeTicks) {
    TimedClient everyTick, everySecond, off, tenth;
    container.REGISTERCLIENT(&everyTick, "JSTIMEREVENT", 0);
    // Each tick takes a tenth of a second off the countdown. Ten ticks bring 1 down to 0, and the
    // method runs on the tick after that, so the calls come at ticks 11 and 22.
    container.REGISTERCLIENT(&everySecond, "JSTIMEREVENT", 1);
    container.REGISTERCLIENT(&off, "JSTIMEREVENT", 0, false);
    container.REGISTERCLIENT(&tenth, "JSTIMEREVENT", 0.3);  // 3 ticks exactly, not 4

    ticks(10);
    EXPECT_EQ(everyTick.events, 10);
    EXPECT_EQ(everySecond.events, 0);
    EXPECT_DOUBLE_EQ(container.GETCOUNTDOWN(&everySecond, "JSTIMEREVENT"), 0.0);
    ticks(1);  // tick 11
    EXPECT_EQ(everySecond.events, 1);
    // The call has set the countdown back to the full frequency.
    EXPECT_DOUBLE_EQ(container.GETCOUNTDOWN(&everySecond, "JSTIMEREVENT"), 1.0);
    ticks(10);
    EXPECT_EQ(everySecond.events, 1);
    ticks(1);  // tick 22
    EXPECT_EQ(everySecond.events, 2);
    EXPECT_EQ(everyTick.events, 22);
    EXPECT_EQ(off.events, 0);
    EXPECT_EQ(container.GETCOUNTDOWN(&off, "JSTIMEREVENT"), 0.0);
    // The countdown of 0.3 needs three ticks and the call a fourth, so the calls fall on ticks 4,
    // 8, 12, 16 and 20, which makes 5.
    EXPECT_EQ(tenth.events, 22 / 4);  // every 3 + 1 ticks

    // Switched on again, the count goes on from where it stood.
    container.ENABLETIMER(&off, "JSTIMEREVENT", true);
    ticks(1);
    // The countdown stood at 0 while the registration was off, so it is due on the very next tick.
    EXPECT_EQ(off.events, 1);
    EXPECT_EQ(container.GETCOUNTDOWN(&off, "JSTIMEREVENT"), 0.0);
}

TEST_F(TimerContainerTest, SameClientAndMethodTwice) {
    TimedClient client;
    container.REGISTERCLIENT(&client, "PING", 0);
    container.REGISTERCLIENT(&client, "PING", 2);
    ticks(1);
    EXPECT_EQ(client.pings, 1);  // the second is not due yet
    ticks(20);
    EXPECT_EQ(client.pings, 22);  // 21 from the first, 1 from the second (tick 21)

    // The lookups act on the first registration.
    container.ENABLETIMER(&client, "PING", false);
    EXPECT_FALSE(container.record(1).ONOFF());
    EXPECT_TRUE(container.record(2).ONOFF());
    EXPECT_EQ(container.GETCOUNTDOWN(&client, "PING"), 0.0);
    JSTIMEDMETHOD ping;
    ping.METHODNAME("PING");
    EXPECT_TRUE(container.UNREGISTERCLIENT(&client, ping));
    ASSERT_EQ(container.registrationCount(), 1);
    // Removing the first registration moved the second one up to number 1.
    EXPECT_EQ(container.record(1).TIMERFREQUENCY(), 2.0);
    // Its only call came on tick 21, the last one so far, so the countdown is back at its full 2
    // seconds.
    EXPECT_DOUBLE_EQ(container.GETCOUNTDOWN(&client, "PING"), 2.0);
}

TEST_F(TimerContainerTest, InvalidRegistrationsAreDroppedWhenDue) {
    NoMethodClient noMethod;
    auto* deleted = new TimedClient;
    TimedClient later, next;
    container.REGISTERCLIENT(&noMethod, "JSTIMEREVENT", 0);
    container.REGISTERCLIENT(deleted, "JSTIMEREVENT", 1);
    container.REGISTERCLIENT(&next, "JSTIMEREVENT", 0);
    container.REGISTERCLIENT(&later, "PING", 0);
    // The registration outlives its client. The container must notice this by itself before it
    // calls anything.
    delete deleted;

    ticks(1);
    // The client without the method went at its first due tick; the one that moved up still ran.
    EXPECT_EQ(container.registrationCount(), 3);
    EXPECT_EQ(container.GETOBJECTELEMENT(&noMethod, "JSTIMEREVENT"), 0);
    EXPECT_EQ(next.events, 1);
    EXPECT_EQ(later.pings, 1);

    // The deleted client stays until its own due tick (tick 11).
    ticks(9);
    EXPECT_EQ(container.registrationCount(), 3);
    ticks(1);
    EXPECT_EQ(container.registrationCount(), 2);
    // On tick 11 the dead registration was dropped and this one moved into its place, yet it still
    // ran in the same pass. A place the container empties itself is looked at again, unlike one
    // emptied by a running method, as the next test shows.
    EXPECT_EQ(next.events, 11);
    EXPECT_EQ(later.pings, 11);
}

TEST_F(TimerContainerTest, AMethodMayUnregisterDuringThePass) {
    TimedClient first, second;
    // Left as built: its default method name matches the JSTIMEREVENT registration that is to be
    // removed.
    JSTIMEDMETHOD record;
    first.onEvent = [&] { container.UNREGISTERCLIENT(&first, record); };
    container.REGISTERCLIENT(&first, "JSTIMEREVENT", 0);
    container.REGISTERCLIENT(&second, "JSTIMEREVENT", 0);
    ticks(2);
    EXPECT_EQ(first.events, 1);
    EXPECT_EQ(second.events, 1);  // moved into the removed place during tick 1 and skipped there
    EXPECT_EQ(container.registrationCount(), 1);
}

// A plain test without the fixture, whose own container would be built first and would then be the
// active one that TIMEREVENT drives.
TEST(TimerContainerTimers, EachContainerDrivesItsOwnRegistrations) {
    TimedClient a, b;
    JSTIMERCONTAINER first;
    JSTIMERCONTAINER second;
    first.REGISTERCLIENT(&a, "JSTIMEREVENT", 0);
    second.REGISTERCLIENT(&b, "JSTIMEREVENT", 0);
    // Here the containers' real timers do the work, so the test waits for the events instead of
    // sending ticks.
    ASSERT_EVENTUALLY(a.events >= 2 && b.events >= 2);

    // The function form drives the active container, the first one built.
    const int before = a.events, beforeB = b.events;
    TIMEREVENT();
    EXPECT_EQ(a.events, before + 1);
    EXPECT_EQ(b.events, beforeB);
}

}  // namespace

#include "timers_test.moc"
