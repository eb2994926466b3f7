// The matrix window over a small problem: the grid built from the model, typing with real keys into
// rows of different decimals, the one-cell clipboard, navigation, the commit only after edits, closing,
// a problem without feedstuffs, and macro-nutrient linking through its three real dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <utility>

#include "controls/icon_push_button.h"
#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/problem/problem_writer.h"
#include "core/program_state.h"
#include "editing/cell_clipboard.h"
#include "core/solver/optimizer_revized.h"
#include "editing/active_matrix_window.h"
#include "editing/choice_dialogs.h"
#include "editing/editing_menus.h"
#include "editing/mbm_wind.h"
#include "platform/grid/array_server.h"
#include "tests/common/active_window.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/modal_steps.h"
#include "tests/common/test_support.h"
#include "tests/editing/choice_steps.h"
#include "tests/editing/editing_host_fake.h"
#include "tests/editing/matrix_problem.h"
#include "tests/editing/shipped_example.h"

namespace {
namespace active_matrix_window_test {

using platform::ArrayServer;
using editingtests::chooseInList;
using testsupport::clickGridCell;

namespace {

using matrixtests::cell;

// Feedstuff k of this list sits in grid column k + 2, after the code and name columns, and in
// column k - 1 of AMATRIS. One name has a single word and another has three, so both ways of
// splitting a caption appear in the grid.
const QStringList kFeedstuffs{"Arpa", "Soya Küspesi %48", "Mısır"};
// Rows: name, unit, code. HP has 2 display decimals, ME 6, KM 4 by definition; CA has no definition.
const QList<matrixtests::Row> kRows{{"AGIRLIK", "Kg/Kg", 1}, {"KM", "%", 2},        {"HP", "%", 3},
                                    {"ME", "kcal/kg", 4},    {"CA", "", 5},         {"HP/ME", "Oran", 101},
                                    {"Tahil_Grp", "%", 102}, {"AB_Kmb", "%", 103}};
const int kRowCount = int(kRows.size());

// Row numbers are 1-based like the server's records, so HP is row 3 here and AMATRIS[2] in the
// model.
int rowOf(const QString& name) { return matrixtests::rowOf(kRows, name); }

// Refills the global model, so a test that wants other data must call it again before open(),
// because the grid is built from the model at that point. Passing 0 keeps the nutrient rows but
// leaves no feedstuff columns.
void matrixProblem(int feedstuffs = 3) {
    matrixtests::fillMatrixProblem(kFeedstuffs.mid(0, feedstuffs), kRows);
    // Each definition is a code, a name and the decimals. LIZ has no row in kRows and CA has no
    // definition, so the tests cover a mismatch in both directions.
    problemModel().ABMDESC = {{3, QStringLiteral("HP"), 2}, {4, QStringLiteral("ME"), 6},
                              {2, QStringLiteral("KM"), 4}, {9, QStringLiteral("LIZ"), 3}};
}

// Every test starts with a filled model but no window, which leaves room to change the model or
// the clipboard before open() builds the grid.
class EditingMatrixWindow : public ::testing::Test {
protected:
    void SetUp() override { matrixProblem(); }
    void TearDown() override {
        // The window goes first, while the model and the host it was built on still exist. If it
        // has already destroyed itself the QPointer is null and the delete does nothing. The
        // model, program state and clipboard are global, so whatever is left in them would leak
        // into the next test.
        delete window.data();
        resetProblemModel();
        resetProgramState();
        cellClipboard() = {};
    }

