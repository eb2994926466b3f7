#pragma once
// A fixture over the example set of the default data: the set and its three formula files in a
// temporary data folder, a shown multi-mix shell and the windows of the active formula registered.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QFile>
#include <QWidget>

#include <memory>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/set/multimix_state.h"
#include "multimix/child_windows.h"
#include "multimix/formula_windows.h"
#include "multimix/shell_window.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"

namespace multimixtest {

class ExampleSetShellTest : public testsupport::TempUserRootTest {
protected:
    void SetUp() override {
        TempUserRootTest::SetUp();
        // The program folder in the temporary root too, so that what a test puts into the help book
        // stays there.
        programFolders.programDir(dir_.filePath(QStringLiteral("Program")));
        resetProblemModel();
        for (const char* name : {"ORNEK.PCK", "ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD"})
            ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + QLatin1String(name),
                                    programState().CDATADIR + QLatin1Char('/') + QLatin1String(name)));
        multimix::registerFormulaWindows();
        shell_ = std::make_unique<multimix::MM_SSHELLWINDOW>(problemModel());
        shell_->resize(1200, 800);
        shell_->show();
    }
    void TearDown() override {
        shell_.reset();
        multimix::registerChildWindow(QStringLiteral("BYM_GIR_WIN"), {});
        resetProblemModel();
        TempUserRootTest::TearDown();
    }
    testsupport::RecordedMessages messages_;
    std::unique_ptr<multimix::MM_SSHELLWINDOW> shell_;
};

}  // namespace multimixtest
