// Tests of the summary report: the text form against a golden file, the PDF input text and AOZET as
// the PDF summary reads them, the note of a run without an optimum in both forms, and the PDF input
// text that cannot be written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>

#include "tests/common/working_problem.h"
#include "core/text/file_functions.h"
#include "core/results/full_report.h"
#include "core/results/summary_report.h"
#include "tests/fixtures/reports/report_problems.h"

namespace {
namespace reports_summary_test {

using namespace reportfixtures;

namespace {

// Thirds: A and B fixed at 33.33333 %, C takes the rest; D is too dear to come in.
void loadThirdsProblem() {
    // The shares are 33.33333, 33.33333 and 33.33334, which gives HP of about 10.5. The minimum of
    // 9 therefore does not bind, and the price alone keeps DARI out.
    loadModel({{"ARPA", num(28), "33.33333"}, {"MISIR", num(30), "33.33333"}, {"BUĞDAY", num(31)}, {"DARI", num(80)}},
              {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1, 1, 1}}, {3, "HP", "%", "", num(9, 4), "", {11, 8.5, 12, 10}}});
}

// Even pure B reaches just 44 % HP, so no mix can meet the minimum of 60.
void loadInfeasibleProblem() {
    loadModel({{"A", num(10)}, {"B", num(20)}},
              {{1, "AGIRLIK", "Kg/Kg", num(1, 4), "", "", {1, 1}}, {3, "HP", "%", "", num(60, 4), "", {8.5, 44}}});
}

class ResultsSummary : public ReportTestBase {
protected:
    // Runs the report road with the summary chosen (type 1); format 1 writes the PDF input and 2
    // the text report. The solver ends with this call, so its optimum flag is kept in the fixture
    // for the test.
    unsigned short report(unsigned short format) {
        dialog.fields = reportFields(1, format);
        const OPTIMIZER_REVIZED solver(problemModel(), nullptr, false);
        optimum = solver._LOPTI;
        return solver.RESULT();
    }
    QString pdfInput() const { return summaryPdfInputPath(); }
    bool optimum = false;
};

}  // namespace

TEST_F(ResultsSummary, GoldenTextSummary) {
    loadThirdsProblem();
    ASSERT_EQ(report(2), 1);
    ASSERT_TRUE(optimum);
    const QByteArray actual = testsupport::readBytes(reportFile);
    // Bytes are compared, so the encoding and the line ends count too.
    const QByteArray golden = testsupport::readBytes(testsupport::goldenPath("reports/summary_thirds.txt"));
    if (actual != golden) {
        const QString kept = QDir::tempPath() + "/summary_thirds.actual.txt";
        // The differing report is kept outside the problem folder for a comparison by hand. FAIL
        // leaves the test, so the checks below run just for a matching report.
        testsupport::writeBytes(kept, actual);
        FAIL() << "the summary differs from the golden file; the summary written is in " << kept.toStdString();
    }
    EXPECT_EQ(lastReport().CLASTREPORT, reportFile);
    EXPECT_FALSE(QFileInfo::exists(pdfInput())) << "the text form writes no PDF input";
    // The text form leaves one entry, the title with company and time. The expected time is a
    // fixed text, so the test depends on the clock set by its fixture.
    ASSERT_EQ(problemModel().AOZET.size(), 1);
    EXPECT_EQ(problemModel().AOZET[0], (QStringList{"Öztürk Yem Sanayi A.Ş.", "Tarih: 05/03/2024 - Saat: 17:04:09"}));
}

TEST_F(ResultsSummary, ThirdsOfABatch) {
    loadThirdsProblem();
    ASSERT_EQ(report(2), 1);
    const QStringList lines = QString::fromUtf8(testsupport::readBytes(reportFile)).split("\r\n");
    const QStringList arpa = lines.filter(QRegularExpression("^ {7}  1 ARPA "));
    ASSERT_EQ(arpa.size(), 1);
    // Two columns of 11 characters, share and amount: 33.33333 % of a batch of 1000 is 333.33.
    EXPECT_EQ(arpa[0].mid(37, 22), "     33.333     333.33");
    EXPECT_EQ(arpa[0].mid(59).trimmed(), "");
    EXPECT_EQ(lines.filter("DARI").size(), 0) << "a feedstuff left out is not listed";
    const QStringList total = lines.filter("TOPLAM:");
    ASSERT_EQ(total.size(), 1);
    // The totals come from the unrounded shares. Adding the printed ones would give 99.999 and
    // 999.99.
    EXPECT_EQ(total[0].mid(37, 22), "    100.000    1000.00");
}

