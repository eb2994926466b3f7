#pragma once
// The clean-up of the work files a crash left (the forms of names of core/tables/work_files.h) at the start of
// either program and at the opening of a set, by the rule of core/tables/removal_permit.h: a leftover of those
// forms that no journal names is moved to the desktop's trash, never unlinked, and only while every journal in
// the data folder, the user root and the program folder can be read and its names known (JournalledFiles,
// core/tables/save_journal.h); another user's file, a link, a FIFO or a file that another open holds (a save in
// progress) is left alone. Each file that may be a journal is read through `scan` (the start's or the set opening's, which its
// journal step read already, and whose journals done with no longer keep their files; none: a scan of its own).
// The forms that never hold a user's data (the first start's copies of the default data, the reference matrix's
// enciphered copy in the work folder) are removed by the plain rule (removeNeverUserData).
#include <QString>
#include <QStringList>

#include "core/tables/removal_permit.h"

class JournalScan;

// The leftovers of our work files in the folders (not their subfolders), and the reference matrix copy of the
// work folder (removed); of the whole-file writes of a conversion's kept backup (".<name>.PKD.bak.XXXXXX") only
// those in the data folder (CDATADIR) beside their problem file. Returns the paths taken away (removed or moved
// to the trash); `outcome`, when given, gets the whole account for the box.
QStringList removeLeftoverWorkFiles(const QStringList& folders, const QString& workFolder, JournalScan* scan = nullptr,
                                    LeftoverFiles* outcome = nullptr);

// The work files that saves of `file` left beside it ("<name>.tmpXXXXXX"): the opening of a set takes those of
// its set file, which may lie outside the folders the start cleans up. Returns and tells as
// removeLeftoverWorkFiles.
QStringList removeWorkFilesOf(const QString& file, JournalScan* scan = nullptr, LeftoverFiles* outcome = nullptr);

// The first start's copies of the default data that a crash left in the user data root: "<file>.partXXXXXX"
// beside the place of each file of `defaultData` (the program folder's default data, copied into the root by
// its path there), with exactly six letters or digits. Nothing else of that form goes: a download in progress
// ("rapor.pdf.part") is the user's. Returns the paths removed.
QStringList removeFirstStartCopies(const QString& defaultData, const QString& userRoot);

// The folders the clean-up at the start of either program takes leftovers from: CPROGDIR, CUSERROOT and CDATADIR,
// and Temp_Data of CUSERROOT (its work folder). The start searches them all before its journals are taken up
// (JournalScan::searchLeftoversIn, core/tables/journal_search.h).
QStringList foldersCleanedAtStart();

// The clean-up at the start of either program: the folders above, and the first start's copies of `defaultData`
// in CUSERROOT; only when none of the programs named runs (their single-instance locks are free). Returns and
// tells as removeLeftoverWorkFiles.
QStringList removeWorkFilesAtStart(const QStringList& otherPrograms, const QString& defaultData,
                                   JournalScan* scan = nullptr, LeftoverFiles* outcome = nullptr);
