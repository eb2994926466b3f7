// The single-formula solve of the multi-mix program: the result texts in percent, the checks that stop
// it with their boxes, the silent and the dialog mode, a stop, and the optimum against the single-mix
// solver on the shipped example formulas and against GLPK on seeded formulas.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QFile>
#include <glpk.h>
#include <random>

#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_formulas.h"
#include "core/set/single_optimizer.h"
#include "core/solver/lp_builder.h"
#include "core/solver/optimizer_revized.h"
#include "core/solver/solver_driver.h"
#include "core/text/number_text.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"
#include "tests/core/set/solver_fakes.h"
#include "tests/fixtures/lp/model_glpk.h"
#include "tests/fixtures/problems/problem_rows.h"

namespace {
namespace single_optimizer_test {

namespace {

using namespace multimix;
using problemrows::Feed;
using problemrows::Nutrient;
using problemrows::num;

// Empties the shared problem model before adding rows, so a test can load several formulas one
// after another without keeping rows of the previous one. The model is global: any solver result
// or counter a test needs as a starting value has to be set after this call.
void loadModel(const std::vector<Feed>& feeds, const std::vector<Nutrient>& nutrients) {
    resetProblemModel();
    problemrows::appendRows(problemModel(), feeds, nutrients);
}

// ASIT fixed at 12.5 %, the grains MISIR and ARPA together at 30 %, protein fixed at 18.25.
void loadFixedShares() {
    // After the price come the fixed, lower and upper limit texts, an empty text meaning no limit,
    // and each nutrient's cells follow the order of the feedstuffs. A mix exists: 30 % ARPA gives
    // 3.0 protein, ASIT gives none, and the other 57.5 % reaches the missing 15.25 with about 22.8
    // % SOYA and 34.7 % KEPEK.
    loadModel({{"MISIR", num(10), "", "", ""},
               {"ARPA", num(12), "", "", ""},
               {"SOYA", num(40), "", "", ""},
               {"ASIT", num(50), num(12.5), "", ""},
               {"KEPEK", num(5), "", "", ""}},
              {{1, "AGIRLIK", num(1), "", "", {1, 1, 1, 1, 1}},
               {101, "TAHIL_Grp", num(30), "", "", {1, 1, 0, 0, 0}},
               {3, "HP", num(18.25), "", "", {8, 10, 44, 0, 15}}});
}

class SingleOptimizerTest : public ::testing::Test {
protected:
    MultiMixState state;  // the test's own open set
    void SetUp() override {
        // Model and program state are global to the test process, so both are reset before and
        // after each test; otherwise solve counts and costs would carry over.
        resetProblemModel();
        resetProgramState();
    }
    void TearDown() override {
        resetProblemModel();
        resetProgramState();
    }
    testsupport::RecordedMessages messages;
    multimixtest::CountingSolverUi ui;
    // Holds a pointer to ui, so ui has to be declared above it. Members are destroyed in reverse
    // order, which takes the fake out of service while it still exists.
    ScopedSolverUi scopedUi{&ui};
    ScopedNumericSettings before{1e-6, 12};  // in force before each solve, to be restored
};

TEST_F(SingleOptimizerTest, ResultTextsArePercentOfTheMixAndLevels) {
    loadFixedShares();
    const SB_ROPTIMIZER solver(problemModel(), nullptr, true);
    ASSERT_EQ(solver.RESULT(), 1);
    EXPECT_TRUE(solver._LOPTI);
    ASSERT_EQ(solver._AAUTOYM.size(), 5);
    // The texts are compared with their padding: each is right-aligned in 11 characters, so a
    // change of width fails here as well as a change of decimals.
    EXPECT_EQ(solver._AAUTOYM[3].value, "     12.500");
    ASSERT_EQ(solver._AAUTOBM.size(), 3);
    EXPECT_EQ(solver._AAUTOBM[0].value, "     1.0000") << "the weight row";
    EXPECT_EQ(solver._AAUTOBM[1].value, "     30.000") << "a group row in percent, 3 decimals";
    EXPECT_EQ(solver._AAUTOBM[2].value, "    18.2500");
    double shares = 0.0;
    for (const SOLENTRY& e : solver._AAUTOYM) shares += numberTextValue(e.value);
    // A text with three decimals is off by at most 0.0005, so five of them can miss 100 by 0.0025;
    // 0.01 leaves room for that rounding and still catches a lost share.
    EXPECT_NEAR(shares, 100.0, 0.01);
    EXPECT_TRUE(problemModel().AYMSOL.isEmpty()) << "the caller takes the results";
    EXPECT_EQ(ui.log.created, 1);
    EXPECT_EQ(ui.log.shown, 1);
    EXPECT_EQ(ui.log.closed, 1);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SingleOptimizerTest, SilentSolveCountsLikeTheDialogSolveWithoutADialog) {
    for (const bool lAuto : {true, false}) {
        loadFixedShares();
        ProblemModel& m = problemModel();
        // Recognisable starting values: a successful solve moves 17.5 to NPREVCOST, puts its own
        // cost in NCOST and raises the count from 2 to 3. They are set again in each pass because
        // the first pass overwrites them.
        m.NCOST = 17.5;
        m.NSOLVES = 2;
        ui.log = {};
        const SB_ROPTIMIZER solver(problemModel(), nullptr, lAuto);
        ASSERT_EQ(solver.RESULT(), 1) << lAuto;
        EXPECT_EQ(ui.log.created, lAuto ? 1 : 0) << lAuto;
        EXPECT_EQ(m.NSOLVES, 3) << lAuto;
        EXPECT_EQ(m.NPREVCOST, 17.5) << lAuto;
        EXPECT_GT(m.NCOST, 0.0) << lAuto;
        EXPECT_NE(m.NCOST, 17.5) << lAuto;
        EXPECT_TRUE(m.LYMDEG && m.LBMDEG && m.LPARMCHANGED) << lAuto;
        EXPECT_FALSE(m.LMATDEG) << lAuto;
        EXPECT_FALSE(m.LYMSTOKDEG) << lAuto;
        // The single solve works on the problem model alone, so the open set is neither marked as
        // changed nor has its own solve counter raised.
        EXPECT_FALSE(state.LFORMULDEG);
        EXPECT_EQ(state.NMBSOLVES, 0);
    }
}

TEST_F(SingleOptimizerTest, ChecksBeforeTheIterationsStopWithTheirBoxes) {
    const struct {
        const char* what;
        std::function<void()> load;
        LpBuildStop stop;
        QString box;  // empty: a status text
    } cases[] = {
        {"no price",
         [] {
             loadModel({{"MISIR", "", "", "", ""}, {"SOYA", "", "", "", ""}},
                       {{1, "AGIRLIK", num(1), "", "", {1, 1}}, {3, "HP", "", num(18), "", {8, 44}}});
         },
         LpBuildStop::NoPrice, noPriceMessage()},
        {"only the weight row",
         [] {
             // HP has cells but no fixed, lower or upper limit, so it gives no row and the weight
             // row is left alone.
             loadModel({{"MISIR", num(10), "", "", ""}, {"SOYA", num(40), "", "", ""}},
                       {{1, "AGIRLIK", num(1), "", "", {1, 1}}, {3, "HP", "", "", "", {8, 44}}});
         },
         LpBuildStop::TooFewRows, noLimitMessage()},
        {"priced feedstuffs all out of stock",
         [] {
             // The trailing false takes MISIR out of stock. SOYA is in stock but has no price, so
             // neither feedstuff is both priced and available, although a price does exist.
             loadModel({{"MISIR", num(10), "", "", "", false}, {"SOYA", "", "", "", ""}},
                       {{1, "AGIRLIK", num(1), "", "", {1, 1}}, {3, "HP", "", num(18), "", {8, 44}}});
         },
         LpBuildStop::NoPricedColumn, QString()},
    };
    for (const auto& c : cases) {
        // These stops come before the iterations, so the dialog mode has to behave exactly like
        // the silent one, with no progress dialog created.
        for (const bool lAuto : {true, false}) {
            c.load();
            messages.clear();
            ui.log = {};
            ui.statusTexts.clear();
            // A non-zero start shows both a count that was raised and one that was cleared.
            problemModel().NSOLVES = 4;
            const SB_ROPTIMIZER solver(problemModel(), nullptr, lAuto);
            EXPECT_EQ(solver.RESULT(), 0) << c.what;
            EXPECT_FALSE(solver._LOPTI) << c.what;
            EXPECT_TRUE(solver._AAUTOYM.isEmpty() && solver._AAUTOBM.isEmpty()) << c.what;
            // With no usable feedstuff either of two stop codes is accepted; what the user sees,
            // the status text without a box, is the same and is checked below.
            if (c.stop == LpBuildStop::NoPricedColumn)
                EXPECT_TRUE(solver.buildStop() == LpBuildStop::NoPricedColumn ||
                            solver.buildStop() == LpBuildStop::NoStockColumn)
                    << c.what;
            else
                EXPECT_EQ(solver.buildStop(), c.stop) << c.what;
            EXPECT_EQ(ui.log.created, 0) << c.what << ": no progress dialog";
            EXPECT_EQ(problemModel().NSOLVES, 4) << c.what;
            EXPECT_TRUE(problemModel().LYMSOLPENDING) << c.what;
            if (c.box.isEmpty()) {
                EXPECT_TRUE(messages.shown.isEmpty()) << c.what;
                EXPECT_EQ(ui.statusTexts, QStringList{NOPRICEDSTOCKTEXT}) << c.what;
            } else {
                ASSERT_EQ(messages.shown.size(), 1) << c.what;
                EXPECT_EQ(messages.shown[0].caption, "Hata...") << c.what;
                EXPECT_EQ(messages.shown[0].text, c.box) << c.what;
                EXPECT_EQ(messages.tones.size(), 1) << c.what << ": the error tone";
            }
            // The fixture put 1e-6 and 12 in force, so finding them again shows that an early stop
            // also restores the settings.
            EXPECT_EQ(numericSettings().realTolerance, 1e-6) << c.what << ": settings back";
            EXPECT_EQ(numericSettings().integerDigits, 12) << c.what;
            EXPECT_FALSE(SolveSession::running());
        }
    }
}

TEST_F(SingleOptimizerTest, AStoppedSolveLeavesCostsAndCountAlone) {
    loadFixedShares();
    ProblemModel& m = problemModel();
    m.NCOST = 9.0;
    m.NPREVCOST = 8.0;
    m.NSOLVES = 5;
    // The fake raises its stop flag during the first ITERATION call and LDURDUR reports it from
    // then on. This needs the dialog mode, since the silent mode creates no progress object to
    // carry the stop.
    ui.log.stopAtIteration = 1;
    const SB_ROPTIMIZER solver(problemModel(), nullptr, true);
    EXPECT_EQ(solver.RESULT(), 0);
    EXPECT_FALSE(solver._LOPTI);
    EXPECT_EQ(solver.status(), simplex::SimplexStatus::Stopped);
    EXPECT_EQ(m.NCOST, 9.0);
    EXPECT_EQ(m.NPREVCOST, 8.0);
    EXPECT_EQ(m.NSOLVES, 5);
    EXPECT_EQ(ui.log.closed, 1);
    EXPECT_EQ(numericSettings().realTolerance, 1e-6);
    EXPECT_FALSE(SolveSession::running());
}

TEST_F(SingleOptimizerTest, RefusedWhileAnotherSolveRuns) {
    loadFixedShares();
    // Keeps a session open until the test ends, so the solver's constructor meets a running solve
    // and must refuse without counting.
    const SolveSession other;
    const SB_ROPTIMIZER solver(problemModel(), nullptr, false);
    EXPECT_TRUE(solver.refusedWhileRunning());
    EXPECT_EQ(solver.RESULT(), 0);
    EXPECT_EQ(problemModel().NSOLVES, 0);
}

TEST_F(SingleOptimizerTest, InfeasibleAndUnboundedFormulasAreExtracted) {
    // Protein above what any feedstuff holds: no feasible mix, results extracted all the same.
    loadModel({{"MISIR", num(30), "", "", ""}, {"SOYA", num(45), "", "", ""}},
              {{1, "AGIRLIK", num(1), "", "", {1, 1}}, {3, "HP", "", num(60), "", {8.5, 44}}});
    // The richest feedstuff holds 44 against a required 60. RESULT says only that results were
    // extracted; whether they are an optimum is told by _LOPTI, so callers need to look at both.
    const SB_ROPTIMIZER infeasible(problemModel(), nullptr, false);
    EXPECT_EQ(infeasible.RESULT(), 1);
    EXPECT_FALSE(infeasible._LOPTI);
    EXPECT_EQ(infeasible._AAUTOBM.size(), 2);
    EXPECT_TRUE(infeasible._AAUTOBM[1].value.contains('*')) << "the missed limit is marked";
}

// ---- against the single-mix solver and GLPK ------------------------------------------------------------

class SingleOptimizerOracleTest : public testsupport::TempUserRootTest {
protected:
    MultiMixState state;  // the test's own open set
    void SetUp() override {
        TempUserRootTest::SetUp();
    }
    void TearDown() override {
        TempUserRootTest::TearDown();
    }
    testsupport::RecordedMessages messages;
    multimixtest::CountingSolverUi ui;
    ScopedSolverUi scopedUi{&ui};
};

TEST_F(SingleOptimizerOracleTest, SameOptimumAsTheSingleMixSolverOnTheShippedExamples) {
    for (const char* name : {"ORNEK1", "ORNEK2", "ORNEK3", "ORNEK4", "ORNEK5"}) {
        const QString file = QLatin1String(name) + QStringLiteral(".PKD");
        // The reader is given a bare file name, so the shipped example is first copied to the data
        // directory of the temporary user root.
        ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + file,
                                programState().CDATADIR + QLatin1Char('/') + file));
        const SFORMULAREAD formula(problemModel(), nullptr, file, QLatin1String(name));
        ASSERT_EQ(formula.RESULT, 1) << name;
        formula.putInto(problemModel());
        const OPTIMIZER_REVIZED single(problemModel(), nullptr, true);
        ASSERT_EQ(single.RESULT(), 1) << name;

