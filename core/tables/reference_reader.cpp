/*
 * Reads the reference matrix and the nutrient definitions from the two tables held in
 * openedTables(), which must be opened first. A read takes its table's pointer afresh and answers
 * empty or 0 when it is null; one that moves the table lets KeepPosition bring it back. The record
 * numbers matrixRecords gives are those matrixCode and matrixText take, and referenceRecordOfCode
 * joins the first two to find a code.
 */
#include "core/tables/reference_reader.h"

#include <cmath>

#include "core/tables/table_openers.h"

namespace {

// Goes back to the record that was current when it was made.
class KeepPosition {
public:
    explicit KeepPosition(platform::DbfTable& table) : table_(table), recNo_(table.recNo()) {}
    // A number outside 1..recCount() is no record to go to, so the end is reached again by
    // stepping past the last record: with 5 records, a saved 6 takes this way.
    ~KeepPosition() {
        if (recNo_ >= 1 && recNo_ <= table_.recCount())
            table_.goTo(recNo_);
        else
            table_.goBottom(), table_.skip(1);
    }
    KeepPosition(const KeepPosition&) = delete;
    KeepPosition& operator=(const KeepPosition&) = delete;

private:
    platform::DbfTable& table_;
    int recNo_;
};

// A value of any field type as text: character fields as they come, others as stored.
QString valueText(platform::DbfTable& table, int pos) {
    const QVariant value = table.fieldGet(pos);
    if (value.typeId() == QMetaType::QString) return value.toString();
    return table.textGet(pos);
}

// A numeric field (or a number text) as a whole number.
int wholeNumber(const QVariant& value) { return int(std::lround(value.toDouble())); }

}  // namespace

bool isReferenceKeyField(const QString& fieldName) {
    static const QStringList keys{QStringLiteral("KOD"), QStringLiteral("YM_ADI"), QStringLiteral("FIATI"),
                                  QStringLiteral("STOKDA"), QStringLiteral("GRUBU")};
    return keys.contains(fieldName.trimmed(), Qt::CaseInsensitive);
}

QStringList OpenedReferenceTables::matrixFieldNames() {
    QStringList names;
    if (CRYPTDBSERVER* t = openedTables().OREFMAT.get())
        for (int pos = 1; pos <= t->fieldCount(); ++pos) names.append(t->fieldName(pos));
    return names;
}

QList<int> OpenedReferenceTables::matrixRecords() {
    QList<int> records;
    CRYPTDBSERVER* t = openedTables().OREFMAT.get();
    if (!t) return records;
    KeepPosition keep(*t);
    for (t->goTop(); !t->eof(); t->skip(1)) records.append(t->recNo());
    return records;
}

int OpenedReferenceTables::matrixCode(int recNo) {
    CRYPTDBSERVER* t = openedTables().OREFMAT.get();
    if (!t || recNo < 1 || recNo > t->recCount()) return 0;
    KeepPosition keep(*t);
    t->goTo(recNo);
    return wholeNumber(t->fieldGet(QStringLiteral("KOD")));
}

QString OpenedReferenceTables::matrixText(int recNo, const QString& fieldName) {
    CRYPTDBSERVER* t = openedTables().OREFMAT.get();
    if (!t || recNo < 1 || recNo > t->recCount()) return QString();
    // Position 0 means no such field, settled before the table is moved.
    const int pos = t->fieldPos(fieldName);
    if (pos == 0) return QString();
    KeepPosition keep(*t);
    t->goTo(recNo);
    return valueText(*t, pos);
}

QList<NutrientDefinition> OpenedReferenceTables::nutrientDefinitions() {
    QList<NutrientDefinition> definitions;
    DBSERVERR* t = openedTables().OBMDESC.get();
    if (!t) return definitions;
    KeepPosition keep(*t);
    const int kod = t->fieldPos(QStringLiteral("KOD"));
    const int abrre = t->fieldPos(QStringLiteral("ABRRE"));
    const int unit = t->fieldPos(QStringLiteral("UNIT"));
    // A missing column leaves its member 0 or empty; the record is still listed.
    for (t->goTop(); !t->eof(); t->skip(1))
        definitions.append({kod ? wholeNumber(t->fieldGet(kod)) : 0, abrre ? valueText(*t, abrre).trimmed() : QString(),
                            unit ? valueText(*t, unit).trimmed() : QString()});
    return definitions;
}

// The first of several records with one code wins; 0 can mean none because record numbers start at
// 1.
int referenceRecordOfCode(ReferenceTableReader& reader, int code) {
    for (int recNo : reader.matrixRecords())
        if (reader.matrixCode(recNo) == code) return recNo;
    return 0;
}

// The cut can end on a blank: 24 letters, a blank and more text leave 25 characters, which the
// second trim makes 24.
QString modelNameOf(const QString& referenceName) { return referenceName.trimmed().left(25).trimmed(); }

QString matchedNameTakenText(const QString& name) {
    return name + QStringLiteral(" aktif matriste mevcut..!\r\nBaşka bir eş seçiniz.");
}

bool openReferenceTables(bool definitionsFirst) {
    // && stops at the first opener that fails, so the second is then not tried; the close below
    // covers a table already opened.
    if (definitionsFirst ? BMDATAFOPEN() && RMDATAFOPEN() : RMDATAFOPEN() && BMDATAFOPEN()) return true;
    closeReferenceTables();
    return false;
}

void closeReferenceTables() {
    openedTables().OREFMAT.reset();
    openedTables().OBMDESC.reset();
}
