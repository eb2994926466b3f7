// The active formula's feedstuff window in the running program, by clicks and keys: the example set
// opened with Ctrl+O, formula 1 picked in the all-formulas window's combo box, a price typed into its
// feedstuff window and the formula solved from the window's toolbar, formula 2 picked in that window's
// combo box, back to "Tüm Formüller", the set solved from the all-formulas toolbar with the changed
// price, and the program closed with Yes to the question about the changed formulas: the formula file
// holds the price.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "tests/common/working_problem.h"
#include "controls/icon_push_button.h"
#include "core/gui/toolbar_base.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_formulas.h"
#include "core/text/number_text.h"
#include "editing/editing_menus.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "multimix/feedstuff_window.h"
#include "multimix/formula_dialogs.h"
#include "platform/grid/array_server.h"
#include "tests/common/combo_pick.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/program_folders.h"
#include "tests/editing/add_feedstuff_pick.h"

#include "program_run.h"

namespace {
namespace formula_windows_run_test {

namespace {

using namespace multimix;

multimix::MM_BYM_GIR_WIN* feedstuffWindow(MM_SSHELLWINDOW* shell) {
    return qobject_cast<multimix::MM_BYM_GIR_WIN*>(shell->GETDWINDOW(QStringLiteral("BYM_GIR_WIN")));
}

OALL_ING_WIN* allFormulasWindow(MM_SSHELLWINDOW* shell) {
    return qobject_cast<OALL_ING_WIN*>(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
}

void clickToolbarButton(MENU* menu, int id) {
    ASSERT_NE(menu, nullptr);
    TOOLBAR* toolbar = menu->toolbar();
    ASSERT_NE(toolbar, nullptr);
    QWidget* button = toolbar->widgetForAction(toolbar->buttonAction(id));
    ASSERT_TRUE(button && button->isVisible()) << "the toolbar shows the button " << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

struct Seen {
    QString comboAfterPick, caption, priceCell, status;
    int feedstuffRow = 0;
    QString feedName;
    double savedShare = 0.0, formulaShare = -1.0, setShare = -1.0;
    QString comboOfSecond;
    int activeAfterSecond = 0;
    bool allFormulasShown = false;
    int activeAtTheEnd = -1;
    QString dataFolder;
    QString augmentedPrice;
};

}  // namespace

TEST(MultiMixProgramFormulaWindows, PriceTypedInTheFeedstuffWindowReachesTheSetSolveAndTheFile) {
    ScopedProgramFolders programFolders;
    multimixtest::ProgramRun run;
    testsupport::ScriptedFileDialogs files;
    Seen seen;
    const QString price = QStringLiteral("99999");
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        seen.dataFolder = programState().CDATADIR;
        files.answer(programState().CDATADIR + QStringLiteral("/ORNEK.PCK"));
        QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr) << "the set opened no window";
        testsupport::pickByClick(all->CB_FORMUL_LIST(), 1);
    });
    // Formula 1: the price of the shown feedstuff with the largest saved share typed into its cell, then the
    // formula solved from the window's toolbar.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        multimix::MM_BYM_GIR_WIN* w = feedstuffWindow(shell);
        ASSERT_NE(w, nullptr) << "no feedstuff window for formula 1";
        seen.caption = w->windowTitle();
        seen.comboAfterPick = w->CB_FORMUL_LIST()->currentText();
        const platform::ArrayServer* server = w->BROWSER()->server();
        for (int rec = 1; rec <= server->lastRec(); ++rec) {
            // Among the rows the window shows without scrolling.
            if (!w->BROWSER()->rect().contains(w->BROWSER()->cellRect(FeedstuffGrid::ColPrice, rec))) continue;
            const double share = numberTextValue(server->value(rec, QStringLiteral("YMKCOZUM")).toString());
            if (share > seen.savedShare) {
                seen.savedShare = share;
                seen.feedstuffRow = rec;
            }
        }
        ASSERT_GT(seen.feedstuffRow, 0) << "the example formula has a saved solution";
        seen.feedName = server->value(seen.feedstuffRow, QStringLiteral("YMNAME")).toString().trimmed();
        testsupport::clickGridCell(w->BROWSER(), FeedstuffGrid::ColPrice, seen.feedstuffRow);
        QTest::keyClicks(w->BROWSER(), price.left(1));
        ASSERT_NE(w->BROWSER()->cellEditor(), nullptr);
        QTest::keyClicks(w->BROWSER()->cellEditor(), price.mid(1));
        QTest::keyClick(w->BROWSER()->cellEditor(), Qt::Key_Return);
        clickToolbarButton(w->menu(), editingmenu::kYmSolve);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        multimix::MM_BYM_GIR_WIN* w = feedstuffWindow(shell);
        ASSERT_NE(w, nullptr);
        seen.status = w->PBDURUM()->toolTip();
        seen.priceCell = w->BROWSER()->server()->value(seen.feedstuffRow, QStringLiteral("YMPRICE")).toString();
        seen.formulaShare = numberTextValue(
            w->BROWSER()->server()->value(seen.feedstuffRow, QStringLiteral("YMACOZUM")).toString());
        testsupport::pickByClick(w->CB_FORMUL_LIST(), 2);
    });
    // Formula 2, then "Tüm Formüller" in its window.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        multimix::MM_BYM_GIR_WIN* w = feedstuffWindow(shell);
        ASSERT_NE(w, nullptr) << "the switch ends in the new formula's feedstuff window";
        seen.comboOfSecond = w->CB_FORMUL_LIST()->currentText();
        seen.activeAfterSecond = shell->openSet().NAKTFORMUL;
        testsupport::pickByClick(w->CB_FORMUL_LIST(), 0);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr);
        seen.allFormulasShown = all->isVisible() && !feedstuffWindow(shell);
        seen.activeAtTheEnd = shell->openSet().NAKTFORMUL;
        clickToolbarButton(all->menu(), allformulasmenu::kSolve);
        const MultiMixState& s = shell->openSet();
        for (int k = 0; k < s.AMBYMNAMES.size(); ++k)
            if (s.AMBYMNAMES[k] == QStringLiteral("ORNEK1_") + seen.feedName) {
                seen.augmentedPrice = s.AMBYMGIR[k].YMPRICE;
                seen.setShare = numberTextValue(s.AMBYMGIR[k].YMACOZUM);
            }
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);  // the program ends
        run.messages.answer(platform::mb::IdYes);  // the changed formulas are saved
        shell->close();
    });
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(seen.caption, QStringLiteral("Yem Maddesi Verileri Giriş"));
    EXPECT_EQ(seen.comboAfterPick, QStringLiteral(" 1.- ORNEK1"));
    EXPECT_EQ(seen.priceCell, QStringLiteral("  99999.000"));
    EXPECT_EQ(seen.status, QStringLiteral("Çözüm optimum"));
    EXPECT_LT(seen.formulaShare, seen.savedShare - 1.0) << "the dear feedstuff gives way in the formula's solve";
    EXPECT_EQ(seen.comboOfSecond, QStringLiteral(" 2.- ORNEK2"));
    EXPECT_EQ(seen.activeAfterSecond, 2);
    EXPECT_TRUE(seen.allFormulasShown);
    EXPECT_EQ(seen.activeAtTheEnd, 0);
    EXPECT_EQ(seen.augmentedPrice, QStringLiteral("  99999.000")) << "the set solve sees the price";
    EXPECT_GE(seen.setShare, 0.0);
    EXPECT_LT(seen.setShare, seen.savedShare / 100.0 * 10.0 - 0.01) << "formula 1 (10 t) uses less of it in the set";
    QStringList asked;
    for (const platform::MessageBoxRequest& box : run.messages.shown) asked << box.text;
    EXPECT_TRUE(asked.join(QLatin1Char('\n')).contains(QStringLiteral("Açık set dosyası formülleri değişti!"))) << asked.join('|').toStdString();

    // The formula file holds the typed price.
    programFolders.dataDir(seen.dataFolder);
    programFolders.referenceSource(false);  // the file's own prices, not the reference matrix's
    SFORMULAREAD file(problemModel(), nullptr, QStringLiteral("ORNEK1.PKD"), QStringLiteral("ORNEK1"));
    bool found = false;
    for (const YMGIRROW& row : file.ACFYMGIR)
        if (row.YMNAME.trimmed() == seen.feedName) {
            found = true;
            EXPECT_EQ(row.YMPRICE, QStringLiteral("  99999.000"));
        }
    EXPECT_TRUE(found);
}

