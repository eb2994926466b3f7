// Document, pages, object numbering, buffer limits and the written file of the PDF writer.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/locale_text.h"
#include "reports/pdf/dizor.h"
#include "tests/common/test_support.h"
#include "tests/reports/pdf_test_support.h"

namespace {
namespace pdf_document_test {

using testsupport::RecordedMessages;

namespace {

// Just the date reaches the document: /CreationDate ends in 120000 for this 17:04:09 and for the
// 23:59 used further down.
const QDateTime kMoment(QDate(2024, 3, 5), QTime(17, 4, 9));

// Expected sizes are in the row's own unit, except widthPt, which stays in points.
struct GeometryCase {
    const char* orientation;
    const char* unit;
    double pageWidth, pageHeight, margin, cellMargin, lineWidth, breakTrigger, widthPt;
};

TEST(PdfDocument, ConstructorGivesPageGeometryPerOrientationAndUnit) {
    const GeometryCase cases[] = {
        {"P", "mm", 210.01, 297, 10, 1, 0.2, 277, 595.3},
        {"Portrait", "mm", 210.01, 297, 10, 1, 0.2, 277, 595.3},
        {"P", "cm", 21, 29.7, 1, 0.1, 0.02, 27.7, 595.3},
        {"p", "in", 8.27, 11.69, 0.39, 0.039, 0.008, 10.91, 595.3},
        {"portrait", "pt", 595.3, 841.9, 28.35, 2.835, 0.567, 785.2, 595.3},
        {"L", "mm", 297, 210.01, 10, 1, 0.2, 190.01, 841.9},
        {"LANDSCAPE", "pt", 841.9, 595.3, 28.35, 2.835, 0.567, 538.6, 841.9},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(std::string(c.orientation) + " " + c.unit);
        DIZOR pdf(QString::fromLatin1(c.orientation), QString::fromLatin1(c.unit));
        EXPECT_NEAR(pdf.PAGEWIDTH, c.pageWidth, 1e-9);
        EXPECT_NEAR(pdf.PAGEHEIGHT, c.pageHeight, 1e-9);
        EXPECT_NEAR(pdf.LEFTMARGIN, c.margin, 1e-9);
        EXPECT_NEAR(pdf.TOPMARGIN, c.margin, 1e-9);
        EXPECT_NEAR(pdf.CELLMARGIN, c.cellMargin, 1e-9);
        EXPECT_NEAR(pdf.LINEWIDTH, c.lineWidth, 1e-9);
        EXPECT_NEAR(pdf.BREAKTRIGGER, c.breakTrigger, 1e-9);
        EXPECT_EQ(pdf.PAGEWIDTHPT, c.widthPt);
        EXPECT_EQ(pdf.FONTSIZEPT, 12);
        EXPECT_EQ(pdf.DISPLAYMODE, "fullwidth");
        EXPECT_EQ(pdf.FONTTABLE.size(), 14);
    }
}

// The orientation is lower-cased before it is compared, which is why Q is reported as q and
// LANDSCAPE is accepted above. The unit is compared as given, so MM is refused although mm is
// valid.
TEST(PdfDocument, ConstructorRefusesUnknownOrientationAndUnitWithBox) {
    const struct {
        const char* orientation;
        const char* unit;
        const char* message;
    } cases[] = {
        {"Q", "mm", "Incorrect orientation: q"},
        {"Upright", "mm", "Incorrect orientation: upright"},
        {"P", "MM", "Incorrect unit: MM"},
        {"P", "", "Incorrect unit: "},
        {"P", "km", "Incorrect unit: km"},
    };
    for (const auto& c : cases) {
        RecordedMessages messages;
        try {
            DIZOR pdf(QString::fromLatin1(c.orientation), QString::fromLatin1(c.unit));
            ADD_FAILURE() << "accepted " << c.orientation << " " << c.unit;
        } catch (const DizorError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, "PDF Error");
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("DIZOR error: ") + QString::fromLatin1(c.message));
        EXPECT_EQ(messages.shown[0].kind, platform::mb::Ok);
    }
}

TEST(PdfDocument, FontTableKeysAreUpperCaseAndReRegisteringReplaces) {
    DIZOR pdf;
    // _FINDFONT returns a position counted from 1, with 0 for an unknown name, so font 8 is
    // FONTTABLE[7].
    EXPECT_EQ(pdf._FINDFONT("helveticaBI"), 8);
    EXPECT_EQ(pdf.FONTTABLE[7].key, "HELVETICABI");
    EXPECT_EQ(pdf.FONTTABLE[7].baseName, "Helvetica-BoldOblique");
    EXPECT_EQ(pdf._FINDFONT("ZapfDingbats"), 14);
    EXPECT_EQ(pdf._FINDFONT("arial"), 0);
    // The key COURIER already exists, so its entry is overwritten and the table stays at 14. A new
    // key is appended and becomes number 15.
    pdf._ADDFONT("Courier", "Other");
    EXPECT_EQ(pdf.FONTTABLE.size(), 14);
    EXPECT_EQ(pdf.FONTTABLE[0].baseName, "Other");
    pdf._ADDFONT("arial", "Helvetica");
    EXPECT_EQ(pdf._FINDFONT("ARIAL"), 15);
}

// One page, one font: seven objects in the fixed order.
QByteArray onePageDocument(DIZOR& pdf) {
    // SETFONT may come before the first page: the choice is remembered and written when ADDPAGE
    // starts the page. Arial is not a key of the font table, yet the document ends up with
    // Helvetica as its base font.
    pdf.OPEN();
    pdf.SETFONT("Arial", "", 12);
    pdf.ADDPAGE();
    pdf.CELL(40, 10, "Merhaba (dunya)", 1, 1, "L", 0);
    pdf.CLOSE();
    return pdf.documentBytes();
}

TEST(PdfDocument, OnePageDocumentHasSevenObjectsAndAByteExactTail) {
    RecordedMessages messages;
    // The fixed clock must cover CLOSE, which writes the creation date; otherwise the golden
    // comparison would change from day to day.
    platform::FixedClock clock(kMoment);
    platform::ScopedClock scope(&clock);
    DIZOR pdf(QStringLiteral("P"), QStringLiteral("mm"), pdftest::fontFolder());
    const QByteArray doc = onePageDocument(pdf);
    // 1 is the page tree, 2 the page, 3 its content stream, 4 the stream length, 5 the font, 6 the
    // information dictionary and 7 the catalog.
    EXPECT_EQ(pdf.OBJECTCOUNT, 7);
    EXPECT_TRUE(pdftest::structureProblems(doc).isEmpty()) << pdftest::structureProblems(doc).join("; ").toStdString();
    // The cross-reference table has eight entries for seven objects, because entry 0 heads the
    // list of free ones; /Size counts it too.
    EXPECT_TRUE(doc.contains("\n0 8\n0000000000 65535 f \n"));
    EXPECT_TRUE(doc.contains("<< /Size 8\n/Root 7 0 R\n/Info 6 0 R >>\n"));
    EXPECT_TRUE(doc.contains("/Kids [2 0 R ]\n/Count 1\n/MediaBox [0 0 595.3 841.9]\n"));
    EXPECT_TRUE(doc.contains("\n5 0 obj\n<< /Type /Font\n/Subtype /Type1\n/BaseFont /Helvetica\n"
                             "/Encoding /WinAnsiEncoding\n >>\nendobj\n"));
    EXPECT_TRUE(doc.contains("/Font <<\n/F1 5 0 R\n>>\n/XObject <<\n>> >> >>\n"));
    EXPECT_TRUE(doc.contains("\n6 0 obj\n<< /Producer (DIZOR 0.9)\n/CreationDate (D:20240305120000) >>\nendobj\n"));
    EXPECT_TRUE(doc.contains("\n7 0 obj\n<< /Type /Catalog\n/OpenAction [2 0 R /FitH null]\n/Pages 1 0 R >>\nendobj\n"));
    EXPECT_TRUE(messages.shown.isEmpty());

    // The page stream starts with the transform, the line cap and the width, then the font.
    const QByteArray content = pdftest::pageContent(doc, 1);
    // 12 / 2.834646 = 4.23: the font size is written in millimetres, since the transform scales it
    // back to points.
    EXPECT_TRUE(content.startsWith("2.834646 0 0 2.834646 0 841.9 cm\n2 J\n0.2 w\nBT /F1 4.23 Tf ET\n"))
        << content.constData();
    // The length object holds exactly the stream's byte count.
    EXPECT_TRUE(doc.contains("\n4 0 obj\n" + QByteArray::number(content.size()) + "\nendobj\n"));

    pdftest::expectGolden(doc, "pdf/one_page.pdf");
}

TEST(PdfDocument, ThreePagesNumberPagesAndFontsInOrder) {
    DIZOR pdf(QStringLiteral("P"), QStringLiteral("mm"), pdftest::fontFolder());
    pdf.OPEN();
    pdf.SETFONT("times", "B", 10);
    // Each ADDPAGE after the first ends the page before it. A page takes three objects, so the
    // pages are 2, 5 and 8, the last length object is 10, and the fonts follow as 11 and 12.
    for (int i = 0; i < 3; ++i) pdf.ADDPAGE();
    // Chosen after the start of page 3 was written, so that page still opens with F1, and Symbol
    // gets the next number, F2.
    pdf.SETFONT("symbol", "", 10);
    pdf.CLOSE();
    const QByteArray doc = pdf.documentBytes();
    EXPECT_TRUE(pdftest::structureProblems(doc).isEmpty()) << pdftest::structureProblems(doc).join("; ").toStdString();
    EXPECT_TRUE(doc.contains("/Kids [2 0 R 5 0 R 8 0 R ]\n/Count 3\n"));
    EXPECT_TRUE(doc.contains("\n11 0 obj\n<< /Type /Font\n/Subtype /Type1\n/BaseFont /Times-Bold\n/Encoding"));
    // Symbol carries no encoding line.
    EXPECT_TRUE(doc.contains("\n12 0 obj\n<< /Type /Font\n/Subtype /Type1\n/BaseFont /Symbol\n >>\nendobj\n"));
    EXPECT_TRUE(doc.contains("/F1 11 0 R\n/F2 12 0 R\n"));
    // Every page selects the remembered font again.
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(pdftest::pageContent(doc, page).contains("0.2 w\nBT /F1 3.53 Tf ET\n")) << page;
}

// A text of nothing but white space counts as empty and its line is left out. Brackets and
// backslashes get a backslash in front, since they could otherwise end or alter the PDF string.
TEST(PdfDocument, InformationDictionarySkipsBlankTextsAndEscapes) {
    platform::FixedClock clock(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 0)));
    platform::ScopedClock scope(&clock);
    DIZOR pdf;
    pdf.OPEN();
    pdf.SETTITLE(" \t\r\n");
    pdf.SETSUBJECT("Konu (1)");
    pdf.SETAUTHOR("");
    pdf.SETKEYWORDS("a\\b");
    pdf.SETCREATOR("Yazan");
    pdf.ADDPAGE();
    pdf.CLOSE();
    const QByteArray doc = pdf.documentBytes();
    EXPECT_FALSE(doc.contains("/Title ("));
    EXPECT_FALSE(doc.contains("/Author ("));
    EXPECT_TRUE(doc.contains("<< /Producer (DIZOR 0.9)\n/Subject (Konu \\(1\\))\n/Keywords (a\\\\b)\n"
                             "/Creator (Yazan)\n/CreationDate (D:20251231120000) >>\n"));
}

