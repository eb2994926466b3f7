// The start's journal step with its clean-up, and a set's opening with its clean-up, over a data folder of
// 1,000 and 5,000 formula files, each with the report the program writes beside it (with a set file and a few
// text files of the user, the user root and the program folder beside it), against the same steps with the search
// for journals under changed names and outside the data folder switched off (setRenamedJournalSearch: only the
// journals' own names looked for), measured in one run. The search opens no formula, set or table file; it reads
// the first bytes of every other file of a journal's size, the reports among them (a journal may have been given a
// report's name), each once for both steps (one JournalScan). A start is the first search of its run (what the run
// found no journal forgotten before each); the opening of a set comes after a start, and opens none of the files
// that start found no journal while they stay as they are. Each iteration times both roads in turn; the last lines
// print the medians per size and their ratio (bench/README.md).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/tables/save_journal.h"
#include "core/tables/start_cleanup.h"

namespace {

// A user root with its data folder holding `formulas` formula files of a few KB (each its own bytes) with their
// reports ("<formula>.TXT", a few KB), a set file and ten text files of the user; the program folder beside it.
// The program state names them.
struct DataFolder {
    QTemporaryDir dir;
    QString data, setFile;

    explicit DataFolder(int formulas) {
        const QString root = dir.filePath(QStringLiteral("Veriler"));
        data = root + QStringLiteral("/Data");
        QDir().mkpath(data);
        QDir().mkpath(root + QStringLiteral("/Temp_Data"));
        QDir().mkpath(dir.filePath(QStringLiteral("program")));
        ProgramState state = programState();
        state.CPROGDIR = dir.filePath(QStringLiteral("program"));
        state.CUSERROOT = root;
        state.CDATADIR = data;
        startProgramState(state);
        QByteArray bytes(3000, ' ');
        bytes[0] = '\x03';
        const auto write = [](const QString& path, const QByteArray& contents) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        };
        QByteArray report = QByteArray("KARMA YEM FORMULASYON RAPORU\r\n") + QByteArray(2000, '-');
        for (int i = 0; i < formulas; ++i) {
            bytes.replace(1, 8, QByteArray::number(i).rightJustified(8, '0'));
            const QString formula = data + QStringLiteral("/F%1").arg(i, 5, 10, QLatin1Char('0'));
            write(formula + QStringLiteral(".PKD"), bytes);
            write(formula + QStringLiteral(".TXT"), report);
        }
        setFile = data + QStringLiteral("/KARMA.PCK");
        write(setFile, bytes);
        for (int i = 0; i < 10; ++i) write(data + QStringLiteral("/rapor%1.TXT").arg(i), "SONUÇ RAPORU\r\n");
    }
};

// The medians of both roads at one size, for the lines at the end (the last run of each, the one Google
// Benchmark reports).
struct Measured {
    std::string steps;
    long files = 0;
    double before = 0, with = 0;
};
std::map<std::pair<std::string, long>, Measured>& measured() {
    static std::map<std::pair<std::string, long>, Measured> all;
    return all;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The steps timed with the search off and on in turn, each iteration one of each (so that the load of a
// shared machine weighs on both alike); the medians in the counters.
void alternate(benchmark::State& state, const char* steps, const std::function<bool()>& run) {
    std::vector<double> before, with;
    for (auto _ : state) {
        for (const bool search : {false, true}) {
            setRenamedJournalSearch(search);
            const auto start = std::chrono::steady_clock::now();
            if (!run()) state.SkipWithError("something found");
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            (search ? with : before).push_back(took.count());
        }
    }
    setRenamedJournalSearch(true);
    const Measured m{steps, long(state.range(0)), median(before), median(with)};
    state.counters["before_ms"] = m.before;
    state.counters["with_ms"] = m.with;
    state.counters["ratio"] = m.before > 0 ? m.with / m.before : 0;
    measured()[{m.steps, m.files}] = m;
}

// The start: its journal step (the box has nothing to tell) and the clean-up after it, through one scan.
void BM_Start(benchmark::State& state) {
    const DataFolder folder(static_cast<int>(state.range(0)));
    alternate(state, "start", [] {
        forgetFilesSearched();
        JournalScan scan;
        const QList<InterruptedSave> saves =
            takeUpSavesWithoutTelling(programJournalFolder(), programJournalFoldersElsewhere(), &scan);
        return saves.isEmpty() && removeWorkFilesAtStart({}, QString(), &scan).isEmpty();
    });
}

// The opening of a set: its journal step and the removal of its set file's work files, through one scan.
void BM_SetOpening(benchmark::State& state) {
    const DataFolder folder(static_cast<int>(state.range(0)));
    // The start of the run before it.
    forgetFilesSearched();
    {
        JournalScan scan;
        takeUpSavesWithoutTelling(programJournalFolder(), programJournalFoldersElsewhere(), &scan);
        removeWorkFilesAtStart({}, QString(), &scan);
    }
    alternate(state, "set opening", [&folder] {
        JournalScan scan;
        const QList<InterruptedSave> saves =
            takeUpSavesWithoutTelling(programJournalFolder(), programJournalFoldersElsewhere(), &scan);
        return saves.isEmpty() && removeWorkFilesOf(folder.setFile, &scan).isEmpty();
    });
}

}  // namespace

BENCHMARK(BM_Start)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SetOpening)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [key, m] : measured())
        std::printf("%s, %ld formula files: %.2f ms with the search, %.2f ms before it, ratio %.3f\n", m.steps.c_str(),
                    m.files, m.with, m.before, m.before > 0 ? m.with / m.before : 0);
    benchmark::Shutdown();
    return 0;
}
