#include "platform/atomic_write.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <QThread>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <cstdio>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

#include "platform/same_file.h"
#include "platform/system_error.h"
#include "platform/work_file_names.h"

namespace platform {
namespace {

WriteResult failure(WriteFailure kind, int err) {
    WriteResult r;
    r.failure = kind;
    r.errorText = systemErrorText(err);
    return r;
}

WriteFailure kindOf(int err) {
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: return WriteFailure::PermissionDenied;
    case ENOENT:
    case ENOTDIR: return WriteFailure::FolderMissing;
    default: return WriteFailure::IoError;
    }
}

// Six letters or digits for the name of a temporary file, as mkstemp makes them: drawn from a
// generator seeded with the process, the thread and the time (again in a forked child), so that names
// rarely meet; a name that is taken is drawn again (the file is created with O_EXCL).
void fillRandomSuffix(char* out) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::uint64_t state = 0;
    // A forked child draws its own names, not its parent's.
    static const bool reseedInChild = ::pthread_atfork(nullptr, nullptr, [] { state = 0; }) == 0;
    (void)reseedInChild;
    if (state == 0) {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        state = (static_cast<std::uint64_t>(::getpid()) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec) ^
                (static_cast<std::uint64_t>(now.tv_sec) << 20) ^ reinterpret_cast<std::uintptr_t>(&state);
        state |= 1;
    }
    // xorshift64*
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    std::uint64_t bits = state * 0x2545F4914F6CDD1DULL;
    for (int i = 0; i < 6; ++i, bits >>= 8) out[i] = kLetters[(bits & 0xff) % 62];
}

// Creates the temporary file ".<name>.XXXXXX" beside `target` (its encoded path), write-only, closed
// on exec, with `mode` (less the umask), known as `made`; the descriptor, or -1 with errno set.
int createTemporary(const QByteArray& target, QByteArray& temporary, OwnFile* made, mode_t mode) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray before = target.left(slash + 1) + '.' + target.mid(slash + 1) + '.';
    return makeUniquelyNamed(before, QByteArray(), [mode, made](const QByteArray& name) {
        return createOwnFile(AT_FDCWD, name, O_WRONLY, mode, made);
    }, &temporary);
}

// A write over `target` (its encoded path) refused: its name has a work file's form and `made` is not the file
// there, made here.
std::optional<WriteResult> refusedWorkFileName(const QString& target, const QByteArray& encoded, const OwnFile* made) {
    if (!namesWorkFile(encoded) || (made && made->namedBy(encoded))) return std::nullopt;
    WriteResult r;
    r.failure = WriteFailure::WorkFileName;
    r.errorText = workFileNameRefusal(target);
    return r;
}

// The folder of an encoded path, for syncing it.
QString folderOf(const QByteArray& encoded) {
    const qsizetype slash = encoded.lastIndexOf('/');
    if (slash < 0) return QStringLiteral(".");
    return QFile::decodeName(slash == 0 ? QByteArray("/") : encoded.left(slash));
}

}  // namespace

