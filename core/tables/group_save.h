#pragma once
// Several files replaced as one save (a set file and the formulas written with it). The rules are
// docs/design.md "Files"; here are the steps (the journal's text: core/tables/journal_format.h).
//
// The caller builds each file's new contents in a work file beside it and flushes it (buildTableCopy,
// core/tables/table_rewrite.h). replaceFilesAsOne then, a probe told each step's name before it:
//   "lock"     takes the replacement lock of every folder involved (the journal's too), in the order of
//              their paths, and the append lock of every file, and compares each file once more with
//              what its copy was built from: a file another program replaced meanwhile stops the save
//              before anything changed (Changed names it; the caller asks and builds again);
//   "keep"     keeps every old file under a work-file name beside it (a hard link, or a flushed copy),
//              so that a failure below can put it back;
//   "journal"  writes the journal (readable and writable by its owner only) into the journal folder:
//              the set it belongs to and, per file, its label, the file, its work file, its kept file,
//              the digests of its old and new contents and the identity (device, inodes) of its work
//              and kept files;
//   "mark"     adds the journal's last line, which makes it complete, and flushes it with its folder; with it the
//              notes of the earlier records this save takes over (below): each journal that stands, the work and
//              kept files it left of the files this save covers, with their identity, and each of its files this
//              save covers with what that record's box said the next start does with the rest;
//   "rename <file>"  renames each work file over its file (permission bits kept, the folder synced);
//   "retire"   once every file is in place, each earlier record is taken over for the files this save covers
//              (core/tables/save_records.h): its journal, while it is still the record noted, is marked for them,
//              or goes where every file it names is covered now; then ("retire files") its work and kept files of
//              those files, which this process holds, go. A record that cannot be marked (or go) keeps this save's
//              journal too, so that the next start, finishing this save, does it;
//   "done"     removes the journal, then the kept files.
// A failure before the mark leaves every file as it was. A rename that fails ("rename <file>", the file left
// as it was) has the files renamed before it put back, the last renamed first:
//   "put back <file>"  its kept file renamed over it (a file the save made: removed while it is the file the
//              save put there);
//   "done"     once every file is back: the journal goes, then the kept files and the work files. A kept or work
//              file that cannot go is named in the failure's text, for the next start's clean-up. A journal that
//              cannot go stays with every kept and work file (journalKept), noted as a failed save's
//              ("basarisiz"), so that the next start undoes the save; where even the note cannot be written, the
//              next start finishes a save that renamed nothing, and the text says so.
// Where a put-back fails too, nothing goes: the complete journal and every kept and work file stay
// (journalKept), noted as a failed save's with the files it put back ("geri <n>"); the failure's text says
// which file holds what, where the other contents wait and that the next start (or opening of a set) finishes
// the save where no file went back, or undoes it whole, setting aside the new contents left
// (core/tables/journal_takeup.h), which it then does.
// A journal kept so is held by this process (its work and kept files) until later saves of its files take it over,
// above: a save covers the files it writes and those of its scope the caller hands as they stand (SaveJournal), and
// for those the user's last save wins, while the record's promise stands for every other file. A later save that
// fails too keeps both, and its text says what the next start does with each. A save that takes over a record is
// journalled even with one file.
// The journal goes only when every file is in place or back. One file alone needs neither journal nor kept file:
// "lock", then "rename". The journal lives only while its save holds the journal folder's replacement lock,
// or is left by a save that could not put its files back; so a journal found by a program that holds that lock
// belongs to a save that was cut short or failed.
#include <QList>
#include <QString>
#include <functional>

#include "core/tables/work_files.h"
#include "platform/file_identity.h"

// One file of a save: its finished work file and the file it takes the place of.
struct FileReplacement {
    QString workFile;                 // finished and flushed, in the target's folder
    // The file it takes the place of: for a file the save rewrites, the file a link leads to; for a new
    // set file, the path as chosen.
    QString target;
    platform::FileIdentity expected;  // what the target must still be (exists false: there is none)
    QString label;                    // how the box after an interrupted save names the file
    HeldWorkFile hold;                // the work file's hold (stageBeside), kept until the save is over
};

// A file of a save's scope that it does not write because it already holds what the save would write (a formula
// that holds what its object holds, the set file that holds the set): the save covers it all the same, where it
// still stands as `expected` under the save's locks.
struct StandingFile {
    QString path;                     // the file (a link followed)
    platform::FileIdentity expected;  // what it holds, as the caller knows it
};

// Where the journal of a save of several files goes, the set file it names, and the files of its scope it leaves as
// they stand.
struct SaveJournal {
    QString folder;   // the data folder, which every start looks into
    QString setPath;  // the set file of the save (empty for a set not saved yet)
    QList<StandingFile> asTheyStand = {};
};

struct GroupReplace {
    enum class Kind { Replaced, Changed, Failed };
    Kind kind = Kind::Failed;
    int changed = -1;                          // Changed: the first file that is not as expected
    platform::FileIdentity now;                // Changed: what that file has become
    QList<platform::FileIdentity> identities;  // Replaced: every file as put in place, in order
    QString errorText;                         // Failed: why, and, with journalKept, what each file holds
    // Failed where a put-back failed too, or the journal could not be removed: the save's complete journal, kept
    // with every kept and work file for the next start, which finishes or undoes the save whole. Empty: every file
    // is as it was.
    QString journalKept;
    // Failed with journalKept: the files (their places) that hold their new contents, not put back; `identities`
    // then has every file as it stands.
    QList<qsizetype> newInPlace;
};

// Puts every work file in the place of its target as one (above). The work files of a save that did
// not replace its files stay where they are, for the caller to remove (removeOwnWorkFile) or to build again,
// but where the journal is kept (journalKept): then they are the journal's, and stay; those renamed are gone;
// and where the save failed after its mark with every file back, it removed them itself.
GroupReplace replaceFilesAsOne(const QList<FileReplacement>& files, const SaveJournal& journal,
                               const std::function<void(const QString& step)>& probe = {});

// For tests: the renames of a save of several files answer as `fault` says for their step ("rename <file>",
// "put back <file>": an error number in place of the system's answer, the file left as it was; 0: the system
// answers), and so do its removals ("remove <file name>": the journal, a kept or work file, an earlier record's)
// and the note of a failed save ("note"). Empty: none.
void setGroupSaveFault(std::function<int(const QString& step)> fault);
