#pragma once
// Whole-file writes that never leave a half-written target: the bytes go to a temporary file in the
// target's folder, are flushed to disk, and the temporary file is renamed over the target. On any
// failure the old file stays as it was and the temporary file is removed.
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

enum class WriteFailure {
    None,
    FolderMissing,     // the target's folder does not exist (or is not a folder)
    PermissionDenied,  // the folder or the target cannot be written
    IoError,           // writing, flushing or renaming failed otherwise
    WorkFileName,      // the target has a work file's form and the write was not handed it as made here
};

struct WriteResult {
    WriteFailure failure = WriteFailure::None;
    QString errorText;  // the system's description of the failure; empty on success
    bool ok() const { return failure == WriteFailure::None; }
};

// Whether a write also syncs the folder after the rename. The file's bytes are flushed before the
// rename either way, so the target is always whole: the old file or the new one, never a part. Syncing
// the folder makes the new name itself durable at once (saves of the user's data); without it a crash
// right after the write may leave the old file in place (a report that is written again anyway).
enum class FolderSync { Sync, Skip };

class OwnFile;

// Replaces (or creates) `path` with `bytes` in one write call. A new file gets the permissions of the
// process's umask; a replaced file keeps its permission bits. A path whose name has a work file's form
// (platform/work_file_names.h), which may hold the only copy of a save, is refused (WriteFailure::WorkFileName,
// its text saying why) unless `made` is the file under it, made here.
WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes, FolderSync folderSync = FolderSync::Sync,
                                const OwnFile* made = nullptr);

// The same for a text, written as UTF-8. The bytes are made in a buffer kept from write to write (per
// thread), so that a program writing report after report does not allocate them anew each time.
WriteResult writeTextAtomically(const QString& path, QStringView text, FolderSync folderSync = FolderSync::Sync,
                                const OwnFile* made = nullptr);

// Writes every byte to the open file `fd`, again after an interrupted call; false (errno set) when the
// system refuses a write.
bool writeAllBytes(int fd, const QByteArray& bytes);

// The permission bits a new file gets: 0666 without the bits of the process's umask.
unsigned newFileMode();

// The one way the programs name a new file of their own (work files, kept files, journals, temporary
// files): `make` is called with `before` + six letters or digits drawn at random + `after` until it
// succeeds or fails with anything but EEXIST (at most 100 names). Its result (>= 0) with *name set, or -1
// with errno set.
int makeUniquelyNamed(const QByteArray& before, const QByteArray& after,
                      const std::function<int(const QByteArray& name)>& make, QByteArray* name);

// A file this process made: created by it under a name no file had (O_CREAT | O_EXCL), or made so and put under
// another name by its maker's own rename (renameOwnFile; the table engine's creation, DbfTable::create); open as
// the very file (a descriptor of its own, which holds no lock). Only the functions that make a file give one, so
// no path, no look at a file and no descriptor opened by a name stands for it: it is the ground on which the code
// that made a file removes it again (removeOwnFile; the rule of removal, core/tables/removal_permit.h).
class OwnFile {
public:
    OwnFile() = default;
    ~OwnFile();
    OwnFile(OwnFile&& other) noexcept;
    OwnFile& operator=(OwnFile&& other) noexcept;
    explicit operator bool() const { return fd_ >= 0; }
    // Its name in the folder it was made in (a path where that is the current folder, AT_FDCWD).
    const QByteArray& name() const { return name_; }
    // Whether `name` (in the folder open as `folderFd`; AT_FDCWD: a path) leads to this very file now: the ground
    // on which a writer writes over a name of a work file's form.
    bool namedBy(const QByteArray& name, int folderFd = AT_FDCWD) const;

private:
    friend int createOwnFile(int folderFd, const QByteArray& name, int flags, mode_t mode, OwnFile* made);
    friend int nameOwnFile(int fd, const QByteArray& name, OwnFile* made);
    friend int renameOwnFile(OwnFile* made, const QByteArray& to);
    friend bool removeOwnFile(const OwnFile& made);
    // 0 while its name still leads to it; else the system's error number (ESTALE where another file has its name).
    int stillNamed() const;
    int folder_ = AT_FDCWD;  // or a descriptor of its own of the folder
    int fd_ = -1;
    QByteArray name_;
};

