/*
 * Does file work over FTP and HTTP with one libcurl handle that lives as long as the connection.
 * connectRemote checks the host, creates the handle and makes a first request; each later request
 * resets the handle, sets its own options and goes through perform, which adds the common ones and
 * turns the outcome into error_ and errorMessage_. The current folder is kept in path_ and becomes
 * part of the URL. The callbacks reach the sink, the source and the last reply through the Curl
 * object, and two parsers turn FTP listing lines into entries.
 */
#include "platform/remote_session.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QHash>
#include <QIODevice>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>

namespace platform {

namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// The static local makes the global setup run once, even when sessions are created in several
// threads; it must come before the first curl handle.
void ensureCurl() { static CurlGlobal global; }

// A host name, an IPv4 address or a bracketed IPv6 address, with an optional port. Nothing that could
// change what the URL means (user info, path, query) gets through.
bool validHost(const QString& host) {
    static const QRegularExpression re(QStringLiteral(
        R"(^(?:[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?|\[[0-9A-Fa-f:.]+\])(?::[0-9]{1,5})?$)"));
    return re.match(host).hasMatch();
}

// A bare name of a file or folder inside the current folder.
bool bareName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    // Control characters are refused because runCommand puts the name into an FTP command line,
    // where a line end would begin a second command.
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20) return false;
    return true;
}

bool matchesPattern(const QString& name, const QString& pattern) {
    // "*.*" means everything here; taken as a wildcard it would demand a dot and leave out a name
    // such as "README".
    if (pattern.isEmpty() || pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) return true;
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

}  // namespace

// A code without an entry gives an empty string, which fail replaces with a numbered text.
QString internetErrorText(int code) {
    static const QHash<int, QString> texts = {
        {12001, QStringLiteral("İnternet işlemleri için yeterli bellek yok")},
        {12002, QStringLiteral("İşlem zaman aşımına uğradı")},
        {12003, QStringLiteral("Sunucu bir hata bildirdi")},
        {12004, QStringLiteral("İnternet katmanında bir iç hata oluştu")},
        {12005, QStringLiteral("Sunucu adresi geçersiz")},
        {12006, QStringLiteral("Adresin protokolü tanınmıyor")},
        {12007, QStringLiteral("Sunucu adı çözümlenemedi")},
        {12013, QStringLiteral("Kullanıcı adı kabul edilmedi")},
        {12014, QStringLiteral("Parola kabul edilmedi")},
        {12015, QStringLiteral("Sunucuya giriş yapılamadı")},
        {12016, QStringLiteral("İstenen işlem yapılamadı")},
        {12017, QStringLiteral("İşlem iptal edildi")},
        {12018, QStringLiteral("Bu işlem bu bağlantı türünde yapılamaz")},
        {12029, QStringLiteral("Sunucuya bağlanılamadı")},
        {12030, QStringLiteral("Sunucu bağlantısı kesildi")},
        {12031, QStringLiteral("Sunucu bağlantıyı sıfırladı")},
        {12038, QStringLiteral("Sunucu sertifikasındaki ad sunucunun adıyla uyuşmuyor")},
        {12045, QStringLiteral("Sunucu sertifikası güvenilir bir kuruluşça imzalanmamış")},
        {12111, QStringLiteral("FTP oturumu kesildi")},
        {12157, QStringLiteral("Güvenli bağlantı kurulamadı")},
    };
    return texts.value(code);
}

// The state of one connection that curl's callbacks need. Its address is given to curl as callback
// data, so it must stay in place while a request runs; sink, source and progress belong to a
// single request and are cleared after it.
struct RemoteSession::Curl {
    CURL* handle = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QString lastReply;                              // the last server reply line (FTP) or status line
    std::function<bool(const char*, qint64)> sink;  // body receiver; false aborts
    qint64 maxSize = -1;                            // readFile's limit, for the text of a refusal
    QByteArray body;                                // body when there is no sink
    QIODevice* source = nullptr;
    std::function<void(qint64)> progress;
    qint64 sent = 0;
    std::function<void()> idle;
    // curl keeps only the pointer to this list, so it has to outlive the request; it is freed
    // before the next command or with the object.
    curl_slist* quote = nullptr;

