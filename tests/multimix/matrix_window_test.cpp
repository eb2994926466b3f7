// The multi-mix matrix window over a small formula and its macro-nutrient value dialog: the grid of the
// active formula, typing without a minus, the one-cell clipboard with the column's rule, the macro link
// over every row but AGIRLIK through its real dialogs, RESIZE, the write-back on closing, and the
// value dialog's confirm rule, all with real keys and clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTest>

#include <functional>

#include "controls/icon_push_button.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "editing/cell_clipboard.h"
#include "core/text/number_text.h"
#include "editing/editing_menus.h"
#include "multimix/matrix_window.h"
#include "multimix/mbm_dialog.h"
#include "core/set/multimix_state.h"
#include "platform/grid/array_server.h"
#include "tests/common/active_window.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/common/test_support.h"
#include "tests/editing/choice_steps.h"
#include "tests/editing/matrix_problem.h"
#include "tests/multimix/example_set_shell.h"
#include "frame/help_display.h"
#include "multimix/formula_binding.h"

namespace {
namespace matrix_window_test {

using MatrixWindow = multimix::MM_BAMAT_GIR_WIN;
using platform::ArrayServer;
using testsupport::clickGridCell;

namespace {

using matrixtests::cell;

// Drives the matrix window over a small problem built by hand, then compares the grid, or what
// closing wrote back, with the expected cells. The working problem is global and the grid takes
// its cells from it on opening, so a test builds the problem first and opens the window after;
// edits stay in the grid until a commit or a close. Grid rows and columns count from 1 with code
// and name in front, so feedstuff k stands in column k + 2, while AMATRIS counts both from 0. The
// last two tests use the value dialog alone, without a shell.
const QStringList kFeedstuffs{"Arpa", "Soya Küspesi %48", "Mısır Gluten. Unu"};
// Rows: name, unit, code. HP has 2 display decimals, ME 6; the rest 4.
const QList<matrixtests::Row> kRows{{"AGIRLIK", "Kg/Kg", 1},   {"KM", "%", 2},
                                    {"HP", "%", 3},            {"ME", "kcal/kg", 4},
                                    {"CA", "", 5},             {"HP/ME", "Oran", 101},
                                    {"Tahil_Grp", "%", 102},   {"AB_Kmb", "%", 103},
                                    {"Metionin+Sistin Toplam", "g/kg yem maddesi", 6}};
const int kRowCount = int(kRows.size());

// Gives the 1-based record of a nutrient in the fixed row list; subtract 1 for an index into kRows
// or AMATRIS. It knows nothing of rows deleted or added later, so tests that change the layout
// look names up in the problem instead.
int rowOf(const QString& name) { return matrixtests::rowOf(kRows, name); }

// The active formula 2 of a set of three.
void formulaProblem(multimix::MultiMixState& s, int feedstuffs = 3) {
    // Passing 0 feedstuffs keeps the nutrient rows but leaves the matrix without a feedstuff
    // column, which the macro link test needs.
    matrixtests::fillMatrixProblem(kFeedstuffs.mid(0, feedstuffs), kRows);
    // The last number of an entry is the count of decimals typing keeps in that row; rows without
    // an entry here keep 4.
    problemModel().ABMDESC = {{3, QStringLiteral("HP"), 2}, {4, QStringLiteral("ME"), 6}};
    // Starting from a fresh state keeps anything a previous case left in the set out of the next
    // one.
    s = multimix::MultiMixState{};
    s.AFORMULSET = {{QStringLiteral("BROYLER"), QStringLiteral("10"), {}},
                    {QStringLiteral("YUMURTA"), QStringLiteral("5"), {}},
                    {QStringLiteral("BUZAGI"), QStringLiteral("8"), {}}};
    s.NAKTFORMUL = 2;
    s.CAKTFORMUL = QStringLiteral("YUMURTA");
    // The combo item is counted from 1 with "Tüm Formüller" as the first, so formula 2 is item 3,
    // or index 2 in the combo box itself.
    s.NAKTCBITEM = 3;
}

// A shown multi-mix shell with the formula above as its working problem.
class MultiMixMatrixWindow : public multimixtest::ExampleSetShellTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since the shell whose open set is replaced here comes
        // from it.
        ExampleSetShellTest::SetUp();
        formulaProblem(shell_->openSet());
    }
    void TearDown() override {
        // The window was built on the shell, so it is deleted before the base class takes the
        // shell down.
        delete window.data();
        ExampleSetShellTest::TearDown();
        resetProgramState();
        // The cell clipboard is shared by the whole program; without this a copied cell would
        // still be there in the next test.
        cellClipboard() = {};
    }

