/*
 * Shows the records of an ArrayServer in a table view whose leading columns can stay in place in a
 * second view laid over the left edge. Events of the view are turned into grid events, while the
 * matching base class handling waits in pendingBase_ until mouseButtonDown or keyDown runs it.
 * Cursor moves go from the selection to the server in onCurrentChanged and back in
 * syncCurrentFromServer, and syncing_ keeps the two from answering each other. Edits pass from the
 * delegate through beginCellEdit, editorOpened and storeCellEdit, with the owner's cellEdit_ hook
 * asked before the start and before the store. Columns, rows and fields are counted from 1 at the
 * grid's interface and from 0 in the model's indexes.
 */
#include "platform/grid/data_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <initializer_list>

#include "platform/standard_menu.h"

namespace platform {

namespace {

// Dynamic properties set on a cell editor. The first keeps the text the editor was filled with, to
// tell a real change on storing. The next two are true while code, not the user, sets the text, so
// textChanged is ignored then. The last holds the column number, counted from 1, and its presence
// marks a line edit that editorOpened has taken over.
const char* const kOriginal = "platformGridOriginal";
const char* const kLoading = "platformGridLoading";
const char* const kRewriting = "platformGridRewriting";
const char* const kPasteColumn = "platformGridPasteColumn";

// The view of the frozen leading columns; it lies over the grid's left edge and shares its model and
// selection. Presses go to the grid's handlers like presses on the grid itself.
//
// The frozen view never scrolls by itself: it scrolls per pixel, and its vertical offset is always the
// grid's own (DataGrid::syncFrozenScroll), whatever moved the grid. A wheel turned over it scrolls the
// grid.
class FrozenView : public QTableView {
public:
    explicit FrozenView(DataGrid* grid) : QTableView(grid), grid_(grid) {}
    // The base handlers are protected in Qt, so the grid reaches them through these two public
    // methods once its own handlers have had the press.
    void basePress(QMouseEvent* event) { QTableView::mousePressEvent(event); }
    void baseDoubleClick(QMouseEvent* event) { QTableView::mouseDoubleClickEvent(event); }

protected:
    void mousePressEvent(QMouseEvent* event) override { grid_->pressFromFrozen(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { grid_->doubleClickFromFrozen(event); }
    // The grid scrolls, its scroll bar reports the new value, and syncFrozenScroll then brings
    // this view along.
    void wheelEvent(QWheelEvent* event) override { QApplication::sendEvent(grid_->viewport(), event); }
    // The base class works out this view's scroll range anew and may move its position, so the
    // grid's offset has to be applied again afterwards.
    void updateGeometries() override {
        QTableView::updateGeometries();
        grid_->syncFrozenScroll();
    }
    void scrollContentsBy(int dx, int dy) override {
        QTableView::scrollContentsBy(dx, dy);
        // Any vertical scroll that did not come from the grid is undone here. The scroll that
        // syncFrozenScroll itself causes comes back through this line too and ends at its
        // syncingFrozen_ check.
        if (dy != 0) grid_->syncFrozenScroll();
    }

private:
    DataGrid* grid_;
};

int buttonIdOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 3;
    default: return 0;
    }
}

}  // namespace

// ---- delegate -----------------------------------------------------------------------------------

GridDelegate::GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

// Returning null when beginCellEdit refuses keeps the cell closed. The null editor passed there
// tells the owner's hook that no widget exists yet at this stage.
QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    if (!grid_->beginCellEdit(index, nullptr)) return nullptr;
    const GridColumn* c = grid_->gridModel()->gridColumn(index.column());
    QWidget* editor = nullptr;
    if (c && !c->comboItems.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->addItems(c->comboItems);
        editor = combo;
    } else {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        // Field positions count from 1, and a column without a field gives no positive position,
        // so such a column gets neither a length limit nor an alignment here.
        const int pos = grid_->gridModel()->fieldPosOf(index.column());
        if (pos > 0) {
            const FieldSpec& f = grid_->server()->fields().at(pos - 1);
            // The limit holds for typed and inserted text alike. Other field types get no limit
            // from here.
            if (f.type == QLatin1Char('C')) edit->setMaxLength(f.width);
            const GridAlign a = c->alignment.value_or(grid_->gridModel()->dataAlignment);
            edit->setAlignment(a == GridAlign::Left ? Qt::AlignLeft : a == GridAlign::Center ? Qt::AlignHCenter : Qt::AlignRight);
        }
        editor = edit;
    }
    // Qt fills the editor after this method returns, so the textChanged connection made in
    // editorOpened already exists when the first text goes in. That is why setEditorData raises
    // kLoading around the filling.
    grid_->editorOpened(editor, index);
    return editor;
}

// The text is kept in kOriginal before the editor shows it, and storeCellEdit later compares
// against that copy, not against the server's value at that time.
void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    editor->setProperty(kLoading, true);
    editor->setProperty(kOriginal, text);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
        // Typing into the cell: the key that opened the editor replaces the whole text, and a key that
        // the cell's typing filter refuses leaves it as it was (see DataGrid::eventFilter).
        if (grid_->takeTypingStart()) edit->selectAll();
        edit->setModified(false);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const GridColumn* c = grid_->gridModel()->gridColumn(index.column());
        const int rec = grid_->gridModel()->recNoAtRow(index.row());
        const ArrayServer* server = grid_->server();
        // A column with a comboEntry function chooses the entry from the record itself. Otherwise
        // the cell's text is looked up, and a text that is not among the items gives -1, which
        // leaves the combo box without a selection.
        combo->setCurrentIndex(c && c->comboEntry && server && rec > 0 ? c->comboEntry(*server, rec) : combo->findText(text));
    }
    editor->setProperty(kLoading, false);
}

// The model parameter is left out on purpose: the value goes to the server through storeCellEdit,
// with the owner's hooks, and not through the model's setData.
void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    grid_->storeCellEdit(editor, index);
}

