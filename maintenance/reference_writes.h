#pragma once
// The writes of the maintenance application, free of windows: each takes the rows an editor holds,
// writes complete new tables into the staging folder of a reference-table transaction and commits
// them as a set. The windows, the tests and the crash-test helper program all call these.
#include <QList>
#include <QString>

#include "core/tables/reference_tables.h"
#include "core/tables/reference_transaction.h"

namespace maintenance {

// One table of a set: its file name in the folder, its fields and its rows.
struct TableWrite {
    QString table;
    QList<platform::DbfField> fields;
    reftables::TableRows rows;
};

// Replaces the tables of `folder` by the written ones, as a set, through a transaction in
// `transactionFolder` (an earlier, interrupted one is recovered first). Not ok: nothing changed, or
// (putBackPending) the old set waits to be put back by the recovery the text names; the text is for the
// caller's error box. `read` (a window's record of the tables it read) refuses the
// write when one of them changed since, and is brought up to date by a successful one.
reftables::TransactionStatus writeTables(const QString& folder, const QString& transactionFolder,
                                         const QList<TableWrite>& writes, reftables::TableIdentities* read = nullptr);

// The same for the reference tables of the user data root.
reftables::TransactionStatus writeReferenceTables(const QList<TableWrite>& writes, reftables::TableIdentities* read = nullptr);

// The applicability table replaced by an editor's rows (with the table's own field list), through the
// transaction of the user data root `root`.
reftables::TransactionStatus writeApplicability(const QString& root, const QList<platform::DbfField>& fields,
                                                const reftables::TableRows& rows, reftables::TableIdentities* read = nullptr);

// A missing table created empty by its structure builder, through the transaction of the folder's
// user data root (`root`, with its transaction folder).
reftables::TransactionStatus createEmptyTable(const QString& root, reftables::Builder builder);

// ---- the save of the nutrient definitions ----------------------------------------------------------
//
// The definitions (the editor's rows in their order), the applicability copy that follows them row for
// row and, when the set of abbreviations changed, the matrix rebuilt to the new columns, written as one
// set: afterwards either all are new or all are as before. The steps, each named to the probe of the
// transaction before it runs:
//   BMKAYDI          the definitions staged, KOD = position
//   HTBSDBFKAYDET    the applicability copy staged, its KOD, BMNAME and ABRRE taken from the definitions
//   RM_CREATENEWDBF  the new matrix created empty: the fixed fields, then one C 11 field per trimmed
//                    ABRRE of the definitions being saved (blank and repeated ones skipped; a value that
//                    cannot be a field name refuses the save)
//   RM_APPENDNEWDBF  the new matrix filled from the live one by field name with the plain server, so
//                    stored (enciphered) values travel byte for byte; a new column starts empty, a
//                    dropped one goes with its values
// then the commit of the transaction (its keeping and clean-up take the place of safety copies in
// "Data" and "Temp_Data").
struct NutrientSave {
    QList<platform::DbfField> nutrientFields;
    reftables::TableRows nutrients;
    QList<platform::DbfField> applicabilityFields;
    reftables::TableRows applicability;
    bool restructure = false;  // the matrix columns must follow the definitions
    reftables::TableIdentities* read = nullptr;  // the window's record of the tables it read (see writeTables)
};

struct NutrientSaveResult {
    bool ok = false;
    bool restructured = false;  // the matrix was rebuilt
    QString message;            // on failure: the text of the window's box
    QString step;               // on failure: the step that failed
};

// The applicability copy made to follow the definitions by position: KOD, BMNAME and ABRRE of row i come
// from definition i; flags stay with their row; a missing row is added with all flags false, a surplus
// one dropped.
void followDefinitions(const reftables::TableRows& nutrients, const QList<platform::DbfField>& applicabilityFields,
                       reftables::TableRows* applicability);

// The matrix field list of the definitions being saved (RM_CREATESTRUCT). False with *error.
bool RM_CREATESTRUCT(const reftables::TableRows& nutrients, QList<platform::DbfField>* fields, QString* error);

NutrientSaveResult saveNutrientDefinitions(const QString& folder, const QString& transactionFolder, NutrientSave save);

}  // namespace maintenance
