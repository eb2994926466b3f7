// The solve-state button follows the data on ORNEK1: after a solve from the feedstuff window it shows
// the result; any change that makes that solution stale (a price, a limit, a feedstuff added, deleted
// or put out of stock, a nutrient limit, a matrix cell) turns it back to "Çözüm yapılmadı" at once in the
// window where the change is made, and in the feedstuff window opened afterwards. Looking only changes
// nothing, and a value typed back to the one solved shows the solution again.
//
// A solve leaves the user where they were: the current row and column of the feedstuff and nutrient
// windows stay on the same feedstuff or nutrient, and the delete command that follows asks about that
// row by name and deletes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/results/report_road.h"
#include "editing/active_matrix_window.h"
#include "editing/add_feedstuff_dialog.h"
#include "editing/editing_menus.h"
#include "editing/feedstuff_grid.h"
#include "editing/feedstuff_window.h"
#include "editing/nutrient_rows.h"
#include "editing/nutrient_window.h"
#include "editing/working_window.h"
#include "platform/grid/array_server.h"
#include "tests/common/active_window.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/editing/add_feedstuff_pick.h"
#include "tests/editing/editing_host_fake.h"
#include "tests/editing/shipped_reference.h"

namespace {
namespace solve_status_test {

namespace {

const QString kSolved = QStringLiteral("Çözüm optimum");
const QString kNotSolved = QStringLiteral("Çözüm yapılmadı");

class EditingSolveStatus : public editingtests::ShippedReferenceTest {
public:  // the change table's steps work on the fixture
    void SetUp() override {
        editingtests::ShippedReferenceTest::SetUp();
        resetProblemModel();
        ASSERT_TRUE(loadExample("ORNEK1.PKD"));
        problemModel().LDATAOK = hasEnoughDataToSolve(problemModel());
    }
    void TearDown() override {
        for (QPointer<QWidget>& w : windows) delete w.data();
        resetProblemModel();
        editingtests::ShippedReferenceTest::TearDown();
    }

