/*
 * Builds a fixed-size modal About box with a title band, an icon, a text and one button. Each
 * control's number serves as its object name, and control() finds the labels by the same numbers.
 * showMaintenanceAbout() creates the box, places it and blocks until it is closed.
 */
#include "maintenance/help_about.h"

#include <QLabel>

#include "controls/icon_push_button.h"
#include "core/gui/icons.h"
#include "platform/dialog_units.h"
#include "platform/window_placement.h"

HELPABOUT::HELPABOUT(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("HELPABOUT"));
    setModal(true);
    setWindowTitle(captionText());
    setWindowIcon(PMB_MAIN().icon());
    setFont(QFont(QStringLiteral("MS Shell Dlg"), 8));
    // The units come from the dialog's own font, so the larger label fonts set below do not shift
    // the layout.
    const platform::DialogUnits du(font());
    setFixedSize(du.size(267, 167));

    title_ = new QLabel(QStringLiteral("  Pelvan_Bak 1.1"), this);
    title_->setObjectName(QStringLiteral("101"));
    title_->setGeometry(du.rect(14, 12, 239, 26));
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 16));
    title_->setAutoFillBackground(true);
    // Standard colour 7 (white) on the blue band.
    title_->setStyleSheet(QStringLiteral("color: #ffffff; background-color: rgb(0, 0, 160);"));

    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("106"));
    icon_->setGeometry(du.rect(14, 52, 32, 32));
    icon_->setPixmap(PMB_MAIN(QVariant(), 32, 32).pixmap());

    text_ = new QLabel(QStringLiteral("Pelvan Programları Bakım Uygulaması"), this);
    text_->setObjectName(QStringLiteral("102"));
    text_->setGeometry(du.rect(54, 56, 199, 60));
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 12));

    ok_ = new ICONPUSHBUTTON(this);
    ok_->setObjectName(QStringLiteral("100"));
    ok_->ICONUP(PVNOK2());
    ok_->setToolTip(QStringLiteral("Tamam"));
    ok_->setGeometry(du.rect(121, 134, 24, 23));
    ok_->setDefault(true);
    // Ends exec() with 1, the value of QDialog::Accepted; Esc ends it with 0.
    connect(ok_, &QPushButton::clicked, this, [this] { done(1); });

    POSTINIT();
}

// The button's number, 100, also answers nullptr here; okButton() returns it.
QLabel* HELPABOUT::control(int number) const {
    switch (number) {
    case 101: return title_;
    case 102: return text_;
    case 106: return icon_;
    default: return nullptr;
    }
}

void HELPABOUT::POSTINIT() {}

void showMaintenanceAbout(QWidget* owner) {
    HELPABOUT about(owner);
    // Placed before exec(), which shows the box and returns only after it closes, so a local
    // object lives long enough.
    QZMOVEWINDOW(&about, 3);
    about.exec();
}
