// The whole job of one formula, ours against GLPK in one process: open the problem file, solve, write
// the full and the summary report; GLPK reads the same linear program from an MPS file
// (glp_read_mps), solves it (glp_simplex, default settings) and writes its solution report
// (glp_print_sol).
//
// Two formulas: a large one (107 feedstuffs with prices and limits, 40 nutrient rows with ratio, group
// and combination rows, seeded), written with the program's own problem writer, and the shipped example
// ORNEK1 as the typical one. The linear program the solver builds from each is written as free MPS for
// GLPK. The repeats alternate ours and GLPK's job; each step's time is the median over the repeats.
// One line per formula:
//   name= rows= cols= nonzeros= rounds= glpk_iterations= objective= glpk_objective=
//   open_ms= solve_ms= full_ms= summary_ms= sum_ms= glpk_read_ms= glpk_solve_ms= glpk_print_ms=
//   glpk_sum_ms= ratio= open_ratio= solve_ratio= report_ratio= one_report_ratio=
// ratio is the sum of our step medians over the sum of GLPK's; open_ratio our open over glp_read_mps,
// solve_ratio our solve over glp_simplex, report_ratio our two reports over glp_print_sol.
// A run of the program writes one of the two reports (the report type chooses; both go to the same
// file): one_report_ratio is open, solve and the larger of them, the full report, over GLPK's sum.
//
//   formula_job [--repeats N] [--dir FOLDER] [--seed S] [--keep] [--only large|ornek1]
// --only times one of the two formulas (for a profile of it). FOLDER receives the files (default: a
// temporary folder below $TMPDIR); the report writes flush to disk, so the folder's file system counts.
#include <glpk.h>
#include "tests/common/build_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "core/problem/group_combination_rows.h"
#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "core/problem/problem_reader.h"
#include "core/problem/problem_writer.h"
#include "core/results/full_report.h"
#include "core/results/report_road.h"
#include "core/results/solution_values.h"
#include "core/results/summary_report.h"
#include "core/solver/lp_builder.h"
#include "core/solver/optimizer_revized.h"
#include "core/tables/table_server.h"
#include "platform/locale_text.h"
#include "platform/message_service.h"
#include "tests/fixtures/lp/model_glpk.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0, Clock::time_point t1) {
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : 0.5 * (v[h - 1] + v[h]);
}

QString cell(double v, int decimals) { return platform::formatFixed(v, 11, decimals); }

// The benchmark's working problem, for the whole run, as a program's start-up owns one: every job reads
// into it after emptying it, so the lists keep their room from one repeat to the next as in the program.
ProblemModel& benchProblem() {
    static ProblemModel model;
    return model;
}

// ---- the large formula ---------------------------------------------------------------------------------

