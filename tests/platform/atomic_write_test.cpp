// Whole-file writes through a temporary file and a rename.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "platform/atomic_write.h"
#include "tests/common/test_support.h"

using namespace platform;

namespace {
QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System); }
}  // namespace

TEST(AtomicWrite, CreatesAndReplacesWithoutLeftovers) {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/rapor.TXT";
    ASSERT_TRUE(writeFileAtomically(file, "first version, the longer one").ok());
    ASSERT_TRUE(writeFileAtomically(file, "second").ok());
    EXPECT_EQ(testsupport::readBytes(file), "second");
    ASSERT_TRUE(writeFileAtomically(file, QByteArray()).ok());
    EXPECT_EQ(testsupport::readBytes(file), QByteArray());
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(filesIn(tmp.path()), QStringList({"rapor.TXT"}));
}

TEST(AtomicWrite, ReplacedFileKeepsItsPermissions) {
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/keep.ini";
    ASSERT_TRUE(testsupport::writeBytes(file, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(file, "new").ok());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(AtomicWrite, FailuresLeaveTheOldFileAndNoTemporaryFile) {
    QTemporaryDir tmp;
    // The folder is missing.
    WriteResult r = writeFileAtomically(tmp.path() + "/no/such/folder/x.TXT", "x");
    EXPECT_EQ(r.failure, WriteFailure::FolderMissing);
    EXPECT_FALSE(r.errorText.isEmpty());
    // The "folder" is a file.
    ASSERT_TRUE(testsupport::writeBytes(tmp.path() + "/plain", "keep"));
    r = writeFileAtomically(tmp.path() + "/plain/x.TXT", "x");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(testsupport::readBytes(tmp.path() + "/plain"), "keep");
    // The target's name is taken by a folder with contents: nothing is replaced.
    QDir().mkpath(tmp.path() + "/taken.TXT/inner");
    r = writeFileAtomically(tmp.path() + "/taken.TXT", "x");
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(QFileInfo(tmp.path() + "/taken.TXT/inner").isDir());
    EXPECT_EQ(filesIn(tmp.path()), QStringList({"plain"}));
}
