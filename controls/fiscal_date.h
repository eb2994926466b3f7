#pragma once
// FT_DATE: calendar and fiscal periods around a date. Each object has its own configuration: the first
// day of the fiscal year (only its month and day matter) and the first day of the week (1 Sunday ...
// 7 Saturday). A fiscal year is named after the calendar year in which it ends; it holds a date when the
// date's month and day are not before the configured start. Accounting periods (ACCT...) have bounds moved
// to the nearest first day of a week (ACCTADJ).
//
// A period answers {code, first day, last day}: the code is the fiscal year's four digits followed by
// the period number, two digits for a quarter, month or week, three for a day of the year. Where a date
// is left out, today's date of the platform clock is used.
#include <QDate>
#include <QString>

#include <optional>

class FT_DATE {
public:
    struct Config {
        QString fiscalStart = QStringLiteral("1980.01.01");  // "yyyy.mm.dd"
        int firstWeekday = 1;                                 // 1 Sunday ... 7 Saturday
    };
    struct Period {
        QString code;
        QDate first;
        QDate last;
        QDate day;  // DAYOFYR with a day number: that day (the code is then empty)
    };

    FT_DATE() = default;

    // Sets the fiscal year's first day from a date text in the program's format (dd/mm/yyyy; 29 February
    // is stored as 28 February) and the first day of the week (1..7); invalid arguments are ignored.
    Config CNFG(const std::optional<QString>& fiscalStart = std::nullopt,
                const std::optional<int>& firstWeekday = std::nullopt);
    const Config& config() const { return config_; }

    // Days since the first day of the date's week, 0..6.
    int DAYTOBOW(const std::optional<QDate>& date = std::nullopt) const;
    // Adds months: the day is kept, clamped to the month's last day; with the month-end flag, a date on
    // the last day of its month gives the last day of the month reached.
    QDate MADD(const std::optional<QDate>& date = std::nullopt, int months = 0, bool monthEnd = false) const;
    // The date moved to the nearest first day of a week (with the period-end flag: the day before it).
    QDate ACCTADJ(const std::optional<QDate>& date = std::nullopt, bool periodEnd = false) const;

    Period YEAR(const std::optional<QDate>& date = std::nullopt) const;
    // The fiscal month holding the date, or month `month` (outside 1..12: 12) of its fiscal year.
    Period MONTH(const std::optional<QDate>& date = std::nullopt, const std::optional<int>& month = std::nullopt) const;
    // The fiscal quarter holding the date, or quarter `quarter` (outside 1..4: 4) of its fiscal year.
    Period QTR(const std::optional<QDate>& date = std::nullopt, const std::optional<int>& quarter = std::nullopt) const;
    Period QTR(int quarter) const { return QTR(std::nullopt, quarter); }
    // The week holding the date, or week `week` (outside the year's weeks: the last) of its fiscal year.
    Period WEEK(const std::optional<QDate>& date = std::nullopt, const std::optional<int>& week = std::nullopt) const;
    Period WEEK(int week) const { return WEEK(std::nullopt, week); }
    // The day of the fiscal (or accounting) year; with a day number (outside the year: its last day),
    // that day in `day`.
    Period DAYOFYR(const std::optional<QDate>& date = std::nullopt, bool accounting = false) const;
    Period DAYOFYR(const std::optional<QDate>& date, int dayNumber, bool accounting = false) const;

    Period ACCTYEAR(const std::optional<QDate>& date = std::nullopt) const;
    Period ACCTQTR(const std::optional<QDate>& date = std::nullopt, const std::optional<int>& quarter = std::nullopt) const;
    Period ACCTQTR(int quarter) const { return ACCTQTR(std::nullopt, quarter); }
    Period ACCTMONTH(const std::optional<QDate>& date = std::nullopt, const std::optional<int>& month = std::nullopt) const;
    Period ACCTWEEK(const std::optional<QDate>& date = std::nullopt, const std::optional<int>& week = std::nullopt) const;
    Period ACCTWEEK(int week) const { return ACCTWEEK(std::nullopt, week); }

private:
    int startMonth() const;
    int startDay() const;
    int fiscalMonthIndex(const Period& year, const QDate& date) const;  // 0..11
    Period moved(Period p) const;

    Config config_;
};