namespace {

// "Yem Maddesi &Ekle" of the feedstuff window in the running program: the program's add dialog opened
// from the window's menu, two reference feedstuffs ticked and added by clicks; the window and the
// working problem gain both, in stock, and the formula is marked for the write-back.
TEST(MultiMixProgramFormulaWindows, FeedstuffsAddedFromTheWindowsMenuJoinTheFormula) {
    multimixtest::ProgramRun run;
    testsupport::ScriptedFileDialogs files;
    int rowsBefore = 0, rowsAfter = 0;
    QStringList added, namesAfter;
    bool marked = false;
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        files.answer(programState().CDATADIR + QStringLiteral("/ORNEK.PCK"));
        QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr) << "the set opened no window";
        testsupport::pickByClick(all->CB_FORMUL_LIST(), 1);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        multimix::MM_BYM_GIR_WIN* w = feedstuffWindow(shell);
        ASSERT_NE(w, nullptr) << "no feedstuff window for formula 1";
        rowsBefore = w->BROWSER()->server()->lastRec();
        ASSERT_TRUE(multimixtest::clickMenuBar(shell, QStringLiteral("Yazım")));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Yem Maddesi Ekle")); });
    run.thenInModal<multimix::MM_DATADLGSENSITIVESEARCH>(
        [&](multimix::MM_DATADLGSENSITIVESEARCH* d) { added = editingtests::addNewFeedstuffs(d, 2); });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        multimix::MM_BYM_GIR_WIN* w = feedstuffWindow(shell);
        ASSERT_NE(w, nullptr);
        rowsAfter = w->BROWSER()->server()->lastRec();
        namesAfter = problemModel().AYMNAMES;
        marked = holdsEditOfItsFormula(shell->openSet(), shell->workingProblem());
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);  // the program ends
        run.messages.answer(platform::mb::IdNo);   // the changed formulas are not saved
        shell->close();
    });
    EXPECT_EQ(run.start(), 0);

    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(rowsAfter, rowsBefore + 2);
    EXPECT_EQ(namesAfter.mid(namesAfter.size() - 2), added);
    EXPECT_TRUE(marked);
}

}  // namespace

}  // namespace formula_windows_run_test
}  // namespace
