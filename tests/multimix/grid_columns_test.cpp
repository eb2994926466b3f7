// The grids of the per-formula windows mark their owner as edited on the change codes and on nothing
// else, while every code still reaches the grid's own handling; the check-box column toggles its field
// by a click in a CBBROWSER and reports it as a change; the right-aligned data column.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "core/gui/grid_subclasses.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "multimix/grid_columns.h"
#include "tests/common/active_window.h"

namespace {
namespace grid_columns_test {

namespace {

using platform::ArrayServer;
using platform::DataGrid;
using platform::FieldSpec;

// Takes the place of the window that owns a grid. It implements both owner interfaces, so one
// object can be passed for each owner argument a grid constructor takes.
class EditedOwner : public GIRDEGOwner, public StatusMessageOwner {
public:
    int marks = 0;
    // Counts only calls with true. A call with false leaves the count as it is, so a cleared flag
    // would not show up here.
    void GIRDEG(bool value) override { marks += value ? 1 : 0; }
    void STATUSMESSAGE(const QString&) override {}
};

QList<FieldSpec> fields() { return {{"NAME", 'C', 10, 0}, {"PRICE", 'C', 11, 0}, {"CHK", 'L', 1, 0}}; }
// The check marks start as false, true, false, the state the check-box tests count from. Prices
// are padded text, so a comparison has to trim them first.
QList<ArrayServer::Row> rows() { return {{"Arpa", "  2.5", false}, {"Mısır", "  3.1", true}, {"Soya", "  9.0", false}}; }

// Sizes the grid and hands it a new server, but does not make it visible. Every call builds its
// own rows, so an edit in one test cannot reach another.
void show(DataGrid* grid) {
    grid->resize(420, 200);
    grid->use(std::make_unique<ArrayServer>(fields(), rows()));
}

// Column and row count from 1. The cell's centre is in grid coordinates, while the mouse event has
// to go to the child widget lying there, so the point is mapped into that child. The grid itself
// is the target only when no child covers the point.
void click(DataGrid* grid, int column, int row) {
    const QPoint at = grid->cellRect(column, row).center();
    QWidget* target = grid->childAt(at);
    if (!target) target = grid;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, at));
}

// The maker returns a raw pointer that the caller owns; the tests put it into a unique_ptr at
// once.
struct NotifyCase {
    const char* grid;
    std::function<DataGrid*(EditedOwner*)> make;
};
// A failing case is named by its grid.
void PrintTo(const NotifyCase& c, std::ostream* os) { *os << c.grid; }

class MultiMixFormulaGridNotify : public ::testing::TestWithParam<NotifyCase> {};

// Each code is sent to a fresh grid and owner, so the expected count is 1 or 0 and never a running
// total. Code 6 gives one mark and the hook sees {6}; code 2 gives no mark and an empty list, yet
// notify still returns true.
TEST_P(MultiMixFormulaGridNotify, ChangeCodesMarkTheOwnerAndEveryCodeReachesTheGrid) {
    // The grid's own handling ends code 2 before the owner's hook.
    const struct {
        int code;
        bool marks;
        bool reachesHook;
    } table[] = {{-1, true, true},  {6, true, true},  {7, true, true},  {10, true, true}, {0, false, true},
                 {1, false, true},  {2, false, false}, {3, false, true}, {4, false, true}, {5, false, true},
                 {8, false, true},  {9, false, true},  {11, false, true}, {-2, false, true}};
    for (const auto& row : table) {
        // Declared before the grid, so that the grid, which was given this pointer, is destroyed
        // first.
        EditedOwner owner;
        std::unique_ptr<DataGrid> grid(GetParam().make(&owner));
        show(grid.get());
        QList<int> reached;
        grid->setNotifyHook([&reached](int code, const QString&) { reached << code; });
        EXPECT_TRUE(grid->notify(row.code, QString())) << GetParam().grid << " code " << row.code;
        EXPECT_EQ(owner.marks, row.marks ? 1 : 0) << GetParam().grid << " code " << row.code;
        EXPECT_EQ(reached, row.reachesHook ? QList<int>{row.code} : QList<int>{}) << GetParam().grid << " code " << row.code;
    }
}

// Takes the marking through real input instead of a direct notify call: click, first key, editor,
// Return.
TEST_P(MultiMixFormulaGridNotify, TypingIntoACellMarksTheOwner) {
    EditedOwner owner;
    std::unique_ptr<DataGrid> grid(GetParam().make(&owner));
    show(grid.get());
    grid->addDataColumn("NAME", "Ad")->editable = false;
    grid->addDataColumn("PRICE", "Fiyat")->editable = true;
    grid->setGridEditable(true);
    grid->applyColumnSettings();
    ASSERT_TRUE(testsupport::showAsActiveWindow(grid.get()));
    click(grid.get(), 2, 2);
    // Checked before typing, so that a mark found at the end can only come from the edit.
    ASSERT_EQ(owner.marks, 0) << "a click alone edits nothing";
    // The first key goes to the grid and opens the cell editor; the remaining keys must go to that
    // editor. Together they replace "  3.1" in row 2 with "4.5".
    QTest::keyClicks(grid.get(), "4");
    QLineEdit* editor = grid->cellEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, ".5");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid->server()->value(2, "PRICE").toString().trimmed(), "4.5");
    // At least one mark is asked for, because the number of change codes a single edit sends is
    // not part of this test.
    EXPECT_GE(owner.marks, 1) << GetParam().grid;
}

