// The multi-mix feedstuff window over formula 1 of the example set: twelve columns in table order,
// typing into price and limit cells with keys, out-of-stock rows, the Del key, deleting a feedstuff
// with its matrix column, adding two from the reference tables (and the set solve that then sees
// them), rows that a solve leaves in place, and the layout when the window grows.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTextBrowser>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "editing/cell_clipboard.h"
#include "core/tables/crypt_server.h"
#include "editing/add_feedstuff_dialog.h"
#include "editing/editing_menus.h"
#include "multimix/formula_copies.h"
#include "multimix/all_formulas_window.h"
#include "multimix/formula_menus.h"
#include "core/set/formula_object.h"
#include "core/set/set_formulas.h"
#include "frame/help_display.h"
#include "platform/grid/array_server.h"
#include "tests/common/program_folders.h"
#include "tests/editing/add_feedstuff_pick.h"
#include "tests/editing/modal_script.h"
#include "tests/multimix/formula_window_fixture.h"

namespace {
namespace feedstuff_window_test {

namespace {

using namespace multimix;
using multimix::MM_BYM_GIR_WIN;

// Each test starts with formula 1 open in its own window, so the checks can compare three places:
// the cells of the grid's server, the working rows of problemModel() and the set held by the
// shell. Records and grid columns count from 1, while the model's lists count from 0, so record 5
// is AYMGIR[4].
class MultiMixFeedstuffWindow : public multimixtest::FormulaWindowTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because the formula window is opened in the shell that it
        // prepares.
        FormulaWindowTest::SetUp();
        window = openFormula(1);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use window
        // without checking it again.
        ASSERT_TRUE(window);
    }
    platform::DataGrid* grid() const { return window->BROWSER(); }
    platform::ArrayServer* server() const { return grid()->server(); }
    // The text comes back untrimmed. Number cells are padded to a fixed width, and the tests
    // compare that padding too.
    QString value(int rec, const char* field) const { return server()->value(rec, QString::fromLatin1(field)).toString(); }
    // Reads the feedstuff codes in record order. Compared with modelCodes(), it shows that the
    // grid and the working rows hold the same feedstuffs in the same order.
    QList<int> gridCodes() const {
        QList<int> codes;
        for (int rec = 1; rec <= server()->lastRec(); ++rec) codes.append(server()->value(rec, QStringLiteral("YMKOD")).toInt());
        return codes;
    }
    static QList<int> modelCodes() {
        QList<int> codes;
        for (const YMGIRROW& row : problemModel().AYMGIR) codes.append(row.YMKOD);
        return codes;
    }

