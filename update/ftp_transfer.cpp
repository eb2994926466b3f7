// The update window's update check and file transfers.
//
// A download goes into a temporary file beside the old copy and takes its place only when its size
// equals the listed size and, when the server has "<setup>.sha256", its SHA-256 matches; the file is
// never executable and nothing starts it. A server that sends more than the listed size is cut off at
// once (libcurl's maximum file size, and the sink takes no byte beyond it). Any fault removes the
// temporary file and keeps the old copy.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

#include "platform/message_service.h"
#include "update/ftp_window.h"

namespace update {

namespace {

// Bytes per step of the progress bar, not the size of a read or write.
constexpr qint64 kBlock = 2500;
constexpr qint64 kChecksumLimit = 4096;

// Turns "[docs]" into "docs"; a name without both brackets comes back unchanged.
QString withoutBrackets(const QString& name) {
    if (name.size() >= 2 && name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        return name.mid(1, name.size() - 2);
    return name;
}

bool isFolderName(const QString& name) { return name.startsWith(QLatin1Char('[')); }

// A name that can only name a file inside its folder.
bool safeBareName(const QString& name) {
    // A zero character would end the path early once it reaches a C call such as rename, so it is
    // refused along with both kinds of slash.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

}  // namespace

// Gives an empty name when nothing is selected or when the selection is not of the wanted kind,
// file or folder. In that case `size` is left untouched, so callers set it beforehand.
QString FTPWIN::CURRENTREMOTEFILE(bool folders, qint64* size) const {
    const QString name = FILEBOX->GETITEMVALUE();
    if (name.isEmpty() || isFolderName(name) != folders) return QString();
    if (!folders && size) *size = __GETSIZE(remoteFiles_, name);
    return name;
}

QString FTPWIN::CURRENTLOCALFILE(bool folders, qint64* size) const {
    const QString name = LOCALBOX->GETITEMVALUE();
    if (name.isEmpty() || isFolderName(name) != folders) return QString();
    if (!folders && size) *size = __GETSIZE(localFiles_, name);
    return name;
}

QString FTPWIN::GETDIRNAME(const FileListing&) const { return QString(); }

// True means there is nothing to fetch. An empty message then stands for an up-to-date program,
// and FTPGETFILE puts in its own text. `message` must not be null.
bool FTPWIN::GUNCELMI(QString* message) {
    const QString remote = FILEBOX->GETITEMVALUE();
    if (remote.isEmpty()) {
        // The server lacks the setup program: nothing to compare and nothing to fetch.
        *message = QStringLiteral("Sunucuda %1 kur dosyası bulunamadı...").arg(SETUPFILE);
        return true;
    }
    if (LOCALBOX->topLevelItemCount() == 0) return false;
    const QDate remoteDate = FILEBOX->GETITEMDATE();

    // The installed program: the binary of exactly that name beside the running program.
    const QDir programs(variant_.programFolder);
    // Going through the listed names makes the match exact, including upper and lower case.
    for (const QFileInfo& info : programs.entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort)) {
        if (info.fileName() != PROGFILE) continue;
        // Only the days are compared, so a program file changed on the day of the server's file
        // counts as current whatever the hour.
        if (remote == SETUPFILE && info.lastModified().date() >= remoteDate) return true;
        // An older program does not settle the matter: the setup file downloaded earlier is still
        // to be checked.
        break;
    }
    // A setup program downloaded earlier.
    const QDir local(localDir_);
    for (const QFileInfo& info : local.entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort)) {
        if (info.fileName() != SETUPFILE) continue;
        if (info.lastModified().date() >= remoteDate) {
            *message = QDir::toNativeSeparators(local.filePath(SETUPFILE)) + QStringLiteral(" kur dosyası güncel...");
            return true;
        }
        break;
    }
    return false;
}

// False covers a refused start, a program that is already current and a failed transfer; only a
// completed download returns true.
bool FTPWIN::FTPGETFILE() {
    if (busy_) return false;
    if (!online_) {
        box(QStringLiteral("Hata..."), QStringLiteral("Bağlantı kurulamadı..."));
        return false;
    }
    QString message;
    if (GUNCELMI(&message)) {
        box(QStringLiteral("Uyarı..."), message.isEmpty() ? QStringLiteral("Programınız güncel...") : message);
        return false;
    }
    qint64 size = 0;
    const QString name = CURRENTREMOTEFILE(false, &size);
    if (name.isEmpty()) return false;
    if (!GETLOWLEVEL(name, size)) {
        RAISEFTPERROR();
        return false;
    }
    __FILLLOCALBOX();
    box(QStringLiteral("Durum..."),
        QStringLiteral("Programdan çıktıktan sonra, <") + QDir::toNativeSeparators(LOCALFOLDER) +
            QStringLiteral("> dizinine geçip,\r\nindirilen <Setup> programını çalıştırarak programı yeniden kurunuz..."),
        platform::mb::IconInformation, this);
    return true;
}

// Once the checksum file is listed, a failed read gives an empty text and a file without a digest
// gives "-". Neither can equal 64 hex digits, so GETLOWLEVEL rejects the download in both cases.
// Only an unlisted checksum file lets the size alone decide.
QString FTPWIN::remoteChecksum(bool* present) {
    *present = false;
    const QString sidecar = SETUPFILE + QStringLiteral(".sha256");
    bool listed = false;
    for (const FileEntry& e : remoteFiles_)
        if (e.name == sidecar && !e.attributes.contains(QLatin1Char('D'))) listed = true;
    if (!listed) return QString();
    *present = true;
    QByteArray text;
    const bool ok = session_->readFile(sidecar, [&](const char* data, qint64 n) {
        text.append(data, n);
        // Checked after appending, so the text may pass 4096 bytes by part of one chunk before the
        // callback asks to stop.
        return text.size() <= kChecksumLimit;
    });
    if (!ok) return QString();
    // The 64 digits must be followed by white space or the end, so a line with a file name after
    // the digest is accepted and a longer run of hex digits is not.
    static const QRegularExpression digest(QStringLiteral("^\\s*([0-9A-Fa-f]{64})(\\s|$)"));
    const QRegularExpressionMatch m = digest.match(QString::fromLatin1(text));
    // Lower case, because the hash it is compared with is written by toHex in lower case.
    return m.hasMatch() ? m.captured(1).toLower() : QStringLiteral("-");
}

// Downloads into a temporary file, checks write, length and checksum in that order, and only then
// renames it over the target. Every refusal leaves through a return that lets the temporary file
// be deleted.
bool FTPWIN::GETLOWLEVEL(const QString& name, qint64 size) {
    const QString failedText = QStringLiteral("Dosya ") + name + QStringLiteral(" alınamıyor");
    if (!session_) return false;
    // Only the setup program's bare name can become a local path.
    if (name != SETUPFILE || !safeBareName(name)) {
        session_->setError(platform::inet_error::FileCreateFailed);
        FTPSTATUS(failedText);
        return false;
    }
    FTPSTATUS(QStringLiteral("Dosya alınıyor ..."));
    busy_ = true;
    // Clears busy_ on every way out of the function. The flag is needed because processEvents
    // below lets clicks through during the transfer, and the other operations test it before they
    // start.
    struct BusyEnd {
        bool& flag;
        ~BusyEnd() { flag = false; }
    } busyEnd{busy_};

    const QDir folder(localDir_);
    const QString target = folder.filePath(name);
    // Placed in the target's own folder because rename cannot move a file to another file system.
    QTemporaryFile temporary(folder.filePath(QStringLiteral(".") + name + QStringLiteral(".XXXXXX.part")));
    temporary.setAutoRemove(true);
    if (!temporary.open()) {
        session_->setError(platform::inet_error::FileCreateFailed);
        FTPSTATUS(failedText);
        return false;
    }
    // QTemporaryFile creates the file for its owner alone; this lets others read it and sets no
    // execute bit.
    temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                             QFileDevice::ReadOther);

