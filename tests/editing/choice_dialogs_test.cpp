// The single- and multiple-choice dialogs driven by real clicks on the grid cells and buttons and by
// the Space key: what each way of ending hands back, and the texts and settings they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <functional>

#include "controls/icon_push_button.h"
#include "editing/choice_dialogs.h"
#include "platform/grid/array_server.h"
#include "tests/common/active_window.h"

namespace {
namespace choice_dialogs_test {

namespace {

// Opens the two choice dialogs over a short name list, sends mouse and key events to their grids,
// ends them by a button or by closing, and compares the answer the closed dialog gives.
// Single-choice runs are rows of a table, each a sequence of steps played by one parameterised
// test; multiple-choice runs pass their clicks as a lambda to a shared runner. Answers are
// positions in the list counted from 1, with 0 or an empty list for no choice. The tests of texts
// and columns read dialogs that are constructed but not opened.
const QStringList kNames{"HP", "KM", "MEK", "CA", "P"};

// Column and row are handed to cellRect as they are, counted from 1 like the answers. The centre
// of the cell is used, so the click stays clear of the borders between cells.
void clickCell(platform::DataGrid* grid, int column, int row) {
    const QPoint point = grid->cellRect(column, row).center();
    // QTest delivers the click to exactly the widget it is given and does not pass it down to a
    // child, so the child under the point is looked up first and the point is translated into that
    // child's coordinates. The grid itself is the target when no child lies there.
    QWidget* target = grid->childAt(point);
    if (!target) target = grid;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, point));
}

// Steps of a run of the single-choice dialog: a click on a data cell, Space on the current row, or a
// move of the current row by a cursor key (which chooses nothing).
struct Step {
    // Only Click reads row and column; the three key steps act on the row that is current when
    // they run.
    enum Kind { Click, Space, Down, Up } kind;
    int row = 0;
    int column = 3;  // the name column
};

struct ChoiceCase {
    const char* name;
    QList<Step> steps;
    bool cancel;   // end with "İptal" instead of "Tamam"
    // Position in kNames counted from 1, so 2 stands for "KM"; 0 means that nothing was chosen.
    quint32 expected;
};
// Also supplies the test's name through PrintToStringParamName, so each case name must be unique
// and hold only letters, digits and underscores.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class EditingChoiceDialogs : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(EditingChoiceDialogs, SingleChoiceAnswersTheListPosition) {
    const ChoiceCase& c = GetParam();
    BCHOICE dialog(nullptr, nullptr, nullptr, {QStringLiteral("Bölünen Seçimi"), kNames});
    ASSERT_TRUE(testsupport::openAsActiveDialog(&dialog));
    platform::DataGrid* grid = dialog.BROWSER();
    // The steps share one open dialog, so each starts from the mark and the current row that the
    // step before it left.
    for (const Step& s : c.steps) {
        switch (s.kind) {
        case Step::Click: clickCell(grid, s.column, s.row); break;
        case Step::Space: QTest::keyClick(grid, Qt::Key_Space); break;
        case Step::Down: QTest::keyClick(grid, Qt::Key_Down); break;
        case Step::Up: QTest::keyClick(grid, Qt::Key_Up); break;
        }
    }
    // The answer is read after the dialog has closed; the object is still alive on the stack, so
    // its selection can be asked for.
    QTest::mouseClick(c.cancel ? dialog.PBIPTALButton() : dialog.PBTAMAMButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.NSELECTED(), c.expected);
}

// The braces of a step give kind, row, column: {Step::Click, 4, 1} clicks row 4 in the mark
// column. Traced, "space" marks and unmarks row 1, moves to row 2 and marks it, giving 2.
// "spaceMovesTheMark" marks row 5, goes up to row 4 and marks that, and the mark on 5 gives way,
// so the answer is 4. A second click or Space on the marked row clears it, which gives 0.
INSTANTIATE_TEST_SUITE_P(
    Sequences, EditingChoiceDialogs,
    ::testing::Values(ChoiceCase{"click2", {{Step::Click, 2}}, false, 2},
                      ChoiceCase{"click2Twice", {{Step::Click, 2}, {Step::Click, 2}}, false, 0},
                      ChoiceCase{"click3Then1", {{Step::Click, 3}, {Step::Click, 1}}, false, 1},
                      ChoiceCase{"checkColumnClick", {{Step::Click, 4, 1}}, false, 4},
                      ChoiceCase{"nothing", {}, false, 0},
                      ChoiceCase{"cancelAfterChoice", {{Step::Click, 3}}, true, 0},
                      // The answer is the checked row, whatever row is current at "Tamam".
                      ChoiceCase{"currentRowMovesOn", {{Step::Click, 2}, {Step::Down}, {Step::Down}}, false, 2},
                      ChoiceCase{"space", {{Step::Click, 1}, {Step::Click, 1}, {Step::Down}, {Step::Space}}, false, 2},
                      ChoiceCase{"spaceMovesTheMark", {{Step::Click, 5}, {Step::Up}, {Step::Space}}, false, 4},
                      ChoiceCase{"spaceUnchecks", {{Step::Click, 3}, {Step::Space}}, false, 0}),
    ::testing::PrintToStringParamName());

