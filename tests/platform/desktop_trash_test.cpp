// The record of a move into the desktop's trash whose file did not arrive, where even its removal failed (a
// disk turned read-only between the record and the move): the next move into that trash removes it by its
// mark, and nothing but the records this code marked; a move in progress is never taken for one that failed.
// What the system tells of a trash before anything moves (knownRefusal) against what the move then meets.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/desktop_trash.h"
#include "tests/common/test_support.h"

namespace {
namespace desktop_trash_test {

using testsupport::readBytes;
using testsupport::writeBytes;

// The home trash in a folder of the test's (XDG_DATA_HOME), files to move in another, the faults taken back at
// the end.
class DesktopTrash : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop_.isValid() && files_.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(desktop_.path()));
    }
    void TearDown() override {
        platform::setTrashFault({});
        qunsetenv("XDG_DATA_HOME");
    }

    QString trash(const QString& part) const { return desktop_.filePath("Trash/" + part); }
    QString file(const QString& name) const { return files_.filePath(name); }

    // Moves the file `name` of the files' folder into the trash.
    platform::TrashMove move(const QString& name) const {
        const int folder = ::open(QFile::encodeName(files_.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat opened {};
        EXPECT_EQ(::fstatat(folder, QFile::encodeName(name).constData(), &opened, AT_SYMLINK_NOFOLLOW), 0) << name.toStdString();
        const platform::TrashMove moved = platform::moveToTrash(folder, files_.path(), name, opened);
        ::close(folder);
        return moved;
    }

    // The names of info/ and of files/, hidden ones too, sorted.
    QStringList info() const { return sorted(QDir(trash("info")).entryList(QDir::Files | QDir::Hidden | QDir::System)); }
    QStringList filed() const { return sorted(QDir(trash("files")).entryList(QDir::Files | QDir::Hidden | QDir::System)); }
    static QStringList sorted(QStringList names) {
        names.sort();
        return names;
    }

    QTemporaryDir desktop_, files_;
};

QString markOf(const QString& record) { return "." + record + platform::kTrashMarkSuffix; }

// A move that leaves its record behind, because the removal of the record failed too, and the next move into that
// trash: the record and its mark go then, a user's own records (one without its file, one beside a file of a
// mark's name that is no second name of it) stay, and a record whose file arrived keeps its record, only its mark
// going.
TEST_F(DesktopTrash, ARecordWhoseFileNeverArrivedGoesAtTheNextMoveIntoThatTrashAndNoOtherRecord) {
    const struct {
        const char* name;
        QByteArray failingStep;  // besides every removal of a record or a mark, refused with EROFS
        int error;
        bool moved;
    } rows[] = {
        {"the move refused, the disk read-only", "move", EROFS, false},
        {"the record not written, the disk full", "write", ENOSPC, false},
        {"the move made, its mark not removed", "", 0, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(QDir(trash("")).removeRecursively());
        ASSERT_TRUE(writeBytes(file("a.txt"), "a"));
        ASSERT_TRUE(writeBytes(file("b.txt"), "b"));
        ASSERT_TRUE(QDir().mkpath(trash("info")) && QDir().mkpath(trash("files")));
        // A user's record whose file is gone, and one with its file beside a file of a mark's name with the same
        // bytes.
        const QByteArray userRecord = "[Trash Info]\nPath=/elsewhere/u.txt\nDeletionDate=2024-01-02T03:04:05\n";
        ASSERT_TRUE(writeBytes(trash("info/u.txt.trashinfo"), userRecord));
        ASSERT_TRUE(writeBytes(trash("info/v.txt.trashinfo"), userRecord));
        ASSERT_TRUE(writeBytes(trash("files/v.txt"), "v"));
        ASSERT_TRUE(writeBytes(trash("info/" + markOf("v.txt.trashinfo")), userRecord));

        platform::setTrashFault([&](const QByteArray& step) {
            return step == "drop" ? EROFS : step == r.failingStep ? r.error : 0;
        });
        const platform::TrashMove first = move("a.txt");
        platform::setTrashFault({});
        ASSERT_EQ(first.moved(), r.moved) << first.error;
        if (!r.moved) {
            EXPECT_EQ(first.error, r.error);
            EXPECT_EQ(readBytes(file("a.txt")), "a") << "the file stays";
        }
        const QStringList userOwn = {markOf("v.txt.trashinfo"), "u.txt.trashinfo", "v.txt.trashinfo"};
        EXPECT_EQ(info(), sorted(userOwn + QStringList{markOf("a.txt.trashinfo"), "a.txt.trashinfo"}))
            << "the record and its mark stay while they cannot be removed";

        const platform::TrashMove second = move("b.txt");
        ASSERT_TRUE(second.moved()) << second.error;
        QStringList records = userOwn + QStringList{"b.txt.trashinfo"};
        QStringList inFiles = {"b.txt", "v.txt"};
        if (r.moved) {
            records.append("a.txt.trashinfo");
            inFiles.append("a.txt");
        }
        EXPECT_EQ(info(), sorted(records));
        EXPECT_EQ(filed(), sorted(inFiles));
        EXPECT_EQ(readBytes(trash("info/u.txt.trashinfo")), userRecord);
        EXPECT_EQ(readBytes(trash("info/v.txt.trashinfo")), userRecord);
        EXPECT_EQ(readBytes(trash("info/" + markOf("v.txt.trashinfo"))), userRecord);
        if (r.moved) {
            EXPECT_EQ(readBytes(trash("files/a.txt")), "a");
        } else {
            // The file that stayed goes under its own name once the trash takes it.
            const platform::TrashMove again = move("a.txt");
            ASSERT_TRUE(again.moved()) << again.error;
            EXPECT_EQ(again.trashedAs, trash("files/a.txt"));
            EXPECT_TRUE(readBytes(trash("info/a.txt.trashinfo")).contains("/a.txt\n"));
        }
    }
}

// A second move into the trash while a first one's file is on its way (as another program's start may make one):
// the first record, marked and not yet beside its file, is held, so the second leaves it; both end whole.
TEST_F(DesktopTrash, AMoveOnItsWayIsNotTakenForOneThatFailed) {
    ASSERT_TRUE(writeBytes(file("a.txt"), "a"));
    ASSERT_TRUE(writeBytes(file("b.txt"), "b"));
    int moves = 0;
    QStringList infoWhileOnItsWay;
    platform::TrashMove second;
    platform::setTrashFault([&](const QByteArray& step) {
        if (step == "move" && ++moves == 1) {
            infoWhileOnItsWay = info();
            second = move("b.txt");
        }
        return 0;
    });
    const platform::TrashMove first = move("a.txt");
    platform::setTrashFault({});
    EXPECT_EQ(infoWhileOnItsWay, (QStringList{markOf("a.txt.trashinfo"), "a.txt.trashinfo"}));
    ASSERT_TRUE(first.moved()) << first.error;
    ASSERT_TRUE(second.moved()) << second.error;
    EXPECT_EQ(info(), (QStringList{"a.txt.trashinfo", "b.txt.trashinfo"}));
    EXPECT_EQ(filed(), (QStringList{"a.txt", "b.txt"}));
}

// Every entry below `folder` (none where it is not there), as paths below it, sorted.
QStringList tree(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) entries.append(QDir(folder).relativeFilePath(it.next()));
    entries.sort();
    return entries;
}

bool changeOwner(const QString& path, uid_t owner) {
    return ::lchown(QFile::encodeName(path).constData(), owner, ::getegid()) == 0;
}

// The trash folder `trash` with its files/ and info/ made.
bool trashMade(const QString& trash) { return QDir().mkpath(trash + "/files") && QDir().mkpath(trash + "/info"); }

// The file "a.txt" of `folder` (holding "a") as the system's foresight and then the move answer for it: both give
// `error`, the file staying where it is and nothing made or left in `trash`; or, with 0, the move takes it into
// `trash`.
void expectForeseenAsMoved(const QString& folder, const QString& trash, int error) {
    const QStringList before = tree(trash);
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct stat file {};
    ASSERT_EQ(::fstatat(fd, "a.txt", &file, AT_SYMLINK_NOFOLLOW), 0);
    const int foreseen = platform::knownRefusal(fd, folder, file);
    const platform::TrashMove moved = platform::moveToTrash(fd, folder, "a.txt", file);
    ::close(fd);
    EXPECT_EQ(foreseen, error) << std::strerror(foreseen);
    if (error == 0) {
        ASSERT_TRUE(moved.moved()) << std::strerror(moved.error);
        EXPECT_EQ(QFileInfo(moved.trashedAs).canonicalPath(), QDir(trash + "/files").canonicalPath());
        EXPECT_EQ(readBytes(moved.trashedAs), "a");
        EXPECT_FALSE(QFileInfo::exists(folder + "/a.txt"));
        return;
    }
    EXPECT_EQ(moved.outcome, platform::TrashMove::Outcome::Refused);
    EXPECT_EQ(moved.error, error) << std::strerror(moved.error);
    EXPECT_EQ(readBytes(folder + "/a.txt"), "a") << "the file stays";
    EXPECT_EQ(tree(trash), before) << "nothing made in the trash";
}

// The home trash as the system leaves it on the test's own disk: what it tells before anything moves is what the move
// meets, each refusal known without a folder or record made, and a trash it can take is taken.
TEST_F(DesktopTrash, WhatTheSystemTellsOfTheHomeTrashIsWhatTheMoveMeets) {
    ASSERT_EQ(::geteuid(), 0u) << "the test runs as root, to give a folder to another user";
    const QString home = desktop_.path(), trash = home + "/Trash";
    const struct {
        const char* name;
        std::function<QString()> make;  // the trash the move takes
        int error;
    } rows[] = {
        {"no trash yet", [&] { return trash; }, 0},
        {"the trash there", [&] { return trashMade(trash) ? trash : QString(); }, 0},
        {"the data folder not there yet",
         [&] {
             qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/noch/nicht"));
             return home + "/noch/nicht/Trash";
         },
         0},
        {"the trash another user's",
         [&] { return QDir().mkpath(trash) && changeOwner(trash, 65534) ? trash : QString(); }, EPERM},
        {"info/ another user's",
         [&] { return trashMade(trash) && changeOwner(trash + "/info", 65534) ? trash : QString(); }, EPERM},
        {"files/ a link to a folder of the user's",
         [&] {
             return QDir().mkpath(home + "/elsewhere") && QDir().mkpath(trash) &&
                            QFile::link(home + "/elsewhere", trash + "/files")
                        ? trash
                        : QString();
         },
         ENOTDIR},
        {"info/ a file",
         [&] {
             return QDir().mkpath(trash + "/files") && writeBytes(trash + "/info", "no folder") ? trash : QString();
         },
         ENOTDIR},
        {"the data folder a file",
         [&] {
             qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/data"));
             return writeBytes(home + "/data", "no folder") ? home + "/data/Trash" : QString();
         },
         ENOTDIR},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(QDir(home).removeRecursively() && QDir().mkpath(home));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home));
        const QString taken = r.make();
        ASSERT_FALSE(taken.isEmpty());
        ASSERT_TRUE(writeBytes(files_.filePath("a.txt"), "a"));
        expectForeseenAsMoved(files_.path(), taken, r.error);
    }
}

