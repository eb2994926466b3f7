#include "core/results/solution_values.h"

#include <cmath>

#include "core/solver/lp_builder.h"
#include "core/solver/optimizer_revized.h"
#include "core/text/number_text.h"
#include "platform/locale_text.h"

namespace {

constexpr int kProductDigits = 14;  // decimals of every product that goes into a level

QString rightAligned(const QString& text, int width) {
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char(' ')) + text;
}

QString withoutLeadingBlanks(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    return text.mid(i);
}

bool isBlankText(const QString& text) { return text.trimmed().isEmpty(); }


// Difference text of a current and a previous (or saved) value: blank when both are 0.
QString differenceText(double current, double other) {
    if (realIsZero(current) && realIsZero(other)) return B11();
    return numberField(current - other, 11, 3);
}

}  // namespace

// ---- number texts ---------------------------------------------------------------------------------------

// A value with the violation mark "*" before it, right-aligned in 11; the value loses decimals rather
// than the text growing past 11 characters.
QString markedField(double value, int decimals) {
    return rightAligned(QStringLiteral("*") + withoutLeadingBlanks(numberField(value, 10, decimals)), 11);
}

std::vector<double> feedstuffCoefficients(const LinearProgram& lp, int r) {
    std::vector<double> v = r >= 0 && r < lp.NBMROWS ? lp.reportRowCoefficients(r) : std::vector<double>{};
    v.resize(lp.NYMCOLS, 0.0);
    return v;
}

double roundedContent(const std::vector<double>& v, const std::vector<double>& share) {
    double sum = 0.0;
    for (std::size_t c = 0; c < v.size() && c < share.size(); ++c) {
        if (realIsZero(share[c]) || realIsZero(v[c])) continue;
        sum += MROUND(v[c] * share[c], kProductDigits);
    }
    return sum;
}


QString highestPriceText(double price, double reducedCost, int width) {
    const double v = price - std::fabs(reducedCost);
    if (realIsZero(v)) return rightAligned(QStringLiteral("0.000"), width);
    if (v < 0.0) return rightAligned(QStringLiteral("< 0.000"), width);
    return rightAligned(numberField(v, width, 3), width);
}

QString shadowPriceText(double api, int width) {
    const double p = MROUND(api, 4);
    if (realIsZero(p)) return rightAligned(QStringLiteral("0.0000"), width);
    if (p < 0.0) return rightAligned(QStringLiteral("< 0.0000"), width);
    return rightAligned(numberField(p, width, 4), width);
}

// ---- levels ------------------------------------------------------------------------------------------------

int reportRowByName(const LinearProgram& lp, const QString& name) {
    for (int r = 0; r < lp.ABMADI.size(); ++r)
        if (lp.ABMADI[r] == name) return r;
    for (int r = 0; r < lp.ABMADI.size(); ++r)
        if (lp.ABMADI[r].left(12) == name) return r;
    return -1;
}

bool isPercentRowName(const QString& name) {
    return !isRatioRowName(name) && (isGroupRowName(name) || isCombinationRowName(name));
}

ReportRowLevel reportRowLevel(const LinearProgram& lp, int r, const std::vector<double>& share) {
    ReportRowLevel result;
    if (r < 0 || r >= lp.ABMADI.size()) return result;
    const QString name = lp.ABMADI[r];
    if (isRatioRowName(name)) {
        const int slash = static_cast<int>(name.indexOf(QLatin1Char('/')));
        const int numerator = reportRowByName(lp, name.left(slash));
        const int denominator = reportRowByName(lp, name.mid(slash + 1));
        if (numerator < 0 || denominator < 0) return result;
        const double n = roundedContent(feedstuffCoefficients(lp, numerator), share);
        const double d = roundedContent(feedstuffCoefficients(lp, denominator), share);
        result.level = realIsZero(d) ? 0.0 : n / d;
        return result;
    }
    const std::vector<double> v = feedstuffCoefficients(lp, static_cast<int>(lp.ABMADI.indexOf(name)));
    if (isCombinationRowName(name)) {
        for (std::size_t c = 0; c < v.size() && c < share.size(); ++c) {
            if (realIsZero(share[c]) || realIsZero(v[c])) continue;
            result.level += MROUND(share[c], kProductDigits);
            result.activity += v[c] * share[c];
        }
    } else {
        result.level = roundedContent(v, share);
    }
    if (isPercentRowName(name)) result.level *= 100.0;
    return result;
}

