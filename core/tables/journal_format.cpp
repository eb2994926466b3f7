#include "core/tables/journal_format.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/tables/file_calls.h"
#include "core/tables/journal_checks.h"
#include "platform/same_file.h"
#include "platform/work_file_names.h"

namespace savejournal {

using tablefiles::native;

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
           platform::isLeftoverWorkFile(name);
}

QByteArray encoded(const QString& text) { return text.toUtf8().toPercentEncoding(); }
QString decoded(const QByteArray& text) { return QString::fromUtf8(QByteArray::fromPercentEncoding(text)); }

QByteArray journalBody(const QString& setPath, const QList<JournalFile>& files) {
    QByteArray body = kHeaderWord + ' ' + QByteArray::number(kJournalVersion) + '\n';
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

FileStamp fileStampOf(int folder, const QByteArray& name) {
    struct statx looked {};
    if (::statx(folder, name.constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME | STATX_MTIME, &looked) != 0)
        return {};
    const struct statx_timestamp& t = (looked.stx_mask & STATX_BTIME) ? looked.stx_btime : looked.stx_mtime;
    return {quint64(looked.stx_ino), quint64(t.tv_sec) * 1000000000ULL + quint64(t.tv_nsec)};
}

namespace {

QByteArray lastLine(qsizetype count) { return "tamam " + QByteArray::number(count) + '\n'; }

bool allDigits(const QByteArray& text) {
    return std::all_of(text.cbegin(), text.cend(), [](char c) { return c >= '0' && c <= '9'; });
}

// The time a note records ("zaman <seconds>.<nine digits>"); 0 for a line that is no such note, or one cut short
// (a fraction of fewer digits).
qint64 savedAtOfNote(const QByteArray& line) {
    if (!line.startsWith(kSavedAtNote)) return 0;
    const QList<QByteArray> parts = line.mid(kSavedAtNote.size()).split('.');
    if (parts.size() != 2 || parts[0].isEmpty() || parts[0].size() > 10 || parts[1].size() != 9 ||
        !allDigits(parts[0]) || !allDigits(parts[1]))
        return 0;
    return parts[0].toLongLong() * 1000000000LL + parts[1].toLongLong();
}

// A time in a note: "<seconds>.<nine digits of nanoseconds>".
QByteArray timeField(qint64 at) {
    return QByteArray::number(at / 1000000000LL) + '.' + QByteArray::number(at % 1000000000LL).rightJustified(9, '0');
}

}  // namespace

QByteArray savedAtNote(qint64 savedAt) { return kSavedAtNote + timeField(savedAt) + '\n'; }

qint64 nowInNanoseconds() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The last line and the time, in one write: a reader of any version passes over the note after the last line.
QByteArray journalMark(qsizetype count) { return lastLine(count) + savedAtNote(nowInNanoseconds()); }

QByteArray journalRecord(const Journal& journal) {
    return journalBody(journal.setPath, journal.files) +
           (journal.complete ? lastLine(journal.files.size()) : QByteArray());
}

QByteArray recordDigest(const Journal& journal) {
    return QCryptographicHash::hash(journalRecord(journal), QCryptographicHash::Sha256).toHex();
}

QByteArray failedNotes(const QList<qsizetype>& putBack) {
    QByteArray notes = kFailedNote + '\n';
    for (const qsizetype n : putBack) notes += kPutBackNote + QByteArray::number(n) + '\n';
    return notes;
}

namespace {

const QByteArray kRestFinished = "tamamla";
const QByteArray kRestUndone = "geri";

QByteArray restWord(Journal::Rest rest) { return rest == Journal::Rest::Finish ? kRestFinished : kRestUndone; }

// The rest a note's last word tells; nullopt for a word that is none.
std::optional<Journal::Rest> restOfWord(const QByteArray& word) {
    if (word == kRestFinished) return Journal::Rest::Finish;
    if (word == kRestUndone) return Journal::Rest::Undo;
    return std::nullopt;
}

}  // namespace

QByteArray earlierNotes(const QList<Journal::Earlier>& earlier, const QList<Journal::EarlierFile>& files,
                        const QList<Journal::EarlierCover>& covers) {
    QByteArray notes;
    for (const Journal::Earlier& e : earlier) notes += kEarlierNote + encoded(e.journal) + ' ' + e.record + '\n';
    for (const Journal::EarlierFile& f : files)
        notes += kEarlierFileNote + encoded(f.target) + ' ' + encoded(f.path) + ' ' + QByteArray::number(f.device) + ':' +
                 QByteArray::number(f.inode) + '\n';
    for (const Journal::EarlierCover& c : covers)
        notes += kEarlierCoverNote + encoded(c.journal) + ' ' + QByteArray::number(c.file) + ' ' + restWord(c.rest) + '\n';
    return notes;
}

QByteArray wholeSaveAheadNote(qint64 at, const QList<WholeSaveFile>& files) {
    QByteArray note = kWholeSaveAheadNote + timeField(at) + ' ' + QByteArray::number(files.size());
    for (const WholeSaveFile& f : files) note += ' ' + encoded(f.path) + ' ' + f.digest.toLatin1();
    return note + '\n';
}

QByteArray wholeSaveNote(qint64 at) { return kWholeSaveNote + timeField(at) + '\n'; }

QByteArray laterSavedNotes(const QList<qsizetype>& files, Journal::Rest rest) {
    QByteArray notes;
    for (const qsizetype n : files)
        notes += kLaterSavedNote + QByteArray::number(n) +
                 (rest == Journal::Rest::Unknown ? QByteArray() : ' ' + restWord(rest)) + '\n';
    return notes;
}

Journal::Rest Journal::restOfLaterSaved() const {
    for (const Rest rest : laterSaved)
        if (rest != Rest::Unknown) return rest;
    return Rest::Unknown;
}

// The file a note "<prefix><n>" names (its place, below `files`); nullopt for a line that is no such note.
std::optional<qsizetype> fileNoteOf(const QByteArray& line, const QByteArray& prefix, qsizetype files) {
    if (!line.startsWith(prefix)) return std::nullopt;
    const QByteArray number = line.mid(prefix.size());
    // Digits only: no sign, no blank (a journal is input another user or program may have written).
    if (number.isEmpty() || !allDigits(number)) return std::nullopt;
    bool ok = false;
    const qsizetype n = number.toLongLong(&ok);
    if (!ok || n >= files) return std::nullopt;
    return n;
}

bool isDigest(const QByteArray& text) {
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{64}$"));
    return form.match(QString::fromLatin1(text)).hasMatch();
}

// A note of the earlier records a save takes over (kEarlierNote, kEarlierFileNote, kEarlierCoverNote) read into the
// journal; a line that is none, or one damaged, is passed over.
void readEarlierNote(const QByteArray& line, Journal* journal) {
    const QList<QByteArray> fields = line.split(' ');
    if (line.startsWith(kEarlierNote) && fields.size() == 3 && isDigest(fields[2])) {
        const QString path = decoded(fields[1]);
        if (QFileInfo(path).isAbsolute()) journal->earlier.append({path, fields[2]});
        return;
    }
    if (line.startsWith(kEarlierCoverNote) && fields.size() == 4) {
        const QString path = decoded(fields[1]);
        const std::optional<Journal::Rest> rest = restOfWord(fields[3]);
        bool ok = false;
        const qsizetype n = allDigits(fields[2]) && !fields[2].isEmpty() ? fields[2].toLongLong(&ok) : -1;
        if (ok && rest && QFileInfo(path).isAbsolute()) journal->earlierCovers.append({path, n, *rest});
        return;
    }
    if (!line.startsWith(kEarlierFileNote) || fields.size() != 4) return;
    Journal::EarlierFile f{decoded(fields[1]), decoded(fields[2])};
    const QList<QByteArray> identity = fields[3].split(':');
    bool device = false, inode = false;
    if (identity.size() != 2 || !allDigits(identity[0]) || !allDigits(identity[1])) return;
    f.device = identity[0].toULongLong(&device);
    f.inode = identity[1].toULongLong(&inode);
    if (device && inode && isWorkFileOf(f.path, f.target)) journal->earlierFiles.append(f);
}

std::optional<qint64> wholeSaveEndedAt(const QByteArray& bytes) {
    std::optional<qint64> ended;
    const auto latest = [&ended](qint64 at) { ended = std::max(ended.value_or(0), at); };
    for (QByteArray line : withoutByteOrderMark(bytes).split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.startsWith(kWholeSaveNote)) {
            const qint64 at = savedAtOfNote(kSavedAtNote + line.mid(kWholeSaveNote.size()));
            if (at != 0) latest(at);
            continue;
        }
        if (!line.startsWith(kWholeSaveAheadNote)) continue;
        // "<time> <n>" and n pairs of a file and its digest; one cut short has fewer.
        const QList<QByteArray> fields = line.mid(kWholeSaveAheadNote.size()).split(' ');
        const qint64 at = fields.size() >= 2 ? savedAtOfNote(kSavedAtNote + fields[0]) : 0;
        bool number = false;
        const qsizetype count = fields.size() >= 2 && allDigits(fields[1]) ? fields[1].toLongLong(&number) : -1;
        if (at == 0 || !number || count < 1 || fields.size() != 2 + 2 * count) continue;
        bool holds = true;
        for (qsizetype i = 0; holds && i < count; ++i) {
            const QString path = decoded(fields[2 + 2 * i]);
            const QByteArray digest = fields[3 + 2 * i];
            holds = QFileInfo(path).isAbsolute() && isDigest(digest) && namedFileDigest(path) == QLatin1String(digest);
        }
        if (holds) latest(at);
    }
    return ended;
}

