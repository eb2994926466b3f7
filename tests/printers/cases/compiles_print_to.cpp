// A structure with a PrintTo of its own namespace, made with testprint::Fields, compared whole.
#include <gtest/gtest.h>

namespace cases {
struct Row {
    int amount = 0;
    bool operator==(const Row&) const = default;
};
void PrintTo(const Row& row, std::ostream* os) { testprint::Fields(os, "Row")("amount", row.amount); }
}  // namespace cases

TEST(PrinterCases, PrintTo) { EXPECT_EQ(cases::Row{1}, cases::Row{1}); }
