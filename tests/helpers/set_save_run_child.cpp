// A second program for the test of "Kay&det" in the running multi-mix program: the program installed in
// a first-run environment of its own, started with the example set, driven by clicks and keys:
//   1. ORNEK2 picked in the all-formulas window's combo box, the price of its first feedstuff typed as 7
//      into its feedstuff window; ORNEK3 picked, the price of "Arpa" typed as 7; back to "Tüm Formüller";
//   2. the set solved from the all-formulas window's toolbar, the window closed;
//   3. "Dosya" > "Kaydet" clicked.
// With "--kill-at <step>" the program kills itself (SIGKILL) just before that step of the save ("rename
// ORNEK3.PKD": between the files of the set), as a crash would. With "--pause-at <step> <file>" it prints
// "PAUSED <step>" just before that step and waits there until <file> exists, as a slow disk would: the
// test starts another program meanwhile.
// Printed on standard output, each line flushed: "ROOT <environment folder>" and "DATA <data folder>" at
// the start, "SHARE <feedstuff>|<percent>" for every feedstuff of ORNEK3 in the set solve, "BOX <text>"
// for every box the program showed, and "SAVED <status bar text>" once "Kaydet" has returned. The
// program then keeps running until it is killed; the environment folder is left for the test to read
// and remove.
#include <QApplication>
#include <QStatusBar>

#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <cstdio>

#include "core/gui/toolbar_base.h"
#include "core/set/augmentation.h"
#include "core/text/number_text.h"
#include "editing/feedstuff_grid.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "multimix/feedstuff_window.h"
#include "multimix/set_saving.h"
#include "tests/common/combo_pick.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/toolbar_clicks.h"
#include "tests/multimix/program_run.h"

namespace {

using namespace multimix;

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

OALL_ING_WIN* allFormulasWindow(MM_SSHELLWINDOW* shell) {
    return qobject_cast<OALL_ING_WIN*>(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
}

multimix::MM_BYM_GIR_WIN* feedstuffWindow(MM_SSHELLWINDOW* shell) {
    return qobject_cast<multimix::MM_BYM_GIR_WIN*>(shell->GETDWINDOW(QStringLiteral("BYM_GIR_WIN")));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype killAt = args.indexOf(QStringLiteral("--kill-at"));
    if (killAt > 0 && killAt + 1 < args.size())
        setSetSaveProbe([step = args[killAt + 1]](const QString& now) {
            if (now == step) std::raise(SIGKILL);
        });
    const qsizetype pauseAt = args.indexOf(QStringLiteral("--pause-at"));
    if (pauseAt > 0 && pauseAt + 2 < args.size())
        setSetSaveProbe([step = args[pauseAt + 1], resume = args[pauseAt + 2]](const QString& now) {
            if (now != step) return;
            say(QStringLiteral("PAUSED ") + step);
            while (!QFileInfo::exists(resume)) QThread::msleep(20);
        });
    multimixtest::ProgramRun run;
    say(QStringLiteral("ROOT ") + run.env.root());
    say(QStringLiteral("DATA ") + run.env.userRoot() + QStringLiteral("/Data"));
    int shown = 0;
    const auto reportBoxes = [&] {
        for (; shown < run.messages.shown.size(); ++shown)
            say(QStringLiteral("BOX ") + QString(run.messages.shown[shown].text).replace(QLatin1Char('\n'), QLatin1Char('|')));
    };

    run.thenInShell([](MM_SSHELLWINDOW* shell) {
        if (OALL_ING_WIN* all = allFormulasWindow(shell)) testsupport::pickByClick(all->CB_FORMUL_LIST(), 2);
    });
    run.thenInShell([](MM_SSHELLWINDOW* shell) {
        multimix::MM_BYM_GIR_WIN* w = feedstuffWindow(shell);
        if (!w) return;
        testsupport::clickGridCell(w->BROWSER(), FeedstuffGrid::ColPrice, 1);
        QTest::keyClicks(w->BROWSER(), QStringLiteral("7"));
        if (w->BROWSER()->cellEditor()) QTest::keyClick(w->BROWSER()->cellEditor(), Qt::Key_Return);
        testsupport::pickByClick(w->CB_FORMUL_LIST(), 3);
    });
    run.thenInShell([](MM_SSHELLWINDOW* shell) {
        multimix::MM_BYM_GIR_WIN* w = feedstuffWindow(shell);
        if (!w) return;
        const platform::ArrayServer* server = w->BROWSER()->server();
        for (int rec = 1; rec <= server->lastRec(); ++rec) {
            if (server->value(rec, QStringLiteral("YMNAME")).toString().trimmed() != QStringLiteral("Arpa")) continue;
            testsupport::clickGridCell(w->BROWSER(), FeedstuffGrid::ColPrice, rec);
            QTest::keyClicks(w->BROWSER(), QStringLiteral("7"));
            if (w->BROWSER()->cellEditor()) QTest::keyClick(w->BROWSER()->cellEditor(), Qt::Key_Return);
        }
        testsupport::pickByClick(w->CB_FORMUL_LIST(), 0);
    });
    run.thenInShell([](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* all = allFormulasWindow(shell);
        if (!all || !testsupport::clickToolbarButton(all->menu(), allformulasmenu::kSolve)) return;
        // ORNEK3's share of the set solve, in percent of its production.
        const MultiMixState& s = shell->openSet();
        double tons = 0.0;
        for (const SETROW& row : s.AFORMULSET)
            if (row.KNAME == QStringLiteral("ORNEK3")) tons = numberTextValue(row.PAMOUNT);
        for (int j = 0; j < s.AMBYMGIR.size() && j < s.AMBYMNAMES.size(); ++j) {
            if (formulaCodeOfRow(s.AMBYMNAMES[j]) != QStringLiteral("ORNEK3") || s.AMBYMGIR[j].YMACOZUM.trimmed().isEmpty())
                continue;
            const double percent = MROUND(numberTextValue(s.AMBYMGIR[j].YMACOZUM) / tons, 3);
            say(QStringLiteral("SHARE ") + ownNameOfRow(s.AMBYMNAMES[j]) + QLatin1Char('|') + numberField(percent, 11, 3).trimmed());
        }
        testsupport::clickToolbarButton(all->menu(), allformulasmenu::kClose);
    });
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Dosya")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kaydet")); });
    // Once "Kaydet" has told its outcome: the status text of a save, or a box.
    run.then([&] {
        MM_SSHELLWINDOW* shell = multimixtest::visibleShell();
        if (!shell || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
        const QString status = shell->statusBar()->currentMessage();
        if (status != setSavedText() && shown == run.messages.shown.size()) return false;
        reportBoxes();
        say(QStringLiteral("SAVED ") + status);
        return true;
    });
    // Up until the kill.
    run.then([&] {
        reportBoxes();
        return false;
    });
    return run.start({QStringLiteral("Pelvan_Riz10"), run.env.userRoot() + QStringLiteral("/Data/ORNEK.PCK")});
}