// ---- grid ---------------------------------------------------------------------------------------

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
    model_ = new GridModel(this);
    setModel(model_);
    delegate_ = new GridDelegate(this);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);  // a number text never breaks over two lines
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionsClickable(false);
    verticalHeader()->setVisible(false);
    horizontalHeader()->viewport()->installEventFilter(this);
    // setModel creates the selection model, so this connection can be made only after it. A later
    // setModel would bring a new selection model without this connection.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::onCurrentChanged);

    frozen_ = new FrozenView(this);
    frozen_->setModel(model_);
    // A selection model belongs to one model, so the frozen view must have the same model before
    // it can share the selection. With the shared selection a cell made current in either view is
    // current in both.
    frozen_->setSelectionModel(selectionModel());
    // The frozen view gets its own delegate because Qt delegates connect to the view that uses
    // them, and one shared by two views can have its editor signals handled twice.
    frozen_->setItemDelegate(new GridDelegate(this));
    // The keyboard stays with the grid, so keyPressEvent is the one entry for keys.
    // pressFromFrozen sets the focus to the grid by hand for the same reason.
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setFrameShape(QFrame::NoFrame);  // its rows start where the grid's viewport rows start
    frozen_->setWordWrap(false);
    frozen_->setSelectionMode(QAbstractItemView::SingleSelection);
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->verticalHeader()->hide();
    frozen_->horizontalHeader()->setSectionsMovable(false);
    frozen_->horizontalHeader()->setSectionsClickable(false);
    frozen_->horizontalHeader()->setHighlightSections(false);
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->horizontalHeader()->viewport()->installEventFilter(this);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Per pixel scrolling lets the frozen view take an offset that is not a whole number of rows,
    // as the grid has when it aligns its last row at the bottom.
    frozen_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // With automatic scrolling on, a change of the shared current cell would make this view scroll
    // to it by its own reckoning and leave the grid's rows.
    frozen_->setAutoScroll(false);
    frozen_->hide();
    // The frozen view and the grid's viewport are siblings, both children of the grid, so the
    // stacking order decides which one is seen and gets the mouse.
    viewport()->stackUnder(frozen_);

    // The grid's header is the one source of column widths. Widths of frozen columns are copied
    // over, and the geometry is renewed since the frozen view is exactly as wide as their sum.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (logical < frozenCount_) frozen_->setColumnWidth(logical, size);
        updateFrozenGeometry();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) { frozen_->setRowHeight(logical, size); });
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this] { syncFrozenScroll(); });
    // The range can change while the value stays the same, for instance when the grid grows
    // taller, and the offset in pixels may then differ without a valueChanged signal.
    connect(verticalScrollBar(), &QAbstractSlider::rangeChanged, this, [this] { syncFrozenScroll(); });
    connect(model_, &QAbstractItemModel::columnsInserted, this, [this] { updateFrozen(); });
}

DataGrid::~DataGrid() {
    // The item view's own teardown (model, headers, scroll bars, children) runs after this body, when
    // the object is no grid any more: nothing of it may reach the grid's members then. The frozen view
    // goes first, and the grid's handlers leave the signals of its parts.
    delete frozen_;
    // syncFrozenScroll and updateFrozenGeometry test this pointer and return when it is null, so
    // late layout calls find nothing to work on.
    frozen_ = nullptr;
    for (QObject* sender : std::initializer_list<QObject*>{model_, selectionModel(), horizontalHeader(), verticalHeader(),
                                                           verticalScrollBar()})
        if (sender) sender->disconnect(this);
    if (server_) server_->removeClient(this);
    model_->setServer(nullptr);  // the model outlives this body; it must not read a server that is gone
}

// Takes ownership of the new server and gives back a plain pointer to it; null detaches the grid.
// An open editor is dropped without storing, since its row belongs to the old server. The old
// server stays alive in a local until the model has switched over, so the model never holds a
// pointer to a destroyed one.
ArrayServer* DataGrid::use(std::unique_ptr<ArrayServer> server) {
    if (editor_) closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
    editor_ = nullptr;
    if (server_) server_->removeClient(this);
    std::unique_ptr<ArrayServer> old = std::move(server_);
    server_ = std::move(server);
    model_->setServer(server_.get());
    if (server_) server_->addClient(this);
    old.reset();
    syncCurrentFromServer();
    updateFrozen();
    return server_.get();
}

// The row color conditions go together with the columns, so a caller that builds the columns anew
// must add its conditions again.
void DataGrid::clearColumns() {
    if (editor_) closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
    editor_ = nullptr;
    model_->removeAllColumns();
    model_->rowConditions.clear();
    updateFrozen();
}

// The column's ownership passes to the model, and the caller gets a plain pointer for further
// settings. It must not be deleted by the caller, nor used after clearColumns.
GridDataColumn* DataGrid::addDataColumn(const QString& fieldName, const QString& caption, int position) {
    auto c = std::make_unique<GridDataColumn>();
    c->name = fieldName;
    c->caption = caption;
    return static_cast<GridDataColumn*>(model_->addColumn(std::move(c), position));
}

GridCheckColumn* DataGrid::addCheckColumn(const QString& name, const QString& caption, int position) {
    auto c = std::make_unique<GridCheckColumn>(this);
    c->name = name;
    c->caption = caption;
    c->alignment = GridAlign::Center;
    return static_cast<GridCheckColumn*>(model_->addColumn(std::move(c), position));
}

GridComputedColumn* DataGrid::addComputedColumn(const QString& name, const QString& caption, int position) {
    auto c = std::make_unique<GridComputedColumn>();
    c->name = name;
    c->caption = caption;
    c->alignment = GridAlign::Center;
    return static_cast<GridComputedColumn*>(model_->addColumn(std::move(c), position));
}

GridColumn* DataGrid::openColumn(const QString& name) const {
    const int n = columnNumber(name);
    return n > 0 ? gridColumn(n) : nullptr;
}

