// The tests' wait: it reports into GoogleTest, so a condition that never holds fails the case.
#include "tests/common/wait_until.h"

#include <gtest/gtest-spi.h>

#include <QTimer>

namespace {
namespace wait_until_test {

TEST(TestWait, HoldsOnceAnEventMakesTheConditionTrue) {
    bool set = false;
    QTimer::singleShot(30, [&set] { set = true; });
    EXPECT_TRUE(testsupport::waitUntil([&] { return set; }, 5000));
    EXPECT_EVENTUALLY(set);
}

TEST(TestWait, AConditionThatNeverHoldsFailsTheCaseWithItsText) {
    EXPECT_FALSE(testsupport::waitUntil([] { return false; }, 20));
    const bool never = false;
    EXPECT_NONFATAL_FAILURE(EXPECT_EVENTUALLY(never, 20), "waited in vain for: never");
    EXPECT_FATAL_FAILURE(
        [] {
            const bool stillNever = false;
            ASSERT_EVENTUALLY(stillNever, 20);
        }(),
        "waited in vain for: stillNever");
}

}  // namespace wait_until_test
}  // namespace
