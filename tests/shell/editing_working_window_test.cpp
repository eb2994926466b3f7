// The working window in the real shell with the program's hooks and the shipped data, driven by real
// clicks and keys: opened by Ctrl+D, a price typed in the feedstuff pane and a limit in the nutrient
// pane, a solve from the toolbar, a group row added from the nutrient pane's context menu, a
// reference feedstuff added from the feedstuff pane's context menu, Ctrl+F4, "Kapat", save, and the file opened
// again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/results/report_road.h"
#include "core/text/number_text.h"
#include "editing/add_feedstuff_dialog.h"
#include "editing/editing_menus.h"
#include "editing/feedstuff_window.h"
#include "editing/group_combination_dialog.h"
#include "editing/group_member_dialogs.h"
#include "editing/working_window.h"
#include "platform/locale_text.h"
#include "shell/program_hooks.h"
#include "shell/shell_menu.h"
#include "shell/shell_window.h"
#include "tests/common/active_window.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/common/test_support.h"
#include "tests/editing/add_feedstuff_pick.h"
#include "tests/editing/group_fixture.h"
#include "tests/editing/modal_script.h"
#include "tests/fixtures/shell/editing_shell.h"

namespace {
namespace editing_working_window_test {

namespace {

using shellfixtures::clickToolbar;
using shellfixtures::pickByClick;

SPLIT_SCREEN_WIND* workingWindow(SSHELLWINDOW& shell) {
    return qobject_cast<SPLIT_SCREEN_WIND*>(shell.GETDWINDOW(QStringLiteral("SPLIT_SCREEN_WIND")));
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

TEST(ShellWorkingWindow, EndToEndOverTheShippedExample) {
    shellfixtures::ShippedExampleRoot env;
    testsupport::RecordedMessages messages;
    ScopedResultSteps steps;
    SSHELLWINDOW shell(problemModel(), 1, programShellHooks());
    shell.resize(1100, 700);
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));

