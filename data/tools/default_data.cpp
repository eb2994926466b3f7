/*
 * Turns four CSV sources into four DBF tables in two separate passes. readSources checks and
 * collects the sources in memory, and writeTables then creates the tables from that data through
 * buildTable. What ties the data together is position: a nutrient's index selects its
 * applicability flags and its value within a feedstuff, and index plus one becomes the KOD of a
 * record. The sources are therefore read in a fixed order, nutrients first, because the later ones
 * are checked against them. Both passes stop at the first fault and describe it in *error.
 */
#include "data/tools/default_data.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include "core/tables/reference_tables.h"
#include "platform/dbf/dbf_table.h"
#include "platform/locale_text.h"

namespace defaultdata {

namespace {

constexpr int kFlagFields = reftables::kFlagFields;

// One source in memory. rows and lineNumbers run in parallel, and readCsv gives a row exactly as
// many fields as the header, so a column index found in the header is valid in any row.
struct CsvFile {
    QString name;
    QStringList header;
    QList<QStringList> rows;
    QList<int> lineNumbers;

    // The first column of that name, or -1 when there is none. Callers either run requireColumns
    // beforehand or test for -1, since row.at(-1) is out of range.
    int column(const QString& columnName) const { return header.indexOf(columnName); }
    // The line in the source, not the row index: the header and blank lines are left out of rows,
    // so the two numbers differ.
    QString where(int row) const { return name + QStringLiteral(":") + QString::number(lineNumbers.at(row)); }
};

// Takes the first line that isn't blank as the header and the rest as data rows. It appends to
// *csv, so the caller must pass a fresh one. A source with a header and no rows is accepted here.
bool readCsv(const QString& folder, const QString& name, CsvFile* csv, QString* error) {
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = name + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    // The error state is known only after the bytes have been converted, so this test must follow
    // the assignment to text.
    if (decoder.hasError()) {
        *error = name + QStringLiteral(": not UTF-8 text");
        return false;
    }
    csv->name = name;
    // Lines are cut before quotes are looked at, so a quoted field can't hold a line break.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // A blank line is skipped but still counted in i, which keeps the reported numbers equal
        // to those an editor shows.
        if (line.trimmed().isEmpty()) continue;
        QStringList fields = splitCsvLine(line);
        // The quotes are gone by now, so blanks at the ends of a quoted field are trimmed as well.
        for (QString& f : fields) f = f.trimmed();
        if (csv->header.isEmpty()) {
            csv->header = fields;
            continue;
        }
        // A row with a missing or surplus comma is refused here. Accepting it would shift values
        // into wrong columns or make row.at() run past the end.
        if (fields.size() != csv->header.size()) {
            *error = name + QStringLiteral(":") + QString::number(i + 1) + QStringLiteral(": ") +
                     QString::number(fields.size()) + QStringLiteral(" fields, the header has ") +
                     QString::number(csv->header.size());
            return false;
        }
        csv->rows.append(fields);
        csv->lineNumbers.append(i + 1);
    }
    if (csv->header.isEmpty()) {
        *error = name + QStringLiteral(": empty file");
        return false;
    }
    return true;
}

bool requireColumns(const CsvFile& csv, const QStringList& names, QString* error) {
    for (const QString& n : names) {
        if (csv.column(n) < 0) {
            *error = csv.name + QStringLiteral(": column ") + n + QStringLiteral(" missing");
            return false;
        }
    }
    return true;
}

bool number(const QString& text, double* value) {
    const std::optional<double> v = platform::parseFixed(text);
    if (!v) return false;
    *value = *v;
    return true;
}

// Accepts exactly "1" and "0". An empty cell or "true" is a fault, and *value then stays as it
// was.
bool logical(const QString& text, bool* value) {
    if (text == QLatin1String("1")) *value = true;
    else if (text == QLatin1String("0")) *value = false;
    else return false;
    return true;
}

bool fits(const QString& text, int width) { return text.size() <= width; }

}  // namespace

// Walks the line once with a single state, inside or outside quotes; a comma separates fields only
// outside. The line a,"b ""c"", d",e gives three fields: a, then b "c", d and then e.
QStringList splitCsvLine(const QString& line) {
    QStringList fields;
    QString current;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    current += c;
                    // Skips the second quote of a doubled pair, which would otherwise be read as
                    // the end of the quoted part.
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last field has no comma behind it and is added here. So "a," gives two fields, the
    // second empty, and an empty line gives one empty field.
    fields.append(current);
    return fields;
}

QString matrixText(double value) { return platform::formatFixed(value, 11, 4); }

