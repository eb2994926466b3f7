#include "core/tables/journal_search.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <limits>
#include <set>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/program_state.h"
#include "core/tables/file_calls.h"
#include "core/tables/journal_checks.h"
#include "core/tables/work_files.h"
#include "platform/desktop_trash.h"
#include "platform/file_owner.h"

using tablefiles::native;

bool isSaveJournalName(const QString& fileName) {
    static const QRegularExpression form(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}\\.kaydet-gunlugu$"));
    return form.match(fileName).hasMatch();
}

// What a scan has read: each file as read with any owner (readJournalFile), by the file as it was then.
struct JournalScan::Cache {
    using Key = std::array<quint64, 5>;  // device, inode, size, modification time (seconds, nanoseconds)
    static Key keyOf(const struct stat& st) {
        return {quint64(st.st_dev), quint64(st.st_ino), quint64(st.st_size), quint64(st.st_mtim.tv_sec),
                quint64(st.st_mtim.tv_nsec)};
    }
    QMap<Key, JournalRead> reads;
    QSet<QPair<quint64, quint64>> doneWith;
    // The files of the forms of work files of a folder that a start of this user may move to the trash, each as the
    // listing looked at it (lstat), and the oldest modification time among them (nullopt: none). Passed over: another
    // user's, and one the trash refuses as the system tells it before anything moves (trashRefusals).
    struct Leftovers {
        std::optional<qint64> oldest;
        std::vector<std::pair<std::string, struct stat>> files;
    };
    // The folders searched for files of the forms of work files (canonical paths), and what each holds; absent: not
    // listed yet.
    QStringList leftoverFolders;
    QMap<QString, Leftovers> leftovers;
    // The leftovers passed over as the trash refuses them (identity -> the system's error): the clean-up after the
    // scan tells them so and moves none (JournalledFiles::trashRefusal). And what the system told of the trash of the
    // files of a folder (canonical path) on a device.
    QMap<QPair<quint64, quint64>, int> trashRefusals;
    QMap<QPair<QString, quint64>, int> trashOfFolder;
    // The folders where journals are looked for (canonical path -> the path given), and whether the leftovers are
    // explained by the journals the bounded search finds there (renamedSince).
    QMap<QString, QString> journalFolders;
    enum class Reach { Undecided, Deciding, Bounded, Whole };
    Reach reach = Reach::Undecided;
    // Of each folder (canonical path), the names under other names that a step of this scan looked at and passed
    // over as no journal that can matter (no regular file of a journal's size, or changed before `since`): a later
    // step of the same scan opening files from the same time passes them over without a look.
    struct PassedOver {
        std::optional<qint64> since;
        std::set<std::string> names;
    };
    QMap<QString, PassedOver> passedOver;
    // The journalled files last built, and what they were built for: the folders, the journals done with, the time
    // from which files under other names were opened.
    struct Built {
        QStringList folders;
        qsizetype doneWith = 0;
        std::optional<qint64> since;
        JournalledFiles files;
    };
    std::optional<Built> journalled;
};

