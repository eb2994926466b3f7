/*
 * Fills, sorts and reads back a six-column list of file entries, and builds two context menus.
 * Each cell holds the text it shows and, under a separate role, the value it sorts by; a name is
 * read back from the sort value, since the shown name lacks the extension. A header click is only
 * passed on as a signal, and sorting starts with COLUMNNAME, which sets column and direction
 * before the rows are reordered through MYSORT and __COMPARE. Filling the list does not sort it,
 * so new rows stand in the order given.
 */
#include "update/file_list_view.h"

#include <QHeaderView>
#include <QMenu>

#include <algorithm>


namespace update {

namespace {

// Sort values per column, kept in the item.
constexpr int kSortRole = Qt::UserRole + 1;
constexpr int kDateRole = Qt::UserRole + 2;

// Captions and widths are matched to columns by position, so both arrays must follow the order of
// the Column enum and grow with it.
const char* const kCaptions[] = {"Dosya Adı", "Tipi", "Boyut", "Tarih", "Saat", "Nit."};
// Counted in average characters, to which the constructor adds one as margin: at 7 pixels a
// character the first column gets 8 * 7 + 7 = 63 pixels, unless its caption needs more.
const int kWidths[] = {8, 4, 7, 6, 6, 3};

// An invalid date becomes an empty text, which GETITEMDATE parses back into an invalid date.
QString dateText(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// Looks at the stored type, not at whether the value converts, so the text "123" does not count as
// a number.
bool isNumber(const QVariant& v) {
    const int type = v.typeId();
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double ||
           type == QMetaType::UInt || type == QMetaType::ULongLong;
}

}  // namespace

FileEntry toFileEntry(const platform::RemoteEntry& entry) {
    return {entry.name, QVariant(entry.size), entry.date, entry.time, entry.attributes};
}

MYLISTVIEW::MYLISTVIEW(QWidget* owner, const QString& name) : QTreeWidget(owner) {
    setObjectName(name);
    setColumnCount(ColumnCount);
    QStringList captions;
    for (const char* c : kCaptions) captions << QString::fromUtf8(c);
    setHeaderLabels(captions);
    headerItem()->setTextAlignment(SIZE, Qt::AlignRight | Qt::AlignVCenter);
    const int charWidth = fontMetrics().averageCharWidth();
    // Each column as wide as its characters, and at least as wide as its caption.
    for (int c = 0; c < ColumnCount; ++c) setColumnWidth(c, std::max(kWidths[c] * charWidth + charWidth, header()->sectionSizeHint(c)));
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);  // full-row selection
    setAllColumnsShowFocus(true);
    setUniformRowHeights(true);
    // Grid lines between the cells.
    setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"));
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    // A click does not sort by itself: whoever receives columnClicked has to call COLUMNNAME.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { emit columnClicked(column); });
    SORTCOLUMN_ = ATTR;  // so that the first COLUMNNAME(NAME) sets NAME ascending
    COLUMNNAME(NAME);
}

// The first pair decides; the second pair is consulted only when the first counts as equal and
// `secondary` is true. Numbers are compared as numbers only when both sides are numeric, otherwise
// both are compared as text.
int MYLISTVIEW::__COMPARE(const QVariant& a1, const QVariant& a2, const QVariant& b1, const QVariant& b2,
                          bool secondary) const {
    auto equal = [](const QVariant& x, const QVariant& y) {
        if (isNumber(x) && isNumber(y)) return x.toDouble() == y.toDouble();
        // Non-exact text equality: x equals y when x begins with y.
        return x.toString().startsWith(y.toString());
    };
    auto less = [](const QVariant& x, const QVariant& y) {
        if (isNumber(x) && isNumber(y)) return x.toDouble() < y.toDouble();
        return QString::compare(x.toString(), y.toString()) < 0;
    };
    int result;
    if (equal(a1, a2)) {
        if (!secondary) result = 0;
        else if (less(b1, b2)) result = -1;
        else if (less(b2, b1)) result = 1;
        else result = 0;
    } else {
        result = less(a1, a2) ? -1 : 1;
    }
    // The sign is turned last, so a descending sort reverses the tie-break as well. Sizes 100 and
    // 2500 give -1 ascending and 1 descending.
    return SORTASCENDING_ ? result : -result;
}

// Compares the values under kSortRole, not the shown texts. Name and extension break each other's
// ties, as do date and time; size has no second pair.
int MYLISTVIEW::MYSORT(const QTreeWidgetItem* item1, const QTreeWidgetItem* item2) const {
    auto v = [](const QTreeWidgetItem* item, int column) { return item->data(column, kSortRole); };
    switch (SORTCOLUMN_) {
    case NAME:
        return __COMPARE(v(item1, NAME), v(item2, NAME), v(item1, EXT), v(item2, EXT), true);
    case EXT:
        return __COMPARE(v(item1, EXT), v(item2, EXT), v(item1, NAME), v(item2, NAME), true);
    case SIZE:
        return __COMPARE(v(item1, SIZE), v(item2, SIZE));
    case DATE:
        return __COMPARE(v(item1, DATE), v(item2, DATE), v(item1, TIME), v(item2, TIME), true);
    case TIME:
        return __COMPARE(v(item1, TIME), v(item2, TIME), v(item1, DATE), v(item2, DATE), true);
    // ATTR ends here too: all rows compare equal, and the stable sort leaves them in their present
    // order.
    default:
        return 0;
    }
}

void MYLISTVIEW::SORTITEMS() {
    // Taking the children detaches the items without deleting them, so until addTopLevelItems
    // hands them back this list holds the only pointers to them.
    QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();
    QTreeWidgetItem* selected = nullptr;
    for (QTreeWidgetItem* item : items)
        if (item->isSelected()) selected = item;
    // Stability matters because MYSORT returns 0 for ties, and such rows must keep their earlier
    // order.
    std::stable_sort(items.begin(), items.end(),
                     [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return MYSORT(a, b) < 0; });
    addTopLevelItems(items);
    if (selected) setCurrentItem(selected);
}

// Column and direction must be set before SORTITEMS, which reads both through MYSORT and
// __COMPARE. Calling with DATE, DATE, NAME after a sort by name gives ascending, descending,
// ascending.
void MYLISTVIEW::COLUMNNAME(Column column) {
    if (column == SORTCOLUMN_) {
        SORTASCENDING_ = !SORTASCENDING_;
    } else {
        SORTCOLUMN_ = column;
        SORTASCENDING_ = true;
    }
    SORTITEMS();
}

void MYLISTVIEW::FILLUSING(const FileListing& entries) {
    // This deletes the old items, so item pointers kept from before the call are no longer valid.
    clear();
    for (const FileEntry& e : entries) __NEWITEM(e);
    // A column widens to the longest of its texts (a date, a long name); the list scrolls across.
    for (int c = 0; c < ColumnCount; ++c)
        if (sizeHintForColumn(c) > columnWidth(c)) setColumnWidth(c, sizeHintForColumn(c));
}

// Splits at the first dot: "a.tar.gz" gives "a" and "tar.gz", and ".profile" gives an empty name
// and "profile". A name with "[" stays whole even when it has a dot, so folder names keep their
// brackets.
QPair<QString, QString> MYLISTVIEW::splitName(const QString& name) {
    if (name.contains(QLatin1Char('['))) return {name, QString()};
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) return {name, QString()};
    return {name.left(dot), name.mid(dot + 1)};
}

