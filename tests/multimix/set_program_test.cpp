// A set made in the running program by a user: "Yeni..." with two example formulas ticked (one by Space,
// one by a click on its box), amounts typed, "Kaydet" under a name, a third formula added through
// "Formül Ekle-Çıkar", the set closed with its question; then the program started again on the set file
// from the command line shows the same set.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiArea>

#include "controls/icon_push_button.h"
#include "core/gui/list_view_ext.h"
#include "core/program_state.h"
#include "core/tables/formula_code_table.h"
#include "multimix/all_formulas_window.h"
#include "multimix/main_menu.h"
#include "multimix/check_list_dialogs.h"
#include "multimix/production_amounts.h"
#include "multimix/set_life_cycle.h"
#include "core/set/set_file.h"
#include "multimix/set_building.h"
#include "multimix/set_saving.h"
#include "platform/dbf/dbf_table.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/test_support.h"
#include "tests/multimix/list_view_clicks.h"

#include "program_run.h"

namespace {
namespace set_program_test {

namespace {

using namespace multimix;

using listviewclicks::clickCheckBox;

// The shell's own caption (a maximised child window adds its title in brackets).
QString ownCaption(const QWidget* shell) { return shell->windowTitle().section(QStringLiteral(" - ["), 0, 0); }

// The all-formulas window, active with its own menu, is closed by "Pencere", "Kapat...": the shell's
// menu comes back.
void closeAllFormulasWindow(multimixtest::ProgramRun& run) {
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, "Pencere"); });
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

    // The program's first start has filed the example formulas in the register.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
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
        ASSERT_TRUE(testsupport::typeIntoGridCell(d->BROWSER(), 2, 1, "2,5"));
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        newCaption = ownCaption(shell);
        madeRows = rowsOf(shell->openSet().AFORMULSET);
        windowAfterNew = shell->GETDWINDOW("OALL_ING_WIN") != nullptr;
    });
    closeAllFormulasWindow(run);
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, "Dosya"); });
    run.then([] { return multimixtest::clickPopupItem("Kaydet"); });
    run.thenInModal<YENIDOSYAWINDOW>([](YENIDOSYAWINDOW* d) {
        QTest::keyClicks(d->edit(), "DENEME");
        QTest::keyClick(d->edit(), Qt::Key_Return);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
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
        ASSERT_TRUE(testsupport::typeIntoGridCell(d->BROWSER(), 2, 3, "4"));
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        extendedRows = rowsOf(shell->openSet().AFORMULSET);
        changedAfterAdd = shell->openSet().LSETDEG;
    });
    closeAllFormulasWindow(run);
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);  // save the changed set file
        multimixtest::clickMenuBar(shell, "Dosya");
    });
    run.then([] { return multimixtest::clickPopupItem("Kapat"); });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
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
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        reopenedCaption = ownCaption(shell);
        reopenedRows = rowsOf(shell->openSet().AFORMULSET);
        description = shell->openSet().CSETDESC;
        QWidget* window = shell->GETDWINDOW("OALL_ING_WIN");
        windowShown = window && window->isVisible();
    });
    closeAllFormulasWindow(run);
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_EQ(run.start({"Pelvan_Riz10", setPath}), 0);
    EXPECT_EQ(reopenedCaption, "Pelvan_Cok 1.1 - DENEME.PCK");
    EXPECT_EQ(reopenedRows, extendedRows);
    EXPECT_EQ(description, "Deneme seti");
    EXPECT_TRUE(windowShown);
}

