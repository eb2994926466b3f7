#include "platform/no_replace_rename.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<int> g_refusedRename{0};
std::atomic<int> g_refusedLink{0};

// The answers by which a file system says it cannot rename without replacing (not that the name is taken).
bool flagRefused(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

}  // namespace

void setNoReplaceRefusal(int renameError, int linkError) {
    g_refusedRename = renameError;
    g_refusedLink = linkError;
}

int renameWithoutReplacing(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to) {
    int err = g_refusedRename.load();
    if (err == 0) {
        if (::renameat2(fromFolder, from.constData(), toFolder, to.constData(), RENAME_NOREPLACE) == 0) return 0;
        err = errno;
    }
    if (!flagRefused(err)) return err;
    // The link of the name itself (a symbolic link is linked, not followed): EEXIST where `to` is taken.
    if (const int refusedLink = g_refusedLink.load(); refusedLink != 0) return refusedLink;
    if (::linkat(fromFolder, from.constData(), toFolder, to.constData(), 0) != 0) return errno;
    if (::unlinkat(fromFolder, from.constData(), 0) == 0) return 0;
    err = errno;
    ::unlinkat(toFolder, to.constData(), 0);
    return err;
}

}  // namespace platform
