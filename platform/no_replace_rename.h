#pragma once
// The one rename of the tree that never replaces a file: renameat2 with RENAME_NOREPLACE, and where the
// file system refuses that flag or the call itself (EINVAL, as network mounts answer; ENOSYS; EOPNOTSUPP),
// a hard link under the new name, which never replaces either, then the old name removed. The journal's
// moving aside of a refused journal, the setting aside of a save's new contents beside a file another
// program changed, and the first start's copies of the default data use it.
#include <QByteArray>

namespace platform {

// Renames `from` (relative to the folder descriptor `fromFolder`, or AT_FDCWD) to `to` (relative to
// `toFolder`) only while nothing is named `to`; a symbolic link or a FIFO is renamed itself, never what
// it leads to. 0, or the system's error number: EEXIST when `to` is taken. A link made where the unlink
// of the old name then fails is taken back: the file keeps its old name alone.
int renameWithoutReplacing(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to);

// For tests: the answer of a file system that lacks what the rename needs. `renameError` (EINVAL...) is
// given in place of renameat2's own answer with RENAME_NOREPLACE, `linkError` (EPERM: no hard links
// either) in place of the fallback's link; 0 lets the system answer.
void setNoReplaceRefusal(int renameError, int linkError = 0);

}  // namespace platform
