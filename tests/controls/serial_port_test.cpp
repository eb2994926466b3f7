// Serial port over a pseudo-terminal pair: the port opens the slave side, the test plays the device on
// the master side. Line settings, reads and writes, the arrival notification and the recorded errors.
#include <gtest/gtest.h>

#include <QTest>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "../common/wait_until.h"
#include "controls/serial_port.h"

namespace {
namespace serial_port_test {

namespace {

// A pseudo-terminal pair; the master side stands for the device at the other end of the line.
class PtyPair {
public:
    PtyPair() {
        char name[256] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) == 0) slaveName_ = QString::fromLocal8Bit(name);
        if (master_ >= 0) ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair() {
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    bool valid() const { return !slaveName_.isEmpty(); }
    QString slave() const { return slaveName_; }
    int slaveFd() const { return slave_; }
    void send(const QByteArray& bytes) const { ASSERT_EQ(::write(master_, bytes.constData(), bytes.size()), bytes.size()); }
    // What the master can read at once.
    QByteArray drain() const {
        QByteArray got;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(master_, buffer, sizeof buffer)) > 0) got.append(buffer, n);
        return got;
    }
    // Reads from the master until `count` bytes came or nothing more arrives for a while.
    QByteArray receive(qsizetype count) const {
        QByteArray got;
        (void)QTest::qWaitFor([&] {
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(master_, buffer, sizeof buffer)) > 0) got.append(buffer, n);
            return got.size() >= count;
        }, 5000);
        return got;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    QString slaveName_;
};

// Counts the arrival notifications it receives.
class NotifyWindow : public QObject {
public:
    int notifications = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() != CommNotifyEvent::eventType()) return QObject::event(e);
        ++notifications;
        return true;
    }
};

TEST(SerialPortTest, LineSettingsTakeOnlyListedValues) {
    SERIAL port;
    EXPECT_EQ(port.BAUD(9600), 9600u);
    const struct {
        quint32 rate;
        quint32 held;
    } rates[] = {{57600, 9600}, {115200, 9600}, {56000, 56000}, {128000, 128000}, {110, 110}, {256000, 256000}, {0, 256000}};
    for (const auto& r : rates) EXPECT_EQ(port.BAUD(r.rate), r.held) << r.rate;

    EXPECT_EQ(port.BYTESIZE(8), 8);
    for (int bad : {5, 6, 9}) EXPECT_EQ(port.BYTESIZE(bad), 8) << bad;
    EXPECT_EQ(port.BYTESIZE(7), 7);
    EXPECT_EQ(port.PARITY(4), 4);
    EXPECT_EQ(port.PARITY(5), 4);
    EXPECT_EQ(port.PARITY(-1), 4);
    EXPECT_EQ(port.STOPBITS(2), 2);
    EXPECT_EQ(port.STOPBITS(3), 2);
    EXPECT_EQ(port.TRANSMITBUFFERSIZE(), 4096u);
    EXPECT_EQ(port.RECEIVEBUFFERSIZE(), 4096u);
}

TEST(SerialPortTest, AClosedPortRecordsWhatFailed) {
    SERIAL port;
    EXPECT_FALSE(port.CLOSE());
    EXPECT_EQ(port.ERRORDESC(), QString());  // nothing to close: nothing recorded
    EXPECT_EQ(port.ERRORCODE(), QStringLiteral("0"));

    const struct {
        std::function<bool()> call;
        const char* text;
    } cases[] = {
        {[&] { return port.FLUSH(); }, "PurgeComm failed."},
        {[&] { return !port.READ(3).isEmpty(); }, "ReadFile failed in Serial:ReadCommBlock(2)."},
        {[&] { return port.WRITE("abc") != 0; }, "WriteFile failed in Serial:Write."},
        {[&] { return port.ENABLEEVENTS(SERIAL::kEvRxChar); }, "SetCommMask failed!"},
        {[&] { return port.OPEN(QStringLiteral("/nonexistent/ttyS99")); }, "CreateFile failed in Open."},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.call()) << c.text;
        EXPECT_EQ(port.ERRORDESC(), QString::fromLatin1(c.text));
        EXPECT_NE(port.ERRORCODE().toStdString(), "0") << c.text;
    }
    EXPECT_FALSE(port.ISOPEN());
    EXPECT_FALSE(port.SETPROTOCOL());
    EXPECT_FALSE(port.SETTIMEOUT());
    EXPECT_EQ(port.RECEIVERPENDING(), 0);
    EXPECT_EQ(port.READ(0), QByteArray());
}

class SerialPtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.valid());
        ASSERT_TRUE(port.OPEN(pty.slave())) << port.ERRORDESC().toStdString();
    }
    PtyPair pty;
    NotifyWindow window;
    SERIAL port{&window};
};

