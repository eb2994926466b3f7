// Tests of the solver object: every way out of a solve (stops of the construction, the stop button,
// unbounded, infeasible, optimum) with its messages, result code and optimum flag, the numeric
// settings restored and the work lists released each time; the progress ticks; one solve at a time;
// the shared row operations; and the optimum of a whole solve against GLPK.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <memory>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/solver/lp_builder.h"
#include "core/solver/optimizer_revized.h"
#include "core/solver/solver_driver.h"
#include "core/text/number_text.h"
#include "platform/locale_text.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/lp/feed_lp.h"
#include "tests/fixtures/problems/problem_rows.h"

namespace {
namespace optimizer_test {

namespace {

// What the progress dialog saw; shared by the dialogs the solver creates.
struct ProgressLog {
    // Counts add up over every dialog that writes to the same log, so a test that runs several
    // solves assigns a new log before each one.
    int shown = 0;
    int closed = 0;
    int iterations = 0;
    bool stop = false;
    int stopAtIteration = 0;                 // the user presses "Durdur" during this ITERATION (0: never)
    std::function<void()> onIteration;       // runs inside ITERATION, as window events would
};

// Keeps only a reference, so the log has to outlive the dialog. The solver creates and destroys
// the dialog, while the log stays with the test.
class LoggedProgress : public SolverProgress {
public:
    explicit LoggedProgress(ProgressLog& log) : log_(log) {}
    void show() override { ++log_.shown; }
    bool LDURDUR() const override { return log_.stop; }
    void ITERATION() override {
        ++log_.iterations;
        // Runs after the count has gone up and before the stop flag is set. A callback can
        // therefore compare the count with the chosen iteration and still see the state before the
        // click.
        if (log_.onIteration) log_.onIteration();
        // Only sets a flag. The run ends when LDURDUR() is next asked, not inside this call.
        if (log_.stopAtIteration != 0 && log_.iterations == log_.stopAtIteration) log_.stop = true;
    }
    void close() override { ++log_.closed; }

private:
    ProgressLog& log_;
};

// Stands in for the windows of the program: it hands out dialogs that write to one log and records
// status-bar texts.
class ScriptedSolverUi : public SolverUi {
public:
    std::unique_ptr<SolverProgress> createProgress(QWidget*) override { return std::make_unique<LoggedProgress>(log); }
    bool showStatusMessage(QWidget*, const QString& text) override {
        // False says that there is no status bar, and the solver then shows the same text in a
        // message box.
        if (!hasStatusBar) return false;
        statusTexts.append(text);
        return true;
    }
    ProgressLog log;
    bool hasStatusBar = true;
    QStringList statusTexts;
};

using problemrows::Feed;
using problemrows::Nutrient;
using problemrows::num;

void loadModel(const std::vector<Feed>& feeds, const std::vector<Nutrient>& nutrients) {
    // Every load starts from an empty model, so a case never sees rows of the one before it.
    resetProblemModel();
    problemrows::appendRows(problemModel(), feeds, nutrients);
}

// A small feed problem with an optimum.
void loadFeasibleProblem() {
    // KM has no limit, so it does not restrict the mix. AGIRLIK is fixed at 1 and the other rows
    // are bounded on one or both sides.
    loadModel({{"MISIR", num(30), "", "", ""}, {"SOYA", num(45), "", "", num(40)}, {"ARPA", num(28), "", "", ""},
               {"BALIK", num(90), "", "", num(5)}},
              {{1, "AGIRLIK", num(1), "", "", {1, 1, 1, 1}},
               {2, "KM", "", "", "", {88, 89, 88, 92}},
               {3, "HP", "", num(18), num(22), {8.5, 44, 11, 62}},
               {4, "ME", "", num(2700), "", {3350, 2450, 2750, 2900}},
               {5, "CA", "", num(0.1), num(1.2), {0.02, 0.3, 0.05, 5}},
               {101, "HP/ME", "", "", num(0.008), {0, 0, 0, 0}}});
}

void loadInfeasibleProblem() {
    // AGIRLIK fixes the sum of the shares at 1, so HP can reach at most 44, with SOYA alone. The
    // row asks for 60, and no mix can meet it.
    loadModel({{"MISIR", num(30), "", "", ""}, {"SOYA", num(45), "", "", ""}},
              {{1, "AGIRLIK", num(1), "", "", {1, 1}},
               {2, "KM", "", "", "", {88, 89}},
               {3, "HP", "", num(60), "", {8.5, 44}},
               {4, "CA", "", "", num(0.2), {0.02, 0.3}}});
}

// Every test starts with an empty model, fresh program state, a tick count of 0 and known numeric
// settings. It then runs either a whole OPTIMIZER_REVIZED, whose constructor does the solve, or a
// SolverDriver on a kernel of its own. expectCleanExit() checks what a whole solve has to leave
// behind.
class SolverOptimizer : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
        resetProgramState();
        startSolverTicksAt(0);
        // An optional, so that the settings begin here, after the resets, and end in TearDown()
        // before the model and the state are reset again.
        numeric_.emplace(1e-6, 12);  // settings in force before the solve, to be restored
    }
    void TearDown() override {
        numeric_.reset();
        resetProblemModel();
        resetProgramState();
    }

