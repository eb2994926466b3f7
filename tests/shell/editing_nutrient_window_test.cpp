// The nutrient window in the real shell with the program's hooks and the shipped data, driven by real
// clicks and keys: Ctrl+B opens it, a lower limit typed, a nutrient added from the definitions, a ratio
// row built in the two choice dialogs, a solve from the toolbar, the contributions view, a nutrient deleted
// with its ratio row, "Kapat", save, and the file opened again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "controls/icon_push_button.h"
#include "core/gui/list_view_ext.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/results/report_road.h"
#include "core/text/number_text.h"
#include "editing/add_nutrient_dialog.h"
#include "editing/editing_menus.h"
#include "editing/nutrient_window.h"
#include "editing/problem_views.h"
#include "shell/program_hooks.h"
#include "shell/shell_menu.h"
#include "shell/shell_window.h"
#include "tests/common/active_window.h"
#include "tests/common/test_support.h"
#include "tests/editing/modal_script.h"
#include "tests/fixtures/shell/editing_shell.h"

namespace {
namespace editing_nutrient_window_test {

namespace {

using editingtests::clickGridCell;
using shellfixtures::clickToolbar;

BBM_GIR_WIN* nutrientWindow(SSHELLWINDOW& shell) {
    return qobject_cast<BBM_GIR_WIN*>(shell.GETDWINDOW(QStringLiteral("BBM_GIR_WIN")));
}

QStringList rowNames(const platform::ArrayServer& server) {
    QStringList names;
    for (int r = 1; r <= server.recCount(); ++r) names.append(server.value(r, "BMNAME").toString().trimmed());
    return names;
}

// Opening a file shows the feedstuff window, whose keys are live then: "Kapat" first, then Ctrl+B.
BBM_GIR_WIN* openByCtrlB(SSHELLWINDOW& shell) {
    if (shell.GETDWINDOW(QStringLiteral("BYM_GIR_WIN"))) {
        clickToolbar(shell, editingmenu::kYmClose);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    QTest::keyClick(&shell, Qt::Key_B, Qt::ControlModifier);
    QApplication::processEvents();
    return nutrientWindow(shell);
}

TEST(ShellNutrientWindow, EndToEndOverTheShippedExample) {
    shellfixtures::ShippedExampleRoot env;
    testsupport::RecordedMessages messages;
    ScopedResultSteps steps;
    SSHELLWINDOW shell(problemModel(), 1, programShellHooks());
    shell.resize(1200, 650);
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    shellfixtures::pickByClick(shell.OCB(), QStringLiteral("ORNEK1"));

    BBM_GIR_WIN* window = openByCtrlB(shell);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(shell.windowTitle(), "Ruduva_Rir 2.8 - Besin Maddesi Verileri Giriş");
    EXPECT_EQ(shell.currentMenu(), window->menu());
    EXPECT_TRUE(window->menu()->isItemEnabled(editingmenu::kBmSolve));
    platform::DataGrid* grid = window->BROWSER();
    platform::ArrayServer* server = grid->server();
    ProblemModel& m = problemModel();
    auto record = [&](const char* name) { return int(rowNames(*server).indexOf(QLatin1String(name))) + 1; };

    // A lower limit typed with a decimal comma, at the row's decimals.
    const int hp = record("HP");
    clickGridCell(grid, NutrientRows::ColLower, hp);
    QTest::keyClicks(grid, "2");
    ASSERT_NE(grid->cellEditor(), nullptr);
    QTest::keyClicks(grid->cellEditor(), "0,8");
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(server->value(hp, "BMLLIMIT").toString(), "    20.8000");

    // "Besin Maddesi Ekle": HYAG marked by a click, "Ekle": a new last row with its matrix row.
    ASSERT_EQ(record("HYAG"), 0);
    editingtests::whenModal<BBESMADEKLE_DLG>([](BBESMADEKLE_DLG* dialog) {
        platform::ArrayServer* list = dialog->BROWSER()->server();
        for (int r = 1; r <= list->recCount(); ++r)
            if (list->value(r, "BMNAME").toString().trimmed() == "HYAG") clickGridCell(dialog->BROWSER(), 3, r);
        QTest::mouseClick(dialog->PBEKLEButton(), Qt::LeftButton);
    });
    const int before = server->recCount();
    clickToolbar(shell, editingmenu::kBmAdd);
    ASSERT_EQ(server->recCount(), before + 1);
    EXPECT_EQ(rowNames(*server).last(), "HYAG");
    EXPECT_EQ(m.ABMNAMES.last(), "HYAG");
    EXPECT_EQ(window->decimals().last(), 2);

    // "BM Oranı Ekle...": TRE, then LIZ, each by a click and "Tamam".
    auto offered = std::make_shared<QList<QStringList>>();
    editingtests::chooseInChoiceDialogs({"TRE", "LIZ"}, offered);
    clickToolbar(shell, editingmenu::kBmRatio);
    ASSERT_EQ(offered->size(), 2);
    EXPECT_FALSE(offered->at(0).contains("AGIRLIK"));
    EXPECT_FALSE(offered->at(1).contains("TRE"));
    ASSERT_EQ(server->recCount(), before + 2);
    EXPECT_EQ(server->value(before + 2, "BMNAME").toString().trimmed(), "TRE/LIZ");
    EXPECT_EQ(server->value(before + 2, "BMKOD").toInt(), 101);
    EXPECT_EQ(server->value(before + 2, "BMUNIT").toString().trimmed(), "Oran");

    // Solve from the toolbar: levels in place, AGIRLIK 1 on dry matter, arrows on bound rows.
    clickGridCell(grid, NutrientRows::ColUpper, hp);
    clickToolbar(shell, editingmenu::kBmSolve);
    ASSERT_EQ(m.NSOLVES, 1);
    EXPECT_EQ(window->PBDURUM()->toolTip(), "Çözüm optimum");
    EXPECT_EQ(server->recNo(), hp);
    EXPECT_EQ(grid->currentColumnNo(), NutrientRows::ColUpper);
    EXPECT_EQ(server->value(record("AGIRLIK"), "BMKMYYUZ").toString(), "     1.0000");
    EXPECT_GE(numberTextValue(server->value(hp, "BMACOZUM").toString()), 20.8);
    int arrows = 0;
    for (int r = 1; r <= server->recCount(); ++r) arrows += NutrientRows::GETPIX(problemModel(), *server, r) != 0;
    EXPECT_GT(arrows, 0);

    // The contributions to HP, closed with "Tamam".
    QString viewCaption;
    int viewRows = -1;
    editingtests::whenModal<HYM_KATILIYOR_WIN>([&](HYM_KATILIYOR_WIN* view) {
        viewCaption = view->windowTitle();
        viewRows = view->LV_HYEMKATILIYOR()->topLevelItemCount();
        QTest::mouseClick(view->PBTAMAMButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(shell.currentMenu()->chooseCommand(editingmenu::kBmShares));
    EXPECT_EQ(viewCaption, "Seçili BM'ye YM Katkıları");
    EXPECT_GT(viewRows, 1);

    // F3: the window's own help page.
    QTest::keyClick(grid, Qt::Key_F3);
    ASSERT_NE(shell.helpDisplay(), nullptr);
    EXPECT_TRUE(shell.helpDisplay()->currentPage().endsWith(QStringLiteral("/Besin Maddesi Verileri.html")));
    shell.helpDisplay()->hide();
    QApplication::setActiveWindow(&shell);

    // LIZ deleted after a Yes: its ratio row goes with it.
    clickGridCell(grid, NutrientRows::ColFixed, record("LIZ"));
    messages.answer(platform::mb::IdYes);
    clickToolbar(shell, editingmenu::kBmDelete);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Seçili besin maddesi siliniyor!\r\nLIZ");
    EXPECT_EQ(record("LIZ"), 0);
    EXPECT_EQ(record("TRE/LIZ"), 0);
    EXPECT_EQ(window->PBDURUM()->toolTip(), "Çözüm yapılmadı");
    const QStringList left = rowNames(*server);
    const QStringList hyagRow = m.AMATRIS[m.ABMNAMES.indexOf("HYAG")];

    // "Kapat", save, close, open again: rows, limits and matrix as they were left.
    clickToolbar(shell, editingmenu::kBmClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(nutrientWindow(shell), nullptr);
    EXPECT_EQ(shell.windowTitle(), "Ruduva_Rir 2.8 - ORNEK1.PKD");
    ASSERT_TRUE(shell.menu()->chooseCommand(shellmenu::kSave));
    ASSERT_TRUE(shell.menu()->chooseCommand(shellmenu::kClose));
    ASSERT_EQ(m.ODATAFILE, nullptr);
    shellfixtures::pickByClick(shell.OCB(), QStringLiteral("ORNEK1"));
    window = openByCtrlB(shell);
    ASSERT_NE(window, nullptr);
    server = window->BROWSER()->server();
    EXPECT_EQ(rowNames(*server), left);
    EXPECT_EQ(server->value(record("HP"), "BMLLIMIT").toString(), "    20.8000");
    EXPECT_EQ(m.AMATRIS[m.ABMNAMES.indexOf("HYAG")], hyagRow);
    QString why;
    EXPECT_TRUE(window->rowsAligned(&why)) << why.toStdString();
    EXPECT_EQ(messages.shown.size(), 1) << "no other box on the way";

    // A ratio row survives the file too.
    editingtests::chooseInChoiceDialogs({"TRE", "HP"});
    clickToolbar(shell, editingmenu::kBmRatio);
    const QStringList withRatio = rowNames(*server);
    ASSERT_EQ(withRatio.last(), "TRE/HP");
    clickToolbar(shell, editingmenu::kBmClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(shell.menu()->chooseCommand(shellmenu::kSave));
    ASSERT_TRUE(shell.menu()->chooseCommand(shellmenu::kClose));
    shellfixtures::pickByClick(shell.OCB(), QStringLiteral("ORNEK1"));
    window = openByCtrlB(shell);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(rowNames(*window->BROWSER()->server()), withRatio);
    EXPECT_EQ(window->BROWSER()->server()->value(withRatio.size(), "BMKOD").toInt(), 101);

    const QString folder = qEnvironmentVariable("FEEDSUITE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) shell.grab().save(folder + QStringLiteral("/nutrient_window.png"));
    shell.CLOSECHILDREN();
    shell.hide();
}

}  // namespace

}  // namespace editing_nutrient_window_test
}  // namespace
