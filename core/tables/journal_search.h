#pragma once
// The search for a save's journals (core/tables/save_journal.h): the files of a folder that may be journals,
// read once per start, and the work and kept files the journals found name.
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include <sys/stat.h>

#include "core/tables/journal_checks.h"
#include "core/tables/journal_format.h"

// What one start (or one opening of a set) has read of the files that may be journals, handed to each of its
// steps (the journals taken up, the clean-up after them): each file is read at most once as long as it stays
// as it is (its identity, size and modification time), and only a file that can be a journal is opened: one
// under a journal's name or set aside under one, or a file under another name that can matter (below); a file
// whose first bytes were found no journal's is not opened again in the same run while it stays as it is (its
// change time too). A step given none reads with a scan of its own.
//
// A journal under another name (renamed, given a report's name, or in the user root or the program folder) matters only
// where a file it names stands that a start of this user may move: its work and kept files, of the forms of work files
// (core/tables/work_files.h), but another user's (platform/file_owner.h), which no start of this user moves, and one
// the trash refuses as the system tells it before anything moves (platform::knownRefusal), which the clean-up after the
// scan tells as refused without trying it (JournalledFiles::trashRefusal). So such files are looked for only while such
// a leftover stands in a folder the steps search (the folders where journals are looked for and those the steps clean,
// searchLeftoversIn), and of them only a regular file of a journal's size whose name is none of the program's data
// files (.PKD, .PCK, .DBF, .CDX; a report beside a formula is one). The search is bounded by time while every leftover
// is explained: of those files only one last changed no earlier than the oldest leftover is opened (a journal is
// written after every file it names took its contents: a work file is built, a kept file is the old file itself, before
// the journal). A leftover that no journal the bounded search finds names, and that no other open holds (a save in
// progress holds its own), is one a clean-up would move to the trash: then every step of the scan searches every folder
// where journals are looked for (searchJournalsIn) whole, whatever the files' times (a journal copied with its time
// from an older copy, restored from a backup; leftovers given newer times by a sync). Such a file is read no further
// than its first bytes unless they are a journal's, and a file passed over is not looked at again by a later step of
// the scan.
class JournalScan {
public:
    JournalScan();
    ~JournalScan();
    JournalScan(const JournalScan&) = delete;
    JournalScan& operator=(const JournalScan&) = delete;
    struct Cache;
    Cache& cache() { return *cache_; }
    // A journal (its device and inode) that the take-up of this scan has done with: it goes once told, and the
    // clean-up after it takes what it named for leftovers.
    void doneWith(quint64 device, quint64 inode);
    bool isDoneWith(quint64 device, quint64 inode) const;
    // Folders where a file of the forms of work files makes a journal under another name matter (above); each is
    // listed once per scan.
    void searchLeftoversIn(const QStringList& folders);
    // Folders where journals are looked for (each step lists its own too): those searched whole where a leftover is
    // not explained. They are searched for leftovers as well.
    void searchJournalsIn(const QStringList& folders);
    // The modification time (nanoseconds since 1970) from which a file under another name is opened: nullopt where no
    // leftover that a start of this user may move stands in the folders searched for leftovers (none is opened); the
    // oldest of them, less what a coarse clock may round, while every one is explained (above); else the earliest time
    // there is (every such file is opened). Decided once per scan, before its first use, by the bounded search of the
    // folders where journals are looked for; again where a folder searched for leftovers is added after a bounded
    // answer.
    std::optional<qint64> renamedSince();

private:
    std::unique_ptr<Cache> cache_;
};

// For benchmarks: the start as it was before the search for journals under changed names and outside the
// data folder (off: only the journals' own names are looked for).
void setRenamedJournalSearch(bool on);
// For benchmarks: the search as it was before a leftover that no start of this user moves (another user's, one the
// trash refuses) was passed over (off: it bounds the search, and makes it whole where no journal found names it).
void setUnmovedLeftoversPassedOver(bool on);
// The files this run found to be no journal forgotten, as at the start of a run (for benchmarks: a start is the
// first search of its run; the opening of a set after it opens no file found so again while it stays as it is).
void forgetFilesSearched();

