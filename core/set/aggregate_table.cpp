#include "core/set/aggregate_table.h"

#include <QHash>

#include "core/problem/problem_model.h"
#include "core/set/augmentation.h"
#include "core/set/multimix_state.h"
#include "core/text/number_text.h"
#include "platform/locale_text.h"

namespace multimix {

namespace {
QString priceUnit(const MultiMixState& s) {
    const QStringList& p = s.AMBPARMS;
    return p.size() > 2 ? p[2].trimmed() : QString();
}
QString amountUnit(const MultiMixState& s) {
    const QStringList& p = s.AMBPARMS;
    return p.size() > 3 ? p[3].trimmed() : QString();
}
}  // namespace

double PAAGBIRCARP(MultiMixState& s) {
    const QString u = priceUnit(s);
    const bool hundredths = u == QStringLiteral("Krş") || u == QLatin1String("Cent");
    const bool whole = u == QLatin1String("TL") || u == QLatin1String("$");
    double factor = 1.0;
    if (amountUnit(s) == QLatin1String("Ton"))
        factor = hundredths ? 0.01 : 1.0;
    else if (hundredths)
        factor = 10.0;
    else if (whole)
        factor = 1000.0;
    s.NPRICEFACTOR = factor;
    return factor;
}

QString priceUnitText(const MultiMixState& s) { return priceUnitText(priceUnit(s), amountUnit(s)); }

QString priceUnitText(const QString& priceUnit, const QString& amountUnit) {
    const QString u = priceUnit.trimmed();
    const QString w = amountUnit.trimmed();
    if (u.isEmpty() || w.isEmpty()) return QStringLiteral("Krş/Kg");
    return u + QLatin1Char('/') + w;
}

QString currencyWord(const MultiMixState& s) { return currencyWord(priceUnit(s)); }

QString currencyWord(const QString& priceUnit) {
    const QString u = priceUnit.trimmed();
    return u == QLatin1String("Cent") || u == QLatin1String("$") ? QStringLiteral("$") : QStringLiteral("TL");
}

void DPOSTINIT_YA(MultiMixState& s) {
    QList<YMGIRROW> w = s.AMBYMGIR;
    // Saved shares (percent of a formula) to tons of that formula.
    for (const SETROW& set : s.AFORMULSET) {
        const double tons = numberTextValue(set.PAMOUNT);
        for (YMGIRROW& row : w)
            if (formulaCodeOfRow(row.YMNAME) == set.KNAME && !row.YMKCOZUM.trimmed().isEmpty())
                row.YMKCOZUM = platform::formatFixed(MROUND(numberTextValue(row.YMKCOZUM) / 100.0 * tons, 6), 13, 6);
    }

    QList<int> codes;
    QHash<int, int> rowOfCode;
    QList<TUMYMROW> table;
    s.ATUMYMSTOK.clear();
    s.ATUMYMNAMES.clear();
    for (int i = 0; i < w.size(); ++i) {
        const int code = w[i].YMKOD;
        if (rowOfCode.contains(code)) continue;
        rowOfCode.insert(code, int(table.size()));
        const QString name = ownNameOfRow(w[i].YMNAME);
        TUMYMROW row;
        row.YMKOD = code;
        row.YMNAME = name.leftJustified(25, QLatin1Char(' '));
        row.YMPRICE = w[i].YMPRICE;
        row.YMFIX = row.YMLLIMIT = row.YMULIMIT = row.YMACOZUM = row.YMAZFIAT = row.YMOCOZUM = row.YMCFARKI =
            row.YMKCOZUM = row.YMKCFARKI = row.YMTONMAL = row.YMKTONMAL = row.YMCKCMFARKI = B11();
        table.append(row);
        s.ATUMYMNAMES.append(name);
        s.ATUMYMSTOK.append(i < s.AMBYMSTOK.size() ? s.AMBYMSTOK[i] : true);
    }

    QList<double> tons(table.size(), 0.0);
    QList<double> costs(table.size(), 0.0);
    for (const YMGIRROW& r : w) {
        const int k = rowOfCode.value(r.YMKOD);
        const double amount = numberTextValue(r.YMKCOZUM);
        tons[k] += amount;
        costs[k] += MROUND(amount * (numberTextValue(r.YMPRICE) * s.NPRICEFACTOR), 5);
    }
    double allTons = 0.0;
    double allCost = 0.0;
    for (int k = 0; k < table.size(); ++k) {
        if (tons[k] != 0.0) table[k].YMKCOZUM = platform::formatFixed(MROUND(tons[k], 3), 11, 3);
        if (costs[k] != 0.0) table[k].YMKTONMAL = platform::formatFixed(MROUND(costs[k], 2), 11, 2);
        allTons += tons[k];
        allCost += costs[k];
    }
    s.NMBSAVEDCOST = MROUND(allCost, 2);
    s.NMBSAVEDTONS = MROUND(allTons, 3);
    s.ATUMYM = table;
}

void takeAllFormulasTable(MultiMixState& s, const QList<TUMYMROW>& rows) { s.ATUMYM = rows; }

void forgetRawMaterial(MultiMixState& s, const QString& name) {
    const qsizetype i = s.ATUMYMNAMES.indexOf(name);
    if (i < 0) return;
    s.ATUMYMNAMES.removeAt(i);
    if (i < s.ATUMYMSTOK.size()) s.ATUMYMSTOK.removeAt(i);
}

}  // namespace multimix
