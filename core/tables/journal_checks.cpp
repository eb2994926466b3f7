#include "core/tables/journal_checks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/tables/file_calls.h"
#include "core/tables/journal_format.h"
#include "platform/atomic_write.h"
#include "platform/file_owner.h"
#include "platform/no_replace_rename.h"
#include "platform/same_file.h"
#include "platform/system_error.h"
#include "platform/work_file_names.h"

using tablefiles::native;

namespace {

// Reads on from the file's position into `bytes` until it holds `most` bytes or the file ends: 0, or the
// system's error number.
int readJournalBytes(int fd, QByteArray* bytes, qint64 most) {
    constexpr qint64 kChunk = 1 << 16;
    while (bytes->size() < most) {
        const qsizetype at = bytes->size();
        const qint64 room = std::min(most - at, kChunk);
        bytes->resize(at + room);
        const ssize_t n = ::read(fd, bytes->data() + at, static_cast<size_t>(room));
        if (n < 0) {
            const int err = errno;
            bytes->resize(at);
            if (err == EINTR) continue;
            return err;
        }
        bytes->resize(at + n);
        if (n == 0) break;
    }
    return 0;
}

std::function<int(const struct stat&)>& readFault() {
    static std::function<int(const struct stat&)> fault;
    return fault;
}

// A journal open for reading from its start as `fd`, regular, looked at (fstat) as `opened`, read as
// readJournalAt reads it.
JournalRead readOpenJournal(int fd, const struct stat& opened, bool anyOwner, qint64 limit, const QByteArray& beginning) {
    JournalRead read;
    read.owner = opened.st_uid;
    if (!anyOwner && !isUsersOwn(opened)) {
        read.status = JournalRead::Status::NotOwned;
        return read;
    }
    if (const int fault = readFault() ? readFault()(opened) : 0; fault != 0) {
        read.status = JournalRead::Status::Unreadable;
        read.error = fault;
        read.mode = opened.st_mode & 07777;
        read.errorText = platform::systemErrorText(fault);
        return read;
    }
    // At most one byte more than the limit, which tells a file that grew meanwhile; the beginning asked for
    // first.
    QByteArray bytes;
    int err = 0;
    if (!beginning.isEmpty()) {
        // A UTF-8 byte-order mark an editor put before it is passed over.
        static const QByteArray byteOrderMark = "\xEF\xBB\xBF";
        err = readJournalBytes(fd, &bytes, beginning.size() + byteOrderMark.size());
        const QByteArray text = bytes.startsWith(byteOrderMark) ? bytes.mid(byteOrderMark.size()) : bytes;
        if (err == 0 && !text.startsWith(beginning)) {
            read.status = JournalRead::Status::Foreign;
            return read;
        }
    }
    if (err == 0) err = readJournalBytes(fd, &bytes, limit + 1);
    if (err != 0) {
        read.status = JournalRead::Status::Unreadable;
        read.error = err;
        read.mode = opened.st_mode & 07777;
        read.errorText = platform::systemErrorText(err);
        return read;
    }
    if (bytes.size() > limit) {
        read.status = JournalRead::Status::TooLarge;
        read.size = opened.st_size;
        return read;
    }
    read.status = anyOwner || isOwnSingleFile(opened) ? JournalRead::Status::Read : JournalRead::Status::Linked;
    read.bytes = std::move(bytes);
    read.device = opened.st_dev;
    read.inode = opened.st_ino;
    read.mode = opened.st_mode & 07777;
    return read;
}

}  // namespace

void setJournalReadFault(std::function<int(const struct stat& looked)> fault) { readFault() = std::move(fault); }

JournalRead readJournalFile(const QString& path, bool anyOwner, qint64 limit, const QByteArray& beginning) {
    struct stat looked {};
    if (::lstat(native(path).constData(), &looked) != 0) {
        JournalRead read;
        read.status = errno == ENOENT ? JournalRead::Status::Missing : JournalRead::Status::Unreadable;
        read.error = errno;
        read.errorText = platform::systemErrorText(errno);
        return read;
    }
    return readJournalAt(AT_FDCWD, native(path), looked, anyOwner, limit, beginning);
}