    Curl() { handle = curl_easy_init(); }
    ~Curl() {
        if (quote) curl_slist_free_all(quote);
        if (handle) curl_easy_cleanup(handle);
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self) {
        auto* c = static_cast<Curl*>(self);
        const QString line = QString::fromUtf8(data, int(size * count)).trimmed();
        // Later lines replace earlier ones, so after an FTP request this holds the final reply,
        // such as "226 Done". HTTP header fields usually match neither test and leave the status
        // line standing.
        if (!line.isEmpty() && line.front().isDigit()) c->lastReply = line;
        else if (line.startsWith(QLatin1String("HTTP/"))) c->lastReply = line;
        return size * count;
    }
    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* c = static_cast<Curl*>(self);
        const qint64 n = qint64(size * count);
        // Returning 0 for a block that holds data makes curl stop with a write error, which
        // errorNumberFor reports as an aborted connection.
        if (c->sink) return c->sink(data, n) ? size_t(n) : 0;
        c->body.append(data, n);
        return size_t(n);
    }
    static size_t onRead(char* buffer, size_t size, size_t count, void* self) {
        auto* c = static_cast<Curl*>(self);
        // A result of 0 tells curl that the upload is complete, so the source has to deliver its
        // data without gaps.
        const qint64 n = c->source->read(buffer, qint64(size * count));
        if (n < 0) return CURL_READFUNC_ABORT;
        // Counts the bytes handed to curl, which can run ahead of what the server has received.
        c->sent += n;
        if (c->progress) c->progress(c->sent);
        return size_t(n);
    }
    // Gives the idle function a chance to run while curl_easy_perform blocks. The result 0 lets
    // the transfer go on; the idle function has no way to stop it from here.
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* c = static_cast<Curl*>(self);
        if (c->idle) c->idle();
        return 0;
    }
};

RemoteSession::RemoteSession(Protocol protocol, const QString& caption, const RemoteSessionOptions& options)
    : protocol_(protocol), caption_(caption), options_(options) {
    ensureCurl();
}

// The status function may still be called from here, so whatever it uses must outlive the session.
RemoteSession::~RemoteSession() { closeRemote(); }

int RemoteSession::errorNumberFor(int curlCode, const QString& curlText) {
    switch (curlCode) {
    case CURLE_OK:
        return 0;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_URL_MALFORMAT:
        return inet_error::NameNotResolved;
    case CURLE_COULDNT_CONNECT:
        return inet_error::CannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return inet_error::Timeout;
    case CURLE_LOGIN_DENIED:
        return inet_error::IncorrectPassword;
    case CURLE_PARTIAL_FILE:
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_CANT_GET_HOST:
        return inet_error::ConnectionAborted;
    // curl has one code for a wrong host name and for an untrusted issuer, so only its message
    // text can tell them apart; texts not recognised count as an untrusted issuer.
    case CURLE_PEER_FAILED_VERIFICATION:
        if (curlText.contains(QLatin1String("subject name"), Qt::CaseInsensitive) ||
            curlText.contains(QLatin1String("does not match"), Qt::CaseInsensitive))
            return inet_error::CertCommonNameInvalid;
        return inet_error::InvalidCertificateAuthority;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return inet_error::SecurityChannelError;
    // FTP refusals, among others, land here. perform then shows the server's own reply in place of
    // a general text.
    default:
        return inet_error::ExtendedError;
    }
}

// Returns false in every case, so that callers can record an error and leave in one statement. The
// message is never empty: the given text comes first, then the table, then the number, as with
// 12100, which has no entry.
bool RemoteSession::fail(int code, const QString& text) {
    error_ = code;
    errorMessage_ = text.isEmpty() ? internetErrorText(code) : text;
    if (errorMessage_.isEmpty()) errorMessage_ = QStringLiteral("İnternet hatası %1").arg(code);
    return false;
}

