// The question about the set's changed formulas ("Açık set dosyası formülleri değişti!") in the running
// program, by clicks and keys on the example set: it is asked exactly when what the formulas' write-back
// would write differs from what their files hold. A set solve that finds the plan the files hold asks
// nothing and no byte changes; one whose plan a file does not hold asks, and "Evet" writes it; a solve
// without an optimum asks nothing; a price typed, then a solve, asks and the file takes the price. A stock
// flag switched in a formula's feedstuff window or in the split window's feedstuff pane is asked about;
// switched twice, it is no change.
#include <gtest/gtest.h>

#include <QMap>
#include <QTest>

#include "core/problem/problem_file_format.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/text/number_text.h"
#include "editing/editing_menus.h"
#include "editing/feedstuff_grid.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/set_life_cycle.h"
#include "multimix/split_window.h"
#include "platform/dbf/dbf_table.h"
#include "tests/common/combo_pick.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/toolbar_clicks.h"

#include "program_run.h"

namespace {
namespace solve_close_question_run_test {

namespace {

using namespace multimix;
using multimixtest::allFormulasWindow;
using multimixtest::feedstuffWindow;

QString dataFile(const multimixtest::ProgramRun& run, const QString& name) {
    return run.env.userRoot() + QStringLiteral("/Data/") + name;
}

// The bytes of the example set's formula files.
QMap<QString, QByteArray> formulaFiles(const multimixtest::ProgramRun& run) {
    QMap<QString, QByteArray> files;
    for (const char* name : {"ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD"})
        files.insert(QLatin1String(name), testsupport::readBytes(dataFile(run, QLatin1String(name))));
    return files;
}

// The grid record of a feedstuff or raw material by its name; 0 when there is none.
int recordNamed(platform::DataGrid* grid, const QString& name) {
    const platform::ArrayServer* server = grid->server();
    for (int rec = 1; server && rec <= server->lastRec(); ++rec)
        if (server->value(rec, QStringLiteral("YMNAME")).toString().trimmed() == name) return rec;
    return 0;
}

// The window shown put away with "Pencere" > "Kapat...", then "Dosya" > "Kapat": the set closed with its
// questions; `asked` receives the texts of the boxes shown on the way, `answers` are given to them in turn
// (a question without one is answered "Hayır").
void closeTheSet(multimixtest::ProgramRun& run, QStringList& asked, QList<int> answers = {}) {
    auto shownBefore = std::make_shared<qsizetype>(0);
    run.thenInShell([&run, shownBefore, answers](MM_SSHELLWINDOW* shell) {
        *shownBefore = run.messages.shown.size();
        for (const int answer : answers) run.messages.answer(answer);
        multimixtest::clickMenuBar(shell, QStringLiteral("Pencere"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kapat...")); });
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Dosya")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kapat")); });
    run.thenInShell([&run, &asked, shownBefore](MM_SSHELLWINDOW* shell) {
        EXPECT_TRUE(shell->openSet().AFORMULSET.isEmpty()) << "the set closed";
        for (qsizetype i = *shownBefore; i < run.messages.shown.size(); ++i) asked << run.messages.shown[i].text;
    });
}

// Ctrl+O and the example set chosen in the file dialog.
void openTheSet(multimixtest::ProgramRun& run, testsupport::ScriptedFileDialogs& files) {
    run.thenInShell([&run, &files](MM_SSHELLWINDOW* shell) {
        files.answer(dataFile(run, QStringLiteral("ORNEK.PCK")));
        QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier);
    });
}

// The set solved from the all-formulas window's toolbar; `optimum` receives whether it found one.
void solveTheSet(multimixtest::ProgramRun& run, bool& optimum) {
    run.thenInShell([&optimum](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr) << "the set shows no all-formulas window";
        const int solves = shell->openSet().NMBSOLVES;
        ASSERT_TRUE(testsupport::clickToolbarButton(all->menu(), allformulasmenu::kSolve));
        EXPECT_EQ(shell->openSet().NMBSOLVES, solves + 1) << "solved";
        optimum = shell->openSet().CMBOPTIMUM == QLatin1String("E");
    });
}

void endTheProgram(multimixtest::ProgramRun& run) {
    run.thenInShell([&run](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);  // the program ends
        shell->close();
    });
}

// The saved share of the first feedstuff of a formula file; with `replacement`, that text is put in its
// place, as another program would write it.
QString firstSavedShare(const QString& file, const QString& replacement = QString()) {
    platform::DbfTable table;
    const bool write = !replacement.isNull();
    EXPECT_TRUE(table.open(file, write ? platform::DbfShare::Exclusive : platform::DbfShare::Shared,
                           write ? platform::DbfAccess::ReadWrite : platform::DbfAccess::ReadOnly));
    EXPECT_TRUE(table.goTo(1));
    const QString share = table.fieldGet(pkd::YMKCOZUM).toString();
    if (write) {
        EXPECT_TRUE(table.fieldPut(pkd::YMKCOZUM, replacement));
        EXPECT_TRUE(table.commit());
    }
    table.close();
    return share;
}

