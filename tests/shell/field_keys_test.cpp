// A key on a selected price in the single-mix program's formula window over the shipped example ORNEK1
// (a double-click on Buğday's price), each key of the table of tests/common/field_keys.h: what the cell
// editor holds after the key, what the cell holds after a click on another row, and what "Kaydet" then
// writes once the window is closed: nothing where nothing changed, the typed digit where one was typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "core/problem/problem_model.h"
#include "core/text/number_text.h"
#include "editing/editing_menus.h"
#include "editing/feedstuff_window.h"
#include "shell/program_hooks.h"
#include "shell/shell_menu.h"
#include "shell/shell_window.h"
#include "tests/common/active_window.h"
#include "tests/common/field_keys.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/test_support.h"
#include "tests/common/working_problem.h"
#include "tests/fixtures/shell/editing_shell.h"

namespace {
namespace field_keys_test {

namespace {

using testsupport::FieldKey;

BYM_GIR_WIN* feedstuffWindow(SSHELLWINDOW& shell) {
    return qobject_cast<BYM_GIR_WIN*>(shell.GETDWINDOW(QStringLiteral("BYM_GIR_WIN")));
}

// The grid row (as shown, from 1) of the named feedstuff; 0 when none shows it.
int rowOf(platform::DataGrid* grid, const QString& name) {
    const platform::ArrayServer* s = grid->server();
    for (int row = 1; s && row <= s->visibleCount(); ++row)
        if (s->value(s->recNoAt(row), QStringLiteral("YMNAME")).toString().trimmed() == name) return row;
    return 0;
}

QString priceAt(platform::DataGrid* grid, int row) {
    const platform::ArrayServer* s = grid->server();
    return s->value(s->recNoAt(row), QStringLiteral("YMPRICE")).toString();
}

class ShellFieldKeys : public ::testing::TestWithParam<FieldKey> {};

TEST_P(ShellFieldKeys, AKeyOnASelectedPriceAndWhatKaydetWrites) {
    const FieldKey& key = GetParam();
    shellfixtures::ShippedExampleRoot env;
    testsupport::RecordedMessages messages;
    const QString file = env.dataFile(QStringLiteral("ORNEK1.PKD"));
    const QByteArray opened = testsupport::readBytes(file);
    SSHELLWINDOW shell(problemModel(), 1, programShellHooks());
    shell.resize(1000, 600);
    ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    shellfixtures::pickByClick(shell.OCB(), QStringLiteral("ORNEK1"));
    BYM_GIR_WIN* window = feedstuffWindow(shell);
    ASSERT_NE(window, nullptr);
    platform::DataGrid* grid = window->BROWSER();
    const int row = rowOf(grid, QStringLiteral("Buğday"));
    ASSERT_GT(row, 0);
    const QString stored = priceAt(grid, row);

    testsupport::doubleClickGridCell(grid, BYM_GIR_WIN::ColPrice, row);
    QLineEdit* editor = grid->cellEditor();
    ASSERT_NE(editor, nullptr);
    testsupport::expectKeyOnSelectedText(editor, key, true, messages);
    if (HasFatalFailure()) return;
    EXPECT_EQ(grid->cellEditor(), editor) << "the editor stays open";

    testsupport::clickGridCell(grid, BYM_GIR_WIN::ColPrice, row == 1 ? 2 : 1);
    QApplication::processEvents();
    EXPECT_EQ(grid->cellEditor(), nullptr);
    if (key.inNumber.types) {
        EXPECT_EQ(numberTextValue(priceAt(grid, row)), 5.0);
    } else {
        EXPECT_EQ(priceAt(grid, row), stored) << "the cell keeps its price";
    }

    // "Kapat", then "Kaydet".
    ASSERT_TRUE(window->menu()->chooseCommand(editingmenu::kYmClose));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    ASSERT_EQ(feedstuffWindow(shell), nullptr);
    ASSERT_TRUE(shell.menu()->chooseCommand(shellmenu::kSave));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
    if (!key.inNumber.types) {
        EXPECT_TRUE(testsupport::readBytes(file) == opened) << "the file was written";
    } else {
        // Closed and opened again: the digit is the price in the file.
        ASSERT_TRUE(shell.menu()->chooseCommand(shellmenu::kClose));
        shellfixtures::pickByClick(shell.OCB(), QStringLiteral("ORNEK1"));
        window = feedstuffWindow(shell);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(numberTextValue(priceAt(window->BROWSER(), row)), 5.0);
    }
    shell.CLOSECHILDREN();
    shell.hide();
}

INSTANTIATE_TEST_SUITE_P(Keys, ShellFieldKeys, ::testing::ValuesIn(testsupport::kFieldKeys),
                         ::testing::PrintToStringParamName());

}  // namespace

}  // namespace field_keys_test
}  // namespace
