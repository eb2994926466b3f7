/*
 * Answers products with the inverse of a simplex basis and keeps that inverse current as pivots
 * replace basis columns. The dense form starts as the identity or is rebuilt from the basis
 * columns. Reads then combine its stored columns, and each pivot rewrites it in place from an eta
 * column and a copy of the old pivot row. A rounding scale of 0 selects the plain loops, while a
 * positive one sends products through the rounding rule. A wrapper settles at construction whether
 * this dense form or a factored one does the work, and spaces out refactorization attempts after a
 * failure. Storage passes from finished inverses to new ones through thread-local spares.
 */
#include "core/solver/simplex/basis_inverse.h"

#include <algorithm>
#include <cmath>

#include "core/solver/simplex/kept_room.h"

namespace simplex {

namespace {

// Column j (of `columns`) of the column-major m x m inverse gets e x oldRow[j] added, entries below
// `zero` snapped to 0.
SIMPLEX_VECTOR_CLONES
void denseEtaUpdate(double* data, int m, const int* columns, int count, const double* oldRow, const double* e,
                    double zero) {
    // oldRow has to be a copy held outside data, because the columns being written include the
    // pivot row itself. Products are not rounded here, so the caller may come this way only with a
    // rounding scale of 0.
    for (int k = 0; k < count; ++k) {
        const int j = columns[k];
        double* __restrict col = data + static_cast<std::size_t>(j) * m;
        const double o = oldRow[j];
        for (int i = 0; i < m; ++i) {
            const double v = col[i] + e[i] * o;
            col[i] = std::fabs(v) < zero ? 0.0 : v;
        }
    }
}

// out += a x column (each entry its own product and sum).
SIMPLEX_VECTOR_CLONES
void addMultiple(double* __restrict out, const double* __restrict column, double a, int m) {
    for (int i = 0; i < m; ++i) out[i] += column[i] * a;
}

}  // namespace

namespace {
std::vector<double>& keptArray() {
    thread_local std::vector<double> kept;
    return kept;
}
}  // namespace

// The swap happens only when the array's own room is too small and the spare's is enough; the
// smaller array then becomes the spare. With n = 10000, an empty array and a spare of capacity
// 12000, the spare is taken and the zeros are written without an allocation.
void RecycledArray::assignZeros(std::size_t n) {
    std::vector<double>& kept = keptArray();
    if (v_.capacity() < n && kept.capacity() >= n) v_.swap(kept);
    v_.assign(n, 0.0);
}

// The larger of the two arrays survives as the spare, so the spare's capacity does not shrink
// here. It is cleared because only its room matters.
void RecycledArray::giveBack() noexcept {
    std::vector<double>& kept = keptArray();
    if (v_.capacity() > kept.capacity()) {
        v_.swap(kept);
        kept.clear();
    }
    // Frees whatever is left: the former spare after a swap, or this array when it was no larger
    // than the spare.
    v_ = std::vector<double>();
}

namespace {
// The work vectors of finished inverses of this thread, empty with their room.
struct KeptWork {
    std::vector<double> oldRow;
    std::vector<int> oldRowNz, etaNz, cbNz;
};
}  // namespace

BasisInverse::~BasisInverse() {
    if (KeptWork* kept = threadKept<KeptWork>()) {
        keepRoom(oldRow_, kept->oldRow);
        keepRoom(oldRowNz_, kept->oldRowNz);
        keepRoom(etaNz_, kept->etaNz);
        keepRoom(cbNz_, kept->cbNz);
    }
}

// Digits of -1 give scale_ = 0, which means full precision; digits of 14 give 1e14. Every method
// picks its rounded or plain path from this one value.
BasisInverse::BasisInverse(int m, const KernelSettings& settings)
    : m_(m), scale_(productScale(settings.roundDigits)), eqTol_(settings.equalTolerance), zero_(settings.inverseZero) {
    // Must come before the sizing below: takeRoom() swaps only into an empty vector, and resize()
    // and reserve() can then use the kept capacity.
    if (KeptWork* kept = threadKept<KeptWork>()) {
        takeRoom(oldRow_, kept->oldRow);
        takeRoom(oldRowNz_, kept->oldRowNz);
        takeRoom(etaNz_, kept->etaNz);
        takeRoom(cbNz_, kept->cbNz);
    }
    data_.assignZeros(static_cast<std::size_t>(m) * m);
    for (int i = 0; i < m; ++i) data_.get()[static_cast<std::size_t>(i) * m + i] = 1.0;
    oldRow_.resize(m);
    oldRowNz_.reserve(m);
    etaNz_.reserve(m);
    cbNz_.reserve(m);
}

// Builds d as a combination of inverse columns: a non-zero of column q in row j adds that value
// times inverse column j. With inverse columns (0.5, 0) and (0, 1) and a column q of (4, 3), d is
// 4 x (0.5, 0) + 3 x (0, 1) = (2, 3).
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
            addMultiple(out, col, a, m_);
        }
    }
}

