/*
 * Brings reference tables from a folder the user picks into the live set, by one of four roads
 * that share one frame. The window part checks the chosen path, asks where a backup is restored,
 * and hands over to convertReferenceTables, which opens the transaction, runs the road of the mode
 * and commits or abandons. The 2.7 and 2.8 roads mostly copy finished tables, while the 2.5 and
 * 2.6 roads rebuild them from rows read into memory. The roads meet the commit only through
 * stagedTables and errors: a table not recorded in the first is not handed to the commit, and
 * texts in the second become the error boxes.
 */
#include "maintenance/reference_conversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/program_state.h"
#include "core/tables/crypt_server.h"
#include "core/tables/reference_tables.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "core/text/number_text.h"
#include "frame/dialogs/act_alert.h"
#include "maintenance/folder_dialogs.h"
#include "maintenance/reference_backups.h"
#include "platform/dbf/dbf_table.h"
#include "platform/message_service.h"
#include "platform/window_placement.h"
#include "shell/shell_window.h"

namespace maintenance {

namespace {

QString userRoot() { return programState().CUSERROOT; }

// Only the opening is tested; no record is read, so a table without records passes too.
bool opensSound(const QString& path) {
    platform::DbfTable table;
    return table.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly);
}

// What sets the four commands apart. `file` is both the name given to the dialog and the name
// looked for when the user picks a folder; `mode` selects the road in convertReferenceTables.
struct Mode {
    QString file;
    QString mode;
    QString notFound;
    // Chooses only the kind of box shown for a live folder, error or information; the command ends
    // in both cases.
    bool refusalIsError;
    bool restore = false;  // asks before it replaces the tables and says when they are back
};

const QString kRestoreQuestion = QStringLiteral(
    "Tüm referans veritabanları seçili dizindeki yedekle değiştirilecek!\n\n%1\n\nDevam edilsin mi?");
const QString kRestoreDone = QStringLiteral("Referans veritabanları yedekten geri yüklendi...\n\n%1");

// The checks run from cheap to final, and each one returns before RM_DONUSUM_RUTS is built, so a
// cancelled or refused command starts no transaction.
bool convertOrRestore(SSHELLWINDOW& shell, const Mode& m) {
    // Every run closes the editors first: an open matrix window would later write its old copy over the
    // new tables.
    if (!shell.closeChildrenFirst()) return false;
    // Kept outside the block so that the dialog is gone before a message box or the busy note
    // appears.
    QString text;
    {
        QZFDLGFORRMDONUS dialog(&shell, m.file);
        QZMOVEWINDOW(&dialog);
        dialog.exec();
        PVNDEFAULTS();
        text = dialog.SFFTXTVAL;
    }
    // An empty or relative path ends the command without a box. A relative one would otherwise be
    // resolved against the current directory of the process, which the user did not choose.
    if (text.isEmpty() || !QDir::isAbsolutePath(text)) return false;
    // A folder stands for the expected file in it: the backup commands write folders.
    if (QFileInfo(text).isDir()) text = QDir(text).filePath(m.file);
    // Tested after a folder has been turned into a file path, so both kinds of choice are judged
    // by the folder that holds the file: D:/YEDEK and D:/YEDEK/MATNRC.DBF both give D:/YEDEK.
    if (isLiveFolder(QFileInfo(text).absolutePath())) {
        const QString refusal = QStringLiteral("Program dizininden farklı bir dizin seçilmedi!");
        if (m.refusalIsError) ERRMESS(&shell, refusal);
        else
            platform::MessageService::current().show(
                {&shell, QStringLiteral("Uyarı..."), refusal, platform::mb::Ok + platform::mb::IconInformation});
        return false;
    }
    // This also catches a typed path that does not exist at all: it is not a folder, so it arrives
    // here unchanged.
    if (!QFileInfo(text).isFile()) {
        ERRMESS(&shell, m.notFound);
        return false;
    }
    // For display in the question and the closing message only; the run gets the path itself.
    const QString folder = QDir::toNativeSeparators(QFileInfo(text).absolutePath());
    // No is the default button, so a hasty Enter does not replace the tables, and an answer other
    // than Yes stops the command.
    if (m.restore && platform::MessageService::current().show(
                         {&shell, QStringLiteral("Uyarı..."), kRestoreQuestion.arg(folder),
                          platform::mb::YesNo + platform::mb::IconQuestion + platform::mb::DefButton2}) != platform::mb::IdYes)
        return false;
    // The constructor does the whole run, error boxes included. When it returns, LFAILED is final
    // and the tables are either replaced or given up.
    const RM_DONUSUM_RUTS run(shell, QDir::cleanPath(text), m.mode);
    // Has to follow the run, because the rebuilding roads write the matrix values as plain texts
    // and a copied matrix may hold plain values too.
    REFMATCRYPT();
    if (m.restore && !run.LFAILED)
        platform::MessageService::current().show({&shell, QStringLiteral("Bilgi..."), kRestoreDone.arg(folder),
                                                  platform::mb::Ok + platform::mb::IconInformation});
    return true;
}

}  // namespace