namespace {

// The files of the folders searched that this run found to be no journal (their first bytes are not a journal's),
// by the file as it was: identity, size, and the times of its last change of contents and of any change (which
// no user can set back). A later search of the run (the opening of a set) opens none of them again while it stays
// as it is.
using SearchedKey = std::array<quint64, 7>;
SearchedKey searchedKeyOf(const struct stat& st) {
    return {quint64(st.st_dev),          quint64(st.st_ino),          quint64(st.st_size), quint64(st.st_mtim.tv_sec),
            quint64(st.st_mtim.tv_nsec), quint64(st.st_ctim.tv_sec), quint64(st.st_ctim.tv_nsec)};
}
std::set<SearchedKey>& noJournals() {
    static std::set<SearchedKey> known;
    return known;
}
// Kept within bounds: a run that met this many is forgotten and read again.
constexpr qsizetype kMostNoJournalsKept = 200000;

// Of two files' modification times, what a file system that keeps them coarsely (two seconds) may have rounded the
// other way: a file under another name is read where it was last changed no earlier than this before the oldest
// leftover.
constexpr qint64 kTimeSlack = 2000000000LL;
// The time from which every file under another name is opened: a folder searched whole.
constexpr qint64 kWhole = std::numeric_limits<qint64>::min();

qint64 nanosecondsOf(const struct timespec& t) { return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec; }

// The older of two times of leftovers (nullopt: none).
std::optional<qint64> older(std::optional<qint64> a, std::optional<qint64> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

// Whether a name read from a folder is of the forms of work files.
bool isWorkFileName(const char* name) {
    return savejournal::mayBeWorkFileName(name) && isLeftoverWorkFile(QFile::decodeName(name));
}

// Whether a leftover that no start of this user moves is passed over by the search (on but for benchmarks).
bool& unmovedPassedOver() {
    static bool on = true;
    return on;
}

// The file `name` of the folder `folder` (its canonical path) open as `dir`, of the forms of work files, noted among
// the folder's leftovers, but where no start of this user moves it while it stays so: another user's, or one the
// trash refuses (noted in the scan's trashRefusals with the system's error). No journal under another name matters for
// it, so it neither bounds the search nor makes it whole.
void noteLeftover(JournalScan::Cache& cache, const QString& folder, DIR* dir, const char* name,
                  JournalScan::Cache::Leftovers* leftovers) {
    struct stat st {};
    if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (unmovedPassedOver() && S_ISREG(st.st_mode)) {
        if (platform::isOtherUsersFile(st)) return;
        const QPair<QString, quint64> trash{folder, quint64(st.st_dev)};
        auto refusal = cache.trashOfFolder.find(trash);
        if (refusal == cache.trashOfFolder.end())
            refusal = cache.trashOfFolder.insert(trash, platform::knownRefusal(::dirfd(dir), folder, st));
        if (*refusal != 0) {
            cache.trashRefusals.insert(savejournal::identityOf(st), *refusal);
            return;
        }
    }
    leftovers->oldest = older(leftovers->oldest, nanosecondsOf(st.st_mtim));
    leftovers->files.emplace_back(name, st);
}

// The files of the forms of work files in the folder `folder` open as `dir`.
JournalScan::Cache::Leftovers workFilesIn(JournalScan::Cache& cache, const QString& folder, DIR* dir) {
    JournalScan::Cache::Leftovers leftovers;
    while (const struct dirent* d = ::readdir(dir))
        if (isWorkFileName(d->d_name)) noteLeftover(cache, folder, dir, d->d_name, &leftovers);
    return leftovers;
}

// Whether every leftover of the folders is explained: a journal of `found` names it, or a clean-up would not move it
// to the trash (another open holds it, as a save in progress holds its own; it is no regular file).
bool everyLeftoverExplained(const JournalScan::Cache& cache, const JournalledFiles& found) {
    for (const QString& folder : cache.leftoverFolders) {
        const auto listed = cache.leftovers.constFind(folder);
        if (listed == cache.leftovers.cend() || listed->files.empty()) continue;
        const int dir = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) continue;
        bool explained = true;
        for (const auto& [name, st] : listed->files) {
            if (found.names(QFile::decodeName(name.c_str()), st)) continue;
            struct stat free {};
            const int fd = openFreeFile(dir, QFile::decodeName(name.c_str()), &free);
            if (fd < 0) continue;
            ::close(fd);
            explained = false;
            break;
        }
        ::close(dir);
        if (!explained) return false;
    }
    return true;
}

}  // namespace

void forgetFilesSearched() { noJournals().clear(); }

