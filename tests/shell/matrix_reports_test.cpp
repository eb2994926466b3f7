// The shell's listings: the active-matrix report (blocks of feedstuff columns, pages of 53 rows, page
// labels, form feeds) and the price list of the reference matrix, byte for byte against golden files
// and against an independent reading of the layout; writing into the work folder as the last report.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "core/tables/crypt_server.h"
#include "core/tables/table_openers.h"
#include "platform/dbf/dbf_table.h"
#include "platform/locale_text.h"
#include "shell/matrix_reports.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"

namespace {
namespace matrix_reports_test {

namespace {

using shellreports::PriceListRow;

// Closes each page of the matrix report, so counting these characters counts the pages; the price
// list must hold none.
constexpr QChar kFF = QChar(12);

// A matrix of `feeds` feedstuffs and `rows` nutrient rows with distinct cells: cell (r, j) is
// r + 1 + (j + 1) / 100 with 4 decimals. One feedstuff name and one nutrient name are longer than their
// columns, and one cell is longer than 11 characters.
struct MatrixCase {
    QStringList feeds;
    QStringList nutrients;
    // matrix[r][j] belongs to nutrients[r] and feeds[j]. The cells are texts, in the form the
    // problem model's AMATRIS takes them.
    QList<QStringList> matrix;
};

// The result depends on nothing but the two counts, which is what lets golden files be compared
// byte for byte. Cell (0, 0) is 1.0100 and cell (1, 2) is 2.0300. The long nutrient name needs at
// least three rows and the long cell at least four, so the 14 x 2 case has neither.
MatrixCase makeMatrix(int feeds, int rows) {
    MatrixCase m;
    // The two leading blanks of the ordinary names check that headings are trimmed before they are
    // aligned; the name at index 1 has 17 characters and must be cut to "Mısır Glute".
    for (int j = 0; j < feeds; ++j)
        m.feeds.append(j == 1 ? QStringLiteral("Mısır Gluteni Unu") : QStringLiteral("  Yem ") + QString::number(j + 1));
    for (int r = 0; r < rows; ++r) {
        m.nutrients.append(r == 2 ? QStringLiteral("Metabolik Enerji Kanatlı") : QStringLiteral("BM%1").arg(r + 1));
        QStringList cells;
        for (int j = 0; j < feeds; ++j) {
            // 16 characters, of which the report can show the first 11: "123456789.1".
            if (r == 3 && j == 0)
                cells.append(QStringLiteral("123456789.123456"));
            else
                cells.append(platform::formatFixed(r + 1 + (j + 1) / 100.0, 11, 4));
        }
        m.matrix.append(cells);
    }
    return m;
}

// Restates the cell rule without calling the report code: trim, keep the first 11 characters,
// align right. "1.0100" gets five blanks in front. The cut comes before the padding, so the number
// of blanks cannot be negative.
QString expectedCell(const MatrixCase& m, int r, int j) {
    const QString t = m.matrix[r][j].trimmed().left(11);
    return QString(11 - t.size(), QLatin1Char(' ')) + t;
}

// Headings follow the rule of the cells, which puts them flush right over their numbers: "  Yem 1"
// becomes six blanks and "Yem 1".
QString expectedHeading(const MatrixCase& m, int j) {
    const QString t = m.feeds[j].trimmed().left(11);
    return QString(11 - t.size(), QLatin1Char(' ')) + t;
}

// The report read back: the pages (split at form feeds) and their lines (without CR LF).
QList<QStringList> pagesOf(const QString& text) {
    QList<QStringList> pages;
    const QStringList parts = text.split(kFF);
    for (int i = 0; i < parts.size(); ++i) {
        if (i == parts.size() - 1 && parts[i].isEmpty()) break;  // after the closing form feed
        QStringList lines = parts[i].split(QStringLiteral("\r\n"));
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // function returns the pages.
        EXPECT_TRUE(lines.last().isEmpty()) << "page " << i << " does not end with CR LF";
        // Drops the empty piece after the last CR LF; otherwise it would be counted as a row and
        // fail the 100-character check.
        lines.removeLast();
        pages.append(lines);
    }
    return pages;
}

// With FEEDSUITE_UPDATE_GOLDEN set, whatever its value, the golden file is first overwritten with
// the actual text, so the comparison that follows then compares the text with itself. Without it
// the golden file is left untouched.
QString goldenOrUpdate(const QString& name, const QByteArray& actual) {
    const QString path = testsupport::goldenPath(QStringLiteral("shell_reports/") + name);
    if (qEnvironmentVariableIsSet("FEEDSUITE_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).path());
        testsupport::writeBytes(path, actual);
    }
    return path;
}

// ---- active matrix: layout read back independently ------------------------------------------------

struct LayoutCase {
    int feeds;
    int rows;
    // The first block holds 6 feedstuffs and later ones 7: 6 feeds give 1 block, 7 and 13 give 2,
    // 14 give 3.
    int blocks;
    // The rows divided by 53, rounded up: 107 rows take 53 + 53 + 1, so 3 pages.
    int pagesPerBlock;
};
// "6x53": feedstuffs x nutrient rows.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.feeds << 'x' << c.rows; }

class ShellReportsMatrixLayout : public ::testing::TestWithParam<LayoutCase> {};

// Walks the pages in print order and works out from the page index alone which feedstuffs and
// nutrient rows must stand there. The running row number ties the pages of a block together, so a
// row left out or printed twice shifts every comparison after it.
TEST_P(ShellReportsMatrixLayout, BlocksPagesHeadingsAndCellsStandWhereTheyBelong) {
    const LayoutCase c = GetParam();
    const MatrixCase m = makeMatrix(c.feeds, c.rows);
    const QString text = shellreports::activeMatrixReportText(m.feeds, m.nutrients, m.matrix, QStringLiteral("DENEME"));

    ASSERT_TRUE(text.endsWith(kFF)) << "the last block ends with a form feed";
    EXPECT_EQ(text.count(kFF), c.blocks * c.pagesPerBlock);
    const QList<QStringList> pages = pagesOf(text);
    // Fatal, because block and page are derived from the page index below and would be meaningless
    // with another number of pages.
    ASSERT_EQ(pages.size(), c.blocks * c.pagesPerBlock);

    int row = 0;  // next nutrient row expected, per block
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        const QStringList& lines = pages[p];
        // The width is counted after CR LF was split off; blank lines are padded to 100 too.
        for (const QString& l : lines) EXPECT_EQ(l.size(), 100) << l.toStdString();
        // Blocks are printed one after the other with all their pages. With 13 x 54 there are 2
        // pages per block, so p = 2 is block 2, page 1.
        const int block = p / c.pagesPerBlock + 1;
        const int page = p % c.pagesPerBlock + 1;
        // A new block starts again at the first nutrient row, with other feedstuff columns.
        if (page == 1) row = 0;
        const bool first = block == 1 && page == 1;
        // The report's first page opens with blank, title, blank, matrix name with label, blank,
        // headings; the other pages with blank, label, blank, headings. In both, the headings are
        // the last head line.
        const int head = first ? 6 : 4;
        // Guards the fixed line indexes below and asks for at least one nutrient row on the page.
        ASSERT_GE(lines.size(), head + 1);
        EXPECT_TRUE(lines[0].trimmed().isEmpty());
        // The block number is padded to two characters, so the first label reads "Sayfa  1.1" with
        // two blanks.
        const QString label = QStringLiteral("Sayfa %1.%2").arg(block, 2).arg(page);
        if (first) {
            EXPECT_EQ(lines[1].trimmed(), QStringLiteral("Ruduva_Rir S 2.8 AKTİF MATRİS RAPORU"));
            // The title has 36 characters, and (100 - 36) / 2 is 32.
            EXPECT_EQ(lines[1].indexOf(QLatin1Char('R')), 32);  // centred in 100
            EXPECT_TRUE(lines[2].trimmed().isEmpty());
            EXPECT_EQ(lines[3].left(75), QStringLiteral("  DENEME.PKD MATRİSİ").leftJustified(75));
            EXPECT_EQ(lines[3].mid(75).trimmed(), label);
        } else {
            EXPECT_EQ(lines[1].left(75), QString(75, QLatin1Char(' ')));
            EXPECT_EQ(lines[1].mid(75).trimmed(), label);
        }
        EXPECT_TRUE(lines[head - 2].trimmed().isEmpty());
        const QString& heading = lines[head - 1];
        // Block 1 starts at feedstuff 0, block 2 at 6, block 3 at 13.
        const int firstFeed = block == 1 ? 0 : 6 + (block - 2) * 7;
        const int columns = block == 1 ? 6 : 7;
        // The first block gives up one column for the nutrient names, 15 characters from position
        // 2; later blocks do not repeat the names and start further left.
        const int cellStart = block == 1 ? 18 : 3;  // where the first feedstuff column starts
        if (page == 1) {
            if (block == 1) { EXPECT_EQ(heading.mid(2, 15), QStringLiteral("Besin Maddesi  ")); }
            for (int k = 0; k < columns; ++k) {
                const int j = firstFeed + k;
                // The step of 12 is the 11-character column and one character between columns.
                const QString shown = heading.mid(cellStart + 12 * k, 11);
                // Columns past the last feedstuff must be blank, not missing: with 7 feeds, block
                // 2 shows feedstuff 6 and six empty columns. The test on j also keeps
                // expectedHeading() inside the list.
                EXPECT_EQ(shown, j < c.feeds ? expectedHeading(m, j) : QString(11, QLatin1Char(' '))) << "heading " << k;
            }
        } else {
            EXPECT_TRUE(heading.trimmed().isEmpty()) << "headings only on a block's first page";
        }
        const int rowsHere = static_cast<int>(lines.size()) - head;
        EXPECT_LE(rowsHere, 53);
        // row runs on over the pages of a block: with 54 rows, page 1 covers 0 to 52 and page 2
        // starts at 53.
        for (int i = 0; i < rowsHere; ++i, ++row) {
            const QString& l = lines[head + i];
            // Fatal, since a surplus row would index past the end of the nutrients and cells.
            ASSERT_LT(row, c.rows);
            if (block == 1) { EXPECT_EQ(l.mid(2, 15), m.nutrients[row].left(15).leftJustified(15)); }
            for (int k = 0; k < columns; ++k) {
                const int j = firstFeed + k;
                EXPECT_EQ(l.mid(cellStart + 12 * k, 11), j < c.feeds ? expectedCell(m, row, j) : QString(11, QLatin1Char(' ')))
                    << "row " << row << " feed " << j;
            }
        }
        // Together with the upper bound checked per row, this proves that the block printed
        // exactly c.rows rows.
        if (page == c.pagesPerBlock) { EXPECT_EQ(row, c.rows) << "every block prints all rows"; }
    }
}

// The sizes sit on both sides of the limits: 6 and 7 feeds, 13 and 14 feeds, 53 and 54 rows.
INSTANTIATE_TEST_SUITE_P(, ShellReportsMatrixLayout,
                         ::testing::Values(LayoutCase{6, 53, 1, 1}, LayoutCase{6, 54, 1, 2}, LayoutCase{7, 53, 2, 1},
                                           LayoutCase{7, 54, 2, 2}, LayoutCase{13, 53, 2, 1}, LayoutCase{13, 54, 2, 2},
                                           LayoutCase{14, 2, 3, 1}, LayoutCase{2, 107, 1, 3}),
                         ::testing::PrintToStringParamName());

// ---- active matrix and price list: golden files ------------------------------------------------------

struct GoldenCase {
    // The name is cut at the dot for the test's name, as gtest allows no dot there:
    // matrix_6x53.txt runs as matrix_6x53.
    const char* file;
    int feeds;
    int rows;
};
// The golden file's name without ".txt".
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << std::string(c.file).substr(0, std::string(c.file).find('.')); }

class ShellReportsMatrixGolden : public ::testing::TestWithParam<GoldenCase> {};

// Catches what the layout test does not look at, such as the characters between the columns.
TEST_P(ShellReportsMatrixGolden, TextIsByteForByteTheGoldenFile) {
    const GoldenCase c = GetParam();
    const MatrixCase m = makeMatrix(c.feeds, c.rows);
    const QByteArray actual =
        shellreports::activeMatrixReportText(m.feeds, m.nutrients, m.matrix, QStringLiteral("BROYLER_1")).toUtf8();
    const QString path = goldenOrUpdate(QString::fromLatin1(c.file), actual);
    const QByteArray golden = testsupport::readBytes(path);
    // An empty golden file stops the test, so an empty report cannot pass by matching it.
    ASSERT_FALSE(golden.isEmpty()) << path.toStdString();
    EXPECT_EQ(actual, golden);
}

INSTANTIATE_TEST_SUITE_P(, ShellReportsMatrixGolden,
                         ::testing::Values(GoldenCase{"matrix_6x53.txt", 6, 53}, GoldenCase{"matrix_7x54.txt", 7, 54},
                                           GoldenCase{"matrix_13x54.txt", 13, 54}),
                         ::testing::PrintToStringParamName());

// The rows cover a name longer than its 25-character column, a missing price, a three-digit code
// and a price that arrives without padding.
QList<PriceListRow> priceRows() {
    return {
        {QStringLiteral("1"), QStringLiteral("Mısır"), QStringLiteral("     7.5000")},
        {QStringLiteral("2"), QStringLiteral("Soya Küspesi %44 Ham Protein Tam Yağlı"), QStringLiteral("    14.2500")},
        {QStringLiteral("3"), QStringLiteral("Balık Unu"), QString()},  // no price
        {QStringLiteral("104"), QStringLiteral("Kireç Taşı"), QStringLiteral("0.9000")},
    };
}

TEST(ShellReportsPriceList, TextIsByteForByteTheGoldenFile) {
    const QByteArray actual = shellreports::priceListText(priceRows()).toUtf8();
    const QByteArray golden = testsupport::readBytes(goldenOrUpdate(QStringLiteral("price_list.txt"), actual));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(actual, golden);
}

TEST(ShellReportsPriceList, LinesAreOneHundredCharactersWithFieldsInTheirColumns) {
    const QString text = shellreports::priceListText(priceRows());
    EXPECT_FALSE(text.contains(kFF));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_TRUE(lines.last().isEmpty());
    lines.removeLast();
    // Four head lines, the four records, then the closing rule and the end mark.
    ASSERT_EQ(lines.size(), 4 + 4 + 2);
    for (const QString& l : lines) EXPECT_EQ(l.size(), 100);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Ruduva_Rir S 2.8 YEM MADDESİ FİYATLARI"));
    EXPECT_EQ(lines[0].indexOf(QLatin1Char('R')), 10);
    EXPECT_EQ(lines[2].left(47), QStringLiteral("      NO  YEM MADDESİ ADI                FİYATI"));
    // Five blanks and 42 dashes end at 47, which is also where the price column, 11 characters
    // from 36, ends.
    EXPECT_EQ(lines[3].left(47), QStringLiteral("     ") + QString(42, QLatin1Char('-')));
    EXPECT_EQ(lines[5].mid(10, 25), QStringLiteral("Soya Küspesi %44 Ham Prot"));  // cut to 25
    EXPECT_EQ(lines[6].mid(36, 11), QString(11, QLatin1Char(' '))) << "an empty price stays empty";
    // Codes are aligned right: the last digit stands at position 8 whatever the length of the
    // code.
    EXPECT_EQ(lines[7].left(10), QStringLiteral("      104 "));
    // The row holds "0.9000" without blanks, so the five in front come from the list itself.
    EXPECT_EQ(lines[7].mid(36, 11), QStringLiteral("     0.9000"));
    EXPECT_EQ(lines[8], lines[3]);
    EXPECT_EQ(lines[9].trimmed(), QStringLiteral("<>"));
    // Centred under the dashes: 5 + (42 - 2) / 2 is 25.
    EXPECT_EQ(lines[9].indexOf(QLatin1Char('<')), 25);
}

// ---- writing the files ------------------------------------------------------------------------------

class ShellReportsFiles : public ::testing::Test {
protected:
    ScopedProgramFolders programFolders;
    // Program state, problem model and opened tables are reached through free functions and
    // outlive a test, so they are reset before the user root is moved into the temporary folder.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        resetProgramState();
        resetProblemModel();
        resetOpenedTables();
        programFolders.userRoot(dir.filePath(QStringLiteral("root")));
        QDir().mkpath(programState().CUSERROOT);
    }
    // Undoes the state in the opposite order of SetUp(). It runs before the members are destroyed,
    // so the temporary folder still exists while the tables are reset.
    void TearDown() override {
        resetOpenedTables();
        resetProblemModel();
        resetProgramState();
    }

