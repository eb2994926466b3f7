// PNG and JPEG pictures in the PDF writer.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "reports/pdf/dizor.h"
#include "tests/common/test_support.h"
#include "tests/reports/pdf_test_support.h"

namespace {
namespace pdf_images_test {

using pdftest::jpegHeader;
using pdftest::pngFile;
using pdftest::pngPixels;
using testsupport::RecordedMessages;

namespace {

using Chunks = QList<QPair<QByteArray, QByteArray>>;

struct ImageFolder {
    QTemporaryDir dir;
    // Returns the full path, which the tests need again because error messages end with it.
    QString put(const QString& name, const QByteArray& bytes) const {
        const QString path = dir.filePath(name);
        testsupport::writeBytes(path, bytes);
        return path;
    }
};

// A writer with an open page in millimetres.
struct ImagePage {
    DIZOR pdf;
    // The font folder is empty because placing pictures needs no font. The image folder is put in
    // front of picture names that have no folder of their own.
    explicit ImagePage(const QString& imageFolder = QString())
        : pdf(QStringLiteral("P"), QStringLiteral("mm"), QString(), imageFolder) {
        // The document is opened before its first page, and IMAGE then has a page to write on.
        pdf.OPEN();
        pdf.ADDPAGE();
    }
};

// 2 x 2 pixels, one byte per pixel row entry: filter byte 0 then the samples.
const QByteArray kGreyRows("\x00\x00\xff\x00\xff\x00", 6);
// Each row is a filter byte and two pixels of three bytes, so two rows take 2 * 7 = 14 bytes. The
// lengths are given because the data contains zero bytes, at which a plain string would end.
const QByteArray kRgbRows("\x00\xff\x00\x00\xff\x00\x00\x00\xff\x00\x00\xff\x00\x00", 14);
const QByteArray kIndexRows("\x00\x00\x01\x00\x01\x00", 6);

struct PngCase {
    const char* name;
    int colorType;
    Chunks chunks;
    const char* colorSpace;
    const char* decodeParms;
    QByteArray palette;
    // Holds pairs of lowest and highest sample value, as they are written between the brackets of
    // /Mask. Empty means that no mask is expected.
    const char* transparency;
};

// The compressed PNG data goes into the PDF as it is. /Predictor 15 tells the reader to undo the
// PNG row filters, so colours, bits and columns have to match the header exactly.
TEST(PdfImages, PngRecordsTakeHeaderPaletteAndTransparency) {
    const QByteArray palette("\xff\x00\x00\x00\x00\xff", 6);
    // Grey and RGB keys hold two bytes per sample, of which the low one is used: 00 FF gives "255
    // 255". For a palette the key is the index of an entry with alpha 0, so the alphas FF 00 give
    // "1 1 ". A colour key can't express partial transparency, so the alphas 80 10 give no mask.
    const PngCase cases[] = {
        {"grey with key 0", 0, {{"tRNS", QByteArray("\x00\x00", 2)}, {"IDAT", pngPixels(kGreyRows)}, {"IEND", ""}},
         "DeviceGray", "/DecodeParms << /Predictor 15 /Colors 1 /BitsPerComponent 8 /Columns 2 >>", "", "0 0 "},
        {"rgb with key 255,0,0", 2,
         {{"tRNS", QByteArray("\x00\xff\x00\x00\x00\x00", 6)}, {"IDAT", pngPixels(kRgbRows)}, {"IEND", ""}},
         "DeviceRGB", "/DecodeParms << /Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns 2 >>", "",
         "255 255 0 0 0 0"},
        {"palette, second entry clear", 3,
         {{"PLTE", palette}, {"tRNS", QByteArray("\xff\x00", 2)}, {"IDAT", pngPixels(kIndexRows)}, {"IEND", ""}},
         "Indexed", "/DecodeParms << /Predictor 15 /Colors 1 /BitsPerComponent 8 /Columns 2 >>", palette, "1 1 "},
        {"palette, only partly clear", 3,
         {{"PLTE", palette}, {"tRNS", QByteArray("\x80\x10", 2)}, {"IDAT", pngPixels(kIndexRows)}, {"IEND", ""}},
         "Indexed", "/DecodeParms << /Predictor 15 /Colors 1 /BitsPerComponent 8 /Columns 2 >>", palette, ""},
        {"unknown chunks skipped", 0,
         {{"tEXt", "Comment\0x"}, {"IDAT", pngPixels(kGreyRows)}, {"IEND", ""}},
         "DeviceGray", "/DecodeParms << /Predictor 15 /Colors 1 /BitsPerComponent 8 /Columns 2 >>", "", ""},
    };
    for (const PngCase& c : cases) {
        ImageFolder folder;
        // The numbers are width, height, bit depth, colour type and interlacing.
        const QString file = folder.put("p.png", pngFile(2, 2, 8, c.colorType, 0, c.chunks));
        ImagePage page;
        page.pdf.IMAGE(file, 10, 20, 30);
        ASSERT_EQ(page.pdf.IMAGES.size(), 1) << c.name;
        const DIZOR::ImageEntry& img = page.pdf.IMAGES[0];
        EXPECT_EQ(img.width, 2);
        EXPECT_EQ(img.height, 2);
        EXPECT_EQ(img.colorSpace, c.colorSpace) << c.name;
        EXPECT_EQ(img.bitsPerComponent, 8);
        EXPECT_EQ(img.filter, "FlateDecode");
        EXPECT_EQ(img.decodeParms, c.decodeParms) << c.name;
        EXPECT_EQ(img.palette, c.palette) << c.name;
        EXPECT_EQ(img.transparency, c.transparency) << c.name;
        // Picture numbers start at 1 and form the name used on the page, such as /I1.
        EXPECT_EQ(img.number, 1);
        // The document has to be closed before its bytes form a complete PDF that can be checked.
        page.pdf.CLOSE();
        const QByteArray doc = page.pdf.documentBytes();
        EXPECT_TRUE(pdftest::structureProblems(doc).isEmpty()) << c.name;
        if (*c.transparency) { EXPECT_TRUE(doc.contains("/Mask [" + QByteArray(c.transparency) + "]\n")) << c.name; }
    }
}

// The stream is cut after 5 bytes, so neither part can be unpacked alone and the two must be
// joined in order. The empty tEXt chunk then stops the scan, which keeps "ignored" out of the
// data.
TEST(PdfImages, SeveralIdatChunksAreJoinedAndAnEmptyChunkEndsTheScan) {
    ImageFolder folder;
    const QByteArray data = pngPixels(kGreyRows);
    const QString file = folder.put("split.png", pngFile(2, 2, 8, 0, 0,
        {{"IDAT", data.left(5)}, {"IDAT", data.mid(5)}, {"tEXt", ""}, {"IDAT", "ignored"}, {"IEND", ""}}));
    ImagePage page;
    page.pdf.IMAGE(file, 0, 0, 10);
    EXPECT_EQ(page.pdf.IMAGES[0].data, data);
}

// The cases cover unsupported kinds of PNG, damaged files and data that is too long. Each must
// fail before a record is added, as a leftover record would be written with the document.
TEST(PdfImages, PngRefusalsLeaveNoRecord) {
    const QByteArray pixels = pngPixels(kGreyRows);
    // The damaged files are cut from this one. A PNG starts with 8 signature bytes and a 4-byte
    // length, so the first chunk's type is at 12 to 15, where "IHDX" goes. Cutting at 20 ends the
    // header right after the width. Removing the last 20 bytes takes away IEND (12 bytes) and the
    // tail of the picture data.
    const QByteArray good = pngFile(2, 2, 8, 0, 0, {{"IDAT", pixels}, {"IEND", ""}});
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"alpha grey", pngFile(2, 2, 8, 4, 0, {{"IDAT", pixels}, {"IEND", ""}}), "Alpha channel not supported: "},
        {"alpha rgb", pngFile(2, 2, 8, 6, 0, {{"IDAT", pixels}, {"IEND", ""}}), "Alpha channel not supported: "},
        {"16-bit", pngFile(2, 2, 16, 0, 0, {{"IDAT", pixels}, {"IEND", ""}}), "16-bit depth not supported: "},
        {"interlaced", pngFile(2, 2, 8, 0, 1, {{"IDAT", pixels}, {"IEND", ""}}), "Interlacing not supported: "},
        {"truncated chunk", good.left(good.size() - 20), "Incorrect PNG file: "},
        {"truncated header", good.left(20), "Incorrect PNG file: "},
        {"no signature", "GIF89a" + good.mid(6), "Not a PNG file: "},
        {"first chunk not IHDR", good.left(12) + "IHDX" + good.mid(16), "Incorrect PNG file: "},
        {"missing palette", pngFile(2, 2, 8, 3, 0, {{"IDAT", pixels}, {"IEND", ""}}), "Missing palette in: "},
        {"short grey key", pngFile(2, 2, 8, 0, 0, {{"tRNS", "\x01"}, {"IDAT", pixels}, {"IEND", ""}}),
         "Incorrect PNG file: "},
        {"zero width", pngFile(0, 2, 8, 0, 0, {{"IDAT", pixels}, {"IEND", ""}}), "Incorrect PNG file: "},
        {"no picture data", pngFile(2, 2, 8, 0, 0, {{"IEND", ""}}), "Incorrect PNG file: "},
        {"picture data over one piece", pngFile(2, 2, 8, 0, 0,
            {{"IDAT", QByteArray(40000, 'x')}, {"IDAT", QByteArray(30000, 'y')}, {"IEND", ""}}),
         "Png file is too large: "},
    };
    for (const auto& c : cases) {
        ImageFolder folder;
        const QString file = folder.put("bad.png", c.bytes);
        RecordedMessages messages;
        ImagePage page;
        // No height is given, so it would be worked out by dividing by the picture's width. That
        // is one reason why a width of zero has to be refused while reading the header.
        EXPECT_THROW(page.pdf.IMAGE(file, 0, 0, 10), DizorError) << c.name;
        ASSERT_EQ(messages.shown.size(), 1) << c.name;
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("DIZOR error: ") + c.message + file) << c.name;
        EXPECT_TRUE(page.pdf.IMAGES.isEmpty()) << c.name;
        // The document can still be finished without the picture.
        page.pdf.CLOSE();
        EXPECT_TRUE(pdftest::structureProblems(page.pdf.documentBytes()).isEmpty()) << c.name;
    }
}