// Fills *data from scratch, but on a fault leaves in it what was read so far, so it is to be used
// only after true. Animal types must precede applicability, because their number decides which
// flag columns are required.
bool readSources(const QString& folder, ReferenceData* data, QString* error) {
    *data = ReferenceData();

    CsvFile nutrients;
    if (!readCsv(folder, QStringLiteral("nutrients.csv"), &nutrients, error)) return false;
    if (!requireColumns(nutrients, {"ABRRE", "NAME", "UNIT", "DECIM"}, error)) return false;
    // Position of a nutrient by abbreviation. The same position is used in data->nutrients,
    // data->applicability and Feedstuff::values.
    QHash<QString, int> nutrientIndex;
    for (int r = 0; r < nutrients.rows.size(); ++r) {
        const QStringList& row = nutrients.rows.at(r);
        Nutrient n;
        n.abbreviation = row.at(nutrients.column("ABRRE"));
        n.name = row.at(nutrients.column("NAME"));
        n.unit = row.at(nutrients.column("UNIT"));
        double decimals = 0;
        // The abbreviation later names a column of the matrix table, so it must be valid as a DBF
        // field name.
        if (!reftables::isFieldName(n.abbreviation)) {
            *error = nutrients.where(r) + QStringLiteral(": abbreviation \"") + n.abbreviation +
                     QStringLiteral("\" is not a field name (A-Z, 0-9, _; at most 10 characters)");
            return false;
        }
        // These five are the fixed columns of the matrix table. A nutrient with one of these
        // names, or with one already used, would give that table two columns of the same name.
        if (n.abbreviation == QLatin1String("KOD") || n.abbreviation == QLatin1String("YM_ADI") ||
            n.abbreviation == QLatin1String("FIATI") || n.abbreviation == QLatin1String("STOKDA") ||
            n.abbreviation == QLatin1String("GRUBU") || nutrientIndex.contains(n.abbreviation)) {
            *error = nutrients.where(r) + QStringLiteral(": abbreviation ") + n.abbreviation +
                     QStringLiteral(" repeats a column name");
            return false;
        }
        // The range is tested before the cast, so the cast to int can't overflow. Comparing with
        // the cast value then refuses fractions: 2.5 becomes 2 and differs.
        if (!number(row.at(nutrients.column("DECIM")), &decimals) || decimals < 0 || decimals > 9 ||
            decimals != static_cast<int>(decimals)) {
            *error = nutrients.where(r) + QStringLiteral(": DECIM is not a whole number 0..9");
            return false;
        }
        // 30 and 11 are the widths of NAME and UNIT in the nutrient table; a longer text would not
        // fit the field.
        if (!fits(n.name, 30) || !fits(n.unit, 11)) {
            *error = nutrients.where(r) + QStringLiteral(": name or unit too long");
            return false;
        }
        n.decimals = static_cast<int>(decimals);
        nutrientIndex.insert(n.abbreviation, data->nutrients.size());
        data->nutrients.append(n);
    }
    // The loop over the feedstuffs below gives this nutrient a fixed value, so it has to be among
    // the nutrients.
    if (nutrientIndex.value(QStringLiteral("AGIRLIK"), -1) < 0) {
        *error = QStringLiteral("nutrients.csv: the reserved nutrient AGIRLIK is missing");
        return false;
    }

    CsvFile animals;
    if (!readCsv(folder, QStringLiteral("animal_types.csv"), &animals, error)) return false;
    if (!requireColumns(animals, {"HTNAME"}, error)) return false;
    for (int r = 0; r < animals.rows.size(); ++r) {
        const QString name = animals.rows.at(r).at(animals.column("HTNAME"));
        if (name.isEmpty() || !fits(name, 40)) {
            *error = animals.where(r) + QStringLiteral(": animal type name empty or longer than 40");
            return false;
        }
        data->animalTypes.append(name);
    }
    // The applicability table has a fixed number of flag columns, one per animal type code, so
    // further types would have no column.
    if (data->animalTypes.size() > kFlagFields) {
        *error = QStringLiteral("animal_types.csv: more than 50 animal types");
        return false;
    }

    CsvFile applicability;
    if (!readCsv(folder, QStringLiteral("applicability.csv"), &applicability, error)) return false;
    // The flag columns are headed by animal type codes: with three types the header must hold
    // ABRRE, 1, 2 and 3.
    QStringList specColumns{QStringLiteral("ABRRE")};
    for (int n = 1; n <= data->animalTypes.size(); ++n) specColumns << QString::number(n);
    if (!requireColumns(applicability, specColumns, error)) return false;
    // Sized in advance because rows may come in any order; each is stored at the position of its
    // nutrient, not at its own row number.
    data->applicability = QList<QList<bool>>(data->nutrients.size());
    QSet<int> seen;
    for (int r = 0; r < applicability.rows.size(); ++r) {
        const QStringList& row = applicability.rows.at(r);
        const QString abbreviation = row.at(applicability.column("ABRRE"));
        const int at = nutrientIndex.value(abbreviation, -1);
        if (at < 0 || seen.contains(at)) {
            *error = applicability.where(r) + QStringLiteral(": ") + abbreviation +
                     (at < 0 ? QStringLiteral(" is not a nutrient") : QStringLiteral(" appears twice"));
            return false;
        }
        seen.insert(at);
        QList<bool> flags;
        for (int n = 1; n <= data->animalTypes.size(); ++n) {
            bool flag = false;
            if (!logical(row.at(applicability.column(QString::number(n))), &flag)) {
                *error = applicability.where(r) + QStringLiteral(": flag of animal type ") + QString::number(n) +
                         QStringLiteral(" is not 0 or 1");
                return false;
            }
            flags.append(flag);
        }
        data->applicability[at] = flags;
    }
    // A nutrient without a row would keep an empty flag list, which the writer would store as
    // applying to no animal type.
    for (int i = 0; i < data->nutrients.size(); ++i) {
        if (!seen.contains(i)) {
            *error = QStringLiteral("applicability.csv: no row for ") + data->nutrients.at(i).abbreviation;
            return false;
        }
    }

    CsvFile feeds;
    if (!readCsv(folder, QStringLiteral("feedstuffs.csv"), &feeds, error)) return false;
    if (!requireColumns(feeds, {"YM_ADI", "GRUBU", "FIATI", "STOKDA"}, error)) return false;
    static const QStringList fixedColumns{"YM_ADI", "GRUBU", "FIATI", "STOKDA"};
    // Catches a misspelt nutrient column. The value loop looks columns up by nutrient, so an
    // unknown one would otherwise be passed over without a word.
    for (const QString& column : feeds.header) {
        if (!fixedColumns.contains(column) && !nutrientIndex.contains(column)) {
            *error = QStringLiteral("feedstuffs.csv: column ") + column + QStringLiteral(" is not a nutrient");
            return false;
        }
    }
    for (int r = 0; r < feeds.rows.size(); ++r) {
        const QStringList& row = feeds.rows.at(r);
        Feedstuff f;
        f.name = row.at(feeds.column("YM_ADI"));
        f.group = row.at(feeds.column("GRUBU"));
        f.price = row.at(feeds.column("FIATI"));
        double price = 0;
        if (f.name.isEmpty() || !fits(f.name, 30) || !fits(f.group, 11)) {
            *error = feeds.where(r) + QStringLiteral(": name empty or longer than 30, or group longer than 11");
            return false;
        }
        // The parsed price serves this check alone; the source text is kept and parsed again when
        // a table or a problem is built.
        if (!number(f.price, &price) || price < 0) {
            *error = feeds.where(r) + QStringLiteral(": price \"") + f.price + QStringLiteral("\" is not a number");
            return false;
        }
        if (!logical(row.at(feeds.column("STOKDA")), &f.inStock)) {
            *error = feeds.where(r) + QStringLiteral(": STOKDA is not 0 or 1");
            return false;
        }
        for (const Nutrient& n : data->nutrients) {
            // Set to one whatever the source holds, so a column for it may be left out or filled
            // in without effect.
            if (n.abbreviation == QLatin1String("AGIRLIK")) {
                f.values.append(matrixText(1.0));
                continue;
            }
            const int column = feeds.column(n.abbreviation);
            // A nutrient with no column at all is treated like an empty cell. Both store "",
            // meaning no value, which differs from a 0 in the source, stored as "0.0000" with
            // leading blanks.
            const QString cell = column < 0 ? QString() : row.at(column);
            double value = 0;
            if (cell.isEmpty()) {
                f.values.append(QString());
            } else if (!number(cell, &value)) {
                *error = feeds.where(r) + QStringLiteral(": ") + n.abbreviation + QStringLiteral(" \"") + cell +
                         QStringLiteral("\" is not a number");
                return false;
            } else {
                f.values.append(matrixText(value));
            }
        }
        data->feedstuffs.append(f);
    }
    // Records are numbered from 1 in a field of three digits. Animal types need no test here,
    // being held to a lower limit above.
    if (data->feedstuffs.size() > 999 || data->nutrients.size() > 999) {
        *error = QStringLiteral("more records than a KOD of 3 digits can number");
        return false;
    }
    return true;
}

