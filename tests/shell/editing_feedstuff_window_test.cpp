// The feedstuff window in the real shell with the program's hooks and the shipped data, driven by real
// clicks and keys: opened from the formula combo and by Ctrl+V, typing a price, adding a reference
// feedstuff, the nutrient-content view, a solve from the toolbar, help keys, Ctrl+F4, "Kapat", save, and
// the file opened again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "controls/icon_push_button.h"
#include "core/gui/list_view_ext.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/results/report_road.h"
#include "core/text/number_text.h"
#include "editing/add_feedstuff_dialog.h"
#include "editing/editing_menus.h"
#include "editing/feedstuff_window.h"
#include "editing/problem_views.h"
#include "shell/program_hooks.h"
#include "shell/shell_menu.h"
#include "shell/shell_window.h"
#include "tests/common/active_window.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/common/test_support.h"
#include "tests/editing/add_feedstuff_pick.h"
#include "tests/fixtures/shell/editing_shell.h"

namespace {
namespace editing_feedstuff_window_test {

namespace {

using shellfixtures::clickToolbar;
using shellfixtures::pickByClick;

BYM_GIR_WIN* feedstuffWindow(SSHELLWINDOW& shell) {
    return qobject_cast<BYM_GIR_WIN*>(shell.GETDWINDOW(QStringLiteral("BYM_GIR_WIN")));
}

TEST(ShellFeedstuffWindow, EndToEndOverTheShippedExample) {
    shellfixtures::ShippedExampleRoot env;
    testsupport::RecordedMessages messages;
    ScopedResultSteps steps;
    SSHELLWINDOW shell(problemModel(), 1, programShellHooks());
    shell.resize(1000, 600);
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));

