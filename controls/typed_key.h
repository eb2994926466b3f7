#pragma once
// The character a key press types, for the fields that edit their text themselves: one printable
// character typed as platform::keyTyping counts it (no Control, Alt or Meta, or AltGr); shortcuts, command
// keys and moving keys type none.
#include <QKeyEvent>

#include <optional>

#include "platform/field_typing.h"

inline std::optional<QChar> typedCharacter(const QKeyEvent& event) {
    const QString typed = event.text();
    if (platform::keyTyping(event) != platform::KeyTyping::Character || typed.size() != 1) return std::nullopt;
    return typed.at(0);
}
