#pragma once
// BITMAPLISTBOX: a list whose rows each show a small picture followed by a text and carry a value.
// The rows are nodes known by an id the list hands out (from 2, never reused, also after LISTCLEAR);
// each row holds its node's id as item data, and the node list, always in ascending id order, maps ids
// to the node records. The rows are drawn by BitmapListDelegate: row height NBITMAPHEIGHT, picture cell
// NBITMAPWIDTH wide, the text 2 pixels right of it. Up and Down move the caret within the rows, Delete
// removes the active node (BONDELETE answering true keeps it), a double-click calls BONMOUSEDBLCLK with
// the caret node's value.
#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QVariant>

#include <functional>
#include <optional>

// What a node's picture is.
enum class BitmapListPicture { None = 0, Bitmap = 1, Icon = 2, BitmapFile = 4 };

struct BitmapListNode {
    int id = 0;
    QString text;
    QVariant value;
    QPixmap bitmap;  // kind Bitmap
    QIcon icon;      // kind Icon
    BitmapListPicture kind = BitmapListPicture::None;
    QString file;    // kind BitmapFile, loaded at each draw
};

class BITMAPLISTBOX : public QListWidget {
    Q_OBJECT
public:
    explicit BITMAPLISTBOX(QWidget* owner = nullptr);

    // Position (from 1) of the node with that id in an id-ordered node list; 0 when absent.
    static int TREESEEK(const QList<BitmapListNode>& nodes, int id);

    // Creates a node and its row (appended, or inserted at the row index given); answers its id.
    int ADDNODE(const QString& text, const QVariant& value = {}, BitmapListPicture kind = BitmapListPicture::None,
                const QPixmap& bitmap = {}, const QIcon& icon = {}, const QString& file = {},
                std::optional<int> insertAt = std::nullopt);
    // Removes a node (the active one by default) after asking BONDELETE.
    BITMAPLISTBOX& REMOVENODE(std::optional<int> id = std::nullopt);

    const QList<BitmapListNode>& ALISTBOX() const { return nodes_; }
    bool EMPTY() const { return nodes_.isEmpty(); }
    int GETACTIVEID() const { return idAt(NACTIVEINDEX); }
    QVariant GETACTIVEVALUE() const { return valueOf(GETACTIVEID()); }
    int GETDROPPEDID() const { return idAt(NDROPINDEX); }
    QVariant GETDROPPEDVALUE() const { return valueOf(GETDROPPEDID()); }
    void SETACTIVETEXT(const QString& text);
    void SETACTIVEVALUE(const QVariant& value);
    void LISTCLEAR();
    void REFRESH() { viewport()->update(); }
    // The node with that id, or nullptr.
    const BitmapListNode* node(int id) const;

    int NDROPINDEX = 0;    // row of a drop target, set from outside
    int NACTIVEINDEX = 0;  // row of the active node: the caret row
    int NBITMAPHEIGHT = 16;
    int NBITMAPWIDTH = 20;
    bool MULTILINE = false;
    // Settings kept for callers; the list does not act on them.
    bool LCANACTIVATE = true;
    bool LDRAGDROPON = true;
    std::function<void(BITMAPLISTBOX&)> BONMOUSEDROP;
    std::function<void(BITMAPLISTBOX&)> BONMOVENODE;
    // Asked before the active node is removed; true keeps it.
    std::function<bool(BITMAPLISTBOX&)> BONDELETE;
    std::function<void(BITMAPLISTBOX&, const QVariant&)> BONMOUSEDBLCLK;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int idAt(int row) const;
    QVariant valueOf(int id) const;

    QList<BitmapListNode> nodes_;
    int lastId_ = 1;
};

// Draws a BITMAPLISTBOX row: background and text in the selection or window colours, the text single-line
// or, with MULTILINE, in lines split at ";" centred as a block, the focus frame, then the picture.
class BitmapListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit BitmapListDelegate(BITMAPLISTBOX* list) : QStyledItemDelegate(list), list_(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    BITMAPLISTBOX* list_;
};
