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
#include "core/tables/journal_box.h"
#include "core/tables/journal_checks.h"
#include "core/tables/journal_format.h"
#include "core/tables/removal_permit.h"
#include "core/tables/staged_files.h"
#include "core/tables/table_server.h"
#include "platform/atomic_write.h"
#include "platform/system_error.h"

namespace savejournal {
namespace {

using tablefiles::native;
using tablefiles::tell;

std::function<int(const QString&)>& saveFault() {
    static std::function<int(const QString&)> fault;
    return fault;
}

// The error number a test gives a rename step in place of the system's answer (0: none).
int injectedFault(const QString& step) { return saveFault() ? saveFault()(step) : 0; }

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
        if (!keep() || !journal() || !mark() || !renameIntoPlace()) return result_;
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
        keptOf_.assign(size_t(files_.size()), nullptr);
        for (qsizetype i = 0; i < files_.size(); ++i) {
            const FileReplacement& f = files_[i];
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
                keptOf_[size_t(i)] = std::move(kept);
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
    // back from their kept files (putBack).
    bool renameIntoPlace() {
        for (qsizetype i = 0; i < files_.size(); ++i) {
            const QString name = fileNameOf(files_[i].target);
            tell(probe_, QStringLiteral("rename ") + name);
            const FileReplacement& f = files_[i];
            const int fault = injectedFault(QStringLiteral("rename ") + name);
            const QString failed = fault != 0 ? platform::systemErrorText(fault) : failureOf(replaceWork(f));
            if (failed.isEmpty()) continue;
            result_.errorText = name + QStringLiteral(": ") + failed;
            putBack(i);
            return false;
        }
        return true;
    }

    // The files renamed before the file `failed` put back, the last renamed first ("put back <file>"): a kept file
    // renamed over its file, a file the save made removed while it is the one it put there. With every file back,
    // "done": the journal goes, then the kept files. Where one cannot be put back, nothing goes (keepRecord).
    void putBack(qsizetype failed) {
        QList<qsizetype> notBack;
        for (qsizetype j = failed - 1; j >= 0; --j) {
            const JournalFile& f = listed_[j];
            const QString name = fileNameOf(f.target);
            tell(probe_, QStringLiteral("put back ") + name);
            QString why;
            if (const int fault = injectedFault(QStringLiteral("put back ") + name); fault != 0) {
                why = platform::systemErrorText(fault);
            } else if (f.kept.isEmpty()) {
                errno = 0;
                if (!removePlacedWorkFile(files_[j].hold, f.target))
                    why = platform::systemErrorText(errno != 0 ? errno : ESTALE);
            } else {
                const HeldWorkFile& kept = keptOf_[size_t(j)];
                why = failureOf(kept ? platform::replaceKeepingMode(kept->fd(), f.kept, f.target)
                                     : platform::replaceKeepingMode(f.kept, f.target));
            }
            if (why.isEmpty()) continue;
            notBack.prepend(j);
            result_.errorText += QStringLiteral("\r\n") + name + QStringLiteral(" eski haline geri konamadı: ") + why;
        }
        if (!notBack.isEmpty()) {
            keepRecord(failed, notBack);
            return;
        }
        tell(probe_, QStringLiteral("done"));
        removeJournal();
        dropKept();
    }

    // A save that could not put every file back: its complete journal and every kept and work file stay for the
    // next start (or opening of a set), which finishes the save where no file was put back and else undoes it;
    // the failure's text says so, and which file holds what.
    void keepRecord(qsizetype failed, const QList<qsizetype>& notBack) {
        result_.journalKept = journalFile_;
        journalFile_.clear();
        QStringList written, keptOld, newBeside, oldBeside;
        for (qsizetype i = 0; i < listed_.size(); ++i) {
            const JournalFile& f = listed_[i];
            if (notBack.contains(i)) {
                written.append(f.label);
                if (!f.kept.isEmpty()) oldBeside.append(f.kept);
            } else {
                keptOld.append(f.label);
                if (i >= failed) newBeside.append(f.work);
            }
        }
        const bool finishes = notBack.size() == failed;
        result_.errorText +=
            QStringLiteral("\r\n\r\nKayıt yarıda kaldı ve yerine konan dosyaların hepsi eski haline geri konamadı: set "
                           "bütün değil. Kayıt günlüğü ") +
            shownName(QDir::toNativeSeparators(result_.journalKept)) +
            QStringLiteral(" ile kaydın çalışma dosyaları ve eski içeriklerin kopyaları korunuyor; onları silmeyin ve "
                           "taşımayın. Programın bir sonraki açılışı ya da bir setin açılışı kaydı ") +
            (finishes ? QStringLiteral("tamamlar: öteki dosyalar da bu kaydın yeni içeriklerini alır.")
                      : QStringLiteral("geri alır: dosyaların hepsi kayıttan önceki içeriklerine döner.")) +
            QStringLiteral(" Sistemin verdiği neden sürüyorsa önce onu giderin.\r\n\r\n") +
            savedFilesText(written, keptOld, newBeside, oldBeside).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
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

    // Why a rename failed (empty: it did not).
    static QString failureOf(const platform::WriteResult& result) {
        if (result.ok()) return {};
        return result.errorText.isEmpty() ? platform::systemErrorText(EIO) : result.errorText;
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

    // The kept files, which this save made and holds: each removed while its name still leads to the file held.
    void dropKept() {
        for (const HeldWorkFile& kept : keptOf_) removeOwnWorkFile(kept);
        keptOf_.clear();
    }

    QList<FileReplacement> files_;
    SaveJournal journal_;
    std::function<void(const QString&)> probe_;
    GroupReplace result_;
    FolderLocks folderLocks_;
    std::vector<std::unique_ptr<DBSERVERR>> appendLocks_;
    QList<JournalFile> listed_;
    std::vector<HeldWorkFile> keptOf_;     // by file: its kept file, held (none for a file the save makes)
    QString journalFile_;
    int fd_ = -1;
};

}  // namespace
}  // namespace savejournal

GroupReplace replaceFilesAsOne(const QList<FileReplacement>& files, const SaveJournal& journal,
                               const std::function<void(const QString&)>& probe) {
    return savejournal::GroupReplacement(files, journal, probe).run();
}

void setGroupSaveFault(std::function<int(const QString& step)> fault) { savejournal::saveFault() = std::move(fault); }
