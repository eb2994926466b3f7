#pragma once
// Replaces a set of tables of one folder as a whole, so that a failure or a killed process never leaves
// the set half old and half new.
//
// The caller writes the new tables into the staging folder (stagedPath) and commits the set:
//   1. the staged tables are synced and must reopen with a valid header;
//   2. each live table is opened exclusively (one held by another program refuses the commit with the
//      engine's reason) and held so until the set is replaced;
//   3. each live table is kept in the transaction folder (hard link, or a synced copy), a missing one
//      recorded as missing, and a journal naming them is written;
//   4. each staged table is renamed over its live name and the folder synced;
//   5. the journal is removed, then the transaction folder.
// A failure in 1-4 puts the kept tables back: the live set is then byte for byte as before. Where a
// put-back fails too, the journal and the kept tables stay (putBackPending) and the failure's text says
// what puts them back: the next transaction on the folder, which recovers first, and the program's next
// start for the user data root (or a folder set so, setRecoveredAtStart).
//
// A window that read tables to edit them hands their identities to the commit: under the lock, before
// anything is kept, each must still be as the window read it, or the commit is refused (step
// "current") with a text that names the table and asks the user to reopen the window. On success the
// identities of the replaced tables are brought up to date, so the window's next save checks against
// its own.
//
// Recovery puts back what a killed run or a failed put-back left: with a journal, every kept table goes
// back (a table recorded as missing is removed), and the start tells it (recoveredText, which names no
// cause: the journal records none); a transaction folder without a journal is removed. It runs at every
// program start and before every new transaction. A lock file beside the transaction folder keeps two
// programs from running a transaction (or a recovery) on one folder at once.
//
// The journal is taken up with the checks that the save of several files (core/tables/save_journal.h)
// uses for its own, which core/tables/journal_checks.h holds for both: a regular file of the user,
// read without following a link or blocking, not larger than kJournalSizeLimit; it names only the four
// reference tables, each once. Only regular files are put back, and a table recorded as missing is removed
// by the start-up's rule (core/tables/work_files.h). A journal that fails a check is left with the kept
// tables, and the box names their folder; a link or file in the place of the transaction folder is moved
// aside, never followed.
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/file_identity.h"

namespace reftables {

struct TransactionStatus {
    TransactionStatus(bool ok = true, QString text = {}, QString step = {})
        : ok(ok), text(std::move(text)), step(std::move(step)) {}
    bool ok = true;
    QString text;  // for the caller's error box when not ok
    QString step;  // the step of a commit that failed ("staged", "checked", ...; empty otherwise)
    // Not ok, and the old set could not be put back: the journal and the kept tables wait for the next
    // recovery, which the text names.
    bool putBackPending = false;
};

// Asked before each step of a commit with the step's name ("staged", "checked", "kept", "journal",
// "replaced <file>", "done"); false fails that step. Only tests install one; an empty one removes it.
using TransactionProbe = std::function<bool(const QString& step)>;
void setTransactionProbe(TransactionProbe probe);
// Asks the installed probe about a step of a writer's own (the staging of its tables); true without one.
bool transactionStepAllowed(const QString& step);
// For tests: the renames of the transaction answer as `fault` says for their step ("replaced <table>", a
// commit's rename over the live table; "put back <table>", a put-back's, at a failed commit or a recovery):
// an error number in place of the system's answer, the file left as it was; 0: the system answers. Empty:
// none.
void setTransactionRenameFault(std::function<int(const QString& step)> fault);

// The tables a window read, by file name, each with its identity as it was just before the read (so that
// a change made while the window read it counts as a change).
using TableIdentities = QMap<QString, platform::FileIdentity>;

// Takes the identity of `table` of `folder` into `read`; call it before reading the table.
void rememberTable(TableIdentities* read, const QString& folder, const QString& table);

// The refusal of a commit over a table changed by another program since the window read it.
QString changedSinceReadText(const QString& table);

class ReferenceTransaction {
public:
    // `folder` holds the live tables; `transactionFolder` is this transaction's work folder (made when
    // missing, with its parents), on the same file system.
    ReferenceTransaction(const QString& folder, const QString& transactionFolder);
    ~ReferenceTransaction();
    ReferenceTransaction(const ReferenceTransaction&) = delete;
    ReferenceTransaction& operator=(const ReferenceTransaction&) = delete;

    // The transaction folder of a user data root: <root>/Temp_Data/REFTX.
    static QString userRootFolder(const QString& userRoot);

    // Takes the lock, recovers an earlier run and makes an empty staging folder.
    TransactionStatus begin();
    // Where the new table of that name is written before the commit.
    QString stagedPath(const QString& table) const;
    // Replaces the live tables of those names by their staged ones, as a set. With `read`, every table
    // named there must still be as it was read (see above); on success `read` holds the identities of
    // the replaced tables as they now are.
    TransactionStatus commit(const QStringList& tables, TableIdentities* read = nullptr);
    // Drops the staged tables and releases the lock; the live tables are not touched.
    void abandon();
    // The program's start recovers this folder (the user data root does without being told): a put-back
    // that fails tells the start as the one that puts the tables back.
    void setRecoveredAtStart() { recoveredAtStart_ = true; }

    QString folder() const { return folder_; }
    QString transactionFolder() const { return transactionFolder_; }

private:
    QString folder_;
    QString transactionFolder_;
    int lockFd_ = -1;
    bool recoveredAtStart_ = false;
};

struct RecoveryStatus {
    bool ok = true;          // false: a kept table could not be put back (text names its folder)
    bool recovered = false;  // a journal was found and its tables put back
    QString text;
    QString notice;          // ok, but something in the transaction folder's place was moved aside
    QString recoveredText;   // recovered: which tables are as they were before the write, in which folder
};

// Recovery of one folder and its transaction folder (see above). Does nothing while another program
// holds the lock.
RecoveryStatus recoverTransaction(const QString& folder, const QString& transactionFolder);

// Recovery of the reference tables of the user data root; an error box names the folder of a kept table
// that could not be put back (false in that case), a warning box ("Uyarı...") the tables put back and what
// was moved aside.
bool recoverUserReferenceTables();

}  // namespace reftables