    void expectCleanExit(const OPTIMIZER_REVIZED& s, const char* what) {
        EXPECT_EQ(numericSettings().realTolerance, 1e-6) << what;
        EXPECT_EQ(numericSettings().integerDigits, 12) << what;
        // The solver also keeps the settings it found at its start, and these have to be the ones
        // from SetUp().
        EXPECT_DOUBLE_EQ(s.NOLDDELTA(), 1e-6) << what;
        EXPECT_EQ(s.NOLDDIGIT(), 12) << what;
        EXPECT_EQ(s.program().rows(), 0) << what << ": work lists released";
        EXPECT_TRUE(s.program().ABMADI.isEmpty()) << what;
        EXPECT_EQ(s.kernel(), nullptr) << what;
        EXPECT_FALSE(SolveSession::running()) << what;
        // Compares the two counts instead of expecting 1, so it also holds for an end that never
        // showed a dialog.
        EXPECT_EQ(ui.log.shown, ui.log.closed) << what << ": the progress dialog is closed";
    }

    testsupport::RecordedMessages messages;
    ScriptedSolverUi ui;
    // Declared after the UI it points to, so it is destroyed first.
    ScopedSolverUi scopedUi{&ui};
    std::optional<ScopedNumericSettings> numeric_;
};

}  // namespace

