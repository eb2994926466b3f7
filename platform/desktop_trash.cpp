#include "platform/desktop_trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_write.h"
#include "platform/no_replace_rename.h"
#include "platform/same_file.h"

namespace platform {

namespace {

std::function<int(const QByteArray&)>& trashFault() {
    static std::function<int(const QByteArray&)> fault;
    return fault;
}

// The answer a test gives for a step in place of the system's (0: none).
int injected(const char* step) { return trashFault() ? trashFault()(QByteArray(step)) : 0; }

// An open folder descriptor, closed with the object.
class Folder {
public:
    Folder() = default;
    explicit Folder(int fd) : fd_(fd) {}
    ~Folder() {
        if (fd_ >= 0) ::close(fd_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    Folder(Folder&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Folder& operator=(Folder&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The folder `name` of the folder open as `at`, opened without following a link; -1 with errno.
int openFolderAt(int at, const QByteArray& name) {
    return ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The folder `name` of `at`, made (0700) where it is not there, opened, and taken only as a folder of this user
// that is no link; errno set where it is not open.
Folder ownFolderAt(int at, const QByteArray& name) {
    if (const int err = injected("folders"); err != 0) {
        errno = err;
        return {};
    }
    if (::mkdirat(at, name.constData(), 0700) != 0 && errno != EEXIST) return {};
    Folder folder(openFolderAt(at, name));
    if (!folder.isOpen()) return {};
    struct stat st {};
    if (::fstat(folder.fd(), &st) != 0) return {};
    if (st.st_uid != ::geteuid()) {
        errno = EPERM;
        return {};
    }
    return folder;
}

// A trash's two folders, and how its records give a path.
struct Trash {
    Folder files, info;
    QString path;      // the trash folder
    QByteArray top;    // another file system's trash: its top folder, against which its records' paths stand
};

// The trash `trash` of `at` with its files/ and info/ opened (made where missing); 0 or the system's error number.
int openTrash(int at, const QByteArray& name, const QString& path, Trash* trash) {
    const Folder folder = ownFolderAt(at, name);
    if (!folder.isOpen()) return errno ? errno : EACCES;
    trash->files = ownFolderAt(folder.fd(), "files");
    if (!trash->files.isOpen()) return errno ? errno : EACCES;
    trash->info = ownFolderAt(folder.fd(), "info");
    if (!trash->info.isOpen()) return errno ? errno : EACCES;
    trash->path = path;
    return 0;
}

// The home's data folder (XDG_DATA_HOME), empty where there is no home.
QString homeDataFolder() {
    if (!QDir::home().exists()) return {};
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// The device of the nearest folder of `path` that is there.
bool deviceOf(QString path, dev_t* device) {
    for (;;) {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
            *device = st.st_dev;
            return true;
        }
        const QString up = QFileInfo(path).absolutePath();
        if (up == path || path.isEmpty()) return false;
        path = up;
    }
}

// The home trash, made where it is not there yet; 0 or the system's error number.
int homeTrash(const QString& data, Trash* trash) {
    if (!QDir().mkpath(data)) return errno ? errno : EACCES;
    const Folder folder(::open(QFile::encodeName(data).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen()) return errno;
    return openTrash(folder.fd(), "Trash", data + QStringLiteral("/Trash"), trash);
}

// The top folder of the file system of `folder` (the highest folder above it on the device `device`).
QString topOf(const QString& folder, dev_t device) {
    QString top = folder;
    for (;;) {
        const QString up = QFileInfo(top).absolutePath();
        struct stat st {};
        if (up == top || ::stat(QFile::encodeName(up).constData(), &st) != 0 || st.st_dev != device) return top;
        top = up;
    }
}

// The trash at the top of another file system than the home's; 0 or the system's error number.
int topTrash(const QString& folder, dev_t device, Trash* trash) {
    const QString top = topOf(folder, device);
    const Folder topFolder(::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!topFolder.isOpen()) return errno;
    struct stat st {};
    if (::fstat(topFolder.fd(), &st) != 0) return errno;
    if (st.st_dev != device) return EXDEV;
    const QByteArray uid = QByteArray::number(qulonglong(::geteuid()));
    const QString topPath = top == QLatin1String("/") ? QString() : top;
    // The administrator's .Trash, a folder of its own with the sticky bit: the user's folder in it.
    struct stat shared {};
    if (::fstatat(topFolder.fd(), ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX)) {
        const Folder dotTrash(openFolderAt(topFolder.fd(), ".Trash"));
        if (dotTrash.isOpen() &&
            openTrash(dotTrash.fd(), uid, topPath + QStringLiteral("/.Trash/") + QString::fromLatin1(uid), trash) == 0) {
            trash->top = QFile::encodeName(top);
            return 0;
        }
    }
    const QByteArray own = ".Trash-" + uid;
    const int err = openTrash(topFolder.fd(), own, topPath + QLatin1Char('/') + QString::fromLatin1(own), trash);
    if (err == 0) trash->top = QFile::encodeName(top);
    return err;
}

// The record of a file moved into the trash.
QByteArray recordOf(const QByteArray& path) {
    return "[Trash Info]\nPath=" + trashPathEscaped(path) + "\nDeletionDate=" +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toLatin1() + '\n';
}

TrashMove refused(int error) {
    TrashMove move;
    move.outcome = TrashMove::Outcome::Refused;
    move.error = error != 0 ? error : EIO;
    return move;
}

// The record made in `info` (`made`) goes again.
void dropRecord(int info, const OwnFile& made) {
    removeOwnFile(made);
    ::fsync(info);
}

}  // namespace

QByteArray trashPathEscaped(const QByteArray& path) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray escaped;
    for (const char c : path) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '.' ||
            u == '_' || u == '~' || u == '/') {
            escaped += c;
        } else {
            escaped += '%';
            escaped += hex[u >> 4];
            escaped += hex[u & 0x0F];
        }
    }
    return escaped;
}

void setTrashFault(std::function<int(const QByteArray& step)> fault) { trashFault() = std::move(fault); }

TrashMove moveToTrash(int folderFd, const QString& folderPath, const QString& name, const struct stat& opened) {
    if (isOtherUsersFile(opened)) {
        TrashMove move;
        move.outcome = TrashMove::Outcome::NotOwn;
        return move;
    }
    const QString folder = QDir(folderPath).canonicalPath().isEmpty() ? QDir(folderPath).absolutePath()
                                                                      : QDir(folderPath).canonicalPath();
    const QByteArray fileName = QFile::encodeName(name);
    // The home trash for a file of the home's file system, else the trash at the top of the file's own.
    Trash trash;
    const QString data = homeDataFolder();
    dev_t home = 0;
    const bool homeKnown = !data.isEmpty() && deviceOf(data, &home);
    const int err = homeKnown && home == opened.st_dev ? homeTrash(data, &trash) : topTrash(folder, opened.st_dev, &trash);
    if (err != 0) return refused(err);
    QByteArray path = QFile::encodeName(folder) + '/' + fileName;
    if (!trash.top.isEmpty()) path = path.mid(trash.top == "/" ? 1 : trash.top.size() + 1);
    const QByteArray record = recordOf(path);
    for (int n = 1; n <= kTrashNameAttempts; ++n) {
        const QByteArray trashName = n == 1 ? fileName : fileName + '.' + QByteArray::number(n);
        const QByteArray infoName = trashName + ".trashinfo";
        int failed = injected("record");
        OwnFile made;
        const int fd = failed != 0 ? -1 : createOwnFile(trash.info.fd(), infoName, O_WRONLY | O_NOFOLLOW, 0600, &made);
        if (fd < 0) {
            failed = failed != 0 ? failed : errno;
            if (failed == EEXIST) continue;
            return refused(failed);
        }
        // The record whole and flushed before the file moves.
        bool written = bool(made);
        failed = written ? injected("write") : EIO;
        written = written && failed == 0 && writeAllBytes(fd, record) && ::fsync(fd) == 0;
        if (!written && failed == 0) failed = errno;
        if (::close(fd) != 0 && written) {
            written = false;
            failed = errno;
        }
        if (written && ::fsync(trash.info.fd()) != 0) {
            written = false;
            failed = errno;
        }
        if (!written) {
            dropRecord(trash.info.fd(), made);
            return refused(failed);
        }
        // The file moves only while its name still leads to the file the caller opened, never over another.
        struct stat named {};
        if (::fstatat(folderFd, fileName.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameInode(named, opened)) {
            dropRecord(trash.info.fd(), made);
            return refused(ESTALE);
        }
        failed = injected("move");
        if (failed == 0) failed = renameWithoutReplacing(folderFd, fileName, trash.files.fd(), trashName);
        if (failed == 0) {
            ::fsync(trash.files.fd());
            ::fsync(folderFd);
            TrashMove move;
            move.outcome = TrashMove::Outcome::Moved;
            move.trashedAs = trash.path + QStringLiteral("/files/") + QFile::decodeName(trashName);
            return move;
        }
        dropRecord(trash.info.fd(), made);
        // A file of that name in files/ without its record: the next name.
        if (failed != EEXIST) return refused(failed);
    }
    return refused(EEXIST);
}

}  // namespace platform
