/*
 * Runs a two-phase simplex method round by round, starting from a basis that the problem brings
 * along. In a full round the reduced costs select an entering column, the ratio test selects a
 * row, and the pivot then moves the inverse, the multipliers, the basis and the basic values
 * together. basis_ and basicRow_ map into each other and cB_ follows basis_, so code that changes
 * one must change the others. Pricing has to precede the choice of the entering column, which
 * reads positions in the lists that pricing filled.
 */
#include "core/simplex/simplex_kernel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/simplex/pricing.h"
#include "core/simplex/ratio_test.h"

namespace simplex {

// Pads or cuts the input vectors to the matrix size, so that later loops need no length checks. A
// cap factor of 0 or less leaves cap_ at 0, meaning no limit; a factor of 3 with 4 rows and 6
// columns allows 30 rounds.
RevisedSimplex::RevisedSimplex(KernelProblem problem, KernelSettings settings)
    : problem_(std::move(problem)), settings_(settings) {
    m_ = problem_.A.rows();
    n_ = problem_.A.cols();
    problem_.rhs.resize(m_, 0.0);
    problem_.phase1Cost.resize(n_, 0.0);
    problem_.phase2Cost.resize(n_, 0.0);
    problem_.artificial.resize(n_, 0);
    problem_.initialBasis.resize(m_, -1);
    cap_ = settings_.iterationCapFactor > 0 ? settings_.iterationCapFactor * (m_ + n_) : 0;
    inverse_ = KernelBasis(m_, settings_);
    basis_ = problem_.initialBasis;
    basicRow_.assign(n_, -1);
    for (int i = 0; i < m_; ++i)
        if (basis_[i] >= 0 && basis_[i] < n_) basicRow_[basis_[i]] = i;
    cost_ = problem_.phase1Cost;
    // Taking the right-hand side as the basic values is right only when the initial basic columns
    // form an identity matrix in row order.
    xB_ = problem_.rhs;
    cB_.resize(m_);
    for (int i = 0; i < m_; ++i) cB_[i] = (basis_[i] >= 0 && basis_[i] < n_) ? cost_[basis_[i]] : 0.0;
    ratio_.assign(m_, kNoRatio);
    zeroArtificialRow_.assign(m_, 0);
}

SimplexStatus RevisedSimplex::step() {
    if (status_ != SimplexStatus::Running) return status_;
    if (cap_ > 0 && rounds_ >= cap_) {
        lopti_ = false;
        status_ = SimplexStatus::IterationLimit;
        return status_;
    }
    const int interval = settings_.residualCheckInterval;
    if (interval > 0 && pivotsSinceCheck_ >= interval) refreshIfDrifted();
    ++rounds_;
    price();
    // When a reinversion happens here, the round ends with the status still Running, and the next
    // step() prices again from the corrected basis.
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
    case EnterOutcome::PhaseSwitched:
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

// Multipliers are computed from the inverse only when marked invalid; otherwise pivot() has
// already moved them to the current basis.
void RevisedSimplex::price() {
    if (!piValid_) {
        inverse_.negatedMultipliers(cB_, pi_);
        piValid_ = true;
        piIncremental_ = false;
    }
    collectNonbasic(basicRow_, problem_.artificial, nonbasic_);
    computeReducedCosts(problem_.A, cost_, pi_, nonbasic_, settings_, rcost_);
    mostNegative_ = chooseMostNegative(rcost_, settings_.equalTolerance);
}

// The bound grows with the row's right-hand side: a tolerance of 1e-6 and a right-hand side of 99
// let an artificial column hold just under 1e-4.
bool RevisedSimplex::zeroValue() const {
    for (int i = 0; i < m_; ++i) {
        const int col = basis_[i];
        if (col >= 0 && problem_.artificial[col] &&
            std::fabs(xB_[i]) >= settings_.feasibilityTolerance * (1.0 + std::fabs(problem_.rhs[i])))
            return false;
    }
    return true;
}

// The basis and its values carry over; only the costs change, which makes the old multipliers
// useless. lopti_ is true from here on, so while the run goes on it must be read together with
// status().
void RevisedSimplex::switchPhase() {
    lopti_ = true;
    phase1_ = false;
    piValid_ = false;
    cost_ = problem_.phase2Cost;
    for (int i = 0; i < m_; ++i) cB_[i] = basis_[i] >= 0 ? cost_[basis_[i]] : 0.0;
}

EnterOutcome RevisedSimplex::chooseEntering() {
    const int pos = bland_ ? chooseFirstNegative(rcost_, settings_.equalTolerance) : mostNegative_;
    if (pos >= 0) {
        enter_ = nonbasic_[pos];
        return EnterOutcome::Entering;
    }
    enter_ = -1;
    if (phase1_) {
        if (!zeroValue()) {
            lopti_ = false;
            return EnterOutcome::Infeasible;
        }
        switchPhase();
        degenerateRun_ = 0;
        bland_ = false;
        return EnterOutcome::PhaseSwitched;
    }
    lopti_ = true;
    return EnterOutcome::Optimal;
}

// When no row can leave, it returns before touching the basis, the inverse or the basic values, so
// the last basic solution stays readable.
bool RevisedSimplex::pivot() {
    const int q = enter_;
    // Before the first pivot the inverse is taken as the identity, so the raw column already is
    // its own form in the basis.
    if (firstIter_) {
        d_.assign(m_, 0.0);
        for (int p = problem_.A.colBegin(q); p < problem_.A.colEnd(q); ++p)
            d_[problem_.A.colRow()[p]] = problem_.A.colValue()[p];
        firstIter_ = false;
    } else {
        inverse_.ftran(problem_.A, q, d_);
    }

    RatioTestInput in;
    in.d = &d_;
    in.xB = &xB_;
    in.basis = &basis_;
    if (!phase1_) {
        for (int i = 0; i < m_; ++i) zeroArtificialRow_[i] = problem_.artificial[basis_[i]];
        in.zeroArtificialRow = &zeroArtificialRow_;
    }
    const RatioTestResult rt = ratioTest(in, settings_, ratio_);
    if (rt.leavingRow < 0) {
        leave_ = -1;
        lopti_ = false;
        return false;
    }
    const int r = rt.leavingRow;
    leave_ = r;

    if (std::fabs(rt.ratio) < settings_.equalTolerance) {
        if (++degenerateRun_ >= settings_.degenerateRunBeforeBland && settings_.degenerateRunBeforeBland > 0)
            bland_ = true;
    } else {
        degenerateRun_ = 0;
        bland_ = false;
    }

    const double scale = productScale(settings_.roundDigits);
    const double tol = settings_.equalTolerance;
    const double p = d_[r];
    eta_.assign(m_, 0.0);
    // With d = (2, 1) and r = 0 the eta column is (0.5, -0.5).
    for (int i = 0; i < m_; ++i) eta_[i] = (i == r) ? roundProduct(1.0 / p, scale) : roundProduct(-(d_[i] / p), scale);

    // Reduced cost of the entering column under the old basis, from the column in terms of the basis.
    double enteringReducedCost = cost_[q];
    // Needs cB_ as it was before the entering cost replaces entry r further down.
    for (int i = 0; i < m_; ++i) enteringReducedCost -= cB_[i] * d_[i];

    inverse_.update(r, eta_);

    // The multipliers move along the new pivot row of the inverse: pi' = pi - rc_q x row r.
    if (piValid_ && enteringReducedCost != 0.0) {
        inverse_.inverseRow(r, pivotRow_);
        for (int j = 0; j < m_; ++j) pi_[j] -= enteringReducedCost * pivotRow_[j];
        piIncremental_ = true;
    }

    const int leavingColumn = basis_[r];
    cB_[r] = cost_[q];
    basis_[r] = q;
    if (leavingColumn >= 0) basicRow_[leavingColumn] = -1;
    basicRow_[q] = r;
    if (inverse_.refactorDue()) inverse_.refactor(problem_.A, basis_);

    oldXB_ = xB_;
    const double xr = oldXB_[r];
    const bool xrNonZero = std::fabs(xr) >= tol;
    // With old values (6, 10) and the eta column (0.5, -0.5) for row 0, the new values are 3 and
    // 10 - 3 = 7.
    for (int i = 0; i < m_; ++i) {
        if (i == r) {
            xB_[i] = (std::fabs(eta_[r]) >= tol && xrNonZero) ? roundProduct(eta_[r] * xr, scale) : 0.0;
            continue;
        }
        const double own = std::fabs(oldXB_[i]) >= tol ? roundProduct(oldXB_[i], scale) : 0.0;
        const double moved = (std::fabs(eta_[i]) >= tol && xrNonZero) ? roundProduct(eta_[i] * xr, scale) : 0.0;
        double s = 0.0;
        if (i < r) {
            s += own;
            s += moved;
        } else {
            s += moved;
            s += own;
        }
        xB_[i] = s;
    }
    ++pivots_;
    ++pivotsSinceCheck_;
    return true;
}

// The gap in each row is measured relative to 1 + |b|: a row sum of 99.01 against 99 gives 0.01 /
// 100 = 1e-4. The answer is false both when the gap is within tolerance and when reinversion
// fails, and then xB_ stays as it is.
bool RevisedSimplex::refreshIfDrifted() {
    pivotsSinceCheck_ = 0;
    piValid_ = false;  // the multipliers are recomputed from the inverse at every check
    const SparseMatrix& A = problem_.A;
    const std::vector<double>& b = problem_.rhs;
    std::vector<double> lhs(m_, 0.0), size(m_, 0.0);
    for (int c = 0; c < m_; ++c) {
        const int col = basis_[c];
        const double x = xB_[c];
        for (int p = A.colBegin(col); p < A.colEnd(col); ++p) {
            const double t = A.colValue()[p] * x;
            lhs[A.colRow()[p]] += t;
            size[A.colRow()[p]] += std::fabs(t);
        }
    }
    double worst = 0.0;
    for (int i = 0; i < m_; ++i) worst = std::max(worst, std::fabs(lhs[i] - b[i]) / (1.0 + std::fabs(b[i])));
    if (worst <= settings_.residualTolerance) return false;
    if (!inverse_.reinvert(A, basis_)) return false;
    ++reinversions_;
    inverse_.solve(b, xB_);
    return true;
}

std::vector<double> RevisedSimplex::columnValues() const {
    std::vector<double> x(n_, 0.0);
    for (int i = 0; i < m_; ++i)
        if (basis_[i] >= 0) x[basis_[i]] = xB_[i];
    return x;
}

double RevisedSimplex::phase2Objective() const {
    double total = 0.0;
    for (int i = 0; i < m_; ++i)
        if (basis_[i] >= 0) total += problem_.phase2Cost[basis_[i]] * xB_[i];
    return total;
}

}  // namespace simplex
