// The shell's report commands on a real shell window with an example problem open: the solve-and-report
// command with the real solver on every road (nothing written, full report, summary as text, summary as
// PDF handed to the desktop's viewer), the active-matrix report and the price list through the shell's
// commands, and the report editor that shows them.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "controls/icon_push_button.h"
#include "core/gui/menu_windows.h"
#include "core/gui/toolbar_base.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "core/results/report_road.h"
#include "core/solver/optimizer_revized.h"
#include "core/tables/crypt_server.h"
#include "core/tables/formula_code_table.h"
#include "core/tables/table_openers.h"
#include "frame/report_parameters_dialog.h"
#include "platform/dbf/dbf_table.h"
#include "reports/editor/padwin.h"
#include "reports/pdf/qzpdf.h"
#include "shell/matrix_reports.h"
#include "shell/shell_window.h"
#include "shell/solve_report.h"
#include "shell/solver_services.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"
#include "tests/common/wait_until.h"

namespace {
namespace solve_report_test {

namespace {

using shellreports::SolveReportOutcome;

// The report parameters answered without a window: cancel, or the given type and format.
class ScriptedParameters : public ReportParameterDialog {
public:
    // Notes the call and its owner before looking at cancel, so a cancelled run still shows that
    // the dialog was asked. The return value carries the answer: 0 leaves the fields as they came,
    // 1 means type and format have been written into them.
    int exec(QWidget* owner, ProblemModel&, KYPARMGIR_FIELDS& f) override {
        ++calls;
        this->owner = owner;
        if (cancel) return 0;
        f.NRTIPI = type;
        f.NFORMAT = format;
        return 1;
    }
    bool cancel = false;
    // In the cases below type 2 gives the full report and type 1 the summary; format 1 turns the
    // summary into a PDF, format 2 into text. A test that sets neither therefore asks for the full
    // text report.
    unsigned short type = 2;
    unsigned short format = 2;
    int calls = 0;
    QWidget* owner = nullptr;
};

// An editing window that copies its edit into the model when it closes, as the grids do.
class ClosingEditor : public gui::MenuChildWindow {
public:
    explicit ClosingEditor(SSHELLWINDOW* shell) : shell_(shell) { setObjectName(QStringLiteral("BYM_GIR_WIN")); }
    int closes = 0;

protected:
    // Marks the model's data as changed and tells the shell through DELETECHILD before accepting
    // the close. closes counts the events, so a second close would show.
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        problemModel().LDATACHANGED = true;
        if (shell_) shell_->DELETECHILD(this);
        event->accept();
    }

private:
    QPointer<SSHELLWINDOW> shell_;
};

// A program folder with the PDF font widths, a user data root with the shipped reference tables
// (enciphered as at start) and the example ORNEK1 open in a shell that has the report commands, and a
// stand-in PDF opener on the search path that writes its arguments into a log file.
class ShellReportsCommand : public ::testing::Test {
protected:
    ScopedProgramFolders programFolders;
    // Order matters: the environment is redirected and the global state emptied before the folders
    // are filled, and the shell comes after the tables are ready. A failed ASSERT ends SetUp and
    // keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previousConfig = qgetenv("FEEDSUITE_CONFIG_DIR");
        previousPath = qgetenv("PATH");
        qputenv("FEEDSUITE_CONFIG_DIR", QFile::encodeName(dir.filePath("config")));
        resetProgramState();
        resetProblemModel();
        resetOpenedTables();
        QDir().mkpath(dir.filePath("program/PDF_Data"));
        QDir().mkpath(dir.filePath("root/Data"));
        QDir().mkpath(dir.filePath("bin"));
        // The PDF writer needs these font widths in the program folder:
        // ThePdfThatCannotBeMadeOpensNothing deletes this copy and gets PdfFailed.
        const QDir fonts(buildpaths::path(buildpaths::kSourceDir, "/data/PDF_Data"));
        for (const QString& f : fonts.entryList({QStringLiteral("*.ftb")}))
            QFile::copy(fonts.filePath(f), dir.filePath("program/PDF_Data/") + f);
        programFolders.programDir(dir.filePath("program"));
        programFolders.userRoot(dir.filePath("root"));
        programFolders.dataDir(dir.filePath("root/Data"));
        programFolders.referenceSource(false);
        const QString built = buildpaths::path(buildpaths::kDefaultDataDir);
        for (const char* table : {"PVNREFMAT.DBF", "PVNBMDESC.DBF", "PVNHATUKOD.DBF", "PVNHTBMSPEC.DBF"})
            ASSERT_TRUE(QFile::copy(built + QLatin1Char('/') + QLatin1String(table), dir.filePath("root/") + QLatin1String(table)));
        ASSERT_TRUE(QFile::copy(built + QStringLiteral("/Data/ORNEK1.PKD"), problemFile()));
        // QFile::copy carries over the permissions of its source, so a read-only example would
        // give a read-only problem file. The owner's write bit is set here whatever the source
        // had.
        QFile::setPermissions(problemFile(), QFile::ReadOwner | QFile::WriteOwner);
        // Both calls come after the copies and the folder settings, since the matrix to encipher
        // is the copied one. The reset behind them lets the shell start from a fresh set of opened
        // tables.
        FKODDFKONTROL();
        REFMATCRYPT();
        resetOpenedTables();

