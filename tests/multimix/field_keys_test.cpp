// A key on a selected price in the multi-mix program over the example set, in the all-formulas window
// (F2 on Mısır's price) and in ORNEK1's formula window (a double-click on Buğday's price), each key of
// the table of tests/common/field_keys.h: what the cell editor holds after the key, what the cell holds
// after a click on another row, and what "Kaydet" then writes once both windows are closed: nothing
// where nothing changed. And Alt with a key of the window's menu is the menu's command, the price kept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <functional>
#include <memory>

#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/text/number_text.h"
#include "editing/editing_menus.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "platform/grid/array_server.h"
#include "platform/grid/data_grid.h"
#include "tests/common/active_window.h"
#include "tests/common/field_keys.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/test_support.h"
#include "tests/multimix/formula_window_fixture.h"

namespace {
namespace field_keys_test {

namespace {

using namespace multimix;
using testsupport::FieldKey;

const QStringList kFiles = {"ORNEK.PCK", "ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD"};

QString dataFile(const QString& name) { return programState().CDATADIR + QLatin1Char('/') + name; }

// The price of the named feedstuff in a formula file, read as the set reads it; -1 when it has none.
double priceInFile(const QString& file, const QString& name) {
    ProblemModel scratch;
    const SFORMULAREAD formula(scratch, nullptr, file, file.section(QLatin1Char('.'), 0, 0));
    for (const YMGIRROW& row : formula.ACFYMGIR)
        if (row.YMNAME.trimmed() == name) return numberTextValue(row.YMPRICE);
    return -1.0;
}

class MultiMixFieldKeys : public multimixtest::FormulaWindowTest {
protected:
    void SetUp() override {
        FormulaWindowTest::SetUp();
        ASSERT_TRUE(testsupport::showAsActiveWindow(shell_.get()));
    }

