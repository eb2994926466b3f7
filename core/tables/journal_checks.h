#pragma once
// The checks a journal and the files it names pass before a start acts on them, since the folders
// journals lie in are shared input (docs/design.md "Files"). Both journals use them: the save's
// (core/tables/save_journal.h) and the reference tables' transaction's
// (core/tables/reference_transaction.h); a change to what either takes for sound belongs here, so that
// both keep it.
#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

// The largest journal either kind takes up: no real save writes one of even a hundredth of it.
inline constexpr qint64 kJournalSizeLimit = 1 << 20;

// A file with a journal's name, as read.
struct JournalRead {
    enum class Status {
        Read,        // a regular file of the user running the program, not larger than the limit: `bytes`
        Missing,     // no file of that name (another program took it up meanwhile)
        NotOwned,    // a file of another user (of any kind): left for that user's programs
        NotPlain,    // a symbolic link, a FIFO, a device, a folder...: never opened for reading
        Linked,      // a regular file of the user with another name too (a hard link): `bytes` read all the
                     // same, for a caller that takes such a journal up (a link tree of a backup, `cp -al`)
        TooLarge,    // larger than the limit
        Unreadable,  // it could not be opened or read (`errorText`)
        Foreign,     // it does not begin with the beginning asked for: read no further
    };
    Status status = Status::Missing;
    QByteArray bytes;
    QString errorText;
    int error = 0;     // Unreadable: the system's error number (errorText its text)
    qint64 size = 0;   // TooLarge: its size
    dev_t device = 0;  // Read, Linked: the file that was read, to remove that very file later
    ino_t inode = 0;
    mode_t mode = 0;   // Read, Linked, Unreadable: its permission bits
    uid_t owner = 0;   // the owner of the file looked at (NotOwned: that other user)
};

// Reads a journal: lstat first (of the user, a regular file, not above `limit`), then an open that
// follows no link and never blocks, the opened file compared with the one looked at and checked once more
// (of the user; with other names, Linked), and at most `limit` bytes read. With `anyOwner` another user's
// journal is read too, of any number of links, as Read (to leave what it names alone). With `beginning`, a
// file whose first bytes are not that (after a UTF-8 byte-order mark, which is passed over) is read no further
// than them (Foreign).
JournalRead readJournalFile(const QString& path, bool anyOwner = false, qint64 limit = kJournalSizeLimit,
                            const QByteArray& beginning = {});
// The same for the file `name` of the folder open as `folder` (AT_FDCWD: `name` is a path), looked at (lstat,
// fstatat without following a link) as `looked`.
JournalRead readJournalAt(int folder, const QByteArray& name, const struct stat& looked, bool anyOwner = false,
                          qint64 limit = kJournalSizeLimit, const QByteArray& beginning = {});
// The first `limit` bytes of a journal too large to be read whole (a regular file of the user, opened as
// readJournalAt opens one): where its last line lies within them, they say what it is (core/tables/journal_format.h:
// what follows a journal's last line is passed over). Empty where it cannot be read.
QByteArray readJournalBeginning(const QString& path, qint64 limit = kJournalSizeLimit);
// For tests: every read of a journal by readJournalFile fails with the error number `fault` answers for the file
// looked at (0: it is read as the system answers): a failing stick or share (EIO), another user's file this user
// may not read (EACCES, where the tests run as root). Empty: none.
void setJournalReadFault(std::function<int(const struct stat& looked)> fault);

// What a file named by a journal is, looked at without following a link.
enum class PlainLook {
    Missing,  // nothing of that name
    Plain,    // a regular file (of any user: a formula file of the data folder may be another user's)
    Other,    // anything else: a link, a FIFO, a device, a folder
};
PlainLook lookAt(const QString& path);

// Opens a file a journal names, for reading (`flags` may add O_RDWR...), without following a link and
// without blocking; -1 unless it is a regular file (checked on the opened file).
int openPlain(const QString& path, int flags = 0);

// The SHA-256 digest (hex) of the contents of an open file, read from its start; empty when it cannot be
// read.
QString digestOfOpenFile(int fd);

// Whether a file looked at (lstat, fstat) is this user's: every check of an owner here asks this
// (platform::isOtherUsersFile, which tests can answer).
bool isUsersOwn(const struct stat& st);
// Whether a file looked at (lstat, fstat) is one a journal may hand to a start as its work file: a regular file
// of the user running the program with no other name.
bool isOwnSingleFile(const struct stat& st);
// Whether a file looked at is the work file a journal recorded, which a start may rename into place: one of
// isOwnSingleFile, or a regular file of the user with other names given since (a link tree of a backup) that
// is still the very file recorded (`device` and `inode`; 0: not recorded, as by earlier versions).
bool isOwnWorkFile(const struct stat& st, quint64 device, quint64 inode);

