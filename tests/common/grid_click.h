#pragma once
// A left mouse click on a data cell of a data grid, on the widget that shows it (the frozen part or the
// scrolling part).
#include <QTest>

#include "platform/grid/data_grid.h"

namespace testsupport {

// Column and row count from 1, as the grid numbers them.
inline void clickGridCell(platform::DataGrid* grid, int column, int row) {
    const QPoint at = grid->cellRect(column, row).center();
    QWidget* target = grid->childAt(at);
    if (!target) target = grid;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, at));
}

}  // namespace testsupport
