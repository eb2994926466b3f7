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
// lowest column on ties), and pivots: ratio test (smallest ratio, smallest basic column on ties),
// eta column, update of the basis and of the basic values. Phase 1 minimises the sum of
// the artificial columns; when it ends feasible the next round switches to the phase-2 costs without a
// pivot. After a run of degenerate pivots the entering column is the first one with a negative reduced
// cost until a pivot moves the objective again; an iteration cap ends runs that would not end.
//
// In phase 2 an artificial column still basic at 0 leaves at the first pivot whose column touches
// its row, whatever the sign of the entry, so that it never rises above 0.
//
// Cost per round: O(nnz(A)) for the reduced costs, and with the factored basis one FTRAN (the entering
// column) and one BTRAN (the new pivot row of the inverse, along which the multipliers move), each in
// O(m + nnz(LU) + nnz(etas)); every refactorInterval pivots the basis is factorized afresh, which costs
// little more than its non-zeros outside the block of basic columns that are not slack, surplus or
// artificial columns. With the explicit inverse: O(m x nnz(entering column)) for the column and
// O(nnz(eta) x nnz(old pivot row)) for the update. Every residualCheckInterval pivots the basic values
// are checked against the rows in O(nnz(basis)) and the multipliers recomputed; a drifted basis is
// factorized (or inverted) afresh. Memory: the sparse matrix and the factors, plus a dense array over
// that block while factorizing; the explicit inverse takes m x m.
#include <cstdint>
#include <vector>

#include "core/simplex/basis_inverse.h"
#include "core/simplex/kernel_types.h"

namespace simplex {

class RevisedSimplex {
public:
    explicit RevisedSimplex(KernelProblem problem, KernelSettings settings = {});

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
    bool usingLowestIndexRule() const { return bland_; }
    int rounds() const { return rounds_; }
    int pivots() const { return pivots_; }
    int iterationCap() const { return cap_; }
    int reinversions() const { return reinversions_; }  // recomputations the residual check asked for
    int refactorizations() const { return inverse_.refactorizations(); }  // scheduled ones

    int rows() const { return m_; }
    int cols() const { return n_; }
    const KernelProblem& problem() const { return problem_; }
    const KernelSettings& settings() const { return settings_; }
    const KernelBasis& inverse() const { return inverse_; }

    const std::vector<int>& basis() const { return basis_; }          // basic column per row
    const std::vector<double>& basicValues() const { return xB_; }
    const std::vector<double>& basicCosts() const { return cB_; }
    const std::vector<double>& cost() const { return cost_; }         // current cost vector
    const std::vector<double>& negatedMultipliers() const { return pi_; }
    const std::vector<int>& nonbasic() const { return nonbasic_; }
    const std::vector<double>& reducedCosts() const { return rcost_; }
    const std::vector<double>& ratios() const { return ratio_; }
    const std::vector<double>& enteringColumnInBasis() const { return d_; }
    int enteringColumn() const { return enter_; }
    int leavingRow() const { return leave_; }
    int basicRowOf(int column) const { return basicRow_[column]; }  // -1 when not basic

    // Value of every column (0 for non-basic ones) and the phase-2 cost of that point.
    std::vector<double> columnValues() const;
    double phase2Objective() const;

private:
    bool zeroValue() const;
    void switchPhase();
    // Checks the basic values against the rows; when they have drifted, recomputes the inverse and
    // the basic values and answers true.
    bool refreshIfDrifted();

    KernelProblem problem_;
    KernelSettings settings_;
    int m_ = 0;
    int n_ = 0;
    int cap_ = 0;
    SimplexStatus status_ = SimplexStatus::Running;
    bool lopti_ = false;
    bool phase1_ = true;
    bool firstIter_ = true;
    bool bland_ = false;
    int degenerateRun_ = 0;
    int rounds_ = 0;
    int pivots_ = 0;
    int pivotsSinceCheck_ = 0;
    bool piValid_ = false;        // pi_ follows the basis (updated per pivot; recomputed after a check)
    bool piIncremental_ = false;  // pi_ was moved along pivots since it was last computed afresh
    int reinversions_ = 0;
    int enter_ = -1;
    int leave_ = -1;

    KernelBasis inverse_;
    std::vector<int> basis_;
    std::vector<int> basicRow_;
    std::vector<double> xB_;
    std::vector<double> cB_;
    std::vector<double> cost_;
    std::vector<double> pi_;
    std::vector<int> nonbasic_;
    std::vector<double> rcost_;
    int mostNegative_ = -1;   // position in rcost_ of the most negative reduced cost, -1 when none
    std::vector<double> ratio_;
    std::vector<double> d_;
    std::vector<double> eta_;
    std::vector<double> pivotRow_;
    std::vector<double> oldXB_;
    std::vector<std::uint8_t> zeroArtificialRow_;
};

}  // namespace simplex
