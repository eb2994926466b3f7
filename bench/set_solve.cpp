// The set solver's linear program on realistic sets of formulas over one pool of 107 raw materials
// (tests/fixtures/set/set_fixture.h), built by the set solver's own model building and solved by
// our kernel and by GLPK's simplex in the same run. One line per set:
//   formulas=N rows= cols= nonzeros= build_ms= build_mb= rss_mb= ours_ms= glpk_ms= rounds= iterations=
//   refactorizations= solve_mb= glpk_solve_mb= ratio=
// build_ms and build_mb: installing the set (formula objects, AUGMENTATION, PAAGBIRCARP, DPOSTINIT_YA)
// and building its program (MB_ROPTIMIZER::MODEL and the kernel's problem): the time and the peak of
// the heap above what was in use before (MB); rss_mb the process's resident memory after it.
// ours_ms and glpk_ms are medians of the solves (ms per solve, each side's problem made before its
// clock starts), with our rounds and refactorizations and GLPK's iterations; solve_mb and glpk_solve_mb
// each solve's own peak of the heap above what was in use when it started (MB, the largest over the
// repeats); ratio = ours / glpk. The two solvers run alternately. Optima that differ beyond 1e-9
// relative end the run with status 1.
//
// Usage: set_solve [repeats (default 5)] [seed (default 1)] [--formulas 5,10,20 (the default)]
#include <glpk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/set/mb_optimizer.h"
#include "core/set/multimix_state.h"
#include "core/solver/simplex/simplex_kernel.h"
#include "phase_rounds.h"
#include "tests/fixtures/lp/model_glpk.h"
#include "tests/fixtures/malloc_count.h"
#include "tests/fixtures/set/set_fixture.h"

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// The heap's peak above `before` since the last reset, in MB.
double peakAbove(std::size_t before) {
    const std::size_t peak = malloccount::peak();
    return megabytes(peak > before ? peak - before : 0);
}

// The process's resident memory now (VmRSS), in MB.
double residentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

std::vector<int> parseSizes(const char* text) {
    std::vector<int> sizes;
    for (const char* p = text; *p;) {
        const int n = std::atoi(p);
        if (n > 0) sizes.push_back(n);
        const char* comma = std::strchr(p, ',');
        if (!comma) break;
        p = comma + 1;
    }
    return sizes;
}

}  // namespace