TEST_F(SolverOptimizer, EveryWayOutGivesItsResultAndRestoresTheSettings) {
    // In the case with fewer than 2 rows only AGIRLIK is limited, which gives a single row. In the
    // unbounded case A costs -5 and counts 0 in the limited row Q, so adding more of it lowers the
    // cost without end.
    const struct {
        const char* what;
        std::function<void()> load;
        bool statusBar;
        int stopAtIteration;
        // Result 1 means that the solve ran to an end of its own, which includes unbounded and
        // infeasible. Only the optimum flag beside it tells whether there is a solution.
        unsigned short result;
        bool optimum;
        QString box;          // text of the one box expected ("" none)
        int boxKind;
        QString status;       // status-bar text expected ("" none)
        bool beep;
    } cases[] = {
        {"no price", [] { loadModel({{"A", "", "", "", ""}}, {{1, "AGIRLIK", num(1), "", "", {1}}}); }, true, 0, 0,
         false, noPriceMessage(), 16, "", true},
        {"no priced feedstuff in stock, status bar",
         [] { loadModel({{"A", num(5), "", "", "", false}, {"B", "", "", "", ""}}, {{1, "AGIRLIK", num(1), "", "", {1, 1}}}); },
         true, 0, 0, false, "", 0, NOPRICEDSTOCKTEXT, false},
        {"no priced feedstuff in stock, no status bar",
         [] { loadModel({{"A", num(5), "", "", "", false}}, {{1, "AGIRLIK", num(1), "", "", {1}}}); }, false, 0, 0,
         false, NOPRICEDSTOCKTEXT, 64, "", false},
        {"fewer than 2 rows",
         [] { loadModel({{"A", num(5), "", "", ""}, {"B", num(6), "", "", ""}}, {{1, "AGIRLIK", num(1), "", "", {1, 1}}}); },
         true, 0, 0, false, noLimitMessage(), 16, "", true},
        {"stop button", loadFeasibleProblem, true, 1, 0, false, "", 0, "", false},
        {"unbounded",
         [] { loadModel({{"A", num(-5), "", "", ""}, {"B", num(2), "", "", ""}}, {{3, "P", "", num(1), "", {1, 1}}, {4, "Q", "", "", num(4), {0, 1}}}); },
         true, 0, 1, false, UNBOUNDEDSOLUTIONTEXT, 64, "", false},
        {"infeasible", loadInfeasibleProblem, true, 0, 1, false, "", 0, "", false},
        {"optimum", loadFeasibleProblem, true, 0, 1, true, "", 0, "", false},
    };
    for (const auto& c : cases) {
        c.load();
        messages.clear();
        ui.log = ProgressLog{};
        ui.log.stopAtIteration = c.stopAtIteration;
        ui.hasStatusBar = c.statusBar;
        ui.statusTexts.clear();
        // The constructor runs the complete solve, so everything checked below is already decided
        // on this line.
        const OPTIMIZER_REVIZED solver(problemModel(), nullptr, true);
        EXPECT_EQ(solver.RESULT(), c.result) << c.what;
        EXPECT_EQ(solver._LOPTI, c.optimum) << c.what;
        if (c.box.isEmpty()) {
            EXPECT_TRUE(messages.shown.isEmpty()) << c.what;
        } else {
            ASSERT_EQ(messages.shown.size(), 1) << c.what;
            EXPECT_EQ(messages.shown[0].text, c.box) << c.what;
            EXPECT_EQ(messages.shown[0].kind, c.boxKind) << c.what;
            // Kind 16 is the error box and 64 the information box, and each has its own caption.
            EXPECT_EQ(messages.shown[0].caption, c.boxKind == 16 ? QString("Hata...") : QString("Mesaj...")) << c.what;
        }
        EXPECT_EQ(ui.statusTexts, c.status.isEmpty() ? QStringList() : QStringList{c.status}) << c.what;
        EXPECT_EQ(!messages.tones.isEmpty(), c.beep) << c.what;
        // Both flags are expected after every way out, also when the construction stopped before
        // any round was made.
        EXPECT_TRUE(problemModel().LYMSOLPENDING) << c.what;
        EXPECT_TRUE(problemModel().LBMSOLPENDING) << c.what;
        expectCleanExit(solver, c.what);
    }
}

TEST_F(SolverOptimizer, ReportRoadWithoutReportStepsWritesNothing) {
    loadFeasibleProblem();
    // The last argument chooses the report road. No result steps are installed here, so the result
    // is 0 although the simplex found its optimum.
    const OPTIMIZER_REVIZED solver(problemModel(), nullptr, false);
    EXPECT_EQ(solver.RESULT(), 0);
    EXPECT_TRUE(solver._LOPTI) << "the optimum flag is the simplex's";
    expectCleanExit(solver, "report road");
}

