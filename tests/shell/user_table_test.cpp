// The user table: creation with the default account, the start-up check (index rebuild, widening of
// old tables), the table's server with its exact user seek and password check, and the password hash.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/program_state.h"
#include "platform/dbf/dbf_table.h"
#include "platform/registry.h"
#include "platform/settings_store.h"
#include "shell/password_hash.h"
#include "shell/user_table.h"
#include "tests/common/test_support.h"

using platform::DbfField;
using platform::DbfTable;

namespace {

// Describes a record to be written by writeTable. A deleted account is still written and then
// marked, so it keeps its place among the records.
struct Account {
    QString name;
    QString password;  // stored as it stands (plain), or hashed when `hashed`
    bool hashed = false;
    bool deleted = false;
};

// Writes a user table as an older version left it (or with the wide field), with an optional index.
void writeTable(const QString& folder, const QList<Account>& accounts, int passwordWidth, bool index,
                bool uniqueIndex = true) {
    const QString path = QDir(folder).filePath(usertable::kTableName);
    // The width of the password field is what tells an old table from a current one: the tests
    // pass 20 for the old layout and kStoredWidth for the new. The ASSERT macros return from this
    // helper alone, so a failure here is reported but does not stop the calling test.
    ASSERT_TRUE(DbfTable::create(path, {{"KULL_ID", 'C', 20, 0}, {"PASSWORD", 'C', passwordWidth, 0}}));
    DbfTable t;
    ASSERT_TRUE(t.open(path));
    for (const Account& a : accounts) {
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.fieldPut("KULL_ID", a.name));
        ASSERT_TRUE(t.fieldPut("PASSWORD", a.hashed ? passwordhash::hash(a.password) : a.password));
        if (a.deleted) ASSERT_TRUE(t.deleteRecord());
    }
    // Built after the records are in, so it covers all of them. Tests of the rebuild leave this
    // step out and start with a table that has no index.
    if (index) ASSERT_TRUE(t.createIndex(QDir(folder).filePath(usertable::kIndexName), "KULLIDX", "KULL_ID", uniqueIndex));
    ASSERT_TRUE(t.commit());
    // The table must be released here, because the start-up check refuses to widen or reindex a
    // table that is still held open.
    t.close();
}

// A record as it lies in the file, read without the server, so the checks do not depend on the
// code under test.
struct Row {
    QString name;
    QString password;
    bool deleted;
};

// Every record in physical order, fields trimmed.
QList<Row> readRows(const QString& path) {
    QList<Row> rows;
    DbfTable t;
    // An unreadable table gives an empty list, the same as a table without records, so a check of
    // the size should come before a row is used.
    if (!t.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) return rows;
    // No index is attached, so records come in the order they were written, and those marked
    // deleted are included.
    for (t.goTop(); !t.eof(); t.skip(1))
        rows.append({t.fieldGet("KULL_ID").toString().trimmed(), t.fieldGet("PASSWORD").toString().trimmed(), t.deleted()});
    return rows;
}

// Answers -1 when the structure cannot be read and 0 when the table has no PASSWORD field, so
// neither can be mistaken for a real width.
int passwordWidth(const QString& path) {
    QList<DbfField> fields;
    if (!platform::dbfReadStructure(path, &fields)) return -1;
    for (const DbfField& f : fields)
        if (f.name == "PASSWORD") return f.width;
    return 0;
}

// Gives each test an empty user data folder and a recorder for message boxes. The start-up check
// and the server take no path: both find the table through CUSERROOT, which is why it has to be
// set before either is used.
class UserTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        resetProgramState();
        programState().CUSERROOT = dir.path();
        CLASS_HKLM reg;
        reg.WORKING_SUBKEY(QString::fromLatin1(platform::kSettingsKey));
        // One test writes these two settings. Removing them here lets the first-start test see the
        // built-in account whatever order the tests run in.
        reg.DELETEVALUE({}, usertable::kDefaultUserSetting);
        reg.DELETEVALUE({}, usertable::kDefaultPasswordSetting);
    }
    // CUSERROOT names the temporary folder, which is about to be removed, so it must not stay
    // behind for later tests.
    void TearDown() override { resetProgramState(); }

    QString table() const { return dir.filePath(usertable::kTableName); }
    QString index() const { return dir.filePath(usertable::kIndexName); }
    QStringList texts() const {
        QStringList out;
        for (const auto& m : messages.shown) out << m.caption + "|" + m.text;
        return out;
    }

    QTemporaryDir dir;
    testsupport::RecordedMessages messages;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Creation and the start-up check

