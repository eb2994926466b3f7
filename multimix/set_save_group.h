#pragma once
// The set file and the formulas that differ from their files written as one save ("Kay&det", the saves
// a close asks for, the write-back of the formulas). Each file is built beside itself first, with its
// questions as when it is saved alone: the set file as set_saving.h builds it, where the set differs
// from what its file held when the set read it (setDiffersFromRead; a set file another program changed
// since the set read it: Yes overwrites, No saves the set under another name, Cancel stops the whole
// save; a new file asked about again when it changed after the user agreed to replace it), each such
// formula through its write-back (SFORMULAREAD::PROBDBFUPDATE: Yes, No saves that formula under another
// name, Cancel stops the whole save). Then every built file takes its place at once
// (replaceFilesAsOne, core/tables/save_journal.h): a file another program replaced in the meantime is
// asked about and built again; a process killed at any moment leaves the set and its formulas all old or
// all new once the next start has finished the save's journal. A save that fails and keeps its journal for the
// next start leaves the set and its formulas knowing each file as it left it (one that took its new contents as
// written), so that the next save asks nothing of what this one wrote and writes only what differs; that save
// takes the record over for the files it covers: those it writes, and those of its scope it leaves because they hold
// what it would write (the set file that holds the set, each formula that holds what its file holds), which it hands
// to the save as they stand (SaveJournal::asTheyStand, core/tables/save_records.h). A save that covers the whole set
// (every file written, or holding already what it would write) notes so in each journal of the set that the set's
// opening told as one whose set may be half new: before its first rename what every file will hold ("whole ahead"),
// and once every file is in place its end ("whole"), which ends those journals (core/tables/whole_save_notes.h).
#include "multimix/set_saving.h"

namespace multimix {

class SetShell;

// What one save writes.
struct SetSave {
    enum class SetFile { None, Open, New };
    SetFile setFile = SetFile::None;  // the open set file, or a new one at `newFile`
    NewSetTarget newFile;             // SetFile::New: where, as the user agreed to it
    bool formulas = false;            // the formula objects that differ from their files
};

// Writes what `save` names (the open set file only where the set differs from what it held when read).
// A set file that cannot be built, any question of the save answered Cancel (the set file's, a formula's)
// and a file dialog of a save under another name closed stop the save with nothing written, and so does
// a formula to be written whose matrix does not fit its
// feedstuff and nutrient lists (one error box names each such formula before any file is built, says
// that nothing was written and that the other formulas' edits wait to be saved; shapeRefusalOutcomeText); a
// formula that cannot be written is listed in one error box
// ("Formüller veri dosyalarına kaydedilemedi!") while the others are written. Afterwards the set file
// is open again (the new one for a set saved under a new name: LSETNEW and LSETDEG cleared, caption),
// the written formulas are no longer changed, and LFORMULDEG tells whether any stays changed (after a
// failure it stays set). True when everything asked for was written; false after a cancel or a failure,
// the edits not written kept in the set for a later save.
bool saveSetAsOne(SetShell& shell, SetSave save);

QString writeBackFailedText();  // "Formüller veri dosyalarına kaydedilemedi!", first line of its error box
// The last lines of the box of a formula whose matrix does not fit its lists: nothing was written, and the
// other formulas' edits are still there to be saved once that formula is mended or taken out of the set.
QString shapeRefusalOutcomeText();

}  // namespace multimix
