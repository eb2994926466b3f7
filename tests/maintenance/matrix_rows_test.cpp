// The row work of the reference-matrix editor on its in-memory copy.
#include <gtest/gtest.h>

#include "maintenance/matrix_rows.h"

namespace {
namespace matrix_rows_test {

using platform::ArrayServer;
namespace rows = maintenance::matrixrows;

namespace {

// The third field records the row's first place: row 3 carries "v3" wherever it is moved. That
// tells a row moved whole from one where only the name travelled.
std::unique_ptr<ArrayServer> serverOf(const QStringList& names) {
    QList<platform::FieldSpec> fields = {{QStringLiteral("KOD"), QLatin1Char('N'), 3, 0},
                                         {QStringLiteral("YM_ADI"), QLatin1Char('C'), 30, 0},
                                         {QStringLiteral("KM"), QLatin1Char('C'), 11, 0}};
    QList<ArrayServer::Row> list;
    for (int i = 0; i < names.size(); ++i) list.append({i + 1, names[i], QStringLiteral("v%1").arg(i + 1)});
    return std::make_unique<ArrayServer>(fields, list);
}

// Names in record order, and whether KOD equals the record number on every row.
QStringList namesOf(const ArrayServer& s) {
    QStringList out;
    for (int r = 1; r <= s.recCount(); ++r) out << s.value(r, 2).toString().trimmed();
    return out;
}
// An empty server counts as numbered.
bool numbered(const ArrayServer& s) {
    for (int r = 1; r <= s.recCount(); ++r)
        if (s.value(r, 1).toInt() != r) return false;
    return true;
}

}  // namespace

TEST(MatrixRowsSearch, TurkishPrefixFromTheTop) {
    auto s = serverOf({"Mısır", "arpacık", "ARPA", "Iğdır", "İnce", "ince kepek", "Soya"});
    // The first match from the top wins, so even "ARPA" finds "arpacık" in row 2 and not row 3.
    // Case is folded the Turkish way: "ı" belongs with "I" (Iğdır, 4) and "i" with "İ" (İnce, 5).
    // "İNCE K" passes over row 5, whose name is too short, and finds 6. An empty text, or one
    // longer than the name such as "Soyalar", gives 0.
    struct Case {
        const char* text;
        int rec;
    } cases[] = {{"arp", 2},  {"ARPA", 2}, {"  arpa ", 2}, {"ı", 4}, {"i", 5},
                 {"İNCE K", 6}, {"mıs", 1}, {"MIS", 1},    {"x", 0}, {"", 0}, {"Soyalar", 0}};
    for (const Case& c : cases) EXPECT_EQ(rows::findByNamePrefix(*s, QString::fromUtf8(c.text)), c.rec) << c.text;
}

TEST(MatrixRowsMove, UpDownAndOntoItself) {
    const QStringList ten = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    // The result is the record the row lands on, or 0 if nothing moved. Moving up, it takes the
    // current number: 7 to 3 lands on 3. Moving down, taking the row out first shifts the target
    // up by one: 3 to 7 lands on 6, with G still right below it.
    struct Case {
        int marked, current, landed;
        QStringList order;
    } cases[] = {
        {7, 3, 3, {"A", "B", "G", "C", "D", "E", "F", "H", "I", "J"}},  // up: onto the current place
        {3, 7, 6, {"A", "B", "D", "E", "F", "C", "G", "H", "I", "J"}},  // down: just above the current row
        {1, 10, 9, {"B", "C", "D", "E", "F", "G", "H", "I", "A", "J"}},
        {10, 1, 1, {"J", "A", "B", "C", "D", "E", "F", "G", "H", "I"}},
        {4, 4, 0, ten},                                                   // onto itself: nothing
        {0, 4, 0, ten},                                                   // nothing marked
    };
    for (const Case& c : cases) {
        auto s = serverOf(ten);
        EXPECT_EQ(rows::moveRow(*s, c.marked, c.current), c.landed) << c.marked << "->" << c.current;
        EXPECT_EQ(namesOf(*s), c.order) << c.marked << "->" << c.current;
        EXPECT_TRUE(numbered(*s));
        // A result of 0 names no record, so there is no moved row to look at.
        if (c.landed) {
            EXPECT_EQ(s->recNo(), c.landed);
            // The moved row keeps its values.
            EXPECT_EQ(s->value(c.landed, 3).toString(), QStringLiteral("v%1").arg(c.marked));
        }
    }
}

TEST(MatrixRowsDelete, RenumbersAndKeepsAPlace) {
    const QStringList ten = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    auto s = serverOf(ten);
    // Record 5 stays current and now holds "F", because the rows below moved up.
    ASSERT_TRUE(rows::deleteRow(*s, 5));
    EXPECT_EQ(namesOf(*s), (QStringList{"A", "B", "C", "D", "F", "G", "H", "I", "J"}));
    EXPECT_TRUE(numbered(*s));
    EXPECT_EQ(s->recNo(), 5);  // the row after the deleted one
    ASSERT_TRUE(rows::deleteRow(*s, 9));
    EXPECT_EQ(s->recNo(), 8);  // the new last row
    // Only eight rows are left, so record 9 is out of range: the call returns false and removes
    // nothing.
    EXPECT_FALSE(rows::deleteRow(*s, 9));
    EXPECT_EQ(s->recCount(), 8);
}

TEST(MatrixRowsNameless, RemovedInOrder) {
    // A name made only of blanks counts as nameless, so rows 2 and 4 both go. The second call
    // finds none and returns 0.
    auto s = serverOf({"A", "", "B", "   ", "C"});
    EXPECT_EQ(rows::removeNameless(*s), 2);
    EXPECT_EQ(namesOf(*s), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(numbered(*s));
    EXPECT_EQ(rows::removeNameless(*s), 0);
}

namespace {

// A matrix copy with the fixed fields and three nutrient columns; row i named by names[i] (blank: a
// nameless row), in stock, with values of its own.
std::unique_ptr<ArrayServer> matrixOf(const QStringList& names) {
    // The positions used by the tests below follow from this order: 3 price, 4 STOKDA, 5 group,
    // and the nutrients KM, HP and LIZIN at 6 to 8.
    QList<platform::FieldSpec> fields = {
        {"KOD", 'N', 3, 0},   {"YM_ADI", 'C', 30, 0}, {"FIATI", 'C', 11, 0}, {"STOKDA", 'L', 1, 0},
        {"GRUBU", 'C', 11, 0}, {"KM", 'C', 11, 0},     {"HP", 'C', 11, 0},    {"LIZIN", 'C', 11, 0}};
    QList<ArrayServer::Row> list;
    // Price and KM depend on the row, so a mixed-up row is noticed: row 2 has price 2.000 and KM
    // 81.0000. HP and LIZIN are the same everywhere. Numbers are right-justified to the column
    // width of 11.
    for (int i = 0; i < names.size(); ++i)
        list.append({i + 1, names[i], QStringLiteral("%1.000").arg(i + 1).rightJustified(11), true, "Tahıl",
                     QStringLiteral("%1.0000").arg(80 + i).rightJustified(11), QStringLiteral("    10.0000"),
                     QStringLiteral("     0.5000")});
    return std::make_unique<ArrayServer>(fields, list);
}

QStringList letters(int count) {
    QStringList out;
    for (int i = 0; i < count; ++i) out << QStringLiteral("Y%1").arg(i + 1);
    return out;
}

}  // namespace

TEST(MatrixRowsAdd, AppendsOrReusesTheFirstNamelessRow) {
    // With the names "A", blanks, "B" and empty, the add takes row 2, the first nameless one, and
    // the count stays 4. With 999 rows it reports Full, and both the count and the current record
    // stay.
    struct Case {
        const char* what;
        QStringList names;
        rows::AddOutcome outcome;
        int current, count;
    } cases[] = {
        {"no rows", {}, rows::AddOutcome::Appended, 1, 1},
        {"all named", {"A", "B", "C"}, rows::AddOutcome::Appended, 4, 4},
        {"first nameless row", {"A", "  ", "B", ""}, rows::AddOutcome::Reused, 2, 4},
        {"full", letters(999), rows::AddOutcome::Full, 1, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = matrixOf(c.names);
        s->setMaxRecords(999);
        // A known starting place: in the full case, the expected record 1 shows that the cursor
        // was not moved.
        s->goTop();
        EXPECT_EQ(rows::addFeedstuff(*s), c.outcome);
        EXPECT_EQ(s->recCount(), c.count);
        EXPECT_EQ(s->recNo(), c.current);
        EXPECT_TRUE(numbered(*s));
        if (c.outcome == rows::AddOutcome::Appended) {
            // fieldGet() reads the current record, which the check above has shown to be the
            // appended one. It has to start nameless and not in stock, although every other row
            // here is in stock.
            EXPECT_TRUE(s->fieldGet(2).toString().trimmed().isEmpty());
            EXPECT_FALSE(s->fieldGet(4).toBool());
        }
    }
}

TEST(MatrixRowsInsert, BlankRowTakesThePlaceAndTheRowsBelowMoveDown) {
    // The place may be one past the last row: 6 of 5 appends, and 1 of 0 makes the first row. The
    // blank row becomes current in each case.
    struct Case {
        const char* what;
        int rows, at;
        QStringList order;
        int current;
    } cases[] = {
        {"row 3 of 5", 5, 3, {"Y1", "Y2", "", "Y3", "Y4", "Y5"}, 3},
        {"the last row", 5, 5, {"Y1", "Y2", "Y3", "Y4", "", "Y5"}, 5},
        {"the first row", 5, 1, {"", "Y1", "Y2", "Y3", "Y4", "Y5"}, 1},
        {"past the end", 5, 6, {"Y1", "Y2", "Y3", "Y4", "Y5", ""}, 6},
        {"no rows", 0, 1, {""}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = matrixOf(letters(c.rows));
        ASSERT_TRUE(rows::insertBlank(*s, c.at));
        EXPECT_EQ(namesOf(*s), c.order);
        EXPECT_TRUE(numbered(*s));
        EXPECT_EQ(s->recNo(), c.current);
        const int blank = c.order.indexOf("") + 1;
        // Field 4 is left out because it is a logical value, not a text; it has its own check
        // below.
        for (int f = 3; f <= s->fieldCount(); ++f)
            if (f != 4) { EXPECT_TRUE(s->value(blank, f).toString().trimmed().isEmpty()) << f; }
        EXPECT_FALSE(s->value(blank, 4).toBool());
        // A moved row keeps its values: Y3's KM was 82.
        if (c.rows >= 3) { EXPECT_EQ(s->value(c.order.indexOf("Y3") + 1, 6).toString().trimmed(), QStringLiteral("82.0000")); }
    }
    // A full copy takes no blank row and loses nothing.
    auto full = matrixOf(letters(999));
    // In the middle of the copy, a refused insert that had already shifted rows or pushed out the
    // last one would show in the names.
    full->goTo(500);
    EXPECT_FALSE(rows::insertBlank(*full, 500));
    EXPECT_EQ(namesOf(*full), letters(999));
}

TEST(MatrixRowsSaveAsNew, NameFitsWithItsSuffix) {
    struct Case {
        QString name, expected;
    } cases[] = {
        {"Pamuk Tohumu Küspesi %285", "Pamuk Tohumu Küspesi %2-2"},  // 25 characters: the first 23 + "-2"
        {"Buğday Razmolü Birinci ", "Buğday Razmolü Birinci-2"},    // 23 with its blank: trimmed first
        {"Soya Küspesi %44 Protei", "Soya Küspesi %44 Protei-2"},   // exactly 23
        {"Arpa                          ", "Arpa-2"},               // padded to the field
        {"Mısır Gluten Yemi Yüksek Pro.", "Mısır Gluten Yemi Yükse-2"},
    };
    for (const Case& c : cases) {
        // The name is trimmed, cut to 23 characters and given "-2", so the result has at most 25.
        // Without trimming first, "Buğday Razmolü Birinci " would keep a blank in front of its
        // suffix.
        const QString made = rows::saveAsNewName(c.name);
        EXPECT_EQ(made, c.expected) << c.name.toStdString();
        EXPECT_LE(made.size(), 25);
    }
}

TEST(MatrixRowsFormValues, EachValueLandsInTheColumnNamedByItsAbbreviation) {
    // A definition with a blank abbreviation and one without a matrix column come with the rows; a
    // filtered form hands over only some nutrients.
    struct Case {
        const char* what;
        QList<QPair<QString, QString>> nutrients;
        QStringList expected;  // KM, HP, LIZIN after the write
        // Row 2 starts with KM 81, HP 10 and LIZIN 0.5. Name, price and group make 3 changes; all
        // three nutrients make it 6, HP alone 4. An empty value handed over, as for LIZIN, clears
        // the field, while a nutrient not handed over keeps its value. Blanks around an
        // abbreviation, as in " HP ", don't matter.
        int changed;           // fields written: the name, price and group differ too
    } cases[] = {
        {"all nutrients, a blank abbreviation and one without a column among them",
         {{"KM", "    45.0000"}, {"", "     9.0000"}, {"HP", "     5.0000"}, {"XX", "     1.0000"}, {"LIZIN", ""}},
         {"    45.0000", "     5.0000", ""},
         6},
        {"filtered: HP only", {{" HP ", "    12.0000"}}, {"    81.0000", "    12.0000", "     0.5000"}, 4},
        {"a fixed field's name is no nutrient", {{"FIATI", "     1.0000"}, {"KOD", "7"}}, {"    81.0000", "    10.0000", "     0.5000"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = matrixOf({"A", "B", "C"});
        const QList<ArrayServer::Row> before = s->rows();
        EXPECT_EQ(rows::writeFeedstuff(*s, 2, {"Yeni Ad", "     7.500", "Yağlı", c.nutrients}), c.changed);
        EXPECT_EQ(s->value(2, 2).toString(), QStringLiteral("Yeni Ad"));
        // Also guards the last case: the "FIATI" entry in the nutrient list must not replace the
        // price given as the form's own.
        EXPECT_EQ(s->value(2, 3).toString(), QStringLiteral("     7.500"));
        EXPECT_EQ(s->value(2, 5).toString(), QStringLiteral("Yağlı"));
        EXPECT_EQ((QStringList{s->value(2, 6).toString(), s->value(2, 7).toString(), s->value(2, 8).toString()}), c.expected);
        EXPECT_EQ(s->value(2, 1).toInt(), 2) << "KOD is not the form's";
        EXPECT_TRUE(s->value(2, 4).toBool()) << "STOKDA is not the form's";
        const QList<ArrayServer::Row> after = s->rows();
        // The rows on both sides must be untouched, which would show a write to the wrong record.
        EXPECT_EQ(after[0], before[0]);
        EXPECT_EQ(after[2], before[2]);
    }
}

// A value that holds the row's entry (typed back, or written otherwise: "81" for "    81.0000") is no
// change: it is neither counted nor written, and the row keeps its own text.
TEST(MatrixRowsFormValues, AValueOfTheRowsEntryIsNoChange) {
    // Texts are compared by what they mean: "B " equals "B", "2" equals "      2.000" and "10.00"
    // equals "    10.0000". A value that does differ is stored just as it was handed over, so HP
    // becomes "12" without padding.
    struct Case {
        const char* what;
        rows::FeedstuffValues values;
        int changed;
        QString hp;  // HP after the write
    } cases[] = {
        {"every value the row's", {"B ", "2", "Tahıl", {{"KM", "81"}, {"HP", "10.00"}, {"LIZIN", "     0.5000"}}}, 0, "    10.0000"},
        {"HP differs", {"B", "      2.000", "Tahıl", {{"KM", "81"}, {"HP", "12"}}}, 1, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = matrixOf({"A", "B", "C"});
        ArrayServer::Row expected = s->rows()[1];
        // Index 6 is field 7, HP. The rest of the expected row is the original, so the comparison
        // below also catches a field rewritten in another notation.
        expected[6] = c.hp;
        // The changes are counted before the write, since afterwards the row would hold the new
        // values and there would be no difference left.
        EXPECT_EQ(rows::feedstuffChanges(*s, 2, c.values).size(), c.changed);
        EXPECT_EQ(rows::writeFeedstuff(*s, 2, c.values), c.changed);
        EXPECT_EQ(s->rows()[1], expected);
    }
}

}  // namespace matrix_rows_test
}  // namespace
