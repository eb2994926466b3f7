#pragma once
// The text of a save's journal (core/tables/save_journal.h): what a save writes into it, how a start reads it
// back, and what a journal may name. Nothing here touches a file but to read the digest or stamp of one.
//
// A journal is lines of text: the header, "set <set file>", one "file <label> <file> <work file> <kept file>
// <old digest> <new digest> <identity>" per file (paths and labels percent-encoded, "-" for none), and last
// "tamam <number of files>", which makes it complete. After its last line a start may append notes
// ("uzakta <n>").
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace savejournal {

inline const QByteArray kHeader = "FEEDSUITE-KAYDET 1";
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
};

// The journal's lines up to its last, as a save writes them.
QByteArray journalBody(const QString& setPath, const QList<JournalFile>& files);
// Its last line.
QByteArray journalMark(qsizetype count);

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

// Reads a journal; nullopt when it is not one as a save writes it.
std::optional<Journal> parseJournal(const QByteArray& bytes);

// Why a journal names something no save of a set writes (empty: it names only what a save writes).
QString namingRefusal(const Journal& journal, const QString& dataFolder);

// The first line of every journal, without its line ending ("\n", or "\r\n" after an editor): what a file under
// another name must begin with to be taken for one.
QByteArray journalBeginning();

}  // namespace savejournal
