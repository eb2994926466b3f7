#pragma once
// A tree whose items are known by name. An item can be marked as having children before any child is
// inserted, so that the tree shows an expand button on it at once.
#include <QTreeWidget>

class VEXTREEVIEW : public QTreeWidget {
    Q_OBJECT
public:
    // Insertion positions besides the name of a sibling.
    static inline const QString kFirst = QStringLiteral("#FIRST");
    static inline const QString kLast = QStringLiteral("#LAST");
    // The item data role that holds an item's name.
    static constexpr int kNameRole = Qt::UserRole + 1;

    VEXTREEVIEW(QWidget* owner, int id, const QPoint& origin = {}, const QSize& size = {});

    // Appends the item after the parent's last child (an empty parent name stands for the top level).
    bool ADDITEM(const QString& parentName, const QString& name, const QString& text, bool hasChildren = false);
    // Inserts the item after the sibling `afterName` (or at kFirst / kLast). Refused, with nothing
    // changed, for an unknown parent or sibling and for an empty name or one already in use.
    bool INSERTITEM(const QString& parentName, const QString& afterName, const QString& name,
                    const QString& text, bool hasChildren = false);

    // The item of that name; null when there is none.
    QTreeWidgetItem* itemNamed(const QString& name) const;
    int controlId() const { return id_; }

private:
    int id_;
};
