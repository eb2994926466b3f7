#pragma once
// The application's rule for a command key that no command took (platform::KeyTyping::CommandKey: a
// printable key with Alt or Meta, AltGr aside): in an editable text field of any kind (line edit, text
// edit, spin box, editable combo box; the number fields of dialogs and the cell editors of grids among
// them) it changes nothing, the text and its selection stay, and it sounds the error tone (ERRBEEP), as
// any refused key does. Qt's line edit would take it as typed text: Alt+D over a selected price put the
// letter in its place, which the number filter then took out, leaving the price empty.
//
// Commands come first: menu keys (the mnemonics of the menu bar and of buttons) and shortcuts are taken
// before a key reaches any widget, and the shells' key tables by application filters that are installed
// after this one and so run before it. A key that reaches a field therefore is no command of its window.
//
// Installed once per application by each program's start, right after the QApplication is made (and by
// the tests' main), before any window or shell exists; a second call does nothing.
void refuseCommandKeysInFields();