// Fills the model with a seeded formula of 107 feedstuffs and 40 nutrient rows (weight, dry matter,
// 30 nutrients, 4 ratio rows, 3 group rows, 2 combination rows) whose limits hold around a mix drawn
// first, so that it has an optimum, and whose limits bind in many rows.
void largeFormula(std::uint32_t seed) {
    resetProblemModel(benchProblem());
    ProblemModel& m = benchProblem();
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    constexpr int kFeeds = MAXYMCOUNT;
    constexpr int kNutrients = 30;

    // The mix the limits are drawn around: 25 feedstuffs in random shares.
    std::vector<double> mix(kFeeds, 0.0);
    {
        std::vector<int> order(kFeeds);
        for (int j = 0; j < kFeeds; ++j) order[j] = j;
        std::shuffle(order.begin(), order.end(), rng);
        double total = 0.0;
        for (int k = 0; k < 25; ++k) total += mix[order[k]] = 0.2 + unit(rng);
        for (double& x : mix) x /= total;
    }

    for (int j = 0; j < kFeeds; ++j) {
        YMGIRROW row = YMGIRROW::blank(j + 1, QStringLiteral("Yem Maddesi %1").arg(j + 1, 3, 10, QLatin1Char('0')));
        row.YMPRICE = cell(5.0 + 75.0 * unit(rng), 3);
        if (j % 5 == 1) row.YMULIMIT = cell(std::max(100.0 * mix[j] + 2.0, 8.0 + 20.0 * unit(rng)), 3);
        if (j % 17 == 3 && mix[j] > 0.01) row.YMLLIMIT = cell(std::floor(100.0 * mix[j] * 0.5 * 1000.0) / 1000.0, 3);
        m.AYMGIR.append(row);
        m.AYMNAMES.append(row.YMNAME.trimmed());
        m.AYMSTOK.append(true);
    }

    auto addRow = [&](int code, const QString& name, const QString& unitText, const QStringList& cells,
                      const QString& fix, const QString& low, const QString& up) {
        BMGIRROW row = BMGIRROW::blank(code, name, unitText);
        row.BMFIX = fix.isEmpty() ? B11() : fix;
        row.BMLLIMIT = low.isEmpty() ? B11() : low;
        row.BMULIMIT = up.isEmpty() ? B11() : up;
        m.ABMGIR.append(row);
        m.ABMNAMES.append(name);
        m.ABMUNITS.append(unitText);
        m.AMATRIS.append(cells);
    };
    auto level = [&](const std::vector<double>& c) {
        double s = 0.0;
        for (int j = 0; j < kFeeds; ++j) s += c[j] * mix[j];
        return s;
    };
    auto cellsOf = [&](const std::vector<double>& c) {
        QStringList cells;
        for (double v : c) cells.append(v == 0.0 ? B11() : cell(v, 4));
        return cells;
    };
    // The values as the file holds them (4 decimals).
    auto rounded = [](std::vector<double> c) {
        for (double& v : c) v = std::round(v * 1e4) / 1e4;
        return c;
    };

    addRow(1, WEIGHTROWNAME, QStringLiteral("Kg"), cellsOf(std::vector<double>(kFeeds, 1.0)), cell(1.0, 4), {}, {});
    std::vector<double> dry(kFeeds);
    for (double& v : dry) v = 85.0 + 10.0 * unit(rng);
    addRow(2, DRYMATTERROWNAME, QStringLiteral("%"), cellsOf(rounded(dry)), {}, {}, {});

    std::vector<std::vector<double>> contents;
    for (int i = 0; i < kNutrients; ++i) {
        const double scale = i % 7 == 0 ? 3000.0 : (i % 3 == 0 ? 40.0 : 2.0);
        std::vector<double> c(kFeeds, 0.0);
        for (int j = 0; j < kFeeds; ++j)
            if (unit(rng) < 0.75) c[j] = scale * unit(rng);
        c = rounded(c);
        contents.push_back(c);
        const double at = level(c);
        QString low, up;
        switch (i % 4) {
        case 0: low = cell(at * 0.97, 4); break;
        case 1: up = cell(at * 1.03, 4); break;
        case 2: low = cell(at * 0.95, 4); up = cell(at * 1.08, 4); break;
        default: break;  // a row without limits: reported, not solved
        }
        addRow(3 + i, QStringLiteral("BM%1").arg(i + 1, 2, 10, QLatin1Char('0')), QStringLiteral("%"), cellsOf(c), {}, low, up);
    }

    // Ratio rows of pairs of nutrients, limits around the mix's ratio.
    const int ratioPairs[4][2] = {{0, 1}, {2, 4}, {5, 6}, {8, 9}};
    for (int r = 0; r < 4; ++r) {
        const int a = ratioPairs[r][0], b = ratioPairs[r][1];
        QStringList cells;
        for (int j = 0; j < kFeeds; ++j) cells.append(ratioCellText(m.AMATRIS[2 + a][j], m.AMATRIS[2 + b][j]));
        const double ratio = level(contents[a]) / level(contents[b]);
        const QString name = ratioRowName(m.ABMNAMES[2 + a], m.ABMNAMES[2 + b]);
        addRow(101 + r, name, RATIOUNIT, cells, {}, r % 2 ? QString() : cell(ratio * 0.9, 4), r % 2 ? cell(ratio * 1.1, 4) : QString());
    }
    m.NEKBMKOD = 104;

    // Group rows: an upper limit above the mix's share of the members.
    for (int g = 0; g < 3; ++g) {
        QList<int> members;
        double share = 0.0;
        for (int j = g; j < kFeeds; j += 9) {
            members.append(j + 1);
            share += mix[j];
        }
        addRow(nextDerivedCode(benchProblem()), QStringLiteral("Grup%1%2").arg(g + 1).arg(GROUPSUFFIX), DERIVEDPERCENTUNIT,
               groupCoefficients(kFeeds, members), {}, {}, cell(100.0 * share + 5.0, 4));
    }
    // Combination rows: two feedstuffs of the mix in the proportion 1:2 (their shares are set so), and
    // a limit on the pair's share.
    for (int k = 0; k < 2; ++k) {
        int first = -1, second = -1;
        for (int j = 10 + 20 * k; j < kFeeds && second < 0; ++j)
            if (mix[j] > 0.0 && m.AYMGIR[j].YMLLIMIT.trimmed().isEmpty() && m.AYMGIR[j].YMULIMIT.trimmed().isEmpty())
                (first < 0 ? first : second) = j;
        const double pair = mix[first] + mix[second];
        mix[first] = pair / 3.0;
        mix[second] = 2.0 * pair / 3.0;
        addRow(nextDerivedCode(benchProblem()), QStringLiteral("Ikili%1%2").arg(k + 1).arg(COMBINATIONSUFFIX), DERIVEDPERCENTUNIT,
               combinationCoefficients(kFeeds, first + 1, QStringLiteral("1"), second + 1, QStringLiteral("2")), {}, {},
               cell(100.0 * pair + 3.0, 4));
    }
    m.APARMS = defaultParameters();
    m.LYMDEG = m.LYMSTOKDEG = m.LBMDEG = m.LMATDEG = m.LPARMCHANGED = true;
}

