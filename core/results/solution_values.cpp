#include "core/results/solution_values.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/problem/problem_writer.h"
#include "core/solver/lp_builder.h"
#include "core/solver/optimizer_revized.h"
#include "core/solver/simplex/kernel_types.h"
#include "core/text/field_text.h"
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

// numberField without the intermediate byte array (the widths here are small).
QString field(double value, int width, int decimals) {
    char chars[32];
    if (width <= 0 || width > static_cast<int>(sizeof chars)) return numberField(value, width, decimals);
    if (numberFieldChars(value, width, decimals, true, chars, width) < 0) return numberField(value, width, decimals);
    return QString::fromLatin1(chars, width);
}

// A constant text of the results right-aligned in `width`; at the usual width 11 each is made once.
QString alignedConstant(QStringView text, int width) {
    static constexpr QStringView kTexts[] = {u"0.000", u"< 0.000", u"0.0000", u"< 0.0000"};
    static const std::array<QString, 4> kAt11 = [] {
        std::array<QString, 4> texts;
        for (std::size_t k = 0; k < texts.size(); ++k) texts[k] = kTexts[k].toString().rightJustified(11);
        return texts;
    }();
    if (width == 11)
        for (std::size_t k = 0; k < kAt11.size(); ++k)
            if (kTexts[k] == text) return kAt11[k];
    return rightAligned(text.toString(), width);
}

// What kind of report row a name is: ratio, group, combination or another.
struct RowKind {
    bool ratio = false;
    bool combination = false;  // a combination row that is no ratio row
    bool percent = false;      // isPercentRowName
};

RowKind rowKindOf(const QString& name) {
    RowKind kind;
    kind.ratio = isRatioRowName(name);
    if (kind.ratio) return kind;
    kind.combination = isCombinationRowName(name);
    kind.percent = kind.combination || isGroupRowName(name);
    return kind;
}

// The coefficients of a nutrient report row over the feedstuff columns as feedstuffCoefficients
// answers them, read in place.
struct CoefficientRow {
    const LpRow* row = nullptr;
    std::size_t size = 0;  // the columns read: the feedstuff columns
    bool negated = false;  // an LP row entered with a negative limit: its sign is undone

    double at(std::size_t c) const {
        if (!row || c >= size) return 0.0;
        const double v = (*row)[static_cast<int>(c)];
        return negated ? (v == 0.0 ? 0.0 : -v) : v;
    }
};

CoefficientRow coefficientRow(const LinearProgram& lp, int r) {
    CoefficientRow row;
    if (r < 0 || r >= lp.NBMROWS) return row;
    const LinearProgram::StoredRow stored = lp.reportRow(r);
    if (!stored.values) return row;
    row.row = stored.values;
    row.size = static_cast<std::size_t>(std::max(lp.NYMCOLS, 0));
    row.negated = stored.negated;
    return row;
}

// The rule of a level's terms under the numeric settings in force: which values count as 0 (realIsZero)
// and how a product is rounded.
class TermRule {
public:
    TermRule() : tolerance_(numericSettings().realTolerance) {}

    bool isZero(double a) const { return a == 0.0 || std::fabs(a) < tolerance_; }  // realIsZero
    // MROUND(x, 14) of a term: while a solve's tolerance is in force (MROUND's zero test is then the
    // kernel's), the kernel's inline form of the same rule gives the same bits.
    double roundedTerm(double x) const {
        return kernelZero_ ? simplex::roundAt(x, kProductScale) : MROUND(x, kProductDigits);
    }

private:
    static inline const double kProductScale = simplex::powerOfTen(kProductDigits);
    // simplex::roundAt takes values below 1e-15 for 0, as realIsZero does under this tolerance.
    static_assert(kSolveRealTolerance == 1e-15);
    double tolerance_ = 0.0;
    bool kernelZero_ = tolerance_ == kSolveRealTolerance;
};