// The parameter hides the helper userRoot() above: the work uses the folder passed in and not the
// program state, so it can run over another root.
ConversionOutcome convertReferenceTables(const QString& userRoot, const QString& path, const QString& mode) {
    reftables::ReferenceTransaction transaction(userRoot, reftables::ReferenceTransaction::userRootFolder(userRoot));
    // VTSYEDEKLE: the transaction keeps the live tables; it begins by recovering an earlier run.
    if (!transaction.begin().ok) return {false, {QStringLiteral("Veritabanı yedekleme işlemi başarısız...")}};
    // Holds a reference to the transaction, which therefore has to be declared first and outlive
    // it.
    ReferenceConversion roads(userRoot, transaction);
    bool done = false;
    // A mode outside these four leaves `done` false and ends like a failed road, but with an empty
    // list of errors.
    if (mode == QLatin1String("PK_25")) done = roads.DODONUS25(path);
    else if (mode == QLatin1String("PK_26")) done = roads.DODONUS26(path);
    else if (mode == QLatin1String("PK_27")) done = roads.DOAKTAR27(path);
    else if (mode == QLatin1String("PK_28")) done = roads.DOAKTAR28(path);
    if (!done) {
        // VTSGERIAL: nothing live was touched; the staged tables are dropped.
        transaction.abandon();
        return {false, roads.errors};
    }
    // Reached only when the road has finished, so the list names every table that the road staged.
    const reftables::TransactionStatus status = transaction.commit(roads.stagedTables);
    if (status.ok) return {true, {}};
    // With a put-back still pending, the commit's own text is preceded by the message that the
    // restoring failed; otherwise it stands alone.
    return {false, {status.putBackPending ? QStringLiteral("Veritabanı geri alma işlemi başarısız...\n\n") + status.text
                                          : status.text}};
}

// The busy note is shown before the table work starts, since that work runs to its end within this
// constructor.
RM_DONUSUM_RUTS::RM_DONUSUM_RUTS(SSHELLWINDOW& shell, const QString& path, const QString& mode) : OSHELL(shell) {
    OALERT = new ALERT(&shell);
    OALERT->showNote();
    const ConversionOutcome outcome = convertReferenceTables(userRoot(), path, mode);
    LFAILED = !outcome.ok;
    // One box for each text, in the order recorded. The first EMESS already removes the note, so
    // the CLOSEALERT after the loop matters for the run without errors.
    for (const QString& text : outcome.errors) EMESS(text);
    CLOSEALERT();
}

void RM_DONUSUM_RUTS::EMESS(const QString& text) {
    CLOSEALERT();
    ERRMESS(&OSHELL, text);
}

// Can be called repeatedly: the pointer is cleared after the deletion, and as a QPointer it also
// turns null if the note is destroyed elsewhere.
void RM_DONUSUM_RUTS::CLOSEALERT() {
    if (!OALERT) return;
    OALERT->hide();
    delete OALERT.data();
    OALERT = nullptr;
}

