#pragma once
// A file system that refuses RENAME_NOREPLACE (as network mounts answer, EINVAL) or renameat2 itself
// (ENOSYS), with or without hard links, for the tests that run a table on such a file system as on the system's own
// (platform/no_replace_rename.h).
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>

#include "platform/no_replace_rename.h"

namespace testsupport {

// The refusal stands while the object lives (0: the system's own answers).
class ScopedNoReplaceRefusal {
public:
    explicit ScopedNoReplaceRefusal(int renameError, int linkError = 0) {
        platform::setNoReplaceRefusal(renameError, linkError);
    }
    ~ScopedNoReplaceRefusal() { platform::setNoReplaceRefusal(0); }
    ScopedNoReplaceRefusal(const ScopedNoReplaceRefusal&) = delete;
    ScopedNoReplaceRefusal& operator=(const ScopedNoReplaceRefusal&) = delete;
};

// A file system of a value-parameterised table.
struct FileSystem {
    const char* name;
    int renameError;
    int linkError = 0;
};
inline void PrintTo(const FileSystem& fs, std::ostream* os) { *os << fs.name; }

// The system's own, one that refuses the flag, and one that has neither the flag nor hard links (FUSE, some
// network mounts).
inline auto noReplaceFileSystems() {
    return ::testing::Values(FileSystem{"own", 0}, FileSystem{"noreplace_refused", EINVAL},
                             FileSystem{"no_hard_links", EINVAL, EPERM});
}

}  // namespace testsupport
