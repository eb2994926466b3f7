/*
 * Wraps one POSIX file descriptor, fd_, together with the path it was opened from. Each operation
 * puts its result code into last_, and UPDATEERR then publishes it as errorCode_ and error_, which
 * callers query afterwards. Text is converted to and from code page 1254 around the byte
 * operations, and line reading relies on the descriptor's own position.
 */
#include "controls/file_object.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/cp1254_codec.h"
#include "platform/system_error.h"

// The path is made absolute here, so a later change of the working directory does not redirect the
// object.
FILEOBJECT::FILEOBJECT(const QString& path) : path_(path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath()) {}

FILEOBJECT::~FILEOBJECT() {
    if (fd_ >= 0) ::close(fd_);
}

bool FILEOBJECT::EXISTS() const { return !path_.isEmpty() && QFileInfo::exists(path_); }

// Copies the latest code to the public fields. A new operation must call it after setLast, or
// ERRORCODE keeps the previous operation's answer.
quint32 FILEOBJECT::UPDATEERR() {
    errorCode_ = last_;
    error_ = errorCode_ != 0;
    return errorCode_;
}

QString FILEOBJECT::ERRSTRING() const {
    // These two codes are the class's own, not system error numbers, so they must be caught before
    // systemErrorText.
    if (errorCode_ == kDiskFull) return QStringLiteral("Disk Full");
    if (errorCode_ == kReadAtEnd) return QStringLiteral("EOF was already reached when a read was tried");
    return platform::systemErrorText(int(errorCode_));
}

int FILEOBJECT::OPEN(int mode) {
    // Reopening drops the earlier handle, and with it any lock that was taken on it.
    if (fd_ >= 0) ::close(fd_);
    // The low four bits hold the access mode and the next four the sharing mode: 0x12 is
    // FO_READWRITE with FO_EXCLUSIVE.
    const int access = mode & 0x0F;
    const int flags = access == FO_WRITE ? O_WRONLY : access == FO_READWRITE ? O_RDWR : O_RDONLY;
    fd_ = ::open(path_.toLocal8Bit().constData(), flags | O_CLOEXEC);
    if (fd_ < 0) {
        setLast(quint32(errno));
    } else {
        const int share = mode & 0xF0;
        // flock locks are advisory: they hold back only programs that also call flock. FO_COMPAT
        // and FO_DENYNONE take no lock.
        const int lock = share == FO_EXCLUSIVE || share == FO_DENYREAD ? LOCK_EX : share == FO_DENYWRITE ? LOCK_SH : 0;
        // LOCK_NB makes a conflicting lock fail at once instead of waiting for the other holder.
        if (lock != 0 && ::flock(fd_, lock | LOCK_NB) != 0) {
            // errno is saved before close(), which may overwrite it.
            setLast(quint32(errno));
            ::close(fd_);
            fd_ = -1;
        } else {
            setLast(0);
        }
    }
    UPDATEERR();
    return fd_;
}

