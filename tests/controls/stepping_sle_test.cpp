// Number and date field with stepping keys: both key engines as tables, the month stepping, and the
// field with real keys (shortcuts, paste).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "../common/active_window.h"
#include "controls/stepping_sle.h"
#include "date_print.h"
#include "platform/locale_text.h"

namespace {
namespace stepping_sle_test {

namespace {

// Turns one character of a table row into a key: '\b' and 0x7f become the two named keys, and any
// other character is passed on as typed. A whole key sequence therefore fits into one string.
SteppingKey key(char c) {
    if (c == '\b') return {SteppingKey::Backspace, {}};
    if (c == 0x7f) return {SteppingKey::Delete, {}};
    return SteppingKey::typed(QLatin1Char(c));
}

// One table row. The selection from start to finish belongs to the first key only, while expected
// and caret describe the field after the last key, so steps in between are not checked.
struct Case {
    const char* name;
    const char* text;
    int start;
    int finish;
    const char* keys;  // "\b" Backspace, "\x7f" Delete
    const char* expected;
    int caret;
};

// Plays the keys of each row through engine, which takes the text, both selection ends and a key
// and returns the new text and caret. Each result is the input of the next key, as it would be in
// a real field.
template <typename Engine>
void runCases(const Case* begin, const Case* end, Engine engine) {
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        SteppingEdit edit{QString::fromLatin1(c->text), c->start};
        int finish = c->finish;
        for (const char* k = c->keys; *k; ++k) {
            edit = engine(edit.text, edit.caret, finish, key(*k));
            // After the first key nothing is selected any more, so both ends sit on the returned
            // caret. With the old finish kept, the second key would act on a selection that no
            // longer exists.
            finish = edit.caret;
        }
        EXPECT_EQ(edit.text, QString::fromLatin1(c->expected));
        EXPECT_EQ(edit.caret, c->caret);
    }
}

TEST(ControlsSteppingNumber, KeysWithTenTotalAndTwoDecimals) {
    // These rows run with 7 integer digits and 2 decimals. Grouping is redone after each key: in
    // "1,234" the selection 2 to 4 covers "23", the digit 9 takes its place and "194" needs no
    // separator. Backspace at caret 2 meets the separator, which regrouping brings back, so the
    // text stays the same. A second point only moves the caret from 7 to 6, just behind the point
    // already there.
    const Case cases[] = {
        {"digits group in threes", "", 0, 0, "1234", "1,234", 5},
        {"the point", "1,234", 5, 5, ".", "1,234.", 6},
        {"decimals beyond the length are cut", "1,234.", 6, 6, "567", "1,234.56", 8},
        {"a second point changes nothing", "1,234.5", 7, 7, ".", "1,234.5", 6},
        {"a comma is the point", "12", 2, 2, ",5", "12.5", 4},
        {"minus once", "1,234", 5, 5, "--", "-1,234", 6},
        {"plus takes the minus away", "-1,234", 6, 6, "+", "1,234", 5},
        {"a blank empties", "1,234.5", 3, 3, " ", "", 0},
        {"letters are swallowed", "1,234", 5, 5, "x", "1,234", 5},
        {"a selection replaced by a digit", "1,234", 2, 4, "9", "194", 2},
        {"Backspace over a separator puts it back", "1,234", 2, 2, "\b", "1,234", 2},
        {"Backspace after a digit", "1,234", 3, 3, "\b", "134", 1},
        {"Delete before a separator", "12,345", 2, 2, "\x7f", "12,345", 3},
        {"Delete after a separator", "1,234", 2, 2, "\x7f", "134", 1},
        {"Delete at the end", "1,234", 5, 5, "\x7f", "1,234", 5},
        {"a digit in front of a minus", "-", 1, 1, "5", "-5", 2},
    };
    // The lambda fixes the two lengths, because runCases passes only the text, the selection and
    // the key.
    runCases(std::begin(cases), std::end(cases), [](const QString& t, int s, int f, const SteppingKey& k) {
        return NUMDISPATCH(t, s, f, k, 7, 2);
    });
}

TEST(ControlsSteppingNumber, IntegerDigitsAreCut) {
    // With room for 3 integer digits the surplus is cut at the right end: 9 typed in front of
    // "123" makes "9123", which is cut to "912", and 9 typed behind it makes "1239", which is cut
    // back to "123".
    const Case cases[] = {
        {"a digit at the end falls off", "123", 3, 3, "9", "123", 3},
        {"a digit at the start pushes the last out", "123", 0, 0, "9", "912", 1},
        {"without decimals a comma is swallowed", "12", 2, 2, ",", "12", 2},
        {"without decimals a point is swallowed", "12", 2, 2, ".", "12", 2},
    };
    runCases(std::begin(cases), std::end(cases), [](const QString& t, int s, int f, const SteppingKey& k) {
        return NUMDISPATCH(t, s, f, k, 3, 0);
    });
    // Before SETLEN there are no integer digits: every digit is cut.
    EXPECT_EQ(NUMDISPATCH(QString(), 0, 0, key('5'), 0, 0).text, QString());
}

TEST(ControlsSteppingDate, Keys) {
    platform::FixedClock clock(QDateTime(QDate(2024, 6, 12), QTime(9, 0)));
    // The star key reads today's date from this clock, so its row can expect 12.06.2024. The scope
    // is declared after the clock it points to and is therefore destroyed before it.
    platform::ScopedClock scope(&clock);
    // A date always fills ten positions, with separators at 2 and 5. Delete closes the gap across
    // them: "15032024" without its first digit becomes "5032024" plus a blank, shown as "50.32.024
    // ". Backspace only blanks a digit: from caret 3 it steps over the separator and clears
    // position 1. Upper-case M and Y step forward, lower-case ones back.
    const Case cases[] = {
        {"plus", "15.03.2024", 0, 0, "+", "16.03.2024", 10},
        {"D", "15.03.2024", 0, 0, "D", "16.03.2024", 10},
        {"minus", "01.03.2024", 0, 0, "-", "29.02.2024", 10},
        {"M", "15.03.2024", 0, 0, "M", "15.04.2024", 10},
        {"m", "31.03.2024", 0, 0, "m", "29.02.2024", 10},
        {"Y", "15.03.2024", 0, 0, "Y", "15.03.2025", 10},
        {"y", "29.02.2024", 0, 0, "y", "28.02.2023", 10},
        {"star", "15.03.2024", 0, 0, "*", "12.06.2024", 10},
        {"blank", "15.03.2024", 4, 4, " ", "  .  .    ", 10},
        {"digits jump over the separators", "  .  .    ", 0, 0, "1503", "15.03.    ", 6},
        {"a whole date typed", "  .  .    ", 0, 0, "01022025", "01.02.2025", 10},
        {"a digit at position 10 is swallowed", "15.03.2024", 10, 10, "7", "15.03.2024", 10},
        {"Delete before the first digit shifts left", "15.03.2024", 0, 0, "\x7f", "50.32.024 ", 0},
        {"the typed point is Delete", "15.03.2024", 0, 0, ".", "50.32.024 ", 0},
        {"Delete just before a separator", "15.03.2024", 2, 2, "\x7f", "15.03.2024", 2},
        {"Backspace just after a separator", "15.03.2024", 3, 3, "\b", "1 .03.2024", 1},
        {"Backspace after a digit", "15.03.2024", 5, 5, "\b", "15.0 .2024", 4},
        {"a selection blanked before a digit", "15.03.2024", 0, 5, "2", "2 .  .2024", 1},
        {"other characters are swallowed", "15.03.2024", 4, 4, "x", "15.03.2024", 4},
        {"plus on no date leaves it", "3x.03.2024", 4, 4, "+", "3x.03.2024", 4},
        {"M on no date gives the empty date", "3x.03.2024", 4, 4, "M", "  .  .    ", 10},
    };
    runCases(std::begin(cases), std::end(cases), [](const QString& t, int s, int f, const SteppingKey& k) {
        return DATEDISPATCH(t, s, f, k);
    });
}

// The day is cut to the length of the target month: January 31 plus one month is February 29 in
// 2024. Months carry into years both ways, so 25 months from January 2024 end in February 2026,
// and a null date stays null.
TEST(ControlsSteppingDate, AddMonthClampsTheDay) {
    const struct {
        QDate from;
        int months;
        QDate to;
    } cases[] = {
        {QDate(2024, 1, 15), -1, QDate(2023, 12, 15)}, {QDate(2024, 1, 15), 25, QDate(2026, 2, 15)},
        {QDate(2024, 1, 31), 1, QDate(2024, 2, 29)},   {QDate(2024, 2, 29), 12, QDate(2025, 2, 28)},
        {QDate(2024, 1, 15), 0, QDate(2024, 1, 15)},   {QDate(), 3, QDate()},
    };
    for (const auto& c : cases) EXPECT_EQ(DATE_ADDMONTH(c.from, c.months), c.to) << c.months;
}

class SteppingFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 100);
        field = new ODI_SLE(&window, 100, QPoint(10, 10), QSize(150, 22));
        // A failed assertion here ends SetUp, and the test body is then not run, so no key test
        // works on a window that never became active.
        ASSERT_TRUE(testsupport::showAsActiveWindow(&window));
        field->setFocus();
    }
    QWidget window;
    ODI_SLE* field = nullptr;
};

