// The user table: creation with the default account, the start-up check (index rebuild, widening of
// old tables), the table's server with its exact user seek and password check, and the password hash.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <tuple>
#include <vector>

#include "core/program_state.h"
#include "frame/password_hash.h"
#include "frame/user_table.h"
#include "platform/cp1254_codec.h"
#include "platform/dbf/dbf_table.h"
#include "platform/registry.h"
#include "platform/settings_store.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/frame/user_table_rows.h"

namespace {
namespace user_table_test {

using platform::DbfField;
using platform::DbfTable;

namespace {

// Builds user tables in a temporary folder, runs the start-up check KONTPWDBF on them, and
// examines the result through the server KSERVER, through raw rows and bytes, and in one test
// through a Python reader. The fixture points the program at that folder and records message
// boxes, so a test can demand silence or one exact text. Start-up tests run the check first and
// open the server afterwards; the server tests skip the check to see how the server treats a table
// as it stands. The last tests exercise the password hash without any table.
struct Account {
    QString name;
    QString password;  // stored as it stands (plain), or hashed when `hashed`
    bool hashed = false;
    bool deleted = false;
};

// Writes a user table as an older version left it (or with the wide field), with an optional index.
void writeTable(const QString& folder, const QList<Account>& accounts, int passwordWidth, bool index,
                bool uniqueIndex = true) {
    QList<shellfixtures::UserRecord> records;
    // The values are given by position, so their order has to stay that of the fields in
    // UserRecord.
    for (const Account& a : accounts) records.append({a.name, a.password, a.hashed, a.deleted});
    shellfixtures::writeUserTable(folder, shellfixtures::userTableFields(passwordWidth), records, index, uniqueIndex);
}

using Row = shellfixtures::UserRow;
QList<Row> readRows(const QString& path) { return shellfixtures::readUserRows(path); }

// Tells three outcomes apart: -1 when the structure cannot be read, 0 when the table has no
// PASSWORD field, otherwise the field's width.
int passwordWidth(const QString& path) {
    QList<DbfField> fields;
    if (!platform::dbfReadStructure(path, &fields)) return -1;
    for (const DbfField& f : fields)
        if (f.name == "PASSWORD") return f.width;
    return 0;
}

class UserTableTest : public ::testing::Test {
protected:
    ScopedProgramFolders programFolders;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        resetProgramState();
        // Set after the reset, so that the state each test starts with names this test's folder.
        programFolders.userRoot(dir.path());
        CLASS_HKLM reg;
        reg.WORKING_SUBKEY(QString::fromLatin1(platform::kSettingsKey));
        // These two settings choose the default account. A value left by the test that writes them
        // would give a later first start another name and password than KMWB and LZ59.
        reg.DELETEVALUE({}, usertable::kDefaultUserSetting);
        reg.DELETEVALUE({}, usertable::kDefaultPasswordSetting);
    }
    void TearDown() override { resetProgramState(); }

    QString table() const { return dir.filePath(usertable::kTableName); }
    QString index() const { return dir.filePath(usertable::kIndexName); }
    // Joins each recorded box as "caption|text"; the tests stream it into a failure so that an
    // unexpected box can be read in the log.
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
    EXPECT_FALSE(rows[0].password.contains("LZ59"));
    EXPECT_TRUE(passwordhash::matches("lz59", rows[0].password));
    // "LZ5" is the password without its last character, so a match on a leading part would be
    // caught here.
    EXPECT_FALSE(passwordhash::matches("LZ5", rows[0].password));

