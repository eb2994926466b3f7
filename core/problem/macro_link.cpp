/*
 * Scales linked cells by the ratio of new to old macro value, and a single result that
 * linkedCellText refuses discards the whole batch.
 */
#include "core/problem/macro_link.h"

#include <cmath>

#include "core/text/number_text.h"

namespace macrolink {

namespace {
constexpr int kWidth = 11;
}

std::optional<QString> linkedCellText(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // MROUND leaves no negative zero and no digit beyond the fourth to round again.
    const QString text = QString::number(MROUND(value, 4), 'f', 4);
    // 999999.9999 just fits; 1000000.0000 has 12 characters and is refused.
    if (text.size() > kWidth) return std::nullopt;
    return text.rightJustified(kWidth);
}

ScaledCells scaleLinkedCells(const QList<LinkedCell>& linked, double oldMacro, double newMacro, EmptyCell empty) {
    ScaledCells scaled;
    for (qsizetype i = 0; i < linked.size(); ++i) {
        const LinkedCell& cell = linked.at(i);
        if (empty == EmptyCell::Kept && cell.text.trimmed().isEmpty()) continue;
        // For example, 4 with the macro going from 2 to 3 becomes 4 / 2 * 3 = 6.
        const double value = oldMacro == 0.0 ? 0.0 : numberTextValue(cell.text) / oldMacro * newMacro;
        const std::optional<QString> text = linkedCellText(value);
        if (!text) return {{}, int(i)};
        scaled.cells.append({cell.key, *text});
    }
    return scaled;
}

}  // namespace macrolink
