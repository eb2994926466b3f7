#include "core/set/aggregate_table.h"

#include <QHash>
#include <QSet>

#include <optional>

#include "core/problem/problem_model.h"
#include "core/set/augmentation.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_solution.h"
#include "core/text/field_text.h"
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

namespace {

// What the formulas of the set hold as saved of one raw material: its tons over all formulas and what
// the saved plan pays for it (planPurchases, in money: purchaseMoney).
struct SavedShare {
    int code = 0;
    int firstRow = 0;  // its first augmented row: name, price and valid flag of the table's row
    double tons = 0.0;
    double cost = 0.0;
};

// The saved plan of the set: the saved share of each augmented feedstuff row (percent of a formula) taken
// to tons of that formula (6 decimals), bought by the set's plan-cost rule, per raw-material code in
// order of first appearance. A row of no formula of the set counts with its text as it stands.
QList<SavedShare> savedShares(const MultiMixState& s) {
    const QList<YMGIRROW>& rows = s.AMBYMGIR;
    QList<std::optional<double>> tons(rows.size());
    for (int j = 0; j < rows.size(); ++j)
        if (!isBlankText(rows[j].YMKCOZUM)) tons[j] = numberTextValue(rows[j].YMKCOZUM);
    for (const SETROW& set : s.AFORMULSET) {
        const double amount = numberTextValue(set.PAMOUNT);
        for (int j = 0; j < rows.size(); ++j)
            if (formulaCodeOfRow(rows[j].YMNAME) == set.KNAME && !isBlankText(rows[j].YMKCOZUM))
                tons[j] = MROUND(numberTextValue(rows[j].YMKCOZUM) / 100.0 * amount, 6);
    }
    const QHash<int, RawMaterialPurchase> bought = planPurchases(rows, tons);
    QList<SavedShare> shares;
    QSet<int> listed;
    for (int i = 0; i < rows.size(); ++i) {
        const int code = rows[i].YMKOD;
        if (listed.contains(code)) continue;
        listed.insert(code);
        const RawMaterialPurchase saved = bought.value(code);
        shares.append({code, i, saved.tons, purchaseMoney(s, saved)});
    }
    return shares;
}

QString savedTonsText(double tons) { return tons != 0.0 ? platform::formatFixed(MROUND(tons, 3), 11, 3) : B11(); }
QString savedCostText(double cost) { return cost != 0.0 ? platform::formatFixed(MROUND(cost, 2), 11, 2) : B11(); }

// NMBSAVEDTONS and NMBSAVEDCOST over all raw materials.
void takeSavedTotals(MultiMixState& s, const QList<SavedShare>& shares) {
    double allTons = 0.0;
    double allCost = 0.0;
    for (const SavedShare& share : shares) {
        allTons += share.tons;
        allCost += share.cost;
    }
    s.NMBSAVEDCOST = MROUND(allCost, 2);
    s.NMBSAVEDTONS = MROUND(allTons, 3);
}

}  // namespace

void DPOSTINIT_YA(MultiMixState& s) {
    const QList<SavedShare> shares = savedShares(s);
    QList<TUMYMROW> table;
    s.ATUMYMSTOK.clear();
    s.ATUMYMNAMES.clear();
    for (const SavedShare& share : shares) {
        const YMGIRROW& first = s.AMBYMGIR[share.firstRow];
        const QString name = ownNameOfRow(first.YMNAME);
        TUMYMROW row;
        row.YMKOD = share.code;
        row.YMNAME = paddedToWidth(name, 25);
        row.YMPRICE = first.YMPRICE;
        row.YMFIX = row.YMLLIMIT = row.YMULIMIT = row.YMACOZUM = row.YMAZFIAT = row.YMOCOZUM = row.YMCFARKI =
            row.YMKCFARKI = row.YMTONMAL = row.YMCKCMFARKI = B11();
        row.YMKCOZUM = savedTonsText(share.tons);
        row.YMKTONMAL = savedCostText(share.cost);
        table.append(row);
        s.ATUMYMNAMES.append(name);
        s.ATUMYMSTOK.append(share.firstRow < s.AMBYMSTOK.size() ? s.AMBYMSTOK[share.firstRow] : true);
    }
    takeSavedTotals(s, shares);
    s.ATUMYM = table;
}

