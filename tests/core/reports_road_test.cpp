// Tests of the report road of the solver and the window road's hand-over: when the new solution is
// taken into the model, what the road answers after a cancelled dialog or a report that cannot be
// written, what the parameter dialog starts from and what it copies back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <functional>

#include "tests/common/working_problem.h"
#include "core/text/file_functions.h"
#include "core/results/full_report.h"
#include "core/results/summary_report.h"
#include "tests/fixtures/reports/report_problems.h"

namespace {
namespace reports_road_test {

using namespace reportfixtures;

namespace {

// The cheapest mix is A and B. C would meet the HP minimum of 20 alone, but at 50 against about
// 13.33 for the mix it stays out, so its solution text is blank.
void loadSmallProblem() {
    loadModel({{"A", num(10)}, {"B", num(20)}, {"C", num(50)}},
              {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1, 1}}, {3, "HP", "%", "", num(20, 4), "", {10, 40, 20}}});
}

// Results of an earlier solve, to see whether the road replaces them.
void putEarlierResults() {
    // The marks are chosen so that no real run gives them: one entry where the small problem needs
    // three feedstuffs and two rows, a share of 99 and the state "H" instead of "E". The loop
    // marks rows already in AYMGIR, so the problem has to be loaded first.
    ProblemModel& m = problemModel();
    m.AYMSOL = {{"     99.000", B11()}};
    m.ABMSOL = {{"    99.0000", "     9.0000"}};
    m.COPTIMUM = "H";
    for (YMGIRROW& r : m.AYMGIR) r.YMACOZUM = "     99.000";
}

class ResultsReportRoad : public ReportTestBase {};

}  // namespace

// The cases pin one rule: after a confirmed dialog the solution goes into the model when it was
// never solved or its data changed. A report that fails, or a type that does not exist, does not
// undo this. A cancelled dialog prevents it even for changed data.
TEST_F(ResultsReportRoad, WhenTheSolutionIsTakenAndWhatTheRoadAnswers) {
    const struct {
        const char* what;
        // Value of NSOLVES before the run; a taken solution raises it by one, for example from 2
        // to 3.
        int solves;
        bool dataChanged;
        bool cancel;
        // Type 1 is the summary and 2 the full report; format 1 is PDF and 2 is text. Type 3
        // stands for a choice that leads to no report.
        unsigned short type, format;
        bool spoilFolder;
        unsigned short result;
        // Whether the model must hold the new solution afterwards. It is separate from the result:
        // "solved, unchanged" answers 1 without taking it, "report cannot be written" answers 0
        // and has taken it.
        bool taken;
        QString written;  // "txt", "pdf" or ""
    } cases[] = {
        {"never solved", 0, false, false, 2, 2, false, 1, true, "txt"},
        {"solved, unchanged", 2, false, false, 2, 2, false, 1, false, "txt"},
        {"solved, data changed", 2, true, false, 2, 2, false, 1, true, "txt"},
        {"summary as text", 0, false, false, 1, 2, false, 1, true, "txt"},
        {"summary as PDF, unchanged", 3, false, false, 1, 1, false, 1, false, "pdf"},
        {"cancelled", 0, true, true, 2, 2, false, 0, false, ""},
        {"report cannot be written", 0, false, false, 2, 2, true, 0, true, ""},
        {"summary cannot be written", 2, true, false, 1, 2, true, 0, true, ""},
        {"no such report type", 0, false, false, 3, 2, false, 0, true, ""},
    };
    // GoogleTest calls SetUp once per test, so each pass calls it again to start from a fresh
    // state.
    for (const auto& c : cases) {
        SetUp();
        // Files left by the previous case would make the existence checks at the end of the pass
        // succeed wrongly.
        QFile::remove(reportFile);
        QFile::remove(summaryPdfInputPath());
        loadSmallProblem();
        putEarlierResults();
        ProblemModel& m = problemModel();
        m.NSOLVES = c.solves;
        m.LDATACHANGED = c.dataChanged;
        dialog.cancel = c.cancel;
        dialog.fields = reportFields(c.type, c.format);
        // The folder goes after the problem is loaded and before the solver is built, so that the
        // solving works and just the writing fails.
        if (c.spoilFolder) QDir(problemFolder).removeRecursively();
        messages.clear();

        const OPTIMIZER_REVIZED solver(problemModel(), nullptr, false);
        EXPECT_EQ(solver.RESULT(), c.result) << c.what;
        EXPECT_TRUE(solver._LOPTI) << c.what << ": the optimum flag is the simplex's";
        // One message belongs to a failed write. The cancelled dialog and the unknown report type
        // also answer 0, but without a message.
        EXPECT_EQ(messages.shown.size(), c.spoilFolder ? 1 : 0) << c.what;
        if (c.taken) {
            // These checks belong together: counter, state letter, change flag, result lists and
            // feedstuff table have to move in one step, or the model would mix two solutions.
            EXPECT_EQ(m.NSOLVES, c.solves + 1) << c.what;
            EXPECT_EQ(m.COPTIMUM, "E") << c.what;
            EXPECT_FALSE(m.LDATACHANGED) << c.what;
            ASSERT_EQ(m.AYMSOL.size(), 3) << c.what;
            EXPECT_EQ(m.AYMGIR[0].YMACOZUM, m.AYMSOL[0].value) << c.what << ": copied into the feedstuff table";
            EXPECT_NE(m.AYMGIR[0].YMACOZUM, "     99.000") << c.what;
            EXPECT_FALSE(m.LYMSOLPENDING || m.LBMSOLPENDING) << c.what;
        } else {
            EXPECT_EQ(m.NSOLVES, c.solves) << c.what;
            EXPECT_EQ(m.COPTIMUM, "H") << c.what;
            EXPECT_EQ(m.LDATACHANGED, c.dataChanged) << c.what;
            // The whole lists are compared, so an entry added to the old results would be noticed
            // as well as a replaced one.
            EXPECT_EQ(m.AYMSOL, (QList<SOLENTRY>{{"     99.000", B11()}})) << c.what;
            EXPECT_EQ(m.ABMSOL, (QList<SOLENTRY>{{"    99.0000", "     9.0000"}})) << c.what;
            EXPECT_EQ(m.AYMGIR[0].YMACOZUM, "     99.000") << c.what;
            EXPECT_TRUE(m.LYMSOLPENDING && m.LBMSOLPENDING) << c.what << ": the results wait";
        }
        EXPECT_EQ(QFileInfo::exists(reportFile), c.written == "txt") << c.what;
        EXPECT_EQ(QFileInfo::exists(summaryPdfInputPath()), c.written == "pdf") << c.what;
        // A text report becomes the last report. The PDF form and the runs that write nothing
        // leave the name empty.
        EXPECT_EQ(lastReport().CLASTREPORT, c.written == "txt" ? reportFile : QString()) << c.what;
        EXPECT_EQ(dialog.calls, 1) << c.what;
        // The count is set back by hand so that the next case again expects exactly one call.
        dialog.calls = 0;
    }
}

