#pragma once
// A fixture for the windows of the active formula: the example set open in a shown shell with the
// windows registered, the solver's progress dialog counted, and the steps a user takes in them: a
// formula chosen as the all-formulas window chooses it, a choice in a window's combo box by clicks, a
// value typed into a grid cell by keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "core/program_state.h"
#include "core/set/multimix_state.h"
#include "core/solver/solver_progress.h"
#include "multimix/feedstuff_window.h"
#include "multimix/shell_window.h"
#include "platform/grid/data_grid.h"
#include "tests/common/combo_pick.h"
#include "tests/core/set/solver_fakes.h"
#include "tests/multimix/example_set_shell.h"

namespace multimixtest {

class FormulaWindowTest : public ExampleSetShellTest {
protected:
    void SetUp() override {
        ExampleSetShellTest::SetUp();
        ASSERT_TRUE(shell_->DOOPENFILE(programState().CDATADIR + QStringLiteral("/ORNEK.PCK")));
        ASSERT_EQ(shell_->openSet().AFORMULOBJ.size(), 3);
    }

    // Formula k made active as the all-formulas window's combo box does it; its feedstuff window.
    multimix::MM_BYM_GIR_WIN* openFormula(int k) {
        multimix::MultiMixState& s = shell_->openSet();
        s.NAKTCBITEM = k + 1;
        s.NAKTFORMUL = k;
        s.CAKTFORMUL = s.AFORMULSET[k - 1].KNAME;
        shell_->YM_GIRIS();
        return feedstuffWindow();
    }
    multimix::MM_BYM_GIR_WIN* feedstuffWindow() const {
        return qobject_cast<multimix::MM_BYM_GIR_WIN*>(shell_->GETDWINDOW(QStringLiteral("BYM_GIR_WIN")));
    }
    // Events handled, closed windows deleted.
    static void settle() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Item `item` (from 1) of a formula combo box chosen by mouse clicks.
    static void choose(QComboBox* combo, int item) {
        testsupport::pickByClick(combo, item - 1);
        settle();
    }
    static void clickCell(platform::DataGrid* grid, int column, int row) {
        const QPoint point = grid->cellRect(column, row).center();
        QWidget* target = grid->childAt(point);
        if (!target) target = grid;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, point));
    }
    // A value typed into a cell by keys and ended with Return; false when the editor did not open.
    static bool typeInto(platform::DataGrid* grid, int column, int row, const QString& text) {
        clickCell(grid, column, row);
        QTest::keyClicks(grid, text.left(1));
        if (!grid->cellEditor()) return false;
        QTest::keyClicks(grid->cellEditor(), text.mid(1));
        QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
        QApplication::processEvents();
        return true;
    }

    CountingSolverUi ui_;
    ScopedSolverUi scopedUi_{&ui_};
};

}  // namespace multimixtest