// Calls term(coefficient, share) for each feedstuff column, ascending, where neither the row's
// coefficient nor the share is 0: the only columns a level takes a term from. The walk goes over the
// row's own non-zeros (listed by ascending column), so a row costs its length, not the program's width.
template <typename Term>
void forEachTerm(const CoefficientRow& v, const std::vector<double>& share, const TermRule& rule, Term term) {
    if (!v.row) return;
    const std::size_t n = std::min(v.size, share.size());
    for (const LpRow::Entry& e : *v.row) {
        const auto c = static_cast<std::size_t>(e.col);
        if (c >= n) continue;
        const double x = share[c];
        if (rule.isZero(x)) continue;
        const double a = v.negated ? (e.value == 0.0 ? 0.0 : -e.value) : e.value;
        if (rule.isZero(a)) continue;
        term(a, x);
    }
}

// The products rounded to 14 decimals, summed in column order over the columns whose share and
// coefficient are not 0.
double roundedContent(const CoefficientRow& v, const std::vector<double>& share, const TermRule& rule) {
    double sum = 0.0;
    forEachTerm(v, share, rule, [&](double a, double x) { sum += rule.roundedTerm(a * x); });
    return sum;
}


// Difference text of a current and a previous (or saved) value: blank when both are 0.
QString differenceText(double current, double other) {
    if (realIsZero(current) && realIsZero(other)) return B11();
    return field(current - other, 11, 3);
}

}  // namespace

// ---- number texts ---------------------------------------------------------------------------------------

// A value with the violation mark "*" before it, right-aligned in 11; the value loses decimals rather
// than the text growing past 11 characters.
QString markedField(double value, int decimals) {
    return rightAligned(QStringLiteral("*") + withoutLeadingBlanks(numberField(value, 10, decimals)), 11);
}

std::vector<double> feedstuffCoefficients(const LinearProgram& lp, int r) {
    const CoefficientRow row = coefficientRow(lp, r);
    std::vector<double> v(static_cast<std::size_t>(std::max(lp.NYMCOLS, 0)));
    for (std::size_t c = 0; c < v.size(); ++c) v[c] = row.at(c);
    return v;
}

double roundedContent(const LinearProgram& lp, int r, const std::vector<double>& share) {
    return roundedContent(coefficientRow(lp, r), share, TermRule());
}

double roundedContent(const std::vector<double>& v, const std::vector<double>& share) {
    const LpRow row = LpRow::fromDense(v);
    return roundedContent(CoefficientRow{&row, v.size(), false}, share, TermRule());
}

double roundedContent(const LinearProgram::StoredRow& row, int columns, const std::vector<double>& share) {
    const CoefficientRow v{row.values, static_cast<std::size_t>(std::max(columns, 0)), row.negated};
    return roundedContent(v, share, TermRule());
}

std::vector<LinearProgram::StoredRow> nutrientReportRows(const LinearProgram& lp) {
    // The first LP row and the first row set aside of each code.
    QHash<int, int> lpRowOf, asideOf;
    lpRowOf.reserve(static_cast<qsizetype>(lp.ABMKODYED.size()));
    for (int l = static_cast<int>(lp.ABMKODYED.size()) - 1; l >= 0; --l) lpRowOf.insert(lp.ABMKODYED[l], l);
    for (int k = static_cast<int>(lp.ASINSIZKOD.size()) - 1; k >= 0; --k) asideOf.insert(lp.ASINSIZKOD[k], k);
    const int count = std::clamp(lp.NBMROWS, 0, static_cast<int>(lp.ABMKODU.size()));
    std::vector<LinearProgram::StoredRow> rows(static_cast<std::size_t>(std::max(lp.NBMROWS, 0)));
    for (int r = 0; r < count; ++r) {
        const int code = lp.ABMKODU[r];
        if (const auto l = lpRowOf.constFind(code); l != lpRowOf.cend())
            rows[r] = {&lp.AMATRIX[*l], *l < static_cast<int>(lp.AROWSIGN.size()) && lp.AROWSIGN[*l] < 0};
        else if (const auto k = asideOf.constFind(code); k != asideOf.cend())
            rows[r] = {&lp.ASINSIZMAT[*k], false};
    }
    return rows;
}

