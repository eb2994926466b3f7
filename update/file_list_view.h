#pragma once
// The update window's file lists: `MYLISTVIEW`, a report view of file entries in six columns that
// sorts when a column header is clicked, and the context menus `FBMENU` and `LBMENU`.
#include <QDate>
#include <QTreeWidget>
#include <QVariant>

#include "core/gui/menu_base.h"
#include "platform/remote_session.h"

namespace update {

// A listing entry: name, size (a number, or a text such as "<Dir>"), date, time text, attributes.
struct FileEntry {
    QString name;
    QVariant size;
    QDate date;
    QString time;
    QString attributes;
};
using FileListing = QList<FileEntry>;

FileEntry toFileEntry(const platform::RemoteEntry& entry);

class MYLISTVIEW : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { NAME, EXT, SIZE, DATE, TIME, ATTR, ColumnCount };

    MYLISTVIEW(QWidget* owner, const QString& name);

    // -1, 0 or 1 (see the sort rules in the source); `secondary` false when there is no second pair.
    int __COMPARE(const QVariant& a1, const QVariant& a2, const QVariant& b1 = {}, const QVariant& b2 = {},
                  bool secondary = false) const;
    int MYSORT(const QTreeWidgetItem* item1, const QTreeWidgetItem* item2) const;
    void FILLUSING(const FileListing& entries);
    void __NEWITEM(const FileEntry& entry);
    // 1-based; 0 when nothing is selected.
    int CURRENTITEMNO() const;
    void CURRENTITEMNO(const QVariant& number);
    QString GETITEMVALUE() const;
    QDate GETITEMDATE() const;
    QString GETITEMTIME() const;
    // Sorts by the column; the same column again reverses the order.
    void COLUMNNAME(Column column);
    Column sortColumn() const { return SORTCOLUMN_; }
    bool sortAscending() const { return SORTASCENDING_; }
    // The shown texts of the rows, one list per row (for tests and screen readers).
    QList<QStringList> rowTexts() const;

    // The shown name and extension of an entry name.
    static QPair<QString, QString> splitName(const QString& name);

signals:
    void columnClicked(int column);

private:
    void SORTITEMS();

    Column SORTCOLUMN_ = NAME;
    bool SORTASCENDING_ = true;
};

// Context menus of the two lists.
class FBMENU : public MENU {
    Q_OBJECT
public:
    explicit FBMENU(QObject* parent = nullptr);
};

class LBMENU : public MENU {
    Q_OBJECT
public:
    explicit LBMENU(QObject* parent = nullptr);
};

}  // namespace update
