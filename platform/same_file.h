#pragma once
// When two paths, or two looks at a file, are one file. "The same file" has one meaning here: one file
// on disk, the same device and inode, whatever names, links, hard links, relative paths or ".." lead
// to it. Where a path leads to no file yet, the place it names counts instead (see sameFileOnDisk).
// (ISSAMEFILE of core/text/file_functions.h compares two names as texts, without looking at the disk.)
#include <QHashFunctions>
#include <QString>

#include <optional>

#include <sys/stat.h>

namespace platform {

// Two looks at files (stat, lstat or fstat) saw one file: the same device and inode.
inline bool sameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// What a symbolic link named last in a path is: the way to the file it leads to (Follow, as opening the
// path goes), or a file of its own (Own, for files of the data folder that are never followed).
enum class LastLink { Follow, Own };

// True when `a` and `b` are one file on disk: both lead to an existing file and it is the same device
// and inode. A path that leads to no file yet is the same file as another only when that one leads to
// none either and both name one place: the same name in the same folder, the folders compared by their
// canonical paths (with Follow, after the links the missing file's name leads through). An empty path
// is no file.
bool sameFileOnDisk(const QString& a, const QString& b, LastLink lastLink = LastLink::Follow);

// The file an existing path leads to (links followed), as a key: two paths of existing files are
// sameFileOnDisk exactly when their keys are equal. Finds one file among many by a hash, each path
// looked at once, where comparing every pair would look at each path again for every other one.
struct FileOnDisk {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileOnDisk&) const = default;
};
// Nothing when the path is empty or leads to no file.
std::optional<FileOnDisk> fileOnDisk(const QString& path);
inline size_t qHash(const FileOnDisk& file, size_t seed = 0) {
    return qHashMulti(seed, quint64(file.device), quint64(file.inode));
}

// The file a whole-file write of `path` replaces: `path` itself, or, when it is a symbolic link, the file
// the link leads to (through every link on the way, also when that file does not exist yet), so that the
// link stays a link and the file it names gets the new bytes.
QString replacementTarget(const QString& path);

}  // namespace platform
