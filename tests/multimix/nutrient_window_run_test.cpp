// The active formula's nutrient window in the running program, by clicks and keys: the example set
// opened with Ctrl+O, formula 1 picked in the all-formulas window's combo box, its feedstuff window
// and then the all-formulas window put away from their menus, the nutrient window opened from the shell's
// menu; a ratio row added through the two choice dialogs, a group through "Grup + Kombinasyon Penceresi" and three nutrients through the
// add dialog, all from the window's menu, and an upper limit typed into each; formula 2 picked in the
// window's combo box, and the program closed with Yes to the question about the changed formulas: the
// formula file holds the new rows with their limits, each with its matrix row.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include "tests/common/working_problem.h"
#include "controls/icon_push_button.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "editing/choice_dialogs.h"
#include "editing/group_combination_dialog.h"
#include "editing/group_member_dialogs.h"
#include "multimix/all_formulas_window.h"
#include "multimix/feedstuff_window.h"
#include "multimix/formula_dialogs.h"
#include "multimix/nutrient_window.h"
#include "platform/grid/array_server.h"
#include "tests/common/combo_pick.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/program_folders.h"

#include "program_run.h"

namespace {
namespace nutrient_window_run_test {

namespace {

using namespace multimix;

template <class W>
W* window(MM_SSHELLWINDOW* shell, const char* className) {
    return qobject_cast<W*>(shell->GETDWINDOW(QString::fromLatin1(className)));
}

// The choice dialog's row `row` chosen by a click, then "Tamam"; the name it shows.
QString chooseRow(BCHOICE* dialog, int row) {
    platform::ArrayServer* server = dialog->BROWSER()->server();
    const QString name = server->value(server->recNoAt(row), server->fieldCount()).toString().trimmed();
    testsupport::clickGridCell(dialog->BROWSER(), 3, row);
    QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
    return name;
}

struct Seen {
    QString dataFolder;
    QString caption, comboText;
    int rowsBefore = 0;
    QString numerator, denominator;
    QStringList added;
    QStringList namesAfter;
    int gridRows = 0;
    bool aligned = false;
    QString comboOfSecond;
};

}  // namespace

TEST(MultiMixProgramNutrientWindow, RatioGroupAndNutrientsReachTheFormulaFile) {
    ScopedProgramFolders programFolders;
    multimixtest::ProgramRun run;
    testsupport::ScriptedFileDialogs files;
    Seen seen;
    QPointer<multimix::MM_BBM_GIR_WIN> nutrients;
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        seen.dataFolder = programState().CDATADIR;
        files.answer(programState().CDATADIR + QStringLiteral("/ORNEK.PCK"));
        QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = window<OALL_ING_WIN>(shell, "OALL_ING_WIN");
        ASSERT_NE(all, nullptr) << "the set opened no window";
        testsupport::pickByClick(all->CB_FORMUL_LIST(), 1);
    });
    // Formula 1's feedstuff window closed from its menu; the nutrient window from the shell's menu.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        ASSERT_NE((window<multimix::MM_BYM_GIR_WIN>(shell, "BYM_GIR_WIN")), nullptr);
        multimixtest::clickMenuBar(shell, QStringLiteral("Pencere"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kapat...")); });
    // The all-formulas window, whose menu comes up then, put away from its menu too.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        ASSERT_EQ((window<multimix::MM_BYM_GIR_WIN>(shell, "BYM_GIR_WIN")), nullptr);
        multimixtest::clickMenuBar(shell, QStringLiteral("Pencere"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kapat...")); });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Tüm Formüller")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Tek Formül Verileri")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Besin Maddesi Verileri")); });
    // A ratio of the second row to the first offered then.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        nutrients = window<multimix::MM_BBM_GIR_WIN>(shell, "BBM_GIR_WIN");
        ASSERT_NE(nutrients, nullptr) << "the menu opened no nutrient window";
        seen.caption = nutrients->windowTitle();
        seen.comboText = nutrients->CB_FORMUL_LIST()->currentText();
        seen.rowsBefore = nutrients->BROWSER()->server()->recCount();
        multimixtest::clickMenuBar(shell, QStringLiteral("Yazım"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("BM Oranı Ekle...")); });
    run.thenInModal<BCHOICE>([&](BCHOICE* dialog) { seen.numerator = chooseRow(dialog, 2); });
    run.thenInModal<BCHOICE>([&](BCHOICE* dialog) { seen.denominator = chooseRow(dialog, 1); });
    // A group of the first two feedstuffs.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Yazım")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("YM Grup/Komb. Ekle")); });
    run.thenInModal<GRP_KMB_WIND>([](GRP_KMB_WIND* dialog) { QTest::mouseClick(dialog->PBFILL0Button(), Qt::LeftButton); });
    run.thenInModal<GRUP_BELIR_DLG>([](GRUP_BELIR_DLG* members) {
        testsupport::clickGridCell(members->BROWSER(), 3, 1);
        testsupport::clickGridCell(members->BROWSER(), 3, 2);
        QTest::mouseClick(members->PBKAYDETButton(), Qt::LeftButton);
    });
    run.thenInModal<GRP_KMB_WIND>([](GRP_KMB_WIND* dialog) {
        QTest::mouseClick(dialog->SLE_GKADI(), Qt::LeftButton);
        QTest::keyClicks(dialog->SLE_GKADI(), QStringLiteral("Ikili"));
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
    });
    // Three nutrients of the definitions.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Yazım")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Besin Maddesi Ekle")); });
    // The first three definitions the formula does not have yet.
    run.thenInModal<multimix::MM_BBESMADEKLE_DLG>([&](multimix::MM_BBESMADEKLE_DLG* dialog) {
        platform::DataGrid* grid = dialog->BROWSER();
        const platform::ArrayServer* server = grid->server();
        ASSERT_NE(server, nullptr);
        for (int row = 1; row <= server->recCount() && seen.added.size() < 3; ++row) {
            const QString name = server->value(row, 3).toString().trimmed();
            if (problemModel().ABMNAMES.contains(name)) continue;
            seen.added.append(name);
            static_cast<QAbstractItemView*>(grid)->scrollTo(grid->model()->index(row - 1, 2));
            QApplication::processEvents();
            testsupport::clickGridCell(grid, 3, row);
        }
        QTest::mouseClick(dialog->PBEKLEButton(), Qt::LeftButton);
    });
    // An upper limit typed into each new row (the set reads a formula's rows without limits away), one
    // row a step, each once the editor of the one before has closed.
    for (int k = 1; k <= 5; ++k)
        run.then([&, k] {
            if (!nutrients) return false;
            platform::DataGrid* grid = nutrients->BROWSER();
            if (grid->cellEditor()) return false;
            const int rec = seen.rowsBefore + k;
            static_cast<QAbstractItemView*>(grid)->scrollTo(grid->model()->index(rec - 1, 5));
            QApplication::processEvents();
            testsupport::clickGridCell(grid, 6, rec);
            QTest::keyClicks(grid, QStringLiteral("2"));
            if (!grid->cellEditor()) return true;
            QTest::keyClicks(grid->cellEditor(), QStringLiteral(",5"));
            QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
            return true;
        });
    // Formula 2 picked in the window's own combo box.
    run.thenInShell([&](MM_SSHELLWINDOW*) {
        ASSERT_NE(nutrients, nullptr);
        seen.namesAfter = problemModel().ABMNAMES;
        seen.gridRows = nutrients->BROWSER()->server()->recCount();
        seen.aligned = nutrients->rowsAligned();
        testsupport::pickByClick(nutrients->CB_FORMUL_LIST(), 2);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        multimix::MM_BYM_GIR_WIN* feedstuffs = window<multimix::MM_BYM_GIR_WIN>(shell, "BYM_GIR_WIN");
        ASSERT_NE(feedstuffs, nullptr) << "the switch ends in formula 2's feedstuff window";
        seen.comboOfSecond = feedstuffs->CB_FORMUL_LIST()->currentText();
        run.messages.answer(platform::mb::IdYes);  // the program ends
        run.messages.answer(platform::mb::IdYes);  // the changed formulas are saved
        shell->close();
    });
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(seen.caption, QStringLiteral("Besin Maddesi Verileri Giriş"));
    EXPECT_EQ(seen.comboText, QStringLiteral(" 1.- ORNEK1"));
    EXPECT_EQ(seen.comboOfSecond, QStringLiteral(" 2.- ORNEK2"));
    ASSERT_FALSE(seen.numerator.isEmpty());
    ASSERT_FALSE(seen.denominator.isEmpty());
    const QString ratio = seen.numerator + QLatin1Char('/') + seen.denominator;
    ASSERT_EQ(seen.namesAfter.size(), seen.rowsBefore + 5) << seen.namesAfter.join('|').toStdString();
    EXPECT_EQ(seen.namesAfter.value(seen.rowsBefore), ratio);
    EXPECT_EQ(seen.namesAfter.value(seen.rowsBefore + 1), QStringLiteral("Ikili_Grp"));
    EXPECT_EQ(seen.gridRows, seen.namesAfter.size());
    EXPECT_TRUE(seen.aligned);
    QStringList asked;
    for (const platform::MessageBoxRequest& box : run.messages.shown) asked << box.text;
    EXPECT_TRUE(asked.join(QLatin1Char('\n')).contains(QStringLiteral("Açık set dosyası formülleri değişti!")))
        << asked.join('|').toStdString();

    // The formula file holds the rows, each with its matrix row.
    programFolders.dataDir(seen.dataFolder);
    programFolders.referenceSource(false);
    SFORMULAREAD file(problemModel(), nullptr, QStringLiteral("ORNEK1.PKD"), QStringLiteral("ORNEK1"));
    QStringList names;
    for (const BMGIRROW& row : file.ACFBMGIR) {
        names.append(row.BMNAME.trimmed());
        if (names.size() > seen.rowsBefore) { EXPECT_EQ(row.BMULIMIT, QStringLiteral("     2.5000")) << names.last().toStdString(); }
    }
    EXPECT_TRUE(names.contains(ratio)) << names.join('|').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Ikili_Grp"))) << names.join('|').toStdString();
    ASSERT_EQ(seen.added.size(), 3);
    EXPECT_EQ(seen.namesAfter.mid(seen.rowsBefore + 2), seen.added);
    for (const QString& added : seen.added) EXPECT_TRUE(names.contains(added)) << added.toStdString();
    EXPECT_EQ(file.ACFMATRIX.size(), file.ACFBMGIR.size());
    const qsizetype group = names.indexOf(QStringLiteral("Ikili_Grp"));
    ASSERT_GE(group, 0);
    ASSERT_GE(file.ACFMATRIX.value(group).size(), 2);
    EXPECT_EQ(file.ACFMATRIX[group][0].trimmed(), QStringLiteral("1.0000"));
    EXPECT_EQ(file.ACFMATRIX[group][1].trimmed(), QStringLiteral("1.0000"));
}

}  // namespace nutrient_window_run_test
}  // namespace
