#pragma once
// The one rename of the tree that never replaces a file, with one chain of fallbacks for every file system:
//   1. renameat2 with RENAME_NOREPLACE;
//   2. where the file system refuses that flag or the call itself (EINVAL, as network mounts answer; ENOSYS;
//      EOPNOTSUPP), a hard link under the new name, which never replaces either, then the old name removed;
//   3. where it has no hard links either (the link answers EPERM, EOPNOTSUPP or ENOSYS: FUSE and some network
//      mounts), under the replacement lock of the new name's folder (FolderReplaceLock: the one this process
//      holds already, or taken here), a look that nothing has the new name, then a plain rename. No program of
//      ours puts a file into the folder without that lock meanwhile.
// Every rename that must not replace a file uses it: the moving aside of a refused journal, the setting aside
// of a save's new contents beside a file another program changed, the trash, and the first start's copies of
// the default data.
//
// A file whose name has a work file's form (platform/work_file_names.h) may be named by a save's journal, which
// knows it by that name alone: renameWithoutReplacing never moves one unless its caller hands the file as made here
// (OwnFile). The code that holds another ground for moving one (a journal read whole that names it, a leftover that
// no journal names, a journal known by its own first bytes) checks it and calls moveWithoutReplacing, a primitive of
// the removal check whose every caller is a road tests/removal/roads.txt lists with that ground.
#include <QByteArray>

#include <sys/stat.h>

namespace platform {

class OwnFile;

// Renames `from` (relative to the folder descriptor `fromFolder`, or AT_FDCWD) to `to` (relative to
// `toFolder`) only while nothing is named `to`; a symbolic link or a FIFO is renamed itself, never what
// it leads to. 0, or the system's error number: EEXIST when `to` is taken; EPERM when `from` has a work file's
// form and `made` is not the file under it; any other (ENOSPC, EDQUOT, EIO, EACCES...) when the file system could
// do none of the above, the file then under its old name alone. A link made where the unlink of the old name then
// fails is taken back.
int renameWithoutReplacing(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to,
                           const OwnFile* made = nullptr);
// The same for the file looked at as `file`, moved only while `from` leads to it (else ESTALE), whatever the form
// of its name: for a caller that has checked its own ground for moving a file of a work file's form (above).
int moveWithoutReplacing(int fromFolder, const QByteArray& from, const struct stat& file, int toFolder,
                         const QByteArray& to);

// For tests: the answers of a file system that lacks what the rename needs. `renameError` (EINVAL...) is
// given in place of renameat2's own answer with RENAME_NOREPLACE (any other number, ENOSPC..., stands for a
// rename that fails), `linkError` in place of the fallback's link and of the link by which a save keeps an old
// file under a work file's name (EPERM: no hard links); 0 lets the system answer.
void setNoReplaceRefusal(int renameError, int linkError = 0);
// The answer set for the hard links of the tree in place of the system's (0: none).
int injectedLinkError();

}  // namespace platform
