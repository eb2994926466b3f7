// The start's steps on the user's files (startup::takeUpSavesCopyDataAndClean: the journals taken up, the default
// data, the clean-up, the box) and a set's opening with its clean-up, over a data folder of 1,000 and 5,000 formula
// files, each with the report the program writes beside it (with a set file and a few text files of the user, the user
// root and the program folder beside it), against the same steps with the search for journals under changed names
// and outside the data folder switched off (setRenamedJournalSearch: only the journals' own names looked for),
// measured in one run. Before each run of either road the reports' pages are dropped from memory (posix_fadvise
// DONTNEED), as on the first start of the day. Three folders: no leftover of a save; a work file of a save in
// progress (another program saving), made after the reports; the kept file of a formula (a second name of it, last
// changed before every report, as a save cut short leaves it). The formulas were saved two hours before, their
// reports written an hour before. The search opens no formula, set or table file, and
// no other file either while no leftover stands; else the files of a journal's size under other names changed since
// the oldest leftover, their first bytes. A start is the first search of its run (what the run found no journal
// forgotten before each); the opening of a set comes after a start. Each iteration times both roads in turn; the
// last lines print the medians per size and their ratio (bench/README.md). JOURNAL_SCAN_BENCH_DIR: the folder to
// build the data folders in (a disk's, not a tmpfs, for the dropped pages to be read again), else the temporary one.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "core/program_state.h"
#include "core/tables/save_journal.h"
#include "core/tables/start_cleanup.h"
#include "core/tables/work_files.h"
#include "frame/app_startup.h"

namespace {

// What stands in the data folder beside the formulas.
enum Leftover { kNone = 0, kWorkFileOfASaveInProgress = 1, kKeptOldFormula = 2 };
const char* leftoverName(long leftover) {
    switch (leftover) {
    case kWorkFileOfASaveInProgress: return "a work file newer than the reports";
    case kKeptOldFormula: return "a kept formula older than the reports";
    default: return "no leftover";
    }
}

// A user root with its data folder holding `formulas` formula files of a few KB (each its own bytes) with their
// reports ("<formula>.TXT", a few KB), a set file and ten text files of the user; the program folder beside it, with
// default data the data folder holds already. The program state names them.
struct DataFolder {
    QTemporaryDir dir;
    QString data, setFile, defaultData;
    QStringList reports;
    HeldWorkFile leftover;  // held, as a save in progress holds it: the clean-up passes it over

