/*
 * Checks a record server that keeps its rows in memory, with a current record, deletion marks, an
 * optional order and clients that are told of changes. A recording client attached to the server
 * collects notification codes, structural hooks and flush requests, and the tests compare these
 * with the server's state. A move first asks for consent with code 2 and is reported afterwards;
 * changes to the data send codes of their own. Deleting only marks and hides a record, and pack
 * then removes it and renumbers the rest. A client is attached by pointer, so it must stay alive
 * while the server may still call it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/grid/array_server.h"

namespace {
namespace grid_array_server_test {

using platform::ArrayServer;
using platform::ArrayServerClient;
using platform::FieldSpec;

namespace {

// Records every notification and structural hook; can refuse moves.
struct RecordingClient : ArrayServerClient {
    // Codes in the order they arrive; descriptions holds the matching text at the same index.
    QList<int> codes;
    QStringList descriptions;
    QStringList hooks;
    // The answer to code 2. While it is false, the server drops the move that it asked about.
    bool consent = true;
    int flushes = 0;
    bool serverNotify(ArrayServer&, int code, const QString& description) override {
        codes.append(code);
        descriptions.append(description);
        // Code 2 is the one question here; the other codes report something that has already
        // happened, so they get true.
        return code == 2 ? consent : true;
    }
    void serverFlush(ArrayServer&) override { ++flushes; }
    // The row numbers are zero-based view positions: appending to four rows is recorded as
    // "ins<4,4".
    void serverRowsAboutToBeInserted(ArrayServer&, int f, int l) override { hooks << QStringLiteral("ins<%1,%2").arg(f).arg(l); }
    void serverRowsInserted(ArrayServer&) override { hooks << "ins>"; }
    void serverRowsAboutToBeRemoved(ArrayServer&, int f, int l) override { hooks << QStringLiteral("rem<%1,%2").arg(f).arg(l); }
    void serverRowsRemoved(ArrayServer&) override { hooks << "rem>"; }
    void serverAboutToReset(ArrayServer&) override { hooks << "reset<"; }
    void serverReset(ArrayServer&) override { hooks << "reset>"; }
    // Codes without the move requests (2) and the move reports (3, 4, 5)
    QList<int> changeCodes() const {
        // Moves accompany many changes, an append for example, so they are filtered out to let a
        // test compare the data changes alone.
        QList<int> out;
        for (int c : codes)
            if (c == -1 || c == 6 || c == 7 || c == 10) out.append(c);
        return out;
    }
};

QList<FieldSpec> feedFields() {
    return {{"KOD", 'N', 3, 0}, {"NAME", 'C', 10, 0}, {"PRICE", 'C', 11, 0}, {"STOK", 'L', 1, 0}};
}

QList<ArrayServer::Row> feedRows() {
    // PRICE is a character field of width 11, so its numbers are stored as text padded on the left
    // to 11 characters.
    return {{1, "Arpa", "      2.500", true},
            {2, "Mısır", "      3.100", false},
            {3, "Buğday", "      2.900", true},
            {4, "Soya", "     11.000", true}};
}

QStringList names(const ArrayServer& s) {
    QStringList out;
    // Positions run from 1 to visibleCount and recNoAt turns each into a record number, so the
    // list follows the order in force and leaves out deleted records.
    for (int p = 1; p <= s.visibleCount(); ++p) out << s.value(s.recNoAt(p), "NAME").toString();
    return out;
}

}  // namespace

TEST(GridArrayServer, ConstructionCopiesRowsAndStartsOnFirstRecord) {
    QList<ArrayServer::Row> rows = feedRows();
    ArrayServer s(feedFields(), rows);
    // Changes the caller's list after construction; the server must still show "Arpa".
    rows[0][1] = "changed";
    EXPECT_EQ(s.recCount(), 4);
    EXPECT_EQ(s.recNo(), 1);
    EXPECT_FALSE(s.eof());
    EXPECT_FALSE(s.bof());
    EXPECT_EQ(s.fieldGet("NAME").toString(), "Arpa");
    EXPECT_EQ(s.fieldGet(1).toDouble(), 1.0);

    QList<ArrayServer::Row> out = s.rows();
    out[1][1] = "changed too";
    EXPECT_EQ(s.value(2, "NAME").toString(), "Mısır") << "rows() must answer a deep copy";
}

TEST(GridArrayServer, EmptyServerIsAtEndAndTopAndMovesDoNothing) {
    ArrayServer s(feedFields());
    RecordingClient c;
    s.addClient(&c);
    EXPECT_TRUE(s.eof());
    EXPECT_TRUE(s.bof());
    s.goTop();
    s.goBottom();
    s.goTo(1);
    EXPECT_TRUE(s.eof());
    s.skip(1);
    // The three moves above sent nothing, not even the request for consent, as there is no record
    // to leave or reach.
    EXPECT_EQ(c.codes, QList<int>{3}) << "skip on an empty server only reports the (non-)move";
    EXPECT_FALSE(s.fieldPut("NAME", "x"));
    EXPECT_EQ(s.fieldGet("NAME").toString(), "");
    EXPECT_FALSE(s.deleteCurrent());
    ASSERT_TRUE(s.append());
    // The first append leaves the empty state: the new record is current and both end flags are
    // cleared.
    EXPECT_EQ(s.recNo(), 1);
    EXPECT_FALSE(s.eof());
    EXPECT_FALSE(s.bof());
}

TEST(GridArrayServer, FieldAccessByNameAndPosition) {
    ArrayServer s(feedFields(), feedRows());
    // The cases share one server, so a row sees what earlier rows stored: "abc" is refused and KOD
    // still reads the 7 put just before. Positions count from 1, so 3 is PRICE, while 0 and 9 lie
    // outside the four fields.
    struct Case {
        QVariant field;
        QVariant put;
        bool stored;
        QVariant read;
    } cases[] = {
        {"PRICE", "     12.500", true, "     12.500"},
        {"price", "1", true, "1"},                       // names are found regardless of case
        {3, "123456789012345", true, "12345678901"},     // cut to the field width
        {"KOD", "7", true, 7.0},                         // numeric text becomes a number
        {"KOD", "abc", false, 7.0},                      // not a number: nothing stored
        {"STOK", false, true, false},
        {"STOK", "T", true, true},
        {"MISSING", "x", false, QVariant()},
        {0, "x", false, QVariant()},
        {9, "x", false, QVariant()},
    };
    for (const Case& c : cases) {
        RecordingClient rc;
        s.addClient(&rc);
        // The type of the variant chooses the overload: text looks the field up by name, a number
        // by position.
        const bool stored = c.field.typeId() == QMetaType::QString ? s.fieldPut(c.field.toString(), c.put)
                                                                    : s.fieldPut(c.field.toInt(), c.put);
        EXPECT_EQ(stored, c.stored) << c.field.toString().toStdString();
        const QVariant read = c.field.typeId() == QMetaType::QString ? s.fieldGet(c.field.toString()) : s.fieldGet(c.field.toInt());
        EXPECT_EQ(read, c.read) << c.field.toString().toStdString();
        EXPECT_EQ(rc.codes, stored ? QList<int>{-1} : QList<int>{}) << "-1 only for a stored value";
        // The client lives for one round of the loop, so it has to be detached before it goes out
        // of scope.
        s.removeClient(&rc);
    }
}

TEST(GridArrayServer, EveryMutationSendsItsCode) {
    // The delete sends 6 and the pack that follows sends 10. After close a put is still stored and
    // reported with -1; the code 0 that close itself sends is left out by changeCodes, as are the
    // codes of moves.
    struct Case {
        const char* what;
        std::function<void(ArrayServer&)> act;
        QList<int> changeCodes;
        QString description;
    } cases[] = {
        {"fieldPut", [](ArrayServer& s) { s.fieldPut("NAME", "Yulaf"); }, {-1}, "NAME"},
        {"append", [](ArrayServer& s) { s.append(); }, {7}, ""},
        {"delete", [](ArrayServer& s) { s.deleteCurrent(); }, {6}, ""},
        {"delete and pack", [](ArrayServer& s) { s.deleteCurrent(); s.pack(); }, {6, 10}, ""},
        {"bulk load", [](ArrayServer& s) { s.setRows(feedRows()); }, {10}, ""},
        {"notifyReset", [](ArrayServer& s) { s.notifyReset(); }, {10}, ""},
        {"close", [](ArrayServer& s) { s.close(); s.fieldPut("NAME", "after"); }, {-1}, "NAME"},
        {"moves", [](ArrayServer& s) { s.skip(1); s.goTop(); s.goBottom(); s.goTo(2); }, {}, ""},
    };
    for (const Case& c : cases) {
        ArrayServer s(feedFields(), feedRows());
        RecordingClient rc;
        s.addClient(&rc);
        c.act(s);
        EXPECT_EQ(rc.changeCodes(), c.changeCodes) << c.what;
        // Only the last notification is compared, so the description must belong to the final call
        // of the action.
        if (!c.description.isEmpty()) { EXPECT_EQ(rc.descriptions.last(), c.description) << c.what; }
    }
}

TEST(GridArrayServer, SuspendedNotificationsReachNoClientButStructuralHooksDo) {
    ArrayServer s(feedFields(), feedRows());
    RecordingClient rc;
    s.addClient(&rc);
    s.suspendNotifications();
    // Suspending is counted, so the single resume below still leaves notifications off.
    s.suspendNotifications();
    s.fieldPut("NAME", "x");
    s.append();
    s.deleteCurrent();
    s.pack();
    s.resumeNotifications();
    s.fieldPut("NAME", "y");
    EXPECT_TRUE(rc.codes.isEmpty()) << "two suspends need two resumes";
    // The append fills zero-based position 4, the delete takes the same position out, and pack
    // resets. A view needs these hooks even while notifications are suspended, or its row count
    // would drift from the server's.
    EXPECT_EQ(rc.hooks, (QStringList{"ins<4,4", "ins>", "rem<4,4", "rem>", "reset<", "reset>"}));
    s.resumeNotifications();
    s.fieldPut("NAME", "z");
    EXPECT_EQ(rc.codes, QList<int>{-1});
}

TEST(GridArrayServer, RefusedMoveChangesNothing) {
    ArrayServer s(feedFields(), feedRows());
    RecordingClient rc;
    s.addClient(&rc);
    // Done while the client still consents, so that the refused moves have a known record to stay
    // on.
    s.goTo(2);
    rc.consent = false;
    s.goTop();
    s.goBottom();
    s.goTo(4);
    s.skip(1);
    EXPECT_EQ(s.recNo(), 2);
    // An append moves to the new record and therefore asks first; on a refusal no row may be left
    // behind.
    EXPECT_FALSE(s.append()) << "a refused append fails so that callers can retry";
    EXPECT_EQ(s.recCount(), 4);
    rc.consent = true;
    EXPECT_TRUE(s.append());
    EXPECT_EQ(s.recNo(), 5);
}

TEST(GridArrayServer, AppendFailsWhenFullAndSucceedsAfterRoomIsMade) {
    ArrayServer s(feedFields(), feedRows());
    EXPECT_EQ(s.maxRecords(), 65535);
    s.setMaxRecords(4);
    RecordingClient rc;
    s.addClient(&rc);
    s.goTo(2);
    EXPECT_FALSE(s.append());
    EXPECT_EQ(s.recCount(), 4);
    EXPECT_EQ(s.recNo(), 2) << "a failed append leaves the pointer";
    EXPECT_TRUE(rc.changeCodes().isEmpty());
    // Makes room: pack brings the count from 4 down to 3, below the limit of 4.
    s.deleteCurrent();
    s.pack();
    EXPECT_TRUE(s.append());
    // A new record gets the blank value of each field's type: empty text, zero or false.
    EXPECT_EQ(s.fieldGet("NAME").toString(), "");
    EXPECT_EQ(s.fieldGet("KOD").toDouble(), 0.0);
    EXPECT_EQ(s.fieldGet("STOK").toBool(), false);
}

TEST(GridArrayServer, SkipWalksVisibleRecordsAndStopsAtTheEnds) {
    ArrayServer s(feedFields(), feedRows());
    s.goTo(2);
    s.deleteCurrent();  // hides Mısır
    EXPECT_EQ(s.recNo(), 2) << "delete leaves the pointer on the record";
    EXPECT_TRUE(s.deleted());
    // With record 2 hidden, the visible records are 1, 3 and 4. Skipping 2 from 1 reaches 4;
    // skipping 3 goes past it to 5, one after the last record, and sets eof. Skipping -2 from 4
    // lands on 1 without bof, which is set only when the skip wants to go further. From the hidden
    // record 2, one step leads to 3.
    struct Case {
        int from;
        int count;
        int recNo;
        bool eof;
        bool bof;
    } cases[] = {
        {1, 1, 3, false, false}, {1, 2, 4, false, false}, {1, 3, 5, true, false}, {4, -2, 1, false, false},
        {4, -9, 1, false, true}, {2, 1, 3, false, false}, {3, 0, 3, false, false}, {5, -1, 4, false, false},
    };
    for (const Case& c : cases) {
        s.goTo(c.from);
        s.skip(c.count);
        EXPECT_EQ(s.recNo(), c.recNo) << c.from << " " << c.count;
        EXPECT_EQ(s.eof(), c.eof) << c.from << " " << c.count;
        EXPECT_EQ(s.bof(), c.bof) << c.from << " " << c.count;
    }
    s.goBottom();
    EXPECT_EQ(s.recNo(), 4);
    // A number beyond the last record leads to the end position, 4 + 1 = 5, and not to record 9.
    s.goTo(9);
    EXPECT_TRUE(s.eof());
    EXPECT_EQ(s.recNo(), 5);
    EXPECT_EQ(s.fieldGet("NAME").toString(), "") << "blank values at the end";
}

TEST(GridArrayServer, PackRemovesMarkedRecordsAndKeepsPosition) {
    // The pointer keeps its number where it can: after record 1 is removed, the former record 2
    // becomes 1 and is current. When the last record goes, the pointer falls back to the new last
    // one, 3.
    struct Case {
        int deleteRec;
        int recNoAfter;
        QStringList names;
    } cases[] = {
        {1, 1, {"Mısır", "Buğday", "Soya"}},
        {3, 3, {"Arpa", "Mısır", "Soya"}},
        {4, 3, {"Arpa", "Mısır", "Buğday"}},
    };
    for (const Case& c : cases) {
        ArrayServer s(feedFields(), feedRows());
        s.goTo(c.deleteRec);
        s.deleteCurrent();
        s.pack();
        EXPECT_EQ(s.recCount(), 3);
        EXPECT_EQ(s.recNo(), c.recNoAfter);
        EXPECT_EQ(names(s), c.names);
    }
    ArrayServer one(feedFields(), {{1, "Tek", "", true}});
    one.deleteCurrent();
    one.pack();
    EXPECT_EQ(one.recCount(), 0);
    EXPECT_TRUE(one.eof());
    EXPECT_TRUE(one.bof());
}

TEST(GridArrayServer, OrderByKeyNumbersPositionsAndSurvivesPack) {
    ArrayServer s(feedFields(), feedRows());
    RecordingClient rc;
    s.addClient(&rc);
    // The callback gives the sort key of a record. Ordering changes positions, not record numbers:
    // Buğday stays record 3 but moves to position 2.
    s.setOrder([](const ArrayServer& sv, int rec) { return sv.value(rec, "NAME").toString(); });
    EXPECT_EQ(names(s), (QStringList{"Arpa", "Buğday", "Mısır", "Soya"}));
    EXPECT_EQ(s.recNo(), 1);
    EXPECT_EQ(s.orderKeyNoOf(3), 2);  // Buğday
    EXPECT_EQ(s.orderKeyNoOf(2), 3);  // Mısır
    s.skip(1);
    EXPECT_EQ(s.recNo(), 3) << "skip follows the order";
    EXPECT_EQ(s.orderKeyNo(), 2);
    EXPECT_TRUE(rc.hooks.contains("reset<"));
    // The pointer is on Buğday after the skip, so this removes record 3 from the middle of the
    // order. The remaining three sort the same by name as by number, so clearing the order below
    // gives the same list.
    s.deleteCurrent();
    s.pack();
    EXPECT_EQ(names(s), (QStringList{"Arpa", "Mısır", "Soya"}));
    s.clearOrder();
    EXPECT_EQ(names(s), (QStringList{"Arpa", "Mısır", "Soya"}));
}

TEST(GridArrayServer, LocateFindsFirstVisibleMatchInOrder) {
    ArrayServer s(feedFields(), feedRows());
    // The negated code sorts downwards, 4 to 1. In record order Arpa would be the first match, so
    // finding Soya shows that the search follows the order.
    s.setOrder([](const ArrayServer& sv, int rec) { return -sv.value(rec, "KOD").toDouble(); });
    RecordingClient rc;
    s.addClient(&rc);
    EXPECT_TRUE(s.locate([](const ArrayServer& sv, int rec) { return sv.value(rec, "STOK").toBool(); }));
    EXPECT_EQ(s.recNo(), 4) << "Soya comes first in descending code order";
    EXPECT_TRUE(rc.codes.contains(3));
    s.goTo(3);
    s.deleteCurrent();
    EXPECT_FALSE(s.locate([](const ArrayServer& sv, int rec) { return sv.value(rec, "NAME").toString() == "Buğday"; }))
        << "a deleted record is not found";
    // A failed search leaves the pointer where the delete left it.
    EXPECT_EQ(s.recNo(), 3);
}

TEST(GridArrayServer, SkipZeroCommitAndCloseAskClientsToFlush) {
    ArrayServer s(feedFields(), feedRows());
    RecordingClient rc;
    s.addClient(&rc);
    s.skip(0);
    s.commit();
    s.goTo(2);
    s.close();
    // One flush each for skip(0), commit, goTo and close, so that an edit still open in a client
    // is stored before the record changes or the server closes.
    EXPECT_EQ(rc.flushes, 4);
    EXPECT_EQ(rc.codes.last(), 0) << "close tells the clients";
    EXPECT_EQ(s.recNo(), 2);
    EXPECT_EQ(s.recCount(), 4) << "a closed server keeps its rows";
}

}  // namespace grid_array_server_test
}  // namespace
