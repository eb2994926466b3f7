/*
 * Lets the user tick formulas in a list, to compose a new set or to edit an open one, and filters
 * which register rows may be offered. The base class keeps the rows, their tickable flags and the
 * list items in parallel, matched by 1-based item number, while the check marks live only in the
 * items. The derived dialogs add buttons and turn rows or ticks into a public result that the
 * caller reads after the dialog has ended. The edit dialog chains the rest together: it reads the
 * register, drops refused and already known rows, runs the pick dialog and appends what was
 * picked.
 */
#include "multimix/check_list_dialogs.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/gui/list_view_ext.h"
#include "core/program_state.h"
#include "core/set/set_file.h"
#include "core/tables/table_openers.h"
#include "platform/bare_name.h"
#include "platform/dialog_units.h"
#include "platform/message_service.h"

namespace multimix {

namespace {

constexpr int kCodeColumn = 1;
constexpr int kFileColumn = 2;
constexpr int kDataFileWidth = 50;  // DFPAN of the set file

void informOwner(QWidget* owner, const QString& caption, const QString& text) {
    platform::MessageService::current().show({owner, caption, text, platform::mb::IconInformation});
}

}  // namespace

QString tooFewChosenText() { return QStringLiteral("En az iki formül seçilmesi gerekir..."); }
QString setBelowTwoText() { return QStringLiteral("Set iki formülden az olamaz!"); }

// ---- the base -------------------------------------------------------------------------------------

CheckListDialog::CheckListDialog(QWidget* owner, const QString& listName) : EnterMovesFocusDialog(owner) {
    setModal(true);
    setWindowIcon(CPKAR().icon());
    list_ = new _LSTVIEW(this, 100);
    list_->setObjectName(listName);
    // The highlighted row and the check marks are separate: one row at a time is current, while
    // the ticks carry the multiple choice.
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setAllColumnsShowFocus(true);
    list_->setHeaderLabels({QStringLiteral("Seç"), QStringLiteral("Kod"), QStringLiteral("Veri Dosyası")});
    // Item numbers index rows_ and tickable_ directly, so a re-sorted list would make a tick stand
    // for another formula.
    list_->setSortingEnabled(false);
    // Key events reach the list itself but mouse presses reach its viewport, so the filter has to
    // sit on both.
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
}

ICONPUSHBUTTON* CheckListDialog::button(const ICON& icon, const QString& toolTip, const QString& name, QSize size,
                                        std::function<void()> operation) {
    ICONPUSHBUTTON* b = dialogIconButton(this, icon, toolTip, name, size);
    // Push buttons in a QDialog are auto-default, which would let Enter click one of them; Enter
    // belongs to the list's toggle and the base dialog's navigation.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(operation));
    return b;
}

// Installs the dialog's top-level layout, and a widget accepts only one, so a dialog calls this
// once at most. KYF_KOD_SECIM builds its own grid and must not call it.
void CheckListDialog::layOut(const QList<QWidget*>& left, const QList<QWidget*>& right) {
    const platform::DialogUnits du;
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : left) buttons->addWidget(w);
    buttons->addStretch();
    for (QWidget* w : right) buttons->addWidget(w);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(du.x(8), du.y(7), du.x(8), du.y(6));
    layout->addWidget(list_);
    layout->addLayout(buttons);
}

int CheckListDialog::itemCount() const { return list_->topLevelItemCount(); }

void CheckListDialog::fillList(const QList<FormulaFile>& rows, const QList<bool>& tickable) {
    // The argument may be rows_ itself, as REFILLFORMULS passes it; assigning a QList to itself
    // leaves it intact.
    rows_ = rows;
    tickable_ = tickable;
    QList<QStringList> texts;
    for (const FormulaFile& row : rows_) texts.append({QString(), row.code, row.file});
    fillItems(texts);
    // With flags {false, true, true} item 2 becomes current. When no item takes a tick, first
    // stays null and the choice made by fillItems stands.
    QTreeWidgetItem* first = nullptr;
    for (int i = 1; i <= itemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i - 1);
        if (isTickable(i)) {
            if (!first) first = item;
            continue;
        }
        // Without the enabled flag the row is drawn grey, and without the checkable flag the view
        // does not toggle it. Presses and keys on it are answered in eventFilter and
        // LISTVIEWKEYDOWN.
        item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
        const QString why = i <= rows_.size() ? noSavedSolutionText(rows_[i - 1].code) : QString();
        for (int column = 0; column < list_->columnCount(); ++column) item->setToolTip(column, why);
    }
    if (first) list_->setCurrentItem(first);
}

