// Our revised simplex kernel against GLPK's primal simplex on the same generated feed programs, in one
// run: a typical formula (about 40 rows x 60 feedstuffs), the largest single formula (about 100 rows x
// 107 feedstuffs) and a multi-mix program (about 600 rows x 1000 columns). Each iteration solves the
// program with both, from the same plain form (conversion included for both); the benchmark's time is
// ours, and the counters give both times per solve and their ratio (ours / GLPK; below 1 is faster),
// with our rounds and GLPK's iterations per solve (our pricing rule takes more, cheaper, rounds) and
// the factorizations of the basis per solve. Every program runs under two basis forms (see settingsOf).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "core/solver/simplex/simplex_kernel.h"
#include "tests/fixtures/lp/feed_lp.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
    const char* name;
    feedlp::PlainLp lp;
};

feedlp::PlainLp typicalFormula(std::uint32_t seed) {
    return feedlp::feedShapedLp(
        feedlp::FeedShape{.feeds = 60, .nutrients = 25, .ratios = 2, .groups = 3, .combinations = 1, .feedLimits = 7}, seed);
}

feedlp::PlainLp largestFormula(std::uint32_t seed) {
    return feedlp::feedShapedLp(
        feedlp::FeedShape{.feeds = 107, .nutrients = 60, .ratios = 5, .groups = 8, .combinations = 2, .feedLimits = 22},
        seed);
}

feedlp::PlainLp multiMix(std::uint32_t seed) {
    // 10 formulas of 100 feedstuffs and 50 rows, and about 100 stock rows.
    return feedlp::multiMixLp(
        10, feedlp::FeedShape{.feeds = 100, .nutrients = 30, .ratios = 2, .groups = 4, .combinations = 1, .feedLimits = 11},
        seed);
}

// The basis form of a run, range(1): 0 the default (chosen by the number of rows: the explicit inverse
// on single formulas, the factored basis on multi-mix programs), 1 the explicit dense inverse forced
// (the kernel before the factored basis), 2 the factored basis forced.
simplex::KernelSettings settingsOf(const benchmark::State& state) {
    simplex::KernelSettings settings;
    if (state.range(1) == 1) settings.basisForm = simplex::KernelSettings::BasisForm::DenseInverse;
    if (state.range(1) == 2) settings.basisForm = simplex::KernelSettings::BasisForm::Factored;
    return settings;
}

void solveBoth(benchmark::State& state, const feedlp::PlainLp& lp) {
    const simplex::KernelSettings settings = settingsOf(state);
    double ours = 0.0, glpk = 0.0;
    std::int64_t solves = 0, rounds = 0, peerIterations = 0, refactorizations = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        simplex::RevisedSimplex kernel(feedlp::toKernelProblem(lp), settings);
        const simplex::SimplexStatus status = kernel.run();
        const auto t1 = Clock::now();
        glp_prob* p = feedlp::toGlpk(lp);
        const feedlp::GlpkResult peer = feedlp::solveWithGlpk(p, lp.n);
        peerIterations += glp_get_it_cnt(p);
        glp_delete_prob(p);
        const auto t2 = Clock::now();
        const double mine = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(mine);
        ours += mine;
        glpk += std::chrono::duration<double>(t2 - t1).count();
        ++solves;
        rounds += kernel.rounds();
        refactorizations += kernel.refactorizations() + kernel.reinversions();
        if (status != simplex::SimplexStatus::Optimal || peer.status != GLP_OPT ||
            std::fabs(kernel.phase2Objective() - peer.objective) > 1e-6 * std::max(1.0, std::fabs(peer.objective))) {
            state.SkipWithError("the two solvers disagree");
            break;
        }
    }
    if (solves == 0) return;
    state.counters["rows"] = static_cast<double>(lp.rows.size());
    state.counters["cols"] = lp.n;
    state.counters["rounds"] = static_cast<double>(rounds) / solves;
    state.counters["factorizations"] = static_cast<double>(refactorizations) / solves;
    state.counters["glpk_iterations"] = static_cast<double>(peerIterations) / solves;
    state.counters["ours_ms"] = 1e3 * ours / solves;
    state.counters["glpk_ms"] = 1e3 * glpk / solves;
    state.counters["ratio"] = ours / glpk;
}

void BM_TypicalFormula(benchmark::State& state) {
    static const feedlp::PlainLp lp = typicalFormula(static_cast<std::uint32_t>(state.range(0)));
    solveBoth(state, lp);
}

void BM_LargestFormula(benchmark::State& state) {
    static const feedlp::PlainLp lp = largestFormula(static_cast<std::uint32_t>(state.range(0)));
    solveBoth(state, lp);
}

void BM_MultiMix(benchmark::State& state) {
    static const feedlp::PlainLp lp = multiMix(static_cast<std::uint32_t>(state.range(0)));
    solveBoth(state, lp);
}

}  // namespace

// Arguments: the generator's seed, then the basis form (0 default, 1 dense inverse, 2 factored). The
// default's ratio on the multi-mix program against the dense inverse's is the gain of the factored basis.
BENCHMARK(BM_TypicalFormula)->Args({11, 0})->Args({11, 2})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargestFormula)->Args({12, 0})->Args({12, 2})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiMix)->Args({13, 0})->Args({13, 1})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
