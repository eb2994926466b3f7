#include "core/problem/model_services.h"

#include "core/text/array_functions.h"
#include "core/text/number_text.h"
#include "platform/dbf/dbf_table.h"
#include "platform/locale_text.h"

#include <algorithm>
#include <cmath>

namespace {

QStringList cellsFor(const QStringList& cells, qsizetype count)
{
    QStringList result = cells.mid(0, count);
    while (result.size() < count)
        result.append(QString());
    return result;
}

// A whole number from a table value: N fields give a double, C fields a text.
int wholeNumberOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().toInt();
    return int(std::lround(value.toDouble()));
}

}  // namespace

bool appendFeedstuff(ProblemModel& m, const YMGIRROW& row, bool inStock, const QStringList& cells, QWidget* owner)
{
    if (!feedstuffCapacityCheck(m, 1, owner))
        return false;
    m.AYMGIR.append(row);
    m.AYMNAMES.append(row.YMNAME.trimmed());
    m.AYMSTOK.append(inStock);
    for (qsizetype i = 0; i < m.AMATRIS.size(); ++i)
        m.AMATRIS[i].append(i < cells.size() ? cells[i] : QString());
    return true;
}

bool removeFeedstuff(ProblemModel& m, int i)
{
    if (i < 0 || i >= m.AYMGIR.size())
        return false;
    m.AYMGIR.removeAt(i);
    if (i < m.AYMNAMES.size())
        m.AYMNAMES.removeAt(i);
    if (i < m.AYMSTOK.size())
        m.AYMSTOK.removeAt(i);
    for (QStringList& matrixRow : m.AMATRIS)
        if (i < matrixRow.size())
            matrixRow.removeAt(i);
    return true;
}

void appendNutrientRow(ProblemModel& m, const BMGIRROW& row, const QStringList& cells)
{
    m.ABMGIR.append(row);
    m.ABMNAMES.append(row.BMNAME.trimmed());
    m.ABMUNITS.append(row.BMUNIT.trimmed());
    m.AMATRIS.append(cellsFor(cells, m.AYMGIR.size()));
}

bool removeNutrientRow(ProblemModel& m, int i)
{
    if (i < 0 || i >= m.ABMGIR.size())
        return false;
    m.ABMGIR.removeAt(i);
    if (i < m.ABMNAMES.size())
        m.ABMNAMES.removeAt(i);
    if (i < m.ABMUNITS.size())
        m.ABMUNITS.removeAt(i);
    if (i < m.AMATRIS.size())
        m.AMATRIS.removeAt(i);
    return true;
}

bool replaceFeedstuffTable(ProblemModel& m, const QList<YMGIRROW>& rows)
{
    if (rows.size() != m.AYMGIR.size())
        return false;
    m.AYMGIR = rows;
    m.AYMNAMES.clear();
    for (const YMGIRROW& row : rows)
        m.AYMNAMES.append(row.YMNAME.trimmed());
    return true;
}

bool replaceNutrientTable(ProblemModel& m, const QList<BMGIRROW>& rows)
{
    if (rows.size() != m.ABMGIR.size())
        return false;
    m.ABMGIR = rows;
    m.ABMNAMES.clear();
    m.ABMUNITS.clear();
    for (const BMGIRROW& row : rows) {
        m.ABMNAMES.append(row.BMNAME.trimmed());
        m.ABMUNITS.append(row.BMUNIT.trimmed());
    }
    return true;
}

bool addReservedRowsToEmptyProblem(ProblemModel& m)
{
    if (!m.ABMGIR.isEmpty())
        return false;
    const qsizetype n = m.AYMGIR.size();
    const QString one = QStringLiteral("     1.0000");
    BMGIRROW weight = BMGIRROW::blank(1, WEIGHTROWNAME, QStringLiteral("Kg/Kg"));
    weight.BMFIX = one;
    m.AMATRIS.clear();  // no nutrient rows, so no matrix rows either
    appendNutrientRow(m, weight, QStringList(n, one));
    appendNutrientRow(m, BMGIRROW::blank(2, DRYMATTERROWNAME, DERIVEDPERCENTUNIT), QStringList(n, QString()));
    return true;
}

void loadNutrientDecimals(ProblemModel& m, platform::DbfTable& table)
{
    QList<BMDESCENTRY> entries;
    const int kod = table.fieldPos(QStringLiteral("KOD"));
    const int abrre = table.fieldPos(QStringLiteral("ABRRE"));
    const int decim = table.fieldPos(QStringLiteral("DECIM"));
    if (abrre > 0) {
        for (table.goTop(); !table.eof(); table.skip(1)) {
            const QString name = table.fieldGet(abrre).toString().trimmed();
            if (name.isEmpty())
                continue;
            entries.append({kod > 0 ? wholeNumberOf(table.fieldGet(kod)) : 0, name,
                            decim > 0 ? wholeNumberOf(table.fieldGet(decim)) : 4});
        }
    }
    m.ABMDESC = entries;
}

int displayDecimals(const ProblemModel& m, const QString& rowName)
{
    const QString name = rowName.trimmed();
    for (const BMDESCENTRY& entry : m.ABMDESC)
        if (entry.ABRRE == name)
            return entry.DECIM;
    return 4;
}

RatioParts ratioParts(const QString& rowName)
{
    const QString name = rowName.trimmed();
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    return {name.left(slash).trimmed(), name.mid(slash + 1).trimmed()};
}

QStringList ratioRowCells(const QStringList& numerator, const QStringList& denominator)
{
    const qsizetype count = std::max(numerator.size(), denominator.size());
    QStringList cells;
    cells.reserve(count);
    for (qsizetype j = 0; j < count; ++j) {
        cells.append(ratioCellText(numerator.value(j), denominator.value(j)));
    }
    return cells;
}

bool DELMATROW(ProblemModel& m, int n) {
    return DELMATROW(m.AMATRIS, m.LMATDEG, n);
}

bool DELMATCOL(ProblemModel& m, int n) {
    return DELMATCOL(m.AMATRIS, m.LMATDEG, n);
}
