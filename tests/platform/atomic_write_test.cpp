// Whole-file writes through a temporary file and a rename.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <thread>
#include <utility>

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

// A name of a work file's form ("<file>.tmpXXXXXX", ".<file>.XXXXXX"...) may hold the only copy of a save, which a
// journal knows by that name alone: each writer over a name writes under one only where it is handed the file there
// as made here (OwnFile), and refuses otherwise, saying why, with the file there as it was. The table engine's
// writers hand the caller's OwnFile on to the file they put there. Any other name is written without one.
TEST(AtomicWrite, AWriterOverANameOfAWorkFilesFormNeedsTheFileMadeThere) {
    const QList<DbfField> fields = {{QStringLiteral("AD"), 'C', 10, 0}};
    struct Writer {
        const char* name;
        bool table;  // it writes a table, over a table
        // Writes over `target`, handed `made`: empty when written, else why not.
        std::function<QString(const QString& target, OwnFile* made)> write;
    };
    const auto textOf = [](const WriteResult& r) {
        if (r.ok()) return QString();
        EXPECT_EQ(r.failure, WriteFailure::WorkFileName) << r.errorText.toStdString();
        return r.errorText;
    };
    const auto finished = [](const QString& target) {
        const QString path = QFileInfo(target).absolutePath() + QStringLiteral("/bitmis.TXT");
        EXPECT_TRUE(testsupport::writeBytes(path, "bitmis"));
        return path;
    };
    const Writer writers[] = {
        {"writeFileAtomically", false,
         [&](const QString& target, OwnFile* made) {
             return textOf(writeFileAtomically(target, "yeni", FolderSync::Skip, made));
         }},
        {"writeTextAtomically", false,
         [&](const QString& target, OwnFile* made) {
             return textOf(writeTextAtomically(target, QStringLiteral("yeni"), FolderSync::Skip, made));
         }},
        {"replaceKeepingMode", false,
         [&](const QString& target, OwnFile* made) { return textOf(replaceKeepingMode(finished(target), target, made)); }},
        {"replaceKeepingMode, the finished file held open", false,
         [&](const QString& target, OwnFile* made) {
             const QString path = finished(target);
             const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
             const QString why = textOf(replaceKeepingMode(fd, path, target, made));
             ::close(fd);
             return why;
         }},
        {"DbfTable::create", true,
         [&](const QString& target, OwnFile* made) {
             DbfStatus status;
             return DbfTable::create(target, fields, &status, made) ? QString() : status.description;
         }},
        {"DbfTable::pack", true,
         [&](const QString& target, OwnFile* made) {
             DbfTable table;
             if (!table.open(target)) return QStringLiteral("açılamadı");
             table.knowAsMade(made);
             return table.pack() ? QString() : table.status().description;
         }},
    };
    const auto inode = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        QTemporaryDir dir;
        // A file of the writer's kind under a name: made under it on the file made there (`made`), or made under
        // another name and put there.
        const auto put = [&](const QString& path, OwnFile* made) {
            const QString elsewhere = made ? path : dir.filePath(QStringLiteral("elsewhere"));
            if (!made) {
                ASSERT_TRUE(testsupport::writeBytes(elsewhere, "eski"));
            }
            if (writer.table) {
                ASSERT_TRUE(DbfTable::create(elsewhere, fields, nullptr, made));
            }
            if (!made) {
                ASSERT_EQ(::rename(QFile::encodeName(elsewhere).constData(), QFile::encodeName(path).constData()), 0);
            }
        };

        // Any other name: written without a ground.
        const QString plain = dir.filePath(QStringLiteral("ORNEK.PKD"));
        put(plain, nullptr);
        EXPECT_EQ(writer.write(plain, nullptr), QString());

        // A work file's name: refused without the file made there, with another file made here, or over a file
        // not made here; written with the file made there.
        OwnFile own, other;
        const QString work = createUniquelyNamedFile(dir.filePath(QStringLiteral("ORNEK.PKD.tmp")), QString(), &own);
        const QString another = createUniquelyNamedFile(dir.filePath(QStringLiteral("BASKA.PKD.tmp")), QString(), &other);
        ASSERT_FALSE(work.isEmpty() || another.isEmpty());
        put(work, &own);
        const QString stranger = dir.filePath(QStringLiteral(".YABANCI.PKD.Ab12Cd"));
        put(stranger, nullptr);
        for (const auto& [target, made] : {std::pair{work, static_cast<OwnFile*>(nullptr)}, std::pair{work, &other},
                                           std::pair{stranger, &own}}) {
            const QByteArray before = testsupport::readBytes(target);
            const ino_t was = inode(target);
            const QString why = writer.write(target, made);
            EXPECT_TRUE(why.contains(QFileInfo(target).fileName()) &&
                        why.contains(QStringLiteral("çalışma dosyalarının adı")))
                << why.toStdString();
            EXPECT_EQ(inode(target), was) << target.toStdString();
            EXPECT_EQ(testsupport::readBytes(target), before) << target.toStdString();
        }
        const ino_t was = inode(work);
        EXPECT_EQ(writer.write(work, &own), QString());
        EXPECT_NE(inode(work), was) << "a new file under the name";
        // The engine's own file under the name is handed on: written again on it.
        EXPECT_EQ(own.namedBy(QFile::encodeName(work)), writer.table);
        if (writer.table) {
            EXPECT_EQ(writer.write(work, &own), QString());
        }

        // A work file's name that no file has: nothing is made under it without a ground.
        if (writer.table && std::string(writer.name) == "DbfTable::pack") continue;
        const QString none = dir.filePath(QStringLiteral("YOK.PKD.tmpZz99Yy"));
        EXPECT_NE(writer.write(none, nullptr), QString());
        EXPECT_FALSE(QFileInfo::exists(none));
    }
}

// Only an unnamed file (made with O_TMPFILE) is named as made here: a file that has a name is refused and gets no
// other.
TEST(AtomicWrite, OnlyAFileWithoutANameIsNamedAsMadeHere) {
    QTemporaryDir dir;
    const QString named = dir.filePath(QStringLiteral("ORNEK.PKD"));
    ASSERT_TRUE(testsupport::writeBytes(named, "eski"));
    const int fd = ::open(QFile::encodeName(named).constData(), O_RDWR);
    OwnFile own;
    const QByteArray second = QFile::encodeName(dir.filePath(QStringLiteral("ORNEK.PKD.tmpAb12Cd")));
    EXPECT_EQ(nameOwnFile(fd, second, &own), EINVAL);
    ::close(fd);
    EXPECT_FALSE(own);
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(second)));

    const int unnamed = ::open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_RDWR, 0600);
    ASSERT_GE(unnamed, 0);
    ASSERT_TRUE(writeAllBytes(unnamed, "yeni"));
    EXPECT_EQ(nameOwnFile(unnamed, QFile::encodeName(named), &own), EEXIST) << "never over a file";
    EXPECT_EQ(testsupport::readBytes(named), "eski");
    EXPECT_FALSE(own);
    ASSERT_EQ(nameOwnFile(unnamed, second, &own), 0);
    ::close(unnamed);
    EXPECT_TRUE(own.namedBy(second));
    EXPECT_EQ(testsupport::readBytes(QFile::decodeName(second)), "yeni");
}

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
