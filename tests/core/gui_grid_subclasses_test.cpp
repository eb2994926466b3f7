/*
 * Checks the grid subclasses through real grids over an ArrayServer: which owner routines a change
 * in the data calls, and which clicks and keys change a mark. FakeOwner implements the owner
 * interfaces and keeps the calls as text. A change starts either directly on the server or as a
 * mouse or key event on the grid, and the result is read from the server, the grid and the
 * recorded calls. The grid is shown first, because clicks are aimed at cell rectangles.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

#include "core/gui/grid_subclasses.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "tests/common/active_window.h"

namespace {
namespace gui_grid_subclasses_test {

using platform::ArrayServer;
using platform::DataGrid;
using platform::FieldSpec;
using platform::GridMouseEvent;

namespace {

// One owner for every grid: records each call as a short text; the flags stay set once set.
class FakeOwner : public GIRDEGOwner,
                  public CHKDEGOwner,
                  public StatusMessageOwner,
                  public RMCHANGEOwner,
                  public HTBMOwner,
                  public HTKCHANGEOwner,
                  public FSTOKOwner,
                  public QZYOwner,
                  public BM2Owner {
public:
    // Kept in order of arrival with repeats, so comparing whole lists checks order and number as
    // well as which routine ran.
    QStringList calls;
    QString status;
    void GIRDEG(bool v) override { calls << flag("GIRDEG", v); }
    void CHKDEG(bool v) override { calls << flag("CHKDEG", v); }
    void STATUSMESSAGE(const QString& text) override {
        calls << "STATUS";
        status = text;
    }
    void RMCHANGE(bool v) override { calls << flag("RMCHANGE", v); }
    void HTBMCHANGE(bool v) override { calls << flag("HTBMCHANGE", v); }
    void HTGOSTER() override { calls << "HTGOSTER"; }
    void HTKCHANGE(bool v) override { calls << flag("HTKCHANGE", v); }
    void FSCHANGE(bool v) override { calls << flag("FSCHANGE", v); }
    void setKeyNavigation(bool on) override { calls << flag("KEYNAV", on); }
    void YYCHANGE(bool v) override { calls << flag("YYCHANGE", v); }
    void GLOBEQUATIONS() override { calls << "GLOBEQUATIONS"; }
    void BMCHANGE(bool v) override { calls << flag("BMCHANGE", v); }
    void ALAN3DEG(bool v) override { calls << flag("ALAN3DEG", v); }
    bool has(const QString& call) const { return calls.contains(call); }

private:
    // True gives the bare name and false adds "=F", for example "CHKDEG" and "CHKDEG=F", so a test
    // can tell a flag being set from one being cleared.
    static QString flag(const char* name, bool v) { return QString(name) + (v ? "" : "=F"); }
};

// Shows a grid over a server of the given fields with one column per field and waits until it is on
// screen.
void showGrid(DataGrid* grid, const QList<FieldSpec>& fields, const QList<ArrayServer::Row>& rows) {
    // The server and the columns are in place before the settings are applied, and the window is
    // shown last. At 100 pixels a column, five fields need 500 of the 520 pixels, which keeps the
    // columns within reach of a click.
    grid->resize(520, 240);
    grid->use(std::make_unique<ArrayServer>(fields, rows));
    for (const FieldSpec& f : fields) grid->addDataColumn(f.name, f.name)->width = 100;
    grid->applyColumnSettings();
    ASSERT_TRUE(testsupport::showAsActiveWindow(grid));
}

// Takes a point in grid coordinates, but the event must go to the widget that lies there, such as
// the viewport or the header, in that widget's own coordinates. Where no child lies under the
// point, the grid itself receives the click.
void click(DataGrid* grid, QPoint gridPoint, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* target = grid->childAt(gridPoint);
    if (!target) target = grid;
    QTest::mouseClick(target, button, {}, target->mapFrom(grid, gridPoint));
}

QPoint cell(DataGrid* grid, int column, int row) { return grid->cellRect(column, row).center(); }
// Takes x from the cell in row 1 and y from the header, so the tests call it while the grid has
// records.
QPoint caption(DataGrid* grid, int column) {
    return {grid->cellRect(column, 1).center().x(), grid->horizontalHeader()->geometry().center().y()};
}

QList<FieldSpec> plainFields() { return {{"A", 'C', 10, 0}, {"B", 'C', 10, 0}, {"C", 'C', 10, 0}, {"D", 'L', 1, 0}}; }
QList<ArrayServer::Row> plainRows() { return {{"a1", "b1", "c1", false}, {"a2", "b2", "c2", true}, {"a3", "b3", "c3", false}}; }

}  // namespace

// ---- notification matrix ------------------------------------------------------------------------

TEST(GuiGridSubclasses, NotificationMatrix) {
    using Factory = std::function<DataGrid*(FakeOwner*)>;
    // The current column is set before each step because BM2_BBROWSER reports differently by
    // column. The four lists give the exact calls expected after a field change, a delete, an
    // append and a reset.
    struct Case {
        const char* name;
        Factory make;
        int currentColumn;
        QStringList onField, onDelete, onAppend, onReset;
    };
    const QStringList none;
    // BM2_BBROWSER differs from the rest. A field change or a reset adds ALAN3DEG only in the case
    // with column 3 current, a delete adds it in both listed columns, and an append reports
    // nothing. QZY_BBROWSER calls YYCHANGE before GLOBEQUATIONS, while MTBOT_BBROWSER and
    // CHOICE_BBROWSER are built without an owner to tell.
    const Case cases[] = {
        {"YM_BBROWSER", [](FakeOwner* o) { return new YM_BBROWSER(problemModel(), nullptr, o, o); }, 1, {"GIRDEG"}, {"GIRDEG"}, {"GIRDEG"}, {"GIRDEG"}},
        {"SUB_YM_BBROWSER", [](FakeOwner* o) { return new SUB_YM_BBROWSER(problemModel(), nullptr, o, o); }, 1, {"GIRDEG"}, {"GIRDEG"}, {"GIRDEG"}, {"GIRDEG"}},
        {"BM_BBROWSER", [](FakeOwner* o) { return new BM_BBROWSER(nullptr, o); }, 1, {"GIRDEG"}, {"GIRDEG"}, {"GIRDEG"}, {"GIRDEG"}},
        {"AMAT_BBROWSER", [](FakeOwner* o) { return new AMAT_BBROWSER(nullptr, o); }, 1, {"GIRDEG"}, {"GIRDEG"}, {"GIRDEG"}, {"GIRDEG"}},
        {"SUB_BM_BBROWSER", [](FakeOwner* o) { return new SUB_BM_BBROWSER(nullptr, o); }, 1, {"GIRDEG"}, {"GIRDEG"}, {"GIRDEG"}, {"GIRDEG"}},
        {"GK_UYG_BBROWSER", [](FakeOwner* o) { return new GK_UYG_BBROWSER(nullptr, o); }, 1, {"GIRDEG"}, {"GIRDEG"}, {"GIRDEG"}, {"GIRDEG"}},
        {"YK_DLG_BBROWSER", [](FakeOwner* o) { return new YK_DLG_BBROWSER(nullptr, o); }, 1, {"GIRDEG"}, {"GIRDEG"}, {"GIRDEG"}, {"GIRDEG"}},
        {"KGIR_BBROWSER", [](FakeOwner* o) { return new KGIR_BBROWSER(nullptr, o); }, 1, {"GIRDEG"}, {"GIRDEG"}, {"GIRDEG"}, {"GIRDEG"}},
        {"SSEARCH_BBROWSER", [](FakeOwner* o) { return new SSEARCH_BBROWSER(nullptr, o); }, 1, {"CHKDEG"}, {"CHKDEG"}, {"CHKDEG"}, {"CHKDEG"}},
        {"BMEKLE_BBROWSER", [](FakeOwner* o) { return new BMEKLE_BBROWSER(nullptr, o); }, 1, {"CHKDEG"}, {"CHKDEG"}, {"CHKDEG"}, {"CHKDEG"}},
        {"GRPBELIRLE_BBROWSER", [](FakeOwner* o) { return new GRPBELIRLE_BBROWSER(nullptr, o); }, 1, {"CHKDEG"}, {"CHKDEG"}, {"CHKDEG"}, {"CHKDEG"}},
        {"MTBOT_BBROWSER", [](FakeOwner*) { return new MTBOT_BBROWSER(nullptr); }, 1, none, none, none, none},
        {"CHOICE_BBROWSER", [](FakeOwner*) { return new CHOICE_BBROWSER(nullptr); }, 1, none, none, none, none},
        {"RMAT_BBROWSER", [](FakeOwner* o) { return new RMAT_BBROWSER(nullptr, o, 100); }, 1, {"RMCHANGE"}, {"RMCHANGE"}, {"RMCHANGE"}, {"RMCHANGE"}},
        {"HTBM_BBROWSER", [](FakeOwner* o) { return new HTBM_BBROWSER(nullptr, o); }, 1, {"HTBMCHANGE"}, {"HTBMCHANGE"}, {"HTBMCHANGE"}, {"HTBMCHANGE"}},
        {"HTK_BBROWSER", [](FakeOwner* o) { return new HTK_BBROWSER(nullptr, o); }, 1, {"HTKCHANGE"}, {"HTKCHANGE"}, {"HTKCHANGE"}, {"HTKCHANGE"}},
        {"FSTOK_BBROWSER", [](FakeOwner* o) { return new FSTOK_BBROWSER(nullptr, o); }, 1, {"FSCHANGE"}, {"FSCHANGE"}, {"FSCHANGE"}, {"FSCHANGE"}},
        {"QZY_BBROWSER", [](FakeOwner* o) { return new QZY_BBROWSER(nullptr, o); }, 1,
         {"YYCHANGE", "GLOBEQUATIONS"}, {"YYCHANGE", "GLOBEQUATIONS"}, {"YYCHANGE", "GLOBEQUATIONS"}, {"YYCHANGE", "GLOBEQUATIONS"}},
        {"BM2_BBROWSER other column", [](FakeOwner* o) { return new BM2_BBROWSER(nullptr, o); }, 2,
         {"BMCHANGE"}, {"BMCHANGE", "ALAN3DEG"}, none, {"BMCHANGE"}},
        {"BM2_BBROWSER short-name column", [](FakeOwner* o) { return new BM2_BBROWSER(nullptr, o); }, 3,
         {"BMCHANGE", "ALAN3DEG"}, {"BMCHANGE", "ALAN3DEG"}, none, {"BMCHANGE", "ALAN3DEG"}},
    };
    for (const Case& c : cases) {
        // Built inside the loop, since the expected lists come from the case. The last step only
        // moves through the records and expects no call, because moving is not a change.
        struct Step {
            const char* what;
            std::function<void(ArrayServer&)> act;
            QStringList expected;
        } steps[] = {
            {"field -1", [](ArrayServer& s) { s.fieldPut("B", "x"); }, c.onField},
            {"delete 6", [](ArrayServer& s) { s.deleteCurrent(); }, c.onDelete},
            {"append 7", [](ArrayServer& s) { s.append(); }, c.onAppend},
            {"reset 10", [](ArrayServer& s) { s.notifyReset(); }, c.onReset},
            {"moves", [](ArrayServer& s) { s.goTop(); s.skip(1); s.goBottom(); s.goTo(1); }, none},
        };
        for (const Step& step : steps) {
            // A new grid and owner for each step keep one step's change out of the next. The owner
            // is declared first and so outlives the grid that was given a pointer to it.
            FakeOwner owner;
            std::unique_ptr<DataGrid> grid(c.make(&owner));
            showGrid(grid.get(), plainFields(), plainRows());
            grid->setCurrentColumnNo(c.currentColumn);
            // Drops whatever showing the grid and choosing the column have recorded, so that only
            // the step's own calls are compared.
            owner.calls.clear();
            step.act(*grid->server());
            EXPECT_EQ(owner.calls, step.expected) << c.name << ": " << step.what;
        }
    }
}

// ---- toggles ------------------------------------------------------------------------------------

TEST(GuiGridSubclasses, MarkListsToggleOnDataCellsOnly) {
    using Factory = std::function<DataGrid*(FakeOwner*)>;
    const std::pair<const char*, Factory> grids[] = {
        {"BMEKLE_BBROWSER", [](FakeOwner* o) { return new BMEKLE_BBROWSER(nullptr, o); }},
        {"GRPBELIRLE_BBROWSER", [](FakeOwner* o) { return new GRPBELIRLE_BBROWSER(nullptr, o); }},
        {"MTBOT_BBROWSER", [](FakeOwner*) { return new MTBOT_BBROWSER(nullptr); }},
    };
    for (const auto& [name, make] : grids) {
        FakeOwner owner;
        std::unique_ptr<DataGrid> grid(make(&owner));
        showGrid(grid.get(), {{"NAME", 'C', 10, 0}, {"CHK", 'L', 1, 0}}, {{"x", false}, {"y", false}, {"z", false}});
        ArrayServer* s = grid->server();
        // Three clicks that must not count: on the caption, below the last row, and with the right
        // button on a data cell. The empty call list also rules out a mark that was set and taken
        // back.
        click(grid.get(), caption(grid.get(), 1));
        click(grid.get(), cell(grid.get(), 1, 3) + QPoint(0, 200));  // below the rows
        click(grid.get(), cell(grid.get(), 1, 2), Qt::RightButton);
        EXPECT_EQ(s->value(1, "CHK").toBool() || s->value(2, "CHK").toBool() || s->value(3, "CHK").toBool(), false) << name;
        EXPECT_TRUE(owner.calls.isEmpty()) << name << ": " << owner.calls.join(',').toStdString();

        click(grid.get(), cell(grid.get(), 1, 2));
        EXPECT_TRUE(s->value(2, "CHK").toBool()) << name;
        EXPECT_EQ(s->recNo(), 2) << name;
        // Another column of the same row: the name cell and the check cell toggle the same mark,
        // so row 2 goes from false to true and back to false.
        click(grid.get(), cell(grid.get(), 2, 2));
        EXPECT_FALSE(s->value(2, "CHK").toBool()) << name << ": the second click restores the mark";
        if (QString(name) != "MTBOT_BBROWSER") { EXPECT_TRUE(owner.has("CHKDEG")) << name << ": the owner flag stays set"; }
        EXPECT_FALSE(owner.calls.contains("CHKDEG=F")) << name;
    }
}

TEST(GuiGridSubclasses, AddFeedstuffListTogglesAndReturnsToTheNameColumn) {
    FakeOwner owner;
    SSEARCH_BBROWSER grid(nullptr, &owner);
    showGrid(&grid, {{"CHCK", 'L', 1, 0}, {"KODU", 'C', 3, 0}, {"YMNAME", 'C', 25, 0}, {"YMFIAT", 'C', 11, 0}},
             {{false, "  1", "Arpa", "2.5"}, {false, "  2", "Mısır", "3.1"}});
    // The steps build on each other, so the expected marks include the earlier toggles: row 2 is
    // marked, then row 1, then row 2 is cleared, and the last two steps change nothing.
    struct Step {
        const char* what;
        QPoint at;
        Qt::MouseButton button;
        bool mark1, mark2;
    } steps[] = {
        {"price column of row 2", cell(&grid, 4, 2), Qt::LeftButton, false, true},
        {"code column of row 1", cell(&grid, 2, 1), Qt::LeftButton, true, true},
        {"check column of row 2", cell(&grid, 1, 2), Qt::LeftButton, true, false},
        {"right button on row 1", cell(&grid, 3, 1), Qt::RightButton, true, false},
        {"caption row", caption(&grid, 3), Qt::LeftButton, true, false},
    };
    for (const Step& s : steps) {
        // Moves away from column 3 and gives up the focus, so the checks below show that the click
        // brought both back. This holds for the right button and the caption too, although they
        // toggle nothing.
        grid.setCurrentColumnNo(1);
        grid.clearFocus();
        click(&grid, s.at, s.button);
        EXPECT_EQ(grid.server()->value(1, "CHCK").toBool(), s.mark1) << s.what;
        EXPECT_EQ(grid.server()->value(2, "CHCK").toBool(), s.mark2) << s.what;
        EXPECT_EQ(grid.currentColumnNo(), 3) << s.what;
        EXPECT_TRUE(grid.hasFocus()) << s.what;
    }
    EXPECT_TRUE(owner.has("CHKDEG"));

    // With no row to act on a left press changes neither a mark nor the column.
    grid.server()->setRows({});
    grid.setCurrentColumnNo(1);
    click(&grid, QPoint(grid.width() / 2, grid.height() / 2));
    EXPECT_EQ(grid.currentColumnNo(), 1);
}

TEST(GuiGridSubclasses, SingleChoiceKeepsOneCheck) {
    CHOICE_BBROWSER grid(nullptr);
    showGrid(&grid, {{"NAME", 'C', 10, 0}}, {{"a"}, {"b"}, {"c"}, {"d"}});
    // Added behind NAME, so it is column 2; the settings are applied again after adding it. The
    // marks are read from this column, since the server has no field for them.
    auto* check = grid.addCheckColumn("CHECK", "", 1);
    grid.applyColumnSettings();
    auto checkedRows = [&] {
        QList<int> out;
        for (int r = 1; r <= 4; ++r)
            if (check->isChecked(r)) out << r;
        return out;
    };
    // Row 2 is chosen first; a click on the name in row 4 moves the mark there; a second click on
    // row 4 clears it and leaves none; then row 1 is chosen, and row 3 replaces it.
    struct Step {
        int column, row;
        QList<int> checked;
    } steps[] = {{2, 2, {2}}, {1, 4, {4}}, {2, 4, {}}, {2, 1, {1}}, {2, 3, {3}}};
    for (const Step& s : steps) {
        click(&grid, cell(&grid, s.column, s.row));
        EXPECT_EQ(checkedRows(), s.checked) << s.row;
    }
    click(&grid, caption(&grid, 2));
    EXPECT_EQ(checkedRows(), QList<int>{3}) << "a caption click chooses nothing";
}

TEST(GuiGridSubclasses, ApplicabilityGridTogglesFlagColumnsByClickAndKey) {
    FakeOwner owner;
    HTBM_BBROWSER grid(nullptr, &owner);
    showGrid(&grid, {{"KOD", 'N', 3, 0}, {"ADI", 'C', 25, 0}, {"KISA", 'C', 10, 0}, {"H1", 'L', 1, 0}, {"H2", 'L', 1, 0}},
             {{1, "Protein", "HP", false, true}, {2, "Enerji", "ME", true, false}});
    for (int c = 1; c <= 3; ++c) grid.gridColumn(c)->selectable = false;
    for (int c = 4; c <= 5; ++c) grid.gridColumn(c)->editable = true;  // the grid itself must not toggle them too
    ArrayServer* s = grid.server();

    click(&grid, cell(&grid, 2, 1));
    EXPECT_TRUE(owner.calls.isEmpty()) << "columns 1 to 3 toggle nothing and update no label";
    click(&grid, cell(&grid, 4, 2));
    EXPECT_FALSE(s->value(2, "H1").toBool());
    EXPECT_EQ(owner.calls.last(), "HTGOSTER") << "the label is updated after the toggle";
    EXPECT_TRUE(owner.has("HTBMCHANGE"));

    owner.calls.clear();
    // The earlier click left record 2 current, and a key acts on the current record and column,
    // here H2 of row 2. It starts as false, so Space must give true and Enter false again; a
    // double toggle would leave the value unchanged.
    grid.setCurrentColumnNo(5);
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_TRUE(s->value(2, "H2").toBool()) << "Space toggles once";
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_FALSE(s->value(2, "H2").toBool()) << "Enter toggles once";
    EXPECT_FALSE(owner.has("HTGOSTER")) << "no label update after a key toggle";
    EXPECT_TRUE(owner.has("HTBMCHANGE"));

    s->setRows({});
    // Cleared after setRows, so a call caused by replacing the rows is not mistaken for an effect
    // of the key.
    owner.calls.clear();
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_TRUE(owner.calls.isEmpty()) << "nothing to toggle without a record";
}

TEST(GuiGridSubclasses, StockGridTogglesColumnFourAndSwitchesKeyNavigationOff) {
    FakeOwner owner;
    FSTOK_BBROWSER grid(nullptr, &owner);
    showGrid(&grid, {{"KOD", 'C', 3, 0}, {"YM_ADI", 'C', 25, 0}, {"FIATI", 'C', 11, 0}, {"STOKDA", 'L', 1, 0}},
             {{"1", "Arpa", "2.5", true}, {"2", "Mısır", "3.1", true}});
    ArrayServer* s = grid.server();
    click(&grid, cell(&grid, 3, 1));
    EXPECT_TRUE(s->value(1, "STOKDA").toBool()) << "the price column toggles nothing";
    EXPECT_EQ(owner.calls, QStringList{"KEYNAV=F"});
    click(&grid, cell(&grid, 4, 2), Qt::RightButton);
    EXPECT_TRUE(s->value(2, "STOKDA").toBool());
    EXPECT_EQ(owner.calls.count("KEYNAV=F"), 2) << "every button switches key navigation off";
    click(&grid, cell(&grid, 4, 2));
    EXPECT_FALSE(s->value(2, "STOKDA").toBool());
    EXPECT_TRUE(owner.has("FSCHANGE"));
    // The last left click made column 4 of record 2 current, so Space undoes that click and the
    // value returns to true.
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_TRUE(s->value(2, "STOKDA").toBool()) << "Space in column 4";
    grid.setCurrentColumnNo(3);
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_TRUE(s->value(2, "STOKDA").toBool()) << "Space elsewhere toggles nothing";
    EXPECT_EQ(s->value(2, "FIATI").toString(), "3.1");
}

TEST(GuiGridSubclasses, OneFeedstuffFormSwitchesKeyNavigationOffOnlyWhileActive) {
    FakeOwner owner;
    QZY_BBROWSER grid(nullptr, &owner);
    showGrid(&grid, plainFields(), plainRows());
    // A second window takes the activation away from the grid; the ASSERT below makes sure that
    // the inactive case is really the one being tested.
    QLineEdit other;
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    other.setFocus();
    ASSERT_FALSE(grid.isActive());
    // Called directly, because a click would bring window activation into play. The handler gets
    // no event here and must still return without calling the owner.
    grid.mouseButtonDown(nullptr);
    EXPECT_FALSE(owner.has("KEYNAV=F"));
    grid.activateWindow();
    QApplication::setActiveWindow(&grid);
    click(&grid, cell(&grid, 2, 2));
    EXPECT_TRUE(grid.isActive());
    EXPECT_TRUE(owner.has("KEYNAV=F"));
}

TEST(GuiGridSubclasses, OutOfStockNoteOnLeftClickOfAnOutOfStockRow) {
    // The model is shared through problemModel(), so it is reset before and after; otherwise the
    // stock list set here would reach other tests.
    resetProblemModel();
    // Rows count from 1 and the list from 0: in {true, false, true, true} row 2 reads index 1,
    // which is false, and gets the note. With three entries, row 4 would need index 3, and a
    // missing entry gives no note.
    struct Case {
        const char* what;
        QList<bool> stock;
        int row;
        Qt::MouseButton button;
        bool note;
    } cases[] = {
        {"out-of-stock row", {true, false, true, true}, 2, Qt::LeftButton, true},
        {"in-stock row", {true, false, true, true}, 1, Qt::LeftButton, false},
        {"right button", {true, false, true, true}, 2, Qt::RightButton, false},
        {"empty stock list", {}, 2, Qt::LeftButton, false},
        {"row without an entry", {true, true, true}, 4, Qt::LeftButton, false},
    };
    for (const Case& c : cases) {
        for (bool sub : {false, true}) {
            problemModel().AYMSTOKVIEW = c.stock;
            FakeOwner window, frame;
            std::unique_ptr<DataGrid> grid(sub ? static_cast<DataGrid*>(new SUB_YM_BBROWSER(problemModel(), nullptr, &window, &frame))
                                               : new YM_BBROWSER(problemModel(), nullptr, &window, &window));
            showGrid(grid.get(), plainFields(), {{"1"}, {"2"}, {"3"}, {"4"}});
            // YM_BBROWSER gets the same window for both owner arguments, while SUB_YM_BBROWSER
            // gets two different owners and its note must reach the frame.
            FakeOwner& target = sub ? frame : window;
            click(grid.get(), cell(grid.get(), 2, c.row), c.button);
            EXPECT_EQ(grid->server()->recNo(), c.row) << c.what;
            EXPECT_EQ(target.status, c.note ? OUTOFSTOCKNOTE : QString()) << c.what << (sub ? " (pane)" : "");
            if (c.note) {
                click(grid.get(), cell(grid.get(), 2, 1));
                EXPECT_EQ(target.status, OUTOFSTOCKNOTE) << "an in-stock click afterwards leaves the note";
                EXPECT_EQ(target.calls.count("STATUS"), 1);
            }
        }
    }
    resetProblemModel();
}

}  // namespace gui_grid_subclasses_test
}  // namespace