// The operator's matrix holds width, height, left edge and the negated bottom edge, as y grows
// downwards for the caller. Without a height the proportions decide: 50 wide gives 50 * 100 / 200
// = 25, and the bottom edge is 20 + 25 = 45, written as -45. With height 7 at y 0 it is -7.
TEST(PdfImages, PlacementRegistrationAndFolders) {
    ImageFolder folder;
    // The header says 200 x 100 although the data holds just four pixels. The size comes from the
    // header, so this is enough for testing placement.
    const QByteArray png = pngFile(200, 100, 8, 0, 0, {{"IDAT", pngPixels(kGreyRows)}, {"IEND", ""}});
    const QString file = folder.put("wide.png", png);
    ImagePage page(folder.dir.path() + "/");
    DIZOR& pdf = page.pdf;
    // No folder in the name: the image folder goes in front.
    EXPECT_EQ(pdftest::appendedLines(pdf, [&] { pdf.IMAGE("wide.png", 10, 20, 50); }),
              QList<QByteArray>{"q 50 0 0 25 10 -45 cm /I1 Do Q"});
    // The same file in another letter case and with a type is not read again.
    EXPECT_EQ(pdftest::appendedLines(pdf, [&] { pdf.IMAGE(folder.dir.path() + "/WIDE.PNG", 0, 0, 10, 7, "jpg"); }),
              QList<QByteArray>{"q 10 0 0 7 0 -7 cm /I1 Do Q"});
    // The second call named another letter case and the type "jpg", yet it used /I1. Known
    // pictures are thus looked up before the type is judged or the file opened.
    EXPECT_EQ(pdf.IMAGES.size(), 1);
    EXPECT_EQ(pdf.GETY(), 10) << "placing a picture does not move the position";

    // One recorder serves the refusals that follow, which is why they look at the last message.
    RecordedMessages messages;
    EXPECT_THROW(pdf.IMAGE(folder.dir.path() + "/noext", 0, 0, 10), DizorError);
    EXPECT_EQ(messages.shown.last().text,
              "DIZOR error: Image file has no extension and no type was specified: " + folder.dir.path() + "/noext");
    // The type is whatever follows the dot in the full path, even when the dot belongs to a
    // folder. Here that gives "b/picture", so the message is about an unsupported type and not
    // about a missing one.
    EXPECT_THROW(pdf.IMAGE("/tmp/a.b/picture", 0, 0, 10), DizorError);
    EXPECT_EQ(messages.shown.last().text, "DIZOR error: Unsupported image file type: b/picture");
    // A file not placed before is needed here: for a known one the record would be reused and the
    // type "GIF" not looked at.
    const QString other = folder.put("other.png", png);
    // The given type wins over the .png extension and is turned to lower case before it is
    // compared and reported.
    EXPECT_THROW(pdf.IMAGE(other, 0, 0, 10, 0, "GIF"), DizorError);
    EXPECT_EQ(messages.shown.last().text, "DIZOR error: Unsupported image file type: gif");
    // The image folder is put in front before the file is opened, so the message shows the full
    // path that was tried.
    EXPECT_THROW(pdf.IMAGE("missing.png", 0, 0, 10), DizorError);
    EXPECT_EQ(messages.shown.last().text, "DIZOR error: Can't Open Image file: " + folder.dir.path() + "/missing.png");
    EXPECT_EQ(pdf.IMAGES.size(), 1);
}

