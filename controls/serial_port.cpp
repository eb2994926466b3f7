/*
 * Wraps a QSerialPort in calls that answer with a result and keep a description and code of a
 * recorded failure. The setters change only values held in the object: SETPROTOCOL passes the line
 * settings to the port, and SETTIMEOUT copies the time-outs to the set READ works from. OPEN comes
 * first and runs both steps itself with the start values. READ and WRITE block the calling thread
 * against a deadline, while arrivals on a watched port are posted as events to the notify object.
 */
#include "controls/serial_port.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <climits>
#include <initializer_list>

#include <sys/ioctl.h>

namespace {

// The start values of an opened port.
constexpr quint32 kStartBaud = 9600;
constexpr quint32 kAllBitsSet = 4294967295u;

bool inList(quint32 value, std::initializer_list<quint32> accepted) {
    return std::find(accepted.begin(), accepted.end(), value) != accepted.end();
}

QSerialPort::Parity toParity(int parity) {
    switch (parity) {
    case 1: return QSerialPort::OddParity;
    case 2: return QSerialPort::EvenParity;
    case 3: return QSerialPort::MarkParity;
    case 4: return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

int fromParity(QSerialPort::Parity parity) {
    switch (parity) {
    case QSerialPort::OddParity: return 1;
    case QSerialPort::EvenParity: return 2;
    case QSerialPort::MarkParity: return 3;
    case QSerialPort::SpaceParity: return 4;
    default: return 0;
    }
}

// The held numbers are not Qt's enum values, so a cast would go wrong: a held 1 means one and a
// half, while QSerialPort::OneStop has the value 1.
QSerialPort::StopBits toStopBits(int stopBits) {
    switch (stopBits) {
    case 1: return QSerialPort::OneAndHalfStop;
    case 2: return QSerialPort::TwoStop;
    default: return QSerialPort::OneStop;
    }
}

int fromStopBits(QSerialPort::StopBits stopBits) {
    switch (stopBits) {
    case QSerialPort::OneAndHalfStop: return 1;
    case QSerialPort::TwoStop: return 2;
    default: return 0;
    }
}

// The port's wait calls take an int, so a longer remainder is cut to INT_MAX instead of wrapping
// to a negative number.
int waitTime(const QDeadlineTimer& deadline) {
    return int(std::min<qint64>(deadline.remainingTime(), INT_MAX));
}

}  // namespace

QEvent::Type CommNotifyEvent::eventType() {
    // Registered once, at the first call. Registering on each call would give every event a
    // different type, and no receiver could recognise it.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

SERIAL::SERIAL(QObject* notifyWindow) : notify_(notifyWindow) {}

SERIAL::~SERIAL() {
    // Nothing outlives the object: the watch ends and the port closes with it.
    if (port_.isOpen()) CLOSE();
}

void SERIAL::fail(const char* description) { fail(description, int(port_.error())); }

// The one-argument form reads the port's error while building this call, so clearError below
// cannot wipe it before it is stored.
void SERIAL::fail(const char* description, int code) {
    errorDesc_ = QString::fromLatin1(description);
    errorCode_ = code;
    port_.clearError();
}

bool SERIAL::OPEN(const QString& port) {
    if (!port_.isOpen()) port_.setPortName(port);
    if (port_.isOpen() || !port_.open(QIODevice::ReadWrite)) {
        fail("CreateFile failed in Open.", port_.isOpen() ? int(QSerialPort::OpenError) : int(port_.error()));
        return false;
    }
    // The receive queue bounds what is held here; the kernel keeps the rest. The transmit queue has
    // no counterpart: writes wait in the port's own buffer.
    port_.setReadBufferSize(receiveSize_);
    if (!FLUSH()) return false;
    timeouts_ = {kAllBitsSet, 500, 1000, 0, 1000};
    if (!SETTIMEOUT()) return false;
    // The settings read here are replaced by the start values just below; the call counts for its
    // failure, which ends OPEN before line settings are sent.
    if (!GETPROTOCOL()) return false;
    baud_ = kStartBaud;
    parity_ = 0;
    byteSize_ = 8;
    stopBits_ = 0;
    if (!SETPROTOCOL()) return false;
    open_ = true;
    return true;
}

bool SERIAL::CLOSE() {
    if (!port_.isOpen()) return false;
    // Watching ends first, so nothing arriving during the purge is posted. FLUSH has to precede
    // close because it fails on a closed port; its result does not stop the closing.
    DISABLEEVENTS();
    FLUSH();
    port_.close();
    open_ = false;
    return true;
}

bool SERIAL::FLUSH() {
    if (!port_.isOpen()) {
        fail("PurgeComm failed.", int(QSerialPort::NotOpenError));
        return false;
    }
    if (!port_.clear(QSerialPort::AllDirections)) {
        fail("PurgeComm failed.");
        return false;
    }
    return true;
}

// A rate outside the list leaves the held one: after OPEN, BAUD(57600) answers 9600. GETPROTOCOL
// stores the port's rate without this check.
quint32 SERIAL::BAUD(quint32 rate) {
    if (inList(rate, {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 128000, 256000}))
        baud_ = rate;
    return baud_;
}

int SERIAL::BYTESIZE(int bits) {
    if (bits == 7 || bits == 8) byteSize_ = bits;
    return byteSize_;
}

int SERIAL::PARITY(int parity) {
    if (parity >= 0 && parity <= 4) parity_ = parity;
    return parity_;
}

int SERIAL::STOPBITS(int stopBits) {
    if (stopBits >= 0 && stopBits <= 2) stopBits_ = stopBits;
    return stopBits_;
}

bool SERIAL::SETPROTOCOL() {
    if (!port_.isOpen()) return false;
    // The chain stops at the first refusal, leaving earlier settings in force and later ones
    // unsent. byteSize_ can be cast because the DataBits values equal the bit counts.
    const bool ok = port_.setBaudRate(qint32(baud_)) && port_.setDataBits(QSerialPort::DataBits(byteSize_)) &&
                    port_.setParity(toParity(parity_)) && port_.setStopBits(toStopBits(stopBits_));
    if (!ok) fail("SetCommState failed in SetProtocol.");
    return ok;
}

bool SERIAL::GETPROTOCOL() {
    if (!port_.isOpen()) return false;
    const qint32 rate = port_.baudRate();
    if (rate <= 0) {
        fail("GetCommState failed in GetProtocol.");
        return false;
    }
    baud_ = quint32(rate);
    byteSize_ = int(port_.dataBits());
    parity_ = fromParity(port_.parity());
    stopBits_ = fromStopBits(port_.stopBits());
    return true;
}

bool SERIAL::SETTIMEOUT() {
    if (!port_.isOpen()) return false;
    // READ looks at portTimeouts_ alone, so time-outs changed through the setters have no effect
    // until they are copied here.
    portTimeouts_ = timeouts_;
    return true;
}

bool SERIAL::GETTIMEOUT() {
    if (!port_.isOpen()) return false;
    timeouts_ = portTimeouts_;
    return true;
}

qint64 SERIAL::RECEIVERPENDING() const {
    if (!port_.isOpen()) return 0;
    int waiting = 0;  // what the kernel holds besides the port's own buffer
    // If the query fails, only the port's own buffer is counted. With 3 bytes there and 5 in the
    // kernel the answer is 8.
    if (::ioctl(port_.handle(), FIONREAD, &waiting) != 0) waiting = 0;
    return port_.bytesAvailable() + waiting;
}

QByteArray SERIAL::READ(int n) {
    if (n <= 0) return {};
    if (!port_.isOpen()) {
        fail("ReadFile failed in Serial:ReadCommBlock(2).", int(QSerialPort::NotOpenError));
        return {};
    }
    // One budget covers the whole read, not each wait: with the start values READ(10) has 500 * 10
    // + 1000 = 6000 ms. The product is formed in 64 bits, as it can exceed 32.
    const qint64 budget = qint64(portTimeouts_.readMultiplier) * n + portTimeouts_.readConstant;
    const QDeadlineTimer deadline(budget);
    QByteArray got;
    while (got.size() < n) {
        // Buffered bytes are taken without waiting; only an empty buffer blocks. TimeoutError is
        // told apart from device errors because running out of time still returns what was
        // gathered.
        if (port_.bytesAvailable() == 0 && !port_.waitForReadyRead(waitTime(deadline))) {
            const QSerialPort::SerialPortError error = port_.error();
            if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError) {
                fail("ReadFile failed in Serial:ReadCommBlock(1).");
                return {};
            }
            port_.clearError();
            break;  // the time-outs ended the read
        }
        // Asks only for what is missing, so any surplus stays buffered for the next READ.
        const QByteArray part = port_.read(n - got.size());
        if (part.isEmpty() && port_.error() != QSerialPort::NoError) {
            fail("ReadFile failed in Serial:ReadCommBlock(2).");
            break;
        }
        got += part;
    }
    if (got.size() < n) fail("Not all bytes requested returned.", 0);
    return got;
}

qint64 SERIAL::WRITE(const QByteArray& bytes) {
    if (!port_.isOpen()) {
        fail("WriteFile failed in Serial:Write.", int(QSerialPort::NotOpenError));
        return 0;
    }
    const qint64 written = port_.write(bytes);
    if (written < 0) {
        fail("WriteFile failed in Serial:Write.");
        return 0;
    }
    // The write call above only queues the bytes. The loop waits until that queue is empty, and
    // its passes share this one deadline.
    const QDeadlineTimer deadline(kWriteWait);
    while (port_.bytesToWrite() > 0 && !deadline.hasExpired())
        if (!port_.waitForBytesWritten(waitTime(deadline))) break;
    if (port_.bytesToWrite() > 0) {
        // Not done in time: cancelled, nothing of it is left to go out later.
        const int code = int(port_.error());
        // The code was saved before this call, which may set an error of its own. Received bytes
        // are not purged.
        port_.clear(QSerialPort::Output);
        fail("Error writing to device.", code);
        return 0;
    }
    if (written != bytes.size()) fail("Error writing to device.");
    return written;
}

bool SERIAL::ENABLEEVENTS(quint32 mask) {
    // Guards against a second connection, which would post two events per arrival. To change the
    // mask, call DISABLEEVENTS first.
    if (events_) return false;
    if (!port_.isOpen()) {
        fail("SetCommMask failed!", int(QSerialPort::NotOpenError));
        return false;
    }
    eventMask_ = mask;
    events_ = true;
    connect(&port_, &QSerialPort::readyRead, this, &SERIAL::arrived);
    return true;
}

bool SERIAL::DISABLEEVENTS() {
    if (!events_) return true;
    disconnect(&port_, &QSerialPort::readyRead, this, &SERIAL::arrived);
    events_ = false;
    return true;
}

void SERIAL::arrived() {
    // Posting hands the event over to Qt and returns at once, so the receiver runs later from the
    // event loop and may find the bytes already read. notify_ turns null when its object is
    // destroyed.
    if ((eventMask_ & kEvRxChar) && notify_) QCoreApplication::postEvent(notify_, new CommNotifyEvent);
}