// Stages one table under its standard name, whatever the source file is called, and records it for
// the commit only after the copy has succeeded.
bool ReferenceConversion::copySource(const QString& source, const QString& table) {
    const QString target = staged(table);
    // QFile::copy does not overwrite, so a file already at the staged place would make the copy
    // fail.
    QFile::remove(target);
    if (!opensSound(source) || !QFile::copy(source, target)) {
        // Takes away what a broken copy may have left, so that no partial table stays in the
        // staging folder.
        QFile::remove(target);
        return false;
    }
    // QFile::copy carries the permissions over. A write-protected backup would give a staged file
    // that AGIRLIKFULL could not open for writing.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    if (!stagedTables.contains(table)) stagedTables.append(table);
    return true;
}

namespace {

// Whether the stored values of a matrix's enciphered fields (every text field outside the plain list of
// the enciphering server) are, for the most part, plain number texts: a matrix never enciphered, or one
// whose values a conversion brought in as they were.
bool storedAsPlainNumbers(const QString& path) {
    // Asked only which fields are plain. The values are read through the DbfTable below, which
    // gives the stored texts without deciphering them.
    const CRYPTDBSERVER probe(path, true, true);
    platform::DbfTable table;
    // A file that does not open counts as plain here. The caller then goes on to its own opening
    // of the file, which fails with a message about the file and not about the key.
    if (!table.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) return true;
    table.setDeletedVisible(false);
    int checked = 0;
    int odd = 0;
    for (table.goTop(); !table.eof(); table.skip()) {
        for (int pos = 1; pos <= table.fieldCount(); ++pos) {
            if (table.field(pos).type != 'C' || probe.isPlainField(table.fieldName(pos))) continue;
            const QString text = table.textGet(pos);
            // Blank values say nothing about enciphering and count on neither side.
            if (text.trimmed().isEmpty()) continue;
            ++checked;
            if (!isPlainNumberText(text)) ++odd;
        }
    }
    // Plain as long as no more than half of the checked values are odd: of 10 values, 5 odd ones
    // give 10 <= 10 and still pass, 6 give 12 and do not. With nothing checked, 0 <= 0 makes an
    // empty matrix plain.
    return odd * 2 <= checked;
}

// A matrix whose values are enciphered under a key other than the configured one cannot be taken over:
// its values would be read as numbers without a word.
bool keyFitsOrPlain(const QString& path) {
    // Plain values need no key, so this answer comes before the key is tried.
    if (storedAsPlainNumbers(path)) return true;
    CRYPTDBSERVER matrix(path, true, true);
    return !matrix.status() && matrix.keyFits();
}

}  // namespace

bool ReferenceConversion::AGIRLIKFULL() {
    platform::DbfTable matrix;
    if (!matrix.open(staged(reftables::kMatrix), platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite)) return false;
    const int field = matrix.fieldPos(reftables::weightNutrient().abbreviation);
    // A matrix without the field has nothing to fill, which counts as success.
    if (field <= 0) return true;
    // Six characters, padded on the left with five blanks to the width of 11.
    const QString one = QStringLiteral("1.0000").rightJustified(reftables::kNumberWidth, QLatin1Char(' '));
    bool written = true;
    // fieldPut stands before `written` on purpose: with the operands swapped, the first failed
    // record would stop the writing of all later ones.
    for (matrix.goTop(); !matrix.eof(); matrix.skip()) written = matrix.fieldPut(field, one) && written;
    // The commit comes first for the same reason, so it is carried out even when a record failed.
    return matrix.commit() && written;
}

