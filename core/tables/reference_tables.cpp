/*
 * Lays out, creates, reads, writes and cross-checks a set of four DBF tables. Creation runs from a
 * builder through buildStructure, which yields the field list, to writeRowsOverTable, which makes
 * the file and fills it. Reading takes two paths: readText gives trimmed stored texts for the
 * checks and the abbreviation list, readTableRows gives typed values through the server that fits
 * the file. Table positions count from 1 while the lists count from 0, so conversions between them
 * recur throughout. Functions that touch a file or may refuse input answer false and put the
 * reason in *error; checkInvariants returns its findings as a list instead.
 */
#include "core/tables/reference_tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <memory>

#include "core/tables/crypt_server.h"
#include "core/tables/table_server.h"
#include "platform/locale_text.h"

using platform::DbfField;
using platform::DbfTable;

namespace reftables {

namespace {

DbfField tableField(const char* name, char type, int width, int decimals = 0) {
    return DbfField{QString::fromLatin1(name), type, width, decimals};
}

// Besides naming the file in messages, this name decides in readTableRows and writeRowsOverTable
// which server opens it, so a matrix stored under another file name goes through the plain one.
QString tableFileName(const QString& path) { return QFileInfo(path).fileName(); }

// The records of a table as the stored texts of their fields, trimmed.
struct TableText {
    QList<DbfField> fields;
    QList<QStringList> records;
};

// Opens the file with the plain engine, so enciphered matrix values come out as they are stored.
// That is enough for the callers here, which look only at field names, KOD and ABRRE. Records are
// appended to *out, so it must come in empty.
bool readText(const QString& path, TableText* out, QString* error) {
    DbfTable table;
    if (!table.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) {
        *error = table.status().description;
        return false;
    }
    out->fields = table.fields();
    table.setDeletedVisible(false);
    for (table.goTop(); !table.eof(); table.skip()) {
        QStringList values;
        for (int pos = 1; pos <= out->fields.size(); ++pos) values.append(table.textGet(pos).trimmed());
        out->records.append(values);
    }
    // The loop has no check of its own; a read error on the way shows up only here, and without
    // this test a shortened list would pass for the whole table.
    if (table.status()) {
        *error = table.status().description;
        return false;
    }
    return true;
}

QString writeFailure(const QString& path, const QString& reason) {
    return QStringLiteral("%1 dosyası yazılamadı: %2").arg(tableFileName(path), reason);
}

// Puts one value into the current record; false with *error when it does not go in.
bool putValue(DbfTable& table, int pos, const DbfField& f, const QVariant& value, const QString& path, QString* error) {
    // The field keeps what appendBlank left in it, which is how short rows and empty cells become
    // blank fields.
    if (!value.isValid() || value.isNull()) return true;
    bool ok = true;
    switch (f.type) {
    case 'N': {
        double number = 0;
        // A number may arrive as typed text. Blank text leaves the field blank rather than writing
        // 0, and text that parseFixed cannot read is refused instead of being stored as 0.
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            if (text.isEmpty()) return true;
            const std::optional<double> parsed = platform::parseFixed(text);
            if (!parsed) {
                *error = QStringLiteral("%1 dosyasının %2 alanına yazılan \"%3\" bir sayı değil!")
                             .arg(tableFileName(path), f.name, text);
                return false;
            }
            number = *parsed;
        } else {
            number = value.toDouble(&ok);
            if (!ok) {
                *error = QStringLiteral("%1 dosyasının %2 alanına yazılan değer bir sayı değil!").arg(tableFileName(path), f.name);
                return false;
            }
        }
        // The value is laid out as text first to see whether it fits: in an N field of width 3
        // without decimals, "999" passes and "1000" has four characters and is refused before the
        // put.
        const QString text = platform::formatFixed(number, f.width, f.decimals);
        if (text.size() > f.width) {
            *error = QStringLiteral("%1 dosyasının %2 alanına %3 değeri sığmıyor!").arg(tableFileName(path), f.name, text.trimmed());
            return false;
        }
        ok = table.fieldPut(pos, number);
        break;
    }
    case 'L': ok = table.fieldPut(pos, value.toBool()); break;
    case 'D': ok = table.fieldPut(pos, value.toDate()); break;
    default: ok = table.fieldPut(pos, value.toString()); break;
    }
    // Reached only with the answer of a fieldPut; the refusals above have already returned with
    // their own message.
    if (!ok) *error = writeFailure(path, table.status().description);
    return ok;
}

}  // namespace

