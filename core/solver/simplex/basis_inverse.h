#pragma once
// Explicit inverse of the basis, kept dense (m x m) and updated in place after every pivot by the eta
// column of the pivot: only the entries in the rows of the eta column's non-zeros and the columns of
// the old pivot row's non-zeros change, and an updated entry that falls below the zero threshold is
// stored as 0. Stored column by column, so that the column of the entering variable in terms of the
// basis (a sum of inverse columns) and the multipliers (dot products with inverse columns) run over
// contiguous memory. Entries are either 0 or at least the zero threshold in magnitude, so a product
// with a zero entry adds nothing and needs no test.
#include <algorithm>
#include <vector>

#include "core/solver/simplex/kernel_types.h"
#include "core/solver/simplex/lu_factor.h"

namespace simplex {

// The m x m array of the explicit inverse. The inverse of a formula is larger than the allocator keeps
// at hand (glibc maps such blocks from the system and gives them back on release), so that fetching
// it again and touching its pages on every solve would take a good share of the solve: a released
// array is kept, one per thread, for the next inverse that fits in it.
class RecycledArray {
public:
    RecycledArray() = default;
    RecycledArray(const RecycledArray&) = default;
    RecycledArray& operator=(const RecycledArray&) = default;
    RecycledArray(RecycledArray&& other) noexcept : v_(std::move(other.v_)) {}
    RecycledArray& operator=(RecycledArray&& other) noexcept {
        if (this != &other) {
            giveBack();
            v_ = std::move(other.v_);
        }
        return *this;
    }
    ~RecycledArray() { giveBack(); }

    // n zeros, in the kept array when it is large enough.
    void assignZeros(std::size_t n);
    std::vector<double>& get() { return v_; }
    const std::vector<double>& get() const { return v_; }

private:
    void giveBack() noexcept;
    std::vector<double> v_;
};

class BasisInverse {
public:
    BasisInverse() = default;
    // The m x m identity.
    BasisInverse(int m, const KernelSettings& settings);
    BasisInverse(const BasisInverse&) = default;
    BasisInverse& operator=(const BasisInverse&) = default;
    BasisInverse(BasisInverse&&) = default;
    BasisInverse& operator=(BasisInverse&&) = default;
    // The room of the work vectors is kept, one set per thread, for the next inverse.
    ~BasisInverse();

    int size() const { return m_; }
    double at(int i, int j) const { return data_.get()[static_cast<std::size_t>(j) * m_ + i]; }

    // d = inverse x column q of A: d[i] is the sum, over the non-zeros A[j][q] in ascending j, of the
    // (rounded) product inverse[i][j] x A[j][q].
    void ftran(const SparseMatrix& A, int q, std::vector<double>& d) const;

    // Negated simplex multipliers: pi[i] is the sum, over rows j in ascending order with cb[j] not 0,
    // of the (rounded) -(cb[j] x inverse[j][i]).
    void negatedMultipliers(const std::vector<double>& cb, std::vector<double>& pi) const;

    // New inverse = eta matrix x old inverse, for the pivot in row r with eta column e: the old row r
    // is cleared, then every entry (i, j) with e[i] and old row r [j] not 0 gets the (rounded) product
    // e[i] x old[j] added; a result below the zero threshold becomes 0.0. With newRow, the new row r
    // goes there (as a row read afterwards would give it).
    void update(int r, const std::vector<double>& eta, std::vector<double>* newRow = nullptr);

    // Recomputes the inverse from the basis columns of A (Gauss-Jordan with partial pivoting), to shed
    // the error that many updates accumulate. False (and the inverse unchanged) when the basis matrix
    // is singular at working precision.
    bool reinvert(const SparseMatrix& A, const std::vector<int>& basis);

    // Direct write, for tests of the update rule only.
    void setForTest(int i, int j, double value) { data_.get()[static_cast<std::size_t>(j) * m_ + i] = value; }

private:
    double* column(int j) { return data_.get().data() + static_cast<std::size_t>(j) * m_; }
    const double* column(int j) const { return data_.get().data() + static_cast<std::size_t>(j) * m_; }

