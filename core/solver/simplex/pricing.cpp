#include "core/solver/simplex/pricing.h"

#include <cmath>

namespace simplex {

void collectNonbasic(const std::vector<int>& basicRow, const std::vector<std::uint8_t>& artificial,
                     std::vector<int>& nonbasic) {
    const int n = static_cast<int>(basicRow.size());
    nonbasic.resize(n);
    int count = 0;
    for (int j = 0; j < n; ++j) {
        nonbasic[count] = j;
        count += (basicRow[j] < 0) & (artificial[j] == 0);
    }
    nonbasic.resize(count);
}

void computeReducedCosts(const SparseMatrix& A, const std::vector<double>& cost, const std::vector<double>& pi,
                         const std::vector<int>& nonbasic, const KernelSettings& settings,
                         std::vector<double>& rcost, double* unrounded) {
    const double scale = productScale(settings.roundDigits);
    const double rscale = powerOfTen(settings.reducedCostDigits);
    const double tol = settings.equalTolerance;
    // Multipliers equal to 0 under the tolerance take no part; with them cleared, a product of a zero
    // multiplier adds exactly 0 and the sum needs no test (the matrix holds no zeros).
    thread_local std::vector<double> y;
    y.assign(pi.begin(), pi.end());
    for (double& v : y)
        if (std::fabs(v) < tol) v = 0.0;
    const int* rowIdx = A.colRow().data();
    const double* val = A.colValue().data();
    const double* yy = y.data();
    rcost.resize(nonbasic.size());
    const std::size_t count = nonbasic.size();
    std::size_t k = 0;
    if (scale == 0.0) {
        // Two columns at a time: each column's terms are still summed in row order, but the two sums
        // run side by side instead of waiting on each other.
        for (; k + 1 < count; k += 2) {
            const int d0 = nonbasic[k], d1 = nonbasic[k + 1];
            double h0 = cost[d0], h1 = cost[d1];
            int p0 = A.colBegin(d0), p1 = A.colBegin(d1);
            const int e0 = A.colEnd(d0), e1 = A.colEnd(d1);
            for (; p0 < e0 && p1 < e1; ++p0, ++p1) {
                h0 += val[p0] * yy[rowIdx[p0]];
                h1 += val[p1] * yy[rowIdx[p1]];
            }
            for (; p0 < e0; ++p0) h0 += val[p0] * yy[rowIdx[p0]];
            for (; p1 < e1; ++p1) h1 += val[p1] * yy[rowIdx[p1]];
            rcost[k] = roundAt(h0, rscale);
            rcost[k + 1] = roundAt(h1, rscale);
            if (unrounded) {
                unrounded[d0] = h0;
                unrounded[d1] = h1;
            }
        }
    }
    for (; k < count; ++k) {
        const int d = nonbasic[k];
        double h = cost[d];
        const int end = A.colEnd(d);
        if (scale > 0.0) {
            for (int p = A.colBegin(d); p < end; ++p)
                if (yy[rowIdx[p]] != 0.0) h += roundAt(val[p] * yy[rowIdx[p]], scale);
        } else {
            for (int p = A.colBegin(d); p < end; ++p) h += val[p] * yy[rowIdx[p]];
        }
        rcost[k] = roundAt(h, rscale);
        if (unrounded) unrounded[d] = h;
    }
}

int chooseMostNegative(const std::vector<double>& rcost, double equalTolerance) {
    int best = -1;
    for (int k = 0; k < static_cast<int>(rcost.size()); ++k) {
        if (rcost[k] > -equalTolerance) continue;
        if (best < 0 || rcost[k] < rcost[best] - equalTolerance) best = k;
    }
    return best;
}

int chooseFirstNegative(const std::vector<double>& rcost, double equalTolerance) {
    for (int k = 0; k < static_cast<int>(rcost.size()); ++k)
        if (rcost[k] <= -equalTolerance) return k;
    return -1;
}

}  // namespace simplex