TEST_F(SteppingFieldTest, SetLenAndPositions) {
    EXPECT_EQ(field->SLE_TYPE(), QStringLiteral("N"));
    EXPECT_EQ(field->integerDigits(), 0);
    field->SETLEN();
    EXPECT_EQ(field->integerDigits(), 10);
    field->SETLEN(10, 2);
    // Of the ten places two go to the decimals and one to the point, which leaves 7. Without
    // decimals, as in the call above, all ten are integer digits.
    EXPECT_EQ(field->integerDigits(), 7);
    EXPECT_EQ(field->decimals(), 2);
    field->setText(QStringLiteral("1,234,567"));
    // With true the position is turned from the grouped text into the raw digits: 6 less two
    // separators is 4. Without it the way is reversed: raw position 5 has two separators before it
    // and becomes 7.
    EXPECT_EQ(field->SETPOS(6, 6, true), 4);  // "1,234,|567" is "1234|567"
    EXPECT_EQ(field->SETPOS(5, 5), 7);  // "12345|67" is "1,234,5|67"
}

TEST_F(SteppingFieldTest, RealKeysCopyAndPaste) {
    field->SETLEN(10, 2);
    QTest::keyClicks(field, QStringLiteral("1234.5"));
    EXPECT_EQ(field->text(), QStringLiteral("1,234.5"));
    EXPECT_EQ(field->rawText(), QStringLiteral("1234.5"));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("1,234.5"));
    // Copy takes the text as shown, separators included, and leaves the field alone.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1,234.5"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), QStringLiteral("1,234.5"));

    QApplication::clipboard()->setText(QStringLiteral("12a34"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);  // replaces the selection, key by key
    // The letter is swallowed on the way, and the digits 1, 2, 3, 4 are grouped as if typed.
    EXPECT_EQ(field->text(), QStringLiteral("1,234"));
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Home);
    // Backspace has left "123", and Home has put the caret at 0.
    QTest::keyClick(field, Qt::Key_Minus);
    EXPECT_EQ(field->text(), QStringLiteral("-123"));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);  // cut goes through the engine
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("-123"));
}

