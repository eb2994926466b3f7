#pragma once
// The row work of the reference-matrix editor on its in-memory copy, free of windows: the name search,
// moving a row, deleting a row, removing nameless rows and numbering KOD by record number. Field 1 is
// KOD, field 2 YM_ADI.
#include <QString>

#include "platform/grid/array_server.h"

namespace maintenance::matrixrows {

// The first row (from the top) whose trimmed name, cut to the length of the trimmed search text, equals
// the text in Turkish upper case; 0 when none or the text is blank.
int findByNamePrefix(const platform::ArrayServer& server, const QString& text);

// KOD := record number on every row from `fromRecNo` to the last.
void renumber(platform::ArrayServer& server, int fromRecNo = 1);

// Moves row `marked` to the place of row `current`: moving up it lands on `current`, moving down it
// lands just above the row that was current (current - 1). Every row is kept once; KOD is renumbered.
// Answers the record number where the moved row stands now, 0 when nothing moved (onto itself or a row
// number out of range).
int moveRow(platform::ArrayServer& server, int marked, int current);

// Deletes row `recNo` and renumbers the rows after it; the row after it (or the new last row) becomes
// current. False when there is no such row.
bool deleteRow(platform::ArrayServer& server, int recNo);

// Removes every row whose name is blank, keeps the others in their order and renumbers from the first
// removed place. Answers the number of rows removed.
int removeNameless(platform::ArrayServer& server);

}  // namespace maintenance::matrixrows