    // The index created with the table is unique.
    DbfTable t;
    ASSERT_TRUE(t.open(table()));
    ASSERT_TRUE(t.setIndex(index()));
    EXPECT_EQ(t.order(), "KULLIDX");
    // Appends a second KMWB directly through the table with its index active. The record is
    // stored, but a unique index takes no second key, so the server below still lists the name
    // once.
    ASSERT_TRUE(t.appendBlank());
    ASSERT_TRUE(t.fieldPut("KULL_ID", "KMWB"));
    ASSERT_TRUE(t.commit());
    t.close();
    KSERVER server;
    EXPECT_EQ(server.userNames(), QStringList{"KMWB"});
}

TEST_F(UserTableTest, DefaultAccountComesFromTheSettingsWhenSet) {
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(QString::fromLatin1(platform::kSettingsKey));
    // WRITESTRING answers 0 on success.
    ASSERT_EQ(reg.WRITESTRING({}, usertable::kDefaultUserSetting, "yönetici"), 0);
    ASSERT_EQ(reg.WRITESTRING({}, usertable::kDefaultPasswordSetting, "gizli"), 0);
    ASSERT_TRUE(KONTPWDBF());
    const QList<Row> rows = readRows(table());
    ASSERT_EQ(rows.size(), 1);
    // The name is stored in Turkish upper case: each "i" becomes the dotted "İ", where plain ASCII
    // rules would give "I".
    EXPECT_EQ(rows[0].name, "YÖNETİCİ");
    EXPECT_TRUE(passwordhash::matches("GİZLİ", rows[0].password));
    // The settings replace the built-in password; it must not work beside the configured one.
    EXPECT_FALSE(passwordhash::matches("LZ59", rows[0].password));
}

TEST_F(UserTableTest, MissingIndexIsRebuiltUniqueWithRecordsKept) {
    // KMWB stands in the first and the third record with different passwords, and VELİ is deleted,
    // so the rebuilt index has both a duplicate and a deletion to deal with.
    writeTable(dir.path(), {{"KMWB", "LZ59", true}, {"AHMET", "A1", true}, {"KMWB", "ZZ", true}, {"VELİ", "V", true, true}},
               passwordhash::kStoredWidth, false);
    const QList<Row> before = readRows(table());
    ASSERT_TRUE(KONTPWDBF());
    EXPECT_TRUE(messages.shown.isEmpty()) << texts().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(index()));
    const QList<Row> after = readRows(table());
    ASSERT_EQ(after.size(), before.size());
    // Compared position by position: building the index must neither reorder nor drop records, not
    // even the duplicate or the deleted one.
    for (int i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].password, before[i].password);
        EXPECT_EQ(after[i].deleted, before[i].deleted);
    }
    // Unique: the name held twice is listed once (its first record), the deleted account not at all.
    KSERVER server;
    ASSERT_TRUE(server.hasIndex());
    EXPECT_EQ(server.userNames(), (QStringList{"AHMET", "KMWB"}));
    ASSERT_TRUE(server.seekUser("KMWB"));
    EXPECT_TRUE(server.checkPassword("LZ59"));
    // "ZZ" belongs to the second KMWB record, which the unique index does not reach.
    EXPECT_FALSE(server.checkPassword("ZZ"));
    server.close();
    // A second start finds both files and changes nothing.
    ASSERT_TRUE(KONTPWDBF());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(UserTableTest, UnusableIndexFileIsRebuilt) {
    writeTable(dir.path(), {{"KMWB", "LZ59", true}, {"AHMET", "A1", true}}, passwordhash::kStoredWidth, true);
    // In both cases the index file exists, so a start-up check that looked only for its presence
    // would leave it unusable. The second value makes it zero bytes long.
    for (const QByteArray& damage : {QByteArray("not an index at all"), QByteArray()}) {
        SCOPED_TRACE(damage.isEmpty() ? "empty file" : "foreign bytes");
        ASSERT_TRUE(testsupport::writeBytes(index(), damage));
        {
            // The inner block closes this server before the check runs; a table still held open
            // would keep the index from being rebuilt.
            KSERVER before;
            EXPECT_FALSE(before.hasIndex());
            // The record is in the table, but the seek goes through the index and finds nothing
            // without one.
            EXPECT_FALSE(before.seekUser("KMWB"));
        }
        ASSERT_TRUE(KONTPWDBF());
        EXPECT_TRUE(messages.shown.isEmpty()) << texts().join('\n').toStdString();
        KSERVER server;
        ASSERT_TRUE(server.hasIndex());
        EXPECT_EQ(server.userNames(), (QStringList{"AHMET", "KMWB"}));
        ASSERT_TRUE(server.seekUser("KMWB"));
        EXPECT_TRUE(server.checkPassword("lz59"));
    }
}

