// The all-formulas table built from a set's augmented problem, the price factor of its units and the
// words of its captions.
#include <gtest/gtest.h>

#include "core/problem/problem_model.h"
#include "core/set/aggregate_table.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_solution.h"
#include "core/text/number_text.h"

namespace {
namespace aggregate_table_test {

namespace {

using namespace multimix;

YMGIRROW feed(const QString& prefixedName, int code, double price, const QString& saved) {
    YMGIRROW row = YMGIRROW::blank(code);
    row.YMNAME = prefixedName;
    row.YMPRICE = QStringLiteral("%1").arg(price, 11, 'f', 3);
    row.YMKCOZUM = saved.isEmpty() ? B11() : saved.rightJustified(11);
    return row;
}

class AggregateTableTest : public ::testing::Test {
protected:
    MultiMixState state;  // the test's own open set
};

TEST_F(AggregateTableTest, SavedSharesBecomeTonsAndCostsPerRawMaterial) {
    MultiMixState& s = state;
    s.AFORMULSET = {{"F1", "50", "F1.PKD"}, {"F2", "20", "F2.PKD"}, {"F3", "100", "F3.PKD"}};
    // MISIR (code 7) in all three formulas, under another name and price in F2; SOYA (9) only in F2
    // with no saved share; ARPA (3) in F1 and F3.
    s.AMBYMGIR = {feed("F1_MISIR", 7, 10, "10.000"), feed("F1_ARPA", 3, 8, "40.000"),
                  feed("F2_SARI MISIR", 7, 12, ""), feed("F2_SOYA", 9, 30, ""),
                  feed("F3_ARPA", 3, 9, "5.000"), feed("F3_MISIR", 7, 11, "20.000")};
    s.AMBYMSTOK = {true, true, false, false, true, true};
    s.NPRICEFACTOR = 10;
    DPOSTINIT_YA(state);

    ASSERT_EQ(s.ATUMYM.size(), 3);
    EXPECT_EQ(s.ATUMYMNAMES, QStringList({"MISIR", "ARPA", "SOYA"}));
    EXPECT_EQ(s.ATUMYMSTOK, QList<bool>({true, true, false}));
    const TUMYMROW& misir = s.ATUMYM[0];
    EXPECT_EQ(misir.YMKOD, 7);
    EXPECT_EQ(misir.YMNAME, QString("MISIR").leftJustified(25));
    EXPECT_EQ(misir.YMPRICE, "     10.000") << "the first formula's price";
    EXPECT_EQ(misir.YMKCOZUM, "     25.000") << "10 % of 50 t and 20 % of 100 t";
    EXPECT_EQ(misir.YMKTONMAL, "    2700.00") << "5 x 10 x 10 + 20 x 11 x 10, each formula at its own price";
    EXPECT_EQ(misir.YMFIX, B11());
    EXPECT_EQ(s.ATUMYM[1].YMKCOZUM, "     25.000") << "40 % of 50 t and 5 % of 100 t";
    EXPECT_EQ(s.ATUMYM[2].YMKCOZUM, B11()) << "nothing saved: empty, not 0";
    EXPECT_EQ(s.ATUMYM[2].YMKTONMAL, B11());
    EXPECT_DOUBLE_EQ(s.NMBSAVEDTONS, 50.0);
    EXPECT_DOUBLE_EQ(s.NMBSAVEDCOST, 2700.0 + 20 * 8 * 10 + 5 * 9 * 10);
    EXPECT_EQ(s.AMBYMGIR[0].YMKCOZUM, "     10.000") << "the augmented rows keep their percentages";
}

TEST_F(AggregateTableTest, UnitsGiveTheFactorTheCaptionAndTheCurrency) {
    struct Case {
        QString price, amount;
        double factor;
        QString unitText, currency;
    };
    const QList<Case> cases = {
        {"Krş", "Kg", 10, "Krş/Kg", "TL"},     {"TL", "Kg", 1000, "TL/Kg", "TL"},
        {"Cent", "Kg", 10, "Cent/Kg", "$"},    {"$", "Kg", 1000, "$/Kg", "$"},
        {"Krş", "Ton", 0.01, "Krş/Ton", "TL"}, {"TL", "Ton", 1, "TL/Ton", "TL"},
        {"Avro", "Kg", 1, "Avro/Kg", "TL"},    {"", "Kg", 1, "Krş/Kg", "TL"},
        {"TL  ", "", 1000, "Krş/Kg", "TL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.price + "/" + c.amount).toStdString());
        state.NPRICEFACTOR = 123;  // never left from an earlier set
        state.AMBPARMS = {QString(20, ' '), QString(20, ' '), c.price, c.amount};
        EXPECT_DOUBLE_EQ(PAAGBIRCARP(state), c.factor);
        EXPECT_DOUBLE_EQ(state.NPRICEFACTOR, c.factor);
        EXPECT_EQ(priceUnitText(state), c.unitText);
        EXPECT_EQ(currencyWord(state), c.currency);
    }
}

// The saved solutions the formula objects hold after their files were written become the set's: the
// saved cells of the augmented rows, the saved columns of the all-formulas table with their totals, and
// the differences to them where a row shows a plan's figures; nothing else of the table moves.
TEST_F(AggregateTableTest, WrittenSavedSolutionsBecomeTheSetsSavedColumns) {
    MultiMixState& s = state;
    s.AFORMULSET = {{"F1", "50", "F1.PKD"}, {"F2", "20", "F2.PKD"}};
    s.AMBYMGIR = {feed("F1_MISIR", 7, 10, "10.000"), feed("F1_ARPA", 3, 8, "40.000"), feed("F2_MISIR", 7, 12, "")};
    s.AMBYMNAMES = {"F1_MISIR", "F1_ARPA", "F2_MISIR"};
    s.AMBYMSTOK = {true, true, true};
    s.AMBBMGIR = {BMGIRROW::blank(1, "F1_HP"), BMGIRROW::blank(1, "F2_HP")};
    s.AMBBMNAMES = {"F1_HP", "F2_HP"};
    s.NPRICEFACTOR = 10;
    DPOSTINIT_YA(state);
    ASSERT_EQ(s.ATUMYM.size(), 2);
    // A plan shown: MISIR 12 t for 1300.00, ARPA 18 t for 1440.00; a limit typed for ARPA.
    s.ATUMYM[0].YMACOZUM = "     12.000";
    s.ATUMYM[0].YMTONMAL = "    1300.00";
    s.ATUMYM[1].YMACOZUM = "     18.000";
    s.ATUMYM[1].YMTONMAL = "    1440.00";
    s.ATUMYM[1].YMULIMIT = "     30.000";
    s.NMBSOLVES = 1;
    s.CMBOPTIMUM = "E";
    s.NMBTONS = 30.0;
    s.NMBCOST = 2740.004;  // the costs as the solve found them, before they were written with 2 decimals
    // The files now hold the plan: F1 MISIR 14 % and ARPA 36 %, F2 MISIR 25 %, F1's HP 17.5.
    const auto object = [](const QString& code, QList<std::pair<QString, QString>> feeds, const QString& hp) {
        auto o = std::make_shared<SFORMULAREAD>();
        o->SFKOD = code;
        for (const auto& [name, saved] : feeds) {
            o->ACFYMNAME.append(name);
            YMGIRROW row = YMGIRROW::blank(0, name);
            row.YMKCOZUM = saved.rightJustified(11);
            o->ACFYMGIR.append(row);
        }
        o->ACFBMNAME = {"HP"};
        o->ACFBMGIR = {BMGIRROW::blank(1, "HP")};
        o->ACFBMGIR[0].BMKCOZUM = hp;
        return o;
    };
    s.AFORMULOBJ = {object("F1", {{"MISIR", "14.000"}, {"ARPA", "36.000"}}, "    17.5000"),
                    object("F2", {{"MISIR", "25.000"}}, B11())};
    const TUMYMROW arpaBefore = s.ATUMYM[1];
    takeSavedSolutions(state);

    EXPECT_EQ(s.AMBYMGIR[0].YMKCOZUM, "     14.000");
    EXPECT_EQ(s.AMBYMGIR[1].YMKCOZUM, "     36.000");
    EXPECT_EQ(s.AMBYMGIR[2].YMKCOZUM, "     25.000");
    EXPECT_EQ(s.AMBBMGIR[0].BMKCOZUM, "    17.5000");
    struct Case {
        const char* what;
        QString shown, expected;
    } cases[] = {
        {"MISIR: 7 t of F1 and 5 t of F2", s.ATUMYM[0].YMKCOZUM, "     12.000"},
        {"MISIR: 7 x 10 x 10 + 5 x 12 x 10", s.ATUMYM[0].YMKTONMAL, "    1300.00"},
        {"MISIR: as saved", s.ATUMYM[0].YMKCFARKI, "      0.000"},
        {"MISIR: cost as saved", s.ATUMYM[0].YMCKCMFARKI, "       0.00"},
        {"ARPA: 18 t", s.ATUMYM[1].YMKCOZUM, "     18.000"},
        {"ARPA: 18 x 8 x 10", s.ATUMYM[1].YMKTONMAL, "    1440.00"},
        {"ARPA: as saved", s.ATUMYM[1].YMKCFARKI, "      0.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected) << c.what;
    EXPECT_DOUBLE_EQ(s.NMBSAVEDTONS, 30.0);
    EXPECT_DOUBLE_EQ(s.NMBSAVEDCOST, 2740.0);
    EXPECT_DOUBLE_EQ(s.NMBSAVEDTONSDIFF, 0.0);
    EXPECT_NEAR(s.NMBCOSTDIFF, 0.004, 1e-9) << "the total difference as the solve takes it";
    TUMYMROW arpa = s.ATUMYM[1];
    arpa.YMKCOZUM = arpaBefore.YMKCOZUM;
    arpa.YMKCFARKI = arpaBefore.YMKCFARKI;
    arpa.YMKTONMAL = arpaBefore.YMKTONMAL;
    arpa.YMCKCMFARKI = arpaBefore.YMCKCMFARKI;
    EXPECT_EQ(arpa, arpaBefore) << "only the saved columns and their differences move";

    // Rows that show no plan (before a solve, or after one without an optimum) get no differences.
    for (const char* optimum : {"", "H"}) {
        SCOPED_TRACE(optimum);
        s.NMBSOLVES = *optimum ? 2 : 0;
        s.CMBOPTIMUM = optimum;
        QList<TUMYMROW> rows = s.ATUMYM;
        for (TUMYMROW& row : rows) row.YMACOZUM = row.YMTONMAL = row.YMKCFARKI = row.YMCKCMFARKI = B11();
        s.NMBCOSTDIFF = 5.0;
        addSavedSolutionRows(s, rows);
        EXPECT_EQ(rows[0].YMKCOZUM, "     12.000");
        EXPECT_EQ(rows[0].YMKCFARKI, B11());
        EXPECT_EQ(rows[0].YMCKCMFARKI, B11());
        EXPECT_DOUBLE_EQ(s.NMBCOSTDIFF, 5.0) << "the totals of a plan only";
    }
}

// The saved plan is costed as the grid costs a plan: a solve that finds the saved plan again shows its
// cost as saved, to the cent, with no difference. MISIR's saved tons in F1 cost 138.0849975 (0.925875 t
// at 14.914, times 10): rounded on its own to 5 decimals first it would be 138.085 and the saved cost a
// cent above the plan's.
TEST_F(AggregateTableTest, TheSavedPlanCostsWhatThePlanCosts) {
    MultiMixState& s = state;
    s.AFORMULSET = {{"F1", "7.5", "F1.PKD"}, {"F2", "10", "F2.PKD"}};
    s.AMBYMGIR = {feed("F1_MISIR", 7, 14.914, "12.345"), feed("F2_MISIR", 7, 15, "20.000")};
    s.AMBYMNAMES = {"F1_MISIR", "F2_MISIR"};
    s.AMBYMSTOK = {true, true};
    s.NPRICEFACTOR = 10;
    DPOSTINIT_YA(state);
    ASSERT_EQ(s.ATUMYM.size(), 1);

    // A solve whose plan is the saved one: 0.925875 t of F1 and 2 t of F2.
    s.AMBYMTONS = {0.925875, 2.0};
    s.AMBYMSOL = {{"     92.588", B11()}, {"    200.000", B11()}};
    s.AMBFSOL = {{"    292.588", B11()}};
    s.NMBSOLVES = 1;
    s.CMBOPTIMUM = "E";
    QList<TUMYMROW> rows = s.ATUMYM;
    addSolutionRows(state, rows);

    EXPECT_EQ(rows[0].YMTONMAL, QStringLiteral("     438.08")) << "138.0849975 + 2 x 15 x 10";
    EXPECT_EQ(rows[0].YMKTONMAL, rows[0].YMTONMAL) << "the saved cost, as the plan's";
    EXPECT_EQ(rows[0].YMCKCMFARKI, QStringLiteral("       0.00"));
    EXPECT_DOUBLE_EQ(s.NMBSAVEDCOST, 438.08);
    EXPECT_DOUBLE_EQ(s.NMBSAVEDCOST, MROUND(s.NMBCOST, 2)) << "the plan's total, to the cent";
}

}  // namespace

}  // namespace aggregate_table_test
}  // namespace
