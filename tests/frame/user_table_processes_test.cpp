// The user table shared by programs running at once: two programs adding the same name through the
// account dialog, and a start-up rebuild of an old table killed at every moment of its write.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "core/program_state.h"
#include "frame/password_hash.h"
#include "frame/user_table.h"
#include "platform/dbf/dbf_table.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/frame/user_table_rows.h"

namespace {
namespace user_table_processes_test {

using platform::DbfTable;

namespace {

// Starts a helper program as separate processes on one temporary folder, then reads what they left
// there from the test process. One test releases two "add" runs together through a go file and
// compares their exit codes, the records and the logins. The other repeats a "check" run on a
// restored old table, kills it after growing delays, and accepts just two outcomes: the old bytes
// untouched or a complete new table. The processes share nothing with the test but the folder,
// their output and their exit codes.
const QString kHelper = buildpaths::path(buildpaths::kUserTableHelper);

using Record = shellfixtures::UserRecord;
using shellfixtures::readUserRows;

// The width picks the layout: passwordhash::kStoredWidth gives the current form, 20 the old one
// that the rebuild has to convert.
void writeTable(const QString& folder, const QList<Record>& records, int passwordWidth) {
    shellfixtures::writeUserTable(folder, shellfixtures::userTableFields(passwordWidth), records);
}

class UserTableProcessesTest : public ::testing::Test {
protected:
    ScopedProgramFolders programFolders;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A fatal failure in SetUp keeps the test body from running, so an unbuilt helper is
        // reported here with its path and not as a process that gave no output.
        ASSERT_TRUE(QFile::exists(kHelper)) << kHelper.toStdString();
        resetProgramState();
        programFolders.userRoot(dir.path());
    }
    void TearDown() override { resetProgramState(); }

    QString table() const { return dir.filePath(usertable::kTableName); }

    QTemporaryDir dir;
    testsupport::RecordedMessages messages;
};

}  // namespace

TEST_F(UserTableProcessesTest, TwoProgramsAddingOneNameStoreItOnce) {
    writeTable(dir.path(), {{"KMWB", "LZ59"}}, passwordhash::kStoredWidth);
    struct Added {
        QString name;
        QString password;
    };
    QList<Added> added;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const QString name = QStringLiteral("ORTAK%1").arg(round);
        // Each round has its own go file. With a shared one, the file left by round 0 would
        // release the programs of round 1 before both were ready.
        const QString go = dir.filePath(QStringLiteral("go%1").arg(round));
        const QStringList passwords = {QStringLiteral("PA%1").arg(round), QStringLiteral("PB%1").arg(round)};
        QProcess programs[2];
        for (int i = 0; i < 2; ++i)
            programs[i].start(kHelper, {"add", dir.path(), "KMWB", "lz59", name.toLower(), passwords[i], go});
        // Both have filled the dialog and wait; then both press "Tamam" at once.
        for (QProcess& p : programs) {
            QElapsedTimer waited;
            waited.start();
            // Ends on a full line, on the program's exit or after 30 seconds. The wait is cut into
            // 100 ms slices so that the exit and the time limit are looked at again between them.
            while (!p.canReadLine() && p.state() != QProcess::NotRunning && waited.elapsed() < 30000)
                p.waitForReadyRead(100);
            ASSERT_EQ(p.readLine().trimmed(), "ready") << p.readAllStandardError().toStdString();
        }
        // Written only after both programs have reported ready, so neither gets a head start from
        // a faster launch.
        ASSERT_TRUE(testsupport::writeBytes(go, "go"));
        int codes[2];
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(programs[i].waitForFinished(30000));
            codes[i] = programs[i].exitCode();
        }
        // With codes 0 and 1 the sum is 1 for exactly one success; 0 would mean both stored the
        // name, 2 that neither did. The streamed error output is read only when the assertion
        // fails, so the loser's message is still there for the check below.
        ASSERT_EQ(codes[0] + codes[1], 1) << codes[0] << " " << codes[1] << " "
                                           << programs[0].readAllStandardError().toStdString()
                                           << programs[1].readAllStandardError().toStdString();
        const int winner = codes[0] == 0 ? 0 : 1;
        EXPECT_TRUE(QString::fromUtf8(programs[1 - winner].readAllStandardError()).contains("Aynı isimde bir kullanıcı var!"));
        int records = 0;
        // Counts the records themselves: a unique index lists a name held twice just once, so
        // userNames() could hide a second record.
        for (const auto& r : readUserRows(table())) records += r.name == name ? 1 : 0;
        EXPECT_EQ(records, 1);
        KSERVER server;
        ASSERT_TRUE(server.seekUser(name));
        EXPECT_TRUE(server.checkPassword(passwords[winner]));
        if (round == 0) { EXPECT_FALSE(server.checkPassword(passwords[1 - winner])); }
        added.append({name, passwords[winner]});
    }
    // Every account written logs in, and the table holds nothing else.
    const auto all = readUserRows(table());
    // Twenty rounds with one account each, plus KMWB from the start; this number has to follow the
    // round count.
    EXPECT_EQ(all.size(), 21);
    KSERVER server;
    EXPECT_EQ(server.userNames().size(), 21);
    for (const Added& a : added) {
        SCOPED_TRACE(a.name.toStdString());
        ASSERT_TRUE(server.seekUser(a.name));
        EXPECT_TRUE(server.checkPassword(a.password));
    }
    ASSERT_TRUE(server.seekUser("KMWB"));
    EXPECT_TRUE(server.checkPassword("LZ59"));
}