QString RemoteSession::oversizeText(qint64 listed) {
    return QStringLiteral("Sunucu, dosyanın listelenen boyundan (%1 bayt) fazlasını gönderiyor; aktarım durduruldu").arg(listed);
}

void RemoteSession::setError(int code, const QString& text) {
    if (code == 0) {
        error_ = 0;
        errorMessage_.clear();
        return;
    }
    fail(code, text);
}

void RemoteSession::report(int status) {
    if (status_) status_(status);
}

// Each folder is encoded by itself, so the slashes between them stay separators while "#" or "?"
// in a name cannot end the path. With the folders "a b" and "c", the name "x#1" gives
// ".../a%20b/c/x%231". A closing slash marks a folder, which makes curl list it instead of
// fetching a file.
QString RemoteSession::urlFor(const QString& name, bool folder) const {
    QString url = protocol_ == Protocol::Ftp ? QStringLiteral("ftp://")
                  : options_.allowPlain      ? QStringLiteral("http://")
                                             : QStringLiteral("https://");
    url += host_ + QLatin1Char('/');
    for (const QString& part : path_) url += QString::fromLatin1(QUrl::toPercentEncoding(part)) + QLatin1Char('/');
    if (!name.isEmpty()) {
        url += QString::fromLatin1(QUrl::toPercentEncoding(name));
        if (folder) url += QLatin1Char('/');
    }
    return url;
}

// Expects a new or reset handle on which the caller has set only what is special to its request,
// such as NOBODY, UPLOAD or QUOTE. A failure is recorded through fail; a success clears the
// previous error.
bool RemoteSession::perform(Curl& c, const QString& url) {
    CURL* h = c.handle;
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray user = user_.toUtf8();
    const QByteArray password = password_.toUtf8();
    const QByteArray proxy = proxy_.toUtf8();
    const QByteArray caFile = options_.caFile.toUtf8();
    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(h, CURLOPT_VERBOSE, 0L);
    // Keeps curl from using signals for its time limits, which would disturb a program with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, c.errorBuffer);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR,
                     protocol_ == Protocol::Ftp ? "ftp" : options_.allowPlain ? "http,https" : "https");
    // A redirect is not followed, so it cannot lead the request to another host.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(h, CURLOPT_PROXY, proxy.constData());  // "" = no proxy, whatever the environment says
    // Without the tunnel curl would turn the FTP request into an HTTP request to the proxy, and
    // commands such as MLSD or DELE would not work.
    if (!proxy_.isEmpty() && protocol_ == Protocol::Ftp) curl_easy_setopt(h, CURLOPT_HTTPPROXYTUNNEL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, options_.connectSeconds);
    // Together with the next option this ends a transfer that stays below one byte per second for
    // stallSeconds. The total duration is not limited, so a slow but moving transfer goes on.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, options_.stallSeconds);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate names the host; the peer check above covers only its issuer.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    if (protocol_ == Protocol::Ftp) {
        // CURLUSESSL_ALL demands TLS for the control and the data connection and fails if the
        // server refuses it; with allowPlain TLS is not even tried.
        curl_easy_setopt(h, CURLOPT_USE_SSL, options_.allowPlain ? long(CURLUSESSL_NONE) : long(CURLUSESSL_ALL));
        curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, options_.responseSeconds);
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    }
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Curl::onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &c);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Curl::onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &c);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Curl::onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &c);
    // Progress calls are off by default, and without this line onProgress, and with it the idle
    // function, would not run.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    c.idle = idle_;
    // The reply and the error text are emptied so that those of an earlier request cannot be
    // reported for this one.
    c.errorBuffer[0] = 0;
    c.lastReply.clear();

    const CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK) {
        const QString curlText = QString::fromUtf8(c.errorBuffer);
        // More than the caller allows (readFile's maxSize), announced or on its way: stopped.
        if (rc == CURLE_FILESIZE_EXCEEDED) return fail(inet_error::ConnectionAborted, oversizeText(c.maxSize));
        const int code = errorNumberFor(rc, curlText);
        // For a failure without a number of its own, a reply such as "550 No such file" tells more
        // than the table.
        if (code == inet_error::ExtendedError && !c.lastReply.isEmpty()) return fail(code, c.lastReply);
        return fail(code);
    }
    // curl counts an HTTP error status as a successful request unless CURLOPT_FAILONERROR is set.
    // readFile sets it and so fails in the branch above; the header requests get their status
    // checked here.
    if (protocol_ == Protocol::Http) {
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        if (status == 401 || status == 403) return fail(inet_error::LoginFailure);
        if (status >= 400) return fail(inet_error::ExtendedError, c.lastReply);
    }
    error_ = 0;
    errorMessage_.clear();
    return true;
}