int main(int argc, char** argv) {
    int repeats = 5;
    unsigned seed = 1u;
    std::vector<int> sizes = {5, 10, 20};
    int positional = 0;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--formulas") == 0 && a + 1 < argc) {
            sizes = parseSizes(argv[++a]);
        } else if (positional == 0) {
            repeats = std::max(1, std::atoi(argv[a]));
            ++positional;
        } else if (positional == 1) {
            seed = static_cast<unsigned>(std::atoi(argv[a]));
            ++positional;
        }
    }
    glp_term_out(GLP_OFF);
    // SET_SOLVE_REFACTOR=N factorizes our basis afresh every N pivots instead of when the update has
    // outgrown its worth (for comparison).
    simplex::KernelSettings settings;
    if (const char* every = std::getenv("SET_SOLVE_REFACTOR")) {
        settings.refactorInterval = std::max(0, std::atoi(every));
        settings.refactorOnGrowth = false;
    }
    // SET_SOLVE_CRASH=0 starts our run from the slack and artificial columns; SET_SOLVE_PEER=0 leaves
    // GLPK's solve out (for profiles of ours); SET_SOLVE_MPS=FOLDER writes each set's program there as
    // free MPS (set_s<seed>_f<formulas>.mps); SET_SOLVE_VERBOSE=1 adds a line per set with the rounds
    // of phase 1 and of the repair phase, perturbations and repairs.
    if (const char* crash = std::getenv("SET_SOLVE_CRASH")) settings.crashBasis = std::atoi(crash) != 0;
    const bool peer = !std::getenv("SET_SOLVE_PEER") || std::atoi(std::getenv("SET_SOLVE_PEER")) != 0;
    const bool verbose = std::getenv("SET_SOLVE_VERBOSE") && std::atoi(std::getenv("SET_SOLVE_VERBOSE")) != 0;
    int failures = 0;
    for (int formulas : sizes) {
        multimix::MultiMixState state;  // the set of this size, gone before the next one is made
        // The set's description is made before the count starts: it stands for the files a set is read from.
        const setfixture::GeneratedSet set = setfixture::randomSet(formulas, seed * 1000u + static_cast<unsigned>(formulas));
        const std::size_t beforeBuild = malloccount::inUse();
        malloccount::resetPeak();
        auto start = std::chrono::steady_clock::now();
        set.install(state);
        const multimix::SetProgram program = multimix::MB_ROPTIMIZER::MODEL(state);
        const LinearProgram& lp = program.lp;
        const simplex::KernelProblem problem = lp.kernelProblem();
        const double buildMs = msSince(start);
        const double buildMb = peakAbove(beforeBuild);
        const double rssMb = residentMb();

        if (const char* folder = std::getenv("SET_SOLVE_MPS")) {
            // The program as GLPK gets it, in free MPS, for other tools (lp_check, glpsol).
            glp_prob* g = modelglpk::toGlpk(lp);
            const std::string path = std::string(folder) + "/set_s" + std::to_string(seed) + "_f" + std::to_string(formulas) + ".mps";
            glp_write_mps(g, GLP_MPS_FILE, nullptr, path.c_str());
            glp_delete_prob(g);
        }
        std::vector<double> ours, theirs;
        double ourObjective = 0.0, glpkObjective = 0.0, solveMb = 0.0, glpkSolveMb = 0.0;
        int rounds = 0, iterations = 0, refactorizations = 0;
        bool ourOptimum = true, glpkOptimum = true;
        for (int r = 0; r < repeats; ++r) {
            {
                simplex::KernelProblem copy = problem;
                const std::size_t before = malloccount::inUse();
                malloccount::resetPeak();
                start = std::chrono::steady_clock::now();
                simplex::RevisedSimplex kernel(std::move(copy), settings);
                kernel.run();
                ours.push_back(msSince(start));
                solveMb = std::max(solveMb, peakAbove(before));
                ourOptimum = ourOptimum && kernel.status() == simplex::SimplexStatus::Optimal;
                rounds = kernel.rounds();
                refactorizations = kernel.refactorizations() + kernel.reinversions();
                ourObjective = kernel.phase2Objective();
            }

            if (!peer) continue;
            glp_prob* g = modelglpk::toGlpk(lp);
            glp_smcp parm;
            glp_init_smcp(&parm);
            parm.msg_lev = GLP_MSG_OFF;
            const std::size_t before = malloccount::inUse();
            malloccount::resetPeak();
            start = std::chrono::steady_clock::now();
            const int rc = glp_simplex(g, &parm);
            theirs.push_back(msSince(start));
            glpkSolveMb = std::max(glpkSolveMb, peakAbove(before));
            glpkOptimum = glpkOptimum && rc == 0 && glp_get_status(g) == GLP_OPT;
            glpkObjective = glp_get_obj_val(g);
            iterations = glp_get_it_cnt(g);
            glp_delete_prob(g);
        }
        const double oursMs = median(ours);
        const double glpkMs = peer ? median(theirs) : 0.0;
        std::printf("formulas=%d rows=%d cols=%d nonzeros=%zu build_ms=%.1f build_mb=%.1f rss_mb=%.0f ours_ms=%.2f "
                    "glpk_ms=%.2f rounds=%d iterations=%d refactorizations=%d solve_mb=%.1f glpk_solve_mb=%.1f "
                    "ratio=%.2f\n",
                    formulas, lp.rows(), lp.cols(), problem.A.nonZeros(), buildMs, buildMb, rssMb, oursMs, glpkMs, rounds,
                    iterations, refactorizations, solveMb, glpkSolveMb, oursMs / glpkMs);
        if (verbose) {
            simplex::KernelProblem copy = problem;
            simplex::RevisedSimplex kernel(std::move(copy), settings);
            const benchphases::PhaseRounds phases = benchphases::runCountingPhases(kernel);
            std::printf("  phase1_rounds=%d repair_rounds=%d crashed_rows=%d crash_abandoned=%d perturbations=%d "
                        "repairs=%d reinversions=%d degenerate=%d pivots=%d objective=%.12g\n",
                        phases.phase1, phases.repair, kernel.crashedRows(), kernel.crashAbandoned() ? 1 : 0,
                        kernel.perturbations(), kernel.repairs(), kernel.reinversions(), kernel.degeneratePivots(), kernel.pivots(), kernel.phase2Objective());
        }
        std::fflush(stdout);
        if (!peer) {
            if (!ourOptimum) {
                std::printf("  no optimum: ours %.12g\n", ourObjective);
                ++failures;
            }
            continue;
        }
        const double gap = std::fabs(ourObjective - glpkObjective) / std::max(1.0, std::fabs(glpkObjective));
        if (!ourOptimum || !glpkOptimum || gap > 1e-9) {
            std::printf("  optima differ: ours %.12g (%s), glpk %.12g (%s)\n", ourObjective,
                        ourOptimum ? "optimal" : "not optimal", glpkObjective, glpkOptimum ? "optimal" : "not optimal");
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
