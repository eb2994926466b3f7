/*
 * Builds a fixed-size modal box from numbered text labels and one button. The constructor places
 * each label through addText, which names it by its number and keeps it in a list; textControl
 * finds it there again. POSTINIT, called last, fills the terms label by that lookup. The button
 * ends the dialog through PBTAMAM.
 */
#include "shell/about_box.h"

#include <QLabel>

#include "controls/icon_push_button.h"
#include "core/gui/icons.h"
#include "platform/dialog_units.h"

namespace {

// The numbered standard colours the box uses.
QColor standardColour(int number) {
    // Only the numbers used here have their own colour; other numbers fall back to mid grey.
    switch (number) {
    case 0: return QColor(0, 0, 0);
    case 3: return QColor(0xE0, 0xF0, 0xE8);
    case 7: return QColor(0xFF, 0xFF, 0xFF);
    default: return QColor(0x80, 0x80, 0x80);
    }
}

QString colourSheet(int text, int brush) {
    // name() gives the "#rrggbb" form that style sheets read: text 7 on brush 0 becomes "color:
    // #ffffff; background-color: #000000;".
    return QStringLiteral("color: %1; background-color: %2;")
        .arg(standardColour(text).name(), standardColour(brush).name());
}

}  // namespace

PVNHAKKINDA::PVNHAKKINDA(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("PVNHAKKINDA"));
    setModal(true);
    setWindowTitle(QStringLiteral("Hakkında..."));
    setWindowIcon(PVNKA27().icon());
    setWhatsThis(description());
    QFont dialogFont(QStringLiteral("MS Shell Dlg"), 8);
    setFont(dialogFont);
    // Positions and sizes are in dialog units, which depend on the font. The dialog font must
    // therefore be set before this line and before the first addText, which measures with font()
    // again.
    const platform::DialogUnits du(font());
    setFixedSize(du.size(244, 207));

    QLabel* title = addText(100, 60, 7, 124, 22, QStringLiteral(" Ruduva_Rir S 2.8"), Qt::AlignLeft | Qt::AlignVCenter);
    QFont titleFont(QStringLiteral("Arial"), 16);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAutoFillBackground(true);
    title->setStyleSheet(colourSheet(7, 0));

    QFont heading(QStringLiteral("Arial"), 10);
    heading.setBold(true);
    addText(101, 22, 40, 199, 11, QStringLiteral("EN DÜŞÜK MALİYETLİ KARMA YEM  FORMÜLÜ"), Qt::AlignLeft)->setFont(heading);
    addText(107, 70, 55, 104, 12, QStringLiteral("HAZIRLAMA PROGRAMI"), Qt::AlignLeft)->setFont(heading);

    QFont author(QStringLiteral("Times New Roman"), 11);
    author.setItalic(true);
    author.setUnderline(true);
    addText(102, 61, 73, 121, 11, QStringLiteral("Ruduva_Rir Geliştirme Ekibi"), Qt::AlignLeft)->setFont(author);
    addText(103, 42, 88, 162, 10, QStringLiteral("Hayvan Besleme ve Yem Teknolojisi Bölümü"), Qt::AlignHCenter);
    addText(104, 92, 103, 56, 11, QStringLiteral("2026 - Türkiye"), Qt::AlignHCenter);
    addText(105, 60, 118, 124, 11, QStringLiteral("Tüm hakları saklıdır."), Qt::AlignLeft);
    addText(108, 12, 132, 56, 12, QString(), Qt::AlignLeft);
    // Created empty; POSTINIT puts the text in.
    QLabel* terms = addText(106, 8, 144, 228, 33, QString(), Qt::AlignLeft | Qt::AlignTop);
    terms->setAutoFillBackground(true);
    terms->setStyleSheet(colourSheet(0, 3));

    ok_ = new ICONPUSHBUTTON(this);
    ok_->setObjectName(QStringLiteral("PBTAMAM"));
    ok_->ICONUP(PVNOK2());
    ok_->setToolTip(QStringLiteral("Tamam"));
    ok_->setGeometry(du.rect(110, 180, 24, 23));
    // The default button also answers the Enter key.
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &PVNHAKKINDA::PBTAMAM);

    // Has to follow the creation of label 106: without it the lookup gives nullptr and the terms
    // are left out with no message.
    POSTINIT();
}

// The dialog owns the label as its parent, and texts_ only refers to it. The number becomes the
// object name, so it must be unique for textControl to find the right label.
QLabel* PVNHAKKINDA::addText(int number, int x, int y, int w, int h, const QString& text, Qt::Alignment align) {
    const platform::DialogUnits du(font());
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::number(number));
    label->setGeometry(du.rect(x, y, w, h));
    label->setAlignment(align);
    texts_.append(label);
    return label;
}

QLabel* PVNHAKKINDA::textControl(int number) const {
    for (QLabel* label : texts_)
        if (label->objectName() == QString::number(number)) return label;
    return nullptr;
}

QString PVNHAKKINDA::description() const { return QStringLiteral("Ruduva_Rir 2.8 Programı hakkında..."); }

QString PVNHAKKINDA::termsOfUse() { return QStringLiteral(" \n \n "); }

void PVNHAKKINDA::POSTINIT() {
    if (QLabel* terms = textControl(106)) terms->setText(termsOfUse());
}

// Closes the dialog with result 1, the value of QDialog::Accepted.
void PVNHAKKINDA::PBTAMAM() { done(1); }