// Takes over a complete set as it is; apart from the weight column no table is changed. The chosen
// file may have any name, but the other three tables must lie beside it under their standard
// names.
bool ReferenceConversion::DOAKTAR28(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(path).isFile()) return fail(QStringLiteral("RM dosyası seçili dizinde yok!"));
    // Checked before anything is staged, so the user reads about the key and not about a failed
    // copy.
    if (!keyFitsOrPlain(path)) return fail(CRYPTDBSERVER::wrongKeyText(QFileInfo(path).fileName()));
    if (!copySource(path, reftables::kMatrix)) return fail(QStringLiteral("Dosya kopyalama başarısız!"));
    if (!AGIRLIKFULL()) return fail(QStringLiteral("Dosya kopyalama başarısız!"));
    const QList<QPair<QString, QString>> others = {
        {reftables::kNutrients, QStringLiteral("BM tanımları veritabanı seçilen dizinde yok!")},
        {reftables::kApplicability, QStringLiteral("BMS veritabanı seçilen dizinde yok!")},
        {reftables::kAnimalTypes, QStringLiteral("HT kod-ad veritabanı seçilen dizininde yok!")},
    };
    for (const auto& [table, missing] : others) {
        const QString source = QDir(folder).filePath(table);
        if (!QFileInfo(source).isFile()) return fail(missing);
        if (!copySource(source, table)) return fail(QStringLiteral("Dosya kopyalama hatası!"));
    }
    return true;
}

// Differs from the 2.8 road in the nutrient table, which is built new and filled from the old one
// instead of copied. That table is therefore looked for before the first copy is made.
bool ReferenceConversion::DOAKTAR27(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(path).isFile()) return fail(QStringLiteral("RM veritabanı dosyası seçili dizinde yok!"));
    const QString nutrients = QDir(folder).filePath(reftables::kNutrients);
    if (!QFileInfo(nutrients).isFile()) return fail(QStringLiteral("BM tanımları veritabanı seçilen dizinde yok!"));
    if (!keyFitsOrPlain(path)) return fail(CRYPTDBSERVER::wrongKeyText(QFileInfo(path).fileName()));
    if (!copySource(path, reftables::kMatrix)) return fail(QStringLiteral("Dosya kopyalama başarısız!"));
    if (!AGIRLIKFULL()) return fail(QStringLiteral("Dosya kopyalama başarısız!"));
    // The nutrient table rebuilt in the conversion layout, its fields carried over by name.
    QString error;
    // Recorded before the table exists, unlike in the other builders. This does no harm because a
    // failure below returns false, and the list reaches the commit only after a successful road.
    stagedTables.append(reftables::kNutrients);
    if (!reftables::createTable(reftables::Builder::NutrientsConversion, staged(reftables::kNutrients), {}, &error)) {
        // Two texts are recorded here, so this failure shows two boxes, the particular one first.
        fail(QStringLiteral("Yeni BM kontrol dosyası oluşturulamıyor!"));
        return fail(QStringLiteral("Yeni dosya oluşturulamıyor!"));
    }
    {
        // The block ends the life of both table objects, one of them opened exclusively, before
        // the road goes on.
        platform::DbfTable work;
        if (!work.open(staged(reftables::kNutrients), platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite))
            return fail(QStringLiteral("Yeni dosya açılamıyor!"));
        platform::DbfTable source;
        if (!source.open(nutrients, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly))
            return fail(QStringLiteral("Yedekli dosya açılamıyor!"));
        source.setDeletedVisible(false);  // deleted definitions are not taken over
        if (!work.appendFrom(source) || !work.commit()) return fail(QStringLiteral("Yedekli dosyadan veriler kopyalanamıyor!"));
    }
    // Table name, text when it is missing, text when its copy fails.
    const QList<std::tuple<QString, QString, QString>> others = {
        {reftables::kApplicability, QStringLiteral("Besin madde filtresi veritabanı yok!"), QStringLiteral("Dosya kopyalama hatası!")},
        {reftables::kAnimalTypes, QStringLiteral("Hayvan türü kod-ad veritabanı yok!"), QStringLiteral("HT kod-ad dosyası kopyalanamadı!")},
    };
    for (const auto& [table, missing, failed] : others) {
        const QString source = QDir(folder).filePath(table);
        if (!QFileInfo(source).isFile()) return fail(missing);
        if (!copySource(source, table)) return fail(failed);
    }
    return true;
}

