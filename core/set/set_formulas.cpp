#include "core/set/set_formulas.h"

#include <memory>

#include "core/problem/problem_model.h"
#include "core/set/active_formula.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/text/messages.h"

namespace multimix {

bool GETSFORMULAARRS(const MultiMixState& s, ProblemModel& model, int position) {
    if (position < 1 || position > s.AFORMULOBJ.size() || !s.AFORMULOBJ[position - 1]) return false;
    s.AFORMULOBJ[position - 1]->putInto(model);
    holdFormula(s, model, position);
    return true;
}

namespace {

// The elements an edit changes (1 to `last`) of two tables of rows, cell by cell as a commit compares them.
template <class Row>
bool sameEditedElements(const QList<Row>& a, const QList<Row>& b, int last) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        for (int e = 1; e <= last; ++e)
            if (!sameCellEntry(a[i].text(e), b[i].text(e))) return false;
    return true;
}

}  // namespace

bool holdsEditOfItsFormula(const MultiMixState& s, const ProblemModel& m) {
    const HeldFormula& held = m.heldFormula;
    int position = held.position;
    if (position == 0 && !held.code.isEmpty())
        for (int i = 0; i < s.AFORMULSET.size() && position == 0; ++i)
            if (s.AFORMULSET[i].KNAME.trimmed() == held.code) position = i + 1;
    if (position < 1 || position > s.AFORMULOBJ.size() || !s.AFORMULOBJ[position - 1]) return false;
    const SFORMULAREAD& o = *s.AFORMULOBJ[position - 1];
    // Feedstuff rows: code, name, price, fixed, lower, upper; nutrient rows: code, name, unit, fixed,
    // minimum, maximum.
    if (!sameEditedElements(m.AYMGIR, o.ACFYMGIR, 6) || !sameEditedElements(m.ABMGIR, o.ACFBMGIR, 6)) return true;
    return !sameTableCells(m.AYMNAMES, o.ACFYMNAME) || !sameTableCells(m.ABMNAMES, o.ACFBMNAME) ||
           !sameTableCells(m.ABMUNITS, o.ACFBMUNIT) || !sameTableCells(m.APARMS, o.AFDEFPARMS) ||
           m.AYMSTOK != o.ALFYMSTK || !sameTableRows(m.AMATRIS, o.ACFMATRIX);
}

QString storeRefusedText(const QString& held, const QString& asked) {
    const QString holds = held.isEmpty() ? QStringLiteral("Çalışma tablolarında formül verisi yok")
                                         : QStringLiteral("Çalışma tablolarındaki veriler %1 formülüne ait").arg(held);
    return holds + QStringLiteral("; %1 formülüne kaydedilemez!\n\n"
                                  "Hiçbir formül değiştirilmedi, hiçbir dosyaya yazılmadı; son düzeltmeler kayboldu.")
                       .arg(asked);
}

bool RESETSFOBJECT(MultiMixState& s, const ProblemModel& working, QWidget* owner, int position, const QString& code) {
    return storeFormula(s, working, owner, position, code);
}

bool storeFormula(MultiMixState& s, const ProblemModel& m, QWidget* owner, int position, const QString& code) {
    if (position < 1 || position > s.AFORMULOBJ.size()) return false;
    // The model's own identity decides, not what any road remembers of it.
    if (m.heldFormula.position != position || m.heldFormula.code != code.trimmed()) {
        ERRMESS(owner, QStringLiteral("Hata..."), storeRefusedText(m.heldFormula.code, code.trimmed()));
        ++s.storesRefused;
        return false;
    }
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
