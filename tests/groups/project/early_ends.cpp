// Cases that end their process before their results are known, each when asked (GROUP_CASES_FAIL set),
// each after a case that passes, run as the test programs run their cases (tests/common/whole_run.h):
// one that fails and then exits with 0, one that exits with 0 in its midst, one that calls _exit(3).
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "tests/common/whole_run.h"

namespace {

bool asked() { return std::getenv("GROUP_CASES_FAIL") != nullptr; }

}  // namespace

TEST(FailsThenExits, Before) { EXPECT_EQ(1 + 1, 2); }
TEST(FailsThenExits, WithZero) {
    EXPECT_FALSE(asked()) << "asked to fail, then to end the process with 0";
    if (asked()) std::exit(0);
}

TEST(ExitsMidCase, Before) { EXPECT_EQ(1 + 1, 2); }
TEST(ExitsMidCase, WithZero) {
    if (asked()) std::exit(0);
    EXPECT_EQ(2 * 2, 4);
}

TEST(QuickExit, Before) { EXPECT_EQ(1 + 1, 2); }
TEST(QuickExit, WithThree) {
    if (asked()) _exit(3);
    EXPECT_EQ(2 * 2, 4);
}

int main(int argc, char** argv) {
    return testsupport::runCasesToTheirEnd(argv[0], [&argc, argv] {
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    });
}
