// The report editor's printout in the real shell: the full report of the shipped example ORNEK3, made
// through "Rapor Hazırla", "Yem Formülü" and shown in the editor, printed with the editor's "Yazdır"
// button into a PDF file (the scripted print dialog's "print to file"). Read back with pdftotext, every
// line of the report file stands whole and in order on the paper, at a size that is still read; the
// editor's font on screen stays as it was. A font the user chose in the editor, with which the lines
// fit the page, is printed at its own size on an upright page.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <algorithm>

#include "core/text/file_functions.h"
#include "core/results/report_road.h"
#include "frame/report_parameters_dialog.h"
#include "reports/editor/pad_menus.h"
#include "reports/editor/padwin.h"
#include "reports/editor/report_text.h"
#include "shell/program_hooks.h"
#include "shell/shell_menu.h"
#include "shell/shell_window.h"
#include "shell/solver_services.h"
#include "tests/common/active_window.h"
#include "tests/common/test_support.h"
#include "tests/common/toolbar_clicks.h"
#include "tests/editing/modal_script.h"
#include "tests/fixtures/shell/editing_shell.h"

namespace {
namespace report_print_test {

namespace {

// Points per pixel of a screen of 96 dots per inch, the one the editor's pixel sizes are made for.
constexpr double kPointsPerPixel = 72.0 / 96.0;

QByteArray runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return {};
    return process.readAllStandardOutput();
}

// The lines of a text with the blanks between words reduced to one and the empty lines left out: what
// of a line can be compared with pdftotext's reading of the paper.
QStringList wordLines(const QString& text) {
    QStringList lines;
    for (const QString& line : QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n')))
        if (const QString words = line.simplified(); !words.isEmpty()) lines << words;
    return lines;
}

// The lines of the report that do not stand, in their order, among the printed lines.
QStringList missingInOrder(const QStringList& report, const QStringList& printed) {
    QStringList missing;
    qsizetype at = 0;
    for (const QString& line : report) {
        const qsizetype found = printed.indexOf(line, at);
        if (found < 0)
            missing << line;
        else
            at = found + 1;
    }
    return missing;
}

// What a PDF shows: its pages' size in points and how wide its text reaches, from the left end of the
// leftmost word to the right end of the rightmost one, in points.
struct Paper {
    QSizeF page;
    double textWidth = 0;
    int pages = 0;
};

Paper paperOf(const QString& pdf) {
    Paper paper;
    const QString html = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    static const QRegularExpression pageTag(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    for (auto it = pageTag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        paper.page = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
        ++paper.pages;
    }
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\""));
    double left = 1e9, right = 0;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        left = std::min(left, m.captured(1).toDouble());
        right = std::max(right, m.captured(2).toDouble());
    }
    paper.textWidth = right > left ? right - left : 0;
    return paper;
}

// How wide the text reaches in the font on a screen of 96 dots per inch, in points: from the start of
// the line that begins furthest left to the end of the line that ends furthest right, as on paper.
double textWidthPoints(const QString& text, const QFont& font) {
    QImage screen(1, 1, QImage::Format_RGB32);
    screen.setDotsPerMeterX(3780);
    screen.setDotsPerMeterY(3780);
    const QFontMetricsF metrics(font, &screen);
    double left = 1e9, right = 0;
    for (QString line : QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'))) {
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        if (line.isEmpty()) continue;
        qsizetype blanks = 0;
        while (line.at(blanks) == QLatin1Char(' ')) ++blanks;
        left = std::min(left, metrics.horizontalAdvance(line.left(blanks)));
        right = std::max(right, metrics.horizontalAdvance(line));
    }
    return right > left ? (right - left) * kPointsPerPixel : 0.0;
}

// The size of a font in points, on that screen.
double pointsOf(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() * kPointsPerPixel : font.pointSizeF(); }

// The user data root of the shipped examples, with ORNEK3 beside ORNEK1.
class Ornek3Root : public shellfixtures::ShippedExampleRoot {
public:
    Ornek3Root() {
        QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/ORNEK3.PKD"), dataFile(QStringLiteral("ORNEK3.PKD")));
        QFile::setPermissions(dataFile(QStringLiteral("ORNEK3.PKD")), QFile::ReadOwner | QFile::WriteOwner);
    }
};

class ReportPrint : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext missing";
        previous_ = ReportParameterDialog::current();
        installSolverServices();
        ASSERT_TRUE(testsupport::showAsActiveWindow(&shell));
    }
    void TearDown() override {
        ReportParameterDialog::install(previous_);
        messages.answer(platform::mb::IdNo);
        shell.CLOSECHILDREN();
        shell.hide();
        lastReport() = {};
    }

    // ORNEK3 picked in the formula combo, its full report made as text ("Rapor Hazırla", "Yem Formülü",
    // "Detay", "Tekst", "Tamam"); the editor window that shows it.
    PADWIN* fullReportInTheEditor() {
        shellfixtures::pickByClick(shell.OCB(), QStringLiteral("ORNEK3"));
        editingtests::whenModal<KYPARMGIR_WIN>([](KYPARMGIR_WIN* dialog) {
            QTest::mouseClick(dialog->RB_DETAY(), Qt::LeftButton);
            QTest::mouseClick(dialog->RB_TEKST(), Qt::LeftButton);
            QTest::mouseClick(dialog->PBTAMAMButton(), Qt::LeftButton);
        });
        EXPECT_TRUE(shell.menu()->chooseCommand(shellmenu::kFormula));
        PADWIN* report = nullptr;
        for (const QPointer<QWidget>& w : shell.reportWindows())
            if (auto* p = qobject_cast<PADWIN*>(w.data())) report = p;
        return report;
    }

    // The report printed with the editor's "Yazdır" button into a PDF file; its path.
    QString print(PADWIN* report, const char* name) {
        const QString pdf = env.dataFile(QString::fromLatin1(name));
        printing.answer(pdf);
        EXPECT_TRUE(testsupport::clickToolbarButton(report->menu(), padmenu::kPrint));
        EXPECT_GT(QFileInfo(pdf).size(), 0) << "printed into the file";
        return pdf;
    }

    Ornek3Root env;
    testsupport::RecordedMessages messages;
    testsupport::ScriptedPrintDialogs printing;
    testsupport::ScriptedFontDialogs fonts;
    ScopedResultSteps steps;
    SSHELLWINDOW shell{problemModel(), 1, programShellHooks()};