// Built on the first call and kept until the program ends, so a caller may hold on to the
// reference.
const ReservedNutrient& weightNutrient() {
    static const ReservedNutrient n{QStringLiteral("AGIRLIK"), QStringLiteral("Ağırlık"), QStringLiteral("Kg/Kg"), 4};
    return n;
}

const ReservedNutrient& dryMatterNutrient() {
    static const ReservedNutrient n{QStringLiteral("KM"), QStringLiteral("Kuru Madde"), QStringLiteral("%"), 4};
    return n;
}

// The number of fields here must stay equal to kMatrixFixedFields, and the nutrient columns must
// come after them: matrixFieldOf and checkInvariants skip exactly that many fields to reach the
// first nutrient.
QList<DbfField> matrixFixedFields() {
    return {tableField("KOD", 'N', 3), tableField("YM_ADI", 'C', 30), tableField("FIATI", 'C', 11), tableField("STOKDA", 'L', 1),
            tableField("GRUBU", 'C', 11)};
}

// Names are taken as given; buildStructure has filtered and checked them before. With the columns
// AGIRLIK and KM the matrix has seven fields, AGIRLIK at position 6 and KM at position 7.
QList<DbfField> matrixFields(const QStringList& nutrientColumns) {
    QList<DbfField> fields = matrixFixedFields();
    for (const QString& name : nutrientColumns) fields.append(DbfField{name, 'C', kNumberWidth, 0});
    return fields;
}

QList<DbfField> nutrientFields(int abbreviationWidth) {
    return {tableField("KOD", 'N', 3), tableField("NAME", 'C', 30), tableField("ABRRE", 'C', abbreviationWidth), tableField("UNIT", 'C', 11),
            tableField("DECIM", 'N', 3)};
}

QList<DbfField> applicabilityFields(int abbreviationWidth) {
    QList<DbfField> fields{tableField("KOD", 'N', 3), tableField("BMNAME", 'C', 30), tableField("ABRRE", 'C', abbreviationWidth)};
    // Three fields stand before the flags, so flag "1" is at position 4 and flag "50" at position
    // 53, the last one.
    for (int n = 1; n <= kFlagFields; ++n) fields.append(DbfField{QString::number(n), 'L', 1, 0});
    return fields;
}

QList<DbfField> animalTypeFields() { return {tableField("KOD", 'N', 3), tableField("HTNAME", 'C', 40)}; }

// One leading capital and up to nine more characters keep within the ten that a DBF field name can
// hold. "KM" and "A_1" pass; "km", "1KM" and names with Turkish letters do not.
bool isFieldName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Z][A-Z0-9_]{0,9}$"));
    return pattern.match(name).hasMatch();
}

// The values stand in the order table, ABRRE width, records. The same table can have a different
// width depending on the builder, so readers must not assume one.
BuilderInfo builderInfo(Builder builder) {
    switch (builder) {
    case Builder::MatrixWindow: return {kMatrix, 0, 1};
    case Builder::MatrixConversion: return {kMatrix, 0, 0};
    case Builder::MatrixRestructure: return {kMatrix, 0, 0};
    case Builder::NutrientsWindow: return {kNutrients, 15, 0};
    case Builder::NutrientsConversion: return {kNutrients, 12, 0};
    case Builder::ApplicabilityWindow: return {kApplicability, 12, 0};
    case Builder::ApplicabilityNutrients: return {kApplicability, 15, 0};
    case Builder::AnimalTypesWindow: return {kAnimalTypes, 0, 1};
    }
    return {};
}

// The three tables of fixed shape return early; what follows builds the matrix, whose columns
// depend on the abbreviations. On a refusal *fields is left untouched.
bool buildStructure(Builder builder, const QStringList& abbreviations, QList<DbfField>* fields, QString* error) {
    const BuilderInfo info = builderInfo(builder);
    if (info.table == kNutrients) {
        *fields = nutrientFields(info.abbreviationWidth);
        return true;
    }
    if (info.table == kApplicability) {
        *fields = applicabilityFields(info.abbreviationWidth);
        return true;
    }
    if (info.table == kAnimalTypes) {
        *fields = animalTypeFields();
        return true;
    }
    QStringList columns;
    QSet<QString> taken;
    // Seeding the set with the fixed names makes an abbreviation such as GRUBU count as already
    // used, so it cannot produce a second field of that name.
    for (const DbfField& f : matrixFixedFields()) taken.insert(f.name);
    for (const QString& value : abbreviations) {
        const QString name = value.trimmed();
        // Skipping comes before the name check, so a blank value is passed over rather than
        // refused. The values " KM ", "", "KM", "GRUBU", "HP" give the columns KM and HP, in that
        // order.
        if (name.isEmpty() || taken.contains(name)) continue;
        if (!isFieldName(name)) {
            *error = QStringLiteral("\"%1\" besin maddesi kısaltması bir alan adı olamaz!\n\nKısaltma bir harfle başlamalı, "
                                    "yalnız büyük harf, rakam ve _ içermeli ve en çok 10 karakter olmalı.")
                         .arg(name);
            return false;
        }
        taken.insert(name);
        columns.append(name);
    }
    *fields = matrixFields(columns);
    return true;
}

