#include "platform/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QString runtimeFolder() {
    const QString fromEnv = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!fromEnv.isEmpty()) return QDir::cleanPath(fromEnv);
    return QDir::tempPath() + QStringLiteral("/feedsuite-runtime-%1").arg(::geteuid());
}

// How long a start goes on trying a lock that another holds. A program that looks whether another runs
// (isHeld) holds the lock for the moment of its look; only a holder that keeps it past this time runs.
constexpr int kLookGraceMs = 500;
constexpr int kRetryMs = 5;

}  // namespace

QString SingleInstanceLock::lockFilePath(const QString& name) {
    QString safe = name.trimmed();
    for (QChar& c : safe)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20) c = QLatin1Char('_');
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String("..")) safe = QStringLiteral("_");
    return runtimeFolder() + QLatin1Char('/') + safe + QLatin1String(".lock");
}

bool SingleInstanceLock::acquire(const QString& name) {
    const QString folder = runtimeFolder();
    if (!QDir(folder).exists()) {
        if (!QDir().mkpath(folder)) return false;
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    const QByteArray path = QFile::encodeName(lockFilePath(name));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Each open() is its own open file description, so a second lock in this process conflicts too.
    const QDeadlineTimer grace(kLookGraceMs);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || grace.hasExpired()) {
            ::close(fd);
            return false;
        }
        QThread::msleep(kRetryMs);
    }
    // The descriptor stays open on purpose: the lock lives as long as the process.
    return true;
}

bool SingleInstanceLock::isHeld(const QString& name) {
    // The look takes a shared lock for a moment: a start that meets it tries again (acquire).
    const int fd = ::open(QFile::encodeName(lockFilePath(name)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // never taken since the runtime folder was made
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

}  // namespace platform

bool ISAPPRUNNING(const QString& name) { return !platform::SingleInstanceLock::acquire(name); }
