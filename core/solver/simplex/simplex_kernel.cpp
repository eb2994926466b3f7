#include "core/solver/simplex/simplex_kernel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "core/solver/simplex/kept_room.h"
#include "core/solver/simplex/pricing.h"
#include "core/solver/simplex/ratio_test.h"

namespace simplex {

namespace {

// A column with a single entry of magnitude 1 (slack, surplus, artificial): it keeps that entry under
// scaling (its scale is the inverse of its row's).
bool unitColumn(const SparseMatrix& A, int j) {
    return A.colEnd(j) - A.colBegin(j) == 1 && std::fabs(A.colValue()[A.colBegin(j)]) == 1.0;
}

double powerOfTwoNear(double v) { return std::exp2(std::round(std::log2(v))); }

// At most this many perturbations in one run; a run that keeps cycling after them meets the cap.
constexpr int kMaxPerturbations = 3;
// Full pricing at least every this many rounds that chose from updated reduced costs.
constexpr int kMaxReducedCostUpdates = 50;
// Decimals of a reduced cost that keep it as it is (powerOfTen() of it exceeds what a double can hold
// in its fraction for every magnitude the tolerances let through).
constexpr int kUnroundedDigits = 30;
// An artificial column basic in phase 2 counts as 0 below this.
constexpr double kArtificialZero = 1e-9;
// The repair phase after a crash basis is judged over windows of this many rounds (at least) or a
// quarter of the rows: a window whose out-of-bounds sum fell by less than kCrashWindowGain of what it
// was is a stall, and kCrashStalls stalls in a row, or crashRepairRoundsPerRow rounds per row in all,
// give the crash up for the slack start. A repair that converges as phase 1 does takes far less; one
// that does not has cost at most about that many rounds more than the slack start.
// Large programs perturb sooner and by more than the settings ask of small ones: a highly degenerate
// phase 2 (netlib's d6cube) otherwise takes two to five times the rounds, and the basis factorization
// (whose rounding decides where a degenerate run goes) makes that count vary widely from version to
// version. Below largeFromRows rows the settings hold unchanged, so the formulas keep their rounds.
constexpr int kLargeDegenerateRun = 10;
constexpr double kLargePerturbationSize = 1e-5;
// A column outside the reference framework may have an exact weight of 0 (no part of its edge in the
// framework's rows); its weight stays above this so that its score stays finite.
constexpr double kLeastEdgeWeight = 1e-12;
constexpr int kCrashWindowRounds = 200;
constexpr double kCrashWindowGain = 0.05;
constexpr int kCrashStalls = 2;

// The room kept from finished kernels of this thread (see ~RevisedSimplex).
struct KeptRoom {
    std::vector<std::vector<double>> doubles;
    std::vector<std::vector<int>> ints;
    std::vector<std::vector<std::uint8_t>> bytes;
    KernelProblem problem;
};

// The products of the pivot row of the inverse (rho) with non-basic columns, and with steepest edge
// their products with tau: each column's terms summed over its entries in ascending row order.
struct ColumnProducts {
    const int* rowIdx;
    const double* val;
    const double* rho;
    const double* tau;
    double* alpha;
    double* dots;  // null without steepest edge
    int* list;     // the touched columns (those with an entry where rho is not 0)
    int count;
    // The non-basic columns that are not artificial are walked, the others passed over.
    const int* basicRow;
    const std::uint8_t* artificial;
    bool passed(int j) const { return (basicRow[j] >= 0) | (artificial[j] != 0); }

    template <int L, bool Edges>
    void fixedLength(const SparseMatrix& A, const int* cols, int n) {
        for (int c = 0; c < n; ++c) {
            const int j = cols[c];
            if (passed(j)) continue;
            const int p = A.colBegin(j);
            const int* r = rowIdx + p;
            const double* x = val + p;
            double a = 0.0, s = 0.0;
            bool hit = false;
#pragma GCC unroll 16
            for (int t = 0; t < L; ++t) {
                const double v = rho[r[t]];
                hit |= v != 0.0;
                a += v * x[t];
                if constexpr (Edges) s -= x[t] * tau[r[t]];
            }
            if (!hit) continue;
            alpha[j] = a;
            list[count++] = j;
            if constexpr (Edges) dots[j] = s;
        }
    }
    void anyLength(const SparseMatrix& A, const int* cols, int n, bool edges) {
        for (int c = 0; c < n; ++c) {
            const int j = cols[c];
            if (passed(j)) continue;
            double a = 0.0, s = 0.0;
            bool hit = false;
            const int end = A.colEnd(j);
            for (int p = A.colBegin(j); p < end; ++p) {
                const double v = rho[rowIdx[p]];
                hit |= v != 0.0;
                a += v * val[p];
                if (edges) s -= val[p] * tau[rowIdx[p]];
            }
            if (!hit) continue;
            alpha[j] = a;
            list[count++] = j;
            if (edges) dots[j] = s;
        }
    }
};

using FixedLengthWalk = void (*)(ColumnProducts&, const SparseMatrix&, const int*, int);
template <bool Edges, int... L>
constexpr std::array<FixedLengthWalk, sizeof...(L)> fixedLengthWalks(std::integer_sequence<int, L...>) {
    return {[](ColumnProducts& w, const SparseMatrix& A, const int* cols, int n) {
        w.template fixedLength<L, Edges>(A, cols, n);
    }...};
}
template <bool Edges>
constexpr std::array<FixedLengthWalk, kFixedLengths> kFixedLengthWalks =
    fixedLengthWalks<Edges>(std::make_integer_sequence<int, kFixedLengths>{});

// Each candidate column's cost plus its products with the multipliers (cleared below the tolerance),
// summed over its entries in ascending row order, into sum[j].
struct ColumnSums {
    const int* rowIdx;
    const double* val;
    const double* y;
    const double* cost;
    double* sum;
    const int* basicRow;
    const std::uint8_t* artificial;
    bool passed(int j) const { return (basicRow[j] >= 0) | (artificial[j] != 0); }

