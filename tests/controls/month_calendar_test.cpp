// Month calendar: the date helpers, moves by real keys, paging, weekday numbering and colours.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLocale>
#include <QTest>
#include <QTextCharFormat>
#include <QToolButton>

#include "../common/active_window.h"
#include "date_print.h"
#include "controls/month_calendar.h"
#include "platform/locale_text.h"

namespace {
namespace month_calendar_test {

namespace {

// Covers the century rule: 1900 and 2100 are not leap years, but 2000 is, since it divides by 400.
TEST(ControlsMonthCalendar, DateHelpers) {
    for (const auto& [year, leap] : {std::pair{1900, false}, {2000, true}, {2024, true}, {2023, false}, {2100, false}})
        EXPECT_EQ(ISLEAPYEAR(year), leap) << year;
    EXPECT_EQ(GETMONTH(3001), 1);
    EXPECT_EQ(GETMONTH(3012), 12);
    EXPECT_EQ(FIRSTDAYOFMONTH(QDate(2024, 12, 15)), QDate(2024, 12, 1));
    EXPECT_EQ(LASTDAYOFMONTH(QDate(2024, 12, 15)), QDate(2024, 12, 31));
    EXPECT_EQ(LASTDAYOFMONTH(QDate(2024, 2, 3)), QDate(2024, 2, 29));
    EXPECT_EQ(DATEDEC(QDate(2024, 3, 1), 1), QDate(2024, 2, 29));
    // Going back 366 days gives the same day a year earlier, because 29 February 2024 lies in
    // between.
    EXPECT_EQ(DATEDEC(QDate(2024, 3, 1), 366), QDate(2023, 3, 1));
    // An invalid date stays invalid and is not turned into some real day.
    EXPECT_FALSE(LASTDAYOFMONTH(QDate()).isValid());
}

// The calendar counts from Sunday = 1 to Saturday = 7, while Qt counts from Monday = 1 to Sunday =
// 7. Day 1 therefore becomes Qt's 7 and day 2 becomes Qt's 1, and the table lists Qt's days in the
// calendar's order.
TEST(ControlsMonthCalendar, WeekdayNumberingBothWays) {
    const Qt::DayOfWeek qt[] = {Qt::Sunday, Qt::Monday, Qt::Tuesday, Qt::Wednesday,
                                Qt::Thursday, Qt::Friday, Qt::Saturday};
    PECALENDAR calendar;
    for (int day = 1; day <= 7; ++day) {
        EXPECT_EQ(weekdayToQt(day), qt[day - 1]) << day;
        EXPECT_EQ(weekdayFromQt(qt[day - 1]), day) << day;
        calendar.FIRSTDAYOFTHEWEEK(day);
        EXPECT_EQ(calendar.firstDayOfWeek(), qt[day - 1]) << day;
        EXPECT_EQ(calendar.FIRSTDAYOFWEEK(), day) << day;
    }
    // The loop left Saturday set, so the 1 read back shows that 0 was taken as Sunday and not
    // ignored.
    calendar.FIRSTDAYOFTHEWEEK(0);  // no value stands for Sunday
    EXPECT_EQ(calendar.FIRSTDAYOFWEEK(), 1);
}

TEST(ControlsMonthCalendar, StartsOnTheClocksTodayWithTheSystemFirstDay) {
    // The fixed clock has to be in place before the calendar is built, since the calendar takes
    // its starting date from it. The clock is declared before the scope that points to it, so it
    // is destroyed after it.
    platform::FixedClock clock(QDateTime(QDate(2031, 7, 9), QTime(10, 0)));
    platform::ScopedClock scope(&clock);
    PECALENDAR calendar;
    EXPECT_EQ(calendar.CURRENTDATE(), QDate(2031, 7, 9));
    EXPECT_EQ(calendar.FIRSTDAYOFWEEK(), weekdayFromQt(QLocale::system().firstDayOfWeek()));
    EXPECT_EQ(calendar.minimumDate(), QDate(1752, 1, 1));
    EXPECT_EQ(calendar.maximumDate(), QDate(2999, 12, 31));
}

// Sends real key presses. Page keys move by a month and shorten the day if needed, arrows move by
// one day or by seven, and Home and End go to the ends of the month.
TEST(ControlsMonthCalendar, KeysMoveTheCurrentDate) {
    PECALENDAR calendar;
    calendar.FIRSTDAYOFTHEWEEK(2);
    // The window must be shown and active before the keys are sent.
    ASSERT_TRUE(testsupport::showAsActiveWindow(&calendar));
    ASSERT_NE(calendar.dayView(), nullptr);
    const struct {
        QDate from;
        Qt::Key key;
        QDate to;
    } cases[] = {
        {QDate(2024, 1, 31), Qt::Key_PageDown, QDate(2024, 2, 29)},
        {QDate(2023, 1, 31), Qt::Key_PageDown, QDate(2023, 2, 28)},
        {QDate(2024, 3, 31), Qt::Key_PageUp, QDate(2024, 2, 29)},
        {QDate(2023, 3, 31), Qt::Key_PageUp, QDate(2023, 2, 28)},
        {QDate(2024, 12, 15), Qt::Key_PageDown, QDate(2025, 1, 15)},
        {QDate(2025, 1, 15), Qt::Key_PageUp, QDate(2024, 12, 15)},
        {QDate(2024, 5, 31), Qt::Key_Right, QDate(2024, 6, 1)},
        {QDate(2024, 6, 1), Qt::Key_Left, QDate(2024, 5, 31)},
        {QDate(2024, 5, 3), Qt::Key_Up, QDate(2024, 4, 26)},
        {QDate(2024, 5, 30), Qt::Key_Down, QDate(2024, 6, 6)},
        {QDate(2024, 5, 17), Qt::Key_Home, QDate(2024, 5, 1)},
        {QDate(2024, 5, 17), Qt::Key_End, QDate(2024, 5, 31)},
        {QDate(2024, 2, 10), Qt::Key_End, QDate(2024, 2, 29)},
        {QDate(1752, 1, 1), Qt::Key_Left, QDate(1752, 1, 1)},  // the first date the calendar holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " key " + std::to_string(c.key));
        calendar.CURRENTDATE(c.from);
        // Stops if the start date was not accepted, as the result of the key would then mean
        // nothing.
        ASSERT_EQ(calendar.CURRENTDATE(), c.from);
        // The key goes to the inner view that shows the days, not to the calendar itself.
        QTest::keyClick(calendar.dayView(), c.key);
        EXPECT_EQ(calendar.CURRENTDATE(), c.to);
        // The month on show is the current date's month.
        EXPECT_EQ(calendar.yearShown(), c.to.year());
        EXPECT_EQ(calendar.monthShown(), c.to.month());
    }
}

// Month moves count calendar months and then cut the day to the length of the month reached: 31
// January 2024 plus 13 months is February 2025, so the day becomes 28.
TEST(ControlsMonthCalendar, MonthAndYearMovesClampTheDay) {
    PECALENDAR calendar;
    const struct {
        QDate from;
        int months;
        int years;
        QDate to;
    } cases[] = {
        {QDate(2024, 2, 29), 0, 1, QDate(2025, 2, 28)},
        {QDate(2024, 2, 29), 0, 4, QDate(2028, 2, 29)},
        {QDate(2024, 2, 29), 0, -1, QDate(2023, 2, 28)},
        {QDate(2024, 1, 31), 13, 0, QDate(2025, 2, 28)},  // across a year, by calendar months
        {QDate(2024, 3, 31), -14, 0, QDate(2023, 1, 31)},
        {QDate(2024, 10, 31), 4, 0, QDate(2025, 2, 28)},
        {QDate(2999, 12, 1), 1, 0, QDate(2999, 12, 1)},  // beyond the range: kept
        {QDate(1752, 6, 1), 0, -1, QDate(1752, 6, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        calendar.CURRENTDATE(c.from);
        // A zero means that the row does not test this kind of move, so the call is left out.
        if (c.months) calendar.MOVEMONTHS(c.months);
        if (c.years) calendar.MOVEYEARS(c.years);
        EXPECT_EQ(calendar.CURRENTDATE(), c.to);
    }
    // An invalid date and one past the end of 2999 are both ignored, so the last good date stays.
    calendar.CURRENTDATE(QDate(2024, 5, 5));
    calendar.CURRENTDATE(QDate());
    calendar.CURRENTDATE(QDate(3000, 1, 1));
    EXPECT_EQ(calendar.CURRENTDATE(), QDate(2024, 5, 5));
}

// Paging with Qt's own buttons moves the current date too, not just the month on show. The buttons
// are found by the object names QCalendarWidget gives them, and the null checks stop the test if
// those names change.
TEST(ControlsMonthCalendar, TheNavigationBarTakesTheCurrentDateAlong) {
    PECALENDAR calendar;
    ASSERT_TRUE(testsupport::showAsActiveWindow(&calendar));
    auto* next = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"));
    auto* previous = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"));
    ASSERT_NE(next, nullptr);
    ASSERT_NE(previous, nullptr);
    calendar.CURRENTDATE(QDate(2024, 1, 31));
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(calendar.CURRENTDATE(), QDate(2024, 2, 29));
    QTest::mouseClick(next, Qt::LeftButton);
    // The day cut to 29 in February stays 29 in March; the 31 it started from is not remembered.
    EXPECT_EQ(calendar.CURRENTDATE(), QDate(2024, 3, 29));
    calendar.CURRENTDATE(QDate(2024, 1, 10));
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(calendar.CURRENTDATE(), QDate(2023, 12, 10));
    // The year box pages by years: 29 February of a leap year becomes 28 February.
    calendar.CURRENTDATE(QDate(2024, 2, 29));
    // Sets the page directly, in place of typing a year into the box.
    calendar.setCurrentPage(2025, 2);
    EXPECT_EQ(calendar.CURRENTDATE(), QDate(2025, 2, 28));
}

// The red names belong to the first and last columns, so they follow the first day of the week.
// With 4, the week runs from Wednesday to Tuesday and those two are red.
TEST(ControlsMonthCalendar, FirstAndLastWeekdayNamesAreRed) {
    const QColor red(255, 0, 0);
    PECALENDAR calendar;
    calendar.CURRENTDATE(QDate(2024, 12, 10));
    const struct {
        int firstDay;
        Qt::DayOfWeek redDays[2];
    } cases[] = {{2, {Qt::Monday, Qt::Sunday}}, {1, {Qt::Sunday, Qt::Saturday}}, {4, {Qt::Wednesday, Qt::Tuesday}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstDay);
        // The same calendar is used for all rows, so a new first day must also take the red off
        // the days of the row before.
        calendar.FIRSTDAYOFTHEWEEK(c.firstDay);
        for (int d = Qt::Monday; d <= Qt::Sunday; ++d) {
            const bool shouldBeRed = d == c.redDays[0] || d == c.redDays[1];
            // Compares both ways: the two outer days must be red and the five others must not be.
            EXPECT_EQ(calendar.weekdayTextFormat(Qt::DayOfWeek(d)).foreground().color() == red, shouldBeRed) << d;
        }
        // The day numbers below the red names stay black.
        for (QDate d(2024, 12, 1); d.month() == 12; d = d.addDays(1)) {
            // Looks only at dates under a red name, since those would turn red if they took on the
            // weekday's colour.
            if (d.dayOfWeek() != c.redDays[0] && d.dayOfWeek() != c.redDays[1]) continue;
            EXPECT_EQ(calendar.dateTextFormat(d).foreground().color(), QColor(Qt::black)) << d.day();
        }
    }
}

}  // namespace

// Expects Turkish names without setting a locale here, so the calendar has to bring its own and
// not depend on the system's.
TEST(ControlsMonthCalendar, MonthAndDayNamesAreTurkish) {
    PECALENDAR calendar;
    // A January date puts that month on show, which is what the month button's text is read from.
    calendar.setSelectedDate(QDate(2026, 1, 15));
    auto* month = calendar.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QStringLiteral("Ocak"));
    // QLocale numbers days from Monday = 1, unlike the calendar's own numbering.
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("Pzt"));
}

}  // namespace month_calendar_test
}  // namespace
