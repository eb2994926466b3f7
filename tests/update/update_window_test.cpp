/*
 * Drives the update window the way a user does, with clicks and typed texts, and reads the outcome
 * from its widgets, its settings file and the recorded message boxes. The fixture gives each of
 * its tests a new temporary folder and no settings file to begin with. Settings reach the window
 * through its constructor, so a test changes them, and points them to a local server if it needs
 * one, before it builds the window. A click on the connect button returns only when the attempt
 * has ended, which lets the checks follow it directly. The list widget and its sorting are also
 * tested alone, without a window or server.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "../common/active_window.h"
#include "../common/file_size_limit.h"
#include "../common/test_support.h"
#include "../common/whole_texts.h"
#include "platform/settings_store.h"
#include "update/ftp_setup.h"
#include "update/ftp_window.h"
#include "update_server.h"

namespace {
namespace update_window_test {

using testsupport::UpdateServer;
using update::FileEntry;
using update::FTPWIN;
using update::MYLISTVIEW;

namespace {

class UpdateWindowTest : public ::testing::Test {
protected:
    // The settings file lies in the user's folder and not in the temporary one, so a file left by
    // an earlier run has to go before the settings are read. The temporary folder is checked first
    // because the paths below are built from it.
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        QFile::remove(iniPath());
        QDir().mkpath(platform::SettingsStore::userFolder());
        programs_ = temp_.filePath("programs");
        QDir().mkpath(programs_);
        settings_ = update::readUpdateSettings();
        settings_.localFolder = temp_.filePath("yerel/PVN-Setup");
        settings_.caFile = testsupport::fixturePath("test_ca.pem");
        // Short, so that a test in which the server never answers does not hold up the run.
        settings_.waitSeconds = 3;
    }
    void TearDown() override { QFile::remove(iniPath()); }

    static QString iniPath() { return QDir(platform::SettingsStore::userFolder()).filePath("PVNFTP.INI"); }
    // Works on the folder as it is at the time of the call: a program file put into programs_
    // beforehand changes which setup file is chosen.
    update::UpdateVariant variant() const { return update::singleMixVariant(programs_); }
    // Has to run before the window is built. It also sets the right password, so a test that wants
    // a wrong one must change it afterwards.
    void useServer(const UpdateServer& server) {
        settings_.server = server.address();
        settings_.user = UpdateServer::user();
        settings_.password = UpdateServer::password();
    }

    QTemporaryDir temp_;
    QString programs_;
    update::UpdateSettings settings_;
};

// Gives an empty array for a missing or unreadable file too, so a caller cannot tell that from an
// empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST_F(UpdateWindowTest, OpensWithTheBuiltInValuesAndMakesTheLocalFolder) {
    const QString before = QDir::currentPath();
    // Read again, because SetUp has replaced some values. Only the local folder is then moved, so
    // that the test does not create one in the user's own place.
    const update::UpdateSettings defaults = update::readUpdateSettings();
    settings_ = defaults;
    settings_.localFolder = temp_.filePath("yerel/PVN-Setup");
    FTPWIN w(nullptr, variant(), settings_);
    EXPECT_EQ(w.windowTitle(), "Program Güncelleme Arayüzü");
    EXPECT_FALSE(w.windowIcon().isNull());
    EXPECT_EQ(w.FTPSERVER->text(), "guncelleme.harmanlab.invalid");
    EXPECT_EQ(w.FTPUSER->text(), "pvnguncel");
    EXPECT_EQ(w.FTPPASSWORD->text(), "Kt7pLm#2Wz9q!");
    EXPECT_EQ(w.FTPPASSWORD->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(w.FTPSERVER->isReadOnly() && w.FTPUSER->isReadOnly() && w.FTPPASSWORD->isReadOnly());
    EXPECT_EQ(w.CURDIR_->text(), "lrkosa_ghje");
    EXPECT_FALSE(w.CURDIR_->isEnabled());
    EXPECT_EQ(w.FTPPROXY->text(), "");
    EXPECT_FALSE(w.USEHTTP->isChecked());
    EXPECT_EQ(w.FTPSTATUS()->text(), "Bağlanı yok");
    EXPECT_TRUE(w.FTPCONNECT_->isEnabled());
    EXPECT_FALSE(w.FTPDISCONNECT_->isEnabled());
    EXPECT_FALSE(w.FTPGUNCELLE_->isEnabled());
    EXPECT_TRUE(w.FTPSTATUS()->font().bold());
    EXPECT_EQ(w.FTPSTATUS()->font(), w.LOCALDIR_->font());
    // Neither "yerel" nor the folder inside it existed before, so opening the window must create
    // the whole path.
    EXPECT_TRUE(QFileInfo(settings_.localFolder).isDir());
    EXPECT_EQ(w.LOCALDIR(), settings_.localFolder);
    EXPECT_EQ(w.LOCALBOX->topLevelItemCount(), 0);
    // Items are counted from 1, and 0 means that none is current. The value of no item is an empty
    // text.
    EXPECT_EQ(w.LOCALBOX->CURRENTITEMNO(), 0);
    EXPECT_EQ(w.LOCALBOX->GETITEMVALUE(), "");
    // Listing the local folder must not move the process to it, since relative paths elsewhere in
    // the process depend on the current folder.
    EXPECT_EQ(QDir::currentPath(), before);
    QStringList captions;
    for (int c = 0; c < MYLISTVIEW::ColumnCount; ++c) captions << w.FILEBOX->headerItem()->text(c);
    EXPECT_EQ(captions, QStringList({"Dosya Adı", "Tipi", "Boyut", "Tarih", "Saat", "Nit."}));
    // Opening the window writes nothing by itself as long as there is no settings file.
    EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(UpdateWindowTest, ShortensLongFoldersAndPicksTheVariant) {
    // A text of exactly the limit is still left whole; shortening starts one character later.
    EXPECT_EQ(update::__ADJUSTNAME(QString(40, 'a'), 40), QString(40, 'a'));
    const QString long45 = QString(4, 'x') + QString(41, 'y');
    // Of the 45 characters the last 41 are kept, one more than the limit, and three dots go in
    // front. The result has 44 characters, so a label must have room for more than 40.
    EXPECT_EQ(update::__ADJUSTNAME(long45, 40), "..." + QString(41, 'y'));
    EXPECT_EQ(update::__ADJUSTNAME(long45, 40).size(), 44);

    // The length of the temporary path differs between machines, so the folder name is filled up
    // or cut to exactly 45 characters. The label must then show the dots and the last 41.
    QString folder = temp_.filePath("d");
    while (folder.size() < 45) folder += "x";
    folder = folder.left(45);
    settings_.localFolder = folder;
    FTPWIN w(nullptr, variant(), settings_);
    // Only the label is shortened. The path the window works with stays complete.
    EXPECT_EQ(w.LOCALDIR(), folder);
    EXPECT_EQ(w.LOCALDIR_->text(), "..." + folder.right(41));

    struct Case {
        bool multiBinary;
        bool multiWindow;
        const char* prog;
        const char* setup;
    };
    for (const Case& c : {Case{false, false, "Ruduva_Rir28", "PVN_Dod28-setup.exe"},
                          Case{true, false, "Pelvan_Riz10", "PVN_Dod28-setup-MB.exe"},
                          Case{false, true, "Pelvan_Riz10", "PVN_Dod28-setup-MB.exe"}}) {
        // Removed at the start of each round, so that the file made for the second case does not
        // decide the third.
        QFile::remove(QDir(programs_).filePath("Pelvan_Riz10"));
        // Opening for writing creates the file, and the temporary object closes it at once. It
        // stays empty, as its presence is enough to switch to the other names.
        if (c.multiBinary) { ASSERT_TRUE(QFile(QDir(programs_).filePath("Pelvan_Riz10")).open(QIODevice::WriteOnly)); }
        const update::UpdateVariant v = c.multiWindow ? update::multiMixVariant(programs_) : variant();
        FTPWIN window(nullptr, v, settings_);
        EXPECT_EQ(window.PROGFILE, c.prog);
        EXPECT_EQ(window.SETUPFILE, c.setup);
        // Only the multi-window variant brings a colour of its own; an invalid colour leaves the
        // window's palette alone.
        EXPECT_EQ(v.background.isValid(), c.multiWindow);
        if (c.multiWindow) { EXPECT_EQ(window.palette().color(QPalette::Window), QColor(174, 174, 255)); }
    }
}

TEST_F(UpdateWindowTest, SettingsFileKeepsProxyAndHttpAndResetsOnOtherFixedValues) {
    testsupport::RecordedMessages boxes;
    {
        // Each window lives in its own block and is gone before the next step, so the next window
        // has to take its values from the file.
        FTPWIN w(nullptr, variant(), settings_);
        w.FTPPROXY->setText("10.0.0.1:3128");
        w.USEHTTP->setChecked(true);
        QTest::mouseClick(w.SAVESETUP_, Qt::LeftButton);
    }
    const QByteArray saved = readAll(iniPath());
    EXPECT_TRUE(saved.startsWith("[FTP]\r\nUSER=" + settings_.user.toUtf8() + "\r\nPASSWORD=\r\nDIRECTORY=lrkosa_ghje\r\n"))
        << saved.toStdString();
    // The password key is written with an empty value; this also makes sure the password has not
    // landed under some other key.
    EXPECT_FALSE(saved.contains(settings_.password.toUtf8()));
    // Owner may read and write, nobody else may do anything, and the file is not executable.
    const QFile::Permissions mode = QFile::permissions(iniPath());
    EXPECT_TRUE(mode.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(mode & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                         QFileDevice::WriteOther | QFileDevice::ExeOwner));
    {
        FTPWIN w(nullptr, variant(), settings_);
        EXPECT_EQ(w.FTPPROXY->text(), "10.0.0.1:3128");
        EXPECT_TRUE(w.USEHTTP->isChecked());
    }
    // A hand-edited server: the file is rewritten with the built-in values, proxy empty, HTTP off.
    ASSERT_TRUE(update::SETINISTRING("FTP", "SERVER", iniPath(), "kotu.example:21"));
    {
        FTPWIN w(nullptr, variant(), settings_);
        EXPECT_EQ(w.FTPSERVER->text(), settings_.server);
        EXPECT_EQ(w.FTPPROXY->text(), "");
        EXPECT_FALSE(w.USEHTTP->isChecked());
    }
    // Opening the window was enough to rewrite the file, with no click on save. The list holds
    // user, password, folder, server, proxy and the HTTP switch, in that order.
    EXPECT_EQ(update::GETFTPSETUP(iniPath()),
              QStringList({settings_.user, "", "lrkosa_ghje", settings_.server, "", "0"}));

    // USEHTTP by its number value.
    const QList<QPair<QString, bool>> http = {{"1", true}, {"2", true}, {"5abc", true},
                                              {"0", false}, {"", false}, {"abc", false}};
    // The leading digits count: "5abc" is read as 5 and ticks the box, "abc" has none and reads as
    // 0. Anything other than 0 means on, not just 1.
    for (const auto& [value, ticked] : http) {
        // Changes this one key and leaves the others at their built-in values; a differing fixed
        // value would reset the file and hide what is tested here.
        ASSERT_TRUE(update::SETINISTRING("FTP", "USEHTTP", iniPath(), value));
        FTPWIN w(nullptr, variant(), settings_);
        EXPECT_EQ(w.USEHTTP->isChecked(), ticked) << value.toStdString();
    }

    // Lower-case section and keys, a proxy holding "[", "=" and ";", an old enciphered password.
    const QByteArray handWritten = "; eski dosya\r\n[ftp]\r\nuser=" + settings_.user.toUtf8() +
                                   "\r\npassword=#x!q\r\ndirectory=lrkosa_ghje\r\nserver=" + settings_.server.toUtf8() +
                                   "\r\nproxy=[::1]:3128;a=b\r\nusehttp=1\r\n";
    {
        QFile f(iniPath());
        // Truncated, so nothing of the earlier, possibly longer file remains behind the new text.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(handWritten);
    }
    {
        FTPWIN w(nullptr, variant(), settings_);
        // Only the first "=" of a line separates key and value. The later "=", the ";" and the
        // brackets belong to the proxy and must come through reading and saving unchanged.
        EXPECT_EQ(w.FTPPROXY->text(), "[::1]:3128;a=b");
        EXPECT_TRUE(w.USEHTTP->isChecked());
        QTest::mouseClick(w.SAVESETUP_, Qt::LeftButton);
    }
    EXPECT_EQ(update::GETINISTRING("FTP", "PROXY", iniPath()), "[::1]:3128;a=b");
    EXPECT_EQ(update::GETINISTRING("FTP", "PASSWORD", iniPath()), "");  // the old value is dropped
    // Saving alters the keys within the existing file, so a comment line written by hand stays in
    // its place.
    EXPECT_TRUE(readAll(iniPath()).startsWith("; eski dosya\r\n"));
    // No step so far may have raised a box, so the single one counted below belongs to the failed
    // save.
    EXPECT_TRUE(boxes.shown.isEmpty());

    // A file that cannot be written (the write fails part-way): an error box, the old file unchanged.
    const QByteArray before = readAll(iniPath());
    {
        FTPWIN w(nullptr, variant(), settings_);
        w.FTPPROXY->setText("1.2.3.4:8080");
        // Made after the window has opened and ended before the window is destroyed, so it covers
        // little more than the click itself.
        testsupport::FileSizeLimit limit(16);
        QTest::mouseClick(w.SAVESETUP_, Qt::LeftButton);
    }
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, "Hata...");
    // Compared byte for byte: a write that breaks off must not leave a half-written file in place
    // of the old one.
    EXPECT_EQ(readAll(iniPath()), before);
}

TEST(UpdateFileLists, NamesFoldersAndSorting) {
    // The split is at the first dot, so "arsiv.tar.gz" gives "arsiv" and "tar.gz". A name in
    // square brackets is a folder and is not split, even with a dot in it.
    const QList<QPair<QString, QPair<QString, QString>>> names = {
        {"PVN_Dod28-setup.exe", {"PVN_Dod28-setup", "exe"}},
        {"arsiv.tar.gz", {"arsiv", "tar.gz"}},
        {"BENIOKU", {"BENIOKU", ""}},
        {"[eski.sürüm]", {"[eski.sürüm]", ""}},
    };
    for (const auto& [name, split] : names) EXPECT_EQ(MYLISTVIEW::splitName(name), split) << name.toStdString();

    const QDate d(2024, 3, 1);
    const update::FileListing raw = {
        {"b.exe", qint64(10), d, "10:00:00", ""},
        {"..", qint64(0), QDate(2020, 1, 2), "01:02:03", "D"},
        {"eski", qint64(0), d, "09:00:00", "D"},
        {".gizli", qint64(0), d, "09:00:00", "D"},
        {"a.exe", qint64(20), d, "11:00:00", ""},
    };
    // The parent entry comes first, then folders, then files. Names of folders get brackets and
    // the dot-folder is left out. The files keep the order they came in, b before a: sorting is
    // left to the list.
    const update::FileListing ordered = FTPWIN::__GETDIR(raw);
    QStringList orderedNames;
    for (const FileEntry& e : ordered) orderedNames << e.name;
    EXPECT_EQ(orderedNames, QStringList({"[..]", "[eski]", "b.exe", "a.exe"}));
    EXPECT_EQ(ordered[0].date, QDate(2020, 1, 2));
    EXPECT_EQ(ordered[0].size.toString(), "<Dir>");
    EXPECT_EQ(ordered[1].size.toString(), "<Dir>");
    EXPECT_EQ(FTPWIN::__GETSIZE(raw, "a.exe"), 20);
    // An unknown name gives 0, the same answer as for an empty file, so the size alone does not
    // show that a file exists.
    EXPECT_EQ(FTPWIN::__GETSIZE(raw, "yok"), 0);
    // An empty listing still gives one entry.
    EXPECT_EQ(FTPWIN::__GETDIR({}).size(), 1);

    MYLISTVIEW list(nullptr, "LIST");
    // Day-first date texts: 02/01/2025 sorts before 15/03/2024.
    list.FILLUSING({{"x.exe", qint64(1), QDate(2024, 3, 15), "08:00:00", "R"},
                    {"y.exe", qint64(2), QDate(2025, 1, 2), "09:00:00", "A"},
                    {"z.exe", qint64(3), QDate(2024, 3, 15), "07:00:00", ""}});
    // Reads the first column only, which holds the name without its ending.
    auto order = [&] {
        QStringList n;
        for (const QStringList& row : list.rowTexts()) n << row[0];
        return n;
    };
    EXPECT_EQ(order(), QStringList({"x", "y", "z"}));  // filled as given
    list.COLUMNNAME(MYLISTVIEW::DATE);
    // Ascending by the text of the date, so 02/01/2025 leads. The other two share a date, and z,
    // with the earlier time, stands before x. A second click on the same column turns the whole
    // order round.
    EXPECT_EQ(order(), QStringList({"y", "z", "x"}));
    list.COLUMNNAME(MYLISTVIEW::DATE);
    EXPECT_EQ(order(), QStringList({"x", "z", "y"}));
    list.COLUMNNAME(MYLISTVIEW::ATTR);
    EXPECT_EQ(order(), QStringList({"x", "z", "y"}));  // "Nit." gives no order
    // Called with a number it selects, without one it reports. With the rows now at x, z, y the
    // second is z, and its value is the full name with the ending joined on again.
    list.CURRENTITEMNO(2);
    EXPECT_EQ(list.GETITEMVALUE(), "z.exe");
    EXPECT_EQ(list.GETITEMDATE(), QDate(2024, 3, 15));
    EXPECT_EQ(list.GETITEMTIME(), "07:00:00");
    list.CURRENTITEMNO(QVariant("iki"));
    // A value that is not a number is ignored and leaves the selection where it was.
    EXPECT_EQ(list.CURRENTITEMNO(), 2);
}

TEST_F(UpdateWindowTest, ColumnClicksOnTheWindowsListSortIt) {
    const QString local = settings_.localFolder;
    QDir().mkpath(local);
    FTPWIN w(nullptr, variant(), settings_);
    // The header needs its real layout first, since the click position is worked out from the
    // place and width of its sections.
    ASSERT_TRUE(testsupport::showAsActiveWindow(&w));
    w.LOCALBOX->FILLUSING({{"a.exe", qint64(1), QDate(2024, 3, 15), "08:00:00", ""},
                           {"b.exe", qint64(2), QDate(2025, 1, 2), "09:00:00", ""}});
    QHeaderView* header = w.LOCALBOX->header();
    // The middle of the date column's caption, clear of the section edges, where a press would
    // start resizing the column.
    const QPoint date(header->sectionViewportPosition(MYLISTVIEW::DATE) + header->sectionSize(MYLISTVIEW::DATE) / 2,
                     header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, date);
    EXPECT_EQ(w.LOCALBOX->sortColumn(), MYLISTVIEW::DATE);
    EXPECT_TRUE(w.LOCALBOX->sortAscending());
    // Row b has the later date, yet its text 02/01/2025 begins with the lower day and comes first.
    EXPECT_EQ(w.LOCALBOX->rowTexts()[0][0], "b");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, date);
    EXPECT_FALSE(w.LOCALBOX->sortAscending());
    EXPECT_EQ(w.LOCALBOX->rowTexts()[0][0], "a");
}

TEST_F(UpdateWindowTest, LocalFolderThatCannotBeMadeIsNamedAndNothingListed) {
    // An ordinary file stands where a folder is needed. This makes creating the path fail for
    // every user, which missing permissions would not do for root.
    ASSERT_TRUE(QFile(temp_.filePath("dosya")).open(QIODevice::WriteOnly));
    settings_.localFolder = temp_.filePath("dosya/PVN-Setup");
    const QString before = QDir::currentPath();
    FTPWIN w(nullptr, variant(), settings_);
    // The folder is named in the status line, so the user can see which path could not be made.
    EXPECT_TRUE(w.FTPSTATUS()->text().contains("dosya/PVN-Setup")) << w.FTPSTATUS()->text().toStdString();
    EXPECT_EQ(w.LOCALBOX->topLevelItemCount(), 0);
    EXPECT_EQ(QDir::currentPath(), before);
}

// The window's fields show their texts from the first character, also a text longer than its field
// (the password's dots): none stands cut at the left edge, as the window opens.
TEST_F(UpdateWindowTest, FieldsShowTheirTextsFromTheStart) {
    for (const QString& password : {settings_.password, QStringLiteral("uzun-bir-parola-1234567890")}) {
        // The trace shows the length only, so the password text does not appear in a failure
        // report.
        SCOPED_TRACE(password.size());
        settings_.password = password;
        // Only there to be longer than its field; this test never connects.
        settings_.server = QStringLiteral("guncelleme.ornek-sunucu-adi-oldukca-uzun.example.com");
        FTPWIN w(nullptr, variant(), settings_);
        // Field widths are settled only once the window is shown, so the measuring has to wait for
        // this.
        ASSERT_TRUE(testsupport::showAsActiveWindow(&w));
        EXPECT_EQ(testsupport::cutLineEditTexts(&w, false), QStringList());
    }
}

TEST_F(UpdateWindowTest, ConnectListsOnlyTheSetupFileAndDisconnectEmptiesTheList) {
    testsupport::RecordedMessages boxes;
    UpdateServer server("ftps");
    ASSERT_TRUE(server.putFile("lrkosa_ghje/PVN_Dod28-setup.exe", QByteArray(100, 'x')));
    // Differs from the setup file in letter case alone. The list must still show a single row, so
    // names are compared exactly.
    ASSERT_TRUE(server.putFile("lrkosa_ghje/pvn_dod28-setup.exe", QByteArray(10, 'y')));
    ASSERT_TRUE(server.putFile("lrkosa_ghje/klasor/a", "a"));
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    useServer(server);
    FTPWIN w(nullptr, variant(), settings_);
    ASSERT_TRUE(testsupport::showAsActiveWindow(&w));
    // Every text whole as the window opens: labels, buttons and the lists' captions.
    EXPECT_EQ(testsupport::cutTexts(&w), QStringList());

    QTest::mouseClick(w.FTPCONNECT_, Qt::LeftButton);
    ASSERT_TRUE(w.ONLINE());
    // The listing's texts (name, size, date, time) whole in their columns.
    EXPECT_EQ(testsupport::cutListTexts(w.FILEBOX), QStringList());
    EXPECT_EQ(w.FTPSTATUS()->text(), "Bağlandı");
    EXPECT_FALSE(w.FTPCONNECT_->isEnabled());
    EXPECT_TRUE(w.FTPDISCONNECT_->isEnabled());
    EXPECT_TRUE(w.FTPGUNCELLE_->isEnabled());
    EXPECT_EQ(w.CURDIR(), "lrkosa_ghje");
    EXPECT_EQ(w.CURDIR_->text(), "lrkosa_ghje");
    ASSERT_EQ(w.FILEBOX->topLevelItemCount(), 1);
    EXPECT_EQ(w.FILEBOX->rowTexts()[0].mid(0, 3), QStringList({"PVN_Dod28-setup", "exe", "100"}));
    // The one row becomes the current item without a click, so the remote file is chosen as soon
    // as the listing is there.
    EXPECT_EQ(w.FILEBOX->CURRENTITEMNO(), 1);
    EXPECT_EQ(w.CURRENTREMOTEFILE(), "PVN_Dod28-setup.exe");
    // The complete listing is kept next to the filtered view: both files and the folder are in it,
    // although one row is shown.
    EXPECT_GE(w.REMOTEFILES().size(), 3);

    QTest::mouseClick(w.FTPDISCONNECT_, Qt::LeftButton);
    EXPECT_FALSE(w.ONLINE());
    EXPECT_EQ(w.FTPSTATUS()->text(), "Bağlantı kesik");
    EXPECT_EQ(w.FILEBOX->topLevelItemCount(), 0);
    // Emptying the list also drops the selection, so no file of the closed connection stays
    // chosen.
    EXPECT_EQ(w.FILEBOX->CURRENTITEMNO(), 0);
    EXPECT_TRUE(w.FTPCONNECT_->isEnabled());
    EXPECT_TRUE(boxes.shown.isEmpty());

    // "&Tamam" while online closes the connection first, then ends with 0.
    QTest::mouseClick(w.FTPCONNECT_, Qt::LeftButton);
    ASSERT_TRUE(w.ONLINE());
    QTest::mouseClick(w.OKBUTTON_, Qt::LeftButton);
    EXPECT_FALSE(w.ONLINE());
    EXPECT_EQ(w.result(), 0);
    EXPECT_TRUE(server.log().contains("QUIT"));
}

TEST_F(UpdateWindowTest, RefusedLoginShowsTheErrorAndStaysOffline) {
    testsupport::RecordedMessages boxes;
    UpdateServer server("ftps");
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    useServer(server);
    // Placed after useServer, which would otherwise put the right password back.
    settings_.password = "yanlis";
    FTPWIN w(nullptr, variant(), settings_);
    QTest::mouseClick(w.FTPCONNECT_, Qt::LeftButton);
    EXPECT_FALSE(w.ONLINE());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, "FTP hatası 12014");
    EXPECT_EQ(w.FTPSTATUS()->text(), "Bağlantı kesik");
    // The buttons return to their offline state, so the user can try again in the same window.
    EXPECT_TRUE(w.FTPCONNECT_->isEnabled());
    EXPECT_FALSE(w.FTPGUNCELLE_->isEnabled());
}

TEST_F(UpdateWindowTest, ButtonsAndCloseBoxAreInertWhileAConnectRuns) {
    testsupport::RecordedMessages boxes;
    // The connect has to wait on this server until its time runs out, which leaves time to press
    // buttons while it is running.
    UpdateServer silent("silent");
    ASSERT_TRUE(silent.start()) << silent.error().toStdString();
    useServer(silent);
    settings_.waitSeconds = 2;
    FTPWIN w(nullptr, variant(), settings_);
    ASSERT_TRUE(testsupport::showAsActiveWindow(&w));
    // Once the connect is under way (the window runs the events while it waits for the server): "Tamam",
    // "Kaydet" and the close box, once.
    bool busySeen = false;
    QString statusDuring;
    QTimer whileBusy;
    whileBusy.setInterval(5);
    // Runs inside the connect, from the events handled while it waits. The window is given as
    // context, so the connection ends with it.
    QObject::connect(&whileBusy, &QTimer::timeout, &w, [&] {
        // Ticks before the connect has begun are passed over; a click on OK at that point would
        // really close the window.
        if (!w.busy()) return;
        // Stopped before the clicks, so that events handled during them cannot start this block a
        // second time.
        whileBusy.stop();
        busySeen = true;
        // Read before the clicks, so it shows the text of the running connect and nothing they
        // might have caused.
        statusDuring = w.FTPSTATUS()->text();
        QTest::mouseClick(w.OKBUTTON_, Qt::LeftButton);
        QTest::mouseClick(w.SAVESETUP_, Qt::LeftButton);
        w.close();
    });
    // Started ahead of the click, because mouseClick does not return until the connect has given
    // up.
    whileBusy.start();
    QTest::mouseClick(w.FTPCONNECT_, Qt::LeftButton);
    // Ends the timer also in the case where it never found the window busy; busySeen then reports
    // that.
    whileBusy.stop();
    EXPECT_TRUE(busySeen);
    EXPECT_EQ(statusDuring, "Server'e Bağlanılıyor ...");
    EXPECT_TRUE(w.isVisible());
    // The click on save had no effect either: no settings file came into being.
    EXPECT_FALSE(QFile::exists(iniPath()));
    // Exactly one box, for the connect that ran out of time; the ignored clicks raise none of
    // their own.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, "FTP hatası 12002");
    EXPECT_EQ(w.FTPSTATUS()->text(), "Bağlantı kesik");
}

}  // namespace update_window_test
}  // namespace
