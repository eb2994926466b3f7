/*
 * Sorts key presses by their text and modifiers, and keeps snapshots of a line edit: of takes one,
 * withoutSelection computes from it, and restore writes it back.
 */
#include "platform/field_typing.h"

#include <QLineEdit>

namespace platform {

KeyTyping keyTyping(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty() || !text.at(0).isPrint()) return KeyTyping::None;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool alt = modifiers & Qt::AltModifier, control = modifiers & Qt::ControlModifier,
               meta = modifiers & Qt::MetaModifier;
    // Must come before the Alt test, which would make an AltGr character a command key.
    if (alt && control && !meta) return KeyTyping::Character;  // AltGr
    if (alt || meta) return KeyTyping::CommandKey;
    return control ? KeyTyping::None : KeyTyping::Character;
}

LineEditState LineEditState::of(const QLineEdit& edit) {
    return {edit.text(), edit.selectionStart(), int(edit.selectedText().size()), edit.cursorPosition(), edit.isModified()};
}

QString LineEditState::withoutSelection() const {
    QString rest = text;
    if (selectionStart >= 0) rest.remove(selectionStart, selectionLength);
    return rest;
}

void LineEditState::restore(QLineEdit& edit) const {
    // setText comes first because it drops the selection, moves the cursor and clears the modified
    // flag, which the lines below set again.
    edit.setText(text);
    if (selectionLength > 0) edit.setSelection(selectionStart, selectionLength);
    else edit.setCursorPosition(cursor);
    edit.setModified(modified);
}

}  // namespace platform
