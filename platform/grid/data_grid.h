#pragma once
#include <optional>
// The data grid of the editing windows and dialogs: a QTableView over an ArrayServer (owned by the
// grid) with columns bound by field name, frozen leading columns, colour conditions, check and computed
// columns, spreadsheet-style editing with a three-step cell-edit protocol, key bindings and the
// overridable handlers of the grid subclasses (notify, mouseButtonDown, keyDown).
//
// The grid is the server's client: every notification reaches notify(code, description), which a
// subclass overrides to act first and then calls the base; the base keeps the view in step with the
// server and hands the notification on to the owner's hook.
#include <QMenu>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <map>
#include <memory>

#include "platform/field_typing.h"
#include "platform/grid/array_server.h"
#include "platform/grid/grid_column.h"
#include "platform/grid/grid_model.h"

class QMenu;
class QLineEdit;

namespace platform {

class DataGrid;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid* grid);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    DataGrid* grid_;
};

class DataGrid : public QTableView, public ArrayServerClient {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // Server: the grid owns it; use(nullptr) detaches. Answers the server now in use.
    ArrayServer* use(std::unique_ptr<ArrayServer> server);
    ArrayServer* server() const { return server_.get(); }
    GridModel* gridModel() const { return model_; }

    // Columns (numbers count from 1; position -1 appends)
    GridDataColumn* addDataColumn(const QString& fieldName, const QString& caption, int position = -1);
    GridCheckColumn* addCheckColumn(const QString& name, const QString& caption, int position = -1);
    GridComputedColumn* addComputedColumn(const QString& name, const QString& caption, int position = -1);
    int columnCountGrid() const { return model_->gridColumnCount(); }
    // Removes every column and the row colour conditions (a grid set up again from the start).
    void clearColumns();
    GridColumn* gridColumn(int number) const { return model_->gridColumn(number - 1); }
    GridColumn* openColumn(const QString& name) const;   // a displayed column by its name, or nullptr
    int columnNumber(const QString& name) const;         // 0 when not displayed
    void applyColumnSettings();                          // widths, resize modes after column changes
    // Widths of fitted columns from their content; a right-aligned column of a text or number field is
    // never narrower than numberTextWidth(), so that no number text of its field is cut or wrapped, and a
    // column edited by a drop-down list is as wide as its widest entry with the list's button. A
    // grid fitted once fits its columns again after rows are added to it (appended, or a reset with
    // more rows than before), after the event that added them.
    void fitColumns();
    // Pixels a data column needs for any text of its field's width in number characters (digits, point,
    // sign, "*" mark, leading blanks) in the grid's font; 0 for columns that are not right-aligned text
    // or number fields.
    int numberTextWidth(int column) const;

    // Whole-grid settings
    void setFrozenColumns(int count);
    int frozenColumns() const { return frozenCount_; }
    void setGridEditable(bool on);
    bool gridEditable() const { return model_->editable; }
    // Typing into a cell starts its editor: the key replaces the cell's text. A typed key that the
    // editor-change handler filters out again (nothing of it left) gives the editor back its text,
    // selection and modified state from before the key, so a refused key never empties a value.
    void setAutoEdit(bool on);
    void setRowSelector(bool on);
    void setCaptionHeight(int pixels);
    void setCaptionColors(const QColor& text, const QColor& brush);  // flat caption and row-selector cells
    void setCaptionFont(const QFont& font);
    void setGridLineColor(const QColor& color);
    void setDataAlignment(GridAlign alignment);
    void addRowColorCondition(std::function<bool(const ArrayServer&, int recNo)> test, const QColor& foreground,
                              const QColor& background);

    // Owner hooks. A command bound to Qt::Key_Return also answers the keypad's Enter.
    void bindKey(int qtKey, std::function<void()> command);
    void setCellEditHandler(std::function<bool(GridCellEdit&)> handler) { cellEdit_ = std::move(handler); }
    void setEditChangeHandler(std::function<void(GridEditChange&)> handler) { editChange_ = std::move(handler); }
    // A paste into a cell editor (its paste key or its context menu's paste item): the handler gets the
    // grid column and the clipboard's text and answers the text to insert at the editor's caret, or
    // nothing to refuse the paste (the editor keeps its text). Without a handler the editor pastes as
    // any entry field does.
    void setPasteHandler(std::function<std::optional<QString>(int column, const QString& clipboard)> handler) {
        paste_ = std::move(handler);
    }
    void setNotifyHook(std::function<void(int code, const QString& description)> hook) { notifyHook_ = std::move(hook); }
    // A double click on a data cell, reported after the view's own handling: the press before it has
    // made the clicked record and column current (a column that is not selectable stays not current, so
    // currentColumnNo() may differ from cell.column).
    void setDoubleClickHook(std::function<void(const GridCell& cell)> hook) { doubleClick_ = std::move(hook); }
    void setContextMenu(QMenu* menu) { contextMenu_ = menu; }
    // A left click on a column caption (frozen ones included) calls the handler with its column number.
    void setCaptionClickHandler(std::function<void(int column)> handler) { captionClick_ = std::move(handler); }