TEST(PdfImages, PaletteImagesTakeTheObjectAfterThem) {
    ImageFolder folder;
    const QByteArray palette("\xff\x00\x00\x00\x00\xff", 6);
    // The same bytes go into two files. Records are kept by file name, so each file gets its own
    // picture and its own palette object.
    const QByteArray indexed = pngFile(2, 2, 8, 3, 0, {{"PLTE", palette}, {"IDAT", pngPixels(kIndexRows)}, {"IEND", ""}});
    const QString a = folder.put("a.png", indexed);
    const QString b = folder.put("b.png", indexed);
    const QString c = folder.put("c.png", pngFile(2, 2, 8, 0, 0, {{"IDAT", pngPixels(kGreyRows)}, {"IEND", ""}}));
    ImagePage page;
    page.pdf.IMAGE(a, 0, 0, 10);
    page.pdf.IMAGE(b, 0, 0, 10);
    page.pdf.IMAGE(c, 0, 0, 10);
    page.pdf.CLOSE();
    const QByteArray doc = page.pdf.documentBytes();
    // One page (2, 3, 4), no font: image 1 is 5, its palette 6, image 2 is 7, palette 8, image 3 is 9.
    EXPECT_TRUE(doc.contains("/XObject <<\n/I1 5 0 R\n/I2 7 0 R\n/I3 9 0 R\n>> >> >>\n"));
    // The 1 in the colour space is the highest palette index: 6 bytes / 3 - 1. The object behind
    // it, 6, must be the one that directly follows the picture.
    EXPECT_TRUE(doc.contains("\n5 0 obj\n<< /Type /XObject\n/Subtype /Image\n/Width 2\n/Height 2\n"
                             "/ColorSpace [/Indexed /DeviceRGB 1 6 0 R]\n/BitsPerComponent 8\n/Filter /FlateDecode\n"));
    // The palette is written as plain bytes, so its stream length equals its size: two colours of
    // three bytes.
    EXPECT_TRUE(doc.contains("\n6 0 obj\n<< /Length 6 >>\nstream\n" + palette + "\nendstream\nendobj\n"));
    // A picture without a palette takes one object, and the two indexed pictures before it took
    // two each: 5 + 2 * 2 = 9.
    EXPECT_TRUE(doc.contains("\n9 0 obj\n<< /Type /XObject\n/Subtype /Image\n/Width 2\n/Height 2\n/ColorSpace /DeviceGray\n"));
    EXPECT_TRUE(pdftest::structureProblems(doc).isEmpty()) << pdftest::structureProblems(doc).join("; ").toStdString();
}

