// A formula opened from the all-formulas window after a set solve: its feedstuff window shows the set's
// solve of it; the working problem counts the set's solves and holds the formula's data as loaded as
// the data that solve was found for.
#include <gtest/gtest.h>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "tests/common/toolbar_clicks.h"
#include "tests/multimix/formula_window_fixture.h"

namespace {
namespace formula_share_window_test {

namespace {

using namespace multimix;

class MultiMixFormulaShare : public multimixtest::FormulaWindowTest {
protected:
    OALL_ING_WIN* allFormulas() const {
        return qobject_cast<OALL_ING_WIN*>(shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
    }
};

TEST_F(MultiMixFormulaShare, AFormulaOpenedAfterASetSolveShowsThatSolve) {
    OALL_ING_WIN* all = allFormulas();
    ASSERT_NE(all, nullptr) << "opening the set shows the all-formulas window";
    ASSERT_TRUE(testsupport::clickToolbarButton(all->menu(), allformulasmenu::kSolve));
    const MultiMixState& s = shell_->openSet();
    ASSERT_EQ(s.NMBSOLVES, 1);
    ASSERT_EQ(s.CMBOPTIMUM, QStringLiteral("E"));

    choose(all->CB_FORMUL_LIST(), 3);  // " 2.- ORNEK2"
    MM_BYM_GIR_WIN* window = feedstuffWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->PBDURUM()->toolTip(), QStringLiteral("Çözüm optimum"));
    const ProblemModel& m = problemModel();
    EXPECT_EQ(m.NSOLVES, 1) << "the set's solves";
    EXPECT_EQ(m.COPTIMUM, QStringLiteral("E"));
    EXPECT_FALSE(m.solvedDataKey.isEmpty());
    EXPECT_TRUE(solutionCurrent(m)) << "the share stands for the formula's data as loaded";
    bool shareShown = false;
    for (const YMGIRROW& row : m.AYMGIR) shareShown |= !row.YMACOZUM.trimmed().isEmpty();
    EXPECT_TRUE(shareShown);
}

}  // namespace

}  // namespace formula_share_window_test
}  // namespace
