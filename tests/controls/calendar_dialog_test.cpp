// Calendar dialog: how it starts, where it opens, how it hands back a date; the date context menu.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "../common/active_window.h"
#include "controls/calendar_dialog.h"
#include "date_print.h"
#include "platform/locale_text.h"
#include "tests/common/modal_steps.h"

namespace {
namespace calendar_dialog_test {

namespace {

// Opens the calendar dialog on a field and checks the date it starts on, where it stands and the
// date it hands back. TestField supplies the CalendarField answers from two plain members, so a
// test sets alignment and first weekday before it builds a dialog. Tests of the opening state
// construct the dialog without running it; pick runs it modal and drives it from a step queued
// beforehand. The clock is fixed at 12 June 2024, the date expected where the field holds none.
class TestField : public QLineEdit, public CalendarField {
public:
    explicit TestField(QWidget* parent) : QLineEdit(parent) {}
    QLineEdit* calendarFieldWidget() override { return this; }
    bool LALIGNCALENDARLEFT() const override { return alignLeft; }
    int FIRSTDAYOFTHEWEEK() const override { return firstDay; }
    bool alignLeft = true;
    int firstDay = 2;
};

// The centre of the cell that shows a day of the month on display.
QPoint dayCellCentre(PECALENDAR* calendar, int day) {
    auto* view = qobject_cast<QAbstractItemView*>(calendar->dayView());
    const QAbstractItemModel* model = view->model();
    int seen = 0;  // counts the days from the first "1" on, which is the first of the month on display
    // Starts below row 0, which holds the weekday names.
    for (int row = 1; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const int shown = model->index(row, column).data().toInt();
            // Passes over the days of the previous month at the top of the grid; searching for the
            // number alone could find their 30 or 31 first. From the first "1" on each cell
            // counts, so day 20 is the nineteenth cell after it.
            if (seen == 0 && shown != 1) continue;
            if (++seen == day) return view->visualRect(model->index(row, column)).center();
        }
    return {};
}

class CalendarDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setGeometry(40, 50, 300, 200);
        field = new TestField(&window);
        field->setGeometry(20, 30, 120, 22);
        ASSERT_TRUE(testsupport::showAsActiveWindow(&window));
    }

    // Opens the dialog modal on the field and runs `drive` on it once it is up; returns DSELECTED.
    QDate pick(const std::function<void(DLGPECALENDAR*)>& drive) {
        bool driven = false;
        // Queued before SHOW, which returns only after the dialog has closed, so nothing after it
        // could still press a key. driven records that the step ran; without it, a dialog that
        // never came up would look like a cancelled one.
        testsupport::ModalSteps steps({[&](QWidget* w) {
            auto* dialog = qobject_cast<DLGPECALENDAR*>(w);
            ASSERT_NE(dialog, nullptr);
            driven = true;
            drive(dialog);
        }});
        DLGPECALENDAR dialog(&window, field);
        dialog.SHOW();
        EXPECT_TRUE(driven);
        EXPECT_FALSE(dialog.isVisible());
        return dialog.DSELECTED();
    }

    platform::FixedClock clock{QDateTime(QDate(2024, 6, 12), QTime(9, 0))};
    platform::ScopedClock clockScope{&clock};
    QWidget window;
    TestField* field = nullptr;
};

TEST_F(CalendarDialogTest, IsTheSmallCalendarWindow) {
    // Day and month could be swapped here: read the wrong way round, this would be 3 May instead
    // of 5 March.
    field->setText(QStringLiteral("05/03/2024"));
    field->firstDay = 2;
    DLGPECALENDAR dialog(&window, field);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Calendar"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("DLGPECALENDAR"));
    EXPECT_EQ(dialog.calendar()->objectName(), QStringLiteral("CALENDAR"));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.calendar()->CURRENTDATE(), QDate(2024, 3, 5));
    EXPECT_EQ(dialog.calendar()->FIRSTDAYOFWEEK(), 2);
    EXPECT_FALSE(dialog.DSELECTED().isValid());
    EXPECT_TRUE(dialog.rect().contains(dialog.calendar()->geometry()));
}

TEST_F(CalendarDialogTest, StartsOnTodayWhenTheFieldHoldsNoDate) {
    // The last text has the form of a date, but February has no day 31, so it counts as no date.
    for (const QString& text : {QStringLiteral("abc"), QString(), QStringLiteral("31/02/2024")}) {
        field->setText(text);
        DLGPECALENDAR dialog(&window, field);
        EXPECT_EQ(dialog.calendar()->CURRENTDATE(), QDate(2024, 6, 12)) << text.toStdString();
    }
}

