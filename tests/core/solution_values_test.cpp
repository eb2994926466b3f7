// Tests of the solution values: the number texts of the results, the highest price at which a left-out
// feedstuff enters (checked by re-solving with the price moved to it), costs, counters and flags of a
// solve, violation marks after a solve without an optimum, and the copy of the results into the
// feedstuff and nutrient tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/common/working_problem.h"
#include "tests/fixtures/reports/report_problems.h"

namespace {
namespace solution_values_test {

using namespace reportfixtures;

namespace {

class ResultsValues : public ReportTestBase {};

// A: price 10, no P; B: price 20, P 20; P >= 10 and the weight fixed at 1 make the optimum half A,
// half B at cost 15 with the P row's multiplier 0.5, so X (price 30, P content px) has the reduced cost
// 30 - (10 + 0.5 px).
void loadEntryProblem(double xPrice, double xContent) {
    loadModel({{"A", num(10)}, {"B", num(20)}, {"X", num(xPrice)}},
              {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1, 1}}, {3, "P", "%", "", num(10, 4), "", {0, 20, xContent}}});
}

double shareOfX() {
    const OPTIMIZER_REVIZED solver(problemModel(), nullptr, true);
    EXPECT_TRUE(solver._LOPTI);
    return solver.solution().share.at(2);
}

}  // namespace

TEST(ResultsTexts, NumberFieldsOfTheResults) {
    const struct {
        double value;
        int width, decimals;
        QString text;
    } fields[] = {
        {18.0, 11, 3, "     18.000"},   {0.3333333 * 100, 11, 3, "     33.333"}, {-0.0004, 11, 3, "      0.000"},
        {1.0005, 11, 3, "      1.001"}, {123456789.1234, 11, 3, "123456789.1"}, {1e12, 11, 3, "***********"},
        {-2.5, 10, 2, "     -2.50"},
    };
    for (const auto& f : fields) EXPECT_EQ(numberField(f.value, f.width, f.decimals), f.text) << f.value;

    const struct {
        double price, reducedCost;
        QString text;
    } highest[] = {
        {30, 12, "     18.000"}, {30, 30, "      0.000"}, {30, 35, "    < 0.000"}, {30, -12, "     18.000"},
    };
    for (const auto& h : highest) EXPECT_EQ(highestPriceText(h.price, h.reducedCost), h.text) << h.reducedCost;
    EXPECT_EQ(highestPriceText(30, 12, 10), "    18.000");
    EXPECT_EQ(highestPriceText(30, 30, 9), "    0.000");
    EXPECT_EQ(highestPriceText(30, 35, 5), "< 0.000");
    EXPECT_EQ(shadowPriceText(0.0, 7), " 0.0000");
    EXPECT_EQ(shadowPriceText(-1.0, 12), "    < 0.0000");

    const struct {
        double api;
        QString text;
    } shadow[] = {{-0.5, "   < 0.0000"}, {0.00004, "     0.0000"}, {-0.00004, "     0.0000"}, {1.23456, "     1.2346"}};
    for (const auto& s : shadow) EXPECT_EQ(shadowPriceText(s.api), s.text) << s.api;
}

