#include "multimix/price_dialogs.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/gui/number_field_typing.h"
#include "core/text/number_text.h"
#include "platform/dialog_units.h"

namespace multimix {

namespace {

QLabel* fixedText(QWidget* owner, const QString& name, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, owner);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

QLineEdit* priceEdit(QWidget* owner, const QString& name, const QRect& geometry) {
    auto* e = new QLineEdit(owner);
    e->setObjectName(name);
    e->setGeometry(geometry);
    return e;
}

bool blank(const QLineEdit* e) { return e->text().trimmed().isEmpty(); }

}  // namespace

// ---- shared behaviour -------------------------------------------------------------------------------

void NumberFieldDialog::addNumberField(QLineEdit* priceEdit, int decimals) {
    numberFields_.append({priceEdit, decimals});
    priceEdit->installEventFilter(this);
    filterNumberTyping(priceEdit, CHGALPHA1);
}

bool NumberFieldDialog::numbersReadable() {
    for (const auto& [e, decimals] : numberFields_)
        if (refuseUnreadableNumber(this, e, CHGALPHA1)) return false;
    return true;
}

bool NumberFieldDialog::allFilled(std::initializer_list<QLineEdit*> edits) {
    for (QLineEdit* e : edits) {
        if (!blank(e)) continue;
        e->setFocus();
        return false;
    }
    return true;
}

void NumberFieldDialog::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)) {
        if (event->key() == Qt::Key_Down) focusNextChild();
        else focusPreviousChild();
        event->accept();
        return;
    }
    EnterMovesFocusDialog::keyPressEvent(event);
}

bool NumberFieldDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut)
        for (const auto& [e, decimals] : numberFields_)
            // A text that is no number as typed is left for the user to mend ("Tamam" refuses it).
            if (watched == e && numberFieldTextReadable(e->text(), CHGALPHA1)) e->setText(SDAYA(e->text(), decimals));
    return EnterMovesFocusDialog::eventFilter(watched, event);
}

// ---- price range ------------------------------------------------------------------------------------

const QString HMFIYAT_ARALIGI_WIN::CAPTION = QStringLiteral("-Fiyat Değişimi Aralığı");

HMFIYAT_ARALIGI_WIN::HMFIYAT_ARALIGI_WIN(QWidget* owner, const QVariantList& item) : NumberFieldDialog(owner) {
    setObjectName(QStringLiteral("HMFIYAT_ARALIGI_WIN"));
    setModal(true);
    setWindowIcon(CPKAR().icon());
    const platform::DialogUnits du;
    platform::widenToText(fixedText(this, QStringLiteral("FT_BFIYATI"), QStringLiteral("Başlangıç fiyatı:"), du.rect(12, 25, 53, 13)));
    start_ = priceEdit(this, QStringLiteral("SLE_BFIYATI"), du.rect(72, 25, 64, 13));
    platform::widenToText(fixedText(this, QStringLiteral("FT_SFIYAT"), QStringLiteral("Son fiyat:"), du.rect(12, 44, 53, 12)));
    end_ = priceEdit(this, QStringLiteral("SLE_SFIYAT"), du.rect(72, 44, 64, 12));
    platform::widenToText(fixedText(this, QStringLiteral("FT_ARTIS"), QStringLiteral("Artış aralığı:"), du.rect(12, 62, 53, 13)));
    step_ = priceEdit(this, QStringLiteral("SLE_AARALIGI"), du.rect(72, 62, 36, 13));
    const OkCancelButtons buttons = okCancelButtons(this, du.size(24, 22));
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    ok_->move(du.point(176, 55));
    cancel_->move(du.point(204, 55));
    code_ = fixedText(this, QStringLiteral("FT_YMKODU"), QStringLiteral("Yem maddesi kodu:"), du.rect(12, 7, 116, 12));
    for (QLineEdit* e : {start_, end_, step_}) addNumberField(e, 2);
    connect(ok_, &QAbstractButton::clicked, this, &HMFIYAT_ARALIGI_WIN::PB_TAMAM);
    connect(cancel_, &QAbstractButton::clicked, this, &HMFIYAT_ARALIGI_WIN::PB_IPTAL);
    setFixedSize(du.size(236, 85));
    POSTINIT(item);
}

