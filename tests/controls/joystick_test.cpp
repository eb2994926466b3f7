// Joystick control on a fake device and on a FIFO standing for /dev/input/js0: state reads, scaling
// to ranges, identifier rules, and events handed to the owner's methods.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../common/wait_until.h"
#include "controls/joystick.h"

namespace {

// Stands in for the joystick hardware. The test sets the driver, plug and axis state directly, and
// a pipe plays the event stream: the control reads pipe[0] and the test writes to pipe[1].
// Identifiers index plugged, so they must be 0 or 1.
struct FakeJoysticks : JoystickDevices {
    bool driver = true;
    bool plugged[2] = {true, false};
    JoystickState state;
    // Three axes, four buttons and a name longer than the 31 characters that PRODUCTNAME returns.
    JoystickInfo details{3, 4, QStringLiteral("Oyun Kolu 2000 - Çok Uzun Bir Ürün Adı")};
    int pipe[2] = {-1, -1};
    int opened = 0;

    bool driverPresent() override { return driver; }
    bool poll(int id, JoystickState* s) override {
        if (!plugged[id]) return false;
        *s = state;
        return true;
    }
    bool info(int id, JoystickInfo* i) override {
        if (!plugged[id]) return false;
        *i = details;
        return true;
    }
    // Makes a new pipe on each call and overwrites the old descriptors, so an earlier stream must
    // be closed first. Non-blocking mode keeps a read from hanging once the pipe is empty.
    int openEvents(int) override {
        ++opened;
        if (::pipe2(pipe, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
        return pipe[0];
    }
    // Closes the writing end too and marks it -1, which a test uses to see that the control really
    // closed the stream.
    void closeEvents(int fd) override {
        ::close(fd);
        ::close(pipe[1]);
        pipe[1] = -1;
    }
};

// Writes one whole js_event, the record the kernel's joystick interface delivers. The fields are
// time, value, type and number in that order, so value comes before type here although the
// parameters run otherwise.
void sendEvent(int fd, quint8 type, quint8 number, qint16 value) {
    js_event e{0, value, type, number};
    ASSERT_EQ(::write(fd, &e, sizeof e), ssize_t(sizeof e));
}

}  // namespace

// Collects the events by kind. The slot names matter, because the control finds its handlers on
// the owner by name. Q_OBJECT in a .cpp file also needs the .moc include at the end.
class JoystickOwner : public QWidget {
    Q_OBJECT
public:
    QList<VEXJOYSTICKEVENT> moves, zmoves, downs, ups;
public slots:
    void ONVEXJOYMOVE(const VEXJOYSTICKEVENT& e) { moves << e; }
    void ONVEXJOYZMOVE(const VEXJOYSTICKEVENT& e) { zmoves << e; }
    void ONVEXJOYBUTTONDOWN(const VEXJOYSTICKEVENT& e) { downs << e; }
    void ONVEXJOYBUTTONUP(const VEXJOYSTICKEVENT& e) { ups << e; }
};

// Has just one of the handlers, to show that an owner may leave the others out.
class ButtonsOnlyOwner : public QWidget {
    Q_OBJECT
public:
    int downs = 0;
public slots:
    void ONVEXJOYBUTTONDOWN(const VEXJOYSTICKEVENT&) { ++downs; }
};

namespace {

// Joystick 0 stays plugged in here, so the zeros and empty answers come from the missing driver
// alone.
TEST(JoystickTest, NoDriverAnswersNothing) {
    auto devices = std::make_unique<FakeJoysticks>();
    devices->driver = false;
    // The control takes ownership of the devices, so this plain pointer is kept for later checks
    // and is valid only as long as the control lives.
    FakeJoysticks* fake = devices.get();
    JoystickOwner owner;
    VEXJOYSTICKCTRL control(&owner, 1, {}, {}, std::move(devices));
    EXPECT_TRUE(control.isHidden());
    EXPECT_FALSE(control.ISDRIVER());
    EXPECT_FALSE(control.ISPLUGGED());
    EXPECT_EQ(control.AXESCOUNT(), 0);
    EXPECT_EQ(control.BUTTONSCOUNT(), 0);
    EXPECT_EQ(control.MAXAXES(), 0);
    EXPECT_EQ(control.POSX(), 0u);
    EXPECT_EQ(control.POSZ(), 0u);
    EXPECT_FALSE(control.ISBUTTON1DOWN());
    EXPECT_EQ(control.PRODUCTNAME(), QString());
    EXPECT_EQ(control.INTERVAL(50), 0);
    EXPECT_EQ(control.INTERVAL(), 0);
    EXPECT_FALSE(control.OPEN());
    EXPECT_FALSE(control.ISOPEN());
    // OPEN gave up before it asked the devices for an event stream.
    EXPECT_EQ(fake->opened, 0);
}

TEST(JoystickTest, StateScaledToTheRanges) {
    auto devices = std::make_unique<FakeJoysticks>();
    FakeJoysticks* fake = devices.get();
    VEXJOYSTICKCTRL control(nullptr, 1, {}, {}, std::move(devices));
    EXPECT_TRUE(control.ISPLUGGED());
    EXPECT_EQ(control.AXESCOUNT(), 3);
    EXPECT_EQ(control.BUTTONSCOUNT(), 4);
    EXPECT_EQ(control.PRODUCTNAME(), QStringLiteral("Oyun Kolu 2000 - Çok Uzun Bir Ü"));
    EXPECT_EQ(control.PRODUCTNAME().size(), 31);

    fake->state.axes = {32767, -32767, 0};
    // Bit 0 is button 1, so 0b1010 means buttons 2 and 4 are down.
    fake->state.buttons = 0b1010;
    EXPECT_EQ(control.POSX(), 65534u);  // one below the range's maximum
    EXPECT_EQ(control.POSY(), 0u);
    EXPECT_EQ(control.POSZ(), 32766u);  // 32767 / 65535 * 65534, truncated
    EXPECT_FALSE(control.ISBUTTON1DOWN());
    EXPECT_TRUE(control.ISBUTTON2DOWN());
    EXPECT_FALSE(control.ISBUTTON3DOWN());
    EXPECT_TRUE(control.ISBUTTON4DOWN());

    EXPECT_TRUE(control.XRANGE({100, 200}));
    // The full axis value lands one below the maximum again: 100 + 65535 / 65535 * 99 = 199.
    EXPECT_EQ(control.POSX(), 199u);
    EXPECT_FALSE(control.XRANGE({10, 11}));  // no room to scale: the old range stays
    EXPECT_FALSE(control.YRANGE({0, 70000}));
    EXPECT_EQ(control.XRANGE().min, 100);
    EXPECT_EQ(control.XRANGE().max, 200);

    EXPECT_EQ(VEXJOYSTICKCTRL::fromLinuxAxis(-32768), 0u);
    EXPECT_EQ(VEXJOYSTICKCTRL::fromLinuxAxis(32767), 65535u);
}

TEST(JoystickTest, IdentifierOnlyWhileClosedAndZeroOrOne) {
    auto devices = std::make_unique<FakeJoysticks>();
    // Both joysticks are plugged in, so the refusals below come from the identifier rules and not
    // from a missing device.
    devices->plugged[1] = true;
    VEXJOYSTICKCTRL control(nullptr, 1, {}, {}, std::move(devices));
    EXPECT_EQ(control.INTERVAL(300), 300);
    // IDENTIFIER returns the joystick in use afterwards, so a refused value shows up as the old
    // number.
    EXPECT_EQ(control.IDENTIFIER(2), 0);
    EXPECT_EQ(control.IDENTIFIER(-1), 0);
    EXPECT_EQ(control.IDENTIFIER(1), 1);
    EXPECT_EQ(control.INTERVAL(), 300);  // the threshold carried over
    ASSERT_TRUE(control.OPEN());
    EXPECT_EQ(control.IDENTIFIER(0), 1);  // refused while open
    EXPECT_TRUE(control.OPEN());           // the same joystick again: still open
    EXPECT_TRUE(control.OPEN(0));          // another one: closed first, then taken
    EXPECT_EQ(control.IDENTIFIER(), 0);
    control.CLOSE();
    EXPECT_FALSE(control.ISOPEN());
}

TEST(JoystickTest, MessagesBecomeEventsForTheOwner) {
    JoystickOwner owner;
    VEXJOYSTICKCTRL control(&owner, 1, {}, {}, std::make_unique<FakeJoysticks>());
    // A z message carries its position in the low 16 bits. Axes that a message does not carry read
    // -1, which keeps them apart from a real position of 0.
    control.dispatchMessage(VEXJOYSTICKEVENT::Joy1ZMove, 0, 65535);
    ASSERT_EQ(owner.zmoves.size(), 1);
    EXPECT_EQ(owner.zmoves[0].POSZ(), 65534);
    EXPECT_EQ(owner.zmoves[0].POSX(), -1);
    EXPECT_EQ(owner.zmoves[0].POSY(), -1);

    // The other messages pack x in the low 16 bits and y in the high 16, so this one has x at
    // 65535, scaled to 65534, and y at 0. The button bits 0b0101 are buttons 1 and 3.
    control.dispatchMessage(VEXJOYSTICKEVENT::Joy2ButtonDown, 0b0101, 65535u | (0u << 16));
    ASSERT_EQ(owner.downs.size(), 1);
    const VEXJOYSTICKEVENT& down = owner.downs[0];
    EXPECT_EQ(down.POSZ(), -1);
    EXPECT_EQ(down.POSX(), 65534);
    EXPECT_EQ(down.POSY(), 0);
    EXPECT_TRUE(down.ISBUTTON1DOWN());
    EXPECT_FALSE(down.ISBUTTON2DOWN());
    EXPECT_TRUE(down.ISBUTTON3DOWN());

    control.dispatchMessage(VEXJOYSTICKEVENT::Joy1ButtonUp, 0, 0);
    control.dispatchMessage(VEXJOYSTICKEVENT::Joy1Move, 0, 0);
    control.dispatchMessage(12345, 0, 0);  // not a joystick message
    EXPECT_EQ(owner.ups.size(), 1);
    EXPECT_EQ(owner.moves.size(), 1);

    ButtonsOnlyOwner partial;
    VEXJOYSTICKCTRL other(&partial, 2, {}, {}, std::make_unique<FakeJoysticks>());
    other.dispatchMessage(VEXJOYSTICKEVENT::Joy1Move, 0, 0);  // no method: nothing happens
    other.dispatchMessage(VEXJOYSTICKEVENT::Joy1ButtonDown, 1, 0);
    EXPECT_EQ(partial.downs, 1);
}

TEST(JoystickTest, WatchedEventsAndTheThreshold) {
    auto devices = std::make_unique<FakeJoysticks>();
    FakeJoysticks* fake = devices.get();
    JoystickOwner owner;
    VEXJOYSTICKCTRL control(&owner, 1, {}, {}, std::move(devices));
    control.INTERVAL(1000);
    ASSERT_TRUE(control.OPEN());
    // The pipe exists only after OPEN, so its writing end cannot be read earlier.
    const int in = fake->pipe[1];
    sendEvent(in, JS_EVENT_AXIS | JS_EVENT_INIT, 0, 0);  // initial state: no event
    // A move below the threshold raises no event, but its value is kept and comes along with the
    // next one.
    sendEvent(in, JS_EVENT_AXIS, 0, 200);                 // within the threshold
    sendEvent(in, JS_EVENT_AXIS, 1, 32767);               // y to the end
    sendEvent(in, JS_EVENT_BUTTON, 1, 1);
    sendEvent(in, JS_EVENT_AXIS, 2, -32767);
    sendEvent(in, JS_EVENT_BUTTON, 1, 0);
    // The button release was sent last and the stream keeps its order, so once it has arrived the
    // earlier events can be checked without more waiting.
    ASSERT_EVENTUALLY(owner.ups.size() == 1);
    ASSERT_EQ(owner.moves.size(), 1);
    EXPECT_EQ(owner.moves[0].POSY(), 65534);
    // 200 above the 32766 of a centred axis.
    EXPECT_EQ(owner.moves[0].POSX(), 32966);  // x as it stands, moved only a little
    ASSERT_EQ(owner.downs.size(), 1);
    EXPECT_TRUE(owner.downs[0].ISBUTTON2DOWN());
    ASSERT_EQ(owner.zmoves.size(), 1);
    EXPECT_EQ(owner.zmoves[0].POSZ(), 0);
    // The event shows the buttons after the release, so button 2 is already up.
    EXPECT_FALSE(owner.ups[0].ISBUTTON2DOWN());

    control.CLOSE();
    EXPECT_EQ(fake->pipe[1], -1);
}

TEST(JoystickTest, ADeviceNodeWatchedThroughAFifo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString node = dir.filePath(QStringLiteral("js0"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(node).constData(), 0600), 0);
    // On Linux, opening a FIFO for reading and writing does not wait for a partner. It also keeps
    // a writer in place, so the control does not see an end of file.
    const int writer = ::open(QFile::encodeName(node).constData(), O_RDWR | O_CLOEXEC);  // never blocks
    ASSERT_GE(writer, 0);

    JoystickOwner owner;
    // Created with new because DESTROY deletes it later. The QPointer turns null at that point,
    // which the last check relies on.
    QPointer<VEXJOYSTICKCTRL> control = new VEXJOYSTICKCTRL(
        &owner, 1, {}, {}, std::make_unique<LinuxJoystickDevices>(QStringList{node, dir.filePath("js1")}));
    EXPECT_TRUE(control->ISDRIVER());
    EXPECT_TRUE(control->ISPLUGGED());
    EXPECT_EQ(control->AXESCOUNT(), 0);  // a FIFO answers no device queries
    EXPECT_EQ(control->IDENTIFIER(1), 1);
    EXPECT_FALSE(control->OPEN());  // js1 is not there
    EXPECT_TRUE(control->OPEN(0));

    sendEvent(writer, JS_EVENT_BUTTON, 0, 1);
    sendEvent(writer, JS_EVENT_AXIS, 0, -32767);
    sendEvent(writer, JS_EVENT_AXIS, 2, 32767);
    // The z event was written last, so the button and x events are there as well.
    ASSERT_EVENTUALLY(owner.zmoves.size() == 1);
    ASSERT_EQ(owner.downs.size(), 1);
    EXPECT_TRUE(owner.downs[0].ISBUTTON1DOWN());
    ASSERT_EQ(owner.moves.size(), 1);
    EXPECT_EQ(owner.moves[0].POSX(), 0);
    EXPECT_EQ(owner.zmoves[0].POSZ(), 65534);
    control->DESTROY();
    EXPECT_FALSE(control->ISOPEN());
    // Deferred deletes are handled by the event loop, which is not running here, so they are sent
    // by hand. ISOPEN has to be asked before this, while the control still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(control.isNull());
    ::close(writer);
}

}  // namespace

#include "joystick_test.moc"