    template <typename Window>
    Window* open() {
        auto* w = new Window(host);
        w->resize(1000, 500);
        EXPECT_TRUE(testsupport::showAsActiveWindow(w));
        windows.append(w);
        return w;
    }
    // Closes a window by its menu's close command (its edits go back into the problem).
    static void close(gui::MenuChildWindow* window, int closeCommand) {
        ASSERT_TRUE(window->menu()->chooseCommand(closeCommand));
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A value typed into a cell by keys, ended with Return.
    static void type(platform::DataGrid* grid, int column, int row, const QString& text) {
        static_cast<QAbstractItemView*>(grid)->scrollTo(grid->model()->index(row - 1, column - 1));
        QApplication::processEvents();
        clickCell(grid, column, row);
        QTest::keyClicks(grid, text.left(1));
        ASSERT_NE(grid->cellEditor(), nullptr);
        QTest::keyClicks(grid->cellEditor(), text.mid(1));
        QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // The row of the first nutrient with a limit that is no reserved or derived row (the nutrient and
    // matrix windows show the rows in the table's order).
    static int plainNutrientRow() {
        const ProblemModel& m = problemModel();
        for (int i = 0; i < m.ABMGIR.size(); ++i) {
            const BMGIRROW& row = m.ABMGIR[i];
            const bool limited = !row.BMLLIMIT.trimmed().isEmpty() || !row.BMULIMIT.trimmed().isEmpty();
            if (limited && !isReservedRowName(row.BMNAME) && !isDerivedRowName(row.BMNAME)) return i + 1;
        }
        return 0;
    }

    testsupport::RecordedMessages messages;
    editingtests::FakeHost host;
    QList<QPointer<QWidget>> windows;
    ScopedResultSteps steps;
};

TEST_F(EditingSolveStatus, EveryChangeThatMakesTheSolutionStaleTurnsTheButton) {
    using Change = std::function<void(EditingSolveStatus&, BYM_GIR_WIN*)>;
    const struct {
        const char* what;
        Change change;
        bool stale;
    } cases[] = {
        {"nothing", [](EditingSolveStatus&, BYM_GIR_WIN*) {}, false},
        {"a price typed the same", [](EditingSolveStatus& t, BYM_GIR_WIN* w) {
             const QString price = w->BROWSER()->server()->value(1, QStringLiteral("YMPRICE")).toString().trimmed();
             t.type(w->BROWSER(), FeedstuffGrid::ColPrice, 1, price);
         }, false},
        {"a price", [](EditingSolveStatus& t, BYM_GIR_WIN* w) { t.type(w->BROWSER(), FeedstuffGrid::ColPrice, 1, "99"); }, true},
        {"an upper limit", [](EditingSolveStatus& t, BYM_GIR_WIN* w) { t.type(w->BROWSER(), FeedstuffGrid::ColUpper, 1, "5"); }, true},
        {"a price changed and typed back", [](EditingSolveStatus& t, BYM_GIR_WIN* w) {
             const QString price = w->BROWSER()->server()->value(1, QStringLiteral("YMPRICE")).toString().trimmed();
             t.type(w->BROWSER(), FeedstuffGrid::ColPrice, 1, "99");
             ASSERT_EQ(w->PBDURUM()->toolTip(), kNotSolved);
             t.type(w->BROWSER(), FeedstuffGrid::ColPrice, 1, price);
         }, false},
        {"an upper limit changed and typed back", [](EditingSolveStatus& t, BYM_GIR_WIN* w) {
             platform::ArrayServer* s = w->BROWSER()->server();
             int row = 0;
             for (int r = 1; r <= s->recCount() && row == 0; ++r)
                 if (!s->value(r, QStringLiteral("YMULIMIT")).toString().trimmed().isEmpty()) row = r;
             ASSERT_GT(row, 0);
             const QString limit = s->value(row, QStringLiteral("YMULIMIT")).toString().trimmed();
             t.type(w->BROWSER(), FeedstuffGrid::ColUpper, row, "1");
             ASSERT_EQ(w->PBDURUM()->toolTip(), kNotSolved);
             t.type(w->BROWSER(), FeedstuffGrid::ColUpper, row, limit);
         }, false},
        {"a feedstuff out of stock and back", [](EditingSolveStatus&, BYM_GIR_WIN* w) {
             clickCell(w->BROWSER(), FeedstuffGrid::ColPrice, 1);
             ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kYmStock));
             ASSERT_EQ(w->PBDURUM()->toolTip(), kNotSolved);
             ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kYmStock));
         }, false},
        {"a feedstuff added", [](EditingSolveStatus&, BYM_GIR_WIN* w) {
             testsupport::ModalSteps steps({[](QWidget* d) {
                 auto* dialog = qobject_cast<DATADLGSENSITIVESEARCH*>(d);
                 ASSERT_NE(dialog, nullptr);
                 ASSERT_FALSE(editingtests::addFirstNewFeedstuff(dialog).isEmpty());
             }});
             ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kYmAdd));
             EXPECT_EQ(steps.met().size(), 1) << "the add dialog, once";
         }, true},
        {"a feedstuff deleted", [](EditingSolveStatus& t, BYM_GIR_WIN* w) {
             clickCell(w->BROWSER(), FeedstuffGrid::ColPrice, 1);
             t.messages.answer(platform::mb::IdYes);
             ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kYmDelete));
         }, true},
        {"a feedstuff out of stock", [](EditingSolveStatus&, BYM_GIR_WIN* w) {
             clickCell(w->BROWSER(), FeedstuffGrid::ColPrice, 1);
             ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kYmStock));
         }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetProblemModel();
        ASSERT_TRUE(loadExample("ORNEK1.PKD"));
        problemModel().LDATAOK = hasEnoughDataToSolve(problemModel());
        messages.clear();
        BYM_GIR_WIN* w = open<BYM_GIR_WIN>();
        ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kYmSolve));
        ASSERT_EQ(w->PBDURUM()->toolTip(), kSolved);
        c.change(*this, w);
        EXPECT_EQ(w->PBDURUM()->toolTip(), c.stale ? kNotSolved : kSolved) << "in the window of the change";
        close(w, editingmenu::kYmClose);
        BYM_GIR_WIN* again = open<BYM_GIR_WIN>();
        EXPECT_EQ(again->PBDURUM()->toolTip(), c.stale ? kNotSolved : kSolved) << "opened again";
        close(again, editingmenu::kYmClose);
    }
}

