// DBF table engine: file layout, values, navigation, deletion, pack/zap, append-from, locks, indexes,
// damaged files, and an independent check against Python's dbfread/dbf.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <functional>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/ascii_bytes.h"
#include "platform/cp1254_codec.h"
#include "platform/dbf/dbf_table.h"
#include "platform/file_identity.h"
#include "platform/locale_text.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/file_size_limit.h"
#include "tests/common/test_support.h"

namespace {
namespace dbf_table_test {

using platform::DbfAccess;
using platform::DbfImage;
using platform::DbfError;
using platform::DbfField;
using platform::DbfShare;
using platform::DbfTable;

namespace {

// Every field kind the suite uses, the odd names and the widest character field.
QList<DbfField> allKinds() {
    // Tests rely on this order by position: FIYAT is field 3, STOKDA 4, MET+SIST 7, the Turkish
    // name 8, and YMBMAT the tenth descriptor. The widths add up to 1622, so a record takes 1623
    // bytes with its deletion mark. Inserting or moving a field means changing those tests too.
    return {
        {"KOD", 'N', 5, 0},
        {"YM_ADI", 'C', 25, 0},
        {"FIYAT", 'N', 10, 3},
        {"STOKDA", 'L', 1, 0},
        {"TARIH", 'D', 8, 0},
        {"BY-P", 'C', 11, 0},
        {"MET+SIST", 'C', 11, 0},
        {QString::fromUtf8("ÇİĞ_ŞÖÜ"), 'C', 11, 0},
        {"DATA_FNAME", 'C', 256, 0},
        {"YMBMAT", 'C', 1284, 0},
    };
}

// Prefers the system interpreter by its full path and otherwise lets QProcess find python3 through
// PATH. Whichever one runs must have the dbf and dbfread modules, which the peer scripts import.
QString pythonProgram() { return QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// Runs a Python script; returns its standard output (the test fails on a non-zero exit).
QByteArray runPython(const QString& script, const QStringList& args = {}) {
    // With "-c" the script sees args from sys.argv[1] on. Each failure is recorded without ending
    // the test, since ADD_FAILURE is not fatal: the caller goes on with an empty result and its
    // own comparison fails as well. A program that cannot be started also ends in the "did not
    // finish" branch.
    QProcess p;
    p.start(pythonProgram(), QStringList{"-c", script} + args);
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "python did not finish";
        return {};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "python failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

// GoogleTest builds a new fixture for each test, so every test has a temporary folder of its own,
// removed with its contents afterwards. File names such as T.DBF can therefore be used again from
// test to test.
class DbfTableTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test writes to a path built
    // from a folder that could not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString file(const QString& name) const { return dir.filePath(name); }

    // A table with three records of every kind, values from the row number.
    QString makeFilled(const QString& name = "T.DBF") {
        // The checks are EXPECT and not ASSERT because a fatal assertion can only stand in a
        // function that returns void. A failure here marks the test as failed, but the path is
        // still returned.
        const QString path = file(name);
        EXPECT_TRUE(DbfTable::create(path, allKinds()));
        DbfTable t;
        EXPECT_TRUE(t.open(path));
        // Row 2, for example, holds KOD 20, FIYAT -3, STOKDA false, TARIH 2024-01-02 and MET+SIST
        // "2". The tests compute their expected values from the row number with the same formulas,
        // so a change here has to be made there as well.
        for (int i = 1; i <= 3; ++i) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.fieldPut("KOD", i * 10));
            EXPECT_TRUE(t.fieldPut("YM_ADI", QString::fromUtf8("Yem ığüşöç %1").arg(i)));
            EXPECT_TRUE(t.fieldPut("FIYAT", -1.5 * i));
            EXPECT_TRUE(t.fieldPut("STOKDA", i % 2 == 1));
            EXPECT_TRUE(t.fieldPut("TARIH", QDate(2024, 1, i)));
            EXPECT_TRUE(t.fieldPut("BY-P", "  12.5000"));
            EXPECT_TRUE(t.fieldPut("MET+SIST", QString::number(i)));
            EXPECT_TRUE(t.fieldPut(QString::fromUtf8("ÇİĞ_ŞÖÜ"), QString::fromUtf8("İı")));
            // Fills all 256 bytes of the field. A width of 256 is 0x0100, whose low byte is zero,
            // so a reader that ignored the high byte would find an empty field here.
            EXPECT_TRUE(t.fieldPut("DATA_FNAME", QString("F").repeated(256)));
            // Each pair is two bytes, so the text takes 800 of the 1284 bytes and the other 484
            // are padding. The tests that read it back cover both a wide value and a long run of
            // trailing blanks.
            EXPECT_TRUE(t.fieldPut("YMBMAT", QString("%1,").arg(i).repeated(400)));
        }
        // Closed before the path is handed out, so that the test can open the table anew with
        // whatever share it needs.
        t.close();
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(DbfTableTest, CreatedFileHasTheDbaseLayout) {
    // The header carries the date of the last change, taken from the program's clock. The clock is
    // fixed before create runs, or bytes 1 to 3 would differ from day to day.
    platform::FixedClock clock(QDateTime(QDate(2025, 6, 7), QTime(10, 0)));
    platform::ScopedClock useClock(&clock);
    const QString path = file("LAYOUT.DBF");
    ASSERT_TRUE(DbfTable::create(path, allKinds()));
    const QByteArray raw = testsupport::readBytes(path);
    const QList<DbfField> fields = allKinds();
    // A fixed part of 32 bytes, 32 for each field and one terminator byte: 32 + 320 + 1 = 353 for
    // the ten fields. An empty table adds only its end-of-file byte, which makes 354.
    const int headerLength = 32 + 32 * fields.size() + 1;
    // Starts at 1 for the deletion mark that stands before the fields of each record; with the
    // widths of allKinds it comes to 1623.
    int recordLength = 1;
    for (const DbfField& f : fields) recordLength += f.width;
    ASSERT_EQ(raw.size(), headerLength + 1);
    EXPECT_EQ(uchar(raw[0]), 0x03);
    EXPECT_EQ(uchar(raw[1]), 125);  // 2025 - 1900
    EXPECT_EQ(uchar(raw[2]), 6);
    EXPECT_EQ(uchar(raw[3]), 7);
    // The record count is a 32-bit number at offset 4; the header and record lengths are 16-bit
    // numbers at 8 and 10. All are little-endian whatever the machine, hence the explicit
    // conversions.
    EXPECT_EQ(qFromLittleEndian<quint32>(raw.constData() + 4), 0u);
    EXPECT_EQ(qFromLittleEndian<quint16>(raw.constData() + 8), headerLength);
    EXPECT_EQ(qFromLittleEndian<quint16>(raw.constData() + 10), recordLength);
    EXPECT_EQ(uchar(raw[29]), 0xCA);  // code page 1254
    EXPECT_EQ(raw[headerLength - 1], '\x0D');
    EXPECT_EQ(raw[headerLength], '\x1A');
    for (int i = 0; i < fields.size(); ++i) {
        const char* desc = raw.constData() + 32 + 32 * i;
        SCOPED_TRACE(fields[i].name.toStdString());
        // A name takes up to ten bytes and is filled with zeros to eleven. The bound of 11 keeps
        // the scan from running into the type byte that follows. The comparison is with the
        // encoded name, because a Turkish letter is one byte in the file but more in UTF-8.
        EXPECT_EQ(QByteArray(desc, int(qstrnlen(desc, 11))), platform::Cp1254::encode(fields[i].name));
        EXPECT_EQ(desc[11], fields[i].type);
        // Wide character fields keep the width's high byte in the decimals byte.
        const int width = uchar(desc[16]) | (fields[i].type == 'C' ? uchar(desc[17]) << 8 : 0);
        // For DATA_FNAME the two bytes are 0 and 1, giving 0 + (1 << 8) = 256. For an N field the
        // second byte is left out of the width, since there it holds the decimals.
        EXPECT_EQ(width, fields[i].width);
        if (fields[i].type == 'N') { EXPECT_EQ(uchar(desc[17]), fields[i].decimals); }
    }
    const char* wide = raw.constData() + 32 + 32 * 9;  // YMBMAT, 1284 = 0x0504
    EXPECT_EQ(uchar(wide[16]), 0x04);
    EXPECT_EQ(uchar(wide[17]), 0x05);
}

// Every bad list is turned down before a file appears on the disk, with BadField and a text that
// can be shown. The same file name serves all cases, which is sound because none of them may leave
// a file behind.
TEST_F(DbfTableTest, RejectsBadFieldLists) {
    struct Case {
        const char* what;
        QList<DbfField> fields;
    };
    // Each list breaks one rule. "A" and "a" are duplicates because names are compared without
    // regard to case. Two decimals in a width of 3 leave room for the point but not for a digit
    // before it. The last list would need a record of 1 + 65535 + 10 = 65546 bytes, more than the
    // 16-bit record length can hold.
    const QList<Case> cases = {
        {"empty list", {}},
        {"name longer than 10", {{"ABCDEFGHIJK", 'C', 5, 0}}},
        {"duplicate name", {{"A", 'C', 5, 0}, {"a", 'N', 3, 0}}},
        {"unknown type", {{"A", 'M', 10, 0}}},
        {"logical width", {{"A", 'L', 2, 0}}},
        {"numeric too wide", {{"A", 'N', 21, 0}}},
        {"decimals do not fit", {{"A", 'N', 3, 2}}},
        {"character zero width", {{"A", 'C', 0, 0}}},
        {"record too long", {{"A", 'C', 65535, 0}, {"B", 'C', 10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::DbfStatus status;
        EXPECT_FALSE(DbfTable::create(file("BAD.DBF"), c.fields, &status));
        EXPECT_EQ(status.code, DbfError::BadField);
        EXPECT_FALSE(status.description.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(file("BAD.DBF")));
    }
}

TEST_F(DbfTableTest, ValuesRoundTripThroughCloseAndOpen) {
    const QString path = makeFilled();
    DbfTable t;
    // Opened read-only after the writer has closed, so every value below comes from the file and
    // none from the state of the table object that wrote it.
    ASSERT_TRUE(t.open(path, DbfShare::Exclusive, DbfAccess::ReadOnly));
    EXPECT_EQ(t.recCount(), 3);
    EXPECT_EQ(t.fieldCount(), 10);
    EXPECT_EQ(t.fields(), allKinds());
    // Field positions count from 1 and names are matched without regard to case. Position 0 is
    // thus free to mean that no field has the name, and a position past the last field gives an
    // empty name.
    EXPECT_EQ(t.fieldPos("met+sist"), 7);
    EXPECT_EQ(t.fieldPos(QString::fromUtf8("ÇİĞ_ŞÖÜ")), 8);
    EXPECT_EQ(t.fieldPos("YOK"), 0);
    EXPECT_EQ(t.fieldName(4), "STOKDA");
    EXPECT_TRUE(t.fieldName(11).isEmpty());
    int n = 0;
    // The usual walk: skip past the last record sets eof instead of failing, which ends the loop.
    // The counter n proves that recNo follows the order of the file and that no record is visited
    // twice or left out.
    for (t.goTop(); !t.eof(); t.skip()) {
        ++n;
        SCOPED_TRACE(n);
        EXPECT_EQ(t.recNo(), n);
        EXPECT_EQ(t.fieldGet("KOD").toDouble(), n * 10);
        // A character value keeps its padding to the full width of the field, so the expected text
        // is padded as well. Callers that want the bare text have to trim it.
        EXPECT_EQ(t.fieldGet("YM_ADI").toString(), QString::fromUtf8("Yem ığüşöç %1").arg(n).leftJustified(25));
        EXPECT_DOUBLE_EQ(t.fieldGet("FIYAT").toDouble(), -1.5 * n);
        EXPECT_EQ(t.textGet(3), platform::formatFixed(-1.5 * n, 10, 3));
        EXPECT_EQ(t.fieldGet("STOKDA").toBool(), n % 2 == 1);
        EXPECT_EQ(t.fieldGet("TARIH").toDate(), QDate(2024, 1, n));
        EXPECT_EQ(t.fieldGet("BY-P").toString(), "  12.5000  ");
        EXPECT_EQ(t.fieldGet(QString::fromUtf8("ÇİĞ_ŞÖÜ")).toString(), QString::fromUtf8("İı").leftJustified(11));
        EXPECT_EQ(t.rawGet(8).left(2), QByteArray("\xDD\xFD"));  // CP1254 bytes of İ and ı
        EXPECT_EQ(t.fieldGet("DATA_FNAME").toString(), QString("F").repeated(256));
        EXPECT_EQ(t.fieldGet("YMBMAT").toString(), QString("%1,").arg(n).repeated(400).leftJustified(1284));
    }
    EXPECT_EQ(n, 3);
    // An unknown field name gives an invalid QVariant, which a caller can tell from the blank
    // value of a field that exists.
    EXPECT_FALSE(t.fieldGet("YOK").isValid());
    // At end of file the values are those of a blank record.
    EXPECT_EQ(t.fieldGet("YM_ADI").toString(), QString(25, ' '));
    // At the end the record number is one more than the count, here 3 + 1.
    EXPECT_EQ(t.recNo(), 4);
}

TEST_F(DbfTableTest, FieldPutConvertsAndRefusesValues) {
    const QString path = file("P.DBF");
    ASSERT_TRUE(DbfTable::create(path, {{"C", 'C', 4, 0}, {"N", 'N', 6, 2}, {"L", 'L', 1, 0}, {"D", 'D', 8, 0}}));
    DbfTable t;
    ASSERT_TRUE(t.open(path));
    // A table without records stands at the end of file, where there is nothing to write into. The
    // refusal is BadRecord, which tells it apart from a bad field or a bad value.
    EXPECT_FALSE(t.fieldPut("C", "x"));  // no record yet
    EXPECT_EQ(t.status().code, DbfError::BadRecord);
    ASSERT_TRUE(t.appendBlank());
    struct Case {
        const char* field;
        QVariant value;
        bool ok;
        QByteArray stored;
    };
    // The cases run in this order on one and the same record, and a refused value expects what the
    // accepted case before it stored. That is why "12a" expects the asterisks and "belki" expects
    // "F"; moving or removing a case can change what the next one should find.
    const QList<Case> cases = {
        {"C", QString("ABCDEF"), true, "ABCD"},
        {"C", QString("a"), true, "a   "},
        {"N", 3.14159, true, "  3.14"},
        {"N", QString(" -2.5 "), true, " -2.50"},
        {"N", QString("   "), true, "      "},
        {"N", 123456.0, true, "******"},
        {"N", QString("12a"), false, "******"},  // a refused value leaves the field alone
        {"L", true, true, "T"},
        {"L", QString("F"), true, "F"},
        {"L", QString("belki"), false, "F"},
        {"D", QDate(1999, 12, 31), true, "19991231"},
        {"D", QDate(), true, "        "},
    };
    // Text is cut to the width and padded on the right, numbers are set to the right. 3.14159
    // becomes "  3.14" in width 6 with 2 decimals. 123456 would need the nine characters of
    // "123456.00", so the field is filled with asterisks and the call still returns true: overflow
    // shows in the stored bytes, not in the result.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.toString().toStdString());
        EXPECT_EQ(t.fieldPut(c.field, c.value), c.ok);
        EXPECT_EQ(t.status().ok(), c.ok);
        EXPECT_EQ(t.rawGet(t.fieldPos(c.field)), c.stored);
    }
    EXPECT_FALSE(t.fieldPut("YOK", "x"));
    EXPECT_EQ(t.status().code, DbfError::BadField);
}

TEST_F(DbfTableTest, ReadOnlyOpenRefusesEveryWrite) {
    const QString path = makeFilled();
    const QByteArray before = testsupport::readBytes(path);
    DbfTable t;
    ASSERT_TRUE(t.open(path, DbfShare::Shared, DbfAccess::ReadOnly));
    EXPECT_FALSE(t.fieldPut("YM_ADI", "x"));
    EXPECT_EQ(t.status().code, DbfError::ReadOnly);
    EXPECT_FALSE(t.appendBlank());
    EXPECT_FALSE(t.deleteRecord());
    EXPECT_FALSE(t.zap());
    // Commit succeeds on a read-only table, having nothing to write, so code that commits on its
    // way out needs no special case for such an open.
    EXPECT_TRUE(t.commit());
    t.close();
    // Compares the whole file, header included: neither the refused calls nor commit and close may
    // touch even the date of the last change.
    EXPECT_EQ(testsupport::readBytes(path), before);
}

// Follows one table through deletion, hiding, recall, pack and zap. Deletion only sets a mark,
// which setDeletedVisible makes the walks pass over; the record leaves the file at pack. The steps
// build on each other, so their order matters.
TEST_F(DbfTableTest, DeletedRecordsNavigationPackAndZap) {
    const QString path = makeFilled();
    DbfTable t;
    ASSERT_TRUE(t.open(path));
    ASSERT_TRUE(t.goTo(2));
    ASSERT_TRUE(t.deleteRecord());
    EXPECT_TRUE(t.deleted());
    // Visible by default.
    QList<int> seen;
    for (t.goTop(); !t.eof(); t.skip()) seen << int(t.fieldGet("KOD").toDouble());
    EXPECT_EQ(seen, (QList<int>{10, 20, 30}));
    t.setDeletedVisible(false);
    // Hiding changes the navigation and not the file: the walk goes from record 1 straight to
    // record 3 and so finds 10 and 30.
    seen.clear();
    for (t.goTop(); !t.eof(); t.skip()) seen << int(t.fieldGet("KOD").toDouble());
    EXPECT_EQ(seen, (QList<int>{10, 30}));
    seen.clear();
    // The backward walk ends on bof, as the forward one ends on eof. Skipping back from the first
    // visible record sets bof without leaving the record, so a loop that tested only the record
    // number would not end.
    for (t.goBottom(); !t.bof(); t.skip(-1)) seen << int(t.fieldGet("KOD").toDouble());
    EXPECT_EQ(seen, (QList<int>{30, 10}));
    EXPECT_EQ(t.recNo(), 1);  // BOF stays on the first visible record
    // Recall and delete again, then pack.
    ASSERT_TRUE(t.goTo(2));
    ASSERT_TRUE(t.recall());
    EXPECT_FALSE(t.deleted());
    ASSERT_TRUE(t.deleteRecord());
    ASSERT_TRUE(t.pack());
    EXPECT_EQ(t.recCount(), 2);
    // Deleted records are made visible again before the walk. Otherwise a record that was merely
    // hidden would look just like one that pack had removed.
    t.setDeletedVisible(true);
    seen.clear();
    for (t.goTop(); !t.eof(); t.skip()) seen << int(t.fieldGet("KOD").toDouble());
    EXPECT_EQ(seen, (QList<int>{10, 30}));
    t.close();
    // The packed file is a complete table: header count and file size agree.
    QFileInfo info(path);
    const QByteArray raw = testsupport::readBytes(path);
    const int headerLength = qFromLittleEndian<quint16>(raw.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(raw.constData() + 10);
    EXPECT_EQ(qFromLittleEndian<quint32>(raw.constData() + 4), 2u);
    // With two records left the file is 353 + 2 * 1623 + 1 = 3600 bytes. A larger file would mean
    // that the packed-out record was still there behind the counted ones.
    EXPECT_EQ(raw.size(), headerLength + 2 * recordLength + 1);
    EXPECT_EQ(raw.back(), '\x1A');

    ASSERT_TRUE(t.open(path));
    ASSERT_TRUE(t.zap());
    EXPECT_EQ(t.recCount(), 0);
    // An empty table is at its end and at its beginning at once, so a walk in either direction
    // does nothing.
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
    t.close();
    // Zap keeps the structure: what remains is the header and the end-of-file byte, 354 bytes,
    // just as after create.
    EXPECT_EQ(testsupport::readBytes(path).size(), headerLength + 1);

    DbfTable shared;
    ASSERT_TRUE(shared.open(path, DbfShare::Shared));
    // Pack and zap would move records away under another user of the table, so both need an
    // exclusive open. A shared open is refused even though nobody else has the table at this
    // moment.
    EXPECT_FALSE(shared.pack());
    EXPECT_EQ(shared.status().code, DbfError::NotExclusive);
    EXPECT_FALSE(shared.zap());
}

TEST_F(DbfTableTest, NavigationOnEmptyTableAndBadRecordNumbers) {
    const QString path = file("E.DBF");
    ASSERT_TRUE(DbfTable::create(path, {{"A", 'C', 3, 0}}));
    DbfTable t;
    ASSERT_TRUE(t.open(path));
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
    // Still the count plus one, 0 + 1. A record number of 1 is therefore no proof that a record
    // exists; eof has to be asked as well.
    EXPECT_EQ(t.recNo(), 1);
    // Skipping in an empty table counts as success and moves nowhere, so a loop that checks the
    // result of skip does not take an empty table for an error.
    EXPECT_TRUE(t.skip());
    EXPECT_TRUE(t.eof());
    // Record 1 is among the bad numbers, because the table has none. A refused goTo reports
    // BadRecord and leaves the table at its end, where deleteRecord then has nothing to mark.
    for (int n : {0, -1, 1, 5}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(t.goTo(n));
        EXPECT_EQ(t.status().code, DbfError::BadRecord);
        EXPECT_TRUE(t.eof());
    }
    EXPECT_FALSE(t.deleteRecord());
}

TEST_F(DbfTableTest, AppendFromMatchesFieldsByName) {
    const QString source = makeFilled("SRC.DBF");
    {
        // The block closes the source before appendFrom opens it again by its path.
        DbfTable s;
        ASSERT_TRUE(s.open(source));
        ASSERT_TRUE(s.goTo(3));
        ASSERT_TRUE(s.deleteRecord());
    }
    // A restructured layout: other order, one field dropped, one widened, one new, one changed type.
    const QString target = file("DST.DBF");
    // Matching is by name without regard to case, so "ym_adi" takes YM_ADI. The target shows each
    // kind of difference: YENI has no source and stays blank, MET+SIST goes from text to number,
    // KOD gains a decimal, and source fields such as FIYAT have no place here and are dropped.
    ASSERT_TRUE(DbfTable::create(target, {{"YENI", 'C', 4, 0},
                                          {"ym_adi", 'C', 30, 0},
                                          {"KOD", 'N', 7, 1},
                                          {"MET+SIST", 'N', 5, 0},
                                          {"STOKDA", 'L', 1, 0},
                                          {"YMBMAT", 'C', 1284, 0}}));
    DbfTable t;
    ASSERT_TRUE(t.open(target));
    ASSERT_TRUE(t.appendFrom(source));
    EXPECT_EQ(t.recCount(), 3);
    int n = 0;
    for (t.goTop(); !t.eof(); t.skip()) {
        ++n;
        SCOPED_TRACE(n);
        EXPECT_EQ(t.textGet(1), "    ");
        EXPECT_EQ(t.fieldGet("YM_ADI").toString(), QString::fromUtf8("Yem ığüşöç %1").arg(n).leftJustified(30));
        // Numbers are written anew in the target's format and not copied as bytes: 10 from an N
        // 5,0 field becomes "   10.0" in N 7,1.
        EXPECT_EQ(t.textGet(3), platform::formatFixed(n * 10, 7, 1));
        EXPECT_EQ(t.fieldGet("MET+SIST").toDouble(), n);
        EXPECT_EQ(t.fieldGet("STOKDA").toBool(), n % 2 == 1);
        EXPECT_EQ(t.fieldGet("YMBMAT").toString().trimmed(), QString("%1,").arg(n).repeated(400));
        EXPECT_EQ(t.deleted(), n == 3);  // the deletion mark is carried over
    }
    EXPECT_EQ(n, 3);
    // A source that hides deleted records gives only the visible ones.
    DbfTable s;
    ASSERT_TRUE(s.open(source, DbfShare::Shared, DbfAccess::ReadOnly));
    s.setDeletedVisible(false);
    ASSERT_TRUE(t.appendFrom(s));
    // Three records from the first append and two from this one, the source's third being deleted
    // and hidden. The form that takes an open table thus follows the visibility set on it, while
    // the form that takes a path brought the deleted record along.
    EXPECT_EQ(t.recCount(), 5);
    // A source that is not there fails with NotFound on the target's own status, where the caller
    // looks for it.
    EXPECT_FALSE(t.appendFrom(file("NONE.DBF")));
    EXPECT_EQ(t.status().code, DbfError::NotFound);
}

// Runs each pair of shares with two table objects in one process. Only two shared opens go
// together, so the locks have to tell apart two opens of the same process and not just two
// processes.
TEST_F(DbfTableTest, OpenConflictsBetweenServersOfOneProcess) {
    const QString path = makeFilled();
    struct Case {
        DbfShare first;
        DbfShare second;
        bool secondOpens;
    };
    const QList<Case> cases = {
        {DbfShare::Exclusive, DbfShare::Exclusive, false},
        {DbfShare::Exclusive, DbfShare::Shared, false},
        {DbfShare::Shared, DbfShare::Exclusive, false},
        {DbfShare::Shared, DbfShare::Shared, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.first) * 10 + int(c.second));
        // Both tables live inside the loop, and the second one is still open when the pass ends.
        // Its destructor has to give the lock back, or the exclusive open of the next pass would
        // fail.
        DbfTable a;
        DbfTable b;
        ASSERT_TRUE(a.open(path, c.first));
        EXPECT_EQ(b.open(path, c.second), c.secondOpens);
        if (!c.secondOpens) {
            EXPECT_EQ(b.status().code, DbfError::Locked);
            EXPECT_FALSE(b.status().caption.isEmpty());
            EXPECT_TRUE(b.status().description.contains("T.DBF"));
            EXPECT_FALSE(b.isOpen());
        }
        a.close();
        // Once the first one lets go, the second open works.
        EXPECT_TRUE(b.open(path, c.second));
    }
    // A table open elsewhere is not replaced by create.
    DbfTable holder;
    ASSERT_TRUE(holder.open(path, DbfShare::Shared));
    platform::DbfStatus status;
    // Create on an existing path would replace the file, so it is refused with Locked even while
    // the other open is only a shared one, and the holder goes on reading its three records.
    EXPECT_FALSE(DbfTable::create(path, {{"X", 'C', 1, 0}}, &status));
    EXPECT_EQ(status.code, DbfError::Locked);
    EXPECT_EQ(holder.recCount(), 3);
}

// Two shared opens take turns. While one holds the file lock, the other can neither append nor
// lock; after the unlock both append, and each sees the other's records without being reopened.
TEST_F(DbfTableTest, SharedAppendLockAndRecordsOfTheOtherOpen) {
    const QString path = makeFilled();
    DbfTable a;
    DbfTable b;
    ASSERT_TRUE(a.open(path, DbfShare::Shared));
    ASSERT_TRUE(b.open(path, DbfShare::Shared));
    ASSERT_TRUE(a.lockFile());
    EXPECT_FALSE(b.appendBlank());
    EXPECT_EQ(b.status().code, DbfError::Locked);
    EXPECT_FALSE(b.lockFile());
    EXPECT_TRUE(a.appendBlank());  // the holder may append
    a.unlockFile();
    ASSERT_TRUE(b.appendBlank());
    // The first table appended record 4, so the second lands on 5. Had it trusted the count of
    // three from its own open, it would have written over the other's record.
    EXPECT_EQ(b.recNo(), 5);
    ASSERT_TRUE(b.fieldPut("KOD", 99));
    // The count and the value are seen by the other table although the writer has neither
    // committed nor closed: shared tables without a held image read through to the file.
    EXPECT_EQ(a.recCount(), 5);
    ASSERT_TRUE(a.goBottom());
    EXPECT_EQ(a.fieldGet("KOD").toDouble(), 99);
    a.close();
    b.close();
    DbfTable c;
    ASSERT_TRUE(c.open(path));
    EXPECT_EQ(c.recCount(), 5);
}

// A held image, taken after the open or by the open itself, serves the records as they were when it was
// taken, in every order of navigation; any change through the table lets it go (the change and what
// others wrote since are read from the file), and so does an explicit release.
TEST_F(DbfTableTest, HeldImageServesRecordsUntilAChangeOrARelease) {
    // One entry for each way of letting the image go. All five are followed by the same checks, so
    // a new writing method of the table can be covered by adding an entry and its branch in the
    // switch below.
    enum class Change { Release, FieldPut, Append, Delete, Recall };
    const struct {
        const char* name;
        Change change;
    } changes[] = {
        {"release", Change::Release}, {"field write", Change::FieldPut}, {"append", Change::Append},
        {"deletion", Change::Delete}, {"recall", Change::Recall},
    };
    struct Case {
        const char* name;
        Change change;
        DbfImage takenByOpen;
    };
    QList<Case> cases;
    // Five endings with two ways of taking the image make ten cases. Both ways have to behave
    // alike, because they reach the image at different moments of an open.
    for (const auto& c : changes)
        for (const DbfImage image : {DbfImage::None, DbfImage::Hold}) cases.append({c.name, c.change, image});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.takenByOpen == DbfImage::Hold ? "taken by the open" : "taken after the open");
        // Made anew in each pass and removed at its end, since the other table's changes would
        // otherwise add up from case to case.
        const QString path = makeFilled(QStringLiteral("IMG.DBF"));
        DbfTable a;
        DbfTable other;
        ASSERT_TRUE(a.open(path, DbfShare::Shared, DbfAccess::ReadWrite, c.takenByOpen));
        ASSERT_TRUE(other.open(path, DbfShare::Shared));
        if (c.takenByOpen == DbfImage::None) { ASSERT_TRUE(a.holdImage()); }
        EXPECT_TRUE(a.holdsImage());
        QFile bytes(path);
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.image(), bytes.readAll()) << "the image is the whole file";
        EXPECT_GT(a.imageModifiedNs(), 0);

        // Another open changes a record and appends one: the image still answers as taken.
        ASSERT_TRUE(other.goTo(2));
        ASSERT_TRUE(other.fieldPut("KOD", 77));
        ASSERT_TRUE(other.appendBlank());
        ASSERT_TRUE(other.fieldPut("KOD", 40));
        // The file has four records by now, but the count comes from the image as well as the
        // values. A count read from the file would send the walk past the end of the bytes held.
        EXPECT_EQ(a.recCount(), 3);
        QList<double> codes;
        for (a.goTop(); !a.eof(); a.skip(1)) codes.append(a.fieldGet("KOD").toDouble());
        EXPECT_EQ(codes, (QList<double>{10, 20, 30}));
        ASSERT_TRUE(a.goBottom());
        EXPECT_EQ(a.fieldGet("KOD").toDouble(), 30);
        // This leaves the first table on record 2, the very record the other table changed. The
        // field write, the deletion and the recall below act on it.
        ASSERT_TRUE(a.skip(-1));
        EXPECT_EQ(a.fieldGet("YM_ADI").toString().trimmed(), QString::fromUtf8("Yem ığüşöç 2"));

        switch (c.change) {
        case Change::Release: a.releaseImage(); break;
        case Change::FieldPut: ASSERT_TRUE(a.fieldPut("FIYAT", 1.25)); break;
        case Change::Append: ASSERT_TRUE(a.appendBlank()); break;
        case Change::Delete: ASSERT_TRUE(a.deleteRecord()); break;
        // The record is not deleted, so there is no mark to take away. The call succeeds
        // nevertheless and lets the image go like any other change.
        case Change::Recall: ASSERT_TRUE(a.recall()); break;
        }
        EXPECT_FALSE(a.holdsImage());
        EXPECT_TRUE(a.image().isEmpty());
        // Three records and the one the other table appended make 4; the append case adds its own
        // after that one and comes to 5.
        EXPECT_EQ(a.recCount(), c.change == Change::Append ? 5 : 4);
        ASSERT_TRUE(a.goTo(2));
        // For the field write this also shows that only the written field reached the file.
        // Writing back the whole record as the image had it would have put KOD 20 over the other
        // table's 77.
        EXPECT_EQ(a.fieldGet("KOD").toDouble(), 77) << "read from the file again";
        ASSERT_TRUE(a.goTo(4));
        EXPECT_EQ(a.fieldGet("KOD").toDouble(), 40);
        a.close();
        other.close();
        ASSERT_TRUE(QFile::remove(path));
    }
}

// The current record read from a held image and the image's bytes handed out stay what they were when
// the image goes (released, or let go by a change) and the next image is read, of another file with
// other bytes, into the memory it may take again.
TEST_F(DbfTableTest, WhatWasReadFromAnImageOutlivesTheImage) {
    // The three endings let the image go by different paths: asked for, forced by a write, and
    // together with the table. After a close there is no current record left to compare, so that
    // case checks only the bytes handed out.
    enum class Ending { Release, FieldPut, Close };
    const struct {
        const char* name;
        Ending ending;
    } cases[] = {{"release", Ending::Release}, {"field write", Ending::FieldPut}, {"close", Ending::Close}};
    const QString first = makeFilled(QStringLiteral("ONE.DBF"));
    const QString second = makeFilled(QStringLiteral("TWO.DBF"));
    {
        DbfTable t;
        ASSERT_TRUE(t.open(second));
        for (t.goTop(); !t.eof(); t.skip(1)) {
            // Values that the first table does not have: record 2 holds 902 here and 20 there. If
            // memory were shared by mistake, the wrong number would show which table it came from.
            ASSERT_TRUE(t.fieldPut("KOD", 900 + t.recNo()));
            ASSERT_TRUE(t.fieldPut("YM_ADI", QStringLiteral("İkinci %1").arg(t.recNo())));
        }
    }
    // With keepBytes the test holds a reference to the image while the table lets it go, and
    // without it the table is the only owner. The memory can be taken again only in the second
    // case, so both are run.
    for (const auto& c : cases) for (const bool keepBytes : {false, true}) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(keepBytes ? "image bytes kept" : "image bytes not kept");
        DbfTable a;
        ASSERT_TRUE(a.open(first, DbfShare::Shared, DbfAccess::ReadWrite, DbfImage::Hold));
        const QByteArray handedOut = keepBytes ? a.image() : QByteArray();
        QFile file(first);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Read before the ending is applied. After the field write the file itself has changed,
        // and the bytes handed out must equal the file as it was when the image was taken.
        const QByteArray firstBytes = file.readAll();
        ASSERT_TRUE(a.goTo(2));
        switch (c.ending) {
        case Ending::Release: a.releaseImage(); break;
        case Ending::FieldPut: ASSERT_TRUE(a.fieldPut("FIYAT", 7.5)); break;
        case Ending::Close: a.close(); break;
        }
        EXPECT_FALSE(a.holdsImage());
        // Opens the second table twice, to give the memory of the first image two chances to be
        // used again: once while the new image is held and once after it has been released as
        // well.
        for (int round = 0; round < 2; ++round) {
            DbfTable b;
            ASSERT_TRUE(b.open(second, DbfShare::Shared, DbfAccess::ReadWrite, DbfImage::Hold));
            ASSERT_TRUE(b.goTo(2));
            // The second table lets its image go too: its record takes memory of its own, not the
            // first table's record.
            if (round == 1) b.releaseImage();
            EXPECT_EQ(b.fieldGet("KOD").toDouble(), 902);
            EXPECT_EQ(b.fieldGet("YM_ADI").toString().trimmed(), QStringLiteral("İkinci 2"));
            if (c.ending != Ending::Close) {
                // Still on record 2 of the first file, without moving.
                EXPECT_EQ(a.recNo(), 2);
                EXPECT_EQ(a.fieldGet("KOD").toDouble(), 20);
                EXPECT_EQ(a.fieldGet("YM_ADI").toString().trimmed(), QString::fromUtf8("Yem ığüşöç 2"));
                // The field write changed FIYAT to 7.5 in the current record; otherwise it is row
                // 2's -1.5 * 2. The other fields must be the same in both cases.
                EXPECT_EQ(a.fieldGet("FIYAT").toDouble(), c.ending == Ending::FieldPut ? 7.5 : -3.0);
                EXPECT_EQ(a.rawGet(a.fieldPos("YMBMAT")), QByteArray("2,").repeated(400).leftJustified(a.field(a.fieldPos("YMBMAT")).width));
            }
            if (keepBytes) { EXPECT_EQ(handedOut, firstBytes) << "the bytes handed out are the first file's"; }
        }
    }
}

// The blank record that stands at the end of a walk is one for all tables of its length: a record
// appended from it and then written, in one table, leaves it blank for every table, and the next blank
// record appended is blank in the file.
TEST_F(DbfTableTest, TheBlankRecordAtTheEndStaysBlankForEveryTable) {
    const QString first = makeFilled(QStringLiteral("ONE.DBF"));
    const QString second = makeFilled(QStringLiteral("TWO.DBF"));
    DbfTable a, b;
    ASSERT_TRUE(a.open(first, DbfShare::Shared, DbfAccess::ReadWrite, DbfImage::Hold));
    ASSERT_TRUE(b.open(second));
    // Compares the raw bytes of every field. Through fieldGet a leftover in a logical or date
    // field could be turned into a plain default value and go unnoticed.
    const auto expectBlank = [](const DbfTable& t, const char* what) {
        for (int pos = 1; pos <= t.fieldCount(); ++pos)
            EXPECT_EQ(t.rawGet(pos), QByteArray(t.field(pos).width, ' ')) << what << ", field " << pos;
    };
    ASSERT_TRUE(a.goBottom());
    // Moves from the last record to the end, where the table shows a blank record. The first table
    // stays there during all writes of the second, so that any change to a shared blank record
    // would become visible in it.
    ASSERT_TRUE(a.skip(1));
    ASSERT_TRUE(a.eof());
    expectBlank(a, "end of the first table");

    ASSERT_TRUE(b.appendBlank());
    expectBlank(b, "appended record");
    // Writes a field at the front and a wide one at the back of the appended record. The record
    // must have its own memory by now, or these bytes would turn up in the blank record of both
    // tables.
    ASSERT_TRUE(b.fieldPut("KOD", 4));
    ASSERT_TRUE(b.fieldPut("YMBMAT", QStringLiteral("9,").repeated(300)));
    EXPECT_EQ(b.fieldGet("KOD").toDouble(), 4);
    expectBlank(a, "end of the first table after the write");
    ASSERT_TRUE(b.skip(1));
    ASSERT_TRUE(b.eof());
    expectBlank(b, "end of the second table");
    // Nothing is written to this one: it reaches the file just as the table made it, and the check
    // below reads it back as record 5.
    ASSERT_TRUE(b.appendBlank());
    b.close();

    DbfTable check;
    ASSERT_TRUE(check.open(second, DbfShare::Shared, DbfAccess::ReadOnly));
    ASSERT_EQ(check.recCount(), 5);
    ASSERT_TRUE(check.goTo(4));
    EXPECT_EQ(check.fieldGet("KOD").toDouble(), 4);
    EXPECT_EQ(check.rawGet(check.fieldPos("YMBMAT")).left(6), QByteArray("9,9,9,"));
    ASSERT_TRUE(check.goTo(5));
    expectBlank(check, "last record in the file");
}

// Tables of one layout and of layouts that differ in one descriptor only (a field's name, type or
// decimals, the lengths of header and record the same) opened in turn: each open shows its own fields
// and reads its own values.
TEST_F(DbfTableTest, EachOpenShowsItsOwnFieldsWhateverWasOpenedBefore) {
    const QList<DbfField> base = {{"KOD", 'N', 5, 0}, {"AD", 'C', 8, 0}, {"FIYAT", 'N', 7, 2}};
    struct Layout {
        const char* file;
        QList<DbfField> fields;
    };
    QList<Layout> layouts = {{"BASE.DBF", base}, {"SAME.DBF", base}, {"NAME.DBF", base}, {"TYPE.DBF", base},
                             {"DECIMALS.DBF", base}};
    // One change for each layout: another name of the same length, another type in the same width,
    // another number of decimals. Record and header lengths stay equal, so fields remembered from
    // an earlier open and recognised by the lengths alone would be wrong here.
    layouts[2].fields[1].name = "AT";
    layouts[3].fields[1].type = 'N';
    layouts[4].fields[2].decimals = 3;
    for (const Layout& l : layouts) {
        ASSERT_TRUE(DbfTable::create(file(l.file), l.fields)) << l.file;
        DbfTable t;
        ASSERT_TRUE(t.open(file(l.file)));
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.fieldPut(1, 7));
        // The value follows the type of the second field, since in TYPE.DBF that field is numeric
        // and would not take "abc".
        ASSERT_TRUE(t.fieldPut(2, l.fields[1].type == 'C' ? QVariant("abc") : QVariant(12)));
        ASSERT_TRUE(t.fieldPut(3, 1.5));
    }
    // The first round opens the files plainly and the second with a held image. Going through the
    // layouts twice also brings back the first one after four others have been opened since.
    for (int round = 0; round < 2; ++round) {
        for (const Layout& l : layouts) {
            SCOPED_TRACE(l.file);
            DbfTable t;
            ASSERT_TRUE(t.open(file(l.file), DbfShare::Shared, DbfAccess::ReadOnly, round ? DbfImage::Hold : DbfImage::None));
            ASSERT_EQ(t.fields(), l.fields);
            EXPECT_EQ(t.fieldPos(l.fields[1].name), 2);
            ASSERT_TRUE(t.goTop());
            EXPECT_EQ(t.fieldGet(1).toInt(), 7);
            // The same eight bytes of width are read as padded text or as a number, depending on
            // the layout, and 1.5 was written as "   1.50" or "  1.500". An open that took over
            // another table's fields would fail on one of these lines.
            EXPECT_EQ(t.fieldGet(2), l.fields[1].type == 'C' ? QVariant("abc     ") : QVariant(12.0));
            EXPECT_EQ(t.rawGet(3), l.fields[2].decimals == 2 ? QByteArray("   1.50") : QByteArray("  1.500"));
        }
    }
}

// The identity taken from a held image equals the identity read from the file, and tells a rewrite
// with other bytes from one with the same bytes.
TEST_F(DbfTableTest, IdentityFromTheImageIsTheFilesIdentity) {
    const QString path = makeFilled();
    // Kept beyond the loop on purpose: the identities are compared further down with files that
    // have been rewritten since, when the images they came from are long gone.
    QList<platform::FileIdentity> fromImages;  // taken after the open, taken by the open
    for (const DbfImage image : {DbfImage::None, DbfImage::Hold}) {
        SCOPED_TRACE(image == DbfImage::Hold ? "taken by the open" : "taken after the open");
        DbfTable t;
        ASSERT_TRUE(t.open(path, DbfShare::Shared, DbfAccess::ReadWrite, image));
        if (image == DbfImage::None) { ASSERT_TRUE(t.holdImage()); }
        // Made from the bytes and the time the table already holds, without another read of the
        // file. It has to agree with what FileIdentity::of gets from the path, or a caller would
        // take an unchanged file for a changed one.
        const platform::FileIdentity fromImage = platform::FileIdentity::ofContent(t.image(), t.imageModifiedNs());
        fromImages.append(fromImage);
        const platform::FileIdentity fromFile = platform::FileIdentity::of(path);
        EXPECT_TRUE(fromImage.sameContent(fromFile));
        EXPECT_EQ(fromImage.modifiedNs, fromFile.modifiedNs);
        EXPECT_EQ(fromImage.size, QFileInfo(path).size());
        t.close();
    }

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    const struct {
        const char* name;
        std::function<void()> change;
        bool same;
    } cases[] = {
        {"touched only", [&] { ASSERT_TRUE(file.open(QIODevice::ReadWrite)); file.close(); }, true},
        {"same bytes written again", [&] { ASSERT_TRUE(file.open(QIODevice::WriteOnly)); file.write(bytes); file.close(); }, true},
        {"one byte other", [&] {
             // Changes the last byte of the last record, just before the end-of-file byte. The
             // size stays the same, so the difference can only be found in the content. The choice
             // between 'x' and 'y' makes sure that the byte really becomes another one.
             QByteArray other = bytes;
             other[other.size() - 2] = other[other.size() - 2] == 'x' ? 'y' : 'x';
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(other);
             file.close();
         }, false},
        {"one byte more", [&] { ASSERT_TRUE(file.open(QIODevice::Append)); file.write("x", 1); file.close(); }, false},
        {"removed", [&] { ASSERT_TRUE(QFile::remove(path)); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the original bytes back before each case, so that a case starts from the known
        // content whatever the one before did. The removal stands last and leaves no file to
        // compare with.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        c.change();
        const platform::FileIdentity now = platform::FileIdentity::of(path);
        // Rewriting the same bytes may give the file a new modification time and still counts as
        // the same content. A missing file is not the same as any image.
        for (const platform::FileIdentity& fromImage : fromImages) EXPECT_EQ(fromImage.sameContent(now), c.same);
    }
}

// Needs a real second process, because record locks taken with fcntl belong to the process and do
// not conflict within it. The script uses plain system locks, so the test also fixes which locks
// the table engine has to respect.
TEST_F(DbfTableTest, LocksHeldByAnotherProcess) {
    const QString path = makeFilled();
    // The other process takes the whole-file lock (exclusive or shared) or the append lock, reports
    // "ready" and waits for its standard input to close.
    const QString script = R"(
import fcntl, sys
f = open(sys.argv[1], 'r+b')
if sys.argv[2] == 'ex': fcntl.flock(f, fcntl.LOCK_EX)
elif sys.argv[2] == 'sh': fcntl.flock(f, fcntl.LOCK_SH)
else: fcntl.lockf(f, fcntl.LOCK_EX, 1, 0x7FFFFFF0)
print('ready', flush=True)
sys.stdin.read()
)";
    struct Case {
        const char* otherLock;
        DbfShare ourShare;
        bool opens;
        bool appends;
    };
    // The whole-file lock decides about opening and the lock on a single byte about appending.
    // Under "append" the table still opens, and only appendBlank fails; under a shared lock
    // another shared user may do both.
    const QList<Case> cases = {
        {"ex", DbfShare::Shared, false, false},
        {"ex", DbfShare::Exclusive, false, false},
        {"sh", DbfShare::Exclusive, false, false},
        {"sh", DbfShare::Shared, true, true},
        {"append", DbfShare::Shared, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.otherLock) + (c.ourShare == DbfShare::Shared ? " shared" : " exclusive"));
        QProcess other;
        other.start(pythonProgram(), {"-c", script, path, c.otherLock});
        // Waiting for "ready" makes sure that the lock is held before the table is opened. Without
        // it the open could come first and succeed, and the test would fail now and then.
        ASSERT_TRUE(other.waitForReadyRead(20000));
        ASSERT_TRUE(other.readAllStandardOutput().startsWith("ready"));
        DbfTable t;
        EXPECT_EQ(t.open(path, c.ourShare), c.opens);
        if (!c.opens) { EXPECT_EQ(t.status().code, DbfError::Locked); }
        if (c.opens) {
            EXPECT_EQ(t.appendBlank(), c.appends);
            if (!c.appends) { EXPECT_EQ(t.status().code, DbfError::Locked); }
        }
        t.close();
        // Closing the channel ends the script's read, the process exits and the system drops its
        // locks. The wait that follows keeps the lock from reaching into the next case.
        other.closeWriteChannel();
        ASSERT_TRUE(other.waitForFinished(20000));
    }
}

TEST_F(DbfTableTest, DamagedFilesGiveAStatusNotACrash) {
    const QString good = makeFilled();
    const QByteArray raw = testsupport::readBytes(good);
    auto withCount = [&](quint32 count) {
        QByteArray b = raw;
        qToLittleEndian<quint32>(count, b.data() + 4);
        return b;
    };
    auto withHeaderLength = [&](quint16 length) {
        QByteArray b = raw;
        qToLittleEndian<quint16>(length, b.data() + 8);
        return b;
    };
    // The first 96 bytes: the fixed part and two descriptors with no terminator after them. The
    // header length is set to match and the count to zero, so that the missing terminator is the
    // only thing unusual about the file.
    QByteArray noTerminator = raw.left(32 + 32 * 2);  // descriptors run to the end of the header
    qToLittleEndian<quint16>(32 + 32 * 2, noTerminator.data() + 8);
    qToLittleEndian<quint32>(0, noTerminator.data() + 4);
    QByteArray descriptorPastHeader = raw;
    // A header of 48 bytes ends in the middle of the first descriptor. The rest of the file is
    // there, so only a comparison with the stated header length can find the fault.
    qToLittleEndian<quint16>(32 + 16, descriptorPastHeader.data() + 8);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The undamaged file has 353 + 3 * 1623 + 1 = 5223 bytes. A count of 4000 and a header of
    // 60000 both point far past that, and taking 1000 bytes off the end cuts into the third record
    // while the count still says three.
    const QList<Case> cases = {
        {"empty file", {}},
        {"short header", raw.left(20)},
        {"record count beyond the file", withCount(4000)},
        {"header length beyond the file", withHeaderLength(60000)},
        {"header length too small", withHeaderLength(10)},
        {"descriptor past the header", descriptorPastHeader},
        {"records cut off", raw.left(raw.size() - 1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file("BROKEN.DBF");
        ASSERT_TRUE(testsupport::writeBytes(path, c.bytes));
        // A plain open and one that holds the image get the bytes in different ways, so each has
        // to find every kind of damage, with the same status.
        for (const DbfImage image : {DbfImage::None, DbfImage::Hold}) {
            SCOPED_TRACE(image == DbfImage::Hold ? "open holding the image" : "plain open");
            DbfTable t;
            EXPECT_FALSE(t.open(path, DbfShare::Shared, DbfAccess::ReadOnly, image));
            EXPECT_EQ(t.status().code, DbfError::BadFormat);
            EXPECT_TRUE(t.status().description.contains("BROKEN.DBF"));
            EXPECT_FALSE(t.isOpen());
            EXPECT_FALSE(t.holdsImage());
            // After a failed open the object acts like one that was never opened: calls return
            // false with NotOpen instead of working on a half-read header.
            EXPECT_FALSE(t.goTop());
            EXPECT_EQ(t.status().code, DbfError::NotOpen);
        }
        // The structure reader refuses the same files, and it may be called with no list to fill
        // when only the answer is wanted.
        EXPECT_FALSE(platform::dbfReadStructure(path, nullptr));
        EXPECT_EQ(testsupport::readBytes(path), c.bytes);  // nothing written
    }
    // A header whose descriptors run to its end without a terminator is still a readable table.
    ASSERT_TRUE(testsupport::writeBytes(file("NOTERM.DBF"), noTerminator));
    QList<DbfField> fields;
    EXPECT_TRUE(platform::dbfReadStructure(file("NOTERM.DBF"), &fields));
    EXPECT_EQ(fields.size(), 2);
    DbfTable missing;
    EXPECT_FALSE(missing.open(file("NONE.DBF")));
    EXPECT_EQ(missing.status().code, DbfError::NotFound);
}

TEST_F(DbfTableTest, SeekExactAndPrefixOnACompoundIndex) {
    const QString path = file("K.DBF");
    const QString index = file("KX.CDX");
    ASSERT_TRUE(DbfTable::create(path, {{"FEED_KOD", 'C', 15, 0}, {"NO", 'N', 3, 0}}));
    DbfTable t;
    ASSERT_TRUE(t.open(path));
    // KMWB stands in records 1 and 5 to show what a unique index does with a duplicate. The letter
    // Ş sorts by its byte in the file, and ORNEK2 comes before ORNEK1 so that the index order
    // differs from the record order.
    const QStringList codes = {"KMWB", "ORNEK2", "ABC", "ORNEK1", "KMWB", QString::fromUtf8("ŞEKER")};
    for (int i = 0; i < codes.size(); ++i) {
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.fieldPut("FEED_KOD", codes[i]));
        ASSERT_TRUE(t.fieldPut("NO", i + 1));
    }
    // The last argument asks for a unique index. Creating it also makes it the current order,
    // which the next line checks, so the seeks below work without a call to setOrder.
    ASSERT_TRUE(t.createIndex(index, "FEED_KOD", "FEED_KOD", true));
    EXPECT_EQ(t.order(), "FEED_KOD");
    struct Case {
        QString key;
        bool prefix;
        int record;  // 0: not found
    };
    // A prefix finds the first key in index order and not the first record: "ORNEK" leads to
    // ORNEK1 in record 4, although ORNEK2 is record 2. Without the prefix flag the key must be
    // whole, so "KMW" is not found, and case counts, so "abc" is not either.
    const QList<Case> cases = {
        {"K", false, 0},
        {"K", true, 1},
        {"KMWB", false, 1},
        {"KMW", false, 0},
        {"ORNEK", true, 4},
        {"ORNEK2", false, 2},
        {"abc", false, 0},
        {QString::fromUtf8("ŞEKER"), false, 6},
        {"Z", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + (c.prefix ? " prefix" : " exact"));
        EXPECT_EQ(t.seek(c.key, c.prefix), c.record != 0);
        EXPECT_EQ(t.found(), c.record != 0);
        if (c.record) EXPECT_EQ(t.recNo(), c.record);
        else EXPECT_TRUE(t.eof());
    }
    // Index order, with the duplicate key indexed once.
    QList<int> order;
    for (t.goTop(); !t.eof(); t.skip()) order << t.recNo();
    EXPECT_EQ(order, (QList<int>{3, 1, 4, 2, 6}));
    // The index follows appends and updates.
    ASSERT_TRUE(t.appendBlank());
    // The append first enters a record with a blank key, and this write gives it its real one. The
    // index has to move the entry, not add a second.
    ASSERT_TRUE(t.fieldPut("FEED_KOD", "AAA"));
    ASSERT_TRUE(t.seek("ORNEK1"));
    // Changes the key of the record the table stands on, number 4. The old key must vanish and the
    // new one lead to the same record, so that both seeks below show the one entry moved.
    ASSERT_TRUE(t.fieldPut("FEED_KOD", "ZZZ"));
    EXPECT_FALSE(t.seek("ORNEK1"));
    EXPECT_TRUE(t.seek("ZZZ"));
    EXPECT_EQ(t.recNo(), 4);
    order.clear();
    for (t.goTop(); !t.eof(); t.skip()) order << t.recNo();
    EXPECT_EQ(order, (QList<int>{7, 3, 1, 2, 4, 6}));  // byte order: "Ş" (0xDE) after "Z"
    // Record order and back.
    ASSERT_TRUE(t.setOrder({}));
    // Without an order there are no keys to search. The seek fails with BadIndex, which a caller
    // can tell from a key that was just not found.
    EXPECT_FALSE(t.seek("ZZZ"));
    EXPECT_EQ(t.status().code, DbfError::BadIndex);
    EXPECT_FALSE(t.setOrder("YOK"));
    t.close();

    // Reopened with the index file: the same order without a rebuild being needed.
    ASSERT_TRUE(t.open(path));
    ASSERT_TRUE(t.setIndex(index));
    order.clear();
    for (t.goTop(); !t.eof(); t.skip()) order << t.recNo();
    EXPECT_EQ(order, (QList<int>{7, 3, 1, 2, 4, 6}));  // byte order: "Ş" (0xDE) after "Z"
    // Deleted records hidden: a deleted key is not found.
    ASSERT_TRUE(t.seek("ABC"));
    ASSERT_TRUE(t.deleteRecord());
    t.setDeletedVisible(false);
    EXPECT_FALSE(t.seek("ABC"));
    // A unique key whose first record is deleted stands for its next record that is not.
    ASSERT_TRUE(t.seek("KMWB"));
    ASSERT_EQ(t.recNo(), 1);
    ASSERT_TRUE(t.deleteRecord());
    ASSERT_TRUE(t.seek("KMWB"));
    EXPECT_EQ(t.recNo(), 5);
    order.clear();
    for (t.goTop(); !t.eof(); t.skip()) order << t.recNo();
    // Compared with the order above, record 3 is gone because its key ABC has no other record, and
    // 5 stands where 1 was.
    EXPECT_EQ(order, (QList<int>{7, 5, 2, 4, 6}));
    t.setDeletedVisible(true);
    ASSERT_TRUE(t.seek("KMWB"));
    // Showing deleted records again brings record 1 back as the one that stands for the key.
    EXPECT_EQ(t.recNo(), 1);
}

TEST_F(DbfTableTest, StaleOrDamagedIndexIsRebuiltOnOpen) {
    const QString path = file("K.DBF");
    const QString index = file("KX.CDX");
    ASSERT_TRUE(DbfTable::create(path, {{"KOD", 'C', 6, 0}}));
    {
        DbfTable t;
        ASSERT_TRUE(t.open(path));
        for (const char* k : {"B", "A"}) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.fieldPut("KOD", k));
        }
        ASSERT_TRUE(t.createIndex(index, "KOD", "KOD", false));
    }
    // Kept from the time when the table held B and A. It is a sound index for that state, and the
    // cases below put it back after the table has moved on.
    const QByteArray goodIndex = testsupport::readBytes(index);
    // The table changes without its index (as a program that does not know the index would).
    {
        DbfTable t;
        // Opened without setIndex, so the writes go to the table alone. Afterwards the records
        // hold C, A and 0, while the saved index still knows B and A.
        ASSERT_TRUE(t.open(path));
        ASSERT_TRUE(t.goTo(1));
        ASSERT_TRUE(t.fieldPut("KOD", "C"));
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.fieldPut("KOD", "0"));
    }
    QByteArray flipped = goodIndex;
    // Changes one byte in the middle and keeps the length, so nothing but the checksum can tell
    // that the file is damaged.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const QList<Case> cases = {
        {"older than the table", goodIndex},
        {"checksum wrong", flipped},
        {"cut short", goodIndex.left(goodIndex.size() - 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(testsupport::writeBytes(index, c.bytes));
        // Writing the index file has just given it a new time, which would make it look more
        // recent than the table. Only this case sets the time back; the two damaged files have to
        // be recognised by their content, however recent they are.
        if (std::string(c.what) == "older than the table") {
            // Make the index file older than the table.
            const QDateTime old = QFileInfo(path).lastModified().addSecs(-60);
            QFile f(index);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        DbfTable t;
        ASSERT_TRUE(t.open(path));
        ASSERT_TRUE(t.setIndex(index));
        QStringList keys;
        for (t.goTop(); !t.eof(); t.skip()) keys << t.fieldGet("KOD").toString().trimmed();
        // The old index would have led to A and B with two entries. Finding three keys, with C on
        // record 1, proves that the index was built anew from the table's records.
        EXPECT_EQ(keys, (QStringList{"0", "A", "C"}));
        EXPECT_TRUE(t.seek("C"));
        EXPECT_EQ(t.recNo(), 1);
    }
    // Something that is not an index at all is refused with a status.
    ASSERT_TRUE(testsupport::writeBytes(index, "not an index"));
    DbfTable t;
    ASSERT_TRUE(t.open(path));
    // A damaged index is rebuilt, but a file that does not look like an index is turned down and
    // left for the caller to decide about. An explicit createIndex may then write over it.
    EXPECT_FALSE(t.setIndex(index));
    EXPECT_EQ(t.status().code, DbfError::BadIndex);
    EXPECT_TRUE(t.createIndex(index, "KOD", "KOD", false));
    EXPECT_TRUE(t.seek("A"));
}

TEST_F(DbfTableTest, AppendKeepsHeaderCountAndFileSizeInStep) {
    const QString path = makeFilled();
    DbfTable t;
    ASSERT_TRUE(t.open(path, DbfShare::Shared));
    // The count in the header, the record and the end-of-file byte all have to be in the file once
    // the call returns. Now it is 353 + 4 * 1623 + 1 = 6846 bytes.
    ASSERT_TRUE(t.appendBlank());
    // Without commit or close, another reader already sees a complete table.
    const QByteArray raw = testsupport::readBytes(path);
    const int headerLength = qFromLittleEndian<quint16>(raw.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(raw.constData() + 10);
    EXPECT_EQ(qFromLittleEndian<quint32>(raw.constData() + 4), 4u);
    EXPECT_EQ(raw.size(), headerLength + 4 * recordLength + 1);
    EXPECT_EQ(raw.back(), '\x1A');
    DbfTable reader;
    // Opened while the writer still has the table open; a count that was ahead of the records
    // would make this open fail with BadFormat.
    ASSERT_TRUE(reader.open(path, DbfShare::Shared, DbfAccess::ReadOnly));
    EXPECT_EQ(reader.recCount(), 4);
}

// ---- independent peer: Python's dbfread and dbf

TEST_F(DbfTableTest, PeerLibraryReadsWhatWeWrite) {
    const QString path = makeFilled();
    {
        DbfTable t;
        ASSERT_TRUE(t.open(path));
        ASSERT_TRUE(t.goTo(2));
        ASSERT_TRUE(t.deleteRecord());
    }
    // Reads the file with an independent library. A mistake made the same way in our writer and
    // our reader would cancel out in the round-trip tests, but not here.
    const testsupport::PeerTable doc = testsupport::readWithDbfread(path);
    ASSERT_TRUE(doc.ok) << doc.error.toStdString();
    EXPECT_EQ(doc.encoding, "cp1254");
    const QJsonArray fields = doc.fields;
    const QList<DbfField> expected = allKinds();
    ASSERT_EQ(fields.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QJsonArray f = fields[i].toArray();
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(f[0].toString(), expected[i].name);
        EXPECT_EQ(f[1].toString(), QString(QChar(expected[i].type)));
        EXPECT_EQ(f[2].toInt(), expected[i].width);
        EXPECT_EQ(f[3].toInt(), expected[i].decimals);
    }
    const QJsonArray records = doc.records;
    const QJsonArray deleted = doc.deleted;
    ASSERT_EQ(records.size(), 2);
    ASSERT_EQ(deleted.size(), 1);
    // The peer gives deleted records in a list of their own. Putting the deleted one between the
    // two others restores the order of the file, so that row i can be checked with the formulas of
    // makeFilled.
    const QList<QJsonObject> byRow = {records[0].toObject(), deleted[0].toObject(), records[1].toObject()};
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject r = byRow[i - 1];
        EXPECT_EQ(r["KOD"].toInt(), i * 10);
        // dbfread strips trailing blanks of character fields.
        EXPECT_EQ(r["YM_ADI"].toString(), QString::fromUtf8("Yem ığüşöç %1").arg(i));
        EXPECT_DOUBLE_EQ(r["FIYAT"].toDouble(), -1.5 * i);
        EXPECT_EQ(r["STOKDA"].toBool(), i % 2 == 1);
        EXPECT_EQ(r["TARIH"].toString(), QDate(2024, 1, i).toString(Qt::ISODate));
        EXPECT_EQ(r["BY-P"].toString(), "  12.5000");
        EXPECT_EQ(r[QString::fromUtf8("ÇİĞ_ŞÖÜ")].toString(), QString::fromUtf8("İı"));
        EXPECT_EQ(r["DATA_FNAME"].toString(), QString("F").repeated(256));
        EXPECT_EQ(r["YMBMAT"].toString(), QString("%1,").arg(i).repeated(400));
    }
}

TEST_F(DbfTableTest, WeReadWhatThePeerLibraryWrites) {
    const QString path = file("PEER.DBF");
    // The other direction: a table written by the peer with a field of each type, a negative
    // amount, a missing date and a deleted record. A failed script does not stop the test here,
    // but the open below then finds no file.
    runPython(R"(
import dbf, sys, datetime
t = dbf.Table(sys.argv[1], 'NAME C(12); AMOUNT N(8,2); OK L; DAY D', dbf_type='db3', codepage='cp1254')
t.open(dbf.READ_WRITE)
t.append(('ŞEKER ÇAY', 12.5, True, datetime.date(2024, 3, 5)))
t.append(('ığüöİ', -3.25, False, None))
t.append(('SİLİNDİ', 1, True, None))
dbf.delete(t[2])
t.close()
)",
              {path});
    DbfTable t;
    ASSERT_TRUE(t.open(path));
    ASSERT_EQ(t.fields(), (QList<DbfField>{{"NAME", 'C', 12, 0}, {"AMOUNT", 'N', 8, 2}, {"OK", 'L', 1, 0}, {"DAY", 'D', 8, 0}}));
    ASSERT_EQ(t.recCount(), 3);
    ASSERT_TRUE(t.goTop());
    EXPECT_EQ(t.fieldGet("NAME").toString(), QString::fromUtf8("ŞEKER ÇAY   "));
    EXPECT_DOUBLE_EQ(t.fieldGet("AMOUNT").toDouble(), 12.5);
    EXPECT_TRUE(t.fieldGet("OK").toBool());
    EXPECT_EQ(t.fieldGet("DAY").toDate(), QDate(2024, 3, 5));
    ASSERT_TRUE(t.skip());
    EXPECT_EQ(t.fieldGet("NAME").toString().trimmed(), QString::fromUtf8("ığüöİ"));
    EXPECT_DOUBLE_EQ(t.fieldGet("AMOUNT").toDouble(), -3.25);
    EXPECT_FALSE(t.fieldGet("OK").toBool());
    // The peer wrote no date there, which leaves the field blank. It comes back as an invalid
    // QDate and not as some earliest day.
    EXPECT_FALSE(t.fieldGet("DAY").toDate().isValid());
    ASSERT_TRUE(t.skip());
    EXPECT_TRUE(t.deleted());
    // And what we add to the peer's table, the peer reads back.
    ASSERT_TRUE(t.appendBlank());
    ASSERT_TRUE(t.fieldPut("NAME", QString::fromUtf8("Ğ eklendi")));
    ASSERT_TRUE(t.fieldPut("AMOUNT", 7));
    t.close();
    const QByteArray out = runPython(R"(
import dbfread, sys
t = dbfread.DBF(sys.argv[1])
last = list(t)[-1]
sys.stdout.buffer.write((last['NAME'] + '|' + str(last['AMOUNT'])).encode('utf-8'))
)",
                                     {path});
    // The peer trims the name and gives the amount as a floating-point number, because the field
    // has decimals, hence "7.0" and not "7".
    EXPECT_EQ(QString::fromUtf8(out), QString::fromUtf8("Ğ eklendi|7.0"));
}

}  // namespace

