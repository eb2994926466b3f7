// The example set of the default data: it opens as a set of three solved formulas, their augmented
// problem and the all-formulas table with each formula's production in the saved total.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QFile>

#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/set/aggregate_table.h"
#include "core/set/augmentation.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_file.h"
#include "tests/common/temp_user_root.h"
#include "tests/common/test_support.h"

namespace {
namespace example_set_test {

namespace {

using namespace multimix;

class ExampleSetTest : public testsupport::TempUserRootTest {
protected:
    MultiMixState state;  // the test's own open set
    void SetUp() override {
        // The base class goes first, as the files below are copied into the data folder of its
        // temporary root.
        TempUserRootTest::SetUp();
        platform::MessageService::install(&messages_);
        // A failed copy ends SetUp, and the test body is then not run. QFile::copy does not
        // overwrite, so a file already there would fail as well.
        for (const char* name : {"ORNEK.PCK", "ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD"})
            ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + QLatin1String(name),
                                    programState().CDATADIR + QLatin1Char('/') + QLatin1String(name)));
    }
    void TearDown() override {
        // The recorder is a member of this fixture, so it is taken out before it is destroyed and
        // the service left with a dangling pointer.
        platform::MessageService::install(nullptr);
        TempUserRootTest::TearDown();
    }
    testsupport::RecordedMessages messages_;
};

TEST_F(ExampleSetTest, OpensAsASetOfThreeSolvedFormulas) {
    platform::DbfTable table;
    ASSERT_TRUE(table.open(programState().CDATADIR + "/ORNEK.PCK"));
    READSETDATA(state, table);
    MultiMixState& s = state;
    ASSERT_EQ(s.AFORMULSET.size(), 3);
    EXPECT_EQ(s.AFORMULSET[0], (SETROW{"ORNEK1", "10", "ORNEK1.PKD"}));
    EXPECT_EQ(s.CSETDESC, "Örnek set");

    const auto objects = READFASOBJARR(state, problemModel());
    ASSERT_TRUE(objects.has_value());
    ASSERT_EQ(objects->size(), 3);
    // A message shown while the formulas were read fails the test with its text, even if the
    // objects came back.
    for (const auto& shown : messages_.shown) ADD_FAILURE() << shown.text.toStdString();
    // The augmentation takes its formulas from the state, so they must be there before it is
    // built.
    s.AFORMULOBJ = *objects;
    AUGMENTATION augmentation(state);
    int columns = 0;
    int rows = 0;
    for (const auto& f : s.AFORMULOBJ) {
        EXPECT_TRUE(KCOZUMVARMI(*f)) << f->SFKOD.toStdString();
        // A raw material used by two formulas counts twice here, since each formula has its own
        // columns in the augmented problem.
        columns += int(f->ACFYMGIR.size());
        rows += int(f->ACFBMGIR.size());
    }
    EXPECT_EQ(s.AMBYMNAMES.size(), columns);
    ASSERT_EQ(s.AMBMATRIS.size(), rows);
    EXPECT_EQ(s.AMBMATRIS.first().size(), columns);
    EXPECT_TRUE(s.AMBYMNAMES.first().startsWith("ORNEK1_"));

    // The factor comes from the units the augmentation put into the state and has to be set before
    // the table is built, because the saved costs are multiplied by it.
    PAAGBIRCARP(state);
    DPOSTINIT_YA(state);
    EXPECT_FALSE(s.ATUMYM.isEmpty());
    EXPECT_LT(s.ATUMYM.size(), columns) << "formulas share raw materials";
    // ORNEK1 makes 10 of the 23 tons. A formula whose saved shares fell short of 100 % would pull
    // the total below that.
    EXPECT_NEAR(s.NMBSAVEDTONS, 23.0, 0.01) << "every formula's saved shares add up to its production";
    EXPECT_GT(s.NMBSAVEDCOST, 0.0);
}

}  // namespace

}  // namespace example_set_test
}  // namespace
