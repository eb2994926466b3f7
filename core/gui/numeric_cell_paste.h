#pragma once
// The paste road of grids whose editable cells hold numbers.
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace platform {
class DataGrid;
}  // namespace platform

// The text of a paste into a numeric cell editor: the clipboard's text through the cell's typing filter
// (CHGALPHA1 or CHGALPHA2), so that it goes on as typed text would. A clipboard text without a digit
// is refused with the error box "Hata..." / "Uyumsuz veri girişi..." (owner `owner`) and nothing.
std::optional<QString> numericCellPaste(QWidget* owner, const QString& clipboard, QString (*filter)(const QString&));

// Installs numericCellPaste as the paste handler of every cell editor of the grid.
void useNumericCellPaste(platform::DataGrid* grid, QWidget* owner, QString (*filter)(const QString&));

inline const QString NUMERICPASTEMISMATCHTEXT = QStringLiteral("Uyumsuz veri girişi...");
