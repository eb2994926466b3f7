#include "core/tables/group_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/tables/file_calls.h"
#include "core/tables/folder_locks.h"
#include "core/tables/journal_checks.h"
#include "core/tables/journal_format.h"
#include "core/tables/staged_files.h"
#include "core/tables/table_server.h"
#include "platform/atomic_write.h"
#include "platform/system_error.h"

namespace savejournal {
namespace {

using tablefiles::native;
using tablefiles::tell;

// Creates the journal file of a save in the folder: ".<set file name>.XXXXXX.kaydet-gunlugu", readable and
// writable by its owner only (in a folder shared by a group, no other member may write it or give it a
// second name).
int createJournal(const QString& folder, const QString& setPath, QString* path) {
    const QString setName = setPath.isEmpty() ? QStringLiteral("Adsız") : fileNameOf(setPath);
    QByteArray name;
    const int fd = platform::makeUniquelyNamed(
        native(QDir(folder).filePath(QLatin1Char('.') + setName + QLatin1Char('.'))), native(kJournalSuffix),
        [](const QByteArray& candidate) {
            return ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        },
        &name);
    *path = QFile::decodeName(name);
    return fd;
}


// ---- one save of several files, step by step ------------------------------------------------------------

class GroupReplacement {
public:
    GroupReplacement(const QList<FileReplacement>& files, const SaveJournal& journal,
                     const std::function<void(const QString&)>& probe)
        : files_(files), journal_(journal), probe_(probe) {
        for (FileReplacement& f : files_) {
            f.target = journalPathOf(f.target);
            f.workFile = journalPathOf(f.workFile);
        }
    }

    GroupReplace run() {
        if (files_.isEmpty()) return putInPlace();
        if (!lock()) return result_;
        // One file alone needs neither journal nor kept file.
        if (files_.size() == 1) return renameAlone();
        if (!keep() || !journal() || !mark() || !rename()) return result_;
        done();
        return putInPlace();
    }

private:
    // "lock": the folders' replacement locks, every file's append lock, and the last comparison of each
    // file with what its copy was built from.
    bool lock() {
        tell(probe_, QStringLiteral("lock"));
        QStringList folders;
        for (const FileReplacement& f : files_) folders.append(QFileInfo(f.target).absolutePath());
        if (files_.size() > 1) folders.append(journal_.folder);
        if (!lockFolders(folders, &folderLocks_, &result_.errorText)) return false;
        for (const FileReplacement& f : files_) {
            if (!QFileInfo::exists(f.target)) continue;
            std::unique_ptr<DBSERVERR> guard = holdAppendLock(f.target, &result_.errorText);
            if (!guard) return false;
            appendLocks_.push_back(std::move(guard));
        }
        // Under the locks no other program replaces a file from here on.
        for (qsizetype i = 0; i < files_.size(); ++i) {
            platform::FileIdentity now = platform::FileIdentity::of(files_[i].target);
            if (!now.sameContent(files_[i].expected)) {
                result_.kind = GroupReplace::Kind::Changed;
                result_.changed = int(i);
                result_.now = std::move(now);
                return false;
            }
        }
        return true;
    }

    GroupReplace renameAlone() {
        tell(probe_, QStringLiteral("rename"));
        const platform::WriteResult replaced = replaceWork(files_[0]);
        if (!replaced.ok()) {
            result_.errorText = replaced.errorText;
            return result_;
        }
        return putInPlace();
    }

    // "keep": every old file kept under a work-file name beside it, so that a failed rename can put it back.
    bool keep() {
        tell(probe_, QStringLiteral("keep"));
        for (const FileReplacement& f : files_) {
            JournalFile entry{f.label, f.target, f.workFile, QString(), kNone, workDigest(f)};
            struct stat work {};
            if (f.hold ? ::fstat(f.hold->fd(), &work) == 0 : ::lstat(native(f.workFile).constData(), &work) == 0) {
                entry.device = quint64(work.st_dev);
                entry.workInode = quint64(work.st_ino);
            }
            if (f.expected.exists) {
                QString error;
                HeldWorkFile kept = keepBeside(f.target, f.expected.bytes, &error);
                if (!kept) {
                    dropKept();
                    result_.errorText =
                        fileNameOf(f.target) + QStringLiteral(" dosyasının güvenlik kopyası alınamadı: ") + error;
                    return false;
                }
                entry.kept = kept->path();
                entry.oldDigest = digestOf(f.expected.bytes);
                struct stat keptLook {};
                if (::fstat(kept->fd(), &keptLook) == 0) entry.keptInode = quint64(keptLook.st_ino);
                const FileStamp old = fileStampOf(AT_FDCWD, native(f.target));
                entry.targetInode = old.inode;
                entry.targetStamp = old.stamp;
                kept_.push_back(std::move(kept));
            }
            listed_.append(entry);
        }
        return true;
    }

