#include "multimix/grid_columns.h"

#include <memory>

namespace multimix {

using platform::GridCell;
using platform::GridMouseEvent;

void CBBROWSER::mouseButtonDown(GridMouseEvent* event) {
    platform::DataGrid::mouseButtonDown(event);
    if (!event || !event->isLeftButton()) return;
    const quint32 point = event->lParam();
    const GridCell cell = cellAtPoint(QPoint(int(point & 0xFFFF), int(point >> 16)));
    if (cell.column > 0 && cell.row > 0) CELLCLICKED(cell);
}

void CBBROWSER::CELLCLICKED(const GridCell& cell) {
    if (auto* column = dynamic_cast<CHKBOXCOLUMN*>(gridColumn(cell.column))) column->ONCLICK(cell);
}

CHKBOXCOLUMN* CHKBOXCOLUMN::INIT(platform::DataGrid& owner, const QString& field, const QString& caption,
                                 int position) {
    auto column = std::make_unique<CHKBOXCOLUMN>();
    column->name = field;
    column->caption = caption;
    column->VELD = field;
    column->alignment = platform::GridAlign::Center;
    column->grid_ = &owner;
    return static_cast<CHKBOXCOLUMN*>(owner.gridModel()->addColumn(std::move(column), position));
}

void CHKBOXCOLUMN::ONCLICK(const GridCell&) {
    if (grid_ && grid_->toggleLogicField(VELD)) grid_->notify(-1, QString());
}

RDATACOLUMN* RDATACOLUMN::INIT(platform::DataGrid& owner, const QString& field, const QString& caption, int position) {
    auto column = std::make_unique<RDATACOLUMN>();
    column->name = field;
    column->caption = caption;
    column->alignment = platform::GridAlign::Right;
    column->captionAlignment = platform::GridAlign::Center;
    return static_cast<RDATACOLUMN*>(owner.gridModel()->addColumn(std::move(column), position));
}

}  // namespace multimix
