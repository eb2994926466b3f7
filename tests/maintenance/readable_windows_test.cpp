// What a user reads in the maintenance application's windows and dialogs, reached with the real menus
// of the installed program: at their opening size every fixed text, caption and cell text stands whole
// (tests/common/whole_texts.h), and the editors whose columns are meant to be seen side by side show
// every column in view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <functional>

#include "maintenance/applicability_window.h"
#include "maintenance/feedstuff_form.h"
#include "maintenance/maintenance_menu.h"
#include "maintenance/matrix_window.h"
#include "platform/grid/data_grid.h"
#include "tests/common/combo_pick.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/number_columns.h"
#include "tests/common/test_support.h"
#include "tests/common/whole_texts.h"

#include "feedstuff_form_driver.h"
#include "maintenance_harness.h"

namespace {
namespace readable_windows_test {

namespace {

// What a case saw: the texts that were not whole, as "window: ...", and the windows looked at.
struct Seen {
    QStringList cut;
    QStringList looked;
};

// A look at a window: its texts; with `allColumns`, every column of its grid in view as well.
void lookAt(QWidget* window, Seen& seen, bool allColumns) {
    QApplication::processEvents();
    const QString name = window->objectName();
    seen.looked << name;
    QStringList cut = testsupport::cutTexts(window);
    if (allColumns)
        for (const platform::DataGrid* grid : window->findChildren<platform::DataGrid*>())
            if (grid->objectName() == QLatin1String("BROWSER")) cut << testsupport::cutTableTexts(grid, true);
    for (const QString& text : cut) seen.cut << name + QStringLiteral(": ") + text;
    testsupport::saveScreenshot(window, QStringLiteral("maintenance-") + name);
}

// Steps that look at the modal dialog up now and close it as the close box does.
void lookAtModal(maintenancetest::ProgramRun& run, Seen& seen, bool allColumns) {
    run.then([&seen, allColumns] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return false;
        lookAt(dialog, seen, allColumns);
        dialog->reject();
        return true;
    });
}

// A command of the maintenance menu.
void choose(maintenancetest::ProgramRun& run, int command) {
    run.thenInShell([command](SSHELLWINDOW* shell) { ASSERT_TRUE(shell->maintenanceMenu()->chooseCommand(command)); });
}

// A command of the reference matrix window's menu, once the window is up; with a field, on that
// field's column of the first feedstuff, made current by a click.
void chooseInMatrixWindow(maintenancetest::ProgramRun& run, int command, const QString& field = QString()) {
    run.then([command, field] {
        SSHELLWINDOW* shell = maintenancetest::visibleShell();
        auto* window = shell ? qobject_cast<maintenance::RM_EDIT_WINDOW*>(shell->GETDWINDOW(maintenance::kMatrixWindowClass)) : nullptr;
        if (!window || !window->isVisible() || QApplication::activeModalWidget()) return false;
        if (!field.isEmpty()) {
            const int column = window->BROWSER()->columnNumber(field);
            EXPECT_GT(column, 0) << field.toStdString();
            testsupport::clickGridCell(window->BROWSER(), column, 1);
        }
        EXPECT_TRUE(window->menu()->chooseCommand(command)) << command;
        return true;
    });
}

// Enter on the first feedstuff of the reference matrix window opens its form; the animal type of that
// entry of the form's box chosen (0: "Tüm Besin Maddeleri" as it opens), then Enter through the fields:
// leaving the animal type shows the grid of the nutrients with their units, all of its columns in view.
void lookAtFeedstuffFormGrid(maintenancetest::ProgramRun& run, Seen& seen, int animalType) {
    choose(run, maintenancemenu::kMatrix);
    run.thenInShell([](SSHELLWINDOW* shell) {
        auto* window = qobject_cast<maintenance::RM_EDIT_WINDOW*>(shell->GETDWINDOW(maintenance::kMatrixWindowClass));
        ASSERT_NE(window, nullptr);
        window->BROWSER()->setFocus();
        QTest::keyClick(window->BROWSER(), Qt::Key_Return);
    });
    run.then([&run, &seen, animalType] {
        maintenance::YM_YAZ_WIND* form = maintenancetest::activeFeedstuffForm();
        if (!form || !form->isVisible()) return false;
        EXPECT_GT(form->CB_HAYTUR()->count(), animalType);
        if (animalType > 0) testsupport::pickByClick(form->CB_HAYTUR(), animalType);
        maintenancetest::enterToFormGrid(form);
        lookAt(form, seen, true);
        if (form->changed()) run.messages.answer(platform::mb::IdNo);  // "Kaydetmek istiyor musunuz?"
        form->reject();
        return true;
    });
}

struct WindowCase {
    const char* name;
    std::function<void(maintenancetest::ProgramRun&, Seen&)> steps;  // after the log-in
    QStringList looked;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

// The reference matrix window's commands (its "Yazım" menu).
constexpr int kFeedstuffForm = 574, kPricesAndStock = 575, kColumnArithmetic = 590;

const WindowCase kCases[] = {
    {"NutrientDefinitions",
     [](maintenancetest::ProgramRun& run, Seen& seen) {
         choose(run, maintenancemenu::kNutrients);
         lookAtModal(run, seen, true);
     },
     {"BM_EDIT_WIN"}},
    {"NutrientDefinition",
     [](maintenancetest::ProgramRun& run, Seen& seen) {
         choose(run, maintenancemenu::kNutrients);
         // Enter on the current nutrient opens its definition.
         run.then([] {
             auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
             if (!editor || editor->objectName() != QLatin1String("BM_EDIT_WIN")) return false;
             QWidget* grid = editor->findChild<platform::DataGrid*>(QStringLiteral("BROWSER"));
             EXPECT_NE(grid, nullptr);
             if (grid) QTest::keyClick(grid, Qt::Key_Return);
             return true;
         });
         lookAtModal(run, seen, false);
         lookAtModal(run, seen, false);  // the editor, met again
     },
     {"BM_EKLE_DLG", "BM_EDIT_WIN"}},
    {"AnimalTypes",
     [](maintenancetest::ProgramRun& run, Seen& seen) {
         choose(run, maintenancemenu::kAnimalTypes);
         lookAtModal(run, seen, true);
     },
     {"HAY_TUR_KOD_WIND"}},
    {"Applicability",
     [](maintenancetest::ProgramRun& run, Seen& seen) {
         choose(run, maintenancemenu::kApplicability);
         run.then([&seen] {
             SSHELLWINDOW* shell = maintenancetest::visibleShell();
             QWidget* window = shell ? shell->GETDWINDOW(maintenance::kApplicabilityWindowClass) : nullptr;
             if (!window || !window->isVisible()) return false;
             lookAt(window, seen, false);
             return true;
         });
     },
     {"BM_HAYTUR_WIND"}},
    {"PricesAndStock",
     [](maintenancetest::ProgramRun& run, Seen& seen) {
         choose(run, maintenancemenu::kMatrix);
         chooseInMatrixWindow(run, kPricesAndStock);
         lookAtModal(run, seen, true);
     },
     {"FIAT_STOK_YAZ_WIN"}},
    {"FeedstuffForm",
     [](maintenancetest::ProgramRun& run, Seen& seen) {
         choose(run, maintenancemenu::kMatrix);
         chooseInMatrixWindow(run, kFeedstuffForm);
         lookAtModal(run, seen, false);
     },
     {"YM_YAZ_WIND"}},
    {"FeedstuffFormGrid",
     [](maintenancetest::ProgramRun& run, Seen& seen) { lookAtFeedstuffFormGrid(run, seen, 0); },
     {"YM_YAZ_WIND"}},
    {"FeedstuffFormOfAnimalType",
     [](maintenancetest::ProgramRun& run, Seen& seen) { lookAtFeedstuffFormGrid(run, seen, 1); },
     {"YM_YAZ_WIND"}},
    {"ColumnArithmetic",
     [](maintenancetest::ProgramRun& run, Seen& seen) {
         choose(run, maintenancemenu::kMatrix);
         chooseInMatrixWindow(run, kColumnArithmetic, QStringLiteral("KM"));
         lookAtModal(run, seen, false);
     },
     {"COLONMATHS"}},
    {"About",
     [](maintenancetest::ProgramRun& run, Seen& seen) {
         choose(run, maintenancemenu::kAbout);
         lookAtModal(run, seen, false);
     },
     {"HELPABOUT"}},
};

class MaintenanceReadableWindows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(MaintenanceReadableWindows, EveryTextStandsWholeAtTheOpeningSize) {
    maintenancetest::ProgramRun run;
    Seen seen;
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { maintenancetest::logIn(dialog, 2); });
    GetParam().steps(run, seen);
    run.thenInShell([&run](SSHELLWINDOW* shell) {
        shell->CLOSECHILDREN();
        run.messages.answer(platform::mb::IdYes);
        QTest::keyClick(shell, Qt::Key_F4, Qt::AltModifier);
    });
    run.thenInSelectionDialog([](TOP_DLG_WIND* dialog) { QTest::mouseClick(dialog->PBEXITBUTTON(), Qt::LeftButton); });
    EXPECT_EQ(run.start(), 0);

    EXPECT_EQ(seen.looked, GetParam().looked);
    EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(, MaintenanceReadableWindows, ::testing::ValuesIn(kCases), ::testing::PrintToStringParamName());

}  // namespace

}  // namespace readable_windows_test
}  // namespace