    // A reference matrix with enciphered prices: in stock, out of stock, without a price.
    void writeReferenceMatrix() {
        const QString path = programState().CUSERROOT + QStringLiteral("/PVNREFMAT.DBF");
        QList<platform::DbfField> fields = HKM_STRCREATE();
        // Adds the stock flag as the fourth field, in front of the fields that followed the third.
        fields.insert(3, platform::DbfField{QStringLiteral("STOKDA"), 'L', 1, 0});
        ASSERT_TRUE(platform::DbfTable::create(path, fields));
        CRYPTDBSERVER table(path, false, false);
        struct Row {
            int code;
            const char* name;
            const char* price;
            bool stock;
        };
        const Row rows[] = {{1, "Mısır", "     7.5000", true}, {2, "Arpa", "     6.2500", false}, {3, "Balık Unu", "", true}};
        for (const Row& r : rows) {
            ASSERT_TRUE(table.APPEND());
            table.FIELDPUT(QStringLiteral("KOD"), r.code);
            table.FIELDPUT(QStringLiteral("YM_ADI"), QString::fromUtf8(r.name));
            table.FIELDPUT(QStringLiteral("FIATI"), QString::fromUtf8(r.price));
            table.FIELDPUT(QStringLiteral("STOKDA"), r.stock);
        }
        // The table is committed and closed before its bytes are read back and before the price
        // list opens it.
        table.commit();
        table.close();
        // The prices are stored enciphered: the raw bytes do not hold them.
        const QByteArray raw = testsupport::readBytes(path);
        EXPECT_FALSE(raw.contains("7.5000"));
    }