bool RemoteSession::connectRemote(const QString& server, const QString& user, const QString& password) {
    // Ends an earlier connection first, so one object can connect several times with a single
    // handle alive.
    closeRemote();
    error_ = 0;
    errorMessage_.clear();
    const QString host = server.trimmed();
    if (!validHost(host)) return fail(inet_error::NameNotResolved);
    host_ = host;
    user_ = user;
    password_ = password;
    path_.clear();
    entryPath_ = QStringLiteral("/");

    report(Connecting);
    handle_ = std::make_unique<Curl>();
    if (!handle_->handle) {
        handle_.reset();
        return fail(12001);
    }
    // Makes the first request a check only: FTP logs in and enters the folder without a transfer,
    // HTTP sends a HEAD request.
    curl_easy_setopt(handle_->handle, CURLOPT_NOBODY, 1L);
    if (!perform(*handle_, urlFor({}))) {
        // After a failed attempt the object is back in its unconnected state. The status function
        // has then seen Connecting but neither Connected nor Closed.
        handle_.reset();
        password_.clear();
        return false;
    }
    if (protocol_ == Protocol::Ftp) {
        // The text belongs to the curl handle, so it is copied into entryPath_ at once and not
        // freed.
        char* entry = nullptr;
        if (curl_easy_getinfo(handle_->handle, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
            entryPath_ = QString::fromUtf8(entry);
    }
    connected_ = true;
    report(Connected);
    return true;
}

void RemoteSession::closeRemote() {
    // Makes a second call harmless; the destructor and connectRemote call this without checking
    // first.
    if (!connected_ && !handle_) return;
    // Remembered because connected_ is already false when Closed is reported; an attempt that
    // never got connected reports neither status.
    const bool wasConnected = connected_;
    if (wasConnected) report(Closing);
    handle_.reset();  // closes the connection (QUIT on FTP)
    connected_ = false;
    password_.clear();
    if (wasConnected) report(Closed);
}

// With the entry path "/home/u" and the folders "a" and "b" this gives "/home/u/a/b"; a bare "/"
// keeps its slash.
QString RemoteSession::currentDirectory() const {
    QString base = entryPath_;
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    const QString path = base + path_.join(QLatin1Char('/'));
    return path.size() > 1 && path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
}

bool RemoteSession::setCurrentDirectory(const QString& folder) {
    if (!connected_) return fail(inet_error::OperationCancelled);
    // A leading slash starts from the folder entered at login, because an empty path_ stands for
    // that folder. From "a/b", "../c" leads to "a/c", and ".." at the top stays there.
    QStringList path = folder.startsWith(QLatin1Char('/')) ? QStringList() : path_;
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            if (!path.isEmpty()) path.removeLast();
            continue;
        }
        if (!bareName(part)) return fail(inet_error::ExtendedError, QStringLiteral("550 %1").arg(folder));
        path << part;
    }
    if (protocol_ == Protocol::Ftp) {
        const QStringList previous = path_;
        // urlFor builds the address from path_, so the new folder must be in place before the
        // request and is taken back when the server refuses it.
        path_ = path;
        curl_easy_reset(handle_->handle);
        curl_easy_setopt(handle_->handle, CURLOPT_NOBODY, 1L);
        if (!perform(*handle_, urlFor({}))) {
            path_ = previous;
            return false;
        }
        return true;
    }
    // Over HTTP the folder is taken without asking the server; a wrong one shows only in later
    // requests.
    path_ = path;
    return true;
}