// Writes the model into a new problem file with the program's writer.
bool writeProblem(const QString& path) {
    QFile::remove(path);
    platform::DbfTable table;
    QString error;
    if (!createProblemDataFile(path, &error) || !table.open(path)) return false;
    PDBFUPDATE writer(benchProblem(), table, [&table] { return table.appendBlank(); });
    table.close();
    return writer.RESULT;
}

// ---- the peer's linear program ---------------------------------------------------------------------------

// The linear program our solver builds from the model, as GLPK's.
glp_prob* glpkProgramOfModel(int* nonzeros) {
    LpBuilder builder(benchProblem());
    if (builder.build() != LpBuildStop::None) return nullptr;
    return modelglpk::toGlpk(builder.program(), nonzeros);
}

// ---- the jobs ----------------------------------------------------------------------------------------------

struct StepTimes {
    std::vector<double> open, solve, full, summary, sum;
};

// The report road's parameters (the dialog answers at once with what it shows), the model update of
// the standard road, then both reports, each timed.
class ShownParameters : public ReportParameterDialog {
public:
    int exec(QWidget*, ProblemModel&, KYPARMGIR_FIELDS&) override { return 1; }
};

class TimedReportSteps : public SolverResultSteps {
public:
    bool windowRoad(OPTIMIZER_REVIZED&) override { return false; }
    bool reportRoad(OPTIMIZER_REVIZED& solver) override {
        if (!PARMGIR(solver)) return false;
        takeReportSolution(solver);
        const auto t0 = Clock::now();
        solver._NRTIPI = 2;
        const bool full = SONUCDOSYA(solver);
        const auto t1 = Clock::now();
        solver._NRTIPI = 1;
        solver._NFORMAT = 2;
        const bool summary = SONUCOZET(solver);
        const auto t2 = Clock::now();
        fullMs = msSince(t0, t1);
        summaryMs = msSince(t1, t2);
        rounds = solver.solution().rounds;
        cost = solver.solution().cost;
        return full && summary;
    }
    double fullMs = 0.0, summaryMs = 0.0, cost = 0.0;
    int rounds = 0;
};

