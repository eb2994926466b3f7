#include "core/gui/control_subclasses.h"

#include <QKeyEvent>
#include <QMenu>

PBIPTALOwner* findPBIPTALOwner(QWidget* control, PBIPTALOwner* given) {
    if (given) return given;
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* owner = dynamic_cast<PBIPTALOwner*>(w)) return owner;
    return nullptr;
}

void QZSLE::keyPressEvent(QKeyEvent* event) {
    PBIPTALOwner* owner = event->key() == Qt::Key_Escape ? findPBIPTALOwner(this, owner_) : nullptr;
    if (owner) owner->PBIPTAL();
    QLineEdit::keyPressEvent(event);
    if (owner) event->accept();
}

void QZLISTBOX::keyPressEvent(QKeyEvent* event) {
    PBIPTALOwner* owner = event->key() == Qt::Key_Escape ? findPBIPTALOwner(this, owner_) : nullptr;
    if (owner) owner->PBIPTAL();
    QListWidget::keyPressEvent(event);
    if (owner) event->accept();
}

static const QAction* findCommand(const QMenu* menu, int commandId) {
    if (!menu) return nullptr;
    for (const QAction* a : menu->actions()) {
        bool ok = false;
        if (a->data().toInt(&ok) == commandId && ok) return a;
        if (const QAction* inner = findCommand(a->menu(), commandId)) return inner;
    }
    return nullptr;
}

bool MENU_ISCHECKED(const QMenu* menu, int commandId) {
    const QAction* a = findCommand(menu, commandId);
    return a && a->isCheckable() && a->isChecked();
}

QVariant COMBOBOXEX_VALUE(const QComboBox* combo) {
    if (!combo || combo->currentIndex() < 0) return {};
    return combo->itemData(combo->currentIndex());
}
