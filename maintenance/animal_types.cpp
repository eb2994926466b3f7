#include "maintenance/animal_types.h"

#include <algorithm>

namespace maintenance {

namespace {

// The element of a record that holds the flag of animal type n: KOD, BMNAME, ABRRE come first.
constexpr int kLeadingFields = 3;
int flagIndex(int type) { return kLeadingFields + type - 1; }

void setFlag(QVariantList& row, int type, const QVariant& value) {
    const int index = flagIndex(type);
    if (index < row.size()) row[index] = value;
}

QVariant flagOf(const QVariantList& row, int type) {
    const int index = flagIndex(type);
    return index < row.size() ? row.at(index) : QVariant(false);
}

}  // namespace

void shiftFlagsLeft(reftables::TableRows& rows, int position, int count) {
    if (position < 1 || position > kMaxAnimalTypes) return;  // the removed type had no column
    const int last = std::min(count, kMaxAnimalTypes);
    for (QVariantList& row : rows) {
        for (int type = position; type < last; ++type) setFlag(row, type, flagOf(row, type + 1));
        // The former last type's column; with more types than columns, type 51 brought no flags.
        if (last >= position) setFlag(row, last, false);
    }
}

void shiftFlagsRight(reftables::TableRows& rows, int position, int count) {
    if (position < 1 || position > kMaxAnimalTypes) return;
    const int last = std::min(count, kMaxAnimalTypes - 1);
    for (QVariantList& row : rows) {
        for (int type = last; type >= position; --type) setFlag(row, type + 1, flagOf(row, type));
        setFlag(row, position, false);
    }
}

QList<TableWrite> animalTypeWrites(const reftables::TableRows& types, const ApplicabilityCopy* applicability) {
    QList<TableWrite> writes{{reftables::kAnimalTypes, reftables::animalTypeFields(), types}};
    if (applicability) writes.append({reftables::kApplicability, applicability->fields, applicability->rows});
    return writes;
}

reftables::TransactionStatus createAnimalTypeTable(const QString& folder, const QString& transactionFolder) {
    return writeTables(folder, transactionFolder,
                       animalTypeWrites({QVariantList{1, QString()}}, nullptr));
}

}  // namespace maintenance