TEST_F(SerialPtyTest, OpensWithTheStartValues) {
    EXPECT_TRUE(port.ISOPEN());
    EXPECT_EQ(port.BAUD(), 9600u);
    EXPECT_EQ(port.BYTESIZE(), 8);
    EXPECT_EQ(port.PARITY(), 0);
    EXPECT_EQ(port.STOPBITS(), 0);
    EXPECT_EQ(port.READINTERVALTIMEOUT(), 4294967295u);
    EXPECT_EQ(port.READTIMEOUTMULTIPLIER(), 500u);
    EXPECT_EQ(port.READTIMEOUTCONSTANT(), 1000u);
    EXPECT_EQ(port.WRITETIMEOUTMULTIPLIER(), 0u);
    EXPECT_EQ(port.WRITETIMEOUTCONSTANT(), 1000u);
    EXPECT_TRUE(port.GETPROTOCOL());
    EXPECT_EQ(port.BAUD(), 9600u);  // what the port now holds

    // A second open of the same object is refused; the port stays open.
    EXPECT_FALSE(port.OPEN(pty.slave()));
    EXPECT_EQ(port.ERRORDESC(), QStringLiteral("CreateFile failed in Open."));
    EXPECT_TRUE(port.ISOPEN());

    // A setting the device refuses (a pseudo-terminal keeps 8 data bits without parity) is recorded.
    port.PARITY(2);
    EXPECT_FALSE(port.SETPROTOCOL());
    EXPECT_EQ(port.ERRORDESC(), QStringLiteral("SetCommState failed in SetProtocol."));
    port.PARITY(0);
    port.STOPBITS(2);
    port.BAUD(38400);
    EXPECT_TRUE(port.SETPROTOCOL());
    port.STOPBITS(0);
    port.BAUD(110);
    EXPECT_TRUE(port.GETPROTOCOL());
    EXPECT_EQ(port.STOPBITS(), 2);
    EXPECT_EQ(port.BAUD(), 38400u);
    EXPECT_EQ(port.PARITY(), 0);

    // Time-outs reach the port through SETTIMEOUT only.
    port.READTIMEOUTCONSTANT(7);
    EXPECT_TRUE(port.GETTIMEOUT());
    EXPECT_EQ(port.READTIMEOUTCONSTANT(), 1000u);

    EXPECT_TRUE(port.CLOSE());
    EXPECT_FALSE(port.ISOPEN());
    EXPECT_FALSE(port.CLOSE());
}

TEST_F(SerialPtyTest, ReadsAndWrites) {
    pty.send("HELLO!");
    ASSERT_EVENTUALLY(port.RECEIVERPENDING() == 6);
    EXPECT_EQ(port.READ(0), QByteArray());
    EXPECT_EQ(port.RECEIVERPENDING(), 6);  // nothing was read
    EXPECT_EQ(port.READ(), QByteArray("H"));
    EXPECT_EQ(port.READ(4), QByteArray("ELLO"));
    EXPECT_EQ(port.ERRORDESC(), QString());

    // A short read returns the part and records it.
    port.READTIMEOUTMULTIPLIER(0);
    port.READTIMEOUTCONSTANT(50);
    ASSERT_TRUE(port.SETTIMEOUT());
    EXPECT_EQ(port.READ(5), QByteArray("!"));
    EXPECT_EQ(port.ERRORDESC(), QStringLiteral("Not all bytes requested returned."));

    EXPECT_EQ(port.WRITE(QByteArray("AT\r\n\0\xff", 6)), 6);
    EXPECT_EQ(pty.receive(6), QByteArray("AT\r\n\0\xff", 6));
}

TEST_F(SerialPtyTest, AWriteNotDoneInTimeIsCancelled) {
    // The other end never reads: the line's queues fill and the write cannot finish.
    const QByteArray block(4 * 1024 * 1024, 'x');
    EXPECT_EQ(port.WRITE(block), 0);
    EXPECT_EQ(port.ERRORDESC(), QStringLiteral("Error writing to device."));
    // Nothing of it is left to go out later; the port still works.
    EXPECT_LT(pty.drain().size(), block.size());
    EXPECT_EQ(port.WRITE("ok"), 2);
    EXPECT_TRUE(pty.receive(2).endsWith("ok"));
}

TEST_F(SerialPtyTest, ArrivalsPostOneNotificationEach) {
    EXPECT_TRUE(port.ENABLEEVENTS(SERIAL::kEvRxChar));
    EXPECT_FALSE(port.ENABLEEVENTS(SERIAL::kEvRxChar));  // already watching
    EXPECT_TRUE(port.eventsEnabled());

    pty.send("A");
    ASSERT_EVENTUALLY(window.notifications >= 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.notifications, 1);
    EXPECT_EQ(port.RECEIVERPENDING(), 1);
    EXPECT_EQ(port.READ(), QByteArray("A"));

    pty.send("B");
    ASSERT_EVENTUALLY(window.notifications >= 2);
    EXPECT_EQ(port.READ(), QByteArray("B"));

    EXPECT_TRUE(port.DISABLEEVENTS());
    EXPECT_FALSE(port.eventsEnabled());
    pty.send("C");
    EXPECT_EQ(port.READ(), QByteArray("C"));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.notifications, 2);
    EXPECT_TRUE(port.ENABLEEVENTS(SERIAL::kEvRxChar));  // may start again
    EXPECT_TRUE(port.CLOSE());  // unwatches first
    EXPECT_FALSE(port.eventsEnabled());
}

}  // namespace

}  // namespace serial_port_test
}  // namespace