// The zoom percentage is divided by 100 and written with one decimal, so 150 gives 1.5 and 33
// gives 0.3. The action points at object 2, the first page.
TEST(PdfDocument, DisplayModeSetsTheOpeningAction) {
    const struct {
        const char* mode;
        int zoom;
        const char* line;
    } cases[] = {
        {"fullpage", 0, "/OpenAction [2 0 R /Fit]"},
        {"fullwidth", 0, "/OpenAction [2 0 R /FitH null]"},
        {"real", 0, "/OpenAction [2 0 R /XYZ null null 1]"},
        {"default", 0, "/OpenAction [2 0 R /XYZ null null 0]"},
        {"zoom", 150, "/OpenAction [2 0 R /XYZ null null 1.5]"},
        {"zoom", 33, "/OpenAction [2 0 R /XYZ null null 0.3]"},
    };
    for (const auto& c : cases) {
        DIZOR pdf;
        pdf.SETDISPLAYMODE(c.mode, c.zoom);
        pdf.OPEN();
        pdf.ADDPAGE();
        pdf.CLOSE();
        EXPECT_TRUE(pdf.documentBytes().contains(QByteArray("\n") + c.line + "\n")) << c.mode;
    }
    RecordedMessages messages;
    DIZOR pdf;
    // Mode names are compared with their case, so FullPage is refused although fullpage is valid.
    EXPECT_THROW(pdf.SETDISPLAYMODE("FullPage", 0), DizorError);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "DIZOR error: Incorrect display mode: FullPage");
}