    // The formula combo opens ORNEK1 with the feedstuff window; Ctrl+D in the shell opens the working
    // window in its place.
    pickByClick(shell.OCB(), QStringLiteral("ORNEK1"));
    ASSERT_NE(shell.GETDWINDOW(QStringLiteral("BYM_GIR_WIN")), nullptr);
    clickToolbar(shell, editingmenu::kYmClose);
    settle();
    QTest::keyClick(&shell, Qt::Key_D, Qt::ControlModifier);
    SPLIT_SCREEN_WIND* window = workingWindow(shell);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shell.windowTitle(), QStringLiteral("Ruduva_Rir 2.8 - Yem Maddesi & Besin Maddesi Verileri Giriş "));
    EXPECT_EQ(shell.currentMenu(), window->menu());
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->geometry(), QRect(QPoint(0, 0), shell.mdiArea()->viewport()->size()));
    // Ctrl+D again shows the same window.
    QTest::keyClick(&shell, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(workingWindow(shell), window);

    // A price typed with a decimal comma into the feedstuff pane.
    platform::DataGrid* grid = window->YMPANE()->BROWSER1();
    platform::ArrayServer* server = grid->server();
    const int code = server->value(1, "YMKOD").toInt();
    testsupport::clickGridCell(grid, FeedstuffGrid::ColPrice, 1);
    QTest::keyClicks(grid, "1");
    ASSERT_NE(grid->cellEditor(), nullptr);
    QTest::keyClicks(grid->cellEditor(), "2,5");
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(server->value(1, "YMPRICE").toString(), QStringLiteral("     12.500"));
    EXPECT_TRUE(window->YMGDEG());

    // A lower limit typed with a decimal comma into the nutrient pane (its first row without limits).
    platform::DataGrid* nutrients = window->BMPANE()->BROWSER2();
    platform::ArrayServer* nutrientRows = nutrients->server();
    int limited = 0;
    for (int r = 1; r <= nutrientRows->recCount() && limited == 0; ++r) {
        bool free = true;
        for (const char* field : {"BMFIX", "BMLLIMIT", "BMULIMIT"})
            free = free && nutrientRows->value(r, field).toString().trimmed().isEmpty();
        if (free) limited = r;
    }
    ASSERT_GT(limited, 0);
    const QString nutrient = nutrientRows->value(limited, "BMNAME").toString().trimmed();
    static_cast<QAbstractItemView*>(nutrients)->scrollTo(nutrients->model()->index(limited - 1, 2));
    testsupport::clickGridCell(nutrients, NutrientRows::ColLower, limited);
    QTest::keyClicks(nutrients, "0");
    ASSERT_NE(nutrients->cellEditor(), nullptr);
    QTest::keyClicks(nutrients->cellEditor(), ",25");
    QTest::keyClick(nutrients->cellEditor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(numberTextValue(nutrientRows->value(limited, "BMLLIMIT").toString()), 0.25);
    EXPECT_TRUE(window->BMGDEG());

    // Solve from the toolbar: an optimum, its cost, the feedstuff rows by solution.
    clickToolbar(shell, editingmenu::kWwSolve);
    EXPECT_EQ(problemModel().NSOLVES, 1);
    EXPECT_EQ(window->PBDURUM()->toolTip(), QStringLiteral("Çözüm optimum"));
    EXPECT_EQ(window->SLE_COZUM_MAL()->text(), platform::formatFixed(problemModel().NCOST, 11, 3));
    EXPECT_EQ(window->AKTIFPANE(), 2) << "asked from the nutrient grid";
    EXPECT_TRUE(grid->isActive()) << "the rebuilt feedstuff grid takes the focus last";
    EXPECT_FALSE(window->YMGDEG());
    EXPECT_FALSE(window->BMGDEG());
    EXPECT_FALSE(nutrientRows->value(limited, "BMACOZUM").toString().trimmed().isEmpty()) << "results in place";
    server = grid->server();
    for (int r = 2; r <= server->recCount(); ++r)
        EXPECT_GE(numberTextValue(server->value(r - 1, "YMACOZUM").toString()),
                  numberTextValue(server->value(r, "YMACOZUM").toString()));

    // "YM Grup/Komb. Ekle" from the nutrient pane's context menu while the feedstuff rows are sorted by
    // the solve: the group of the first two feedstuffs of the matrix gets its coefficients in their
    // matrix columns, and both panes are rebuilt in step.
    const int nutrientRowsBefore = nutrientRows->recCount();
    editingtests::whenModal<GRP_KMB_WIND>([](GRP_KMB_WIND* dialog) {
        QTest::mouseClick(dialog->RBGRUP(), Qt::LeftButton);
        editingtests::whenModal<GRUP_BELIR_DLG>([](GRUP_BELIR_DLG* list) {
            for (int feedstuff : {1, 2}) editingtests::clickGridCell(list->BROWSER(), 3, feedstuff);
            QTest::mouseClick(list->PBKAYDETButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog->PBFILL0Button(), Qt::LeftButton);
        QTest::mouseClick(dialog->SLE_GKADI(), Qt::LeftButton);
        grouptests::typeText(dialog->SLE_GKADI(), "Ikili");
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
    });
    testsupport::rightClickGridCell(nutrients, NutrientRows::ColName, 1);
    ASSERT_TRUE(testsupport::clickPopupItem(QStringLiteral("YM Grup/Komb. Ekle")));
    nutrientRows = nutrients->server();
    ASSERT_EQ(nutrientRows->recCount(), nutrientRowsBefore + 1);
    EXPECT_EQ(nutrientRows->value(nutrientRowsBefore + 1, "BMNAME").toString().trimmed(), QStringLiteral("Ikili_Grp"));
    EXPECT_EQ(problemModel().AMATRIS.last(), groupCoefficients(int(problemModel().AYMNAMES.size()), {1, 2}));
    EXPECT_TRUE(window->BMGDEG());
    EXPECT_EQ(problemModel().ABMNAMES.last(), QStringLiteral("Ikili_Grp"));
    EXPECT_EQ(problemModel().ABMGIR.size(), nutrientRows->recCount());
    server = grid->server();

    // "Yem Maddesi Ekle" from the pane's context menu: a right click, then the item.
    QString added;
    const int before = server->recCount();
    {
        testsupport::ModalSteps steps({[&](QWidget* d) {
            auto* dialog = qobject_cast<DATADLGSENSITIVESEARCH*>(d);
            ASSERT_NE(dialog, nullptr);
            added = editingtests::addFirstNewFeedstuff(dialog);
        }});
        testsupport::rightClickGridCell(grid, FeedstuffGrid::ColPrice, 2);
        ASSERT_TRUE(testsupport::clickPopupItem(QStringLiteral("Yem Maddesi Ekle")));
    }
    ASSERT_FALSE(added.isEmpty());
    server = grid->server();
    ASSERT_EQ(server->recCount(), before + 1);
    EXPECT_TRUE(shellfixtures::showsFeedstuff(*server, added));

    // The related help of the feedstuff grid, F1 the shell's help index; the placeholder of the formula
    // list selects the open file again and gives the feedstuff grid the focus.
    QApplication::setActiveWindow(&shell);
    testsupport::clickGridCell(grid, FeedstuffGrid::ColPrice, 1);
    ASSERT_TRUE(grid->isActive());
    ASSERT_TRUE(window->menu()->chooseCommand(editingmenu::kWwContextHelp));
    ASSERT_NE(shell.helpDisplay(), nullptr);
    EXPECT_TRUE(shell.helpDisplay()->currentPage().endsWith(QStringLiteral("/Yem Maddesi Verileri.html")));
    QApplication::setActiveWindow(&shell);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F1);
    EXPECT_TRUE(shell.helpDisplay()->currentPage().endsWith(QStringLiteral("/index.html")));
    shell.helpDisplay()->hide();
    QApplication::setActiveWindow(&shell);
    pickByClick(shell.OCB(), SSHELLWINDOW::placeholderItem());
    EXPECT_EQ(shell.OCB()->currentText(), QStringLiteral("ORNEK1"));
    EXPECT_TRUE(grid->isActive());

    // Ctrl+F4 keeps the window.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    settle();
    ASSERT_EQ(workingWindow(shell), window);
    EXPECT_TRUE(window->isVisible());

    // "Kapat": the shell's caption and menu come back.
    clickToolbar(shell, editingmenu::kWwClose);
    settle();
    EXPECT_EQ(workingWindow(shell), nullptr);
    EXPECT_EQ(shell.windowTitle(), QStringLiteral("Ruduva_Rir 2.8 - ORNEK1.PKD"));
    EXPECT_EQ(shell.currentMenu(), shell.menu());

    // Saved, closed and opened again: the price and the new feedstuff are in the file.
    ASSERT_TRUE(shell.menu()->chooseCommand(shellmenu::kSave));
    ASSERT_TRUE(shell.menu()->chooseCommand(shellmenu::kClose));
    ASSERT_EQ(problemModel().ODATAFILE, nullptr);
    pickByClick(shell.OCB(), QStringLiteral("ORNEK1"));
    auto* feedstuffs = qobject_cast<BYM_GIR_WIN*>(shell.GETDWINDOW(QStringLiteral("BYM_GIR_WIN")));
    ASSERT_NE(feedstuffs, nullptr);
    server = feedstuffs->BROWSER()->server();
    EXPECT_EQ(shellfixtures::feedstuffValue(*server, code, "YMPRICE"), QStringLiteral("     12.500"));
    EXPECT_TRUE(shellfixtures::showsFeedstuff(*server, added)) << "the added feedstuff was saved";
    const int at = problemModel().ABMNAMES.indexOf(nutrient);
    ASSERT_GE(at, 0);
    EXPECT_EQ(numberTextValue(problemModel().ABMGIR[at].BMLLIMIT), 0.25) << "the nutrient limit was saved";
    for (const auto& box : messages.shown) ADD_FAILURE() << box.text.toStdString();

    const QString folder = qEnvironmentVariable("FEEDSUITE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        clickToolbar(shell, editingmenu::kYmClose);
        settle();
        QTest::keyClick(&shell, Qt::Key_D, Qt::ControlModifier);
        shell.grab().save(folder + QStringLiteral("/working_window.png"));
    }
    shell.CLOSECHILDREN();
    shell.hide();
}

}  // namespace

}  // namespace editing_working_window_test
}  // namespace
