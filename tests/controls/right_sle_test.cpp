// The self-formatting entry field: the numeric key engine as a table, then the field with real keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>

#include "../common/active_window.h"
#include "../common/grid_clicks.h"
#include "../common/test_support.h"
#include "controls/right_sle.h"
#include "date_print.h"
#include "platform/locale_text.h"
#include "tests/common/modal_steps.h"

namespace {
namespace right_sle_test {

namespace {

// Spells a key as one character, so a table row can hold a whole key sequence in a C string. H and
// E stand for Home and End and cannot be typed as letters; the rows that need a letter use x.
NumericKey key(char c) {
    switch (c) {
    case '\b': return {NumericKey::Backspace, {}};
    case 0x7f: return {NumericKey::Delete, {}};
    case 'H': return {NumericKey::Home, {}};
    case 'E': return {NumericKey::End, {}};
    default: return NumericKey::typed(QLatin1Char(c));
    }
}

// One row: the field before the first key, the keys, and the field after the last one. start and
// finish are offsets into text; equal values mean a bare caret, while 0 and 6 on a 999.99 text
// select it all. beep belongs to the last key alone.
struct EngineCase {
    const char* name;
    const char* picture;
    const char* text;
    int start;
    int finish;
    bool overwrite;
    const char* keys;  // "\b" Backspace, "\x7f" Delete, "H" Home, "E" End
    const char* expected;
    int caret;
    bool beep;
};

// Feeds keys one at a time through PROCESSNUM. In the first row 1 replaces the selected text and
// gives "  1.00" with the caret at 3, 2 pushes in to " 12.00", the point moves the caret to 4, and
// 5 overwrites the first decimal: " 12.50", caret 5.
TEST(ControlsNumericEngine, KeysOnAPicture) {
    const EngineCase cases[] = {
        {"double-click, 1 2 . 5", "999.99", "  0.00", 0, 6, true, "12.5", " 12.50", 5, false},
        {"digit right after the point", "999.99", " 12.34", 4, 4, false, "9", " 12.93", 5, false},
        {"digit after the first decimal", "999.99", " 12.34", 5, 5, false, "9", " 12.39", 6, false},
        {"digit at the end of the decimals", "999.99", " 12.34", 6, 6, false, "9", " 12.34", 7 - 1, false},
        {"integer digit that does not fit", "999.99", "123.50", 2, 2, false, "4", "123.50", 2, true},
        {"integer digit pushes in", "999.99", " 12.50", 3, 3, false, "7", "127.50", 3, false},
        {"digit typed into the padding", "999.99", " 12.50", 1, 1, false, "3", "312.50", 1, false},
        {"digit at the very start", "999.99", " 12.50", 0, 0, false, "3", "312.50", 1, false},
        {"Backspace leaving 0", "999.99", "  5.00", 3, 3, false, "\b", "  0.00", 3, false},
        {"Backspace in the integer part", "999.99", "123.00", 2, 2, false, "\b", " 13.00", 2, false},
        {"Delete removes the character before the caret too", "999.99", "123.00", 2, 2, false, "\x7f", " 13.00", 2,
         false},
        {"Backspace in the decimals", "999.99", " 12.34", 6, 6, false, "\b", " 12.30", 5, false},
        {"Backspace after the first decimal", "999.99", " 12.34", 5, 5, false, "\b", " 12.40", 4, false},
        {"overwrite: minus then 5", "999.99", "  0.00", 0, 0, true, "-5", " -5.00", 3, false},
        {"overwrite: the point goes to the decimals", "999.99", " 12.34", 0, 0, true, ".7", "  0.70", 5, false},
        {"first key of a fresh field replaces", "999.99", "123.45", 0, 0, true, "7", "  7.00", 3, false},
        {"overwrite: a letter gives 0", "999.99", "123.45", 0, 0, true, "x", "  0.00", 3, false},
        {"a letter otherwise changes nothing", "999.99", "123.45", 2, 2, false, "x", "123.45", 2, false},
        {"minus and plus", "999.99", " 12.50", 3, 3, false, "-", "-12.50", 3, false},
        {"plus takes the minus away", "999.99", "-12.50", 3, 3, false, "+", " 12.50", 3, false},
        {"the point passes the point", "999.99", " 12.50", 3, 3, false, ".", " 12.50", 4, false},
        {"the whole text selected starts overwrite mode", "999.99", " 12.50", 0, 6, false, "9", "  9.00", 3, false},
        {"part of the text selected is replaced", "999.99", "123.45", 1, 2, false, "7", "173.45", 2, false},
        {"Home ends overwrite mode before the point", "999.99", " 12.50", 0, 6, true, "H", " 12.50", 3, false},
        {"picture 9999: digits push in", "9999", "   0", 0, 0, true, "1234", "1234", 4, false},
        {"picture 9999: a fifth digit beeps", "9999", "1234", 4, 4, false, "5", "1234", 4, true},
        {"picture 9999: Backspace", "9999", "1234", 4, 4, false, "\b", " 123", 4, false},
        // Without decimals the fraction is cut: the number keeps its size.
        {"picture 9999: 2999.7", "9999", "   0", 0, 0, true, "2999.7", "2999", 4, false},
        {"picture 9999: 12.5", "9999", "   0", 0, 0, true, "12.5", "  12", 4, false},
        {"picture 9999: -12,55 typed", "9999", "   0", 0, 0, true, "-12,55", " -12", 4, false},
        {"picture 9999: .5 is 0", "9999", "   7", 0, 0, true, ".5", "   0", 4, false},
        {"picture 9999: Backspace after the point ends the cut", "9999", "   0", 0, 0, true, "12.5\b3", "  13", 4,
         false},
    };
    for (const EngineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FIELDSPEC format = FIELDSPEC::numeric(QString::fromLatin1(c.picture));
        // negativePending starts as false and fractionCut is left to its default, so a row begins
        // with no half-typed sign and no dropped decimals.
        NumericEditState state{QString::fromLatin1(c.text), c.start, c.finish, c.overwrite, false};
        NumericEditResult r;
        for (const char* k = c.keys; *k; ++k) {
            r = PROCESSNUM(state, key(*k), format);
            // The result becomes the next start, with the caret as both ends, so a selection lasts
            // for one key. The flags must be carried along because the text cannot show them: in
            // 9999, "12.5\b3" drops the 5 since the point began a cut, then Backspace ends the cut
            // and removes the 2, and 3 makes "  13".
            state = {r.text, r.caret, r.caret, r.overwrite, r.negativePending, r.fractionCut};
        }
        EXPECT_EQ(r.text, QString::fromLatin1(c.expected));
        EXPECT_EQ(r.caret, c.caret);
        EXPECT_EQ(r.beep, c.beep);
        // Overwrite mode lasts for one key: rows that start in it have left it by the end, even
        // when the key was Home or a letter.
        EXPECT_FALSE(r.overwrite);
    }
}

// Formatting without keys. The comma is dropped here and not read as a decimal sign, unlike in a
// paste: "1,23" is 123 and gives "123.00".
TEST(ControlsNumericEngine, SetFieldAndFieldSpec) {
    const FIELDSPEC format = FIELDSPEC::numeric(QStringLiteral("999.99"));
    EXPECT_EQ(format.ValType().unicode(), u'N');
    EXPECT_EQ(format.Length(), 6);
    EXPECT_EQ(format.Decimals(), 2);
    EXPECT_EQ(format.picture(), QStringLiteral("999.99"));
    // 1234 would need the seven characters 1234.00, one more than the picture has, so the whole
    // width is filled with stars instead of a shortened number.
    EXPECT_EQ(SETFIELD(format, QStringLiteral("1,234")), QStringLiteral("******"));
    EXPECT_EQ(SETFIELD(format, QStringLiteral("1,23")), QStringLiteral("123.00"));
    EXPECT_EQ(SETFIELD(format, QStringLiteral("-  5.5")), QStringLiteral(" -5.50"));
    // With -1 as the third argument the sign is turned round: -12.5 comes out as 12.50.
    EXPECT_EQ(SETFIELD(format, QStringLiteral("-12.5"), -1), QStringLiteral(" 12.50"));
    EXPECT_EQ(SETFIELD(format, QStringLiteral("abc")), QStringLiteral("  0.00"));
    EXPECT_EQ(FIELDSPEC::date().Transform(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(FIELDSPEC::date().Val(QStringLiteral("31/02/2024")).toDate(), QDate());
}

// A real field in an active window, with clock, tones and message boxes under the test's control.
// Members are destroyed in reverse order, so the window and the two edits it owns go before the
// recorder and the clock. clockScope takes the address of clock and so has to be declared after
// it.
class RightSleTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 120);
        field = new RIGHTSLE(&window, 100, QPoint(10, 10), QSize(120, 22));
        other = new QLineEdit(&window);
        other->setGeometry(10, 50, 120, 22);
        ASSERT_TRUE(testsupport::showAsActiveWindow(&window));
        field->setFocus();
    }
    platform::FixedClock clock{QDateTime(QDate(2024, 6, 12), QTime(9, 0))};
    platform::ScopedClock clockScope{&clock};
    testsupport::RecordedMessages messages;
    QWidget window;
    RIGHTSLE* field = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(RightSleTest, NumericFieldWithRealKeys) {
    field->setFieldFormat(FIELDSPEC::numeric(QStringLiteral("999.99")));
    field->VALUE(0.0);
    EXPECT_EQ(field->text(), QStringLiteral("  0.00"));
    EXPECT_TRUE(field->overwriteMode());
    QTest::keyClick(field, Qt::Key_Right);  // a moving key ends overwrite mode
    EXPECT_FALSE(field->overwriteMode());
    QTest::mouseDClick(field, Qt::LeftButton);
    EXPECT_TRUE(field->overwriteMode());
    EXPECT_TRUE(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("12.5"));
    EXPECT_EQ(field->text(), QStringLiteral(" 12.50"));
    EXPECT_EQ(field->cursorPosition(), 5);
    EXPECT_DOUBLE_EQ(field->VALUE().toDouble(), 12.5);

    // A digit that does not fit beeps and changes nothing.
    field->VALUE(123.5);
    // Caret inside a full integer part and no overwrite mode: 1, 2 and 3 hold all the places, so
    // the 4 has no room. In overwrite mode it would replace the number with "  4.00".
    field->setCursorPosition(2);
    QTest::keyClick(field, Qt::Key_4);
    EXPECT_EQ(field->text(), QStringLiteral("123.50"));
    ASSERT_EQ(messages.tones.size(), 1);
    EXPECT_EQ(messages.tones.first().frequencyHz, 100);

    // Copy keeps its meaning and changes nothing.
    field->selectAll();
    // Everything is selected, so a C taken as a plain letter would start overwrite mode and turn
    // the number into 0; the shortcut has to be handled before that.
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("123.50"));
    EXPECT_EQ(field->text(), QStringLiteral("123.50"));