bool ourJob(const QString& path, StepTimes& times, TimedReportSteps& steps) {
    resetProblemModel(benchProblem());
    benchProblem().CPROBFILE = path;
    const auto t0 = Clock::now();
    {
        auto server = std::make_shared<DBSERVERR>(path, true, false, QStringLiteral("DBFCDX"));
        if (server->status() || !server->isOpen()) return false;
        benchProblem().ODATAFILE = std::move(server);
        APRODIZOLUSTUR reader(benchProblem());
        if (reader.RESULT == 0) return false;
        STOKARRAY(benchProblem());
        KAYITLICOZUM(benchProblem());
    }
    const auto t1 = Clock::now();
    bool written = false;
    {
        OPTIMIZER_REVIZED solver(benchProblem(), nullptr, false);
        written = solver.RESULT() == 1;
    }
    const auto t2 = Clock::now();
    benchProblem().ODATAFILE.reset();
    if (!written) return false;
    const double open = msSince(t0, t1);
    const double solve = msSince(t1, t2) - steps.fullMs - steps.summaryMs;
    times.open.push_back(open);
    times.solve.push_back(solve);
    times.full.push_back(steps.fullMs);
    times.summary.push_back(steps.summaryMs);
    times.sum.push_back(open + solve + steps.fullMs + steps.summaryMs);
    return true;
}

struct PeerTimes {
    std::vector<double> read, solve, print, sum;
    int iterations = 0;
    double objective = 0.0;
};

bool peerJob(const QByteArray& mps, const QByteArray& solution, PeerTimes& times) {
    const auto t0 = Clock::now();
    glp_prob* p = glp_create_prob();
    if (glp_read_mps(p, GLP_MPS_FILE, nullptr, mps.constData()) != 0) {
        glp_delete_prob(p);
        return false;
    }
    const auto t1 = Clock::now();
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    const int rc = glp_simplex(p, &parm);
    const auto t2 = Clock::now();
    const int printed = glp_print_sol(p, solution.constData());
    const auto t3 = Clock::now();
    times.iterations = glp_get_it_cnt(p);
    times.objective = glp_get_obj_val(p);
    const bool ok = rc == 0 && glp_get_status(p) == GLP_OPT && printed == 0;
    glp_delete_prob(p);
    times.read.push_back(msSince(t0, t1));
    times.solve.push_back(msSince(t1, t2));
    times.print.push_back(msSince(t2, t3));
    times.sum.push_back(msSince(t0, t3));
    return ok;
}

