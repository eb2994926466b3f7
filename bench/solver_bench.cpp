// Our revised simplex kernel against GLPK's primal simplex on the same generated feed programs, in one
// run: a typical formula (about 40 rows x 60 feedstuffs), the largest single formula (about 100 rows x
// 107 feedstuffs) and a multi-mix program (about 600 rows x 1000 columns). Each iteration solves the
// program with both, from the same plain form (conversion included for both); the benchmark's time is
// ours, and the counters give both times per solve and their ratio (ours / GLPK; below 1 is faster),
// with our rounds and GLPK's iterations per solve (our pricing rule takes more, cheaper, rounds).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "core/simplex/simplex_kernel.h"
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

void solveBoth(benchmark::State& state, const feedlp::PlainLp& lp) {
    double ours = 0.0, glpk = 0.0;
    std::int64_t solves = 0, rounds = 0, peerIterations = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        simplex::RevisedSimplex kernel(feedlp::toKernelProblem(lp));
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

BENCHMARK(BM_TypicalFormula)->Arg(11)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargestFormula)->Arg(12)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiMix)->Arg(13)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
