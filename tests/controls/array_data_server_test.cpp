// Array data server: navigation over hidden rows, the buffer, consent, field validation, pack, filter,
// sort, seek and the transfers to and from DBF tables and text files.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTemporaryDir>

#include "../common/dbf_peer.h"
#include "../common/file_size_limit.h"
#include "../common/test_support.h"
#include "controls/array_data_server.h"
#include "platform/dbf/dbf_table.h"

namespace {
namespace array_data_server_test {

using platform::FieldSpec;
using Row = ARRAYSERVER::Row;
using Rows = ARRAYSERVER::Rows;

namespace {

// Records every notification and answers code 2 with `consent`.
struct Recorder : ArrayServerObserver {
    bool serverNotify(ARRAYSERVER&, int code, const QString& description) override {
        codes.append(code);
        descriptions.append(description);
        return code != 2 || consent;
    }
    QList<int> codes;
    QStringList descriptions;
    bool consent = true;
};

QList<FieldSpec> nameStruct() { return {{"NAME", QLatin1Char('C'), 4, 0}, {"QTY", QLatin1Char('N'), 6, 2}}; }

Rows numberedRows(int n) {
    Rows rows;
    for (int i = 1; i <= n; ++i) rows.append(Row{QStringLiteral("R%1").arg(i), double(i)});
    return rows;
}

QList<FieldSpec> fourStruct() {
    return {{"NAME", QLatin1Char('C'), 4, 0}, {"PRICE", QLatin1Char('N'), 6, 2}, {"DAY", QLatin1Char('D'), 8, 0},
            {"OK", QLatin1Char('L'), 1, 0}};
}

Row fourRow() { return Row{QStringLiteral("AB"), 12.5, QDate(2024, 1, 31), true}; }

}  // namespace

TEST(ArrayDataServer, EmptyServerStaysAtEndUntilAppend) {
    Rows rows;
    ARRAYSERVER server(nameStruct(), rows);
    Recorder rec;
    server.addClient(&rec);
    EXPECT_TRUE(server.eof());
    EXPECT_TRUE(server.bof());
    server.GOTOP();
    server.GOBOTTOM();
    server.GOTO(1);
    server.SKIP(1);
    EXPECT_EQ(rec.codes, QList<int>{3});  // only SKIP's notification
    EXPECT_TRUE(server.eof());
    EXPECT_TRUE(server.APPEND());
    EXPECT_EQ(server.RECNO(), 1);
    EXPECT_FALSE(server.eof());
    EXPECT_FALSE(server.bof());
    // The template's blank text, while EMPTYROW fills the field with blanks.
    EXPECT_EQ(rows.at(0).at(0), QVariant(QString()));
    EXPECT_EQ(server.EMPTYROW().at(0), QVariant(QStringLiteral("    ")));
    EXPECT_EQ(server.EMPTYROW().at(1), QVariant(0.0));
}

TEST(ArrayDataServer, BackwardSkipOverHiddenRowsReturnsToStart) {
    Rows rows = numberedRows(6);
    ARRAYSERVER server(nameStruct(), rows);
    server.SETFILTER([](const ARRAYSERVER& s, const Rows&) { return s.RECNO() >= 5; }, QStringLiteral("RECNO() >= 5"));
    EXPECT_EQ(server.FILTER(), QStringLiteral("RECNO() >= 5"));
    EXPECT_EQ(server.RECNO(), 5);  // first visible row
    server.SKIP(-3);
    EXPECT_EQ(server.RECNO(), 5);
    EXPECT_TRUE(server.bof());
    EXPECT_FALSE(server.eof());

    server.CLEARFILTER();
    server.GOTO(5);
    server.SKIP(-9);
    EXPECT_EQ(server.RECNO(), 1);
    EXPECT_TRUE(server.bof());
    server.SKIP(2);
    EXPECT_EQ(server.RECNO(), 3);
    EXPECT_FALSE(server.bof());
    server.SKIP(10);
    EXPECT_TRUE(server.eof());
    EXPECT_EQ(server.RECNO(), 7);
    server.SKIP(0);  // at the end nothing moves
    EXPECT_EQ(server.RECNO(), 7);
    server.SKIP(-1);
    EXPECT_EQ(server.RECNO(), 6);
}

TEST(ArrayDataServer, TopSkipsAMarkedRowWithoutWritingIntoIt) {
    Rows rows = numberedRows(4);
    ARRAYSERVER server(nameStruct(), rows, /*setDeleted=*/true);
    server.DELETE();  // row 1, the pointer stays on it
    EXPECT_EQ(server.RECNO(), 1);
    EXPECT_TRUE(server.DELETED());
    server.GOTO(3);
    server.FIELDPUT("NAME", QStringLiteral("X3"));
    server.GOTOP();
    EXPECT_EQ(server.RECNO(), 2);
    EXPECT_EQ(rows.at(0).at(0), QVariant(QStringLiteral("R1")));
    EXPECT_EQ(rows.at(2).at(0), QVariant(QStringLiteral("X3")));  // written back to its own row
    // GOTO ignores the mark; bottom and skip step over it.
    server.GOTO(1);
    EXPECT_EQ(server.RECNO(), 1);
    server.GOBOTTOM();
    EXPECT_EQ(server.RECNO(), 4);
    server.GOTO(2);
    server.SKIP(-1);
    EXPECT_EQ(server.RECNO(), 2);
    EXPECT_TRUE(server.bof());
    // Everything hidden: top ends at the end, bottom at the end and top.
    server.RECALLALL();
    for (int r = 1; r <= 4; ++r) {
        server.GOTO(r);
        server.DELETE();
    }
    server.GOTOP();
    EXPECT_TRUE(server.eof());
    EXPECT_FALSE(server.bof());
    server.GOBOTTOM();
    EXPECT_TRUE(server.eof());
    EXPECT_TRUE(server.bof());
}

TEST(ArrayDataServer, GotoZeroAfterTheEndLoadsRowOneAndKeepsEof) {
    Rows rows = numberedRows(3);
    ARRAYSERVER server(nameStruct(), rows);
    server.GOTO(9);
    EXPECT_TRUE(server.eof());
    EXPECT_EQ(server.RECNO(), 4);
    EXPECT_EQ(server.FIELDGET(1), QVariant(QString()));  // blank value at the end
    server.GOTO(0);
    EXPECT_TRUE(server.eof());
    EXPECT_TRUE(server.bof());
    EXPECT_EQ(server.RECNO(), 1);
    server.SKIP(0);
    EXPECT_TRUE(server.eof());
    server.GOTO(2);
    EXPECT_FALSE(server.eof());
    EXPECT_EQ(server.RECNO(2), 2);
}

TEST(ArrayDataServer, BufferIsTheStoredRowAfterAppendAndACopyAfterAMove) {
    Rows rows = numberedRows(2);
    ARRAYSERVER server(nameStruct(), rows);
    server.APPEND();
    server.FIELDPUT("NAME", QStringLiteral("NEW"));
    EXPECT_EQ(rows.at(2).at(0), QVariant(QStringLiteral("NEW")));  // at once

    server.GOTOP();
    server.FIELDPUT("NAME", QStringLiteral("TOP"));
    EXPECT_EQ(rows.at(0).at(0), QVariant(QStringLiteral("R1")));
    EXPECT_EQ(server.FIELDGET(1), QVariant(QStringLiteral("TOP")));
    server.COMMIT();
    EXPECT_EQ(rows.at(0).at(0), QVariant(QStringLiteral("TOP")));

    server.SKIP(1);
    server.FIELDPUT(2, 7.25);
    EXPECT_EQ(rows.at(1).at(1), QVariant(2.0));
    server.CLOSE();
    EXPECT_EQ(rows.at(1).at(1), QVariant(7.25));
    // After CLOSE the server is still usable.
    server.SKIP(1);
    EXPECT_EQ(server.RECNO(), 3);
    // A caller's change to the row is what REFRESH shows.
    rows[2][0] = QStringLiteral("OUT");
    server.REFRESH();
    EXPECT_EQ(server.FIELDGET("NAME"), QVariant(QStringLiteral("OUT")));
}

TEST(ArrayDataServer, ConsentAndSuspension) {
    Rows rows = numberedRows(3);
    ARRAYSERVER server(nameStruct(), rows);
    Recorder rec;
    server.addClient(&rec);
    server.GOTO(2);
    rec.consent = false;
    server.GOTOP();
    server.GOBOTTOM();
    server.GOTO(3);
    EXPECT_FALSE(server.APPEND());
    EXPECT_EQ(server.RECNO(), 2);
    EXPECT_EQ(server.RECCOUNT(), 3);

    server.SUSPENDNOTIFICATION();
    rec.codes.clear();
    server.GOTOP();
    EXPECT_EQ(server.RECNO(), 1);
    EXPECT_TRUE(server.APPEND());
    EXPECT_TRUE(rec.codes.isEmpty());
    // Two resets after one suspend: still off until the next suspend.
    server.RESETNOTIFICATION();
    server.RESETNOTIFICATION();
    EXPECT_TRUE(server.notificationsSuspended());
    server.GOBOTTOM();
    EXPECT_EQ(server.RECNO(), 4);
    server.SUSPENDNOTIFICATION();
    EXPECT_FALSE(server.notificationsSuspended());

    rec.consent = true;
    rec.codes.clear();
    server.GOTOP();
    server.SKIP(0);
    server.GOBOTTOM();
    server.DELETE();
    server.APPEND();
    EXPECT_EQ(rec.codes, (QList<int>{2, 5, 2, 3, 3, 2, 4, 6, 2, 7}));
}

TEST(ArrayDataServer, AppendStopsAt65535Rows) {
    Rows rows(ARRAYSERVER::kMaxAppendRows - 1, Row{QStringLiteral("X"), 1.0});
    ARRAYSERVER server(nameStruct(), rows);
    EXPECT_TRUE(server.APPEND());
    EXPECT_EQ(server.RECCOUNT(), 65535);
    EXPECT_FALSE(server.APPEND());
    EXPECT_EQ(server.RECCOUNT(), 65535);
}

TEST(ArrayDataServer, FieldPutStoresOnlyValuesThatFit) {
    Rows rows = numberedRows(1);
    QList<FieldSpec> fields = nameStruct();
    fields.append({"DAY", QLatin1Char('D'), 8, 0});
    fields.append({"OK", QLatin1Char('L'), 1, 0});
    rows[0].append(QDate(2024, 3, 5));
    rows[0].append(false);
    ARRAYSERVER server(fields, rows);
    Recorder rec;
    server.addClient(&rec);
    struct Case {
        FieldRef field;
        QVariant value;
        bool stored;
    };
    const QList<Case> cases = {
        {"NAME", QStringLiteral("ABCD"), true},     {"NAME", QStringLiteral("ABCDE"), false},
        {"NAME", 5, false},                         {"QTY", 999.99, true},
        {"QTY", 1000.0, false},                     {"QTY", QStringLiteral("12"), false},
        {"DAY", QDate(2024, 1, 1), true},           {"DAY", QStringLiteral("01/01/2024"), false},
        {"OK", true, true},                         {"OK", 1, false},
        {"name", QStringLiteral("AB"), false},      {FieldRef::symbol("name"), QStringLiteral("AB"), true},
        {9, QStringLiteral("AB"), false},
    };
    for (const Case& c : cases) {
        rec.codes.clear();
        const QVariant before = server.FIELDGET(c.field);
        const QVariant answer = server.FIELDPUT(c.field, c.value);
        SCOPED_TRACE(c.field.name().toStdString() + " " + c.value.toString().toStdString());
        if (c.stored) {
            EXPECT_EQ(answer, c.value);
            EXPECT_EQ(server.FIELDGET(c.field), c.value);
            EXPECT_EQ(rec.codes, QList<int>{-1});
        } else {
            EXPECT_EQ(answer, server.DEFAULTVALUE(c.field));
            EXPECT_EQ(server.FIELDGET(c.field), before);
            EXPECT_TRUE(rec.codes.isEmpty());
        }
    }
    server.FIELDPUT(2, 3.5);
    EXPECT_EQ(rec.descriptions.last(), QStringLiteral("QTY"));
    EXPECT_EQ(server.FIELDGETFORMATTED(2), QVariant(QStringLiteral("  3.50")));
    EXPECT_EQ(server.FIELDGETFORMATTED("DAY"), QVariant(QStringLiteral("01/01/2024")));
    EXPECT_EQ(server.FIELDGETFORMATTED("OK"), QVariant(QStringLiteral("T")));
    EXPECT_EQ(server.FIELDLEN("QTY"), 6);
    EXPECT_EQ(server.FIELDLEN("NOPE"), 0);
    EXPECT_EQ(server.FIELDNAME(FieldRef::symbol("qty")), QStringLiteral("QTY"));
    EXPECT_FALSE(server.DEFAULTVALUE("NOPE").isValid());
    server.GOTO(5);
    EXPECT_EQ(server.FIELDGETFORMATTED(2), QVariant(0.0));  // the blank value, not formatted
}

TEST(ArrayDataServer, PackRemovesMarkedRowsAndGoesToTheFollowingRow) {
    {
        Rows rows = numberedRows(3);
        ARRAYSERVER server(nameStruct(), rows);
        server.GOTO(3);
        server.DELETE();
        server.PACK();
        EXPECT_EQ(server.RECCOUNT(), 2);
        EXPECT_EQ(server.RECNO(), 2);
        EXPECT_FALSE(server.eof());
    }
    {
        Rows rows = numberedRows(1);
        ARRAYSERVER server(nameStruct(), rows);
        server.DELETE();
        server.PACK();
        EXPECT_TRUE(rows.isEmpty());
        EXPECT_EQ(server.RECNO(), 0);
        EXPECT_TRUE(server.eof());
        EXPECT_TRUE(server.bof());
    }
    {
        Rows rows = numberedRows(5);
        ARRAYSERVER server(nameStruct(), rows);
        Recorder rec;
        server.addClient(&rec);
        for (int r : {1, 2, 4}) {
            server.GOTO(r);
            server.DELETE();
        }
        server.GOTO(2);
        rec.codes.clear();
        server.PACK();  // rows 1, 2 and 4 go; the current row 2 is followed by row 3
        EXPECT_EQ(rows.size(), 2);
        EXPECT_EQ(rows.at(0).at(0), QVariant(QStringLiteral("R3")));
        EXPECT_EQ(rows.at(1).at(0), QVariant(QStringLiteral("R5")));
        EXPECT_EQ(server.RECNO(), 1);
        EXPECT_EQ(server.FIELDGET(1), QVariant(QStringLiteral("R3")));
        EXPECT_FALSE(server.DELETED());
        EXPECT_EQ(rec.codes, (QList<int>{3, 10}));
        // Nothing marked: a pack keeps every row, the current one included.
        server.PACK();
        EXPECT_EQ(rows.size(), 2);
    }
}

TEST(ArrayDataServer, SortKeepsMarksWithTheirRowsAndSeekFindsPrefixes) {
    Rows rows;
    for (const char* name : {"CC", "ABC", "B", "AB", "ABD"}) rows.append(Row{QString::fromLatin1(name), 0.0});
    ARRAYSERVER server(nameStruct(), rows);
    server.GOTO(3);  // "B"
    server.DELETE();
    EXPECT_TRUE(server.SORT("NAME"));
    QStringList names;
    for (const Row& r : rows) names.append(r.at(0).toString());
    EXPECT_EQ(names, (QStringList{"AB", "ABC", "ABD", "B", "CC"}));
    for (int r = 1; r <= 5; ++r) {
        server.GOTO(r);
        EXPECT_EQ(server.DELETED(), r == 4) << r;
    }
    // Equal keys keep their order.
    rows[0][1] = 2.0;
    rows[1][1] = 1.0;
    rows[2][1] = 1.0;
    server.SORT(2);
    names.clear();
    for (const Row& r : rows) names.append(r.at(0).toString());
    EXPECT_EQ(names, (QStringList{"B", "CC", "ABC", "ABD", "AB"}));

    server.SORT(1);
    EXPECT_TRUE(server.SEEK(QStringLiteral("ABC")));
    EXPECT_EQ(server.RECNO(), 2);
    EXPECT_TRUE(server.SEEK(QStringLiteral("AB")));
    EXPECT_EQ(server.RECNO(), 1);
    server.setExactComparison(true);
    EXPECT_FALSE(server.SEEK(QStringLiteral("A")));
    EXPECT_TRUE(server.eof());
    EXPECT_EQ(server.RECNO(), 6);
    server.setExactComparison(false);
    EXPECT_TRUE(server.SEEK(QStringLiteral("A")));
    EXPECT_FALSE(server.SEEK(QStringLiteral("Z")));
    EXPECT_TRUE(server.eof());
    // A condition; a hidden first match goes on to the next accepted visible row.
    server.SETFILTER([](const ARRAYSERVER& s, const Rows&) { return s.RECNO() != 2; });
    EXPECT_TRUE(server.SEEK(ARRAYSERVER::RowTest([](const Row& r) { return r.at(0).toString().startsWith("ABC") ||
                                                                            r.at(0).toString() == "CC"; })));
    EXPECT_EQ(server.RECNO(), 5);
    EXPECT_FALSE(server.SEEK(QStringLiteral("ABC")));
    // The deleted setting off: a seek lands on a marked row.
    server.CLEARFILTER();
    EXPECT_TRUE(server.SEEK(QStringLiteral("B")));
    EXPECT_TRUE(server.DELETED());
}

TEST(ArrayDataServer, FilterOnAnEmptyServerSetsNothing) {
    Rows rows;
    ARRAYSERVER server(nameStruct(), rows);
    EXPECT_FALSE(server.SETFILTER([](const ARRAYSERVER&, const Rows&) { return true; }));
    EXPECT_TRUE(server.CLEARFILTER());
    Rows some = numberedRows(3);
    ARRAYSERVER other(nameStruct(), some);
    // No row visible: the pointer is at the end.
    EXPECT_TRUE(other.SETFILTER([](const ARRAYSERVER&, const Rows&) { return false; }));
    EXPECT_TRUE(other.eof());
}

TEST(ArrayDataServer, TextCopiesWriteTheGoldenBytes) {
    QTemporaryDir dir;
    Rows rows{fourRow()};
    ARRAYSERVER server(fourStruct(), rows);
    Recorder rec;
    server.addClient(&rec);
    const QString sdf = dir.filePath("out.sdf");
    ASSERT_TRUE(testsupport::writeBytes(sdf, QByteArray(200, 'x')));  // a longer old file is cut
    EXPECT_TRUE(server.COPYSDF(sdf));
    EXPECT_EQ(testsupport::readBytes(sdf), QByteArray("AB   12.5020240131T\r\n"));
    const QString csv = dir.filePath("out.txt");
    EXPECT_TRUE(server.COPYDELIMITED(csv));
    EXPECT_EQ(testsupport::readBytes(csv), QByteArray("AB  , 12.50,20240131,T\r\n"));
    EXPECT_EQ(rec.codes, (QList<int>{2, 10, 2, 10}));
    EXPECT_EQ(server.RECNO(), 1);

    // A text holding the delimiter or a quote is quoted; Turkish letters are code-page bytes.
    Rows more{Row{QStringLiteral("ş,\"x"), 1.0, QDate(), false}};
    ARRAYSERVER other(fourStruct(), more);
    EXPECT_TRUE(other.COPYDELIMITED(csv));
    EXPECT_EQ(testsupport::readBytes(csv), QByteArray("\"\xFE,\"\"x\",  1.00,        ,F\r\n"));
}

TEST(ArrayDataServer, TextImportsReadTheirOwnFilesBack) {
    QTemporaryDir dir;
    Rows source{fourRow()};
    ARRAYSERVER writer(fourStruct(), source);
    const QString sdf = dir.filePath("in.sdf");
    const QString csv = dir.filePath("in.txt");
    ASSERT_TRUE(writer.COPYSDF(sdf));
    ASSERT_TRUE(writer.COPYDELIMITED(csv));

    for (bool delimited : {false, true}) {
        Rows rows;
        ARRAYSERVER server(fourStruct(), rows);
        Recorder rec;
        server.addClient(&rec);
        EXPECT_TRUE(delimited ? server.APPENDDELIMITED(csv) : server.APPENDSDF(sdf));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.at(0), (Row{QStringLiteral("AB  "), 12.5, QDate(2024, 1, 31), true}));
        EXPECT_EQ(server.RECNO(), 1);
        EXPECT_FALSE(server.eof());
        EXPECT_EQ(rec.codes, (QList<int>{2, 10}));
        server.FIELDPUT("NAME", QStringLiteral("CD"));  // the buffer is the stored row
        EXPECT_EQ(rows.at(0).at(0), QVariant(QStringLiteral("CD")));
    }

