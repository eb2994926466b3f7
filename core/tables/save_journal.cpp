#include "core/tables/save_journal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>
#include <unordered_set>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/program_state.h"
#include "core/tables/file_calls.h"
#include "core/tables/journal_checks.h"
#include "core/tables/staged_files.h"
#include "core/tables/table_server.h"
#include "platform/atomic_write.h"
#include "platform/message_service.h"
#include "platform/no_replace_rename.h"
#include "platform/same_file.h"
#include "platform/system_error.h"

namespace {

using tablefiles::native;
using tablefiles::tell;

const QByteArray kHeader = "FEEDSUITE-KAYDET 1";
constexpr char kJournalSuffixText[] = ".kaydet-gunlugu";
const QString kJournalSuffix = QLatin1String(kJournalSuffixText);
const QString kNone = QStringLiteral("-");

QString digestOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The digest of the file a journal names, read through the opened file: kNone when there is none, empty
// when it is not a regular file or cannot be read.
QString namedFileDigest(const QString& path) {
    if (lookAt(path) == PlainLook::Missing) return kNone;
    const int fd = openPlain(path);
    if (fd < 0) return {};
    const QString digest = digestOfOpenFile(fd);
    ::close(fd);
    return digest;
}

QString fileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

// A path as the journal writes it: absolute, without "." or "..".
QString journalPathOf(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

bool hasSuffix(const QString& path, const QString& suffix) { return path.endsWith(suffix, Qt::CaseInsensitive); }

// A work or kept file that a journal may name: "<file>.tmpXXXXXX" beside the file.
bool isWorkFileOf(const QString& workFile, const QString& target) {
    if (workFile.isEmpty() || target.isEmpty()) return false;
    const QFileInfo work(workFile), file(target);
    if (!work.isAbsolute() || !file.isAbsolute() || work.absolutePath() != file.absolutePath()) return false;
    static const QRegularExpression form(QStringLiteral("^\\.tmp[A-Za-z0-9]{6}$"));
    const QString name = work.fileName();
    return name.startsWith(file.fileName()) && form.match(name.mid(file.fileName().size())).hasMatch() &&
           isLeftoverWorkFile(name);
}

QByteArray encoded(const QString& text) { return text.toUtf8().toPercentEncoding(); }
QString decoded(const QByteArray& text) { return QString::fromUtf8(QByteArray::fromPercentEncoding(text)); }

struct JournalFile {
    QString label, target, work, kept, oldDigest, newDigest;
    // The work and kept files as they are on disk (0: not recorded, as by earlier versions; no kept file), and
    // the old file itself once kept, its inode and stamp (fileStampOf; 0: not recorded, or none): where the
    // kept file is a copy of it, not a second name (a file system without hard links), these tell that the
    // file in place is still the old file itself, not another given its freed number.
    quint64 device = 0, workInode = 0, keptInode = 0, targetInode = 0, targetStamp = 0;
};

struct Journal {
    QString setPath;
    QList<JournalFile> files;
    bool complete = false;
    // The files (their places in `files`) of which an earlier start's box said that their copy taken away holds
    // the save's new contents: notes after the last line ("uzakta <n>"), which a start adds.
    QSet<qsizetype> newAway;
};

QByteArray journalBody(const QString& setPath, const QList<JournalFile>& files) {
    QByteArray body = kHeader + '\n';
    body += "set " + encoded(setPath.isEmpty() ? kNone : setPath) + '\n';
    for (const JournalFile& f : files)
        body += "file " + encoded(f.label) + ' ' + encoded(f.target) + ' ' + encoded(f.work) + ' ' +
                encoded(f.kept.isEmpty() ? kNone : f.kept) + ' ' + f.oldDigest.toLatin1() + ' ' +
                f.newDigest.toLatin1() + ' ' + QByteArray::number(f.device) + ':' + QByteArray::number(f.workInode) +
                ':' + QByteArray::number(f.keptInode) + ':' + QByteArray::number(f.targetInode) + ':' +
                QByteArray::number(f.targetStamp) + '\n';
    return body;
}

// The identity field of a file's line: "<device>:<work inode>:<kept inode>[:<old file's inode>:<its stamp>]"
// (the last two written since the kept file may be a copy).
bool readIdentity(const QByteArray& field, JournalFile* f) {
    const QList<QByteArray> identity = field.split(':');
    if (identity.size() != 3 && identity.size() != 5) return false;
    quint64* const into[] = {&f->device, &f->workInode, &f->keptInode, &f->targetInode, &f->targetStamp};
    for (qsizetype i = 0; i < identity.size(); ++i) {
        bool ok = false;
        *into[i] = identity[i].toULongLong(&ok);
        if (!ok) return false;
    }
    return true;
}

// A file's inode and stamp, the stamp in nanoseconds: when it was made where the file system tells it, else
// when its contents last changed (neither changes by a second name given, as a link tree of a backup gives).
// Another file put under its name since, even one given its freed inode number, has another stamp. Zeros: it
// cannot be looked at.
struct FileStamp {
    quint64 inode = 0, stamp = 0;
};
FileStamp fileStampOf(int folder, const QByteArray& name) {
    struct statx looked {};
    if (::statx(folder, name.constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME | STATX_MTIME, &looked) != 0)
        return {};
    const struct statx_timestamp& t = (looked.stx_mask & STATX_BTIME) ? looked.stx_btime : looked.stx_mtime;
    return {quint64(looked.stx_ino), quint64(t.tv_sec) * 1000000000ULL + quint64(t.tv_nsec)};
}

QByteArray journalMark(qsizetype count) { return "tamam " + QByteArray::number(count) + '\n'; }

// A start's note after the last line: "uzakta <n>", the n-th file's copy taken away holds the new contents.
const QByteArray kAwayNote = "uzakta ";

// The file a note names (its place, below `files`); nullopt for a line that is no note.
std::optional<qsizetype> awayNoteOf(const QByteArray& line, qsizetype files) {
    if (!line.startsWith(kAwayNote)) return std::nullopt;
    const QByteArray number = line.mid(kAwayNote.size());
    // Digits only: no sign, no blank (a journal is input another user or program may have written).
    if (number.isEmpty() || !std::all_of(number.cbegin(), number.cend(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    const qsizetype n = number.toLongLong(&ok);
    if (!ok || n >= files) return std::nullopt;
    return n;
}

bool isDigest(const QByteArray& text) {
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{64}$"));
    return form.match(QString::fromLatin1(text)).hasMatch();
}

// Reads a journal; nullopt when it is not one as a save writes it. A save writes the journal in one
// piece and its last line after it, so a crash leaves a journal cut after any byte: the part of a line
// after the last line break is passed over, and such a journal (no last line) is incomplete. Every whole
// line up to the last one must be as written: the header, the set, the files, and last of all
// "tamam <count>" (a line ending of "\r\n", as an editor may save it, read as "\n"). Nothing after the last
// line decides what the journal is: the notes a start appends there are read, and whatever else stands
// there (a note cut short or damaged, blank lines, the zeros a crash during an append may leave) is passed
// over. Before the last line, blank lines or zeros may only end the journal (a crash before the last line
// was flushed, when nothing was renamed yet): such a journal is incomplete.
std::optional<Journal> parseJournal(const QByteArray& bytes) {
    Journal journal;
    QList<QByteArray> lines = bytes.split('\n');
    const QByteArray cut = lines.takeLast();  // after the last line break: a line cut short, or nothing
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    const auto blank = [](const QByteArray& line) {
        return std::all_of(line.cbegin(), line.cend(), [](char c) { return c == '\0' || c == ' ' || c == '\t' || c == '\r'; });
    };
    if (blank(bytes)) return journal;  // empty, or zeros only: cut before its first line was flushed
    if (lines.isEmpty()) {
        if (!kHeader.startsWith(cut)) return std::nullopt;
        return journal;  // cut in its first line
    }
    if (lines.first() != kHeader) return std::nullopt;
    bool hasSet = false;
    bool blankEnd = false;  // a blank line or zeros seen: nothing but such lines may follow
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (journal.complete) {
            // After the last line: a start's notes, and nothing else that counts.
            if (const std::optional<qsizetype> note = awayNoteOf(lines[i], journal.files.size())) journal.newAway.insert(*note);
            continue;
        }
        if (blank(lines[i])) {
            blankEnd = true;
            continue;
        }
        if (blankEnd) return std::nullopt;
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.first() == "set" && fields.size() == 2 && !hasSet) {
            const QString set = decoded(fields[1]);
            journal.setPath = set == kNone ? QString() : set;
            hasSet = true;
        } else if (fields.first() == "file" && (fields.size() == 7 || fields.size() == 8) && hasSet) {
            if ((fields[5] != kNone.toLatin1() && !isDigest(fields[5])) || !isDigest(fields[6])) return std::nullopt;
            JournalFile f{decoded(fields[1]), decoded(fields[2]), decoded(fields[3]), decoded(fields[4]),
                          QString::fromLatin1(fields[5]), QString::fromLatin1(fields[6])};
            if (f.kept == kNone) f.kept.clear();
            if (fields.size() == 8 && !readIdentity(fields[7], &f)) return std::nullopt;
            journal.files.append(f);
        } else if (fields.first() == "tamam" && fields.size() == 2 && hasSet) {
            bool number = false;
            if (fields[1].toLongLong(&number) != journal.files.size() || !number) return std::nullopt;
            journal.complete = true;
        } else {
            return std::nullopt;
        }
    }
    return journal;
}

// Whether a link in one of the folders leads to `target` (a formula file the save wrote through a link).
bool reachedThroughLink(const QString& target, const QStringList& folders) {
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (!entry.isSymLink() || !hasSuffix(entry.fileName(), QStringLiteral(".PKD"))) continue;
            if (journalPathOf(platform::replacementTarget(entry.filePath())) == target) return true;
        }
    }
    return false;
}

// Why a journal names something no save of a set writes (empty: it names only what a save writes).
QString namingRefusal(const Journal& journal, const QString& dataFolder) {
    const auto outside = [](const QString& path) {
        return QStringLiteral("bir setin kaydının yazmadığı bir dosyayı adlandırıyor: ") + shownName(path);
    };
    const QString& set = journal.setPath;
    if (!set.isEmpty() && (journalPathOf(set) != set || !hasSuffix(set, QStringLiteral(".PCK")))) return outside(set);
    QStringList folders{journalPathOf(dataFolder)};
    if (!set.isEmpty()) folders.append(QFileInfo(set).absolutePath());
    QStringList named;
    for (const JournalFile& f : journal.files) {
        if (f.target.isEmpty() || journalPathOf(f.target) != f.target) return outside(f.target);
        if (hasSuffix(f.target, QStringLiteral(".PCK"))) {
            if (f.target != set) return outside(f.target);
        } else if (!hasSuffix(f.target, QStringLiteral(".PKD")) ||
                   (!folders.contains(QFileInfo(f.target).absolutePath()) && !reachedThroughLink(f.target, folders))) {
            return outside(f.target);
        }
        if (!isWorkFileOf(f.work, f.target) || (!f.kept.isEmpty() && !isWorkFileOf(f.kept, f.target)))
            return outside(isWorkFileOf(f.work, f.target) ? f.kept : f.work);
        for (const QString& file : {f.target, f.work, f.kept}) {
            if (file.isEmpty()) continue;
            if (named.contains(file)) return QStringLiteral("bir dosyayı iki kez adlandırıyor: ") + shownName(file);
            named.append(file);
        }
    }
    return {};
}

// Why the files a journal names cannot be used as they stand (empty: they can). Each file the save writes
// is a regular file or missing, and the set file, when there is one, a regular file of the user; each work
// file is missing or the user's work file as recorded (isOwnWorkFile), each kept file missing or a regular
// file of the user. A set file that is missing is taken only as a file of the save: one it rewrote (whose
// save then waits for it, missingFiles) or one it makes in the data folder whose work file is there.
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
    bool setIsTarget = false;
    for (const JournalFile& f : journal.files) {
        struct stat target {}, work {}, kept {};
        const bool hasTarget = looked(f.target, &target);
        if (hasTarget && !S_ISREG(target.st_mode)) return notPlain(f.target);
        const bool hasWork = looked(f.work, &work);
        if (hasWork && !isOwnWorkFile(work, f.device, f.workInode)) return notOwn(f.work);
        // A kept file is only ever removed (its name), never renamed or changed: it may share its file with
        // the file it keeps, and with the names that file has elsewhere.
        if (!f.kept.isEmpty() && looked(f.kept, &kept) && (!S_ISREG(kept.st_mode) || kept.st_uid != ::geteuid()))
            return notOwn(f.kept);
        if (f.target == journal.setPath &&
            (f.oldDigest != kNone || (hasWork && QFileInfo(f.target).absolutePath() == journalPathOf(dataFolder))))
            setIsTarget = true;
    }
    if (journal.setPath.isEmpty()) return {};
    struct stat set {};
    if (looked(journal.setPath, &set) ? (!S_ISREG(set.st_mode) || set.st_uid != ::geteuid()) : !setIsTarget)
        return QStringLiteral("adlandırdığı set dosyası ") + shownName(journal.setPath) +
               QStringLiteral(" kullanıcının sıradan bir dosyası olarak yok");
    return {};
}

