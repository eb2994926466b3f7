// The PDF solution summary: the report pages and TOPDF_OZET.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QTemporaryDir>

#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "platform/locale_text.h"
#include "reports/pdf/qzpdf.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"
#include "tests/reports/pdf_test_support.h"

namespace {
namespace pdf_summary_test {

using testsupport::RecordedMessages;

namespace {

// The same moment as the fixed clock of SummaryFixture, day before month. It is passed in ready
// made through ozet().
const QString kDateLine = QStringLiteral("Tarih: 05/03/2024 - Saat: 17:04:09");
// The page shows this title with "$ " before it and in plain letters: "$ COZUM SONUCLARI :".
const QString kChapter = QStringLiteral(u"ÇÖZÜM SONUÇLARI :");

// Program folders in a temporary user root; fonts from the shipped tables.
struct SummaryFixture {
    QTemporaryDir root;
    // With the time standing still, whatever the PDF takes from this clock repeats from run to
    // run, as the golden comparison needs. It is declared before clockScope, which takes its
    // address, and so outlives it.
    platform::FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(17, 4, 9))};
    platform::ScopedClock clockScope{&clock};
    RecordedMessages messages;

    ScopedProgramFolders programFolders;
    // Creates the user root but not its PDF_Out folder; making that is left to the export. The
    // blank in the root's name also gives outPath() a blank, which the opener test relies on.
    SummaryFixture() {
        resetProgramState();
        programFolders.programDir(buildpaths::path(buildpaths::kSourceDir) + "/data");
        programFolders.userRoot(root.path() + "/Ruduva_Rir28 Veriler");
        QDir().mkpath(programState().CUSERROOT);
    }
    ~SummaryFixture() { resetProgramState(); }