TEST_F(UserTableTest, FirstStartCreatesTheDefaultAccountHashed) {
    // With an empty folder the check has to create both the table and its index, and do so without
    // showing a box.
    ASSERT_TRUE(KONTPWDBF());
    EXPECT_TRUE(messages.shown.isEmpty()) << texts().join('\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(index()));

    QList<DbfField> fields;
    ASSERT_TRUE(platform::dbfReadStructure(table(), &fields));
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0], (DbfField{"KULL_ID", 'C', 20, 0}));
    EXPECT_EQ(fields[1].name, "PASSWORD");
    EXPECT_GE(fields[1].width, 97);  // an Argon2id hash string

    const QList<Row> rows = readRows(table());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, "KMWB");
    EXPECT_TRUE(passwordhash::isHash(rows[0].password));
    // The password must not be readable in the stored text. The checks after it show that it still
    // matches in small letters but that its beginning alone does not.
    EXPECT_FALSE(rows[0].password.contains("LZ59"));
    EXPECT_TRUE(passwordhash::matches("lz59", rows[0].password));
    EXPECT_FALSE(passwordhash::matches("LZ5", rows[0].password));

    // The index created with the table is unique.
    DbfTable t;
    ASSERT_TRUE(t.open(table()));
    ASSERT_TRUE(t.setIndex(index()));
    EXPECT_EQ(t.order(), "KULLIDX");
    // Adds a second record with a name that is already there, while the index is attached. The
    // table now holds two records, but a unique index keeps a single entry for the name.
    ASSERT_TRUE(t.appendBlank());
    ASSERT_TRUE(t.fieldPut("KULL_ID", "KMWB"));
    ASSERT_TRUE(t.commit());
    t.close();
    KSERVER server;
    // The list follows the index, so one name from two records proves that the index is unique.
    EXPECT_EQ(server.userNames(), QStringList{"KMWB"});
}

// The settings replace the built-in account completely: its password no longer works. The name is
// put in capitals by Turkish rules, so both letters i of "yönetici" become İ.
TEST_F(UserTableTest, DefaultAccountComesFromTheSettingsWhenSet) {
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(QString::fromLatin1(platform::kSettingsKey));
    // WRITESTRING answers 0 for success, hence the comparison with zero.
    ASSERT_EQ(reg.WRITESTRING({}, usertable::kDefaultUserSetting, "yönetici"), 0);
    ASSERT_EQ(reg.WRITESTRING({}, usertable::kDefaultPasswordSetting, "gizli"), 0);
    ASSERT_TRUE(KONTPWDBF());
    const QList<Row> rows = readRows(table());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, "YÖNETİCİ");
    EXPECT_TRUE(passwordhash::matches("GİZLİ", rows[0].password));
    EXPECT_FALSE(passwordhash::matches("LZ59", rows[0].password));
}

