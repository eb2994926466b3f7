/*
 * Checks the update sessions from the bottom up: status texts, error numbers and listing-line
 * parsers run on fixed inputs, then FTP, FTPS and HTTPS sessions run against local test servers.
 * The server tests keep one order: files are put into the server's folder, the server starts, a
 * session is built with short time limits and the test CA, and only then come connect, folder
 * change, listing and transfer. An owner object records the status texts a session reports, so
 * they can be compared after the calls. The failure tests look at the error number together with
 * the state left behind, because a failed connect must leave the session unconnected.
 */
#include <gtest/gtest.h>
#include <curl/curl.h>

#include <QBuffer>
#include <QDateTime>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#include <QTimeZone>

#include "../common/test_support.h"
#include "update/update_session.h"
#include "update_server.h"

namespace {
namespace update_session_test {

using platform::RemoteEntry;
using platform::RemoteSession;
using platform::RemoteSessionOptions;
using testsupport::UpdateServer;
using testsupport::fixturePath;

namespace {

// Keeps the reported texts in the order they arrive. The tests declare it before the session that
// is given its address, so it is destroyed after that session and can still take the texts of a
// late close.
struct StatusLine : update::SessionOwner {
    QStringList texts;
    void FTPSTATUS(const QString& text) override { texts << text; }
    QWidget* ownerWidget() override { return nullptr; }
};

// Every Qt message of the process while the object lives.
class CapturedMessages {
public:
    // The comma fixes the order: the object is registered first and the handler installed second,
    // so the handler has a list to fill from its first message on.
    CapturedMessages() { instance() = this, previous_ = qInstallMessageHandler(&handler); }
    // Runs in the opposite order, handler first and pointer second. The pointer goes back to null
    // and not to an earlier object, so only one of these may live at a time.
    ~CapturedMessages() { qInstallMessageHandler(previous_), instance() = nullptr; }
    QStringList lines;

private:
    // Qt takes a plain function as its message handler, with no room for an object pointer. This
    // one static slot is how the handler finds the living object.
    static CapturedMessages*& instance() {
        static CapturedMessages* current = nullptr;
        return current;
    }
    // Messages are stored and not passed on to the previous handler, so they do not reach its
    // output while the object lives.
    static void handler(QtMsgType, const QMessageLogContext&, const QString& text) {
        if (instance()) instance()->lines << text;
    }
    QtMessageHandler previous_;
};

// The time zone of the programs' users, Turkey's (three hours ahead of UTC all year), for the life of the
// object, whatever zone the machine is in: a stamp's local time differs from its UTC time by the hours a
// test means, and the day stays the one a listing without a zone names.
class TurkishTimeZone {
public:
    // Both members are filled before the variable is changed. The flag is needed because qgetenv
    // gives an empty array for an unset variable as well as for an empty one.
    TurkishTimeZone() : had_(qEnvironmentVariableIsSet("TZ")), before_(qgetenv("TZ")) {
        // In a POSIX zone text the number counts hours west of UTC, so -3 means three hours ahead:
        // 10:30:05 UTC becomes 13:30:05 local time. The part in angle brackets is only the zone's
        // displayed name.
        qputenv("TZ", "<+03>-3");
        // The C library reads TZ again here; a changed variable alone need not affect conversions
        // in a process that has already loaded its zone.
        tzset();
    }
    ~TurkishTimeZone() {
        // An unset variable has to be unset again. Writing back an empty TZ would not bring back
        // the machine's own zone.
        if (had_) qputenv("TZ", before_);
        else qunsetenv("TZ");
        tzset();
    }
    // A copy would put the old zone back a second time, at a moment nobody expects, so copying is
    // ruled out.
    TurkishTimeZone(const TurkishTimeZone&) = delete;
    TurkishTimeZone& operator=(const TurkishTimeZone&) = delete;

private:
    bool had_;
    QByteArray before_;
};

// The limits are a few seconds so that the cases with a silent server end soon. With plain left at
// false, a server without TLS is refused, which the fault table expects as 12157.
RemoteSessionOptions testOptions(bool plain = false) {
    RemoteSessionOptions o;
    o.caFile = fixturePath(QStringLiteral("test_ca.pem"));
    o.allowPlain = plain;
    o.connectSeconds = 5;
    o.responseSeconds = 3;
    o.stallSeconds = 3;
    return o;
}

// Gives the same bytes for the same size, so uploads and downloads can be compared whole. The
// values start 7, 38, 69 and wrap at 251 (i = 8: 255 % 251 = 4). They repeat only after 251 bytes,
// so a lost or doubled block of 1024 bytes, say, shifts what follows and shows up.
QByteArray pattern(int size) {
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) data[i] = char((i * 31 + 7) % 251);
    return data;
}

// A port of 127.0.0.1 with no listener: bound, never listening, and held while the object lives, so that
// no server that another test starts meanwhile can take it (a connection to it is refused).
class ClosedLocalPort {
public:
    ClosedLocalPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        // Zeroed, so sin_port is 0 and bind lets the system choose a free port.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The steps depend on each other and stop at the first failure: without a socket there is
        // no bind, and without a bind no port number to read back. In those cases port_ stays 0.
        if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~ClosedLocalPort() {
        if (fd_ >= 0) close(fd_);
    }
    ClosedLocalPort(const ClosedLocalPort&) = delete;
    ClosedLocalPort& operator=(const ClosedLocalPort&) = delete;
    int port() const { return port_; }

private:
    int fd_;
    // Stays 0 when no port could be had; the user of the object has to check for that before
    // building an address.
    int port_ = 0;
};

}  // namespace

TEST(UpdateStatusTexts, CodesGiveTheirLineAndUnknownCodesTheirOwn) {
    const QList<QPair<int, QString>> table = {
        {10, "İsim Çözümleniyor ..."},    {11, "İsim Çözümlendi ..."},       {20, "Server'e Bağlanılıyor ..."},
        {21, "Server'e Bağlanıldı ..."},  {30, "İstek Gönderiliyor ..."},    {31, "İstek gönderildi"},
        {40, "Cevap alınıyor ..."},       {41, "Cevap alındı"},              {42, "CTL Cevap alındı"},
        {43, "Prefetch"},                 {50, "Bağlantı kesiliyor ..."},    {51, "Bağlantı kesildi"},
        {70, "Tutaç kapanıyor ..."},      {100, "İstek tamam"},              {110, "Yeniden yönlendirme"},
        {99, "Bilinmeyen FTP Durumu"},    {0, "Bilinmeyen FTP Durumu"},
    };
    // The last two rows of the table, 99 and 0, are codes without a line of their own, and both
    // must give the same fallback text.
    for (const auto& [code, text] : table) EXPECT_EQ(update::internetStatusText(code), text) << code;

    StatusLine line;
    update::MYFTP ftp(&line, QStringLiteral("Pelvan FTP Alıcısı"));
    ftp.INTERNETSTATUS(0, 21);
    ftp.INTERNETSTATUS(0, 60);  // leaves the line as it was
    ftp.INTERNETSTATUS(0, 99);
    // Three calls, two texts: 21 and 99 each add one and 60 adds none. Had 60 been treated as
    // unknown, the fallback text would stand here twice.
    EXPECT_EQ(line.texts, QStringList({"Server'e Bağlanıldı ...", "Bilinmeyen FTP Durumu"}));
}

TEST(UpdateErrorTexts, InternetErrorMessagesAndCurlNumbers) {
    EXPECT_EQ(update::INETERRORMSG(0), QString());
    // These codes need a text of their own. A non-empty answer is not enough, since the fallback
    // is not empty either, so its opening words are ruled out as well.
    for (int code : {12002, 12003, 12007, 12014, 12015, 12016, 12029, 12030, 12038, 12045, 12157}) {
        EXPECT_FALSE(update::INETERRORMSG(code).isEmpty()) << code;
        EXPECT_FALSE(update::INETERRORMSG(code).startsWith("İnternet hatası")) << code;
    }
    EXPECT_EQ(update::INETERRORMSG(12002), "İşlem zaman aşımına uğradı");
    EXPECT_EQ(update::INETERRORMSG(12099), "İnternet hatası 12099");
    // The code is printed as an unsigned number. A detour through a signed int would give -1 here.
    EXPECT_EQ(update::INETERRORMSG(0xFFFFFFFFu), "İnternet hatası 4294967295");

    // Several curl codes share one number: a partial file, an abort by the callback and a receive
    // error all become 12030. The number therefore cannot be turned back into the curl code.
    const QList<QPair<int, int>> curlTable = {
        {CURLE_OK, 0},
        {CURLE_COULDNT_RESOLVE_HOST, 12007},
        {CURLE_COULDNT_CONNECT, 12029},
        {CURLE_OPERATION_TIMEDOUT, 12002},
        {CURLE_LOGIN_DENIED, 12014},
        {CURLE_PARTIAL_FILE, 12030},
        {CURLE_ABORTED_BY_CALLBACK, 12030},
        {CURLE_RECV_ERROR, 12030},
        {CURLE_SSL_CONNECT_ERROR, 12157},
        {CURLE_USE_SSL_FAILED, 12157},
        {CURLE_QUOTE_ERROR, 12003},
        {CURLE_REMOTE_FILE_NOT_FOUND, 12003},
    };
    for (const auto& [curlCode, number] : curlTable) EXPECT_EQ(RemoteSession::errorNumberFor(curlCode), number) << curlCode;
    // One curl code stands for two different certificate troubles, so the error text decides: a
    // self-signed certificate gives 12045, a name that does not match the host 12038.
    EXPECT_EQ(RemoteSession::errorNumberFor(CURLE_PEER_FAILED_VERIFICATION,
                                            "SSL certificate problem: self-signed certificate"),
              12045);
    EXPECT_EQ(RemoteSession::errorNumberFor(CURLE_PEER_FAILED_VERIFICATION,
                                            "SSL: no alternative certificate subject name matches target host name 'x'"),
              12038);
}

TEST(UpdateErrorTexts, RaiseFtpErrorShowsTheSessionsErrorOrAGenericBox) {
    testsupport::RecordedMessages boxes;
    RemoteSession session(RemoteSession::Protocol::Ftp, QStringLiteral("Pelvan FTP Alıcısı"));
    session.setError(12016);
    EXPECT_EQ(update::RAISEFTPERROR(&session, nullptr), 12016);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, "FTP hatası 12016");
    EXPECT_FALSE(boxes.shown[0].text.isEmpty());

