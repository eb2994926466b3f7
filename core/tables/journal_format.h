#pragma once
// The text of a save's journal (core/tables/save_journal.h): what a save writes into it, how a start reads it
// back, and what a journal may name. Nothing here touches a file but to read the digest or stamp of one.
//
// A journal is lines of text: the header "FEEDSUITE-KAYDET <version>", "set <set file>", one "file <label> <file> <work file> <kept file>
// <old digest> <new digest> <identity>" per file (paths and labels percent-encoded, "-" for none), and last
// "tamam <number of files>", which makes it complete. After its last line stand notes, which a reader that does
// not know them passes over: the time of the save ("zaman <seconds>.<nanoseconds>", written with the last line)
// and what a start appends ("uzakta <n>"), a save that failed ("basarisiz", "geri <n>"), one that takes over earlier
// records for the files it covers ("onceki", "onceki-dosya", "onceki-kapsar"; below) and what such a save appends to
// an earlier record ("sonra <n> <rest>"), or a later save of the whole set that ended the journal ("butun-kayit",
// "butun"; below).
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace savejournal {

// The first word of every journal's header, and the version of the format. The number changes only when what a
// reader must understand changes, so that a program that reads a version finishes every journal written under
// it: a note after the last line, which every reader passes over, takes none. 1 was written without the identity
// of the files, then with three and with five numbers of it; its readers pass over whatever follows the last
// line, and their header check takes "FEEDSUITE-KAYDET 1" alone. This program writes 1 (kJournalVersion). 2 was
// written for a while over the very lines of 1, which the readers of 1 refused; it is read as 1. A start reads
// every version up to kNewestJournalVersionRead alike; a higher one is a newer program's.
inline const QByteArray kHeaderWord = "FEEDSUITE-KAYDET";
inline constexpr int kJournalVersion = 1;
inline constexpr int kNewestJournalVersionRead = 2;
inline constexpr char kJournalSuffixText[] = ".kaydet-gunlugu";
inline const QString kJournalSuffix = QLatin1String(kJournalSuffixText);
// A path or digest a journal records as none.
inline const QString kNone = QStringLiteral("-");

// The SHA-256 digest (hex) of bytes.
QString digestOf(const QByteArray& bytes);
// The digest of the file a journal names, read through the opened file: kNone when there is none, empty
// when it is not a regular file or cannot be read.
QString namedFileDigest(const QString& path);

QString fileNameOf(const QString& path);
// A path as the journal writes it: absolute, without "." or "..".
QString journalPathOf(const QString& path);
bool hasSuffix(const QString& path, const QString& suffix);
// A work or kept file that a journal may name: "<file>.tmpXXXXXX" beside the file.
bool isWorkFileOf(const QString& workFile, const QString& target);
QByteArray encoded(const QString& text);
QString decoded(const QByteArray& text);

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
    // When the save made the journal complete, in nanoseconds since 1970 (UTC), as its note after the last line
    // records it ("zaman <seconds>.<nanoseconds>"); 0: not recorded (an incomplete journal, an earlier version's,
    // or the note cut short).
    qint64 savedAt = 0;
    // The save that wrote it failed and kept it for the next start ("basarisiz"; no program ended), having put back
    // itself the files at these places ("geri <n>").
    bool failed = false;
    QSet<qsizetype> putBack;
    // Earlier records of this process's failed saves that this save takes over for the files it covers (those it
    // writes, and those of its scope it left because they held what it would write), noted with its last line: their
    // journals ("onceki <journal> <recordDigest>"), the work and kept files they left then of the files it covers
    // ("onceki-dosya <the file it is of> <file> <device>:<inode>"), and each file of such a record it covers
    // ("onceki-kapsar <journal> <n> <rest>": the n-th file of that journal, and what that record's box said the next
    // start does with the files no later save covers). Once this save is finished, those files of those records
    // describe no save anyone needs: the user's last save wins.
    struct Earlier {
        QString journal;
        QByteArray record;
    };
    QList<Earlier> earlier;
    struct EarlierFile {
        QString target, path;
        quint64 device = 0, inode = 0;
    };
    QList<EarlierFile> earlierFiles;
    // What the next start does with the files of a record that no later save covers, as its box said: finishes the
    // save (they take its new contents) or undoes it; Unknown: as the journal alone tells (not noted).
    enum class Rest { Unknown, Finish, Undo };
    struct EarlierCover {
        QString journal;
        qsizetype file = 0;
        Rest rest = Rest::Unknown;
    };
    QList<EarlierCover> earlierCovers;
    // The files (their places in `files`) that a later save of the user covered ("sonra <n> <rest>", appended by that
    // save once its files were in place, or by the start that finished it): a start leaves each as it stands, and
    // does with the others what `rest` says.
    QMap<qsizetype, Rest> laterSaved;
    // What the notes say of the files no later save covered (Unknown: nothing, or no file covered).
    Rest restOfLaterSaved() const;
};

