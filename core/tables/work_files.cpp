#include "core/tables/work_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/tables/file_calls.h"
#include "core/tables/journal_checks.h"
#include "core/tables/removal_permit.h"
#include "platform/atomic_write.h"
#include "platform/dbf/dbf_table.h"
#include "platform/no_replace_rename.h"
#include "platform/same_file.h"
#include "platform/system_error.h"

namespace {

using tablefiles::native;

// The byte whose lock holds a work file: far beyond the end of any table, apart from the table engine's
// append lock (0x7FFFFFF0).
constexpr off_t kHoldByte = 0x7FFFFFE0;

struct flock holdByte(short type) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kHoldByte;
    fl.l_len = 1;
    return fl;
}

// The system error every hold fails with, for tests (0: holds as the system gives them).
int& holdFault() {
    static int fault = 0;
    return fault;
}

// False with errno set when the file system refuses the lock.
bool hold(int fd) {
    if (holdFault() != 0) {
        errno = holdFault();
        return false;
    }
    struct flock fl = holdByte(F_RDLCK);
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Why a work file beside `target` could not be held: the folder and the system's reason.
QString holdRefusedText(const QString& target, int error) {
    return QDir::toNativeSeparators(QFileInfo(target).absolutePath()) +
           QStringLiteral(" klasöründe çalışma dosyası diğer programlara karşı tutulamadı (") +
           platform::systemErrorText(error) +
           QStringLiteral("); başka bir programın açılışı kaydı bozabileceği için hiçbir dosya değiştirilmedi.");
}

// Whether another open holds the file: the hold of a work file or an flock lock (the table engine's).
// A system without open file description locks knows no hold.
bool heldByAnother(int fd) {
    struct flock fl = holdByte(F_WRLCK);
    if (::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK) return true;
    return ::flock(fd, LOCK_EX | LOCK_NB) != 0;
}

// Whether /proc shows this process's descriptors, through which a hard link to an open file is made.
bool descriptorsShown() {
    static const bool shown = ::access("/proc/self/fd", X_OK) == 0;
    return shown;
}

QByteArray descriptorPath(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

// A name "<target>.tmpXXXXXX" given to the open file `fd`; false with errno set.
bool nameOpenFile(int fd, const QString& target, QByteArray* name) {
    return platform::makeUniquelyNamed(native(target) + ".tmp", QByteArray(), [fd](const QByteArray& candidate) {
               return ::linkat(AT_FDCWD, descriptorPath(fd).constData(), AT_FDCWD, candidate.constData(),
                               AT_SYMLINK_FOLLOW);
           }, name) >= 0;
}

}  // namespace

QString problemFileOfBackupWrite(const QString& fileName) {
    static const QRegularExpression form(QStringLiteral("^\\.(.+\\.PKD)\\.bak\\.[A-Za-z0-9]{6}$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(fileName);
    return match.hasMatch() ? match.captured(1) : QString();
}

WorkFileHold::~WorkFileHold() {
    if (fd_ >= 0) ::close(fd_);
}

bool WorkFileHold::named() const {
    struct stat held {}, named {};
    return ::fstat(fd_, &held) == 0 && ::lstat(native(path_).constData(), &named) == 0 && platform::sameInode(held, named);
}

bool WorkFileHold::renew(const platform::DbfTable& engine) {
    if (named()) return true;
    quint64 device = 0, inode = 0;
    if (!engine.openFile(&device, &inode)) return false;
    const int fd = openPlain(path_, O_RDWR);
    struct stat opened {};
    if (fd < 0 || ::fstat(fd, &opened) != 0 || quint64(opened.st_dev) != device || quint64(opened.st_ino) != inode ||
        !hold(fd)) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd_);
    fd_ = fd;
    return true;
}

void setWorkFileHoldFault(int error) { holdFault() = error; }

HeldWorkFile createWorkFile(const QString& target, QString* error) {
    QByteArray name;
    // A file without a name first, held, then named: no other program ever sees the name unheld.
    if (descriptorsShown()) {
        const QString folder = QFileInfo(target).absolutePath();
        const int fd = ::open(native(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (!hold(fd)) {
                const int err = errno;
                ::close(fd);
                *error = holdRefusedText(target, err);
                return nullptr;
            }
            platform::OwnFile own;
            if (platform::makeUniquelyNamed(native(target) + ".tmp", QByteArray(), [fd, &own](const QByteArray& candidate) {
                    const int err = platform::nameOwnFile(fd, candidate, &own);
                    errno = err;
                    return err == 0 ? 0 : -1;
                }, &name) >= 0)
                return HeldWorkFile(new WorkFileHold(QFile::decodeName(name), fd, true, std::move(own)));
            ::close(fd);
        }
    }
    // A file system without such files: made under its name and held at once, then checked to be still the
    // file under that name (a start that came between removed nothing this save needs).
    platform::OwnFile own;
    const int fd = platform::makeUniquelyNamed(native(target) + ".tmp", QByteArray(), [&own](const QByteArray& candidate) {
        return platform::createOwnFile(AT_FDCWD, candidate, O_RDWR, 0600, &own);
    }, &name);
    if (fd < 0) {
        *error = platform::systemErrorText(errno);
        return nullptr;
    }
    if (!hold(fd)) {
        *error = holdRefusedText(target, errno);
        removeOwnWorkFile(own);
        ::close(fd);
        return nullptr;
    }
    HeldWorkFile made(new WorkFileHold(QFile::decodeName(name), fd, true, std::move(own)));
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) != 0 || ::lstat(name.constData(), &named) != 0 || !platform::sameInode(opened, named)) {
        *error = platform::systemErrorText(ESTALE);
        return nullptr;
    }
    return made;
}

HeldWorkFile keepUnderWorkName(const QString& target, QString* error) {
    if (const int refused = platform::injectedLinkError()) {
        *error = platform::systemErrorText(refused);
        return nullptr;
    }
    const int fd = openPlain(target);
    if (fd < 0) {
        *error = platform::systemErrorText(errno ? errno : EINVAL);
        return nullptr;
    }
    // The hold is on the file, which the kept name shares: had before the name exists.
    if (!hold(fd)) {
        *error = holdRefusedText(target, errno);
        ::close(fd);
        return nullptr;
    }
    QByteArray name;
    bool named = false;
    if (descriptorsShown()) {
        named = nameOpenFile(fd, target, &name);
    } else {
        named = platform::makeUniquelyNamed(native(target) + ".tmp", QByteArray(), [&target](const QByteArray& candidate) {
                    return ::link(native(target).constData(), candidate.constData());
                }, &name) >= 0;
    }
    if (!named) {
        *error = platform::systemErrorText(errno);
        ::close(fd);
        return nullptr;
    }
    return HeldWorkFile(new WorkFileHold(QFile::decodeName(name), fd, false));
}

int openFreeFile(int folderFd, const QString& name, struct stat* opened) {
    struct stat looked {};
    const QByteArray entry = native(name);
    // A FIFO is never opened for reading: looked at first, and opened without waiting for a writer.
    if (::fstatat(folderFd, entry.constData(), &looked, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(looked.st_mode)) return -1;
    const int fd = ::openat(folderFd, entry.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, opened) != 0 || !S_ISREG(opened->st_mode) || heldByAnother(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool stillNamed(int folderFd, const QString& name, const struct stat& opened) {
    struct stat named {};
    return ::fstatat(folderFd, native(name).constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           platform::sameInode(opened, named);
}

