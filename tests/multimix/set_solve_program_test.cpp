// The set solve in the running multi-mix program: the example set opened with Ctrl+O, solved from the
// all-formulas window's toolbar, then solved again with a binding upper stock of Mısır pasted into the
// grid; tons, the stock's shadow price, the costs, footers and status; the report item of the shell and
// the distribution items enabled; the distribution dialog opened from its menu item.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "controls/icon_push_button.h"
#include "core/gui/toolbar_base.h"
#include "core/program_state.h"
#include "editing/cell_clipboard.h"
#include "core/text/number_text.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "multimix/amounts_dialog.h"
#include "multimix/grid_footer.h"
#include "multimix/main_menu.h"
#include "tests/common/grid_clicks.h"

#include "program_run.h"

namespace {
namespace set_solve_program_test {

namespace {

using namespace multimix;

// Looks the window up by its class name each time, so a step keeps no pointer from an earlier one.
// The result is null when no such window is found or it is of another type.
OALL_ING_WIN* allFormulasWindow(MM_SSHELLWINDOW* shell) {
    return qobject_cast<OALL_ING_WIN*>(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
}

// Gives the record number counted from 1, as the grid's server and clickGridCell take it: a match
// at list index 4 gives 5. 0 means no row has the name, so callers must check before using it.
// Names are trimmed because padded text would not compare equal.
int rowNamed(const MultiMixState& set, const QString& name) {
    const QList<TUMYMROW>& rows = set.ATUMYM;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].YMNAME.trimmed() == name) return i + 1;
    return 0;
}

QString field(OALL_ING_WIN* w, int rec, const char* name) {
    return w->BROWSER()->server()->value(rec, QString::fromLatin1(name)).toString();
}

// The callers read the results right after this returns, so the solve has to finish within the
// click. A failed ASSERT here leaves only this helper; the calling step goes on.
void clickSolveButton(OALL_ING_WIN* w) {
    TOOLBAR* toolbar = w->menu()->toolbar();
    ASSERT_NE(toolbar, nullptr);
    QWidget* button = toolbar->widgetForAction(toolbar->buttonAction(allformulasmenu::kSolve));
    ASSERT_TRUE(button && button->isVisible()) << "the window's toolbar shows its solve button";
    QTest::mouseClick(button, Qt::LeftButton);
}

// Filled by the steps while the program runs and checked after it ends. The flags start at the
// opposite of what is expected, so a step that never ran fails the test instead of passing
// unnoticed.
struct Seen {
    bool reportItemBefore = true, distributionBefore = true;
    double freeTons = 0.0;
    QString status, totalFooter, costBox, boundTons, shadowPrice, freeShadowPrice;
    double boundCost = 0.0, freeCost = 0.0;
    bool reportItemAfter = false, distributionAfter = false, contextDistributionAfter = false;
    QStringList distribution;
    QString dialogCaption;
};

}  // namespace

TEST(MultiMixProgram, SolvesTheExampleSetWithASharedStockLimit) {
    multimixtest::ProgramRun run;
    testsupport::ScriptedFileDialogs files;
    Seen seen;
    int misir = 0;
    // The steps are run by start() below and capture the locals by reference, so these must live
    // until it returns.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        // The answer has to be in place before the key press, which brings up the file dialog.
        files.answer(programState().CDATADIR + QStringLiteral("/ORNEK.PCK"));
        QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier);
    });
    // First solve without stock limits.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* w = allFormulasWindow(shell);
        ASSERT_NE(w, nullptr) << "the set opened no window";
        seen.reportItemBefore = shell->shellMenu()->isItemEnabled(mainmenu::kSolutionReport);
        seen.distributionBefore = w->menu()->isItemEnabled(allformulasmenu::kDistribution);
        // The record number is reused by the later steps, which rely on the row keeping its place
        // after a solve.
        misir = rowNamed(shell->openSet(), QStringLiteral("Mısır"));
        ASSERT_GT(misir, 0);
        clickSolveButton(w);
        seen.freeTons = numberTextValue(field(w, misir, "YMACOZUM"));
        seen.freeShadowPrice = field(w, misir, "YMAZFIAT");
        seen.freeCost = shell->openSet().NMBCOST;
    });
    // 90 % of that as the upper stock of Mısır, pasted into its cell; solved again.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* w = allFormulasWindow(shell);
        // Stops the step if the first solve left no usable amount; a limit worked out from 0 would
        // prove nothing.
        ASSERT_GT(seen.freeTons, 1.0);
        // The paste goes into the current cell, so the stock cell must be clicked first.
        testsupport::clickGridCell(w->BROWSER(), 6, misir);
        // Formatted exactly as in the check of the bound tons: 12.5 t free gives a limit of 11.250
        // in both places, and the texts can be compared as they are.
        cellClipboard().UCELLCLIP = numberField(seen.freeTons * 0.9, 11, 3);
        QTest::keyClick(w->BROWSER(), Qt::Key_V, Qt::ControlModifier);
        clickSolveButton(w);
        seen.status = w->PBDURUM()->toolTip();
        seen.boundTons = field(w, misir, "YMACOZUM");
        seen.shadowPrice = field(w, misir, "YMAZFIAT");
        seen.totalFooter = w->footer()->text(QStringLiteral("YMACOZUM"));
        seen.costBox = w->SLE_COZUM_MAL()->text();
        seen.boundCost = shell->openSet().NMBCOST;
        seen.reportItemAfter = shell->shellMenu()->isItemEnabled(mainmenu::kSolutionReport);
        seen.distributionAfter = w->menu()->isItemEnabled(allformulasmenu::kDistribution);
        seen.contextDistributionAfter = w->contextMenu()->isItemEnabled(allformulasmenu::kcDistribution);
        testsupport::clickGridCell(w->BROWSER(), 2, misir);
        multimixtest::clickMenuBar(shell, QStringLiteral("Araçlar"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Çözüm Mikt. Formüllere Dağılımı")); });
    // Runs while the dialog is open and has to close it, or the steps after it could not go on in
    // the shell.
    run.thenInModal<MB_SYM_FMIKT_DLG>([&](MB_SYM_FMIKT_DLG* dialog) {
        seen.dialogCaption = dialog->windowTitle();
        platform::ArrayServer* server = dialog->BROWSER()->server();
        for (int r = 1; r <= server->recCount(); ++r)
            seen.distribution << server->value(r, QStringLiteral("AFKODU")).toString() + QStringLiteral("|") +
                                     server->value(r, QStringLiteral("ACMIKT")).toString().trimmed();
        QTest::mouseClick(dialog->PBTAMAMBUTTON(), Qt::LeftButton);
    });
    // The window's close button, then the shell's Alt+F4 (the window's key table has none).
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* w = allFormulasWindow(shell);
        TOOLBAR* toolbar = w->menu()->toolbar();
        QTest::mouseClick(toolbar->widgetForAction(toolbar->buttonAction(allformulasmenu::kClose)), Qt::LeftButton);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);  // the program ends
        run.messages.answer(platform::mb::IdYes);  // the pasted stock limit goes with the set
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_EQ(run.start(), 0);

    EXPECT_FALSE(seen.reportItemBefore);
    EXPECT_FALSE(seen.distributionBefore);
    EXPECT_EQ(seen.freeShadowPrice, B11()) << "no stock limit: no shadow price";
    EXPECT_EQ(seen.status, QStringLiteral("Çözüm optimum"));
    EXPECT_EQ(seen.boundTons, numberField(seen.freeTons * 0.9, 11, 3)) << "the stock binds";
    EXPECT_GT(numberTextValue(seen.shadowPrice), 0.0) << "a ton more Mısır would save: " << seen.shadowPrice.toStdString();
    EXPECT_EQ(seen.totalFooter, QStringLiteral("   # 23.000")) << "10 + 5 + 8 t";
    EXPECT_EQ(seen.costBox, numberField(seen.boundCost, 11, 2));
    // A binding limit takes away the cheapest mix, so the cost must rise.
    EXPECT_GT(seen.boundCost, seen.freeCost);
    EXPECT_TRUE(seen.reportItemAfter);
    EXPECT_TRUE(seen.distributionAfter);
    EXPECT_TRUE(seen.contextDistributionAfter);
    EXPECT_EQ(seen.dialogCaption, MB_SYM_FMIKT_DLG::CAPTION);
    // Must stop here on a wrong count, since the first entry is read by index below.
    ASSERT_EQ(seen.distribution.size(), 3) << "Mısır is in all three formulas";
    double sum = 0.0;
    for (const QString& line : seen.distribution) sum += line.section('|', 1).toDouble();
    // With three decimals, rounding can shift each of the three amounts by 0.0005 and the limit by
    // as much again, 0.002 together.
    EXPECT_NEAR(sum, seen.freeTons * 0.9, 0.002);
    // The bar is part of the match, so a longer code such as ORNEK10 would not pass.
    EXPECT_TRUE(seen.distribution[0].startsWith("ORNEK1|"));
}

}  // namespace set_solve_program_test
}  // namespace
