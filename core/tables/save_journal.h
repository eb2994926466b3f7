#pragma once
// Several files replaced as one save (a set file and the formulas written with it), and the saves cut
// short taken up at the next start. The rules (when a save is journalled, what a start does with each
// kind of journal, the holds and the clean-up) are docs/design.md "Files"; the steps are in the headers of
// each part:
//   core/tables/journal_format.h  the journal's text: what a save writes, how a start reads it back;
//   core/tables/group_save.h      the save of several files as one (replaceFilesAsOne);
//   core/tables/save_records.h    the records failed saves keep, and how later saves and starts end them;
//   core/tables/journal_search.h  the search for journals (the files that may be journals, JournalScan) and
//                                 the files they name (JournalledFiles);
//   core/tables/journal_takeup.h  the take-up of a journal at a start: finished, undone or refused;
//   core/tables/removal_permit.h  the rule by which a start removes a work or kept file, or moves it to the trash;
//   core/tables/journal_box.h     the box that tells what became of each journal;
//   core/tables/whole_save_notes.h  a later save of the whole set ending what a journal of it still tells.
#include "core/tables/group_save.h"
#include "core/tables/journal_box.h"
#include "core/tables/journal_search.h"
#include "core/tables/journal_takeup.h"
#include "core/tables/removal_permit.h"
#include "core/tables/save_records.h"
#include "core/tables/whole_save_notes.h"