namespace {

// A value of an old table converted to the type of the new field; an invalid value leaves it blank.
QVariant convertedValue(const QVariant& value, const platform::DbfField& target) {
    // Only the type of the target field is looked at; its length and decimals have no effect here.
    if (!value.isValid()) return {};
    switch (target.type) {
    case 'N': {
        bool ok = false;
        // Reads with a decimal point whatever the system language: " 12.50 " becomes 12.5, while
        // "12,5" or "abc" is no number and leaves the field blank.
        const double number = value.toString().trimmed().toDouble(&ok);
        return value.typeId() == QMetaType::Double ? value : (ok ? QVariant(number) : QVariant());
    }
    // A text counts as true only when it starts with a capital T after trimming.
    case 'L': return value.typeId() == QMetaType::Bool ? value : QVariant(value.toString().trimmed().startsWith(QLatin1Char('T')));
    default:
        // Numbers going into a text field take the matrix form, four decimals set right: 12.5
        // becomes "12.5000" with four blanks before it.
        if (value.typeId() == QMetaType::Double)
            return QString::number(value.toDouble(), 'f', 4).rightJustified(reftables::kNumberWidth, QLatin1Char(' '));
        if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
        return value.toString();
    }
}

// Every record of an old table, read only, by fieldPosition. False when it does not open with a sound header.
bool readOld(const QString& path, QList<platform::DbfField>* fields, QList<QVariantList>* rows) {
    platform::DbfTable table;
    if (!table.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) return false;
    table.setDeletedVisible(false);
    *fields = table.fields();
    for (table.goTop(); !table.eof(); table.skip()) {
        QVariantList row;
        // Table positions start at 1 and row entries at 0, so the entry index equals the one
        // fieldPosition returns. The lookups by name in the roads rely on this.
        for (int pos = 1; pos <= fields->size(); ++pos) row.append(table.fieldGet(pos));
        rows->append(row);
    }
    return true;
}

// Every record of an old enciphered matrix, deciphered with the configured key. False when it does not
// open or its values do not decipher to numbers under that key.
bool readDeciphered(const QString& path, QList<platform::DbfField>* fields, QList<QVariantList>* rows) {
    CRYPTDBSERVER table(path, true, true);
    if (table.status() || !table.keyFits()) return false;
    table.setDeletedVisible(false);
    *fields = table.fields();
    for (table.goTop(); !table.eof(); table.skip()) {
        QVariantList row;
        for (int pos = 1; pos <= fields->size(); ++pos) row.append(table.fieldGet(pos));
        rows->append(row);
    }
    // Asked again after the loop, so an error during reading also refuses the rows already
    // collected.
    return !table.status();
}

// MASCAN: the entries of the field list whose name is the trimmed name.
int MASCAN(const QList<platform::DbfField>& fields, const QString& name) {
    // Only the searched name is trimmed, and the comparison is case-sensitive.
    int count = 0;
    for (const platform::DbfField& f : fields) count += f.name == name.trimmed() ? 1 : 0;
    return count;
}

// Zero-based, and -1 when the name is missing; callers have to test for that before they index a
// row.
int fieldPosition(const QList<platform::DbfField>& fields, const QString& name) {
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name == name) return i;
    return -1;
}

}  // namespace

bool ReferenceConversion::writeNutrients(const QList<Nutrient>& nutrients, const QString& failure) {
    reftables::TableRows rows;
    // The size is taken before the row is added, so the nutrients are numbered 1, 2, 3 in list
    // order.
    for (const Nutrient& n : nutrients) rows.append(QVariantList{rows.size() + 1, n.name, n.abbreviation, n.unit, n.decimals});
    QString error;
    if (!reftables::writeRowsOverTable(reftables::nutrientFields(12), rows, staged(reftables::kNutrients), &error))
        return fail(failure);
    stagedTables.append(reftables::kNutrients);
    return true;
}