namespace savejournal {

// The set a journal belongs to, from the journal's own name (".<set file name>.XXXXXX.kaydet-gunlugu", set aside
// or not).
QString setNameOfJournal(const QString& journal) {
    static const QRegularExpression form(
        QStringLiteral("^\\.(.+)\\.[A-Za-z0-9]{6}\\.kaydet-gunlugu(?:\\.reddedildi[0-9]*)?$"));
    const QRegularExpressionMatch match = form.match(fileNameOf(journal));
    return match.hasMatch() ? match.captured(1) : fileNameOf(journal);
}



// Whether a file name is that of a journal moved aside as refused ("<journal>.reddedildi[N]").
bool isMovedAsideJournalName(const QString& fileName) {
    static const QRegularExpression form(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}\\.kaydet-gunlugu\\.reddedildi[0-9]*$"));
    return form.match(fileName).hasMatch();
}

bool mayBeWorkFileName(const char* name) {
    static const char* const kinds[] = {"DBF", "PKD", "PCK", "CDX", "TXT", "RTF", "PDF"};
    for (const char* dot = std::strchr(name, '.'); dot; dot = std::strchr(dot + 1, '.')) {
        if (std::strlen(dot) < 5 || dot[4] != '.') continue;
        for (const char* kind : kinds)
            if (::strncasecmp(dot + 1, kind, 3) == 0) return true;
    }
    return false;
}

// Whether a file name is that of a file moved aside as refused ("<name>.reddedildi[N]"), whatever its name was.
bool isMovedAsideName(const QString& fileName) {
    if (!fileName.contains(QLatin1StringView(".reddedildi"))) return false;
    static const QRegularExpression form(QStringLiteral("\\.reddedildi[0-9]*$"));
    return form.match(fileName).hasMatch();
}

// The search for journals under changed names (on but for benchmarks: setRenamedJournalSearch).
bool& renamedJournalSearch() {
    static bool on = true;
    return on;
}

FileIdentityKey identityOf(const struct stat& st) { return {quint64(st.st_dev), quint64(st.st_ino)}; }

JournalListing listJournals(const QString& folder, JournalScan& scan) {
    JournalListing listing;
    if (folder.isEmpty()) return listing;
    DIR* dir = ::opendir(native(folder).constData());
    if (!dir) return listing;
    const QDir base(folder);
    const bool search = renamedJournalSearch();
    const QString canonical = search ? QDir(folder).canonicalPath() : QString();
    if (search) scan.searchJournalsIn({folder});
    const bool countLeftovers = search && !scan.cache().leftovers.contains(canonical);
    JournalScan::Cache::Leftovers leftoversHere;
    const auto look = [&](JournalEntry& entry, const char* name) {
        entry.looked = ::fstatat(::dirfd(dir), name, &entry.st, AT_SYMLINK_NOFOLLOW) == 0;
        entry.path = base.filePath(entry.name);
    };
    // The other names, told apart from the data files' by their bytes: a folder of thousands of formulas is
    // read at every start.
    std::vector<std::string> others;
    const auto endsWith = [](const char* name, std::size_t length, const char* suffix) {
        return length > 4 && ::strncasecmp(name + length - 4, suffix, 4) == 0;
    };
    while (const struct dirent* d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        const std::size_t length = std::strlen(d->d_name);
        if (std::strstr(d->d_name, kJournalSuffixText)) {
            JournalEntry entry;
            entry.name = QFile::decodeName(d->d_name);
            if (isSaveJournalName(entry.name)) {
                look(entry, d->d_name);
                listing.named.append(std::move(entry));
                continue;
            }
            if (isMovedAsideJournalName(entry.name)) {
                look(entry, d->d_name);
                listing.movedAside.append(std::move(entry));
                continue;
            }
        }
        if (!search) continue;
        if (countLeftovers && isWorkFileName(d->d_name))
            noteLeftover(scan.cache(), canonical, dir, d->d_name, &leftoversHere);
        if (!endsWith(d->d_name, length, ".PKD") && !endsWith(d->d_name, length, ".PCK") &&
            !endsWith(d->d_name, length, ".DBF") && !endsWith(d->d_name, length, ".CDX") &&
            (d->d_type == DT_REG || d->d_type == DT_UNKNOWN))
            others.emplace_back(d->d_name, length);
    }
    if (countLeftovers) scan.cache().leftovers.insert(canonical, std::move(leftoversHere));
    // Of the other names (the reports beside the formulas among them), none while no file of the forms of work files
    // stands in the folders searched (JournalScan); else only a regular file of a journal's size last changed no
    // earlier than the scan's bound (every one where a leftover is not explained), that begins as a journal, read
    // through the folder as listed: its first bytes, and all of it where they are a journal's. The scan keeps what
    // was read, so that no later step of the start opens it again; a file that cannot be read is not known as a
    // journal.
    const std::optional<qint64> since = others.empty() ? std::nullopt : scan.renamedSince();
    if (!since) others.clear();
    auto& reads = scan.cache().reads;
    JournalScan::Cache::PassedOver& passed = scan.cache().passedOver[search ? canonical : QString()];
    if (passed.since != since) passed = {since, {}};
    for (const std::string& name : others) {
        // Looked at first: a file read already by this scan is not opened again.
        struct stat st {};
        if (passed.names.count(name) > 0) continue;
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_size < journalBeginning().size() || st.st_size > kJournalSizeLimit ||
            nanosecondsOf(st.st_mtim) < *since) {
            passed.names.insert(name);
            continue;
        }
        const SearchedKey searched = searchedKeyOf(st);
        if (noJournals().count(searched) > 0) continue;
        const JournalScan::Cache::Key key = JournalScan::Cache::keyOf(st);
        auto cached = reads.find(key);
        if (cached == reads.end()) {
            JournalRead read = readJournalAt(::dirfd(dir), QByteArray(name.c_str()), st, true, kJournalSizeLimit,
                                             journalBeginning());
            if (read.status == JournalRead::Status::Foreign) {
                if (noJournals().size() >= std::size_t(kMostNoJournalsKept)) noJournals().clear();
                noJournals().insert(searched);
                continue;
            }
            if (read.status != JournalRead::Status::Read) continue;
            cached = reads.insert(key, std::move(read));
        }
        if (cached->status != JournalRead::Status::Read || !beginsAsJournal(cached->bytes)) continue;
        JournalEntry entry;
        entry.name = QFile::decodeName(name.c_str());
        entry.path = base.filePath(entry.name);
        entry.st = st;
        entry.looked = true;
        listing.otherNamed.append(std::move(entry));
    }
    ::closedir(dir);
    const auto byName = [](const JournalEntry& a, const JournalEntry& b) { return a.name < b.name; };
    // The take-up orders the journals by what each records (takeUpAll).
    std::sort(listing.named.begin(), listing.named.end(), byName);
    std::sort(listing.movedAside.begin(), listing.movedAside.end(), byName);
    std::sort(listing.otherNamed.begin(), listing.otherNamed.end(), byName);
    return listing;
}


}  // namespace savejournal


