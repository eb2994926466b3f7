#pragma once
// The character a key press types, for the fields that edit their text themselves: one printable
// character typed without Ctrl, Alt or Meta; shortcuts and moving keys type none.
#include <QKeyEvent>

#include <optional>

inline std::optional<QChar> typedCharacter(const QKeyEvent& event) {
    const QString typed = event.text();
    const bool shortcut = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (shortcut || typed.size() != 1 || !typed.at(0).isPrint()) return std::nullopt;
    return typed.at(0);
}
