// The kernel against GLPK as an independent oracle: textbook programs and seeded feed-shaped programs
// are solved by both; the optima must agree, our point must meet every row, and infeasible and
// unbounded programs must be recognised as such.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/solver/simplex/simplex_kernel.h"
#include "tests/fixtures/lp/feed_lp.h"

namespace {
namespace simplex_oracle_test {

using feedlp::PlainLp;
using feedlp::Rel;
using simplex::RevisedSimplex;
using simplex::SimplexStatus;

namespace {

PlainLp lpOf(const std::string& name, std::vector<double> cost, std::vector<feedlp::Row> rows) {
    PlainLp lp;
    lp.name = name;
    lp.n = static_cast<int>(cost.size());
    lp.cost = std::move(cost);
    for (auto& r : rows) lp.addRow(r.a, r.rel, r.rhs);
    return lp;
}

SimplexStatus expectedStatus(int glpkStatus) {
    switch (glpkStatus) {
    case GLP_OPT: return SimplexStatus::Optimal;
    case GLP_NOFEAS: return SimplexStatus::Infeasible;
    case GLP_UNBND: return SimplexStatus::Unbounded;
    default: return SimplexStatus::Running;
    }
}

// Solves with both and compares; returns a description of the first disagreement, empty when none.
std::string compareWithGlpk(const PlainLp& lp) {
    const feedlp::GlpkResult oracle = feedlp::solveWithGlpk(lp);
    RevisedSimplex k(feedlp::toKernelProblem(lp));
    const SimplexStatus status = k.run();
    const SimplexStatus expected = expectedStatus(oracle.status);
    if (expected == SimplexStatus::Running) return lp.name + ": GLPK gave status " + std::to_string(oracle.status);
    if (status != expected)
        return lp.name + ": status " + std::to_string(static_cast<int>(status)) + ", GLPK " +
               std::to_string(static_cast<int>(expected));
    if (status != SimplexStatus::Optimal) return {};
    if (!k.optimal()) return lp.name + ": optimum without the optimum flag";
    std::vector<double> x = k.columnValues();
    x.resize(lp.n);
    const double ours = feedlp::objectiveOf(lp, x);
    if (std::fabs(ours - oracle.objective) > 1e-9 * std::max(1.0, std::fabs(oracle.objective)))
        return lp.name + ": objective " + std::to_string(ours) + ", GLPK " + std::to_string(oracle.objective);
    const double violation = feedlp::maxViolation(lp, x);
    if (violation > 1e-9) return lp.name + ": violation " + std::to_string(violation);
    return {};
}

}  // namespace

TEST(SolverOracle, TextbookPrograms) {
    const std::vector<PlainLp> programs = {
        // Diet: two foods, three nutrient minimums.
        lpOf("diet", {0.6, 0.35},
             {{{5, 7}, Rel::Ge, 8}, {{4, 2}, Rel::Ge, 15}, {{2, 1}, Rel::Ge, 3}}),
        // Mix of four feeds summing to one with a protein window and an energy minimum.
        lpOf("feed-mix", {30, 35, 80, 12},
             {{{1, 1, 1, 1}, Rel::Eq, 1},
              {{9, 44, 60, 3}, Rel::Ge, 16},
              {{9, 44, 60, 3}, Rel::Le, 18},
              {{3300, 2400, 2800, 1900}, Rel::Ge, 2600},
              {{0, 1, 0, 0}, Rel::Le, 0.3}}),
        // Transportation: equality-heavy, with a redundant row (supply = demand).
        lpOf("transport", {4, 6, 9, 5, 3, 7},
             {{{1, 1, 1, 0, 0, 0}, Rel::Eq, 30},
              {{0, 0, 0, 1, 1, 1}, Rel::Eq, 40},
              {{1, 0, 0, 1, 0, 0}, Rel::Eq, 20},
              {{0, 1, 0, 0, 1, 0}, Rel::Eq, 25},
              {{0, 0, 1, 0, 0, 1}, Rel::Eq, 25}}),
        // Degenerate: several rows through the optimum vertex.
        lpOf("degenerate", {-1, -1},
             {{{1, 0}, Rel::Le, 1}, {{0, 1}, Rel::Le, 1}, {{1, 1}, Rel::Le, 2}, {{2, 1}, Rel::Le, 3}, {{1, 2}, Rel::Le, 3}}),
        // Right-hand sides below zero.
        lpOf("negative-rhs", {2, 3},
             {{{1, 1}, Rel::Eq, 1}, {{-1, 0}, Rel::Le, -0.25}, {{1, -3}, Rel::Le, -0.5}, {{-1, -1}, Rel::Ge, -4}}),
        // A proportion row with right-hand side 0 (a combination) and its group row.
        lpOf("combination", {10, 20, 5},
             {{{1, 1, 1}, Rel::Eq, 1}, {{-1, 3, 0}, Rel::Eq, 0}, {{1, 1, 0}, Rel::Ge, 0.4}}),
        // Infeasible: the shares cannot reach 2 and stay below 1.
        lpOf("infeasible", {1, 1}, {{{1, 1}, Rel::Ge, 2}, {{1, 1}, Rel::Le, 1}}),
        // Infeasible with equalities only.
        lpOf("infeasible-eq", {1, 2, 3}, {{{1, 1, 1}, Rel::Eq, 1}, {{1, 1, 1}, Rel::Eq, 1.5}}),
        // Unbounded.
        lpOf("unbounded", {-1, 0}, {{{1, -1}, Rel::Le, 1}}),
        lpOf("unbounded-after-phase1", {-1, -1}, {{{1, -1}, Rel::Ge, 1}, {{1, 0}, Rel::Ge, 2}}),
        // Beale's cycling program.
        lpOf("beale", {-0.75, 150, -0.02, 6},
             {{{0.25, -60, -0.04, 9}, Rel::Le, 0}, {{0.5, -90, -0.02, 3}, Rel::Le, 0}, {{0, 0, 1, 0}, Rel::Le, 1}}),
    };
    for (const PlainLp& lp : programs) EXPECT_EQ(compareWithGlpk(lp), "") << lp.name;
}

TEST(SolverOracle, RandomFeedShapedPrograms) {
    struct ShapeCase {
        const char* what;
        feedlp::FeedShape shape;
        int seeds;
    };
    const ShapeCase shapes[] = {
        {"typical", feedlp::FeedShape{.feeds = 40, .nutrients = 20}, 120},
        {"small sparse", feedlp::FeedShape{.feeds = 12, .nutrients = 8, .ratios = 1, .groups = 1, .feedLimits = 4, .density = 0.3}, 120},
        {"equality heavy", feedlp::FeedShape{.feeds = 30, .nutrients = 15, .combinations = 2, .fixedShare = 0.4}, 80},
        {"many combinations", feedlp::FeedShape{.feeds = 25, .nutrients = 10, .ratios = 3, .groups = 4, .combinations = 4}, 60},
        {"largest formula", feedlp::FeedShape{.feeds = 107, .nutrients = 60, .ratios = 5, .groups = 8, .combinations = 2, .feedLimits = 30}, 15},
    };
    int optimal = 0;
    for (const ShapeCase& c : shapes) {
        for (int s = 1; s <= c.seeds; ++s) {
            const PlainLp lp = feedlp::feedShapedLp(c.shape, static_cast<std::uint32_t>(1000 * s + c.shape.feeds));
            const std::string fault = compareWithGlpk(lp);
            EXPECT_EQ(fault, "") << c.what;
            optimal += fault.empty();
        }
    }
    EXPECT_GT(optimal, 300);
}

TEST(SolverOracle, RandomProgramsMadeInfeasibleAgree) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        PlainLp lp = feedlp::feedShapedLp(feedlp::FeedShape{.feeds = 20, .nutrients = 10}, seed);
        // A nutrient row asked to reach more than any feedstuff holds.
        std::vector<double> row = lp.rows[1].a;
        double most = 0.0;
        for (double v : row) most = std::max(most, v);
        lp.addRow(row, Rel::Ge, most * 1.5 + 1.0);
        const feedlp::GlpkResult oracle = feedlp::solveWithGlpk(lp);
        ASSERT_EQ(oracle.status, GLP_NOFEAS) << seed;
        RevisedSimplex k(feedlp::toKernelProblem(lp));
        EXPECT_EQ(k.run(), SimplexStatus::Infeasible) << seed;
        EXPECT_FALSE(k.optimal());
    }
}

