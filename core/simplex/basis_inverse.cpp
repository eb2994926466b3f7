#include "core/simplex/basis_inverse.h"

#include <algorithm>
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
    etaNz_.reserve(m);
    cbNz_.reserve(m);
}

void BasisInverse::ftran(const SparseMatrix& A, int q, std::vector<double>& d) const {
    d.assign(m_, 0.0);
    double* out = d.data();
    const int* rowIdx = A.colRow().data();
    const double* val = A.colValue().data();
    for (int k = A.colBegin(q); k < A.colEnd(q); ++k) {
        const double a = val[k];
        if (std::fabs(a) < eqTol_) continue;
        const double* col = column(rowIdx[k]);
        if (scale_ > 0.0) {
            for (int i = 0; i < m_; ++i)
                if (col[i] != 0.0) out[i] += roundAt(col[i] * a, scale_);
        } else {
            for (int i = 0; i < m_; ++i) out[i] += col[i] * a;
        }
    }
}

void BasisInverse::negatedMultipliers(const std::vector<double>& cb, std::vector<double>& pi) const {
    pi.assign(m_, 0.0);
    cbNz_.clear();
    for (int j = 0; j < m_; ++j)
        if (std::fabs(cb[j]) >= eqTol_) cbNz_.push_back(j);
    if (cbNz_.empty()) return;
    for (int i = 0; i < m_; ++i) {
        const double* col = column(i);
        double s = 0.0;
        if (scale_ > 0.0) {
            for (int j : cbNz_)
                if (col[j] != 0.0) s += roundAt(-(cb[j] * col[j]), scale_);
        } else {
            for (int j : cbNz_) s += -(cb[j] * col[j]);
        }
        pi[i] = s;
    }
}

void BasisInverse::update(int r, const std::vector<double>& eta) {
    oldRowNz_.clear();
    for (int j = 0; j < m_; ++j) {
        double& entry = data_[static_cast<std::size_t>(j) * m_ + r];
        oldRow_[j] = entry;
        if (entry != 0.0) oldRowNz_.push_back(j);
        entry = 0.0;
    }
    etaNz_.clear();
    for (int i = 0; i < m_; ++i)
        if (std::fabs(eta[i]) >= eqTol_) etaNz_.push_back(i);
    const double* e = eta.data();
    if (scale_ == 0.0 && 4 * etaNz_.size() > static_cast<std::size_t>(m_)) {
        // Dense eta column: a zero e[i] adds exactly 0 and leaves an entry that is already 0 or above
        // the threshold, so every row can take part without a test.
        for (int j : oldRowNz_) {
            double* col = column(j);
            const double o = oldRow_[j];
            for (int i = 0; i < m_; ++i) {
                const double v = col[i] + e[i] * o;
                col[i] = std::fabs(v) < zero_ ? 0.0 : v;
            }
        }
        return;
    }
    for (int j : oldRowNz_) {
        double* col = column(j);
        const double o = oldRow_[j];
        for (int i : etaNz_) {
            const double u = roundProduct(e[i] * o, scale_);
            if (u == 0.0) continue;
            const double v = col[i] + u;
            col[i] = std::fabs(v) < zero_ ? 0.0 : v;
        }
    }
}

bool BasisInverse::reinvert(const SparseMatrix& A, const std::vector<int>& basis) {
    const std::size_t m = static_cast<std::size_t>(m_);
    // Row-major working copies of the basis matrix and of its inverse-to-be.
    std::vector<double> w(m * m, 0.0);
    std::vector<double> inv(m * m, 0.0);
    for (std::size_t c = 0; c < m; ++c) {
        const int col = basis[c];
        for (int p = A.colBegin(col); p < A.colEnd(col); ++p) w[static_cast<std::size_t>(A.colRow()[p]) * m + c] = A.colValue()[p];
    }
    for (std::size_t i = 0; i < m; ++i) inv[i * m + i] = 1.0;
    for (std::size_t k = 0; k < m; ++k) {
        std::size_t pivotRow = k;
        double best = std::fabs(w[k * m + k]);
        for (std::size_t i = k + 1; i < m; ++i) {
            const double v = std::fabs(w[i * m + k]);
            if (v > best) {
                best = v;
                pivotRow = i;
            }
        }
        if (best < 1e-12) return false;
        if (pivotRow != k) {
            std::swap_ranges(w.begin() + k * m, w.begin() + (k + 1) * m, w.begin() + pivotRow * m);
            std::swap_ranges(inv.begin() + k * m, inv.begin() + (k + 1) * m, inv.begin() + pivotRow * m);
        }
        const double scale = 1.0 / w[k * m + k];
        for (std::size_t j = 0; j < m; ++j) {
            w[k * m + j] *= scale;
            inv[k * m + j] *= scale;
        }
        const double* wk = w.data() + k * m;
        const double* ik = inv.data() + k * m;
        for (std::size_t i = 0; i < m; ++i) {
            if (i == k) continue;
            const double f = w[i * m + k];
            if (f == 0.0) continue;
            double* wi = w.data() + i * m;
            double* ii = inv.data() + i * m;
            for (std::size_t j = k; j < m; ++j) wi[j] -= f * wk[j];
            for (std::size_t j = 0; j < m; ++j) ii[j] -= f * ik[j];
        }
    }
    // Row i of the working inverse belongs to basis position i.
    for (std::size_t i = 0; i < m; ++i)
        for (std::size_t j = 0; j < m; ++j) {
            const double v = inv[i * m + j];
            data_[j * m + i] = std::fabs(v) < zero_ ? 0.0 : v;
        }
    return true;
}

}  // namespace simplex