    int m_ = 0;
    double scale_ = 0.0;
    double eqTol_ = 1e-15;
    double zero_ = 1e-14;
    RecycledArray data_;
    std::vector<double> oldRow_;
    std::vector<int> oldRowNz_;
    std::vector<int> etaNz_;
    mutable std::vector<int> cbNz_;  // scratch of negatedMultipliers
};

// The basis as the kernel holds it: the factored form (LU plus etas) or the explicit dense inverse, as
// the settings choose (KernelSettings::basisForm, by default by the number of rows; rounded products
// always take the dense inverse).
// Every access the kernel makes goes through here: the entering column (FTRAN), the multipliers and a
// row of the inverse (BTRAN), the basic values from the right-hand side, the update after a pivot and
// the recomputation from the basis.
class KernelBasis {
public:
    KernelBasis() = default;
    // The m x m identity.
    KernelBasis(int m, const KernelSettings& settings);

    bool factored() const { return factored_; }
    int size() const { return factored_ ? factoredForm_.size() : dense_.size(); }

    // d = inverse x column q of A.
    void ftran(const SparseMatrix& A, int q, std::vector<double>& d) const;
    // x = inverse x b (b by row, dense).
    void solve(const std::vector<double>& b, std::vector<double>& x) const;
    // pi = -(cb x inverse).
    void negatedMultipliers(const std::vector<double>& cb, std::vector<double>& pi) const;
    // Row r of the inverse.
    void inverseRow(int r, std::vector<double>& row) const;
    // One entry of the inverse (in the factored form a row costs one solve; it is kept until the next
    // change, so read row by row).
    double at(int i, int j) const { return factored_ ? factoredForm_.at(i, j) : dense_.at(i, j); }

    // The pivot in row r with eta column `eta`.
    void update(int r, const std::vector<double>& eta);
    // The same, and the new row r of the inverse (as inverseRow() gives it afterwards).
    void update(int r, const std::vector<double>& eta, std::vector<double>& newRow);
    // The same, where `nonZeros` lists (ascending) every row other than r whose eta entry may be not 0.
    void update(int r, const std::vector<double>& eta, const std::vector<int>& nonZeros, std::vector<double>& newRow);
    // The factored form only: the same, and pi = -(cb x the inverse before this pivot), both solves in
    // one walk (FactoredBasis::updateWithRowAndMultipliers).
    void updateWithMultipliers(int r, const std::vector<double>& eta, const std::vector<int>& nonZeros,
                               std::vector<double>& newRow, const std::vector<double>& cb, std::vector<double>& pi) {
        factoredForm_.updateWithRowAndMultipliers(r, eta, nonZeros, newRow, cb, pi);
    }
    // Recomputes the representation from the basis columns of A; false (and nothing changed) when the
    // basis matrix is singular at working precision.
    bool reinvert(const SparseMatrix& A, const std::vector<int>& basis);
    // reinvert() of a basis factorized before the last reinvert() (A unchanged since, no pivot since):
    // the factored form takes those factors back instead of factorizing the basis again.
    bool reinvertPrevious(const SparseMatrix& A, const std::vector<int>& basis);
    // True when the factored form's update has outgrown its worth (refactorOnGrowth) or has taken
    // refactorInterval etas since it was last factorized; after a failed try not before nextTry etas.
    bool refactorDue() const {
        if (!factored_) return false;
        const int etas = factoredForm_.etaCount();
        if (etas < nextTry_ || etas == 0) return false;
        return (refactorInterval_ > 0 && etas >= refactorInterval_) || (onGrowth_ && factoredForm_.updateOutgrown());
    }
    // A scheduled refactorization (reinvert() under another count); false when it failed, in which
    // case the etas stay and the next try comes another refactorInterval pivots later.
    bool refactor(const SparseMatrix& A, const std::vector<int>& basis);
    int refactorizations() const { return refactorizations_; }

    const BasisInverse& denseForm() const { return dense_; }
    const FactoredBasis& factoredForm() const { return factoredForm_; }

private:
    bool factored_ = true;
    bool onGrowth_ = false;
    int refactorInterval_ = 0;
    int nextTry_ = 0;
    int refactorizations_ = 0;
    BasisInverse dense_;
    FactoredBasis factoredForm_;
};

}  // namespace simplex
