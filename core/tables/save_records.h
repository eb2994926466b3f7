#pragma once
// The records that failed saves of this process keep for the next start, and how each ends: one unit below the
// save of several files (core/tables/group_save.h), which keeps a record and takes it over, and the take-up at a
// start (core/tables/journal_takeup.h), which ends it on a journal's proof.
//
// A save that fails and keeps its journal with every kept and work file (GroupReplace::journalKept) leaves a
// record; this process holds its work and kept files from that save on (keepRecord) until:
//   - a later save of this process covers files the record names (coverRecord): the files that save writes, and
//     those of its scope it leaves because they already hold what it would write. For those the user's last save
//     wins. Once that save's files are in place ("retire"), the record's journal, while still the record noted,
//     gets a note per file covered ("sonra <n> <rest>", appended after its last line and flushed: the record digest
//     is of the lines up to the last, so it stays the same record), then ("retire files") the record's work and
//     kept files of those files go. The next start leaves the files covered as they stand and does with the others
//     what the record's box said (`rest`: finish the save or undo it). A save that, with those covered before,
//     covers every file the record names retires it whole: its journal goes (still the record noted), then all its
//     work and kept files. Where the note (or the journal's removal) fails, nothing of the record goes and the later
//     save keeps its own journal, whose next start does the same;
//   - a start or the opening of a set takes its journal up (letGoOfKeptRecord): the take-up deals with its files;
//   - the program ends: nothing goes; the next start takes the journal up.
// A start that finishes a later save's journal ends the records that journal notes on its proof
// (coverEarlierOnProof): the same notes, or the whole retirement, then the work and kept files of the files covered
// unlinked on the later journal read whole (RemovalPermit, core/tables/removal_permit.h).
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "core/tables/journal_format.h"
#include "core/tables/work_files.h"

class JournalProof;

namespace saverecords {

// A system error a test gives a step in place of the system's answer ("remove <file name>", "note <journal name>";
// 0: the system answers).
using Fault = std::function<int(const QString& step)>;

// A record a failed save of this process kept for the next start (its journal, with its work and kept files).
struct KeptRecord {
    QString journal;
    struct stat made {};      // the journal as its save made it
    QByteArray record;        // recordDigest of what it records
    QString setPath;
    QStringList targets;      // its files, by their places in the journal
    QStringList labels;       // how the boxes name them
    // Its work and kept files, each with the file it is of, held from its save on.
    QList<std::pair<QString, HeldWorkFile>> held;
    bool finishes = false;    // what the next start does with the files no later save covers: finish (else undo)
    QSet<qsizetype> covered;  // its files a later save of this process covered (its journal noted so)
    bool journalRetired = false;  // its journal is gone by a later save's retirement; its files go next

    // Whether its journal still stands as its save made it.
    bool stands() const;
    // Its files (places) among `targets`.
    QList<qsizetype> filesAmong(const QStringList& targets) const;
    // Whether any of its work or kept files held still stands under its name.
    bool holdsAny() const;
    savejournal::Journal::Rest rest() const {
        return finishes ? savejournal::Journal::Rest::Finish : savejournal::Journal::Rest::Undo;
    }
};

// The record kept, held by this process until a later save or a start ends it.
void keepRecord(KeptRecord record);
// The records kept of which any file is among `targets` (a record another start took up, or the user removed, is
// no longer this process's: let go first), taken out of the keeping.
std::vector<KeptRecord> takeRecordsNaming(const QStringList& targets);
// Records taken out kept again, before the others.
void keepAgain(std::vector<KeptRecord> records);

// A file this process made and holds (`file`: a save's own, or a record's), removed; false (with the system's
// reason) where it still stands.
bool removeHeldFile(const HeldWorkFile& file, const Fault& fault, QString* why);

// The files `files` (places) of `record` covered by a later save whose files are in place, told `step` ("retire",
// "retire files") before each step: the journal marked for them, or gone where every file it names is covered now,
// then its work and kept files of the files covered. False where that save's journal must stay for the next start:
// the note or the removal of the journal failed, or a file of a record retired whole still stands.
bool coverRecord(KeptRecord& record, const QList<qsizetype>& files, const Fault& fault,
                 const std::function<void(const QString&)>& step);

// What became of the earlier records a later save's journal notes, ended on its proof.
struct EarlierEnd {
    QStringList retired;  // journals retired whole: every file they named is covered
    QStringList marked;   // journals noted for the files covered; they stand for the rest
    QStringList kept;     // journals that could be neither: the later journal stays for the next start
};
// The earlier records that the journal read as `later` notes (its save finished whole) covered: each journal still
// the record noted is marked for the files covered or, where with those noted before every file it names is
// covered, removed (let go of by this process first); then their work and kept files of the files covered are
// unlinked on `later`'s proof.
EarlierEnd coverEarlierOnProof(const JournalProof& later);

}  // namespace saverecords

// The record of a failed save of this process whose journal (its device and inode) a start or an opening of a set
// takes up: let go, its files no longer held, so that the take-up and the clean-up deal with them as with any
// other save's.
void letGoOfKeptRecord(quint64 device, quint64 inode);
// For tests: the records this process's failed saves kept are let go (not removed), as at the program's end.
void forgetKeptSaveRecords();
