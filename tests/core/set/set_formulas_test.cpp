// One formula of the set between its object and the working problem: loaded with its tables and the
// costs of its current and saved solution, stored back with them, and only into its own object.
#include <gtest/gtest.h>

#include <memory>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/set/active_formula.h"
#include "core/set/augmented_rebuild.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_formulas.h"
#include "tests/common/test_support.h"
#include "tests/core/set/set_fixture.h"

namespace {
namespace set_formulas_test {

namespace {

using namespace multimix;

class SetFormulasTest : public ::testing::Test {
protected:
    void SetUp() override { multimixtest::loadSet(state, multimixtest::threeFormulas()); }
    void TearDown() override { resetProblemModel(); }
    MultiMixState state;
};

TEST_F(SetFormulasTest, AFormulaTakesItsCostsIntoTheWorkingProblemAndBack) {
    const std::shared_ptr<SFORMULAREAD> second = state.AFORMULOBJ[1];
    second->NFCMALIYETI = 12.345;
    second->NFKCMALIYETI = 11.5;
    ProblemModel& m = problemModel();
    m.NCOST = 99.0;  // what the formula loaded before left
    m.NSAVEDCOST = 98.0;

    ASSERT_TRUE(GETSFORMULAARRS(state, problemModel(), 2));
    EXPECT_EQ(m.AYMGIR, second->ACFYMGIR);
    EXPECT_EQ(state.workingFormula.position, 2);
    EXPECT_EQ(state.workingFormula.code, QStringLiteral("F2"));
    EXPECT_DOUBLE_EQ(m.NCOST, 12.345);
    EXPECT_DOUBLE_EQ(m.NSAVEDCOST, 11.5);

    ASSERT_TRUE(RESETSFOBJECT(state, problemModel(), nullptr, 2, QStringLiteral("F2")));
    const std::shared_ptr<SFORMULAREAD> stored = state.AFORMULOBJ[1];
    EXPECT_NE(stored, second) << "a new object";
    EXPECT_DOUBLE_EQ(stored->NFCMALIYETI, 12.345);
    EXPECT_DOUBLE_EQ(stored->NFKCMALIYETI, 11.5);
}

// The working problem holds formula 2 while formula 1 is active (a road that loaded another formula into
// it): the one place that stores it, and RESETSFOBJECT itself, refuse with an error box; no object is
// stored or marked, so no save writes a file.
TEST_F(SetFormulasTest, AWorkingProblemHoldingAnotherFormulaIsNotStoredUnderTheActiveOne) {
    testsupport::RecordedMessages messages;
    const QList<std::shared_ptr<SFORMULAREAD>> objects = state.AFORMULOBJ;
    ASSERT_TRUE(GETSFORMULAARRS(state, problemModel(), 2));
    problemModel().AYMGIR[0].YMPRICE = QStringLiteral("     12.500");
    setActiveFormula(state, 1, QStringLiteral("F1"));
    state.LAKTFORMULDEG = true;

    equalizeSetCopies(state, problemModel(), nullptr);
    EXPECT_FALSE(RESETSFOBJECT(state, problemModel(), nullptr, 1, QStringLiteral("F1")));
    // Nor under its own position with another code, nor with nothing loaded.
    EXPECT_FALSE(RESETSFOBJECT(state, problemModel(), nullptr, 2, QStringLiteral("F1")));

    EXPECT_EQ(state.AFORMULOBJ, objects) << "no object stored";
    EXPECT_FALSE(state.LFORMULDEG) << "nothing for a save to write";
    for (const std::shared_ptr<SFORMULAREAD>& object : state.AFORMULOBJ) EXPECT_FALSE(object->LFDEG);
    EXPECT_FALSE(state.LAKTFORMULDEG) << "the edit goes, once";
    ASSERT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Hata..."));
    EXPECT_EQ(messages.shown[0].text, storeRefusedText(QStringLiteral("F2"), QStringLiteral("F1")));

    SB_MI_DISABLE(state, problemModel());
    messages.clear();
    EXPECT_FALSE(RESETSFOBJECT(state, problemModel(), nullptr, 2, QStringLiteral("F2")));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, storeRefusedText(QString(), QStringLiteral("F2")));
    EXPECT_EQ(state.AFORMULOBJ, objects);

    // Loaded again, the formula it holds takes it.
    ASSERT_TRUE(GETSFORMULAARRS(state, problemModel(), 2));
    EXPECT_TRUE(RESETSFOBJECT(state, problemModel(), nullptr, 2, QStringLiteral("F2")));
    EXPECT_NE(state.AFORMULOBJ[1], objects[1]);
}

}  // namespace

}  // namespace set_formulas_test
}  // namespace
