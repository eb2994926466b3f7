#include "core/tables/group_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/tables/file_calls.h"
#include "core/tables/folder_locks.h"
#include "core/tables/box_lists.h"
#include "core/tables/journal_checks.h"
#include "core/tables/journal_format.h"
#include "core/tables/removal_permit.h"
#include "core/tables/save_records.h"
#include "core/tables/staged_files.h"
#include "core/tables/table_server.h"
#include "platform/atomic_write.h"
#include "platform/same_file.h"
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

using saverecords::KeptRecord;

// What the next start (or the opening of a set) does with a record kept alone: finishes the save (`finishes`) or
// undoes it, setting aside the new contents left; of this save, or (`earlier`) of an earlier one, whose files
// `leftAsSaved` (labels) later saves of the user covered: those stay as the user saved them.
QString nextStartDoes(bool finishes, bool earlier, const QStringList& leftAsSaved = {}) {
    const QString left = leftAsSaved.isEmpty()
                             ? QString()
                             : QStringLiteral("sonraki kaydınızın kaydettiği ") + leftAsSaved.join(QStringLiteral(", ")) +
                                   QStringLiteral(" kaydettiğiniz gibi kalır, ");
    if (finishes)
        return earlier ? QStringLiteral("tamamlar: ") + left +
                             (left.isEmpty() ? QStringLiteral("dosyalar") : QStringLiteral("öteki dosyalar")) +
                             QStringLiteral(" o kaydın yeni içeriklerini alır.")
                       : QStringLiteral("tamamlar: öteki dosyalar da bu kaydın yeni içeriklerini alır.");
    return (earlier ? QStringLiteral("geri alır: ") + left +
                          (left.isEmpty() ? QStringLiteral("dosyaların hepsi") : QStringLiteral("öteki dosyalar")) +
                          QStringLiteral(" o kayıttan önceki içeriklerine döner; o")
                    : QStringLiteral("geri alır: dosyaların hepsi kayıttan önceki içeriklerine döner. Bu")) +
           QStringLiteral(" kaydın yeni içeriklerinden kalanlar, yanlarında \"<dosya>.kaydin-yeni-icerigi\" adıyla "
                          "saklanır.");
}

// What a later save of the same files in this run changes of what a failure box says the next start does.
const QString kLaterSaveWins =
    QStringLiteral(" Program kapanmadan önce bu dosyalardan birini yeniden kaydederseniz, o dosya kaydettiğiniz gibi "
                   "kalır; açılış bunu yalnızca öteki dosyalar için yapar.");


// ---- one save of several files, step by step ------------------------------------------------------------

class GroupReplacement {
public:
    GroupReplacement(const QList<FileReplacement>& files, const SaveJournal& journal,
                     const std::function<void(const QString&)>& probe)
        : files_(files), journal_(journal), probe_(probe) {
        for (FileReplacement& f : files_) {
            f.target = journalPathOf(f.target);
            f.workFile = journalPathOf(f.workFile);
            covered_.append(f.target);
        }
        for (StandingFile& f : journal_.asTheyStand) {
            f.path = journalPathOf(f.path);
            if (!covered_.contains(f.path)) covered_.append(f.path);
        }
    }
    // The earlier records that are not retired are kept again (before this save's own, if it kept one).
    ~GroupReplacement() { saverecords::keepAgain(std::move(earlier_)); }

    GroupReplace run() {
        if (files_.isEmpty()) return putInPlace();
        takeEarlier();
        // One file alone needs neither journal nor kept file, but where it supersedes an earlier record.
        const bool journalled = files_.size() > 1 || !earlier_.empty();
        if (!lock(journalled)) return tellEarlier();
        if (!journalled) return renameAlone();
        if (!keep() || !journal() || !mark() || !renameIntoPlace()) return tellEarlier();
        if (retire()) {
            done();
        } else {
            // An earlier record still stands: this save's journal stays with it, so that the next start, finishing
            // this save, retires it.
            keepRecord(true);
            result_.journalKept.clear();
        }
        return putInPlace();
    }

private:
    // The records this process's failed saves kept of any of the files this save covers, taken from those kept: this
    // save notes them in its journal and takes them over for those files once its own are in place.
    void takeEarlier() {
        earlier_ = saverecords::takeRecordsNaming(covered_);
        journalFolder_ = journal_.folder.isEmpty() && !earlier_.empty()
                             ? QFileInfo(earlier_.front().journal).absolutePath()
                             : journal_.folder;
    }