    // Cells and cursor
    GridCell cellAtPoint(QPoint gridPosition) const;
    int currentColumnNo() const;
    void setCurrentColumnNo(int number);
    int rowNo() const;          // row of the current record counted from 1, 0 when there is none
    int pageRows() const;       // whole rows that fit in the visible area (at least 1)
    bool isActive() const;      // the grid (or its cell editor) has the keyboard focus
    QTableView* frozenView() const { return frozen_; }
    QRect cellRect(int column, int row) const;  // a data cell in grid coordinates (frozen ones included)
    QLineEdit* cellEditor() const;              // the open line editor, or nullptr

    // Drawing
    void suspendUpdate();
    void restoreUpdate();
    void refresh();

    // Handlers of the grid subclasses. A subclass acts and calls the base (see each base for order).
    virtual bool notify(int code, const QString& description);
    // Base: makes the record under a data-cell press current (the view's own press handling).
    virtual void mouseButtonDown(GridMouseEvent* event);
    // Base: bound key commands, Space on an editable logic cell, typing into a cell, the view's keys.
    virtual void keyDown(GridKeyEvent* event);

    // Whether Space on an editable logic cell toggles it in the base key handler (default on). Grids
    // whose subclass toggles logic cells by key itself switch it off.
    void setSpaceTogglesLogic(bool on) { spaceTogglesLogic_ = on; }

    // Toggles a logic field of the current record: lock, get, put the negation, commit, unlock. Fields
    // of other types and the end position are left alone; answers whether a value was toggled.
    bool toggleLogicField(int fieldPos);
    bool toggleLogicField(const QString& fieldName);

    // ArrayServerClient
    bool serverNotify(ArrayServer& server, int code, const QString& description) override;
    void serverFlush(ArrayServer& server) override;
    void serverRowsAboutToBeInserted(ArrayServer&, int first, int last) override;
    void serverRowsInserted(ArrayServer&) override;
    void serverRowsAboutToBeRemoved(ArrayServer&, int first, int last) override;
    void serverRowsRemoved(ArrayServer&) override;
    void serverAboutToReset(ArrayServer&) override;
    void serverReset(ArrayServer&) override;
    void serverRecordChanged(ArrayServer&, int recNo) override;

    // Used by the delegate
    bool beginCellEdit(const QModelIndex& index, QWidget* editor) const;
    void storeCellEdit(QWidget* editor, const QModelIndex& index);
    void editorOpened(QWidget* editor, const QModelIndex& index);
    bool takeTypingStart() const;
    void pressFromFrozen(QMouseEvent* event);
    void doubleClickFromFrozen(QMouseEvent* event);
    void syncFrozenScroll();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyboardSearch(const QString& search) override;

private:
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void syncCurrentFromServer();
    void reportDoubleClick(QPoint gridPosition);
    void updateFrozen();
    void updateStyleSheet();
    void updateFrozenGeometry();
    int frozenWidth() const;
    int comboTextWidth(const GridColumn& column) const;
    static int windowsKeyCode(int qtKey);
    bool toggleLogicCellByKey();
    // The text before the typed character without the selection it replaced.
    QString typedKeyBase() const;
    void refuseTypedKey(QLineEdit* edit);
    void refitAfterAddition();

    std::unique_ptr<ArrayServer> server_;
    GridModel* model_;
    GridDelegate* delegate_;
    QTableView* frozen_;
    int frozenCount_ = 0;
    int currentColumn_ = 0;     // 0-based, remembered while there is no row
    bool syncing_ = false;
    bool syncingFrozen_ = false;
    bool flushing_ = false;
    bool storing_ = false;
    bool fitted_ = false;        // fitColumns() has run: additions fit the columns again
    bool refitPending_ = false;
    int rowsBeforeReset_ = 0;
    mutable bool typingStart_ = false;
    int updateSuspend_ = 0;
    bool autoEdit_ = true;
    bool spaceTogglesLogic_ = true;
    QColor gridLineColor_;
    std::function<void()> pendingBase_;
    std::map<int, std::function<void()>> keyBindings_;
    std::function<bool(GridCellEdit&)> cellEdit_;
    std::function<void(GridEditChange&)> editChange_;
    std::function<std::optional<QString>(int, const QString&)> paste_;
    std::function<void(int column)> captionClick_;
    std::function<void(int, const QString&)> notifyHook_;
    std::function<void(const GridCell&)> doubleClick_;
    QPointer<QMenu> contextMenu_;
    QPointer<QWidget> editor_;
    // A typed character on its way into the cell editor: the editor's state before it.
    struct TypedKey {
        bool active = false;
        QPointer<QLineEdit> editor;
        LineEditState before;
    } typedKey_;
};

}  // namespace platform
