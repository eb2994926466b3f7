#include "core/set/set_formulas.h"

#include <memory>

#include "core/problem/problem_model.h"
#include "core/set/active_formula.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/text/messages.h"

namespace multimix {

bool GETSFORMULAARRS(MultiMixState& s, ProblemModel& working, int position) {
    if (position < 1 || position > s.AFORMULOBJ.size() || !s.AFORMULOBJ[position - 1]) return false;
    s.AFORMULOBJ[position - 1]->putInto(working);
    holdFormula(s, position);
    return true;
}

QString storeRefusedText(const QString& held, const QString& asked) {
    const QString holds = held.isEmpty() ? QStringLiteral("Çalışma tablolarında formül verisi yok")
                                         : QStringLiteral("Çalışma tablolarındaki veriler %1 formülüne ait").arg(held);
    return holds + QStringLiteral("; %1 formülüne kaydedilemez!\n\n"
                                  "Hiçbir formül değiştirilmedi, hiçbir dosyaya yazılmadı; son düzeltmeler kayboldu.")
                       .arg(asked);
}

bool RESETSFOBJECT(MultiMixState& s, const ProblemModel& working, QWidget* owner, int position, const QString& code) {
    if (position < 1 || position > s.AFORMULOBJ.size()) return false;
    const MultiMixState::WorkingFormula& held = s.workingFormula;
    if (held.position != position || held.code.trimmed() != code.trimmed()) {
        ERRMESS(owner, QStringLiteral("Hata..."), storeRefusedText(held.code.trimmed(), code.trimmed()));
        ++s.storesRefused;
        return false;
    }
    if (!storeFormula(s, working, owner, position, code)) return false;
    s.LAKTFORMULDEG = false;
    return true;
}

bool storeFormula(MultiMixState& s, const ProblemModel& m, QWidget* owner, int position, const QString& code) {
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
