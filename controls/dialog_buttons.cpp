/*
 * Creates the dialogs' icon buttons and the OK and cancel pair built from them.
 */
#include "controls/dialog_buttons.h"

ICONPUSHBUTTON* dialogIconButton(QWidget* owner, const ICON& icon, const QString& toolTip,
                                 const QString& objectName, QSize fixedSize) {
    auto* button = new ICONPUSHBUTTON(owner);
    button->setObjectName(objectName);
    button->ICONUP(icon);
    button->setToolTip(toolTip);
    button->setFixedSize(fixedSize);
    return button;
}

// Connects no signals and sets no positions; the calling dialog must do both, and finds the
// buttons by the returned pointers or their object names.
OkCancelButtons okCancelButtons(QWidget* owner, QSize fixedSize) {
    OkCancelButtons pair;
    pair.ok = dialogIconButton(owner, PVNOK2(), QStringLiteral("Tamam"), QStringLiteral("PBTAMAM"), fixedSize);
    pair.cancel =
        dialogIconButton(owner, PVNIPTAL2(), QStringLiteral("İptal"), QStringLiteral("PBIPTAL"), fixedSize);
    return pair;
}
