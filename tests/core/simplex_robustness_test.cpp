// The kernel on programs that trip a naive simplex: feed programs whose rows and columns spread over
// twelve orders of magnitude (checked against GLPK's exact rational simplex), a program built to cycle
// on rounding noise, and a basis that turns singular.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/solver/simplex/lu_factor.h"
#include "core/solver/simplex/simplex_kernel.h"
#include "tests/fixtures/lp/feed_lp.h"

namespace {
namespace simplex_robustness_test {

using feedlp::PlainLp;
using feedlp::Rel;
using simplex::RevisedSimplex;
using simplex::SimplexStatus;

namespace {

// GLPK's exact simplex (rational arithmetic) on the program: status and optimum without rounding. It
// starts from the basis GLPK's floating-point simplex ends with, which keeps its rational work short.
feedlp::GlpkResult exactOptimum(const PlainLp& lp) {
    glp_prob* p = feedlp::toGlpk(lp);
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    glp_simplex(p, &parm);
    feedlp::GlpkResult r;
    const int rc = glp_exact(p, &parm);
    r.status = rc == 0 ? glp_get_status(p) : GLP_UNDEF;
    r.objective = glp_get_obj_val(p);
    glp_delete_prob(p);
    return r;
}

// A feed program whose rows are multiplied by 10^[-6, 6] and whose columns are measured in units
// 10^[-6, 6] apart, with prices drawn over 10^[-3, 3]. The limits of its inequality rows are first
// eased by a millionth, so that the rounding of the scaled entries cannot make a program whose limits
// touch infeasible in exact arithmetic. Every fourth program gets a row that no mix can meet, so that
// infeasible ends are compared too.
PlainLp spreadFeedLp(std::uint32_t seed) {
    PlainLp lp = feedlp::feedShapedLp(
        feedlp::FeedShape{.feeds = 24, .nutrients = 12, .ratios = 2, .groups = 2, .combinations = 1, .feedLimits = 4}, seed);
    for (feedlp::Row& row : lp.rows) {
        if (row.rel == Rel::Ge) row.rhs -= 1e-6 * (1.0 + std::fabs(row.rhs));
        if (row.rel == Rel::Le) row.rhs += 1e-6 * (1.0 + std::fabs(row.rhs));
    }
    std::mt19937 rng(seed * 7919u + 1u);
    std::uniform_real_distribution<double> exponent(-6.0, 6.0), priceExponent(-3.0, 3.0);
    std::vector<double> colScale(lp.n);
    for (int j = 0; j < lp.n; ++j) {
        colScale[j] = std::pow(10.0, exponent(rng));
        lp.cost[j] = std::pow(10.0, priceExponent(rng));
    }
    if (seed % 4 == 3) lp.addRow(std::vector<double>(lp.n, 1.0), Rel::Ge, 2.0);  // the weight row says 1
    for (feedlp::Row& row : lp.rows) {
        const double r = std::pow(10.0, exponent(rng));
        for (int j = 0; j < lp.n; ++j) row.a[j] *= r * colScale[j];
        row.rhs *= r;
    }
    lp.name = "spread-" + std::to_string(seed);
    return lp;
}

}  // namespace

TEST(SolverKernelRobustness, WidelySpreadFeedProgramsAgreeWithTheExactSimplex) {
    constexpr std::uint32_t kPrograms = 200;
    int optimal = 0, infeasible = 0, scaled = 0;
    for (std::uint32_t seed = 1; seed <= kPrograms; ++seed) {
        const PlainLp lp = spreadFeedLp(seed);
        const feedlp::GlpkResult exact = exactOptimum(lp);
        ASSERT_TRUE(exact.status == GLP_OPT || exact.status == GLP_NOFEAS) << lp.name << ": exact status " << exact.status;
        RevisedSimplex k(feedlp::toKernelProblem(lp));
        const SimplexStatus status = k.run();
        scaled += k.scaled();
        if (exact.status == GLP_NOFEAS) {
            ++infeasible;
            EXPECT_EQ(status, SimplexStatus::Infeasible) << lp.name;
            EXPECT_FALSE(k.optimal()) << lp.name;
            continue;
        }
        ++optimal;
        ASSERT_EQ(status, SimplexStatus::Optimal) << lp.name;
        std::vector<double> x = k.columnValues();
        x.resize(lp.n);
        for (int j = 0; j < lp.n; ++j) EXPECT_GE(x[j], 0.0) << lp.name << ": negative share in column " << j;
        EXPECT_LE(feedlp::maxViolation(lp, x), 1e-9) << lp.name;
        // Rows met within 1e-9 of their limits leave the objective within about as much of the exact one.
        EXPECT_NEAR(feedlp::objectiveOf(lp, x), exact.objective, 1e-8 * std::max(1.0, std::fabs(exact.objective))) << lp.name;
    }
    EXPECT_GT(optimal, 100);
    EXPECT_GT(infeasible, 30);
    EXPECT_EQ(scaled, static_cast<int>(kPrograms)) << "every one of these programs spreads beyond the scaling threshold";
}

TEST(SolverKernelRobustness, UpdatedReducedCostsPivotAsPricingEveryColumnDoes) {
    // Small programs keep their rounds when the reduced costs are updated along the pivot rows: round by
    // round the entering column, the leaving row and the reduced costs handed out must be those of a
    // kernel that prices every column afresh, and the run must end with the same values to the last bit.
    const struct {
        const char* what;
        std::function<PlainLp(std::uint32_t)> make;
        std::uint32_t seeds;
    } cases[] = {
        {"typical formula",
         [](std::uint32_t s) {
             return feedlp::feedShapedLp(
                 feedlp::FeedShape{.feeds = 60, .nutrients = 25, .ratios = 2, .groups = 3, .combinations = 1, .feedLimits = 7}, s);
         },
         20},
        {"largest formula",
         [](std::uint32_t s) {
             return feedlp::feedShapedLp(
                 feedlp::FeedShape{.feeds = 107, .nutrients = 60, .ratios = 5, .groups = 8, .combinations = 2, .feedLimits = 22}, s);
         },
         3},
        {"equality heavy",
         [](std::uint32_t s) {
             return feedlp::feedShapedLp(feedlp::FeedShape{.feeds = 30, .nutrients = 15, .combinations = 2, .fixedShare = 0.4}, s);
         },
         20},
        {"small sparse",
         [](std::uint32_t s) {
             return feedlp::feedShapedLp(
                 feedlp::FeedShape{.feeds = 12, .nutrients = 8, .ratios = 1, .groups = 1, .feedLimits = 4, .density = 0.3}, s);
         },
         30},
        {"widely spread (scaled)", [](std::uint32_t s) { return spreadFeedLp(s); }, 40},
    };
    for (const auto& c : cases) {
        int fromUpdates = 0;
        for (std::uint32_t seed = 1; seed <= c.seeds; ++seed) {
            const PlainLp lp = c.make(seed);
            simplex::KernelSettings everyColumn;
            everyColumn.updateReducedCosts = false;
            RevisedSimplex updated(feedlp::toKernelProblem(lp));
            RevisedSimplex full(feedlp::toKernelProblem(lp), everyColumn);
            const std::string where = std::string(c.what) + " seed " + std::to_string(seed);
            while (updated.status() == SimplexStatus::Running || full.status() == SimplexStatus::Running) {
                updated.step();
                full.step();
                const std::string at = where + " round " + std::to_string(full.rounds());
                ASSERT_EQ(updated.status(), full.status()) << at;
                ASSERT_EQ(updated.enteringColumn(), full.enteringColumn()) << at;
                ASSERT_EQ(updated.leavingRow(), full.leavingRow()) << at;
                ASSERT_EQ(updated.nonbasic(), full.nonbasic()) << at;
                ASSERT_EQ(updated.reducedCosts(), full.reducedCosts()) << at;
            }
            EXPECT_EQ(updated.rounds(), full.rounds()) << where;
            EXPECT_EQ(updated.basis(), full.basis()) << where;
            EXPECT_EQ(updated.basicValues(), full.basicValues()) << where;
            EXPECT_EQ(updated.negatedMultipliers(), full.negatedMultipliers()) << where;
            EXPECT_EQ(full.pricingsFromUpdates(), 0) << where;
            fromUpdates += updated.pricingsFromUpdates();
        }
        EXPECT_GT(fromUpdates, 0) << c.what << ": no round chose from updated reduced costs";
    }
}

TEST(SolverKernelRobustness, ReducedCostsThatAreNoiseDoNotMakeItCycle) {
    // Two identical columns whose entries are not exact in binary, on rows with a zero right-hand side
    // (a degenerate start): once one of them is basic, the other's reduced cost is rounding noise of 0,
    // which must not count as a reason to pivot.
    PlainLp lp;
    lp.n = 5;
    lp.cost = {0.3, 0.3, 0.7, 1.1, 0.9};
    lp.addRow({1.0, 1.0, 1.0, 1.0, 1.0}, Rel::Eq, 1.0);
    lp.addRow({0.1, 0.1, -0.3, 0.7, 0.2}, Rel::Ge, 0.0);
    lp.addRow({1.0 / 3.0, 1.0 / 3.0, 0.7, -0.1, -0.2}, Rel::Le, 0.0);
    lp.addRow({0.7, 0.7, -0.9, 0.3, 0.1}, Rel::Ge, 0.0);
    lp.addRow({-0.2, -0.2, 0.6, 0.1, 1.3}, Rel::Ge, 0.1);
    const feedlp::GlpkResult oracle = feedlp::solveWithGlpk(lp);
    ASSERT_EQ(oracle.status, GLP_OPT);
    for (int perturbAfter : {50, 0}) {
        simplex::KernelSettings settings;
        settings.degenerateRunBeforePerturbation = perturbAfter;  // 0: no help from the perturbation
        RevisedSimplex k(feedlp::toKernelProblem(lp), settings);
        while (k.status() == SimplexStatus::Running && k.rounds() < 200) k.step();
        ASSERT_EQ(k.status(), SimplexStatus::Optimal) << "after " << k.rounds() << " rounds";
        EXPECT_LT(k.rounds(), 30);
        EXPECT_NEAR(k.phase2Objective(), oracle.objective, 1e-9);
        EXPECT_LT(feedlp::maxViolation(lp, k.columnValues()), 1e-9);
    }
}

TEST(SolverKernelRobustness, ASingularBasisHasItsDependentColumnsReplaced) {
    // Columns 0 and 1 are equal: a basis holding both is singular. The factorization that sets
    // dependent columns aside names the one and the row it leaves uncovered.
    const simplex::SparseMatrix A = simplex::SparseMatrix::fromDenseRows({
        {1.0, 1.0, 2.0, 1.0, 0.0, 0.0},
        {2.0, 2.0, 0.0, 0.0, 1.0, 0.0},
        {0.0, 0.0, 1.0, 0.0, 0.0, 1.0},
    });
    simplex::LuFactor lu;
    simplex::LuFactor::SingularParts parts;
    EXPECT_FALSE(lu.factorize(A, {0, 1, 2}, 1e-14, 1e-12, &parts));
    ASSERT_EQ(parts.positions.size(), 1u);
    ASSERT_EQ(parts.uncoveredRows.size(), 1u);
    EXPECT_TRUE(parts.positions[0] == 0 || parts.positions[0] == 1);
    std::vector<int> repaired = {0, 1, 2};
    repaired[parts.positions[0]] = 3 + parts.uncoveredRows[0];  // that row's slack column
    EXPECT_TRUE(lu.factorize(A, repaired, 1e-14)) << "the slack of the uncovered row completes the basis";
    EXPECT_FALSE(lu.factorize(A, {0, 1, 2}, 1e-14)) << "without the parts a singular basis still fails";
}

}  // namespace simplex_robustness_test
}  // namespace