TEST_F(SolverOptimizer, StopButtonLetsExactlyOneMoreRoundFinish) {
    loadFeasibleProblem();
    LpBuilder builder(problemModel());
    ASSERT_EQ(builder.build(), LpBuildStop::None);
    // The program is built once, and each pass below makes a fresh kernel from it, so no pass
    // continues from the basis of another.
    const LinearProgram lp = builder.takeProgram();
    for (int clickAt : {1, 2, 3}) {
        simplex::RevisedSimplex kernel(lp.kernelProblem());
        ui.log = ProgressLog{};
        ui.log.stopAtIteration = clickAt;
        // Without this the count left by the previous pass could move the ticks to odd rounds and
        // upset the numbers below.
        startSolverTicksAt(0);
        int roundsAtClick = -1;
        // Refers to the kernel and the counter of this pass, so it has to be set again after the
        // log is replaced.
        ui.log.onIteration = [&] {
            if (ui.log.iterations == clickAt) roundsAtClick = kernel.rounds();
        };
        SolverDriver driver(nullptr);
        EXPECT_EQ(driver.run(kernel), simplex::SimplexStatus::Stopped) << clickAt;
        // With a click at the second ITERATION, 3 rounds are complete when it arrives. Round 4 is
        // under way and still finishes, so the run stops at 4.
        EXPECT_EQ(kernel.rounds(), roundsAtClick + 1) << "the round in which the click is seen still completes";
        EXPECT_FALSE(kernel.optimal());
        EXPECT_EQ(ui.log.closed, 1);
        // Ticks every second round: the click during the k-th ITERATION is seen in round 2k.
        EXPECT_EQ(roundsAtClick, 2 * clickAt - 1);
    }
}

TEST_F(SolverOptimizer, IterationCapEndsARunThatWouldNotEndWithAMessage) {
    // Beale's program cycles under the plain rules; with the perturbation switched off only the cap
    // ends it.
    feedlp::PlainLp lp;
    lp.n = 4;
    lp.cost = {-0.75, 150.0, -0.02, 6.0};
    // This row and the next have a right-hand side of 0, so pivots can change the basis without
    // moving the point. That is what lets the run go round in a circle.
    lp.addRow({0.25, -60.0, -0.04, 9.0}, feedlp::Rel::Le, 0.0);
    lp.addRow({0.5, -90.0, -0.02, 3.0}, feedlp::Rel::Le, 0.0);
    lp.addRow({0.0, 0.0, 1.0, 0.0}, feedlp::Rel::Le, 1.0);
    simplex::KernelSettings noPerturbation;
    // A value of 0 switches the perturbation off, which leaves the cap as the only way out.
    noPerturbation.degenerateRunBeforePerturbation = 0;
    simplex::RevisedSimplex kernel(feedlp::toKernelProblem(lp), noPerturbation);
    SolverDriver driver(nullptr);
    EXPECT_EQ(driver.run(kernel), simplex::SimplexStatus::IterationLimit);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, ITERATIONCAPTEXT);
    EXPECT_EQ(messages.shown[0].caption, "Mesaj...");
    EXPECT_EQ(ui.log.closed, 1) << "the dialog closes after the message";
    EXPECT_FALSE(kernel.optimal());
}

TEST_F(SolverOptimizer, APointThatCannotBeConfirmedEndsNotOptimalWithAMessage) {
    // A check that no point can pass (a negative tolerance) stands for a basis that numerical trouble
    // keeps from meeting its rows: after one retry the run ends without an optimum, and says so.
    feedlp::PlainLp lp;
    // The program itself has an optimum: the second share has to be at least 11.5 / 35.5, about
    // 0.324, for a cost of about 13.24. The failure can therefore come only from the check.
    lp.n = 2;
    lp.cost = {10.0, 20.0};
    lp.addRow({1.0, 1.0}, feedlp::Rel::Eq, 1.0);
    lp.addRow({8.5, 44.0}, feedlp::Rel::Ge, 20.0);
    simplex::KernelSettings unconfirmable;
    // A violation is never below 0, so no point can stay within a tolerance of -1.
    unconfirmable.checkTolerance = -1.0;
    simplex::RevisedSimplex kernel(feedlp::toKernelProblem(lp), unconfirmable);
    SolverDriver driver(nullptr);
    EXPECT_EQ(driver.run(kernel), simplex::SimplexStatus::NotOptimal);
    EXPECT_FALSE(kernel.optimal());
    EXPECT_GE(kernel.reinversions(), 1) << "the basis is factorized afresh before giving up";
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, NOTOPTIMALTEXT);
    EXPECT_EQ(ui.log.closed, 1);
}

