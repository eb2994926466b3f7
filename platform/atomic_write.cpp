#include "platform/atomic_write.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists() || !folderInfo.isDir()) return failure(WriteFailure::FolderMissing, ENOENT);
    if (target.isDir()) return failure(WriteFailure::IoError, EISDIR);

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

    struct stat old {};
    const QByteArray encoded = QFile::encodeName(target.absoluteFilePath());
    const mode_t mode = ::stat(encoded.constData(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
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

}  // namespace platform