// The last argument names each test after its grid. Such names must be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Grids, MultiMixFormulaGridNotify,
    ::testing::Values(NotifyCase{"YM_BBROWSER", [](EditedOwner* o) -> DataGrid* { return new YM_BBROWSER(problemModel(), nullptr, o, o); }},
                      NotifyCase{"BM_BBROWSER", [](EditedOwner* o) -> DataGrid* { return new BM_BBROWSER(nullptr, o); }}),
    [](const ::testing::TestParamInfo<NotifyCase>& info) { return std::string(info.param.grid); });

// ---- check-box column -------------------------------------------------------------------------------

class MultiMixCheckBoxColumn : public ::testing::Test {
protected:
    // The order of these calls sets the column numbers: NAME is 1, CHK is 2, PRICE is 3, although
    // the server's fields run NAME, PRICE, CHK. The tests click by these numbers.
    void SetUp() override {
        show(&grid);
        grid.addDataColumn("NAME", "Ad");
        checks = multimix::CHKBOXCOLUMN::INIT(grid, "CHK", "Seç");
        prices = multimix::RDATACOLUMN::INIT(grid, "PRICE", "Fiyat");
        grid.applyColumnSettings();
        grid.setNotifyHook([this](int code, const QString&) { notified << code; });
        ASSERT_TRUE(testsupport::showAsActiveWindow(&grid));
    }
    // Reads the marks from the server's records, not from the painted cells, so it shows whether a
    // click really reached the data.
    QList<bool> marks() const {
        QList<bool> result;
        for (int rec = 1; rec <= grid.server()->recCount(); ++rec) result << grid.server()->value(rec, "CHK").toBool();
        return result;
    }
    multimix::CBBROWSER grid;
    multimix::CHKBOXCOLUMN* checks = nullptr;
    multimix::RDATACOLUMN* prices = nullptr;
    QList<int> notified;
};

// The clicks build on each other, so their order matters. From false, true, false the first click
// gives true, true, false and the second true, false, false; the two clicks on other columns keep
// that, and the last one clears row 1 again.
TEST_F(MultiMixCheckBoxColumn, AClickOnItsCellTogglesTheFieldAndReportsAChange) {
    EXPECT_EQ(checks->VELD, "CHK");
    EXPECT_EQ(grid.columnNumber("CHK"), 2);
    const struct {
        const char* what;
        int column, row;
        QList<bool> marks;
        bool changed;
    } clicks[] = {
        {"check cell of row 1", 2, 1, {true, true, false}, true},
        {"check cell of row 2", 2, 2, {true, false, false}, true},
        {"name cell of row 3", 1, 3, {true, false, false}, false},
        {"price cell of row 1", 3, 1, {true, false, false}, false},
        {"check cell of row 1 again", 2, 1, {false, false, false}, true},
    };
    for (const auto& c : clicks) {
        // Emptied before each click, so a code -1 found afterwards belongs to this click alone.
        notified.clear();
        click(&grid, c.column, c.row);
        EXPECT_EQ(marks(), c.marks) << c.what;
        // Only the presence of -1 is compared; a click may send other codes as well, such as those
        // for moving to another row.
        EXPECT_EQ(notified.contains(-1), c.changed) << c.what;
        EXPECT_EQ(grid.server()->recNo(), c.row) << c.what << ": the clicked row is current";
    }
}

// Three presses that must not toggle: on the caption of the check column, below the last row, and
// with the right button on a check cell.
TEST_F(MultiMixCheckBoxColumn, PressesOffTheDataCellsAndOtherButtonsToggleNothing) {
    // The x comes from the check column and the y from the header, so the press lands on that
    // column's own caption.
    const QPoint captionPoint(grid.cellRect(2, 1).center().x(), grid.horizontalHeader()->geometry().center().y());
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      grid.horizontalHeader()->viewport()->mapFrom(&grid, captionPoint));
    // Sixty pixels under the centre of row 3, the last record, but still in the check column.
    const QPoint below = grid.cellRect(2, 3).center() + QPoint(0, 60);
    QWidget* target = grid.childAt(below) ? grid.childAt(below) : &grid;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&grid, below));
    const QPoint cell = grid.cellRect(2, 1).center();
    target = grid.childAt(cell) ? grid.childAt(cell) : &grid;
    QTest::mouseClick(target, Qt::RightButton, {}, target->mapFrom(&grid, cell));
    // These are the starting marks, so none of the three presses changed a record.
    EXPECT_EQ(marks(), (QList<bool>{false, true, false}));
    EXPECT_FALSE(notified.contains(-1));
}

TEST_F(MultiMixCheckBoxColumn, TheRightAlignedColumnCentresItsCaption) {
    ASSERT_TRUE(prices->alignment.has_value());
    EXPECT_EQ(*prices->alignment, platform::GridAlign::Right);
    EXPECT_EQ(prices->captionAlignment, platform::GridAlign::Center);
    EXPECT_EQ(prices->name, "PRICE");
    // The model counts columns from 0 and the grid from 1, so PRICE, column 3, is model column 2.
    const QModelIndex index = grid.model()->index(0, grid.columnNumber("PRICE") - 1);
    // The role returns combined flags, so only the right-align bit is tested and a vertical
    // alignment beside it does no harm.
    EXPECT_TRUE(grid.model()->data(index, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
}

}  // namespace

}  // namespace grid_columns_test
}  // namespace