// Unlike its two sister builders it records no message of its own; the calling road does that when
// it returns false.
bool ReferenceConversion::HTBSDONUSUM(const QList<Nutrient>& nutrients) {
    // The flags follow their nutrient by trimmed abbreviation; a new nutrient has all flags false.
    QList<platform::DbfField> fields;
    // Read from the live table of the user data root, not from the chosen folder, so the present
    // settings survive the takeover. When it cannot be read, the standard layout is used instead.
    reftables::TableRows old;
    QString error;
    if (!reftables::readTableRows(QDir(root_).filePath(reftables::kApplicability), &fields, &old, &error))
        fields = reftables::applicabilityFields(12);
    reftables::TableRows rows;
    for (const Nutrient& n : nutrients) {
        QVariantList row{rows.size() + 1, n.name, n.abbreviation};
        const auto match = std::find_if(old.begin(), old.end(), [&](const QVariantList& r) {
            return r.value(2).toString().trimmed() == n.abbreviation.trimmed();
        });
        // The first three columns are number, name and abbreviation; the flags start at index 3.
        // If two old rows share an abbreviation, the first one supplies the flags.
        for (int i = 3; i < fields.size(); ++i) row.append(match != old.end() ? match->value(i).toBool() : false);
        rows.append(row);
    }
    if (!reftables::writeRowsOverTable(fields, rows, staged(reftables::kApplicability), &error)) return false;
    stagedTables.append(reftables::kApplicability);
    return true;
}

bool ReferenceConversion::writeMatrix(const QString& oldMatrix, const QList<Nutrient>& nutrients, bool version25,
                                      const QString& openFailure, const QString& writeFailure) {
    // The abbreviations become the nutrient columns of the new matrix, so the list has to be the
    // one given to writeNutrients and HTBSDONUSUM, or the three tables would not match.
    QStringList abbreviations;
    for (const Nutrient& n : nutrients) abbreviations.append(n.abbreviation.trimmed());
    QList<platform::DbfField> fields;
    QString error;
    if (!reftables::buildStructure(reftables::Builder::MatrixConversion, abbreviations, &fields, &error))
        return fail(QStringLiteral("Yeni RM dosyası oluşturulamıyor!"));
    // Filled by one of the two readers below. A missing file goes to readOld and is thus reported
    // with openFailure, not as a wrong key.
    QList<platform::DbfField> oldFields;
    QList<QVariantList> oldRows;
    // A 2.6 matrix may hold its values enciphered: they are deciphered, or the conversion is refused,
    // never taken over as the stored texts.
    if (!version25 && QFileInfo::exists(oldMatrix) && !storedAsPlainNumbers(oldMatrix)) {
        if (!readDeciphered(oldMatrix, &oldFields, &oldRows))
            return fail(CRYPTDBSERVER::wrongKeyText(QFileInfo(oldMatrix).fileName()));
    } else if (!readOld(oldMatrix, &oldFields, &oldRows)) {
        return fail(openFailure);
    }
    // DELLUNITS: only the first record is looked at.
    if (version25 && !oldRows.isEmpty() && fieldPosition(oldFields, QStringLiteral("YM_ADI")) >= 0 &&
        oldRows.first().value(fieldPosition(oldFields, QStringLiteral("YM_ADI"))).toString().trimmed() == QLatin1String("BIRIM"))
        oldRows.removeFirst();
    const int kmo = fieldPosition(oldFields, QStringLiteral("KMO"));
    reftables::TableRows rows;
    for (const QVariantList& old : oldRows) {
        QVariantList row;
        for (const platform::DbfField& f : fields) {
            const int from = fieldPosition(oldFields, f.name);
            // A new field without an old one of the same name stays blank; old fields without a
            // new one are dropped.
            row.append(from >= 0 ? convertedValue(old.value(from), f) : QVariant());
        }
        // KMOTOKMCOPY (skipped without KMO), AGIRLIKFULL, STOKDAFULL with codes 1..n.
        if (version25 && kmo >= 0 && fieldPosition(fields, QStringLiteral("KM")) >= 0)
            row[fieldPosition(fields, QStringLiteral("KM"))] = convertedValue(old.value(kmo), fields.at(fieldPosition(fields, QStringLiteral("KM"))));
        // Comes after the field loop, so it replaces a weight copied from the old record.
        if (const int weight = fieldPosition(fields, reftables::weightNutrient().abbreviation); weight >= 0)
            row[weight] = QStringLiteral("1.0000").rightJustified(reftables::kNumberWidth, QLatin1Char(' '));
        // The index is used without a test, so the conversion layout must contain STOKDA.
        row[fieldPosition(fields, QStringLiteral("STOKDA"))] = true;
        // Column 0 holds the code, which is given anew: old codes 3, 7 and 9 become 1, 2 and 3.
        // The unit record is already removed by then, so it uses up no number.
        row[0] = rows.size() + 1;
        rows.append(row);
    }
    if (!reftables::writeRowsOverTable(fields, rows, staged(reftables::kMatrix), &error)) return fail(writeFailure);
    stagedTables.append(reftables::kMatrix);
    return true;
}