JournalScan::JournalScan() : cache_(std::make_unique<Cache>()) {}
JournalScan::~JournalScan() = default;
void JournalScan::doneWith(quint64 device, quint64 inode) { cache_->doneWith.insert({device, inode}); }
bool JournalScan::isDoneWith(quint64 device, quint64 inode) const { return cache_->doneWith.contains({device, inode}); }

void JournalScan::searchLeftoversIn(const QStringList& folders) {
    for (const QString& folder : folders) {
        const QString canonical = folder.isEmpty() ? QString() : QDir(folder).canonicalPath();
        if (canonical.isEmpty() || cache_->leftoverFolders.contains(canonical)) continue;
        cache_->leftoverFolders.append(canonical);
        // A leftover there may be one the journals found do not explain.
        if (cache_->reach == Cache::Reach::Bounded) cache_->reach = Cache::Reach::Undecided;
    }
}

void JournalScan::searchJournalsIn(const QStringList& folders) {
    searchLeftoversIn(folders);
    for (const QString& folder : folders) {
        const QString canonical = folder.isEmpty() ? QString() : QDir(folder).canonicalPath();
        if (!canonical.isEmpty() && !cache_->journalFolders.contains(canonical))
            cache_->journalFolders.insert(canonical, folder);
    }
}

std::optional<qint64> JournalScan::renamedSince() {
    std::optional<qint64> oldest;
    for (const QString& folder : cache_->leftoverFolders) {
        auto listed = cache_->leftovers.find(folder);
        if (listed == cache_->leftovers.end()) {
            Cache::Leftovers here;
            if (DIR* dir = ::opendir(native(folder).constData())) {
                here = workFilesIn(*cache_, folder, dir);
                ::closedir(dir);
            }
            listed = cache_->leftovers.insert(folder, std::move(here));
        }
        oldest = older(oldest, listed->oldest);
    }
    if (!oldest) return std::nullopt;
    if (cache_->reach == Cache::Reach::Undecided) {
        // The search bounded by the leftovers' times, through this scan (so that no file is read twice), judged by
        // what it finds.
        cache_->reach = Cache::Reach::Deciding;
        const JournalledFiles found = journalledFiles(cache_->journalFolders.values(), this);
        cache_->reach = everyLeftoverExplained(*cache_, found) ? Cache::Reach::Bounded : Cache::Reach::Whole;
    }
    return cache_->reach == Cache::Reach::Whole ? kWhole : *oldest - kTimeSlack;
}

void setRenamedJournalSearch(bool on) { savejournal::renamedJournalSearch() = on; }
void setUnmovedLeftoversPassedOver(bool on) { unmovedPassedOver() = on; }

QString programJournalFolder() { return programState().CDATADIR; }

