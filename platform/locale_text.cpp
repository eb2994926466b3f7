#include "platform/locale_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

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

}  // namespace

QString formatFixed(double value, int width, int decimals, FixedOverflow overflow) {
    if (decimals < 0) decimals = 0;
    if (width < 0) width = 0;
    if (!std::isfinite(value)) return QString(qMax(width, 1), QLatin1Char('*'));
    // The C locale form ("." and no grouping), rounded from the exact binary value with an exact tie
    // going away from zero, written into a buffer on the stack; the padded text is made in one
    // allocation. Reports write thousands of these.
    char digits[512];
    qsizetype length = fixedDigits(value, decimals, digits, sizeof digits);
    if (length < 0) {
        // Wider than the buffer (a huge value with many decimals).
        QString text = QString::number(value, 'f', decimals);
        if (text.startsWith(QLatin1Char('-')) && allZeroDigits(text)) text.remove(0, 1);
        if (text.size() > width && width > 0 && overflow == FixedOverflow::Stars) return QString(width, QLatin1Char('*'));
        return text.rightJustified(width, QLatin1Char(' '));
    }
    const char* begin = digits;
    if (*begin == '-' && std::all_of(begin + 1, begin + length, [](char c) { return c == '0' || c == '.'; })) {
        ++begin;
        --length;
    }
    if (length > width && width > 0 && overflow == FixedOverflow::Stars) return QString(width, QLatin1Char('*'));
    const qsizetype blanks = std::max<qsizetype>(0, width - length);
    QString text(blanks + length, Qt::Uninitialized);
    QChar* out = text.data();
    std::fill(out, out + blanks, QLatin1Char(' '));
    for (qsizetype i = 0; i < length; ++i) out[blanks + i] = QLatin1Char(begin[i]);
    return text;
}

QString fixedText(double value, int decimals) { return formatFixed(value, 0, decimals); }

std::optional<double> parseFixed(const QString& text) {
    // The form [+-]digits[.digits] or [+-].digits between blanks, checked by one walk over the text
    // (digits other than 0-9 are no number for the conversion below either).
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) ++i;
    const auto isDigit = [&t](qsizetype k) { return t.at(k) >= QLatin1Char('0') && t.at(k) <= QLatin1Char('9'); };
    qsizetype integral = 0, fraction = 0;
    while (i < n && isDigit(i)) ++i, ++integral;
    if (i < n && t.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(i)) ++i, ++fraction;
    }
    if (i != n || (integral == 0 && fraction == 0)) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);  // QString::toDouble uses the C locale
    if (!ok) return std::nullopt;
    return v;
}

QString formatDate(const QDate& date) {
    if (!date.isValid()) return QStringLiteral("  /  /    ");
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString formatTime(const QTime& time) {
    if (!time.isValid()) return QStringLiteral("  :  :  ");
    return QStringLiteral("%1:%2:%3")
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'));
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
