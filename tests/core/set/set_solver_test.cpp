// The set solver: the program it builds from a set (scaling by production amounts, row ids, shared stock
// rows), hand-checked solves with shared stock, the texts of its results, and a stopped run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/set/active_formula.h"
#include "core/set/augmentation.h"
#include "core/set/mb_optimizer.h"
#include "core/set/multimix_state.h"
#include "core/solver/solver_driver.h"
#include "core/solver/solver_progress.h"
#include "tests/common/test_support.h"
#include "tests/fixtures/set/set_fixture.h"

namespace {
namespace set_solver_test {

namespace {

using namespace multimix;
using setfixture::Feed;
using setfixture::Formula;
using setfixture::Nutrient;

// Progress that counts its ticks and asks to stop from a given tick on (0: never).
class CountingProgress : public SolverProgress {
public:
    CountingProgress(int* ticks, int stopAt) : ticks_(ticks), stopAt_(stopAt) {}
    void show() override {}
    bool LDURDUR() const override { return stopAt_ > 0 && *ticks_ >= stopAt_; }
    void ITERATION() override { ++*ticks_; }
    void close() override {}

private:
    int* ticks_;
    int stopAt_;
};

class CountingUi : public SolverUi {
public:
    std::unique_ptr<SolverProgress> createProgress(QWidget*) override {
        return std::make_unique<CountingProgress>(&ticks, stopAt);
    }
    bool showStatusMessage(QWidget*, const QString&) override { return false; }
    int ticks = 0;
    int stopAt = 0;
};

class SetSolverTest : public ::testing::Test {
protected:
    MultiMixState state;  // the test's own open set

