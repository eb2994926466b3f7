// Where the nutrient grids of the single-mix program stand when they open in the real shell: the nutrient
// window (Ctrl+B) and the working window's nutrient pane (Ctrl+D) open scrolled fully left, the unit the
// current column, the nutrient names in view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "editing/editing_menus.h"
#include "editing/nutrient_rows.h"
#include "editing/nutrient_window.h"
#include "editing/working_window.h"
#include "shell/program_hooks.h"
#include "shell/shell_window.h"
#include "tests/common/active_window.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/shell/editing_shell.h"

namespace {
namespace nutrient_grid_opening_test {

namespace {

// Qt's processEvents leaves deferred deletions waiting, so they are delivered explicitly first;
// the second call then handles the layout, paint and focus events that are still queued.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The ASSERT leaves only this helper, so after a null grid the calling test still runs on to its
// next steps.
void expectOpenedAtTheLeftEdge(platform::DataGrid* grid, const char* what) {
    ASSERT_NE(grid, nullptr) << what;
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0) << what << ": scrolled fully left";
    EXPECT_EQ(grid->currentColumnNo(), NutrientRows::ColUnit) << what;
    // The Col constants count from 1 and Qt's columns from 0, hence the minus one. The position is
    // negative once the column starts left of the viewport, and its right edge must fit too: x 40
    // with width 200 needs a viewport of at least 240.
    const int x = grid->columnViewportPosition(NutrientRows::ColName - 1);
    EXPECT_TRUE(x >= 0 && x + grid->columnWidth(NutrientRows::ColName - 1) <= grid->viewport()->width())
        << what << ": the nutrient names are in view";
}

TEST(ShellNutrientGrids, OpenScrolledFullyLeft) {
    shellfixtures::ShippedExampleRoot env;
    testsupport::RecordedMessages messages;
    SSHELLWINDOW shell(problemModel(), 1, programShellHooks());
    // Shortcuts reach only an active window, so without this the Ctrl+B and Ctrl+D below could go
    // unanswered.
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    shellfixtures::pickByClick(shell.OCB(), QStringLiteral("ORNEK1"));
    // Opening a problem brings up its feedstuff window; it is closed so that the nutrient window
    // opens afresh.
    shellfixtures::clickToolbar(shell, editingmenu::kYmClose);
    settle();

    QTest::keyClick(&shell, Qt::Key_B, Qt::ControlModifier);
    auto* nutrients = qobject_cast<BBM_GIR_WIN*>(shell.GETDWINDOW(QStringLiteral("BBM_GIR_WIN")));
    ASSERT_NE(nutrients, nullptr);
    expectOpenedAtTheLeftEdge(nutrients->BROWSER(), "nutrient window");
    shellfixtures::clickToolbar(shell, editingmenu::kBmClose);
    settle();

    QTest::keyClick(&shell, Qt::Key_D, Qt::ControlModifier);
    auto* working = qobject_cast<SPLIT_SCREEN_WIND*>(shell.GETDWINDOW(QStringLiteral("SPLIT_SCREEN_WIND")));
    ASSERT_NE(working, nullptr);
    expectOpenedAtTheLeftEdge(working->BMPANE()->BROWSER2(), "working window, nutrients");
    ASSERT_TRUE(working->menu()->chooseCommand(editingmenu::kWwClose));
    settle();

    // The reply is queued before the children close, so that a question raised on the way finds
    // its answer.
    messages.answer(platform::mb::IdNo);
    shell.CLOSECHILDREN();
    shell.hide();
}

}  // namespace

}  // namespace nutrient_grid_opening_test
}  // namespace
