#pragma once
// One check of a number field of a dialog, driven by real keys and clicks (the dialog open and active, its
// other fields filled so that its confirm button can take them): a letter on the selected value sounds
// the tone and leaves the value; a text of number characters that is no number ("1.2.3") is refused by
// the confirm button with the error box "Hata..." / "Uyumsuz veri girişi...", the dialog staying open on
// the field as typed and handing nothing back; a number is taken and the dialog closes with 1.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "tests/common/test_support.h"
#include "tests/common/wait_until.h"

namespace testsupport {

struct NumberFieldCheck {
    QLineEdit* field = nullptr;
    QAbstractButton* ok = nullptr;
    std::function<QString()> taken;  // what the dialog hands back, as text
    QString number;                   // typed, then confirmed
    QString expected;                 // taken after that
};

// Replaces a field's text as the user does: select all, erase, type.
inline void retypeField(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

inline void checkNumberField(QDialog& dialog, const NumberFieldCheck& c, platform::ScriptedMessageService& messages) {
    // A dialog found by a timer as the modal widget may not be the active window yet (its activation
    // is an event of its own, late on a loaded machine); focus checks below need it active.
    ASSERT_EVENTUALLY(dialog.isActiveWindow()) << "the dialog never became the active window";
    QLineEdit* field = c.field;
    const QString before = field->text();
    const QString takenBefore = c.taken();

    messages.clear();
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("w"));
    EXPECT_EQ(field->text(), before) << "a letter is not shown";
    ASSERT_EQ(messages.tones.size(), 1) << "a letter sounds the tone";
    EXPECT_EQ(messages.tones[0].frequencyHz, 100);
    EXPECT_TRUE(messages.shown.isEmpty());

    // The focus that the button takes from the field does not rewrite what is no number.
    messages.clear();
    retypeField(field, QStringLiteral("1.2.3"));
    EXPECT_TRUE(messages.tones.isEmpty());
    QTest::mouseClick(c.ok, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays";
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Hata..."));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Uyumsuz veri girişi..."));
    EXPECT_EQ(field->text(), QStringLiteral("1.2.3"));
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(c.taken(), takenBefore) << "nothing is handed back";

    messages.clear();
    retypeField(field, c.number);
    QTest::mouseClick(c.ok, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(c.taken(), c.expected);
}

}  // namespace testsupport