// The price of a formula's feedstuff as the formula file (in the data folder) holds it.
QString priceInFile(const QString& fileName, const QString& code, const QString& feedstuff) {
    ProblemModel scratch;
    const SFORMULAREAD formula(scratch, nullptr, fileName, code);
    EXPECT_EQ(formula.RESULT, 1);
    const qsizetype at = formula.ACFYMNAME.indexOf(feedstuff);
    return at >= 0 ? formula.ACFYMGIR[at].YMPRICE.trimmed() : QString();
}

// One session after another on the example set, whose formula files hold the plan of the set's data:
// opened, solved and closed, nothing is asked and no byte changes; a solve without an optimum (100 t of
// Mısır fixed for a set of 23 t; the shared limit's own question answered "Evet") asks nothing about the
// formulas; with a saved share of ORNEK2 that the plan does not hold (another program wrote it), the solve
// asks, "Evet" writes the plan back into ORNEK2, and the next session asks nothing and changes nothing;
// Arpa at 7 in ORNEK3, then a solve: asked, and ORNEK3 holds the price.
TEST(MultiMixProgramSolveQuestion, ASolveAsksOnlyWhenItChangedWhatTheFilesHold) {
    multimixtest::ProgramRun run("PKrmdo=0\n");
    testsupport::ScriptedFileDialogs files;
    QMap<QString, QByteArray> shipped, afterPlan, afterNoOptimum, tampered, rewritten, afterRewritten;
    QStringList askedPlan, askedNoOptimum, askedTampered, askedRewritten, askedEdited;
    bool planOptimum = false, noOptimum = true, tamperedOptimum = false, rewrittenOptimum = false, editedOptimum = false;
    QString shareInFile, shareRewritten, arpaInFile;
    run.thenInShell([&](MM_SSHELLWINDOW*) { shipped = formulaFiles(run); });
    openTheSet(run, files);
    solveTheSet(run, planOptimum);
    closeTheSet(run, askedPlan);
    run.thenInShell([&](MM_SSHELLWINDOW*) { afterPlan = formulaFiles(run); });

    openTheSet(run, files);
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr);
        const int misir = recordNamed(all->BROWSER(), QStringLiteral("Mısır"));
        ASSERT_GT(misir, 0);
        ASSERT_TRUE(testsupport::typeIntoGridCell(all->BROWSER(), 4, misir, QStringLiteral("100")));
    });
    solveTheSet(run, noOptimum);
    closeTheSet(run, askedNoOptimum, {platform::mb::IdYes});
    run.thenInShell([&](MM_SSHELLWINDOW*) {
        afterNoOptimum = formulaFiles(run);
        shareInFile = firstSavedShare(dataFile(run, QStringLiteral("ORNEK2.PKD")), QStringLiteral("     99.999"));
        tampered = formulaFiles(run);
    });

    openTheSet(run, files);
    solveTheSet(run, tamperedOptimum);
    closeTheSet(run, askedTampered, {platform::mb::IdYes});
    run.thenInShell([&](MM_SSHELLWINDOW*) {
        rewritten = formulaFiles(run);
        shareRewritten = firstSavedShare(dataFile(run, QStringLiteral("ORNEK2.PKD")));
    });
    openTheSet(run, files);
    solveTheSet(run, rewrittenOptimum);
    closeTheSet(run, askedRewritten);
    run.thenInShell([&](MM_SSHELLWINDOW*) { afterRewritten = formulaFiles(run); });

    openTheSet(run, files);
    run.thenInShell([](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr);
        testsupport::pickByClick(all->CB_FORMUL_LIST(), 3);
    });
    run.thenInShell([](MM_SSHELLWINDOW* shell) {
        MM_BYM_GIR_WIN* w = feedstuffWindow(shell);
        ASSERT_NE(w, nullptr) << "no feedstuff window for ORNEK3";
        const int arpa = recordNamed(w->BROWSER(), QStringLiteral("Arpa"));
        ASSERT_GT(arpa, 0);
        ASSERT_TRUE(testsupport::typeIntoGridCell(w->BROWSER(), FeedstuffGrid::ColPrice, arpa, QStringLiteral("7")));
        testsupport::pickByClick(w->CB_FORMUL_LIST(), 0);
    });
    solveTheSet(run, editedOptimum);
    closeTheSet(run, askedEdited, {platform::mb::IdYes});
    run.thenInShell([&](MM_SSHELLWINDOW*) {
        arpaInFile = priceInFile(QStringLiteral("ORNEK3.PKD"), QStringLiteral("ORNEK3"), QStringLiteral("Arpa"));
    });
    endTheProgram(run);
    EXPECT_EQ(run.start(), 0);

    EXPECT_TRUE(planOptimum && tamperedOptimum && rewrittenOptimum && editedOptimum);
    EXPECT_FALSE(noOptimum);
    EXPECT_EQ(askedPlan, QStringList()) << "the files hold the plan";
    EXPECT_TRUE(afterPlan == shipped) << "the files keep their bytes";
    EXPECT_EQ(askedNoOptimum, QStringList{sharedLimitsLostQuestion()}) << "no plan, nothing for the formulas";
    EXPECT_TRUE(afterNoOptimum == shipped);
    ASSERT_NE(tampered.value(QStringLiteral("ORNEK2.PKD")), shipped.value(QStringLiteral("ORNEK2.PKD")));
    EXPECT_EQ(askedTampered, QStringList{formulasChangedQuestion()}) << "ORNEK2 does not hold its share";
    EXPECT_EQ(shareRewritten, shareInFile) << "Evet wrote the share back";
    EXPECT_EQ(askedRewritten, QStringList());
    EXPECT_TRUE(afterRewritten == rewritten) << "the files keep their bytes";
    EXPECT_EQ(askedEdited, QStringList{formulasChangedQuestion()});
    EXPECT_EQ(numberTextValue(arpaInFile), 7.0) << arpaInFile.toStdString();
}

