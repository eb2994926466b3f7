// The tip-of-the-day dialog, driven by real clicks in its modal loop, over a list, a DBF table and an
// array server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "controls/array_data_server.h"
#include "controls/tip_of_day.h"
#include "core/tables/table_server.h"
#include "tests/common/modal_steps.h"

namespace {
namespace tip_of_day_test {

namespace {

using Tips = QList<WINTIPOFDAY::Tip>;

// The show-more flags alternate true, false, true, so a step in either direction has to change
// whether the more-information button is visible.
const Tips threeTips = {
    {QStringLiteral("Bir"), QStringLiteral("Birinci tüyo"), true},
    {QStringLiteral("İki"), QStringLiteral("İkinci tüyo"), false},
    {QStringLiteral("Üç"), QStringLiteral("Üçüncü tüyo"), true},
};

// Runs SHOW(); while the dialog is up, `during` inspects and clicks it, then "&Kapat" is clicked.
bool showAndDrive(WINTIPOFDAY& dialog, const std::function<void()>& during) {
    // Stays false when the step does not run or meets another widget, which is why callers wrap
    // this function in ASSERT_TRUE.
    bool ran = false;
    testsupport::ModalSteps steps({[&](QWidget* w) {
        // A failed ASSERT leaves only this lambda: `ran` is not set and the test body does not
        // stop here, so the result has to travel through the return value.
        ASSERT_EQ(w, &dialog);
        ran = true;
        during();
        // This click ends the modal loop, so it comes after `during`, which must leave the dialog
        // open. A failed ASSERT inside `during` returns from that callback alone, and the dialog
        // is still closed here.
        QTest::mouseClick(dialog.closeButton(), Qt::LeftButton);
    }});
    // Does not return until the dialog is closed, so the steps have to be set up before this call.
    dialog.SHOW();
    return ran;
}

TEST(ControlsTipOfDay, LayoutTextsAndTips) {
    WINTIPOFDAY dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Günün Tüyosu"));
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_TRUE(dialog.isModal());
    EXPECT_TRUE(dialog.closeButton()->isDefault());
    EXPECT_EQ(dialog.previousButton()->text(), QStringLiteral("< &Önceki"));
    EXPECT_EQ(dialog.nextButton()->text(), QStringLiteral("&Sonraki >"));
    EXPECT_EQ(dialog.closeButton()->text(), QStringLiteral("&Kapat"));
    EXPECT_EQ(dialog.moreButton()->text(), QStringLiteral("&Daha fazla bilgi"));
    EXPECT_EQ(dialog.showOnStartupBox()->text(), QStringLiteral("Başlarken göster"));
    EXPECT_EQ(dialog.headingLabel()->text(), QStringLiteral("Biliyor muydunuz?"));
    EXPECT_EQ(dialog.closeButton()->toolTip(), QStringLiteral("Günün tüyosunu kapat"));
    EXPECT_EQ(dialog.showOnStartupBox()->toolTip(), QStringLiteral("Program başladığında günün tüyosunu göster"));
    EXPECT_TRUE(dialog.textEdit()->isReadOnly());
    EXPECT_TRUE(dialog.headingLabel()->font().bold());
    EXPECT_EQ(dialog.headingLabel()->palette().color(QPalette::WindowText), WINTIPOFDAY::predefinedColour(4));
    // Buttons in a row, left to right, below the panel; the dialog wider than tall as laid out.
    EXPECT_LT(dialog.previousButton()->x(), dialog.nextButton()->x());
    EXPECT_LT(dialog.nextButton()->x(), dialog.closeButton()->x());
    EXPECT_GT(dialog.width(), dialog.height());
    // QRect::right() is left + width - 1, so a button flush with the edge of a 300 pixel wide
    // dialog gives 299 and passes.
    EXPECT_LE(dialog.closeButton()->geometry().right(), dialog.width());
    EXPECT_LE(dialog.closeButton()->geometry().bottom(), dialog.height());

    const QPixmap bulb = LIGHTBULB().pixmap();
    EXPECT_FALSE(bulb.isNull());
    // A bitmap file that cannot be loaded gives a null bitmap instead of an exception or a
    // substitute picture.
    EXPECT_TRUE(BITMAPFROMDISK(QStringLiteral("/nonexistent/bulb.bmp")).isNull());
}

TEST(ControlsTipOfDay, StepsThroughAListWithClicks) {
    WINTIPOFDAY dialog;
    dialog.TIP(threeTips);
    dialog.SHOWONSTARTUP(true);
    ASSERT_TRUE(showAndDrive(dialog, [&] {
        // LASTTIP holds the 1-based number of the tip shown last. Showing the dialog moves on by
        // one, so a dialog with no earlier tip opens on tip 1.
        EXPECT_EQ(dialog.LASTTIP(), 1);
        EXPECT_EQ(dialog.headingLabel()->text(), QStringLiteral("Bir"));
        EXPECT_EQ(dialog.textEdit()->toPlainText(), QStringLiteral("Birinci tüyo"));
        EXPECT_FALSE(dialog.previousButton()->isEnabled());
        EXPECT_TRUE(dialog.nextButton()->isEnabled());
        EXPECT_EQ(dialog.focusWidget(), dialog.closeButton());
        EXPECT_TRUE(dialog.moreButton()->isVisible());

        QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.LASTTIP(), 2);
        EXPECT_FALSE(dialog.moreButton()->isVisible());  // show-more false
        EXPECT_TRUE(dialog.previousButton()->isEnabled());

        QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.LASTTIP(), 3);
        EXPECT_EQ(dialog.textEdit()->toPlainText(), QStringLiteral("Üçüncü tüyo"));
        EXPECT_FALSE(dialog.nextButton()->isEnabled());

        QTest::mouseClick(dialog.previousButton(), Qt::LeftButton);
        // Two clicks go from tip 3 back to tip 1, where the button disables itself again.
        QTest::mouseClick(dialog.previousButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.LASTTIP(), 1);
        EXPECT_FALSE(dialog.previousButton()->isEnabled());
        dialog.PREVIOUSTIP();  // stops at the first
        EXPECT_EQ(dialog.LASTTIP(), 1);
        // Ends on tip 3 so that the second showing below starts from the last tip. The check box
        // was ticked through SHOWONSTARTUP(true), so a single click on it must turn the property
        // false.
        QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.showOnStartupBox(), Qt::LeftButton);
    }));
    EXPECT_EQ(dialog.LASTTIP(), 3);
    EXPECT_FALSE(dialog.SHOWONSTARTUP());

