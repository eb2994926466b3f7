#pragma once
// Work files that an interrupted write leaves behind: the temporary files of the table engine and of
// whole-file writes ("<file>.tmpXXXXXX", ".<file>.XXXXXX", "<file>.XXXXXX" of an index), the files a
// save as, a new file, a conversion, a widening of the user table or the enciphering of the reference
// matrix build before they take their place (".<file>.yeni", "<file>.yeni", "<file>.donusum",
// ".<file>.widen", "<file>.new") and the enciphered copy of the reference matrix in the work folder
// "Temp_Data". Only names of these forms, on files of our kinds (DBF, PKD, PCK, CDX, TXT, RTF, PDF), are
// ours; a kept backup ("<file>.bak") is not a work file.
#include <QString>
#include <QStringList>

// True when a file of this name in an ordinary folder is one of our work files.
bool isLeftoverWorkFile(const QString& fileName);

// Removes our work files from the folders (not their subfolders) and the reference matrix copy from the
// work folder. A file that another process holds locked is left alone, and so is one that the journal of
// a save cut short names (core/tables/save_journal.h). Returns the paths removed.
QStringList removeLeftoverWorkFiles(const QStringList& folders, const QString& workFolder);

// The clean-up at the start of either program: CPROGDIR, CUSERROOT and CDATADIR, and Temp_Data of
// CUSERROOT; only when none of the programs named runs (their single-instance locks are free).
QStringList removeWorkFilesAtStart(const QStringList& otherPrograms);
