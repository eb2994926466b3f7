/*
 * Drives the update window, FTPWIN, through clicks, menu commands and direct calls against a local
 * UpdateServer, and checks what a user and the disk would show afterwards. The fixture gives a
 * test its own temporary folders and settings; a test puts files on the server, starts it, then
 * has connectedWindow() build a window on its address, in that order because the port is known
 * only after the start. Message boxes are recorded instead of shown, so their captions and texts
 * can be compared. The checks follow straight after a click or call, so a transfer has to be over
 * when that returns.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "../common/active_window.h"
#include "../common/file_size_limit.h"
#include "../common/test_support.h"
#include "platform/settings_store.h"
#include "tests/common/wait_until.h"
#include "update/ftp_window.h"
#include "update_server.h"

namespace {
namespace update_download_test {

using testsupport::UpdateServer;
using update::FTPWIN;

namespace {

// The name the single mix variant looks for; the multi mix variant uses PVN_Dod28-setup-MB.exe, as
// the table in CurrencyByDates shows.
const QString kSetup = QStringLiteral("PVN_Dod28-setup.exe");

// The bytes run 5, 18, 31 and so on, wrapping at 256 (index 20 gives 265, stored as 9). As 13 is
// odd, 256 bytes in a row hold all byte values, zero and line ends included, so a text conversion
// or a lost piece shows up in a comparison.
QByteArray pattern(int size) {
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) data[i] = char((i * 13 + 5) % 256);
    return data;
}

// A file that can't be opened gives the same empty array as an empty file; where that difference
// matters, a test also looks at the file's existence or permissions.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The date is set after the flush, since data still in the buffer would be written later and move
// the modification time to now. A short write or a date that can't be set returns false.
bool writeFile(const QString& path, const QByteArray& data, const QDateTime& modified) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size()) return false;
    f.flush();
    return f.setFileTime(modified, QFileDevice::FileModificationTime);
}

// The settings point into temp_, which is deleted with the fixture, so tests share no local files
// through it.
class UpdateDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        // Goes before readUpdateSettings() below, so a file left by an earlier test is gone by
        // then. The result is ignored because there may be none.
        QFile::remove(QDir(platform::SettingsStore::userFolder()).filePath("PVNFTP.INI"));
        programs_ = temp_.filePath("programs");
        QDir().mkpath(programs_);
        settings_ = update::readUpdateSettings();
        // From here on the values that matter to the tests replace what was read. The server
        // address is left to connectedWindow().
        settings_.localFolder = temp_.filePath("PVN-Setup");
        settings_.caFile = testsupport::fixturePath("test_ca.pem");
        settings_.user = UpdateServer::user();
        settings_.password = UpdateServer::password();
        settings_.waitSeconds = 3;
        QDir().mkpath(settings_.localFolder);
    }
    QString local(const QString& name = kSetup) const { return QDir(settings_.localFolder).filePath(name); }
    // Files of the local folder other than the setup program (temporary files left behind).
    QStringList strayFiles() const {
        // Hidden files are listed too, so that a temporary file whose name starts with a dot is
        // counted.
        QStringList names = QDir(settings_.localFolder).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(kSetup);
        return names;
    }
    // A window connected by clicks (ticking "HTTP Kullan" first for HTTPS).
    std::unique_ptr<FTPWIN> connectedWindow(const UpdateServer& server, bool http) {
        // The server must be running already: before start() its port is 0. Any failed step below
        // returns null, which callers have to check before using the window.
        settings_.server = server.address();
        auto w = std::make_unique<FTPWIN>(nullptr, update::singleMixVariant(programs_), settings_);
        if (!testsupport::showAsActiveWindow(w.get())) return nullptr;
        // A check box reacts to its indicator and label, not to the empty space beside them, so
        // the click goes near the left edge at half height rather than to the centre.
        if (http) QTest::mouseClick(w->USEHTTP, Qt::LeftButton, {}, QPoint(4, w->USEHTTP->height() / 2));
        // Catches a click that missed, and also a box that was ticked from the start when plain
        // FTPS is wanted.
        if (w->USEHTTP->isChecked() != http) return nullptr;
        QTest::mouseClick(w->FTPCONNECT_, Qt::LeftButton);
        if (!w->ONLINE()) return nullptr;
        return w;
    }

    QTemporaryDir temp_;
    QString programs_;
    update::UpdateSettings settings_;
};

}  // namespace

// The currency check, from fixture files of chosen dates and a fake remote listing.
TEST_F(UpdateDownloadTest, CurrencyByDates) {
    // Noon leaves room on both sides: the table's shifts of one and two hours back give 11:00 and
    // 10:00, still the same day.
    const QDateTime remote(QDate(2024, 5, 10), QTime(12, 0));
    struct Case {
        const char* name;
        bool multi;
        const char* program;        // binary beside the running program, "" for none
        QDateTime programDate;
        QDateTime localDate;        // invalid: no local copy
        bool remoteEntry;
        bool current;
        QString message;
    };
    const QString folder = QDir::toNativeSeparators(settings_.localFolder);
    // The rows fix these rules: dates count by day, so a program from 11:00 is current against an
    // entry from 12:00; without a local copy even a program five days newer is not current; a
    // program file whose name differs in case doesn't count; and with no remote entry the answer
    // is "current", with a message saying so. The message stays empty when the program itself
    // decides or an update is due.
    const QList<Case> cases = {
        {"no local copy", false, "Ruduva_Rir28", remote.addDays(5), {}, true, false, ""},
        {"program of the same day", false, "Ruduva_Rir28", remote.addSecs(-3600), remote.addDays(-30), true, true, ""},
        {"local copy of the same day", false, "Ruduva_Rir28", remote.addDays(-3), remote.addSecs(-7200), true, true,
         folder + "/PVN_Dod28-setup.exe kur dosyası güncel..."},
        {"local copy newer, multi mix", true, "Pelvan_Riz10", remote.addDays(-3), remote.addDays(2), true, true,
         folder + "/PVN_Dod28-setup-MB.exe kur dosyası güncel..."},
        {"program name in other case", false, "ruduva_rir28", remote.addDays(5), remote.addDays(-1), true, false, ""},
        {"both older", false, "Ruduva_Rir28", remote.addDays(-1), remote.addDays(-1), true, false, ""},
        {"no remote entry", false, "Ruduva_Rir28", remote.addDays(-1), remote.addDays(-1), false, true,
         "Sunucuda PVN_Dod28-setup.exe kur dosyası bulunamadı..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are emptied for each row, otherwise a program or setup file of the row
        // before would take part in the decision.
        QDir(programs_).removeRecursively();
        QDir(settings_.localFolder).removeRecursively();
        QDir().mkpath(programs_);
        QDir().mkpath(settings_.localFolder);
        const update::UpdateVariant variant =
            c.multi ? update::multiMixVariant(programs_) : update::singleMixVariant(programs_);
        if (*c.program) { ASSERT_TRUE(writeFile(QDir(programs_).filePath(c.program), "elf", c.programDate)); }
        if (c.localDate.isValid()) { ASSERT_TRUE(writeFile(local(variant.SETUPFILE), "eski", c.localDate)); }
        // Built after the files are written, because the window fills its local list on
        // construction.
        FTPWIN w(nullptr, variant, settings_);
        if (c.remoteEntry) {
            // Fills the remote list by hand, so no server is needed, and makes its single entry,
            // number 1, the current one.
            w.FILEBOX->FILLUSING({{variant.SETUPFILE, qint64(10), remote.date(), "12:00:00", ""}});
            w.FILEBOX->CURRENTITEMNO(1);
        }
        QString message;
        EXPECT_EQ(w.GUNCELMI(&message), c.current);
        EXPECT_EQ(message, c.message);
    }
}

// The first half uses a window that never connected: fetching and sending must both stop with one
// box. The second half connects, but the installed program is newer than the remote file.
TEST_F(UpdateDownloadTest, OfflineFetchSaysSoAndCurrentProgramIsNotFetched) {
    testsupport::RecordedMessages boxes;
    FTPWIN w(nullptr, update::singleMixVariant(programs_), settings_);
    EXPECT_FALSE(w.FTPGETFILE());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, "Hata...");
    EXPECT_EQ(boxes.shown[0].text, "Bağlantı kurulamadı...");
    boxes.clear();
    w.FTPPUTFILE();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Bağlantı kurulamadı...");

    UpdateServer server("ftps");
    const QDateTime remote = QDateTime::currentDateTime().addDays(-10);
    ASSERT_TRUE(server.putFile("lrkosa_ghje/" + kSetup, pattern(300), remote));
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // One minute newer than the server's file makes the program current. The local copy, five days
    // older than the remote one, must exist as well, since a missing copy alone would count as not
    // current.
    ASSERT_TRUE(writeFile(QDir(programs_).filePath("Ruduva_Rir28"), "elf", remote.addSecs(60)));
    ASSERT_TRUE(writeFile(local(), "eski", remote.addDays(-5)));
    boxes.clear();
    auto window = connectedWindow(server, false);
    ASSERT_TRUE(window);
    QTest::mouseClick(window->FTPGUNCELLE_, Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, "Uyarı...");
    EXPECT_EQ(boxes.shown[0].text, "Programınız güncel...");
    // The old content proves that no transfer took place; the remote file holds 300 pattern bytes.
    EXPECT_EQ(readAll(local()), "eski");
}

struct DownloadCase {
    const char* mode;
    int size;
    // When true, a second file named like the setup program plus ".sha256" is put on the server.
    bool sidecar;
};
// "ftps_5000", "https_7300_sha256": the server's mode, the file's size, and whether a checksum is offered.
void PrintTo(const DownloadCase& c, std::ostream* os) {
    *os << c.mode << '_' << c.size << (c.sidecar ? "_sha256" : "");
}

class UpdateDownloads : public UpdateDownloadTest, public ::testing::WithParamInterface<DownloadCase> {};

// Runs one complete fetch from the remote list's menu. The local folder starts empty, so the setup
// program is due whatever its date.
TEST_P(UpdateDownloads, FetchesTheSetupProgramIntact) {
    const DownloadCase& p = GetParam();
    testsupport::RecordedMessages boxes;
    UpdateServer server(p.mode);
    const QByteArray data = pattern(p.size);
    ASSERT_TRUE(server.putFile("lrkosa_ghje/" + kSetup, data, QDateTime::currentDateTime().addDays(-1)));
    if (p.sidecar) {
        // The line has the form that sha256sum prints: hex digest, two spaces, file name, line
        // end.
        ASSERT_TRUE(server.putFile("lrkosa_ghje/" + kSetup + ".sha256",
                                   QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex() + "  " +
                                       kSetup.toUtf8() + "\n"));
    }
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    auto w = connectedWindow(server, QString(p.mode) == "https");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->LOCALBOX->topLevelItemCount(), 0);

    // The bar's range is noted at each change of value, because by the time the command returns
    // the bar has been cleared and the transfer's range may no longer be readable.
    QSet<QPair<int, int>> ranges;
    int steps = 0;
    QObject::connect(w->FTPBAR(), &QProgressBar::valueChanged, [&](int) {
        ranges.insert({w->FTPBAR()->minimum(), w->FTPBAR()->maximum()});
        ++steps;
    });
    // The remote list's context menu: "&Günceli Al...".
    ASSERT_EQ(w->FILEBOX->CURRENTITEMNO(), 1);
    EXPECT_TRUE(w->fileBoxMenu()->chooseCommand(23670));

    // One step for each full 2500 bytes plus two: 5000 and 7300 bytes both give a maximum of 4, an
    // empty file gives 2.
    const QPair<int, int> expected{1, p.size / 2500 + 2};
    EXPECT_TRUE(ranges.contains(expected));
    // Zero lies below the transfer's minimum of 1, so the bar is back at rest.
    EXPECT_EQ(w->FTPBAR()->value(), 0);
    EXPECT_EQ(readAll(local()), data);
    // The User bits describe the account running the test and are masked out. What remains must be
    // exactly 0644; a file left with the owner-only access usual for temporary files would fail
    // here.
    const QFile::Permissions mode = QFile::permissions(local());
    EXPECT_EQ(mode & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_EQ(w->FTPSTATUS()->text(), "Dosya alındı");
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, "Durum...");
    EXPECT_EQ(boxes.shown[0].text, "Programdan çıktıktan sonra, <" + QDir::toNativeSeparators(settings_.localFolder) +
                                       "> dizinine geçip,\r\nindirilen <Setup> programını çalıştırarak programı yeniden kurunuz...");
    EXPECT_EQ(w->LOCALBOX->topLevelItemCount(), 1);
    // Also covers the checksum file, which must not stay in the local folder.
    EXPECT_TRUE(strayFiles().isEmpty());
    EXPECT_FALSE(w->busy());
}

// The sizes cover an exact multiple of the 2500-byte step, an empty file, and one with a remainder
// that also has a checksum. PrintToStringParamName() takes the test names from PrintTo() above, so
// its output has to be limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Servers, UpdateDownloads,
                         ::testing::Values(DownloadCase{"ftps", 5000, false}, DownloadCase{"ftps", 0, false},
                                           DownloadCase{"ftps", 7300, true}, DownloadCase{"https", 5000, false},
                                           DownloadCase{"https", 0, false}, DownloadCase{"https", 7300, true}),
                         ::testing::PrintToStringParamName());

// Each fault ends with the error box and the status text, no closing instruction, the old copy
// untouched and no temporary file left.
class UpdateDownloadFaults : public UpdateDownloadTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UpdateDownloadFaults, EveryFaultKeepsTheOldCopy) {
    const QString mode = GetParam();
    const bool http = mode == "https";
    const QByteArray data = pattern(6000);
    // A well-formed digest, but of other data, so it is the comparison that fails and not the
    // reading of it.
    const QByteArray wrongDigest = QCryptographicHash::hash("anders", QCryptographicHash::Sha256).toHex();
    enum Fault { Drop, WrongSize, WrongChecksum, LocalWriteFails, ServerGone };
    const QList<QPair<Fault, QStringList>> faults = {
        {Drop, {"--drop-after", "2500"}},
        {WrongSize, {"--size-delta", "7"}},
        {WrongChecksum, {}},
        {LocalWriteFails, {}},
        {ServerGone, {}},
    };
    // Server, window and recorded boxes are new for each fault, so the count of one box below
    // belongs to that fault alone.
    for (const auto& [fault, extra] : faults) {
        SCOPED_TRACE(int(fault));
        testsupport::RecordedMessages boxes;
        // Thirty days old against yesterday's remote file, so the click leads to a transfer and
        // not to the "Programınız güncel..." box.
        ASSERT_TRUE(writeFile(local(), "eski kopya", QDateTime::currentDateTime().addDays(-30)));
        UpdateServer server(mode, extra);
        ASSERT_TRUE(server.putFile("lrkosa_ghje/" + kSetup, data, QDateTime::currentDateTime().addDays(-1)));
        if (fault == WrongChecksum) { ASSERT_TRUE(server.putFile("lrkosa_ghje/" + kSetup + ".sha256", wrongDigest + "\n")); }
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        auto w = connectedWindow(server, http);
        ASSERT_TRUE(w);
        ASSERT_EQ(w->LOCALBOX->topLevelItemCount(), 1);
        // Stopped after the connection was made: the window still counts itself online and meets
        // the loss during the fetch.
        if (fault == ServerGone) server.stop();
        {
            // The pointer is declared outside the condition so that the limit lasts through the
            // click and ends at the closing brace, before the next round writes its files. 1000 is
            // well under the 6000 bytes to be stored.
            std::unique_ptr<testsupport::FileSizeLimit> limit;
            if (fault == LocalWriteFails) limit = std::make_unique<testsupport::FileSizeLimit>(1000);
            QTest::mouseClick(w->FTPGUNCELLE_, Qt::LeftButton);
        }
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.shown[0].caption.startsWith("FTP hatası ")) << boxes.shown[0].caption.toStdString();
        EXPECT_FALSE(boxes.shown[0].text.isEmpty());
        // The local write failure has a fixed code; for the other faults the prefix and a
        // non-empty text are enough.
        if (fault == LocalWriteFails) { EXPECT_EQ(boxes.shown[0].caption, "FTP hatası 12016"); }
        EXPECT_EQ(w->FTPSTATUS()->text(), "Dosya PVN_Dod28-setup.exe alınamıyor");
        EXPECT_EQ(readAll(local()), "eski kopya");
        EXPECT_TRUE(strayFiles().isEmpty()) << strayFiles().join(",").toStdString();
        EXPECT_EQ(w->FTPBAR()->value(), 0);
        EXPECT_FALSE(w->busy());
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, UpdateDownloadFaults, ::testing::Values("ftps", "https"),
                         [](const auto& info) { return std::string(info.param); });

// A server that lists the setup program with its size and then sends more: the transfer stops as soon
// as more than the listed size has arrived, the partial file is removed and the client's error box
// says why; the old copy stays.
TEST_F(UpdateDownloadTest, AServerSendingMoreThanItListedIsCutOff) {
    // The size appears in the expected text as "(1000 bayt)", so the two have to change together.
    const QByteArray data = pattern(1000);
    struct Case {
        const char* mode;
        QStringList extra;
        const char* text;  // the start of the box's text
    };
    const QList<Case> cases = {
        {"https", {"--endless", "unannounced"}, "Sunucu, dosyanın listelenen boyundan (1000 bayt) fazlasını gönderiyor"},
        {"https", {"--endless", "announced"}, "Sunucu, dosyanın listelenen boyundan (1000 bayt) fazlasını gönderiyor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra.join(' ').toStdString());
        testsupport::RecordedMessages boxes;
        ASSERT_TRUE(writeFile(local(), "eski kopya", QDateTime::currentDateTime().addDays(-30)));
        UpdateServer server(QString::fromLatin1(c.mode), c.extra);
        ASSERT_TRUE(server.putFile("lrkosa_ghje/" + kSetup, data, QDateTime::currentDateTime().addDays(-1)));
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        auto w = connectedWindow(server, QString::fromLatin1(c.mode) == "https");
        ASSERT_TRUE(w);
        QTest::mouseClick(w->FTPGUNCELLE_, Qt::LeftButton);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].caption, "FTP hatası 12030");
        // The literal is UTF-8 with Turkish letters and is decoded as such. It is compared as a
        // prefix, so the box may go on after it.
        EXPECT_TRUE(boxes.shown[0].text.startsWith(QString::fromUtf8(c.text))) << boxes.shown[0].text.toStdString();
        EXPECT_EQ(w->FTPSTATUS()->text(), "Dosya PVN_Dod28-setup.exe alınamıyor");
        EXPECT_EQ(readAll(local()), "eski kopya");
        EXPECT_TRUE(strayFiles().isEmpty()) << strayFiles().join(",").toStdString();
        EXPECT_FALSE(w->busy());
        {
            // The server noticed the client stop after a few of its writes, not after gigabytes.
            w.reset();
            // The server writes its log in its own process, so the line may come some time after
            // the window is gone. Destroying the window first drops the client's side.
            EXPECT_EVENTUALLY(server.log().contains("SENT "));
            const QString log = server.log();
            const qsizetype at = log.indexOf("SENT ");
            ASSERT_GE(at, 0) << log.toStdString();
            // Skips the five characters of "SENT " and reads to the line end, so "SENT 70000"
            // gives 70000. The bound is 64 * 1048576 = 67108864.
            EXPECT_LT(log.mid(at + 5).section('\n', 0, 0).toLongLong(), 64LL << 20) << log.toStdString();
        }
    }
}

// Calls GETLOWLEVEL() directly, as these names are to be refused even if they get past the lists.
TEST_F(UpdateDownloadTest, NamesThatLeaveTheFolderNeverBecomeLocalPaths) {
    UpdateServer server("ftps");
    ASSERT_TRUE(server.putFile("lrkosa_ghje/" + kSetup, pattern(10)));
    // A second copy one level above lrkosa_ghje gives "../" plus the setup name a real remote
    // file, so a missing file can't be what makes that name fail.
    ASSERT_TRUE(server.putFile(kSetup, pattern(10)));
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    auto w = connectedWindow(server, false);
    ASSERT_TRUE(w);
    for (const QString& name : QStringList{"../" + kSetup, "x/" + kSetup, settings_.localFolder + "/" + kSetup, "kotu.exe"}) {
        EXPECT_FALSE(w->GETLOWLEVEL(name, 10)) << name.toStdString();
        EXPECT_EQ(w->FTPSTATUS()->text(), "Dosya " + name + " alınamıyor");
    }
    // This is where "../" would lead from the local folder, which lies directly in temp_. The next
    // check covers the absolute name, which points to local() itself.
    EXPECT_FALSE(QFile::exists(temp_.filePath(kSetup)));
    EXPECT_FALSE(QFile::exists(local()));
    EXPECT_TRUE(QDir(temp_.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
}

// Needs no server: the local list is filled and its first entry is current as soon as the window
// exists. The command must remove both the file and its entry.
TEST_F(UpdateDownloadTest, DeletingTheLocalCopyFromItsContextMenu) {
    ASSERT_TRUE(writeFile(local(), "eski", QDateTime::currentDateTime()));
    FTPWIN w(nullptr, update::singleMixVariant(programs_), settings_);
    ASSERT_EQ(w.LOCALBOX->CURRENTITEMNO(), 1);
    EXPECT_TRUE(w.localBoxMenu()->chooseCommand(23705));
    EXPECT_FALSE(QFile::exists(local()));
    EXPECT_EQ(w.LOCALBOX->topLevelItemCount(), 0);
}

// Three rounds share the local file and the recorded boxes: a successful upload, one by a user
// without write rights, and the operations that HTTP doesn't offer.
TEST_F(UpdateDownloadTest, UploadsLandOrReportTheirFailure) {
    testsupport::RecordedMessages boxes;
    const QByteArray data = pattern(5200);
    ASSERT_TRUE(writeFile(local(), data, QDateTime::currentDateTime()));
    {
        UpdateServer server("ftps");
        // putFile() makes the parent folder, so this empty file ensures that lrkosa_ghje exists
        // before the upload.
        ASSERT_TRUE(server.putFile("lrkosa_ghje/bos.txt", ""));
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        auto w = connectedWindow(server, false);
        ASSERT_TRUE(w);
        w->FTPPUTFILE();
        EXPECT_EQ(readAll(QDir(server.root()).filePath("lrkosa_ghje/" + kSetup)), data);
        EXPECT_EQ(w->FTPSTATUS()->text(), "Dosya gönderildi!");
        // Success is reported in the status text alone. The next round relies on this, as it
        // expects exactly one box without clearing the list first.
        EXPECT_TRUE(boxes.shown.isEmpty());
        EXPECT_EQ(w->FILEBOX->topLevelItemCount(), 1);  // the remote list was refilled
    }
    {
        UpdateServer server("ftps", {"--readonly-user", "salt"});
        ASSERT_TRUE(server.putFile("lrkosa_ghje/bos.txt", ""));
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        // Must match the name given to the server above and be set before connectedWindow() builds
        // the window. The last round puts the usual user back.
        settings_.user = "salt";
        auto w = connectedWindow(server, false);
        ASSERT_TRUE(w);
        w->FTPPUTFILE();
        EXPECT_EQ(w->FTPSTATUS()->text(), "Dosya gönderilemedi!");
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.shown[0].caption.startsWith("FTP hatası ")) << boxes.shown[0].caption.toStdString();
        EXPECT_FALSE(QFile::exists(QDir(server.root()).filePath("lrkosa_ghje/" + kSetup)));
    }
    {
        boxes.clear();
        UpdateServer server("https");
        ASSERT_TRUE(server.putFile("lrkosa_ghje/bos.txt", ""));
        ASSERT_TRUE(server.start()) << server.error().toStdString();
        settings_.user = UpdateServer::user();
        auto w = connectedWindow(server, true);
        ASSERT_TRUE(w);
        // The four members must have the same signature to share one list. Each call adds one box,
        // which makes the four counted below.
        for (auto op : {&FTPWIN::FTPPUTFILE, &FTPWIN::FTPDELETEFILE, &FTPWIN::FTPREMOVEDIR, &FTPWIN::FTPCREATEDIR})
            ((*w).*op)();
        ASSERT_EQ(boxes.shown.size(), 4);
        for (const auto& shown : boxes.shown) {
            EXPECT_EQ(shown.caption, "Uyarı...");
            EXPECT_EQ(shown.text, "HTTP ile işlem mümkün değil...");
        }
    }
}

}  // namespace update_download_test
}  // namespace
