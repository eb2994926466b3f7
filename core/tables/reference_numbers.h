#pragma once
// The numeric cells of a reference table (KOD, DECIM: its N fields) that do not hold a number text, for
// the warning of the windows that read the table.
#include <QList>
#include <QString>

#include "core/text/number_text.h"

namespace reftables {

// Appends the live records' N cells of the table at `path` whose text is not a plain number text, each
// with the value a read takes for it (the engine's: 0 for a text it cannot read). A table that cannot
// be opened adds nothing (its reader reports it).
void collectOddNumbers(const QString& path, QList<OddNumberCell>* cells);

}  // namespace reftables
