#pragma once
// FTP and HTTP sessions over libcurl, with the calls and error numbers (the Windows internet layer's)
// that the update client was written against.
//
//  - FTP is explicit FTPS (AUTH TLS before USER, protected data channel) unless plain protocols are
//    allowed; listings by MLSD, with a Unix-style LIST as fallback.
//  - HTTP is HTTPS from the same host below a folder: https://<server>/<folder>/<name>. A listing
//    answers from HEAD requests for the names the caller asked for; upload, delete and folder calls
//    answer false.
//  - The peer's certificate is verified (against a CA file, or the system's store when none is
//    given). The password goes only to libcurl's credential options: never into a URL, a log, an
//    error text or a status report. curl's verbose output stays off.
//  - The proxy is only what the caller sets (empty = none; environment proxies are ignored).
//  - Every call is bounded: a connect time-out, a server-response time-out and an abort after
//    `stallSeconds` without progress.
//
// A server text may carry a port ("host:port"). Failures leave an error number (error()) and a text
// (errorMessage()); a failed connect leaves nothing connected.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QIODevice;

namespace platform {

// Error numbers of the Windows internet layer that the sessions report.
namespace inet_error {
inline constexpr int Timeout = 12002;
inline constexpr int ExtendedError = 12003;      // the server answered with an error; its text follows
inline constexpr int NameNotResolved = 12007;
inline constexpr int IncorrectPassword = 12014;
inline constexpr int LoginFailure = 12015;
inline constexpr int OperationCancelled = 12017;
inline constexpr int CannotConnect = 12029;
inline constexpr int ConnectionAborted = 12030;
inline constexpr int CertCommonNameInvalid = 12038;
inline constexpr int InvalidCertificateAuthority = 12045;
inline constexpr int SecurityChannelError = 12157;
inline constexpr int NotSupported = 12110;      // the call has no meaning for this protocol
inline constexpr int FileCreateFailed = 12016;  // the caller's local file could not be made
}  // namespace inet_error

// Turkish text of an error number of the internet layer; "" for a number it does not know.
QString internetErrorText(int code);

struct RemoteEntry {
    QString name;
    qint64 size = 0;
    QDate date;          // local time
    QString time;        // "hh:mm:ss", local time
    QString attributes;  // "D" for a folder, "" for a file
};

struct RemoteSessionOptions {
    QString caFile;            // empty: the system's certificate store
    bool allowPlain = false;   // plain FTP/HTTP without TLS
    long connectSeconds = 20;
    long responseSeconds = 30; // FTP: longest wait for a server reply
    long stallSeconds = 30;    // abort after this long without progress
};

class RemoteSession {
public:
    enum class Protocol { Ftp, Http };

    // Status codes reported to the status callback at the session's own steps.
    enum Status { Connecting = 20, Connected = 21, Closing = 50, Closed = 51 };

    RemoteSession(Protocol protocol, const QString& caption, const RemoteSessionOptions& options = {});
    virtual ~RemoteSession();
    RemoteSession(const RemoteSession&) = delete;
    RemoteSession& operator=(const RemoteSession&) = delete;

    Protocol protocol() const { return protocol_; }
    QString caption() const { return caption_; }

    void setProxy(const QString& proxy) { proxy_ = proxy.trimmed(); }
    QString proxy() const { return proxy_; }

    // Connects and logs in. False with an error number when anything fails.
    bool connectRemote(const QString& server, const QString& user, const QString& password);
    void closeRemote();
    bool isConnected() const { return connected_; }

    // The remote current folder ("/" + path below the login folder); changing it checks that the
    // folder exists (FTP). "..", "/" and names relative to the current folder are understood.
    QString currentDirectory() const;
    bool setCurrentDirectory(const QString& folder);

    // The entries of the current folder matching the pattern ("*.*" = all). An HTTP session looks
    // only for the names set by setWantedNames(). An empty list with error() 0 is an empty folder.
    QList<RemoteEntry> directory(const QString& pattern = QStringLiteral("*.*"));
    void setWantedNames(const QStringList& names) { wanted_ = names; }

    // Reads a file of the current folder; every piece received goes to the sink, which may answer
    // false to abort (error 12030). With maxSize >= 0, libcurl refuses a file announced larger.
    bool readFile(const QString& name, const std::function<bool(const char*, qint64)>& sink, qint64 maxSize = -1);
    // Writes a file into the current folder from the device (FTP only).
    bool writeFile(const QString& name, QIODevice* source, const std::function<void(qint64)>& progress = {});
    bool deleteFile(const QString& name);
    bool removeDirectory(const QString& name);
    bool createDirectory(const QString& name);

    int error() const { return error_; }
    // Sets the error number with a text (the number's own text when none is given; none for 0).
    void setError(int code, const QString& text = {});
    QString errorMessage() const { return errorMessage_; }

    // Called with a status code at the session's steps.
    void setStatusCallback(std::function<void(int)> callback) { status_ = std::move(callback); }
    // Called now and then while a call waits on the network (lets the caller repaint).
    void setIdleCallback(std::function<void()> callback) { idle_ = std::move(callback); }

    // The WinINet number for a curl result (exposed for tests). `curlText` is curl's error buffer,
    // which tells a wrong host name from an unknown issuer.
    static int errorNumberFor(int curlCode, const QString& curlText = {});
    // The text of a download stopped because the server sends more than the `listed` bytes.
    static QString oversizeText(qint64 listed);

private:
    struct Curl;
    bool perform(Curl& c, const QString& url);
    bool fail(int code, const QString& text = {});
    QString urlFor(const QString& name, bool folder = false) const;
    bool runCommand(const QString& command, const QString& name);
    QList<RemoteEntry> ftpDirectory(const QString& pattern);
    QList<RemoteEntry> httpDirectory(const QString& pattern);
    void report(int status);

    Protocol protocol_;
    QString caption_;
    RemoteSessionOptions options_;
    QString proxy_;
    QString host_;
    QString user_;
    QString password_;
    QStringList path_;       // current folder below the login folder
    QString entryPath_ = QStringLiteral("/");
    QStringList wanted_;
    bool connected_ = false;
    int error_ = 0;
    QString errorMessage_;
    std::function<void(int)> status_;
    std::function<void()> idle_;
    std::unique_ptr<Curl> handle_;
};

// Parses one line of an MLSD answer or of a Unix-style LIST; false for a line it cannot read
// (exposed for tests). MLSD times are UTC and come back in local time.
bool parseMlsdLine(const QString& line, RemoteEntry* entry);
bool parseListLine(const QString& line, RemoteEntry* entry, const QDate& today = QDate::currentDate());

}  // namespace platform
