#include "maintenance/reference_writes.h"

#include "core/program_state.h"
#include "platform/bare_name.h"

namespace maintenance {

reftables::TransactionStatus writeTables(const QString& folder, const QString& transactionFolder,
                                         const QList<TableWrite>& writes) {
    reftables::ReferenceTransaction transaction(folder, transactionFolder);
    reftables::TransactionStatus status = transaction.begin();
    if (!status.ok) return status;
    QStringList names;
    for (const TableWrite& write : writes) {
        QString error;
        if (!platform::isBareName(write.table)) {
            transaction.abandon();
            return {false, QStringLiteral("Geçersiz tablo adı: ") + write.table};
        }
        if (!reftables::writeRowsOverTable(write.fields, write.rows, transaction.stagedPath(write.table), &error)) {
            transaction.abandon();
            return {false, error + QStringLiteral("\n\nTablolar eski hallerinde bırakıldı.")};
        }
        names.append(write.table);
    }
    return transaction.commit(names);
}

reftables::TransactionStatus writeReferenceTables(const QList<TableWrite>& writes) {
    const QString root = programState().CUSERROOT;
    return writeTables(root, reftables::ReferenceTransaction::userRootFolder(root), writes);
}

reftables::TransactionStatus createEmptyTable(const QString& root, reftables::Builder builder) {
    TableWrite write;
    write.table = reftables::builderInfo(builder).table;
    QString error;
    if (!reftables::buildStructure(builder, {}, &write.fields, &error)) return {false, error};
    return writeTables(root, reftables::ReferenceTransaction::userRootFolder(root), {write});
}

}  // namespace maintenance