TEST_F(SolverOptimizer, ProgressTicksEverySecondRoundCountingAcrossSolves) {
    loadFeasibleProblem();
    LpBuilder builder(problemModel());
    ASSERT_EQ(builder.build(), LpBuildStop::None);
    const LinearProgram lp = builder.takeProgram();
    // The count goes on from one solve to the next. With 5 rounds, a start at 0 gives 2 ticks and
    // leaves 1, and a start at 1 gives 3 ticks and leaves 0.
    for (int carried : {0, 1}) {
        simplex::RevisedSimplex kernel(lp.kernelProblem());
        ui.log = ProgressLog{};
        startSolverTicksAt(carried);
        SolverDriver driver(nullptr);
        ASSERT_EQ(driver.run(kernel), simplex::SimplexStatus::Optimal);
        EXPECT_EQ(ui.log.shown, 1);
        EXPECT_EQ(ui.log.iterations, (kernel.rounds() + carried) / 2) << "carried " << carried;
        EXPECT_EQ(solverTicks(), (kernel.rounds() + carried) % 2);
    }
}

// Without the shell's windows the solve has no dialog: the events the program queued before it starts
// still run (a solve never leaves the program deaf), and the rounds are counted as with the dialog.
TEST_F(SolverOptimizer, WithoutAWindowTheEventsWaitingAtTheStartRun) {
    // Takes the place of the scripted UI of the fixture for this test, so no progress dialog can
    // be created.
    ScopedSolverUi noWindows{nullptr};
    for (const bool lAuto : {false, true}) {
        const char* road = lAuto ? "window road" : "report road";
        SCOPED_TRACE(road);
        loadFeasibleProblem();
        startSolverTicksAt(0);
        int ran = 0;
        // A queued call does not run here but waits in the event queue. The test never processes
        // events itself, so the count can reach 1 only if the solve does.
        QMetaObject::invokeMethod(qApp, [&ran] { ++ran; }, Qt::QueuedConnection);
        const OPTIMIZER_REVIZED solver(problemModel(), nullptr, lAuto);
        EXPECT_EQ(ran, 1);
        EXPECT_TRUE(solver._LOPTI);
        // The count began at 0 for this pass, so the remainder depends on the rounds of this solve
        // alone.
        EXPECT_EQ(solverTicks(), solver.solution().rounds % 2);
        expectCleanExit(solver, road);
    }
}

TEST_F(SolverOptimizer, OnlyOneSolveAtATime) {
    loadFeasibleProblem();
    std::unique_ptr<OPTIMIZER_REVIZED> nested;
    ui.log.onIteration = [&] {
        // Starts a second solve from inside a tick of the first, as a window event could. The
        // check keeps it to one attempt, since later ticks call this function again.
        if (!nested) nested = std::make_unique<OPTIMIZER_REVIZED>(problemModel(), nullptr, true);
    };
    // With 1 carried over, the very first round completes a pair and ticks, so the nested attempt
    // happens however short the solve is.
    startSolverTicksAt(1);
    const OPTIMIZER_REVIZED outer(problemModel(), nullptr, true);
    ASSERT_TRUE(nested);
    // A refusal has its own flag, because result 0 and no optimum would look the same as a stopped
    // solve.
    EXPECT_TRUE(nested->refusedWhileRunning());
    EXPECT_EQ(nested->RESULT(), 0);
    EXPECT_FALSE(nested->_LOPTI);
    EXPECT_EQ(outer.RESULT(), 1);
    EXPECT_TRUE(outer._LOPTI);
    // The refused solve ended while the outer one was running, so this also shows that it did not
    // disturb the settings the outer one had to restore.
    expectCleanExit(outer, "outer solve");
}