// A note a later save appended (kLaterSavedNote: "sonra <n> <rest>", the rest left out by none) read into the journal;
// a line that is none, one of no file of it, or one damaged, is passed over.
void readLaterSavedNote(const QByteArray& line, Journal* journal) {
    if (!line.startsWith(kLaterSavedNote)) return;
    const QList<QByteArray> fields = line.mid(kLaterSavedNote.size()).split(' ');
    if (fields.size() > 2) return;
    const std::optional<qsizetype> n = fileNoteOf(kLaterSavedNote + fields[0], kLaterSavedNote, journal->files.size());
    const std::optional<Journal::Rest> rest = fields.size() == 2 ? restOfWord(fields[1]) : Journal::Rest::Unknown;
    if (!n || !rest) return;
    Journal::Rest& noted = journal->laterSaved[*n];
    if (noted == Journal::Rest::Unknown) noted = *rest;
}

QByteArray withoutByteOrderMark(const QByteArray& bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
}

namespace {

// The version a whole header line names ("FEEDSUITE-KAYDET <digits>"); nullopt for any other line.
std::optional<int> headerVersion(const QByteArray& line) {
    if (!line.startsWith(kHeaderWord + ' ')) return std::nullopt;
    const QByteArray number = line.mid(kHeaderWord.size() + 1);
    if (number.isEmpty() || number.size() > 9 ||
        !std::all_of(number.cbegin(), number.cend(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int version = number.toInt();
    return version >= 1 ? std::optional<int>(version) : std::nullopt;
}

// The whole lines of a journal and what follows its last line break (a line cut short, a last line whose line
// break is missing, or nothing), each line without its "\r" ending (an editor's "\r\n").
struct JournalLines {
    QList<QByteArray> lines;
    QByteArray rest;
};
JournalLines linesOf(const QByteArray& bytes) {
    JournalLines split;
    split.lines = withoutByteOrderMark(bytes).split('\n');
    split.rest = split.lines.takeLast();
    for (QByteArray& line : split.lines)
        if (line.endsWith('\r')) line.chop(1);
    if (split.rest.endsWith('\r')) split.rest.chop(1);
    return split;
}

// The file a line records ("file <label> <file> <work file> <kept file> <old digest> <new digest> [<identity>]", split
// at its blanks); nullopt for a line that is not one as a save writes it.
std::optional<JournalFile> fileOfLine(const QList<QByteArray>& fields) {
    if (fields.first() != "file" || (fields.size() != 7 && fields.size() != 8)) return std::nullopt;
    if ((fields[5] != kNone.toLatin1() && !isDigest(fields[5])) || !isDigest(fields[6])) return std::nullopt;
    JournalFile f{decoded(fields[1]), decoded(fields[2]), decoded(fields[3]), decoded(fields[4]),
                  QString::fromLatin1(fields[5]), QString::fromLatin1(fields[6])};
    if (f.kept == kNone) f.kept.clear();
    if (fields.size() == 8 && !readIdentity(fields[7], &f)) return std::nullopt;
    return f;
}

}  // namespace

std::optional<int> journalVersionOf(const QByteArray& bytes) {
    const JournalLines split = linesOf(bytes);
    return headerVersion(split.lines.isEmpty() ? split.rest : split.lines.first());
}

// Reads a journal; nullopt when it is not one as a save writes it. A save writes the journal in one
// piece and its last line after it, so a crash leaves a journal cut after any byte: the part of a line
// after the last line break is passed over, and such a journal (no last line) is incomplete, but where that
// part is the whole last line ("tamam <count>" of exactly its files: an editor that saved it without its final
// line break). Every whole line up to the last one must be as written: the header (of a version up to this
// program's), the set, the files, and last of all "tamam <count>" (a line ending of "\r\n", and a UTF-8
// byte-order mark before the first line, as an editor may save them, read as the save wrote them). Nothing
// after the last line decides what the journal is: the notes a start appends there are read, and whatever
// else stands there (a note cut short or damaged, blank lines, the zeros a crash during an append may leave)
// is passed over. Before the last line, blank lines or zeros may only end the journal (a crash before the last
// line was flushed, when nothing was renamed yet): such a journal is incomplete.
std::optional<Journal> parseJournal(const QByteArray& bytes) {
    Journal journal;
    JournalLines split = linesOf(bytes);
    QList<QByteArray>& lines = split.lines;
    const QByteArray& cut = split.rest;
    const auto blank = [](const QByteArray& line) {
        return std::all_of(line.cbegin(), line.cend(), [](char c) { return c == '\0' || c == ' ' || c == '\t' || c == '\r'; });
    };
    if (blank(bytes)) return journal;  // empty, or zeros only: cut before its first line was flushed
    if (lines.isEmpty()) {
        // Cut in its first line, or the header alone without its line break.
        const std::optional<int> version = headerVersion(cut);
        if (version ? *version > kNewestJournalVersionRead : !journalBeginning().startsWith(cut)) return std::nullopt;
        return journal;
    }
    const std::optional<int> version = headerVersion(lines.first());
    if (!version || *version > kNewestJournalVersionRead) return std::nullopt;
    // A last line whose line break is missing is a line as any other.
    const bool lastLineUnended = cut.startsWith("tamam ");
    if (lastLineUnended) lines.append(cut);
    bool hasSet = false;
    bool blankEnd = false;  // a blank line or zeros seen: nothing but such lines may follow
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (journal.complete) {
            // After the last line: the save's time, a start's notes, and nothing else that counts.
            if (const std::optional<qsizetype> note = fileNoteOf(lines[i], kAwayNote, journal.files.size()))
                journal.newAway.insert(*note);
            if (const std::optional<qsizetype> note = fileNoteOf(lines[i], kPutBackNote, journal.files.size()))
                journal.putBack.insert(*note);
            journal.failed = journal.failed || lines[i] == kFailedNote;
            readEarlierNote(lines[i], &journal);
            readLaterSavedNote(lines[i], &journal);
            if (journal.savedAt == 0) journal.savedAt = savedAtOfNote(lines[i]);
            continue;
        }
        if (blank(lines[i])) {
            blankEnd = true;
            continue;
        }
        if (blankEnd) {
            if (lastLineUnended && i == lines.size() - 1) break;
            return std::nullopt;
        }
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.first() == "set" && fields.size() == 2 && !hasSet) {
            const QString set = decoded(fields[1]);
            journal.setPath = set == kNone ? QString() : set;
            hasSet = true;
        } else if (fields.first() == "file" && (fields.size() == 7 || fields.size() == 8) && hasSet) {
            const std::optional<JournalFile> f = fileOfLine(fields);
            if (!f) return std::nullopt;
            journal.files.append(*f);
        } else if (fields.first() == "tamam" && fields.size() == 2 && hasSet) {
            bool number = false;
            if (fields[1].toLongLong(&number) != journal.files.size() || !number) {
                // A last line cut short ("tamam 1" of "tamam 12") is passed over as any line cut short is.
                if (lastLineUnended && i == lines.size() - 1) break;
                return std::nullopt;
            }
            journal.complete = true;
        } else {
            if (lastLineUnended && i == lines.size() - 1) break;
            return std::nullopt;
        }
    }
    // The time written with the last line, whose line break an editor may have taken away; a note cut short by a
    // crash has fewer digits and is passed over.
    if (journal.complete && journal.savedAt == 0 && !lastLineUnended) journal.savedAt = savedAtOfNote(cut);
    return journal;
}

std::optional<Journal> readableLinesOf(const QByteArray& bytes) {
    if (const std::optional<int> version = journalVersionOf(bytes); version && *version > kNewestJournalVersionRead)
        return std::nullopt;
    JournalLines split = linesOf(bytes);
    split.lines.append(split.rest);
    Journal journal;
    bool hasSet = false;
    for (const QByteArray& line : split.lines) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.first() == "set" && fields.size() == 2 && !hasSet) {
            const QString set = decoded(fields[1]);
            journal.setPath = set == kNone ? QString() : set;
            hasSet = true;
        } else if (const std::optional<JournalFile> f = fileOfLine(fields)) {
            journal.files.append(*f);
        } else if (fields.first() == "tamam" && fields.size() == 2) {
            bool number = false;
            journal.complete = fields[1].toLongLong(&number) == journal.files.size() && number;
            break;
        }
    }
    if (!hasSet && journal.files.isEmpty()) return std::nullopt;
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

QByteArray journalBeginning() { return kHeaderWord + ' '; }

bool beginsAsJournal(const QByteArray& bytes) { return withoutByteOrderMark(bytes).startsWith(journalBeginning()); }

}  // namespace savejournal