// The last call of each row is the one that must be refused. A document goes from new to open,
// gets a page and is closed, and a call made in the wrong state raises an error that names the
// state.
TEST(PdfDocument, OrderFaultsAreRefusedWithTheWritersError) {
    const struct {
        const char* name;
        std::function<void(DIZOR&)> run;
        const char* message;
    } cases[] = {
        {"close without page", [](DIZOR& p) { p.OPEN(); p.CLOSE(); }, "Document contains no page"},
        {"page before open", [](DIZOR& p) { p.ADDPAGE(); }, "Document is not open"},
        {"cell before any page", [](DIZOR& p) { p.OPEN(); p.CELL(10, 5, "x"); }, "No page open"},
        {"line before any page", [](DIZOR& p) { p.OPEN(); p.LINE(1, 2, 3, 4); }, "No page open"},
        {"page after close", [](DIZOR& p) { p.OPEN(); p.ADDPAGE(); p.CLOSE(); p.ADDPAGE(); }, "Document is closed"},
        {"drawing after close",
         [](DIZOR& p) { p.OPEN(); p.ADDPAGE(); p.CLOSE(); p.RECT(1, 1, 2, 2, "F"); }, "Document is closed"},
        {"colour after close",
         [](DIZOR& p) { p.OPEN(); p.ADDPAGE(); p.CLOSE(); p.SETDRAWCOLOR(1, 2, 3); }, "Document is closed"},
        {"close twice", [](DIZOR& p) { p.OPEN(); p.ADDPAGE(); p.CLOSE(); p.CLOSE(); }, "Document is closed"},
        {"open twice", [](DIZOR& p) { p.OPEN(); p.OPEN(); }, "Document is already open"},
    };
    for (const auto& c : cases) {
        RecordedMessages messages;
        DIZOR pdf;
        qsizetype lengthBefore = -1;
        try {
            c.run(pdf);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DizorError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message)) << c.name;
            lengthBefore = pdf.documentBytes().size();
        }
        ASSERT_EQ(messages.shown.size(), 1) << c.name;
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("DIZOR error: ") + QString::fromLatin1(c.message));
        // The stored bytes and the running length must still agree after a refused call.
        EXPECT_EQ(lengthBefore, qsizetype(pdf.OUTPUTLENGTH)) << c.name;
    }
}

