// The whole road from the problem's texts to the kernel's answer on extreme data: feed problems whose
// matrix cells are typed in units that spread them over 1e-12 .. 1e12 (some as exponent texts, which
// the number reader takes up to the exponent), with all-zero nutrient rows and all-zero feedstuff
// columns, and prices near 1e-8 or 1e8. Each program goes from the model's texts through the LP
// construction to the kernel; GLPK's exact (rational) simplex on the very program the construction
// built is the judge. No "optimal" may be wrong (status, objective, rows, signs), and "no optimum
// confirmed" is allowed only where the exact simplex fails too.
#include <gtest/gtest.h>

#include <glpk.h>

#include <QString>
#include <QStringList>
#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/solver/lp_builder.h"
#include "core/solver/simplex/simplex_kernel.h"
#include "core/text/number_text.h"
#include "tests/fixtures/problems/problem_rows.h"

namespace {
namespace simplex_extreme_data_test {

using simplex::RevisedSimplex;
using simplex::SimplexStatus;

namespace {

// A number as a user might type it: fixed decimals with about nine significant digits, or (`exponent`)
// a text with an exponent such as "3.25E-07".
QString typed(double v, bool exponent) {
    if (v == 0.0) return QStringLiteral("0");
    if (exponent) return QString::number(v, 'E', 2);
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    const int decimals = std::clamp(8 - magnitude, 0, 20);
    return QString::number(v, 'f', decimals);
}

struct ExtremeProblem {
    std::string name;
    bool madeInfeasible = false;
};

// Fills the problem model with a seeded extreme feed problem. Limits are drawn around the levels of a
// random mix (as the texts give them), so that most programs have an optimum; every sixth gets a
// nutrient minimum above what any feedstuff holds.
ExtremeProblem loadExtremeProblem(std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto pick = [&](int lo, int hi) { return lo + static_cast<int>(unit(rng) * (hi - lo + 1)) % (hi - lo + 1); };
    const int feeds = pick(5, 40);
    const int nutrients = pick(3, 24);
    std::vector<double> colUnit(feeds), rowUnit(nutrients);
    for (double& u : colUnit) u = std::pow(10.0, -6.0 + 12.0 * unit(rng));
    for (double& u : rowUnit) u = std::pow(10.0, -6.0 + 12.0 * unit(rng));
    std::vector<bool> zeroColumn(feeds), zeroRow(nutrients);
    for (int j = 0; j < feeds; ++j) zeroColumn[j] = unit(rng) < 0.08;
    for (int i = 0; i < nutrients; ++i) zeroRow[i] = unit(rng) < 0.08;
    const double density = 0.3 + 0.6 * unit(rng);
    const double exponentShare = unit(rng) < 0.3 ? 0.15 : 0.0;

    // Cells as typed, and their values as the program reads them.
    std::vector<std::vector<QString>> cellText(nutrients, std::vector<QString>(feeds, QStringLiteral("0")));
    std::vector<std::vector<double>> cell(nutrients, std::vector<double>(feeds, 0.0));
    for (int i = 0; i < nutrients; ++i)
        for (int j = 0; j < feeds; ++j) {
            if (zeroRow[i] || zeroColumn[j] || unit(rng) >= density) continue;
            const double v = std::clamp(rowUnit[i] * colUnit[j] * (0.05 + unit(rng)), 1e-12, 1e12);
            cellText[i][j] = typed(v, unit(rng) < exponentShare);
            cell[i][j] = numberTextValue(cellText[i][j]);
        }

    // A mix of a few feedstuffs (shares sum to 1).
    std::vector<double> mix(feeds, 0.0);
    const int used = pick(2, std::min(6, feeds));
    double total = 0.0;
    for (int k = 0; k < used; ++k) {
        const int j = pick(0, feeds - 1);
        const double w = 0.2 + unit(rng);
        mix[j] += w;
        total += w;
    }
    for (double& v : mix) v /= total;

    // Prices: ordinary, or all near 1e-8, or all near 1e8.
    const double kind = unit(rng);
    const double priceUnit = kind < 0.2 ? 1e-8 : (kind < 0.3 ? 1e8 : 1.0);
    std::vector<problemrows::Feed> feedRows;
    for (int j = 0; j < feeds; ++j) {
        problemrows::Feed f;
        f.name = QStringLiteral("YM%1").arg(j + 1);
        f.price = typed(priceUnit * (1.0 + 99.0 * unit(rng)), priceUnit != 1.0 && unit(rng) < 0.3);
        if (unit(rng) < 0.15) f.up = QString::number(std::min(100.0, 100.0 * mix[j] + 5.0 + 40.0 * unit(rng)), 'f', 2);
        if (mix[j] > 0.05 && unit(rng) < 0.15) f.low = QString::number(50.0 * mix[j], 'f', 2);
        feedRows.push_back(f);
    }

    std::vector<problemrows::Nutrient> nutrientRows;
    nutrientRows.push_back({1, QStringLiteral("AGIRLIK"), QStringLiteral("1"), QString(), QString(),
                            std::vector<double>(feeds, 1.0)});
    std::vector<std::vector<QString>> texts{std::vector<QString>(feeds, QStringLiteral("1.0000"))};
    for (int i = 0; i < nutrients; ++i) {
        double level = 0.0;
        for (int j = 0; j < feeds; ++j) level += cell[i][j] * mix[j];
        problemrows::Nutrient n{i + 2, QStringLiteral("BM%1").arg(i + 1), QString(), QString(), QString(), {}};
        n.cells.assign(feeds, 0.0);
        const double r = unit(rng);
        if (zeroRow[i]) {
            // An empty row with a limit that 0 meets (or, now and then, no limit at all).
            if (r < 0.7) n.up = QStringLiteral("5");
        } else if (r < 0.45) {
            n.low = typed(level * (0.6 + 0.4 * unit(rng)) * (1.0 - 1e-6), false);
        } else if (r < 0.8) {
            n.up = typed(level * (1.0 + 0.5 * unit(rng)) * (1.0 + 1e-6), false);
        } else if (r < 0.95) {
            n.low = typed(level * 0.9, false);
            n.up = typed(level * 1.1, false);
        } else {
            // A fixed value at the mix's level as typed (nine digits): the other feedstuffs leave room
            // to meet it exactly.
            n.fix = typed(level, false);
        }
        nutrientRows.push_back(n);
        texts.push_back(cellText[i]);
    }
    ExtremeProblem made;
    made.name = "extreme-" + std::to_string(seed);
    if (seed % 6 == 5) {
        // A minimum above the largest content: no mix meets it.
        int row = -1;
        for (int i = 0; i < nutrients && row < 0; ++i)
            if (!zeroRow[i]) row = i;
        if (row >= 0) {
            double most = 0.0;
            for (int j = 0; j < feeds; ++j) most = std::max(most, cell[row][j]);
            nutrientRows[row + 1].fix.clear();
            nutrientRows[row + 1].up.clear();
            nutrientRows[row + 1].low = typed(2.0 * most, false);
            made.madeInfeasible = true;
        }
    }
    resetProblemModel();
    problemrows::appendRows(problemModel(), feedRows, nutrientRows);
    // The cells as typed (appendRows wrote them at 4 decimals).
    for (int i = 0; i < static_cast<int>(texts.size()); ++i)
        for (int j = 0; j < feeds; ++j) problemModel().AMATRIS[i][j] = texts[i][j];
    return made;
}

// GLPK's exact simplex on the kernel's own program (min cost x, A x = b, x >= 0, artificial columns
// fixed at 0), started from the basis its floating-point simplex reaches.
struct Exact {
    int status = GLP_UNDEF;
    double objective = 0.0;
    std::vector<double> dual;  // the rows' multipliers at the exact optimum
};

Exact exactOptimum(const simplex::KernelProblem& kp) {
    const simplex::SparseMatrix& A = kp.A;
    glp_prob* p = glp_create_prob();
    glp_set_obj_dir(p, GLP_MIN);
    glp_add_rows(p, A.rows());
    glp_add_cols(p, A.cols());
    for (int i = 0; i < A.rows(); ++i) glp_set_row_bnds(p, i + 1, GLP_FX, kp.rhs[i], kp.rhs[i]);
    std::vector<int> ia{0}, ja{0};
    std::vector<double> ar{0.0};
    for (int j = 0; j < A.cols(); ++j) {
        glp_set_col_bnds(p, j + 1, kp.artificial[j] ? GLP_FX : GLP_LO, 0.0, 0.0);
        glp_set_obj_coef(p, j + 1, kp.phase2Cost[j]);
        for (int k = A.colBegin(j); k < A.colEnd(j); ++k) {
            ia.push_back(A.colRow()[k] + 1);
            ja.push_back(j + 1);
            ar.push_back(A.colValue()[k]);
        }
    }
    glp_load_matrix(p, static_cast<int>(ia.size()) - 1, ia.data(), ja.data(), ar.data());
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    // Its floating-point simplex only gives the rational one a start: scaled, and not for long (it
    // can stall on such data).
    glp_term_out(GLP_OFF);
    glp_scale_prob(p, GLP_SF_AUTO);
    glp_term_out(GLP_ON);
    parm.it_lim = 20 * (A.rows() + A.cols());
    glp_simplex(p, &parm);
    parm.it_lim = INT_MAX;
    Exact r;
    if (glp_exact(p, &parm) == 0) r.status = glp_get_status(p);
    r.objective = glp_get_obj_val(p);
    for (int i = 0; i < A.rows(); ++i) r.dual.push_back(glp_get_row_dual(p, i + 1));
    glp_delete_prob(p);
    return r;
}

// What is wrong with the kernel's point in the program's own units: the largest miss of a row relative
// to 1 + |right-hand side| + the magnitude of its terms, and the largest negative share relative to
// what it moves in its rows (its value times its entry, over the same row size).
struct PointCheck {
    double rowMiss = 0.0;
    double signMiss = 0.0;
};

PointCheck checkPoint(const simplex::KernelProblem& kp, const std::vector<double>& x) {
    const simplex::SparseMatrix& A = kp.A;
    std::vector<double> lhs(A.rows(), 0.0), size(A.rows(), 0.0);
    for (int j = 0; j < A.cols(); ++j) {
        if (kp.artificial[j] || x[j] == 0.0) continue;
        for (int k = A.colBegin(j); k < A.colEnd(j); ++k) {
            lhs[A.colRow()[k]] += A.colValue()[k] * x[j];
            size[A.colRow()[k]] += std::fabs(A.colValue()[k] * x[j]);
        }
    }
    PointCheck c;
    for (int i = 0; i < A.rows(); ++i)
        c.rowMiss = std::max(c.rowMiss, std::fabs(lhs[i] - kp.rhs[i]) / (1.0 + std::fabs(kp.rhs[i]) + size[i]));
    for (int j = 0; j < A.cols(); ++j) {
        if (kp.artificial[j] || x[j] >= 0.0) continue;
        double effect = A.colEnd(j) == A.colBegin(j) ? -x[j] : 0.0;
        for (int k = A.colBegin(j); k < A.colEnd(j); ++k) {
            const int i = A.colRow()[k];
            effect = std::max(effect, std::fabs(A.colValue()[k] * x[j]) / (1.0 + std::fabs(kp.rhs[i]) + size[i]));
        }
        c.signMiss = std::max(c.signMiss, effect);
    }
    return c;
}

// A point may miss a row by 1e-9 of the row's size (and a sign likewise), so its objective may lie
// below or above the exact optimum by what those misses are worth at the exact multipliers: the sum
// over the rows of |multiplier| x 1e-9 x size (first order, which is exact for a linear program whose
// basis stays). Beyond that, or beyond 1e-7 of the optimum's magnitude, the optimum is wrong.
struct ObjectiveCheck {
    double objective = 0.0;
    double worth = 0.0;  // what the misses allowed are worth
    bool right = false;
};

ObjectiveCheck checkObjective(const simplex::KernelProblem& kp, const std::vector<double>& x, const Exact& exact,
                              double tolerance) {
    ObjectiveCheck c;
    for (int j = 0; j < static_cast<int>(x.size()); ++j) c.objective += kp.phase2Cost[j] * x[j];
    const simplex::SparseMatrix& A = kp.A;
    std::vector<double> size(A.rows(), 0.0);
    for (int j = 0; j < A.cols(); ++j)
        for (int q = A.colBegin(j); q < A.colEnd(j); ++q) size[A.colRow()[q]] += std::fabs(A.colValue()[q] * x[j]);
    for (int i = 0; i < A.rows(); ++i) c.worth += std::fabs(exact.dual[i]) * tolerance * (1.0 + std::fabs(kp.rhs[i]) + size[i]);
    c.right = std::fabs(c.objective - exact.objective) <= 1e-7 * std::fabs(exact.objective) + c.worth;
    return c;
}

}  // namespace

TEST(SolverExtremeData, NoWrongOptimumFromTextsSpreadOver24OrdersOfMagnitude) {
    constexpr std::uint32_t kPrograms = 300;
    constexpr double kTolerance = 1e-9;
    int optimal = 0, infeasible = 0, wrong = 0, withinTolerance = 0;
    for (std::uint32_t seed = 1; seed <= kPrograms; ++seed) {
        const ExtremeProblem made = loadExtremeProblem(seed);
        LpBuilder builder(problemModel());
        if (builder.build() != LpBuildStop::None) continue;
        const simplex::KernelProblem kp = builder.program().kernelProblem();
        const Exact exact = exactOptimum(kp);
        ASSERT_TRUE(exact.status == GLP_OPT || exact.status == GLP_NOFEAS) << made.name << ": exact status " << exact.status;
        RevisedSimplex k{simplex::KernelProblem(kp)};
        const SimplexStatus status = k.run();
        const std::vector<double> x = k.columnValues();
        const PointCheck check = checkPoint(kp, x);
        const bool pointHolds = check.rowMiss <= kTolerance && check.signMiss <= kTolerance;
        if (exact.status == GLP_NOFEAS) {
            ++infeasible;
            if (status == SimplexStatus::Optimal && pointHolds) {
                // Infeasible in exact arithmetic by less than the tolerance (a fixed value typed to
                // nine digits): the point meets every row and sign as an optimum must. Counted apart.
                ++withinTolerance;
                continue;
            }
            EXPECT_EQ(status, SimplexStatus::Infeasible) << made.name << " (rounds " << k.rounds() << ")";
            EXPECT_FALSE(k.optimal()) << made.name;
            wrong += status == SimplexStatus::Optimal;
            continue;
        }
        ++optimal;
        EXPECT_EQ(status, SimplexStatus::Optimal) << made.name << " (rounds " << k.rounds() << ")";
        if (status != SimplexStatus::Optimal) continue;
        const ObjectiveCheck objective = checkObjective(kp, x, exact, kTolerance);
        EXPECT_LE(check.rowMiss, kTolerance) << made.name;
        EXPECT_LE(check.signMiss, kTolerance) << made.name;
        EXPECT_TRUE(objective.right) << made.name << ": objective " << objective.objective << ", exact " << exact.objective
                                     << ", the misses allowed are worth " << objective.worth;
        EXPECT_NEAR(k.phase2Objective(), objective.objective, 1e-9 * std::fabs(objective.objective))
            << made.name << ": the objective in program units";
        wrong += !(pointHolds && objective.right);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(optimal, 200);
    EXPECT_GT(infeasible, 40);
    EXPECT_LE(withinTolerance, 3);
}

TEST(SolverExtremeData, NamedProgramsAtTheEdgeOfTheEndCheck) {
    // Three feedstuffs and two nutrient rows each, typed as a user would: a column whose entry of 1.2e10
    // must carry a share of 1e-11 (a share of -1e-11 or 0 there breaks its row by a tenth of the row,
    // which an absolute tolerance on shares lets through), the same column held at 0 by a maximum (a
    // negative share would still meet the row, only its sign check sees it), prices near 1e-8 (which
    // are scaled like rows and columns), and a fixed value that the large entry must meet beside
    // ordinary contents.
    struct Named {
        const char* name;
        QStringList prices;
        QStringList bigRow;    // the cells of the first nutrient row
        QString low, up, fix;  // its limits
    };
    const QStringList ordinary{"950", "12", "15"};
    const QStringList tiny{"9.50E-06", "1.20E-08", "1.50E-08"};
    const Named cases[] = {
        {"share of 1e-11 under an entry of 1.2e10", ordinary, {"1.2E+10", "0", "0"}, "0.12", {}, {}},
        {"the same column held at 0 by a maximum", {"3", "12", "15"}, {"1.2E+10", "0", "0"}, {}, "0.000001", {}},
        {"prices near 1e-8", tiny, {"1.2E+10", "0", "0"}, "0.12", {}, {}},
        {"a fixed value beside ordinary contents", ordinary, {"1.0E+10", "0.3", "0.2"}, {}, {}, "0.45"},
    };
    for (const Named& c : cases) {
        std::vector<problemrows::Feed> feeds;
        for (int j = 0; j < 3; ++j) {
            problemrows::Feed f;
            f.name = QStringLiteral("YM%1").arg(j + 1);
            f.price = c.prices[j];
            feeds.push_back(f);
        }
        std::vector<problemrows::Nutrient> nutrients;
        nutrients.push_back({1, QStringLiteral("AGIRLIK"), QStringLiteral("1"), QString(), QString(), std::vector<double>(3, 1.0)});
        nutrients.push_back({2, QStringLiteral("BM1"), c.fix, c.low, c.up, std::vector<double>(3, 0.0)});
        nutrients.push_back({3, QStringLiteral("BM2"), QString(), QString(), QStringLiteral("1.8"), std::vector<double>(3, 0.0)});
        resetProblemModel();
        problemrows::appendRows(problemModel(), feeds, nutrients);
        const QStringList second{"0.5", "2.1", "1.3"};
        for (int j = 0; j < 3; ++j) {
            problemModel().AMATRIS[0][j] = QStringLiteral("1.0000");
            problemModel().AMATRIS[1][j] = c.bigRow[j];
            problemModel().AMATRIS[2][j] = second[j];
        }
        LpBuilder builder(problemModel());
        ASSERT_EQ(builder.build(), LpBuildStop::None) << c.name;
        const simplex::KernelProblem kp = builder.program().kernelProblem();
        const Exact exact = exactOptimum(kp);
        ASSERT_EQ(exact.status, GLP_OPT) << c.name;
        RevisedSimplex k{simplex::KernelProblem(kp)};
        ASSERT_EQ(k.run(), SimplexStatus::Optimal) << c.name << " (rounds " << k.rounds() << ")";
        const std::vector<double> x = k.columnValues();
        const PointCheck check = checkPoint(kp, x);
        EXPECT_LE(check.rowMiss, 1e-9) << c.name;
        EXPECT_LE(check.signMiss, 1e-9) << c.name;
        const ObjectiveCheck objective = checkObjective(kp, x, exact, 1e-9);
        EXPECT_TRUE(objective.right) << c.name << ": objective " << objective.objective << ", exact " << exact.objective;
        EXPECT_LE(k.violation(), simplex::KernelSettings{}.checkTolerance) << c.name;
    }
}

}  // namespace simplex_extreme_data_test
}  // namespace
