/*
 * Answers Qt's item views from an ArrayServer: a view row becomes a place in the server's order,
 * then a record number, and a column index becomes a field position, after which data() picks the
 * value, colour, font or check state. Rows and columns are 0-based on the Qt side, while order
 * places, record numbers and field positions start at 1 and use 0 for none. Reading leaves the
 * server's current record alone, but setData() moves it, because writing goes through the current
 * record. Check columns keep their own marks outside the server and report changes back through
 * the model, so that views repaint.
 */
#include "platform/grid/grid_model.h"

#include <QLineEdit>

#include "platform/grid/data_grid.h"

namespace platform {

// Numbers outside 0 to 7, negative ones included, give the middle grey of the default branch.
QColor gridStandardColor(int number) {
    switch (number) {
    case 0: return QColor(0, 0, 0);        // black
    case 1: return QColor(0, 0, 128);      // dark blue
    case 2: return QColor(0, 128, 0);      // dark green
    case 3: return QColor(192, 192, 192);  // silver: caption brush, dimmed text
    case 4: return QColor(192, 0, 0);      // red: marked values
    case 5: return QColor(128, 0, 128);    // purple
    case 6: return QColor(255, 255, 204);  // pale yellow: shaded rows
    case 7: return QColor(255, 255, 255);  // white
    default: return QColor(128, 128, 128);
    }
}

// ---- check column -------------------------------------------------------------------------------

int GridCheckColumn::currentRecNo() const {
    // The answer 0 stands for no grid, no server or a server at its end. isChecked() and
    // setChecked() both turn 0 away, so check() and uncheck() do nothing in these cases.
    ArrayServer* s = grid_ ? grid_->server() : nullptr;
    if (!s || s->eof()) return 0;
    return s->recNo();
}

bool GridCheckColumn::isChecked(int recNo) const {
    ArrayServer* s = grid_ ? grid_->server() : nullptr;
    // Marks are held by row id, not by record number, so the number is translated on each lookup.
    // The recNo test comes first so that rowId() is not asked about record 0.
    return s && recNo > 0 && checked_.contains(s->rowId(recNo));
}

void GridCheckColumn::setChecked(int recNo, bool on) {
    ArrayServer* s = grid_ ? grid_->server() : nullptr;
    if (!s || recNo < 1 || recNo > s->recCount()) return;
    const quint64 id = s->rowId(recNo);
    if (on) checked_.insert(id);
    else checked_.remove(id);
    // The mark lives outside the server, so the model has to be told; a record that has no row at
    // the moment is skipped there.
    if (grid_) grid_->gridModel()->recordChanged(recNo);
}

bool GridCheckColumn::checked() const { return isChecked(currentRecNo()); }
void GridCheckColumn::check() { setChecked(currentRecNo(), true); }
void GridCheckColumn::uncheck() { setChecked(currentRecNo(), false); }

void GridCheckColumn::uncheckAll() {
    checked_.clear();
    if (grid_) grid_->gridModel()->refreshAll();
}

int GridCheckColumn::checkedCount() const {
    ArrayServer* s = grid_ ? grid_->server() : nullptr;
    if (!s) return 0;
    int n = 0;
    // An id the server no longer finds stays in the set but is not counted, so the result can be
    // smaller than the set.
    for (quint64 id : checked_)
        if (s->recNoOfRowId(id) > 0) ++n;
    return n;
}

// ---- editor change ------------------------------------------------------------------------------

QString GridEditChange::text() const { return editor_ ? editor_->text() : QString(); }

bool GridEditChange::edited() const {
    // While the text equals withoutKey_, a typed key does not count as an edit by itself and the
    // earlier state is reported. Once the text differs, modified_ decides.
    if (typedKey_ && editor_ && editor_->text() == withoutKey_) return modifiedBefore_;
    return modified_;
}

void GridEditChange::rewrite(const QString& text) {
    if (!editor_) return;
    // QLineEdit::setText() clears the modified flag, so it is saved here and put back after the
    // text is set.
    const bool modified = editor_->isModified();
    // setText() emits textChanged before it returns; the property is true during that time, so a
    // slot can tell this rewrite from typing.
    editor_->setProperty("platformGridRewriting", true);
    editor_->setText(text);
    editor_->setCursorPosition(int(text.size()));
    editor_->setModified(modified);
    editor_->setProperty("platformGridRewriting", false);
}

// ---- model --------------------------------------------------------------------------------------

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {
    captionFont.setBold(true);
}

GridModel::~GridModel() = default;

void GridModel::setServer(ArrayServer* server) {
    beginResetModel();
    // The pointer changes between the begin and end calls because rowCount() and data() read it.
    // The model does not own the server, and the previous one is not deleted.
    server_ = server;
    endResetModel();
}

GridColumn* GridModel::addColumn(std::unique_ptr<GridColumn> column, int position) {
    const int n = int(columns_.size());
    // A position out of range appends: with 3 columns, both -1 and 7 become 3.
    if (position < 0 || position > n) position = n;
    beginInsertColumns({}, position, position);
    // Taken before the move empties the unique_ptr. The model owns the column, so the returned
    // pointer is valid only until removeAllColumns() or the model's end.
    GridColumn* raw = column.get();
    columns_.insert(columns_.begin() + position, std::move(column));
    endInsertColumns();
    return raw;
}

void GridModel::removeAllColumns() {
    // Without columns the range would be 0 to -1, which beginRemoveColumns() does not accept.
    if (columns_.empty()) return;
    beginRemoveColumns({}, 0, int(columns_.size()) - 1);
    columns_.clear();
    endRemoveColumns();
}

int GridModel::columnNumber(const GridColumn* column) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].get() == column) return int(i) + 1;
    return 0;
}