    // Emptied so that the count of one below belongs to the second call alone. Error 0 still
    // raises a box, with the general caption in place of a number.
    boxes.clear();
    session.setError(0);
    EXPECT_EQ(update::RAISEFTPERROR(&session, nullptr), 0);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].caption, "Hata...");
}

TEST(UpdateListings, MlsdAndListLinesAndTheLinesSkipped) {
    RemoteEntry e;
    ASSERT_TRUE(platform::parseMlsdLine("type=file;size=5000;modify=20240301103005;perm=r; PVN_Dod28-setup.exe", &e));
    // The modify fact is in UTC while the entry holds local time. The expected value is converted
    // the same way, so the test holds in whatever zone the machine is.
    const QDateTime local = QDateTime(QDate(2024, 3, 1), QTime(10, 30, 5), Qt::UTC).toLocalTime();
    EXPECT_EQ(e.name, "PVN_Dod28-setup.exe");
    EXPECT_EQ(e.size, 5000);
    EXPECT_EQ(e.date, local.date());
    EXPECT_EQ(e.time, local.time().toString("hh:mm:ss"));
    EXPECT_EQ(e.attributes, "");
    // The same entry object is filled again, so this also shows that the attributes left by the
    // file before it are replaced. The name starts after the first space and may hold further
    // spaces.
    ASSERT_TRUE(platform::parseMlsdLine("type=dir;modify=20240301103005; eski sürüm", &e));
    EXPECT_EQ(e.name, "eski sürüm");
    EXPECT_EQ(e.attributes, "D");
    // Refused in turn: the entry for the listed folder itself, a line with an empty name, a line
    // without facts, and a time that cannot be read.
    for (const char* bad : {"type=cdir;modify=20240301103005; .", "type=file;size=1 ", "no facts",
                            "type=file;size=3;modify=garbage; x"})
        EXPECT_FALSE(platform::parseMlsdLine(bad, &e)) << bad;

    // Lines of this form carry no year when they show a time, so the parser needs a reference day.
    // A fixed one keeps the results from changing with the calendar: Mar 1 falls in 2024, Dec 20
    // in 2023.
    const QDate today(2024, 6, 15);
    ASSERT_TRUE(platform::parseListLine("-rw-r--r--   1 owner group  5000 Mar  1 10:30 a b.exe", &e, today));
    EXPECT_EQ(e.name, "a b.exe");
    EXPECT_EQ(e.size, 5000);
    EXPECT_EQ(e.date, QDate(2024, 3, 1));
    // The clock time is taken as it stands, with seconds filled in as zero. Such a line names no
    // zone, so nothing is converted, unlike the MLSD case above.
    EXPECT_EQ(e.time, "10:30:00");
    ASSERT_TRUE(platform::parseListLine("-rw-r--r--   1 owner group  12 Dec 20 09:05 old.txt", &e, today));
    EXPECT_EQ(e.date, QDate(2023, 12, 20));  // a date after today belongs to last year
    ASSERT_TRUE(platform::parseListLine("drwxr-xr-x   2 owner group  4096 Jan  2  2019 .gizli", &e, today));
    EXPECT_EQ(e.date, QDate(2019, 1, 2));
    EXPECT_EQ(e.attributes, "D");
    // The 4096 in the line is dropped: a folder's size is given as 0.
    EXPECT_EQ(e.size, 0);
    for (const char* bad : {"total 12", "-rw-r--r-- 1 o g 5 Foo 1 10:30 x", "drwxr-xr-x 2 o g 0 Jan 2 2019 .."})
        EXPECT_FALSE(platform::parseListLine(bad, &e, today)) << bad;
}