// Creates `name` in the folder open as `folderFd` (AT_FDCWD: `name` is a path) with `flags` | O_CREAT | O_EXCL |
// O_CLOEXEC and the bits `mode`: its descriptor (the caller's to close), *made then knowing it as this process's
// own; -1 with errno set (*made untouched).
int createOwnFile(int folderFd, const QByteArray& name, int flags, mode_t mode, OwnFile* made);
// Gives the file open as `fd`, which has no name yet (made by this process with O_TMPFILE), the name `name` (a
// path), never over another file: 0, *made then knowing it as this process's own; the system's error number
// otherwise (EEXIST where the name is taken, EINVAL for a file that has a name).
int nameOwnFile(int fd, const QByteArray& name, OwnFile* made);
// Renames the file `made` over `to` (in the same folder, or a path), only while its name still leads to it: 0, *made
// then knowing it under `to`; the system's error number otherwise (ESTALE where another file has its name).
int renameOwnFile(OwnFile* made, const QByteArray& to);
// The file `made` removed, only while its name still leads to it: the temporary file of a write that did not take
// its place, or a record it made. The rule of removal's ground "the maker's own file" (core/tables/removal_permit.h),
// for the writers of this layer too. True when it was removed.
bool removeOwnFile(const OwnFile& made);

// A new empty file named so (`before` + six random letters or digits + `after`), made with the bits 0600
// and closed: a name of its own for a file that the caller then fills or builds anew and puts in its
// place, which no other program making the same file meanwhile shares, and, with `made`, known as made here.
// Its path, or an empty string with errno set.
QString createUniquelyNamedFile(const QString& before, const QString& after = QString(), OwnFile* made = nullptr);

// Puts a finished file in the place of `target` in one step: the file at `finished` takes the
// permission bits of the file it replaces (of a new file: newFileMode()), is renamed over the target
// and the folder is synced. On failure `finished` stays where it is and the target is untouched.
// `finished` is opened without following a link or blocking (a link, FIFO or device there is refused)
// and its bits are set on the opened file. A target whose name has a work file's form is refused
// (WriteFailure::WorkFileName) unless `made` is the file under it, made here.
WriteResult replaceKeepingMode(const QString& finished, const QString& target, const OwnFile* made = nullptr);
// The same for a finished file the caller holds open (`finishedFd`, a regular file): its bits are set on
// that descriptor, and the rename is made only while `finished` still names that very file.
WriteResult replaceKeepingMode(int finishedFd, const QString& finished, const QString& target,
                               const OwnFile* made = nullptr);

// Makes the renames and removals in a folder durable; a folder that cannot be synced is passed over.
void syncFolder(const QString& folder);

// The replacement lock of a folder: a program holds it around the last check of a target and the rename
// over it, so that no other program replaces a file of the folder between the two. Waits up to
// `waitMs` for another program's hold; held() tells whether it was had.
class FolderReplaceLock {
public:
    explicit FolderReplaceLock(const QString& folder, int waitMs = 10000);
    // The lock of the folder open as `folderFd` (or of the current folder: AT_FDCWD).
    explicit FolderReplaceLock(int folderFd, int waitMs = 10000);
    ~FolderReplaceLock();
    FolderReplaceLock(const FolderReplaceLock&) = delete;
    FolderReplaceLock& operator=(const FolderReplaceLock&) = delete;
    bool held() const { return fd_ >= 0; }
    QString errorText() const { return errorText_; }

private:
    // Takes the lock of the opened folder `fd` (kept as fd_), waiting up to `waitMs`; false when not had.
    bool take(int fd, int waitMs);
    // The lock not had: `fd` closed, errorText_ naming the folder as `shown`.
    void refused(int fd, const QString& shown);
    int fd_ = -1;
    QString errorText_;
    // The folder and thread the lock is noted under (holdsFolderReplaceLock).
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::thread::id thread_;
};

// Whether a FolderReplaceLock of this thread holds the folder open as `folderFd` now (a second lock of it
// would wait for the first).
bool holdsFolderReplaceLock(int folderFd);

}  // namespace platform
