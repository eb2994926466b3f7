#pragma once
// Columns, cells, colour conditions and the events of the data grid.
#include <QColor>
#include <QIcon>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

#include "platform/grid/array_server.h"

class QLineEdit;
class QWidget;

namespace platform {

class DataGrid;

// Alignment numbers of the grid settings: 1 left, 2 right, 3 centred.
enum class GridAlign { Left = 1, Right = 2, Center = 3 };

// The grid's numbered standard colours (3 caption brush and dimmed text, 4 marked values, 6 shaded rows)
// and the plain colours used by the windows.
QColor gridStandardColor(int number);

// A colour condition: when test(server, recNo) holds, the colours that are valid apply. Conditions are
// tried in the order they were added; for each of text and background the first match wins, cell
// conditions before row conditions.
struct GridColorCondition {
    std::function<bool(const ArrayServer& server, int recNo)> test;
    QColor foreground;
    QColor background;
};

class GridColumn {
public:
    enum class Kind { Data, Check, Computed };
    virtual ~GridColumn() = default;
    Kind kind() const { return kind_; }

    QString name;      // field name of a data column; name of the other kinds
    QString caption;   // lines separated by CR LF or LF
    QIcon captionIcon; // drawn in the caption cell
    int width = -1;    // pixels; -1 leaves the width to fitting
    bool fitWidth = true;                    // fitColumns() computes the width from the content
    std::optional<GridAlign> alignment;      // none: the grid's data alignment
    GridAlign captionAlignment = GridAlign::Center;
    bool editable = false;
    bool selectable = true;
    bool bold = false;
    bool resizable = true;
    QStringList comboItems;                  // not empty: the cell is edited with a combo box
    // With combo items: the entry (0-based, -1 none) the combo box opens on for a record; unset: the
    // entry that reads as the cell. Items may repeat, so a cell's text need not name one entry.
    std::function<int(const ArrayServer& server, int recNo)> comboEntry;
    QList<GridColorCondition> colorConditions;

protected:
    explicit GridColumn(Kind kind) : kind_(kind) {}

private:
    Kind kind_;
};

// A column bound to a server field by name. Logic fields are shown as check boxes.
class GridDataColumn : public GridColumn {
public:
    GridDataColumn() : GridColumn(Kind::Data) {}
};

// A column whose value is computed per record: a text and/or an icon.
class GridComputedColumn : public GridColumn {
public:
    GridComputedColumn() : GridColumn(Kind::Computed) {}
    std::function<QVariant(const ArrayServer&, int recNo)> text;
    std::function<QIcon(const ArrayServer&, int recNo)> icon;
    QSize iconSize{16, 16};
};

// A column of check marks kept by the column itself (not in the server), one per record; the
// operations without a record number act on the server's current record.
class GridCheckColumn : public GridColumn {
public:
    explicit GridCheckColumn(DataGrid* grid) : GridColumn(Kind::Check), grid_(grid) {}
    bool checked() const;
    void check();
    void uncheck();
    void uncheckAll();
    int checkedCount() const;
    bool isChecked(int recNo) const;
    void setChecked(int recNo, bool on);

private:
    int currentRecNo() const;
    DataGrid* grid_;
    QSet<quint64> checked_;  // row identities of the server
};

// The cell under a point: column and row count from 1 for data cells; a point on the caption row has
// row 0, a point outside the columns column 0; recNo is the record shown in that row (0 for none).
struct GridCell {
    int column = 0;
    int row = 0;
    int recNo = 0;
};

// A mouse press as the grid's handlers see it. Button ids: 1 left, 2 right, 3 middle.
class GridMouseEvent {
public:
    GridMouseEvent(int buttonId, QPoint position) : button_(buttonId), pos_(position) {}
    int buttonId() const { return button_; }
    bool isLeftButton() const { return button_ == 1; }
    QPoint position() const { return pos_; }   // in the grid widget's coordinates
    // The point packed as x in the low and y in the high 16 bits.
    quint32 lParam() const { return (quint32(quint16(pos_.y())) << 16) | quint16(pos_.x()); }

private:
    int button_;
    QPoint pos_;
};

// A key press: asciiChar is the character code (0 when the key has none), keyCode the Windows virtual
// key code (Delete 46, Enter 13, Space 32, ...), qtKey the Qt key.
class GridKeyEvent {
public:
    GridKeyEvent(int asciiChar, int keyCode, int qtKey) : ascii_(asciiChar), keyCode_(keyCode), qtKey_(qtKey) {}
    int asciiChar() const { return ascii_; }
    int keyCode() const { return keyCode_; }
    int qtKey() const { return qtKey_; }
    // The character code, or the key code for a key without a character.
    int keyValue() const { return ascii_ != 0 ? ascii_ : keyCode_; }

private:
    int ascii_;
    int keyCode_;
    int qtKey_;
};

// One step of a cell edit, handed to the grid's cell-edit handler.
struct GridCellEdit {
    static constexpr int BeforeStart = 1;  // answer false to refuse the edit
    static constexpr int BeforeStore = 3;  // text may be rewritten; answer false to store nothing
    static constexpr int AfterStore = 7;   // the value has been stored (a text that reads as the value
                                           // already stored is not stored, and this step does not come)
    int mode = BeforeStart;
    int column = 0;        // 1-based grid column
    int recNo = 0;
    QString fieldName;
    QString originalText;  // the cell's text when the editor opened
    QString text;          // the editor's text (BeforeStore: may be replaced)
    QWidget* editor = nullptr;
    bool valueChanged() const { return text != originalText; }
};

// A text change in the cell editor, handed to the grid's editor-change handler. rewrite() replaces
// the editor's text without running the handler again and puts the caret after the last character.
class GridEditChange {
public:
    GridEditChange(QLineEdit* editor, int column, bool modified) : editor_(editor), column_(column), modified_(modified) {}
    QLineEdit* editor() const { return editor_; }
    int column() const { return column_; }
    bool modified() const { return modified_; }
    QString text() const;
    void rewrite(const QString& text);

    // A change made by a typed character: `withoutKey` is the editor's text before it without the
    // selection it replaced (what is left when the owner's filter takes the character out again),
    // `modifiedBefore` the editor's modified state before it. Set by the grid.
    void setTypedKey(const QString& withoutKey, bool modifiedBefore) {
        typedKey_ = true;
        withoutKey_ = withoutKey;
        modifiedBefore_ = modifiedBefore;
    }
    // Whether the user changed the cell's text, asked after the owner's rewrite: modified(), except for
    // a typed character that the owner's filter took out again (the grid gives the editor its text back),
    // which leaves the modified state from before it. A refused key is no edit of the window.
    bool edited() const;

private:
    QLineEdit* editor_;
    int column_;
    bool modified_;
    bool typedKey_ = false;
    QString withoutKey_;
    bool modifiedBefore_ = false;
};

}  // namespace platform
