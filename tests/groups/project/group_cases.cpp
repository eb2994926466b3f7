// Cases listed in the order the groups of two take them: a passing pair (the second given a cost: a group
// of its own), a pair that skips, a typed suite (its listing carries a comment after the suite's name), a
// pair of a case that skips and one that prints every status mark of GoogleTest and the line of a group
// whose every case skipped, and a case that fails when asked to. Run as the tree's test programs run
// their cases (tests/common/whole_run.h, from the tree beside FEEDSUITE_CMAKE_DIR).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/common/whole_run.h"

TEST(Plain, One) { EXPECT_EQ(1 + 1, 2); }
TEST(Plain, Two) { EXPECT_EQ(2 * 2, 4); }

TEST(Skipping, First) { GTEST_SKIP() << "nothing to run on"; }
TEST(Skipping, Second) { GTEST_SKIP() << "nothing to run on"; }

template <typename T>
class Typed : public ::testing::Test {};
using TypedKinds = ::testing::Types<int, double>;
TYPED_TEST_SUITE(Typed, TypedKinds);
TYPED_TEST(Typed, StartsAtZero) { EXPECT_EQ(TypeParam{}, TypeParam(0)); }

TEST(Forging, Skips) { GTEST_SKIP() << "nothing to run on"; }
// What GoogleTest prints of a case, and of a run, that skipped or passed, on the output of a case that
// fails when asked to.
TEST(Forging, PrintsEveryMark) {
    for (const char* mark : {"[==========] Running 1 test from 1 test suite.", "[----------] 1 test from Forging",
                             "[ RUN      ] Forging.PrintsEveryMark", "[  SKIPPED ] Forging.PrintsEveryMark (0 ms)",
                             "[       OK ] Forging.PrintsEveryMark (0 ms)", "[ DISABLED ] Forging.PrintsEveryMark",
                             "[----------] 1 test from Forging (0 ms total)",
                             "[==========] 1 test from 1 test suite ran. (0 ms total)", "[  PASSED  ] 1 test.",
                             "[  SKIPPED ] 1 test, listed below:", "[  SKIPPED ] Forging.PrintsEveryMark",
                             "test group: every case skipped"}) {
        std::puts(mark);
        std::fprintf(stderr, "%s\n", mark);
    }
    std::fflush(nullptr);
    EXPECT_EQ(std::getenv("GROUP_CASES_FAIL"), nullptr) << "asked to fail";
}

TEST(Asked, FailsWhenAsked) { EXPECT_EQ(std::getenv("GROUP_CASES_FAIL"), nullptr) << "asked to fail"; }

int main(int argc, char** argv) {
    return testsupport::runCasesToTheirEnd(argv[0], [&argc, argv] {
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    });
}
