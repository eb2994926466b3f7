#pragma once
// The start-up steps both programs take: runtime settings, the single-instance rule, the program folder
// and the user's data folders from the settings, the user data prepared from the program folder, the
// file named on the command line and the checks of the tables. The single-mix program's start-up
// (shell/shell_startup.h) and the multi-mix program's (multimix/app_startup.h) are built of them.
#include <QString>
#include <QStringList>

#include "frame/startup_interfaces.h"

namespace startup {

inline const QString kProgramName = QStringLiteral("Ruduva_Rir28");
// Below the documents folder.
inline const QString kUserRootName = QStringLiteral("Ruduva_Rir28 Veriler");
// Below the program folder: the default data copied into a user data root that lacks it.
inline const QString kDefaultDataFolder = QStringLiteral("user-data");
// The reference tables, copied only as a set, into a user data root that has none of them.
inline const QStringList kReferenceTables = {QStringLiteral("PVNREFMAT.DBF"), QStringLiteral("PVNBMDESC.DBF"),
                                             QStringLiteral("PVNHATUKOD.DBF"), QStringLiteral("PVNHTBMSPEC.DBF")};

QString alreadyRunningText();
QString notInstalledText();

// Number and date text of the runtime: "." decimal point, no grouping, the system's regional settings
// left out.
void applyRuntimeSettings();

// The folders searched for files named without a folder: the entries of PATH, then CPROGDIR,
// CDATADIR, CUSERROOT and CPROGDIR/PDF_Data. Registered under the search prefix "feedsuite".
QStringList searchPath();

// The start's steps on the user's files, both programs alike, in this order: the user data root and its folders
// made; the saves of several files that a crash cut short taken up (core/tables/save_journal.h: the data folder,
// and the journals found in the user root and the program folder told), before anything is copied into the data
// folder; the default data copied from what the program folder ships in `user-data` (the reference tables as a
// set when the root has none of them, every other file when it is missing; existing files never replaced, a file
// that cannot be copied reported and the rest going on), never in the place of a file a journal may name
// (JournalledFiles::journalsThatMayName, core/tables/journal_search.h: the file a save rewrites, the set file the
// user took away from a save that waits for it included, and, of a journal whose names cannot be known, a set or
// formula file beside which a work file of its name stands or whose name stands in the journal's bytes), the
// files held back named in the box with those journals;
// the clean-up (removeWorkFilesAtStart, core/tables/start_cleanup.h) unless one of `otherPrograms` runs; and one
// box of what became of the journals and the leftovers. Each file that may be a journal is read once for all.
// False (with a box shown) when a folder cannot be made.
bool prepareUserDataAndSaves(const QString& programFolder, const QString& userRoot, const QStringList& otherPrograms);

// One file of the default data copied to `to`: built in a work file of its own beside it
// ("<file>.partXXXXXX", which the start's clean-up knows), flushed, and named `to` only while no file of
// that name is there. A file that took the name meanwhile (another program's first start copying the
// same data at once) stays, and the copy goes: true. False with *error (the system's reason) when the
// copy cannot be made; nothing is left beside the target then.
bool copyDefaultDataFile(const QString& from, const QString& to, QString* error);

// The steps of prepareUserDataAndSaves after the folders are made (the journals, the default data taken from
// `defaultData`, the clean-up, the box), each file that may be a journal read once for all.
void takeUpSavesCopyDataAndClean(const QString& defaultData, const QString& userRoot, const QStringList& otherPrograms);

}  // namespace startup

// Another copy of the program holds the lock of `name`: true. Otherwise the lock is taken for the rest
// of the process's life.
bool ALREADYRUNNING(const QString& name);

// Reads PKpath, PKrmdo and PKkvtt and sets CPROGDIR, CPROGDRIVE, CUSERROOT, CDATADIR and
// LREFMATSOURCE, all at once through startProgramState() (the program state's start-up writer; the
// rest of the state stays); makes the program folder the current folder. An empty or missing PKpath
// shows the "Program tam kurulu değil!" box and answers false with nothing else touched.
bool STARTPATHCONT();

// The problem file named on the command line: the first argument after the program (quoted or not),
// made absolute against `startFolder`; "" when there is none.
QString GETCOMANDLINE(const QStringList& arguments, const QString& startFolder);

// The checks of the real program: the user table, the formula-code table and the reference matrix.
StartupChecks programStartupChecks();
