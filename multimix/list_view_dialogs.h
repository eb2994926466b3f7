#pragma once
// The list-view choice dialogs ACHOICE (one name of a numbered list) and MARKTOPBOT (any number of
// names), and ListViewDialog, the base they share with the add dialogs of list_view_add_dialogs.h: a
// check-box list view (_LSTVIEW in report view, grid lines, full-row selection, a header that does not
// sort) with the handler family OLVSEL, OLVDSEL, PBHSEC, PBHKALDIR and the key and mouse handlers of
// CheckListDialog: one toggle per press on an item (its box or its text) and per Enter or Space.
//
//     ACHOICE choice(owner, caption, names);          MARKTOPBOT marks(owner, caption, names);
//     choice.exec();                                  marks.exec();
//     choice.NSELECTED  (1-based position, 0: none)   marks.ANSELECTED  (1-based positions, list order)
//
// Every item keeps its true position, so a list of more than 99 names answers the right positions
// (its number column then shows three digits).
#include <QList>
#include <QString>
#include <QStringList>

#include "multimix/check_list_dialogs.h"

class ICONPUSHBUTTON;

namespace multimix {

class ListViewDialog : public CheckListDialog {
    Q_OBJECT
public:
    // Marks every item / clears every mark.
    void PBHSEC();
    void PBHKALDIR();
    // The positions of the marked items, in list order.
    QList<int> markedPositions() const;
    // The text of a column (0-based) of an item (1-based); empty for a missing item.
    QString itemText(int item, int column) const;
    // An item's number as the number column shows it: right-aligned in `width` characters, wider when
    // it needs more digits.
    static QString itemNumber(int position, int width);

protected:
    // The list under the given object name with the given column captions.
    ListViewDialog(QWidget* owner, const QString& listName, const QStringList& headers);
    // The list of the given size (dialog units) with the buttons in a column beside it, top down;
    // `above` (when given) over the list, `below` (when given) under it.
    void layOutBeside(QSize listSize, const QList<QWidget*>& buttons, QWidget* above = nullptr, QWidget* below = nullptr);
};

// One name of the list: a click, Enter or Space on an item leaves exactly that item marked, or none
// when it was the marked one.
class ACHOICE : public ListViewDialog {
    Q_OBJECT
public:
    ACHOICE(QWidget* owner, const QString& caption, const QStringList& names);

    int NSELECTED = 0;  // after "Tamam": the position of the marked name, 0 for none

    void PBOK();
    void PBIPTAL();
    ICONPUSHBUTTON* okButton() const { return ok_; }
    ICONPUSHBUTTON* cancelButton() const { return cancel_; }

public slots:
    void reject() override { PBIPTAL(); }

protected:
    void toggle(int item) override;
    void LISTVIEWMOUSEBUTTONDOWN(QPoint viewportPoint, bool onCheckBox) override;

private:
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
};

// Any number of names of the list.
class MARKTOPBOT : public ListViewDialog {
    Q_OBJECT
public:
    MARKTOPBOT(QWidget* owner, const QString& caption, const QStringList& names);

    QList<int> ANSELECTED;  // after "Tamam": the positions of the marked names; empty otherwise

    void PBOK();
    void PBIPTAL();
    ICONPUSHBUTTON* okButton() const { return ok_; }
    ICONPUSHBUTTON* cancelButton() const { return cancel_; }
    ICONPUSHBUTTON* selectAllButton() const { return selectAll_; }
    ICONPUSHBUTTON* clearAllButton() const { return clearAll_; }

public slots:
    void reject() override { PBIPTAL(); }

private:
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
    ICONPUSHBUTTON* selectAll_ = nullptr;
    ICONPUSHBUTTON* clearAll_ = nullptr;
};

}  // namespace multimix