TEST(SolverOracle, ArtificialKeptAtZeroInPhase2StaysAtZero) {
    // An equality-heavy program whose phase 1 ends with artificial columns basic at 0. Their columns
    // are 0 from the switch on; were they allowed to rise, the equalities would no longer hold and the
    // "optimum" would lie below the true one.
    const PlainLp lp =
        feedlp::feedShapedLp(feedlp::FeedShape{.feeds = 30, .nutrients = 15, .combinations = 2, .fixedShare = 0.4}, 62030);
    RevisedSimplex k(feedlp::toKernelProblem(lp));
    while (k.inPhase1() && k.step() == SimplexStatus::Running) {
    }
    ASSERT_FALSE(k.inPhase1());
    int artificialsAtSwitch = 0;
    for (int i = 0; i < k.rows(); ++i) artificialsAtSwitch += k.problem().artificial[k.basis()[i]];
    ASSERT_GT(artificialsAtSwitch, 0);
    ASSERT_EQ(k.run(), SimplexStatus::Optimal);
    for (int i = 0; i < k.rows(); ++i)
        if (k.problem().artificial[k.basis()[i]]) { EXPECT_LT(std::fabs(k.basicValues()[i]), 1e-9); }
    EXPECT_EQ(compareWithGlpk(lp), "");
}

TEST(SolverOracle, MultiMixPrograms) {
    // Formulas side by side sharing raw-material stocks: block rows, coupling rows, many pivots.
    for (std::uint32_t seed : {21u, 22u, 23u}) {
        const PlainLp lp = feedlp::multiMixLp(
            4, feedlp::FeedShape{.feeds = 25, .nutrients = 12, .ratios = 1, .groups = 2, .combinations = 1, .feedLimits = 5},
            seed);
        EXPECT_EQ(compareWithGlpk(lp), "") << seed;
    }
}

}  // namespace simplex_oracle_test
}  // namespace