TEST_F(UserTableTest, MissingIndexIsRebuiltWithoutUniqueFlagAndRecordsKept) {
    // The rows hold a name that occurs twice and a record marked deleted, the two things a rebuild
    // could silently drop. No index file is written.
    writeTable(dir.path(), {{"KMWB", "LZ59", true}, {"AHMET", "A1", true}, {"KMWB", "ZZ", true}, {"VELİ", "V", true, true}},
               passwordhash::kStoredWidth, false);
    const QList<Row> before = readRows(table());
    ASSERT_TRUE(KONTPWDBF());
    EXPECT_TRUE(messages.shown.isEmpty()) << texts().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(index()));
    const QList<Row> after = readRows(table());
    ASSERT_EQ(after.size(), before.size());
    // Comparing row by row also shows that the records were neither sorted nor packed: the rebuild
    // may write the index but not the table.
    for (int i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].password, before[i].password);
        EXPECT_EQ(after[i].deleted, before[i].deleted);
    }
    // Not unique: the name held twice is listed twice, in name order.
    KSERVER server;
    ASSERT_TRUE(server.hasIndex());
    // Four records give four names. The record marked deleted is listed as well, so the mark does
    // not hide an account from this list.
    EXPECT_EQ(server.userNames(), (QStringList{"AHMET", "KMWB", "KMWB", "VELİ"}));
    // A second start finds both files and changes nothing.
    ASSERT_TRUE(KONTPWDBF());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(UserTableTest, UnusableIndexFileIsRebuilt) {
    writeTable(dir.path(), {{"KMWB", "LZ59", true}, {"AHMET", "A1", true}}, passwordhash::kStoredWidth, true);
    // The empty file is tried second, on the index that the first round has just rebuilt, so each
    // kind of damage starts from a working state.
    for (const QByteArray& damage : {QByteArray("not an index at all"), QByteArray()}) {
        SCOPED_TRACE(damage.isEmpty() ? "empty file" : "foreign bytes");
        ASSERT_TRUE(testsupport::writeBytes(index(), damage));
        {
            // Lives in a block of its own so that the table is closed before the check runs, which
            // cannot rebuild the index while someone holds the table. Without a usable index the
            // server finds nobody, even a user who is in the table.
            KSERVER before;
            EXPECT_FALSE(before.hasIndex());
            EXPECT_FALSE(before.seekUser("KMWB"));
        }
        ASSERT_TRUE(KONTPWDBF());
        EXPECT_TRUE(messages.shown.isEmpty()) << texts().join('\n').toStdString();
        KSERVER server;
        ASSERT_TRUE(server.hasIndex());
        EXPECT_EQ(server.userNames(), (QStringList{"AHMET", "KMWB"}));
        // The seek comes first because checkPassword takes no name: it judges the record the
        // server stands on.
        ASSERT_TRUE(server.seekUser("KMWB"));
        EXPECT_TRUE(server.checkPassword("lz59"));
    }
}

TEST_F(UserTableTest, OldNarrowTableIsWidenedWithRecordsAndDeletionMarksKept) {
    // A width of 20 leaves no room for a hash, so the passwords are plain. The third record is
    // marked deleted to see whether the mark survives the copy.
    writeTable(dir.path(), {{"KMWB", "LZ59"}, {"AHMET", "ŞİFRE"}, {"ESKİ", "X", false, true}}, 20, true);
    ASSERT_EQ(passwordWidth(table()), 20);
    ASSERT_TRUE(KONTPWDBF());
    EXPECT_TRUE(messages.shown.isEmpty()) << texts().join('\n').toStdString();
    EXPECT_EQ(passwordWidth(table()), passwordhash::kStoredWidth);
    const QList<Row> rows = readRows(table());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].name, "KMWB");
    // Widening copies the plain text as it is; it is turned into a hash later, when the user logs
    // in with the right password.
    EXPECT_EQ(rows[0].password, "LZ59");
    EXPECT_EQ(rows[1].password, "ŞİFRE");
    EXPECT_FALSE(rows[1].deleted);
    EXPECT_TRUE(rows[2].deleted);
    // The working copy is made beside the table under this hidden name and must be gone
    // afterwards.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("." + usertable::kTableName + ".widen")));
    // The old index is brought up to date when the server attaches it.
    KSERVER server;
    ASSERT_TRUE(server.hasIndex());
    ASSERT_TRUE(server.seekUser("ahmet"));
    EXPECT_TRUE(server.checkPassword("şifre"));
}

