#pragma once
// The check lists of the add dialogs: every row of the list server carries a logic mark field.
#include <QList>
#include <QString>

#include "platform/grid/grid_column.h"

namespace platform {
class ArrayServer;
class DataGrid;
struct FieldSpec;
}  // namespace platform

struct CheckListColumn {
    QString field;
    QString caption;
    platform::GridAlign alignment;
    bool editable = false;
};

// Adds the columns to the grid, each as wide as its field's definition (or its caption), neither movable
// nor resizable; captions bold "Arial" 8, one line per row, and rows at odd positions (in the list's
// order when `byOrder`, else by record number) on the shaded background.
void setCheckListColumns(platform::DataGrid& grid, const QList<CheckListColumn>& columns,
                         const QList<platform::FieldSpec>& fields, bool byOrder);

// Sets the mark of every record of the grid's server to `on` with drawing and notifications held (no
// change notification reaches the grid's owner), goes to the first record, redraws and focuses the grid.
void setAllMarks(platform::DataGrid& grid, const QString& markField, bool on);
// The whole-number field `valueField` of every marked record, in the order the list shows them.
QList<int> markedValues(const platform::ArrayServer& server, const QString& markField, const QString& valueField);
// At least one record is marked.
bool anyMarked(const platform::ArrayServer& server, const QString& markField);
