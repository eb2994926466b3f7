// The all-formulas table built from a set's augmented problem, the price factor of its units and the
// words of its captions.
#include <gtest/gtest.h>

#include "core/problem/problem_model.h"
#include "core/set/aggregate_table.h"
#include "core/set/multimix_state.h"
#include "tests/common/qstring_print.h"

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

}  // namespace