    // A guarded pointer, since the window can be destroyed during a test. It then turns null,
    // which is how the closing test sees that the window is gone.
    QPointer<MM_BYM_GIR_WIN> window;
};

TEST_F(MultiMixFeedstuffWindow, TwelveColumnsInTableOrder) {
    // Fatal, because the loop below dereferences columns 1 to 12 by number.
    ASSERT_EQ(grid()->columnCountGrid(), 12) << "no icon column";
    const char* fields[] = {"YMKOD",    "YMNAME",   "YMPRICE",  "YMFIX",    "YMLLIMIT", "YMULIMIT",
                            "YMACOZUM", "YMAZFIAT", "YMOCOZUM", "YMCFARKI", "YMKCOZUM", "YMKCFARKI"};
    // Column numbers start at 1 and the array at 0: column 3 is compared with fields[2], YMPRICE.
    for (int c = 1; c <= 12; ++c) EXPECT_EQ(grid()->gridColumn(c)->name, QString::fromLatin1(fields[c - 1])) << c;
    EXPECT_EQ(gridCodes(), modelCodes());
    EXPECT_EQ(problemModel().AYMSTOKVIEW, problemModel().AYMSTOK) << "one stock list";
    EXPECT_EQ(window->PBDURUM()->toolTip(), QStringLiteral("Çözüm yapılmadı")) << "the set was never solved";
    EXPECT_NE(qobject_cast<multimix::MM_YM_GIRMENU*>(window->menu()), nullptr) << "this program's menu bar";
    EXPECT_TRUE(window->YETERLIFIYATVERILDIMI()) << "the example formula has its prices";

    // A solve fills the result columns and leaves every row where it was.
    const QList<int> before = gridCodes();
    window->PBCOZUM();
    // Fatal unless exactly one solve was counted. Without a solve the unchanged order below would
    // prove nothing.
    ASSERT_EQ(problemModel().NSOLVES, 1);
    EXPECT_EQ(gridCodes(), before);
    EXPECT_EQ(modelCodes(), before);
    bool anyResult = false;
    // An unfilled result cell may hold spaces, so the text is trimmed before it counts as a
    // result. One filled cell in any record is enough.
    for (int rec = 1; rec <= server()->lastRec(); ++rec) anyResult |= !value(rec, "YMACOZUM").trimmed().isEmpty();
    EXPECT_TRUE(anyResult);

    // With one price left in the grid there are not enough.
    const int price = server()->fieldPos(QStringLiteral("YMPRICE"));
    // Starts at record 2, so record 1 keeps its price and the check meets a formula with one price
    // rather than none.
    for (int rec = 2; rec <= server()->lastRec(); ++rec) server()->putValue(rec, price, B11());
    EXPECT_FALSE(window->YETERLIFIYATVERILDIMI());
}

// The steps build on each other in one window: typed values, a blanked price, a row taken out of
// stock, and last the commit that carries the typed values to the model. The rows used later for
// Del and for the stock check are not among the price cells typed in the table.
TEST_F(MultiMixFeedstuffWindow, TypedValuesAreFormattedAndOutOfStockRowsRefused) {
    struct Case {
        int column;
        int row;
        const char* typed;
        const char* stored;
    } cases[] = {
        {FeedstuffGrid::ColFixed, 1, "5", "      5.000"},
        {FeedstuffGrid::ColFixed, 2, "12,5", "     12.500"},
        {FeedstuffGrid::ColLower, 3, "-3", "      3.000"},
        {FeedstuffGrid::ColPrice, 1, "7", "      7.000"},
        // No rule links a fixed value with the limits: both stand as typed.
        {FeedstuffGrid::ColFixed, 4, "10", "     10.000"},
        {FeedstuffGrid::ColLower, 4, "12", "     12.000"},
    };
    for (const Case& c : cases) {
        // Typing goes through the cell editor as a user's would. The stored text has three
        // decimals in eleven characters: "12,5" with a decimal comma becomes "     12.500", and
        // "-3" loses its sign and becomes "      3.000".
        ASSERT_TRUE(typeInto(grid(), c.column, c.row, QString::fromLatin1(c.typed))) << c.typed;
        EXPECT_EQ(server()->value(c.row, grid()->gridColumn(c.column)->name).toString(), QString::fromLatin1(c.stored))
            << c.typed;
    }
    // Read again after the loop, because the lower limit of 12 was typed into row 4 after its
    // fixed value of 10. The later entry must not have changed the earlier one.
    EXPECT_EQ(value(4, "YMFIX"), QStringLiteral("     10.000"));
    EXPECT_TRUE(window->YMGDEG());
    // Neither the dropped sign nor a lower limit above the fixed value brings up a message.
    EXPECT_TRUE(messages_.shown.isEmpty());

    // Del blanks the current price cell.
    clickCell(grid(), FeedstuffGrid::ColPrice, 2);
    // The key goes to the grid itself and not to a cell editor, so it acts on the whole cell that
    // the click made current.
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(value(2, "YMPRICE"), B11());

    // Out of stock: no edit, the row's text in the out-of-stock colour on its own background.
    server()->goTo(5);
    // The command works on the current record, so the move to record 5 has to come before it.
    ASSERT_TRUE(window->menu()->chooseCommand(editingmenu::kYmStock));
    EXPECT_FALSE(problemModel().AYMSTOK[4]);
    const QString price = value(5, "YMPRICE");
    // typeInto reports failure here, and the price read beforehand shows that the refused typing
    // left the cell as it was.
    EXPECT_FALSE(typeInto(grid(), FeedstuffGrid::ColPrice, 5, QStringLiteral("9"))) << "no editor opens";
    EXPECT_EQ(value(5, "YMPRICE"), price);
    // Model indexes count from 0 in both directions: row 4 is record 5, and the column number is
    // lowered by one.
    const QModelIndex outOfStock = grid()->model()->index(4, FeedstuffGrid::ColPrice - 1);
    const QModelIndex inStock = grid()->model()->index(2, FeedstuffGrid::ColPrice - 1);
    EXPECT_EQ(grid()->model()->data(outOfStock, Qt::ForegroundRole).value<QColor>(), platform::gridStandardColor(3));
    // The comparison needs two rows of the same parity, since the background depends on whether a
    // row is odd or even. Only the text colour may tell the out-of-stock row apart.
    EXPECT_EQ(grid()->model()->data(outOfStock, Qt::BackgroundRole), grid()->model()->data(inStock, Qt::BackgroundRole))
        << "rows 5 and 3 are both odd: one background";

    // The typed values reach the working rows when the window is committed.
    window->SONKONT2();
    // Index 0 is record 1 with its fixed value of 5, and index 3 is record 4 with its lower limit
    // of 12.
    EXPECT_EQ(problemModel().AYMGIR[0].YMFIX, QStringLiteral("      5.000"));
    EXPECT_EQ(problemModel().AYMGIR[3].YMLLIMIT, QStringLiteral("     12.000"));
}

TEST_F(MultiMixFeedstuffWindow, DeletingFeedstuffTwoTakesEntryTwoOfEveryList) {
    // The refusal has to run first: it changes nothing, so the confirmed pass starts from the same
    // formula with no edit marked.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        // A full copy, not a reference, since the deletion changes the working problem and the
        // expected lists are built from the old one.
        const ProblemModel before = problemModel();
        ASSERT_GE(before.AYMGIR.size(), 3);
        clickCell(grid(), FeedstuffGrid::ColLower, 2);
        const QString name = grid()->server()->value(2, "YMNAME").toString().trimmed();
        // The answer is prepared before the command, because the question is asked and answered
        // while chooseCommand runs.
        messages_.answer(yes ? platform::mb::IdYes : platform::mb::IdNo);
        ASSERT_TRUE(window->menu()->chooseCommand(editingmenu::kYmDelete));
        // Fatal, because last() must not be called on an empty list.
        ASSERT_FALSE(messages_.shown.isEmpty());
        EXPECT_EQ(messages_.shown.last().caption, QStringLiteral("Uyarı..."));
        EXPECT_EQ(messages_.shown.last().text, QStringLiteral("Seçili Yem Maddesi Siliniyor!\r\n") + name);
        // A reference to the live working problem, so the checks below see each later change,
        // while before stays as it was.
        const ProblemModel& m = problemModel();
        if (!yes) {
            EXPECT_EQ(m.AYMGIR, before.AYMGIR);
            EXPECT_EQ(m.AMATRIS, before.AMATRIS);
            EXPECT_FALSE(window->YMGDEG());
            EXPECT_FALSE(holdsEditOfItsFormula(shell_->openSet(), problemModel()));
            continue;
        }
        // The expected lists are made by taking index 1, which is record 2, out of copies of the
        // old ones. Rows, names and stock marks are parallel lists: if one kept its entry, the
        // later feedstuffs would be paired with the wrong data.
        QList<YMGIRROW> rows = before.AYMGIR;
        rows.removeAt(1);
        QStringList names = before.AYMNAMES;
        names.removeAt(1);
        QList<bool> stock = before.AYMSTOK;
        stock.removeAt(1);
        EXPECT_EQ(m.AYMGIR, rows);
        EXPECT_EQ(m.AYMNAMES, names);
        EXPECT_EQ(m.AYMSTOK, stock);
        ASSERT_EQ(m.AMATRIS.size(), before.AMATRIS.size());
        // A feedstuff is a column of the matrix, so the number of rows stays and each row loses
        // its cell at index 1.
        for (int r = 0; r < m.AMATRIS.size(); ++r) {
            QStringList cells = before.AMATRIS[r];
            cells.removeAt(1);
            EXPECT_EQ(m.AMATRIS[r], cells) << "matrix row " << r;
        }
        EXPECT_TRUE(m.LMATDEG);
        EXPECT_TRUE(m.LYMSTOKDEG);
        EXPECT_TRUE(window->YMGDEG());
        EXPECT_TRUE(holdsEditOfItsFormula(shell_->openSet(), problemModel()));
        // Record 2 is now the feedstuff that was third. The column is still the one clicked before
        // the command.
        EXPECT_EQ(server()->recNo(), 2) << "the cursor stays on record 2";
        EXPECT_EQ(grid()->currentColumnNo(), int(FeedstuffGrid::ColLower));
        EXPECT_EQ(gridCodes(), modelCodes());

        // The last record deleted: the cursor goes to the new last one.
        server()->goTo(server()->lastRec());
        messages_.answer(platform::mb::IdYes);
        // This second deletion calls the window's method directly instead of going through the
        // menu.
        window->PBSIL();
        EXPECT_EQ(server()->recNo(), server()->lastRec());
        // Two feedstuffs are gone by now: a formula that began with 10 would have 8 records left.
        EXPECT_EQ(server()->lastRec(), before.AYMGIR.size() - 2);

        // Back to all formulas, the formula's object and the augmented rows lose the feedstuff.
        const QString deleted = QStringLiteral("ORNEK1_") + before.AYMNAMES[1];
        EXPECT_TRUE(shell_->openSet().LAUGMENTDEG) << "rebuilt before the next set solve";
        // Copied before the formula is switched, because m refers to the working problem, which
        // the switch may change.
        const QStringList left = m.AYMNAMES;
        choose(window->CB_FORMUL_LIST(), 1);
        // The augmented problem names a feedstuff with its formula in front, so the search is for
        // the ORNEK1_ name. The same raw material in another formula has a different name and does
        // not disturb the check.
        EXPECT_FALSE(shell_->openSet().AMBYMNAMES.contains(deleted));
        EXPECT_EQ(shell_->openSet().AFORMULOBJ[0]->ACFYMNAME, left);
        EXPECT_EQ(shell_->openSet().AFORMULOBJ[0]->ACFYMGIR.size(), before.AYMGIR.size() - 2);
    }
}

