// The marginal economic analysis over a set held in memory: the number of trial prices, the tons per raw
// material from per-formula percentages, the code-keyed columns, the whole trial loop with its progress
// ticks, a stop and a failed solve, the figures put back afterwards, and each step's total against GLPK's
// least cost of the plan it solves.
#include <gtest/gtest.h>

#include <glpk.h>

#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/set/active_formula.h"
#include "core/set/marginal_analysis.h"
#include "core/set/mb_optimizer.h"
#include "core/set/multimix_state.h"
#include "core/set/set_formulas.h"
#include "core/set/set_solution.h"
#include "core/solver/solver_progress.h"
#include "core/text/number_text.h"
#include "tests/common/test_support.h"
#include "tests/core/set/set_fixture.h"
#include "tests/core/set/solver_fakes.h"
#include "tests/fixtures/lp/feed_lp.h"

namespace {
namespace marginal_analysis_test {

namespace {

using namespace multimix;
using multimixtest::loadSet;
using multimixtest::threeFormulas;

YMGIRROW solved(const QString& prefixedName, int code, const QString& price, const QString& percent) {
    YMGIRROW row = YMGIRROW::blank(code);
    row.YMNAME = prefixedName;
    row.YMPRICE = price.rightJustified(11);
    row.YMACOZUM = percent.isEmpty() ? B11() : percent.rightJustified(11);
    return row;
}

class MarginalAnalysisTest : public ::testing::Test {
protected:
    MultiMixState state;  // the test's own open set
    void SetUp() override {
        resetProblemModel();
        resetProgramState();
    }
    void TearDown() override {
        resetProblemModel();
        resetProgramState();
    }
    QList<TUMYMROW> gridRows() const { return state.ATUMYM; }
    int rowOf(int code) const {
        const QList<TUMYMROW>& t = state.ATUMYM;
        for (int i = 0; i < t.size(); ++i)
            if (t[i].YMKOD == code) return i;
        return -1;
    }

    testsupport::RecordedMessages messages;
    multimixtest::CountingSolverUi ui;
    ScopedSolverUi scopedUi{&ui};
};

TEST(MarginalAnalysisRange, TrialPriceCounts) {
    const struct {
        double start, end, step;
        int count;
    } cases[] = {
        {10, 20, 5, 3},      // 10, 15, 20
        {10, 10, 1, 0},      // no room for one step
        {10, 20, 0, 0},      // a step of 0 is refused
        {10, 20, -2, 0},     // and one below 0
        {20, 10, 5, 0},      // end below start
        {10, 20, 3, 4},      // 10, 13, 16, 19: truncated, every trial price inside the range
        {10, 20.5, 5, 3},
        {0.1, 0.3, 0.1, 3},  // no count lost to binary fractions
    };
    for (const auto& c : cases)
        EXPECT_EQ(trialPriceCount(c.start, c.end, c.step), c.count) << c.start << " " << c.end << " " << c.step;
}

TEST_F(MarginalAnalysisTest, PercentagesBecomeTonsPerRawMaterial) {
    MultiMixState& s = state;
    s.AFORMULSET = {{"F1", "50", "F1.PKD"}, {"F2", "100", "F2.PKD"}};
    s.NPRICEFACTOR = 10;
    s.AMBYMGIR = {solved("F1_MISIR", 7, "10.000", "60.000"), solved("F1_ARPA", 3, "8.000", ""),
                  solved("F2_SOYA", 9, "30.000", "*25.000"), solved("F2_MISIR", 7, "11.000", "75.000")};
    const QList<HMSONUCROW> r = DAUGM_ING_RESULT(state);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0], (HMSONUCROW{7, QStringLiteral("MISIR").leftJustified(25), "     10.000", "    105.000"}))
        << "30 t in F1 and 75 t in F2, named and priced as its first row";
    EXPECT_EQ(r[1], (HMSONUCROW{3, QStringLiteral("ARPA").leftJustified(25), "      8.000", B11()}));
    EXPECT_EQ(r[2].tons, "     25.000") << "the violation mark does not hide the amount";
    EXPECT_EQ(s.NMBTONS, 130.0);
    EXPECT_EQ(s.NMBCOST, MROUND((30 * 10 + 75 * 11) * 10 + 25 * 30 * 10, 2))
        << "MISIR at 10 in F1 and at 11 in F2, not at its first row's price";
    EXPECT_EQ(s.AMBYMGIR[0].YMACOZUM, "     60.000") << "the augmented rows keep their percentages";
}

TEST_F(MarginalAnalysisTest, ColumnsJoinRowsByCodeWithBlanksForUnpricedAndInvalid) {
    MultiMixState& s = state;
    s.AMEATABLO = {{7, "MISIR", "     10.000", {}}, {3, "ARPA", B11(), {}}, {9, "SOYA", "     30.000", {}},
                   {5, "KEPEK", "      6.000", {}}};
    s.ATUMYMSTOK = {true, true, true, false};
    // A formula gained a raw material (code 4) that the grid does not list: results stand in another order.
    const QList<HMSONUCROW> result{{4, "TUZ", "1.000", "      1.000"}, {9, "SOYA", "30.000", "     20.000"},
                                   {3, "ARPA", "", "      2.000"},   {7, "MISIR", "10.000", "     40.000"},
                                   {5, "KEPEK", "6.000", "      3.000"}};
    ADDSOLTOAARR(state, result);
    ADDSOLTOAARR(state, {{7, "MISIR", "10.000", B11()}});
    EXPECT_EQ(s.AMEATABLO[0].EANAL, QStringList({"     40.000", B11()}));
    EXPECT_EQ(s.AMEATABLO[1].EANAL, QStringList({B11(), B11()})) << "no price";
    EXPECT_EQ(s.AMEATABLO[2].EANAL, QStringList({"     20.000", B11()})) << "not in the second result";
    EXPECT_EQ(s.AMEATABLO[3].EANAL, QStringList({B11(), B11()})) << "invalid";
}

TEST_F(MarginalAnalysisTest, AddYmgirPrefixesTheWorkingRows) {
    problemModel().AYMGIR = {YMGIRROW::blank(7, "MISIR"), YMGIRROW::blank(9, "SOYA")};
    QList<YMGIRROW> rows;
    ADD_YMGIR(problemModel(), rows, "F1");
    ADD_YMGIR(problemModel(), rows, "F2");
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].YMNAME, "F1_MISIR");
    EXPECT_EQ(rows[3].YMNAME, "F2_SOYA");
    EXPECT_EQ(rows[3].YMKOD, 9);
}