TEST_F(ResultsSummary, PdfInputTextAndAozet) {
    loadThirdsProblem();
    // A mark that a text report would overwrite, so the check further down shows that the PDF form
    // leaves the name alone.
    lastReport().CLASTREPORT = "önceki.TXT";
    ASSERT_FALSE(QFileInfo::exists(programState().CUSERROOT + "/PDF_Data")) << "the folder is made when missing";
    ASSERT_EQ(report(1), 1);
    const QString pdf = QString::fromUtf8(testsupport::readBytes(pdfInput()));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(pdfInput(), programState().CUSERROOT + "/PDF_Data/pdfteks1.txt");
    const QStringList lines = pdf.split("\r\n");
    EXPECT_EQ(lines[0], reporttext::L(reporttext::B(7) + "KARMA YEM ADI: Etlik Piliç Başlangıç", 100));
    EXPECT_EQ(lines[1], reporttext::L(reporttext::B(7) + "HAZIRLAYAN: Zir. Müh. Ayşe Çelik", 100));
    // The loop stops before the last element, which is the empty rest after the final CR LF.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_FALSE(lines[i].trimmed().isEmpty()) << "line " << i + 1 << " is empty";
        EXPECT_EQ(lines[i].size(), 100) << "line " << i + 1;
    }
    EXPECT_TRUE(lines.last().isEmpty()) << "the text ends with CR LF";
    EXPECT_EQ(lines[lines.size() - 2].trimmed(), "<>");
    EXPECT_FALSE(pdf.contains("Ruduva_Rir S 2.8")) << "the product line, company and date reach the PDF through AOZET";
    EXPECT_FALSE(pdf.contains("Öztürk"));
    EXPECT_FALSE(pdf.contains("Optimum")) << "an optimum needs no note";

    // The second entry pairs the heading with the path of the text, so the PDF summary finds its
    // input through AOZET.
    const QList<QStringList> expected = {{"Öztürk Yem Sanayi A.Ş.", "Tarih: 05/03/2024 - Saat: 17:04:09"},
                                         {"ÇÖZÜM SONUÇLARI :", pdfInput()}};
    EXPECT_EQ(problemModel().AOZET, expected);
    EXPECT_EQ(lastReport().CLASTREPORT, "önceki.TXT") << "the PDF step makes the last report";
    EXPECT_FALSE(QFileInfo::exists(reportFile)) << "the PDF form writes no text report";

    // The PDF text is the text report without its own lines.
    ASSERT_EQ(report(2), 1);
    QStringList textLines = QString::fromUtf8(testsupport::readBytes(reportFile)).split("\r\n");
    // Drops what the PDF input does not carry: blank lines, the product line, the company and the
    // date. The empty rest after the last CR LF goes with the blank lines.
    textLines.removeIf([](const QString& l) {
        return l.trimmed().isEmpty() || l.contains("Ruduva_Rir S 2.8") || l.contains("Öztürk") || l.contains("Tarih:");
    });
    QStringList pdfLines = lines;
    // The PDF lines still end with that empty rest, which has to go before the lists can be equal.
    pdfLines.removeLast();
    EXPECT_EQ(textLines, pdfLines);
}

// Preparer and note are searched as one text, so the note must follow the preparer line directly
// in both forms. The result is 1 although there is no optimum, because the summary is still
// written.
TEST_F(ResultsSummary, NoOptimumIsSaidInBothForms) {
    const QString note = reporttext::line(reporttext::B(7) + "Optimum Çözüm Bulunamadı.");
    const QString preparer = reporttext::line(reporttext::B(7) + "HAZIRLAYAN: Zir. Müh. Ayşe Çelik");
    for (unsigned short format : {1, 2}) {
        loadInfeasibleProblem();
        ASSERT_EQ(report(format), 1) << format;
        ASSERT_FALSE(optimum);
        const QString text = QString::fromUtf8(testsupport::readBytes(format == 1 ? pdfInput() : reportFile));
        EXPECT_TRUE(text.contains(preparer + note)) << "format " << format << "\n" << text.toStdString();
    }
}

TEST_F(ResultsSummary, PdfInputThatCannotBeWritten) {
    const struct {
        const char* what;
        // Breaks the place of the PDF input in one of two ways: a file stands where the folder
        // should be, or there is no root to put the folder in.
        std::function<void()> spoil;
    } cases[] = {
        {"PDF_Data is a file", [] { testsupport::writeBytes(programState().CUSERROOT + "/PDF_Data", "x"); }},
        {"no user data root", [this] { programFolders.userRoot(QString()); }},
    };
    for (const auto& c : cases) {
        // Gives the second case a usable root again after the first has blocked PDF_Data.
        SetUp();
        loadThirdsProblem();
        // The first case writes a file directly into the root, which must exist for that. The
        // spoiling comes after the setup, which could otherwise repair it.
        QDir().mkpath(programState().CUSERROOT);
        c.spoil();
        // Two old entries, so that a single one afterwards proves the list was started anew and
        // the entry with the path was not added for a text that does not exist.
        problemModel().AOZET = {{"eski"}, {"eski", "eski"}};
        messages.clear();
        EXPECT_EQ(report(1), 0) << c.what;
        ASSERT_EQ(messages.shown.size(), 1) << c.what;
        EXPECT_EQ(messages.shown[0].caption, "Hata...") << c.what;
        EXPECT_EQ(messages.shown[0].text, "Rapor dosyası oluşturmada hata!\n\nSonra tekrar deneyin..") << c.what;
        ASSERT_EQ(problemModel().AOZET.size(), 1) << c.what << ": only the title entry";
        EXPECT_EQ(problemModel().AOZET[0][0], "Öztürk Yem Sanayi A.Ş.") << c.what;
    }
}

}  // namespace reports_summary_test
}  // namespace