    QTemporaryDir dir;
    testsupport::RecordedMessages messages;
};

TEST_F(ShellReportsFiles, MatrixReportGoesIntoAWorkFolderMadeWhenMissingAndBecomesTheLastReport) {
    // The test does not create this file; the report needs just the name YEM1 from the path for
    // its heading.
    problemModel().CPROBFILE = dir.filePath(QStringLiteral("Data/YEM1.PKD"));
    const MatrixCase m = makeMatrix(3, 4);
    problemModel().AYMNAMES = m.feeds;
    problemModel().ABMNAMES = m.nutrients;
    problemModel().AMATRIS = m.matrix;
    // Makes sure that the folder is created by the report and was not there already.
    ASSERT_FALSE(QFileInfo::exists(shellreports::workFolder()));

    ASSERT_TRUE(shellreports::DOAMATREPORT(problemModel(), nullptr));
    // The layout tests cover the text itself; here it serves to show that the file and the last
    // report both hold it unchanged.
    const QString expected = shellreports::activeMatrixReportText(m.feeds, m.nutrients, m.matrix, QStringLiteral("YEM1"));
    EXPECT_EQ(testsupport::readBytes(shellreports::activeMatrixReportPath()), expected.toUtf8());
    EXPECT_EQ(lastReport().CLASTREPORT, shellreports::activeMatrixReportPath());
    EXPECT_EQ(lastReport().CLASTREPORTTEXT, expected);
    EXPECT_TRUE(expected.contains(QStringLiteral("YEM1.PKD MATRİSİ")));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ShellReportsFiles, ReportThatCannotBeWrittenShowsTheErrorAndKeepsTheLastReport) {
    // A file where the work folder should be: the folder cannot be made, the report not written.
    ASSERT_TRUE(testsupport::writeBytes(shellreports::workFolder(), "x"));
    // A recognisable earlier value: the failed report must not replace it.
    lastReport().CLASTREPORT = QStringLiteral("/earlier/report.TXT");
    const MatrixCase m = makeMatrix(2, 2);
    problemModel().AYMNAMES = m.feeds;
    problemModel().ABMNAMES = m.nutrients;
    problemModel().AMATRIS = m.matrix;

    EXPECT_FALSE(shellreports::DOAMATREPORT(problemModel(), nullptr));
    // Fatal, because the first box is read in the next line.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Rapor dosyası oluşturmada hata!")));
    EXPECT_EQ(lastReport().CLASTREPORT, QStringLiteral("/earlier/report.TXT"));
}

TEST_F(ShellReportsFiles, PriceListReadsEveryReferenceRecordDecipheredAndClosesTheTable) {
    writeReferenceMatrix();
    ASSERT_TRUE(shellreports::DOHMFIATLIST(nullptr));
    EXPECT_FALSE(openedTables().OREFMAT) << "the reference matrix is closed again";
    // Stock plays no part: Arpa is out of stock and still listed. The record without a price is
    // listed with an empty one.
    const QList<PriceListRow> expectedRows = {{QStringLiteral("1"), QStringLiteral("Mısır"), QStringLiteral("7.5000")},
                                              {QStringLiteral("2"), QStringLiteral("Arpa"), QStringLiteral("6.2500")},
                                              {QStringLiteral("3"), QStringLiteral("Balık Unu"), QString()}};
    const QString expected = shellreports::priceListText(expectedRows);
    EXPECT_EQ(testsupport::readBytes(shellreports::priceListPath()), expected.toUtf8());
    EXPECT_EQ(lastReport().CLASTREPORT, shellreports::priceListPath());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// SetUp() creates no reference matrix, so the command has to stop with one message, before a file
// is written or the last report changes.
TEST_F(ShellReportsFiles, PriceListWithoutAReferenceMatrixWritesNothing) {
    EXPECT_FALSE(shellreports::DOHMFIATLIST(nullptr));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("PVNREFMAT.DBF dosyası yok..!"));
    EXPECT_FALSE(QFileInfo::exists(shellreports::priceListPath()));
    EXPECT_TRUE(lastReport().CLASTREPORT.isEmpty());
}

}  // namespace

}  // namespace matrix_reports_test
}  // namespace
