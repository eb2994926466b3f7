// The editing and analysis commands of the all-formulas window in the running program, by keys and
// clicks: the example set opened with Ctrl+O, a price typed into the grid, a raw material declared
// invalid and valid again from the menu, and the marginal analysis run twice from the menu with its
// dialog filled by keys, each run leaving a result window of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include "controls/icon_push_button.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "multimix/all_formulas_window.h"
#include "multimix/marginal_window.h"
#include "multimix/price_dialogs.h"
#include "tests/common/grid_clicks.h"
#include "tests/multimix/program_run.h"

namespace {
namespace set_editing_run_test {

namespace {

using namespace multimix;

QList<MEKO_ANAL_WIND*> resultWindows(MM_SSHELLWINDOW* shell) {
    QList<MEKO_ANAL_WIND*> windows;
    for (const QPointer<QWidget>& w : shell->childWindows())
        if (auto* r = qobject_cast<MEKO_ANAL_WIND*>(w.data())) windows.append(r);
    return windows;
}

TEST(MultiMixProgramEditing, PriceValidityAndMarginalAnalysisByKeysAndMenus) {
    multimixtest::ProgramRun run;
    testsupport::ScriptedFileDialogs files;
    QPointer<OALL_ING_WIN> window;
    QString typedPrice;
    QStringList formulaPrices;
    QList<bool> validity;
    QList<int> columns;
    QStringList captions;

    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        files.answer(programState().CDATADIR + QStringLiteral("/ORNEK.PCK"));
        QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier);
    });
    run.then([&] {
        MM_SSHELLWINDOW* shell = multimixtest::visibleShell();
        window = shell ? qobject_cast<OALL_ING_WIN*>(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN"))) : nullptr;
        return window && window->isVisible() && window->BROWSER()->server();
    });
    // A price typed into the first row's price cell.
    run.then([&] {
        platform::DataGrid* g = window->BROWSER();
        testsupport::clickGridCell(g, 3, 1);
        QTest::keyClicks(g, QStringLiteral("1"));
        if (!g->cellEditor()) return true;
        QTest::keyClicks(g->cellEditor(), QStringLiteral("2,5"));
        QTest::keyClick(g->cellEditor(), Qt::Key_Return);
        return true;
    });
    run.then([&] {
        const int code = window->BROWSER()->server()->value(1, QStringLiteral("YMKOD")).toInt();
        typedPrice = window->BROWSER()->server()->value(1, QStringLiteral("YMPRICE")).toString();
        for (const auto& o : multimixtest::visibleShell()->openSet().AFORMULOBJ)
            for (const YMGIRROW& row : o->ACFYMGIR)
                if (row.YMKOD == code) formulaPrices.append(row.YMPRICE);
        return true;
    });
    // Invalid and valid again from the menu bar.
    for (int pass = 0; pass < 2; ++pass) {
        run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Yazım")); });
        run.then([] { return multimixtest::clickPopupItem(QStringLiteral("YM Geçerli/Geçersiz Say")); });
        run.then([&] {
            if (QApplication::activePopupWidget()) return false;
            validity.append(multimixtest::visibleShell()->openSet().ATUMYMSTOK.value(0));
            return true;
        });
    }
    // The marginal analysis twice, its dialog filled by keys.
    for (int pass = 0; pass < 2; ++pass) {
        // Back to the all-formulas window (a result window is the active child after the first run).
        run.thenInShell([&](MM_SSHELLWINDOW* shell) {
            if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
                shell->mdiArea()->setActiveSubWindow(frame);
        });
        run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Araçlar")); });
        run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Marjinal Ekonomik Analiz")); });
        run.thenInModal<HMFIYAT_ARALIGI_WIN>([](HMFIYAT_ARALIGI_WIN* d) {
            d->SLE_BFIYATI()->setFocus();
            d->SLE_BFIYATI()->selectAll();
            QTest::keyClicks(d->SLE_BFIYATI(), QStringLiteral("10"));
            QTest::keyClick(d->SLE_BFIYATI(), Qt::Key_Return);
            QTest::keyClicks(d->SLE_SFIYAT(), QStringLiteral("20"));
            QTest::keyClick(d->SLE_SFIYAT(), Qt::Key_Down);
            QTest::keyClicks(d->SLE_AARALIGI(), QStringLiteral("5"));
            QTest::keyClick(d->SLE_AARALIGI(), Qt::Key_Return);
            QTest::mouseClick(d->PB_TAMAMButton(), Qt::LeftButton);
        });
        run.then([&, pass] {
            MM_SSHELLWINDOW* shell = multimixtest::visibleShell();
            if (!shell || QApplication::activeModalWidget()) return false;
            const QList<MEKO_ANAL_WIND*> windows = resultWindows(shell);
            if (windows.size() != pass + 1) return false;
            columns.append(windows.last()->BROWSER()->columnCountGrid());
            captions.append(windows.last()->windowTitle());
            return true;
        });
    }
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        // Leaving the program: yes; any question about the changed formulas: no.
        run.messages.answer(platform::mb::IdYes);
        for (int i = 0; i < 6; ++i) run.messages.answer(platform::mb::IdNo);
        shell->close();
    });

    run.start();
    EXPECT_EQ(typedPrice, "    12.5000");
    ASSERT_FALSE(formulaPrices.isEmpty());
    for (const QString& p : formulaPrices) EXPECT_EQ(p, "    12.5000") << "every formula holding it";
    EXPECT_EQ(validity, QList<bool>({false, true}));
    EXPECT_EQ(columns, QList<int>({6, 6})) << "code, name, price and three trial prices";
    ASSERT_EQ(captions.size(), 2);
    EXPECT_TRUE(captions[0].endsWith("-Marjinal Ekonomik Analiz Sonuçları")) << captions[0].toStdString();
}

}  // namespace

}  // namespace set_editing_run_test
}  // namespace
