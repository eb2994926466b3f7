#pragma once
// Array helpers shared by the problem model, the problem reader and the solver.
//
// Representation of the runtime's dynamic arrays
// -----------------------------------------------
// A dynamic array is a QVariantList whose elements are values of any type (QString, double, int, bool,
// QDate, an invalid QVariant for "no value"). A two-dimensional array is a QVariantList of rows, each row
// a QVariant holding a QVariantList of cells; deeper nesting works the same way. Code that knows its
// element type may use a typed list (QList<double>, QStringList, QList<QList<double>>, QList<QStringList>)
// and the templates below.
//
// Indices are 1-based as the callers count them: an index is a whole number from 1 to the length, and a
// function that answers a position answers 0 for "none". Convert with `i - 1` at the QList boundary.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// --- position of the largest / smallest element -------------------------------------------------

// Index (1-based) of the largest element, 0 for an empty list. Of equal elements the first wins: only an
// element strictly greater than the best so far replaces it (the simplex pricing relies on this).
template <typename List>
int AMAX(const List& a) {
    // A signed count for the lists with an unsigned size (std::vector) as for QList.
    const auto size = static_cast<qsizetype>(a.size());
    if (size == 0) return 0;
    qsizetype best = 0;
    for (qsizetype i = 1; i < size; ++i)
        if (a[best] < a[i]) best = i;
    return static_cast<int>(best) + 1;
}

// Index (1-based) of the smallest element, 0 for an empty list. Of equal elements the first wins.
template <typename List>
int AMIN(const List& a) {
    // A signed count for the lists with an unsigned size (std::vector) as for QList.
    const auto size = static_cast<qsizetype>(a.size());
    if (size == 0) return 0;
    qsizetype best = 0;
    for (qsizetype i = 1; i < size; ++i)
        if (a[i] < a[best]) best = i;
    return static_cast<int>(best) + 1;
}

// The same for runtime values: 0 for a value that is not an array and for an empty array. Elements are
// compared with QVariant::compare (numbers by value whatever their type, texts as texts); an element
// that cannot be ordered against the best so far does not replace it.
int AMAX(const QVariant& a);
int AMIN(const QVariant& a);
int AMAX(const QVariantList& a);
int AMIN(const QVariantList& a);

// --- dimensions and copies -----------------------------------------------------------------------

// Lengths along the first elements: {rows, columns} for a matrix, {length} for a flat array, {} for a
// value that is not an array or an empty array. An empty array met along the way ends the walk with 0.
QList<int> ADIMENS(const QVariant& a);
QList<int> ADIMENS(const QVariantList& a);

// A copy of the array without element n (1-based), one shorter. The list passed in is not changed; an
// index outside 1..length gives an unchanged copy.
template <typename List>
List AKILL(const List& a, int n) {
    List copy = a;
    if (n >= 1 && n <= copy.size()) copy.removeAt(n - 1);
    return copy;
}

// --- splitting texts -----------------------------------------------------------------------------

// Splits a list of words into n line texts (the two-line column captions): per = words / n rounded down;
// piece k takes words (k-1)*per+1 .. k*per, each followed by one blank except the very last word of the
// list (an empty word adds nothing); the words left over all go to piece n, each followed by a blank
// except the last word of the list. Gives {} unless there are at least 2 words and 2 <= n <= words.
QStringList SPLITARRAYASASTRING(const QStringList& items, int n);

// Ascending 1-based positions of every occurrence of each separator character in the text; a character
// listed twice in the separators gives its positions twice.
QList<int> ASEPPOSINSTR(const QString& text, const QString& separators);

// Splits a text after each separator character: the text is trimmed of blanks and tidied ("  " -> " ",
// ", " -> ",", " ," -> ",", ".," -> ".", one pass each, in that order); each piece ends with its
// separator; the rest after the last separator is a last piece only when it is not empty and not equal
// to an earlier piece. A text without any separator gives {}.
QStringList STRING2ARRAYUSINGSEPS(const QString& text, const QString& separators);

// Splits a text at every occurrence of the separator text (any length) into the pieces between them,
// without the separators. A piece before a separator is kept even when empty; the rest after the last
// separator only when it is not empty. An empty text gives {}; an empty separator gives {text}.
QStringList QZSTRING2ARRAY(const QString& text, const QString& separator);

// --- the problem's nutrient x feedstuff matrix ---------------------------------------------------
// The forms with the matrix and flag as arguments work on any matrix, in the runtime form (QVariantList
// of row lists) or as a typed list of lists; DELMATROW(n) and DELMATCOL(n) on the open problem are in
// core/problem/model_services.h. Each answers whether it deleted.

// Deletes row n (1-based) of the matrix and sets the change flag. An empty matrix or an index outside
// 1..rows changes nothing and leaves the flag as it was.
bool DELMATROW(QVariantList& AMATRIS, bool& LMATDEG, int n);
// Deletes cell n (1-based) of every row and sets the change flag. An empty matrix or an index outside
// 1..length of the first row changes nothing. A row shorter than n (rows of the problem matrix never
// differ in length) is left as it is.
bool DELMATCOL(QVariantList& AMATRIS, bool& LMATDEG, int n);

template <typename Row>
bool DELMATROW(QList<Row>& AMATRIS, bool& LMATDEG, int n) {
    if (AMATRIS.isEmpty() || n < 1 || n > AMATRIS.size()) return false;
    AMATRIS.removeAt(n - 1);
    LMATDEG = true;
    return true;
}

template <typename Row>
bool DELMATCOL(QList<Row>& AMATRIS, bool& LMATDEG, int n) {
    if (AMATRIS.isEmpty() || n < 1 || n > AMATRIS.first().size()) return false;
    for (Row& row : AMATRIS)
        if (n <= row.size()) row.removeAt(n - 1);
    LMATDEG = true;
    return true;
}
