#pragma once
// Mouse clicks on the cells of a data grid, the way a user makes them: on the widget under the cell
// (the frozen view for frozen columns), at the cell's centre; the items of its context menu through
// menu_clicks.h. And what a grid's rows hold, as one text to compare before and after a road.
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include "platform/grid/array_server.h"
#include "platform/grid/data_grid.h"
#include "platform/standard_menu.h"
#include "tests/common/menu_clicks.h"
#include "tests/common/wait_until.h"

namespace testsupport {

// A left click on a data cell (column and visible row count from 1).
inline void clickGridCell(platform::DataGrid* grid, int column, int row) {
    const QPoint point = grid->cellRect(column, row).center();
    QWidget* target = grid->childAt(point);
    if (!target) target = grid;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(grid, point));
}

// A double click on a data cell as a mouse sends it: a click, then the double click and its release
// (QTest's double click alone is only the second press, which an item view takes for no double click).
inline void doubleClickGridCell(platform::DataGrid* grid, int column, int row) {
    const QPoint point = grid->cellRect(column, row).center();
    QWidget* target = grid->childAt(point);
    if (!target) target = grid;
    const QPoint at = target->mapFrom(grid, point);
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    QTest::mouseDClick(target, Qt::LeftButton, {}, at);
    QTest::mouseRelease(target, Qt::LeftButton, {}, at);
}

// A click on a data cell scrolled into view first, as a user does with the wide number columns.
inline void selectGridCell(platform::DataGrid* grid, int column, int row) {
    static_cast<QAbstractItemView*>(grid)->scrollTo(grid->model()->index(row - 1, column - 1));
    QApplication::processEvents();
    clickGridCell(grid, column, row);
}

// Typing into a cell: its first character opens the editor, the rest goes into it and Enter stores.
// False when no editor opened.
[[nodiscard]] inline bool typeIntoGridCell(platform::DataGrid* grid, int column, int row, const QString& text) {
    selectGridCell(grid, column, row);
    QTest::keyClicks(grid, text.left(1));
    QWidget* editor = grid->cellEditor();
    if (!editor) return false;
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    return true;
}

// A right click on a data cell: the press and the context-menu request the window system sends.
inline void rightClickGridCell(platform::DataGrid* grid, int column, int row) {
    const QPoint point = grid->cellRect(column, row).center();
    QWidget* target = grid->childAt(point);
    if (!target) target = grid;
    const QPoint at = target->mapFrom(grid, point);
    QTest::mouseClick(target, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
}

// A paste into an entry field (a cell editor, a numeric field) as a user makes it: Ctrl+V, or the
// context menu opened on the field and its paste item chosen with the arrow keys and
// Enter. False when the menu or its item was not there.
[[nodiscard]] inline bool pasteIntoField(QWidget* field, bool byMenu) {
    if (!byMenu) {
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        return true;
    }
    const QPoint at(4, 4);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &event);
    QPointer<QMenu> menu;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
    if (!menu) return false;
    QAction* item = platform::standardMenuAction(menu, QKeySequence::Paste);
    if (!item) {
        menu->close();
        return false;
    }
    if (!item->isEnabled()) return false;
    // Down to the item (disabled items are passed over), then Enter.
    for (int step = 0; step < menu->actions().size() && menu->activeAction() != item; ++step)
        QTest::keyClick(menu, Qt::Key_Down);
    if (menu->activeAction() != item) return false;
    QTest::keyClick(menu, Qt::Key_Return);
    return waitUntil([menu] { return !menu || !menu->isVisible(); });
}

// Every value of the rows of a grid's server, in record order, as one text.
inline QString gridRowsText(const platform::ArrayServer* server) {
    QStringList values;
    for (const platform::ArrayServer::Row& row : server->rows())
        for (const QVariant& value : row) values.append(value.toString());
    return values.join(QLatin1Char('|'));
}

}  // namespace testsupport