namespace {

using testsupport::FileSizeLimit;

TEST_F(DbfTableTest, FailedWritesAreReportedAndLeaveTheTableConsistent) {
    const QString path = makeFilled();
    const QString source = makeFilled("SRC.DBF");
    const QByteArray before = testsupport::readBytes(path);
    DbfTable t;
    ASSERT_TRUE(t.open(path));
    {
        // The limit is the present size of the file, so the header can still be rewritten, but not
        // one byte fits behind the end. This brings about a failed write without filling a disk.
        // The block ends the limit before the table is used again.
        FileSizeLimit limit(static_cast<rlim_t>(before.size()));
        EXPECT_FALSE(t.appendBlank());
        EXPECT_EQ(t.status().code, DbfError::Io);
        EXPECT_FALSE(t.status().description.isEmpty());
        EXPECT_FALSE(t.appendFrom(source));
        EXPECT_EQ(t.status().code, DbfError::Io);
    }
    EXPECT_EQ(t.recCount(), 3);
    t.close();
    // Header count and records as before, the partial record dropped.
    const QByteArray after = testsupport::readBytes(path);
    EXPECT_EQ(qFromLittleEndian<quint32>(after.constData() + 4), 3u);
    // The first 32 bytes are left out since the header's date may have changed; the count in them
    // is checked on its own above. The descriptors, the records and the end-of-file byte must be
    // the same to the last byte.
    EXPECT_EQ(after.mid(32), before.mid(32));
    QDir folder(dir.path());
    EXPECT_EQ(folder.entryList(QDir::Files), (QStringList{"SRC.DBF", "T.DBF"}));  // no temporary file left
    ASSERT_TRUE(t.open(path));
    EXPECT_EQ(t.recCount(), 3);
    // With the limit gone the same append works, which shows that the failure left nothing behind
    // that would block later writes.
    ASSERT_TRUE(t.appendBlank());
    EXPECT_EQ(t.recCount(), 4);
}

}  // namespace