void MYLISTVIEW::__NEWITEM(const FileEntry& entry) {
    const auto [shown, extension] = splitName(entry.name);
    auto* item = new QTreeWidgetItem;
    item->setText(NAME, shown);
    // The full name is kept here because GETITEMVALUE returns it and the shown text has lost the
    // extension.
    item->setData(NAME, kSortRole, entry.name);
    item->setText(EXT, extension);
    item->setData(EXT, kSortRole, extension);
    const bool numeric = isNumber(entry.size);
    item->setText(SIZE, numeric ? QString::number(entry.size.toLongLong()) : entry.size.toString());
    // A text size such as "<Dir>" sorts as 0, so the column's sort values are numbers throughout
    // and such rows rank with the empty files.
    item->setData(SIZE, kSortRole, numeric ? entry.size : QVariant(qint64(0)));
    item->setTextAlignment(SIZE, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(DATE, dateText(entry.date));
    item->setData(DATE, kSortRole, dateText(entry.date));
    item->setData(DATE, kDateRole, entry.date);
    item->setText(TIME, entry.time);
    item->setData(TIME, kSortRole, entry.time);
    item->setText(ATTR, entry.attributes);
    item->setData(ATTR, kSortRole, entry.attributes);
    addTopLevelItem(item);
}

// The position is that of the present row order, so the same entry can have another number after a
// sort.
int MYLISTVIEW::CURRENTITEMNO() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) return 0;
    return indexOfTopLevelItem(selected.first()) + 1;
}

// An invalid variant selects the first row, and a non-numeric one leaves the selection alone. A
// number outside the list, such as 0, finds no item and leaves nothing selected.
void MYLISTVIEW::CURRENTITEMNO(const QVariant& number) {
    int n = 1;
    if (number.isValid()) {
        if (!isNumber(number)) return;
        n = number.toInt();
    }
    clearSelection();
    if (QTreeWidgetItem* item = topLevelItem(n - 1)) {
        setCurrentItem(item);
        item->setSelected(true);
    }
}

QString MYLISTVIEW::GETITEMVALUE() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(NAME, kSortRole).toString();
}

QDate MYLISTVIEW::GETITEMDATE() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) return {};
    // Read back from the date text, as shown.
    return QDate::fromString(selected.first()->text(DATE), QStringLiteral("dd/MM/yyyy"));
}

QString MYLISTVIEW::GETITEMTIME() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(TIME);
}

// Takes the display texts, so the name and its extension come as separate elements.
QList<QStringList> MYLISTVIEW::rowTexts() const {
    QList<QStringList> rows;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QStringList row;
        for (int c = 0; c < ColumnCount; ++c) row << topLevelItem(i)->text(c);
        rows << row;
    }
    return rows;
}

// The command's text matches the name of the download method in FTPWIN.
FBMENU::FBMENU(QObject* parent)
    : MENU(QStringLiteral("FBMenu"),
           {MenuResourceItem::popup(23669, {QStringLiteral("_DOSYA"), QStringLiteral("Dosya"), {}, {}},
                                    {MenuResourceItem::command(
                                        23670, HYPERLABEL{QStringLiteral("FTPGETFILE"),
                                                          QStringLiteral("&Günceli Al..."), {}, {}})})},
           parent) {}

// The command's text matches the name of the FTPWIN method that deletes the selected local file.
LBMENU::LBMENU(QObject* parent)
    : MENU(QStringLiteral("LBMenu"),
           {MenuResourceItem::popup(23704, {QStringLiteral("_DOSYA"), QStringLiteral("Dosya"), {}, {}},
                                    {MenuResourceItem::command(
                                        23705, HYPERLABEL{QStringLiteral("DELETEFILE"),
                                                          QStringLiteral("&Kur Dosyasını Sil..."), {}, {}})})},
           parent) {}

}  // namespace update