// An outside tool draws the page, so this test also catches a wrong matrix or wrong decode
// parameters that the text comparisons would accept.
TEST(PdfImages, PicturesRenderWhereTheyArePlaced) {
    QTemporaryDir dir;
    // Red on the left column, blue on the right.
    const QByteArray rows("\x00\xff\x00\x00\x00\x00\xff\x00\xff\x00\x00\x00\x00\xff", 14);
    const QString png = dir.filePath("rb.png");
    testsupport::writeBytes(png, pngFile(2, 2, 8, 2, 0, {{"IDAT", pngPixels(rows)}, {"IEND", ""}}));
    DIZOR pdf(QStringLiteral("P"), QStringLiteral("mm"));
    pdf.OPEN();
    pdf.ADDPAGE();
    // Half of 210 x 297 mm in both directions.
    pdf.IMAGE(png, 0, 0, 105, 148.5);  // the top left quarter of the page
    const QString out = dir.filePath("image.pdf");
    // OUTPUT finishes the document itself, so no CLOSE is needed before it.
    pdf.OUTPUT(out);
    const pdftest::ToolResult check = pdftest::runTool("qpdf", {"--check", out});
    EXPECT_EQ(check.exitCode, 0) << check.out.constData();
    // 20 dots per inch make a page of about 165 x 234 pixels, enough to sample colours. With
    // -singlefile the result is named page.png, without a page number.
    const pdftest::ToolResult render =
        pdftest::runTool("pdftoppm", {"-r", "20", "-png", "-singlefile", out, dir.filePath("page")});
    ASSERT_EQ(render.exitCode, 0) << render.out.constData();
    const QImage image(dir.filePath("page.png"));
    ASSERT_FALSE(image.isNull());
    const int w = image.width();
    const int h = image.height();
    // The picture covers the left half of the width, so its two columns have their centres at 1/8
    // and 3/8. Its rows end at half the height, so h / 4 is its middle. Sampling centres keeps
    // clear of blended edges.
    EXPECT_EQ(QColor(image.pixel(w / 8, h / 4)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(3 * w / 8, h / 4)), QColor(Qt::blue));
    // The lower right quarter lies outside the picture and must stay blank.
    EXPECT_EQ(QColor(image.pixel(3 * w / 4, 3 * h / 4)), QColor(Qt::white));
}