// A number outside the flags falls back to true, which is how an empty list means that every item
// is tickable. With flags {true, false}, item 2 reads index 1 and gives false, while item 3 reads
// index 2 and gives true.
bool CheckListDialog::isTickable(int item) const { return tickable_.value(item - 1, true); }

void CheckListDialog::refuseTick(int item) {
    if (item < 1 || item > rows_.size()) return;
    informOwner(this, QStringLiteral("Dikkat..."), noSavedSolutionText(rows_[item - 1].code));
}

// Positions start at 1, so 0 can stand for a null item.
int CheckListDialog::itemPosition(const QTreeWidgetItem* item) { return item ? item->data(0, Qt::UserRole).toInt() : 0; }

void CheckListDialog::fillItems(const QList<QStringList>& texts) {
    // Repainting is held back while the items are cleared and rebuilt, and must be switched on
    // again at the end or the list would stay frozen.
    list_->setUpdatesEnabled(false);
    list_->clear();
    int position = 0;
    for (const QStringList& row : texts) {
        auto* item = new QTreeWidgetItem(row);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A tree item shows a check box only once it has a check state, so storing Unchecked is
        // what makes the box appear.
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, Qt::UserRole, ++position);
        list_->addTopLevelItem(item);
    }
    LISTVIEW_AUTOSIZE(list_);
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
    list_->setUpdatesEnabled(true);
    list_->setFocus();
}

// An item that takes no tick is passed over silently, so PB_HSEC can run over the whole list
// without raising a message box for each greyed row.
void CheckListDialog::OLVSEL(int item) {
    if (!isTickable(item)) return;
    if (QTreeWidgetItem* it = list_->topLevelItem(item - 1)) it->setCheckState(0, Qt::Checked);
}

// Unlike OLVSEL this does not ask isTickable, so a mark can be removed from any item that has one.
void CheckListDialog::OLVDSEL(int item) {
    if (QTreeWidgetItem* it = list_->topLevelItem(item - 1)) it->setCheckState(0, Qt::Unchecked);
}

bool CheckListDialog::isTicked(int item) const {
    const QTreeWidgetItem* it = list_->topLevelItem(item - 1);
    return it && it->checkState(0) == Qt::Checked;
}

// On an item that neither takes nor has a tick this does nothing; callers that want the reason
// shown call refuseTick instead.
void CheckListDialog::toggle(int item) { isTicked(item) ? OLVDSEL(item) : OLVSEL(item); }

QList<FormulaFile> CheckListDialog::tickedRows() const {
    QList<FormulaFile> result;
    // Both bounds are needed because fillItems can create items from texts alone, without matching
    // entries in rows_.
    for (int i = 1; i <= itemCount() && i <= rows_.size(); ++i)
        if (isTicked(i)) result.append(rows_[i - 1]);
    return result;
}

bool CheckListDialog::LISTVIEWKEYDOWN(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) return false;
    if (QTreeWidgetItem* current = list_->currentItem()) {
        const int item = list_->indexOfTopLevelItem(current) + 1;
        // An item that takes no tick but carries one may still be toggled, which clears it; only
        // an unticked one is refused.
        if (isTickable(item) || isTicked(item)) toggle(item);
        else refuseTick(item);
    }
    // The key counts as taken even when no item is current, so Enter on an empty list does not go
    // on to the dialog's navigation.
    return true;
}

void CheckListDialog::LISTVIEWMOUSEBUTTONDOWN(QPoint viewportPoint, bool onCheckBox) {
    // A press on the check box is the list view's own toggle.
    if (onCheckBox) return;
    // A press on the empty area below the items finds no item and changes nothing.
    if (QTreeWidgetItem* item = list_->itemAt(viewportPoint)) toggle(list_->indexOfTopLevelItem(item) + 1);
}

