#pragma once
// The check-list dialogs that compose a set: the choice of a new set's formulas KYF_KOD_SECIM, the add
// and remove dialog FEKLE_CIKAR_DWIN and its pick list FEKLE_DWIND, on one base CheckListDialog: a list
// view _LSTVIEW of {formula code, data file} rows under the columns "Seç", "Kod" and "Veri Dosyası" whose
// check marks are the items' own check boxes.
//
// One toggle per press: Enter or Space on the list inverts the mark of its current item; a press on an
// item inverts its mark, a press on the check box itself only through the list view's own toggle.
//
// The formulas offered to join a set (KYF_KOD_SECIM, FEKLE_DWIND) show those that have no saved
// solution greyed, with the reason as their tooltip: such an item takes no tick, and a press or key on
// it tells " kodlu formülün kayıtlı çözümü bulunmamaktadır" at once (caption "Dikkat...").
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/gui/enter_moves_focus_dialog.h"

class QLineEdit;
class QTreeWidgetItem;
class ICON;
class ICONPUSHBUTTON;
class _LSTVIEW;

namespace multimix {

// A formula of the register or of a set: code and data file name (relative to the data folder).
struct FormulaFile {
    QString code;
    QString file;
    bool operator==(const FormulaFile&) const = default;
};

// A ticked formula of the choice dialog: its 1-based item number (= row of the caller's register list).
struct ChosenFormula {
    int item = 0;
    QString code;
    QString file;
    bool operator==(const ChosenFormula&) const = default;
};

class CheckListDialog : public EnterMovesFocusDialog {
    Q_OBJECT
public:
    _LSTVIEW* list() const { return list_; }
    int itemCount() const;
    // 1-based item numbers; a missing item is passed over.
    void OLVSEL(int item);
    void OLVDSEL(int item);
    bool isTicked(int item) const;
    // Whether the item can take a tick (false: greyed, a formula without a saved solution).
    bool isTickable(int item) const;
    // The working rows, in list order.
    QList<FormulaFile> workingRows() const { return rows_; }

protected:
    CheckListDialog(QWidget* owner, const QString& listName);
    // Rebuilds the items from the rows (every item unticked), fits the columns, makes item 1 current
    // and gives the list the focus. `tickable` (empty: all) greys the items that take no tick; the first
    // item that takes one is made current then.
    void fillList(const QList<FormulaFile>& rows, const QList<bool>& tickable = {});
    // The same for items given by their column texts; item i keeps its 1-based position i in its data
    // (itemPosition), whatever its texts show.
    void fillItems(const QList<QStringList>& texts);
    static int itemPosition(const QTreeWidgetItem* item);
    QList<FormulaFile> tickedRows() const;
    // The list above a row of buttons: `left` at its start, `right` at its end.
    void layOut(const QList<QWidget*>& left, const QList<QWidget*>& right);
    // An icon button of the dialog that runs the operation when clicked.
    ICONPUSHBUTTON* button(const ICON& icon, const QString& toolTip, const QString& name, QSize size,
                           std::function<void()> operation);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The list's key and press handlers; a key answers whether it was taken.
    bool LISTVIEWKEYDOWN(int key);
    virtual void LISTVIEWMOUSEBUTTONDOWN(QPoint viewportPoint, bool onCheckBox);
    // Inverts the mark of an item (1-based); a list that keeps one mark at most clears the others.
    virtual void toggle(int item);
    // A tick asked of an item that takes none: the box that says why.
    void refuseTick(int item);

    _LSTVIEW* list_ = nullptr;
    QList<FormulaFile> rows_;
    QList<bool> tickable_;
};

// "Yeni Çoklu Karma Seti Seç...": the register's formulas to tick and a description of the set.
class KYF_KOD_SECIM : public CheckListDialog {
    Q_OBJECT
public:
    KYF_KOD_SECIM(QWidget* owner, const QList<FormulaFile>& registerRows);

    // After "Tamam": one row per ticked item in list order; empty after "İptal" or the close box.
    QList<ChosenFormula> AFSELECTED;
    // After "Tamam": the set's description as typed (trimmed); empty after "İptal" or the close box.
    // The new set takes it when it is built.
    QString CSETDESC;