    DataFolder(int formulas, long kind)
        : dir(qEnvironmentVariableIsEmpty("JOURNAL_SCAN_BENCH_DIR")
                  ? QDir::tempPath() + QStringLiteral("/journal_scan_bench-XXXXXX")
                  : qEnvironmentVariable("JOURNAL_SCAN_BENCH_DIR") + QStringLiteral("/journal_scan_bench-XXXXXX")) {
        const QString root = dir.filePath(QStringLiteral("Veriler"));
        data = root + QStringLiteral("/Data");
        QDir().mkpath(data);
        QDir().mkpath(root + QStringLiteral("/Temp_Data"));
        const QString program = dir.filePath(QStringLiteral("program"));
        defaultData = program + QLatin1Char('/') + startup::kDefaultDataFolder;
        QDir().mkpath(defaultData + QStringLiteral("/Data"));
        ProgramState state = programState();
        state.CPROGDIR = program;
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
            reports.append(formula + QStringLiteral(".TXT"));
        }
        setFile = data + QStringLiteral("/KARMA.PCK");
        write(setFile, bytes);
        for (int i = 0; i < 10; ++i) write(data + QStringLiteral("/rapor%1.TXT").arg(i), "SONUÇ RAPORU\r\n");
        for (const QString& shipped : {QStringLiteral("Data/ORNEK.PCK"), QStringLiteral("Data/ORNEK1.PKD")}) {
            write(defaultData + QLatin1Char('/') + shipped, bytes);
            write(root + QLatin1Char('/') + shipped, bytes);
        }
        // The formulas saved two hours ago, their reports written an hour ago (solved since), as a user's folder
        // stands when a save starts.
        const auto dateBack = [](const QString& path, int seconds) {
            const struct timespec at[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
            ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), at, 0);
        };
        for (const QString& report : reports) {
            dateBack(report, 3600);
            dateBack(report.chopped(4) + QStringLiteral(".PKD"), 7200);
        }
        QString error;
        if (kind == kWorkFileOfASaveInProgress) leftover = createWorkFile(data + QStringLiteral("/F00000.PKD"), &error);
        if (kind == kKeptOldFormula) leftover = keepUnderWorkName(data + QStringLiteral("/F00000.PKD"), &error);
        if (kind != kNone && !leftover) std::fprintf(stderr, "no leftover: %s\n", qPrintable(error));
        // On disk, so that their pages can be dropped.
        const int fd = ::open(QFile::encodeName(data).constData(), O_RDONLY | O_DIRECTORY);
        ::syncfs(fd);
        ::close(fd);
    }

    // The reports' pages out of memory, as before the first start of the day.
    void dropReports() const {
        for (const QString& report : reports) {
            const int fd = ::open(QFile::encodeName(report).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
};

// The medians of both roads at one size, for the lines at the end (the last run of each, the one Google
// Benchmark reports).
struct Measured {
    std::string steps;
    long files = 0, leftover = 0;
    double before = 0, with = 0;
};
std::map<std::tuple<std::string, long, long>, Measured>& measured() {
    static std::map<std::tuple<std::string, long, long>, Measured> all;
    return all;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The steps timed with the search off and on in turn, each iteration one of each (so that the load of a
// shared machine weighs on both alike), the reports' pages dropped before each; the medians in the counters.
void alternate(benchmark::State& state, const char* steps, const DataFolder& folder, const std::function<bool()>& run) {
    std::vector<double> before, with;
    for (auto _ : state) {
        for (const bool search : {false, true}) {
            state.PauseTiming();
            folder.dropReports();
            setRenamedJournalSearch(search);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            if (!run()) state.SkipWithError("something found");
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            (search ? with : before).push_back(took.count());
        }
    }
    setRenamedJournalSearch(true);
    const Measured m{steps, long(state.range(0)), long(state.range(1)), median(before), median(with)};
    state.counters["before_ms"] = m.before;
    state.counters["with_ms"] = m.with;
    state.counters["ratio"] = m.before > 0 ? m.with / m.before : 0;
    measured()[{m.steps, m.files, m.leftover}] = m;
}

// The start: its steps on the user's files (the box has nothing to tell), through one scan.
void BM_Start(benchmark::State& state) {
    const DataFolder folder(static_cast<int>(state.range(0)), state.range(1));
    alternate(state, "start", folder, [&folder] {
        forgetFilesSearched();
        startup::takeUpSavesCopyDataAndClean(folder.defaultData, programState().CUSERROOT, {});
        return true;
    });
}

// The opening of a set: its journal step and the removal of its set file's work files, through one scan.
void BM_SetOpening(benchmark::State& state) {
    const DataFolder folder(static_cast<int>(state.range(0)), state.range(1));
    // The start of the run before it.
    forgetFilesSearched();
    startup::takeUpSavesCopyDataAndClean(folder.defaultData, programState().CUSERROOT, {});
    alternate(state, "set opening", folder, [&folder] {
        JournalScan scan;
        scan.searchLeftoversIn({QFileInfo(folder.setFile).absolutePath()});
        const QList<InterruptedSave> saves =
            takeUpSavesWithoutTelling(programJournalFolder(), programJournalFoldersElsewhere(), &scan);
        return saves.isEmpty() && removeWorkFilesOf(folder.setFile, &scan).isEmpty();
    });
}

}  // namespace

BENCHMARK(BM_Start)
    ->Args({1000, kNone})
    ->Args({5000, kNone})
    ->Args({5000, kWorkFileOfASaveInProgress})
    ->Args({5000, kKeptOldFormula})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_SetOpening)
    ->Args({1000, kNone})
    ->Args({5000, kNone})
    ->Args({5000, kWorkFileOfASaveInProgress})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [key, m] : measured())
        std::printf("%s, %ld formula files, %s: %.2f ms with the search, %.2f ms before it, ratio %.3f\n",
                    m.steps.c_str(), m.files, leftoverName(m.leftover), m.with, m.before,
                    m.before > 0 ? m.with / m.before : 0);
    benchmark::Shutdown();
    return 0;
}
