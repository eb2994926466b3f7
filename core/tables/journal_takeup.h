#pragma once
// The saves of several files (core/tables/group_save.h) that a crash cut short, taken up at the next start.
//
// takeUpInterruptedSaves takes up each journal of the folder, in these steps:
//   1. read by the checks of core/tables/journal_checks.h (another user's: LeftAlone; one a newer program wrote,
//      its version above kNewestJournalVersionRead: Newer, kept where it is with all it may name). A journal of the
//      user with other names too is the user's own save when it is readable and writable by its owner only
//      (as a save writes it: only the user or root can name it again, a link tree of a backup); it is taken
//      up as any journal, through its name in the folder, and its other names stay (another name of it in the
//      folder goes with it, so that it is never taken up twice);
//   2. parsed as its save wrote it (core/tables/journal_format.h: a byte-order mark, "\r\n" endings and a lost
//      final line break as an editor leaves them; its lines up to the last decide; what follows the last line is
//      a start's notes or passed over), and what it names compared with what a save of a set writes: the set file
//      (.PCK) and formula files (.PKD) in the data folder, in the set file's folder, or that a link of those
//      folders leads to, each with its work and kept files "<file>.tmpXXXXXX" beside it;
//   3. a folder of the save that is away (missing, or holding nothing the journal names; a set file the save did
//      not write counts for nothing, the user may have moved it): FolderAway, nothing touched;
//   4. under the replacement locks of its folders, read again, and the files it names checked as they
//      stand (the set file a regular file of the user; work files the user's with one link, or with more
//      but still the very file recorded; kept files the user's);
//   5. a file it rewrote gone from its folder (the user took the set file elsewhere: that copy may hold the
//      new contents): FileAway, nothing touched until it is back;
//   6. complete, and every file can take its new contents (it is the old one and its work file the new
//      one, or it is already the new one; the recorded digests decide, whatever numbers the file system
//      gives the files): each work file renamed through the opened folder;
//      complete, but a file can no longer take them (its work file gone or another): undone, every file this
//      save renamed put back from its kept file, never finished in part, the save's new contents set aside
//      beside their files ("<file>.kaydin-yeni-icerigi"); incomplete: undone the same way (nothing was renamed).
//      The work and kept files left are unlinked only where the journal, read whole under the locks, proves
//      they hold nothing anyone needs (core/tables/removal_permit.h); the clean-up after the take-up moves the
//      others to the trash once the journal is done with. A file
//      another program changed since is left as it is. A work file with new contents that cannot take their
//      place (its rename, or their setting aside beside a file changed since, fails) stays under its own name,
//      and the journal with it, for the next start.
//   7. a save finished whole that takes over earlier records for the files it covers (its notes, written by a save
//      made after another of the same process had failed and kept its journal) ends them for those files
//      (core/tables/save_records.h): each journal that is still the record noted is marked for them ("sonra"), or
//      goes where every file it names is covered, then its work and kept files of those files are unlinked on this
//      journal's proof (core/tables/removal_permit.h). A journal so marked is taken up after it: the files covered
//      stay as they stand (none finished, undone or set aside), the others are done as the record's box said. A
//      journal taken over by one that is not taken up waits for it, untold; one taken over by a save undone is taken
//      up as it stands.
// A save that failed and kept its journal notes so ("basarisiz"): it is told as failed, never as cut by a crash, and
// undone where its failure's text said so: it put a file back ("geri <n>"), or every file still holds its old
// contents.
// Any failure of 1, 2 or 4 refuses the journal whole, nothing renamed or removed: it is moved aside (but one
// that could not be read for a reason that may pass, EIO or EACCES, which stays under its name), and the files
// it names stay where they are (those of the form above the clean-ups spare, JournalledFiles,
// and the box names) with what each holds; of a journal that cannot be parsed, every work file whose path
// stands in its bytes. So is a complete journal that can be neither finished nor undone whole.
//
// A journal whose name was changed (renamed in the folder, or kept there under a second name of its own after
// its own name was removed, or given a report's name) is found by its first bytes: a file of the folder that
// begins as a journal does (after a byte-order mark) but bears no journal's name (only a regular file of a
// journal's size whose name is none of the program's data files is opened to see, JournalScan). It is never taken up under that name (it may be a copy of a journal
// whose save is long over), but while a work or kept file it names is there, that file may hold the only copy
// of a cut save's new contents: the journal is refused as above, its files kept from every clean-up, and the
// box offers the journal's name that has the next start take it up (drawn from what the journal records, so
// that no two journals are offered one name). A journal found in the user root or the program folder, under
// any name, is told the same way, with the name to give it in the data folder. One that names no file that is
// there, another user's and another name of a journal found under its own name are told nothing; one found under a
// changed name and moved aside already (by any version) stays so, told as refused while its set is half new.
//
// A journal that the user's own later save of its whole set ended (core/tables/whole_save_notes.h: its notes, or the
// files of the set holding what a note written before that save's renames records) is neither taken up nor refused,
// under any name: finishing or undoing it would write over that save. It is moved to the trash whole and told once
// (Ended); the clean-up after the take-up takes what it named for leftovers.
// A journal that an earlier start of any version set aside under its own name ("<journal>.reddedildi[N]") is taken
// up as one under its own name wherever this program reads it whole and trusts it (a version this program reads,
// the checks above); one it does not stays under that name and is told only while the set it names may be half new
// (mayBeHalfNew): of one damaged, as far as the lines that can still be read tell (readableLinesOf).
// A set made whole by hand as a refused box offers stays so: all new is a save finished; all put back to the old
// contents leaves a file it renamed without the work file to finish it with, so the save is undone (step 6), each
// file holding its old contents already. Journals are taken up the complete ones first, the
// newest first by the time each records (that of its file where it records none): of two cut saves of one set,
// the later is put in place and the earlier's new contents set aside beside it; an incomplete one changes no file
// that holds other than its old contents.
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/tables/journal_search.h"

