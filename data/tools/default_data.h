#pragma once
// Builds the default reference tables of the program folder from the readable sources in
// data/reference: nutrients.csv, animal_types.csv, applicability.csv and feedstuffs.csv (UTF-8, comma
// separated, first line the column names).
//
//   PVNBMDESC.DBF    KOD N3, NAME C30, ABRRE C15, UNIT C11, DECIM N3            one record per nutrient
//   PVNHATUKOD.DBF   KOD N3, HTNAME C40                                          one record per animal type
//   PVNHTBMSPEC.DBF  KOD N3, BMNAME C30, ABRRE C15, "1".."50" L1                 one record per nutrient
//   PVNREFMAT.DBF    KOD N3, YM_ADI C30, FIATI C11, STOKDA L1, GRUBU C11, then one C11 column per
//                    nutrient named by its abbreviation, in nutrient order       one record per feedstuff
//
// Numbers in the matrix are stored as text of 11 characters with 4 decimals, right-aligned; an empty
// source cell stays empty (no value). AGIRLIK is "1.0000" for every feedstuff. The matrix is written
// plain; the program enciphers it once at its first start.
#include <QList>
#include <QString>
#include <QStringList>

namespace defaultdata {

struct Nutrient {
    QString abbreviation;
    QString name;
    QString unit;
    int decimals = 4;
};

struct Feedstuff {
    QString name;
    QString group;
    QString price;        // number text as in the source
    bool inStock = true;
    QStringList values;   // one per nutrient, in nutrient order; "" = no value
};

struct ReferenceData {
    QList<Nutrient> nutrients;
    QStringList animalTypes;                 // record n = animal type code n
    QList<QList<bool>> applicability;        // per nutrient, per animal type
    QList<Feedstuff> feedstuffs;
};

// Splits one CSV line (double quotes allowed around a field, "" inside them for a quote).
QStringList splitCsvLine(const QString& line);

// Reads the four sources of a folder. False with *error (file, line and reason) on the first fault:
// a missing file or column, a repeated or malformed abbreviation, a value that is not a number, an
// applicability row or matrix column naming an unknown nutrient, a nutrient without applicability.
bool readSources(const QString& folder, ReferenceData* data, QString* error);

// Writes the four tables into the folder (created when missing). False with *error on failure.
bool writeTables(const ReferenceData& data, const QString& folder, QString* error);

// The matrix text of a number: 11 characters, 4 decimals, right-aligned.
QString matrixText(double value);

}  // namespace defaultdata
