#include "editing/problem_view_rows.h"

#include <QHash>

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

}  // namespace

QList<NutrientContentRow> nutrientContentRows(const ProblemModel& model, const QString& feedstuffName) {
    QList<NutrientContentRow> rows;
    const int f = model.AYMNAMES.indexOf(feedstuffName.trimmed());
    if (f < 0) return rows;
    const int km = model.ABMNAMES.indexOf(DRYMATTERROWNAME);
    const double dm = km >= 0 ? numberTextValue(matrixCell(model, km, f)) : 0.0;

    for (int i = 0; i < model.ABMNAMES.size(); ++i) {
        const QString& name = model.ABMNAMES.at(i);
        if (isDerivedRowName(name)) continue;
        const QString cell = matrixCell(model, i, f);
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
                                        const QString& levelText) {
    QList<ContributionRow> rows;
    const QString level = contributionLevelText(levelText).trimmed();
    if (level.isEmpty()) return rows;
    const int r = model.ABMNAMES.indexOf(nutrientName.trimmed());
    if (r < 0) return rows;
    const double total = numberTextValue(level);

    // Rows of the feedstuff table not yet paired with a matrix column, by trimmed name, in table order.
    QHash<QString, QList<int>> unpaired;
    for (int k = 0; k < model.AYMGIR.size(); ++k) unpaired[model.AYMGIR.at(k).YMNAME.trimmed()].append(k);

    for (int column = 0; column < model.AYMNAMES.size(); ++column) {
        // The row at the column's own position when it bears the name (the table in its own order),
        // else the first row of that name not yet taken.
        QList<int>& candidates = unpaired[model.AYMNAMES.at(column)];
        if (candidates.isEmpty()) continue;
        const qsizetype own = candidates.indexOf(column);
        const YMGIRROW& row = model.AYMGIR.at(candidates.takeAt(own >= 0 ? own : 0));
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
