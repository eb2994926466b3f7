// Problem data file layout: the field list, the texts of field 16 and how a reader splits them.
#include <gtest/gtest.h>

#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"

namespace {
namespace problem_file_format_test {

namespace {

// Pins the layout of the problem data file and the text form of its sixteenth field. The field
// list must add up to the record length. matrixRowText and parameterText build texts in which
// every entry ends with a comma, fitsYmbmat measures them against the field width, and splitYmbmat
// takes them apart again. isMarkerText tells a marker text from matrix or blank text. The
// functions work on their arguments alone, so the tests can run in any order.
TEST(ProblemFileFormatTest, FieldListGivesTheRecordLength)
{
    const QList<PKDFIELD> fields = DATAFILESTRUCT();
    // Stops the test on a wrong count, because the fixed indexes up to 15 below would run past the
    // end of a shorter list.
    ASSERT_EQ(fields.size(), PKDFIELDCOUNT);
    const QStringList names = {"YMKOD", "YMADI",   "YMFIAT",  "YMSABIT", "YMALTLIM", "YMUSTLIM",
                               "YMKCOZUM", "YMSTOKVY", "BMKOD", "BMADI", "BMBIRIM", "BMSABIT",
                               "BMALTLIM", "BMUSTLIM", "BMKCOZUM", "YMBMAT"};
    int length = 1;  // deletion mark
    for (int i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].name, names[i]);
        EXPECT_LE(fields[i].name.size(), 10) << "DBF field names have at most 10 characters";
        EXPECT_EQ(fields[i].decimals, 0) << fields[i].name.toStdString();
        length += fields[i].width;
    }
    EXPECT_EQ(length, PKDRECORDLENGTH);
    EXPECT_EQ(fields[0], (PKDFIELD{"YMKOD", 'N', 3, 0}));
    EXPECT_EQ(fields[7], (PKDFIELD{"YMSTOKVY", 'L', 1, 0}));
    EXPECT_EQ(fields[8], (PKDFIELD{"BMKOD", 'N', 3, 0}));
    EXPECT_EQ(fields[15], (PKDFIELD{"YMBMAT", 'C', 1284, 0}));
    EXPECT_EQ(fields[1].width, 25);
    EXPECT_EQ(fields[9].width, 25);
}

TEST(ProblemFileFormatTest, MatrixRowTextHasTwelveCharactersPerCellAndFitsUpTo107Cells)
{
    // The cell is 11 characters wide and its comma makes 12, so 107 cells take 107 * 12 = 1284,
    // exactly the width of YMBMAT, and 108 cells would need 1296.
    const QString cell = QStringLiteral("    12.3400");
    struct Case { int cells; int length; bool fits; };
    const Case cases[] = {{0, 0, true}, {2, 24, true}, {106, 1272, true}, {107, 1284, true}, {108, 1296, false}};
    for (const Case& c : cases) {
        const QString text = matrixRowText(QStringList(c.cells, cell), c.cells);
        EXPECT_EQ(text.size(), c.length) << c.cells;
        EXPECT_EQ(fitsYmbmat(text), c.fits) << c.cells;
    }
    EXPECT_EQ(matrixRowText({QStringLiteral("     1.0000"), QStringLiteral("     0.8800")}, 2),
              QStringLiteral("     1.0000,     0.8800,"));
    // Cells are written as held: an empty cell stays empty, a short row gets empty cells.
    EXPECT_EQ(matrixRowText({QString(), QStringLiteral("2")}, 3), QStringLiteral(",2,,"));
    // The count decides the number of entries: the third cell is left out when two are asked for.
    EXPECT_EQ(matrixRowText({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 2),
              QStringLiteral("1,2,"));
}

TEST(ProblemFileFormatTest, ParameterTextOfTheDefaults)
{
    const QString text = parameterText(defaultParameters());
    // Eight entries, the last one also closed by a comma, which keeps its blanks from being
    // trimmed as field padding.
    EXPECT_EQ(text, QStringLiteral("K,1000.00,Krş,Kg,") + blankText(40) + "," + blankText(40) + "," +
                        blankText(40) + "," + blankText(11) + ",");
    EXPECT_TRUE(fitsYmbmat(text));
}

TEST(ProblemFileFormatTest, StoredTextsSplitBackAsAReaderSplitsThem)
{
    struct Case { const char* what; QString stored; QStringList entries; };
    // The stored text is trimmed as a whole and an entry counts only once its comma is found, so
    // "1,2,3" gives two entries. Blanks after a comma belong to the entry, as in " Un".
    const Case cases[] = {
        {"matrix row: the trim takes the first cell's leading blanks only",
         QStringLiteral("     1.0000,     0.8800,") + blankText(20),
         {QStringLiteral("1.0000"), QStringLiteral("     0.8800")}},
        {"text after the last comma is dropped", QStringLiteral("1,2,3"), {QStringLiteral("1"), QStringLiteral("2")}},
        {"empty cells survive", QStringLiteral("1,,3,"), {QStringLiteral("1"), QString(), QStringLiteral("3")}},
        {"blank field", blankText(30), {}},
        {"a comma inside a parameter splits it", QStringLiteral("K,1000.00,TL,Kg,Yem, Un,"),
         {"K", "1000.00", "TL", "Kg", "Yem", " Un"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitYmbmat(c.stored), c.entries) << c.what;

    const QStringList params = defaultParameters();
    EXPECT_EQ(splitYmbmat(parameterText(params) + blankText(100)), params)
        << "the default parameters come back whole, blanks included";
}

TEST(ProblemFileFormatTest, MarkerRecognition)
{
    struct Case { QString text; bool marker; };
    // Outer blanks do not matter but letter case does, and a text with another beginning before
    // "_Bilgileri_Kaydi" is accepted too.
    const Case cases[] = {
        {PKDMARKER, true},
        {QStringLiteral("  Prm_Bilgileri_Kaydi   "), true},
        {QStringLiteral("Eski_Bilgileri_Kaydi"), true},
        {QStringLiteral("prm_bilgileri_kaydi"), false},
        {QStringLiteral("     1.0000,"), false},
        {blankText(20), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isMarkerText(c.text), c.marker) << c.text.toStdString();
}

}  // namespace

}  // namespace problem_file_format_test
}  // namespace
