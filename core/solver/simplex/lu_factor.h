#pragma once
// Factored form of the simplex basis: a sparse LU factorization of the basis matrix with product-form
// (eta) updates on top of it.
//
// LuFactor factorizes a square matrix given as columns of a SparseMatrix by right-looking Gaussian
// elimination. Each step pivots on an entry with a small Markowitz count (column singletons first, then
// row singletons, then the best of a few shortest columns), subject to threshold partial pivoting
// within the pivot's column, so that the slack, surplus and artificial columns of a basis cost nothing
// and the fill-in stays inside the blocks the basis is made of. The active part of the matrix is held
// sparse throughout (rows with their values, columns with their rows, both listed by count), so that
// a large basis needs no work array of its size squared. The factors are kept as column etas of L
// and as U both by rows and by columns, so that both solves skip the zeros of their vectors.
//
// FactoredBasis is the basis of the simplex kernel in this form: the LU of the basis as last factorized,
// and one eta column per pivot since then. The inverse is never formed; the column of the entering
// variable (FTRAN), the multipliers and a row of the inverse (BTRAN with the basic costs or a unit
// vector) are solves against the factors followed by the etas; the new pivot row and the steepest-edge
// weights' vector of a pivot go through them in one walk.
#include <cstddef>
#include <vector>

#include "core/solver/simplex/kernel_types.h"

namespace simplex {

class LuFactor {
public:
    // The dependent part of a singular matrix: the column positions that were set aside and the rows
    // that no pivot covers (as many as there are positions).
    struct SingularParts {
        std::vector<int> positions;
        std::vector<int> uncoveredRows;
    };

    LuFactor() = default;  // empty, without allocation (factorize() and identity() lay it out)
    // The m x m identity, factorized.
    static LuFactor identity(int m);

    // Factorizes the m x m matrix whose column c is column cols[c] of A (m = cols.size() = A.rows()).
    // Updated entries whose magnitude falls below dropTolerance are dropped. False when the matrix is
    // singular at working precision: an active column has no entry of magnitude singularTolerance or
    // more; the object is then left empty. With `parts`, dependent columns are set aside and the
    // elimination goes on, so that on failure `parts` names every one of them and the rows they leave
    // uncovered.
    bool factorize(const SparseMatrix& A, const std::vector<int>& cols, double dropTolerance,
                   double singularTolerance = 1e-12, SingularParts* parts = nullptr);

    int size() const { return m_; }
    std::size_t nonZeros() const { return lIndex_.size() + urIndex_.size() + diag_.size(); }
    // What the last factorize() did, counted in entries touched (the matrix loaded, the searches for
    // a pivot and the updates of the elimination): the measure the refactorization rule weighs the
    // solves through the update against.
    std::size_t work() const { return work_; }

    // x := B^-1 x. On entry x is indexed by row, on exit by column position.
    void ftran(std::vector<double>& x) const;
    // y := B^-T y. On entry y is indexed by column position, on exit by row.
    void btran(std::vector<double>& y) const;
    // btran() of two vectors in one walk over the factors (each gets exactly what btran() gives it).
    void btranPair(std::vector<double>& y, std::vector<double>& z) const;

private:
    void clear();  // empty, keeping the vectors' room

    int m_ = 0;
    std::vector<int> pivRow_;   // step k pivots on row pivRow_[k] ...
    std::vector<int> pivCol_;   // ... and column position pivCol_[k]
    std::vector<double> diag_;  // the pivot of step k
    // L: at step k, row i (not yet pivoted) lost lValue x the pivot row.
    std::vector<int> lStart_;
    std::vector<int> lIndex_;   // row i
    std::vector<double> lValue_;
    std::vector<int> lSteps_;   // the steps whose L column is not empty, ascending (the solves pass the others)
    // U by rows: step k's row holds the entries in the columns of later steps (column positions).
    std::vector<int> urStart_;
    std::vector<int> urIndex_;
    std::vector<double> urValue_;
    // U by columns: step k's column holds the entries in the rows of earlier steps (row numbers).
    std::vector<int> ucStart_;
    std::vector<int> ucIndex_;
    std::vector<double> ucValue_;
    mutable std::vector<double> scratch_;
    mutable std::vector<double> scratch2_;
    std::size_t work_ = 0;
};

class FactoredBasis {
public:
    FactoredBasis() = default;
    // The m x m identity.
    FactoredBasis(int m, const KernelSettings& settings);

    int size() const { return m_; }

