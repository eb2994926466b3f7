#include "core/simplex/basis_inverse.h"

#include <cmath>

namespace simplex {

BasisInverse::BasisInverse(int m, const KernelSettings& settings)
    : m_(m),
      scale_(productScale(settings.roundDigits)),
      eqTol_(settings.equalTolerance),
      zero_(settings.inverseZero),
      data_(static_cast<std::size_t>(m) * m, 0.0) {
    for (int i = 0; i < m; ++i) data_[static_cast<std::size_t>(i) * m + i] = 1.0;
    oldRow_.resize(m);
    oldRowNz_.reserve(m);
}

void BasisInverse::ftran(const SparseMatrix& A, int q, std::vector<double>& d) const {
    d.assign(m_, 0.0);
    const int begin = A.colBegin(q);
    const int end = A.colEnd(q);
    const int* rowIdx = A.colRow().data();
    const double* val = A.colValue().data();
    for (int i = 0; i < m_; ++i) {
        const double* r = row(i);
        double s = 0.0;
        for (int k = begin; k < end; ++k) {
            const double b = r[rowIdx[k]];
            if (std::fabs(b) < eqTol_ || std::fabs(val[k]) < eqTol_) continue;
            s += roundProduct(b * val[k], scale_);
        }
        d[i] = s;
    }
}

void BasisInverse::negatedMultipliers(const std::vector<double>& cb, std::vector<double>& pi) const {
    pi.assign(m_, 0.0);
    for (int j = 0; j < m_; ++j) {
        const double c = cb[j];
        if (std::fabs(c) < eqTol_) continue;
        const double* r = row(j);
        for (int i = 0; i < m_; ++i) {
            const double b = r[i];
            if (std::fabs(b) < eqTol_) continue;
            pi[i] += roundProduct(-(c * b), scale_);
        }
    }
}

void BasisInverse::update(int r, const std::vector<double>& eta) {
    double* pivotRow = data_.data() + static_cast<std::size_t>(r) * m_;
    oldRowNz_.clear();
    for (int j = 0; j < m_; ++j) {
        oldRow_[j] = pivotRow[j];
        if (std::fabs(pivotRow[j]) >= eqTol_) oldRowNz_.push_back(j);
        pivotRow[j] = 0.0;
    }
    for (int i = 0; i < m_; ++i) {
        const double e = eta[i];
        if (std::fabs(e) < eqTol_) continue;
        double* target = data_.data() + static_cast<std::size_t>(i) * m_;
        for (int j : oldRowNz_) {
            const double u = roundProduct(e * oldRow_[j], scale_);
            if (std::fabs(u) < eqTol_) continue;
            double v = target[j] + u;
            if (std::fabs(v) < zero_) v = 0.0;
            target[j] = v;
        }
    }
}

}  // namespace simplex
