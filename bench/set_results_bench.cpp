// The taking of a set solve's results (MB_ROPTIMIZER::takeResult, what AUTOSOLUTION keeps: the texts of
// every column, nutrient row and coupling row, the point's cost and the shadow prices of the upper limits
// of two-sided rows) on sets of 50 and of 1,000 formulas, measured in one run. The formulas are copies of
// the shipped example formulas that hold a saved solution, in turn, each feedstuff price moved by a
// seeded factor of 0.8-1.2, with upper stock limits at the saved use of every second raw material (as
// bench/set_program makes its sets); each set is solved once before its results are timed. The results
// of a formula come from its own rows and columns, so the cost per formula stays about the same however
// many formulas the set holds; so does the taking of them into the set (applySetSolution, the second
// pass). For each pass the last lines print the cost per formula at the largest size over that at the
// smallest (at most 3).
//
// Usage: set_results_bench [benchmark flags]; SET_RESULTS_SIZES=50,200,800,1000 times other sizes (the
// ratio is taken between the smallest and the largest).
#include <benchmark/benchmark.h>
#include "tests/common/build_paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "core/set/aggregate_table.h"
#include "core/set/augmentation.h"
#include "core/set/formula_object.h"
#include "core/set/mb_optimizer.h"
#include "core/set/multimix_state.h"
#include "core/set/set_file.h"
#include "core/set/set_solution.h"
#include "core/solver/simplex/simplex_kernel.h"
#include "core/text/number_text.h"
#include "per_formula_reporter.h"
#include "platform/message_service.h"

namespace {

using namespace multimix;

// The shipped example formulas that hold a saved solution, read once from a copy of their files.
QList<std::shared_ptr<SFORMULAREAD>>& examples() {
    static QList<std::shared_ptr<SFORMULAREAD>> read;
    return read;
}

bool readExamples(const QString& folder) {
    const QDir shipped(buildpaths::path(buildpaths::kDefaultDataDir, "/Data"));
    for (const QString& name : shipped.entryList({QStringLiteral("ORNEK?.PKD")}, QDir::Files, QDir::Name)) {
        const QString copy = folder + QLatin1Char('/') + name;
        if (!QFile::copy(shipped.filePath(name), copy)) return false;
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    }
    ProgramState folders;
    folders.CDATADIR = folder;
    startProgramState(folders);
    ProblemModel working;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("ORNEK?.PKD")}, QDir::Files, QDir::Name)) {
        if (!savedSolutionInFile(name).value_or(false)) continue;
        auto formula = std::make_shared<SFORMULAREAD>(working, nullptr, name, name.left(name.size() - 4));
        if (formula->RESULT == 1) examples().append(std::move(formula));
    }
    return !examples().isEmpty();
}