// The level of every kind of report row, read from the program's rows over the feedstuff columns
// only: a row as entered, a row entered with a negative limit (kept with its signs turned), a row set
// aside for lack of limits, a ratio row, a group and a combination row.
TEST(ResultsLevels, EveryKindOfReportRowFromTheProgramsRows) {
    LinearProgram lp;
    lp.NYMCOLS = 2;
    lp.NBMROWS = 6;
    lp.ABMADI = QStringList{"P", "N", "F", "P/N", "A_Grp", "B_Kmb", "A"};
    lp.ABMKODU = {1, 2, 3, 4, 5, 6};
    lp.ABMKODYED = {1, 2, 4, 5, 6};
    // Feedstuff columns, then surplus and slack columns that no level may count.
    lp.AMATRIX = {{2, 4, -1, 1, 0}, {-3, -1, 0, 1, 0}, {0.5, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {1, -2, 0, 1, 0}};
    lp.AROWSIGN = {1, -1, 1, 1, 1};
    lp.ASINSIZKOD = {3};
    lp.ASINSIZMAT = {{5, 0}};
    const std::vector<double> share{0.25, 0.75};
    const struct {
        int row;
        double level, activity;
    } rows[] = {
        {0, 3.5, 0},     // 2 x 0.25 + 4 x 0.75
        {1, 1.5, 0},     // 3 x 0.25 + 1 x 0.75, the signs as entered
        {2, 1.25, 0},    // the set-aside row
        {3, 3.5 / 1.5, 0},
        {4, 25, 0},      // the member's share in percent
        {5, 100, -1.25}, // the members' total share in percent; 0.25 - 2 x 0.75
        {6, 0, 0},       // a feedstuff limit row has no level here
        {7, 0, 0},       // no such row
    };
    for (const auto& r : rows) {
        const ReportRowLevel level = reportRowLevel(lp, r.row, share);
        EXPECT_DOUBLE_EQ(level.level, r.level) << "row " << r.row;
        EXPECT_DOUBLE_EQ(level.activity, r.activity) << "row " << r.row;
    }
}

TEST_F(ResultsValues, HighestPriceIsWhereTheFeedstuffEnters) {
    const struct {
        double content;  // P content of X
        QString text;    // highest-price text of X at price 30
        double limit;    // the price at which X enters
    } cases[] = {{16, "     18.000", 18}, {-20, "      0.000", 0}, {-30, "    < 0.000", -5}};
    for (const auto& c : cases) {
        loadEntryProblem(30, c.content);
        {
            const OPTIMIZER_REVIZED solver(problemModel(), nullptr, true);
            ASSERT_EQ(solver.RESULT(), 1);
            ASSERT_TRUE(solver._LOPTI);
            ASSERT_EQ(problemModel().AYMSOL.size(), 3);
            EXPECT_EQ(problemModel().AYMSOL[2].value, B11()) << "X is left out";
            EXPECT_EQ(problemModel().AYMSOL[2].price, c.text) << c.content;
            EXPECT_EQ(problemModel().AYMSOL[0], (SOLENTRY{"     50.000", B11()}));
            EXPECT_DOUBLE_EQ(problemModel().NCOST, 15.0);
        }
        // Moving X's price across the limit takes it in or keeps it out.
        loadEntryProblem(c.limit + 0.01, c.content);
        EXPECT_EQ(shareOfX(), 0.0) << "just above the limit X stays out, content " << c.content;
        loadEntryProblem(c.limit - 0.01, c.content);
        EXPECT_GT(shareOfX(), 0.0) << "just below the limit X enters, content " << c.content;
    }
}

TEST_F(ResultsValues, CostsCountersAndFlagsOfSuccessiveSolves) {
    loadEntryProblem(30, 16);
    ProblemModel& m = problemModel();
    m.NPREVCOST = 7.0;
    const struct {
        double priceOfB;
        double cost, previous;
        int solves;
    } steps[] = {
        {20, 15, 7, 1},     // the first cost is 15; no cost before it, so the previous cost stays
        {24, 17, 15, 2},    // half of B at 24
        {0, 0, 17, 3},      // B alone covers P at no cost
        {20, 15, 17, 4},    // a cost of 0 is not taken as the previous cost
    };
    for (const auto& s : steps) {
        m.AYMGIR[1].YMPRICE = num(s.priceOfB);
        m.LYMDEG = m.LBMDEG = m.LPARMCHANGED = false;
        const OPTIMIZER_REVIZED solver(problemModel(), nullptr, true);
        ASSERT_EQ(solver.RESULT(), 1);
        EXPECT_DOUBLE_EQ(m.NCOST, s.cost) << s.priceOfB;
        EXPECT_DOUBLE_EQ(m.NPREVCOST, s.previous) << s.priceOfB;
        EXPECT_EQ(m.NSOLVES, s.solves);
        EXPECT_TRUE(m.LYMDEG && m.LBMDEG && m.LPARMCHANGED);
        EXPECT_TRUE(m.LYMSOLPENDING && m.LBMSOLPENDING) << "the window road leaves the copy to the window";
    }
}

// A solve marks a table changed exactly when what a save writes of the solution (the saved shares, the
// saved levels, the saved cost as parameter 8) differs from what the file holds: the saved solution read
// from the file before the first solve, the current one after a solve or a save. Each case starts from
// the problem as a file that holds the solve's own solution would be read, changes one thing, and applies
// the same solve.
TEST_F(ResultsValues, ASolveMarksWhatASaveWouldWriteOtherwise) {
    loadEntryProblem(30, 16);
    SolutionValues values;
    {
        ProbingSteps probe;
        ScopedResultSteps installed(&probe);
        probe.before = [&](OPTIMIZER_REVIZED& s) { values = AUTOSOLUTION(s); };
        const OPTIMIZER_REVIZED solver(problemModel(), nullptr, true);
        ASSERT_EQ(solver.RESULT(), 1);
    }
    DOCOZAKTAR(problemModel());
    // The problem as read from a file that holds this solution.
    ProblemModel read = problemModel();
    for (YMGIRROW& row : read.AYMGIR) {
        row.YMKCOZUM = row.YMACOZUM;
        row.YMACOZUM = B11();
    }
    for (BMGIRROW& row : read.ABMGIR) {
        row.BMKCOZUM = row.BMACOZUM;
        row.BMACOZUM = B11();
    }
    read.APARMS = defaultParameters();
    read.APARMS[7] = QStringLiteral("     15.000");
    read.NCOST = read.NPREVCOST = 0.0;
    read.NSOLVES = 0;
    read.LYMDEG = read.LBMDEG = read.LPARMCHANGED = read.LMATDEG = read.LYMSTOKDEG = false;
    read.LYMSOLPENDING = read.LBMSOLPENDING = true;  // as the solve's model building leaves them
    ASSERT_EQ(values.NCOST, 15.0);
    ASSERT_EQ(read.AYMGIR[0].YMKCOZUM, "     50.000");

    using Change = std::function<void(ProblemModel&)>;
    const struct {
        const char* what;
        Change change;
        bool feedstuffs, nutrients, cost;
    } cases[] = {
        {"the file holds the solution", [](ProblemModel&) {}, false, false, false},
        {"a saved share written otherwise", [](ProblemModel& m) { m.AYMGIR[0].YMKCOZUM = "50"; }, false, false, false},
        {"a saved share", [](ProblemModel& m) { m.AYMGIR[0].YMKCOZUM = "     49.000"; }, true, false, false},
        {"no saved share", [](ProblemModel& m) { m.AYMGIR[2].YMKCOZUM = "      0.000"; }, true, false, false},
        {"a saved level", [](ProblemModel& m) { m.ABMGIR[1].BMKCOZUM = "    11.0000"; }, false, true, false},
        {"a saved cost", [](ProblemModel& m) { m.APARMS[7] = "     15.001"; }, false, false, true},
        {"no saved cost", [](ProblemModel& m) { m.APARMS.removeLast(); }, false, false, true},
        {"a table marked already", [](ProblemModel& m) { m.LBMDEG = true; }, false, true, false},
        {"the solution saved after a solve: the file holds the current one",
         [&values](ProblemModel& m) {
             for (YMGIRROW& row : m.AYMGIR) {
                 row.YMACOZUM = row.YMKCOZUM;
                 row.YMKCOZUM = "     99.000";
             }
             for (BMGIRROW& row : m.ABMGIR) {
                 row.BMACOZUM = row.BMKCOZUM;
                 row.BMKCOZUM = "     99.000";
             }
             m.NSOLVES = 1;
             m.NCOST = values.NCOST;
         },
         false, false, false},
        {"a solve of other results before, saved",
         [](ProblemModel& m) {
             m.NSOLVES = 1;
             m.NCOST = 12.0;
             m.APARMS[7] = "     12.000";
         },
         true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProblemModel target = read;
        c.change(target);
        applySolution(target, values);
        EXPECT_EQ(target.LYMDEG, c.feedstuffs);
        EXPECT_EQ(target.LBMDEG, c.nutrients);
        EXPECT_EQ(target.LPARMCHANGED, c.cost);
        EXPECT_FALSE(target.LMATDEG || target.LYMSTOKDEG) << "a solve changes no matrix and no stock flag";
        // What the solve took for the cells a save writes is what the copy into the tables puts there.
        const SolutionOnSave taken = solutionOnSave(target, values);
        DOCOZAKTAR(target);
        EXPECT_EQ(target.AYMGIR[0].YMACOZUM, "     50.000");
        const SolutionOnSave written = solutionOnSave(target);
        EXPECT_EQ(written.feedstuffs, taken.feedstuffs);
        EXPECT_EQ(written.nutrients, taken.nutrients);
        EXPECT_EQ(written.cost, taken.cost);
    }

    // The same run ending without an optimum is no change of the file by itself, whatever the file holds;
    // beside an edit not yet saved it marks what it changed, as any run, to be saved with the edit.
    SolutionValues failed = values;
    failed.optimum = false;
    const struct {
        const char* what;
        Change change;
        bool feedstuffs, nutrients, cost;
    } withoutOptimum[] = {
        {"the file holds other results", [](ProblemModel& m) {
             m.AYMGIR[0].YMKCOZUM = "     49.000";
             m.ABMGIR[1].BMKCOZUM = "    11.0000";
             m.APARMS[7] = "     15.001";
         }, false, false, false},
        {"other results beside an edited matrix", [](ProblemModel& m) {
             m.AYMGIR[0].YMKCOZUM = "     49.000";
             m.APARMS[7] = "     15.001";
             m.LMATDEG = true;
         }, true, false, true},
    };
    for (const auto& c : withoutOptimum) {
        SCOPED_TRACE(c.what);
        ProblemModel target = read;
        c.change(target);
        applySolution(target, failed);
        EXPECT_EQ(target.LYMDEG, c.feedstuffs);
        EXPECT_EQ(target.LBMDEG, c.nutrients);
        EXPECT_EQ(target.LPARMCHANGED, c.cost);
        EXPECT_EQ(target.COPTIMUM, "H");
        EXPECT_EQ(target.NSOLVES, 1) << "counted all the same";
    }
}

// The key of the solved data tells apart every change a solve reads (a number's value, a blank limit
// from a limit of 0, a name, unit, code or stock flag, a matrix cell of a constraining row, a row that
// gains a limit, texts whose boundary moves) and none that it does not (a number written differently,
// a blank cell against 0, -0 against 0, a cell of a row without limits, the order of the feedstuff
// table). Each change is made after the key of the data before it was taken (the kept cell values are
// warm).
TEST_F(ResultsValues, TheSolvedDataKeySeesWhatASolveReadsAndNothingElse) {
    using Change = std::function<void(ProblemModel&)>;
    const auto cell = [](int row, int column, const char* text) {
        return [=](ProblemModel& m) { m.AMATRIS[row][column] = QString::fromLatin1(text); };
    };
    const struct {
        const char* what;
        Change change;
        bool differs;
    } cases[] = {
        {"nothing", [](ProblemModel&) {}, false},
        {"a price written differently", [](ProblemModel& m) { m.AYMGIR[0].YMPRICE = "  10.000"; }, false},
        {"a price", [](ProblemModel& m) { m.AYMGIR[0].YMPRICE = num(11); }, true},
        {"an upper limit of 0 where none was", [](ProblemModel& m) { m.AYMGIR[1].YMULIMIT = num(0); }, true},
        {"a fixed amount of 0 where none was", [](ProblemModel& m) { m.AYMGIR[1].YMFIX = num(0); }, true},
        {"a nutrient's upper limit of 0", [](ProblemModel& m) { m.ABMGIR[1].BMULIMIT = num(0, 4); }, true},
        {"a cell of a constraining row", cell(1, 1, "21"), true},
        {"a cell written differently", cell(1, 1, " 20.0000"), false},
        {"a cell of 0 made blank", cell(1, 0, "   "), false},
        {"a cell of 0 written -0", cell(1, 0, "-0"), false},
        {"a cell of a row without limits", cell(2, 1, "99"), false},
        {"a row without limits given one", [](ProblemModel& m) { m.ABMGIR[2].BMLLIMIT = num(1, 4); }, true},
        {"out of stock", [](ProblemModel& m) { m.AYMSTOK[2] = false; }, true},
        {"a feedstuff's name", [](ProblemModel& m) { m.AYMGIR[2].YMNAME = m.AYMNAMES[2] = "Y"; }, true},
        {"a feedstuff's code", [](ProblemModel& m) { m.AYMGIR[2].YMKOD += 1; }, true},
        {"a nutrient's code", [](ProblemModel& m) { m.ABMGIR[1].BMKOD += 1; }, true},
        {"a letter from the name to the unit", [](ProblemModel& m) {
             ASSERT_EQ(m.ABMGIR[1].BMNAME.trimmed() + m.ABMGIR[1].BMUNIT.trimmed(), "PK%");
             m.ABMGIR[1].BMNAME = "P";
             m.ABMGIR[1].BMUNIT = "K%";
         }, true},
        {"the feedstuff table in another order", [](ProblemModel& m) { std::reverse(m.AYMGIR.begin(), m.AYMGIR.end()); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        loadModel({{"A", num(10)}, {"B", num(20)}, {"X", num(30)}},
                  {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1, 1}},
                   {3, "PK", "%", "", num(10, 4), "", {0, 20, 16}},
                   {4, "Q", "%", "", "", "", {5, 6, 7}}});
        ProblemModel& m = problemModel();
        STOKARRAY(problemModel());
        const QByteArray before = solveDataKey(m);
        ASSERT_FALSE(before.isEmpty());
        c.change(m);
        EXPECT_EQ(solveDataKey(m) != before, c.differs);
    }
}

// The extraction only reads the solver; applySolution alone writes a solve's result into a problem, and
// only the parts it is given.
TEST_F(ResultsValues, ExtractionWritesNothingAndApplyTakesTheNamedParts) {
    loadEntryProblem(30, 16);
    ProblemModel& m = problemModel();
    m.NCOST = 9.0;
    m.COPTIMUM = "H";
    ProbingSteps probe;
    ScopedResultSteps installed(&probe);
    SolutionValues values;
    bool untouched = false;
    probe.before = [&](OPTIMIZER_REVIZED& s) {
        values = AUTOSOLUTION(s);
        untouched = m.NSOLVES == 0 && m.NCOST == 9.0 && m.NPREVCOST == 0.0 && m.COPTIMUM == "H" &&
                    m.AYMSOL.isEmpty() && m.ABMSOL.isEmpty() && m.solvedDataKey.isEmpty() && !m.LYMDEG;
    };
    {
        const OPTIMIZER_REVIZED solver(problemModel(), nullptr, true);
        ASSERT_EQ(solver.RESULT(), 1);
    }
    EXPECT_TRUE(untouched) << "AUTOSOLUTION changed the problem";
    EXPECT_DOUBLE_EQ(values.NCOST, 15.0);
    EXPECT_TRUE(values.optimum);
    ASSERT_EQ(values.AYMRESULT.size(), 3);

    const struct {
        unsigned parts;
        bool figures, outcome;
    } cases[] = {{SolveFigures, true, false}, {SolveOutcome, false, true}, {WholeSolve, true, true}};
    for (const auto& c : cases) {
        ProblemModel target = m;
        target.NCOST = 9.0;
        target.NPREVCOST = 0.0;
        target.NSOLVES = 2;
        target.COPTIMUM = "H";
        target.AYMSOL.clear();
        target.ABMSOL.clear();
        target.solvedDataKey.clear();
        target.LYMDEG = target.LBMDEG = target.LPARMCHANGED = false;
        applySolution(target, values, c.parts);
        EXPECT_EQ(target.NCOST, c.figures ? 15.0 : 9.0) << c.parts;
        EXPECT_EQ(target.NPREVCOST, c.figures ? 9.0 : 0.0) << c.parts;
        EXPECT_EQ(target.NSOLVES, c.figures ? 3 : 2) << c.parts;
        EXPECT_EQ(target.solvedDataKey, c.figures ? solveDataKey(target) : QByteArray()) << c.parts;
        EXPECT_EQ(target.LYMDEG && target.LBMDEG && target.LPARMCHANGED, c.figures) << c.parts;
        EXPECT_EQ(target.COPTIMUM, c.outcome ? "E" : "H") << c.parts;
        EXPECT_EQ(target.AYMSOL, c.outcome ? values.AYMRESULT : QList<SOLENTRY>()) << c.parts;
        EXPECT_EQ(target.ABMSOL, c.outcome ? values.ABMRESULT : QList<SOLENTRY>()) << c.parts;
    }
    EXPECT_EQ(m.NCOST, 15.0) << "the window road applied the whole solve to the working problem";
    EXPECT_EQ(m.COPTIMUM, "E");
}

TEST_F(ResultsValues, MarksAndCostWithoutAnOptimum) {
    // The weight fixes a + b = 1, so N = -2a - 0.5b lies in [-2, -0.5] and its upper limit -3 cannot be
    // met; B's lower limit of 10 % and the minimum HP 16 are further limits the end point may miss.
    loadModel({{"A", num(10)}, {"B", num(20), "", num(10)}},
              {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1}},
               {2, "KM", "%", "", "", "", {88, 90}},
               {3, "HP", "%", "", num(16, 4), "", {15.2, 30}},
               {4, "N", "", "", num(-10, 4), num(-3, 4), {-2, -0.5}}});
    ProbingSteps probe;
    ScopedResultSteps installed(&probe);
    std::vector<double> share;
    probe.before = [&](OPTIMIZER_REVIZED& s) { share = s.solution().share; };
    const OPTIMIZER_REVIZED solver(problemModel(), nullptr, true);
    ASSERT_EQ(solver.RESULT(), 1);
    ASSERT_FALSE(solver._LOPTI);
    ASSERT_EQ(share.size(), 2u);
    const ProblemModel& m = problemModel();
    EXPECT_DOUBLE_EQ(m.NCOST, MROUND(10 * share[0] + 20 * share[1], 3)) << "the unit cost comes from the prices";
    EXPECT_GT(m.NCOST, 0.0);

    // Every nutrient row is marked exactly when its level misses one of its limits.
    const double a = share[0], b = share[1];
    const struct {
        int row;
        double level;
        std::optional<double> lower, upper, fixed;
    } rows[] = {{0, a + b, {}, {}, 1.0}, {2, 15.2 * a + 30 * b, 16.0, {}, {}}, {3, -2 * a - 0.5 * b, -10.0, -3.0, {}}};
    ASSERT_EQ(m.ABMSOL.size(), 5) << "four rows and the upper copy of N";
    for (const auto& r : rows) {
        const double v = MROUND(r.level, 4);
        const bool missed = (r.fixed && !FLOATEQUAL(v, *r.fixed, 4)) || (r.lower && v < *r.lower - 1e-9) || (r.upper && v > *r.upper + 1e-9);
        const QString expected = (missed ? QStringLiteral("*") : QString()) + platform::fixedText(v, 4);
        EXPECT_EQ(m.ABMSOL[r.row].value, expected.rightJustified(11)) << "row " << r.row;
    }
    EXPECT_TRUE(m.ABMSOL[3].value.contains('*')) << "the upper limit of N is missed at every point";
    EXPECT_EQ(m.ABMSOL[1].price, B11()) << "KM has no limit";
    // B's percent text carries the mark exactly when its share misses 10 %.
    const bool bMissed = MROUND(b, 5) < 0.1;
    EXPECT_EQ(m.AYMSOL[1].value.contains('*'), bMissed);
    EXPECT_FALSE(m.AYMSOL[0].value.contains('*')) << "A has no limit";
}

