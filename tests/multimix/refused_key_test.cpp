// A key that a number cell refuses, in every grid of the multi-mix program over the example set: the
// all-formulas grid and the windows of the active formula (feedstuffs, nutrients, matrix, both panes of
// the working window). The letter sounds the tone and is not shown, and the cell keeps its value
// whatever ends the edit: Enter, Tab or a click on another row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>

#include "multimix/all_formulas_window.h"
#include "platform/grid/array_server.h"
#include "platform/grid/data_grid.h"
#include "tests/multimix/formula_window_fixture.h"

namespace {
namespace refused_key_test {

namespace {

using namespace multimix;

class MultiMixRefusedKey : public multimixtest::FormulaWindowTest {
protected:
    // The grid of a window shown in the shell; `index` picks one of a window's grids (the working
    // window has two).
    platform::DataGrid* gridOf(const QString& className, int index = 0) {
        QWidget* window = shell_->GETDWINDOW(className);
        if (!window) return nullptr;
        const QList<platform::DataGrid*> grids = window->findChildren<platform::DataGrid*>();
        return index < grids.size() ? grids[index] : nullptr;
    }
    // The first row the grid shows whole whose cell in the column holds a value; 0 when none.
    static int rowWithValue(platform::DataGrid* grid, int column) {
        const platform::ArrayServer* s = grid->server();
        for (int row = 1; s && row <= s->visibleCount(); ++row) {
            if (!grid->rect().contains(grid->cellRect(column, row))) continue;
            if (!cellText(grid, column, row).trimmed().isEmpty()) return row;
        }
        return 0;
    }
    static QString cellText(platform::DataGrid* grid, int column, int row) {
        const platform::ArrayServer* s = grid->server();
        return s->value(s->recNoAt(row), grid->gridColumn(column)->name).toString();
    }
};

TEST_F(MultiMixRefusedKey, ARefusedFirstKeyLeavesTheStoredValueInEveryGrid) {
    const struct {
        const char* what;
        std::function<void()> open;
        QString className;
        int grid;
        QString field;  // the column's field; empty: the matrix's first feedstuff column (3)
    } windows[] = {
        {"all formulas, price", [] {}, QStringLiteral("OALL_ING_WIN"), 0, QStringLiteral("YMPRICE")},
        {"all formulas, upper limit", [] {}, QStringLiteral("OALL_ING_WIN"), 0, QStringLiteral("YMULIMIT")},
        {"feedstuff window, price", [this] { openFormula(1); }, QStringLiteral("BYM_GIR_WIN"), 0, QStringLiteral("YMPRICE")},
        {"nutrient window, lower limit", [this] { shell_->BM_GIRIS(); }, QStringLiteral("BBM_GIR_WIN"), 0,
         QStringLiteral("BMLLIMIT")},
        {"matrix window", [this] { shell_->AMAT_GIRIS(); }, QStringLiteral("BAMAT_GIR_WIN"), 0, QString()},
        {"working window, feedstuffs", [this] { shell_->YM_BM_BIR_GIRIS(); }, QStringLiteral("SPLIT_SCREEN_WIND"), 0,
         QStringLiteral("YMPRICE")},
        {"working window, nutrients", [this] { shell_->YM_BM_BIR_GIRIS(); }, QStringLiteral("SPLIT_SCREEN_WIND"), 1,
         QStringLiteral("BMLLIMIT")},
    };
    enum class End { Enter, Tab, Click };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.what);
        w.open();
        settle();
        platform::DataGrid* grid = gridOf(w.className, w.grid);
        ASSERT_NE(grid, nullptr) << "the window is open";
        const int column = w.field.isEmpty() ? 3 : grid->columnNumber(w.field);
        ASSERT_GT(column, 0);
        static_cast<QAbstractItemView*>(grid)->scrollTo(grid->model()->index(0, column - 1));
        settle();
        int row = rowWithValue(grid, column);
        if (row == 0) {
            // No value in the column yet: one typed first.
            ASSERT_TRUE(typeInto(grid, column, 1, QStringLiteral("40")));
            settle();
            row = rowWithValue(grid, column);
        }
        ASSERT_GT(row, 0) << "a shown cell with a value";
        const QString before = cellText(grid, column, row);
        for (const End end : {End::Enter, End::Tab, End::Click}) {
            SCOPED_TRACE(end == End::Enter ? "Enter" : end == End::Tab ? "Tab" : "click");
            clickCell(grid, column, row);
            messages_.clear();
            QTest::keyClicks(grid, QStringLiteral("w"));
            QLineEdit* editor = grid->cellEditor();
            ASSERT_NE(editor, nullptr) << "the cell is editable";
            EXPECT_EQ(editor->text(), before.trimmed()) << "the letter is not shown, the value stays";
            EXPECT_EQ(messages_.tones.size(), 1) << "the tone";
            switch (end) {
            case End::Enter: QTest::keyClick(editor, Qt::Key_Return); break;
            case End::Tab: QTest::keyClick(editor, Qt::Key_Tab); break;
            case End::Click: clickCell(grid, column, row == 1 ? 2 : 1); break;
            }
            settle();
            // Tab goes on to edit the next cell.
            if (end != End::Tab) { EXPECT_EQ(grid->cellEditor(), nullptr); }
            EXPECT_EQ(cellText(grid, column, row), before);
            EXPECT_TRUE(messages_.shown.isEmpty());
        }
    }
}

}  // namespace

}  // namespace refused_key_test
}  // namespace
