// Tests of the construction of the linear program from the problem model: the worked example list by
// list, and the edge cases of filters, two-sided rows, ratio, group and combination rows, rows without
// limits, feedstuff limit rows, the stops and negative right-hand sides.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/problem/problem_model.h"
#include "core/solver/lp_builder.h"
#include "platform/locale_text.h"
#include "tests/fixtures/problems/problem_rows.h"

namespace {
namespace lp_builder_test {

namespace {

using problemrows::Feed;
using problemrows::Nutrient;
using problemrows::num;

ProblemModel makeModel(const std::vector<Feed>& feeds, const std::vector<Nutrient>& nutrients, int nekbmkod = 0) {
    ProblemModel m;
    problemrows::appendRows(m, feeds, nutrients);
    m.NEKBMKOD = nekbmkod;
    return m;
}

// The feedstuffs and nutrients of the worked example.
ProblemModel workedExample() {
    // After the name come the price, the fixed, minimum and maximum share in percent, and a stock
    // flag that counts as true when left out. D has no price and E is out of stock, so neither
    // gets a column.
    const std::vector<Feed> feeds = {
        {"A", num(30), num(10), "", ""},
        {"B", num(35), "", num(5), num(30)},
        {"C", num(80), "", "", ""},
        {"D", "", "", "", ""},
        {"E", num(120), "", "", "", false},
    };
    // After code and name come the fixed, lower and upper limit, then one coefficient per
    // feedstuff in model order. The coefficients stored for P/Q do not reach its LP row, which is
    // computed from P and Q.
    const std::vector<Nutrient> nutrients = {
        {1, "AGIRLIK", num(1), "", "", {1, 1, 1, 1, 1}},
        {2, "KM", "", "", "", {88, 89, 90, 91, 92}},
        {3, "P", "", num(16), num(18), {9, 44, 60, 10, 20}},
        {4, "Q", "", "", num(1.2), {0.3, 0.6, 0.9, 0.1, 0.2}},
        {101, "P/Q", "", num(12), "", {30, 73.3333, 66.6667, 100, 100}},
        {102, "G_Grp", "", "", num(60), {1, 1, 0, 0, 0}},
        {103, "K_Kmb", num(5), "", "", {0, -1, 3, 0, 0}},
    };
    // 103 is also the highest code in the list, so the group row made for K_Kmb gets 104.
    return makeModel(feeds, nutrients, 103);
}

using Limits = std::vector<std::optional<double>>;
const std::nullopt_t none = std::nullopt;

std::vector<double> rowOverFeeds(const LinearProgram& lp, int row) {
    return lp.AMATRIX[row].dense(lp.NYMCOLS);
}

// The length of fixed is the expected size; lower and upper must be just as long, as they are
// indexed without a check of their own. A wrong size ends only this helper, and the calling test
// goes on.
void expectLimits(const LimitLists& got, const Limits& fixed, const Limits& lower, const Limits& upper) {
    ASSERT_EQ(got.size(), static_cast<int>(fixed.size()));
    for (int i = 0; i < got.size(); ++i) {
        // Presence is compared before values, so "no limit" against a limit of 0 fails here. The
        // value checks below run only where both sides hold a number, which keeps the
        // dereferencing valid.
        EXPECT_EQ(got.fixed[i].has_value(), fixed[i].has_value()) << "fixed " << i;
        EXPECT_EQ(got.lower[i].has_value(), lower[i].has_value()) << "lower " << i;
        EXPECT_EQ(got.upper[i].has_value(), upper[i].has_value()) << "upper " << i;
        if (fixed[i] && got.fixed[i]) { EXPECT_DOUBLE_EQ(*got.fixed[i], *fixed[i]) << "fixed " << i; }
        if (lower[i] && got.lower[i]) { EXPECT_DOUBLE_EQ(*got.lower[i], *lower[i]) << "lower " << i; }
        if (upper[i] && got.upper[i]) { EXPECT_DOUBLE_EQ(*got.upper[i], *upper[i]) << "upper " << i; }
    }
}

LinearProgram built(const ProblemModel& m, LpBuildStop expected = LpBuildStop::None) {
    LpBuilder b(m);
    EXPECT_EQ(b.build(), expected);
    return b.takeProgram();
}

}  // namespace

TEST(SolverLpBuilder, WorkedExampleListByList) {
    const ProblemModel model = workedExample();
    const LinearProgram lp = built(model);

    // Columns: A, B, C (E left by stock, D by price); 3 surplus and 11 slack or artificial columns.
    EXPECT_EQ(lp.AYMADI, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(lp.AYMKODU, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(lp.NYMCOLS, 3);
    EXPECT_EQ(lp.cols(), 17);
    EXPECT_EQ(lp.rows(), 11);

    // Report rows.
    EXPECT_EQ(lp.ABMADI, (QStringList{"AGIRLIK", "KM", "P", "Q", "P/Q", "G_Grp", "K_Kmb", "P", "K_Grp", "A", "B", "B"}));
    EXPECT_EQ(lp.NBMROWS, 8);
    EXPECT_EQ(lp.ASINTIPI,
              (QStringList{"Sabit", "Yok", "Alt", "Üst", "Alt", "Üst", "Sabit", "Üst", "Sabit", "Sabit", "Alt", "Üst"}));
    EXPECT_EQ(lp.ABMKODU, (std::vector<int>{1, 2, 3, 4, 101, 102, 103, 3}));
    // Feedstuff and group percentages become shares: 10 is 0.10 and 60 is 0.60. The limits of P, Q
    // and the ratio stay as entered. K_Kmb itself shows 0, because its 5 percent has moved to
    // K_Grp as 0.05.
    expectLimits(lp.ABMLIMORJ, {1, none, none, none, none, none, 0, none, 0.05, 0.10, none, none},
                 {none, none, 16, none, 12, none, none, none, none, none, 0.05, none},
                 {none, none, none, 1.2, none, 0.60, none, 18, none, none, none, 0.30});

    // LP rows: relation and right-hand side.
    expectLimits(lp.ABMLIMIT, {1, none, none, none, none, 0, none, 0.05, 0.10, none, none},
                 {none, 16, none, 0, none, none, none, none, none, 0.05, none},
                 {none, none, 1.2, none, 0.60, none, 18, none, none, none, 0.30});
    // KM's code 2 is absent because it has no LP row, 3 appears twice for the two limits of P, and
    // 104 is the new group row. The three feedstuff limit rows have no code, so this list is
    // shorter than rows().
    EXPECT_EQ(lp.ABMKODYED, (std::vector<int>{1, 3, 4, 101, 102, 103, 3, 104}));
    // The fourth row is P - 12 x Q: 9 - 12 x 0.3 = 5.4, 44 - 12 x 0.6 = 36.8 and 60 - 12 x 0.9 =
    // 49.2. The eighth, K_Grp, has 1 where K_Kmb has a non-zero coefficient, so for B and C. The
    // last three rows pick out one feedstuff: A once, then B for its minimum and its maximum.
    const std::vector<std::vector<double>> feedCoefficients = {
        {1, 1, 1}, {9, 44, 60}, {0.3, 0.6, 0.9}, {5.4, 36.8, 49.2}, {1, 1, 0}, {0, -1, 3},
        {9, 44, 60}, {0, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}};
    for (int r = 0; r < lp.rows(); ++r) {
        const auto row = rowOverFeeds(lp, r);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(row[c], feedCoefficients[r][c], 1e-12) << "row " << r + 1 << " col " << c + 1;
    }

    // Added columns (numbered from 1 as in the table): surplus 4, 5, 6; then 7..17 one per row.
    const struct {
        // Each >= row gets a surplus column with -1: rows 2 (P), 4 (P/Q) and 10 (minimum of B).
        // Row r then has its own +1 column at 6 + r, so row 11 uses column 17.
        int column;  // 1-based
        int row;     // 1-based
        double coefficient;
    } added[] = {{4, 2, -1}, {5, 4, -1}, {6, 10, -1}, {7, 1, 1}, {8, 2, 1}, {9, 3, 1}, {10, 4, 1}, {11, 5, 1},
                 {12, 6, 1}, {13, 7, 1}, {14, 8, 1}, {15, 9, 1}, {16, 10, 1}, {17, 11, 1}};
    for (const auto& a : added) {
        for (int r = 0; r < lp.rows(); ++r)
            EXPECT_EQ(lp.AMATRIX[r][a.column - 1], r == a.row - 1 ? a.coefficient : 0.0) << "column " << a.column;
    }
    // Rows with = or >= need an artificial column; the four <= rows (3, 5, 7 and 11) start on
    // their slack instead. The program counts columns from 0, one less than the table above.
    EXPECT_EQ(lp.AARTIF, (std::vector<int>{6, 7, 9, 11, 13, 14, 15}));  // columns 7, 8, 10, 12, 14, 15, 16
    EXPECT_EQ(lp.ABASIS, (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));  // columns 7 .. 17
    // Cost 1 on the artificial columns and 0 elsewhere is the first-phase objective of the
    // two-phase simplex method, which reaches 0 once no artificial column has a value left. The
    // real prices are held apart in APRICE.
    for (int j = 0; j < lp.cols(); ++j) {
        const bool artificial = std::find(lp.AARTIF.begin(), lp.AARTIF.end(), j) != lp.AARTIF.end();
        EXPECT_EQ(lp.ACOST[j], artificial ? 1.0 : 0.0) << j;
        // An absent price reads as -1 and fails, so the added columns must carry an actual price
        // of 0.
        EXPECT_EQ(lp.APRICE[j].value_or(-1), j == 0 ? 30.0 : j == 1 ? 35.0 : j == 2 ? 80.0 : 0.0) << j;
    }
    // The starting basis is made of the unit columns 7 to 17, so each basic value equals the
    // right-hand side of its row.
    EXPECT_EQ(lp.AXB, (std::vector<double>{1, 16, 1.2, 0, 0.6, 0, 18, 0.05, 0.1, 0.05, 0.3}));
    EXPECT_EQ(lp.ACB, (std::vector<double>{1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0}));

    // The row without a limit is set aside with its code and coefficients.
    EXPECT_EQ(lp.ASINSIZKOD, (std::vector<int>{2}));
    ASSERT_EQ(lp.ASINSIZMAT.size(), 1u);
    EXPECT_EQ(lp.ASINSIZMAT[0].dense(3), (std::vector<double>{88, 89, 90}));
    // Report rows find their coefficients by code.
    const std::vector<double> setAside = lp.reportRowCoefficients(1);
    EXPECT_EQ(std::vector<double>(setAside.begin(), setAside.begin() + 3), (std::vector<double>{88, 89, 90}));
    EXPECT_EQ(setAside.size(), static_cast<std::size_t>(lp.cols())) << "written out over every column";
    EXPECT_EQ(lp.reportRowCoefficients(7)[1], 44.0) << "the upper copy finds its source row";

    // The model's derived-row counter is left alone.
    EXPECT_EQ(model.NEKBMKOD, 103);
}

TEST(SolverLpBuilder, StopsBeforeTheIterations) {
    // In the third case A has a price although it is out of stock, so the build gets past NoPrice
    // and stops with NoPricedColumn. KM has no limit and adds no LP row, which leaves one row and
    // TooFewRows; in the last case the maximum of 50 for A adds the second row, and that is
    // enough.
    const struct {
        const char* what;
        std::vector<Feed> feeds;
        std::vector<Nutrient> nutrients;
        LpBuildStop stop;
    } cases[] = {
        {"no named feedstuff at all", {}, {{1, "AGIRLIK", num(1), "", "", {}}}, LpBuildStop::NoPrice},
        {"no price", {{"A", "", "", "", ""}, {"B", "", "", "", ""}}, {{1, "AGIRLIK", num(1), "", "", {1, 1}}},
         LpBuildStop::NoPrice},
        {"every priced feedstuff out of stock", {{"A", num(3), "", "", "", false}, {"B", "", "", "", ""}},
         {{1, "AGIRLIK", num(1), "", "", {1, 1}}}, LpBuildStop::NoPricedColumn},
        {"everything out of stock", {{"A", num(3), "", "", "", false}}, {{1, "AGIRLIK", num(1), "", "", {1}}},
         LpBuildStop::NoStockColumn},
        {"only the weight row: one row", {{"A", num(3), "", "", ""}, {"B", num(4), "", "", ""}},
         {{1, "AGIRLIK", num(1), "", "", {1, 1}}, {2, "KM", "", "", "", {88, 90}}}, LpBuildStop::TooFewRows},
        {"one priced feedstuff and a feedstuff limit are enough",
         {{"A", num(3), "", "", num(50)}, {"B", "", "", "", ""}}, {{1, "AGIRLIK", num(1), "", "", {1, 1}}},
         LpBuildStop::None},
    };
    for (const auto& c : cases) {
        const ProblemModel m = makeModel(c.feeds, c.nutrients);
        LpBuilder b(m);
        EXPECT_EQ(b.build(), c.stop) << c.what;
    }
}

TEST(SolverLpBuilder, LimitRowsOfFeedstuffsAndNutrients) {
    // A's fixed 20 percent gives 0.2 and its minimum of 5 yields no row; likewise P keeps only 17
    // out of 17, 16 and 18. Q has no fixed value, so it is split into two rows.
    const ProblemModel m = makeModel(
        {{"A", num(10), num(20), num(5), ""}, {"B", num(12), "", num(5), num(40)}, {"C", num(14), "", "", num(70)}},
        {{1, "AGIRLIK", num(1), "", "", {1, 1, 1}},
         {2, "P", num(17), num(16), num(18), {9, 44, 60}},
         {3, "Q", "", num(1), num(2), {0.3, 0.6, 0.9}}});
    const LinearProgram lp = built(m);
    // Fixed value wins over both limits; a two-sided row gets a >= row in place and a <= copy at the
    // end of the nutrient rows; feedstuff rows: fixed, then lower, then upper, in column order.
    EXPECT_EQ(lp.ABMADI, (QStringList{"AGIRLIK", "P", "Q", "Q", "A", "B", "B", "C"}));
    EXPECT_EQ(lp.ASINTIPI, (QStringList{"Sabit", "Sabit", "Alt", "Üst", "Sabit", "Alt", "Üst", "Üst"}));
    EXPECT_EQ(lp.NBMROWS, 4);
    expectLimits(lp.ABMLIMIT, {1, 17, none, none, 0.2, none, none, none},
                 {none, none, 1, none, none, 0.05, none, none}, {none, none, none, 2, none, none, 0.4, 0.7});
    EXPECT_EQ(rowOverFeeds(lp, 3), (std::vector<double>{0.3, 0.6, 0.9}));
}

TEST(SolverLpBuilder, RatioRows) {
    const ProblemModel m = makeModel({{"A", num(10), "", "", ""}, {"B", num(12), "", "", ""}},
                                     {{1, "AGIRLIK", num(1), "", "", {1, 1}},
                                      {2, "CA", "", "", "", {3, 1}},
                                      {3, "PHOSPHORUSTOTAL", "", "", "", {1, 2}},
                                      {101, "CA/PHOSPHORUSTO", "", num(1.5), num(2), {9, 9}},
                                      {102, "CA/ZN", "", num(1), "", {7, 7}},
                                      {103, "ZN/CA", "", "", "", {5, 5}}});
    const LinearProgram lp = built(m);
    // Both limits of a ratio give two rows on right-hand side 0; the denominator was found by its first
    // 12 characters. A ratio whose part is missing keeps its stored coefficients and limit. A ratio
    // without a limit is set aside like any row without one.
    EXPECT_EQ(lp.ABMADI, (QStringList{"AGIRLIK", "CA", "PHOSPHORUSTOTAL", "CA/PHOSPHORUSTO", "CA/ZN", "ZN/CA", "CA/PHOSPHORUSTO"}));
    EXPECT_EQ(lp.ABMKODYED, (std::vector<int>{1, 101, 102, 101}));
    expectLimits(lp.ABMLIMIT, {1, none, none, none}, {none, 0, 1, none}, {none, none, none, 0});
    EXPECT_EQ(rowOverFeeds(lp, 1), (std::vector<double>{1.5, -2.0}));   // CA - 1.5 x P
    EXPECT_EQ(rowOverFeeds(lp, 2), (std::vector<double>{7, 7}));
    // The upper copy is computed with its own limit, not copied from the lower row: 3 - 2 x 1 = 1
    // and 1 - 2 x 2 = -3.
    EXPECT_EQ(rowOverFeeds(lp, 3), (std::vector<double>{1.0, -3.0}));   // CA - 2 x P
    // CA and PHOSPHORUSTOTAL are set aside for lack of limits, yet their coefficients still serve
    // the ratio rows.
    EXPECT_EQ(lp.ASINSIZKOD, (std::vector<int>{2, 3, 103}));
    // The report limits keep the ratios 1.5 and 2 as entered, while the LP rows built from them
    // have 0.
    expectLimits(lp.ABMLIMORJ, {1, none, none, none, none, none, none}, {none, none, none, 1.5, 1, none, none},
                 {none, none, none, none, none, none, 2});
}

TEST(SolverLpBuilder, CombinationRows) {
    const struct {
        const char* what;
        QString fix, low, up;
        QStringList names;     // report rows after the nutrient rows
        // New codes start above both the counter and the codes in the model: the counter is 150
        // and the combination row is 200, so the first new code is 201.
        std::vector<int> groupCodes;
        Limits groupFixed, groupLower, groupUpper;
    } cases[] = {
        {"no limit: proportion row only", "", "", "", {}, {}, {}, {}, {}},
        {"fixed share", num(30), "", "", {"K_Grp"}, {201}, {0.3}, {none}, {none}},
        {"minimum and maximum", "", num(20), num(40), {"K_Grp", "K_Grp"}, {201, 202}, {none, none}, {0.2, none}, {none, 0.4}},
    };
    for (const auto& c : cases) {
        const ProblemModel m = makeModel({{"A", num(10), "", "", ""}, {"B", num(12), "", "", ""}, {"C", num(9), "", "", ""}},
                                         {{1, "AGIRLIK", num(1), "", "", {1, 1, 1}},
                                          {200, "K_Kmb", c.fix, c.low, c.up, {-1, 3, 0}}},
                                         150);
        const LinearProgram lp = built(m);
        const int nutrientRows = c.low.isEmpty() || c.up.isEmpty() ? 2 : 3;
        ASSERT_EQ(lp.NBMROWS, nutrientRows) << c.what;
        EXPECT_EQ(lp.ABMADI.mid(lp.NBMROWS, c.names.size()), c.names) << c.what;
        // The first combination row is the proportion row: = 0, also in the report limits.
        EXPECT_EQ(lp.ABMLIMIT.fixed[1], 0.0) << c.what;
        EXPECT_EQ(lp.ABMLIMORJ.fixed[1], 0.0) << c.what;
        EXPECT_EQ(rowOverFeeds(lp, 1), (std::vector<double>{-1, 3, 0})) << c.what;
        LimitLists groups;
        std::vector<int> codes;
        for (int l = 0; l < lp.rows(); ++l) {
            // The bound is needed because ABMKODYED can be shorter than the LP rows, as in the
            // worked example. Asking for more than 200 leaves out the combination row and its
            // upper copy, which both carry 200.
            if (l < static_cast<int>(lp.ABMKODYED.size()) && lp.ABMKODYED[l] > 200) {
                groups.append(lp.ABMLIMIT.fixed[l], lp.ABMLIMIT.lower[l], lp.ABMLIMIT.upper[l]);
                codes.push_back(lp.ABMKODYED[l]);
                // The group row adds up the feedstuffs that take part in the proportion: A (-1)
                // and B (3) count as 1 whatever their sign or size, C (0) does not count.
                EXPECT_EQ(rowOverFeeds(lp, l), (std::vector<double>{1, 1, 0})) << c.what;
            }
        }
        EXPECT_EQ(codes, c.groupCodes) << c.what << ": codes above every code in use, counted per solve";
        expectLimits(groups, c.groupFixed, c.groupLower, c.groupUpper);
        if (nutrientRows == 3) {
            // The upper copy keeps its maximum on the proportion coefficients.
            EXPECT_EQ(lp.ABMLIMIT.upper[2], 0.4);
            EXPECT_EQ(rowOverFeeds(lp, 2), (std::vector<double>{-1, 3, 0}));
        }
        EXPECT_EQ(m.NEKBMKOD, 150);
    }
}

TEST(SolverLpBuilder, NegativeRightHandSidesAreTurnedAroundForTheKernelOnly) {
    const ProblemModel m = makeModel({{"A", num(10), "", "", ""}, {"B", num(12), "", "", ""}},
                                     {{1, "AGIRLIK", num(1), "", "", {1, 1}},
                                      {2, "NET", "", "", num(-0.5), {1, -2}},
                                      {3, "BAL", "", num(-3), "", {2, -5}},
                                      {4, "DIFF", num(-1), "", "", {1, -4}}});
    const LinearProgram lp = built(m);
    EXPECT_EQ(lp.AROWSIGN, (std::vector<int>{1, -1, -1, -1}));
    // <= -0.5 became >= 0.5, >= -3 became <= 3, = -1 became = 1, all with negated coefficients.
    expectLimits(lp.ABMLIMIT, {1, none, none, 1}, {none, 0.5, none, none}, {none, none, 3, none});
    EXPECT_EQ(rowOverFeeds(lp, 1), (std::vector<double>{-1, 2}));
    // The report types stay as entered: NET is still "Üst" although its LP row is now a >= row.
    EXPECT_EQ(lp.ASINTIPI, (QStringList{"Sabit", "Üst", "Alt", "Sabit"}));
    expectLimits(lp.ABMLIMORJ, {1, none, none, -1}, {none, none, -3, none}, {none, -0.5, none, none});
    const std::vector<double> asEntered = lp.reportRowCoefficients(1);
    EXPECT_EQ(std::vector<double>(asEntered.begin(), asEntered.begin() + 2), (std::vector<double>{1, -2}))
        << "reports see the row as entered";
    // The right-hand sides are the starting values of the basic variables, and a negative one
    // would make the starting basis infeasible.
    for (double v : lp.AXB) EXPECT_GE(v, 0.0);
    // Artificial columns for the two rows that became = and >=, a slack for the one that became <=.
    EXPECT_EQ(lp.AARTIF.size(), 3u);
}

TEST(SolverLpBuilder, ShortMatrixAndStockListsReadAsZeroAndInStock) {
    ProblemModel m = makeModel({{"A", num(10), "", "", ""}, {"B", num(12), "", "", ""}, {"C", num(14), "", "", ""}},
                               {{1, "AGIRLIK", num(1), "", "", {1, 1, 1}},
                                {2, "P", "", num(16), "", {9, 44}},
                                {3, "Q", "", "", num(2), {}}});
    m.AMATRIS.removeLast();  // no matrix row at all for Q
    m.AYMSTOK.removeLast();  // no stock flag for C
    const LinearProgram lp = built(m);
    EXPECT_EQ(lp.AYMADI, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(rowOverFeeds(lp, 1), (std::vector<double>{9, 44, 0}));
    // Q keeps its LP row because of its maximum of 2, even though it has no coefficients at all.
    EXPECT_EQ(rowOverFeeds(lp, 2), (std::vector<double>{0, 0, 0}));
}

}  // namespace lp_builder_test
}  // namespace
