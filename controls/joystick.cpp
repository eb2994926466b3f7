/*
 * Reads game controllers through Linux joystick device nodes and turns their events into calls on
 * an owner widget. The state queries open the node anew for each poll, take in its initial events
 * and close it, so they work whether or not the control is open. OPEN instead keeps one descriptor
 * under a socket notifier; readEvents then gathers records, updates current_ and buttons_, and
 * passes messages to dispatchMessage, which builds the event and calls the owner's method. Both
 * paths bring axis values to 0 ... 65535 before scaling them to ranges_.
 */
#include "controls/joystick.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "controls/owner_methods.h"

namespace {

constexpr int kNameLength = 31;
constexpr int kRangeTop = 65535;

int openNode(const QString& path) {
    // An identifier without a node arrives as an empty path, since QStringList::value answers a
    // default string, and fails like a node that cannot be opened.
    if (path.isEmpty()) return -1;
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

// ---- LinuxJoystickDevices -------------------------------------------------------------------------

LinuxJoystickDevices::LinuxJoystickDevices()
    : LinuxJoystickDevices({QStringLiteral("/dev/input/js0"), QStringLiteral("/dev/input/js1")}) {}

LinuxJoystickDevices::LinuxJoystickDevices(const QStringList& nodes) : nodes_(nodes) {}

bool LinuxJoystickDevices::driverPresent() {
    for (const QString& n : nodes_)
        if (QFileInfo::exists(n)) return true;
    return false;
}

bool LinuxJoystickDevices::poll(int identifier, JoystickState* state) {
    const int fd = openNode(node(identifier));
    if (fd < 0) return false;
    // A newly opened joystick reports its whole state at once, as initial events.
    JoystickState s;
    js_event e;
    // The descriptor does not block, so read fails once the queued events are used up, and that
    // ends the loop.
    while (::read(fd, &e, sizeof e) == ssize_t(sizeof e)) {
        const int type = e.type & ~JS_EVENT_INIT;
        if (type == JS_EVENT_AXIS && e.number < 3) s.axes[e.number] = e.value;
        // The mask has 32 bits; a shift by 32 or more would be undefined.
        if (type == JS_EVENT_BUTTON && e.number < 32) {
            if (e.value)
                s.buttons |= 1u << e.number;
            else
                s.buttons &= ~(1u << e.number);
        }
    }
    ::close(fd);
    if (state) *state = s;
    return true;
}

bool LinuxJoystickDevices::info(int identifier, JoystickInfo* info) {
    const int fd = openNode(node(identifier));
    if (fd < 0) return false;
    unsigned char axes = 0, buttons = 0;
    char name[128] = {};
    // One byte less than the buffer is offered for the name, so the last zero stays as terminator.
    // JSIOCGNAME answers a length, hence >= 0 rather than == 0.
    const bool ok = ::ioctl(fd, JSIOCGAXES, &axes) == 0 && ::ioctl(fd, JSIOCGBUTTONS, &buttons) == 0 &&
                    ::ioctl(fd, JSIOCGNAME(sizeof name - 1), name) >= 0;
    ::close(fd);
    if (ok && info) *info = {axes, buttons, QString::fromLocal8Bit(name)};
    return ok;
}

int LinuxJoystickDevices::openEvents(int identifier) { return openNode(node(identifier)); }

void LinuxJoystickDevices::closeEvents(int descriptor) {
    if (descriptor >= 0) ::close(descriptor);
}

// ---- VEXJOYSTICKEVENT -----------------------------------------------------------------------------

VEXJOYSTICKEVENT::VEXJOYSTICKEVENT(int message, quint32 wParam, quint32 lParam, const VEXJOYSTICKCTRL& control)
    : message_(message), buttons_(wParam) {
    // On the default ranges an lParam of 0xFFFF0000 gives x 0 and y 65534.
    const quint32 low = lParam & 0xFFFF, high = lParam >> 16;
    if (message == Joy1ZMove || message == Joy2ZMove) {
        z_ = int(VEXJOYSTICKCTRL::scaled(low, control.ZRANGE()));
    } else {
        x_ = int(VEXJOYSTICKCTRL::scaled(low, control.XRANGE()));
        y_ = int(VEXJOYSTICKCTRL::scaled(high, control.YRANGE()));
    }
}

// ---- VEXJOYSTICKCTRL ------------------------------------------------------------------------------

VEXJOYSTICKCTRL::VEXJOYSTICKCTRL(QWidget* owner, int id, const QPoint& origin, const QSize& size,
                                 std::unique_ptr<JoystickDevices> devices)
    : QWidget(owner), devices_(devices ? std::move(devices) : std::make_unique<LinuxJoystickDevices>()) {
    Q_UNUSED(id);
    setGeometry(QRect(origin, size));
    hide();
    // Settled once, here; the queries test driver_ before they poll the device.
    driver_ = devices_->driverPresent();
    INTERVAL(0);
}

VEXJOYSTICKCTRL::~VEXJOYSTICKCTRL() { CLOSE(); }

quint32 VEXJOYSTICKCTRL::fromLinuxAxis(int value) {
    // Clamping takes -32768 to -32767, so the result cannot go below 0. 64 bits are needed because
    // 65534 * 65535 exceeds a signed 32-bit int. The centre 0 gives 32767 and 32767 gives 65535.
    const qint64 v = qBound(-32767, value, 32767);
    return quint32((v + 32767) * kRangeTop / 65534);
}

double VEXJOYSTICKCTRL::scaled(quint32 reading, const JoystickRange& range) {
    // The greatest reading lands on max - 1, not max: with the range 0 ... 100, 65535 gives 99 and
    // 32767 gives 49.
    return std::trunc(double(reading) / kRangeTop * double(range.max - range.min - 1) + range.min);
}

bool VEXJOYSTICKCTRL::ISPLUGGED() const {
    JoystickState state;
    return driver_ && devices_->poll(identifier_, &state);
}

int VEXJOYSTICKCTRL::AXESCOUNT() const {
    JoystickInfo info;
    return ISPLUGGED() && devices_->info(identifier_, &info) ? info.axes : 0;
}

int VEXJOYSTICKCTRL::BUTTONSCOUNT() const {
    JoystickInfo info;
    return ISPLUGGED() && devices_->info(identifier_, &info) ? info.buttons : 0;
}

// Linux reports what the device has; there is no separate greatest number the driver supports.
int VEXJOYSTICKCTRL::MAXAXES() const { return AXESCOUNT(); }
int VEXJOYSTICKCTRL::MAXBUTTONS() const { return BUTTONSCOUNT(); }

QString VEXJOYSTICKCTRL::PRODUCTNAME() const {
    JoystickInfo info;
    return ISPLUGGED() && devices_->info(identifier_, &info) ? info.name.left(kNameLength) : QString();
}

quint32 VEXJOYSTICKCTRL::position(int axis) const {
    JoystickState state;
    // Polls afresh instead of using current_, which is kept up to date only while the control is
    // open.
    if (!driver_ || !devices_->poll(identifier_, &state)) return 0;
    return quint32(scaled(fromLinuxAxis(state.axes[axis]), ranges_[axis]));
}

bool VEXJOYSTICKCTRL::buttonDown(int bit) const {
    JoystickState state;
    // The && order matters: state holds the buttons only after poll has succeeded.
    return driver_ && devices_->poll(identifier_, &state) && (state.buttons >> bit) & 1u;
}

int VEXJOYSTICKCTRL::IDENTIFIER(int identifier) {
    // Refused while open because descriptor_ belongs to the present joystick and readEvents picks
    // the Joy1 or Joy2 messages by identifier_.
    if (open_ || (identifier != 0 && identifier != 1)) return identifier_;
    const int threshold = INTERVAL();
    identifier_ = identifier;
    INTERVAL(threshold);
    return identifier_;
}

int VEXJOYSTICKCTRL::INTERVAL() const { return ISPLUGGED() ? threshold_ : 0; }

int VEXJOYSTICKCTRL::INTERVAL(int threshold) {
    if (!ISPLUGGED()) return 0;
    threshold_ = qBound(0, threshold, kRangeTop);
    return threshold_;
}

bool VEXJOYSTICKCTRL::setRange(int axis, const JoystickRange& range) {
    if (range.min < 0 || range.max > kRangeTop || range.max - range.min < 2) return false;
    ranges_[axis] = range;
    return true;
}

bool VEXJOYSTICKCTRL::OPEN(int identifier) {
    if (identifier >= 0 && identifier != identifier_) {
        // Must come before IDENTIFIER, which changes nothing while open_ is set.
        CLOSE();
        IDENTIFIER(identifier);
    }
    if (open_) return true;  // already watching this joystick
    if (!ISPLUGGED()) return false;
    descriptor_ = devices_->openEvents(identifier_);
    if (descriptor_ < 0) return false;
    // Part of a record left from an earlier stream would shift every record of the new one.
    pending_.clear();
    notifier_ = std::make_unique<QSocketNotifier>(descriptor_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &VEXJOYSTICKCTRL::readEvents);
    // Set last, so that a failure above leaves the control closed and CLOSE has nothing to undo.
    open_ = true;
    return true;
}

VEXJOYSTICKCTRL* VEXJOYSTICKCTRL::CLOSE() {
    if (!open_) return this;
    // The notifier goes before the descriptor it watches is closed, so it never watches a closed
    // or reused number.
    notifier_.reset();
    devices_->closeEvents(descriptor_);
    descriptor_ = -1;
    open_ = false;
    return this;
}

void VEXJOYSTICKCTRL::DESTROY() {
    CLOSE();
    // Deletion waits for the event loop, so an owner's method may call DESTROY while readEvents is
    // still running.
    deleteLater();
}

void VEXJOYSTICKCTRL::readEvents() {
    // The owner's method may delete this control during dispatchMessage; the guard tells that
    // without touching a member.
    const QPointer<VEXJOYSTICKCTRL> self(this);
    char buffer[64 * sizeof(js_event)];
    for (;;) {
        const ssize_t n = ::read(descriptor_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Everything queued has been read; the notifier calls again when more arrives.
        if (n < 0 && errno == EAGAIN) return;
        if (n <= 0) {  // the device went away (or its stream ended): stop watching it
            CLOSE();
            return;
        }
        pending_.append(buffer, n);
        while (pending_.size() >= qsizetype(sizeof(js_event))) {
            js_event e;
            // Copied out because the bytes in pending_ need not be aligned for a js_event.
            std::memcpy(&e, pending_.constData(), sizeof e);
            pending_.remove(0, sizeof e);
            const bool initial = e.type & JS_EVENT_INIT;
            const int type = e.type & ~JS_EVENT_INIT;
            const bool second = identifier_ == 1;
            if (type == JS_EVENT_BUTTON && e.number < 4) {
                const quint32 bit = 1u << e.number;
                // Updated before the dispatch, so the message carries the flags as they are after
                // the change: with button 1 held, pressing button 2 sends 3, and releasing button
                // 1 then sends 2.
                buttons_ = e.value ? (buttons_ | bit) : (buttons_ & ~bit);
                // Initial events set the starting state without telling the owner.
                if (initial) continue;
                const int message = e.value ? (second ? VEXJOYSTICKEVENT::Joy2ButtonDown : VEXJOYSTICKEVENT::Joy1ButtonDown)
                                            : (second ? VEXJOYSTICKEVENT::Joy2ButtonUp : VEXJOYSTICKEVENT::Joy1ButtonUp);
                dispatchMessage(message, buttons_, current_[0] | (current_[1] << 16));
            } else if (type == JS_EVENT_AXIS && e.number < 3) {
                const int axis = e.number;
                current_[axis] = fromLinuxAxis(e.value);
                // Measured from the last reported reading, not the last one received, so slow
                // movement adds up. With a threshold of 1000 and 32767 reported, 33767 is held
                // back (moved by 1000) and 33768 is reported.
                const quint32 moved = quint32(std::abs(int(current_[axis]) - int(reported_[axis])));
                if (initial || moved <= quint32(threshold_)) {
                    if (initial) reported_[axis] = current_[axis];
                    continue;
                }
                reported_[axis] = current_[axis];
                if (axis == 2)
                    dispatchMessage(second ? VEXJOYSTICKEVENT::Joy2ZMove : VEXJOYSTICKEVENT::Joy1ZMove, buttons_,
                                    current_[2]);
                else
                    dispatchMessage(second ? VEXJOYSTICKEVENT::Joy2Move : VEXJOYSTICKEVENT::Joy1Move, buttons_,
                                    current_[0] | (current_[1] << 16));
            }
            // self is tested first, since open_ no longer exists once the control is deleted.
            if (!self || !open_) return;  // the owner closed or dropped the control
        }
    }
}

void VEXJOYSTICKCTRL::dispatchMessage(int message, quint32 wParam, quint32 lParam) {
    const char* method = nullptr;
    switch (message) {
    case VEXJOYSTICKEVENT::Joy1ButtonDown:
    case VEXJOYSTICKEVENT::Joy2ButtonDown: method = "ONVEXJOYBUTTONDOWN"; break;
    case VEXJOYSTICKEVENT::Joy1ButtonUp:
    case VEXJOYSTICKEVENT::Joy2ButtonUp: method = "ONVEXJOYBUTTONUP"; break;
    case VEXJOYSTICKEVENT::Joy1Move:
    case VEXJOYSTICKEVENT::Joy2Move: method = "ONVEXJOYMOVE"; break;
    case VEXJOYSTICKEVENT::Joy1ZMove:
    case VEXJOYSTICKEVENT::Joy2ZMove: method = "ONVEXJOYZMOVE"; break;
    default: return;
    }
    // The event is local, so the pointer handed on is valid only until the call returns.
    const VEXJOYSTICKEVENT event(message, wParam, lParam, *this);
    controls::callOwnerWithValue(parentWidget(), method, QByteArrayLiteral("VEXJOYSTICKEVENT"), &event);
}