JournalRead readJournalAt(int folder, const QByteArray& name, const struct stat& looked, bool anyOwner, qint64 limit,
                          const QByteArray& beginning) {
    JournalRead read;
    read.owner = looked.st_uid;
    // Another user's file is that user's programs' to take up (or to move aside), whatever it is.
    if (!anyOwner && !isUsersOwn(looked)) {
        read.status = JournalRead::Status::NotOwned;
        return read;
    }
    if (!S_ISREG(looked.st_mode)) {
        read.status = JournalRead::Status::NotPlain;
        return read;
    }
    if (looked.st_size > limit) {
        read.status = JournalRead::Status::TooLarge;
        read.size = looked.st_size;
        return read;
    }
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        read.status = errno == ENOENT ? JournalRead::Status::Missing : JournalRead::Status::Unreadable;
        read.error = errno;
        read.mode = looked.st_mode & 07777;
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
    read = readOpenJournal(fd, opened, anyOwner, limit, beginning);
    ::close(fd);
    return read;
}

QByteArray readJournalBeginning(const QString& path, qint64 limit) {
    struct stat looked {}, opened {};
    if (::lstat(native(path).constData(), &looked) != 0 || !S_ISREG(looked.st_mode) || !isUsersOwn(looked)) return {};
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    QByteArray bytes;
    if (::fstat(fd, &opened) != 0 || !platform::sameInode(opened, looked) || readJournalBytes(fd, &bytes, limit) != 0)
        bytes.clear();
    ::close(fd);
    return bytes;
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

bool isUsersOwn(const struct stat& st) { return !platform::isOtherUsersFile(st); }

bool isOwnSingleFile(const struct stat& st) { return S_ISREG(st.st_mode) && isUsersOwn(st) && st.st_nlink == 1; }

bool isOwnWorkFile(const struct stat& st, quint64 device, quint64 inode) {
    if (isOwnSingleFile(st)) return true;
    return S_ISREG(st.st_mode) && isUsersOwn(st) && inode != 0 && quint64(st.st_dev) == device &&
           quint64(st.st_ino) == inode;
}

bool isWritableFolder(int folder) { return ::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) == 0; }

bool isKeptFile(const struct stat& st, int folder, const savejournal::JournalFile& f) {
    if (!S_ISREG(st.st_mode)) return false;
    if (isUsersOwn(st)) return true;
    if (f.keptInode == 0 || f.keptInode != f.targetInode || f.targetStamp == 0 || quint64(st.st_dev) != f.device ||
        quint64(st.st_ino) != f.keptInode)
        return false;
    const savejournal::FileStamp now = savejournal::fileStampOf(folder, native(savejournal::fileNameOf(f.kept)));
    return now.inode == f.keptInode && now.stamp == f.targetStamp && isWritableFolder(folder);
}

