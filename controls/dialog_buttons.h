#pragma once
// The icon buttons of the dialogs: a button with only an up icon, a tooltip in place of a caption, an
// object name and a fixed size; and the usual pair of them, Tamam and İptal.
#include <QSize>
#include <QString>

#include "controls/icon_push_button.h"

// A new icon button of the owner with the given up icon, tooltip, object name and fixed size.
ICONPUSHBUTTON* dialogIconButton(QWidget* owner, const ICON& icon, const QString& toolTip,
                                 const QString& objectName, QSize fixedSize);

struct OkCancelButtons {
    ICONPUSHBUTTON* ok = nullptr;
    ICONPUSHBUTTON* cancel = nullptr;
};

// The Tamam button (PVNOK2, "PBTAMAM", tooltip "Tamam") and the İptal button (PVNIPTAL2, "PBIPTAL",
// tooltip "İptal"), both of the fixed size. Which of them is default is left to the dialog.
OkCancelButtons okCancelButtons(QWidget* owner, QSize fixedSize);
