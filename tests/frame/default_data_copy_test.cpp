// The first start's copy of the default data into a user data root: a work file of its own beside each
// target, never another start's; a name that another start's copy took first is kept (also where the file
// system refuses RENAME_NOREPLACE); a failure names the system's reason and leaves nothing beside the target.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>
#include <thread>

#include "core/tables/journal_checks.h"
#include "frame/app_startup.h"
#include "platform/system_error.h"
#include "tests/common/program_folders.h"
#include "tests/common/refused_rename.h"
#include "tests/common/test_support.h"

namespace {
namespace default_data_copy_test {

namespace {

// The files beside `target` whose names begin with its name and ".part".
QStringList partsBeside(const QString& target) {
    const QFileInfo info(target);
    return QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".part*")},
                                               QDir::Files | QDir::Hidden | QDir::System);
}

class DefaultDataCopy : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // The start's steps on the user's files, with the program and the user root in the test's folder.
    static bool prepareAtStart(const QString& program, const QString& root) {
        ScopedProgramFolders folders;
        folders.programDir(program).userRoot(root).dataDir(root + QStringLiteral("/Data"));
        return startup::prepareUserDataAndSaves(program, root, {});
    }
    QTemporaryDir dir;
};

TEST_F(DefaultDataCopy, TwoCopiesAtOnceLeaveOneWholeFileAndTouchNoOtherCopy) {
    QByteArray shipped(3 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < shipped.size(); ++i) shipped[i] = static_cast<char>(i * 7 % 251);
    const QString from = path(QStringLiteral("PVNREFMAT.DBF"));
    ASSERT_TRUE(testsupport::writeBytes(from, shipped));
    QDir().mkpath(path(QStringLiteral("root")));
    const QString to = path(QStringLiteral("root/PVNREFMAT.DBF"));
    // A copy under way of an earlier version's start and one of another start: neither is ours to touch.
    const QStringList others = {to + QStringLiteral(".part"), to + QStringLiteral(".partQw12Er")};
    for (const QString& other : others) ASSERT_TRUE(testsupport::writeBytes(other, "another start's copy"));

    // On a file system with RENAME_NOREPLACE, on one that refuses it (a network mount), and on one without hard
    // links either (FUSE).
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const testsupport::ScopedNoReplaceRefusal refused(round % 3 == 0 ? 0 : EINVAL, round % 3 == 2 ? EPERM : 0);
        QFile::remove(to);
        bool done[2] = {false, false};
        QString errors[2];
        std::thread first([&] { done[0] = startup::copyDefaultDataFile(from, to, &errors[0]); });
        std::thread second([&] { done[1] = startup::copyDefaultDataFile(from, to, &errors[1]); });
        first.join();
        second.join();
        EXPECT_TRUE(done[0]) << errors[0].toStdString();
        EXPECT_TRUE(done[1]) << errors[1].toStdString();
        EXPECT_EQ(testsupport::readBytes(to), shipped);
        struct stat made {};
        ASSERT_EQ(::stat(QFile::encodeName(to).constData(), &made), 0);
        EXPECT_EQ(made.st_mode & 07777, 0644u);
    }
    QStringList left = partsBeside(to);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("PVNREFMAT.DBF.part"), QStringLiteral("PVNREFMAT.DBF.partQw12Er")}));
    for (const QString& other : others) EXPECT_EQ(testsupport::readBytes(other), QByteArray("another start's copy"));
}

TEST_F(DefaultDataCopy, AFileThatTookTheNameFirstStays) {
    const QString from = path(QStringLiteral("ORNEK1.PKD"));
    const QString to = path(QStringLiteral("KOPYA.PKD"));
    ASSERT_TRUE(testsupport::writeBytes(from, "shipped"));
    ASSERT_TRUE(testsupport::writeBytes(to, "already there"));
    for (const int linkRefusal : {-1, 0, EPERM}) {
        SCOPED_TRACE(linkRefusal);
        const testsupport::ScopedNoReplaceRefusal refused(linkRefusal < 0 ? 0 : EINVAL, std::max(linkRefusal, 0));
        QString error;
        EXPECT_TRUE(startup::copyDefaultDataFile(from, to, &error)) << error.toStdString();
        EXPECT_EQ(testsupport::readBytes(to), QByteArray("already there"));
        EXPECT_TRUE(partsBeside(to).isEmpty()) << partsBeside(to).join(' ').toStdString();
    }
}