TEST_F(ResultsReportRoad, ReportShowsTheNewSolutionEvenWhenTheModelKeepsTheOldOne) {
    loadSmallProblem();
    putEarlierResults();
    // A model that counts as solved, with no data change, keeps its old results; that is what
    // separates the report's numbers from the model's here.
    problemModel().NSOLVES = 1;
    dialog.fields = reportFields(1, 2);
    const OPTIMIZER_REVIZED solver(problemModel(), nullptr, false);
    ASSERT_EQ(solver.RESULT(), 1);
    const QString text = QString::fromUtf8(testsupport::readBytes(reportFile));
    // HP 20 from A (10) and B (40): two thirds A, one third B.
    EXPECT_TRUE(text.contains("     66.667     666.67")) << text.toStdString();
    // B's third of the batch of 1000 is 333.33. A report read from the model would show 99.000
    // instead.
    EXPECT_TRUE(text.contains("     33.333     333.33"));
    EXPECT_EQ(problemModel().AYMSOL[0].value, "     99.000");
}

TEST_F(ResultsReportRoad, ParametersGoFromTheDialogIntoTheSolver) {
    loadSmallProblem();
    // The dialog fields are filled from places 1 to 6 of this list; the "K" in front and the blank
    // at the end have no field.
    problemModel().APARMS = {"K", "2000.00", "TL", "Ton", "Şirket", "Yem", "Hazırlayan", B11()};
    QWidget owner;
    dialog.fields = reportFields(1, 1);
    const OPTIMIZER_REVIZED solver(problemModel(), &owner, false);
    ASSERT_EQ(solver.RESULT(), 1);
    // Comparing the whole list also proves that the dialog was asked once, with the window given
    // to the solver as its owner.
    ASSERT_EQ(dialog.owners, (QList<QWidget*>{&owner}));
    KYPARMGIR_FIELDS initial;
    initial.CMCAPAX = "2000.00";
    initial.CPBIRIX = "TL";
    initial.CABIRIX = "Ton";
    initial.CSKADIX = "Şirket";
    initial.CKYADIX = "Yem";
    initial.CHAZIRX = "Hazırlayan";
    EXPECT_EQ(dialog.initial, initial) << "the dialog starts from the model's parameters";
    // The solver's values are compared with what the dialog hands back, not with the APARMS it
    // started from.
    const KYPARMGIR_FIELDS& f = dialog.fields;
    EXPECT_EQ(solver.CBATCH, f.CMCAPAX);
    EXPECT_EQ(solver.CPRICEUNIT, f.CPBIRIX);
    EXPECT_EQ(solver.CAMOUNTUNIT, f.CABIRIX);
    EXPECT_EQ(solver.CCOMPANY, f.CSKADIX);
    EXPECT_EQ(solver.CFEEDNAME, f.CKYADIX);
    EXPECT_EQ(solver.CPREPARER, f.CHAZIRX);
    EXPECT_EQ(solver._NRTIPI, 1);
    EXPECT_EQ(solver._NFORMAT, 1);
}

