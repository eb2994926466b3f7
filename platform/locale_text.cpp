#include "platform/locale_text.h"

#include <QRegularExpression>
#include <cmath>

namespace platform {
namespace {

const Clock* g_clock = nullptr;

bool allZeroDigits(const QString& text) {
    for (QChar c : text)
        if (c.isDigit() && c != QLatin1Char('0')) return false;
    return true;
}

}  // namespace

QString formatFixed(double value, int width, int decimals, FixedOverflow overflow) {
    if (decimals < 0) decimals = 0;
    if (width < 0) width = 0;
    if (!std::isfinite(value)) return QString(qMax(width, 1), QLatin1Char('*'));
    // QString::number always writes the C locale form: "." and no grouping.
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && allZeroDigits(text)) text.remove(0, 1);
    if (text.size() > width && width > 0 && overflow == FixedOverflow::Stars)
        return QString(width, QLatin1Char('*'));
    return text.rightJustified(width, QLatin1Char(' '));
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
