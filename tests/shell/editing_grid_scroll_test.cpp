// The feedstuff and nutrient windows in the real shell at its own size: after "Yem Maddesi Ekle" has
// made the list longer, scrolling by keys, wheel and scroll bar keeps the frozen code and name columns
// beside their own rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "controls/icon_push_button.h"
#include "core/results/report_road.h"
#include "editing/add_feedstuff_dialog.h"
#include "editing/editing_menus.h"
#include "editing/feedstuff_window.h"
#include "editing/nutrient_window.h"
#include "shell/program_hooks.h"
#include "shell/shell_window.h"
#include "tests/common/active_window.h"
#include "tests/common/frozen_rows.h"
#include "tests/common/modal_steps.h"
#include "tests/common/test_support.h"
#include "tests/editing/add_feedstuff_pick.h"
#include "tests/fixtures/shell/editing_shell.h"

namespace {
namespace editing_grid_scroll_test {

namespace {


// Scrolls the grid by every road and checks the frozen columns beside the first scrolling one.
void scrollByEveryRoad(platform::DataGrid* grid, const std::string& window) {
    ASSERT_GT(grid->frozenColumns(), 0);
    const int frozen = grid->frozenColumns();
    grid->setFocus();
    QScrollBar* bar = grid->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << window << ": the list is longer than the window";
    const struct {
        const char* name;
        std::function<void()> go;
    } roads[] = {
        {"Ctrl+End", [&] { QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier); }},
        {"PgUp", [&] { QTest::keyClick(grid, Qt::Key_PageUp); }},
        {"Ctrl+Home", [&] { QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier); }},
        {"PgDn", [&] { QTest::keyClick(grid, Qt::Key_PageDown); }},
        {"wheel down to the end", [&] { testsupport::turnWheel(grid->viewport(), 30); }},
        {"wheel up over the frozen columns", [&] { testsupport::turnWheel(grid->frozenView()->viewport(), -2); }},
        {"scroll bar to the end", [&] {
             for (int i = 0; i < 10; ++i)
                 QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - bar->width() - 4));
         }},
    };
    for (const auto& road : roads) {
        road.go();
        QApplication::processEvents();
        testsupport::expectFrozenRowsInStep(*grid, (window + ", " + road.name).c_str(), frozen, frozen + 1);
    }
}

TEST(ShellGridScrolling, FrozenColumnsStayBesideTheirRows) {
    shellfixtures::ShippedExampleRoot env;
    testsupport::RecordedMessages messages;
    ScopedResultSteps steps;
    SSHELLWINDOW shell(problemModel(), 1, programShellHooks());
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    shellfixtures::pickByClick(shell.OCB(), QStringLiteral("ORNEK1"));
    auto* feedstuffs = qobject_cast<BYM_GIR_WIN*>(shell.GETDWINDOW(QStringLiteral("BYM_GIR_WIN")));
    ASSERT_NE(feedstuffs, nullptr);

    // "Yem Maddesi Ekle" three times, as in the report: the list grows while the window shows it.
    for (int i = 0; i < 3; ++i) {
        QString added;
        testsupport::ModalSteps steps({[&](QWidget* d) {
            auto* dialog = qobject_cast<DATADLGSENSITIVESEARCH*>(d);
            ASSERT_NE(dialog, nullptr);
            added = editingtests::addFirstNewFeedstuff(dialog);
        }});
        ASSERT_TRUE(shell.currentMenu()->chooseCommand(editingmenu::kYmAdd));
        ASSERT_FALSE(added.isEmpty());
    }
    scrollByEveryRoad(feedstuffs->BROWSER(), "feedstuff window");

    shellfixtures::clickToolbar(shell, editingmenu::kYmClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    messages.answer(platform::mb::IdNo);
    QTest::keyClick(&shell, Qt::Key_B, Qt::ControlModifier);
    auto* nutrients = qobject_cast<BBM_GIR_WIN*>(shell.GETDWINDOW(QStringLiteral("BBM_GIR_WIN")));
    ASSERT_NE(nutrients, nullptr);
    scrollByEveryRoad(nutrients->BROWSER(), "nutrient window");

    messages.answer(platform::mb::IdNo);
    shell.CLOSECHILDREN();
    shell.hide();
}

}  // namespace

}  // namespace editing_grid_scroll_test
}  // namespace
