// The real multi-mix program with a generated set of formulas (100 by default), driven offscreen as a
// user drives it: the program installed in a first-run environment of its own and started, the set's
// formula files made in its data folder (copies of the shipped example formulas in turn, their prices
// moved by a seeded factor; contents and prices read from the files) and its set file (production amounts of 10-100 t), the set opened with Ctrl+O, solved from the all-formulas window's toolbar, then "Rapor" > "Çözüm Raporu Al" for "Tüm
// Formüller" as text (the all-formulas window closed first), shown in the report editor. One line:
//   formulas=N rows= cols= write_ms= open_ms= solve_ms= report_ms= peak_rss_mb= rss_open_mb=
//   rss_solve_mb= rss_report_mb= status= cost= report_lines=
// write_ms: writing the formula files and the set file (once the program stands); open_ms: from Ctrl+O
// until the all-formulas window stands; solve_ms: the toolbar's solve; report_ms: from
// the report's menu item until the editor shows it; rss_*_mb: the process's resident memory after each
// step; peak_rss_mb: the process's peak resident memory (VmHWM) at the end. Upper stock limits at the
// saved use of every second raw material are put into the all-formulas table between the open and the
// solve, as typing them into its grid would (the formulas then share stock). Status 1 when a step did not
// come through (no window, no optimum, no report).
//
// Usage: set_program [formulas (default 100)] [seed (default 1)]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "controls/icon_push_button.h"
#include "core/gui/toolbar_base.h"
#include "core/problem/problem_file_format.h"
#include "core/set/set_file.h"
#include "core/text/number_text.h"
#include "core/program_state.h"
#include "editing/choice_dialogs.h"
#include "multimix/all_formulas_menus.h"
#include "multimix/all_formulas_window.h"
#include "multimix/report_data_dialog.h"
#include "platform/dbf/dbf_table.h"
#include "platform/grid/array_server.h"
#include "reports/editor/padwin.h"
#include "tests/common/grid_clicks.h"
#include "tests/common/toolbar_clicks.h"
#include "tests/multimix/program_run.h"

namespace {

using namespace multimix;

// A line of /proc/self/status in MB (VmRSS, VmHWM).
double statusMb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::string(key).size()) / 1024.0;
    return 0.0;
}

// Formula `index` of the set: a copy of one of the shipped example formulas with a saved solution
// (`examples`, in turn) in `folder` as K<index>.PKD, each of its feedstuff prices moved by a factor
// between 0.8 and 1.2 (seeded, so that the formulas differ); the saved solution comes with the copy.
bool writeFormula(const QString& folder, const QStringList& examples, int index, std::mt19937& rng) {
    const QString path = folder + QStringLiteral("/K%1.PKD").arg(index + 1, 3, 10, QLatin1Char('0'));
    QFile::remove(path);
    if (!QFile::copy(examples[index % examples.size()], path)) return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    std::uniform_real_distribution<double> factor(0.8, 1.2);
    platform::DbfTable table;
    if (!table.open(path, platform::DbfShare::Exclusive)) return false;
    for (table.goTop(); !table.eof(); table.skip()) {
        const QString price = table.fieldGet(pkd::YMFIAT).toString().trimmed();
        bool ok = false;
        const double value = price.toDouble(&ok);
        if (!ok || value <= 0.0) continue;
        table.fieldPut(pkd::YMFIAT, numberField(value * factor(rng), 11, 3));
    }
    return true;
}

