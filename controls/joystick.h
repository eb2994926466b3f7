#pragma once
// A hidden control that follows a game controller through the Linux joystick interface
// (/dev/input/js0 and js1 for the identifiers 0 and 1), behind a small device interface that tests
// replace. It reads the joystick's state on request and, once opened, watches the device and hands
// each button or axis change to its owner's `ONVEXJOYBUTTONDOWN`, `ONVEXJOYBUTTONUP`, `ONVEXJOYMOVE` or
// `ONVEXJOYZMOVE(const VEXJOYSTICKEVENT&)`, when the owner has it.
//
// Axis readings are turned from Linux's -32767 ... 32767 into 0 ... 65535 and scaled to the axis
// range by r / 65535 * (max - min - 1) + min, truncated.
#include <QMetaType>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

// What one joystick is and how it stands.
struct JoystickInfo {
    int axes = 0;
    int buttons = 0;
    QString name;
};

struct JoystickState {
    std::array<int, 3> axes{};  // x, y, z as Linux gives them (-32767 ... 32767)
    quint32 buttons = 0;        // bit i: button i + 1 held down
};

// The joystick devices of the system.
class JoystickDevices {
public:
    virtual ~JoystickDevices() = default;
    // A joystick driver with at least one device node is there.
    virtual bool driverPresent() = 0;
    // Reads the joystick's present state; false when it does not answer (not plugged).
    virtual bool poll(int identifier, JoystickState* state) = 0;
    virtual bool info(int identifier, JoystickInfo* info) = 0;
    // Opens the joystick's event stream for watching (a descriptor giving Linux js_event records,
    // read without blocking); -1 when it cannot be opened.
    virtual int openEvents(int identifier) = 0;
    virtual void closeEvents(int descriptor) = 0;
};

// The Linux joystick interface on device nodes (by default /dev/input/js0 and /dev/input/js1).
class LinuxJoystickDevices : public JoystickDevices {
public:
    LinuxJoystickDevices();
    explicit LinuxJoystickDevices(const QStringList& nodes);

    bool driverPresent() override;
    bool poll(int identifier, JoystickState* state) override;
    bool info(int identifier, JoystickInfo* info) override;
    int openEvents(int identifier) override;
    void closeEvents(int descriptor) override;

private:
    QString node(int identifier) const { return nodes_.value(identifier); }
    QStringList nodes_;
};

// An axis range; refused when max - min < 2, whose scale would be zero or negative.
struct JoystickRange {
    int min = 0;
    int max = 65535;
};

class VEXJOYSTICKCTRL;

// One joystick message turned into positions on the control's ranges (-1 for an axis the message does
// not carry) and the button flags (bits 0 - 3: buttons 1 - 4 held down).
class VEXJOYSTICKEVENT {
    Q_GADGET
public:
    // The joystick messages, numbered as the Windows multimedia messages they stand for.
    enum Message {
        Joy1Move = 928, Joy2Move = 929, Joy1ZMove = 930, Joy2ZMove = 931,
        Joy1ButtonDown = 949, Joy2ButtonDown = 950, Joy1ButtonUp = 951, Joy2ButtonUp = 952,
    };

    VEXJOYSTICKEVENT() = default;
    // lParam: x in the low word and y in the high word (a z move: z in the low word), 0 ... 65535.
    VEXJOYSTICKEVENT(int message, quint32 wParam, quint32 lParam, const VEXJOYSTICKCTRL& control);

    int MESSAGE() const { return message_; }
    int POSX() const { return x_; }
    int POSY() const { return y_; }
    int POSZ() const { return z_; }
    quint32 BUTTONS() const { return buttons_; }
    bool ISBUTTON1DOWN() const { return buttons_ & 1; }
    bool ISBUTTON2DOWN() const { return buttons_ & 2; }
    bool ISBUTTON3DOWN() const { return buttons_ & 4; }
    bool ISBUTTON4DOWN() const { return buttons_ & 8; }

private:
    int message_ = 0;
    int x_ = -1, y_ = -1, z_ = -1;
    quint32 buttons_ = 0;
};
Q_DECLARE_METATYPE(VEXJOYSTICKEVENT)

class VEXJOYSTICKCTRL : public QWidget {
    Q_OBJECT
public:
    // Without devices the Linux joystick interface is used.
    VEXJOYSTICKCTRL(QWidget* owner, int id, const QPoint& origin = {}, const QSize& size = {},
                    std::unique_ptr<JoystickDevices> devices = nullptr);
    ~VEXJOYSTICKCTRL() override;

    bool ISDRIVER() const { return driver_; }
    bool ISPLUGGED() const;
    bool ISOPEN() const { return open_; }
    int AXESCOUNT() const;
    int BUTTONSCOUNT() const;
    int MAXAXES() const;
    int MAXBUTTONS() const;
    // At most 31 characters; "" when the joystick does not answer.
    QString PRODUCTNAME() const;
    // Positions on the axis ranges; 0 when the joystick does not answer.
    quint32 POSX() const { return position(0); }
    quint32 POSY() const { return position(1); }
    quint32 POSZ() const { return position(2); }
    bool ISBUTTON1DOWN() const { return buttonDown(0); }
    bool ISBUTTON2DOWN() const { return buttonDown(1); }
    bool ISBUTTON3DOWN() const { return buttonDown(2); }
    bool ISBUTTON4DOWN() const { return buttonDown(3); }

    int IDENTIFIER() const { return identifier_; }
    // 0 or 1, and only while closed; the threshold carries over. Answers the identifier in force.
    int IDENTIFIER(int identifier);
    // The movement threshold (0 ... 65535 in the 0 ... 65535 scale): a move is reported only when an
    // axis moved by more than it. 0 when the joystick does not answer, and then nothing is set.
    int INTERVAL() const;
    int INTERVAL(int threshold);

    JoystickRange XRANGE() const { return ranges_[0]; }
    JoystickRange YRANGE() const { return ranges_[1]; }
    JoystickRange ZRANGE() const { return ranges_[2]; }
    // Each answers whether the range was taken (0 ... 65535 and max - min >= 2).
    bool XRANGE(const JoystickRange& range) { return setRange(0, range); }
    bool YRANGE(const JoystickRange& range) { return setRange(1, range); }
    bool ZRANGE(const JoystickRange& range) { return setRange(2, range); }

    // Watches the joystick (another identifier closes first and is taken as IDENTIFIER takes it).
    bool OPEN(int identifier = -1);
    VEXJOYSTICKCTRL* CLOSE();
    // Closes and lets the control go.
    void DESTROY();

    // Hands one joystick message to the owner's method for it.
    void dispatchMessage(int message, quint32 wParam, quint32 lParam);

    // 0 ... 65535 from Linux's -32767 ... 32767, and on to a range.
    static quint32 fromLinuxAxis(int value);
    static double scaled(quint32 reading, const JoystickRange& range);

private:
    quint32 position(int axis) const;
    bool buttonDown(int bit) const;
    bool setRange(int axis, const JoystickRange& range);
    void readEvents();

    std::unique_ptr<JoystickDevices> devices_;
    bool driver_ = false;
    int identifier_ = 0;
    int threshold_ = 0;
    bool open_ = false;
    std::array<JoystickRange, 3> ranges_;
    int descriptor_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray pending_;                      // a part of a record read so far
    std::array<quint32, 3> current_{32767, 32767, 32767};   // readings in 0 ... 65535
    std::array<quint32, 3> reported_{32767, 32767, 32767};  // as last reported to the owner
    quint32 buttons_ = 0;
};