OpenedFolder::OpenedFolder(const QString& path)
    : fd_(::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

OpenedFolder::~OpenedFolder() {
    if (fd_ >= 0) ::close(fd_);
}

bool OpenedFolder::look(const QString& name, struct stat* st) const {
    return fd_ >= 0 && ::fstatat(fd_, native(name).constData(), st, AT_SYMLINK_NOFOLLOW) == 0;
}

int OpenedFolder::openPlain(const QString& name, const std::function<bool(const struct stat&)>& accept) const {
    struct stat looked {};
    // A FIFO is never opened for reading: looked at first, and opened without waiting for a writer.
    if (!look(name, &looked) || !S_ISREG(looked.st_mode)) return -1;
    const int fd = ::openat(fd_, native(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || (accept && !accept(opened))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QString OpenedFolder::digestOf(const QString& name) const {
    struct stat st {};
    if (fd_ >= 0 && !look(name, &st) && errno == ENOENT) return QStringLiteral("-");
    const int fd = openPlain(name);
    if (fd < 0) return {};
    const QString digest = digestOfOpenFile(fd);
    ::close(fd);
    return digest;
}

OpenedFolder::Rename OpenedFolder::renameOpened(int fd, const QString& from, const QString& to) const {
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) != 0) return Rename::Failed;
    if (!look(from, &named) || !platform::sameInode(named, opened)) return Rename::Swapped;
    if (::renameat(fd_, native(from).constData(), fd_, native(to).constData()) != 0) return Rename::Failed;
    if (!look(to, &named) || !platform::sameInode(named, opened)) return Rename::Swapped;
    return Rename::Done;
}

void OpenedFolder::sync() const {
    if (fd_ >= 0) ::fsync(fd_);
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
    const QFileInfo info(path);
    const OpenedFolder folder(info.absolutePath());
    struct stat st {}, read {};
    read.st_dev = device;
    read.st_ino = inode;
    if (!folder.look(info.fileName(), &st) || !S_ISREG(st.st_mode) || !platform::sameInode(st, read)) return false;
    return ::unlinkat(folder.fd(), native(info.fileName()).constData(), 0) == 0;
}

bool appendToJournal(const QString& path, const JournalRead& read, const QByteArray& lines) {
    const QByteArray notes = read.bytes.isEmpty() || read.bytes.endsWith('\n') ? lines : '\n' + lines;
    // Never blocking: the name may lead to a FIFO by now (fstat below tells the journal read).
    const int fd = ::open(native(path).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened {};
    const bool written = ::fstat(fd, &opened) == 0 && quint64(opened.st_dev) == quint64(read.device) &&
                         quint64(opened.st_ino) == quint64(read.inode) && opened.st_size == read.bytes.size() &&
                         platform::writeAllBytes(fd, notes) && ::fsync(fd) == 0;
    ::close(fd);
    return written;
}

namespace {

// The name "<name>.reddedildi" with its number (1: none).
QString asideName(const QString& name, int n) {
    return name + QStringLiteral(".reddedildi") + (n == 1 ? QString() : QString::number(n));
}

// Makes room under the aside names of `name` when every one is taken: the one the longest there (its
// change time is that of its rename) goes, when it is a file of the user that is no folder. Its number,
// 0 when none could go.
int freeOldestAside(const OpenedFolder& folder, const QString& name) {
    int oldest = 0;
    struct stat oldestSt {};
    for (int n = 1; n <= kMostMovedAside; ++n) {
        struct stat st {};
        if (!folder.look(asideName(name, n), &st)) return n;  // free meanwhile
        if (S_ISDIR(st.st_mode) || !isUsersOwn(st)) continue;
        if (oldest == 0 || st.st_ctim.tv_sec < oldestSt.st_ctim.tv_sec ||
            (st.st_ctim.tv_sec == oldestSt.st_ctim.tv_sec && st.st_ctim.tv_nsec < oldestSt.st_ctim.tv_nsec)) {
            oldest = n;
            oldestSt = st;
        }
    }
    if (oldest == 0) return 0;
    struct stat now {};
    const QByteArray aside = native(asideName(name, oldest));
    // Removed only while the name still leads to the file looked at.
    if (!folder.look(asideName(name, oldest), &now) || !platform::sameInode(now, oldestSt) ||
        ::unlinkat(folder.fd(), aside.constData(), 0) != 0)
        return 0;
    return oldest;
}

// Whether the file `name` of the folder is a journal by its own first bytes, looked at as *file: no work file of a
// save begins so.
bool beginsAsJournalFile(const OpenedFolder& folder, const QString& name, struct stat* file) {
    const int fd = folder.openPlain(name);
    if (fd < 0) return false;
    char first[64];
    const ssize_t read = ::pread(fd, first, sizeof first, 0);
    const bool journal = read > 0 && ::fstat(fd, file) == 0 && savejournal::beginsAsJournal(QByteArray(first, read));
    ::close(fd);
    return journal;
}

// Renames `name` to `aside` in the folder, never over a file; false with errno set. A name of a work file's form
// (which a journal may name: platform/no_replace_rename.h) moves only where the file is itself a journal.
bool renameAsideNoReplace(const OpenedFolder& folder, const QString& name, const QString& aside) {
    struct stat journal {};
    const int err = !platform::isLeftoverWorkFile(name)
                        ? platform::renameWithoutReplacing(folder.fd(), native(name), folder.fd(), native(aside))
                    : beginsAsJournalFile(folder, name, &journal)
                        ? platform::moveWithoutReplacing(folder.fd(), native(name), journal, folder.fd(), native(aside))
                        : EPERM;
    errno = err;
    return err == 0;
}

}  // namespace

QString moveAside(const QString& path) {
    const QFileInfo info(path);
    const OpenedFolder folder(info.absolutePath());
    if (!folder.isOpen()) return {};
    const QString name = info.fileName();
    const auto asidePath = [&](int n) { return QDir(info.absolutePath()).filePath(asideName(name, n)); };
    for (int n = 1; n <= kMostMovedAside; ++n) {
        if (renameAsideNoReplace(folder, name, asideName(name, n))) return asidePath(n);
        if (errno != EEXIST) return {};
    }
    const int freed = freeOldestAside(folder, name);
    if (freed == 0 || !renameAsideNoReplace(folder, name, asideName(name, freed))) return {};
    return asidePath(freed);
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
