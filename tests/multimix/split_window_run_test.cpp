// The split window in the running program, by clicks and keys: the example set opened with Ctrl+O,
// formula 1 picked in the all-formulas window's combo box, its feedstuff window closed from its menu, the
// split window opened from the shell's menu, a price typed into the feedstuff pane, three nutrients
// added from the nutrient pane's context menu in "Besin Maddesi Ekle" by clicks, the formula solved from
// the window's toolbar, the window closed from its system menu and the set closed with Yes to the
// question about the changed formulas: the formula file holds the price and the three nutrients.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "tests/common/working_problem.h"
#include "controls/icon_push_button.h"
#include "core/gui/toolbar_base.h"
#include "core/problem/problem_reader.h"
#include "core/program_state.h"
#include "core/set/multimix_state.h"
#include "editing/editing_menus.h"
#include "multimix/all_formulas_window.h"
#include "multimix/list_view_add_dialogs.h"
#include "multimix/split_window.h"
#include "platform/dbf/dbf_table.h"
#include "platform/grid/array_server.h"
#include "tests/common/combo_pick.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/program_folders.h"
#include "tests/multimix/list_view_clicks.h"

#include "program_run.h"

namespace {
namespace split_window_run_test {

namespace {

using multimix::OALL_ING_WIN;
using multimix::MM_SPLIT_SCREEN_WIND;
using multimix::MM_SSHELLWINDOW;

MM_SPLIT_SCREEN_WIND* splitWindow(MM_SSHELLWINDOW* shell) {
    return qobject_cast<MM_SPLIT_SCREEN_WIND*>(shell->GETDWINDOW(multimix::splitWindowClass()));
}

struct Seen {
    QString dataFolder;
    QString feedName;
    QString priceCell;
    QStringList nutrientsBefore, added;
    int paneRows = 0;
    QString status;
    int rowsInTheMix = 0;
    bool closedBySystemMenu = false;
    QStringList questions;
};

TEST(MultiMixProgramSplitWindow, PriceAndThreeNutrientsFromThePanesReachTheFormulaFile) {
    ScopedProgramFolders programFolders;
    multimixtest::ProgramRun run;
    testsupport::ScriptedFileDialogs files;
    Seen seen;
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        seen.dataFolder = programState().CDATADIR;
        files.answer(programState().CDATADIR + QStringLiteral("/ORNEK.PCK"));
        QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = qobject_cast<OALL_ING_WIN*>(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
        ASSERT_NE(all, nullptr) << "the set opened no window";
        testsupport::pickByClick(all->CB_FORMUL_LIST(), 1);
    });
    // The formula's feedstuff window and then the all-formulas window closed from their menus, so that the
    // shell's own menu shows; the split window from it.
    for (const char* window : {"BYM_GIR_WIN", "OALL_ING_WIN"}) {
        run.thenInShell([window](MM_SSHELLWINDOW* shell) {
            ASSERT_NE(shell->GETDWINDOW(QString::fromLatin1(window)), nullptr) << window;
            multimixtest::clickMenuBar(shell, QStringLiteral("Pencere"));
        });
        run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kapat...")); });
    }
    run.thenInShell([](MM_SSHELLWINDOW* shell) {
        ASSERT_EQ(shell->GETDWINDOW(QStringLiteral("BYM_GIR_WIN")), nullptr);
        EXPECT_EQ(shell->openSet().NAKTFORMUL, 1) << "formula 1 stays the active one";
        multimixtest::clickMenuBar(shell, QStringLiteral("Tüm Formüller"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Tek Formül Verileri")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Yem Maddesi + Besin Maddesi")); });
    // A price typed into the first feedstuff's cell.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        MM_SPLIT_SCREEN_WIND* w = splitWindow(shell);
        ASSERT_NE(w, nullptr) << "the menu item opened no split window";
        platform::DataGrid* g = w->feedstuffPane()->BROWSER1();
        seen.feedName = g->server()->value(1, QStringLiteral("YMNAME")).toString().trimmed();
        testsupport::clickGridCell(g, 3, 1);
        QTest::keyClicks(g, QStringLiteral("4"));
        ASSERT_NE(g->cellEditor(), nullptr);
        QTest::keyClicks(g->cellEditor(), QStringLiteral("2,5"));
        QTest::keyClick(g->cellEditor(), Qt::Key_Return);
        seen.nutrientsBefore = problemModel().ABMNAMES;
        testsupport::rightClickGridCell(w->nutrientPane()->BROWSER2(), 2, 1);
    });
    run.then([] { return testsupport::clickPopupItem(QStringLiteral("Besin Maddesi Ekle")); });
    run.thenInModal<multimix::BESMADEKLE_WIN>([&](multimix::BESMADEKLE_WIN* d) {
        for (int i = 1; i <= d->itemCount() && seen.added.size() < 3; ++i) {
            const QString name = d->itemText(i, 2).trimmed();
            if (seen.nutrientsBefore.contains(name)) continue;
            seen.added.append(name);
            listviewclicks::clickCheckBox(d->list(), i);
        }
        run.messages.answer(platform::mb::IdYes);  // "Seçilen besin maddeleri aktif girişlere eklenecek!"
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    });
    // The solve from the window's toolbar.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        MM_SPLIT_SCREEN_WIND* w = splitWindow(shell);
        ASSERT_NE(w, nullptr);
        seen.paneRows = w->nutrientPane()->BROWSER2()->server()->lastRec();
        ASSERT_NE(w->menu(), nullptr);
        TOOLBAR* toolbar = w->menu()->toolbar();
        ASSERT_NE(toolbar, nullptr);
        QWidget* button = toolbar->widgetForAction(toolbar->buttonAction(editingmenu::kWwSolve));
        ASSERT_TRUE(button && button->isVisible()) << "the toolbar shows the solve button";
        QTest::mouseClick(button, Qt::LeftButton);
    });
    // The result, a look at the window, and the close from its system menu.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        MM_SPLIT_SCREEN_WIND* w = splitWindow(shell);
        ASSERT_NE(w, nullptr);
        seen.status = w->PBDURUM()->toolTip();
        const platform::ArrayServer* feedstuffs = w->feedstuffPane()->BROWSER1()->server();
        seen.priceCell = feedstuffs->value(1, QStringLiteral("YMPRICE")).toString();
        for (int rec = 1; rec <= feedstuffs->lastRec(); ++rec)
            if (!feedstuffs->value(rec, QStringLiteral("YMACOZUM")).toString().trimmed().isEmpty()) ++seen.rowsInTheMix;
        const QString folder = qEnvironmentVariable("FEEDSUITE_SCREENSHOT_DIR");
        if (!folder.isEmpty()) shell->grab().save(folder + QStringLiteral("/split_screen_wind.png"));
        auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(frame, nullptr);
        frame->systemMenu()->popup(frame->mapToGlobal(QPoint(8, 8)));
    });
    run.then([&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return false;
        for (QAction* a : menu->actions())
            if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4)) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return true;
            }
        ADD_FAILURE() << "no close item in the system menu";
        return true;
    });
    // The set closed from the shell's menu: Yes to the changed formulas.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        seen.closedBySystemMenu = splitWindow(shell) == nullptr;
        run.messages.answer(platform::mb::IdYes);
        multimixtest::clickMenuBar(shell, QStringLiteral("Dosya"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kapat")); });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        for (const auto& shown : run.messages.shown) seen.questions.append(shown.text);
        run.messages.answer(platform::mb::IdYes);  // the program ends
        shell->close();
    });
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(seen.priceCell, "     42.500");
    ASSERT_EQ(seen.added.size(), 3);
    EXPECT_EQ(seen.paneRows, seen.nutrientsBefore.size() + 3) << "the pane shows the added rows";
    EXPECT_EQ(seen.status, "Çözüm optimum");
    EXPECT_GT(seen.rowsInTheMix, 0) << "the pane shows the solution";
    EXPECT_TRUE(seen.closedBySystemMenu);
    EXPECT_TRUE(seen.questions.join('|').contains(QStringLiteral("Açık set dosyası formülleri değişti!")))
        << seen.questions.join('|').toStdString();

    // The formula file as it stands, read without the reference matrix (its own prices and contents).
    resetProblemModel();
    programFolders.referenceSource(false);
    platform::DbfTable table;
    ASSERT_TRUE(table.open(seen.dataFolder + QStringLiteral("/ORNEK1.PKD"), platform::DbfShare::Shared,
                           platform::DbfAccess::ReadOnly));
    APRODIZOLUSTUR reader(problemModel(), table);
    ASSERT_EQ(reader.RESULT, 1);
    const ProblemModel& m = problemModel();
    const int at = m.AYMNAMES.indexOf(seen.feedName);
    ASSERT_GE(at, 0);
    EXPECT_EQ(m.AYMGIR[at].YMPRICE.trimmed().toDouble(), 42.5);
    for (const QString& name : seen.added) EXPECT_TRUE(m.ABMNAMES.contains(name)) << name.toStdString();
    EXPECT_EQ(m.ABMNAMES.size(), seen.nutrientsBefore.size() + 3);
    EXPECT_EQ(m.AMATRIS.size(), m.ABMNAMES.size());
}

}  // namespace

}  // namespace split_window_run_test
}  // namespace
