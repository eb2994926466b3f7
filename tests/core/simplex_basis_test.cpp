// Tests of the factored basis of the simplex kernel: the LU factorization (solves against known
// inverses, solves both ways on random sparse bases, refusal of singular bases), the eta updates and
// the refactorization after many of them, the refactorization schedule, the choice between the
// factored form and the explicit inverse, and whole runs of the kernel on the factored form against
// the explicit inverse and against GLPK.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/solver/simplex/basis_inverse.h"
#include "core/solver/simplex/lu_factor.h"
#include "core/solver/simplex/simplex_kernel.h"
#include "tests/fixtures/lp/feed_lp.h"

namespace {
namespace simplex_basis_test {

using simplex::FactoredBasis;
using simplex::KernelBasis;
using simplex::KernelSettings;
using simplex::LuFactor;
using simplex::RevisedSimplex;
using simplex::SimplexStatus;
using simplex::SparseMatrix;
using Form = simplex::KernelSettings::BasisForm;

namespace {

using Dense = std::vector<std::vector<double>>;

std::vector<int> allColumns(int n) {
    std::vector<int> cols(n);
    for (int j = 0; j < n; ++j) cols[j] = j;
    return cols;
}

std::vector<double> unit(int m, int i) {
    std::vector<double> e(m, 0.0);
    e[i] = 1.0;
    return e;
}

// Largest |B x - b| over the rows, relative to 1 + the size of the row's terms; B the columns `cols`
// of A, x by column position.
double ftranResidual(const SparseMatrix& A, const std::vector<int>& cols, const std::vector<double>& x,
                     const std::vector<double>& b) {
    std::vector<double> lhs(A.rows(), 0.0), size(A.rows(), 0.0);
    for (std::size_t c = 0; c < cols.size(); ++c)
        for (int p = A.colBegin(cols[c]); p < A.colEnd(cols[c]); ++p) {
            lhs[A.colRow()[p]] += A.colValue()[p] * x[c];
            size[A.colRow()[p]] += std::fabs(A.colValue()[p] * x[c]);
        }
    double worst = 0.0;
    for (int i = 0; i < A.rows(); ++i)
        worst = std::max(worst, std::fabs(lhs[i] - b[i]) / (1.0 + size[i] + std::fabs(b[i])));
    return worst;
}

// Largest |y B - c| over the column positions, relative in the same way; y by row.
double btranResidual(const SparseMatrix& A, const std::vector<int>& cols, const std::vector<double>& y,
                     const std::vector<double>& c) {
    double worst = 0.0;
    for (std::size_t k = 0; k < cols.size(); ++k) {
        double s = 0.0, size = 0.0;
        for (int p = A.colBegin(cols[k]); p < A.colEnd(cols[k]); ++p) {
            s += y[A.colRow()[p]] * A.colValue()[p];
            size += std::fabs(y[A.colRow()[p]] * A.colValue()[p]);
        }
        worst = std::max(worst, std::fabs(s - c[k]) / (1.0 + size + std::fabs(c[k])));
    }
    return worst;
}

// A sparse program matrix shaped like the kernel's: `structural` random sparse columns, then one unit
// column per row. Structural column j has an entry in row j % m that outweighs the rest of the column,
// so that a basis of structural columns with distinct such rows, filled up with unit columns, is far
// from singular.
SparseMatrix randomProgramMatrix(int m, int structural, double density, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<SparseMatrix::Entry> entries;
    for (int j = 0; j < structural; ++j) {
        for (int i = 0; i < m; ++i)
            if (u(rng) < density) entries.push_back({i, j, std::round((u(rng) * 200.0 - 100.0) * 1e4) / 1e4});
        entries.push_back({j % m, j, 100.0 * (m + 1) + 50.0 * u(rng)});
    }
    for (int i = 0; i < m; ++i) entries.push_back({i, structural + i, u(rng) < 0.3 ? -1.0 : 1.0});
    return SparseMatrix::fromEntries(m, structural + m, std::move(entries));
}

// Moves a basis along `pivots` pivots the way the kernel does (entering column in terms of the basis,
// leaving row of the largest entry, eta column), updating `basis` and the representation.
template <class Basis>
void pivotAlong(const SparseMatrix& A, std::vector<int>& basis, Basis& rep, int pivots, std::uint32_t seed) {
    std::mt19937 rng(seed);
    const int m = A.rows();
    std::vector<double> d, eta(m);
    for (int t = 0; t < pivots; ++t) {
        int q;
        do {
            q = static_cast<int>(rng() % static_cast<std::uint32_t>(A.cols()));
        } while (std::find(basis.begin(), basis.end(), q) != basis.end());
        rep.ftran(A, q, d);
        int r = 0;
        for (int i = 1; i < m; ++i)
            if (std::fabs(d[i]) > std::fabs(d[r])) r = i;
        ASSERT_GT(std::fabs(d[r]), 1e-6);
        for (int i = 0; i < m; ++i) eta[i] = i == r ? 1.0 / d[r] : -(d[i] / d[r]);
        rep.update(r, eta);
        basis[r] = q;
    }
}

}  // namespace

TEST(SolverBasisLu, SolvesAgainstKnownInverses) {
    const struct {
        const char* what;
        Dense matrix;
        Dense inverse;
    } cases[] = {
        {"diagonal", {{2, 0, 0}, {0, 4, 0}, {0, 0, -0.5}}, {{0.5, 0, 0}, {0, 0.25, 0}, {0, 0, -2}}},
        {"upper triangular", {{1, 2, 0}, {0, 1, 3}, {0, 0, 1}}, {{1, -2, 6}, {0, 1, -3}, {0, 0, 1}}},
        {"zero diagonal: a permutation", {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
        {"dense, determinant 1", {{2, 3, 1}, {1, 2, 1}, {1, 1, 1}}, {{1, -2, 1}, {0, 1, -1}, {-1, 1, 1}}},
        {"slack and surplus columns beside a structural block",
         {{1, 0, 2, 1}, {0, -1, 1, 0}, {0, 0, 1, 1}, {0, 0, 1, 2}},
         {{1, 0, -3, 1}, {0, -1, 2, -1}, {0, 0, 2, -1}, {0, 0, -1, 1}}},
        // A tiny leading entry: pivoting on it would leave only a few correct digits.
        {"tiny leading entry", {{1e-13, 1}, {1, 1}},
         {{1.0 / (1e-13 - 1.0), -1.0 / (1e-13 - 1.0)}, {-1.0 / (1e-13 - 1.0), 1e-13 / (1e-13 - 1.0)}}},
    };
    for (const auto& c : cases) {
        const int m = static_cast<int>(c.matrix.size());
        const SparseMatrix A = SparseMatrix::fromDenseRows(c.matrix);
        LuFactor lu;
        ASSERT_TRUE(lu.factorize(A, allColumns(m), 1e-14)) << c.what;
        for (int j = 0; j < m; ++j) {
            std::vector<double> x = unit(m, j);
            lu.ftran(x);
            for (int i = 0; i < m; ++i) EXPECT_NEAR(x[i], c.inverse[i][j], 1e-15) << c.what << ": column " << j;
        }
        for (int i = 0; i < m; ++i) {
            std::vector<double> y = unit(m, i);
            lu.btran(y);
            for (int j = 0; j < m; ++j) EXPECT_NEAR(y[j], c.inverse[i][j], 1e-15) << c.what << ": row " << i;
        }
    }
}

TEST(SolverBasisLu, RandomSparseBasesSolveBothWays) {
    const struct {
        int m;
        int structural;
        double density;
    } shapes[] = {{12, 20, 0.5}, {60, 80, 0.15}, {150, 200, 0.05}, {40, 40, 1.0}};
    for (const auto& s : shapes) {
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            const SparseMatrix A = randomProgramMatrix(s.m, s.structural, s.density, seed);
            // A basis of structural columns and unit columns, in a scrambled order of positions.
            std::mt19937 rng(seed);
            std::vector<int> basis;
            std::vector<char> covered(s.m, 0);
            for (int j = 0; j < s.m && static_cast<int>(basis.size()) < s.m / 2; j += 2) {
                basis.push_back(j);
                covered[j] = 1;
            }
            for (int i = 0; i < s.m; ++i)
                if (!covered[i]) basis.push_back(s.structural + i);
            std::shuffle(basis.begin(), basis.end(), rng);
            LuFactor lu;
            ASSERT_TRUE(lu.factorize(A, basis, 1e-14)) << s.m << "/" << seed;
            std::uniform_real_distribution<double> u(-10.0, 10.0);
            std::vector<double> b(s.m), c(s.m);
            for (double& v : b) v = u(rng);
            for (double& v : c) v = u(rng);
            std::vector<double> x = b, y = c;
            lu.ftran(x);
            lu.btran(y);
            EXPECT_LT(ftranResidual(A, basis, x, b), 1e-11) << s.m << "/" << seed;
            EXPECT_LT(btranResidual(A, basis, y, c), 1e-11) << s.m << "/" << seed;
        }
    }
}

TEST(SolverBasisLu, SingularAndNearSingularBasesAreRefused) {
    const struct {
        const char* what;
        Dense matrix;
        std::vector<int> cols;
        bool singular;
    } cases[] = {
        {"empty column", {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}}, {0, 1, 2}, true},
        {"empty row", {{1, 2, 0}, {0, 0, 0}, {0, 1, 1}}, {0, 1, 2}, true},
        {"the same column twice", {{1, 2, 0}, {3, 1, 0}, {0, 1, 1}}, {0, 0, 2}, true},
        {"proportional columns", {{1, 2, 0}, {3, 6, 0}, {1, 2, 1}}, {0, 1, 2}, true},
        {"a column the sum of two others", {{1, 2, 3}, {4, 5, 9}, {7, 8, 15}}, {0, 1, 2}, true},
        {"dependent up to rounding noise", {{1, 1 + 1e-15, 0}, {3, 3, 0}, {0, 0, 1}}, {0, 1, 2}, true},
        {"a column index out of range", {{1, 0}, {0, 1}}, {0, 2}, true},
        {"nearly dependent but well inside precision", {{1, 1 + 1e-6, 0}, {3, 3, 0}, {0, 0, 1}}, {0, 1, 2}, false},
    };
    for (const auto& c : cases) {
        const SparseMatrix A = SparseMatrix::fromDenseRows(c.matrix);
        LuFactor lu;
        EXPECT_EQ(lu.factorize(A, c.cols, 1e-14), !c.singular) << c.what;
        if (c.singular) { EXPECT_EQ(lu.size(), 0) << c.what << ": nothing usable is left"; }
    }
}

TEST(SolverBasisFactored, EtaUpdatesFollowThePivotsAndRefactorizationAgrees) {
    // Long runs of random pivots on the eta file alone, beside the
    // explicit inverse taking the same pivots: the eta file must stand for the basis as well as the
    // explicit inverse does, and a refactorization must then agree with it and be true to the basis.
    const struct {
        int m;
        int structural;
        double density;
        int pivots;
    } cases[] = {{20, 30, 0.4, 60}, {80, 120, 0.08, 200}, {40, 70, 0.9, 120}};
    KernelSettings factoredSettings;
    factoredSettings.basisForm = Form::Factored;
    factoredSettings.refactorInterval = 0;
    KernelSettings denseSettings;
    denseSettings.basisForm = Form::DenseInverse;
    for (const auto& c : cases) {
        const SparseMatrix A = randomProgramMatrix(c.m, c.structural, c.density, 7u + c.m);
        std::vector<int> basis(c.m);
        for (int i = 0; i < c.m; ++i) basis[i] = c.structural + i;
        KernelBasis factored(c.m, factoredSettings), dense(c.m, denseSettings);
        // The starting basis is the unit columns, some of them -1: both start from it.
        ASSERT_TRUE(factored.reinvert(A, basis));
        ASSERT_TRUE(dense.reinvert(A, basis));
        // Structural column q enters in the position of the column that holds its dominant row
        // (q % m), so that the basis stays far from singular over the whole run.
        std::mt19937 pick(3);
        std::vector<double> d, dd, eta(c.m), etaDense(c.m);
        for (int t = 0; t < c.pivots; ++t) {
            int q;
            do {
                q = static_cast<int>(pick() % static_cast<std::uint32_t>(c.structural));
            } while (std::find(basis.begin(), basis.end(), q) != basis.end());
            int r = 0;
            for (int pos = 0; pos < c.m; ++pos) {
                const int col = basis[pos];
                if ((col < c.structural ? col % c.m : col - c.structural) == q % c.m) r = pos;
            }
            factored.ftran(A, q, d);
            dense.ftran(A, q, dd);
            for (int i = 0; i < c.m; ++i) {
                eta[i] = i == r ? 1.0 / d[r] : -(d[i] / d[r]);
                etaDense[i] = i == r ? 1.0 / dd[r] : -(dd[i] / dd[r]);
            }
            factored.update(r, eta);
            dense.update(r, etaDense);
            basis[r] = q;
        }
        ASSERT_EQ(factored.factoredForm().etaCount(), c.pivots);

        std::mt19937 rng(5);
        std::uniform_real_distribution<double> u(-10.0, 10.0);
        std::vector<double> b(c.m), cb(c.m);
        for (double& v : b) v = u(rng);
        for (double& v : cb) v = u(rng);
        auto residuals = [&](const KernelBasis& rep, std::vector<double>& x, std::vector<double>& pi) {
            rep.solve(b, x);
            rep.negatedMultipliers(cb, pi);
            for (double& v : pi) v = -v;
            double worstRow = 0.0;
            std::vector<double> row(c.m);
            for (int i = 0; i < c.m; ++i) {
                for (int j = 0; j < c.m; ++j) row[j] = rep.at(i, j);
                worstRow = std::max(worstRow, btranResidual(A, basis, row, unit(c.m, i)));
            }
            return std::vector<double>{ftranResidual(A, basis, x, b), btranResidual(A, basis, pi, cb), worstRow};
        };
        std::vector<double> xEta, piEta, xDense, piDense, xFresh, piFresh;
        const std::vector<double> etaResiduals = residuals(factored, xEta, piEta);
        const std::vector<double> denseResiduals = residuals(dense, xDense, piDense);
        for (int k = 0; k < 3; ++k) {
            EXPECT_LT(etaResiduals[k], 1e-10) << c.m << ", residual " << k;
            EXPECT_LE(etaResiduals[k], 10.0 * denseResiduals[k] + 1e-13) << c.m << ", residual " << k;
        }

        ASSERT_TRUE(factored.reinvert(A, basis));
        EXPECT_EQ(factored.factoredForm().etaCount(), 0);
        const std::vector<double> freshResiduals = residuals(factored, xFresh, piFresh);
        EXPECT_LT(freshResiduals[0], 1e-14) << c.m;
        EXPECT_LT(freshResiduals[1], 1e-14) << c.m;
        // Rows of the inverse lose their entries below the zero threshold: at most that threshold
        // times the largest column sum of the matrix.
        double columnSum = 0.0;
        for (int j = 0; j < A.cols(); ++j) {
            double sum = 0.0;
            for (int p = A.colBegin(j); p < A.colEnd(j); ++p) sum += std::fabs(A.colValue()[p]);
            columnSum = std::max(columnSum, sum);
        }
        EXPECT_LT(freshResiduals[2], 2.0 * factoredSettings.inverseZero * columnSum + 1e-14) << c.m;
        for (int i = 0; i < c.m; ++i) {
            EXPECT_NEAR(xFresh[i], xEta[i], std::fabs(xDense[i] - xFresh[i]) * 10.0 + 1e-12 * (1.0 + std::fabs(xFresh[i])));
            EXPECT_NEAR(piFresh[i], piEta[i], std::fabs(piDense[i] - piFresh[i]) * 10.0 + 1e-12 * (1.0 + std::fabs(piFresh[i])));
        }
    }
}

TEST(SolverBasisFactored, PairedSolveGivesWhatTheTwoSolvesGiveBitForBit) {
    // The update that also hands out the new pivot row and the multipliers of the basis before the
    // pivot (one walk through the etas and factors for both) must give exactly, bit for bit, what the
    // update followed by a row of the inverse, and the multipliers taken before the update, give: the
    // kernel's pivots depend on every bit of them. Two bases take the same pivots, one each way, from a
    // factorization with real L and U parts, with basic costs that are sparse, dense or all 0.
    const int m = 60, structural = 90;
    const SparseMatrix A = randomProgramMatrix(m, structural, 0.12, 29u);
    KernelSettings settings;
    std::vector<int> basis(m);
    for (int i = 0; i < m; ++i) basis[i] = i < 40 ? i : structural + i;
    FactoredBasis separate(m, settings), paired(m, settings);
    ASSERT_TRUE(separate.reinvert(A, basis));
    ASSERT_TRUE(paired.reinvert(A, basis));
    std::mt19937 pick(11);
    std::uniform_real_distribution<double> u(-5.0, 5.0);
    std::vector<double> d, eta(m), cb(m), piSeparate, rowSeparate, piPaired, rowPaired;
    std::vector<int> nonZeros;
    for (int t = 0; t < 45; ++t) {
        int q;
        do {
            q = static_cast<int>(pick() % static_cast<std::uint32_t>(structural));
        } while (std::find(basis.begin(), basis.end(), q) != basis.end());
        int r = 0;
        for (int pos = 0; pos < m; ++pos) {
            const int col = basis[pos];
            if ((col < structural ? col % m : col - structural) == q % m) r = pos;
        }
        separate.ftran(A, q, d);
        nonZeros.clear();
        for (int i = 0; i < m; ++i) {
            eta[i] = i == r ? 1.0 / d[r] : -(d[i] / d[r]);
            if (i != r && d[i] != 0.0) nonZeros.push_back(i);
        }
        const int kind = t % 3;  // sparse, dense, or no basic cost at all
        for (int i = 0; i < m; ++i) cb[i] = kind == 2 ? 0.0 : (kind == 1 || i % 7 == t % 7) ? u(pick) : 0.0;
        separate.negatedMultipliers(cb, piSeparate);
        separate.update(r, eta, nonZeros);
        separate.inverseRow(r, rowSeparate);
        paired.updateWithRowAndMultipliers(r, eta, nonZeros, rowPaired, cb, piPaired);
        basis[r] = q;
        ASSERT_EQ(rowPaired.size(), rowSeparate.size());
        ASSERT_EQ(piPaired.size(), piSeparate.size());
        for (int i = 0; i < m; ++i) {
            EXPECT_EQ(std::signbit(rowPaired[i]), std::signbit(rowSeparate[i])) << "pivot " << t << ", row " << i;
            EXPECT_EQ(rowPaired[i], rowSeparate[i]) << "pivot " << t << ", row " << i;
            EXPECT_EQ(piPaired[i], piSeparate[i]) << "pivot " << t << ", multiplier " << i;
        }
        if (t == 30) {
            // A refactorization in the middle: both go on from the same fresh factors.
            ASSERT_TRUE(separate.reinvert(A, basis));
            ASSERT_TRUE(paired.reinvert(A, basis));
        }
    }
    EXPECT_GT(paired.factor().nonZeros(), static_cast<std::size_t>(m));  // the factors are not the identity
}

TEST(SolverBasisFactored, PreviousFactorsTakenBackActAsAFreshFactorization) {
    // A basis factorized before another (a start given up after a crash) takes its factors back
    // instead of factorizing again: every solve and the refactorization rule's weighing must then be
    // what a fresh factorization of it gives, bit for bit; factors of another basis, factors with a
    // pivot on top or lost to a failed factorization are never taken back.
    const int m = 50, structural = 80;
    const SparseMatrix A = randomProgramMatrix(m, structural, 0.15, 41u);
    KernelSettings settings;
    std::vector<int> start(m), crashed(m);
    for (int i = 0; i < m; ++i) {
        start[i] = i < 20 ? i : structural + i;
        crashed[i] = i < 35 ? i : structural + i;
    }
    FactoredBasis restored(m, settings), fresh(m, settings);
    EXPECT_FALSE(restored.restorePrevious(start));  // nothing factorized before
    ASSERT_TRUE(restored.reinvert(A, start));
    ASSERT_TRUE(restored.reinvert(A, crashed));
    EXPECT_FALSE(restored.restorePrevious(crashed));  // the previous factors are of `start`
    ASSERT_TRUE(restored.restorePrevious(start));
    ASSERT_TRUE(fresh.reinvert(A, start));
    EXPECT_FALSE(restored.restorePrevious(start));  // now they are of `crashed`
    EXPECT_GT(restored.factor().nonZeros(), static_cast<std::size_t>(m));

    std::vector<int> basis = start;
    std::mt19937 pick(5);
    std::vector<double> dRestored, dFresh, eta(m), rowRestored, rowFresh;
    for (int t = 0; t < 25; ++t) {
        int q;
        do {
            q = static_cast<int>(pick() % static_cast<std::uint32_t>(structural));
        } while (std::find(basis.begin(), basis.end(), q) != basis.end());
        restored.ftran(A, q, dRestored);
        fresh.ftran(A, q, dFresh);
        ASSERT_EQ(dRestored, dFresh) << "pivot " << t;
        int r = 0;
        for (int i = 1; i < m; ++i)
            if (std::fabs(dFresh[i]) > std::fabs(dFresh[r])) r = i;
        for (int i = 0; i < m; ++i) eta[i] = i == r ? 1.0 / dFresh[r] : -(dFresh[i] / dFresh[r]);
        restored.update(r, eta);
        fresh.update(r, eta);
        basis[r] = q;
        restored.inverseRow(r, rowRestored);
        fresh.inverseRow(r, rowFresh);
        ASSERT_EQ(rowRestored, rowFresh) << "pivot " << t;
        EXPECT_EQ(restored.updateOutgrown(), fresh.updateOutgrown()) << "pivot " << t;
    }
    EXPECT_FALSE(restored.restorePrevious(crashed));  // pivots came since

    // A factorization that fails leaves no previous factors to take back.
    std::vector<int> singular = start;
    singular[1] = singular[0];
    ASSERT_TRUE(restored.reinvert(A, start));
    EXPECT_FALSE(restored.reinvert(A, singular));
    EXPECT_FALSE(restored.restorePrevious(start));
}

TEST(SolverBasisFactored, EntryReadsFollowEveryUpdateAndZeroSnap) {
    // The kept row of the inverse must not outlive an update; the columns the factored form produces
    // carry no entries below the zero threshold.
    KernelSettings settings;
    const SparseMatrix A = SparseMatrix::fromDenseRows({{2, 1, 1, 0}, {1, 3, 0, 1}});
    FactoredBasis fb(2, settings);
    EXPECT_EQ(fb.at(0, 0), 1.0);
    EXPECT_EQ(fb.at(0, 1), 0.0);
    // Column 0 enters in row 0: d = (2, 1), eta = (1/2, -1/2).
    std::vector<double> d;
    fb.ftran(A, 0, d);
    ASSERT_EQ(d, (std::vector<double>{2.0, 1.0}));
    fb.update(0, {0.5, -0.5});
    EXPECT_EQ(fb.at(0, 0), 0.5) << "the row read before the update is not reused";
    EXPECT_EQ(fb.at(0, 1), 0.0);
    EXPECT_EQ(fb.at(1, 0), -0.5);
    EXPECT_EQ(fb.at(1, 1), 1.0);

    // An entering column whose terms cancel to rounding noise in one row (0.1 - 0.3 / 3 is 1.4e-17 in
    // doubles): the noise is stored as 0.
    const SparseMatrix B = SparseMatrix::fromDenseRows({{3, 0.3, 0}, {1, 0.1, 1}});
    FactoredBasis fb2(2, settings);
    std::vector<int> basis{0, 2};
    ASSERT_TRUE(fb2.reinvert(B, basis));
    fb2.ftran(B, 1, d);
    EXPECT_NEAR(d[0], 0.1, 1e-16);
    EXPECT_EQ(d[1], 0.0) << "a residue below the threshold";
    std::vector<double> x;
    fb2.solve({0.3, 0.1}, x);
    EXPECT_NE(x[1], 0.0) << "basic values are not snapped";
}

TEST(SolverBasisSchedule, RefactorizationComesEveryIntervalAndAFailedOneKeepsTheEtas) {
    KernelSettings settings;
    settings.basisForm = Form::Factored;
    settings.refactorInterval = 3;
    settings.refactorOnGrowth = false;
    const int m = 10;
    const SparseMatrix A = randomProgramMatrix(m, 15, 0.4, 11u);
    std::vector<int> basis(m);
    for (int i = 0; i < m; ++i) basis[i] = 15 + i;
    KernelBasis kb(m, settings);
    ASSERT_TRUE(kb.factored());
    ASSERT_TRUE(kb.reinvert(A, basis));
    pivotAlong(A, basis, kb, 2, 1u);
    EXPECT_FALSE(kb.refactorDue());
    pivotAlong(A, basis, kb, 1, 2u);
    EXPECT_TRUE(kb.refactorDue());

    // A singular basis list: the refactorization fails, the etas and the inverse stay as they were.
    const double before = kb.at(3, 4);
    std::vector<int> broken = basis;
    broken[1] = broken[0];
    EXPECT_FALSE(kb.refactor(A, broken));
    EXPECT_EQ(kb.refactorizations(), 0);
    EXPECT_EQ(kb.factoredForm().etaCount(), 3);
    EXPECT_EQ(kb.at(3, 4), before);
    EXPECT_FALSE(kb.refactorDue()) << "the next try waits another interval";
    EXPECT_FALSE(kb.reinvert(A, broken));
    EXPECT_EQ(kb.factoredForm().etaCount(), 3);
    pivotAlong(A, basis, kb, 3, 3u);
    EXPECT_TRUE(kb.refactorDue());
    EXPECT_TRUE(kb.refactor(A, basis));
    EXPECT_EQ(kb.refactorizations(), 1);
    EXPECT_EQ(kb.factoredForm().etaCount(), 0);
    EXPECT_FALSE(kb.refactorDue());
    std::vector<double> row(m);
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < m; ++j) row[j] = kb.at(i, j);
        EXPECT_LT(btranResidual(A, basis, row, unit(m, i)), 1e-11);
    }
}

