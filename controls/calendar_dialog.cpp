/*
 * Runs the modal dialog in which a date is picked and builds the date field's context menu. The
 * constructor sizes the calendar and the window, POSTINIT then sets the starting date and the
 * position, and SHOW blocks in exec(). A valid date stored through DSELECTED before
 * closeFromCalendar runs makes the dialog end accepted; otherwise it ends rejected.
 */
#include "controls/calendar_dialog.h"

#include <QLineEdit>
#include <QScreen>

#include "platform/dialog_units.h"
#include "platform/locale_text.h"

DLGPECALENDAR::DLGPECALENDAR(QWidget* owner, CalendarField* field) : QDialog(owner) {
    setObjectName(QStringLiteral("DLGPECALENDAR"));
    setWindowTitle(QStringLiteral("Calendar"));
    setModal(true);
    const platform::DialogUnits du;
    calendar_ = new PECALENDAR(this, this);
    calendar_->setObjectName(QStringLiteral("CALENDAR"));
    // Dialog-unit sizes, grown where the calendar needs more room to show a whole month.
    const QPoint margin = du.point(2, 2);
    const QSize calendarSize = du.size(165, 86).expandedTo(calendar_->minimumSizeHint());
    calendar_->setGeometry(QRect(margin, calendarSize));
    // Width and height grow separately, so the margin stays free on both sides even when the
    // calendar needed more than its dialog units.
    setFixedSize(du.size(171, 91).expandedTo(calendarSize + QSize(2 * margin.x(), 2 * margin.y())));
    // Must follow setFixedSize, because the placement reads the dialog's height.
    POSTINIT(owner, field);
}

void DLGPECALENDAR::POSTINIT(QWidget* /*owner*/, CalendarField* field) {
    // Without a field there is no anchor and no weekday setting: the dialog is not moved and the
    // calendar keeps its own first weekday.
    if (!field) {
        calendar_->CURRENTDATE(platform::Clock::current().now().date());
        return;
    }
    QLineEdit* edit = field->calendarFieldWidget();
    QDate date = platform::parseDate(edit->text());
    if (!date.isValid()) date = platform::Clock::current().now().date();
    calendar_->CURRENTDATE(date);
    calendar_->FIRSTDAYOFTHEWEEK(field->FIRSTDAYOFTHEWEEK());

    // The dialog's top edge on the field's bottom edge, its left edge at the field's left or right end;
    // near the bottom of the screen it moves up just enough to stay whole.
    const QPoint corner = edit->mapToGlobal(QPoint(field->LALIGNCALENDARLEFT() ? 0 : edit->width(), edit->height()));
    int y = corner.y();
    if (QScreen* screen = edit->screen()) {
        const QRect available = screen->availableGeometry();
        const int height = frameGeometry().height();
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. With rows 0 to
        // 1079, y 900 and height 250, 1150 exceeds 1080 and y becomes 830. qMax keeps the top edge
        // visible if the dialog is taller than the screen.
        if (y + height > available.bottom() + 1) y = qMax(available.top(), available.bottom() + 1 - height);
    }
    move(corner.x(), y);
}

void DLGPECALENDAR::SHOW() {
    calendar_->setFocus();
    exec();
}

void DLGPECALENDAR::closeFromCalendar() {
    if (selected_.isValid())
        accept();
    else
        reject();
}

PEDATESLECONTEXTMENU::PEDATESLECONTEXTMENU(QObject* parent)
    : MENU(QStringLiteral("PEDateSleContextMenu"),
           {MenuResourceItem::popup(
               7753, {QStringLiteral("FILE"), QStringLiteral("&File"), QString(), QStringLiteral("File")},
               {MenuResourceItem::command(kToday, {QStringLiteral("FILENEW"), QStringLiteral("&Today"),
                                                   QStringLiteral("Create a new file"), QStringLiteral("File_New")}),
                MenuResourceItem::command(kCalendar,
                                          {QStringLiteral("FILEOPEN"), QStringLiteral("&Calendar..."),
                                           QStringLiteral("Open a file"), QStringLiteral("File_Open")})})},
           parent) {}
