// The set solver's linear program on realistic sets of 5, 10 and 20 formulas over one pool of 107 raw
// materials (tests/fixtures/multimix/set_fixture.h), built by the set solver's own model building and
// solved by our kernel and by GLPK's simplex in the same run. One line per set:
//   formulas=N rows= cols= ours_ms= glpk_ms= rounds= iterations= ratio=
// with the medians of the solves (ms per solve), our rounds and GLPK's iterations, and ratio = ours / glpk.
// Optima that differ beyond 1e-9 relative end the run with status 1.
//
// Usage: set_solve [repeats (default 5)] [seed (default 1)]
#include <glpk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/solver/simplex/simplex_kernel.h"
#include "multimix/mb_optimizer.h"
#include "multimix/multimix_state.h"
#include "tests/fixtures/lp/model_glpk.h"
#include "tests/fixtures/multimix/set_fixture.h"

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1u;
    glp_term_out(GLP_OFF);
    int failures = 0;
    for (int formulas : {5, 10, 20}) {
        multimix::resetMultiMixState();
        setfixture::randomSet(formulas, seed * 1000u + static_cast<unsigned>(formulas)).install();
        const multimix::SetProgram program = multimix::MB_ROPTIMIZER::MODEL(multimix::multiMixState());
        const LinearProgram& lp = program.lp;
        const simplex::KernelProblem problem = lp.kernelProblem();

        std::vector<double> ours, theirs;
        double ourObjective = 0.0, glpkObjective = 0.0;
        int rounds = 0, iterations = 0;
        bool ourOptimum = true, glpkOptimum = true;
        for (int r = 0; r < repeats; ++r) {
            simplex::KernelProblem copy = problem;
            auto start = std::chrono::steady_clock::now();
            simplex::RevisedSimplex kernel(std::move(copy));
            kernel.run();
            ours.push_back(msSince(start));
            ourOptimum = ourOptimum && kernel.status() == simplex::SimplexStatus::Optimal;
            rounds = kernel.rounds();
            ourObjective = kernel.phase2Objective();

            glp_prob* g = modelglpk::toGlpk(lp);
            glp_smcp parm;
            glp_init_smcp(&parm);
            parm.msg_lev = GLP_MSG_OFF;
            start = std::chrono::steady_clock::now();
            const int rc = glp_simplex(g, &parm);
            theirs.push_back(msSince(start));
            glpkOptimum = glpkOptimum && rc == 0 && glp_get_status(g) == GLP_OPT;
            glpkObjective = glp_get_obj_val(g);
            iterations = glp_get_it_cnt(g);
            glp_delete_prob(g);
        }
        const double oursMs = median(ours);
        const double glpkMs = median(theirs);
        std::printf("formulas=%d rows=%d cols=%d ours_ms=%.2f glpk_ms=%.2f rounds=%d iterations=%d ratio=%.2f\n",
                    formulas, lp.rows(), lp.cols(), oursMs, glpkMs, rounds, iterations, oursMs / glpkMs);
        const double gap = std::fabs(ourObjective - glpkObjective) / std::max(1.0, std::fabs(glpkObjective));
        if (!ourOptimum || !glpkOptimum || gap > 1e-9) {
            std::printf("  optima differ: ours %.12g (%s), glpk %.12g (%s)\n", ourObjective,
                        ourOptimum ? "optimal" : "not optimal", glpkObjective, glpkOptimum ? "optimal" : "not optimal");
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
