// The matrix window of the active formula in the running program, by keys and clicks: the example set
// opened with Ctrl+O, formula 1 chosen in the formula combo, its feedstuff window and the all-formulas
// window put away from their "Pencere" menus, the matrix window opened by the keys of the shell's menu
// that comes up then, a cell typed, a macro nutrient linked through the context menu and its three dialogs,
// another formula chosen in the matrix window's combo, and the program closed with Yes to saving the
// changed formulas: the formula's file holds the typed and the linked cells.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <algorithm>

#include "tests/common/working_problem.h"
#include "controls/icon_push_button.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/text/number_text.h"
#include "editing/choice_dialogs.h"
#include "multimix/all_formulas_window.h"
#include "multimix/matrix_window.h"
#include "multimix/mbm_dialog.h"
#include "tests/common/combo_pick.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/program_folders.h"
#include "tests/multimix/program_run.h"

namespace {
namespace matrix_window_run_test {

namespace {

using namespace multimix;

// The row of the grid whose name-and-unit cell begins with the nutrient's name and ", " or ends there.
int recordOf(platform::ArrayServer* server, const QString& name) {
    for (int r = 1; r <= server->recCount(); ++r) {
        const QString text = server->value(r, 2).toString();
        if (text == name || text.startsWith(name + QStringLiteral(", "))) return r;
    }
    return 0;
}

// Clicks the named entries of the open choice list and then its "Tamam".
template <class Dialog>
void tickAndConfirm(Dialog* d, const QStringList& names) {
    platform::DataGrid* list = d->BROWSER();
    for (const QString& name : names)
        for (int r = 1; r <= list->server()->recCount(); ++r)
            if (list->server()->value(r, "NAME").toString().trimmed() == name) testsupport::clickGridCell(list, 3, r);
    QTest::mouseClick(d->PBTAMAMButton(), Qt::LeftButton);
}

TEST(MultiMixProgramMatrix, TypedAndLinkedCellsReachTheFormulaFile) {
    ScopedProgramFolders programFolders;
    multimixtest::ProgramRun run("PKrmdo=0\n");
    testsupport::ScriptedFileDialogs files;
    QPointer<multimix::MM_BAMAT_GIR_WIN> matrix;
    // The cells of the second feedstuff column before the link, by nutrient.
    QHash<QString, double> before;
    QString feedstuff;
    const QString typedRow = QStringLiteral("KM");
    const QString macro = QStringLiteral("HP");
    const QStringList linked{QStringLiteral("MEK"), QStringLiteral("CA")};
    QStringList macroList;
    QString typedCell, macroCellAfter;
    QHash<QString, QString> linkedAfter;
    QString activeAfterSwitch;
    bool matrixClosedBySwitch = false;
    QString dataFolder;

    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        files.answer(programState().CDATADIR + QStringLiteral("/ORNEK.PCK"));
        QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier);
    });
    run.then([&] {
        MM_SSHELLWINDOW* shell = multimixtest::visibleShell();
        auto* all = shell ? qobject_cast<OALL_ING_WIN*>(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN"))) : nullptr;
        if (!all || !all->isVisible() || !all->BROWSER()->server()) return false;
        testsupport::pickByClick(all->CB_FORMUL_LIST(), 1);  // " 1.- ORNEK1"
        return true;
    });
    run.then([&] {
        MM_SSHELLWINDOW* shell = multimixtest::visibleShell();
        return shell && shell->GETDWINDOW(QStringLiteral("BYM_GIR_WIN")) && shell->openSet().NAKTFORMUL == 1;
    });
    // Formula 1's feedstuff window and then the all-formulas window put away from their own menus.
    for (int i = 0; i < 2; ++i) {
        run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Pencere")); });
        run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kapat...")); });
    }
    // "Tüm Formüller" > "Tek Formül Verileri" > "Matris Verileri" by the keys of the shell's menu.
    run.thenInShell([](MM_SSHELLWINDOW* shell) {
        ASSERT_EQ(shell->GETDWINDOW(QStringLiteral("BYM_GIR_WIN")), nullptr);
        QTest::keyClick(shell, Qt::Key_T, Qt::AltModifier);
    });
    for (const Qt::Key key : {Qt::Key_F, Qt::Key_M})
        run.then([key] {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup || !popup->isVisible()) return false;
            QTest::keyClick(popup, key);
            return true;
        });
    run.then([&] {
        MM_SSHELLWINDOW* shell = multimixtest::visibleShell();
        if (!shell || QApplication::activePopupWidget()) return false;
        matrix = qobject_cast<multimix::MM_BAMAT_GIR_WIN*>(shell->GETDWINDOW(QStringLiteral("BAMAT_GIR_WIN")));
        return matrix && matrix->isVisible() && matrix->BROWSER()->server();
    });
    // A cell typed: the first feedstuff's KM.
    run.then([&] {
        platform::DataGrid* g = matrix->BROWSER();
        platform::ArrayServer* s = g->server();
        for (int r = 1; r <= s->recCount(); ++r)
            before.insert(s->value(r, 2).toString().section(QLatin1Char(','), 0, 0), numberTextValue(s->value(r, 4).toString()));
        feedstuff = problemModel().AYMNAMES.value(1);
        testsupport::clickGridCell(g, 3, recordOf(s, typedRow));
        QTest::keyClicks(g, QStringLiteral("4"));
        if (g->cellEditor()) {
            QTest::keyClicks(g->cellEditor(), QStringLiteral("-2,5"));  // a minus cannot be typed
            QTest::keyClick(g->cellEditor(), Qt::Key_Return);
        }
        QApplication::processEvents();
        typedCell = s->value(recordOf(s, typedRow), 3).toString();
        return true;
    });
    // The macro link from the context menu of a cell of the second feedstuff.
    run.then([&] {
        platform::DataGrid* g = matrix->BROWSER();
        testsupport::rightClickGridCell(g, 4, recordOf(g->server(), macro));
        return true;
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("BM Bağla...")); });
    run.thenInModal<BCHOICE>([&](BCHOICE* d) {
        for (int r = 1; r <= d->BROWSER()->server()->recCount(); ++r)
            macroList << d->BROWSER()->server()->value(r, "NAME").toString().trimmed();
        tickAndConfirm(d, {macro});
    });
    run.thenInModal<QDialog>([&](QDialog* w) {
        auto* d = qobject_cast<multimix::MM_MBM_WIND*>(w);
        if (!d) {
            ADD_FAILURE() << "the value dialog";
            w->reject();
            return;
        }
        d->MBM_EDIT()->selectAll();
        QTest::keyClicks(d->MBM_EDIT(), QString::number(2 * before.value(macro), 'f', 4));
        QTest::keyClick(d->MBM_EDIT(), Qt::Key_Return);
    });
    run.thenInModal<BMARKTOPBOT>([&](BMARKTOPBOT* d) { tickAndConfirm(d, linked); });
    run.then([&] {
        if (QApplication::activeModalWidget()) return false;
        platform::ArrayServer* s = matrix->BROWSER()->server();
        macroCellAfter = s->value(recordOf(s, macro), 4).toString();
        for (const QString& name : linked) linkedAfter.insert(name, s->value(recordOf(s, name), 4).toString());
        // Formula 2 chosen in the matrix window's combo.
        testsupport::pickByClick(matrix->CB_FORMUL_LIST(), 2);
        return true;
    });
    run.then([&] {
        MM_SSHELLWINDOW* shell = multimixtest::visibleShell();
        if (!shell || !shell->GETDWINDOW(QStringLiteral("BYM_GIR_WIN")) || shell->openSet().NAKTFORMUL != 2) return false;
        matrixClosedBySwitch = matrix.isNull();
        activeAfterSwitch = shell->openSet().CAKTFORMUL;
        return true;
    });
    // The program closed: Yes to leaving, Yes to saving the changed formulas.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        dataFolder = programState().CDATADIR;
        run.messages.answer(platform::mb::IdYes);
        run.messages.answer(platform::mb::IdYes);
        shell->close();
    });

    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(typedCell, QStringLiteral("    42.5000"));
    EXPECT_FALSE(macroList.contains(QStringLiteral("AGIRLIK")));
    EXPECT_EQ(macroCellAfter, QString::number(2 * before.value(macro), 'f', 4));
    for (const QString& name : linked)
        EXPECT_DOUBLE_EQ(numberTextValue(linkedAfter.value(name)), MROUND(2 * before.value(name), 4)) << name.toStdString();
    EXPECT_TRUE(matrixClosedBySwitch);
    EXPECT_EQ(activeAfterSwitch, QStringLiteral("ORNEK2"));
    const bool asked = std::any_of(run.messages.shown.begin(), run.messages.shown.end(), [](const auto& m) {
        return m.text.contains(QStringLiteral("Açık set dosyası formülleri değişti!"));
    });
    EXPECT_TRUE(asked) << "closing asked about the changed formulas";

    // The formula's file as a fresh read sees it, contents from the file.
    programFolders.dataDir(dataFolder);
    programFolders.referenceSource(false);
    const SFORMULAREAD back(problemModel(), nullptr, QStringLiteral("ORNEK1.PKD"), QStringLiteral("ORNEK1"));
    ASSERT_EQ(back.RESULT, 1);
    const auto cellOf = [&back](const QString& row, int feed) {
        return numberTextValue(back.ACFMATRIX.value(int(back.ACFBMNAME.indexOf(row))).value(feed));
    };
    EXPECT_DOUBLE_EQ(cellOf(typedRow, 0), 42.5);
    EXPECT_DOUBLE_EQ(cellOf(macro, 1), 2 * before.value(macro));
    for (const QString& name : linked) EXPECT_DOUBLE_EQ(cellOf(name, 1), MROUND(2 * before.value(name), 4)) << name.toStdString();
}

}  // namespace

}  // namespace matrix_window_run_test
}  // namespace