    // "lock": the folders' replacement locks, every file's append lock, and the last comparison of each
    // file with what its copy was built from.
    bool lock(bool journalled) {
        tell(probe_, QStringLiteral("lock"));
        QStringList folders;
        for (const FileReplacement& f : files_) folders.append(QFileInfo(f.target).absolutePath());
        if (journalled) folders.append(journalFolder_);
        if (!earlier_.empty())
            for (const StandingFile& f : journal_.asTheyStand) folders.append(QFileInfo(f.path).absolutePath());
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
        // A file of the save's scope left as it stands is covered only while it still holds what the caller saw.
        for (const StandingFile& f : journal_.asTheyStand)
            if (!platform::FileIdentity::of(f.path).sameContent(f.expected)) covered_.removeAll(f.path);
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
        const Journal planned = plannedJournal();
        const QString refusal = namingRefusal(planned, journalFolder_);
        if (!refusal.isEmpty()) return failJournal(QStringLiteral("Kayıt günlüğü ") + refusal);
        fd_ = createJournal(journalFolder_, planned.setPath, &journalFile_);
        if (fd_ < 0 || ::fstat(fd_, &journalMade_) != 0)
            return failJournal(QStringLiteral("Kayıt günlüğü yazılamadı: ") + platform::systemErrorText(errno));
        if (platform::writeAllBytes(fd_, journalBody(planned.setPath, listed_))) return true;
        return failJournal(QStringLiteral("Kayıt günlüğü yazılamadı: ") + platform::systemErrorText(errno));
    }

