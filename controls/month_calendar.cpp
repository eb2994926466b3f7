/*
 * Runs a Qt calendar widget whose selected date serves as the current date, and hands a confirmed
 * date to an owner window. An event filter on the day view and its viewport turns keys into moves
 * and Enter or a double-click into confirm. The day, month and year moves end in CURRENTDATE,
 * which drops dates out of range. Paging by the navigation bar comes the other way, through
 * followPage, which brings the selected date to the page shown. Colours are set per weekday and
 * then overridden per date.
 */
#include "controls/month_calendar.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QTextCharFormat>

#include "platform/locale_text.h"

QDate FIRSTDAYOFMONTH(const QDate& date) {
    // An invalid date gives an invalid date, which CURRENTDATE then ignores.
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

QDate LASTDAYOFMONTH(const QDate& date) {
    return date.isValid() ? QDate(date.year(), date.month(), date.daysInMonth()) : QDate();
}

QDate DATEDEC(const QDate& date, quint16 days) { return date.isValid() ? date.addDays(-qint64(days)) : QDate(); }

int GETMONTH(int commandId) { return commandId - 3000; }

// 2000 and 2024 are leap years, 1900 is not.
bool ISLEAPYEAR(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

Qt::DayOfWeek weekdayToQt(int firstDay) {
    if (firstDay < 1 || firstDay > 7 || firstDay == 1) return Qt::Sunday;
    // Qt counts Monday 1 ... Sunday 7, so 2 (Monday) becomes 1 and 7 (Saturday) becomes 6; Sunday
    // is handled above.
    return Qt::DayOfWeek(firstDay - 1);
}

int weekdayFromQt(Qt::DayOfWeek day) { return day == Qt::Sunday ? 1 : int(day) + 1; }

namespace {

bool inRange(const QDate& date) {
    return date.isValid() && date >= PECALENDAR::firstDate() && date <= PECALENDAR::lastDate();
}

}  // namespace

PECALENDAR::PECALENDAR(QWidget* parent, CalendarOwner* owner) : QCalendarWidget(parent), owner_(owner) {
    // Month and day names in Turkish, whatever the system's language (numbers have no group separator).
    setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setGridVisible(true);
    setDateRange(firstDate(), lastDate());
    const QDate today = platform::Clock::current().now().date();
    setSelectedDate(inRange(today) ? today : firstDate());
    setFirstDayOfWeek(QLocale::system().firstDayOfWeek());

    view_ = findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    if (!view_) view_ = findChild<QAbstractItemView*>();
    if (view_) {
        view_->installEventFilter(this);
        // Mouse events go to the viewport and key events to the view itself, so both need the
        // filter.
        if (auto* itemView = qobject_cast<QAbstractItemView*>(view_)) itemView->viewport()->installEventFilter(this);
    }
    // Paging with the navigation bar, the month menu or the year box takes the current date along.
    connect(this, &QCalendarWidget::currentPageChanged, this, &PECALENDAR::followPage);
    refreshWeekdayColours();
}

QWidget* PECALENDAR::dayView() const { return view_; }

void PECALENDAR::CURRENTDATE(const QDate& date) {
    // The range is checked here because the moves pass on whatever date their arithmetic yields.
    if (!inRange(date) || date == selectedDate()) return;
    setSelectedDate(date);
}

void PECALENDAR::FIRSTDAYOFTHEWEEK(int day) {
    setFirstDayOfWeek(weekdayToQt(day));
    refreshWeekdayColours();
}

void PECALENDAR::MOVEDAYS(int days) { CURRENTDATE(selectedDate().addDays(days)); }

void PECALENDAR::MOVEMONTHS(int months) { CURRENTDATE(selectedDate().addMonths(months)); }

void PECALENDAR::MOVEYEARS(int years) { CURRENTDATE(selectedDate().addYears(years)); }

void PECALENDAR::followPage(int year, int month) {
    const QDate current = selectedDate();
    // A move of the current date also changes the page; the date is then already in the month
    // shown and needs no correction.
    if (current.year() == year && current.month() == month) return;
    const QDate first(year, month, 1);
    if (!first.isValid()) return;
    // Paging from 31 January 2023 to February gives the 28th.
    CURRENTDATE(QDate(year, month, qMin(current.day(), first.daysInMonth())));
    refreshWeekdayColours();
}

void PECALENDAR::refreshWeekdayColours() {
    // The names of the first and the last column are red; the day numbers stay black, so the days of
    // those two columns that can be on show get a black format of their own.
    const Qt::DayOfWeek first = firstDayOfWeek();
    // The day before the first one, wrapping within 1 ... 7: Monday (1) gives 7, Sunday (7) gives
    // 6.
    const Qt::DayOfWeek last = Qt::DayOfWeek((int(first) + 5) % 7 + 1);
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d) {
        QTextCharFormat format;
        format.setForeground(d == first || d == last ? QColor(255, 0, 0) : QColor(Qt::black));
        setWeekdayTextFormat(Qt::DayOfWeek(d), format);
    }
    // A null date clears the formats of all dates, so none remain from another month or another
    // first day.
    setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat black;
    black.setForeground(QColor(Qt::black));
    const QDate shown(yearShown(), monthShown(), 1);
    // Two weeks before to eight weeks after the 1st is more than the grid can show, including the
    // neighbouring months' days.
    for (QDate d = shown.addDays(-14); d <= shown.addDays(56); d = d.addDays(1))
        if (d.dayOfWeek() == first || d.dayOfWeek() == last) setDateTextFormat(d, black);
}

CalendarOwner* PECALENDAR::owner() const {
    // Null when the top-level window is no CalendarOwner; confirm and giveUp then leave the window
    // alone.
    return owner_ ? owner_ : dynamic_cast<CalendarOwner*>(window());
}

void PECALENDAR::confirm() {
    // Copied first, so the signal and the owner get the same date even if a slot moves the
    // selection.
    const QDate date = selectedDate();
    emit confirmed(date);
    if (CalendarOwner* o = owner()) {
        o->DSELECTED(date);
        o->closeFromCalendar();
    }
}

void PECALENDAR::giveUp() {
    if (CalendarOwner* o = owner()) o->closeFromCalendar();
}

bool PECALENDAR::eventFilter(QObject* watched, QEvent* event) {
    if (!view_) return QCalendarWidget::eventFilter(watched, event);
    auto* itemView = qobject_cast<QAbstractItemView*>(view_);
    // Returning true for a handled key keeps QCalendarWidget's own key handling from acting on it
    // too.
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Right: MOVEDAYS(1); return true;
        case Qt::Key_Left: MOVEDAYS(-1); return true;
        case Qt::Key_Up: MOVEDAYS(-7); return true;
        case Qt::Key_Down: MOVEDAYS(7); return true;
        case Qt::Key_PageUp: MOVEMONTHS(-1); return true;
        case Qt::Key_PageDown: MOVEMONTHS(1); return true;
        case Qt::Key_Home: CURRENTDATE(FIRSTDAYOFMONTH(selectedDate())); return true;
        case Qt::Key_End: CURRENTDATE(LASTDAYOFMONTH(selectedDate())); return true;
        case Qt::Key_Escape: giveUp(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Confirmed when the key comes up, and only when it went down here.
            if (!key->isAutoRepeat()) enterPressed_ = true;
            return true;
        default: break;
        }
    } else if (watched == view_ && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat()) {
            const bool pressed = enterPressed_;
            // Cleared before confirm, which may close the window, so that one press confirms once.
            enterPressed_ = false;
            if (pressed) confirm();
            return true;
        }
    } else if (itemView && watched == itemView->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex cell = itemView->indexAt(mouse->position().toPoint());
        // Row 0 holds the weekday names; the press before the double-click has already moved the
        // current date to the day under the mouse.
        if (mouse->button() == Qt::LeftButton && cell.isValid() && cell.row() > 0) confirm();
        return true;
    }
    return QCalendarWidget::eventFilter(watched, event);
}