TEST_F(SteppingFieldTest, DateAndPlainTypes) {
    platform::FixedClock clock(QDateTime(QDate(2024, 6, 12), QTime(9, 0)));
    platform::ScopedClock scope(&clock);
    field->setText(QString());
    // Switching an empty field to dates puts the blank date mask in, which the digits below then
    // fill.
    field->SLE_TYPE(QStringLiteral("D"));
    EXPECT_EQ(field->text(), QStringLiteral("  .  .    "));
    field->setCursorPosition(0);
    QTest::keyClicks(field, QStringLiteral("15032024"));
    EXPECT_EQ(field->text(), QStringLiteral("15.03.2024"));
    QTest::keyClick(field, 'M');
    EXPECT_EQ(field->text(), QStringLiteral("15.04.2024"));
    QTest::keyClick(field, '*');
    EXPECT_EQ(field->text(), QStringLiteral("12.06.2024"));
    field->SLE_TYPE(QStringLiteral("C"));
    QTest::keyClicks(field, QStringLiteral("ab"));
    // Type C leaves the date text in place and takes letters as they come. They land at the end
    // because the star key left the caret at 10.
    EXPECT_EQ(field->text(), QStringLiteral("12.06.2024ab"));
}

}  // namespace

}  // namespace stepping_sle_test
}  // namespace
