// Coefficients of group and combination rows: the cells written for a group and for a pair, reading a
// pair back from its row, the members of a group row and the rule for typed multipliers.
#include <gtest/gtest.h>

#include "core/problem/group_combination_rows.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"

namespace {
namespace group_combination_rows_test {

namespace {

QStringList cells(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* t : texts) list.append(QString::fromUtf8(t));
    return list;
}

}  // namespace

TEST(HelpersGroupCombinationRows, GroupCellsMarkTheMembers) {
    const struct {
        int count;
        QList<int> members;
        QStringList expected;
    } cases[] = {
        {5, {1, 3, 5}, cells({"     1.0000", "     0.0000", "     1.0000", "     0.0000", "     1.0000"})},
        {3, {2, 3}, cells({"     0.0000", "     1.0000", "     1.0000"})},
        {2, {0, 4}, cells({"     0.0000", "     0.0000"})},  // positions outside the feedstuffs
        {0, {1}, QStringList()},
    };
    for (const auto& c : cases) EXPECT_EQ(groupCoefficients(c.count, c.members), c.expected);
}

TEST(HelpersGroupCombinationRows, CombinationCellsCrossTheMultipliers) {
    const struct {
        int count, first;
        const char* a;
        int second;
        const char* b;
        QStringList expected;
    } cases[] = {
        {4, 2, "2", 3, "3", cells({"     0.0000", "    -3.0000", "     2.0000", "     0.0000"})},
        {3, 3, "1", 1, "1", cells({"     1.0000", "     0.0000", "    -1.0000"})},  // B before A
        {2, 1, "12345", 2, " 99999 ", cells({"-99999.0000", " 12345.0000"})},      // widest multipliers fit
        {2, 1, "2", 5, "3", cells({"    -3.0000", "     0.0000"})},                // B is no feedstuff
    };
    for (const auto& c : cases) {
        const QStringList row = combinationCoefficients(c.count, c.first, c.a, c.second, c.b);
        EXPECT_EQ(row, c.expected);
        for (const QString& cell : row) EXPECT_EQ(cell.size(), 11);
    }
}

TEST(HelpersGroupCombinationRows, APairIsReadBackFromItsRowInEitherOrder) {
    // Written by combinationCoefficients and read back: the same feedstuffs with their own multipliers,
    // in cell order.
    const struct {
        int first;
        const char* a;
        int second;
        const char* b;
        CombinationPair back;
    } trips[] = {
        {2, "2", 4, "3", {2, "2", 4, "3"}},
        {4, "2", 2, "3", {2, "3", 4, "2"}},  // B stands before A: B comes first with b
        {1, "7", 5, "1", {1, "7", 5, "1"}},
    };
    for (const auto& t : trips)
        EXPECT_EQ(combinationPairOfRow(combinationCoefficients(5, t.first, t.a, t.second, t.b)), t.back);

    // Rows that are no combination give nothing.
    const QStringList none[] = {
        cells({"     0.0000", "     0.0000", "     0.0000"}),
        cells({"     0.0000", "    -3.0000", "     0.0000"}),
        cells({"         -3", "     2.0000"}),  // a non-zero cell without "."
        cells({"", "   ", "abc"}),
        QStringList(),
    };
    for (const QStringList& row : none) EXPECT_FALSE(combinationPairOfRow(row).has_value()) << row.join(QLatin1Char('|')).toStdString();

    // Only the first two non-zero cells count; a third is ignored.
    EXPECT_EQ(combinationPairOfRow(cells({"  -2.0000", "0", "   5.5000", "   9.0000"})),
              (CombinationPair{1, "5", 3, "2"}));
}

TEST(HelpersGroupCombinationRows, OnlyCellsReadingOneWithFourDecimalsAreMembers) {
    EXPECT_EQ(groupMembersOfRow(groupCoefficients(6, {2, 5})), QList<int>({2, 5}));
    EXPECT_EQ(groupMembersOfRow(cells({"1", "1.0", "  1.0000  ", "1.00000", "01.0000", "-1.0000", "1.0000"})),
              QList<int>({3, 7}));
    EXPECT_TRUE(groupMembersOfRow({}).isEmpty());
}

TEST(HelpersGroupCombinationRows, TypedMultipliersAreWholeNumbersFromOne) {
    const struct {
        const char* typed;
        std::optional<QString> kept;
    } cases[] = {
        {"3", QString("3")},     {"007", QString("7")},   {" 12 ", QString("12")}, {"", QString()},
        {"   ", QString()},      {"-2", std::nullopt},    {"2.5", std::nullopt},   {"1,5", std::nullopt},
        {"0", std::nullopt},     {"000", std::nullopt},   {"abc", std::nullopt},   {"+3", std::nullopt},
        {"3 4", std::nullopt},   {"١٢", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(typedMultiplier(QString::fromUtf8(c.typed)), c.kept) << c.typed;
}

TEST(HelpersGroupCombinationRows, OnlyNamesWithAnEndingAfterAtLeastOneLetterAreGroupOrCombinationRows) {
    const struct {
        const char* name;
        const char* suffix;
    } cases[] = {
        {"A_Grp", "_Grp"}, {"Tahıl_Kmb   ", "_Kmb"}, {"_Grp", ""},    {"  _Kmb", ""},
        {"HP/KM", ""},     {"A_grp", ""},           {"A_Grp x", ""}, {"KM", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(groupCombinationSuffix(QString::fromUtf8(c.name)), c.suffix) << c.name;
}

TEST(HelpersGroupCombinationRows, CoefficientRowsTakeTheThirdElementOfEachRow) {
    resetProblemModel();
    ProblemModel& m = problemModel();
    m.AYMNAMES = QStringList{"Arpa", "Mısır", "Soya"};
    const QList<QVariantList> rows{{101, "Arpa", "    -3.0000"}, {102, "Mısır", "     2.0000"}, {103, "Soya", "     0.0000"}};

    // Without any matrix row the cells follow the feedstuff names.
    EXPECT_EQ(coefficientRowCells(m, rows), QStringList({"    -3.0000", "     2.0000", "     0.0000"}));
    EXPECT_EQ(coefficientRowCells(m, {}), QStringList({"", "", ""}));
    m.AMATRIS.append(coefficientRowCells(m, rows));

    // With rows, the first row's cell count decides; missing coefficient rows give empty cells.
    m.AYMNAMES.append("Kepek");
    m.AMATRIS.append(coefficientRowCells(m, rows.mid(0, 2)));
    EXPECT_EQ(m.AMATRIS[1], QStringList({"    -3.0000", "     2.0000", ""}));

    m.LMATDEG = false;
    overwriteCoefficientRow(m, 2, {{1, "", "a"}, {2, "", "b"}, {3, "", "c"}, {4, "", "d"}});
    EXPECT_EQ(m.AMATRIS[1], QStringList({"a", "b", "c"}));
    EXPECT_EQ(m.AMATRIS[0], QStringList({"    -3.0000", "     2.0000", "     0.0000"}));
    EXPECT_TRUE(m.LMATDEG);

    m.LMATDEG = false;
    for (int n : {0, 3}) overwriteCoefficientRow(m, n, rows);
    EXPECT_EQ(m.AMATRIS.size(), 2);
    EXPECT_FALSE(m.LMATDEG) << "no such row, nothing changed";
    resetProblemModel();
}

}  // namespace group_combination_rows_test
}  // namespace