TEST(EditingChoiceDialogsLook, SingleChoiceTextsAndColumns) {
    BCHOICE dialog(nullptr, nullptr, nullptr, {QStringLiteral("Makro BM Seçimi"), kNames});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Makro BM Seçimi"));
    EXPECT_EQ(dialog.FT_ACIKLAMA()->text(), QStringLiteral("Tek tıklama veya boşluk tuşu ile seçim"));
    EXPECT_EQ(dialog.PBTAMAMButton()->toolTip(), QStringLiteral("Tamam"));
    EXPECT_EQ(dialog.PBIPTALButton()->toolTip(), QStringLiteral("İptal"));
    platform::DataGrid* grid = dialog.BROWSER();
    // An ASSERT, since the lines below dereference columns 1 to 3.
    ASSERT_EQ(grid->columnCountGrid(), 3);
    EXPECT_EQ(grid->gridColumn(1)->name, QStringLiteral("CHECK"));
    EXPECT_EQ(grid->gridColumn(1)->caption, QStringLiteral("Seç"));
    EXPECT_EQ(grid->gridColumn(2)->caption, QStringLiteral("No"));
    EXPECT_EQ(grid->gridColumn(3)->caption, QStringLiteral("İsim"));
    EXPECT_EQ(grid->frozenColumns(), 1);
    EXPECT_EQ(grid->currentColumnNo(), 1);
    EXPECT_FALSE(grid->gridEditable());
    // NUM is text padded on the left to three characters, hence the two blanks before the 3.
    EXPECT_EQ(grid->server()->value(3, "NUM").toString(), QStringLiteral("  3"));
    EXPECT_EQ(grid->server()->value(3, "NAME").toString(), QStringLiteral("MEK"));
    // fieldPos answers 0 for a field the server does not have. BMARKTOPBOT differs here: its CHK
    // marks are read from the server.
    EXPECT_TRUE(grid->server()->fieldPos("CHECK") == 0) << "the marks are the column's, not the data's";

    // Empty braces pass an empty caption and no names.
    BCHOICE unnamed(nullptr, nullptr, nullptr, {});
    EXPECT_EQ(unnamed.windowTitle(), QString()) << "the caller's caption replaces the default";
}

TEST(EditingChoiceDialogsLook, CloseBoxCountsAsCancel) {
    BCHOICE single(nullptr, nullptr, nullptr, {QStringLiteral("Rapor Seçimi"), kNames});
    ASSERT_TRUE(testsupport::openAsActiveDialog(&single));
    clickCell(single.BROWSER(), 3, 2);
    // Confirms that the click really chose row 2 while the dialog was open; without this the 0
    // expected after closing would also pass if the click had missed.
    EXPECT_EQ(single.GETSELECTED(), 2u);
    // QDialog turns a close of the visible dialog into a reject, which is why result() is Rejected
    // below.
    single.close();
    EXPECT_FALSE(single.isVisible());
    EXPECT_EQ(single.NSELECTED(), 0u);
    EXPECT_EQ(single.result(), QDialog::Rejected);

    BMARKTOPBOT multiple(nullptr, nullptr, nullptr, {QStringLiteral("Bağlı BM'lerin Seçimi"), kNames});
    ASSERT_TRUE(testsupport::openAsActiveDialog(&multiple));
    clickCell(multiple.BROWSER(), 3, 2);
    multiple.close();
    EXPECT_TRUE(multiple.ANSELECTED().isEmpty());
}

// Runs the multiple-choice dialog over a list, lets `act` drive it and answers ANSELECTED.
QList<quint32> runMarks(const QStringList& names, const std::function<void(BMARKTOPBOT&)>& act) {
    BMARKTOPBOT dialog(nullptr, nullptr, nullptr, {QStringLiteral("Bağlı BM'lerin Seçimi"), names});
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // list, so the failure is recorded by hand and an empty answer returned.
    if (!testsupport::openAsActiveDialog(&dialog)) {
        ADD_FAILURE() << "dialog not shown";
        return {};
    }
    // The callback has to end the dialog itself, by a button for instance; the check that follows
    // fails if it is still visible.
    act(dialog);
    EXPECT_FALSE(dialog.isVisible());
    return dialog.ANSELECTED();
}

