#pragma once
// The removal of the work files a crash left (the forms of names of core/tables/work_files.h) at the start of
// either program and at the opening of a set, by the rule of removeIfFree: a link, a FIFO or a file that
// another open holds (a save in progress) is left alone, and so is one that a journal of a save cut short
// names, in the folders, in the data folder or in the user root (JournalledFiles, core/tables/save_journal.h),
// each file that may be a journal read through `scan` (the start's or the set opening's, which its journal
// step read already; none: a scan of its own).
#include <QString>
#include <QStringList>

class JournalScan;

// Removes our work files from the folders (not their subfolders) and the reference matrix copy from the
// work folder; of the whole-file writes of a conversion's kept backup (".<name>.PKD.bak.XXXXXX") only those
// in the data folder (CDATADIR) beside their problem file. Returns the paths removed.
QStringList removeLeftoverWorkFiles(const QStringList& folders, const QString& workFolder,
                                    JournalScan* scan = nullptr);

// The work files that saves of `file` left beside it ("<name>.tmpXXXXXX"): the opening of a set removes
// those of its set file, which may lie outside the folders the start cleans up. Returns the paths removed.
QStringList removeWorkFilesOf(const QString& file, JournalScan* scan = nullptr);

// The first start's copies of the default data that a crash left in the user data root: "<file>.partXXXXXX"
// beside the place of each file of `defaultData` (the program folder's default data, copied into the root by
// its path there), with exactly six letters or digits. Nothing else of that form goes: a download in progress
// ("rapor.pdf.part") is the user's. Returns the paths removed.
QStringList removeFirstStartCopies(const QString& defaultData, const QString& userRoot);

// The clean-up at the start of either program: CPROGDIR, CUSERROOT and CDATADIR, Temp_Data of CUSERROOT,
// and the first start's copies of `defaultData` in CUSERROOT; only when none of the programs named runs
// (their single-instance locks are free).
QStringList removeWorkFilesAtStart(const QStringList& otherPrograms, const QString& defaultData,
                                   JournalScan* scan = nullptr);