TEST_F(MarginalAnalysisTest, EveryFormulaIsSolvedAtEveryTrialPrice) {
    loadSet(state, threeFormulas());
    MultiMixState& s = state;
    s.NMBCOST = 1234.5;
    s.NMBTONS = 35;
    s.NMBSOLVES = 2;
    const QList<YMGIRROW> augmented = s.AMBYMGIR;
    const auto objects = s.AFORMULOBJ;
    const int arpa = rowOf(3);
    ASSERT_GE(arpa, 0);

    ASSERT_EQ(MEAHESAPLA(state, nullptr, gridRows(), arpa, 5, 5, 3), AnalysisEnd::Done);
    EXPECT_EQ(ui.log.created, 1) << "one progress dialog for the analysis";
    EXPECT_EQ(ui.log.iterations, 9) << "one tick per formula solve, F2 without ARPA included";
    EXPECT_EQ(ui.log.closed, 1);
    EXPECT_TRUE(messages.shown.isEmpty());

    ASSERT_EQ(s.AMEAADIM.size(), 3);
    EXPECT_EQ(s.AMEAADIM[0][0], "       5.00");
    EXPECT_EQ(s.AMEAADIM[1][0], "      10.00");
    EXPECT_EQ(s.AMEAADIM[2][0], "      15.00");
    for (const QStringList& step : s.AMEAADIM) {
        ASSERT_EQ(step.size(), 4);
        EXPECT_EQ(step[3], "      35.00") << "the set's tons: 10 + 20 + 5";
    }
    ASSERT_EQ(s.AMEATABLO.size(), s.ATUMYM.size());
    for (const MEAROW& row : s.AMEATABLO) EXPECT_EQ(row.EANAL.size(), 3) << row.YMKOD;
    // Cheap ARPA goes into F1 and F3 as far as the limits let it; dear ARPA goes out.
    const QStringList arpaTons = s.AMEATABLO[arpa].EANAL;
    EXPECT_GT(numberTextValue(arpaTons[0]), numberTextValue(arpaTons[2]));
    EXPECT_EQ(s.AMEAADIM[0][1], numberField(MROUND(numberTextValue(arpaTons[0]) * 5, 2), 11, 2))
        << "the raw material's cost: tons x trial price, without the price factor";
    EXPECT_EQ(s.CMEAYMADI, "ARPA");

    // What the analysis changed for its solves is back.
    EXPECT_EQ(s.NMBCOST, 1234.5);
    EXPECT_EQ(s.NMBTONS, 35.0);
    EXPECT_EQ(s.NMBSOLVES, 2);
    EXPECT_EQ(s.AMBYMGIR, augmented);
    EXPECT_FALSE(s.LFORMULDEG) << "no formula is stored back";
    EXPECT_EQ(s.AFORMULOBJ, objects);
    for (const auto& o : s.AFORMULOBJ) EXPECT_FALSE(o->LFDEG);
    EXPECT_EQ(s.NAKTFORMUL, 0);
}

