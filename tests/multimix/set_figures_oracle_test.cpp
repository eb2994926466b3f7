// What the program shows of a set solve, against GLPK's solution of the same program: the raw-material
// costs of the all-formulas table add up to the optimum when formulas hold their own prices for a raw
// material, and each limit line of a formula's full report carries the shadow price of its own row.
#include <gtest/gtest.h>

#include <glpk.h>

#include <QRegularExpression>

#include <cmath>

#include "tests/common/working_problem.h"
#include "core/results/solution_values.h"
#include "core/set/mb_optimizer.h"
#include "core/set/multimix_state.h"
#include "core/set/set_solution.h"
#include "core/set/solution_split.h"
#include "multimix/report_driver.h"
#include "tests/fixtures/lp/feed_lp.h"
#include "tests/fixtures/lp/model_glpk.h"
#include "tests/fixtures/set/set_fixture.h"

namespace {
namespace set_figures_oracle_test {

namespace {

using namespace multimix;
using setfixture::Feed;
using setfixture::Formula;
using setfixture::Nutrient;
using setfixture::Opt;

class SetFiguresOracleTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
    }
    void TearDown() override {
        resetProblemModel();
    }
    MultiMixState set_;  // the open set of the test
};

// The set solve as the all-formulas window's "&Çözüm" takes it: the optimizer's result applied to the set.
bool solveSet(MultiMixState& s) {
    const MB_ROPTIMIZER optimizer(s, nullptr, true);
    if (optimizer.RESULT() != 1) return false;
    applySetSolution(s, optimizer.result());
    return optimizer._LOPTI;
}

struct Oracle {
    LinearProgram lp;
    double objective = 0.0;
    std::vector<double> api;  // the negated row duals, as the program's shadow prices read them
};

Oracle glpkOfTheSet(const MultiMixState& s) {
    Oracle o;
    o.lp = MB_ROPTIMIZER::MODEL(s).lp;
    glp_prob* g = modelglpk::toGlpk(o.lp);
    const feedlp::GlpkResult r = feedlp::solveWithGlpk(g, o.lp.NYMCOLS, true);
    EXPECT_EQ(r.status, GLP_OPT);
    o.objective = r.objective;
    for (int l = 0; l < o.lp.rows(); ++l) o.api.push_back(-glp_get_row_dual(g, l + 1));
    glp_delete_prob(g);
    return o;
}

// ---- costs at each formula's own price -------------------------------------------------------------

// One formula of the cost cases: its tons, its price of ARPA (none: ARPA is not in it) and its protein
// minimum. ARPA is the cheapest protein per price, so every formula that holds it takes it.
struct CostFormula {
    double tons;
    Opt arpaPrice;
    double protein;
};

struct CostCase {
    const char* name;
    std::vector<CostFormula> formulas;
    Opt arpaStock;  // shared upper stock of ARPA, tons
    const char* priceUnit;
    const char* amountUnit;
    double factor;  // NPRICEFACTOR of the units
    bool pricesDiffer;
    double scale = 1.0;  // of MISIR's and SOYA's prices (10 and 40), to the units' magnitude
};

void PrintTo(const CostCase& c, std::ostream* os) { *os << c.name; }

class SetCostTest : public SetFiguresOracleTest, public ::testing::WithParamInterface<CostCase> {};

void installCostCase(MultiMixState& s, const CostCase& c) {
    QList<Formula> formulas;
    for (std::size_t i = 0; i < c.formulas.size(); ++i) {
        const CostFormula& f = c.formulas[i];
        Formula formula{QStringLiteral("F%1").arg(i + 1), f.tons, {{1, "MISIR", 10.0 * c.scale}, {3, "SOYA", 40.0 * c.scale}}, {}};
        std::vector<double> weight{1, 1}, protein{8, 44};
        if (f.arpaPrice) {
            formula.feeds.append(Feed{2, "ARPA", *f.arpaPrice});
            weight.push_back(1);
            protein.push_back(11);
        }
        formula.nutrients = {{1, "AGIRLIK", "Kg", 1.0, {}, {}, weight}, {5, "HP", "%", {}, f.protein, {}, protein}};
        formulas.append(formula);
    }
    setfixture::install(s, formulas, QString::fromUtf8(c.priceUnit), QString::fromUtf8(c.amountUnit));
    if (c.arpaStock) setfixture::setStock(s, 2, {}, {}, c.arpaStock);
}

TEST_P(SetCostTest, CostsAddUpToTheOptimumAtEachFormulasPrice) {
    const CostCase& c = GetParam();
    installCostCase(set_, c);
    MultiMixState& s = set_;
    ASSERT_DOUBLE_EQ(s.NPRICEFACTOR, c.factor);
    const Oracle oracle = glpkOfTheSet(set_);
    ASSERT_TRUE(solveSet(set_));
    QList<TUMYMROW> rows = s.ATUMYM;
    addSolutionRows(set_, rows);

    // The total in the unit it is shown in: the optimum of the program (tons x price) times the factor.
    EXPECT_NEAR(s.NMBCOST, oracle.objective * c.factor, 1e-7 * std::max(1.0, oracle.objective * c.factor));
    double shown = 0.0;
    for (const TUMYMROW& row : rows) shown += numberTextValue(row.YMTONMAL);
    EXPECT_NEAR(shown, s.NMBCOST, 0.005 * rows.size()) << "the rows add up to the total";

    const TUMYMROW* arpa = nullptr;
    for (const TUMYMROW& row : rows)
        if (row.YMKOD == 2) arpa = &row;
    ASSERT_NE(arpa, nullptr);
    const double tons = numberTextValue(arpa->YMACOZUM);
    ASSERT_GT(tons, 1.0) << "ARPA is bought";
    EXPECT_EQ(pricesDiffer(set_, 2), c.pricesDiffer);
    double low = 1e9, high = 0.0;
    for (const CostFormula& f : c.formulas)
        if (f.arpaPrice) low = std::min(low, *f.arpaPrice), high = std::max(high, *f.arpaPrice);
    if (!c.pricesDiffer) {
        EXPECT_EQ(arpa->YMPRICE, setfixture::tableRow(set_, 2)->YMPRICE) << "one price: the cell keeps it";
    } else {
        // The price it was bought at: between the formulas' prices, and tons x it is the cost.
        const double weighted = numberTextValue(arpa->YMPRICE);
        EXPECT_GE(weighted, low);
        EXPECT_LE(weighted, high);
        EXPECT_NEAR(tons * weighted * c.factor, numberTextValue(arpa->YMTONMAL), 0.01 + 0.0005 * c.factor * (tons + weighted));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Prices, SetCostTest,
    ::testing::Values(CostCase{"two_formulas_one_price", {{10, 9.0, 16}, {20, 9.0, 18}}, {}, "Krş", "Kg", 10, false},
                      CostCase{"two_formulas_two_prices", {{10, 9.0, 16}, {20, 7.0, 18}}, {}, "Krş", "Kg", 10, true},
                      CostCase{"two_prices_TL_per_ton", {{10, 900.0, 16}, {20, 700.0, 18}}, {}, "TL", "Ton", 1, true, 100},
                      CostCase{"three_formulas_three_prices_shared_stock",
                               {{10, 9.0, 16}, {20, 7.0, 18}, {5, 8.6, 20}},
                               12.0,
                               "Krş",
                               "Kg",
                               10,
                               true},
                      CostCase{"three_formulas_one_without_it", {{10, 8.6, 16}, {20, {}, 18}, {5, 7.0, 20}}, {}, "Krş", "Kg", 10, true},
                      CostCase{"three_formulas_one_price_shared_stock",
                               {{10, 9.0, 16}, {20, 9.0, 18}, {5, 9.0, 20}},
                               12.0,
                               "Krş",
                               "Kg",
                               10,
                               false}),
    ::testing::PrintToStringParamName());

// ---- each limit line its own shadow price ----------------------------------------------------------

// A formula of two feedstuffs, the cheap one C and the dear one E, with calcium between 1 and 2 %: C's
// calcium decides which limit binds.
struct LimitCase {
    const char* name;
    double cheapCalcium;
    double dearCalcium;
    bool lowerBinds, upperBinds;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class SetLimitShadowTest : public SetFiguresOracleTest, public ::testing::WithParamInterface<LimitCase> {};

// The shadow-price text of a limit line and the value of its own row.
bool shadowTextMatches(const QString& text, double api) {
    const QString t = text.trimmed();
    if (t == QLatin1String("< 0.0000")) return MROUND(api, 4) < 0.0;
    if (t == QLatin1String("0.0000")) return MROUND(api, 4) == 0.0;
    return std::fabs(t.toDouble() - api) < 0.00005 + 1e-9 && MROUND(api, 4) > 0.0;
}

TEST_P(SetLimitShadowTest, EachLimitLineShowsItsOwnRowsShadowPrice) {
    const LimitCase& c = GetParam();
    // F1 is the case; F2 a second formula of the set whose calcium never binds.
    const Formula f1{"F1", 10.0, {{1, "C", 5.0}, {2, "E", 20.0}},
                     {{1, "AGIRLIK", "Kg", 1.0, {}, {}, {1, 1}}, {7, "CA", "%", {}, 1.0, 2.0, {c.cheapCalcium, c.dearCalcium}}}};
    const Formula f2{"F2", 4.0, {{1, "C", 5.0}, {2, "E", 20.0}},
                     {{1, "AGIRLIK", "Kg", 1.0, {}, {}, {1, 1}}, {7, "CA", "%", {}, 1.0, 2.0, {1.5, 0.5}}}};
    setfixture::install(set_, {f1, f2});
    MultiMixState& s = set_;
    const Oracle oracle = glpkOfTheSet(set_);
    ASSERT_TRUE(solveSet(set_));
    ASSERT_EQ(s.NMBSOLVES, 1);

    // The rows of F1's calcium in GLPK's program: the lower limit in place, the upper one after the rows.
    std::vector<int> rows;
    for (int l = 0; l < static_cast<int>(oracle.lp.ABMKODYED.size()); ++l)
        if (oracle.lp.ABMKODYED[l] == setRowId(1, 2)) rows.push_back(l);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(MROUND(oracle.api[rows[0]], 4) != 0.0, c.lowerBinds) << "GLPK: the lower limit binds";
    EXPECT_EQ(MROUND(oracle.api[rows[1]], 4) != 0.0, c.upperBinds) << "GLPK: the upper limit binds";

    // F1's full report of the current solution.
    PCK_REPORT report(set_);
    GETSFAFROMMBSOL(set_, report.model(), 1).GETADATA();
    report.NFORMSIRA = 1;
    report.CFORMKOD = QStringLiteral("F1");
    report.NURETMIK = 10.0;
    const QStringList lines = formulaFullReport(report.formulaData()).split(QStringLiteral("\r\n"));
    const QStringList calcium = lines.filter(QRegularExpression(QStringLiteral("^ {10}  7 CA ")));
    ASSERT_EQ(calcium.size(), 2);
    EXPECT_EQ(calcium[0].mid(40, 8).trimmed(), QStringLiteral("Alt"));
    EXPECT_EQ(calcium[1].mid(40, 8).trimmed(), QStringLiteral("Üst"));
    EXPECT_TRUE(shadowTextMatches(calcium[0].mid(73, 11), oracle.api[rows[0]]))
        << calcium[0].toStdString() << " GLPK " << oracle.api[rows[0]];
    EXPECT_TRUE(shadowTextMatches(calcium[1].mid(73, 11), oracle.api[rows[1]]))
        << calcium[1].toStdString() << " GLPK " << oracle.api[rows[1]];
    if (!c.upperBinds) { EXPECT_EQ(calcium[1].mid(73, 11), QStringLiteral("     0.0000")); }
    if (!c.lowerBinds) { EXPECT_EQ(calcium[0].mid(73, 11), QStringLiteral("     0.0000")); }
}

INSTANTIATE_TEST_SUITE_P(Binding, SetLimitShadowTest,
                         ::testing::Values(LimitCase{"at_the_minimum", 0.5, 3.0, true, false},
                                           LimitCase{"at_the_maximum", 3.0, 0.5, false, true},
                                           LimitCase{"not_binding", 1.5, 0.5, false, false}),
                         ::testing::PrintToStringParamName());

}  // namespace

}  // namespace set_figures_oracle_test
}  // namespace
