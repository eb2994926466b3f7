#include "core/gui/list_view_ext.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// Gives access to the style option a styled delegate would paint an index with.
class OptionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::initStyleOption;
};

// Presses on a check box are handled by _LSTVIEW itself; the delegate's own toggling is kept off.
class NoMouseToggleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: return false;
        default: return QStyledItemDelegate::editorEvent(event, model, option, index);
        }
    }
};

bool pointOnCheckBox(const QTreeView* view, QPoint p) {
    const QModelIndex index = view->indexAt(p);
    if (!index.isValid() || !index.data(Qt::CheckStateRole).isValid()) return false;
    QStyleOptionViewItem opt;
    opt.initFrom(view->viewport());
    opt.font = view->font();
    opt.rect = view->visualRect(index);
    opt.decorationSize = view->iconSize().isValid() ? view->iconSize()
                                                    : QSize(view->style()->pixelMetric(QStyle::PM_SmallIconSize),
                                                            view->style()->pixelMetric(QStyle::PM_SmallIconSize));
    OptionDelegate delegate;
    delegate.initStyleOption(&opt, index);
    const QRect check = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view);
    return check.contains(p);
}

}  // namespace

void LISTVIEWCOLUMN_AUTOSIZE(QTreeView* view, int column) {
    if (!view || !view->model() || column < 0 || column >= view->model()->columnCount()) return;
    const int content = static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column);
    const int caption = view->header()->sectionSizeHint(column);
    view->setColumnWidth(column, std::max(content, caption));
}

void LISTVIEWCOLUMN_AUTOSIZE(QTreeView* view, const QString& columnName) {
    if (!view || !view->model()) return;
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        if (view->model()->headerData(c, Qt::Horizontal).toString() == columnName) {
            LISTVIEWCOLUMN_AUTOSIZE(view, c);
            return;
        }
    }
}

void LISTVIEW_AUTOSIZE(QTreeView* view) {
    if (!view || !view->model()) return;
    for (int c = 0; c < view->model()->columnCount(); ++c) LISTVIEWCOLUMN_AUTOSIZE(view, c);
}

void LISTVIEW_SELECTALL(QAbstractItemView* view) {
    if (!view || !view->model() || !view->selectionModel()) return;
    const QAbstractItemModel* m = view->model();
    if (m->rowCount() == 0 || m->columnCount() == 0) return;
    view->selectionModel()->select(QItemSelection(m->index(0, 0), m->index(m->rowCount() - 1, m->columnCount() - 1)),
                                   QItemSelectionModel::Select);
}

bool LISTVIEWMOUSEEVENT_MYPOINTONITEMSTATEIMAGE(const QTreeView* view, QPoint viewportPoint) {
    return view && pointOnCheckBox(view, viewportPoint);
}

_LSTVIEW::_LSTVIEW(QWidget* owner, int id, QPoint position, QSize size) : QTreeWidget(owner) {
    setRootIsDecorated(false);
    setItemDelegate(new NoMouseToggleDelegate(this));
    if (id != 0) setProperty("controlId", id);
    if (!position.isNull()) move(position);
    if (size.isValid()) resize(size);
}

void _LSTVIEW::setCheckBoxes(bool on) { checkBoxes_ = on; }

bool _LSTVIEW::_GETCHECKBOXATPOSITION(QPoint viewportPoint) const {
    if (!checkBoxes_) return false;
    return pointOnCheckBox(this, viewportPoint);
}

void _LSTVIEW::toggleAt(QPoint p) {
    if (!_GETCHECKBOXATPOSITION(p)) return;
    QTreeWidgetItem* item = itemAt(p);
    if (!item) return;
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// Every press of the button arrives here as a press, the second press of a double click too (it is
// followed by a double-click event, which toggles nothing more). The tree's double-click handling may
// pass the double-click event on to this handler; it is not a press of its own.
void _LSTVIEW::mousePressEvent(QMouseEvent* event) {
    QTreeWidget::mousePressEvent(event);
    if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton) toggleAt(event->position().toPoint());
}
