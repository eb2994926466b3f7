// Page content of the PDF writer: colours, positions, cells, multi-line cells and drawing.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "reports/pdf/dizor.h"
#include "tests/common/test_support.h"
#include "tests/reports/pdf_test_support.h"

namespace {
namespace pdf_content_test {

using pdftest::appendedLines;
using testsupport::RecordedMessages;

namespace {

using Lines = QList<QByteArray>;

// A page in millimetres with Helvetica 10 (size 3.53) from the shipped tables, at x 10, y 20.
struct MmPage {
    DIZOR pdf{QStringLiteral("P"), QStringLiteral("mm"), pdftest::fontFolder()};
    // The font is chosen before ADDPAGE, so its selection belongs to the page start and stays out
    // of the lines a test captures. SETXY comes last because ADDPAGE sets the position itself.
    MmPage() {
        pdf.OPEN();
        pdf.SETFONT("helvetica", "", 10);
        pdf.ADDPAGE();
        pdf.SETXY(10, 20);
    }
};

// A component is divided by 255 and rounded to three decimals, so 128 gives 0.502. Black and a
// green of -1 take the one-number grey form, which ignores blue, as the 300, -1, 7 row shows.
// Nothing is clamped: 300 / 255 comes out as 1.176.
TEST(PdfContent, ColoursBuildOperatorTexts) {
    const struct {
        int r, g, b;
        const char* fill;
        const char* draw;
    } cases[] = {
        {0, 0, 0, "0 g", "0 G"},
        {128, -1, -1, "0.502 g", "0.502 G"},
        {200, 220, 255, "0.784 0.863 1 rg", "0.784 0.863 1 RG"},
        {0, 0, 255, "0 0 1 rg", "0 0 1 RG"},
        {255, 255, 255, "1 1 1 rg", "1 1 1 RG"},
        {300, -1, 7, "1.176 g", "1.176 G"},
    };
    for (const auto& c : cases) {
        DIZOR pdf;
        pdf.SETFILLCOLOR(c.r, c.g, c.b);
        pdf.SETDRAWCOLOR(c.r, c.g, c.b);
        pdf.SETTEXTCOLOR(c.r, c.g, c.b);
        EXPECT_EQ(pdf.FILLCOLOR, c.fill);
        EXPECT_EQ(pdf.TEXTCOLOR, c.fill);
        EXPECT_EQ(pdf.DRAWCOLOR, c.draw);
        EXPECT_FALSE(pdf.SEPARATETEXTCOLOR);
        EXPECT_EQ(pdf.OUTPUTLENGTH, 0u) << "nothing is written before the first page";
    }
}

TEST(PdfContent, ColoursAndWidthAreWrittenOnPagesAndCarriedToTheNext) {
    DIZOR pdf;
    pdf.SETDRAWCOLOR(255, 0, 0);
    pdf.SETFILLCOLOR(0, 0, 255);
    pdf.SETLINEWIDTH(0.5);
    pdf.OPEN();
    // mid(8) drops the lines ahead of the page's drawing state. The factor 2.834646 is 72 / 25.4,
    // points per millimetre, and 841.9 moves the origin to the top edge, which is why y values are
    // written negated.
    EXPECT_EQ(appendedLines(pdf, [&] { pdf.ADDPAGE(); }).mid(8),
              (Lines{"2.834646 0 0 2.834646 0 841.9 cm", "2 J", "0.5 w", "1 0 0 RG", "0 0 1 rg"}));
    EXPECT_EQ(appendedLines(pdf, [&] { pdf.SETFILLCOLOR(128, -1, -1); }), Lines{"0.502 g"});
    EXPECT_EQ(appendedLines(pdf, [&] { pdf.SETDRAWCOLOR(0, 0, 0); }), Lines{"0 G"});
    EXPECT_EQ(appendedLines(pdf, [&] { pdf.SETLINEWIDTH(0.25); }), Lines{"0.25 w"});
    // PDF paints text with the fill colour, so a text colour is only remembered here and written
    // when text is drawn.
    EXPECT_TRUE(appendedLines(pdf, [&] { pdf.SETTEXTCOLOR(1, 2, 3); }).isEmpty());
    const Lines next = appendedLines(pdf, [&] { pdf.ADDPAGE(); });
    // The changed width and fill carry over. The drawing colour is black again, a page's starting
    // colour, so no 0 G line appears.
    EXPECT_EQ(next.mid(next.size() - 3), (Lines{"2 J", "0.25 w", "0.502 g"}));
}

TEST(PdfContent, PositionsCountNegativeValuesFromThePageEdges) {
    MmPage page;
    DIZOR& pdf = page.pdf;
    EXPECT_NEAR(pdf.SETX(-20), 190.01, 1e-9);
    // 297 - 15 = 282, counted from the page edge and not from the margin. SETY also sends x back
    // to the left margin, hence the 10 after x was 190.01.
    EXPECT_EQ(pdf.SETY(-15), 282);
    EXPECT_EQ(pdf.GETX(), 10);
    pdf.SETXY(30, 40);
    EXPECT_EQ(pdf.GETX(), 30);
    EXPECT_EQ(pdf.GETY(), 40);
    // LN without an argument moves down by the height of the last cell, so this cell takes y from
    // 40 to 47, while LN(1) below adds just 1. Both return x to the margin.
    pdf.CELL(20, 7, "", 0, 0);
    pdf.LN();
    EXPECT_EQ(pdf.GETX(), 10);
    EXPECT_EQ(pdf.GETY(), 47);
    pdf.SETX(50);
    pdf.LN(1);
    EXPECT_EQ(pdf.GETX(), 10);
    EXPECT_EQ(pdf.GETY(), 48);
}

struct CellCase {
    const char* name;
    double w, h;
    QByteArray txt;
    // Border 1 strokes a frame and 2 does not. An ln of 1 goes to the left margin one cell height
    // lower; 0 and 2 leave the position at the cell's right edge.
    int border, ln;
    QByteArray align;
    int fill;
    Lines lines;
    double x, y;  // position afterwards
};

// The baseline is y + h / 2 + 0.3 * font size: 20 + 4 + 1.059 = 25.059. AB is 4.70902 wide at size
// 3.53 and the cell margin is 1, so right alignment starts at 60 - 1 - 4.70902 = 54.29098 and
// centring at 10 + (50 - 4.70902) / 2 = 32.64549. Width 0 means 210.01 - 10 - 10 = 190.01. The
// unknown alignment X counts as left.
TEST(PdfContent, CellWritesRectangleAndTextOnOneLine) {
    const CellCase cases[] = {
        {"text left", 50, 8, "Hi", 0, 1, "L", 0, {"BT 11 -25.059 Td (Hi) Tj ET"}, 10, 28},
        {"frame only", 50, 8, "", 1, 0, "L", 0, {"10 -20 50 -8 re S "}, 60, 20},
        {"fill only", 50, 8, "", 0, 0, "L", 1, {"10 -20 50 -8 re f "}, 60, 20},
        {"fill and frame", 50, 8, "Hi", 1, 2, "L", 1, {"10 -20 50 -8 re B BT 11 -25.059 Td (Hi) Tj ET"}, 60, 20},
        {"nothing drawn still moves", 50, 8, "", 0, 0, "L", 0, {}, 60, 20},
        {"border 2 draws no frame", 50, 8, "", 2, 0, "L", 0, {}, 60, 20},
        {"right", 50, 8, "AB", 0, 0, "R", 0, {"BT 54.29098 -25.059 Td (AB) Tj ET"}, 60, 20},
        {"centre", 50, 8, "AB", 0, 0, "C", 0, {"BT 32.64549 -25.059 Td (AB) Tj ET"}, 60, 20},
        {"width 0 reaches the right margin", 0, 8, "", 1, 1, "L", 0, {"10 -20 190.01 -8 re S "}, 10, 28},
        {"escaped text", 50, 8, "a(b)\\", 0, 1, "X", 0, {"BT 11 -25.059 Td (a\\(b\\)\\\\) Tj ET"}, 10, 28},
    };
    for (const CellCase& c : cases) {
        MmPage page;
        const Lines lines = appendedLines(page.pdf, [&] {
            page.pdf.CELL(c.w, c.h, c.txt, c.border, c.ln, c.align, c.fill);
        });
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_NEAR(page.pdf.GETX(), c.x, 1e-9) << c.name;
        EXPECT_NEAR(page.pdf.GETY(), c.y, 1e-9) << c.name;
        EXPECT_EQ(page.pdf.LASTHEIGHT, c.h) << c.name;
    }
}

TEST(PdfContent, CellWithSeparateTextColourWrapsTheText) {
    MmPage page;
    DIZOR& pdf = page.pdf;
    pdf.SETFILLCOLOR(200, 220, 255);
    EXPECT_TRUE(pdf.SEPARATETEXTCOLOR);
    // q and Q save and restore the graphics state around the text: 0 g makes the glyphs black
    // inside, and the fill colour is in force again for the next cell.
    EXPECT_EQ(appendedLines(pdf, [&] { pdf.CELL(190, 6, "Hi", 0, 1, "L", 1); }),
              Lines{"10 -20 190 -6 re f q 0 g BT 11 -24.059 Td (Hi) Tj ET Q"});
    EXPECT_EQ(pdf.GETX(), 10);
    EXPECT_EQ(pdf.GETY(), 26);
    pdf.SETTEXTCOLOR(200, 220, 255);
    EXPECT_FALSE(pdf.SEPARATETEXTCOLOR);
    EXPECT_EQ(appendedLines(pdf, [&] { pdf.DRAWTEXT(5, 6, "x"); }), Lines{"BT 5 -6 Td (x) Tj ET"});
    pdf.SETTEXTCOLOR(128, -1, -1);
    EXPECT_EQ(appendedLines(pdf, [&] { pdf.DRAWTEXT(5, 6, ""); }), Lines{"q 0.502 g BT 5 -6 Td () Tj ET Q"});
    EXPECT_EQ(pdf.GETY(), 26) << "free text does not move the position";
}

// The style is matched with its case: F fills, DF and FD fill and stroke, while f, D and an empty
// style just stroke. The height is negated because y grows upwards in PDF.
TEST(PdfContent, RectanglesAndLines) {
    const struct {
        const char* style;
        const char* line;
    } cases[] = {
        {"F", "10.5 -20 30 -40 re f"}, {"DF", "10.5 -20 30 -40 re B"}, {"FD", "10.5 -20 30 -40 re B"},
        {"f", "10.5 -20 30 -40 re S"}, {"", "10.5 -20 30 -40 re S"},  {"D", "10.5 -20 30 -40 re S"},
    };
    for (const auto& c : cases) {
        MmPage page;
        EXPECT_EQ(appendedLines(page.pdf, [&] { page.pdf.RECT(10.5, 20, 30, 40, c.style); }), Lines{c.line}) << c.style;
    }
    MmPage page;
    EXPECT_EQ(appendedLines(page.pdf, [&] { page.pdf.LINE(1, 2.25, 3, 4.00004); }), Lines{"1 -2.25 m 3 -4 l S"});
    // Negative coordinates and heights are written with one sign.
    EXPECT_EQ(appendedLines(page.pdf, [&] { page.pdf.RECT(10, -5, 20, -3, "F"); }), Lines{"10 5 20 3 re f"});
    // A y of 0 becomes -0, which PDF readers take as plain zero.
    EXPECT_EQ(appendedLines(page.pdf, [&] { page.pdf.LINE(-1, -2, 3, 0); }), Lines{"-1 2 m 3 -0 l S"});
}

// A page in points with every character 500 thousandths wide at size 10 (5 points each), no inner
// cell spacing and margins 10: ten characters fit on a line 50 wide. A given writer (a subclass) gets
// the same font folder.
struct EvenFontPage {
    // Declared before pdf so that it is destroyed after it; FONTFOLDER points into this folder for
    // as long as the writer lives.
    QTemporaryDir dir;
    std::unique_ptr<DIZOR> pdf;
    // Takes ownership of writer, which must come from new and must not be opened yet, since OPEN
    // is called here and refuses a second call.
    explicit EvenFontPage(DIZOR* writer = nullptr) {
        testsupport::writeBytes(dir.filePath("helvetica.ftb"), "*=>500");
        pdf.reset(writer ? writer : new DIZOR(QStringLiteral("P"), QStringLiteral("pt")));
        pdf->FONTFOLDER = dir.path() + "/";
        pdf->SETMARGINS(10, 10);
        pdf->OPEN();
        pdf->SETFONT("helvetica", "", 10);
        pdf->ADDPAGE();
        // Cleared after ADDPAGE, so a HEADER override that runs for the first page still sees the
        // default cell margin.
        pdf->CELLMARGIN = 0;
    }
};

// One MULTICELL call from x 10, y 10 with line height 10; a width of 50 holds ten characters.
struct MultiCase {
    const char* name;
    QByteArray txt;
    int border;
    QByteArray align;
    int fill;
    double w;
    Lines lines;
    double y;  // afterwards
};

// The baselines are 10 + 5 + 3 = 18, then 28. When justified, aaa bbb takes 7 * 5 = 35 of 50 and
// the remaining 15 goes to its one blank as 15 Tw. A line without a blank and the last line get 0
// Tw. A wrapped framed line strokes left, bottom and right, an explicit break just the two sides,
// and the top is drawn once with the first line.
TEST(PdfContent, MultiCellBreaksLinesAndJustifies) {
    const MultiCase cases[] = {
        {"wraps at the last blank", "aaa bbb ccc", 0, "L", 0, 50,
         {"BT 10 -18 Td (aaa bbb) Tj ET", "BT 10 -28 Td (ccc) Tj ET"}, 30},
        {"justified", "aaa bbb ccc", 0, "J", 0, 50,
         {"15 Tw", "BT 10 -18 Td (aaa bbb) Tj ET", "0 Tw", "BT 10 -28 Td (ccc) Tj ET"}, 30},
        {"justified, only one blank", "aaaaa bbbbbb", 0, "J", 0, 50,
         {"0 Tw", "BT 10 -18 Td (aaaaa) Tj ET", "0 Tw", "BT 10 -28 Td (bbbbbb) Tj ET"}, 30},
        {"long word is cut", "abcdefghijklmn", 0, "L", 0, 50,
         {"BT 10 -18 Td (abcdefghij) Tj ET", "BT 10 -28 Td (klmn) Tj ET"}, 30},
        {"one character per line when none fits", "ab", 0, "L", 0, 4,
         {"BT 10 -18 Td (a) Tj ET", "BT 10 -28 Td (b) Tj ET"}, 40},
        {"CR LF lines, no empty last line", "one\r\ntwo\r\n", 0, "L", 0, 50,
         {"BT 10 -18 Td (one) Tj ET", "BT 10 -28 Td (two) Tj ET"}, 30},
        {"lone LF breaks too", "one\ntwo", 0, "L", 0, 50,
         {"BT 10 -18 Td (one) Tj ET", "BT 10 -28 Td (two) Tj ET"}, 30},
        {"two CRs give an empty line", "a\r\rb", 0, "J", 0, 50,
         {"0 Tw", "BT 10 -18 Td (a) Tj ET", "0 Tw", "0 Tw", "BT 10 -38 Td (b) Tj ET"}, 40},
        {"empty text, filled", "", 0, "L", 1, 50, {"10 -10 50 -10 re f "}, 20},
        {"framed wrapped lines", "aaa bbb ccc", 1, "L", 0, 50,
         {"BT 10 -18 Td (aaa bbb) Tj ET", "10 -10 m 60 -10 l", "10 -10 m 10 -20 l 60 -20 l 60 -10 l S",
          "BT 10 -28 Td (ccc) Tj ET", "10 -20 m 10 -30 l 60 -30 l 60 -20 l S"},
         30},
        {"framed explicit break", "a\rb", 1, "L", 0, 50,
         {"BT 10 -18 Td (a) Tj ET", "10 -10 m 60 -10 l", "10 -10 m 10 -20 l 60 -10 m 60 -20 l S",
          "BT 10 -28 Td (b) Tj ET", "10 -20 m 10 -30 l 60 -30 l 60 -20 l S"},
         30},
    };
    for (const MultiCase& c : cases) {
        EvenFontPage page;
        DIZOR& pdf = *page.pdf;
        pdf.SETXY(10, 10);
        const Lines lines = appendedLines(pdf, [&] { pdf.MULTICELL(c.w, 10, c.txt, c.border, c.align, c.fill); });
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(pdf.GETY(), c.y) << c.name;
        EXPECT_EQ(pdf.GETX(), 10) << c.name;
        EXPECT_EQ(pdf.WORDSPACING, 0) << c.name;
    }
}

TEST(PdfContent, MultiCellEndsAtTheLeftMarginAndNeedsAFont) {
    EvenFontPage page;
    DIZOR& pdf = *page.pdf;
    pdf.SETXY(30, 10);
    pdf.MULTICELL(50, 10, "aaa bbb ccc", 0, "L", 0);
    EXPECT_EQ(pdf.GETX(), 10);
    EXPECT_EQ(pdf.GETY(), 30);

    // Without a font there are no character widths to break lines by. MULTICELL then does nothing
    // at all: border and fill are left out too and the position stays.
    DIZOR noFont(QStringLiteral("P"), QStringLiteral("pt"));
    noFont.OPEN();
    noFont.ADDPAGE();
    noFont.SETXY(30, 40);
    EXPECT_TRUE(appendedLines(noFont, [&] { noFont.MULTICELL(50, 10, "text", 1, "J", 1); }).isEmpty());
    EXPECT_EQ(noFont.GETX(), 30);
    EXPECT_EQ(noFont.GETY(), 40);
}

// Records the page hooks in the document itself, as comment lines of the page streams.
class HookRecorder : public DIZOR {
public:
    using DIZOR::DIZOR;
    // A % line is a comment inside a PDF stream, so the marks show the order of events without
    // changing the page.
    void HEADER() override { _OUT("% header " + QByteArray::number(PAGENO())); }
    void FOOTER() override {
        footerSawRunning = footerSawRunning && FOOTERRUNNING;
        _OUT("% footer " + QByteArray::number(PAGENO()));
        // No automatic break while the footer runs, even far below the trigger.
        SETY(-5);
        CELL(0, 10, "f", 0, 0, "C", 0);
    }
    // Starts true and would stay true if FOOTER were never called, so the test looks for the
    // footer mark separately.
    bool footerSawRunning = true;
};

TEST(PdfContent, PageBreakInsideJustifiedTextRunsFooterEndPageHeaderAndRestoresSpacing) {
    auto* recorder = new HookRecorder(QStringLiteral("P"), QStringLiteral("pt"));
    EvenFontPage page(recorder);
    DIZOR& pdf = *page.pdf;
    pdf.SETXY(10, 770);  // the second line (780 + 10) passes the trigger 785.2
    // Room 5012.3457 thousandths: a line broken after 7 characters spreads 15.123457 over its one gap.
    const QByteArray out =
        pdftest::appended(pdf, [&] { pdf.MULTICELL(50.123457, 10, "aaa bbb ccc ddd eee", 0, "J", 0); });
    const qsizetype footer = out.indexOf("% footer 1\n");
    const qsizetype endPage = out.indexOf("endstream\n");
    const qsizetype header = out.indexOf("% header 2\n");
    // indexOf gives -1 for a missing mark. Once footer is known to be 0 or more, the two order
    // checks also fail if endPage or header is missing.
    ASSERT_GE(footer, 0);
    EXPECT_LT(footer, endPage);
    EXPECT_LT(endPage, header);
    // The second line's spacing is written before its cell causes the break, so it stands ahead of
    // the footer. After the new page's header it is set again, this time rounded to 15.1235.
    EXPECT_TRUE(out.startsWith("15.123457 Tw\nBT 10 -778 Td (aaa bbb) Tj ET\n15.123457 Tw\n% footer 1\n"))
        << out.constData();
    EXPECT_TRUE(out.contains("% header 2\n15.1235 Tw\nBT 10 -18 Td (ccc ddd) Tj ET\n0 Tw\nBT 10 -28 Td (eee) Tj ET\n"))
        << out.constData();
    EXPECT_EQ(pdf.PAGENO(), 2);
    EXPECT_TRUE(recorder->footerSawRunning);
    EXPECT_FALSE(pdf.FOOTERRUNNING);
    pdf.CLOSE();
    EXPECT_TRUE(pdf.documentBytes().contains("% footer 2\n"));
    EXPECT_TRUE(pdftest::structureProblems(pdf.documentBytes()).isEmpty());
}

// A head taller than the room above the break trigger.
class TallHeader : public DIZOR {
public:
    using DIZOR::DIZOR;
    // From the top margin of 10 this cell reaches 40 and passes the trigger set by the test. If it
    // caused a break, ADDPAGE would call HEADER again without end.
    void HEADER() override {
        ++headers;
        CELL(0, 30, "head", 0, 1);
    }
    int headers = 0;
};

TEST(PdfContent, HeaderCellsNeverStartAnotherPage) {
    auto* writer = new TallHeader(QStringLiteral("P"), QStringLiteral("pt"));
    writer->SETAUTOPAGEBREAK(true, 830);  // trigger 11.9: every cell passes it
    EvenFontPage page(writer);
    DIZOR& pdf = *page.pdf;
    EXPECT_EQ(pdf.PAGENO(), 1);
    EXPECT_EQ(writer->headers, 1);
    pdf.CELL(10, 10, "x", 0, 1);  // a body cell still breaks, once
    EXPECT_EQ(pdf.PAGENO(), 2);
    EXPECT_EQ(writer->headers, 2);
    pdf.CLOSE();
    EXPECT_TRUE(pdftest::structureProblems(pdf.documentBytes()).isEmpty());
}

TEST(PdfContent, NoAutomaticBreakWhenSwitchedOff) {
    EvenFontPage page;
    DIZOR& pdf = *page.pdf;
    pdf.SETAUTOPAGEBREAK(false, 0);
    pdf.SETY(830);
    pdf.CELL(10, 20, "x", 0, 1);
    EXPECT_EQ(pdf.PAGENO(), 1);
    pdf.SETAUTOPAGEBREAK(true, 100);
    EXPECT_NEAR(pdf.BREAKTRIGGER, 741.9, 1e-9);
    // 735 + 10 = 745 passes 741.9, so the cell moves to the top margin of 10 on page 2 and ends at
    // 20.
    pdf.SETY(735);
    pdf.CELL(10, 10, "x", 0, 1);
    EXPECT_EQ(pdf.PAGENO(), 2);
    EXPECT_EQ(pdf.GETY(), 20) << "the cell lands at the top of the new page";
}

}  // namespace

}  // namespace pdf_content_test
}  // namespace