namespace {

// Reads the shared row operations while the window road runs.
class ProbingSteps : public SolverResultSteps {
public:
    bool windowRoad(OPTIMIZER_REVIZED& s) override {
        probe(s);
        // Noted here because the settings are put back before the constructor returns, and a test
        // could not see them afterwards.
        tolerance = numericSettings().realTolerance;
        digits = numericSettings().integerDigits;
        return true;
    }
    bool reportRoad(OPTIMIZER_REVIZED& s) override {
        probe(s);
        return false;
    }
    std::function<void(OPTIMIZER_REVIZED&)> probe;
    double tolerance = 0.0;
    int digits = 0;
};

// Installs the steps for one test and leaves none installed at its end. Declared after the steps,
// it is destroyed before them, so the solver never keeps a pointer to a destroyed object.
class ScopedSteps {
public:
    explicit ScopedSteps(SolverResultSteps* steps) { SolverResultSteps::install(steps); }
    ~ScopedSteps() { SolverResultSteps::install(nullptr); }
};

}  // namespace

TEST_F(SolverOptimizer, SharedRowOperationsWithoutOptimum) {
    // HP >= 60.00004 cannot be met: no optimum, so the marks are given.
    loadModel({{"MISIR", num(30), "", "", ""}, {"SOYA", num(45), "", "", ""}, {"C", num(9), "", "", ""}},
              {{1, "AGIRLIK", num(1), "", "", {1, 1, 1}},
               {2, "KM", "", "", "", {88, 89, 90}},
               {3, "HP", "", "   60.00004", "", {8.5, 44, 1}},
               {4, "CA", "", "", num(0.2), {0.02, 0.3, 0.1}},
               {103, "K_Kmb", "", "", "", {0, -1, 3}}});
    ProbingSteps steps;
    ScopedSteps installed(&steps);
    // A row index, a value and a limit to be judged. The mark is filled in by the probe and
    // checked after the solve.
    struct Mark {
        int row;
        double value;
        std::optional<double> limit;
        QString mark;
    };
    std::vector<Mark> marks;
    QStringList kmb, missing;
    std::optional<double> hpWanted, kmWanted;
    steps.probe = [&](OPTIMIZER_REVIZED& s) {
        // Row indexes count the nutrient rows from 0: 0 is AGIRLIK, 1 KM, 2 HP and 3 CA. The last
        // entry has no limit.
        marks = {{2, 60.0, 60.00004, ""}, {2, 59.9999, 60.00004, ""}, {0, 1.0, 1.0, ""}, {0, 0.9, 1.0, ""},
                 {3, 0.2, 0.2, ""},       {3, 0.20006, 0.2, ""},       {1, 88.0, std::nullopt, ""}};
        for (Mark& m : marks) m.mark = s.ISARETVARMI(m.row, m.value, m.limit, 4);
        kmb = s.KATBUL("K_Kmb");
        missing = s.KATBUL("YOK_Kmb");
        hpWanted = s.ACTSINVALUE(2);
        kmWanted = s.ACTSINVALUE(1);
    };
    const OPTIMIZER_REVIZED solver(problemModel(), nullptr, true);
    ASSERT_FALSE(solver._LOPTI);
    EXPECT_EQ(solver.RESULT(), 1) << "the window road takes the results of an infeasible end too";
    EXPECT_EQ(marks[0].mark, "  ") << "60.00004 and 60.0 round to the same 4 decimals";
    EXPECT_EQ(marks[1].mark, " *");
    EXPECT_EQ(marks[2].mark, "  ");
    EXPECT_EQ(marks[3].mark, " *");
    EXPECT_EQ(marks[4].mark, "  ");
    // At 4 decimals 0.20006 becomes 0.2001, which is above the upper limit of 0.2.
    EXPECT_EQ(marks[5].mark, " *");
    EXPECT_EQ(marks[6].mark, "") << "no limit, no mark";
    // The coefficients are 0, -1 and 3. The 0 gives no entry, and -1 appears without its sign.
    EXPECT_EQ(kmb, (QStringList{" 1", " 3", " 1"})) << "before a phase switch the artificial column adds its 1";
    EXPECT_TRUE(missing.isEmpty());
    ASSERT_TRUE(hpWanted.has_value());
    // The limit comes back in full, not rounded to the 4 decimals used for the marks.
    EXPECT_DOUBLE_EQ(*hpWanted, 60.00004);
    EXPECT_FALSE(kmWanted.has_value());
    EXPECT_EQ(steps.tolerance, kSolveRealTolerance) << "the result steps run under the solve's settings";
    EXPECT_EQ(steps.digits, kSolveIntegerDigits);
    expectCleanExit(solver, "infeasible with steps");
}

