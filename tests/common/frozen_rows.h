#pragma once
// Whether the frozen columns of a data grid stand beside their own rows: for every data row in view,
// the frozen cell the user sees at the height of the row's value cell belongs to the same record, and
// the two cells line up to the pixel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include <algorithm>

#include "platform/grid/data_grid.h"

namespace testsupport {

// A turn of the mouse wheel over the widget: `steps` notches towards the end (negative: back).
inline void turnWheel(QWidget* target, int steps) {
    const QPoint at = target->rect().center();
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// Checks the rows in view between a frozen column and a scrolling one (grid column numbers); failures
// name `road`, what led there. Answers the number of rows checked.
inline int expectFrozenRowsInStep(platform::DataGrid& grid, const char* road, int frozenColumn, int valueColumn) {
    const int viewTop = grid.viewport()->mapTo(&grid, QPoint(0, 0)).y();
    const int viewBottom = viewTop + grid.viewport()->height();
    int checked = 0;
    for (int row = 0; row < grid.model()->rowCount(); ++row) {
        const QRect value = grid.cellRect(valueColumn, row + 1);
        if (value.bottom() < viewTop || value.top() >= viewBottom) continue;
        const QRect frozen = grid.cellRect(frozenColumn, row + 1);
        EXPECT_EQ(frozen.top(), value.top()) << road << ": row " << row + 1 << " of the frozen columns is off by "
                                             << frozen.top() - value.top() << " pixels";
        const QPoint beside(frozen.center().x(), std::clamp(value.center().y(), viewTop, viewBottom - 1));
        const platform::GridCell seen = grid.cellAtPoint(beside);
        const int rec = grid.gridModel()->recNoAtRow(row);
        EXPECT_EQ(seen.column, frozenColumn) << road;
        EXPECT_EQ(seen.recNo, rec) << road << ": beside the value '"
                                   << grid.model()->index(row, valueColumn - 1).data().toString().toStdString() << "' of record "
                                   << rec << " stands the frozen cell of record " << seen.recNo;
        ++checked;
    }
    EXPECT_GT(checked, 3) << road;
    return checked;
}

}  // namespace testsupport
