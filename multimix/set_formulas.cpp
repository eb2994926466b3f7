/*
 * Moves one formula between its object in the set and the shared working problem. The two
 * functions mirror each other member by member, so a member added to one needs its counterpart in
 * the other. A load does not record which position it came from: the caller must pass the matching
 * one when storing back.
 */
#include "multimix/set_formulas.h"

#include <algorithm>
#include <memory>

#include "core/problem/problem_model.h"
#include "multimix/formula_object.h"
#include "multimix/multimix_state.h"

namespace multimix {

namespace {

constexpr int kFirstDerivedCode = 100;

}  // namespace

void GETSFORMULAARRS(const SFORMULAREAD& f) {
    ProblemModel& m = problemModel();
    m.AYMGIR = f.ACFYMGIR;
    m.AYMNAMES = f.ACFYMNAME;
    m.AYMSTOK = f.ALFYMSTK;
    m.ABMGIR = f.ACFBMGIR;
    m.ABMNAMES = f.ACFBMNAME;
    m.ABMUNITS = f.ACFBMUNIT;
    m.AMATRIS = f.ACFMATRIX;
    m.APARMS = f.AFDEFPARMS;
    m.NCOST = f.NFCMALIYETI;
    m.NSAVEDCOST = f.NFKCMALIYETI;
    // The change flags travel with the data, so a formula edited earlier is still marked after
    // loading.
    m.LYMDEG = f.LFYMDEG;
    m.LYMSTOKDEG = f.LFSTKDEG;
    m.LBMDEG = f.LFBMDEG;
    m.LMATDEG = f.LFMATDEG;
    m.LPARMCHANGED = f.LFPARMDEG;
    m.LYMSAVEDSOL = f.LFKCOZUM1;
    m.LBMSAVEDSOL = f.LFKCOZUM2;
    m.LDATAOK = f.LFRENABLED;
    // Codes 101 and 103 give 103; codes all below 100 leave 100.
    int highest = kFirstDerivedCode;
    for (const BMGIRROW& row : f.ACFBMGIR) highest = std::max(highest, row.BMKOD);
    m.NEKBMKOD = highest;
    multiMixState().LAKTFORMULDEG = false;
}

void RESETSFOBJECT(QWidget* owner, int position, const QString& code) {
    const ProblemModel& m = problemModel();
    // Starts from defaults, so a member not copied below is lost on storing. Other holders of the
    // replaced object keep its old data.
    auto f = std::make_shared<SFORMULAREAD>();
    f->OFOWNER = owner;
    f->ACFYMGIR = m.AYMGIR;
    f->ACFYMNAME = m.AYMNAMES;
    f->ALFYMSTK = m.AYMSTOK;
    f->ACFBMGIR = m.ABMGIR;
    f->ACFBMNAME = m.ABMNAMES;
    f->ACFBMUNIT = m.ABMUNITS;
    f->ACFMATRIX = m.AMATRIS;
    f->AFDEFPARMS = m.APARMS;
    f->NFCMALIYETI = m.NCOST;
    f->NFKCMALIYETI = m.NSAVEDCOST;
    f->LFYMDEG = m.LYMDEG;
    f->LFSTKDEG = m.LYMSTOKDEG;
    f->LFBMDEG = m.LBMDEG;
    f->LFMATDEG = m.LMATDEG;
    f->LFPARMDEG = m.LPARMCHANGED;
    f->LFKCOZUM1 = m.LYMSAVEDSOL;
    f->LFKCOZUM2 = m.LBMSAVEDSOL;
    f->LFRENABLED = m.LDATAOK;
    f->SFKOD = code;
    f->LFDEG = true;
    MultiMixState& s = multiMixState();
    if (position >= 1 && position <= s.AFORMULOBJ.size()) {
        // The file is still the one the replaced object read (or last wrote).
        if (s.AFORMULOBJ[position - 1]) f->OFIDENTITY = s.AFORMULOBJ[position - 1]->OFIDENTITY;
        // Comes after the identity is copied, as this may destroy the old object.
        s.AFORMULOBJ[position - 1] = std::move(f);
    }
    s.LAKTFORMULDEG = false;
    s.LFORMULDEG = true;
}

}  // namespace multimix
