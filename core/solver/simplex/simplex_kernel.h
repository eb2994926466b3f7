#pragma once
// Two-phase revised simplex over a factored basis (or, on small programs, an explicit inverse: see
// KernelSettings::basisForm). The caller runs it round by round
// (step()), so that it can tick a progress display and honour a stop request between rounds:
//
//   RevisedSimplex kernel(std::move(problem));
//   while (kernel.status() == SimplexStatus::Running) {
//       if (stopRequested) { kernel.stop(); break; }
//       kernel.step();
//   }
//
// One round prices the non-basic columns, chooses the entering column (most negative reduced cost,
// lowest column on ties; a reduced cost that is rounding noise is no candidate), and pivots: ratio test
// (smallest ratio, smallest basic column on ties, among entries that are no noise; from largeFromRows
// rows on the two-pass test that prefers large pivots), eta column, update of the basis and of the
// basic values. Phase 1 minimises the sum of the artificial columns; when it ends feasible the next
// round switches to the phase-2 costs without a pivot. After a run of degenerate pivots the basic
// values are perturbed off their bounds; the perturbation is removed before the end.
//
// From largeFromRows rows on (multi-mix programs) the run starts from a crash basis: structural columns
// replace artificial starting columns where the basis stays triangular, and basic values that come out
// negative go through the repair phase, which minimises them together with the artificial columns.
// Rows of a lower limit above 0 start on their surplus columns, below 0 (KernelSettings::longStepPhase1),
// and the repair phase of phase 1 takes long steps: a value below 0 that comes back to 0 does not stop
// the step while the sum of what lies out of bounds still falls past it.
// The entering column is chosen by steepest edge in a reference framework (the columns non-basic when
// the weights were reset), whose weights one more BTRAN per pivot keeps exact (on the factored basis it
// walks the etas and factors together with the new pivot row's BTRAN); and the end point is
// judged on a fresh factorization. Below, the start is the slack and artificial columns and the rules
// above choose every pivot.
//
// The kernel never declares an optimum that breaks a row or a sign: before it does, the unscaled point
// is checked; when it misses, the basis is factorized afresh, basic values that came out of their
// bounds are brought back by a phase that minimises their infeasibility (the repair phase), and the
// run goes on once more with tighter tolerances; if the point still misses, the run ends NotOptimal.
// A basis that turns out singular has its dependent columns replaced by the slack or artificial
// columns of the rows they leave uncovered.
//
// Rows and columns are scaled by powers of two (geometric mean, then equilibration) on large programs
// and on small ones whose entries spread widely; every value the accessors answer is unscaled.
//
// In phase 2 an artificial column still basic at 0 leaves at the first pivot whose column touches
// its row, whatever the sign of the entry, so that it never rises above 0.
//
// Cost per round: the reduced costs are kept up to date along the new pivot row of the inverse (in
// the non-zeros of the rows where that row is not 0) and only the columns whose updated value comes near
// the lowest are priced afresh; when the row touches most of the matrix, after a change of costs and
// whenever the multipliers are recomputed, every column is priced (O(nnz(A))). With the factored basis
// one FTRAN (the entering column) and one BTRAN (the new pivot row of the inverse, along which the
// multipliers move), each in O(m + nnz(LU) + nnz(etas)); the ratio test, the eta column and the moves of
// the multipliers and reduced costs walk the non-zeros of the two (listed once per pivot); the basis is factorized afresh when the solves
// through the etas cost more per pivot than a new factorization spread over the pivots since the last
// one (KernelSettings::refactorOnGrowth), which costs little more than its non-zeros outside the block
// of basic columns that are not slack, surplus or artificial columns. With the explicit inverse: O(m x nnz(entering
// column)) for the column and O(nnz(eta) x nnz(old pivot row)) for the update. Every
// residualCheckInterval pivots the basic values are checked against the rows in O(nnz(basis)) and the
// multipliers recomputed; a drifted basis is factorized (or inverted) afresh. A round without such a
// check allocates nothing once the vectors have their sizes. Memory: the sparse matrix and the
// factors, and while factorizing the active part of the basis as sparse rows and columns and a few
// vectors of m entries; the explicit inverse takes m x m.
#include <array>
#include <cstdint>
#include <vector>

