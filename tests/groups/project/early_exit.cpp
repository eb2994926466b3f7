// A program whose main returns, with 0, before GoogleTest sees its arguments (as a main that stops on a
// setup it cannot make might): asked for its cases, it lists none of them.
#include <gtest/gtest.h>

#include <cstdio>

TEST(Unlisted, NeverRuns) { EXPECT_EQ(1 + 1, 2); }

int main() {
    std::puts("setting up");
    return 0;
}