void addSavedSolutionRows(MultiMixState& s, QList<TUMYMROW>& rows) {
    const QList<SavedShare> shares = savedShares(s);
    QHash<int, SavedShare> byCode;
    for (const SavedShare& share : shares) byCode.insert(share.code, share);
    takeSavedTotals(s, shares);
    const bool plan = s.NMBSOLVES > 0 && s.CMBOPTIMUM != QLatin1String("H");
    // NMBCOST is the sum of the costs the rows show, as the solve found them: the total difference is
    // taken from it, as the solve takes it.
    double savedOfShown = 0.0;
    for (TUMYMROW& row : rows) {
        const SavedShare share = byCode.value(row.YMKOD);
        row.YMKCOZUM = savedTonsText(share.tons);
        row.YMKTONMAL = savedCostText(share.cost);
        // The differences of a row that shows a plan's figures (its cost cell is written then).
        if (isBlankText(row.YMTONMAL)) continue;
        const double current = MROUND(numberTextValue(row.YMACOZUM), 3);
        const double saved = MROUND(numberTextValue(row.YMKCOZUM), 3);
        row.YMKCFARKI = current == 0.0 && saved == 0.0 ? B11() : numberField(current - saved, 11, 3);
        savedOfShown += numberTextValue(row.YMKTONMAL);
        row.YMCKCMFARKI = numberField(numberTextValue(row.YMTONMAL) - numberTextValue(row.YMKTONMAL), 11, 2);
    }
    if (plan) {
        s.NMBCOSTDIFF = s.NMBCOST - savedOfShown;
        s.NMBSAVEDTONSDIFF = s.NMBTONS - s.NMBSAVEDTONS;
    }
}

namespace {

// Row k of the formula's own list for augmented row j of its range [first, ...): the same place when the
// names agree, else looked up by name.
qsizetype ownRowOf(const QStringList& augmentedNames, int j, int first, const QString& code, const QStringList& own) {
    const QString& name = augmentedNames[j];
    const qsizetype k = j - first;
    if (k < own.size() && isRowOfFormula(name, code, own[k])) return k;
    return own.indexOf(ownNameOfRow(name));
}

}  // namespace

void takeSavedSolutions(MultiMixState& s) {
    for (int f = 0; f < s.AFORMULOBJ.size() && f < s.AFORMULSET.size(); ++f) {
        const SFORMULAREAD* formula = s.AFORMULOBJ[f].get();
        if (!formula) continue;
        const QString code = s.AFORMULSET[f].KNAME.trimmed();
        const MultiMixState::FormulaRows rows = formulaRows(s, f + 1);
        for (int j = rows.feedFirst; j < rows.feedFirst + rows.feedCount && j < s.AMBYMNAMES.size(); ++j) {
            const qsizetype k = ownRowOf(s.AMBYMNAMES, j, rows.feedFirst, code, formula->ACFYMNAME);
            if (k >= 0 && k < formula->ACFYMGIR.size()) s.AMBYMGIR[j].YMKCOZUM = formula->ACFYMGIR[k].YMKCOZUM;
        }
        for (int j = rows.nutrientFirst; j < rows.nutrientFirst + rows.nutrientCount && j < s.AMBBMNAMES.size(); ++j) {
            const qsizetype k = ownRowOf(s.AMBBMNAMES, j, rows.nutrientFirst, code, formula->ACFBMNAME);
            if (k >= 0 && k < formula->ACFBMGIR.size()) s.AMBBMGIR[j].BMKCOZUM = formula->ACFBMGIR[k].BMKCOZUM;
        }
    }
    QList<TUMYMROW> rows = s.ATUMYM;
    addSavedSolutionRows(s, rows);
    takeAllFormulasTable(s, rows);
}

void takeAllFormulasTable(MultiMixState& s, const QList<TUMYMROW>& rows) { s.ATUMYM = rows; }

void forgetRawMaterial(MultiMixState& s, const QString& name) {
    const qsizetype i = s.ATUMYMNAMES.indexOf(name);
    if (i < 0) return;
    s.ATUMYMNAMES.removeAt(i);
    if (i < s.ATUMYMSTOK.size()) s.ATUMYMSTOK.removeAt(i);
}

}  // namespace multimix
