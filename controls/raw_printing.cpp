/*
 * Collects a print job as bytes in a temporary file and hands it over once, either by writing it
 * to a character device or by giving it to the lp client. The output methods all end in write(),
 * which records a failure in spoolFailed_; it surfaces only when PRINTIT reports it. PRINTIT
 * closes the spool, resolves the port and chooses the route. It sets done_ before sending, so a
 * job that failed cannot be sent again from the same object.
 */
#include "controls/raw_printing.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/cp1254_codec.h"
#include "platform/process_launcher.h"
#include "platform/settings_store.h"
#include "platform/system_error.h"

namespace {

constexpr int kDeviceWait = 30000;  // ms a printer may keep the job waiting before it counts as gone
constexpr int kQueueWait = 60000;   // ms the print-queue client may take

QString portSetting() {
    platform::SettingsStore store(platform::SettingsRoot::LocalMachine);
    platform::SettingsValue value;
    // A setting stored as a number is treated like a missing one, so defaultPort goes on to probe
    // for devices.
    if (store.readValue(QString::fromLatin1(platform::kSettingsKey), QString::fromLatin1(PRINTQUICK::kPortSetting),
                        &value) != platform::settings_error::Success ||
        value.type == platform::SettingsValue::Type::DWord)
        return {};
    return value.text.trimmed();
}

bool isCharacterDevice(const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

// A print-queue name as the print system takes it: printable, no blanks, slashes or '#', and not
// something the client would read as an option.
bool isQueueName(const QString& name) {
    // The first character has its own class without '-', so "-d" fails while "lp-1" passes. Up to
    // 126 more may follow it.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_.@:+][A-Za-z0-9_.@:+-]{0,126}$"));
    return valid.match(name).hasMatch();
}

// Writes the whole file to the character device; "" on success, otherwise the reason.
QString sendToDevice(const QString& spool, const QString& device) {
    QFile in(spool);
    if (!in.open(QIODevice::ReadOnly)) return in.errorString();
    const QByteArray bytes = in.readAll();
    // O_NONBLOCK keeps a stalled printer from blocking write without limit: a full device answers
    // EAGAIN and the loop waits in poll instead. O_NOCTTY stops a terminal device from becoming
    // the controlling terminal.
    const int fd = ::open(QFile::encodeName(device).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return platform::systemErrorText(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {  // what was opened must still be a device
        ::close(fd);
        return platform::systemErrorText(ENODEV);
    }
    // A device may take only part of the bytes, so done counts what has gone out: of 5000 bytes
    // with 4096 taken, the next write offers 904.
    qsizetype done = 0;
    QString failure;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            failure = platform::systemErrorText(errno);
            break;
        }
        // Reached when the device takes nothing for now. The wait starts afresh every time, so
        // kDeviceWait limits one stall and not the whole job.
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, kDeviceWait);
        if (ready == 0) {
            failure = platform::systemErrorText(ETIMEDOUT);
            break;
        }
        if (ready < 0 && errno != EINTR) {
            failure = platform::systemErrorText(errno);
            break;
        }
    }
    if (::close(fd) != 0 && failure.isEmpty()) failure = platform::systemErrorText(errno);
    return failure;
}

}  // namespace

PRINTQUICK::PRINTQUICK() : spool_(QDir::tempPath() + QStringLiteral("/Printer-XXXXXX.Buf")) {
    spoolFailed_ = !spool_.open();  // private to this job, removed with the object unless kept
}

PRINTQUICK::~PRINTQUICK() = default;

void PRINTQUICK::write(const QByteArray& bytes) {
    // Output after PRINTIT or after a first failure is dropped silently, so nothing is appended
    // behind a gap.
    if (done_ || spoolFailed_) return;
    // Appended at once: nothing waits in the object.
    if (spool_.write(bytes) != bytes.size() || !spool_.flush()) spoolFailed_ = true;
}

void PRINTQUICK::MARGIN(int blanks) { margin_ = qBound(0, blanks, 65535); }

PRINTQUICK* PRINTQUICK::EJECTPAGE(bool carriageReturn) {
    write(carriageReturn ? QByteArrayLiteral("\f\r") : QByteArrayLiteral("\f"));
    return this;
}