namespace {

// Feedstuff table before the copy: result cells with values that show whether they were touched.
void loadResultTables() {
    loadModel({{"F1", num(10)}, {"F2", ""}, {"F3", num(12), "", "", "", false}, {"F4", num(14)}, {"F5", num(16)}},
              {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {}},
               {2, "KM", "%", "", "", "", {}},
               {3, "HP", "%", "", num(16, 4), "", {}},
               {0, "", "", "", "", "", {}},
               {5, "CA", "%", "", "", "", {}}});
    ProblemModel& m = problemModel();
    const QString previous[] = {"     40.000", "     10.000", "     10.000", B11(), "     40.000"};
    const QString saved[] = {"     45.000", B11(), B11(), B11(), "     40.000"};
    for (int j = 0; j < 5; ++j) {
        YMGIRROW& r = m.AYMGIR[j];
        r.YMACOZUM = previous[j];
        r.YMAZFIAT = "      5.000";
        r.YMOCOZUM = "      7.000";
        r.YMCFARKI = "      1.000";
        r.YMKCOZUM = saved[j];
        r.YMKCFARKI = "      2.000";
    }
    m.AYMSOL = {{"     60.000", B11()}, {B11(), "     12.500"}, {"    *40.000", "     -3.000"}};
    const QString levels[] = {"     1.0000", "    88.0000", "    15.0000", "     3.0000", "     0.0000"};
    for (int i = 0; i < 5; ++i) {
        BMGIRROW& r = m.ABMGIR[i];
        r.BMACOZUM = levels[i];
        r.BMSPRICE = r.BMKMYYUZ = r.BMOCOZUM = r.BMCFARKI = r.BMKCFARKI = "      9.000";
        r.BMKCOZUM = i == 2 ? "    17.5000" : B11();
    }
    m.ABMSOL = {{"     1.0000", "   < 0.0000"},
                {"    88.0000", B11()},
                {"   *16.0000", "     2.5000"},
                {"     0.0000", B11()},
                {"   *16.0000", "     0.0000"}};  // the upper copy of a two-sided row: not copied
}

}  // namespace