GridColumn* GridModel::gridColumn(int index) const {
    return index >= 0 && index < int(columns_.size()) ? columns_[size_t(index)].get() : nullptr;
}

int GridModel::fieldPosOf(int index) const {
    const GridColumn* c = gridColumn(index);
    // Check and computed columns have no field, so they give 0 even if their name matches one.
    // Callers must test for 0 before using pos - 1 as an index into fields().
    if (!c || !server_ || c->kind() != GridColumn::Kind::Data) return 0;
    return server_->fieldPos(c->name);
}

int GridModel::recNoAtRow(int row) const { return server_ ? server_->recNoAt(row + 1) : 0; }

// Order place 1 is row 0; a place of 0 becomes -1, the value recordChanged() tests for.
int GridModel::rowOfRecNo(int recNo) const { return server_ ? server_->orderKeyNoOf(recNo) - 1 : -1; }

int GridModel::rowCount(const QModelIndex& parent) const {
    // A table has no rows below a cell, so a valid parent gives 0.
    return parent.isValid() || !server_ ? 0 : server_->visibleCount();
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QString GridModel::displayText(int index, int recNo) const {
    const int pos = fieldPosOf(index);
    if (pos == 0) return {};
    const FieldSpec& f = server_->fields().at(pos - 1);
    const QVariant v = server_->value(recNo, pos);
    switch (f.type.unicode()) {
    case 'N': return QString::number(v.toDouble(), 'f', f.decimals);
    // Logical values have no text here; data() shows them as a check state instead.
    case 'L': return {};
    case 'D': return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("dd.MM.yyyy")) : QString();
    default: {
        const GridColumn* c = gridColumn(index);
        const GridAlign a = c->alignment.value_or(dataAlignment);
        const QString t = v.toString();
        // Left-aligned text keeps its leading blanks, since they indent it: "  ab  " becomes "
        // ab". With another alignment both ends are trimmed, giving "ab", so blanks do not shift
        // the text.
        if (a == GridAlign::Left) {
            int end = int(t.size());
            while (end > 0 && t.at(end - 1).isSpace()) --end;
            return t.left(end);
        }
        return t.trimmed();
    }
    }
}