// The files of the save that it rewrote (their old contents recorded) and that are gone from a folder that
// is there: taken away since the crash (the user moved the set file elsewhere...). A copy taken away may hold
// the save's new contents, so nothing of such a save is changed until they are back.
QStringList missingFiles(const Journal& journal) {
    QStringList missing;
    for (const JournalFile& f : journal.files)
        if (f.oldDigest != kNone && lookAt(f.target) == PlainLook::Missing) missing.append(f.target);
    return missing;
}

// The first folder of the save that is away (empty: none): a folder that does not exist, or in which
// nothing the journal names is found (a stick or share not mounted over its empty mount point). The
// journal's own folder is there. Nothing of such a save is changed until its folders are back.
QString awayFolder(const Journal& journal, const QString& dataFolder) {
    QMap<QString, bool> found;  // folder -> something the journal names lies there
    const auto note = [&found](const QString& file) {
        if (file.isEmpty()) return;
        const QString folder = QFileInfo(file).absolutePath();
        struct stat st {};
        found[folder] = found.value(folder) || ::lstat(native(file).constData(), &st) == 0;
    };
    note(journal.setPath);
    for (const JournalFile& f : journal.files)
        for (const QString& file : {f.target, f.work, f.kept}) note(file);
    const QString data = journalPathOf(dataFolder);
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        if (it.key() != data && (!it.value() || !QFileInfo(it.key()).isDir())) return it.key();
    return {};
}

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

// The set a journal belongs to, from the journal's own name (".<set file name>.XXXXXX.kaydet-gunlugu").
QString setNameOfJournal(const QString& journal) {
    static const QRegularExpression form(QStringLiteral("^\\.(.+)\\.[A-Za-z0-9]{6}\\.kaydet-gunlugu$"));
    const QRegularExpressionMatch match = form.match(fileNameOf(journal));
    return match.hasMatch() ? match.captured(1) : fileNameOf(journal);
}

// The folder as its replacement lock knows it: one folder reached by two paths is locked once.
QString lockPathOf(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(folder).absoluteFilePath() : canonical;
}

using FolderLocks = std::vector<std::unique_ptr<platform::FolderReplaceLock>>;