TEST(PdfImages, PaletteAndColourKeyRender) {
    QTemporaryDir dir;
    // Two palette pixels: red, and blue made transparent by the tRNS alpha 0.
    const QByteArray palette("\xff\x00\x00\x00\x00\xff", 6);
    const QString png = dir.filePath("key.png");
    // The single row is filter byte 0 followed by the indexes 0 and 1. The alpha list FF 00 makes
    // index 1 the colour key.
    testsupport::writeBytes(png, pngFile(2, 1, 8, 3, 0,
        {{"PLTE", palette}, {"tRNS", QByteArray("\xff\x00", 2)},
         {"IDAT", pngPixels(QByteArray("\x00\x00\x01", 3))}, {"IEND", ""}}));
    // A grey 1-bit picture: black then white.
    const QString bits = dir.filePath("bits.png");
    // Pixels of one bit are packed from the highest bit down: 40 hex is 01000000, so the first
    // pixel is 0 (black) and the second 1 (white).
    testsupport::writeBytes(bits, pngFile(2, 1, 1, 0, 0, {{"IDAT", pngPixels(QByteArray("\x00\x40", 2))}, {"IEND", ""}}));
    DIZOR pdf(QStringLiteral("P"), QStringLiteral("mm"));
    pdf.OPEN();
    pdf.ADDPAGE();
    pdf.SETFILLCOLOR(0, 255, 0);
    // Painting order matters: the rectangle has to be drawn before the picture, or it would cover
    // it and the keyed half would prove nothing.
    pdf.RECT(0, 0, 210, 100, "F");  // green behind the keyed picture
    pdf.IMAGE(png, 0, 0, 210, 100);
    pdf.IMAGE(bits, 0, 150, 210, 100);
    const QString out = dir.filePath("key.pdf");
    pdf.OUTPUT(out);
    EXPECT_EQ(pdftest::runTool("qpdf", {"--check", out}).exitCode, 0);
    ASSERT_EQ(pdftest::runTool("pdftoppm", {"-r", "20", "-png", "-singlefile", out, dir.filePath("page")}).exitCode, 0);
    const QImage image(dir.filePath("page.png"));
    ASSERT_FALSE(image.isNull());
    const int w = image.width();
    const int h = image.height();
    // The keyed picture spans 0 to 100 mm, so its middle is at 50 of 297 mm. The grey one spans
    // 150 to 250 mm and is sampled at 200. Each has two pixels across the page, with centres at
    // 1/4 and 3/4 of the width.
    EXPECT_EQ(QColor(image.pixel(w / 4, h * 50 / 297)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(3 * w / 4, h * 50 / 297)), QColor(Qt::green)) << "the keyed colour shows through";
    EXPECT_EQ(QColor(image.pixel(w / 4, h * 200 / 297)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(3 * w / 4, h * 200 / 297)), QColor(Qt::white));
}

