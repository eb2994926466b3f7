/*
 * Turns the formulas of a set into one linear program, solves it and formats the solution as text
 * fields. The constructor runs everything: it takes the solve session, then solve() calls MODEL,
 * runs the simplex kernel through SolverDriver and, in automatic mode, has AUTOSOLUTION read the
 * result. SINDIZOLUSUMU collects columns and rows formula by formula, and coupling rows tie
 * together the columns of one raw material across formulas. MODEL and AUTOSOLUTION must agree on
 * the row order: nutrient rows first, feedstuff limit rows later, coupling rows last, with
 * multipliers for just the rows that have a limit.
 */
#include "multimix/mb_optimizer.h"

#include <algorithm>
#include <cmath>

#include "core/results/solution_values.h"
#include "core/solver/solver_driver.h"
#include "multimix/augmentation.h"
#include "multimix/multimix_state.h"

namespace multimix {

namespace {

constexpr int kRowsPerFormula = 100000;  // ids: formula x this + row
constexpr int kProductDigits = 14;

OptReal optionalValue(const QString& text) {
    // A blank text means no limit or no price and must stay apart from 0, which is a real value.
    if (text.trimmed().isEmpty()) return std::nullopt;
    return numberTextValue(text);
}

OptReal times(OptReal v, double factor) {
    if (!v) return v;
    return *v * factor;
}

// Coefficients of the coupling row of a raw material: 1 in each column of that code.
std::vector<double> couplingRow(int code, const std::vector<int>& columnCodes) {
    std::vector<double> row(columnCodes.size(), 0.0);
    for (std::size_t c = 0; c < columnCodes.size(); ++c)
        if (columnCodes[c] == code) row[c] = 1.0;
    return row;
}

QString rightAligned11(const QString& text) { return text.rightJustified(11, QLatin1Char(' ')); }

}  // namespace

void CouplingRows::append(const QString& name, int code, OptReal f, OptReal l, OptReal u, std::vector<double> row) {
    names.append(name);
    codes.push_back(code);
    limits.append(f, l, u);
    coefficients.push_back(std::move(row));
}

// Leaves each coupling row with at most one limit, the form in which MODEL adds them. A fixed
// value wins over bounds: fixed 5, lower 2, upper 8 becomes just fixed 5. Without a fixed value,
// lower 2 and upper 8 become two rows with the same name, code and coefficients, the upper one at
// the end.
void ULTYMUSTLIMADD(CouplingRows& rows) {
    LimitLists& lim = rows.limits;
    for (int j = 0; j < lim.size(); ++j) {
        if (!lim.fixed[j]) continue;
        lim.lower[j].reset();
        lim.upper[j].reset();
    }
    // lim.size() grows while rows are appended; the new rows carry just an upper limit, so the
    // loop passes them without splitting again. The limit is copied first because its slot is then
    // cleared.
    for (int j = 0; j < lim.size(); ++j) {
        if (!(lim.lower[j] && lim.upper[j])) continue;
        const OptReal upper = lim.upper[j];
        lim.upper[j].reset();
        rows.append(rows.names[j], rows.codes[static_cast<std::size_t>(j)], std::nullopt, std::nullopt, upper,
                    rows.coefficients[static_cast<std::size_t>(j)]);
    }
}

// Formula 2, row 3 gives 200003. Ids stay distinct as long as a formula has fewer than 100000
// rows.
int setRowId(int formula, int row) { return formula * kRowsPerFormula + row; }

// ---- model building --------------------------------------------------------------------------------

SetProgram MB_ROPTIMIZER::SINDIZOLUSUMU(const MultiMixState& s) {
    SetProgram p;
    LinearProgram& lp = p.lp;
    p.formulas = static_cast<int>(s.AFORMULSET.size());
    // Columns come in formula order, then in table order. These two lists remember the table index
    // of each column and row taken, since blank rows and rows of other formulas are passed over.
    std::vector<int> sourceColumns;
    std::vector<int> sourceRows;
    auto feedName = [&s](int k) {
        return k < s.AMBYMNAMES.size() ? s.AMBYMNAMES[k] : s.AMBYMGIR[k].YMNAME.trimmed();
    };
    auto nutrientName = [&s](int r) {
        return r < s.AMBBMNAMES.size() ? s.AMBBMNAMES[r] : s.AMBBMGIR[r].BMNAME.trimmed();
    };
    for (int i = 0; i < s.AFORMULSET.size(); ++i) {
        const QString code = s.AFORMULSET[i].KNAME.trimmed();
        const double tons = numberTextValue(s.AFORMULSET[i].PAMOUNT);
        for (int k = 0; k < s.AMBYMGIR.size(); ++k) {
            const YMGIRROW& row = s.AMBYMGIR[k];
            const QString name = feedName(k);
            if (row.YMNAME.trimmed().isEmpty() || formulaCodeOfRow(name) != code) continue;
            lp.AYMADI.append(name);
            // A feedstuff without a stock entry counts as in stock; the total rows below take the
            // opposite view and drop out without one.
            lp.AYMSTOCK.push_back(k < s.AMBYMSTOK.size() ? s.AMBYMSTOK[k] : true);
            lp.AYMKODU.push_back(row.YMKOD);
            lp.APRICE.push_back(optionalValue(row.YMPRICE));
            lp.ACOST.push_back(0.0);
            // Limits are entered per 100 of the formula: with an amount of 40, a limit of 5
            // becomes 2.
            const double share = tons / 100.0;
            lp.AYMLIMIT.append(times(optionalValue(row.YMFIX), share), times(optionalValue(row.YMLLIMIT), share),
                               times(optionalValue(row.YMULIMIT), share));
            sourceColumns.push_back(k);
        }
    }
    for (int i = 0; i < s.AFORMULSET.size(); ++i) {
        const QString code = s.AFORMULSET[i].KNAME.trimmed();
        const double tons = numberTextValue(s.AFORMULSET[i].PAMOUNT);
        int n = 0;
        for (int r = 0; r < s.AMBBMGIR.size(); ++r) {
            const BMGIRROW& row = s.AMBBMGIR[r];
            const QString name = nutrientName(r);
            if (row.BMNAME.trimmed().isEmpty() || formulaCodeOfRow(name) != code) continue;
            ++n;
            lp.ABMADI.append(name);
            lp.ABMKODU.push_back(setRowId(i + 1, n));
            // The scale depends on the kind of row. With an amount of 40, a limit of 16 becomes
            // 640 for a code up to 100, while a limit of 30 on a combination or group row with a
            // higher code becomes 12. Other rows with a higher code, such as ratios, keep their
            // limit, because a ratio does not depend on the amount made.
            double factor = 1.0;
            if (row.BMKOD <= 100)
                factor = tons;
            else if (isCombinationRowName(name) || isGroupRowName(name))
                factor = tons / 100.0;
            lp.ABMLIMIT.append(times(optionalValue(row.BMFIX), factor), times(optionalValue(row.BMLLIMIT), factor),
                               times(optionalValue(row.BMULIMIT), factor));
            sourceRows.push_back(r);
        }
    }
    lp.AMATRIX.reserve(sourceRows.size());
    for (int r : sourceRows) {
        // A missing matrix row or cell counts as 0, so AMATRIX stays rectangular.
        const QStringList cells = r < s.AMBMATRIS.size() ? s.AMBMATRIS[r] : QStringList();
        std::vector<double> values;
        values.reserve(sourceColumns.size());
        for (int k : sourceColumns) {
            const QString cell = k < cells.size() ? cells[k] : QString();
            values.push_back(cell.trimmed().isEmpty() ? 0.0 : numberTextValue(cell));
        }
        lp.AMATRIX.push_back(std::move(values));
    }
    for (int t = 0; t < s.ATUMYM.size(); ++t) {
        const TUMYMROW& row = s.ATUMYM[t];
        const QString name = row.YMNAME.trimmed();
        if (name.isEmpty() || t >= s.ATUMYMSTOK.size() || !s.ATUMYMSTOK[t]) continue;
        // These limits are not scaled by a formula's amount, since they apply to the sum over the
        // formulas. A row without limits is kept too, so that AUTOSOLUTION can report its use.
        p.coupling.append(name, row.YMKOD, optionalValue(row.YMFIX), optionalValue(row.YMLLIMIT),
                          optionalValue(row.YMULIMIT), couplingRow(row.YMKOD, lp.AYMKODU));
    }
    return p;
}

bool MB_ROPTIMIZER::HFVERILMEDI(const MultiMixState& state) {
    const SetProgram p = SINDIZOLUSUMU(state);
    // True when no column has a price, which includes a program without columns.
    return std::none_of(p.lp.APRICE.begin(), p.lp.APRICE.end(), [](const OptReal& price) { return price.has_value(); });
}

SetProgram MB_ROPTIMIZER::MODEL(const MultiMixState& state) {
    SetProgram seed = SINDIZOLUSUMU(state);
    const int highestId = setRowId(seed.formulas + 1, 0);
    LpBuilder builder(std::move(seed.lp), LpRowNames::FormulaPrefixed, highestId);
    builder.FIATSIZYEM();
    builder.STKKONTROL();
    CouplingRows coupling = std::move(seed.coupling);
    // Recomputed because the two steps above work on the builder's columns: the coefficients must
    // match its current column list in length and order.
    for (int j = 0; j < coupling.size(); ++j)
        coupling.coefficients[static_cast<std::size_t>(j)] = couplingRow(coupling.codes[static_cast<std::size_t>(j)],
                                                                         builder.program().AYMKODU);
    builder.buildRows();

    SetProgram p;
    p.formulas = seed.formulas;
    LinearProgram& lp = builder.program();
    int columnLimitRows = 0;
    for (int c = 0; c < lp.AYMLIMIT.size(); ++c)
        for (int slot = 1; slot <= 3; ++slot)
            if (lp.AYMLIMIT.slot(slot, c)) ++columnLimitRows;
    // The column limit rows are the last rows at this point, one for each limit set. With 12 rows
    // and 3 such limits they start at 9 and the coupling rows at 12; AUTOSOLUTION relies on both
    // values.
    p.columnLimitStart = static_cast<int>(lp.ABMADI.size()) - columnLimitRows;
    p.couplingStart = static_cast<int>(lp.ABMADI.size());
    // ULTYEMMADADD: the coupling rows after the feedstuff limit rows.
    if (coupling.size() > 0) {
        // Has to come before the loop, which takes one slot per row, so a second limit would be
        // lost.
        ULTYMUSTLIMADD(coupling);
        for (int j = 0; j < coupling.size(); ++j) {
            const int slot = coupling.limits.firstSetSlot(j);
            lp.ABMADI.append(coupling.names[j]);
            lp.ASINTIPI.append(limitWordOfSlot(slot));
            OptReal f, l, u;
            if (slot == 1) f = coupling.limits.fixed[j];
            if (slot == 2) l = coupling.limits.lower[j];
            if (slot == 3) u = coupling.limits.upper[j];
            lp.ABMLIMORJ.append(f, l, u);
            // A row without a limit keeps its name and an empty ABMLIMORJ entry, so its index
            // still works for the report, but it adds no constraint to AMATRIX and ABMLIMIT.
            if (slot == 0) continue;
            lp.AMATRIX.push_back(coupling.coefficients[static_cast<std::size_t>(j)]);
            lp.ABMLIMIT.append(f, l, u);
        }
    }
    builder.finishColumns();
    p.lp = builder.takeProgram();
    p.coupling = std::move(coupling);
    // 30 rows and 50 columns give (600 + 100) / 100, a period of 7. Small programs are held at 1.
    const double size = (20.0 * p.lp.rows() + 2.0 * p.lp.cols()) / 100.0;
    p.period = std::max(1, static_cast<int>(std::floor(size + 0.5)));
    return p;
}

// ---- run ---------------------------------------------------------------------------------------------

MB_ROPTIMIZER::MB_ROPTIMIZER(QWidget* owner, bool lAuto) : OOWNER(owner), lAuto_(lAuto) {
    // Declared before finally, so it is destroyed after it: the numeric settings are restored
    // while the session is still held.
    SolveSession session;
    if (!session.acquired()) return;
    numeric_.emplace(kSolveRealTolerance, kSolveIntegerDigits);
    // Whatever way solve() is left, the settings are restored and the working lists released.
    struct Finally {
        MB_ROPTIMIZER* self;
        ~Finally() {
            self->numeric_.reset();
            self->SETARSTONULL();
        }
    } finally{this};
    solve();
}

MB_ROPTIMIZER::~MB_ROPTIMIZER() = default;

void MB_ROPTIMIZER::solve() {
    MultiMixState& s = multiMixState();
    program_ = std::make_unique<SetProgram>(MODEL(s));
    s.LMBYMSOLPENDING = true;
    s.LMBBMSOLPENDING = true;
    period_ = program_->period;
    if (program_->empty()) return;

    kernel_ = std::make_unique<simplex::RevisedSimplex>(program_->lp.kernelProblem());
    SolverDriver driver(OOWNER);
    driver.setTickPeriod(period_);
    status_ = driver.run(*kernel_);
    rounds_ = kernel_->rounds();
    if (status_ == simplex::SimplexStatus::Stopped) {
        // The optimum flag as the run left it: set once phase 1 has ended.
        _LOPTI = !kernel_->inPhase1();
        return;
    }
    // A run cut off by the iteration cap gives nothing to take.
    if (status_ == simplex::SimplexStatus::IterationLimit) return;
    // Other outcomes go on, also those without an optimum; _LOPTI tells them apart and is passed
    // to limitMark later. NRESULT becomes 1 just when automatic mode took a solution.
    _LOPTI = kernel_->optimal();
    if (lAuto_ && AUTOSOLUTION(*program_, *kernel_)) NRESULT = 1;
}

void MB_ROPTIMIZER::SETARSTONULL() {
    program_.reset();
    kernel_.reset();
}

// ---- extraction --------------------------------------------------------------------------------------

bool MB_ROPTIMIZER::AUTOSOLUTION(const SetProgram& program, const simplex::RevisedSimplex& kernel) {
    const LinearProgram& lp = program.lp;
    const int n = lp.NYMCOLS;
    _AAUTOYM.clear();
    _AAUTOYMTONS.clear();
    _AAUTOBM.clear();
    _AAUTOYMMB.clear();

    // Columns.
    std::vector<double> v(static_cast<std::size_t>(n), 0.0);
    std::vector<double> reduced(static_cast<std::size_t>(n), 0.0);
    const std::vector<int>& nonbasic = kernel.nonbasic();
    const std::vector<double>& rcost = kernel.reducedCosts();
    for (std::size_t q = 0; q < nonbasic.size() && q < rcost.size(); ++q)
        if (nonbasic[q] < n) reduced[static_cast<std::size_t>(nonbasic[q])] = rcost[q];
    const std::vector<double>& xb = kernel.basicValues();
    const std::vector<double>& cost = kernel.cost();
    double total = 0.0;
    for (int c = 0; c < n; ++c) {
        const int row = kernel.basicRowOf(c);
        SOLENTRY entry;
        if (row >= 0) {
            v[static_cast<std::size_t>(c)] = xb[static_cast<std::size_t>(row)];
            entry.value = numberField(v[static_cast<std::size_t>(c)] * 100.0, 11, 3);
            entry.price = B11();
            // From the prices, so that a run that ended without an optimum shows what its point costs.
            total += lp.APRICE[static_cast<std::size_t>(c)].value_or(0.0) * v[static_cast<std::size_t>(c)];
        } else {
            entry.value = B11();
            entry.price = highestPriceText(cost[static_cast<std::size_t>(c)], reduced[static_cast<std::size_t>(c)]);
        }
        _AAUTOYM.append(entry);
        _AAUTOYMTONS.append(v[static_cast<std::size_t>(c)]);
    }

    MultiMixState& s = multiMixState();
    if (s.NMBCOST != 0.0) s.NMBPREVCOST = s.NMBCOST;
    s.NMBCOST = MROUND(total, 3);
    ++s.NMBSOLVES;

    // Multipliers of the program rows, in their order, with the signs of the rows as entered.
    std::vector<double> api = kernel.negatedMultipliers();
    api.resize(static_cast<std::size_t>(lp.rows()), 0.0);
    // The test for 0.0 avoids turning a zero into a negative zero.
    for (int l = 0; l < lp.rows(); ++l)
        if (l < static_cast<int>(lp.AROWSIGN.size()) && lp.AROWSIGN[l] < 0 && api[l] != 0.0) api[l] = -api[l];
    std::size_t multiplier = 0;
    // Each call consumes one multiplier, so it must be made once for each row with a limit and for
    // no other row; one call too many would shift the prices of the later rows.
    auto nextShadowPrice = [&] { return shadowPriceText(multiplier < api.size() ? api[multiplier++] : 0.0); };

    // Nutrient rows after the split.
    for (int k = 0; k < lp.NBMROWS; ++k) {
        const QString name = lp.ABMADI[k];
        double value = 0.0;
        double check = 0.0;
        const bool ratio = isRatioRowName(name);
        const bool combination = !ratio && isCombinationRowName(name);
        const bool group = !ratio && isGroupRowName(name);
        if (ratio) {
            const RatioParts parts = ratioParts(name, LpRowNames::FormulaPrefixed);
            const int a = scanRowName(lp.ABMADI, parts.numerator, parts.prefix, LpRowNames::FormulaPrefixed);
            const int b = scanRowName(lp.ABMADI, parts.denominator, parts.prefix, LpRowNames::FormulaPrefixed);
            if (a >= 0 && b >= 0) {
                // Both contents are rounded before the division; a zero denominator or a part
                // whose row is not found gives 0.
                const double la = roundedContent(feedstuffCoefficients(lp, a), v);
                const double lb = roundedContent(feedstuffCoefficients(lp, b), v);
                value = realIsZero(lb) ? 0.0 : la / lb;
            }
            check = value;
        } else {
            const std::vector<double> coefficients =
                feedstuffCoefficients(lp, static_cast<int>(lp.ABMADI.indexOf(name)));
            if (combination) {
                // value adds up the amounts of the feedstuffs with a nonzero coefficient, check
                // weights them. Amounts 4 and 7 with coefficients 0.5 and 0 give 4 and 2.
                for (int c = 0; c < n; ++c) {
                    const double x = v[static_cast<std::size_t>(c)];
                    const double a = coefficients[static_cast<std::size_t>(c)];
                    if (realIsZero(x) || realIsZero(a)) continue;
                    value += MROUND(x, kProductDigits);
                    check += a * x;
                }
            } else {
                value = check = roundedContent(coefficients, v);
            }
        }
        OptReal limit = lp.ABMLIMORJ.active(k);
        if (group || combination) {
            value *= 100.0;
            limit = times(limit, 100.0);
            if (group) check = value;
        }
        SOLENTRY entry;
        bool marked = false;
        if (limit) {
            entry.price = nextShadowPrice();
            marked = limitMark(lp.ABMLIMORJ, k, check, limit, 4, _LOPTI).contains(QLatin1Char('*'));
        } else {
            entry.price = B11();
        }
        entry.value = marked ? markedField(value, 4) : numberField(value, 11, 4);
        _AAUTOBM.append(entry);
    }

    // Group rows of combinations, then the feedstuff limit rows.
    std::vector<int> limitedColumn;
    // The order runs by kind of limit, then by column, and has to match that of the limit rows. A
    // lower limit on column 0 and a fixed plus an upper one on column 1 give 1, 0, 1.
    for (int slot = 1; slot <= 3; ++slot)
        for (int c = 0; c < lp.AYMLIMIT.size(); ++c)
            if (lp.AYMLIMIT.slot(slot, c)) limitedColumn.push_back(c);
    for (int k = lp.NBMROWS; k < program.couplingStart && k < lp.ABMADI.size(); ++k) {
        const OptReal limit = lp.ABMLIMORJ.active(k);
        if (!limit) continue;
        // The multiplier of this row is not shown, but must be skipped so that the coupling rows
        // below start with their own.
        ++multiplier;
        const int index = k - program.columnLimitStart;
        if (index < 0 || index >= static_cast<int>(limitedColumn.size())) continue;
        const int c = limitedColumn[static_cast<std::size_t>(index)];
        const double x = v[static_cast<std::size_t>(c)];
        if (!limitMark(lp.ABMLIMORJ, k, x, limit, 5, _LOPTI).contains(QLatin1Char('*'))) continue;
        SOLENTRY& e = _AAUTOYM[c];
        if (e.value.contains(QLatin1Char('*'))) continue;
        // A nonbasic column has no amount to print, so the star stands alone in the field.
        e.value = kernel.basicRowOf(c) >= 0 ? markedField(x * 100.0, 3) : rightAligned11(QStringLiteral("*"));
    }

    // Coupling rows.
    for (int j = 0; j < program.coupling.size(); ++j) {
        const int k = program.couplingStart + j;
        const int code = program.coupling.codes[static_cast<std::size_t>(j)];
        // The use is summed over the formulas by raw material code; two rows split from one pair
        // of limits therefore show the same use, each with its own price.
        double used = 0.0;
        for (int c = 0; c < n; ++c) {
            const double x = v[static_cast<std::size_t>(c)];
            if (lp.AYMKODU[static_cast<std::size_t>(c)] != code || realIsZero(x)) continue;
            used += MROUND(x, kProductDigits);
        }
        const OptReal limit = lp.ABMLIMORJ.active(k);
        SOLENTRY entry;
        bool marked = false;
        if (limit) {
            entry.price = nextShadowPrice();
            marked = limitMark(lp.ABMLIMORJ, k, used, limit, 5, _LOPTI).contains(QLatin1Char('*'));
        } else {
            entry.price = B11();
        }
        entry.value = marked ? markedField(used * 100.0, 3) : numberField(used * 100.0, 11, 3);
        _AAUTOYMMB.append(entry);
    }
    return true;
}

}  // namespace multimix