TEST(SolverBasisSchedule, SettingsChooseTheForm) {
    const struct {
        Form form;
        int rows;
        int roundDigits;
        bool factored;
    } cases[] = {
        {Form::Automatic, 249, -1, false}, {Form::Automatic, 250, -1, true}, {Form::Factored, 3, -1, true},
        {Form::DenseInverse, 900, -1, false}, {Form::Factored, 900, 14, false}, {Form::Automatic, 900, 14, false},
    };
    for (const auto& c : cases) {
        KernelSettings settings;
        settings.basisForm = c.form;
        settings.roundDigits = c.roundDigits;
        const KernelBasis kb(c.rows, settings);
        EXPECT_EQ(kb.factored(), c.factored) << c.rows << " rows, digits " << c.roundDigits;
        EXPECT_EQ(kb.size(), c.rows);
        EXPECT_EQ(kb.at(c.rows - 1, c.rows - 1), 1.0) << "both start as the identity";
    }
}

namespace {

// The form with a fixed refactorization interval (0: only when the residual check asks), or with
// the default rule (refactorization when the update has outgrown its worth) for -1.
KernelSettings formSettings(Form form, int refactorInterval = 50) {
    KernelSettings s;
    s.basisForm = form;
    s.refactorInterval = std::max(refactorInterval, 0);
    s.refactorOnGrowth = refactorInterval < 0;
    return s;
}

// Largest |row i of the inverse x basis column c - (i == c)|, relative to the size of its terms.
double inverseResidual(const RevisedSimplex& k) {
    const auto& A = k.problem().A;
    const int m = k.rows();
    double worst = 0.0;
    std::vector<double> row(m);
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < m; ++j) row[j] = k.inverse().at(i, j);
        for (int c = 0; c < m; ++c) {
            const int col = k.basis()[c];
            double s = 0.0, size = 0.0;
            for (int p = A.colBegin(col); p < A.colEnd(col); ++p) {
                const double t = row[A.colRow()[p]] * A.colValue()[p];
                s += t;
                size += std::fabs(t);
            }
            worst = std::max(worst, std::fabs(s - (i == c ? 1.0 : 0.0)) / (1.0 + size));
        }
    }
    return worst;
}

}  // namespace