namespace savejournal {
struct JournalFile;
}
// Whether a file looked at (lstat, fstat) is the kept file `f` of a journal recorded, which a start may read as the
// old contents, put back in its file's place or remove (the name `f.kept` of the folder open as `folder`): a regular
// file of the user; or, where the old file was another user's, the old file itself under the kept file's name.
// A save keeps each old file as a second name of it, so in a folder a group shares (setgid, umask 002) the member
// who saves a file another member made keeps it as that member's file. Such a file is taken only while it is the
// very file the save recorded: the kept file recorded as a second name of the old file (its inode the old file's),
// the same device and inode, and the old file's stamp (its birth, else its last change: a file given the freed
// inode number since has another), in a folder this user may write. That is safe: the journal is the user's own
// (only this user or root can write it), so the record is the save's; a file another member puts under the kept
// file's name is another inode, or has another stamp, and is refused as before; and what a start does with the
// file is what the save would have done: read it, put it back as the old file it is (the contents checked against
// the recorded digest), or unlink that name, which the user may do in that folder anyway.
bool isKeptFile(const struct stat& st, int folder, const savejournal::JournalFile& f);
// Whether this user may make and remove names in the folder open as `folder`.
bool isWritableFolder(int folder);

// A folder opened once, through which a start looks at, renames and removes the files a journal names in
// it: every name is taken in that very folder, whatever is put in the place of the folder's path
// meanwhile, and a file is used only while its name still leads to the file that was checked.
class OpenedFolder {
public:
    explicit OpenedFolder(const QString& path);
    ~OpenedFolder();
    OpenedFolder(const OpenedFolder&) = delete;
    OpenedFolder& operator=(const OpenedFolder&) = delete;
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // lstat of a name in the folder; false when there is nothing of that name (or it cannot be looked at).
    bool look(const QString& name, struct stat* st) const;
    // Opens a name for reading without following a link or blocking; -1 unless it is a regular file
    // (checked on the opened file) that `accept`, when given, takes (isOwnWorkFile...).
    int openPlain(const QString& name, const std::function<bool(const struct stat&)>& accept = {}) const;
    // The SHA-256 digest (hex) of the file of that name: "-" when there is none, empty when it is no regular
    // file or cannot be read.
    QString digestOf(const QString& name) const;
    // What became of a rename of an opened file.
    enum class Rename { Done, Failed, Swapped };
    // Renames `from` (which must still lead to the open file `fd`) over `to`, then checks that `to` leads to
    // it: Swapped when another file was put under either name meanwhile (the one under `from` may then
    // stand under `to`; it was never followed, so nothing outside the folder changed).
    Rename renameOpened(int fd, const QString& from, const QString& to) const;
    void sync() const;

private:
    int fd_ = -1;
};

// True when the path is a folder itself, not a link to one.
bool isPlainFolder(const QString& path);

// Removes a folder with what it holds, only when it is a folder itself (a link to one is left, and so is
// everything it leads to); links inside it are removed, never followed.
bool removeFolderTree(const QString& path);

// Removes the file at `path` only while it is still the file that was read (same device and inode).
bool removeReadFile(const QString& path, dev_t device, ino_t inode);
// Appends `lines` (each ended by a line break) to the journal at `path` while it is still the file read as `read`
// (the same device and inode, and nothing written to it since), and flushes it; where what was read does not end in
// a line break (a note cut short by a crash, which readers pass over), one comes first. Never blocks, whatever the
// name leads to by then. True when they were written whole and flushed.
bool appendToJournal(const QString& path, const JournalRead& read, const QByteArray& lines);

// Renames a file that cannot be taken up to "<name>.reddedildi" (with a number up to kMostMovedAside when
// that name is taken; no file is ever replaced), so that no start takes it up again; the new name, empty
// when it could not be renamed. When every such name is taken, the one the longest moved aside (of the
// user, no folder) is removed first: one name never gathers more than kMostMovedAside of them. A link or
// FIFO is renamed itself, never what it leads to.
inline constexpr int kMostMovedAside = 5;
QString moveAside(const QString& path);

// A name as a box shows it: control characters, line and paragraph separators and the characters that
// turn the direction of text written as escapes ("\n", "\r", "\t", "\x1b", "\u202e"), and a name longer
// than a line cut with "...".
QString shownName(const QString& name);