TEST_F(SolverOptimizer, SharedRowOperationsWithOptimum) {
    loadModel({{"A", num(30), "", "", ""}, {"B", num(45), "", "", ""}, {"C", num(9), "", "", ""}},
              {{1, "AGIRLIK", num(1), "", "", {1, 1, 1}},
               {3, "HP", "", num(10), "", {8.5, 44, 1}},
               {103, "K_Kmb", num(20), "", "", {0, -1, 3}}});
    ProbingSteps steps;
    ScopedSteps installed(&steps);
    QString mark;
    QStringList kmb;
    steps.probe = [&](OPTIMIZER_REVIZED& s) {
        // Row 1 is HP here, with a lower limit of 10. A value of 1 misses it clearly, so only the
        // optimum can explain the missing mark.
        mark = s.ISARETVARMI(1, 1.0, 10.0, 4);
        kmb = s.KATBUL("K_Kmb");
    };
    const OPTIMIZER_REVIZED solver(problemModel(), nullptr, true);
    ASSERT_TRUE(solver._LOPTI);
    EXPECT_EQ(mark, "  ") << "with an optimum no value is marked, even one that misses its limit";
    EXPECT_EQ(kmb, (QStringList{" 1", " 3"})) << "after the phase switch the artificial column holds 0";
}

