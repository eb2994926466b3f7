#pragma once
// The one rule by which a file of the forms of names of core/tables/work_files.h, any of which may hold the
// contents of a save, is removed, and the one remover that asks it (docs/design.md "Files", "The rule of
// removal"). The code that makes or reads such a file removes it through the functions below, each on a ground
// that it hands them (a hold, a file known as made, a journal's proof), never a path or a look at a file; below
// core/, a writer removes only the temporary file it made itself (platform::removeOwnFile). The removal check reads
// the shipped programs' objects for each call of these and of every other function that removes a file or renames
// over a name (tests/removal/roads.txt lists each road with its calls and its reason).
//   - RemovalPermit::remove: a journal read whole this time proves that the file holds nothing anyone needs
//     (RemovalPermit, whose only source is a JournalProof): a work file of an incomplete journal no file of
//     which holds its new contents (nothing was renamed: each file holds what it held before the save), a kept
//     file of a complete journal every file of which holds its new contents (a save finished whole), and a kept
//     file that holds the old contents the journal records while its file holds them too (a second name of the
//     very file, or a copy of what stands in place: removing it removes no contents); a work or kept file of a file
//     the journal notes a later save of the user covered ("sonra", with the identity it records): what the user
//     saved last stands in its place; and a work or kept file of an earlier record that the journal notes it takes
//     over for a file it covers (a save made after that record's failed save, by the same process, which saw the
//     files as that save left them and saved over them what the user saved last), with the identity noted, once
//     the journal's save is finished whole and the earlier journal is gone or notes that file covered: what it
//     holds is older than what stands in place, and no record needs it any more.
//   - removeOwnWorkFile: the save or write that made the file holds it (HeldWorkFile, which only createWorkFile
//     and keepUnderWorkName give) or knows it as made (platform::OwnFile, which only the functions that create
//     a file give), and its contents took no place: a copy built and then abandoned, or the kept files of a save
//     whose every file is in place or back, or of a record its own failed save kept, of the files a later save
//     covered once that save ended whole and marked that record's journal for them or removed it
//     (core/tables/save_records.h); only while its name leads to that file.
//   - removePlacedWorkFile: a file a save made (createWorkFile) and holds, which its own rename put in a place,
//     taken from that place at the save's put-back (no file stood there before it), while the place leads to it.
//   - removeSecondName: a name of a file that has another name besides when it is removed: no contents go.
//   - removeAddedTable: a table that a transaction of the reference tables added, which its journal read whole
//     records as missing before it (TransactionProof), at the transaction's undo; never a work file's form.
//   - removeNeverUserData: the two forms that never hold a user's data, on the list kNeverUserData with the
//     reason of each: the first start's copies of the shipped default data ("<file>.partXXXXXX") and the
//     enciphered copy of the reference matrix in the work folder; by the plain rule (a regular file that nothing
//     holds).
//   - disposeOfLeftover: any other such file that no journal names, while every journal in the folders where
//     journals are looked for can be read and its names known, is moved to the desktop's trash
//     (platform/desktop_trash.h: bounded, the record written before the file moves), never unlinked; where the
//     trash refuses, it stays, and so does a file of another user (never moved into this user's trash).
//   - setWorkFileAside: not a removal, a move: a work file that a journal read whole names (its new contents set
//     aside at the take-up), to a name no file has; above platform/, a file of those forms moves on no other ground.
//   - Everything else stays: what a journal names (the user's, another user's, waiting, refused, under a changed
//     name), and, while a journal whose names cannot be known is there (it cannot be opened, read, recognised or
//     parsed, or a newer program wrote it), every such file.
// Only a regular file that no other open holds (a save in progress holds its work files) is removed or moved by a
// start, never a link or what it leads to (openFreeFile, core/tables/work_files.h).
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/stat.h>

#include "core/tables/work_files.h"

#include "core/tables/journal_checks.h"
#include "core/tables/journal_format.h"

class JournalledFiles;
namespace platform {
class OwnFile;
}

