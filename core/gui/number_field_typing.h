#pragma once
// The typing filter of a number field in a dialog, as the grids' number cells have it: a typed character
// that the filter (CHGALPHA1 or CHGALPHA2) does not keep is refused with the error tone (a blank without
// it) and the field keeps its text and selection; a paste or any other change of the user's goes through
// the filter as a whole, with the tone when something other than blanks was dropped.
#include <QString>

class QLineEdit;

void filterNumberTyping(QLineEdit* field, QString (*filter)(const QString&));

// A number text the normalisers read as the user meant it: at least one digit and at most one decimal
// point ("," counts as one), nothing else but blanks around it ("1,000.50" is not one: it would be read
// as 1).
bool readableNumberText(const QString& text, QString (*filter)(const QString&));
