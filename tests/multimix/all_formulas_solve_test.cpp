// The set solve from the all-formulas window, driven by keys and clicks in a shell that holds it: a stock
// limit pasted into the grid, the toolbar's solve button, the tons, shadow prices, costs, footers and
// state it shows, the menu items it enables, the solution in the augmented rows, and the distribution
// dialog from its menu item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "tests/common/working_problem.h"
#include "controls/icon_push_button.h"
#include "core/gui/toolbar_base.h"
#include "core/program_state.h"
#include "editing/cell_clipboard.h"
#include "core/set/multimix_state.h"
#include "core/solver/solver_driver.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "multimix/amounts_dialog.h"
#include "multimix/grid_footer.h"
#include "platform/grid/data_grid.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/set/set_fixture.h"
#include "tests/multimix/shell_host_fake.h"

namespace {
namespace all_formulas_solve_test {

namespace {

using namespace multimix;
using setfixture::Formula;
using setfixture::Nutrient;

// Pads to the 11 characters of the grid's stored numbers: "9.000" gets six blanks in front. A
// longer text would come back uncut.
QString t11(const char* text) { return QString::fromUtf8(text).rightJustified(11, QLatin1Char(' ')); }

// F1 10 t (HP >= 16) and F2 5 t (HP >= 22) sharing MISIR; ARPA only in F1.
void loadSharedMisirSet(MultiMixState& s) {
    // The last list of a nutrient gives its content in each raw material, in the order of the
    // formula's own list. Without a stock limit, HP 16 needs 2 t of SOYA in F1 (2 x 40 + 8 x 10 =
    // 160 over 10 t), and HP 22 needs 2 t in F2, leaving 8 t and 3 t of MISIR.
    const Nutrient weight{1, "AGIRLIK", "Kg", 1.0, {}, {}, {1, 1, 1}};
    Formula f1{"F1", 10.0, {{1, "MISIR", 10.0}, {3, "SOYA", 30.0}, {2, "ARPA", 12.0}},
               {weight, {2, "KM", "%", {}, {}, {}, {88, 90, 89}}, {5, "HP", "%", {}, 16.0, {}, {10, 40, 10}}}};
    Formula f2{"F2", 5.0, {{1, "MISIR", 10.0}, {3, "SOYA", 30.0}},
               {{1, "AGIRLIK", "Kg", 1.0, {}, {}, {1, 1}}, {5, "HP", "%", {}, 22.0, {}, {10, 40}}}};
    setfixture::install(s, {f1, f2});
}

// SetUp loads no set, so each test has to install one before open() builds the window over it.
class AllFormulasSolveTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
        cellClipboard().UCELLCLIP.clear();
    }
    void TearDown() override {
        // Comes before the members are destroyed, because the window still refers to host_ and its
        // set.
        delete window_.data();
        resetProblemModel();
    }
    OALL_ING_WIN* open() {
        window_ = new OALL_ING_WIN(host_, host_.openSet());
        host_.shell.addChildWindow(window_);
        QApplication::setActiveWindow(&host_.shell);
        QCoreApplication::processEvents();
        return window_;
    }
    QString cell(int recNo, const QString& field) const {
        return window_->BROWSER()->server()->value(recNo, field).toString();
    }
    // A click on the window's toolbar button of a command.
    void clickToolbar(int command) {
        TOOLBAR* toolbar = window_->menu()->toolbar();
        // A failed assertion here leaves only this helper and the test carries on, which is why
        // the caller asserts the number of solves right after the click.
        ASSERT_TRUE(toolbar);
        QWidget* button = toolbar->widgetForAction(toolbar->buttonAction(command));
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    testsupport::RecordedMessages messages;
    multimixtest::ShellHost host_;
    QPointer<OALL_ING_WIN> window_;
};

}  // namespace

TEST_F(AllFormulasSolveTest, PastedStockLimitSolvedFromTheToolbar) {
    loadSharedMisirSet(host_.openSet());
    OALL_ING_WIN* w = open();
    platform::DataGrid* g = w->BROWSER();
    ASSERT_EQ(cell(1, "YMNAME").trimmed(), "MISIR");

    // 9 t of MISIR at most, pasted into its upper stock limit.
    testsupport::clickGridCell(g, 6, 1);
    cellClipboard().UCELLCLIP = t11("9.000");
    QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(1, "YMULIMIT"), t11("9.000"));
    EXPECT_EQ(w->PBDURUM()->toolTip(), "Çözüm yapılmadı");