// A journal read whole this time and parsed: the only proof on which a file it names may be unlinked. It can be
// moved, not copied: it stands for the read it proves, not to be kept after it.
class JournalProof {
public:
    JournalProof(JournalProof&&) = default;
    JournalProof& operator=(JournalProof&&) = default;
    JournalProof(const JournalProof&) = delete;
    JournalProof& operator=(const JournalProof&) = delete;
    // The journal at `path` read now as the user's own (readJournalFile: a regular file of the user within the
    // limit, of one name or readable and writable by its owner only) and parsed, of a version this program
    // reads; nullopt otherwise.
    static std::optional<JournalProof> readNow(const QString& path);
    // The same, where what it records is still `record` (recordDigest); nullopt otherwise: the journal of a save's
    // record as that save noted it, not one another start took up or wrote anew under its name.
    static std::optional<JournalProof> readNowAsRecorded(const QString& path, const QByteArray& record);
    const JournalRead& read() const { return read_; }
    const savejournal::Journal& journal() const { return journal_; }

private:
    JournalProof(JournalRead read, savejournal::Journal journal) : read_(std::move(read)), journal_(std::move(journal)) {}
    JournalRead read_;
    savejournal::Journal journal_;
};

// What a journal proves of its work and kept files as its files stand now (each file the save writes looked at
// once, when the permit is made): the files above that it may unlink.
class RemovalPermit {
public:
    explicit RemovalPermit(const JournalProof& proof);
    // Whether the file at `path`, open as `fd` and looked at as `st`, is one the journal proves holds nothing
    // anyone needs.
    bool grants(const QString& path, const struct stat& st, int fd) const;
    // The file at `path` (in the folder open as `folder`) unlinked, only where it is granted and free. True
    // when it was removed.
    bool remove(int folder, const QString& path) const;

private:
    savejournal::Journal journal_;
    bool noneRenamed_ = false;  // an incomplete journal no file of which holds its new contents
    bool allNew_ = false;       // a complete journal every file of which no later save covered holds its new contents
    QSet<QString> holdOld_;     // the files the save writes that hold their old contents
    // The work and kept files of the earlier records it takes over that one of them, standing as the record noted,
    // still needs: those of its files no later save covered.
    QSet<QString> earlierNeeded_;
};

// The work file at `work`, in the folder open as `folder` and looked at as `file`, moved to the name `aside` of that
// folder (never over another file, and only while `work` leads to that file) where the journal read whole (`proof`)
// names it, with that identity, as the work file of one of its files: a save's new contents set aside at its
// take-up. A file of a work file's form moves on no other ground above platform/ (platform/no_replace_rename.h).
// 0, or the system's error number (EPERM where the journal does not name it so).
int setWorkFileAside(const JournalProof& proof, int folder, const QString& work, const struct stat& file,
                     const QString& aside);

// What became of the leftovers of the forms above that a clean-up found.
struct LeftoverFiles {
    QStringList removed;                 // unlinked: of the forms that never hold a user's data
    QStringList trashed;                 // moved to the trash (their paths before)
    QMap<QString, QString> secondNames;  // of those, the second names of a file beside them (path -> that file's name)
    QMap<QString, QString> notTrashed;   // the trash refused them (the system's reason): they stay
    QStringList others;                  // another user's: never moved into this user's trash, they stay
    QStringList kept;                    // kept for the journals whose names cannot be known
    // Of those, what each holds beside the file whose name its own begins with ("<file>.tmpXXXXXX"), as far as what
    // stands tells it without the journal (path -> that).
    enum class Beside { SameFile, SameContents, OtherContents, NoFile };
    QMap<QString, std::pair<QString, Beside>> keptBeside;
    QStringList unknownJournals;         // those journals
    LeftoverFiles& operator+=(const LeftoverFiles& other);
    bool isEmpty() const { return trashed.isEmpty() && notTrashed.isEmpty() && others.isEmpty() && kept.isEmpty(); }
};

// A leftover of the forms above that no journal proves removable, the file `name` of the folder `folder` (open
// as `opened`): kept where a journal names it (`journalled`), else kept (and told) while a journal whose names
// cannot be known is there, else left (and told) where it is another user's, else moved to the trash where it is
// free (told, with the file it is a second name of where it is one, or told as refused). Never unlinked.
void disposeOfLeftover(int opened, const QString& folder, const QString& name, const JournalledFiles& journalled,
                       LeftoverFiles* outcome);