// Changes made in the other windows: a nutrient limit in the nutrient window (whose own button turns at
// once), a matrix cell in the matrix window; the feedstuff window opened afterwards shows them stale.
TEST_F(EditingSolveStatus, ChangesInTheOtherWindowsReachTheFeedstuffWindow) {
    for (const bool matrix : {false, true}) {
        SCOPED_TRACE(matrix ? "matrix cell" : "nutrient limit");
        resetProblemModel();
        ASSERT_TRUE(loadExample("ORNEK1.PKD"));
        problemModel().LDATAOK = hasEnoughDataToSolve(problemModel());
        BYM_GIR_WIN* w = open<BYM_GIR_WIN>();
        ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kYmSolve));
        close(w, editingmenu::kYmClose);
        if (matrix) {
            auto* m = open<BAMAT_GIR_WIN>();
            const int row = plainNutrientRow();
            ASSERT_GT(row, 0);
            type(m->BROWSER(), BAMAT_GIR_WIN::ColFirstFeedstuff, row, "77");
            close(m, editingmenu::kAmClose);
        } else {
            auto* n = open<BBM_GIR_WIN>();
            EXPECT_EQ(n->PBDURUM()->toolTip(), kSolved) << "the solution holds when the window opens";
            const int row = plainNutrientRow();
            ASSERT_GT(row, 0);
            type(n->BROWSER(), NutrientRows::ColLower, row, "0.5");
            EXPECT_EQ(n->PBDURUM()->toolTip(), kNotSolved);
            close(n, editingmenu::kBmClose);
        }
        BYM_GIR_WIN* again = open<BYM_GIR_WIN>();
        EXPECT_EQ(again->PBDURUM()->toolTip(), kNotSolved);
        close(again, editingmenu::kYmClose);
    }
}

// A limit changed in the nutrient window, or in either pane of the working window, and typed back to
// its solved value shows the solution again at once.
TEST_F(EditingSolveStatus, AValueTypedBackShowsTheSolutionAgain) {
    const int row = plainNutrientRow();
    ASSERT_GT(row, 0);
    const QString limit = problemModel().ABMGIR[row - 1].BMLLIMIT.trimmed();
    ASSERT_FALSE(limit.isEmpty());
    {
        BBM_GIR_WIN* w = open<BBM_GIR_WIN>();
        ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kBmSolve));
        ASSERT_EQ(w->PBDURUM()->toolTip(), kSolved);
        type(w->BROWSER(), NutrientRows::ColLower, row, "0.5");
        EXPECT_EQ(w->PBDURUM()->toolTip(), kNotSolved);
        type(w->BROWSER(), NutrientRows::ColLower, row, limit);
        EXPECT_EQ(w->PBDURUM()->toolTip(), kSolved) << "the nutrient window";
        close(w, editingmenu::kBmClose);
    }
    {
        SPLIT_SCREEN_WIND* w = open<SPLIT_SCREEN_WIND>();
        ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kWwSolve));
        ASSERT_EQ(w->PBDURUM()->toolTip(), kSolved);
        platform::DataGrid* feedstuffs = w->YMPANE()->BROWSER1();
        platform::DataGrid* nutrients = w->BMPANE()->BROWSER2();
        const QString price = feedstuffs->server()->value(1, QStringLiteral("YMPRICE")).toString().trimmed();
        type(feedstuffs, FeedstuffGrid::ColPrice, 1, "99");
        type(nutrients, NutrientRows::ColLower, row, "0.5");
        EXPECT_EQ(w->PBDURUM()->toolTip(), kNotSolved);
        type(feedstuffs, FeedstuffGrid::ColPrice, 1, price);
        EXPECT_EQ(w->PBDURUM()->toolTip(), kNotSolved) << "the nutrient pane still differs";
        type(nutrients, NutrientRows::ColLower, row, limit);
        EXPECT_EQ(w->PBDURUM()->toolTip(), kSolved) << "the working window";
        close(w, editingmenu::kWwClose);
    }
}