TEST_F(DefaultDataCopy, AFailureNamesTheSystemsReasonAndLeavesNothing) {
    ASSERT_TRUE(testsupport::writeBytes(path(QStringLiteral("ORNEK1.PKD")), "shipped"));
    QDir().mkpath(path(QStringLiteral("KLASOR.PKD")));
    const struct {
        const char* label;
        QString from;
        QString to;
        int error;
    } cases[] = {
        {"the shipped file is missing", path(QStringLiteral("YOK.PKD")), path(QStringLiteral("A.PKD")), ENOENT},
        {"the shipped name is a folder", path(QStringLiteral("KLASOR.PKD")), path(QStringLiteral("B.PKD")), EISDIR},
        {"no room in the name for the work file", path(QStringLiteral("ORNEK1.PKD")),
         path(QString(245, QLatin1Char('U')) + QStringLiteral(".PKD")), ENAMETOOLONG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QString error;
        EXPECT_FALSE(startup::copyDefaultDataFile(c.from, c.to, &error));
        EXPECT_EQ(error, platform::systemErrorText(c.error));
        EXPECT_FALSE(QFileInfo::exists(c.to));
        EXPECT_TRUE(partsBeside(c.to).isEmpty()) << partsBeside(c.to).join(' ').toStdString();
    }
}

// The first start on a file system with neither RENAME_NOREPLACE nor hard links copies every default file, and
// says nothing.
TEST_F(DefaultDataCopy, TheFirstStartCopiesEveryFileWithoutTheFlagOrHardLinks) {
    testsupport::RecordedMessages messages;
    const testsupport::ScopedNoReplaceRefusal neither(EINVAL, EPERM);
    const QString program = path(QStringLiteral("program"));
    const QString shipped = program + QLatin1Char('/') + startup::kDefaultDataFolder;
    const QStringList files = {QStringLiteral("PVNREFMAT.DBF"), QStringLiteral("Data/ORNEK1.PKD"),
                               QStringLiteral("Data/ORNEK.PCK")};
    for (const QString& file : files) {
        QDir().mkpath(QFileInfo(shipped + QLatin1Char('/') + file).absolutePath());
        ASSERT_TRUE(testsupport::writeBytes(shipped + QLatin1Char('/') + file, file.toUtf8()));
    }
    ASSERT_TRUE(prepareAtStart(program, path(QStringLiteral("root"))));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
    for (const QString& file : files) {
        EXPECT_EQ(testsupport::readBytes(path(QStringLiteral("root/") + file)), file.toUtf8()) << file.toStdString();
        EXPECT_TRUE(partsBeside(path(QStringLiteral("root/") + file)).isEmpty());
    }
}

// The start's box of a file that could not be copied names the file and the system's reason; the other
// files are copied all the same.
TEST_F(DefaultDataCopy, TheStartsBoxNamesTheFileAndTheReason) {
    testsupport::RecordedMessages messages;
    const QString program = path(QStringLiteral("program"));
    const QString shipped = program + QLatin1Char('/') + startup::kDefaultDataFolder + QStringLiteral("/Data/");
    const QString longName = QString(245, QLatin1Char('U')) + QStringLiteral(".PKD");
    QDir().mkpath(shipped);
    ASSERT_TRUE(testsupport::writeBytes(shipped + longName, "shipped"));
    ASSERT_TRUE(testsupport::writeBytes(shipped + QStringLiteral("ORNEK1.PKD"), "shipped"));

    ASSERT_TRUE(prepareAtStart(program, path(QStringLiteral("root"))));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Varsayılan veri dosyası kopyalanamadı: Data/") + longName +
                                          QLatin1Char('\n') + platform::systemErrorText(ENAMETOOLONG));
    EXPECT_EQ(testsupport::readBytes(path(QStringLiteral("root/Data/ORNEK1.PKD"))), QByteArray("shipped"));
    EXPECT_TRUE(partsBeside(path(QStringLiteral("root/Data/ORNEK1.PKD"))).isEmpty());
}


