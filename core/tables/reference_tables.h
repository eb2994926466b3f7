#pragma once
// The four reference tables of the user data root, in one place: their field layouts, their folders,
// the reserved nutrients, the structure builders that create them, the link between a nutrient and its
// matrix column, a check of the rules that every writer keeps, and the writer that turns an editor's
// rows into a complete new table.
//
//   PVNREFMAT.DBF    KOD N3, YM_ADI C30, FIATI C11, STOKDA L1, GRUBU C11, then one C11 column per
//                    nutrient, named by its trimmed ABRRE, in nutrient order (enciphered on disk but for
//                    KOD, YM_ADI, STOKDA, GRUBU and AGIRLIK)
//   PVNBMDESC.DBF    KOD N3, NAME C30, ABRRE C15 or C12, UNIT C11, DECIM N3
//   PVNHTBMSPEC.DBF  KOD N3, BMNAME C30, ABRRE C12 or C15, "1".."50" L1 (flag "n": animal type n)
//   PVNHATUKOD.DBF   KOD N3, HTNAME C40
//
// KOD equals the record number in every table. ABRRE comes in two widths and is always used trimmed.
// The tables are only ever replaced as a set through core/reference_transaction.h; nothing here writes
// a live table.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/dbf/dbf_table.h"

namespace reftables {

inline const QString kMatrix = QStringLiteral("PVNREFMAT.DBF");
inline const QString kNutrients = QStringLiteral("PVNBMDESC.DBF");
inline const QString kAnimalTypes = QStringLiteral("PVNHATUKOD.DBF");
inline const QString kApplicability = QStringLiteral("PVNHTBMSPEC.DBF");
// The four live tables, in the order the set is written.
inline const QStringList kTables = {kMatrix, kNutrients, kAnimalTypes, kApplicability};

// Folders below the user data root.
inline const QString kDataFolder = QStringLiteral("Data");
inline const QString kTempFolder = QStringLiteral("Temp_Data");

inline constexpr int kFlagFields = 50;         // flag fields "1".."50" of the applicability table
inline constexpr int kMatrixFixedFields = 5;   // KOD, YM_ADI, FIATI, STOKDA, GRUBU
inline constexpr int kMaxRecords = 999;        // KOD is N 3
inline constexpr int kNumberWidth = 11;        // numbers are texts of 11 characters

// The reserved nutrients.
struct ReservedNutrient {
    QString abbreviation;
    QString name;
    QString unit;
    int decimals = 4;
};
const ReservedNutrient& weightNutrient();     // AGIRLIK, "Ağırlık", "Kg/Kg", 4
const ReservedNutrient& dryMatterNutrient();  // KM, "Kuru Madde", "%", 4

// Layouts.
QList<platform::DbfField> matrixFixedFields();
QList<platform::DbfField> matrixFields(const QStringList& nutrientColumns);
QList<platform::DbfField> nutrientFields(int abbreviationWidth);
QList<platform::DbfField> applicabilityFields(int abbreviationWidth);
QList<platform::DbfField> animalTypeFields();

// True when the name can be a DBF field name of a nutrient column: [A-Z][A-Z0-9_]{0,9}.
bool isFieldName(const QString& name);

// The structure builders: which table each creates, with which ABRRE width and how many records.
enum class Builder {
    MatrixWindow,             // matrix missing when its window opens: one record
    MatrixConversion,         // NEWMAT.DBF of a conversion: empty
    MatrixRestructure,        // NEWMAT.DBF of a nutrient-definition save: empty
    NutrientsWindow,          // nutrient definitions missing when their window opens: empty, ABRRE 15
    NutrientsConversion,      // NEWBM.DBF of a conversion: empty, ABRRE 12
    ApplicabilityWindow,      // applicability missing when its window opens: empty, ABRRE 12
    ApplicabilityNutrients,   // applicability missing when the nutrient window opens: empty, ABRRE 15
    AnimalTypesWindow,        // animal types missing when their window opens: one record
};
struct BuilderInfo {
    QString table;              // the live table it stands for
    int abbreviationWidth = 0;  // 0: the table has no ABRRE
    int records = 0;            // records of a created table: 0, or 1 with KOD 1
};
BuilderInfo builderInfo(Builder builder);

// The field list of a builder. The matrix builders take the ABRRE values of the nutrient definitions
// in record order: a blank value, a repeated one and one equal to a fixed matrix field give no column;
// a value that is not a field name is refused (false, *error says which). The others ignore them.
bool buildStructure(Builder builder, const QStringList& abbreviations, QList<platform::DbfField>* fields,
                    QString* error);
// Creates the builder's table at `path` (replacing a file there) with its records.
bool createTable(Builder builder, const QString& path, const QStringList& abbreviations, QString* error);

// The trimmed ABRRE of every record of a nutrient definitions table (blank ones included, so that
// entry k is record k + 1). False with *error when the table cannot be read.
bool readAbbreviations(const QString& nutrientTablePath, QStringList* abbreviations, QString* error);

// Nutrient and matrix column by name: the 1-based position of the matrix field that holds the nutrient
// of the abbreviation (trimmed; only nutrient columns count), 0 when the matrix has none.
int matrixFieldOf(const QList<platform::DbfField>& matrix, const QString& abbreviation);
// The 0-based index of the abbreviation (trimmed) that names the matrix field, -1 when none does or the
// field is a fixed one.
int nutrientOfMatrixField(const QStringList& abbreviations, const QString& fieldName);

// The rules every writer keeps, checked over the four tables of a folder: KOD equals the record
// number; the named nutrients, the matrix columns and the applicability records stand in one order;
// each ABRRE is used once; the applicability table has the flag field "n" as its (n+3)-th field for
// every animal type n. The answer lists the violations (empty: all kept).
QStringList checkInvariants(const QString& folder);

// An editor's rows: one list of values per record, by field position. A C field takes text, an L field
// a logical, an N field a number; a missing or invalid value leaves the field blank.
using TableRows = QList<QVariantList>;

// The field list of a table on disk. False with *error when it cannot be read.
bool readFields(const QString& path, QList<platform::DbfField>* fields, QString* error);

// Reads every record of a table as rows (the matrix through the enciphering server, so its values come
// out plain): C fields as their full-width text, L as logicals, N as numbers. False with *error.
bool readTableRows(const QString& path, QList<platform::DbfField>* fields, TableRows* rows, QString* error);

// Writes a complete new table with the given fields and rows at `stagedPath` (replacing a file there):
// the matrix (a file named PVNREFMAT.DBF) through the enciphering server, the others through the plain
// one. Every put and append is checked; a number that does not fit its field and more rows than
// KOD can number are refused. False with *error (Turkish, with the engine's reason) on any failure; the
// staged file is then removed.
bool writeRowsOverTable(const QList<platform::DbfField>& fields, const TableRows& rows, const QString& stagedPath,
                        QString* error);

}  // namespace reftables
