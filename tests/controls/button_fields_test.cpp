// Entry fields with an embedded button: placement, the date field's menu and calendar, the file and
// folder dialogs, the owner's search slot, and the bitmap button's pressed and toggle states.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "../common/active_window.h"
#include "../common/modal_steps.h"
#include "../common/test_support.h"
#include "controls/button_fields.h"
#include "platform/locale_text.h"

namespace {

// Places entry fields with their attached buttons on a window and drives them with mouse and key
// events. ScriptedFileDialogs answers in place of the file dialogs: a test queues an answer,
// clicks, then reads the field's text and the recorded requests. ModalSteps does the same for the
// calendar, which runs modal inside the click that opens it. SearchOwner takes the part of the
// owning window and records the field and text of each SLESEARCH call. The clock is fixed at 12
// June 2024, so today is a known date.
class SearchOwner : public QWidget {
    Q_OBJECT
public:
    QList<QPair<QWidget*, QString>> calls;
public slots:
    // Being a slot makes it reachable by name through Qt's meta-object system; the controls cannot
    // know the type, which is local to this test.
    void SLESEARCH(QWidget* field, const QString& text) { calls.append({field, text}); }
};

class ButtonFieldsTest : public ::testing::Test {
protected:
    void SetUp() override { window.resize(400, 200); }
    bool show() { return testsupport::showAsActiveWindow(&window); }
    platform::FixedClock clock{QDateTime(QDate(2024, 6, 12), QTime(9, 0))};
    platform::ScopedClock clockScope{&clock};
    testsupport::ScriptedFileDialogs dialogs;
    // Declared last and so destroyed first, together with the fields built on it, while the
    // scripted dialogs and the fixed clock still stand. clockScope follows clock for the same
    // reason, as it is given its address.
    QWidget window;
};

TEST_F(ButtonFieldsTest, TheButtonStandsAtTheFieldsRightEnd) {
    auto* date = new DATESLE(&window, 100, QPoint(10, 20), QSize(100, 22));
    auto* file = new PBFILESLE(&window, 101, QPoint(10, 60), QSize(200, 24));
    auto* search = new SEARCHSLE(&window, 102, QPoint(10, 100), QSize(150, 22));
    ASSERT_TRUE(show());
    // The field gives up 30 of the 100 pixels asked for, and the button starts 2 pixels past its
    // new end: 10 + 70 + 2 = 82.
    EXPECT_EQ(date->geometry(), QRect(10, 20, 70, 22));
    ASSERT_NE(date->button(), nullptr);
    EXPECT_EQ(date->button()->geometry(), QRect(82, 20, 30, 23));  // x 82 to 112, one pixel lower
    EXPECT_EQ(file->geometry(), QRect(10, 60, 170, 24));
    EXPECT_EQ(file->button()->geometry(), QRect(182, 60, 30, 25));
    EXPECT_EQ(search->button()->geometry().left(), 10 + 150 - 28);
    const struct {
        RIGHTSLE* field;
        // The expected id is the field's own id plus 10001, so field 100 has button 10101.
        int id;
        const char* up;
    } buttons[] = {{date, 10101, "IBM_CALUP"}, {file, 10102, "IBM_MAGNIFUP"}, {search, 10103, "IBM_MAGNIFUP"}};
    for (const auto& b : buttons) {
        auto* button = qobject_cast<WMBITMAPBUTTON*>(b.field->button());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->controlId(), b.id);
        EXPECT_EQ(button->parentWidget(), &window);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->HBITMAPUP().size(), gui::resourcePixmap(QString::fromLatin1(b.up)).size());
    }
    EXPECT_EQ(qobject_cast<WMBITMAPBUTTON*>(date->button())->HBITMAPUP().size(), QSize(26, 21));
    // The date field: date format, empty date, Sunday first, the context menu.
    EXPECT_EQ(date->kind(), RIGHTSLE::Kind::Date);
    EXPECT_EQ(date->text(), QStringLiteral("  /  /    "));
    EXPECT_EQ(date->FIRSTDAYOFTHEWEEK(), 1);
    EXPECT_NE(qobject_cast<PEDATESLECONTEXTMENU*>(date->contextMenuObject()), nullptr);
}