    // Quoted commas, fewer fields, a date as date text, empty lines, CR LF and LF.
    ASSERT_TRUE(testsupport::writeBytes(csv, "\"A,B\",3.5,05/03/2024,y\r\n\r\nZZ\n\n"));
    Rows rows;
    ARRAYSERVER server(fourStruct(), rows);
    EXPECT_TRUE(server.APPENDDELIMITED(csv));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0), (Row{QStringLiteral("A,B "), 3.5, QDate(2024, 3, 5), true}));
    EXPECT_EQ(rows.at(1), (Row{QStringLiteral("ZZ  "), 0.0, QDate(), false}));
    EXPECT_EQ(server.RECNO(), 2);

    // A file of 0 bytes changes nothing and sends nothing.
    const QString empty = dir.filePath("empty.txt");
    ASSERT_TRUE(testsupport::writeBytes(empty, QByteArray()));
    Recorder rec;
    server.addClient(&rec);
    EXPECT_TRUE(server.APPENDSDF(empty));
    EXPECT_TRUE(rec.codes.isEmpty());
    EXPECT_EQ(rows.size(), 2);
    // Only empty lines into an empty server: still empty and at the end.
    ASSERT_TRUE(testsupport::writeBytes(empty, "\r\n\r\n"));
    Rows none;
    ARRAYSERVER blank(fourStruct(), none);
    EXPECT_TRUE(blank.APPENDSDF(empty));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(blank.eof());
    EXPECT_FALSE(blank.APPENDSDF(dir.filePath("missing.txt")));
}