    template <int L>
    void fixedLength(const SparseMatrix& A, const int* cols, int n) {
        for (int c = 0; c < n; ++c) {
            const int j = cols[c];
            if (passed(j)) continue;
            const int p = A.colBegin(j);
            const int* r = rowIdx + p;
            const double* x = val + p;
            double h = cost[j];
#pragma GCC unroll 16
            for (int t = 0; t < L; ++t) h += x[t] * y[r[t]];
            sum[j] = h;
        }
    }
    // Two columns at a time (as computeReducedCosts() does): each sum in its own order, side by side.
    void anyLength(const SparseMatrix& A, const int* cols, int n) {
        int c = 0;
        for (;;) {
            while (c < n && passed(cols[c])) ++c;
            int c1 = c + 1;
            while (c1 < n && passed(cols[c1])) ++c1;
            if (c1 >= n) break;
            const int j0 = cols[c], j1 = cols[c1];
            double h0 = cost[j0], h1 = cost[j1];
            addColumnPairProducts(A, y, j0, j1, h0, h1);
            sum[j0] = h0;
            sum[j1] = h1;
            c = c1 + 1;
        }
        if (c < n) sum[cols[c]] = addColumnProducts(A, y, cols[c], cost[cols[c]]);
    }
};
using FixedLengthSum = void (*)(ColumnSums&, const SparseMatrix&, const int*, int);
template <int... L>
constexpr std::array<FixedLengthSum, sizeof...(L)> fixedLengthSums(std::integer_sequence<int, L...>) {
    return {[](ColumnSums& s, const SparseMatrix& A, const int* cols, int n) { s.template fixedLength<L>(A, cols, n); }...};
}
const std::array<FixedLengthSum, kFixedLengths> kFixedLengthSums =
    fixedLengthSums(std::make_integer_sequence<int, kFixedLengths>{});

template <typename T>
void exchangeSlot(std::vector<std::vector<T>>& slots, std::size_t k, std::vector<T>& v, bool take) {
    if (slots.size() <= k) slots.resize(k + 1);
    if (take)
        takeRoom(v, slots[k]);
    else
        keepRoom(v, slots[k]);
}

std::size_t problemRoom(const KernelProblem& p) {
    return std::max({p.A.nonZeros(), p.rhs.capacity(), p.phase1Cost.capacity(), p.phase2Cost.capacity()});
}

}  // namespace

KernelProblem keptProblemRoom() {
    KeptRoom* kept = threadKept<KeptRoom>();
    if (!kept) return {};
    KernelProblem p = std::move(kept->problem);
    kept->problem = KernelProblem{};
    p.rhs.clear();
    p.phase1Cost.clear();
    p.phase2Cost.clear();
    p.artificial.clear();
    p.initialBasis.clear();
    return p;
}

RevisedSimplex::~RevisedSimplex() {
    exchangeRoom(false);
    KeptRoom* kept = threadKept<KeptRoom>();
    if (!kept) return;
    const std::size_t room = problemRoom(problem_);
    if (room > problemRoom(kept->problem) && room <= kKeptRoomEntries) kept->problem = std::move(problem_);
}

void RevisedSimplex::exchangeRoom(bool take) {
    KeptRoom* room = threadKept<KeptRoom>();
    if (!room) return;
    KeptRoom& kept = *room;
    std::size_t k = 0;
    for (std::vector<double>* v :
         {&signTolerance_, &b_, &rowScale_, &colScale_, &zeroCost_, &weight_, &edgeColumn_, &edgeTau_, &alpha_,
          &unscaledXB_, &unscaledCB_, &unscaledCost_, &unscaledPi_, &unscaledRcost_, &xB_, &cB_, &cost_, &pi_, &rcost_,
          &pricedPi_, &dj_, &freshDj_, &ratio_, &d_, &eta_, &pivotRow_, &oldXB_, &checkLhs_, &checkSize_,
          &refineBefore_})
        exchangeSlot(kept.doubles, k++, *v, take);
    k = 0;
    for (std::vector<int>* v :
         {&touched_, &basis_, &basicRow_, &nonbasic_, &nonbasicNext_, &pivotRowNz_, &near_, &dNz_, &breakRows_})
        exchangeSlot(kept.ints, k++, *v, take);
    k = 0;
    for (std::vector<std::uint8_t>* v : {&rejected_, &reference_, &touchedMark_, &zeroArtificialRow_})
        exchangeSlot(kept.bytes, k++, *v, take);
}

RevisedSimplex::RevisedSimplex(KernelProblem problem, KernelSettings settings)
    : problem_(std::move(problem)), settings_(settings) {
    exchangeRoom(true);
    m_ = problem_.A.rows();
    n_ = problem_.A.cols();
    problem_.rhs.resize(m_, 0.0);
    problem_.phase1Cost.resize(n_, 0.0);
    problem_.phase2Cost.resize(n_, 0.0);
    problem_.artificial.resize(n_, 0);
    problem_.initialBasis.resize(m_, -1);
    large_ = settings_.largeFromRows > 0 && m_ >= settings_.largeFromRows;
    rng_ = settings_.perturbationSeed;
    if (large_ && settings_.degenerateRunBeforePerturbation > 0) {
        settings_.degenerateRunBeforePerturbation = std::min(settings_.degenerateRunBeforePerturbation, kLargeDegenerateRun);
        settings_.perturbationSize = std::max(settings_.perturbationSize, kLargePerturbationSize);
    }
    if (settings_.roundDigits < 0) scaleProblem(large_);
    // Prices within a hundred units of the last decimal a reduced cost keeps (prices typed near 1e-8,
    // say, beside ordinary ones) would have their savings rounded to 0 and end the run early: such a
    // program's reduced costs keep full precision (the noise test still applies). With ordinary prices
    // a reduced cost is rounded to reducedCostDigits decimals (8 unless set), half away from zero as
    // roundAt rounds.
    {
        const double unit = 1.0 / powerOfTen(settings_.reducedCostDigits);
        for (int j = 0; j < n_; ++j) {
            const double price = std::fabs(problem_.phase2Cost[j]) / (colScale_.empty() ? 1.0 : colScale_[j]);
            if (price > 0.0 && price < 100.0 * unit) {
                settings_.reducedCostDigits = kUnroundedDigits;
                break;
            }
        }
    }
    scaleCosts();
    cap_ = settings_.iterationCapFactor > 0 ? settings_.iterationCapFactor * (m_ + n_) : 0;
    inverse_ = KernelBasis(m_, settings_);
    if (large_) startZeroRowsOnSurplus();
    basis_ = problem_.initialBasis;
    basicRow_.assign(n_, -1);
    for (int i = 0; i < m_; ++i)
        if (basis_[i] >= 0 && basis_[i] < n_) basicRow_[basis_[i]] = i;
    cost_ = problem_.phase1Cost;
    b_ = problem_.rhs;
    xB_ = b_;
    if (!identityStart_) factorizeStart();
    cB_.resize(m_);
    for (int i = 0; i < m_; ++i) cB_[i] = (basis_[i] >= 0 && basis_[i] < n_) ? cost_[basis_[i]] : 0.0;
    ratio_.assign(m_, kNoRatio);
    zeroArtificialRow_.assign(m_, 0);
    zeroCost_.assign(n_, 0.0);
    rejected_.assign(n_, 0);
    initialSettings_ = settings_;
    resetDevexWeights();
    // Every vector a round uses gets its full size now, so that no round allocates.
    for (std::vector<int>* v : {&nonbasic_, &nonbasicNext_, &near_}) v->reserve(n_);
    for (std::vector<double>* v : {&rcost_, &dj_, &freshDj_}) v->reserve(n_);
    pivotRowNz_.reserve(m_);
    dNz_.reserve(m_);
    for (std::vector<double>* v : {&pi_, &pricedPi_, &d_, &eta_, &pivotRow_, &checkLhs_, &checkSize_, &refineBefore_})
        v->reserve(m_);
    if (settings_.roundDigits >= 0) oldXB_.reserve(m_);
    if (large_) {
        alpha_.assign(n_, 0.0);
        touchedMark_.assign(n_, 0);
        touched_.reserve(n_);
        edgeColumn_.reserve(m_);
        edgeTau_.reserve(m_);
        breakRows_.reserve(m_);
        if (settings_.crashBasis && settings_.roundDigits < 0) crashBasis();
        // Rows started on their surplus columns below 0 (longStepPhase1) are brought up by the repair phase.
        if (!repair_) enterRepairIfNeeded();
    }
}

void RevisedSimplex::startZeroRowsOnSurplus() {
    // A row whose right-hand side is 0 and whose starting column is artificial is met at the start:
    // when it has a surplus column (a column of its own with a negative entry), that column starts
    // basic at 0 instead, so that the row may go on above its limit without a degenerate pivot that
    // first takes the artificial column out. With the long step in phase 1 a row whose right-hand side
    // is above 0 starts on its surplus column too, below 0: the repair phase brings it up, and its
    // ratio test lets the row pass its limit in the same step as others (ratioTestLongStep).
    const SparseMatrix& A = problem_.A;
    for (int j = 0; j < n_; ++j) {
        if (problem_.artificial[j] || A.colEnd(j) - A.colBegin(j) != 1) continue;
        const int p = A.colBegin(j);
        const int i = A.colRow()[p];
        const int start = problem_.initialBasis[i];
        const bool startable = problem_.rhs[i] == 0.0 || (settings_.longStepPhase1 && problem_.rhs[i] > 0.0);
        if (A.colValue()[p] < 0.0 && startable && start >= 0 && start < n_ && problem_.artificial[start]) {
            problem_.initialBasis[i] = j;
            identityStart_ = false;
        }
    }
}

void RevisedSimplex::factorizeStart() {
    // The starting basis holds columns of -1 (surplus columns in rows whose right-hand side is 0): it is
    // factorized, and the first round solves for its column as every later one does.
    inverse_.reinvert(problem_.A, basis_);
    firstIter_ = false;
    inverse_.solve(b_, xB_);
}

bool RevisedSimplex::crashBasis() {
    // A triangular crash: structural columns take rows still held by their artificial column (how,
    // below). Basic values that come out negative are brought back by the repair phase, which
    // minimises them together with the artificial columns.
    const SparseMatrix& A = problem_.A;
    std::vector<std::uint8_t> open(m_, 0);
    int openRows = 0;
    for (int i = 0; i < m_; ++i) {
        const int col = basis_[i];
        if (col >= 0 && col < n_ && problem_.artificial[col] && basicRow_[col] == i) {
            open[i] = 1;
            ++openRows;
        }
    }
    if (openRows == 0) return false;
    // Columns are taken one by one, the one with the fewest entries in the rows still open first
    // (the lowest column among equals); a column takes the open row of its largest positive entry
    // (at least a tenth of its largest entry, so that the pivot is sound), and its other open rows are
    // closed: no later column may take them. The basis is then triangular on the rows taken (a later
    // column may have entries in rows taken before, never an earlier one in a row taken later), and
    // the slack and artificial columns cover the rest, so it is regular. Counting the entries in the
    // open rows alone (kept up to date as rows close) takes the columns a dense row would otherwise
    // block.
    std::vector<int> openCount(n_, 0);
    std::vector<std::vector<int>> bucket(1);
    auto eligible = [&](int j) { return !problem_.artificial[j] && basicRow_[j] < 0 && !unitColumn(A, j); };
    for (int j = 0; j < n_; ++j) {
        if (!eligible(j)) continue;
        int c = 0;
        for (int p = A.colBegin(j); p < A.colEnd(j); ++p) c += open[A.colRow()[p]];
        openCount[j] = c;
        if (c == 0) continue;
        if (static_cast<int>(bucket.size()) <= c) bucket.resize(static_cast<std::size_t>(c) + 1);
        bucket[static_cast<std::size_t>(c)].push_back(j);
    }
    // A bucket is taken from its back: at the start the lowest column comes first; a column that moves
    // to a shorter bucket is pushed there again and comes before the columns it meets there (its stale
    // entry in the longer bucket is skipped).
    for (auto& b : bucket) std::reverse(b.begin(), b.end());
    std::vector<std::uint8_t> done(n_, 0);
    auto closeRow = [&](int i) {
        open[i] = 0;
        for (int p = A.rowBegin(i); p < A.rowEnd(i); ++p) {
            const int j = A.rowCol()[p];
            if (done[j] || openCount[j] == 0) continue;
            const int c = --openCount[j];
            if (c > 0) bucket[static_cast<std::size_t>(c)].push_back(j);
        }
    };

    const std::vector<int> before = basis_;
    int count = 0;
    std::size_t level = 1;
    while (count < openRows) {
        while (level < bucket.size() && bucket[level].empty()) ++level;
        if (level >= bucket.size()) break;
        const int j = bucket[level].back();
        bucket[level].pop_back();
        if (done[j] || openCount[j] != static_cast<int>(level)) continue;
        done[j] = 1;
        double largest = 0.0;
        for (int p = A.colBegin(j); p < A.colEnd(j); ++p) largest = std::max(largest, std::fabs(A.colValue()[p]));
        int row = -1;
        double best = 0.0;
        for (int p = A.colBegin(j); p < A.colEnd(j); ++p) {
            const int i = A.colRow()[p];
            const double v = A.colValue()[p];
            if (open[i] && v >= 0.1 * largest && v > best) {
                row = i;
                best = v;
            }
        }
        if (row < 0) continue;
        basicRow_[basis_[row]] = -1;
        basis_[row] = j;
        basicRow_[j] = row;
        ++count;
        for (int p = A.colBegin(j); p < A.colEnd(j); ++p)
            if (open[A.colRow()[p]]) closeRow(A.colRow()[p]);
        level = 1;
    }
    if (count == 0) return false;
    auto restore = [&] {
        for (int i = 0; i < m_; ++i) {
            if (basis_[i] >= 0) basicRow_[basis_[i]] = -1;
            basis_[i] = before[i];
        }
        for (int i = 0; i < m_; ++i)
            if (basis_[i] >= 0) basicRow_[basis_[i]] = i;
    };
    if (!inverse_.reinvert(A, basis_)) {
        restore();
        return false;
    }
    std::vector<double> values(m_);
    inverse_.solve(b_, values);
    // A crash that drives more basic values below 0 than crashMissesPerRow per row it took trades each
    // row it met for several new misses (on the multi-mix programs a formula's column taken in a
    // nutrient row overdraws the formula's other rows): it is given up before the first round.
    // Values the start left below 0 (surplus columns of rows above 0) are not the crash's misses.
    int negative = 0;
    for (int i = 0; i < m_; ++i) {
        negative += values[i] < -settings_.feasibilityTolerance ? 1 : 0;
        negative -= xB_[i] < -settings_.feasibilityTolerance ? 1 : 0;
    }
    if (settings_.crashMissesPerRow > 0.0 && negative > settings_.crashMissesPerRow * count) {
        restore();
        if (identityStart_)
            inverse_ = KernelBasis(m_, settings_);
        else
            inverse_.reinvertPrevious(A, basis_);
        return false;
    }
    crashedRows_ = count;
    firstIter_ = false;  // the basis is no longer the identity
    resetDevexWeights();
    nonbasicNextValid_ = false;
    xB_.swap(values);
    for (int i = 0; i < m_; ++i) cB_[i] = basis_[i] >= 0 ? cost_[basis_[i]] : 0.0;
    piValid_ = false;
    djValid_ = false;
    enterRepairIfNeeded();
    if (repair_) {
        crashRepair_ = true;
        crashRepairRounds_ = 0;
        crashWindowEnd_ = std::max(kCrashWindowRounds, m_ / 4);
        crashWindowSum_ = outOfBoundsSum();
        crashStalls_ = 0;
    }
    return true;
}

double RevisedSimplex::outOfBoundsSum() const {
    // What the repair phase minimises: the negative values and (in phase 1, or above 0 in phase 2)
    // the artificial ones, in the kernel's scaled units.
    double sum = 0.0;
    for (int i = 0; i < m_; ++i) {
        const double x = xB_[i];
        if (x < -belowZeroTolerance(i))
            sum -= x;
        else if (problem_.artificial[basis_[i]] && (phase1_ || x > kArtificialZero))
            sum += std::fabs(x);
    }
    return sum;
}

void RevisedSimplex::watchCrashRepair() {
    if (!crashRepair_) return;
    if (!repair_ || !phase1_) {
        crashRepair_ = false;  // the crash's repair is over: the crash stays
        return;
    }
    ++crashRepairRounds_;
    if (crashRepairRounds_ > settings_.crashRepairRoundsPerRow * m_) {
        abandonCrash();
        return;
    }
    if (crashRepairRounds_ < crashWindowEnd_) return;
    const double sum = outOfBoundsSum();
    const bool stalled = sum > (1.0 - kCrashWindowGain) * crashWindowSum_;
    crashStalls_ = stalled ? crashStalls_ + 1 : 0;
    crashWindowSum_ = sum;
    crashWindowEnd_ = crashRepairRounds_ + std::max(kCrashWindowRounds, m_ / 4);
    if (crashStalls_ >= kCrashStalls) abandonCrash();
}

void RevisedSimplex::abandonCrash() {
    crashRepair_ = false;
    crashAbandoned_ = true;
    startFromSlackBasis();
    // As a run that never crashed: the same perturbations and the same pricing margins.
    rng_ = settings_.perturbationSeed;
    endRefactored_ = false;
    djDrift_ = 0.0;
    djScale_ = 0.0;
    anyRejected_ = false;
}

void RevisedSimplex::startFromSlackBasis() {
    // Back to the slack and artificial columns and phase 1, with the settings of the start (the rounds
    // go on counting against the cap).
    formReducedCosts();
    settings_ = initialSettings_;
    inverse_ = KernelBasis(m_, settings_);
    basis_ = problem_.initialBasis;
    basicRow_.assign(n_, -1);
    for (int i = 0; i < m_; ++i) basicRow_[basis_[i]] = i;
    nonbasicNextValid_ = false;
    phase1_ = true;
    firstIter_ = true;
    perturbed_ = false;
    repair_ = false;
    needRefactor_ = false;
    checksFailed_ = 0;
    signTolerance_.clear();
    perturbations_ = 0;
    degenerateRun_ = 0;
    pivotsSinceCheck_ = 0;
    lopti_ = false;
    cost_ = problem_.phase1Cost;
    b_ = problem_.rhs;
    xB_ = b_;
    if (!identityStart_) factorizeStart();
    std::fill(rejected_.begin(), rejected_.end(), 0);
    resetDevexWeights();
    setRoundCosts();
    if (large_) enterRepairIfNeeded();
}

void RevisedSimplex::scaleProblem(bool always) {
    const SparseMatrix& A = problem_.A;
    // Scratch kept from kernel to kernel of the thread (most programs only need the look at the spread).
    thread_local std::vector<std::uint8_t> unit;
    thread_local std::vector<double> rmin, rmax;
    unit.assign(n_, 0);
    for (int j = 0; j < n_; ++j) unit[j] = unitColumn(A, j);
    if (!always) {
        // Only a row or column whose entries spread widely is worth it on a small program.
        rmin.assign(m_, std::numeric_limits<double>::infinity());
        rmax.assign(m_, 0.0);
        bool wide = false;
        for (int j = 0; j < n_ && !wide; ++j) {
            if (unit[j]) continue;
            double cmin = std::numeric_limits<double>::infinity(), cmax = 0.0;
            for (int p = A.colBegin(j); p < A.colEnd(j); ++p) {
                const double v = std::fabs(A.colValue()[p]);
                const int i = A.colRow()[p];
                cmin = std::min(cmin, v);
                cmax = std::max(cmax, v);
                rmin[i] = std::min(rmin[i], v);
                rmax[i] = std::max(rmax[i], v);
            }
            if (cmax > settings_.scaleSpread * cmin) wide = true;
        }
        for (int i = 0; i < m_ && !wide; ++i)
            if (rmax[i] > settings_.scaleSpread * rmin[i]) wide = true;
        if (!wide) return;
    }
    std::vector<double> R(m_, 1.0), C(n_, 1.0);
    std::vector<double> lo(m_), hi(m_);
    auto rowPass = [&](bool geometric) {
        std::fill(lo.begin(), lo.end(), std::numeric_limits<double>::infinity());
        std::fill(hi.begin(), hi.end(), 0.0);
        for (int j = 0; j < n_; ++j) {
            if (unit[j]) continue;
            for (int p = A.colBegin(j); p < A.colEnd(j); ++p) {
                const int i = A.colRow()[p];
                const double v = std::fabs(A.colValue()[p]) * R[i] * C[j];
                lo[i] = std::min(lo[i], v);
                hi[i] = std::max(hi[i], v);
            }
        }
        for (int i = 0; i < m_; ++i)
            if (hi[i] > 0.0) R[i] /= geometric ? std::sqrt(lo[i] * hi[i]) : hi[i];
    };
    auto colPass = [&](bool geometric) {
        for (int j = 0; j < n_; ++j) {
            if (unit[j]) continue;
            double cl = std::numeric_limits<double>::infinity(), ch = 0.0;
            for (int p = A.colBegin(j); p < A.colEnd(j); ++p) {
                const double v = std::fabs(A.colValue()[p]) * R[A.colRow()[p]] * C[j];
                cl = std::min(cl, v);
                ch = std::max(ch, v);
            }
            if (ch > 0.0) C[j] /= geometric ? std::sqrt(cl * ch) : ch;
        }
    };
    for (int pass = 0; pass < 4; ++pass) {
        rowPass(true);
        colPass(true);
    }
    rowPass(false);
    colPass(false);
    for (double& r : R) r = powerOfTwoNear(r);
    for (int j = 0; j < n_; ++j) {
        if (unit[j])
            C[j] = 1.0 / R[A.colRow()[A.colBegin(j)]];
        else
            C[j] = powerOfTwoNear(C[j]);
    }
    bool identity = true;
    for (double r : R) identity = identity && r == 1.0;
    for (double c : C) identity = identity && c == 1.0;
    if (identity) return;
    // The same pattern with scaled values: no entry moves, so no sort.
    problem_.A.scale(R, C);
    for (int i = 0; i < m_; ++i) problem_.rhs[i] *= R[i];
    for (int j = 0; j < n_; ++j) {
        problem_.phase1Cost[j] *= C[j];  // the same sum of artificial columns as unscaled
        problem_.phase2Cost[j] *= C[j];
    }
    rowScale_ = std::move(R);
    colScale_ = std::move(C);
}

void RevisedSimplex::scaleCosts() {
    // Prices far below 1 (all near 1e-8, say) would leave reduced costs that the rounding to the
    // reduced-cost decimals and the tolerances read as 0: such costs are brought near 1 by a power of
    // two (as rows and columns are), which the accessors undo. Ordinary prices are left as they are,
    // and so are large ones (scaling them down would round the small ones away).
    double largest = 0.0;  // of the prices in the program's units
    for (int j = 0; j < n_; ++j)
        largest = std::max(largest, std::fabs(problem_.phase2Cost[j]) / (colScale_.empty() ? 1.0 : colScale_[j]));
    if (!(largest > 0.0) || largest >= 1e-2) return;
    costScale_ = powerOfTwoNear(1.0 / largest);
    for (double& c : problem_.phase2Cost) c *= costScale_;
}

SimplexStatus RevisedSimplex::step() {
    if (status_ != SimplexStatus::Running) return status_;
    if (cap_ > 0 && rounds_ >= cap_) {
        lopti_ = false;
        status_ = SimplexStatus::IterationLimit;
        return status_;
    }
    const int interval = settings_.residualCheckInterval;
    if (needRefactor_) {
        refactorAndRecompute();
    } else if (interval > 0 && pivotsSinceCheck_ >= interval) {
        refreshIfDrifted();
    }
    if (status_ != SimplexStatus::Running) return status_;
    watchCrashRepair();
    ++rounds_;
    price();
    if (mostNegative_ < 0) {
        // Before a phase or the run is declared ended, the basis must still hold its rows and the
        // reduced costs must come from multipliers computed afresh.
        if (interval > 0 && pivotsSinceCheck_ > 0 && refreshIfDrifted()) return status_;
        if (piIncremental_) {
            piValid_ = false;
            price();
        }
    }
    switch (chooseEntering()) {
    case EnterOutcome::Optimal:
        status_ = SimplexStatus::Optimal;
        return status_;
    case EnterOutcome::Infeasible:
        status_ = SimplexStatus::Infeasible;
        return status_;
    case EnterOutcome::NotOptimal:
        status_ = SimplexStatus::NotOptimal;
        return status_;
    case EnterOutcome::PhaseSwitched:
    case EnterOutcome::Restarted:
        return status_;
    case EnterOutcome::Entering:
        break;
    }
    if (!pivot()) status_ = SimplexStatus::Unbounded;
    return status_;
}

SimplexStatus RevisedSimplex::run() {
    while (step() == SimplexStatus::Running) {
    }
    return status_;
}

void RevisedSimplex::stop() {
    if (status_ != SimplexStatus::Running) return;
    lopti_ = false;
    status_ = SimplexStatus::Stopped;
}

void RevisedSimplex::price() {
    const bool freshMultipliers = !piValid_;
    if (!piValid_) {
        inverse_.negatedMultipliers(cB_, pi_);
        piValid_ = true;
        piIncremental_ = false;
    }
    if (!nonbasicNextValid_) {
        collectNonbasic(basicRow_, problem_.artificial, nonbasicNext_);
        nonbasicNextValid_ = true;
        nonbasicWorkNext_ = 0;
        for (int j : nonbasicNext_) nonbasicWorkNext_ += columnLength(j);
    }
    nonbasic_.assign(nonbasicNext_.begin(), nonbasicNext_.end());
    nonbasicWork_ = nonbasicWorkNext_;
    const std::vector<double>& c = repair_ ? zeroCost_ : cost_;
    pricedCostScale_ = (phase1_ || repair_) ? 1.0 : costScale_;
    if (djValid_ && !freshMultipliers && djUpdates_ < kMaxReducedCostUpdates &&
        (devex() ? chooseDevexFromUpdated(c) : chooseFromUpdated(c))) {
        ++pricingsFromUpdates_;
        return;
    }

    // Full pricing: every non-basic column.
    const bool keep = updatableReducedCosts();
    if (keep) freshDj_.resize(n_);
    if (keep && large_ && productScale(settings_.roundDigits) == 0.0 && walkByLength())
        priceGroupedByLength(c);
    else
        computeReducedCosts(problem_.A, c, pi_, nonbasic_, settings_, rcost_, keep ? freshDj_.data() : nullptr);
    rcostStale_ = false;
    if (keep) {
        // How far the updated values had drifted from the priced ones (this includes the refresh of
        // the multipliers, so it overstates the drift of the updates alone).
        double scale = 0.0;
        for (int d : nonbasic_) {
            if (djValid_) djDrift_ = std::max(djDrift_, std::fabs(dj_[d] - freshDj_[d]));
            scale = std::max(scale, std::fabs(freshDj_[d]));
        }
        djScale_ = scale;
        dj_.swap(freshDj_);
        djValid_ = true;
        djUpdates_ = 0;
    }
    // The most negative reduced cost (the first on ties) among the candidates: a reduced cost that is
    // no larger than rounding noise of the terms it was summed from is none, and neither is a column
    // refused since the last pivot.
    const double tol = settings_.equalTolerance;
    int best = -1;
    if (devex()) {
        // Devex: the largest reduced cost squared relative to the column's reference weight.
        double bestScore = 0.0;
        for (int k = 0; k < static_cast<int>(rcost_.size()); ++k) {
            const double r = rcost_[k];
            if (r > -tol) continue;
            const int d = nonbasic_[k];
            const double score = r * r / weight_[d];
            if (best >= 0 && !(score > bestScore)) continue;
            if (rejected_[d]) continue;
            if (reducedCostIsNoise(c, d, r)) continue;
            best = k;
            bestScore = score;
        }
        mostNegative_ = best;
        return;
    }
    for (int k = 0; k < static_cast<int>(rcost_.size()); ++k) {
        const double r = rcost_[k];
        if (r > -tol) continue;
        if (best >= 0 && !(r < rcost_[best] - tol)) continue;
        const int d = nonbasic_[k];
        if (rejected_[d]) continue;
        if (reducedCostIsNoise(c, d, r)) continue;
        best = k;
    }
    mostNegative_ = best;
}

bool RevisedSimplex::updatableReducedCosts() const {
    return settings_.updateReducedCosts && settings_.roundDigits < 0;
}

bool RevisedSimplex::chooseDevexFromUpdated(const std::vector<double>& c) {
    // Large programs need not choose as full pricing would: the largest updated reduced cost squared
    // relative to its reference weight enters, once its priced value confirms it is a candidate.
    const SparseMatrix& A = problem_.A;
    const double tol = settings_.equalTolerance;
    const double rscale = powerOfTen(settings_.reducedCostDigits);
    const double half = 0.5 / rscale;
    const int count = static_cast<int>(nonbasic_.size());
    const int* nb = nonbasic_.data();
    const double* dj = dj_.data();
    const double* w = weight_.data();
    int excluded[4];
    int excludedCount = 0;
    while (excludedCount < 4) {
        const int best = largestWeightedScore(nb, count, dj, w, half, rejected_.data(), excluded, excludedCount);
        if (best < 0) return false;  // full pricing decides (and may end the phase)
        const int d = nb[best];
        const double r = roundAt(reducedCostSumCleared(A, c.data(), pi_.data(), tol, d), rscale);
        if (r <= -tol && !reducedCostIsNoise(c, d, r)) {
            mostNegative_ = best;
            rcostStale_ = true;
            pricedPi_ = pi_;
            pricedInRepair_ = repair_;
            return true;
        }
        excluded[excludedCount++] = d;
    }
    return false;
}

bool RevisedSimplex::reducedCostIsNoise(const std::vector<double>& c, int d, double r) const {
    const int* rowIdx = problem_.A.colRow().data();
    const double* val = problem_.A.colValue().data();
    double size = std::fabs(c[d]);
    for (int p = problem_.A.colBegin(d); p < problem_.A.colEnd(d); ++p) size += std::fabs(val[p] * pi_[rowIdx[p]]);
    return -r <= settings_.reducedCostNoise * size;
}

bool RevisedSimplex::chooseFromUpdated(const std::vector<double>& c) {
    // The updated values differ from the priced ones by at most err (the largest drift seen, with a
    // margin, or a floor), and rounding to the reduced-cost decimals moves a value by at most half a
    // unit of the last decimal. So once one column (the anchor) is known to be a candidate under its
    // priced value, a column whose updated value lies more than two half-units and twice err above the
    // anchor's rounds above the anchor and can neither be chosen nor tie: pricing the rest afresh, in
    // column order under the rule of full pricing, chooses what full pricing would.
    const SparseMatrix& A = problem_.A;
    const double tol = settings_.equalTolerance;
    const double rscale = powerOfTen(settings_.reducedCostDigits);
    const double half = 0.5 / rscale;
    const double err = std::max(4.0 * djDrift_, 1e-9 + 1e-11 * djScale_);
    const int count = static_cast<int>(nonbasic_.size());
    const int* nb = nonbasic_.data();
    const double* dj = dj_.data();
    auto priced = [&](int d) { return roundAt(reducedCostSumCleared(A, c.data(), pi_.data(), tol, d), rscale); };

    const double margin = 2.0 * half + 2.0 * err;
    auto candidate = [&](int d, double r) { return r <= -tol && !reducedCostIsNoise(c, d, r); };

    // One pass: the lowest updated value (of a column not refused) and, in column order, every column
    // within the margin of the lowest value seen so far (a superset of those within the margin of the
    // lowest of all).
    near_.clear();
    int anchor = -1;
    double anchorValue = std::numeric_limits<double>::infinity();
    for (int k = 0; k < count; ++k) {
        const int d = nb[k];
        const double v = dj[d];
        if (!(v <= anchorValue + margin) || rejected_[d]) continue;
        near_.push_back(k);
        if (v < anchorValue) {
            anchor = d;
            anchorValue = v;
        }
    }
    // Nothing that could round to a negative value: full pricing decides (and may end the phase).
    if (anchor < 0 || anchorValue > -half + err) return false;
    if (!candidate(anchor, priced(anchor))) {
        // The lowest is no candidate after all: the next lowest ones in turn, then full pricing.
        int excluded[4] = {anchor, -1, -1, -1};
        int excludedCount = 1;
        anchor = -1;
        near_.clear();
        for (int k = 0; k < count; ++k) near_.push_back(k);
        while (anchor < 0) {
            if (excludedCount == 4) return false;
            int low = -1;
            double lowValue = std::numeric_limits<double>::infinity();
            for (int k = 0; k < count; ++k) {
                const int d = nb[k];
                if (!(dj[d] < lowValue) || rejected_[d]) continue;
                if (std::find(excluded, excluded + excludedCount, d) != excluded + excludedCount) continue;
                low = d;
                lowValue = dj[d];
            }
            if (low < 0 || lowValue > -half + err) return false;
            if (candidate(low, priced(low))) {
                anchor = low;
                anchorValue = lowValue;
            } else {
                excluded[excludedCount++] = low;
            }
        }
    }
    const double bound = anchorValue + margin;
    int best = -1;
    double bestValue = 0.0;
    for (int k : near_) {
        const int d = nb[k];
        if (dj[d] > bound || rejected_[d]) continue;
        const double r = priced(d);
        if (r > -tol) continue;
        if (best >= 0 && !(r < bestValue - tol)) continue;
        if (reducedCostIsNoise(c, d, r)) continue;
        best = k;
        bestValue = r;
    }
    mostNegative_ = best;
    // The rounded reduced costs of this round are formed only when asked for.
    rcostStale_ = true;
    pricedPi_ = pi_;
    pricedInRepair_ = repair_;
    return best >= 0;
}

void RevisedSimplex::formReducedCosts() const {
    if (!rcostStale_) return;
    computeReducedCosts(problem_.A, pricedInRepair_ ? zeroCost_ : cost_, pricedPi_, nonbasic_, settings_, rcost_);
    rcostStale_ = false;
}

void RevisedSimplex::updateReducedCosts(int leaving, double enteringReducedCost, const std::vector<double>& c) {
    // pivotRow_ is the new row r of the inverse and pi_ has moved along it, so every reduced cost
    // moves by -rc_q times (row r x its column); that product is summed row-wise over the rows where
    // the inverse row is not 0, unless that touches most of the matrix (then the next round prices
    // every column afresh).
    const SparseMatrix& A = problem_.A;
    if (enteringReducedCost != 0.0 && productsFormed_) {
        // The products of the new pivot row with the columns are at hand (the weights need them).
        double* dj = dj_.data();
        for (int j : touched_) dj[j] -= enteringReducedCost * alpha_[j];
    } else if (enteringReducedCost != 0.0) {
        std::size_t work = 0;
        for (int i : pivotRowNz_) work += static_cast<std::size_t>(A.rowEnd(i) - A.rowBegin(i));
        if (4 * work > 3 * A.nonZeros()) {
            djValid_ = false;
            return;
        }
        double* dj = dj_.data();
        const int* col = A.rowCol().data();
        const double* val = A.rowValue().data();
        for (int i : pivotRowNz_) {
            const double f = enteringReducedCost * pivotRow_[i];
            const int end = A.rowEnd(i);
            for (int p = A.rowBegin(i); p < end; ++p) dj[col[p]] -= f * val[p];
        }
    }
    if (leaving >= 0) {
        double h = c[leaving];
        for (int p = A.colBegin(leaving); p < A.colEnd(leaving); ++p) h += A.colValue()[p] * pi_[A.colRow()[p]];
        dj_[leaving] = h;
    }
    ++djUpdates_;
}

bool RevisedSimplex::zeroValue() const {
    for (int i = 0; i < m_; ++i) {
        const int col = basis_[i];
        if (col >= 0 && problem_.artificial[col] &&
            std::fabs(xB_[i]) >= settings_.feasibilityTolerance * (1.0 + std::fabs(problem_.rhs[i])))
            return false;
    }
    return true;
}

bool RevisedSimplex::artificialSumZero() const {
    double sum = 0.0, scale = 1.0;
    for (int i = 0; i < m_; ++i) {
        scale = std::max(scale, std::fabs(problem_.rhs[i]));
        if (problem_.artificial[basis_[i]]) sum += std::fabs(xB_[i]);
    }
    return sum <= settings_.feasibilityTolerance * scale;
}

void RevisedSimplex::setRoundCosts(bool keepIfSame) {
    bool changed = false;
    const int* basis = basis_.data();
    double* cB = cB_.data();
    if (repair_) {
        // Minus one below 0, plus one for an artificial column above 0 (in phase 1 for every basic
        // artificial column), 0 otherwise.
        const double* x = xB_.data();
        const std::uint8_t* artificial = problem_.artificial.data();
        const double* signTol = signTolerance_.empty() ? nullptr : signTolerance_.data();
        const double flat = settings_.feasibilityTolerance;
        for (int i = 0; i < m_; ++i) {
            const int col = basis[i];
            const double below = signTol ? signTol[col] : flat;
            double w = 0.0;
            if (x[i] < -below)
                w = -1.0;
            else if (artificial[col] && (phase1_ || x[i] > kArtificialZero))
                w = 1.0;
            changed = changed || w != cB[i];
            cB[i] = w;
        }
    } else {
        const double* cost = cost_.data();
        for (int i = 0; i < m_; ++i) {
            const double w = cost[basis[i]];
            changed = changed || w != cB[i];
            cB[i] = w;
        }
    }
    // The multipliers and the updated reduced costs follow the pivots; they are computed afresh when a
    // cost changed (on large programs: small ones always price afresh here).
    if (!keepIfSame || changed || !large_) {
        piValid_ = false;
        djValid_ = false;
    }
}

double RevisedSimplex::belowZeroTolerance(int i) const {
    return signTolerance_.empty() ? settings_.feasibilityTolerance : signTolerance_[basis_[i]];
}

bool RevisedSimplex::outOfBounds(int i) const {
    const double x = xB_[i];
    if (x < -belowZeroTolerance(i)) return true;
    // In phase 2 an artificial column must be at 0 (its value is its row's miss).
    return !phase1_ && problem_.artificial[basis_[i]] && x > kArtificialZero;
}

bool RevisedSimplex::anyOutOfBounds() const {
    for (int i = 0; i < m_; ++i)
        if (outOfBounds(i)) return true;
    return false;
}

void RevisedSimplex::enterRepairIfNeeded() {
    const bool need = anyOutOfBounds();
    if (need == repair_) {
        if (repair_) setRoundCosts(true);
        return;
    }
    repair_ = need;
    if (need) ++repairs_;
    setRoundCosts();
}

void RevisedSimplex::switchPhase() {
    formReducedCosts();  // of the round that ended the phase, under its costs
    lopti_ = true;
    phase1_ = false;
    piValid_ = false;
    djValid_ = false;
    cost_ = problem_.phase2Cost;
    degenerateRun_ = 0;
    // Steepest-edge weights depend on the basis only: they go on into phase 2 when every pivot of
    // phase 1 kept them.
    if (!settings_.steepestEdge || weightsStale_) resetDevexWeights();
    for (int i = 0; i < m_; ++i) cB_[i] = basis_[i] >= 0 ? cost_[basis_[i]] : 0.0;
    enterRepairIfNeeded();
}

void RevisedSimplex::perturb() {
    const double size = settings_.perturbationSize;
    const SparseMatrix& A = problem_.A;
    for (int i = 0; i < m_; ++i) {
        const int col = basis_[i];
        // An artificial column keeps its value: lifted off 0 in phase 1 it would be one more value for
        // phase 1 to bring back (below largeFromRows rows the perturbation of phase 1 lifts it too).
        if ((!phase1_ || large_) && problem_.artificial[col]) continue;
        rng_ = rng_ * 1664525u + 1013904223u;
        const double u = 0.5 + 0.5 * static_cast<double>(rng_ >> 8) / static_cast<double>(1u << 24);
        const double delta = size * u * (1.0 + std::fabs(xB_[i]));
        xB_[i] += delta;
        for (int p = A.colBegin(col); p < A.colEnd(col); ++p) b_[A.colRow()[p]] += delta * A.colValue()[p];
    }
    perturbed_ = true;
    ++perturbations_;
    degenerateRun_ = 0;
}

bool RevisedSimplex::unperturb() {
    if (!perturbed_) return false;
    perturbed_ = false;
    b_ = problem_.rhs;
    refactorAndRecompute();
    return true;
}

EnterOutcome RevisedSimplex::chooseEntering() {
    const int pos = mostNegative_;
    if (pos >= 0) {
        // Phase 1 ends as soon as the artificial columns sum to 0 (on small programs only after a run
        // of degenerate pivots: ordinary formulas end phase 1 as the textbook method does, when no
        // phase-1 reduced cost is negative).
        if (phase1_ && !repair_ && !perturbed_ &&
            (large_ || (settings_.degenerateRunBeforePerturbation > 0 &&
                        degenerateRun_ >= settings_.degenerateRunBeforePerturbation)) &&
            artificialSumZero()) {
            enter_ = -1;
            switchPhase();
            return EnterOutcome::PhaseSwitched;
        }
        // A perturbed phase 1 of a large program whose artificial columns have reached 0 ends by
        // taking the perturbation off (the next round switches phase when they are still at 0), instead
        // of pivoting on until no candidate is left.
        if (large_ && phase1_ && !repair_ && perturbed_ && artificialSumZero()) {
            enter_ = -1;
            unperturb();
            return EnterOutcome::Restarted;
        }
        enter_ = nonbasic_[pos];
        return EnterOutcome::Entering;
    }
    enter_ = -1;
    if (unperturb()) return EnterOutcome::Restarted;
    if (repair_) {
        if (!anyOutOfBounds()) {
            repair_ = false;
            setRoundCosts();
            return EnterOutcome::Restarted;
        }
        if (phase1_ && !zeroValue()) {
            lopti_ = false;
            return EnterOutcome::Infeasible;
        }
        lopti_ = false;
        // The repair phase minimises the sum of what lies out of bounds. When it ends above 0 again
        // after the retry (a fresh factorization, tighter tolerances and the signs judged by what
        // they move in their rows), no point meets every row and sign: the program is infeasible.
        if (checksFailed_ > 0 && !(large_ && devexInPhase1_)) return EnterOutcome::Infeasible;
        return retryOrGiveUp();
    }
    if (phase1_) {
        if (!zeroValue()) {
            lopti_ = false;
            return EnterOutcome::Infeasible;
        }
        switchPhase();
        return EnterOutcome::PhaseSwitched;
    }
    return endOfPhase2();
}

EnterOutcome RevisedSimplex::endOfPhase2() {
    if (large_ && !endRefactored_) {
        // The point is judged on basic values from a fresh factorization (refined against the rows),
        // not on what the pivots since the last one left: on scaled programs the drift that the
        // residual check lets pass can exceed what the rows allow in the program's units.
        endRefactored_ = true;
        refactorAndRecompute();
        if (status_ != SimplexStatus::Running) return EnterOutcome::NotOptimal;
        if (repair_) return EnterOutcome::Restarted;
        // The reduced costs of the new factorization must still show no candidate.
        price();
        if (mostNegative_ >= 0) return EnterOutcome::Restarted;
    }
    if (violation() <= settings_.checkTolerance) {
        lopti_ = true;
        return EnterOutcome::Optimal;
    }
    return retryOrGiveUp();
}

EnterOutcome RevisedSimplex::retryOrGiveUp() {
    if (checksFailed_ == 0) {
        // Once: a fresh factorization, tighter tolerances, and on.
        checksFailed_ = 1;
        // From now on a negative value is out of its bound as soon as the check of the end point would
        // see it: when it moves one of its rows by half the check's tolerance of the row's size (the
        // sizes of the rows at this point).
        violation();
        const SparseMatrix& A = problem_.A;
        const double half = 0.5 * std::max(settings_.checkTolerance, 0.0);
        signTolerance_.resize(n_);
        for (int j = 0; j < n_; ++j) {
            signTolerance_[j] = std::min(settings_.feasibilityTolerance, half / (colScale_.empty() ? 1.0 : colScale_[j]));
            for (int p = A.colBegin(j); p < A.colEnd(j); ++p) {
                const int i = A.colRow()[p];
                const double r = rowScale_.empty() ? 1.0 : rowScale_[i];
                const double t = half * r * checkSize_[i] / std::fabs(A.colValue()[p]);
                signTolerance_[j] = std::min(signTolerance_[j], t);
            }
        }
        // Reduced costs in full precision: the repair of a value that the check found out of bounds
        // may go through columns whose reduced costs lie below the decimals they are rounded to.
        settings_.reducedCostDigits = kUnroundedDigits;
        settings_.harrisTolerance *= 0.01;
        settings_.pivotTolerance = std::max(settings_.pivotTolerance * 100.0, 1e-7);
        refactorAndRecompute();
        return EnterOutcome::Restarted;
    }
    if (restartFromSlackBasis()) return EnterOutcome::Restarted;
    lopti_ = false;
    return EnterOutcome::NotOptimal;
}

bool RevisedSimplex::restartFromSlackBasis() {
    // A large program whose run with devex in phase 1 failed runs again from the start with the
    // plain rule in phase 1 (the rounds go on counting against the cap).
    if (!large_ || !devexInPhase1_) return false;
    devexInPhase1_ = false;
    startFromSlackBasis();
    return true;
}

double RevisedSimplex::largestEntry() const {
    double largest = 1.0;
    for (int i : dNz_) largest = std::max(largest, std::fabs(d_[i]));
    return largest;
}

double RevisedSimplex::ratioTestLarge() {
    // Two passes: the largest step that keeps every basic value within the tolerance of its bound,
    // then among the rows that block within that step the one with the largest pivot.
    const double* d = d_.data();
    const double piv = settings_.pivotTolerance * largestEntry();
    const double tol = settings_.harrisTolerance;
    const bool zeroArt = !phase1_;
    double thetaMax = std::numeric_limits<double>::infinity();
    for (int i : dNz_) {
        if (zeroArt && problem_.artificial[basis_[i]]) {
            if (std::fabs(d[i]) > piv) thetaMax = std::min(thetaMax, tol / std::fabs(d[i]));
        } else if (d[i] > piv) {
            thetaMax = std::min(thetaMax, std::max(xB_[i] + tol, 0.0) / d[i]);
        }
    }
    leave_ = -1;
    if (!(thetaMax < std::numeric_limits<double>::infinity())) return 0.0;
    return largestPivotWithin(thetaMax, piv);
}

double RevisedSimplex::largestPivotWithin(double thetaMax, double piv) {
    // Second pass of the two-pass tests: among the rows whose entry passes the pivot tolerance and
    // that block within thetaMax, the largest entry (then the smallest basic column) leaves.
    const double* d = d_.data();
    const bool zeroArt = !phase1_;
    leave_ = -1;
    double best = 0.0, bestRatio = 0.0;
    for (int i : dNz_) {
        double r;
        double a;
        if (zeroArt && problem_.artificial[basis_[i]]) {
            if (!(std::fabs(d[i]) > piv)) continue;
            r = 0.0;
            a = std::fabs(d[i]);
        } else {
            if (!(d[i] > piv)) continue;
            r = std::max(xB_[i], 0.0) / d[i];
            a = d[i];
        }
        ratio_[i] = r;
        if (r > thetaMax) continue;
        if (leave_ < 0 || a > best || (a == best && basis_[i] < basis_[leave_])) {
            leave_ = i;
            best = a;
            bestRatio = r;
        }
    }
    return bestRatio;
}

double RevisedSimplex::ratioTestStrict() {
    // After a failed check of the end point: no basic value may go below its (column's) tolerance, not
    // even through an entry too small to pivot on. The step is the largest that keeps every value
    // within its tolerance; among the rows that block within it the largest pivot leaves, and when
    // only rows with entries below the pivot tolerance block, the one that blocks first.
    const double* d = d_.data();
    const double piv = settings_.pivotTolerance * largestEntry();
    const bool zeroArt = !phase1_;
    double thetaMax = std::numeric_limits<double>::infinity();
    int firstBlock = -1;
    for (int i : dNz_) {
        double t;
        if (zeroArt && problem_.artificial[basis_[i]]) {
            if (!(std::fabs(d[i]) > piv)) continue;
            t = 0.0;
        } else {
            if (!(d[i] > 0.0)) continue;
            t = std::max(xB_[i] + belowZeroTolerance(i), 0.0) / d[i];
        }
        if (t < thetaMax) {
            thetaMax = t;
            firstBlock = i;
        }
    }
    leave_ = -1;
    if (firstBlock < 0) return 0.0;
    double bestRatio = largestPivotWithin(thetaMax, piv);
    if (leave_ < 0) {
        leave_ = firstBlock;
        bestRatio = std::max(xB_[firstBlock], 0.0) / d[firstBlock];
        ratio_[firstBlock] = bestRatio;
    }
    return bestRatio;
}

double RevisedSimplex::ratioTestRepair() {
    // Basic values within their bounds stay there; one out of its bounds may move on, or back to its
    // bound, where it blocks. The smallest step wins; among equal ones the largest pivot.
    const double* d = d_.data();
    const double piv = settings_.pivotTolerance * largestEntry();
    leave_ = -1;
    double bestRatio = 0.0, bestPivot = 0.0;
    for (int i : dNz_) {
        const double x = xB_[i];
        const bool art = !phase1_ && problem_.artificial[basis_[i]];
        double r = -1.0;
        if (x < -belowZeroTolerance(i)) {
            if (d[i] < -piv) r = x / d[i];
        } else if (art && x > kArtificialZero) {
            if (d[i] > piv) r = x / d[i];
        } else if (art) {
            if (std::fabs(d[i]) > piv) r = 0.0;
        } else if (d[i] > piv) {
            r = std::max(x, 0.0) / d[i];
        }
        if (r < 0.0) continue;
        ratio_[i] = r;
        const double a = std::fabs(d[i]);
        if (leave_ < 0 || r < bestRatio - settings_.equalTolerance ||
            (r <= bestRatio + settings_.equalTolerance && a > bestPivot)) {
            leave_ = i;
            bestRatio = r;
            bestPivot = a;
        }
    }
    return bestRatio;
}

bool RevisedSimplex::longStep() const {
    return large_ && phase1_ && settings_.longStepPhase1 && checksFailed_ == 0;
}

double RevisedSimplex::ratioTestLongStep() {
    // The repair phase of phase 1 minimises the artificial columns less the values below 0. Along the
    // entering column that sum falls at the rate of the column's reduced cost; a value below 0 that
    // comes back to 0 at step t_i = x_i / d_i is a break point, past which it no longer counts and the
    // slope grows by |d_i|. The step passes break points (those rows stay basic, above 0) while the
    // slope stays negative, and ends at the one where it turns; values within their bounds block as
    // in the two-pass test (their Harris bound caps the step, and among the rows that block within it
    // the largest pivot leaves).
    const double* d = d_.data();
    const double piv = settings_.pivotTolerance * largestEntry();
    const double tol = settings_.harrisTolerance;
    double slope = 0.0;  // the entering column's cost in the repair phase is 0
    double thetaMax = std::numeric_limits<double>::infinity();
    breakRows_.clear();
    for (int i : dNz_) {
        const double x = xB_[i];
        slope -= cB_[i] * d[i];
        if (x < -belowZeroTolerance(i)) {
            if (d[i] < -piv) {
                ratio_[i] = x / d[i];
                breakRows_.push_back(i);
            }
        } else if (d[i] > piv) {
            thetaMax = std::min(thetaMax, std::max(x + tol, 0.0) / d[i]);
        }
    }
    std::sort(breakRows_.begin(), breakRows_.end(), [this](int a, int b) {
        return ratio_[a] < ratio_[b] || (ratio_[a] == ratio_[b] && basis_[a] < basis_[b]);
    });
    leave_ = -1;
    for (int i : breakRows_) {
        if (ratio_[i] > thetaMax) break;
        slope -= d[i];
        if (slope >= 0.0) {
            leave_ = i;
            return ratio_[i];
        }
    }
    // The slope stays negative up to the rows within their bounds: the largest pivot among those that
    // block within the Harris bound leaves.
    double best = 0.0, bestRatio = 0.0;
    for (int i : dNz_) {
        const double x = xB_[i];
        if (x < -belowZeroTolerance(i) || !(d[i] > piv)) continue;
        const double r = std::max(x, 0.0) / d[i];
        ratio_[i] = r;
        if (r > thetaMax) continue;
        if (leave_ < 0 || d[i] > best || (d[i] == best && basis_[i] < basis_[leave_])) {
            leave_ = i;
            best = d[i];
            bestRatio = r;
        }
    }
    if (leave_ < 0 && !breakRows_.empty()) {
        // Nothing blocks and the slope never turns (rounding): the last break point ends the step.
        leave_ = breakRows_.back();
        bestRatio = ratio_[leave_];
    }
    return bestRatio;
}

bool RevisedSimplex::pivot() {
    const int q = enter_;
    if (firstIter_) {
        d_.assign(m_, 0.0);
        for (int p = problem_.A.colBegin(q); p < problem_.A.colEnd(q); ++p)
            d_[problem_.A.colRow()[p]] = problem_.A.colValue()[p];
        firstIter_ = false;
    } else {
        inverse_.ftran(problem_.A, q, d_);
    }
    // The rows where the column is not 0: a row where it is 0 neither blocks nor moves, so the ratio
    // tests and the eta column walk these alone (in ascending order, as a walk over every row would).
    dNz_.clear();
    {
        const double* d = d_.data();
        for (int i = 0; i < m_; ++i)
            if (d[i] != 0.0) dNz_.push_back(i);
    }

    double theta = 0.0;
    if (repair_ || large_ || !signTolerance_.empty()) {
        ratio_.assign(m_, kNoRatio);
        theta = repair_ ? (longStep() ? ratioTestLongStep() : ratioTestRepair())
                        : (signTolerance_.empty() ? ratioTestLarge() : ratioTestStrict());
    } else {
        RatioTestInput in;
        in.d = &d_;
        in.xB = &xB_;
        in.basis = &basis_;
        if (!phase1_) {
            for (int i = 0; i < m_; ++i) zeroArtificialRow_[i] = problem_.artificial[basis_[i]];
            in.zeroArtificialRow = &zeroArtificialRow_;
        }
        const RatioTestResult rt = ratioTest(in, settings_, ratio_);
        leave_ = rt.leavingRow;
        theta = rt.ratio;
    }
    if (leave_ < 0) {
        // No row blocks. Only phase 2 can be unbounded, and only on a basis just factorized: otherwise
        // the column is in doubt, the basis is factorized afresh and (in phase 1 or the repair phase,
        // where no run can be unbounded) the column is refused until the next pivot.
        if (!phase1_ && !repair_ && pivotsSinceCheck_ == 0 && !perturbed_) {
            lopti_ = false;
            return false;
        }
        if (pivotsSinceCheck_ > 0) {
            refactorAndRecompute();
        } else {
            rejected_[q] = 1;
            anyRejected_ = true;
            if (perturbed_ && !phase1_ && !repair_) unperturb();
        }
        return true;
    }
    const int r = leave_;
    if (anyRejected_) {
        std::fill(rejected_.begin(), rejected_.end(), 0);
        anyRejected_ = false;
    }

    if (std::fabs(theta) * std::fabs(d_[r]) < 1e-9) ++degeneratePivots_;
    if (large_ && basis_[r] >= 0 && problem_.artificial[basis_[r]]) {
        // A pivot that takes an artificial column out of the basis is progress even when it does not
        // move the basic values: it does not count towards a perturbation.
        degenerateRun_ = 0;
    } else if (std::fabs(theta) < settings_.equalTolerance) {
        const int threshold = settings_.degenerateRunBeforePerturbation;
        if (threshold > 0 && ++degenerateRun_ >= threshold && perturbations_ < kMaxPerturbations) perturb();
    } else {
        degenerateRun_ = 0;
    }

    const double scale = productScale(settings_.roundDigits);
    const double tol = settings_.equalTolerance;
    const double p = d_[r];
    // A basic value that blocks from slightly below its bound leaves at the bound.
    if ((large_ || repair_) && xB_[r] < 0.0 && p > 0.0) xB_[r] = 0.0;
    eta_.resize(m_);
    double* e = eta_.data();
    const double* d = d_.data();
    if (scale == 0.0) {
        // A row where the column is 0 gets 0 (the quotient's sign of zero is never looked at: every use
        // of the eta column compares its magnitude first).
        std::fill(eta_.begin(), eta_.end(), 0.0);
        for (int i : dNz_) e[i] = -(d[i] / p);
        e[r] = 1.0 / p;
    } else {
        for (int i = 0; i < m_; ++i) e[i] = (i == r) ? roundProduct(1.0 / p, scale) : roundProduct(-(d[i] / p), scale);
    }

    // Reduced cost of the entering column under the old basis, from the column in terms of the basis
    // (a zero entry takes nothing off).
    const std::vector<double>& c = repair_ ? zeroCost_ : cost_;
    double enteringReducedCost = c[q];
    for (int i : dNz_) enteringReducedCost -= cB_[i] * d[i];

    const bool edges = steepestEdge();
    // With the factored basis, tau (of the basis before this pivot) is solved together with the new
    // pivot row: both go through the same etas and factors.
    const bool pairedSolves = edges && scale == 0.0 && inverse_.factored();
    if (edges) prepareEdgeWeights(q, !pairedSolves);

    // The update hands out the new row r of the inverse.
    // With the rounding of products off, the eta column is 0 outside the column's non-zeros.
    if (pairedSolves)
        inverse_.updateWithMultipliers(r, eta_, dNz_, pivotRow_, edgeColumn_, edgeTau_);
    else if (scale == 0.0)
        inverse_.update(r, eta_, dNz_, pivotRow_);
    else
        inverse_.update(r, eta_, pivotRow_);
    // The rows where the new pivot row is not 0, ascending: the multipliers, the pivot-row products and
    // the reduced costs move along these alone.
    pivotRowNz_.clear();
    {
        const double* rho = pivotRow_.data();
        for (int i = 0; i < m_; ++i)
            if (rho[i] != 0.0) pivotRowNz_.push_back(i);
    }

    // The new row r of the inverse times the entering column must give 1; when it does not, the basis
    // has gone bad (which the residuals cannot show while the pivots are degenerate).
    double check = 0.0;
    for (int k = problem_.A.colBegin(q); k < problem_.A.colEnd(q); ++k)
        check += pivotRow_[problem_.A.colRow()[k]] * problem_.A.colValue()[k];
    if (!(std::fabs(check - 1.0) <= 1e-7)) needRefactor_ = true;

    // The multipliers move along the new pivot row of the inverse: pi' = pi - rc_q x row r.
    if (piValid_ && enteringReducedCost != 0.0) {
        for (int j : pivotRowNz_) pi_[j] -= enteringReducedCost * pivotRow_[j];
        piIncremental_ = true;
    }

    const int leavingColumn = basis_[r];
    const bool weights = edges || devex();
    if (weights) formPivotRowProducts();
    if (djValid_) {
        if (piValid_)
            updateReducedCosts(leavingColumn, enteringReducedCost, c);
        else
            djValid_ = false;
    }
    if (weights)
        updateDevexWeights(q, leavingColumn, p);
    else
        weightsStale_ = true;
    // A perturbed phase 2 resets the reference framework every so many pivots (after this pivot's
    // exchange, below): on a highly degenerate program the framework of the last reset drifts away
    // from the columns now in play, and the long walk through the perturbed vertices follows it.
    ++pivotsSinceReset_;
    const int resetEvery = settings_.perturbedEdgeResetPivots;
    const bool resetFramework = weights && settings_.steepestEdge && resetEvery > 0 && !phase1_ && !repair_ &&
                                perturbed_ && pivotsSinceReset_ >= resetEvery;
    cB_[r] = c[q];
    basis_[r] = q;
    if (leavingColumn >= 0) basicRow_[leavingColumn] = -1;
    basicRow_[q] = r;
    if (nonbasicNextValid_) {
        // The entering column leaves the ascending list of candidates, the leaving one (unless it is
        // an artificial column) joins it.
        auto at = std::lower_bound(nonbasicNext_.begin(), nonbasicNext_.end(), q);
        if (at != nonbasicNext_.end() && *at == q) {
            nonbasicNext_.erase(at);
            nonbasicWorkNext_ -= columnLength(q);
        }
        if (leavingColumn >= 0 && !problem_.artificial[leavingColumn]) {
            nonbasicNext_.insert(std::lower_bound(nonbasicNext_.begin(), nonbasicNext_.end(), leavingColumn), leavingColumn);
            nonbasicWorkNext_ += columnLength(leavingColumn);
        }
    }
    if (resetFramework) resetDevexWeights();
    bool refactorFailed = false;
    if (inverse_.refactorDue() && !inverse_.refactor(problem_.A, basis_)) refactorFailed = true;

    const double xr = xB_[r];
    const bool xrNonZero = std::fabs(xr) >= tol;
    if (scale == 0.0) {
        // Each new value is its own old value plus eta_i x the old value in row r, where a term below
        // the equality tolerance counts as 0 (two terms: the order of the sum does not matter).
        double* x = xB_.data();
        const double xrUsed = xrNonZero ? xr : 0.0;
        for (int i = 0; i < m_; ++i) {
            const double own = std::fabs(x[i]) >= tol ? x[i] : 0.0;
            const double moved = std::fabs(e[i]) >= tol ? e[i] * xrUsed : 0.0;
            x[i] = own + moved;
        }
        x[r] = (std::fabs(e[r]) >= tol && xrNonZero) ? e[r] * xr : 0.0;
    } else {
        oldXB_ = xB_;
        for (int i = 0; i < m_; ++i) {
            if (i == r) {
                xB_[i] = (std::fabs(e[r]) >= tol && xrNonZero) ? roundProduct(e[r] * xr, scale) : 0.0;
                continue;
            }
            const double own = std::fabs(oldXB_[i]) >= tol ? roundProduct(oldXB_[i], scale) : 0.0;
            const double moved = (std::fabs(e[i]) >= tol && xrNonZero) ? roundProduct(e[i] * xr, scale) : 0.0;
            double sum = 0.0;
            if (i < r) {
                sum += own;
                sum += moved;
            } else {
                sum += moved;
                sum += own;
            }
            xB_[i] = sum;
        }
    }
    ++pivots_;
    ++pivotsSinceCheck_;
    endRefactored_ = false;
    if (refactorFailed) needRefactor_ = true;
    if (repair_) enterRepairIfNeeded();
    return true;
}

void RevisedSimplex::formPivotRowProducts() {
    // pivotRow_ is the new row r of the inverse, so pivotRow_ x column j is alpha_rj / alpha_rq. Walked
    // along the rows where it is not 0 while that touches fewer entries than the non-basic columns
    // hold; otherwise column by column over the non-basic columns, where the steepest-edge products
    // with tau come in the same pass. Both sum each product over the rows in ascending order, so they
    // give the same values.
    const SparseMatrix& A = problem_.A;
    if (alpha_.size() != static_cast<std::size_t>(n_)) alpha_.assign(n_, 0.0);
    if (touchedMark_.size() != static_cast<std::size_t>(n_)) touchedMark_.assign(n_, 0);
    touched_.clear();
    productsFormed_ = true;
    edgeDotsFormed_ = false;
    const double* rho = pivotRow_.data();
    std::size_t rowWork = 0;
    for (int i : pivotRowNz_) rowWork += static_cast<std::size_t>(A.rowEnd(i) - A.rowBegin(i));
    const bool edges = steepestEdge();
    // The non-basic columns' entries are counted along the pivots (nonbasicWork_).
    const double rowSide = static_cast<double>(rowWork) * (edges ? 2.0 : 1.0);
    if (rowSide > static_cast<double>(nonbasicWork_) && !walkByLength()) {
        // Column by column over the candidates, in order.
        const int* rowIdx = A.colRow().data();
        const double* val = A.colValue().data();
        const double* tau = edgeTau_.data();
        if (edges && edgeDot_.size() != static_cast<std::size_t>(n_)) edgeDot_.assign(n_, 0.0);
        for (int j : nonbasic_) {
            double a = 0.0, s = 0.0;
            bool hit = false;
            const int end = A.colEnd(j);
            if (edges) {
                for (int p = A.colBegin(j); p < end; ++p) {
                    const double v = rho[rowIdx[p]];
                    hit = hit || v != 0.0;
                    a += v * val[p];
                    s -= val[p] * tau[rowIdx[p]];
                }
            } else {
                for (int p = A.colBegin(j); p < end; ++p) {
                    const double v = rho[rowIdx[p]];
                    hit = hit || v != 0.0;
                    a += v * val[p];
                }
            }
            if (!hit) continue;
            alpha_[j] = a;
            touched_.push_back(j);
            if (edges) edgeDot_[j] = s;
        }
        edgeDotsFormed_ = edges;
        return;
    }
    if (rowSide > static_cast<double>(nonbasicWork_)) {
        // Column by column, the columns grouped by their number of entries (the grouping of the
        // matrix, made once): each group's walk has a fixed length, so there is no loop exit to guess
        // per column and one column's sums run alongside the next one's. The touched list comes in the
        // groups' order, which none of its uses depends on.
        if (edges && edgeDot_.size() != static_cast<std::size_t>(n_)) edgeDot_.assign(n_, 0.0);
        if (byLength_.size() != static_cast<std::size_t>(n_)) groupColumnsByLength();
        touched_.resize(static_cast<std::size_t>(n_));
        ColumnProducts walk{A.colRow().data(), A.colValue().data(), rho, edgeTau_.data(), alpha_.data(),
                            edges ? edgeDot_.data() : nullptr, touched_.data(), 0,
                            basicRow_.data(), problem_.artificial.data()};
        for (int g = 1; g <= kFixedLengths; ++g) {
            const int* cols = lengthGroupColumns(g);
            const int count = lengthGroupSize(g);
            if (count == 0) continue;
            if (g == kFixedLengths) {
                walk.anyLength(A, cols, count, edges);
            } else {
                const auto& table = edges ? kFixedLengthWalks<true> : kFixedLengthWalks<false>;
                table[static_cast<std::size_t>(g)](walk, A, cols, count);
            }
        }
        touched_.resize(static_cast<std::size_t>(walk.count));
        edgeDotsFormed_ = edges;
        return;
    }
    // Row-wise: the vectors are reached through plain pointers (stores into alpha_ would otherwise make
    // the compiler load the matrix's and the list's addresses again for every entry).
    touched_.resize(static_cast<std::size_t>(n_));
    int* list = touched_.data();
    int count = 0;
    double* alpha = alpha_.data();
    std::uint8_t* mark = touchedMark_.data();
    const int* col = A.rowCol().data();
    const double* val = A.rowValue().data();
    for (int i : pivotRowNz_) {
        const double v = rho[i];
        const int end = A.rowEnd(i);
        for (int p = A.rowBegin(i); p < end; ++p) {
            const int j = col[p];
            if (!mark[j]) {
                mark[j] = 1;
                list[count++] = j;
            }
            alpha[j] += v * val[p];
        }
    }
    touched_.resize(static_cast<std::size_t>(count));
    for (int j : touched_) mark[j] = 0;
}

void RevisedSimplex::priceGroupedByLength(const std::vector<double>& c) {
    // What computeReducedCosts() forms (products in full precision), the columns walked in their
    // groups by length with loops of a fixed length: each sum over its column's entries in ascending
    // row order from the multipliers cleared below the tolerance, so the same values; then rounded in
    // the candidates' order.
    const SparseMatrix& A = problem_.A;
    if (byLength_.size() != static_cast<std::size_t>(n_)) groupColumnsByLength();
    const double tol = settings_.equalTolerance;
    clearedPi_.resize(static_cast<std::size_t>(m_));
    for (int i = 0; i < m_; ++i) clearedPi_[static_cast<std::size_t>(i)] = std::fabs(pi_[i]) < tol ? 0.0 : pi_[i];
    ColumnSums sums{A.colRow().data(), A.colValue().data(), clearedPi_.data(), c.data(), freshDj_.data(),
                    basicRow_.data(), problem_.artificial.data()};
    for (int g = 0; g <= kFixedLengths; ++g) {
        const int* cols = lengthGroupColumns(g);
        const int count = lengthGroupSize(g);
        if (count == 0) continue;
        if (g == kFixedLengths)
            sums.anyLength(A, cols, count);
        else
            kFixedLengthSums[static_cast<std::size_t>(g)](sums, A, cols, count);
    }
    const double rscale = powerOfTen(settings_.reducedCostDigits);
    rcost_.resize(nonbasic_.size());
    const double* h = freshDj_.data();
    for (std::size_t k = 0; k < nonbasic_.size(); ++k) rcost_[k] = roundAt(h[nonbasic_[k]], rscale);
}

void RevisedSimplex::groupColumnsByLength() {
    // Counting sort of the columns by their number of entries (kFixedLengths and more in one group),
    // ascending within a group.
    lengthGroup_.fill(0);
    for (int j = 0; j < n_; ++j) ++lengthGroup_[static_cast<std::size_t>(std::min(columnLength(j), kFixedLengths)) + 1];
    for (std::size_t g = 1; g < lengthGroup_.size(); ++g) lengthGroup_[g] += lengthGroup_[g - 1];
    std::array<int, kFixedLengths + 2> next = lengthGroup_;
    byLength_.resize(static_cast<std::size_t>(n_));
    for (int j = 0; j < n_; ++j) byLength_[static_cast<std::size_t>(next[static_cast<std::size_t>(std::min(columnLength(j), kFixedLengths))]++)] = j;
}

void RevisedSimplex::updateDevexWeights(int q, int leaving, double pivot) {
    productsFormed_ = false;
    if (settings_.steepestEdge) {
        // Exact weights in the reference framework: w_j += a_j (a_j w_q - 2 a_j' tau), at least its own
        // reference entry and, when the entering column is in the framework (its row then counts), what
        // column j holds in row r; the leaving column gets w_q / pivot^2. A bound that counted row r
        // for an entering column outside the framework (a slack or surplus column basic at the reset
        // that comes back) raised the weights above their values, and the error carried on through every
        // later update: the long phase 2 of large sets went several times longer for it.
        const double wq = edgeWeight_;
        const double rowR = reference_[q] ? 1.0 : 0.0;
        if (!edgeDotsFormed_) formEdgeDots(q);
        const double* dots = edgeDot_.data();
        for (int j : touched_) {
            const double a = alpha_[j];
            alpha_[j] = 0.0;
            if (j == q || basicRow_[j] >= 0) continue;
            const double s = dots[j];  // column j times tau (tau is held negated)
            const double w = weight_[j] + a * (a * wq - 2.0 * s);
            weight_[j] = std::max({w, (reference_[j] ? 1.0 : 0.0) + rowR * a * a, kLeastEdgeWeight});
        }
        if (leaving >= 0) weight_[leaving] = std::max(wq, 1.0) / (pivot * pivot);
        return;
    }
    const double wq = weight_[q];
    for (int j : touched_) {
        const double a = alpha_[j];
        alpha_[j] = 0.0;
        if (j == q || basicRow_[j] >= 0) continue;
        weight_[j] = std::max(weight_[j], a * a * wq);
    }
    if (leaving >= 0) weight_[leaving] = std::max(wq / (pivot * pivot), 1.0);
}

void RevisedSimplex::formEdgeDots(int q) {
    // Each touched non-basic column times tau, summed over its rows in ascending order.
    const SparseMatrix& A = problem_.A;
    if (edgeDot_.size() != static_cast<std::size_t>(n_)) edgeDot_.assign(n_, 0.0);
    const int* rowIdx = A.colRow().data();
    const double* val = A.colValue().data();
    const double* tau = edgeTau_.data();
    double* dots = edgeDot_.data();
    for (int j : touched_) {
        if (j == q || basicRow_[j] >= 0) continue;
        double s = 0.0;
        const int end = A.colEnd(j);
        for (int p = A.colBegin(j); p < end; ++p) s -= val[p] * tau[rowIdx[p]];
        dots[j] = s;
    }
}

void RevisedSimplex::prepareEdgeWeights(int q, bool solveTau) {
    // The entering column in terms of the basis, on the rows whose basic column is in the reference
    // framework: its squared length (plus 1 for its own entry when it is in the framework itself) is
    // its weight, and tau = B^-T of it gives each column's inner product with it.
    edgeColumn_.assign(m_, 0.0);
    double w = reference_[q] ? 1.0 : 0.0;
    for (int i : dNz_) {
        const double v = d_[i];
        if (basis_[i] < 0 || !reference_[basis_[i]]) continue;
        edgeColumn_[i] = v;
        w += v * v;
    }
    edgeWeight_ = w;
    if (solveTau) inverse_.negatedMultipliers(edgeColumn_, edgeTau_);
}

void RevisedSimplex::resetDevexWeights() {
    if (!large_) return;
    pivotsSinceReset_ = 0;
    weightsStale_ = false;
    weight_.assign(n_, 1.0);
    // The reference framework: the columns non-basic now.
    reference_.resize(n_);
    for (int j = 0; j < n_; ++j) reference_[j] = basicRow_[j] < 0 ? 1 : 0;
}

bool RevisedSimplex::replaceDependentColumns() {
    for (const double singular : {1e-12, 1e-9, 1e-7}) {
        LuFactor probe;
        LuFactor::SingularParts parts;
        if (probe.factorize(problem_.A, basis_, settings_.inverseZero, singular, &parts)) continue;
        if (parts.positions.empty() || parts.positions.size() != parts.uncoveredRows.size()) continue;
        for (std::size_t k = 0; k < parts.positions.size(); ++k) {
            const int pos = parts.positions[k];
            const int col = problem_.initialBasis[parts.uncoveredRows[k]];
            if (col < 0 || basicRow_[col] >= 0) continue;
            basicRow_[basis_[pos]] = -1;
            basis_[pos] = col;
            basicRow_[col] = pos;
            nonbasicNextValid_ = false;
        }
        ++repairs_;
        if (inverse_.reinvert(problem_.A, basis_)) return true;
    }
    return false;
}

void RevisedSimplex::refactorAndRecompute() {
    needRefactor_ = false;
    pivotsSinceCheck_ = 0;
    piValid_ = false;
    djValid_ = false;
    firstIter_ = false;
    if (!inverse_.reinvert(problem_.A, basis_)) {
        if (!replaceDependentColumns()) {
            if (restartFromSlackBasis()) return;
            lopti_ = false;
            status_ = SimplexStatus::NotOptimal;
            return;
        }
    }
    ++reinversions_;
    inverse_.solve(b_, xB_);
    // Iterative refinement against the same factors while it shrinks the residual of the rows.
    const SparseMatrix& A = problem_.A;
    std::vector<double>& residual = checkLhs_;
    std::vector<double>& dx = checkSize_;
    std::vector<double>& before = refineBefore_;
    double last = std::numeric_limits<double>::infinity();
    for (int round = 0; round < 5; ++round) {
        residual = b_;
        for (int c = 0; c < m_; ++c) {
            const int col = basis_[c];
            for (int p = A.colBegin(col); p < A.colEnd(col); ++p) residual[A.colRow()[p]] -= A.colValue()[p] * xB_[c];
        }
        double worst = 0.0;
        for (int i = 0; i < m_; ++i) worst = std::max(worst, std::fabs(residual[i]) / (1.0 + std::fabs(b_[i])));
        if (worst >= last) {
            xB_ = before;  // the last step made it worse
            break;
        }
        last = worst;
        if (worst <= 1e-14) break;
        before = xB_;
        inverse_.solve(residual, dx);
        for (int i = 0; i < m_; ++i) xB_[i] += dx[i];
    }
    enterRepairIfNeeded();
    if (!repair_) setRoundCosts();
}

bool RevisedSimplex::refreshIfDrifted() {
    pivotsSinceCheck_ = 0;
    piValid_ = false;  // the multipliers are recomputed from the inverse at every check
    const SparseMatrix& A = problem_.A;
    const std::vector<double>& b = b_;
    std::vector<double>& lhs = checkLhs_;
    lhs.assign(m_, 0.0);
    for (int c = 0; c < m_; ++c) {
        const int col = basis_[c];
        const double x = xB_[c];
        for (int p = A.colBegin(col); p < A.colEnd(col); ++p) lhs[A.colRow()[p]] += A.colValue()[p] * x;
    }
    double worst = 0.0;
    for (int i = 0; i < m_; ++i) worst = std::max(worst, std::fabs(lhs[i] - b[i]) / (1.0 + std::fabs(b[i])));
    if (worst <= settings_.residualTolerance) {
        if (anyOutOfBounds()) {
            enterRepairIfNeeded();
            return true;
        }
        return false;
    }
    refactorAndRecompute();
    return true;
}

double RevisedSimplex::violation() const {
    // Rows and signs are judged in the program's own units, relative to the size of what they hold, so
    // that the judgement does not depend on the units the contents were typed in: a row misses by its
    // residual relative to 1 + |right-hand side| + the magnitude of its terms (what rounding leaves of
    // a sum of large terms is no miss), and a negative value of a column by itself and by what it
    // moves in its rows, relative to the same row sizes (a share of -1e-11 is no miss on its own, but
    // it is on a column whose entry is 1e10).
    const SparseMatrix& A = problem_.A;
    std::vector<double>& lhs = checkLhs_;
    std::vector<double>& size = checkSize_;
    lhs.assign(m_, 0.0);
    size.assign(m_, 0.0);
    for (int c = 0; c < m_; ++c) {
        const int col = basis_[c];
        if (problem_.artificial[col]) continue;  // an artificial column's value is the row's miss
        const double x = xB_[c];
        for (int p = A.colBegin(col); p < A.colEnd(col); ++p) {
            const double t = A.colValue()[p] * x;
            lhs[A.colRow()[p]] += t;
            size[A.colRow()[p]] += std::fabs(t);
        }
    }
    // Row i in program units is the kernel's row divided by its row scale.
    double worst = 0.0;
    for (int i = 0; i < m_; ++i) {
        const double r = rowScale_.empty() ? 1.0 : rowScale_[i];
        const double miss = std::fabs(lhs[i] - problem_.rhs[i]) / r;
        size[i] = 1.0 + (std::fabs(problem_.rhs[i]) + size[i]) / r;  // from here on: the row's size
        worst = std::max(worst, miss / size[i]);
    }
    for (int c = 0; c < m_; ++c) {
        const int col = basis_[c];
        const double x = xB_[c];
        if (problem_.artificial[col] || !(x < 0.0)) continue;
        double effect = -(colScale_.empty() ? x : x * colScale_[col]);
        for (int p = A.colBegin(col); p < A.colEnd(col); ++p) {
            const int i = A.colRow()[p];
            const double r = rowScale_.empty() ? 1.0 : rowScale_[i];
            effect = std::max(effect, std::fabs(A.colValue()[p] * x) / r / size[i]);
        }
        worst = std::max(worst, effect);
    }
    return worst;
}

const std::vector<double>& RevisedSimplex::basicValues() const {
    if (colScale_.empty()) return xB_;
    unscaledXB_.resize(m_);
    for (int i = 0; i < m_; ++i) unscaledXB_[i] = xB_[i] * colScale_[basis_[i]];
    return unscaledXB_;
}

const std::vector<double>& RevisedSimplex::basicCosts() const {
    if (repair_) return cB_;  // the weights of the repair phase, in no units
    const double f = phase1_ ? 1.0 : costScale_;
    if (colScale_.empty() && f == 1.0) return cB_;
    unscaledCB_.resize(m_);
    for (int i = 0; i < m_; ++i) unscaledCB_[i] = cB_[i] / (colScale_.empty() ? 1.0 : colScale_[basis_[i]]) / f;
    return unscaledCB_;
}

const std::vector<double>& RevisedSimplex::cost() const {
    const double f = phase1_ ? 1.0 : costScale_;
    if (colScale_.empty() && f == 1.0) return cost_;
    unscaledCost_.resize(n_);
    for (int j = 0; j < n_; ++j) unscaledCost_[j] = cost_[j] / (colScale_.empty() ? 1.0 : colScale_[j]) / f;
    return unscaledCost_;
}

const std::vector<double>& RevisedSimplex::negatedMultipliers() const {
    const double f = (phase1_ || repair_) ? 1.0 : costScale_;
    if (rowScale_.empty() && f == 1.0) return pi_;
    unscaledPi_.resize(pi_.size());
    for (std::size_t i = 0; i < pi_.size(); ++i) unscaledPi_[i] = pi_[i] * (rowScale_.empty() ? 1.0 : rowScale_[i]) / f;
    return unscaledPi_;
}

const std::vector<double>& RevisedSimplex::reducedCosts() const {
    formReducedCosts();
    const double f = pricedCostScale_;
    if (colScale_.empty() && f == 1.0) return rcost_;
    unscaledRcost_.resize(rcost_.size());
    for (std::size_t k = 0; k < rcost_.size(); ++k)
        unscaledRcost_[k] = rcost_[k] / (colScale_.empty() ? 1.0 : colScale_[nonbasic_[k]]) / f;
    return unscaledRcost_;
}

std::vector<double> RevisedSimplex::columnValues() const {
    std::vector<double> x(n_, 0.0);
    const std::vector<double>& v = basicValues();
    for (int i = 0; i < m_; ++i)
        if (basis_[i] >= 0) x[basis_[i]] = v[i];
    return x;
}

double RevisedSimplex::phase2Objective() const {
    double total = 0.0;
    for (int i = 0; i < m_; ++i)
        if (basis_[i] >= 0) total += problem_.phase2Cost[basis_[i]] * xB_[i];
    return total / costScale_;
}

}  // namespace simplex
