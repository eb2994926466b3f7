#pragma once
// What the add dialogs read of the two reference tables: the reference matrix PVNREFMAT.DBF (one record
// per reference feedstuff: KOD, YM_ADI, FIATI, GRUBU and one text column per nutrient, named by the
// nutrient's abbreviation) and the nutrient definitions PVNBMDESC.DBF (KOD, ABRRE, UNIT).
//
// The additions to the problem model work against this interface only, so that they stay free of the
// table engine and tests can hand them a small table of their own. OpenedReferenceTables reads the
// tables the openers have put into openedTables() (OREFMAT deciphers its values on the way out).
#include <QList>
#include <QString>
#include <QStringList>

// One nutrient definition: its code and its abbreviation and unit, trimmed.
struct NutrientDefinition {
    int KOD = 0;
    QString ABRRE;
    QString UNIT;
    bool operator==(const NutrientDefinition&) const = default;
};

class ReferenceTableReader {
public:
    virtual ~ReferenceTableReader() = default;

    // Field names of the reference matrix in field order.
    virtual QStringList matrixFieldNames() = 0;
    // Record numbers of the reference matrix in table order, as the table shows its records.
    virtual QList<int> matrixRecords() = 0;
    // KOD of a record (0 for a record number the table does not have).
    virtual int matrixCode(int recNo) = 0;
    // A field of a record as plain text at the field's full width, as the table hands it out; empty for
    // a field or a record the table does not have.
    virtual QString matrixText(int recNo, const QString& fieldName) = 0;

    // Every nutrient definition in table order, blank abbreviations included.
    virtual QList<NutrientDefinition> nutrientDefinitions() = 0;
};

// The fields of the reference matrix that hold no nutrient: KOD, YM_ADI, FIATI, STOKDA, GRUBU.
bool isReferenceKeyField(const QString& fieldName);

// Reader over openedTables().OREFMAT and openedTables().OBMDESC. A table that is not open reads as
// empty. Every read leaves the table on the record that was current.
class OpenedReferenceTables : public ReferenceTableReader {
public:
    QStringList matrixFieldNames() override;
    QList<int> matrixRecords() override;
    int matrixCode(int recNo) override;
    QString matrixText(int recNo, const QString& fieldName) override;
    QList<NutrientDefinition> nutrientDefinitions() override;
};

// Record number of the first reference record whose KOD is the code; 0 when none.
int referenceRecordOfCode(ReferenceTableReader& reader, int code);
// A reference name as the problem model keeps it: trimmed, cut to the model's 25 characters, trimmed.
QString modelNameOf(const QString& referenceName);

// The warning when a matching chooses a name the problem already has: two rows or feedstuffs of one name
// could no longer be told apart.
QString matchedNameTakenText(const QString& name);

// Opens both reference tables for an add dialog: the reference matrix (RMDATAFOPEN), then the nutrient
// definitions (BMDATAFOPEN), or the other way round. When either fails (its opener has told the user),
// both are closed again and the answer is false.
bool openReferenceTables(bool definitionsFirst = false);
// Closes both and empties their globals; closing twice is harmless.
void closeReferenceTables();