namespace {

// A small table of every kind with a fixed date, as written byte for byte.
QByteArray writeGoldenTable(const QString& path) {
    // The date goes into the header, so it is fixed to make the bytes the same on every run. The
    // clock must stay in place until the table is closed, because later writes may set the date
    // too.
    platform::FixedClock clock(QDateTime(QDate(2024, 2, 29), QTime(12, 0)));
    platform::ScopedClock useClock(&clock);
    EXPECT_TRUE(DbfTable::create(path, {{"KOD", 'N', 5, 0},
                                        {"YM_ADI", 'C', 12, 0},
                                        {"FIYAT", 'N', 8, 2},
                                        {"STOKDA", 'L', 1, 0},
                                        {"TARIH", 'D', 8, 0},
                                        {"BY-P", 'C', 6, 0},
                                        {"YMBMAT", 'C', 300, 0}}));
    DbfTable t;
    EXPECT_TRUE(t.open(path));
    EXPECT_TRUE(t.appendBlank());
    EXPECT_TRUE(t.fieldPut("KOD", 12));
    EXPECT_TRUE(t.fieldPut("YM_ADI", QString::fromUtf8("ŞEKER ığüİ")));
    EXPECT_TRUE(t.fieldPut("FIYAT", -0.5));
    EXPECT_TRUE(t.fieldPut("STOKDA", true));
    EXPECT_TRUE(t.fieldPut("TARIH", QDate(2024, 2, 29)));
    EXPECT_TRUE(t.fieldPut("BY-P", "1.5"));
    // Thirteen characters taken twenty times fill 260 of the 300 bytes and leave 40 blanks of
    // padding.
    EXPECT_TRUE(t.fieldPut("YMBMAT", QString("       1.000,").repeated(20)));
    EXPECT_TRUE(t.appendBlank());  // a blank record
    // Record 2 stays as appended, and record 3 gets a logical value and a deletion mark. The
    // golden file thus covers a full, a blank and a deleted record.
    EXPECT_TRUE(t.appendBlank());
    EXPECT_TRUE(t.fieldPut("STOKDA", false));
    EXPECT_TRUE(t.deleteRecord());
    t.close();
    return testsupport::readBytes(path);
}

TEST_F(DbfTableTest, WrittenBytesMatchTheGoldenFile) {
    const QByteArray written = writeGoldenTable(file("GOLDEN.DBF"));
    const QString golden = testsupport::goldenPath("dbf/every_kind.dbf");
    // With this variable set the golden file is written from the bytes just made, so the
    // comparison below then passes whatever they are. The new file has to be looked at before it
    // is kept.
    if (qEnvironmentVariableIsSet("FEEDSUITE_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(golden).absolutePath());
        ASSERT_TRUE(testsupport::writeBytes(golden, written));
    }
    const QByteArray expected = testsupport::readBytes(golden);
    ASSERT_FALSE(expected.isEmpty()) << "missing " << golden.toStdString();
    // Compared as hex text, so that a failure shows the bytes that differ in readable form and not
    // as raw binary.
    EXPECT_EQ(written.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST_F(DbfTableTest, AnyCodePageByteIsAcceptedOnReading) {
    const QByteArray golden = writeGoldenTable(file("CP.DBF"));
    for (int codePage : {0x00, 0x03, 0x57, 0x7D, 0xCA, 0xFF}) {
        SCOPED_TRACE(codePage);
        QByteArray bytes = golden;
        // Only the code page byte of the header differs between the cases, so nothing else can
        // decide whether the table opens or how its text is read.
        bytes[29] = char(codePage);
        ASSERT_TRUE(testsupport::writeBytes(file("CP.DBF"), bytes));
        DbfTable t;
        ASSERT_TRUE(t.open(file("CP.DBF"), DbfShare::Shared, DbfAccess::ReadOnly));
        // Text is always read as code page 1254.
        EXPECT_EQ(t.fieldGet("YM_ADI").toString(), QString::fromUtf8("ŞEKER ığüİ  "));
        EXPECT_EQ(t.fieldGet("YMBMAT").toString(), QString("       1.000,").repeated(20).leftJustified(300));
    }
}

}  // namespace

namespace {

// A wide field's padding is dropped in steps of eight and then one by one: texts of every length
// around those steps keep every byte that is not trailing padding (inner blanks and other white space
// included).
TEST(DbfFieldBytes, TrailingBlanksAreDroppedAndNothingElse) {
    // The lengths 7, 8 and 9 lie around one step of eight. The other texts hold what must survive:
    // a leading blank, a run of blanks between two letters, a tab at the end, and bytes above
    // 0x7F, which are negative where char is signed.
    for (const QByteArray& text : {QByteArray(), QByteArray("1"), QByteArray(" 1.5, 2"), QByteArray("1234567"),
                                   QByteArray("12345678"), QByteArray("123456789"), QByteArray("a       b"),
                                   QByteArray("x\t"), QByteArray("\xfe\xfd")}) {
        // The paddings lie around one and two steps of eight, and 1100 stands for a wide field
        // that is nearly empty. An empty text with padding must shrink to nothing without reading
        // in front of the field.
        for (int padding : {0, 1, 7, 8, 9, 15, 16, 17, 1100}) {
            const QByteArray field = text + QByteArray(padding, ' ');
            EXPECT_EQ(platform::trimmedBytes(field, platform::Blanks::Space, platform::Ends::Back), QByteArrayView(text)) << text.constData() << " + " << padding;
        }
    }
}

TEST_F(DbfTableTest, EveryTruncationEitherOpensConsistentlyOrGivesBadFormat) {
    const QByteArray whole = writeGoldenTable(file("W.DBF"));
    const int headerLength = qFromLittleEndian<quint16>(whole.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(whole.constData() + 10);
    // Tries every length short of the whole file. With seven fields the header takes 32 + 224 + 1
    // = 257 bytes and a record 341, so the file has 257 + 3 * 341 + 1 = 1281 bytes, and only the
    // longest cut, 1280, still has all its records.
    for (int size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(testsupport::writeBytes(file("CUT.DBF"), whole.left(size)));
        for (const DbfImage image : {DbfImage::None, DbfImage::Hold}) {
            SCOPED_TRACE(image == DbfImage::Hold ? "open holding the image" : "plain open");
            DbfTable t;
            const bool opened = t.open(file("CUT.DBF"), DbfShare::Shared, DbfAccess::ReadOnly, image);
            // Only a cut that keeps every counted record (it may lose the end-of-file byte) opens.
            EXPECT_EQ(opened, size >= headerLength + 3 * recordLength);
            if (!opened) {
                EXPECT_EQ(t.status().code, DbfError::BadFormat);
                continue;
            }
            EXPECT_EQ(t.holdsImage(), image == DbfImage::Hold);
            int records = 0;
            for (t.goTop(); !t.eof(); t.skip()) {
                // Reads each field of each record to show that no offset leads out of the bytes
                // there are, even with the end-of-file byte gone. The values themselves are
                // checked in other tests.
                for (int p = 1; p <= t.fieldCount(); ++p) t.fieldGet(p);
                ++records;
            }
            EXPECT_EQ(records, 3);
        }
    }
}

}  // namespace

}  // namespace dbf_table_test
}  // namespace
