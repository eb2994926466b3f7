/*
 * Replaces reference tables by staging complete new files in a transaction and committing them as
 * one set. Control runs from begin() through writes to stagedPath() to commit() with the names of
 * the staged tables, and a failure between begin() and commit() goes through abandon().
 * writeTables is the general path for rows held in memory, and the thin wrappers feed it the
 * transaction folder of the user data root. The nutrient save drives a transaction of its own,
 * because its matrix is filled from the live file and not from an editor's rows.
 */
#include "maintenance/reference_writes.h"

#include <QDir>

#include "core/program_state.h"
#include "platform/bare_name.h"

namespace maintenance {

reftables::TransactionStatus writeTables(const QString& folder, const QString& transactionFolder,
                                         const QList<TableWrite>& writes, reftables::TableIdentities* read) {
    reftables::ReferenceTransaction transaction(folder, transactionFolder);
    reftables::TransactionStatus status = transaction.begin();
    // Nothing is staged yet at this point, so a failed begin() returns its status without an
    // abandon().
    if (!status.ok) return status;
    QStringList names;
    for (const TableWrite& write : writes) {
        QString error;
        // The name is checked before stagedPath() gets it. A bad name in the third write also
        // drops the two tables staged before it, since the set goes in whole or not at all.
        if (!platform::isBareName(write.table)) {
            transaction.abandon();
            return {false, QStringLiteral("Geçersiz tablo adı: ") + write.table};
        }
        if (!reftables::writeRowsOverTable(write.fields, write.rows, transaction.stagedPath(write.table), &error)) {
            transaction.abandon();
            return {false, error + QStringLiteral("\n\nTablolar eski hallerinde bırakıldı.")};
        }
        // Only tables whose staging succeeded are named, in the order of the writes, and commit()
        // gets exactly this list.
        names.append(write.table);
    }
    return transaction.commit(names, read);
}

reftables::TransactionStatus writeReferenceTables(const QList<TableWrite>& writes, reftables::TableIdentities* read) {
    const QString root = programState().CUSERROOT;
    return writeTables(root, reftables::ReferenceTransaction::userRootFolder(root), writes, read);
}

reftables::TransactionStatus writeApplicability(const QString& root, const QList<platform::DbfField>& fields,
                                                const reftables::TableRows& rows, reftables::TableIdentities* read) {
    // The braces fill one TableWrite in member order (table, fields, rows), so reordering the
    // members of that struct would break this line.
    return writeTables(root, reftables::ReferenceTransaction::userRootFolder(root), {{reftables::kApplicability, fields, rows}},
                       read);
}

reftables::TransactionStatus createEmptyTable(const QString& root, reftables::Builder builder) {
    TableWrite write;
    write.table = reftables::builderInfo(builder).table;
    QString error;
    // The builder gets an empty list of names, and write.rows stays empty, so the new table has a
    // structure and no records. No record of read tables is passed on either, so the default
    // nullptr applies.
    if (!reftables::buildStructure(builder, {}, &write.fields, &error)) return {false, error};
    return writeTables(root, reftables::ReferenceTransaction::userRootFolder(root), {write});
}

}  // namespace maintenance

// ---- the save of the nutrient definitions ----------------------------------------------------------