TEST(ArrayDataServer, ImportFailingPartWayLeavesAConsistentServer) {
    QTemporaryDir dir;
    const QString csv = dir.filePath("bad.txt");
    ASSERT_TRUE(testsupport::writeBytes(csv, "A,1\r\nB,2\r\nC,3,x,y,z\r\nD,4\r\n"));
    Rows rows;
    ARRAYSERVER server(fourStruct(), rows);
    Recorder rec;
    server.addClient(&rec);
    EXPECT_FALSE(server.APPENDDELIMITED(csv));
    EXPECT_EQ(rows.size(), 2);
    EXPECT_EQ(server.RECCOUNT(), 2);
    EXPECT_EQ(server.RECNO(), 2);
    EXPECT_FALSE(server.notificationsSuspended());
    EXPECT_EQ(rec.codes, (QList<int>{2, 10}));
    server.GOTOP();
    EXPECT_EQ(server.FIELDGET(1), QVariant(QStringLiteral("A   ")));
    EXPECT_FALSE(server.DELETED());
}

TEST(ArrayDataServer, CopyFailingPartWayKeepsTheOldFile) {
    QTemporaryDir dir;
    Rows rows(400, fourRow());
    ARRAYSERVER server(fourStruct(), rows);
    const QString sdf = dir.filePath("old.sdf");
    ASSERT_TRUE(testsupport::writeBytes(sdf, "old contents\r\n"));
    const QString table = dir.filePath("OUT.DBF");
    Rows one{fourRow()};
    ARRAYSERVER small(fourStruct(), one);
    ASSERT_TRUE(small.COPYDB(table));
    {
        testsupport::FileSizeLimit limit(4096);
        EXPECT_FALSE(server.COPYSDF(sdf));
        EXPECT_FALSE(server.COPYDB(table));
    }
    EXPECT_FALSE(server.notificationsSuspended());
    EXPECT_EQ(testsupport::readBytes(sdf), QByteArray("old contents\r\n"));
    // The table was closed: it opens exclusively again, with the records written before the failure.
    platform::DbfTable reopened;
    ASSERT_TRUE(reopened.open(table));
    EXPECT_GE(reopened.recCount(), 1);
    EXPECT_LT(reopened.recCount(), 401);
}

