// The matrix window in the real shell with the program's hooks and the shipped example, driven by real
// keys and clicks: Ctrl+M opens it, a cell typed with a decimal comma, macro-nutrient linking from the
// grid's context menu through its three dialogs, Ctrl+Home, "Kapat", save, and the file opened again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/text/number_text.h"
#include "editing/active_matrix_window.h"
#include "editing/choice_dialogs.h"
#include "editing/editing_menus.h"
#include "editing/mbm_wind.h"
#include "platform/locale_text.h"
#include "shell/program_hooks.h"
#include "shell/shell_menu.h"
#include "shell/shell_window.h"
#include "tests/common/active_window.h"
#include "tests/common/combo_pick.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/shell/user_data_root.h"

namespace {
namespace editing_matrix_window_test {

namespace {

BAMAT_GIR_WIN* matrixWindow(SSHELLWINDOW& shell) {
    return qobject_cast<BAMAT_GIR_WIN*>(shell.GETDWINDOW(QStringLiteral("BAMAT_GIR_WIN")));
}

void openExample(SSHELLWINDOW& shell) {
    const int row = shell.OCB()->findText(QStringLiteral("ORNEK1"));
    ASSERT_GE(row, 0);
    testsupport::pickByClick(shell.OCB(), row);
}

// Clicks the name's row (the name column) in a choice dialog's list.
void clickName(platform::DataGrid* list, const QString& name) {
    for (int r = 1; r <= list->server()->recCount(); ++r)
        if (list->server()->value(r, "NAME").toString().trimmed() == name) {
            testsupport::clickGridCell(list, 3, r);
            return;
        }
    ADD_FAILURE() << "not in the list: " << name.toStdString();
}

// Clicks the toolbar button of a command of the menu.
void clickToolbar(MENU* menu, int id) {
    ASSERT_NE(menu, nullptr);
    QAction* action = menu->toolbar()->buttonAction(id);
    ASSERT_NE(action, nullptr) << id;
    QWidget* button = menu->toolbar()->widgetForAction(action);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

int rowOf(const QString& name) { return int(problemModel().ABMNAMES.indexOf(name)) + 1; }

TEST(ShellMatrixWindow, EndToEndOverTheShippedExample) {
    shellfixtures::ShippedExampleRoot env;
    testsupport::RecordedMessages messages;
    SSHELLWINDOW shell(problemModel(), 1, programShellHooks());
    shell.resize(1100, 700);
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    openExample(shell);
    ASSERT_NE(problemModel().ODATAFILE, nullptr);

    // The feedstuff window the file opened with is closed by its "Kapat"; then Ctrl+M in the shell opens
    // the matrix window, one column per feedstuff.
    clickToolbar(shell.currentMenu(), editingmenu::kYmClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(shell.currentMenu(), shell.menu());
    QTest::keyClick(&shell, Qt::Key_M, Qt::ControlModifier);
    BAMAT_GIR_WIN* window = matrixWindow(shell);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(shell.childWindows().size(), 1);
    EXPECT_EQ(shell.windowTitle(), QStringLiteral("Ruduva_Rir 2.8 - Yem Maddesi & Besin Maddesi Matrisi Yazımı"));
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->geometry(), QRect(QPoint(0, 0), shell.mdiArea()->viewport()->size()));
    EXPECT_EQ(shell.currentMenu(), window->menu());
    const ProblemModel& m = problemModel();
    const int feedstuffs = int(m.AYMNAMES.size());
    ASSERT_GE(feedstuffs, 2);
    platform::DataGrid* grid = window->BROWSER();
    ASSERT_EQ(grid->columnCountGrid(), feedstuffs + 2);
    ASSERT_EQ(grid->server()->recCount(), m.ABMNAMES.size());

    // "1,5" typed into the dry-matter cell of the second feedstuff.
    const int km = rowOf(QStringLiteral("KM"));
    ASSERT_GT(km, 0);
    testsupport::clickGridCell(grid, 4, km);
    QTest::keyClicks(grid, "1");
    ASSERT_NE(grid->cellEditor(), nullptr);
    QTest::keyClicks(grid->cellEditor(), ",5");
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("1,5"));
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid->server()->value(km, 4).toString(), QStringLiteral("     1.5000"));