// A server of each kind holding a folder with the setup file, a sub-folder and a dot-folder.
struct ServerCase {
    // Passed to the server as its kind. Its first letters also choose the session class in the
    // test, since "ftp" and "ftps" both begin with "ftp".
    const char* mode;
    bool plain;
    // Further arguments for the server. The test reads them too: with "--no-mlsd" it leaves out
    // the comparison of times.
    QStringList extra;
};
// "ftps", "ftps_list": the server's mode, and "_list" when it lists without MLSD.
void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.mode << (c.extra.isEmpty() ? "" : "_list"); }

class UpdateSessionServer : public ::testing::TestWithParam<ServerCase> {};

TEST_P(UpdateSessionServer, ConnectsListsAndReadsTheFile) {
    const ServerCase& p = GetParam();
    // Set before the first conversion to local time. As the first object declared it is also the
    // last destroyed, after the session and the server.
    const TurkishTimeZone zone;
    UpdateServer server(p.mode, p.extra);
    const QByteArray data = pattern(5000);
    const QDateTime stamp(QDate(2024, 3, 1), QTime(10, 30, 5), Qt::UTC);
    ASSERT_TRUE(server.putFile("lrkosa_ghje/PVN_Dod28-setup.exe", data, stamp));
    // These two files are here for their folders: "eski" and ".gizli" must then appear as entries
    // of the listed folder.
    ASSERT_TRUE(server.putFile("lrkosa_ghje/eski/readme.txt", "x"));
    ASSERT_TRUE(server.putFile("lrkosa_ghje/.gizli/x", "x"));
    ASSERT_TRUE(server.start()) << server.error().toStdString();

    const bool ftp = QString(p.mode).startsWith("ftp");
    StatusLine line;
    std::unique_ptr<RemoteSession> session;
    if (ftp) session = std::make_unique<update::MYFTP>(&line, "Pelvan FTP Alıcısı", testOptions(p.plain));
    else session = std::make_unique<update::MYHTTP>(&line, "Pelvan FTP Alıcısı", testOptions(p.plain));
    // Needed before the listing. Over HTTPS the session asks only for these names, while over FTP
    // the whole folder is listed in spite of them. The second name is not on the server, and its
    // absence must not count as an error.
    session->setWantedNames({"PVN_Dod28-setup.exe", "PVN_Dod28-setup.exe.sha256"});

    ASSERT_TRUE(session->connectRemote(server.address(), UpdateServer::user(), UpdateServer::password()))
        << session->error() << " " << session->errorMessage().toStdString();
    EXPECT_EQ(session->currentDirectory(), "/");
    ASSERT_TRUE(session->setCurrentDirectory("lrkosa_ghje"));
    EXPECT_EQ(session->currentDirectory(), "/lrkosa_ghje");

    const QList<RemoteEntry> entries = session->directory("*.*");
    EXPECT_EQ(session->error(), 0);
    const QDateTime local = stamp.toLocalTime();
    // Makes sure the zone really took effect. If local time equalled UTC, a missing conversion
    // would pass the time check below unnoticed.
    ASSERT_EQ(local.offsetFromUtc(), 3 * 3600) << "the Turkish time zone";
    bool setup = false, folder = false, dotFolder = false;
    for (const RemoteEntry& e : entries) {
        if (e.name == "PVN_Dod28-setup.exe") {
            setup = true;
            EXPECT_EQ(e.size, 5000);
            EXPECT_EQ(e.date, local.date());
            // Without MLSD the line has no seconds and no zone, so 13:30:05 cannot be worked out
            // from it. The date is still compared, because the stamp falls on March 1 in both
            // zones.
            if (!p.extra.contains("--no-mlsd")) { EXPECT_EQ(e.time, local.time().toString("hh:mm:ss")); }
            EXPECT_EQ(e.attributes, "");
        } else if (e.name == "eski") {
            folder = true;
            EXPECT_EQ(e.attributes, "D");
        } else if (e.name == ".gizli") {
            dotFolder = true;
            EXPECT_EQ(e.attributes, "D");
        }
    }
    EXPECT_TRUE(setup);
    if (ftp) {
        EXPECT_TRUE(folder);
        EXPECT_TRUE(dotFolder);
        // A refused folder change must leave the current folder as it was, or later relative names
        // would point to the wrong place.
        EXPECT_FALSE(session->setCurrentDirectory("yok"));
        EXPECT_EQ(session->currentDirectory(), "/lrkosa_ghje");
    } else {
        EXPECT_EQ(entries.size(), 1);  // HEAD only for the wanted names; the checksum file is absent
        // Over HTTPS the session only reads; commands that would change the server answer false.
        EXPECT_FALSE(session->deleteFile("PVN_Dod28-setup.exe"));
        EXPECT_FALSE(session->createDirectory("yeni"));
    }

    QByteArray received;
    // The data may come in several pieces, so they are appended. Returning true asks for the
    // transfer to go on.
    ASSERT_TRUE(session->readFile("PVN_Dod28-setup.exe", [&](const char* d, qint64 n) {
        received.append(d, n);
        return true;
    }));
    EXPECT_EQ(received, data);

    if (ftp) {
        // Only the first two texts are compared here and only the last two after closing; what is
        // reported between them is left open.
        EXPECT_EQ(line.texts.mid(0, 2), QStringList({"Server'e Bağlanılıyor ...", "Server'e Bağlanıldı ..."}));
    } else {
        EXPECT_TRUE(line.texts.isEmpty());
    }
    session->closeRemote();
    EXPECT_FALSE(session->isConnected());
    if (ftp) { EXPECT_EQ(line.texts.mid(line.texts.size() - 2), QStringList({"Bağlantı kesiliyor ...", "Bağlantı kesildi"})); }
    if (ftp && !p.plain) {
        // The login ran only after the channel was protected.
        const QString log = server.log();
        EXPECT_LT(log.indexOf("AUTH"), log.indexOf("USER"));
        EXPECT_TRUE(log.contains("PROT"));
    }
}