    // For 6000 bytes the range is 1 to 6000 / 2500 + 2 = 4: the bar starts at 1, steps at 2500 and
    // 5000 bytes, and the step after the loop brings it to 4.
    FTPBAR_->setRange(1, int(size / kBlock) + 2);
    FTPBAR_->setValue(1);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 received = 0;
    qint64 stepped = 0;
    bool localFailed = false;
    bool tooLong = false;
    const bool read = session_->readFile(name, [&](const char* data, qint64 n) {
        // No more than the listed size is ever written: a server that sends on is cut off at once.
        if (received + n > size) {
            tooLong = true;
            return false;
        }
        if (temporary.write(data, n) != n) {
            localFailed = true;
            return false;
        }
        // Hashing each chunk after its write means the digest covers just the bytes written, and
        // the file need not be read again.
        hash.addData(QByteArrayView(data, n));
        received += n;
        // A loop, since one chunk may span several blocks: a first chunk of 6000 bytes makes two
        // steps and leaves 1000 towards the next.
        while (received - stepped >= kBlock) {
            stepped += kBlock;
            FTPBAR_->setValue(FTPBAR_->value() + 1);
            QCoreApplication::processEvents();
        }
        return true;
    }, size);
    FTPBAR_->setValue(FTPBAR_->value() + 1);  // the last, short block
    QCoreApplication::processEvents();
    FTPBAR_->reset();
    FTPBAR_->setRange(0, 100);
    FTPBAR_->setValue(0);

