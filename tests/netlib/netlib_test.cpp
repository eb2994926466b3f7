// The kernel as a general LP solver on the netlib test problems (real programs: degenerate, badly
// scaled and ill-conditioned ones among them). Each problem is read with GLPK's MPS reader, converted to
// the kernel's form and solved with the solver object's settings; the run must end optimal at the
// published optimum (within 1e-6 relative) with a point that meets every row and bound of the original
// program (within 1e-7 relative to 1 + |bound|). The problems are read from ../shared/testdata/netlib
// beside the project (or from the folder FEEDSUITE_NETLIB_DIR names); without it the case is skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/solver/simplex/simplex_kernel.h"
#include "tests/fixtures/lp/mps_lp.h"

namespace {

const std::filesystem::path& netlibDir() {
    static const std::filesystem::path dir = [] {
        if (const char* env = std::getenv("FEEDSUITE_NETLIB_DIR"); env && *env) return std::filesystem::path(env);
        return std::filesystem::path(FEEDSUITE_SOURCE_DIR) / ".." / "shared" / "testdata" / "netlib";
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
    ASSERT_NE(it, optima().end()) << name << " has no optimum in optima.txt";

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
