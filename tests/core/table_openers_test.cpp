// Openers of the reference and formula-code tables: missing files, failed opens, read-only files, the
// globals and the index of the formula-code table.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "core/program_state.h"
#include "core/tables/table_openers.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"

namespace {
namespace table_openers_test {

namespace {

// Ties one table file to the function that opens it and to the global that should hold it
// afterwards, so one loop body can check every table the same way.
struct Opener {
    const char* fileName;
    std::function<bool()> open;
    // A callable rather than a stored pointer, because the global is empty before an open and
    // filled by it. Each call reads the current value, and the pointer it returns doesn't own the
    // table.
    std::function<platform::DbfTable*()> global;
};

// The three tests that loop over this list run their checks on each row, so a table added here is
// covered by all of them. Its file name must also suit makeTable, which picks the table class by
// name.
QList<Opener> openers() {
    return {
        {"PVNFEEDKOD.DBF", FKDATAFOPEN, [] { return openedTables().OFEEDKOD.get(); }},
        {"PVNHTBMSPEC.DBF", HTBMSDFOPEN, [] { return openedTables().OHTBMSPEC.get(); }},
        {"PVNBMDESC.DBF", BMDATAFOPEN, [] { return openedTables().OBMDESC.get(); }},
        {"PVNREFMAT.DBF", RMDATAFOPEN, [] { return openedTables().OREFMAT.get(); }},
        {"PVNHATUKOD.DBF", HTKDATAFOPEN, [] { return openedTables().OHATUKOD.get(); }},
    };
}

// Gives each test its own temporary user root and emptied globals, so a table left open or a
// message shown in one test can't affect the next.
class TableOpenersTest : public ::testing::Test {
protected:
    ScopedProgramFolders programFolders;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        resetProgramState();
        resetOpenedTables();
        programFolders.userRoot(dir.path());
    }
    // Runs before the fixture's members are destroyed, so the table globals are reset while the
    // temporary folder still exists.
    void TearDown() override {
        resetOpenedTables();
        resetProgramState();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // A small table of two records with codes 2 and 1 (FEED_KOD "B", "A" for the formula-code table;
    // in the reference matrix the text field holds the code as an enciphered number).
    void makeTable(const QString& name) {
        // The ASSERT macros need a function returning void, and a failure here leaves only this
        // helper, not the calling test.
        ASSERT_TRUE(platform::DbfTable::create(path(name), {{"FEED_KOD", 'C', 15, 0}, {"KOD", 'N', 5, 0}}));
        const bool matrix = name == QLatin1String("PVNREFMAT.DBF");
        // The matrix is written through CRYPTDBSERVER, which takes the path in its constructor;
        // the plain table needs the separate open below. The pointer is local, so the table is
        // released on return and an opener can then take the file exclusively.
        std::unique_ptr<platform::DbfTable> t =
            matrix ? std::make_unique<CRYPTDBSERVER>(path(name), false, false) : std::make_unique<platform::DbfTable>();
        if (!matrix) { ASSERT_TRUE(t->open(path(name))); }
        for (int i : {2, 1}) {
            ASSERT_TRUE(t->appendBlank());
            // For i = 2 the plain table gets 'A' + 2 - 1 = "B" and the matrix gets "2"; for i = 1
            // they get "A" and "1". Record 1 therefore holds the higher code, which lets a test
            // tell index order from record order.
            ASSERT_TRUE(t->fieldPut("FEED_KOD", matrix ? QString::number(i) : QString(QChar('A' + i - 1))));
            ASSERT_TRUE(t->fieldPut("KOD", i));
        }
    }
    QTemporaryDir dir;
    testsupport::RecordedMessages messages;
};

TEST_F(TableOpenersTest, MissingTableShowsTheInformationBoxAndCreatesNothing) {
    for (const Opener& o : openers()) {
        SCOPED_TRACE(o.fileName);
        // Cleared on every pass so that the count of one below belongs to this opener alone.
        messages.clear();
        EXPECT_FALSE(o.open());
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].owner, nullptr);
        EXPECT_EQ(messages.shown[0].caption, QString::fromUtf8("Uyarı..."));
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8("%1 dosyası yok..!").arg(o.fileName));
        EXPECT_EQ(messages.shown[0].kind, 64);
        EXPECT_EQ(o.global(), nullptr);
        EXPECT_FALSE(QFileInfo::exists(path(o.fileName)));
    }
    // The formula-code opener must give up before it builds an index for a table that isn't there.
    EXPECT_FALSE(QFileInfo::exists(path("FEEDKODX.CDX")));
}

