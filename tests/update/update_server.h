#pragma once
// Starts tests/update/update_server.py on a free port of 127.0.0.1 and stops it at destruction.
#include <QDir>
#include "tests/common/build_paths.h"
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

inline QString fixturePath(const QString& name) {
    return buildpaths::path(buildpaths::kFixturesDir, "/update/") + name;
}

// The first of python3 and /usr/bin/python3 that imports pyftpdlib and OpenSSL; empty when none does.
QString pythonWithFtpServer();

class UpdateServer {
public:
    // mode: "ftps", "ftp", "https", "http" or "silent". Files are served from root().
    explicit UpdateServer(const QString& mode, const QStringList& extra = {});
    ~UpdateServer();
    UpdateServer(const UpdateServer&) = delete;
    UpdateServer& operator=(const UpdateServer&) = delete;

    // Starts the server; false with error() when it did not come up within a few seconds.
    bool start();
    void stop();
    int port() const { return port_; }
    qint64 processId() const { return process_.processId(); }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    QString root() const { return root_.path(); }
    QString error() const { return error_; }
    // The commands the server received, one a line.
    QString log() const;
    // Writes a file below the root (folder parts made as needed) with a modification time.
    bool putFile(const QString& relative, const QByteArray& data, const QDateTime& modified = {}) const;

    static QString user() { return QStringLiteral("guncel"); }
    static QString password() { return QStringLiteral("Gizli-Parola#77"); }

private:
    QString mode_;
    QStringList extra_;
    QTemporaryDir root_;
    QTemporaryDir work_;
    QProcess process_;
    int port_ = 0;
    QString error_;
};

}  // namespace testsupport
