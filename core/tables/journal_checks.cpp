#include "core/tables/journal_checks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/same_file.h"
#include "platform/system_error.h"

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

}  // namespace

JournalRead readJournalFile(const QString& path, bool anyOwner, qint64 limit) {
    JournalRead read;
    struct stat looked {};
    if (::lstat(native(path).constData(), &looked) != 0) {
        read.status = errno == ENOENT ? JournalRead::Status::Missing : JournalRead::Status::Unreadable;
        read.errorText = platform::systemErrorText(errno);
        return read;
    }
    // Another user's file is that user's programs' to take up (or to move aside), whatever it is.
    if (!anyOwner && looked.st_uid != ::geteuid()) {
        read.status = JournalRead::Status::NotOwned;
        return read;
    }
    if (!S_ISREG(looked.st_mode)) {
        read.status = JournalRead::Status::NotPlain;
        return read;
    }
    if (looked.st_size > limit) {
        read.status = JournalRead::Status::TooLarge;
        return read;
    }
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        read.status = errno == ENOENT ? JournalRead::Status::Missing : JournalRead::Status::Unreadable;
        read.errorText = platform::systemErrorText(errno);
        return read;
    }
    // The file opened is the one looked at: nothing was put under its name in between.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || !platform::sameInode(opened, looked)) {
        ::close(fd);
        read.status = JournalRead::Status::NotPlain;
        return read;
    }
    // One byte more than the limit tells a file that grew meanwhile.
    QByteArray bytes(limit + 1, Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            read.status = JournalRead::Status::Unreadable;
            read.errorText = platform::systemErrorText(errno);
            ::close(fd);
            return read;
        }
        if (n == 0) break;
        got += n;
    }
    ::close(fd);
    if (got > limit) {
        read.status = JournalRead::Status::TooLarge;
        return read;
    }
    bytes.truncate(got);
    read.status = JournalRead::Status::Read;
    read.bytes = std::move(bytes);
    read.device = opened.st_dev;
    read.inode = opened.st_ino;
    return read;
}

PlainLook lookAt(const QString& path) {
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0) return errno == ENOENT ? PlainLook::Missing : PlainLook::Other;
    return S_ISREG(st.st_mode) ? PlainLook::Plain : PlainLook::Other;
}

int openPlain(const QString& path, int flags) {
    // A FIFO is never opened for reading: lstat first, and an open that does not wait for a writer.
    if (lookAt(path) != PlainLook::Plain) return -1;
    const int fd = ::open(native(path).constData(), (flags ? flags : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QString digestOfOpenFile(int fd) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {};
        if (n == 0) break;
        hash.addData(QByteArrayView(buffer, n));
    }
    return QString::fromLatin1(hash.result().toHex());
}

bool isPlainFolder(const QString& path) {
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool removeFolderTree(const QString& path) {
    // QDir::removeRecursively removes the links inside without following them, but lists a link given
    // to it as the folder it leads to.
    if (!isPlainFolder(path)) return false;
    return QDir(path).removeRecursively();
}

bool removeReadFile(const QString& path, dev_t device, ino_t inode) {
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != device ||
        st.st_ino != inode)
        return false;
    return ::unlink(native(path).constData()) == 0;
}

QString moveAside(const QString& path) {
    const QByteArray from = native(path);
    for (int n = 1; n <= 100; ++n) {
        const QString aside = path + QStringLiteral(".reddedildi") + (n == 1 ? QString() : QString::number(n));
        const QByteArray to = native(aside);
        // A name that is taken is never replaced.
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return {};
        // A file system without that rename: a hard link (of the link or FIFO itself), then the old name goes.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return aside;
        }
        if (errno != EEXIST) return {};
    }
    return {};
}

QString shownName(const QString& name) {
    constexpr int kLongest = 160;
    QString shown;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\n': shown += QStringLiteral("\\n"); continue;
        case u'\r': shown += QStringLiteral("\\r"); continue;
        case u'\t': shown += QStringLiteral("\\t"); continue;
        default: break;
        }
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph) {
            shown += u < 0x100 ? QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'))
                               : QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
            continue;
        }
        shown += c;
    }
    if (shown.size() > kLongest) shown = shown.left(kLongest) + QStringLiteral("...");
    return shown;
}
