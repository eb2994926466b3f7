// Writer of the problem data file: golden records, which groups the change flags write, surplus
// records, parameter completion, failures that keep the flags, and an independent reader's view.
#include <gtest/gtest.h>
#include "tests/common/build_paths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "core/problem/problem_reader.h"
#include "core/problem/problem_writer.h"
#include "core/tables/table_server.h"
#include "core/tables/start_cleanup.h"
#include "platform/dbf/dbf_table.h"
#include "platform/locale_text.h"
#include "tests/common/dbf_peer.h"
#include "tests/common/test_support.h"

namespace {
namespace problem_writer_test {

namespace {

using platform::DbfShare;
using platform::DbfTable;

// Formats a number as the model holds it: right-aligned in 11 characters, so num(1234.5, 3) gives
// "   1234.500". The expectations compare whole stored texts, leading blanks included, so width
// and decimals must match the field: 3 decimals for the feedstuff values, 4 for the nutrient and
// matrix values.
QString num(double value, int decimals)
{
    return platform::formatFixed(value, 11, decimals);
}

// Fills up with blanks on the right to the full width of a stored text. The count is in
// characters, which for the Turkish letters used here equals their bytes in CP1254. A text already
// longer than the width comes back uncut, because qMax keeps the fill count from going negative.
QString pad(const QString& text, int width)
{
    return text + QString(qMax(0, width - int(text.size())), QLatin1Char(' '));
}

// Fills the model with n feedstuffs and the given nutrient rows; `seed` varies every written value
// so that two problems built with different seeds differ in every field the writer touches.
void buildProblem(int n, const QStringList& nutrients, int seed = 0)
{
    // The lists of the shared model are emptied first, so a second call in one test replaces the
    // problem instead of adding to it. The change flags, NSOLVES and NCOST are not touched here,
    // which is why tests may set those before or after this call.
    ProblemModel& m = problemModel();
    m.AYMGIR.clear();
    m.AYMNAMES.clear();
    m.AYMSTOK.clear();
    m.ABMGIR.clear();
    m.ABMNAMES.clear();
    m.ABMUNITS.clear();
    m.AMATRIS.clear();
    for (int j = 0; j < n; ++j) {
        // The name carries both position and seed: j = 0 with seed 5 gives "Yem01_5". A test can
        // tell from the name alone which of two saves a record came from.
        const QString name = QStringLiteral("Yem%1_%2").arg(j + 1, 2, 10, QLatin1Char('0')).arg(seed);
        YMGIRROW row = YMGIRROW::blank(j + 1 + seed, name);
        row.YMPRICE = num(10.0 + j + seed, 3);
        // Exactly one of the three limit fields is filled per feedstuff, chosen by j % 3. With
        // seed 0, j = 0 gets YMFIX 5.000, j = 1 gets YMLLIMIT 1.000 and j = 2 gets YMULIMIT
        // 50.000; the other two hold B11().
        row.YMFIX = j % 3 == 0 ? num(5.0 + seed, 3) : B11();
        row.YMLLIMIT = j % 3 == 1 ? num(1.0 + seed, 3) : B11();
        row.YMULIMIT = j % 3 == 2 ? num(50.0 + seed, 3) : B11();
        // YMACOZUM is twice YMKCOZUM at seed 0 (for j = 1, 5.000 against 2.500). The
        // saved-solution tests need the two to differ, since they tell from the stored number
        // which one the writer took.
        row.YMACOZUM = num(2.5 * (j + 1) + seed, 3);
        row.YMKCOZUM = num(1.25 * (j + 1) + seed, 3);
        m.AYMGIR.append(row);
        m.AYMNAMES.append(name);
        // The stock flag is false where (j + seed) % 4 is 1. For j = 1 that is false at seed 0 and
        // true at seed 5, a change the flag test relies on. Seeds that differ by a multiple of 4
        // give equal stock flags.
        m.AYMSTOK.append((j + seed) % 4 != 1);
    }
    // Row 0 is special: unit Kg/Kg, a fixed value of 1.0000 and matrix cells of 1.0000 whatever
    // the seed. Tests that look for a changed matrix or limit must therefore look at row 1 or
    // later.
    for (int i = 0; i < nutrients.size(); ++i) {
        const QString unit = i == 0 ? QStringLiteral("Kg/Kg") : QStringLiteral("%");
        BMGIRROW row = BMGIRROW::blank(i + 1 + seed, nutrients[i], unit);
        // The limits build up with the row number: row 0 has just BMFIX, row 1 just a lower limit,
        // and rows from 2 on have both. Row 2 at seed 0 gets 20.0000 and 40.0000.
        row.BMFIX = i == 0 ? num(1.0, 4) : B11();
        row.BMLLIMIT = i > 0 ? num(10.0 * i + seed, 4) : B11();
        row.BMULIMIT = i > 1 ? num(20.0 * i + seed, 4) : B11();
        // As with the feedstuffs, the two solution values differ on purpose of the checks: row 1
        // at seed 0 has 11.5000 in BMACOZUM and 7.2500 in BMKCOZUM, and row 2 has 22.5000 in
        // BMACOZUM.
        row.BMACOZUM = num(11.0 * i + 0.5 + seed, 4);
        row.BMKCOZUM = num(7.0 * i + 0.25 + seed, 4);
        m.ABMGIR.append(row);
        m.ABMNAMES.append(nutrients[i]);
        m.ABMUNITS.append(unit);
        // One text per feedstuff, so each matrix row has n cells and is empty when n is 0. Row 1,
        // feedstuff 1 at seed 0 gives 0.5 * 2 + 0.01 = 1.0100.
        QStringList cells;
        for (int j = 0; j < n; ++j)
            cells.append(i == 0 ? num(1.0, 4) : num(0.5 * (i + 1) + 0.01 * j + seed, 4));
        m.AMATRIS.append(cells);
    }
    // The whole parameter list is replaced, so a test that wants another entry must set it after
    // this call. Entry 5 carries the seed, which shows whose parameters are on disk, and entry 8
    // (index 7) is the place of the saved cost.
    m.APARMS = {QStringLiteral("K"), QStringLiteral("1000.00"), QStringLiteral("Krş"), QStringLiteral("Kg"),
                pad(QStringLiteral("Örnek Yem Sanayi %1").arg(seed), 40), pad(QStringLiteral("Besi Yemi"), 40),
                pad(QStringLiteral("Şükrü Işık"), 40), B11()};
}

// Sets the five flags by which the writer chooses its groups. A successful write clears them, so a
// test calls this again before the next save that should write something. LDATACHANGED is left
// out, since the writer does not act on it.
void flagAll(bool on = true)
{
    ProblemModel& m = problemModel();
    m.LYMDEG = m.LYMSTOKDEG = m.LBMDEG = m.LMATDEG = m.LPARMCHANGED = on;
}

// One record as the 16 stored field texts (CP1254 decoded, full width).
using Record = QStringList;

// Reads through a table object of its own, so what the tests see comes from the file and not from
// the writer's open table. A file that does not open gives an empty list, which the size checks
// after the call turn into a failure.
QList<Record> readRecords(const QString& path)
{
    DbfTable t;
    QList<Record> records;
    if (!t.open(path, DbfShare::Shared, platform::DbfAccess::ReadOnly))
        return records;
    for (t.goTop(); !t.eof(); t.skip(1)) {
        Record r;
        // Field numbers of the table start at 1 while the record list starts at 0, so field f
        // lands at index f - 1. Going by fieldCount() lets the same function read a file with
        // fewer fields.
        for (int f = 1; f <= t.fieldCount(); ++f)
            r.append(t.textGet(f));
        records.append(r);
    }
    return records;
}

// Indexes into a Record, in the order of the fields in the file: F_YMKOD is 0 and F_YMBMAT is 15.
// They fit the full layout of 16 fields; in a file with a field left out, the indexes after the
// gap no longer match. Loops such as F_YMKOD to F_YMSTOKVY depend on the order.
enum Field { F_YMKOD, F_YMADI, F_YMFIAT, F_YMSABIT, F_YMALTLIM, F_YMUSTLIM, F_YMKCOZUM, F_YMSTOKVY,
             F_BMKOD, F_BMADI, F_BMBIRIM, F_BMSABIT, F_BMALTLIM, F_BMUSTLIM, F_BMKCOZUM, F_YMBMAT };

// Gives each test an empty problem file in a temporary folder and a reset model. The model is one
// object shared by the whole program, so without the reset before and after, flags or rows of one
// test would leak into the next.
class ProblemWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProblemModel();
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("TEST.PKD"));
        QString error;
        ASSERT_TRUE(createProblemDataFile(path_, &error)) << error.toStdString();
    }
    void TearDown() override { resetProblemModel(); }

    // Runs the writer on the file, opened shared as the program opens it.
    bool write(std::function<bool(DbfTable&)> append = nullptr)
    {
        // The table is opened anew for each write and closed before returning, so a test that
        // reads the file next sees what was saved and not what an open table might still hold.
        DbfTable t;
        EXPECT_TRUE(t.open(path_, DbfShare::Shared)) << t.status().description.toStdString();
        // The constructor does the whole save; afterwards RESULT, ERRORTEXT and the flags tell how
        // it went. The callback is how the writer gets a new record: a test's own callback can
        // refuse, and without one a plain appendBlank() is used.
        PDBFUPDATE writer(problemModel(), t, [&t, append] { return append ? append(t) : t.appendBlank(); });
        lastError_ = writer.ERRORTEXT;
        t.close();
        return writer.RESULT;
    }

    // The file's bytes with the date of last update blanked, for comparison with golden files.
    QByteArray stableBytes() const
    {
        // In a DBF header, bytes 1 to 3 hold the year, month and day of the last update. Zeroing
        // them lets a file written today equal one written on another day; the size check keeps an
        // empty or unreadable file from being indexed.
        QByteArray bytes = testsupport::readBytes(path_);
        if (bytes.size() > 4)
            bytes[1] = bytes[2] = bytes[3] = 0;
        return bytes;
    }

