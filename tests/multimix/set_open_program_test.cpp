// Opening a set in the running multi-mix program: the example set of the default data chosen with
// Ctrl+O in the open-file dialog, or named on the command line, comes up in the all-formulas window
// with its rows, footers and formula box; a click on a raw material that no formula has in stock shows
// the note, Ctrl+K cuts a price through the window's own menu (into every formula), and closing the
// program asks for the changed formulas and, answered No, writes nothing.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QComboBox>
#include <QMdiSubWindow>

#include "core/program_state.h"
#include "editing/cell_clipboard.h"
#include "multimix/all_formulas_window.h"
#include "multimix/grid_footer.h"
#include "multimix/main_menu.h"
#include "multimix/set_life_cycle.h"
#include "platform/dbf/dbf_table.h"
#include "tests/common/grid_clicks.h"

#include "program_run.h"

namespace {
namespace set_open_program_test {

namespace {

using namespace multimix;

// The installed reference data with one raw material out of stock: Melas, which only the third
// formula of the example set holds. The set's formulas take prices and stock from the reference matrix.
void takeMelasOutOfStock(const startuptest::Environment& env) {
    platform::DbfTable table;
    ASSERT_TRUE(table.open(env.programFolder() + QStringLiteral("/user-data/PVNREFMAT.DBF")));
    bool found = false;
    for (table.goTop(); !table.eof(); table.skip(1)) {
        if (table.fieldGet(QStringLiteral("YM_ADI")).toString().trimmed() != QLatin1String("Melas")) continue;
        ASSERT_TRUE(table.fieldPut(QStringLiteral("STOKDA"), false));
        found = true;
        break;
    }
    ASSERT_TRUE(found);
    ASSERT_TRUE(table.commit());
    table.close();
}

OALL_ING_WIN* allFormulasWindow(MM_SSHELLWINDOW* shell) {
    return qobject_cast<OALL_ING_WIN*>(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
}

// The grid row (1-based) whose raw-material name begins with the text, 0 when none.
int rowNamed(const MultiMixState& set, const QString& name) {
    const QList<TUMYMROW>& rows = set.ATUMYM;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].YMNAME.trimmed() == name) return i + 1;
    return 0;
}

struct Seen {
    QString caption;
    bool maximised = false;
    QString windowCaption;
    QStringList comboItems;
    int rows = 0;
    QString savedTonsFooter;
    QString noteAfterValidClick, noteAfterKeys, noteAfterInvalidClick;
    QString priceBefore, priceAfterCut, clipboard;
    QList<int> setItemsEnabled;
    QImage picture;
    bool setEmptyWhenClosed = false;  // the shell's set when the shell had closed
};

// Looks at the opened set and works in its window; the next step exits.
void lookAtTheSet(multimixtest::ProgramRun& run, Seen& seen) {
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* w = allFormulasWindow(shell);
        ASSERT_NE(w, nullptr) << "the set opened no window";
        seen.caption = shell->windowTitle();
        auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        seen.maximised = frame && frame->isMaximized();
        seen.windowCaption = w->windowTitle();
        for (int i = 0; i < w->CB_FORMUL_LIST()->count(); ++i) seen.comboItems << w->CB_FORMUL_LIST()->itemText(i);
        seen.rows = int(shell->openSet().ATUMYM.size());
        seen.savedTonsFooter = w->footer()->text(QStringLiteral("YMKCOZUM"));
        for (int id : {mainmenu::kClose, mainmenu::kSave, mainmenu::kAllFeedstuffs, mainmenu::kSolutionReport})
            seen.setItemsEnabled << (shell->shellMenu()->isItemEnabled(id) ? 1 : 0);
        seen.picture = w->grab().toImage();
        const QString folder = qEnvironmentVariable("FEEDSUITE_SCREENSHOT_DIR");
        if (!folder.isEmpty()) shell->grab().toImage().save(folder + QStringLiteral("/multimix_set_open.png"));

        // Mısır is in stock; Melas is not. The arrow keys bring Melas into sight, then it is clicked.
        YM_MB_BBROWSER* grid = w->BROWSER();
        testsupport::clickGridCell(grid, 3, rowNamed(shell->openSet(), QStringLiteral("Mısır")));
        seen.noteAfterValidClick = shell->statusText();
        const int melas = rowNamed(shell->openSet(), QStringLiteral("Melas"));
        ASSERT_GT(melas, 0);
        while (grid->server()->recNo() < melas) QTest::keyClick(grid, Qt::Key_Down);
        while (grid->server()->recNo() > melas) QTest::keyClick(grid, Qt::Key_Up);
        seen.noteAfterKeys = shell->statusText();
        testsupport::clickGridCell(grid, 3, grid->rowNo());
        seen.noteAfterInvalidClick = shell->statusText();

        // The price of Mısır cut by the window's key (brought into sight by the keys first: the grid was
        // scrolled to Melas, and a price of an invalid raw material is not cut).
        const int misir = rowNamed(shell->openSet(), QStringLiteral("Mısır"));
        while (grid->server()->recNo() > misir) QTest::keyClick(grid, Qt::Key_Up);
        while (grid->server()->recNo() < misir) QTest::keyClick(grid, Qt::Key_Down);
        testsupport::clickGridCell(w->BROWSER(), 3, grid->rowNo());
        seen.priceBefore = w->BROWSER()->server()->fieldGet(QStringLiteral("YMPRICE")).toString();
        QTest::keyClick(w->BROWSER(), Qt::Key_K, Qt::ControlModifier);
        seen.priceAfterCut = w->BROWSER()->server()->fieldGet(QStringLiteral("YMPRICE")).toString();
        seen.clipboard = cellClipboard().UCELLCLIP;
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        // The window's own menu has no exit item: the window manager closes the frame (its Alt+F4).
        run.messages.answer(platform::mb::IdYes);
        QObject::connect(shell, &MM_SSHELLWINDOW::closed, shell,
                         [&seen, shell] { seen.setEmptyWhenClosed = shell->openSet().AFORMULSET.isEmpty(); });
        shell->close();
    });
}