int FILEOBJECT::CREATE(int attributes) {
    if (fd_ >= 0) ::close(fd_);
    // The mode applies only when the file is new, and the process umask narrows it. Even with 0444
    // the handle returned here can write.
    const mode_t mode = (attributes & FC_READONLY) ? 0444 : 0666;
    fd_ = ::open(path_.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    setLast(fd_ < 0 ? quint32(errno) : 0);
    UPDATEERR();
    return fd_;
}

quint32 FILEOBJECT::CLOSE() {
    if (fd_ < 0) {
        setLast(EBADF);
    } else {
        setLast(::close(fd_) == 0 ? 0 : quint32(errno));
        fd_ = -1;  // a closed handle is never used again (the number may name another file by then)
    }
    return UPDATEERR();
}

quint32 FILEOBJECT::COMMIT() {
    setLast(fd_ < 0 ? EBADF : ::fsync(fd_) == 0 ? 0 : quint32(errno));
    return UPDATEERR();
}

// A closed handle or a failed fstat counts as the end, so that loops running until eof() stop.
bool FILEOBJECT::eof() const {
    if (fd_ < 0) return true;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return true;
    return ::lseek(fd_, 0, SEEK_CUR) >= st.st_size;
}

qint64 FILEOBJECT::READ(QByteArray& buffer, qint64 count) {
    if (count < 0) count = buffer.size();
    if (fd_ < 0) {
        setLast(EBADF);
        UPDATEERR();
        return 0;
    }
    // Only a read that starts at the end is an error; one that reaches the end midway succeeds
    // with a smaller count. A request for 0 bytes skips this test.
    if (count > 0 && eof()) {
        setLast(kReadAtEnd);
        UPDATEERR();
        return 0;
    }
    // The buffer grows but is never shrunk, so only the returned number of bytes at its front is
    // fresh.
    if (buffer.size() < count) buffer.resize(count);
    qint64 done = 0;
    quint32 code = 0;
    // read() may deliver less than asked or be interrupted by a signal, so it is repeated until
    // the count is met, the file ends or an error occurs.
    while (done < count) {
        const ssize_t got = ::read(fd_, buffer.data() + done, size_t(count - done));
        if (got < 0) {
            if (errno == EINTR) continue;
            code = quint32(errno);
            break;
        }
        if (got == 0) break;
        done += got;
    }
    setLast(code);
    UPDATEERR();
    return done;
}

QByteArray FILEOBJECT::READSTR(qint64 count) {
    QByteArray buffer;
    const qint64 got = READ(buffer, qMax<qint64>(count, 0));
    buffer.truncate(got);
    return buffer;
}

qint64 FILEOBJECT::READTEXT(QString& buffer, qint64 count) {
    QByteArray bytes;
    // The answer counts bytes on disk, not characters of the decoded text.
    const qint64 got = READ(bytes, qMax<qint64>(count, 0));
    bytes.truncate(got);
    buffer = platform::Cp1254::decode(bytes);
    return got;
}

QByteArray FILEOBJECT::GETS(int maxLength) {
    if (fd_ < 0) {
        setLast(EBADF);
        UPDATEERR();
        return {};
    }
    if (eof()) {
        setLast(kReadAtEnd);
        UPDATEERR();
        return {};
    }
    const qint64 start = ::lseek(fd_, 0, SEEK_CUR);
    // Read the line and up to two more bytes for its end.
    QByteArray chunk(qMax(maxLength, 0) + 2, '\0');
    const ssize_t got = ::read(fd_, chunk.data(), size_t(chunk.size()));
    if (got < 0) {
        setLast(quint32(errno));
        UPDATEERR();
        return {};
    }
    chunk.truncate(got);
    // With maxLength 4, "abcd\r\nxy" is read as six bytes: the newline is at 5, next becomes 6,
    // and the carriage return is dropped, leaving "abcd".
    qsizetype end = chunk.indexOf('\n');
    qsizetype next;
    if (end >= 0 && end <= maxLength + 1) {
        next = end + 1;
        if (end > 0 && chunk.at(end - 1) == '\r') --end;
    } else {
        // With no newline in the chunk, the line is cut at maxLength and the next call continues
        // from there. The seek below gives back the bytes read too far.
        end = qMin<qsizetype>(chunk.size(), maxLength);
        next = end;
    }
    QByteArray line = chunk.left(qMin<qsizetype>(end, maxLength));
    ::lseek(fd_, start + next, SEEK_SET);
    setLast(0);
    UPDATEERR();
    return line;
}

// Sets only last_; the public callers publish it with UPDATEERR.
qint64 FILEOBJECT::writeBytes(const char* data, qint64 count) {
    if (fd_ < 0) {
        setLast(EBADF);
        return 0;
    }
    qint64 done = 0;
    int failure = 0;
    while (done < count) {
        const ssize_t put = ::write(fd_, data + done, size_t(count - done));
        if (put < 0) {
            if (errno == EINTR) continue;
            failure = errno;
            break;
        }
        if (put == 0) break;
        done += put;
    }
    // A system error number is kept only if nothing was written and space was not the cause. A
    // write that stops after 100 of 300 bytes reports kDiskFull whatever stopped it.
    if (done == count) setLast(0);
    else if (done == 0 && failure != 0 && failure != ENOSPC && failure != EFBIG) setLast(quint32(failure));
    else setLast(kDiskFull);
    return done;
}

qint64 FILEOBJECT::WRITE(const QByteArray& data, qint64 count) {
    const qint64 n = count < 0 ? data.size() : qMin<qint64>(count, data.size());
    const qint64 done = writeBytes(data.constData(), n);
    UPDATEERR();
    return done;
}

qint64 FILEOBJECT::WRITELINE(const QByteArray& data, qint64 count) {
    const qint64 n = count < 0 ? data.size() : qMin<qint64>(count, data.size());
    // The line end is part of the written block, so the answer for a complete line is two more
    // than its data.
    const QByteArray line = data.left(n) + "\r\n";
    const qint64 done = writeBytes(line.constData(), line.size());
    UPDATEERR();
    return done;
}

qint64 FILEOBJECT::WRITETEXT(const QString& text, qint64 count) {
    // The count limits the encoded bytes, not the characters of the text.
    return WRITE(platform::Cp1254::encode(text), count);
}

// Only the low 16 bits of the count survive: 65540 bytes written, line end included, answers 4.
int FILEOBJECT::PUTS(const QByteArray& data) { return int(quint16(WRITELINE(data))); }

qint64 FILEOBJECT::SEEK(qint64 offset, Origin origin) {
    if (fd_ < 0) {
        setLast(EBADF);
        UPDATEERR();
        return -1;
    }
    const int whence = origin == FS_END ? SEEK_END : origin == FS_RELATIVE ? SEEK_CUR : SEEK_SET;
    const off_t pos = ::lseek(fd_, off_t(offset), whence);
    setLast(pos < 0 ? quint32(errno) : 0);
    UPDATEERR();
    return pos;
}

qint64 FILEOBJECT::TELL() const { return fd_ < 0 ? -1 : qint64(::lseek(fd_, 0, SEEK_CUR)); }

qint64 FILEOBJECT::GOTOP() { return SEEK(0, FS_SET); }

qint64 FILEOBJECT::GOBOTTOM() { return SEEK(0, FS_END); }

FILEOBJECT& FILEOBJECT::REWIND() {
    GOTOP();
    return *this;
}

// Moves the position: counting starts at the top and reads to the end, so a caller that wants its
// old place must save it with TELL first.
int FILEOBJECT::LINECOUNT() {
    if (fd_ < 0) return 0;
    GOTOP();
    int count = 0;
    while (!eof()) {
        GETS();
        ++count;
    }
    return count;
}
