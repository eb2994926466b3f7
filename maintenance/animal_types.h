#pragma once
// The animal types and their applicability columns, free of windows.
//
// The n-th animal type of PVNHATUKOD.DBF owns the flag field "n" of every applicability record; the
// link is nothing but the position. When the types move, their columns move with them in a copy of the
// applicability rows, and both tables are then written as one set.
#include <QList>
#include <QString>

#include "core/tables/reference_tables.h"
#include "core/tables/reference_transaction.h"
#include "maintenance/reference_writes.h"

namespace maintenance {

// The applicability table has flag fields for 50 animal types; no more types are kept.
inline constexpr int kMaxAnimalTypes = reftables::kFlagFields;

// The applicability table as rows, with its own field list (its ABRRE is 12 or 15 wide).
struct ApplicabilityCopy {
    QList<platform::DbfField> fields;
    reftables::TableRows rows;
};

// The animal type `position` (1-based) of `count` types was removed: the flags of every later column
// (also the columns past the last type) move one column to the left and column 50 is cleared. A type
// beyond the last flag column had no flags: nothing moves.
void shiftFlagsLeft(reftables::TableRows& rows, int position, int count);

// A blank type was inserted at `position` before the `count` types there were: the flags of every
// column from `position` on (also the columns past the last type) move one column to the right and the
// column at `position` is cleared. A flag pushed past column 50 would be dropped: the window refuses
// such an insertion before it happens (lastFlagColumnUsed).
void shiftFlagsRight(reftables::TableRows& rows, int position, int count);

// Whether any row has its flag set in the last flag column (50, or the last the table has): an
// insertion would push it out.
bool lastFlagColumnUsed(const reftables::TableRows& rows);

// The writes of a save: the animal types and, when given, the applicability copy.
QList<TableWrite> animalTypeWrites(const reftables::TableRows& types, const ApplicabilityCopy* applicability);

// A new animal-type table with one record (KOD 1, empty name), written through the reference-table
// transaction of the folder.
reftables::TransactionStatus createAnimalTypeTable(const QString& folder, const QString& transactionFolder);

}  // namespace maintenance