TEST_F(CalendarDialogTest, OpensBelowTheFieldAtItsLeftOrRightEnd) {
    const QPoint bottomLeft = field->mapToGlobal(QPoint(0, field->height()));
    for (const bool left : {true, false}) {
        field->alignLeft = left;
        DLGPECALENDAR dialog(&window, field);
        // The left edge of the dialog stands at the field's left end, or 120 pixels further, at
        // its right end.
        EXPECT_EQ(dialog.pos(), bottomLeft + QPoint(left ? 0 : field->width(), 0)) << left;
    }
    // Near the bottom of the screen the dialog moves up just enough to stay whole.
    const QRect available = window.screen()->availableGeometry();
    // The field ends 30 + 22 = 52 pixels down the window, so at most 8 pixels are left below it,
    // too few for the dialog.
    window.move(40, available.bottom() - 60);
    // Lets the pending move events be handled before the dialog takes its position from the field.
    QTest::qWait(0);
    DLGPECALENDAR dialog(&window, field);
    EXPECT_EQ(dialog.frameGeometry().bottom(), available.bottom());
    EXPECT_LT(dialog.pos().y(), field->mapToGlobal(QPoint(0, field->height())).y());
}

TEST_F(CalendarDialogTest, EnterConfirmsTheCurrentDate) {
    field->setText(QStringLiteral("15/12/2024"));
    const QDate picked = pick([](DLGPECALENDAR* dialog) {
        QWidget* view = dialog->calendar()->dayView();
        // Page Down goes one month on, from 15 December to 15 January of the next year, and Right
        // one day more, to the 16th.
        QTest::keyClick(view, Qt::Key_PageDown);
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Enter);
    });
    EXPECT_EQ(picked, QDate(2025, 1, 16));
}

TEST_F(CalendarDialogTest, DoubleClickConfirmsTheDayUnderTheMouse) {
    field->setText(QStringLiteral("01/05/2023"));
    const QDate picked = pick([](DLGPECALENDAR* dialog) {
        PECALENDAR* calendar = dialog->calendar();
        auto* view = qobject_cast<QAbstractItemView*>(calendar->dayView());
        const QPoint cell = dayCellCentre(calendar, 20);
        ASSERT_FALSE(cell.isNull());
        // A double-click as the window system delivers it: a click, then the second press as a
        // double-click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
        if (dialog->isVisible()) dialog->reject();  // unblock on failure
    });
    EXPECT_EQ(picked, QDate(2023, 5, 20));
}

TEST_F(CalendarDialogTest, EscapeAndTheCloseBoxLeaveNoDate) {
    field->setText(QStringLiteral("01/05/2023"));
    EXPECT_FALSE(pick([](DLGPECALENDAR* dialog) {
                     // Moves off the starting date first, so that Escape has a changed date to
                     // drop.
                     QTest::keyClick(dialog->calendar()->dayView(), Qt::Key_Right);
                     QTest::keyClick(dialog->calendar()->dayView(), Qt::Key_Escape);
                 }).isValid());
    EXPECT_FALSE(pick([](DLGPECALENDAR* dialog) { dialog->close(); }).isValid());
    // A double-click on the weekday names confirms nothing.
    EXPECT_FALSE(pick([](DLGPECALENDAR* dialog) {
                     auto* view = qobject_cast<QAbstractItemView*>(dialog->calendar()->dayView());
                     const QPoint names = view->visualRect(view->model()->index(0, 3)).center();
                     QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, names);
                     // The dialog has to be still open at this point; otherwise the invalid date
                     // could come from a dialog that the double-click had closed.
                     EXPECT_TRUE(dialog->isVisible());
                     dialog->close();
                 }).isValid());
}

TEST(ControlsDateContextMenu, ItemsAsTheResourceHasThem) {
    PEDATESLECONTEXTMENU menu;
    EXPECT_EQ(menu.resourceName(), QStringLiteral("PEDateSleContextMenu"));
    const QList<QMenu*> popups = menu.popups();
    ASSERT_EQ(popups.size(), 1);
    EXPECT_EQ(popups.first()->title(), QStringLiteral("&File"));
    // The popup's own id, 7753, is absent here, as it heads the menu and is no command; ITEMS
    // holds it along with the two commands.
    EXPECT_EQ(menu.commandIds(), (QList<int>{7754, 7755}));
    const struct {
        int id;
        const char* text;
        const char* name;
        const char* description;
        const char* help;
    } expected[] = {
        {7753, "&File", "FILE", "", "File"},
        {7754, "&Today", "FILENEW", "Create a new file", "File_New"},
        {7755, "&Calendar...", "FILEOPEN", "Open a file", "File_Open"},
    };
    ASSERT_EQ(menu.ITEMS().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const MENU::Item& item = menu.ITEMS().at(i);
        EXPECT_EQ(item.id, expected[i].id);
        EXPECT_EQ(item.label.name, QLatin1String(expected[i].name));
        EXPECT_EQ(item.label.caption, QLatin1String(expected[i].text));
        EXPECT_EQ(item.label.description, QLatin1String(expected[i].description));
        EXPECT_EQ(item.label.helpContext, QLatin1String(expected[i].help));
        if (i > 0) { EXPECT_EQ(menu.action(expected[i].id)->text(), QLatin1String(expected[i].text)); }
    }
}

}  // namespace

}  // namespace calendar_dialog_test
}  // namespace
