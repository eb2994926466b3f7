#pragma once
// Pricing of the revised simplex: the non-basic columns, their reduced costs under the negated simplex
// multipliers, and the choice of the entering column.
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/solver/simplex/kernel_types.h"

namespace simplex {

// Every column that is neither basic (basicRow[j] >= 0) nor artificial, ascending.
void collectNonbasic(const std::vector<int>& basicRow, const std::vector<std::uint8_t>& artificial,
                     std::vector<int>& nonbasic);

// rcost[k] for column d = nonbasic[k]: cost[d] plus the rounded products A[l][d] x pi[l] over the
// non-zeros of column d in ascending row order (skipping pi[l] equal to 0), the whole rounded to the
// reduced-cost decimals. With `unrounded` (indexed by column) the sums before that rounding go there too.
void computeReducedCosts(const SparseMatrix& A, const std::vector<double>& cost, const std::vector<double>& pi,
                         const std::vector<int>& nonbasic, const KernelSettings& settings,
                         std::vector<double>& rcost, double* unrounded = nullptr);

// The sum computeReducedCosts() forms for column d, before its rounding, from the multipliers `pi`, each
// cleared below `tol` as it is read (and products kept in full precision): the same terms in the same
// order, so the same value to the last bit, without a cleared copy of every row for the few columns
// priced.
inline double reducedCostSumCleared(const SparseMatrix& A, const double* cost, const double* pi, double tol, int d) {
    const int* rowIdx = A.colRow().data();
    const double* val = A.colValue().data();
    double h = cost[d];
    const int end = A.colEnd(d);
    for (int p = A.colBegin(d); p < end; ++p) {
        const double y = pi[rowIdx[p]];
        h += val[p] * (std::fabs(y) < tol ? 0.0 : y);
    }
    return h;
}

// Adds to h0 column d0's products with y and to h1 column d1's, each over its entries in ascending row
// order; the two sums run side by side instead of waiting on each other.
inline void addColumnPairProducts(const SparseMatrix& A, const double* y, int d0, int d1, double& h0, double& h1) {
    const int* rowIdx = A.colRow().data();
    const double* val = A.colValue().data();
    int p0 = A.colBegin(d0), p1 = A.colBegin(d1);
    const int e0 = A.colEnd(d0), e1 = A.colEnd(d1);
    for (; p0 < e0 && p1 < e1; ++p0, ++p1) {
        h0 += val[p0] * y[rowIdx[p0]];
        h1 += val[p1] * y[rowIdx[p1]];
    }
    for (; p0 < e0; ++p0) h0 += val[p0] * y[rowIdx[p0]];
    for (; p1 < e1; ++p1) h1 += val[p1] * y[rowIdx[p1]];
}

// h plus column d's products with y, over its entries in ascending row order.
inline double addColumnProducts(const SparseMatrix& A, const double* y, int d, double h) {
    const int* rowIdx = A.colRow().data();
    const double* val = A.colValue().data();
    const int end = A.colEnd(d);
    for (int p = A.colBegin(d); p < end; ++p) h += val[p] * y[rowIdx[p]];
    return h;
}

// Weighted pricing (devex, steepest edge): the position k in candidates[0, count) of the largest score
// dj[d]^2 / weight[d] (d = candidates[k]) among the columns whose dj[d] lies below -half, that are not
// refused (refused[d] != 0) and not among excluded[0, excludedCount); the first such position on ties,
// and the first candidate whatever its score when no score compares greater; -1 when there is none.
// A quotient is formed only where it may beat the best score so far (see pricing.cpp); those formed are
// the ones a plain walk forms, so the answer is the plain walk's.
int largestWeightedScore(const int* candidates, int count, const double* dj, const double* weight, double half,
                         const std::uint8_t* refused, const int* excluded, int excludedCount);

// The position of the most negative reduced cost, the first one on ties; -1 when none is negative.
int chooseMostNegative(const std::vector<double>& rcost, double equalTolerance);
// The first position with a negative reduced cost (lowest column number); -1 when none.
int chooseFirstNegative(const std::vector<double>& rcost, double equalTolerance);

}  // namespace simplex
