#pragma once
// Restore of a backup and takeover of reference data of the previous version into the four reference
// tables of the user data root. The commands ask for the folder (QZFDLGFORRMDONUS), refuse the live
// folders and a folder without the expected file, run RM_DONUSUM_RUTS and have the matrix enciphered
// afterwards (REFMATCRYPT), whatever the outcome.
//
// RM_DONUSUM_RUTS builds all four new tables in the staging folder of a reference-table transaction over
// the user data root and never touches a live table; the commit replaces the four as a set. So a road
// that fails leaves the live tables as they were, and a killed run is put back at the next start.
//   VTSYEDEKLE  the transaction's begin (keeping), "Veritabanı yedekleme işlemi başarısız..." on failure
//   VTSGERIAL   the transaction's rollback (a failed road abandons its staged tables)
//   SILYEDVTS   the transaction's clean-up
#include <QPointer>
#include <QString>
#include <QStringList>

#include "core/tables/reference_transaction.h"

class ALERT;
class SSHELLWINDOW;

namespace maintenance {

// The outcome of the table work of a run: ok, or the texts of its error boxes in order.
struct ConversionOutcome {
    bool ok = false;
    QStringList errors;
};

// The table work of a run, free of windows: keeping (VTSYEDEKLE), the road of the mode ("PK_25", "PK_26",
// "PK_27", "PK_28"), then the commit of the staged tables as a set or their rollback (VTSGERIAL), over the
// reference tables of `root`. The window part and the crash-test helper program both call it.
ConversionOutcome convertReferenceTables(const QString& root, const QString& path, const QString& mode);

// The roads and their building blocks. A road writes the new tables into the transaction's staging folder
// and returns false after recording its message.
class ReferenceConversion {
public:
    ReferenceConversion(const QString& root, reftables::ReferenceTransaction& transaction)
        : root_(root), transaction_(transaction) {}

    bool DODONUS25(const QString& path);
    bool DODONUS26(const QString& path);
    bool DOAKTAR27(const QString& path);
    bool DOAKTAR28(const QString& path);

    // The staged tables, for the commit; the messages recorded so far.
    QStringList stagedTables;
    QStringList errors;

private:
    bool fail(const QString& text) {
        errors.append(text);
        return false;
    }
    QString staged(const QString& table) const { return transaction_.stagedPath(table); }
    // A source table copied to its staged place after it opened read-only with a sound header.
    bool copySource(const QString& source, const QString& table);
    // Every AGIRLIK of the staged matrix becomes "1.0000" in 11 characters; nothing without the field.
    // False when the staged matrix could not be written.
    bool AGIRLIKFULL();

    // The building blocks of the 2.5 and 2.6 roads, over rows: the new nutrient table, the applicability
    // rows following their nutrients, and the new matrix from the old one's records.
    struct Nutrient {
        QString name, abbreviation, unit;
        int decimals = 4;
    };
    bool writeNutrients(const QList<Nutrient>& nutrients, const QString& failure);
    // The applicability rows of the new nutrients; false when they could not be written (the road then
    // fails: the new nutrients must not go live beside the old applicability).
    bool HTBSDONUSUM(const QList<Nutrient>& nutrients);
    // The new matrix: the old records by field name, KM from KMO (2.5), AGIRLIK 1, in stock, the unit
    // record removed (2.5), codes 1..n.
    bool writeMatrix(const QString& oldMatrix, const QList<Nutrient>& nutrients, bool version25,
                     const QString& openFailure, const QString& writeFailure);

    QString root_;
    reftables::ReferenceTransaction& transaction_;
};

// The run with its windows: busy note, the table work, then its error boxes (EMESS) with the shell as
// owner.
class RM_DONUSUM_RUTS {
public:
    RM_DONUSUM_RUTS(SSHELLWINDOW& shell, const QString& path, const QString& mode);

    bool LFAILED = false;

    // Error box with the shell as owner (caption "Hata..."); closes the busy note first.
    void EMESS(const QString& text);
    void CLOSEALERT();

private:
    SSHELLWINDOW& OSHELL;
    QPointer<ALERT> OALERT;
};

// The commands (menu items 585, 587, 589 and 582): true when the run was started.
bool PK_25DONUS(SSHELLWINDOW& shell);
bool PK_26DONUS(SSHELLWINDOW& shell);
bool PK_27DONUS(SSHELLWINDOW& shell);
bool PK_28DONUS(SSHELLWINDOW& shell);

}  // namespace maintenance
