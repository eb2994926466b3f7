#pragma once
// List views of the dialogs: column widths fitted to the wider of content and caption, selecting all
// items, the hit test of an item's check box, and _LSTVIEW, whose item check boxes invert once per
// press on them (a double click, being two presses, inverts twice).
#include <QPoint>
#include <QString>
#include <QTreeWidget>

class QAbstractItemView;
class QTreeView;

// Sets a column to the larger of its content width and its caption width. The column is named by its
// caption text; a name the view does not show leaves everything as it is.
void LISTVIEWCOLUMN_AUTOSIZE(QTreeView* view, const QString& columnName);
void LISTVIEWCOLUMN_AUTOSIZE(QTreeView* view, int column);
// Every column of the view, in order.
void LISTVIEW_AUTOSIZE(QTreeView* view);
// Selects every item; other item states stay as they are.
void LISTVIEW_SELECTALL(QAbstractItemView* view);
// Whether a point (in the view's viewport coordinates) lies on an item's check box.
bool LISTVIEWMOUSEEVENT_MYPOINTONITEMSTATEIMAGE(const QTreeView* view, QPoint viewportPoint);

class _LSTVIEW : public QTreeWidget {
public:
    // Owner, control identifier, position and size as the dialogs create it.
    explicit _LSTVIEW(QWidget* owner = nullptr, int id = 0, QPoint position = {}, QSize size = {});

    // Whether the items show check boxes.
    void setCheckBoxes(bool on);
    bool CHECKBOXES() const { return checkBoxes_; }
    // Whether a point (viewport coordinates) lies on the check box of an item.
    bool _GETCHECKBOXATPOSITION(QPoint viewportPoint) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void toggleAt(QPoint viewportPoint);
    bool checkBoxes_ = true;
};