// The order of the blocks matters: keys first, then presses on items that take no tick, then the
// dialog's own toggle. The second block must return before the third, or a refused press would
// also run through the toggle. What is not consumed goes on to the base class.
bool CheckListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        // Enter and Space toggle here, and only here (not the item's own check handling, not the
        // dialog's Enter navigation).
        if (LISTVIEWKEYDOWN(static_cast<QKeyEvent*>(event)->key())) return true;
    }
    if (watched == list_->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // An item that takes no tick: neither the list view's toggle nor this dialog's; a press says why.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (QTreeWidgetItem* item = list_->itemAt(mouse->position().toPoint())) {
            const int number = list_->indexOfTopLevelItem(item) + 1;
            if (!isTickable(number) && !isTicked(number)) {
                // The box appears for a left press only; other buttons and double-clicks on such
                // an item are swallowed without a message.
                if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) refuseTick(number);
                return true;
            }
        }
    }
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        // The list view toggles on its check box itself; the rest of an item is this dialog's.
        if (press->button() == Qt::LeftButton) {
            const QPoint p = press->position().toPoint();
            // The event is not consumed after the toggle, so unless the base filter takes it, the
            // view still handles the press, makes the item current and toggles its own check box.
            LISTVIEWMOUSEBUTTONDOWN(p, list_->_GETCHECKBOXATPOSITION(p));
        }
    }
    return EnterMovesFocusDialog::eventFilter(watched, event);
}

// ---- KYF_KOD_SECIM --------------------------------------------------------------------------------

KYF_KOD_SECIM::KYF_KOD_SECIM(QWidget* owner, const QList<FormulaFile>& registerRows)
    : CheckListDialog(owner, QStringLiteral("LV_KOD_FADI")) {
    setObjectName(QStringLiteral("KYF_KOD_SECIM"));
    setWindowTitle(QStringLiteral("Yeni Çoklu Karma Seti Seç..."));
    const platform::DialogUnits du;
    list_->setMinimumSize(du.size(236, 140));
    auto* label = new QLabel(QStringLiteral("Bu set için bir tanım giriniz:"), this);
    label->setObjectName(QStringLiteral("FT_ACIKLAMA"));
    label->setWordWrap(true);
    description_ = new QLineEdit(this);
    description_->setObjectName(QStringLiteral("SLE_TANIM"));
    description_->setToolTip(QStringLiteral("Set için bir tanım, tercihen bir tarih aralığı, giriniz!"));
    const QSize buttonSize = du.size(24, 22);
    selectAll_ = button(HEPSEC(), QStringLiteral("Hepsini seç"), QStringLiteral("PB_HSEC"), buttonSize, [this] { PB_HSEC(); });
    clearAll_ = button(HEPKAL(), QStringLiteral("Hepsini kaldır"), QStringLiteral("PB_HKALDIR"), buttonSize,
                       [this] { PB_HKALDIR(); });
    ok_ = button(PVNOK2(), QStringLiteral("Tamam"), QStringLiteral("PB_TAMAM"), buttonSize, [this] { PB_TAMAM(); });
    cancel_ = button(PVNIPTAL2(), QStringLiteral("İptal"), QStringLiteral("PB_IPTAL"), buttonSize, [this] { PB_IPTAL(); });

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(du.x(8), du.y(7), du.x(8), du.y(6));
    layout->addWidget(list_, 0, 0, 1, 6);
    layout->addWidget(label, 1, 0, 1, 2);
    layout->addWidget(description_, 1, 2, 1, 4);
    layout->addWidget(selectAll_, 2, 0);
    layout->addWidget(clearAll_, 2, 1);
    // Columns 2 and 3 hold no button, and column 3 takes the spare width, so the two marking
    // buttons stay at the left and the closing buttons at the right.
    layout->setColumnStretch(3, 1);
    layout->addWidget(ok_, 2, 4);
    layout->addWidget(cancel_, 2, 5);
    // The flags are worked out from the same rows, so flag i and row i describe the same formula.
    // Filling also moves the focus to the list, so the user starts there and not in the
    // description.
    fillList(registerRows, rowsWithSavedSolution(registerRows));
}

void KYF_KOD_SECIM::PB_HSEC() {
    for (int i = 1; i <= itemCount(); ++i) OLVSEL(i);
}

void KYF_KOD_SECIM::PB_HKALDIR() {
    for (int i = 1; i <= itemCount(); ++i) OLVDSEL(i);
}