TEST_F(MarginalAnalysisTest, AStopOrAFailedSolveEndsWithTheFiguresBack) {
    const struct {
        const char* what;
        int stopAt;            // ITERATION during which "Durdur" is pressed (0: never)
        bool unpricedFormula;  // F2 loses every price
        AnalysisEnd end;
        int iterations;
    } cases[] = {
        {"stop in the first trial price", 2, false, AnalysisEnd::Stopped, 2},
        {"stop in the last trial price", 7, false, AnalysisEnd::Stopped, 7},
        {"a formula without prices", 0, true, AnalysisEnd::Failed, 2},
    };
    for (const auto& c : cases) {
        auto formulas = threeFormulas();
        if (c.unpricedFormula)
            for (auto& f : formulas[1].feeds) f.price.clear();
        loadSet(state, formulas);
        MultiMixState& s = state;
        s.NMBCOST = 99;
        s.NMBTONS = 35;
        const QList<YMGIRROW> augmented = s.AMBYMGIR;
        messages.clear();
        ui.log = {};
        ui.log.stopAtIteration = c.stopAt;
        // ARPA: F2 does not hold it, so without prices of its own F2 cannot be solved.
        EXPECT_EQ(MEAHESAPLA(state, nullptr, gridRows(), rowOf(3), 5, 5, 3), c.end) << c.what;
        EXPECT_EQ(ui.log.iterations, c.iterations) << c.what << ": stop read before every formula solve";
        EXPECT_EQ(ui.log.closed, 1) << c.what;
        EXPECT_EQ(s.NMBCOST, 99.0) << c.what;
        EXPECT_EQ(s.NMBTONS, 35.0) << c.what;
        EXPECT_EQ(s.AMBYMGIR, augmented) << c.what;
        EXPECT_FALSE(s.LFORMULDEG) << c.what;
        if (c.unpricedFormula) {
            ASSERT_EQ(messages.shown.size(), 1) << c.what;
            EXPECT_EQ(messages.shown[0].caption, "Hata...");
        } else {
            EXPECT_TRUE(messages.shown.isEmpty()) << c.what;
        }
    }
}

// The analysis solves every formula in a model of its own and leaves the active formula as it found it:
// loaded into the working problem, with an edit its object does not have yet (the program's SetCommand
// puts such an edit into the object before an analysis).
TEST_F(MarginalAnalysisTest, TheActiveFormulaStaysAsItWas) {
    loadSet(state, threeFormulas());
    MultiMixState& s = state;
    ASSERT_TRUE(GETSFORMULAARRS(state, problemModel(), 2));
    problemModel().AYMGIR[2].YMPRICE = "      7.500";
    setActiveFormula(s, 2, "F2");
    const auto objects = s.AFORMULOBJ;
    ASSERT_EQ(MEAHESAPLA(state, nullptr, gridRows(), rowOf(7), 8, 1, 2), AnalysisEnd::Done);
    EXPECT_EQ(s.AFORMULOBJ, objects) << "no object stored";
    EXPECT_TRUE(holdsEditOfItsFormula(s, problemModel())) << "the edit is still to go into its object";
    EXPECT_EQ(s.NAKTFORMUL, 2);
    EXPECT_EQ(problemModel().heldFormula.position, 2);
}

}  // namespace

// ---- the analysis's totals against GLPK ---------------------------------------------------------------