    // "journal": the journal written into the journal folder, not yet complete. A journal that the next
    // start would refuse is not written: the save stops before anything changed.
    bool journal() {
        tell(probe_, QStringLiteral("journal"));
        Journal planned{journalSetPath(), listed_, true, {}};
        const QString refusal = namingRefusal(planned, journal_.folder);
        if (!refusal.isEmpty()) return failJournal(QStringLiteral("Kayıt günlüğü ") + refusal);
        fd_ = createJournal(journal_.folder, planned.setPath, &journalFile_);
        if (fd_ < 0) return failJournal(QStringLiteral("Kayıt günlüğü yazılamadı: ") + platform::systemErrorText(errno));
        if (platform::writeAllBytes(fd_, journalBody(planned.setPath, listed_))) return true;
        return failJournal(QStringLiteral("Kayıt günlüğü yazılamadı: ") + platform::systemErrorText(errno));
    }

    // "mark": the last line, which makes the journal complete, flushed with its folder.
    bool mark() {
        tell(probe_, QStringLiteral("mark"));
        const bool written = platform::writeAllBytes(fd_, journalMark(listed_.size())) && ::fsync(fd_) == 0;
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        if (!written) return failJournal(QStringLiteral("Kayıt günlüğü yazılamadı: ") + platform::systemErrorText(err));
        platform::syncFolder(journal_.folder);
        return true;
    }

    // "rename <file>": each work file over its file; a rename that fails puts the files renamed before it
    // back from their kept files.
    bool rename() {
        for (qsizetype i = 0; i < files_.size(); ++i) {
            tell(probe_, QStringLiteral("rename ") + fileNameOf(files_[i].target));
            const platform::WriteResult replaced = replaceWork(files_[i]);
            if (replaced.ok()) continue;
            result_.errorText = fileNameOf(files_[i].target) + QStringLiteral(": ") + replaced.errorText;
            for (qsizetype j = 0; j < i; ++j) {
                const JournalFile& back = listed_[j];
                const bool putBack = back.kept.isEmpty() ? QFile::remove(back.target)
                                                          : platform::replaceKeepingMode(back.kept, back.target).ok();
                if (!putBack)
                    result_.errorText += QStringLiteral("\r\n") + fileNameOf(back.target) +
                                         QStringLiteral(" eski haline geri konamadı.");
            }
            removeJournal();
            dropKept();
            return false;
        }
        return true;
    }

    // "done": the journal goes, then the kept files.
    void done() {
        tell(probe_, QStringLiteral("done"));
        removeJournal();
        dropKept();
    }

    GroupReplace putInPlace() {
        result_.kind = GroupReplace::Kind::Replaced;
        // Still under the locks: the files as this save put them in place.
        for (const FileReplacement& f : files_) result_.identities.append(platform::FileIdentity::of(f.target));
        return result_;
    }

    // The old file kept beside itself under a work-file name: a hard link, or where the file system has
    // none a flushed copy of the bytes compared. Null with *error when neither can be made.
    static HeldWorkFile keepBeside(const QString& target, const QByteArray& bytes, QString* error) {
        if (HeldWorkFile kept = keepUnderWorkName(target, error)) return kept;
        return stageBeside(target, bytes, error);
    }

    // The work file's digest, read through the file this save holds.
    static QString workDigest(const FileReplacement& f) {
        return f.hold ? digestOfOpenFile(f.hold->fd()) : namedFileDigest(f.workFile);
    }

    // The work file renamed over its file, its bits set through the file this save holds.
    static platform::WriteResult replaceWork(const FileReplacement& f) {
        return f.hold ? platform::replaceKeepingMode(f.hold->fd(), f.workFile, f.target)
                      : platform::replaceKeepingMode(f.workFile, f.target);
    }

    // The set file the journal names: the set file among the files when there is one (its link followed).
    QString journalSetPath() const {
        for (const FileReplacement& f : files_)
            if (hasSuffix(f.target, QStringLiteral(".PCK"))) return f.target;
        return journal_.setPath.isEmpty() ? QString() : journalPathOf(journal_.setPath);
    }

    bool failJournal(const QString& text) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (!journalFile_.isEmpty()) QFile::remove(journalFile_);
        journalFile_.clear();
        dropKept();
        result_.errorText = text;
        return false;
    }

    void removeJournal() {
        if (!journalFile_.isEmpty()) QFile::remove(journalFile_);
        platform::syncFolder(journal_.folder);
    }

    void dropKept() {
        for (const JournalFile& f : listed_)
            if (!f.kept.isEmpty()) QFile::remove(f.kept);
        kept_.clear();
    }

    QList<FileReplacement> files_;
    SaveJournal journal_;
    std::function<void(const QString&)> probe_;
    GroupReplace result_;
    FolderLocks folderLocks_;
    std::vector<std::unique_ptr<DBSERVERR>> appendLocks_;
    QList<JournalFile> listed_;
    std::vector<HeldWorkFile> kept_;
    QString journalFile_;
    int fd_ = -1;
};

}  // namespace
}  // namespace savejournal

GroupReplace replaceFilesAsOne(const QList<FileReplacement>& files, const SaveJournal& journal,
                               const std::function<void(const QString&)>& probe) {
    return savejournal::GroupReplacement(files, journal, probe).run();
}
