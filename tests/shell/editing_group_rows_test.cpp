// Group and combination rows in the real shell over the shipped example, driven by real clicks and keys:
// the nutrient window opened from the shell's menu, "YM Grup/Komb. Ekle" with three feedstuffs checked in
// the member dialog, an upper limit on the group that the next solve respects, "YM Grup/Komb. Değiştir"
// into a 1:1 combination that the solve keeps, save, and the file opened again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <numeric>

#include "controls/icon_push_button.h"
#include "core/problem/group_combination_rows.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/results/report_road.h"
#include "core/text/number_text.h"
#include "editing/editing_menus.h"
#include "editing/group_combination_dialog.h"
#include "editing/group_member_dialogs.h"
#include "editing/nutrient_window.h"
#include "shell/program_hooks.h"
#include "shell/shell_menu.h"
#include "shell/shell_window.h"
#include "tests/common/active_window.h"
#include "tests/common/test_support.h"
#include "tests/common/wait_until.h"
#include "tests/editing/group_fixture.h"
#include "tests/editing/modal_script.h"
#include "tests/fixtures/shell/editing_shell.h"

namespace {
namespace editing_group_rows_test {

namespace {

using editingtests::clickGridCell;
using editingtests::whenModal;
using shellfixtures::clickToolbar;

// Compares the caption as the user reads it: the "&" of the access key is removed and anything
// from a tab on, where a shortcut is written, is cut off, so "&Kaydet\tCtrl+K" matches "Kaydet".
// text() returns a copy, so the action itself is unchanged. Gives null when nothing matches;
// callers must check.
QAction* actionNamed(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions)
        if (action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0) == text) return action;
    return nullptr;
}

// Opens a menu of the shell's menu bar by a click on its title and clicks one of its items.
void clickMenu(SSHELLWINDOW& shell, const QString& title, const QString& item) {
    QMenuBar* bar = shell.menuBar();
    QAction* top = actionNamed(bar->actions(), title);
    ASSERT_NE(top, nullptr) << title.toStdString();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    QMenu* popup = top->menu();
    ASSERT_NE(popup, nullptr);
    // The popup has to be on screen before an item in it can be hit by position.
    ASSERT_EVENTUALLY(popup->isVisible()) << title.toStdString();
    QAction* action = actionNamed(popup->actions(), item);
    ASSERT_NE(action, nullptr) << item.toStdString();
    // A click on a disabled item would do nothing, and the failure would only show up later in a
    // less obvious place.
    ASSERT_TRUE(action->isEnabled()) << item.toStdString();
    // When the item opens a modal dialog, this call returns only after that dialog has closed, so
    // the steps for the dialog must be set up before clickMenu() is called.
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(action).center());
    QApplication::processEvents();
}

// Null when the window is not open. The pointer is good only until the window closes, so it is
// fetched again after each reopening.
BBM_GIR_WIN* nutrientWindow(SSHELLWINDOW& shell) {
    return qobject_cast<BBM_GIR_WIN*>(shell.GETDWINDOW(QStringLiteral("BBM_GIR_WIN")));
}

// Records count from 1, which leaves 0 free to mean "not found". Names are trimmed because the
// stored text may be padded.
int recordOf(const platform::ArrayServer& server, const QString& name) {
    for (int r = 1; r <= server.recCount(); ++r)
        if (server.value(r, "BMNAME").toString().trimmed() == name) return r;
    return 0;
}

// Takes the feedstuff's number counted from 1, as in the grids, and turns it into the list index;
// 0 is not a valid argument.
double inclusion(int feedstuff) { return numberTextValue(problemModel().AYMGIR.at(feedstuff - 1).YMACOZUM); }

// The solve command from the nutrient window's toolbar; answers whether an optimum was found.
bool solve(SSHELLWINDOW& shell, BBM_GIR_WIN* window) {
    clickToolbar(shell, editingmenu::kBmSolve);
    // The status button's tooltip is the only evidence used, so a solve that ends without an
    // optimum gives false.
    return window->PBDURUM()->toolTip() == QStringLiteral("Çözüm optimum");
}