// Each problem is built once for GLPK and then solved by the solver from the same model. Cost,
// feasibility and shadow prices are compared, because a solver could reach the right cost and
// still report wrong prices.
TEST_F(SolverOptimizer, WholeSolveMatchesGlpkOnTheSameProblem) {
    const std::vector<std::function<void()>> problems = {
        loadFeasibleProblem,
        [] {
            // Two-sided rows, a ratio, a group and a combination with limits, feedstuff limits and a
            // negative limit.
            loadModel({{"MISIR", num(30), "", num(20), num(60)}, {"SOYA", num(45), "", "", num(35)},
                       {"ARPA", num(28), "", "", ""}, {"KEPEK", num(22), "", "", num(15)}, {"BALIK", num(90), num(2), "", ""},
                       {"YAG", num(60), "", "", num(4)}},
                      {{1, "AGIRLIK", num(1), "", "", {1, 1, 1, 1, 1, 1}},
                       {2, "KM", "", "", "", {88, 89, 88, 89, 92, 99}},
                       {3, "HP", "", num(17), num(19), {8.5, 44, 11, 15, 62, 0}},
                       {4, "ME", "", num(2750), num(3000), {3350, 2450, 2750, 1900, 2900, 8800}},
                       {5, "LIF", "", "", num(5), {2.2, 6, 5, 10, 1, 0}},
                       {6, "NET", "", "", num(-0.05), {1, -2, 0, 1, -4, 0}},
                       {7, "CA", "", "", "", {0.02, 0.3, 0.05, 0.1, 5, 0}},
                       {8, "P", "", "", "", {0.3, 0.6, 0.35, 1.1, 3, 0}},
                       {101, "CA/P", "", num(0.1), num(2), {0, 0, 0, 0, 0, 0}},
                       {102, "TAHIL_Grp", "", "", num(80), {1, 0, 1, 0, 0, 0}},
                       {103, "YK_Kmb", "", num(20), num(60), {-1, 2, 0, 0, 0, 0}}});
        },
    };
    for (std::size_t p = 0; p < problems.size(); ++p) {
        problems[p]();
        // The same program for GLPK: feedstuff columns and the LP rows with their relation.
        LpBuilder builder(problemModel());
        ASSERT_EQ(builder.build(), LpBuildStop::None);
        const LinearProgram lp = builder.takeProgram();
        feedlp::PlainLp plain;
        plain.n = lp.NYMCOLS;
        for (int j = 0; j < lp.NYMCOLS; ++j) plain.cost.push_back(*lp.APRICE[j]);
        for (int l = 0; l < lp.rows(); ++l) {
            // A row with a negative limit is stored with its signs turned. NET at most -0.05 is
            // held as -NET at least 0.05, and multiplying by -1 brings back the row as entered.
            const double sign = lp.AROWSIGN[l];
            // Takes the feedstuff columns only, since GLPK supplies its own slack variables.
            std::vector<double> a = lp.AMATRIX[l].dense(lp.NYMCOLS);
            for (double& v : a) v *= sign;
            // The slot of the limit decides the relation: 1 is an equality, 2 a lower limit, and
            // the remaining one an upper limit.
            const int slot = lp.ABMLIMIT.firstSetSlot(l);
            feedlp::Rel rel = slot == 1 ? feedlp::Rel::Eq : (slot == 2 ? feedlp::Rel::Ge : feedlp::Rel::Le);
            // Turning the signs of an inequality also turns its direction, while an equality stays
            // an equality.
            if (sign < 0 && rel != feedlp::Rel::Eq) rel = rel == feedlp::Rel::Ge ? feedlp::Rel::Le : feedlp::Rel::Ge;
            plain.addRow(a, rel, sign * *lp.ABMLIMIT.slot(slot, l));
        }
        const feedlp::GlpkResult oracle = feedlp::solveWithGlpk(plain);
        ASSERT_EQ(oracle.status, GLP_OPT) << p;

        const OPTIMIZER_REVIZED solver(problemModel(), nullptr, true);
        ASSERT_TRUE(solver._LOPTI) << p;
        const SolverSolution& s = solver.solution();
        EXPECT_NEAR(s.cost, oracle.objective, 1e-9 * oracle.objective) << p;
        EXPECT_LT(feedlp::maxViolation(plain, s.share), 1e-9) << p;
        // Shadow prices: lowering a row's right-hand side by a little moves the optimum by API per unit.
        ASSERT_EQ(s.API.size(), static_cast<std::size_t>(lp.rows()));
        int binding = 0;
        // Counts the prices that are not 0. With none or one of them, the comparison below would
        // mostly compare zeros.
        for (double y : s.API) binding += y != 0.0;
        EXPECT_GT(binding, 1) << p;
        int flipped = 0;
        for (int sign : lp.AROWSIGN) flipped += sign < 0;
        EXPECT_EQ(flipped, p == 1 ? 1 : 0) << "the NET row is entered with a negative limit";
        for (int l = 0; l < lp.rows(); ++l) {
            feedlp::PlainLp lowered = plain;
            // The step grows with the size of the limit: a right-hand side of 1 is lowered by
            // 0.00002, and one of 2750 by about 0.0275. It stays small enough that the same rows
            // should remain binding.
            const double delta = 1e-5 * (1.0 + std::fabs(lowered.rows[l].rhs));
            lowered.rows[l].rhs -= delta;
            const feedlp::GlpkResult moved = feedlp::solveWithGlpk(lowered);
            // Lowering a limit can leave the problem without a solution, and then there is no new
            // optimum to compare for that row.
            if (moved.status != GLP_OPT) continue;
            // The price is positive where lowering the right-hand side makes the mix dearer, as
            // with a binding upper limit, and negative for a binding lower limit. The permitted
            // difference grows with the price.
            EXPECT_NEAR((moved.objective - oracle.objective) / delta, s.API[l], 1e-4 * (1.0 + std::fabs(s.API[l])))
                << "problem " << p << " row " << l;
        }
    }
}

}  // namespace optimizer_test
}  // namespace
