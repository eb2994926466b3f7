// Tests of the macro-nutrient value dialog: its texts, and what the caller gets back after every way
// of ending it, typed and clicked for real: the caller's value on cancel or without a change, the
// value normalised to a 4-decimal number field after a change, whether the focus left the edit first
// or not.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <functional>

#include "controls/icon_push_button.h"
#include "core/gui/control_subclasses.h"
#include "editing/mbm_wind.h"
#include "tests/common/active_window.h"
#include "tests/common/number_field_check.h"
#include "tests/common/test_support.h"

namespace {
namespace mbm_wind_test {

namespace {

void showForInput(QDialog& dialog, QWidget* focus) {
    ASSERT_TRUE(testsupport::openAsActiveDialog(&dialog));
    focus->setFocus();
}

// Replaces the edit's text the way a user does: select all, then type.
void retype(QLineEdit* edit, const QString& text) {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

const QString kCallerValue = QStringLiteral("     3.5000");

}  // namespace

TEST(EditingMacroValue, ShowsThePromptTheValueAndItsButtons) {
    QWidget owner;
    const QString prompt = MBM_WIND::promptText(QStringLiteral("  Arpa  "), QStringLiteral(" HP "));
    EXPECT_EQ(prompt, QStringLiteral("Arpa->HP Değerini Giriniz:"));
    MBM_WIND dialog(&owner, QVariantList{prompt, kCallerValue});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Makro BM Yeni Değer Girişi"));
    EXPECT_EQ(dialog.parentWidget(), &owner);
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.FIXEDTEXT1()->text(), prompt);
    EXPECT_EQ(dialog.MBM_EDIT()->text(), kCallerValue);
    EXPECT_EQ(dialog.CTXTVAL, kCallerValue);
    EXPECT_EQ(dialog.PBTAMAMButton()->toolTip(), QStringLiteral("Tamam"));
    EXPECT_EQ(dialog.PBIPTALButton()->toolTip(), QStringLiteral("İptal"));
    EXPECT_TRUE(dialog.PBTAMAMButton()->isDefault());
    EXPECT_FALSE(dialog.PBIPTALButton()->isDefault());
    EXPECT_FALSE(dialog.windowIcon().isNull());
}

TEST(EditingMacroValue, CallerGetsItsValueBackOrTheNormalisedNewOne) {
    using Steps = std::function<void(MBM_WIND&)>;
    const QString callerRaw = QStringLiteral("3,5");  // a caller's text that was never normalised
    const struct {
        const char* what;
        QString callerValue;
        Steps steps;
        bool open;          // still open after the steps
        QString shown;      // the edit's text after the steps (null: not looked at)
        int code;           // when closed
        QString ctxtval;
    } cases[] = {
        {"Tamam without a change", callerRaw, [](MBM_WIND& d) { QTest::mouseClick(d.PBTAMAMButton(), Qt::LeftButton); },
         false, callerRaw, 1, callerRaw},
        {"İptal after a change", kCallerValue,
         [](MBM_WIND& d) {
             retype(d.MBM_EDIT(), "7");
             QTest::mouseClick(d.PBIPTALButton(), Qt::LeftButton);
         },
         false, "     7.0000", 0, kCallerValue},
        {"Escape in the edit", kCallerValue,
         [](MBM_WIND& d) {
             retype(d.MBM_EDIT(), "7");
             QTest::keyClick(d.MBM_EDIT(), Qt::Key_Escape);
         },
         false, QString(), 0, kCallerValue},
        {"close box", kCallerValue, [](MBM_WIND& d) { d.close(); }, false, kCallerValue, 0, kCallerValue},
        {"leaving the edit with Tab normalises", kCallerValue,
         [](MBM_WIND& d) {
             retype(d.MBM_EDIT(), "12,5");
             QTest::keyClick(d.MBM_EDIT(), Qt::Key_Tab);
         },
         true, "    12.5000", 0, kCallerValue},
        {"Enter moves the focus on and normalises", kCallerValue,
         [](MBM_WIND& d) {
             retype(d.MBM_EDIT(), "12,5");
             QTest::keyClick(d.MBM_EDIT(), Qt::Key_Return);
             EXPECT_TRUE(d.PBTAMAMButton()->hasFocus());
         },
         true, "    12.5000", 0, kCallerValue},
        {"Enter, then Enter on Tamam", kCallerValue,
         [](MBM_WIND& d) {
             retype(d.MBM_EDIT(), "12,5");
             QTest::keyClick(d.MBM_EDIT(), Qt::Key_Return);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         },
         false, "    12.5000", 1, "    12.5000"},
        {"Tamam clicked with the mouse", kCallerValue,
         [](MBM_WIND& d) {
             retype(d.MBM_EDIT(), "12,5");
             QTest::mouseClick(d.PBTAMAMButton(), Qt::LeftButton);
         },
         false, "    12.5000", 1, "    12.5000"},
        {"Tamam pressed while the edit still has the focus", kCallerValue,
         [](MBM_WIND& d) {
             retype(d.MBM_EDIT(), "12,5");
             d.PBTAMAMButton()->click();
         },
         false, "    12.5000", 1, "    12.5000"},
        {"a negative value", kCallerValue,
         [](MBM_WIND& d) {
             retype(d.MBM_EDIT(), "-1,25");
             QTest::mouseClick(d.PBTAMAMButton(), Qt::LeftButton);
         },
         false, "    -1.2500", 1, "    -1.2500"},
        {"a cleared edit gives 11 blanks", kCallerValue,
         [](MBM_WIND& d) {
             retype(d.MBM_EDIT(), "");
             QTest::mouseClick(d.PBTAMAMButton(), Qt::LeftButton);
         },
         false, QString(11, ' '), 1, QString(11, ' ')},
        {"letters are not shown: the value stays", kCallerValue,
         [](MBM_WIND& d) {
             retype(d.MBM_EDIT(), "abc");
             QTest::mouseClick(d.PBTAMAMButton(), Qt::LeftButton);
         },
         false, kCallerValue, 1, kCallerValue},
        {"a text that is no number stays open as typed", kCallerValue,
         [](MBM_WIND& d) {
             retype(d.MBM_EDIT(), "1.2.3");
             QTest::mouseClick(d.PBTAMAMButton(), Qt::LeftButton);
         },
         true, "1.2.3", 0, kCallerValue},
    };
    for (const auto& c : cases) {
        MBM_WIND dialog(nullptr, QStringLiteral("Arpa->HP Değerini Giriniz:"), c.callerValue);
        showForInput(dialog, dialog.MBM_EDIT());
        c.steps(dialog);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.isVisible(), c.open) << c.what;
        if (!c.shown.isNull()) { EXPECT_EQ(dialog.MBM_EDIT()->text(), c.shown) << c.what; }
        if (!c.open) { EXPECT_EQ(dialog.result(), c.code) << c.what; }
        EXPECT_EQ(dialog.CTXTVAL, c.ctxtval) << c.what;
        if (dialog.isVisible()) dialog.PBIPTAL();
    }
}

// A letter sounds the tone and is not shown; "1.2.3" is refused by "Tamam" with the error box and the
// dialog stays; a number is taken.
TEST(EditingMacroValue, RefusesWhatIsNoNumber) {
    testsupport::RecordedMessages messages;
    MBM_WIND dialog(nullptr, QStringLiteral("Arpa->HP Değerini Giriniz:"), kCallerValue);
    ASSERT_TRUE(testsupport::openAsActiveDialog(&dialog));
    testsupport::checkNumberField(dialog,
                                  {dialog.MBM_EDIT(), dialog.PBTAMAMButton(), [&dialog] { return dialog.CTXTVAL; },
                                   QStringLiteral("12,5"), QStringLiteral("    12.5000")},
                                  messages);
}

}  // namespace mbm_wind_test
}  // namespace
