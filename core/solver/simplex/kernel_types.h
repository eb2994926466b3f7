#pragma once
// Plain types of the revised simplex kernel: the sparse constraint matrix, the problem handed to the
// kernel, the statuses it ends with, and the fixed-point rounding and zero tests that every step of the
// kernel shares. No Qt, no windows: the kernel is driven by the solver driver and by the multi-mix
// solvers through these types only.
#include <cmath>
#include <cstdint>
#include <vector>

// Hot element-wise loops of the kernel are compiled twice on x86-64 with GCC, for AVX2 and for the
// base instruction set, and the one the processor runs is chosen when the program loads. Element-wise
// means each result is its own operations in its own order (no sums across elements, and no fused
// multiply-add, which AVX2 alone does not bring), so both give the same bits.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define SIMPLEX_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define SIMPLEX_VECTOR_CLONES
#endif

namespace simplex {

// How a run of the kernel ended (or that it is still running). No exceptions: every end is a status.
enum class SimplexStatus {
    Running,         // not ended yet
    Optimal,         // end of phase 2: the basis is optimal
    Infeasible,      // end of phase 1 with an artificial column basic at a non-zero value
    Unbounded,       // a ratio test found no leaving row
    Stopped,         // the user stopped the run
    IterationLimit,  // the iteration cap was reached without an optimum
    NotOptimal,      // numerical failure: no point that meets every row and sign could be confirmed
};

// Outcome of the entering-column choice of one round.
enum class EnterOutcome {
    Entering,        // a column with a negative reduced cost was chosen
    PhaseSwitched,   // phase 1 ended feasible; phase-2 costs are in force from the next round
    Restarted,       // no pivot in this round: the basis was repaired or a perturbation removed
    Optimal,         // no negative reduced cost in phase 2 and the point meets every row and sign
    Infeasible,      // no negative reduced cost in phase 1 and an artificial column is not at 0
    NotOptimal,      // the point could not be brought to meet every row and sign
};

// Tolerances and digits of a run.
struct KernelSettings {
    // Decimals kept in every product that goes into a sum (and in the eta column). A negative value
    // keeps full double precision: rounding products to a fixed number of decimals loses the relative
    // precision of small entries (an inverse entry of 1e-4 beside contents in the thousands keeps only
    // ten digits), which leaves constraint violations of 1e-7 and more on feed programs. 14 gives
    // fixed-point arithmetic at 14 decimals, for comparison.
    int roundDigits = -1;
    int ratioDigits = 14;            // decimals of a ratio in the ratio test (decides ties only)
    int reducedCostDigits = 8;       // decimals kept in a reduced cost
    double equalTolerance = 1e-15;   // two reals closer than this compare equal
    double inverseZero = 1e-14;      // an updated inverse entry below this magnitude becomes 0
    // Guards against pivoting on rounding noise and against reading noise as infeasibility.
    // An entering-column entry must exceed this, times the largest entry of the column (at least 1),
    // to be a pivot.
    double pivotTolerance = 1e-9;
    // Basic values within this of 0 count as 0: a negative one in the ratio test, and a basic
    // artificial column at the end of phase 1 (there relative to 1 + |right-hand side of its row|).
    double feasibilityTolerance = 1e-9;
    // Anti-cycling: after this many degenerate pivots in a row the basic values are moved off their
    // bounds by a small random amount (a perturbation of the right-hand sides), which is removed again
    // before an optimum is declared; 0 turns it off. perturbationSize is the largest shift relative to
    // 1 + |basic value|. Large programs (largeFromRows rows on) perturb sooner and by more, never move a
    // basic artificial column, do not count a pivot that takes an artificial column out of the basis as
    // degenerate, and end a perturbed phase 1 by taking the perturbation off as soon as the artificial
    // columns are at 0 (simplex_kernel.cpp).
    int degenerateRunBeforePerturbation = 50;
    double perturbationSize = 1e-6;
    // Seed of the perturbation's random shifts (a run with the same seed takes the same path). On a
    // highly degenerate program the rounds depend on it widely (netlib's d6cube: 7,000 to 26,000 over
    // a handful of seeds), so a change of the degenerate path is judged over several seeds.
    unsigned perturbationSeed = 12345u;
    // A negative reduced cost is only a candidate when it exceeds this share of the magnitude of the
    // terms it was summed from (rounding noise of a reduced cost whose true value is 0 is not).
    double reducedCostNoise = 1e-9;
    // From this many rows on (the sizes of multi-mix programs) the ratio test is the two-pass (Harris)
    // test with feasibility tolerance harrisTolerance, preferring the largest pivot among near ties,
    // and the rows and columns are always scaled. Below, the textbook rules choose: the most negative
    // reduced cost enters (the first in column order among equals), and the row of the smallest ratio
    // leaves (ratios rounded to ratioDigits decimals; among equal ones the row whose basic column is the
    // lowest, ratio_test.h); scaling applies only to a row or column whose entries spread over more than
    // scaleSpread.
    int largeFromRows = 250;
    double harrisTolerance = 5e-10;
    double scaleSpread = 1e6;
    // Before an optimum is declared the unscaled point is checked against every row (within this times
    // 1 + |right-hand side| + the magnitude of the row's terms) and sign (a negative value may be no
    // lower than minus this, and may move none of its rows by more than this times the row's size).
    double checkTolerance = 1e-9;
    // Every this many pivots (and before a run is declared ended) the basic values are checked
    // against the rows; when they miss them by more than the residual tolerance, the inverse is
    // recomputed from the basis and the basic values with it. 0 turns the check off.
    int residualCheckInterval = 25;
    double residualTolerance = 1e-9;
    // Iteration cap: this factor times (rows + columns); 0 means no cap.
    int iterationCapFactor = 50;
    // How the basis is held. Factored: a sparse LU of the basis with one eta column per pivot on top,
    // factorized afresh when the update has grown so that the solves through it cost more per pivot
    // than a new factorization spread over the pivots since the last one would (refactorOnGrowth), and
    // at the latest every refactorInterval pivots (0: no fixed count; with both off only when the
    // residual check asks for it);
    // the zero threshold then applies to the factors and to the entries of the columns and rows of
    // the inverse that it produces. DenseInverse: the explicit m x m inverse updated in place, which
    // is the cheaper of the two on programs of a few hundred rows or less. Automatic: Factored from
    // factoredFromRows rows on, DenseInverse below. Rounded products (roundDigits >= 0) are defined on
    // the entries of the explicit inverse, so they always use the dense inverse. Both forms make the
    // same pivots in exact arithmetic; they differ only in rounding.
    enum class BasisForm { Automatic, Factored, DenseInverse };
    BasisForm basisForm = BasisForm::Automatic;
    // Reduced costs kept up to date along the pivot row between full pricings (with full-precision
    // products): only the columns whose updated value comes near the most negative one are priced
    // afresh to choose, so the entering column is the one full pricing would choose. Off: every round
    // prices every column.
    bool updateReducedCosts = true;
    int factoredFromRows = 250;
    int refactorInterval = 0;
    bool refactorOnGrowth = true;
    // Large programs (largeFromRows rows on) start from a crash basis: structural columns take the
    // rows whose starting basic column is artificial where they keep the basis triangular there (see
    // RevisedSimplex), so that phase 1 need not bring each of them in by a pivot of its own. Off:
    // every program starts from the slack and artificial columns.
    bool crashBasis = true;
    // The repair phase that a crash basis starts may take at most this many rounds per row; it is given
    // up sooner when it stops making progress (simplex_kernel.cpp). The run then starts again from the
    // slack and artificial columns, so a crash never costs many times the rounds of that start.
    int crashRepairRoundsPerRow = 3;
    // A crash basis that leaves more basic values below 0 than this many per row it took is given up
    // before the first round (the slack start is then the start): each row it met would cost several
    // new misses to repair. 0 or less: every crash is kept.
    double crashMissesPerRow = 1.0;
    // Large programs: a row whose right-hand side is above 0 and whose starting column is artificial
    // starts on its surplus column, below 0, and the repair phase of phase 1 brings such values up to 0
    // with a long step: its ratio test passes the points where a value below 0 comes back to 0 while
    // the sum of what lies below 0 and of the artificial columns still falls (simplex_kernel.cpp).
    // Off: those rows start on their artificial columns.
    bool longStepPhase1 = true;
    // Large programs price by steepest edge in the reference framework of the columns non-basic when
    // the weights were last reset (exact weights kept up to date with one more BTRAN per pivot); off,
    // by devex reference weights.
    bool steepestEdge = true;
    // While phase 2 runs perturbed, the steepest-edge reference framework is reset every this many
    // pivots (counted from the last reset); 0: never. On netlib's d6cube, whose phase 2 is a long walk
    // through the perturbed vertices, this takes about a tenth to a fifth of the rounds off over the
    // perturbation's seeds. Programs that do not perturb in phase 2 (the sets) are not touched.
    int perturbedEdgeResetPivots = 2000;
};

// The system's rounding rule at a fixed number of decimals, specialised for the kernel's hot loops
// (the same rule as MROUND: half away from zero, a scaled magnitude within 1e-10 below a half rounds
// away from zero too, symmetric for negative values, a value within 1e-15 of 0 gives 0).
inline double powerOfTen(int n) {
    static const double table[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9, 1e10,
                                   1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};
    return (n >= 0 && n <= 20) ? table[n] : std::pow(10.0, n);
}

inline double roundAt(double x, double scale) {
    const double ax = std::fabs(x);
    if (ax < 1e-15) return 0.0;
    const double s = ax * scale;
    if (!(s < 4503599627370496.0)) return x;  // no fraction left at this scale (or not finite)
    const double w0 = std::trunc(s);
    const double t = (s - w0) - 0.5;
    const double w = (t > 0.0 || std::fabs(t) < 1e-10) ? w0 + 1.0 : w0;
    if (w == 0.0) return 0.0;
    const double r = w / scale;
    return x < 0.0 ? -r : r;
}

inline double roundDigits(double x, int digits) { return roundAt(x, powerOfTen(digits)); }

// Scale of a number of decimals for roundProduct(): 0 for "no rounding".
inline double productScale(int digits) { return digits < 0 ? 0.0 : powerOfTen(digits); }
// A product as it goes into a sum: rounded at the scale, or as it is when the scale is 0.
inline double roundProduct(double x, double scale) { return scale > 0.0 ? roundAt(x, scale) : x; }

// A non-zero of a matrix row: its column and value.
struct RowEntry {
    int col = 0;
    double value = 0.0;
    bool operator==(const RowEntry&) const = default;
};

// Column-compressed sparse matrix with a row-compressed copy, so that a column and a row can both be
// walked over their non-zeros in ascending order. Indices are 0-based.
class SparseMatrix {
public:
    SparseMatrix() = default;  // 0 x 0, without allocation
    // From dense rows (every row as long as the first); entries equal to 0.0 are not stored.
    static SparseMatrix fromDenseRows(const std::vector<std::vector<double>>& rows);
    // The same in place, in the room the vectors already have.
    void assignDenseRows(const std::vector<std::vector<double>>& rows);
    // In place from `rows.size()` rows of `cols` columns, each row a range of RowEntry by ascending
    // column (entries equal to 0.0 or outside the columns are not stored).
    template <typename Rows>
    void assignRows(const Rows& rows, int cols) {
        rows_ = static_cast<int>(rows.size());
        cols_ = cols;
        rowStart_.assign(static_cast<std::size_t>(rows_) + 1, 0);
        std::size_t count = 0;
        for (const auto& row : rows) count += row.size();
        rowCol_.resize(count);
        rowValue_.resize(count);
        std::size_t k = 0;
        int i = 0;
        for (const auto& row : rows) {
            for (const RowEntry& e : row) {
                rowCol_[k] = e.col;
                rowValue_[k] = e.value;
                k += (e.value != 0.0 && e.col >= 0 && e.col < cols) ? 1 : 0;
            }
            rowStart_[static_cast<std::size_t>(++i)] = static_cast<int>(k);
        }
        rowCol_.resize(k);
        rowValue_.resize(k);
        buildColumnsFromRows();
    }
    // From (row, column, value) triplets; duplicates are summed; zeros are dropped.
    struct Entry {
        int row;
        int col;
        double value;
    };
    static SparseMatrix fromEntries(int rows, int cols, std::vector<Entry> entries);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    std::size_t nonZeros() const { return colValue_.size(); }

