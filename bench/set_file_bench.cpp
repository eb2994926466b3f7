// Reading a set file's rows (READSETDATA) of 200 and 1000 formulas, against its former check of repeated
// formula files measured in the same run: every row's file compared with the file of every row taken
// before it (sameFileOnDisk, two looks at the disk per pair). The reading now looks at each file a fixed
// number of times and finds repeats by a hash of device and inode; the ratio ours / former is printed
// at the end (below 1: the whole reading costs less than the former repeat check alone).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include "core/program_state.h"
#include "core/set/multimix_state.h"
#include "core/set/set_file.h"
#include "platform/dbf/dbf_table.h"
#include "platform/same_file.h"
#include "ratio_reporter.h"

namespace {

// A data folder with `formulas` formula files (the reading of the rows does not open them) and a set file
// naming each once.
struct SetFolder {
    QTemporaryDir dir;
    QString setPath;
    QStringList files;

    explicit SetFolder(int formulas) {
        ProgramState state = programState();
        state.CDATADIR = dir.path();
        startProgramState(state);
        setPath = dir.filePath(QStringLiteral("B.PCK"));
        multimix::CREATE_MB_DATAFILE(setPath);
        platform::DbfTable table;
        if (!table.open(setPath, platform::DbfShare::Exclusive)) std::fprintf(stderr, "cannot open the set file\n");
        table.goTop();
        for (int i = 0; i < formulas; ++i) {
            const QString name = QStringLiteral("F%1.PKD").arg(i, 4, 10, QLatin1Char('0'));
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::WriteOnly)) std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            files.append(file.fileName());
            if (i > 0) table.appendBlank();
            table.fieldPut(multimix::setfile::KNAME, QStringLiteral("K%1").arg(i));
            table.fieldPut(multimix::setfile::PAMOUNT, QStringLiteral("10"));
            table.fieldPut(multimix::setfile::DFPAN, name);
        }
        table.close();
    }
};

void BM_ReadSetRows(benchmark::State& state) {
    const int formulas = static_cast<int>(state.range(0));
    const SetFolder folder(formulas);
    platform::DbfTable table;
    if (!table.open(folder.setPath, platform::DbfShare::Exclusive)) {
        state.SkipWithError("set file not opened");
        return;
    }
    for (auto _ : state) {
        multimix::MultiMixState set;
        multimix::READSETDATA(set, table);
        if (set.AFORMULSET.size() != formulas) state.SkipWithError("rows left out");
        benchmark::DoNotOptimize(set.AFORMULSET.size());
    }
    state.SetItemsProcessed(state.iterations() * formulas);
}

// The former check of repeated files alone: each file against every file taken before it.
void BM_FormerRepeatCheck(benchmark::State& state) {
    const int formulas = static_cast<int>(state.range(0));
    const SetFolder folder(formulas);
    for (auto _ : state) {
        QStringList taken;
        for (const QString& file : folder.files) {
            bool repeated = false;
            for (const QString& earlier : taken) repeated = repeated || platform::sameFileOnDisk(earlier, file);
            if (!repeated) taken.append(file);
        }
        if (taken.size() != formulas) state.SkipWithError("files taken for repeats");
        benchmark::DoNotOptimize(taken.size());
    }
    state.SetItemsProcessed(state.iterations() * formulas);
}

}  // namespace

BENCHMARK(BM_ReadSetRows)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormerRepeatCheck)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_ReadSetRows");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios("formulas %ld: reading the rows %.2f ms, former repeat check alone %.2f ms, ours/former %.3f\n");
    benchmark::Shutdown();
    return 0;
}