QList<RemoteEntry> RemoteSession::directory(const QString& pattern) {
    if (!connected_) {
        fail(inet_error::OperationCancelled);
        return {};
    }
    return protocol_ == Protocol::Ftp ? ftpDirectory(pattern) : httpDirectory(pattern);
}

QList<RemoteEntry> RemoteSession::ftpDirectory(const QString& pattern) {
    QList<RemoteEntry> entries;
    Curl& c = *handle_;
    curl_easy_reset(c.handle);
    c.sink = nullptr;
    c.body.clear();
    // Replaces the LIST command that curl would send for a folder URL. MLSD lines have a fixed
    // form and times in UTC, so they are tried first.
    curl_easy_setopt(c.handle, CURLOPT_CUSTOMREQUEST, "MLSD");
    bool mlsd = perform(c, urlFor({}));
    if (!mlsd) {
        // Servers without MLSD answer 500/502; anything else is a real failure.
        if (!(c.lastReply.startsWith(QLatin1String("500")) || c.lastReply.startsWith(QLatin1String("502")) ||
              c.lastReply.startsWith(QLatin1String("501"))))
            return {};
        // The reset removes the MLSD request, so the second attempt uses curl's own LIST; the body
        // is emptied so that no part of the first answer gets parsed.
        curl_easy_reset(c.handle);
        c.body.clear();
        if (!perform(c, urlFor({}))) return {};
    }
    const QStringList lines = QString::fromUtf8(c.body).split(QRegularExpression(QStringLiteral("\r?\n")),
                                                                Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        RemoteEntry entry;
        // The parser must fit the command that succeeded. Lines it does not understand, such as
        // "total 12", are skipped without an error.
        if (!(mlsd ? parseMlsdLine(line, &entry) : parseListLine(line, &entry))) continue;
        if (matchesPattern(entry.name, pattern)) entries << entry;
    }
    return entries;
}

// HTTP has no listing command, so each name in wanted_ is asked for with a request of its own that
// fetches only the headers. Names not in wanted_ never appear, and the time taken grows with their
// number.
QList<RemoteEntry> RemoteSession::httpDirectory(const QString& pattern) {
    QList<RemoteEntry> entries;
    Curl& c = *handle_;
    for (const QString& name : wanted_) {
        if (!bareName(name) || !matchesPattern(name, pattern)) continue;
        curl_easy_reset(c.handle);
        c.sink = nullptr;
        curl_easy_setopt(c.handle, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(c.handle, CURLOPT_FILETIME, 1L);
        if (!perform(c, urlFor(name))) {
            long status = 0;
            curl_easy_getinfo(c.handle, CURLINFO_RESPONSE_CODE, &status);
            // 404 only means that this file is not there, so the error is cleared and the search
            // goes on. Any other failure gives up the whole list, including the entries found so
            // far.
            if (status == 404) {
                error_ = 0;
                errorMessage_.clear();
                continue;
            }
            return {};
        }
        RemoteEntry entry;
        entry.name = name;
        curl_off_t length = -1;
        curl_easy_getinfo(c.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        // A length the server did not tell (-1) becomes 0, so a size of 0 does not prove an empty
        // file.
        entry.size = length < 0 ? 0 : qint64(length);
        curl_off_t stamp = -1;
        curl_easy_getinfo(c.handle, CURLINFO_FILETIME_T, &stamp);
        // Without a modification time from the server the date and time of the entry stay unset.
        if (stamp >= 0) {
            const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(stamp)).toLocalTime();
            entry.date = local.date();
            entry.time = local.time().toString(QStringLiteral("hh:mm:ss"));
        }
        entries << entry;
    }
    return entries;
}

bool RemoteSession::readFile(const QString& name, const std::function<bool(const char*, qint64)>& sink, qint64 maxSize) {
    if (!connected_) return fail(inet_error::OperationCancelled);
    if (!bareName(name)) return fail(inet_error::ExtendedError, QStringLiteral("550 %1").arg(name));
    Curl& c = *handle_;
    curl_easy_reset(c.handle);
    // The sink gets each block as it arrives, so it may already hold part of the file when this
    // method returns false.
    c.sink = sink;
    // An error page is never handed to the sink as if it were the file.
    if (protocol_ == Protocol::Http) curl_easy_setopt(c.handle, CURLOPT_FAILONERROR, 1L);
    c.maxSize = maxSize;
    if (maxSize >= 0) curl_easy_setopt(c.handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxSize));
    const bool ok = perform(c, urlFor(name));
    // The sink belongs to the caller and must not be called after the return; with it gone, a
    // later answer is collected in body again.
    c.sink = nullptr;
    c.maxSize = -1;
    return ok;
}