TEST_F(ResultsValues, CopyIntoTheFeedstuffTable) {
    const QString keep = "keep";
    const struct {
        const char* what;
        int solves;
        bool saved;
        // F1, F4, F5: previous solution, difference to it, difference to the saved solution.
        QString prev[3], diff[3], savedDiff[3];
    } cases[] = {
        {"first solve", 1, false, {keep, keep, keep}, {keep, keep, keep}, {keep, keep, keep}},
        {"first solve, saved solution", 1, true, {keep, keep, keep}, {keep, keep, keep},
         {"     15.000", B11(), "      0.000"}},
        {"second solve", 2, false, {"     40.000", B11(), "     40.000"}, {"     20.000", B11(), "      0.000"},
         {keep, keep, keep}},
        {"second solve, saved solution", 2, true, {"     40.000", B11(), "     40.000"},
         {"     20.000", B11(), "      0.000"}, {"     15.000", B11(), "      0.000"}},
    };
    for (const auto& c : cases) {
        loadResultTables();
        ProblemModel& m = problemModel();
        m.NSOLVES = c.solves;
        m.LYMSAVEDSOL = c.saved;
        m.LYMSOLPENDING = true;
        m.LYMDEG = false;
        ADDRESULTS_YM(problemModel());
        EXPECT_FALSE(m.LYMSOLPENDING) << c.what;
        EXPECT_FALSE(m.LYMDEG) << c.what << ": the change flags are the solve's";
        // Solver columns get the results in order.
        EXPECT_EQ(m.AYMGIR[0].YMACOZUM, "     60.000") << c.what;
        EXPECT_EQ(m.AYMGIR[0].YMAZFIAT, B11()) << c.what;
        EXPECT_EQ(m.AYMGIR[3].YMACOZUM, B11()) << c.what;
        EXPECT_EQ(m.AYMGIR[3].YMAZFIAT, "     12.500") << c.what;
        EXPECT_EQ(m.AYMGIR[4].YMACOZUM, "    *40.000") << c.what;
        EXPECT_EQ(m.AYMGIR[4].YMAZFIAT, "    < 0.000") << c.what;
        // Unpriced and out-of-stock rows lose their results and keep the rest.
        for (int j : {1, 2}) {
            EXPECT_EQ(m.AYMGIR[j].YMACOZUM, B11()) << c.what << j;
            EXPECT_EQ(m.AYMGIR[j].YMAZFIAT, B11()) << c.what << j;
            EXPECT_EQ(m.AYMGIR[j].YMOCOZUM, "      7.000") << c.what << j;
            EXPECT_EQ(m.AYMGIR[j].YMKCFARKI, "      2.000") << c.what << j;
        }
        const int rows[] = {0, 3, 4};
        for (int k = 0; k < 3; ++k) {
            const YMGIRROW& r = m.AYMGIR[rows[k]];
            EXPECT_EQ(r.YMOCOZUM, c.prev[k] == keep ? QString("      7.000") : c.prev[k]) << c.what << " row " << rows[k];
            EXPECT_EQ(r.YMCFARKI, c.diff[k] == keep ? QString("      1.000") : c.diff[k]) << c.what << " row " << rows[k];
            EXPECT_EQ(r.YMKCFARKI, c.savedDiff[k] == keep ? QString("      2.000") : c.savedDiff[k]) << c.what << " row " << rows[k];
        }
    }
}

