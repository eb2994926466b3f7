/*
 * Works on arrays held as QVariantList and on texts cut into lists. Positions enter and leave
 * counted from 1 while QList counts from 0, so each function shifts by one at its own edge, and 0
 * is left free to mean that nothing was found. The text splitter for single separator characters
 * depends on the sorted position list built here, and slices the tidied text those positions were
 * counted on. The matrix deletions change the caller's list in place and raise its flag only once
 * the arguments have passed.
 */
#include "core/text/array_functions.h"

#include <algorithm>


namespace {

bool isArray(const QVariant& value) { return value.typeId() == QMetaType::QVariantList; }

// True when `candidate` orders strictly before (`wantLess`) or strictly after `best`.
bool strictlyBetter(const QVariant& candidate, const QVariant& best, bool wantLess) {
    // An unordered result is neither Less nor Greater, so a candidate that cannot be compared
    // leaves the best as it is.
    const QPartialOrdering order = QVariant::compare(candidate, best);
    return wantLess ? order == QPartialOrdering::Less : order == QPartialOrdering::Greater;
}

// Strict comparison keeps the first of equal elements: for {3, 7, 7} and the largest, best moves
// from 0 to 1, the second 7 is not Greater, and the answer is 2.
int bestIndex(const QVariantList& a, bool wantLess) {
    if (a.isEmpty()) return 0;
    qsizetype best = 0;
    for (qsizetype i = 1; i < a.size(); ++i)
        if (strictlyBetter(a.at(i), a.at(best), wantLess)) best = i;
    return static_cast<int>(best) + 1;
}

}  // namespace

int AMAX(const QVariantList& a) { return bestIndex(a, false); }
int AMIN(const QVariantList& a) { return bestIndex(a, true); }
int AMAX(const QVariant& a) { return isArray(a) ? AMAX(a.toList()) : 0; }
int AMIN(const QVariant& a) { return isArray(a) ? AMIN(a.toList()) : 0; }

// The explicit QVariant selects the other overload; passing the list itself would call this
// function again without end.
QList<int> ADIMENS(const QVariantList& a) { return ADIMENS(QVariant(a)); }

QList<int> ADIMENS(const QVariant& a) {
    QList<int> dims;
    if (!isArray(a)) return dims;
    QVariantList current = a.toList();
    if (current.isEmpty()) return dims;
    for (;;) {
        dims.append(static_cast<int>(current.size()));
        // Emptiness is tested before first(), which needs an element. A list holding one empty
        // list gives {1, 0}.
        if (current.isEmpty() || !isArray(current.first())) break;
        current = current.first().toList();
    }
    return dims;
}

QStringList SPLITARRAYASASTRING(const QStringList& items, int n) {
    const int count = static_cast<int>(items.size());
    if (count <= 1 || n < 2 || n > count) return {};
    QStringList pieces(n);
    // Since n <= count, per is at least 1. With 7 words and n = 3, per is 2: the loops below place
    // words 0 to 5, and word 6 is left for the last piece.
    const int per = count / n;
    int k = 0;  // 0-based running item number
    for (int piece = 0; piece < n; ++piece) {
        for (int j = 0; j < per; ++j, ++k) {
            const QString& item = items.at(k);
            // The loop header still advances k here, so an empty word uses up its place and later
            // words stay in their pieces.
            if (item.isEmpty()) continue;
            pieces[piece] += item;
            if (k != count - 1) pieces[piece] += QLatin1Char(' ');
        }
    }
    for (; k < count; ++k) {
        pieces[n - 1] += items.at(k);
        if (k != count - 1) pieces[n - 1] += QLatin1Char(' ');
    }
    return pieces;
}

QList<int> ASEPPOSINSTR(const QString& text, const QString& separators) {
    QList<int> positions;
    for (const QChar separator : separators) {
        for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, at + 1))
            positions.append(static_cast<int>(at) + 1);
    }
    // Positions were gathered one separator at a time: "a,b.c,d" with ".," yields 4, 2, 6, and the
    // splitter needs 2, 4, 6.
    std::sort(positions.begin(), positions.end());
    return positions;
}

QStringList STRING2ARRAYUSINGSEPS(const QString& text, const QString& separators) {
    QString tidy = text;
    // Trim blanks (only blanks, as the callers' texts come from fixed-width fields).
    qsizetype start = 0;
    qsizetype end = tidy.size();
    while (start < end && tidy.at(start) == QLatin1Char(' ')) ++start;
    while (end > start && tidy.at(end - 1) == QLatin1Char(' ')) --end;
    tidy = tidy.mid(start, end - start);
    // Each replace is a single pass, so four blanks become two. The order matters to the result:
    // "a , b" becomes "a ,b" and then "a,b".
    tidy.replace(QStringLiteral("  "), QStringLiteral(" "));
    tidy.replace(QStringLiteral(", "), QStringLiteral(","));
    tidy.replace(QStringLiteral(" ,"), QStringLiteral(","));
    tidy.replace(QStringLiteral(".,"), QStringLiteral("."));

    const QList<int> positions = ASEPPOSINSTR(tidy, separators);
    if (positions.isEmpty()) return {};
    QStringList pieces;
    int previous = 0;  // 1-based position of the previous separator, 0 before the first
    for (const int position : positions) {
        // A position counted from 1 equals the offset just past its separator, so the piece
        // includes it: "a,b.c" with ",." has positions 2 and 4 and gives "a,", "b." and the rest
        // "c".
        pieces.append(tidy.mid(previous, position - previous));
        previous = position;
    }
    const QString rest = tidy.mid(previous);
    if (!rest.isEmpty() && !pieces.contains(rest)) pieces.append(rest);
    return pieces;
}

QStringList QZSTRING2ARRAY(const QString& text, const QString& separator) {
    if (text.isEmpty()) return {};
    // Must come before the loop: an empty separator matches at every offset, so from would never
    // advance.
    if (separator.isEmpty()) return {text};
    QStringList pieces;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, from)) {
        pieces.append(text.mid(from, at - from));
        from = at + separator.size();
    }
    const QString rest = text.mid(from);
    if (!rest.isEmpty()) pieces.append(rest);
    return pieces;
}

bool DELMATROW(QVariantList& AMATRIS, bool& LMATDEG, int n) {
    if (AMATRIS.isEmpty() || n < 1 || n > AMATRIS.size()) return false;
    AMATRIS.removeAt(n - 1);
    LMATDEG = true;
    return true;
}

bool DELMATCOL(QVariantList& AMATRIS, bool& LMATDEG, int n) {
    if (AMATRIS.isEmpty() || !isArray(AMATRIS.first())) return false;
    if (n < 1 || n > AMATRIS.first().toList().size()) return false;
    for (QVariant& rowValue : AMATRIS) {
        if (!isArray(rowValue)) continue;
        // toList() gives a separate list, so the shortened row has to be assigned back to take
        // effect in the matrix.
        QVariantList row = rowValue.toList();
        if (n <= row.size()) {
            row.removeAt(n - 1);
            rowValue = row;
        }
    }
    LMATDEG = true;
    return true;
}
