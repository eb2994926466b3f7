#pragma once
// The texts of the model's fixed-width fields (names, units, number cells): padded to their width, and whether
// a cell holds an entry. Padding is two behaviours, one helper each: a name taken into a field is cut at the
// field's width (fittedToWidth); a text that is only made as wide as its field keeps what stands beyond it
// (paddedToWidth).
#include <QString>
#include <QStringView>

// `text` with blanks after it up to `width` characters, cut at `width` when it is longer.
QString fittedToWidth(const QString& text, int width);

// `text` with blanks after it up to `width` characters; a longer text stays whole.
QString paddedToWidth(const QString& text, int width);

// `width` blanks. The model's fixed widths are few and small: one shared text per width (a copy shares it).
QString blankText(int width);

// Whether a text holds nothing but blanks: a cell without an entry.
bool isBlankText(QStringView text);
