#include <gtest/gtest.h>

#include <ostream>

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/text/number_text.h"
#include "platform/locale_text.h"

namespace {
namespace number_text_test {

namespace {

// Blanks written as "·" in the tables below, for readability.
QString field(const char* dotted) { return QString::fromUtf8(dotted).replace(QChar(0x00B7), QLatin1Char(' ')); }

const QString kBlank11(11, QLatin1Char(' '));

class HelpersNumberText : public ::testing::Test {
protected:
    void SetUp() override { resetNumericSettings(); }
    void TearDown() override { resetNumericSettings(); }
};

}  // namespace

TEST_F(HelpersNumberText, MroundRoundsHalfAwayFromZeroWithTheNudge) {
    const struct {
        double x;
        int n;
        double expected;
    } cases[] = {
        {2.5, 0, 3.0},
        {2.4, 0, 2.0},
        {2.7, 0, 3.0},
        {1.005, 2, 1.01},    // 100.49999999999999 lies within 1e-10 of the half
        {0.125, 2, 0.13},
        {1.155, 2, 1.16},
        {2.675, 2, 2.68},
        {1.0049, 2, 1.0},    // clearly below the half
        {0.0, 3, 0.0},
        {123.456789, 4, 123.4568},
        {0.000049, 4, 0.0},
        {0.00005, 4, 0.0001},
        {1234.5, -1, 1230.0},
        {1235.0, -1, 1240.0},
        {0.1 + 0.2, 14, 0.3},
        {1e17, 3, 1e17},     // no fraction left to round
        // Negative values round symmetrically.
        {-2.5, 0, -3.0},
        {-2.7, 0, -3.0},
        {-2.4, 0, -2.0},
        {-1.15, 2, -1.15},   // -114.99999999999999 is nudged to the half, then away from zero
        {-1.005, 2, -1.01},
        {-0.125, 2, -0.13},
        {-0.004, 2, 0.0},
    };
    for (const auto& c : cases) {
        const double got = MROUND(c.x, c.n);
        EXPECT_EQ(got, c.expected) << "MROUND(" << c.x << ", " << c.n << ")";
        EXPECT_FALSE(std::signbit(got) && got == 0.0) << "negative zero for " << c.x;
        EXPECT_EQ(MROUND(-c.x, c.n), -c.expected) << "symmetry at " << c.x;
    }
}

TEST_F(HelpersNumberText, MroundPassesNonFiniteValuesAndHonoursTheZeroTolerance) {
    EXPECT_TRUE(std::isnan(MROUND(std::nan(""), 2)));
    EXPECT_EQ(MROUND(INFINITY, 2), INFINITY);
    EXPECT_EQ(MROUND(-INFINITY, 2), -INFINITY);
    EXPECT_EQ(MROUND(1e300, 4), 1e300);

    // 5e-16 is half a unit at 15 decimals: exact comparison rounds it up, under the solve tolerance it
    // is zero.
    EXPECT_EQ(MROUND(5e-16, 15), 1e-15);
    ScopedNumericSettings solve(kSolveRealTolerance, kSolveIntegerDigits);
    EXPECT_EQ(MROUND(5e-16, 15), 0.0);
    EXPECT_EQ(MROUND(2e-15, 15), 2e-15);
}

TEST_F(HelpersNumberText, FloatEqualComparesAtNDecimals) {
    const struct {
        double a, b;
        int n;
        bool equal;
    } cases[] = {
        {1.004, 1.0, 2, true},   // 0.004 gives 0.00, below 0.01
        {1.006, 1.0, 2, false},  // 0.006 rounds to 0.01
        {1.0, 1.004, 2, true},
        {2.0, 2.0, 0, true},
        {2.4, 2.0, 0, true},
        {2.6, 2.0, 0, false},
        {-1.5, -1.5, 4, true},
        {0.1 + 0.2, 0.3, 14, true},
        {1.0, 1.00001, 4, true},
        {1.0, 1.0001, 4, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FLOATEQUAL(c.a, c.b, c.n), c.equal) << c.a << " vs " << c.b << " at " << c.n;
}

TEST_F(HelpersNumberText, NormalisersGiveElevenCharacterFields) {
    enum Fn { S1, S2, S3 };
    const struct {
        Fn fn;
        const char* typed;
        int n;
        int display;  // -1: the default
        const char* expected;
    } cases[] = {
        {S1, "12,345", 2, -1, "······12.34"},
        {S1, "·1,5·", 2, -1, "·······1.50"},
        {S1, "-,5", 2, -1, "······-0.50"},
        {S1, "5-3", 2, -1, "······53.00"},
        {S1, "1.2.3", 2, -1, "·······1.23"},
        {S1, "007", 0, -1, "··········7"},
        {S1, "-007", 0, -1, "·······-007"},
        {S1, "000", 2, -1, "·······0.00"},
        {S1, "0.5", 2, -1, "·······0.50"},
        {S1, "1.000", 0, -1, "··········1"},
        {S1, "0", 2, -1, "·······0.00"},
        {S1, "abc", 2, -1, "···········"},
        {S1, "", 2, -1, "···········"},
        {S1, "···", 2, -1, "···········"},
        {S1, "-", 0, -1, "··········-"},
        {S1, "-", 2, -1, "······-0.00"},
        // With 0 decimals the fraction is cut as with any other count: the number keeps its size.
        {S1, "12,999", 0, -1, "·········12"},
        {S1, "2999,7", 0, -1, "·······2999"},
        {S1, "12.5", 0, -1, "·········12"},
        {S1, "-12,5", 0, -1, "········-12"},
        {S1, "1.2.3", 0, -1, "··········1"},
        {S1, "-,5", 0, -1, "··········0"},
        {S1, "-0.5", 0, -1, "··········0"},
        {S1, ",5", 0, -1, "··········0"},
        {S2, "2999,7", 0, 0, "·······2999"},
        {S2, "-2999.7", 0, 0, "·······2999"},
        {S3, "2999,7", 0, 0, "·······2999"},
        {S3, "-2999.7", 0, 0, "······-2999"},
        {S3, "-2999,7", 0, 2, "···-2999.00"},
        {S1, "1.239", 2, -1, "·······1.23"},  // cut, never rounded
        {S1, "--5", 1, -1, "·······-5.0"},
        {S1, "12a3,4x", 1, -1, "······123.4"},
        {S2, "-2,45", 2, -1, "·····2.4500"},
        {S3, "-2,45", 2, -1, "····-2.4500"},
        {S2, "1,23456", 6, -1, "·····1.2346"},
        {S2, "1.5", 3, 3, "······1.500"},
        {S2, "12.5", 0, 0, "·········12"},
        {S3, "1.000", 0, -1, "·····1.0000"},
        {S2, "1,155", 3, 2, "·······1.16"},
        {S3, "1·2,5", 1, -1, "····12.5000"},
        {S3, "-", 2, -1, "·····0.0000"},
        {S2, "abc", 2, -1, "···········"},
        {S3, "", 2, -1, "···········"},
        {S2, "1,239", 2, -1, "·····1.2300"},  // cut to n before any rounding
        {S3, "-0,00001", 6, -1, "·····0.0000"},  // rounds to zero: no "-"
        // Negative values round symmetrically.
        {S3, "-1,155", 3, 2, "······-1.16"},
        {S3, "-1,15", 2, -1, "····-1.1500"},
        {S3, "-1,23456", 6, -1, "····-1.2346"},
    };
    for (const auto& c : cases) {
        const QString typed = field(c.typed);
        QString got;
        switch (c.fn) {
        case S1: got = SDAYA(typed, c.n); break;
        case S2: got = c.display < 0 ? SDAYA2(typed, c.n) : SDAYA2(typed, c.n, c.display); break;
        case S3: got = c.display < 0 ? SDAYA3(typed, c.n) : SDAYA3(typed, c.n, c.display); break;
        }
        const char* name = c.fn == S1 ? "SDAYA" : c.fn == S2 ? "SDAYA2" : "SDAYA3";
        EXPECT_EQ(got, field(c.expected)) << name << "(\"" << c.typed << "\", " << c.n << ", " << c.display << ")";
        EXPECT_EQ(got.size(), 11) << name << "(\"" << c.typed << "\")";
    }
}

namespace {

// numberField's contract, written out: MROUND to the decimals, the fixed-point text of the result,
// right-aligned; fewer decimals while it is too wide; '*' when not even the whole part fits.
QString roundedFieldByItsRule(double value, int width, int decimals) {
    for (int d = decimals; d >= 0; --d) {
        const QString text = platform::fixedText(MROUND(value, d), d);
        if (text.size() <= width) return text.rightJustified(width, QLatin1Char(' '));
    }
    return QString(width, QLatin1Char('*'));
}

}  // namespace

TEST_F(HelpersNumberText, NumberFieldsAreTheTextOfTheRoundedValue) {
    // Values that sit on the edges of the rounding: halves and values a hair below them (which the
    // nudge rounds up), negatives that round to zero, scaled values near 2^50 and 2^52, more than 15
    // decimals, and the solve tolerance that makes tiny values zero.
    std::vector<double> values = {0.0, -0.0, 0.5, 1.005, 2.675, 0.125, -0.125, -1.15, 1.0049, 123.4565, 99.9995,
                                  -99.9995, 999999.9995, 0.0004, -0.0004, -0.00049999999, 5e-16, 2e-15, 14.1828846,
                                  1125899906.842624, 1125899906.8426235, 4503599627.370496, 1e17, -1e17, 123456789012.0,
                                  0.1 + 0.2, 1e-300, std::nextafter(0.5, 0.0), std::nextafter(2.5, 3.0)};
    // And a seeded spread over the magnitudes a report holds, with halves made exact at some decimals.
    std::uint64_t state = 67;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) * 0x1p-53;
    };
    for (int i = 0; i < 4000; ++i) {
        const double magnitude = std::pow(10.0, static_cast<int>(next() * 14.0) - 5);
        double v = next() * magnitude;
        if (i % 4 == 0) v = (std::floor(v * 1000.0) + 0.5) / 1000.0;  // a half at 3 decimals, as near as a double is
        values.push_back(i % 3 == 0 ? -v : v);
    }
    const struct {
        int width, decimals;
    } layouts[] = {{11, 3}, {11, 4}, {10, 2}, {11, 0}, {3, 0}, {6, 2}, {20, 9}, {30, 15}, {32, 18}};
    for (const bool solveTolerance : {false, true}) {
        ScopedNumericSettings settings;
        if (solveTolerance) numericSettings().realTolerance = kSolveRealTolerance;
        for (const double v : values)
            for (const auto& l : layouts)
                ASSERT_EQ(numberField(v, l.width, l.decimals), roundedFieldByItsRule(v, l.width, l.decimals))
                    << v << " width " << l.width << " decimals " << l.decimals << " solve tolerance " << solveTolerance;
    }
}

TEST_F(HelpersNumberText, TooWideNumbersFitTheFieldOrGiveNoValue) {
    const struct {
        int fn;  // 1, 2, 3
        const char* typed;
        int n;
        const char* expected;
    } cases[] = {
        {1, "12345678,123", 2, "12345678.12"},   // exactly 11
        {1, "123456789,123", 2, "123456789.1"},  // fraction digits give way
        {1, "1234567890,5", 2, "·1234567890"},   // the point goes with its last digit
        {1, "12345678901", 0, "12345678901"},
        {1, "123456789012", 0, "···········"},   // the whole part cannot fit: no value, never a cut number
        {1, "-12345678901", 0, "···········"},
        {2, "1234567,5", 2, "1234567.500"},      // fewer decimals than the display decimals
        {3, "-1234567,55", 2, "-1234567.55"},
        {3, "-123456789,4", 1, "·-123456789"},
        {2, "123456789012", 0, "···········"},
    };
    for (const auto& c : cases) {
        const QString typed = field(c.typed);
        const QString got = c.fn == 1 ? SDAYA(typed, c.n) : c.fn == 2 ? SDAYA2(typed, c.n) : SDAYA3(typed, c.n);
        EXPECT_EQ(got, field(c.expected)) << c.fn << " " << c.typed;
        EXPECT_EQ(got.size(), 11);
    }
}

TEST_F(HelpersNumberText, EditFiltersKeepOnlyNumberCharacters) {
    const struct {
        const char* typed;
        const char* one;
        const char* two;
    } cases[] = {
        {"·-12,5a·", "-12,5", "12,5"},
        {"", "", ""},
        {"abc", "", ""},
        {"1·2", "12", "12"},
        {"-1-2.3,4", "-1-2.3,4", "12.3,4"},
        {"٣4", "4", "4"},  // digits of other scripts are not number characters here
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CHGALPHA1(field(c.typed)), field(c.one)) << c.typed;
        EXPECT_EQ(CHGALPHA2(field(c.typed)), field(c.two)) << c.typed;
    }
}

