// Numbers typed and pasted into the numeric cells of the feedstuff, nutrient and matrix windows and the
// working window's panes, with real keys and the cell editor's context menu: a fraction typed into a row
// of 0 decimals is cut (the number keeps its size), a key the cell refuses keeps its value whatever ends
// the edit, a paste without a number keeps the cell's value with the error box, and a pasted number is
// formatted as the same text typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/results/report_road.h"
#include "editing/active_matrix_window.h"
#include "editing/editing_frame.h"
#include "editing/feedstuff_grid.h"
#include "editing/feedstuff_window.h"
#include "editing/nutrient_rows.h"
#include "editing/nutrient_window.h"
#include "editing/working_window.h"
#include "platform/grid/array_server.h"
#include "tests/common/active_window.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/problem_builder.h"
#include "tests/common/test_support.h"
#include "tests/editing/editing_host_fake.h"

namespace {
namespace numeric_cell_entry_test {

namespace {

QString cell(const QString& text) { return text.rightJustified(11); }

// Two feedstuffs; rows AGIRLIK, KM (2 decimals) and MEK (0 decimals).
void problem() {
    resetProblemModel();
    resetProgramState();
    testsupport::ProblemBuilder problem;
    problem.feedstuff(11, "Arpa", "10.000").feedstuff(12, "Soya", "11.000");
    const QStringList rows{"AGIRLIK", "KM", "MEK"};
    for (int i = 0; i < rows.size(); ++i) problem.nutrient(i + 1, rows[i], "%", {cell("1.0000"), cell("2.0000")});
    ProblemModel& m = problemModel();
    m.ABMDESC = {{2, QStringLiteral("KM"), 2}, {3, QStringLiteral("MEK"), 0}};
    m.APARMS = defaultParameters();
}

enum class Kind { Feedstuffs, Nutrients, Matrix, WorkingFeedstuffs, WorkingNutrients };

const char* nameOf(Kind kind) {
    switch (kind) {
    case Kind::Feedstuffs: return "feedstuff window";
    case Kind::Nutrients: return "nutrient window";
    case Kind::Matrix: return "matrix window";
    case Kind::WorkingFeedstuffs: return "working window, feedstuff pane";
    case Kind::WorkingNutrients: return "working window, nutrient pane";
    }
    return "";
}

constexpr int kMekRow = 3;

class EditingNumericCells : public ::testing::Test {
protected:
    void SetUp() override { problem(); }
    void TearDown() override {
        dropWindow();
        resetProblemModel();
        resetProgramState();
    }

