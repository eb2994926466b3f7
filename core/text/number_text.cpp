#include "core/text/number_text.h"

#include <QByteArray>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/locale_text.h"

namespace {

constexpr int kFieldWidth = 11;

NumericSettings g_settings;

const QString kBlankField = QString(kFieldWidth, QLatin1Char(' '));

// Exact powers of ten 10^0 .. 10^22 (every one is representable as a double).
constexpr std::array<double, 23> kPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// realIsZero's test, inline for the roundings in this file, which run for every number of a report
// (realIsZero is an exported function, called through the PLT from here too).
inline bool withinZeroTolerance(double a) { return a == 0.0 || std::fabs(a) < g_settings.realTolerance; }

double powerOfTen(int n) {
    return n <= 22 ? kPowersOfTen[static_cast<size_t>(n)] : std::pow(10.0, n);
}

// The whole number a scaled non-negative value s rounds to: half away from zero, where s lying less
// than 1e-10 below the next half also rounds up. s is finite and below 2^52.
double roundScaled(double s) {
    const double f = s - std::trunc(s);
    double w = s - f;
    const double t = f - 0.5;
    if (t > 0.0 || std::fabs(t) < 1e-10) w += 1.0;
    return w;
}

// Rounding of a non-negative value; see MROUND.
double roundMagnitude(double ax, int n) {
    // A negative count of decimals rounds to tens, hundreds, ...: scale by division and multiply back,
    // which keeps the integral results exact.
    const bool negative = n < 0;
    const double d = powerOfTen(negative ? -n : n);
    const double s = negative ? ax / d : ax * d;
    // From 2^52 on a double has no fraction left: the value is already at n decimals.
    if (!std::isfinite(s) || s >= 4503599627370496.0) return ax;
    const double w = roundScaled(s);
    // w is a whole number below 2^53 and d an exact power of ten, so the quotient is the double nearest
    // to the decimal result: no representation noise is left to round away.
    return negative ? w * d : w / d;
}

// The text of MROUND(value, decimals) with `decimals` decimals ("." point, "-" before a value below
// zero), written into `out` (room for platform::kScaledDigitsRoom characters) straight from the whole
// number MROUND divides by the power of ten: that quotient scaled back lies within a quarter of the
// whole number while it is below 2^50, so its text at these decimals holds exactly that number's digits.
// Answers the length, or -1 where this road does not hold (more than 15 decimals, a scaled value from
// 2^50 on, a value that is not finite): the caller then rounds and writes the usual way.
qsizetype roundedDigits(double value, int decimals, char* out) {
    if (decimals < 0 || decimals > 15) return -1;
    unsigned long long n = 0;
    if (!withinZeroTolerance(value)) {
        const double s = std::fabs(value) * kPowersOfTen[static_cast<size_t>(decimals)];
        if (!(s < 1125899906842624.0)) return -1;  // 2^50; also NaN and infinities
        const double w = roundScaled(s);
        if (!(w < 1125899906842624.0)) return -1;
        n = static_cast<unsigned long long>(w);
    }
    return platform::scaledDigits(n, decimals, value < 0.0 && n != 0, out);
}

QString trimmedText(const QString& text) { return text.trimmed(); }

QString keepOnly(const QString& text, QLatin1StringView allowed) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() < 128 && allowed.contains(c)) out += c;
    return out;
}