// The multi-mix program started first on a fresh install: its start files the example formulas in the
// register as the single-mix program's start does, so "Yeni..." lists them; the two never solved and
// saved are greyed, with the reason.
TEST(MultiMixSetProgram, OnAFreshInstallNewListsTheExampleFormulasAndGreysTheUnsolved) {
    multimixtest::ProgramRun run;
    bool registerAtStart = false;
    QStringList listed, tips;
    QList<bool> tickable;
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        registerAtStart = QFileInfo::exists(run.env.userRoot() + "/PVNFEEDKOD.DBF");
        multimixtest::clickMenuBar(shell, "Dosya");
    });
    run.then([] { return multimixtest::clickPopupItem("Yeni..."); });
    run.thenInModal<KYF_KOD_SECIM>([&](KYF_KOD_SECIM* d) {
        for (int i = 1; i <= d->itemCount(); ++i) {
            listed.append(d->list()->topLevelItem(i - 1)->text(1) + '|' + d->list()->topLevelItem(i - 1)->text(2));
            tickable.append(d->isTickable(i));
            tips.append(d->list()->topLevelItem(i - 1)->toolTip(1));
        }
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_EQ(run.start(), 0);

    EXPECT_TRUE(registerAtStart);
    EXPECT_EQ(listed, (QStringList{"ORNEK1|ORNEK1.PKD", "ORNEK2|ORNEK2.PKD", "ORNEK3|ORNEK3.PKD", "ORNEK4|ORNEK4.PKD",
                                   "ORNEK5|ORNEK5.PKD"}));
    EXPECT_EQ(tickable, (QList<bool>{true, true, true, false, false}));
    EXPECT_EQ(tips, (QStringList{"", "", "", noSavedSolutionText("ORNEK4"), noSavedSolutionText("ORNEK5")}));
    QStringList boxes;
    for (const auto& m : run.messages.shown) boxes.append(m.text);
    EXPECT_EQ(boxes, QStringList{exitQuestion()}) << "no \"PVNFEEDKOD.DBF dosyası yok..!\"";
}

// A new set whose build reads fewer than two formulas leaves nothing behind: the next "Yeni..." asks no
// question about saving it, and the menus are those of no set.
TEST(MultiMixSetProgram, ANewSetThatWasNotBuiltLeavesNoSetBehind) {
    multimixtest::ProgramRun run;
    // A register of one example formula and one file that is no formula.
    const QString root = run.env.userRoot();
    ASSERT_TRUE(QDir().mkpath(root + "/Data"));
    ASSERT_TRUE(testsupport::writeBytes(root + "/Data/BOZUK.PKD", "bu bir veri dosyası değil"));
    {
        ASSERT_TRUE(platform::DbfTable::create(root + "/PVNFEEDKOD.DBF", formulaCodeFields()));
        platform::DbfTable table;
        ASSERT_TRUE(table.open(root + "/PVNFEEDKOD.DBF"));
        for (const char* code : {"ORNEK1", "BOZUK"}) {
            table.appendBlank();
            table.fieldPut("FEED_KOD", QString::fromLatin1(code));
            table.fieldPut("DATA_FNAME", QString::fromLatin1(code) + ".PKD");
        }
    }
    struct State {
        bool newSet = true;
        qsizetype rows = -1;
        QList<bool> items;  // Kapat, Kaydet, Farklı Kaydet, Yem Maddeleri, Formül Ekle-Çıkar, Üretim Miktarı
        QString caption;
    } after;
    bool choiceAgain = false;
    auto newSet = [&run] {
        run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, "Dosya"); });
        run.then([] { return multimixtest::clickPopupItem("Yeni..."); });
    };
    newSet();
    run.thenInModal<KYF_KOD_SECIM>([](KYF_KOD_SECIM* d) {
        QTest::keyClick(d->list(), Qt::Key_Space);  // BOZUK
        clickCheckBox(d->list(), 2);                // ORNEK1
        QTest::keyClicks(d->SLE_TANIM(), "Deneme");
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    run.thenInModal<FPROD_IMP_WIND>([&run](FPROD_IMP_WIND* d) {
        ASSERT_TRUE(testsupport::typeIntoGridCell(d->BROWSER(), 2, 1, "2"));
        run.messages.answer(platform::mb::IdOk);  // BOZUK.PKD cannot be opened
        run.messages.answer(platform::mb::IdNo);  // "Buna rağmen, devam edilsin mi?"
        run.messages.answer(platform::mb::IdOk);  // "yeter sayıda formül okunmadı..."
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        const MultiMixState& s = shell->openSet();
        after.newSet = s.LSETNEW;
        after.rows = s.AFORMULSET.size();
        for (int id : {mainmenu::kClose, mainmenu::kSave, mainmenu::kSaveAs, mainmenu::kAllFeedstuffs,
                       mainmenu::kAddRemove, mainmenu::kAmounts})
            after.items.append(shell->shellMenu()->isItemEnabled(id));
        after.caption = ownCaption(shell);
    });
    newSet();
    run.thenInModal<KYF_KOD_SECIM>([&](KYF_KOD_SECIM* d) {
        choiceAgain = true;
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_EQ(run.start(), 0);

    EXPECT_FALSE(after.newSet);
    EXPECT_EQ(after.rows, 0);
    EXPECT_EQ(after.items, QList<bool>(6, false));
    EXPECT_EQ(after.caption, "Pelvan_Cok 1.1 - Çoklu Karma Yem Formülü Hazırlama Programı");
    EXPECT_TRUE(choiceAgain);
    QStringList boxes;
    for (const auto& m : run.messages.shown) boxes.append(m.text);
    ASSERT_EQ(boxes.size(), 4) << boxes.join('|').toStdString();
    EXPECT_TRUE(boxes[0].startsWith("BOZUK.PKD veri dosyası açılamadı! : "));
    EXPECT_EQ(boxes[1], formulaNotReadText("BOZUK", "BOZUK.PKD"));
    EXPECT_EQ(boxes[2], notEnoughReadText());
    EXPECT_EQ(boxes[3], exitQuestion()) << "no \"" << saveNewSetQuestion().toStdString() << "\"";
}

// Changes of the example set's composition and amounts that were refused or cancelled leave nothing to
// save: amounts refused and then cancelled, a formula removed in "Formül Ekle-Çıkar" and the dialog
// cancelled, and a removal confirmed whose rebuild the user refused (No to losing a shared stock limit).
// Closing the set asks no "Açık dosya verileri değişmiş" question.
TEST(MultiMixSetProgram, RefusedAndCancelledChangesOfTheSetLeaveNothingToAsk) {
    multimixtest::ProgramRun run;
    QStringList rowsBefore, rowsAfter;
    bool changedAfter = true;
    // Removes the third formula in the dialog by a tick and "Formül çıkar".
    const auto removeThird = [](FEKLE_CIKAR_DWIN* d) {
        d->list()->setCurrentItem(d->list()->topLevelItem(2));
        QTest::keyClick(d->list(), Qt::Key_Space);
        QTest::mouseClick(d->removeButton(), Qt::LeftButton);
        ASSERT_EQ(d->list()->topLevelItemCount(), 2);
    };
    const auto fromToolsMenu = [&run](const char* item) {
        run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, "Araçlar"); });
        run.then([item] { return multimixtest::clickPopupItem(QString::fromUtf8(item)); });
    };
    // A shared stock limit typed into the all-formulas grid; the window put away.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        rowsBefore = rowsOf(shell->openSet().AFORMULSET);
        auto* all = qobject_cast<OALL_ING_WIN*>(shell->GETDWINDOW("OALL_ING_WIN"));
        ASSERT_NE(all, nullptr) << "the set opened no window";
        ASSERT_TRUE(testsupport::typeIntoGridCell(all->BROWSER(), 6, 1, "9"));
    });
    closeAllFormulasWindow(run);
    // Amounts: 0 refused, then "İptal".
    fromToolsMenu("Üretim Miktarını Değiştir");
    run.thenInModal<FPROD_IMP_WIND>([](FPROD_IMP_WIND* d) {
        ASSERT_TRUE(testsupport::typeIntoGridCell(d->BROWSER(), 2, 1, "0"));
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    run.thenInModal<FPROD_IMP_WIND>([](FPROD_IMP_WIND* d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); });
    // A removal, then "İptal".
    fromToolsMenu("Formül Ekle-Çıkar");
    run.thenInModal<FEKLE_CIKAR_DWIN>([&](FEKLE_CIKAR_DWIN* d) {
        removeThird(d);
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    });
    // A removal confirmed; the rebuild asks about the shared limit and No refuses it.
    fromToolsMenu("Formül Ekle-Çıkar");
    run.thenInModal<FEKLE_CIKAR_DWIN>([&](FEKLE_CIKAR_DWIN* d) {
        removeThird(d);
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    closeAllFormulasWindow(run);
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        rowsAfter = rowsOf(shell->openSet().AFORMULSET);
        changedAfter = shell->openSet().LSETDEG;
        run.messages.answer(platform::mb::IdYes);  // the shared limit goes with the set
        multimixtest::clickMenuBar(shell, "Dosya");
    });
    run.then([] { return multimixtest::clickPopupItem("Kapat"); });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    EXPECT_EQ(run.start({"Pelvan_Riz10", run.env.userRoot() + "/Data/ORNEK.PCK"}), 0);

    EXPECT_EQ(rowsAfter, rowsBefore);
    EXPECT_FALSE(changedAfter);
    QStringList boxes;
    for (const auto& m : run.messages.shown) boxes.append(m.text);
    const QString amounts = boxes.value(0);
    EXPECT_TRUE(amounts.contains("sıfırdan büyük")) << amounts.toStdString();
    EXPECT_EQ(boxes.mid(1), (QStringList{sharedLimitsLostQuestion(), sharedLimitsLostQuestion(), exitQuestion()}))
        << "no \"" << setChangedQuestion("ORNEK.PCK").toStdString() << "\"";
}

}  // namespace

}  // namespace set_program_test
}  // namespace