TEST(SolverBasisKernel, FactoredAndDenseFormsMakeTheSamePivots) {
    // The basis form changes only the rounding, so on feed programs (no near-ties at 8 decimals of a
    // reduced cost or 14 of a ratio) both make the same pivots, round by round.
    std::vector<feedlp::PlainLp> programs;
    for (std::uint32_t seed = 1; seed <= 12; ++seed)
        programs.push_back(feedlp::feedShapedLp(feedlp::FeedShape{.feeds = 40, .nutrients = 20, .combinations = 2}, seed));
    programs.push_back(feedlp::multiMixLp(
        3, feedlp::FeedShape{.feeds = 20, .nutrients = 10, .ratios = 1, .groups = 2, .combinations = 1, .feedLimits = 4}, 31));
    for (const auto& lp : programs) {
        RevisedSimplex dense(feedlp::toKernelProblem(lp), formSettings(Form::DenseInverse));
        RevisedSimplex factored(feedlp::toKernelProblem(lp), formSettings(Form::Factored, 5));
        ASSERT_FALSE(dense.inverse().factored());
        ASSERT_TRUE(factored.inverse().factored());
        int round = 0;
        while (dense.status() == SimplexStatus::Running && factored.status() == SimplexStatus::Running) {
            dense.step();
            factored.step();
            ++round;
            ASSERT_EQ(factored.enteringColumn(), dense.enteringColumn()) << lp.name << " round " << round;
            ASSERT_EQ(factored.leavingRow(), dense.leavingRow()) << lp.name << " round " << round;
        }
        EXPECT_EQ(factored.status(), SimplexStatus::Optimal) << lp.name;
        EXPECT_EQ(factored.status(), dense.status()) << lp.name;
        EXPECT_EQ(factored.rounds(), dense.rounds()) << lp.name;
        EXPECT_GT(factored.refactorizations(), 0) << lp.name;
        EXPECT_NEAR(factored.phase2Objective(), dense.phase2Objective(), 1e-10 * std::fabs(dense.phase2Objective()));
    }
}