namespace {

// Every record as Python's dbfread reads the file, deleted ones included: "name|password|deleted".
// Empty with `skipped` set when dbfread is not installed.
QStringList readWithDbfread(const QString& path, bool* skipped) {
    // Live and deleted records come from two separate lists, and the loop adds the 0 or 1 that
    // tells them apart. Strict decoding makes a byte that is not valid cp1254 raise an error,
    // which ends the script with a non-zero exit code.
    const char* script = R"PY(
import sys
try:
    import dbfread
except ImportError:
    print("NO-DBFREAD"); sys.exit(0)
t = dbfread.DBF(sys.argv[1], encoding="cp1254", char_decode_errors="strict")
for deleted, records in ((0, t.records), (1, t.deleted)):
    for r in records:
        print("%s|%s|%d" % (r["KULL_ID"], r["PASSWORD"], deleted))
)PY";
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    *skipped = false;
    // A missing python3, a timeout or a script error gives one line of text, so the caller's count
    // of five fails and prints it. Only a missing dbfread module leads to a skip.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {QStringLiteral("python3 failed")};
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    if (out == "NO-DBFREAD") {
        *skipped = true;
        return {};
    }
    return out.split('\n', Qt::SkipEmptyParts);
}

}  // namespace

TEST_F(UserTableTest, FirstStartOnAnOldTableLeavesNoPlainPasswordOnDisk) {
    writeTable(dir.path(),
               {{"KMWB", "LZ59"}, {"AHMET", "ŞİFRE"}, {"ESKİ", "ESKİŞİFRE", false, true}, {"BOŞ", ""}, {"VELİ", "V1"}},
               20, true);
    // Makes sure the table really starts in the old form; with the wide field the test would pass
    // through another path of the check.
    ASSERT_EQ(passwordWidth(table()), 20);
    ASSERT_TRUE(KONTPWDBF());
    EXPECT_TRUE(messages.shown.isEmpty()) << texts().join('\n').toStdString();
    EXPECT_EQ(passwordWidth(table()), passwordhash::kStoredWidth);
    // The rebuild must leave no temporary file behind, since such a copy would outlive the start.
    EXPECT_EQ(testsupport::filesNamedFrom(dir.filePath("." + usertable::kTableName + ".widen")), QStringList());

    // Read back by an independent reader: names and deletion marks kept, hashes in place of passwords,
    // a deleted record's password blanked, a blank one left blank.
    bool skipped = false;
    const QStringList lines = readWithDbfread(table(), &skipped);
    if (!skipped) {
        ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
        QMap<QString, QStringList> byName;
        // The names are all different, so no line replaces another in the map. A hash holds no
        // '|', so the split gives exactly name, password and deletion mark.
        for (const QString& line : lines) byName[line.section('|', 0, 0)] = line.split('|');
        for (const auto& [name, plain] : std::vector<std::pair<QString, QString>>{
                 {"KMWB", "LZ59"}, {"AHMET", "ŞİFRE"}, {"VELİ", "V1"}}) {
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(byName.contains(name));
            EXPECT_TRUE(passwordhash::isHash(byName[name][1]));
            EXPECT_TRUE(passwordhash::matches(plain, byName[name][1]));
            EXPECT_EQ(byName[name][2], "0");
        }
        // A deleted account keeps its record and its mark but loses its password, while a blank
        // password is not turned into a hash.
        EXPECT_EQ(byName["ESKİ"], (QStringList{"ESKİ", "", "1"}));
        EXPECT_EQ(byName["BOŞ"], (QStringList{"BOŞ", "", "0"}));
    }
    // Nor is any of them in the file's bytes, in any encoding.
    const QByteArray bytes = testsupport::readBytes(table());
    // "V1" is left out because two characters can turn up in a hash by chance.
    for (const QString& plain : {QStringLiteral("LZ59"), QStringLiteral("ŞİFRE"), QStringLiteral("ESKİŞİFRE")}) {
        EXPECT_FALSE(bytes.contains(plain.toUtf8())) << plain.toStdString();
        // The two encodings differ for the Turkish letters: "Ş" is one byte in cp1254 and two in
        // UTF-8, so a search in one form would miss the other.
        EXPECT_FALSE(bytes.contains(platform::Cp1254::encode(plain))) << plain.toStdString();
    }
    // Every account logs in as before; the deleted one and the blank one do not.
    KSERVER server;
    ASSERT_TRUE(server.hasIndex());
    // BOŞ is listed although it cannot log in: a blank password does not take the account out of
    // the index, a deletion does.
    EXPECT_EQ(server.userNames(), (QStringList{"AHMET", "BOŞ", "KMWB", "VELİ"}));
    for (const auto& [name, typed, ok] : std::vector<std::tuple<QString, QString, bool>>{
             {"kmwb", "lz59", true}, {"ahmet", "şifre", true}, {"veli", "v1", true}, {"BOŞ", "", false},
             {"BOŞ", " ", false}, {"ESKİ", "eskişifre", false}}) {
        SCOPED_TRACE(name.toStdString());
        // Names and passwords are typed in lower case here while the table holds upper case, so
        // this also covers the Turkish pairs such as "ş" and "Ş".
        EXPECT_EQ(server.seekUser(name) && server.checkPassword(typed), ok);
    }
    server.close();
    // A second start has nothing left to rebuild.
    const QByteArray afterFirst = testsupport::readBytes(table());
    ASSERT_TRUE(KONTPWDBF());
    EXPECT_EQ(testsupport::readBytes(table()), afterFirst);
}

