/*
 * Lets the user type one nutrient's definition and checks it before handing it back. The
 * constructor fills the fields and keeps the given values for comparison. A field that loses the
 * focus is normalised through the event filter, and PB_OK repeats this for the decimals and the
 * abbreviation, refuses blank or unfit fields, and sets the exported members from what differs.
 * PB_OK ends with 1 when something changed, while PB_IPTAL clears the members and ends with 0, so
 * callers should read them only after a 1.
 */
#include "maintenance/nutrient_definition_dialog.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/gui/number_field_typing.h"
#include "core/text/messages.h"
#include "core/text/number_text.h"
#include "core/text/turkish_text.h"
#include "platform/dialog_units.h"

namespace {

// Text made of blanks becomes empty, but other text keeps its padding: "    2" stays as it is. An
// index past the end of the list also gives an empty text.
QString valueOf(const QStringList& values, int index) {
    const QString text = values.value(index);
    return text.trimmed().isEmpty() ? QString() : text;
}

// Field names of the matrix that a nutrient column may not take.
const QStringList kFixedNames = {"KOD", "YM_ADI", "FIATI", "STOKDA", "GRUBU"};

}  // namespace

BM_EKLE_DLG::BM_EKLE_DLG(QWidget* owner, const QStringList& values) : EnterMovesFocusDialog(owner) {
    setObjectName(QStringLiteral("BM_EKLE_DLG"));
    setWindowTitle(QStringLiteral("Besin Maddesi Özellik Yazımı"));
    setWindowIcon(PVNMAIN().icon());
    setModal(true);
    const platform::DialogUnits du;
    auto label = [&](const char* text, int x, int y, int w, int h) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setGeometry(du.rect(x, y, w, h));
        return l;
    };
    for (QLabel* field : {label("Besin maddesi adı:", 12, 11, 68, 11), label("Kısaltma:", 12, 33, 53, 11),
                          label("Birim:", 12, 55, 53, 11), label("Desimal hane sayısı:", 12, 77, 68, 11)})
        platform::widenToText(field);
    // A maxLength of 0 leaves Qt's own limit in place. The event filter is what brings the loss of
    // focus to normalize().
    auto edit = [&](const char* name, int y, int w, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(du.rect(84, y, w, 12));
        if (maxLength > 0) e->setMaxLength(maxLength);
        e->installEventFilter(this);
        return e;
    };
    name_ = edit("SLE_BMADI", 11, 120, 30);
    abbreviation_ = edit("SLE_KISALTMA", 33, 80, 0);
    unit_ = edit("SLE_BRIM", 55, 52, 11);
    decimals_ = edit("SLE_DESIM", 77, 53, 0);
    // The number of decimals is a whole number: any key but a digit sounds the tone and is not shown.
    filterNumberTyping(decimals_, wholeNumberCharacters);
    ok_ = dialogIconButton(this, PVNOK2(), QStringLiteral("Tamam"), QStringLiteral("PB_OK"), du.size(25, 22));
    ok_->move(du.point(232, 81));
    cancel_ = dialogIconButton(this, PVNIPTAL2(), QStringLiteral("İptal"), QStringLiteral("PB_IPTAL"), du.size(25, 22));
    cancel_->move(du.point(260, 81));
    // Neither button is a default one, so Enter in a field does not press it.
    for (ICONPUSHBUTTON* b : {ok_, cancel_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(ok_, &QPushButton::clicked, this, [this] { PB_OK(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { PB_IPTAL(); });
    QLabel* note = label("Kısatma alanı, yeni besin maddesi yazılırken girilebilir. Değiştirilmez.", 184, 29, 96, 30);
    note->setObjectName(QStringLiteral("FIXEDTEXT5"));
    note->setWordWrap(true);
    setFixedSize(du.size(293, 111));

    // Filling: an existing abbreviation is locked; a new one takes at most 10 characters.
    name_->setText(valueOf(values, 0));
    // The enabled state set here is more than display: normalize() and PB_OK read it to tell a new
    // abbreviation from an existing one. An existing one gets no length limit, so it is shown
    // whole.
    if (!valueOf(values, 1).isEmpty()) {
        abbreviation_->setText(valueOf(values, 1));
        abbreviation_->setEnabled(false);
    } else {
        abbreviation_->setMaxLength(10);
    }
    unit_->setText(valueOf(values, 2));
    decimals_->setText(valueOf(values, 3));
    given_ = values;
    name_->setFocus();
}

// QString::toUpper ignores the locale, so "i" becomes "I" and not the dotted Turkish capital,
// which abbreviationProblem would refuse.
QString BM_EKLE_DLG::normalizedAbbreviation(const QString& text) {
    return TRENDIRECT2(CHRCONTAMPLE(text.trimmed())).toUpper();
}

QString BM_EKLE_DLG::abbreviationProblem(const QString& abbreviation) {
    // One letter and up to nine more characters make 1 to 10 in all. "A1_B" passes, while "1AB"
    // and "_AB" fail on their first character.
    static const QRegularExpression fieldName(QStringLiteral("^[A-Z][A-Z0-9_]{0,9}$"));
    if (!fieldName.match(abbreviation).hasMatch())
        return QStringLiteral("Kısaltma bir harfle başlamalı, en çok 10 karakter olmalı ve yalnızca "
                              "İngilizce harf, rakam ve \"_\" içermelidir!");
    // The comparison is exact, so it relies on the text already being upper case.
    if (kFixedNames.contains(abbreviation))
        return QStringLiteral("Bu kısaltma Referans Matris'in sabit alanlarından biridir, kullanılamaz!");
    return {};
}

QString BM_EKLE_DLG::decimalsProblem(const QString& decimals) {
    bool ok = false;
    // Text that is no whole number fails through ok, and a number such as 12 fails on the range.
    const int value = SDAYA(decimals, 0).trimmed().toInt(&ok);
    if (!ok || value < 0 || value > 9) return QStringLiteral("Desimal hane sayısı 0 ile 9 arasında olmalıdır!");
    return {};
}

// A locked abbreviation is left alone, because rewriting it could part it from the matrix column
// it names. The name and unit pass through unchanged.
void BM_EKLE_DLG::normalize(QLineEdit* field) {
    if (field == decimals_) decimals_->setText(SDAYA(decimals_->text(), 0));
    else if (field == abbreviation_ && abbreviation_->isEnabled())
        abbreviation_->setText(normalizedAbbreviation(abbreviation_->text()));
}

bool BM_EKLE_DLG::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) normalize(qobject_cast<QLineEdit*>(watched));
    return EnterMovesFocusDialog::eventFilter(watched, event);
}

void BM_EKLE_DLG::PB_OK() {
    // The field being typed in is normalised now, whether or not it lost the focus first.
    normalize(decimals_);
    normalize(abbreviation_);
    // The first blank field takes the focus and the dialog stays open without a message. All four
    // fields are required.
    for (QLineEdit* field : {name_, abbreviation_, unit_, decimals_}) {
        if (field->text().trimmed().isEmpty()) {
            field->setFocus();
            return;
        }
    }
    // What changed is what differs from the values the dialog was given: a value typed back is none.
    LADEG = abbreviation_->isEnabled();  // a nutrient without one gets an abbreviation
    // Decimals are compared as numbers, so a given "    2" equals a typed "2". A blank given value
    // counts as 0, so typing 0 there is no change.
    LBDEG = name_->text().trimmed() != valueOf(given_, 0).trimmed() || unit_->text().trimmed() != valueOf(given_, 2).trimmed() ||
            decimals_->text().trimmed().toInt() != valueOf(given_, 3).trimmed().toInt();
    if (LADEG) {
        const QString problem = abbreviationProblem(abbreviation_->text().trimmed());
        if (!problem.isEmpty()) {
            UYARI(this, problem);
            abbreviation_->setFocus();
            return;
        }
    }
    if (LBDEG) {
        const QString problem = decimalsProblem(decimals_->text());
        if (!problem.isEmpty()) {
            UYARI(this, problem);
            decimals_->setFocus();
            return;
        }
        // The three values are handed over together even if just one differs, so the caller can
        // write them all.
        SBMADI = name_->text().trimmed();
        SBRIM = unit_->text().trimmed();
        SDESIM = SDAYA(decimals_->text(), 0);
    }
    if (LADEG) SKISALTMA = abbreviation_->text().trimmed();
    if (!LADEG && !LBDEG) {
        PB_IPTAL();
        return;
    }
    done(1);
}

// The flags need clearing too, since an earlier PB_OK may have set them before it refused a field.
// Closing by Escape also arrives here through reject().
void BM_EKLE_DLG::PB_IPTAL() {
    SBMADI.clear();
    SKISALTMA.clear();
    SBRIM.clear();
    SDESIM.clear();
    LADEG = false;
    LBDEG = false;
    done(0);
}
