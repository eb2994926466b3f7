/*
 * Keeps two structures in step: the rows of the Qt list, whose items carry only a node id, and
 * nodes_, which holds the text, value and picture for each id. ADDNODE and REMOVENODE change both;
 * a lookup goes from a row through idAt to an id, then through TREESEEK to the record. The
 * connection made in the constructor updates NACTIVEINDEX when the caret row changes, and the
 * active-node methods start from that index. BitmapListDelegate fetches the record by the same id
 * when it paints a row.
 */
#include "controls/bitmap_list_box.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

BITMAPLISTBOX::BITMAPLISTBOX(QWidget* owner) : QListWidget(owner) {
    setItemDelegate(new BitmapListDelegate(this));
    // Holds because the delegate's sizeHint gives each row the same height, NBITMAPHEIGHT.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The light-grey background is this list's own; other lists keep theirs.
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(192, 192, 192));
    setPalette(p);
    // Without a current row Qt reports -1, stored here as 0; in an empty list idAt(0) then gives
    // id 0, which matches no node because ids start at 2.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) { NACTIVEINDEX = row < 0 ? 0 : row; });
}

// Binary search, so the nodes must be in ascending id order. With ids 2, 4, 7 and id 7, middle 2
// holds 4, low becomes 3 and 3 is returned; id 5 ends with low 3 above high 2 and gives 0.
int BITMAPLISTBOX::TREESEEK(const QList<BitmapListNode>& nodes, int id) {
    int low = 1;
    int high = int(nodes.size());
    while (low <= high) {
        const int middle = low + ((high - low) >> 1);
        const int found = nodes[middle - 1].id;
        if (found == id) return middle;
        if (found < id) low = middle + 1;
        else high = middle - 1;
    }
    return 0;
}

int BITMAPLISTBOX::ADDNODE(const QString& text, const QVariant& value, BitmapListPicture kind, const QPixmap& bitmap,
                           const QIcon& icon, const QString& file, std::optional<int> insertAt) {
    const int id = ++lastId_;
    // Appended whatever insertAt says: ids only grow, so the end keeps the order TREESEEK needs,
    // while insertAt places just the row. The record exists before its row, so painting can find
    // it.
    nodes_.append(BitmapListNode{id, text, value, bitmap, icon, kind, file});
    auto* item = new QListWidgetItem;
    item->setData(Qt::UserRole, id);
    if (insertAt) insertItem(*insertAt, item);
    else addItem(item);
    return id;
}

BITMAPLISTBOX& BITMAPLISTBOX::REMOVENODE(std::optional<int> id) {
    // Fixed before BONDELETE runs, so a caret move inside the callback does not change which node
    // goes.
    const int target = id ? *id : GETACTIVEID();
    if (EMPTY()) return *this;
    if (BONDELETE && BONDELETE(*this)) return *this;
    // Looked up after the callback, which may itself have added or removed nodes.
    const int pos = TREESEEK(nodes_, target);
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(Qt::UserRole).toInt() == target) {
            delete takeItem(row);
            break;
        }
    }
    if (pos > 0) nodes_.removeAt(pos - 1);
    return *this;
}

// The pointer refers into nodes_, so it must not be kept across ADDNODE, REMOVENODE or LISTCLEAR.
const BitmapListNode* BITMAPLISTBOX::node(int id) const {
    const int pos = TREESEEK(nodes_, id);
    return pos > 0 ? &nodes_[pos - 1] : nullptr;
}

