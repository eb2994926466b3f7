// A set made in the running program by a user: "Yeni..." with two example formulas ticked (one by Space,
// one by a click on its box), amounts typed, "Kaydet" under a name, a third formula added through
// "Formül Ekle-Çıkar", the set closed with its question; then the program started again on the set file
// from the command line shows the same set.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>

#include "controls/icon_push_button.h"
#include "core/gui/list_view_ext.h"
#include "core/program_state.h"
#include "core/tables/formula_code_table.h"
#include "multimix/check_list_dialogs.h"
#include "multimix/production_amounts.h"
#include "multimix/set_life_cycle.h"
#include "multimix/set_saving.h"
#include "tests/common/grid_clicks.h"
#include "tests/multimix/list_view_clicks.h"

#include "program_run.h"

namespace {

using namespace multimix;

using listviewclicks::clickCheckBox;

// Types an amount into row `row` of the amounts grid and stores it with Enter.
void typeAmount(FPROD_IMP_WIND* d, int row, const QString& text) {
    testsupport::clickGridCell(d->BROWSER(), 2, row);
    QTest::keyClicks(d->BROWSER(), text.left(1));
    QLineEdit* editor = d->BROWSER()->cellEditor();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

// The shell's own caption (a maximised child window adds its title in brackets).
QString ownCaption(const QWidget* shell) { return shell->windowTitle().section(QStringLiteral(" - ["), 0, 0); }

// The all-formulas window, active with its own menu, is closed by "Pencere", "Kapat...": the shell's
// menu comes back.
void closeAllFormulasWindow(multimixtest::ProgramRun& run) {
    run.thenInShell([](SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, "Pencere"); });
    run.then([] { return multimixtest::clickPopupItem("Kapat..."); });
}

QStringList rowsOf(const QList<SETROW>& set) {
    QStringList rows;
    for (const SETROW& r : set) rows.append(r.KNAME + '|' + r.PAMOUNT + '|' + r.DFPAN);
    return rows;
}

TEST(MultiMixSetProgram, ANewSetMadeSavedExtendedClosedAndOpenedAgain) {
    multimixtest::ProgramRun run;
    QString setPath, newCaption, savedCaption, closedCaption;
    QStringList madeRows, extendedRows;
    bool windowAfterNew = false, changedAfterAdd = false;

    // The single-mix program has filed its example formulas in the register.
    run.thenInShell([&](SSHELLWINDOW* shell) {
        ASSERT_TRUE(CREAFKODDBF(programState().CUSERROOT + "/PVNFEEDKOD.DBF"));
        setPath = programState().CDATADIR + "/DENEME.PCK";
        multimixtest::clickMenuBar(shell, "Dosya");
    });
    run.then([] { return multimixtest::clickPopupItem("Yeni..."); });
    run.thenInModal<KYF_KOD_SECIM>([](KYF_KOD_SECIM* d) {
        QTest::keyClick(d->list(), Qt::Key_Space);  // ORNEK1, the current item
        clickCheckBox(d->list(), 2);                // ORNEK2
        QTest::keyClicks(d->SLE_TANIM(), "Deneme seti");
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    run.thenInModal<FPROD_IMP_WIND>([](FPROD_IMP_WIND* d) {
        typeAmount(d, 1, "2,5");
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        newCaption = ownCaption(shell);
        madeRows = rowsOf(multiMixState().AFORMULSET);
        windowAfterNew = shell->GETDWINDOW("OALL_ING_WIN") != nullptr;
    });
    closeAllFormulasWindow(run);
    run.thenInShell([](SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, "Dosya"); });
    run.then([] { return multimixtest::clickPopupItem("Kaydet"); });
    run.thenInModal<YENIDOSYAWINDOW>([](YENIDOSYAWINDOW* d) {
        QTest::keyClicks(d->edit(), "DENEME");
        QTest::keyClick(d->edit(), Qt::Key_Return);
    });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        savedCaption = ownCaption(shell);
        multimixtest::clickMenuBar(shell, "Araçlar");
    });
    run.then([] { return multimixtest::clickPopupItem("Formül Ekle-Çıkar"); });
    run.thenInModal<FEKLE_CIKAR_DWIN>([](FEKLE_CIKAR_DWIN* d) { QTest::mouseClick(d->addButton(), Qt::LeftButton); });
    run.thenInModal<FEKLE_DWIND>([](FEKLE_DWIND* d) {
        QTest::keyClick(d->list(), Qt::Key_Space);  // ORNEK3, the first candidate
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    run.thenInModal<FEKLE_CIKAR_DWIN>([](FEKLE_CIKAR_DWIN* d) { QTest::mouseClick(d->okButton(), Qt::LeftButton); });
    run.thenInModal<FPROD_IMP_WIND>([](FPROD_IMP_WIND* d) {
        typeAmount(d, 3, "4");
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    run.thenInShell([&](SSHELLWINDOW*) {
        extendedRows = rowsOf(multiMixState().AFORMULSET);
        changedAfterAdd = multiMixState().LSETDEG;
    });
    closeAllFormulasWindow(run);
    run.thenInShell([&](SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);  // save the changed set file
        multimixtest::clickMenuBar(shell, "Dosya");
    });
    run.then([] { return multimixtest::clickPopupItem("Kapat"); });
    run.thenInShell([&](SSHELLWINDOW* shell) {
        closedCaption = ownCaption(shell);
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(newCaption, "Pelvan_Cok 1.1 - Adsız");
    EXPECT_EQ(madeRows, (QStringList{"ORNEK1|2.500|ORNEK1.PKD", "ORNEK2|1.000|ORNEK2.PKD"}));
    EXPECT_TRUE(windowAfterNew);
    EXPECT_EQ(savedCaption, "Pelvan_Cok 1.1 - DENEME.PCK");
    EXPECT_EQ(extendedRows,
              (QStringList{"ORNEK1|2.500|ORNEK1.PKD", "ORNEK2|1.000|ORNEK2.PKD", "ORNEK3|4.000|ORNEK3.PKD"}));
    EXPECT_TRUE(changedAfterAdd);
    EXPECT_EQ(closedCaption, "Pelvan_Cok 1.1 - Çoklu Karma Yem Formülü Hazırlama Programı");
    QStringList boxes;
    for (const auto& m : run.messages.shown) boxes.append(m.text);
    EXPECT_EQ(boxes, (QStringList{setChangedQuestion("DENEME.PCK"), exitQuestion()}));

    // Started again on the set file.
    QStringList reopenedRows;
    QString reopenedCaption, description;
    bool windowShown = false;
    run.thenInShell([&](SSHELLWINDOW* shell) {
        reopenedCaption = ownCaption(shell);
        reopenedRows = rowsOf(multiMixState().AFORMULSET);
        description = multiMixState().CSETDESC;
        QWidget* window = shell->GETDWINDOW("OALL_ING_WIN");
        windowShown = window && window->isVisible();
    });
    closeAllFormulasWindow(run);
    run.thenInShell([&](SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_EQ(run.start({"Pelvan_Riz10", setPath}), 0);
    EXPECT_EQ(reopenedCaption, "Pelvan_Cok 1.1 - DENEME.PCK");
    EXPECT_EQ(reopenedRows, extendedRows);
    EXPECT_EQ(description, "Deneme seti");
    EXPECT_TRUE(windowShown);
}

}  // namespace
