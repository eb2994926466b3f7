#include "platform/desktop_trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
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

// An open descriptor (of a folder, or of a record), closed with the object.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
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
Descriptor ownFolderAt(int at, const QByteArray& name) {
    if (const int err = injected("folders"); err != 0) {
        errno = err;
        return {};
    }
    if (::mkdirat(at, name.constData(), 0700) != 0 && errno != EEXIST) return {};
    Descriptor folder(openFolderAt(at, name));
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
    Descriptor files, info;
    QString path;      // the trash folder
    QByteArray top;    // another file system's trash: its top folder, against which its records' paths stand
};

// The trash `trash` of `at` with its files/ and info/ opened (made where missing); 0 or the system's error number.
int openTrash(int at, const QByteArray& name, const QString& path, Trash* trash) {
    const Descriptor folder = ownFolderAt(at, name);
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
    const Descriptor folder(::open(QFile::encodeName(data).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
    const Descriptor topFolder(::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
        const Descriptor dotTrash(openFolderAt(topFolder.fd(), ".Trash"));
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

// The trash of a file of the device `device` in the folder `folder` (its canonical path): the home trash for the
// home's file system (`data`, the home's data folder), else the trash at the top of the file's own (`data` empty).
struct TrashPlace {
    QString folder, data;
};
TrashPlace trashPlaceOf(const QString& folderPath, dev_t device) {
    TrashPlace place;
    place.folder = QDir(folderPath).canonicalPath().isEmpty() ? QDir(folderPath).absolutePath()
                                                              : QDir(folderPath).canonicalPath();
    const QString data = homeDataFolder();
    dev_t home = 0;
    if (!data.isEmpty() && deviceOf(data, &home) && home == device) place.data = data;
    return place;
}

// What the system tells of the folder `name` of the folder open as `at` before ownFolderAt makes or opens it: 0
// where it is there as a folder of this user that is no link (*there true), or missing where `at` can take a new
// folder (*there false); else the error its making or opening would meet.
int folderRefusal(int at, const QByteArray& name, bool* there) {
    struct stat st {};
    *there = ::fstatat(at, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!*there) {
        if (errno != ENOENT) return errno;
        return ::faccessat(at, ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
    }
    // mkdirat answers EEXIST, and the open without following a link ENOTDIR.
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    if (st.st_uid != ::geteuid()) return EPERM;
    return ::faccessat(at, name.constData(), R_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// A trash as the system tells it before anything of it is made: the error of its folders (folderRefusal), its
// files/ and info/ where they are there, and the deepest folder of its path that is there, in which the others would
// be made.
struct ForeseenTrash {
    int error = 0;
    Descriptor deepest, files, info;
};

// The trash `name` of the folder open as `at`, foreseen (openTrash's steps).
ForeseenTrash foreseeTrash(int at, const QByteArray& name) {
    ForeseenTrash trash;
    bool there = false;
    if ((trash.error = folderRefusal(at, name, &there)) != 0) return trash;
    if (!there) {
        trash.deepest = Descriptor(::fcntl(at, F_DUPFD_CLOEXEC, 0));
        return trash;
    }
    Descriptor folder(openFolderAt(at, name));
    if (!folder.isOpen()) {
        trash.error = errno ? errno : EACCES;
        return trash;
    }
    bool filesThere = false, infoThere = false;
    if ((trash.error = folderRefusal(folder.fd(), "files", &filesThere)) != 0 ||
        (trash.error = folderRefusal(folder.fd(), "info", &infoThere)) != 0)
        return trash;
    if (filesThere) trash.files = Descriptor(openFolderAt(folder.fd(), "files"));
    if (infoThere) trash.info = Descriptor(openFolderAt(folder.fd(), "info"));
    trash.deepest = std::move(folder);
    return trash;
}

// The home trash foreseen (homeTrash's steps): its data folder there as a folder, or made in the nearest folder above
// it that is there.
ForeseenTrash foreseeHomeTrash(const QString& data) {
    ForeseenTrash trash;
    struct stat st {};
    if (::stat(QFile::encodeName(data).constData(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) {
            trash.error = ENOTDIR;
            return trash;
        }
        const Descriptor folder(::open(QFile::encodeName(data).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder.isOpen()) {
            trash.error = errno;
            return trash;
        }
        return foreseeTrash(folder.fd(), "Trash");
    }
    QString above = data;
    for (;;) {
        const QString up = QFileInfo(above).absolutePath();
        if (up == above) break;
        above = up;
        if (::stat(QFile::encodeName(above).constData(), &st) == 0) break;
    }
    if (!S_ISDIR(st.st_mode)) {
        trash.error = ENOTDIR;
        return trash;
    }
    trash.deepest = Descriptor(::open(QFile::encodeName(above).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!trash.deepest.isOpen()) trash.error = errno;
    else if (::faccessat(trash.deepest.fd(), ".", W_OK | X_OK, AT_EACCESS) != 0) trash.error = errno;
    return trash;
}

// The trash at the top of another file system foreseen (topTrash's steps): the administrator's .Trash where the
// user's folder in it is usable so, else the user's own.
ForeseenTrash foreseeTopTrash(const QString& folder, dev_t device) {
    ForeseenTrash trash;
    const Descriptor topFolder(
        ::open(QFile::encodeName(topOf(folder, device)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (!topFolder.isOpen() || ::fstat(topFolder.fd(), &st) != 0) {
        trash.error = errno;
        return trash;
    }
    if (st.st_dev != device) {
        trash.error = EXDEV;
        return trash;
    }
    const QByteArray uid = QByteArray::number(qulonglong(::geteuid()));
    struct stat shared {};
    if (::fstatat(topFolder.fd(), ".Trash", &shared, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX)) {
        const Descriptor dotTrash(openFolderAt(topFolder.fd(), ".Trash"));
        if (dotTrash.isOpen()) {
            ForeseenTrash administrators = foreseeTrash(dotTrash.fd(), uid);
            if (administrators.error == 0) return administrators;
        }
    }
    return foreseeTrash(topFolder.fd(), ".Trash-" + uid);
}

// Whether the file system of the folder open as `fd` may keep a small file's bytes in its own records, taking no
// block of its own (btrfs), so that no free block does not mean that a record cannot be written.
bool keepsSmallFilesInline(int fd) {
    struct statfs kind {};
    return ::fstatfs(fd, &kind) == 0 && kind.f_type == BTRFS_SUPER_MAGIC;
}

// The steps of a move after the trash's folders, as the system tells them (knownRefusal): the record made in info/
// and written, the file renamed into files/ out of its folder (open as `folderFd`).
int foreseenRefusal(const ForeseenTrash& trash, int folderFd, const struct stat& file) {
    if (trash.error != 0) return trash.error;
    if (!trash.deepest.isOpen()) return 0;
    if (trash.info.isOpen() && ::faccessat(trash.info.fd(), ".", W_OK | X_OK, AT_EACCESS) != 0) return errno;
    const int record = trash.info.isOpen() ? trash.info.fd() : trash.deepest.fd();
    struct statvfs fs {};
    if (::fstatvfs(record, &fs) == 0) {
        const bool root = ::geteuid() == 0;
        if (fs.f_flag & ST_RDONLY) return EROFS;
        if (fs.f_files > 0 && (root ? fs.f_ffree : fs.f_favail) == 0) return ENOSPC;
        if (fs.f_blocks > 0 && (root ? fs.f_bfree : fs.f_bavail) == 0 && !keepsSmallFilesInline(record)) return ENOSPC;
    }
    const int files = trash.files.isOpen() ? trash.files.fd() : trash.deepest.fd();
    struct stat into {};
    if (::fstat(files, &into) == 0 && into.st_dev != file.st_dev) return EXDEV;
    if (trash.files.isOpen() && ::faccessat(files, ".", W_OK | X_OK, AT_EACCESS) != 0) return errno;
    if (::faccessat(folderFd, ".", W_OK | X_OK, AT_EACCESS) != 0) return errno;
    return 0;
}

// The error a move of `file` (of the folder open as `folderFd`) into the trash of `place` is sure to meet, as the
// system tells it before anything is made; 0: none known.
int refusalAt(const TrashPlace& place, int folderFd, const struct stat& file) {
    const ForeseenTrash trash =
        !place.data.isEmpty() ? foreseeHomeTrash(place.data) : foreseeTopTrash(place.folder, file.st_dev);
    return foreseenRefusal(trash, folderFd, file);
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

// The name `name` of the trash's own record (or its mark) in `info`, which this code made and knows as `made` (a
// look at the record it made, or at the mark of a record whose file never arrived), goes while the name still leads
// to that file, the folder flushed; false where it stays. The record is never of a work file's form (its name ends
// in ".trashinfo"), so the rule of removal of the save's files does not reach it; its ground is its own making.
bool dropRecord(int info, const QByteArray& name, const struct stat& made) {
    if (injected("drop") != 0) return false;
    struct stat named {};
    const bool dropped = ::fstatat(info, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameInode(named, made) &&
                         ::unlinkat(info, name.constData(), 0) == 0;
    ::fsync(info);
    return dropped;
}

// The mark of the record `infoName`: its second name while its file moves.
QByteArray markOf(const QByteArray& infoName) { return '.' + infoName + kTrashMarkSuffix; }

// The byte of its record that a move holds while the file moves (a read lock of an open file description, far
// beyond the record's end), which every other open sees.
constexpr off_t kRecordHoldByte = 0x7FFFFFE0;

struct flock recordHoldByte(short type) {
    return {.l_type = type, .l_whence = SEEK_SET, .l_start = kRecordHoldByte, .l_len = 1, .l_pid = 0};
}

// The record open as `fd` held; false where the file system has no open file description locks.
bool holdRecord(int fd) {
    struct flock fl = recordHoldByte(F_RDLCK);
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Whether another open holds the record open as `fd`, or the file system cannot tell.
bool heldByAnother(int fd) {
    struct flock fl = recordHoldByte(F_WRLCK);
    return ::fcntl(fd, F_OFD_GETLK, &fl) != 0 || fl.l_type != F_UNLCK;
}

// The record `infoName` made in `info` (known as `made`), held open and marked by a second name (markOf) before
// its file moves; unmarked where the file system has no hold or no hard link.
class MarkedRecord {
public:
    MarkedRecord(int info, const QByteArray& infoName, const struct stat& made)
        : info_(info), infoName_(infoName),
          hold_(::openat(info, infoName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) {
        struct stat held {};
        marked_ = hold_.isOpen() && ::fstat(hold_.fd(), &held) == 0 && sameInode(held, made) && holdRecord(hold_.fd()) &&
                  ::linkat(info, infoName.constData(), info, markOf(infoName).constData(), 0) == 0;
    }

    // The file moved (or the record went): the mark goes; where it stays, a later move takes it.
    void unmark(const struct stat& made) {
        if (marked_) dropRecord(info_, markOf(infoName_), made);
    }
    // The file did not move: the record goes, then its mark; where the record stays, so does its mark, by which
    // a later move into this trash removes it (removeUnarrived).
    void drop(const struct stat& made) {
        if (dropRecord(info_, infoName_, made)) unmark(made);
    }

private:
    int info_;
    QByteArray infoName_;
    Descriptor hold_;
    bool marked_ = false;
};

// The records of moves into `trash` whose file did not arrive and that could not be removed then: each still has
// its mark, a second name of the same file that only this code makes, no move holds it, and files/ has no file of
// its name. Each goes, and its mark; the mark of a record whose file is in files/ goes alone. A record without its
// mark (a user's, another program's) is never looked at, nor a mark that is no second name of its record.
void removeUnarrived(const Trash& trash) {
    const int listed = ::dup(trash.info.fd());
    DIR* const dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (dir == nullptr) {
        if (listed >= 0) ::close(listed);
        return;
    }
    QList<QByteArray> marks;
    while (const struct dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.') && name.endsWith(".trashinfo" + QByteArray(kTrashMarkSuffix))) marks.append(name);
    }
    ::closedir(dir);
    for (const QByteArray& mark : marks) {
        const QByteArray infoName = mark.mid(1, mark.size() - 1 - qsizetype(std::strlen(kTrashMarkSuffix)));
        const QByteArray fileName = infoName.chopped(qsizetype(std::strlen(".trashinfo")));
        const Descriptor opened(::openat(trash.info.fd(), mark.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat marked {}, record {}, arrived {};
        if (!opened.isOpen() || ::fstat(opened.fd(), &marked) != 0 || !S_ISREG(marked.st_mode) ||
            heldByAnother(opened.fd()))
            continue;
        if (::fstatat(trash.info.fd(), infoName.constData(), &record, AT_SYMLINK_NOFOLLOW) != 0 || !sameInode(record, marked))
            continue;
        if (::fstatat(trash.files.fd(), fileName.constData(), &arrived, AT_SYMLINK_NOFOLLOW) == 0) {
            dropRecord(trash.info.fd(), mark, marked);
        } else if (errno == ENOENT && dropRecord(trash.info.fd(), infoName, marked)) {
            dropRecord(trash.info.fd(), mark, marked);
        }
    }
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
    const TrashPlace place = trashPlaceOf(folderPath, opened.st_dev);
    // Nothing made where the system tells that a step would fail.
    if (const int known = refusalAt(place, folderFd, opened); known != 0) return refused(known);
    const QString& folder = place.folder;
    const QByteArray fileName = QFile::encodeName(name);
    // The home trash for a file of the home's file system, else the trash at the top of the file's own.
    Trash trash;
    const int err = !place.data.isEmpty() ? homeTrash(place.data, &trash) : topTrash(folder, opened.st_dev, &trash);
    if (err != 0) return refused(err);
    removeUnarrived(trash);
    QByteArray path = QFile::encodeName(folder) + '/' + fileName;
    if (!trash.top.isEmpty()) path = path.mid(trash.top == "/" ? 1 : trash.top.size() + 1);
    const QByteArray record = recordOf(path);
    for (int n = 1; n <= kTrashNameAttempts; ++n) {
        const QByteArray trashName = n == 1 ? fileName : fileName + '.' + QByteArray::number(n);
        const QByteArray infoName = trashName + ".trashinfo";
        int failed = injected("record");
        const int fd = failed != 0 ? -1
                                   : ::openat(trash.info.fd(), infoName.constData(),
                                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            failed = failed != 0 ? failed : errno;
            if (failed == EEXIST) continue;
            return refused(failed);
        }
        // The record whole and flushed, with its mark, before the file moves.
        struct stat made {};
        bool written = ::fstat(fd, &made) == 0;
        failed = written ? injected("write") : errno;
        MarkedRecord marked(trash.info.fd(), infoName, made);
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
            marked.drop(made);
            return refused(failed);
        }
        // The file moves only while its name still leads to the file the caller opened, never over another. Its
        // name may have a work file's form: the caller's ground for moving it is that no journal names it.
        failed = injected("move");
        if (failed == 0) failed = moveWithoutReplacing(folderFd, fileName, opened, trash.files.fd(), trashName);
        if (failed == 0) {
            ::fsync(trash.files.fd());
            ::fsync(folderFd);
            marked.unmark(made);
            TrashMove move;
            move.outcome = TrashMove::Outcome::Moved;
            move.trashedAs = trash.path + QStringLiteral("/files/") + QFile::decodeName(trashName);
            return move;
        }
        marked.drop(made);
        // A file of that name in files/ without its record: the next name.
        if (failed != EEXIST) return refused(failed);
    }
    return refused(EEXIST);
}

int knownRefusal(int folderFd, const QString& folderPath, const struct stat& file) {
    if (isOtherUsersFile(file)) return 0;
    return refusalAt(trashPlaceOf(folderPath, file.st_dev), folderFd, file);
}

}  // namespace platform