// This road reads no table of nutrient definitions; the nutrients are derived from the column
// names of the old matrix.
bool ReferenceConversion::DODONUS25(const QString& path) {
    if (!QFileInfo(path).isFile()) return fail(QStringLiteral("Ruduva_Rir 2.5 RM veritabanı seçilen dizinde yok!"));
    QList<platform::DbfField> oldFields;
    QList<QVariantList> oldRows;
    if (!readOld(path, &oldFields, &oldRows)) return fail(QStringLiteral("Yedek RM dosyası açılamadı!"));
    const reftables::ReservedNutrient& weight = reftables::weightNutrient();
    const reftables::ReservedNutrient& dry = reftables::dryMatterNutrient();
    QList<Nutrient> nutrients;
    // The reserved nutrients are put in front only when the matrix has no column for them, since
    // the column loop below would otherwise add them a second time.
    if (MASCAN(oldFields, weight.abbreviation) == 0)
        nutrients.append({weight.name, weight.abbreviation, weight.unit, weight.decimals});
    if (MASCAN(oldFields, dry.abbreviation) == 0) nutrients.append({dry.name, dry.abbreviation, dry.unit, dry.decimals});
    // The first four columns are not nutrients, so the list starts with the fifth.
    for (int i = 4; i < oldFields.size(); ++i) {
        const QString name = oldFields.at(i).name;
        // Gets no nutrient of its own, because writeMatrix moves its values into KM.
        if (name == QLatin1String("KMO")) continue;
        // The units stand in the first record, which writeMatrix later drops when its YM_ADI reads
        // BIRIM. A matrix without records gives empty units.
        const QString unit = oldRows.isEmpty() ? QString() : oldRows.first().value(i).toString().trimmed();
        nutrients.append({name, name, unit, 4});
    }
    if (!writeNutrients(nutrients, QStringLiteral("Yeni BM kontrol dosyası kopyalama başarısız!"))) return false;
    if (!HTBSDONUSUM(nutrients)) return fail(QStringLiteral("Besin madde filtresi veritabanı oluşturulamadı!"));
    // Reads the file again on its own, so the rows held here, unit record included, are not passed
    // on.
    return writeMatrix(path, nutrients, true, QStringLiteral("Yedekdeki RM dosyası açılamıyor!"),
                       QStringLiteral("Dosya kopyalama işlemi başarısız!\r\n\r\nŞimdi yapılan değişikliği geri alacağım..."));
}