int makeUniquelyNamed(const QByteArray& before, const QByteArray& after,
                      const std::function<int(const QByteArray& name)>& make, QByteArray* name) {
    QByteArray candidate = before + "XXXXXX" + after;
    char* const suffix = candidate.data() + before.size();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fillRandomSuffix(suffix);
        const int result = make(candidate);
        if (result >= 0) {
            *name = candidate;
            return result;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

QString createUniquelyNamedFile(const QString& before, const QString& after, OwnFile* made) {
    QByteArray name;
    OwnFile own;
    const int fd = makeUniquelyNamed(QFile::encodeName(before), QFile::encodeName(after), [&own](const QByteArray& candidate) {
        return createOwnFile(AT_FDCWD, candidate, O_WRONLY, 0600, &own);
    }, &name);
    if (fd < 0) return QString();
    ::close(fd);
    if (made) *made = std::move(own);
    return QFile::decodeName(name);
}

OwnFile::~OwnFile() {
    if (fd_ >= 0) ::close(fd_);
    if (folder_ != AT_FDCWD) ::close(folder_);
}

OwnFile::OwnFile(OwnFile&& other) noexcept
    : folder_(std::exchange(other.folder_, AT_FDCWD)), fd_(std::exchange(other.fd_, -1)), name_(std::move(other.name_)) {}

OwnFile& OwnFile::operator=(OwnFile&& other) noexcept {
    if (this != &other) {
        OwnFile gone(std::move(*this));
        folder_ = std::exchange(other.folder_, AT_FDCWD);
        fd_ = std::exchange(other.fd_, -1);
        name_ = std::move(other.name_);
    }
    return *this;
}

int createOwnFile(int folderFd, const QByteArray& name, int flags, mode_t mode, OwnFile* made) {
    const int fd = ::openat(folderFd, name.constData(), flags | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    // The file as made, opened once more by its name and taken only where that is the very file: a descriptor
    // of its own, so that the maker's locks end with the maker's descriptor.
    OwnFile own;
    own.fd_ = ::openat(folderFd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    own.folder_ = folderFd == AT_FDCWD ? AT_FDCWD : ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    own.name_ = name;
    struct stat created {}, opened {};
    if (own.fd_ >= 0 && own.folder_ != -1 && ::fstat(fd, &created) == 0 && ::fstat(own.fd_, &opened) == 0 &&
        sameInode(created, opened))
        *made = std::move(own);
    return fd;
}

int nameOwnFile(int fd, const QByteArray& name, OwnFile* made) {
    struct stat unnamed {};
    if (::fstat(fd, &unnamed) != 0) return errno;
    if (unnamed.st_nlink != 0) return EINVAL;
    char descriptor[64];
    std::snprintf(descriptor, sizeof descriptor, "/proc/self/fd/%d", fd);
    // Known by a descriptor of its own, opened before the name exists and taken only where it is the very file.
    OwnFile own;
    own.fd_ = ::open(descriptor, O_PATH | O_CLOEXEC);
    struct stat opened {};
    if (own.fd_ < 0 || ::fstat(own.fd_, &opened) != 0) return errno;
    if (!sameInode(unnamed, opened)) return ESTALE;
    if (::linkat(AT_FDCWD, descriptor, AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) != 0) return errno;
    own.name_ = name;
    *made = std::move(own);
    return 0;
}

bool OwnFile::namedBy(const QByteArray& name, int folderFd) const {
    struct stat held {}, named {};
    return fd_ >= 0 && ::fstat(fd_, &held) == 0 &&
           ::fstatat(folderFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameInode(held, named);
}

int OwnFile::stillNamed() const {
    struct stat held {}, named {};
    if (fd_ < 0) return EBADF;
    if (::fstat(fd_, &held) != 0) return errno;
    if (::fstatat(folder_, name_.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    return sameInode(held, named) ? 0 : ESTALE;
}

int renameOwnFile(OwnFile* made, const QByteArray& to) {
    if (const int err = made->stillNamed(); err != 0) return err;
    if (::renameat(made->folder_, made->name_.constData(), made->folder_, to.constData()) != 0) return errno;
    made->name_ = to;
    return 0;
}

bool writeAllBytes(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes, FolderSync folderSync,
                                const OwnFile* made) {
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.isEmpty()) return failure(WriteFailure::FolderMissing, ENOENT);
    if (const auto notWritten = refusedWorkFileName(path, encoded, made)) return *notWritten;
    // One look at the target gives both what a folder of that name means (nothing is written) and the
    // permission bits a replaced file keeps; a missing or unusable folder shows in the temporary file's
    // creation below.
    struct stat old {};
    const bool replacing = ::stat(encoded.constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) return failure(WriteFailure::IoError, EISDIR);

    // A new file is created with the mode every new file gets (the kernel takes the umask off); a
    // replaced one is given its old bits once more after the creation, as the umask may have taken some.
    // The temporary file as made: removed on a failure only while its name still leads to it.
    QByteArray temporary;
    OwnFile own;
    const int fd = createTemporary(encoded, temporary, &own, replacing ? (old.st_mode & 0777) : 0666);
    if (fd < 0) {
        const int err = errno;
        return failure(kindOf(err), err);
    }
    const auto drop = [&](int err) {
        removeOwnFile(own);
        return failure(kindOf(err), err);
    };
    auto abandon = [&](int err) {
        ::close(fd);
        return drop(err);
    };

    if (!writeAllBytes(fd, bytes)) return abandon(errno);
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) return abandon(errno);
    if (::fsync(fd) != 0) return abandon(errno);
    if (::close(fd) != 0) return drop(errno);
    if (::rename(temporary.constData(), encoded.constData()) != 0) return drop(errno);
    if (folderSync == FolderSync::Sync) syncFolder(folderOf(encoded));
    return {};
}

WriteResult writeTextAtomically(const QString& path, QStringView text, FolderSync folderSync, const OwnFile* made) {
    thread_local QByteArray bytes;
    QStringEncoder utf8(QStringEncoder::Utf8);
    // Room for the longest encoding; the buffer keeps its room when it is cut to the bytes written.
    const qsizetype room = utf8.requiredSpace(text.size());
    if (bytes.size() < room) bytes.resize(room);
    char* const end = utf8.appendToBuffer(bytes.data(), text);
    const qsizetype size = end - bytes.constData();
    // A view of the bytes written, without a copy.
    const QByteArray written = QByteArray::fromRawData(bytes.constData(), size);
    return writeFileAtomically(path, written, folderSync, made);
}

bool removeOwnFile(const OwnFile& made) {
    return made.stillNamed() == 0 && ::unlinkat(made.folder_, made.name_.constData(), 0) == 0;
}

void syncFolder(const QString& folder) {
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

unsigned newFileMode() {
    // umask() can only be read by setting it; the value is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

WriteResult replaceKeepingMode(const QString& finished, const QString& target, const OwnFile* made) {
    const int fd = ::open(QFile::encodeName(finished).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return failure(kindOf(err), err);
    }
    const WriteResult result = replaceKeepingMode(fd, finished, target, made);
    ::close(fd);
    return result;
}

WriteResult replaceKeepingMode(int finishedFd, const QString& finished, const QString& target, const OwnFile* made) {
    const QByteArray from = QFile::encodeName(finished);
    const QByteArray to = QFile::encodeName(target);
    if (const auto notWritten = refusedWorkFileName(target, to, made)) return *notWritten;
    struct stat opened {};
    if (::fstat(finishedFd, &opened) != 0) {
        const int err = errno;
        return failure(kindOf(err), err);
    }
    if (!S_ISREG(opened.st_mode)) return failure(WriteFailure::IoError, EINVAL);
    // The target's bits are only read: a link there is replaced by the rename, never written through.
    struct stat old {};
    const mode_t mode = ::stat(to.constData(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    if (::fchmod(finishedFd, mode) != 0) {
        const int err = errno;
        return failure(kindOf(err), err);
    }
    // The name still leads to the file that was opened (no other file was put under it meanwhile).
    struct stat named {};
    if (::lstat(from.constData(), &named) != 0) {
        const int err = errno;
        return failure(kindOf(err), err);
    }
    if (!sameInode(named, opened)) return failure(WriteFailure::IoError, ESTALE);
    if (::rename(from.constData(), to.constData()) != 0) {
        const int err = errno;
        return failure(kindOf(err), err);
    }
    syncFolder(QFileInfo(target).absolutePath());
    return {};
}

namespace {

// The folders whose replacement lock a thread of this process holds (device, inode, thread), with the number
// of its locks. Another thread's lock is another open of the folder, which this thread's lock waits for.
using HeldFolder = std::tuple<dev_t, ino_t, std::thread::id>;
std::mutex& heldFoldersMutex() {
    static std::mutex m;
    return m;
}
std::map<HeldFolder, int>& heldFolders() {
    static std::map<HeldFolder, int> held;
    return held;
}

std::optional<HeldFolder> folderIdentity(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return HeldFolder(st.st_dev, st.st_ino, std::this_thread::get_id());
}

}  // namespace

FolderReplaceLock::FolderReplaceLock(const QString& folder, int waitMs) {
    const QString path = folder.isEmpty() ? QStringLiteral(".") : folder;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        errorText_ = systemErrorText(errno);
        return;
    }
    if (!take(fd, waitMs)) refused(fd, QDir::toNativeSeparators(path));
}

FolderReplaceLock::FolderReplaceLock(int folderFd, int waitMs) {
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        errorText_ = systemErrorText(errno);
        return;
    }
    if (take(fd, waitMs)) return;
    // The folder's path, for the text only.
    char shown[64];
    std::snprintf(shown, sizeof shown, "/proc/self/fd/%d", fd);
    const QString path = QFileInfo(QString::fromLocal8Bit(shown)).symLinkTarget();
    refused(fd, path.isEmpty() ? QStringLiteral(".") : QDir::toNativeSeparators(path));
}

bool FolderReplaceLock::take(int fd, int waitMs) {
    for (int waited = 0;; waited += 20) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            if (const auto identity = folderIdentity(fd)) {
                std::tie(device_, inode_, thread_) = *identity;
                const std::lock_guard<std::mutex> guard(heldFoldersMutex());
                ++heldFolders()[*identity];
            }
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (waited >= waitMs) break;
        QThread::msleep(20);
    }
    return false;
}

void FolderReplaceLock::refused(int fd, const QString& shown) {
    errorText_ = QStringLiteral("Klasör başka bir program tarafından kullanılıyor: ") + shown;
    ::close(fd);
}

FolderReplaceLock::~FolderReplaceLock() {
    if (fd_ < 0) return;
    {
        const std::lock_guard<std::mutex> guard(heldFoldersMutex());
        auto& held = heldFolders();
        if (auto it = held.find(HeldFolder(device_, inode_, thread_)); it != held.end() && --it->second == 0)
            held.erase(it);
    }
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

bool holdsFolderReplaceLock(int folderFd) {
    const auto identity = folderIdentity(folderFd);
    if (!identity) return false;
    const std::lock_guard<std::mutex> guard(heldFoldersMutex());
    return heldFolders().count(*identity) > 0;
}

}  // namespace platform