    clickToolbar(allformulasmenu::kSolve);
    // A reference to the live set, so the checks after the second solve read the new state through
    // the same name.
    const MultiMixState& s = host_.openSet();
    ASSERT_EQ(s.NMBSOLVES, 1);
    EXPECT_EQ(s.ATUMYM[0].YMULIMIT, t11("9.000")) << "the grid went into the table before the solve";
    EXPECT_EQ(s.CMBOPTIMUM, "E");
    EXPECT_EQ(w->PBDURUM()->toolTip(), "Çözüm optimum");
    EXPECT_TRUE(s.LFORMULDEG);

    // The 9 t limit is 2 t short of the 11 t wanted, so F1 takes 2 t of ARPA instead. One more ton
    // of MISIR would save 12 - 10 = 2, its shadow price. The costs are 9 x 10 x 10 = 900, 4 x 30 x
    // 10 = 1200 and 2 x 12 x 10 = 240.
    struct Case {
        int rec;
        QString field, expected;
    } cases[] = {
        {1, "YMACOZUM", t11("9.000")},   {1, "YMAZFIAT", t11("2.0000")},  {1, "YMTONMAL", t11("900.00")},
        {2, "YMACOZUM", t11("4.000")},   {2, "YMAZFIAT", B11()},          {2, "YMTONMAL", t11("1200.00")},
        {3, "YMACOZUM", t11("2.000")},   {3, "YMTONMAL", t11("240.00")},  {1, "YMCKCMFARKI", t11("900.00")},
    };
    for (const Case& c : cases) EXPECT_EQ(cell(c.rec, c.field), c.expected) << c.rec << " " << c.field.toStdString();
    // 9 + 4 + 2 = 15 t, which is also the 10 t of F1 plus the 5 t of F2.
    EXPECT_EQ(w->footer()->text("YMACOZUM"), "   # 15.000");
    EXPECT_EQ(w->footer()->text("YMTONMAL"), "  # 2340.00") << "Krş/Kg: tons x price x 10";
    EXPECT_EQ(w->footer()->text("YMPRICE"), t11("#"));
    EXPECT_EQ(w->SLE_COZUM_MAL()->text(), t11("2340.00"));
    EXPECT_DOUBLE_EQ(s.NMBCOST, 2340.0);

    // The shell's report item, the distribution items of both menus.
    EXPECT_EQ(host_.enabled, 1);
    EXPECT_TRUE(w->contextMenu()->isItemEnabled(allformulasmenu::kcDistribution));
    EXPECT_TRUE(w->menu()->isItemEnabled(allformulasmenu::kDistribution));

    // The augmented rows hold each formula's share.
    EXPECT_EQ(s.AMBYMGIR[0].YMACOZUM, t11("600.000"));
    EXPECT_EQ(s.AMBYMGIR[3].YMACOZUM, t11("300.000"));
    EXPECT_EQ(s.AMBBMGIR[0].BMACOZUM, t11("10.0000"));
    // Both figures come from 6 t MISIR, 2 t SOYA and 2 t ARPA: HP 60 + 80 + 20 = 160, and KM 528 +
    // 180 + 178 = 886.
    EXPECT_EQ(s.AMBBMGIR[2].BMKMYYUZ, t11("18.0587")) << "F1's HP on 100 % dry matter: 160 / 886 x 100";
    EXPECT_TRUE(w->GIRDEGVALUE()) << "closing copies the solved grid into the table";