namespace {

using platform::DbfField;
using platform::DbfTable;

// Reads the table's latest status, so it must be called before any other operation on the table.
// It returns false to let callers report and leave in one statement.
bool fail(const DbfTable& table, const QString& path, QString* error) {
    *error = path + QStringLiteral(": ") + table.status().description;
    return false;
}

// Creates a table and fills it row by row through `fill`, which puts the fields of the current record.
template <typename Fill>
bool buildTable(const QString& path, const QList<DbfField>& fields, int rows, Fill fill, QString* error) {
    platform::DbfStatus status;
    if (!DbfTable::create(path, fields, &status)) {
        *error = path + QStringLiteral(": ") + status.description;
        return false;
    }
    DbfTable table;
    if (!table.open(path, platform::DbfShare::Exclusive, platform::DbfAccess::ReadWrite)) return fail(table, path, error);
    for (int r = 0; r < rows; ++r) {
        if (!table.appendBlank()) return fail(table, path, error);
        // Codes follow the order of the data: index 0 gets KOD 1. fill works on the record just
        // appended and must not move to another.
        if (!table.fieldPut(QStringLiteral("KOD"), r + 1) || !fill(table, r)) return fail(table, path, error);
    }
    // Committed explicitly so that a failure to write is still reported; the result of close()
    // isn't looked at.
    if (!table.commit()) return fail(table, path, error);
    table.close();
    return true;
}

}  // namespace

