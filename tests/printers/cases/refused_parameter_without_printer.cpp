// A structure with no printer as the parameter of a value-parameterised suite: GoogleTest prints each
// parameter, so the suite does not compile.
#include <gtest/gtest.h>

namespace {
struct Plain {
    int amount = 0;
};
class PlainParameter : public ::testing::TestWithParam<Plain> {};
}  // namespace

TEST_P(PlainParameter, Taken) { EXPECT_EQ(GetParam().amount, 1); }
INSTANTIATE_TEST_SUITE_P(PrinterCases, PlainParameter, ::testing::Values(Plain{1}));