// A table with the wide field whose passwords are still plain (widened without hashing): the first
// start blanks them, deleted records too, and keeps the hashes; the file's bytes hold none of them.
TEST_F(UserTableTest, FirstStartRemovesPlainValuesLeftInAWideTable) {
    // Mixes the four kinds of record a wide table can hold: a live hash, live and deleted plain
    // values, a blank one, and a deleted record that already has a hash.
    writeTable(dir.path(),
               {{"KMWB", "LZ59", true}, {"AHMET", "ŞİFRE"}, {"ESKİ", "ESKİŞİFRE", false, true}, {"BOŞ", ""},
                {"VELİ", "V1", true, true}},
               passwordhash::kStoredWidth, true);
    // Proves that the plain value is in the file to begin with; without this the search after the
    // start could pass on a table that never held it.
    ASSERT_TRUE(testsupport::readBytes(table()).contains(platform::Cp1254::encode(QStringLiteral("ŞİFRE"))));
    ASSERT_TRUE(KONTPWDBF());
    EXPECT_TRUE(messages.shown.isEmpty()) << texts().join('\n').toStdString();
    // Kept for two uses: the search for plain values just below and the comparison after the
    // second start.
    const QByteArray bytes = testsupport::readBytes(table());
    for (const QString& plain : {QStringLiteral("ŞİFRE"), QStringLiteral("ESKİŞİFRE")}) {
        EXPECT_FALSE(bytes.contains(plain.toUtf8())) << plain.toStdString();
        EXPECT_FALSE(bytes.contains(platform::Cp1254::encode(plain))) << plain.toStdString();
    }
    const QList<Row> rows = readRows(table());
    ASSERT_EQ(rows.size(), 5);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        // VELİ is deleted and still keeps its hash: in a wide table the check blanks by the form
        // of the value, not by the deletion mark.
        const bool hashed = row.name == "KMWB" || row.name == "VELİ";
        EXPECT_EQ(passwordhash::isHash(row.password), hashed);
        if (!hashed) { EXPECT_TRUE(row.password.trimmed().isEmpty()); }
    }
    KSERVER server;
    EXPECT_TRUE(server.seekUser("KMWB") && server.checkPassword("lz59")) << "hashes stay";
    // With its password blanked AHMET cannot log in any more, not even with the value that stood
    // there before.
    EXPECT_FALSE(server.seekUser("AHMET") && server.checkPassword("şifre"));
    server.close();
    // A second start writes nothing.
    ASSERT_TRUE(KONTPWDBF());
    EXPECT_EQ(testsupport::readBytes(table()), bytes);
}