// Expects data that readSources accepted, because lists are indexed by position without further
// checks. The tables are written one after the other, and a failure leaves those already finished
// in the folder.
bool writeTables(const ReferenceData& data, const QString& folder, QString* error) {
    if (!QDir().mkpath(folder)) {
        *error = folder + QStringLiteral(": cannot be made");
        return false;
    }
    const auto path = [&](const char* name) { return folder + QLatin1Char('/') + QLatin1String(name); };

    const QList<DbfField> bmdesc = reftables::nutrientFields(15);
    if (!buildTable(path("PVNBMDESC.DBF"), bmdesc, data.nutrients.size(),
                    [&](DbfTable& t, int r) {
                        const Nutrient& n = data.nutrients.at(r);
                        return t.fieldPut(QStringLiteral("NAME"), n.name) && t.fieldPut(QStringLiteral("ABRRE"), n.abbreviation) &&
                               t.fieldPut(QStringLiteral("UNIT"), n.unit) && t.fieldPut(QStringLiteral("DECIM"), n.decimals);
                    },
                    error))
        return false;

    const QList<DbfField> hatukod = reftables::animalTypeFields();
    if (!buildTable(path("PVNHATUKOD.DBF"), hatukod, data.animalTypes.size(),
                    [&](DbfTable& t, int r) { return t.fieldPut(QStringLiteral("HTNAME"), data.animalTypes.at(r)); }, error))
        return false;

    const QList<DbfField> htbmspec = reftables::applicabilityFields(15);
    // Goes through the nutrients in the same order as the first table, so a nutrient has the same
    // KOD in both.
    if (!buildTable(path("PVNHTBMSPEC.DBF"), htbmspec, data.nutrients.size(),
                    [&](DbfTable& t, int r) {
                        const Nutrient& n = data.nutrients.at(r);
                        bool ok = t.fieldPut(QStringLiteral("BMNAME"), n.name) && t.fieldPut(QStringLiteral("ABRRE"), n.abbreviation);
                        for (int a = 1; ok && a <= kFlagFields; ++a) {
                            // Field names count from 1 and the list from 0, so field "3" takes the
                            // flag at index 2. Fields past the last animal type are set to false.
                            const bool flag = a <= data.applicability.at(r).size() && data.applicability.at(r).at(a - 1);
                            ok = t.fieldPut(QString::number(a), flag);
                        }
                        return ok;
                    },
                    error))
        return false;

    // The columns are made in nutrient order, the order in which Feedstuff::values is filled, so
    // values.at(i) belongs to column i.
    QStringList columns;
    for (const Nutrient& n : data.nutrients) columns.append(n.abbreviation);
    const QList<DbfField> refmat = reftables::matrixFields(columns);
    return buildTable(path("PVNREFMAT.DBF"), refmat, data.feedstuffs.size(),
                      [&](DbfTable& t, int r) {
                          const Feedstuff& f = data.feedstuffs.at(r);
                          const double price = platform::parseFixed(f.price).value_or(0);
                          bool ok = t.fieldPut(QStringLiteral("YM_ADI"), f.name) &&
                                    t.fieldPut(QStringLiteral("FIATI"), matrixText(price)) &&
                                    t.fieldPut(QStringLiteral("STOKDA"), f.inStock) && t.fieldPut(QStringLiteral("GRUBU"), f.group);
                          // Stops at the first field refused, so that the table's status still
                          // describes that failure when fail() reads it.
                          for (int i = 0; ok && i < data.nutrients.size(); ++i)
                              ok = t.fieldPut(data.nutrients.at(i).abbreviation, f.values.at(i));
                          return ok;
                      },
                      error);
}

}  // namespace defaultdata