    // Replaces a window still open from an earlier case, so the new one starts from the current
    // problem with its edit flag clear. It has to become the active window, because the tests send
    // real keys and depend on focus.
    MatrixWindow* open() {
        delete window.data();
        window = new MatrixWindow(*shell_);
        window->resize(1000, 500);
        EXPECT_TRUE(testsupport::showAsActiveWindow(window));
        return window;
    }
    QString status() const { return shell_->statusBar()->currentMessage(); }
    platform::DataGrid* grid() const { return window->BROWSER(); }
    ArrayServer* server() const { return grid()->server(); }
    // The grid's cell of feedstuff k (1-based) in a nutrient row.
    QString value(const char* row, int k) const {
        // Adds 2 for the code and name columns, so callers pass the feedstuff's number.
        return server()->value(rowOf(QString::fromUtf8(row)), k + 2).toString();
    }
    // Takes the grid column, unlike value(), which takes the feedstuff's number: select(4, "HP")
    // and value("HP", 2) mean the same cell.
    void select(int column, const char* row) { clickGridCell(grid(), column, rowOf(QString::fromUtf8(row))); }
    void typeWithoutEnter(int column, const char* row, const QString& text) {
        matrixtests::typeWithoutEnter(grid(), column, rowOf(QString::fromUtf8(row)), text);
    }
    void choose(int id) { ASSERT_TRUE(window->menu()->chooseCommand(id)); }