    // Non-zeros of column j: indices [colBegin(j), colEnd(j)) into colRow()/colValue().
    int colBegin(int j) const { return colStart_[j]; }
    int colEnd(int j) const { return colStart_[j + 1]; }
    const std::vector<int>& colRow() const { return colRow_; }
    const std::vector<double>& colValue() const { return colValue_; }

    // Non-zeros of row i: indices [rowBegin(i), rowEnd(i)) into rowCol()/rowValue().
    int rowBegin(int i) const { return rowStart_[i]; }
    int rowEnd(int i) const { return rowStart_[i + 1]; }
    const std::vector<int>& rowCol() const { return rowCol_; }
    const std::vector<double>& rowValue() const { return rowValue_; }

    double at(int row, int col) const;

    // Entry (i, j) becomes entry x rowFactor[i] x colFactor[j], in place (the pattern stays; no sort).
    void scale(const std::vector<double>& rowFactor, const std::vector<double>& colFactor);

private:
    void buildRows();
    // The column-compressed form from the row-compressed one.
    void buildColumnsFromRows();

    int rows_ = 0;
    int cols_ = 0;
    std::vector<int> colStart_;  // cols + 1 entries (none for a default-made matrix)
    std::vector<int> colRow_;
    std::vector<double> colValue_;
    std::vector<int> rowStart_;
    std::vector<int> rowCol_;
    std::vector<double> rowValue_;
};

// The linear program as the kernel solves it: minimise cost x subject to A x = b, x >= 0, where A
// already holds one surplus, slack or artificial column per row as needed, and every row has one
// column with a positive unit entry that forms the starting basis (the identity).
struct KernelProblem {
    SparseMatrix A;                      // m x n
    std::vector<double> rhs;             // m: starting basic values (right-hand sides, all >= 0)
    std::vector<double> phase1Cost;      // n: 1.0 on artificial columns, 0.0 elsewhere
    std::vector<double> phase2Cost;      // n: prices of the structural columns, 0.0 elsewhere
    std::vector<std::uint8_t> artificial;  // n: 1 for an artificial column
    std::vector<int> initialBasis;       // m: the starting basic column of each row
};

// An empty problem whose vectors have the room that a finished kernel of this thread left (see
// ~RevisedSimplex), for a caller that builds one problem after another: its vectors are empty and its
// matrix is to be laid out afresh (SparseMatrix::assignDenseRows).
KernelProblem keptProblemRoom();

}  // namespace simplex
