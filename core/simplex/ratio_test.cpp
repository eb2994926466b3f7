#include "core/simplex/ratio_test.h"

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
    for (int i = 0; i < m; ++i) {
        const bool zeroArtificial = in.zeroArtificialRow && (*in.zeroArtificialRow)[i];
        if (zeroArtificial && std::fabs(d[i]) > settings.pivotTolerance) {
            ratio[i] = 0.0;
            continue;
        }
        if (d[i] <= settings.pivotTolerance) continue;
        const double x = xB[i];
        if (std::fabs(x) < tol || (x < 0.0 && x > -settings.feasibilityTolerance))
            ratio[i] = 0.0;
        else
            ratio[i] = roundAt(x / d[i], scale);
    }
    RatioTestResult result;
    for (int i = 0; i < m; ++i) {
        if (std::isnan(ratio[i]) || ratio[i] <= -tol) continue;
        if (result.leavingRow < 0 || ratio[i] < result.ratio - tol) {
            result.leavingRow = i;
            result.ratio = ratio[i];
        }
    }
    if (result.leavingRow < 0) return result;
    for (int i = 0; i < m; ++i) {
        if (std::isnan(ratio[i]) || ratio[i] <= -tol) continue;
        if (std::fabs(ratio[i] - result.ratio) < tol && basis[i] < basis[result.leavingRow]) result.leavingRow = i;
    }
    return result;
}

}  // namespace simplex
