#pragma once
// Small control subclasses of the dialogs: edits and list boxes that run their dialog's cancel routine
// on Escape, a combo box and a toolbar with fixed construction, and the checked state of a menu item
// and the value of a combo box's current item.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QToolBar>
#include <QVariant>

class QMenu;

// A dialog with a cancel routine.
class PBIPTALOwner {
public:
    virtual ~PBIPTALOwner() = default;
    virtual void PBIPTAL() = 0;
};

// Finds the cancel routine for a control: the given owner, else the nearest ancestor that has one.
PBIPTALOwner* findPBIPTALOwner(QWidget* control, PBIPTALOwner* given);

// Single-line edit: Escape runs the owner's PBIPTAL before the edit's own handling. The key then goes
// no further, so the dialog does not run a second cancel of its own. Any other key is the edit's.
class QZSLE : public QLineEdit {
public:
    explicit QZSLE(QWidget* parent = nullptr, PBIPTALOwner* owner = nullptr) : QLineEdit(parent), owner_(owner) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PBIPTALOwner* owner_;
};

// List box with the same Escape rule as QZSLE.
class QZLISTBOX : public QListWidget {
public:
    explicit QZLISTBOX(QWidget* parent = nullptr, PBIPTALOwner* owner = nullptr) : QListWidget(parent), owner_(owner) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PBIPTALOwner* owner_;
};

// Combo box of the dialogs; Escape runs nothing of the owner's (an open list closes, as in any combo).
class QZCOMBOBOX : public QComboBox {
public:
    explicit QZCOMBOBOX(QWidget* parent = nullptr) : QComboBox(parent) {}
};

// Toolbar built without owner, identifier, position or size.
class QZTOOLBAR : public QToolBar {
public:
    QZTOOLBAR() : QToolBar(nullptr) {}
};

// Whether the menu item with the command identifier (the action's data() as a number, searched in
// submenus too) is checked; false for an identifier the menu does not hold.
bool MENU_ISCHECKED(const QMenu* menu, int commandId);

// The value given with the current item (its data()); an invalid value when there is no current item.
QVariant COMBOBOXEX_VALUE(const QComboBox* combo);