    // d = inverse x column q of A (by basis position).
    void ftran(const SparseMatrix& A, int q, std::vector<double>& d) const;
    // x = inverse x b for a full right-hand side b (by row); x by basis position.
    void solve(const std::vector<double>& b, std::vector<double>& x) const;
    // Negated simplex multipliers: pi = -(cb x inverse), cb by basis position, pi by row.
    void negatedMultipliers(const std::vector<double>& cb, std::vector<double>& pi) const;
    // Row r of the inverse (by matrix row).
    void inverseRow(int r, std::vector<double>& row) const;
    // One entry of the inverse; the row it belongs to is kept until the next change, so that reading a
    // whole row costs one solve.
    double at(int i, int j) const;

    // The basis position r now holds the column whose FTRAN gave the eta column `eta`.
    void update(int r, const std::vector<double>& eta);
    // The same, where `nonZeros` lists (ascending) every row other than r whose eta entry may be not
    // 0: only these are looked at.
    void update(int r, const std::vector<double>& eta, const std::vector<int>& nonZeros);
    // The same, then the new row r of the inverse (as inverseRow() gives it) and the negated
    // multipliers of cb under the basis before this pivot (as negatedMultipliers() gave them before
    // the update), both in one walk over the etas and the factors.
    void updateWithRowAndMultipliers(int r, const std::vector<double>& eta, const std::vector<int>& nonZeros,
                                     std::vector<double>& newRow, const std::vector<double>& cb,
                                     std::vector<double>& pi);
    // Factorizes the basis columns of A afresh and drops the etas. False (and the representation
    // unchanged) when the basis matrix is singular at working precision.
    bool reinvert(const SparseMatrix& A, const std::vector<int>& basis);
    // Takes back the factors the last reinvert() replaced, when they are those of `basis` and no pivot
    // came since (the matrix the same as then): the representation is then what reinvert() of that
    // basis gives, without factorizing it again. False (nothing changed) otherwise.
    bool restorePrevious(const std::vector<int>& basis);

    int etaCount() const { return static_cast<int>(etaPivotRow_.size()); }
    std::size_t etaNonZeros() const { return etaIndex_.size(); }
    const LuFactor& factor() const { return lu_; }
    // True when the update has grown past its worth: the solves of the last pivot, through the factors
    // and the etas, cost more than the average per pivot since the last factorization (that
    // factorization's work included); a new factorization then lowers the cost per pivot.
    bool updateOutgrown() const;

private:
    void finishUpdate();  // closes the eta column just written and weighs the next solves
    void startFrom(const std::vector<int>& basis);  // the etas dropped after lu_ and spare_ changed places
    void applyEtas(std::vector<double>& x) const;
    // The etas first .. count-1 (or the first `count`), transposed, last first (on one vector or two in
    // one walk).
    void applyEtasTransposed(std::vector<double>& y, int first, int count) const;
    void applyEtasTransposedPair(std::vector<double>& y, std::vector<double>& z, int count) const;
    void snap(std::vector<double>& v) const;
    // pi := the entries of cb that are not 0 at the tolerance; false when there is none.
    bool seedMultipliers(const std::vector<double>& cb, std::vector<double>& pi) const;

    int m_ = 0;
    double eqTol_ = 1e-15;
    double zero_ = 1e-14;
    LuFactor lu_;
    LuFactor spare_;  // the factors before the last factorization: room for the next one
    std::vector<int> luColumns_;     // the basis columns lu_ was factorized from (empty: not known)
    std::vector<int> spareColumns_;  // the same for spare_
    // Eta file: eta k replaces position etaPivotRow_[k]; its pivot entry is etaPivot_[k] and its other
    // entries are etaIndex_/etaValue_[etaStart_[k] .. etaStart_[k + 1]). A default-made object holds
    // nothing at all (no allocation: every kernel has one, and the dense inverse never uses it).
    std::vector<int> etaPivotRow_;
    std::vector<double> etaPivot_;
    std::vector<int> etaStart_;
    std::vector<int> etaIndex_;
    std::vector<double> etaValue_;
    mutable int cachedRow_ = -1;
    mutable std::vector<double> rowCache_;
    // The cost model of updateOutgrown(), in entries touched.
    std::size_t pivotWork() const;
    double factorWork_ = 0.0;   // the last factorization's work
    double updateWork_ = 0.0;   // the solves of the pivots since
    double lastPivotWork_ = 0.0;
};

}  // namespace simplex
