#include "core/set/active_formula.h"

#include "core/problem/problem_model.h"
#include "core/problem/problem_reader.h"
#include "core/set/augmentation.h"
#include "core/set/multimix_state.h"
#include "core/tables/crypt_server.h"
#include "core/tables/table_openers.h"

namespace multimix {

void RESET_MB_ACBMGIR(MultiMixState& s, const ProblemModel& m, const QString& code) {
    int i = 0;
    while (i < s.AMBBMGIR.size()) {
        const QString name = s.AMBBMGIR[i].BMNAME;
        if (formulaCodeOfRow(name) != code) {
            ++i;
            continue;
        }
        const qsizetype n = m.ABMNAMES.indexOf(ownNameOfRow(name));
        if (n >= 0 && n < m.ABMGIR.size()) {
            BMGIRROW& row = s.AMBBMGIR[i];
            row.BMFIX = m.ABMGIR[n].BMFIX;
            row.BMLLIMIT = m.ABMGIR[n].BMLLIMIT;
            row.BMULIMIT = m.ABMGIR[n].BMULIMIT;
            ++i;
            continue;
        }
        s.AMBBMGIR.removeAt(i);
        s.AMBROWSNUTRIENTS = -1;
        if (i < s.AMBBMNAMES.size()) s.AMBBMNAMES.removeAt(i);
        if (i < s.AMBBMUNITS.size()) s.AMBBMUNITS.removeAt(i);
        if (i < s.AMBMATRIS.size()) s.AMBMATRIS.removeAt(i);
    }
}

void RESET_MB_ACYMGIR(MultiMixState& s, const ProblemModel& m, const QString& code) {
    int i = 0;
    while (i < s.AMBYMGIR.size()) {
        const QString name = s.AMBYMGIR[i].YMNAME;
        if (formulaCodeOfRow(name) != code) {
            ++i;
            continue;
        }
        const qsizetype n = m.AYMNAMES.indexOf(ownNameOfRow(name));
        if (n >= 0 && n < m.AYMGIR.size()) {
            YMGIRROW& row = s.AMBYMGIR[i];
            row.YMPRICE = m.AYMGIR[n].YMPRICE;
            row.YMFIX = m.AYMGIR[n].YMFIX;
            row.YMLLIMIT = m.AYMGIR[n].YMLLIMIT;
            row.YMULIMIT = m.AYMGIR[n].YMULIMIT;
            // The stock flag switched in the formula's window: the set solve and the share it gives the
            // formula take it from here.
            if (i < s.AMBYMSTOK.size()) s.AMBYMSTOK[i] = m.AYMSTOK.value(n, true);
            ++i;
            continue;
        }
        s.AMBYMGIR.removeAt(i);
        s.AMBROWSFEEDS = -1;
        if (i < s.AMBYMNAMES.size()) s.AMBYMNAMES.removeAt(i);
        if (i < s.AMBYMSTOK.size()) s.AMBYMSTOK.removeAt(i);
        s.AMBMATRIS.removeColumn(i);
    }
}

QStringList GETCBARRAY(const MultiMixState& s) {
    QStringList items{allFormulasItem()};
    const QList<SETROW>& set = s.AFORMULSET;
    for (int i = 0; i < set.size(); ++i)
        if (!set[i].KNAME.isEmpty()) items.append(QStringLiteral("%1.- ").arg(i + 1, 2) + set[i].KNAME);
    return items;
}

int ORECNOSEEK(int code) {
    CRYPTDBSERVER* ref = openedTables().OREFMAT.get();
    if (!ref || !ref->isOpen()) return 0;
    return APRODIZOLUSTUR::ORECNOSEEK(*ref, code);
}

QString GETNTRUNCATED(const QString& a, const QString& b) { return ratioRowName(a, b); }

int GETSFKODPOS(const MultiMixState& s, const QString& code) {
    const QList<SETROW>& set = s.AFORMULSET;
    for (int i = 0; i < set.size(); ++i)
        if (set[i].KNAME == code) return i + 1;
    return 0;
}

void setActiveFormula(MultiMixState& s, int position, const QString& code) {
    s.NAKTFORMUL = position;
    s.CAKTFORMUL = code;
}

void markActiveFormulaRowsChanged(MultiMixState& s) { s.LAUGMENTDEG = true; }

void holdFormula(const MultiMixState& s, ProblemModel& model, int position) {
    const bool inSet = position >= 1 && position <= s.AFORMULSET.size();
    model.heldFormula = {inSet ? position : 0, inSet ? s.AFORMULSET[position - 1].KNAME.trimmed() : QString()};
}

bool holdsActiveFormula(const MultiMixState& s, const ProblemModel& working) {
    return s.NAKTFORMUL > 0 && working.heldFormula.position == s.NAKTFORMUL &&
           working.heldFormula.code == s.CAKTFORMUL.trimmed();
}

void SB_MI_DISABLE(MultiMixState& s, ProblemModel& working) {
    s.NAKTFORMUL = 0;
    s.CAKTFORMUL.clear();
    // The working problem: tables, lists, costs, solve count and flags (the results of a solve that were
    // not taken in go with them).
    resetOnClose(working);
    working.AYMSTOKVIEW.clear();
}

}  // namespace multimix
