#pragma once
// Ratio test of the revised simplex: which basic row leaves when a column enters.
#include <cstdint>
#include <limits>
#include <vector>

#include "core/solver/simplex/kernel_types.h"

namespace simplex {

// A ratio entry with no value (the row is no candidate).
inline constexpr double kNoRatio = std::numeric_limits<double>::quiet_NaN();

struct RatioTestInput {
    const std::vector<double>* d = nullptr;       // entering column in terms of the basis
    const std::vector<double>* xB = nullptr;      // basic values
    const std::vector<int>* basis = nullptr;      // basic column per row
    // Rows whose basic column is an artificial column kept at 0 after the phase switch; such a row is
    // a candidate with ratio 0 whatever the sign of its entry, so that the artificial leaves instead of
    // moving away from 0. Null in phase 1.
    const std::vector<std::uint8_t>* zeroArtificialRow = nullptr;
};

struct RatioTestResult {
    int leavingRow = -1;   // -1: no candidate (unbounded)
    double ratio = 0.0;    // the smallest ratio (the step length)
};

// Ratios of the rows with a positive entry (ratio[i] = rounded xB[i] / d[i], 0 when xB[i] is 0),
// kNoRatio elsewhere. Candidates are the rows whose ratio is at least 0; the leaving row is the one
// with the smallest ratio, and among equal smallest ratios the one whose basic column number is the
// smallest. Entries not above the pivot tolerance (relative to the column's largest entry) are no
// pivots; a negative basic value counts as 0, so that it blocks instead of moving further below 0.
RatioTestResult ratioTest(const RatioTestInput& in, const KernelSettings& settings, std::vector<double>& ratio);

}  // namespace simplex