TEST_F(UserTableTest, WideningLeavesTheTableAloneWhileAnotherProgramHoldsIt) {
    writeTable(dir.path(), {{"KMWB", "LZ59"}}, 20, true);
    const QByteArray original = testsupport::readBytes(table());
    DbfTable holder;
    // Even a shared, read-only open by someone else is enough to stop the widening.
    ASSERT_TRUE(holder.open(table(), platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
    EXPECT_FALSE(KONTPWDBF());
    holder.close();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, "Hata...");
    EXPECT_EQ(messages.shown[0].text, usertable::kUpgradeFailed);
    // Comparing all bytes, header included, shows that the attempt was given up before anything
    // was written.
    EXPECT_EQ(testsupport::readBytes(table()), original);
    // Logging in still works on the narrow table; the password stays as it was since no hash fits.
    KSERVER server;
    ASSERT_TRUE(server.seekUser("KMWB"));
    EXPECT_TRUE(server.checkPassword("lz59"));
    // Closed before the table is read back, so that the check sees the file as the server left it.
    server.close();
    EXPECT_EQ(readRows(table())[0].password, "LZ59");
}

// A way to make the start-up check fail and the box text that belongs to it. prepare runs after
// CUSERROOT has been pointed at a fresh folder, so it can change that path or put a table there.
struct CheckFailureCase {
    const char* label;
    std::function<void(const QString& folder)> prepare;
    QString text;
};

TEST_F(UserTableTest, FailuresShowTheirBoxAndAnswerFalse) {
    const QList<CheckFailureCase> cases = {
        {"folder missing", [](const QString&) { programState().CUSERROOT += "/yok/yok"; }, usertable::kCreateFailed},
        {"no user data root", [](const QString&) { programState().CUSERROOT.clear(); }, usertable::kCreateFailed},
        {"table held, index missing",
         [](const QString& folder) { writeTable(folder, {{"KMWB", "LZ59", true}}, passwordhash::kStoredWidth, false); },
         usertable::kCannotOpen},
    };
    for (const CheckFailureCase& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir folder;
        programState().CUSERROOT = folder.path();
        // The recorder is shared by the whole test, so it is emptied to let each case expect
        // exactly one box.
        messages.clear();
        c.prepare(folder.path());
        DbfTable holder;
        // The first two cases write no table, so there is nothing to hold. In the third, the
        // shared open is what keeps the missing index from being built.
        if (QFileInfo::exists(QDir(folder.path()).filePath(usertable::kTableName)))
            ASSERT_TRUE(holder.open(QDir(folder.path()).filePath(usertable::kTableName), platform::DbfShare::Shared));
        EXPECT_FALSE(KONTPWDBF());
        holder.close();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, "Hata...");
        EXPECT_EQ(messages.shown[0].text, c.text);
        EXPECT_EQ(messages.shown[0].kind, platform::mb::IconExclamation);
        // The box has no parent window.
        EXPECT_EQ(messages.shown[0].owner, nullptr);
    }
}

// ---------------------------------------------------------------------------------------------------
// The server

TEST_F(UserTableTest, ServerWithoutTableStaysClosed) {
    // No table has been created in this test. The server must then answer with empty lists and
    // false and not fail, while its path and file name are filled in all the same.
    KSERVER server;
    EXPECT_FALSE(server.isOpen());
    EXPECT_TRUE(server.userNames().isEmpty());
    EXPECT_FALSE(server.seekUser("KMWB"));
    EXPECT_FALSE(server.checkPassword("LZ59"));
    EXPECT_EQ(server.CDBFPATH, dir.path());
    EXPECT_EQ(server.CNAME, "KULLANICIID.DBF");
}

TEST_F(UserTableTest, SeekFindsOnlyTheExactFullName) {
    // The names are chosen for the edges: one is a single letter that begins no other name, one
    // fills the 20-character field completely, and one starts with the Turkish dotted İ.
    writeTable(dir.path(),
               {{"KMWB", "P1", true}, {"K", "P2", true}, {"ABCDEFGHIJKLMNOPQRST", "P3", true}, {"İSMAİL", "P4", true}},
               passwordhash::kStoredWidth, true);
    KSERVER server;
    ASSERT_TRUE(server.isOpen());
    struct Case {
        QString typed;
        QString found;  // empty: not found
    };
    const QList<Case> cases = {
        {"KMWB", "KMWB"}, {"kmwb", "KMWB"}, {"KMWB   ", "KMWB"}, {" KMWB", ""},   {"K", "K"},
        {"KM", ""},       {"", ""},         {"   ", ""},          {"ismail", "İSMAİL"}, {"ISMAIL", ""},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},          {"ABCDEFGHIJKLMNOPQRSTU", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const bool found = server.seekUser(c.typed);
        EXPECT_EQ(found, !c.found.isEmpty());
        // The field comes back padded to its width, so it is trimmed for the comparison. After a
        // miss the server has to stand at the end and not on some neighbouring record.
        if (found) EXPECT_EQ(server.KULL_ID().trimmed(), c.found);
        else EXPECT_TRUE(server.eof());
    }
}