    // Code 0 keeps the error the session already holds. It returns false so that each check can
    // leave in one statement.
    auto fault = [&](int code, const QString& text = {}) {
        if (code) session_->setError(code, text);
        FTPSTATUS(failedText);
        return false;
    };
    // Local faults come first, because a failed write also ends the read early and would otherwise
    // be reported as a connection fault. flush hands Qt's buffer to the system and fsync brings it
    // to the disk, so the rename never puts unwritten data under the final name.
    if (localFailed || !temporary.flush() || ::fsync(temporary.handle()) != 0)
        return fault(platform::inet_error::FileCreateFailed);
    if (tooLong)
        return fault(platform::inet_error::ConnectionAborted, platform::RemoteSession::oversizeText(size));
    // The session's own error says more than a general one, so ConnectionAborted is set only when
    // it has none.
    if (!read) return fault(session_->error() ? 0 : platform::inet_error::ConnectionAborted);
    // Excess data was caught above, so this finds a transfer that ended short although the read
    // reported success.
    if (received != size)
        return fault(platform::inet_error::ConnectionAborted,
                     QStringLiteral("Alınan dosyanın boyu (%1 bayt) sunucudaki boyuyla (%2 bayt) uyuşmuyor")
                         .arg(received)
                         .arg(size));
    bool hasChecksum = false;
    // Asked for only after the size fits, as it needs another read over the same session.
    const QString expected = remoteChecksum(&hasChecksum);
    if (hasChecksum && expected != QString::fromLatin1(hash.result().toHex()))
        return fault(platform::inet_error::ExtendedError,
                     QStringLiteral("Alınan dosyanın SHA-256 özeti sunucudaki %1 dosyasıyla uyuşmuyor")
                         .arg(SETUPFILE + QStringLiteral(".sha256")));

    temporary.close();
    // rename replaces an existing target in one step, where QFile::rename would refuse; until it
    // succeeds the old copy stays in place.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return fault(platform::inet_error::FileCreateFailed);
    // The temporary name no longer exists after the rename. On a failed rename removal is still
    // switched on, and the file is deleted.
    temporary.setAutoRemove(false);
    FTPSTATUS(QStringLiteral("Dosya alındı"));
    return true;
}

void FTPWIN::DELETEFILE() {
    if (busy_) return;
    const QString name = CURRENTLOCALFILE();
    if (name.isEmpty() || !safeBareName(name)) return;
    if (QFile::remove(QDir(localDir_).filePath(name))) __FILLLOCALBOX();
    else RAISEFTPERROR();
}

