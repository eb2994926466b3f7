// Shared stock stays correct: the set solver's program on seeded sets, solved by our kernel under each
// of its pricing and basis options and by GLPK. The optimum, every row, the stock rows' shadow prices
// (as an optimal dual, and equal to GLPK's where the optimum is not degenerate), and infeasible ends
// agree.
#include <gtest/gtest.h>

#include <glpk.h>

#include <cmath>

#include "core/set/mb_optimizer.h"
#include "core/set/multimix_state.h"
#include "core/solver/simplex/simplex_kernel.h"
#include "tests/fixtures/lp/feed_lp.h"
#include "tests/fixtures/lp/model_glpk.h"
#include "tests/fixtures/set/set_fixture.h"

namespace {
namespace set_oracle_test {

namespace {

using namespace multimix;

struct Option {
    const char* name;
    simplex::KernelSettings settings;
};

std::vector<Option> options() {
    simplex::KernelSettings plain;
    simplex::KernelSettings noUpdates;
    noUpdates.updateReducedCosts = false;
    simplex::KernelSettings factored;
    factored.basisForm = simplex::KernelSettings::BasisForm::Factored;
    simplex::KernelSettings dense;
    dense.basisForm = simplex::KernelSettings::BasisForm::DenseInverse;
    dense.largeFromRows = 1 << 30;
    return {{"default", plain}, {"full pricing", noUpdates}, {"factored", factored}, {"dense, small-program rules", dense}};
}

// Largest violation of the program's rows by the column values, relative to 1 + |right-hand side|.
double rowViolation(const LinearProgram& lp, const std::vector<double>& x) {
    double worst = 0.0;
    for (int l = 0; l < lp.rows(); ++l) {
        double s = 0.0;
        for (const LpRow::Entry& e : lp.AMATRIX[l])
            if (e.col < lp.NYMCOLS) s += e.value * x[e.col];
        const int slot = lp.ABMLIMIT.firstSetSlot(l);
        const double b = *lp.ABMLIMIT.slot(slot, l);
        const double miss = slot == 1 ? std::fabs(s - b) : (slot == 2 ? b - s : s - b);
        worst = std::max(worst, miss / (1.0 + std::fabs(b)));
    }
    for (int j = 0; j < lp.NYMCOLS; ++j) worst = std::max(worst, -x[j]);
    return worst;
}

struct Outcome {
    int feasibleOptima = 0;
    int infeasible = 0;
    int dualsCompared = 0;
};

void checkSet(const SetProgram& p, const Option& option, const std::string& what, Outcome& outcome) {
    const LinearProgram& lp = p.lp;
    glp_prob* g = modelglpk::toGlpk(lp);
    const feedlp::GlpkResult oracle = feedlp::solveWithGlpk(g, lp.NYMCOLS, true);

    simplex::RevisedSimplex kernel(lp.kernelProblem(), option.settings);
    kernel.run();
    const std::vector<double> all = kernel.columnValues();
    const std::vector<double> x(all.begin(), all.begin() + lp.NYMCOLS);

    if (oracle.status == GLP_NOFEAS) {
        EXPECT_EQ(kernel.status(), simplex::SimplexStatus::Infeasible) << what;
        ++outcome.infeasible;
        glp_delete_prob(g);
        return;
    }
    ASSERT_EQ(oracle.status, GLP_OPT) << what;
    ASSERT_EQ(kernel.status(), simplex::SimplexStatus::Optimal) << what;
    ++outcome.feasibleOptima;
    double objective = 0.0;
    for (int j = 0; j < lp.NYMCOLS; ++j) objective += lp.APRICE[j].value_or(0.0) * x[j];
    EXPECT_LE(std::fabs(objective - oracle.objective), 1e-9 * std::max(1.0, std::fabs(oracle.objective))) << what;
    EXPECT_LE(rowViolation(lp, x), 1e-9) << what;

    // Multipliers (the kernel answers them negated, as the shadow prices show them): an optimal dual
    // (its objective is the optimum), equal to GLPK's row duals on the stock rows when no basic value is 0.
    const std::vector<double>& negated = kernel.negatedMultipliers();
    double dualObjective = 0.0;
    for (int l = 0; l < lp.rows(); ++l) dualObjective -= negated[l] * *lp.ABMLIMIT.slot(lp.ABMLIMIT.firstSetSlot(l), l);
    EXPECT_LE(std::fabs(dualObjective - objective), 1e-7 * std::max(1.0, std::fabs(objective))) << what;
    bool degenerate = false;
    for (double v : kernel.basicValues()) degenerate = degenerate || std::fabs(v) < 1e-7;
    if (!degenerate) {
        ++outcome.dualsCompared;
        int limited = 0;
        for (int j = 0; j < p.coupling.size(); ++j) limited += p.coupling.limits.firstSetSlot(j) != 0 ? 1 : 0;
        for (int l = lp.rows() - limited; l < lp.rows(); ++l) {
            const double ours = -negated[l] * lp.AROWSIGN[l];
            const double theirs = glp_get_row_dual(g, l + 1);
            EXPECT_NEAR(ours, theirs, 1e-7 * std::max(1.0, std::fabs(theirs))) << what << " stock row " << l;
        }
    }
    glp_delete_prob(g);
}

// Sets of small formulas: many of them solve in a second.
setfixture::SetShape smallFormulas(int poolSize) {
    setfixture::SetShape shape;
    shape.poolSize = poolSize;
    shape.minFeeds = 8;
    shape.maxFeeds = 20;
    shape.minNutrients = 8;
    shape.maxNutrients = 14;
    shape.minFeedLimits = 2;
    shape.maxFeedLimits = 5;
    return shape;
}

class SetOracleTest : public ::testing::Test {
protected:
    MultiMixState state;  // the test's own open set
};

}  // namespace

TEST_F(SetOracleTest, SeededSetsAgreeWithGlpkUnderEveryOption) {
    const setfixture::SetShape shape = smallFormulas(30);
    const std::vector<Option> all = options();
    Outcome outcome;
    for (std::uint32_t seed = 1; seed <= 240; ++seed) {
        const int formulas = 2 + static_cast<int>(seed % 9);
        setfixture::GeneratedSet set = setfixture::randomSet(formulas, seed, shape);
        // Every fifth set: stock too short for the fixed use of one formula.
        if (seed % 5 == 0 && !set.formulas.isEmpty()) {
            setfixture::Feed& feed = set.formulas[0].feeds[0];
            feed.lower = 30.0;
            set.stock.push_back({feed.code, {}, {}, set.formulas[0].tons * 0.1});
        }
        set.install(state);
        const SetProgram p = MB_ROPTIMIZER::MODEL(state);
        const Option& option = all[seed % all.size()];
        checkSet(p, option, "seed " + std::to_string(seed) + " (" + option.name + ")", outcome);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(outcome.feasibleOptima, 150);
    EXPECT_GT(outcome.infeasible, 30);
    EXPECT_GT(outcome.dualsCompared, 0);
}

TEST_F(SetOracleTest, RealisticSetsAgreeWithGlpk) {
    const std::vector<Option> all = options();
    Outcome outcome;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        const int formulas = seed <= 3 ? 5 : 10;
        setfixture::randomSet(formulas, 1000 + seed).install(state);
        const SetProgram p = MB_ROPTIMIZER::MODEL(state);
        for (const Option& option : {all[0], all[1]})
            checkSet(p, option, "set " + std::to_string(seed) + " (" + option.name + ")", outcome);
    }
    EXPECT_EQ(outcome.feasibleOptima, 12) << "every generated set is feasible";
}

TEST_F(SetOracleTest, AFiftyFormulaSetAgreesWithGlpk) {
    // Fifty small formulas (the shape of the seeded sets above) over one pool with shared stock: the
    // size of a mill's set, in a second or two.
    setfixture::randomSet(50, 5050, smallFormulas(60)).install(state);
    const SetProgram p = MB_ROPTIMIZER::MODEL(state);
    ASSERT_GE(p.lp.rows(), 500);
    Outcome outcome;
    checkSet(p, options()[0], "50 formulas", outcome);
    EXPECT_EQ(outcome.feasibleOptima, 1);
}

TEST_F(SetOracleTest, TheSolverShowsWhatTheKernelFound) {
    // The set solver's texts against GLPK's point: per-column tons and the stock amounts.
    setfixture::randomSet(4, 77).install(state);
    const SetProgram p = MB_ROPTIMIZER::MODEL(state);
    glp_prob* g = modelglpk::toGlpk(p.lp);
    const feedlp::GlpkResult oracle = feedlp::solveWithGlpk(g, p.lp.NYMCOLS, true);
    glp_delete_prob(g);
    ASSERT_EQ(oracle.status, GLP_OPT);
    MB_ROPTIMIZER solver(state, nullptr, true);
    ASSERT_EQ(solver.RESULT(), 1);
    ASSERT_TRUE(solver._LOPTI);
    EXPECT_NEAR(solver.result().cost, oracle.objective, 1e-3);
    ASSERT_EQ(solver._AAUTOYMMB.size(), p.coupling.size());
    for (int j = 0; j < p.coupling.size(); ++j) {
        double used = 0.0;
        for (int c = 0; c < p.lp.NYMCOLS; ++c)
            if (p.lp.AYMKODU[c] == p.coupling.codes[j]) used += oracle.x[c];
        // Degenerate optima may split a raw material differently; its total over the set is what the
        // stock rows of binding raw materials fix, so compare the rows that have a limit.
        if (!p.lp.ABMLIMORJ.active(p.couplingStart + j)) continue;
        const double shown = numberTextValue(solver._AAUTOYMMB[j].value) / 100.0;
        if (solver._AAUTOYMMB[j].price.trimmed() != "0.0000") { EXPECT_NEAR(shown, used, 1e-3) << j; }
    }
}

}  // namespace set_oracle_test
}  // namespace
