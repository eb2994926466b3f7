// The augmented problem of a set: block-diagonal matrix, prefixed names, the first non-empty report
// parameters; the active formula's edits carried into it; combo items and set lookups.
#include <gtest/gtest.h>

#include <memory>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/set/active_formula.h"
#include "core/set/augmentation.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"

namespace {
namespace augmentation_test {

namespace {

using namespace multimix;

// Text already longer than the width comes back whole, since leftJustified cuts nothing here. The
// parameters compare equal only with their trailing blanks, hence the padding.
QString pad(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' ')); }

// A formula object with the given feedstuffs and nutrient rows; matrix cell (i, j) is "r<i>c<j>".
std::shared_ptr<SFORMULAREAD> formula(const QString& code, const QStringList& feeds, const QStringList& rows,
                     const QStringList& parameters = defaultParameters()) {
    auto object = std::make_shared<SFORMULAREAD>();
    SFORMULAREAD& f = *object;
    f.SFKOD = code;
    f.RESULT = 1;
    int k = 1;
    for (const QString& name : feeds) {
        // The row takes the old k as its code and the lines below see k already raised: the first
        // feedstuff has code 1, price 20 and the stock flag true, the second code 2, price 30 and
        // false. Prices and flags start over with each formula.
        YMGIRROW row = YMGIRROW::blank(k++, name);
        row.YMPRICE = QStringLiteral("%1").arg(k * 10, 11);
        f.ACFYMGIR.append(row);
        f.ACFYMNAME.append(name);
        f.ALFYMSTK.append(k % 2 == 0);
    }
    k = 1;
    for (const QString& name : rows) {
        f.ACFBMGIR.append(BMGIRROW::blank(k++, name, "%"));
        f.ACFBMNAME.append(name);
        f.ACFBMUNIT.append("%");
        QStringList cells;
        // k has moved past this row, so k - 1 gives its number from 1. A cell's text thus names
        // the place it came from, wherever it lands in the augmented matrix.
        for (int j = 0; j < feeds.size(); ++j) cells.append(QStringLiteral("r%1c%2").arg(k - 1).arg(j + 1));
        f.ACFMATRIX.append(cells);
    }
    f.AFDEFPARMS = parameters;
    return object;
}

// The working problem is shared through problemModel(), unlike the state, so it is emptied before
// and after each test to keep one test's edits out of the next.
class AugmentationTest : public ::testing::Test {
protected:
    MultiMixState state;  // the test's own open set
    void SetUp() override {
        resetProblemModel();
    }
    void TearDown() override {
        resetProblemModel();
    }
};

TEST_F(AugmentationTest, TwoFormulasMakeOneBlockDiagonalProblem) {
    QStringList p2 = defaultParameters();
    // Only F2 names a company, so index 4 must be filled from it, while its "TL" at index 2 must
    // lose to the unit F1 already gives.
    p2[4] = pad("Yem A.Ş.", 40);
    p2[2] = "TL";
    state.AFORMULOBJ = {formula("F1", {"MISIR", "ARPA"}, {"AGIRLIK", "KM", "HP"}),
                                  formula("F2", {"MISIR", "SOYA", "BUGDAY", "KEPEK"}, {"AGIRLIK", "HP_Grp"}, p2)};
    // This is F1's KM row in the ARPA column. It has to be emptied before the augmentation is
    // built, because the constructor does the whole work.
    state.AFORMULOBJ[0]->ACFMATRIX[1][1] = QString();  // an empty cell stays empty in its block
    AUGMENTATION augmentation(state, nullptr);

    const MultiMixState& s = state;
    EXPECT_EQ(s.AMBYMNAMES, QStringList({"F1_MISIR", "F1_ARPA", "F2_MISIR", "F2_SOYA", "F2_BUGDAY", "F2_KEPEK"}));
    EXPECT_EQ(s.AMBYMGIR[2].YMNAME, "F2_MISIR") << "trimmed, not padded";
    EXPECT_EQ(s.AMBYMGIR[2].YMPRICE, QStringLiteral("%1").arg(20, 11));
    // The flags alternate within a formula and restart at F2: true, false for F1, then true,
    // false, true, false.
    EXPECT_EQ(s.AMBYMSTOK, QList<bool>({true, false, true, false, true, false}));
    EXPECT_EQ(s.AMBBMNAMES, QStringList({"F1_AGIRLIK", "F1_KM", "F1_HP", "F2_AGIRLIK", "F2_HP_Grp"}));
    EXPECT_EQ(s.AMBBMGIR[4].BMNAME, "F2_HP_Grp");
    // The code ends at the first underscore. Splitting "F2_HP_Grp" at the last one would give
    // "F2_HP" and "Grp".
    EXPECT_EQ(formulaCodeOfRow(s.AMBBMGIR[4].BMNAME), "F2");
    EXPECT_EQ(ownNameOfRow(s.AMBBMGIR[4].BMNAME), "HP_Grp");
    EXPECT_EQ(s.AMBBMUNITS.size(), 5);

    const QString z = "0.0000";
    // F1 fills 3 rows by 2 columns and F2 the 2 rows by 4 columns below and to the right. Cells
    // outside a formula's own block are the text "0.0000", which keeps them distinct from F1's
    // empty cell.
    const QList<QStringList> expected = {
        {"r1c1", "r1c2", z, z, z, z},
        {"r2c1", "", z, z, z, z},
        {"r3c1", "r3c2", z, z, z, z},
        {z, z, "r1c1", "r1c2", "r1c3", "r1c4"},
        {z, z, "r2c1", "r2c2", "r2c3", "r2c4"},
    };
    EXPECT_EQ(s.AMBMATRIS, expected);
    EXPECT_EQ(s.AMBPARMS, QStringList({pad("Yem A.Ş.", 40), QString(20, ' '), "Krş", "Kg"}))
        << "company from the second formula, no preparer anywhere, units from the first";
    EXPECT_EQ(state.AFORMULOBJ[0]->ACFYMNAME[0], "MISIR") << "the objects are not changed";
}

TEST_F(AugmentationTest, AFormulaWithoutMatrixRowsKeepsTheColumnsInStep) {
    state.AFORMULOBJ = {formula("F1", {"MISIR"}, {"AGIRLIK"}), formula("F2", {"SOYA"}, {}),
                                  formula("F3", {"ARPA"}, {"AGIRLIK"})};
    AUGMENTATION augmentation(state);
    const MultiMixState& s = state;
    ASSERT_EQ(s.AMBYMNAMES.size(), 3);
    // SOYA adds a column though F2 has no row to put in it. Without that column F3's cell would
    // stand under SOYA instead of ARPA.
    EXPECT_EQ(s.AMBMATRIS, QList<QStringList>({{"r1c1", "0.0000", "0.0000"}, {"0.0000", "0.0000", "r1c1"}}));
}

TEST_F(AugmentationTest, TheActiveFormulasEditsReachOnlyItsOwnRows) {
    // Both formulas have MISIR, ARPA, AGIRLIK, HP and CA, so only the prefix tells whose row an
    // edit belongs to.
    state.AFORMULOBJ = {formula("F1", {"MISIR", "ARPA", "SOYA"}, {"AGIRLIK", "KM", "HP", "CA"}),
                                  formula("F2", {"MISIR", "ARPA"}, {"AGIRLIK", "HP", "CA"})};
    AUGMENTATION augmentation(state);
    MultiMixState& s = state;
    // F1 takes 4 rows and 3 columns, so F2's block starts at row 4, column 3. The copy is kept to
    // compare after F1 has shrunk.
    const QList<QStringList> f2Block = {s.AMBMATRIS[4].mid(3), s.AMBMATRIS[5].mid(3), s.AMBMATRIS[6].mid(3)};

    // The working problem holds F1 with KM and HP deleted (neighbours in the augmented rows), a new
    // minimum for CA, ARPA deleted and a new price for SOYA.
    ProblemModel& m = problemModel();
    m.ABMNAMES = {"AGIRLIK", "CA"};
    m.ABMGIR = {BMGIRROW::blank(1, "AGIRLIK"), BMGIRROW::blank(4, "CA")};
    // CA is at index 1 here but at index 3 among the augmented rows, where index 1 is still F1_KM.
    // The limits must end up on F1_CA.
    m.ABMGIR[1].BMLLIMIT = "     0.8000";
    m.ABMGIR[1].BMFIX = "     0.9000";
    m.AYMNAMES = {"MISIR", "SOYA"};
    m.AYMGIR = {YMGIRROW::blank(1, "MISIR"), YMGIRROW::blank(3, "SOYA")};
    m.AYMGIR[1].YMPRICE = "     55.000";
    m.AYMGIR[1].YMULIMIT = "     30.000";

    // Between them the two calls remove the deleted nutrients with their matrix rows and the
    // deleted feedstuffs with their columns. A loop that stepped past the row following a removed
    // one would leave F1_HP behind.
    RESET_MB_ACBMGIR(state, problemModel(), "F1");
    RESET_MB_ACYMGIR(state, problemModel(), "F1");
    EXPECT_EQ(s.AMBBMNAMES, QStringList({"F1_AGIRLIK", "F1_CA", "F2_AGIRLIK", "F2_HP", "F2_CA"}));
    EXPECT_EQ(s.AMBBMUNITS.size(), 5);
    EXPECT_EQ(s.AMBBMGIR[1].BMLLIMIT, "     0.8000");
    EXPECT_EQ(s.AMBBMGIR[1].BMFIX, "     0.9000");
    EXPECT_EQ(s.AMBBMGIR[4].BMLLIMIT, B11()) << "F2's CA untouched";
    EXPECT_EQ(s.AMBYMNAMES, QStringList({"F1_MISIR", "F1_SOYA", "F2_MISIR", "F2_ARPA"}));
    EXPECT_EQ(s.AMBYMSTOK.size(), 4);
    EXPECT_EQ(s.AMBYMGIR[1].YMPRICE, "     55.000");
    EXPECT_EQ(s.AMBYMGIR[1].YMULIMIT, "     30.000");
    EXPECT_EQ(s.AMBYMGIR[3].YMPRICE, QStringLiteral("%1").arg(30, 11)) << "F2's ARPA untouched";
    ASSERT_EQ(s.AMBMATRIS.size(), 5);
    // The cells keep their first numbering: CA was row 4 and SOYA column 3, so "r4c2" is what
    // went. The two zeros belong to F2's columns.
    EXPECT_EQ(s.AMBMATRIS[1], QStringList({"r4c1", "r4c3", "0.0000", "0.0000"})) << "F1's CA row, ARPA column gone";
    // F2's block now starts at row 2, column 2, as F1 lost two rows and one column.
    EXPECT_EQ(QList<QStringList>({s.AMBMATRIS[2].mid(2), s.AMBMATRIS[3].mid(2), s.AMBMATRIS[4].mid(2)}), f2Block);

    // A formula whose working lists are empty leaves the augmented problem altogether.
    resetProblemModel();
    RESET_MB_ACBMGIR(state, problemModel(), "F2");
    RESET_MB_ACYMGIR(state, problemModel(), "F2");
    EXPECT_EQ(s.AMBBMNAMES, QStringList({"F1_AGIRLIK", "F1_CA"}));
    EXPECT_EQ(s.AMBYMNAMES, QStringList({"F1_MISIR", "F1_SOYA"}));
    // F1's rows lose the zeros that stood under F2's columns too, so the matrix is as wide as the
    // feedstuff list.
    EXPECT_EQ(s.AMBMATRIS, QList<QStringList>({{"r1c1", "r1c3"}, {"r4c1", "r4c3"}}));

    // A code no row carries changes nothing.
    RESET_MB_ACBMGIR(state, problemModel(), "F9");
    // The working lists are still empty here, yet F1's two rows stay, because no row starts with
    // F9.
    EXPECT_EQ(s.AMBBMNAMES.size(), 2);
}

TEST_F(AugmentationTest, ComboItemsAndSetLookups) {
    MultiMixState& s = state;
    s.AFORMULSET = {{"BR1", "10", "BR1.PKD"}, {"", "5", "X.PKD"}, {"BR10", "2.5", "BR10.PKD"}};
    // The row without a code gets no item but keeps its number, so BR10 is 3, not 2. Positions
    // count from 1, which leaves 0 for a code not found.
    EXPECT_EQ(GETCBARRAY(state), QStringList({"Tüm Formüller", " 1.- BR1", " 3.- BR10"}));
    EXPECT_EQ(GETSFKODPOS(state, "BR10"), 3);
    // The whole code has to match: BR is only the beginning of BR1 and BR10.
    EXPECT_EQ(GETSFKODPOS(state, "BR"), 0);
    EXPECT_EQ(GETSFKODPOS(state, "BR1"), 1);
    s.AFORMULSET.clear();
    EXPECT_EQ(GETCBARRAY(state), QStringList({"Tüm Formüller"}));
    // Eleven rows reach a number of two digits, which fills the place of the leading blank in "
    // 1.-".
    for (int i = 0; i < 11; ++i) s.AFORMULSET.append({QStringLiteral("K%1").arg(i + 1), "1", "K.PKD"});
    EXPECT_EQ(GETCBARRAY(state).last(), "11.- K11");

    // The first name is cut to 12 characters, and the 9 of METABOLIK stay whole.
    EXPECT_EQ(GETNTRUNCATED("HAMPROTEINORANI1234A", "METABOLIK"), "HAMPROTEINOR/METABOLIK");
    EXPECT_EQ(GETNTRUNCATED("HP", "KM"), "HP/KM");
    EXPECT_EQ(ORECNOSEEK(5), 0) << "no reference matrix open";
}

}  // namespace

}  // namespace augmentation_test
}  // namespace