// The frame header supplies the size and the number of channels, and the latter decides the colour
// space: 1 is grey, 3 is RGB and 4 is CMYK. Baseline (C0) and progressive (C2) frames must be read
// alike.
TEST(PdfImages, JpegFrameHeadersGiveSizeAndColourSpace) {
    const struct {
        const char* name;
        unsigned char marker;
        int channels;
        const char* colorSpace;
    } cases[] = {
        {"baseline grey", 0xC0, 1, "DeviceGray"},
        {"baseline colour", 0xC0, 3, "DeviceRGB"},
        {"baseline CMYK", 0xC0, 4, "DeviceCMYK"},
        {"progressive grey", 0xC2, 1, "DeviceGray"},
        {"progressive colour", 0xC2, 3, "DeviceRGB"},
        {"progressive CMYK", 0xC2, 4, "DeviceCMYK"},
    };
    for (const auto& c : cases) {
        ImageFolder folder;
        const QByteArray bytes = jpegHeader(c.marker, 320, 200, c.channels);
        // The long extension in capitals has to be accepted as a JPEG too.
        const QString file = folder.put("p.JPEG", bytes);
        ImagePage page;
        page.pdf.IMAGE(file, 0, 0, 64);
        ASSERT_EQ(page.pdf.IMAGES.size(), 1) << c.name;
        const DIZOR::ImageEntry& img = page.pdf.IMAGES[0];
        EXPECT_EQ(img.width, 320) << c.name;
        EXPECT_EQ(img.height, 200) << c.name;
        EXPECT_EQ(img.colorSpace, c.colorSpace) << c.name;
        EXPECT_EQ(img.bitsPerComponent, 8);
        EXPECT_EQ(img.filter, "DCTDecode");
        // The DCTDecode filter takes a complete JPEG file, so the bytes are stored unchanged,
        // headers included.
        EXPECT_EQ(img.data, bytes);
        // These fields describe PNG data. A value left in them would add wrong entries to the
        // picture's object.
        EXPECT_TRUE(img.decodeParms.isEmpty() && img.palette.isEmpty() && img.transparency.isEmpty());
    }
}

