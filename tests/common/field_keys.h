#pragma once
// The keys a field is tried with on its selected value, and what each does to a number field and to a
// text field: a letter with Alt or with Meta is no command of the window (its menu has no such key) and
// changes nothing, with the error tone; a letter with Control is none of a line edit's keys and changes
// nothing, without a tone; AltGr, as it arrives (with Alt and Control both, or with the group switch),
// types its character, which a number field takes when it is a digit and refuses with the tone when it
// is no part of a number.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

#include <ostream>

#include "platform/message_service.h"

namespace testsupport {

// What a key does in one kind of field.
struct KeyEffect {
    bool types;  // its character replaces the selected value
    bool tone;   // the error tone sounds
};

struct FieldKey {
    const char* name;  // a test name's part
    Qt::Key key;
    const char* text;
    Qt::KeyboardModifiers modifiers;
    KeyEffect inNumber, inText;

    const KeyEffect& in(bool numberField) const { return numberField ? inNumber : inText; }
    // What a field holds after the key on its whole text `value`, selected.
    QString after(bool numberField, const QString& value) const {
        return in(numberField).types ? QString::fromLatin1(text) : value;
    }
};

inline const FieldKey kFieldKeys[] = {
    {"AltLetter", Qt::Key_D, "d", Qt::AltModifier, {false, true}, {false, true}},
    {"MetaLetter", Qt::Key_D, "d", Qt::MetaModifier, {false, true}, {false, true}},
    {"ControlLetter", Qt::Key_J, "j", Qt::ControlModifier, {false, false}, {false, false}},
    {"AltGrDigitAsAltControl", Qt::Key_5, "5", Qt::AltModifier | Qt::ControlModifier, {true, false}, {true, false}},
    {"AltGrDigitAsGroupSwitch", Qt::Key_5, "5", Qt::GroupSwitchModifier, {true, false}, {true, false}},
    {"AltGrAtSign", Qt::Key_At, "@", Qt::AltModifier | Qt::ControlModifier, {false, true}, {true, false}},
};

inline void PrintTo(const FieldKey& key, std::ostream* os) { *os << key.name; }

// The key pressed and released in the widget as a keyboard sends it (the modifiers' own keys around it).
inline void pressFieldKey(QWidget* widget, const FieldKey& key) {
    QTest::sendKeyEvent(QTest::Click, widget, key.key, QString::fromLatin1(key.text), key.modifiers);
}

// The key on the field's whole text, selected: the text after it, what stays selected and the tones,
// as the table has them for the field's kind.
inline void expectKeyOnSelectedText(QLineEdit* field, const FieldKey& key, bool numberField,
                                    platform::ScriptedMessageService& messages) {
    const QString value = field->text();
    ASSERT_FALSE(value.trimmed().isEmpty());
    ASSERT_EQ(field->selectedText(), value) << "the value is selected";
    messages.clear();
    pressFieldKey(field, key);
    const KeyEffect& effect = key.in(numberField);
    EXPECT_EQ(field->text(), key.after(numberField, value));
    EXPECT_EQ(field->selectedText(), effect.types ? QString() : value) << "a kept value stays selected";
    EXPECT_EQ(messages.tones.size(), effect.tone ? 1 : 0);
}

}  // namespace testsupport
