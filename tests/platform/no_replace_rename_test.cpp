// The rename that never replaces a file, on a file system that has RENAME_NOREPLACE and on ones that
// refuse it (the flag or renameat2 itself), with and without hard links: a free name is taken by the very
// file, a taken name is never replaced, a symbolic link is renamed itself; any other failure comes back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/atomic_write.h"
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
        {"neither the flag nor hard links", EINVAL, EPERM},
        {"no link call (FUSE)", EINVAL, ENOSYS},
        {"neither renameat2 nor hard links", ENOSYS, EOPNOTSUPP},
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

// Any answer but a refusal of the flag or of hard links comes back (a full disk, a quota), and nothing changes.
TEST(NoReplaceRename, AFailureComesBackAndNothingChanges) {
    const Refusal failures[] = {
        {"the disk full", ENOSPC, 0},
        {"the quota reached", EDQUOT, 0},
        {"no flag, and the link finds the disk full", EINVAL, ENOSPC},
        {"no flag, and too many links", EINVAL, EMLINK},
    };
    for (const Refusal& f : failures) {
        SCOPED_TRACE(f.what);
        const testsupport::ScopedNoReplaceRefusal scoped(f.renameError, f.linkError);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(testsupport::writeBytes(dir.filePath("a"), "yeni"));
        EXPECT_EQ(platform::renameWithoutReplacing(AT_FDCWD, encoded(dir.filePath("a")), AT_FDCWD,
                                                   encoded(dir.filePath("b"))),
                  f.linkError != 0 ? f.linkError : f.renameError);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a"});
    }
}

// A file whose name has a work file's form, which a save's journal may name, is never moved by the rename unless it
// is handed that file as made here; moveWithoutReplacing, for a caller that holds another ground, moves the file it
// looked at only while the name still leads to it. Any other name moves as before, on every file system.
TEST(NoReplaceRename, AWorkFilesNameMovesOnlyOnItsGround) {
    const Refusal refusals[] = {{"the system's own answer", 0, 0}, {"no flag, no links", EINVAL, EPERM}};
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        const testsupport::ScopedNoReplaceRefusal scoped(r.renameError, r.linkError);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const auto names = [&dir] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
        platform::OwnFile own, other;
        const QString work = platform::createUniquelyNamedFile(dir.filePath("F1.PKD.tmp"), QString(), &own);
        const QString another = platform::createUniquelyNamedFile(dir.filePath(".F2.PKD."), QString(), &other);
        ASSERT_FALSE(work.isEmpty() || another.isEmpty());
        const QString stranger = dir.filePath("F3.PKD.tmpAb12Cd");
        ASSERT_TRUE(testsupport::writeBytes(stranger, "yabanci"));
        const QStringList before = names();

        EXPECT_EQ(platform::renameWithoutReplacing(AT_FDCWD, encoded(work), AT_FDCWD, encoded(dir.filePath("a"))), EPERM);
        EXPECT_EQ(platform::renameWithoutReplacing(AT_FDCWD, encoded(work), AT_FDCWD, encoded(dir.filePath("a")), &other),
                  EPERM);
        EXPECT_EQ(platform::renameWithoutReplacing(AT_FDCWD, encoded(stranger), AT_FDCWD, encoded(dir.filePath("a")), &own),
                  EPERM);
        EXPECT_EQ(names(), before);
        EXPECT_EQ(platform::renameWithoutReplacing(AT_FDCWD, encoded(work), AT_FDCWD, encoded(dir.filePath("a")), &own), 0);
        EXPECT_FALSE(QFileInfo::exists(work));
        EXPECT_TRUE(QFileInfo::exists(dir.filePath("a")));

        // The file looked at, whatever its name's form; another file under that name meanwhile stays.
        struct stat looked {}, strangerLooked {};
        ASSERT_EQ(::lstat(encoded(another).constData(), &looked), 0);
        ASSERT_EQ(::lstat(encoded(stranger).constData(), &strangerLooked), 0);
        EXPECT_EQ(platform::moveWithoutReplacing(AT_FDCWD, encoded(stranger), looked, AT_FDCWD, encoded(dir.filePath("b"))),
                  ESTALE);
        EXPECT_EQ(platform::moveWithoutReplacing(AT_FDCWD, encoded(stranger), strangerLooked, AT_FDCWD,
                                                 encoded(dir.filePath("a"))),
                  EEXIST);
        EXPECT_EQ(platform::moveWithoutReplacing(AT_FDCWD, encoded(stranger), strangerLooked, AT_FDCWD,
                                                 encoded(dir.filePath("b"))),
                  0);
        EXPECT_EQ(testsupport::readBytes(dir.filePath("b")), "yabanci");
        EXPECT_EQ(names(), (QStringList{QFileInfo(another).fileName(), "a", "b"}));
    }
}

// Without the flag or hard links the rename looks and renames under the folder's replacement lock; where this
// thread holds that lock already (a start taking a journal up), it does so at once, not waiting for itself.
TEST(NoReplaceRename, WithoutHardLinksItRenamesUnderTheFolderLockItsThreadHolds) {
    const testsupport::ScopedNoReplaceRefusal scoped(EINVAL, EPERM);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(testsupport::writeBytes(dir.filePath("a"), "yeni"));
    std::optional<platform::FolderReplaceLock> lock(std::in_place, dir.path(), 0);
    ASSERT_TRUE(lock->held());
    EXPECT_EQ(platform::renameWithoutReplacing(AT_FDCWD, encoded(dir.filePath("a")), AT_FDCWD, encoded(dir.filePath("b"))),
              0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"b"});
    // Another thread's rename waits for the lock until this thread lets it go.
    std::atomic<int> answer{-1};
    std::thread other([&] {
        answer = platform::renameWithoutReplacing(AT_FDCWD, encoded(dir.filePath("b")), AT_FDCWD, encoded(dir.filePath("c")));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(answer.load(), -1) << "renamed while another thread held the folder's lock";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"b"});
    lock.reset();
    other.join();
    EXPECT_EQ(answer.load(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"c"});
}

}  // namespace no_replace_rename_test
}  // namespace