// The folders of `programState()` where journals are looked for: the data folder, where saves write them and
// starts take them up, and the user root above it and the program folder, where a journal moved out of the
// data folder is told (as one under a changed name is) and keeps its files from every clean-up.
QString programJournalFolder();
QStringList programJournalFoldersElsewhere();

// Whether a file name is that of a save's journal.
bool isSaveJournalName(const QString& fileName);

// What the journals in the folders looked into name, for the clean-ups (core/tables/removal_permit.h) and the
// first start's copy of the default data: the work and kept files of every journal whose names can be read,
// the user's and another user's, those waiting for their folder, those moved aside as refused and those under a
// changed name (but the journals the take-up of the same scan has done with, which go once told: of those only
// the files their saves wrote, below). No clean-up
// removes or moves them: they are recognised by what they are, wherever their folder is reached (at the path
// recorded, or at another mount point), by their identity (device and inode, as recorded and as the recorded
// path leads now) and by their name. And the journals whose names cannot be known (one under a journal's name,
// or one under another name that begins as a journal, that cannot be opened, read or parsed, or whose version
// is newer than this program's): while one is there, every such file may be one it names.
class JournalledFiles {
public:
    // Whether the file `fileName`, looked at (lstat) as `file`, is one of them.
    bool names(const QString& fileName, const struct stat& file) const;
    void add(const QString& path, quint64 device, quint64 inode);
    // The files the journals' saves rewrite (the set file and the formulas, as recorded) and the set file each
    // names, written or not, each with the journals that name it; of the journals done with too, until they go: no
    // default data is copied in their place.
    bool namesTarget(const QString& path) const;
    void addTarget(const QString& path, const QString& journal);
    // Whether every journal found could be read and its names known, and those that could not (with what of each
    // could be read: its bytes, empty where none could).
    bool allKnown() const { return unknown_.isEmpty(); }
    const QStringList& unknownJournals() const { return unknown_; }
    void addUnknown(const QString& journal, const QByteArray& bytes = {});
    // The journals that may name the set or formula file at `path` as one their save writes (none: no journal
    // can touch it, and the first start may copy a shipped file there): those that name it, and of those whose
    // names cannot be known, every one where a file of the forms of work files of its name (core/tables/work_files.h:
    // "<name>.tmpXXXXXX", ".<name>.XXXXXX"...) stands beside it, and each whose bytes hold its path (percent-encoded
    // as a journal writes it, or as typed). A save keeps or builds each file it writes beside it under such a name
    // until it is done, so a file beside which none stands is none a cut save was writing; only a file it made and
    // that was taken away since, or the set file a save of formulas alone names without writing it, is known by the
    // journal's bytes alone. A brand-new data folder has no file beside which one stands. Files of other kinds: none
    // (a save writes set and formula files only).
    QStringList journalsThatMayName(const QString& path) const;
    // The system's error by which the trash refuses the leftover looked at as `file`, as the scan that built these
    // found it before anything moved (JournalScan: such a leftover does not make the search whole); 0 for any other.
    // The clean-up tells it as refused and does not try it: the search was not made whole for it.
    int trashRefusal(const struct stat& file) const;

private:
    friend JournalledFiles journalledFiles(const QStringList& folders, JournalScan* scan);
    QMap<QPair<quint64, quint64>, int> trashRefusals_;
    QSet<QString> names_;
    QSet<QPair<quint64, quint64>> identities_;
    QMap<QString, QStringList> targets_;
    QStringList unknown_;
    QMap<QString, QByteArray> unknownBytes_;
    mutable QMap<QString, QStringList> leftoversOfFolder_;  // folder -> names of the forms of work files there
};
// Those of the journals in the folders (each folder looked into once, each file read through `scan`). Built once
// per scan for the same folders while its take-up has done with no other journal (the first start's copy of the
// default data and the clean-up after it share them).
JournalledFiles journalledFiles(const QStringList& folders, JournalScan* scan = nullptr);

