#pragma once
// Number fields of dialogs and number cells of grids, as the grids' number cells have them:
// - the typing filter: a typed character that the filter (CHGALPHA1, CHGALPHA2 or wholeNumberCharacters)
//   does not keep is refused with the error tone (a blank without it) and the field keeps its text and
//   selection (a typed character as platform::keyTyping counts it: AltGr's too; a command key, Alt or
//   Meta with a letter, never reaches the field, core/gui/command_key_refusal.h); a paste or any other
//   change of the user's goes through the filter as a whole, with the tone when something other than
//   blanks was dropped, and when the filter takes out all that the change put in, the field gets back
//   its text, selection and modified state from before the change instead of what was left of it;
// - the check on confirmation: a text that the normalisers would not read as the user meant it ("1.2.3",
//   ".", "1,000.50") is refused with the error box "Hata..." / "Uyumsuz veri girişi..." instead of
//   being replaced without a word. A blank text passes: each dialog's own rules decide about it.
#include <QString>

class QLineEdit;
class QWidget;

void filterNumberTyping(QLineEdit* field, QString (*filter)(const QString&));

// The digits of the trimmed text, in their order: the filter of fields that take a whole number.
QString wholeNumberCharacters(const QString& text);

// A number text the normalisers read as the user meant it: at least one digit and at most one decimal
// point ("," counts as one), nothing else but blanks around it ("1,000.50" is not one: it would be read
// as 1).
bool readableNumberText(const QString& text, QString (*filter)(const QString&));

// Blank, or a readable number text: what a number field's normaliser may take as typed.
bool numberFieldTextReadable(const QString& text, QString (*filter)(const QString&));

// The check on confirmation of a text (a grid cell's): when it is neither blank nor readable, the error
// box (owner `owner`) and true (refused).
bool refuseUnreadableNumber(QWidget* owner, const QString& text, QString (*filter)(const QString&));
// The same for a field, which then gets the focus with its text selected, so that the user can mend it.
bool refuseUnreadableNumber(QWidget* owner, QLineEdit* field, QString (*filter)(const QString&));