    OALL_ING_WIN* allFormulas() const {
        return qobject_cast<OALL_ING_WIN*>(shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
    }
    // The price cell of the named feedstuff in the all-formulas window; row 0 when it shows none.
    struct PriceCell {
        platform::DataGrid* grid = nullptr;
        int column = 0;
        int row = 0;
    };
    PriceCell allFormulasPrice(const QString& name) const {
        OALL_ING_WIN* all = allFormulas();
        if (!all) return {};
        platform::DataGrid* grid = all->BROWSER();
        return {grid, grid->columnNumber(QStringLiteral("YMPRICE")), rowOf(grid, name)};
    }
    // The grid row (as shown, from 1) of the named feedstuff; 0 when none shows it.
    static int rowOf(platform::DataGrid* grid, const QString& name) {
        const platform::ArrayServer* s = grid->server();
        for (int row = 1; s && row <= s->visibleCount(); ++row)
            if (s->value(s->recNoAt(row), QStringLiteral("YMNAME")).toString().trimmed() == name) return row;
        return 0;
    }
    static QString priceAt(platform::DataGrid* grid, int row) {
        const platform::ArrayServer* s = grid->server();
        return s->value(s->recNoAt(row), QStringLiteral("YMPRICE")).toString();
    }

    // The key on the named feedstuff's price, selected in the editor that `open` opens on the cell
    // (column, row); then a click on another row ends the edit.
    void keyOnPrice(platform::DataGrid* grid, const QString& name, const FieldKey& key,
                    const std::function<void(int column, int row)>& open) {
        const int column = grid->columnNumber(QStringLiteral("YMPRICE"));
        const int row = rowOf(grid, name);
        ASSERT_GT(column, 0);
        ASSERT_GT(row, 0) << name.toStdString();
        const QString stored = priceAt(grid, row);
        open(column, row);
        QLineEdit* editor = grid->cellEditor();
        ASSERT_NE(editor, nullptr);
        testsupport::expectKeyOnSelectedText(editor, key, true, messages_);
        if (HasFatalFailure()) return;
        EXPECT_EQ(grid->cellEditor(), editor) << "the editor stays open";

        clickCell(grid, column, row == 1 ? 2 : 1);
        settle();
        EXPECT_EQ(grid->cellEditor(), nullptr);
        if (key.inNumber.types) {
            EXPECT_EQ(numberTextValue(priceAt(grid, row)), 5.0);
        } else {
            EXPECT_EQ(priceAt(grid, row), stored) << "the cell keeps its price";
        }
        EXPECT_TRUE(messages_.shown.isEmpty());
    }
};

class MultiMixFieldKeysTable : public MultiMixFieldKeys, public ::testing::WithParamInterface<FieldKey> {};

TEST_P(MultiMixFieldKeysTable, AKeyOnASelectedPriceAndWhatKaydetWrites) {
    const FieldKey& key = GetParam();
    QMap<QString, QByteArray> opened;
    for (const QString& file : kFiles) opened.insert(file, testsupport::readBytes(dataFile(file)));

    OALL_ING_WIN* all = allFormulas();
    ASSERT_NE(all, nullptr);
    platform::DataGrid* allGrid = all->BROWSER();
    keyOnPrice(allGrid, QStringLiteral("Mısır"), key, [&](int column, int row) {
        clickCell(allGrid, column, row);
        QTest::keyClick(allGrid, Qt::Key_F2);
    });
    if (HasFatalFailure()) return;

    MM_BYM_GIR_WIN* formula = openFormula(1);
    ASSERT_NE(formula, nullptr);
    settle();
    platform::DataGrid* formulaGrid = formula->BROWSER();
    keyOnPrice(formulaGrid, QStringLiteral("Buğday"), key,
               [&](int column, int row) { testsupport::doubleClickGridCell(formulaGrid, column, row); });
    if (HasFatalFailure()) return;

    // "Kapat" of both windows, then "Kaydet".
    ASSERT_TRUE(formula->menu()->chooseCommand(editingmenu::kYmClose));
    settle();
    ASSERT_TRUE(all->menu()->chooseCommand(allformulasmenu::kClose));
    settle();
    messages_.clear();
    shell_->FILESAVE();
    settle();
    EXPECT_TRUE(messages_.shown.isEmpty()) << messages_.shown.value(0).text.toStdString();
    if (!key.inNumber.types) {
        for (const QString& file : kFiles)
            EXPECT_TRUE(testsupport::readBytes(dataFile(file)) == opened.value(file)) << file.toStdString() << " was written";
        for (const QString& file : kFiles.mid(1))
            EXPECT_EQ(priceInFile(file, QStringLiteral("Mısır")), 9.5) << file.toStdString();
        return;
    }
    for (const QString& file : kFiles.mid(1))
        EXPECT_EQ(priceInFile(file, QStringLiteral("Mısır")), 5.0) << file.toStdString();
    EXPECT_EQ(priceInFile(QStringLiteral("ORNEK1.PKD"), QStringLiteral("Buğday")), 5.0);
}

INSTANTIATE_TEST_SUITE_P(Keys, MultiMixFieldKeysTable, ::testing::ValuesIn(testsupport::kFieldKeys),
                         ::testing::PrintToStringParamName());

// AltGr with a digit on a price cell whose editor is not open starts typing as the plain digit does: the
// editor opens with the digit in place of the price.
TEST_F(MultiMixFieldKeys, AltGrWithADigitStartsTypingIntoACell) {
    const PriceCell misir = allFormulasPrice(QStringLiteral("Mısır"));
    ASSERT_GT(misir.row, 0);
    for (const FieldKey& key : testsupport::kFieldKeys) {
        if (!key.inNumber.types) continue;
        SCOPED_TRACE(key.name);
        clickCell(misir.grid, misir.column, misir.row);
        ASSERT_EQ(misir.grid->cellEditor(), nullptr);
        messages_.clear();
        testsupport::pressFieldKey(misir.grid, key);
        QLineEdit* editor = misir.grid->cellEditor();
        ASSERT_NE(editor, nullptr) << "the key opens the cell";
        EXPECT_EQ(editor->text(), QString::fromLatin1(key.text));
        EXPECT_TRUE(messages_.tones.isEmpty());
        QTest::keyClick(editor, Qt::Key_Escape);
        settle();
    }
}

// Alt+P is the key of the all-formulas window's "Pencere" menu: pressed in the open price editor, it opens
// the menu, with no tone; the price is kept.
TEST_F(MultiMixFieldKeys, AltWithAKeyOfTheMenuIsItsCommand) {
    const PriceCell misir = allFormulasPrice(QStringLiteral("Mısır"));
    ASSERT_GT(misir.row, 0);
    const QString stored = priceAt(misir.grid, misir.row);
    clickCell(misir.grid, misir.column, misir.row);
    QTest::keyClick(misir.grid, Qt::Key_F2);
    QLineEdit* editor = misir.grid->cellEditor();
    ASSERT_NE(editor, nullptr);
    const QString value = editor->text();
    messages_.clear();
    QTest::keyClick(editor, Qt::Key_P, Qt::AltModifier);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr) << "the menu is open";
    EXPECT_EQ(popup->title(), QStringLiteral("&Pencere"));
    EXPECT_TRUE(messages_.tones.isEmpty());
    popup->close();
    settle();
    if (QLineEdit* still = misir.grid->cellEditor()) {
        EXPECT_EQ(still->text(), value);
    }
    EXPECT_EQ(priceAt(misir.grid, misir.row), stored);
}

}  // namespace

}  // namespace field_keys_test
}  // namespace
