#include "multimix/mbm_dialog.h"

#include <QIcon>
#include <QLabel>

#include "controls/icon_push_button.h"
#include "core/gui/control_subclasses.h"
#include "platform/dialog_units.h"

namespace multimix {

MM_MBM_WIND::MM_MBM_WIND(QWidget* owner, const QString& prompt, const QString& value) : ::MBM_WIND(owner, prompt, value) {
    setConfirmRule(ConfirmRule::ChangedValue);
    setWindowIcon(QIcon());
    const platform::DialogUnits du;
    QLabel* label = FIXEDTEXT1();
    label->setObjectName(QStringLiteral("FT_MBM_ADI"));
    label->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 9));
    label->setMinimumSize(du.size(200, 13));
    MBM_EDIT()->setToolTip(QStringLiteral("Makro BM yeni değer girişi"));
    MBM_EDIT()->setMinimumWidth(du.x(57));
    resize(du.size(276, 55).expandedTo(sizeHint()));
}

MM_MBM_WIND::MM_MBM_WIND(QWidget* owner, const QVariantList& arguments)
    : MM_MBM_WIND(owner, arguments.value(0).toString(), arguments.value(1).toString()) {}

void MM_MBM_WIND::enterPressed() { PBTAMAMButton()->click(); }

}  // namespace multimix