        const QString opener = dir.filePath("bin/xdg-open");
        // The script prints each argument on a line of its own. One path gives that path and a
        // line feed; an extra argument, or a path split at a space, would give more lines.
        ASSERT_TRUE(testsupport::writeBytes(opener, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" +
                                                        QFile::encodeName(openerLog()) + "\"\n"));
        QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(dir.filePath("bin")) + ":" + previousPath);

        ShellHooks hooks;
        // Every editing window the shell asks for becomes a ClosingEditor, the latest kept in
        // editor. Holding the fixture by pointer works because TearDown destroys the shell before
        // the fixture goes.
        hooks.editingWindow = [this](SSHELLWINDOW& s, const QString&) -> QWidget* {
            editor = new ClosingEditor(&s);
            return editor;
        };
        hooks.extensions.push_back(installReportCommands);
        shell = std::make_unique<SSHELLWINDOW>(problemModel(), 1, hooks);
        ASSERT_TRUE(shell->DOOPENFILE(problemFile(), QStringLiteral("E")));
        messages.clear();
    }

    // The shell goes first, as it was built on the global model that is reset below. The data file
    // is closed before the model forgets it, and the temporary folder is removed later, with the
    // fixture's members.
    void TearDown() override {
        shell.reset();
        if (problemModel().ODATAFILE) problemModel().ODATAFILE->close();
        resetOpenedTables();
        resetProblemModel();
        resetProgramState();
        qputenv("FEEDSUITE_CONFIG_DIR", previousConfig);
        qputenv("PATH", previousPath);
    }

    QString problemFile() const { return dir.filePath("root/Data/ORNEK1.PKD"); }
    QString textReport() const { return dir.filePath("root/Data/ORNEK1.TXT"); }
    QString summaryPdf() const { return dir.filePath("root/PDF_Out/Ruduva_Rir_Cozum_Sonuclari.pdf"); }
    QString openerLog() const { return dir.filePath("opener.log"); }

    // qobject_cast gives null for a pointer whose window is already destroyed and for a window of
    // another class, so the list holds living PADWIN windows only.
    QList<PADWIN*> reportViews() const {
        QList<PADWIN*> views;
        for (const QPointer<QWidget>& p : shell->reportWindows())
            if (auto* v = qobject_cast<PADWIN*>(p.data())) views.append(v);
        return views;
    }
    // Pending events run first, so a queued show or hide has taken effect. isHidden() looks at the
    // toolbar's own state, whereas isVisible() would also be false whenever the shell itself is
    // not on screen.
    bool toolbarVisible() const {
        QCoreApplication::processEvents();
        return shell->menu()->toolbar() && !shell->menu()->toolbar()->isHidden();
    }