// The replacement locks of the folders, taken in the order of their paths (so that two programs that
// need some of the same folders never wait for each other); false with *error when one cannot be had.
bool lockFolders(QStringList folders, FolderLocks* locks, QString* error) {
    for (QString& folder : folders) folder = lockPathOf(folder);
    std::sort(folders.begin(), folders.end());
    folders.removeDuplicates();
    for (const QString& folder : folders) {
        auto lock = std::make_unique<platform::FolderReplaceLock>(folder);
        if (!lock->held()) {
            *error = lock->errorText();
            return false;
        }
        locks->push_back(std::move(lock));
    }
    return true;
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

GroupReplace replaceFilesAsOne(const QList<FileReplacement>& files, const SaveJournal& journal,
                               const std::function<void(const QString&)>& probe) {
    return GroupReplacement(files, journal, probe).run();
}

// ---- saves cut short ---------------------------------------------------------------------------------

namespace {

std::function<void(const QString&)>& recoveryProbe() {
    static std::function<void(const QString&)> probe;
    return probe;
}

}  // namespace

void setInterruptedSaveProbe(std::function<void(const QString& step)> probe) { recoveryProbe() = std::move(probe); }

bool isSaveJournalName(const QString& fileName) {
    static const QRegularExpression form(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}\\.kaydet-gunlugu$"));
    return form.match(fileName).hasMatch();
}

namespace {

// Whether a file name is that of a journal moved aside as refused ("<journal>.reddedildi[N]").
bool isMovedAsideJournalName(const QString& fileName) {
    static const QRegularExpression form(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}\\.kaydet-gunlugu\\.reddedildi[0-9]*$"));
    return form.match(fileName).hasMatch();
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

// The first line of every journal, without its line ending ("\n", or "\r\n" after an editor): what a file under
// another name must begin with to be taken for one.
QByteArray journalBeginning() { return kHeader; }

// A file of a folder that may be a journal, as one listing of the folder looked at it (lstat).
struct JournalEntry {
    QString path;
    QString name;
    struct stat st {};
    bool looked = false;  // false: it could not be looked at

    bool regular() const { return looked && S_ISREG(st.st_mode); }
};

using FileIdentityKey = QPair<quint64, quint64>;  // device, inode

FileIdentityKey identityOf(const struct stat& st) { return {quint64(st.st_dev), quint64(st.st_ino)}; }

// The entries of a folder that may be journals, from one listing of it: those with a journal's name (any kind
// of file, anyone's; the newest first, the order in which a start takes them up), those with the name of a
// journal moved aside as refused, and, while the search for journals under changed names is on, the regular
// files of a journal's size under any other name but a data file's (by name). Only the entries of these
// names are looked at; no file is opened.
struct JournalListing {
    QList<JournalEntry> named, movedAside, otherNamed;
};

JournalListing listJournals(const QString& folder) {
    JournalListing listing;
    if (folder.isEmpty()) return listing;
    DIR* dir = ::opendir(native(folder).constData());
    if (!dir) return listing;
    const QDir base(folder);
    const bool search = renamedJournalSearch();
    const auto look = [&](JournalEntry& entry, const char* name) {
        entry.looked = ::fstatat(::dirfd(dir), name, &entry.st, AT_SYMLINK_NOFOLLOW) == 0;
        entry.path = base.filePath(entry.name);
    };
    // The other names, and the base names of the problem and set files beside them (ASCII letters in upper
    // case), told apart by their bytes: a folder of thousands of formulas and their reports is read at every
    // start.
    std::vector<std::string> others;
    std::unordered_set<std::string> problemFiles;
    const auto upperBase = [](const char* name, std::size_t length) {
        std::string base(name, length - 4);
        for (char& c : base) c = char(std::toupper(static_cast<unsigned char>(c)));
        return base;
    };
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
        if (endsWith(d->d_name, length, ".PKD") || endsWith(d->d_name, length, ".PCK")) {
            problemFiles.insert(upperBase(d->d_name, length));
        } else if (!endsWith(d->d_name, length, ".DBF") && !endsWith(d->d_name, length, ".CDX") &&
                   (d->d_type == DT_REG || d->d_type == DT_UNKNOWN)) {
            others.emplace_back(d->d_name, length);
        }
    }
    // Of the other names, only a regular file of a journal's size that is no report the program wrote beside a
    // problem or set file ("<name>.TXT" beside "<name>.PKD"), looked at.
    for (const std::string& name : others) {
        if (endsWith(name.c_str(), name.size(), ".TXT") && problemFiles.count(upperBase(name.c_str(), name.size())))
            continue;
        JournalEntry entry;
        entry.name = QFile::decodeName(name.c_str());
        look(entry, name.c_str());
        if (!entry.regular() || entry.st.st_size < journalBeginning().size() || entry.st.st_size > kJournalSizeLimit)
            continue;
        listing.otherNamed.append(std::move(entry));
    }
    ::closedir(dir);
    const auto byName = [](const JournalEntry& a, const JournalEntry& b) { return a.name < b.name; };
    // The newest journal first: of two cut saves of one set, the later one's files are put in place first and
    // the earlier one's new contents set aside beside them.
    std::sort(listing.named.begin(), listing.named.end(), [](const JournalEntry& a, const JournalEntry& b) {
        const auto changed = [](const JournalEntry& e) {
            return std::pair<qint64, qint64>(e.looked ? e.st.st_mtim.tv_sec : 0, e.looked ? e.st.st_mtim.tv_nsec : 0);
        };
        return changed(a) != changed(b) ? changed(a) > changed(b) : a.name < b.name;
    });
    std::sort(listing.movedAside.begin(), listing.movedAside.end(), byName);
    std::sort(listing.otherNamed.begin(), listing.otherNamed.end(), byName);
    return listing;
}

}  // namespace

// What a scan has read: each file as read with any owner (readJournalFile), by the file as it was then.
struct JournalScan::Cache {
    using Key = std::array<quint64, 5>;  // device, inode, size, modification time (seconds, nanoseconds)
    QMap<Key, JournalRead> reads;
};

JournalScan::JournalScan() : cache_(std::make_unique<Cache>()) {}
JournalScan::~JournalScan() = default;

void setRenamedJournalSearch(bool on) { renamedJournalSearch() = on; }

QString programJournalFolder() { return programState().CDATADIR; }

QStringList programJournalFoldersElsewhere() {
    QStringList folders;
    for (const QString& folder : {programState().CUSERROOT, programState().CPROGDIR})
        if (!folder.isEmpty()) folders.append(folder);
    return folders;
}

namespace {

// A file that may be a journal read through the scan: at most once as long as it stays as it is (its identity,
// size and modification time), answered as readJournalFile answers for `anyOwner`. With `beginning`, a file
// that does not begin as a journal is read no further than its first line (Foreign).
JournalRead scannedRead(JournalScan& scan, const QString& path, bool anyOwner, bool beginning = false) {
    struct stat looked {};
    if (::lstat(native(path).constData(), &looked) != 0 || !S_ISREG(looked.st_mode))
        return readJournalFile(path, anyOwner);
    if (!anyOwner && looked.st_uid != ::geteuid()) {
        JournalRead notOwned;
        notOwned.status = JournalRead::Status::NotOwned;
        return notOwned;
    }
    const JournalScan::Cache::Key key{quint64(looked.st_dev), quint64(looked.st_ino), quint64(looked.st_size),
                                      quint64(looked.st_mtim.tv_sec), quint64(looked.st_mtim.tv_nsec)};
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
    if (beginning && read.status == JournalRead::Status::Read && !read.bytes.startsWith(journalBeginning()))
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
    const QByteArray records =
        journalBody(journal.setPath, journal.files) + (journal.complete ? journalMark(journal.files.size()) : QByteArray());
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

// The work and kept files of a journal that no clean-up removes: those of the form a save writes
// ("<file>.tmpXXXXXX" beside its file), each with the identity recorded for it.
struct SparedFile {
    QString path;
    quint64 device = 0, inode = 0;
};
QList<SparedFile> sparedFilesOf(const Journal& journal) {
    QList<SparedFile> spared;
    for (const JournalFile& f : journal.files) {
        const SparedFile files[] = {{f.work, f.device, f.workInode}, {f.kept, f.device, f.keptInode}};
        for (const SparedFile& file : files)
            if (isWorkFileOf(file.path, f.target)) spared.append(file);
    }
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

// A work or kept file of a journal removed by the start-up's rule, through the folder it lies in.
void removeNamed(const OpenedFolder& folder, const QString& file) {
    if (!file.isEmpty()) removeIfFree(folder.fd(), fileNameOf(file));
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
        if (folder.look(fileNameOf(f.kept), &st) && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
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
bool undoable(const QList<JournalFile>& files, const QList<FileNow>& now) {
    for (qsizetype i = 0; i < files.size(); ++i) {
        const JournalFile& f = files[i];
        const QString& digest = now[i].digest;
        if (digest == f.oldDigest || f.oldDigest == kNone) continue;
        if ((digest == f.newDigest || digest == kNone) && !now[i].keptIsOld) return false;
    }
    return true;
}

// The work file of a file that another program changed since the save holds the save's new contents, their
// only copy: it is set beside the file under a name that says what it is ("<file>.kaydin-yeni-icerigi",
// numbered where that is taken; never over another file: renameWithoutReplacing, on every file system). Its
// new path; empty when it could not be set aside, `*holdsNew` then telling whether it is the save's own work
// file with the new contents (which then stays under its own name: finishFile).
QString setNewContentsAside(const OpenedFolder& folder, const JournalFile& f, bool* holdsNew) {
    *holdsNew = false;
    const QString work = fileNameOf(f.work);
    const int fd =
        folder.openPlain(work, [&f](const struct stat& st) { return isOwnWorkFile(st, f.device, f.workInode); });
    if (fd < 0) return {};
    struct stat opened {};
    *holdsNew = ::fstat(fd, &opened) == 0 && digestOfOpenFile(fd) == f.newDigest;
    ::close(fd);
    if (!*holdsNew) return {};
    const QString base = fileNameOf(f.target) + QStringLiteral(".kaydin-yeni-icerigi");
    for (int n = 1; n <= kMostMovedAside; ++n) {
        const QString name = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        const int err = platform::renameWithoutReplacing(folder.fd(), native(work), folder.fd(), native(name));
        if (err == 0) return QFileInfo(f.target).absoluteDir().filePath(name);
        if (err != EEXIST) return {};
        // Taken; by the work file itself where an earlier start was cut between the link and the unlink.
        struct stat there {};
        if (folder.look(name, &there) && platform::sameInode(there, opened) &&
            ::unlinkat(folder.fd(), native(work).constData(), 0) == 0)
            return QFileInfo(f.target).absoluteDir().filePath(name);
    }
    return {};
}

// The work file of a complete journal renamed over its file, through their opened folder: only while the
// file is still the old one and the work file the user's work file as recorded holding the new contents,
// each looked at right before it is used. A work file with the new contents of a file that did not take
// them (its rename failed, or they could not be set aside beside a file changed since) is their only copy:
// it stays under its own name, and so does the journal that keeps it from every clean-up (newInWork).
void finishFile(const JournalFile& f, InterruptedSave* save) {
    const OpenedFolder folder(QFileInfo(f.target).absolutePath());
    const QString target = fileNameOf(f.target), work = fileNameOf(f.work);
    const QString now = folder.digestOf(target);
    bool onlyCopy = false;
    if (now == f.newDigest) {
        save->written.append(f.label);
    } else if (now.isEmpty() || now != f.oldDigest) {
        save->changedElsewhere.append(f.label);
        if (const QString aside = setNewContentsAside(folder, f, &onlyCopy); !aside.isEmpty()) {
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
            QString error;
            std::unique_ptr<DBSERVERR> guard;
            const bool exists = now != kNone;
            if (exists) guard = holdAppendLock(f.target, &error);
            struct stat old {};
            // The bits of the file it replaces, set on the opened work file.
            const mode_t mode = exists && folder.look(target, &old) ? (old.st_mode & 07777) : platform::newFileMode();
            if ((guard || !exists) && ::fchmod(fd, mode) == 0) {
                tell(recoveryProbe(), QStringLiteral("rename ") + fileNameOf(f.target));
                renamed = folder.renameOpened(fd, work, target);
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
    if (onlyCopy) save->newInWork.append(f.work);
    else removeNamed(folder, f.work);
    removeNamed(folder, f.kept);
    folder.sync();
}

// A file of a save that is undone given back its old contents: a file this save renamed (or one that is
// gone) gets its kept file back in its place, through their opened folder, while it is still as looked at
// and the kept file holds the old contents; a file the save made goes. The work file goes, and the kept file
// unless it could not be put back.
void undoFile(const JournalFile& f, InterruptedSave* save) {
    const OpenedFolder folder(QFileInfo(f.target).absolutePath());
    const QString target = fileNameOf(f.target), kept = fileNameOf(f.kept);
    const QString now = folder.digestOf(target);
    bool keepKept = false;
    if (now == f.oldDigest) {
        save->keptOld.append(f.label);
    } else if (!save->complete || now.isEmpty() || (now != f.newDigest && now != kNone)) {
        // An incomplete save renamed nothing: whatever else the file holds, another program or save put there.
        save->changedElsewhere.append(f.label);
    } else if (f.oldDigest == kNone) {
        // A file this save made: no file was there before it.
        if (now == kNone || removeIfFree(folder.fd(), target)) save->keptOld.append(f.label);
        else save->notPutBack.append(f.label);
    } else {
        OpenedFolder::Rename renamed = OpenedFolder::Rename::Failed;
        const int fd = f.kept.isEmpty() ? -1 : folder.openPlain(kept);
        struct stat keptSt {};
        if (fd >= 0 && ::fstat(fd, &keptSt) == 0 && keptSt.st_uid == ::geteuid() && digestOfOpenFile(fd) == f.oldDigest) {
            QString error;
            std::unique_ptr<DBSERVERR> guard;
            const bool exists = now != kNone;
            if (exists) guard = holdAppendLock(f.target, &error);
            struct stat current {};
            // A kept copy (not the old file itself) takes the bits of the file it replaces.
            const bool moded = !exists || !folder.look(target, &current) ||
                               (keptSt.st_mode & 07777) == (current.st_mode & 07777) ||
                               ::fchmod(fd, current.st_mode & 07777) == 0;
            if ((guard || !exists) && moded) {
                tell(recoveryProbe(), QStringLiteral("put back ") + target);
                renamed = folder.renameOpened(fd, kept, target);
            }
        }
        if (fd >= 0) ::close(fd);
        switch (renamed) {
        case OpenedFolder::Rename::Done: save->keptOld.append(f.label); break;
        case OpenedFolder::Rename::Failed:
            save->notPutBack.append(f.label);
            keepKept = true;
            break;
        case OpenedFolder::Rename::Swapped: save->swapped.append(f.label); break;
        }
    }
    removeNamed(folder, f.work);
    if (!keepKept) removeNamed(folder, f.kept);
    folder.sync();
}

// What each file of a journal holds now (but those of `away`), for the box of a save left as it is (refused,
// or waiting for a file): the save's new contents, its old ones, or neither; and where the other contents of
// a file wait beside it.
void noteState(const Journal& journal, InterruptedSave* save, const QStringList& away = {}) {
    save->stateKnown = true;
    for (const JournalFile& f : journal.files) {
        if (away.contains(f.target)) continue;
        const FileNow now = lookNow(f);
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
            const QByteArray& bytes = {}) {
    save->kind = InterruptedSave::Kind::Refused;
    save->reason = reason;
    save->device = save->inode = 0;
    for (const SparedFile& file : sparedFilesOf(bytes, journal))
        if (isLeftoverWorkFile(fileNameOf(file.path)) && lookAt(file.path) != PlainLook::Missing &&
            !save->leftInPlace.contains(file.path))
            save->leftInPlace.append(file.path);
    if (journal) noteState(*journal, save);
    save->movedTo = moveAside(save->journal);
    platform::syncFolder(QFileInfo(save->journal).absolutePath());
}

// A journal file read but not its own (another user's, not a plain file, open to others, too large,
// unreadable): `save` told so, left alone or refused, and true answered; false for one of its own, which
// is taken up. A missing journal is no read here.
bool notOwnJournal(const JournalRead& read, const QString& folder, InterruptedSave* save) {
    switch (read.status) {
    case JournalRead::Status::Read:
    case JournalRead::Status::Missing: return false;
    case JournalRead::Status::NotOwned:
        save->kind = InterruptedSave::Kind::LeftAlone;
        return true;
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
    case JournalRead::Status::TooLarge:
        refuse(save, QStringLiteral("1 MB'tan büyük"));
        return true;
    case JournalRead::Status::Unreadable:
        refuse(save, QStringLiteral("okunamadı (") + read.errorText + QLatin1Char(')'));
        return true;
    case JournalRead::Status::Foreign:
        refuse(save, QStringLiteral("içeriği bozuk"));
        return true;
    }
    return false;
}

// A journal that names its files, under the locks of its folders, with every file in place: a complete one
// finished whole where it can be, else undone whole where it can be, else refused; an incomplete one undone.
void finishOrUndo(const Journal& journal, InterruptedSave* save) {
    QList<FileNow> now;
    for (const JournalFile& f : journal.files) now.append(lookNow(f));
    if (journal.complete) {
        save->reason = unfinishable(journal.files, now);
        if (save->reason.isEmpty()) {
            save->kind = InterruptedSave::Kind::Finished;
            // A file that holds its old contents but is not the old file its kept file keeps: a copy put in
            // its place, the old file itself (its old contents) taken away.
            for (qsizetype i = 0; i < now.size(); ++i)
                if (now[i].digest == journal.files[i].oldDigest && now[i].keptIsOld && !now[i].isKept)
                    save->copyAwayIsOld.append(journal.files[i].target);
            for (const JournalFile& f : journal.files) finishFile(f, save);
            return;
        }
        // Never finished in part: undone whole, or, where that cannot be either, left as it is.
        if (!undoable(journal.files, now)) {
            const QString why = save->reason;
            save->reason.clear();
            refuse(save, QStringLiteral("kaydı ne bütün olarak tamamlanabiliyor (") + why +
                             QStringLiteral(") ne de geri alınabiliyor (eski içeriklerinin kopyaları eksik)"),
                   journal);
            return;
        }
        // A file that holds its old contents without its work file beside it, and is not the old file its kept
        // file keeps, may have been renamed and then taken away, a copy of its old contents put in its place:
        // the copy taken away holds the new ones.
        for (qsizetype i = 0; i < now.size(); ++i)
            if (now[i].digest == journal.files[i].oldDigest && now[i].work == WorkNow::Missing && !now[i].isKept &&
                !save->newAway.contains(journal.files[i].target))
                save->copyMayBeNew.append(journal.files[i].target);
    }
    // Undone: an incomplete journal renamed nothing; a complete one puts back what it renamed.
    save->kind = InterruptedSave::Kind::Undone;
    for (const JournalFile& f : journal.files) undoFile(f, save);
}

// Notes appended to the journal read as `read` (the very file, still as read), flushed, each on a line of its
// own: after a note cut short by a crash (which the next start passes over and notes again) or anything else
// that ends without a line break, a line break comes first.
void rememberAway(const QString& path, const JournalRead& read, const QByteArray& lines) {
    const QByteArray notes = read.bytes.endsWith('\n') ? lines : '\n' + lines;
    // Never blocking: the name may lead to a FIFO by now (fstat below tells the journal read).
    const int fd = ::open(native(path).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && quint64(opened.st_dev) == quint64(read.device) &&
        quint64(opened.st_ino) == quint64(read.inode) && opened.st_size == read.bytes.size() &&
        platform::writeAllBytes(fd, notes))
        ::fsync(fd);
    ::close(fd);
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
// again whatever the user puts in the file's place meanwhile (rememberAway).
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
    if (!notes.isEmpty()) rememberAway(save->journal, read, notes);
}

// A journal read as `read`, that names only what a save writes, taken up under the replacement locks of every
// folder its save touched (the journal's too: no save runs there meanwhile); nullopt when a save in progress
// holds them, or another program took it up meanwhile.
std::optional<InterruptedSave> takeUpLocked(const Journal& journal, const JournalRead& read, const QString& folder,
                                            InterruptedSave save) {
    QStringList folders{folder};
    for (const JournalFile& f : journal.files) folders.append(QFileInfo(f.target).absolutePath());
    FolderLocks locks;
    QString error;
    if (!lockFolders(folders, &locks, &error)) return std::nullopt;
    // Another program may have taken it up meanwhile, or its save finished it.
    const JournalRead again = readJournalFile(save.journal);
    if (!isOwnJournal(again) || again.bytes != read.bytes || again.inode != read.inode) return std::nullopt;
    tellAwayAgain(journal, &save);
    if (const QString refusal = filesRefusal(journal, folder); !refusal.isEmpty()) {
        refuse(&save, refusal, journal);
        return save;
    }
    if (const QStringList missing = missingFiles(journal); !missing.isEmpty()) {
        waitForFilesAway(journal, missing, again, &save);
        return save;
    }
    save.device = again.device;
    save.inode = again.inode;
    if (journal.files.isEmpty()) {
        // Cut short before it named a file (or planted): nothing to finish or undo.
        save.kind = InterruptedSave::Kind::Empty;
        return save;
    }
    finishOrUndo(journal, &save);
    return save;
}

// One journal of `folder` taken up (above): read, parsed and its names checked, then, with its folders there,
// taken up under their locks; nullopt when there is nothing to tell: it is gone, or a save in progress holds
// its folders.
std::optional<InterruptedSave> takeUp(const QString& path, const QString& folder, JournalScan& scan) {
    InterruptedSave save;
    save.journal = path;
    save.setName = setNameOfJournal(path);
    const JournalRead read = scannedRead(scan, path, false);
    if (read.status == JournalRead::Status::Missing) return std::nullopt;
    if (notOwnJournal(read, folder, &save)) return save;
    const std::optional<Journal> journal = parseJournal(read.bytes);
    if (!journal) {
        refuse(&save, QStringLiteral("içeriği bozuk"), std::nullopt, read.bytes);
        return save;
    }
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
// that is there, it is another user's, or it is no journal). A file under a journal's name is read whole, any
// other no further than its first line unless that is a journal's.
std::optional<InterruptedSave> takeUpFoundElsewhere(const JournalEntry& entry, const QString& folder,
                                                    const QString& outside, QSet<QString>* offered, JournalScan& scan) {
    const JournalRead read = scannedRead(scan, entry.path, false, !isSaveJournalName(entry.name));
    if (read.status != JournalRead::Status::Read && read.status != JournalRead::Status::Linked) return std::nullopt;
    const std::optional<Journal> journal = parseJournal(read.bytes);
    if (!journal) return std::nullopt;
    const QList<SparedFile> spared = sparedFilesOf(*journal);
    if (std::none_of(spared.cbegin(), spared.cend(),
                     [](const SparedFile& file) { return lookAt(file.path) != PlainLook::Missing; }))
        return std::nullopt;
    InterruptedSave save;
    save.journal = entry.path;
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
    return save;
}

// Whether the file of a journal's name holds a complete journal, read through the scan.
bool isCompleteJournal(JournalScan& scan, const JournalEntry& entry) {
    if (!entry.regular()) return false;
    const JournalRead read = scannedRead(scan, entry.path, false);
    if (read.status != JournalRead::Status::Read && read.status != JournalRead::Status::Linked) return false;
    const std::optional<Journal> journal = parseJournal(read.bytes);
    return journal && journal->complete;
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

// Every journal of the folder, however many lie beside it, the newest first: another user's are told, never
// counted. A name of a journal taken up already under another name of the folder is that journal: not taken up
// twice, it goes with it. Then the journals under a changed name in the folder, and those of the folders
// `elsewhere` (under any name), but another name of a journal of the journals' names of these folders (taken
// up, refused, left or moved aside), which is that journal. Each file read at most once (`scan`).
QList<InterruptedSave> takeUpAll(const QString& folder, const QStringList& elsewhere, JournalScan& scan) {
    QList<InterruptedSave> saves;
    QMap<FileIdentityKey, qsizetype> seen;  // a journal's identity -> its entry
    const JournalListing here = listJournals(folder);
    // The complete journals before the others (newest first, as listed): an incomplete save renamed nothing,
    // and its undo leaves alone what a complete one of the same files put in place.
    QList<JournalEntry> named = here.named;
    std::stable_partition(named.begin(), named.end(),
                          [&scan](const JournalEntry& entry) { return isCompleteJournal(scan, entry); });
    for (const JournalEntry& entry : named) {
        if (entry.regular() && seen.contains(identityOf(entry.st))) {
            saves[seen.value(identityOf(entry.st))].sameJournal.append(entry.path);
            continue;
        }
        std::optional<InterruptedSave> save = takeUp(entry.path, folder, scan);
        if (!save) continue;
        if (entry.regular()) seen.insert(identityOf(entry.st), saves.size());
        saves.append(*save);
    }
    if (!renamedJournalSearch()) return saves;
    QList<std::pair<QString, JournalListing>> listings{{QString(), here}};
    for (const QString& outside : otherFolders(folder, elsewhere)) listings.append({outside, listJournals(outside)});
    // The journals of the folder, and those moved aside anywhere: no journal found elsewhere.
    QSet<FileIdentityKey> known;
    for (const auto& [outside, listing] : listings)
        for (const JournalEntry& entry : outside.isEmpty() ? listing.named + listing.movedAside : listing.movedAside)
            if (entry.regular()) known.insert(identityOf(entry.st));
    QSet<QString> offered;
    for (const auto& [outside, listing] : listings) {
        QList<JournalEntry> found = listing.otherNamed;
        if (!outside.isEmpty()) found = listing.named + found;
        for (const JournalEntry& entry : found) {
            if (!entry.regular() || isMovedAsideName(entry.name) || known.contains(identityOf(entry.st))) continue;
            known.insert(identityOf(entry.st));
            if (std::optional<InterruptedSave> save = takeUpFoundElsewhere(entry, folder, outside, &offered, scan))
                saves.append(*save);
        }
    }
    return saves;
}

// Whether a journal has been done with: a save finished (but for new contents left in its work files, which
// the journal keeps), undone, or a journal that names no file.
bool isTakenUp(const InterruptedSave& save) {
    return (save.kind == InterruptedSave::Kind::Finished && save.newInWork.isEmpty()) ||
           save.kind == InterruptedSave::Kind::Undone || save.kind == InterruptedSave::Kind::Empty;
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

// The box's text, at most kListedLines lines of paragraphs and files; the journals and files left out
// counted apart.
class SavesText {
public:
    // A paragraph of `journals` journals.
    void paragraph(const QString& text, int journals = 1) {
        if (!take()) {
            journalsLeft_ += journals;
            return;
        }
        if (!text_.isEmpty()) text_ += QStringLiteral("\n\n");
        text_ += text;
    }
    // Journals counted without a paragraph of their own.
    void leaveOut(int journals = 1) { journalsLeft_ += journals; }
    void list(const QString& heading, const QStringList& labels) {
        if (labels.isEmpty()) return;
        if (!take()) {
            filesLeft_ += int(labels.size());
            return;
        }
        text_ += QStringLiteral("\n\n") + heading;
        for (const QString& label : labels) {
            if (take()) text_ += QLatin1Char('\n') + shownName(label);
            else ++filesLeft_;
        }
    }
    QString text() const {
        QStringList left;
        if (journalsLeft_ > 0) left.append(QStringLiteral("%1 günlük").arg(journalsLeft_));
        if (filesLeft_ > 0) left.append(QStringLiteral("%1 dosya").arg(filesLeft_));
        if (left.isEmpty()) return text_;
        return text_ + QStringLiteral("\n\n... ve ") + left.join(QStringLiteral(", ")) + QStringLiteral(" daha");
    }

private:
    static constexpr int kListedLines = 24;
    bool take() {
        if (used_ >= kListedLines) return false;
        ++used_;
        return true;
    }
    QString text_;
    int used_ = 0;
    int journalsLeft_ = 0;
    int filesLeft_ = 0;
};

QStringList nativePaths(const QStringList& paths) {
    QStringList shown;
    for (const QString& path : paths) shown.append(QDir::toNativeSeparators(path));
    return shown;
}

// Whether the files of a save left as it is (refused, or waiting) hold all the old or all the new contents.
bool isWhole(const InterruptedSave& save) {
    return save.changedElsewhere.isEmpty() && (save.written.isEmpty() || save.keptOld.isEmpty());
}

// The sentence on the set of a refused save: whole, or not.
QString stateSentence(const InterruptedSave& save, const QString& set) {
    if (!save.stateKnown)
        return QStringLiteral("Günlüğün içeriği okunamadığından ") + set +
               QStringLiteral(" setinin bütün olup olmadığı bilinmiyor.");
    if (isWhole(save))
        return set + (save.keptOld.isEmpty() ? QStringLiteral(" seti bütün: dosyalarının hepsi bu kaydın yeni "
                                                              "içeriklerini tutuyor.")
                                             : QStringLiteral(" seti bütün: dosyalarının hepsi kayıttan önceki "
                                                              "içeriklerini tutuyor."));
    return set + QStringLiteral(" seti bütün değil: kaydın bir kısmı yazıldı.");
}

// A complete save left as it is whose files all still hold their old contents, with work files beside them
// holding new ones: the set is whole, but those work files are the only copy of what the save wrote.
bool newContentsWaiting(const InterruptedSave& save) {
    return save.complete && save.stateKnown && save.written.isEmpty() && save.changedElsewhere.isEmpty() &&
           !save.newBeside.isEmpty();
}

// How the user makes the set of a refused save whole, or finishes it, where its files' other contents wait
// beside them.
QString wholeningSentence(const InterruptedSave& save) {
    const bool finishable = save.changedElsewhere.isEmpty() && !save.keptOld.isEmpty() &&
                            save.newBeside.size() == save.keptOld.size();
    const bool undoable = save.changedElsewhere.isEmpty() && !save.written.isEmpty() &&
                          save.oldBeside.size() == save.written.size();
    QString text;
    if (finishable)
        text += QStringLiteral(" Kaydı tamamlamak için aşağıda yeni içerikleri tutan çalışma dosyalarını, adlarının "
                               "başındaki dosyaların yerine koyun.");
    if (undoable)
        text += QStringLiteral(" Kaydı geri almak için aşağıda eski içerikleri tutan kopyaları, adlarının başındaki "
                               "dosyaların yerine koyun.");
    if (!finishable && !undoable) text += QStringLiteral(" Seti bütünleyecek içeriklerin bir kısmı hiçbir yerde yok.");
    return text;
}

// The sentence on the files of a save waiting for files taken away, but those.
QString restSentence(const InterruptedSave& save) {
    if (save.written.isEmpty() && save.keptOld.isEmpty() && save.changedElsewhere.isEmpty()) return {};
    if (!isWhole(save))
        return QStringLiteral(" Yerindeki öteki dosyalarının bir kısmı bu kaydın yeni, bir kısmı kayıttan önceki "
                              "içeriklerini tutuyor.");
    return save.keptOld.isEmpty()
               ? QStringLiteral(" Yerindeki öteki dosyalarının hepsi bu kaydın yeni içeriklerini tutuyor.")
               : QStringLiteral(" Yerindeki öteki dosyalarının hepsi kayıttan önceki içeriklerini tutuyor.");
}

// The lists of what each file of a save left as it is holds.
void listState(SavesText& text, const InterruptedSave& save) {
    if (!save.stateKnown || isWhole(save)) return;
    text.list(QStringLiteral("Bu kaydın yeni içeriklerini tutanlar:"), save.written);
    text.list(QStringLiteral("Kayıttan önceki içeriklerini tutanlar:"), save.keptOld);
    text.list(QStringLiteral("İkisini de tutmayanlar (başka bir içerik ya da yok):"), save.changedElsewhere);
    text.list(QStringLiteral("Yeni içerikleri yanlarındaki şu çalışma dosyalarında duruyor:"), nativePaths(save.newBeside));
    text.list(QStringLiteral("Eski içerikleri yanlarındaki şu kopyalarda duruyor:"), nativePaths(save.oldBeside));
}

}  // namespace

QList<InterruptedSave> finishInterruptedSaves(const QString& folder, const QStringList& elsewhere, JournalScan* scan) {
    JournalScan own;
    const QList<InterruptedSave> saves = takeUpAll(folder, elsewhere, scan ? *scan : own);
    forget(saves);
    return saves;
}

bool JournalledFiles::names(const QString& fileName, const struct stat& file) const {
    return names_.contains(fileName) || identities_.contains({quint64(file.st_dev), quint64(file.st_ino)});
}

void JournalledFiles::add(const QString& path, quint64 device, quint64 inode) {
    names_.insert(fileNameOf(path));
    if (inode != 0) identities_.insert({device, inode});
}

JournalledFiles journalledFiles(const QStringList& folders, JournalScan* scan) {
    JournalScan own;
    JournalScan& reads = scan ? *scan : own;
    JournalledFiles named;
    QStringList seen;
    for (const QString& folder : folders) {
        const QString canonical = QDir(folder).canonicalPath();
        if (folder.isEmpty() || canonical.isEmpty() || seen.contains(canonical)) continue;
        seen.append(canonical);
        const JournalListing listing = listJournals(folder);
        // Every file of a journal's name read whole; any other (a journal under a changed name, moved aside or
        // not) no further than its first line unless that is a journal's.
        QList<std::pair<QString, bool>> journals;
        for (const JournalEntry& entry : listing.named + listing.movedAside) journals.append({entry.path, false});
        for (const JournalEntry& entry : listing.otherNamed) journals.append({entry.path, true});
        for (const auto& [path, beginning] : journals) {
            const JournalRead read = scannedRead(reads, path, true, beginning);
            if (read.status != JournalRead::Status::Read) continue;
            // A journal that cannot be parsed too: every file whose path stands in it stays.
            for (const SparedFile& file : sparedFilesOf(read.bytes, parseJournal(read.bytes))) {
                named.add(file.path, file.device, file.inode);
                // What the recorded path leads to now, too.
                struct stat st {};
                if (::lstat(native(file.path).constData(), &st) == 0 && S_ISREG(st.st_mode))
                    named.add(file.path, quint64(st.st_dev), quint64(st.st_ino));
            }
        }
    }
    return named;
}

namespace {

// The order of the box: the saves finished and undone first, then those waiting, then the refused; others'
// journals are told last, in one paragraph.
int boxRank(InterruptedSave::Kind kind) {
    switch (kind) {
    case InterruptedSave::Kind::Finished: return 0;
    case InterruptedSave::Kind::Undone: return 1;
    case InterruptedSave::Kind::FileAway: return 2;
    case InterruptedSave::Kind::FolderAway: return 2;
    case InterruptedSave::Kind::Empty: return 3;
    case InterruptedSave::Kind::Refused: return 4;
    case InterruptedSave::Kind::LeftAlone: return 5;
    }
    return 5;
}

// Of a file another program (or another save taken up before) changed since the save.
const QString kChangedSinceHeading =
    QStringLiteral("Bu kayıttan sonra başka bir program ya da kayıt tarafından değiştirildikleri için dokunulmayanlar:");

const QString kCopyAwayIsOldHeading =
    QStringLiteral("Çöküşten sonra başka bir yere alınmış bir kopyaları kayıttan önceki içeriklerini tutuyor olabilir; "
                   "böyle bir kopyayı tamamlanan dosyanın üzerine koymayın, set yeniden yarım kalır:");

// Of a file whose copy taken away holds the save's new contents (a box said so when it was away).
const QString kNewAwayHeading = QStringLiteral("Başka bir yere alınan kopyası bu kaydın yeni içeriğini tutanlar:");

const QString kCopyMayBeNewHeading =
    QStringLiteral("Çöküşten sonra başka bir yere alınmış bir kopyaları bu kaydın yeni içeriklerini tutuyor olabilir; "
                   "böyle bir kopyayı geri konan dosyanın üzerine koymayın, set yeniden yarım kalır:");

}  // namespace

namespace {

// A complete journal finished: what took the new contents, and what could not.
void tellFinished(SavesText& text, const InterruptedSave& save, const QString& set) {
    // Where new contents stayed in their work files, the save is not over: its journal stays for the next start.
    text.paragraph(set +
                   (save.newInWork.isEmpty()
                        ? QStringLiteral(" setinin yarıda kesilen kaydı tamamlandı.")
                        : QStringLiteral(" setinin yarıda kesilen kaydı tamamlanamadı; kayıt günlüğü korunuyor ve "
                                         "programın bir sonraki açılışı kaydı yeniden ele alır.")) +
                   (save.keptOld.isEmpty() && save.swapped.isEmpty() && save.changedElsewhere.isEmpty()
                        ? QString()
                        : QStringLiteral(" Set bütün değil: aşağıda listelenen dosyaların bir kısmı bu kaydın "
                                         "yeni içeriklerini tutmuyor.")));
    text.list(QStringLiteral("Yeni içerikleriyle kaydedilenler:"), save.written);
    text.list(QStringLiteral("Eski içeriklerini koruyanlar (bu kayıttaki değişiklikleri yazılamadı):"), save.keptOld);
    text.list(kChangedSinceHeading,
              save.changedElsewhere);
    text.list(QStringLiteral("Bu kaydın onlara yazacağı yeni içerikler, yanlarında şu adlarla saklandı:"),
              nativePaths(save.newSetAside));
    text.list(QStringLiteral("Bu kaydın yeni içeriklerinin tek kopyası şu çalışma dosyalarında duruyor:"),
              nativePaths(save.newInWork));
    text.list(kNewAwayHeading, nativePaths(save.newAway));
    text.list(kCopyAwayIsOldHeading, nativePaths(save.copyAwayIsOld));
    text.list(QStringLiteral("Denetlendikten sonra yerlerine başka bir dosya konduğu için reddedilenler "
                             "(yeni içerikleri kaydedilmedi):"),
              save.swapped);
}

// A journal undone: whether every file holds its old contents again, and which do not.
void tellUndone(SavesText& text, const InterruptedSave& save, const QString& set) {
    const bool allOld = save.notPutBack.isEmpty() && save.swapped.isEmpty() && save.changedElsewhere.isEmpty();
    text.paragraph(set + (save.complete ? QStringLiteral(" setinin yarıda kesilen kaydı bütün olarak "
                                                         "tamamlanamadığı için geri alındı (") +
                                              shownName(save.reason) + QStringLiteral(")")
                                        : QStringLiteral(" setinin yarıda kesilen kaydı geri alındı")) +
                   (allOld ? QStringLiteral("; set dosyası ve formülleri kayıttan önceki halleriyle duruyor.")
                           : save.notPutBack.isEmpty() && save.swapped.isEmpty()
                                 ? QStringLiteral(".")
                                 : QStringLiteral(". Set bütün değil: aşağıda listelenen dosyaların eski "
                                                  "içerikleri geri konamadı.")));
    text.list(QStringLiteral("Eski içeriklerini koruyanlar (bu kayıttaki değişiklikleri kaydedilmedi):"), save.keptOld);
    text.list(kChangedSinceHeading,
              save.changedElsewhere);
    text.list(QStringLiteral("Eski içerikleri geri konamayanlar (eski içerikleri yanlarındaki kopyada duruyor):"),
              save.notPutBack);
    text.list(QStringLiteral("Denetlendikten sonra yerlerine başka bir dosya konduğu için geri konamayanlar:"),
              save.swapped);
    text.list(kNewAwayHeading, nativePaths(save.newAway));
    text.list(kCopyMayBeNewHeading, nativePaths(save.copyMayBeNew));
}

// Where a refused journal was set aside, and whether a start takes it up again: never, but one found under a
// changed name given the journal's name offered.
QString asideSentence(const InterruptedSave& save) {
    const QString name = shownName(save.nameToGive);
    const QString again =
        save.nameToGive.isEmpty() ? QStringLiteral("hiçbir program onu bir daha ele almaz. ")
        : save.giveIn.isEmpty()
            ? QStringLiteral("kaydı programın ele alması için günlüğe aynı klasörde ") + name +
                  QStringLiteral(" adını verin: programın bir sonraki açılışı onu ele alır. ")
            : QStringLiteral("kaydı programın ele alması için günlüğü ") +
                  shownName(QDir::toNativeSeparators(save.giveIn)) + QStringLiteral(" klasörüne ") + name +
                  QStringLiteral(" adıyla taşıyın: programın bir sonraki açılışı onu ele alır. ");
    if (save.movedTo.isEmpty())
        return QStringLiteral("; günlük kenara alınamadı, ") +
               shownName(QDir::toNativeSeparators(QFileInfo(save.journal).absolutePath())) +
               QStringLiteral(" klasöründe duruyor") + (save.nameToGive.isEmpty() ? QStringLiteral(". ") : "; " + again);
    const QFileInfo aside(save.movedTo);
    return QStringLiteral("; günlük ") + shownName(QDir::toNativeSeparators(aside.absolutePath())) +
           QStringLiteral(" klasöründe ") + shownName(aside.fileName()) + QStringLiteral(" adıyla kenara alındı; ") +
           again;
}

// A journal refused: where it was set aside, the set's state, and whether deleting it loses anything.
void tellRefused(SavesText& text, const InterruptedSave& save, const QString& set, const QString& journal) {
    // Deleting the journal lets the next clean-up remove the files it names: never invited while they
    // may hold what would make a half-done save whole, or the only copy of what the save wrote.
    const bool waiting = newContentsWaiting(save);
    const bool mayDelete = !waiting && (save.leftInPlace.isEmpty() || (save.stateKnown && isWhole(save)));
    text.paragraph(journal + QStringLiteral(" kayıt günlüğü ele alınmadı: ") + save.reason +
                   QStringLiteral(". Hiçbir dosya değiştirilmedi") +
                   (save.leftInPlace.isEmpty() ? QString()
                                               : QStringLiteral(", adlandırdığı dosyalar yerlerinde bırakıldı")) +
                   asideSentence(save) + stateSentence(save, set) +
                   (waiting ? QStringLiteral(" Bu kaydın yazdığı yeni içerikler yanlarındaki çalışma dosyalarında "
                                             "duruyor; onların başka kopyası yok.")
                            : QString()) +
                   (mayDelete || !save.stateKnown ? QString() : wholeningSentence(save)) +
                   (mayDelete  ? QStringLiteral(" Günlüğe baktıktan sonra onu silebilirsiniz.")
                    : waiting ? QStringLiteral(" Günlüğü, kayıt tamamlanmadan silmeyin: silinirse programın bir "
                                               "sonraki açılışı yeni içerikleri tutan çalışma dosyalarını da siler.")
                              : QStringLiteral(" Günlüğü, set bütünlenmeden silmeyin: silinirse programın bir "
                                               "sonraki açılışı adlandırdığı dosyaları da siler.")));
    listState(text, save);
    if (waiting)
        text.list(QStringLiteral("Yeni içerikleri yanlarındaki şu çalışma dosyalarında duruyor:"),
                  nativePaths(save.newBeside));
    text.list(kNewAwayHeading, nativePaths(save.newAway));
    text.list(QStringLiteral("Günlüğün adlandırdığı, yerlerinde bırakılan dosyalar:"), nativePaths(save.leftInPlace));
}

// A journal kept whole until its folder, or a file it names, is back.
void tellAway(SavesText& text, const InterruptedSave& save, const QString& set) {
    const QString then = save.complete ? QStringLiteral("tamamlanacak.") : QStringLiteral("geri alınacak.");
    if (save.kind == InterruptedSave::Kind::FolderAway) {
        text.paragraph(set + QStringLiteral(" setinin yarıda kesilen kaydının klasörüne şu anda erişilemiyor: ") +
                       shownName(QDir::toNativeSeparators(save.reason)) +
                       QStringLiteral(". Hiçbir dosya değiştirilmedi; kayıt günlüğü ve kaydın dosyaları korunuyor. "
                                      "Klasör yeniden erişilebilir olduğunda programın bir sonraki açılışında kayıt ") +
                       then);
        return;
    }
    text.paragraph(set + QStringLiteral(" setinin yarıda kesilen kaydının bir dosyası yerinde yok: ") +
                   shownName(QDir::toNativeSeparators(save.missing.join(QStringLiteral(", ")))) +
                   QStringLiteral(". Hiçbir dosya değiştirilmedi; kayıt günlüğü ve kaydın dosyaları korunuyor.") +
                   restSentence(save) +
                   QStringLiteral(" Dosyayı çöküşten sonra başka bir yere aldıysanız, o adla başka bir dosya "
                                  "koymadan yerine geri koyun: programın bir sonraki açılışında kayıt ") +
                   then);
    listState(text, save);
    text.list(kNewAwayHeading, nativePaths(save.copyMayBeNew + save.newAway));
}

}  // namespace

QString interruptedSavesText(const QList<InterruptedSave>& found) {
    QList<InterruptedSave> saves = found;
    // By kind, and of one kind by the journal's name.
    std::stable_sort(saves.begin(), saves.end(), [](const InterruptedSave& a, const InterruptedSave& b) {
        return boxRank(a.kind) != boxRank(b.kind) ? boxRank(a.kind) < boxRank(b.kind)
                                                  : fileNameOf(a.journal) < fileNameOf(b.journal);
    });
    SavesText text;
    QStringList othersJournals;
    constexpr int kRefusedTold = 3;
    int refused = 0;
    for (const InterruptedSave& save : saves) {
        const QString set = shownName(save.setName.isEmpty() ? QStringLiteral("Adsız") : save.setName);
        const QString journal = shownName(fileNameOf(save.journal));
        switch (save.kind) {
        case InterruptedSave::Kind::Finished: tellFinished(text, save, set); break;
        case InterruptedSave::Kind::Undone: tellUndone(text, save, set); break;
        case InterruptedSave::Kind::Empty:
            text.paragraph(journal + QStringLiteral(" kayıt günlüğü hiçbir dosya adlandırmıyor; hiçbir dosya "
                                                    "değiştirilmedi. Günlük silindi."));
            break;
        case InterruptedSave::Kind::Refused:
            // A few told in full: a folder full of planted journals leaves the box readable.
            if (++refused > kRefusedTold)
                text.leaveOut();
            else
                tellRefused(text, save, set, journal);
            break;
        case InterruptedSave::Kind::LeftAlone: othersJournals.append(journal); break;
        case InterruptedSave::Kind::FolderAway:
        case InterruptedSave::Kind::FileAway: tellAway(text, save, set); break;
        }
    }
    // Others' journals last, in one paragraph: however many there are, the own saves are told first.
    if (othersJournals.size() == 1)
        text.paragraph(othersJournals[0] + QStringLiteral(" kayıt günlüğü başka bir kullanıcıya ait; o kullanıcının "
                                                         "programı ele alacak. Hiçbir dosya değiştirilmedi."));
    else if (othersJournals.size() > 1)
        text.paragraph(QStringLiteral("%1 kayıt günlüğü başka kullanıcılara ait; onların programları ele alacak. "
                                      "Hiçbir dosya değiştirilmedi.")
                           .arg(othersJournals.size()),
                       int(othersJournals.size()));
    return text.text();
}

void finishInterruptedSavesAndTell(const QString& folder, QWidget* owner, const QStringList& elsewhere,
                                   JournalScan* scan) {
    JournalScan own;
    const QList<InterruptedSave> saves = takeUpAll(folder, elsewhere, scan ? *scan : own);
    if (saves.isEmpty()) return;
    bool clean = true;
    for (const InterruptedSave& save : saves)
        clean = clean && save.kind == InterruptedSave::Kind::Finished && save.keptOld.isEmpty() &&
                save.changedElsewhere.isEmpty() && save.swapped.isEmpty() && save.newInWork.isEmpty();
    platform::MessageService::current().show(
        {owner, QStringLiteral("Uyarı..."), interruptedSavesText(saves),
         clean ? platform::mb::IconInformation : platform::mb::IconExclamation});
    // Once told: a start cut short while the box was up takes the journals up again and tells it again.
    forget(saves);
}