// Steps shared by the three normalisers. Returns the normalised text (not padded) or a null QString
// when the typed text holds no number character.
QString normalise(const QString& typed, int n, bool withSign) {
    QString t = trimmedText(typed);
    if (t.isEmpty()) return {};
    t.replace(QLatin1Char(','), QLatin1Char('.'));

    if (withSign && t.contains(QLatin1Char('-'))) {
        const bool leading = t.startsWith(QLatin1Char('-'));
        t.remove(QLatin1Char('-'));
        if (leading) t.prepend(QLatin1Char('-'));
    }
    t = keepOnly(t, withSign ? QLatin1StringView("-.0123456789") : QLatin1StringView(".0123456789"));
    if (t.isEmpty()) return {};

    // Leading zeros; a leading "-" stops the removal.
    while (t.startsWith(QLatin1Char('0'))) {
        t.remove(0, 1);
        if (t.isEmpty()) {
            t = QStringLiteral("0");
            break;
        }
    }

    // The fraction is cut to n digits, with n = 0 as with any other n: "2999.7" keeps its size as 2999.
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    if (n > 0) {
        if (point >= 0) {
            const QString whole = t.left(point);
            QString fraction = t.mid(point + 1);
            fraction.remove(QLatin1Char('.'));
            if (fraction.size() > n)
                fraction.truncate(n);
            else
                fraction = fraction.leftJustified(n, QLatin1Char('0'));
            t = whole + QLatin1Char('.') + fraction;
        } else {
            t += QLatin1Char('.') + QString(n, QLatin1Char('0'));
        }
    } else if (point >= 0) {
        // A whole part without a digit above 0 is cut to 0 ("-.5" and "-0.5" -> "0").
        t.truncate(point);
        bool zero = true;
        for (const QChar c : t) zero = zero && (c == QLatin1Char('-') || c == QLatin1Char('0'));
        if (zero) t = QStringLiteral("0");
    }

    if (t.startsWith(QLatin1Char('.'))) t.prepend(QLatin1Char('0'));
    if (t.startsWith(QLatin1StringView("-."))) t.replace(0, 2, QStringLiteral("-0."));
    return t;
}

// Right-aligns a normalised text in the field. A text wider than the field loses fraction digits (and
// then its point) until it fits; when the whole part alone is too wide the field has no value, rather
// than holding a number cut to a different value.
QString toField(QString t) {
    if (t.size() > kFieldWidth) {
        const qsizetype point = t.indexOf(QLatin1Char('.'));
        if (point < 0 || point > kFieldWidth) return kBlankField;
        t.truncate(kFieldWidth);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t.rightJustified(kFieldWidth, QLatin1Char(' '));
}

// Writes a value with the display decimals as a field; see SDAYA2.
QString valueField(double value, int displayDecimals) {
    for (int decimals = displayDecimals; decimals >= 0; --decimals) {
        const double shown = decimals == displayDecimals ? value : MROUND(value, decimals);
        const QString text = platform::fixedText(shown, decimals);
        if (text.size() <= kFieldWidth) return text.rightJustified(kFieldWidth, QLatin1Char(' '));
    }
    return kBlankField;
}

QString roundedField(const QString& typed, int n, int displayDecimals, bool withSign) {
    const QString t = normalise(typed, n, withSign);
    if (t.isNull()) return kBlankField;
    if (displayDecimals < 0) displayDecimals = 0;
    const int decimals = std::min(n, displayDecimals);
    return valueField(MROUND(numberTextValue(t), decimals), displayDecimals);
}

}  // namespace

// ---- settings ------------------------------------------------------------------------------------

NumericSettings& numericSettings() { return g_settings; }

void resetNumericSettings() { g_settings = NumericSettings{}; }

ScopedNumericSettings::ScopedNumericSettings() : saved_(g_settings) {}

ScopedNumericSettings::ScopedNumericSettings(double realTolerance, int integerDigits) : saved_(g_settings) {
    g_settings.realTolerance = realTolerance;
    g_settings.integerDigits = integerDigits;
}

ScopedNumericSettings::~ScopedNumericSettings() { g_settings = saved_; }

bool realsEqual(double a, double b) { return a == b || std::fabs(a - b) < g_settings.realTolerance; }

bool realIsZero(double a) { return withinZeroTolerance(a); }

QString defaultWidthNumberText(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    const int width = std::max(1, g_settings.integerDigits) + (decimals > 0 ? decimals + 1 : 0);
    return platform::formatFixed(value, width, decimals, platform::FixedOverflow::Stars);
}

