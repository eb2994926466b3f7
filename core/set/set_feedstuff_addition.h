#pragma once
// Feedstuffs added to every formula of the open set, the work behind two commands of the all-formulas
// window: reference feedstuffs chosen by their codes ("Yem Maddesi &Ekle", YEMMADEKLE) and a similar raw
// material made from one of the set ("Benzer Hammadde &Oluştur", core/set/similar_raw_material.h).
//
// Each formula in set order is taken into a model of its own (SFORMULAREAD::putInto; the working problem
// is no part of it), extended by core's FeedstuffAddition (AMAT_YMEKLE_KY: the feedstuff row, its stock
// flag and matrix column, the cells of ratio, group and combination rows, the matching of nutrient rows
// the reference matrix does not know through the name matcher) and stored back (storeFormula, which marks
// it changed and sets LFORMULDEG).
// A raw material new to the set is noted in ATUMYMNAMES and ATUMYMSTOK and gives one row for the
// window's grid (AYENISATIR). At the end the augmented problem is rebuilt (AUGMENTATION); after a set
// solve its rows that were there before keep their results, so that closing the set still gives each
// formula its share of that solution (new rows have no amount).
//
// All or nothing across the set: the capacity of every formula is checked before anything changes, and a
// matching the user cancels in any formula puts the formula objects, LFORMULDEG, ATUMYMNAMES and
// ATUMYMSTOK back as they were; the augmented problem is then not rebuilt and no row is handed out.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/problem/feedstuff_addition.h"
#include "core/set/multimix_state.h"

class NameMatcher;
class QWidget;
class ReferenceTableReader;

namespace multimix {

class SFORMULAREAD;

class SetFeedstuffAddition {
public:
    // The owner owns the matching dialog and the warnings; `matcher` answers the name questions
    // (nullptr: NameMatcher::current()).
    SetFeedstuffAddition(MultiMixState& state, QWidget* owner, ReferenceTableReader& reader,
                         NameMatcher* matcher = nullptr);

    // Every reference feedstuff of the codes (in that order) to every formula that does not hold its
    // name. False when a formula cannot take them all (the user is told, nothing changed) or the user
    // cancelled a matching (nothing changed).
    bool YEMMADEKLE(const QList<int>& AEKLEKOD);

    // What the similar feedstuff is in one formula, or nothing when the formula is to be left alone.
    using SimilarInFormula = std::function<std::optional<FeedstuffAddition::Similar>(const ProblemModel& formula)>;
    // The similar raw material of the reference code `sourceCode` to every formula for which `similar`
    // answers a feedstuff; the same all-or-nothing rule.
    bool addSimilar(int sourceCode, const SimilarInFormula& similar);

    // Rows for the window's grid, one per raw material new to the set, after a run that answered true.
    QList<TUMYMROW> AYENISATIR;

private:
    using FormulaSetUp = std::function<bool(FeedstuffAddition& addition, const ProblemModel& formula)>;
    bool everyFormula(const QList<int>& codes, const FormulaSetUp& setUp);
    // The formulas that would exceed MAXYMCOUNT refuse the whole addition (the user is told).
    bool capacityOfEveryFormula(const QList<int>& codes, const FormulaSetUp& setUp);
    void noteNewRawMaterials(int firstNew);
    // The formula worked on: the one at `position` (1-based) as a model of its own, which holds it.
    void takeFormula(int position);

    MultiMixState& state_;
    ProblemModel formula_;
    QWidget* owner_;
    ReferenceTableReader& reader_;
    NameMatcher* matcher_;
};

// A grid row of the all-formulas window for a feedstuff row of a formula: code, name, price and limits
// as the row has them but an empty upper limit (the window's limits are tons over the set), blank
// results.
TUMYMROW newRawMaterialRow(const YMGIRROW& row);

}  // namespace multimix
