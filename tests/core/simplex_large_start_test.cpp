// How the kernel starts and prices on programs of multi-mix size (from KernelSettings::largeFromRows
// rows on): the crash basis that replaces artificial starting columns by structural ones, and the
// steepest-edge weights. Whatever the start and the pricing, the run must end at GLPK's optimum with
// every row met.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/solver/simplex/simplex_kernel.h"
#include "tests/fixtures/lp/feed_lp.h"

namespace {
namespace simplex_large_start_test {

using feedlp::PlainLp;
using simplex::KernelSettings;
using simplex::RevisedSimplex;
using simplex::SimplexStatus;

namespace {

// Six formulas of 40 feedstuffs with 40-odd rows each and their stock rows: about 300 rows.
PlainLp setSizedProgram(std::uint32_t seed) {
    return feedlp::multiMixLp(
        6, feedlp::FeedShape{.feeds = 40, .nutrients = 30, .ratios = 2, .groups = 3, .combinations = 1, .feedLimits = 6},
        seed);
}

// A crash is kept however many values it drives below 0 (on these programs the default would give it
// up before the first round, see the first case).
KernelSettings settingsWith(bool crash, bool steepestEdge) {
    KernelSettings s;
    s.crashBasis = crash;
    s.crashMissesPerRow = 0.0;
    s.steepestEdge = steepestEdge;
    return s;
}

// Whether column col is a surplus column of row i: its one entry, -1 or below, in that row.
bool surplusOf(const simplex::KernelProblem& kp, int col, int i) {
    const simplex::SparseMatrix& A = kp.A;
    return !kp.artificial[col] && A.colEnd(col) - A.colBegin(col) == 1 && A.colRow()[A.colBegin(col)] == i &&
           A.colValue()[A.colBegin(col)] < 0.0;
}

// Largest miss of the rows by the basis columns at the basic values, relative to 1 + |rhs|, in the
// program's units (unscaled values against the unscaled matrix).
double basisResidual(const RevisedSimplex& k, const simplex::KernelProblem& original) {
    const simplex::SparseMatrix& A = original.A;
    std::vector<double> lhs(A.rows(), 0.0);
    const std::vector<double>& x = k.basicValues();
    for (int i = 0; i < A.rows(); ++i) {
        const int col = k.basis()[i];
        for (int p = A.colBegin(col); p < A.colEnd(col); ++p) lhs[A.colRow()[p]] += A.colValue()[p] * x[i];
    }
    double worst = 0.0;
    for (int i = 0; i < A.rows(); ++i)
        worst = std::max(worst, std::fabs(lhs[i] - original.rhs[i]) / (1.0 + std::fabs(original.rhs[i])));
    return worst;
}

}  // namespace

TEST(SolverKernelLargeStart, CrashBasisTakesArtificialRowsAndHoldsTheRows) {
    for (std::uint32_t seed : {31u, 32u}) {
        const PlainLp lp = setSizedProgram(seed);
        const simplex::KernelProblem kp = feedlp::toKernelProblem(lp);
        ASSERT_GE(kp.A.rows(), KernelSettings{}.largeFromRows) << seed;

        // The start without a crash: the slack and artificial columns, except that a row with a
        // surplus column starts on it instead of its artificial one: at 0 when its right-hand side is
        // 0, below 0 (minus the right-hand side, for the long step's repair phase) when it is above.
        RevisedSimplex plain{simplex::KernelProblem(kp), settingsWith(false, true)};
        EXPECT_EQ(plain.crashedRows(), 0) << seed;
        int onSurplus = 0, belowLimit = 0;
        for (int i = 0; i < kp.A.rows(); ++i) {
            const int col = plain.basis()[i];
            if (col == kp.initialBasis[i]) continue;
            EXPECT_TRUE(kp.artificial[kp.initialBasis[i]] && surplusOf(kp, col, i))
                << seed << ": row " << i << " starts on column " << col;
            EXPECT_NEAR(plain.basicValues()[i], -kp.rhs[i], 1e-12 * (1.0 + kp.rhs[i])) << seed << ": row " << i;
            ++onSurplus;
            belowLimit += kp.rhs[i] > 0.0 ? 1 : 0;
        }
        EXPECT_GT(onSurplus, belowLimit) << seed << ": the programs have rows of 0 with surplus columns";
        EXPECT_GT(belowLimit, 0) << seed << ": and lower limits above 0";
        EXPECT_TRUE(plain.repairing()) << seed;
        EXPECT_LT(basisResidual(plain, kp), 1e-9) << seed;

        RevisedSimplex crashed{simplex::KernelProblem(kp), settingsWith(true, true)};
        ASSERT_GT(crashed.crashedRows(), 0) << seed;
        // Every row whose starting column was artificial and that now holds another column holds a
        // structural one; rows of slack and surplus columns keep them; no column is basic twice.
        int replaced = 0;
        std::set<int> seen;
        for (int i = 0; i < kp.A.rows(); ++i) {
            const int col = crashed.basis()[i];
            EXPECT_TRUE(seen.insert(col).second) << seed << ": column " << col << " basic twice";
            EXPECT_EQ(crashed.basicRowOf(col), i) << seed;
            if (col == plain.basis()[i]) continue;
            EXPECT_TRUE(kp.artificial[plain.basis()[i]]) << seed << ": row " << i << " lost its slack column";
            EXPECT_FALSE(kp.artificial[col]) << seed;
            EXPECT_LT(col, lp.n) << seed << ": row " << i << " took a surplus or slack column";
            ++replaced;
        }
        EXPECT_EQ(replaced, crashed.crashedRows()) << seed;
        // The basic values are those of the new basis.
        EXPECT_LT(basisResidual(crashed, kp), 1e-9) << seed;

        // By default a crash that leaves more values below 0 than it took rows is given up before the
        // first round. From the artificial start (no long step) these programs' is (a formula's column
        // in a nutrient row overdraws the formula's other rows), and the run is the slack start's,
        // pivot for pivot.
        KernelSettings artificialStart;
        artificialStart.longStepPhase1 = false;
        KernelSettings artificialPlain = settingsWith(false, true);
        artificialPlain.longStepPhase1 = false;
        RevisedSimplex given{simplex::KernelProblem(kp), artificialStart};
        RevisedSimplex slack{simplex::KernelProblem(kp), artificialPlain};
        EXPECT_EQ(given.crashedRows(), 0) << seed;
        EXPECT_EQ(given.basis(), slack.basis()) << seed;
        ASSERT_EQ(given.run(), SimplexStatus::Optimal) << seed;
        ASSERT_EQ(slack.run(), SimplexStatus::Optimal) << seed;
        EXPECT_EQ(given.rounds(), slack.rounds()) << seed;
        // With the long step the rows its start leaves below 0 are not the crash's misses: it is judged
        // on the values it drives below 0 itself, and these programs keep it.
        RevisedSimplex kept{simplex::KernelProblem(kp), KernelSettings{}};
        EXPECT_GT(kept.crashedRows(), 0) << seed;
        ASSERT_EQ(kept.run(), SimplexStatus::Optimal) << seed;
    }
}

TEST(SolverKernelLargeStart, ADenseRowTakenByTheCrashLeavesTheOtherColumnsTheirRows) {
    // Equations x_j = 1 (rows 1..m-1) and 2 (x_1 + ... + x_m-1) = 2 (m - 1) (row 0, in every column):
    // each column's largest entry lies in the dense row. The first column takes row 0 and closes its
    // own row; every other column then has one open row left and takes it, so the crash covers all
    // rows but one, and its basis is the optimum (x_j = 1, the artificial column of row 1 at 0).
    const int m = 300, structural = m - 1;
    std::vector<simplex::SparseMatrix::Entry> entries;
    simplex::KernelProblem kp;
    kp.rhs.assign(m, 1.0);
    kp.rhs[0] = 2.0 * structural;
    for (int j = 0; j < structural; ++j) {
        entries.push_back({0, j, 2.0});
        entries.push_back({j + 1, j, 1.0});
    }
    const int n = structural + m;
    for (int i = 0; i < m; ++i) {
        entries.push_back({i, structural + i, 1.0});
        kp.initialBasis.push_back(structural + i);
    }
    kp.A = simplex::SparseMatrix::fromEntries(m, n, std::move(entries));
    kp.phase1Cost.assign(n, 0.0);
    kp.phase2Cost.assign(n, 0.0);
    kp.artificial.assign(n, 0);
    for (int j = 0; j < structural; ++j) kp.phase2Cost[j] = 1.0;
    for (int i = 0; i < m; ++i) {
        kp.phase1Cost[structural + i] = 1.0;
        kp.artificial[structural + i] = 1;
    }
    for (const bool keepEvery : {true, false}) {
        KernelSettings s;
        if (keepEvery) s.crashMissesPerRow = 0.0;
        RevisedSimplex k{simplex::KernelProblem(kp), s};
        EXPECT_EQ(k.crashedRows(), m - 1) << keepEvery;
        EXPECT_LT(basisResidual(k, kp), 1e-12) << keepEvery;
        for (int i = 0; i < m; ++i) EXPECT_GE(k.basicValues()[i], -1e-12) << keepEvery << " row " << i;
        ASSERT_EQ(k.run(), SimplexStatus::Optimal) << keepEvery;
        EXPECT_NEAR(k.phase2Objective(), structural, 1e-9) << keepEvery;
        EXPECT_LE(k.rounds(), 3) << keepEvery;
    }
}

TEST(SolverKernelLargeStart, EveryStartAndPricingEndsAtGlpksOptimum) {
    struct Case {
        bool crash;
        bool steepestEdge;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (std::uint32_t seed : {31u, 33u, 34u}) {
        const PlainLp lp = setSizedProgram(seed);
        const feedlp::GlpkResult oracle = feedlp::solveWithGlpk(lp);
        ASSERT_EQ(oracle.status, GLP_OPT) << seed;
        for (const Case& c : cases) {
            const std::string name =
                std::to_string(seed) + (c.crash ? " crash" : " slack start") + (c.steepestEdge ? " steepest edge" : " devex");
            RevisedSimplex k(feedlp::toKernelProblem(lp), settingsWith(c.crash, c.steepestEdge));
            ASSERT_EQ(k.run(), SimplexStatus::Optimal) << name << " after " << k.rounds() << " rounds";
            EXPECT_TRUE(k.optimal()) << name;
            std::vector<double> x = k.columnValues();
            x.resize(lp.n);
            EXPECT_NEAR(feedlp::objectiveOf(lp, x), oracle.objective, 1e-9 * std::max(1.0, std::fabs(oracle.objective)))
                << name;
            EXPECT_LE(feedlp::maxViolation(lp, x), 1e-9) << name;
            EXPECT_LE(k.violation(), KernelSettings{}.checkTolerance) << name;
        }
    }
}

TEST(SolverKernelLargeStart, ACrashWhoseRepairIsGivenUpRunsAsTheSlackStart) {
    // The repair phase after the crash allowed no round: the crash is given up at once, and the run is
    // the slack start's, pivot for pivot.
    for (std::uint32_t seed : {31u, 33u}) {
        const PlainLp lp = setSizedProgram(seed);
        KernelSettings noRepair = settingsWith(true, true);
        noRepair.crashRepairRoundsPerRow = 0;
        RevisedSimplex given(feedlp::toKernelProblem(lp), noRepair);
        ASSERT_GT(given.crashedRows(), 0) << seed;
        ASSERT_TRUE(given.repairing()) << seed << ": the crash left values to repair";
        RevisedSimplex plain(feedlp::toKernelProblem(lp), settingsWith(false, true));
        ASSERT_EQ(given.run(), SimplexStatus::Optimal) << seed;
        ASSERT_EQ(plain.run(), SimplexStatus::Optimal) << seed;
        EXPECT_TRUE(given.crashAbandoned()) << seed;
        EXPECT_FALSE(plain.crashAbandoned()) << seed;
        EXPECT_EQ(given.rounds(), plain.rounds()) << seed;
        EXPECT_EQ(given.phase2Objective(), plain.phase2Objective()) << seed;
        // With the default allowance the crash's repair ends by itself on these programs.
        RevisedSimplex crashed(feedlp::toKernelProblem(lp), settingsWith(true, true));
        ASSERT_EQ(crashed.run(), SimplexStatus::Optimal) << seed;
        EXPECT_FALSE(crashed.crashAbandoned()) << seed;
    }
}

TEST(SolverKernelLargeStart, InfeasibleSetsAreInfeasibleFromACrashBasis) {
    // A stock row that cannot hold what a formula's minimum asks: no start may turn that into an
    // optimum.
    for (std::uint32_t seed : {35u, 36u}) {
        PlainLp lp = setSizedProgram(seed);
        std::vector<double> a(lp.n, 0.0);
        for (int j = 0; j < 40; ++j) a[j] = 1.0;
        lp.addRow(a, feedlp::Rel::Le, 0.5 * lp.rows[0].rhs);  // the first formula's weight row asks more
        ASSERT_EQ(feedlp::solveWithGlpk(lp).status, GLP_NOFEAS) << seed;
        for (bool crash : {true, false}) {
            RevisedSimplex k(feedlp::toKernelProblem(lp), settingsWith(crash, true));
            EXPECT_EQ(k.run(), SimplexStatus::Infeasible) << seed << (crash ? " crash" : " slack start");
            EXPECT_FALSE(k.optimal()) << seed;
        }
    }
}

// The steepest-edge weights are kept exact in their reference framework: a non-basic column's weight is
// 1 when it is in the framework, plus the squares of its column in terms of the basis on the rows whose
// basic column is in the framework. Checked every few pivots on a sample of columns, from the slack
// start (no crash; the long step's repair phase of phase 1 prices by the same weights and updates them
// at every pivot, so it is checked too, but no later repair). Slack and surplus columns that were basic
// at the reset and come back into the basis are the entering columns outside the framework.
TEST(SolverKernelLargeStart, SteepestEdgeWeightsStayExactInTheirFramework) {
    for (std::uint32_t seed : {31u, 33u}) {
        const PlainLp lp = setSizedProgram(seed);
        RevisedSimplex k(feedlp::toKernelProblem(lp), settingsWith(false, true));
        const int startRepairs = k.repairs();  // the long step's repair phase from the start
        int checked = 0, lastPivots = -1, outsideEntering = 0;
        std::vector<double> d;
        while (k.status() == SimplexStatus::Running) {
            const int before = k.pivots();
            k.step();
            if (k.pivots() != before && k.edgeWeightsInForce() && !k.inEdgeFramework(k.enteringColumn())) ++outsideEntering;
            if (k.status() != SimplexStatus::Running || !k.edgeWeightsInForce() || k.repairs() != startRepairs) continue;
            if (k.pivots() == lastPivots || k.pivots() % 5 != 0) continue;
            lastPivots = k.pivots();
            const simplex::KernelProblem& kp = k.problem();
            for (int j = seed % 7; j < k.cols(); j += 11) {
                if (k.basicRowOf(j) >= 0 || kp.artificial[j]) continue;
                k.inverse().ftran(kp.A, j, d);
                double exact = k.inEdgeFramework(j) ? 1.0 : 0.0;
                for (int i = 0; i < k.rows(); ++i) {
                    const int b = k.basis()[i];
                    if (b >= 0 && k.inEdgeFramework(b)) exact += d[i] * d[i];
                }
                ASSERT_NEAR(k.edgeWeight(j), exact, 1e-6 * std::max(1.0, exact))
                    << seed << ": column " << j << " after " << k.pivots() << " pivots";
                ++checked;
            }
        }
        ASSERT_EQ(k.status(), SimplexStatus::Optimal) << seed;
        EXPECT_GT(checked, 1000) << seed;
        EXPECT_GT(outsideEntering, 0) << seed << ": no column outside the framework entered";
    }
}

namespace {

// An assignment program of 128 workers and 128 jobs (256 equality rows, each worker able to take its
// own job and 9 others at integer costs): every basis holds 255 columns of which 128 are 1 and the
// rest 0, so phase 2 is degenerate from its start and runs perturbed.
PlainLp assignmentProgram(std::uint32_t seed) {
    const int n = 128, arcsPerWorker = 10;
    std::uint32_t state = seed;
    auto next = [&state](std::uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    std::vector<std::pair<int, int>> arcs;
    for (int w = 0; w < n; ++w) {
        std::set<int> jobs = {w};
        while (static_cast<int>(jobs.size()) < arcsPerWorker) jobs.insert(static_cast<int>(next(n)));
        for (int j : jobs) arcs.emplace_back(w, j);
    }
    PlainLp lp;
    lp.name = "assignment";
    lp.n = static_cast<int>(arcs.size());
    for (std::size_t a = 0; a < arcs.size(); ++a) lp.cost.push_back(1.0 + next(20));
    for (int r = 0; r < 2 * n; ++r) {
        std::vector<double> row(lp.n, 0.0);
        for (std::size_t a = 0; a < arcs.size(); ++a)
            if ((r < n && arcs[a].first == r) || (r >= n && arcs[a].second == r - n)) row[a] = 1.0;
        lp.addRow(std::move(row), feedlp::Rel::Eq, 1.0);
    }
    return lp;
}

// The reference framework was reset by the last pivot: it holds exactly the non-basic columns, each
// weighed 1.
bool frameworkJustReset(const RevisedSimplex& k) {
    for (int j = 0; j < k.cols(); ++j) {
        const bool nonbasic = k.basicRowOf(j) < 0;
        if (k.inEdgeFramework(j) != nonbasic) return false;
        if (nonbasic && k.edgeWeight(j) != 1.0) return false;
    }
    return true;
}

}  // namespace

// While phase 2 runs perturbed, the steepest-edge reference framework is reset every
// perturbedEdgeResetPivots pivots; with the reset off the same program goes on far longer on one
// framework. Either way the run ends at GLPK's optimum.
TEST(SolverKernelLargeStart, APerturbedPhase2ResetsTheEdgeFrameworkEveryFewPivots) {
    constexpr int kEvery = 25;
    const PlainLp lp = assignmentProgram(7u);
    const feedlp::GlpkResult oracle = feedlp::solveWithGlpk(lp);
    ASSERT_EQ(oracle.status, GLP_OPT);
    for (int every : {kEvery, 0}) {
        KernelSettings settings;
        settings.perturbedEdgeResetPivots = every;
        RevisedSimplex k(feedlp::toKernelProblem(lp), settings);
        ASSERT_GE(k.rows(), settings.largeFromRows);
        int sinceReset = 0, longest = 0, perturbedPivots = 0, resetsWhilePerturbed = 0;
        while (k.status() == SimplexStatus::Running && k.rounds() < 20000) {
            const int before = k.pivots();
            k.step();
            if (k.pivots() == before || !k.edgeWeightsInForce()) continue;
            const bool reset = frameworkJustReset(k);
            sinceReset = reset ? 0 : sinceReset + 1;
            if (k.inPhase1() || !k.perturbed()) continue;
            ++perturbedPivots;
            resetsWhilePerturbed += reset ? 1 : 0;
            longest = std::max(longest, sinceReset);
        }
        ASSERT_EQ(k.status(), SimplexStatus::Optimal) << every;
        EXPECT_NEAR(k.phase2Objective(), oracle.objective, 1e-9 * (1.0 + std::fabs(oracle.objective))) << every;
        EXPECT_LT(feedlp::maxViolation(lp, k.columnValues()), 1e-9) << every;
        ASSERT_GT(perturbedPivots, 4 * kEvery) << every << ": phase 2 did not run perturbed for long";
        if (every > 0) {
            EXPECT_LT(longest, kEvery) << "pivots of a perturbed phase 2 on one framework";
            EXPECT_GE(resetsWhilePerturbed, perturbedPivots / kEvery - 1);
        } else {
            EXPECT_GT(longest, 4 * kEvery) << "the program does not show the reset";
            EXPECT_EQ(resetsWhilePerturbed, 0);
        }
    }
}

// The long step of phase 1: rows of a lower limit above 0 start on their surplus columns, below 0, and
// one pivot of the repair phase lets such rows pass their limits (their values come back to 0 and go on
// above it, basic all along) while the sum of what lies below 0 still falls. The step ends where that
// slope turns, or where a value within its bounds blocks. Programs of a few rows, taken as large ones.
TEST(SolverKernelLargeStart, TheLongStepPassesRowsThatComeBackToTheirLimits) {
    struct Case {
        const char* what;
        std::vector<std::vector<double>> ge;  // rows a y + b w >= rhs, as {a, b, rhs}
        double yAtMost;                       // an upper row y <= this (0: none)
        std::vector<double> cost;             // of y and w
        double y;                             // y after the first pivot
        int leaving;                          // the row it leaves from
        int passed;                           // rows above their limits after it, still on their surplus columns
        int below;                            // rows still below their limits
        double objective;
    };
    const std::vector<Case> cases = {
        {"every break point passed",
         {{1, 0, 1}, {1, 0, 2}, {1, 0, 3}, {1, 0, 4}, {1, 0, 5}, {1, 0, 6}}, 0.0, {1, 1}, 6.0, 5, 5, 0, 6.0},
        {"the slope turns at the fifth break point: a row below its limit goes further below",
         {{1, 0, 1}, {1, 0, 2}, {1, 0, 3}, {1, 0, 4}, {1, 0, 5}, {1, 0, 6}, {-1, 1, 1}}, 0.0, {1, 1}, 5.0, 4, 4, 2, 13.0},
        {"a row within its bounds blocks before the slope turns",
         {{1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 1, 4}, {1, 1, 5}, {1, 1, 6}}, 3.5, {1, 2}, 3.5, 6, 3, 3, 8.5},
    };
    for (const Case& c : cases) {
        PlainLp lp;
        lp.n = 2;
        lp.cost = c.cost;
        for (const std::vector<double>& r : c.ge) lp.addRow({r[0], r[1]}, feedlp::Rel::Ge, r[2]);
        if (c.yAtMost > 0.0) lp.addRow({1, 0}, feedlp::Rel::Le, c.yAtMost);
        const int ge = static_cast<int>(c.ge.size());
        KernelSettings s;
        s.largeFromRows = 1;
        s.crashBasis = false;
        RevisedSimplex k(feedlp::toKernelProblem(lp), s);
        ASSERT_TRUE(k.repairing()) << c.what << ": the rows start below their limits";
        for (int i = 0; i < ge; ++i) {
            ASSERT_EQ(k.basis()[i], lp.n + i) << c.what << ": row " << i << " starts on its surplus column";
            ASSERT_EQ(k.basicValues()[i], -c.ge[i][2]) << c.what;
        }
        while (k.pivots() == 0 && k.status() == SimplexStatus::Running) k.step();
        ASSERT_EQ(k.enteringColumn(), 0) << c.what;
        EXPECT_EQ(k.leavingRow(), c.leaving) << c.what;
        EXPECT_EQ(k.basis()[c.leaving], 0) << c.what;
        EXPECT_NEAR(k.basicValues()[c.leaving], c.y, 1e-12) << c.what;
        int passed = 0, below = 0;
        for (int i = 0; i < ge; ++i) {
            if (i == c.leaving) continue;
            EXPECT_EQ(k.basis()[i], lp.n + i) << c.what << ": row " << i << " keeps its surplus column";
            const double surplus = c.ge[i][0] * c.y - c.ge[i][2];  // w is still 0
            EXPECT_NEAR(k.basicValues()[i], surplus, 1e-12) << c.what << ": row " << i;
            passed += surplus > 0.0 ? 1 : 0;
            below += surplus < 0.0 ? 1 : 0;
        }
        EXPECT_EQ(passed, c.passed) << c.what;
        EXPECT_EQ(below, c.below) << c.what;
        ASSERT_EQ(k.run(), SimplexStatus::Optimal) << c.what;
        EXPECT_NEAR(k.phase2Objective(), c.objective, 1e-9) << c.what;
        EXPECT_LE(k.violation(), KernelSettings{}.checkTolerance) << c.what;
    }
}

}  // namespace simplex_large_start_test
}  // namespace