TEST(PdfImages, JpegSizeLimitAndUnreadableFiles) {
    QByteArray header = jpegHeader(0xC0, 10, 10, 3);
    // Takes the two closing bytes off, so that padded() can put its filler before the end marker.
    header.chop(2);
    const auto padded = [&](qsizetype size) {
        // The filler is the wanted size less the header and the two marker bytes, so the result
        // has exactly the requested length.
        return header + QByteArray(size - header.size() - 2, '\0') + QByteArray("\xFF\xD9", 2);
    };
    // The broken files must end the search for a frame header without reading past the data. One
    // reaches the scan marker DA with no frame before it. Another states a segment of 4000 hex =
    // 16384 bytes in a file of 10. The last one has a frame header with its final 6 bytes missing.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;  // empty: accepted
    } cases[] = {
        {"exactly 65000 bytes", padded(65000), ""},
        {"65001 bytes", padded(65001), "Jpeg file is too large: "},
        {"not a JPEG", QByteArray("hello world"), "Missing or incorrect image file: "},
        {"no frame before the scan", QByteArray("\xFF\xD8\xFF\xDA\x00\x02\xFF\xD9", 8), "Missing or incorrect image file: "},
        {"segment longer than the file", QByteArray("\xFF\xD8\xFF\xE0\x40\x00JFIF", 10), "Missing or incorrect image file: "},
        {"frame header cut short", header.left(header.size() - 6), "Missing or incorrect image file: "},
    };
    for (const auto& c : cases) {
        ImageFolder folder;
        const QString file = folder.put("p.jpg", c.bytes);
        RecordedMessages messages;
        ImagePage page;
        // An empty message marks the accepted case, which leaves the loop body early through
        // continue.
        if (!*c.message) {
            EXPECT_NO_THROW(page.pdf.IMAGE(file, 0, 0, 10)) << c.name;
            EXPECT_EQ(page.pdf.IMAGES.size(), 1);
            page.pdf.CLOSE();  // the whole file fits one piece of output
            EXPECT_TRUE(pdftest::structureProblems(page.pdf.documentBytes()).isEmpty());
            continue;
        }
        EXPECT_THROW(page.pdf.IMAGE(file, 0, 0, 10), DizorError) << c.name;
        ASSERT_EQ(messages.shown.size(), 1) << c.name;
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("DIZOR error: ") + c.message + file) << c.name;
        EXPECT_TRUE(page.pdf.IMAGES.isEmpty());
    }
    RecordedMessages messages;
    ImagePage page;
    // A JPEG that can't be opened gives the same message as one that can't be understood, unlike
    // PNG, which has a separate text for a failed open.
    EXPECT_THROW(page.pdf.IMAGE("/no/such/file.jpg", 0, 0, 10), DizorError);
    EXPECT_EQ(messages.shown[0].text, "DIZOR error: Missing or incorrect image file: /no/such/file.jpg");
}

}  // namespace

namespace {

// The frame headers built by hand hold no picture, so a real file is needed to show that the
// stored bytes can be decoded from the PDF.
TEST(PdfImages, RealJpegRendersThroughTheDctFilter) {
    QTemporaryDir dir;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(0, 160, 0));
    const QString jpg = dir.filePath("green.jpg");
    // JPEG writing depends on a Qt image plugin. Without it there is no file to test, so the test
    // is skipped and does not fail.
    if (!picture.save(jpg, "JPEG", 95)) GTEST_SKIP() << "no JPEG writer in this Qt";
    DIZOR pdf(QStringLiteral("P"), QStringLiteral("mm"));
    pdf.OPEN();
    pdf.ADDPAGE();
    pdf.IMAGE(jpg, 0, 0, 105);  // height from the proportions: 52.5
    EXPECT_EQ(pdf.IMAGES[0].width, 40);
    EXPECT_EQ(pdf.IMAGES[0].height, 20);
    EXPECT_EQ(pdf.IMAGES[0].colorSpace, "DeviceRGB");
    const QString out = dir.filePath("jpeg.pdf");
    pdf.OUTPUT(out);
    EXPECT_EQ(pdftest::runTool("qpdf", {"--check", out}).exitCode, 0);
    const pdftest::ToolResult render =
        pdftest::runTool("pdftoppm", {"-r", "20", "-png", "-singlefile", out, dir.filePath("page")});
    ASSERT_EQ(render.exitCode, 0) << render.out.constData();
    const QImage image(dir.filePath("page.png"));
    ASSERT_FALSE(image.isNull());
    // The sample is the middle of the picture: 1/4 of the page width is 52.5 of its 105 mm, and 52
    // / 2 = 26 mm is about half its height of 52.5 mm.
    const QColor inside(image.pixel(image.width() / 4, image.height() * 52 / 297 / 2));
    // JPEG is lossy, so the colour (0, 160, 0) is checked within 30 steps and not for equality.
    EXPECT_LT(inside.red(), 30);
    EXPECT_GT(inside.green(), 130);
    EXPECT_LT(inside.blue(), 30);
    // Three quarters down the page is about 223 mm, far below the picture. A height not taken from
    // the proportions could reach this point.
    EXPECT_EQ(QColor(image.pixel(image.width() / 4, image.height() * 3 / 4)), QColor(Qt::white));
}

}  // namespace

}  // namespace pdf_images_test
}  // namespace