    // Shown again after the last tip, it wraps to the first.
    ASSERT_TRUE(showAndDrive(dialog, [&] {
        EXPECT_EQ(dialog.LASTTIP(), 1);
        EXPECT_EQ(dialog.headingLabel()->text(), QStringLiteral("Bir"));
    }));
}

TEST(ControlsTipOfDay, SingleAndEmptyLists) {
    WINTIPOFDAY single;
    // A single tip is both first and last, so both step buttons are off at the same time, and its
    // false flag hides the third button.
    single.TIP(Tips{{QStringLiteral("Tek"), QStringLiteral("Tek tüyo"), false}});
    ASSERT_TRUE(showAndDrive(single, [&] {
        EXPECT_EQ(single.LASTTIP(), 1);
        EXPECT_FALSE(single.previousButton()->isEnabled());
        EXPECT_FALSE(single.nextButton()->isEnabled());
        EXPECT_FALSE(single.moreButton()->isVisible());
    }));

    WINTIPOFDAY empty;
    empty.TIP(Tips{});
    ASSERT_TRUE(showAndDrive(empty, [&] {
        // 0 is the tip number when there is nothing to show; numbers of real tips begin at 1.
        EXPECT_EQ(empty.LASTTIP(), 0);
        EXPECT_FALSE(empty.previousButton()->isEnabled());
        EXPECT_FALSE(empty.nextButton()->isEnabled());
        EXPECT_FALSE(empty.moreButton()->isVisible());
        EXPECT_TRUE(empty.textEdit()->toPlainText().isEmpty());
        // The step methods are called directly because a click on a disabled button has no effect.
        // With no tips they must leave the number at 0 rather than wrap to 1.
        empty.NEXTTIP();
        empty.PREVIOUSTIP();
        EXPECT_EQ(empty.LASTTIP(), 0);
    }));
}

// Records how often MOREINFO is called and which tip was current at that moment, so a test can see
// that the button reaches the override of a subclass.
class CountingMore : public WINTIPOFDAY {
public:
    int asked = 0;
    int askedAbout = 0;
    void MOREINFO() override {
        ++asked;
        // Read inside the call, because the current tip may be another one by the time the dialog
        // closes.
        askedAbout = LASTTIP();
    }
};

TEST(ControlsTipOfDay, MoreInformationGoesToTheSubclass) {
    CountingMore dialog;
    dialog.TIP(threeTips);
    // Tip 2 counts as already seen, so the dialog opens on tip 3. That tip has its show-more flag
    // set, which the click below depends on.
    dialog.LASTTIP(2);
    ASSERT_TRUE(showAndDrive(dialog, [&] {
        ASSERT_TRUE(dialog.moreButton()->isVisible());
        QTest::mouseClick(dialog.moreButton(), Qt::LeftButton);
    }));
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_EQ(dialog.askedAbout, 3);
}