    QTemporaryDir dir;
    QByteArray previousConfig;
    QByteArray previousPath;
    testsupport::RecordedMessages messages;
    // Declared before scopedParameters, which is given its address. Members are destroyed in
    // reverse order, so the scope ends while the dialog object it points to still exists.
    ScriptedParameters parameters;
    ScopedReportParameterDialog scopedParameters{&parameters};
    ScopedResultSteps scopedSteps;
    std::unique_ptr<SSHELLWINDOW> shell;
    QPointer<ClosingEditor> editor;
};

// ---- the solve-and-report command -------------------------------------------------------------------

TEST_F(ShellReportsCommand, CancelledParametersShowNothingButTheDataWindowsStayClosed) {
    shell->YM_GIRIS();
    ASSERT_TRUE(editor);
    problemModel().LPARMCHANGED = true;
    parameters.cancel = true;

    EXPECT_EQ(shellreports::COZUM(*shell), SolveReportOutcome::NothingShown);
    EXPECT_EQ(parameters.calls, 1);
    EXPECT_EQ(parameters.owner, shell.get()) << "the dialog is owned by the shell";
    // Both results are good: the closed window may already have been deleted, which empties the
    // QPointer, or it still exists and has had one close event.
    EXPECT_TRUE(editor.isNull() || editor->closes == 1);
    EXPECT_TRUE(shell->childWindows().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(textReport()));
    EXPECT_TRUE(reportViews().isEmpty());
    EXPECT_TRUE(lastReport().CLASTREPORT.isEmpty());
    EXPECT_TRUE(problemModel().LPARMCHANGED) << "cancel leaves the changed flag as it was";
    EXPECT_TRUE(toolbarVisible());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ShellReportsCommand, DataTooSmallToSolveEndsWithTheSolversMessageOnly) {
    for (YMGIRROW& row : problemModel().AYMGIR) row.YMPRICE = B11();  // no feedstuff has a price
    // The record outlives a single test, so the tests compare with the value taken beforehand and
    // not with zero.
    const int openersBefore = pdfOpenerRecord().started;
    EXPECT_EQ(shellreports::COZUM(*shell), SolveReportOutcome::NothingShown);
    EXPECT_EQ(parameters.calls, 0);
    EXPECT_EQ(messages.shown.size(), 1) << "the solver's own message";
    EXPECT_TRUE(reportViews().isEmpty());
    EXPECT_EQ(pdfOpenerRecord().started, openersBefore) << "no opener started";
}

struct TextRoadCase {
    const char* name;
    unsigned short type;
    unsigned short format;
    const char* marker;  // a text that report has
    const char* absent;  // a text it has not ("" for none)
};
// PrintToStringParamName builds the test's name from this output, so the case names must be unique
// and consist of letters, digits and underscores.
void PrintTo(const TextRoadCase& c, std::ostream* os) { *os << c.name; }

class ShellReportsCommandText : public ShellReportsCommand, public ::testing::WithParamInterface<TextRoadCase> {};

TEST_P(ShellReportsCommandText, ReportIsWrittenNextToTheProblemAndShownInTheReportView) {
    parameters.type = GetParam().type;
    parameters.format = GetParam().format;
    const int openersBefore = pdfOpenerRecord().started;
    // Through the shell's command, as the menu item runs it.
    ASSERT_TRUE(shell->runCommand(QStringLiteral("COZUM")));

    ASSERT_TRUE(QFileInfo::exists(textReport()));
    const QString written = QString::fromUtf8(testsupport::readBytes(textReport()));
    EXPECT_TRUE(written.contains(QString::fromUtf8(GetParam().marker))) << written.left(400).toStdString();
    if (*GetParam().absent) { EXPECT_FALSE(written.contains(QString::fromUtf8(GetParam().absent))); }
    EXPECT_EQ(lastReport().CLASTREPORT, textReport());
    const QList<PADWIN*> views = reportViews();
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(views[0]->SOURCEFILE(), textReport());
    EXPECT_EQ(views[0]->CFNAME(), QStringLiteral("ORNEK1.TXT"));
    EXPECT_EQ(views[0]->TEXTVALUE(), written);
    EXPECT_FALSE(views[0]->LCHANGE());
    EXPECT_FALSE(toolbarVisible()) << "the report editor hides the shell's toolbar";
    EXPECT_EQ(pdfOpenerRecord().started, openersBefore) << "no opener started";
    EXPECT_EQ(problemModel().NSOLVES, 1) << "the first solve is taken into the model";

    // Closing the window brings the toolbar back and leaves the list empty.
    views[0]->CLOSE();
    EXPECT_TRUE(reportViews().isEmpty());
    EXPECT_TRUE(toolbarVisible());
}

