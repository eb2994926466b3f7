// The reports' roads into the multi-mix shell over the example set: the report commands close the
// child windows and put an edited active formula into its object, the reported formula goes into the
// report's own model (the working problem keeps the active formula), and the report shows the formula as
// its object holds it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTest>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "multimix/all_formulas_window.h"
#include "multimix/child_windows.h"
#include "core/text/number_text.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "multimix/report_driver.h"
#include "core/set/set_formulas.h"
#include "multimix/shell_window.h"
#include "frame/report_parameters_dialog.h"
#include "tests/common/test_support.h"
#include "tests/editing/modal_script.h"
#include "tests/multimix/example_set_shell.h"

namespace {
namespace report_roads_test {

namespace {

using namespace multimix;

class MultiMixReportRoads : public multimixtest::ExampleSetShellTest {
protected:
    void SetUp() override {
        ExampleSetShellTest::SetUp();
        ASSERT_TRUE(shell_->DOOPENFILE(programState().CDATADIR + QStringLiteral("/ORNEK.PCK")));
    }

    // The saved full report of the formula chosen in "Rapor Seçimi".
    void savedFullReportOf(const QString& code) {
        editingtests::chooseInChoiceDialogs({code});
        editingtests::whenModal<KYPARMGIR_WIN>(
            [](KYPARMGIR_WIN* d) { QTest::mouseClick(d->PBTAMAMButton(), Qt::LeftButton); });
        shell_->KRAPORAL();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(MultiMixReportRoads, EditedActiveFormulaGoesBackBeforeTheReport) {
    MultiMixState& s = shell_->openSet();
    QPointer<QWidget> all = shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN"));
    ASSERT_TRUE(all);
    s.NAKTFORMUL = 3;
    s.CAKTFORMUL = QStringLiteral("ORNEK3");
    GETSFORMULAARRS(shell_->openSet(), problemModel(), 3);
    QPointer<QWidget> feedstuffs = shell_->openChildWindow(QStringLiteral("BYM_GIR_WIN"));
    problemModel().AYMGIR[1].YMPRICE = QStringLiteral("     12.500");
    const std::shared_ptr<SFORMULAREAD> first = s.AFORMULOBJ[0];

    savedFullReportOf(QStringLiteral("ORNEK1"));

    EXPECT_TRUE(all.isNull() && feedstuffs.isNull()) << "the child windows are closed";
    EXPECT_EQ(s.AFORMULOBJ[2]->ACFYMGIR[1].YMPRICE, QStringLiteral("     12.500")) << "the edit is in its formula";
    EXPECT_TRUE(s.AFORMULOBJ[2]->LFDEG);
    // The report is formula 1's, from its unchanged object; the working problem keeps formula 3.
    EXPECT_EQ(s.AFORMULOBJ[0], first);
    EXPECT_EQ(s.NAKTFORMUL, 3);
    EXPECT_EQ(problemModel().AYMGIR, s.AFORMULOBJ[2]->ACFYMGIR);
    EXPECT_FALSE(holdsEditOfItsFormula(s, problemModel()));
    const QString report = QString::fromUtf8(testsupport::readBytes(programState().CDATADIR + QStringLiteral("/ORNEK1.TXT")));
    EXPECT_TRUE(report.contains(QStringLiteral("Formül Veri Dosyası.: ORNEK1.PKD")));
    EXPECT_EQ(lastReport().CLASTREPORT, programState().CDATADIR + QStringLiteral("/ORNEK1.TXT"));
    EXPECT_TRUE(messages_.shown.isEmpty());
}

TEST_F(MultiMixReportRoads, UneditedActiveFormulaStaysActive) {
    MultiMixState& s = shell_->openSet();
    s.NAKTFORMUL = 2;
    s.CAKTFORMUL = QStringLiteral("ORNEK2");
    GETSFORMULAARRS(shell_->openSet(), problemModel(), 2);
    const std::shared_ptr<SFORMULAREAD> second = s.AFORMULOBJ[1];

    savedFullReportOf(QStringLiteral("ORNEK3"));

    EXPECT_EQ(s.AFORMULOBJ[1], second) << "nothing to put back";
    EXPECT_FALSE(second->LFDEG);
    EXPECT_EQ(s.NAKTFORMUL, 2);
    EXPECT_EQ(problemModel().AYMGIR, second->ACFYMGIR) << "it stays loaded";
    EXPECT_TRUE(QFile::exists(programState().CDATADIR + QStringLiteral("/ORNEK3.TXT")));
}

TEST_F(MultiMixReportRoads, CurrentReportIsGreyUntilASetSolve) {
    shell_->RAPORAL();
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, QStringLiteral("Henüz çoklu çözüm yapılmadı..."));
    EXPECT_TRUE(shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN"))) << "the windows stay";
}

// After a set solve the current road loads the formula with its share of the set solution: amounts in
// percent of its own mix, summing to 100. Before a solve, or for a position outside the set, it is refused.
TEST_F(MultiMixReportRoads, CurrentRoadLoadsTheFormulasShareOfTheSetSolve) {
    ReportRoads& roads = programReportRoads();
    ProblemModel m;
    EXPECT_FALSE(roads.loadCurrentFormula(shell_.get(), shell_->openSet(), m, 2)) << "no set solve yet";
    auto* w = qobject_cast<multimix::OALL_ING_WIN*>(shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
    ASSERT_TRUE(w);
    w->PBCOZUM_MB();
    ASSERT_GT(shell_->openSet().NMBSOLVES, 0);
    messages_.shown.clear();
    EXPECT_FALSE(roads.loadCurrentFormula(shell_.get(), shell_->openSet(), m, 4));
    ASSERT_EQ(messages_.shown.size(), 1);
    EXPECT_EQ(messages_.shown[0].text, QStringLiteral("Geçiş hatası, sonra tekrar deneyin!"));

    ASSERT_TRUE(roads.loadCurrentFormula(shell_.get(), shell_->openSet(), m, 2));
    ASSERT_EQ(m.AYMGIR.size(), shell_->openSet().AFORMULOBJ[1]->ACFYMGIR.size());
    double percent = 0.0;
    for (const YMGIRROW& row : m.AYMGIR) percent += numberTextValue(row.YMACOZUM);
    EXPECT_NEAR(percent, 100.0, 0.01);
}

}  // namespace

}  // namespace report_roads_test
}  // namespace
