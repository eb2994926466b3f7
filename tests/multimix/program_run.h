#pragma once
// The multi-mix program as a user meets it: installed with the default data and the help books in a
// private first-run environment (tests/common/first_run.h), started through its own start function, and
// driven by a script of steps that press keys and click the mouse (tests/common/step_script.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/set/multimix_state.h"
#include "multimix/all_formulas_window.h"
#include "multimix/app_startup.h"
#include "multimix/feedstuff_window.h"
#include "multimix/shell_window.h"
#include "tests/common/first_run.h"
#include "tests/common/menu_clicks.h"
#include "tests/common/step_script.h"
#include "tests/common/test_support.h"

namespace multimixtest {

using testsupport::clickMenuBar;
using testsupport::clickPopupItem;
using testsupport::installProgram;

// Options of a run: a lock name of its own and a short logo.
inline multimix::StartOptions quickOptions() {
    multimix::StartOptions options;
    options.instanceName = testsupport::uniqueInstanceName(QStringLiteral("Pelvan_Vaz11"));
    options.splashPauseMs = 50;
    options.splashLifeMs = 200;
    return options;
}

// The visible shell window, nullptr while there is none.
inline multimix::MM_SSHELLWINDOW* visibleShell() { return testsupport::visibleWindow<multimix::MM_SSHELLWINDOW>(); }

// The shell's all-formulas window and the active formula's feedstuff window; nullptr when not open.
inline multimix::OALL_ING_WIN* allFormulasWindow(multimix::MM_SSHELLWINDOW* shell) {
    return qobject_cast<multimix::OALL_ING_WIN*>(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
}
inline multimix::MM_BYM_GIR_WIN* feedstuffWindow(multimix::MM_SSHELLWINDOW* shell) {
    return qobject_cast<multimix::MM_BYM_GIR_WIN*>(shell->GETDWINDOW(QStringLiteral("BYM_GIR_WIN")));
}

class ProgramRun {
public:
    explicit ProgramRun(const QByteArray& settings = "PKrmdo=1\n") {
        resetProblemModel();
        installProgram(env, settings);
    }
    // The program that another process installed and ran below `root`, started again over its folders.
    struct Again {
        QString root;
    };
    explicit ProgramRun(const Again& again) : env(again.root) { resetProblemModel(); }
    ~ProgramRun() {
        resetProblemModel();
    }

    // Adds a step to the script.
    void then(std::function<bool()> step) { script_.then(std::move(step)); }
    // A step in the shell window, once it is shown, no modal window or popup is up and it is active.
    void thenInShell(std::function<void(multimix::MM_SSHELLWINDOW*)> act) {
        script_.thenInWindow<multimix::MM_SSHELLWINDOW>(std::move(act));
    }
    // A step in the modal window of the given class, once it is the active modal window.
    template <class Window>
    void thenInModal(std::function<void(Window*)> act) {
        script_.thenInModal<Window>(std::move(act));
    }

    // Starts the program through its start function with the arguments and runs it until it ends; the
    // exit code.
    int start(const QStringList& arguments = {QStringLiteral("Pelvan_Riz10")},
              multimix::StartOptions options = quickOptions()) {
        return script_.run(messages, [&] { return multimix::startProgram(problemModel(), arguments, options); });
    }

    startuptest::Environment env;
    testsupport::RecordedMessages messages;

private:
    testsupport::StepScript script_;
};

// A step that puts the shown window of the class away with the shell's "Pencere" > "Kapat...".
inline void closeShown(ProgramRun& run, const QString& className) {
    run.thenInShell([className](multimix::MM_SSHELLWINDOW* shell) {
        ASSERT_NE(shell->GETDWINDOW(className), nullptr) << className.toStdString();
        clickMenuBar(shell, QStringLiteral("Pencere"));
    });
    run.then([] { return clickPopupItem(QStringLiteral("Kapat...")); });
}

}  // namespace multimixtest
