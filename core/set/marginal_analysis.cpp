#include "core/set/marginal_analysis.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <memory>

#include "core/results/solution_values.h"
#include "core/set/augmentation.h"
#include "core/set/formula_object.h"
#include "core/set/set_propagation.h"
#include "core/set/set_solution.h"
#include "core/set/single_optimizer.h"
#include "core/solver/solver_progress.h"
#include "core/text/field_text.h"
#include "core/text/number_text.h"

namespace multimix {

int trialPriceCount(double start, double end, double step) {
    if (!(step > 0.0) || end - start < step) return 0;
    return static_cast<int>(std::trunc((end - start) / step + 1e-9)) + 1;
}

void ADD_YMGIR(const ProblemModel& working, QList<YMGIRROW>& rows, const QString& code) {
    for (YMGIRROW row : working.AYMGIR) {
        row.YMNAME = code + QLatin1Char('_') + row.YMNAME.trimmed();
        rows.append(row);
    }
}

void appendColumnShares(const ProblemModel& working, const SolverSolution& solution, QList<std::optional<double>>& shares) {
    const QList<YMGIRROW>& rows = working.AYMGIR;
    QList<std::optional<double>> found(rows.size());
    std::size_t k = 0;
    bool matched = true;
    for (int j = 0; j < rows.size() && matched; ++j) {
        const bool inStock = j < working.AYMSTOK.size() ? working.AYMSTOK[j] : true;
        if (rows[j].YMNAME.trimmed().isEmpty() || rows[j].YMPRICE.trimmed().isEmpty() || !inStock) continue;
        matched = k < solution.share.size() && k < solution.AYMKODU.size() && solution.AYMKODU[k] == rows[j].YMKOD;
        if (matched) found[j] = solution.share[k++];
    }
    if (!matched || k != solution.share.size()) found = QList<std::optional<double>>(rows.size());
    shares += found;
}

QList<HMSONUCROW> DAUGM_ING_RESULT(MultiMixState& s, const QList<std::optional<double>>& shares) {
    QList<YMGIRROW> r = s.AMBYMGIR;
    // Each formula's share of a row to tons of that formula: the solve's share where it is given, else
    // the row's percent.
    QList<std::optional<double>> plan(r.size());
    for (const SETROW& set : s.AFORMULSET) {
        const double amount = numberTextValue(set.PAMOUNT);
        for (int j = 0; j < r.size(); ++j) {
            YMGIRROW& row = r[j];
            if (formulaCodeOfRow(row.YMNAME) != set.KNAME || row.YMACOZUM.trimmed().isEmpty()) continue;
            const std::optional<double> share = shares.value(j);
            plan[j] = share ? *share * amount : MROUND(numberTextValue(row.YMACOZUM) / 100.0 * amount, 6);
        }
    }
    // Rows of no formula of the set keep their text as it stands.
    for (int j = 0; j < r.size(); ++j)
        if (!plan[j] && !r[j].YMACOZUM.trimmed().isEmpty()) plan[j] = numberTextValue(r[j].YMACOZUM);
    // The plan the formulas' solves make, costed as the set's plans are: each formula's tons of a raw
    // material at that formula's own price.
    const QHash<int, RawMaterialPurchase> bought = planPurchases(r, plan);

    // One row per raw material in order of first appearance, named and priced as its first row.
    QList<HMSONUCROW> result;
    QSet<int> listed;
    for (const YMGIRROW& row : r)
        if (!listed.contains(row.YMKOD)) {
            listed.insert(row.YMKOD);
            result.append({row.YMKOD, paddedToWidth(ownNameOfRow(row.YMNAME), 25), row.YMPRICE, B11()});
        }
    double tons = 0.0;
    double cost = 0.0;
    for (HMSONUCROW& h : result) {
        const RawMaterialPurchase b = bought.value(h.code);
        if (b.tons != 0.0) h.tons = numberField(MROUND(b.tons, 3), 11, 3);
        tons += b.tons;
        cost += purchaseMoney(s, b);
    }
    s.NMBCOST = MROUND(cost, 2);
    s.NMBTONS = MROUND(tons, 3);
    return result;
}

void ADDSOLTOAARR(MultiMixState& s, const QList<HMSONUCROW>& result) {
    for (int i = 0; i < s.AMEATABLO.size(); ++i) {
        MEAROW& row = s.AMEATABLO[i];
        QString cell = B11();
        if (!row.YMPRICE.trimmed().isEmpty() && s.ATUMYMSTOK.value(i, false))
            for (const HMSONUCROW& r : result)
                if (r.code == row.YMKOD) {
                    cell = r.tons;
                    break;
                }
        row.EANAL.append(cell);
    }
}

AnalysisEnd MEAHESAPLA(MultiMixState& s, QWidget* owner, const QList<TUMYMROW>& rows, int current, double start,
                       double step, int count) {
    if (current < 0 || current >= rows.size() || count <= 0) return AnalysisEnd::Failed;
    const int code = rows[current].YMKOD;
    const QString name = rows[current].YMNAME.trimmed();

    // The repeated solves work on a copy of the open set: its augmented rows and totals stay as they are;
    // the analysis tables go back into it however the analysis ends.
    MultiMixState trial = s;
    trial.AMEAADIM.clear();
    trial.AMEATABLO.clear();
    for (const TUMYMROW& row : rows) trial.AMEATABLO.append({row.YMKOD, row.YMNAME, row.YMPRICE, {}});

    std::unique_ptr<SolverProgress> progress = SolverUi::current().createProgress(owner);
    progress->show();
    const auto finish = [&](AnalysisEnd end) {
        progress->close();
        s.AMEATABLO = std::move(trial.AMEATABLO);
        s.AMEAADIM = std::move(trial.AMEAADIM);
        if (end == AnalysisEnd::Done) s.CMEAYMADI = name;
        return end;
    };
    const QList<std::shared_ptr<SFORMULAREAD>> objects = trial.AFORMULOBJ;
    double price = start;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) price += step;
        const QString priceText = numberField(price, 11, 4);
        QList<YMGIRROW> gathered;
        QList<std::optional<double>> shares;  // parallel to `gathered`
        for (const std::shared_ptr<SFORMULAREAD>& object : objects) {
            if (!object) continue;
            if (progress->LDURDUR()) return finish(AnalysisEnd::Stopped);
            progress->ITERATION();
            // Each trial solve in a model of its own, the formula as its object holds it.
            ProblemModel working;
            object->putInto(working);
            DOFIYADEG_SB(working, code, priceText);
            const SB_ROPTIMIZER solver(working, owner, false);
            if (solver.RESULT() == 0) return finish(AnalysisEnd::Failed);
            applySolution(working, solver.values(), SolveOutcome);
            working.LBMSOLPENDING = false;
            DOCOZAKTAR(working);
            appendColumnShares(working, solver.solution(), shares);
            ADD_YMGIR(working, gathered, object->SFKOD);
        }
        trial.AMBYMGIR = gathered;
        ADDSOLTOAARR(trial, DAUGM_ING_RESULT(trial, shares));
        const double cost = MROUND(numberTextValue(trial.AMEATABLO[current].EANAL.value(i - 1)) * price, 2);
        trial.AMEAADIM.append({numberField(price, 11, 2), numberField(cost, 11, 2), numberField(trial.NMBCOST, 11, 2),
                               numberField(trial.NMBTONS, 11, 2)});
    }
    return finish(AnalysisEnd::Done);
}

}  // namespace multimix