// The case names come from PrintTo: ftps, ftp, ftps_list and https. GoogleTest wants them unique,
// so the two FTPS cases need the "_list" ending to tell them apart.
INSTANTIATE_TEST_SUITE_P(Servers, UpdateSessionServer,
                         ::testing::Values(ServerCase{"ftps", false, {}},
                                           ServerCase{"ftp", true, {}},
                                           ServerCase{"ftps", false, {"--no-mlsd"}},
                                           ServerCase{"https", false, {}}),
                         ::testing::PrintToStringParamName());

// A plain TEST, so it runs once and not for each server kind. It uses RemoteSession directly, with
// no owner to report to.
TEST(UpdateSessionServer, UploadAndRemoteFileCommandsOnFtps) {
    UpdateServer server("ftps");
    ASSERT_TRUE(server.putFile("lrkosa_ghje/eski.txt", "old"));
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    RemoteSession session(RemoteSession::Protocol::Ftp, "Pelvan FTP Alıcısı", testOptions());
    ASSERT_TRUE(session.connectRemote(server.address(), UpdateServer::user(), UpdateServer::password()));
    ASSERT_TRUE(session.setCurrentDirectory("lrkosa_ghje"));
    const QByteArray data = pattern(7000);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(session.writeFile("yeni.bin", &buffer));
    // The result is read from the server's folder on disk and not through the session, so an error
    // that upload and download share could not hide.
    QFile uploaded(QDir(server.root()).filePath("lrkosa_ghje/yeni.bin"));
    ASSERT_TRUE(uploaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(uploaded.readAll(), data);

    EXPECT_TRUE(session.createDirectory("klasor"));
    EXPECT_TRUE(QFileInfo(QDir(server.root()).filePath("lrkosa_ghje/klasor")).isDir());
    EXPECT_TRUE(session.removeDirectory("klasor"));
    EXPECT_TRUE(session.deleteFile("eski.txt"));
    EXPECT_FALSE(QFile::exists(QDir(server.root()).filePath("lrkosa_ghje/eski.txt")));
    // The file is already gone, so the second delete fails on the server. The number is the
    // general one for a refused command, and the text keeps the server's own reply, which starts
    // with its code.
    EXPECT_FALSE(session.deleteFile("eski.txt"));
    EXPECT_EQ(session.error(), 12003);
    EXPECT_TRUE(session.errorMessage().startsWith("550")) << session.errorMessage().toStdString();
    // A name carrying a second command never reaches the server.
    EXPECT_FALSE(session.deleteFile("x\r\nDELE yeni.bin"));
    // Looks the path up on disk again. Had the text after the line break been carried out as a
    // command, the uploaded file would be missing.
    EXPECT_TRUE(uploaded.exists());
}

// Each failure answers false with its number and a text, leaves nothing connected, and the password
// shows up in no message, error text or status text.
TEST(UpdateSessionFaults, EachFailureHasItsNumberAndLeaksNoPassword) {
    // Created first, so messages from starting the servers are captured as well as those of the
    // sessions.
    CapturedMessages messages;
    UpdateServer ftps("ftps");
    ASSERT_TRUE(ftps.start()) << ftps.error().toStdString();
    UpdateServer stranger("ftps", {"--cert", fixturePath("stranger.pem"), "--key", fixturePath("stranger.key")});
    ASSERT_TRUE(stranger.start()) << stranger.error().toStdString();
    UpdateServer plainOnly("ftp");
    ASSERT_TRUE(plainOnly.start()) << plainOnly.error().toStdString();
    UpdateServer silent("silent");
    ASSERT_TRUE(silent.start()) << silent.error().toStdString();
    UpdateServer silentHttps("silent");
    ASSERT_TRUE(silentHttps.start()) << silentHttps.error().toStdString();
    // Lives to the end of the test, because the address built from its port is used throughout the
    // loop, once as a server and once as a proxy.
    const ClosedLocalPort closedSocket;
    const int closedPort = closedSocket.port();
    ASSERT_GT(closedPort, 0);
    const QString closed = QStringLiteral("127.0.0.1:%1").arg(closedPort);

    struct Fault {
        const char* name;
        RemoteSession::Protocol protocol;
        QString server;
        QString password;
        QString proxy;
        int number;
        // The server whose log must not show a USER command, meaning that the login had not begun
        // when the connect was given up. Null where this is not checked.
        const UpdateServer* noUserOn;
    };
    const QString good = UpdateServer::password();
    // The wrong password contains the right one, so a single search for the right one finds a leak
    // of either. In the proxy row the server itself is running, so 12029 can only come from going
    // through the proxy.
    const QList<Fault> faults = {
        {"wrong password", RemoteSession::Protocol::Ftp, ftps.address(), "yanlis-" + good, {}, 12014, nullptr},
        {"closed port", RemoteSession::Protocol::Ftp, closed, good, {}, 12029, nullptr},
        {"proxy on a closed port", RemoteSession::Protocol::Ftp, ftps.address(), good, closed, 12029, nullptr},
        {"untrusted certificate", RemoteSession::Protocol::Ftp, stranger.address(), good, {}, 12045, &stranger},
        {"plain server, switch off", RemoteSession::Protocol::Ftp, plainOnly.address(), good, {}, 12157, &plainOnly},
        {"silent FTP server", RemoteSession::Protocol::Ftp, silent.address(), good, {}, 12002, nullptr},
        {"silent HTTPS server", RemoteSession::Protocol::Http, silentHttps.address(), good, {}, 12002, nullptr},
        {"closed HTTPS port", RemoteSession::Protocol::Http, closed, good, {}, 12029, nullptr},
        {"server text with user info", RemoteSession::Protocol::Ftp, "evil@" + ftps.address(), good, {}, 12007, nullptr},
    };
    // Each fault gets a new session and a new status line, so no error or text of an earlier row
    // can satisfy a later one.
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        StatusLine line;
        std::unique_ptr<RemoteSession> session;
        if (f.protocol == RemoteSession::Protocol::Ftp)
            session = std::make_unique<update::MYFTP>(&line, "Pelvan FTP Alıcısı", testOptions());
        else
            session = std::make_unique<update::MYHTTP>(&line, "Pelvan FTP Alıcısı", testOptions());
        session->setProxy(f.proxy);
        EXPECT_FALSE(session->connectRemote(f.server, UpdateServer::user(), f.password));
        EXPECT_EQ(session->error(), f.number) << session->errorMessage().toStdString();
        EXPECT_FALSE(session->errorMessage().isEmpty());
        EXPECT_FALSE(session->isConnected());
        // A command after a failed connect must answer false too; it may not open a connection of
        // its own.
        EXPECT_FALSE(session->setCurrentDirectory("lrkosa_ghje"));
        if (f.noUserOn) { EXPECT_FALSE(f.noUserOn->log().contains("USER")); }
        EXPECT_FALSE(session->errorMessage().contains(good));
        for (const QString& text : line.texts) EXPECT_FALSE(text.contains(good));
    }
    // Checked after the loop, when the sessions are destroyed, so messages written while they were
    // closing are included.
    for (const QString& m : messages.lines) EXPECT_FALSE(m.contains(UpdateServer::password())) << m.toStdString();
}

TEST(UpdateSessionFaults, HttpsWrongPasswordIsALoginFailure) {
    UpdateServer https("https");
    ASSERT_TRUE(https.start()) << https.error().toStdString();
    RemoteSession session(RemoteSession::Protocol::Http, "Pelvan FTP Alıcısı", testOptions());
    EXPECT_FALSE(session.connectRemote(https.address(), UpdateServer::user(), "yanlis"));
    // The HTTPS number for a refused login differs from the FTP one: 12015 here, 12014 in the
    // fault table.
    EXPECT_EQ(session.error(), 12015);
    EXPECT_FALSE(session.isConnected());
}

}  // namespace update_session_test
}  // namespace