TEST_F(HelpersNumberText, TextIsTheSameWhateverTheLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(SDAYA2(QStringLiteral("1234,5"), 2), QStringLiteral("  1234.5000"));
    EXPECT_EQ(SDAYA3(QStringLiteral("-0,5"), 1), QStringLiteral("    -0.5000"));
    EXPECT_EQ(shortestNumberText(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(defaultWidthNumberText(1234.5, 2), QStringLiteral("      1234.50"));
    EXPECT_EQ(numberTextValue(QStringLiteral("1234.5")), 1234.5);
    QLocale::setDefault(before);
}

TEST_F(HelpersNumberText, NumberTextValueReadsFieldsAndTypedText) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"······12.34", 12.34}, {"···········", 0.0}, {"", 0.0},       {"····-0.50*", -0.5},
        {"*··1.5", 1.5},        {"12abc", 12.0},     {"-", 0.0},      {".", 0.0},
        {".5", 0.5},            {"-.5", -0.5},       {"+3", 3.0},     {"1.2.3", 1.2},
        {"abc", 0.0},           {"1e5", 1.0},
    };
    for (const auto& c : cases) EXPECT_EQ(numberTextValue(field(c.text)), c.value) << c.text;
}

TEST_F(HelpersNumberText, NumberTextValueReadsMarksBlanksAndLongTexts) {
    const QString longDigits = QString(70, QLatin1Char('9'));
    const struct {
        QString text;
        double value;
    } cases[] = {
        {QStringLiteral("1*2"), 12.0},
        {QStringLiteral("1 *2"), 1.0},
        {QStringLiteral("- 5"), 0.0},
        {QStringLiteral("5."), 5.0},
        {QStringLiteral("-."), 0.0},
        {QStringLiteral("\t 7.25"), 7.25},
        {QStringLiteral("\u00a0 3.5"), 3.5},  // a no-break space is a blank too
        {QStringLiteral("\u0663"), 0.0},      // a digit of another script is no digit
        {QStringLiteral("   -12.5000*"), -12.5},
        {QStringLiteral("*-*1.5"), -1.5},
        {QStringLiteral("   ") + longDigits, longDigits.toDouble()},
        {QStringLiteral("0.") + QString(80, QLatin1Char('0')) + QStringLiteral("1"), 1e-81},
        {QStringLiteral("1") + QString(400, QLatin1Char('0')), 0.0},  // beyond a double: 0, as no number
    };
    for (const auto& c : cases) EXPECT_EQ(numberTextValue(c.text), c.value) << qPrintable(c.text);
    EXPECT_TRUE(std::signbit(numberTextValue(QStringLiteral("  -0.0000"))));
}