QString shortestNumberText(double number) {
    if (number == 0.0) return QStringLiteral("0");  // also for -0
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

namespace {

// The check of isPlainNumberText over any text whose characters read as char16_t.
template <typename Text>
bool plainNumberText(const Text& text, bool resultMark) {
    qsizetype i = 0;
    qsizetype end = text.size();
    const auto at = [&text](qsizetype k) { return char16_t(text.at(k).unicode()); };
    while (i < end && at(i) == u' ') ++i;
    while (end > i && at(end - 1) == u' ') --end;
    if (i == end) return true;
    if (resultMark && at(i) == u'*') ++i;
    if (i < end && (at(i) == u'-' || at(i) == u'+')) ++i;
    int digits = 0;
    int points = 0;
    for (; i < end; ++i) {
        const char16_t c = at(i);
        if (c >= u'0' && c <= u'9') ++digits;
        else if (c == u'.' && ++points == 1) continue;
        else return false;
    }
    return digits > 0;
}

}  // namespace

bool isPlainNumberText(const QString& text, bool resultMark) { return plainNumberText(text, resultMark); }

bool isPlainNumberText(QLatin1StringView text, bool resultMark) { return plainNumberText(text, resultMark); }

QString oddNumbersFirstLine() {
    return QStringLiteral("Sayı olması gereken bazı değerler sayı değil! Bu değerler aşağıdaki gibi okundu, "
                          "lütfen kontrol ediniz:");
}

QString oddNumbersWarning(const QList<OddNumberCell>& cells, int shown) {
    // Control characters are shown by name, so that the box says what the cell holds.
    auto visible = [](const QString& text) {
        QString out;
        for (const QChar c : text) {
            switch (c.unicode()) {
            case '\r': out += QStringLiteral("\\r"); break;
            case '\n': out += QStringLiteral("\\n"); break;
            case '\t': out += QStringLiteral("\\t"); break;
            case 0: out += QStringLiteral("\\0"); break;
            default: out += c.unicode() < 0x20 ? QChar(QLatin1Char('?')) : c;
            }
        }
        return out;
    };
    QStringList lines = {oddNumbersFirstLine()};
    for (qsizetype i = 0; i < cells.size() && i < shown; ++i) {
        const OddNumberCell& odd = cells[i];
        lines.append(QStringLiteral("%1, %2, %3: \"%4\" -> %5")
                         .arg(odd.file, odd.row, odd.field, visible(odd.text), shortestNumberText(odd.value)));
    }
    if (cells.size() > shown) lines.append(QStringLiteral("... ve %1 değer daha.").arg(cells.size() - shown));
    return lines.join(QStringLiteral("\r\n"));
}

namespace {

// The rule of numberTextValue on a copy of the text, for texts too long for the quick reading below.
double numberTextValueOfCopy(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('*'));
    t = t.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t.at(end) == QLatin1Char('-') || t.at(end) == QLatin1Char('+'))) ++end;
    const qsizetype digitsFrom = end;
    while (end < t.size() && t.at(end).isDigit() && t.at(end).unicode() < 128) ++end;
    if (end < t.size() && t.at(end) == QLatin1Char('.')) {
        ++end;
        while (end < t.size() && t.at(end).isDigit() && t.at(end).unicode() < 128) ++end;
    }
    const QString number = t.left(end);
    const QString digits = number.mid(digitsFrom);
    if (digits.isEmpty() || digits == QLatin1String(".")) return 0.0;
    bool ok = false;
    const double value = number.toDouble(&ok);  // C locale whatever the system locale
    return ok ? value : 0.0;
}

}  // namespace

