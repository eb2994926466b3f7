// A structure with an operator<<, compared whole.
#include <gtest/gtest.h>

#include <ostream>

namespace cases {
struct Streamed {
    int amount = 0;
    bool operator==(const Streamed&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Streamed& s) { return os << "Streamed(" << s.amount << ')'; }
}  // namespace cases

TEST(PrinterCases, StreamOperator) { EXPECT_EQ(cases::Streamed{1}, cases::Streamed{1}); }
