// The start's steps on the user's files (startup::takeUpSavesCopyDataAndClean: the journals taken up, the default data,
// the clean-up, the box) and a set's opening with its clean-up, over a data folder of 300, 1,000 and 5,000 formula
// files, each with the report the program writes beside it (with a set file and a few text files of the user, the user
// root and the program folder beside it), against the same steps with the search for journals under changed names and
// outside the data folder switched off (setRenamedJournalSearch: only the journals' own names looked for), measured in
// one run. Before each run of a road the reports' pages are dropped from memory (posix_fadvise DONTNEED), as on the
// first start of the day. Five folders: no leftover of a save; a work file of a save in progress (another program
// saving), made after the reports; the kept file of a formula (a second name of it, last changed before every report,
// as a save cut short leaves it); a work file of another user's, and one of the user's that the trash refuses (its
// folder another user's), both older than every report, which no start of this user moves: for those two a third road,
// the search as it was before such a leftover was passed over (setUnmovedLeftoversPassedOver(false): it made the search
// whole), is timed in turn with the other two. The formulas were saved two hours before, their reports written an hour
// before, the leftovers three hours before; the home's data folder (the trash) lies in the benchmark's folder. The
// search opens no formula, set or table file, and no other file either while no leftover that a start of this user may
// move stands; else the files of a journal's size under other names changed since the oldest leftover, their first
// bytes. A start is the first search of its run (what the run found no journal forgotten before each); the opening of a
// set comes after a start. Each iteration times the roads in turn; the last lines print the medians per size and their
// ratios (bench/README.md). JOURNAL_SCAN_BENCH_DIR: the folder to build the data folders in (a disk's, not a tmpfs, for
// the dropped pages to be read again), else the temporary one.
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
#include "platform/message_service.h"