// Compares without regard to case and to blanks around the given name; the first match from the
// left wins. The result counts from 1, so 0 can stand for "no such column", which openColumn turns
// into null.
int DataGrid::columnNumber(const QString& name) const {
    for (int i = 0; i < model_->gridColumnCount(); ++i)
        if (model_->gridColumn(i)->name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

void DataGrid::applyColumnSettings() {
    for (int i = 0; i < model_->gridColumnCount(); ++i) {
        const GridColumn* c = model_->gridColumn(i);
        // A width of 0 or less means that none was set, and the column keeps the width it has.
        if (c->width > 0) setColumnWidth(i, c->width);
        horizontalHeader()->setSectionResizeMode(i, c->resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
    model_->columnsChanged();
    updateFrozen();
}

// Also marks the grid as fitted, which is what lets refitAfterAddition fit it again when rows are
// added. Clearing refitPending_ cancels a queued fit, since this call has just done its work.
void DataGrid::fitColumns() {
    fitted_ = true;
    refitPending_ = false;
    for (int i = 0; i < model_->gridColumnCount(); ++i) {
        const GridColumn* c = model_->gridColumn(i);
        if (!c->fitWidth) {
            if (c->width > 0) setColumnWidth(i, c->width);
            continue;
        }
        // The widest of three needs wins: the content, the caption, and the full field width in
        // digits. numberTextWidth gives 0 where it does not apply, so it then has no effect on the
        // maximum. It takes a column number from 1, hence i + 1.
        int w = std::max({sizeHintForColumn(i), horizontalHeader()->sectionSizeHint(i), numberTextWidth(i + 1)});
        if (!c->comboItems.isEmpty()) w = std::max(w, comboTextWidth(*c));
        // The icon gets 8 pixels of room in all: an icon 16 pixels wide asks for a column of at
        // least 24.
        if (c->kind() == GridColumn::Kind::Computed) w = std::max(w, static_cast<const GridComputedColumn*>(c)->iconSize.width() + 8);
        setColumnWidth(i, w);
    }
    updateFrozen();
}

// Measured in the column's own weight, as bold text is wider. The items are trimmed, so padding at
// their ends does not widen the column.
int DataGrid::comboTextWidth(const GridColumn& column) const {
    QFont f = font();
    if (column.bold) f.setBold(true);
    const QFontMetrics metrics(f);
    int widest = 0;
    for (const QString& item : column.comboItems) widest = std::max(widest, metrics.horizontalAdvance(item.trimmed()));
    // The view's text margins, the grid line and the drop-down button of the cell's editor.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    return widest + margins + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

// The width that the longest possible value of a right-aligned character or number field needs, so
// that the column fits values not yet entered. For any other column the answer is 0.
int DataGrid::numberTextWidth(int column) const {
    const GridColumn* c = gridColumn(column);
    if (!c || c->kind() != GridColumn::Kind::Data || !server_) return 0;
    if (c->alignment.value_or(model_->dataAlignment) != GridAlign::Right) return 0;
    const int pos = model_->fieldPosOf(column - 1);
    if (pos <= 0) return 0;
    const FieldSpec& field = server_->fields().at(pos - 1);
    if (field.type != QLatin1Char('C') && field.type != QLatin1Char('N')) return 0;
    QFont f = font();
    if (c->bold) f.setBold(true);
    const QFontMetrics metrics(f);
    int widest = 0;
    // The widest of these characters stands for every place of the field. With 8 pixels for the
    // widest one, a field of 10 places and a focus margin of 2, the result is 8 * 10 + 2 * (2 + 1)
    // + 2 = 88.
    for (const QChar ch : QStringLiteral("0123456789.,-*+ ")) widest = std::max(widest, metrics.horizontalAdvance(ch));
    // The view's text margins on both sides and the grid line.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    return widest * field.width + margins;
}

void DataGrid::setFrozenColumns(int count) {
    // A negative count becomes 0, which hides the frozen view. The count may exceed the number of
    // columns; frozenWidth and scrollTo limit it where they use it.
    frozenCount_ = std::max(0, count);
    updateFrozen();
}

void DataGrid::setGridEditable(bool on) {
    model_->editable = on;
    model_->refreshAll();
}

// Without automatic editing a cell opens by double click or the edit key alone. keyDown reads
// autoEdit_ as well, so that only a typed character that can open the editor counts as a typing
// start.
void DataGrid::setAutoEdit(bool on) {
    autoEdit_ = on;
    setEditTriggers(on ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

void DataGrid::setRowSelector(bool on) {
    verticalHeader()->setVisible(on);
    if (on) {
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setMinimumWidth(16);
    }
    // The row selector takes room at the left, so the frozen view has to move right by its width,
    // or back when it is hidden.
    updateFrozenGeometry();
}

// Both headers must have the same height, since the frozen rows begin right under the frozen
// view's own header and would otherwise stand beside the wrong rows.
void DataGrid::setCaptionHeight(int pixels) {
    horizontalHeader()->setFixedHeight(pixels);
    frozen_->horizontalHeader()->setFixedHeight(pixels);
    updateFrozenGeometry();
}

void DataGrid::setCaptionColors(const QColor& text, const QColor& brush) {
    model_->captionText = text;
    model_->captionBrush = brush;
    model_->columnsChanged();
    updateStyleSheet();
}

void DataGrid::setCaptionFont(const QFont& font) {
    model_->captionFont = font;
    model_->columnsChanged();
}

void DataGrid::setGridLineColor(const QColor& color) {
    gridLineColor_ = color;
    updateStyleSheet();
}

// Grid lines and flat caption and row-selector cells with black lines, as one style sheet for the grid
// and its frozen view.
void DataGrid::updateStyleSheet() {
    // Each rule is added only for a valid color. The sheet is built whole each time, so a change
    // to one color keeps the rules of the other.
    QString sheet;
    if (gridLineColor_.isValid()) sheet += QStringLiteral("QTableView { gridline-color: %1; }\n").arg(gridLineColor_.name());
    if (model_->captionBrush.isValid()) {
        const QString section = QStringLiteral(
                                    "{ background-color: %1; color: %2; border: none; border-right: 1px solid black; "
                                    "border-bottom: 1px solid black; padding: 1px; }\n")
                                    .arg(model_->captionBrush.name(), model_->captionText.isValid() ? model_->captionText.name()
                                                                                                    : QStringLiteral("black"));
        sheet += QStringLiteral("QHeaderView::section ") + section;
        sheet += QStringLiteral("QTableCornerButton::section ") + section;
    }
    setStyleSheet(sheet);
    frozen_->setStyleSheet(sheet);
}

void DataGrid::setDataAlignment(GridAlign alignment) {
    model_->dataAlignment = alignment;
    model_->refreshAll();
}

void DataGrid::addRowColorCondition(std::function<bool(const ArrayServer&, int)> test, const QColor& foreground,
                                    const QColor& background) {
    // Conditions add up with each call and stay until clearColumns removes them all.
    model_->rowConditions.append(GridColorCondition{std::move(test), foreground, background});
    model_->refreshAll();
}

// Binding a key again replaces its earlier command. An empty function is a binding too: keyDown
// finds it, runs nothing and still keeps the key from the view.
void DataGrid::bindKey(int qtKey, std::function<void()> command) { keyBindings_[qtKey] = std::move(command); }

// ---- cells and cursor ---------------------------------------------------------------------------

GridCell DataGrid::cellAtPoint(QPoint p) const {
    // The point is in the grid's own coordinates, frame and headers included. A caption gives row
    // 0 with its column number, and a caption area past the last column gives column 0. A point on
    // no cell leaves the result as it was constructed.
    GridCell cell;
    auto dataCell = [&](const QTableView* view, QPoint viewportPoint) {
        const QModelIndex idx = view->indexAt(viewportPoint);
        if (idx.isValid()) {
            cell.column = idx.column() + 1;
            cell.row = idx.row() + 1;
            cell.recNo = model_->recNoAtRow(idx.row());
        }
    };
    auto captionCell = [&](const QHeaderView* header, QPoint headerPoint) {
        const int logical = header->logicalIndexAt(headerPoint.x());
        cell.column = logical >= 0 ? logical + 1 : 0;
        cell.row = 0;
        cell.recNo = 0;
    };
    // The frozen view is asked first because it covers the grid's cells. A point inside it is
    // answered there even when it hits no cell, so a column scrolled beneath it is not reported.
    if (frozenCount_ > 0 && frozen_->isVisible()) {
        const QPoint fp = frozen_->mapFrom(this, p);
        if (frozen_->rect().contains(fp)) {
            const QHeaderView* fh = frozen_->horizontalHeader();
            if (fh->isVisible() && fh->geometry().contains(fp)) {
                // The header expects a point in its own viewport, and it adds its scroll offset
                // itself when it looks up the section.
                captionCell(fh, fh->viewport()->mapFrom(this, p));
                return cell;
            }
            const QPoint vp = frozen_->viewport()->mapFrom(this, p);
            if (frozen_->viewport()->rect().contains(vp)) dataCell(frozen_, vp);
            return cell;
        }
    }
    const QHeaderView* hh = horizontalHeader();
    if (hh->isVisible() && hh->geometry().contains(p)) {
        captionCell(hh, hh->viewport()->mapFrom(this, p));
        return cell;
    }
    const QPoint vp = viewport()->mapFrom(this, p);
    if (viewport()->rect().contains(vp)) dataCell(this, vp);
    return cell;
}

// The rectangle is in the grid's coordinates, like the point cellAtPoint takes. An invalid column
// or row gives an empty rectangle.
QRect DataGrid::cellRect(int column, int row) const {
    const QModelIndex idx = model_->index(row - 1, column - 1);
    if (!idx.isValid()) return {};
    // The grid also has the frozen columns, but there they scroll away to the left; the place
    // where the user sees them is the one in the frozen view.
    if (column <= frozenCount_ && frozen_->isVisible()) {
        const QRect r = frozen_->visualRect(idx);
        return QRect(frozen_->viewport()->mapTo(this, r.topLeft()), r.size());
    }
    const QRect r = visualRect(idx);
    return QRect(viewport()->mapTo(this, r.topLeft()), r.size());
}

// Null when no cell is open, and also when the open editor is a combo box.
QLineEdit* DataGrid::cellEditor() const { return qobject_cast<QLineEdit*>(editor_.data()); }

int DataGrid::currentColumnNo() const {
    const QModelIndex idx = currentIndex();
    if (idx.isValid()) return idx.column() + 1;
    // Without a current cell, as in a grid without rows, the remembered column still answers. Only
    // a grid without columns gives 0.
    return model_->gridColumnCount() > 0 ? currentColumn_ + 1 : 0;
}

void DataGrid::setCurrentColumnNo(int number) {
    if (number < 1 || number > model_->gridColumnCount()) return;
    // The column is remembered even if there is no row to show it in; syncCurrentFromServer uses
    // it as soon as the server stands on a record.
    currentColumn_ = number - 1;
    const QModelIndex idx = currentIndex();
    // Without a current cell the row is looked up from the server's record, and -1 means that
    // there is none, so the selection is left alone.
    const int row = idx.isValid() ? idx.row() : (server_ && !server_->eof() ? model_->rowOfRecNo(server_->recNo()) : -1);
    if (row >= 0) {
        selectionModel()->setCurrentIndex(model_->index(row, number - 1), QItemSelectionModel::ClearAndSelect);
        scrollTo(model_->index(row, number - 1));
    }
}

int DataGrid::rowNo() const {
    if (!server_ || server_->eof()) return 0;
    return server_->orderKeyNo();
}

// Takes the height of the first row for all rows and counts whole rows only: a viewport of 205
// pixels with rows of 20 gives 10. At least 1 is returned, so that paging by this number always
// moves.
int DataGrid::pageRows() const {
    const int h = model_->rowCount() > 0 ? rowHeight(0) : verticalHeader()->defaultSectionSize();
    return std::max(1, h > 0 ? viewport()->height() / h : 1);
}

bool DataGrid::isActive() const {
    const QWidget* fw = QApplication::focusWidget();
    // The focus is often on a child, such as an open cell editor, and the grid counts as active
    // then too.
    return fw && (fw == this || isAncestorOf(fw));
}

// Carries a move of the cursor to the server. A column that cannot be selected is corrected first,
// so that the server is asked to move once, from the corrected cell.
void DataGrid::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (!current.isValid()) return;
    const GridColumn* c = model_->gridColumn(current.column());
    if (c && !c->selectable) {
        // A column that cannot be selected never becomes current: keep the previous column, or take
        // the nearest selectable one.
        int col = -1;
        if (previous.isValid() && model_->gridColumn(previous.column())->selectable) col = previous.column();
        // Looks outward from the wanted column, with the right neighbour before the left at each
        // distance: from index 2 the order is 3, 1, 4, 0. If no column can be selected, col stays
        // -1 and the move is accepted as it is.
        for (int d = 1; col < 0 && d < model_->gridColumnCount(); ++d) {
            for (int cand : {current.column() + d, current.column() - d})
                if (cand >= 0 && cand < model_->gridColumnCount() && model_->gridColumn(cand)->selectable) {
                    col = cand;
                    break;
                }
        }
        if (col >= 0 && col != current.column()) {
            // This calls the handler again with a selectable column, and that inner call does the
            // rest; going on here would handle the refused column as current.
            selectionModel()->setCurrentIndex(model_->index(current.row(), col), QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
    currentColumn_ = current.column();
    if (!syncing_ && server_) {
        const int rec = model_->recNoAtRow(current.row());
        // A server already on this record is not moved again, which spares its clients a needless
        // round of notices. At the end of file the record number alone proves nothing, so the move
        // is made then.
        if (rec > 0 && (rec != server_->recNo() || server_->eof())) {
            // During the move the server notifies this grid as well, and syncCurrentFromServer
            // must do nothing until the result is known.
            syncing_ = true;
            server_->goTo(rec);
            syncing_ = false;
            if (server_->recNo() != rec) syncCurrentFromServer();  // a client refused the move
        }
    }
    const int old = model_->currentRecNo;
    model_->currentRecNo = server_ && !server_->eof() ? server_->recNo() : 0;
    // The marked record has changed, so the row headers are told to draw themselves again. An
    // empty grid has no valid section range to report.
    if (old != model_->currentRecNo && model_->rowCount() > 0) emit model_->headerDataChanged(Qt::Vertical, 0, model_->rowCount() - 1);
}

// The way from the server to the cursor: finds the row of the server's record and makes it current
// in the remembered column. At the end of file, or when the record has no row, the current cell
// stays where it is.
void DataGrid::syncCurrentFromServer() {
    if (syncing_) return;
    if (!server_) return;
    model_->currentRecNo = server_->eof() ? 0 : server_->recNo();
    const int row = server_->eof() ? -1 : model_->rowOfRecNo(server_->recNo());
    if (row >= 0 && model_->gridColumnCount() > 0) {
        // The remembered column can lie past the end after columns were removed: 5 with three
        // columns left becomes 2.
        const int col = std::clamp(currentColumn_, 0, model_->gridColumnCount() - 1);
        const QModelIndex target = model_->index(row, col);
        if (currentIndex() != target) {
            // Tells onCurrentChanged that this move came from the server, so it does not send the
            // server there again.
            syncing_ = true;
            selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
            syncing_ = false;
        }
        // While updates are suspended no scrolling is done; restoreUpdate ends with refresh, which
        // comes through here again and scrolls once to the final place.
        if (updatesEnabled()) scrollTo(target);
    }
    if (model_->rowCount() > 0) emit model_->headerDataChanged(Qt::Vertical, 0, model_->rowCount() - 1);
}

// ---- drawing ------------------------------------------------------------------------------------

void DataGrid::suspendUpdate() {
    // Calls may be nested. Drawing comes back only with the restoreUpdate that matches the first
    // suspendUpdate.
    ++updateSuspend_;
    setUpdatesEnabled(false);
}

void DataGrid::restoreUpdate() {
    // The count stops at 0, so a restoreUpdate without its suspendUpdate cannot upset later pairs;
    // it just refreshes.
    if (updateSuspend_ > 0) --updateSuspend_;
    if (updateSuspend_ == 0) {
        setUpdatesEnabled(true);
        refresh();
    }
}

void DataGrid::refresh() {
    model_->refreshAll();
    syncCurrentFromServer();
    viewport()->update();
    frozen_->viewport()->update();
}

// ---- frozen columns -----------------------------------------------------------------------------

int DataGrid::frozenWidth() const {
    int w = 0;
    for (int i = 0; i < std::min(frozenCount_, model_->gridColumnCount()); ++i) w += columnWidth(i);
    return w;
}

// Brings the frozen view in line with the grid after a change of columns, rows or count: visible
// columns, widths, header height and row heights. The frozen view shares the model and so has all
// columns; those that are not frozen are hidden in it.
void DataGrid::updateFrozen() {
    const int n = model_->gridColumnCount();
    const bool on = frozenCount_ > 0 && n > 0;
    for (int i = 0; i < n; ++i) {
        frozen_->setColumnHidden(i, i >= frozenCount_);
        if (i < frozenCount_) frozen_->setColumnWidth(i, columnWidth(i));
    }
    frozen_->setVisible(on);
    if (on) {
        frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
        frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        // Heights are compared first because setting one makes the header lay itself out again,
        // and this loop runs over every row.
        for (int r = 0; r < model_->rowCount(); ++r)
            if (frozen_->rowHeight(r) != rowHeight(r)) frozen_->setRowHeight(r, rowHeight(r));
    }
    updateFrozenGeometry();
}

// The frozen rows stand where the grid's rows stand: the frozen view takes the grid's vertical offset
// in pixels (the grid scrolls per row, but aligns the last row with its bottom edge at the end).
void DataGrid::syncFrozenScroll() {
    // Setting the bar below scrolls the frozen view, whose scrollContentsBy calls this method
    // again; the flag ends that circle.
    if (!frozen_ || frozenCount_ <= 0 || syncingFrozen_) return;
    syncingFrozen_ = true;
    const int offset = verticalHeader()->offset();
    QScrollBar* bar = frozen_->verticalScrollBar();
    // The frozen view's own range can end earlier than the grid's offset, and the bar would then
    // cut the value off. With a maximum of 100 and an offset of 130 the range becomes 0 to 130.
    if (bar->maximum() < offset) bar->setRange(0, offset);
    bar->setValue(offset);
    // A bar that already had this value sends no signal, so the header may still stand elsewhere.
    // It is then set directly, and the viewport is redrawn because no scrolling has done it.
    if (frozen_->verticalHeader()->offset() != offset) {
        frozen_->verticalHeader()->setOffset(offset);
        frozen_->viewport()->update();
    }
    syncingFrozen_ = false;
}

void DataGrid::updateFrozenGeometry() {
    if (!frozen_ || frozenCount_ <= 0) return;
    // The frozen view begins behind the frame and the row selector: with a frame of 1 and a
    // selector of 16 pixels it stands at 17.
    const int x = frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // The height is that of the caption row and the viewport together, so the grid's horizontal
    // scroll bar stays uncovered.
    frozen_->setGeometry(x, frameWidth(), frozenWidth() + frozen_->frameWidth() * 2,
                         viewport()->height() + horizontalHeader()->height() + frozen_->frameWidth() * 2);
    syncFrozenScroll();
}

void DataGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
}

void DataGrid::updateGeometries() {
    // The base class places the headers and the viewport, and the frozen view is measured from
    // them, so it must come second.
    QTableView::updateGeometries();
    updateFrozenGeometry();
}

// The base class counts a cell under the frozen view as visible, since it lies inside the
// viewport. A move to the left into such a cell therefore has to scroll on until the cell is
// clear.
QModelIndex DataGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    if (frozenCount_ > 0 && cursorAction == MoveLeft && current.column() >= frozenCount_ &&
        visualRect(current).topLeft().x() < frozenWidth()) {
        // The cell's left edge is brought to the frozen view's right edge: with the bar at 300,
        // the cell at 40 and 100 frozen pixels, the bar goes to 240.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(current).topLeft().x() - frozenWidth());
    }
    return current;
}

void DataGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // An invalid index has column -1 and so goes to the other branch, whose isValid test drops it.
    if (index.column() >= frozenCount_) {
        QTableView::scrollTo(index, hint);
        if (frozenCount_ > 0 && visualRect(index).left() < frozenWidth())
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(index).left() - frozenWidth());
    } else if (index.isValid()) {
        // Only the row matters for a frozen column.
        const QModelIndex other = model_->index(index.row(), std::min(frozenCount_, model_->gridColumnCount() - 1));
        if (other.column() >= frozenCount_) {
            // The first column that is not frozen stands in for the frozen one to bring the row
            // into view. Scrolling to it may also move the grid sideways, so the horizontal
            // position is kept and put back.
            const int h = horizontalScrollBar()->value();
            QTableView::scrollTo(other, hint);
            horizontalScrollBar()->setValue(h);
        }
    }
}

// ---- handlers -----------------------------------------------------------------------------------

bool DataGrid::notify(int code, const QString& description) {
    // For this code the grid does nothing at all: no sync, no redraw and no call of notifyHook_.
    if (code == 2) return true;
    // The cursor is brought to the server's record before the hook runs, so the hook sees the two
    // agree. Code -1 redraws and calls the hook but leaves the cursor alone.
    if (code != -1) syncCurrentFromServer();
    viewport()->update();
    if (frozen_->isVisible()) frozen_->viewport()->update();
    if (notifyHook_) notifyHook_(code, description);
    return true;
}

void DataGrid::mousePressEvent(QMouseEvent* event) {
    GridMouseEvent ge(buttonIdOf(event->button()), viewport()->mapTo(this, event->position().toPoint()));
    // The event lives only as long as this call, so the stored handler must not outlast it; the
    // line after mouseButtonDown clears it even if it was not run.
    pendingBase_ = [this, event] { QTableView::mousePressEvent(event); };
    mouseButtonDown(&ge);
    pendingBase_ = nullptr;
}

void DataGrid::pressFromFrozen(QMouseEvent* event) {
    GridMouseEvent ge(buttonIdOf(event->button()), frozen_->viewport()->mapTo(this, event->position().toPoint()));
    pendingBase_ = [this, event] {
        static_cast<FrozenView*>(frozen_)->basePress(event);
        // The frozen view takes no focus from a click, so the grid has to take it here for the
        // next keys to reach it.
        setFocus(Qt::MouseFocusReason);
    };
    mouseButtonDown(&ge);
    pendingBase_ = nullptr;
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The place is taken before the base handling, which may open an editor or scroll and so
    // change what lies where. The pointer guards against code called from there that deletes the
    // grid.
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    QPointer<DataGrid> alive(this);
    QTableView::mouseDoubleClickEvent(event);
    if (alive) reportDoubleClick(at);
}

void DataGrid::doubleClickFromFrozen(QMouseEvent* event) {
    const QPoint at = frozen_->viewport()->mapTo(this, event->position().toPoint());
    QPointer<DataGrid> alive(this);
    static_cast<FrozenView*>(frozen_)->baseDoubleClick(event);
    if (alive) reportDoubleClick(at);
}

void DataGrid::reportDoubleClick(QPoint gridPosition) {
    if (!doubleClick_) return;
    const GridCell cell = cellAtPoint(gridPosition);
    // Captions have row 0 and empty areas have no record, so the handler is called for data cells
    // alone.
    if (cell.row > 0 && cell.column > 0 && cell.recNo > 0) doubleClick_(cell);
}

void DataGrid::mouseButtonDown(GridMouseEvent* event) {
    if (pendingBase_) {
        // The handler is moved out before it runs, so a nested call of mouseButtonDown from inside
        // it cannot run it a second time.
        auto base = std::move(pendingBase_);
        pendingBase_ = nullptr;
        base();
        return;
    }
    if (!event) return;
    // Called without a view event (a press on the caption row, or directly): make the record current.
    const GridCell cell = cellAtPoint(event->position());
    // A press on a caption has row 0 and leaves the current cell as it is.
    if (cell.row > 0 && cell.column > 0) selectionModel()->setCurrentIndex(model_->index(cell.row - 1, cell.column - 1),
                                                                         QItemSelectionModel::ClearAndSelect);
}

// Translates Qt's key numbers to Windows virtual key codes, which the grid's key events carry. A
// key without an entry gives 0.
int DataGrid::windowsKeyCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default:
        // The function keys are consecutive in both numberings: F5 lies 4 after F1 and gives 116.
        // Digits and capital letters have the same number in both, so they pass unchanged.
        if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
        if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) return qtKey;
        return 0;
    }
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    // A character of AltGr with Alt and Control: the item view starts no edit for a key with either, so
    // it goes on as the same character typed without them, which opens the cell with it.
    if (keyTyping(*event) == KeyTyping::Character && (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        // The copy has neither modifier, so the inner call passes the test above and does not
        // repeat. Its accepted state is copied back, as Qt looks at the original event to decide
        // whether a parent gets the key.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~(Qt::AltModifier | Qt::ControlModifier),
                        event->text(), event->isAutoRepeat(), event->count());
        keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    const QString text = event->text();
    // A key with no text, or with more than one character, counts as 0. Enter is 13 whatever text
    // it brings, and Delete is 0 even though its text is character 127.
    int ascii = text.size() == 1 ? text.at(0).unicode() : 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) ascii = 13;
    if (event->key() == Qt::Key_Delete || ascii == 127) ascii = 0;
    GridKeyEvent ge(ascii, windowsKeyCode(event->key()), event->key());
    pendingBase_ = [this, event] { QTableView::keyPressEvent(event); };
    keyDown(&ge);
    pendingBase_ = nullptr;
}

// A key is offered in a fixed order: a bound command, the toggling of a logical cell by the space
// bar, then the view's own handling. The first that takes it ends the matter. A direct call has no
// base handling and stops after the first two.
void DataGrid::keyDown(GridKeyEvent* event) {
    auto base = std::move(pendingBase_);
    pendingBase_ = nullptr;
    if (!event) return;
    auto bound = keyBindings_.find(event->qtKey());
    // The Enter key of the number pad uses the binding of Return unless it has one of its own.
    if (bound == keyBindings_.end() && event->qtKey() == Qt::Key_Enter) bound = keyBindings_.find(Qt::Key_Return);
    if (bound != keyBindings_.end()) {
        if (bound->second) bound->second();
        return;
    }
    if (event->keyValue() == 32 && spaceTogglesLogic_ && toggleLogicCellByKey()) return;
    if (!base) return;
    // Set only around the base handling, in which the editor opens, so that setEditorData knows
    // that a character opened it. The letter a, 97, counts as a typing start; Tab, 9, does not.
    typingStart_ = autoEdit_ && event->asciiChar() >= 32 && event->asciiChar() != 127;
    base();
    typingStart_ = false;
}

void DataGrid::keyboardSearch(const QString&) {
    // Typing never moves the cursor to a matching row: in an editable cell it starts the editor, and
    // where an edit is refused the key is simply dropped.
}

// Reading clears the mark, so one key selects the text of one editor at most. The method is const
// because the delegate calls it from a const method.
bool DataGrid::takeTypingStart() const {
    const bool on = typingStart_;
    typingStart_ = false;
    return on;
}

// True means that the key is used up, even if the owner or the server refused the change;
// otherwise the space would go on and open an editor. False is given when the cell is not an
// editable logical field or there is no record.
bool DataGrid::toggleLogicCellByKey() {
    if (!server_ || server_->eof()) return false;
    const QModelIndex idx = currentIndex();
    if (!idx.isValid() || !(model_->flags(idx) & Qt::ItemIsEditable)) return false;
    const int pos = model_->fieldPosOf(idx.column());
    if (pos == 0 || server_->fields().at(pos - 1).type != QLatin1Char('L')) return false;
    GridCellEdit e;
    e.column = idx.column() + 1;
    e.recNo = server_->recNo();
    e.fieldName = server_->fieldName(pos);
    e.originalText = model_->editText(idx.column(), e.recNo);
    // No editor opens here, but the owner's hook gets the same steps as with one: before the
    // start, before the store and after a successful store. An owner's rule for a cell thus holds
    // for the space bar too.
    e.mode = GridCellEdit::BeforeStart;
    e.text = e.originalText;
    if (cellEdit_ && !cellEdit_(e)) return true;
    e.mode = GridCellEdit::BeforeStore;
    e.text = server_->fieldGet(pos).toBool() ? QStringLiteral("F") : QStringLiteral("T");
    if (cellEdit_ && !cellEdit_(e)) return true;
    if (!server_->fieldPut(pos, e.text)) return true;
    e.mode = GridCellEdit::AfterStore;
    if (cellEdit_) cellEdit_(e);
    return true;
}

// Toggles a logical field of the current record without asking the cellEdit_ hook and without
// regard to the cell's editable flag. The answer tells whether the server took the value; commit
// and unlock run in either case.
bool DataGrid::toggleLogicField(int fieldPos) {
    if (!server_ || server_->eof() || fieldPos < 1 || fieldPos > server_->fieldCount()) return false;
    if (server_->fields().at(fieldPos - 1).type != QLatin1Char('L')) return false;
    server_->rlock();
    const bool stored = server_->fieldPut(fieldPos, !server_->fieldGet(fieldPos).toBool());
    server_->commit();
    server_->unlock();
    return stored;
}

bool DataGrid::toggleLogicField(const QString& fieldName) {
    return server_ && toggleLogicField(server_->fieldPos(fieldName));
}

void DataGrid::contextMenuEvent(QContextMenuEvent* event) {
    if (contextMenu_) {
        contextMenu_->popup(event->globalPos());
        event->accept();
        return;
    }
    QTableView::contextMenuEvent(event);
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    // A typed character in a cell editor: the editor takes it with the text it had before kept aside,
    // so that a character the owner's typing filter refuses gives that text back (editorOpened).
    if (auto* edit = qobject_cast<QLineEdit*>(watched);
        edit && event->type() == QEvent::KeyPress && !typedKey_.active && edit->property(kPasteColumn).isValid()) {
        // A command key is refused before it gets here (core/gui/command_key_refusal.h); should one come, the
        // line edit would put its letter in, and it takes the typed road with every other character.
        auto* key = static_cast<QKeyEvent*>(event);
        if (keyTyping(*key) != KeyTyping::None && !key->matches(QKeySequence::Paste)) {
            // sendEvent brings the key back through this filter, where the active flag lets it
            // pass on to the editor. The text changes within that call, so the textChanged handler
            // still finds the state from before the key.
            typedKey_ = {true, edit, LineEditState::of(*edit)};
            QApplication::sendEvent(edit, event);
            typedKey_ = {};
            // The editor has had the key already; passing it on would enter the character twice.
            return true;
        }
    }
    // The paste road of a cell editor: the owner's paste handler decides what goes in.
    if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && paste_ && edit->property(kPasteColumn).isValid()) {
        const int column = edit->property(kPasteColumn).toInt();
        const auto pasteInto = [this, edit, column] {
            // The check is needed because insert works from code even on a read-only line edit. A
            // handler that returns no value pastes nothing, while a returned text replaces the
            // selection as a normal paste would.
            if (edit->isReadOnly()) return;
            if (const std::optional<QString> text = paste_(column, QApplication::clipboard()->text())) edit->insert(*text);
        };
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            pasteInto();
            event->accept();
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            QMenu* menu = edit->createStandardContextMenu();
            // popup returns at once, so the menu cannot be deleted here; it deletes itself on
            // closing.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            if (QAction* action = standardMenuAction(menu, QKeySequence::Paste)) {
                action->setEnabled(!edit->isReadOnly());  // the handler also answers an empty clipboard
                // Takes off the line edit's own paste, which would put the clipboard in without
                // asking the handler. The editor is the context of the new connection, so the
                // connection ends with it.
                action->disconnect();
                connect(action, &QAction::triggered, edit, pasteInto);
            }
            menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == horizontalHeader()->viewport() || watched == frozen_->horizontalHeader()->viewport())) {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* w = static_cast<QWidget*>(watched);
        GridMouseEvent ge(buttonIdOf(me->button()), w->mapTo(this, me->position().toPoint()));
        // Without a stored base handling mouseButtonDown takes its direct road. The header still
        // gets the press itself from the filter's normal return below.
        pendingBase_ = nullptr;
        mouseButtonDown(&ge);
    }
    if (event->type() == QEvent::MouseButtonRelease && captionClick_ &&
        (watched == horizontalHeader()->viewport() || watched == frozen_->horizontalHeader()->viewport())) {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* header = watched == horizontalHeader()->viewport() ? horizontalHeader() : frozen_->horizontalHeader();
        const int logical = header->logicalIndexAt(me->position().toPoint());
        // An area past the last caption gives -1 and is no click on a column.
        if (me->button() == Qt::LeftButton && logical >= 0) captionClick_(logical + 1);
    }
    return QTableView::eventFilter(watched, event);
}