TEST(EditingChoiceDialogsMarks, MarkedPositionsInListOrder) {
    auto ok = [](BMARKTOPBOT& d) { QTest::mouseClick(d.PBTAMAMButton(), Qt::LeftButton); };
    // Row 3 is clicked before row 1, yet the answer is {1, 3}: list order, not click order. The
    // two clicks also cover the name column and the mark column.
    EXPECT_EQ(runMarks(kNames,
                       [&](BMARKTOPBOT& d) {
                           clickCell(d.BROWSER(), 3, 3);
                           clickCell(d.BROWSER(), 1, 1);
                           ok(d);
                       }),
              (QList<quint32>{1, 3}));
    // Row 4 is marked and unmarked, row 5 is marked, then Up returns to row 4 and Space marks it.
    // Unlike in the single choice, the mark on 5 stays, so the answer is {4, 5}.
    EXPECT_EQ(runMarks(kNames,
                       [&](BMARKTOPBOT& d) {
                           clickCell(d.BROWSER(), 3, 4);
                           clickCell(d.BROWSER(), 3, 4);  // unmarked again
                           clickCell(d.BROWSER(), 2, 5);
                           QTest::keyClick(d.BROWSER(), Qt::Key_Up);
                           QTest::keyClick(d.BROWSER(), Qt::Key_Space);
                           ok(d);
                       }),
              (QList<quint32>{4, 5}));
    // Marking everything must leave the grid on record 1 with the keyboard focus, so that Space
    // and the cursor keys work at once without another click.
    EXPECT_EQ(runMarks(kNames,
                       [&](BMARKTOPBOT& d) {
                           QTest::mouseClick(d.PBHSECButton(), Qt::LeftButton);
                           EXPECT_EQ(d.BROWSER()->server()->recNo(), 1) << "back on the first row";
                           EXPECT_TRUE(d.BROWSER()->hasFocus());
                           ok(d);
                       }),
              (QList<quint32>{1, 2, 3, 4, 5}));
    // A click toggles, so {2} shows that row 2 was really cleared first: had its mark survived,
    // the click would have removed it.
    EXPECT_EQ(runMarks(kNames,
                       [&](BMARKTOPBOT& d) {
                           QTest::mouseClick(d.PBHSECButton(), Qt::LeftButton);
                           QTest::mouseClick(d.PBHKALDIRButton(), Qt::LeftButton);
                           clickCell(d.BROWSER(), 3, 2);
                           ok(d);
                       }),
              (QList<quint32>{2}));
    EXPECT_EQ(runMarks(kNames,
                       [&](BMARKTOPBOT& d) {
                           clickCell(d.BROWSER(), 3, 2);
                           QTest::mouseClick(d.PBHSECButton(), Qt::LeftButton);
                           QTest::mouseClick(d.PBIPTALButton(), Qt::LeftButton);
                       }),
              QList<quint32>{})
        << "İptal hands back nothing, marks or not";
}

TEST(EditingChoiceDialogsMarks, EmptyListAndLongList) {
    // With no names there is nothing to mark, and "Tamam" must still close the dialog and give an
    // empty list.
    EXPECT_EQ(runMarks({}, [](BMARKTOPBOT& d) { QTest::mouseClick(d.PBTAMAMButton(), Qt::LeftButton); }),
              QList<quint32>{});
    BCHOICE single(nullptr, nullptr, nullptr, {QStringLiteral("Bölen Seçimi"), QStringList{}});
    ASSERT_TRUE(testsupport::openAsActiveDialog(&single));
    // Space is pressed with no row to act on; the answer has to stay 0.
    QTest::keyClick(single.BROWSER(), Qt::Key_Space);
    QTest::mouseClick(single.PBTAMAMButton(), Qt::LeftButton);
    EXPECT_EQ(single.NSELECTED(), 0u);

    // Positions are record numbers: a list past 999 names still answers the right ones.
    QStringList many;
    for (int i = 1; i <= 1002; ++i) many << QStringLiteral("N%1").arg(i);
    EXPECT_EQ(runMarks(many,
                       [](BMARKTOPBOT& d) {
                           platform::ArrayServer* s = d.BROWSER()->server();
                           // The record is set on the server directly instead of by a thousand key
                           // presses, and the grid is refreshed before Space acts on the current
                           // row.
                           s->goTo(1001);
                           d.BROWSER()->refresh();
                           QTest::keyClick(d.BROWSER(), Qt::Key_Space);
                           QTest::mouseClick(d.PBTAMAMButton(), Qt::LeftButton);
                       }),
              QList<quint32>{1001});
}

TEST(EditingChoiceDialogsMarks, TextsAndColumns) {
    BMARKTOPBOT dialog(nullptr, nullptr, nullptr, {QStringLiteral("Bağlı BM'lerin Seçimi"), kNames});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Bağlı BM'lerin Seçimi"));
    EXPECT_EQ(dialog.FT_ACIKLAMA()->text(), QStringLiteral("Tek tıklama veya boşluk tuşu ile seçim"));
    EXPECT_EQ(dialog.PBHSECButton()->toolTip(), QStringLiteral("Hepsini seç"));
    EXPECT_EQ(dialog.PBHKALDIRButton()->toolTip(), QStringLiteral("Hepsini kaldır"));
    platform::DataGrid* grid = dialog.BROWSER();
    ASSERT_EQ(grid->columnCountGrid(), 3);
    EXPECT_EQ(grid->gridColumn(1)->name, QStringLiteral("CHK"));
    EXPECT_EQ(grid->gridColumn(1)->caption, QStringLiteral("Seç"));
    // Two columns are frozen and the name column is current at the start, where BCHOICE freezes
    // one and starts in its mark column.
    EXPECT_EQ(grid->frozenColumns(), 2);
    EXPECT_EQ(grid->currentColumnNo(), 3);
    EXPECT_EQ(grid->server()->value(1, "CHK").toBool(), false);
}

}  // namespace

}  // namespace choice_dialogs_test
}  // namespace
