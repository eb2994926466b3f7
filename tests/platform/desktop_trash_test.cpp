// The record of a move into the desktop's trash whose file did not arrive, where even its removal failed (a
// disk turned read-only between the record and the move): the next move into that trash removes it by its
// mark, and nothing but the records this code marked; a move in progress is never taken for one that failed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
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

}  // namespace desktop_trash_test
}  // namespace
