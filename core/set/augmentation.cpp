#include "core/set/augmentation.h"

#include <QHash>
#include <QStringView>
#include <type_traits>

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

bool rowOfFormula(const QString& prefixedName, const QString& code) {
    return prefixedName.size() > code.size() && prefixedName.at(code.size()) == QLatin1Char('_') &&
           prefixedName.startsWith(code);
}

bool isRowOfFormula(const QString& prefixedName, const QString& code, const QString& ownName) {
    return prefixedName.size() == code.size() + 1 + ownName.size() && rowOfFormula(prefixedName, code) &&
           QStringView(prefixedName).mid(code.size() + 1) == ownName;
}

namespace {

QString codeAt(const MultiMixState& s, int position) { return s.AFORMULSET[position - 1].KNAME.trimmed(); }

template <typename Row>
QString augmentedRowName(const QList<Row>& rows, const QStringList& names, qsizetype j) {
    if (j < names.size()) return names[j];
    if constexpr (std::is_same_v<Row, YMGIRROW>) return rows[j].YMNAME.trimmed();
    else return rows[j].BMNAME.trimmed();
}

// The range [first, first + count) holds rows of `code` only, and the rows just outside it do not.
template <typename Row>
bool rangeIsFormulas(const QList<Row>& rows, const QStringList& names, int first, int count, const QString& code) {
    const qsizetype size = rows.size();
    if (first < 0 || count < 0 || first + count > size) return false;
    if (count > 0 && (!rowOfFormula(augmentedRowName(rows, names, first), code) ||
                      !rowOfFormula(augmentedRowName(rows, names, first + count - 1), code)))
        return false;
    if (first > 0 && rowOfFormula(augmentedRowName(rows, names, first - 1), code)) return false;
    if (first + count < size && rowOfFormula(augmentedRowName(rows, names, first + count), code)) return false;
    return true;
}

bool rangesNoted(const MultiMixState& s) {
    return s.AMBROWSFEEDS == s.AMBYMGIR.size() && s.AMBROWSNUTRIENTS == s.AMBBMGIR.size() &&
           s.AMBROWS.size() == s.AFORMULSET.size();
}

// Each formula's rows one after the other: the first and the count of the rows of each code.
template <typename Row>
void noteRanges(const QList<Row>& rows, const QStringList& names, const QHash<QString, int>& positions,
                QList<MultiMixState::FormulaRows>& ranges, bool feeds) {
    for (qsizetype j = 0; j < rows.size(); ++j) {
        const auto at = positions.constFind(formulaCodeOfRow(augmentedRowName(rows, names, j)));
        if (at == positions.cend()) continue;
        MultiMixState::FormulaRows& r = ranges[*at];
        int& first = feeds ? r.feedFirst : r.nutrientFirst;
        int& count = feeds ? r.feedCount : r.nutrientCount;
        if (count == 0) first = int(j);
        count = int(j) - first + 1;
    }
}

// The ranges of every formula from the row names (one walk over the augmented rows).
QList<MultiMixState::FormulaRows> rangesFromNames(const MultiMixState& s) {
    QHash<QString, int> positions;
    for (int i = 0; i < s.AFORMULSET.size(); ++i) positions.insert(codeAt(s, i + 1), i);
    QList<MultiMixState::FormulaRows> ranges(s.AFORMULSET.size());
    noteRanges(s.AMBYMGIR, s.AMBYMNAMES, positions, ranges, true);
    noteRanges(s.AMBBMGIR, s.AMBBMNAMES, positions, ranges, false);
    return ranges;
}

// The noted range of the formula at `position` holds its rows (rangesNoted checked by the caller).
bool notedRangeFits(const MultiMixState& s, int position) {
    const QString code = codeAt(s, position);
    const MultiMixState::FormulaRows& r = s.AMBROWS[position - 1];
    return rangeIsFormulas(s.AMBYMGIR, s.AMBYMNAMES, r.feedFirst, r.feedCount, code) &&
           rangeIsFormulas(s.AMBBMGIR, s.AMBBMNAMES, r.nutrientFirst, r.nutrientCount, code);
}

}  // namespace

void noteFormulaRows(MultiMixState& s) {
    s.AMBROWS = rangesFromNames(s);
    s.AMBROWSFEEDS = s.AMBYMGIR.size();
    s.AMBROWSNUTRIENTS = s.AMBBMGIR.size();
}

MultiMixState::FormulaRows formulaRows(MultiMixState& s, int position) {
    if (position < 1 || position > s.AFORMULSET.size()) return {};
    if (rangesNoted(s) && notedRangeFits(s, position)) return s.AMBROWS[position - 1];
    noteFormulaRows(s);
    return s.AMBROWS[position - 1];
}

QList<MultiMixState::FormulaRows> formulaRowsOfSet(const MultiMixState& s) {
    if (rangesNoted(s)) {
        bool fit = true;
        for (int position = 1; fit && position <= s.AFORMULSET.size(); ++position) fit = notedRangeFits(s, position);
        if (fit) return s.AMBROWS;
    }
    return rangesFromNames(s);
}

void refreshSetParameters(MultiMixState& s) {
    static constexpr int source[4] = {4, 6, 2, 3};  // company, preparer, price unit, amount unit
    QStringList parameters(4, QString(20, QLatin1Char(' ')));
    for (const std::shared_ptr<SFORMULAREAD>& formula : s.AFORMULOBJ) {
        if (!formula) continue;
        for (int k = 0; k < 4; ++k) {
            if (!parameters[k].trimmed().isEmpty()) continue;
            const int p = source[k];
            if (p < formula->AFDEFPARMS.size() && !formula->AFDEFPARMS[p].trimmed().isEmpty())
                parameters[k] = formula->AFDEFPARMS[p];
        }
    }
    s.AMBPARMS = parameters;
}

AUGMENTATION::AUGMENTATION(MultiMixState& state, QWidget*) : state_(state) {
    parameters_ = QStringList(4, QString(20, QLatin1Char(' ')));
    // The ranges of the formulas' rows, by set position (an object without a set row notes none).
    const bool byPosition = state_.AFORMULOBJ.size() == state_.AFORMULSET.size();
    ranges_ = QList<MultiMixState::FormulaRows>(state_.AFORMULSET.size());
    for (qsizetype i = 0; i < state_.AFORMULOBJ.size(); ++i) {
        const std::shared_ptr<SFORMULAREAD>& formula = state_.AFORMULOBJ[i];
        if (!formula) continue;
        formula_ = formula.get();
        code_ = formula->SFKOD;
        if (byPosition)
            ranges_[i] = {int(ymRows_.size()), int(formula->ACFYMGIR.size()), int(bmRows_.size()),
                          int(formula->ACFBMGIR.size())};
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
    s.AMBROWS = ranges_;
    s.AMBROWSFEEDS = ymRows_.size();
    s.AMBROWSNUTRIENTS = bmRows_.size();
    s.LAUGMENTDEG = false;
}

}  // namespace multimix