TEST_F(ButtonFieldsTest, DateMenuTodayAndCalendarWithRealClicks) {
    auto* date = new DATESLE(&window, 100, QPoint(10, 20), QSize(120, 22));
    ASSERT_TRUE(show());
    // The menu has to open without blocking, since the lambda goes on after sendEvent to find the
    // popup and click the item where it is drawn. A failed ASSERT returns from the lambda alone,
    // and the test goes on.
    auto chooseFromMenu = [&](const QString& text) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), date->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(date, &event);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        QAction* chosen = nullptr;
        for (QAction* a : popup->actions())
            if (a->text() == text) chosen = a;
        ASSERT_NE(chosen, nullptr) << text.toStdString();
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(chosen).center());
    };
    // Read-only: "&Today" still sets today, "&Calendar..." and the button open nothing.
    date->setReadOnly(true);
    chooseFromMenu(QStringLiteral("&Today"));
    EXPECT_EQ(date->text(), QStringLiteral("12/06/2024"));
    {
        // A dialog run from the click would be met (and rejected) before the click returns.
        testsupport::ModalSteps none({});
        chooseFromMenu(QStringLiteral("&Calendar..."));
        QTest::mouseClick(date->button(), Qt::LeftButton);
        EXPECT_TRUE(none.met().isEmpty()) << none.met().join(", ").toStdString();
    }
    // Writable: the menu's calendar and the button both open the dialog.
    date->setReadOnly(false);
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        bool opened = false;
        // Queued before the click, because the dialog runs inside the click and holds it until the
        // dialog is closed.
        testsupport::ModalSteps steps({[&](QWidget* w) {
            auto* dialog = qobject_cast<DLGPECALENDAR*>(w);
            ASSERT_NE(dialog, nullptr);
            opened = true;
            // Down moves one week on and Enter confirms. The second pass starts from the date the
            // first one wrote, so the field goes from 12 to 19 and then to 26 June.
            QTest::keyClick(dialog->calendar()->dayView(), Qt::Key_Down);
            QTest::keyClick(dialog->calendar()->dayView(), Qt::Key_Enter);
        }});
        if (way == 0)
            chooseFromMenu(QStringLiteral("&Calendar..."));
        else
            QTest::mouseClick(date->button(), Qt::LeftButton);
        EXPECT_TRUE(opened);
    }
    EXPECT_EQ(date->text(), QStringLiteral("26/06/2024"));
}

TEST_F(ButtonFieldsTest, FolderModeJoinsTheFolderAndTheFileName) {
    auto* field = new PBFILESLE(&window, 100, QPoint(10, 20), QSize(200, 22));
    field->NDIALOGTYPE = FILESLE::FolderDialog;
    field->SFDIALOGCAPTION = QStringLiteral("Klasör seçiniz");
    field->SDBFNAME = QStringLiteral("X.DBF");
    field->setText(QStringLiteral("/old/X.DBF"));
    ASSERT_TRUE(show());
    // A separator is added only where the answer lacks one. Rows build on one another: the
    // cancelled third row expects the text left by the second. With no file name, the folder
    // stands alone.
    const struct {
        const char* answer;
        const char* dbfName;
        const char* expected;
    } cases[] = {
        {"/a/b/", "X.DBF", "/a/b/X.DBF"},
        {"/a/b", "X.DBF", "/a/b/X.DBF"},
        {"", "X.DBF", "/a/b/X.DBF"},  // cancelled: unchanged
        {"/c/d", "", "/c/d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        field->SDBFNAME = QString::fromLatin1(c.dbfName);
        dialogs.answer(QString::fromLatin1(c.answer));
        QTest::mouseClick(field->button(), Qt::LeftButton);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.expected));
    }
    ASSERT_EQ(dialogs.requests.size(), 4);
    EXPECT_EQ(dialogs.requests.first().mode, platform::FileDialogRequest::Mode::Directory);
    EXPECT_EQ(dialogs.requests.first().caption, QStringLiteral("Klasör seçiniz"));
    EXPECT_TRUE(dialogs.requests.first().directory.isEmpty());

    // Read-only: the button opens nothing, a double-click still does.
    field->setReadOnly(true);
    // SDBFNAME is still empty from the last row, so the folder is expected without a file name.
    // The button click must leave this answer unused for the double-click that follows.
    dialogs.answer(QStringLiteral("/e"));
    QTest::mouseClick(field->button(), Qt::LeftButton);
    EXPECT_EQ(dialogs.requests.size(), 4);
    QTest::mouseDClick(field, Qt::LeftButton);
    EXPECT_EQ(dialogs.requests.size(), 5);
    EXPECT_EQ(field->text(), QStringLiteral("/e"));
}

