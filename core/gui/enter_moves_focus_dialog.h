#pragma once
// Dialog in which Return or Enter (the keypad's too) with no other modifier moves the focus to the next
// control, as Tab does, instead of pressing the default button. Any other key keeps QDialog's handling;
// a button that takes Return itself (default or auto-default) still gets it first.
#include <QDialog>

class EnterMovesFocusDialog : public QDialog {
    Q_OBJECT
public:
    explicit EnterMovesFocusDialog(QWidget* owner = nullptr) : QDialog(owner) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // What a plain Enter does: the focus goes on to the next control.
    virtual void enterPressed() { focusNextChild(); }
};