// A missing dialog ends like a cancelled one: result 0, no solution taken and no file.
TEST_F(ResultsReportRoad, WithoutADialogNothingIsWritten) {
    loadSmallProblem();
    ScopedReportParameterDialog none(nullptr);
    const OPTIMIZER_REVIZED solver(problemModel(), nullptr, false);
    EXPECT_EQ(solver.RESULT(), 0);
    EXPECT_EQ(problemModel().NSOLVES, 0);
    EXPECT_FALSE(QFileInfo::exists(reportFile));
}

TEST_F(ResultsReportRoad, WindowRoadPublishesTheResultsForTheWindow) {
    loadSmallProblem();
    putEarlierResults();
    // The third argument chooses the road: true publishes the results for the window without
    // asking the dialog, false goes through the dialog to a report.
    const OPTIMIZER_REVIZED solver(problemModel(), nullptr, true);
    ASSERT_EQ(solver.RESULT(), 1);
    const ProblemModel& m = problemModel();
    ASSERT_EQ(m.AYMSOL.size(), 3);
    EXPECT_EQ(m.AYMSOL[0].value, "     66.667");
    EXPECT_EQ(m.AYMSOL[1].value, "     33.333");
    // C is not in the mix, and its entry is a blank text rather than a zero.
    EXPECT_EQ(m.AYMSOL[2].value, B11());
    ASSERT_EQ(m.ABMSOL.size(), 2);
    EXPECT_EQ(m.ABMSOL[1].value, "    20.0000");
    EXPECT_EQ(m.ABMSOL[1].price, "   < 0.0000") << "a binding minimum";
    EXPECT_EQ(m.NSOLVES, 1);
    EXPECT_EQ(m.COPTIMUM, "E") << "the window road takes the optimum state with the results";
    EXPECT_EQ(m.AYMGIR[0].YMACOZUM, "     99.000") << "the window copies the results (DOCOZAKTAR)";
    EXPECT_TRUE(m.LYMSOLPENDING && m.LBMSOLPENDING);
    EXPECT_EQ(dialog.calls, 0);
    // The waiting results reach the feedstuff and nutrient tables in this call. The reference m
    // looks at the same model, so the checks below see the copy.
    DOCOZAKTAR(problemModel());
    EXPECT_EQ(m.AYMGIR[0].YMACOZUM, "     66.667");
    EXPECT_EQ(m.AYMGIR[2].YMACOZUM, B11());
    EXPECT_EQ(m.ABMGIR[1].BMACOZUM, "    20.0000");
}

TEST_F(ResultsReportRoad, ParameterDialogStartsFromAndCopiesIntoTheModel) {
    ProblemModel& m = problemModel();
    // Two entries, so everything from the price unit on has to come from the defaults.
    m.APARMS = {"K", "500.00"};
    const KYPARMGIR_FIELDS start = KYPARMGIR_INITIALFIELDS(problemModel());
    EXPECT_EQ(start.CMCAPAX, "500.00");
    EXPECT_EQ(start.CPBIRIX, "Krş") << "a short parameter list is completed with the defaults";
    EXPECT_EQ(start.CABIRIX, "Kg");
    // Without an earlier choice the dialog offers the summary (1) as text (2).
    EXPECT_EQ(start.NRTIPI, 1);
    EXPECT_EQ(start.NFORMAT, 2);

    const struct {
        const char* what;
        // Goes into LPARMCHANGED, which decides whether the accepted fields are copied at all.
        bool changed;
        QString company;
        // The refused comma makes the answer false, yet the other fields are stored; the company
        // alone keeps its former text.
        bool accepted;
        QStringList parms;
    } cases[] = {
        {"changed", true, "Yeni Şirket", true, {"K", "750.00", "TL", "Ton", "Yeni Şirket", "Yem", "Ben", B11()}},
        {"not changed", false, "Yeni Şirket", true, defaultParameters()},
        {"a comma cannot be stored", true, "Şirket, A.Ş.", false,
         {"K", "750.00", "TL", "Ton", defaultParameters()[4], "Yem", "Ben", B11()}},
    };
    for (const auto& c : cases) {
        // Each case starts from the defaults again; otherwise the values stored by the first would
        // hide that "not changed" copies nothing.
        m.APARMS = defaultParameters();
        m.LPARMCHANGED = c.changed;
        KYPARMGIR_FIELDS f;
        f.CMCAPAX = "750.00";
        f.CPBIRIX = "TL";
        f.CABIRIX = "Ton";
        f.CSKADIX = c.company;
        f.CKYADIX = "Yem";
        f.CHAZIRX = "Ben";
        EXPECT_EQ(KYPARMGIR_ACCEPT(problemModel(), f), c.accepted) << c.what;
        EXPECT_EQ(m.APARMS, c.parms) << c.what;
    }
    // A cancel leaves the flag of earlier confirmed changes as it was.
    for (bool changed : {true, false}) {
        // Both values are tried, because a cancel that set the flag to a fixed value would pass
        // with one of them.
        m.LPARMCHANGED = changed;
        KYPARMGIR_CANCEL();
        EXPECT_EQ(m.LPARMCHANGED, changed);
    }
}

}  // namespace reports_road_test
}  // namespace
