// Tests of the revised simplex kernel: the rounding of its products, the pricing and ratio-test rules
// with their tie-breaks, the in-place inverse update, the phases, unboundedness, anti-cycling and the
// iteration cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/solver/simplex/basis_inverse.h"
#include "core/solver/simplex/pricing.h"
#include "core/solver/simplex/ratio_test.h"
#include "core/solver/simplex/simplex_kernel.h"
#include "core/text/number_text.h"
#include "tests/fixtures/lp/feed_lp.h"

namespace {
namespace simplex_kernel_test {

using feedlp::PlainLp;
using feedlp::Rel;
using simplex::KernelSettings;
using simplex::RevisedSimplex;
using simplex::SimplexStatus;

namespace {

PlainLp makeLp(int n, std::vector<double> cost) {
    PlainLp lp;
    lp.n = n;
    lp.cost = std::move(cost);
    return lp;
}

RevisedSimplex kernelOf(const PlainLp& lp, KernelSettings settings = {}) {
    return RevisedSimplex(feedlp::toKernelProblem(lp), settings);
}

// Beale's cycling example: with the most-negative entering rule and the smallest-basic-column exit
// rule the basis returns to the start after six degenerate pivots.
PlainLp bealeCyclingLp() {
    PlainLp lp = makeLp(4, {-0.75, 150.0, -0.02, 6.0});
    lp.addRow({0.25, -60.0, -0.04, 9.0}, Rel::Le, 0.0);
    lp.addRow({0.5, -90.0, -0.02, 3.0}, Rel::Le, 0.0);
    lp.addRow({0.0, 0.0, 1.0, 0.0}, Rel::Le, 1.0);
    return lp;
}

}  // namespace

TEST(SolverKernelRounding, KernelRoundingIsTheSystemRounding) {
    ScopedNumericSettings run(kSolveRealTolerance, kSolveIntegerDigits);
    const struct {
        double x;
        int n;
    } cases[] = {{2.5, 0},       {-2.5, 0},         {-2.7, 0},        {1.005, 2},       {-1.15, 2},
                 {0.125, 2},     {0.0, 3},          {1e-16, 14},      {4.9e-15, 14},    {5e-15, 14},
                 {-5e-15, 14},   {0.1 + 0.2, 14},   {-0.1 - 0.2, 14}, {123.456789, 8},  {-5e-9, 8},
                 {4.99e-9, 8},   {3000.123456789012345, 14}, {1e17, 14}, {-2.0 / 3.0, 14}, {1.0 / 3.0, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(simplex::roundDigits(c.x, c.n), MROUND(c.x, c.n)) << "x=" << c.x << " n=" << c.n;
}

// The dense rows of a program and the list of its non-zero entries make the same matrix, in both
// of its compressed forms: rows shorter than the first read 0 at their end, entries past the first
// row's width are left out, and a zero of either sign is no entry. Laid out again in the room of a
// larger matrix (as the next solve's program is), the rows make the same matrix: nothing of the
// earlier one is left.
TEST(SolverKernelMatrix, DenseRowsAndTheirEntriesMakeTheSameMatrix) {
    using simplex::SparseMatrix;
    const struct {
        const char* what;
        std::vector<std::vector<double>> rows;
        std::vector<SparseMatrix::Entry> entries;
        int cols;
    } cases[] = {
        {"no rows", {}, {}, 0},
        {"a row of zeros", {{0.0, -0.0, 0.0}}, {}, 3},
        {"a feed program's shape",
         {{88.0, 89.0, 0.0, -1.0, 1.0, 0.0}, {0.0, 12.5, 3.0, 0.0, 0.0, 1.0}, {1.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
         {{0, 0, 88.0}, {0, 1, 89.0}, {0, 3, -1.0}, {0, 4, 1.0}, {1, 1, 12.5}, {1, 2, 3.0}, {1, 5, 1.0}, {2, 0, 1.0}},
         6},
        {"ragged rows", {{1.0, 2.0, 3.0}, {4.0}, {0.0, 5.0, 6.0, 7.0}}, {{0, 0, 1.0}, {0, 1, 2.0}, {0, 2, 3.0}, {1, 0, 4.0}, {2, 1, 5.0}, {2, 2, 6.0}}, 3},
    };
    const SparseMatrix larger = SparseMatrix::fromDenseRows(
        {{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0}, {8.0, 9.0, 1.0, 2.0, 3.0, 4.0, 5.0}, {6.0, 7.0, 8.0, 9.0, 1.0, 2.0, 3.0},
         {4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 1.0}});
    for (const auto& c : cases) {
        for (const bool again : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (again ? ", in the room of a larger matrix" : ""));
            SparseMatrix dense = SparseMatrix::fromDenseRows(c.rows);
            if (again) {
                SparseMatrix reused = larger;
                reused.assignDenseRows(c.rows);
                dense = std::move(reused);
            }
            const SparseMatrix listed = SparseMatrix::fromEntries(static_cast<int>(c.rows.size()), c.cols, c.entries);
            ASSERT_EQ(dense.rows(), listed.rows());
            ASSERT_EQ(dense.cols(), listed.cols());
            ASSERT_EQ(dense.nonZeros(), listed.nonZeros());
            EXPECT_EQ(dense.colRow(), listed.colRow());
            EXPECT_EQ(dense.colValue(), listed.colValue());
            EXPECT_EQ(dense.rowCol(), listed.rowCol());
            EXPECT_EQ(dense.rowValue(), listed.rowValue());
            for (int j = 0; j < dense.cols(); ++j) {
                EXPECT_EQ(dense.colBegin(j), listed.colBegin(j)) << "column " << j;
                EXPECT_EQ(dense.colEnd(j), listed.colEnd(j)) << "column " << j;
            }
            for (int i = 0; i < dense.rows(); ++i) {
                EXPECT_EQ(dense.rowBegin(i), listed.rowBegin(i)) << "row " << i;
                EXPECT_EQ(dense.rowEnd(i), listed.rowEnd(i)) << "row " << i;
                for (int j = 0; j < dense.cols(); ++j) {
                    const double expected = j < static_cast<int>(c.rows[i].size()) ? c.rows[i][j] : 0.0;
                    EXPECT_EQ(dense.at(i, j), expected) << "entry " << i << ", " << j;
                }
            }
        }
    }
}

TEST(SolverKernelPricing, EnteringColumnRules) {
    const double tol = 1e-15;
    const struct {
        std::vector<double> rcost;
        int mostNegative;
        int firstNegative;
    } cases[] = {
        {{-1.0, -3.0, -3.0, 2.0}, 1, 0},  // equal most negative: the lower column enters
        {{3.0, -1.0}, 1, 1},              // the largest magnitude is positive: the most negative enters
        {{-2.0, 2.5, -2.0}, 0, 0},
        {{0.0, 1.0}, -1, -1},             // nothing negative: no entering column
        {{-1e-16, 0.0}, -1, -1},          // below the tolerance counts as 0
        {{0.0, -1e-8, -5.0}, 2, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(simplex::chooseMostNegative(c.rcost, tol), c.mostNegative);
        EXPECT_EQ(simplex::chooseFirstNegative(c.rcost, tol), c.firstNegative);
    }
}

namespace {

// The weighted choice as a plain walk: every candidate's quotient formed and compared.
int plainLargestScore(const std::vector<int>& cand, const std::vector<double>& dj, const std::vector<double>& w,
                      double half, const std::vector<std::uint8_t>& refused, const std::vector<int>& excluded) {
    int best = -1;
    double bestScore = 0.0;
    for (int k = 0; k < static_cast<int>(cand.size()); ++k) {
        const int d = cand[k];
        if (!(dj[d] < -half)) continue;
        const double score = dj[d] * dj[d] / w[d];
        if (best >= 0 && !(score > bestScore)) continue;
        if (refused[d] || std::find(excluded.begin(), excluded.end(), d) != excluded.end()) continue;
        best = k;
        bestScore = score;
    }
    return best;
}

}  // namespace

TEST(SolverKernelPricing, WeightedChoiceIsThePlainWalksChoice) {
    // Columns 0-9 as candidates in the order given; the scores v^2 / w.
    const double nan = std::nan("");
    const double below1 = std::nextafter(1.0, 0.0);
    const struct {
        std::vector<int> cand;
        std::vector<double> dj, w;
        std::vector<int> refused, excluded;
        int expected;
        double half = 0.5e-8;
    } cases[] = {
        // equal scores: the first position
        {{0, 1, 2, 3, 4}, {-1, -2, -2, -1, -2}, {1, 4, 4, 1, 4}, {}, {}, 0},
        // a later score above by one unit of the last place is taken (w just below 1)
        {{0, 1, 2, 3, 4, 5}, {-1, -1, -1, -1, -1, -1}, {1, 1, 1, 1, 1, below1}, {}, {}, 5},
        {{0, 1, 2, 3, 4, 5, 6}, {-1, -1, -1, -1, -1, -1, -1}, {1, 1, below1, 1, 1, below1, 1}, {}, {}, 2},
        // not below -half, refused and excluded columns pass, however large their scores
        {{0, 1, 2, 3, 4, 5, 6, 7}, {-1, -9, -8, -7, 5, -1e-9, -2, -3}, {1, 1, 1, 1, 1, 1e-30, 1, 1}, {1}, {2, 3}, 7},
        // a weight that is not a number: the first candidate keeps it, a later one never wins
        {{0, 1, 2, 3, 4}, {-1, -3, -1, -1, -1}, {nan, 1, 1, 1, 1}, {}, {}, 0},
        {{0, 1, 2, 3, 4}, {-3, -1, -1, -1, -4}, {1, nan, 1, 1, 1}, {}, {}, 4},
        {{0, 1, 2, 3, 4}, {-1, nan, -1, -1, -1}, {1, 1, 1, 1, below1}, {}, {}, 4},
        // squares and bounds out of the normal range: tiny and huge values, infinite scores
        {{0, 1, 2, 3, 4, 5}, {-1e-160, -2e-160, -1e-160, -3e-160, -1e-160, -1e-160}, {1, 1, 1e-300, 1, 1, 1}, {}, {}, 2, 0.0},
        {{0, 1, 2, 3, 4, 5}, {-1e200, -1e200, -1e-200, -2e200, -1, -3e200}, {1, 1, 1, 1, 1e-12, 1}, {}, {}, 0},
        {{0, 1, 2, 3, 4, 5}, {-1e150, -1e150, -1e150, -1e150, -1e150, -1e150}, {1e10, 1e10, 1e10, 1e10, 1e10, 9e9}, {}, {}, 5},
        // candidates out of column order, fewer than four, none
        {{9, 3, 7}, {0, 0, 0, -2, 0, 0, 0, -2, 0, -1}, std::vector<double>(10, 1.0), {}, {}, 1},
        {{}, {}, {}, {}, {}, -1},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, std::vector<double>(9, 0.0), std::vector<double>(9, 1.0), {}, {}, -1},
    };
    int caseNo = 0;
    for (const auto& c : cases) {
        const double half = c.half;
        std::vector<std::uint8_t> refused(c.dj.size(), 0);
        for (int d : c.refused) refused[d] = 1;
        const int got = simplex::largestWeightedScore(c.cand.data(), static_cast<int>(c.cand.size()), c.dj.data(),
                                                      c.w.data(), half, refused.data(), c.excluded.data(),
                                                      static_cast<int>(c.excluded.size()));
        EXPECT_EQ(got, c.expected) << "case " << caseNo;
        EXPECT_EQ(got, plainLargestScore(c.cand, c.dj, c.w, half, refused, c.excluded)) << "case " << caseNo;
        ++caseNo;
    }

    // Random sets whose scores crowd together: values and weights from a few steps apart by units of
    // the last place, so that most quotients are near the best one.
    std::uint32_t state = 7u;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int trial = 0; trial < 3000; ++trial) {
        const int n = 1 + static_cast<int>(next() % 40);
        std::vector<int> cand;
        std::vector<double> dj(n), w(n);
        std::vector<std::uint8_t> refused(n, 0);
        std::vector<int> excluded;
        for (int d = 0; d < n; ++d) {
            if (next() % 5 != 0) cand.push_back(d);
            double v = -1.0 - 0x1p-50 * static_cast<double>(next() % 4);
            if (next() % 7 == 0) v = 0.25;
            double wd = 1.0;
            for (std::uint32_t s = next() % 4; s > 0; --s) wd = std::nextafter(wd, 2.0);
            if (next() % 3 == 0) wd = std::ldexp(wd, static_cast<int>(next() % 7) - 3);
            dj[d] = v;
            w[d] = wd;
            if (next() % 13 == 0) refused[d] = 1;
            if (next() % 17 == 0 && excluded.size() < 3) excluded.push_back(d);
        }
        const int got = simplex::largestWeightedScore(cand.data(), static_cast<int>(cand.size()), dj.data(), w.data(),
                                                      0.5e-8, refused.data(), excluded.data(),
                                                      static_cast<int>(excluded.size()));
        ASSERT_EQ(got, plainLargestScore(cand, dj, w, 0.5e-8, refused, excluded)) << "trial " << trial;
    }
}

TEST(SolverKernelPricing, ReducedCostsRoundedAndArtificialColumnsNeverPriced) {
    // Columns: x0, x1, artificial 2.
    const auto A = simplex::SparseMatrix::fromDenseRows({{1.0, 2.0, 1.0}, {3.0, 0.0, 0.0}});
    std::vector<int> nonbasic;
    simplex::collectNonbasic({-1, -1, -1}, {0, 0, 1}, nonbasic);
    ASSERT_EQ(nonbasic, (std::vector<int>{0, 1}));
    std::vector<double> rcost;
    simplex::computeReducedCosts(A, {1.0, 1.0, 1.0}, {-0.333333333333333, 0.1}, nonbasic, KernelSettings{}, rcost);
    // 1 - 0.333333333333333 + 0.3 rounded to 8 decimals; 1 - 0.666666666666666 rounded to 8 decimals.
    EXPECT_DOUBLE_EQ(rcost[0], 0.96666667);
    EXPECT_DOUBLE_EQ(rcost[1], 0.33333333);
}

TEST(SolverKernelRatioTest, LeavingRowRules) {
    const double nan = simplex::kNoRatio;
    const struct {
        const char* what;
        std::vector<double> d, xB;
        std::vector<int> basis;
        std::vector<std::uint8_t> zeroArtificial;  // empty: phase 1
        int leaving;
        double ratio;
    } cases[] = {
        {"smallest ratio", {1.0, 2.0}, {4.0, 2.0}, {5, 6}, {}, 1, 1.0},
        {"equal ratios: smallest basic column", {1.0, 1.0}, {2.0, 2.0}, {9, 4}, {}, 1, 2.0},
        {"zero ratio is a candidate", {1.0, 1.0}, {0.0, 3.0}, {3, 2}, {}, 0, 0.0},
        {"a negative basic value blocks at once", {1.0, 1.0}, {-0.5, 3.0}, {3, 2}, {}, 0, 0.0},
        {"no positive entry: unbounded", {-1.0, 0.0}, {1.0, 1.0}, {3, 2}, {}, -1, nan},
        {"an entry at noise level is no pivot", {1e-12, 0.5}, {0.0, 1.0}, {3, 2}, {}, 1, 2.0},
        {"a basic value at noise level below 0 counts as 0", {1.0, 1.0}, {-1e-12, 3.0}, {3, 2}, {}, 0, 0.0},
        {"an artificial kept at 0 leaves whatever its sign", {-0.5, 1.0}, {0.0, 2.0}, {7, 1}, {1, 0}, 0, 0.0},
        {"without artificial rows a negative entry is no candidate", {-0.5, 1.0}, {0.0, 2.0}, {7, 1}, {0, 0}, 1, 2.0},
    };
    for (const auto& c : cases) {
        simplex::RatioTestInput in;
        in.d = &c.d;
        in.xB = &c.xB;
        in.basis = &c.basis;
        if (!c.zeroArtificial.empty()) in.zeroArtificialRow = &c.zeroArtificial;
        std::vector<double> ratio;
        const auto r = simplex::ratioTest(in, KernelSettings{}, ratio);
        EXPECT_EQ(r.leavingRow, c.leaving) << c.what;
        if (c.leaving >= 0) { EXPECT_DOUBLE_EQ(r.ratio, c.ratio) << c.what; }
        ASSERT_EQ(ratio.size(), c.d.size());
    }
}

TEST(SolverKernelInverse, UpdateIsEtaTimesInverseWithZeroSnap) {
    KernelSettings settings;
    simplex::BasisInverse inv(2, settings);
    // Old pivot row 0 = (1, 1); row 1 = (0.3 + 4e-15, 0.3 + 3e-14); eta column (1, -0.3).
    inv.setForTest(0, 1, 1.0);
    inv.setForTest(1, 0, 0.3 + 4e-15);
    inv.setForTest(1, 1, 0.3 + 3e-14);
    inv.update(0, {1.0, -0.3});
    EXPECT_EQ(inv.at(0, 0), 1.0);
    EXPECT_EQ(inv.at(0, 1), 1.0);
    EXPECT_EQ(inv.at(1, 0), 0.0) << "a residue below 1e-14 is stored as 0";
    EXPECT_NEAR(inv.at(1, 1), 3e-14, 1e-15) << "a residue of 1e-14 or more stays";
    EXPECT_NE(inv.at(1, 1), 0.0);
}

namespace {

// Largest |inverse x basis - identity| entry, relative to the size of the terms of that entry.
double inverseResidual(const RevisedSimplex& k) {
    const auto& A = k.problem().A;
    const int m = k.rows();
    double worst = 0.0;
    for (int i = 0; i < m; ++i) {
        for (int c = 0; c < m; ++c) {
            const int col = k.basis()[c];
            double s = 0.0, size = 0.0;
            for (int p = A.colBegin(col); p < A.colEnd(col); ++p) {
                const double t = k.inverse().at(i, A.colRow()[p]) * A.colValue()[p];
                s += t;
                size += std::fabs(t);
            }
            worst = std::max(worst, std::fabs(s - (i == c ? 1.0 : 0.0)) / (1.0 + size));
        }
    }
    return worst;
}

}  // namespace

TEST(SolverKernelInverse, StaysTheInverseOfTheBasisOverARun) {
    for (std::uint32_t seed : {1u, 4u, 7u}) {
        const PlainLp lp = feedlp::feedShapedLp(feedlp::FeedShape{.feeds = 30, .nutrients = 15}, seed);
        RevisedSimplex k = kernelOf(lp);
        ASSERT_EQ(k.run(), SimplexStatus::Optimal);
        ASSERT_GT(k.pivots(), 5);
        EXPECT_LT(inverseResidual(k), 1e-9) << "seed " << seed;
    }
}

TEST(SolverKernelInverse, RecomputedInverseKeepsTheRunOnItsWay) {
    // A check after every pivot that always finds drift: the inverse is recomputed from the basis each
    // time, and the run must end at the same optimum with a true inverse.
    KernelSettings always;
    always.residualCheckInterval = 1;
    always.residualTolerance = -1.0;
    for (std::uint32_t seed : {2u, 5u}) {
        const PlainLp lp = feedlp::feedShapedLp(feedlp::FeedShape{.feeds = 30, .nutrients = 15, .combinations = 2}, seed);
        RevisedSimplex plain = kernelOf(lp);
        RevisedSimplex refreshed = kernelOf(lp, always);
        ASSERT_EQ(plain.run(), SimplexStatus::Optimal);
        ASSERT_EQ(refreshed.run(), SimplexStatus::Optimal);
        EXPECT_GT(refreshed.reinversions(), 10);
        EXPECT_EQ(plain.reinversions(), 0) << "a feed formula keeps its inverse true without help";
        EXPECT_NEAR(refreshed.phase2Objective(), plain.phase2Objective(), 1e-9 * std::fabs(plain.phase2Objective()));
        EXPECT_LT(inverseResidual(refreshed), 1e-12);
        EXPECT_LT(feedlp::maxViolation(lp, refreshed.columnValues()), 1e-12);
    }
}

TEST(SolverKernelAccuracy, FullPrecisionProductsKeepFeedProgramsFeasible) {
    // Contents in the thousands (energy) beside contents in hundredths make inverse entries of 1e-4 and
    // less; products rounded to 14 decimals keep only ten digits of them.
    // Both without the residual checks, which would hide the difference by recomputing the inverse.
    KernelSettings plain;
    plain.residualCheckInterval = 0;
    KernelSettings fixedPoint = plain;
    fixedPoint.roundDigits = 14;
    double worstDefault = 0.0;
    int fixedPointFaults = 0;  // runs that end without the optimum or off the rows
    for (std::uint32_t seed = 1; seed <= 7; ++seed) {
        const PlainLp lp = feedlp::feedShapedLp(feedlp::FeedShape{.feeds = 30, .nutrients = 15}, seed);
        const feedlp::GlpkResult oracle = feedlp::solveWithGlpk(lp);
        ASSERT_EQ(oracle.status, GLP_OPT);
        RevisedSimplex k = kernelOf(lp, plain);
        ASSERT_EQ(k.run(), SimplexStatus::Optimal);
        EXPECT_NEAR(k.phase2Objective(), oracle.objective, 1e-12 * std::fabs(oracle.objective)) << "seed " << seed;
        worstDefault = std::max(worstDefault, feedlp::maxViolation(lp, k.columnValues()));
        RevisedSimplex f = kernelOf(lp, fixedPoint);
        if (f.run() != SimplexStatus::Optimal || feedlp::maxViolation(lp, f.columnValues()) > 1e-9) ++fixedPointFaults;
    }
    EXPECT_LT(worstDefault, 1e-11);
    EXPECT_GT(fixedPointFaults, 0) << "fixed-point products lose accuracy";
}

TEST(SolverKernelPhases, OnlyUpperRowsSwitchInTheFirstRoundWithoutPivot) {
    PlainLp lp = makeLp(2, {-1.0, -2.0});
    lp.addRow({1.0, 1.0}, Rel::Le, 4.0);
    lp.addRow({1.0, 0.0}, Rel::Le, 3.0);
    RevisedSimplex k = kernelOf(lp);
    EXPECT_EQ(k.step(), SimplexStatus::Running);
    EXPECT_FALSE(k.inPhase1());
    EXPECT_EQ(k.pivots(), 0);
    EXPECT_TRUE(k.optimal()) << "the switch sets the optimum flag";
    EXPECT_EQ(k.run(), SimplexStatus::Optimal);
    const auto x = k.columnValues();
    EXPECT_DOUBLE_EQ(x[0], 0.0);
    EXPECT_DOUBLE_EQ(x[1], 4.0);
}

TEST(SolverKernelPhases, ArtificialBasicAtZeroGoesOnToPhase2ButAtHalfIsInfeasible) {
    // x0 + x1 = 1 and a second row that is the first one doubled (redundant: its artificial stays
    // basic at 0) or asks for 1.5 (its artificial stays at 0.5).
    const struct {
        double secondRhs;
        double secondFactor;
        SimplexStatus status;
        bool optimal;
    } cases[] = {{2.0, 2.0, SimplexStatus::Optimal, true}, {1.5, 1.0, SimplexStatus::Infeasible, false}};
    for (const auto& c : cases) {
        PlainLp lp = makeLp(2, {1.0, 2.0});
        lp.addRow({1.0, 1.0}, Rel::Eq, 1.0);
        lp.addRow({c.secondFactor, c.secondFactor}, Rel::Eq, c.secondRhs);
        RevisedSimplex k = kernelOf(lp);
        EXPECT_EQ(k.run(), c.status) << c.secondRhs;
        EXPECT_EQ(k.optimal(), c.optimal);
        bool artificialBasic = false;
        for (int i = 0; i < k.rows(); ++i) artificialBasic |= k.problem().artificial[k.basis()[i]] != 0;
        EXPECT_TRUE(artificialBasic) << "the second row's artificial column is still basic";
        if (c.optimal) {
            EXPECT_DOUBLE_EQ(k.columnValues()[0], 1.0);
            EXPECT_DOUBLE_EQ(k.phase2Objective(), 1.0);
        }
    }
}

TEST(SolverKernelPhases, UnboundedWhenTheEnteringColumnHasNoPositiveEntry) {
    PlainLp lp = makeLp(2, {-1.0, 0.0});
    lp.addRow({1.0, -1.0}, Rel::Le, 1.0);
    RevisedSimplex k = kernelOf(lp);
    EXPECT_EQ(k.run(), SimplexStatus::Unbounded);
    EXPECT_FALSE(k.optimal());
    EXPECT_EQ(k.enteringColumn(), 1);
}

TEST(SolverKernelPhases, StopEndsTheRunWithoutOptimum) {
    const PlainLp lp = feedlp::feedShapedLp(feedlp::FeedShape{}, 3);
    RevisedSimplex k = kernelOf(lp);
    k.step();
    k.step();
    k.stop();
    EXPECT_EQ(k.status(), SimplexStatus::Stopped);
    EXPECT_FALSE(k.optimal());
    EXPECT_EQ(k.step(), SimplexStatus::Stopped) << "a stopped run makes no more rounds";
    EXPECT_EQ(k.rounds(), 2);
}

TEST(SolverKernelCycling, DegenerateCycleEndsAtTheOptimumAndTheCapStopsARunThatCycles) {
    const PlainLp lp = bealeCyclingLp();
    const feedlp::GlpkResult oracle = feedlp::solveWithGlpk(lp);
    ASSERT_EQ(oracle.status, GLP_OPT);

    RevisedSimplex k = kernelOf(lp);
    EXPECT_EQ(k.run(), SimplexStatus::Optimal);
    EXPECT_NEAR(k.phase2Objective(), oracle.objective, 1e-9);
    EXPECT_LT(feedlp::maxViolation(lp, k.columnValues()), 1e-9);

    KernelSettings noPerturbation;
    noPerturbation.degenerateRunBeforePerturbation = 0;
    RevisedSimplex cycling = kernelOf(lp, noPerturbation);
    EXPECT_EQ(cycling.run(), SimplexStatus::IterationLimit) << "the plain rules cycle on this program";
    EXPECT_EQ(cycling.rounds(), cycling.iterationCap());
    EXPECT_FALSE(cycling.optimal());
}

}  // namespace simplex_kernel_test
}  // namespace
