/*
 * Computes fiscal years, quarters, months, weeks and day numbers from two settings in config_: the
 * day the fiscal year starts and the first weekday. YEAR finds the year around a date, and the
 * plain periods are measured from its first day. The ACCT variants push period limits to week
 * boundaries through moved and ACCTADJ, then correct for dates that this leaves outside their own
 * period. A missing or invalid date means today.
 */
#include "controls/fiscal_date.h"

#include <algorithm>

#include "platform/locale_text.h"

namespace {

QDate fiscalToday() { return platform::Clock::current().now().date(); }

QDate orToday(const std::optional<QDate>& date) { return date && date->isValid() ? *date : fiscalToday(); }

QDate lastOfMonth(const QDate& d) { return QDate(d.year(), d.month(), d.daysInMonth()); }

QString zeroPadded(qint64 value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

// Any number out of range, including 0 and negatives, selects the last period: 0 or 13 of 12
// months gives 12.
int clampPeriod(int number, int count) { return number < 1 || number > count ? count : number; }

}  // namespace

// Each setting changes only if given and valid; otherwise the old value stays. Called without
// values it simply answers the current settings.
FT_DATE::Config FT_DATE::CNFG(const std::optional<QString>& fiscalStart, const std::optional<int>& firstWeekday) {
    if (fiscalStart) {
        QDate d = platform::parseDate(*fiscalStart);
        if (d.isValid()) {
            // February 29 is moved to 28 so that the start day exists in every year.
            if (d.month() == 2 && d.day() == 29) d = QDate(d.year(), 2, 28);
            // startMonth and startDay cut this text at fixed positions 5 and 8, so the layout must
            // not change.
            config_.fiscalStart = d.toString(QStringLiteral("yyyy.MM.dd"));
        }
    }
    if (firstWeekday && *firstWeekday >= 1 && *firstWeekday <= 7) config_.firstWeekday = *firstWeekday;
    return config_;
}

int FT_DATE::startMonth() const { return config_.fiscalStart.mid(5, 2).toInt(); }

int FT_DATE::startDay() const { return config_.fiscalStart.mid(8, 2).toInt(); }

int FT_DATE::DAYTOBOW(const std::optional<QDate>& date) const {
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 1 and Saturday into
    // 7.
    const int weekday = orToday(date).dayOfWeek() % 7 + 1;  // 1 Sunday ... 7 Saturday
    // Days since the week began, 0 to 6. Adding 7 handles negatives: Sunday (1) in a week starting
    // on Monday (2) gives -1, then 6.
    return ((weekday - config_.firstWeekday) % 7 + 7) % 7;
}

QDate FT_DATE::MADD(const std::optional<QDate>& date, int months, bool monthEnd) const {
    const QDate d = orToday(date);
    const int offset = d.day() - 1;
    const bool toMonthEnd = monthEnd && d.day() == d.daysInMonth();
    const QDate first = QDate(d.year(), d.month(), 1).addMonths(months);
    if (toMonthEnd) return lastOfMonth(first);
    // A day the target month lacks becomes its last day: January 31 plus one month runs to early
    // March and is cut to the end of February. With monthEnd, February 28, 2023 plus one month
    // gives March 31 instead of March 28.
    return std::min(first.addDays(offset), lastOfMonth(first));
}

QDate FT_DATE::ACCTADJ(const std::optional<QDate>& date, bool periodEnd) const {
    const QDate d = orToday(date);
    const int k = DAYTOBOW(d);
    // A period start goes to the nearest week start: up to 3 days back, otherwise forward.
    if (!periodEnd) return k > 3 ? d.addDays(7 - k) : d.addDays(-k);
    // A period end becomes the last day of a week. The threshold is one lower than for starts
    // because the next period begins a day later; this way adjusted neighbours meet without gap or
    // overlap.
    return (k > 2 ? d.addDays(7 - k) : d.addDays(-k)).addDays(-1);
}

FT_DATE::Period FT_DATE::YEAR(const std::optional<QDate>& date) const {
    const QDate d = orToday(date);
    const int m0 = startMonth(), d0 = startDay();
    int year = d.year();
    // A date before this calendar year's start day belongs to the fiscal year that began the year
    // before.
    if (d.month() < m0 || (d.month() == m0 && d.day() < d0)) --year;
    Period p;
    p.first = QDate(year, m0, std::min(d0, QDate(year, m0, 1).daysInMonth()));
    p.last = MADD(p.first, 12).addDays(-1);
    // The year is named after its last day: with a July 1 start, August 15, 2024 lies in 2025.
    p.code = zeroPadded(p.last.year(), 4);
    return p;
}

// Answers 0 to 11. Each month start is computed from the year's first day, not from the previous
// month, so a start day of 31 shortened in February is back in March.
int FT_DATE::fiscalMonthIndex(const Period& year, const QDate& date) const {
    int k = 0;
    while (k < 11 && MADD(year.first, k + 1) <= date) ++k;
    return k;
}

FT_DATE::Period FT_DATE::MONTH(const std::optional<QDate>& date, const std::optional<int>& month) const {
    const QDate d = orToday(date);
    const Period year = YEAR(d);
    // A given month is taken within the fiscal year of the date, replacing the date's own month.
    const int m = month ? clampPeriod(*month, 12) : fiscalMonthIndex(year, d) + 1;
    Period p;
    p.code = year.code + zeroPadded(m, 2);
    p.first = MADD(year.first, m - 1);
    p.last = MADD(year.first, m).addDays(-1);
    return p;
}

FT_DATE::Period FT_DATE::QTR(const std::optional<QDate>& date, const std::optional<int>& quarter) const {
    const QDate d = orToday(date);
    const Period year = YEAR(d);
    const int q = quarter ? clampPeriod(*quarter, 4) - 1 : fiscalMonthIndex(year, d) / 3;
    Period p;
    p.code = year.code + zeroPadded(q + 1, 2);
    p.first = MADD(year.first, 3 * q);
    p.last = MADD(year.first, 3 * q + 3).addDays(-1);
    return p;
}

FT_DATE::Period FT_DATE::WEEK(const std::optional<QDate>& date, const std::optional<int>& week) const {
    QDate d = orToday(date);
    const Period year = YEAR(d);
    // Week 1 is the calendar week containing the year's first day, so counting begins at that
    // week's start, possibly before the year.
    const QDate moved = year.first.addDays(-DAYTOBOW(year.first));
    if (week) {
        const int count = int(moved.daysTo(year.last) / 7) + 1;
        d = moved.addDays(qint64(clampPeriod(*week, count) - 1) * 7);
    }
    d = d.addDays(6 - DAYTOBOW(d));
    Period p;
    p.code = year.code + zeroPadded(moved.daysTo(d) / 7 + 1, 2);
    // Weeks are cut at the year's limits. For a year from Wednesday, January 1, 2025 and weeks
    // starting on Sunday, week 1 runs from January 1 to January 4.
    p.first = std::max(d.addDays(-6), year.first);
    p.last = std::min(d, year.last);
    return p;
}

FT_DATE::Period FT_DATE::DAYOFYR(const std::optional<QDate>& date, bool accounting) const {
    const QDate d = orToday(date);
    Period p = accounting ? ACCTYEAR(d) : YEAR(d);
    // The day number is counted from 1 and has three digits: February 1 in a year starting January
    // 1, 2025 gives 2025032.
    p.code += zeroPadded(p.first.daysTo(d) + 1, 3);
    return p;
}

FT_DATE::Period FT_DATE::DAYOFYR(const std::optional<QDate>& date, int dayNumber, bool accounting) const {
    const QDate d = orToday(date);
    Period p = accounting ? ACCTYEAR(d) : YEAR(d);
    const int count = int(p.first.daysTo(p.last)) + 1;
    // This overload answers a date in day and leaves the code empty; a number out of range gives
    // the year's last day.
    p.day = p.first.addDays(clampPeriod(dayNumber, count) - 1);
    p.code.clear();
    return p;
}

FT_DATE::Period FT_DATE::moved(Period p) const {
    p.first = ACCTADJ(p.first);
    p.last = ACCTADJ(p.last, true);
    return p;
}

FT_DATE::Period FT_DATE::ACCTYEAR(const std::optional<QDate>& date) const {
    const QDate d = orToday(date);
    int yearNumber = YEAR(d).code.toInt();
    Period p = moved(YEAR(d));
    // Adjusting moves a limit by at most 3 days, so stepping the date one month reaches the
    // neighbouring year. With a January 1 start and Sunday weeks, 2024 ends on December 28, so
    // December 30, 2024 belongs to 2025.
    if (d < p.first) {
        p = moved(YEAR(MADD(d, -1)));
        --yearNumber;
    } else if (d > p.last) {
        p = moved(YEAR(MADD(d, 1)));
        ++yearNumber;
    }
    p.code = zeroPadded(yearNumber, 4);
    return p;
}

FT_DATE::Period FT_DATE::ACCTQTR(const std::optional<QDate>& date, const std::optional<int>& quarter) const {
    QDate d = orToday(date);
    Period p = QTR(d);
    int yearNumber = p.code.left(4).toInt();
    int quarterNumber = p.code.mid(4, 2).toInt();
    p = moved(p);
    if (d < p.first) {
        d = MADD(d, -1);
        p = moved(QTR(d));
        // Quarter numbers wrap across the year: the one before quarter 1 is quarter 4 of the
        // previous year.
        if (--quarterNumber == 0) {
            quarterNumber = 4;
            --yearNumber;
        }
    } else if (d > p.last) {
        d = MADD(d, 1);
        p = moved(QTR(d));
        if (++quarterNumber == 5) {
            quarterNumber = 1;
            ++yearNumber;
        }
    }
    if (quarter) {
        // d may have been stepped by a month above, so the quarter is taken from the year the date
        // belongs to after adjustment.
        p = QTR(d, clampPeriod(*quarter, 4));
        yearNumber = p.code.left(4).toInt();
        quarterNumber = p.code.mid(4, 2).toInt();
        p = moved(p);
    }
    p.code = zeroPadded(yearNumber, 4) + zeroPadded(quarterNumber, 2);
    return p;
}

FT_DATE::Period FT_DATE::ACCTMONTH(const std::optional<QDate>& date, const std::optional<int>& month) const {
    QDate d = orToday(date);
    const Period calendar = moved(MONTH(d));
    // The date is first brought into the month whose adjusted limits hold it; this also settles
    // the year in which a given month is looked up.
    if (d < calendar.first) d = MADD(d, -1);
    else if (d > calendar.last) d = MADD(d, 1);
    Period p = MONTH(d, month ? std::optional<int>(clampPeriod(*month, 12)) : std::nullopt);
    const QString code = zeroPadded(p.code.left(4).toInt(), 4) + zeroPadded(p.code.mid(4, 2).toInt(), 2);
    p = moved(p);
    p.code = code;
    return p;
}

FT_DATE::Period FT_DATE::ACCTWEEK(const std::optional<QDate>& date, const std::optional<int>& week) const {
    QDate d = orToday(date);
    const Period year = ACCTYEAR(d);
    if (week) {
        const int count = int(year.first.daysTo(year.last) / 7) + 1;
        d = year.first.addDays(qint64(clampPeriod(*week, count) - 1) * 7);
    }
    Period p;
    // The accounting year starts on a week boundary, so its weeks are whole and, unlike in WEEK,
    // nothing is cut at the year's limits.
    p.code = year.code + zeroPadded(year.first.daysTo(d) / 7 + 1, 2);
    d = d.addDays(6 - DAYTOBOW(d));
    p.last = d;
    p.first = d.addDays(-6);
    return p;
}
