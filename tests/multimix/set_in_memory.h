#pragma once
// The set of plain formula rows (tests/core/set/set_fixture.h) built into the open set a test works on:
// formula objects, set rows, augmented problem and all-formulas table, as opening a set makes them.
#include <vector>

#include "core/problem/problem_model.h"
#include "core/set/aggregate_table.h"
#include "core/set/augmentation.h"
#include "core/set/multimix_state.h"
#include "tests/core/set/set_fixture.h"

namespace multimixtest {

// `s` emptied, then the set of the formulas; the working problem emptied.
inline void loadSetInto(multimix::MultiMixState& s, const std::vector<FormulaRows>& formulas) {
    s = multimix::MultiMixState{};
    resetProblemModel();
    for (const FormulaRows& f : formulas) {
        s.AFORMULSET.append({f.code, f.tons, f.code + QStringLiteral(".PKD")});
        s.AFORMULOBJ.append(formulaObject(f));
    }
    multimix::AUGMENTATION augmentation(s);
    multimix::PAAGBIRCARP(s);
    multimix::DPOSTINIT_YA(s);
}

}  // namespace multimixtest