void expectTheExampleSet(const Seen& seen) {
    // The maximised window's caption joins the shell's in brackets.
    EXPECT_EQ(seen.caption, QStringLiteral("Pelvan_Cok 1.1 - ORNEK.PCK - [Tüm Formül Yem Maddeleri]"));
    EXPECT_TRUE(seen.maximised);
    EXPECT_EQ(seen.windowCaption, QStringLiteral("Tüm Formül Yem Maddeleri"));
    EXPECT_EQ(seen.comboItems, (QStringList{"Tüm Formüller", " 1.- ORNEK1", " 2.- ORNEK2", " 3.- ORNEK3"}));
    EXPECT_GT(seen.rows, 14) << "the raw materials of three formulas";
    // 10 + 5 + 8 t: the saved solutions of the three formulas.
    EXPECT_EQ(seen.savedTonsFooter.trimmed(), QStringLiteral("# 23.000"));
    EXPECT_EQ(seen.setItemsEnabled, (QList<int>{1, 1, 1, 0})) << "close, save, all feedstuffs; no report before a solve";
    ASSERT_FALSE(seen.picture.isNull());
    EXPECT_EQ(seen.noteAfterValidClick, QString());
    EXPECT_EQ(seen.noteAfterKeys, QString()) << "the note comes with a click only";
    EXPECT_EQ(seen.noteAfterInvalidClick, QStringLiteral("Yem maddesi stokda yok!"));
    EXPECT_FALSE(seen.priceBefore.trimmed().isEmpty());
    EXPECT_EQ(seen.clipboard, seen.priceBefore);
    EXPECT_TRUE(seen.priceAfterCut.trimmed().isEmpty());
}

// The cut price went into the formulas: the exit question, then the question for the changed formulas,
// answered by its default (No), so the formula files stay as they were.
void expectClosedWithoutWriting(const multimixtest::ProgramRun& run) {
    // (The open's box of what the reference matrix replaced comes first when it replaced anything.)
    QList<platform::MessageBoxRequest> shown;
    for (const platform::MessageBoxRequest& box : run.messages.shown)
        if (!box.text.startsWith(QStringLiteral("Referans Matris'ten alındı"))) shown.append(box);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Çıkış..."));
    EXPECT_EQ(shown[1].text, formulasChangedQuestion());
    for (const char* name : {"ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD"})
        EXPECT_EQ(testsupport::readBytes(run.env.userRoot() + QStringLiteral("/Data/") + QLatin1String(name)),
                  testsupport::readBytes(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + QLatin1String(name)))
            << name;
}

TEST(MultiMixProgram, OpensTheExampleSetByCtrlO) {
    multimixtest::ProgramRun run;
    takeMelasOutOfStock(run.env);
    testsupport::ScriptedFileDialogs files;
    Seen seen;
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        files.answer(programState().CDATADIR + QStringLiteral("/ORNEK.PCK"));
        QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier);
    });
    lookAtTheSet(run, seen);
    EXPECT_EQ(run.start(), 0);

    ASSERT_EQ(files.requests.size(), 1);
    EXPECT_EQ(files.requests[0].caption, QStringLiteral("Aç..."));
    EXPECT_EQ(files.requests[0].filter, QStringLiteral("Pelvan_Cok Veri Dosyası(*.PCK)"));
    expectTheExampleSet(seen);
    expectClosedWithoutWriting(run);
    EXPECT_TRUE(seen.setEmptyWhenClosed) << "closing the program closed the set";
    EXPECT_EQ(multimixtest::visibleShell(), nullptr);
}

TEST(MultiMixProgram, OpensTheSetNamedOnTheCommandLine) {
    multimixtest::ProgramRun run;
    takeMelasOutOfStock(run.env);
    Seen seen;
    lookAtTheSet(run, seen);
    EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10"), run.env.userRoot() + QStringLiteral("/Data/ORNEK.PCK")}), 0);
    expectTheExampleSet(seen);
    expectClosedWithoutWriting(run);
}

}  // namespace

}  // namespace set_open_program_test
}  // namespace