QString GridModel::editText(int index, int recNo) const {
    const int pos = fieldPosOf(index);
    if (pos == 0) return {};
    const FieldSpec& f = server_->fields().at(pos - 1);
    // Handled before displayText(), which would return an empty text for a logical field.
    if (f.type == QLatin1Char('L')) return server_->value(recNo, pos).toBool() ? QStringLiteral("T") : QStringLiteral("F");
    return displayText(index, recNo).trimmed();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!server_ || !index.isValid()) return {};
    const GridColumn* c = gridColumn(index.column());
    const int recNo = recNoAtRow(index.row());
    // A row without a record gives no data, so the column callbacks below are not called with
    // record 0.
    if (!c || recNo == 0) return {};
    switch (role) {
    case Qt::DisplayRole:
        if (c->kind() == GridColumn::Kind::Data) return displayText(index.column(), recNo);
        if (c->kind() == GridColumn::Kind::Computed) {
            auto* cc = static_cast<const GridComputedColumn*>(c);
            return cc->text ? cc->text(*server_, recNo) : QVariant();
        }
        return {};
    case Qt::EditRole:
        return c->kind() == GridColumn::Kind::Data ? QVariant(editText(index.column(), recNo)) : QVariant();
    case Qt::CheckStateRole:
        if (c->kind() == GridColumn::Kind::Check)
            return static_cast<const GridCheckColumn*>(c)->isChecked(recNo) ? Qt::Checked : Qt::Unchecked;
        if (c->kind() == GridColumn::Kind::Data) {
            const int pos = fieldPosOf(index.column());
            if (pos > 0 && server_->fields().at(pos - 1).type == QLatin1Char('L'))
                return server_->value(recNo, pos).toBool() ? Qt::Checked : Qt::Unchecked;
        }
        // An empty variant means no check box; returning Qt::Unchecked would draw one in each text
        // cell.
        return {};
    case Qt::DecorationRole:
        if (c->kind() == GridColumn::Kind::Computed) {
            auto* cc = static_cast<const GridComputedColumn*>(c);
            if (cc->icon) {
                const QIcon icon = cc->icon(*server_, recNo);
                if (!icon.isNull()) return icon;
            }
        }
        return {};
    case Qt::TextAlignmentRole: {
        GridAlign a = c->alignment.value_or(dataAlignment);
        // Columns without a field ignore dataAlignment and are centred unless they set their own
        // alignment.
        if (c->kind() != GridColumn::Kind::Data) a = c->alignment.value_or(GridAlign::Center);
        const Qt::Alignment h = a == GridAlign::Left ? Qt::AlignLeft : a == GridAlign::Center ? Qt::AlignHCenter : Qt::AlignRight;
        return int(h | Qt::AlignVCenter);
    }
    case Qt::FontRole:
        if (c->bold) {
            // Only the weight is set, so Qt's standard delegate fills in family and size from the
            // view's font.
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        const bool fg = role == Qt::ForegroundRole;
        // Column conditions go before row conditions, and the first match wins. Text and
        // background are searched separately: a condition with only a background is passed over
        // for the foreground, so the two colours of a cell can come from different conditions.
        for (const GridColorCondition& cond : c->colorConditions) {
            const QColor& col = fg ? cond.foreground : cond.background;
            if (col.isValid() && cond.test && cond.test(*server_, recNo)) return col;
        }
        for (const GridColorCondition& cond : rowConditions) {
            const QColor& col = fg ? cond.foreground : cond.background;
            if (col.isValid() && cond.test && cond.test(*server_, recNo)) return col;
        }
        return {};
    }
    default: return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!server_ || !index.isValid() || role != Qt::EditRole) return false;
    const int pos = fieldPosOf(index.column());
    const int recNo = recNoAtRow(index.row());
    if (pos == 0 || recNo == 0) return false;
    // fieldPut() takes no record number and writes to the current record, so the server is moved
    // first and stays there afterwards.
    if (server_->recNo() != recNo) server_->goTo(recNo);
    // The move may not have reached the record; giving up here keeps the value from landing in
    // another one.
    if (server_->recNo() != recNo) return false;
    return server_->fieldPut(pos, value);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const GridColumn* c = gridColumn(index.column());
    if (!c) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (c->selectable) f |= Qt::ItemIsSelectable;
    // Editing needs the model's switch, the column's switch and a field to write to.
    // Qt::ItemIsUserCheckable is not set, so the standard delegate does not toggle check boxes on
    // a click.
    if (editable && c->editable && c->kind() == GridColumn::Kind::Data) f |= Qt::ItemIsEditable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // The test for currentRecNo > 0 matters when no record is current: a section without a
        // record also gives 0, and the two zeros would match and show the mark.
        if (role == Qt::DisplayRole) return recNoAtRow(section) == currentRecNo && currentRecNo > 0 ? QStringLiteral("\u25B6") : QString();
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        return {};
    }
    const GridColumn* c = gridColumn(section);
    if (!c) return {};
    switch (role) {
    case Qt::DisplayRole: {
        QString t = c->caption;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return t;
    }
    case Qt::TextAlignmentRole: {
        const Qt::Alignment h = c->captionAlignment == GridAlign::Left    ? Qt::AlignLeft
                                : c->captionAlignment == GridAlign::Right ? Qt::AlignRight
                                                                          : Qt::AlignHCenter;
        return int(h | Qt::AlignVCenter);
    }
    case Qt::DecorationRole: return c->captionIcon.isNull() ? QVariant() : QVariant(c->captionIcon);
    case Qt::FontRole: return captionFont;
    // An invalid colour is returned as an empty variant, which leaves the header its own palette.
    case Qt::ForegroundRole: return captionText.isValid() ? QVariant(captionText) : QVariant();
    case Qt::BackgroundRole: return captionBrush.isValid() ? QVariant(captionBrush) : QVariant();
    default: return {};
    }
}

void GridModel::recordChanged(int recNo) {
    const int row = rowOfRecNo(recNo);
    if (row < 0 || columns_.empty()) return;
    // The whole row is announced, not one cell, because computed columns and colour conditions may
    // depend on other fields of the record.
    emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
}

void GridModel::refreshAll() {
    // Only contents are announced as changed. When the number of rows or columns changes, views
    // need the insert, remove or reset calls instead.
    if (rowCount() > 0 && !columns_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    // The row selector mark is header data, which dataChanged does not cover.
    if (rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    if (!columns_.empty()) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void GridModel::columnsChanged() {
    if (!columns_.empty()) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    refreshAll();
}

}  // namespace platform
