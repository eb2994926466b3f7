#pragma once
// A serial port that records its errors in the object (a description and a code, read back by the
// caller) instead of raising them. It opens with fixed start values (9600 baud, 8 data bits, no
// parity, one stop bit, 4096-byte queues, fixed time-outs); line settings and time-outs are changed on
// the object and handed to the port by SETPROTOCOL and SETTIMEOUT.
//
// When events are enabled, every arrival of characters posts one `CommNotifyEvent` to the notify
// object, which then reads with RECEIVERPENDING and READ. Everything runs on the owner's thread.
#include <QByteArray>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <QString>

// Characters have arrived on a watched port.
class CommNotifyEvent : public QEvent {
public:
    CommNotifyEvent() : QEvent(eventType()) {}
    static QEvent::Type eventType();
};

class SERIAL : public QObject {
    Q_OBJECT
public:
    static constexpr quint32 kEvRxChar = 0x0001;  // the event mask bit for arriving characters
    static constexpr int kWriteWait = 1000;        // milliseconds a write may take

    explicit SERIAL(QObject* notifyWindow = nullptr);
    ~SERIAL() override;

    // Opens a device path ("/dev/ttyS0") or a port name the system knows ("ttyUSB0") and sets it up.
    bool OPEN(const QString& port);
    // Unwatches, purges and closes the port; false (nothing recorded) when it was not open.
    bool CLOSE();
    // Discards what waits in both directions; fails ("PurgeComm failed.") on a closed port.
    bool FLUSH();
    // Reads up to n bytes, waiting at most READTIMEOUTMULTIPLIER * n + READTIMEOUTCONSTANT ms. A short
    // read returns what arrived and records "Not all bytes requested returned.".
    QByteArray READ(int n = 1);
    // Writes the bytes; the number written. A write not done within a second is cancelled and gives 0.
    qint64 WRITE(const QByteArray& bytes);
    // Bytes waiting to be read; 0 when closed.
    qint64 RECEIVERPENDING() const;
    bool ISOPEN() const { return open_; }

    // Line settings: only values of the accepted lists are taken; each answers the value now held.
    quint32 BAUD() const { return baud_; }
    quint32 BAUD(quint32 rate);
    int BYTESIZE() const { return byteSize_; }
    int BYTESIZE(int bits);
    int PARITY() const { return parity_; }  // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int PARITY(int parity);
    int STOPBITS() const { return stopBits_; }  // 0 one, 1 one and a half, 2 two
    int STOPBITS(int stopBits);
    // Hands the line settings to the open port / reads them from it.
    bool SETPROTOCOL();
    bool GETPROTOCOL();

    // Time-outs in milliseconds, handed to the port by SETTIMEOUT.
    quint32 READINTERVALTIMEOUT() const { return timeouts_.readInterval; }
    void READINTERVALTIMEOUT(quint32 ms) { timeouts_.readInterval = ms; }
    quint32 READTIMEOUTMULTIPLIER() const { return timeouts_.readMultiplier; }
    void READTIMEOUTMULTIPLIER(quint32 ms) { timeouts_.readMultiplier = ms; }
    quint32 READTIMEOUTCONSTANT() const { return timeouts_.readConstant; }
    void READTIMEOUTCONSTANT(quint32 ms) { timeouts_.readConstant = ms; }
    quint32 WRITETIMEOUTMULTIPLIER() const { return timeouts_.writeMultiplier; }
    void WRITETIMEOUTMULTIPLIER(quint32 ms) { timeouts_.writeMultiplier = ms; }
    quint32 WRITETIMEOUTCONSTANT() const { return timeouts_.writeConstant; }
    void WRITETIMEOUTCONSTANT(quint32 ms) { timeouts_.writeConstant = ms; }
    bool SETTIMEOUT();
    bool GETTIMEOUT();

    // Queue sizes used by the next OPEN.
    quint32 TRANSMITBUFFERSIZE() const { return transmitSize_; }
    void TRANSMITBUFFERSIZE(quint32 bytes) { transmitSize_ = bytes; }
    quint32 RECEIVEBUFFERSIZE() const { return receiveSize_; }
    void RECEIVEBUFFERSIZE(quint32 bytes) { receiveSize_ = bytes; }

    // The last failure's description and code (kept until the next failure).
    QString ERRORDESC() const { return errorDesc_; }
    QString ERRORCODE() const { return QString::number(errorCode_); }

    // Starts posting arrival notifications for the events of the mask; false when already watching
    // (or the port is not open). DISABLEEVENTS stops them.
    bool ENABLEEVENTS(quint32 mask);
    bool DISABLEEVENTS();
    bool eventsEnabled() const { return events_; }

private:
    struct Timeouts {
        quint32 readInterval = 0;
        quint32 readMultiplier = 0;
        quint32 readConstant = 0;
        quint32 writeMultiplier = 0;
        quint32 writeConstant = 0;
    };

    void fail(const char* description);
    void fail(const char* description, int code);
    void arrived();

    QSerialPort port_;
    QPointer<QObject> notify_;
    quint32 baud_ = 0;
    int byteSize_ = 0;
    int parity_ = 0;
    int stopBits_ = 0;
    Timeouts timeouts_;
    Timeouts portTimeouts_;  // what SETTIMEOUT handed to the open port
    quint32 transmitSize_ = 4096;
    quint32 receiveSize_ = 4096;
    qint64 errorCode_ = 0;
    QString errorDesc_;
    quint32 eventMask_ = 0;
    bool events_ = false;
    bool open_ = false;
};