TEST_F(ButtonFieldsTest, FileModesUseTheFiltersAndTheFieldsText) {
    auto* field = new FILESLE(&window, 100, QPoint(10, 20), QSize(200, 22));
    field->setText(QStringLiteral("/data/old.pkd"));
    ASSERT_TRUE(show());
    dialogs.answer(QStringLiteral("/data/new.pkd"));
    QTest::mouseDClick(field, Qt::LeftButton);
    EXPECT_EQ(field->text(), QStringLiteral("/data/new.pkd"));
    field->NDIALOGTYPE = 0;  // any other value: save as
    field->XFILTER = {QStringLiteral("*.PKD"), QStringLiteral("*.TXT")};
    field->XFILTERDESC = {QStringLiteral("Problem dosyaları"), QStringLiteral("Metin")};
    // No answer is queued here, which counts as a cancelled dialog; the request is still recorded.
    QTest::mouseDClick(field, Qt::LeftButton);  // cancelled
    EXPECT_EQ(field->text(), QStringLiteral("/data/new.pkd"));
    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_EQ(dialogs.requests[0].mode, platform::FileDialogRequest::Mode::OpenFile);
    EXPECT_EQ(dialogs.requests[0].filter, QStringLiteral("All FIles (*.*)"));
    // The dialog starts from the text the field held before the answer replaced it.
    EXPECT_EQ(dialogs.requests[0].directory, QStringLiteral("/data/old.pkd"));
    EXPECT_EQ(dialogs.requests[1].mode, platform::FileDialogRequest::Mode::SaveFile);
    // Descriptions and patterns are paired by index and joined with two semicolons, the separator
    // Qt uses between file filters.
    EXPECT_EQ(dialogs.requests[1].filter, QStringLiteral("Problem dosyaları (*.PKD);;Metin (*.TXT)"));
}

TEST_F(ButtonFieldsTest, SearchCallsTheOwnersSlotWithTheText) {
    SearchOwner owner;
    owner.resize(300, 100);
    auto* field = new SEARCHSLE(&owner, 100, QPoint(10, 20), QSize(150, 22));
    field->setText(QStringLiteral("MISIR"));
    ASSERT_TRUE(testsupport::showAsActiveWindow(&owner));
    QTest::mouseClick(field->button(), Qt::LeftButton);
    QTest::mouseDClick(field, Qt::LeftButton);
    field->setReadOnly(true);
    QTest::mouseClick(field->button(), Qt::LeftButton);  // read-only: the button does nothing
    QTest::mouseDClick(field, Qt::LeftButton);
    // The button, the double-click and the double-click while read-only make three; the read-only
    // button adds none.
    ASSERT_EQ(owner.calls.size(), 3);
    EXPECT_EQ(owner.calls[0].first, field);
    EXPECT_EQ(owner.calls[0].second, QStringLiteral("MISIR"));

    // An owner without the slot: nothing happens.
    auto* plain = new SEARCHSLE(&window, 100, QPoint(10, 20), QSize(150, 22));
    ASSERT_TRUE(show());
    QTest::mouseDClick(plain, Qt::LeftButton);
    QTest::mouseClick(plain->button(), Qt::LeftButton);
    EXPECT_EQ(owner.calls.size(), 3);
}

TEST_F(ButtonFieldsTest, PlainAndToggleButtonsWithRealPresses) {
    auto* plain = new WMBITMAPBUTTON(&window, 1, QPoint(10, 10), QSize(30, 23));
    auto* toggle = new WMBITMAPBUTTON(&window, 2, QPoint(50, 10), QSize(30, 23));
    plain->setBitmaps(gui::resourcePixmap(QStringLiteral("IBM_CALUP")), gui::resourcePixmap(QStringLiteral("IBM_CALDN")));
    toggle->LTWOSTATE(true);
    ASSERT_TRUE(show());
    QTest::mousePress(plain, Qt::LeftButton);
    EXPECT_TRUE(plain->LDOWN());
    // cacheKey tells whether two pixmaps share the same data, so this checks which bitmap is
    // shown, where comparing sizes could not tell two equally large ones apart.
    EXPECT_EQ(plain->shownBitmap().cacheKey(), plain->HBITMAPDOWN().cacheKey());
    QTest::mouseRelease(plain, Qt::LeftButton);
    EXPECT_FALSE(plain->LDOWN());
    EXPECT_EQ(plain->shownBitmap().cacheKey(), plain->HBITMAPUP().cacheKey());

    // The toggle goes down on the press and stays down through the release; the second press
    // changes nothing yet, and its release brings the button up. The fifth step shows that the
    // cycle starts over.
    const struct {
        bool press;
        bool down;
    } steps[] = {{true, true}, {false, true}, {true, true}, {false, false}, {true, true}};
    for (const auto& s : steps) {
        if (s.press)
            QTest::mousePress(toggle, Qt::LeftButton);
        else
            QTest::mouseRelease(toggle, Qt::LeftButton);
        EXPECT_EQ(toggle->LDOWN(), s.down);
    }
}

}  // namespace

#include "button_fields_test.moc"
