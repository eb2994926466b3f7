// Memory the kernel asks for while it solves, counted by an allocation counter (the global operator
// new of this test program counts the calls and bytes of the thread that switched it on, and so do the
// C library's allocation functions, through which Qt's containers allocate: tests/fixtures/malloc_count.h):
// a round asks for nothing, and a whole solve of a formula, after a first one of the same size, asks for
// a few small vectors but not for the explicit inverse again.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <cstddef>
#include <cstdlib>
#include <new>
#include <thread>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/problem/problem_reader.h"
#include "core/solver/lp_builder.h"
#include "core/solver/optimizer_revized.h"
#include "core/solver/simplex/simplex_kernel.h"
#include "platform/dbf/dbf_table.h"
#include "tests/fixtures/lp/feed_lp.h"
#include "tests/fixtures/malloc_count.h"

namespace {
namespace simplex_allocation_test {

namespace {

struct AllocationCount {
    bool on = false;
    std::size_t calls = 0;
    std::size_t bytes = 0;
};

AllocationCount& counter() {
    thread_local AllocationCount c;
    return c;
}

void* counted(std::size_t size) {
    AllocationCount& c = counter();
    if (c.on) {
        ++c.calls;
        c.bytes += size;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

// Counts the allocations of the calls made while it lives.
class Counting {
public:
    Counting() {
        counter() = AllocationCount{};
        counter().on = true;
    }
    ~Counting() { counter().on = false; }
    std::size_t calls() const { return counter().calls; }
    std::size_t bytes() const { return counter().bytes; }
};

}  // namespace
}  // namespace simplex_allocation_test
}  // namespace

// Replaced for the whole test program, so they stand outside every namespace.
void* operator new(std::size_t size) { return simplex_allocation_test::counted(size); }
void* operator new[](std::size_t size) { return simplex_allocation_test::counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return simplex_allocation_test::counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return simplex_allocation_test::counted(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {
namespace simplex_allocation_test {

namespace {

struct SolveCounts {
    simplex::SimplexStatus status = simplex::SimplexStatus::Running;
    int rounds = 0;
    int rows = 0;
    std::size_t solveCalls = 0, solveBytes = 0;  // construction and every round
    std::size_t roundCalls = 0;                  // the rounds after the first
};

SolveCounts countedSolve(const simplex::KernelProblem& problem) {
    simplex::KernelProblem copy = problem;  // the caller's program, not the kernel's memory
    SolveCounts s;
    Counting solve;
    simplex::RevisedSimplex kernel(std::move(copy));
    kernel.step();
    const std::size_t afterFirstRound = solve.calls();
    kernel.run();
    s.solveCalls = solve.calls();
    s.solveBytes = solve.bytes();
    s.roundCalls = s.solveCalls - afterFirstRound;
    s.status = kernel.status();
    s.rounds = kernel.rounds();
    s.rows = kernel.rows();
    return s;
}

// The program of the shipped example with the most LP entries (rows x columns).
simplex::KernelProblem largestShippedFormula(QString* which) {
    simplex::KernelProblem best;
    std::size_t bestSize = 0;
    for (const char* name : {"ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD", "ORNEK4.PKD", "ORNEK5.PKD"}) {
        resetProblemModel();
        platform::DbfTable table;
        if (!table.open(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + QLatin1String(name), platform::DbfShare::Shared,
                        platform::DbfAccess::ReadOnly))
            continue;
        APRODIZOLUSTUR reader(problemModel(), table);
        if (reader.RESULT != 1) continue;
        LpBuilder builder(problemModel());
        if (builder.build() != LpBuildStop::None) continue;
        const std::size_t size = static_cast<std::size_t>(builder.program().rows()) * builder.program().cols();
        if (size > bestSize) {
            bestSize = size;
            best = builder.program().kernelProblem();
            *which = QLatin1String(name);
        }
    }
    resetProblemModel();
    return best;
}

}  // namespace

TEST(SolverKernelAllocations, RoundsAskForNothingAndASolveOfTheSameSizeForLittle) {
    QString shipped;
    const simplex::KernelProblem example = largestShippedFormula(&shipped);
    ASSERT_GT(example.A.rows(), 0) << "no shipped example could be read from " << buildpaths::kDefaultDataDir;
    const struct {
        std::string what;
        simplex::KernelProblem problem;
    } cases[] = {
        {"shipped " + shipped.toStdString(), example},
        {"largest formula",
         feedlp::toKernelProblem(feedlp::feedShapedLp(
             feedlp::FeedShape{.feeds = 107, .nutrients = 60, .ratios = 5, .groups = 8, .combinations = 2, .feedLimits = 22},
             12))},
    };
    for (const auto& c : cases) {
        // Both solves on a thread of their own: the first finds no room kept from what this thread
        // solved before (a larger program would leave enough for it), the second the first one's.
        SolveCounts first, again;
        std::thread t([&] {
            first = countedSolve(c.problem);
            again = countedSolve(c.problem);
        });
        t.join();
        ASSERT_EQ(first.status, simplex::SimplexStatus::Optimal) << c.what;
        ASSERT_EQ(again.status, simplex::SimplexStatus::Optimal) << c.what;
        ASSERT_GT(again.rounds, 5) << c.what;
        EXPECT_EQ(again.roundCalls, 0u) << c.what << ": allocations in " << again.rounds - 1 << " rounds";
        // A few dozen vectors of m or n entries, whatever the number of rounds; the m x m inverse comes
        // from the first solve.
        const std::size_t m = static_cast<std::size_t>(again.rows);
        EXPECT_LE(again.solveCalls, 64u) << c.what;
        EXPECT_LE(again.solveBytes + m * m * sizeof(double), first.solveBytes) << c.what << ": the inverse was allocated again";
    }
}

namespace {

// What a whole solve of the single-mix program leaves (the solution it keeps), and the calls to the
// heap of the solving thread while it ran.
struct WholeSolve {
    bool read = false;
    SolverSolution solution;
    std::size_t calls = 0;        // operator new
    std::size_t heapCalls = 0;    // the C library's allocations (operator new's among them)
};

WholeSolve wholeSolve(const char* example) {
    WholeSolve w;
    resetProblemModel();
    platform::DbfTable table;
    if (!table.open(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + QLatin1String(example), platform::DbfShare::Shared,
                    platform::DbfAccess::ReadOnly))
        return w;
    APRODIZOLUSTUR reader(problemModel(), table);
    if (reader.RESULT != 1) return w;
    w.read = true;
    Counting counting;
    malloccount::Counting heap;
    {
        const OPTIMIZER_REVIZED solver(problemModel(), nullptr, true);
        counter().on = false;  // the test's own copy is not the solve's
        malloccount::thisThread().on = false;
        w.solution = solver.solution();
        counter().on = true;
        malloccount::thisThread().on = true;
    }
    w.calls = counting.calls();
    w.heapCalls = heap.calls();
    return w;
}

void expectSameSolution(const SolverSolution& a, const SolverSolution& b, const std::string& what) {
    EXPECT_EQ(a.status, b.status) << what;
    EXPECT_EQ(a.rounds, b.rounds) << what;
    EXPECT_EQ(a.cost, b.cost) << what;  // bit for bit
    EXPECT_EQ(a.share, b.share) << what;
    EXPECT_EQ(a.basicRow, b.basicRow) << what;
    EXPECT_EQ(a.columnCost, b.columnCost) << what;
    EXPECT_EQ(a.reducedCost, b.reducedCost) << what;
    EXPECT_EQ(a.ABASIS, b.ABASIS) << what;
    EXPECT_EQ(a.AXB, b.AXB) << what;
    EXPECT_EQ(a.ACB, b.ACB) << what;
    EXPECT_EQ(a.ANONBASIC, b.ANONBASIC) << what;
    EXPECT_EQ(a.ARCOST, b.ARCOST) << what;
    EXPECT_EQ(a.API, b.API) << what;
    EXPECT_EQ(a.AYMADI, b.AYMADI) << what;
    EXPECT_EQ(a.ABMADI, b.ABMADI) << what;
    EXPECT_EQ(a.ASINTIPI, b.ASINTIPI) << what;
    EXPECT_EQ(a.ABMLIMORJ, b.ABMLIMORJ) << what;
    EXPECT_EQ(a.ABMKODU, b.ABMKODU) << what;
    EXPECT_EQ(a.ASINSIZMAT, b.ASINSIZMAT) << what;
}

}  // namespace

// A solve keeps the room of its program, kernel and solution lists for the next solve on its thread:
// the next one must come out the same whatever ran before it (a larger or smaller program, the same
// one), and a formula solved again must ask the heap for far less than on a thread that never solved.
TEST(SolverKernelAllocations, AWholeSolveComesOutTheSameAfterAnyOtherAndAsksForLittleAgain) {
    const char* examples[] = {"ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD", "ORNEK4.PKD", "ORNEK5.PKD"};
    // Each example first on a thread of its own, where nothing is kept yet.
    std::vector<WholeSolve> fresh;
    for (const char* example : examples) {
        std::thread t([&] { fresh.push_back(wholeSolve(example)); });
        t.join();
    }
    int solved = 0;
    for (const WholeSolve& f : fresh) solved += f.read && f.solution.optimal ? 1 : 0;
    ASSERT_GE(solved, 2) << "the shipped examples could not be read from " << buildpaths::kDefaultDataDir;
    // Then on this thread, forwards and backwards, each after another one and after itself.
    for (const bool backwards : {false, true}) {
        for (std::size_t k = 0; k < std::size(examples); ++k) {
            const std::size_t e = backwards ? std::size(examples) - 1 - k : k;
            if (!fresh[e].read) continue;
            const std::string what = std::string(examples[e]) + (backwards ? ", backwards" : ", forwards");
            const WholeSolve after = wholeSolve(examples[e]);
            ASSERT_TRUE(after.read) << what;
            expectSameSolution(after.solution, fresh[e].solution, what + " after another example");
            const WholeSolve again = wholeSolve(examples[e]);
            expectSameSolution(again.solution, fresh[e].solution, what + " after itself");
            EXPECT_LE(again.calls * 4, fresh[e].calls) << what << ": " << again.calls << " calls again, " << fresh[e].calls
                                                      << " on a fresh thread";
            if (malloccount::mallocCountAvailable) {
                // Qt's lists allocate through malloc: they must keep their room as the vectors do.
                EXPECT_GE(again.heapCalls, again.calls) << what << ": operator new comes through malloc";
                EXPECT_LE(again.heapCalls * 4, fresh[e].heapCalls)
                    << what << ": " << again.heapCalls << " heap calls again, " << fresh[e].heapCalls << " on a fresh thread";
                EXPECT_LE(again.heapCalls, 16u) << what;
            }
        }
    }
    resetProblemModel();
}

}  // namespace simplex_allocation_test
}  // namespace