TEST_F(TableOpenersTest, OpenTableLandsInItsGlobalExclusivelyAndAgainAfterAReopen) {
    for (const Opener& o : openers()) {
        SCOPED_TRACE(o.fileName);
        makeTable(o.fileName);
        messages.clear();
        ASSERT_TRUE(o.open());
        EXPECT_TRUE(messages.shown.isEmpty());
        platform::DbfTable* server = o.global();
        ASSERT_NE(server, nullptr);
        EXPECT_TRUE(server->isOpen());
        EXPECT_FALSE(server->isShared());
        EXPECT_FALSE(server->isReadOnly());
        // The table has two records, so a freshly opened server must stand on one of them.
        EXPECT_FALSE(server->eof());
        // Exclusive: nobody else gets in.
        platform::DbfTable other;
        EXPECT_FALSE(other.open(path(o.fileName), platform::DbfShare::Shared));
        // Calling the opener again while the global still holds the server works.
        EXPECT_TRUE(o.open());
        EXPECT_TRUE(messages.shown.isEmpty());
    }
}

TEST_F(TableOpenersTest, FailedOpenShowsTheFailedOpenTextWithTheReason) {
    for (const Opener& o : openers()) {
        SCOPED_TRACE(o.fileName);
        makeTable(o.fileName);
        // A shared handle is enough to block the opener, which wants the file exclusively. It is
        // released at the end of each pass.
        platform::DbfTable holder;
        ASSERT_TRUE(holder.open(path(o.fileName), platform::DbfShare::Shared));
        messages.clear();
        EXPECT_FALSE(o.open());
        ASSERT_EQ(messages.shown.size(), 1);
        const QString prefix = QString::fromUtf8("%1 veri dosyası açılamadı! : ").arg(o.fileName);
        EXPECT_TRUE(messages.shown[0].text.startsWith(prefix)) << messages.shown[0].text.toStdString();
        // The text must be longer than the prefix, which shows that a reason follows it.
        EXPECT_GT(messages.shown[0].text.size(), prefix.size());
        EXPECT_EQ(messages.shown[0].caption, "Hata...");
        EXPECT_EQ(messages.shown[0].kind, 16);
        EXPECT_EQ(o.global(), nullptr);
    }
    // A damaged file gives the same message with the engine's reason.
    ASSERT_TRUE(testsupport::writeBytes(path("PVNBMDESC.DBF"), "bozuk"));
    messages.clear();
    EXPECT_FALSE(BMDATAFOPEN());
    ASSERT_EQ(messages.shown.size(), 1);
    // In the fixed prefix the file name is followed by a space, so the name with a colon can only
    // come from the appended reason.
    EXPECT_TRUE(messages.shown[0].text.contains("PVNBMDESC.DBF: "));
}

