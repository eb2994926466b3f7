// Fonts of the PDF writer: selection, numbering, width tables and measuring.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include "reports/pdf/dizor.h"
#include "tests/common/test_support.h"
#include "tests/reports/pdf_test_support.h"

namespace {
namespace pdf_fonts_test {

using testsupport::RecordedMessages;

namespace {

// A font folder holding one width table under the name the writer looks for.
struct FontFolder {
    // The folder and its tables are deleted when this member goes out of scope, so a FontFolder
    // has to outlive each writer that still has to read a table from it.
    QTemporaryDir dir;
    // The writer puts the table name straight behind this path, as the full path in the "File not
    // found" message shows, so the closing slash is part of the value.
    QString path() const { return dir.path() + "/"; }
    // ASSERT_TRUE needs a function returning void. A failed write ends this helper but not the
    // calling test, which then goes on without its table.
    void write(const QString& name, const QByteArray& text) const {
        ASSERT_TRUE(testsupport::writeBytes(dir.filePath(name), text));
    }
};

struct TableCase {
    const char* name;
    QByteArray text;
    // The list holds just the codes to probe. A pair with width 0 states that the parser must
    // leave that code alone.
    QList<QPair<int, int>> expected;  // code, width
};

// The parser is called directly on text, so these cases need no font folder and no chosen font.
TEST(PdfFonts, WidthTableEntriesSetTheirCodes) {
    // In the blanks case the text shrinks to "' a '=>5,'b'=>9" because blanks count only inside
    // quotes. The first character of the quoted key is then a blank, so code 32 gets 5 and 'a'
    // (97) stays 0. The quoted comma and arrow case shows that quoted text must be skipped before
    // entries are split. The high byte is passed with an explicit length of 8 and has to land on
    // index 252, not on a negative one.
    const TableCase cases[] = {
        {"quoted specials", "'\\''=>222,'\\\\'=>278,' '=>250,','=>300", {{39, 222}, {92, 278}, {32, 250}, {44, 300}}},
        {"chr keys any case", "chr(0)=>5\nCHR(65)=>667\r\nChr(255)=>12", {{0, 5}, {65, 667}, {255, 12}}},
        {"star then overrides", "*=>600,'A'=>700", {{0, 600}, {65, 700}, {66, 600}, {255, 600}}},
        {"later entries win", "'a'=>1,'a'=>2", {{97, 2}}},
        {"blanks outside quotes dropped", " ' a ' => 5 , 'b' = > 9", {{32, 5}, {97, 0}, {98, 9}}},
        {"empty entries skipped", ",,'x'=>7,,\n\n\t", {{120, 7}}},
        {"trailing text after width", "'y'=>42abc", {{121, 42}}},
        {"unknown keys ignored", "foo=>5,'z'=>3", {{122, 3}, {102, 0}}},
        {"unset codes are zero", "'q'=>1", {{113, 1}, {114, 0}, {0, 0}}},
        {"quoted comma and arrow", "','=>1,'='=>2,'>'=>3", {{44, 1}, {61, 2}, {62, 3}}},
        {"high byte", QByteArray("'\xfc'=>556", 8), {{252, 556}}},
        {"largest width", "'m'=>32767", {{109, 32767}}},
    };
    for (const TableCase& c : cases) {
        DIZOR pdf;
        // The braces set the widths to 0. Without them the cases that expect 0 for unset codes
        // would read leftover memory.
        DIZOR::WidthTable widths{};
        pdf.parseWidthTable(c.text, widths);
        for (const auto& [code, width] : c.expected) EXPECT_EQ(widths[size_t(code)], width) << c.name << " code " << code;
    }
}

// The message quotes the faulty entry alone, after blanks outside quotes are gone: "a b c" is
// reported as "abc", while "' x y '" keeps its quoted blanks. The limits sit right beside accepted
// values: chr(255) and width 32767 pass in the test above, chr(256) and 32768 fail here.
TEST(PdfFonts, WidthTableFaultsAreRefused) {
    const struct {
        QByteArray text;
        const char* message;
    } cases[] = {
        {"'a'=>1,abc,'b'=>2", "Error in font width table: abc"},
        {"' x y '", "Error in font width table: ' x y '"},
        {"a b c", "Error in font width table: abc"},
        {"chr(256)=>5", "Error in font width table: chr(256)=>5"},
        {"chr(-1)=>5", "Error in font width table: chr(-1)=>5"},
        {"chr(x)=>5", "Error in font width table: chr(x)=>5"},
        {"'a'=>32768", "Error in font width table: 'a'=>32768"},
        {"'a'=>-3", "Error in font width table: 'a'=>-3"},
    };
    for (const auto& c : cases) {
        // A new recorder for each case keeps the count below at one message per fault. It is
        // created before the writer so that it is in place when the error is shown.
        RecordedMessages messages;
        DIZOR pdf;
        DIZOR::WidthTable widths{};
        // An error does two things, and both are checked: it shows one message and it throws
        // DizorError.
        EXPECT_THROW(pdf.parseWidthTable(c.text, widths), DizorError) << c.text.constData();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("DIZOR error: ") + QString::fromLatin1(c.message));
    }
}

// At size 1000 in points the measured width equals the sum of the table entries, since the sum is
// multiplied by the size and divided by 1000. For example "Wi" in Courier is 600 + 600 = 1200. The
// fifteen rows reach all fourteen shipped tables, with plain Helvetica used twice: once for "A"
// and once for a code above 127.
TEST(PdfFonts, ShippedTablesCoverEveryFontWithKnownWidths) {
    const struct {
        const char* family;
        const char* style;
        const char* text;
        int thousandths;
    } cases[] = {
        {"helvetica", "", "A", 667},  {"helvetica", "B", "W", 944}, {"helvetica", "I", "i", 222},
        {"helvetica", "BI", "@", 975}, {"courier", "", "Wi", 1200},  {"courier", "B", "\xfc", 600},
        {"courier", "I", " ", 600},   {"courier", "BI", "m", 600},  {"times", "", "T", 611},
        {"times", "B", "A", 722},     {"times", "I", "a", 500},     {"times", "BI", "e", 444},
        {"symbol", "", "a", 631},     {"zapfdingbats", "", "!", 974}, {"helvetica", "", "\x80", 556},
    };
    for (const auto& c : cases) {
        RecordedMessages messages;
        DIZOR pdf(QStringLiteral("P"), QStringLiteral("pt"), pdftest::fontFolder());
        pdf.SETFONT(c.family, c.style, 1000);
        EXPECT_DOUBLE_EQ(pdf.GETSTRINGWIDTH(c.text), c.thousandths) << c.family << c.style << " " << c.text;
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

// Style letters are accepted in either case and order, so "ib" gives the "bi" table. Symbol and
// ZapfDingbats drop the style, and "courierB" with an empty style is already the bold face. Size 0
// keeps the current size, 12 points at the start. Sizes are written in page units with two
// decimals: 12 / (72 / 25.4) = 4.233, written as 4.23, and 8 points give 2.82.
TEST(PdfFonts, SetFontMapsFamiliesAndStylesToStandardFonts) {
    const struct {
        const char* family;
        const char* style;
        double size;
        const char* baseName;
        const char* file;
        const char* line;  // written on a page in millimetres
    } cases[] = {
        {"Arial", "B", 8, "Helvetica-Bold", "helveticab.ftb", "BT /F1 2.82 Tf ET"},
        {"arial", "ib", 0, "Helvetica-BoldOblique", "helveticabi.ftb", "BT /F1 4.23 Tf ET"},
        {"Symbol", "B", 10, "Symbol", "symbol.ftb", "BT /F1 3.53 Tf ET"},
        {"ZapfDingbats", "I", 10, "ZapfDingbats", "zapfdingbats.ftb", "BT /F1 3.53 Tf ET"},
        {"courierB", "", 8, "Courier-Bold", "courierb.ftb", "BT /F1 2.82 Tf ET"},
        {"courier", "b", 8, "Courier-Bold", "courierb.ftb", "BT /F1 2.82 Tf ET"},
        {"Courier", "", 10, "Courier", "courier.ftb", "BT /F1 3.53 Tf ET"},
        {"TIMES", "bi", 12, "Times-BoldItalic", "timesbi.ftb", "BT /F1 4.23 Tf ET"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + "/" + c.style);
        RecordedMessages messages;
        FontFolder folder;
        folder.write(c.file, "*=>500");  // only this file exists: any other name would fail
        DIZOR pdf(QStringLiteral("P"), QStringLiteral("mm"), folder.path());
        pdf.OPEN();
        pdf.ADDPAGE();
        // The selection is made with a page open, so the font operator is written at once and can
        // be caught as the lines added by this call.
        const QList<QByteArray> lines = pdftest::appendedLines(pdf, [&] { pdf.SETFONT(c.family, c.style, c.size); });
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
        ASSERT_EQ(pdf.USEDFONTS.size(), 1);
        EXPECT_EQ(pdf.USEDFONTS[0].baseName, c.baseName);
        // The widths are optional in the font entry, so a value here shows that the table was
        // loaded during the selection.
        EXPECT_TRUE(pdf.USEDFONTS[0].widths.has_value());
        EXPECT_EQ(lines, QList<QByteArray>{c.line});
        // The table is read once per document: another size needs no file.
        ASSERT_TRUE(QFile::remove(folder.dir.filePath(c.file)));
        // With the file gone, a second read would end in "File not found". No exception therefore
        // means that the widths came from the existing entry.
        EXPECT_NO_THROW(pdf.SETFONT(c.family, c.style, 20));
        // A size is not part of a font's identity, so choosing 20 points must not add a second
        // entry.
        EXPECT_EQ(pdf.USEDFONTS.size(), 1);
    }
}

// The steps build on each other: each expectation depends on the font and size left by the call
// before it, so they can't be reordered.
TEST(PdfFonts, SelectionIsWrittenOnceAndAgainOnEachNewPage) {
    DIZOR pdf(QStringLiteral("P"), QStringLiteral("mm"), pdftest::fontFolder());
    // Chosen before the first page: stored, written when the page begins.
    EXPECT_TRUE(pdftest::appended(pdf, [&] { pdf.SETFONT("helvetica", "", 12); }).isEmpty());
    pdf.OPEN();
    // The stored font follows the line width in the new page's opening lines.
    EXPECT_TRUE(pdftest::appended(pdf, [&] { pdf.ADDPAGE(); }).contains("0.2 w\nBT /F1 4.23 Tf ET\n"));
    // Arial maps to the Helvetica entry already chosen at 12 points, so nothing changes and
    // nothing is written.
    EXPECT_TRUE(pdftest::appended(pdf, [&] { pdf.SETFONT("Arial", "", 12); }).isEmpty());
    // Fonts are numbered in the order of first use, which makes Times F2.
    EXPECT_EQ(pdftest::appended(pdf, [&] { pdf.SETFONT("times", "", 12); }), "BT /F2 4.23 Tf ET\n");
    // Going back to Helvetica reuses number F1, and size 0 keeps the 12 points set for Times.
    EXPECT_EQ(pdftest::appended(pdf, [&] { pdf.SETFONT("helvetica", "", 0); }), "BT /F1 4.23 Tf ET\n");
    EXPECT_EQ(pdftest::appended(pdf, [&] { pdf.SETFONTSIZE(10); }), "BT /F1 3.53 Tf ET\n");
    EXPECT_TRUE(pdftest::appended(pdf, [&] { pdf.SETFONTSIZE(10); }).isEmpty());
    // A PDF page starts with no font selected, so the current one has to be written again even
    // though the writer's own state is unchanged.
    EXPECT_TRUE(pdftest::appended(pdf, [&] { pdf.ADDPAGE(); }).contains("BT /F1 3.53 Tf ET\n"));
    EXPECT_EQ(pdf.USEDFONTS.size(), 2);
}

// The family and style are joined to find the font, so "courierB" works alone but fails with
// another "B". The message repeats both arguments as given, which is why the Verdana text ends in
// a blank.
TEST(PdfFonts, UnknownFamilyOrStyleIsRefused) {
    const struct {
        const char* family;
        const char* style;
        const char* message;
    } cases[] = {
        {"Courier", "U", "Incorrect font family or style : Courier U"},
        {"Verdana", "", "Incorrect font family or style : Verdana "},
        {"courierB", "B", "Incorrect font family or style : courierB B"},
    };
    for (const auto& c : cases) {
        RecordedMessages messages;
        DIZOR pdf(QStringLiteral("P"), QStringLiteral("mm"), pdftest::fontFolder());
        // _SETFONT reports an unknown font through its result and shows nothing. SETFONT makes the
        // shown message and the exception out of the same refusal.
        EXPECT_FALSE(pdf._SETFONT(c.family, c.style, 10));
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_THROW(pdf.SETFONT(c.family, c.style, 10), DizorError);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, QStringLiteral("DIZOR error: ") + c.message);
        // A refusal must leave no trace: a leftover entry would take a font number, and a leftover
        // family would look like a chosen font.
        EXPECT_TRUE(pdf.USEDFONTS.isEmpty());
        EXPECT_TRUE(pdf.FONTFAMILY.isEmpty());
    }
}

TEST(PdfFonts, MeasuringUsesTheCurrentFontAndSize) {
    FontFolder folder;
    folder.write("helvetica.ftb", "'A'=>667,'B'=>667,' '=>278");
    DIZOR pdf(QStringLiteral("P"), QStringLiteral("mm"), folder.path());
    // Measuring without a font gives 0 and does not fail.
    EXPECT_EQ(pdf.GETSTRINGWIDTH("AB"), 0);  // no font chosen yet
    pdf.SETFONTSIZE(20);                      // no font: nothing happens
    EXPECT_EQ(pdf.FONTSIZEPT, 12);
    pdf.SETFONT("helvetica", "", 10);
    // 10 points are 3.5278 mm, and the size is kept rounded to 3.53. Measuring uses this rounded
    // value, the same one that is written to the page.
    EXPECT_DOUBLE_EQ(pdf.FONTSIZE, 3.53);
    // The entries are added first and scaled once: 667 + 667 = 1334, times 3.53 / 1000, is 4.70902
    // mm.
    EXPECT_DOUBLE_EQ(pdf.GETSTRINGWIDTH("AB"), 1334 * 3.53 / 1000);
    EXPECT_NEAR(pdf.GETSTRINGWIDTH("AB"), 4.70902, 1e-12);
    EXPECT_EQ(pdf.GETSTRINGWIDTH(""), 0);
    EXPECT_EQ(pdf.GETSTRINGWIDTH("zz"), 0);  // codes without an entry
    pdf.SETFONTSIZE(20);
    // 20 points round to 7.06 mm, so the three codes give 1612 * 7.06 / 1000 = 11.38072 mm. The
    // new size applies without selecting the font again.
    EXPECT_DOUBLE_EQ(pdf.GETSTRINGWIDTH("A B"), (667 + 278 + 667) * 7.06 / 1000);
}

TEST(PdfFonts, WidthTableFileFaults) {
    FontFolder folder;
    // One byte over the size limit. The content is blank, so the size is the sole reason for the
    // refusal.
    folder.write("times.ftb", QByteArray(32001, ' '));
    // Exactly at the limit. Blanks are dropped and empty entries skipped, so this is a valid table
    // in which each width stays 0.
    folder.write("courier.ftb", QByteArray(32000, ' ') );
    folder.write("helvetica.ftb", "'A'=>500,abc,'B'=>700");
    const struct {
        const char* family;
        const char* message;
    } cases[] = {
        {"times", "File too big: "},
        {"symbol", "File not found: "},
        {"helvetica", "Error in font width table: abc"},
    };
    for (const auto& c : cases) {
        RecordedMessages messages;
        DIZOR pdf(QStringLiteral("P"), QStringLiteral("mm"), folder.path());
        EXPECT_THROW(pdf.SETFONT(c.family, "", 10), DizorError);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("DIZOR error: ") + c.message))
            << messages.shown[0].text.toStdString();
        // The used-font entry stays; the table is not read again.
        ASSERT_EQ(pdf.USEDFONTS.size(), 1);
        // The font entry is made before its table is read, so after a failed read the font counts
        // as known. A second selection succeeds without another message, with whatever widths were
        // stored before the fault.
        EXPECT_TRUE(pdf._SETFONT(c.family, "", 10));
        EXPECT_EQ(messages.shown.size(), 1);
    }
    // The message names the full path.
    RecordedMessages messages;
    DIZOR pdf(QStringLiteral("P"), QStringLiteral("mm"), folder.path());
    EXPECT_THROW(pdf.SETFONT("symbol", "", 10), DizorError);
    EXPECT_EQ(messages.shown[0].text, "DIZOR error: File not found: " + folder.path() + "symbol.ftb");
    // Widths read before a faulty entry are kept.
    DIZOR partial(QStringLiteral("P"), QStringLiteral("pt"), folder.path());
    EXPECT_THROW(partial.SETFONT("helvetica", "", 1000), DizorError);
    partial._SETFONT("helvetica", "", 1000);
    // 'A' was stored before the parser stopped at "abc" and 'B' comes after it, so "AB" measures
    // 500 + 0.
    EXPECT_DOUBLE_EQ(partial.GETSTRINGWIDTH("AB"), 500);
    // 32000 bytes are still accepted.
    DIZOR largest(QStringLiteral("P"), QStringLiteral("mm"), folder.path());
    EXPECT_NO_THROW(largest.SETFONT("courier", "", 10));
}

// The shipped tables are built again from the installed font metrics and compared byte for byte,
// so a change to either the script or a table has to come with the other.
TEST(PdfFonts, ShippedTablesMatchTheirGenerator) {
    const QString afm = QStringLiteral("/usr/share/fonts/type1/urw-base35");
    if (!QFileInfo::exists(afm + "/NimbusSans-Regular.afm")) GTEST_SKIP() << "fonts-urw-base35 is not installed";
    QTemporaryDir out;
    const QString source = buildpaths::path(buildpaths::kSourceDir) + "/data/PDF_Data/";
    const pdftest::ToolResult run =
        pdftest::runTool("python3", {source + "make_width_tables.py", afm, out.path()});
    // Stops here with the script's output, as comparing the files of a failed run would bury the
    // cause.
    ASSERT_EQ(run.exitCode, 0) << run.out.constData();
    const QStringList tables = QDir(source).entryList({"*.ftb"}, QDir::Files);
    // Three families with four styles, plus Symbol and ZapfDingbats, make 14.
    EXPECT_EQ(tables.size(), 14);
    // QDir sorts by name by default, so the two lists can be compared directly. This also catches
    // tables that exist on one side only.
    EXPECT_EQ(QDir(out.path()).entryList({"*.ftb"}, QDir::Files), tables);
    for (const QString& t : tables)
        EXPECT_EQ(testsupport::readBytes(out.filePath(t)), testsupport::readBytes(source + t)) << t.toStdString();
}

}  // namespace

}  // namespace pdf_fonts_test
}  // namespace
