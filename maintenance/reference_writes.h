#pragma once
// The writes of the maintenance application, free of windows: each takes the rows an editor holds,
// writes complete new tables into the staging folder of a reference-table transaction and commits
// them as a set. The windows, the tests and the crash-test helper program all call these.
#include <QList>
#include <QString>

#include "core/reference_tables.h"
#include "core/reference_transaction.h"

namespace maintenance {

// One table of a set: its file name in the folder, its fields and its rows.
struct TableWrite {
    QString table;
    QList<platform::DbfField> fields;
    reftables::TableRows rows;
};

// Replaces the tables of `folder` by the written ones, as a set, through a transaction in
// `transactionFolder` (an earlier, interrupted one is recovered first). Not ok: nothing changed, the
// text is for the caller's error box.
reftables::TransactionStatus writeTables(const QString& folder, const QString& transactionFolder,
                                         const QList<TableWrite>& writes);

// The same for the reference tables of the user data root.
reftables::TransactionStatus writeReferenceTables(const QList<TableWrite>& writes);

// A missing table created empty by its structure builder, through the transaction of the folder's
// user data root (`root`, with its transaction folder).
reftables::TransactionStatus createEmptyTable(const QString& root, reftables::Builder builder);

}  // namespace maintenance
