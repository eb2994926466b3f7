// The set solution written into the all-formulas table and the augmented rows, its split into one
// formula's units, and the per-formula amounts of a raw material.
#include <gtest/gtest.h>

#include <functional>

#include "core/problem/problem_model.h"
#include "core/problem/problem_on_save.h"
#include "tests/common/working_problem.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_formulas.h"
#include "core/set/set_solution.h"
#include "core/set/solution_split.h"

namespace {
namespace set_solution_test {

namespace {

using namespace multimix;

QString t11(const char* text) { return QString::fromUtf8(text).rightJustified(11, QLatin1Char(' ')); }

TUMYMROW tableRow(int code, const char* name, const char* price) {
    TUMYMROW r;
    r.YMKOD = code;
    r.YMNAME = QString::fromUtf8(name).leftJustified(25);
    r.YMPRICE = *price ? t11(price) : B11();
    r.YMFIX = r.YMLLIMIT = r.YMULIMIT = r.YMACOZUM = r.YMAZFIAT = r.YMOCOZUM = r.YMCFARKI = r.YMKCOZUM = r.YMKCFARKI =
        r.YMTONMAL = r.YMKTONMAL = r.YMCKCMFARKI = B11();
    return r;
}

class SetSolutionTest : public ::testing::Test {
protected:
    MultiMixState state;  // the test's own open set
    void SetUp() override {
        resetProblemModel();
    }
    void TearDown() override {
        resetProblemModel();
    }
};

}  // namespace

TEST_F(SetSolutionTest, GridRowsTakeTonsCostsAndDifferences) {
    MultiMixState& s = state;
    s.NPRICEFACTOR = 10;  // Krş / Kg
    QList<TUMYMROW> rows = {tableRow(1, "MISIR", "150.000"), tableRow(2, "ARPA", "20.000"),
                            tableRow(3, "SOYA", ""), tableRow(4, "KEPEK", "12.000"), tableRow(5, "BALIK", "90.000")};
    rows[0].YMKCOZUM = t11("2.000");
    rows[0].YMKTONMAL = t11("3000.00");
    s.ATUMYMSTOK = {true, false, true, true, true};
    // Pairs for the valid raw materials MISIR, SOYA, KEPEK, BALIK: ARPA (invalid) takes none, SOYA
    // (no price) takes its own and shows blanks.
    s.AMBFSOL = {{t11("250.000"), t11("4.0000")}, {t11("100.000"), B11()}, {t11("*250.000"), t11("0.0000")},
                 {B11(), B11()}};
    s.NMBSOLVES = 1;
    s.NMBSAVEDTONS = 2.0;
    addSolutionRows(state, rows);

    struct Case {
        const char* what;
        QString text, expected;
    } cases[] = {
        {"2.5 t", rows[0].YMACOZUM, t11("2.500")},
        {"stock shadow price", rows[0].YMAZFIAT, t11("4.0000")},
        {"150 x 2.5 t x 10", rows[0].YMTONMAL, t11("3750.00")},
        {"cost against the saved one", rows[0].YMCKCMFARKI, t11("750.00")},
        {"against the saved 2 t", rows[0].YMKCFARKI, t11("0.500")},
        {"first solve: no previous amount", rows[0].YMOCOZUM, B11()},
        {"invalid: blank", rows[1].YMACOZUM, B11()},
        {"invalid: no cost", rows[1].YMTONMAL, B11()},
        {"unpriced: blank", rows[2].YMACOZUM, B11()},
        {"marked amount without blanks", rows[3].YMACOZUM, t11("*2.500")},
        {"12 x 2.5 x 10", rows[3].YMTONMAL, t11("300.00")},
        {"not in the solution", rows[4].YMACOZUM, t11("0.000")},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.what;
    EXPECT_DOUBLE_EQ(s.NMBTONS, 5.0) << "the mark does not enter the totals";
    EXPECT_DOUBLE_EQ(s.NMBCOST, 4050.0);
    EXPECT_DOUBLE_EQ(s.NMBCOSTDIFF, 750.0 + 300.0);
    EXPECT_DOUBLE_EQ(s.NMBSAVEDTONSDIFF, 3.0);

    // Second solve: the amounts move into the previous column.
    s.NMBSOLVES = 2;
    s.NMBPREVTONS = 5.0;
    s.AMBFSOL[0].value = t11("300.000");
    addSolutionRows(state, rows);
    EXPECT_EQ(rows[0].YMOCOZUM, t11("2.500"));
    EXPECT_EQ(rows[0].YMACOZUM, t11("3.000"));
    EXPECT_EQ(rows[0].YMCFARKI, t11("0.500"));
    EXPECT_EQ(rows[3].YMOCOZUM, t11("*2.500"));
    EXPECT_EQ(rows[3].YMCFARKI, t11("0.000"));
    EXPECT_DOUBLE_EQ(s.NMBTONSDIFF, 0.5);
}

TEST_F(SetSolutionTest, ASolveWithoutAnOptimumShowsNothingOfItsRun) {
    MultiMixState& s = state;
    s.NPRICEFACTOR = 10;
    QList<TUMYMROW> rows = {tableRow(1, "MISIR", "150.000"), tableRow(2, "SOYA", "40.000")};
    rows[0].YMKCOZUM = t11("2.000");
    rows[0].YMKTONMAL = t11("3000.00");
    s.ATUMYMSTOK = {true, true};
    s.AMBFSOL = {{t11("250.000"), t11("4.0000")}, {t11("*100.000"), t11("< 0.0000")}};
    s.NMBSAVEDTONS = 2.0;
    // A first solve with a plan, then one without.
    s.NMBSOLVES = 1;
    s.CMBOPTIMUM = "E";
    addSolutionRows(state, rows);
    ASSERT_EQ(rows[0].YMACOZUM, t11("2.500"));
    s.NMBSOLVES = 2;
    s.NMBPREVTONS = s.NMBTONS;
    s.CMBOPTIMUM = "H";
    addSolutionRows(state, rows);
    for (const TUMYMROW& row : rows) {
        SCOPED_TRACE(row.YMNAME.trimmed().toStdString());
        for (const QString* cell : {&row.YMACOZUM, &row.YMAZFIAT, &row.YMCFARKI, &row.YMKCFARKI, &row.YMTONMAL, &row.YMCKCMFARKI})
            EXPECT_EQ(*cell, B11());
    }
    EXPECT_EQ(rows[0].YMOCOZUM, t11("2.500")) << "the plan before stays the previous one";
    EXPECT_EQ(rows[0].YMKCOZUM, t11("2.000")) << "the saved solution stays";
    EXPECT_EQ(s.NMBTONS, 0.0);
    EXPECT_EQ(s.NMBCOST, 0.0);
    EXPECT_EQ(s.NMBCOSTDIFF, 0.0);
    EXPECT_EQ(s.NMBTONSDIFF, 0.0);
    EXPECT_EQ(s.NMBSAVEDTONSDIFF, 0.0);
}

TEST_F(SetSolutionTest, APriceAPlanPaidGoesWithARunWithoutAnOptimum) {
    MultiMixState& s = state;
    s.NPRICEFACTOR = 10;
    // MISIR at 10 in F1 and 12 in F2; SOYA at one price.
    s.AMBYMGIR = {YMGIRROW::blank(1, "F1_MISIR"), YMGIRROW::blank(2, "F1_SOYA"), YMGIRROW::blank(1, "F2_MISIR")};
    s.AMBYMNAMES = {"F1_MISIR", "F1_SOYA", "F2_MISIR"};
    s.AMBYMSTOK = {true, true, true};
    s.AMBYMGIR[0].YMPRICE = t11("10.000");
    s.AMBYMGIR[1].YMPRICE = t11("30.000");
    s.AMBYMGIR[2].YMPRICE = t11("12.000");
    QList<TUMYMROW> rows = {tableRow(1, "MISIR", "10.000"), tableRow(2, "SOYA", "30.000")};
    s.ATUMYMSTOK = {true, true};
    s.AMBFSOL = {{t11("400.000"), t11("1.0000")}, {t11("100.000"), t11("2.0000")}};
    s.AMBYMSOL = {{t11("100.000"), B11()}, {t11("100.000"), B11()}, {t11("300.000"), B11()}};
    s.AMBYMTONS = {1.0, 1.0, 3.0};
    s.NMBSOLVES = 1;
    s.CMBOPTIMUM = "E";
    addSolutionRows(state, rows);
    ASSERT_EQ(rows[0].YMPRICE, t11("11.500")) << "1 t at 10 and 3 t at 12";
    s.NMBSOLVES = 2;
    s.CMBOPTIMUM = "H";
    addSolutionRows(state, rows);
    EXPECT_EQ(rows[0].YMPRICE, t11("10.000")) << "the table's price, its first formula's";
    EXPECT_EQ(rows[1].YMPRICE, t11("30.000"));
}

TEST_F(SetSolutionTest, ARunWithoutAnOptimumLeavesNoFigureInTheAugmentedRowsNorInAFormulasShare) {
    MultiMixState& s = state;
    s.AFORMULSET = {{"F1", "2", "F1.PKD"}};
    // The formula's object holds the rows the augmented problem was built of.
    auto formula = std::make_shared<SFORMULAREAD>();
    formula->ACFYMNAME = {"MISIR", "SOYA"};
    formula->ACFBMNAME = {"AGIRLIK", "KM", "HP"};
    s.AFORMULOBJ = {formula};
    s.AMBYMGIR = {YMGIRROW::blank(1, "F1_MISIR"), YMGIRROW::blank(3, "F1_SOYA")};
    s.AMBYMNAMES = {"F1_MISIR", "F1_SOYA"};
    s.AMBYMSTOK = {true, true};
    for (YMGIRROW& r : s.AMBYMGIR) r.YMPRICE = t11("10.000");
    s.AMBYMGIR[0].YMKCOZUM = t11("30.000");
    s.AMBBMGIR = {BMGIRROW::blank(1, "F1_AGIRLIK"), BMGIRROW::blank(2, "F1_KM"), BMGIRROW::blank(5, "F1_HP")};
    s.AMBBMNAMES = {"F1_AGIRLIK", "F1_KM", "F1_HP"};
    s.AMBBMGIR[2].BMKCOZUM = t11("17.0000");
    const auto result = [](bool optimum, const char* misir, const char* soya, const char* hp) {
        SetSolveResult r;
        r.optimum = optimum;
        r.cost = 123.0;
        r.AMBYMSOL = {{t11(misir), t11("1.000")}, {t11(soya), t11("2.000")}};
        r.AMBBMSOL = {{t11("2.0000"), t11("0.5000")}, {t11("176.0000"), B11()}, {t11(hp), t11("3.0000")}};
        r.AMBBMUSTSPRICE = {{"F1_HP", t11("0.7000")}};
        return r;
    };
    // A plan, then a run that found none.
    applySetSolution(state, result(true, "80.000", "120.000", "36.0000"));
    ASSERT_EQ(s.AMBYMGIR[0].YMACOZUM, t11("80.000"));
    applySetSolution(state, result(false, "*150.000", "50.000", "*41.0000"));

    EXPECT_EQ(s.CMBOPTIMUM, "H");
    EXPECT_EQ(s.NMBCOST, 0.0) << "no cost of a point that meets no plan";
    EXPECT_DOUBLE_EQ(s.NMBPREVCOST, 123.0) << "the plan's cost is the previous one";
    EXPECT_TRUE(s.AMBBMUSTSPRICE.isEmpty());
    for (const YMGIRROW& row : s.AMBYMGIR) {
        SCOPED_TRACE(row.YMNAME.toStdString());
        for (const QString* cell : {&row.YMACOZUM, &row.YMAZFIAT, &row.YMCFARKI, &row.YMKCFARKI}) EXPECT_EQ(*cell, B11());
    }
    EXPECT_EQ(s.AMBYMGIR[0].YMOCOZUM, t11("80.000")) << "the plan moved aside";
    EXPECT_EQ(s.AMBYMGIR[0].YMKCOZUM, t11("30.000")) << "the saved solution stays";
    for (const BMGIRROW& row : s.AMBBMGIR) {
        SCOPED_TRACE(row.BMNAME.toStdString());
        for (const QString* cell : {&row.BMACOZUM, &row.BMSPRICE, &row.BMKMYYUZ, &row.BMCFARKI, &row.BMKCFARKI})
            EXPECT_EQ(*cell, B11());
    }
    EXPECT_EQ(s.AMBBMGIR[2].BMOCOZUM, t11("36.0000"));

    // The formula's share, as its windows and reports show it.
    GETSFAFROMMBSOL split(state, problemModel(), 1);
    split.GETADATA();
    const ProblemModel& m = problemModel();
    ASSERT_EQ(m.AYMGIR.size(), 2);
    for (const YMGIRROW& row : m.AYMGIR) {
        SCOPED_TRACE(row.YMNAME.toStdString());
        for (const QString* cell : {&row.YMACOZUM, &row.YMAZFIAT, &row.YMCFARKI, &row.YMKCFARKI}) EXPECT_EQ(*cell, B11());
    }
    EXPECT_EQ(m.AYMGIR[0].YMOCOZUM, t11("40.000")) << "the plan before, per ton of the formula";
    EXPECT_EQ(m.AYMGIR[0].YMKCOZUM, t11("30.000"));
    ASSERT_EQ(m.ABMGIR.size(), 3);
    for (const BMGIRROW& row : m.ABMGIR) {
        SCOPED_TRACE(row.BMNAME.toStdString());
        for (const QString* cell : {&row.BMACOZUM, &row.BMSPRICE, &row.BMKMYYUZ, &row.BMCFARKI, &row.BMKCFARKI})
            EXPECT_EQ(*cell, B11());
    }
    EXPECT_EQ(m.ABMGIR[2].BMKCOZUM, t11("17.0000"));
    EXPECT_EQ(m.NCOST, 0.0);

    // The next plan finds no previous amount: the run between showed none.
    applySetSolution(state, result(true, "90.000", "110.000", "35.0000"));
    EXPECT_EQ(s.AMBYMGIR[0].YMACOZUM, t11("90.000"));
    EXPECT_EQ(s.AMBYMGIR[0].YMOCOZUM, B11());
    EXPECT_EQ(s.AMBBMGIR[2].BMOCOZUM, B11());
    EXPECT_EQ(s.AMBBMUSTSPRICE, (QHash<QString, QString>{{"F1_HP", t11("0.7000")}}));
}

// A formula takes its share of a set solve as the set's questions and saves take it (GETSFAFROMMBSOL,
// then storeFormula) and then differs from its file exactly where its write-back would write other saved
// shares, levels or cost (the unit cost as parameter 8) than the file holds, cell by cell by value: what
// its read recorded of the file (fileHolds), not what the object holds in memory. A run without an
// optimum gives the file nothing to write.
TEST_F(SetSolutionTest, AShareTakenIntoItsFormulaDiffersFromItsFileOnlyWhereTheFileDoesNotHoldIt) {
    const auto object = [] {
        auto o = std::make_shared<SFORMULAREAD>();
        o->SFKOD = "F1";
        o->ACFYMNAME = {"MISIR", "SOYA"};
        o->ACFYMGIR = {YMGIRROW::blank(1, "MISIR"), YMGIRROW::blank(3, "SOYA")};
        for (YMGIRROW& r : o->ACFYMGIR) r.YMPRICE = t11("10.000");
        o->ACFYMGIR[0].YMKCOZUM = t11("40.000");
        o->ACFYMGIR[1].YMKCOZUM = t11("60.000");
        o->ALFYMSTK = {true, true};
        o->ACFBMNAME = {"AGIRLIK", "KM", "HP"};
        o->ACFBMGIR = {BMGIRROW::blank(1, "AGIRLIK"), BMGIRROW::blank(2, "KM"), BMGIRROW::blank(5, "HP")};
        o->ACFBMGIR[0].BMKCOZUM = t11("1.0000");
        o->ACFBMGIR[1].BMKCOZUM = t11("88.0000");
        o->ACFBMGIR[2].BMKCOZUM = t11("18.0000");
        o->AFDEFPARMS = defaultParameters();
        o->AFDEFPARMS[7] = t11("10.000");
        return o;
    };
    using Change = std::function<void(SFORMULAREAD&)>;
    const Change none = [](SFORMULAREAD&) {};
    const struct {
        const char* what;
        bool optimum;
        Change file;    // the object as read: what its file holds
        Change memory;  // the object in memory afterwards
        bool differs;
    } cases[] = {
        {"the file holds the share", true, none, none, false},
        {"a saved share written otherwise", true, [](SFORMULAREAD& o) { o.ACFYMGIR[0].YMKCOZUM = "40"; }, none, false},
        {"a saved share", true, [](SFORMULAREAD& o) { o.ACFYMGIR[1].YMKCOZUM = t11("59.000"); }, none, true},
        {"a saved level", true, [](SFORMULAREAD& o) { o.ACFBMGIR[2].BMKCOZUM = t11("18.5000"); }, none, true},
        {"a saved cost", true, [](SFORMULAREAD& o) { o.AFDEFPARMS[7] = t11("10.500"); }, none, true},
        {"no saved solution", true,
         [](SFORMULAREAD& o) { o.ACFYMGIR[0].YMKCOZUM = o.ACFYMGIR[1].YMKCOZUM = B11(); }, none, true},
        {"a row the file does not hold", true, [](SFORMULAREAD& o) { o.ACFBMGIR.removeLast(); }, none, true},
        {"the file holds the share, the object in memory another", true, none,
         [](SFORMULAREAD& o) { o.ACFYMGIR[1].YMKCOZUM = t11("59.000"); }, false},
        {"the object in memory holds the share, the file another", true,
         [](SFORMULAREAD& o) { o.ACFYMGIR[1].YMKCOZUM = t11("59.000"); },
         [](SFORMULAREAD& o) { o.ACFYMGIR[1].YMKCOZUM = t11("60.000"); }, true},
        {"no optimum, a saved share that differs", false,
         [](SFORMULAREAD& o) { o.ACFYMGIR[1].YMKCOZUM = t11("59.000"); }, none, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MultiMixState s;
        s.AFORMULSET = {{"F1", "2", "F1.PKD"}};
        const std::shared_ptr<SFORMULAREAD> o = object();
        c.file(*o);
        o->fileHolds = problemOnSave(o->modelToWrite());  // as the read records it
        c.memory(*o);
        s.AFORMULOBJ = {o};
        s.AMBYMGIR = {YMGIRROW::blank(1, "F1_MISIR"), YMGIRROW::blank(3, "F1_SOYA")};
        s.AMBYMNAMES = {"F1_MISIR", "F1_SOYA"};
        s.AMBYMSTOK = {true, true};
        for (YMGIRROW& r : s.AMBYMGIR) r.YMPRICE = t11("10.000");
        s.AMBBMGIR = {BMGIRROW::blank(1, "F1_AGIRLIK"), BMGIRROW::blank(2, "F1_KM"), BMGIRROW::blank(5, "F1_HP")};
        s.AMBBMNAMES = {"F1_AGIRLIK", "F1_KM", "F1_HP"};
        SetSolveResult r;
        r.optimum = c.optimum;
        r.cost = 20.0;
        // Tons x 100 of the formula of 2 t: 40 % and 60 %; levels of 2 t.
        r.AMBYMSOL = {{t11("80.000"), B11()}, {t11("120.000"), B11()}};
        r.AMBBMSOL = {{t11("2.0000"), B11()}, {t11("176.0000"), B11()}, {t11("36.0000"), B11()}};
        applySetSolution(s, r);
        EXPECT_TRUE(s.LFORMULDEG) << "the shares are new";
        EXPECT_EQ(s.AFORMULOBJ[0], o) << "the solve replaces no formula object";

        ProblemModel share;
        GETSFAFROMMBSOL(s, share, 1).GETADATA();
        share.COPTIMUM = s.CMBOPTIMUM;
        ASSERT_TRUE(storeFormula(s, share, nullptr, 1, "F1"));
        EXPECT_EQ(s.AFORMULOBJ[0]->differsFromFile(), c.differs);
    }
}

TEST_F(SetSolutionTest, PricesOfARawMaterialInTheFormulas) {
    MultiMixState& s = state;
    s.AMBYMGIR = {YMGIRROW::blank(2, "F1_ARPA"), YMGIRROW::blank(1, "F1_MISIR"), YMGIRROW::blank(2, "F2_ARPA"),
                  YMGIRROW::blank(2, "F3_ARPA"), YMGIRROW::blank(1, "F3_MISIR")};
    s.AMBYMNAMES = {"F1_ARPA", "F1_MISIR", "F2_ARPA", "F3_ARPA", "F3_MISIR"};
    s.AMBYMGIR[0].YMPRICE = t11("8.600");
    s.AMBYMGIR[1].YMPRICE = t11("10.000");
    s.AMBYMGIR[2].YMPRICE = B11();  // no price in F2
    s.AMBYMGIR[3].YMPRICE = t11("7.000");
    s.AMBYMGIR[4].YMPRICE = "   10.00   ";  // the same price, written otherwise
    const QList<FormulaPrice> arpa = {{"F1", "8.600"}, {"F3", "7.000"}};
    EXPECT_EQ(formulaPrices(state, 2), arpa);
    EXPECT_TRUE(pricesDiffer(state, 2));
    EXPECT_FALSE(pricesDiffer(state, 1));
    EXPECT_FALSE(pricesDiffer(state, 9));
    EXPECT_EQ(differentPricesText(arpa), "Fiyatı formüllere göre farklı: F1: 8.600, F3: 7.000");
}

// The plan-cost rule: a raw material costs its tons in each formula at that formula's own price.
TEST(SetPlanCost, EachFormulasTonsAtThatFormulasPrice) {
    auto row = [](int code, const char* name, const char* price) {
        YMGIRROW r = YMGIRROW::blank(code, QString::fromUtf8(name));
        r.YMPRICE = *price ? t11(price) : B11();
        return r;
    };
    const QList<YMGIRROW> rows = {row(7, "F1_MISIR", "10.000"), row(3, "F1_ARPA", "8.600"),  row(7, "F2_MISIR", "11.000"),
                                  row(3, "F2_ARPA", "7.000"),   row(3, "F3_ARPA", "8.600"),  row(9, "F3_SOYA", ""),
                                  row(5, "F3_KEPEK", "6.000"),  row(4, "F3_TUZ", "*2.000")};
    const QList<std::optional<double>> tons = {3.0, 2.0, 5.0, 4.0, 0.0, 1.0, std::nullopt, 0.5};
    const QHash<int, RawMaterialPurchase> bought = planPurchases(rows, tons);
    const struct {
        const char* what;
        int code;
        std::optional<RawMaterialPurchase> expected;
    } cases[] = {
        {"one price in two formulas", 7, RawMaterialPurchase{8.0, 3 * 10.0 + 5 * 11.0}},
        {"two prices; a formula that buys none adds nothing", 3, RawMaterialPurchase{6.0, 2 * 8.6 + 4 * 7.0}},
        {"no price: bought, at no cost", 9, RawMaterialPurchase{1.0, 0.0}},
        {"no part of the plan", 5, std::nullopt},
        {"a marked price is read without its mark", 4, RawMaterialPurchase{0.5, 1.0}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(bought.contains(c.code), c.expected.has_value()) << c.what;
        if (!c.expected) continue;
        EXPECT_DOUBLE_EQ(bought[c.code].tons, c.expected->tons) << c.what;
        EXPECT_NEAR(bought[c.code].cost, c.expected->cost, 1e-12) << c.what;
    }
    EXPECT_EQ(bought.size(), 4);
    EXPECT_TRUE(planPurchases(rows, {}).isEmpty()) << "no tons: no plan";
}

TEST_F(SetSolutionTest, AugmentedRowsTakeTheSolution) {
    MultiMixState& s = state;
    s.AMBYMGIR = {YMGIRROW::blank(1, "F1_MISIR"), YMGIRROW::blank(3, "F1_SOYA"), YMGIRROW::blank(2, "F1_ARPA"),
                  YMGIRROW::blank(1, "F2_MISIR")};
    s.AMBYMNAMES = {"F1_MISIR", "F1_SOYA", "F1_ARPA", "F2_MISIR"};
    s.AMBYMSTOK = {true, true, false, true};
    for (YMGIRROW& r : s.AMBYMGIR) r.YMPRICE = t11("10.000");
    s.AMBYMGIR[1].YMPRICE = B11();
    s.AMBYMGIR[3].YMKCOZUM = t11("50.000");
    s.AMBBMGIR = {BMGIRROW::blank(1, "F1_AGIRLIK"), BMGIRROW::blank(2, "F1_KM"), BMGIRROW::blank(5, "F1_HP"),
                  BMGIRROW::blank(1, "F2_AGIRLIK"), BMGIRROW::blank(5, "F2_HP")};
    s.AMBBMNAMES = {"F1_AGIRLIK", "F1_KM", "F1_HP", "F2_AGIRLIK", "F2_HP"};
    s.AMBBMUSTSPRICE = {{"F1_CA", t11("9.0000")}};
    s.NMBCOST = 80.0;
    SetSolveResult result;
    result.optimum = true;
    result.cost = 95.5;
    result.AMBYMSOL = {{t11("600.000"), B11()}, {B11(), t11("< 0.000")}};
    result.AMBBMSOL = {{t11("10.0000"), t11("1.0000")}, {t11("880.0000"), B11()}, {t11("*160.0000"), t11("2.5000")},
                       {t11("5.0000"), B11()}, {t11("110.0000"), B11()}};
    result.AMBBMUSTSPRICE = {{"F1_HP", t11("0.5000")}};
    applySetSolution(state, result);

    // The solver's totals and lists, taken once.
    EXPECT_EQ(s.NMBSOLVES, 1);
    EXPECT_DOUBLE_EQ(s.NMBCOST, 95.5);
    EXPECT_DOUBLE_EQ(s.NMBPREVCOST, 80.0);
    EXPECT_EQ(s.CMBOPTIMUM, "E");
    EXPECT_TRUE(s.LFORMULDEG) << "the formulas' shares are new";
    EXPECT_EQ(s.AMBBMSOL, result.AMBBMSOL);
    EXPECT_EQ(s.AMBBMUSTSPRICE, result.AMBBMUSTSPRICE) << "the last solve's upper-limit prices only";
    EXPECT_EQ(s.AMBYMGIR[0].YMACOZUM, t11("600.000"));
    EXPECT_EQ(s.AMBYMGIR[1].YMACOZUM, B11()) << "no price: no pair";
    EXPECT_EQ(s.AMBYMGIR[2].YMACOZUM, B11()) << "out of stock: no pair";
    EXPECT_EQ(s.AMBYMGIR[3].YMAZFIAT, t11("< 0.000")) << "the second pair goes to F2_MISIR";
    EXPECT_EQ(s.AMBYMGIR[3].YMKCFARKI, t11("-50.000"));
    struct Case {
        int row;
        QString dry;
    } dry[] = {{0, t11("1.0000")}, {1, t11("880.0000")}, {2, t11("18.1818")}, {3, t11("0.0000")}, {4, t11("0.0000")}};
    for (const Case& c : dry) EXPECT_EQ(s.AMBBMGIR[c.row].BMKMYYUZ, c.dry) << c.row;
    EXPECT_EQ(s.AMBBMGIR[2].BMACOZUM, t11("*160.0000"));
    EXPECT_EQ(s.AMBBMGIR[2].BMSPRICE, t11("2.5000"));

    // The all-formulas table from the stock pairs (no caller in the program).
    s.ATUMYM = {tableRow(1, "MISIR", "10.000"), tableRow(2, "ARPA", "12.000"), tableRow(3, "SOYA", "30.000")};
    s.ATUMYMSTOK = {true, false, true};
    s.ATUMYM[2].YMKCOZUM = t11("1.000");
    s.AMBFSOL = {{t11("900.000"), t11("2.0000")}, {t11("400.000"), B11()}};
    MB_ADDRESULTS_MB(state);
    EXPECT_EQ(s.ATUMYM[0].YMACOZUM, t11("900.000"));
    EXPECT_EQ(s.ATUMYM[0].YMAZFIAT, t11("2.0000"));
    EXPECT_EQ(s.ATUMYM[1].YMACOZUM, B11()) << "an invalid raw material takes no pair";
    EXPECT_EQ(s.ATUMYM[2].YMACOZUM, t11("400.000"));
    EXPECT_EQ(s.ATUMYM[2].YMKCFARKI, t11("399.000"));
}

TEST_F(SetSolutionTest, SplitGivesOneFormulaInItsOwnUnits) {
    MultiMixState& s = state;
    s.AFORMULSET = {{"F1", "10", "F1.PKD"}, {"F2", "2.5", "F2.PKD"}};
    auto o = std::make_shared<SFORMULAREAD>();
    o->ACFMATRIX = {{"1"}, {"2"}};
    // The rows the augmented problem was built of.
    o->ACFYMNAME = {"MISIR", "SOYA"};
    o->ACFBMNAME = {"AGIRLIK", "KM", "HP/ME", "A_Kmb", "T_Grp"};
    o->AFDEFPARMS = {"x"};
    o->LFBMDEG = true;
    o->NFCMALIYETI = 12.5;
    o->NFKCMALIYETI = 11.0;
    s.AFORMULOBJ = {std::make_shared<SFORMULAREAD>(), o};
    s.AMBYMGIR = {YMGIRROW::blank(1, "F1_MISIR"), YMGIRROW::blank(1, "F2_MISIR"), YMGIRROW::blank(3, "F2_SOYA")};
    s.AMBYMNAMES = {"F1_MISIR", "F2_MISIR", "F2_SOYA"};
    s.AMBYMSTOK = {true, true, true};
    for (YMGIRROW& r : s.AMBYMGIR) r.YMPRICE = t11("10.000");
    s.AMBYMGIR[1].YMACOZUM = t11("125.000");
    s.AMBYMGIR[1].YMOCOZUM = t11("*100.000");
    s.AMBYMGIR[1].YMCFARKI = t11("25.000");
    s.AMBYMGIR[1].YMKCOZUM = t11("40.000");
    s.AMBYMGIR[2].YMPRICE = B11();
    s.AMBYMGIR[2].YMACOZUM = t11("125.000");
    s.AMBYMGIR[2].YMAZFIAT = t11("3.000");
    s.AMBBMGIR = {BMGIRROW::blank(1, "F2_AGIRLIK"), BMGIRROW::blank(2, "F2_KM"), BMGIRROW::blank(101, "F2_HP/ME"),
                  BMGIRROW::blank(102, "F2_A_Kmb"), BMGIRROW::blank(103, "F2_T_Grp")};
    s.AMBBMNAMES = {"F2_AGIRLIK", "F2_KM", "F2_HP/ME", "F2_A_Kmb", "F2_T_Grp"};
    s.AMBBMUNITS = {"Kg", "%", "Oran", "%", "%"};
    s.AMBBMGIR[0].BMACOZUM = t11("2.5000");
    s.AMBBMGIR[1].BMACOZUM = t11("220.0000");
    s.AMBBMGIR[1].BMKMYYUZ = t11("220.0000");
    s.AMBBMGIR[2].BMACOZUM = t11("0.0065");
    s.AMBBMGIR[3].BMACOZUM = t11("50.0000");
    s.AMBBMGIR[4].BMACOZUM = t11("*75.0000");

    struct Case {
        int solves;
        QString amount, previous, difference, kmb, ratio, group;
    } cases[] = {
        {1, t11("50.000"), t11("*100.000"), t11("25.000"), t11("20.0000"), t11("0.0065"), t11("30.0000")},
        {2, t11("50.000"), t11("40.000"), t11("10.000"), t11("20.0000"), t11("0.0065"), t11("30.0000")},
    };
    for (const Case& c : cases) {
        s.NMBSOLVES = c.solves;
        GETSFAFROMMBSOL split(state, problemModel(), 2);
        split.GETADATA();
        const ProblemModel& m = problemModel();
        EXPECT_EQ(split.GETFCODE(), "F2");
        EXPECT_DOUBLE_EQ(split.GETPRDAMUNT(), 2.5);
        ASSERT_EQ(m.AYMGIR.size(), 2) << "nothing of F1";
        EXPECT_EQ(m.AYMNAMES, QStringList({"MISIR", "SOYA"}));
        EXPECT_EQ(m.AYMGIR[0].YMNAME, QString("MISIR").leftJustified(25));
        EXPECT_EQ(m.AYMGIR[0].YMACOZUM, c.amount) << c.solves;
        EXPECT_EQ(m.AYMGIR[0].YMOCOZUM, c.previous) << c.solves;
        EXPECT_EQ(m.AYMGIR[0].YMCFARKI, c.difference) << c.solves;
        EXPECT_EQ(m.AYMGIR[0].YMKCFARKI, t11("10.000")) << "50 % against the saved 40 %";
        EXPECT_EQ(m.AYMGIR[1].YMACOZUM, B11()) << "no price: blank";
        EXPECT_EQ(m.AYMGIR[1].YMAZFIAT, B11());
        EXPECT_EQ(m.ABMGIR[0].BMACOZUM, t11("1.0000"));
        EXPECT_EQ(m.ABMGIR[1].BMKMYYUZ, t11("88.0000"));
        EXPECT_EQ(m.ABMGIR[2].BMACOZUM, c.ratio) << "a ratio is not divided";
        EXPECT_EQ(m.ABMGIR[3].BMACOZUM, c.kmb) << "a combination is divided like a group";
        EXPECT_EQ(m.ABMGIR[4].BMACOZUM, c.group);
        EXPECT_EQ(m.ABMUNITS, QStringList({"Kg", "%", "Oran", "%", "%"}));
        EXPECT_EQ(m.NEKBMKOD, 103) << "new derived rows go above the formula's";
        EXPECT_EQ(m.AMATRIS, o->ACFMATRIX);
        EXPECT_TRUE(m.LBMDEG);
        EXPECT_FALSE(m.LYMDEG);
        EXPECT_DOUBLE_EQ(m.NCOST, 5.0) << "the unit cost of the share: 50 % at 10";
        EXPECT_DOUBLE_EQ(m.NSAVEDCOST, 11.0);
        EXPECT_EQ(m.heldFormula.position, 2) << "the share holds its formula";
        EXPECT_EQ(m.heldFormula.code, QStringLiteral("F2"));
    }
    EXPECT_EQ(s.AMBYMGIR[1].YMACOZUM, t11("125.000")) << "the augmented rows stay";
}

TEST_F(SetSolutionTest, AFormulaOfNoTonsGivesZeros) {
    MultiMixState& s = state;
    s.AFORMULSET = {{"F1", "0", "F1.PKD"}};
    s.AMBYMGIR = {YMGIRROW::blank(1, "F1_MISIR")};
    s.AMBYMNAMES = {"F1_MISIR"};
    s.AMBYMSTOK = {true};
    s.AMBYMGIR[0].YMPRICE = t11("10.000");
    s.AMBYMGIR[0].YMACOZUM = t11("125.000");
    s.AMBBMGIR = {BMGIRROW::blank(1, "F1_AGIRLIK")};
    s.AMBBMNAMES = {"F1_AGIRLIK"};
    s.AMBBMGIR[0].BMACOZUM = t11("0.0000");
    s.NMBSOLVES = 1;
    GETSFAFROMMBSOL split(state, problemModel(), 1);
    split.GETADATA();
    EXPECT_EQ(problemModel().AYMGIR[0].YMACOZUM, t11("0.000"));
    EXPECT_EQ(problemModel().ABMGIR[0].BMACOZUM, t11("0.0000"));
}

TEST_F(SetSolutionTest, AmountsOfARawMaterialPerFormula) {
    MultiMixState& s = state;
    s.AMBYMGIR = {YMGIRROW::blank(1, "F1_MISIR"), YMGIRROW::blank(2, "F1_ARPA"), YMGIRROW::blank(1, "F2_MISIR"),
                  YMGIRROW::blank(1, "F3_MISIR"), YMGIRROW::blank(1, "F3_MISIR 2")};
    s.AMBYMNAMES = {"F1_MISIR", "F1_ARPA", "F2_MISIR", "F3_MISIR", "F3_MISIR 2"};
    s.AMBYMGIR[0].YMACOZUM = t11("250.000");
    s.AMBYMGIR[3].YMACOZUM = t11("*1234.500");
    s.AMBYMGIR[4].YMACOZUM = t11("0.040");
    const QList<FormulaAmount> expected = {{"F1", t11("2.500")}, {"F2", t11("0.000")}, {"F3", t11("12.345")},
                                           {"F3", t11("0.000")}};
    EXPECT_EQ(formulaAmounts(state, 1), expected);
    EXPECT_TRUE(formulaAmounts(state, 9).isEmpty());
}

}  // namespace set_solution_test
}  // namespace
