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
// A failure in 1-4 puts the kept tables back: the live set is then byte for byte as before.
//
// Recovery puts back what a killed run left: with a journal, every kept table goes back (a table
// recorded as missing is removed); a transaction folder without a journal is removed. It runs at every
// program start and before every new transaction. A lock file beside the transaction folder keeps two
// programs from running a transaction (or a recovery) on one folder at once.
#include <QString>
#include <QStringList>
#include <functional>

namespace reftables {

struct TransactionStatus {
    TransactionStatus(bool ok = true, QString text = {}, QString step = {})
        : ok(ok), text(std::move(text)), step(std::move(step)) {}
    bool ok = true;
    QString text;  // for the caller's error box when not ok
    QString step;  // the step of a commit that failed ("staged", "checked", ...; empty otherwise)
};

// Asked before each step of a commit with the step's name ("staged", "checked", "kept", "journal",
// "replaced <file>", "done"); false fails that step. Only tests install one; an empty one removes it.
using TransactionProbe = std::function<bool(const QString& step)>;
void setTransactionProbe(TransactionProbe probe);
// Asks the installed probe about a step of a writer's own (the staging of its tables); true without one.
bool transactionStepAllowed(const QString& step);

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
    // Replaces the live tables of those names by their staged ones, as a set.
    TransactionStatus commit(const QStringList& tables);
    // Drops the staged tables and releases the lock; the live tables are not touched.
    void abandon();

    QString folder() const { return folder_; }
    QString transactionFolder() const { return transactionFolder_; }

private:
    QString folder_;
    QString transactionFolder_;
    int lockFd_ = -1;
};

struct RecoveryStatus {
    bool ok = true;          // false: a kept table could not be put back (text names its folder)
    bool recovered = false;  // a journal was found and its tables put back
    QString text;
};

// Recovery of one folder and its transaction folder (see above). Does nothing while another program
// holds the lock.
RecoveryStatus recoverTransaction(const QString& folder, const QString& transactionFolder);

// Recovery of the reference tables of the user data root; an error box names the folder of a kept table
// that could not be put back. False in that case.
bool recoverUserReferenceTables();

}  // namespace reftables
