// The marginal analysis in the running program when the formulas price a raw material differently: the
// example set opened with Ctrl+O, Arpa's price typed as 7 into ORNEK3's feedstuff window (ORNEK2 keeps
// the reference price), the set solved from the all-formulas toolbar, then the analysis of Mısır run from
// the menu from its unchanged price on. The total of the analysis's first step is the cost of the plan
// the set solve found (no shared stock limits: every formula at its own least cost), as the grid and
// GLPK give it, and the result window says which unit each caption line is in.
#include <gtest/gtest.h>

#include <glpk.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include "controls/icon_push_button.h"
#include "core/gui/toolbar_base.h"
#include "core/program_state.h"
#include "core/set/mb_optimizer.h"
#include "core/set/multimix_state.h"
#include "core/text/number_text.h"
#include "editing/feedstuff_grid.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "multimix/feedstuff_window.h"
#include "multimix/marginal_window.h"
#include "multimix/price_dialogs.h"
#include "platform/grid/array_server.h"
#include "tests/common/combo_pick.h"
#include "tests/common/grid_clicks.h"
#include "tests/fixtures/lp/feed_lp.h"
#include "tests/fixtures/lp/model_glpk.h"

#include "program_run.h"

namespace {
namespace marginal_program_test {

namespace {

using namespace multimix;

OALL_ING_WIN* allFormulasWindow(MM_SSHELLWINDOW* shell) {
    return qobject_cast<OALL_ING_WIN*>(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
}

MM_BYM_GIR_WIN* feedstuffWindow(MM_SSHELLWINDOW* shell) {
    return qobject_cast<MM_BYM_GIR_WIN*>(shell->GETDWINDOW(QStringLiteral("BYM_GIR_WIN")));
}

MEKO_ANAL_WIND* resultWindow(MM_SSHELLWINDOW* shell) {
    for (const QPointer<QWidget>& w : shell->childWindows())
        if (auto* r = qobject_cast<MEKO_ANAL_WIND*>(w.data())) return r;
    return nullptr;
}

// The record of the row whose trimmed name is `name`; 0 when there is none.
int recordOf(const platform::ArrayServer* server, const QString& name) {
    for (int rec = 1; rec <= server->lastRec(); ++rec)
        if (server->value(rec, QStringLiteral("YMNAME")).toString().trimmed() == name) return rec;
    return 0;
}

// GLPK's least cost of the open set's program (tons x price) in money.
double glpkCost(const MultiMixState& s) {
    const LinearProgram lp = MB_ROPTIMIZER::MODEL(s).lp;
    glp_prob* g = modelglpk::toGlpk(lp);
    const feedlp::GlpkResult r = feedlp::solveWithGlpk(g, lp.NYMCOLS, true);
    glp_delete_prob(g);
    EXPECT_EQ(r.status, GLP_OPT);
    return r.objective * s.NPRICEFACTOR;
}

struct Seen {
    QString arpaInOrnek3, arpaInOrnek2;
    double gridTotal = 0.0, oracle = 0.0;
    QString costBox;
    QString startPrice;
    QStringList step1;
    QString title, unitsLine;
};

}  // namespace

TEST(MultiMixProgramMarginal, TheAnalysisCostsEachFormulasTonsAtItsOwnPrice) {
    multimixtest::ProgramRun run;
    testsupport::ScriptedFileDialogs files;
    Seen seen;
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        files.answer(programState().CDATADIR + QStringLiteral("/ORNEK.PCK"));
        QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr) << "the set opened no window";
        testsupport::pickByClick(all->CB_FORMUL_LIST(), 3);  // " 3.- ORNEK3"
    });
    // Arpa at 7 in ORNEK3, then back to the all-formulas window.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        MM_BYM_GIR_WIN* w = feedstuffWindow(shell);
        ASSERT_NE(w, nullptr) << "no feedstuff window for ORNEK3";
        const int arpa = recordOf(w->BROWSER()->server(), QStringLiteral("Arpa"));
        ASSERT_GT(arpa, 0) << "ORNEK3 holds Arpa";
        ASSERT_TRUE(testsupport::typeIntoGridCell(w->BROWSER(), FeedstuffGrid::ColPrice, arpa, QStringLiteral("7")));
        seen.arpaInOrnek3 = w->BROWSER()->server()->value(arpa, QStringLiteral("YMPRICE")).toString();
        testsupport::pickByClick(w->CB_FORMUL_LIST(), 0);
    });
    // The set solved from the toolbar.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr);
        const MultiMixState& s = shell->openSet();
        for (int k = 0; k < s.AMBYMNAMES.size(); ++k)
            if (s.AMBYMNAMES[k] == QStringLiteral("ORNEK2_Arpa")) seen.arpaInOrnek2 = s.AMBYMGIR[k].YMPRICE;
        TOOLBAR* toolbar = all->menu()->toolbar();
        ASSERT_NE(toolbar, nullptr);
        QTest::mouseClick(toolbar->widgetForAction(toolbar->buttonAction(allformulasmenu::kSolve)), Qt::LeftButton);
    });
    run.then([&] {
        MM_SSHELLWINDOW* shell = multimixtest::visibleShell();
        OALL_ING_WIN* all = shell ? allFormulasWindow(shell) : nullptr;
        if (!all || QApplication::activeModalWidget() || shell->openSet().CMBOPTIMUM != QLatin1String("E")) return false;
        const MultiMixState& s = shell->openSet();
        seen.gridTotal = s.NMBCOST;
        seen.costBox = all->SLE_COZUM_MAL()->text();
        seen.oracle = glpkCost(s);
        // Mısır's row, then the analysis from the menu.
        const int misir = recordOf(all->BROWSER()->server(), QStringLiteral("Mısır"));
        EXPECT_GT(misir, 0);
        testsupport::selectGridCell(all->BROWSER(), 2, misir);
        testsupport::clickMenuBar(shell, QStringLiteral("Araçlar"));
        return true;
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Marjinal Ekonomik Analiz")); });
    // From the unchanged price, three steps of 1.
    run.thenInModal<HMFIYAT_ARALIGI_WIN>([&](HMFIYAT_ARALIGI_WIN* d) {
        seen.startPrice = d->SLE_BFIYATI()->text();
        const QString end = QString::number(numberTextValue(seen.startPrice) + 2.0, 'f', 3);
        d->SLE_SFIYAT()->setFocus();
        QTest::keyClicks(d->SLE_SFIYAT(), end);
        QTest::keyClick(d->SLE_SFIYAT(), Qt::Key_Return);
        QTest::keyClicks(d->SLE_AARALIGI(), QStringLiteral("1"));
        QTest::keyClick(d->SLE_AARALIGI(), Qt::Key_Return);
        QTest::mouseClick(d->PB_TAMAMButton(), Qt::LeftButton);
    });
    run.then([&] {
        MM_SSHELLWINDOW* shell = multimixtest::visibleShell();
        MEKO_ANAL_WIND* results = shell && !QApplication::activeModalWidget() ? resultWindow(shell) : nullptr;
        if (!results || !results->isVisible()) return false;
        seen.title = results->windowTitle();
        if (!results->steps().isEmpty()) seen.step1 = results->steps().constFirst();
        seen.unitsLine = results->unitsLine() && results->unitsLine()->isVisible() ? results->unitsLine()->text() : QString();
        return true;
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);  // the program ends
        for (int i = 0; i < 4; ++i) run.messages.answer(platform::mb::IdNo);  // the formulas stay as they are
        shell->close();
    });
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(seen.arpaInOrnek3, QStringLiteral("      7.000"));
    EXPECT_GT(numberTextValue(seen.arpaInOrnek2), 7.5) << "ORNEK2 keeps its own price of Arpa";
    EXPECT_NEAR(seen.gridTotal, seen.oracle, 0.005) << "the grid's total is the optimum";
    EXPECT_EQ(seen.costBox.trimmed(), QString::number(seen.gridTotal, 'f', 2));
    EXPECT_EQ(seen.title, QStringLiteral("Mısır-Marjinal Ekonomik Analiz Sonuçları"));
    ASSERT_EQ(seen.step1.size(), 4);
    EXPECT_NEAR(numberTextValue(seen.step1[0]), numberTextValue(seen.startPrice), 0.005);
    EXPECT_NEAR(numberTextValue(seen.step1[2]), seen.oracle, 0.005 + 1e-9)
        << "at the unchanged price the analysis costs the plan the set solve found";
    EXPECT_EQ(seen.unitsLine, QStringLiteral("Başlık satırları: 1. deneme fiyatı, Krş/Kg; 2. Mısır maliyeti, ton x Krş/Kg "
                                             "(birim çarpanı uygulanmadan); 3. setin toplam maliyeti, TL. Hücreler: ton."))
        << "the raw material's cost is tons x price, the set's in TL";
}

}  // namespace marginal_program_test
}  // namespace
