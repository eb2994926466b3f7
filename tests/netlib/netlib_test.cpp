// The kernel as a general LP solver on the netlib test problems (real programs: degenerate, badly
// scaled and ill-conditioned ones among them). Each problem is read with GLPK's MPS reader, converted to
// the kernel's form and solved with the solver object's settings; the run must end optimal at the
// published optimum (within 1e-6 relative) with a point that meets every row and bound of the original
// program (within 1e-7 relative to 1 + |bound|). The problems are read from ../shared/testdata/netlib
// beside the project (or from the folder FEEDSUITE_NETLIB_DIR names); without it the case is skipped.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/solver/simplex/simplex_kernel.h"
#include "tests/fixtures/lp/mps_lp.h"

namespace {

const std::filesystem::path& netlibDir() {
    static const std::filesystem::path dir = [] {
        if (const char* env = std::getenv("FEEDSUITE_NETLIB_DIR"); env && *env) return std::filesystem::path(env);
        return std::filesystem::path(buildpaths::kSourceDir) / ".." / "shared" / "testdata" / "netlib";
    }();
    return dir;
}

// name -> optimum, from optima.txt; empty when the folder is missing.
const std::map<std::string, double>& optima() {
    static const std::map<std::string, double> table = [] {
        std::map<std::string, double> t;
        std::ifstream in(netlibDir() / "optima.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            std::string name;
            double value = 0.0;
            if (fields >> name >> value) t[name] = value;
        }
        return t;
    }();
    return table;
}

class NetlibProblem : public ::testing::TestWithParam<std::string> {};

TEST_P(NetlibProblem, SolvesToThePublishedOptimumWithoutBreakingARow) {
    const std::string name = GetParam();
    const std::filesystem::path file = netlibDir() / (name + ".mps.gz");
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "netlib test data not found at " << file.string() << " (../shared/testdata/netlib)";
    const auto it = optima().find(name);
    ASSERT_TRUE(it != optima().end()) << name << " has no optimum in optima.txt";

    mpslp::GlpProb orig = mpslp::readMps(file.string());
    ASSERT_TRUE(orig) << "cannot read " << file.string();
    const mpslp::ConvertedLp lp = mpslp::convert(orig.get());
    simplex::RevisedSimplex kernel(mpslp::toKernelProblem(lp));
    ASSERT_EQ(kernel.run(), simplex::SimplexStatus::Optimal) << name << " after " << kernel.rounds() << " rounds";
    EXPECT_TRUE(kernel.optimal());

    std::vector<double> xc = kernel.columnValues();
    xc.resize(lp.n);
    const std::vector<double> x = mpslp::originalValues(lp, xc);
    const double objective = mpslp::originalObjective(orig.get(), x);
    EXPECT_LE(std::fabs(objective - it->second), 1e-6 * std::max(1.0, std::fabs(it->second)))
        << name << ": objective " << objective << ", published " << it->second;
    EXPECT_LE(mpslp::originalViolation(orig.get(), x), 1e-7) << name;
    // The kernel's own objective (converted program) agrees with the point it reports.
    EXPECT_NEAR(kernel.phase2Objective() + lp.costShift, objective, 1e-7 * std::max(1.0, std::fabs(objective))) << name;
}

// Degenerate programs from 250 rows perturb their basic values in phase 1. A perturbation moves the
// basic values off their bounds but leaves the artificial columns where they are: lifting one off 0
// would give phase 1 one more value to bring back. So the step in which a perturbation is applied
// never raises the sum of the artificial columns (phase 1's objective; the kernel's scaling keeps that
// sum in the program's units), and each run still ends at the published optimum.
TEST(NetlibPhase1, APerturbationLeavesTheArtificialColumnsWhereTheyAre) {
    int perturbingSteps = 0;
    for (const std::string name : {"ship08l", "tuff", "standata"}) {
        const std::filesystem::path file = netlibDir() / (name + ".mps.gz");
        if (!std::filesystem::exists(file)) GTEST_SKIP() << "netlib test data not found at " << file.string();
        mpslp::GlpProb orig = mpslp::readMps(file.string());
        ASSERT_TRUE(orig) << "cannot read " << file.string();
        const mpslp::ConvertedLp lp = mpslp::convert(orig.get());
        simplex::KernelProblem problem = mpslp::toKernelProblem(lp);
        const std::vector<std::uint8_t> artificial = problem.artificial;
        // From the slack start: from their crash basis these programs spend phase 1 in the repair
        // phase, which this case does not look at.
        simplex::KernelSettings slackStart;
        slackStart.crashBasis = false;
        simplex::RevisedSimplex kernel(std::move(problem), slackStart);
        ASSERT_GE(kernel.rows(), kernel.settings().largeFromRows) << name;
        auto artificialSum = [&] {
            double sum = 0.0;
            for (int i = 0; i < kernel.rows(); ++i)
                if (artificial[kernel.basis()[i]]) sum += kernel.basicValues()[i];
            return sum;
        };
        while (kernel.status() == simplex::SimplexStatus::Running) {
            const bool phase1 = kernel.inPhase1() && !kernel.repairing();
            const int perturbations = kernel.perturbations();
            const double before = phase1 ? artificialSum() : 0.0;
            kernel.step();
            if (!phase1 || kernel.perturbations() == perturbations) continue;
            ++perturbingSteps;
            EXPECT_LE(artificialSum(), before + 1e-9 * (1.0 + before)) << name << ", round " << kernel.rounds();
        }
        ASSERT_EQ(kernel.status(), simplex::SimplexStatus::Optimal) << name;
        std::vector<double> xc = kernel.columnValues();
        xc.resize(lp.n);
        const double objective = mpslp::originalObjective(orig.get(), mpslp::originalValues(lp, xc));
        const double published = optima().at(name);
        EXPECT_LE(std::fabs(objective - published), 1e-6 * std::max(1.0, std::fabs(published))) << name;
    }
    EXPECT_GT(perturbingSteps, 0);  // the programs do perturb in phase 1
}

// The perturbation's shifts come from its seed (KernelSettings::perturbationSeed): the same seed takes
// the same path, another seed other shifts, and the run ends at the published optimum whatever the seed
// (the benchmarks compare changes of the degenerate path over several seeds).
TEST(NetlibPerturbation, TheSeedDecidesTheShiftsAndEverySeedEndsAtTheOptimum) {
    const std::string name = "ship08l";
    const std::filesystem::path file = netlibDir() / (name + ".mps.gz");
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "netlib test data not found at " << file.string();
    mpslp::GlpProb orig = mpslp::readMps(file.string());
    ASSERT_TRUE(orig) << "cannot read " << file.string();
    const mpslp::ConvertedLp lp = mpslp::convert(orig.get());
    struct Run {
        std::vector<double> afterFirstPerturbation;  // the basic values right after it
        int rounds = 0;
    };
    auto run = [&](unsigned seed) {
        simplex::KernelSettings settings;
        settings.perturbationSeed = seed;
        simplex::RevisedSimplex kernel(mpslp::toKernelProblem(lp), settings);
        Run r;
        while (kernel.status() == simplex::SimplexStatus::Running) {
            const int before = kernel.perturbations();
            kernel.step();
            if (r.afterFirstPerturbation.empty() && kernel.perturbations() > before)
                r.afterFirstPerturbation = kernel.basicValues();
        }
        EXPECT_EQ(kernel.status(), simplex::SimplexStatus::Optimal) << "seed " << seed;
        std::vector<double> xc = kernel.columnValues();
        xc.resize(lp.n);
        const std::vector<double> x = mpslp::originalValues(lp, xc);
        const double objective = mpslp::originalObjective(orig.get(), x);
        const double published = optima().at(name);
        EXPECT_LE(std::fabs(objective - published), 1e-6 * std::max(1.0, std::fabs(published))) << "seed " << seed;
        EXPECT_LE(mpslp::originalViolation(orig.get(), x), 1e-7) << "seed " << seed;
        r.rounds = kernel.rounds();
        return r;
    };
    const unsigned defaultSeed = simplex::KernelSettings{}.perturbationSeed;
    const Run first = run(defaultSeed);
    const Run again = run(defaultSeed);
    ASSERT_FALSE(first.afterFirstPerturbation.empty()) << name << " does not perturb";
    EXPECT_EQ(again.rounds, first.rounds);
    EXPECT_TRUE(again.afterFirstPerturbation == first.afterFirstPerturbation) << "the same seed shifts otherwise";
    for (const unsigned seed : {1u, 2u}) {
        const Run other = run(seed);
        ASSERT_FALSE(other.afterFirstPerturbation.empty()) << "seed " << seed;
        EXPECT_TRUE(other.afterFirstPerturbation != first.afterFirstPerturbation) << "seed " << seed << " shifts as the default";
    }
}

std::vector<std::string> problemNames() {
    std::vector<std::string> names;
    for (const auto& [name, value] : optima()) names.push_back(name);
    if (names.empty()) names.push_back("netlib_folder_missing");
    return names;
}

std::string caseName(const ::testing::TestParamInfo<std::string>& info) {
    std::string s = info.param;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Netlib, NetlibProblem, ::testing::ValuesIn(problemNames()), caseName);

}  // namespace
