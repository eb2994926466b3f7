#include "core/gui/enter_moves_focus_dialog.h"

#include <QKeyEvent>

namespace {

// Return or Enter with no modifier other than the keypad's.
bool isPlainEnter(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

void EnterMovesFocusDialog::keyPressEvent(QKeyEvent* event) {
    if (isPlainEnter(event)) {
        enterPressed();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