PRINTQUICK* PRINTQUICK::QOUT(const QVariant& value) { return QQOUT(value, true); }

PRINTQUICK* PRINTQUICK::QQOUT(const QVariant& value, bool newLine) {
    // The margin goes in front of the call's text once, not in front of each line inside it.
    QByteArray bytes(margin_, ' ');
    bytes += platform::Cp1254::encode(value.toString());
    if (newLine) bytes += "\r\n";
    write(bytes);
    return this;
}

PRINTQUICK* PRINTQUICK::RESETPRINTER() {
    // The literal is split because in one piece the E would be read as a further hex digit of the
    // escape.
    write(QByteArrayLiteral("\x1b" "E"));
    return this;
}

PRINTQUICK* PRINTQUICK::SKIPLINES(int count) {
    // Going through QQOUT puts the margin in once: count 2 with margin 5 gives five blanks and two
    // CR LF. A zero or negative count still writes the margin.
    return QQOUT(QString::fromLatin1("\r\n").repeated(qMax(0, count)));
}

QString PRINTQUICK::defaultPort() {
    const QString configured = portSetting();
    // The setting is returned unchecked and may name a queue as well as a device; PRINTIT
    // validates it.
    if (!configured.isEmpty()) return configured;
    for (const char* device : {"/dev/usb/lp0", "/dev/lp0", "/dev/usb/lp1", "/dev/lp1", "/dev/usb/lp2", "/dev/lp2"})
        if (isCharacterDevice(QString::fromLatin1(device))) return QString::fromLatin1(device);
    return {};
}

PRINTQUICK::Outcome PRINTQUICK::PRINTIT(const QString& port, bool eject) {
    if (done_) return {false, QStringLiteral("Bu yazdırma işi zaten gönderildi.")};
    // Must come before done_ is set, since write() ignores everything afterwards.
    if (eject) EJECTPAGE();
    done_ = true;
    const bool written = !spoolFailed_ && spool_.flush();
    const QString spool = spool_.fileName();
    spool_.close();

    auto failed = [&](const QString& why) {
        spool_.setAutoRemove(false);  // nothing is lost: the job stays in its spool file
        return Outcome{false, why + QStringLiteral("\r\nYazdırılacak metin şu dosyada duruyor: ") +
                                  QDir::toNativeSeparators(spool)};
    };
    if (!written) return failed(QStringLiteral("Yazıcı ara dosyası yazılamadı."));

    const QString target = port.compare(QLatin1String("LPT1"), Qt::CaseInsensitive) == 0 ? defaultPort() : port;
    if (target.isEmpty()) return failed(QStringLiteral("Yazıcı kapısı bulunamadı: ") + port);

    // A valid queue name cannot hold a slash, so the slash alone tells the two kinds of port
    // apart.
    if (target.contains(QLatin1Char('/'))) {
        if (!isCharacterDevice(target))
            return failed(QStringLiteral("\"%1\" bir yazıcı aygıtı ya da yazıcı kuyruğu değil.").arg(target));
        const QString error = sendToDevice(spool, target);
        if (!error.isEmpty()) return failed(QStringLiteral("Yazıcıya yazılamadı: %1 (%2)").arg(target, error));
    } else {
        if (!isQueueName(target))
            return failed(QStringLiteral("\"%1\" bir yazıcı aygıtı ya da yazıcı kuyruğu değil.").arg(target));
        const platform::RunResult run = platform::runToEnd(
            QStringLiteral("lp"), {QStringLiteral("-d"), target, QStringLiteral("-o"), QStringLiteral("raw"), spool},
            kQueueWait);
        if (!run.started || !run.finished || run.exitCode != 0) {
            QString why = run.errorText;
            if (why.isEmpty()) why = QStringLiteral("çıkış kodu %1").arg(run.exitCode);
            return failed(QStringLiteral("Yazdırma kuyruğuna gönderilemedi: %1 (%2)").arg(target, why));
        }
    }
    // Auto-remove would act only when the object is destroyed; a sent job's file goes right away.
    QFile::remove(spool);
    return {true, QStringLiteral("Yazdırma işi gönderildi.")};
}