// ---- cell editing -------------------------------------------------------------------------------

bool DataGrid::beginCellEdit(const QModelIndex& index, QWidget* editor) const {
    // The last question before a cell opens. The server must stand on the cell's own record: if a
    // client refused the move there, the cell stays closed, so an edit cannot begin on one record
    // and be stored in another.
    if (!server_) return false;
    const int rec = model_->recNoAtRow(index.row());
    if (rec == 0) return false;
    if (server_->recNo() != rec || server_->eof()) return false;
    GridCellEdit e;
    e.mode = GridCellEdit::BeforeStart;
    e.column = index.column() + 1;
    e.recNo = rec;
    e.fieldName = server_->fieldName(model_->fieldPosOf(index.column()));
    e.originalText = model_->editText(index.column(), rec);
    e.text = e.originalText;
    e.editor = editor;
    // Without a hook every edit that passed the checks above is allowed.
    return !cellEdit_ || cellEdit_(e);
}

// Every editor is remembered, so that a flush or a reset can find it. A combo box needs no more
// than that; a line edit also gets the key and paste filter and the change handler.
void DataGrid::editorOpened(QWidget* editor, const QModelIndex& index) {
    editor_ = editor;
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) return;
    const int column = index.column() + 1;
    edit->setProperty(kPasteColumn, column);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, edit, column] {
        // Text set by loading or by restoring a refused key is not the user's, and the owner's
        // handler must not see it as a change.
        if (edit->property(kRewriting).toBool() || edit->property(kLoading).toBool()) return;
        if (!editChange_) return;
        const QString entered = edit->text();
        GridEditChange change(edit, column, edit->isModified());
        // For a typed character the handler also learns the text from before the key, without its
        // selection, and whether the editor was modified then.
        if (typedKey_.active && typedKey_.editor == edit) change.setTypedKey(typedKeyBase(), typedKey_.before.modified);
        editChange_(change);
        // Only a text that the handler has changed can mean a refusal; one it left as entered
        // stays.
        if (typedKey_.active && typedKey_.editor == edit && edit->text() != entered) refuseTypedKey(edit);
    });
}