void HMFIYAT_ARALIGI_WIN::POSTINIT(const QVariantList& item) {
    code_->setText(QStringLiteral("Yem maddesi kodu:") + QLatin1Char(' ') + item.value(0).toString());
    setWindowTitle(item.value(1).toString() + CAPTION);
    start_->setText(item.value(2).toString());
    start_->setFocus();
}

void HMFIYAT_ARALIGI_WIN::PB_TAMAM() {
    if (!allFilled({start_, end_, step_}) || !numbersReadable()) return;
    NBASLA = numberTextValue(start_->text());
    NSON = numberTextValue(end_->text());
    NAARA = numberTextValue(step_->text());
    done(1);
}

void HMFIYAT_ARALIGI_WIN::PB_IPTAL() { done(0); }

// ---- similar raw material ---------------------------------------------------------------------------

const QString BEN_HM_DLG::CAPTION = QStringLiteral("Benzer Yem Madesi Diyaloğu");

BEN_HM_DLG::BEN_HM_DLG(QWidget* owner, const QVariantList& item) : NumberFieldDialog(owner) {
    setObjectName(QStringLiteral("BEN_HM_DLG"));
    setModal(true);
    setWindowTitle(CAPTION);
    setWindowIcon(CPKAR().icon());
    const platform::DialogUnits du;
    code_ = fixedText(this, QStringLiteral("FT_YMKOD"), QStringLiteral("Yem maddesi kodu:"), du.rect(8, 7, 112, 12));
    oldName_ = fixedText(this, QStringLiteral("FT_YM_ADI"), QStringLiteral("Yem maddesi adı:"), du.rect(8, 25, 248, 13));
    QLabel* nameText =
        fixedText(this, QStringLiteral("FT_BYM_ADI"), QStringLiteral("Benzer yem maddesi adı:"), du.rect(8, 44, 84, 13));
    name_ = priceEdit(this, QStringLiteral("SLE_BYM_ADI"), du.rect(96, 44, 114, 12));
    QLabel* priceText = fixedText(this, QStringLiteral("FT_FIYATI"), QStringLiteral("Fiyatı:"), du.rect(8, 62, 84, 13));
    price_ = priceEdit(this, QStringLiteral("SLE_BYMFIATI"), du.rect(96, 62, 53, 13));
    const OkCancelButtons buttons = okCancelButtons(this, du.size(24, 22));
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    ok_->move(du.point(204, 66));
    cancel_->move(du.point(232, 66));
    addNumberField(price_, 3);
    connect(ok_, &QAbstractButton::clicked, this, &BEN_HM_DLG::PB_TAMAM);
    connect(cancel_, &QAbstractButton::clicked, this, &BEN_HM_DLG::PB_IPTAL);
    // The labels' column takes the width its longest text needs in the font at hand; what lies to its
    // right, and the dialog, move along.
    const int grow = std::max(nameText->sizeHint().width(), priceText->sizeHint().width()) - nameText->width();
    if (grow > 0) {
        for (QLabel* label : {nameText, priceText}) label->resize(label->width() + grow, label->height());
        for (QWidget* w : std::initializer_list<QWidget*>{name_, price_, ok_, cancel_}) w->move(w->x() + grow, w->y());
    }
    setFixedSize(du.size(264, 96) + QSize(std::max(grow, 0), 0));
    POSTINIT(item);
}

void BEN_HM_DLG::POSTINIT(const QVariantList& item) {
    code_->setText(QStringLiteral("Yem maddesi kodu:") + QLatin1Char(' ') + item.value(0).toString());
    oldName_->setText(QStringLiteral("Yem maddesi adı:") + QLatin1Char(' ') + item.value(1).toString());
    name_->setFocus();
}

void BEN_HM_DLG::PB_TAMAM() {
    // A price that is no number is refused; one confirmed without its field losing the focus is a number
    // text all the same.
    if (!allFilled({name_, price_}) || !numbersReadable()) return;
    price_->setText(SDAYA(price_->text(), 3));
    if (!allFilled({price_})) return;
    SBYMFIYATI = price_->text().trimmed();
    SBENYMADI = name_->text().trimmed();
    done(1);
}

void BEN_HM_DLG::PB_IPTAL() { done(0); }

}  // namespace multimix
