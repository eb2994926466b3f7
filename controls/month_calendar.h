#pragma once
// The month calendar: one month as a grid of days under a navigation bar (arrows, a month menu, a year
// box). The user moves a current date with the mouse and the keyboard and confirms it with a double-click
// or Enter; Escape gives up. Confirming writes the date into the window that owns the calendar and closes
// that window, through the small CalendarOwner interface.
//
// The month shown is always the month of the current date: paging with the navigation bar moves the
// current date to the same day of the new month (the last day when the month is shorter).
//
// Days of the week are numbered 1 Sunday, 2 Monday ... 7 Saturday.
#include <QCalendarWidget>
#include <QDate>

// Plain date helpers of the calendar.
QDate FIRSTDAYOFMONTH(const QDate& date);
// The day before the first of the following month.
QDate LASTDAYOFMONTH(const QDate& date);
// The date that many days earlier.
QDate DATEDEC(const QDate& date, quint16 days);
// The month of a month-menu command: 3001..3012 give 1..12.
int GETMONTH(int commandId);
bool ISLEAPYEAR(int year);

// Weekday numbering 1 Sunday ... 7 Saturday to Qt's and back. A value outside 1..7 counts as 1.
Qt::DayOfWeek weekdayToQt(int firstDay);
int weekdayFromQt(Qt::DayOfWeek day);

// The window that holds a calendar: it takes a confirmed date and closes when the calendar says so.
class CalendarOwner {
public:
    virtual ~CalendarOwner() = default;
    virtual void DSELECTED(const QDate& date) = 0;
    virtual void closeFromCalendar() = 0;
};

class PECALENDAR : public QCalendarWidget {
    Q_OBJECT
public:
    // The owner is the window that takes confirmed dates; without one, the calendar's top-level window
    // when it is a CalendarOwner.
    explicit PECALENDAR(QWidget* parent = nullptr, CalendarOwner* owner = nullptr);

    // Earliest and latest date the calendar holds.
    static QDate firstDate() { return QDate(1752, 1, 1); }
    static QDate lastDate() { return QDate(2999, 12, 31); }

    QDate CURRENTDATE() const { return selectedDate(); }
    // An invalid date or one outside the calendar's range leaves the current date.
    void CURRENTDATE(const QDate& date);

    void FIRSTDAYOFTHEWEEK(int day);
    int FIRSTDAYOFWEEK() const { return weekdayFromQt(firstDayOfWeek()); }

    // Moves of the current date. A move that would leave the calendar's range does nothing.
    void MOVEDAYS(int days);
    // Calendar months; the day is clamped to the target month's last day (31 January + 1 is 28 or 29
    // February).
    void MOVEMONTHS(int months);
    // Years; 29 February becomes 28 February in a year that is not a leap year.
    void MOVEYEARS(int years);

    // The weekday table: the view that shows the days.
    QWidget* dayView() const;

signals:
    // The user confirmed the current date (double-click or Enter).
    void confirmed(const QDate& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CalendarOwner* owner() const;
    void confirm();
    void giveUp();
    void followPage(int year, int month);
    void refreshWeekdayColours();

    CalendarOwner* owner_ = nullptr;
    QWidget* view_ = nullptr;
    bool enterPressed_ = false;
};
