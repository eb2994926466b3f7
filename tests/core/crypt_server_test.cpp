// Enciphering data server of the reference matrix and the start-up encipherment.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/program_state.h"
#include "core/tables/crypt_server.h"
#include "core/tables/table_openers.h"
#include "core/tables/table_server.h"
#include "platform/field_cipher.h"
#include "platform/settings_store.h"
#include "tests/common/program_folders.h"
#include "tests/common/test_support.h"

namespace {
namespace crypt_server_test {

namespace {

// KOD, YM_ADI, FIATI, STOKDA, GRUBU, then nutrients; AGIRLIK is field 9 (inside the sampled 8..15).
QList<platform::DbfField> matrixFields() {
    QList<platform::DbfField> f = {{"KOD", 'N', 5, 0}, {"YM_ADI", 'C', 25, 0}, {"FIATI", 'C', 11, 0},
                                   {"STOKDA", 'L', 1, 0}, {"GRUBU", 'C', 11, 0}};
    // Appended from position 6 on, so KM is field 6 and MET+SIST is field 15. AGIRLIK is one of
    // the plain fields although its neighbours are enciphered, so a loop over the nutrients has to
    // skip it wherever it checks for enciphered text.
    for (const char* n : {"KM", "HP", "SHP", "AGIRLIK", "BY-P", "HY", "HS", "HK", "ME_KA", "MET+SIST"})
        f.append({n, 'C', 11, 0});
    return f;
}

struct Row {
    int kod;
    QString name;
    QStringList texts;  // FIATI, GRUBU, then the ten nutrient fields (right-aligned numbers or blank)
    bool stock;
    bool deleted;
};

// The result is as wide as the 11-character fields, so a value compares equal after a write and a
// read without trimming: "12.5000" gets four leading blanks.
QString num(const char* text) { return QString(text).rightJustified(11); }

// The rows cover the cases where a round trip could lose something: Turkish letters, a negative
// number (BY-P of the first row), blank nutrients, both stock flags and a deleted record.
QList<Row> sampleRows() {
    const QString blank(11, ' ');
    return {
        {1, QString::fromUtf8("MISIR ŞEKER"), {num("12.5000"), "TAHIL", num("88.0000"), blank, num("0.3000"), num("1.0000"), num("-1.2000"), blank, blank, blank, blank, blank}, true, false},
        {2, QString::fromUtf8("SOYA KÜSPESİ"), {num("30.0000"), "KUSPE", num("89.0000"), num("44.0000"), blank, num("1.0000"), blank, blank, blank, blank, num("2400.0000"), num("0.6500")}, false, false},
        {3, "SILINMIS", {num("1.0000"), "DIGER", num("1.0000"), num("2.0000"), num("3.0000"), num("1.0000"), blank, blank, blank, blank, blank, blank}, true, true},
    };
}

// Gives each test a folder of its own as the user root, with an empty Temp_Data for the working
// copy and no table yet. A test calls writePlain() first, then REFMATCRYPT(), and reads the result
// through a server or as raw bytes.
class CryptServerTest : public ::testing::Test {
protected:
    ScopedProgramFolders programFolders;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        resetProgramState();
        resetOpenedTables();
        programFolders.userRoot(dir.path());
        QDir(dir.path()).mkpath("Temp_Data");
        path = dir.filePath("PVNREFMAT.DBF");
    }
    // Runs before the members are destroyed, so tables opened through the program's shared state
    // are reset while the temporary folder still exists.
    void TearDown() override {
        resetOpenedTables();
        resetProgramState();
    }
    // Writes the rows plain, through the engine.
    void writePlain(const QList<Row>& rows) {
        ASSERT_TRUE(platform::DbfTable::create(path, matrixFields()));
        // The table is local so that it is closed on return. REFMATCRYPT() reports a table that is
        // still open elsewhere instead of enciphering it, as the busy-table test shows.
        platform::DbfTable t;
        ASSERT_TRUE(t.open(path));
        for (const Row& r : rows) writeRow(t, r);
    }
    // The ASSERT macros return from this helper only, not from the test that called it; the test
    // goes on, marked as failed.
    static void writeRow(platform::DbfTable& t, const Row& r) {
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.fieldPut("KOD", r.kod));
        ASSERT_TRUE(t.fieldPut("YM_ADI", r.name));
        ASSERT_TRUE(t.fieldPut("STOKDA", r.stock));
        ASSERT_TRUE(t.fieldPut(3, r.texts[0]));
        ASSERT_TRUE(t.fieldPut(5, r.texts[1]));
        // The texts skip STOKDA and start with FIATI and GRUBU, which are put by position above.
        // From index 2 on the field is index + 4: texts[2] goes to KM (6), texts[11] to MET+SIST
        // (15).
        for (int i = 2; i < r.texts.size(); ++i) ASSERT_TRUE(t.fieldPut(4 + i, r.texts[i]));
        if (r.deleted) { ASSERT_TRUE(t.deleteRecord()); }
    }
    // After the start-up's enciphering: no box, and the server reads the rows as they were written.
    void expectReadBack(const QList<Row>& rows) {
        EXPECT_TRUE(messages.shown.isEmpty());
        CRYPTDBSERVER server(path, false, false);
        ASSERT_FALSE(server.status());
        expectRows(server, rows);
    }
    // Every value of the rows, read through the given field access.
    static void expectRows(platform::DbfTable& t, const QList<Row>& rows) {
        // Deleted records count too, and the walk below must visit them: the third sample row is
        // deleted and is still compared. Stopping here on a different count keeps rows[i] within
        // the list.
        ASSERT_EQ(t.recCount(), rows.size());
        int i = 0;
        for (t.goTop(); !t.eof(); t.skip(), ++i) {
            SCOPED_TRACE(i);
            const Row& r = rows[i];
            // A CRYPTDBSERVER comes in here as its base type, so the plain values match only if
            // the server's deciphering is reached through the DbfTable interface.
            EXPECT_EQ(t.fieldGet("KOD").toInt(), r.kod);
            // Character fields come back padded to their full width, so the expected name and
            // group are padded on the right. The numeric texts already have 11 characters and are
            // compared as they are.
            EXPECT_EQ(t.fieldGet("YM_ADI").toString(), r.name.leftJustified(25));
            EXPECT_EQ(t.fieldGet("STOKDA").toBool(), r.stock);
            EXPECT_EQ(t.fieldGet(3).toString(), r.texts[0]);
            EXPECT_EQ(t.fieldGet(5).toString(), r.texts[1].leftJustified(11));
            for (int k = 2; k < r.texts.size(); ++k) EXPECT_EQ(t.fieldGet(4 + k).toString(), r.texts[k]) << k;
            EXPECT_EQ(t.deleted(), r.deleted);
        }
    }
    QTemporaryDir dir;
    QString path;
    testsupport::RecordedMessages messages;
};

// Writes through each kind of call (by name, by position, upper-case and engine-style methods),
// reads back by several of them, then looks at the stored bytes. A route that skipped the cipher
// or applied it twice would show up as a wrong value or a wrong stored form.
TEST_F(CryptServerTest, ValuesPassTheCipherOnceOnEveryRoute) {
    // No rows, but the file and its field structure are created, which the server needs before it
    // can append.
    writePlain({});
    CRYPTDBSERVER server(path, false, false, "DBFCDX", {}, "TUNB");
    ASSERT_FALSE(server.status());
    EXPECT_EQ(server.plainFields(), (QStringList{"KOD", "STOKDA", "YM_ADI", "GRUBU", "AGIRLIK"}));
    ASSERT_TRUE(server.APPEND());
    // The call hands back the plain value it was given, not the enciphered text that goes to the
    // file.
    EXPECT_EQ(server.FIELDPUT("FIATI", num("12.5000")), QVariant(num("12.5000")));
    EXPECT_TRUE(server.FIELDPUT(2, QString::fromUtf8("MISIR")).isValid());  // by position: YM_ADI
    EXPECT_TRUE(server.NOIVARPUT("KM", num("88.0000")).isValid());
    // Three blanks go in and the field is stored as 11 blanks, not as enciphered padding. The raw
    // check further down relies on this.
    EXPECT_TRUE(server.fieldPut("HP", QString("   ")));
    // The lower-case name must match both the field and its entry in the plain-field list;
    // otherwise the raw check of AGIRLIK below would find enciphered text.
    EXPECT_TRUE(server.FIELDPUT("agirlik", num("1.0000")).isValid());
    EXPECT_TRUE(server.FIELDPUT("KOD", 7).isValid());
    // Unknown field: nothing written, nothing returned, no error raised.
    EXPECT_FALSE(server.FIELDPUT("YOK", "1").isValid());
    EXPECT_FALSE(server.FIELDGET("YOK").isValid());
    EXPECT_FALSE(server.FIELDGET(99).isValid());
    // Read back on every route.
    EXPECT_EQ(server.FIELDGET("FIATI").toString(), num("12.5000"));
    EXPECT_EQ(server.NOIVARGET("FIATI").toString(), num("12.5000"));
    EXPECT_EQ(server.fieldGet("KM").toString(), num("88.0000"));
    EXPECT_EQ(server.FIELDGET(2).toString(), QString::fromUtf8("MISIR").leftJustified(25));
    EXPECT_EQ(server.FIELDGET("HP").toString(), QString(11, ' '));
    EXPECT_EQ(server.FIELDGET("KOD").toInt(), 7);
    // As stored: plain fields plain, the others enciphered, blanks blank.
    EXPECT_EQ(server.rawGet(server.fieldPos("YM_ADI")).trimmed(), QByteArray("MISIR"));
    EXPECT_EQ(server.rawGet(server.fieldPos("AGIRLIK")), num("1.0000").toLatin1());
    EXPECT_EQ(server.rawGet(server.fieldPos("HP")), QByteArray(11, ' '));
    const QByteArray price = server.rawGet(server.fieldPos("FIATI"));
    EXPECT_NE(price, num("12.5000").toLatin1());
    EXPECT_TRUE(ISRMCRYPT(QString::fromLatin1(price).trimmed()));
    // A separate cipher with the same key, applied once to the raw bytes, must give back the whole
    // field including its leading blanks.
    EXPECT_EQ(platform::FieldCipher("TUNB").apply(price), num("12.5000").toLatin1());
    // Another plain-field list changes what is enciphered.
    server.NOENCRYPT({"FIATI"});
    // With FIATI listed as plain, the read returns the stored bytes untouched. Latin-1 maps each
    // byte to one character, so the comparison loses nothing.
    EXPECT_EQ(server.FIELDGET("FIATI").toString(), QString::fromLatin1(price));
    // Brings back a list without FIATI, so the same stored bytes are deciphered again.
    server.NOENCRYPTKEYS();
    EXPECT_EQ(server.FIELDGET("FIATI").toString(), num("12.5000"));
}

TEST(CryptServerSampleTest, SampleRecognition) {
    struct Case {
        const char* sample;
        bool enciphered;
    };
    // Digits, points, commas and a minus sign count as plain, even when several numbers run
    // together as in the first case (12.5000, 0.3000 and 1.2000). One letter or a slash is enough
    // to count as enciphered, and an empty sample does not count.
    const QList<Case> cases = {
        {"12.50000.30001.2000", false},
        {"", false},
        {"-1.20000.3000", false},  // a plain table with a negative value stays plain
        {"1,5", false},
        {"12.5A00", true},
        {"XKQBD", true},
        {"12/5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        EXPECT_EQ(ISRMCRYPT(QString::fromLatin1(c.sample)), c.enciphered);
    }
}

// A temporary folder on another file system than `folder`: in the first of the places that lies on one
// (/dev/shm is a file system in memory on every Linux system; the table's folder may lie there too, as
// TMPDIR names it). Null, and a failure of the running test, when none does.
std::unique_ptr<QTemporaryDir> folderOnAnotherFileSystem(const QString& folder) {
    struct stat here {};
    if (::stat(QFile::encodeName(folder).constData(), &here) != 0) {
        ADD_FAILURE() << "cannot read " << folder.toStdString();
        return nullptr;
    }
    const QStringList places = {QStringLiteral("/dev/shm"), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"), QDir::currentPath()};
    for (const QString& place : places) {
        // Each candidate is owned by this loop pass: one that lies on the same file system is
        // deleted before the next place is tried. The one returned belongs to the caller and
        // vanishes with the pointer.
        auto made = std::make_unique<QTemporaryDir>(place + QStringLiteral("/feedsuite-crypt-XXXXXX"));
        struct stat there {};
        // Two paths are on different file systems when their device numbers differ. The validity
        // check comes first, so stat is not asked about a folder that could not be made.
        if (made->isValid() && ::stat(QFile::encodeName(made->path()).constData(), &there) == 0 && there.st_dev != here.st_dev)
            return made;
    }
    ADD_FAILURE() << "none of " << places.join(QStringLiteral(", ")).toStdString() << " holds a folder on another file system than "
                  << folder.toStdString();
    return nullptr;
}

// The work folder on another file system (a link to a folder there): the enciphered copy cannot be
// renamed over the table, so its bytes take the table's place by the whole-file write, which keeps the
// table's mode, builds in a work file of its own and leaves none beside it.
TEST_F(CryptServerTest, ACopyOnAnotherFileSystemTakesTheTablesPlaceWithItsMode) {
    const std::unique_ptr<QTemporaryDir> elsewhere = folderOnAnotherFileSystem(dir.path());
    ASSERT_NE(elsewhere, nullptr);
    // The fixture has already made Temp_Data as a real folder; it has to go before a link can take
    // its name.
    ASSERT_TRUE(QDir(dir.filePath("Temp_Data")).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere->path(), dir.filePath("Temp_Data")));
    const QList<Row> rows = sampleRows();
    writePlain(rows);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // The fixed work name of earlier versions, another program's file: left alone.
    const QString other = path + QStringLiteral(".new");
    ASSERT_TRUE(testsupport::writeBytes(other, "another program's copy"));
    // Taken after the foreign file is written, so the later comparison expects the table and that
    // file and nothing more. Hidden files are listed as well, to catch a work file whose name
    // starts with a dot.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    REFMATCRYPT();
    expectReadBack(rows);
    {
        platform::DbfTable raw;
        ASSERT_TRUE(raw.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
        ASSERT_TRUE(raw.goTop());
        // A plain DbfTable does not decipher, so this sees the text as it lies on disk.
        EXPECT_TRUE(ISRMCRYPT(raw.textGet(3).trimmed())) << "the price is enciphered on disk";
    }
    // The mask keeps Qt's owner, group and other bits and drops the "user" bits, which describe
    // the access of whoever runs the test and not the file's mode.
    EXPECT_EQ(QFile::permissions(path) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(testsupport::readBytes(other), "another program's copy");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before) << "no work file beside the table";
    EXPECT_EQ(QDir(elsewhere->path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "the copy is removed";
}

TEST_F(CryptServerTest, StartUpCheckEnciphersAPlainTableOnceAndKeepsEveryValue) {
    const QList<Row> rows = sampleRows();
    writePlain(rows);
    REFMATCRYPT();
    expectReadBack(rows);
    // Raw: KOD, YM_ADI, STOKDA, GRUBU and AGIRLIK plain, price and nutrients enciphered.
    {
        platform::DbfTable raw;
        ASSERT_TRUE(raw.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
        int i = 0;
        for (raw.goTop(); !raw.eof(); raw.skip(), ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(raw.fieldGet("KOD").toInt(), rows[i].kod);
            EXPECT_EQ(raw.fieldGet("YM_ADI").toString().trimmed(), rows[i].name);
            EXPECT_EQ(raw.fieldGet("GRUBU").toString().trimmed(), rows[i].texts[1]);
            EXPECT_EQ(raw.fieldGet("AGIRLIK").toString(), num("1.0000"));
            // These are FIATI and the nutrients without AGIRLIK (9). Outside FIATI the text index
            // is the position less 4, so field 10 is compared with texts[6].
            for (int pos : {3, 6, 7, 8, 10, 11, 12, 13, 14, 15}) {
                const QString stored = raw.textGet(pos);
                const QString plain = pos == 3 ? rows[i].texts[0] : rows[i].texts[pos - 4];
                if (plain.trimmed().isEmpty()) EXPECT_EQ(stored, plain) << pos;
                else EXPECT_TRUE(ISRMCRYPT(stored.trimmed())) << pos << " " << stored.toStdString();
            }
        }
    }
    // Running again changes nothing.
    const QByteArray once = testsupport::readBytes(path);
    REFMATCRYPT();
    // Compared byte by byte: a second run that took the table for a plain one would encipher it
    // again and change the file.
    EXPECT_EQ(testsupport::readBytes(path), once);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Temp_Data/PVNREFMAT.DBF")));
}

TEST_F(CryptServerTest, EmptyFirstSampleLooksFurtherAndAnEmptyTableIsLeftAlone) {
    const QString blank(11, ' ');
    QList<Row> rows = sampleRows();
    // The blank row becomes record 1, so the check finds no sample there. Its name and group do
    // hold letters, but those fields are stored plain and must not decide the matter.
    rows.prepend({9, "BOS", {blank, "BOS", blank, blank, blank, blank, blank, blank, blank, blank, blank, blank}, false, false});
    writePlain(rows);
    REFMATCRYPT();  // enciphers: record 2 gives the sample
    const QByteArray enciphered = testsupport::readBytes(path);
    {
        platform::DbfTable raw;
        ASSERT_TRUE(raw.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly));
        ASSERT_TRUE(raw.goTo(2));
        EXPECT_TRUE(ISRMCRYPT(raw.textGet(3).trimmed()));
    }
    {
        CRYPTDBSERVER server(path, false, false);
        expectRows(server, rows);
    }
    REFMATCRYPT();  // must not take the blank first record for a plain table
    EXPECT_EQ(testsupport::readBytes(path), enciphered);

    // No sample anywhere: left alone.
    writePlain({rows.first()});
    // The table now holds one record without numbers, so nothing tells plain from enciphered; the
    // next case has no records at all. Both must stay byte for byte the same and raise no box.
    const QByteArray noSample = testsupport::readBytes(path);
    REFMATCRYPT();
    EXPECT_EQ(testsupport::readBytes(path), noSample);
    writePlain({});
    const QByteArray empty = testsupport::readBytes(path);
    REFMATCRYPT();
    EXPECT_EQ(testsupport::readBytes(path), empty);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(CryptServerTest, MissingOrBusyTableIsReportedAndNothingChanges) {
    // The fixture has made no table yet. Exactly one box is expected, and the check must not
    // create the file it misses.
    REFMATCRYPT();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, QString::fromUtf8("Uyarı..."));
    EXPECT_EQ(messages.shown[0].text, QString::fromUtf8("PVNREFMAT.DBF dosyası yok..!"));
    EXPECT_EQ(messages.shown[0].kind, 64);
    EXPECT_FALSE(QFileInfo::exists(path));

    writePlain(sampleRows());
    const QByteArray before = testsupport::readBytes(path);
    platform::DbfTable holder;
    // Even a shared open by another holder is enough to stop the enciphering, which therefore
    // needs the table for itself.
    ASSERT_TRUE(holder.open(path, platform::DbfShare::Shared));
    messages.clear();
    REFMATCRYPT();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QString::fromUtf8("PVNREFMAT.DBF veri dosyası açılamadı: ")));
    EXPECT_EQ(messages.shown[0].caption, "Hata...");
    EXPECT_EQ(testsupport::readBytes(path), before);
}

TEST_F(CryptServerTest, CancelledAppendLeavesTheOriginalIntact) {
    writePlain(sampleRows());
    const QByteArray before = testsupport::readBytes(path);
    // In the DBF header the length of the header is at byte 8 and that of a record at byte 10,
    // both 16-bit little-endian.
    const int headerLength = qFromLittleEndian<quint16>(before.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(before.constData() + 10);

    // Time that moves only when the retry sleeps.
    struct Clock : AppendRetryClock {
        qint64 elapsedMs() override { return now; }
        void sleepMs(int ms) override { now += ms; }
        qint64 now = 0;
    } clock;
    // The installed clock is a local object, so it has to be taken out again before the test ends.
    AppendRetryClock::install(&clock);
    // Set before the run, because the box is answered while REFMATCRYPT() is still working.
    messages.answer(platform::mb::IdCancel);
    // The copy may grow to two records; the third append fails (file size limit) until cancelled.
    auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit previous;
    getrlimit(RLIMIT_FSIZE, &previous);
    struct rlimit limit = previous;
    // Room for the header, two records and one more byte, so the third of the three sample rows
    // does not fit. Only the soft limit is lowered, which lets the old value be put back
    // afterwards. The signal is ignored above because its default action would end the process
    // instead of failing the write.
    limit.rlim_cur = static_cast<rlim_t>(headerLength + 2 * recordLength + 1);
    setrlimit(RLIMIT_FSIZE, &limit);
    REFMATCRYPT();
    // The limit, the signal handler and the clock are restored before the first ASSERT, which
    // could otherwise leave the test early and pass them on to later tests.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);
    AppendRetryClock::install(nullptr);

    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QString::fromUtf8("Kayıt Ekleme:")));
    // The box appears only after more than five seconds of retries, counted on the fake clock, so
    // the test does not wait for them.
    EXPECT_GT(clock.now, 5000);
    EXPECT_EQ(testsupport::readBytes(path), before);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Temp_Data/PVNREFMAT.DBF")));
    // The next start enciphers it.
    messages.clear();
    REFMATCRYPT();
    EXPECT_TRUE(messages.shown.isEmpty());
    CRYPTDBSERVER server(path, false, false);
    expectRows(server, sampleRows());
}

TEST_F(CryptServerTest, KeyComesFromTheSettings) {
    platform::SettingsStore store(platform::SettingsRoot::LocalMachine);
    ASSERT_EQ(store.writeString(QString::fromLatin1(platform::kSettingsKey), platform::FieldCipher::kKeyValueName, "BASKA"),
              platform::settings_error::Success);
    writePlain(sampleRows());
    REFMATCRYPT();
    // Removed as soon as the enciphering is done, so that the server opened below without a key,
    // and later tests, do not pick it up.
    store.deleteValue(QString::fromLatin1(platform::kSettingsKey), platform::FieldCipher::kKeyValueName);
    // The key is passed directly and equals the one that was in the settings, so correct values
    // here prove that REFMATCRYPT() used the stored key.
    CRYPTDBSERVER withOther(path, true, true, "DBFCDX", {}, "BASKA");
    expectRows(withOther, sampleRows());
    withOther.close();
    CRYPTDBSERVER withDefault(path, true, true);
    ASSERT_TRUE(withDefault.goTop());
    // The counter-check: without that key the price must not come out right, or the test above
    // would prove nothing about the key.
    EXPECT_NE(withDefault.FIELDGET("FIATI").toString(), sampleRows()[0].texts[0]);
}

TEST_F(CryptServerTest, OpenerGivesTheEncipheringServer) {
    writePlain(sampleRows());
    REFMATCRYPT();
    ASSERT_TRUE(RMDATAFOPEN());
    // The server stays owned by the opened tables; the reference is good until TearDown() resets
    // them.
    CRYPTDBSERVER& server = *openedTables().OREFMAT;
    expectRows(server, sampleRows());
}

}  // namespace

TEST_F(CryptServerTest, TheEncipheredTableKeepsTheModeOfThePlainOneWhateverTheUmask) {
    // Each mask would take bits from a file newly created with mode 0664: 077 leaves 0600 and 022
    // leaves 0644. The expected 0664 therefore shows that the mode is carried over explicitly.
    for (const mode_t mask : {mode_t(077), mode_t(022)}) {
        SCOPED_TRACE(mask);
        const mode_t previous = ::umask(mask);
        writePlain(sampleRows());
        // Unlike file creation, chmod ignores the umask, so the plain table really starts with
        // this mode in both passes.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);
        REFMATCRYPT();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        ::umask(previous);
        EXPECT_EQ(st.st_mode & 07777, mode_t(0664));
        CRYPTDBSERVER server(path, false, false);
        EXPECT_TRUE(server.keyFits()) << "enciphered";
        // The two reads of FIATI differ only if the file holds enciphered text, which rules out
        // that the mode was kept merely because the table was left alone.
        EXPECT_NE(server.rawGet(3), server.fieldGet(3).toString().toLatin1()) << "stored enciphered";
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

}  // namespace crypt_server_test
}  // namespace
