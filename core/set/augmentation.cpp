#include "core/set/augmentation.h"

#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"

namespace multimix {

namespace {
QString prefixed(const QString& code, const QString& name) { return code + QLatin1Char('_') + name; }
}  // namespace

QString formulaCodeOfRow(const QString& prefixedName) {
    const qsizetype underscore = prefixedName.indexOf(QLatin1Char('_'));
    return underscore < 0 ? prefixedName : prefixedName.left(underscore);
}

QString ownNameOfRow(const QString& prefixedName) {
    const qsizetype underscore = prefixedName.indexOf(QLatin1Char('_'));
    return underscore < 0 ? QString() : prefixedName.mid(underscore + 1);
}

AUGMENTATION::AUGMENTATION(MultiMixState& state, QWidget*) : state_(state) {
    parameters_ = QStringList(4, QString(20, QLatin1Char(' ')));
    for (const std::shared_ptr<SFORMULAREAD>& formula : state_.AFORMULOBJ) {
        if (!formula) continue;
        formula_ = formula.get();
        code_ = formula->SFKOD;
        ADD_YMGIR();
        ADD_YMNAME();
        ADD_YMSTK();
        ADD_BMGIR();
        ADD_BMNAME();
        ADD_BMUNIT();
        ADD_MATRIX();
        ADD_DEFPARMS();
    }
    formula_ = nullptr;
    AAUGTOASOLU();
}

void AUGMENTATION::ADD_YMGIR() {
    for (YMGIRROW row : formula_->ACFYMGIR) {
        row.YMNAME = prefixed(code_, row.YMNAME.trimmed());
        ymRows_.append(row);
    }
}

void AUGMENTATION::ADD_YMNAME() {
    for (const QString& name : formula_->ACFYMNAME) ymNames_.append(prefixed(code_, name));
}

void AUGMENTATION::ADD_YMSTK() { ymStock_.append(formula_->ALFYMSTK); }

void AUGMENTATION::ADD_BMGIR() {
    for (BMGIRROW row : formula_->ACFBMGIR) {
        row.BMNAME = prefixed(code_, row.BMNAME.trimmed());
        bmRows_.append(row);
    }
}

void AUGMENTATION::ADD_BMNAME() {
    for (const QString& name : formula_->ACFBMNAME) bmNames_.append(prefixed(code_, name));
}

void AUGMENTATION::ADD_BMUNIT() { bmUnits_.append(formula_->ACFBMUNIT); }

void AUGMENTATION::ADD_MATRIX() {
    // The block takes one column per feedstuff of the formula, so the columns stay in step with the
    // feedstuff rows even for a formula whose matrix has no rows. Its cells are the formula's own list.
    matrix_.appendBlock(formula_->ACFMATRIX, int(formula_->ACFYMGIR.size()));
}

void AUGMENTATION::ADD_DEFPARMS() {
    static constexpr int source[4] = {4, 6, 2, 3};  // company, preparer, price unit, amount unit
    for (int k = 0; k < 4; ++k) {
        if (!parameters_[k].trimmed().isEmpty()) continue;
        const int p = source[k];
        if (p < formula_->AFDEFPARMS.size() && !formula_->AFDEFPARMS[p].trimmed().isEmpty())
            parameters_[k] = formula_->AFDEFPARMS[p];
    }
}

void AUGMENTATION::AAUGTOASOLU() {
    MultiMixState& s = state_;
    s.AMBYMNAMES = ymNames_;
    s.AMBYMGIR = ymRows_;
    s.AMBYMSTOK = ymStock_;
    s.AMBBMNAMES = bmNames_;
    s.AMBBMUNITS = bmUnits_;
    s.AMBBMGIR = bmRows_;
    s.AMBMATRIS = matrix_;
    s.AMBPARMS = parameters_;
    s.LAUGMENTDEG = false;
}

}  // namespace multimix
