// Number, date and time text independent of the system locale.
#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <locale.h>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/locale_text.h"

namespace {
namespace locale_text_test {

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

// The C library's correctly rounded reading of a decimal text, in the C locale whatever the environment
// names (a QApplication takes the C library's locale from it; a Turkish one reads "6.5" as 6).
double cLibraryValue(const std::string& text) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(text.c_str(), nullptr, c);
}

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
        // Exact ties go away from zero at every count of decimals, also where the digits carry over.
        {0.125, 0, 2, "0.13"},
        {-0.125, 0, 2, "-0.13"},
        {0.375, 0, 2, "0.38"},
        {0.25, 0, 1, "0.3"},
        {0.5, 0, 0, "1"},
        {-0.5, 3, 0, " -1"},
        {9.5, 0, 0, "10"},
        {-99.95, 0, 1, "-100.0"},  // not a tie in binary (99.9500000000000028...): up all the same
        {99.875, 0, 2, "99.88"},
        {999.5, 5, 0, " 1000"},
        {-9.75, 0, 1, "-9.8"},
        {4503599627370495.5, 0, 0, "4503599627370496"},  // the last tie a double can hold at 0 decimals
        {9.995, 0, 2, "9.99"},     // 9.99499999... in binary: no tie
        {1.0000000000000002, 0, 20, "1.00000000000000022204"},
        {1e300, 0, 2, "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160.00"},
        {-1e308, 0, 300, nullptr},  // wider than the buffer: the same text all the same
    };
    for (const auto& c : cases) {
        const QString expected = c.text ? QString::fromLatin1(c.text) : QString::number(c.value, 'f', c.decimals);
        EXPECT_EQ(formatFixed(c.value, c.width, c.decimals), expected) << c.value << " w" << c.width << " d" << c.decimals;
    }
}

// The text is Qt's own fixed form (exact rounding, ties away from zero) for values of every size, with
// halves, quarters and eighths among them so that ties come up at every count of decimals.
TEST(LocaleText, FixedTextIsQtsFixedForm) {
    std::mt19937_64 random(67);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 20), decimals(0, 8), eighths(-8000, 8000);
    // Values a few units in the last place beside a decimal half (k + 0.5) / 10^d, where the rounding
    // of the scaled value alone could go the wrong way.
    std::uniform_int_distribution<long long> halves(-5000000, 5000000);
    std::uniform_int_distribution<int> ulps(-3, 3);
    const auto besideHalf = [&](int d) {
        double value = (static_cast<double>(halves(random)) + 0.5) / std::pow(10.0, d);
        for (int k = ulps(random); k != 0; k += k > 0 ? -1 : 1)
            value = std::nextafter(value, k > 0 ? HUGE_VAL : -HUGE_VAL);
        return value;
    };
    for (int i = 0; i < 30000; ++i) {
        const int d = decimals(random);
        const double value = i % 3 == 0   ? std::ldexp(mantissa(random), exponent(random) * 2)
                             : i % 3 == 1 ? eighths(random) / 8.0
                                          : besideHalf(d);
        ASSERT_EQ(formatFixed(value, 0, d), QString::number(value, 'f', d).replace(QRegularExpression("^-(?=[0.]*$)"), ""))
            << value << " d" << d;
    }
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

// The quick reading of short texts and the general one of long texts give the correctly rounded value
// (the C library's) for texts of every length, leading and trailing zeros and a point anywhere; the
// bytes of a numeric field read as the same text does.
TEST(LocaleText, DecimalTextsReadCorrectlyRounded) {
    std::mt19937_64 random(68);
    std::uniform_int_distribution<int> length(1, 30), digit(0, 9), coin(0, 3);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int n = length(random);
        for (int k = 0; k < n; ++k) text += char('0' + (coin(random) == 0 ? 0 : digit(random)));
        if (coin(random) != 0) text.insert(std::size_t(std::uniform_int_distribution<int>(0, n)(random)), 1, '.');
        const std::optional<double> quick = decimalValue(text.data(), qsizetype(text.size()));
        ASSERT_TRUE(quick.has_value()) << text;
        ASSERT_EQ(*quick, cLibraryValue(text)) << text;
        const std::string field = "  -" + text + " ";
        ASSERT_EQ(parseFixed(field.data(), qsizetype(field.size())), -*quick) << field;
    }
    for (const char* bad : {"", ".", "..5", "1.2.3", "1e5", "-1", " 1", "12a"})
        EXPECT_FALSE(decimalValue(bad, qsizetype(std::strlen(bad))).has_value()) << bad;
    for (const char* bad : {"", "   ", "+.", "1 2", "*****"})
        EXPECT_FALSE(parseFixed(bad, qsizetype(std::strlen(bad))).has_value()) << bad;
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

}  // namespace locale_text_test
}  // namespace