private:
    ReportParameterDialog* previous_ = nullptr;
};

TEST_F(ReportPrint, EveryLineOfTheFullReportStandsWholeAndInOrderOnThePaper) {
    PADWIN* report = fullReportInTheEditor();
    ASSERT_NE(report, nullptr) << "the report is in the editor";
    ASSERT_EQ(report->SOURCEFILE(), env.dataFile(QStringLiteral("ORNEK3.TXT")));
    QString written;
    ASSERT_TRUE(reporttext::readFile(report->SOURCEFILE(), &written));
    const QTextEdit* edit = report->ODCRICHEDIT();
    const QFont onScreen = edit->font();
    ASSERT_EQ(onScreen, QFont(CREATEFONT(14, 14)));
    const double wide = textWidthPoints(written, onScreen);
    ASSERT_GT(wide, 842.0) << "at its screen size the text is wider than any A4 page";

    const QString pdf = print(report, "ORNEK3.pdf");
    const QStringList missing =
        missingInOrder(wordLines(written), wordLines(QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}))));
    EXPECT_EQ(missing, QStringList()) << "lines that are not whole, or not in their order";

    // Drawn smaller as a whole, the text reaches across the page between its margins, at a size
    // that is still read; the page is turned to give it the room.
    const Paper paper = paperOf(pdf);
    EXPECT_GT(paper.page.width(), paper.page.height()) << "landscape";
    const double scale = paper.textWidth / wide;
    EXPECT_LT(paper.textWidth, paper.page.width() - 2 * 56.0) << "within margins of 2 cm";
    EXPECT_GE(pointsOf(onScreen) * scale, 7.0 * 0.98) << "printed at " << scale << " of its size";

    // The editor shows the report as before.
    EXPECT_EQ(edit->font(), onScreen);
    EXPECT_EQ(report->TEXTVALUE(), written);
    EXPECT_FALSE(report->LCHANGE());
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
        ASSERT_EQ(block.layout()->lineCount(), 1) << block.text().toStdString();
}

TEST_F(ReportPrint, AFontTheUserChoseThatFitsIsPrintedAtItsOwnSize) {
    PADWIN* report = fullReportInTheEditor();
    ASSERT_NE(report, nullptr) << "the report is in the editor";
    QString written;
    ASSERT_TRUE(reporttext::readFile(report->SOURCEFILE(), &written));
    QFont chosen(QStringLiteral("DejaVu Sans Mono"));
    chosen.setPointSizeF(7);
    fonts.answer(platform::FontChoice{chosen, QColor(Qt::black)});
    ASSERT_TRUE(testsupport::clickToolbarButton(report->menu(), padmenu::kFont));
    ASSERT_EQ(fonts.requests.size(), 1);
    const double wide = textWidthPoints(written, chosen);
    ASSERT_LT(wide, 595.0 - 2 * 57.0) << "with the font chosen the text fits an upright A4 page";

    const QString pdf = print(report, "ORNEK3-font.pdf");
    const QStringList missing =
        missingInOrder(wordLines(written), wordLines(QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}))));
    EXPECT_EQ(missing, QStringList());
    const Paper paper = paperOf(pdf);
    EXPECT_LT(paper.page.width(), paper.page.height()) << "upright";
    EXPECT_NEAR(paper.textWidth / wide, 1.0, 0.03) << "printed at its own size";
    EXPECT_NE(QString::fromUtf8(runTool(QStringLiteral("pdffonts"), {pdf})).indexOf(QStringLiteral("DejaVuSansMono")), -1)
        << "in the font chosen";
}

}  // namespace

}  // namespace report_print_test
}  // namespace