// The set file: one record per formula (code, tons between 10 and 100, data file).
bool writeSet(const QString& path, int formulas, std::mt19937& rng) {
    if (!CREATE_MB_DATAFILE(path)) return false;
    std::uniform_int_distribution<int> tons(10, 100);
    platform::DbfTable table;
    if (!table.open(path)) return false;
    table.goTop();
    for (int i = 0; i < formulas; ++i) {
        if (i > 0 && !table.appendBlank()) return false;
        const QString code = QStringLiteral("K%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        table.fieldPut(setfile::KNAME, code);
        table.fieldPut(setfile::PAMOUNT, QStringLiteral("%1.000").arg(tons(rng)));
        table.fieldPut(setfile::DFPAN, code + PKDEXTENSION);
    }
    return true;
}

OALL_ING_WIN* allFormulasWindow(MM_SSHELLWINDOW* shell) {
    return qobject_cast<OALL_ING_WIN*>(shell->GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
}

// A click on the row of "Rapor Seçimi" that shows the item, then "Tamam".
void chooseByClick(BCHOICE* dialog, const QString& item) {
    platform::DataGrid* grid = dialog->BROWSER();
    platform::ArrayServer* server = grid->server();
    for (int r = 1; server && r <= server->visibleCount(); ++r) {
        if (server->value(server->recNoAt(r), server->fieldCount()).toString().trimmed() != item) continue;
        testsupport::clickGridCell(grid, 3, r);
        break;
    }
    QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int formulas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1u;
    QApplication app(argc, argv);
    // Contents and prices from the formula files (the copies' prices are their own).
    multimixtest::ProgramRun run("PKrmdo=0\n");

    std::mt19937 rng(seed);
    testsupport::ScriptedFileDialogs files;
    QString setPath;
    double writeMs = 0.0;
    bool written = false;
    QElapsedTimer clock;
    double openMs = 0.0, solveMs = 0.0, reportMs = 0.0, rssOpen = 0.0, rssSolve = 0.0, rssReport = 0.0, cost = 0.0;
    int rows = 0, cols = 0, reportLines = 0;
    QString status;
    bool opened = false, solved = false, reported = false;
    // The files are written into the data folder the first start made, then the set is opened with
    // Ctrl+O.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        clock.start();
        const QString data = programState().CDATADIR;
        setPath = data + QStringLiteral("/BENCH.PCK");
        QStringList examples;
        for (const QString& name : QDir(data).entryList({QStringLiteral("ORNEK?.PKD")}, QDir::Files, QDir::Name))
            if (savedSolutionInFile(name).value_or(false)) examples << data + QLatin1Char('/') + name;
        written = !examples.isEmpty();
        for (int i = 0; written && i < formulas; ++i) written = writeFormula(data, examples, i, rng);
        written = written && writeSet(setPath, formulas, rng);
        writeMs = clock.nsecsElapsed() / 1e6;
        files.answer(setPath);
        clock.restart();
        QTest::keyClick(shell, Qt::Key_O, Qt::ControlModifier);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        OALL_ING_WIN* w = allFormulasWindow(shell);
        if (!w) return;
        openMs = clock.nsecsElapsed() / 1e6;
        rssOpen = statusMb("VmRSS:");
        opened = shell->openSet().AFORMULOBJ.size() == formulas;
        // Upper stock limits at the saved use of every second raw material: the saved solutions meet
        // them, and the moved prices make some bind.
        QList<TUMYMROW>& table = shell->openSet().ATUMYM;
        for (int i = 0; i < table.size(); i += 2) {
            const double saved = numberTextValue(table[i].YMKCOZUM);
            if (saved > 0.0) table[i].YMULIMIT = numberField(std::ceil(saved * 1000.0) / 1000.0, 11, 3);
        }
        clock.restart();
        if (!testsupport::clickToolbarButton(w->menu(), allformulasmenu::kSolve)) return;
        solveMs = clock.nsecsElapsed() / 1e6;
        rssSolve = statusMb("VmRSS:");
        status = w->PBDURUM()->toolTip();
        solved = status == QStringLiteral("Çözüm optimum");
        cost = shell->openSet().NMBCOST;
        rows = shell->openSet().AMBBMGIR.size();
        cols = shell->openSet().AMBYMGIR.size();
        // The window's own menu stands in the bar while it is open: closed by its toolbar's button.
        testsupport::clickToolbarButton(w->menu(), allformulasmenu::kClose);
    });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        clock.restart();
        multimixtest::clickMenuBar(shell, QStringLiteral("Rapor"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Çözüm Raporu Al")); });
    run.thenInModal<BCHOICE>([](BCHOICE* d) { chooseByClick(d, QStringLiteral("Tüm Formüller")); });
    run.thenInModal<MB_RAPVERI_DLG>([](MB_RAPVERI_DLG* d) { QTest::mouseClick(d->PB_TAMAMButton(), Qt::LeftButton); });
    // The text report comes up in the report editor; "Dosya" > "Çıkış..." leaves it.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        for (const QPointer<QWidget>& w : shell->reportWindows()) {
            auto* pad = qobject_cast<PADWIN*>(w.data());
            if (!pad) continue;
            reportMs = clock.nsecsElapsed() / 1e6;
            rssReport = statusMb("VmRSS:");
            reportLines = pad->ODCRICHEDIT()->toPlainText().count(QLatin1Char('\n'));
            reported = reportLines > 0;
        }
        multimixtest::clickMenuBar(shell, QStringLiteral("Dosya"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Çıkış...")); });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        run.messages.answer(platform::mb::IdYes);  // the program ends (a save question gets No)
        shell->close();
    });
    const int code = run.start();
    std::printf("formulas=%d rows=%d cols=%d write_ms=%.0f open_ms=%.0f solve_ms=%.0f report_ms=%.0f peak_rss_mb=%.0f "
                "rss_open_mb=%.0f rss_solve_mb=%.0f rss_report_mb=%.0f status=\"%s\" cost=%.2f report_lines=%d\n",
                formulas, rows, cols, writeMs, openMs, solveMs, reportMs, statusMb("VmHWM:"), rssOpen, rssSolve,
                rssReport, qPrintable(status), cost, reportLines);
    for (const auto& box : run.messages.shown) std::printf("  box: %s\n", qPrintable(QString(box.text).replace(QLatin1Char('\n'), QLatin1Char('|'))));
    return code == 0 && written && opened && solved && reported ? 0 : 1;
}
