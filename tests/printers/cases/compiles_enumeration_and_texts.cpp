// A scoped enumeration (printed by its enumerator's name), Qt's texts and bytes, and a pointer to a
// structure without a printer (printed by its address), each compared.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <memory>

namespace {
enum class Side { Left, Right };
struct Plain {
    int amount = 0;
};
}  // namespace

TEST(PrinterCases, EnumerationTextsPointer) {
    EXPECT_EQ(Side::Left, Side::Left);
    EXPECT_EQ(QStringLiteral("Mısır"), QStringLiteral("Mısır"));
    EXPECT_EQ(QByteArray("a\r\n"), QByteArray("a\r\n"));
    const auto plain = std::make_unique<Plain>();
    EXPECT_NE(plain, nullptr);
}
