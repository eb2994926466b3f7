// Start-up check of the formula-code table and its index.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/program_state.h"
#include "core/tables/formula_code_table.h"
#include "core/tables/table_openers.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"

namespace {
namespace formula_code_table_test {

namespace {

// Points the user folder at a fresh temporary one, so the start-up check creates, indexes and
// opens its files there. The opened tables are shared program state and are reset on both sides of
// a test; otherwise a server from one test could still hold a file of the next.
class FormulaCodeTableTest : public ::testing::Test {
protected:
    ScopedProgramFolders programFolders;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        resetProgramState();
        resetOpenedTables();
        programFolders.userRoot(dir.path());
        // These must be the very names the start-up check uses; otherwise the tests would prepare
        // and inspect files it never touches.
        table = dir.filePath("PVNFEEDKOD.DBF");
        index = dir.filePath("FEEDKODX.CDX");
    }
    void TearDown() override {
        resetOpenedTables();
        resetProgramState();
    }
    // Rows in index order (code, file name) read through the opener.
    QList<QPair<QString, QString>> rowsInIndexOrder() {
        QList<QPair<QString, QString>> rows;
        // A failed open gives an empty list, which then fails the comparison in the calling test.
        if (!FKDATAFOPEN()) return rows;
        DBSERVERR& server = *openedTables().OFEEDKOD;
        for (server.goTop(); !server.eof(); server.skip())
            rows.append({server.fieldGet("FEED_KOD").toString().trimmed(), server.fieldGet("DATA_FNAME").toString().trimmed()});
        // Lets go of the table again, so a later step can open it; a test that wants to seek has
        // to call FKDATAFOPEN itself.
        resetOpenedTables();
        return rows;
    }
    QTemporaryDir dir;
    QString table;
    QString index;
    testsupport::RecordedMessages messages;
};

// The codes are already in ascending order, so this one list serves for both record order and
// index order.
const QList<QPair<QString, QString>> kSamples = {
    {"ORNEK1", "ORNEK1.PKD"}, {"ORNEK2", "ORNEK2.PKD"}, {"ORNEK3", "ORNEK3.PKD"},
    {"ORNEK4", "ORNEK4.PKD"}, {"ORNEK5", "ORNEK5.PKD"},
};

TEST_F(FormulaCodeTableTest, NoTableNoIndexCreatesBothWithTheSampleRows) {
    ASSERT_TRUE(FKODDFKONTROL());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(index));
    QList<platform::DbfField> fields;
    ASSERT_TRUE(platform::dbfReadStructure(table, &fields));
    EXPECT_EQ(fields, (QList<platform::DbfField>{{"FEED_KOD", 'C', 15, 0}, {"DATA_FNAME", 'C', 256, 0}}));
    // Record order is the sample order.
    platform::DbfTable t;
    // Opened directly and without the index, so the rows come in the order they were written.
    ASSERT_TRUE(t.open(table, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
    QList<QPair<QString, QString>> rows;
    for (t.goTop(); !t.eof(); t.skip())
        rows.append({t.fieldGet("FEED_KOD").toString().trimmed(), t.fieldGet("DATA_FNAME").toString().trimmed()});
    EXPECT_EQ(rows, kSamples);
    t.close();
    // The server used for the index stays in OFEEDKOD, closed.
    ASSERT_NE(openedTables().OFEEDKOD, nullptr);
    // The object is kept but must not hold the file open, or the next open could be refused.
    EXPECT_FALSE(openedTables().OFEEDKOD->isOpen());
    EXPECT_EQ(rowsInIndexOrder(), kSamples);
}

TEST_F(FormulaCodeTableTest, TableWithoutIndexGetsAnIndexOfItsOwnRows) {
    ASSERT_TRUE(platform::DbfTable::create(table, formulaCodeFields()));
    {
        // The block closes the table before the check runs. An open without a share mode is
        // exclusive and would keep FKODDFKONTROL out.
        platform::DbfTable t;
        ASSERT_TRUE(t.open(table));
        // Not in alphabetical order on purpose: only a working index can return BROYLER, INEK,
        // ZEBRA.
        for (const char* code : {"ZEBRA", "BROYLER", "INEK"}) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.fieldPut("FEED_KOD", code));
            ASSERT_TRUE(t.fieldPut("DATA_FNAME", QString(code) + ".PKD"));
        }
    }
    const QByteArray before = testsupport::readBytes(table);
    ASSERT_TRUE(FKODDFKONTROL());
    EXPECT_TRUE(QFileInfo::exists(index));
    // The first 32 bytes of a DBF file hold header data such as the date of the last update, which
    // may change when an index is made. The field descriptions and rows behind them must not.
    EXPECT_EQ(testsupport::readBytes(table).mid(32), before.mid(32));  // rows left as they are
    EXPECT_EQ(rowsInIndexOrder(), (QList<QPair<QString, QString>>{
                                      {"BROYLER", "BROYLER.PKD"}, {"INEK", "INEK.PKD"}, {"ZEBRA", "ZEBRA.PKD"}}));
}

TEST_F(FormulaCodeTableTest, TableAndIndexPresentAreLeftAlone) {
    ASSERT_TRUE(FKODDFKONTROL());
    // Drops the server left from the first run before the files are recorded and held.
    resetOpenedTables();
    const QByteArray tableBytes = testsupport::readBytes(table);
    const QByteArray indexBytes = testsupport::readBytes(index);
    const QDateTime tableTime = QFileInfo(table).lastModified();
    // Held exclusively by someone else: an open would fail, so passing shows nothing is opened.
    platform::DbfTable holder;
    ASSERT_TRUE(holder.open(table));
    EXPECT_TRUE(FKODDFKONTROL());
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(testsupport::readBytes(table), tableBytes);
    EXPECT_EQ(testsupport::readBytes(index), indexBytes);
    // Catches a rewrite with identical bytes, which the comparisons above would miss.
    EXPECT_EQ(QFileInfo(table).lastModified(), tableTime);
}

TEST_F(FormulaCodeTableTest, StaleIndexOfAMissingTableIsReplaced) {
    // An index file left from an older table with other rows.
    ASSERT_TRUE(platform::DbfTable::create(table, formulaCodeFields()));
    {
        platform::DbfTable t;
        ASSERT_TRUE(t.open(table));
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.fieldPut("FEED_KOD", "ESKI"));
        ASSERT_TRUE(t.createIndex(index, "FEED_KOD", "FEED_KOD", true));
    }
    // Only the table goes; its index stays behind with an entry for ESKI that no new row matches.
    ASSERT_TRUE(QFile::remove(table));
    ASSERT_TRUE(FKODDFKONTROL());
    EXPECT_EQ(rowsInIndexOrder(), kSamples);
    ASSERT_TRUE(FKDATAFOPEN());
    // ESKI must be gone and ORNEK3 must lead to record 3, its place among the samples. An old
    // index kept in use would fail here even if the table itself were right.
    EXPECT_FALSE(openedTables().OFEEDKOD->seek("ESKI"));
    EXPECT_TRUE(openedTables().OFEEDKOD->seek("ORNEK3"));
    EXPECT_EQ(openedTables().OFEEDKOD->recNo(), 3);
}

TEST_F(FormulaCodeTableTest, FailuresShowTheirMessages) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* message;
    };
    // Declared outside the cases because the second one opens it and it has to stay open while the
    // check runs.
    platform::DbfTable holder;
    const QList<Case> cases = {
        {"table cannot be created",
         [&] { programFolders.userRoot(dir.filePath("yok/olmayan")); },
         "Karma yem kodu veritabanı oluşturma başarısız..."},
        {"existing table cannot be opened for indexing",
         [&] {
             ASSERT_TRUE(platform::DbfTable::create(table, formulaCodeFields()));
             // Even a shared hold by someone else is enough to make the open for indexing fail.
             ASSERT_TRUE(holder.open(table, platform::DbfShare::Shared));
         },
         "Karma Yem Kodları veritabanı açılamadı..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        c.prepare();
        EXPECT_FALSE(FKODDFKONTROL());
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages.shown[0].caption, "Hata...");
        EXPECT_FALSE(QFileInfo::exists(index));
        // Put back for the next case, whose table must lie in the folder the check looks in.
        programFolders.userRoot(dir.path());
    }
}

}  // namespace

}  // namespace formula_code_table_test
}  // namespace
