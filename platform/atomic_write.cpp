#include "platform/atomic_write.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

WriteResult failure(WriteFailure kind, int err) {
    WriteResult r;
    r.failure = kind;
    r.errorText = QString::fromLocal8Bit(std::strerror(err));
    return r;
}

WriteFailure kindOf(int err) {
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: return WriteFailure::PermissionDenied;
    case ENOENT:
    case ENOTDIR: return WriteFailure::FolderMissing;
    default: return WriteFailure::IoError;
    }
}

// Makes a rename in the folder durable; a folder that cannot be synced does not undo the write.
void syncFolder(const QString& folder) {
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

}  // namespace

WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes, FolderSync folderSync) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    // One look at the target gives both what a folder of that name means (nothing is written) and the
    // permission bits a replaced file keeps; a missing or unusable folder shows in the temporary file's
    // creation below.
    struct stat old {};
    const QByteArray encoded = QFile::encodeName(target.absoluteFilePath());
    const bool replacing = ::stat(encoded.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) return failure(WriteFailure::IoError, EISDIR);
    const mode_t mode = replacing ? (old.st_mode & 07777) : newFileMode();

    QByteArray tmpl = QFile::encodeName(folder + QLatin1String("/.") + target.fileName() + QLatin1String(".XXXXXX"));
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        const int err = errno;
        return failure(kindOf(err), err);
    }
    auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(tmpl.constData());
        return failure(kindOf(err), err);
    };

    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(errno);
        }
        p += n;
        left -= n;
    }

    if (::fchmod(fd, mode) != 0) return abandon(errno);
    if (::fsync(fd) != 0) return abandon(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmpl.constData());
        return failure(kindOf(err), err);
    }
    if (::rename(tmpl.constData(), encoded.constData()) != 0) {
        const int err = errno;
        ::unlink(tmpl.constData());
        return failure(kindOf(err), err);
    }
    if (folderSync == FolderSync::Sync) syncFolder(folder);
    return {};
}

unsigned newFileMode() {
    // umask() can only be read by setting it; the value is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

WriteResult replaceKeepingMode(const QString& finished, const QString& target) {
    const QByteArray from = QFile::encodeName(finished);
    const QByteArray to = QFile::encodeName(target);
    struct stat old {};
    const mode_t mode = ::stat(to.constData(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    if (::chmod(from.constData(), mode) != 0) {
        const int err = errno;
        return failure(kindOf(err), err);
    }
    if (::rename(from.constData(), to.constData()) != 0) {
        const int err = errno;
        return failure(kindOf(err), err);
    }
    syncFolder(QFileInfo(target).absolutePath());
    return {};
}

QString replacementTarget(const QString& path) {
    QString current = path;
    // A loop of links ends the walk where it stands: the rename then fails with the system's reason.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink()) return current;
        const QString next = info.symLinkTarget();
        if (next.isEmpty()) return current;
        current = next;
    }
    return current;
}

FolderReplaceLock::FolderReplaceLock(const QString& folder, int waitMs) {
    const QString path = folder.isEmpty() ? QStringLiteral(".") : folder;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        errorText_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    for (int waited = 0;; waited += 20) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (waited >= waitMs) break;
        QThread::msleep(20);
    }
    errorText_ = QStringLiteral("Klasör başka bir program tarafından kullanılıyor: ") + QDir::toNativeSeparators(path);
    ::close(fd);
}

FolderReplaceLock::~FolderReplaceLock() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

}  // namespace platform