bool createTable(Builder builder, const QString& path, const QStringList& abbreviations, QString* error) {
    QList<DbfField> fields;
    if (!buildStructure(builder, abbreviations, &fields, error)) return false;
    TableRows rows;
    // The row holds only the KOD value 1; writeRowsOverTable treats the positions after it as
    // missing and leaves those fields blank.
    if (builderInfo(builder).records == 1) rows.append(QVariantList{1});
    return writeRowsOverTable(fields, rows, path, error);
}

bool readAbbreviations(const QString& nutrientTablePath, QStringList* abbreviations, QString* error) {
    TableText text;
    if (!readText(nutrientTablePath, &text, error)) return false;
    int at = -1;
    for (int i = 0; i < text.fields.size(); ++i)
        if (text.fields.at(i).name.compare(QLatin1String("ABRRE"), Qt::CaseInsensitive) == 0) at = i;
    if (at < 0) {
        *error = QStringLiteral("%1 dosyasında ABRRE alanı yok!").arg(tableFileName(nutrientTablePath));
        return false;
    }
    // Cleared only after the table was read and the field found, so a failure leaves the caller's
    // list as it was.
    abbreviations->clear();
    for (const QStringList& record : text.records) abbreviations->append(record.at(at));
    return true;
}

// The search starts behind the fixed fields, so an abbreviation equal to one of them finds
// nothing. List index 5, the first nutrient column, is answered as position 6; 0 is free to mean
// none because positions start at 1.
int matrixFieldOf(const QList<DbfField>& matrix, const QString& abbreviation) {
    const QString name = abbreviation.trimmed();
    if (name.isEmpty()) return 0;
    for (int i = kMatrixFixedFields; i < matrix.size(); ++i)
        if (matrix.at(i).name.compare(name, Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

// The index cannot be worked out from the column position, because blank and repeated
// abbreviations have no column of their own. With "AGIRLIK", "", "KM" the column KM is at matrix
// position 7, yet its index is 2, that is record 3. Of repeated abbreviations the first wins.
int nutrientOfMatrixField(const QStringList& abbreviations, const QString& fieldName) {
    const QString name = fieldName.trimmed();
    for (const DbfField& f : matrixFixedFields())
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return -1;
    // The test for an empty name keeps a blank field name from matching a blank abbreviation.
    for (int i = 0; i < abbreviations.size(); ++i)
        if (!name.isEmpty() && abbreviations.at(i).trimmed().compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Works in stages, each of which needs the one before: readable tables, then KOD and the fixed
// fields, then the abbreviations across tables. Within a stage it goes on after a violation, so
// one call reports as many as it can.
QStringList checkInvariants(const QString& folder) {
    QStringList violations;
    TableText tables[4];
    const QStringList names = {kMatrix, kNutrients, kAnimalTypes, kApplicability};
    for (int t = 0; t < 4; ++t) {
        QString error;
        if (!readText(QDir(folder).filePath(names.at(t)), &tables[t], &error))
            violations.append(names.at(t) + QStringLiteral(" okunamadı: ") + error);
    }
    // An unreadable table has incomplete contents here, and comparing it with the others would
    // only add misleading violations.
    if (!violations.isEmpty()) return violations;
    const TableText& matrix = tables[0];
    const TableText& nutrients = tables[1];
    const TableText& animals = tables[2];
    const TableText& applicability = tables[3];

    // KOD = record number.
    for (int t = 0; t < 4; ++t) {
        const TableText& table = tables[t];
        if (table.fields.isEmpty() || table.fields.first().name != QLatin1String("KOD")) {
            violations.append(names.at(t) + QStringLiteral(": ilk alan KOD değil"));
            continue;
        }
        // Compared as trimmed text, so a stored "  7" matches record 7. Records marked deleted are
        // not in the list and do not count: if record 2 of three is deleted, the one with KOD 3 is
        // now second and is reported.
        for (int r = 0; r < table.records.size(); ++r)
            if (table.records.at(r).at(0) != QString::number(r + 1))
                violations.append(QStringLiteral("%1: %2. kaydın KOD değeri \"%3\"").arg(names.at(t)).arg(r + 1).arg(table.records.at(r).at(0)));
    }

    // Fixed fields.
    const QList<DbfField> fixed = matrixFixedFields();
    for (int i = 0; i < fixed.size(); ++i)
        if (i >= matrix.fields.size() || matrix.fields.at(i).name != fixed.at(i).name)
            violations.append(kMatrix + QStringLiteral(": ") + QString::number(i + 1) + QStringLiteral(". alan ") + fixed.at(i).name +
                              QStringLiteral(" değil"));

    // Matches the exact case, unlike the search in readAbbreviations, which accepts any.
    auto columnOf = [](const TableText& table, const char* name) {
        for (int i = 0; i < table.fields.size(); ++i)
            if (table.fields.at(i).name == QLatin1String(name)) return i;
        return -1;
    };
    const int nutrientAbbr = columnOf(nutrients, "ABRRE");
    const int specAbbr = columnOf(applicability, "ABRRE");
    if (nutrientAbbr < 0) violations.append(kNutrients + QStringLiteral(": ABRRE alanı yok"));
    if (specAbbr < 0) violations.append(kApplicability + QStringLiteral(": ABRRE alanı yok"));
    // The comparisons below index into the records with both columns, and -1 would be out of
    // range.
    if (nutrientAbbr < 0 || specAbbr < 0) return violations;

    // Each ABRRE once; nutrients, matrix columns and applicability records in one order.
    QStringList named;
    QSet<QString> seen;
    for (const QStringList& record : nutrients.records) {
        const QString abbreviation = record.at(nutrientAbbr);
        // A blank abbreviation has no matrix column, so it is left out of the list compared with
        // the columns. A repeated one is reported and still added, so a matrix with a single
        // column for it differs below as well.
        if (abbreviation.isEmpty()) continue;
        if (seen.contains(abbreviation)) violations.append(kNutrients + QStringLiteral(": ABRRE ") + abbreviation + QStringLiteral(" tekrarlanıyor"));
        seen.insert(abbreviation);
        named.append(abbreviation);
    }
    QStringList columns;
    for (int i = kMatrixFixedFields; i < matrix.fields.size(); ++i) columns.append(matrix.fields.at(i).name);
    if (columns != named)
        violations.append(kMatrix + QStringLiteral(": besin maddesi kolonları (") + columns.join(QLatin1Char(',')) +
                          QStringLiteral(") besin maddesi tanımlarıyla (") + named.join(QLatin1Char(',')) + QStringLiteral(") aynı sırada değil"));
    // Equal counts are required before going record by record, or the loop would read past the end
    // of the shorter table. Blank abbreviations count here, since both tables have a record for
    // them.
    if (applicability.records.size() != nutrients.records.size()) {
        violations.append(QStringLiteral("%1: %2 kayıt, %3 dosyasında %4 kayıt var")
                              .arg(kApplicability)
                              .arg(applicability.records.size())
                              .arg(kNutrients)
                              .arg(nutrients.records.size()));
    } else {
        for (int r = 0; r < nutrients.records.size(); ++r)
            if (applicability.records.at(r).at(specAbbr) != nutrients.records.at(r).at(nutrientAbbr))
                violations.append(QStringLiteral("%1: %2. kaydın ABRRE değeri \"%3\", besin maddesi tanımında \"%4\"")
                                      .arg(kApplicability)
                                      .arg(r + 1)
                                      .arg(applicability.records.at(r).at(specAbbr), nutrients.records.at(r).at(nutrientAbbr)));
    }

    // The flag tableField "n" of animal type n is the (n+3)-th tableField.
    if (animals.records.size() > kFlagFields)
        violations.append(QStringLiteral("%1: %2 hayvan türü var, en çok %3 olabilir").arg(kAnimalTypes).arg(animals.records.size()).arg(kFlagFields));
    for (int n = 1; n <= kFlagFields; ++n) {
        // The 0-based index of that field: flag "1" is at index 3, while the message gives
        // position 4. All fifty flags are checked, however many animal types exist.
        const int at = n + 2;
        if (at >= applicability.fields.size() || applicability.fields.at(at).name != QString::number(n) ||
            applicability.fields.at(at).type != 'L')
            violations.append(QStringLiteral("%1: %2. alan \"%3\" mantıksal alanı değil").arg(kApplicability).arg(n + 3).arg(n));
    }
    return violations;
}

// Takes the structure alone, without opening a server, so the matrix needs no key check here.
bool readFields(const QString& path, QList<DbfField>* fields, QString* error) {
    platform::DbfStatus status;
    if (!platform::dbfReadStructure(path, fields, &status)) {
        *error = status.description;
        return false;
    }
    return true;
}

bool readTableRows(const QString& path, QList<DbfField>* fields, TableRows* rows, QString* error) {
    // Held through the common base, so that one loop reads either kind; only the key check has to
    // ask which it is.
    std::unique_ptr<DbfTable> table;
    if (tableFileName(path).compare(kMatrix, Qt::CaseInsensitive) == 0)
        table = std::make_unique<CRYPTDBSERVER>(path, true, true);
    else
        table = std::make_unique<DBSERVERR>(path, true, true);
    // A constructor cannot return a failure, so the status is the only sign that the table did not
    // open.
    if (table->status()) {
        *error = table->status().description;
        return false;
    }
    // Values deciphered under another key would be read as numbers without a word: refused.
    if (auto* matrix = dynamic_cast<CRYPTDBSERVER*>(table.get()); matrix && !matrix->keyFits()) {
        *error = CRYPTDBSERVER::wrongKeyText(tableFileName(path));
        return false;
    }
    *fields = table->fields();
    // Old contents go before reading starts. If a read fails midway, the rows gathered so far stay
    // in the list, so a caller must look at the result before using them.
    rows->clear();
    // Records marked deleted are no rows of the table.
    table->setDeletedVisible(false);
    for (table->goTop(); !table->eof(); table->skip()) {
        QVariantList row;
        // Position 1 lands at index 0, the same arrangement that writeRowsOverTable expects, so
        // rows read here can be written back with the same field list.
        for (int pos = 1; pos <= fields->size(); ++pos) row.append(table->fieldGet(pos));
        rows->append(row);
    }
    if (table->status()) {
        *error = table->status().description;
        return false;
    }
    return true;
}

// KOD is written as the rows give it and is not numbered here, so the caller has to supply 1, 2, 3
// and so on.
bool writeRowsOverTable(const QList<DbfField>& fields, const TableRows& rows, const QString& stagedPath, QString* error) {
    const bool numbered = !fields.isEmpty() && fields.first().name == QLatin1String("KOD");
    // Tested before the file is touched: with 1000 rows the call is refused and a file already at
    // the path stays.
    if (numbered && rows.size() > kMaxRecords) {
        *error = QStringLiteral("%1 dosyasına en çok %2 kayıt yazılabilir; yazılacak kayıt sayısı %3!")
                     .arg(tableFileName(stagedPath))
                     .arg(kMaxRecords)
                     .arg(rows.size());
        return false;
    }
    platform::DbfStatus status;
    if (!DbfTable::create(stagedPath, fields, &status)) {
        *error = writeFailure(stagedPath, status.description);
        QFile::remove(stagedPath);
        return false;
    }
    std::unique_ptr<DbfTable> table;
    if (tableFileName(stagedPath).compare(kMatrix, Qt::CaseInsensitive) == 0)
        table = std::make_unique<CRYPTDBSERVER>(stagedPath, false, false);
    else
        table = std::make_unique<DBSERVERR>(stagedPath, false, false);
    // From here on a failure does not return: ok stops both loops and the commit, and control runs
    // on to the close and removal at the end.
    bool ok = !table->status();
    if (!ok) *error = writeFailure(stagedPath, table->status().description);
    for (int r = 0; ok && r < rows.size(); ++r) {
        if (!table->appendBlank()) {
            *error = writeFailure(stagedPath, table->status().description);
            ok = false;
            break;
        }
        const QVariantList& row = rows.at(r);
        // QList::value answers an invalid QVariant beyond the end of a short row, which putValue
        // leaves blank. Values beyond the last field are ignored.
        for (int pos = 1; ok && pos <= fields.size(); ++pos)
            ok = putValue(*table, pos, fields.at(pos - 1), row.value(pos - 1), stagedPath, error);
    }
    // Committed explicitly so that a failed write is still reported; the close below gives no
    // answer that is looked at.
    if (ok && !table->commit()) {
        *error = writeFailure(stagedPath, table->status().description);
        ok = false;
    }
    // Closed on success and failure alike, and before the removal, so that the file is not deleted
    // while this table still has it open.
    table->close();
    if (!ok) QFile::remove(stagedPath);
    return ok;
}

}  // namespace reftables
