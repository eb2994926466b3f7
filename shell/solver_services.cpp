#include "shell/solver_services.h"

#include "core/results/report_road.h"
#include "frame/report_parameters_dialog.h"

void installSolverServices() {
    static KyParmGirDialogService dialog;
    SolverResultSteps::install(&standardResultSteps());
    ReportParameterDialog::install(&dialog);
}