// The owner's filter rewrote the editor's text after a typed character. When nothing of that character
// is left (the text is the one before the key without its selection), the key was refused: the editor
// gets back its text, selection and modified state from before the key, so that a refused key never
// empties or cuts the value (the first key of a typing start had the whole text selected).
QString DataGrid::typedKeyBase() const { return typedKey_.before.withoutSelection(); }

void DataGrid::refuseTypedKey(QLineEdit* edit) {
    // An example: "120" is wholly selected and x is typed, so the text before the key without its
    // selection is empty. If the filter takes the x out again, the text is empty too, the two
    // agree, and "120" comes back.
    if (edit->text() != typedKeyBase()) return;
    // Restoring changes the text and so fires textChanged, which must not reach the owner's
    // handler again.
    edit->setProperty(kRewriting, true);
    typedKey_.before.restore(*edit);
    edit->setProperty(kRewriting, false);
}

// Takes the editor's text to the server through the owner's hook. Each return on the way leaves
// the field as it was, and AfterStore is reported only once the server has taken the value.
void DataGrid::storeCellEdit(QWidget* editor, const QModelIndex& index) {
    if (!server_ || !editor || storing_) return;
    // The owner commits the server from its hooks; that flush must not store this editor a second time.
    storing_ = true;
    // Clears the flag on every way out, including the many early returns; a flag left set would
    // block all later stores.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{storing_};
    const int pos = model_->fieldPosOf(index.column());
    const int rec = model_->recNoAtRow(index.row());
    if (pos == 0 || rec == 0) return;
    auto* edit = qobject_cast<QLineEdit*>(editor);
    auto* combo = qobject_cast<QComboBox*>(editor);
    GridCellEdit e;
    e.mode = GridCellEdit::BeforeStore;
    e.column = index.column() + 1;
    e.recNo = rec;
    e.fieldName = server_->fieldName(pos);
    e.originalText = editor->property(kOriginal).toString();
    e.text = edit ? edit->text() : combo ? combo->currentText() : QString();
    e.editor = editor;
    // fieldPut writes to the server's current record, so the server has to be on the cell's record
    // first. If it does not get there, nothing is written.
    if (server_->recNo() != rec || server_->eof()) server_->goTo(rec);
    if (server_->recNo() != rec) return;
    if (cellEdit_ && !cellEdit_(e)) return;
    // The hook may rewrite the text. The editor is made to show what will be stored, and the
    // comparisons below use the rewritten text as well.
    if (edit && e.text != edit->text()) GridEditChange(edit, e.column, edit->isModified()).rewrite(e.text);
    if (e.text == e.originalText) return;
    // The same value written differently (padded, reformatted) is no change: nothing is stored.
    if (server_->normalized(pos, e.text) == server_->fieldGet(pos)) return;
    if (!server_->fieldPut(pos, e.text)) return;
    // The stored text becomes the new original, so a second commit of the same editor finds no
    // change and does not write or report again.
    editor->setProperty(kOriginal, e.text);
    e.mode = GridCellEdit::AfterStore;
    if (cellEdit_) cellEdit_(e);
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Forgotten before the base class works, so that code called during the closing does not take
    // the editor for an open one.
    if (editor == editor_) editor_ = nullptr;
    QTableView::closeEditor(editor, hint);
}