// Follows two new feedstuffs from the dialog into the working problem, and from there through a
// set solve into the augmented names, the all-formulas table and the formula's object.
TEST_F(MultiMixFeedstuffWindow, AddingTwoFeedstuffsAppendsThemInStockAndTheSetSolveSeesThem) {
    for (const char* table : {"PVNREFMAT.DBF", "PVNBMDESC.DBF"})
        ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/") + QLatin1String(table),
                                programState().CUSERROOT + QLatin1Char('/') + QLatin1String(table)));
    // Called after both tables have been copied into the user root and before the dialog is first
    // opened.
    REFMATCRYPT();
    const ProblemModel before = problemModel();
    QStringList added;

    // Cancelled: nothing changes.
    editingtests::whenModal<DATADLGSENSITIVESEARCH>([](DATADLGSENSITIVESEARCH* d) { d->reject(); });
    // The dialog is modal, so the handler that closes it must be in place before the command.
    // Otherwise the command would wait for a user.
    ASSERT_TRUE(window->menu()->chooseCommand(editingmenu::kYmAdd));
    EXPECT_EQ(problemModel().AYMGIR, before.AYMGIR);
    EXPECT_FALSE(holdsEditOfItsFormula(shell_->openSet(), problemModel()));

    // The lambda fills added by reference while the dialog is open. The list is therefore complete
    // once the command has returned, and added must outlive that call.
    editingtests::whenModal<DATADLGSENSITIVESEARCH>(
        [&added](DATADLGSENSITIVESEARCH* d) { added = editingtests::addNewFeedstuffs(d, 2); });
    ASSERT_TRUE(window->menu()->chooseCommand(editingmenu::kYmAdd));
    ASSERT_EQ(added.size(), 2);

    const ProblemModel& m = problemModel();
    ASSERT_EQ(m.AYMGIR.size(), before.AYMGIR.size() + 2);
    // mid() from the old count gives just the appended tail, so this checks both the names and the
    // order in which they were picked.
    EXPECT_EQ(m.AYMNAMES.mid(before.AYMNAMES.size()), added);
    EXPECT_EQ(m.AYMSTOK, before.AYMSTOK + QList<bool>({true, true}));
    EXPECT_EQ(m.AYMSTOKVIEW, m.AYMSTOK);
    // Each matrix row must have grown by two cells, or its columns would no longer match the
    // feedstuffs.
    for (const QStringList& row : m.AMATRIS) EXPECT_EQ(row.size(), m.AYMGIR.size());
    EXPECT_EQ(server()->lastRec(), m.AYMGIR.size());
    EXPECT_EQ(value(server()->lastRec(), "YMNAME").trimmed(), added[1]);
    EXPECT_EQ(gridCodes(), modelCodes());
    EXPECT_TRUE(window->YMGDEG());
    EXPECT_TRUE(m.LYMSTOKDEG);
    EXPECT_TRUE(holdsEditOfItsFormula(shell_->openSet(), problemModel()));
    EXPECT_TRUE(shell_->openSet().LAUGMENTDEG);

    // Back to all formulas and solved: the augmented problem holds the two, the all-formulas table
    // has a row for each raw material new to the set.
    QSet<int> setCodes;
    // The codes are collected before the set solve, while the table does not yet have rows for the
    // new feedstuffs.
    for (const TUMYMROW& row : shell_->openSet().ATUMYM) setCodes.insert(row.YMKOD);
    int newToTheSet = 0;
    // Looks at the appended rows alone and counts the codes that the table lacks. If one of the
    // two is already used by another formula, the count is 1 and the table should grow by one row,
    // not two.
    for (qsizetype i = before.AYMGIR.size(); i < m.AYMGIR.size(); ++i) newToTheSet += setCodes.contains(m.AYMGIR[i].YMKOD) ? 0 : 1;
    // Saved as a number before the switch and the solve, since the table itself grows.
    const qsizetype tableRows = shell_->openSet().ATUMYM.size();
    choose(window->CB_FORMUL_LIST(), 1);
    auto* all = qobject_cast<OALL_ING_WIN*>(shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
    ASSERT_TRUE(all);
    all->PBCOZUM_MB();
    const MultiMixState& s = shell_->openSet();
    for (const QString& name : added) EXPECT_TRUE(s.AMBYMNAMES.contains(QStringLiteral("ORNEK1_") + name)) << name.toStdString();
    // The solve has rebuilt the augmented problem, so the mark set by the addition is cleared.
    EXPECT_FALSE(s.LAUGMENTDEG);
    EXPECT_EQ(s.ATUMYM.size(), tableRows + newToTheSet);
    EXPECT_EQ(all->BROWSER()->server()->lastRec(), s.ATUMYM.size());
    EXPECT_EQ(s.AFORMULOBJ[0]->ACFYMGIR.size(), before.AYMGIR.size() + 2);
}

