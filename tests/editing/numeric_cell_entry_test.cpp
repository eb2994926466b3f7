// Numbers typed and pasted into the numeric cells of the feedstuff, nutrient and matrix windows, with
// real keys and the cell editor's context menu: a fraction typed into a row of 0 decimals is cut (the
// number keeps its size), a paste without a number keeps the cell's value with the error box, and a
// pasted number is formatted as the same text typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "core/results/report_road.h"
#include "editing/active_matrix_window.h"
#include "editing/feedstuff_grid.h"
#include "editing/feedstuff_window.h"
#include "editing/nutrient_rows.h"
#include "editing/nutrient_window.h"
#include "platform/grid/array_server.h"
#include "tests/common/active_window.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/problem_builder.h"
#include "tests/common/test_support.h"
#include "tests/editing/editing_host_fake.h"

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

enum class Kind { Feedstuffs, Nutrients, Matrix };

const char* nameOf(Kind kind) {
    return kind == Kind::Feedstuffs ? "feedstuff window" : kind == Kind::Nutrients ? "nutrient window" : "matrix window";
}

constexpr int kMekRow = 3;

class EditingNumericCells : public ::testing::Test {
protected:
    void SetUp() override { problem(); }
    void TearDown() override {
        delete window.data();
        resetProblemModel();
        resetProgramState();
    }

    void open(Kind kind) {
        delete window.data();
        problem();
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
        }
        window->resize(900, 400);
        ASSERT_TRUE(testsupport::showAsActiveWindow(window));
        messages.clear();
    }
    // The numeric cell each window is tried on: the price of the first feedstuff, the lower limit of
    // MEK, MEK's cell of the first feedstuff.
    static std::pair<int, int> target(Kind kind) {
        switch (kind) {
        case Kind::Feedstuffs: return {FeedstuffGrid::ColPrice, 1};
        case Kind::Nutrients: return {NutrientRows::ColLower, kMekRow};
        case Kind::Matrix: return {BAMAT_GIR_WIN::ColFirstFeedstuff, kMekRow};
        }
        return {0, 0};
    }
    QString value(Kind kind) const {
        const auto [column, row] = target(kind);
        return grid->server()->value(row, grid->gridColumn(column)->name).toString();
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

}  // namespace