// Type 2 with format 1 shows that the format matters for the summary only: the full report is text
// either way. SINIRLIKLAR tells the two reports apart, as the summary lacks it.
INSTANTIATE_TEST_SUITE_P(, ShellReportsCommandText,
                         ::testing::Values(TextRoadCase{"Full", 2, 2, "SINIRLIKLAR", ""},
                                           TextRoadCase{"FullIgnoresFormat", 2, 1, "SINIRLIKLAR", ""},
                                           TextRoadCase{"SummaryText", 1, 2, "Girişi", "SINIRLIKLAR"}),
                         ::testing::PrintToStringParamName());

TEST_F(ShellReportsCommand, SummaryAsPdfIsWrittenAndHandedToTheViewerWithoutTheReportView) {
    parameters.type = 1;
    parameters.format = 1;
    EXPECT_EQ(shellreports::COZUM(*shell), SolveReportOutcome::PdfOpened);

    ASSERT_TRUE(QFileInfo::exists(summaryPdf()));
    EXPECT_TRUE(testsupport::readBytes(summaryPdf()).startsWith("%PDF-"));
    EXPECT_EQ(lastReport().CLASTREPORT, summaryPdf());
    EXPECT_TRUE(reportViews().isEmpty());
    EXPECT_TRUE(toolbarVisible());
    // The opener is a process of its own that may still be running when COZUM returns, and the
    // script's redirection creates the log before printf fills it. Waiting for a size above zero
    // avoids reading it too early.
    ASSERT_EVENTUALLY(QFileInfo(openerLog()).size() > 0);
    EXPECT_EQ(QString::fromUtf8(testsupport::readBytes(openerLog())), summaryPdf() + QLatin1Char('\n'))
        << "the viewer gets the path as its one argument";
}