namespace {

using multimixtest::FormulaRows;

// The plan the analysis makes at one trial price, rebuilt without the program: every formula alone in its
// tons (columns in tons, limits in percent of the formula's tons, nutrient limits times its tons), the
// analysed raw material at the trial price in every formula that holds it, solved by GLPK. The cost of the
// plan is the objective (tons x price) times the price factor.
double glpkPlanCost(const std::vector<FormulaRows>& formulas, int code, double price, double factor) {
    feedlp::PlainLp lp;
    for (const FormulaRows& f : formulas) lp.n += static_cast<int>(f.feeds.size());
    lp.cost.assign(lp.n, 0.0);
    int first = 0;
    for (const FormulaRows& f : formulas) {
        const double tons = numberTextValue(f.tons);
        const int feeds = static_cast<int>(f.feeds.size());
        for (int k = 0; k < feeds; ++k) {
            const problemrows::Feed& feed = f.feeds[k];
            const double p = feed.code == code ? price : numberTextValue(feed.price);
            lp.cost[first + k] = p * factor;
            std::vector<double> a(lp.n, 0.0);
            a[first + k] = 1.0;
            if (!feed.fix.isEmpty()) lp.addRow(a, feedlp::Rel::Eq, numberTextValue(feed.fix) / 100.0 * tons);
            if (!feed.low.isEmpty()) lp.addRow(a, feedlp::Rel::Ge, numberTextValue(feed.low) / 100.0 * tons);
            if (!feed.up.isEmpty()) lp.addRow(a, feedlp::Rel::Le, numberTextValue(feed.up) / 100.0 * tons);
        }
        for (const problemrows::Nutrient& n : f.nutrients) {
            std::vector<double> a(lp.n, 0.0);
            for (int k = 0; k < feeds && k < static_cast<int>(n.cells.size()); ++k) a[first + k] = n.cells[k];
            if (!n.fix.isEmpty()) lp.addRow(a, feedlp::Rel::Eq, numberTextValue(n.fix) * tons);
            if (!n.low.isEmpty()) lp.addRow(a, feedlp::Rel::Ge, numberTextValue(n.low) * tons);
            if (!n.up.isEmpty()) lp.addRow(a, feedlp::Rel::Le, numberTextValue(n.up) * tons);
        }
        first += feeds;
    }
    const feedlp::GlpkResult r = feedlp::solveWithGlpk(lp);
    EXPECT_EQ(r.status, GLP_OPT);
    return r.objective;
}

struct PlanCase {
    const char* name;
    std::vector<int> formulas;  // of threeFormulas(): 0 F1 (ARPA 9), 1 F2 (no ARPA), 2 F3 (ARPA 9)
    double arpaInF1, arpaInF3;  // ARPA's price in F1 and in F3
    int analysed;               // MISIR 7, SOYA 9, ARPA 3
    double start, step;         // three trial prices
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class MarginalPlanCostTest : public MarginalAnalysisTest, public ::testing::WithParamInterface<PlanCase> {};

}  // namespace

// Each step's total is the least cost of the plan it solves, every raw material bought in each formula at
// that formula's price; at the unchanged price it is the cost the set solve shows for the same plan.
TEST_P(MarginalPlanCostTest, TotalsAreTheObjectiveOfEachPlan) {
    const PlanCase& c = GetParam();
    std::vector<FormulaRows> formulas;
    const std::vector<FormulaRows> all = threeFormulas();
    for (int i : c.formulas) formulas.push_back(all[i]);
    for (FormulaRows& f : formulas)
        for (problemrows::Feed& feed : f.feeds)
            if (feed.code == 3) feed.price = problemrows::num(f.code == "F1" ? c.arpaInF1 : c.arpaInF3);
    loadSet(state, formulas);
    MultiMixState& s = state;
    ASSERT_EQ(s.NPRICEFACTOR, 10.0) << "Krş / Kg";
    double setTons = 0.0;
    for (const FormulaRows& f : formulas) setTons += numberTextValue(f.tons);

    ASSERT_EQ(MEAHESAPLA(state, nullptr, gridRows(), rowOf(c.analysed), c.start, c.step, 3),
              AnalysisEnd::Done);
    ASSERT_EQ(s.AMEAADIM.size(), 3);
    // The totals are written with 2 decimals.
    const double written = 0.005 + 1e-9;
    for (int i = 0; i < 3; ++i) {
        const double price = c.start + i * c.step;
        const double oracle = glpkPlanCost(formulas, c.analysed, price, s.NPRICEFACTOR);
        EXPECT_NEAR(numberTextValue(s.AMEAADIM[i][2]), oracle, written) << "trial price " << price;
        EXPECT_NEAR(numberTextValue(s.AMEAADIM[i][3]), setTons, 0.005) << "trial price " << price;
    }

    // Where the first trial price is the analysed raw material's price in the formulas, the set solve (no
    // shared stock limits, so every formula takes its own least cost) costs the same plan in the grid.
    bool unchanged = true;
    for (const FormulaRows& f : formulas)
        for (const problemrows::Feed& feed : f.feeds)
            if (feed.code == c.analysed) unchanged = unchanged && numberTextValue(feed.price) == c.start;
    if (!unchanged) return;
    const MB_ROPTIMIZER solver(state, nullptr, true);
    ASSERT_EQ(solver.RESULT(), 1);
    ASSERT_TRUE(solver._LOPTI);
    applySetSolution(state, solver.result());
    QList<TUMYMROW> rows = s.ATUMYM;
    addSolutionRows(state, rows);
    const double least = glpkPlanCost(formulas, 0, 0.0, s.NPRICEFACTOR);
    EXPECT_NEAR(s.NMBCOST, least, 1e-6 * least) << "the grid's total";
    EXPECT_NEAR(numberTextValue(s.AMEAADIM[0][2]), s.NMBCOST, written) << "the analysis at the unchanged price";
}

INSTANTIATE_TEST_SUITE_P(
    Prices, MarginalPlanCostTest,
    ::testing::Values(PlanCase{"two_formulas_one_ARPA_price", {0, 2}, 9, 9, 7, 10, 4},
                      PlanCase{"two_formulas_two_ARPA_prices", {0, 2}, 9, 7, 7, 10, 4},
                      PlanCase{"three_formulas_one_ARPA_price", {0, 1, 2}, 9, 9, 9, 40, 10},
                      PlanCase{"three_formulas_two_ARPA_prices", {0, 1, 2}, 8.6, 7, 7, 10, 4},
                      PlanCase{"three_formulas_dearer_ARPA_later", {0, 1, 2}, 7, 8.6, 9, 40, 10},
                      PlanCase{"three_formulas_ARPA_analysed", {0, 1, 2}, 8.6, 7, 3, 8.6, 1}),
    ::testing::PrintToStringParamName());

// The solve's shares go to the rows that were its columns (named, priced, in stock), matched by code; a
// solve whose columns do not match the rows gives none, and the percent texts are read instead.
TEST(MarginalAnalysisShares, ColumnsOfTheSolveMatchTheirRows) {
    ProblemModel m;
    auto row = [](int code, const char* name, const char* price) {
        YMGIRROW r = YMGIRROW::blank(code, QString::fromUtf8(name));
        r.YMPRICE = *price ? QString::fromUtf8(price).rightJustified(11) : B11();
        return r;
    };
    m.AYMGIR = {row(7, "MISIR", "10.000"), row(3, "ARPA", ""), row(9, "SOYA", "40.000"), row(5, "KEPEK", "6.000")};
    m.AYMSTOK = {true, true, true, false};
    using Shares = QList<std::optional<double>>;
    const struct {
        const char* what;
        std::vector<int> codes;
        std::vector<double> share;
        Shares expected;
    } cases[] = {
        {"MISIR and SOYA were the columns", {7, 9}, {0.75, 0.25}, {0.75, std::nullopt, 0.25, std::nullopt}},
        {"columns in another order", {9, 7}, {0.25, 0.75}, Shares(4)},
        {"a column more than the rows", {7, 9, 5}, {0.5, 0.25, 0.25}, Shares(4)},
        {"no columns: nothing solved", {}, {}, Shares(4)},
    };
    for (const auto& c : cases) {
        SolverSolution solution;
        solution.AYMKODU = c.codes;
        solution.share = c.share;
        Shares shares{0.5};  // a row of an earlier formula stays
        appendColumnShares(m, solution, shares);
        EXPECT_EQ(shares, Shares{0.5} + c.expected) << c.what;
    }
}

}  // namespace marginal_analysis_test
}  // namespace
