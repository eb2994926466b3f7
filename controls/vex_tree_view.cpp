/*
 * Builds a tree whose items are found by a name kept in their data. Both ways of adding end in
 * INSERTITEM, which makes all its checks before creating the item, so a refusal leaves the tree
 * untouched.
 */
#include "controls/vex_tree_view.h"

#include <QTreeWidgetItemIterator>

VEXTREEVIEW::VEXTREEVIEW(QWidget* owner, int id, const QPoint& origin, const QSize& size)
    : QTreeWidget(owner), id_(id) {
    if (!size.isEmpty()) setGeometry(QRect(origin, size));
    setHeaderHidden(true);
}

bool VEXTREEVIEW::ADDITEM(const QString& parentName, const QString& name, const QString& text, bool hasChildren) {
    return INSERTITEM(parentName, kLast, name, text, hasChildren);
}

bool VEXTREEVIEW::INSERTITEM(const QString& parentName, const QString& afterName, const QString& name,
                             const QString& text, bool hasChildren) {
    if (name.isEmpty() || itemNamed(name)) return false;
    QTreeWidgetItem* parent = nullptr;
    if (!parentName.isEmpty()) {
        parent = itemNamed(parentName);
        if (!parent) return false;
    }
    const int count = parent ? parent->childCount() : topLevelItemCount();
    int row = count;
    // The two position marks are compared before any lookup, so a sibling bearing one of those
    // names cannot be used as an anchor. An empty name appends, like kLast.
    if (afterName == kFirst) {
        row = 0;
    } else if (afterName != kLast && !afterName.isEmpty()) {
        QTreeWidgetItem* after = itemNamed(afterName);
        if (!after || after->parent() != parent) return false;
        // One past the sibling: after index 2 the row is 3. A sibling that is not found gives -1 +
        // 1 = 0, which is refused.
        row = (parent ? parent->indexOfChild(after) : indexOfTopLevelItem(after)) + 1;
        if (row <= 0) return false;
    }
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, kNameRole, name);
    if (hasChildren) item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (parent)
        parent->insertChild(row, item);
    else
        insertTopLevelItem(row, item);
    return true;
}

// Walks the whole tree, so each insertion costs time in proportion to its size.
QTreeWidgetItem* VEXTREEVIEW::itemNamed(const QString& name) const {
    if (name.isEmpty()) return nullptr;
    for (QTreeWidgetItemIterator it(const_cast<VEXTREEVIEW*>(this)); *it; ++it)
        if ((*it)->data(0, kNameRole).toString() == name) return *it;
    return nullptr;
}
