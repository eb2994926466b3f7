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

void shiftFlagsLeft(reftables::TableRows& rows, int position, int) {
    if (position < 1 || position > kMaxAnimalTypes) return;  // the removed type had no column
    // Every later column moves, also those past the last type: no column's content is lost or left
    // behind for another type. The last column is cleared.
    for (QVariantList& row : rows) {
        for (int type = position; type < kMaxAnimalTypes; ++type) setFlag(row, type, flagOf(row, type + 1));
        setFlag(row, kMaxAnimalTypes, false);
    }
}

void shiftFlagsRight(reftables::TableRows& rows, int position, int) {
    if (position < 1 || position > kMaxAnimalTypes) return;
    for (QVariantList& row : rows) {
        for (int type = kMaxAnimalTypes - 1; type >= position; --type) setFlag(row, type + 1, flagOf(row, type));
        setFlag(row, position, false);
    }
}

bool lastFlagColumnUsed(const reftables::TableRows& rows) {
    for (const QVariantList& row : rows) {
        // A table of fewer flag fields ends at its own last one.
        const int last = std::min(kMaxAnimalTypes, int(row.size()) - kLeadingFields);
        if (last >= 1 && flagOf(row, last).toBool()) return true;
    }
    return false;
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