    // Read-only: neither typing nor Backspace changes the text.
    field->setReadOnly(true);
    // At this place both keys would show in a writable field: Backspace would give " 12.50" and
    // the 7 then "127.50".
    field->setCursorPosition(3);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_7);
    EXPECT_EQ(field->text(), QStringLiteral("123.50"));
}

// Pastes by Ctrl+V and by the context menu's paste item: a number goes in as typed, cut to the field's
// decimals; anything else keeps the value and gives the error box.
TEST_F(RightSleTest, PasteTakesNumbersOnlyByKeysAndByTheContextMenu) {
    // Decimals beyond the picture are cut, not rounded: 12.559 gives 12.55. A number too big for
    // the picture, like 12345 in 999.99, is refused as a whole and not filled with stars.
    const struct {
        const char* picture;
        const char* clip;
        const char* expected;  // nullptr: refused, the value stays
    } cases[] = {
        {"999.99", "12,5", " 12.50"}, {"999.99", "12.559", " 12.55"}, {"999.99", "-3,5", " -3.50"},
        {"999.99", "abc", nullptr},   {"999.99", "", nullptr},        {"999.99", "12345", nullptr},
        {"9999", "2999,7", "2999"},   {"9999", "-12.5", " -12"},      {"9999", "x", nullptr},
    };
    for (const bool byMenu : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.picture) + " <- \"" + c.clip + "\"" + (byMenu ? " (menu)" : " (keys)"));
            field->setFieldFormat(FIELDSPEC::numeric(QString::fromLatin1(c.picture)));
            // No row expects 7, so a refused paste can be told from an accepted one by the text.
            field->VALUE(7.0);
            const QString before = field->text();
            field->setModified(false);
            messages.shown.clear();
            QApplication::clipboard()->setText(QString::fromUtf8(c.clip));
            // Stops the test if the paste itself could not be carried out, since an untouched
            // field would then look like a refusal.
            ASSERT_TRUE(testsupport::pasteIntoField(field, byMenu));
            if (c.expected) {
                EXPECT_EQ(field->text(), QString::fromLatin1(c.expected));
                EXPECT_TRUE(field->isModified());
                EXPECT_TRUE(messages.shown.isEmpty());
            } else {
                EXPECT_EQ(field->text(), before);
                EXPECT_FALSE(field->isModified());
                ASSERT_EQ(messages.shown.size(), 1);
                EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Hata..."));
                EXPECT_EQ(messages.shown[0].text, QStringLiteral("Uyumsuz veri girişi..."));
            }
        }
    }
    // A read-only field takes nothing and says nothing.
    field->setFieldFormat(FIELDSPEC::numeric(QStringLiteral("9999")));
    field->VALUE(7.0);
    field->setReadOnly(true);
    messages.shown.clear();
    QApplication::clipboard()->setText(QStringLiteral("12"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("   7"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Typed with real keys into a field without decimals, "2999,7" keeps its size.
TEST_F(RightSleTest, TypedFractionIsCutWithoutDecimals) {
    // Five places leave room for a wrong result: if the 7 after the point were pushed in, the
    // field would read 29997. With 9999 the extra digit would beep and the text would stay right.
    field->setFieldFormat(FIELDSPEC::numeric(QStringLiteral("99999")));
    field->VALUE(0.0);
    QTest::keyClicks(field, QStringLiteral("2999.7"));
    EXPECT_EQ(field->text(), QStringLiteral(" 2999"));
    EXPECT_DOUBLE_EQ(field->VALUE().toDouble(), 2999.0);
    QTest::mouseDClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("-12,5"));
    EXPECT_EQ(field->text(), QStringLiteral("  -12"));
    // With decimals the "," goes to the decimals like the ".".
    field->setFieldFormat(FIELDSPEC::numeric(QStringLiteral("9999.99")));
    QTest::mouseDClick(field, Qt::LeftButton);
    // The number with its minus fills the seven characters. The third decimal, 7, finds the caret
    // behind the last one and changes nothing, so the result ends in .75 and is not rounded to
    // .76.
    QTest::keyClicks(field, QStringLiteral("-299,757"));
    EXPECT_EQ(field->text(), QStringLiteral("-299.75"));
}

// ZEROPAD fills to the picture's length, and the minus uses one of those places: -7 in 9999 gives
// -007, not -0007.
TEST_F(RightSleTest, ZeroPadEnableAndDisable) {
    field->setFieldFormat(FIELDSPEC::numeric(QStringLiteral("9999")));
    field->VALUE(42);
    EXPECT_EQ(field->ZEROPAD(), QStringLiteral("0042"));
    field->VALUE(-7);
    EXPECT_EQ(field->ZEROPAD(), QStringLiteral("-007"));
    field->DISABLE();
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_FALSE(field->isEnabled());
    field->ENABLE();
    EXPECT_FALSE(field->isReadOnly());
    EXPECT_TRUE(field->isEnabled());
}

TEST_F(RightSleTest, DateFieldStepsWithTheKeypadOnly) {
    field->setFieldFormat(FIELDSPEC::date());
    field->setText(QStringLiteral("31/12/2024"));
    // The keypad modifier is what tells this key from the main plus. One day on from 31 December
    // also changes month and year, so the step works on the date and not on the digits.
    QTest::keyClick(field, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(field->text(), QStringLiteral("01/01/2025"));
    QTest::keyClick(field, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(field, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(field->text(), QStringLiteral("30/12/2024"));
    field->setCursorPosition(10);
    QTest::keyClick(field, Qt::Key_Plus);  // the main keyboard's "+" is swallowed
    EXPECT_EQ(field->text(), QStringLiteral("30/12/2024"));
    EXPECT_TRUE(messages.tones.isEmpty());
    field->setText(QStringLiteral("abc"));
    QTest::keyClick(field, Qt::Key_Minus);
    QTest::keyClick(field, Qt::Key_Plus, Qt::KeypadModifier);  // an invalid date is left alone
    EXPECT_EQ(field->text(), QStringLiteral("abc"));
    EXPECT_EQ(messages.tones.size(), 1);
    field->setReadOnly(true);
    field->setText(QStringLiteral("31/12/2024"));
    QTest::keyClick(field, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(field->text(), QStringLiteral("31/12/2024"));
}

// First round: the field says 15, Right goes to 16 and Enter takes it. Second round: the calendar
// starts from 16, Right goes to 17 and Escape drops it, so the field has to say 16 both times.
TEST_F(RightSleTest, DateFieldTakesAConfirmedCalendarDate) {
    field->setFieldFormat(FIELDSPEC::date());
    field->setText(QStringLiteral("15/12/2024"));
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        bool opened = false;
        // Set up before the double-click, because the dialog is modal: mouseDClick does not return
        // until the dialog has closed, so nothing after it could press the keys.
        testsupport::ModalSteps steps({[&](QWidget* w) {
            auto* dialog = qobject_cast<DLGPECALENDAR*>(w);
            // Leaves the lambda only, not the test; opened then stays false and the check after
            // the double-click fails.
            ASSERT_NE(dialog, nullptr);
            opened = true;
            QTest::keyClick(dialog->calendar()->dayView(), Qt::Key_Right);
            QTest::keyClick(dialog->calendar()->dayView(), confirm ? Qt::Key_Enter : Qt::Key_Escape);
        }});
        QTest::mouseDClick(field, Qt::LeftButton);
        EXPECT_TRUE(opened);
        EXPECT_EQ(field->text(), QStringLiteral("16/12/2024"));  // taken the first time, kept the second
        EXPECT_EQ(window.focusWidget(), field);
    }
}

}  // namespace

}  // namespace right_sle_test
}  // namespace