// A piece is never split across two blocks, so a block may end with unused room. With S for the
// block size, the first two blocks hold S - 10 and 11 + (S - 11) = S bytes, which makes 2 * S - 10
// in total.
TEST(PdfDocument, BufferKeepsEachPieceWholeAndRefusesOversizedOnes) {
    RecordedMessages messages;
    DIZOR pdf;
    pdf._BUFOUT(QByteArray(DIZOR::kBlockSize - 10, 'a'));
    EXPECT_EQ(pdf.BLOCKCOUNT, 1);
    pdf._BUFOUT(QByteArray(11, 'b'));  // does not fit the 10 bytes left: goes whole into block 2
    EXPECT_EQ(pdf.BLOCKCOUNT, 2);
    EXPECT_EQ(pdf.blockLength(0), DIZOR::kBlockSize - 10);
    EXPECT_EQ(pdf.blockLength(1), 11);
    pdf._BUFOUT(QByteArray(DIZOR::kBlockSize - 11, 'c'));  // exactly fills block 2
    EXPECT_EQ(pdf.BLOCKCOUNT, 2);
    EXPECT_EQ(pdf.OUTPUTLENGTH, quint32(2 * DIZOR::kBlockSize - 10));
    // Block 2 is full at this point, yet an empty piece opens no new block.
    pdf._BUFOUT(QByteArray());
    EXPECT_EQ(pdf.BLOCKCOUNT, 2);
    pdf._BUFOUT(QByteArray(DIZOR::kBlockSize, 'd'));  // the largest piece
    EXPECT_EQ(pdf.BLOCKCOUNT, 3);

    // Refused before anything is stored, so the block count stays at 3.
    EXPECT_THROW(pdf._OUT(QByteArray(DIZOR::kBlockSize + 1, 'e')), DizorError);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "DIZOR error: Buffer size too large");
    EXPECT_EQ(pdf.BLOCKCOUNT, 3);
}

TEST(PdfDocument, BlockAndObjectLimits) {
    RecordedMessages messages;
    {
        DIZOR pdf;
        const QByteArray piece(DIZOR::kBlockSize, 'x');
        // Pieces of exactly one block leave no free room, so after kMaxBlocks of them a single
        // further byte needs one block too many.
        for (int i = 0; i < DIZOR::kMaxBlocks; ++i) pdf._BUFOUT(piece);
        EXPECT_EQ(pdf.BLOCKCOUNT, DIZOR::kMaxBlocks);
        EXPECT_THROW(pdf._BUFOUT("y"), DizorError);
        EXPECT_EQ(messages.shown.last().text, "DIZOR error: PDF file is too large");
    }
    {
        DIZOR pdf;
        // Numbers start at 2 because 1 belongs to the page tree. The last permitted number is
        // kMaxObjects itself, and the refused call leaves the count unchanged.
        for (int i = 2; i <= DIZOR::kMaxObjects; ++i) EXPECT_EQ(pdf._NEWOBJ(), i);
        EXPECT_THROW(pdf._NEWOBJ(), DizorError);
        EXPECT_EQ(messages.shown.last().text, "DIZOR error: Too many objects");
        EXPECT_EQ(pdf.OBJECTCOUNT, DIZOR::kMaxObjects);
    }
}