// A description is demanded only when the list has at least two items; while it is missing, the
// dialog stays open with the focus on the field. The number of ticks is not checked, so the dialog
// can close with 1 and fewer than two formulas chosen.
void KYF_KOD_SECIM::PB_TAMAM() {
    AFSELECTED.clear();
    CSETDESC = description_->text().trimmed();
    if (itemCount() >= 2 && CSETDESC.isEmpty()) {
        description_->setFocus();
        return;
    }
    // With items 2 and 5 ticked the result is two entries whose item fields are 2 and 5, not 1 and
    // 2, so the caller can find its own register rows again.
    for (int i = 1; i <= itemCount() && i <= rows_.size(); ++i)
        if (isTicked(i)) AFSELECTED.append({i, rows_[i - 1].code, rows_[i - 1].file});
    done(1);
}

// The close box and Escape arrive here as well, through reject.
void KYF_KOD_SECIM::PB_IPTAL() {
    AFSELECTED.clear();
    CSETDESC.clear();
    done(0);
}

// ---- FEKLE_DWIND ----------------------------------------------------------------------------------

FEKLE_DWIND::FEKLE_DWIND(QWidget* owner, const QList<FormulaFile>& candidates)
    : CheckListDialog(owner, QStringLiteral("LV_FEKLE")) {
    setObjectName(QStringLiteral("FEKLE_DWIND"));
    setWindowTitle(QStringLiteral("Eklenecek Formül Seçimi"));
    const platform::DialogUnits du;
    list_->setMinimumSize(du.size(247, 177));
    const QSize buttonSize = du.size(28, 26);
    ok_ = button(PVNOK2(), QString(), QStringLiteral("PB_TAMAM"), buttonSize, [this] { PB_TAMAM(); });
    cancel_ = button(PVNIPTAL2(), QString(), QStringLiteral("PB_IPTAL"), buttonSize, [this] { PB_IPTAL(); });
    layOut({}, {ok_, cancel_});
    fillList(candidates, rowsWithSavedSolution(candidates));
}

// Accepting without a tick closes with 1 and an empty result, which PB_EKLE treats like a cancel.
void FEKLE_DWIND::PB_TAMAM() {
    AFSELECTED = tickedRows();
    done(1);
}

void FEKLE_DWIND::PB_IPTAL() { done(0); }

// ---- FEKLE_CIKAR_DWIN -----------------------------------------------------------------------------

FEKLE_CIKAR_DWIN::FEKLE_CIKAR_DWIN(QWidget* owner, const QList<FormulaFile>& setRows)
    : CheckListDialog(owner, QStringLiteral("DLV_EKLE_CIKAR")), setRows_(setRows) {
    setObjectName(QStringLiteral("FEKLE_CIKAR_DWIN"));
    setWindowTitle(QStringLiteral("Formül Ekle-Çıkar"));
    const platform::DialogUnits du;
    list_->setMinimumSize(du.size(248, 188));
    const QSize buttonSize = du.size(24, 22);
    add_ = button(KAYEKLE(), QStringLiteral("Formül ekle"), QStringLiteral("PB_EKLE"), buttonSize, [this] { PB_EKLE(); });
    remove_ = button(COPKUTU(), QStringLiteral("Formül çıkar"), QStringLiteral("PB_CIKAR"), buttonSize,
                     [this] { PB_CIKAR(); });
    ok_ = button(PVNOK2(), QStringLiteral("Tamam"), QStringLiteral("PB_TAMAM"), buttonSize, [this] { PB_TAMAM(); });
    cancel_ = button(PVNIPTAL2(), QStringLiteral("İptal"), QStringLiteral("PB_IPTAL"), buttonSize, [this] { PB_IPTAL(); });
    layOut({add_, remove_}, {ok_, cancel_});
    // No flags are passed, so formulas without a saved solution can still be ticked here, which
    // removing them requires.
    fillList(setRows);
}

// The rebuild drops all ticks and makes item 1 current again.
void FEKLE_CIKAR_DWIN::REFILLFORMULS() { fillList(rows_); }