// What became of one journal found.
struct InterruptedSave {
    enum class Kind {
        Finished,    // a complete journal: its renames were done
        Undone,      // an incomplete one, or a complete one that could not be finished whole (`reason`):
                     // every file back to its old contents, its work files removed
        Empty,       // it names no file (cut short before its first file, or planted): nothing done, removed
        Refused,     // not taken up (`reason`), moved aside to `movedTo` (empty: it could not be moved)
        LeftAlone,   // another user's: left for that user's programs
        FolderAway,  // a folder of its save, `reason`, cannot be reached: kept whole for a later start
        FileAway,    // files it rewrote are gone from their folder (`missing`): kept whole until they are back
        Newer,       // a newer program wrote it (its format's `version`): kept where it is with all it may name
        Ended,       // the user's own later save of its whole set ended it (`endedAt`): nothing of it done, the
                     // journal moved to the trash (`movedTo`; empty: the trash refused it, `reason`)
    };
    Kind kind = Kind::Undone;
    QString journal;               // the journal's file
    QString setPath;               // the set file it names (empty: none)
    QString setName;               // how the box names the set: the set file's name, or the journal's
    bool complete = false;         // its journal was complete: the save was finished (Refused: only one
                                   // refused for its names alone, which names the save's own files)
    // Finished, Undone: what was done to each file (labels). Refused, FileAway (`stateKnown`): what each file
    // holds as it is left: the new contents, the old ones, or neither (another content, or none).
    QStringList written;           // the files that hold the save's new contents
    QStringList keptOld;           // the files that kept their old contents
    QStringList changedElsewhere;  // files another program changed since: left as that program left them
    QStringList swapped;           // files whose work file was exchanged between its check and its rename
    QStringList notPutBack;        // Undone: files whose old contents could not be put back (their kept files
                                   // stay, and the journal with them, for the next start)
    QStringList leftInPlace;       // Refused: its work and kept files that are there and that no clean-up
                                   // removes, left as they are (paths)
    // Refused: what each of those holds by the journal's lines that can be read (path -> the name of the file it is
    // the work or kept file of, and what of that file it holds); one no such line names is not in it.
    enum class Holds { New, Old, Neither };
    QMap<QString, std::pair<QString, Holds>> leftHolds;
    bool stateKnown = false;       // Refused, FileAway: its files were looked at (the journal could be read)
    // Refused as damaged (read, but not as a save writes it): the files its lines that can still be read name
    // were looked at (readableLinesOf), their state in the lists above (stateKnown stays false: a damaged line may
    // name another); `everyFileRead`: its last line counts just those files.
    bool partlyRead = false, everyFileRead = false;
    QStringList newBeside;         // Refused, FileAway: work files holding the new contents of a file still old
    QStringList oldBeside;         // Refused, FileAway: kept files holding the old contents of a file now new
    QStringList missing;           // FileAway: the files taken away (paths)
    // Undone, FileAway: files whose copy taken away since the crash may hold the new contents (paths).
    QStringList copyMayBeNew;
    // Finished: the save's new contents of the files another program changed since, set aside beside them
    // under a name that says what they are ("<file>.kaydin-yeni-icerigi"; paths). Undone (a complete save): the
    // new contents of its files, set aside so.
    QStringList newSetAside;
    // Finished, Undone: work files holding the new contents of files that did not take them (a rename that
    // failed, or a setting aside that failed; paths): their only copy, left under their own names, and the
    // journal kept with them (not removed once told), so that no clean-up removes them and the next start takes
    // the save up again.
    QStringList newInWork;
    // Undone (a complete save): files that hold their old contents again and whose new contents, other than those,
    // are nowhere (labels): put back by the failed save itself, which had them in no other file (newPutBack), or
    // without the work file that held them (newNowhere).
    QStringList newPutBack, newNowhere;
    // Finished: files that stand as a copy of their old contents, not the old file itself (paths): the file
    // taken away since the crash, if any, held the old contents.
    QStringList copyAwayIsOld;
    // Finished, Undone, Refused, FileAway: files of which an earlier start's box said that their copy taken away
    // holds the save's new contents, and that do not hold them now (paths): the journal keeps what was said.
    QStringList newAway;
    QStringList sameJournal;       // other names of the journal in its folder, removed with it
    // Finished, Undone: the set file, gone from its place, that the save did not write, taken up without it (its
    // formulas lie in the data folder: missingFiles).
    QString setAway;
    QString owner;                 // LeftAlone: the user the journal belongs to, by name
    // Refused for a name that is no journal's (renamed, or kept under another name of its own): the journal's
    // name that has the next start take it up (empty: none is offered, as for a journal that names files no
    // save writes).
    QString nameToGive;
    QString giveIn;                // the folder where it is to be given that name (empty: its own; a journal
                                   // found outside the data folder: the data folder)
    // Refused as too large, its last line within the limit: that line ("tamam <n>"), after which it is to be cut
    // before it is given its name back (nameToGive).
    QString cutAfter;
    // Refused as unreadable and kept under its name: what must change for a later start to read it (the file's
    // permission bits, the disk or share it lies on).
    QString readableWhen;
    QString reason;
    QString movedTo;               // Refused: where it was moved aside (empty: it stays under its name)
    bool keptInPlace = false;      // Refused: left under its name on purpose, for a later start to read again
    quint64 device = 0, inode = 0;  // Finished, Undone, Empty: the journal as read, removed once told
    // Finished, Undone: the system's reason why a file did not take its contents (by the work file left, newInWork),
    // or why its old contents were not put back (by its label, notPutBack).
    QMap<QString, QString> causes;
    bool namesKnown = true;        // Refused, LeftAlone, Newer: what it names could be read
    int version = 0;               // Newer: the version of its format
    QDateTime savedAt;             // when its save was made: the time the journal records, else as near as its
                                   // file tells (invalid: not known)
    bool setAside = false;         // an earlier start had set it aside (".reddedildi"): refused, it stays so
    QByteArray record;             // what tells the journal apart from every other (its lines up to its last)
    // The save failed and kept its journal for the next start, as its notes say: no program ended.
    bool failed = false;
    // The journals of earlier records of the same files that this save supersedes (its notes): Finished, those
    // removed with their work and kept files (retired); those that still stand, taken up only after this one is.
    QStringList earlierRetired;
    QStringList earlierKept;
    // Ended: when the save of the whole set that ended it was made.
    QDateTime endedAt;
    // The journal's bytes and identity as this take-up read it (empty where it could not be read): a later save of
    // its whole set notes it only while it is still that file, grown by notes alone (core/tables/whole_save_notes.h).
    QByteArray readBytes;
    quint64 readDevice = 0, readInode = 0;
    // Finished: the journals of earlier records it took over for some of their files only, marked so; they stand, for
    // the next take-up to do the rest as their boxes said.
    QStringList earlierPartly;
    // Finished, Undone, Refused, FileAway: files a later save of the user covered (labels), left as that save left them.
    QStringList laterSaved;
};