    testsupport::RecordedMessages& messages = messages_;
    QPointer<MatrixWindow> window;
};

// ---- the window and its grid ------------------------------------------------------------------------

TEST_F(MultiMixMatrixWindow, ShowsTheActiveFormulaWithItsComboAndWithoutRowSelector) {
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Yem Maddesi & Besin Maddesi Matrisi Yazımı"));
    EXPECT_EQ(window->frameMode(), EditingWindow::FrameMode::MdiChild);
    ASSERT_NE(server(), nullptr);
    ASSERT_EQ(server()->recCount(), kRowCount);
    const ProblemModel& m = problemModel();
    for (int r = 1; r <= kRowCount; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(server()->value(r, 1).toInt(), kRows[r - 1].code);
        // Feedstuffs 1 to 3 stand in grid columns 3 to 5 and must match the problem's zero-based
        // matrix cell for cell.
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(server()->value(r, k + 2).toString(), m.AMATRIS[r - 1][k - 1]);
    }
    // The whole "name, unit" text, longer than the 25 characters of the field's declaration.
    EXPECT_EQ(server()->value(rowOf("Metionin+Sistin Toplam"), 2).toString(),
              QStringLiteral("Metionin+Sistin Toplam, g/kg yem maddesi"));
    // CA has no unit, so its name stands alone, without the comma that joins name and unit in
    // other rows.
    EXPECT_EQ(server()->value(rowOf("CA"), 2).toString(), QStringLiteral("CA"));

    EXPECT_FALSE(grid()->verticalHeader()->isVisible()) << "no record selector";
    EXPECT_FALSE(grid()->gridColumn(1)->bold);
    EXPECT_EQ(grid()->gridColumn(1)->caption, QStringLiteral("\r\nKod"));
    EXPECT_EQ(grid()->gridColumn(2)->caption, QStringLiteral("\r\nBesin Maddesi"));
    EXPECT_EQ(grid()->currentColumnNo(), 3) << "the first feedstuff is current";

    QComboBox* combo = window->CB_FORMUL_LIST();
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    EXPECT_EQ(items, (QStringList{"Tüm Formüller", " 1.- BROYLER", " 2.- YUMURTA", " 3.- BUZAGI"}));
    EXPECT_EQ(combo->currentIndex(), 2) << "the item last chosen";
    EXPECT_LT(combo->geometry().bottom(), grid()->geometry().top()) << "the combo stands above the grid";

    // Help: the page of its topic in the program's help book.
    ASSERT_NE(shell_->helpDisplay(), nullptr);
    // The test writes the topic's page into the help book itself, so that the help command has a
    // real file to show and the path it ends on can be compared.
    const QString page = QDir(ShellHelpDisplay::bookFolder(shell_->helpDisplay()->helpFile()))
                             .filePath(ShellHelpDisplay::pageOf(QStringLiteral("Tekli Formül Verileri")));
    QDir().mkpath(QFileInfo(page).absolutePath());
    testsupport::writeBytes(page, "<html><body>Tekli</body></html>");
    window->CONTEXTHELP();
    EXPECT_EQ(shell_->helpDisplay()->currentPage(), page);
    // About: the program's About box over the window.
    QWidget* aboutOwner = nullptr;
    // Armed before the command, because the About box is modal and the call returns only once
    // something closes it. The step notes the parent first and then rejects the dialog.
    testsupport::ModalSteps about({[&aboutOwner](QWidget* d) {
        aboutOwner = d->parentWidget();
        qobject_cast<QDialog*>(d)->reject();
    }});
    EXPECT_TRUE(window->runCommand(QStringLiteral("PCKHAKKINDA")));
    EXPECT_EQ(about.met(), QStringList{"PCKHAKKINDA"});
    EXPECT_EQ(aboutOwner, window.data());
}

TEST_F(MultiMixMatrixWindow, FeedstuffCaptionsSplitTheirWordsOverTwoLines) {
    // In these cases the first line takes half of the words, rounded down: one word gives 0 and
    // leaves that line empty, two and three words give 1, four give 2. A token such as "%48"
    // counts as a word.
    const struct {
        const char* name;
        const char* caption;
    } cases[] = {
        {"Arpa", "\r\nArpa"},
        {"Soya Küspesi", "Soya\r\nKüspesi"},
        {"Soya Küspesi %48", "Soya\r\nKüspesi %48"},
        {"Mısır Gluten Unu %60", "Mısır Gluten\r\nUnu %60"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatrixWindow::feedstuffCaption(QString::fromUtf8(c.name)), QString::fromUtf8(c.caption)) << c.name;
    open();
    EXPECT_EQ(grid()->gridColumn(5)->caption, QStringLiteral("Mısır\r\nGluten. Unu"));
}

TEST_F(MultiMixMatrixWindow, ResizeKeepsTheGridInPlaceLessItsMargins) {
    open();
    const QPoint place = grid()->pos();
    // The grid gives up 4 pixels of width and 104 of height: 1000 x 500 leaves 996 x 396. At 90 x
    // 80 the height would be -24, so it stops at 0 while the width is still 86.
    for (const QSize size : {QSize(1000, 500), QSize(640, 300), QSize(1200, 800), QSize(90, 80)}) {
        window->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(grid()->pos(), place);
        EXPECT_EQ(grid()->size(), QSize(std::max(0, size.width() - 4), std::max(0, size.height() - 104))) << size.width();
    }
}

// ---- typing and the clipboard -------------------------------------------------------------------------

TEST_F(MultiMixMatrixWindow, TypingKeepsNoMinusAndWritesTheRowDecimals) {
    // The order of cutting and rounding shows in the numbers. HP/ME keeps 4 decimals, so 0.123456
    // is cut to 0.1234, where rounding would give 0.1235. ME keeps 6, so 1.23456 survives the cut
    // and is then rounded to 1.2346.
    const struct {
        const char* name;
        const char* row;
        const char* typed;
        const char* shownWhileTyping;
        const char* stored;
    } cases[] = {
        // Fraction digits beyond the row's decimals are cut, then the value is rounded to at most 4.
        {"comma, cut at 2", "HP", "12,345678", "12,345678", "    12.3400"},
        {"minus dropped", "KM", "-5", "5", "     5.0000"},
        {"rounded at 6, shown with 4", "ME", "1.23456", "1.23456", "     1.2346"},
        {"letters and minus dropped", "CA", "2-a.5", "2.5", "     2.5000"},
        {"ratio row cut at 4", "HP/ME", "0.123456", "0.123456", "     0.1234"},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        typeWithoutEnter(4, c.row, QString::fromUtf8(c.typed));
        // Checked before Enter: minus signs and letters are already dropped while typing, whereas
        // a comma and surplus decimals stay visible until the value is stored.
        EXPECT_EQ(grid()->cellEditor()->text(), QString::fromUtf8(c.shownWhileTyping));
        QTest::keyClick(grid()->cellEditor(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(value(c.row, 2), QString::fromUtf8(c.stored));
        EXPECT_TRUE(window->MATGDEG());
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(MultiMixMatrixWindow, ClipboardCommandsMarkTheEditAndPasteByTheColumnsRule) {
    // A paste follows the rules for typed text: the minus goes and HP keeps 2 decimals, so
    // "12,3456" becomes 12.3400, while the clipboard keeps its text as it was. Text without a
    // number in it leaves the cell alone and marks no edit. Cutting CA in column 5 moves the
    // 5.3000 of feedstuff 3 to the clipboard and leaves 11 blanks.
    const struct {
        const char* name;
        int command;
        int column;
        const char* row;
        const char* clip;     // UCELLCLIP before
        const char* cellAfter;  // nullptr: unchanged
        const char* clipAfter;
        bool edited;
    } cases[] = {
        {"paste with a leading minus", editingmenu::kAmPaste, 3, "KM", "    -7.5000", "     7.5000", "    -7.5000", true},
        {"paste to the row's decimals", editingmenu::kAmPaste, 4, "HP", "12,3456", "    12.3400", "12,3456", true},
        {"paste with an empty clipboard", editingmenu::kAmPaste, 3, "KM", "", nullptr, "", false},
        {"paste of blanks", editingmenu::kAmPaste, 3, "KM", "           ", nullptr, "           ", false},
        {"paste of letters", editingmenu::kAmPaste, 3, "KM", "abc", nullptr, "abc", false},
        {"cut", editingmenu::kAmCut, 5, "CA", "", "           ", "     5.3000", true},
        {"copy is no edit", editingmenu::kAmCopy, 4, "ME", "", nullptr, "     4.2000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Problem and window are both made anew for each case; otherwise the edit flag and the
        // cells changed by one case would decide the outcome of the next.
        formulaProblem(shell_->openSet());
        open();
        // Set after opening and before the command, so the case's own text is what the command
        // finds.
        cellClipboard().UCELLCLIP = QString::fromUtf8(c.clip);
        select(c.column, c.row);
        // The case gives a grid column; taking off 2 turns it into the feedstuff number value()
        // expects. The text is kept for the cases that must leave the cell unchanged.
        const QString before = value(c.row, c.column - 2);
        choose(c.command);
        EXPECT_EQ(value(c.row, c.column - 2), c.cellAfter ? QString::fromUtf8(c.cellAfter) : before);
        EXPECT_EQ(cellClipboard().UCELLCLIP, QString::fromUtf8(c.clipAfter));
        EXPECT_EQ(window->MATGDEG(), c.edited);
    }
    // Delete blanks the cell and marks the edit.
    formulaProblem(shell_->openSet());
    open();
    select(3, "ME");
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(value("ME", 1), B11());
    EXPECT_TRUE(window->MATGDEG());
}

// ---- write-back ---------------------------------------------------------------------------------------

TEST_F(MultiMixMatrixWindow, ClosingWritesAnEditedGridBackAndMarksTheFormula) {
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit);
        formulaProblem(shell_->openSet());
        // A copy by value, taken before the window opens, so the write-back on closing cannot
        // alter what it is compared with.
        const QList<QStringList> matrixBefore = problemModel().AMATRIS;
        open();
        if (edit) {
            select(4, "HP");
            // The first key typed on the grid opens the cell editor with that digit, so Enter is
            // then sent to the editor and not to the grid.
            QTest::keyClicks(grid(), QStringLiteral("9"));
            QTest::keyClick(grid()->cellEditor(), Qt::Key_Return);
        }
        window->CLOSE();
        QApplication::processEvents();
        EXPECT_TRUE(window.isNull()) << "closed";
        QList<QStringList> expected = matrixBefore;
        // Grid column 4 is feedstuff 2, hence index 1, in the zero-based row of HP.
        if (edit) expected[rowOf("HP") - 1][1] = cell("9.0000");
        EXPECT_EQ(problemModel().AMATRIS, expected);
        // Closing marks the formula's matrix as changed only when a cell was edited; LDATACHANGED
        // stays false in both cases.
        EXPECT_EQ(problemModel().LMATDEG, edit);
        EXPECT_FALSE(problemModel().LDATACHANGED);
        EXPECT_TRUE(cellClipboard().UCELLCLIP.isEmpty());
    }
    // The commit before a solve runs without an edit too and leaves the formula unmarked.
    formulaProblem(shell_->openSet());
    open();
    // Changing the problem behind the open window shows the direction of the commit: the grid
    // still holds 1.1000 and must overwrite this text, although nothing was typed.
    problemModel().AMATRIS[0][0] = QStringLiteral("changed");
    window->SONKONT2();
    EXPECT_EQ(problemModel().AMATRIS[0][0], cell("1.1000"));
    // LMATDEG is set after this commit even without typing, while the window's own edit flag stays
    // false.
    EXPECT_TRUE(problemModel().LMATDEG);
    EXPECT_FALSE(window->MATGDEG());
}

// What the nutrient and feedstuff windows of the formula do to the working problem while the matrix
// window stays open.
void deleteRow(const QString& name) {
    ProblemModel& m = problemModel();
    // Names, units, input rows and matrix rows are parallel lists, so all four lose the same
    // index. The name must exist: indexOf gives -1 for an unknown one, which is no valid index to
    // remove.
    const int j = int(m.ABMNAMES.indexOf(name));
    m.ABMNAMES.removeAt(j);
    m.ABMUNITS.removeAt(j);
    m.ABMGIR.removeAt(j);
    m.AMATRIS.removeAt(j);
}
// Appends one nutrient to the four parallel lists, with a matrix cell for each present feedstuff.
// The value 0.7777 is easy to recognise, so a write-back that lost or overwrote the new row would
// show.
void addRow(const QString& name) {
    ProblemModel& m = problemModel();
    m.ABMNAMES.append(name);
    m.ABMUNITS.append(QStringLiteral("%"));
    m.ABMGIR.append(BMGIRROW::blank(60, name, QStringLiteral("%")));
    m.AMATRIS.append(QStringList(m.AYMNAMES.size(), cell("0.7777")));
}
// Removes a feedstuff from its three parallel lists and its cell from every matrix row; skipping
// one row would leave that row a cell too long and shift its values against the names.
void deleteFeedstuff(const QString& name) {
    ProblemModel& m = problemModel();
    const int k = int(m.AYMNAMES.indexOf(name));
    m.AYMNAMES.removeAt(k);
    m.AYMGIR.removeAt(k);
    m.AYMSTOK.removeAt(k);
    for (QStringList& cells : m.AMATRIS) cells.removeAt(k);
}
// Adds the feedstuff at the end of its lists and of every matrix row, so the existing columns keep
// their places; 0.5555 marks the new cells.
void addFeedstuff(const QString& name) {
    ProblemModel& m = problemModel();
    m.AYMNAMES.append(name);
    m.AYMGIR.append(YMGIRROW::blank(40, name));
    m.AYMSTOK.append(true);
    for (QStringList& cells : m.AMATRIS) cells.append(cell("0.5555"));
}

TEST_F(MultiMixMatrixWindow, RowsAndColumnsChangedMeanwhileKeepTheirCellsOnClosing) {
    // Each change moves or adds something around the typed cell: without HP, ME moves from row 4
    // to row 3, and without Arpa the second feedstuff becomes the first. A write-back by position
    // would put cells in the wrong place.
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"a row deleted", [] { deleteRow(QStringLiteral("HP")); }},
        {"a row added", [] { addRow(QStringLiteral("LIZ")); }},
        {"a row deleted and another added", [] { deleteRow(QStringLiteral("KM")); addRow(QStringLiteral("LIZ")); }},
        {"a feedstuff deleted", [] { deleteFeedstuff(QStringLiteral("Arpa")); }},
        {"a feedstuff added", [] { addFeedstuff(QStringLiteral("Buğday")); }},
    };
    // The other window either tells the open windows (commit before, reload after) or not.
    for (const bool told : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (told ? ", told" : ", not told"));
            formulaProblem(shell_->openSet());
            open();
            typeWithoutEnter(4, "ME", QStringLiteral("9"));
            QTest::keyClick(grid()->cellEditor(), Qt::Key_Return);
            QApplication::processEvents();
            // The commit has to come before the change, while grid and problem still have the same
            // rows and columns; the reload afterwards then rebuilds the grid with the typed cell
            // already in the problem.
            if (told) multimix::FormulaBinding::commitOpenWindows();
            c.change();
            if (told) multimix::FormulaBinding::reloadOpenWindows(nullptr);
            // What the matrix must hold: the changed problem with the typed cell in its nutrient's row
            // and its feedstuff's column.
            const ProblemModel& m = problemModel();
            // Taken after the change, so it holds the new layout with the added cells. Setting the
            // typed cell by name makes one expectation serve both the told and the untold window.
            QList<QStringList> expected = m.AMATRIS;
            const int meRow = int(m.ABMNAMES.indexOf(QStringLiteral("ME")));
            const int feed = int(m.AYMNAMES.indexOf(kFeedstuffs[1]));
            expected[meRow][feed] = cell("9.0000");

            if (told) {
                // The grid shows the changed tables, the typed cell with them.
                EXPECT_EQ(server()->recCount(), m.ABMNAMES.size());
                EXPECT_EQ(grid()->columnCountGrid(), m.AYMNAMES.size() + 2);
                // meRow and feed count from 0, so the record is meRow + 1 and the column is feed +
                // 3: two leading columns and one for the different count.
                EXPECT_EQ(server()->value(meRow + 1, feed + 3).toString(), cell("9.0000"));
                EXPECT_EQ(grid()->gridColumn(grid()->columnCountGrid())->caption,
                          MatrixWindow::feedstuffCaption(m.AYMNAMES.constLast()));
            } else {
                // An untold grid still shows the old layout, so the macro link stops with a status
                // text instead of scaling cells that may belong to another nutrient.
                window->BMBAGLA();
                EXPECT_EQ(status(), MatrixWindow::OUTOFSTEP) << "no link on rows of another layout";
            }
            // For the untold window this is the first write-back since the change. It must carry
            // the typed cell to its nutrient and feedstuff, not bring back what was deleted, and
            // leave the added cells as they are.
            window->CLOSE();
            QApplication::processEvents();
            EXPECT_EQ(problemModel().AMATRIS, expected);
            EXPECT_EQ(problemModel().AMATRIS.size(), problemModel().ABMNAMES.size());
        }
}

// ---- macro link ---------------------------------------------------------------------------------------

// A step in the value dialog: records prompt and offered value, types (nullptr: "İptal"; "": "Tamam"
// without typing) and confirms.
testsupport::ModalSteps::Step giveValue(const char* typed, QString* prompt, QString* offered) {
    // Only the pointers are captured, so the strings behind prompt and offered must outlive the
    // step.
    return [typed, prompt, offered](QWidget* w) {
        auto* dialog = qobject_cast<multimix::MM_MBM_WIND*>(w);
        ASSERT_NE(dialog, nullptr) << "the multi-mix value dialog";
        *prompt = dialog->FT_MBM_ADI()->text();
        *offered = dialog->MBM_EDIT()->text();
        // Null is tested before the first character is read below, since null and the empty text
        // ask for different buttons.
        if (!typed) {
            QTest::mouseClick(dialog->PBIPTALButton(), Qt::LeftButton);
            return;
        }
        if (*typed) {
            // Selecting all first makes the typed text replace the offered value.
            QTest::keyClick(dialog->MBM_EDIT(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog->MBM_EDIT(), QString::fromUtf8(typed));
        }
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
    };
}

TEST_F(MultiMixMatrixWindow, MacroLinkOffersEveryRowButWeightAndScalesTheLinkedCells) {
    using Cells = QList<std::pair<const char*, const char*>>;
    // Linked cells are multiplied by new over old macro value. From 2 to 3 the factor is 1.5, so
    // 10 becomes 15 and 1 becomes 1.5; from 4 to 2 it is 0.5, and a blank linked cell becomes
    // 0.0000. From 0.001 to 1000 it is a million, and 5000 would need 5000000000.0000, wider than
    // the 11 characters of a cell, so nothing is changed, the macro cell included. The macro cell
    // is stored without padding, the linked ones padded.
    const struct {
        const char* name;
        const char* macro;
        Cells before;       // cells of feedstuff 2 before
        const char* typed;  // nullptr: "İptal"; "": "Tamam" without typing
        QStringList linked;
        Cells after;  // expected cells; the others keep their values
        QStringList dialogs;
        bool warned;
    } cases[] = {
        {"old 2, new 3", "HP", {{"HP", "2"}, {"ME", "10"}, {"KM", "1"}}, "3", {"ME", "KM"},
         {{"HP", "3.0000"}, {"ME", "    15.0000"}, {"KM", "     1.5000"}}, {"BCHOICE", "MBM_WIND", "BMARKTOPBOT"}, false},
        {"a ratio row linked, a group row as macro", "Tahil_Grp", {{"Tahil_Grp", "4"}, {"HP/ME", "0.5"}, {"AB_Kmb", ""}},
         "2", {"HP/ME", "AB_Kmb"},
         {{"Tahil_Grp", "2.0000"}, {"HP/ME", "     0.2500"}, {"AB_Kmb", "     0.0000"}},
         {"BCHOICE", "MBM_WIND", "BMARKTOPBOT"}, false},
        {"the old value retyped is a new value", "HP", {{"HP", "2"}, {"ME", "10"}}, "2", {"ME"},
         {{"HP", "2.0000"}, {"ME", "    10.0000"}}, {"BCHOICE", "MBM_WIND", "BMARKTOPBOT"}, false},
        {"no typing: no new value", "HP", {{"HP", "2"}}, "", {"ME"}, {}, {"BCHOICE", "MBM_WIND"}, false},
        {"0 is no new value", "HP", {{"HP", "2"}}, "0", {"ME"}, {}, {"BCHOICE", "MBM_WIND"}, false},
        {"value cancelled", "HP", {{"HP", "2"}}, nullptr, {"ME"}, {}, {"BCHOICE", "MBM_WIND"}, false},
        {"old value empty refused", "HP", {{"HP", ""}, {"ME", "10"}}, "3", {"ME"}, {}, {"BCHOICE"}, true},
        {"too wide refused", "HP", {{"HP", "0.001"}, {"ME", "5000"}}, "1000", {"ME"}, {},
         {"BCHOICE", "MBM_WIND", "BMARKTOPBOT"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        formulaProblem(shell_->openSet());
        // Index 1 is the second feedstuff, the same column that select(4, ...) makes current
        // below. The cells are set before opening, because the grid takes them over then.
        for (const auto& [row, text] : c.before)
            problemModel().AMATRIS[rowOf(QString::fromUtf8(row)) - 1][1] = cell(QString::fromUtf8(text));
        open();
        messages.clear();
        // The current column decides which feedstuff is linked; the macro nutrient comes from the
        // first list, not from the current row, which is why KM serves for every case.
        select(4, "KM");
        const QList<ArrayServer::Row> rowsBefore = server()->rows();
        const QString macro = QString::fromUtf8(c.macro);

        QStringList firstList, secondList;
        QString prompt, offered;
        // Three steps are prepared for every case, though a case that stops early uses fewer;
        // met() then tells how far the link got.
        testsupport::ModalSteps dialogs({editingtests::chooseInList({macro}, &firstList, false),
                                         giveValue(c.typed, &prompt, &offered),
                                         editingtests::chooseInList(c.linked, &secondList, false)});
        window->BMBAGLA();

        EXPECT_EQ(dialogs.met(), c.dialogs);
        const QStringList everyRowButWeight{"KM",    "HP",        "ME",     "CA",
                                            "HP/ME", "Tahil_Grp", "AB_Kmb", "Metionin+Sistin Toplam"};
        // The recorded list starts with the dialog's caption, followed by the nutrients on offer;
        // AGIRLIK must be missing from them.
        EXPECT_EQ(firstList, QStringList{"Makro BM Seçimi"} + everyRowButWeight);
        if (c.dialogs.size() > 1) {
            EXPECT_EQ(prompt, QStringLiteral("Soya Küspesi %48->") + macro + QStringLiteral(" Değerini Giriniz:"));
            // The dialog offers the cell's old text with its padding; index 3 in a zero-based grid
            // row is column 4.
            EXPECT_EQ(offered, rowsBefore[rowOf(macro) - 1][3].toString());
        }
        if (c.dialogs.size() > 2 && !c.warned) {
            QStringList expected = everyRowButWeight;
            // The chosen macro is left out of the second list, so it cannot be linked to itself.
            expected.removeOne(macro);
            EXPECT_EQ(secondList, QStringList{"Bağlı BM'lerin Seçimi"} + expected);
        }
        EXPECT_EQ(messages.shown.size(), c.warned ? 1 : 0);

        QList<ArrayServer::Row> expected = rowsBefore;
        // Starting from the rows before the link and replacing only the listed cells also proves
        // that no other cell changed.
        for (const auto& [row, text] : c.after) expected[rowOf(QString::fromUtf8(row)) - 1][3] = QString::fromUtf8(text);
        EXPECT_EQ(server()->rows(), expected);
        EXPECT_EQ(window->MATGDEG(), !c.after.isEmpty());
    }
}

// The number 29093 stands for two commands: in the menu bar it goes to the first row, in the
// context menu it names the macro link. Looking a command up by number alone, without its menu,
// would mix the two.
TEST_F(MultiMixMatrixWindow, Number29093GoesToTheTopInTheBar) {
    open();
    select(4, "CA");
    const int row = rowOf(QStringLiteral("CA"));
    ASSERT_EQ(server()->recNo(), row);

    // The menu bar's 29093 ("Başa Git"): the first row, same column, no dialog.
    testsupport::ModalSteps none({});
    ASSERT_TRUE(window->menu()->chooseCommand(29093));
    QApplication::processEvents();
    EXPECT_TRUE(none.met().isEmpty());
    EXPECT_EQ(server()->recNo(), 1);
    EXPECT_EQ(grid()->currentColumnNo(), 4);

    EXPECT_EQ(window->contextMenu()->commandName(29093), QStringLiteral("BMBAGLA"));
}

TEST_F(MultiMixMatrixWindow, MacroLinkWithoutAFeedstuffColumnOnlyNotes) {
    // With no feedstuffs the grid has just the code and name columns, so there is no cell to
    // scale; the command leaves a status text, opens no dialog and marks no edit.
    formulaProblem(shell_->openSet(), 0);
    open();
    EXPECT_EQ(grid()->columnCountGrid(), 2);
    testsupport::ModalSteps dialogs({});
    window->BMBAGLA();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.met().isEmpty()) << "no dialog";
    EXPECT_EQ(status(), MatrixWindow::NOFEEDSTUFFCOLUMN);
    EXPECT_FALSE(window->MATGDEG());
}

// ---- the value dialog ---------------------------------------------------------------------------------

TEST(MultiMixMacroValue, ConfirmsOnlyAnEditedNonZeroValueThatDiffersAsText) {
    // The new value is compared as text, after formatting and trimming. Typing 2 gives "2.0000",
    // which differs from the padded "     2.0000" and is accepted though the number is the same;
    // typing 12.5 gives "12.5000", equal to the trimmed text passed in, and is not. Zero is never
    // accepted here, and result 0 leaves CTXTVAL as it was passed.
    const struct {
        const char* name;
        const char* passed;
        const char* typed;  // nullptr: no typing
        bool leaveFirst;    // the focus leaves the edit before the confirm
        bool cancel;
        bool enter;         // confirmed with Enter in the edit
        int result;
        const char* value;  // CTXTVAL after
    } cases[] = {
        {"no typing", "     2.0000", nullptr, false, false, false, 0, "     2.0000"},
        {"zero", "     2.0000", "0", false, false, false, 0, "     2.0000"},
        {"zero with decimals", "     2.0000", "0.0000", false, false, false, 0, "     2.0000"},
        {"letters", "     2.0000", "abc", false, false, false, 0, "     2.0000"},
        {"comma, focus left", "     2.0000", "12,5", true, false, false, 1, "12.5000"},
        {"comma, confirmed at once", "     2.0000", "12,5", false, false, false, 1, "12.5000"},
        {"same number, passed right-aligned", "     2.0000", "2", false, false, false, 1, "2.0000"},
        {"same text, passed trimmed", "12.5000", "12.5", false, false, false, 0, "12.5000"},
        {"cancelled after typing", "     2.0000", "3", false, true, false, 0, "     2.0000"},
        {"Enter confirms", "     2.0000", "3", false, false, true, 1, "3.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        multimix::MM_MBM_WIND dialog(&owner, QStringLiteral("Arpa->HP Değerini Giriniz:"), QString::fromUtf8(c.passed));
        ASSERT_TRUE(testsupport::openAsActiveDialog(&dialog));
        dialog.MBM_EDIT()->setFocus();
        // Filling in the passed value and taking the focus do not count as an edit.
        EXPECT_FALSE(dialog.edited());
        if (c.typed) {
            QTest::keyClick(dialog.MBM_EDIT(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog.MBM_EDIT(), QString::fromUtf8(c.typed));
            // Letters are not shown (the tone sounds): no edit.
            EXPECT_EQ(dialog.edited(), std::string(c.name) != "letters");
        }
        if (c.leaveFirst) {
            // Focus moves to the cancel button without a click, which is enough to make the edit
            // reformat its text: 12,5 becomes 12.5000, padded to 11 characters. The confirmed
            // value is trimmed again, so both comma cases end with the same text.
            dialog.PBIPTALButton()->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(dialog.MBM_EDIT()->text(), QStringLiteral("    12.5000"));
        }
        if (c.enter)
            QTest::keyClick(dialog.MBM_EDIT(), Qt::Key_Return);
        else
            QTest::mouseClick(c.cancel ? dialog.PBIPTALButton() : dialog.PBTAMAMButton(), Qt::LeftButton);
        // The dialog closes in every case, also when the value is not accepted; only result and
        // CTXTVAL tell the caller whether there is a new one.
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_EQ(dialog.CTXTVAL, QString::fromUtf8(c.value));
    }
}

TEST(MultiMixMacroValue, LooksLikeTheMultiMixDialog) {
    QWidget owner;
    // This constructor takes prompt and value packed in one list, in that order, and must fill the
    // dialog as the one with separate arguments does.
    multimix::MM_MBM_WIND dialog(&owner, QVariantList{QStringLiteral("Arpa->HP Değerini Giriniz:"), QStringLiteral("     2.0000")});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Makro BM Yeni Değer Girişi"));
    EXPECT_EQ(dialog.FT_MBM_ADI()->objectName(), QStringLiteral("FT_MBM_ADI"));
    EXPECT_EQ(dialog.FT_MBM_ADI()->text(), QStringLiteral("Arpa->HP Değerini Giriniz:"));
    EXPECT_EQ(dialog.FT_MBM_ADI()->font().family(), QStringLiteral("Microsoft Sans Serif"));
    EXPECT_EQ(dialog.FT_MBM_ADI()->font().pointSize(), 9);
    EXPECT_EQ(dialog.MBM_EDIT()->toolTip(), QStringLiteral("Makro BM yeni değer girişi"));
    EXPECT_EQ(dialog.MBM_EDIT()->text(), QStringLiteral("     2.0000"));
    EXPECT_TRUE(dialog.windowIcon().isNull());
    // Ties the dialog to the rule that the table of the test above spells out case by case.
    EXPECT_EQ(dialog.confirmRule(), ::MBM_WIND::ConfirmRule::ChangedValue);
}

}  // namespace

}  // namespace matrix_window_test
}  // namespace
