// The augmented problem built again before a set solve when a formula's rows or matrix changed: only
// when marked, the last set solution's columns kept by row name, a raw material new to the set given
// its all-formulas row, the rows there left as they were.
#include <gtest/gtest.h>

#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "core/set/augmented_rebuild.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "multimix/all_formulas_window.h"
#include "tests/multimix/formula_window_fixture.h"

namespace {
namespace augmented_rebuild_test {

namespace {

using namespace multimix;

using AugmentedRebuild = multimixtest::FormulaWindowTest;

TEST_F(AugmentedRebuild, KeepsTheSetSolutionByNameAndAddsNewRawMaterials) {
    MultiMixState& s = shell_->openSet();
    auto* all = qobject_cast<OALL_ING_WIN*>(shell_->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
    ASSERT_TRUE(all);
    all->PBCOZUM_MB();
    ASSERT_EQ(s.NMBSOLVES, 1);
    const QList<YMGIRROW> solved = s.AMBYMGIR;
    const QStringList names = s.AMBYMNAMES;
    const QList<TUMYMROW> table = s.ATUMYM;

    // Not marked: nothing happens.
    EXPECT_EQ(rebuildAugmentedProblem(shell_->openSet(), nullptr), 0);
    EXPECT_EQ(s.AMBYMGIR, solved);

    // Formula 2 gets a raw material no formula holds, with a matrix column; its first row's price changes.
    auto changed = std::make_shared<SFORMULAREAD>(*s.AFORMULOBJ[1]);
    YMGIRROW extra = YMGIRROW::blank(977, QStringLiteral("Deneme Hammadde"));
    extra.YMPRICE = QStringLiteral("     12.000");
    changed->ACFYMGIR.append(extra);
    changed->ACFYMNAME.append(QStringLiteral("Deneme Hammadde"));
    changed->ALFYMSTK.append(true);
    for (QStringList& row : changed->ACFMATRIX) row.append(QStringLiteral("     1.0000"));
    changed->ACFYMGIR[0].YMPRICE = QStringLiteral("    123.000");
    s.AFORMULOBJ[1] = changed;
    s.LAUGMENTDEG = true;

    EXPECT_EQ(rebuildAugmentedProblem(shell_->openSet(), nullptr), 1);

    EXPECT_FALSE(s.LAUGMENTDEG);
    EXPECT_EQ(s.AMBYMGIR.size(), solved.size() + 1);
    for (int k = 0; k < names.size(); ++k) {
        const qsizetype at = s.AMBYMNAMES.indexOf(names[k]);
        ASSERT_GE(at, 0) << names[k].toStdString();
        EXPECT_EQ(s.AMBYMGIR[at].YMACOZUM, solved[k].YMACOZUM) << names[k].toStdString();
        EXPECT_EQ(s.AMBYMGIR[at].YMAZFIAT, solved[k].YMAZFIAT) << names[k].toStdString();
    }
    const qsizetype first = s.AMBYMNAMES.indexOf(QStringLiteral("ORNEK2_") + changed->ACFYMNAME[0]);
    ASSERT_GE(first, 0);
    EXPECT_EQ(s.AMBYMGIR[first].YMPRICE, QStringLiteral("    123.000")) << "the object's rows are taken";
    EXPECT_TRUE(s.AMBYMNAMES.contains(QStringLiteral("ORNEK2_Deneme Hammadde")));
    ASSERT_EQ(s.ATUMYM.size(), table.size() + 1);
    EXPECT_EQ(s.ATUMYM.mid(0, table.size()), table) << "the table's rows keep the set solution";
    EXPECT_EQ(s.ATUMYM.last().YMKOD, 977);
    EXPECT_EQ(s.ATUMYMNAMES.last(), QStringLiteral("Deneme Hammadde"));
    EXPECT_TRUE(s.ATUMYMSTOK.last());
    EXPECT_EQ(s.AMBMATRIS.first().size(), s.AMBYMGIR.size());
}

}  // namespace

}  // namespace augmented_rebuild_test
}  // namespace
