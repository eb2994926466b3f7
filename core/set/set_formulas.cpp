#include "core/set/set_formulas.h"

#include <algorithm>
#include <memory>

#include "core/problem/problem_model.h"
#include "core/results/solution_values.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"

namespace multimix {

namespace {

constexpr int kFirstDerivedCode = 100;

int highestDerivedCode(const QList<BMGIRROW>& rows) {
    int highest = kFirstDerivedCode;
    for (const BMGIRROW& row : rows) highest = std::max(highest, row.BMKOD);
    return highest;
}

}  // namespace

void GETSFORMULAARRS(MultiMixState& s, ProblemModel& m, const SFORMULAREAD& object) {
    m.AYMGIR = object.ACFYMGIR;
    m.AYMNAMES = object.ACFYMNAME;
    m.AYMSTOK = object.ALFYMSTK;
    m.AYMSTOKVIEW = object.ALFYMSTK;
    m.ABMGIR = object.ACFBMGIR;
    m.ABMNAMES = object.ACFBMNAME;
    m.ABMUNITS = object.ACFBMUNIT;
    m.AMATRIS = object.ACFMATRIX;
    m.APARMS = object.AFDEFPARMS;
    installSolveState(m, object.keptCosts());
    m.LYMDEG = object.LFYMDEG;
    m.LYMSTOKDEG = object.LFSTKDEG;
    m.LBMDEG = object.LFBMDEG;
    m.LMATDEG = object.LFMATDEG;
    m.LPARMCHANGED = object.LFPARMDEG;
    m.LYMSAVEDSOL = object.LFKCOZUM1;
    m.LBMSAVEDSOL = object.LFKCOZUM2;
    m.LDATAOK = object.LFRENABLED;
    m.NEKBMKOD = highestDerivedCode(object.ACFBMGIR);
    s.LAKTFORMULDEG = false;
}

bool RESETSFOBJECT(MultiMixState& s, const ProblemModel& m, QWidget* owner, int position, const QString& code) {
    if (position < 1 || position > s.AFORMULOBJ.size()) return false;
    auto object = std::make_shared<SFORMULAREAD>();
    object->OFOWNER = owner;
    object->ACFYMGIR = m.AYMGIR;
    object->ACFYMNAME = m.AYMNAMES;
    object->ALFYMSTK = m.AYMSTOK;
    object->ACFBMGIR = m.ABMGIR;
    object->ACFBMNAME = m.ABMNAMES;
    object->ACFBMUNIT = m.ABMUNITS;
    object->ACFMATRIX = m.AMATRIS;
    object->AFDEFPARMS = m.APARMS;
    object->NFCMALIYETI = m.NCOST;
    object->NFKCMALIYETI = m.NSAVEDCOST;
    object->LFYMDEG = m.LYMDEG;
    object->LFSTKDEG = m.LYMSTOKDEG;
    object->LFBMDEG = m.LBMDEG;
    object->LFMATDEG = m.LMATDEG;
    object->LFPARMDEG = m.LPARMCHANGED;
    object->LFKCOZUM1 = m.LYMSAVEDSOL;
    object->LFKCOZUM2 = m.LBMSAVEDSOL;
    object->LFRENABLED = m.LDATAOK;
    object->SFKOD = code;
    object->LFDEG = true;
    // The data file is still the one the replaced object read (or last wrote back), with what that read
    // found damaged in it, what it holds and what the read changed.
    const SFORMULAREAD* replaced = s.AFORMULOBJ[position - 1].get();
    if (replaced) {
        object->OFIDENTITY = replaced->OFIDENTITY;
        object->readDamage = replaced->readDamage;
        object->fileHolds = replaced->fileHolds;
        object->readChanges = replaced->readChanges;
    }
    // A formula loaded without its run's state (no solve since) keeps the mark of the run it holds.
    object->runWithoutOptimum = m.COPTIMUM == QLatin1String("H") ||
                                (m.COPTIMUM.isEmpty() && replaced && replaced->runWithoutOptimum);
    s.AFORMULOBJ[position - 1] = std::move(object);
    s.LAKTFORMULDEG = false;
    s.LFORMULDEG = true;
    return true;
}

bool takeReportParameters(MultiMixState& s, int position, const QStringList& parameters) {
    if (position < 1 || position > s.AFORMULOBJ.size() || !s.AFORMULOBJ[position - 1]) return false;
    if (s.AFORMULOBJ[position - 1]->AFDEFPARMS == parameters) return false;
    // Objects are shared with what was taken from them (kept solutions): the changed one is a copy.
    auto object = std::make_shared<SFORMULAREAD>(*s.AFORMULOBJ[position - 1]);
    object->AFDEFPARMS = parameters;
    object->LFPARMDEG = true;
    object->LFDEG = true;
    s.AFORMULOBJ[position - 1] = std::move(object);
    s.LFORMULDEG = true;
    return true;
}

}  // namespace multimix