TEST_F(UserTableTest, OldTableHeldByAnotherProgramStaysClosedUntilRebuilt) {
    writeTable(dir.path(), {{"KMWB", "LZ59"}}, 20, true);
    const QByteArray original = testsupport::readBytes(table());
    DbfTable holder;
    // A shared, read-only opening is already enough to stop the rebuild, so the holder need not
    // write or lock anything itself.
    ASSERT_TRUE(holder.open(table(), platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
    EXPECT_FALSE(KONTPWDBF());
    holder.close();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, "Hata...");
    EXPECT_EQ(messages.shown[0].text, usertable::kUpgradeFailed);
    // A refused rebuild leaves the old table byte for byte as it was, which is what lets the next
    // start try again.
    EXPECT_EQ(testsupport::readBytes(table()), original);
    // A plain password is never read at login: the old table does not open for the dialogs.
    {
        // The holder is closed by now, so the refusal comes from the table's old form and not from
        // a conflict over the file.
        KSERVER server;
        EXPECT_FALSE(server.isOpen());
        EXPECT_FALSE(server.seekUser("KMWB"));
        EXPECT_FALSE(server.checkPassword("lz59"));
    }
    // The next start rebuilds it, and the account logs in.
    ASSERT_TRUE(KONTPWDBF());
    KSERVER server;
    ASSERT_TRUE(server.seekUser("KMWB"));
    EXPECT_TRUE(server.checkPassword("lz59"));
}

TEST_F(UserTableTest, TableThatIsNoUserTableIsRefusedAtStart) {
    struct Case {
        const char* label;
        QList<DbfField> fields;
        QString reason;
    };
    // Each case breaks one rule. Width 10 is below the old form's 20, and 60 lies between 20 and
    // the width a hash needs, so neither form fits. The numeric field has the old width of 20 but
    // the wrong type. The case without KULL_ID has a password field of 128, so that the name field
    // alone is the reason.
    const QList<Case> cases = {
        {"no password field", {{"KULL_ID", 'C', 20, 0}}, "PASSWORD alanı yok."},
        {"no name field", {{"AD", 'C', 20, 0}, {"PASSWORD", 'C', 128, 0}}, "KULL_ID alanı yok."},
        {"password field too narrow", {{"KULL_ID", 'C', 20, 0}, {"PASSWORD", 'C', 10, 0}},
         "PASSWORD alanı parola tutmaya uygun değil."},
        {"neither old nor wide enough", {{"KULL_ID", 'C', 20, 0}, {"PASSWORD", 'C', 60, 0}},
         "PASSWORD alanı parola tutmaya uygun değil."},
        {"password field of numbers", {{"KULL_ID", 'C', 20, 0}, {"PASSWORD", 'N', 20, 0}},
         "PASSWORD alanı parola tutmaya uygun değil."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        messages.clear();
        ASSERT_TRUE(DbfTable::create(table(), c.fields));
        {
            DbfTable t;
            ASSERT_TRUE(t.open(table()));
            ASSERT_TRUE(t.appendBlank());
            // Uses the first field of the case because not every table here has a KULL_ID; in the
            // second case this is AD.
            ASSERT_TRUE(t.fieldPut(c.fields[0].name, "KMWB"));
        }
        // With no index file present the check would have one to build, yet it must refuse the
        // table for its fields first.
        QFile::remove(index());
        const QByteArray before = testsupport::readBytes(table());
        EXPECT_FALSE(KONTPWDBF());
        ASSERT_EQ(messages.shown.size(), 1) << texts().join('\n').toStdString();
        EXPECT_EQ(messages.shown[0].caption, "Hata...");
        EXPECT_EQ(messages.shown[0].text, usertable::kCannotOpen + "\nKULLANICIID.DBF: " + c.reason);
        // A foreign table must come out unchanged: it is neither converted nor blanked.
        EXPECT_EQ(testsupport::readBytes(table()), before);
        KSERVER server;
        EXPECT_FALSE(server.isOpen());
        EXPECT_FALSE(server.seekUser("KMWB"));
        // Tries a blank password and the text stored in the record; a server that did not open
        // must accept neither.
        EXPECT_FALSE(server.checkPassword(""));
        EXPECT_FALSE(server.checkPassword("KMWB"));
    }
}

// `prepare` brings the given folder, or the program's user root, into the failing state; `text` is
// the whole expected message, not a part of it.
struct CheckFailureCase {
    const char* label;
    std::function<void(const QString& folder)> prepare;
    QString text;
};

TEST_F(UserTableTest, FailuresShowTheirBoxAndAnswerFalse) {
    // The first case adds two missing levels to the root that the loop has just set, so it relies
    // on userRoot() being called before `prepare`. The last one leaves out the index, which forces
    // the check to build it while the table is held.
    const QList<CheckFailureCase> cases = {
        {"folder missing", [this](const QString&) { programFolders.userRoot(programState().CUSERROOT + "/yok/yok"); }, usertable::kCreateFailed},
        {"no user data root", [this](const QString&) { programFolders.userRoot(QString()); }, usertable::kCreateFailed},
        {"table held, index missing",
         [](const QString& folder) { writeTable(folder, {{"KMWB", "LZ59", true}}, passwordhash::kStoredWidth, false); },
         usertable::kCannotOpen},
    };
    for (const CheckFailureCase& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir folder;
        programFolders.userRoot(folder.path());
        messages.clear();
        c.prepare(folder.path());
        DbfTable holder;
        // Only the last case has a table to hold. In the other two the holder stays closed, and
        // the start fails for want of a usable folder.
        if (QFileInfo::exists(QDir(folder.path()).filePath(usertable::kTableName))) {
            ASSERT_TRUE(holder.open(QDir(folder.path()).filePath(usertable::kTableName), platform::DbfShare::Shared));
        }
        EXPECT_FALSE(KONTPWDBF());
        holder.close();
        // Exactly one box: a failure must not be reported a second time by a later step of the
        // check.
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, "Hata...");
        EXPECT_EQ(messages.shown[0].text, c.text);
        EXPECT_EQ(messages.shown[0].kind, platform::mb::IconExclamation);
        EXPECT_EQ(messages.shown[0].owner, nullptr);
    }
}

// ---------------------------------------------------------------------------------------------------
// The server

TEST_F(UserTableTest, ServerWithoutTableStaysClosed) {
    KSERVER server;
    EXPECT_FALSE(server.isOpen());
    EXPECT_TRUE(server.userNames().isEmpty());
    EXPECT_FALSE(server.seekUser("KMWB"));
    EXPECT_FALSE(server.checkPassword("LZ59"));
    // The folder and the file name are filled in even though nothing could be opened.
    EXPECT_EQ(server.CDBFPATH, dir.path());
    EXPECT_EQ(server.CNAME, "KULLANICIID.DBF");
}

TEST_F(UserTableTest, SeekFindsOnlyTheExactFullName) {
    // "K" is the beginning of "KMWB", and the twenty-letter name fills its field completely; both
    // would show a seek that compares only part of a name.
    writeTable(dir.path(),
               {{"KMWB", "P1", true}, {"K", "P2", true}, {"ABCDEFGHIJKLMNOPQRST", "P3", true}, {"İSMAİL", "P4", true}},
               passwordhash::kStoredWidth, true);
    KSERVER server;
    ASSERT_TRUE(server.isOpen());
    struct Case {
        QString typed;
        QString found;  // empty: not found
    };
    // Blanks after the name are ignored, blanks before it are not. "ismail" becomes "İSMAİL" and
    // is found, while "ISMAIL" keeps its undotted letters and is not. The last name has one letter
    // more than the field holds; cut to twenty it would wrongly hit the stored one.
    const QList<Case> cases = {
        {"KMWB", "KMWB"}, {"kmwb", "KMWB"}, {"KMWB   ", "KMWB"}, {" KMWB", ""},   {"K", "K"},
        {"KM", ""},       {"", ""},         {"   ", ""},          {"ismail", "İSMAİL"}, {"ISMAIL", ""},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},          {"ABCDEFGHIJKLMNOPQRSTU", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const bool found = server.seekUser(c.typed);
        EXPECT_EQ(found, !c.found.isEmpty());
        // The field comes back padded to its width, so it is trimmed first. A failed seek must
        // leave the server at the end of the table, not on a neighbouring record.
        if (found) EXPECT_EQ(server.KULL_ID().trimmed(), c.found);
        else EXPECT_TRUE(server.eof());
    }
}

TEST_F(UserTableTest, OnlyAHashOfALiveRecordLogsIn) {
    // The deleted KMWB comes before the live one, so a seek that stopped at the first record of
    // that name would land on the wrong password. KONTPWDBF is not run here, which leaves DÜZ with
    // a plain value in the wide field.
    writeTable(dir.path(),
               {{"KMWB", "ESKİ", true, true}, {"KMWB", "LZ59", true}, {"BOŞ", ""}, {"DÜZ", "DÜZ1"},
                {"SİLİNDİ", "S1", true, true}},
               passwordhash::kStoredWidth, true);
    const QByteArray before = testsupport::readBytes(table());
    KSERVER server;
    ASSERT_TRUE(server.isOpen());
    EXPECT_EQ(server.userNames(), (QStringList{"BOŞ", "DÜZ", "KMWB"}));
    struct Case {
        QString name;
        QString typed;
        bool ok;
    };
    // "ESKİ" is the password of the deleted KMWB and must not open the live account of the same
    // name. "düz1" equals the plain value of DÜZ apart from case and is still refused, because
    // only a hash counts.
    const QList<Case> cases = {
        {"KMWB", "lz59", true},  {"KMWB", "ESKİ", false}, {"KMWB", "", false},  {"BOŞ", "", false},
        {"BOŞ", "   ", false},   {"BOŞ", "X", false},     {"DÜZ", "düz1", false}, {"DÜZ", "", false},
        {"SİLİNDİ", "S1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + " / '" + c.typed + "'").toStdString());
        EXPECT_EQ(server.seekUser(c.name) && server.checkPassword(c.typed), c.ok);
    }
    // A deleted record is refused even when the server stands on it.
    server.setDeletedVisible(true);
    // Record 1 is the deleted KMWB. Its hash does belong to "ESKİ", so the refusal below can come
    // only from the deletion mark.
    ASSERT_TRUE(server.goTo(1));
    EXPECT_FALSE(server.checkPassword("ESKİ"));
    server.close();
    EXPECT_EQ(testsupport::readBytes(table()), before);  // checking writes nothing
    EXPECT_TRUE(messages.shown.isEmpty());
}

// ---------------------------------------------------------------------------------------------------
// Password hash

TEST(UserTablePasswordHash, MatchingIgnoresLetterCaseAndSurroundingBlanksOnly) {
    const QString hashed = passwordhash::hash("Çiğdem1");
    ASSERT_TRUE(passwordhash::isHash(hashed));
    // A hash longer than the field would be cut when stored, and a cut hash matches nothing.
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
        // A plain value never matches, whatever is typed.
        EXPECT_FALSE(passwordhash::matches(c.typed, "ÇİĞDEM1     "));
    }
}

TEST(UserTablePasswordHash, HashesAreSaltedAndNeverHoldThePassword) {
    const QString a = passwordhash::hash("LZ59");
    const QString b = passwordhash::hash("LZ59");
    // The same password gives two different texts because of the salt, yet both match below: the
    // salt is read from the stored text itself.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith("$argon2id$"));
    EXPECT_FALSE(a.contains("LZ59"));
    EXPECT_TRUE(passwordhash::matches("LZ59", a));
    EXPECT_TRUE(passwordhash::matches("LZ59", b));
    EXPECT_FALSE(passwordhash::isHash("LZ59"));
    // This prefix differs from the accepted one by a single letter pair, so the test for a hash
    // has to look at the whole variant name.
    EXPECT_FALSE(passwordhash::isHash("$argon2i$"));
    // A damaged hash matches nothing, not even its own text.
    const QString damaged = a.left(a.size() - 3);
    EXPECT_FALSE(passwordhash::matches("LZ59", damaged));
    // Typing the stored text itself must fail too, which rules out a fallback to plain comparison
    // when the hash cannot be read.
    EXPECT_FALSE(passwordhash::matches(damaged, damaged));
    // Nothing blank is hashed or matched.
    EXPECT_TRUE(passwordhash::hash("   ").isEmpty());
    // If blank matched blank, an account with an empty password field could be entered without
    // typing anything.
    EXPECT_FALSE(passwordhash::matches("", ""));
    EXPECT_FALSE(passwordhash::matches(" ", "    "));
}

}  // namespace user_table_test
}  // namespace