QString highestPriceText(double price, double reducedCost, int width) {
    const double v = price - std::fabs(reducedCost);
    if (realIsZero(v)) return alignedConstant(u"0.000", width);
    if (v < 0.0) return alignedConstant(u"< 0.000", width);
    return rightAligned(field(v, width, 3), width);
}

ShadowPrice shadowPriceOf(double api) {
    const double p = MROUND(api, 4);
    if (realIsZero(p)) return {u"0.0000", p};
    if (p < 0.0) return {u"< 0.0000", p};
    return {QStringView(), p};
}

QString shadowPriceText(double api, int width) {
    const ShadowPrice p = shadowPriceOf(api);
    if (!p.constant.isNull()) return alignedConstant(p.constant, width);
    return rightAligned(field(p.value, width, 4), width);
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

namespace {

ReportRowLevel levelOf(const LinearProgram& lp, int r, const std::vector<double>& share, const RowKind& kind,
                       const TermRule& rule) {
    ReportRowLevel result;
    if (r < 0 || r >= lp.ABMADI.size()) return result;
    const QString& name = lp.ABMADI[r];
    if (kind.ratio) {
        const int slash = static_cast<int>(name.indexOf(QLatin1Char('/')));
        const int numerator = reportRowByName(lp, name.left(slash));
        const int denominator = reportRowByName(lp, name.mid(slash + 1));
        if (numerator < 0 || denominator < 0) return result;
        const double n = roundedContent(coefficientRow(lp, numerator), share, rule);
        const double d = roundedContent(coefficientRow(lp, denominator), share, rule);
        result.level = realIsZero(d) ? 0.0 : n / d;
        return result;
    }
    const CoefficientRow v = coefficientRow(lp, static_cast<int>(lp.ABMADI.indexOf(name)));
    if (kind.combination) {
        forEachTerm(v, share, rule, [&](double a, double x) {
            result.level += rule.roundedTerm(x);
            result.activity += a * x;
        });
    } else {
        result.level = roundedContent(v, share, rule);
    }
    if (kind.percent) result.level *= 100.0;
    return result;
}

}  // namespace

ReportRowLevel reportRowLevel(const LinearProgram& lp, int r, const std::vector<double>& share) {
    if (r < 0 || r >= lp.ABMADI.size()) return {};
    return levelOf(lp, r, share, rowKindOf(lp.ABMADI[r]), TermRule());
}

// ---- AUTOSOLUTION ------------------------------------------------------------------------------------------

SolutionValues AUTOSOLUTION(const OPTIMIZER_REVIZED& solver) {
    return AUTOSOLUTION(solver.program(), solver.solution(), solver._LOPTI);
}

SolutionValues AUTOSOLUTION(const LinearProgram& lp, const SolverSolution& s, bool optimum) {
    SolutionValues values;
    values.optimum = optimum;
    values.AYMRESULT.reserve(std::max(s.NYMCOLS, 0));
    values.ABMRESULT.reserve(std::max(s.NBMROWS, 0));

    // Feedstuff columns.
    double total = 0.0;
    for (int k = 0; k < s.NYMCOLS; ++k) {
        const double price = k < static_cast<int>(lp.APRICE.size()) ? lp.APRICE[k].value_or(0.0) : 0.0;
        SOLENTRY entry;
        if (s.basicRow[k] >= 0) {
            const double x = s.share[k];
            entry.value = field(x * 100.0, 11, 3);
            entry.price = B11();
            // The unit cost comes from the prices, so that an infeasible end (whose basic costs are
            // still the phase-1 costs) shows what the mix it stopped at would cost.
            total += price * x;
        } else {
            entry.value = B11();
            entry.price = highestPriceText(s.columnCost[k], s.reducedCost[k].value_or(0.0));
        }
        values.AYMRESULT.append(std::move(entry));
    }

    values.NCOST = MROUND(total, 3);

    // Nutrient report rows. The rows with a wanted value are the rows of the program, in order, so a
    // counter over them finds each row's shadow price.
    std::vector<bool> marked(s.NBMROWS, false);
    std::vector<double> levels(s.NBMROWS, 0.0);
    std::vector<int> decimals(s.NBMROWS, 4);
    int lpRow = 0;
    const TermRule rule;
    for (int i = 0; i < s.NBMROWS; ++i) {
        const RowKind kind = i < lp.ABMADI.size() ? rowKindOf(lp.ABMADI[i]) : RowKind{};
        const bool combination = kind.combination;
        const ReportRowLevel level = levelOf(lp, i, s.share, kind, rule);
        levels[i] = level.level;
        std::optional<double> wanted = ACTSINVALUE(lp.ABMLIMORJ, i);
        if (kind.percent) {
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
        entry.value = marked[i] ? markedField(level.level, decimals[i]) : field(level.level, 11, decimals[i]);
        values.ABMRESULT.append(std::move(entry));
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

void applySolution(ProblemModel& model, const SolutionValues& values, unsigned parts) {
    if (parts & SolveFigures) {
        // What a save writes of a solution, before this one and with it.
        const SolutionOnSave before = solutionOnSave(model);
        if (model.NCOST != 0.0) model.NPREVCOST = model.NCOST;
        model.NCOST = values.NCOST;
        ++model.NSOLVES;
        model.solvedDataKey = solveDataKey(model);
        // A run without an optimum is no change of the file by itself: it marks what a save would write
        // of it only beside an edit not yet saved, which a save writes together with it.
        if (values.optimum || SaveFlags::take(model).any())
            markSolutionChanges(model, before, solutionOnSave(model, values));
    }
    if (parts & SolveOutcome) {
        model.COPTIMUM = values.optimum ? QStringLiteral("E") : QStringLiteral("H");
        model.AYMSOL = values.AYMRESULT;
        model.ABMSOL = values.ABMRESULT;
    }
}

void installSolveState(ProblemModel& model, const KeptSolveState& state) {
    if (state.NCOST) model.NCOST = *state.NCOST;
    if (state.NSAVEDCOST) model.NSAVEDCOST = *state.NSAVEDCOST;
    if (state.NSOLVES) model.NSOLVES = *state.NSOLVES;
    if (state.COPTIMUM) model.COPTIMUM = *state.COPTIMUM;
    if (state.solvedAsLoaded) model.solvedDataKey = solveDataKey(model);
}

void COPYRESULTS(ProblemModel& model, const SolutionValues& values) {
    applySolution(model, values);
    DOCOZAKTAR(model);
}

void DOCOZAKTAR(ProblemModel& model) {
    if (model.LYMSOLPENDING) ADDRESULTS_YM(model);
    if (model.LBMSOLPENDING) ADDRESULTS_BM(model);
}

void ADDRESULTS_YM(ProblemModel& model) {
    if (!model.AYMSOL.isEmpty()) {
        const bool second = model.NSOLVES >= 2;
        const QList<int> entries = feedstuffResultEntries(model, model.AYMSOL.size());
        for (int j = 0; j < model.AYMGIR.size(); ++j) {
            YMGIRROW& row = model.AYMGIR[j];
            if (entries[j] < 0) {
                row.YMACOZUM = B11();
                row.YMAZFIAT = B11();
                continue;
            }
            if (second) row.YMOCOZUM = row.YMACOZUM;
            const SOLENTRY& entry = model.AYMSOL.at(entries[j]);
            row.YMACOZUM = entry.value;
            row.YMAZFIAT = numberTextValue(entry.price) < 0.0 ? alignedConstant(u"< 0.000", 11) : entry.price;
            const double x = numberTextValue(entry.value);
            if (second) row.YMCFARKI = differenceText(x, numberTextValue(row.YMOCOZUM));
            if (model.LYMSAVEDSOL) row.YMKCFARKI = differenceText(x, numberTextValue(row.YMKCOZUM));
        }
    }
    model.LYMSOLPENDING = false;
}

bool putNutrientResults(const ProblemModel& model, QList<BMGIRROW>& rows) {
    const bool second = model.NSOLVES >= 2;
    const QList<int> entries = nutrientResultEntries(rows, model.ABMSOL.size());
    // Dry matter: the level of the "KM" row, taken from the entry that row receives below (a "*" mark
    // does not hide the value).
    double dryMatter = 0.0;
    for (qsizetype r = 0; r < rows.size(); ++r)
        if (entries[r] >= 0 && QStringView(rows[r].BMNAME).trimmed() == DRYMATTERROWNAME) {
            dryMatter = numberTextValue(model.ABMSOL[entries[r]].value);
            break;
        }
    for (qsizetype r = 0; r < rows.size(); ++r) {
        BMGIRROW& row = rows[r];
        if (entries[r] < 0) {
            row.BMACOZUM = B11();
            row.BMSPRICE = B11();
            row.BMKMYYUZ = B11();
            continue;
        }
        if (second) row.BMOCOZUM = row.BMACOZUM;
        const SOLENTRY& entry = model.ABMSOL[entries[r]];
        row.BMACOZUM = entry.value;
        row.BMSPRICE = entry.price;
        const double t = numberTextValue(entry.value);
        double y = 0.0;
        if (!realIsZero(dryMatter)) {
            const QStringView name = QStringView(row.BMNAME).trimmed();
            if (name == DRYMATTERROWNAME) y = t;
            else if (name == WEIGHTROWNAME) y = 1.0;
            else y = MROUND(t / dryMatter * 100.0, 4);
        }
        row.BMKMYYUZ = field(y, 11, 4);
        if (second) row.BMCFARKI = differenceText(t, numberTextValue(row.BMOCOZUM));
        if (model.LBMSAVEDSOL) row.BMKCFARKI = differenceText(t, numberTextValue(row.BMKCOZUM));
    }
    return !realIsZero(dryMatter);
}

void ADDRESULTS_BM(ProblemModel& model) {
    if (!model.ABMSOL.isEmpty()) putNutrientResults(model, model.ABMGIR);
    model.LBMSOLPENDING = false;
}

QList<int> feedstuffResultEntries(const ProblemModel& model, qsizetype entries) {
    QList<int> taken(model.AYMGIR.size(), -1);
    int k = 0;
    for (int j = 0; j < model.AYMGIR.size() && k < entries; ++j) {
        const YMGIRROW& row = model.AYMGIR[j];
        const bool inStock = j < model.AYMSTOK.size() ? model.AYMSTOK[j] : true;
        // The rows that were solver columns: named, priced and in stock, in table order.
        if (!isBlankText(row.YMNAME) && !isBlankText(row.YMPRICE) && inStock) taken[j] = k++;
    }
    return taken;
}

QList<int> nutrientResultEntries(const QList<BMGIRROW>& rows, qsizetype entries) {
    QList<int> taken(rows.size(), -1);
    int i = 0;
    for (qsizetype r = 0; r < rows.size() && i < entries; ++r)
        if (!isBlankText(rows[r].BMNAME)) taken[r] = i++;
    return taken;
}

SolutionOnSave solutionOnSave(const ProblemModel& model, const SolutionValues& values) {
    SolutionOnSave on = solutionOnSave(model);
    // Results the tables do not take (a solve without rows of one kind) leave that table's cells as they
    // are: none is known to be what a save writes, so they count as changed.
    if (values.AYMRESULT.isEmpty()) {
        on.feedstuffs.clear();
    } else {
        const QList<int> entries = feedstuffResultEntries(model, values.AYMRESULT.size());
        for (qsizetype j = 0; j < on.feedstuffs.size(); ++j)
            on.feedstuffs[j] = entries[j] < 0 ? B11() : values.AYMRESULT[entries[j]].value;
    }
    if (values.ABMRESULT.isEmpty()) {
        on.nutrients.clear();
    } else {
        const QList<int> entries = nutrientResultEntries(model.ABMGIR, values.ABMRESULT.size());
        for (qsizetype r = 0; r < on.nutrients.size(); ++r)
            on.nutrients[r] = entries[r] < 0 ? B11() : values.ABMRESULT[entries[r]].value;
    }
    return on;
}
