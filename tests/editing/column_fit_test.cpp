// The columns of the feedstuff window take their widths again after feedstuffs are added, as on
// opening: a new problem's window opens empty, "Yem Maddesi Ekle" brings feedstuffs with long names,
// and the name column then shows the longest of them whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "editing/add_feedstuff_dialog.h"
#include "editing/editing_menus.h"
#include "editing/feedstuff_grid.h"
#include "editing/feedstuff_window.h"
#include "platform/grid/array_server.h"
#include "tests/common/active_window.h"
#include "tests/common/modal_steps.h"
#include "tests/common/wait_until.h"
#include "tests/editing/add_feedstuff_pick.h"
#include "tests/editing/editing_host_fake.h"
#include "tests/editing/shipped_reference.h"

namespace {
namespace column_fit_test {

namespace {

class EditingColumnFit : public editingtests::ShippedReferenceTest {
protected:
    void TearDown() override {
        delete window.data();
        resetProblemModel();
        editingtests::ShippedReferenceTest::TearDown();
    }

    testsupport::RecordedMessages messages;
    editingtests::FakeHost host;
    QPointer<BYM_GIR_WIN> window;
};

TEST_F(EditingColumnFit, TheNameColumnFitsTheLongestNameAfterAnAddition) {
    // A new problem: the reserved rows, no feedstuff yet.
    resetProblemModel();
    ProblemModel& m = problemModel();
    m.APARMS = defaultParameters();
    for (const QString& name : {WEIGHTROWNAME, DRYMATTERROWNAME}) {
        m.ABMGIR.append(BMGIRROW::blank(name == WEIGHTROWNAME ? 1 : 2, name, QStringLiteral("%")));
        m.ABMNAMES.append(name);
        m.ABMUNITS.append(QStringLiteral("%"));
        m.AMATRIS.append(QStringList());
    }
    window = new BYM_GIR_WIN(host);
    window->resize(1000, 500);
    ASSERT_TRUE(testsupport::showAsActiveWindow(window));
    platform::DataGrid* grid = window->BROWSER();
    ASSERT_EQ(grid->server()->recCount(), 0);
    const int emptyWidth = grid->columnWidth(FeedstuffGrid::ColName - 1);

    QStringList added;
    {
        testsupport::ModalSteps steps({[&added](QWidget* d) {
            auto* dialog = qobject_cast<DATADLGSENSITIVESEARCH*>(d);
            ASSERT_NE(dialog, nullptr);
            added = editingtests::addNewFeedstuffs(dialog, 12);
        }});
        ASSERT_TRUE(window->menu()->chooseCommand(editingmenu::kYmAdd));
        EXPECT_EQ(steps.met(), QStringList{"_DTWSENSITIVESEARCH"});
    }
    ASSERT_FALSE(added.isEmpty());
    ASSERT_EQ(grid->server()->recCount(), m.AYMNAMES.size());

    const QFontMetrics metrics(grid->font());
    int longest = 0;
    QString longestName;
    for (const QString& name : m.AYMNAMES)
        if (metrics.horizontalAdvance(name) > longest) {
            longest = metrics.horizontalAdvance(name);
            longestName = name;
        }
    ASSERT_GT(longest, emptyWidth) << "a name wider than the empty column: " << longestName.toStdString();
    EXPECT_EVENTUALLY(grid->columnWidth(FeedstuffGrid::ColName - 1) > longest);

    // The same widths as a window opened over the feedstuffs now in the problem.
    BYM_GIR_WIN opened(host);
    opened.resize(1000, 500);
    for (int column = 1; column <= grid->columnCountGrid(); ++column)
        EXPECT_EQ(grid->columnWidth(column - 1), opened.BROWSER()->columnWidth(column - 1)) << "column " << column;
}

}  // namespace

}  // namespace column_fit_test
}  // namespace
