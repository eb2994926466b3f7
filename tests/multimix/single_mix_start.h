#pragma once
// The single-mix program's real start-up, in the test's own process over the folders of the first-run
// environment in force (tests/common/first_run.h): its own lock name, no splash pause, the real
// application-selection dialog, which is left with its exit button once `atDialog` has seen it.
#include <QPushButton>

#include <functional>

#include "frame/app_startup.h"
#include "shell/shell_startup.h"
#include "shell/shell_window.h"
#include "shell/top_dlg_wind.h"
#include "tests/common/step_script.h"
#include "tests/common/test_support.h"
#include "tests/common/working_problem.h"

namespace multimixtest {

// The exit code of the start.
inline int startSingleMixToSelection(testsupport::RecordedMessages& messages, const std::function<void()>& atDialog) {
    testsupport::StepScript script;
    script.thenInModal<TOP_DLG_WIND>([&atDialog](TOP_DLG_WIND* dialog) {
        atDialog();
        dialog->PBEXITBUTTON()->click();
    });
    startup::Options options;
    options.instanceName = testsupport::uniqueInstanceName(QStringLiteral("Ruduva_Rir28"));
    options.splashPauseMs = 0;
    TopDlgWindSelection selection;
    SShellFactory shells(problemModel());
    APP app(selection, shells, programStartupChecks(), options);
    return script.run(messages, [&] { return app.START({QStringLiteral("Ruduva_Rir28")}); });
}

}  // namespace multimixtest