// `size` only sets the range of the progress bar; what is sent comes from the opened file.
bool FTPWIN::PUTLOWLEVEL(const QString& name, qint64 size) {
    if (!session_ || !safeBareName(name)) return false;
    QFile local(QDir(localDir_).filePath(name));
    if (!local.open(QIODevice::ReadOnly)) {
        session_->setError(platform::inet_error::FileCreateFailed);
        return false;
    }
    FTPSTATUS(QStringLiteral("Dosya gönderiliyor ..."));
    busy_ = true;
    FTPBAR_->setRange(1, int(size / kBlock) + 2);
    FTPBAR_->setValue(1);
    qint64 stepped = 0;
    // The callback receives the running total, unlike the one in GETLOWLEVEL, which receives one
    // chunk at a time.
    const bool ok = session_->writeFile(name, &local, [&](qint64 sent) {
        while (sent - stepped >= kBlock) {
            stepped += kBlock;
            FTPBAR_->setValue(FTPBAR_->value() + 1);
            QCoreApplication::processEvents();
        }
    });
    // Cleared by hand here, so a return added between setting the flag and this line would have to
    // clear it too.
    busy_ = false;
    FTPBAR_->reset();
    FTPBAR_->setRange(0, 100);
    FTPBAR_->setValue(0);
    FTPSTATUS(ok ? QStringLiteral("Dosya gönderildi!") : QStringLiteral("Dosya gönderilemedi!"));
    return ok;
}

// The common gate for uploading, deleting and the folder operations on the server. A running
// transfer is refused silently, while a missing connection or an HTTP session is explained in a
// box.
bool FTPWIN::remoteOperationAllowed() {
    if (busy_) return false;
    if (!online_) {
        box(QStringLiteral("Hata..."), QStringLiteral("Bağlantı kurulamadı..."));
        return false;
    }
    if (isHttp()) {
        box(QStringLiteral("Uyarı..."), QStringLiteral("HTTP ile işlem mümkün değil..."));
        return false;
    }
    return true;
}

void FTPWIN::FTPPUTFILE() {
    if (!remoteOperationAllowed()) return;
    qint64 size = 0;
    const QString name = CURRENTLOCALFILE(false, &size);
    if (name.isEmpty()) return;
    if (PUTLOWLEVEL(name, size)) __FILLFILEBOX();
    else RAISEFTPERROR();
}

void FTPWIN::FTPDELETEFILE() {
    if (!remoteOperationAllowed()) return;
    const QString name = CURRENTREMOTEFILE();
    if (name.isEmpty()) return;
    if (session_->deleteFile(name)) __FILLFILEBOX();
    else RAISEFTPERROR();
}

void FTPWIN::FTPREMOVEDIR() {
    if (!remoteOperationAllowed()) return;
    // The list holds folders as "[name]", and the server needs the bare name. A selected file
    // gives an empty text, and nothing is removed.
    const QString name = withoutBrackets(CURRENTREMOTEFILE(true));
    if (name.isEmpty()) return;
    if (session_->removeDirectory(name)) __FILLFILEBOX();
    else RAISEFTPERROR();
}

void FTPWIN::FTPCREATEDIR() {
    if (!remoteOperationAllowed()) return;
    const QString name = GETDIRNAME(remoteFiles_);
    if (name.isEmpty()) return;
    if (session_->createDirectory(name)) __FILLFILEBOX();
    else RAISEFTPERROR();
}

void FTPWIN::REMOVEDIR() {
    if (busy_) return;
    const QString name = withoutBrackets(CURRENTLOCALFILE(true));
    // Refuses the empty text of a missing selection as well as "[..]", which has become ".." by
    // now.
    if (!safeBareName(name)) return;
    // rmdir removes only an empty folder, so one with contents stays.
    if (QDir(localDir_).rmdir(name)) __FILLLOCALBOX();
}

void FTPWIN::CREATEDIR() {
    if (busy_) return;
    const QString name = GETDIRNAME(localFiles_);
    if (!safeBareName(name)) return;
    if (QDir(localDir_).mkdir(name)) __FILLLOCALBOX();
}

}  // namespace update