QStringList programJournalFoldersElsewhere() {
    QStringList folders;
    for (const QString& folder : {programState().CUSERROOT, programState().CPROGDIR})
        if (!folder.isEmpty()) folders.append(folder);
    return folders;
}

namespace savejournal {


// A file that may be a journal read through the scan: at most once as long as it stays as it is (its identity,
// size and modification time), answered as readJournalFile answers for `anyOwner`. With `beginning`, a file
// that does not begin as a journal is read no further than its first line (Foreign).
JournalRead scannedRead(JournalScan& scan, const QString& path, bool anyOwner, bool beginning) {
    struct stat looked {};
    if (::lstat(native(path).constData(), &looked) != 0 || !S_ISREG(looked.st_mode))
        return readJournalFile(path, anyOwner);
    if (!anyOwner && !isUsersOwn(looked)) {
        JournalRead notOwned;
        notOwned.status = JournalRead::Status::NotOwned;
        notOwned.owner = looked.st_uid;
        return notOwned;
    }
    const JournalScan::Cache::Key key = JournalScan::Cache::keyOf(looked);
    auto& reads = scan.cache().reads;
    auto cached = reads.find(key);
    if (cached == reads.end() || (!beginning && cached->status == JournalRead::Status::Foreign)) {
        JournalRead read = readJournalFile(path, true, kJournalSizeLimit, beginning ? journalBeginning() : QByteArray());
        const bool same = read.status != JournalRead::Status::Read ||
                          (read.device == looked.st_dev && read.inode == looked.st_ino);
        if (!same || (read.status != JournalRead::Status::Read && read.status != JournalRead::Status::TooLarge &&
                      read.status != JournalRead::Status::Foreign))
            return anyOwner ? read : readJournalFile(path, anyOwner);
        cached = reads.insert(key, std::move(read));
    }
    JournalRead read = *cached;
    if (beginning && read.status == JournalRead::Status::Read && !beginsAsJournal(read.bytes))
        read.status = JournalRead::Status::Foreign;
    if (anyOwner || read.status != JournalRead::Status::Read) return read;
    // As the user's own program reads it: of one name, or Linked.
    if (!isOwnSingleFile(looked)) read.status = JournalRead::Status::Linked;
    read.mode = looked.st_mode & 07777;
    return read;
}

// The journal's name offered to a journal of the set `setName` found under a changed name or outside the data
// folder (".<set>.XXXXXX.kaydet-gunlugu"), its six letters and digits drawn from what the journal records (its
// lines up to the last, not the notes a start appends): another journal, found in this start or a later one,
// is offered another name, so that the user giving each the name its box offered never puts one journal in
// the place of another. Passed over: a name a file of the folder has, or this start offered already
// (`offered`, to which it is added; a journal and its copy record the same). Empty when none is free.
QString freeJournalName(const QString& folder, const QString& setName, const Journal& journal,
                        QSet<QString>* offered) {
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const QByteArray records = journalRecord(journal);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray digest = QCryptographicHash::hash(
            attempt == 0 ? records : records + QByteArray::number(attempt), QCryptographicHash::Sha256);
        QString letters;
        for (int i = 0; i < 6; ++i) letters += QLatin1Char(kDigits[quint8(digest[i]) % 62]);
        const QString name = QLatin1Char('.') + setName + QLatin1Char('.') + letters + kJournalSuffix;
        if (offered->contains(name) || lookAt(QDir(folder).filePath(name)) != PlainLook::Missing) continue;
        offered->insert(name);
        return name;
    }
    return {};
}

// A journal the save wrote: a file of the user (read by readJournalFile), readable and writable by its owner
// only, of any number of names. Only the user or root can give such a file another name (a link tree of a
// backup, `cp -al`), so it is the user's own save whatever its names.
bool isOwnJournal(const JournalRead& read) {
    return read.status == JournalRead::Status::Read ||
           (read.status == JournalRead::Status::Linked && read.mode == 0600);
}

QList<SparedFile> sparedFilesOf(const Journal& journal) {
    QList<SparedFile> spared;
    for (const JournalFile& f : journal.files) {
        const SparedFile files[] = {{f.work, f.device, f.workInode}, {f.kept, f.device, f.keptInode}};
        for (const SparedFile& file : files)
            if (isWorkFileOf(file.path, f.target)) spared.append(file);
    }
    // And what the earlier records it supersedes left, until it retires them.
    for (const Journal::EarlierFile& f : journal.earlierFiles) spared.append({f.path, f.device, f.inode});
    return spared;
}

