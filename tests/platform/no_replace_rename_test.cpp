// The rename that never replaces a file, on a file system that has RENAME_NOREPLACE and on ones that
// refuse it (the flag or renameat2 itself), with and without hard links: a free name is taken by the very
// file, a taken name is never replaced, a symbolic link is renamed itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/no_replace_rename.h"
#include "tests/common/refused_rename.h"
#include "tests/common/test_support.h"

namespace {
namespace no_replace_rename_test {

struct Refusal {
    const char* what;
    int renameError, linkError;
};

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

TEST(NoReplaceRename, TakesOnlyAFreeNameOnEveryFileSystem) {
    const Refusal refusals[] = {
        {"the system's own answer", 0, 0},
        {"the flag refused (a network mount)", EINVAL, 0},
        {"renameat2 unknown", ENOSYS, 0},
        {"not supported", EOPNOTSUPP, 0},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        const testsupport::ScopedNoReplaceRefusal scoped(r.renameError, r.linkError);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString from = dir.filePath("a"), to = dir.filePath("b"), taken = dir.filePath("c");
        ASSERT_TRUE(testsupport::writeBytes(from, "yeni"));
        ASSERT_TRUE(testsupport::writeBytes(taken, "baskasi"));
        struct stat before {}, after {};
        ASSERT_EQ(::stat(encoded(from).constData(), &before), 0);

        // A taken name: nothing changes.
        EXPECT_EQ(platform::renameWithoutReplacing(AT_FDCWD, encoded(from), AT_FDCWD, encoded(taken)), EEXIST);
        EXPECT_EQ(testsupport::readBytes(taken), "baskasi");
        EXPECT_EQ(testsupport::readBytes(from), "yeni");

        // A free name: the very file under it, alone.
        EXPECT_EQ(platform::renameWithoutReplacing(AT_FDCWD, encoded(from), AT_FDCWD, encoded(to)), 0);
        EXPECT_FALSE(QFileInfo::exists(from));
        ASSERT_EQ(::stat(encoded(to).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_nlink, 1u);

        // A symbolic link is renamed itself, through a folder descriptor; what it leads to stays.
        ASSERT_TRUE(QFile::link(to, dir.filePath("link")));
        const int folder = ::open(encoded(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        EXPECT_EQ(platform::renameWithoutReplacing(folder, "link", folder, "link2"), 0);
        ::close(folder);
        EXPECT_EQ(QFileInfo(dir.filePath("link2")).symLinkTarget(), to);
        EXPECT_FALSE(QFileInfo(dir.filePath("link")).isSymLink());
        EXPECT_EQ(testsupport::readBytes(to), "yeni");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System, QDir::Name), (QStringList{"b", "c", "link2"}));
    }
}

// Without the flag and without hard links there is no rename that cannot replace: the link's answer comes
// back and nothing changes.
TEST(NoReplaceRename, WithoutTheFlagOrHardLinksNothingChanges) {
    const testsupport::ScopedNoReplaceRefusal scoped(EINVAL, EPERM);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(testsupport::writeBytes(dir.filePath("a"), "yeni"));
    EXPECT_EQ(platform::renameWithoutReplacing(AT_FDCWD, encoded(dir.filePath("a")), AT_FDCWD, encoded(dir.filePath("b"))),
              EPERM);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a"});
}

}  // namespace no_replace_rename_test
}  // namespace
