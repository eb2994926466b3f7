#pragma once
// Item model of a data grid: one row per visible record of the server in the server's order, one
// column per grid column. The grid forwards the server's structural hooks to it, so that every change
// reaches the views with the matching insert, remove, reset or data-changed signals.
#include <QAbstractTableModel>
#include <QFont>

#include <memory>
#include <vector>

#include "platform/grid/grid_column.h"

namespace platform {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    void setServer(ArrayServer* server);
    ArrayServer* server() const { return server_; }

    GridColumn* addColumn(std::unique_ptr<GridColumn> column, int position);
    void removeAllColumns();
    int columnNumber(const GridColumn* column) const;  // 1-based, 0 when not in the model
    GridColumn* gridColumn(int index) const;             // 0-based
    int gridColumnCount() const { return int(columns_.size()); }
    int fieldPosOf(int index) const;                     // server field of a data column, else 0

    int recNoAtRow(int row) const;                       // record of a 0-based row, 0 for none
    int rowOfRecNo(int recNo) const;                     // 0-based row, -1 when not shown

    // Settings that reach the roles
    GridAlign dataAlignment = GridAlign::Right;
    QList<GridColorCondition> rowConditions;
    QFont captionFont;
    QColor captionText = Qt::black;
    QColor captionBrush;
    bool editable = true;
    int currentRecNo = 0;  // for the row selector mark

    // Display text of a value of a data column (numbers with the field's decimals, trimmed texts).
    QString displayText(int index, int recNo) const;
    QString editText(int index, int recNo) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Forwarded server hooks
    void rowsAboutToBeInserted(int first, int last) { beginInsertRows({}, first, last); }
    void rowsInserted() { endInsertRows(); }
    void rowsAboutToBeRemoved(int first, int last) { beginRemoveRows({}, first, last); }
    void rowsRemoved() { endRemoveRows(); }
    void aboutToReset() { beginResetModel(); }
    void reset() { endResetModel(); }
    void recordChanged(int recNo);
    void refreshAll();
    void columnsChanged();

private:
    ArrayServer* server_ = nullptr;
    std::vector<std::unique_ptr<GridColumn>> columns_;
};

}  // namespace platform
