#pragma once
// Explicit inverse of the basis, kept dense (m x m, row-major) and updated in place after every pivot
// by the eta column of the pivot: only the entries in the rows of the eta column's non-zeros and the
// columns of the old pivot row's non-zeros change. Every product is rounded to the run's decimals
// before it is summed, and an updated entry that falls below the zero threshold is stored as 0.
#include <vector>

#include "core/simplex/kernel_types.h"

namespace simplex {

class BasisInverse {
public:
    BasisInverse() = default;
    // The m x m identity.
    BasisInverse(int m, const KernelSettings& settings);

    int size() const { return m_; }
    double at(int i, int j) const { return data_[static_cast<std::size_t>(i) * m_ + j]; }
    const double* row(int i) const { return data_.data() + static_cast<std::size_t>(i) * m_; }

    // d = inverse x column q of A: d[i] is the sum, over the non-zeros A[j][q] in ascending j with
    // inverse[i][j] not 0, of the rounded product inverse[i][j] x A[j][q].
    void ftran(const SparseMatrix& A, int q, std::vector<double>& d) const;

    // Negated simplex multipliers: pi[i] is the sum, over rows j in ascending order with cb[j] not 0
    // and inverse[j][i] not 0, of the rounded -(cb[j] x inverse[j][i]).
    void negatedMultipliers(const std::vector<double>& cb, std::vector<double>& pi) const;

    // New inverse = eta matrix x old inverse, for the pivot in row r with eta column e: the old row r
    // is cleared, then every entry (i, j) with e[i] and old row r [j] not 0 gets the rounded product
    // e[i] x old[j] added; a result below the zero threshold becomes 0.0.
    void update(int r, const std::vector<double>& eta);

    // Direct write, for tests of the update rule only.
    void setForTest(int i, int j, double value) { data_[static_cast<std::size_t>(i) * m_ + j] = value; }

private:
    int m_ = 0;
    double scale_ = 0.0;
    double eqTol_ = 1e-15;
    double zero_ = 1e-14;
    std::vector<double> data_;
    std::vector<double> oldRow_;
    std::vector<int> oldRowNz_;
};

}  // namespace simplex