    // A window goes as the program's windows go: hidden first, so that an edit still open (Tab opens the
    // next cell) ends while the window is whole, then deleted.
    void dropWindow() {
        if (window) window->hide();
        delete window.data();
    }
    // The window over the small problem, changed by `prepare` first.
    void open(Kind kind, const std::function<void()>& prepare = {}) {
        dropWindow();
        problem();
        if (prepare) prepare();
        switch (kind) {
        case Kind::Feedstuffs: {
            auto* w = new BYM_GIR_WIN(host);
            grid = w->BROWSER();
            window = w;
            break;
        }
        case Kind::Nutrients: {
            auto* w = new BBM_GIR_WIN(host);
            grid = w->BROWSER();
            window = w;
            break;
        }
        case Kind::Matrix: {
            auto* w = new BAMAT_GIR_WIN(host);
            grid = w->BROWSER();
            window = w;
            break;
        }
        case Kind::WorkingFeedstuffs:
        case Kind::WorkingNutrients: {
            auto* w = new SPLIT_SCREEN_WIND(host);
            grid = kind == Kind::WorkingFeedstuffs ? static_cast<platform::DataGrid*>(w->YMPANE()->BROWSER1())
                                                   : w->BMPANE()->BROWSER2();
            window = w;
            break;
        }
        }
        window->resize(900, 400);
        ASSERT_TRUE(testsupport::showAsActiveWindow(window));
        messages.clear();
    }
    // The numeric cell each window is tried on: the price of the first feedstuff, the lower limit of
    // MEK, MEK's cell of the first feedstuff.
    static std::pair<int, int> target(Kind kind) {
        switch (kind) {
        case Kind::Feedstuffs:
        case Kind::WorkingFeedstuffs: return {FeedstuffGrid::ColPrice, 1};
        case Kind::Nutrients:
        case Kind::WorkingNutrients: return {NutrientRows::ColLower, kMekRow};
        case Kind::Matrix: return {BAMAT_GIR_WIN::ColFirstFeedstuff, kMekRow};
        }
        return {0, 0};
    }
    QString value(Kind kind) const {
        const auto [column, row] = target(kind);
        return cellValue(column, row);
    }
    QString cellValue(int column, int row) const {
        return grid->server()->value(grid->server()->recNoAt(row), grid->gridColumn(column)->name).toString();
    }
    void type(Kind kind, const QString& text) {
        const auto [column, row] = target(kind);
        testsupport::clickGridCell(grid, column, row);
        QTest::keyClicks(grid, text.left(1));
        ASSERT_NE(grid->cellEditor(), nullptr) << "the editor opened";
        QTest::keyClicks(grid->cellEditor(), text.mid(1));
        QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
        QApplication::processEvents();
    }
    // Opens the cell's editor with F2, selects its text and pastes the clipboard by Ctrl+V or by the
    // editor's context menu, then stores with Return.
    void paste(Kind kind, const QString& clipboard, bool byMenu) {
        const auto [column, row] = target(kind);
        testsupport::clickGridCell(grid, column, row);
        QTest::keyClick(grid, Qt::Key_F2);
        QLineEdit* editor = grid->cellEditor();
        ASSERT_NE(editor, nullptr) << "the editor opened";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(clipboard);
        ASSERT_TRUE(testsupport::pasteIntoField(editor, byMenu));
        ASSERT_EQ(grid->cellEditor(), editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    testsupport::RecordedMessages messages;
    editingtests::FakeHost host;
    QPointer<QWidget> window;
    platform::DataGrid* grid = nullptr;
};

// Typed with real keys: in the rows of 0 decimals the fraction is cut as with any other count.
TEST_F(EditingNumericCells, TypedNumbersKeepTheirSizeInRowsOfNoDecimals) {
    const struct {
        Kind kind;
        const char* typed;
        const char* stored;
    } cases[] = {
        {Kind::Nutrients, "2999,7", "2999.0000"},  {Kind::Nutrients, "2999.7", "2999.0000"},
        {Kind::Nutrients, "-12,5", "12.0000"},     // no sign in a limit
        {Kind::Matrix, "2999,7", "2999.0000"},     {Kind::Matrix, "-12.5", "-12.0000"},
        {Kind::Matrix, "1.000", "1.0000"},         {Kind::Feedstuffs, "2999,7", "2999.700"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.kind)) + " <- " + c.typed);
        open(c.kind);
        type(c.kind, QString::fromUtf8(c.typed));
        EXPECT_EQ(value(c.kind), cell(QString::fromLatin1(c.stored)));
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

// Pastes of "abc", "" and "12,5" into a numeric cell of each window, by keys and by the context menu.
TEST_F(EditingNumericCells, PasteWithoutANumberKeepsTheValue) {
    const struct {
        Kind kind;
        const char* number;  // what "12,5" becomes
    } windows[] = {{Kind::Feedstuffs, "12.500"}, {Kind::Nutrients, "12.0000"}, {Kind::Matrix, "12.0000"}};
    for (const auto& w : windows) {
        for (const bool byMenu : {false, true}) {
            for (const char* clip : {"abc", "", "12,5"}) {
                SCOPED_TRACE(std::string(nameOf(w.kind)) + " <- \"" + clip + "\"" + (byMenu ? " (menu)" : " (keys)"));
                open(w.kind);
                const QString before = value(w.kind);
                paste(w.kind, QString::fromLatin1(clip), byMenu);
                if (QByteArray(clip) == "12,5") {
                    EXPECT_EQ(value(w.kind), cell(QString::fromLatin1(w.number)));
                    EXPECT_TRUE(messages.shown.isEmpty());
                    continue;
                }
                EXPECT_EQ(value(w.kind), before);
                ASSERT_EQ(messages.shown.size(), 1);
                EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Hata..."));
                EXPECT_EQ(messages.shown[0].text, QStringLiteral("Uyumsuz veri girişi..."));
            }
        }
    }
}

// A letter typed into a number cell sounds the tone and is not shown; the cell keeps its value whatever
// ends the edit: Enter, Tab or a click on another cell, and the window is not marked edited. Also a limit
// with a value, and a sign where the cell takes none.
TEST_F(EditingNumericCells, ARefusedFirstKeyLeavesTheStoredValue) {
    enum class End { Enter, Tab, Click };
    const struct {
        Kind kind;
        int column;
        int row;
        const char* key;
        const char* stored;  // set before the window opens; empty: as the problem has it
    } cells[] = {
        {Kind::Feedstuffs, FeedstuffGrid::ColPrice, 1, "w", ""},
        {Kind::Feedstuffs, FeedstuffGrid::ColUpper, 1, "w", "     40.000"},
        {Kind::Nutrients, NutrientRows::ColLower, kMekRow, "-", "   2950.000"},
        {Kind::Matrix, BAMAT_GIR_WIN::ColFirstFeedstuff, kMekRow, "w", ""},
        {Kind::WorkingFeedstuffs, FeedstuffGrid::ColPrice, 1, "w", ""},
        {Kind::WorkingNutrients, NutrientRows::ColLower, kMekRow, "w", "   2950.000"},
    };
    for (const auto& c : cells) {
        for (const End end : {End::Enter, End::Tab, End::Click}) {
            SCOPED_TRACE(std::string(nameOf(c.kind)) + ", column " + std::to_string(c.column) + ", " +
                         (end == End::Enter ? "Enter" : end == End::Tab ? "Tab" : "click"));
            open(c.kind, [&c] {
                if (!*c.stored) return;
                if (c.kind == Kind::Feedstuffs) problemModel().AYMGIR[0].YMULIMIT = QString::fromLatin1(c.stored);
                else problemModel().ABMGIR[kMekRow - 1].BMLLIMIT = QString::fromLatin1(c.stored);
            });
            const QString before = cellValue(c.column, c.row);
            ASSERT_FALSE(before.trimmed().isEmpty()) << "a cell with a value";
            testsupport::clickGridCell(grid, c.column, c.row);
            messages.clear();
            QTest::keyClicks(grid, QString::fromLatin1(c.key));
            QLineEdit* editor = grid->cellEditor();
            if (editor) { EXPECT_EQ(editor->text(), before.trimmed()) << "the editor shows the old value"; }
            EXPECT_EQ(messages.tones.size(), 1) << "the tone";
            if (editor) {
                switch (end) {
                case End::Enter: QTest::keyClick(editor, Qt::Key_Return); break;
                case End::Tab: QTest::keyClick(editor, Qt::Key_Tab); break;
                case End::Click: testsupport::clickGridCell(grid, c.column, c.row == 1 ? 2 : 1); break;
                }
            }
            QApplication::processEvents();
            // Tab goes on to edit the next cell.
            if (end != End::Tab) { EXPECT_EQ(grid->cellEditor(), nullptr); }
            EXPECT_EQ(cellValue(c.column, c.row), before);
            EXPECT_TRUE(messages.shown.isEmpty());
            // A refused key is no edit: closing the window would ask nothing.
            auto* editing = qobject_cast<EditingWindow*>(window.data());
            ASSERT_NE(editing, nullptr);
            EXPECT_FALSE(editing->edited()) << "the window is not marked edited";
        }
    }
}

}  // namespace

}  // namespace numeric_cell_entry_test
}  // namespace
