/*
 * Builds a modal dialog of fixed size completely in its constructor, out of numbered labels and
 * one image button. addText gives a label its number as object name and records it in texts_, and
 * textControl searches that list by the same name. POSTINIT uses this lookup to fill in the terms
 * of use, so it has to run after the labels exist. The button ends the dialog through PBTAMAM.
 */
#include "multimix/about_box.h"

#include <QLabel>

#include "controls/icon_push_button.h"
#include "core/gui/icons.h"
#include "platform/dialog_units.h"

namespace multimix {

namespace {

QFont arial(int points, bool bold) {
    QFont font(QStringLiteral("Arial"), points);
    font.setBold(bold);
    return font;
}

// Black text on the boxes' brush, with a frame.
void frameLabel(QLabel* label, QFrame::Shadow shadow) {
    label->setFrameStyle(QFrame::Panel | shadow);
    label->setLineWidth(2);
    // A QLabel does not paint the Window colour of its palette by itself; without this the brush
    // set below would not show.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, PCKHAKKINDA::boxColour());
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
}

}  // namespace

PCKHAKKINDA::PCKHAKKINDA(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("PCKHAKKINDA"));
    setModal(true);
    setWindowTitle(QStringLiteral("Hakkında..."));
    setWindowIcon(CPKAR().icon());
    setWhatsThis(description());
    setFont(QFont(QStringLiteral("MS Shell Dlg"), 8));
    // Measured from the font set just above. Creating it before setFont() would size the dialog
    // and place its controls by another font.
    const platform::DialogUnits du(font());
    setFixedSize(du.size(244, 207));

    QLabel* product = addText(100, du.rect(66, 7, 112, 22), QStringLiteral(" Pelvan_Cok S 1.1"));
    product->setFont(arial(14, true));
    // Replaces the centred alignment that addText gives its labels.
    product->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    frameLabel(product, QFrame::Raised);
    addText(101, du.rect(40, 40, 164, 11), QStringLiteral("EN DÜŞÜK MALİYETLİ COKLU KARMA"))->setFont(arial(10, true));
    QFont maker(QStringLiteral("Times New Roman"), 11);
    maker.setItalic(true);
    maker.setUnderline(true);
    addText(102, du.rect(61, 73, 121, 12), QStringLiteral("Pelvan_Cok Geliştirme Ekibi"))->setFont(maker);
    addText(103, du.rect(42, 88, 160, 10), QStringLiteral("Hayvan Besleme ve Yem Teknolojisi Bölümü"));
    addText(104, du.rect(96, 103, 52, 11), QStringLiteral("2026 - Türkiye"));
    addText(105, du.rect(60, 118, 124, 11), QStringLiteral("Tüm hakları saklıdır."));
    // Created empty; POSTINIT puts the text in at the end of the constructor.
    QLabel* terms = addText(106, du.rect(8, 144, 228, 33), QString());
    terms->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    frameLabel(terms, QFrame::Sunken);
    // The title keeps its two blanks after "YEM": the program's texts are shown exactly as they are.
    addText(107, du.rect(33, 55, 177, 12), QStringLiteral("YEM  FORMÜLÜ HAZIRLAMA PROGRAMI"))->setFont(arial(10, true));
    addText(108, du.rect(12, 132, 56, 12), QStringLiteral("Kullanım Şartları:"))->setAlignment(Qt::AlignLeft);

    ok_ = new ICONPUSHBUTTON(this);
    ok_->setObjectName(QStringLiteral("PBTAMAM"));
    ok_->ICONUP(PVNOK2());
    ok_->setToolTip(QStringLiteral("Tamam"));
    ok_->setGeometry(du.rect(112, 180, 24, 23));
    // As the default button it is also pressed by Enter.
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &PCKHAKKINDA::PBTAMAM);

    POSTINIT();
}

// The dialog is the parent and deletes the label; texts_ only points to it. Callers use the
// returned pointer to change font or alignment after the defaults set here.
QLabel* PCKHAKKINDA::addText(int number, QRect geometry, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::number(number));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    texts_.append(label);
    return label;
}

QLabel* PCKHAKKINDA::textControl(int number) const {
    for (QLabel* label : texts_)
        if (label->objectName() == QString::number(number)) return label;
    return nullptr;
}

QString PCKHAKKINDA::description() { return QStringLiteral("Pelvan_Cok 1.1 hakkında..."); }

QString PCKHAKKINDA::termsOfUse() { return QStringLiteral(" \n \n "); }

QColor PCKHAKKINDA::boxColour() { return QColor(0xE0, 0xF0, 0xE8); }

// Sets the same text each time, so calling this public slot again does no harm.
void PCKHAKKINDA::POSTINIT() {
    if (QLabel* terms = textControl(106)) terms->setText(termsOfUse());
}

// The result 1 equals QDialog::Accepted, while closing with Escape gives 0.
void PCKHAKKINDA::PBTAMAM() { done(1); }

}  // namespace multimix