// ---- AUTOSOLUTION ------------------------------------------------------------------------------------------

SolutionValues AUTOSOLUTION(const OPTIMIZER_REVIZED& solver) {
    return AUTOSOLUTION(solver.program(), solver.solution(), solver._LOPTI);
}

SolutionValues AUTOSOLUTION(const LinearProgram& lp, const SolverSolution& s, bool optimum) {
    SolutionValues values;
    ProblemModel& model = problemModel();

    // Feedstuff columns.
    double total = 0.0;
    for (int k = 0; k < s.NYMCOLS; ++k) {
        const double price = k < static_cast<int>(lp.APRICE.size()) ? lp.APRICE[k].value_or(0.0) : 0.0;
        SOLENTRY entry;
        if (s.basicRow[k] >= 0) {
            const double x = s.share[k];
            entry.value = numberField(x * 100.0, 11, 3);
            entry.price = B11();
            // The unit cost comes from the prices, so that an infeasible end (whose basic costs are
            // still the phase-1 costs) shows what the mix it stopped at would cost.
            total += price * x;
        } else {
            entry.value = B11();
            entry.price = highestPriceText(s.columnCost[k], s.reducedCost[k].value_or(0.0));
        }
        values.AYMRESULT.append(entry);
    }

    if (model.NCOST != 0.0) model.NPREVCOST = model.NCOST;
    model.NCOST = MROUND(total, 3);
    ++model.NSOLVES;
    model.LYMDEG = true;
    model.LBMDEG = true;
    model.LPARMCHANGED = true;

    // Nutrient report rows. The rows with a wanted value are the rows of the program, in order, so a
    // counter over them finds each row's shadow price.
    std::vector<bool> marked(s.NBMROWS, false);
    std::vector<double> levels(s.NBMROWS, 0.0);
    std::vector<int> decimals(s.NBMROWS, 4);
    int lpRow = 0;
    for (int i = 0; i < s.NBMROWS; ++i) {
        const QString name = lp.ABMADI[i];
        const bool combination = !isRatioRowName(name) && isCombinationRowName(name);
        const ReportRowLevel level = reportRowLevel(lp, i, s.share);
        levels[i] = level.level;
        std::optional<double> wanted = ACTSINVALUE(lp.ABMLIMORJ, i);
        if (isPercentRowName(name)) {
            if (wanted) *wanted *= 100.0;
            decimals[i] = 3;
        }
        SOLENTRY entry;
        if (wanted) {
            const double api = lpRow < static_cast<int>(s.API.size()) ? s.API[lpRow] : 0.0;
            ++lpRow;
            entry.price = shadowPriceText(api);
            const QString mark = ISARETVARMI(lp.ABMLIMORJ, optimum, i, combination ? level.activity : level.level, wanted, 4);
            marked[i] = mark.contains(QLatin1Char('*'));
        } else {
            entry.price = B11();
        }
        entry.value = marked[i] ? markedField(level.level, decimals[i]) : numberField(level.level, 11, decimals[i]);
        values.ABMRESULT.append(entry);
    }
    // The upper copy of a two-sided row is not copied into the nutrient table; a violated upper limit
    // marks the row's own level as well.
    for (int i = 0; i < s.NBMROWS; ++i) {
        if (!marked[i]) continue;
        for (int src = 0; src < i; ++src) {
            if (lp.ABMADI[src] != lp.ABMADI[i] || s.ABMKODU[src] != s.ABMKODU[i]) continue;
            if (!marked[src]) {
                values.ABMRESULT[src].value = markedField(levels[src], decimals[src]);
                marked[src] = true;
            }
            break;
        }
    }

    // Feedstuff limit rows mark the feedstuff's percent text.
    for (int i = s.NBMROWS; i < lp.ABMADI.size(); ++i) {
        const int c = static_cast<int>(s.AYMADI.indexOf(lp.ABMADI[i]));
        if (c < 0 || c >= s.NYMCOLS) continue;
        const std::optional<double> wanted = ACTSINVALUE(lp.ABMLIMORJ, i);
        if (!wanted) continue;
        const QString mark = ISARETVARMI(lp.ABMLIMORJ, optimum, i, s.share[c], wanted, 5);
        SOLENTRY& e = values.AYMRESULT[c];
        if (!mark.contains(QLatin1Char('*')) || e.value.contains(QLatin1Char('*'))) continue;
        // A left-out feedstuff has no percent text: its mark stands alone.
        e.value = s.basicRow[c] >= 0 ? markedField(s.share[c] * 100.0, 3) : rightAligned(QStringLiteral("*"), 11);
    }
    return values;
}