TEST_F(ResultsValues, CopyIntoTheNutrientTable) {
    const struct {
        const char* what;
        int solves;
        bool saved;
        bool dryMatterRow;
        QString kmyyuz[4];  // AGIRLIK, KM, HP, CA
        QString prevHp, diffHp, savedDiffHp, diffCa;
    } cases[] = {
        {"first solve", 1, false, true, {"     1.0000", "    88.0000", "    18.1818", "     0.0000"}, "      9.000", "      9.000",
         "      9.000", "      9.000"},
        {"second solve, saved", 2, true, true, {"     1.0000", "    88.0000", "    18.1818", "     0.0000"}, "    15.0000",
         "      1.000", "     -1.500", B11()},
        {"no dry-matter row", 1, true, false, {"     0.0000", "     0.0000", "     0.0000", "     0.0000"}, "      9.000",
         "      9.000", "     -1.500", "      9.000"},
    };
    for (const auto& c : cases) {
        loadResultTables();
        ProblemModel& m = problemModel();
        if (!c.dryMatterRow) {
            m.ABMGIR[1].BMNAME = QStringLiteral("KMX").leftJustified(25);
            m.ABMNAMES[1] = "KMX";
        }
        m.NSOLVES = c.solves;
        m.LBMSAVEDSOL = c.saved;
        m.LBMSOLPENDING = true;
        m.LBMDEG = false;
        ADDRESULTS_BM(problemModel());
        EXPECT_FALSE(m.LBMSOLPENDING) << c.what;
        EXPECT_FALSE(m.LBMDEG) << c.what << ": the change flags are the solve's";
        const int named[] = {0, 1, 2, 4};
        for (int k = 0; k < 4; ++k) EXPECT_EQ(m.ABMGIR[named[k]].BMKMYYUZ, c.kmyyuz[k]) << c.what << " row " << named[k];
        EXPECT_EQ(m.ABMGIR[2].BMACOZUM, "   *16.0000") << c.what;
        EXPECT_EQ(m.ABMGIR[2].BMSPRICE, "     2.5000") << c.what;
        EXPECT_EQ(m.ABMGIR[2].BMOCOZUM, c.prevHp) << c.what;
        EXPECT_EQ(m.ABMGIR[2].BMCFARKI, c.diffHp) << c.what;
        EXPECT_EQ(m.ABMGIR[2].BMKCFARKI, c.savedDiffHp) << c.what;
        EXPECT_EQ(m.ABMGIR[4].BMCFARKI, c.diffCa) << c.what << ": both 0 gives a blank difference";
        EXPECT_EQ(m.ABMGIR[4].BMACOZUM, "     0.0000") << c.what << ": the fourth entry goes to the fourth named row";
        EXPECT_EQ(m.ABMGIR[3].BMACOZUM, B11()) << c.what << ": a row without a name takes no entry";
        EXPECT_EQ(m.ABMGIR[3].BMKMYYUZ, B11()) << c.what;
    }
}

