// One formula of the set between its object and the working problem: loaded with its tables and the
// costs of its current and saved solution, stored back with them, and only into its own object.
#include <gtest/gtest.h>

#include <functional>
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
    EXPECT_EQ(m.heldFormula.position, 2);
    EXPECT_EQ(m.heldFormula.code, QStringLiteral("F2"));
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

    equalizeSetCopies(state, problemModel(), nullptr);
    EXPECT_FALSE(RESETSFOBJECT(state, problemModel(), nullptr, 1, QStringLiteral("F1")));
    // Nor under its own position with another code, nor with nothing loaded.
    EXPECT_FALSE(RESETSFOBJECT(state, problemModel(), nullptr, 2, QStringLiteral("F1")));

    EXPECT_EQ(state.AFORMULOBJ, objects) << "no object stored";
    EXPECT_FALSE(state.LFORMULDEG) << "nothing for a save to write";
    for (const std::shared_ptr<SFORMULAREAD>& object : state.AFORMULOBJ) EXPECT_FALSE(object->LFDEG);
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

// The guard reads the model it guards, not a note of what some road loaded last: three roads that would
// part such a note from the model. Formula 1 is active and loaded into the working problem; each road
// fills a model its own way, then stores the active formula's edit (equalizeSetCopies) or a model of its
// own (storeFormula). Only the formula a model holds takes it; a refusal says which one it holds.
TEST_F(SetFormulasTest, EveryStoreComparesTheIdentityTheModelCarries) {
    const QString edited = QStringLiteral("     12.500");
    struct Road {
        const char* what;
        std::function<void(MultiMixState&, ProblemModel& working)> run;
        int stored;       // the position whose object takes the edit, 0: none
        QString refused;  // the refusal's box, empty: none
    };
    const QList<Road> roads = {
        {"the working problem filled with formula 2 by the conversion itself, then the edit stored",
         [&edited](MultiMixState& s, ProblemModel& working) {
             s.AFORMULOBJ[1]->putInto(working);
             working.AYMGIR[0].YMPRICE = edited;
             equalizeSetCopies(s, working, nullptr);
         },
         0, storeRefusedText(QStringLiteral("F2"), QStringLiteral("F1"))},
        {"the working problem, which holds formula 1, stored by another road under formula 2",
         [&edited](MultiMixState& s, ProblemModel& working) {
             working.AYMGIR[0].YMPRICE = edited;
             storeFormula(s, working, nullptr, 2, QStringLiteral("F2"));
         },
         0, storeRefusedText(QStringLiteral("F1"), QStringLiteral("F2"))},
        {"a model of its own filled with formula 2, then the active formula's edit stored",
         [&edited](MultiMixState& s, ProblemModel& working) {
             ProblemModel scratch;
             ASSERT_TRUE(GETSFORMULAARRS(s, scratch, 2));
             working.AYMGIR[0].YMPRICE = edited;
             equalizeSetCopies(s, working, nullptr);
         },
         1, QString()},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        multimixtest::loadSet(state, multimixtest::threeFormulas());
        testsupport::RecordedMessages messages;
        ASSERT_TRUE(GETSFORMULAARRS(state, problemModel(), 1));
        setActiveFormula(state, 1, QStringLiteral("F1"));
        const QList<std::shared_ptr<SFORMULAREAD>> objects = state.AFORMULOBJ;

        road.run(state, problemModel());

        for (int i = 0; i < objects.size(); ++i) {
            if (i + 1 == road.stored) {
                EXPECT_NE(state.AFORMULOBJ[i], objects[i]) << "formula " << i + 1 << " takes the edit";
                EXPECT_EQ(state.AFORMULOBJ[i]->ACFYMGIR[0].YMPRICE, edited);
            } else {
                EXPECT_EQ(state.AFORMULOBJ[i], objects[i]) << "formula " << i + 1 << " stays as it was";
            }
        }
        EXPECT_EQ(state.LFORMULDEG, road.stored > 0);
        if (road.refused.isEmpty()) {
            EXPECT_TRUE(messages.shown.isEmpty());
        } else {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].text, road.refused);
        }
    }
}

// Whether the active formula's edit goes into its object is the working problem's comparison with the
// object, not a mark its road had to set: every edit below is made with no mark at all. A solve's results
// and a number typed again in another form are no edit, and leave the object as it was.
TEST_F(SetFormulasTest, TheActiveFormulasEditReachesItsObjectByComparisonWithIt) {
    struct Edit {
        const char* what;
        std::function<void(ProblemModel&)> make;
        bool stored;
    };
    const QList<Edit> edits = {
        {"a price", [](ProblemModel& m) { m.AYMGIR[1].YMPRICE = QStringLiteral("     41.000"); }, true},
        {"a nutrient row's minimum", [](ProblemModel& m) { m.ABMGIR[1].BMLLIMIT = QStringLiteral("    17.0000"); }, true},
        {"a matrix cell", [](ProblemModel& m) { m.AMATRIS[1][0] = QStringLiteral("     9.0000"); }, true},
        {"a stock flag", [](ProblemModel& m) { m.AYMSTOK[0] = false; }, true},
        {"a row deleted", [](ProblemModel& m) {
             m.AYMGIR.removeLast();
             m.AYMNAMES.removeLast();
             m.AYMSTOK.removeLast();
             for (QStringList& row : m.AMATRIS) row.removeLast();
         }, true},
        {"a solve's results", [](ProblemModel& m) {
             m.AYMGIR[0].YMACOZUM = QStringLiteral("     50.000");
             m.ABMGIR[1].BMACOZUM = QStringLiteral("    18.0000");
             m.NCOST = 21.5;
             m.NSOLVES = 1;
         }, false},
        {"a price typed again as another text of its value",
         [](ProblemModel& m) { m.AYMGIR[1].YMPRICE = QStringLiteral("40"); }, false},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        multimixtest::loadSet(state, multimixtest::threeFormulas());
        testsupport::RecordedMessages messages;
        ASSERT_TRUE(GETSFORMULAARRS(state, problemModel(), 1));
        setActiveFormula(state, 1, QStringLiteral("F1"));
        const QList<std::shared_ptr<SFORMULAREAD>> objects = state.AFORMULOBJ;
        edit.make(problemModel());
        EXPECT_EQ(holdsEditOfItsFormula(state, problemModel()), edit.stored);

        equalizeSetCopies(state, problemModel(), nullptr);

        EXPECT_EQ(state.AFORMULOBJ[0] != objects[0], edit.stored);
        if (edit.stored) {
            EXPECT_EQ(state.AFORMULOBJ[0]->ACFYMGIR, problemModel().AYMGIR);
            EXPECT_EQ(state.AFORMULOBJ[0]->ACFMATRIX, problemModel().AMATRIS);
            EXPECT_EQ(state.AFORMULOBJ[0]->ALFYMSTK, problemModel().AYMSTOK);
        }
        EXPECT_FALSE(holdsEditOfItsFormula(state, problemModel())) << "nothing is left to go back";
        EXPECT_EQ(state.AFORMULOBJ.mid(1), objects.mid(1)) << "no other formula is touched";
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

}  // namespace

}  // namespace set_formulas_test
}  // namespace