// A set of `formulas` copies of the examples, its augmented problem and all-formulas table built as the
// set's open builds them, with shared upper stock limits.
void makeSet(MultiMixState& s, int formulas) {
    std::mt19937 rng(static_cast<unsigned>(formulas));
    std::uniform_real_distribution<double> factor(0.8, 1.2);
    std::uniform_int_distribution<int> tons(10, 100);
    for (int i = 0; i < formulas; ++i) {
        const QString code = QStringLiteral("K%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        auto formula = std::make_shared<SFORMULAREAD>(*examples()[i % examples().size()]);
        formula->SFKOD = code;
        for (YMGIRROW& row : formula->ACFYMGIR) {
            const double price = numberTextValue(row.YMPRICE);
            if (price > 0.0) row.YMPRICE = numberField(price * factor(rng), 11, 3);
        }
        s.AFORMULSET.append({code, QStringLiteral("%1.000").arg(tons(rng)), code + QStringLiteral(".PKD")});
        s.AFORMULOBJ.append(std::move(formula));
    }
    AUGMENTATION augmentation(s);
    PAAGBIRCARP(s);
    DPOSTINIT_YA(s);
    for (int i = 0; i < s.ATUMYM.size(); i += 2) {
        const double saved = numberTextValue(s.ATUMYM[i].YMKCOZUM);
        if (saved > 0.0) s.ATUMYM[i].YMULIMIT = numberField(std::ceil(saved * 1000.0) / 1000.0, 11, 3);
    }
}

// A set with its program solved to the optimum, kept for the repeats of its size.
struct SolvedSet {
    MultiMixState state;
    SetProgram program;
    std::unique_ptr<simplex::RevisedSimplex> kernel;
};

const SolvedSet* solvedSet(int formulas) {
    static std::map<int, std::unique_ptr<SolvedSet>> sets;
    std::unique_ptr<SolvedSet>& set = sets[formulas];
    if (!set) {
        set = std::make_unique<SolvedSet>();
        makeSet(set->state, formulas);
        const ScopedNumericSettings numeric(kSolveRealTolerance, kSolveIntegerDigits);
        set->program = MB_ROPTIMIZER::MODEL(set->state);
        set->kernel = std::make_unique<simplex::RevisedSimplex>(set->program.lp.kernelProblem());
        set->kernel->run();
    }
    return set->kernel->optimal() ? set.get() : nullptr;
}

// The solved set of the pass's size, or nothing with the pass skipped.
const SolvedSet* solvedSetOrSkip(benchmark::State& state) {
    const SolvedSet* set = solvedSet(static_cast<int>(state.range(0)));
    if (!set) state.SkipWithError("the set has no optimum");
    return set;
}

void BM_SetResults(benchmark::State& state) {
    const int formulas = static_cast<int>(state.range(0));
    const SolvedSet* set = solvedSetOrSkip(state);
    if (!set) return;
    const ScopedNumericSettings numeric(kSolveRealTolerance, kSolveIntegerDigits);
    for (auto _ : state) {
        const SetSolveResult result = MB_ROPTIMIZER::takeResult(set->state, set->program, *set->kernel, true);
        if (result.AMBBMSOL.isEmpty()) state.SkipWithError("no results taken");
        benchmark::DoNotOptimize(result.cost);
    }
    state.counters["rows"] = set->program.lp.NBMROWS;
    state.counters["cols"] = set->program.lp.NYMCOLS;
    state.SetItemsProcessed(state.iterations() * formulas);
}

// The results taken into the set (applySetSolution: the solution lists, the augmented rows' result
// columns with each nutrient's level on dry matter, the totals), on a copy of the solved set made before
// each pass and not timed.
void BM_SetResultsApplied(benchmark::State& state) {
    const int formulas = static_cast<int>(state.range(0));
    const SolvedSet* set = solvedSetOrSkip(state);
    if (!set) return;
    const ScopedNumericSettings numeric(kSolveRealTolerance, kSolveIntegerDigits);
    const SetSolveResult result = MB_ROPTIMIZER::takeResult(set->state, set->program, *set->kernel, true);
    for (auto _ : state) {
        state.PauseTiming();
        MultiMixState copy = set->state;
        state.ResumeTiming();
        applySetSolution(copy, result);
        if (copy.AMBBMGIR.isEmpty() || copy.CMBOPTIMUM == QLatin1String("H")) state.SkipWithError("nothing applied");
        benchmark::DoNotOptimize(copy.NMBCOST);
        state.PauseTiming();
        copy = MultiMixState{};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * formulas);
}

// A digest of everything a take of the results gives (every text, the tons and the cost bit for bit), so
// that two builds can be seen to take the same results.
QByteArray resultsDigest(const SetSolveResult& r) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const auto add = [&hash](const QString& text) { hash.addData(text.toUtf8().append('\0')); };
    for (const QList<SOLENTRY>* list : {&r.AMBYMSOL, &r.AMBBMSOL, &r.AMBFSOL})
        for (const SOLENTRY& e : *list) {
            add(e.value);
            add(e.price);
        }
    for (double t : r.AMBYMTONS) hash.addData(QByteArrayView(reinterpret_cast<const char*>(&t), sizeof t));
    QStringList upper = r.AMBBMUSTSPRICE.keys();
    upper.sort();
    for (const QString& name : upper) {
        add(name);
        add(r.AMBBMUSTSPRICE.value(name));
    }
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&r.cost), sizeof r.cost));
    return hash.result().toHex().left(16);
}

std::vector<long> sizes() {
    std::vector<long> list;
    if (const char* text = std::getenv("SET_RESULTS_SIZES")) {
        for (const QString& part : QString::fromLatin1(text).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const long n = part.trimmed().toLong(); n > 0) list.push_back(n);
    }
    if (list.empty()) list = {50, 1000};
    std::sort(list.begin(), list.end());
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::ScriptedMessageService messages;  // no box is expected; none may block
    platform::ScopedMessageService installedMessages(&messages);
    QTemporaryDir folder;
    if (!folder.isValid() || !readExamples(folder.path())) {
        std::fprintf(stderr, "no example formula with a saved solution below %s\n", buildpaths::kDefaultDataDir);
        return 1;
    }
    const std::vector<long> n = sizes();
    benchmark::internal::Benchmark* bench = benchmark::RegisterBenchmark("BM_SetResults", BM_SetResults);
    benchmark::internal::Benchmark* applied = benchmark::RegisterBenchmark("BM_SetResultsApplied", BM_SetResultsApplied);
    for (long size : n) {
        bench->Arg(size);
        applied->Arg(size);
    }
    bench->Unit(benchmark::kMillisecond);
    applied->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    PerFormulaReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_SetResults", n.front(), n.back());
    reporter.printRatio("BM_SetResultsApplied", n.front(), n.back());
    for (long size : n) {
        const SolvedSet* set = solvedSet(static_cast<int>(size));
        if (!set) continue;
        const ScopedNumericSettings numeric(kSolveRealTolerance, kSolveIntegerDigits);
        const SetSolveResult r = MB_ROPTIMIZER::takeResult(set->state, set->program, *set->kernel, true);
        std::printf("formulas %ld: results digest %s (%lld upper-limit prices)\n", size,
                    resultsDigest(r).constData(), static_cast<long long>(r.AMBBMUSTSPRICE.size()));
    }
    for (const auto& box : messages.shown) std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
    benchmark::Shutdown();
    return 0;
}
