// The solution reports in the running multi-mix program on the example set of the default data: the
// set opened from the command line, the report items of the "Rapor" menu clicked, "Rapor Seçimi" and the
// report-data dialogs answered by clicks; the text report reaches the report editor, the PDF the
// desktop's viewer.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QFile>
#include <QRadioButton>

#include "controls/icon_push_button.h"
#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "editing/choice_dialogs.h"
#include "multimix/report_data_dialog.h"
#include "platform/grid/array_server.h"
#include "frame/report_parameters_dialog.h"
#include "core/text/report_layout.h"
#include "tests/common/grid_clicks.h"
#include "tests/reports/pdf_test_support.h"

#include "reports/editor/padwin.h"

#include "program_run.h"

namespace {
namespace report_program_test {

namespace {

using namespace multimix;

// A click on the row of "Rapor Seçimi" that shows the item, then "Tamam"; the items offered.
QStringList chooseByClick(BCHOICE* dialog, const QString& item) {
    platform::DataGrid* grid = dialog->BROWSER();
    platform::ArrayServer* server = grid->server();
    QStringList offered;
    int row = 0;
    for (int r = 1; server && r <= server->visibleCount(); ++r) {
        offered << server->value(server->recNoAt(r), server->fieldCount()).toString().trimmed();
        if (row == 0 && offered.last() == item) row = r;
    }
    if (row > 0) testsupport::clickGridCell(grid, 3, row);
    QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
    return offered;
}

QString exampleSet(const multimixtest::ProgramRun& run) { return run.env.userRoot() + QStringLiteral("/Data/ORNEK.PCK"); }

// "Rapor" > the given item of the shell's menu, by the mouse.
void reportItem(multimixtest::ProgramRun& run, const QString& item) {
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Rapor")); });
    run.then([item] { return multimixtest::clickPopupItem(item); });
}

TEST(MultiMixProgram, SavedReportsOfTheExampleSetFromTheMenu) {
    multimixtest::ProgramRun run;
    // The PDF writer's font widths, as the installed program folder has them.
    testsupport::copyTree(buildpaths::path(buildpaths::kSourceDir, "/data/PDF_Data"), run.env.programFolder() + QStringLiteral("/PDF_Data"));
    pdftest::RecordingOpener opener;
    QStringList offered;
    QString pdf, workText, setText, formulaText, formulaFile, shownInEditor;
    bool savedItemEnabled = false, currentItemEnabled = true;

    // The all-formulas window's own menu stands in the bar while it is open: "Pencere" > "Kapat...".
    run.thenInShell([](MM_SSHELLWINDOW* shell) { multimixtest::clickMenuBar(shell, QStringLiteral("Pencere")); });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Kapat...")); });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        savedItemEnabled = shell->shellMenu()->isItemEnabled(mainmenu::kSavedReport);
        currentItemEnabled = shell->shellMenu()->isItemEnabled(mainmenu::kSolutionReport);
    });
    // "Tüm Formüller" as PDF.
    reportItem(run, QStringLiteral("Kayıtlı Çözüm Raporu Al"));
    run.thenInModal<BCHOICE>([&](BCHOICE* d) { offered = chooseByClick(d, QStringLiteral("Tüm Formüller")); });
    run.thenInModal<MB_RAPVERI_DLG>([](MB_RAPVERI_DLG* d) {
        QTest::mouseClick(d->RB_PDF(), Qt::LeftButton);
        QTest::mouseClick(d->PB_TAMAMButton(), Qt::LeftButton);
    });
    run.thenInShell([&](MM_SSHELLWINDOW*) {
        pdf = lastReport().CLASTREPORT;
        workText = QString::fromUtf8(testsupport::readBytes(programState().CUSERROOT + QStringLiteral("/PDF_Out/pdfteks1.txt")));
    });
    // "Tüm Formüller" as text, beside the set file.
    reportItem(run, QStringLiteral("Kayıtlı Çözüm Raporu Al"));
    run.thenInModal<BCHOICE>([](BCHOICE* d) { chooseByClick(d, QStringLiteral("Tüm Formüller")); });
    run.thenInModal<MB_RAPVERI_DLG>([](MB_RAPVERI_DLG* d) { QTest::mouseClick(d->PB_TAMAMButton(), Qt::LeftButton); });
    // The text report comes up in the report editor, whose menu stands in the bar; "Dosya" >
    // "Çıkış..." leaves it.
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        setText = lastReport().CLASTREPORTTEXT;
        for (const QPointer<QWidget>& w : shell->reportWindows())
            if (auto* pad = qobject_cast<PADWIN*>(w.data())) shownInEditor = pad->ODCRICHEDIT()->toPlainText();
        multimixtest::clickMenuBar(shell, QStringLiteral("Dosya"));
    });
    run.then([] { return multimixtest::clickPopupItem(QStringLiteral("Çıkış...")); });
    // The full report of the second formula, next to its data file.
    reportItem(run, QStringLiteral("Kayıtlı Çözüm Raporu Al"));
    run.thenInModal<BCHOICE>([](BCHOICE* d) { chooseByClick(d, QStringLiteral("ORNEK2")); });
    run.thenInModal<KYPARMGIR_WIN>([](KYPARMGIR_WIN* d) { QTest::mouseClick(d->PBTAMAMButton(), Qt::LeftButton); });
    run.thenInShell([&](MM_SSHELLWINDOW* shell) {
        formulaFile = lastReport().CLASTREPORT;
        formulaText = QString::fromUtf8(testsupport::readBytes(formulaFile));
        run.messages.answer(platform::mb::IdYes);
        shell->close();
    });
    EXPECT_EQ(run.start({QStringLiteral("Pelvan_Riz10"), exampleSet(run)}), 0);

    // The editor shows the report's lines (its own line ends).
    EXPECT_EQ(shownInEditor.split(QLatin1Char('\n')).mid(0, 4).join(QLatin1Char('\n')),
              QString(setText).remove(QLatin1Char('\r')).split(QLatin1Char('\n')).mid(0, 4).join(QLatin1Char('\n')));
    EXPECT_TRUE(shownInEditor.contains(QStringLiteral("23.000")));
    EXPECT_TRUE(savedItemEnabled);
    EXPECT_FALSE(currentItemEnabled) << "no set solve yet";
    EXPECT_EQ(offered, (QStringList{"Tüm Formüller", "ORNEK1", "ORNEK2", "ORNEK3"}));

    EXPECT_TRUE(pdf.endsWith(QStringLiteral("/PDF_Out/Pelvan_Cok_Cozum_Sonuclari.pdf"))) << pdf.toStdString();
    EXPECT_EQ(opener.waitForRecord(), (pdf + QLatin1Char('\n')).toUtf8());
    EXPECT_TRUE(workText.startsWith(QStringLiteral("       ÇOKLU KARMA KODU: Örnek set"))) << workText.toStdString();
    const QString plain = pdftest::pdfToText(pdf);
    EXPECT_TRUE(plain.contains(QStringLiteral("Pelvan_Cok S 1.1"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("COKLU KARMA KODU: Ornek set")));
    EXPECT_TRUE(plain.contains(QStringLiteral("23.000"))) << "the saved tons of the three formulas";

    EXPECT_TRUE(setText.startsWith(reporttext::centred(QStringLiteral("Pelvan_Cok S 1.1"))));
    EXPECT_EQ(QString::fromUtf8(testsupport::readBytes(run.env.userRoot() + QStringLiteral("/Data/ORNEK.TXT"))), setText);
    EXPECT_TRUE(setText.contains(QStringLiteral("23.000"))) << setText.toStdString();

    EXPECT_EQ(formulaFile, run.env.userRoot() + QStringLiteral("/Data/ORNEK2.TXT"));
    EXPECT_TRUE(formulaText.contains(QStringLiteral("§ DOSYA: Coklu Karma Set Dosyasi..: ORNEK.PCK")));
    EXPECT_TRUE(formulaText.contains(QStringLiteral("Formül Veri Dosyası.: ORNEK2.PKD")));
    EXPECT_TRUE(formulaText.contains(QStringLiteral("K.Çözüm")));
    // Every saved share of the formula (they add up to 100 % as saved), 5 t of production in all.
    const QString total = formulaText.split(QStringLiteral("\r\n")).filter(QStringLiteral("TOPLAM:")).value(0);
    EXPECT_NEAR(total.mid(52, 11).toDouble(), 100.0, 0.0015) << total.toStdString();
    EXPECT_EQ(total.mid(76, 12), QStringLiteral("       5.000")) << total.toStdString();
    ASSERT_EQ(run.messages.shown.size(), 1) << "the exit question only";
}

}  // namespace

}  // namespace report_program_test
}  // namespace