// The first start while a journal whose names cannot be known lies in the data folder, the user root or the program
// folder (one a failing disk cannot read, or a damaged one): it holds back only the set and formula files such a
// journal could name, those beside which a work file of their name stands (a brand-new data folder has none) and
// those whose names stand in its bytes, and copies the rest; the box names the files held back with the journal.
TEST_F(DefaultDataCopy, AJournalWhoseNamesCannotBeKnownHoldsBackOnlyWhatItCouldName) {
    testsupport::RecordedMessages messages;
    struct NoFault {
        ~NoFault() { setJournalReadFault({}); }
    } noFault;
    const QString program = path(QStringLiteral("program")), root = path(QStringLiteral("root"));
    const QString data = root + QStringLiteral("/Data");
    const QString shipped = program + QLatin1Char('/') + startup::kDefaultDataFolder;
    const QStringList examples = {QStringLiteral("Data/ORNEK.PCK"), QStringLiteral("Data/ORNEK1.PKD"),
                                  QStringLiteral("Data/ORNEK2.PKD"), QStringLiteral("PVNREFMAT.DBF")};
    for (const QString& file : examples) {
        QDir().mkpath(QFileInfo(shipped + QLatin1Char('/') + file).absolutePath());
        ASSERT_TRUE(testsupport::writeBytes(shipped + QLatin1Char('/') + file, file.toUtf8()));
    }
    testsupport::ScopedProgramFolders folders;
    folders.programDir(program).userRoot(root).dataDir(data);
    const auto encoded = [](const QString& path) { return path.toUtf8().toPercentEncoding(); };
    // Damaged: a line no save writes, the set and one formula named in it.
    const QByteArray damaged = "FEEDSUITE-KAYDET 1\nset " + encoded(data + QStringLiteral("/ORNEK.PCK")) +
                               "\nfiIe ORNEK2 " + encoded(data + QStringLiteral("/ORNEK2.PKD")) + " bozuk\n";
    const QString heldHeading = QStringLiteral(" kayıt günlüğü onları adlandırıyor olabileceği için kopyalanmadı; günlük ele "
                                               "alındıktan ya da silindikten sonra programın açılışı onları kopyalar:\n");
    struct Row {
        const char* name;
        bool unreadable;            // a disk that fails every read of a journal; else the damaged journal
        QStringList leftovers;      // of the user's data folder
        QStringList heldBack;       // the examples not copied
    };
    const QList<Row> rows = {
        {"a brand-new data folder, the journal unreadable", true, {}, {}},
        {"a brand-new data folder, the journal damaged", false, {}, {"Data/ORNEK.PCK", "Data/ORNEK2.PKD"}},
        {"a kept file of the set beside its place, the set moved away", true, {"ORNEK.PCK.tmpAb12Cd"}, {"Data/ORNEK.PCK"}},
        {"a work file of a formula beside its place", false, {".ORNEK1.PKD.Ab12Cd"},
         {"Data/ORNEK.PCK", "Data/ORNEK1.PKD", "Data/ORNEK2.PKD"}},
    };
    for (const QString& where : {data, root, program}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name + (" in " + where).toStdString());
            QDir(root).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(data));
            messages.shown.clear();
            for (const QString& leftover : row.leftovers)
                ASSERT_TRUE(testsupport::writeBytes(data + QLatin1Char('/') + leftover, "kaydin icerigi"));
            const QString journal = where + QStringLiteral("/.ORNEK.PCK.Ab12Cd.kaydet-gunlugu");
            ASSERT_TRUE(testsupport::writeBytes(journal, damaged));
            ASSERT_TRUE(QFile::setPermissions(journal, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            setJournalReadFault([&row](const struct stat&) { return row.unreadable ? EIO : 0; });

            ASSERT_TRUE(startup::prepareUserDataAndSaves(program, root, {}));
            setJournalReadFault({});
            for (const QString& file : examples)
                EXPECT_EQ(QFileInfo::exists(root + QLatin1Char('/') + file), !row.heldBack.contains(file)) << file.toStdString();
            for (const QString& leftover : row.leftovers)
                EXPECT_EQ(testsupport::readBytes(data + QLatin1Char('/') + leftover), "kaydin icerigi");
            const QString text = messages.shown.isEmpty() ? QString() : messages.shown.last().text;
            EXPECT_LE(messages.shown.size(), 1) << "one box";
            if (row.heldBack.isEmpty()) {
                EXPECT_FALSE(text.contains(QStringLiteral("kopyalanmadı"))) << text.toStdString();
                continue;
            }
            // The journal as the box names it: moved aside where the start refused it in the data folder.
            const qsizetype at = text.indexOf(heldHeading);
            ASSERT_GE(at, 0) << text.toStdString();
            EXPECT_TRUE(text.left(at).section(QStringLiteral("\n\n"), -1).contains(QStringLiteral(".ORNEK.PCK.Ab12Cd.kaydet-gunlugu")))
                << text.toStdString();
            QStringList listed = text.mid(at + heldHeading.size()).section(QStringLiteral("\n\n"), 0, 0).split('\n');
            QStringList expected;
            for (const QString& file : row.heldBack) expected.append(root + QLatin1Char('/') + file);
            listed.sort();
            EXPECT_EQ(listed, expected) << text.toStdString();
        }
    }
}

}  // namespace

}  // namespace default_data_copy_test
}  // namespace