int BITMAPLISTBOX::idAt(int row) const {
    const QListWidgetItem* it = item(row);
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

QVariant BITMAPLISTBOX::valueOf(int id) const {
    const BitmapListNode* n = node(id);
    return n ? n->value : QVariant(QString());
}

void BITMAPLISTBOX::SETACTIVETEXT(const QString& text) {
    const int pos = TREESEEK(nodes_, GETACTIVEID());
    if (pos > 0) nodes_[pos - 1].text = text;
}

void BITMAPLISTBOX::SETACTIVEVALUE(const QVariant& value) {
    const int pos = TREESEEK(nodes_, GETACTIVEID());
    if (pos > 0) nodes_[pos - 1].value = value;
}

void BITMAPLISTBOX::LISTCLEAR() {
    nodes_.clear();
    clear();
}

// Up and Down are accepted even at the first or last row, so they do not travel on to the parent
// widget.
void BITMAPLISTBOX::keyPressEvent(QKeyEvent* event) {
    const int caret = currentRow() < 0 ? 0 : currentRow();
    switch (event->key()) {
    case Qt::Key_Down:
        if (caret + 1 < count()) setCurrentRow(caret + 1);
        event->accept();
        return;
    case Qt::Key_Up:
        if (caret != 0) setCurrentRow(caret - 1);
        event->accept();
        return;
    case Qt::Key_Delete:
        REMOVENODE();
        event->accept();
        return;
    default:
        QListWidget::keyPressEvent(event);
    }
}

// Works from the caret row, not the mouse position. The base handler is not called, so Qt's own
// doubleClicked signal is not emitted.
void BITMAPLISTBOX::mouseDoubleClickEvent(QMouseEvent* event) {
    const BitmapListNode* n = node(idAt(currentRow()));
    if (n && BONMOUSEDBLCLK) BONMOUSEDBLCLK(*this, n->value);
    event->accept();
}

QSize BitmapListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), list_->NBITMAPHEIGHT};
}

void BitmapListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const BitmapListNode* n = list_->node(index.data(Qt::UserRole).toInt());
    if (!n) return;
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = option.state & QStyle::State_HasFocus;
    const QPalette& pal = option.palette;
    const QRect row = option.rect;
    painter->save();
    painter->setClipRect(row);
    // Unselected rows take the system's window colours, not the list's own grey background.
    const QPalette system = QGuiApplication::palette();
    const QColor background = selected ? pal.color(QPalette::Highlight) : system.color(QPalette::Base);
    painter->fillRect(row, background);
    painter->setPen(selected ? pal.color(QPalette::HighlightedText) : system.color(QPalette::Text));
    painter->setFont(option.font);
    QRect text = row;
    text.setLeft(row.left() + list_->NBITMAPWIDTH + 2);
    if (list_->MULTILINE) {
        QString lines = n->text;
        lines.replace(QLatin1Char(';'), QLatin1Char('\n'));
        const QRect needed = painter->fontMetrics().boundingRect(text, Qt::AlignLeft, lines);
        QRect block = text;
        // Centres the block: 32 pixels of text in a 48 pixel row start 8 below its top. Text
        // taller than the row gets a negative offset and is clipped at both ends.
        block.setTop(text.top() + ((text.height() - needed.height()) >> 1));
        painter->drawText(block, Qt::AlignLeft, lines);
    } else {
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, n->text);
    }
    if (focused) {
        QStyleOptionFocusRect frame;
        frame.rect = row;
        frame.state = QStyle::State_KeyboardFocusChange;
        frame.backgroundColor = background;
        list_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, list_);
    }
    const int w = list_->NBITMAPWIDTH;
    const int h = list_->NBITMAPHEIGHT;
    switch (n->kind) {
    case BitmapListPicture::Bitmap:
        painter->drawPixmap(row.topLeft(), n->bitmap, QRect(0, 0, w, h));
        break;
    // In the default 20 by 16 cell the offsets are -6 and -8, so the icon's edges fall outside the
    // row and are cut off.
    case BitmapListPicture::Icon:
        // Drawn at 32 x 32, centred on the picture cell and clipped by the row.
        painter->drawPixmap(QRect(row.left() + ((w - 32) >> 1), row.top() + ((h - 32) >> 1), 32, 32),
                            n->icon.pixmap(32, 32));
        break;
    // A file that cannot be loaded gives a null pixmap, and the cell keeps the row background.
    case BitmapListPicture::BitmapFile: {
        const QPixmap loaded(n->file);
        if (!loaded.isNull()) painter->drawPixmap(row.topLeft(), loaded, QRect(0, 0, w, h));
        break;
    }
    default:
        break;
    }
    painter->restore();
}