TEST_F(UserTableTest, PlainPasswordLogsInOnceAndIsRewrittenHashed) {
    // The field is wide enough for a hash while the passwords are still plain, which is the state
    // a table is in after widening.
    writeTable(dir.path(), {{"KMWB", "LZ59"}, {"AHMET", "ŞİFRE"}}, passwordhash::kStoredWidth, true);
    {
        // A wrong password writes nothing.
        KSERVER server;
        ASSERT_TRUE(server.seekUser("KMWB"));
        EXPECT_FALSE(server.checkPassword("AHMET"));
        EXPECT_FALSE(server.checkPassword("şifre"));  // another user's password
    }
    // Read after the server's block has ended, so that a write made by the failed attempts would
    // show up here.
    EXPECT_EQ(readRows(table())[0].password, "LZ59");
    {
        KSERVER server;
        ASSERT_TRUE(server.seekUser("KMWB"));
        // Typed in small letters with blanks around it, yet the hash written must match the plain
        // password, as the checks below confirm.
        EXPECT_TRUE(server.checkPassword(" lz59 "));
    }
    const QList<Row> rows = readRows(table());
    EXPECT_TRUE(passwordhash::isHash(rows[0].password));
    EXPECT_TRUE(passwordhash::matches("LZ59", rows[0].password));
    EXPECT_EQ(rows[1].password, "ŞİFRE");  // the other account is not touched
    // A new server reads the record again, so this login is checked against the hash and no longer
    // against plain text.
    KSERVER again;
    ASSERT_TRUE(again.seekUser("KMWB"));
    EXPECT_TRUE(again.checkPassword("Lz59"));
    EXPECT_FALSE(again.checkPassword("LZ5"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// ---------------------------------------------------------------------------------------------------
// Password hash

TEST(UserTablePasswordHash, MatchingIgnoresLetterCaseAndSurroundingBlanksOnly) {
    const QString hashed = passwordhash::hash("Çiğdem1");
    ASSERT_TRUE(passwordhash::isHash(hashed));
    // A hash longer than the field would be cut when stored and could then not match any more.
    ASSERT_LE(hashed.size(), passwordhash::kStoredWidth);
    struct Case {
        QString typed;
        bool match;
    };
    const QList<Case> cases = {
        {"Çiğdem1", true}, {"ÇİĞDEM1", true}, {"çiğdem1", true}, {"  çiğdem1  ", true}, {"CIGDEM1", false},
        {"ÇIĞDEM1", false}, {"Çiğdem", false}, {"Çiğdem12", false}, {"Çiğ dem1", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(passwordhash::matches(c.typed, hashed), c.match);
        // The same rule for an old plain value (stored in capitals, padded with blanks).
        EXPECT_EQ(passwordhash::matches(c.typed, "ÇİĞDEM1     "), c.match);
    }
}

TEST(UserTablePasswordHash, HashesAreSaltedAndNeverHoldThePassword) {
    const QString a = passwordhash::hash("LZ59");
    const QString b = passwordhash::hash("LZ59");
    // The same password gives two different texts because of the salt, so stored hashes cannot be
    // compared with each other; matches() is needed for that.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith("$argon2id$"));
    EXPECT_FALSE(a.contains("LZ59"));
    EXPECT_TRUE(passwordhash::matches("LZ59", a));
    EXPECT_TRUE(passwordhash::matches("LZ59", b));
    EXPECT_FALSE(passwordhash::isHash("LZ59"));
    // The prefix of a related Argon2 variant is not accepted as a hash.
    EXPECT_FALSE(passwordhash::isHash("$argon2i$"));
    // A damaged hash matches nothing, not even its own text.
    const QString damaged = a.left(a.size() - 3);
    EXPECT_FALSE(passwordhash::matches("LZ59", damaged));
    // If a damaged hash were treated as an old plain password, typing the stored text itself would
    // log in. This check rules that out.
    EXPECT_FALSE(passwordhash::matches(damaged, damaged));
}