namespace {

// numberTextValue's walk over any text whose characters read as char16_t; nullopt when the number is
// too long for its buffer or not read whole (the caller then reads a copy).
template <typename Text>
std::optional<double> leadingNumberValue(const Text& text) {
    // One walk over the text, without copies: "*" marks are passed over wherever they stand, blanks
    // before the number are skipped, then an optional sign, digits, "." and digits; the number's
    // characters go to a small buffer that is converted (correctly rounded, as QString::toDouble).
    constexpr qsizetype kLongest = 64;
    char number[kLongest];
    qsizetype length = 0;
    bool negative = false;
    enum { Leading, Integral, Fraction } part = Leading;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c(text.at(k));
        const char16_t u = c.unicode();
        if (u == u'*') continue;
        if (part == Leading) {
            if (c.isSpace()) continue;
            part = Integral;
            if (u == u'-' || u == u'+') {
                negative = u == u'-';
                continue;
            }
        }
        if (u >= u'0' && u <= u'9') {
            if (length == kLongest) return std::nullopt;
            number[length++] = static_cast<char>(u);
        } else if (u == u'.' && part == Integral) {
            if (length == kLongest) return std::nullopt;
            number[length++] = '.';
            part = Fraction;
        } else {
            break;
        }
    }
    if (length == 0 || (length == 1 && number[0] == '.')) return 0.0;
    const std::optional<double> value = platform::decimalValue(number, length);
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
}

}  // namespace

double numberTextValue(const QString& text) {
    const std::optional<double> value = leadingNumberValue(text);
    return value ? *value : numberTextValueOfCopy(text);
}

double numberTextValue(QLatin1StringView text) {
    const std::optional<double> value = leadingNumberValue(text);
    return value ? *value : numberTextValueOfCopy(QString(text));
}

// ---- rounding ------------------------------------------------------------------------------------

double MROUND(double x, int n) {
    if (std::isnan(x) || std::isinf(x)) return x;
    if (withinZeroTolerance(x)) return 0.0;
    const double r = roundMagnitude(std::fabs(x), n);
    if (r == 0.0) return 0.0;
    return x < 0.0 ? -r : r;
}

bool FLOATEQUAL(double a, double b, int n) {
    const double unit = n >= 0 ? 1.0 / powerOfTen(n) : powerOfTen(-n);
    return MROUND(std::fabs(a - b), n) < MROUND(unit, n);
}

// ---- normalisers and filters ---------------------------------------------------------------------

QString SDAYA(const QString& text, int n) {
    const QString t = normalise(text, n, true);
    return t.isNull() ? kBlankField : toField(t);
}

QString SDAYA2(const QString& text, int n, int displayDecimals) {
    return roundedField(text, n, displayDecimals, false);
}

QString SDAYA3(const QString& text, int n, int displayDecimals) {
    return roundedField(text, n, displayDecimals, true);
}

QString CHGALPHA1(const QString& text) { return keepOnly(trimmedText(text), QLatin1StringView("-.,0123456789")); }

QString CHGALPHA2(const QString& text) { return keepOnly(trimmedText(text), QLatin1StringView(".,0123456789")); }

qsizetype numberFieldDigits(double value, int width, int decimals, bool roundFirst, char* out, qsizetype size) {
    if (!std::isfinite(value) || width < 0 || width > size) return -1;
    for (int d = decimals; d >= 0; --d) {
        if (roundFirst) {
            char digits[platform::kScaledDigitsRoom];
            const qsizetype n = roundedDigits(value, d, digits);
            if (n > width) continue;
            if (n >= 0) {
                std::copy_n(digits, n, out);
                return n;
            }
        }
        const double v = roundFirst ? MROUND(value, d) : value;
        // A text wider than the field is none.
        const qsizetype n = platform::fixedTextChars(v, d, out, width);
        if (n >= 0) return n;
    }
    std::fill(out, out + width, '*');
    return width;
}

qsizetype numberFieldChars(double value, int width, int decimals, bool roundFirst, char* out, qsizetype size) {
    const qsizetype n = numberFieldDigits(value, width, decimals, roundFirst, out, size);
    if (n < 0) return -1;
    // Written at the start of the field, then moved right.
    std::memmove(out + (width - n), out, static_cast<std::size_t>(n));
    std::fill(out, out + (width - n), ' ');
    return width;
}

QString numberField(double value, int width, int decimals, bool roundFirst) {
    if (width <= 0) return {};
    if (!std::isfinite(value)) return QString(width, QLatin1Char('*'));
    QByteArray chars(width, Qt::Uninitialized);
    numberFieldChars(value, width, decimals, roundFirst, chars.data(), width);
    return QString::fromLatin1(chars);
}
