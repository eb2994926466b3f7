#pragma once
// The calendar dialog that a date entry field opens below itself, and the date field's context menu.
//
// The dialog starts on the field's date (today when the field holds no valid date), uses the field's first
// day of the week and hands the confirmed date back in DSELECTED, which stays a null date when the user
// closes the dialog without confirming one.
#include <QDate>
#include <QDialog>

#include "controls/month_calendar.h"
#include "core/gui/menu_base.h"

class QLineEdit;

// What the dialog reads of the field that opens it.
class CalendarField {
public:
    virtual ~CalendarField() = default;
    // The field itself: its text is the date, its place decides where the dialog opens.
    virtual QLineEdit* calendarFieldWidget() = 0;
    // True: the dialog's left edge at the field's left edge; false: at the field's right edge.
    virtual bool LALIGNCALENDARLEFT() const = 0;
    // 1 Sunday ... 7 Saturday.
    virtual int FIRSTDAYOFTHEWEEK() const = 0;
};

class DLGPECALENDAR : public QDialog, public CalendarOwner {
    Q_OBJECT
public:
    // The field's owner window owns the dialog; the field gives the date and the place.
    DLGPECALENDAR(QWidget* owner, CalendarField* field);

    void POSTINIT(QWidget* owner, CalendarField* field);
    // Shows the dialog modal; returns when it has closed.
    void SHOW();

    QDate DSELECTED() const { return selected_; }
    void DSELECTED(const QDate& date) override { selected_ = date; }
    void closeFromCalendar() override;

    PECALENDAR* calendar() const { return calendar_; }

private:
    PECALENDAR* calendar_ = nullptr;
    QDate selected_;
};

// The date field's context menu: "&Today" (7754) and "&Calendar..." (7755) in the popup 7753.
class PEDATESLECONTEXTMENU : public MENU {
    Q_OBJECT
public:
    explicit PEDATESLECONTEXTMENU(QObject* parent = nullptr);

    static constexpr int kToday = 7754;
    static constexpr int kCalendar = 7755;
};
