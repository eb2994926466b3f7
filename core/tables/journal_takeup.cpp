#include "core/tables/journal_takeup.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "core/tables/file_calls.h"
#include "core/tables/folder_locks.h"
#include "core/tables/journal_checks.h"
#include "core/tables/journal_format.h"
#include "core/tables/journal_search.h"
#include "core/tables/removal_permit.h"
#include "core/tables/save_records.h"
#include "core/tables/staged_files.h"
#include "core/tables/table_server.h"
#include "core/tables/work_files.h"
#include "platform/atomic_write.h"
#include "platform/desktop_trash.h"
#include "platform/file_owner.h"
#include "platform/no_replace_rename.h"
#include "platform/same_file.h"
#include "platform/system_error.h"

using tablefiles::native;
using tablefiles::tell;

namespace savejournal {
namespace {

std::function<void(const QString&)>& recoveryProbe() {
    static std::function<void(const QString&)> probe;
    return probe;
}

}  // namespace
}  // namespace savejournal

void setInterruptedSaveProbe(std::function<void(const QString& step)> probe) {
    savejournal::recoveryProbe() = std::move(probe);
}

namespace savejournal {
namespace {

// Why the files a journal names cannot be used as they stand (empty: they can). Each file the save writes
// is a regular file or missing; each work file is missing or the user's work file as recorded (isOwnWorkFile),
// each kept file missing or one a start may take as the old file (isKeptFile: the user's, or in a group's folder
// the old file itself, another member's). The set file, when there is one, is a regular file of the user, or of
// another user in a folder this user may write (a folder a group shares). A set file that is missing is taken as a
// file of the save that it rewrote (whose save then waits for it, missingFiles), that it makes in the data folder
// with its work file there, or that it did not write at all (missingFiles says whether the save waits for it).
QString filesRefusal(const Journal& journal, const QString& dataFolder) {
    const auto notPlain = [](const QString& file) {
        return QStringLiteral("adlandırdığı ") + shownName(file) + QStringLiteral(" sıradan bir dosya değil");
    };
    const auto notOwn = [](const QString& file) {
        return QStringLiteral("adlandırdığı ") + shownName(file) +
               QStringLiteral(" kullanıcının tek adlı sıradan bir dosyası değil");
    };
    const auto looked = [](const QString& file, struct stat* st) {
        return ::lstat(native(file).constData(), st) == 0;
    };
    bool setIsTarget = false, setWritten = false;
    for (const JournalFile& f : journal.files) {
        struct stat target {}, work {};
        const bool hasTarget = looked(f.target, &target);
        if (hasTarget && !S_ISREG(target.st_mode)) return notPlain(f.target);
        const bool hasWork = looked(f.work, &work);
        if (hasWork && !isOwnWorkFile(work, f.device, f.workInode)) return notOwn(f.work);
        // A kept file is only ever removed (its name) or put back, never changed: it may share its file with the
        // file it keeps, and with the names that file has elsewhere.
        if (!f.kept.isEmpty()) {
            const OpenedFolder folder(QFileInfo(f.kept).absolutePath());
            struct stat kept {};
            if (folder.look(fileNameOf(f.kept), &kept) && !isKeptFile(kept, folder.fd(), f)) return notOwn(f.kept);
        }
        if (f.target != journal.setPath) continue;
        setWritten = true;
        if (f.oldDigest != kNone || (hasWork && QFileInfo(f.target).absolutePath() == journalPathOf(dataFolder)))
            setIsTarget = true;
    }
    if (journal.setPath.isEmpty()) return {};
    struct stat set {};
    if (looked(journal.setPath, &set)) {
        if (S_ISREG(set.st_mode) &&
            (isUsersOwn(set) || isWritableFolder(OpenedFolder(QFileInfo(journal.setPath).absolutePath()).fd())))
            return {};
    } else if (setIsTarget || !setWritten) {
        return {};
    }
    return QStringLiteral("adlandırdığı set dosyası ") + shownName(journal.setPath) +
           QStringLiteral(" kullanıcının sıradan bir dosyası olarak yok");
}

// Whether the journal's set file is gone and the save did not write it.
bool setNotWrittenIsAway(const Journal& journal) {
    if (journal.setPath.isEmpty() || lookAt(journal.setPath) != PlainLook::Missing) return false;
    return std::none_of(journal.files.cbegin(), journal.files.cend(),
                        [&journal](const JournalFile& f) { return f.target == journal.setPath; });
}

// The files of the save that it rewrote (their old contents recorded) and that are gone from a folder that
// is there: taken away since the crash (the user moved the set file elsewhere...). A copy taken away may hold
// the save's new contents, so nothing of such a save is changed until they are back. And the set file where the
// save did not write it but names files outside the data folder: a journal may name formulas there only beside
// their set file, which shows the folder a set's; the save waits for it as well. In the data folder, where a
// journal may name any set's formulas, a set file the save did not write is not needed: the save is taken up
// without it (InterruptedSave::setAway).
QStringList missingFiles(const Journal& journal, const QString& dataFolder) {
    QStringList missing;
    // A file a later save of the user covered is left as it stands, wherever it is.
    for (qsizetype i = 0; i < journal.files.size(); ++i)
        if (journal.files[i].oldDigest != kNone && !journal.laterSaved.contains(i) &&
            lookAt(journal.files[i].target) == PlainLook::Missing)
            missing.append(journal.files[i].target);
    const QString data = journalPathOf(dataFolder);
    if (setNotWrittenIsAway(journal) &&
        std::any_of(journal.files.cbegin(), journal.files.cend(),
                    [&data](const JournalFile& f) { return QFileInfo(f.target).absolutePath() != data; }))
        missing.prepend(journal.setPath);
    return missing;
}

// The first folder of the save that is away (empty: none): a folder that does not exist, or in which
// nothing the journal names is found (a stick or share not mounted over its empty mount point). The
// journal's own folder is there. Nothing of such a save is changed until its folders are back. A set file the
// save did not write tells nothing of its folder: the user may have moved it elsewhere, and the save is taken up
// without it where it is not needed (missingFiles).
QString awayFolder(const Journal& journal, const QString& dataFolder) {
    QMap<QString, bool> found;  // folder -> something the journal names lies there
    const auto note = [&found](const QString& file) {
        if (file.isEmpty()) return;
        const QString folder = QFileInfo(file).absolutePath();
        struct stat st {};
        found[folder] = found.value(folder) || ::lstat(native(file).constData(), &st) == 0;
    };
    for (const JournalFile& f : journal.files)
        for (const QString& file : {f.target, f.work, f.kept}) note(file);
    const QString data = journalPathOf(dataFolder);
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        if (it.key() != data && (!it.value() || !QFileInfo(it.key()).isDir())) return it.key();
    return {};
}


// What the work file of a journal's file is, looked at through its opened folder.
enum class WorkNow {
    Missing,  // nothing under its name
    New,      // the user's work file as recorded (isOwnWorkFile), holding the new contents
    Other,    // a file that does not hold the new contents
    Unusable, // a file that is not the user's work file, or cannot be read
};

// A file of a journal as it stands, looked at through its opened folder.
struct FileNow {
    QString digest;          // of the file: kNone when it is gone, empty when it is no regular file or unreadable
    WorkNow work = WorkNow::Missing;
    bool keptIsOld = false;  // its kept file: a file of the user holding the old contents
    bool isKept = false;     // the file is the very file its kept file keeps (the old one, never replaced)
};

FileNow lookNow(const JournalFile& f) {
    const OpenedFolder folder(QFileInfo(f.target).absolutePath());
    FileNow now;
    now.digest = folder.digestOf(fileNameOf(f.target));
    struct stat work {};
    if (folder.look(fileNameOf(f.work), &work)) {
        // Whatever the file system numbers its files by, the recorded digest tells the new contents.
        const int fd = folder.openPlain(fileNameOf(f.work), [&f](const struct stat& st) {
            return isOwnWorkFile(st, f.device, f.workInode);
        });
        const QString digest = fd >= 0 ? digestOfOpenFile(fd) : QString();
        if (fd >= 0) ::close(fd);
        now.work = digest.isEmpty() ? WorkNow::Unusable : digest == f.newDigest ? WorkNow::New : WorkNow::Other;
    }
    if (!f.kept.isEmpty()) {
        struct stat st {}, file {};
        if (folder.look(fileNameOf(f.kept), &st) && isKeptFile(st, folder.fd(), f))
            now.keptIsOld = folder.digestOf(fileNameOf(f.kept)) == f.oldDigest;
        // The old file itself: the kept file's second name of it, or, where the kept file is a copy (a file
        // system without hard links), the very file that stood there when the save began.
        now.isKept = now.keptIsOld && folder.look(fileNameOf(f.target), &file) &&
                     (platform::sameInode(file, st) ||
                      (f.targetInode != 0 && f.targetInode != f.keptInode && quint64(file.st_ino) == f.targetInode &&
                       quint64(file.st_dev) == f.device && f.targetStamp != 0 &&
                       fileStampOf(folder.fd(), native(fileNameOf(f.target))).stamp == f.targetStamp));
    }
    return now;
}

// Why a complete journal's save can no longer be finished whole (empty: it can): a file that is still the
// old one without its new contents beside it. A file another program changed since does not stop it: that
// file is left as that program left it. (A file it rewrote that is gone makes the save wait: missingFiles.)
QString unfinishable(const QList<JournalFile>& files, const QList<FileNow>& now) {
    for (qsizetype i = 0; i < files.size(); ++i) {
        const JournalFile& f = files[i];
        const QString& digest = now[i].digest;
        if (digest == f.newDigest || (digest == f.oldDigest && now[i].work == WorkNow::New)) continue;
        if (digest != f.oldDigest) continue;
        const QString file = fileNameOf(f.target);
        switch (now[i].work) {
        case WorkNow::Missing: return file + QStringLiteral(" dosyasının yeni içeriğini tutan çalışma dosyası yok");
        case WorkNow::Other:
            return file + QStringLiteral(" dosyasının çalışma dosyası ") + fileNameOf(f.work) +
                   QStringLiteral(" bu kaydın yeni içeriğini tutmuyor");
        case WorkNow::Unusable:
            return file + QStringLiteral(" dosyasının çalışma dosyası ") + fileNameOf(f.work) +
                   QStringLiteral(" okunamıyor");
        case WorkNow::New: break;
        }
    }
    return {};
}

// Whether every file can be given back its old contents: each one this save renamed, and each one that is
// gone, has its kept file.
bool undoableWhole(const QList<JournalFile>& files, const QList<FileNow>& now) {
    for (qsizetype i = 0; i < files.size(); ++i) {
        const JournalFile& f = files[i];
        const QString& digest = now[i].digest;
        if (digest == f.oldDigest || f.oldDigest == kNone) continue;
        if ((digest == f.newDigest || digest == kNone) && !now[i].keptIsOld) return false;
    }
    return true;
}

// The names under which the new contents of a file are set beside it: "<file>.kaydin-yeni-icerigi", numbered
// where that is taken.
QString asideNameOf(const JournalFile& f, int n) {
    const QString base = fileNameOf(f.target) + QStringLiteral(".kaydin-yeni-icerigi");
    return n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
}

// The work file of a file holds the save's new contents, where the file cannot take them (another program changed
// the file since, or the save is undone): it is set beside the file under a name that says what it is
// (asideNameOf; never over another file, on every file system). Its new path; empty when
// it could not be set aside, `*holdsNew` then telling whether it is the save's own work file with the new
// contents (which then stays under its own name: finishFile), `*why` the system's reason. The journal at `journal`,
// read whole, is the ground on which its work file moves (setWorkFileAside).
QString setNewContentsAside(const OpenedFolder& folder, const JournalFile& f, const QString& journal, bool* holdsNew,
                            QString* why) {
    *holdsNew = false;
    const QString work = fileNameOf(f.work);
    const int fd =
        folder.openPlain(work, [&f](const struct stat& st) { return isOwnWorkFile(st, f.device, f.workInode); });
    if (fd < 0) return {};
    struct stat opened {};
    *holdsNew = ::fstat(fd, &opened) == 0 && digestOfOpenFile(fd) == f.newDigest;
    ::close(fd);
    if (!*holdsNew) return {};
    const std::optional<JournalProof> proof = JournalProof::readNow(journal);
    int err = proof ? EEXIST : EPERM;
    for (int n = 1; n <= kMostMovedAside && err == EEXIST; ++n) {
        const QString name = asideNameOf(f, n);
        err = setWorkFileAside(*proof, folder.fd(), f.work, opened, name);
        if (err == 0) return QFileInfo(f.target).absoluteDir().filePath(name);
        // Taken; by the work file itself where an earlier start was cut between the link and the unlink.
        struct stat there {};
        if (err == EEXIST && folder.look(name, &there) && platform::sameInode(there, opened) &&
            removeSecondName(folder.fd(), work, opened))
            return QFileInfo(f.target).absoluteDir().filePath(name);
    }
    *why = platform::systemErrorText(err);
    return {};
}

// The new contents of a file that an undone save renamed into place (`fd`, the file opened) kept beside it
// before its old contents are put back: a second name of it (asideNameOf, never over another file), looked at as
// made (*made), or where the file system has no hard links a flushed copy, made here (*copied). Its path; empty
// with *why when neither could be made (the file is then not put back).
QString keepRenamedContentsAside(const OpenedFolder& folder, const JournalFile& f, int fd, QString* why,
                                 struct stat* made, platform::OwnFile* copied) {
    int err = EEXIST;
    for (int n = 1; n <= kMostMovedAside && err == EEXIST; ++n) {
        const QString name = asideNameOf(f, n);
        const QByteArray aside = native(name);
        err = platform::injectedLinkError();
        if (err == 0) {
            const QByteArray descriptor = "/proc/self/fd/" + QByteArray::number(fd);
            err = ::linkat(AT_FDCWD, descriptor.constData(), folder.fd(), aside.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
            if (err == 0 && ::fstat(fd, made) != 0) err = errno;
        }
        if (err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == ENOENT || err == EMLINK) {
            // No hard links here: a copy of the bytes, made where no file is.
            const int copy = platform::createOwnFile(folder.fd(), aside, O_WRONLY, 0600, copied);
            err = copy < 0 ? errno : 0;
            if (copy >= 0) {
                QByteArray bytes;
                char buffer[1 << 16];
                bool whole = ::lseek(fd, 0, SEEK_SET) == 0;
                for (ssize_t got; whole && (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
                    if (got < 0 && errno == EINTR) continue;
                    whole = got > 0 && platform::writeAllBytes(copy, QByteArray::fromRawData(buffer, got));
                }
                whole = whole && ::fsync(copy) == 0;
                err = whole ? 0 : (errno ? errno : EIO);
                ::close(copy);
                if (!whole) removeOwnWorkFile(*copied);
            }
        }
        if (err == 0) return QFileInfo(f.target).absoluteDir().filePath(name);
    }
    *why = platform::systemErrorText(err);
    return {};
}

// The work file of a complete journal renamed over its file, through their opened folder: only while the
// file is still the old one and the work file the user's work file as recorded holding the new contents,
// each looked at right before it is used. A work file with the new contents of a file that did not take
// them (its rename failed, or they could not be set aside beside a file changed since) is their only copy:
// it stays under its own name, and so does the journal that keeps it from every clean-up (newInWork), the
// system's reason noted (causes). Nothing is removed here (clearProven).
void finishFile(const JournalFile& f, InterruptedSave* save) {
    const OpenedFolder folder(QFileInfo(f.target).absolutePath());
    const QString target = fileNameOf(f.target), work = fileNameOf(f.work);
    const QString now = folder.digestOf(target);
    bool onlyCopy = false;
    QString why;
    if (now == f.newDigest) {
        save->written.append(f.label);
    } else if (now.isEmpty() || now != f.oldDigest) {
        save->changedElsewhere.append(f.label);
        if (const QString aside = setNewContentsAside(folder, f, save->journal, &onlyCopy, &why); !aside.isEmpty()) {
            save->newSetAside.append(aside);
            onlyCopy = false;
        }
    } else {
        OpenedFolder::Rename renamed = OpenedFolder::Rename::Failed;
        const int fd = folder.openPlain(work, [&f](const struct stat& st) {
            return isOwnWorkFile(st, f.device, f.workInode);
        });
        const bool holdsNew = fd >= 0 && digestOfOpenFile(fd) == f.newDigest;
        if (holdsNew) {
            std::unique_ptr<DBSERVERR> guard;
            const bool exists = now != kNone;
            if (exists) guard = holdAppendLock(f.target, &why);
            struct stat old {};
            // The bits of the file it replaces, set on the opened work file.
            const mode_t mode = exists && folder.look(target, &old) ? (old.st_mode & 07777) : platform::newFileMode();
            if (guard || !exists) {
                if (::fchmod(fd, mode) != 0) {
                    why = platform::systemErrorText(errno);
                } else {
                    tell(recoveryProbe(), QStringLiteral("rename ") + fileNameOf(f.target));
                    renamed = folder.renameOpened(fd, work, target);
                    if (renamed == OpenedFolder::Rename::Failed) why = platform::systemErrorText(errno);
                }
            }
        }
        if (fd >= 0) ::close(fd);
        switch (renamed) {
        case OpenedFolder::Rename::Done: save->written.append(f.label); break;
        case OpenedFolder::Rename::Failed:
            save->keptOld.append(f.label);
            onlyCopy = holdsNew;
            break;
        case OpenedFolder::Rename::Swapped: save->swapped.append(f.label); break;
        }
    }
    if (onlyCopy) {
        save->newInWork.append(f.work);
        if (!why.isEmpty()) save->causes.insert(f.work, why);
    }
    folder.sync();
}

// A file of a save that is undone given back its old contents: a file this save renamed (or one that is
// gone) gets its kept file back in its place, through their opened folder, while it is still as looked at
// and the kept file holds the old contents; a file the save made goes aside. The new contents of a complete
// save are never lost: those of a file it renamed, or made, and those still in a work file, are set beside the
// file (keepRenamedContentsAside, setNewContentsAside). Of a file that holds its old contents again, new contents
// no work file holds, and that no copy taken away may hold, are in no file: the failed save put it back itself
// (`putBackByIt`: they were in no other file), or their work file is not there. Nothing is removed here (clearProven).
void undoFile(const JournalFile& f, bool putBackByIt, InterruptedSave* save) {
    const OpenedFolder folder(QFileInfo(f.target).absolutePath());
    const QString target = fileNameOf(f.target), kept = fileNameOf(f.kept);
    const QString now = folder.digestOf(target);
    QString why;
    if (now == f.oldDigest) {
        save->keptOld.append(f.label);
        // A complete save's new contents still in the work file: set aside.
        bool holdsNew = false;
        if (save->complete) {
            if (const QString aside = setNewContentsAside(folder, f, save->journal, &holdsNew, &why); !aside.isEmpty())
                save->newSetAside.append(aside);
            else if (holdsNew)
                save->newInWork.append(f.work);
            else if (f.newDigest != f.oldDigest && !save->copyMayBeNew.contains(f.target) &&
                     !save->newAway.contains(f.target))
                (putBackByIt ? save->newPutBack : save->newNowhere).append(f.label);
        }
    } else if (!save->complete || now.isEmpty() || (now != f.newDigest && now != kNone)) {
        // An incomplete save renamed nothing: whatever else the file holds, another program or save put there.
        save->changedElsewhere.append(f.label);
    } else if (f.oldDigest == kNone) {
        // A file this save made: no file was there before it; its new contents go aside.
        const int err = now == kNone ? 0 : platform::renameWithoutReplacing(folder.fd(), native(target), folder.fd(),
                                                                           native(asideNameOf(f, 1)));
        if (err == 0) {
            save->keptOld.append(f.label);
            if (now != kNone) save->newSetAside.append(QFileInfo(f.target).absoluteDir().filePath(asideNameOf(f, 1)));
        } else {
            save->notPutBack.append(f.label);
            save->causes.insert(f.label, platform::systemErrorText(err));
        }
    } else {
        OpenedFolder::Rename renamed = OpenedFolder::Rename::Failed;
        const int fd = f.kept.isEmpty() ? -1 : folder.openPlain(kept);
        struct stat keptSt {};
        if (fd >= 0 && ::fstat(fd, &keptSt) == 0 && isKeptFile(keptSt, folder.fd(), f) && digestOfOpenFile(fd) == f.oldDigest) {
            std::unique_ptr<DBSERVERR> guard;
            const bool exists = now != kNone;
            if (exists) guard = holdAppendLock(f.target, &why);
            struct stat current {};
            // A kept copy (not the old file itself) takes the bits of the file it replaces.
            const bool moded = !exists || !folder.look(target, &current) ||
                               (keptSt.st_mode & 07777) == (current.st_mode & 07777) ||
                               ::fchmod(fd, current.st_mode & 07777) == 0;
            // The new contents in place kept beside it first.
            QString aside;
            struct stat asideMade {};
            platform::OwnFile asideCopied;
            if (exists && guard && moded) {
                const int newFd = folder.openPlain(target);
                if (newFd >= 0) {
                    if (digestOfOpenFile(newFd) == f.newDigest)
                        aside = keepRenamedContentsAside(folder, f, newFd, &why, &asideMade, &asideCopied);
                    ::close(newFd);
                }
            }
            if ((guard && moded && !aside.isEmpty()) || !exists) {
                tell(recoveryProbe(), QStringLiteral("put back ") + target);
                renamed = folder.renameOpened(fd, kept, target);
                if (renamed == OpenedFolder::Rename::Failed) why = platform::systemErrorText(errno);
            }
            if (!aside.isEmpty()) {
                if (renamed == OpenedFolder::Rename::Done) save->newSetAside.append(aside);
                // A second name of the file still in place, or a copy of it made here where nothing was renamed.
                else if (!asideCopied) removeSecondName(folder.fd(), fileNameOf(aside), asideMade);
                else if (renamed == OpenedFolder::Rename::Failed) removeOwnWorkFile(asideCopied);
            }
        }
        if (fd >= 0) ::close(fd);
        switch (renamed) {
        case OpenedFolder::Rename::Done: save->keptOld.append(f.label); break;
        case OpenedFolder::Rename::Failed:
            save->notPutBack.append(f.label);
            if (!why.isEmpty()) save->causes.insert(f.label, why);
            break;
        case OpenedFolder::Rename::Swapped: save->swapped.append(f.label); break;
        }
    }
    folder.sync();
}

// What each file of a journal holds now (but those of `away`), for the box of a save left as it is (refused,
// or waiting for a file): the save's new contents, its old ones, or neither; where the other contents of
// a file wait beside it; and what each of its work and kept files left in place holds.
void noteState(const Journal& journal, InterruptedSave* save, const QStringList& away = {}) {
    save->stateKnown = true;
    for (qsizetype i = 0; i < journal.files.size(); ++i) {
        const JournalFile& f = journal.files[i];
        if (away.contains(f.target)) continue;
        if (journal.laterSaved.contains(i)) {
            save->laterSaved.append(f.label);
            continue;
        }
        const FileNow now = lookNow(f);
        using Holds = InterruptedSave::Holds;
        if (save->leftInPlace.contains(f.work))
            save->leftHolds.insert(f.work, {fileNameOf(f.target), now.work == WorkNow::New ? Holds::New : Holds::Neither});
        if (!f.kept.isEmpty() && save->leftInPlace.contains(f.kept))
            save->leftHolds.insert(f.kept, {fileNameOf(f.target), now.keptIsOld ? Holds::Old : Holds::Neither});
        if (now.digest == f.newDigest) {
            save->written.append(f.label);
            if (now.keptIsOld) save->oldBeside.append(f.kept);
        } else if (now.digest == f.oldDigest) {
            save->keptOld.append(f.label);
            if (now.work == WorkNow::New) save->newBeside.append(f.work);
        } else {
            save->changedElsewhere.append(f.label);
        }
    }
}

// A journal not taken up: moved aside, and every file it names left where it is (and named in the box, those
// that no clean-up removes); with its files' state where it could be read.
// A journal that could be read but not parsed (`bytes`) leaves in place, and names, the work files whose
// paths stand in it.
void refuse(InterruptedSave* save, const QString& reason, const std::optional<Journal>& journal = std::nullopt,
            const QByteArray& bytes = {}, bool moveIt = true) {
    save->kind = InterruptedSave::Kind::Refused;
    save->reason = reason;
    save->device = save->inode = 0;
    save->namesKnown = journal.has_value();
    for (const SparedFile& file : sparedFilesOf(bytes, journal))
        if (isLeftoverWorkFile(fileNameOf(file.path)) && lookAt(file.path) != PlainLook::Missing &&
            !save->leftInPlace.contains(file.path))
            save->leftInPlace.append(file.path);
    if (journal) noteState(*journal, save);
    save->keptInPlace = !moveIt;
    // One set aside already stays under the name it has.
    if (!moveIt || save->setAside) return;
    save->movedTo = moveAside(save->journal);
    platform::syncFolder(QFileInfo(save->journal).absolutePath());
}

QByteArray recordOf(const QString& path, const std::optional<Journal>& journal);

// A journal read whole but not as a save writes it (`bytes`: a line damaged by a disk or an editor), refused as
// above, with what its lines that can still be read tell of the files they name, where those are what a save
// writes (partlyRead); told by what it holds, whatever its name now (moved aside or not).
void refuseDamaged(InterruptedSave* save, const QString& folder, const QByteArray& bytes) {
    save->record = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    std::optional<Journal> readable = readableLinesOf(bytes);
    // Its set line lost: a save writes a set file only as its set.
    if (readable && readable->setPath.isEmpty())
        for (const JournalFile& f : readable->files)
            if (hasSuffix(f.target, QStringLiteral(".PCK"))) readable->setPath = f.target;
    if (readable && !namingRefusal(*readable, folder).isEmpty()) readable.reset();
    if (readable && !readable->setPath.isEmpty()) {
        save->setPath = readable->setPath;
        save->setName = fileNameOf(save->setPath);
    }
    refuse(save, QStringLiteral("içeriği bozuk"), std::nullopt, bytes);
    if (!readable) return;
    noteState(*readable, save);
    save->stateKnown = false;
    save->partlyRead = true;
    save->everyFileRead = readable->complete;
}

// What must change for a journal that could not be read to be read by a later start: the file's permission bits
// where the system refused it this user (its mode shown), else the disk or share it lies on.
QString readableWhen(const JournalRead& read) {
    if (read.error == EACCES || read.error == EPERM)
        return QStringLiteral("dosyanın izinleri sahibine okuma ve yazma izni verdiğinde (şu anda %1; örneğin "
                              "chmod 600 ile)")
            .arg(read.mode, 4, 8, QLatin1Char('0'));
    return QStringLiteral("disk ya da paylaşım yeniden okunabilir olduğunda");
}

// A journal file read but not its own (another user's, not a plain file, open to others, too large,
// unreadable): `save` told so, left alone or refused, and true answered; false for one of its own, which
// is taken up. A missing journal is no read here. One that could not be read for a reason that may pass (a
// failing stick or share, a mode that lets the user not read it) stays under its name, for a later start to
// take up; the others are moved aside. Either way its names cannot be known, and while it is there no file of
// the forms a save writes goes (core/tables/removal_permit.h).
bool notOwnJournal(const JournalRead& read, const QString& folder, InterruptedSave* save) {
    switch (read.status) {
    case JournalRead::Status::Read:
    case JournalRead::Status::Missing: return false;
    case JournalRead::Status::NotOwned: {
        save->kind = InterruptedSave::Kind::LeftAlone;
        save->owner = platform::userName(read.owner);
        // Read as far as this user may, to know whether its names can be known.
        const JournalRead any = readJournalFile(save->journal, true);
        save->namesKnown = any.status == JournalRead::Status::Read && parseJournal(any.bytes).has_value();
        return true;
    }
    case JournalRead::Status::NotPlain:
        refuse(save, QStringLiteral("sıradan bir dosya değil (bir bağlantı, FIFO ya da aygıt)"));
        return true;
    case JournalRead::Status::Linked: {
        if (isOwnJournal(read)) return false;
        const std::optional<Journal> journal = parseJournal(read.bytes);
        refuse(save,
               QStringLiteral("başka bir adla da bağlı (sabit bağlantı) ve başkalarına da açık; hiçbir kayıt böyle "
                              "bir günlük yazmaz"),
               journal, read.bytes);
        // Naming only the save's own files (as a restore that kept the links but not the modes leaves it), a
        // complete one tells that its work files hold the whole save.
        save->complete = journal && journal->complete && namingRefusal(*journal, folder).isEmpty();
        return true;
    }
    case JournalRead::Status::TooLarge: {
        // Its lines up to its last, where that lies within the limit, tell what it names and what each file holds;
        // cut after that line and given its name back, it is a journal as its save wrote it.
        const std::optional<Journal> within = journalWithinLimit(save->journal);
        const bool sound = within && namingRefusal(*within, folder).isEmpty();
        if (within) {
            save->setPath = within->setPath;
            if (!save->setPath.isEmpty()) save->setName = fileNameOf(save->setPath);
            save->record = recordOf(save->journal, within);
        }
        refuse(save,
               QStringLiteral("1 MB'tan büyük (%1 bayt; hiçbir kayıt bu boyda bir günlük yazmaz)").arg(read.size),
               within);
        if (sound) {
            save->complete = true;
            save->nameToGive = fileNameOf(save->journal);
            // Its last line, or the note of its time after it where that stands whole.
            save->cutAfter = within->savedAt != 0
                                 ? QString::fromLatin1(savedAtNote(within->savedAt).trimmed())
                                 : QStringLiteral("tamam %1").arg(within->files.size());
        }
        return true;
    }
    case JournalRead::Status::Unreadable:
        refuse(save, QStringLiteral("okunamadı (") + read.errorText + QLatin1Char(')'), std::nullopt, {}, false);
        save->readableWhen = readableWhen(read);
        return true;
    case JournalRead::Status::Foreign:
        refuse(save, QStringLiteral("içeriği bozuk"));
        return true;
    }
    return false;
}

// A journal that names its files, under the locks of its folders, with every file in place: a complete one
// finished whole where it can be, else undone whole where it can be, else refused; an incomplete one undone. The
// files a later save of the user covered (its notes) are left as they stand, and the rest done as those notes say
// the record's box said.
void finishOrUndo(const Journal& journal, InterruptedSave* save) {
    // The files no later save covered: those alone are finished or undone.
    QList<JournalFile> files;
    QList<qsizetype> places;
    for (qsizetype i = 0; i < journal.files.size(); ++i) {
        if (journal.laterSaved.contains(i)) {
            save->laterSaved.append(journal.files[i].label);
            continue;
        }
        files.append(journal.files[i]);
        places.append(i);
    }
    QList<FileNow> now;
    for (const JournalFile& f : files) now.append(lookNow(f));
    // A failed save is undone where its box said so: it put a file back, or put none in place; and so is the rest of
    // one a later save covered files of where the notes of that save say so.
    bool anyNew = false;
    for (qsizetype i = 0; i < now.size(); ++i)
        anyNew = anyNew || (now[i].digest == files[i].newDigest && files[i].newDigest != files[i].oldDigest);
    const Journal::Rest told = journal.restOfLaterSaved();
    const bool undoAsTold = told != Journal::Rest::Unknown ? told == Journal::Rest::Undo
                                                           : journal.failed && (!journal.putBack.isEmpty() || !anyNew);
    if (journal.complete) {
        save->reason = undoAsTold ? QString() : unfinishable(files, now);
        if (!undoAsTold && save->reason.isEmpty()) {
            save->kind = InterruptedSave::Kind::Finished;
            // A file that holds its old contents but is not the old file its kept file keeps: a copy put in
            // its place, the old file itself (its old contents) taken away.
            for (qsizetype i = 0; i < now.size(); ++i)
                if (now[i].digest == files[i].oldDigest && now[i].keptIsOld && !now[i].isKept)
                    save->copyAwayIsOld.append(files[i].target);
            for (const JournalFile& f : files) finishFile(f, save);
            return;
        }
        // Never finished in part: undone whole, or, where that cannot be either, left as it is.
        if (!undoableWhole(files, now)) {
            const QString why = save->reason;
            save->reason.clear();
            save->laterSaved.clear();
            refuse(save,
                   undoAsTold ? QStringLiteral("başarısız olan kaydı, kutusunda söylendiği gibi geri alınamıyor (eski "
                                               "içeriklerinin kopyaları eksik)")
                              : QStringLiteral("kaydı ne bütün olarak tamamlanabiliyor (") + why +
                                    QStringLiteral(") ne de geri alınabiliyor (eski içeriklerinin kopyaları eksik)"),
                   journal);
            return;
        }
        // A file that holds its old contents without its work file beside it, and is not the old file its kept
        // file keeps, may have been renamed and then taken away, a copy of its old contents put in its place:
        // the copy taken away holds the new ones. A file a failed save put back itself is no such file.
        for (qsizetype i = 0; i < now.size(); ++i)
            if (now[i].digest == files[i].oldDigest && now[i].work == WorkNow::Missing && !now[i].isKept &&
                !journal.putBack.contains(places[i]) && !save->newAway.contains(files[i].target))
                save->copyMayBeNew.append(files[i].target);
    }
    // Undone: an incomplete journal renamed nothing; a complete one puts back what it renamed.
    save->kind = InterruptedSave::Kind::Undone;
    for (qsizetype i = 0; i < files.size(); ++i)
        undoFile(files[i], journal.failed && journal.putBack.contains(places[i]), save);
}

// The files of which an earlier start's box said that their copy taken away holds the save's new contents
// and that do not hold them now: this box says it again.
void tellAwayAgain(const Journal& journal, InterruptedSave* save) {
    QList<qsizetype> noted(journal.newAway.cbegin(), journal.newAway.cend());
    std::sort(noted.begin(), noted.end());
    for (const qsizetype i : noted)
        if (namedFileDigest(journal.files[i].target) != journal.files[i].newDigest)
            save->newAway.append(journal.files[i].target);
}

// A save one of whose files it rewrote is gone from its folder (missingFiles): kept whole, with its work and
// kept files, until the files taken away are back; the box told what the others hold.
// What its box says of a copy taken away is noted in the journal, so that the box of a later start says it
// again whatever the user puts in the file's place meanwhile (appendToJournal: a note cut short by a crash is passed
// over and noted again).
void waitForFilesAway(const Journal& journal, const QStringList& missing, const JournalRead& read,
                      InterruptedSave* save) {
    save->kind = InterruptedSave::Kind::FileAway;
    save->missing = missing;
    noteState(journal, save, missing);
    QByteArray notes;
    for (qsizetype i = 0; i < journal.files.size(); ++i) {
        const JournalFile& f = journal.files[i];
        if (!missing.contains(f.target) || !journal.complete || lookNow(f).work != WorkNow::Missing) continue;
        if (!save->newAway.contains(f.target)) save->copyMayBeNew.append(f.target);
        if (!journal.newAway.contains(i)) notes += kAwayNote + QByteArray::number(i) + '\n';
    }
    if (!notes.isEmpty()) appendToJournal(save->journal, read, notes);
}

// The work and kept files a save done with leaves, unlinked where the journal read whole under the locks proves
// they hold nothing anyone needs (RemovalPermit, made as the files stand once the save was finished or undone);
// the others stay for the clean-up after the take-up, which moves them to the trash once the journal is done with
// (core/tables/removal_permit.h).
void clearProven(const JournalProof& proof) {
    const RemovalPermit permit(proof);
    for (const JournalFile& f : proof.journal().files) {
        const OpenedFolder folder(QFileInfo(f.target).absolutePath());
        if (!folder.isOpen()) continue;
        for (const QString& file : {f.work, f.kept})
            if (!file.isEmpty()) permit.remove(folder.fd(), file);
        folder.sync();
    }
}

// The earlier records a save finished whole takes over for the files it covers (its notes,
// saverecords::coverEarlierOnProof): each marked for those files, or gone where every file it names is covered, and
// its work and kept files of those files unlinked on this journal's proof. One that can be neither stays, and this
// save's journal with it, for the next start.
void retireEarlier(const JournalProof& proof, InterruptedSave* save) {
    const saverecords::EarlierEnd end = saverecords::coverEarlierOnProof(proof);
    save->earlierRetired += end.retired;
    save->earlierPartly += end.marked;
    save->earlierKept += end.kept;
}

// A journal read as `read`, that names only what a save writes, taken up under the replacement locks of every
// folder its save touched (the journal's too: no save runs there meanwhile); nullopt when a save in progress
// holds them, or another program took it up meanwhile. It is read whole once more under the locks: that read
// is the proof on which the files it names may be removed.
std::optional<InterruptedSave> takeUpLocked(const Journal& journal, const JournalRead& read, const QString& folder,
                                            InterruptedSave save) {
    QStringList folders{folder};
    for (const JournalFile& f : journal.files) folders.append(QFileInfo(f.target).absolutePath());
    for (const Journal::Earlier& earlier : journal.earlier) folders.append(QFileInfo(earlier.journal).absolutePath());
    for (const Journal::EarlierFile& f : journal.earlierFiles) folders.append(QFileInfo(f.path).absolutePath());
    FolderLocks locks;
    QString error;
    if (!lockFolders(folders, &locks, &error)) return std::nullopt;
    // Another program may have taken it up meanwhile, or its save finished it.
    const std::optional<JournalProof> proof = JournalProof::readNow(save.journal);
    if (!proof || proof->read().bytes != read.bytes || proof->read().inode != read.inode) return std::nullopt;
    const JournalRead& again = proof->read();
    // A failed save of this process that kept it holds its files no longer.
    letGoOfKeptRecord(quint64(again.device), quint64(again.inode));
    tellAwayAgain(journal, &save);
    if (const QString refusal = filesRefusal(journal, folder); !refusal.isEmpty()) {
        refuse(&save, refusal, journal);
        return save;
    }
    if (const QStringList missing = missingFiles(journal, folder); !missing.isEmpty()) {
        waitForFilesAway(journal, missing, again, &save);
        return save;
    }
    if (setNotWrittenIsAway(journal)) save.setAway = journal.setPath;
    save.device = again.device;
    save.inode = again.inode;
    if (journal.files.isEmpty()) {
        // Cut short before it named a file (or planted): nothing to finish or undo.
        save.kind = InterruptedSave::Kind::Empty;
        return save;
    }
    finishOrUndo(journal, &save);
    if (save.kind == InterruptedSave::Kind::Finished && isTakenUp(save)) retireEarlier(*proof, &save);
    if (isTakenUp(save)) clearProven(*proof);
    return save;
}

// When the save of a journal was made, where the journal does not record it (an incomplete journal, an earlier
// version's), as near as its file tells: when the journal was made (its birth, where the file system tells it), or
// last changed where that is earlier (a copy made back).
QDateTime savedAtOf(const QString& journal) {
    struct statx looked {};
    if (::statx(AT_FDCWD, native(journal).constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &looked) != 0)
        return {};
    struct statx_timestamp t = looked.stx_mtime;
    if ((looked.stx_mask & STATX_BTIME) && looked.stx_btime.tv_sec < t.tv_sec) t = looked.stx_btime;
    return QDateTime::fromSecsSinceEpoch(qint64(t.tv_sec));
}

// What tells a journal apart from every other for the box's memory of what this start told: the digest of
// its lines up to its last (not the notes a start appends), or, where it cannot be read, its path.
QByteArray recordOf(const QString& path, const std::optional<Journal>& journal) {
    if (!journal) return "path " + native(path);
    return QCryptographicHash::hash(journalRecord(*journal), QCryptographicHash::Sha256);
}

// A journal a newer program wrote (its version above this program's): kept under its name with everything it
// may name, for that program to take up.
bool newerJournal(const JournalRead& read, InterruptedSave* save) {
    const std::optional<int> version = journalVersionOf(read.bytes);
    if (!version || *version <= kNewestJournalVersionRead) return false;
    save->kind = InterruptedSave::Kind::Newer;
    save->version = *version;
    save->namesKnown = false;
    save->device = save->inode = 0;
    return true;
}

// The time a journal records, where it records one.
void noteSavedAt(const Journal& journal, InterruptedSave* save) {
    if (journal.savedAt != 0) save->savedAt = QDateTime::fromMSecsSinceEpoch(journal.savedAt / 1000000);
}

// A journal read as `read` (the user's own file, of a version this program reads) that the user's own later save of
// its whole set ended (wholeSaveEndedAt): nothing of it is done, since finishing or undoing it would write over that
// save; it is moved to the trash whole, while it is still the file read (whence the user can take it back), and the
// scan is done with it, so that the clean-up after the take-up takes what it names for leftovers. Nullopt where no
// such save ended it.
std::optional<InterruptedSave> endedByWholeSave(InterruptedSave save, const JournalRead& read, JournalScan& scan) {
    if ((read.status != JournalRead::Status::Read && read.status != JournalRead::Status::Linked) ||
        journalVersionOf(read.bytes).value_or(0) > kNewestJournalVersionRead)
        return std::nullopt;
    const std::optional<qint64> endedAt = wholeSaveEndedAt(read.bytes);
    if (!endedAt) return std::nullopt;
    save.kind = InterruptedSave::Kind::Ended;
    save.endedAt = QDateTime::fromMSecsSinceEpoch(*endedAt / 1000000);
    std::optional<Journal> journal = parseJournal(read.bytes);
    if (journal) save.record = recordOf(save.journal, journal);
    else journal = readableLinesOf(read.bytes);
    if (journal && !journal->setPath.isEmpty()) {
        save.setPath = journal->setPath;
        save.setName = fileNameOf(save.setPath);
    }
    if (journal) noteSavedAt(*journal, &save);
    scan.doneWith(quint64(read.device), quint64(read.inode));
    const QFileInfo info(save.journal);
    const OpenedFolder folder(info.absolutePath());
    const int fd = folder.openPlain(info.fileName());
    struct stat opened {};
    if (fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == read.device && opened.st_ino == read.inode &&
        opened.st_size == read.bytes.size()) {
        const platform::TrashMove move = platform::moveToTrash(folder.fd(), info.absolutePath(), info.fileName(), opened);
        if (move.moved()) save.movedTo = move.trashedAs;
        else save.reason = platform::systemErrorText(move.error ? move.error : EPERM);
    } else {
        save.reason = QStringLiteral("okunduktan sonra değişti");
    }
    if (fd >= 0) ::close(fd);
    return save;
}

// The journal's bytes and identity as read, for a later save of its whole set (InterruptedSave::readBytes).
void noteRead(const JournalRead& read, InterruptedSave* save) {
    if (read.status != JournalRead::Status::Read && read.status != JournalRead::Status::Linked) return;
    save->readBytes = read.bytes;
    save->readDevice = quint64(read.device);
    save->readInode = quint64(read.inode);
}

// One journal of `folder` taken up (above): read, parsed and its names checked, then, with its folders there,
// taken up under their locks; nullopt when there is nothing to tell: it is gone, or a save in progress holds
// its folders. One that an earlier start set aside (`setAside`, ".reddedildi") is taken up alike and stays under
// that name where it is not; then it is told only while the set it names is not whole (takeUpSetAside).
std::optional<InterruptedSave> takeUp(const QString& path, const QString& folder, JournalScan& scan,
                                      bool setAside = false) {
    InterruptedSave save;
    save.journal = path;
    save.setAside = setAside;
    save.setName = setNameOfJournal(path);
    save.savedAt = savedAtOf(path);
    save.record = recordOf(path, std::nullopt);
    const JournalRead read = scannedRead(scan, path, false);
    if (read.status == JournalRead::Status::Missing) return std::nullopt;
    if (std::optional<InterruptedSave> ended = endedByWholeSave(save, read, scan)) return ended;
    noteRead(read, &save);
    // What it records, wherever it can be read: one refused and set aside is the same journal under its new name.
    if (read.status == JournalRead::Status::Linked) save.record = recordOf(path, parseJournal(read.bytes));
    if (notOwnJournal(read, folder, &save)) return save;
    if (newerJournal(read, &save)) return save;
    const std::optional<Journal> journal = parseJournal(read.bytes);
    if (!journal) {
        refuseDamaged(&save, folder, read.bytes);
        return save;
    }
    save.record = recordOf(path, journal);
    save.failed = journal->failed;
    noteSavedAt(*journal, &save);
    save.setPath = journal->setPath;
    if (!save.setPath.isEmpty()) save.setName = fileNameOf(save.setPath);
    if (const QString refusal = namingRefusal(*journal, folder); !refusal.isEmpty()) {
        refuse(&save, refusal, journal);
        return save;
    }
    save.complete = journal->complete;
    // Kept whole, with its work and kept files, until its folders are back.
    if (const QString away = awayFolder(*journal, folder); !away.isEmpty()) {
        save.kind = InterruptedSave::Kind::FolderAway;
        save.reason = away;
        return save;
    }
    return takeUpLocked(*journal, read, folder, std::move(save));
}

// A journal found under a changed name in the data folder `folder`, or under any name outside it (in
// `outside`; save_journal.h): refused while a work or kept file it names is there, with the journal's name that
// has the next start take it up in the data folder; nullopt when there is nothing to tell (it names no file
// that is there, it is another user's, or it is no journal); a damaged one as one under its own name, without a
// name to give (refuseDamaged). One of a newer program is told and kept where it is. One an earlier start (of any
// version) set aside so ("<name>.reddedildi[N]") stays under that name, told as refused only while its set may be
// half new (mayBeHalfNew). A file under a journal's name is read whole, any other no further than its first bytes
// unless they are a journal's.
std::optional<InterruptedSave> takeUpFoundElsewhere(const JournalEntry& entry, const QString& folder,
                                                    const QString& outside, QSet<QString>* offered, JournalScan& scan) {
    const JournalRead read = scannedRead(scan, entry.path, false, !isSaveJournalName(entry.name));
    if (read.status != JournalRead::Status::Read && read.status != JournalRead::Status::Linked) return std::nullopt;
    InterruptedSave save;
    save.journal = entry.path;
    save.setAside = isMovedAsideName(entry.name);
    save.savedAt = savedAtOf(entry.path);
    save.record = recordOf(entry.path, std::nullopt);
    save.setName = setNameOfJournal(entry.path);
    if (std::optional<InterruptedSave> ended = endedByWholeSave(save, read, scan)) return ended;
    noteRead(read, &save);
    if (newerJournal(read, &save)) return save.setAside ? std::nullopt : std::optional<InterruptedSave>(save);
    const std::optional<Journal> journal = parseJournal(read.bytes);
    const auto namesAFileThere = [](const QList<SparedFile>& spared) {
        return std::any_of(spared.cbegin(), spared.cend(),
                           [](const SparedFile& file) { return lookAt(file.path) != PlainLook::Missing; });
    };
    if (!journal) {
        // Damaged as well: no name makes it one a start takes up, so none is offered; told as one under its own
        // name is, by the lines that can still be read, while they name a file that is there.
        const std::optional<Journal> readable = readableLinesOf(read.bytes);
        if (!readable || !namesAFileThere(sparedFilesOf(*readable))) return std::nullopt;
        refuseDamaged(&save, folder, read.bytes);
        if (save.setAside && !mayBeHalfNew(save)) return std::nullopt;
        return save;
    }
    if (!namesAFileThere(sparedFilesOf(*journal))) return std::nullopt;
    save.record = recordOf(entry.path, journal);
    noteSavedAt(*journal, &save);
    save.setPath = journal->setPath;
    save.setName = save.setPath.isEmpty() ? QStringLiteral("Adsız") : fileNameOf(save.setPath);
    // Only a journal that names what a save writes is offered a name a start takes up.
    const bool sound = namingRefusal(*journal, folder).isEmpty();
    if (sound) save.nameToGive = freeJournalName(folder, save.setName, *journal, offered);
    if (!outside.isEmpty()) save.giveIn = folder;
    refuse(&save,
           outside.isEmpty() ? QStringLiteral("adı bir kayıt günlüğünün adı değil (adı değiştirilmiş)")
                             : QStringLiteral("veri klasörünün dışında duruyor; program kayıt günlüklerini yalnızca ") +
                                   shownName(QDir::toNativeSeparators(folder)) + QStringLiteral(" klasöründe ele alır"),
           journal);
    save.complete = journal->complete && sound;
    if (save.setAside && !mayBeHalfNew(save)) return std::nullopt;
    return save;
}

// A journal that an earlier start (of any version) set aside, taken up as one under its own name where this
// program reads it whole and trusts it; one it does not is left under the name it has, and told only while the set
// it names may be half new (mayBeHalfNew: which files hold the new contents, which the old); nothing else of it is
// told.
std::optional<InterruptedSave> takeUpSetAside(const QString& path, const QString& folder, JournalScan& scan) {
    std::optional<InterruptedSave> save = takeUp(path, folder, scan, true);
    if (!save) return save;
    switch (save->kind) {
    case InterruptedSave::Kind::Finished:
    case InterruptedSave::Kind::Undone:
    case InterruptedSave::Kind::Empty:
    case InterruptedSave::Kind::FileAway:
    case InterruptedSave::Kind::FolderAway:
    case InterruptedSave::Kind::Ended: return save;
    case InterruptedSave::Kind::Refused:
        if (mayBeHalfNew(*save)) return save;
        return std::nullopt;
    case InterruptedSave::Kind::LeftAlone:
    case InterruptedSave::Kind::Newer: return std::nullopt;
    }
    return std::nullopt;
}

// A journal of the folder in the order of the take-up: whether it is complete, and when its save was made (the
// time it records, else its file's last change), read through the scan.
struct Queued {
    JournalEntry entry;
    bool setAside = false;
    bool complete = false;
    qint64 when = 0;  // nanoseconds since 1970
    QByteArray record;               // recordDigest (empty: it could not be read)
    QList<QByteArray> supersedes;    // the records of the earlier saves it notes
};
Queued queued(JournalScan& scan, const JournalEntry& entry, bool setAside) {
    Queued q;
    q.entry = entry;
    q.setAside = setAside;
    if (!entry.regular()) return q;
    q.when = qint64(entry.st.st_mtim.tv_sec) * 1000000000LL + entry.st.st_mtim.tv_nsec;
    const JournalRead read = scannedRead(scan, entry.path, false);
    if (read.status != JournalRead::Status::Read && read.status != JournalRead::Status::Linked) return q;
    const std::optional<Journal> journal = parseJournal(read.bytes);
    if (!journal) return q;
    q.complete = journal->complete;
    if (journal->savedAt != 0) q.when = journal->savedAt;
    q.record = recordDigest(*journal);
    for (const Journal::Earlier& earlier : journal->earlier) q.supersedes.append(earlier.record);
    return q;
}

}  // namespace

// Every journal of the folder, however many lie beside it, and those set aside there by an earlier start: the
// complete ones first, the newest first by the time each records (an editor's "save as" changes the file's times,
// not that): another user's are told, never counted. A name of a journal taken up already under another name of
// the folder is that journal: not taken up twice, it goes with it. Then the journals under a changed name in the
// folder, and those of the folders `elsewhere` (under any name), but another name of a journal of the journals'
// names of the folder (taken up, refused, left or moved aside), which is that journal; of those, the ones an earlier
// start set aside are told only while their sets may be half new. Each file read at most once (`scan`).
QList<InterruptedSave> takeUpAll(const QString& folder, const QStringList& elsewhere, JournalScan& scan) {
    QList<InterruptedSave> saves;
    QMap<FileIdentityKey, qsizetype> seen;  // a journal's identity -> its entry
    scan.searchJournalsIn(QStringList{folder} + elsewhere);
    const JournalListing here = listJournals(folder, scan);
    // The complete journals before the others: an incomplete save renamed nothing, and its undo leaves alone what
    // a complete one of the same files put in place. Of two complete saves of one set, the later is put in place
    // and the earlier's new contents set aside beside it.
    QList<Queued> named;
    for (const JournalEntry& entry : here.named) named.append(queued(scan, entry, false));
    for (const JournalEntry& entry : here.movedAside) named.append(queued(scan, entry, true));
    std::stable_sort(named.begin(), named.end(), [](const Queued& a, const Queued& b) {
        if (a.complete != b.complete) return a.complete;
        if (a.when != b.when) return a.when > b.when;
        return a.entry.name < b.entry.name;
    });
    // A journal a complete one supersedes comes after it: a save finished retires it, one undone leaves it to be taken
    // up as it stands, one left as it is keeps it waiting (untold: the journal stands, and with it what it names).
    QSet<QByteArray> superseded, waiting;
    for (const Queued& queue : named)
        if (queue.complete) superseded.unite(QSet<QByteArray>(queue.supersedes.cbegin(), queue.supersedes.cend()));
    std::stable_partition(named.begin(), named.end(),
                          [&superseded](const Queued& queue) { return !superseded.contains(queue.record); });
    for (const Queued& queue : named) {
        const JournalEntry& entry = queue.entry;
        if (entry.regular() && seen.contains(identityOf(entry.st))) {
            saves[seen.value(identityOf(entry.st))].sameJournal.append(entry.path);
            continue;
        }
        if (!queue.record.isEmpty() && waiting.contains(queue.record)) continue;
        std::optional<InterruptedSave> save =
            queue.setAside ? takeUpSetAside(entry.path, folder, scan) : takeUp(entry.path, folder, scan);
        const bool done = save && isTakenUp(*save) &&
                          (save->kind == InterruptedSave::Kind::Finished || save->kind == InterruptedSave::Kind::Undone);
        if (!done && !queue.supersedes.isEmpty()) {
            for (const Queued& other : named)
                if (queue.supersedes.contains(other.record) && !waiting.contains(other.record)) {
                    waiting.insert(other.record);
                    if (save && !save->earlierKept.contains(other.entry.path)) save->earlierKept.append(other.entry.path);
                }
        }
        if (!save) continue;
        // Done with: the clean-up after the take-up takes what it named for leftovers.
        if (isTakenUp(*save)) scan.doneWith(save->device, save->inode);
        if (entry.regular()) seen.insert(identityOf(entry.st), saves.size());
        saves.append(*save);
    }
    if (!renamedJournalSearch()) return saves;
    QList<std::pair<QString, JournalListing>> listings{{QString(), here}};
    for (const QString& outside : otherFolders(folder, elsewhere)) listings.append({outside, listJournals(outside, scan)});
    // The journals of the folder, taken up above: no journal found elsewhere.
    QSet<FileIdentityKey> known;
    for (const JournalEntry& entry : here.named + here.movedAside)
        if (entry.regular()) known.insert(identityOf(entry.st));
    QSet<QString> offered;
    for (const auto& [outside, listing] : listings) {
        QList<JournalEntry> found = listing.otherNamed;
        if (!outside.isEmpty()) found = listing.named + listing.movedAside + found;
        for (const JournalEntry& entry : found) {
            if (!entry.regular() || known.contains(identityOf(entry.st))) continue;
            known.insert(identityOf(entry.st));
            if (std::optional<InterruptedSave> save = takeUpFoundElsewhere(entry, folder, outside, &offered, scan))
                saves.append(*save);
        }
    }
    return saves;
}

bool isWholeSet(const InterruptedSave& save) {
    return save.changedElsewhere.isEmpty() && (save.written.isEmpty() || save.keptOld.isEmpty());
}

bool mayBeHalfNew(const InterruptedSave& save) {
    switch (save.kind) {
    case InterruptedSave::Kind::FileAway:
    case InterruptedSave::Kind::FolderAway: return true;
    case InterruptedSave::Kind::Refused: {
        // Mixed: some files hold the save's new contents while others still hold the old. A file that holds neither
        // was written since (a later save of the set, or the user): it tells nothing of this save's set, which the
        // user may have saved whole since.
        const bool mixed = !save.written.isEmpty() && !save.keptOld.isEmpty();
        if (save.partlyRead) return !save.everyFileRead || mixed;
        return save.stateKnown && mixed;
    }
    case InterruptedSave::Kind::Finished:
    case InterruptedSave::Kind::Undone: return !isTakenUp(save) && (!isWholeSet(save) || !save.notPutBack.isEmpty());
    case InterruptedSave::Kind::Empty:
    case InterruptedSave::Kind::LeftAlone:
    case InterruptedSave::Kind::Newer:
    case InterruptedSave::Kind::Ended: return false;
    }
    return false;
}

// Whether a journal has been done with: a save finished (but for new contents left in its work files, which
// the journal keeps), undone (but for old contents not put back, whose kept files the journal keeps), or a
// journal that names no file.
bool isTakenUp(const InterruptedSave& save) {
    return ((save.kind == InterruptedSave::Kind::Finished || save.kind == InterruptedSave::Kind::Undone) &&
            save.newInWork.isEmpty() && save.notPutBack.isEmpty() && save.earlierKept.isEmpty()) ||
           save.kind == InterruptedSave::Kind::Empty;
}

// The journals of the saves taken up go, each name only while it is still the file that was read; its
// names elsewhere stay.
void forget(const QList<InterruptedSave>& saves) {
    QStringList folders;
    for (const InterruptedSave& save : saves) {
        if (!isTakenUp(save)) continue;
        for (const QString& name : QStringList{save.journal} + save.sameJournal)
            removeReadFile(name, dev_t(save.device), ino_t(save.inode));
        folders.append(QFileInfo(save.journal).absolutePath());
    }
    folders.removeDuplicates();
    for (const QString& folder : folders) platform::syncFolder(folder);
}

}  // namespace savejournal

QList<InterruptedSave> takeUpInterruptedSaves(const QString& folder, const QStringList& elsewhere, JournalScan& scan) {
    return savejournal::takeUpAll(folder, elsewhere, scan);
}

QList<InterruptedSave> takeUpSavesWithoutTelling(const QString& folder, const QStringList& elsewhere, JournalScan* scan) {
    JournalScan own;
    const QList<InterruptedSave> saves = savejournal::takeUpAll(folder, elsewhere, scan ? *scan : own);
    savejournal::forget(saves);
    return saves;
}