// The files a journal read as `bytes` (parsed as `journal`) keeps from every clean-up: the work and kept files
// it names; where it cannot be parsed (damaged, cut in a line before its last, or written by another program),
// every file whose path stands in its bytes, as a journal writes paths: each word between blanks, line breaks
// and zeros, decoded, that is an absolute path (no identity recorded).
QList<SparedFile> sparedFilesOf(const QByteArray& bytes, const std::optional<Journal>& journal) {
    if (journal) return sparedFilesOf(*journal);
    QList<SparedFile> spared;
    QStringList paths;
    qsizetype begin = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        const char c = i < bytes.size() ? bytes[i] : ' ';
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\0') continue;
        const QString path = i > begin ? decoded(bytes.mid(begin, i - begin)) : QString();
        begin = i + 1;
        if (!path.startsWith(QLatin1Char('/')) || paths.contains(QDir::cleanPath(path))) continue;
        paths.append(QDir::cleanPath(path));
        spared.append({paths.last()});
    }
    return spared;
}

std::optional<Journal> journalWithinLimit(const QString& path) {
    std::optional<Journal> journal = parseJournal(readJournalBeginning(path));
    if (!journal || !journal->complete) return std::nullopt;
    return journal;
}

// The folders of `others` but `folder` itself (by their canonical paths), each once.
QStringList otherFolders(const QString& folder, const QStringList& others) {
    QStringList seen{QDir(folder).canonicalPath()};
    QStringList result;
    for (const QString& other : others) {
        const QString canonical = QDir(other).canonicalPath();
        if (other.isEmpty() || canonical.isEmpty() || seen.contains(canonical)) continue;
        seen.append(canonical);
        result.append(other);
    }
    return result;
}

}  // namespace savejournal

bool JournalledFiles::names(const QString& fileName, const struct stat& file) const {
    return names_.contains(fileName) || identities_.contains({quint64(file.st_dev), quint64(file.st_ino)});
}

int JournalledFiles::trashRefusal(const struct stat& file) const {
    return trashRefusals_.value({quint64(file.st_dev), quint64(file.st_ino)}, 0);
}

void JournalledFiles::add(const QString& path, quint64 device, quint64 inode) {
    names_.insert(savejournal::fileNameOf(path));
    if (inode != 0) identities_.insert({device, inode});
}

bool JournalledFiles::namesTarget(const QString& path) const {
    return targets_.contains(savejournal::journalPathOf(path));
}

void JournalledFiles::addTarget(const QString& path, const QString& journal) {
    QStringList& journals = targets_[savejournal::journalPathOf(path)];
    if (!journals.contains(journal)) journals.append(journal);
}

void JournalledFiles::addUnknown(const QString& journal, const QByteArray& bytes) {
    if (!unknown_.contains(journal)) unknown_.append(journal);
    if (!bytes.isEmpty()) unknownBytes_.insert(journal, bytes);
}

QStringList JournalledFiles::journalsThatMayName(const QString& path) const {
    QStringList journals = targets_.value(savejournal::journalPathOf(path));
    const QFileInfo file(path);
    if (unknown_.isEmpty() || (!savejournal::hasSuffix(path, QStringLiteral(".PCK")) &&
                               !savejournal::hasSuffix(path, QStringLiteral(".PKD"))))
        return journals;
    const QString folder = file.absolutePath();
    auto listed = leftoversOfFolder_.find(folder);
    if (listed == leftoversOfFolder_.end()) {
        QStringList names;
        if (DIR* dir = ::opendir(native(folder).constData())) {
            while (const struct dirent* d = ::readdir(dir))
                if (isWorkFileName(d->d_name)) names.append(QFile::decodeName(d->d_name));
            ::closedir(dir);
        }
        listed = leftoversOfFolder_.insert(folder, names);
    }
    const QString name = file.fileName();
    const bool workFileBeside = std::any_of(listed->cbegin(), listed->cend(), [&name](const QString& beside) {
        return beside.startsWith(name + QLatin1Char('.'), Qt::CaseInsensitive) ||
               beside.startsWith(QLatin1Char('.') + name + QLatin1Char('.'), Qt::CaseInsensitive);
    });
    // Its path as a journal writes it: percent-encoded; a damaged one may hold it as typed.
    const QString recorded = savejournal::journalPathOf(path);
    const QByteArray written = savejournal::encoded(recorded), typed = recorded.toUtf8();
    for (const QString& journal : unknown_) {
        const QByteArray bytes = unknownBytes_.value(journal);
        if ((workFileBeside || bytes.contains(written) || bytes.contains(typed)) && !journals.contains(journal))
            journals.append(journal);
    }
    return journals;
}

