#pragma once
// The desktop's trash as the freedesktop.org trash is made, whence the user's file manager restores a file to
// where it was. A move either completes whole or leaves the file where it is, and it ends after a bounded
// number of steps whatever the trash is (read-only, full, out of inodes, an info/ folder that refuses), where
// QFile::moveToTrash tries new names without end.
//
// The trash of a file: for a file of the home's file system the home trash ($XDG_DATA_HOME/Trash, by default
// ~/.local/share/Trash, made where it is not there yet); for a file of another file system the trash at the top
// of that one: $topdir/.Trash/<uid> where $topdir/.Trash is a folder of its own (no link) with the sticky bit,
// else $topdir/.Trash-<uid>. Each of its folders (files/, info/) is made 0700 where missing and taken only as a
// folder of this user, never through a link. The steps of a move:
//   1. the record info/<name>.trashinfo made under a free name (O_EXCL; <name> the file's own name, then
//      "<name>.2", ... at most kTrashNameAttempts names): any answer but a taken name ends the move;
//   2. the record held (an open file description's lock, which every other open sees) and marked by a second
//      name, info/.<name>.trashinfo.tasiniyor (kTrashMarkSuffix), a hard link that only this code makes;
//      where the file system has no such lock or no hard link, the record goes unmarked;
//   3. the record written ("[Trash Info]", Path=<the file's path, %-escaped as in URLs: absolute for the home
//      trash, relative to $topdir for another file system's>, DeletionDate=<local time, YYYY-MM-DDThh:mm:ss>)
//      and flushed with its folder, before the file moves;
//   4. the file renamed into files/<name>, never over another file (moveWithoutReplacing), only while its
//      name still leads to the file the caller opened; files/ and the file's folder flushed, the mark removed.
// Any failure leaves the file where it is and removes the record it made (removeOwnFile), then its mark, so the
// trash holds no file without its record. Where the record cannot be removed (the disk turned read-only
// between its making and the move), it stays with its mark, a record whose file is not there, until the next
// move into that trash (by this start or a later one): each move first removes every record that still has
// its mark, that no move holds and whose name files/ does not hold (so its file never arrived), then its
// mark, and the mark alone of one whose file is there. A record without a mark that is its second name (a
// user's own, another program's) is never touched; an unmarked record of this code's whose removal failed
// stays for good.
//
// Before its first step a move asks what the system tells of the trash and of the file's folder (knownRefusal), and
// ends there, nothing made or moved, where the system says a step would fail.
#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/stat.h>

#include "platform/file_owner.h"

namespace platform {

inline constexpr int kTrashNameAttempts = 64;
// The end of a record's mark: "." + "<name>.trashinfo" + this.
inline constexpr char kTrashMarkSuffix[] = ".tasiniyor";

struct TrashMove {
    enum class Outcome {
        Moved,    // the file is in the trash (`trashedAs`), its record beside it
        Refused,  // the file stays where it is: the trash could not take it whole (`error`)
        NotOwn,   // another user's file: never moved into this user's trash; it stays
    };
    Outcome outcome = Outcome::Refused;
    int error = 0;      // Refused: the system's error number
    QString trashedAs;  // Moved: the file's path in the trash
    bool moved() const { return outcome == Outcome::Moved; }
};

// Moves the file `name` of the folder open as `folderFd` (whose path is `folderPath`), which the caller opened
// and looked at (fstat) as `opened`, into this user's trash by the steps above.
TrashMove moveToTrash(int folderFd, const QString& folderPath, const QString& name, const struct stat& opened);

// The system's error number that a move of a file of the folder open as `folderFd` (whose path is `folderPath`),
// looked at as `file`, into this user's trash is sure to meet, as the system tells it before anything is made or
// moved (the same trash as the move's, the same error as its step would give); 0 where it tells none, and the move
// may still be refused at a step. What it tells:
//   - a folder of the trash (the trash's own, files/, info/; the home's data folder) there as a link or no folder
//     (ENOTDIR), or another user's (EPERM); one missing where the folder above it cannot take a new one (its access:
//     EACCES, EROFS);
//   - info/ that this user cannot write (EACCES, EROFS);
//   - the trash's file system without a free inode, or without a free block where it keeps no file's bytes in its
//     own records (btrfs does), left to this user (statvfs: ENOSPC): a record takes one of each;
//   - files/ on another file system than the file (EXDEV), or one this user cannot write;
//   - the file's folder, whose entry the move takes away, that this user cannot write (EACCES, EROFS).
// For another file system than the home's, of its two top trashes the one the move would take. Another user's file
// (isOtherUsersFile) is never moved: 0, as its move says NotOwn.
int knownRefusal(int folderFd, const QString& folderPath, const struct stat& file);

// The record's escape of a path: every byte but the letters, digits, "-", ".", "_", "~" and "/" as %XX.
QByteArray trashPathEscaped(const QByteArray& path);

// For tests: each step answers `fault(step)` in place of the system where it is not 0 ("folders": the making
// and opening of the trash's folders, "record": the creation of the record, "write": its writing and flush,
// "move": the rename into files/, "drop": each removal of a record or a mark). Empty: the system answers.
void setTrashFault(std::function<int(const QByteArray& step)> fault);

}  // namespace platform
