// The mixer capacity of the report, end to end from the shell's "Yem Formülü" toolbar button on the
// example ORNEK1: letters typed into "Mikser kapasitesi" sound the tone and do not go in, a text that is
// no number is refused with the error box and the dialog stays, an emptied field shows the 1000.00 that
// replaces it before it is taken, and the capacity taken heads the report's mixer amounts.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

#include <memory>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "controls/icon_push_button.h"
#include "core/gui/toolbar_base.h"
#include "core/program_state.h"
#include "core/results/report_road.h"
#include "core/tables/crypt_server.h"
#include "core/tables/formula_code_table.h"
#include "core/tables/table_openers.h"
#include "frame/report_parameters_dialog.h"
#include "shell/shell_menu.h"
#include "shell/shell_window.h"
#include "shell/solve_report.h"
#include "shell/solver_services.h"
#include "tests/common/active_window.h"
#include "tests/common/modal_steps.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/shell/user_data_root.h"

namespace {
namespace report_capacity_test {

namespace {

class ShellReportCapacity : public ::testing::Test, public shellfixtures::UserDataRoot {
protected:
    void SetUp() override {
        programFolders.referenceSource(false);
        copyShippedTables(shellfixtures::kReferenceTables);
        ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/ORNEK1.PKD"), dataFile(QStringLiteral("ORNEK1.PKD"))));
        QFile::setPermissions(dataFile(QStringLiteral("ORNEK1.PKD")), QFile::ReadOwner | QFile::WriteOwner);
        FKODDFKONTROL();
        REFMATCRYPT();
        resetOpenedTables();
        ShellHooks hooks;
        hooks.extensions.push_back(installReportCommands);
        shell = std::make_unique<SSHELLWINDOW>(problemModel(), 1, hooks);
        ASSERT_TRUE(shell->DOOPENFILE(dataFile(QStringLiteral("ORNEK1.PKD")), QStringLiteral("E")));
        previousDialog = ReportParameterDialog::current();
        installSolverServices();
        ASSERT_TRUE(testsupport::showAsActiveWindow(shell.get()));
        messages.clear();
    }
    void TearDown() override {
        ReportParameterDialog::install(previousDialog);
        shell.reset();
    }
    QWidget* formulaButton() const {
        TOOLBAR* toolbar = shell->menu()->toolbar();
        return toolbar ? toolbar->widgetForAction(toolbar->buttonAction(shellmenu::kFormula)) : nullptr;
    }
    // The capacity field's text selected and replaced by keys.
    static void typeCapacity(KYPARMGIR_WIN* d, const QString& text) {
        d->MIXCAPA()->setFocus();
        d->MIXCAPA()->selectAll();
        QTest::keyClick(d->MIXCAPA(), Qt::Key_Backspace);
        QTest::keyClicks(d->MIXCAPA(), text);
    }
    // The mixer total of the full report written.
    QString reportTotal() const {
        const QString report = QString::fromUtf8(testsupport::readBytes(dataFile(QStringLiteral("ORNEK1.TXT"))));
        return report.split(QStringLiteral("\r\n")).filter(QStringLiteral("TOPLAM:")).value(0).trimmed();
    }

    testsupport::RecordedMessages messages;
    std::unique_ptr<SSHELLWINDOW> shell;
    ReportParameterDialog* previousDialog = nullptr;
    ScopedResultSteps scopedSteps;
};

TEST_F(ShellReportCapacity, LettersAreRefusedAndAnUnreadableValueIsNotTaken) {
    struct {
        QString afterLetters;
        int tones = -1;
        bool openAfterDot = false;
        QStringList boxes;
        QString shownForEmpty;
        bool openAfterEmpty = false;
    } seen;
    testsupport::ModalSteps steps({[&](QWidget* w) {
        auto* d = qobject_cast<KYPARMGIR_WIN*>(w);
        ASSERT_NE(d, nullptr);
        typeCapacity(d, QStringLiteral("1000.00a"));
        seen.afterLetters = d->MIXCAPA()->text();
        seen.tones = int(messages.tones.size());
        typeCapacity(d, QStringLiteral("xyz."));
        QTest::mouseClick(d->PBTAMAMButton(), Qt::LeftButton);
        seen.openAfterDot = d->isVisible();
        for (const platform::MessageBoxRequest& r : messages.shown) seen.boxes << r.caption + QLatin1Char(' ') + r.text;
        typeCapacity(d, QString());
        QTest::keyClick(d->MIXCAPA(), Qt::Key_Return);
        seen.shownForEmpty = d->MIXCAPA()->text();
        seen.openAfterEmpty = d->isVisible();
        typeCapacity(d, QStringLiteral("250x"));
        QTest::mouseClick(d->PBTAMAMButton(), Qt::LeftButton);
        if (d->isVisible()) d->reject();  // a dialog that did not take the number ends the run all the same
    }});
    QWidget* button = formulaButton();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(steps.met(), QStringList{QStringLiteral("KYPARMGIR_WIN")});

    EXPECT_EQ(seen.afterLetters, QStringLiteral("1000.00"));
    EXPECT_EQ(seen.tones, 1);
    EXPECT_TRUE(seen.openAfterDot);
    EXPECT_EQ(seen.boxes, QStringList{QStringLiteral("Hata... Uyumsuz veri girişi...")});
    EXPECT_EQ(seen.shownForEmpty, QStringLiteral("    1000.00")) << "the replacement is shown";
    EXPECT_TRUE(seen.openAfterEmpty) << "and taken only by the next confirmation";
    EXPECT_TRUE(reportTotal().endsWith(QStringLiteral(" 250.00"))) << reportTotal().toStdString();
    EXPECT_EQ(problemModel().APARMS.value(1), QStringLiteral("250.00"));
}

}  // namespace

}  // namespace report_capacity_test
}  // namespace
