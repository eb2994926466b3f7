#include "core/solver/simplex/pricing.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
            addColumnPairProducts(A, yy, d0, d1, h0, h1);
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
        if (scale > 0.0) {
            const int end = A.colEnd(d);
            for (int p = A.colBegin(d); p < end; ++p)
                if (yy[rowIdx[p]] != 0.0) h += roundAt(val[p] * yy[rowIdx[p]], scale);
        } else {
            h = addColumnProducts(A, yy, d, h);
        }
        rcost[k] = roundAt(h, rscale);
        if (unrounded) unrounded[d] = h;
    }
}

namespace {
// A candidate's score (a quotient) is formed only when its square may beat the best score so far times
// its weight: by this margin below that product, in the normal range of doubles.
constexpr double kScoreBoundMargin = 1.0 - 0x1p-40;
constexpr double kScoreBoundLeast = 0x1p-1000;
constexpr double kScoreBoundMost = 0x1p+1000;
}  // namespace

int largestWeightedScore(const int* candidates, int count, const double* dj, const double* weight, double half,
                         const std::uint8_t* refused, const int* excluded, int excludedCount) {
    // While v^2 <= best x w x (1 - 2^-40) with that bound in the normal range, the exact v^2 / w lies
    // below best (each of the two products rounds by at most a relative 2^-53), so the rounded
    // quotient is at most best and cannot be greater: it need not be formed. Where the machine has
    // SSE2 the columns are tested four at a time without a branch, and a group with a column that
    // passes goes through the test and the choice column by column, in order (a best raised within
    // the group only makes the test stricter).
    int best = -1;
    double bestScore = 0.0;
    double top = -1.0;  // bestScore once a column is chosen; below 0 every candidate is divided
    auto consider = [&](int k) {
        const int d = candidates[k];
        const double v = dj[d];
        const double wd = weight[d];
        const double vv = v * v;
        const double bound = top * wd * kScoreBoundMargin;
        const bool normal = bound >= kScoreBoundLeast && bound <= kScoreBoundMost;
        if (!(v < -half) || (vv <= bound && normal)) return;
        const double score = vv / wd;
        if (best >= 0 && !(score > bestScore)) return;
        if (refused[d]) return;
        if (std::find(excluded, excluded + excludedCount, d) != excluded + excludedCount) return;
        best = k;
        bestScore = score;
        top = score;
    };
    int k = 0;
#if defined(__SSE2__)
    const __m128d negHalf = _mm_set1_pd(-half);
    const __m128d margin = _mm_set1_pd(kScoreBoundMargin);
    const __m128d least = _mm_set1_pd(kScoreBoundLeast);
    const __m128d most = _mm_set1_pd(kScoreBoundMost);
    for (; k + 4 <= count; k += 4) {
        const __m128d topLanes = _mm_set1_pd(top);
        auto pass = [&](int at) {
            const __m128d v = _mm_set_pd(dj[candidates[at + 1]], dj[candidates[at]]);
            const __m128d wd = _mm_set_pd(weight[candidates[at + 1]], weight[candidates[at]]);
            const __m128d bound = _mm_mul_pd(_mm_mul_pd(topLanes, wd), margin);
            const __m128d normal = _mm_and_pd(_mm_cmpge_pd(bound, least), _mm_cmple_pd(bound, most));
            const __m128d beats = _mm_cmpnle_pd(_mm_mul_pd(v, v), bound);  // also when not a number
            // passes: below -half, and beats or the bound is outside the normal range
            const __m128d held = _mm_andnot_pd(beats, normal);
            return _mm_andnot_pd(held, _mm_cmplt_pd(v, negHalf));
        };
        if (_mm_movemask_pd(_mm_or_pd(pass(k), pass(k + 2))) == 0) continue;
        for (int i = k; i < k + 4; ++i) consider(i);
    }
#endif
    for (; k < count; ++k) consider(k);
    return best;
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