TEST(ArrayDataServer, DbfCopyAndImport) {
    QTemporaryDir dir;
    Rows rows{fourRow(), Row{QStringLiteral("Çİ"), 3.0, QDate(2023, 12, 1), false}};
    ARRAYSERVER server(fourStruct(), rows);
    server.GOTO(2);
    server.DELETE();
    const QString path = dir.filePath("COPY.DBF");
    EXPECT_TRUE(server.COPYDB(path));
    const testsupport::PeerTable peer = testsupport::readWithDbfread(path);
    ASSERT_TRUE(peer.ok) << peer.error.toStdString();
    ASSERT_EQ(peer.records.size(), 2);  // the marked row too
    EXPECT_EQ(peer.records.at(0).toObject().value("NAME").toString(), QStringLiteral("AB"));
    EXPECT_EQ(peer.records.at(0).toObject().value("PRICE").toDouble(), 12.5);
    EXPECT_EQ(peer.records.at(0).toObject().value("DAY").toString(), QStringLiteral("2024-01-31"));
    EXPECT_EQ(peer.records.at(1).toObject().value("NAME").toString(), QStringLiteral("Çİ"));
    EXPECT_EQ(server.RECNO(), 2);
    // An existing table receives the rows after its own.
    EXPECT_TRUE(server.COPYDB(path));
    EXPECT_EQ(testsupport::readWithDbfread(path).records.size(), 4);

    // A table lacking a field leaves it empty (NIL) in every new row.
    const QString partial = dir.filePath("PART.DBF");
    ASSERT_TRUE(platform::DbfTable::create(partial, {{"NAME", 'C', 4, 0}, {"OK", 'L', 1, 0}}));
    {
        platform::DbfTable t;
        ASSERT_TRUE(t.open(partial));
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.fieldPut(1, QStringLiteral("PQ")));
        ASSERT_TRUE(t.fieldPut(2, true));
    }
    Rows imported;
    ARRAYSERVER target(fourStruct(), imported);
    EXPECT_TRUE(target.APPENDDB(partial));
    ASSERT_EQ(imported.size(), 1);
    EXPECT_EQ(imported.at(0).at(0), QVariant(QStringLiteral("PQ  ")));
    EXPECT_FALSE(imported.at(0).at(1).isValid());
    EXPECT_FALSE(imported.at(0).at(2).isValid());
    EXPECT_EQ(imported.at(0).at(3), QVariant(true));
    EXPECT_EQ(target.RECNO(), 1);
    EXPECT_FALSE(target.APPENDDB(dir.filePath("NONE.DBF")));
}

}  // namespace array_data_server_test
}  // namespace
