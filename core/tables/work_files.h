#pragma once
// Work files that an interrupted write leaves behind: the temporary files of the table engine and of
// whole-file writes ("<file>.tmpXXXXXX", ".<file>.XXXXXX"; "<file>.XXXXXX" of an index as earlier versions
// wrote it), the files a
// save as, a new file, a conversion, a widening of the user table or the enciphering of the reference
// matrix build before they take their place (".<file>.yeni", "<file>.yeniXXXXXX", "<file>.donusumXXXXXX",
// ".<file>.widenXXXXXX"; earlier versions without the random letters, and "<file>.new"), the whole-file write
// of a conversion's kept backup (".<file>.bak.XXXXXX"), what a whole-file write or the table engine makes
// beside a file that is itself a work file (".<work file>.XXXXXX", "<work file>.tmpXXXXXX") and the
// enciphered copy of the reference matrix in the work folder "Temp_Data". Only names of these forms, on
// files of our kinds (DBF, PKD, PCK, CDX, TXT, RTF, PDF), are ours; a kept backup ("<file>.bak") is not a
// work file. The whole-file write of a conversion's kept backup (".<problem file>.bak.XXXXXX") is no form
// of a name alone: a user's ".notlar.txt.bak.ABC123" has it too; it is ours only in the data folder, where
// the program converts problem files, beside its problem file (problemFileOfBackupWrite). The first start's copy of a default data file ("<file>.partXXXXXX") is known by the default
// data's own names, not by a form (core/tables/start_cleanup.h, which removes them all at the start).
//
// A save's own work files ("<file>.tmpXXXXXX" of a rewrite, of a save as, and the kept old files of a save
// of several files) are held from the moment their name exists until the object that holds them goes:
// an open description of the file with a read lock on one byte far beyond its end (an open file
// description lock, which the table engine's own locks of the file do not meet). The start of another
// program, of this user or another on a shared data folder, passes over what is held, so that it never
// spoils a save in progress.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include <sys/stat.h>

#include "platform/atomic_write.h"
#include "platform/work_file_names.h"

namespace platform {
class DbfTable;
}

// True when a file of this name in an ordinary folder is one of our work files (the forms are platform's, where the
// writers below this layer test them too).
using platform::isLeftoverWorkFile;
// The problem file (".PKD", any case) whose conversion's kept backup a whole-file write of this name was
// writing (".<problem file>.bak.XXXXXX"); empty for any other name.
QString problemFileOfBackupWrite(const QString& fileName);

// A work file and its hold (above). The descriptor is open for reading (and writing, for a file made
// here); the hold ends with the object. Only createWorkFile and keepUnderWorkName give one: a hold is the
// ground on which the remover takes the file away again (core/tables/removal_permit.h).
class WorkFileHold {
public:
    ~WorkFileHold();
    WorkFileHold(const WorkFileHold&) = delete;
    WorkFileHold& operator=(const WorkFileHold&) = delete;
    const QString& path() const { return path_; }
    int fd() const { return fd_; }
    // The hold moved to the file the table engine `engine` has open under the name, when a rebuild of it (a pack,
    // a creation) put that file there; call it while the engine still holds that file open. Refused (false) where
    // the file under the name is not the one the engine has open (another file put there), or the engine has none:
    // the hold stays on the file it held. True at once while the name still leads to the file held.
    bool renew(const platform::DbfTable& engine);
    // Whether its path still leads to the file held.
    bool named() const;
    // Whether the file is one this code made (createWorkFile), not a second name of a file it keeps
    // (keepUnderWorkName).
    bool made() const { return made_; }
    // The file as made here (createWorkFile; null for a second name): the ground on which the table engine
    // rebuilds it under its name (platform::DbfTable::knowAsMade), which then knows the new file.
    platform::OwnFile* ownFile() { return made_ && own_ ? &own_ : nullptr; }

private:
    friend std::shared_ptr<WorkFileHold> createWorkFile(const QString& target, QString* error);
    friend std::shared_ptr<WorkFileHold> keepUnderWorkName(const QString& target, QString* error);
    WorkFileHold(QString path, int fd, bool made, platform::OwnFile own = {})
        : path_(std::move(path)), fd_(fd), made_(made), own_(std::move(own)) {}
    QString path_;
    int fd_ = -1;
    bool made_ = false;
    platform::OwnFile own_;
};
using HeldWorkFile = std::shared_ptr<WorkFileHold>;

// A new empty work file "<target>.tmpXXXXXX" beside `target`, open for reading and writing and held
// before its name exists; null with *error when it cannot be made.
HeldWorkFile createWorkFile(const QString& target, QString* error);
// Both give no work file without its hold: where the file system refuses the lock, *error names the
// folder and the system's reason, before the save has changed anything.
// For tests: every hold fails with the system error `error` (0: holds as the system gives them).
void setWorkFileHoldFault(int error);
// `target` itself kept under a work-file name beside it (a hard link to the very file opened, held before
// the name exists); null with *error when no link can be made (the caller keeps a copy instead).
HeldWorkFile keepUnderWorkName(const QString& target, QString* error);

// The file `name` of the folder open as `folderFd` opened for reading, where a start may remove it or move it to
// the trash (a regular file no other open holds; the descriptor holds an flock lock of it until closed), and
// looked at as `opened`; -1 otherwise. Such files are removed only by core/tables/removal_permit.h.
int openFreeFile(int folderFd, const QString& name, struct stat* opened);
// Whether `name` in the folder still leads to the file looked at as `opened`.
bool stillNamed(int folderFd, const QString& name, const struct stat& opened);