TEST(ShellGroupRows, GroupAndCombinationRowsEndToEnd) {
    // Locals are destroyed in reverse order, so the shell goes first and the example data folder
    // last.
    shellfixtures::ShippedExampleRoot env;
    testsupport::RecordedMessages messages;
    ScopedResultSteps steps;
    SSHELLWINDOW shell(problemModel(), 1, programShellHooks());
    shell.resize(1200, 650);
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    shellfixtures::pickByClick(shell.OCB(), QStringLiteral("ORNEK1"));
    clickToolbar(shell, editingmenu::kYmClose);  // the feedstuff window that opening the file shows
    // Carries out pending deleteLater() calls, which processEvents() alone does not do while no
    // event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    clickMenu(shell, "Aktif Problem Girişleri", "Besin Maddesi Verileri");
    BBM_GIR_WIN* window = nutrientWindow(shell);
    ASSERT_NE(window, nullptr);
    platform::ArrayServer* server = window->BROWSER()->server();
    ProblemModel& m = problemModel();

    // A first solve tells which three feedstuffs the mix uses most.
    ASSERT_TRUE(solve(shell, window));
    // Holds feedstuff numbers from 1, sorted by falling share; the stable sort keeps equal shares
    // in list order. With shares 10, 40, 5 and 30 the order is 2, 4, 1, 3, the first three are 2,
    // 4, 1, and sorting them again gives members 1, 2, 4. So members[0] is the lowest number, not
    // the most used feedstuff.
    QList<int> order(m.AYMNAMES.size());
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [](int a, int b) { return inclusion(a) > inclusion(b); });
    QList<int> members = order.mid(0, 3);
    std::sort(members.begin(), members.end());
    const double total = inclusion(members[0]) + inclusion(members[1]) + inclusion(members[2]);
    // The limit set later is derived from this total, so a mix that hardly uses the three would
    // make that step meaningless.
    ASSERT_GT(total, 1.0);

    // "YM Grup/Komb. Ekle": "Grup", "<O.O>", three feedstuffs checked, "Kaydet", a name, "Tamam".
    const int rows = server->recCount();
    // The steps are registered before the menu click that opens the dialog, because that click
    // blocks until the dialog closes. The inner steps are likewise registered before the button
    // that opens the member list. The captured reference is fine, as members outlives both.
    whenModal<GRP_KMB_WIND>([&members](GRP_KMB_WIND* dialog) {
        QTest::mouseClick(dialog->RBGRUP(), Qt::LeftButton);
        whenModal<GRUP_BELIR_DLG>([&members](GRUP_BELIR_DLG* list) {
            // A feedstuff's number serves directly as its row in the list, both counting from 1.
            for (int feedstuff : members) clickGridCell(list->BROWSER(), 3, feedstuff);
            QTest::mouseClick(list->PBKAYDETButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog->PBFILL0Button(), Qt::LeftButton);
        QTest::mouseClick(dialog->SLE_GKADI(), Qt::LeftButton);
        grouptests::typeText(dialog->SLE_GKADI(), "Ana Yemler");
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
    });
    clickMenu(shell, "Yazım", "YM Grup/Komb. Ekle");
    ASSERT_EQ(server->recCount(), rows + 1);
    // The new row is the last one. As a record it counts from 1, so its coefficients are at group
    // - 1 in AMATRIS.
    const int group = rows + 1;
    const int code = server->value(group, "BMKOD").toInt();
    // The dialog adds the "_Grp" ending to the typed name; it becomes "_Kmb" when the row is
    // turned into a combination.
    EXPECT_EQ(server->value(group, "BMNAME").toString().trimmed(), "Ana Yemler_Grp");
    EXPECT_GT(code, 100);
    EXPECT_EQ(code, m.NEKBMKOD);
    EXPECT_EQ(server->value(group, "BMUNIT").toString().trimmed(), "%");
    EXPECT_EQ(m.AMATRIS[group - 1], groupCoefficients(int(m.AYMNAMES.size()), members));
    // The added row makes the earlier optimum out of date, so the status must fall back to
    // unsolved.
    EXPECT_EQ(window->PBDURUM()->toolTip(), "Çözüm yapılmadı");

    // An upper limit typed on the group: the members' total keeps to it.
    const QString limit = QString::number(std::floor(total * 0.9));
    clickGridCell(window->BROWSER(), NutrientRows::ColUpper, group);
    // The first digit goes to the grid and opens the cell editor; the remaining digits must go to
    // that editor, which does not exist before.
    QTest::keyClicks(window->BROWSER(), limit.left(1));
    ASSERT_NE(window->BROWSER()->cellEditor(), nullptr);
    QTest::keyClicks(window->BROWSER()->cellEditor(), limit.mid(1));
    QTest::keyClick(window->BROWSER()->cellEditor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(numberTextValue(server->value(group, "BMULIMIT").toString()), limit.toDouble());
    ASSERT_TRUE(solve(shell, window));
    const double limited = inclusion(members[0]) + inclusion(members[1]) + inclusion(members[2]);
    // The shares are read back from rounded texts, hence the small tolerance.
    EXPECT_LE(limited, limit.toDouble() + 1e-3);
    EXPECT_NEAR(numberTextValue(server->value(group, "BMACOZUM").toString()), limited, 1e-3) << "the row's level";

    // "YM Grup/Komb. Değiştir" into a 1:1 combination of the first two members.
    clickGridCell(window->BROWSER(), NutrientRows::ColName, group);
    whenModal<GRP_KMB_WIND>([&members](GRP_KMB_WIND* dialog) {
        QTest::mouseClick(dialog->RBKOMB(), Qt::LeftButton);
        whenModal<KOMB_BELIR_DLG>([&members](KOMB_BELIR_DLG* pair) {
            // The name is chosen by its index from 0, hence the - 1, while the grid row before it
            // counts from 1.
            grouptests::chooseName(pair->BROWSER(), 1, members[0] - 1);
            grouptests::typeIntoCell(pair->BROWSER(), 3, 1, "1");
            grouptests::chooseName(pair->BROWSER(), 2, members[1] - 1);
            grouptests::typeIntoCell(pair->BROWSER(), 3, 2, "1");
            QTest::mouseClick(pair->PBTAMAMButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dialog->PBFILL0Button(), Qt::LeftButton);
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
    });
    clickMenu(shell, "Yazım", "YM Grup/Komb. Değiştir");
    // The row is changed in place: the count stays the same, and the code and upper limit checked
    // below survive the change of kind.
    ASSERT_EQ(server->recCount(), rows + 1);
    EXPECT_EQ(server->value(group, "BMNAME").toString().trimmed(), "Ana Yemler_Kmb");
    EXPECT_EQ(server->value(group, "BMKOD").toInt(), code);
    EXPECT_EQ(numberTextValue(server->value(group, "BMULIMIT").toString()), limit.toDouble());
    const QStringList combination =
        combinationCoefficients(int(m.AYMNAMES.size()), members[0], "1", members[1], "1");
    EXPECT_EQ(m.AMATRIS[group - 1], combination);
    EXPECT_EQ(window->PBDURUM()->toolTip(), "Çözüm yapılmadı");
    ASSERT_TRUE(solve(shell, window));
    EXPECT_NEAR(inclusion(members[0]), inclusion(members[1]), 1e-3) << "the pair in the proportion 1:1";

    // Closed, saved with Ctrl+K, closed, opened again: the combination row as it was left.
    clickToolbar(shell, editingmenu::kBmClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QTest::keyClick(&shell, Qt::Key_K, Qt::ControlModifier);
    EXPECT_FALSE(m.LMATDEG) << "saved";
    ASSERT_TRUE(shell.menu()->chooseCommand(shellmenu::kClose));
    // With no file open, what is read after reopening must come from disk and not from leftover
    // data.
    ASSERT_EQ(m.ODATAFILE, nullptr);
    shellfixtures::pickByClick(shell.OCB(), QStringLiteral("ORNEK1"));
    clickToolbar(shell, editingmenu::kYmClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::keyClick(&shell, Qt::Key_B, Qt::ControlModifier);
    window = nutrientWindow(shell);
    ASSERT_NE(window, nullptr);
    server = window->BROWSER()->server();
    // Looked up by name rather than by the old record number, so the check does not depend on
    // where the row lands after loading.
    const int again = recordOf(*server, "Ana Yemler_Kmb");
    ASSERT_GT(again, 0);
    EXPECT_EQ(server->value(again, "BMKOD").toInt(), code);
    EXPECT_EQ(numberTextValue(server->value(again, "BMULIMIT").toString()), limit.toDouble());
    EXPECT_EQ(server->value(again, "BMUNIT").toString().trimmed(), "%");
    EXPECT_EQ(m.AMATRIS[again - 1], combination);
    QString why;
    EXPECT_TRUE(window->rowsAligned(&why)) << why.toStdString();
    // No step here is expected to raise a message, so each recorded one fails the test with its
    // text.
    for (const auto& shown : messages.shown) ADD_FAILURE() << shown.text.toStdString();

    // A picture is written only when the environment variable names a folder; otherwise the test
    // leaves none.
    const QString folder = qEnvironmentVariable("FEEDSUITE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) shell.grab().save(folder + QStringLiteral("/group_rows.png"));
    shell.CLOSECHILDREN();
    shell.hide();
}

}  // namespace

}  // namespace editing_group_rows_test
}  // namespace