bool RemoteSession::writeFile(const QString& name, QIODevice* source, const std::function<void(qint64)>& progress) {
    if (protocol_ != Protocol::Ftp) return fail(12018);
    if (!connected_) return fail(inet_error::OperationCancelled);
    if (!bareName(name)) return fail(inet_error::ExtendedError, QStringLiteral("553 %1").arg(name));
    Curl& c = *handle_;
    curl_easy_reset(c.handle);
    // The source stays the caller's: it must be open for reading and is read from its current
    // position to its end.
    c.source = source;
    c.progress = progress;
    c.sent = 0;
    curl_easy_setopt(c.handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c.handle, CURLOPT_READFUNCTION, &Curl::onRead);
    curl_easy_setopt(c.handle, CURLOPT_READDATA, &c);
    const bool ok = perform(c, urlFor(name));
    // Both refer to objects of the caller that may be gone after the return.
    c.source = nullptr;
    c.progress = nullptr;
    return ok;
}

// Sends one raw command such as "DELE old.txt". A refusal by the server makes curl fail with a
// code that has no number of its own, so the message becomes the server's reply.
bool RemoteSession::runCommand(const QString& command, const QString& name) {
    if (protocol_ != Protocol::Ftp) return fail(12018);
    if (!connected_) return fail(inet_error::OperationCancelled);
    if (!bareName(name)) return fail(inet_error::ExtendedError, QStringLiteral("550 %1").arg(name));
    Curl& c = *handle_;
    curl_easy_reset(c.handle);
    // Freed only after the reset above has made the handle forget the list of the previous
    // command.
    if (c.quote) curl_slist_free_all(c.quote);
    // The temporary byte array may end with this statement because curl_slist_append copies the
    // text.
    c.quote = curl_slist_append(nullptr, (command + QLatin1Char(' ') + name).toUtf8().constData());
    curl_easy_setopt(c.handle, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c.handle, CURLOPT_QUOTE, c.quote);
    return perform(c, urlFor({}));
}

bool RemoteSession::deleteFile(const QString& name) { return runCommand(QStringLiteral("DELE"), name); }
bool RemoteSession::removeDirectory(const QString& name) { return runCommand(QStringLiteral("RMD"), name); }
bool RemoteSession::createDirectory(const QString& name) { return runCommand(QStringLiteral("MKD"), name); }

