/*
 * Sets up the columns of a check list and reads or changes its marks. setAllMarks goes through the
 * records by number, while markedValues and anyMarked go through the visible positions and turn
 * each into a record number, so these two see only what the server currently shows.
 */
#include "editing/check_list.h"

#include "platform/grid/array_server.h"
#include "platform/grid/data_grid.h"

#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>

void setCheckListColumns(platform::DataGrid& grid, const QList<CheckListColumn>& columns,
                         const QList<platform::FieldSpec>& fields, bool byOrder) {
    const QFontMetrics metrics(grid.font());
    for (const CheckListColumn& c : columns) {
        platform::GridDataColumn* column = grid.addDataColumn(c.field, c.caption);
        column->alignment = c.alignment;
        column->editable = c.editable;
        column->resizable = false;
        column->fitWidth = false;
        const auto field = std::find_if(fields.begin(), fields.end(), [&](const platform::FieldSpec& f) { return f.name == c.field; });
        const int characters = field == fields.end() ? 10 : field->width;
        // The wider of caption and content wins. With an average character of 6 pixels, a field of
        // 25 characters needs 25 * 6 + 12 = 162, and a caption of 90 pixels needs 106, so the
        // column gets 162. A field without a definition counts as 10 characters.
        column->width = std::max(metrics.horizontalAdvance(c.caption) + 16, metrics.averageCharWidth() * characters + 12);
    }
    grid.setWordWrap(false);
    QFont caption(QStringLiteral("Arial"), 8);
    caption.setBold(true);
    grid.setCaptionFont(caption);
    grid.addRowColorCondition(
        [byOrder](const platform::ArrayServer& s, int recNo) { return (byOrder ? s.orderKeyNoOf(recNo) : recNo) % 2 > 0; },
        QColor(), platform::gridStandardColor(6));
    grid.horizontalHeader()->setSectionsMovable(false);
    grid.applyColumnSettings();
}

void setAllMarks(platform::DataGrid& grid, const QString& markField, bool on) {
    platform::ArrayServer* server = grid.server();
    if (!server) return;
    grid.suspendUpdate();
    // The hold covers the writes and goTop, so the whole change ends in one redraw by refresh.
    server->suspendNotifications();
    const int pos = server->fieldPos(markField);
    for (int recNo = 1; recNo <= server->recCount(); ++recNo) server->putValue(recNo, pos, on);
    server->goTop();
    server->resumeNotifications();
    grid.restoreUpdate();
    grid.refresh();
    grid.setFocus();
}

QList<int> markedValues(const platform::ArrayServer& server, const QString& markField, const QString& valueField) {
    QList<int> values;
    for (int position = 1; position <= server.visibleCount(); ++position) {
        // If positions 1, 2 and 3 show records 5, 2 and 9, and 5 and 9 are marked, the result is
        // the value of 5, then that of 9.
        const int recNo = server.recNoAt(position);
        if (server.value(recNo, markField).toBool()) values.append(server.value(recNo, valueField).toInt());
    }
    return values;
}

bool anyMarked(const platform::ArrayServer& server, const QString& markField) {
    for (int position = 1; position <= server.visibleCount(); ++position)
        if (server.value(server.recNoAt(position), markField).toBool()) return true;
    return false;
}