TEST_F(ResultsValues, EmptyResultsOnlyClearThePendingFlags) {
    loadResultTables();
    ProblemModel& m = problemModel();
    m.AYMSOL.clear();
    m.ABMSOL.clear();
    const QList<YMGIRROW> feeds = m.AYMGIR;
    const QList<BMGIRROW> nutrients = m.ABMGIR;
    m.LYMSOLPENDING = m.LBMSOLPENDING = true;
    m.NSOLVES = 3;
    DOCOZAKTAR(problemModel());
    EXPECT_FALSE(m.LYMSOLPENDING);
    EXPECT_FALSE(m.LBMSOLPENDING);
    EXPECT_FALSE(m.LYMDEG);
    EXPECT_FALSE(m.LBMDEG);
    EXPECT_EQ(m.AYMGIR, feeds);
    EXPECT_EQ(m.ABMGIR, nutrients);

    // Only the pending tables are copied.
    loadResultTables();
    m.LYMSOLPENDING = false;
    m.LBMSOLPENDING = true;
    const QList<YMGIRROW> untouched = m.AYMGIR;
    DOCOZAKTAR(problemModel());
    EXPECT_EQ(m.AYMGIR, untouched);
    EXPECT_EQ(m.ABMGIR[2].BMACOZUM, "   *16.0000");
}

