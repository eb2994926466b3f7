#include "core/tables/removal_permit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/tables/file_calls.h"
#include "core/tables/journal_search.h"
#include "core/tables/work_files.h"
#include "platform/atomic_write.h"
#include "platform/desktop_trash.h"
#include "platform/file_owner.h"
#include "platform/no_replace_rename.h"
#include "platform/same_file.h"
#include "platform/system_error.h"

using tablefiles::native;

// The remover's own steps, each of which unlinks the file its caller names: primitives of the removal check
// (tests/removal/roads.txt), whose every call is a road listed there. They have names of their own (not those of
// this unit alone) so that the objects show each call of them, inlined or not.
namespace remover {

// The start-up's plain rule: the file `name` of the folder open as `folderFd` (AT_FDCWD: a path) removed where it is
// a regular file (not a link) that no other open holds (an flock lock, or the hold of a work file) and `allowed`
// lets it go (asked of the file as opened: its status and its descriptor), only while the name still leads to the
// file looked at. True when it was removed.
bool removeIfFree(int folderFd, const QString& name, const std::function<bool(const struct stat&, int)>& allowed);
// The same for a path.
bool removeIfFree(const QString& path, const std::function<bool(const struct stat&, int)>& allowed);
// The held file `file` removed under `name`, only while that name leads to it.
bool removeHeld(const HeldWorkFile& file, const QString& name);

bool removeIfFree(int folderFd, const QString& name, const std::function<bool(const struct stat&, int)>& allowed) {
    struct stat opened {};
    const int fd = openFreeFile(folderFd, name, &opened);
    if (fd < 0) return false;
    const bool removed = allowed(opened, fd) && stillNamed(folderFd, name, opened) &&
                         ::unlinkat(folderFd, native(name).constData(), 0) == 0;
    ::close(fd);
    return removed;
}

bool removeIfFree(const QString& path, const std::function<bool(const struct stat&, int)>& allowed) {
    const QFileInfo info(path);
    const OpenedFolder folder(info.absolutePath());
    return folder.isOpen() && removeIfFree(folder.fd(), info.fileName(), allowed);
}

bool removeHeld(const HeldWorkFile& file, const QString& name) {
    struct stat held {}, named {};
    const QByteArray entry = native(name);
    return file && !name.isEmpty() && ::fstat(file->fd(), &held) == 0 &&
           ::fstatat(AT_FDCWD, entry.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && platform::sameInode(held, named) &&
           ::unlinkat(AT_FDCWD, entry.constData(), 0) == 0;
}

}  // namespace remover

namespace {

bool anyFile(const struct stat&, int) { return true; }

}  // namespace

std::optional<JournalProof> JournalProof::readNow(const QString& path) {
    JournalRead read = readJournalFile(path);
    if (!savejournal::isOwnJournal(read)) return std::nullopt;
    // A newer version's journal parses to none.
    std::optional<savejournal::Journal> journal = savejournal::parseJournal(read.bytes);
    if (!journal) return std::nullopt;
    return JournalProof(std::move(read), std::move(*journal));
}

std::optional<JournalProof> JournalProof::readNowAsRecorded(const QString& path, const QByteArray& record) {
    std::optional<JournalProof> proof = readNow(path);
    if (!proof || savejournal::recordDigest(proof->journal()) != record) return std::nullopt;
    return proof;
}

RemovalPermit::RemovalPermit(const JournalProof& proof) : journal_(proof.journal()) {
    bool anyNew = false, allNew = !journal_.files.isEmpty();
    for (qsizetype i = 0; i < journal_.files.size(); ++i) {
        // A file a later save covered holds what the user saved last: nothing of this save.
        if (journal_.laterSaved.contains(i)) continue;
        const savejournal::JournalFile& f = journal_.files[i];
        const QString digest = savejournal::namedFileDigest(f.target);
        const bool holdsNew = digest == f.newDigest && f.newDigest != f.oldDigest;
        anyNew = anyNew || holdsNew;
        allNew = allNew && digest == f.newDigest;
        if (digest == f.oldDigest && f.oldDigest != savejournal::kNone) holdOld_.insert(f.target);
    }
    noneRenamed_ = !journal_.complete && !anyNew;
    allNew_ = journal_.complete && allNew;
    for (const savejournal::Journal::Earlier& earlier : journal_.earlier) {
        const std::optional<JournalProof> standing = JournalProof::readNowAsRecorded(earlier.journal, earlier.record);
        if (!standing) continue;
        const savejournal::Journal& record = standing->journal();
        for (qsizetype n = 0; n < record.files.size(); ++n) {
            if (record.laterSaved.contains(n)) continue;
            earlierNeeded_.insert(record.files[n].work);
            if (!record.files[n].kept.isEmpty()) earlierNeeded_.insert(record.files[n].kept);
        }
    }
}

bool RemovalPermit::grants(const QString& path, const struct stat& st, int fd) const {
    if (!S_ISREG(st.st_mode)) return false;
    // A file of an earlier record this save supersedes, as noted, in a folder of this save's files.
    for (const savejournal::Journal::EarlierFile& f : journal_.earlierFiles) {
        if (path != f.path) continue;
        const QString folder = QFileInfo(f.target).absolutePath();
        const bool ofThisSave =
            (!journal_.setPath.isEmpty() && QFileInfo(journal_.setPath).absolutePath() == folder) ||
            std::any_of(journal_.files.cbegin(), journal_.files.cend(),
                        [&folder](const savejournal::JournalFile& own) { return QFileInfo(own.target).absolutePath() == folder; });
        return allNew_ && !earlierNeeded_.contains(path) && ofThisSave && isUsersOwn(st) &&
               quint64(st.st_dev) == f.device && quint64(st.st_ino) == f.inode && savejournal::isWorkFileOf(f.path, f.target);
    }
    for (qsizetype i = 0; i < journal_.files.size(); ++i) {
        const savejournal::JournalFile& f = journal_.files[i];
        // Of a file a later save covered: the very work or kept file this journal recorded.
        const bool covered = journal_.laterSaved.contains(i);
        if (path == f.work)
            return (noneRenamed_ || (covered && f.workInode != 0)) && isOwnWorkFile(st, f.device, f.workInode);
        if (f.kept.isEmpty() || path != f.kept) continue;
        // The user's, or in a group's folder the old file itself, another member's (isKeptFile).
        if (!isUsersOwn(st) && !isKeptFile(st, OpenedFolder(QFileInfo(path).absolutePath()).fd(), f)) return false;
        if (covered)
            return f.keptInode != 0 && quint64(st.st_dev) == f.device && quint64(st.st_ino) == f.keptInode;
        return allNew_ || (holdOld_.contains(f.target) && digestOfOpenFile(fd) == f.oldDigest);
    }
    return false;
}

bool RemovalPermit::remove(int folder, const QString& path) const {
    return remover::removeIfFree(folder, savejournal::fileNameOf(path),
                        [this, &path](const struct stat& opened, int fd) { return grants(path, opened, fd); });
}

int setWorkFileAside(const JournalProof& proof, int folder, const QString& work, const struct stat& file,
                     const QString& aside) {
    const bool named = std::any_of(proof.journal().files.cbegin(), proof.journal().files.cend(),
                                   [&](const savejournal::JournalFile& f) {
                                       return f.work == work && isOwnWorkFile(file, f.device, f.workInode);
                                   });
    if (!named) return EPERM;
    return platform::moveWithoutReplacing(folder, native(savejournal::fileNameOf(work)), file, folder, native(aside));
}

LeftoverFiles& LeftoverFiles::operator+=(const LeftoverFiles& other) {
    removed += other.removed;
    trashed += other.trashed;
    secondNames.insert(other.secondNames);
    keptBeside.insert(other.keptBeside);
    notTrashed.insert(other.notTrashed);
    others += other.others;
    kept += other.kept;
    for (const QString& journal : other.unknownJournals)
        if (!unknownJournals.contains(journal)) unknownJournals.append(journal);
    return *this;
}

bool removeOwnWorkFile(const HeldWorkFile& file) { return file && remover::removeHeld(file, file->path()); }

bool removeOwnWorkFile(const platform::OwnFile& made) { return platform::removeOwnFile(made); }

bool removePlacedWorkFile(const HeldWorkFile& made, const QString& target) {
    return made && made->made() && remover::removeHeld(made, target);
}

bool removeSecondName(int folder, const QString& name, const struct stat& file) {
    struct stat named {};
    return ::fstatat(folder, native(name).constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           platform::sameInode(named, file) && named.st_nlink > 1 &&
           ::unlinkat(folder, native(name).constData(), 0) == 0;
}

bool removeNeverUserData(int folder, const QString& name, NeverUserData form) {
    for (const NeverUserDataForm& listed : kNeverUserData) {
        if (listed.form != form) continue;
        const QRegularExpression pattern(QString::fromLatin1(listed.pattern), QRegularExpression::CaseInsensitiveOption);
        if (!pattern.match(QFileInfo(name).fileName()).hasMatch()) return false;
        return folder == AT_FDCWD ? remover::removeIfFree(name, anyFile) : remover::removeIfFree(folder, name, anyFile);
    }
    return false;
}

bool removeAddedTable(const TransactionProof& proof, const QString& name) {
    return proof.recordsAdded(name) && !isLeftoverWorkFile(name) &&
           remover::removeIfFree(proof.folder() + QLatin1Char('/') + name, anyFile);
}

namespace {

// A leftover "<file>.tmpXXXXXX" (a kept file's form) that is a second name of the file beside it whose name it bears
// (looked at as `st`): that file's name; empty for any other.
QString secondNameOf(int folder, const QString& name, const struct stat& st) {
    static const QRegularExpression kept(QStringLiteral("^(.+)\\.tmp[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = kept.match(name);
    if (!match.hasMatch() || st.st_nlink < 2) return {};
    struct stat file {};
    const QString base = match.captured(1);
    return ::fstatat(folder, native(base).constData(), &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode) &&
                   platform::sameInode(file, st)
               ? base
               : QString();
}

// What a leftover "<file>.tmpXXXXXX" (looked at as `st`) holds beside that file, as what stands tells it: the same
// file (a second name of it), the same contents (a copy), other contents, or no such file; nullopt for a name of
// another form.
std::optional<std::pair<QString, LeftoverFiles::Beside>> besideOf(int folder, const QString& name, const struct stat& st) {
    static const QRegularExpression form(QStringLiteral("^(.+)\\.tmp[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = form.match(name);
    if (!match.hasMatch()) return std::nullopt;
    const QString base = match.captured(1);
    using Beside = LeftoverFiles::Beside;
    struct stat file {};
    if (::fstatat(folder, native(base).constData(), &file, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(file.st_mode))
        return std::pair{base, Beside::NoFile};
    if (platform::sameInode(file, st)) return std::pair{base, Beside::SameFile};
    const auto digest = [folder](const QString& of) {
        const int fd = ::openat(folder, native(of).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return QString();
        const QString digest = digestOfOpenFile(fd);
        ::close(fd);
        return digest;
    };
    const QString mine = file.st_size == st.st_size ? digest(name) : QString();
    return std::pair{base, !mine.isEmpty() && mine == digest(base) ? Beside::SameContents : Beside::OtherContents};
}

}  // namespace

void disposeOfLeftover(int opened, const QString& folder, const QString& name, const JournalledFiles& journalled,
                       LeftoverFiles* outcome) {
    struct stat st {};
    if (::fstatat(opened, native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        journalled.names(name, st))
        return;
    const QString path = QDir(folder).filePath(name);
    if (!journalled.allKnown()) {
        outcome->kept.append(path);
        if (const auto beside = besideOf(opened, name, st)) outcome->keptBeside.insert(path, *beside);
        for (const QString& journal : journalled.unknownJournals())
            if (!outcome->unknownJournals.contains(journal)) outcome->unknownJournals.append(journal);
        return;
    }
    // Another user's file never goes into this user's trash, which that user cannot open.
    if (platform::isOtherUsersFile(st)) {
        outcome->others.append(path);
        return;
    }
    // A file another open holds (a save in progress) is passed over, and told of nothing.
    struct stat free {};
    const int fd = openFreeFile(opened, name, &free);
    if (fd < 0) return;
    // One the scan found the trash refuses did not make its search whole: it stays, told as refused.
    if (const int refusal = journalled.trashRefusal(free); refusal != 0) {
        ::close(fd);
        outcome->notTrashed.insert(path, platform::systemErrorText(refusal));
        return;
    }
    const QString secondOf = secondNameOf(opened, name, free);
    const platform::TrashMove move = platform::moveToTrash(opened, folder, name, free);
    ::close(fd);
    switch (move.outcome) {
    case platform::TrashMove::Outcome::Moved:
        outcome->trashed.append(path);
        if (!secondOf.isEmpty()) outcome->secondNames.insert(path, secondOf);
        break;
    case platform::TrashMove::Outcome::NotOwn: outcome->others.append(path); break;
    case platform::TrashMove::Outcome::Refused:
        outcome->notTrashed.insert(path, platform::systemErrorText(move.error));
        break;
    }
}