// A stock flag of formula 1 switched once asks on closing the set and "Evet" writes it; switched twice it
// asks nothing and the files keep their bytes: in the formula's feedstuff window (the choice of "Tüm
// Formüller" in its formula box puts it away) and in the split window's feedstuff pane (put away by the
// close of the set).
TEST(MultiMixProgramSolveQuestion, AStockFlagSwitchedBackIsNoChange) {
    for (const bool pane : {false, true}) {
        for (const int switches : {1, 2}) {
            SCOPED_TRACE(std::string(pane ? "split window, " : "feedstuff window, ") + std::to_string(switches));
            multimixtest::ProgramRun run("PKrmdo=0\n");
            QMap<QString, QByteArray> before, after;
            QStringList asked;
            run.thenInShell([&](MM_SSHELLWINDOW* shell) {
                before = formulaFiles(run);
                OALL_ING_WIN* all = allFormulasWindow(shell);
                ASSERT_NE(all, nullptr) << "the set opened no window";
                testsupport::pickByClick(all->CB_FORMUL_LIST(), 1);
            });
            if (pane) {
                // The formula's feedstuff window and the all-formulas window put away, so that the shell's
                // own menu shows; the split window from it.
                for (const char* window : {"BYM_GIR_WIN", "OALL_ING_WIN"}) {
                    run.thenInShell([window](MM_SSHELLWINDOW* shell) {
                        ASSERT_NE(shell->GETDWINDOW(QString::fromLatin1(window)), nullptr) << window;
                        multimixtest::clickMenuBar(shell, QStringLiteral("Pencere"));
                    });
                    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kapat...")); });
                }
                run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Tüm Formüller")); });
                run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Tek Formül Verileri")); });
                run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Yem Maddesi + Besin Maddesi")); });
                run.thenInShell([switches](MM_SSHELLWINDOW* shell) {
                    auto* w = qobject_cast<MM_SPLIT_SCREEN_WIND*>(shell->GETDWINDOW(splitWindowClass()));
                    ASSERT_NE(w, nullptr) << "the menu item opened no split window";
                    testsupport::selectGridCell(w->feedstuffPane()->BROWSER1(), FeedstuffGrid::ColPrice, 2);
                    for (int i = 0; i < switches; ++i)
                        ASSERT_TRUE(w->feedstuffPane()->runCommand(QStringLiteral("YMSTOKKONT")));
                });
            } else {
                run.thenInShell([switches](MM_SSHELLWINDOW* shell) {
                    MM_BYM_GIR_WIN* w = feedstuffWindow(shell);
                    ASSERT_NE(w, nullptr) << "no feedstuff window for formula 1";
                    testsupport::selectGridCell(w->BROWSER(), FeedstuffGrid::ColPrice, 2);
                    for (int i = 0; i < switches; ++i) ASSERT_TRUE(w->menu()->chooseCommand(editingmenu::kYmStock));
                    testsupport::pickByClick(w->CB_FORMUL_LIST(), 0);
                });
            }
            closeTheSet(run, asked, switches == 1 ? QList<int>{platform::mb::IdYes} : QList<int>{});
            run.thenInShell([&](MM_SSHELLWINDOW*) { after = formulaFiles(run); });
            endTheProgram(run);
            EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10"), dataFile(run, QStringLiteral("ORNEK.PCK"))}), 0);

            if (switches == 1) {
                EXPECT_EQ(asked, QStringList{formulasChangedQuestion()});
                EXPECT_NE(after.value(QStringLiteral("ORNEK1.PKD")), before.value(QStringLiteral("ORNEK1.PKD")))
                    << "Evet wrote the flag";
            } else {
                EXPECT_EQ(asked, QStringList());
                EXPECT_TRUE(after == before) << "the files keep their bytes";
            }
        }
    }
}

}  // namespace

}  // namespace solve_close_question_run_test
}  // namespace
