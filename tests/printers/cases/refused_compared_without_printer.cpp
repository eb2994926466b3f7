// A structure with no PrintTo and no operator<<, compared whole: GoogleTest would print it as a dump of
// its bytes, so the comparison does not compile.
#include <gtest/gtest.h>

namespace {
struct Plain {
    int amount = 0;
    bool operator==(const Plain&) const = default;
};
}  // namespace

TEST(PrinterCases, ComparedWithoutPrinter) { EXPECT_EQ(Plain{1}, Plain{1}); }
