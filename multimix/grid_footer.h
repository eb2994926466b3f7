#pragma once
// A footer row under a data grid: one text per column, drawn right-aligned under that column in bold
// Arial 8, following the grid's column widths and horizontal scrolling (frozen columns stay put). It is
// a widget of its own beside the grid; the grid knows nothing of it.
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform {
class DataGrid;
}

class GridFooter : public QWidget {
    Q_OBJECT
public:
    GridFooter(platform::DataGrid* grid, QWidget* parent);

    // Footer text of a column by its field name; an empty text clears it.
    void setText(const QString& field, const QString& text);
    QString text(const QString& field) const { return texts_.value(field); }
    void clear();
    // The column's left edge and width in the footer's coordinates; an empty rectangle when the grid
    // shows no such column.
    QRect columnRect(const QString& field) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<platform::DataGrid> grid_;
    QHash<QString, QString> texts_;
};
