#include "core/tables/removal_permit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/tables/file_calls.h"
#include "core/tables/journal_search.h"
#include "core/tables/work_files.h"
#include "platform/same_file.h"
#include "platform/system_error.h"

using tablefiles::native;

std::optional<JournalProof> JournalProof::readNow(const QString& path) {
    JournalRead read = readJournalFile(path);
    if (!savejournal::isOwnJournal(read)) return std::nullopt;
    // A newer version's journal parses to none.
    std::optional<savejournal::Journal> journal = savejournal::parseJournal(read.bytes);
    if (!journal) return std::nullopt;
    return JournalProof(std::move(read), std::move(*journal));
}

RemovalPermit::RemovalPermit(const JournalProof& proof) : journal_(proof.journal()) {
    bool anyNew = false, allNew = !journal_.files.isEmpty();
    for (const savejournal::JournalFile& f : journal_.files) {
        const QString digest = savejournal::namedFileDigest(f.target);
        const bool holdsNew = digest == f.newDigest && f.newDigest != f.oldDigest;
        anyNew = anyNew || holdsNew;
        allNew = allNew && digest == f.newDigest;
        if (digest == f.oldDigest && f.oldDigest != savejournal::kNone) holdOld_.insert(f.target);
    }
    noneRenamed_ = !journal_.complete && !anyNew;
    allNew_ = journal_.complete && allNew;
}

bool RemovalPermit::grants(const QString& path, const struct stat& st, int fd) const {
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
    for (const savejournal::JournalFile& f : journal_.files) {
        if (path == f.work) return noneRenamed_ && isOwnWorkFile(st, f.device, f.workInode);
        if (!f.kept.isEmpty() && path == f.kept)
            return allNew_ || (holdOld_.contains(f.target) && digestOfOpenFile(fd) == f.oldDigest);
    }
    return false;
}

bool RemovalPermit::remove(int folder, const QString& path) const {
    return removeIfFree(folder, savejournal::fileNameOf(path),
                        [this, &path](const struct stat& opened, int fd) { return grants(path, opened, fd); });
}

LeftoverFiles& LeftoverFiles::operator+=(const LeftoverFiles& other) {
    removed += other.removed;
    trashed += other.trashed;
    notTrashed.insert(other.notTrashed);
    kept += other.kept;
    for (const QString& journal : other.unknownJournals)
        if (!unknownJournals.contains(journal)) unknownJournals.append(journal);
    return *this;
}

namespace {

// The user's trash in the home (the freedesktop trash, "Trash" of the data folder of the desktop), made where it
// is not there yet, readable by the user only: the trash QFile::moveToTrash moves a file of the home's file
// system to (without it, it would make one in the current folder; a file of another file system goes to the trash
// at the top of that one, as the freedesktop trash has it). 0, or the system's error number.
int makeHomeTrash() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without the home, QFile::moveToTrash takes every file for one of another file system and makes a trash at the
    // top of the file's own.
    if (data.isEmpty()) return ENOENT;
    const QString trash = data + QStringLiteral("/Trash");
    if (!QDir().mkpath(data)) return errno ? errno : EACCES;
    if (!QDir::home().exists()) return ENOENT;
    if (::mkdir(native(trash).constData(), 0700) != 0 && errno != EEXIST) return errno;
    for (const char* part : {"/files", "/info"})
        if (::mkdir(native(trash + QLatin1String(part)).constData(), 0700) != 0 && errno != EEXIST) return errno;
    struct stat st {};
    if (::lstat(native(trash + QStringLiteral("/files")).constData(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

}  // namespace

bool moveFreeFileToTrash(int opened, const QString& folder, const QString& name, QString* why) {
    if (const int err = makeHomeTrash(); err != 0) {
        *why = platform::systemErrorText(err);
        return false;
    }
    struct stat looked {};
    const int fd = openFreeFile(opened, name, &looked);
    if (fd < 0) {
        *why = platform::systemErrorText(EBUSY);
        return false;
    }
    QFile file(QDir(folder).filePath(name));
    errno = 0;
    const bool moved = stillNamed(opened, name, looked) && file.moveToTrash();
    const int err = errno;
    ::close(fd);
    if (!moved)
        *why = err != 0 ? platform::systemErrorText(err) : QStringLiteral("masaüstünün çöp kutusu kullanılamıyor");
    return moved;
}

void disposeOfLeftover(int opened, const QString& folder, const QString& name, const JournalledFiles& journalled,
                       LeftoverFiles* outcome) {
    struct stat st {};
    if (::fstatat(opened, native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        journalled.names(name, st))
        return;
    const QString path = QDir(folder).filePath(name);
    if (!journalled.allKnown()) {
        outcome->kept.append(path);
        for (const QString& journal : journalled.unknownJournals())
            if (!outcome->unknownJournals.contains(journal)) outcome->unknownJournals.append(journal);
        return;
    }
    // A file another open holds (a save in progress) is passed over, and told of nothing.
    struct stat free {};
    const int fd = openFreeFile(opened, name, &free);
    if (fd < 0) return;
    ::close(fd);
    QString why;
    if (moveFreeFileToTrash(opened, folder, name, &why)) outcome->trashed.append(path);
    else outcome->notTrashed.insert(path, why);
}