TEST_F(ShellReportsCommand, APdfTheDesktopCannotShowIsNamedToTheUser) {
    struct Case {
        const char* label;
        QByteArray opener;  // the script of the desktop opener; empty: there is none
        bool told;
    };
    const QList<Case> cases = {
        {"the opener fails", "#!/bin/sh\nexit 3\n", true},
        {"no opener at all", "", true},
        {"the opener works", "#!/bin/sh\nexit 0\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Spaces in the label become hyphens, so the first case uses bin-the-opener-fails. A
        // folder for each case keeps the script of one round out of the search path of the next.
        const QString bin = dir.filePath(QStringLiteral("bin-%1").arg(c.label).replace(' ', '-'));
        QDir().mkpath(bin);
        if (!c.opener.isEmpty()) {
            ASSERT_TRUE(testsupport::writeBytes(bin + "/xdg-open", c.opener));
            QFile::setPermissions(bin + "/xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // With an empty folder as the whole search path, an opener installed on the machine cannot
        // step in. The scripts name /bin/sh in full and exit is built into it.
        qputenv("PATH", QFile::encodeName(bin));  // nothing else on the search path
        messages.clear();
        parameters.type = 1;
        parameters.format = 1;
        const PdfOpenerRecord before = pdfOpenerRecord();
        // The outcome is the same in all three rounds: it tells that the PDF was made and handed
        // over, not whether the viewer managed to show it.
        EXPECT_EQ(shellreports::COZUM(*shell), SolveReportOutcome::PdfOpened);
        ASSERT_TRUE(QFileInfo::exists(summaryPdf()));
        // An attempt counts as started even in the round without an opener, and it is counted as
        // ended too, so the wait below works for that round as well.
        EXPECT_EQ(pdfOpenerRecord().started, before.started + 1);
        // The opener's end (or its failed start) has been handled: its box is shown or it is not.
        ASSERT_EVENTUALLY(pdfOpenerRecord().ended == before.ended + 1);
        if (c.told) {
            ASSERT_EQ(messages.shown.size(), 1);
            EXPECT_EQ(messages.shown[0].text, pdfNotShownText(summaryPdf()));
            EXPECT_TRUE(messages.shown[0].text.contains(summaryPdf()));
            EXPECT_EQ(messages.shown[0].owner, shell.get());
        } else {
            EXPECT_TRUE(messages.shown.isEmpty());
        }
    }
}

TEST_F(ShellReportsCommand, ThePdfThatCannotBeMadeOpensNothing) {
    QDir(dir.filePath("program/PDF_Data")).removeRecursively();  // no font widths
    // The summary of an earlier day is still there; it is not what the user asked for now.
    const QString earlier = dir.filePath("root/earlier.pdf");
    ASSERT_TRUE(testsupport::writeBytes(earlier, "%PDF-1.3\n"));
    // A leftover path with a real file behind it. A failed run that fell back on the last report
    // would start the opener for this file, and the checks below would notice.
    lastReport().CLASTREPORT = earlier;
    parameters.type = 1;
    parameters.format = 1;
    const int openersBefore = pdfOpenerRecord().started;
    EXPECT_EQ(shellreports::COZUM(*shell), SolveReportOutcome::PdfFailed);
    EXPECT_FALSE(messages.shown.isEmpty()) << "the PDF writer's error";
    EXPECT_FALSE(QFileInfo::exists(summaryPdf()));
    EXPECT_EQ(pdfOpenerRecord().started, openersBefore) << "no opener started";
    EXPECT_EQ(lastReport().CLASTREPORT, earlier);
    EXPECT_TRUE(reportViews().isEmpty());
}

TEST_F(ShellReportsCommand, InstalledServicesAskTheRealDialog) {
    // Kept because installSolverServices puts the real dialog in place of the fixture's scripted
    // one; the last line of the test puts the scripted one back before the fixture's scope ends.
    ReportParameterDialog* previousDialog = ReportParameterDialog::current();
    installSolverServices();
    installSolverServices();  // a second call changes nothing
    EXPECT_NE(dynamic_cast<KyParmGirDialogService*>(ReportParameterDialog::current()), nullptr);
    EXPECT_EQ(SolverResultSteps::current(), &standardResultSteps());

    // Answers the dialog once it is up (the solve runs its iterations first); the timer ends with the test.
    bool seen = false;
    // COZUM blocks in the modal dialog, so the answer must come from inside its event loop. The
    // timer ticks there and does nothing until the active modal widget is the expected dialog.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&seen, &watch] {
        auto* d = qobject_cast<KYPARMGIR_WIN*>(QApplication::activeModalWidget());
        if (!d) return;
        watch.stop();
        seen = true;
        // Only the report type is chosen; the format stays as the dialog offers it, and the checks
        // below expect that to give the summary as text.
        QTest::mouseClick(d->RB_OZET(), Qt::LeftButton, {}, d->RB_OZET()->rect().center());
        QTest::mouseClick(d->PBTAMAMButton(), Qt::LeftButton);
    });
    watch.start();
    EXPECT_EQ(shellreports::COZUM(*shell), SolveReportOutcome::ReportShown);
    EXPECT_TRUE(seen);
    ASSERT_EQ(reportViews().size(), 1);
    EXPECT_EQ(reportViews()[0]->SOURCEFILE(), textReport());
    EXPECT_TRUE(reportViews()[0]->TEXTVALUE().contains(QStringLiteral("Girişi")));
    ReportParameterDialog::install(previousDialog);
}

// ---- the listings through the shell's commands --------------------------------------------------------

TEST_F(ShellReportsCommand, ActiveMatrixCommandWritesTheReportOfTheOpenProblemAndShowsIt) {
    shell->YM_GIRIS();
    ASSERT_TRUE(shell->runCommand(QStringLiteral("AMATREPORT")));
    EXPECT_TRUE(shell->childWindows().isEmpty());
    const ProblemModel& m = problemModel();
    // Built after the command has run, so it uses the model as the closing editor left it. File
    // and view are then both compared with this one text.
    const QString expected = shellreports::activeMatrixReportText(m.AYMNAMES, m.ABMNAMES, m.AMATRIS, QStringLiteral("ORNEK1"));
    EXPECT_EQ(testsupport::readBytes(shellreports::activeMatrixReportPath()), expected.toUtf8());
    ASSERT_EQ(reportViews().size(), 1);
    EXPECT_EQ(reportViews()[0]->TEXTVALUE(), expected);

    // A second listing closes the first view (the report windows close before it).
    ASSERT_TRUE(shell->runCommand(QStringLiteral("AMATREPORT")));
    QCoreApplication::processEvents();
    EXPECT_EQ(reportViews().size(), 1);
}

TEST_F(ShellReportsCommand, PriceListCommandListsEveryReferenceFeedstuffDeciphered) {
    // The rows as the shipped, still plain table holds them.
    platform::DbfTable plain;
    ASSERT_TRUE(plain.open(buildpaths::path(buildpaths::kDefaultDataDir, "/PVNREFMAT.DBF"), platform::DbfShare::Shared,
                           platform::DbfAccess::ReadOnly));
    QList<shellreports::PriceListRow> rows;
    // Rows are taken in record order, and KOD goes through a number so that padding in the field
    // does not reach the expected text. The exact comparison below therefore checks order, count
    // and deciphering together.
    for (plain.goTop(); !plain.eof(); plain.skip(1))
        rows.append({QString::number(plain.fieldGet(QStringLiteral("KOD")).toInt()),
                     plain.fieldGet(QStringLiteral("YM_ADI")).toString(), plain.fieldGet(QStringLiteral("FIATI")).toString()});
    plain.close();
    ASSERT_GT(rows.size(), 2);

    ASSERT_TRUE(shell->runCommand(QStringLiteral("HMFIATLIST")));
    const QString written = QString::fromUtf8(testsupport::readBytes(shellreports::priceListPath()));
    EXPECT_EQ(written, shellreports::priceListText(rows));
    ASSERT_EQ(reportViews().size(), 1);
    EXPECT_EQ(reportViews()[0]->SOURCEFILE(), shellreports::priceListPath());
}

TEST_F(ShellReportsCommand, ReportViewWithoutALastReportOrForAPdfIsEmpty) {
    ASSERT_TRUE(shell->runCommand(QStringLiteral("REPORTPAD")));
    ASSERT_EQ(reportViews().size(), 1);
    EXPECT_EQ(reportViews()[0]->CFNAME(), QStringLiteral("Adsız1"));
    EXPECT_TRUE(reportViews()[0]->TEXTVALUE().isEmpty());

    ASSERT_TRUE(testsupport::writeBytes(dir.filePath("root/old.pdf"), "%PDF-1.3"));
    lastReport().CLASTREPORT = dir.filePath("root/old.pdf");
    // An older report's text is planted beside the PDF path, so a view that fell back on it would
    // be caught. The name is Adsız1 again, although this is the second view opened.
    lastReport().CLASTREPORTTEXT = QStringLiteral("an earlier text report");
    ASSERT_TRUE(shell->runCommand(QStringLiteral("REPORTPAD")));
    ASSERT_EQ(reportViews().size(), 1) << "the earlier window closed first";
    EXPECT_EQ(reportViews()[0]->CFNAME(), QStringLiteral("Adsız1")) << "a PDF counts as no text report";
    EXPECT_TRUE(reportViews()[0]->TEXTVALUE().isEmpty()) << "a PDF is not shown as the old text";
}

}  // namespace

}  // namespace solve_report_test
}  // namespace