    void PB_HSEC();
    void PB_HKALDIR();
    void PB_TAMAM();
    void PB_IPTAL();

    QLineEdit* SLE_TANIM() const { return description_; }
    ICONPUSHBUTTON* selectAllButton() const { return selectAll_; }
    ICONPUSHBUTTON* clearAllButton() const { return clearAll_; }
    ICONPUSHBUTTON* okButton() const { return ok_; }
    ICONPUSHBUTTON* cancelButton() const { return cancel_; }

public slots:
    void reject() override { PB_IPTAL(); }

private:
    QLineEdit* description_ = nullptr;
    ICONPUSHBUTTON* selectAll_ = nullptr;
    ICONPUSHBUTTON* clearAll_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
};

// "Eklenecek Formül Seçimi": the candidates to add.
class FEKLE_DWIND : public CheckListDialog {
    Q_OBJECT
public:
    FEKLE_DWIND(QWidget* owner, const QList<FormulaFile>& candidates);
    // After "Tamam": the ticked items in list order; empty otherwise.
    QList<FormulaFile> AFSELECTED;
    void PB_TAMAM();
    void PB_IPTAL();
    ICONPUSHBUTTON* okButton() const { return ok_; }
    ICONPUSHBUTTON* cancelButton() const { return cancel_; }

public slots:
    void reject() override { PB_IPTAL(); }

private:
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
};

// "Formül Ekle-Çıkar": the set's formulas; "Formül ekle" appends register formulas that are neither in
// the set nor in the list, "Formül çıkar" drops the ticked ones (never below two items). Whether it
// added or removed any (EKLENDI, CIKARILDI) is what the caller marks the set changed by, even when the
// dialog then ends with "İptal".
class FEKLE_CIKAR_DWIN : public CheckListDialog {
    Q_OBJECT
public:
    FEKLE_CIKAR_DWIN(QWidget* owner, const QList<FormulaFile>& setRows);
    // After an accepted "Tamam": every item in list order; empty after "İptal" or the close box.
    QList<FormulaFile> AFSELECTED;
    bool EKLENDI() const { return added_; }
    bool CIKARILDI() const { return removed_; }

    void PB_EKLE();
    void PB_CIKAR();
    void PB_TAMAM();
    void PB_IPTAL();
    void REFILLFORMULS();

    ICONPUSHBUTTON* addButton() const { return add_; }
    ICONPUSHBUTTON* removeButton() const { return remove_; }
    ICONPUSHBUTTON* okButton() const { return ok_; }
    ICONPUSHBUTTON* cancelButton() const { return cancel_; }

public slots:
    void reject() override { PB_IPTAL(); }

private:
    QList<FormulaFile> setRows_;  // the set's formulas as it opened: never offered again
    bool added_ = false;
    bool removed_ = false;
    ICONPUSHBUTTON* add_ = nullptr;
    ICONPUSHBUTTON* remove_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
};

// The register PVNFEEDKOD.DBF as {code, data file} rows in code order (both trimmed); nothing when the
// table cannot be opened (its opener has told why).
std::optional<QList<FormulaFile>> GETFEEDKODLIST();

// Why a register row cannot join a set (a code holding "_", a data file that is not a bare ".PKD" name
// or is longer than the set file keeps), or nothing when it can.
std::optional<QString> setRowRefusal(const FormulaFile& row);
// The rows that can join a set; the refused ones are told in one box (caption "Dikkat...").
QList<FormulaFile> composableRows(QWidget* owner, const QList<FormulaFile>& rows);
// Per row, whether its formula can take a tick: false only for a data file that is known to hold no
// saved solution (savedSolutionInFile); a file that cannot be looked into is left to the set's build.
QList<bool> rowsWithSavedSolution(const QList<FormulaFile>& rows);

QString tooFewChosenText();    // "En az iki formül seçilmesi gerekir..."
QString setBelowTwoText();     // "Set iki formülden az olamaz!"

}  // namespace multimix