void FEKLE_CIKAR_DWIN::PB_EKLE() {
    const std::optional<QList<FormulaFile>> registerRows = GETFEEDKODLIST();
    if (!registerRows) return;
    // Neither a formula of the open set nor one already in this list is offered again (codes compared
    // whole: BR1 is offered beside BR10).
    QList<FormulaFile> candidates;
    // Refused register rows are reported before the pick dialog opens, so it lists only rows that
    // can join a set.
    for (const FormulaFile& row : composableRows(this, *registerRows)) {
        bool taken = false;
        // The two lists drift apart while the dialog is edited: a formula removed here is still in
        // setRows_, and one just added is only in rows_.
        for (const FormulaFile& setRow : setRows_) taken = taken || setRow.code == row.code;
        for (const FormulaFile& listed : rows_) taken = taken || listed.code == row.code;
        if (!taken) candidates.append(row);
    }
    FEKLE_DWIND pick(this, candidates);
    pick.exec();
    if (pick.AFSELECTED.isEmpty()) return;
    added_ = true;
    rows_.append(pick.AFSELECTED);
    REFILLFORMULS();
}

void FEKLE_CIKAR_DWIN::PB_CIKAR() {
    if (!list_->currentItem()) return;
    if (itemCount() == 2) {
        informOwner(this, QStringLiteral("Uyarı..."), setBelowTwoText());
        return;
    }
    // The remaining rows are gathered apart, because rows_ must keep matching the item numbers
    // until the loop is done.
    QList<FormulaFile> kept;
    for (int i = 1; i <= itemCount() && i <= rows_.size(); ++i)
        if (!isTicked(i)) kept.append(rows_[i - 1]);
    removed_ = true;
    rows_ = kept;
    REFILLFORMULS();
}

// Without an addition or removal the button does nothing and the dialog stays open. The result is
// the whole working list; ticks matter only to PB_CIKAR.
void FEKLE_CIKAR_DWIN::PB_TAMAM() {
    if (!added_ && !removed_) return;
    AFSELECTED = rows_;
    done(1);
}

void FEKLE_CIKAR_DWIN::PB_IPTAL() {
    AFSELECTED.clear();
    done(0);
}

// ---- the register ---------------------------------------------------------------------------------

std::optional<QList<FormulaFile>> GETFEEDKODLIST() {
    if (!FKDATAFOPEN()) return std::nullopt;
    // A reference to the shared slot, so the reset below empties the slot in openedTables itself
    // and not a local copy.
    std::unique_ptr<DBSERVERR>& table = openedTables().OFEEDKOD;
    QList<FormulaFile> rows;
    // Character fields of a DBF table are padded with blanks to their full width; without
    // trimming, the code comparisons and file name checks would fail.
    for (bool more = table->goTop(); more && !table->eof(); more = table->skip(1))
        rows.append({table->fieldGet(QStringLiteral("FEED_KOD")).toString().trimmed(),
                     table->fieldGet(QStringLiteral("DATA_FNAME")).toString().trimmed()});
    table->close();
    table.reset();
    return rows;
}

// The checks run in order and the first that fails gives the reason, so a row has one message even
// when several apply.
std::optional<QString> setRowRefusal(const FormulaFile& row) {
    if (row.code.contains(QLatin1Char('_'))) return formulaCodeRefusedText(row.code);
    // A name of exactly 50 characters passes; one of 51 is refused.
    if (row.file.size() > kDataFileWidth)
        return row.code + QStringLiteral(" : Veri dosyası adı ") + QString::number(kDataFileWidth) +
               QStringLiteral(" karakterden uzun! Formül sete alınmadı.");
    if (!platform::resolveBareName(programState().CDATADIR, row.file) || !isFormulaFileName(row.file))
        return row.code + QStringLiteral(" : ") + row.file +
               QStringLiteral(" geçerli bir veri dosyası adı değil! Formül sete alınmadı.");
    return std::nullopt;
}

QList<bool> rowsWithSavedSolution(const QList<FormulaFile>& rows) {
    QList<bool> result;
    // The answer has three states: true and "unknown" (an empty optional) both leave the row
    // tickable, and only a definite false greys it.
    for (const FormulaFile& row : rows) result.append(savedSolutionInFile(row.file) != std::optional<bool>(false));
    return result;
}

// Accepted rows keep their order. Of five rows with two refused, three are returned and one box
// shows two lines; with none refused no box appears.
QList<FormulaFile> composableRows(QWidget* owner, const QList<FormulaFile>& rows) {
    QList<FormulaFile> result;
    QStringList refused;
    for (const FormulaFile& row : rows) {
        if (const std::optional<QString> why = setRowRefusal(row)) refused.append(*why);
        else result.append(row);
    }
    if (!refused.isEmpty()) informOwner(owner, QStringLiteral("Dikkat..."), refused.join(QStringLiteral("\r\n")));
    return result;
}

}  // namespace multimix