bool runFormula(const char* name, const QString& problemPath, const QString& folder, int repeats) {
    // The peer's MPS file from the program our solver builds out of the file as read.
    resetProblemModel(benchProblem());
    {
        auto server = std::make_shared<DBSERVERR>(problemPath, true, false, QStringLiteral("DBFCDX"));
        if (server->status() || !server->isOpen()) return false;
        benchProblem().ODATAFILE = std::move(server);
        APRODIZOLUSTUR reader(benchProblem());
        if (reader.RESULT == 0) return false;
        STOKARRAY(benchProblem());
    }
    int nonzeros = 0;
    glp_prob* lp = glpkProgramOfModel(&nonzeros);
    benchProblem().ODATAFILE.reset();
    if (!lp) return false;
    const int rows = glp_get_num_rows(lp), cols = glp_get_num_cols(lp);
    const QByteArray mps = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".mps"));
    const QByteArray solution = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".sol"));
    const int written = glp_write_mps(lp, GLP_MPS_FILE, nullptr, mps.constData());
    glp_delete_prob(lp);
    if (written != 0) return false;

    TimedReportSteps steps;
    ScopedResultSteps installed(&steps);
    ShownParameters dialog;
    ScopedReportParameterDialog installedDialog(&dialog);
    StepTimes ours;
    PeerTimes peer;
    // One unmeasured job of each first (pages, caches, lazy initialisation on both sides).
    if (!ourJob(problemPath, ours, steps) || !peerJob(mps, solution, peer)) return false;
    ours = {};
    peer.read.clear(), peer.solve.clear(), peer.print.clear(), peer.sum.clear();
    for (int r = 0; r < repeats; ++r) {
        const bool oursFirst = r % 2 == 0;
        if (oursFirst && !ourJob(problemPath, ours, steps)) return false;
        if (!peerJob(mps, solution, peer)) return false;
        if (!oursFirst && !ourJob(problemPath, ours, steps)) return false;
    }
    const double open = median(ours.open), solve = median(ours.solve), full = median(ours.full),
                 summary = median(ours.summary);
    const double read = median(peer.read), psolve = median(peer.solve), print = median(peer.print);
    const double sum = open + solve + full + summary, psum = read + psolve + print;
    std::printf("name=%s rows=%d cols=%d nonzeros=%d rounds=%d glpk_iterations=%d objective=%.6f glpk_objective=%.6f "
                "open_ms=%.3f solve_ms=%.3f full_ms=%.3f summary_ms=%.3f sum_ms=%.3f "
                "glpk_read_ms=%.3f glpk_solve_ms=%.3f glpk_print_ms=%.3f glpk_sum_ms=%.3f "
                "ratio=%.2f open_ratio=%.2f solve_ratio=%.2f report_ratio=%.2f one_report_ratio=%.2f\n",
                name, rows, cols, nonzeros, steps.rounds, peer.iterations, steps.cost, peer.objective, open, solve, full,
                summary, sum, read, psolve, print, psum, sum / psum, open / read, solve / psolve, (full + summary) / print,
                (open + solve + full) / psum);
    std::fflush(stdout);
    if (std::fabs(steps.cost - peer.objective) > 1e-6 * std::max(1.0, std::fabs(peer.objective))) {
        std::fprintf(stderr, "%s: the two objectives differ\n", name);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Both peers run in this one process and share its heap. With the C library's default, the top of
    // the heap is given back to the system whenever enough of it is free and asked for again with brk
    // later, so what one peer frees decides how many system calls the other's next steps pay (a change
    // that made our job allocate less made GLPK's solve of the large formula 40 % slower). A fixed trim
    // threshold takes that out of both peers' figures; it is set here, for the measurement, not in the
    // programs.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    QCoreApplication app(argc, argv);
    int repeats = 41;
    std::uint32_t seed = 67;
    QString folder;
    bool keep = false;
    QByteArray only;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--repeats") && i + 1 < argc) repeats = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--dir") && i + 1 < argc) folder = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) seed = static_cast<std::uint32_t>(std::atoll(argv[++i]));
        else if (!std::strcmp(argv[i], "--keep")) keep = true;
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc && (!std::strcmp(argv[i + 1], "large") || !std::strcmp(argv[i + 1], "ornek1")))
            only = argv[++i];
        else {
            std::fprintf(stderr, "usage: formula_job [--repeats N] [--dir FOLDER] [--seed S] [--keep] [--only large|ornek1]\n");
            return 2;
        }
    }
    QTemporaryDir temporary;
    temporary.setAutoRemove(!keep);
    if (folder.isEmpty()) {
        if (!temporary.isValid()) return 1;
        folder = temporary.path();
    }
    glp_term_out(GLP_OFF);
    platform::ScriptedMessageService messages;  // no box is expected; none may block
    platform::ScopedMessageService installedMessages(&messages);

    const QString large = folder + QStringLiteral("/BUYUK.PKD");
    largeFormula(seed);
    if (!writeProblem(large)) {
        std::fprintf(stderr, "the large formula could not be written\n");
        return 1;
    }
    const QString typical = folder + QStringLiteral("/ORNEK1.PKD");
    QFile::remove(typical);
    if (!QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/ORNEK1.PKD"), typical) ||
        !QFile::setPermissions(typical, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)) {
        std::fprintf(stderr, "ORNEK1.PKD not found below %s\n", buildpaths::kDefaultDataDir);
        return 1;
    }
    bool ok = true;
    if (only.isEmpty() || only == "large") ok = runFormula("large", large, folder, repeats) && ok;
    if (only.isEmpty() || only == "ornek1") ok = runFormula("ornek1", typical, folder, repeats) && ok;
    for (const auto& box : messages.shown) std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
    return ok ? 0 : 1;
}