// Here the nutrients come from the definition table beside the matrix, and their order is kept.
bool ReferenceConversion::DODONUS26(const QString& path) {
    if (!QFileInfo(path).isFile()) return fail(QStringLiteral("Ruduva_Rir 2.6 RM veritabanı seçilen dizinde yok!"));
    const QString definitions = QDir(QFileInfo(path).absolutePath()).filePath(QStringLiteral("PMKBMDESC.DBF"));
    if (!QFileInfo(definitions).isFile()) return fail(QStringLiteral("BM kontrol veritabanı seçilen dizinde yok!"));
    QList<platform::DbfField> fields;
    QList<QVariantList> rows;
    if (!readOld(definitions, &fields, &rows)) return fail(QStringLiteral("Yedekli BM kontrol dosyası açılamıyor!"));
    // Looks a column up by name and gives a trimmed text; a missing column yields an empty one
    // instead of an error.
    const auto text = [&](const QVariantList& row, const char* name) {
        const int at = fieldPosition(fields, QString::fromLatin1(name));
        return at >= 0 ? convertedValue(row.value(at), {QString(), 'C', 30, 0}).toString().trimmed() : QString();
    };
    const reftables::ReservedNutrient& weight = reftables::weightNutrient();
    QList<Nutrient> nutrients;
    // Only the first definition is compared, so the weight nutrient is expected at the head of the
    // list and is put there when another stands first or there is none.
    if (rows.isEmpty() || text(rows.first(), "ABRRE") != weight.abbreviation)
        nutrients.append({weight.name, weight.abbreviation, weight.unit, weight.decimals});
    for (const QVariantList& row : rows) {
        // A missing column or a value that is no number gives 0 decimals.
        const int decim = fieldPosition(fields, QStringLiteral("DECIM"));
        nutrients.append({text(row, "NAME"), text(row, "ABRRE"), text(row, "UNIT"),
                          decim >= 0 ? convertedValue(row.value(decim), {QString(), 'N', 3, 0}).toInt() : 0});
    }
    if (!writeNutrients(nutrients, QStringLiteral("Yeni BM dosyası kopyalama başarısız!"))) return false;
    if (!HTBSDONUSUM(nutrients)) return fail(QStringLiteral("Besin madde filtresi veritabanı oluşturulamadı!"));
    // With version25 false, the unit record and KMO steps are skipped and the check for enciphered
    // values applies.
    return writeMatrix(path, nutrients, false, QStringLiteral("Mevcut RM dosyası açılamıyor!"),
                       QStringLiteral("Yeni RM dosyası kopyalama başarısız!\r\n\r\nŞimdi yapılan değişikliği geri alacağım..."));
}

// The only command that reports a live folder with an error box.
bool PK_25DONUS(SSHELLWINDOW& shell) {
    return convertOrRestore(shell, {QStringLiteral("MATNRC.DBF"), QStringLiteral("PK_25"),
                                    QStringLiteral("Seçili dizinde Ruduva_Rir 2.5 RM dosyası yok!"), true});
}

bool PK_26DONUS(SSHELLWINDOW& shell) {
    return convertOrRestore(shell, {QStringLiteral("MATNRC6.DBF"), QStringLiteral("PK_26"),
                                    QStringLiteral("Seçili dizinde Ruduva_Rir 2.6 RM dosyası yok!"), false});
}

// Looks for the same file name as PK_28DONUS, so the command chosen, not the content of the
// folder, decides the road.
bool PK_27DONUS(SSHELLWINDOW& shell) {
    return convertOrRestore(shell, {reftables::kMatrix, QStringLiteral("PK_27"),
                                    QStringLiteral("Seçili dizinde Ruduva_Rir 2.7 RM dosyası yok!"), false});
}

// The last value sets `restore`: this command alone asks before it replaces the tables and
// confirms afterwards.
bool PK_28DONUS(SSHELLWINDOW& shell) {
    return convertOrRestore(shell, {reftables::kMatrix, QStringLiteral("PK_28"),
                                    QStringLiteral("Seçili dizinde Ruduva_Rir 2.8 RM dosyası yok!"), false, true});
}

}  // namespace maintenance