// For tests: told "rename <file name>" just before a start renames a work file of a journal into place.
void setInterruptedSaveProbe(std::function<void(const QString& step)> probe);

// Takes up the journals in `folder` (above); one entry per journal found. Journals found in the folders `elsewhere`
// are told as those under a changed name are (refused, their files kept). The journals taken up stay until they
// are told (tellTakenUpSaves, core/tables/journal_box.h): a start and the opening of a set call this.
QList<InterruptedSave> takeUpInterruptedSaves(const QString& folder, const QStringList& elsewhere, JournalScan& scan);
// The same, the journals taken up removed at once with no box at all (for tests and benchmarks of the take-up;
// a program tells what it took up).
QList<InterruptedSave> takeUpSavesWithoutTelling(const QString& folder, const QStringList& elsewhere = {},
                                                 JournalScan* scan = nullptr);

namespace savejournal {

// Every journal of the folder taken up, and those found under changed names and in the folders `elsewhere`
// told, without the journals taken up removed (forget).
QList<InterruptedSave> takeUpAll(const QString& folder, const QStringList& elsewhere, JournalScan& scan);
// Whether a journal has been done with: a save finished (but for new contents left in its work files, which
// the journal keeps), undone (but for old contents not put back, whose kept files the journal keeps), or a
// journal that names no file.
bool isTakenUp(const InterruptedSave& save);
// Whether the files of a save left as it is (refused, or waiting) hold all the old or all the new contents.
bool isWholeSet(const InterruptedSave& save);
// Whether the set of a save whose journal stays may be half new, as its files stand: a save waiting for its folder or
// a file; one refused some of whose files hold its new contents while others hold the old (a file written since,
// which holds neither, tells nothing of it), or whose damaged lines may hide a file (partlyRead); one finished or undone but a file that did not take its contents (its journal kept). Such a set is
// told at every start and at every opening of it until it is whole, or until the user's own save of the whole set in
// this program ends the journal (core/tables/whole_save_notes.h).
bool mayBeHalfNew(const InterruptedSave& save);
// The journals of the saves taken up go, each name only while it is still the file that was read; its
// names elsewhere stay.
void forget(const QList<InterruptedSave>& saves);

}  // namespace savejournal
