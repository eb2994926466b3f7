// DBF engine against Python's dbf library, measured in the same run: write a table of the problem data
// file layout (16 fields, one of them 1284 wide) with N records, then read every field of every record
// back. The peer's time is measured inside its own process (start-up excluded) and reported through
// manual timing; the ratio ours / peer is printed at the end.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include "platform/dbf/dbf_table.h"
#include "ratio_reporter.h"

namespace {

QList<platform::DbfField> problemLayout() {
    QList<platform::DbfField> f = {{"YMKOD", 'N', 3, 0}, {"YMADI", 'C', 25, 0}};
    for (const char* n : {"YMFIAT", "YMSABIT", "YMALTLIM", "YMUSTLIM", "YMKCOZUM"}) f.append({n, 'C', 11, 0});
    f.append({"YMSTOKVY", 'L', 1, 0});
    f.append({"BMKOD", 'N', 3, 0});
    f.append({"BMADI", 'C', 25, 0});
    for (const char* n : {"BMBIRIM", "BMSABIT", "BMALTLIM", "BMUSTLIM", "BMKCOZUM"}) f.append({n, 'C', 11, 0});
    f.append({"YMBMAT", 'C', 1284, 0});
    return f;
}

void BM_OurEngine(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath("B.DBF");
    const QString cell = QStringLiteral("     1.2500,").repeated(100);
    for (auto _ : state) {
        platform::DbfTable::create(path, problemLayout());
        platform::DbfTable t;
        t.open(path);
        for (int i = 0; i < records; ++i) {
            t.appendBlank();
            t.fieldPut(1, i % 1000);
            t.fieldPut(2, QStringLiteral("YEM %1").arg(i));
            for (int p = 3; p <= 7; ++p) t.fieldPut(p, QStringLiteral("     2.5000"));
            t.fieldPut(8, i % 2 == 0);
            t.fieldPut(16, cell);
        }
        t.commit();
        qint64 checksum = 0;
        for (t.goTop(); !t.eof(); t.skip())
            for (int p = 1; p <= t.fieldCount(); ++p) checksum += t.fieldGet(p).toString().size();
        benchmark::DoNotOptimize(checksum);
        t.close();
    }
    state.SetItemsProcessed(state.iterations() * records);
}

const char* kPeerScript = R"(
import dbf, sys, time, os
n = int(sys.argv[2]); path = sys.argv[1]
fields = 'YMKOD N(3,0); YMADI C(25); YMFIAT C(11); YMSABIT C(11); YMALTLIM C(11); YMUSTLIM C(11); YMKCOZUM C(11); YMSTOKVY L; BMKOD N(3,0); BMADI C(25); BMBIRIM C(11); BMSABIT C(11); BMALTLIM C(11); BMUSTLIM C(11); BMKCOZUM C(11); YMBMAT C(1284)'
cell = '     1.2500,' * 100
start = time.perf_counter()
if os.path.exists(path): os.remove(path)
t = dbf.Table(path, fields, dbf_type='clp', codepage='cp1254')
t.open(dbf.READ_WRITE)
for i in range(n):
    t.append((i % 1000, 'YEM %d' % i, '     2.5000', '     2.5000', '     2.5000', '     2.5000', '     2.5000', i % 2 == 0, None, '', '', '', '', '', '', cell))
t.close()
t.open(dbf.READ_ONLY)
total = 0
for r in t:
    for v in r: total += len(str(v))
t.close()
print(time.perf_counter() - start)
)";

void BM_PythonDbf(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath("P.DBF");
    const QString python = QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    for (auto _ : state) {
        QProcess p;
        p.start(python, {"-c", kPeerScript, path, QString::number(records)});
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            state.SkipWithError("python dbf failed");
            return;
        }
        const double seconds = p.readAllStandardOutput().trimmed().toDouble();
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * records);
}

}  // namespace

BENCHMARK(BM_OurEngine)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PythonDbf)->Arg(200)->Arg(2000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_OurEngine");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios("records %ld: ours %.2f ms, python dbf %.2f ms, ours/peer %.3f\n");
    benchmark::Shutdown();
    return 0;
}