TEST(SolverBasisKernel, FactoredRunsAgreeWithGlpk) {
    // Seeded programs of several shapes on the factored form, with refactorization intervals from
    // every pivot to never, and with the residual check finding drift after every pivot.
    KernelSettings always = formSettings(Form::Factored, 0);
    always.residualCheckInterval = 1;
    always.residualTolerance = -1.0;
    // Without scheduled refactorization the eta file grows over the whole run and the inverse it
    // stands for drifts further from the basis (the basic values are still kept true by the check).
    const struct {
        const char* what;
        KernelSettings settings;
        double inverseTolerance;
    } runs[] = {
        {"default rule", formSettings(Form::Factored, -1), 1e-9},
        {"every 50 pivots", formSettings(Form::Factored), 1e-9},
        {"every pivot", formSettings(Form::Factored, 1), 1e-9},
        {"every 7 pivots", formSettings(Form::Factored, 7), 1e-9},
        {"only on drift", formSettings(Form::Factored, 0), 1e-7},
        {"drift found at every check", always, 1e-9},
    };
    std::vector<feedlp::PlainLp> programs;
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        programs.push_back(feedlp::feedShapedLp(feedlp::FeedShape{.feeds = 15 + 5 * static_cast<int>(seed % 6),
                                                                  .nutrients = 8 + static_cast<int>(seed % 9),
                                                                  .combinations = static_cast<int>(seed % 3),
                                                                  .fixedShare = (seed % 4 == 0) ? 0.3 : 0.0},
                                                700u + seed));
    }
    for (std::uint32_t seed : {41u, 42u})
        programs.push_back(feedlp::multiMixLp(
            4, feedlp::FeedShape{.feeds = 25, .nutrients = 12, .ratios = 1, .groups = 2, .combinations = 1, .feedLimits = 5},
            seed));
    for (const auto& lp : programs) {
        const feedlp::GlpkResult oracle = feedlp::solveWithGlpk(lp);
        ASSERT_EQ(oracle.status, GLP_OPT) << lp.name;
        for (const auto& run : runs) {
            RevisedSimplex k(feedlp::toKernelProblem(lp), run.settings);
            ASSERT_TRUE(k.inverse().factored());
            ASSERT_EQ(k.run(), SimplexStatus::Optimal) << lp.name << ", " << run.what;
            std::vector<double> x = k.columnValues();
            x.resize(lp.n);
            EXPECT_NEAR(feedlp::objectiveOf(lp, x), oracle.objective, 1e-9 * std::max(1.0, std::fabs(oracle.objective)))
                << lp.name << ", " << run.what;
            EXPECT_LT(feedlp::maxViolation(lp, x), 1e-9) << lp.name << ", " << run.what;
            EXPECT_LT(inverseResidual(k), run.inverseTolerance) << lp.name << ", " << run.what;
            if (run.settings.residualTolerance < 0.0) { EXPECT_EQ(k.reinversions(), k.pivots()) << lp.name; }
            if (run.settings.refactorInterval == 1) { EXPECT_EQ(k.refactorizations(), k.pivots()) << lp.name; }
        }
    }
}

}  // namespace simplex_basis_test
}  // namespace
