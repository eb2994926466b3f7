/*
 * Writes group and combination rows as cell texts and reads members or pairs back from such texts.
 * The two directions share nothing but the text, so a change to how coefficientCell formats also
 * changes what the readers recognise. Rows coming from a dialog take another path:
 * coefficientTexts copies their texts unformatted, and overwriteCoefficientRow puts them into the
 * model.
 */
#include "core/problem/group_combination_rows.h"

#include "core/problem/problem_model.h"

namespace {

bool allDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// The whole number of a combination cell: every "-" removed, then everything from the first "." on.
QString wholePartOf(const QString& cell) {
    QString text = cell.trimmed();
    text.remove(QLatin1Char('-'));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0) text.truncate(point);
    return text;
}

// Text that does not parse as a number, blanks included, counts as zero and so cannot become half
// of a pair.
bool isNonZero(const QString& cell) {
    bool ok = false;
    const double value = cell.trimmed().toDouble(&ok);
    return ok && value != 0.0;
}

}  // namespace

QString coefficientCell(const QString& wholeNumber) {
    // The decimals take five of the 11 characters, leaving six for the number with its sign;
    // rightJustified pads but does not cut a longer text.
    return (wholeNumber.trimmed() + QStringLiteral(".0000")).rightJustified(11);
}

QStringList groupCoefficients(int count, const QList<int>& members) {
    QStringList cells;
    cells.reserve(count);
    for (int i = 1; i <= count; ++i) cells.append(members.contains(i) ? groupMemberCell() : zeroCoefficientCell());
    return cells;
}

QStringList combinationCoefficients(int count, int first, const QString& firstMultiplier, int second,
                                    const QString& secondMultiplier) {
    QStringList cells;
    cells.reserve(count);
    for (int i = 1; i <= count; ++i) cells.append(zeroCoefficientCell());
    // The multipliers cross over: with count 4, feedstuff 2 times 3 and feedstuff 4 times 5, the
    // row becomes 0, -5, 0, 3.
    if (first >= 1 && first <= count)
        cells[first - 1] = coefficientCell(QStringLiteral("-") + secondMultiplier.trimmed());
    // Written last, so with equal positions this cell wins and combinationPairOfRow finds no pair
    // in the row.
    if (second >= 1 && second <= count) cells[second - 1] = coefficientCell(firstMultiplier.trimmed());
    return cells;
}

QList<int> groupMembersOfRow(const QStringList& cells) {
    QList<int> members;
    for (qsizetype i = 0; i < cells.size(); ++i)
        if (cells.at(i).trimmed() == QStringLiteral("1.0000")) members.append(int(i + 1));
    return members;
}

std::optional<CombinationPair> combinationPairOfRow(const QStringList& cells) {
    QList<int> kept;
    for (qsizetype i = 0; i < cells.size() && kept.size() < 2; ++i)
        if (isNonZero(cells.at(i))) kept.append(int(i + 1));
    if (kept.size() < 2) return std::nullopt;
    const QString& p = cells.at(kept[0] - 1);
    const QString& q = cells.at(kept[1] - 1);
    if (!p.contains(QLatin1Char('.')) || !q.contains(QLatin1Char('.'))) return std::nullopt;
    // Crosses the multipliers back: -5 at 2 and 3 at 4 give feedstuff 2 with "3" and feedstuff 4
    // with "5".
    return CombinationPair{kept[0], wholePartOf(q), kept[1], wholePartOf(p)};
}

std::optional<QString> typedMultiplier(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return QString();
    if (!allDigits(t)) return std::nullopt;
    // Zeros are stripped from the text itself, so a long run of digits cannot overflow an integer.
    qsizetype zeros = 0;
    while (zeros < t.size() && t.at(zeros) == QLatin1Char('0')) ++zeros;
    if (zeros == t.size()) return std::nullopt;  // zero is no multiplier
    return t.mid(zeros);
}

QString groupCombinationSuffix(const QString& rowName) {
    const QString name = rowName.trimmed();
    // Five is the ending plus at least one character before it, so a row named just "_Grp" has no
    // suffix.
    if (name.size() < 5) return {};
    const QString end = name.right(4);
    return end == GROUPSUFFIX || end == COMBINATIONSUFFIX ? end : QString();
}

namespace {

QStringList coefficientTexts(const QList<QVariantList>& rows, qsizetype count) {
    QStringList cells;
    cells.reserve(count);
    // A missing row or a row with fewer than three elements gives an empty cell, and surplus rows
    // are ignored.
    for (qsizetype i = 0; i < count; ++i) cells.append(i < rows.size() ? rows.at(i).value(2).toString() : QString());
    return cells;
}

}  // namespace

QStringList coefficientRowCells(const ProblemModel& model, const QList<QVariantList>& rows) {
    return coefficientTexts(rows, model.AMATRIS.isEmpty() ? model.AYMNAMES.size() : model.AMATRIS.first().size());
}

void overwriteCoefficientRow(ProblemModel& model, int n, const QList<QVariantList>& rows) {
    if (n < 1 || n > model.AMATRIS.size()) return;
    // The bounds check has also ruled out an empty matrix, so first() is valid here.
    model.AMATRIS[n - 1] = coefficientTexts(rows, model.AMATRIS.first().size());
    model.LMATDEG = true;
}
