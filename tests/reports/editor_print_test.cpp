// The report editor's printout of texts of several widths in the editor's font, printed into PDF files
// and read back with pdftotext: lines that fit print at their size on an upright page; wider ones are
// drawn smaller, on a turned page when upright would be too small to read (a page the user turned
// stays so), and stand whole; a line too long for any page wraps at the smallest size. The document in
// the editor keeps its layout.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextOption>

#include "reports/editor/pad_print.h"
#include "reports/editor/padwin.h"
#include "tests/reports/pdf_test_support.h"

namespace {
namespace editor_print_test {

namespace {

// `count` lines of `width` characters each: numbered words with Turkish letters, each padded with blanks
// to `padded` characters, as the text reports pad their lines to 100.
QString textOf(int count, int width, int padded = 0) {
    QStringList lines;
    for (int n = 1; n <= count; ++n) {
        QString line = QStringLiteral("Satır %1:").arg(n);
        for (int word = 1; line.size() < width; ++word) line += QStringLiteral(" Çğış%1").arg(word);
        lines << line.left(width).leftJustified(padded, QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList wordLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (const QString words = line.simplified(); !words.isEmpty()) lines << words;
    return lines;
}

struct PrintCase {
    const char* name;
    int width;         // characters per line
    int padded;        // the line with its trailing blanks (0: none)
    bool landscape;    // the user turned the page in the print dialog
    bool scaled;       // drawn smaller than on the screen
    bool turned;       // turned by the printout
    bool wrapped;      // the lines wrap
    double points;     // the smallest size of the printed font, in points (10.5 on the screen)
};
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

const PrintCase kCases[] = {
    {"Narrow", 30, 0, false, false, false, false, 10.5},
    // A short report (the price list) whose lines are padded to the 100 characters of the wide ones.
    {"NarrowPaddedToReportWidth", 42, 100, false, false, false, false, 10.5},
    {"SlightlyWide", 52, 0, false, true, false, false, padprint::kReadablePoints},
    {"ReportWide", 100, 0, false, true, true, false, padprint::kReadablePoints},
    {"ReportWideOnATurnedPage", 100, 0, true, true, false, false, padprint::kReadablePoints},
    {"TooWideForAnyPage", 400, 0, false, true, true, true, padprint::kSmallestPoints},
};

class EditorPrintout : public ::testing::TestWithParam<PrintCase> {};

TEST_P(EditorPrintout, EveryLineWholeAtAReadableSize) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext missing";
    const PrintCase& c = GetParam();
    QTemporaryDir dir;
    QTextDocument document;
    document.setDefaultFont(CREATEFONT(14, 14));
    const QString text = textOf(12, c.width, c.padded);
    document.setPlainText(text);
    document.setTextWidth(1134);
    const QTextOption option = document.defaultTextOption();

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("baski.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (c.landscape) printer.setPageOrientation(QPageLayout::Landscape);
    const padprint::PageFit fit = padprint::printLinesWhole(document, printer);

    EXPECT_EQ(fit.scale < 1.0, c.scaled) << fit.scale;
    EXPECT_EQ(fit.turned, c.turned);
    EXPECT_EQ(fit.wrapped, c.wrapped);
    EXPECT_EQ(printer.pageLayout().orientation(), c.landscape || c.turned ? QPageLayout::Landscape : QPageLayout::Portrait);
    EXPECT_GE(14 * 0.75 * fit.scale, c.points - 0.001) << "points";

    const QStringList printed = wordLines(pdftest::pdfToText(printer.outputFileName()));
    if (c.wrapped) {
        EXPECT_GT(printed.size(), 12) << "the lines wrap";
        EXPECT_EQ(printed.join(QLatin1Char(' ')), wordLines(text).join(QLatin1Char(' '))) << "every word, in order";
    } else {
        EXPECT_EQ(printed, wordLines(text)) << "every line whole, in order";
    }

    // The editor's document is as it was.
    EXPECT_EQ(document.textWidth(), 1134);
    EXPECT_EQ(document.defaultTextOption().wrapMode(), option.wrapMode());
    EXPECT_EQ(document.defaultFont(), QFont(CREATEFONT(14, 14)));
}

INSTANTIATE_TEST_SUITE_P(, EditorPrintout, ::testing::ValuesIn(kCases), ::testing::PrintToStringParamName());

}  // namespace

}  // namespace editor_print_test
}  // namespace