namespace {

// What stands in the data folder beside the formulas.
enum Leftover {
    kNone = 0,
    kWorkFileOfASaveInProgress = 1,
    kKeptOldFormula = 2,
    kAnotherUsersWorkFile = 3,
    kWorkFileTheTrashRefuses = 4,
};
const char* leftoverName(long leftover) {
    switch (leftover) {
    case kWorkFileOfASaveInProgress: return "a work file newer than the reports";
    case kKeptOldFormula: return "a kept formula older than the reports";
    case kAnotherUsersWorkFile: return "another user's work file older than the reports";
    case kWorkFileTheTrashRefuses: return "a work file the trash refuses, older than the reports";
    default: return "no leftover";
    }
}
// Whether no start of this user moves the leftover: the road before such a leftover was passed over is timed too.
bool unmoved(long leftover) { return leftover == kAnotherUsersWorkFile || leftover == kWorkFileTheTrashRefuses; }

// A user root with its data folder holding `formulas` formula files of a few KB (each its own bytes) with their
// reports ("<formula>.TXT", a few KB), a set file and ten text files of the user; the program folder beside it, with
// default data the data folder holds already. The program state names them, and the home's data folder (the trash)
// lies beside them.
struct DataFolder {
    QTemporaryDir dir;
    QString data, setFile, defaultData;
    QStringList reports;
    HeldWorkFile leftover;  // held, as a save in progress holds it: the clean-up passes it over
    QString error;          // why the folder could not be made as asked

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
        // The trash in a folder of the benchmark's; for the trash that refuses, its folder another user's (or, where
        // the benchmark does not run as root, one the user cannot write into).
        const QString home = dir.filePath(QStringLiteral("desktop"));
        QDir().mkpath(home + QStringLiteral("/Trash"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home));
        const QByteArray trash = QFile::encodeName(home + QStringLiteral("/Trash"));
        if (kind == kWorkFileTheTrashRefuses &&
            (::geteuid() == 0 ? ::chown(trash.constData(), 65534, 65534) : ::chmod(trash.constData(), 0500)) != 0)
            error = QStringLiteral("the trash's folder cannot be given away");
        if (kind == kWorkFileOfASaveInProgress) leftover = createWorkFile(data + QStringLiteral("/F00000.PKD"), &error);
        if (kind == kKeptOldFormula) leftover = keepUnderWorkName(data + QStringLiteral("/F00000.PKD"), &error);
        if (unmoved(kind)) {
            const QString file = data + QStringLiteral("/F00001.PKD.tmpAb12Cd");
            write(file, bytes);
            dateBack(file, 3 * 3600);
            if (kind == kAnotherUsersWorkFile && ::chown(QFile::encodeName(file).constData(), 65534, 65534) != 0)
                error = QStringLiteral("another user's file needs the benchmark to run as root");
        }
        if ((kind == kWorkFileOfASaveInProgress || kind == kKeptOldFormula) && !leftover && error.isEmpty())
            error = QStringLiteral("no leftover");
        if (!error.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(error));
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

// The medians of the roads at one size, for the lines at the end (the last run of each, the one Google Benchmark
// reports): without the search, with it as it was before a leftover no start of this user moves was passed over
// (where the folder holds one, else 0), and with it.
struct Measured {
    std::string steps;
    long files = 0, leftover = 0;
    double off = 0, earlier = 0, with = 0;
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

// The roads a run times in turn.
enum class Road { Off, Earlier, With };

// The steps timed on each road in turn, each iteration one of each (so that the load of a shared machine weighs on
// all alike), the reports' pages dropped before each; the medians in the counters.
void alternate(benchmark::State& state, const char* steps, const DataFolder& folder, const std::function<bool()>& run) {
    if (!folder.error.isEmpty()) {
        state.SkipWithError(qPrintable(folder.error));
        for (auto _ : state) {
        }
        return;
    }
    std::vector<Road> roads{Road::Off, Road::With};
    if (unmoved(state.range(1))) roads.insert(roads.begin() + 1, Road::Earlier);
    std::map<Road, std::vector<double>> times;
    for (auto _ : state) {
        for (const Road road : roads) {
            state.PauseTiming();
            folder.dropReports();
            setRenamedJournalSearch(road != Road::Off);
            setUnmovedLeftoversPassedOver(road != Road::Earlier);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            if (!run()) state.SkipWithError("something found");
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            times[road].push_back(took.count());
        }
    }
    setRenamedJournalSearch(true);
    setUnmovedLeftoversPassedOver(true);
    const Measured m{steps, long(state.range(0)), long(state.range(1)), median(times[Road::Off]),
                     median(times[Road::Earlier]), median(times[Road::With])};
    state.counters["before_ms"] = m.off;
    state.counters["with_ms"] = m.with;
    state.counters["ratio"] = m.off > 0 ? m.with / m.off : 0;
    if (m.earlier > 0) {
        state.counters["earlier_ms"] = m.earlier;
        state.counters["ratio_to_earlier"] = m.with / m.earlier;
    }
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
    ->Args({300, kNone})
    ->Args({1000, kNone})
    ->Args({5000, kNone})
    ->Args({5000, kWorkFileOfASaveInProgress})
    ->Args({5000, kKeptOldFormula})
    ->Args({300, kAnotherUsersWorkFile})
    ->Args({5000, kAnotherUsersWorkFile})
    ->Args({300, kWorkFileTheTrashRefuses})
    ->Args({5000, kWorkFileTheTrashRefuses})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_SetOpening)
    ->Args({1000, kNone})
    ->Args({5000, kNone})
    ->Args({5000, kWorkFileOfASaveInProgress})
    ->Args({5000, kAnotherUsersWorkFile})
    ->Args({5000, kWorkFileTheTrashRefuses})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A start that has leftovers to tell tells them in a box: recorded, never shown.
    platform::ScriptedMessageService messages;
    const platform::ScopedMessageService installedMessages(&messages);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [key, m] : measured()) {
        std::printf("%s, %ld formula files, %s: %.2f ms with the search, %.2f ms before it, ratio %.3f",
                    m.steps.c_str(), m.files, leftoverName(m.leftover), m.with, m.off, m.off > 0 ? m.with / m.off : 0);
        if (m.earlier > 0)
            std::printf("; %.2f ms as before such a leftover was passed over, ratio %.3f", m.earlier, m.with / m.earlier);
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}
