/*
 * Builds a small fixed-size note whose single label, bold, underlined and centred, fills the
 * window through a layout.
 */
#include "shell/acik_ya_dlg.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/dialog_units.h"

ACIKYADLG::ACIKYADLG(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("ACIKYADLG"));
    setWindowTitle(QString());
    setFont(QFont(QStringLiteral("MS Shell Dlg"), 8));
    // Taken while font() still means the dialog's font; the local variable of that name below
    // hides the method.
    const platform::DialogUnits du(font());
    setFixedSize(du.size(147, 38));
    text_ = new QLabel(noteText(), this);
    text_->setObjectName(QStringLiteral("FT_MESS"));
    QFont font(QStringLiteral("Microsoft Sans Serif"), 10);
    font.setBold(true);
    font.setUnderline(true);
    text_->setFont(font);
    // Standard colour 1 (dark red) of the class library's list.
    text_->setStyleSheet(QStringLiteral("color: #800000;"));
    text_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
}