// A solve keeps the current row and column: in the feedstuff window (whose rows the solve sorts anew)
// and in the nutrient window, the row the user was on stays current, and "Sil" then asks about it by
// name and deletes it, not the first row.
TEST_F(EditingSolveStatus, ASolveKeepsTheRowTheUserWorksOn) {
    // Feedstuffs: the first one priced out of the mix, so that the solve sorts the rows anew; then the
    // row of a feedstuff low in the list, in its upper-limit column.
    {
        BYM_GIR_WIN* w = open<BYM_GIR_WIN>();
        platform::DataGrid* grid = w->BROWSER();
        const int rows = grid->server()->recCount();
        ASSERT_GT(rows, 3);
        type(grid, FeedstuffGrid::ColPrice, 1, "999");
        clickCell(grid, FeedstuffGrid::ColUpper, rows - 1);
        const QString name = grid->server()->value(rows - 1, QStringLiteral("YMNAME")).toString().trimmed();
        ASSERT_EQ(grid->server()->recNo(), rows - 1);
        const QString first = grid->server()->value(1, QStringLiteral("YMNAME")).toString().trimmed();
        ASSERT_NE(first, name);
        ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kYmSolve));
        ASSERT_EQ(w->PBDURUM()->toolTip(), kSolved);
        ASSERT_NE(grid->server()->value(rows - 1, QStringLiteral("YMNAME")).toString().trimmed(), name)
            << "the solve sorted the rows anew";
        EXPECT_EQ(grid->server()->fieldGet(QStringLiteral("YMNAME")).toString().trimmed(), name);
        EXPECT_EQ(grid->currentColumnNo(), FeedstuffGrid::ColUpper);
        EXPECT_EQ(grid->model()->data(grid->currentIndex().siblingAtColumn(FeedstuffGrid::ColName - 1)).toString().trimmed(),
                  name) << "the grid shows the same row current";

        messages.clear();
        messages.answer(platform::mb::IdYes);
        ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kYmDelete));
        EXPECT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown.value(0).text, QStringLiteral("Seçili Yem Maddesi Siliniyor!\r\n") + name);
        EXPECT_FALSE(problemModel().AYMNAMES.contains(name)) << "the feedstuff the user was on is gone";
        EXPECT_TRUE(problemModel().AYMNAMES.contains(first));
        EXPECT_EQ(problemModel().AYMNAMES.size(), rows - 1);
        close(w, editingmenu::kYmClose);
    }
    // Nutrients, on the example as shipped: a later row, in its upper-limit column.
    resetProblemModel();
    ASSERT_TRUE(loadExample("ORNEK1.PKD"));
    problemModel().LDATAOK = hasEnoughDataToSolve(problemModel());
    {
        BBM_GIR_WIN* w = open<BBM_GIR_WIN>();
        platform::DataGrid* grid = w->BROWSER();
        const int rows = grid->server()->recCount();
        const int row = rows - 1;
        ASSERT_GT(row, plainNutrientRow());
        clickCell(grid, NutrientRows::ColUpper, row);
        const QString name = grid->server()->value(row, QStringLiteral("BMNAME")).toString().trimmed();
        ASSERT_FALSE(isReservedRowName(name));
        ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kBmSolve));
        ASSERT_EQ(w->PBDURUM()->toolTip(), kSolved);
        EXPECT_EQ(grid->server()->fieldGet(QStringLiteral("BMNAME")).toString().trimmed(), name);
        EXPECT_EQ(grid->currentColumnNo(), NutrientRows::ColUpper);

        messages.clear();
        messages.answer(platform::mb::IdYes);
        ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kBmDelete));
        EXPECT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown.value(0).text, QStringLiteral("Seçili besin maddesi siliniyor!\r\n") + name);
        EXPECT_FALSE(problemModel().ABMNAMES.contains(name));
        EXPECT_EQ(problemModel().ABMNAMES.size(), rows - 1);
        close(w, editingmenu::kBmClose);
    }
    // The working window: its feedstuff pane after a price that reorders the rows, its nutrient pane.
    resetProblemModel();
    ASSERT_TRUE(loadExample("ORNEK1.PKD"));
    problemModel().LDATAOK = hasEnoughDataToSolve(problemModel());
    {
        SPLIT_SCREEN_WIND* w = open<SPLIT_SCREEN_WIND>();
        platform::DataGrid* feedstuffs = w->YMPANE()->BROWSER1();
        platform::DataGrid* nutrients = w->BMPANE()->BROWSER2();
        const int rows = feedstuffs->server()->recCount();
        type(feedstuffs, FeedstuffGrid::ColPrice, 1, "999");
        testsupport::selectGridCell(nutrients, NutrientRows::ColLower, 4);
        const QString nutrient = nutrients->server()->value(4, QStringLiteral("BMNAME")).toString().trimmed();
        testsupport::selectGridCell(feedstuffs, FeedstuffGrid::ColFixed, rows - 1);
        ASSERT_EQ(feedstuffs->server()->recNo(), rows - 1);
        const QString feedstuff = feedstuffs->server()->value(rows - 1, QStringLiteral("YMNAME")).toString().trimmed();
        ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kWwSolve));
        ASSERT_EQ(w->PBDURUM()->toolTip(), kSolved);
        ASSERT_NE(feedstuffs->server()->value(rows - 1, QStringLiteral("YMNAME")).toString().trimmed(), feedstuff)
            << "the solve sorted the rows anew";
        EXPECT_EQ(feedstuffs->server()->fieldGet(QStringLiteral("YMNAME")).toString().trimmed(), feedstuff);
        EXPECT_EQ(feedstuffs->currentColumnNo(), FeedstuffGrid::ColFixed);
        EXPECT_EQ(nutrients->server()->fieldGet(QStringLiteral("BMNAME")).toString().trimmed(), nutrient);
        EXPECT_EQ(nutrients->currentColumnNo(), NutrientRows::ColLower);
        close(w, editingmenu::kWwClose);
    }
}

}  // namespace

}  // namespace solve_status_test
}  // namespace