TEST_F(TableOpenersTest, ReadOnlyTableAndIndexFilesOfTheUserRootGetTheirWriteBitBack) {
    makeTable("PVNBMDESC.DBF");
    makeTable("PVNFEEDKOD.DBF");
    ASSERT_TRUE(FKDATAFOPEN());
    // The first open created the index file. The tables are let go here so that the later calls
    // open the files afresh with their write bits removed.
    resetOpenedTables();
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    for (const char* name : {"PVNBMDESC.DBF", "PVNFEEDKOD.DBF", "FEEDKODX.CDX"})
        ASSERT_TRUE(QFile::setPermissions(path(name), readOnly));
    EXPECT_TRUE(BMDATAFOPEN());
    EXPECT_TRUE(FKDATAFOPEN());
    EXPECT_TRUE(messages.shown.isEmpty());
    for (const char* name : {"PVNBMDESC.DBF", "PVNFEEDKOD.DBF", "FEEDKODX.CDX"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(QFile::permissions(path(name)) & QFile::WriteOwner);
    }
}

TEST_F(TableOpenersTest, WriteBitIsNotTouchedOutsideTheUserRoot) {
    // A second temporary folder, while the user root stays at the fixture's own, so the path lies
    // outside it.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath("PVNBMDESC.DBF");
    ASSERT_TRUE(platform::DbfTable::create(outside, {{"A", 'C', 1, 0}}));
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(outside, readOnly));
    makeTableWritable(outside);
    // No write flag may have come back, whether for owner, group or others.
    EXPECT_EQ(QFile::permissions(outside) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther), 0);
}

TEST_F(TableOpenersTest, FormulaCodeTableIsOrderedByItsIndexWhichIsRebuiltWhenMissingOrDamaged) {
    makeTable("PVNFEEDKOD.DBF");
    struct Case {
        const char* what;
        std::function<void()> prepare;
    };
    // The order matters: the first case leaves a rebuilt index behind, which the second then finds
    // in place and the third overwrites with bytes that are no index.
    const QList<Case> cases = {
        {"index missing", [&] { QFile::remove(path("FEEDKODX.CDX")); }},
        {"index present", [] {}},
        {"index damaged", [&] { testsupport::writeBytes(path("FEEDKODX.CDX"), "kırık"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before prepare, so the server from the previous case no longer holds the index
        // file when it is removed or overwritten.
        resetOpenedTables();
        c.prepare();
        ASSERT_TRUE(FKDATAFOPEN());
        EXPECT_TRUE(messages.shown.isEmpty());
        DBSERVERR& server = *openedTables().OFEEDKOD;
        EXPECT_EQ(server.order(), "FEED_KOD");
        EXPECT_EQ(server.fieldGet("FEED_KOD").toString().trimmed(), "A");  // first in index order
        EXPECT_TRUE(server.seek("B"));
        // "B" was appended first, so it is record 1 although it comes second in the index.
        EXPECT_EQ(server.recNo(), 1);
        EXPECT_TRUE(QFileInfo::exists(path("FEEDKODX.CDX")));
    }
}

TEST(TableOpenersLayoutTest, ReferenceMatrixFieldList) {
    const QList<platform::DbfField> fields = HKM_STRCREATE();
    ASSERT_EQ(fields.size(), 56);
    EXPECT_EQ(fields.first(), (platform::DbfField{"KOD", 'N', 5, 0}));
    EXPECT_EQ(fields[1], (platform::DbfField{"YM_ADI", 'C', 25, 0}));
    EXPECT_EQ(fields[2], (platform::DbfField{"FIATI", 'C', 11, 0}));
    EXPECT_EQ(fields[3], (platform::DbfField{"GRUBU", 'C', 11, 0}));
    EXPECT_EQ(fields.last(), (platform::DbfField{"VALIN", 'C', 11, 0}));
    // The first four fields are checked one by one above; this covers the other 52, at positions 4
    // to 55.
    for (int i = 4; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].type, 'C');
        EXPECT_EQ(fields[i].width, 11);
    }
    // A table can be made from it (names valid and distinct).
    QTemporaryDir dir;
    platform::DbfStatus status;
    EXPECT_TRUE(platform::DbfTable::create(dir.filePath("HKM.DBF"), fields, &status)) << status.description.toStdString();
}

}  // namespace

}  // namespace table_openers_test
}  // namespace