TEST_F(HelpersNumberText, NumberTextValueEqualsQtsReadingOfEveryPlainNumber) {
    // Plain number texts of every length and scale: the value is bit for bit what QString::toDouble
    // reads from the trimmed text.
    std::uint32_t state = 12345;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int k = 0; k < 20000; ++k) {
        QString digits = QString::number(next() % 100000000u);
        const int point = static_cast<int>(next() % (digits.size() + 1));
        QString text = digits.left(point) + QLatin1Char('.') + digits.mid(point);
        if (next() % 3 == 0) text.prepend(QLatin1Char('-'));
        const QString field = text.rightJustified(11, QLatin1Char(' '));
        bool ok = false;
        const double expected = text.toDouble(&ok);
        ASSERT_TRUE(ok) << qPrintable(text);
        ASSERT_EQ(numberTextValue(field), expected) << qPrintable(field);
    }
}

TEST_F(HelpersNumberText, SettingsAreRestoredOnEveryWayOut) {
    const NumericSettings defaults = numericSettings();
    EXPECT_EQ(defaults.integerDigits, NumericSettings::kDefaultIntegerDigits);
    EXPECT_EQ(defaults.realTolerance, NumericSettings::kDefaultRealTolerance);

    {
        ScopedNumericSettings solve(kSolveRealTolerance, kSolveIntegerDigits);
        EXPECT_EQ(numericSettings().realTolerance, 1e-15);
        EXPECT_EQ(numericSettings().integerDigits, 8);
        EXPECT_EQ(solve.previous().integerDigits, defaults.integerDigits);
        {
            // Nested guards unwind in order.
            ScopedNumericSettings inner(0.5, 3);
            EXPECT_EQ(numericSettings().integerDigits, 3);
        }
        EXPECT_EQ(numericSettings().integerDigits, 8);
        EXPECT_EQ(numericSettings().realTolerance, 1e-15);
    }
    EXPECT_EQ(numericSettings().integerDigits, defaults.integerDigits);
    EXPECT_EQ(numericSettings().realTolerance, defaults.realTolerance);

    // An exception leaving the scope restores them too.
    try {
        ScopedNumericSettings solve(kSolveRealTolerance, kSolveIntegerDigits);
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(numericSettings().integerDigits, defaults.integerDigits);
    EXPECT_EQ(numericSettings().realTolerance, defaults.realTolerance);

    // The saving form keeps whatever the code in the scope sets.
    {
        ScopedNumericSettings keep;
        numericSettings().integerDigits = 5;
        numericSettings().realTolerance = 0.25;
    }
    EXPECT_EQ(numericSettings().integerDigits, defaults.integerDigits);
    EXPECT_EQ(numericSettings().realTolerance, defaults.realTolerance);
}

TEST_F(HelpersNumberText, EqualityAndDefaultWidthFollowTheSettings) {
    EXPECT_FALSE(realsEqual(1.0, 1.0 + 1e-16 * 4));
    EXPECT_FALSE(realIsZero(1e-16));
    EXPECT_TRUE(realIsZero(0.0));
    EXPECT_TRUE(realIsZero(-0.0));
    EXPECT_EQ(defaultWidthNumberText(12.5, 2), QStringLiteral("        12.50"));  // 10 + 3
    EXPECT_EQ(defaultWidthNumberText(7, 0), QStringLiteral("         7"));
    {
        ScopedNumericSettings solve(kSolveRealTolerance, kSolveIntegerDigits);
        EXPECT_TRUE(realsEqual(1.0, 1.0 + 1e-16 * 4));
        EXPECT_TRUE(realIsZero(1e-16));
        EXPECT_TRUE(realIsZero(-9e-16));
        EXPECT_FALSE(realIsZero(2e-15));
        EXPECT_FALSE(realsEqual(0.1, 0.2));
        EXPECT_EQ(defaultWidthNumberText(12.5, 2), QStringLiteral("      12.50"));  // 8 + 3
        EXPECT_EQ(defaultWidthNumberText(-3, 0), QStringLiteral("      -3"));
        EXPECT_EQ(defaultWidthNumberText(123456789.0, 0), QStringLiteral("********"));
        EXPECT_EQ(defaultWidthNumberText(-0.001, 2), QStringLiteral("       0.00"));
    }
}

}  // namespace number_text_test
}  // namespace