        // The first solve writes to the problem model, so the formula is loaded again to give both
        // solvers the same input.
        formula.putInto(problemModel());
        const SB_ROPTIMIZER multi(problemModel(), nullptr, false);
        ASSERT_EQ(multi.RESULT(), 1) << name;
        EXPECT_EQ(multi._LOPTI, single._LOPTI) << name;
        const std::vector<double>& a = single.solution().share;
        const std::vector<double>& b = multi.solution().share;
        ASSERT_EQ(a.size(), b.size()) << name;
        // Compares the numeric shares, not the result texts, whose rounding would hide differences
        // far above 1e-9.
        for (std::size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], b[k], 1e-9) << name << " column " << k;
        EXPECT_NEAR(multi.solution().cost, single.solution().cost, 1e-9) << name;
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SingleOptimizerOracleTest, SameOptimumAsGlpkOnSeededFormulas) {
    int optimal = 0;
    // The seed fixes the sequence of random draws, so the seed printed by a failure is enough to
    // rebuild its formula. Adding or reordering a draw changes every formula that follows from it.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> price(5.0, 60.0), content(0.0, 50.0), share(0.0, 1.0);
        // Gives 4 to 8 feedstuffs: seed 5 gives 4, seed 1 gives 5 and seed 4 gives 8.
        const int feeds = 4 + int(seed % 5);
        std::vector<Feed> f;
        // About three feedstuffs in ten get an upper limit between 10 and 50 percent; the others
        // are unlimited.
        for (int j = 0; j < feeds; ++j)
            f.push_back({QStringLiteral("YM%1").arg(j + 1), num(price(rng)), "", "",
                         share(rng) < 0.3 ? num(10 + 40 * share(rng)) : QString()});
        std::vector<Nutrient> n{{1, "AGIRLIK", num(1), "", "", std::vector<double>(feeds, 1.0)}};
        for (int i = 0; i < 3; ++i) {
            std::vector<double> cells;
            double mean = 0.0;
            for (int j = 0; j < feeds; ++j) {
                // Rounded before it enters the mean, so the limits below are derived from the
                // cells the model really holds.
                cells.push_back(MROUND(content(rng), 2));
                mean += cells.back() / feeds;
            }
            const bool upper = share(rng) < 0.3;
            // Limits are scaled from the content of an equal-parts mix, to stay near what the
            // feedstuffs can reach. With a mean of 20 a lower limit falls between 10 and 30 and an
            // upper one between 16 and 36, so some formulas are tight or have no solution.
            n.push_back({2 + i, QStringLiteral("BM%1").arg(i + 1), "", upper ? "" : num(mean * (0.5 + share(rng))),
                         upper ? num(mean * (0.8 + share(rng))) : "", cells});
        }
        loadModel(f, n);

        // GLPK receives the program built from the same model the solver gets, so the comparison
        // is about the optimum, not about two ways of setting up the rows.
        LpBuilder builder(problemModel());
        ASSERT_EQ(builder.build(), LpBuildStop::None) << seed;
        glp_prob* p = modelglpk::toGlpk(builder.program());
        glp_smcp parm;
        glp_init_smcp(&parm);
        parm.msg_lev = GLP_MSG_OFF;
        // A return of 0 means only that the simplex ran without error; an infeasible formula can
        // return 0 too, so the status is read separately.
        ASSERT_EQ(glp_simplex(p, &parm), 0) << seed;
        const bool glpkOptimal = glp_get_status(p) == GLP_OPT;
        const double objective = glp_get_obj_val(p);
        glp_delete_prob(p);

        messages.clear();
        const SB_ROPTIMIZER solver(problemModel(), nullptr, false);
        ASSERT_EQ(solver.RESULT(), 1) << seed;
        // Checked for formulas without an optimum as well: both solvers have to agree that there
        // is none, and only then is the cost comparison skipped.
        EXPECT_EQ(solver._LOPTI, glpkOptimal) << seed;
        if (glpkOptimal) {
            ++optimal;
            EXPECT_NEAR(problemModel().NCOST, objective, 1.5e-3) << seed;
        }
    }
    // Without this floor the test could pass with hardly any cost compared, if a change to the
    // draws made most of the 40 formulas infeasible.
    EXPECT_GE(optimal, 10) << "enough of the seeded formulas have an optimum to compare";
}

}  // namespace

}  // namespace single_optimizer_test
}  // namespace