namespace maintenance {

namespace {

// Gives a position counted from 0, or -1 when the name is absent. DbfTable::fieldPos, used further
// down, counts from 1 and answers 0 for an absent field, so the two results must not be mixed.
int indexOf(const QList<platform::DbfField>& fields, const char* name) {
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Gives one entry per row, blank ones included. QList::value returns an invalid QVariant for a
// position outside the row, so a short row, or an `at` of -1, yields an empty string and no
// failure.
QStringList abbreviationsOf(const reftables::TableRows& nutrients, int at) {
    QStringList list;
    for (const QVariantList& row : nutrients) list.append(row.value(at).toString().trimmed());
    return list;
}

const QString kNewMatrixOpen = QStringLiteral("Yeni RM dosyası açılamıyor");
const QString kLiveMatrixOpen = QStringLiteral("Mevcut RM dosyası açılamıyor");
const QString kAppendFailed = QStringLiteral("Yeni RM dosyasına kayıtlar eklenemiyor");
const QString kCreateFailed = QStringLiteral("Yeni RM dosyası oluşturulamıyor.");
const QString kCopyFailed = QStringLiteral("Dosya kopyalama işlemi başarısız!");
const QString kOldNotDeleted = QStringLiteral("Önceki RM dosyası silinemiyor");
const QString kRollingBack = QStringLiteral("Dosya kopyalama işlemi başarısız!\r\n\r\nŞimdi değişiklikleri geri almaya çalışacağım...");

// An empty reason adds nothing, which keeps the box free of trailing blank lines when a step fails
// without a description.
QString withReason(const QString& text, const QString& reason) {
    return reason.isEmpty() ? text : text + QStringLiteral("\r\n\r\n") + reason;
}

// RM_APPENDNEWDBF: the records of the live matrix into the new one, field by field by name. Fields of
// one type and width take the stored bytes; others the stored value, converted by the engine (the plain
// server deciphers nothing). KOD is renumbered only where it does not equal the record number.
bool fillMatrix(const QString& live, const QString& staged, QString* message) {
    platform::DbfTable target;
    if (!target.open(staged, platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite)) {
        *message = withReason(kNewMatrixOpen, target.status().description);
        return false;
    }
    platform::DbfTable source;
    if (!source.open(live, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) {
        // The staged file is closed before returning, because the caller abandons the transaction
        // next.
        target.close();
        *message = withReason(kLiveMatrixOpen, source.status().description);
        return false;
    }
    // Deleted records stay behind, so later ones move up. With live records 1, 2 and 3 and record
    // 2 deleted, the old record 3 arrives as record 2, and its KOD of 3 is then rewritten to 2.
    source.setDeletedVisible(false);
    const QList<platform::DbfField> to = target.fields();
    // Maps target fields to source fields once, before the loop: from.at(pos - 1) is the source
    // position of target field pos, or 0 when the live matrix has no field of that name.
    QList<int> from;
    for (const platform::DbfField& f : to) from.append(source.fieldPos(f.name));
    const int code = target.fieldPos(QStringLiteral("KOD"));
    bool ok = true;
    for (source.goTop(); ok && !source.eof(); source.skip()) {
        ok = target.appendBlank();
        for (int pos = 1; ok && pos <= to.size(); ++pos) {
            const int at = from.at(pos - 1);
            // A column without a counterpart keeps what appendBlank() left in it.
            if (at == 0) continue;
            const platform::DbfField f = source.field(at);
            if (f.type == to.at(pos - 1).type && f.width == to.at(pos - 1).width)
                ok = target.rawPut(pos, source.rawGet(at));
            else
                ok = target.fieldPut(pos, source.fieldGet(at));
        }
        if (ok && code > 0 && target.fieldGet(code).toInt() != target.recNo()) ok = target.fieldPut(code, target.recNo());
    }
    QString reason;
    if (!ok) reason = target.status().description;
    // The loop watches only the results of the target, so a read error of the source has to be
    // asked for afterwards. Without this check a copy cut short by such an error would count as
    // complete.
    if (ok && source.status()) {
        ok = false;
        reason = source.status().description;
    }
    // The commit comes before the closing, and its description is fetched while the table is still
    // open.
    if (ok && !target.commit()) {
        ok = false;
        reason = target.status().description;
    }
    source.close();
    target.close();
    if (!ok) *message = withReason(kAppendFailed, reason);
    return ok;
}

// The box of a failed commit: where the matrix was in the set, the text of the step it stands for.
QString commitMessage(const reftables::TransactionStatus& status, bool restructure) {
    if (!restructure || status.step == QLatin1String("current")) return status.text;
    if (status.step == QLatin1String("staged")) return withReason(kNewMatrixOpen, status.text);
    if (status.step == QLatin1String("checked")) return withReason(kOldNotDeleted, status.text);
    if (status.step == QLatin1String("kept")) return withReason(kCopyFailed, status.text);
    return withReason(kRollingBack, status.text);
}

}  // namespace

// Rows are paired by position and never by KOD, and surplus rows go from the end. A caller that
// removes definition 2 must therefore remove applicability row 2 as well; otherwise the flags of
// that row end up with the definition that moved up into its place.
void followDefinitions(const reftables::TableRows& nutrients, const QList<platform::DbfField>& applicabilityFields,
                       reftables::TableRows* applicability) {
    while (applicability->size() > nutrients.size()) applicability->removeLast();
    while (applicability->size() < nutrients.size()) {
        QVariantList row;
        for (const platform::DbfField& f : applicabilityFields) row.append(f.type == 'L' ? QVariant(false) : QVariant());
        applicability->append(row);
    }
    // KOD, NAME and ABRRE of a definition are KOD, BMNAME and ABRRE of its applicability row.
    for (int i = 0; i < nutrients.size(); ++i) {
        QVariantList& row = (*applicability)[i];
        while (row.size() < applicabilityFields.size()) row.append(applicabilityFields.at(row.size()).type == 'L' ? QVariant(false) : QVariant());
        // Relies on KOD, the name and ABRRE being the first three fields of both tables, in this
        // order; they are not looked up by name.
        for (int field = 0; field < 3 && field < row.size(); ++field) row[field] = nutrients.at(i).value(field);
        // Overrides the KOD just copied, so the code equals the position even if the definitions
        // were not renumbered first. The row must have at least one field by now, which means
        // applicabilityFields may not be empty when a row is.
        row[0] = i + 1;
    }
}

// The position of ABRRE is looked up in the layout of nutrientFields(15) and not in the field list
// of the save, so the rows passed in must follow that layout.
bool RM_CREATESTRUCT(const reftables::TableRows& nutrients, QList<platform::DbfField>* fields, QString* error) {
    const QList<platform::DbfField> layout = reftables::nutrientFields(15);
    return reftables::buildStructure(reftables::Builder::MatrixRestructure, abbreviationsOf(nutrients, indexOf(layout, "ABRRE")),
                                     fields, error);
}

// `save` is taken by value: the renumbering and the followed applicability rows change this copy,
// and the caller's rows stay as they were.
NutrientSaveResult saveNutrientDefinitions(const QString& folder, const QString& transactionFolder, NutrientSave save) {
    NutrientSaveResult result;
    const int codeAt = indexOf(save.nutrientFields, "KOD");
    // KOD becomes the position counted from 1, so after a reordering the codes 3, 1, 2 turn into
    // 1, 2, 3. A row too short to hold KOD is left alone.
    for (int i = 0; i < save.nutrients.size(); ++i)
        if (codeAt >= 0 && codeAt < save.nutrients.at(i).size()) save.nutrients[i][codeAt] = i + 1;
    followDefinitions(save.nutrients, save.applicabilityFields, &save.applicability);

    reftables::ReferenceTransaction transaction(folder, transactionFolder);
    const reftables::TransactionStatus begun = transaction.begin();
    if (!begun.ok) {
        result.message = begun.text;
        result.step = QStringLiteral("begin");
        return result;
    }
    // Shared exit for failures before the commit: it drops the staged files and hands back a copy
    // of the result, whose ok is still false.
    const auto fail = [&](const QString& step, const QString& message) {
        transaction.abandon();
        result.step = step;
        result.message = message;
        return result;
    };
    QString error;
    const QString stepDefinitions = QStringLiteral("BMKAYDI");
    // If the probe refuses the step, the write is not attempted and `error` stays empty, so the
    // message then has no reason attached.
    if (!reftables::transactionStepAllowed(stepDefinitions) ||
        !reftables::writeRowsOverTable(save.nutrientFields, save.nutrients, transaction.stagedPath(reftables::kNutrients), &error))
        return fail(stepDefinitions, withReason(reftables::kNutrients + QStringLiteral(" yazılamadı!"), error));
    const QString stepApplicability = QStringLiteral("HTBSDBFKAYDET");
    if (!reftables::transactionStepAllowed(stepApplicability) ||
        !reftables::writeRowsOverTable(save.applicabilityFields, save.applicability,
                                       transaction.stagedPath(reftables::kApplicability), &error))
        return fail(stepApplicability, withReason(reftables::kApplicability + QStringLiteral(" yazılamadı!"), error));
    QStringList tables{reftables::kNutrients, reftables::kApplicability};

    if (save.restructure) {
        const QString stepCreate = QStringLiteral("RM_CREATENEWDBF");
        const QString staged = transaction.stagedPath(reftables::kMatrix);
        QList<platform::DbfField> fields;
        platform::DbfStatus status;
        if (!reftables::transactionStepAllowed(stepCreate)) return fail(stepCreate, kCreateFailed);
        // The field list is worked out before the file is created, so abbreviations that cannot
        // form a structure fail here without a staged matrix.
        if (!RM_CREATESTRUCT(save.nutrients, &fields, &error)) return fail(stepCreate, withReason(kCreateFailed, error));
        if (!platform::DbfTable::create(staged, fields, &status)) return fail(stepCreate, withReason(kCreateFailed, status.description));
        const QString stepFill = QStringLiteral("RM_APPENDNEWDBF");
        if (!reftables::transactionStepAllowed(stepFill)) return fail(stepFill, kAppendFailed);
        QString message;
        // Reads the matrix in `folder`, which is still the old one, and closes both files before
        // returning, ahead of the commit.
        if (!fillMatrix(QDir(folder).filePath(reftables::kMatrix), staged, &message)) return fail(stepFill, message);
        // The matrix goes to the front, giving the order matrix, definitions, applicability in the
        // list for commit().
        tables.prepend(reftables::kMatrix);
    }

    const reftables::TransactionStatus committed = transaction.commit(tables, save.read);
    // A failed commit is not followed by abandon(), unlike the earlier failures; the step and text
    // it reports are passed on.
    if (!committed.ok) {
        result.step = committed.step;
        result.message = commitMessage(committed, save.restructure);
        return result;
    }
    result.ok = true;
    result.restructured = save.restructure;
    return result;
}

}  // namespace maintenance