TEST_F(ResultsValues, MarkedValuesKeepTheWidthOfTheirCells) {
    // HP cannot reach 60, so no optimum: ME (in the millions) misses its minimum too and its marked
    // level must still fit 11 characters.
    loadModel({{"A", num(10)}, {"B", num(20)}},
              {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1}},
               {3, "HP", "%", "", num(60, 4), "", {8.5, 44}},
               {4, "ME", "cal", "", "9000000.0", "", {3350000, 2450000}}});
    const OPTIMIZER_REVIZED solver(problemModel(), nullptr, true);
    ASSERT_FALSE(solver._LOPTI);
    const ProblemModel& m = problemModel();
    ASSERT_EQ(m.ABMSOL.size(), 3);
    for (const SOLENTRY& e : m.ABMSOL) {
        EXPECT_EQ(e.value.size(), 11) << e.value.toStdString();
        EXPECT_EQ(e.price.size(), 11) << e.price.toStdString();
    }
    EXPECT_TRUE(m.ABMSOL[1].value.contains('*'));
    ASSERT_TRUE(m.ABMSOL[2].value.trimmed().startsWith('*')) << m.ABMSOL[2].value.toStdString();
    const double me = numberTextValue(m.ABMSOL[2].value);
    EXPECT_GT(me, 2450000.0);
    EXPECT_LE(me, 3350000.0);
}

TEST_F(ResultsValues, RowsThatWereNoSolverColumnTakeNoEntry) {
    // A row without a name is no column of the solve, even with a price.
    loadModel({{"F1", num(10)}, {"F2", num(12)}}, {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1}}});
    ProblemModel& m = problemModel();
    m.AYMGIR.insert(0, YMGIRROW::blank(0, QString()));
    m.AYMGIR[0].YMPRICE = num(5);
    m.AYMNAMES.insert(0, QString());
    m.AYMSTOK.insert(0, true);
    m.AYMSOL = {{"     70.000", B11()}, {"     30.000", B11()}};
    m.NSOLVES = 1;
    ADDRESULTS_YM(problemModel());
    EXPECT_EQ(m.AYMGIR[0].YMACOZUM, B11());
    EXPECT_EQ(m.AYMGIR[1].YMACOZUM, "     70.000");
    EXPECT_EQ(m.AYMGIR[2].YMACOZUM, "     30.000");
}

}  // namespace solution_values_test
}  // namespace
