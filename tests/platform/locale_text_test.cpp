// Number, date and time text independent of the system locale.
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/locale_text.h"

using namespace platform;

namespace {

// Runs a test body under a locale with "," as decimal point and "." as group separator, so that any
// use of the system locale shows.
class LocaleTextUnderTurkishLocale : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }
    void TearDown() override { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

}  // namespace

TEST_F(LocaleTextUnderTurkishLocale, FixedFormattingTable) {
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    struct Case {
        double value;
        int width;
        int decimals;
        const char* text;
    } cases[] = {
        {3.14159, 11, 2, "       3.14"},
        {1234567.891, 11, 2, " 1234567.89"},  // no grouping
        {0.5, 11, 4, "     0.5000"},          // a zero before the point
        {-0.5, 6, 2, " -0.50"},
        {-0.004, 8, 2, "    0.00"},  // no "-0.00"
        {-0.0, 5, 1, "  0.0"},
        {12.5, 5, 0, "   13"},  // an exact tie rounds away from zero
        {-12.5, 5, 0, "  -13"},
        {2.675, 6, 2, "  2.67"},  // 2.675 is 2.67499999... in binary
        {1e6, 3, 0, "1000000"},   // wider than the field: whole
        {42, 0, 0, "42"},
        {7, 4, -1, "   7"},       // a negative count of decimals counts as 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.width, c.decimals), QString::fromLatin1(c.text))
            << c.value << " w" << c.width << " d" << c.decimals;
}

TEST(LocaleText, OverflowAndNonFiniteValues) {
    EXPECT_EQ(formatFixed(123456.0, 5, 1, FixedOverflow::Stars), "*****");
    EXPECT_EQ(formatFixed(123456.0, 5, 1, FixedOverflow::Widen), "123456.0");
    EXPECT_EQ(formatFixed(12.0, 5, 1, FixedOverflow::Stars), " 12.0");
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::quiet_NaN(), 4, 1), "****");
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::infinity(), 3, 0), "***");
    EXPECT_EQ(fixedText(-1.25, 1), "-1.3");
}

TEST_F(LocaleTextUnderTurkishLocale, ParseFixedAcceptsOnlyThePointForm) {
    EXPECT_EQ(parseFixed("  12.50 "), 12.5);
    EXPECT_EQ(parseFixed("-0.25"), -0.25);
    EXPECT_EQ(parseFixed("+3"), 3.0);
    EXPECT_EQ(parseFixed(".5"), 0.5);
    EXPECT_EQ(parseFixed("5."), 5.0);
    for (const char* bad : {"", "   ", "12,5", "1.234.5", "1e3", "abc", "-", ".", "1 2", "--1"})
        EXPECT_FALSE(parseFixed(QString::fromLatin1(bad)).has_value()) << bad;
    // Blanks of any kind around it, a tab or a line end included; digits of other scripts are no digits.
    EXPECT_EQ(parseFixed(QStringLiteral("\t7.25\r\n")), 7.25);
    EXPECT_EQ(parseFixed(QStringLiteral("\u00a0-.5")), -0.5);
    for (const QString& bad : {QStringLiteral("\u0663"), QStringLiteral("1\u0663"), QStringLiteral("+."),
                               QStringLiteral("-5.-"), QStringLiteral("5.\u00a0.")})
        EXPECT_FALSE(parseFixed(bad).has_value()) << qPrintable(bad);
}

TEST(LocaleText, DatesAndTimes) {
    EXPECT_EQ(formatDate(QDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(formatDate(QDate(999, 12, 31)), "31/12/0999");
    EXPECT_EQ(formatDate(QDate()), "  /  /    ");
    EXPECT_EQ(formatTime(QTime(7, 4, 9)), "07:04:09");
    EXPECT_EQ(formatTime(QTime(23, 59, 59, 999)), "23:59:59");
    EXPECT_EQ(formatTime(QTime()), "  :  :  ");

    EXPECT_EQ(parseDate(" 5/3/2024 "), QDate(2024, 3, 5));
    EXPECT_EQ(parseDate("29/02/2024"), QDate(2024, 2, 29));
    EXPECT_FALSE(parseDate("29/02/2023").isValid());
    EXPECT_FALSE(parseDate("2024-03-05").isValid());
    EXPECT_FALSE(parseDate("05/03/24").isValid());
    EXPECT_FALSE(parseDate("").isValid());
}

TEST(LocaleText, InstalledClockDrivesTodayAndNow) {
    const QString systemToday = todayText();
    EXPECT_EQ(systemToday, formatDate(QDate::currentDate()));  // may flip at midnight only
    FixedClock fixed(QDateTime(QDate(2023, 11, 2), QTime(8, 5, 3)));
    {
        ScopedClock scope(&fixed);
        EXPECT_EQ(todayText(), "02/11/2023");
        EXPECT_EQ(nowTimeText(), "08:05:03");
        fixed.set(QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0)));
        EXPECT_EQ(todayText(), "01/01/2024");
        EXPECT_EQ(&Clock::current(), &fixed);
    }
    EXPECT_NE(&Clock::current(), &fixed);
}
