#include "core/set/set_propagation.h"

#include "core/problem/problem_model.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_formulas.h"
#include "core/text/number_text.h"

namespace multimix {

QString priceCellText(const QString& price) {
    const QString& t = price;
    if (t.trimmed().isEmpty()) return B11();
    if (t.size() >= 11) return t;
    const qsizetype left = (11 - t.size()) / 2;
    return QString(left, QLatin1Char(' ')) + t + QString(11 - t.size() - left, QLatin1Char(' '));
}

void DOFIYADEG(MultiMixState& s, int code, const QString& price) {
    const QString text = priceCellText(price);
    for (YMGIRROW& row : s.AMBYMGIR)
        if (row.YMKOD == code) row.YMPRICE = text;
}

void DOFIYADEG_SB(ProblemModel& formula, int code, const QString& price) {
    for (YMGIRROW& row : formula.AYMGIR) {
        if (row.YMKOD != code) continue;
        row.YMPRICE = priceCellText(price);
        break;
    }
}

namespace {

// Each formula object in set order: taken into a model of its own, changed, stored back.
template <class Change>
void changeEveryFormula(MultiMixState& s, QWidget* owner, Change change) {
    const QList<std::shared_ptr<SFORMULAREAD>> objects = s.AFORMULOBJ;
    for (int i = 0; i < objects.size(); ++i) {
        if (!objects[i]) continue;
        ProblemModel formula;
        GETSFORMULAARRS(s, formula, i + 1);
        change(formula);
        storeFormula(s, formula, owner, i + 1, objects[i]->SFKOD);
    }
}

}  // namespace

void DOFDEGOBJDATA(MultiMixState& s, QWidget* owner, int code, const QString& price) {
    changeEveryFormula(s, owner, [code, &price](ProblemModel& m) {
        DOFIYADEG_SB(m, code, price);
        m.LYMDEG = true;
    });
    DOFIYADEG(s, code, price);
}

void SFOBJSTOKKONT(MultiMixState& s, QWidget* owner, int code, bool valid) {
    changeEveryFormula(s, owner, [code, valid](ProblemModel& m) {
        for (int i = 0; i < m.AYMGIR.size(); ++i) {
            if (m.AYMGIR[i].YMKOD != code) continue;
            if (i < m.AYMSTOK.size()) m.AYMSTOK[i] = valid;
            if (i < m.AYMSTOKVIEW.size()) m.AYMSTOKVIEW[i] = valid;
        }
        m.LYMSTOKDEG = true;
    });
}

bool YMSTOKKONT(MultiMixState& s, QWidget* owner, int row, int code) {
    if (row < 0 || row >= s.ATUMYMSTOK.size()) return false;
    const bool valid = !s.ATUMYMSTOK[row];
    s.ATUMYMSTOK[row] = valid;
    for (int i = 0; i < s.AMBYMGIR.size() && i < s.AMBYMSTOK.size(); ++i)
        if (s.AMBYMGIR[i].YMKOD == code) s.AMBYMSTOK[i] = valid;
    SFOBJSTOKKONT(s, owner, code, valid);
    return valid;
}

}  // namespace multimix
