// Feedstuffs added to the example set in the running multi-mix program, by clicks and keys: "Yem Maddesi
// Ekle" from the all-formulas window's menu with a group chosen and two reference feedstuffs ticked, then
// "Benzer Hammadde Oluştur" on a row with its dialog filled by keys, a set solve, and the program closed
// with the changed formulas written: their files hold the new feedstuffs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/problem/problem_reader.h"
#include "core/program_state.h"
#include "controls/icon_push_button.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "multimix/list_view_add_dialogs.h"
#include "core/set/multimix_state.h"
#include "multimix/price_dialogs.h"
#include "multimix/set_life_cycle.h"
#include "platform/dbf/dbf_table.h"
#include "tests/common/combo_pick.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/program_folders.h"
#include "tests/common/wait_until.h"
#include "tests/multimix/list_view_clicks.h"
#include "tests/multimix/program_run.h"

namespace {
namespace set_feedstuff_run_test {

namespace {

using namespace multimix;

// Drives the whole program through queued steps: the test first registers its clicks, keys and
// waits on a ProgramRun, and they take effect when start() runs it. The steps hand their findings
// on through locals captured by reference, so the checks after start() see what the last steps
// left. Later steps build on earlier ones: the row count taken after opening is the base for the
// two ticked feedstuffs and then for the similar one. The formula files are read back at the end,
// once the program has closed.
OALL_ING_WIN* allFormulasWindow(MM_SSHELLWINDOW* shell) {
    return shell ? qobject_cast<OALL_ING_WIN*>(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN"))) : nullptr;
}

// Rows count from 1 in the server. Names are trimmed so that they compare equal to the trimmed
// texts collected from the dialog list. There is no null check, so call it when the window is
// known to have a server.
QStringList gridNames(OALL_ING_WIN* w) {
    QStringList names;
    platform::ArrayServer* s = w->BROWSER()->server();
    for (int r = 1; r <= s->recCount(); ++r) names.append(s->value(r, QStringLiteral("YMNAME")).toString().trimmed());
    return names;
}

// The feedstuff names of a formula file as the problem reader reads it (contents from the file).
QStringList feedstuffsOfFile(const QString& path) {
    ScopedProgramFolders programFolders;
    programFolders.referenceSource(false);
    // The model is shared by the whole process, so it is emptied first; names left by the previous
    // file must not pass for this one's.
    resetProblemModel();
    platform::DbfTable table;
    // An unreadable file gives an empty list. The caller notices because the ticked names are then
    // missing, whereas its comparison for the similar feedstuff would hold with both sides false.
    if (!table.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) return {};
    APRODIZOLUSTUR reader(problemModel(), table);
    if (reader.RESULT != 1) return {};
    const ProblemModel& m = problemModel();
    // Each matrix row needs one cell per feedstuff in AYMGIR. A row of 11 cells against 12
    // feedstuffs returns the single text "matrix row of 11 cells", which matches no ticked name
    // and so fails the caller's checks.
    for (const QStringList& row : m.AMATRIS)
        if (row.size() != m.AYMGIR.size()) return {QStringLiteral("matrix row of %1 cells").arg(row.size())};
    return m.AYMNAMES;
}

TEST(MultiMixProgramAdditions, ReferenceAndSimilarFeedstuffsReachTheFormulaFiles) {
    multimixtest::ProgramRun run;
    testsupport::ScriptedFileDialogs files;
    QPointer<OALL_ING_WIN> window;
    int rowsBefore = 0;
    QStringList ticked;
    QStringList namesAfterAdd;
    QString source;
    QString similarRow;
    bool solved = false;

    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        // The answer has to be waiting before Ctrl+O, because the key press is what brings up the
        // file dialog.
        files.answer(programState().CDATADIR + QStringLiteral("/ORNEK.PCK"));
        QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier);
    });
    run.then([&] {
        window = allFormulasWindow(multimixtest::visibleShell());
        // Reports false until the window is there, visible and has its grid server, so that the
        // row count below is taken from a filled window.
        if (!window || !window->isVisible() || !window->BROWSER()->server()) return false;
        rowsBefore = window->BROWSER()->server()->recCount();
        return true;
    });
    // "Yazım" > "Yem Maddesi Ekle": all groups, two feedstuffs new to the set ticked by clicks.
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Yazım")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Yem Maddesi Ekle")); });
    run.thenInModal<YEMMADEKLE_WIN>([&](YEMMADEKLE_WIN* d) {
        testsupport::pickByClick(d->CB_GRPLIST(), d->CB_GRPLIST()->findText(YEMMADEKLE_WIN::ALLITEM));
        // The list is filled as a result of the group pick, so the loop must not start on an empty
        // one.
        ASSERT_EVENTUALLY(d->itemCount() > 0);
        for (int i = 1; i <= d->itemCount() && ticked.size() < 2; ++i) {
            const QString name = d->itemText(i, 2).trimmed();
            // Names the set already holds are passed over: the later steps count on exactly two
            // new rows. If fewer than two new names exist, the size check after the run fails.
            if (multimixtest::visibleShell()->openSet().ATUMYMNAMES.contains(name)) continue;
            listviewclicks::clickItemText(d->list(), i, 2);
            ticked.append(name);
        }
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    });
    run.then([&] {
        // The dialog must be gone and both rows present. With 30 rows before, this waits for 32
        // and then records the names.
        if (QApplication::activeModalWidget() || window->BROWSER()->server()->recCount() < rowsBefore + 2) return false;
        namesAfterAdd = gridNames(window);
        return true;
    });
    // "Araçlar" > "Benzer Hammadde Oluştur" on the first row, the dialog filled by keys.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        platform::DataGrid* grid = window->BROWSER();
        grid->setFocus();
        // Ctrl+Home makes the first row current. fieldGet below reads the current record, so
        // source is the name of the row the menu command will work on.
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        source = grid->server()->fieldGet(QStringLiteral("YMNAME")).toString().trimmed();
        multimixtest::clickMenuBar(shell, QStringLiteral("Araçlar"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Benzer Hammadde Oluştur")); });
    run.thenInModal<BEN_HM_DLG>([](BEN_HM_DLG* d) {
        QTest::keyClicks(d->SLE_BYM_ADI(), QStringLiteral("Benzer Yem"));
        QTest::keyClick(d->SLE_BYM_ADI(), Qt::Key_Return);
        // The price is typed with a decimal comma; the new row is later expected to show it with a
        // point and three decimals, as 9.750.
        QTest::keyClicks(d->SLE_BYMFIATI(), QStringLiteral("9,75"));
        QTest::keyClick(d->SLE_BYMFIATI(), Qt::Key_Return);
        QTest::mouseClick(d->PB_TAMAMButton(), Qt::LeftButton);
    });
    run.then([&] {
        platform::ArrayServer* s = window->BROWSER()->server();
        // Three more than at the start: the two ticked feedstuffs and the similar one, which is
        // read as the last row.
        if (QApplication::activeModalWidget() || s->recCount() < rowsBefore + 3) return false;
        // Code, name and price are joined into one text. The price is left untrimmed, so the check
        // also covers its padding to 11 characters.
        similarRow = s->value(s->recCount(), QStringLiteral("YMKOD")).toString() + QLatin1Char('|') +
                     s->value(s->recCount(), QStringLiteral("YMNAME")).toString().trimmed() + QLatin1Char('|') +
                     s->value(s->recCount(), QStringLiteral("YMPRICE")).toString();
        return true;
    });
    // "Araçlar" > "Çözüm".
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Araçlar")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Çözüm")); });
    run.then([&] {
        MM_SSHELLWINDOW* shell = multimixtest::visibleShell();
        // A solve count of zero means the solve has not been taken into the set yet, so CMBOPTIMUM
        // is read only after the count has moved.
        if (!shell || QApplication::activeModalWidget() || shell->openSet().NMBSOLVES == 0) return false;
        solved = shell->openSet().CMBOPTIMUM == QLatin1String("E");
        return true;
    });
    // Leaving the program: yes; the changed formulas are written: yes.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        // The answers are queued before close(), since the questions come up while it runs. How
        // many are used is not checked; the test looks for the question about changed formulas
        // among the messages shown.
        for (int i = 0; i < 4; ++i) run.messages.answer(platform::mb::IdYes);
        shell->close();
    });

    EXPECT_EQ(run.start(), 0);
    // Fatal, because the row and name checks below assume two ticked feedstuffs.
    ASSERT_EQ(ticked.size(), 2);
    ASSERT_EQ(namesAfterAdd.size(), rowsBefore + 2);
    EXPECT_EQ(namesAfterAdd.mid(rowsBefore), ticked) << "one row per new raw material, in the order ticked";
    ASSERT_FALSE(source.isEmpty());
    // Compares the end of the text only, so the code given to the new feedstuff is left open here.
    EXPECT_TRUE(similarRow.endsWith(QStringLiteral("|Benzer Yem|      9.750"))) << similarRow.toStdString();
    EXPECT_TRUE(solved) << "the set with its new feedstuffs solves";
    QStringList shown;
    for (const auto& m : run.messages.shown) shown.append(m.text);
    EXPECT_TRUE(shown.contains(formulasChangedQuestion())) << shown.join(" / ").toStdString();

    for (const char* name : {"ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD"}) {
        const QStringList feeds = feedstuffsOfFile(run.env.userRoot() + QStringLiteral("/Data/") + QLatin1String(name));
        for (const QString& t : ticked) EXPECT_TRUE(feeds.contains(t)) << name << " " << t.toStdString();
        // The reference feedstuffs go into all three formulas, but the similar one belongs only
        // where its source is. The two contains() results must therefore agree: both true, or both
        // false for a formula without the source.
        EXPECT_EQ(feeds.contains(QStringLiteral("Benzer Yem")), feeds.contains(source)) << name << ": with its source";
    }
}

}  // namespace

}  // namespace set_feedstuff_run_test
}  // namespace
