// Cases listed in the order the groups of two take them: a passing pair (the second given a cost: a group
// of its own), a pair that skips, a typed suite (its listing carries a comment after the suite's name), a
// pair of a case that skips and one that prints the line of a group whose every case skipped, and a case
// that fails when asked to.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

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
TEST(Forging, PrintsTheSkipLine) {
    std::puts("test group: every case skipped");
    std::fflush(stdout);
    EXPECT_EQ(std::getenv("GROUP_CASES_FAIL"), nullptr) << "asked to fail";
}

TEST(Asked, FailsWhenAsked) { EXPECT_EQ(std::getenv("GROUP_CASES_FAIL"), nullptr) << "asked to fail"; }
