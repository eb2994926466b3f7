#pragma once
// The steps a solve takes after its iterations, as the programs install them into the solver
// (SolverResultSteps):
// - window road: AUTOSOLUTION, then the whole result taken into the working problem (applySolution: cost,
//   count, COPTIMUM, AYMSOL/ABMSOL) for the calling window;
// - report road: the report parameters (PARMGIR), the new solution taken into the model only when no
//   solve is recorded yet (NSOLVES 0) or the data changed since (LDATACHANGED), then the summary
//   (_NRTIPI 1) or the full report (_NRTIPI 2); the solver's RESULT is 1 when the report was written.
//
// The programs install them once at start:  SolverResultSteps::install(&standardResultSteps());
#include "core/results/report_parameters.h"
#include "core/solver/optimizer_revized.h"

// Asks for the report parameters through the installed ReportParameterDialog (owner: the solver's
// owner window). False when the user cancelled (or no dialog is installed): nothing is copied. Otherwise
// copies the dialog's fields into the solver's report parameters, _NRTIPI and _NFORMAT.
bool PARMGIR(OPTIMIZER_REVIZED& solver);

// The report road's take of the new solution: only when no solve is recorded yet (NSOLVES 0) or the
// data changed since (LDATACHANGED, then cleared), the whole result applied and copied into the tables
// (COPYRESULTS).
void takeReportSolution(OPTIMIZER_REVIZED& solver);

class ReportRoadSteps : public SolverResultSteps {
public:
    bool windowRoad(OPTIMIZER_REVIZED& solver) override;
    bool reportRoad(OPTIMIZER_REVIZED& solver) override;
};

// The steps the programs install.
SolverResultSteps& standardResultSteps();

// Installs the standard steps for the lifetime of the object, restoring the previous ones afterwards.
class ScopedResultSteps {
public:
    explicit ScopedResultSteps(SolverResultSteps* steps = &standardResultSteps());
    ~ScopedResultSteps();
    ScopedResultSteps(const ScopedResultSteps&) = delete;
    ScopedResultSteps& operator=(const ScopedResultSteps&) = delete;

private:
    SolverResultSteps* previous_;
};
