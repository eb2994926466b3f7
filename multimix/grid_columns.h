#pragma once
// Grid and column classes the program carries without creating them anywhere: a grid whose left click
// on a data cell hands the cell to a check-box column, the check-box column itself, and a right-aligned
// data column. The feedstuff and nutrient grids of the per-formula windows are core's YM_BBROWSER and
// BM_BBROWSER (core/gui/grid_subclasses.h): codes -1, 6, 7 and 10 mark the owner window as edited.
#include <QString>

#include "platform/grid/data_grid.h"
#include "platform/grid/grid_column.h"

namespace multimix {

class CHKBOXCOLUMN;

// A grid that runs its own press handling first; then, for the left button, the data cell under the
// press (column and row both above 0) goes to CELLCLICKED, which lets a CHKBOXCOLUMN toggle it.
class CBBROWSER : public platform::DataGrid {
    Q_OBJECT
public:
    using platform::DataGrid::DataGrid;

    void mouseButtonDown(platform::GridMouseEvent* event) override;
    void CELLCLICKED(const platform::GridCell& cell);
};

// A data column over the logic field VELD shown as a check box; ONCLICK toggles the field of the
// server's current record (lock, negation, commit, unlock) and sends the grid the notification -1, on
// which grids mark their owner as edited. INIT puts the column into the grid.
class CHKBOXCOLUMN : public platform::GridDataColumn {
public:
    CHKBOXCOLUMN() = default;

    static CHKBOXCOLUMN* INIT(platform::DataGrid& owner, const QString& field, const QString& caption = QString(),
                              int position = -1);
    void ONCLICK(const platform::GridCell& cell);

    QString VELD;

private:
    platform::DataGrid* grid_ = nullptr;
};

// A data column with its values right-aligned and its caption centred. INIT puts it into the grid.
class RDATACOLUMN : public platform::GridDataColumn {
public:
    static RDATACOLUMN* INIT(platform::DataGrid& owner, const QString& field, const QString& caption = QString(),
                             int position = -1);
};

}  // namespace multimix
