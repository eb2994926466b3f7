/*
 * Passes pasted text through a cell's typing filter and refuses it with an error box when no ASCII
 * digit is left, either on a direct call or as a grid's paste handler.
 */
#include "core/gui/numeric_cell_paste.h"

#include <QPointer>

#include "core/text/messages.h"
#include "platform/grid/data_grid.h"

std::optional<QString> numericCellPaste(QWidget* owner, const QString& clipboard, QString (*filter)(const QString&)) {
    const QString text = filter(clipboard);
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128) return text;
    ERRMESS(owner, NUMERICPASTEMISMATCHTEXT);
    return std::nullopt;
}

void useNumericCellPaste(platform::DataGrid* grid, QWidget* owner, QString (*filter)(const QString&)) {
    if (!grid) return;
    // The owner is held weakly because the handler may outlive it; the pointer then reads as null.
    grid->setPasteHandler([owner = QPointer<QWidget>(owner), filter](int, const QString& clipboard) {
        return numericCellPaste(owner, clipboard, filter);
    });
}