namespace savejournal {

// The set a journal belongs to, from the journal's own name (".<set file name>.XXXXXX.kaydet-gunlugu", set aside
// as refused or not).
QString setNameOfJournal(const QString& journal);
// Whether a file name is that of a file moved aside as refused ("<name>.reddedildi[N]"), whatever its name was.
bool isMovedAsideName(const QString& fileName);
// Whether it is that of a journal moved aside so under its own name ("<journal>.reddedildi[N]").
bool isMovedAsideJournalName(const QString& fileName);
// Whether a name may be of the forms of work files (isLeftoverWorkFile, core/tables/work_files.h): every form holds
// the kind of its file between dots (".PKD.", ".DBF." ...). A look at the bytes only, to pass over the names of a
// folder of thousands of formulas without the forms' patterns.
bool mayBeWorkFileName(const char* name);
// The search for journals under changed names (on but for benchmarks: setRenamedJournalSearch).
bool& renamedJournalSearch();

// A file of a folder that may be a journal, as one listing of the folder looked at it (lstat).
struct JournalEntry {
    QString path;
    QString name;
    struct stat st {};
    bool looked = false;  // false: it could not be looked at

    bool regular() const { return looked && S_ISREG(st.st_mode); }
};

using FileIdentityKey = QPair<quint64, quint64>;  // device, inode

FileIdentityKey identityOf(const struct stat& st);

// The entries of a folder that may be journals, from one listing of it: those with a journal's name (any kind
// of file, anyone's; the newest first, the order in which a start takes them up), those with the name of a
// journal moved aside as refused, and, while the search for journals under changed names is on, the regular
// files of a journal's size under any other name but a data file's (by name) that begin as a journal does (read
// through `scan`, which keeps them). The files of a journal's name are only looked at.
struct JournalListing {
    QList<JournalEntry> named, movedAside, otherNamed;
};
JournalListing listJournals(const QString& folder, JournalScan& scan);

// A file that may be a journal read through the scan: at most once as long as it stays as it is (its identity,
// size and modification time), answered as readJournalFile answers for `anyOwner`. With `beginning`, a file
// that does not begin as a journal is read no further than its first line (Foreign).
JournalRead scannedRead(JournalScan& scan, const QString& path, bool anyOwner, bool beginning = false);

// The journal's name offered to a journal of the set `setName` found under a changed name or outside the data
// folder (".<set>.XXXXXX.kaydet-gunlugu"), its six letters and digits drawn from what the journal records (its
// lines up to the last, not the notes a start appends): another journal, found in this start or a later one,
// is offered another name, so that the user giving each the name its box offered never puts one journal in
// the place of another. Passed over: a name a file of the folder has, or this start offered already
// (`offered`, to which it is added; a journal and its copy record the same). Empty when none is free.
QString freeJournalName(const QString& folder, const QString& setName, const Journal& journal, QSet<QString>* offered);

// A journal the save wrote: a file of the user (read by readJournalFile), readable and writable by its owner
// only, of any number of names. Only the user or root can give such a file another name (a link tree of a
// backup, `cp -al`), so it is the user's own save whatever its names.
bool isOwnJournal(const JournalRead& read);

// The work and kept files of a journal that no clean-up removes: those of the form a save writes
// ("<file>.tmpXXXXXX" beside its file), each with the identity recorded for it.
struct SparedFile {
    QString path;
    quint64 device = 0, inode = 0;
};
QList<SparedFile> sparedFilesOf(const Journal& journal);
// The files a journal read as `bytes` (parsed as `journal`) keeps from every clean-up: the work and kept files
// it names; where it cannot be parsed (damaged, cut in a line before its last, or written by another program),
// every file whose path stands in its bytes, as a journal writes paths: each word between blanks, line breaks
// and zeros, decoded, that is an absolute path (no identity recorded).
QList<SparedFile> sparedFilesOf(const QByteArray& bytes, const std::optional<Journal>& journal);

// A journal larger than the limit whose last line ("tamam <n>") lies within its first kJournalSizeLimit bytes: its
// lines up to the last decide what it is, whatever follows (core/tables/journal_format.h), so its names are known
// from them; nullopt for any other (it cannot be read, or its last line lies beyond).
std::optional<Journal> journalWithinLimit(const QString& path);

// The folders of `others` but `folder` itself (by their canonical paths), each once.
QStringList otherFolders(const QString& folder, const QStringList& others);

}  // namespace savejournal
