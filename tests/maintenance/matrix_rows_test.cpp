// The row work of the reference-matrix editor on its in-memory copy.
#include <gtest/gtest.h>

#include "maintenance/matrix_rows.h"
#include "tests/common/qstring_print.h"

using platform::ArrayServer;
namespace rows = maintenance::matrixrows;

namespace {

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
bool numbered(const ArrayServer& s) {
    for (int r = 1; r <= s.recCount(); ++r)
        if (s.value(r, 1).toInt() != r) return false;
    return true;
}

}  // namespace

TEST(MatrixRowsSearch, TurkishPrefixFromTheTop) {
    auto s = serverOf({"Mısır", "arpacık", "ARPA", "Iğdır", "İnce", "ince kepek", "Soya"});
    struct Case {
        const char* text;
        int rec;
    } cases[] = {{"arp", 2},  {"ARPA", 2}, {"  arpa ", 2}, {"ı", 4}, {"i", 5},
                 {"İNCE K", 6}, {"mıs", 1}, {"MIS", 1},    {"x", 0}, {"", 0}, {"Soyalar", 0}};
    for (const Case& c : cases) EXPECT_EQ(rows::findByNamePrefix(*s, QString::fromUtf8(c.text)), c.rec) << c.text;
}

TEST(MatrixRowsMove, UpDownAndOntoItself) {
    const QStringList ten = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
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
    ASSERT_TRUE(rows::deleteRow(*s, 5));
    EXPECT_EQ(namesOf(*s), (QStringList{"A", "B", "C", "D", "F", "G", "H", "I", "J"}));
    EXPECT_TRUE(numbered(*s));
    EXPECT_EQ(s->recNo(), 5);  // the row after the deleted one
    ASSERT_TRUE(rows::deleteRow(*s, 9));
    EXPECT_EQ(s->recNo(), 8);  // the new last row
    EXPECT_FALSE(rows::deleteRow(*s, 9));
    EXPECT_EQ(s->recCount(), 8);
}

TEST(MatrixRowsNameless, RemovedInOrder) {
    auto s = serverOf({"A", "", "B", "   ", "C"});
    EXPECT_EQ(rows::removeNameless(*s), 2);
    EXPECT_EQ(namesOf(*s), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(numbered(*s));
    EXPECT_EQ(rows::removeNameless(*s), 0);
}