TEST(PdfDocument, OutputWritesWholeFilesAndTwiceGivesTheSameBytes) {
    QTemporaryDir dir;
    platform::FixedClock clock(kMoment);
    platform::ScopedClock scope(&clock);
    DIZOR pdf;
    pdf.OPEN();
    pdf.ADDPAGE();
    pdf.LINE(10, 10, 100, 10);
    const QString a = dir.filePath("a.pdf");
    const QString b = dir.filePath("b.pdf");
    pdf.OUTPUT(a);  // closes the open document
    EXPECT_FALSE(pdf.DOCOPEN);
    const int objects = pdf.OBJECTCOUNT;
    pdf.OUTPUT(b);  // already closed: not closed again
    EXPECT_EQ(pdf.OBJECTCOUNT, objects);
    const QByteArray bytesA = testsupport::readBytes(a);
    EXPECT_EQ(bytesA, pdf.documentBytes());
    EXPECT_EQ(bytesA, testsupport::readBytes(b));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left";

    // qpdf has to be installed: a tool that does not start fails the test rather than skipping it.
    const pdftest::ToolResult check = pdftest::runTool("qpdf", {"--check", a});
    ASSERT_TRUE(check.started);
    EXPECT_EQ(check.exitCode, 0) << check.out.constData();
}

// A device that accepts `room` bytes and then fails.
class FailingDevice : public QIODevice {
public:
    // Opens itself, because QIODevice refuses to write while closed.
    explicit FailingDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Returns a short count when the room runs out in the middle of a write, and -1 from then on.
    // With room 100, a write of 300 bytes gives 100 and the next gives -1, so a caller has to
    // compare the count with the length.
    qint64 writeData(const char*, qint64 len) override {
        if (room_ <= 0) return -1;
        const qint64 n = qMin(len, room_);
        room_ -= n;
        return n;
    }

private:
    qint64 room_;
};

TEST(PdfDocument, WriteFailuresAreErrorsAndKeepTheOldFile) {
    QTemporaryDir dir;
    RecordedMessages messages;
    DIZOR pdf;
    pdf.OPEN();
    pdf.ADDPAGE();
    // Closed first, so the failures below come from writing alone and the same finished bytes can
    // be tried again.
    pdf.CLOSE();

    FailingDevice device(100);
    EXPECT_THROW(pdf.OUTPUTDEVICE(device), DizorError);
    EXPECT_EQ(messages.shown.last().text, "DIZOR error: Error writing output file");

    const QString missing = dir.filePath("no-such-folder/out.pdf");
    EXPECT_THROW(pdf.OUTPUT(missing), DizorError);
    EXPECT_EQ(messages.shown.last().text, "DIZOR error: Unable to create output file: " + missing);

    // A target that cannot be replaced (a folder of that name) leaves it as it was.
    const QString target = dir.filePath("busy.pdf");
    ASSERT_TRUE(QDir().mkdir(target));
    EXPECT_THROW(pdf.OUTPUT(target), DizorError);
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(messages.shown.size(), 3);
}

TEST(PdfDocument, ReleasedDocumentIsNotWrittenAsAnEmptyFile) {
    QTemporaryDir dir;
    RecordedMessages messages;
    DIZOR pdf;
    pdf.OPEN();
    pdf.ADDPAGE();
    pdf.CLOSE();
    // DESTROY drops the stored blocks and OUTPUTLENGTH falls to 0. OUTPUT must then refuse without
    // leaving a file, or an empty x.pdf could pass for a finished document.
    pdf.DESTROY();
    EXPECT_EQ(pdf.OUTPUTLENGTH, 0u);
    EXPECT_THROW(pdf.OUTPUT(dir.filePath("x.pdf")), DizorError);
    EXPECT_FALSE(QFile::exists(dir.filePath("x.pdf")));
}

}  // namespace

}  // namespace pdf_document_test
}  // namespace
