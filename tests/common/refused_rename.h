#pragma once
// A file system that refuses RENAME_NOREPLACE (as network mounts answer, EINVAL) or renameat2 itself
// (ENOSYS), for the tests that run a table on such a file system as on the system's own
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
};
inline void PrintTo(const FileSystem& fs, std::ostream* os) { *os << fs.name; }

// The system's own, and one that refuses the flag.
inline auto noReplaceFileSystems() {
    return ::testing::Values(FileSystem{"own", 0}, FileSystem{"noreplace_refused", EINVAL});
}

}  // namespace testsupport