// "type=file;size=120;modify=20240305101500; a b.txt" gives the name "a b.txt", 120 bytes and
// 10:15 UTC turned into local time. When the result is false the entry is left untouched.
bool parseMlsdLine(const QString& line, RemoteEntry* entry) {
    // The facts end at the first blank; later blanks belong to the name.
    const int space = line.indexOf(QLatin1Char(' '));
    if (space <= 0) return false;
    const QString name = line.mid(space + 1);
    if (name.isEmpty()) return false;
    QString type;
    qint64 size = 0;
    QDateTime modified;
    for (const QString& fact : line.left(space).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = fact.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        const QString key = fact.left(eq).toLower();
        const QString value = fact.mid(eq + 1);
        if (key == QLatin1String("type")) type = value.toLower();
        else if (key == QLatin1String("size")) size = value.toLongLong();
        else if (key == QLatin1String("modify")) {
            // 14 characters cut off fractions of a second. The parsed clock time is then declared
            // to be UTC without shifting it, and the shift to local time follows below.
            modified = QDateTime::fromString(value.left(14), QStringLiteral("yyyyMMddHHmmss"));
            modified.setTimeZone(QTimeZone::utc());
        }
    }
    if (type == QLatin1String("cdir") || type == QLatin1String("pdir")) return false;
    // Drops the other types, such as links; a line without a type is dropped as well.
    if (type != QLatin1String("file") && type != QLatin1String("dir")) return false;
    if (!modified.isValid()) return false;
    const QDateTime local = modified.toLocalTime();
    entry->name = name;
    entry->size = type == QLatin1String("dir") ? 0 : size;
    entry->date = local.date();
    entry->time = local.time().toString(QStringLiteral("hh:mm:ss"));
    entry->attributes = type == QLatin1String("dir") ? QStringLiteral("D") : QString();
    return true;
}

bool parseListLine(const QString& line, RemoteEntry* entry, const QDate& today) {
    static const QRegularExpression re(QStringLiteral(
        R"(^([-dl])[-rwxsStT]{9}[.+@]?\s+\d+\s+\S+\s+\S+\s+(\d+)\s+([A-Za-z]{3})\s+(\d{1,2})\s+(\d{1,2}:\d{2}|\d{4})\s(.+)$)"));
    // The groups are type letter, size, month, day, time or year, and name. Just one blank is
    // taken before the name, so further leading blanks stay part of it.
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch()) return false;
    static const QStringList months = {QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                                       QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                                       QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                                       QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    // An unknown month gives -1 + 1 = 0, which the next line refuses.
    const int month = months.indexOf(m.captured(3).toLower()) + 1;
    if (month == 0) return false;
    const int day = m.captured(4).toInt();
    const QString yearOrTime = m.captured(5);
    QDate date;
    QString time = QStringLiteral("00:00:00");
    if (yearOrTime.contains(QLatin1Char(':'))) {
        // A line with a time carries no year. If today is 10 January 2024, "Dec 28 09:00" would
        // first be 28 December 2024, which lies ahead, so it becomes 2023. The one day of
        // tolerance allows for a server whose clock or time zone is ahead.
        date = QDate(today.year(), month, day);
        if (date.isValid() && date > today.addDays(1)) date = QDate(today.year() - 1, month, day);
        const QStringList hm = yearOrTime.split(QLatin1Char(':'));
        // "9:05" becomes "09:05:00". The time stays as the server wrote it, since a LIST line
        // names no time zone.
        time = QStringLiteral("%1:%2:00").arg(hm[0].toInt(), 2, 10, QLatin1Char('0')).arg(hm[1]);
    } else {
        date = QDate(yearOrTime.toInt(), month, day);
    }
    if (!date.isValid()) return false;
    QString name = m.captured(6);
    if (m.captured(1) == QLatin1String("l")) {
        // A link is listed as "name -> target"; only the name is kept, and the entry counts as a
        // file.
        const int arrow = name.indexOf(QLatin1String(" -> "));
        if (arrow > 0) name = name.left(arrow);
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    entry->name = name;
    entry->size = m.captured(1) == QLatin1String("d") ? 0 : m.captured(2).toLongLong();
    entry->date = date;
    entry->time = time;
    entry->attributes = m.captured(1) == QLatin1String("d") ? QStringLiteral("D") : QString();
    return true;
}

}  // namespace platform