// Creates TIPS.DBF in `dir` with the given number of records, 0 giving an empty table, and returns
// its path. The folder must outlive the use of the path. Failures are reported with EXPECT because
// ASSERT cannot be used in a function that returns a value.
QString makeTipTable(const QTemporaryDir& dir, int records) {
    const QString path = dir.filePath(QStringLiteral("TIPS.DBF"));
    EXPECT_TRUE(platform::DbfTable::create(path, {{"HEADING", 'C', 20, 0}, {"TIPTEXT", 'C', 60, 0}, {"SHOWMORE", 'L', 1, 0}}));
    platform::DbfTable table;
    EXPECT_TRUE(table.open(path));
    for (int i = 1; i <= records; ++i) {
        EXPECT_TRUE(table.appendBlank());
        table.fieldPut(QStringLiteral("HEADING"), QStringLiteral("Başlık %1").arg(i));
        table.fieldPut(QStringLiteral("TIPTEXT"), QStringLiteral("Tüyo metni %1").arg(i));
        // Odd records offer more information and even ones do not: with three records, 1 and 3
        // show the button and 2 hides it.
        table.fieldPut(QStringLiteral("SHOWMORE"), i % 2 == 1);
    }
    // Closed before the path is handed out, so that the server under test opens the file itself.
    table.close();
    return path;
}

TEST(ControlsTipOfDay, DbfSourceWrapsAndStaysOpenWhenAsked) {
    QTemporaryDir dir;
    const QString path = makeTipTable(dir, 3);
    DBSERVERR server(path, true, false);
    ASSERT_TRUE(server.isOpen());

    WINTIPOFDAY dialog;
    // The source works on this very server, as the isOpen() checks after the two dialogs show, so
    // the server has to outlive the dialogs that use it.
    dialog.TIP(dbfTipSource(server));
    // Keeps the table open past the first dialog; the second dialog below reuses the same server
    // and would otherwise find it closed.
    dialog.CLOSESERVER(false);
    dialog.LASTTIP(3);  // the last record was shown last time
    ASSERT_TRUE(showAndDrive(dialog, [&] {
        EXPECT_EQ(dialog.LASTTIP(), 1);
        EXPECT_EQ(dialog.headingLabel()->text(), QStringLiteral("Başlık 1"));
        EXPECT_EQ(dialog.textEdit()->toPlainText(), QStringLiteral("Tüyo metni 1"));
        EXPECT_TRUE(dialog.moreButton()->isVisible());
        EXPECT_FALSE(dialog.previousButton()->isEnabled());
        QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.LASTTIP(), 2);
        EXPECT_FALSE(dialog.moreButton()->isVisible());
        QTest::mouseClick(dialog.previousButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.LASTTIP(), 1);
        dialog.PREVIOUSTIP();  // back from the first record stays on it
        EXPECT_EQ(dialog.LASTTIP(), 1);
        EXPECT_EQ(dialog.headingLabel()->text(), QStringLiteral("Başlık 1"));
    }));
    EXPECT_TRUE(server.isOpen());

    // Closing with the default closes the table.
    WINTIPOFDAY closing;
    closing.TIP(dbfTipSource(server));
    // Record 1 was seen last, so this dialog opens on record 2; no wrap is involved here.
    closing.LASTTIP(1);
    ASSERT_TRUE(showAndDrive(closing, [&] { EXPECT_EQ(closing.LASTTIP(), 2); }));
    EXPECT_FALSE(server.isOpen());
}

TEST(ControlsTipOfDay, EmptyDbfAndArrayServerSources) {
    QTemporaryDir dir;
    // A table without records must behave like the empty list: tip number 0 and no usable buttons.
    DBSERVERR empty(makeTipTable(dir, 0), true, false);
    WINTIPOFDAY none;
    none.TIP(dbfTipSource(empty));
    ASSERT_TRUE(showAndDrive(none, [&] {
        EXPECT_EQ(none.LASTTIP(), 0);
        EXPECT_FALSE(none.nextButton()->isEnabled());
        EXPECT_FALSE(none.previousButton()->isEnabled());
        EXPECT_FALSE(none.moreButton()->isVisible());
    }));

    ARRAYSERVER::Rows rows = {
        {QStringLiteral("A"), QStringLiteral("Ay"), false},
        {QStringLiteral("B"), QStringLiteral("Bee"), true},
    };
    // The values of a row are matched to these columns by position, so the order heading, text,
    // flag has to agree with `rows` above.
    ARRAYSERVER server({{"HEADING", 'C', 10}, {"TIPTEXT", 'C', 40}, {"SHOWMORE", 'L', 1}}, rows);
    WINTIPOFDAY dialog;
    dialog.TIP(arrayServerTipSource(server));
    ASSERT_TRUE(showAndDrive(dialog, [&] {
        EXPECT_EQ(dialog.headingLabel()->text(), QStringLiteral("A"));
        EXPECT_FALSE(dialog.moreButton()->isVisible());
        QTest::mouseClick(dialog.nextButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.LASTTIP(), 2);
        EXPECT_EQ(dialog.textEdit()->toPlainText(), QStringLiteral("Bee"));
        EXPECT_TRUE(dialog.moreButton()->isVisible());
        EXPECT_FALSE(dialog.nextButton()->isEnabled());
        // The button is disabled on the last tip, yet the method itself goes from tip 2 of 2 back
        // to tip 1. The wrap is therefore reached only by calling it.
        dialog.NEXTTIP();  // wraps to the top
        EXPECT_EQ(dialog.LASTTIP(), 1);
    }));
}

}  // namespace

}  // namespace tip_of_day_test
}  // namespace