    // Uses EXPECT rather than ASSERT because a gtest ASSERT can only stand in a function returning
    // void.
    BAMAT_GIR_WIN* open() {
        window = new BAMAT_GIR_WIN(host);
        window->resize(900, 420);
        EXPECT_TRUE(testsupport::showAsActiveWindow(window));
        return window;
    }
    platform::DataGrid* grid() const { return window->BROWSER(); }
    ArrayServer* server() const { return grid()->server(); }
    // The grid's cell of feedstuff k (1-based) in a nutrient row.
    QString value(const char* row, int k) const {
        // The + 2 skips the code and name columns, so k = 1 reads column 3.
        return server()->value(rowOf(QString::fromUtf8(row)), k + 2).toString();
    }
    void select(int column, int row) { clickGridCell(grid(), column, row); }
    // Starts the editor by typing the first character into the grid, types the rest into the editor.
    void typeWithoutEnter(int column, int row, const QString& text) {
        matrixtests::typeWithoutEnter(grid(), column, row, text);
    }
    void type(int column, int row, const QString& text) {
        typeWithoutEnter(column, row, text);
        // Return goes to the cell editor, not the grid, since the editor has taken over the typing
        // by then and the entry is stored when it is confirmed.
        QTest::keyClick(grid()->cellEditor(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // A failed ASSERT leaves only this helper. The failure is recorded, but the calling test
    // carries on with its next statement.
    void choose(int id) { ASSERT_TRUE(window->menu()->chooseCommand(id)); }

    testsupport::RecordedMessages messages;
    // Passed to the window in open(), so it has to outlive it; TearDown deletes the window before
    // the fixture's members are destroyed.
    editingtests::FakeHost host;
    QPointer<BAMAT_GIR_WIN> window;
};

// ---- building --------------------------------------------------------------------------------------

TEST_F(EditingMatrixWindow, GridShowsTheMatrixWithCodesNamesAndTwoLineCaptions) {
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Yem Maddesi & Besin Maddesi Matrisi Yazımı"));
    ASSERT_NE(server(), nullptr);
    QStringList fields;
    for (const platform::FieldSpec& f : server()->fields())
        fields << QStringLiteral("%1 %2 %3").arg(f.name, QString(f.type)).arg(f.width);
    // A cell is kept as text of width 11, the width of "     0.6000", which is also the limit that
    // the linking test checks.
    EXPECT_EQ(fields, (QStringList{"MATFNAMEKOD N 3", "MATFNAMEUNIT C 25", "MATYMNAME1 C 11", "MATYMNAME2 C 11",
                                   "MATYMNAME3 C 11"}));
    ASSERT_EQ(server()->recCount(), kRowCount);
    const ProblemModel& m = problemModel();
    for (int r = 1; r <= kRowCount; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(server()->value(r, 1).toInt(), kRows[r - 1].code);
        // The server counts rows and columns from 1 and has two leading columns, while the model
        // counts from 0: grid cell (1, 3) is AMATRIS[0][0].
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(server()->value(r, k + 2).toString(), m.AMATRIS[r - 1][k - 1]);
    }
    EXPECT_EQ(server()->value(rowOf("ME"), 2).toString(), QStringLiteral("ME, kcal/kg"));
    EXPECT_EQ(server()->value(rowOf("CA"), 2).toString(), QStringLiteral("CA")) << "no unit, no comma";

    ASSERT_EQ(grid()->columnCountGrid(), 5);
    EXPECT_EQ(grid()->frozenColumns(), 2);
    EXPECT_EQ(grid()->gridColumn(1)->caption, QStringLiteral("\r\nKod"));
    EXPECT_EQ(grid()->gridColumn(2)->caption, QStringLiteral("\r\nBesin Maddesi"));
    EXPECT_EQ(grid()->gridColumn(4)->caption, QStringLiteral("Soya\r\nKüspesi %48"));
    EXPECT_EQ(grid()->gridColumn(5)->caption, QStringLiteral("\r\nMısır"));
    for (int c : {1, 2}) EXPECT_FALSE(grid()->gridColumn(c)->editable || grid()->gridColumn(c)->selectable) << c;
    for (int c : {3, 4, 5}) EXPECT_TRUE(grid()->gridColumn(c)->editable) << c;
    EXPECT_EQ(grid()->currentColumnNo(), BAMAT_GIR_WIN::ColFirstFeedstuff);
    // Definitions by exact name; ratio, group, combination and undefined rows keep 4.
    EXPECT_EQ(window->rowDecimals(), (QList<int>{4, 4, 2, 6, 4, 4, 4, 4}));
    // MATGDEG is the window's own edit flag. The commit depends on it, so filling the grid with
    // values must not raise it.
    EXPECT_FALSE(window->MATGDEG()) << "building the grid is no edit";
    // QRect::bottom() is the last pixel line inside the rectangle, not the one after it, hence the
    // extra - 1.
    EXPECT_EQ(grid()->geometry().bottom(), window->height() - BAMAT_GIR_WIN::kBottomStrip - 1);
    EXPECT_EQ(grid()->width(), window->width());
}

// The first line gets half of the words, rounded down, and the second line the rest: 4 words split
// 2 and 2, 3 words split 1 and 2, and a single word gives an empty first line. Outer blanks are
// dropped, and punctuation stays with its word.
TEST(EditingMatrixCaptions, FeedstuffNamesSplitInTwoHalves) {
    const struct {
        const char* name;
        const char* caption;
    } cases[] = {
        {"A B", "A\r\nB"},
        {"A B C D", "A B\r\nC D"},
        {"A B C", "A\r\nB C"},
        {"Arpa", "\r\nArpa"},
        {"  Arpa  ", "\r\nArpa"},
        {"Soya Küspesi %48", "Soya\r\nKüspesi %48"},
        {"Buğday Kepeği, ince", "Buğday\r\nKepeği, ince"},
        {"Mısır Gluteni 60.", "Mısır\r\nGluteni 60."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BAMAT_GIR_WIN::feedstuffCaption(QString::fromUtf8(c.name)), QString::fromUtf8(c.caption)) << c.name;
}

// ---- typing ---------------------------------------------------------------------------------------

TEST_F(EditingMatrixWindow, TypedEntriesAreFilteredAndWrittenToTheRowDecimals) {
    // Two steps shape a stored value: the digits beyond the row's decimals are cut, then the
    // result is written with 4 decimals, rounded. HP has 2, so 1.23999 becomes 1.23 and then
    // 1.2300. ME has 6, so 1.23456 survives the cut and is rounded to 1.2346. With 4 decimals
    // 2.71828 ends as 2.7182, where rounding would have given 2.7183.
    const struct {
        const char* name;
        const char* row;
        const char* typed;
        const char* shownWhileTyping;
        const char* stored;
    } cases[] = {
        {"fraction cut at 2", "HP", "1.23999", "1.23999", "1.2300"},
        {"rounded to 4 at 6", "ME", "1.23456", "1.23456", "1.2346"},
        {"negative rounded like positive", "ME", "-1.23456", "-1.23456", "-1.2346"},
        {"sign kept", "KM", "-0.5", "-0.5", "-0.5000"},
        {"comma, then a letter", "KM", "1,5x", "1,5", "1.5000"},
        {"undefined row has 4: cut", "CA", "2.71828", "2.71828", "2.7182"},
        {"ratio row has 4: cut", "HP/ME", "0.123456", "0.123456", "0.1234"},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Column 4 is feedstuff 2, which is why the result is read back with value(c.row, 2).
        typeWithoutEnter(4, rowOf(QString::fromUtf8(c.row)), QString::fromUtf8(c.typed));
        // Checked before Return, because the filter works on each key: the x of "1,5x" never
        // appears, while surplus digits stay visible until the entry is stored.
        EXPECT_EQ(grid()->cellEditor()->text(), QString::fromUtf8(c.shownWhileTyping));
        QTest::keyClick(grid()->cellEditor(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(value(c.row, 2), cell(QString::fromUtf8(c.stored)));
        EXPECT_TRUE(window->MATGDEG());
    }
    // An emptied cell holds blanks, in the grid and after the commit.
    typeWithoutEnter(3, rowOf("KM"), QStringLiteral("9"));
    QTest::keyClick(grid()->cellEditor(), Qt::Key_Backspace);
    EXPECT_EQ(grid()->cellEditor()->text(), QString());
    QTest::keyClick(grid()->cellEditor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(value("KM", 1), B11());
    // Commits without closing the window, so the model can be compared directly. The HP cell
    // checked below still holds the result of the first case, since no later case types into that
    // row.
    window->SONKONT2();
    EXPECT_EQ(problemModel().AMATRIS[rowOf("KM") - 1][0], B11());
    EXPECT_EQ(problemModel().AMATRIS[rowOf("HP") - 1][1], cell("1.2300"));
    EXPECT_TRUE(messages.shown.isEmpty()) << "the window shows no boxes while typing";
}

// ---- one-cell clipboard ---------------------------------------------------------------------------

TEST_F(EditingMatrixWindow, ClipboardWorksOnFeedstuffColumnsOnly) {
    open();
    // The code and name columns cannot become current.
    select(2, 3);
    // The click on column 2 aims at the name column, yet the current column must remain a
    // feedstuff column, otherwise the clipboard commands could reach codes and names.
    EXPECT_GE(grid()->currentColumnNo(), BAMAT_GIR_WIN::ColFirstFeedstuff);

    select(3, rowOf("HP"));
    choose(editingmenu::kAmCopy);
    EXPECT_EQ(cellClipboard().UCELLCLIP, value("HP", 1));
    EXPECT_FALSE(window->MATGDEG()) << "copying is no edit";
    select(4, rowOf("KM"));
    choose(editingmenu::kAmCut);
    // KM is row 2 and column 4 is feedstuff 2, whose cell starts as 2.2000. This value has to
    // survive the Delete key and CLEAR below, as the paste at the end relies on it.
    EXPECT_EQ(cellClipboard().UCELLCLIP, cell("2.2000"));
    EXPECT_EQ(value("KM", 2), B11());
    EXPECT_TRUE(window->MATGDEG());
    select(5, rowOf("ME"));
    // Delete empties the cell without copying it, unlike the cut above.
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(value("ME", 3), B11());
    // Clearing a cell that is already blank leaves it blank.
    window->CLEAR();
    EXPECT_EQ(value("ME", 3), B11());
    select(5, rowOf("CA"));
    choose(editingmenu::kAmPaste);
    EXPECT_EQ(value("CA", 3), cell("2.2000"));
    EXPECT_EQ(cellClipboard().UCELLCLIP, cell("2.2000")) << "pasting keeps the clipboard";
}

TEST_F(EditingMatrixWindow, PasteReadsTheClipboardAsIfTyped) {
    // Pasted text goes through the same filter and decimals as typed text: "  12,34567" in HP is
    // cut to 12.34, while 0.123456 in ME passes the 6 decimals and is rounded to 0.1235. Text
    // without a number leaves the cell alone instead of blanking it.
    const struct {
        const char* name;
        const char* row;
        const char* clip;
        const char* stored;  // nullptr: the cell keeps its value
    } cases[] = {
        {"from the feedstuff grid", "KM", "     12.500", "12.5000"},
        {"cut to the row's decimals", "HP", "  12,34567", "12.3400"},
        {"rounded to 4 decimals", "ME", "0.123456", "0.1235"},
        {"negative", "CA", "-3", "-3.0000"},
        {"letters dropped", "KM", "7 kg", "7.0000"},
        {"nothing numeric", "KM", "abc", nullptr},
        {"blanks", "KM", "           ", nullptr},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case because the cases build on one another: "7 kg" leaves 7.0000 in
        // KM, and the two cases with nothing to paste must keep exactly that.
        const QString before = value(c.row, 1);
        cellClipboard().UCELLCLIP = QString::fromUtf8(c.clip);
        select(3, rowOf(QString::fromUtf8(c.row)));
        choose(editingmenu::kAmPaste);
        EXPECT_EQ(value(c.row, 1), c.stored ? cell(QString::fromUtf8(c.stored)) : before);
    }
}

// ---- navigation -----------------------------------------------------------------------------------

TEST_F(EditingMatrixWindow, NavigationCommandsKeepTheColumn) {
    open();
    // Moves stop at the ends instead of wrapping around: next on the last row and previous on row
    // 1 stay where they are.
    const struct {
        const char* name;
        int startRow;
        int command;
        int row;
    } cases[] = {
        {"next", 3, editingmenu::kAmNext, 4},
        {"next on the last row", kRowCount, editingmenu::kAmNext, kRowCount},
        {"previous", 3, editingmenu::kAmPrevious, 2},
        {"previous on the first row", 1, editingmenu::kAmPrevious, 1},
        {"top", 6, editingmenu::kAmTop, 1},
        {"bottom", 1, editingmenu::kAmBottom, kRowCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        select(4, c.startRow);
        choose(c.command);
        // The server's record and the grid's row are separate positions, and a command has to move
        // both together.
        EXPECT_EQ(server()->recNo(), c.row);
        EXPECT_EQ(grid()->rowNo(), c.row);
        EXPECT_EQ(grid()->currentColumnNo(), 4) << "the column stays";
    }
    EXPECT_FALSE(window->MATGDEG());
}

// ---- commit and closing ---------------------------------------------------------------------------

TEST_F(EditingMatrixWindow, CommitsOnlyAfterEdits) {
    enum Step { Edit, Save, Close };
    // changedBefore and changedAfter are LDATACHANGED around the window's life; matrixWritten is
    // LMATDEG at the end. A save commits the matrix and lowers the window's edit flag but leaves
    // LDATACHANGED alone, so closing right after a save has nothing to commit and the flag stays
    // false. A further edit after the save raises the edit flag again, and closing then sets
    // LDATACHANGED.
    const struct {
        const char* name;
        QList<Step> steps;
        bool changedBefore;
        bool matrixWritten;
        bool changedAfter;
    } cases[] = {
        {"looked only", {Close}, false, false, false},
        {"looked only, changed before", {Close}, true, false, true},
        {"edited and closed", {Edit, Close}, false, true, true},
        {"edited, saved, closed", {Edit, Save, Close}, false, true, false},
        {"edited, saved, closed, changed before", {Edit, Save, Close}, true, true, true},
        {"edited, saved, edited, closed", {Edit, Save, Edit, Close}, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have written its edits into the model, so each case starts from a
        // new matrix.
        matrixProblem();
        ProblemModel& m = problemModel();
        m.LDATACHANGED = c.changedBefore;
        // This must be a copy, whereas m is a reference that follows what the window writes into
        // the model.
        const ProblemModel before = m;
        // Filled on purpose, so that the check for an empty clipboard after closing proves the
        // window cleared it.
        cellClipboard().UCELLCLIP = cell("5");
        host.caption = QStringLiteral("Ruduva_Rir 2.8 - ORNEK.PKD");
        // The host is shared by the cases, so its list has to be emptied for the later check of
        // exactly one entry.
        host.deleted.clear();
        open();
        // Only the part after " - " is replaced by the window's title, and the old caption has to
        // return when the window closes.
        EXPECT_EQ(host.caption, QStringLiteral("Ruduva_Rir 2.8 - Yem Maddesi & Besin Maddesi Matrisi Yazımı"));
        int edits = 0;
        for (Step step : c.steps) {
            switch (step) {
            // Each edit goes one column further to the right with a value one higher: 7 into
            // feedstuff 1, then 8 into feedstuff 2. The expected matrix below is built by the same
            // rule.
            case Edit: type(3 + edits, rowOf("HP"), QString::number(7 + edits)); ++edits; break;
            case Save:
                ASSERT_TRUE(window->runCommand(QStringLiteral("SONKONT2")));  // what the shell's save runs
                EXPECT_TRUE(m.LMATDEG);
                EXPECT_EQ(m.LDATACHANGED, c.changedBefore) << "a save does not touch it";
                EXPECT_FALSE(window->MATGDEG());
                break;
            case Close:
                choose(editingmenu::kAmClose);
                QApplication::processEvents();
                // A plain processEvents() does not carry out deferred deletes posted at this
                // level, so they are sent explicitly; otherwise the QPointer would still show a
                // window.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                break;
            }
        }
        EXPECT_FALSE(window) << "the window destroys itself";
        EXPECT_EQ(host.caption, QStringLiteral("Ruduva_Rir 2.8 - ORNEK.PKD"));
        EXPECT_TRUE(cellClipboard().UCELLCLIP.isEmpty());
        EXPECT_EQ(m.LMATDEG, c.matrixWritten);
        EXPECT_EQ(m.LDATACHANGED, c.changedAfter);
        QList<QStringList> expected = before.AMATRIS;
        for (int e = 0; e < edits; ++e) expected[rowOf("HP") - 1][e] = cell(QString::number(7 + e) + ".0000");
        EXPECT_EQ(m.AMATRIS, expected);
        // Only the matrix is ever written.
        EXPECT_EQ(m.ABMGIR, before.ABMGIR);
        EXPECT_EQ(m.ABMNAMES, before.ABMNAMES);
        EXPECT_EQ(m.ABMUNITS, before.ABMUNITS);
        EXPECT_EQ(m.AYMGIR, before.AYMGIR);
        EXPECT_EQ(m.AYMNAMES, before.AYMNAMES);
        EXPECT_EQ(host.enaDisable, 0) << "no commit refreshes the shell's menus";
        EXPECT_EQ(host.deleted.size(), 1);
    }
}

TEST_F(EditingMatrixWindow, ClosesOnlyByItsOwnCommandAndShowsItsHelp) {
    open();
    // An uncommitted edit is needed here so that the refused close and the accepted one can be
    // told apart in the model: 1.1000 stays after the first, 3.0000 arrives with the second.
    type(3, 1, QStringLiteral("3"));
    window->close();
    // ASSERT, since the following lines use the window and would go through a null pointer if it
    // were gone.
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible()) << "a close request from outside is ignored";
    EXPECT_EQ(problemModel().AMATRIS[0][0], cell("1.1000")) << "and commits nothing";
    choose(editingmenu::kAmContextHelp);
    EXPECT_EQ(host.helpTopics, QStringList{QStringLiteral("Aktif Matris Yazımı")});
    choose(editingmenu::kAmAbout);
    EXPECT_EQ(host.abouts, 1);
    EXPECT_FALSE(window->hasCommand(QStringLiteral("HELPINDEX"))) << "the help index is the shell's";
    EXPECT_FALSE(window->hasCommand(QStringLiteral("PBCOZUM"))) << "no solve here";
    // The host closing its windows closes this one too, with the commit.
    host.closing = true;
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(problemModel().AMATRIS[0][0], cell("3.0000"));
    EXPECT_TRUE(problemModel().LDATACHANGED);
}

TEST_F(EditingMatrixWindow, WithoutFeedstuffsOnlyTheTwoColumnsAndCommandsDoNoHarm) {
    matrixProblem(0);
    // A known clipboard text shows that neither copy nor cut overwrites it when there is no
    // feedstuff column to work on.
    cellClipboard().UCELLCLIP = cell("4");
    open();
    ASSERT_NE(server(), nullptr);
    EXPECT_EQ(grid()->columnCountGrid(), 2);
    EXPECT_EQ(server()->recCount(), kRowCount);
    // No dialog steps are prepared here, so the link command must come back without opening its
    // first list.
    for (int id : {editingmenu::kAmCopy, editingmenu::kAmCut, editingmenu::kAmPaste, editingmenu::kAmNext,
                   editingmenu::kAmBottom, editingmenu::kAmPrevious, editingmenu::kAmTop, editingmenu::kAmLink})
        choose(id);
    QTest::keyClick(grid(), Qt::Key_Delete);
    // Typing would normally start the cell editor; without an editable column none may appear.
    QTest::keyClicks(grid(), "12");
    EXPECT_EQ(grid()->cellEditor(), nullptr);
    EXPECT_EQ(cellClipboard().UCELLCLIP, cell("4"));
    EXPECT_FALSE(window->MATGDEG());
    EXPECT_TRUE(messages.shown.isEmpty());
    choose(editingmenu::kAmClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(problemModel().AMATRIS.size(), kRowCount);
    EXPECT_FALSE(problemModel().LMATDEG);
}

// ---- macro-nutrient linking -------------------------------------------------------------------------

TEST(EditingMatrixLinking, CandidatesLeaveOutWeightRatioGroupAndCombinationRows) {
    // A name is dropped if it contains "/" or ends in exactly "_Grp" or "_Kmb". Case and
    // underscore count, so "X_grp" and "Kmb" stay. Of two AGIRLIK entries only one is taken out.
    const struct {
        QStringList names;
        QStringList candidates;
    } cases[] = {
        {{"AGIRLIK", "KM", "HP", "HP/ME", "Tahil_Grp", "AB_Kmb"}, {"KM", "HP"}},
        {{"HP", "AGIRLIK", "AGIRLIK", "X_grp", "Kmb", "KM"}, {"HP", "AGIRLIK", "X_grp", "Kmb", "KM"}},
        {{"A/B/C", "_Grp", "_Kmb"}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(BAMAT_GIR_WIN::linkCandidates(c.names), c.candidates) << c.names.join(',').toStdString();
}

TEST(EditingMatrixLinking, ScaledCellsAreRoundedAndMustFitTheirCell) {
    // The result is cell * newMacro / oldMacro with 4 decimals, right-aligned in 11 characters:
    // 0.5 * 12 / 10 gives 0.6000, and an empty cell counts as 0. The width is tested after
    // rounding, so 999999.99996 becomes 1000000.0000, 12 characters, and is refused. The minus
    // sign takes a place too, which puts the negative limit at -99999.9999.
    const struct {
        const char* cell;
        double oldMacro;
        double newMacro;
        const char* scaled;  // nullptr: does not fit
    } cases[] = {
        {"0.5", 10, 12, "     0.6000"},
        {"", 10, 12, "     0.0000"},
        {"1", -4, 2, "    -0.5000"},
        {"0.0001", 2, 1, "     0.0001"},   // a half rounds away from zero
        {"-0.0001", 2, 1, "    -0.0001"},
        {"0.00004", 1, 1, "     0.0000"},
        {"999999.9999", 1, 1, "999999.9999"},
        {"999999.99996", 1, 1, nullptr},
        {"-99999.9999", 1, 1, "-99999.9999"},
        {"-100000", 1, 1, nullptr},
        {"500", 0.001, 10000, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> scaled = BAMAT_GIR_WIN::scaledCell(QString::fromUtf8(c.cell), c.oldMacro, c.newMacro);
        // An empty optional is never read: value_or covers the first branch, and gtest evaluates
        // the message of the second only when the check fails, which means that a value is there.
        if (c.scaled)
            EXPECT_EQ(scaled.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.scaled)) << c.cell;
        else
            EXPECT_FALSE(scaled.has_value()) << c.cell << " gave " << scaled->toStdString();
    }
}

// Steps in the value dialog of the linking, made with real clicks and keys.
testsupport::ModalSteps::Step giveValue(const char* typed, QString* prompt, QString* offered) {
    // The two output pointers are captured as they are, so the strings behind them must still
    // exist when the dialog opens and the step runs.
    return [typed, prompt, offered](QWidget* w) {
        auto* dialog = qobject_cast<MBM_WIND*>(w);
        ASSERT_NE(dialog, nullptr);
        *prompt = dialog->FIXEDTEXT1()->text();
        *offered = dialog->MBM_EDIT()->text();
        // Prompt and offered value have been read by now, so they are reported for a cancelled
        // dialog as well.
        if (!typed) {
            QTest::mouseClick(dialog->PBIPTALButton(), Qt::LeftButton);
            return;
        }
        if (*typed) {
            // Selecting everything first makes the typed text replace the offered old value
            // instead of being added to it.
            QTest::keyClick(dialog->MBM_EDIT(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog->MBM_EDIT(), QString::fromUtf8(typed));
        }
        QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
    };
}

TEST_F(EditingMatrixWindow, MacroLinkingThroughItsDialogs) {
    using Cells = QList<std::pair<const char*, const char*>>;
    // Linked cells are scaled by new / old macro: with KM going from -4 to 2.5, HP 1 becomes 1 *
    // 2.5 / -4 = -0.6250. An old value of 0 or blank cannot be divided by, so it is refused before
    // the value dialog opens. The change is all or nothing: from 0.001 to 1000, ME 0.5 would fit
    // as 500000.0000, but CA 5000 would not, so the macro and ME keep their values too.
    const struct {
        const char* name;
        const char* macro;  // chosen in the first list; nullptr: "İptal"
        Cells before;       // cells of feedstuff 2 before (the macro's first)
        const char* typed;  // nullptr: "İptal"; "": "Tamam" without a change; "<clear>": the edit emptied
        QStringList linked;
        bool cancelLinked;
        Cells after;  // expected cells; the others keep their values
        QStringList dialogs;
        bool warned;
    } cases[] = {
        {"macro 10 to 12", "HP", {{"HP", "10"}, {"ME", "0.5"}, {"CA", ""}}, "12", {"ME", "CA"}, false,
         {{"HP", "12.0000"}, {"ME", "0.6000"}, {"CA", "0.0000"}}, {"BCHOICE", "MBM_WIND", "BMARKTOPBOT"}, false},
        {"comma and a negative old value", "KM", {{"KM", "-4"}, {"HP", "1"}}, "2,5", {"HP"}, false,
         {{"KM", "2.5000"}, {"HP", "-0.6250"}}, {"BCHOICE", "MBM_WIND", "BMARKTOPBOT"}, false},
        {"halves away from zero", "ME", {{"ME", "2"}, {"KM", "0.0001"}, {"CA", "-0.0001"}}, "1", {"CA", "KM"}, false,
         {{"ME", "1.0000"}, {"KM", "0.0001"}, {"CA", "-0.0001"}}, {"BCHOICE", "MBM_WIND", "BMARKTOPBOT"}, false},
        {"old value 0 refused", "HP", {{"HP", "0"}, {"ME", "0.5"}}, "12", {"ME"}, false, {},
         {"BCHOICE"}, true},
        {"old value empty refused", "HP", {{"HP", ""}, {"ME", "0.5"}}, "12", {"ME"}, false, {}, {"BCHOICE"}, true},
        {"first list cancelled", nullptr, {{"HP", "10"}}, "12", {"ME"}, false, {}, {"BCHOICE"}, false},
        {"value cancelled", "HP", {{"HP", "10"}}, nullptr, {"ME"}, false, {}, {"BCHOICE", "MBM_WIND"}, false},
        {"value unchanged", "HP", {{"HP", "10"}}, "", {"ME"}, false, {}, {"BCHOICE", "MBM_WIND"}, false},
        {"value emptied", "HP", {{"HP", "10"}}, "<clear>", {"ME"}, false, {}, {"BCHOICE", "MBM_WIND"}, false},
        {"linked list cancelled", "HP", {{"HP", "10"}, {"ME", "0.5"}}, "12", {"ME"}, true, {},
         {"BCHOICE", "MBM_WIND", "BMARKTOPBOT"}, false},
        {"nothing linked", "HP", {{"HP", "10"}, {"ME", "0.5"}}, "12", {}, false, {},
         {"BCHOICE", "MBM_WIND", "BMARKTOPBOT"}, false},
        {"too wide refused", "HP", {{"HP", "0.001"}, {"ME", "0.5"}, {"CA", "5000"}}, "1000", {"ME", "CA"}, false, {},
         {"BCHOICE", "MBM_WIND", "BMARKTOPBOT"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        matrixProblem();
        // Index 1 is feedstuff 2. The cells are set before open() because the window takes its
        // values from the model when it builds the grid.
        for (const auto& [row, text] : c.before)
            problemModel().AMATRIS[rowOf(QString::fromUtf8(row)) - 1][1] = cell(QString::fromUtf8(text));
        // The window of the previous case is still open, as no case closes it by command; it has
        // to go before the pointer is overwritten.
        delete window.data();
        open();
        messages.clear();
        // Column 4 decides which feedstuff the linking works on. Row 1 is AGIRLIK, which can't be
        // chosen as macro, so the later move to the macro's row is a real move.
        select(4, 1);
        const QList<ArrayServer::Row> rowsBefore = server()->rows();

        QStringList firstList, secondList;
        QString prompt, offered;
        const QString macro = c.macro ? QString::fromUtf8(c.macro) : QString();
        // Steps are prepared for all three dialogs in every case. When the linking ends early the
        // remaining ones are not used, and dialogs.met() lists just the dialogs that opened.
        QList<testsupport::ModalSteps::Step> steps{chooseInList(c.macro ? QStringList{macro} : QStringList{},
                                                                &firstList, !c.macro)};
        // The QByteArray makes this a comparison of text; two char pointers would only compare
        // addresses. A null typed is treated as "" here and goes on to giveValue, which reads it
        // as a cancel.
        if (QByteArray(c.typed ? c.typed : "") == "<clear>")
            steps.append([&prompt, &offered](QWidget* w) {
                auto* dialog = qobject_cast<MBM_WIND*>(w);
                ASSERT_NE(dialog, nullptr);
                prompt = dialog->FIXEDTEXT1()->text();
                offered = dialog->MBM_EDIT()->text();
                QTest::keyClick(dialog->MBM_EDIT(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(dialog->MBM_EDIT(), Qt::Key_Delete);
                QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
            });
        else
            steps.append(giveValue(c.typed, &prompt, &offered));
        steps.append(chooseInList(c.linked, &secondList, c.cancelLinked));
        // Has to exist before the command is chosen, because the modal dialogs open inside that
        // call and need someone to answer them.
        testsupport::ModalSteps dialogs(steps);
        ASSERT_TRUE(window->contextMenu()->chooseCommand(editingmenu::kAmLink));

        EXPECT_EQ(dialogs.met(), c.dialogs);
        EXPECT_EQ(firstList, (QStringList{"Makro BM Seçimi", "KM", "HP", "ME", "CA"}));
        // Prompt and offered value are filled only if the value dialog opened, so they are not
        // compared in the cases that stop at the first list.
        if (c.dialogs.size() > 1) {
            EXPECT_EQ(prompt, QStringLiteral("Soya Küspesi %48->") + macro + QStringLiteral(" Değerini Giriniz:"));
            // A server row counts its fields from 0: code, name, feedstuff 1, feedstuff 2, so
            // index 3 is grid column 4.
            EXPECT_EQ(offered, rowsBefore[rowOf(macro) - 1][3].toString()) << "the old macro cell";
        }
        if (c.dialogs.size() > 2) {
            QStringList expected{"Bağlı BM'lerin Seçimi", "KM", "HP", "ME", "CA"};
            expected.removeOne(macro);
            EXPECT_EQ(secondList, expected) << "the macro is not offered again";
        }
        EXPECT_EQ(messages.shown.size(), c.warned ? 1 : 0);
        if (c.warned && !messages.shown.isEmpty()) { EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Uyarı...")); }

        // Comparing the whole grid, not just the listed cells, also proves that unlinked rows and
        // the other feedstuffs were left alone.
        QList<ArrayServer::Row> expected = rowsBefore;
        for (const auto& [row, text] : c.after) expected[rowOf(QString::fromUtf8(row)) - 1][3] = cell(QString::fromUtf8(text));
        EXPECT_EQ(server()->rows(), expected);
        EXPECT_EQ(window->MATGDEG(), !c.after.isEmpty());
        if (!c.after.isEmpty()) {
            EXPECT_EQ(server()->recNo(), rowOf(macro)) << "the macro's row is current";
            EXPECT_EQ(grid()->rowNo(), rowOf(macro));
            EXPECT_EQ(grid()->currentColumnNo(), 4);
            window->SONKONT2();
            // The macro stands first in the after list, so element 0 is its new value, now checked
            // in the model after the commit.
            EXPECT_EQ(problemModel().AMATRIS[rowOf(macro) - 1][1], cell(QString::fromUtf8(c.after[0].second)));
        }
    }
}

}  // namespace

// ---- the next solve sees the edit --------------------------------------------------------------------

namespace {

// Holds its own copies of the results, so solves can be compared after the solver is gone and the
// model has been reset.
struct Solved {
    bool optimal = false;
    double cost = 0.0;
    std::vector<double> share;
};

// A solve of the model as it stands, on the window road without result steps.
Solved solveModel() {
    OPTIMIZER_REVIZED solver(problemModel(), nullptr, true);
    return {solver._LOPTI, solver.solution().cost, solver.solution().share};
}

// The model written to a new problem file and read back by the problem reader: a fresh open.
bool reopenThroughFile(const QString& path) {
    ProblemModel& m = problemModel();
    // The file is new and holds nothing of the model yet, so the change flags are raised by hand
    // before the writer runs, not just the one for the matrix.
    m.LYMDEG = m.LYMSTOKDEG = m.LBMDEG = m.LMATDEG = m.LPARMCHANGED = true;
    platform::DbfTable table;
    if (!createProblemDataFile(path) || !table.open(path)) return false;
    {
        // The writer does its work in the constructor, taking new records from the lambda, and is
        // gone at the end of this block, before the model it refers to is reset.
        PDBFUPDATE writer(problemModel(), table, [&table] { return table.appendBlank(); });
        if (!writer.RESULT) return false;
    }
    // Emptied so that whatever the next solve uses can only have come from the file.
    resetProblemModel();
    // Writing has moved the table's position, so it is set back to the first record for the
    // reader.
    if (!table.goTop()) return false;
    APRODIZOLUSTUR reader(problemModel(), table);
    return reader.RESULT == 1;
}

}  // namespace

// The solver reads the matrix through the model's kept values (parsed once): a cell typed into the matrix
// window must reach the very next solve, which then equals the solve of a fresh open of the same data.
TEST_F(EditingMatrixWindow, AnEditedCellIsSeenByTheNextSolve) {
    const struct {
        const char* name;
        const char* row;
        const char* feedstuff;
        const char* typed;
    } cases[] = {
        {"less protein in the maize", "HP", "Mısır", "5"},
        {"less protein in the soya meal", "HP", "Soya Küspesi %48", "30"},
        {"less energy in the maize", "MEK", "Mısır", "2500"},
        {"no protein in the wheat", "HP", "Buğday", "0"},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetProblemModel();
        ASSERT_TRUE(editingtests::readShippedExample("ORNEK1.PKD"));
        STOKARRAY(problemModel());
        // This solve has to come before the edit: it uses the values kept from opening, which are
        // the ones that would be stale afterwards.
        const Solved before = solveModel();  // on the values the open kept beside the texts
        ASSERT_TRUE(before.optimal);

        // indexOf gives -1 for a missing name, which the + 1 turns into 0, so the two checks below
        // catch a name the example does not contain.
        const int row = problemModel().ABMNAMES.indexOf(QString::fromUtf8(c.row)) + 1;
        const int feedstuff = problemModel().AYMNAMES.indexOf(QString::fromUtf8(c.feedstuff)) + 1;
        ASSERT_GT(row, 0);
        ASSERT_GT(feedstuff, 0);
        const QString old = problemModel().AMATRIS[row - 1][feedstuff - 1];
        window = new BAMAT_GIR_WIN(host);
        window->resize(1600, 700);
        ASSERT_TRUE(testsupport::showAsActiveWindow(window));
        // Feedstuff 1 belongs in ColFirstFeedstuff itself, hence the - 1 on the 1-based number.
        type(BAMAT_GIR_WIN::ColFirstFeedstuff + feedstuff - 1, row, QString::fromUtf8(c.typed));
        // Closing is what commits the typed cell; until then it exists only in the grid.
        choose(editingmenu::kAmClose);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(window);
        ASSERT_NE(problemModel().AMATRIS[row - 1][feedstuff - 1], old) << "the typed cell reached the model";

        // Must run before reopenThroughFile, which resets the model and loads it again from the
        // file.
        const Solved edited = solveModel();
        // The counter gives each case its own file, so no case writes over the file of another.
        ASSERT_TRUE(reopenThroughFile(folder.filePath(QStringLiteral("YENI%1.PKD").arg(++k))));
        const Solved fresh = solveModel();

        EXPECT_EQ(edited.optimal, fresh.optimal);
        // Compared without a tolerance: both solves should start from the same numbers, so even a
        // tiny difference would mean that the inputs differ.
        EXPECT_EQ(edited.cost, fresh.cost);
        EXPECT_EQ(edited.share, fresh.share);
        EXPECT_NE(edited.cost, before.cost) << "the edit changes the optimum, so a stale value would show";
    }
}

}  // namespace active_matrix_window_test
}  // namespace