    // Compares the whole file byte for byte, header and blanks included, which catches changes the
    // field checks do not look at. On a difference the actual bytes are kept in the temporary
    // folder for comparison, and the failure is not fatal, so the test runs on.
    void expectGolden(const QString& name)
    {
        const QString golden = testsupport::goldenPath(QStringLiteral("problem/") + name);
        const QByteArray actual = stableBytes();
        const QByteArray expected = testsupport::readBytes(golden);
        if (actual != expected) {
            const QString kept = QDir::temp().filePath(name + QStringLiteral(".actual"));
            testsupport::writeBytes(kept, actual);
            ADD_FAILURE() << name.toStdString() << " differs from the golden file; actual bytes in "
                          << kept.toStdString();
        }
    }

    // Owns the folder on disk and removes it when the test object goes, so path_ is valid just as
    // long as the fixture.
    QTemporaryDir dir_;
    QString path_;
    // The writer lives only inside write(), so its error text is copied here for the messages and
    // checks that follow.
    QString lastError_;
};

// --- Golden records --------------------------------------------------------------------------------

TEST_F(ProblemWriterTest, TwoFeedstuffsAndThreeNutrientRowsIntoAnEmptyFile)
{
    // Catches the message boxes the writer would show, so the test does not stop for an answer and
    // can check that none came up.
    testsupport::RecordedMessages messages;
    buildProblem(2, {"AGIRLIK", "KM", "HP"});
    problemModel().NSOLVES = 1;
    problemModel().NCOST = 1234.5;
    flagAll();
    ASSERT_TRUE(write()) << lastError_.toStdString();
    EXPECT_TRUE(messages.shown.isEmpty());

    const QList<Record> r = readRecords(path_);
    // The matrix column needs one record per nutrient row, one for the marker and one for the
    // parameters. The file has as many records as the longer need: max(2, 3 + 2) = 5.
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[0][F_YMADI], pad("Yem01_0", 25));
    EXPECT_EQ(r[1][F_YMFIAT], num(11.0, 3));
    EXPECT_EQ(r[1][F_YMKCOZUM], num(5.0, 3)) << "the current solution becomes the saved one";
    // Records 3 to 5 exist for the nutrient side alone, so their eight feedstuff fields must stay
    // blank, the code and the stock flag included.
    for (int rec = 2; rec < 5; ++rec)
        for (int f = F_YMKOD; f <= F_YMSTOKVY; ++f)
            EXPECT_TRUE(r[rec][f].trimmed().isEmpty()) << "record " << rec + 1 << " field " << f + 1;
    EXPECT_EQ(r[2][F_BMADI], pad("HP", 25));
    EXPECT_EQ(r[2][F_BMKCOZUM], num(22.5, 4));
    // A cell is 11 characters and a comma, so two feedstuffs take 24 characters. The rest of the
    // wide field must be blank, or a reader that splits at commas would find extra cells.
    for (int rec = 0; rec < 3; ++rec) {
        EXPECT_EQ(r[rec][F_YMBMAT].left(24), matrixRowText(problemModel().AMATRIS[rec], 2)) << "two cells of 12 characters";
        EXPECT_TRUE(r[rec][F_YMBMAT].mid(24).trimmed().isEmpty());
    }
    EXPECT_EQ(r[1][F_YMBMAT], pad(num(1.0, 4) + "," + num(1.01, 4) + ",", YMBMATWIDTH));
    EXPECT_EQ(r[3][F_YMBMAT].trimmed(), PKDMARKER);
    // The parameter record directly follows the marker and uses the same comma-ended form as a
    // matrix row. Its last entry is NCOST in 11 characters, not the B11() that buildProblem put
    // there, because the problem counts as solved.
    EXPECT_EQ(r[4][F_YMBMAT].trimmed(),
              QStringLiteral("K,1000.00,Krş,Kg,") + pad("Örnek Yem Sanayi 0", 40) + "," + pad("Besi Yemi", 40) + "," +
                  pad("Şükrü Işık", 40) + ",   1234.500,");
    expectGolden(QStringLiteral("two_feedstuffs_three_nutrients.PKD"));
}

TEST_F(ProblemWriterTest, ShrinkingFrom30To20FeedstuffsBlanksTheSurplusAndKeepsTheRecords)
{
    testsupport::RecordedMessages messages;
    problemModel().NSOLVES = 1;
    buildProblem(30, {"AGIRLIK", "KM", "HP", "HY"});
    flagAll();
    ASSERT_TRUE(write()) << lastError_.toStdString();
    const QList<Record> before = readRecords(path_);
    // Here the feedstuffs decide the size: max(30, 4 + 2) = 30. The records are kept for the
    // comparison of the stock fields after the second save.
    ASSERT_EQ(before.size(), 30);

    buildProblem(20, {"AGIRLIK", "KM"}, 1);
    flagAll();
    ASSERT_TRUE(write()) << lastError_.toStdString();
    const QList<Record> r = readRecords(path_);
    ASSERT_EQ(r.size(), 30) << "the file never shrinks";
    EXPECT_EQ(r[19][F_YMADI].trimmed(), QStringLiteral("Yem20_1"));
    // Records 21 to 30 hold no feedstuff any more. Their code turns into the number 0, not into
    // blanks, while the name and values become blank, and a reader goes by the blank name. The
    // stock field keeps what the first save put there.
    for (int rec = 20; rec < 30; ++rec) {
        EXPECT_EQ(r[rec][F_YMKOD], QStringLiteral("  0")) << rec + 1;
        for (int f = F_YMADI; f <= F_YMKCOZUM; ++f)
            EXPECT_TRUE(r[rec][f].trimmed().isEmpty()) << rec + 1 << " field " << f + 1;
        EXPECT_EQ(r[rec][F_YMSTOKVY], before[rec][F_YMSTOKVY]) << "the stock field of a surplus record stays";
    }
    // The nutrient rows went from four to two, so records 3 and 4 held a code that is now 0.
    // Record 5 never held one and keeps its blanks: clearing must not touch fields that were never
    // filled, or the golden bytes would change.
    EXPECT_EQ(r[2][F_BMKOD], QStringLiteral("  0")) << "the code of a nutrient row that went";
    EXPECT_EQ(r[4][F_BMKOD], QStringLiteral("   ")) << "a record that never held a nutrient row";
    EXPECT_TRUE(r[3][F_BMADI].trimmed().isEmpty());
    // The marker moves up from record 5 to record 3, right after the two remaining matrix rows,
    // with the parameters in record 4.
    EXPECT_EQ(r[2][F_YMBMAT].trimmed(), PKDMARKER);
    // The texts of the first save below the new parameter record must go too, among them the old
    // marker in record 5 and the old parameters in record 6.
    for (int rec = 4; rec < 30; ++rec)
        EXPECT_TRUE(r[rec][F_YMBMAT].trimmed().isEmpty()) << rec + 1;
    expectGolden(QStringLiteral("shrunk_30_to_20.PKD"));
}

TEST_F(ProblemWriterTest, WithoutNutrientRowsTheMarkerIsRecordOne)
{
    testsupport::RecordedMessages messages;
    buildProblem(3, {});
    // Set after buildProblem, which would otherwise overwrite it. The parameters then have to come
    // back exactly as held, since this problem was not solved and has no cost to put in entry 8.
    problemModel().APARMS = defaultParameters();
    flagAll();
    ASSERT_TRUE(write()) << lastError_.toStdString();
    const QList<Record> r = readRecords(path_);
    // Three feedstuffs need more records than the marker and parameters do: max(3, 0 + 2) = 3.
    // Record 3 is then left with a blank matrix text.
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0][F_YMBMAT].trimmed(), PKDMARKER);
    EXPECT_EQ(splitYmbmat(r[1][F_YMBMAT]), defaultParameters());
    EXPECT_TRUE(r[2][F_YMBMAT].trimmed().isEmpty());
    for (const Record& rec : r)
        EXPECT_EQ(rec[F_BMKOD], QStringLiteral("   ")) << "a code field that never held a code stays blank";
    expectGolden(QStringLiteral("no_nutrient_rows.PKD"));
}

TEST_F(ProblemWriterTest, NutrientRowsWithoutFeedstuffsStoreEmptyMatrixTexts)
{
    testsupport::RecordedMessages messages;
    buildProblem(0, {"AGIRLIK", "KM", "HP"});
    flagAll();
    ASSERT_TRUE(write()) << lastError_.toStdString();
    const QList<Record> r = readRecords(path_);
    // With no feedstuffs the nutrient side alone sets the size: 3 rows + marker + parameters = 5.
    ASSERT_EQ(r.size(), 5);
    // A row without cells is stored as a blank text, so it can't be told from an unused record.
    // The marker still stands in record 4, after the place of the three rows, and not in record 1.
    for (int rec = 0; rec < 3; ++rec)
        EXPECT_TRUE(r[rec][F_YMBMAT].trimmed().isEmpty());
    EXPECT_EQ(r[3][F_YMBMAT].trimmed(), PKDMARKER);
    EXPECT_EQ(r[0][F_YMKOD], QStringLiteral("   ")) << "no feedstuff was ever there";
}

// --- Change flags ----------------------------------------------------------------------------------

