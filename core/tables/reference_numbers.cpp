/*
 * Walks the table's live records in order, opened shared and read-only, and lists the numeric
 * cells whose stored text fails isPlainNumberText.
 */
#include "core/tables/reference_numbers.h"

#include "platform/cp1254_codec.h"
#include "platform/dbf/dbf_table.h"

namespace reftables {

void collectOddNumbers(const QString& path, QList<OddNumberCell>* cells) {
    platform::DbfTable table;
    if (!table.open(path, platform::DbfShare::Shared, platform::DbfAccess::ReadOnly)) return;
    table.setDeletedVisible(false);
    const QList<platform::DbfField> fields = table.fields();
    for (table.goTop(); !table.eof(); table.skip()) {
        // Field positions count from 1 but the list from 0, hence pos - 1.
        for (int pos = 1; pos <= fields.size(); ++pos) {
            if (fields.at(pos - 1).type != 'N') continue;
            // The raw text is judged, since fieldGet has already made a number of it.
            const QString text = platform::Cp1254::decode(table.rawGet(pos));
            if (isPlainNumberText(text)) continue;
            // The text as the cell holds it, without the blanks that pad it.
            qsizetype from = 0, to = text.size();
            while (from < to && text.at(from) == QLatin1Char(' ')) ++from;
            while (to > from && text.at(to - 1) == QLatin1Char(' ')) --to;
            // A refused cell "  1x " gives from 2 and to 4, so "1x" is listed.
            cells->append({table.alias(), QString::number(table.recNo()), fields.at(pos - 1).name, text.mid(from, to - from),
                           table.fieldGet(pos).toDouble()});
        }
    }
}

}  // namespace reftables
