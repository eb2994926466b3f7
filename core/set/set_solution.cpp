#include "core/set/set_solution.h"

#include <QHash>

#include "core/set/augmentation.h"
#include "core/text/field_text.h"
#include "core/text/number_text.h"

namespace multimix {

namespace {

// Difference of two amounts, 3 decimals; a blank cell when both are 0.
QString solutionDifferenceText(double current, double other) {
    if (realIsZero(current) && realIsZero(other)) return B11();
    return numberField(current - other, 11, 3);
}

QString nutrientNameAt(const MultiMixState& s, int j) {
    return j < s.AMBBMNAMES.size() ? s.AMBBMNAMES[j] : s.AMBBMGIR[j].BMNAME.trimmed();
}

QString feedstuffName(const MultiMixState& s, int j) {
    return j < s.AMBYMNAMES.size() ? s.AMBYMNAMES[j] : s.AMBYMGIR[j].YMNAME.trimmed();
}

// An augmented feedstuff row that was a column of the set solve: priced and in stock (AMBYMSOL holds one
// pair per such row, in AMBYMGIR order).
bool solvedColumn(const MultiMixState& s, int j) {
    const bool inStock = j < s.AMBYMSTOK.size() ? s.AMBYMSTOK[j] : true;
    return !isBlankText(s.AMBYMGIR[j].YMPRICE) && inStock;
}

// What the set solve bought of each raw material: the solve's columns are the priced, in-stock augmented
// rows, in order.
QHash<int, RawMaterialPurchase> boughtBySolve(const MultiMixState& s) {
    // The amounts as the solve found them; their texts (5 decimals of a ton) where there are none.
    const bool exact = s.AMBYMTONS.size() == s.AMBYMSOL.size();
    QList<std::optional<double>> tons(s.AMBYMGIR.size());
    int k = 0;
    for (int j = 0; j < s.AMBYMGIR.size() && k < s.AMBYMSOL.size(); ++j) {
        if (!solvedColumn(s, j)) continue;
        tons[j] = exact ? s.AMBYMTONS[k] : numberTextValue(s.AMBYMSOL[k].value) / 100.0;
        ++k;
    }
    return planPurchases(s.AMBYMGIR, tons);
}

// The price the all-formulas table takes for raw material `code`: that of its first augmented row.
QString tablePrice(const MultiMixState& s, int code) {
    for (const YMGIRROW& row : s.AMBYMGIR)
        if (row.YMKOD == code) return row.YMPRICE;
    return B11();
}

// The augmented nutrient rows of the set solve that have both a lower and an upper limit (and no fixed
// value), in the order of the solve's rows (formula by formula in set order); `rows` counts the
// solve's nutrient rows. Each formula's rows are looked at within its range only.
QStringList twoSidedRows(const MultiMixState& s, int* rows) {
    QStringList names;
    *rows = 0;
    const QList<MultiMixState::FormulaRows> ranges = formulaRowsOfSet(s);
    for (qsizetype i = 0; i < s.AFORMULSET.size() && i < ranges.size(); ++i) {
        const QString code = s.AFORMULSET[i].KNAME.trimmed();
        const MultiMixState::FormulaRows& range = ranges[i];
        for (int r = range.nutrientFirst; r < range.nutrientFirst + range.nutrientCount; ++r) {
            const BMGIRROW& row = s.AMBBMGIR[r];
            const QString name = nutrientNameAt(s, r);
            if (isBlankText(row.BMNAME) || formulaCodeOfRow(name) != code) continue;
            ++*rows;
            if (isBlankText(row.BMFIX) && !isBlankText(row.BMLLIMIT) && !isBlankText(row.BMULIMIT)) names.append(name);
        }
    }
    return names;
}

}  // namespace

void applySetSolution(MultiMixState& s, const SetSolveResult& r) {
    if (s.NMBCOST != 0.0) s.NMBPREVCOST = s.NMBCOST;
    // A point that meets no plan has no cost to show.
    s.NMBCOST = r.optimum ? r.cost : 0.0;
    ++s.NMBSOLVES;
    s.AMBYMSOL = r.AMBYMSOL;
    s.AMBYMTONS = r.AMBYMTONS;
    s.AMBBMSOL = r.AMBBMSOL;
    s.AMBFSOL = r.AMBFSOL;
    if (!r.optimum)
        s.AMBBMUSTSPRICE.clear();
    else if (!r.AMBBMSOL.isEmpty())
        s.AMBBMUSTSPRICE = r.AMBBMUSTSPRICE;
    s.CMBOPTIMUM = r.optimum ? QStringLiteral("E") : QStringLiteral("H");
    MB_ADDRESULTS_YM(s);
    MB_ADDRESULTS_BM(s);
    // The formulas' shares are new: whether a formula's file is then written is its comparison with
    // the file's (SFORMULAREAD::groupsToWrite), once its share is taken into it.
    s.LFORMULDEG = true;
}

void moveSetTotalsAside(MultiMixState& s) {
    s.NMBPREVTONS = s.NMBTONS;
    s.NMBPREVCOST = s.NMBCOST;
}

void MB_ADDRESULTS_YM(MultiMixState& s) {
    if (!s.AMBYMSOL.isEmpty()) {
        const bool second = s.NMBSOLVES > 1;
        const bool plan = s.CMBOPTIMUM != QLatin1String("H");
        int k = 0;
        for (int j = 0; j < s.AMBYMGIR.size(); ++j) {
            YMGIRROW& row = s.AMBYMGIR[j];
            if (!solvedColumn(s, j)) {
                row.YMACOZUM = B11();
                row.YMAZFIAT = B11();
                continue;
            }
            if (second) row.YMOCOZUM = row.YMACOZUM;
            if (!plan) {
                row.YMACOZUM = row.YMAZFIAT = row.YMCFARKI = row.YMKCFARKI = B11();
                continue;
            }
            const SOLENTRY entry = k < s.AMBYMSOL.size() ? s.AMBYMSOL[k] : SOLENTRY{B11(), B11()};
            ++k;
            row.YMACOZUM = entry.value;
            row.YMAZFIAT = numberTextValue(entry.price) < 0.0 ? QStringLiteral("< 0.000").rightJustified(11, QLatin1Char(' '))
                                                             : entry.price;
            const double current = numberTextValue(row.YMACOZUM);
            if (second) row.YMCFARKI = solutionDifferenceText(current, numberTextValue(row.YMOCOZUM));
            row.YMKCFARKI = solutionDifferenceText(current, numberTextValue(row.YMKCOZUM));
        }
    }
}

void MB_ADDRESULTS_BM(MultiMixState& s) {
    if (!s.AMBBMSOL.isEmpty()) {
        const bool second = s.NMBSOLVES > 1;
        const bool plan = s.CMBOPTIMUM != QLatin1String("H");
        int k = 0;
        QString rememberedKm;
        double kmLevel = 0.0;
        // Each formula's dry-matter row by its name, found once for the whole set (the first row of a name,
        // as a search from the top finds it), so that the levels cost time in proportion to the set.
        QHash<QString, int> firstRowOfName;
        if (plan) {
            firstRowOfName.reserve(s.AMBBMNAMES.size());
            for (int n = static_cast<int>(s.AMBBMNAMES.size()) - 1; n >= 0; --n) firstRowOfName.insert(s.AMBBMNAMES[n], n);
        }
        for (int j = 0; j < s.AMBBMGIR.size(); ++j) {
            BMGIRROW& row = s.AMBBMGIR[j];
            const QString name = nutrientNameAt(s, j);
            if (isBlankText(row.BMNAME) || name.isEmpty()) {
                row.BMACOZUM = row.BMSPRICE = row.BMKMYYUZ = B11();
                continue;
            }
            if (!plan) {
                if (second) row.BMOCOZUM = row.BMACOZUM;
                row.BMACOZUM = row.BMSPRICE = row.BMKMYYUZ = row.BMCFARKI = row.BMKCFARKI = B11();
                continue;
            }
            const QString formula = formulaCodeOfRow(name);
            const QString km = formula + QStringLiteral("_") + DRYMATTERROWNAME;
            if (km != rememberedKm) {
                const int n = firstRowOfName.value(km, -1);
                kmLevel = n >= 0 && n < s.AMBBMSOL.size() ? numberTextValue(s.AMBBMSOL[n].value) : 0.0;
                rememberedKm = km;
            }
            if (second) row.BMOCOZUM = row.BMACOZUM;
            const SOLENTRY entry = k < s.AMBBMSOL.size() ? s.AMBBMSOL[k] : SOLENTRY{B11(), B11()};
            ++k;
            row.BMACOZUM = entry.value;
            row.BMSPRICE = entry.price;
            const double current = numberTextValue(row.BMACOZUM);
            double dry = 0.0;
            if (!realIsZero(kmLevel)) {
                if (name == km)
                    dry = current;
                else if (name == formula + QStringLiteral("_") + WEIGHTROWNAME)
                    dry = 1.0;
                else
                    dry = MROUND(current / kmLevel * 100.0, 4);
            }
            row.BMKMYYUZ = numberField(dry, 11, 4);
            if (second) row.BMCFARKI = solutionDifferenceText(current, numberTextValue(row.BMOCOZUM));
            row.BMKCFARKI = solutionDifferenceText(current, numberTextValue(row.BMKCOZUM));
        }
    }
}

void MB_ADDRESULTS_MB(MultiMixState& s) {
    const bool second = s.NMBSOLVES > 1;
    int k = 0;
    for (int t = 0; t < s.ATUMYM.size(); ++t) {
        TUMYMROW& row = s.ATUMYM[t];
        const bool valid = t < s.ATUMYMSTOK.size() && s.ATUMYMSTOK[t];
        // AMBFSOL holds pairs for the valid raw materials only: an invalid one takes none.
        if (isBlankText(row.YMNAME) || !valid || k >= s.AMBFSOL.size()) {
            row.YMACOZUM = B11();
            row.YMAZFIAT = B11();
            continue;
        }
        if (second) row.YMOCOZUM = row.YMACOZUM;
        const SOLENTRY& entry = s.AMBFSOL[k++];
        row.YMACOZUM = entry.value;
        row.YMAZFIAT = entry.price;
        const double current = numberTextValue(row.YMACOZUM);
        row.YMCFARKI = solutionDifferenceText(current, numberTextValue(row.YMOCOZUM));
        row.YMKCFARKI = solutionDifferenceText(current, numberTextValue(row.YMKCOZUM));
    }
}

QHash<int, RawMaterialPurchase> planPurchases(const QList<YMGIRROW>& rows, const QList<std::optional<double>>& tons) {
    QHash<int, RawMaterialPurchase> bought;
    for (int j = 0; j < rows.size() && j < tons.size(); ++j) {
        if (!tons[j]) continue;
        RawMaterialPurchase& b = bought[rows[j].YMKOD];
        const RawMaterialPurchase one = purchaseAt(*tons[j], rows[j].YMPRICE);
        b.tons += one.tons;
        b.cost += one.cost;
    }
    return bought;
}

RawMaterialPurchase purchaseAt(double tons, const QString& price) {
    return {tons, MROUND(tons * numberTextValue(price), 14)};
}

double purchaseMoney(const MultiMixState& s, const RawMaterialPurchase& purchase) {
    return purchaseMoney(s.NPRICEFACTOR, purchase);
}

double purchaseMoney(double priceFactor, const RawMaterialPurchase& purchase) {
    return MROUND(purchase.cost * priceFactor, 14);
}

void addSolutionRows(MultiMixState& s, QList<TUMYMROW>& rows) {
    const bool second = s.NMBSOLVES > 1;
    const bool optimum = s.CMBOPTIMUM != QLatin1String("H");
    const QHash<int, RawMaterialPurchase> bought = boughtBySolve(s);
    double tons = 0.0;
    double costSum = 0.0;
    s.NMBCOSTDIFF = 0.0;
    int k = 0;
    for (int i = 0; i < rows.size(); ++i) {
        TUMYMROW& row = rows[i];
        const bool valid = i < s.ATUMYMSTOK.size() && s.ATUMYMSTOK[i];
        // A valid, named raw material owns the next pair, whether or not it has a price.
        const bool ownsPair = !isBlankText(row.YMNAME) && valid;
        const int pair = ownsPair ? k++ : -1;
        const auto solved = bought.constFind(row.YMKOD);
        // Priced in the grid, or in a formula that the solve took it from.
        const bool priced = !isBlankText(row.YMPRICE) || solved != bought.constEnd();
        if (!priced || !valid || pair < 0) {
            row.YMACOZUM = row.YMTONMAL = row.YMCKCMFARKI = B11();
            continue;
        }
        const QString previous = row.YMACOZUM;
        if (second) row.YMOCOZUM = previous;
        if (!optimum) {
            row.YMACOZUM = row.YMAZFIAT = row.YMCFARKI = row.YMKCFARKI = row.YMTONMAL = row.YMCKCMFARKI = B11();
            // Nothing was bought: the price cell is the table's again, not the price an earlier plan paid.
            if (pricesDiffer(s, row.YMKOD)) row.YMPRICE = tablePrice(s, row.YMKOD);
            continue;
        }
        QString amount = pair < s.AMBFSOL.size() ? s.AMBFSOL[pair].value : QString();
        const bool mark = amount.contains(QLatin1Char('*'));
        amount.remove(QLatin1Char('*'));
        const double t = numberTextValue(amount) / 100.0;
        tons += MROUND(t, 6);
        const QString text = numberField(t, 11, 3);
        row.YMACOZUM = mark ? (QStringLiteral("*") + text.trimmed()).rightJustified(11, QLatin1Char(' ')) : text;
        row.YMAZFIAT = pair < s.AMBFSOL.size() ? s.AMBFSOL[pair].price : B11();
        if (second) {
            const double p = numberTextValue(previous);
            row.YMCFARKI = realIsZero(t) && realIsZero(p) ? B11() : numberField(MROUND(t, 3) - MROUND(p, 3), 11, 3);
        }
        const double saved = numberTextValue(row.YMKCOZUM);
        row.YMKCFARKI = realIsZero(t) && realIsZero(saved) ? B11() : numberField(MROUND(t, 3) - MROUND(saved, 3), 11, 3);
        double cost = 0.0;
        if (solved != bought.constEnd()) {
            cost = purchaseMoney(s, *solved);
            if (const QList<FormulaPrice> prices = formulaPrices(s, row.YMKOD); pricesDiffer(prices)) {
                // The price it was bought at; none bought: the first formula's, as the table took it.
                row.YMPRICE = realIsZero(solved->tons) ? numberField(numberTextValue(prices.first().price), 11, 3)
                                                       : numberField(solved->cost / solved->tons, 11, 3);
            }
        } else {
            cost = purchaseMoney(s, purchaseAt(t, row.YMPRICE));
        }
        costSum += cost;
        row.YMTONMAL = numberField(cost, 11, 2);
        const double d = cost - numberTextValue(row.YMKTONMAL);
        s.NMBCOSTDIFF += d;
        row.YMCKCMFARKI = numberField(d, 11, 2);
    }
    s.NMBTONS = MROUND(tons, 3);
    if (second) s.NMBTONSDIFF = optimum ? s.NMBTONS - s.NMBPREVTONS : 0.0;
    s.NMBSAVEDTONSDIFF = optimum ? s.NMBTONS - s.NMBSAVEDTONS : 0.0;
    s.NMBCOST = costSum;
}

QList<FormulaPrice> formulaPrices(const MultiMixState& s, int code) {
    QList<FormulaPrice> list;
    for (int j = 0; j < s.AMBYMGIR.size(); ++j) {
        const YMGIRROW& row = s.AMBYMGIR[j];
        if (row.YMKOD != code || isBlankText(row.YMPRICE)) continue;
        list.append({formulaCodeOfRow(feedstuffName(s, j)), row.YMPRICE.trimmed()});
    }
    return list;
}

bool pricesDiffer(const MultiMixState& s, int code) { return pricesDiffer(formulaPrices(s, code)); }

bool pricesDiffer(const QList<FormulaPrice>& prices) {
    for (const FormulaPrice& p : prices)
        if (!realsEqual(numberTextValue(p.price), numberTextValue(prices.first().price))) return true;
    return false;
}

QString differentPricesText(const QList<FormulaPrice>& prices) {
    QStringList parts;
    for (const FormulaPrice& p : prices) parts.append(p.code + QStringLiteral(": ") + p.price);
    return QStringLiteral("Fiyatı formüllere göre farklı: ") + parts.join(QStringLiteral(", "));
}

QString upperLimitShadowPrice(const MultiMixState& s, const QString& prefixedName) {
    return s.AMBBMUSTSPRICE.value(prefixedName);
}

QHash<QString, QString> upperLimitShadowPrices(const MultiMixState& s, const QList<SOLENTRY>& pairs) {
    // The upper-limit rows of two-sided rows follow the solve's nutrient rows, in their order.
    QHash<QString, QString> prices;
    if (pairs.isEmpty()) return prices;
    int rows = 0;
    const QStringList twoSided = twoSidedRows(s, &rows);
    for (int m = 0; m < twoSided.size() && rows + m < pairs.size(); ++m) prices.insert(twoSided[m], pairs[rows + m].price);
    return prices;
}

QList<FormulaAmount> formulaAmounts(const MultiMixState& s, int code) {
    QList<FormulaAmount> list;
    for (int j = 0; j < s.AMBYMGIR.size(); ++j) {
        const YMGIRROW& row = s.AMBYMGIR[j];
        if (row.YMKOD != code) continue;
        const QString name = j < s.AMBYMNAMES.size() ? s.AMBYMNAMES[j] : row.YMNAME.trimmed();
        list.append({formulaCodeOfRow(name), numberField(MROUND(numberTextValue(row.YMACOZUM) / 100.0, 3), 11, 3)});
    }
    return list;
}

}  // namespace multimix
