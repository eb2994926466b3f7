#pragma once
// Plain text on a line printer without print drivers: the output is collected in a private spool file
// and, when the job is complete, sent byte for byte to a printer port. The object writes exactly what
// it is given plus a left margin of blanks, line ends (CR LF), form feeds and one printer reset
// command; text is written in code page 1254.
//
// A port is a character device ("/dev/usb/lp0") or the name of a print queue, which receives the job
// raw (`lp -d <queue> -o raw <spool>`). "LPT1" stands for the setting `PKRawPrinter`, by default the
// first line-printer device present. One job per object.
#include <QString>
#include <QTemporaryFile>
#include <QVariant>

class PRINTQUICK {
public:
    static constexpr const char* kPortSetting = "PKRawPrinter";
    static constexpr int kDefaultMargin = 5;

    struct Outcome {
        bool ok = false;
        QString text;  // what happened, in words for the user
    };

    PRINTQUICK();
    ~PRINTQUICK();
    PRINTQUICK(const PRINTQUICK&) = delete;
    PRINTQUICK& operator=(const PRINTQUICK&) = delete;

    // FF, and CR after it unless told otherwise.
    PRINTQUICK* EJECTPAGE(bool carriageReturn = true);
    // Blanks put in front of every output call (0 ... 65535).
    void MARGIN(int blanks);
    int MARGIN() const { return margin_; }
    // The value's text after the margin, then CR LF.
    PRINTQUICK* QOUT(const QVariant& value);
    // The value's text after the margin; CR LF after it when asked.
    PRINTQUICK* QQOUT(const QVariant& value, bool newLine = false);
    // ESC "E".
    PRINTQUICK* RESETPRINTER();
    // The margin, then CR LF count times.
    PRINTQUICK* SKIPLINES(int count);

    // Ends the job (FF CR first when ejecting) and sends it to the port. On failure the spool file is
    // kept and the answer names it.
    Outcome PRINTIT(const QString& port = QStringLiteral("LPT1"), bool eject = true);

    QString spoolPath() const { return spool_.fileName(); }
    bool printed() const { return done_; }

    // The port "LPT1" stands for: the setting, else the first line-printer device present ("" for none).
    static QString defaultPort();

private:
    void write(const QByteArray& bytes);

    QTemporaryFile spool_;
    int margin_ = kDefaultMargin;
    bool spoolFailed_ = false;
    bool done_ = false;
};
