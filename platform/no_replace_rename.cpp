#include "platform/no_replace_rename.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_write.h"
#include "platform/same_file.h"
#include "platform/work_file_names.h"

namespace platform {

namespace {

std::atomic<int> g_refusedRename{0};
std::atomic<int> g_refusedLink{0};

// The answers by which a file system says it cannot rename without replacing (not that the name is taken).
bool flagRefused(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

// The answers by which a file system says it has no hard links (not that the name is taken, nor that it is full).
bool linksRefused(int err) { return err == EPERM || err == EOPNOTSUPP || err == ENOSYS; }

// The folder part of a name relative to a folder descriptor ("." for a name of that folder itself).
QByteArray folderPartOf(const QByteArray& name) {
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : name.left(slash);
}

// The last step: a look and a plain rename under the replacement lock of the folder of `to`.
int renameUnderFolderLock(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to) {
    const int folder = ::openat(toFolder, folderPartOf(to).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return errno;
    std::optional<FolderReplaceLock> lock;
    if (!holdsFolderReplaceLock(folder)) {
        lock.emplace(folder);
        if (!lock->held()) {
            ::close(folder);
            return EWOULDBLOCK;
        }
    }
    ::close(folder);
    struct stat there {};
    if (::fstatat(toFolder, to.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    return ::renameat(fromFolder, from.constData(), toFolder, to.constData()) == 0 ? 0 : errno;
}

}  // namespace

void setNoReplaceRefusal(int renameError, int linkError) {
    g_refusedRename = renameError;
    g_refusedLink = linkError;
}

int injectedLinkError() { return g_refusedLink.load(); }

int renameWithoutReplacing(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to,
                           const OwnFile* made) {
    if (namesWorkFile(from) && !(made && made->namedBy(from, fromFolder))) return EPERM;
    struct stat file {};
    if (::fstatat(fromFolder, from.constData(), &file, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    return moveWithoutReplacing(fromFolder, from, file, toFolder, to);
}

int moveWithoutReplacing(int fromFolder, const QByteArray& from, const struct stat& file, int toFolder,
                         const QByteArray& to) {
    struct stat named {};
    if (::fstatat(fromFolder, from.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (!sameInode(named, file)) return ESTALE;
    int err = g_refusedRename.load();
    if (err == 0) {
        if (::renameat2(fromFolder, from.constData(), toFolder, to.constData(), RENAME_NOREPLACE) == 0) return 0;
        err = errno;
    }
    if (!flagRefused(err)) return err;
    // The link of the name itself (a symbolic link is linked, not followed): EEXIST where `to` is taken.
    err = injectedLinkError();
    if (err == 0) {
        if (::linkat(fromFolder, from.constData(), toFolder, to.constData(), 0) == 0) {
            if (::unlinkat(fromFolder, from.constData(), 0) == 0) return 0;
            err = errno;
            ::unlinkat(toFolder, to.constData(), 0);
            return err;
        }
        err = errno;
    }
    if (!linksRefused(err)) return err;
    return renameUnderFolderLock(fromFolder, from, toFolder, to);
}

}  // namespace platform