#include "core/solver/simplex/basis_inverse.h"
#include "core/solver/simplex/kernel_types.h"

namespace simplex {

// Columns with fewer entries than this have their pivot-row products formed by loops of a fixed
// length, one per length.
inline constexpr int kFixedLengths = 16;

class RevisedSimplex {
public:
    explicit RevisedSimplex(KernelProblem problem, KernelSettings settings = {});
    RevisedSimplex(const RevisedSimplex&) = default;
    RevisedSimplex& operator=(const RevisedSimplex&) = default;
    RevisedSimplex(RevisedSimplex&&) = default;
    RevisedSimplex& operator=(RevisedSimplex&&) = default;
    // The problem's and the work vectors' room is kept, one set per thread, for the next kernel: a
    // formula is solved again and again at the same size, and fetching some forty small vectors from
    // the heap and giving them back took as long as a good share of its rounds. What is kept is
    // emptied; only the room carries over.
    ~RevisedSimplex();

    // One round; answers the status after it (Running while the run goes on).
    SimplexStatus step();
    // Runs rounds until the run ends.
    SimplexStatus run();
    // Ends the run as stopped by the user (no optimum).
    void stop();

    // The three parts of a round, for callers and tests that follow a run closely.
    void price();                  // multipliers, non-basic columns, reduced costs
    EnterOutcome chooseEntering(); // sets the entering column or ends a phase
    bool pivot();                  // ratio test and update; false when unbounded

    SimplexStatus status() const { return status_; }
    bool optimal() const { return lopti_; }           // the optimum flag as the run leaves it
    bool inPhase1() const { return phase1_; }
    bool artificialsZeroed() const { return !phase1_; }
    bool perturbed() const { return perturbed_; }           // the right-hand sides are perturbed now
    int perturbations() const { return perturbations_; }    // times a perturbation was applied
    int degeneratePivots() const { return degeneratePivots_; }  // pivots that moved the objective by < 1e-9
    // Rows whose artificial starting column a structural column replaced before the first round.
    int crashedRows() const { return crashedRows_; }
    // The crash basis was given up for the slack start because its repair phase did not progress.
    bool crashAbandoned() const { return crashAbandoned_; }
    bool repairing() const { return repair_; }              // the repair phase is in force
    int repairs() const { return repairs_; }                // singular bases and infeasible points mended
    bool scaled() const { return !colScale_.empty(); }
    int rounds() const { return rounds_; }
    int pivots() const { return pivots_; }
    int iterationCap() const { return cap_; }
    int reinversions() const { return reinversions_; }  // recomputations the residual check asked for
    // Rounds whose entering column was chosen from reduced costs updated along the pivot rows (the
    // others priced every column).
    int pricingsFromUpdates() const { return pricingsFromUpdates_; }
    int refactorizations() const { return inverse_.refactorizations(); }  // scheduled ones

    int rows() const { return m_; }
    int cols() const { return n_; }
    const KernelProblem& problem() const { return problem_; }  // as the kernel works on it (scaled)
    const KernelSettings& settings() const { return settings_; }
    const KernelBasis& inverse() const { return inverse_; }

    const std::vector<int>& basis() const { return basis_; }          // basic column per row
    // Unscaled values (the kernel's own when it does not scale).
    const std::vector<double>& basicValues() const;
    const std::vector<double>& basicCosts() const;
    const std::vector<double>& cost() const;                              // current cost vector
    const std::vector<double>& negatedMultipliers() const;
    const std::vector<int>& nonbasic() const { return nonbasic_; }
    const std::vector<double>& reducedCosts() const;
    const std::vector<double>& ratios() const { return ratio_; }
    const std::vector<double>& enteringColumnInBasis() const { return d_; }
    int enteringColumn() const { return enter_; }
    int leavingRow() const { return leave_; }
    int basicRowOf(int column) const { return basicRow_[column]; }  // -1 when not basic
    // Steepest edge (large programs): whether the weights price this round, a column's kept weight and
    // whether it is in the reference framework (non-basic at the last reset).
    bool edgeWeightsInForce() const { return steepestEdge(); }
    double edgeWeight(int column) const { return weight_.empty() ? 1.0 : weight_[column]; }
    bool inEdgeFramework(int column) const { return !reference_.empty() && reference_[column] != 0; }

