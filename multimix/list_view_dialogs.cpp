/*
 * Builds two dialogs that show names in a numbered check-box list: one answers a single 1-based
 * position, the other a list of them. Each constructor makes its buttons, lays them out beside the
 * list and then fills the rows. Marks are set and cleared through OLVSEL and OLVDSEL and count for
 * nothing until PBOK reads them through markedPositions. PBIPTAL resets the result before it
 * closes, so a cancelled dialog carries no earlier answer.
 */
#include "multimix/list_view_dialogs.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "controls/icon_push_button.h"
#include "core/gui/icons.h"
#include "core/gui/list_view_ext.h"
#include "platform/dialog_units.h"

namespace multimix {

// ---- the base -------------------------------------------------------------------------------------

ListViewDialog::ListViewDialog(QWidget* owner, const QString& listName, const QStringList& headers)
    : CheckListDialog(owner, listName) {
    list_->setHeaderLabels(headers);
    list_->header()->setSectionsClickable(false);
    list_->setWordWrap(false);
}

// Pads on the left and cuts nothing off: with width 2, 7 gives " 7" and 100 gives "100".
QString ListViewDialog::itemNumber(int position, int width) {
    return QString::number(position).rightJustified(width, QLatin1Char(' '));
}

void ListViewDialog::layOutBeside(QSize listSize, const QList<QWidget*>& buttons, QWidget* above, QWidget* below) {
    const platform::DialogUnits du;
    list_->setMinimumSize(du.size(listSize.width(), listSize.height()));
    auto* column = new QVBoxLayout;
    column->addStretch();
    for (QWidget* b : buttons) column->addWidget(b);
    column->addStretch();
    // The grid becomes the dialog's own layout, and a widget takes only one, so this method is to
    // be called once per dialog.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(du.x(8), du.y(7), du.x(8), du.y(6));
    // Rows shift with what is given: with `above` the list is in row 1 and `below` in row 2,
    // without it they are in rows 0 and 1.
    int row = 0;
    if (above) layout->addWidget(above, row++, 0, Qt::AlignLeft);
    layout->addWidget(list_, row, 0);
    layout->addLayout(column, row++, 1);
    // Spans both columns, so the widget is centred under the list and the buttons together.
    if (below) layout->addWidget(below, row, 0, 1, 2, Qt::AlignHCenter);
}

void ListViewDialog::PBHSEC() {
    const int count = itemCount();
    for (int i = 1; i <= count; ++i) OLVSEL(i);
}

void ListViewDialog::PBHKALDIR() {
    const int count = itemCount();
    for (int i = 1; i <= count; ++i) OLVDSEL(i);
}

// Items count from 1 but topLevelItem from 0, hence i - 1. The answer is the position stored with
// the item, not the loop index.
QList<int> ListViewDialog::markedPositions() const {
    QList<int> result;
    for (int i = 1; i <= itemCount(); ++i)
        if (isTicked(i)) result.append(itemPosition(list_->topLevelItem(i - 1)));
    return result;
}

QString ListViewDialog::itemText(int item, int column) const {
    // An index out of range gives a null item, so item 0 or one past the end answers an empty
    // string.
    const QTreeWidgetItem* it = list_->topLevelItem(item - 1);
    return it ? it->text(column) : QString();
}

namespace {

// The rows of a choice list: {"", number, name} per name.
QList<QStringList> numberedNames(const QStringList& names) {
    // The cells follow the captions "Seç", "No", "İsim", so a change of the columns has to be made
    // here too.
    QList<QStringList> rows;
    for (int i = 0; i < names.size(); ++i) rows.append({QString(), ListViewDialog::itemNumber(i + 1, 2), names[i]});
    return rows;
}

}  // namespace

// ---- ACHOICE --------------------------------------------------------------------------------------

ACHOICE::ACHOICE(QWidget* owner, const QString& caption, const QStringList& names)
    : ListViewDialog(owner, QStringLiteral("LV_SCHOICE"), {QStringLiteral("Seç"), QStringLiteral("No"), QStringLiteral("İsim")}) {
    setObjectName(QStringLiteral("ACHOICE"));
    setWindowTitle(caption);
    const platform::DialogUnits du;
    const QSize buttonSize = du.size(24, 22);
    ok_ = button(PVNOK2(), QStringLiteral("Tamam"), QStringLiteral("PBOK"), buttonSize, [this] { PBOK(); });
    cancel_ = button(PVNIPTAL2(), QStringLiteral("İptal"), QStringLiteral("PBIPTAL"), buttonSize, [this] { PBIPTAL(); });
    layOutBeside({112, 122}, {ok_, cancel_});
    fillItems(numberedNames(names));
}

// The mark is read before PBHKALDIR wipes them all; read afterwards it would be false each time
// and a marked item could not be unmarked. With 3 marked, toggle(3) leaves none and toggle(5)
// leaves only 5.
void ACHOICE::toggle(int item) {
    const bool wasMarked = isTicked(item);
    PBHKALDIR();
    if (!wasMarked) OLVSEL(item);
}

void ACHOICE::LISTVIEWMOUSEBUTTONDOWN(QPoint viewportPoint, bool onCheckBox) {
    if (!onCheckBox) {
        ListViewDialog::LISTVIEWMOUSEBUTTONDOWN(viewportPoint, onCheckBox);
        return;
    }
    // The list view itself inverts the box that was pressed; the other marks go.
    const int pressed = list_->indexOfTopLevelItem(list_->itemAt(viewportPoint)) + 1;
    // With 2 marked and the box of 5 pressed, 2 is cleared and 5 keeps what the list view gave it.
    for (int i = 1; i <= itemCount(); ++i)
        if (i != pressed) OLVDSEL(i);
}

// Closes with 1 even when nothing is marked; NSELECTED is then 0 as after a cancel, and only the
// dialog's result tells the two apart.
void ACHOICE::PBOK() {
    const QList<int> marked = markedPositions();
    NSELECTED = marked.isEmpty() ? 0 : marked.first();
    done(1);
}

void ACHOICE::PBIPTAL() {
    NSELECTED = 0;
    done(0);
}

// ---- MARKTOPBOT -----------------------------------------------------------------------------------

MARKTOPBOT::MARKTOPBOT(QWidget* owner, const QString& caption, const QStringList& names)
    : ListViewDialog(owner, QStringLiteral("LV_TBOT"), {QStringLiteral("Seç"), QStringLiteral("No"), QStringLiteral("İsim")}) {
    setObjectName(QStringLiteral("MARKTOPBOT"));
    setWindowTitle(caption);
    const platform::DialogUnits du;
    const QSize buttonSize = du.size(28, 26);
    selectAll_ = button(HEPSEC(), QStringLiteral("Hapsini seç"), QStringLiteral("PBHSEC"), buttonSize, [this] { PBHSEC(); });
    clearAll_ = button(HEPKAL(), QStringLiteral("Seçilen/seçilenleri kaldır"), QStringLiteral("PBHKALDIR"), buttonSize,
                       [this] { PBHKALDIR(); });
    ok_ = button(PVNOK2(), QStringLiteral("Seçilen/seçilenleri onayla ve çık"), QStringLiteral("PBOK"), buttonSize,
                 [this] { PBOK(); });
    cancel_ = button(PVNIPTAL2(), QStringLiteral("Seçilen/seçilenleri iptal et ve çık"), QStringLiteral("PBIPTAL"),
                     buttonSize, [this] { PBIPTAL(); });
    layOutBeside({136, 133}, {selectAll_, clearAll_, ok_, cancel_});
    fillItems(numberedNames(names));
}

// Marks on 2 and 5 give {2, 5}. No mark gives an empty list, still with result 1.
void MARKTOPBOT::PBOK() {
    ANSELECTED = markedPositions();
    done(1);
}

void MARKTOPBOT::PBIPTAL() {
    ANSELECTED.clear();
    done(0);
}

}  // namespace multimix
