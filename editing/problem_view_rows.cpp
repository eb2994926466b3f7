#include "editing/problem_view_rows.h"

#include "core/problem/problem_model.h"
#include "core/text/number_text.h"
#include "platform/locale_text.h"

namespace {

constexpr int kValueWidth = 11;

QString positionText(int position) { return QString::number(position).rightJustified(3); }

QString matrixCell(const ProblemModel& model, int row, int column) {
    if (row < 0 || row >= model.AMATRIS.size()) return {};
    return model.AMATRIS.at(row).value(column);
}

QString dryMatterText(double value) { return platform::formatFixed(value, kValueWidth, 4); }

// The row of the feedstuff table for each matrix column (-1: none); see contributionRows().
QList<int> feedstuffRowsOfColumns(const ProblemModel& model, const QList<int>& columnCodes) {
    const int columns = int(model.AYMNAMES.size());
    const int tableRows = int(model.AYMGIR.size());
    QList<int> rows(columns, -1);
    if (columnCodes.isEmpty()) {
        for (int column = 0; column < columns && column < tableRows; ++column) rows[column] = column;
        return rows;
    }
    QList<bool> taken(tableRows, false);
    for (int column = 0; column < columns && column < columnCodes.size(); ++column) {
        const int code = columnCodes.at(column);
        int k = column < tableRows && !taken.at(column) && model.AYMGIR.at(column).YMKOD == code ? column : -1;
        for (int i = 0; i < tableRows && k < 0; ++i)
            if (!taken.at(i) && model.AYMGIR.at(i).YMKOD == code) k = i;
        if (k < 0) continue;
        taken[k] = true;
        rows[column] = k;
    }
    return rows;
}

}  // namespace

QList<NutrientContentRow> nutrientContentRows(const ProblemModel& model, int column) {
    QList<NutrientContentRow> rows;
    if (column < 0 || column >= model.AYMNAMES.size()) return rows;
    const int km = model.ABMNAMES.indexOf(DRYMATTERROWNAME);
    const double dm = km >= 0 ? numberTextValue(matrixCell(model, km, column)) : 0.0;

    for (int i = 0; i < model.ABMNAMES.size(); ++i) {
        const QString& name = model.ABMNAMES.at(i);
        if (isDerivedRowName(name)) continue;
        const QString cell = matrixCell(model, i, column);
        QString dryMatter = blankText(kValueWidth);
        if (i == km)
            dryMatter = dryMatterText(dm);
        else if (name == WEIGHTROWNAME)
            dryMatter = dryMatterText(1.0);
        else if (dm > 0)
            dryMatter = dryMatterText(numberTextValue(cell) * 100.0 / dm);
        rows.append({i + 1, positionText(i + 1), name.left(12), model.ABMUNITS.value(i),
                     cell.trimmed().rightJustified(kValueWidth), dryMatter});
    }
    return rows;
}

QString contributionLevelText(const QString& levelText) {
    QString level = levelText;
    level.remove(QLatin1Char('*'));
    return level;
}

QList<ContributionRow> contributionRows(const ProblemModel& model, const QString& nutrientName,
                                        const QString& levelText, const QList<int>& columnCodes) {
    QList<ContributionRow> rows;
    const QString level = contributionLevelText(levelText).trimmed();
    if (level.isEmpty()) return rows;
    const int r = model.ABMNAMES.indexOf(nutrientName.trimmed());
    if (r < 0) return rows;
    const double total = numberTextValue(level);

    const QList<int> tableRows = feedstuffRowsOfColumns(model, columnCodes);
    for (int column = 0; column < tableRows.size(); ++column) {
        if (tableRows.at(column) < 0) continue;
        const YMGIRROW& row = model.AYMGIR.at(tableRows.at(column));
        QString solution = row.YMACOZUM.trimmed();
        solution.remove(QLatin1Char('*'));
        if (solution.isEmpty()) continue;
        const double contribution = numberTextValue(matrixCell(model, r, column)) * numberTextValue(solution) / 100.0;
        const double share = total != 0.0 ? contribution / total * 100.0 : 0.0;
        rows.append({column + 1, positionText(column + 1), row.YMNAME, row.YMACOZUM,
                     platform::formatFixed(MROUND(share, 2), 6, 2)});
    }
    return rows;
}