    // A second solve from the context menu moves the amounts into the previous column.
    EXPECT_TRUE(w->contextMenu()->chooseCommand(allformulasmenu::kcSolve));
    EXPECT_EQ(s.NMBSOLVES, 2);
    // Nothing was edited between the solves, so the amount repeats and the difference is zero.
    EXPECT_EQ(cell(1, "YMOCOZUM"), t11("9.000"));
    EXPECT_EQ(cell(1, "YMCFARKI"), t11("0.000"));
    EXPECT_EQ(w->footer()->text("YMOCOZUM"), "   # 15.000");
}

TEST_F(AllFormulasSolveTest, DistributionDialogFromItsMenuItem) {
    loadSharedMisirSet(host_.openSet());
    OALL_ING_WIN* w = open();
    w->PBCOZUM_MB();
    ASSERT_EQ(host_.openSet().NMBSOLVES, 1);
    // The current row decides which raw material the dialog distributes, so MISIR is picked before
    // the command.
    testsupport::clickGridCell(w->BROWSER(), 2, 1);  // MISIR

    QStringList rows;
    QString caption;
    bool closed = false;
    testsupport::ModalSteps steps({[&](QWidget* modal) {
        auto* dialog = qobject_cast<MB_SYM_FMIKT_DLG*>(modal);
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle();
        platform::ArrayServer* server = dialog->BROWSER()->server();
        for (int r = 1; r <= server->recCount(); ++r)
            rows.append(server->value(r, "SNUM").toString() + "|" + server->value(r, "AFKODU").toString() + "|" +
                        server->value(r, "ACMIKT").toString());
        QTest::mouseClick(dialog->PBTAMAMBUTTON(), Qt::LeftButton);
        // Set last, so it stays false if the step never ran or its assertion ended it early.
        closed = true;
    }});
    ASSERT_TRUE(w->menu()->chooseCommand(allformulasmenu::kDistribution));
    EXPECT_TRUE(closed);
    EXPECT_EQ(caption, MB_SYM_FMIKT_DLG::CAPTION);
    // No stock limit was entered in this test, so each formula gets the MISIR it wants: 8 t and 3
    // t, where the limited solve gave 6 and 3.
    EXPECT_EQ(rows, QStringList({"1|F1|" + t11("8.000"), "2|F2|" + t11("3.000")}));
}

TEST_F(AllFormulasSolveTest, AStoppedSolveChangesNothing) {
    loadSharedMisirSet(host_.openSet());
    OALL_ING_WIN* w = open();
    MultiMixState& s = host_.openSet();
    // Two distinct values are planted so that their move into the previous totals can be
    // recognised at the end.
    s.NMBTONS = 3.0;
    s.NMBCOST = 7.0;
    // Another solve holds the solver: this one takes nothing.
    {
        // Lives until the end of the block, so the solver is taken for exactly the time of the
        // call below.
        const SolveSession another;
        ASSERT_TRUE(another.acquired());
        w->PBCOZUM_MB();
    }
    EXPECT_EQ(s.NMBSOLVES, 0);
    EXPECT_TRUE(s.AMBFSOL.isEmpty());
    EXPECT_EQ(cell(1, "YMACOZUM"), B11());
    EXPECT_FALSE(s.LFORMULDEG);
    EXPECT_EQ(host_.enabled, 0);
    EXPECT_FALSE(w->menu()->isItemEnabled(allformulasmenu::kDistribution));
    // These two do change: the totals are moved before the solver turns out to be busy, so even a
    // refused solve overwrites the previous ones.
    EXPECT_DOUBLE_EQ(s.NMBPREVTONS, 3.0) << "the previous totals take the current ones first";
    EXPECT_DOUBLE_EQ(s.NMBPREVCOST, 7.0);
}

}  // namespace all_formulas_solve_test
}  // namespace
