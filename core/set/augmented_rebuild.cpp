#include "core/set/augmented_rebuild.h"

#include <QHash>
#include <QSet>

#include "core/problem/problem_model.h"
#include "core/set/active_formula.h"
#include "core/set/aggregate_table.h"
#include "core/set/augmentation.h"
#include "core/set/multimix_state.h"
#include "core/set/set_formulas.h"

namespace multimix {

namespace {

// Result columns of the last set solve, kept by row name through the rebuild.
template <typename Row, typename Keep>
void keepResults(QList<Row>& rows, const QStringList& names, const QList<Row>& oldRows, const QStringList& oldNames,
                 Keep keep) {
    QHash<QString, int> oldAt;
    for (int i = 0; i < oldRows.size(); ++i) {
        const QString name = i < oldNames.size() ? oldNames[i] : QString();
        if (!name.isEmpty() && !oldAt.contains(name)) oldAt.insert(name, i);
    }
    for (int i = 0; i < rows.size() && i < names.size(); ++i)
        if (const auto it = oldAt.constFind(names[i]); it != oldAt.constEnd()) keep(rows[i], oldRows[*it]);
}

}  // namespace

void rebuildKeepingResults(MultiMixState& s, QWidget* owner) {
    const QList<YMGIRROW> oldFeeds = s.AMBYMGIR;
    const QStringList oldFeedNames = s.AMBYMNAMES;
    const QList<BMGIRROW> oldNutrients = s.AMBBMGIR;
    const QStringList oldNutrientNames = s.AMBBMNAMES;

    AUGMENTATION augmentation(s, owner);
    if (s.NMBSOLVES > 0) {
        keepResults(s.AMBYMGIR, s.AMBYMNAMES, oldFeeds, oldFeedNames, [](YMGIRROW& row, const YMGIRROW& old) {
            row.YMACOZUM = old.YMACOZUM;
            row.YMAZFIAT = old.YMAZFIAT;
            row.YMOCOZUM = old.YMOCOZUM;
            row.YMCFARKI = old.YMCFARKI;
        });
        keepResults(s.AMBBMGIR, s.AMBBMNAMES, oldNutrients, oldNutrientNames, [](BMGIRROW& row, const BMGIRROW& old) {
            // Achieved value to current-minus-previous (elements 7 to 11); the saved ones come from the formula.
            for (int e = 7; e <= 11; ++e) row.setText(e, old.text(e));
        });
    }
}

int equalizeSetCopies(MultiMixState& s, const ProblemModel& working, QWidget* owner) {
    // Built from a stale object, a row deleted in the formula's window would come back into the solve (and
    // a save of the share would write it over a matrix without its column).
    // Whether there is an edit is the working problem's comparison with its formula's object, whatever
    // road made it; refused (the working problem holds another formula, the box said so), the edit goes.
    if (s.NAKTFORMUL > 0 && holdsEditOfItsFormula(s, working) &&
        RESETSFOBJECT(s, working, owner, s.NAKTFORMUL, s.CAKTFORMUL)) {
        RESET_MB_ACYMGIR(s, working, s.CAKTFORMUL);
        RESET_MB_ACBMGIR(s, working, s.CAKTFORMUL);
    }
    const int added = rebuildAugmentedProblem(s, owner);
    refreshSetParameters(s);
    return added;
}

int rebuildAugmentedProblem(MultiMixState& s, QWidget* owner) {
    if (!s.LAUGMENTDEG) return 0;
    rebuildKeepingResults(s, owner);

    // Raw materials new to the set: their rows as the table builds them, the other rows unchanged.
    const QList<TUMYMROW> table = s.ATUMYM;
    const QList<bool> valid = s.ATUMYMSTOK;
    const QStringList names = s.ATUMYMNAMES;
    const double savedCost = s.NMBSAVEDCOST, savedTons = s.NMBSAVEDTONS;
    QSet<int> known;
    for (const TUMYMROW& row : table) known.insert(row.YMKOD);
    DPOSTINIT_YA(s);
    QList<TUMYMROW> added;
    QList<bool> addedValid;
    QStringList addedNames;
    for (int t = 0; t < s.ATUMYM.size(); ++t) {
        if (known.contains(s.ATUMYM[t].YMKOD)) continue;
        added.append(s.ATUMYM[t]);
        addedValid.append(s.ATUMYMSTOK.value(t, true));
        addedNames.append(s.ATUMYMNAMES.value(t));
    }
    s.ATUMYM = table + added;
    s.ATUMYMSTOK = valid + addedValid;
    s.ATUMYMNAMES = names + addedNames;
    s.NMBSAVEDCOST = savedCost;
    s.NMBSAVEDTONS = savedTons;
    s.LAUGMENTDEG = false;
    return int(added.size());
}

}  // namespace multimix