TEST_F(MultiMixFeedstuffWindow, SystemCloseWritesTheGridBack) {
    // The system's close button belongs to the MDI frame around the window, so the test closes the
    // frame and not the window inside it.
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->windowFlags() & Qt::FramelessWindowHint) << "an ordinary child window with its caption";
    const QString name = problemModel().AYMNAMES[1];
    ASSERT_TRUE(typeInto(grid(), FeedstuffGrid::ColPrice, 2, QStringLiteral("21")));

    // The clipboard is filled first, so that finding it empty after the close shows that closing
    // cleared it.
    cellClipboard().UCELLCLIP = QStringLiteral("      1.000");
    EXPECT_TRUE(frame->close());
    // Lets pending events run, so that a deferred deletion of the window is done before the
    // pointer is checked. From here on the test must go through the shell and the model, not
    // through window.
    settle();

    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(shell_->windowTitle().contains(EditingWindow::programCaptionPrefix())) << "no single-mix caption";
    EXPECT_EQ(problemModel().AYMGIR[1].YMPRICE, QStringLiteral("     21.000"));
    EXPECT_TRUE(problemModel().LYMDEG);
    EXPECT_TRUE(holdsEditOfItsFormula(shell_->openSet(), problemModel()));
    const MultiMixState& s = shell_->openSet();
    // The position is found before the copies are equalized and used after it, so the check relies
    // on that call keeping the order of the names.
    const qsizetype k = s.AMBYMNAMES.indexOf(QStringLiteral("ORNEK1_") + name);
    ASSERT_GE(k, 0);
    equalizeFormulaCopies(*shell_);
    // s is a reference to the open set, so the price written by the call above is visible here
    // without fetching the set again.
    EXPECT_EQ(s.AMBYMGIR[k].YMPRICE, QStringLiteral("     21.000")) << "the augmented row follows at a set command";
    EXPECT_TRUE(cellClipboard().UCELLCLIP.isEmpty());
    EXPECT_EQ(shell_->GETDWINDOW(QStringLiteral("BYM_GIR_WIN")), nullptr) << "the window left the shell's list";
}