// Before the server writes its data, an open cell is stored and closed so that its text is part of
// it. Storing can itself cause another flush, and the flags stop that one here.
void DataGrid::serverFlush(ArrayServer&) {
    if (flushing_ || storing_ || !editor_) return;
    flushing_ = true;
    // closeEditor clears editor_, so the widget is held in a local for both calls. commitData
    // reaches storeCellEdit by way of the delegate.
    QWidget* editor = editor_;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    flushing_ = false;
}

// ---- server hooks -------------------------------------------------------------------------------

bool DataGrid::serverNotify(ArrayServer&, int code, const QString& description) { return notify(code, description); }

// Qt's models must announce a change of rows before it happens and confirm it afterwards, so this
// hook and serverRowsInserted belong together as a pair. The same holds for removing and for
// resetting.
void DataGrid::serverRowsAboutToBeInserted(ArrayServer&, int first, int last) { model_->rowsAboutToBeInserted(first, last); }

void DataGrid::serverRowsInserted(ArrayServer&) {
    model_->rowsInserted();
    // New rows get the default height in the frozen view and need the grid's heights to stay level
    // with it.
    if (frozenCount_ > 0) updateFrozen();
    refitAfterAddition();
}

// Rows added to a fitted grid: its columns take their widths again from the content, once the adding
// code has filled the new rows (after the current event), as on opening.
void DataGrid::refitAfterAddition() {
    if (!fitted_ || refitPending_) return;
    // Further additions before the event loop runs again find the flag set, so fifty rows added in
    // one loop lead to one fit.
    refitPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct fitColumns in the meantime has cleared the flag, and the queued call then
            // has nothing left to do.
            if (refitPending_) fitColumns();
        },
        Qt::QueuedConnection);
}

void DataGrid::serverRowsAboutToBeRemoved(ArrayServer&, int first, int last) {
    // The editor is closed without storing while its row still exists. This happens for any
    // removal, also when the edited row is not among those that go.
    if (editor_) {
        closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
        editor_ = nullptr;
    }
    model_->rowsAboutToBeRemoved(first, last);
}

void DataGrid::serverRowsRemoved(ArrayServer&) { model_->rowsRemoved(); }

void DataGrid::serverAboutToReset(ArrayServer&) {
    if (editor_) {
        closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
        editor_ = nullptr;
    }
    // Taken before the model resets, as serverReset needs the old count to see whether rows were
    // added.
    rowsBeforeReset_ = model_->rowCount();
    model_->aboutToReset();
}

void DataGrid::serverReset(ArrayServer&) {
    model_->reset();
    updateFrozen();
    syncCurrentFromServer();
    // Only growth fits the columns again: from 10 rows to 12 it does, from 10 to 8 the widths stay
    // as they are.
    if (model_->rowCount() > rowsBeforeReset_) refitAfterAddition();
}

void DataGrid::serverRecordChanged(ArrayServer&, int recNo) { model_->recordChanged(recNo); }

}  // namespace platform