// The save's or write's own work file, which it holds (`file`), removed only while its name still leads to the
// file held: a copy abandoned before it took its place, or a kept file of a save whose every file is in place or
// back. True when it was removed.
bool removeOwnWorkFile(const HeldWorkFile& file);
// The same for a work file this run made and knows as made (`made`, which only the code that made it has:
// platform/atomic_write.h): a copy abandoned before it took its place.
bool removeOwnWorkFile(const platform::OwnFile& made);
// The work file a save made and holds (`made`, made by createWorkFile), which the save's own rename put in the place
// of `target`, removed from there again only while `target` still leads to the file held: a save's put-back where
// no file stood before it. True when it was removed.
bool removePlacedWorkFile(const HeldWorkFile& made, const QString& target);

// The name `name` of the folder open as `folder`, removed only while it leads to the file looked at as `file` and
// that file has another name besides then: no contents go. True when removed.
bool removeSecondName(int folder, const QString& name, const struct stat& file);

// The forms that never hold a user's data (kNeverUserData).
enum class NeverUserData {
    DefaultDataCopy,  // "<file>.partXXXXXX": the first start's copy of a shipped default data file
    MatrixCopy,       // "PVNREFMAT.DBF" of the work folder: the reference matrix's enciphered copy
};
struct NeverUserDataForm {
    NeverUserData form;
    const char* pattern;  // the name's form (any case)
    const char* reason;   // why no file of it holds a user's data
};
inline constexpr NeverUserDataForm kNeverUserData[] = {
    {NeverUserData::DefaultDataCopy, "^.+\\.part[A-Za-z0-9]{6}$",
     "a copy of a file of the default data the program folder ships, which stays there; it takes its place only "
     "under a name no file has (renameWithoutReplacing), so it never stands for a file the user changed"},
    {NeverUserData::MatrixCopy, "^PVNREFMAT\\.DBF$",
     "the enciphered copy of the reference matrix, made in the work folder from the matrix, which stays in place "
     "until the copy is renamed over it"},
};
// The file `name` of the folder open as `folder` (AT_FDCWD: `name` is a path), of the form `form` (any other name is
// refused), removed by the plain rule: a regular file that nothing holds, while its name still leads to it.
bool removeNeverUserData(int folder, const QString& name, NeverUserData form);

// The journal of a transaction of the reference tables (core/tables/reference_transaction.h) read whole this time as
// the user's own and parsed, with the folder of the tables it is the journal of: the proof on which a table it
// records as missing, one the transaction added, is removed at the transaction's undo. Only readTransactionProof,
// which knows the journal's form (core/tables/reference_transaction.cpp), gives one. It can be moved, not copied.
class TransactionProof {
public:
    TransactionProof(TransactionProof&&) = default;
    TransactionProof& operator=(TransactionProof&&) = default;
    TransactionProof(const TransactionProof&) = delete;
    TransactionProof& operator=(const TransactionProof&) = delete;
    // Whether the journal records the table `name` as missing before the transaction.
    bool recordsAdded(const QString& name) const { return added_.contains(name); }
    const QString& folder() const { return folder_; }

private:
    friend std::optional<TransactionProof> readTransactionProof(const QString& folder,
                                                                const QString& transactionFolder);
    TransactionProof(QString folder, QStringList added) : folder_(std::move(folder)), added_(std::move(added)) {}
    QString folder_;
    QStringList added_;
};
// The journal of the transaction whose folder is `transactionFolder` over the tables of `folder`, read now; nullopt
// where there is none, or none this program reads whole as its own.
std::optional<TransactionProof> readTransactionProof(const QString& folder, const QString& transactionFolder);
// The table `name` of the proof's folder, one the transaction added (`proof`), removed by the same plain rule at the
// transaction's undo; never a file of the forms above, nor one the journal does not record as missing (refused).
bool removeAddedTable(const TransactionProof& proof, const QString& name);