TEST_F(MultiMixFeedstuffWindow, F3ShowsTheFormulaDataPageOfTheProgramsBook) {
    // The help books as the program folder holds them.
    programFolders.programDir(buildpaths::path(buildpaths::kSourceDir, "/data"));
    // The book is named by its .chm file, while the page is expected in a folder with the same
    // base name. The program folder must already point to the source data at this call.
    shell_->HELPOPEN(QStringLiteral("Pelvan_Vaz11.chm"));
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_F3);
    ASSERT_NE(shell_->helpDisplay(), nullptr);
    // Only the end of the path is compared, because its beginning depends on where the source tree
    // lies.
    EXPECT_TRUE(shell_->helpDisplay()->currentPage().endsWith(QStringLiteral("/help/Pelvan_Vaz11/Tekli Formül Verileri.html")))
        << shell_->helpDisplay()->currentPage().toStdString();
    EXPECT_TRUE(shell_->helpDisplay()->browser()->toPlainText().contains(QStringLiteral("Yem Maddesi Verileri Giriş")));
}

// Only the height changes, by 100. The grid must take up the whole 100, and the boxes must move
// down by the same amount to keep their distance from the bottom edge.
TEST_F(MultiMixFeedstuffWindow, GrowingWindowMovesTheBoxesAndStretchesTheGrid) {
    // The first layout must be finished before the positions are noted, or the later differences
    // would include its own movements.
    settle();
    const int gridHeight = grid()->height();
    const QPoint status = window->PBDURUM()->pos();
    const QPoint cost = window->SLE_COZUM_MAL()->pos();
    const QPoint saved = window->SLE_KCOZUM_MAL()->pos();
    const QRect combo = window->CB_FORMUL_LIST()->geometry();
    window->resize(window->width(), window->height() + 100);
    settle();
    EXPECT_EQ(grid()->height(), gridHeight + 100);
    EXPECT_EQ(window->PBDURUM()->pos(), status + QPoint(0, 100));
    EXPECT_EQ(window->SLE_COZUM_MAL()->pos(), cost + QPoint(0, 100));
    EXPECT_EQ(window->SLE_KCOZUM_MAL()->pos(), saved + QPoint(0, 100));
    EXPECT_EQ(window->CB_FORMUL_LIST()->geometry(), combo) << "the combo box stays at the top left";
}

}  // namespace

}  // namespace feedstuff_window_test
}  // namespace
