#pragma once
// What a key press does to the text of a field, the one rule that every typing filter of the programs
// follows (the refusal of command keys in every text field, core/gui/command_key_refusal.h; the number
// fields of dialogs, core/gui/number_field_typing.h; the cell editors of the data grid; the controls that
// edit their text themselves, controls/typed_key.h), and a line edit's state before a change, which a
// typing filter gives back when it takes out everything the user put in.
#include <QKeyEvent>
#include <QString>

class QLineEdit;

namespace platform {

enum class KeyTyping {
    // No printable text: moving and erasing keys, Enter, Escape, keys with Control (the field's own
    // bindings: copy, paste, undo, select all), a bare modifier.
    None,
    // Types its text: a printable text without Control, Alt and Meta, or one of AltGr, which arrives with
    // Alt and Control both (and no Meta). The group switch picks a character of the keyboard's layout and
    // is no command modifier: it counts as no modifier.
    Character,
    // A printable text with Alt or Meta, AltGr aside: the key of a command. Menu keys, shortcuts and key
    // tables take theirs before the key reaches a field, so one that reaches a field is the command of
    // nothing, and types nothing either.
    CommandKey,
};

KeyTyping keyTyping(const QKeyEvent& event);

// A line edit's text, selection, cursor and modified state.
struct LineEditState {
    QString text;
    int selectionStart = -1;
    int selectionLength = 0;
    int cursor = 0;
    bool modified = false;

    static LineEditState of(const QLineEdit& edit);
    // The text without the selected part: what is left of it when a change that replaced the selection
    // has all its new characters taken out again.
    QString withoutSelection() const;
    // The edit as it was (its textChanged is emitted; textEdited is not).
    void restore(QLineEdit& edit) const;
};

}  // namespace platform