// A tmpfs of its own on a folder of the test's while the case runs (`mounted`: the system let it be mounted).
class ScopedTmpfs {
public:
    explicit ScopedTmpfs(const QByteArray& options) {
        const char* data = options.isEmpty() ? nullptr : options.constData();
        const QByteArray at = QFile::encodeName(dir_.path());
        mounted_ = dir_.isValid() && ::mount("tmpfs", at.constData(), "tmpfs", MS_NOSUID | MS_NODEV, data) == 0;
        error_ = mounted_ ? 0 : errno;
    }
    ~ScopedTmpfs() {
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;
    bool mounted() const { return mounted_; }
    int error() const { return error_; }
    QString path() const { return dir_.path(); }
    bool turnReadOnly() const {
        return ::mount(nullptr, QFile::encodeName(dir_.path()).constData(), nullptr,
                       MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    int error_ = 0;
};

// Whatever `write` writes until the file system refuses it with ENOSPC.
bool filledUp(const std::function<bool(int n)>& write) {
    for (int n = 0; n < 100000; ++n)
        if (!write(n)) return errno == ENOSPC;
    return false;
}

// The trashes of file systems as the system tells of them (statvfs, another file system): read-only, full, without
// inodes, files/ on another one, and another file system than the home's with its top trashes usable or not. Each
// file system is a tmpfs mounted for the case.
TEST_F(DesktopTrash, WhatTheSystemTellsOfAFileSystemsTrashIsWhatTheMoveMeets) {
    {
        const ScopedTmpfs probe("size=64k");
        if (!probe.mounted())
            GTEST_SKIP() << "no tmpfs may be mounted here: " << std::strerror(probe.error());
    }
    const QString disk = desktop_.path();
    const QByteArray uid = QByteArray::number(qulonglong(::geteuid()));
    // In each: the folder of the file made first (`files`), then what `make` makes, which gives the trash the move
    // takes.
    const struct {
        const char* name;
        QByteArray options;
        bool homeThere;  // the home's data folder on the tmpfs too (the home trash), else on the disk
        std::function<QString(const ScopedTmpfs& fs, const QString& files)> make;
        int error;
    } rows[] = {
        {"the home trash on a read-only file system", "", true,
         [](const ScopedTmpfs& fs, const QString&) {
             const QString trash = fs.path() + "/data/Trash";
             return trashMade(trash) && fs.turnReadOnly() ? trash : QString();
         },
         EROFS},
        {"read-only, no trash yet", "", true,
         [](const ScopedTmpfs& fs, const QString&) {
             return QDir().mkpath(fs.path() + "/data") && fs.turnReadOnly() ? fs.path() + "/data/Trash" : QString();
         },
         EROFS},
        {"full", "size=64k", true,
         [](const ScopedTmpfs& fs, const QString&) {
             const QString trash = fs.path() + "/data/Trash";
             if (!trashMade(trash)) return QString();
             QFile fill(fs.path() + "/fill");
             if (!fill.open(QIODevice::WriteOnly)) return QString();
             const QByteArray block(4096, 'x');
             const auto written = [&](int) {
                 return ::write(fill.handle(), block.constData(), block.size()) == block.size();
             };
             return filledUp(written) ? trash : QString();
         },
         ENOSPC},
        {"no inode left", "nr_inodes=32", true,
         [](const ScopedTmpfs& fs, const QString&) {
             const QString trash = fs.path() + "/data/Trash";
             if (!trashMade(trash)) return QString();
             return filledUp([&](int n) {
                        const int fd = ::open(QFile::encodeName(fs.path() + QString("/%1").arg(n)).constData(),
                                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                        return fd >= 0 && ::close(fd) == 0;
                    })
                        ? trash
                        : QString();
         },
         ENOSPC},
        {"the home trash's files/ another file system", "", false,
         [&disk](const ScopedTmpfs& fs, const QString&) {
             // The tmpfs moved to stand as files/: the file lies on the disk beside the home.
             const QString trash = disk + "/Trash";
             const QByteArray files = QFile::encodeName(trash + "/files");
             return trashMade(trash) && ::mount(QFile::encodeName(fs.path()).constData(), files.constData(), nullptr,
                                                MS_BIND, nullptr) == 0
                        ? trash
                        : QString();
         },
         EXDEV},
        {"another file system: its own top trash made", "", false,
         [&uid](const ScopedTmpfs& fs, const QString&) { return fs.path() + "/.Trash-" + uid; }, 0},
        {"another file system: its own top trash a file", "", false,
         [&uid](const ScopedTmpfs& fs, const QString&) {
             return writeBytes(fs.path() + "/.Trash-" + uid, "no folder") ? fs.path() + "/.Trash-" + uid : QString();
         },
         ENOTDIR},
        {"another file system: its own top trash another user's", "", false,
         [&uid](const ScopedTmpfs& fs, const QString&) {
             const QString trash = fs.path() + "/.Trash-" + uid;
             return QDir().mkpath(trash) && changeOwner(trash, 65534) ? trash : QString();
         },
         EPERM},
        {"another file system: the user's folder of the administrator's .Trash", "", false,
         [&uid](const ScopedTmpfs& fs, const QString&) {
             const QString shared = fs.path() + "/.Trash";
             const bool made = QDir().mkpath(shared) && ::chmod(QFile::encodeName(shared).constData(), 01777) == 0;
             return made ? shared + "/" + uid : QString();
         },
         0},
        {"another file system: the administrator's .Trash another user's folder, the user's own top trash", "", false,
         [&uid](const ScopedTmpfs& fs, const QString&) {
             const QString shared = fs.path() + "/.Trash";
             return QDir().mkpath(shared + "/" + uid) && ::chmod(QFile::encodeName(shared).constData(), 01777) == 0 &&
                            changeOwner(shared + "/" + uid, 65534)
                        ? fs.path() + "/.Trash-" + uid
                        : QString();
         },
         0},
        {"another file system, read-only", "", false,
         [&uid](const ScopedTmpfs& fs, const QString&) {
             return fs.turnReadOnly() ? fs.path() + "/.Trash-" + uid : QString();
         },
         EROFS},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const ScopedTmpfs fs(r.options);
        ASSERT_TRUE(fs.mounted()) << std::strerror(fs.error());
        ASSERT_TRUE(QDir(disk).removeRecursively() && QDir().mkpath(disk));
        const QString home = r.homeThere ? fs.path() + "/data" : disk;
        qputenv("XDG_DATA_HOME", QFile::encodeName(home));
        // The file's folder: on the tmpfs, but where files/ is the tmpfs (on the disk, beside the home).
        const bool filesOnDisk = r.error == EXDEV;
        const QString files = (filesOnDisk ? disk : fs.path()) + "/dosyalar";
        ASSERT_TRUE(QDir().mkpath(files) && QDir().mkpath(home));
        ASSERT_TRUE(writeBytes(files + "/a.txt", "a"));
        const QString trash = r.make(fs, files);
        ASSERT_FALSE(trash.isEmpty()) << std::strerror(errno);
        expectForeseenAsMoved(files, trash, r.error);
        if (filesOnDisk) ::umount2(QFile::encodeName(disk + "/Trash/files").constData(), MNT_DETACH);
    }
}

}  // namespace desktop_trash_test
}  // namespace
