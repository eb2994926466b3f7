// Whole-file writes through a temporary file and a rename.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <thread>

#include "platform/atomic_write.h"
#include "platform/dbf/dbf_table.h"
#include "tests/common/test_support.h"

namespace {
namespace atomic_write_test {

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

TEST(AtomicWrite, TextsAreWrittenAsTheirOwnUtf8BytesWhateverCameBefore) {
    // The bytes are made in a buffer kept from write to write: a short text after a long one, an empty
    // one, and a text that another thread writes meanwhile must each give exactly their own bytes.
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/rapor.TXT";
    const QString texts[] = {QStringLiteral("ÇÖZÜM SONUÇLARI : uzun bir satır, şişmiş ğ ı İ\r\n").repeated(200),
                             QStringLiteral("kısa"), QString(), QStringLiteral("x"), QStringLiteral("€ 𝄞 dört baytlık")};
    for (const QString& text : texts) {
        ASSERT_TRUE(writeTextAtomically(file, text, FolderSync::Skip).ok());
        EXPECT_EQ(testsupport::readBytes(file), text.toUtf8()) << text.size();
        const QString other = tmp.path() + "/other.TXT";
        QString otherText = QStringLiteral("başka iş parçacığı ").repeated(50);
        std::thread writer([&] { ASSERT_TRUE(writeTextAtomically(other, otherText).ok()); });
        writer.join();
        EXPECT_EQ(testsupport::readBytes(other), otherText.toUtf8());
        EXPECT_EQ(testsupport::readBytes(file), text.toUtf8());
    }
    ASSERT_TRUE(writeTextAtomically(file, QStringLiteral("kısa").first(2)).ok());
    EXPECT_EQ(testsupport::readBytes(file), QByteArray("k\xc4\xb1"));
    // A failure writes nothing, as the byte form does.
    EXPECT_EQ(writeTextAtomically(tmp.path() + "/yok/rapor.TXT", texts[0]).failure, WriteFailure::FolderMissing);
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

// --- File modes -------------------------------------------------------------------------------------

namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Sets the umask for the life of the object.
struct ScopedUmask {
    explicit ScopedUmask(mode_t mask) : previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous); }
    mode_t previous;
};

}  // namespace

TEST(FileModes, NewFilesFollowTheUmaskAndRewritesKeepTheModeTheyReplace) {
    for (const mode_t mask : {mode_t(077), mode_t(022)}) {
        SCOPED_TRACE(mask);
        const ScopedUmask umaskScope(mask);
        QTemporaryDir dir;
        const mode_t fresh = 0666 & ~mask;
        EXPECT_EQ(platform::newFileMode(), fresh);

        // New files: a table, an index file and a whole-file write.
        const QString table = dir.filePath(QStringLiteral("T.DBF"));
        ASSERT_TRUE(platform::DbfTable::create(table, {{QStringLiteral("KOD"), 'C', 5, 0}}));
        EXPECT_EQ(modeOf(table), fresh);
        {
            platform::DbfTable t;
            ASSERT_TRUE(t.open(table));
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.fieldPut(1, QStringLiteral("a")));
            ASSERT_TRUE(t.createIndex(dir.filePath(QStringLiteral("T.CDX")), QStringLiteral("KOD"), QStringLiteral("KOD"), true));
        }
        EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("T.CDX"))), fresh);
        const QString text = dir.filePath(QStringLiteral("R.TXT"));
        ASSERT_TRUE(platform::writeFileAtomically(text, "x").ok());
        EXPECT_EQ(modeOf(text), fresh);

        // Rewrites keep the mode of the file they replace, whatever the umask.
        for (const QString& path : {table, text, dir.filePath(QStringLiteral("T.CDX"))})
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        ASSERT_TRUE(platform::DbfTable::create(table, {{QStringLiteral("KOD"), 'C', 5, 0}}));
        EXPECT_EQ(modeOf(table), mode_t(0640)) << "create over a table";
        {
            platform::DbfTable t;
            ASSERT_TRUE(t.open(table));
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.deleteRecord());
            ASSERT_TRUE(t.pack());
            ASSERT_TRUE(t.createIndex(dir.filePath(QStringLiteral("T.CDX")), QStringLiteral("KOD"), QStringLiteral("KOD"), true));
        }
        EXPECT_EQ(modeOf(table), mode_t(0640)) << "pack";
        EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("T.CDX"))), mode_t(0640)) << "index rewrite";
        ASSERT_TRUE(platform::writeFileAtomically(text, "y").ok());
        EXPECT_EQ(modeOf(text), mode_t(0640));

        const QString finished = dir.filePath(QStringLiteral("new"));
        ASSERT_TRUE(platform::writeFileAtomically(finished, "z").ok());
        ASSERT_TRUE(platform::replaceKeepingMode(finished, text).ok());
        EXPECT_EQ(modeOf(text), mode_t(0640)) << "a finished file put in the place of another";
        EXPECT_EQ(testsupport::readBytes(text), QByteArray("z"));
        EXPECT_FALSE(QFile::exists(finished));
        ASSERT_TRUE(platform::writeFileAtomically(finished, "w").ok());
        ASSERT_EQ(::chmod(QFile::encodeName(finished).constData(), 0600), 0);
        ASSERT_TRUE(platform::replaceKeepingMode(finished, dir.filePath(QStringLiteral("fresh"))).ok());
        EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("fresh"))), fresh) << "a new place: the umask's mode";
    }
}

TEST(FileModes, ARewriteKeepsModesTheUmaskWouldCut) {
    // The temporary file is created with the replaced file's bits, which the umask cuts: they must be
    // whole again before the rename, read-only files and files for others included.
    const ScopedUmask umaskScope(077);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("R.TXT"));
    for (const mode_t mode : {mode_t(0644), mode_t(0604), mode_t(0444), mode_t(0666), mode_t(0600), mode_t(0755)}) {
        SCOPED_TRACE(mode);
        QFile::remove(file);  // a read-only file of the case before
        ASSERT_TRUE(testsupport::writeBytes(file, "old"));
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
        ASSERT_TRUE(platform::writeFileAtomically(file, "new", platform::FolderSync::Skip).ok());
        EXPECT_EQ(modeOf(file), mode);
        EXPECT_EQ(testsupport::readBytes(file), QByteArray("new"));
        EXPECT_EQ(filesIn(dir.path()), QStringList({QStringLiteral("R.TXT")}));
    }
}

TEST(FileModes, AnNFieldWhoseDecimalsAreNotBelowItsWidthIsRefusedAtOpen) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("N.DBF"));
    ASSERT_TRUE(platform::DbfTable::create(path, {{QStringLiteral("DEGER"), 'N', 6, 2}}));
    // The descriptor's decimals byte (field 1 at offset 32, decimals at 17) made equal to the width.
    QByteArray bytes = testsupport::readBytes(path);
    for (const int decimals : {6, 7, 2}) {
        bytes[32 + 17] = char(decimals);
        ASSERT_TRUE(testsupport::writeBytes(path, bytes));
        platform::DbfTable t;
        const bool opened = t.open(path);
        EXPECT_EQ(opened, decimals < 6) << decimals;
        if (!opened) {
            EXPECT_EQ(t.status().code, platform::DbfError::BadFormat);
            EXPECT_TRUE(t.status().description.contains(QStringLiteral("DEGER"))) << t.status().description.toStdString();
        }
    }
}

}  // namespace atomic_write_test
}  // namespace
