#include "core/set/solution_split.h"

#include <algorithm>

#include "core/problem/problem_model.h"
#include "core/results/solution_values.h"
#include "core/set/active_formula.h"
#include "core/set/augmentation.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/text/field_text.h"
#include "core/text/number_text.h"

namespace multimix {

namespace {


// The value of an augmented amount or level per ton of the formula; 0 for a formula of 0 t.
double perTon(const QString& text, double amount) {
    return realIsZero(amount) ? 0.0 : numberTextValue(text) / amount;
}

QString differenceText(const QString& current, const QString& other, int decimals) {
    if (isBlankText(current) && isBlankText(other)) return B11();
    return numberField(MROUND(numberTextValue(current) - numberTextValue(other), decimals), 11, decimals);
}

// A set solve without an optimum gives the formula no plan: its share shows no figure of that run.
bool hasPlan(const MultiMixState& s) { return s.NMBSOLVES == 0 || s.CMBOPTIMUM != QLatin1String("H"); }

// The formula's rows [first, first + count) of the augmented list carry the names of `own`, in order.
bool rowsNamed(const QStringList& names, int first, int count, const QString& code, const QStringList& own) {
    if (count != own.size() || first + count > names.size()) return false;
    for (int k = 0; k < count; ++k)
        if (!isRowOfFormula(names[first + k], code, own[k])) return false;
    return true;
}

}  // namespace

bool augmentedRowsAreObjects(MultiMixState& s, int position) {
    if (position < 1 || position > s.AFORMULSET.size() || position > s.AFORMULOBJ.size() || !s.AFORMULOBJ[position - 1])
        return false;
    const SFORMULAREAD& o = *s.AFORMULOBJ[position - 1];
    const QString code = s.AFORMULSET[position - 1].KNAME.trimmed();
    const MultiMixState::FormulaRows rows = formulaRows(s, position);
    return rowsNamed(s.AMBYMNAMES, rows.feedFirst, rows.feedCount, code, o.ACFYMNAME) &&
           rowsNamed(s.AMBBMNAMES, rows.nutrientFirst, rows.nutrientCount, code, o.ACFBMNAME);
}

GETSFAFROMMBSOL::GETSFAFROMMBSOL(MultiMixState& state, ProblemModel& model, int nFormula)
    : state_(state), model_(model), formula_(nFormula) {
    const MultiMixState& s = state_;
    if (nFormula >= 1 && nFormula <= s.AFORMULSET.size()) {
        code_ = s.AFORMULSET[nFormula - 1].KNAME.trimmed();
        amount_ = numberTextValue(s.AFORMULSET[nFormula - 1].PAMOUNT);
    }
}

void GETSFAFROMMBSOL::GETADATA() {
    // The rows come from the augmented problem, the matrix from the formula object: a formula whose rows
    // changed after the augmented problem was built (not solved since) has no share that fits its
    // matrix, and comes as its object holds it. Either way the model holds the formula of this row (none
    // where the row has no object).
    GET_ACMATRIX();
    const bool hasObject =
        formula_ >= 1 && formula_ <= state_.AFORMULOBJ.size() && state_.AFORMULOBJ[formula_ - 1] != nullptr;
    if (hasObject) holdFormula(state_, model_, formula_);
    if (hasObject && !augmentedRowsAreObjects(state_, formula_)) return;
    GET_ACYMGIR();
    GET_ACBMGIR();
    const MultiMixState& s = state_;
    if (s.NMBSOLVES == 0) return;
    // The formula's cost is that of its share: the price of one unit of its mix in the price unit (none
    // after a solve without an optimum).
    ProblemModel& m = model_;
    double unitCost = 0.0;
    if (hasPlan(s))
        for (const YMGIRROW& row : m.AYMGIR)
            if (!isBlankText(row.YMACOZUM)) unitCost += numberTextValue(row.YMACOZUM) / 100.0 * numberTextValue(row.YMPRICE);
    installSolveState(m, {.NCOST{MROUND(unitCost, 3)}});
}

void GETSFAFROMMBSOL::GET_ACYMGIR() {
    const MultiMixState& s = state_;
    ProblemModel& m = model_;
    m.AYMGIR.clear();
    m.AYMNAMES.clear();
    m.AYMSTOK.clear();
    const bool plan = hasPlan(s);
    const MultiMixState::FormulaRows rows = formulaRows(state_, formula_);
    for (int j = rows.feedFirst; j < rows.feedFirst + rows.feedCount; ++j) {
        const QString name = j < s.AMBYMNAMES.size() ? s.AMBYMNAMES[j] : s.AMBYMGIR[j].YMNAME.trimmed();
        YMGIRROW row = s.AMBYMGIR[j];
        const QString own = ownNameOfRow(name);
        const bool inStock = j < s.AMBYMSTOK.size() ? s.AMBYMSTOK[j] : true;
        m.AYMNAMES.append(own);
        row.YMNAME = paddedToWidth(own, 25);
        m.AYMSTOK.append(inStock);
        if (!isBlankText(row.YMPRICE) && inStock) {
            if (s.NMBSOLVES > 0)
                row.YMACOZUM = isBlankText(row.YMACOZUM) ? B11() : numberField(MROUND(perTon(row.YMACOZUM, amount_), 3), 11, 3);
            if (s.NMBSOLVES > 1) {
                row.YMOCOZUM = isBlankText(row.YMOCOZUM) ? B11() : numberField(MROUND(perTon(row.YMOCOZUM, amount_), 3), 11, 3);
                row.YMCFARKI = differenceText(row.YMACOZUM, row.YMOCOZUM, 3);
            }
            if (s.NMBSOLVES > 0) row.YMKCFARKI = differenceText(row.YMACOZUM, row.YMKCOZUM, 3);
            if (!plan) row.YMACOZUM = row.YMAZFIAT = row.YMCFARKI = row.YMKCFARKI = B11();
        } else {
            row.YMACOZUM = B11();
            row.YMAZFIAT = B11();
        }
        m.AYMGIR.append(row);
    }
    m.AYMSTOKVIEW = m.AYMSTOK;
}

void GETSFAFROMMBSOL::GET_ACBMGIR() {
    const MultiMixState& s = state_;
    ProblemModel& m = model_;
    m.ABMGIR.clear();
    m.ABMNAMES.clear();
    m.ABMUNITS.clear();
    const bool plan = hasPlan(s);
    const MultiMixState::FormulaRows rows = formulaRows(state_, formula_);
    for (int j = rows.nutrientFirst; j < rows.nutrientFirst + rows.nutrientCount; ++j) {
        const QString name = j < s.AMBBMNAMES.size() ? s.AMBBMNAMES[j] : s.AMBBMGIR[j].BMNAME.trimmed();
        BMGIRROW row = s.AMBBMGIR[j];
        const QString own = ownNameOfRow(name);
        m.ABMNAMES.append(own);
        row.BMNAME = paddedToWidth(own, 25);
        m.ABMUNITS.append(j < s.AMBBMUNITS.size() ? s.AMBBMUNITS[j] : row.BMUNIT.trimmed());
        // Ratio rows keep the solver's plain ratio; every other row holds a total of the formula.
        const bool scaled = !isRatioRowName(own);
        if (s.NMBSOLVES > 0 && scaled) row.BMACOZUM = numberField(MROUND(perTon(row.BMACOZUM, amount_), 4), 11, 4);
        if (s.NMBSOLVES > 1) {
            if (scaled)
                row.BMOCOZUM = isBlankText(row.BMOCOZUM) ? B11() : numberField(MROUND(perTon(row.BMOCOZUM, amount_), 3), 11, 3);
            row.BMCFARKI = differenceText(row.BMACOZUM, row.BMOCOZUM, 4);
        }
        if (s.NMBSOLVES > 0) row.BMKCFARKI = differenceText(row.BMACOZUM, row.BMKCOZUM, 4);
        if (own == DRYMATTERROWNAME) row.BMKMYYUZ = numberField(MROUND(perTon(row.BMKMYYUZ, amount_), 4), 11, 4);
        if (!plan) row.BMACOZUM = row.BMSPRICE = row.BMKMYYUZ = row.BMCFARKI = row.BMKCFARKI = B11();
        m.ABMGIR.append(row);
    }
    // As when a formula is loaded from its object: a new derived row takes a code above the formula's.
    int highest = 100;
    for (const BMGIRROW& row : m.ABMGIR) highest = std::max(highest, row.BMKOD);
    m.NEKBMKOD = highest;
}

void GETSFAFROMMBSOL::GET_ACMATRIX() {
    const int index = formula_ - 1;
    const MultiMixState& s = state_;
    if (index >= 0 && index < s.AFORMULOBJ.size() && s.AFORMULOBJ[index]) {
        s.AFORMULOBJ[index]->putInto(model_);
        return;
    }
    ProblemModel& m = model_;
    m.AYMGIR.clear();
    m.AYMNAMES.clear();
    m.AYMSTOK.clear();
    m.AYMSTOKVIEW.clear();
    m.ABMGIR.clear();
    m.ABMNAMES.clear();
    m.ABMUNITS.clear();
    m.AMATRIS.clear();
    m.APARMS.clear();
    m.heldFormula = {};
}

}  // namespace multimix
