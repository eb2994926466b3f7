#include "controls/smart_sle.h"

#include <QKeyEvent>

#include "controls/typed_key.h"

SMARTSLE::SMARTSLE(QWidget* owner, int id) : QLineEdit(owner), id_(id) {}

SMARTSLE::SMARTSLE(QWidget* owner, int id, const QPoint& origin, const QSize& size) : SMARTSLE(owner, id) {
    setGeometry(QRect(origin, size));
}

SMARTSLE* SMARTSLE::NEXTSLE(QWidget* control) {
    QWidget* owner = control ? control->parentWidget() : nullptr;
    if (!owner) return this;
    QList<QWidget*> controls;
    for (QObject* child : owner->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) controls.append(w);
    // Controls are told apart by name; an unnamed control only by itself.
    qsizetype at = -1;
    for (qsizetype i = 0; i < controls.size() && at < 0; ++i) {
        const bool same = control->objectName().isEmpty() ? controls[i] == control
                                                          : controls[i]->objectName() == control->objectName();
        if (same) at = i;
    }
    if (at < 0) return this;
    const qsizetype next = at == controls.size() - 1 ? 0 : at + 1;
    if (auto* field = qobject_cast<SMARTSLE*>(controls[next])) {
        field->selectAll();
        field->setFocus(Qt::TabFocusReason);
    }
    return this;
}

void SMARTSLE::keyPressEvent(QKeyEvent* event) {
    if (!emptied_ && typedCharacter(*event) && !isReadOnly()) {
        // The first character typed replaces the whole text.
        emptied_ = true;
        clear();
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QLineEdit::keyPressEvent(event);
    if (enter) {
        // Enter belongs to the field: it moves on when the key comes up, it presses no default button.
        enterPressed_ = true;
        event->accept();
    }
}

void SMARTSLE::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        const bool pressed = enterPressed_;
        enterPressed_ = false;
        if (pressed) NEXTSLE(this);
    }
}