    // "mark": the last line, which makes the journal complete, flushed with its folder; with it, the earlier
    // records this save supersedes: each journal that stands, and the work and kept files it left.
    bool mark() {
        tell(probe_, QStringLiteral("mark"));
        QList<Journal::Earlier> earlier;
        QList<Journal::EarlierFile> earlierFiles;
        QList<Journal::EarlierCover> covers;
        for (const KeptRecord& r : earlier_) {
            const QList<qsizetype> files = r.filesAmong(covered_);
            if (files.isEmpty()) continue;
            if (r.stands()) {
                earlier.append({r.journal, r.record});
                for (const qsizetype n : files) covers.append({r.journal, n, r.rest()});
            }
            for (const auto& [target, file] : r.held) {
                struct stat held {};
                if (covered_.contains(target) && file && file->named() && ::fstat(file->fd(), &held) == 0)
                    earlierFiles.append({target, file->path(), quint64(held.st_dev), quint64(held.st_ino)});
            }
        }
        const bool written =
            platform::writeAllBytes(fd_, journalMark(listed_.size()) + earlierNotes(earlier, earlierFiles, covers)) &&
            ::fsync(fd_) == 0;
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        if (!written) return failJournal(QStringLiteral("Kayıt günlüğü yazılamadı: ") + platform::systemErrorText(err));
        platform::syncFolder(journalFolder_);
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
    // "done": the journal goes, then the kept and work files (dropRecord). Where one cannot be put back, nothing
    // goes (keepRecord).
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
            if (why.isEmpty()) {
                putBack_.prepend(j);
                continue;
            }
            notBack.prepend(j);
            result_.errorText += QStringLiteral("\r\n") + name + QStringLiteral(" eski haline geri konamadı: ") + why;
        }
        if (!notBack.isEmpty()) {
            keepFailedRecord(failed, notBack);
            return;
        }
        dropRecord(failed);
    }

    // A save that could not put every file back: its complete journal and every kept and work file stay for the
    // next start (or opening of a set), which finishes the save where no file was put back and else undoes it;
    // the journal notes that the save failed, and which files it put back, so that the next start tells it as
    // such; the failure's text says so, and which file holds what.
    void keepFailedRecord(qsizetype failed, const QList<qsizetype>& notBack) {
        noteFailure();
        thisFinishes_ = notBack.size() == failed;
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
        result_.newInPlace = notBack;
        for (const FileReplacement& f : files_) result_.identities.append(platform::FileIdentity::of(f.target));
        const QString journal = shownName(QDir::toNativeSeparators(journalFile_));
        keepRecord(thisFinishes_);
        result_.errorText +=
            QStringLiteral("\r\n\r\nKayıt yarıda kaldı ve yerine konan dosyaların hepsi eski haline geri konamadı: set "
                           "bütün değil. Kayıt günlüğü ") +
            journal +
            QStringLiteral(" ile kaydın çalışma dosyaları ve eski içeriklerin kopyaları korunuyor; onları silmeyin ve "
                           "taşımayın. Programın bir sonraki açılışı ya da bir setin açılışı kaydı ") +
            nextStartDoes(thisFinishes_, false) + kLaterSaveWins +
            QStringLiteral(" Sistemin verdiği neden sürüyorsa önce onu giderin.\r\n\r\n") +
            savedFilesText(written, keptOld, newBeside, oldBeside).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    }

    // "done" of a save whose every file is back (or none was renamed): the journal goes, then the kept files and the
    // work files not renamed, which the save holds; those that cannot go are named, for the next start's clean-up.
    // A journal that cannot go stays with every kept and work file, noted as a failed save's, so that the next start
    // undoes the save; where even the note cannot be written, the next start takes it for a save cut short.
    void dropRecord(qsizetype failed) {
        tell(probe_, QStringLiteral("done"));
        QString why;
        if (!removeJournal(&why)) {
            const bool noted = noteFailure();
            // Without the note, a save that renamed nothing is finished, one that put a file back undone.
            thisFinishes_ = !noted && failed == 0;
            const QString journal = shownName(QDir::toNativeSeparators(journalFile_));
            QStringList labels, newBeside;
            for (qsizetype i = 0; i < listed_.size(); ++i) {
                labels.append(listed_[i].label);
                if (i >= failed) newBeside.append(listed_[i].work);
            }
            keepRecord(thisFinishes_);
            result_.errorText +=
                QStringLiteral("\r\n\r\nDosyaların hepsi kayıttan önceki içeriklerini tutuyor, ancak kayıt günlüğü ") +
                journal + QStringLiteral(" silinemedi (") + why +
                QStringLiteral("); günlük, kaydın çalışma dosyaları ve eski içeriklerin kopyalarıyla birlikte "
                               "korunuyor: onları silmeyin ve taşımayın. Programın bir sonraki açılışı ya da bir setin "
                               "açılışı kaydı ") +
                (thisFinishes_ ? QStringLiteral("tamamlar: dosyalar bu kaydın yeni içeriklerini alır.")
                               : nextStartDoes(false, false)) +
                kLaterSaveWins + QStringLiteral("\r\n\r\n") +
                savedFilesText({}, labels, newBeside, {}).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            return;
        }
        QStringList left;
        for (const HeldWorkFile& kept : keptOf_)
            if (!removeHeld(kept, &why)) left.append(kept->path());
        keptOf_.clear();
        for (const FileReplacement& f : files_)
            if (!removeHeld(f.hold, &why)) left.append(f.hold->path());
        if (left.isEmpty()) return;
        result_.errorText += QStringLiteral("\r\n\r\nDosyaların hepsi kayıttan önceki içeriklerini tutuyor. Kaydın "
                                            "geride bıraktığı şu dosyalar silinemedi (") +
                             why +
                             QStringLiteral("); programın bir sonraki açılışı (ya da setin bir sonraki açılışı) onları "
                                            "masaüstünün çöp kutusuna taşır:\r\n") +
                             QDir::toNativeSeparators(left.join(QStringLiteral("\r\n")));
    }

    // This save's journal, with every kept and work file, left for the next start, and held by this process until a
    // later save of the same files retires it.
    void keepRecord(bool finishes) {
        result_.journalKept = journalFile_;
        KeptRecord record;
        record.journal = journalFile_;
        record.made = journalMade_;
        record.record = recordDigest(plannedJournal());
        record.setPath = journalSetPath();
        record.finishes = finishes;
        for (qsizetype i = 0; i < files_.size(); ++i) {
            record.targets.append(files_[i].target);
            record.labels.append(files_[i].label.isEmpty() ? fileNameOf(files_[i].target) : files_[i].label);
            if (files_[i].hold) record.held.append({files_[i].target, files_[i].hold});
            if (size_t(i) < keptOf_.size() && keptOf_[size_t(i)])
                record.held.append({files_[i].target, std::move(keptOf_[size_t(i)])});
        }
        keptOf_.clear();
        ownRecord_ = std::move(record);
        journalFile_.clear();
    }

    // The notes of a failed save appended to its journal: that it failed, and the files it put back (putBack_).
    bool noteFailure() {
        if (injectedFault(QStringLiteral("note")) != 0) return false;
        const int fd = ::open(native(journalFile_).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat opened {};
        const bool noted = ::fstat(fd, &opened) == 0 && platform::sameInode(opened, journalMade_) &&
                           platform::writeAllBytes(fd, failedNotes(putBack_)) && ::fsync(fd) == 0;
        ::close(fd);
        return noted;
    }

    // "retire", once every file is in place: each earlier record this save covers files of is taken over for those
    // files (saverecords::coverRecord: its journal marked, or gone where every file it names is covered now), then
    // ("retire files") its work and kept files of those files go, which this process holds from its failed save.
    // True when no record needs this save's journal any more.
    bool retire() {
        bool done = true;
        for (KeptRecord& r : earlier_) {
            const QList<qsizetype> files = r.filesAmong(covered_);
            if (files.isEmpty()) continue;
            done = saverecords::coverRecord(r, files, injectedFault, [this](const QString& step) { tell(probe_, step); }) &&
                   done;
        }
        // A record retired whole is done with; one marked stays kept for the files no save covered yet.
        std::erase_if(earlier_, [](const KeptRecord& r) { return !r.stands() && !r.holdsAny(); });
        return done;
    }

    // A file this save made and holds, removed; false (with the system's reason) where it still stands.
    static bool removeHeld(const HeldWorkFile& file, QString* why) {
        return saverecords::removeHeldFile(file, injectedFault, why);
    }

    // How the boxes name the files of a record at `places`.
    static QStringList labelsOf(const KeptRecord& r, const QList<qsizetype>& places) {
        QStringList labels;
        for (const qsizetype n : places) labels.append(r.labels.value(n));
        return labels;
    }

    // A failed save's text names the earlier records of the same files that stand, and what the next start does with
    // each after this save: where this save's kept record is finished, taken over for the files it covers (retired
    // whole where those are every file it names), the rest as its own box said; else taken up as its own box said,
    // the files later saves covered before left as saved.
    GroupReplace tellEarlier() {
        if (result_.kind != GroupReplace::Kind::Failed) return result_;
        const bool kept = !result_.journalKept.isEmpty();
        for (const KeptRecord& r : earlier_) {
            if (!r.stands()) continue;
            const QString journal = shownName(QDir::toNativeSeparators(r.journal));
            result_.errorText += QStringLiteral("\r\n\r\nAynı dosyaların daha önce başarısız olan bir kaydının günlüğü ") +
                                 journal + QStringLiteral(" de korunuyor. Programın bir sonraki açılışı ya da bir setin "
                                                          "açılışı ");
            QList<qsizetype> before(r.covered.cbegin(), r.covered.cend());
            std::sort(before.begin(), before.end());
            QList<qsizetype> after = before;
            for (const qsizetype n : r.filesAmong(covered_))
                if (!after.contains(n)) after.append(n);
            std::sort(after.begin(), after.end());
            if (kept && thisFinishes_ && after.size() == r.targets.size())
                result_.errorText += QStringLiteral("önce bu kaydı tamamlar; o önceki kaydın günlüğünü ve dosyalarını, "
                                                    "artık gereksiz oldukları için siler.");
            else if (kept && thisFinishes_)
                result_.errorText += QStringLiteral("önce bu kaydı tamamlar, ardından önceki kaydı ") +
                                     nextStartDoes(r.finishes, true, labelsOf(r, after));
            else
                result_.errorText += (kept ? QStringLiteral("önce bu kaydı geri alır, ardından önceki kaydı ")
                                           : QStringLiteral("o kaydı ")) +
                                     nextStartDoes(r.finishes, true, labelsOf(r, before));
        }
        if (ownRecord_) saverecords::keepRecord(std::move(*ownRecord_));
        return result_;
    }

    // "done": the journal goes, then the kept files.
    void done() {
        tell(probe_, QStringLiteral("done"));
        QString why;
        removeJournal(&why);
        dropKept();
    }

    GroupReplace putInPlace() {
        if (ownRecord_) saverecords::keepRecord(std::move(*ownRecord_));
        ownRecord_.reset();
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

    // The set file among the files (its link followed), else the one the caller names.
    QString setOfFiles() const {
        for (const FileReplacement& f : files_)
            if (hasSuffix(f.target, QStringLiteral(".PCK"))) return f.target;
        return journal_.setPath.isEmpty() ? QString() : journalPathOf(journal_.setPath);
    }

    // The journal this save writes, complete.
    Journal plannedJournal() const {
        Journal journal;
        journal.setPath = journalSetPath();
        journal.files = listed_;
        journal.complete = true;
        return journal;
    }

    // The set file the journal names: that, or where the caller names none, that of the earlier records.
    QString journalSetPath() const {
        const QString set = setOfFiles();
        return set.isEmpty() && !earlier_.empty() ? earlier_.front().setPath : set;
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

    // The journal removed; false with the system's reason when it stays.
    bool removeJournal(QString* why) {
        if (journalFile_.isEmpty()) return true;
        const int fault = injectedFault(QStringLiteral("remove ") + fileNameOf(journalFile_));
        errno = 0;
        const bool removed = fault == 0 && QFile::remove(journalFile_);
        const int err = fault != 0 ? fault : errno;
        platform::syncFolder(journalFolder_);
        if (removed || !QFileInfo::exists(journalFile_)) return true;
        *why = platform::systemErrorText(err != 0 ? err : EIO);
        return false;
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
    QList<qsizetype> putBack_;            // the files a failed rename had put back
    std::vector<KeptRecord> earlier_;     // the earlier records this save takes over for the files it covers
    QStringList covered_;                 // the files it covers: those it writes, and those of its scope as they stand
    std::optional<KeptRecord> ownRecord_;  // this save's record, kept for the next start
    bool thisFinishes_ = false;           // what the next start does with it: finishes the save (else undoes it)
    QString journalFolder_;
    QString journalFile_;
    struct stat journalMade_ {};
    int fd_ = -1;
};

}  // namespace
}  // namespace savejournal

GroupReplace replaceFilesAsOne(const QList<FileReplacement>& files, const SaveJournal& journal,
                               const std::function<void(const QString&)>& probe) {
    return savejournal::GroupReplacement(files, journal, probe).run();
}

void setGroupSaveFault(std::function<int(const QString& step)> fault) { savejournal::saveFault() = std::move(fault); }