    // Read from the program state at each call, so it follows a user root that a test changes.
    // With an empty root it starts with "/PDF_Out/".
    QString outPath() const { return programState().CUSERROOT + "/PDF_Out/Ruduva_Rir_Cozum_Sonuclari.pdf"; }
    QString writeText(const QString& name, const QByteArray& bytes) const {
        const QString path = root.filePath(name);
        testsupport::writeBytes(path, bytes);
        return path;
    }
    // Builds the input of TOPDF_OZET: first the title with the date line, then the chapter title
    // with the path of the text file, not the text itself.
    static QList<QStringList> ozet(const QString& title, const QString& textPath) {
        return {{title, kDateLine}, {kChapter, textPath}};
    }
};

TEST(PdfSummary, WritesTheSummaryWithPlainLettersAndRecordsIt) {
    SummaryFixture fx;
    // A marker value: the export must set CLASTREPORT and leave this field alone.
    lastReport().CLASTREPORTTEXT = "previous text";
    const QString text = testsupport::fixturePath("pdf/ozet.txt");
    ASSERT_TRUE(TOPDF_OZET(SummaryFixture::ozet(QStringLiteral(u"Çiftlik Yem"), text)));
    EXPECT_TRUE(fx.messages.shown.isEmpty());
    EXPECT_EQ(lastReport().CLASTREPORT, fx.outPath());
    EXPECT_EQ(lastReport().CLASTREPORTTEXT, "previous text");

    const QByteArray doc = testsupport::readBytes(fx.outPath());
    EXPECT_TRUE(pdftest::structureProblems(doc).isEmpty()) << pdftest::structureProblems(doc).join("; ").toStdString();
    EXPECT_TRUE(doc.contains("/Title (Ciftlik Yem)\n"));
    // Compares byte for byte, so a deliberate change of the layout needs a new golden file. The
    // checks around it tell whether the new bytes still form a readable PDF.
    pdftest::expectGolden(doc, "pdf/summary.pdf");

    const pdftest::ToolResult check = pdftest::runTool("qpdf", {"--check", fx.outPath()});
    ASSERT_TRUE(check.started);
    EXPECT_EQ(check.exitCode, 0) << check.out.constData();
    const QString plain = pdftest::pdfToText(fx.outPath());
    for (const char* expected : {"Ruduva_Rir S 2.8", "Ciftlik Yem", "Tarih: 05/03/2024 - Saat: 17:04:09",
                                 "$ COZUM SONUCLARI :", "Misir", "Bugday kepegi", "Kirectasi \\ (ogutulmus)",
                                 "Birim maliyet: 523.457 Krs/Kg", "Sayfa 1"})
        EXPECT_TRUE(plain.contains(QString::fromUtf8(expected))) << expected << "\n" << plain.toStdString();
    EXPECT_FALSE(plain.contains("Sayfa 2"));
    const pdftest::ToolResult info = pdftest::runTool("pdfinfo", {fx.outPath()});
    const QString infoText = QString::fromUtf8(info.out);
    EXPECT_TRUE(infoText.contains(QRegularExpression("Title:\\s+Ciftlik Yem\n"))) << info.out.constData();
    EXPECT_TRUE(infoText.contains(QRegularExpression("Pages:\\s+1\n")));
    EXPECT_TRUE(infoText.contains(QRegularExpression("Producer:\\s+DIZOR 0.9\n")));
}

TEST(PdfSummary, LongSummaryContinuesWithHeadAndPageNumberOnEveryPage) {
    SummaryFixture fx;
    QByteArray body;
    for (int i = 1; i <= 120; ++i) body += "Satir " + QByteArray::number(i) + " yem maddesi ve degeri\n";
    const QString text = fx.writeText("long.txt", body);
    ASSERT_TRUE(TOPDF_OZET(SummaryFixture::ozet("Yem A.S.", text)));
    const QByteArray doc = testsupport::readBytes(fx.outPath());
    EXPECT_TRUE(pdftest::structureProblems(doc).isEmpty());
    const pdftest::ToolResult check = pdftest::runTool("qpdf", {"--check", fx.outPath()});
    EXPECT_EQ(check.exitCode, 0) << check.out.constData();
    const QString plain = pdftest::pdfToText(fx.outPath());
    // pdftotext ends each page with a form feed. Dropping empty parts removes the piece after the
    // last one, so index p is page p + 1.
    const QStringList pages = plain.split(QChar('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains("Ruduva_Rir S 2.8")) << p;
        EXPECT_TRUE(pages[p].contains("Yem A.S.")) << p;
        EXPECT_TRUE(pages[p].contains("Sayfa " + QString::number(p + 1))) << p;
    }
    // Every line of the body is there once, each on its own line (a lone LF breaks lines).
    for (int i = 1; i <= 120; ++i)
        EXPECT_EQ(plain.count(QRegularExpression("Satir " + QString::number(i) + " yem maddesi ve degeri\\s*\\n")), 1) << i;
    // The footer text is grey, inside a saved graphics state.
    EXPECT_TRUE(pdftest::pageContent(doc, 2).contains("\nq 0.502 g BT "));
}

TEST(PdfSummary, HeadLayout) {
    SummaryFixture fx;
    const QString text = fx.writeText("short.txt", "x\r\n");
    ASSERT_TRUE(TOPDF_OZET(SummaryFixture::ozet("", text)));
    const QByteArray content = pdftest::pageContent(testsupport::readBytes(fx.outPath()), 1);
    // An empty title gives a 6 wide bar centred on 210; the date line uses the same width.
    EXPECT_TRUE(content.contains("\n102 -19 6 -9 re B \n")) << content.constData();
    // The left edge is (210 - 6) / 2 = 102. The date bar starts where the 9 high title bar ends:
    // -19 - 9 = -28.
    EXPECT_TRUE(content.contains("\n102 -28 6 -9 re B q 0 g BT ")) << content.constData();
    // The title bar of the chapter spans the page between the margins.
    EXPECT_TRUE(content.contains("\n10 -38 190.01 -6 re f q 0 g BT 11 -42.059 Td ($ COZUM SONUCLARI :) Tj ET Q\n"))
        << content.constData();
}

// Both exports share one output path, so the second must replace the first. The folder listing
// also shows that no other file is left beside it.
TEST(PdfSummary, ExportingTwiceReplacesTheFile) {
    SummaryFixture fx;
    ASSERT_TRUE(TOPDF_OZET(SummaryFixture::ozet("Birinci", fx.writeText("a.txt", "ilk\r\n"))));
    ASSERT_TRUE(TOPDF_OZET(SummaryFixture::ozet("Ikinci", fx.writeText("b.txt", "son\r\n"))));
    const QString plain = pdftest::pdfToText(fx.outPath());
    EXPECT_TRUE(plain.contains("Ikinci"));
    EXPECT_FALSE(plain.contains("Birinci"));
    EXPECT_EQ(QDir(programState().CUSERROOT + "/PDF_Out").entryList(QDir::Files),
              QStringList{"Ruduva_Rir_Cozum_Sonuclari.pdf"});
}

// Each case breaks one thing in a fresh fixture. The export must then return false, show exactly
// one box, keep CLASTREPORT and leave no PDF.
TEST(PdfSummary, FaultsShowTheWritersBoxAndChangeNothing) {
    // setUp spoils the fixture and returns the input. message is a function too, because the
    // expected text holds the temporary folder's path, known only at run time, and must be built
    // after setUp has changed the folders.
    const struct {
        const char* name;
        std::function<QList<QStringList>(SummaryFixture&)> setUp;
        std::function<QString(SummaryFixture&)> message;
    } cases[] = {
        {"font tables missing",
         [](SummaryFixture& fx) {
             // This folder is never created, so the message names the first width table that the
             // writer asks for.
             fx.programFolders.programDir(fx.root.path() + "/noprog");
             return SummaryFixture::ozet("Firma", fx.writeText("t.txt", "metin\r\n"));
         },
         [](SummaryFixture& fx) { return "File not found: " + fx.root.path() + "/noprog/PDF_Data/helveticab.ftb"; }},
        {"summary text unreadable",
         [](SummaryFixture& fx) { return SummaryFixture::ozet("Firma", fx.root.path() + "/missing.txt"); },
         [](SummaryFixture& fx) { return "Error opening file: " + fx.root.path() + "/missing.txt"; }},
        {"no summary text entry",
         [](SummaryFixture&) { return QList<QStringList>{{"Firma", kDateLine}}; },
         [](SummaryFixture&) { return QStringLiteral("Error opening file: "); }},
        {"no user data root",
         [](SummaryFixture& fx) {
             // With an empty root the output path starts at the root of the file system, so the
             // case holds only for a user who may not create /PDF_Out.
             fx.programFolders.userRoot(QString());
             return SummaryFixture::ozet("Firma", fx.writeText("t.txt", "metin\r\n"));
         },
         [](SummaryFixture&) { return QStringLiteral("Unable to create output file: /PDF_Out/Ruduva_Rir_Cozum_Sonuclari.pdf"); }},
        {"output folder cannot be made",
         [](SummaryFixture& fx) {
             // A plain file of this name stops the folder from being created.
             testsupport::writeBytes(programState().CUSERROOT + "/PDF_Out", "a file in the way");
             return SummaryFixture::ozet("Firma", fx.writeText("t.txt", "metin\r\n"));
         },
         [](SummaryFixture& fx) { return "Unable to create output file: " + fx.outPath(); }},
    };
    for (const auto& c : cases) {
        SummaryFixture fx;
        // Stands for an earlier report, to show that a failed export does not record its own path.
        lastReport().CLASTREPORT = "/earlier/report.txt";
        const QList<QStringList> ozet = c.setUp(fx);
        EXPECT_FALSE(TOPDF_OZET(ozet)) << c.name;
        ASSERT_EQ(fx.messages.shown.size(), 1) << c.name;
        EXPECT_EQ(fx.messages.shown[0].caption, "PDF Error");
        EXPECT_EQ(fx.messages.shown[0].text, "DIZOR error: " + c.message(fx)) << c.name;
        EXPECT_EQ(lastReport().CLASTREPORT, "/earlier/report.txt") << c.name;
        EXPECT_FALSE(QFileInfo(fx.outPath()).isFile()) << c.name;
    }
}

// A failing export must not truncate or remove the PDF of the one before. The second call fails
// because its text file does not exist.
TEST(PdfSummary, FailedExportKeepsTheEarlierPdf) {
    SummaryFixture fx;
    ASSERT_TRUE(TOPDF_OZET(SummaryFixture::ozet("Firma", fx.writeText("a.txt", "ilk\r\n"))));
    const QByteArray before = testsupport::readBytes(fx.outPath());
    EXPECT_FALSE(TOPDF_OZET(SummaryFixture::ozet("Firma", fx.root.path() + "/gone.txt")));
    EXPECT_EQ(testsupport::readBytes(fx.outPath()), before);
}

// The byte 0xfe occurs in no valid UTF-8, so the text is read by the code page. Its letters are
// then made plain like any others: "Dşğ İ" becomes "Dsg I".
TEST(PdfSummary, ChapterBodyReadsCodePageTextToo) {
    SummaryFixture fx;
    // Not valid UTF-8: read as code page 1254 (\xfe is ş, \xf0 is ğ, \xdd is İ).
    const QString text = fx.writeText("cp.txt", QByteArray("D\xfe\xf0 \xdd\r\n"));
    ASSERT_TRUE(TOPDF_OZET(SummaryFixture::ozet("Firma", text)));
    EXPECT_TRUE(pdftest::pdfToText(fx.outPath()).contains("Dsg I"));
}

}  // namespace

namespace {

using pdftest::RecordingOpener;

// The output path has a blank in a folder name. The opener records one line per argument, so a
// path split at the blank would give two lines instead of the one expected.
TEST(PdfSummary, PdfOpenHandsTheFileToTheDesktopOpener) {
    SummaryFixture fx;
    // Must exist before PDFOPEN is called, since its constructor puts the recording xdg-open first
    // on PATH.
    RecordingOpener opener;
    ASSERT_TRUE(TOPDF_OZET(SummaryFixture::ozet("Firma", fx.writeText("t.txt", "metin\r\n"))));
    PDFOPEN(lastReport().CLASTREPORT);
    EXPECT_EQ(opener.waitForRecord(), (fx.outPath() + "\n").toUtf8()) << "one argument, blanks kept";
}

TEST(PdfSummary, PdfOpenIgnoresEmptyAndMissingPaths) {
    RecordingOpener opener;
    QTemporaryDir dir;
    // The count may already include openings by earlier tests in the process, so it is compared
    // with its value here and not with zero.
    const int before = pdfOpenerRecord().started;
    PDFOPEN(QString());
    PDFOPEN(dir.filePath("none.pdf"));
    PDFOPEN(dir.path());  // a folder is not a file
    EXPECT_EQ(pdfOpenerRecord().started, before) << "no opener started";
    // A real file afterwards is the only one recorded.
    const QString real = dir.filePath("real file.pdf");
    testsupport::writeBytes(real, "%PDF-1.3\n");
    // Shows that the opener and the count do work, so the unchanged count above means that the
    // calls were ignored.
    PDFOPEN(real);
    EXPECT_EQ(pdfOpenerRecord().started, before + 1);
    EXPECT_EQ(opener.waitForRecord(), (real + "\n").toUtf8());
}

}  // namespace

}  // namespace pdf_summary_test
}  // namespace