    testsupport::RecordedMessages messages;
    CountingUi ui;
    ScopedSolverUi scoped{&ui};
};

// Two formulas sharing MISIR: F1 10 t with HP >= 16, F2 5 t with HP >= 22. MISIR (10, HP 10), SOYA (30,
// HP 40) in both, ARPA (12, HP 10) only in F1. Without a stock limit MISIR gives 8 t + 3 t.
QList<Formula> sharedMisirSet() {
    const Nutrient weight{1, "AGIRLIK", "Kg", 1.0, {}, {}, {1, 1, 1}};
    Formula f1{"F1", 10.0, {{1, "MISIR", 10.0}, {3, "SOYA", 30.0}, {2, "ARPA", 12.0}},
               {weight, {5, "HP", "%", {}, 16.0, {}, {10, 40, 10}}}};
    Formula f2{"F2", 5.0, {{1, "MISIR", 10.0}, {3, "SOYA", 30.0}},
               {{1, "AGIRLIK", "Kg", 1.0, {}, {}, {1, 1}}, {5, "HP", "%", {}, 22.0, {}, {10, 40}}}};
    return {f1, f2};
}

int reportRow(const LinearProgram& lp, const QString& name, int from = 0) {
    for (int r = from; r < lp.ABMADI.size(); ++r)
        if (lp.ABMADI[r] == name) return r;
    return -1;
}

}  // namespace

TEST_F(SetSolverTest, ProductionAmountsScaleTheLimitsByKind) {
    Formula f{"F1", 10.0,
              {{1, "MISIR", 10.0, {}, 20.0, {}}, {2, "ARPA", 12.0}, {3, "SOYA", {}}, {4, "KEPEK", 0.0}},
              {{1, "AGIRLIK", "Kg", 1.0, {}, {}, {1, 1, 1, 1}},
               {5, "HP", "%", {}, 16.0, 20.0, {10, 10, 40, 15}},
               {6, "ME", "KCal/Kg", {}, {}, {}, {3300, 2700, 2400, 1500}},
               {101, "HP/ME", "Oran", {}, 1.5, {}, {}},
               {102, "TAHIL_Grp", "%", {}, 30.0, {}, {1, 1, 0, 0}}}};
    setfixture::install(state, {f});
    const SetProgram p = MB_ROPTIMIZER::MODEL(state);
    const LinearProgram& lp = p.lp;

    EXPECT_EQ(lp.AYMADI, QStringList({"F1_MISIR", "F1_ARPA", "F1_KEPEK"})) << "no price, no column; price 0 stays";
    EXPECT_EQ(lp.NBMROWS, 6) << "five rows and the upper copy of HP";
    struct Case {
        QString name;
        int from;
        OptReal fixed, lower, upper;
    } cases[] = {
        {"F1_AGIRLIK", 0, 10.0, {}, {}},
        {"F1_HP", 0, {}, 160.0, {}},
        {"F1_HP", 2, {}, {}, 200.0},
        {"F1_HP/ME", 0, {}, 1.5, {}},
        {"F1_TAHIL_Grp", 0, {}, 3.0, {}},
        {"F1_MISIR", 1, {}, 2.0, {}},
    };
    for (const Case& c : cases) {
        const int r = reportRow(lp, c.name, c.from);
        ASSERT_GE(r, 0) << c.name.toStdString();
        EXPECT_EQ(lp.ABMLIMORJ.fixed[r], c.fixed) << c.name.toStdString();
        EXPECT_EQ(lp.ABMLIMORJ.lower[r], c.lower) << c.name.toStdString();
        EXPECT_EQ(lp.ABMLIMORJ.upper[r], c.upper) << c.name.toStdString();
    }
    EXPECT_EQ(reportRow(lp, "F1_ME"), 2) << "a row without limits stays listed";
    // The ratio row reads F1_HP - 1.5 x F1_ME >= 0 over the columns MISIR, ARPA, KEPEK.
    const int ratioRow = lp.lpRowOfCode(setRowId(1, 4));
    ASSERT_GE(ratioRow, 0);
    EXPECT_EQ(lp.AMATRIX[ratioRow].dense(3),
              std::vector<double>({10 - 1.5 * 3300, 10 - 1.5 * 2700, 15 - 1.5 * 1500}));
    EXPECT_EQ(lp.ABMLIMIT.lower[ratioRow], 0.0);
    EXPECT_EQ(lp.rows(), 6) << "weight, HP twice, ratio, group, MISIR's lower limit; ME is set aside";
    EXPECT_EQ(lp.ASINSIZKOD, std::vector<int>({setRowId(1, 3)})) << "ME kept by its (formula, row) id";
    EXPECT_GE(p.period, 1);
}

TEST_F(SetSolverTest, StockRowsFollowTheValidFlagsAndTheirLimits) {
    Formula f1{"F1", 10.0, {{1, "MISIR", 10.0}, {2, "ARPA", 12.0}, {3, "SOYA", 30.0}, {4, "KEPEK", 5.0}},
               {{1, "AGIRLIK", "Kg", 1.0, {}, {}, {1, 1, 1, 1}}}};
    Formula f2{"F2", 5.0, {{1, "MISIR", 10.0}, {3, "SOYA", 30.0}}, {{1, "AGIRLIK", "Kg", 1.0, {}, {}, {1, 1}}}};
    setfixture::install(state, {f1, f2});
    setfixture::setStock(state, 1, {}, 5.0, 20.0);     // MISIR: two rows
    setfixture::setStock(state, 2, 7.0, 5.0, 20.0);    // ARPA: the fixed stock wins
    setfixture::setStock(state, 3, {}, {}, 1.0);       // SOYA: invalid, no row whatever its limits
    setfixture::setValid(state, 3, false);             // KEPEK: valid, no limits: listed only
    const SetProgram p = MB_ROPTIMIZER::MODEL(state);
    const LinearProgram& lp = p.lp;

    ASSERT_EQ(p.coupling.names, QStringList({"MISIR", "ARPA", "KEPEK", "MISIR"}));
    EXPECT_EQ(lp.ABMADI.mid(p.couplingStart), QStringList({"MISIR", "ARPA", "KEPEK", "MISIR"}));
    EXPECT_EQ(lp.ASINTIPI.mid(p.couplingStart), QStringList({"Alt", "Sabit", "Yok", "Üst"}));
    const int misir = p.couplingStart;
    EXPECT_EQ(lp.ABMLIMORJ.lower[misir], 5.0);
    EXPECT_FALSE(lp.ABMLIMORJ.upper[misir]);
    EXPECT_EQ(lp.ABMLIMORJ.upper[misir + 3], 20.0);
    EXPECT_EQ(lp.ABMLIMORJ.fixed[misir + 1], 7.0);
    EXPECT_FALSE(lp.ABMLIMORJ.lower[misir + 1]);
    EXPECT_FALSE(lp.ABMLIMORJ.upper[misir + 1]);
    EXPECT_EQ(lp.rows(), 2 + 3) << "two weight rows and three stock rows; KEPEK adds none";
    // MISIR's rows sum both formulas' MISIR columns.
    const std::vector<double> expected = {1, 0, 0, 0, 1, 0};
    const int lpRow = 2;
    EXPECT_EQ(lp.AMATRIX[lpRow].dense(lp.NYMCOLS), expected);
}

TEST_F(SetSolverTest, BindingStockMovesTheCheapestReplacement) {
    setfixture::install(state, sharedMisirSet());
    setfixture::setStock(state, 1, {}, {}, 9.0);
    MultiMixState& s = state;
    s.NMBCOST = 100.0;
    MB_ROPTIMIZER solver(state, nullptr, true);

    ASSERT_EQ(solver.RESULT(), 1);
    EXPECT_TRUE(solver._LOPTI);
    EXPECT_EQ(numericSettings().realTolerance, NumericSettings::kDefaultRealTolerance) << "settings restored";
    // F1: 6 t MISIR, 2 t SOYA, 2 t ARPA (ARPA replaces 2 t of MISIR at +2 a ton); F2 keeps 3 t MISIR.
    const QStringList amounts = {"    600.000", "    200.000", "    200.000", "    300.000", "    200.000"};
    ASSERT_EQ(solver._AAUTOYM.size(), amounts.size());
    for (int k = 0; k < amounts.size(); ++k) EXPECT_EQ(solver._AAUTOYM[k].value, amounts[k]) << k;
    EXPECT_DOUBLE_EQ(solver.result().cost, 234.0);
    EXPECT_DOUBLE_EQ(s.NMBCOST, 100.0) << "the solver only reads the set";
    EXPECT_EQ(s.NMBSOLVES, 0);
    ASSERT_EQ(solver._AAUTOYMMB.size(), 3) << "MISIR, SOYA and ARPA are valid";
    EXPECT_EQ(solver._AAUTOYMMB[0].value, "    900.000");
    EXPECT_EQ(solver._AAUTOYMMB[0].price, "     2.0000") << "a ton more MISIR saves 2";
    EXPECT_EQ(solver._AAUTOYMMB[1].value, "    400.000");
    EXPECT_EQ(solver._AAUTOYMMB[1].price, B11()) << "no stock limit: no multiplier";
    // The weight rows give the tons of each formula.
    EXPECT_EQ(solver._AAUTOBM[0].value, "    10.0000");
    EXPECT_EQ(solver._AAUTOBM[2].value, "     5.0000");

    // Applied: the totals move on and each formula's share lands in its augmented rows.
    applySetSolution(s, solver.result());
    EXPECT_DOUBLE_EQ(s.NMBCOST, 234.0);
    EXPECT_DOUBLE_EQ(s.NMBPREVCOST, 100.0);
    EXPECT_EQ(s.NMBSOLVES, 1);
    EXPECT_EQ(s.CMBOPTIMUM, "E");
    for (int k = 0; k < amounts.size(); ++k) EXPECT_EQ(s.AMBYMGIR[k].YMACOZUM, amounts[k]) << k;
    EXPECT_EQ(s.AMBBMGIR[0].BMACOZUM, "    10.0000");
}

TEST_F(SetSolverTest, ResultTexts) {
    // F1, 2.5 t: MISIR (28) fills it, BALIK (40) stays out at reduced cost 12. F2, 10 t: SAMAN costs
    // nothing, SOYA (40) stays out at reduced cost 40. F3, 10 t: a group of ARPA and KEPEK of at least
    // 30 % takes 3 t of ARPA.
    Formula f1{"F1", 2.5, {{1, "MISIR", 28.0}, {2, "BALIK", 40.0}},
               {{1, "AGIRLIK", "Kg", 1.0, {}, {}, {1, 1}},
                {5, "HP", "%", {}, {}, {}, {10, 60}},
                {6, "CA", "%", {}, {}, {}, {0, 0}},
                {101, "HP/CA", "Oran", {}, 0.5, {}, {}}}};
    Formula f2{"F2", 10.0, {{7, "SAMAN", 0.0}, {3, "SOYA", 40.0}}, {{1, "AGIRLIK", "Kg", 1.0, {}, {}, {1, 1}}}};
    Formula f3{"F3", 10.0, {{1, "MISIR", 10.0}, {4, "ARPA", 12.0}, {5, "KEPEK", 15.0}},
               {{1, "AGIRLIK", "Kg", 1.0, {}, {}, {1, 1, 1}}, {102, "T_Grp", "%", {}, 30.0, {}, {0, 1, 1}}}};
    setfixture::install(state, {f1, f2, f3});
    MB_ROPTIMIZER solver(state, nullptr, true);
    ASSERT_EQ(solver.RESULT(), 1);
    ASSERT_TRUE(solver._LOPTI);
    ASSERT_EQ(solver._AAUTOYM.size(), 7);
    ASSERT_EQ(solver._AAUTOBM.size(), 7);

    struct Case {
        const char* what;
        QString text, expected;
    } cases[] = {
        {"2.5 t of MISIR", solver._AAUTOYM[0].value, "    250.000"},
        {"basic: no entering price", solver._AAUTOYM[0].price, B11()},
        {"BALIK left out: 40 - 12", solver._AAUTOYM[1].price, "     28.000"},
        {"BALIK left out: no amount", solver._AAUTOYM[1].value, B11()},
        {"SOYA: 40 - 40", solver._AAUTOYM[3].price, "      0.000"},
        {"ratio over a level of 0", solver._AAUTOBM[3].value, "     0.0000"},
        {"row without limit: no shadow price", solver._AAUTOBM[1].price, B11()},
        {"weight row of 10 t", solver._AAUTOBM[4].value, "    10.0000"},
        {"group at 3 t", solver._AAUTOBM[6].value, "   300.0000"},
        {"3 t of ARPA", solver._AAUTOYM[5].value, "    300.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.what;
    // Raw materials without stock limits ("Yok"): an amount over all formulas and blanks.
    ASSERT_EQ(solver._AAUTOYMMB.size(), 6);
    EXPECT_EQ(solver._AAUTOYMMB[0].value, "    950.000") << "MISIR: 2.5 t + 7 t";
    for (const SOLENTRY& e : solver._AAUTOYMMB) EXPECT_EQ(e.price, B11());
}

// Each formula's results are read from its own rows, wherever they stand: every level is the content of
// that formula's own mix (a ratio the quotient of its two levels, the upper copy of a two-sided row its
// source's level), and the shadow price of each upper limit is kept under the name of the row whose
// upper copy it is. Three formulas whose fiber (LIF) upper limits bind at different prices; ME has no
// limits (its row is set aside from the program); the augmented rows as they were built, in another order
// than the set rows, and with a row gone since their ranges were noted.
TEST_F(SetSolverTest, EachFormulasResultsAreReadFromItsOwnRows) {
    const auto formula = [](const char* code, double tons, double arpa, double lif) {
        return Formula{code, tons, {{1, "MISIR", 12.0}, {3, "SOYA", 30.0}, {2, "ARPA", arpa}},
                       {{1, "AGIRLIK", "Kg", 1.0, {}, {}, {1, 1, 1}},
                        {5, "HP", "%", {}, 16.0, 24.0, {10, 40, 12}},
                        {6, "ME", "KCal/Kg", {}, {}, {}, {3300, 2400, 2700}},
                        {7, "LIF", "%", {}, 2.0, lif, {2, 6, 8}},
                        {101, "HP/LIF", "Oran", {}, 1.0, {}, {}}}};
    };
    const QList<Formula> formulas = {formula("F1", 10.0, 9.0, 5.0), formula("F2", 4.0, 8.0, 6.0),
                                     formula("F3", 7.0, 10.0, 4.5)};
    const auto contentOf = [&formulas](const QString& code, const QString& nutrient, int feed) {
        for (const Formula& f : formulas)
            for (const Nutrient& n : f.nutrients)
                if (f.code == code && n.name == nutrient) return n.content[static_cast<std::size_t>(feed)];
        return 0.0;
    };
    const struct {
        const char* what;
        std::function<void(MultiMixState&)> layout;
    } cases[] = {
        {"the set rows in the order of the augmented rows", [](MultiMixState&) {}},
        {"the set rows in another order than the augmented rows",
         [](MultiMixState& s) { std::reverse(s.AFORMULSET.begin(), s.AFORMULSET.end()); }},
        {"a row of F2 gone from the augmented rows since they were noted",
         [](MultiMixState& s) {
             ProblemModel m;
             const SFORMULAREAD& f2 = *s.AFORMULOBJ[1];
             for (int i = 0; i < f2.ACFBMNAME.size(); ++i) {
                 if (f2.ACFBMNAME[i] == "ME") continue;
                 m.ABMNAMES.append(f2.ACFBMNAME[i]);
                 m.ABMGIR.append(f2.ACFBMGIR[i]);
             }
             RESET_MB_ACBMGIR(s, m, "F2");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setfixture::install(state, formulas);
        c.layout(state);
        const SetProgram p = MB_ROPTIMIZER::MODEL(state);
        const LinearProgram& lp = p.lp;
        MB_ROPTIMIZER solver(state, nullptr, true);
        ASSERT_EQ(solver.RESULT(), 1);
        ASSERT_TRUE(solver._LOPTI);
        const SetSolveResult r = solver.result();
        ASSERT_EQ(r.AMBBMSOL.size(), lp.NBMROWS);

        QHash<QString, double> tons;  // by column name
        for (int col = 0; col < lp.NYMCOLS; ++col) tons.insert(lp.AYMADI[col], r.AMBYMTONS[col]);
        const QStringList feeds = {"MISIR", "SOYA", "ARPA"};
        const auto level = [&](const QString& code, const QString& nutrient) {
            double sum = 0.0;
            for (int j = 0; j < feeds.size(); ++j)
                sum += contentOf(code, nutrient, j) * tons.value(code + "_" + feeds[j]);
            return sum;
        };
        QHash<QString, QString> upperPrices;
        QSet<QString> seen;
        for (int k = 0; k < lp.NBMROWS; ++k) {
            const QString name = lp.ABMADI[k];
            const QString code = formulaCodeOfRow(name), own = ownNameOfRow(name);
            const qsizetype slash = own.indexOf('/');
            const double expected =
                slash < 0 ? level(code, own) : level(code, own.left(slash)) / level(code, own.mid(slash + 1));
            const double shown = numberTextValue(QString(r.AMBBMSOL[k].value).remove(QLatin1Char('*')));
            EXPECT_NEAR(shown, expected, 5e-5 * (1.0 + std::fabs(expected))) << name.toStdString() << " (row " << k << ")";
            if (seen.contains(name)) upperPrices.insert(name, r.AMBBMSOL[k].price);
            seen.insert(name);
        }
        EXPECT_EQ(r.AMBBMUSTSPRICE, upperPrices);
        QSet<QString> binding;
        for (const QString& price : upperPrices) binding.insert(price.trimmed());
        binding.remove("0.0000");
        EXPECT_EQ(binding.size(), 3) << "each formula's fiber limit binds at a price of its own";
    }
}

// A ratio whose name cut its parts to 12 characters is a limit on its own formula's rows, as in the
// single-mix program: F1's parts are its rows' whole names, F2's and F3's the first 12 characters of
// theirs, and F1's rows (named as F2's cut parts) must not stand in for F2's. Every formula's ratio
// binds at its minimum, and the report reads it from the formula's own rows.
TEST_F(SetSolverTest, ARatiosCutPartsAreItsOwnFormulasRows) {
    // MISIR is cheaper but holds more phosphorus than calcium; the protein minimum alone would allow
    // 2/3 MISIR (a ratio of 1.0), the ratio minimum 1.2 allows 0.5625.
    const auto formula = [](const char* code, double tons, const QString& calcium, const QString& phosphorus) {
        return Formula{code, tons, {{1, "MISIR", 12.0}, {3, "SOYA", 30.0}},
                       {{1, "AGIRLIK", "Kg", 1.0, {}, {}, {1, 1}},
                        {5, "HP", "%", {}, 20.0, {}, {10, 40}},
                        {6, calcium, "%", {}, {}, {}, {1, 3}},
                        {7, phosphorus, "%", {}, {}, {}, {2, 1}},
                        {101, ratioRowName(calcium, phosphorus), "Oran", {}, 1.2, {}, {}}}};
    };
    const QList<std::pair<QString, QString>> names = {{"KALSIYUMORAN", "FOSFORTOPLAM"},
                                                      {"KALSIYUMORANI", "FOSFORTOPLAMI"},
                                                      {"KALSIYUM ORANI", "FOSFOR TOPLAMI"}};
    setfixture::install(state, {formula("F1", 5.0, names[0].first, names[0].second),
                                formula("F2", 10.0, names[1].first, names[1].second),
                                formula("F3", 8.0, names[2].first, names[2].second)});
    const SetProgram p = MB_ROPTIMIZER::MODEL(state);
    const LinearProgram& lp = p.lp;
    MB_ROPTIMIZER solver(state, nullptr, true);
    ASSERT_EQ(solver.RESULT(), 1);
    ASSERT_TRUE(solver._LOPTI);
    const SetSolveResult r = solver.result();
    const auto level = [&](int row) {
        const std::vector<double> coefficients = lp.reportRowCoefficients(row);
        double sum = 0.0;
        for (int c = 0; c < lp.NYMCOLS; ++c) sum += coefficients[static_cast<std::size_t>(c)] * r.AMBYMTONS[c];
        return sum;
    };
    for (int f = 0; f < 3; ++f) {
        const QString prefix = QStringLiteral("F%1_").arg(f + 1);
        SCOPED_TRACE(prefix.toStdString());
        const qsizetype k = lp.ABMADI.indexOf(QRegularExpression(QRegularExpression::escape(prefix) + ".*/.*"));
        ASSERT_GE(k, 0);
        const LpRatioParts parts = ratioParts(lp.ABMADI[k], LpRowNames::FormulaPrefixed);
        const int a = scanRowName(lp.ABMADI, parts.numerator, prefix, LpRowNames::FormulaPrefixed);
        const int b = scanRowName(lp.ABMADI, parts.denominator, prefix, LpRowNames::FormulaPrefixed);
        EXPECT_EQ(a, lp.ABMADI.indexOf(prefix + names[f].first));
        EXPECT_EQ(b, lp.ABMADI.indexOf(prefix + names[f].second));
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        ASSERT_NE(level(b), 0.0);
        const double ratio = level(a) / level(b);
        EXPECT_NEAR(ratio, 1.2, 1e-6) << "the formula's own ratio binds at its minimum";
        EXPECT_NEAR(numberTextValue(r.AMBBMSOL[k].value), ratio, 5e-5) << "and the report reads it";
    }
}

TEST_F(SetSolverTest, ViolatedLimitsAreMarkedWhenNoOptimumIsFound) {
    setfixture::install(state, sharedMisirSet());
    setfixture::setStock(state, 3, {}, {}, 1.0);  // SOYA: 1 t cannot meet both HP rows
    MB_ROPTIMIZER solver(state, nullptr, true);
    ASSERT_EQ(solver.RESULT(), 1) << "a set without an optimum is still shown";
    EXPECT_FALSE(solver._LOPTI);
    bool marked = false;
    for (const SOLENTRY& e : solver._AAUTOBM) marked = marked || e.value.contains('*');
    for (const SOLENTRY& e : solver._AAUTOYMMB) marked = marked || e.value.contains('*');
    EXPECT_TRUE(marked);
    for (const SOLENTRY& e : solver._AAUTOBM) EXPECT_EQ(e.value.size(), 11);
}

TEST_F(SetSolverTest, AStoppedRunLeavesTheSetAsItWas) {
    setfixture::install(state, sharedMisirSet());
    setfixture::setStock(state, 1, {}, {}, 9.0);
    MultiMixState& s = state;
    s.NMBCOST = 50.0;
    s.NMBPREVCOST = 40.0;
    s.NMBSOLVES = 3;
    ui.stopAt = 1;
    const ScopedNumericSettings before(1e-6, 12);
    MB_ROPTIMIZER solver(state, nullptr, true);
    EXPECT_EQ(numericSettings().realTolerance, 1e-6) << "settings restored";
    EXPECT_EQ(numericSettings().integerDigits, 12);
    EXPECT_EQ(solver.RESULT(), 0);
    EXPECT_EQ(solver.status(), simplex::SimplexStatus::Stopped);
    EXPECT_TRUE(solver._AAUTOYM.isEmpty());
    EXPECT_TRUE(solver._AAUTOYMMB.isEmpty());
    EXPECT_DOUBLE_EQ(s.NMBCOST, 50.0);
    EXPECT_DOUBLE_EQ(s.NMBPREVCOST, 40.0);
    EXPECT_EQ(s.NMBSOLVES, 3);
    EXPECT_FALSE(SolveSession::running());
}

TEST_F(SetSolverTest, WithoutExtractionNothingIsTaken) {
    setfixture::install(state, sharedMisirSet());
    MB_ROPTIMIZER solver(state, nullptr, false);
    EXPECT_EQ(solver.RESULT(), 0);
    EXPECT_TRUE(solver._AAUTOYM.isEmpty());
    EXPECT_EQ(state.NMBSOLVES, 0);
}

TEST_F(SetSolverTest, NoPriceAtAll) {
    QList<Formula> set = sharedMisirSet();
    EXPECT_FALSE((setfixture::install(state, set), MB_ROPTIMIZER::HFVERILMEDI(state)));
    for (Formula& f : set)
        for (Feed& feed : f.feeds) feed.price.reset();
    setfixture::install(state, set);
    EXPECT_TRUE(MB_ROPTIMIZER::HFVERILMEDI(state));
}

TEST_F(SetSolverTest, TheDialogTicksEveryPeriodAndSeesAStopAtOnce) {
    setfixture::install(state, setfixture::randomSet(3, 7).formulas);
    MB_ROPTIMIZER solver(state, nullptr, true);
    ASSERT_EQ(solver.RESULT(), 1);
    EXPECT_EQ(ui.ticks, solver.rounds() / solver.period());

    ui.ticks = 0;
    ui.stopAt = 2;
    MB_ROPTIMIZER stopped(state, nullptr, true);
    EXPECT_EQ(stopped.RESULT(), 0);
    EXPECT_EQ(stopped.rounds(), 2 * stopped.period()) << "the stop is read before the next round";
}

TEST_F(SetSolverTest, UpperCopiesOfStockRowsComeLast) {
    CouplingRows rows;
    rows.append("A", 1, {}, 1.0, 2.0, {1});
    rows.append("B", 2, 3.0, 1.0, 4.0, {1});
    rows.append("C", 3, {}, {}, 5.0, {1});
    rows.append("D", 4, {}, 6.0, 7.0, {1});
    ULTYMUSTLIMADD(rows);
    EXPECT_EQ(rows.names, QStringList({"A", "B", "C", "D", "A", "D"}));
    EXPECT_EQ(rows.limits.lower, std::vector<OptReal>({1.0, {}, {}, 6.0, {}, {}}));
    EXPECT_EQ(rows.limits.upper, std::vector<OptReal>({{}, {}, 5.0, {}, 2.0, 7.0}));
    EXPECT_EQ(rows.limits.fixed, std::vector<OptReal>({{}, 3.0, {}, {}, {}, {}}));
    EXPECT_EQ(rows.codes, std::vector<int>({1, 2, 3, 4, 1, 4}));
}

}  // namespace set_solver_test
}  // namespace