// ---- publication and copy into the tables ---------------------------------------------------------------------

void GETGLOBARRAYS(const SolutionValues& values) {
    ProblemModel& model = problemModel();
    model.AYMSOL = values.AYMRESULT;
    model.ABMSOL = values.ABMRESULT;
}

void COPYRESULTS(const SolutionValues& values) {
    GETGLOBARRAYS(values);
    DOCOZAKTAR();
}

void DOCOZAKTAR() {
    if (problemModel().LYMSOLPENDING) ADDRESULTS_YM();
    if (problemModel().LBMSOLPENDING) ADDRESULTS_BM();
}

void ADDRESULTS_YM() {
    ProblemModel& model = problemModel();
    if (!model.AYMSOL.isEmpty()) {
        const bool second = model.NSOLVES >= 2;
        int k = 0;
        for (int j = 0; j < model.AYMGIR.size(); ++j) {
            YMGIRROW& row = model.AYMGIR[j];
            const bool inStock = j < model.AYMSTOK.size() ? model.AYMSTOK[j] : true;
            // The rows that were solver columns: named, priced and in stock, in table order.
            const bool column = !isBlankText(row.YMNAME) && !isBlankText(row.YMPRICE) && inStock;
            if (!column || k >= model.AYMSOL.size()) {
                row.YMACOZUM = B11();
                row.YMAZFIAT = B11();
                continue;
            }
            if (second) row.YMOCOZUM = row.YMACOZUM;
            const SOLENTRY& entry = model.AYMSOL[k++];
            row.YMACOZUM = entry.value;
            row.YMAZFIAT = numberTextValue(entry.price) < 0.0 ? rightAligned(QStringLiteral("< 0.000"), 11) : entry.price;
            const double x = numberTextValue(entry.value);
            if (second) row.YMCFARKI = differenceText(x, numberTextValue(row.YMOCOZUM));
            if (model.LYMSAVEDSOL) row.YMKCFARKI = differenceText(x, numberTextValue(row.YMKCOZUM));
        }
        model.LYMDEG = true;
    }
    model.LYMSOLPENDING = false;
}

bool putNutrientResults(QList<BMGIRROW>& rows) {
    const ProblemModel& model = problemModel();
    const bool second = model.NSOLVES >= 2;
    // Dry matter: the level of the "KM" row, taken from the entry that row receives below (a "*" mark
    // does not hide the value).
    double dryMatter = 0.0;
    {
        int i = 0;
        for (const BMGIRROW& row : rows) {
            if (isBlankText(row.BMNAME)) continue;
            if (i >= model.ABMSOL.size()) break;
            if (row.BMNAME.trimmed() == DRYMATTERROWNAME) {
                dryMatter = numberTextValue(model.ABMSOL[i].value);
                break;
            }
            ++i;
        }
    }
    int i = 0;
    for (BMGIRROW& row : rows) {
        if (isBlankText(row.BMNAME) || i >= model.ABMSOL.size()) {
            row.BMACOZUM = B11();
            row.BMSPRICE = B11();
            row.BMKMYYUZ = B11();
            continue;
        }
        if (second) row.BMOCOZUM = row.BMACOZUM;
        const SOLENTRY& entry = model.ABMSOL[i++];
        row.BMACOZUM = entry.value;
        row.BMSPRICE = entry.price;
        const double t = numberTextValue(entry.value);
        double y = 0.0;
        if (!realIsZero(dryMatter)) {
            const QString name = row.BMNAME.trimmed();
            if (name == DRYMATTERROWNAME) y = t;
            else if (name == WEIGHTROWNAME) y = 1.0;
            else y = MROUND(t / dryMatter * 100.0, 4);
        }
        row.BMKMYYUZ = numberField(y, 11, 4);
        if (second) row.BMCFARKI = differenceText(t, numberTextValue(row.BMOCOZUM));
        if (model.LBMSAVEDSOL) row.BMKCFARKI = differenceText(t, numberTextValue(row.BMKCOZUM));
    }
    return !realIsZero(dryMatter);
}

void ADDRESULTS_BM() {
    ProblemModel& model = problemModel();
    if (!model.ABMSOL.isEmpty()) {
        putNutrientResults(model.ABMGIR);
        model.LBMDEG = true;
    }
    model.LBMSOLPENDING = false;
}
