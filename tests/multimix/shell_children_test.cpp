// The multi-mix shell's child windows over the example set: a formula loaded into the working problem
// and stored back at its position, the active formula's windows closed and the edited formula put back
// on the way back to the all-formulas window, and the set closed with every window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_formulas.h"
#include "multimix/child_windows.h"
#include "multimix/shell_window.h"
#include "tests/common/test_support.h"
#include "tests/multimix/example_set_shell.h"

namespace {
namespace shell_children_test {

namespace {

using namespace multimix;

using ShellChildrenTest = multimixtest::ExampleSetShellTest;

TEST_F(ShellChildrenTest, FormulaGoesIntoTheWorkingProblemAndBackToItsPlace) {
    ASSERT_TRUE(shell_->DOOPENFILE(programState().CDATADIR + "/ORNEK.PCK"));
    MultiMixState& s = shell_->openSet();
    ASSERT_EQ(s.AFORMULOBJ.size(), 3);
    const std::shared_ptr<SFORMULAREAD> first = s.AFORMULOBJ[0], second = s.AFORMULOBJ[1];

    ASSERT_TRUE(GETSFORMULAARRS(shell_->openSet(), problemModel(), 2));
    ProblemModel& m = problemModel();
    EXPECT_EQ(m.AYMGIR, second->ACFYMGIR);
    EXPECT_EQ(m.AMATRIS, second->ACFMATRIX);
    EXPECT_EQ(m.AYMSTOK, second->ALFYMSTK);
    EXPECT_EQ(m.APARMS, second->AFDEFPARMS);
    int highest = 100;
    for (const BMGIRROW& row : second->ACFBMGIR) highest = std::max(highest, row.BMKOD);
    EXPECT_EQ(m.NEKBMKOD, highest);
    EXPECT_FALSE(holdsEditOfItsFormula(s, problemModel())) << "loaded as its object holds it";

    m.AYMGIR[0].YMPRICE = "     99.000";
    m.LYMDEG = true;
    EXPECT_FALSE(RESETSFOBJECT(shell_->openSet(), problemModel(), shell_.get(), 4, "ORNEK2")) << "no fourth formula";
    EXPECT_FALSE(RESETSFOBJECT(shell_->openSet(), problemModel(), shell_.get(), 0, "ORNEK2"));
    EXPECT_FALSE(s.LFORMULDEG);
    ASSERT_TRUE(RESETSFOBJECT(shell_->openSet(), problemModel(), shell_.get(), 2, "ORNEK2"));
    const SFORMULAREAD& stored = *s.AFORMULOBJ[1];
    EXPECT_NE(&stored, second.get()) << "replaced, not edited in place";
    EXPECT_EQ(stored.ACFYMGIR[0].YMPRICE, "     99.000");
    EXPECT_EQ(stored.ACFBMGIR, second->ACFBMGIR);
    EXPECT_EQ(stored.SFKOD, "ORNEK2");
    EXPECT_TRUE(stored.LFDEG);
    EXPECT_TRUE(stored.LFYMDEG);
    EXPECT_TRUE(s.LFORMULDEG);
    EXPECT_EQ(s.AFORMULOBJ[0], first) << "other formulas stay";
    EXPECT_NE(second->ACFYMGIR[0].YMPRICE, "     99.000") << "the old object is untouched";
}

TEST_F(ShellChildrenTest, BackToAllFormulasClosesTheFormulaWindowsAndPutsTheEditedFormulaBack) {
    ASSERT_TRUE(shell_->DOOPENFILE(programState().CDATADIR + "/ORNEK.PCK"));
    MultiMixState& s = shell_->openSet();
    QPointer<QWidget> all = shell_->GETDWINDOW("OALL_ING_WIN");
    ASSERT_TRUE(all);

    // Formula 3 active and edited in its feedstuff window.
    s.NAKTFORMUL = 3;
    s.CAKTFORMUL = "ORNEK3";
    GETSFORMULAARRS(shell_->openSet(), problemModel(), 3);
    QPointer<QWidget> feedstuffs = shell_->openChildWindow("BYM_GIR_WIN");
    ASSERT_TRUE(feedstuffs);
    EXPECT_EQ(feedstuffs->objectName(), "BYM_GIR_WIN");
    EXPECT_EQ(shell_->childWindows().size(), 2);
    EXPECT_EQ(shell_->openChildWindow("NO_SUCH_WIN"), nullptr);
    problemModel().AYMGIR[1].YMPRICE = "     12.500";

    shell_->MB_YM_WGIRIS();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(feedstuffs.isNull()) << "the formula's window is closed";
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->isVisible());
    EXPECT_EQ(shell_->childWindows().size(), 1);
    EXPECT_EQ(s.AFORMULOBJ[2]->ACFYMGIR[1].YMPRICE, "     12.500");
    EXPECT_TRUE(s.AFORMULOBJ[2]->LFDEG);
    EXPECT_EQ(s.NAKTFORMUL, 0);
    EXPECT_TRUE(s.CAKTFORMUL.isEmpty());
    EXPECT_TRUE(problemModel().AYMGIR.isEmpty()) << "the working problem is emptied";
    EXPECT_EQ(s.NAKTCBITEM, 1);

    // Unedited: nothing is put back.
    s.NAKTFORMUL = 1;
    s.CAKTFORMUL = "ORNEK1";
    GETSFORMULAARRS(shell_->openSet(), problemModel(), 1);
    const std::shared_ptr<SFORMULAREAD> first = s.AFORMULOBJ[0];
    shell_->openChildWindow("BYM_GIR_WIN");
    shell_->MB_YM_WGIRIS();
    EXPECT_EQ(s.AFORMULOBJ[0], first);
    EXPECT_FALSE(first->LFDEG);

    // Closing the set closes every window.
    shell_->openChildWindow("BYM_GIR_WIN");
    shell_->FILECLOSE();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(all.isNull());
    EXPECT_TRUE(shell_->childWindows().isEmpty());
    EXPECT_TRUE(s.AFORMULSET.isEmpty());
    EXPECT_EQ(shell_->windowTitle(), MM_SSHELLWINDOW::baseCaption());
}

}  // namespace

}  // namespace shell_children_test
}  // namespace