JournalledFiles journalledFiles(const QStringList& folders, JournalScan* scan) {
    JournalScan own;
    JournalScan& reads = scan ? *scan : own;
    reads.searchJournalsIn(folders);
    // Each folder once, by its canonical path; built once per scan while what it is built of stays.
    QStringList seen, listed;
    for (const QString& folder : folders) {
        const QString canonical = folder.isEmpty() ? QString() : QDir(folder).canonicalPath();
        if (canonical.isEmpty() || seen.contains(canonical)) continue;
        seen.append(canonical);
        listed.append(folder);
    }
    QStringList key = seen;
    key.sort();
    auto& built = reads.cache().journalled;
    const qsizetype doneWith = reads.cache().doneWith.size();
    const std::optional<qint64> since = savejournal::renamedJournalSearch() ? reads.renamedSince() : std::nullopt;
    // The leftovers the scan passed over as the trash refuses them, as it decided them.
    const auto withRefusals = [&reads](JournalledFiles files) {
        files.trashRefusals_ = reads.cache().trashRefusals;
        return files;
    };
    if (built && built->folders == key && built->doneWith == doneWith && built->since == since)
        return withRefusals(built->files);
    JournalledFiles named;
    for (const QString& folder : listed) {
        const savejournal::JournalListing listing = savejournal::listJournals(folder, reads);
        // Every file of a journal's name read whole; any other (a journal under a changed name, moved aside or
        // not) no further than its first bytes unless they are a journal's.
        QList<std::pair<const savejournal::JournalEntry*, bool>> journals;
        for (const savejournal::JournalEntry& entry : listing.named) journals.append({&entry, false});
        for (const savejournal::JournalEntry& entry : listing.movedAside) journals.append({&entry, false});
        for (const savejournal::JournalEntry& entry : listing.otherNamed) journals.append({&entry, true});
        for (const auto& [entry, beginning] : journals) {
            const bool doneWith =
                entry->looked && reads.isDoneWith(quint64(entry->st.st_dev), quint64(entry->st.st_ino));
            const JournalRead read = savejournal::scannedRead(reads, entry->path, true, beginning);
            if (read.status == JournalRead::Status::Missing || read.status == JournalRead::Status::Foreign) continue;
            // One too large whose last line lies within the limit is known by its lines up to that.
            const std::optional<savejournal::Journal> within =
                read.status == JournalRead::Status::TooLarge && !beginning ? savejournal::journalWithinLimit(entry->path)
                                                                           : std::nullopt;
            // Under another name, only a file that begins as a journal is one; under a journal's name, any.
            if (read.status != JournalRead::Status::Read && !within) {
                if (!beginning && !doneWith) named.addUnknown(entry->path);
                continue;
            }
            const std::optional<savejournal::Journal> journal = within ? within : savejournal::parseJournal(read.bytes);
            if (!journal && !doneWith) named.addUnknown(entry->path, read.bytes);
            // The files its save rewrites, and its set file, written or not: no default data in their place (a
            // journal done with too, until it goes).
            if (journal) {
                for (const savejournal::JournalFile& f : journal->files) named.addTarget(f.target, entry->path);
                if (!journal->setPath.isEmpty()) named.addTarget(journal->setPath, entry->path);
            }
            if (doneWith) continue;
            // A journal that cannot be parsed too: every file whose path stands in it stays.
            for (const savejournal::SparedFile& file : savejournal::sparedFilesOf(read.bytes, journal)) {
                named.add(file.path, file.device, file.inode);
                // What the recorded path leads to now, too.
                struct stat st {};
                if (::lstat(native(file.path).constData(), &st) == 0 && S_ISREG(st.st_mode))
                    named.add(file.path, quint64(st.st_dev), quint64(st.st_ino));
            }
        }
    }
    built = JournalScan::Cache::Built{key, doneWith, since, named};
    return withRefusals(named);
}
