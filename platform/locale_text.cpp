#include "platform/locale_text.h"

#include "platform/ascii_bytes.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace platform {
namespace {

const Clock* g_clock = nullptr;

bool allZeroDigits(const QString& text) {
    for (QChar c : text)
        if (c.isDigit() && c != QLatin1Char('0')) return false;
    return true;
}

// Writes `value` with `decimals` decimals into `out`; returns the length, or -1 when it does not fit.
// std::to_chars rounds an exact tie to the even digit; a tie goes away from zero here. A double is a
// tie at d decimals exactly when value * 2^(d+1) is an odd integer: its text with d + 1 decimals is then
// exact and ends in 5, which is dropped and the rest counted one up.
qsizetype fixedDigits(double value, int decimals, char* out, size_t size) {
    const double scaled = std::ldexp(value, decimals + 1);
    const bool tie = scaled == std::trunc(scaled) && std::fabs(std::fmod(scaled, 2.0)) == 1.0;
    const std::to_chars_result written =
        std::to_chars(out, out + size - 1, value, std::chars_format::fixed, tie ? decimals + 1 : decimals);
    if (written.ec != std::errc()) return -1;
    qsizetype length = written.ptr - out;
    if (!tie) return length;
    --length;                                       // the 5
    if (decimals == 0) --length;                    // and the point before it
    qsizetype i = length - 1;
    for (; i >= 0; --i) {
        if (out[i] == '.') continue;
        if (out[i] == '-') break;
        if (out[i] != '9') {
            ++out[i];
            return length;
        }
        out[i] = '0';
    }
    // Carried past the first digit: a 1 before it (the buffer keeps one place free for it).
    const qsizetype first = i + 1;
    std::memmove(out + first + 1, out + first, static_cast<size_t>(length - first));
    out[first] = '1';
    return length + 1;
}

// The same digits without the general conversion, for the values reports and tables mostly hold: at
// most 9 decimals and below 2^50 once scaled. The scaled value |value| * 10^d is one rounding away from
// the exact product (at most 2^-53 of it), so wherever its fraction lies clearly off one half the nearest
// whole number of the two is the same; near a half (a tie or close to one) it answers -1 and the exact
// conversion decides.
qsizetype quickFixedDigits(double value, int decimals, char* out) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals > 9) return -1;
    const double scaled = std::fabs(value) * kPowers[decimals];
    if (!(scaled < 1125899906842624.0)) return -1;  // 2^50
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;  // exact below 2^52
    if (std::fabs(fraction - 0.5) <= scaled * 0x1p-51 + 0x1p-60) return -1;
    const auto n = static_cast<unsigned long long>(whole) + (fraction > 0.5 ? 1u : 0u);
    return scaledDigits(n, decimals, value < 0.0, out);  // the "-" is dropped below when every digit is 0
}

}  // namespace

qsizetype scaledDigits(unsigned long long scaled, int decimals, bool negative, char* out) {
    // Written from the last digit backwards at the end of a buffer: the decimals, the point, then at
    // least one integral digit, then copied out in one piece.
    char digits[kScaledDigitsRoom];
    char* const end = digits + kScaledDigitsRoom;
    char* p = end;
    for (int k = 0; k < decimals; ++k, scaled /= 10) *--p = static_cast<char>('0' + scaled % 10);
    if (decimals > 0) *--p = '.';
    do {
        *--p = static_cast<char>('0' + scaled % 10);
        scaled /= 10;
    } while (scaled != 0);
    if (negative) *--p = '-';
    const qsizetype length = end - p;
    std::memcpy(out, p, static_cast<std::size_t>(length));
    return length;
}

qsizetype fixedTextChars(double value, int decimals, char* out, qsizetype size) {
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(value)) return -1;
    // The C locale form ("." and no grouping), rounded from the exact binary value with an exact tie
    // going away from zero, written into a buffer on the stack. Reports write thousands of these.
    char digits[512];
    qsizetype length = quickFixedDigits(value, decimals, digits);
    if (length < 0) length = fixedDigits(value, decimals, digits, sizeof digits);
    if (length < 0) return -1;
    const char* begin = digits;
    if (*begin == '-' && std::all_of(begin + 1, begin + length, [](char c) { return c == '0' || c == '.'; })) {
        ++begin;
        --length;
    }
    if (length > size) return -1;
    std::memcpy(out, begin, static_cast<std::size_t>(length));
    return length;
}

QString formatFixed(double value, int width, int decimals, FixedOverflow overflow) {
    if (decimals < 0) decimals = 0;
    if (width < 0) width = 0;
    if (!std::isfinite(value)) return QString(qMax(width, 1), QLatin1Char('*'));
    char digits[512];
    const qsizetype length = fixedTextChars(value, decimals, digits, sizeof digits);
    if (length < 0) {
        // Wider than the buffer (a huge value with many decimals).
        QString text = QString::number(value, 'f', decimals);
        if (text.startsWith(QLatin1Char('-')) && allZeroDigits(text)) text.remove(0, 1);
        if (text.size() > width && width > 0 && overflow == FixedOverflow::Stars) return QString(width, QLatin1Char('*'));
        return text.rightJustified(width, QLatin1Char(' '));
    }
    if (length > width && width > 0 && overflow == FixedOverflow::Stars) return QString(width, QLatin1Char('*'));
    // The padded text in one allocation.
    const qsizetype blanks = std::max<qsizetype>(0, width - length);
    QString text(blanks + length, Qt::Uninitialized);
    QChar* out = text.data();
    std::fill(out, out + blanks, QLatin1Char(' '));
    for (qsizetype i = 0; i < length; ++i) out[blanks + i] = QLatin1Char(digits[i]);
    return text;
}