void BasisInverse::negatedMultipliers(const std::vector<double>& cb, std::vector<double>& pi) const {
    pi.assign(m_, 0.0);
    // cbNz_ is rewritten on each call even though the method is const, so calls on one object must
    // not overlap across threads.
    cbNz_.clear();
    for (int j = 0; j < m_; ++j)
        if (std::fabs(cb[j]) >= eqTol_) cbNz_.push_back(j);
    // With no cost of significant size the zeros assigned above are already the answer.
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

// eta must also hold the multiplier of the pivot row at eta[r], since row r is cleared and rebuilt
// by the same addition as the other rows. If old row r = 1 is (2, 0) and eta is (-0.5, 0.25),
// column 0 gets -1 added in row 0 and becomes 0.5 in row 1; column 1 is untouched because its old
// pivot entry is 0.
void BasisInverse::update(int r, const std::vector<double>& eta, std::vector<double>* newRow) {
    oldRowNz_.clear();
    // The old row has to be saved in full before any column changes, as every addition below uses
    // its old values.
    for (int j = 0; j < m_; ++j) {
        double& entry = data_.get()[static_cast<std::size_t>(j) * m_ + r];
        oldRow_[j] = entry;
        if (entry != 0.0) oldRowNz_.push_back(j);
        entry = 0.0;
    }
    etaNz_.clear();
    for (int i = 0; i < m_; ++i)
        if (std::fabs(eta[i]) >= eqTol_) etaNz_.push_back(i);
    const double* e = eta.data();
    const double zero = zero_;
    const int m = m_;
    // Taken when more than a quarter of the eta entries count as non-zero: with m = 100, 26
    // entries go to the dense loop and 25 stay with the index lists. Rounded products always use
    // the lists.
    if (scale_ == 0.0 && 4 * etaNz_.size() > static_cast<std::size_t>(m)) {
        // Dense eta column: a zero e[i] adds exactly 0 and leaves an entry that is already 0 or above
        // the threshold, so every row can take part without a test.
        denseEtaUpdate(data_.get().data(), m, oldRowNz_.data(), static_cast<int>(oldRowNz_.size()), oldRow_.data(), e, zero);
    } else {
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
    if (newRow) {
        // Only the columns of the old row's non-zeros can hold a non-zero in the new row r.
        newRow->assign(m_, 0.0);
        for (int j : oldRowNz_) (*newRow)[j] = column(j)[r];
    }
}

namespace {

// In-place inverse of a k x k row-major matrix by Gauss-Jordan elimination with partial pivoting; the
// inverse is left in `inv` (row b belongs to column b of the matrix). False when singular.
bool invertDense(std::vector<double>& w, std::vector<double>& inv, std::size_t k) {
    // The matrix w is consumed: it is reduced towards the identity while the same row operations
    // turn inv into the inverse. Row exchanges are applied to both, so no permutation has to be
    // undone at the end.
    inv.assign(k * k, 0.0);
    for (std::size_t i = 0; i < k; ++i) inv[i * k + i] = 1.0;
    for (std::size_t c = 0; c < k; ++c) {
        std::size_t pivotRow = c;
        double best = std::fabs(w[c * k + c]);
        for (std::size_t i = c + 1; i < k; ++i) {
            const double v = std::fabs(w[i * k + c]);
            if (v > best) {
                best = v;
                pivotRow = i;
            }
        }
        // The test is absolute, not relative to the size of the entries. On this return w and inv
        // are left half worked, so neither may be used.
        if (best < 1e-12) return false;
        if (pivotRow != c) {
            std::swap_ranges(w.begin() + c * k, w.begin() + (c + 1) * k, w.begin() + pivotRow * k);
            std::swap_ranges(inv.begin() + c * k, inv.begin() + (c + 1) * k, inv.begin() + pivotRow * k);
        }
        const double scale = 1.0 / w[c * k + c];
        for (std::size_t j = 0; j < k; ++j) {
            w[c * k + j] *= scale;
            inv[c * k + j] *= scale;
        }
        const double* wc = w.data() + c * k;
        const double* ic = inv.data() + c * k;
        for (std::size_t i = 0; i < k; ++i) {
            if (i == c) continue;
            // f is copied first because the loop over w overwrites this very entry at j = c.
            const double f = w[i * k + c];
            if (f == 0.0) continue;
            double* wi = w.data() + i * k;
            double* ii = inv.data() + i * k;
            // Starts at c because earlier steps have already eliminated the pivot row to the left
            // of it. The inverse side has no such pattern, so its whole row takes part.
            for (std::size_t j = c; j < k; ++j) wi[j] -= f * wc[j];
            for (std::size_t j = 0; j < k; ++j) ii[j] -= f * ic[j];
        }
    }
    return true;
}

}  // namespace

// For example, let position 0 hold a unit column on row 0 and position 1 the column (3, 2). Row 1
// is uncovered, the block is [2] and its inverse [0.5]. Row 0 of the result gets 1 and then -3 x
// 0.5 = -1.5, giving [[1, -1.5], [0, 0.5]].
bool BasisInverse::reinvert(const SparseMatrix& A, const std::vector<int>& basis) {
    // Basic columns with a single entry of magnitude 1 (slack, surplus and artificial columns) each
    // cover their row; the rest of the basis meets the uncovered rows in a small square block. With
    // rows and positions so ordered the basis is [[B_NN, 0], [B_UN, D]] (D diagonal) and its inverse
    // [[B_NN^-1, 0], [-D^-1 B_UN B_NN^-1, D^-1]]: only the small block is inverted densely.
    const int m = m_;
    // Scratch kept between calls (no allocation once it has its sizes).
    thread_local struct {
        std::vector<int> coveringPosition, structural, uncovered, blockRow;
        std::vector<double> unitValue, block, blockInverse;
    } scratch;
    std::vector<int>& coveringPosition = scratch.coveringPosition;
    std::vector<double>& unitValue = scratch.unitValue;
    std::vector<int>& structural = scratch.structural;  // basis positions of the block
    coveringPosition.assign(m, -1);
    unitValue.assign(m, 0.0);
    structural.clear();
    for (int pos = 0; pos < m; ++pos) {
        const int col = basis[pos];
        const int begin = A.colBegin(col);
        // A row can be covered only once. A second unit column on the same row joins the block,
        // where its column is all zeros, so the elimination finds no pivot and the basis is
        // reported singular.
        if (A.colEnd(col) - begin == 1 && std::fabs(A.colValue()[begin]) == 1.0 && coveringPosition[A.colRow()[begin]] < 0) {
            coveringPosition[A.colRow()[begin]] = pos;
            unitValue[pos] = A.colValue()[begin];
        } else {
            structural.push_back(pos);
        }
    }
    std::vector<int>& uncovered = scratch.uncovered;  // rows of the block
    std::vector<int>& blockRow = scratch.blockRow;
    uncovered.clear();
    blockRow.assign(m, -1);
    for (int r = 0; r < m; ++r) {
        if (coveringPosition[r] >= 0) continue;
        blockRow[r] = static_cast<int>(uncovered.size());
        uncovered.push_back(r);
    }
    // Each position either covers a new row or joins the block, so the block is square with m
    // minus the covered rows on each side.
    const std::size_t k = structural.size();
    if (uncovered.size() != k) return false;

    std::vector<double>& block = scratch.block;
    std::vector<double>& blockInverse = scratch.blockInverse;
    block.assign(k * k, 0.0);
    for (std::size_t b = 0; b < k; ++b) {
        const int col = basis[structural[b]];
        for (int p = A.colBegin(col); p < A.colEnd(col); ++p) {
            // Entries in covered rows have no place in the block; they return in the correction
            // loop near the end.
            const int a = blockRow[A.colRow()[p]];
            if (a >= 0) block[static_cast<std::size_t>(a) * k + b] = A.colValue()[p];
        }
    }
    if (k > 0 && !invertDense(block, blockInverse, k)) return false;

    // The stored inverse is first touched here, after the last failure return, which is what
    // leaves it intact when the basis is singular.
    std::vector<double>& data = data_.get();
    std::fill(data.begin(), data.end(), 0.0);
    // Rows of the inverse are basis positions and its columns are matrix rows, hence the argument
    // order.
    auto entry = [&data, this](int pos, int row) -> double& { return data[static_cast<std::size_t>(row) * m_ + pos]; };
    for (std::size_t b = 0; b < k; ++b)
        for (std::size_t a = 0; a < k; ++a) entry(structural[b], uncovered[a]) = blockInverse[b * k + a];
    for (int r = 0; r < m; ++r) {
        const int u = coveringPosition[r];
        if (u >= 0) entry(u, r) = 1.0 / unitValue[u];
    }
    for (std::size_t b = 0; b < k; ++b) {
        const int col = basis[structural[b]];
        const double* xb = blockInverse.data() + b * k;
        for (int p = A.colBegin(col); p < A.colEnd(col); ++p) {
            const int u = coveringPosition[A.colRow()[p]];
            if (u < 0) continue;
            const double f = -A.colValue()[p] / unitValue[u];
            // Accumulates, because several block columns may have an entry in the same covered
            // row.
            for (std::size_t a = 0; a < k; ++a) entry(u, uncovered[a]) += f * xb[a];
        }
    }
    // Restores the rule that an entry is 0 or at least zero_ in magnitude, which the non-zero
    // tests of later updates use to skip columns.
    for (double& v : data)
        if (std::fabs(v) < zero_) v = 0.0;
    return true;
}

// Rounding overrides the requested form. Under Automatic with factoredFromRows = 250, 249 rows
// give the dense form and 250 the factored one. Only the chosen member is built for m rows; the
// other stays default-made.
KernelBasis::KernelBasis(int m, const KernelSettings& settings)
    : factored_(settings.roundDigits < 0 &&
                (settings.basisForm == KernelSettings::BasisForm::Factored ||
                 (settings.basisForm == KernelSettings::BasisForm::Automatic && m >= settings.factoredFromRows))),
      onGrowth_(settings.refactorOnGrowth),
      refactorInterval_(settings.refactorInterval) {
    if (factored_)
        factoredForm_ = FactoredBasis(m, settings);
    else
        dense_ = BasisInverse(m, settings);
}

void KernelBasis::ftran(const SparseMatrix& A, int q, std::vector<double>& d) const {
    if (factored_)
        factoredForm_.ftran(A, q, d);
    else
        dense_.ftran(A, q, d);
}

// The dense branch adds up inverse columns scaled by b, without rounding even when the other
// products are rounded.
void KernelBasis::solve(const std::vector<double>& b, std::vector<double>& x) const {
    if (factored_) {
        factoredForm_.solve(b, x);
        return;
    }
    const int m = dense_.size();
    x.assign(m, 0.0);
    for (int j = 0; j < m; ++j) {
        if (b[j] == 0.0) continue;
        for (int i = 0; i < m; ++i) x[i] += dense_.at(i, j) * b[j];
    }
}

void KernelBasis::negatedMultipliers(const std::vector<double>& cb, std::vector<double>& pi) const {
    if (factored_)
        factoredForm_.negatedMultipliers(cb, pi);
    else
        dense_.negatedMultipliers(cb, pi);
}

void KernelBasis::inverseRow(int r, std::vector<double>& row) const {
    if (factored_) {
        factoredForm_.inverseRow(r, row);
        return;
    }
    const int m = dense_.size();
    row.resize(m);
    for (int j = 0; j < m; ++j) row[j] = dense_.at(r, j);
}

// The factored form has to absorb the pivot before its row is read, or newRow would describe the
// old basis.
void KernelBasis::update(int r, const std::vector<double>& eta, std::vector<double>& newRow) {
    if (factored_) {
        factoredForm_.update(r, eta);
        factoredForm_.inverseRow(r, newRow);
    } else {
        dense_.update(r, eta, &newRow);
    }
}

// The dense form does not use nonZeros; it finds the significant eta entries by its own tolerance.
void KernelBasis::update(int r, const std::vector<double>& eta, const std::vector<int>& nonZeros,
                         std::vector<double>& newRow) {
    if (factored_) {
        factoredForm_.update(r, eta, nonZeros);
        factoredForm_.inverseRow(r, newRow);
    } else {
        dense_.update(r, eta, &newRow);
    }
}

void KernelBasis::update(int r, const std::vector<double>& eta) {
    if (factored_)
        factoredForm_.update(r, eta);
    else
        dense_.update(r, eta);
}

// A successful factorization lifts the wait that a failed refactor() imposed; after a failure the
// wait stays in force.
bool KernelBasis::reinvert(const SparseMatrix& A, const std::vector<int>& basis) {
    if (!factored_) return dense_.reinvert(A, basis);
    if (!factoredForm_.reinvert(A, basis)) return false;
    nextTry_ = 0;
    return true;
}

// Falls back to a full reinvert() for the dense form, or when the factored form cannot take back
// factors for this basis.
bool KernelBasis::reinvertPrevious(const SparseMatrix& A, const std::vector<int>& basis) {
    if (!factored_ || !factoredForm_.restorePrevious(basis)) return reinvert(A, basis);
    nextTry_ = 0;
    return true;
}

// After a failure the etas remain, so without a wait refactorDue() could ask again at the next
// pivot. With no fixed interval, a failure at 5 etas sets the next try at 5 + 8 = 13 and one at 40
// sets it at 80; with an interval of 50, a failure at 50 etas waits until 100.
bool KernelBasis::refactor(const SparseMatrix& A, const std::vector<int>& basis) {
    if (!factored_) return false;
    if (factoredForm_.reinvert(A, basis)) {
        ++refactorizations_;
        nextTry_ = 0;
        return true;
    }
    // The next try after as many pivots again (at least a few).
    nextTry_ = factoredForm_.etaCount() + (refactorInterval_ > 0 ? refactorInterval_ : std::max(factoredForm_.etaCount(), 8));
    return false;
}

}  // namespace simplex
