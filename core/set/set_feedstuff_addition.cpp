/*
 * Adds feedstuffs to the formulas of the open set in two passes. The first takes each formula into
 * formula_ and only checks its capacity; the second takes each one again, extends it, notes raw
 * materials new to the set and stores it back. The public methods differ only in the set-up
 * function they pass, which prepares the shared FeedstuffAddition for a formula or skips that
 * formula. The augmented problem is rebuilt once, after the last formula is stored.
 */
#include "core/set/set_feedstuff_addition.h"

#include <memory>

#include "core/problem/name_matcher.h"
#include "core/problem/problem_model.h"
#include "core/set/augmented_rebuild.h"
#include "core/set/formula_object.h"
#include "core/set/set_formulas.h"
#include "core/tables/reference_reader.h"
#include "core/text/field_text.h"

namespace multimix {

TUMYMROW newRawMaterialRow(const YMGIRROW& row) {
    TUMYMROW r;
    r.YMKOD = row.YMKOD;
    r.YMNAME = paddedToWidth(row.YMNAME, 25);
    r.YMPRICE = row.YMPRICE;
    r.YMFIX = row.YMFIX;
    r.YMLLIMIT = row.YMLLIMIT;
    r.YMULIMIT = r.YMACOZUM = r.YMAZFIAT = r.YMOCOZUM = r.YMCFARKI = r.YMKCOZUM = r.YMKCFARKI = r.YMTONMAL =
        r.YMKTONMAL = r.YMCKCMFARKI = B11();
    return r;
}

SetFeedstuffAddition::SetFeedstuffAddition(MultiMixState& state, QWidget* owner, ReferenceTableReader& reader,
                                           NameMatcher* matcher)
    : state_(state), owner_(owner), reader_(reader), matcher_(matcher) {}

// Starting from an empty model keeps anything of the previous formula from leaking in. The object
// itself stays the same, so a FeedstuffAddition made over formula_ before a loop works on each
// formula in turn.
void SetFeedstuffAddition::takeFormula(int position) {
    formula_ = ProblemModel();
    GETSFORMULAARRS(state_, formula_, position);
}

bool SetFeedstuffAddition::YEMMADEKLE(const QList<int>& AEKLEKOD) {
    return everyFormula(AEKLEKOD, [](FeedstuffAddition& addition, const ProblemModel&) {
        addition.setSimilar(std::nullopt);
        return true;
    });
}

// `similar` is asked in both passes, so it has to give the same answer for the same formula each
// time and must not count its calls.
bool SetFeedstuffAddition::addSimilar(int sourceCode, const SimilarInFormula& similar) {
    return everyFormula({sourceCode}, [&similar](FeedstuffAddition& addition, const ProblemModel& formula) {
        std::optional<FeedstuffAddition::Similar> inFormula = similar(formula);
        if (!inFormula) return false;
        addition.setSimilar(std::move(inFormula));
        return true;
    });
}

bool SetFeedstuffAddition::capacityOfEveryFormula(const QList<int>& codes, const FormulaSetUp& setUp) {
    const QList<std::shared_ptr<SFORMULAREAD>> objects = state_.AFORMULOBJ;
    FeedstuffAddition addition(formula_, reader_, owner_);
    for (int j = 0; j < objects.size(); ++j) {
        if (!objects[j]) continue;
        takeFormula(j + 1);
        if (!setUp(addition, formula_)) continue;
        const int adding = addition.newFeedstuffCount(codes);
        // A formula that gains nothing is not checked, so one that is already full does not block
        // the others.
        if (adding > 0 && !feedstuffCapacityCheck(formula_, adding, owner_)) return false;
    }
    return true;
}

void SetFeedstuffAddition::noteNewRawMaterials(int firstNew) {
    MultiMixState& s = state_;
    const ProblemModel& m = formula_;
    for (int i = firstNew; i < m.AYMGIR.size(); ++i) {
        const QString name = m.AYMNAMES.value(i);
        // A material added to several formulas gives one grid row, taken from the first of them.
        if (s.ATUMYMNAMES.contains(name)) continue;
        s.ATUMYMNAMES.append(name);
        s.ATUMYMSTOK.append(true);
        AYENISATIR.append(newRawMaterialRow(m.AYMGIR[i]));
    }
}

bool SetFeedstuffAddition::everyFormula(const QList<int>& codes, const FormulaSetUp& setUp) {
    AYENISATIR.clear();
    if (!capacityOfEveryFormula(codes, setUp)) return false;

    MultiMixState& s = state_;
    // This copies pointers, not formulas. Putting the list back undoes the run only as long as
    // storeFormula replaces entries instead of altering the objects they point to.
    const QList<std::shared_ptr<SFORMULAREAD>> objects = s.AFORMULOBJ;
    const bool formulasChanged = s.LFORMULDEG;
    const QStringList names = s.ATUMYMNAMES;
    const QList<bool> valid = s.ATUMYMSTOK;

    std::unique_ptr<ScopedNameMatcher> matcherScope;
    // The given matcher stays in force until this method returns, on the cancelled path too.
    if (matcher_) matcherScope = std::make_unique<ScopedNameMatcher>(matcher_);
    FeedstuffAddition addition(formula_, reader_, owner_);
    for (int j = 0; j < objects.size(); ++j) {
        if (!objects[j]) continue;
        takeFormula(j + 1);
        if (!setUp(addition, formula_)) continue;
        ProblemModel& m = formula_;
        const int before = int(m.AYMGIR.size());
        if (!addition.AMAT_YMEKLE_KY(codes)) {
            // Formulas before this one may already be stored, hence the restore. formula_ needs
            // none, as takeFormula starts it afresh.
            s.AFORMULOBJ = objects;
            s.LFORMULDEG = formulasChanged;
            s.ATUMYMNAMES = names;
            s.ATUMYMSTOK = valid;
            AYENISATIR.clear();
            return false;
        }
        // New feedstuffs are in stock.
        while (m.AYMSTOK.size() < m.AYMGIR.size()) m.AYMSTOK.append(true);
        while (m.AYMSTOKVIEW.size() < m.AYMGIR.size()) m.AYMSTOKVIEW.append(true);
        if (m.AYMGIR.size() > before) m.LYMSTOKDEG = true;
        noteNewRawMaterials(before);
        storeFormula(state_, m, owner_, j + 1, objects[j]->SFKOD);
    }
    rebuildKeepingResults(state_, owner_);
    return true;
}

}  // namespace multimix