    // Largest violation of a row (relative to 1 + |right-hand side| + the magnitude of its terms) or a
    // sign (what the negative value moves in the column's rows, relative to the same sizes) by the
    // unscaled point; basic artificial columns count as misses of their rows.
    double violation() const;

    // Value of every column (0 for non-basic ones) and the phase-2 cost of that point.
    std::vector<double> columnValues() const;
    double phase2Objective() const;

private:
    bool zeroValue() const;
    void switchPhase();
    // Checks the basic values against the rows; when they have drifted, recomputes the inverse and
    // the basic values and answers true.
    bool refreshIfDrifted();
    // Factorizes the basis afresh; a singular basis gets its dependent columns replaced first. The
    // basic values follow from the (working) right-hand sides. Enters the repair phase when they are
    // out of their bounds.
    void refactorAndRecompute();
    bool replaceDependentColumns();
    // Basic values out of their bounds: a negative one, or (in phase 2) an artificial one not at 0.
    bool outOfBounds(int i) const;
    // How far below 0 the basic value in row i may lie: the feasibility tolerance, and after a failed
    // check of the end point that tolerance over the largest entry of the column.
    double belowZeroTolerance(int i) const;
    bool anyOutOfBounds() const;
    void enterRepairIfNeeded();
    // The basic costs of the round (the repair phase's weights while it is in force). keepIfSame keeps
    // the multipliers and reduced costs when no basic cost changed.
    void setRoundCosts(bool keepIfSame = false);
    void perturb();
    bool unperturb();
    EnterOutcome endOfPhase2();
    EnterOutcome retryOrGiveUp();
    // Devex pricing (large programs outside the repair phase): reference weights of the columns.
    // In phase 1 the repair phase prices by devex too (it is phase 1 with the negative values weighed in).
    bool devex() const {
        if (!large_ || weight_.empty()) return false;
        if (repair_) return phase1_ && devexInPhase1_ && checksFailed_ == 0;
        return devexInPhase1_ || !phase1_;
    }
    bool restartFromSlackBasis();
    // Replaces artificial starting columns by structural ones (large programs); false when it took none.
    bool crashBasis();
    // Large programs: a row of right-hand side 0 that would start on its artificial column starts on its
    // surplus column instead (basic at 0); the starting basis is then factorized (factorizeStart) instead
    // of taken as the identity (identityStart_ false).
    void startZeroRowsOnSurplus();
    void factorizeStart();
    bool identityStart_ = true;
    // The repair phase that follows the crash basis, watched: when the sum of what lies out of bounds
    // stops falling, the crash is given up and the run starts again from the slack and artificial
    // columns (see step()).
    void watchCrashRepair();
    double outOfBoundsSum() const;
    void abandonCrash();
    // The basis, values, costs and tolerances of the start, before any crash.
    void startFromSlackBasis();
    // The new pivot row of the inverse times every column it touches (alpha_, touched_), for the
    // weights and the reduced costs; updateDevexWeights() uses them up.
    void formPivotRowProducts();
    void updateDevexWeights(int q, int leaving, double pivot);
    // Steepest edge: the entering column's weight and tau (by row, negated) under the basis before the
    // pivot, for updateDevexWeights(); without solveTau, tau is left to the update of the factored
    // basis, which solves it together with the new pivot row.
    void prepareEdgeWeights(int q, bool solveTau);
    // The touched non-basic columns' products with tau (edgeDot_), when formPivotRowProducts() walked
    // the rows and so did not form them.
    void formEdgeDots(int q);
    bool steepestEdge() const { return settings_.steepestEdge && devex(); }
    void resetDevexWeights();
    void scaleProblem(bool always);
    void scaleCosts();
    // Pricing from the reduced costs updated along the pivot rows: chooses (mostNegative_) what full
    // pricing would; false when it cannot tell (full pricing then decides).
    bool chooseFromUpdated(const std::vector<double>& c);
    bool chooseDevexFromUpdated(const std::vector<double>& c);
    bool updatableReducedCosts() const;
    bool reducedCostIsNoise(const std::vector<double>& c, int column, double reducedCost) const;
    void updateReducedCosts(int leaving, double enteringReducedCost, const std::vector<double>& c);
    // Forms the rounded reduced costs of the last pricing when it chose from updated values.
    void formReducedCosts() const;
    double largestEntry() const;  // the largest magnitude in d_, at least 1
    double ratioTestLarge();
    double ratioTestRepair();
    // The repair phase's ratio test in phase 1 of large programs with longStepPhase1: passes the break
    // points of values below 0 that come back to 0 while the slope of the repair sum stays negative.
    bool longStep() const;
    double ratioTestLongStep();
    double ratioTestStrict();
    double largestPivotWithin(double thetaMax, double piv);
    bool artificialSumZero() const;
    // Takes (true) the kept room into the empty work vectors, or gives (false) their room back.
    void exchangeRoom(bool take);
    KernelProblem problem_;
    KernelSettings settings_;
    KernelSettings initialSettings_;
    bool devexInPhase1_ = true;
    int m_ = 0;
    int n_ = 0;
    int cap_ = 0;
    SimplexStatus status_ = SimplexStatus::Running;
    bool lopti_ = false;
    bool phase1_ = true;
    bool firstIter_ = true;
    bool large_ = false;
    bool perturbed_ = false;
    bool perturbAllowed_ = true;
    bool repair_ = false;
    bool needRefactor_ = false;
    int checksFailed_ = 0;
    std::vector<double> signTolerance_;  // by column, after a failed check (empty before)
    int perturbations_ = 0;
    int crashedRows_ = 0;
    bool crashRepair_ = false;      // the repair phase that the crash basis started is in force
    bool crashAbandoned_ = false;
    int crashRepairRounds_ = 0;
    int crashWindowEnd_ = 0;        // rounds of that phase at the end of the current window
    double crashWindowSum_ = 0.0;   // its out-of-bounds sum when the window began
    int crashStalls_ = 0;           // windows in a row in which the sum hardly fell
    int repairs_ = 0;
    unsigned rng_ = 12345u;
    int degenerateRun_ = 0;
    int pivotsSinceReset_ = 0;  // pivots since the steepest-edge weights were last reset
    int degeneratePivots_ = 0;
    int rounds_ = 0;
    int pivots_ = 0;
    int pivotsSinceCheck_ = 0;
    bool piValid_ = false;        // pi_ follows the basis (updated per pivot; recomputed after a check)
    bool piIncremental_ = false;  // pi_ was moved along pivots since it was last computed afresh
    int reinversions_ = 0;
    int pricingsFromUpdates_ = 0;
    int enter_ = -1;
    int leave_ = -1;