// The journal's lines up to its last, as a save writes them.
QByteArray journalBody(const QString& setPath, const QList<JournalFile>& files);
// What a save writes last, in one piece: its last line, and the note of the time it writes it (now).
QByteArray journalMark(qsizetype count);
// The note of the time of a save (`savedAt`, nanoseconds since 1970), on a line of its own.
QByteArray savedAtNote(qint64 savedAt);
// The time now as the notes record it: nanoseconds since 1970 (UTC).
qint64 nowInNanoseconds();
// What tells a journal apart from every other (a copy of it records the same): its lines up to its last, without
// the notes after it.
QByteArray journalRecord(const Journal& journal);
// Its digest (SHA-256, hex), by which a later journal names it.
QByteArray recordDigest(const Journal& journal);
// The notes of a save that failed and keeps its journal: "basarisiz", and "geri <n>" for each file it put back.
QByteArray failedNotes(const QList<qsizetype>& putBack);
// The notes of a save that takes over earlier records for the files it covers, written with its last line.
QByteArray earlierNotes(const QList<Journal::Earlier>& earlier, const QList<Journal::EarlierFile>& files,
                        const QList<Journal::EarlierCover>& covers = {});
// The notes a later save appends to an earlier record for the files it covers (their places in its `files`), with
// what the next start does with the rest.
QByteArray laterSavedNotes(const QList<qsizetype>& files, Journal::Rest rest);

// A file's inode and stamp, the stamp in nanoseconds: when it was made where the file system tells it, else
// when its contents last changed (neither changes by a second name given, as a link tree of a backup gives).
// Another file put under its name since, even one given its freed inode number, has another stamp. Zeros: it
// cannot be looked at.
struct FileStamp {
    quint64 inode = 0, stamp = 0;
};
FileStamp fileStampOf(int folder, const QByteArray& name);

// A start's note after the last line: "uzakta <n>", the n-th file's copy taken away holds the new contents.
inline const QByteArray kAwayNote = "uzakta ";
// The save's note of its time after the last line: "zaman <seconds>.<nine digits of nanoseconds>".
inline const QByteArray kSavedAtNote = "zaman ";
// A failed save's notes, and those of the earlier records a save supersedes (above).
inline const QByteArray kFailedNote = "basarisiz";
inline const QByteArray kPutBackNote = "geri ";
inline const QByteArray kEarlierNote = "onceki ";
inline const QByteArray kEarlierFileNote = "onceki-dosya ";
inline const QByteArray kEarlierCoverNote = "onceki-kapsar ";
// A note a later save appends to an earlier record: "sonra <n> <rest>", the n-th file covered by that save, `rest`
// "tamamla" (the rest finished) or "geri" (undone).
inline const QByteArray kLaterSavedNote = "sonra ";

// A later save of the journal's whole set in this program (core/tables/whole_save_notes.h), made after the program told
// the journal as one whose set may be half new: written before its renames, what every file of the set holds once it
// ends ("butun-kayit <seconds>.<nanoseconds> <n> <file> <digest>..."), and once it ended with every file in place, its
// end ("butun <seconds>.<nanoseconds>"). Appended to a complete journal after its last line, to a damaged one at its
// end: every reader of any version passes over them there (readableLinesOf as well).
inline const QByteArray kWholeSaveAheadNote = "butun-kayit ";
inline const QByteArray kWholeSaveNote = "butun ";
struct WholeSaveFile {
    QString path;    // a file of the set (the set file, a formula), as a journal writes paths
    QString digest;  // what it holds once the save ends
};
// The note written before the renames of a whole save begun at `at` (nanoseconds since 1970), and its end's.
QByteArray wholeSaveAheadNote(qint64 at, const QList<WholeSaveFile>& files);
QByteArray wholeSaveNote(qint64 at);
// When the user's own later save of the whole set ended the journal read as `bytes`, in nanoseconds since 1970: the
// time its end note records, else that of a note written before its renames every file of which holds now what it
// records (the save ended, but before its end was noted: a kill, or a start that finished its own journal); nullopt
// where none did. A note cut short or damaged is passed over.
std::optional<qint64> wholeSaveEndedAt(const QByteArray& bytes);

// The bytes without the UTF-8 byte-order mark an editor may put before them.
QByteArray withoutByteOrderMark(const QByteArray& bytes);
// The version of the format in a journal's header ("FEEDSUITE-KAYDET <version>", after a byte-order mark, the
// line ended or not); nullopt when its first line is no journal's header.
std::optional<int> journalVersionOf(const QByteArray& bytes);
// Reads a journal of a version up to kNewestJournalVersionRead; nullopt when it is not one as a save writes it (one
// of a newer version included: journalVersionOf tells it apart).
std::optional<Journal> parseJournal(const QByteArray& bytes);

// What the lines of a journal that parseJournal refuses (a line damaged by a disk or an editor) still tell, each
// line that is not as a save writes it passed over: its set file and the files of its whole file lines, `complete`
// only where its last line follows them and counts just those (no file line lost). nullopt where no set or file
// line can be read, or it is a newer program's.
std::optional<Journal> readableLinesOf(const QByteArray& bytes);

// Why a journal names something no save of a set writes (empty: it names only what a save writes).
QString namingRefusal(const Journal& journal, const QString& dataFolder);

// What every journal begins with, of any version, after a byte-order mark an editor may have put before it: what
// a file under another name must begin with to be taken for one.
QByteArray journalBeginning();
// Whether bytes begin so.
bool beginsAsJournal(const QByteArray& bytes);

}  // namespace savejournal