TEST_F(ProblemWriterTest, FlagsChooseTheGroupsWrittenAndOnlyThoseAreCleared)
{
    testsupport::RecordedMessages messages;
    // The five bits of mask stand for the five flags, so 0 to 31 runs through every combination,
    // from no flag to all of them. Mask 5, for example, sets LYMDEG and LBMDEG.
    for (int mask = 0; mask < 32; ++mask) {
        const bool ym = mask & 1, stok = mask & 2, bm = mask & 4, mat = mask & 8, parm = mask & 16;
        SCOPED_TRACE(testing::Message() << "LYMDEG " << ym << " LYMSTOKDEG " << stok << " LBMDEG " << bm
                                        << " LMATDEG " << mat << " LPARMCHANGED " << parm);
        resetProblemModel();
        problemModel().NSOLVES = 1;
        QString error;
        // The file is created anew and filled with the seed 0 problem in each round, so a change
        // seen afterwards comes from this round's flags and not from an earlier mask.
        ASSERT_TRUE(createProblemDataFile(path_, &error));
        buildProblem(3, {"AGIRLIK", "KM", "HP"}, 0);
        flagAll();
        ASSERT_TRUE(write());
        const QList<Record> first = readRecords(path_);

        // Same size, other values: any group that is written now shows seed 5 on disk, and any
        // group that is not still shows seed 0.
        buildProblem(3, {"AGIRLIK", "KM", "HP"}, 5);
        ProblemModel& m = problemModel();
        m.LYMDEG = ym;
        m.LYMSTOKDEG = stok;
        m.LBMDEG = bm;
        m.LMATDEG = mat;
        m.LPARMCHANGED = parm;
        m.LDATACHANGED = true;
        ASSERT_TRUE(write()) << lastError_.toStdString();

        const QList<Record> r = readRecords(path_);
        ASSERT_EQ(r.size(), first.size());
        // Five flags choose among three groups. Either feedstuff flag writes all feedstuff fields,
        // and either of LMATDEG and LPARMCHANGED writes matrix and parameters together, as both
        // live in the YMBMAT column.
        const bool ymWritten = ym || stok, bmWritten = bm, matWritten = mat || parm;
        EXPECT_EQ(r[0][F_YMADI].trimmed() == QStringLiteral("Yem01_5"), ymWritten);
        EXPECT_EQ(r[1][F_YMSTOKVY] != first[1][F_YMSTOKVY], ymWritten) << "stock flags go with the feedstuffs";
        EXPECT_EQ(r[2][F_BMALTLIM] != first[2][F_BMALTLIM], bmWritten);
        // Record 2 is compared because matrix row 0 is all ones under both seeds and would look
        // unchanged even after being written.
        EXPECT_EQ(r[1][F_YMBMAT] != first[1][F_YMBMAT], matWritten);
        EXPECT_EQ(r[4][F_YMBMAT].contains(QStringLiteral("Sanayi 5")), matWritten);

        // After a successful save all five flags are off, whichever of them were set. LDATACHANGED
        // was set to true just before the save and must survive it.
        EXPECT_FALSE(m.LYMDEG);
        EXPECT_FALSE(m.LYMSTOKDEG);
        EXPECT_FALSE(m.LBMDEG);
        EXPECT_FALSE(m.LMATDEG);
        EXPECT_FALSE(m.LPARMCHANGED);
        EXPECT_TRUE(m.LDATACHANGED) << "the writer leaves the report flag alone";
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ProblemWriterTest, NothingChangedWritesNothing)
{
    testsupport::RecordedMessages messages;
    buildProblem(2, {"AGIRLIK", "KM"});
    flagAll();
    ASSERT_TRUE(write());
    const QByteArray before = stableBytes();
    // This problem has more feedstuffs and more nutrient rows than the saved one, so any group
    // written by mistake, or any record appended, would change the bytes. A save with nothing to
    // do still counts as a success.
    buildProblem(4, {"AGIRLIK", "KM", "HP"}, 9);  // different, but no flag set
    ASSERT_TRUE(write());
    EXPECT_EQ(stableBytes(), before);
}

// --- Saved solution and cost -----------------------------------------------------------------------

TEST_F(ProblemWriterTest, SavedSolutionAndCostFollowTheSolveState)
{
    testsupport::RecordedMessages messages;
    struct Case { const char* what; int solves; double cost; QString ymSaved; QString bmSaved; QString cost8; };
    // All expected values come from feedstuff 2 and nutrient row 2 at seed 0. Before a solve the
    // held values 2.500 and 7.2500 are written; once NSOLVES is above 0 the current ones, 5.000
    // and 11.5000, take their place. The cost replaces entry 8 only when it is also not 0.
    const Case cases[] = {
        {"before any solve the held saved solution and cost stay", 0, 0.0, num(2.5, 3), num(7.25, 4), num(98.765, 3)},
        {"after a solve the current solution and cost are saved", 1, 1234.5, num(5.0, 3), num(11.5, 4),
         QStringLiteral("   1234.500")},
        {"a solve that cost 0 keeps the held cost", 2, 0.0, num(5.0, 3), num(11.5, 4), num(98.765, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProblemModel();
        QString error;
        ASSERT_TRUE(createProblemDataFile(path_, &error));
        buildProblem(2, {"AGIRLIK", "KM"});
        ProblemModel& m = problemModel();
        m.NSOLVES = c.solves;
        m.NCOST = c.cost;
        // A held cost that differs from both NCOST and B11() shows which of them ended up in entry
        // 8. It must be set after buildProblem, which replaces the list.
        m.APARMS[7] = num(98.765, 3);
        flagAll();
        ASSERT_TRUE(write());
        const QList<Record> r = readRecords(path_);
        ASSERT_EQ(r.size(), 4);
        EXPECT_EQ(r[1][F_YMKCOZUM], c.ymSaved);
        EXPECT_EQ(r[1][F_BMKCOZUM], c.bmSaved);
        // Two matrix rows put the marker in record 3 and the parameters in record 4. The model's
        // own entry 8 has to equal the stored one, so the next save starts from the cost that is
        // on disk.
        EXPECT_EQ(splitYmbmat(r[3][F_YMBMAT]).value(7), c.cost8);
        EXPECT_EQ(m.APARMS.value(7), c.cost8);
    }
}

TEST_F(ProblemWriterTest, ParameterListsAreCompletedToEightEntries)
{
    const QString b40 = blankText(40);
    struct Case { QStringList held; QStringList completed; bool flagged; };
    // An empty list becomes the defaults as a whole. A shorter list keeps its entries in place and
    // gets the missing ones: three blank texts of 40 for entries 5 to 7 and B11() for entry 8. A
    // list of eight is left as it is.
    const Case cases[] = {
        {{}, defaultParameters(), true},
        {{"K", "500.00", "TL", "Ton"}, {"K", "500.00", "TL", "Ton", b40, b40, b40, B11()}, true},
        {{"K", "500.00", "TL", "Ton", "Firma", "Yem", "Ali"}, {"K", "500.00", "TL", "Ton", "Firma", "Yem", "Ali", B11()}, true},
        {{"K", "500.00", "TL", "Ton", "Firma", "Yem", "Ali", "     12.000"},
         {"K", "500.00", "TL", "Ton", "Firma", "Yem", "Ali", "     12.000"}, false},
        {{"K", "500.00", "TL", "Ton", "Firma"}, {"K", "500.00", "TL", "Ton", "Firma", b40, b40, B11()}, true},
    };
    for (const Case& c : cases) {
        resetProblemModel();
        problemModel().APARMS = c.held;
        // Called directly, without a file, to see the completion on its own. LPARMCHANGED must go
        // on when entries were added, so that the completed list gets written, and stay off when
        // nothing was missing.
        PDBFUPDATE::QZPARMARRANGE(problemModel());
        EXPECT_EQ(problemModel().APARMS, c.completed) << c.held.size() << " entries";
        EXPECT_EQ(problemModel().LPARMCHANGED, c.flagged) << c.held.size() << " entries";
    }
}

// --- Read back the way the file is read -----------------------------------------------------------

// What a reader of the file road finds: feedstuffs where YMADI is not blank, nutrient rows where BMADI
// is not blank, matrix rows from the non-blank YMBMAT texts up to the marker, the parameters in the
// record after the marker.
struct ReadBack {
    // The first five lists run in step, with index j for one feedstuff or nutrient row. Names and
    // units are trimmed, while prices keep their full width for an exact comparison.
    QStringList feedstuffs, prices, stock, nutrients, units;
    QList<QStringList> matrix;
    QStringList parameters;
};

// Rebuilds the problem from plain records without the program's own reader, so a mistake shared by
// writer and reader can't hide. The feedstuff and nutrient columns are scanned to the end of the
// file; the matrix column stops at the marker.
ReadBack readBack(const QList<Record>& records)
{
    ReadBack r;
    for (const Record& rec : records) {
        // The name decides, not the code: a surplus record still has code 0 and its old stock
        // flag, and would otherwise count as a feedstuff.
        if (!rec[F_YMADI].trimmed().isEmpty()) {
            r.feedstuffs.append(rec[F_YMADI].trimmed());
            r.prices.append(rec[F_YMFIAT]);
            r.stock.append(rec[F_YMSTOKVY]);
        }
        if (!rec[F_BMADI].trimmed().isEmpty()) {
            r.nutrients.append(rec[F_BMADI].trimmed());
            r.units.append(rec[F_BMBIRIM].trimmed());
        }
    }
    int rec = 0;
    for (; rec < records.size(); ++rec) {
        const QString text = records[rec][F_YMBMAT];
        // Blank texts are passed over, not counted as rows. Rows of a problem without feedstuffs
        // therefore read back as no rows at all.
        if (text.trimmed().isEmpty())
            continue;
        if (isMarkerText(text))
            break;
        r.matrix.append(splitYmbmat(text));
    }
    // After the loop rec is the marker's index, or the number of records when there is no marker.
    // In the second case, and when the marker is the last record, the parameters stay empty.
    if (rec + 1 < records.size())
        r.parameters = splitYmbmat(records[rec + 1][F_YMBMAT]);
    return r;
}

TEST_F(ProblemWriterTest, SuccessiveSavesReadBackAsTheLastProblem)
{
    testsupport::RecordedMessages messages;
    struct Step { int feedstuffs; QStringList nutrients; };
    struct Case { const char* what; QList<Step> steps; };
    const QStringList four = {"AGIRLIK", "KM", "HP", "HY"};
    // The second step of a case overwrites a file of another shape, so old texts can lie where the
    // new problem has none. In "feedstuffs outrun the marker" the file grows from 6 to 12 records
    // while the marker moves up from record 5 to record 3.
    const Case cases[] = {
        {"shrinking both lists", {{30, four}, {20, {"AGIRLIK", "KM"}}}},
        {"growing both lists", {{2, {"AGIRLIK"}}, {9, four}}},
        {"feedstuffs outrun the marker", {{3, four}, {12, {"AGIRLIK", "KM"}}}},
        {"nutrient rows outrun the feedstuffs", {{5, {"AGIRLIK"}}, {2, four}}},
        {"nutrient rows dropped", {{4, four}, {4, {}}}},
        {"feedstuffs dropped", {{4, four}, {0, four}}},
        {"three saves", {{10, four}, {1, {"AGIRLIK", "KM"}}, {6, {"AGIRLIK", "KM", "HP"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProblemModel();
        QString error;
        ASSERT_TRUE(createProblemDataFile(path_, &error));
        // Each step gets its own seed, so a value left over from an earlier save differs from the
        // one expected at the end.
        int seed = 0;
        int most = 0;
        for (const Step& step : c.steps) {
            buildProblem(step.feedstuffs, step.nutrients, seed++);
            problemModel().NSOLVES = 1;
            flagAll();
            ASSERT_TRUE(write()) << lastError_.toStdString();
            // Keeps the largest need of all steps so far. For 10 feedstuffs with 4 rows, then 1
            // with 2, then 6 with 3, the needs are 10, 4 and 6, and the file must still have at
            // least 10 records.
            most = qMax(most, qMax(step.feedstuffs, int(step.nutrients.size()) + 2));
        }
        const QList<Record> records = readRecords(path_);
        EXPECT_GE(records.size(), most) << "records are never removed";
        const ReadBack r = readBack(records);
        const ProblemModel& m = problemModel();
        EXPECT_EQ(r.feedstuffs, m.AYMNAMES);
        EXPECT_EQ(r.nutrients, m.ABMNAMES);
        EXPECT_EQ(r.units, m.ABMUNITS);
        ASSERT_EQ(r.prices.size(), m.AYMGIR.size());
        for (int j = 0; j < r.prices.size(); ++j) {
            EXPECT_EQ(r.prices[j], m.AYMGIR[j].YMPRICE);
            EXPECT_EQ(r.stock[j], m.AYMSTOK[j] ? QStringLiteral("T") : QStringLiteral("F"));
        }
        // When the last step has no feedstuffs, its rows are stored as blank texts, which readBack
        // skips. The expected number is then 0, though the model still has its four nutrient rows.
        const int expectedRows = m.AYMGIR.isEmpty() ? 0 : int(m.AMATRIS.size());
        ASSERT_EQ(r.matrix.size(), expectedRows) << "rows of a problem without feedstuffs are empty texts";
        for (int i = 0; i < expectedRows; ++i) {
            ASSERT_EQ(r.matrix[i].size(), m.AMATRIS[i].size());
            // Cells are compared trimmed, so this loop checks values and order, not the width of
            // the cells.
            for (int j = 0; j < r.matrix[i].size(); ++j)
                EXPECT_EQ(r.matrix[i][j].trimmed(), m.AMATRIS[i][j].trimmed());
        }
        EXPECT_EQ(r.parameters, m.APARMS);
    }
}

// Every shipped example, read and written again with every group flagged (as a save that writes all of
// it does), keeps its bytes but for the date of last update: the marker and parameter records included,
// whose code fields were never written (blank) and stay blank. A problem written a second time the same
// way, after a first write into an empty file, keeps its bytes too.
TEST_F(ProblemWriterTest, AProblemWrittenAgainAsReadKeepsTheFileBytes)
{
    testsupport::RecordedMessages messages;
    for (const char* name : {"ORNEK1.PKD", "ORNEK2.PKD", "ORNEK3.PKD", "ORNEK4.PKD", "ORNEK5.PKD"}) {
        SCOPED_TRACE(name);
        QFile::remove(path_);
        ASSERT_TRUE(QFile::copy(buildpaths::path(buildpaths::kDefaultDataDir, "/Data/") + QLatin1String(name), path_));
        // QFile::copy takes the permissions along, and a read-only example would make the save
        // fail to open its file.
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray shipped = stableBytes();
        resetProblemModel();
        {
            DbfTable table;
            ASSERT_TRUE(table.open(path_, DbfShare::Shared, platform::DbfAccess::ReadOnly));
            // Reads the copy into the shared model, which the write below then saves. The inner
            // block closes this table before the file is opened for writing.
            APRODIZOLUSTUR reader(problemModel(), table, nullptr, nullptr, {}, APRODIZOLUSTUR::Source::File);
            ASSERT_EQ(reader.RESULT, 1);
        }
        flagAll();
        ASSERT_TRUE(write()) << lastError_.toStdString();
        EXPECT_TRUE(stableBytes() == shipped) << "the file written as it was read";

        // Into an empty file, then again over it.
        QString error;
        // The model still holds the example just saved, so the same problem now goes into an empty
        // file. That gives a second starting point, with no records or older texts to write over.
        QFile::remove(path_);
        ASSERT_TRUE(createProblemDataFile(path_, &error)) << error.toStdString();
        flagAll();
        ASSERT_TRUE(write()) << lastError_.toStdString();
        const QByteArray first = stableBytes();
        // The first write cleared the flags; without setting them again the second would write
        // nothing and the comparison would prove nothing.
        flagAll();
        ASSERT_TRUE(write()) << lastError_.toStdString();
        EXPECT_TRUE(stableBytes() == first) << "the second write of the same problem";
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// --- Failures --------------------------------------------------------------------------------------

TEST_F(ProblemWriterTest, CancelledAppendReportsFailureAndLeavesTheSavedProblem)
{
    // A first save leaves a problem of 3 feedstuffs and 2 nutrient rows (4 records); the second save
    // needs more records and the user cancels an append after `appendsAllowed` of them.
    struct Case { const char* what; int feedstuffs; int nutrients; int appendsAllowed; };
    // The first save makes max(3, 2 + 2) = 4 records. Six feedstuffs need 2 more, four nutrient
    // rows need 4 + 2 = 6 and so also 2 more, and three rows need 5, just one more. In each case
    // the allowed appends fall short of the need by at least one.
    const Case cases[] = {
        {"feedstuffs need new records", 6, 2, 0},
        {"feedstuffs need new records, the second append is cancelled", 6, 2, 1},
        {"nutrient rows need new records", 3, 4, 1},
        {"only the parameter record needs a new record", 3, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProblemModel();
        QString error;
        ASSERT_TRUE(createProblemDataFile(path_, &error));
        problemModel().NSOLVES = 1;
        buildProblem(3, {"AGIRLIK", "KM"});
        flagAll();
        ASSERT_TRUE(write());
        const ReadBack saved = readBack(readRecords(path_));

        // Recording starts after the first save, so the count below holds only what the failing
        // save shows.
        testsupport::RecordedMessages messages;
        QStringList nutrients;
        for (int i = 0; i < c.nutrients; ++i)
            nutrients.append(QStringLiteral("B%1").arg(i));
        buildProblem(c.feedstuffs, nutrients, 1);
        flagAll();
        int appends = 0;
        // Counts the requests and refuses from the first one over the limit. Because of the && the
        // refused request adds no record, just as a cancelled append would not.
        EXPECT_FALSE(write([&appends, &c](DbfTable& t) { return appends++ < c.appendsAllowed && t.appendBlank(); }));
        EXPECT_EQ(lastError_, PDBFUPDATE::appendCancelledText());
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Hata..."));
        EXPECT_TRUE(messages.shown[0].text.startsWith(PDBFUPDATE::saveFailedText()));

        const ProblemModel& m = problemModel();
        // All five groups must still be marked as changed, even though some records may already
        // have been appended; clearing one would lose that change when the program closes.
        EXPECT_TRUE(m.LYMDEG && m.LYMSTOKDEG && m.LBMDEG && m.LMATDEG && m.LPARMCHANGED)
            << "closing must still ask to save";
        const QList<Record> records = readRecords(path_);
        // The appends that went through stay in the file as blank records. With one allowed that
        // makes 5, and readBack passes over it because its names and matrix text are blank.
        EXPECT_EQ(records.size(), 4 + c.appendsAllowed) << "appended records are counted in the header";
        const ReadBack r = readBack(records);
        // The saved problem can only read back whole if no old field was overwritten before the
        // append failed. The new names (seed 1, "B0", "B1") would show up here otherwise.
        EXPECT_EQ(r.feedstuffs, saved.feedstuffs) << "the file still holds the saved problem";
        EXPECT_EQ(r.nutrients, saved.nutrients);
        EXPECT_EQ(r.matrix, saved.matrix);
        EXPECT_EQ(r.parameters, saved.parameters);
    }
}

TEST_F(ProblemWriterTest, AMatrixRowThatDoesNotFitRefusesTheWholeSave)
{
    testsupport::RecordedMessages messages;
    buildProblem(2, {"AGIRLIK", "KM"});
    flagAll();
    ASSERT_TRUE(write());
    const QByteArray before = stableBytes();

    // One feedstuff too many: 108 cells of 12 characters are 1296, more than the field holds.
    // Cutting the text would lose a cell, so the save has to stop before the first byte is written
    // or the first record appended.
    buildProblem(MAXYMCOUNT + 1, {"AGIRLIK", "KM"}, 3);
    flagAll();
    EXPECT_FALSE(write());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(PDBFUPDATE::rowTooWideText()));
    EXPECT_EQ(stableBytes(), before) << "nothing is written, nothing is cut";
    const ProblemModel& m = problemModel();
    EXPECT_TRUE(m.LYMDEG && m.LYMSTOKDEG && m.LBMDEG && m.LMATDEG && m.LPARMCHANGED);

    messages.clear();
    // The largest problem that fits: 107 cells of 12 characters give 1284, the full width of the
    // field. The last character of the stored text is then the comma of the last cell, with no
    // blank after it.
    buildProblem(MAXYMCOUNT, {"AGIRLIK", "KM"}, 3);
    flagAll();
    EXPECT_TRUE(write()) << "107 feedstuffs fit exactly";
    const QList<Record> r = readRecords(path_);
    EXPECT_EQ(r[1][F_YMBMAT].size(), YMBMATWIDTH);
    EXPECT_TRUE(r[1][F_YMBMAT].endsWith(QLatin1Char(',')));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A table whose writes start failing after a given number of field puts, like a disk that fills up.
class FailingTable : public DbfTable {
public:
    // The number of puts that still succeed. The starting value is so large that the table behaves
    // normally until a test sets a limit.
    int putsLeft = 1 << 30;
    bool fieldPut(int pos, const QVariant& value) override
    {
        // Counts down before deciding, so a limit of 0 fails the first put and a limit of 9 lets
        // nine through. The count keeps falling below zero, so every later put fails too, as on a
        // disk that stays full.
        if (putsLeft-- <= 0) {
            // The status has to be set along with the false result, because the writer takes its
            // ERRORTEXT from the table's description.
            setStatus(platform::DbfError::Io, QStringLiteral("Dosya hatası"), QStringLiteral("yazılamadı"));
            return false;
        }
        return DbfTable::fieldPut(pos, value);
    }
};

TEST_F(ProblemWriterTest, AFailedFieldWriteIsReportedAndKeepsTheFlags)
{
    // The flags expected to be off depend on which groups were finished. Stopping after 0 or 9
    // puts is still inside the feedstuffs; after 16 they are done and the first nutrient put
    // fails; after 31 both groups are done and the second matrix text fails.
    struct Case { int putsBeforeFailure; bool ymCleared, bmCleared; };
    // 2 feedstuffs x 8 fields, then 2 nutrient rows x 7 fields, then the matrix.
    const Case cases[] = {{0, false, false}, {9, false, false}, {16, true, false}, {16 + 14 + 1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "failing after " << c.putsBeforeFailure << " puts");
        testsupport::RecordedMessages messages;
        resetProblemModel();
        QString error;
        ASSERT_TRUE(createProblemDataFile(path_, &error));
        buildProblem(2, {"AGIRLIK", "KM"});
        flagAll();
        FailingTable t;
        ASSERT_TRUE(t.open(path_, DbfShare::Shared));
        // Set after opening and before the writer is built, since the constructor already does all
        // the puts.
        t.putsLeft = c.putsBeforeFailure;
        PDBFUPDATE writer(problemModel(), t, [&t] { return t.appendBlank(); });
        EXPECT_FALSE(writer.RESULT);
        EXPECT_EQ(writer.ERRORTEXT, QStringLiteral("yazılamadı"));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("yazılamadı")));
        const ProblemModel& m = problemModel();
        // A group's flag goes off when that group is written, not at the end of the save. A later
        // failure therefore leaves just the unfinished groups to be saved again; matrix and
        // parameters are unfinished in all four cases.
        EXPECT_EQ(!m.LYMDEG, c.ymCleared);
        EXPECT_EQ(!m.LBMDEG, c.bmCleared);
        EXPECT_TRUE(m.LMATDEG && m.LPARMCHANGED);
    }
}

TEST_F(ProblemWriterTest, AClosedTableIsAFailure)
{
    testsupport::RecordedMessages messages;
    buildProblem(1, {"AGIRLIK"});
    flagAll();
    DbfTable closed;
    // The callback claims success without adding a record, so the failure has to come from the
    // closed table itself. The user is told once and the flag stays on.
    PDBFUPDATE writer(problemModel(), closed, [] { return true; });
    EXPECT_FALSE(writer.RESULT);
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(problemModel().LYMDEG);
}

// --- Through the open problem data file -------------------------------------------------------------

// A retry clock that moves on by the time it is asked to sleep, so the retry runs without waiting.
class SteppingClock : public AppendRetryClock {
public:
    // Time in milliseconds that moves only through sleepMs, so a wait with a time limit reaches it
    // after a fixed number of sleeps, whatever the speed of the machine.
    qint64 now = 0;
    int sleeps = 0;
    qint64 elapsedMs() override { return now; }
    void sleepMs(int ms) override
    {
        now += ms;
        ++sleeps;
    }
};

TEST_F(ProblemWriterTest, WritesIntoTheOpenDataFileAndCancelsAppendsOnAHeldLock)
{
    testsupport::RecordedMessages messages;
    SteppingClock clock;
    AppendRetryClock::install(&clock);
    // Runs at each way out of the test, a failed ASSERT included. It is declared after the clock
    // and so is destroyed before it: the installed pointer is gone by the time the clock is. The
    // open data file is released here too, since it hangs on the shared model.
    struct Restore {
        ~Restore() { AppendRetryClock::install(nullptr); problemModel().ODATAFILE.reset(); }
    } restore;
    ProblemModel& m = problemModel();
    m.ODATAFILE = std::make_shared<DBSERVERR>(path_, true, false);
    ASSERT_TRUE(m.ODATAFILE->isOpen()) << m.ODATAFILE->status().description.toStdString();

    buildProblem(2, {"AGIRLIK", "KM", "HP"});
    m.NSOLVES = 1;
    m.NCOST = 1234.5;
    flagAll();
    {
        // Without a table argument the writer saves into the model's ODATAFILE, the way the
        // running program does. The five records are again 3 rows + marker + parameters.
        PDBFUPDATE writer(problemModel());
        EXPECT_TRUE(writer.RESULT) << writer.ERRORTEXT.toStdString();
    }
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(m.ODATAFILE->recCount(), 5);
    EXPECT_FALSE(m.LYMDEG || m.LBMDEG || m.LMATDEG || m.LPARMCHANGED);

    // Another program holds the append lock: the retry asks, the user cancels, the save fails.
    DbfTable other;
    ASSERT_TRUE(other.open(path_, DbfShare::Shared));
    // A lock held through a second open table stands for another program. The new problem has six
    // feedstuffs and the file five records, so the save can't do without an append and runs into
    // the lock.
    ASSERT_TRUE(other.lockFile());
    buildProblem(6, {"AGIRLIK", "KM", "HP"}, 2);
    flagAll();
    {
        PDBFUPDATE writer(problemModel());
        EXPECT_FALSE(writer.RESULT);
    }
    other.unlockFile();
    other.close();
    // Two boxes in a fixed order: the one that offers Retry and Cancel for the append, then the
    // report that the save failed. The sleeps counted by the clock show that the append was
    // retried before the user was asked.
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Kayıt Ekleme:")));
    EXPECT_EQ(platform::mb::buttonsOf(messages.shown[0].kind), platform::mb::RetryCancel);
    EXPECT_GT(clock.sleeps, 0);
    EXPECT_TRUE(messages.shown[1].text.startsWith(PDBFUPDATE::saveFailedText()));
    EXPECT_TRUE(m.LYMDEG && m.LYMSTOKDEG && m.LBMDEG && m.LMATDEG && m.LPARMCHANGED)
        << "closing must still ask to save";
    // The data file is closed before the count is read. It is still five: the cancelled append
    // left no record behind.
    m.ODATAFILE.reset();
    EXPECT_EQ(readRecords(path_).size(), 5);
}

TEST_F(ProblemWriterTest, WithoutAnOpenDataFileNothingIsReportedAsSaved)
{
    testsupport::RecordedMessages messages;
    buildProblem(1, {"AGIRLIK"});
    flagAll();
    // The model has no ODATAFILE here, so there is nowhere to write. The save must say so and keep
    // the flag, or the change would be taken for stored.
    PDBFUPDATE writer(problemModel());
    EXPECT_FALSE(writer.RESULT);
    EXPECT_EQ(writer.ERRORTEXT, PDBFUPDATE::noFileText());
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(problemModel().LYMDEG);
}

// --- An independent reader -------------------------------------------------------------------------

// Python's dbfread reading a file: its field list and records as JSON; a reason to skip when Python or
// dbfread is missing.
struct DbfreadView {
    // Not empty means the file was not read, and doc is then empty as well. Callers must look at
    // skip first.
    QString skip;
    QJsonObject doc;
};

// Runs a short Python script on the file and takes its printed JSON. A missing interpreter, a
// missing dbfread or a timeout of 60 seconds is a reason to skip. A script that starts and then
// fails is a test failure: strict decoding raises an error on a byte that is not valid CP1254, and
// the exit code is then not 0.
DbfreadView dbfread(const QString& path)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        return {QStringLiteral("no system python"), {}};
    const char* script = R"PY(
import json, sys
try:
    import dbfread
except ImportError:
    print("NO-DBFREAD"); sys.exit(0)
t = dbfread.DBF(sys.argv[1], encoding="cp1254", char_decode_errors="strict")
out = {"fields": [[f.name, f.type, f.length, f.decimal_count] for f in t.fields], "records": []}
for r in t:
    out["records"].append([r[f.name] for f in t.fields])
print(json.dumps(out))
)PY";
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!p.waitForFinished(60000))
        return {QStringLiteral("python did not finish"), {}};
    const QByteArray out = p.readAllStandardOutput().trimmed();
    if (out == "NO-DBFREAD")
        return {QStringLiteral("python3-dbfread not installed"), {}};
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return {{}, QJsonDocument::fromJson(out).object()};
}

TEST_F(ProblemWriterTest, PythonDbfReadsTheSameFieldsAndValues)
{
    testsupport::RecordedMessages messages;
    buildProblem(3, {"AGIRLIK", "KM", "Ağırlık/HP"});
    // The name is held twice, in the row and in the list of names, and both are changed so the
    // model stays consistent. The letters are ones CP1254 stores outside ASCII, which puts the
    // writer's encoding to the test against a foreign decoder.
    problemModel().AYMGIR[2].YMNAME = pad(QStringLiteral("Soya Küspesi ğüşıöç"), 25);
    problemModel().AYMNAMES[2] = QStringLiteral("Soya Küspesi ğüşıöç");
    problemModel().NSOLVES = 1;
    flagAll();
    ASSERT_TRUE(write());

    const DbfreadView view = dbfread(path_);
    if (!view.skip.isEmpty())
        GTEST_SKIP() << view.skip.toStdString();
    const QJsonObject& doc = view.doc;

    const QJsonArray fields = doc["fields"].toArray();
    const QList<PKDFIELD> layout = DATAFILESTRUCT();
    ASSERT_EQ(fields.size(), layout.size());
    for (int f = 0; f < layout.size(); ++f) {
        const QJsonArray d = fields[f].toArray();
        EXPECT_EQ(d[0].toString(), layout[f].name);
        EXPECT_EQ(d[1].toString(), QString(QLatin1Char(layout[f].type)));
        EXPECT_EQ(d[2].toInt(), layout[f].width) << layout[f].name.toStdString();
        // No field has decimals in its definition. Prices and limits are stored as already
        // formatted text, so their decimals are part of the text.
        EXPECT_EQ(d[3].toInt(), 0);
    }

    const QJsonArray records = doc["records"].toArray();
    ASSERT_EQ(records.size(), 5);
    const ProblemModel& m = problemModel();
    // Three feedstuffs and three nutrient rows, so one index serves both sides and the matrix rows
    // of the first three records.
    for (int i = 0; i < 3; ++i) {
        const QJsonArray r = records[i].toArray();
        const YMGIRROW& ym = m.AYMGIR[i];
        EXPECT_EQ(r[F_YMKOD].toInt(), ym.YMKOD);
        EXPECT_EQ(r[F_YMADI].toString(), ym.YMNAME.trimmed()) << "dbfread strips trailing blanks";
        EXPECT_EQ(r[F_YMFIAT].toString().trimmed(), ym.YMPRICE.trimmed());
        // NSOLVES is 1, so the saved-solution field holds the current solution: YMKCOZUM on disk
        // is compared with YMACOZUM of the model, and BMKCOZUM with BMACOZUM below.
        EXPECT_EQ(r[F_YMKCOZUM].toString().trimmed(), ym.YMACOZUM.trimmed());
        EXPECT_EQ(r[F_YMSTOKVY].toBool(), m.AYMSTOK[i]);
        const BMGIRROW& bm = m.ABMGIR[i];
        EXPECT_EQ(r[F_BMKOD].toInt(), bm.BMKOD);
        EXPECT_EQ(r[F_BMADI].toString(), bm.BMNAME.trimmed());
        EXPECT_EQ(r[F_BMBIRIM].toString(), bm.BMUNIT.trimmed());
        EXPECT_EQ(r[F_BMALTLIM].toString().trimmed(), bm.BMLLIMIT.trimmed());
        EXPECT_EQ(r[F_BMKCOZUM].toString().trimmed(), bm.BMACOZUM.trimmed());
        EXPECT_EQ(splitYmbmat(r[F_YMBMAT].toString()), splitYmbmat(matrixRowText(m.AMATRIS[i], 3)));
    }
    EXPECT_EQ(records[3].toArray()[F_YMBMAT].toString(), PKDMARKER);
    EXPECT_EQ(splitYmbmat(records[4].toArray()[F_YMBMAT].toString()), m.APARMS);
    EXPECT_EQ(records[3].toArray()[F_YMKOD].isNull(), true) << "a field never written reads as no value";
}

}  // namespace

// --- Crash safety and changes by another program ---------------------------------------------------

namespace {

struct ChildRun {
    bool killed = false;
    // Stays at -1 unless a run fills it in, so an unfilled result can't pass for the exit code 0
    // of a success.
    int exitCode = -1;
    QString out;
};

// Runs the second program (tests/helpers/problem_file_child.cpp) on a problem file.
ChildRun runChild(const QStringList& args)
{
    QProcess p;
    p.start(buildpaths::path(buildpaths::kProblemFileChild), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    // CrashExit is how Qt reports a process ended by a signal, which is what the kill steps look
    // for. The exit code means something only when killed is false.
    return {p.exitStatus() == QProcess::CrashExit, p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

// What our reader makes of a file.
struct ReaderView {
    // Stays 0 when the file could not be opened; the tests expect 1 from a good read, so the two
    // can't be confused.
    int result = 0;
    QList<YMGIRROW> feedstuffs;
    QList<bool> stock;
    QList<BMGIRROW> nutrients;
    QList<QStringList> matrix;
    QStringList parameters;
    bool operator==(const ReaderView&) const = default;
};
// Lets GoogleTest print the fields by name when two views differ; it finds the function through
// the type's namespace.
void PrintTo(const ReaderView& view, std::ostream* os) {
    testprint::Fields(os, "ReaderView")("result", view.result)("feedstuffs", view.feedstuffs)("stock", view.stock)(
        "nutrients", view.nutrients)("matrix", view.matrix)("parameters", view.parameters);
}

ReaderView readerView(const QString& path)
{
    // The reader fills the shared model, so the caller's model is set aside and put back
    // afterwards. The kept copy also holds on to an open ODATAFILE while the model is reset, so a
    // test can look at the file on disk in the middle of its own editing.
    const ProblemModel kept = problemModel();
    resetProblemModel();
    ReaderView r;
    DbfTable t;
    if (t.open(path, DbfShare::Shared, platform::DbfAccess::ReadOnly)) {
        APRODIZOLUSTUR reader(problemModel(), t);
        const ProblemModel& m = problemModel();
        r = {reader.RESULT, m.AYMGIR, m.AYMSTOK, m.ABMGIR, m.AMATRIS, m.APARMS};
    }
    problemModel() = kept;
    return r;
}

// The answers to the question of a file another program changed, and what each leads to: the save's
// outcome and the first price on disk afterwards (the other program saved 71, this program has 42).
struct ChangedAnswer {
    // Button the test answers with. The order of the entries matters to a test that runs them on
    // one file: Cancel and No leave the other program's 71 there and the conflict open, while Yes
    // overwrites it and so must come last.
    int answer;
    PDBFUPDATE::Outcome outcome;
    const char* price;
};
const ChangedAnswer kChangedAnswers[] = {{platform::mb::IdCancel, PDBFUPDATE::Outcome::Cancelled, "71.000"},
                                         {platform::mb::IdNo, PDBFUPDATE::Outcome::SaveAs, "71.000"},
                                         {platform::mb::IdYes, PDBFUPDATE::Outcome::Saved, "42.000"}};

// The same blanking of header bytes 1 to 3 as in stableBytes, but on a copy of bytes already read,
// for files other than the fixture's own.
QByteArray withoutDate(QByteArray bytes)
{
    if (bytes.size() > 4)
        bytes[1] = bytes[2] = bytes[3] = 0;
    return bytes;
}

}  // namespace

TEST_F(ProblemWriterTest, AKilledSaveLeavesTheOldOrTheNewProblemAtEveryStep)
{
    testsupport::RecordedMessages messages;
    buildProblem(3, {"AGIRLIK", "KM", "HP", "HY"});
    problemModel().NSOLVES = 1;
    flagAll();
    ASSERT_TRUE(write());
    // Every round below starts from these exact bytes, so a kill at one step can't affect the
    // round for the next one.
    const QByteArray oldBytes = testsupport::readBytes(path_);
    const ReaderView oldRead = readerView(path_);
    ASSERT_EQ(oldRead.result, 1);

    // The new problem: the second program's save run to the end.
    const QString newPath = dir_.filePath(QStringLiteral("NEW.PKD"));
    // The child works on a copy, since path_ must keep the old problem for the views taken from it
    // below.
    ASSERT_TRUE(testsupport::writeBytes(newPath, oldBytes));
    const ChildRun full = runChild({newPath, QStringLiteral("55.5"), QStringLiteral("--more")});
    ASSERT_FALSE(full.killed);
    ASSERT_EQ(full.exitCode, 0) << full.out.toStdString();
    const QByteArray newBytes = testsupport::readBytes(newPath);
    const ReaderView newRead = readerView(newPath);
    ASSERT_EQ(newRead.result, 1);
    // If old and new read the same, every check below would pass without saying anything. The new
    // problem also has to need more records, so that the kill steps cover appending as well.
    ASSERT_NE(newRead, oldRead);
    ASSERT_GT(newRead.feedstuffs.size(), oldRead.feedstuffs.size()) << "the save appends records";

    const DbfreadView oldView = dbfread(path_);
    const DbfreadView newView = dbfread(newPath);

    const QStringList steps = PDBFUPDATE::saveSteps();
    ASSERT_GE(steps.size(), 6);
    // The problem opened by its own name, and through a symbolic link in another folder: the save
    // rewrites the file the link leads to and the link stays a link, at every step.
    for (const bool throughLink : {false, true})
    for (const QString& step : steps) {
        SCOPED_TRACE(step.toStdString() + (throughLink ? " through a link" : ""));
        // Separate folders for the file and the link. A work file put beside the link instead of
        // beside the real file would then show up in the link's folder, which must hold nothing
        // but the link.
        QTemporaryDir folder;
        QTemporaryDir linkFolder;
        const QString file = folder.filePath(QStringLiteral("TEST.PKD"));
        const QString link = linkFolder.filePath(QStringLiteral("BAGLI.PKD"));
        ASSERT_TRUE(testsupport::writeBytes(file, oldBytes));
        if (throughLink) {
            ASSERT_TRUE(QFile::link(file, link));
        }
        const ChildRun run = runChild({throughLink ? link : file, QStringLiteral("55.5"), QStringLiteral("--more"),
                                       QStringLiteral("--kill"), step});
        // A step the child never reaches would let it finish normally, and the round would test
        // nothing; the run has to end by the kill.
        ASSERT_TRUE(run.killed) << "the child reaches the step and is killed there";
        if (throughLink) {
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            EXPECT_EQ(QFileInfo(link).symLinkTarget(), file);
            EXPECT_EQ(QDir(linkFolder.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
                      QStringList{QStringLiteral("BAGLI.PKD")});
        }

        // The date is blanked on all sides, as old, new and killed files need not have been
        // written on the same day.
        const QByteArray bytes = withoutDate(testsupport::readBytes(file));
        const bool isOld = bytes == withoutDate(oldBytes);
        const bool isNew = bytes == withoutDate(newBytes);
        EXPECT_TRUE(isOld || isNew) << "neither the old nor the new problem";
        // The file is replaced in one step: before the rename the old problem, after it the new one.
        EXPECT_EQ(isNew, steps.indexOf(step) > steps.indexOf(QStringLiteral("rename")));

        const ReaderView read = readerView(file);
        EXPECT_EQ(read, isNew ? newRead : oldRead);
        // dbfread gives a second opinion on the file, where it is installed. The views of the old
        // and new file were taken once before the loop, so just the killed file is read again
        // here.
        if (oldView.skip.isEmpty()) {
            const DbfreadView view = dbfread(file);
            EXPECT_EQ(view.doc, isNew ? newView.doc : oldView.doc);
        }

        // The work files the killed save left are removed at the next start; the problem stays.
        const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        const QStringList removed = removeLeftoverWorkFiles({folder.path()}, QString());
        const QStringList after = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(after, QStringList{QStringLiteral("TEST.PKD")});
        EXPECT_EQ(removed.size(), before.size() - 1);
    }
}

TEST_F(ProblemWriterTest, AChangeByAnotherProgramIsNotOverwrittenUnasked)
{
    struct Restore {
        ~Restore() { problemModel().ODATAFILE.reset(); }
    } restore;
    buildProblem(3, {"AGIRLIK", "KM", "HP"});
    problemModel().NSOLVES = 1;
    flagAll();
    ASSERT_TRUE(write());
    // Despite its name this reads the first price from the file on disk, not from the model. If
    // the file holds no feedstuff, value(0) gives a default row instead of failing.
    const auto ownPrice = [this] { return readerView(path_).feedstuffs.value(0).YMPRICE.trimmed(); };

    // This program opens and reads the file, then the second program saves a price of its own.
    ProblemModel& m = problemModel();
    // Opened before the other program saves, so the state this program knows is the one with the
    // old price. That difference is what the next save has to notice.
    m.ODATAFILE = std::make_shared<DBSERVERR>(path_, true, false);
    ASSERT_TRUE(m.ODATAFILE->isOpen());
    ASSERT_EQ(runChild({path_, QStringLiteral("71")}).exitCode, 0);
    EXPECT_EQ(ownPrice(), QStringLiteral("71.000"));

    m.AYMGIR[0].YMPRICE = num(42.0, 3);
    m.LYMDEG = true;
    // Cancel and No change neither the file nor the flag, so the next round meets the same
    // conflict and asks again. The model keeps 42.000 throughout, which reaches the disk only with
    // Yes.
    for (const ChangedAnswer& c : kChangedAnswers) {
        testsupport::RecordedMessages messages;
        messages.answer(c.answer);
        PDBFUPDATE writer(problemModel());
        EXPECT_EQ(writer.OUTCOME, c.outcome);
        EXPECT_EQ(writer.RESULT, c.outcome == PDBFUPDATE::Outcome::Saved);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, PDBFUPDATE::changedElsewhereText(QStringLiteral("TEST.PKD")));
        EXPECT_EQ(platform::mb::buttonsOf(messages.shown[0].kind), platform::mb::YesNoCancel);
        EXPECT_EQ(ownPrice(), QString::fromLatin1(c.price));
        EXPECT_EQ(m.LYMDEG, c.outcome != PDBFUPDATE::Outcome::Saved) << "flags kept unless saved";
    }
    // Overwriting wrote the whole problem and the file is now the one this program knows: no question.
    const ReaderView own = readerView(path_);
    ASSERT_EQ(own.feedstuffs.size(), m.AYMGIR.size());
    // Just the feedstuff flag was on, yet after an overwrite all prices and the matrix are
    // compared. Writing only the flagged group over the other program's file could leave a mixture
    // of two problems.
    for (qsizetype i = 0; i < own.feedstuffs.size(); ++i)
        EXPECT_EQ(own.feedstuffs[i].YMPRICE, m.AYMGIR[i].YMPRICE);
    EXPECT_EQ(own.matrix, m.AMATRIS);
    testsupport::RecordedMessages messages;
    // A second change after the overwrite. It must go through without a question, which shows that
    // the save also renewed what the program knows about the file.
    m.AYMGIR[1].YMPRICE = num(43.0, 3);
    m.LYMDEG = true;
    PDBFUPDATE again(problemModel());
    EXPECT_TRUE(again.RESULT);
    EXPECT_TRUE(messages.shown.isEmpty());
}

namespace {

// A problem written into the fixture's file, whose bytes the second programs start from.
class WrittenProblemTest : public ProblemWriterTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first: it resets the model and creates the file that write()
        // opens here.
        ProblemWriterTest::SetUp();
        buildProblem(3, {"AGIRLIK", "KM", "HP"});
        problemModel().NSOLVES = 1;
        flagAll();
        ASSERT_TRUE(write());
        // Taken from the finished file, so tests can put the same problem under several names or
        // restore it between rounds.
        source = testsupport::readBytes(path_);
    }
    QByteArray source;
};

// This program has the problem file open (shared, as the shell opens it) and a price changed; the second
// program saves the file at a chosen step of this program's save.
class SecondProgramSaveTest : public WrittenProblemTest {
protected:
    void TearDown() override
    {
        // The probe outlives the test object unless removed, and the one set below holds this; a
        // later save would call into a fixture that is gone.
        PDBFUPDATE::setSaveProbe(nullptr);
        problemModel().ODATAFILE.reset();
        WrittenProblemTest::TearDown();
    }
    // The file as first written, opened, and the first price changed to 42.
    void openAndChange()
    {
        // The bytes are put back before the file is opened, so the program knows the file in its
        // first state. The other way round, this test's own restoring would count as a foreign
        // change.
        ASSERT_TRUE(testsupport::writeBytes(path_, source));
        ProblemModel& m = problemModel();
        m.ODATAFILE = std::make_shared<DBSERVERR>(path_, true, false);
        ASSERT_TRUE(m.ODATAFILE->isOpen());
        m.AYMGIR[0].YMPRICE = num(42.0, 3);
        m.LYMDEG = true;
    }
    // The second program saves its first price 71 just before the first time this save reaches `step`.
    void secondProgramSavesAt(const QString& step)
    {
        // The probe is called with the name of each step as the save gets there. The done flag
        // limits the other program to one save: answering Yes builds the copy again and passes the
        // same step a second time, and another change there would bring the question back.
        PDBFUPDATE::setSaveProbe([this, step, done = false](const QString& now) mutable {
            if (now != step || done)
                return;
            done = true;
            ASSERT_EQ(runChild({path_, QStringLiteral("71")}).exitCode, 0);
        });
    }
    QString firstPrice() const { return readerView(path_).feedstuffs.value(0).YMPRICE.trimmed(); }
};

}  // namespace

// The second program saves while this save builds its copy (just before it takes the locks of the
// rename): the last comparison, under the locks, finds the file changed; only the copy goes and the same
// question comes, with the same answers. Yes builds the copy again from the other program's file.
TEST_F(SecondProgramSaveTest, AChangeWhileTheCopyIsBuiltIsAskedAboutBeforeTheRename)
{
    // Each answer gets a fresh start from openAndChange(), as a round with Yes leaves another file
    // and a cleared flag behind.
    for (const ChangedAnswer& c : kChangedAnswers) {
        SCOPED_TRACE(c.answer);
        openAndChange();
        secondProgramSavesAt(QStringLiteral("lock"));
        testsupport::RecordedMessages messages;
        messages.answer(c.answer);
        PDBFUPDATE writer(problemModel());
        // Removed before the checks, so that nothing after this save can set off the second
        // program.
        PDBFUPDATE::setSaveProbe(nullptr);
        EXPECT_EQ(writer.OUTCOME, c.outcome);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, PDBFUPDATE::changedElsewhereText(QStringLiteral("TEST.PKD")));
        EXPECT_EQ(platform::mb::buttonsOf(messages.shown[0].kind), platform::mb::YesNoCancel);
        EXPECT_EQ(firstPrice(), QString::fromLatin1(c.price));
        ProblemModel& m = problemModel();
        EXPECT_EQ(m.LYMDEG, c.outcome != PDBFUPDATE::Outcome::Saved) << "flags kept unless saved";
        // The copy that was being built has to be gone after each of the three outcomes; only the
        // problem file may remain in the folder.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("TEST.PKD")});
        if (c.outcome != PDBFUPDATE::Outcome::Saved)
            continue;
        // Yes wrote the whole problem, not only the changed price.
        const ReaderView own = readerView(path_);
        ASSERT_EQ(own.feedstuffs.size(), m.AYMGIR.size());
        for (qsizetype i = 0; i < own.feedstuffs.size(); ++i)
            EXPECT_EQ(own.feedstuffs[i].YMPRICE, m.AYMGIR[i].YMPRICE);
        EXPECT_EQ(own.matrix, m.AMATRIS);
    }
}

// The second program saves right after this save put its file in place, before the file is opened again:
// the open file is known as this save wrote it, so the next save asks.
TEST_F(SecondProgramSaveTest, AChangeRightAfterASaveIsAskedAboutAtTheNextSave)
{
    openAndChange();
    secondProgramSavesAt(QStringLiteral("reopen"));
    testsupport::RecordedMessages messages;
    PDBFUPDATE first(problemModel());
    PDBFUPDATE::setSaveProbe(nullptr);
    // The first save succeeds without a question, and still the disk shows 71.000: the second
    // program wrote after the rename. Had this program taken the reopened file as its own, the
    // next save would overwrite that price silently.
    ASSERT_TRUE(first.RESULT);
    ASSERT_TRUE(messages.shown.isEmpty());
    ASSERT_EQ(firstPrice(), QStringLiteral("71.000"));

    // A further change is needed because the first save cleared the flag. Cancel is queued so the
    // test can see the question and that the 71.000 stays.
    problemModel().AYMGIR[1].YMPRICE = num(43.0, 3);
    problemModel().LYMDEG = true;
    messages.answer(platform::mb::IdCancel);
    PDBFUPDATE second(problemModel());
    EXPECT_EQ(second.OUTCOME, PDBFUPDATE::Outcome::Cancelled);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, PDBFUPDATE::changedElsewhereText(QStringLiteral("TEST.PKD")));
    EXPECT_EQ(firstPrice(), QStringLiteral("71.000"));
}

TEST_F(ProblemWriterTest, AFileWithoutTheSavedSolutionFieldsIsSavedWithoutThem)
{
    testsupport::RecordedMessages messages;
    // Builds the layout without the two saved-solution fields, so the file has 14 fields. create()
    // replaces the 16-field file that the fixture made.
    QList<platform::DbfField> fields;
    for (const PKDFIELD& f : DATAFILESTRUCT())
        if (f.name != pkd::YMKCOZUM && f.name != pkd::BMKCOZUM)
            fields.append({f.name, f.type, f.width, 0});
    ASSERT_TRUE(DbfTable::create(path_, fields));
    buildProblem(2, {"AGIRLIK", "KM", "HP"});
    problemModel().NSOLVES = 1;
    flagAll();
    ASSERT_TRUE(write()) << lastError_.toStdString();
    EXPECT_TRUE(messages.shown.isEmpty());
    const QList<Record> records = readRecords(path_);
    ASSERT_EQ(records.size(), 5);
    // Index 1, the name, lies before the first missing field and still fits. From F_YMKCOZUM on,
    // the Field values would point at the wrong column of this file.
    EXPECT_EQ(records[0][1].trimmed(), problemModel().AYMNAMES[0]);
}

TEST_F(ProblemWriterTest, ASaveKeepsTheModeOfTheProblemFileWhateverTheUmask)
{
    testsupport::RecordedMessages messages;
    // The umask belongs to the whole process, so the old one is put back however the test ends.
    // umask() sets the new mask and returns the one before it, which is how a single line both
    // saves and sets.
    struct Restore {
        mode_t mask = ::umask(022);
        ~Restore()
        {
            ::umask(mask);
            problemModel().ODATAFILE.reset();
        }
    } restore;
    // A save that creates a new file gets its mode cut by the umask: 0664 under 022 would become
    // 0644, and 0640 under 077 would become 0600. Each pair of mask and mode must come out with
    // the mode unchanged.
    for (const mode_t mask : {mode_t(077), mode_t(022)}) {
        ::umask(mask);
        for (const mode_t mode : {mode_t(0640), mode_t(0664)}) {
            // Set before the file is opened, and again in each round, because the save of the
            // round before has put its own file here.
            ASSERT_EQ(::chmod(QFile::encodeName(path_).constData(), mode), 0);
            problemModel().ODATAFILE = std::make_shared<DBSERVERR>(path_, true, false);
            buildProblem(2, {"AGIRLIK", "KM"}, int(mode));
            flagAll();
            PDBFUPDATE writer(problemModel());
            ASSERT_TRUE(writer.RESULT) << writer.ERRORTEXT.toStdString();
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(path_).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode) << "umask " << mask;
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// --- Save as onto one target by two programs at once -----------------------------------------------

namespace {

// A second program saving its problem as `target` (problem_file_child --save-as), held before the
// write until go() is called.
class SaveAsProgram {
public:
    // Starts the child at once, but it does not save until go(). The answer is what the child
    // gives to a question it may meet on the way, such as a changed target. Call ready(), go(),
    // saved() and then output(), in this order.
    SaveAsProgram(const QString& source, const QString& price, const QString& target, const char* answer)
    {
        process_.start(buildpaths::path(buildpaths::kProblemFileChild),
                       {source, price, QStringLiteral("--save-as"), target, QStringLiteral("--answer"),
                        QString::fromLatin1(answer)});
    }
    // Ends a child that still waits, for instance after a failed ASSERT between ready() and go().
    // Otherwise it would stay behind with its files open.
    ~SaveAsProgram()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    bool ready()
    {
        // Output can arrive in pieces, so the text is collected and searched as a whole. The wait
        // of 30 seconds is for each piece, and a child that ends without the word makes the wait
        // fail.
        while (!out_.contains("READY\n")) {
            if (!process_.waitForReadyRead(30000))
                return false;
            out_ += process_.readAllStandardOutput();
        }
        return true;
    }
    void go()
    {
        process_.write("go\n");
        // Closing the channel after the line tells the child that no more input comes, so it can't
        // be left waiting for it.
        process_.closeWriteChannel();
    }
    // True when the program reported its save a success.
    bool saved()
    {
        EXPECT_TRUE(process_.waitForFinished(60000));
        out_ += process_.readAllStandardOutput();
        // Success needs a normal end and exit code 0. The child's printed SAVED must agree with
        // that, so a save reported in just one of the two ways is a failure.
        const bool ok = process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
        EXPECT_EQ(ok, out_.contains("SAVED\n")) << out_.toStdString();
        return ok;
    }
    QByteArray output() const { return out_; }

private:
    QProcess process_;
    // Everything the child has printed so far. ready() and saved() add to it, so it is complete
    // only after saved().
    QByteArray out_;
};

class SaveAsTest : public WrittenProblemTest {};

}  // namespace

TEST_F(SaveAsTest, OfTwoRacingSaveAsOntoOneFileExactlyOneSucceedsAndTheFileHoldsItsProblem)
{

    // 20 pairs, half onto an existing target (both agreed to replace it), half onto a new name.
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        QTemporaryDir folder;
        const QString a = folder.filePath(QStringLiteral("A.PKD")), b = folder.filePath(QStringLiteral("B.PKD"));
        const QString target = folder.filePath(QStringLiteral("TARGET.PKD"));
        ASSERT_TRUE(testsupport::writeBytes(a, source));
        ASSERT_TRUE(testsupport::writeBytes(b, source));
        // Even trials start with an existing target and odd ones without. Replacing a file and
        // creating a new one both have to settle the race.
        const bool existing = trial % 2 == 0;
        if (existing) {
            ASSERT_TRUE(testsupport::writeBytes(target, source));
        }

        SaveAsProgram first(a, QStringLiteral("11"), target, "no");
        SaveAsProgram second(b, QStringLiteral("22"), target, "no");
        // Both children must have noted the state of the target before either may write. If one
        // started later, it would see the other's finished file and there would be no race.
        ASSERT_TRUE(first.ready());
        ASSERT_TRUE(second.ready());
        first.go();
        second.go();
        const bool firstSaved = first.saved();
        const bool secondSaved = second.saved();

        // Two successes would mean one problem was overwritten without notice, two failures that
        // neither was kept.
        EXPECT_NE(firstSaved, secondSaved) << "exactly one success";
        // The side that lost was told the target changed since it agreed, and declined.
        const QByteArray lost = firstSaved ? second.output() : first.output();
        EXPECT_TRUE(lost.contains("BOX " + QFileInfo(target).absoluteFilePath().toUtf8())) << lost.toStdString();
        // The target holds the problem of the side that reported success, as our reader and the peer read it.
        const QString price = firstSaved ? QStringLiteral("11.000") : QStringLiteral("22.000");
        EXPECT_EQ(readerView(target).feedstuffs.value(0).YMPRICE.trimmed(), price);
        // Read once more by dbfread, so the result does not rest on the program's own reader
        // alone.
        const testsupport::PeerTable peer = testsupport::readWithDbfread(target);
        ASSERT_TRUE(peer.ok) << peer.error.toStdString();
        EXPECT_EQ(peer.records.at(0).toObject().value(pkd::YMFIAT).toString().trimmed(), price);
        // Their own files untouched; no temporary file of either left.
        EXPECT_EQ(testsupport::readBytes(a), source);
        EXPECT_EQ(testsupport::readBytes(b), source);
        // The exact list of names shows that neither program left a work file, also not the one
        // that declined.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("A.PKD"), QStringLiteral("B.PKD"), QStringLiteral("TARGET.PKD")}));
    }
}

TEST_F(SaveAsTest, SaveAsOntoATargetChangedSinceAskedAsksAgain)
{
    struct Case {
        const char* answer;
        bool secondSaved;
        const char* price;  // on disk afterwards
    };
    // The question is the same in both cases and the answer decides: "no" leaves the first
    // program's 11.000 and counts as not saved, "yes" replaces it with 22.000.
    for (const Case& c : {Case{"no", false, "11.000"}, Case{"yes", true, "22.000"}}) {
        SCOPED_TRACE(c.answer);
        QTemporaryDir folder;
        const QString a = folder.filePath(QStringLiteral("A.PKD")), b = folder.filePath(QStringLiteral("B.PKD"));
        const QString target = folder.filePath(QStringLiteral("TARGET.PKD"));
        ASSERT_TRUE(testsupport::writeBytes(a, source));
        ASSERT_TRUE(testsupport::writeBytes(b, source));
        // The second program was asked first; the first saves while the second waits.
        SaveAsProgram second(b, QStringLiteral("22"), target, c.answer);
        // Waiting for READY here fixes the order: the second program has noted a target that does
        // not exist yet before the first one starts and creates it.
        ASSERT_TRUE(second.ready());
        SaveAsProgram first(a, QStringLiteral("11"), target, "no");
        ASSERT_TRUE(first.ready());
        first.go();
        ASSERT_TRUE(first.saved());
        second.go();
        EXPECT_EQ(second.saved(), c.secondSaved);
        // The child prints a box on one line, with line breaks shown as "|", so the expected text
        // is changed the same way before it is searched for.
        EXPECT_TRUE(second.output().contains(
            QString("BOX " + saveAsTargetChangedText(target)).replace(QLatin1Char('\n'), QLatin1Char('|')).toUtf8()))
            << second.output().toStdString();
        EXPECT_EQ(readerView(target).feedstuffs.value(0).YMPRICE.trimmed(), QString::fromLatin1(c.price));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }
}

TEST_F(SaveAsTest, SaveAsOntoASymbolicLinkWritesTheFileItLeadsTo)
{
    // The link and the real file are in different folders, so a work file or a replaced link can
    // be told apart by place.
    QTemporaryDir folder, other;
    const QString a = folder.filePath(QStringLiteral("A.PKD"));
    ASSERT_TRUE(testsupport::writeBytes(a, source));
    const QString real = other.filePath(QStringLiteral("GERCEK.PKD"));
    ASSERT_TRUE(testsupport::writeBytes(real, source));
    // Mode 0600 is set explicitly, so the check at the end can tell a kept mode from one given by
    // the umask to a new file.
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner));
    const QString link = folder.filePath(QStringLiteral("BAGLI.PKD"));
    ASSERT_TRUE(QFile::link(real, link));

    // The target is given by the link's name. The answer "no" would decline a question about a
    // changed target, so the success below also shows that an untouched link target does not raise
    // one.
    SaveAsProgram program(a, QStringLiteral("33"), link, "no");
    ASSERT_TRUE(program.ready());
    program.go();
    ASSERT_TRUE(program.saved());
    // Renaming a new file onto the link's own name would replace the link and leave the real file
    // old. The link must still be one, lead to the same place, and the new price must be in the
    // real file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    EXPECT_EQ(readerView(real).feedstuffs.value(0).YMPRICE.trimmed(), QStringLiteral("33.000"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the file keeps its mode";
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("GERCEK.PKD")});
}

}  // namespace problem_writer_test
}  // namespace
