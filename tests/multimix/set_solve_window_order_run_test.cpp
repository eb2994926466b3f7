// The set solve in the running program, on the roads a user takes: formula 1's feedstuff window open behind
// the all-formulas window "Tüm Formül Yem Maddeleri", in which the user works, the set solved with the
// window's toolbar button and with its menu "Araçlar" > "Çözüm", with an optimum and without one (100 t of
// Mısır fixed for a set of 23 t; the box "Optimum Çözüm Bulunamadı." shown for real and closed with the
// keyboard). Afterwards the all-formulas window is still the one in front, with the focus, and the
// feedstuff window stays behind it.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>

#include "multimix/all_formulas_menus.h"
#include "tests/common/combo_pick.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/toolbar_clicks.h"

#include "program_run.h"

namespace {
namespace set_solve_window_order_run_test {

using namespace multimix;
using multimixtest::allFormulasWindow;
using multimixtest::feedstuffWindow;

enum class Road { Toolbar, Menu };

struct SolveCase {
    Road road;
    bool optimum;
};

void PrintTo(const SolveCase& c, std::ostream* os) {
    *os << (c.road == Road::Toolbar ? "Toolbar" : "AraclarCozum") << '_' << (c.optimum ? "Optimum" : "NoOptimum");
}

// The program's boxes shown for real, modal over the window that asks, their texts recorded.
class RealBoxes : public platform::MessageService {
public:
    int show(const platform::MessageBoxRequest& request) override {
        texts.append(request.text);
        return boxes_.show(request);
    }
    void tone(int, int) override {}
    QStringList texts;

private:
    platform::QtMessageService boxes_;
};

QMdiSubWindow* frameOf(QWidget* window) { return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr; }

QString titleOf(QMdiSubWindow* frame) { return frame ? frame->windowTitle() : QStringLiteral("<none>"); }

int recordNamed(platform::DataGrid* grid, const QString& name) {
    const platform::ArrayServer* server = grid->server();
    for (int rec = 1; server && rec <= server->lastRec(); ++rec)
        if (server->value(rec, QStringLiteral("YMNAME")).toString().trimmed() == name) return rec;
    return 0;
}

class ASetSolve : public ::testing::TestWithParam<SolveCase> {};

TEST_P(ASetSolve, LeavesTheAllFormulasWindowInFrontWithTheFocus) {
    const SolveCase c = GetParam();
    multimixtest::ProgramRun run("PKrmdo=0\n");
    RealBoxes boxes;
    QString frontAfter, focusAfter;
    QStringList orderAfter;
    bool focusInAll = false;
    QString optimumState;

    run.thenInShell([](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        ASSERT_NE(all, nullptr) << "the set opened no window";
        testsupport::pickByClick(all->CB_FORMUL_LIST(), 1);
    });
    // Back to the all-formulas window (as its entry in "Pencere" does), Mısır fixed at 100 t there for a
    // solve without an optimum.
    run.thenInShell([c](MM_SSHELLWINDOW* shell) {
        ASSERT_NE(feedstuffWindow(shell), nullptr) << "no feedstuff window for formula 1";
        OALL_ING_WIN* all = allFormulasWindow(shell);
        shell->mdiArea()->setActiveSubWindow(frameOf(all));
        all->BROWSER()->setFocus();
        if (!c.optimum) {
            const int misir = recordNamed(all->BROWSER(), QStringLiteral("Mısır"));
            ASSERT_GT(misir, 0);
            ASSERT_TRUE(testsupport::typeIntoGridCell(all->BROWSER(), 4, misir, QStringLiteral("100")));
        }
    });
    // The solve, with the program's boxes shown for real while it runs.
    if (c.road == Road::Toolbar) {
        run.thenInShell([&boxes](MM_SSHELLWINDOW* shell) {
            OALL_ING_WIN* all = allFormulasWindow(shell);
            ASSERT_EQ(shell->mdiArea()->activeSubWindow(), frameOf(all));
            const platform::ScopedMessageService real(&boxes);
            ASSERT_TRUE(testsupport::clickToolbarButton(all->menu(), allformulasmenu::kSolve));
        });
    } else {
        run.thenInShell([](MM_SSHELLWINDOW* shell) {
            ASSERT_EQ(shell->mdiArea()->activeSubWindow(), frameOf(allFormulasWindow(shell)));
            multimixtest::clickMenuBar(shell, QStringLiteral("Araçlar"));
        });
        run.then([&boxes] {
            const platform::ScopedMessageService real(&boxes);
            return multimixtest::clickPopupItem(QStringLiteral("Çözüm"));
        });
    }
    if (!c.optimum)
        run.thenInModal<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        QApplication::processEvents();
        optimumState = shell->openSet().CMBOPTIMUM;
        frontAfter = titleOf(shell->mdiArea()->activeSubWindow());
        for (QMdiSubWindow* frame : shell->mdiArea()->subWindowList(QMdiArea::StackingOrder)) orderAfter << titleOf(frame);
        QWidget* focus = QApplication::focusWidget();
        focusAfter = focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("<none>");
        focusInAll = allFormulasWindow(shell) && allFormulasWindow(shell)->isAncestorOf(focus);
        run.messages.answer(platform::mb::IdYes);  // the program ends
        if (!c.optimum) run.messages.answer(platform::mb::IdYes);  // the shared limit goes with the set
        run.messages.answer(platform::mb::IdNo);                   // the formulas are not saved
        shell->close();
    });
    EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10"), run.env.userRoot() + QStringLiteral("/Data/ORNEK.PCK")}), 0);

    EXPECT_EQ(optimumState, c.optimum ? QStringLiteral("E") : QStringLiteral("H"));
    EXPECT_EQ(boxes.texts, c.optimum ? QStringList() : QStringList{noOptimumText()});
    const QString all = QStringLiteral("Tüm Formül Yem Maddeleri");
    EXPECT_EQ(frontAfter, all);
    EXPECT_EQ(orderAfter, (QStringList{QStringLiteral("Yem Maddesi Verileri Giriş"), all})) << "the feedstuff window behind";
    EXPECT_TRUE(focusInAll) << "the focus is in " << focusAfter.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothRoadsWithAndWithoutAnOptimum, ASetSolve,
                         ::testing::Values(SolveCase{Road::Toolbar, true}, SolveCase{Road::Toolbar, false},
                                           SolveCase{Road::Menu, true}, SolveCase{Road::Menu, false}),
                         ::testing::PrintToStringParamName());

}  // namespace set_solve_window_order_run_test
}  // namespace
