#include "core/solver/simplex/ratio_test.h"

#include <algorithm>
#include <cmath>

namespace simplex {

RatioTestResult ratioTest(const RatioTestInput& in, const KernelSettings& settings, std::vector<double>& ratio) {
    const auto& d = *in.d;
    const auto& xB = *in.xB;
    const auto& basis = *in.basis;
    const int m = static_cast<int>(d.size());
    const double scale = powerOfTen(settings.ratioDigits);
    const double tol = settings.equalTolerance;
    ratio.assign(m, kNoRatio);
    RatioTestResult result;
    double* out = ratio.data();
    const std::uint8_t* zeroArtificial = in.zeroArtificialRow ? in.zeroArtificialRow->data() : nullptr;
    // The pivot tolerance is relative to the largest entry of the column (at least 1).
    double largest = 1.0;
    for (int i = 0; i < m; ++i) largest = std::max(largest, std::fabs(d[i]));
    const double pivotTol = settings.pivotTolerance * largest;
    for (int i = 0; i < m; ++i) {
        double r;
        if (zeroArtificial && zeroArtificial[i] && std::fabs(d[i]) > pivotTol) {
            r = 0.0;
        } else {
            if (d[i] <= pivotTol) continue;
            const double x = xB[i];
            // A negative basic value blocks at once (it must not move further from its bound).
            if (std::fabs(x) < tol || x < 0.0)
                r = 0.0;
            else
                r = roundAt(x / d[i], scale);
        }
        out[i] = r;
        if (r <= -tol) continue;  // a negative ratio is no candidate
        // The smallest ratio; among equal ones the smallest basic column.
        if (result.leavingRow < 0 || r < result.ratio - tol) {
            result.leavingRow = i;
            result.ratio = r;
        } else if (std::fabs(r - result.ratio) < tol && basis[i] < basis[result.leavingRow]) {
            result.leavingRow = i;
        }
    }
    return result;
}

}  // namespace simplex