TEST_F(UserTableProcessesTest, KilledRebuildOfAnOldTableLeavesTheOldOrTheWholeNewTable) {
    const QList<Record> accounts = {{"KMWB", "LZ59"}, {"AHMET", "ŞİFRE"}, {"ESKİ", "E1", true, true}, {"VELİ", "V1"}};
    writeTable(dir.path(), accounts, 20);
    const QByteArray original = testsupport::readBytes(table());
    const QByteArray originalIndex = testsupport::readBytes(dir.filePath(usertable::kIndexName));

    auto restore = [&] {
        ASSERT_TRUE(testsupport::writeBytes(table(), original));
        ASSERT_TRUE(testsupport::writeBytes(dir.filePath(usertable::kIndexName), originalIndex));
    };
    // One run to the end tells how long the whole write takes on this machine; the kills are spread
    // over that time, from the very start to the last moments.
    QElapsedTimer clock;
    clock.start();
    {
        QProcess p;
        p.start(kHelper, {"check", dir.path()});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    // Includes the launch of the process, while the delays below count from a process already
    // started, so the last runs may well finish before their kill.
    const int whole = static_cast<int>(clock.elapsed());
    constexpr int kKills = 16;
    int killedOld = 0;
    int killedNew = 0;
    for (int k = 0; k <= kKills; ++k) {
        // With whole = 800 the delays are 0, 50, 100 and so on up to 800: kKills + 1 runs, both
        // ends included.
        const int delay = whole * k / kKills;
        SCOPED_TRACE(delay);
        restore();
        QProcess p;
        p.start(kHelper, {"check", dir.path()});
        ASSERT_TRUE(p.waitForStarted());
        const bool finished = p.waitForFinished(delay);
        if (!finished) {
            p.kill();
            // The process must be gone before the files are read, or it could still be changing
            // them.
            ASSERT_TRUE(p.waitForFinished(10000));
        } else {
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        }
        QString reason;
        const usertable::TableLayout layout = usertable::tableLayout(table(), &reason);
        if (layout == usertable::TableLayout::OldPlain) {
            // Compared byte for byte, so a rebuild that began to alter the old table in place
            // would show up even if the layout still looked old.
            EXPECT_EQ(testsupport::readBytes(table()), original);
            ++killedOld;
            continue;
        }
        ASSERT_EQ(layout, usertable::TableLayout::Current) << reason.toStdString();
        // Runs that ended by themselves get the same record checks below but do not count as
        // kills.
        if (!finished) ++killedNew;
        const auto records = readUserRows(table());
        ASSERT_EQ(records.size(), accounts.size());
        for (int i = 0; i < accounts.size(); ++i) {
            EXPECT_EQ(records[i].name, accounts[i].name);
            EXPECT_EQ(records[i].deleted, accounts[i].deleted);
            if (accounts[i].deleted) EXPECT_TRUE(records[i].password.isEmpty());
            else EXPECT_TRUE(passwordhash::isHash(records[i].password)) << i;  // checked by logging in below
        }
    }
    EXPECT_GT(killedOld, 0);
    // Whatever a kill left, the next start brings the table to the new form and every account logs in.
    ASSERT_TRUE(KONTPWDBF());
    KSERVER server;
    ASSERT_TRUE(server.isOpen());
    for (const Record& a : accounts) {
        SCOPED_TRACE(a.name.toStdString());
        // One comparison covers both kinds: a live account must pass the seek and the password
        // check, the deleted one must fail at either step.
        EXPECT_EQ(server.seekUser(a.name) && server.checkPassword(a.password), !a.deleted);
    }
    RecordProperty("killed_before_rename", killedOld);
    RecordProperty("killed_after_rename", killedNew);
}

}  // namespace user_table_processes_test
}  // namespace
