#pragma once
// SB_ROPTIMIZER, the least-cost solve of one formula of the set alone: the formula loaded into the
// working problem it is given is built into the single-mix linear
// program (LpBuilder), solved by the revised simplex kernel under the solver loop (SolverDriver) and its
// results are extracted as the single-mix solver extracts them: feedstuff shares in percent (3
// decimals), nutrient levels (4 decimals; group and combination rows in percent, 3 decimals), highest
// and shadow prices, the "*" marks of missed limits. No report is made and nothing is copied into the
// working tables: the caller takes _AAUTOYM and _AAUTOBM (or applies the outcome of values()) when
// RESULT is 1.
//
// With lAuto the solve shows the progress dialog with its stop button; without it the solve runs
// silently (no dialog, no window events). The solve applies its figures (applySolution, SolveFigures):
// counts NSOLVES, moves NCOST into NPREVCOST, sets NCOST and the working problem's LYMDEG, LBMDEG and
// LPARMCHANGED where the saved solution or cost a save writes changed (a run without an optimum only
// beside an edit not yet saved); no formula object and no set-wide
// value is touched. A formula without priced feedstuff, without priced feedstuff in stock or with
// fewer than two rows is reported in a box and gives RESULT 0, as does a stopped solve.
#include <QList>
#include <QString>

#include "core/problem/problem_model.h"
#include "core/results/solution_values.h"
#include "core/solver/lp_builder.h"
#include "core/solver/optimizer_revized.h"
#include "core/solver/simplex/simplex_kernel.h"

class QWidget;

namespace multimix {

class SB_ROPTIMIZER {
public:
    SB_ROPTIMIZER(ProblemModel& working, QWidget* owner, bool lAuto);

    // 1 when the results were extracted, else 0.
    unsigned short RESULT() const { return NRESULT; }

    bool _LOPTI = false;       // the simplex ended with an optimum
    QList<SOLENTRY> _AAUTOYM;  // per feedstuff column {percent, highest price}
    QList<SOLENTRY> _AAUTOBM;  // per nutrient row {level, shadow price}

    // How the solve went.
    LpBuildStop buildStop() const { return buildStop_; }
    simplex::SimplexStatus status() const { return status_; }
    bool refusedWhileRunning() const { return refused_; }
    // The final state of the simplex (empty when no iterations ran).
    const SolverSolution& solution() const { return solution_; }
    // The extracted result (its figures already applied to the working problem); empty without results.
    const SolutionValues& values() const { return values_; }

private:
    void solve(ProblemModel& model, QWidget* owner, bool lAuto);
    void EXITFALSE();

    unsigned short NRESULT = 0;
    bool refused_ = false;
    LpBuildStop buildStop_ = LpBuildStop::None;
    simplex::SimplexStatus status_ = simplex::SimplexStatus::Running;
    SolverSolution solution_;
    SolutionValues values_;
};

}  // namespace multimix