    // Macro-nutrient linking on the first feedstuff: HP doubled, and with it the first other candidate
    // that has a value.
    const int hp = rowOf(QStringLiteral("HP"));
    ASSERT_GT(hp, 0);
    const QString oldHp = grid->server()->value(hp, 3).toString();
    const double hpValue = numberTextValue(oldHp);
    ASSERT_NE(hpValue, 0.0);
    QString linked;
    for (const QString& name : BAMAT_GIR_WIN::linkCandidates(m.ABMNAMES))
        if (name != QLatin1String("HP") && numberTextValue(grid->server()->value(rowOf(name), 3).toString()) != 0.0) {
            linked = name;
            break;
        }
    ASSERT_FALSE(linked.isEmpty());
    const double linkedValue = numberTextValue(grid->server()->value(rowOf(linked), 3).toString());
    const QString newHp = platform::formatFixed(hpValue * 2, 0, 4);
    QString prompt;
    testsupport::ModalSteps dialogs({
        [](QWidget* d) {
            auto* choice = qobject_cast<BCHOICE*>(d);
            ASSERT_NE(choice, nullptr);
            clickName(choice->BROWSER(), QStringLiteral("HP"));
            QTest::mouseClick(choice->PBTAMAMButton(), Qt::LeftButton);
        },
        [&](QWidget* d) {
            auto* value = qobject_cast<MBM_WIND*>(d);
            ASSERT_NE(value, nullptr);
            prompt = value->FIXEDTEXT1()->text();
            value->MBM_EDIT()->setFocus();
            QTest::keyClick(value->MBM_EDIT(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(value->MBM_EDIT(), QString(newHp).replace(QLatin1Char('.'), QLatin1Char(',')));
            QTest::keyClick(value->MBM_EDIT(), Qt::Key_Return);  // on to "Tamam"
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        },
        [&](QWidget* d) {
            auto* marks = qobject_cast<BMARKTOPBOT*>(d);
            ASSERT_NE(marks, nullptr);
            clickName(marks->BROWSER(), linked);
            QTest::mouseClick(marks->PBTAMAMButton(), Qt::LeftButton);
        },
    });
    testsupport::rightClickGridCell(grid, 3, 1);
    ASSERT_TRUE(testsupport::clickPopupItem(QStringLiteral("BM Bağla...")));
    QApplication::processEvents();
    EXPECT_EQ(dialogs.met(), (QStringList{"BCHOICE", "MBM_WIND", "BMARKTOPBOT"}));
    EXPECT_EQ(prompt, m.AYMNAMES.first() + QStringLiteral("->HP Değerini Giriniz:"));
    const QString hpCell = platform::formatFixed(hpValue * 2, 11, 4);
    const QString linkedCell = platform::formatFixed(MROUND(linkedValue * 2, 4), 11, 4);
    EXPECT_EQ(grid->server()->value(hp, 3).toString(), hpCell);
    EXPECT_EQ(grid->server()->value(rowOf(linked), 3).toString(), linkedCell);
    EXPECT_EQ(grid->server()->recNo(), hp) << "the macro's row is current";

    // Ctrl+Home: the first nutrient row, same column.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->server()->recNo(), 1);
    EXPECT_EQ(grid->currentColumnNo(), 3);

    // F3: the window's own help page.
    QTest::keyClick(grid, Qt::Key_F3);
    ASSERT_NE(shell.helpDisplay(), nullptr);
    EXPECT_TRUE(shell.helpDisplay()->currentPage().endsWith(QStringLiteral("/Aktif Matris Yazımı.html")))
        << shell.helpDisplay()->currentPage().toStdString();
    shell.helpDisplay()->hide();
    QApplication::setActiveWindow(&shell);

    // "Kapat" from the toolbar commits; saved, closed and opened again, the cells are in the file.
    clickToolbar(window->menu(), editingmenu::kAmClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(matrixWindow(shell), nullptr);
    EXPECT_EQ(shell.windowTitle(), QStringLiteral("Ruduva_Rir 2.8 - ORNEK1.PKD"));
    EXPECT_TRUE(m.LMATDEG);
    EXPECT_TRUE(m.LDATACHANGED);
    ASSERT_TRUE(shell.menu()->chooseCommand(shellmenu::kSave));
    ASSERT_TRUE(shell.menu()->chooseCommand(shellmenu::kClose));
    ASSERT_EQ(problemModel().ODATAFILE, nullptr);
    EXPECT_TRUE(problemModel().AMATRIS.isEmpty());
    openExample(shell);
    ASSERT_NE(problemModel().ODATAFILE, nullptr);
    ASSERT_GE(problemModel().AMATRIS.size(), hp);
    EXPECT_EQ(problemModel().AMATRIS[km - 1][1], QStringLiteral("     1.5000"));
    EXPECT_EQ(problemModel().AMATRIS[hp - 1][0], hpCell);
    EXPECT_EQ(problemModel().AMATRIS[rowOf(linked) - 1][0], linkedCell);
    for (const auto& shown : messages.shown) ADD_FAILURE() << shown.text.toStdString();

    shell.CLOSECHILDREN();
    shell.hide();
}

}  // namespace

}  // namespace editing_matrix_window_test
}  // namespace