QString fixedText(double value, int decimals) { return formatFixed(value, 0, decimals); }

std::optional<double> decimalValue(const char* text, qsizetype length) {
    // Up to 15 significant digits and 22 decimals both the digits as a whole number and the power of
    // ten are exact doubles, and one division of them is the correctly rounded value (the usual quick
    // road of decimal conversion); longer texts go through the general conversion.
    unsigned long long whole = 0;
    int digits = 0, decimals = 0, points = 0;
    bool significant = false;
    for (qsizetype i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '.') {
            if (++points > 1) return std::nullopt;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        decimals += points;
        significant = significant || c != '0';
        digits += significant;
        whole = whole * 10 + static_cast<unsigned>(c - '0');
        if (digits > 15) {
            // Checked to the end first: still the form, only too long for the quick road.
            for (qsizetype k = i + 1; k < length; ++k)
                if ((text[k] < '0' || text[k] > '9') && (text[k] != '.' || ++points > 1)) return std::nullopt;
            double value = 0.0;
            const std::from_chars_result read = std::from_chars(text, text + length, value, std::chars_format::fixed);
            if (read.ec != std::errc() || read.ptr != text + length) return std::nullopt;
            return value;
        }
    }
    if (length == points) return std::nullopt;  // no digit at all
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (decimals > 22) {
        double value = 0.0;
        const std::from_chars_result read = std::from_chars(text, text + length, value, std::chars_format::fixed);
        if (read.ec != std::errc() || read.ptr != text + length) return std::nullopt;
        return value;
    }
    return static_cast<double>(whole) / kPowers[decimals];
}

std::optional<double> parseFixed(const char* text, qsizetype length) {
    // The form [+-]digits[.digits] or [+-].digits between blanks, as QString::trimmed() knows them in
    // Latin-1.
    const QByteArrayView number = trimmedBytes(QByteArrayView(text, length), Blanks::Latin1Space);
    qsizetype from = 0;
    bool negative = false;
    if (!number.isEmpty() && (number[0] == '+' || number[0] == '-')) negative = number[from++] == '-';
    const std::optional<double> value = decimalValue(number.data() + from, number.size() - from);
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
}

std::optional<double> parseFixed(const QString& text) {
    // Only ASCII can be the form; the text's characters as bytes, on the stack for field-sized texts.
    const QString t = text.trimmed();
    char buffer[64];
    std::string longer;
    char* bytes = buffer;
    if (t.size() > qsizetype(sizeof buffer)) {
        longer.resize(static_cast<std::size_t>(t.size()));
        bytes = longer.data();
    }
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c >= 0x80) return std::nullopt;
        bytes[i] = static_cast<char>(c);
    }
    return parseFixed(bytes, t.size());
}

namespace {

// `value` with at least `width` digits (zeros before it) after `text`; a negative value with its "-"
// before the zeros, as QString::arg pads it.
void appendPadded(QString& text, int value, int width) {
    char digits[16];
    int n = 0;
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) text += QLatin1Char('-');
    for (int k = n; k < width - (value < 0 ? 1 : 0); ++k) text += QLatin1Char('0');
    while (n > 0) text += QLatin1Char(digits[--n]);
}

QString threeFields(int a, int b, int c, int widthC, QLatin1Char separator) {
    QString text;
    text.reserve(16);
    appendPadded(text, a, 2);
    text += separator;
    appendPadded(text, b, 2);
    text += separator;
    appendPadded(text, c, widthC);
    return text;
}

}  // namespace

QString formatDate(const QDate& date) {
    if (!date.isValid()) return QStringLiteral("  /  /    ");
    return threeFields(date.day(), date.month(), date.year(), 4, QLatin1Char('/'));
}

QString formatTime(const QTime& time) {
    if (!time.isValid()) return QStringLiteral("  :  :  ");
    return threeFields(time.hour(), time.minute(), time.second(), 2, QLatin1Char(':'));
}

QDate parseDate(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const auto m = pattern.match(text.trimmed());
    if (!m.hasMatch()) return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

const Clock& Clock::current() {
    static const SystemClock systemClock;
    return g_clock ? *g_clock : systemClock;
}

void Clock::install(const Clock* clock) { g_clock = clock; }

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

ScopedClock::ScopedClock(const Clock* clock) : previous_(g_clock) { Clock::install(clock); }

ScopedClock::~ScopedClock() { Clock::install(previous_); }

QString todayText() { return formatDate(Clock::current().now().date()); }

QString nowTimeText() { return formatTime(Clock::current().now().time()); }

}  // namespace platform