    // The formula combo opens the file and with it the feedstuff window, filling the client area.
    pickByClick(shell.OCB(), QStringLiteral("ORNEK1"));
    BYM_GIR_WIN* window = feedstuffWindow(shell);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shell.windowTitle(), QStringLiteral("Ruduva_Rir 2.8 - Yem Maddesi Verileri Giriş"));
    EXPECT_EQ(shell.CSHELLCAPTION, QStringLiteral("Ruduva_Rir 2.8 - ORNEK1.PKD"));
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->windowFlags() & Qt::FramelessWindowHint) << "no caption bar";
    EXPECT_EQ(sub->geometry(), QRect(QPoint(0, 0), shell.mdiArea()->viewport()->size()));
    shell.resize(1100, 700);
    QApplication::processEvents();
    EXPECT_EQ(sub->geometry(), QRect(QPoint(0, 0), shell.mdiArea()->viewport()->size())) << "it follows the shell";
    EXPECT_EQ(shell.currentMenu(), window->menu());

    // A price typed with a decimal comma.
    platform::DataGrid* grid = window->BROWSER();
    platform::ArrayServer* server = grid->server();
    const int code = server->value(1, "YMKOD").toInt();
    testsupport::clickGridCell(grid, BYM_GIR_WIN::ColPrice, 1);
    QTest::keyClicks(grid, "1");
    ASSERT_NE(grid->cellEditor(), nullptr);
    QTest::keyClicks(grid->cellEditor(), "2,5");
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(server->value(1, "YMPRICE").toString(), QStringLiteral("     12.500"));

    // "Yem Maddesi Ekle": all groups, the first feedstuff of the list marked by a click, "Ekle".
    QString added;
    const int before = server->recCount();
    {
        testsupport::ModalSteps addDialog({[&](QWidget* d) {
            auto* dialog = qobject_cast<DATADLGSENSITIVESEARCH*>(d);
            ASSERT_NE(dialog, nullptr);
            added = editingtests::addFirstNewFeedstuff(dialog);
        }});
        ASSERT_TRUE(shell.currentMenu()->chooseCommand(editingmenu::kYmAdd));
    }
    ASSERT_FALSE(added.isEmpty());
    ASSERT_EQ(server->recCount(), before + 1);
    EXPECT_EQ(server->value(before + 1, "YMNAME").toString().trimmed(), added);
    EXPECT_TRUE(problemModel().AYMSTOKVIEW.last()) << "in stock";
    EXPECT_EQ(problemModel().AYMNAMES.last(), added);

    // The nutrient content of the current feedstuff, closed with "Tamam".
    QString viewCaption;
    int viewRows = -1;
    {
        testsupport::ModalSteps contentView({[&](QWidget* d) {
            auto* view = qobject_cast<BM_MUHT_GOR_WIN*>(d);
            ASSERT_NE(view, nullptr);
            viewCaption = view->windowTitle();
            viewRows = view->LV_BMVALUES()->topLevelItemCount();
            QTest::mouseClick(view->PBTAMAMButton(), Qt::LeftButton);
        }});
        ASSERT_TRUE(shell.currentMenu()->chooseCommand(editingmenu::kYmContent));
    }
    EXPECT_EQ(viewCaption, QStringLiteral("Seçili YM'nin BM Muhtevası"));
    EXPECT_GT(viewRows, 2);

    // Solve from the toolbar: an optimum, its cost, the rows by solution.
    clickToolbar(shell, editingmenu::kYmSolve);
    EXPECT_EQ(problemModel().NSOLVES, 1);
    EXPECT_EQ(window->PBDURUM()->toolTip(), QStringLiteral("Çözüm optimum"));
    EXPECT_EQ(window->SLE_COZUM_MAL()->text().trimmed(), QString::number(problemModel().NCOST, 'f', 3));
    server = grid->server();
    for (int r = 2; r <= server->recCount(); ++r)
        EXPECT_GE(numberTextValue(server->value(r - 1, "YMACOZUM").toString()),
                  numberTextValue(server->value(r, "YMACOZUM").toString()));

    // Help keys reach the shell's help book; F3 the window's own page.
    QTest::keyClick(grid, Qt::Key_F1);
    ASSERT_NE(shell.helpDisplay(), nullptr);
    EXPECT_TRUE(shell.helpDisplay()->currentPage().endsWith(QStringLiteral("/index.html")));
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_TRUE(shell.helpDisplay()->currentPage().endsWith(QStringLiteral("/contents.html")));
    QTest::keyClick(grid, Qt::Key_F3);
    EXPECT_TRUE(shell.helpDisplay()->currentPage().endsWith(QStringLiteral("/Yem Maddesi Verileri.html")));
    shell.helpDisplay()->hide();
    QApplication::setActiveWindow(&shell);

    // The placeholder of the formula list selects the open file again and gives the grid the focus.
    pickByClick(shell.OCB(), SSHELLWINDOW::placeholderItem());
    EXPECT_EQ(shell.OCB()->currentText(), QStringLiteral("ORNEK1"));
    EXPECT_TRUE(grid->isActive());

    // Ctrl+F4 keeps the window.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(feedstuffWindow(shell), window);
    EXPECT_TRUE(window->isVisible());

    // "Kapat" commits and closes; the shell's caption and menu come back.
    clickToolbar(shell, editingmenu::kYmClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(feedstuffWindow(shell), nullptr);
    EXPECT_EQ(shell.windowTitle(), QStringLiteral("Ruduva_Rir 2.8 - ORNEK1.PKD"));
    EXPECT_EQ(shell.currentMenu(), shell.menu());
    EXPECT_TRUE(problemModel().LYMDEG);

    // Ctrl+V in the shell opens the window again.
    QTest::keyClick(&shell, Qt::Key_V, Qt::ControlModifier);
    ASSERT_NE(feedstuffWindow(shell), nullptr);
    clickToolbar(shell, editingmenu::kYmClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Saved, closed and opened again: the price is in the file.
    ASSERT_TRUE(shell.menu()->chooseCommand(shellmenu::kSave));
    ASSERT_TRUE(shell.menu()->chooseCommand(shellmenu::kClose));
    ASSERT_EQ(problemModel().ODATAFILE, nullptr);
    pickByClick(shell.OCB(), QStringLiteral("ORNEK1"));
    window = feedstuffWindow(shell);
    ASSERT_NE(window, nullptr);
    server = window->BROWSER()->server();
    EXPECT_EQ(shellfixtures::feedstuffValue(*server, code, "YMPRICE"), QStringLiteral("     12.500"));
    EXPECT_TRUE(shellfixtures::showsFeedstuff(*server, added)) << "the added feedstuff was saved";
    for (const auto& shown : messages.shown) ADD_FAILURE() << shown.text.toStdString();

    const QString folder = qEnvironmentVariable("FEEDSUITE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) shell.grab().save(folder + QStringLiteral("/feedstuff_window.png"));
    shell.CLOSECHILDREN();
    shell.hide();
}

}  // namespace

}  // namespace editing_feedstuff_window_test
}  // namespace