    KernelBasis inverse_;
    std::vector<double> b_;          // working right-hand sides (perturbed while perturbed_)
    std::vector<double> rowScale_;   // empty when not scaled
    std::vector<double> colScale_;
    double costScale_ = 1.0;        // the phase-2 costs are the program's times this (a power of two)
    double pricedCostScale_ = 1.0;  // the factor of the costs of the last pricing
    std::vector<double> zeroCost_;
    std::vector<std::uint8_t> rejected_;  // columns refused as entering until the next pivot
    bool anyRejected_ = false;
    std::vector<double> weight_;          // devex or steepest-edge reference weights (large programs)
    std::vector<std::uint8_t> reference_;  // columns of the reference framework (non-basic at the reset)
    std::vector<double> edgeColumn_, edgeTau_;
    double edgeWeight_ = 1.0;             // the entering column's weight, computed from its column
    bool endRefactored_ = false;          // the basis was factorized afresh at this end of phase 2
    bool productsFormed_ = false;         // alpha_ holds the products of this pivot
    bool edgeDotsFormed_ = false;         // edgeDot_ holds the touched columns' products with tau
    std::vector<double> edgeDot_;
    bool weightsStale_ = false;           // a pivot since the last reset did not update the weights
    std::vector<double> alpha_;
    std::vector<int> touched_;
    // The columns grouped by their number of entries: group g (1 to kFixedLengths - 1: that many
    // entries; kFixedLengths: that many or more) is byLength_[lengthGroup_[g], lengthGroup_[g + 1]).
    // Made at the first column-wise walk of the pivot-row products.
    std::vector<int> byLength_;
    std::array<int, kFixedLengths + 2> lengthGroup_{};
    void groupColumnsByLength();
    const int* lengthGroupColumns(int g) const { return byLength_.data() + lengthGroup_[static_cast<std::size_t>(g)]; }
    int lengthGroupSize(int g) const {
        return lengthGroup_[static_cast<std::size_t>(g) + 1] - lengthGroup_[static_cast<std::size_t>(g)];
    }
    // The walks by length pass over the basic and artificial columns by a test per column; when they
    // are more than a quarter of the columns that test is guessed wrong too often, and the walks go
    // over the candidates' list instead.
    bool walkByLength() const { return 4 * nonbasic_.size() >= 3 * static_cast<std::size_t>(n_); }
    // Full pricing of large programs with unrounded products: the reduced costs (rcost_) and their
    // unrounded sums (freshDj_), the columns walked by length.
    void priceGroupedByLength(const std::vector<double>& c);
    std::vector<double> clearedPi_;
    int columnLength(int j) const { return problem_.A.colEnd(j) - problem_.A.colBegin(j); }
    // Entries of the candidates' columns: of nonbasic_, and of nonbasicNext_ as it is kept.
    std::size_t nonbasicWork_ = 0, nonbasicWorkNext_ = 0;
    std::vector<std::uint8_t> touchedMark_;  // 0 everywhere between pivots
    mutable std::vector<double> unscaledXB_, unscaledCB_, unscaledCost_, unscaledPi_, unscaledRcost_;
    std::vector<int> basis_;
    std::vector<int> basicRow_;
    std::vector<double> xB_;
    std::vector<double> cB_;
    std::vector<double> cost_;
    std::vector<double> pi_;
    std::vector<int> nonbasic_;       // the candidates of the last pricing (ascending)
    std::vector<int> nonbasicNext_;   // the candidates now: kept along the pivots
    bool nonbasicNextValid_ = false;
    mutable std::vector<double> rcost_;
    mutable bool rcostStale_ = false;  // rcost_ not formed for the last pricing (see formReducedCosts)
    std::vector<double> pricedPi_;     // the multipliers of that pricing
    bool pricedInRepair_ = false;
    // Reduced costs by column, unrounded, moved along every pivot row since the last full pricing
    // (valid for the non-basic columns while djValid_).
    std::vector<double> dj_, freshDj_;
    bool djValid_ = false;
    int djUpdates_ = 0;
    double djDrift_ = 0.0;   // largest difference from priced values seen in this run
    double djScale_ = 0.0;   // largest magnitude at the last full pricing
    std::vector<int> pivotRowNz_;
    std::vector<int> near_;  // positions whose updated reduced cost is near the lowest
    int mostNegative_ = -1;   // position in rcost_ of the most negative reduced cost, -1 when none
    std::vector<double> ratio_;
    std::vector<double> d_;
    std::vector<int> dNz_;  // rows where d_ is not 0, ascending (the ratio tests and the eta walk only these)
    std::vector<int> breakRows_;  // the long step's break points, by ascending ratio
    std::vector<double> eta_;
    std::vector<double> pivotRow_;
    std::vector<double> oldXB_;
    std::vector<std::uint8_t> zeroArtificialRow_;
    // Scratch of the checks of the rows and of the refinement of the basic values.
    mutable std::vector<double> checkLhs_, checkSize_;
    std::vector<double> refineBefore_;
};

}  // namespace simplex
