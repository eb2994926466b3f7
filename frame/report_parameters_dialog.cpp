/*
 * Asks for the values a report is made with: mixer capacity, units, names, type and format. The
 * constructor creates the controls and then fills them from the initial fields. User edits set
 * touched flags, and the capacity is rewritten in its normalised form when its field loses the
 * focus. Confirming checks the capacity, copies the controls into the result members and passes
 * them to the problem model when its change flag is set; fields() hands out those members, so it
 * has the entered values only after a confirmed run.
 */
#include "frame/report_parameters_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/gui/number_field_typing.h"
#include "core/problem/problem_model.h"
#include "core/text/number_text.h"
#include "platform/dialog_units.h"

const QString KYPARMGIR_WIN::CAPTION = QStringLiteral("Rapor Verileri");
const QString KYPARMGIR_WIN::MULTIMIX_CAPTION = QStringLiteral("Rapor Verileri Girişi");

KyParmGirVariant KyParmGirVariant::multiMix(const QString& priceUnit, const QString& weightUnit) {
    // Only trailing blanks are cut: " Kg  " becomes " Kg".
    const auto trimRight = [](QString text) {
        while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
        return text;
    };
    return {true, trimRight(priceUnit), trimRight(weightUnit)};
}

namespace {

QLabel* fixedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// Selects the item equal to `value`, else the first one.
void selectItem(QComboBox* box, const QString& value) {
    // findText gives -1 for a text that is not in the list, such as an empty stored unit; index 0
    // then keeps the box from standing without a selection.
    const int found = box->findText(value, Qt::MatchExactly);
    box->setCurrentIndex(found >= 0 ? found : 0);
}

}  // namespace

// Four blanks and the seven characters of "1000.00" make a text eleven wide. PBTAMAM trims the
// blanks off before the value is handed on.
QString KYPARMGIR_WIN::defaultCapacity() { return QString(4, QLatin1Char(' ')) + QStringLiteral("1000.00"); }

QStringList KYPARMGIR_WIN::priceUnits() {
    return {QStringLiteral("Krş"), QStringLiteral("TL"), QStringLiteral("Cent"), QStringLiteral("$")};
}

QStringList KYPARMGIR_WIN::weightUnits() { return {QStringLiteral("Kg"), QStringLiteral("Ton")}; }

// Each comma becomes one blank, so " A,B " gives "A B". The trimming comes first, and a comma at
// either end therefore leaves a blank there, which valuesChanged ignores because it trims again.
QString KYPARMGIR_WIN::exportedName(const QString& text) {
    QString name = text.trimmed();
    name.replace(QLatin1Char(','), QLatin1Char(' '));
    return name;
}

QString KYPARMGIR_WIN::normalisedCapacity(const QString& text) {
    const QString value = SDAYA(text, 2);
    // A mixer that takes nothing (or less) would make every batch amount of the report 0 or negative.
    if (value.trimmed().isEmpty() || numberTextValue(value) <= 0.0) return defaultCapacity();
    return value;
}

KYPARMGIR_WIN::KYPARMGIR_WIN(ProblemModel& problem, QWidget* owner, const KYPARMGIR_FIELDS& initial,
                             const KyParmGirVariant& variant)
    : QDialog(owner), problem_(problem), initial_(initial), variant_(variant) {
    // The order matters: POSTINIT writes into the controls that build() creates.
    build();
    POSTINIT();
}

void KYPARMGIR_WIN::build() {
    // With given units the two combo boxes are not created, so code that uses parBir_ or agrBir_
    // outside such a branch has to test the pointer first.
    const bool lists = !variant_.givenUnits;
    setObjectName(QStringLiteral("KYPARMGIR_WIN"));
    setWindowTitle(lists ? CAPTION : MULTIMIX_CAPTION);
    setWindowIcon(lists ? PVNKA27().icon() : CPKAR().icon());
    setModal(true);
    QFont dialogFont(QStringLiteral("MS Shell Dlg"), 8);
    setFont(dialogFont);
    // The units are derived from the dialog's font, so the font has to be set before this line.
    const platform::DialogUnits du(font());

    mixCapa_ = new QZSLE(this, this);
    mixCapa_->setObjectName(QStringLiteral("MIXCAPA"));
    // Lets the dialog see the field lose the focus, which is the moment EDITFOCUSCHANGE rewrites
    // the capacity.
    mixCapa_->installEventFilter(this);
    filterNumberTyping(mixCapa_, CHGALPHA2);
    if (lists) {
        parBir_ = new QComboBox(this);
        parBir_->setObjectName(QStringLiteral("CB_PARBIR"));
        parBir_->setEditable(false);
        agrBir_ = new QComboBox(this);
        agrBir_->setObjectName(QStringLiteral("CB_AGRBIR"));
        agrBir_->setEditable(false);
    }
    skAdi_ = new QLineEdit(this);
    skAdi_->setObjectName(QStringLiteral("SLE_SKADI"));
    kyAdi_ = new QLineEdit(this);
    kyAdi_->setObjectName(QStringLiteral("SLE_KYADI"));
    hazir_ = new QLineEdit(this);
    hazir_->setObjectName(QStringLiteral("SLE_HAZIR"));

    auto* values = new QGridLayout;
    values->setHorizontalSpacing(du.x(4));
    values->setVerticalSpacing(du.y(3));
    // The counter closes the gap when the unit rows are left out: the three names stand in rows 3
    // to 5 with the lists and in rows 1 to 3 without them.
    int row = 0;
    values->addWidget(fixedLabel(QStringLiteral("Mikser kapasitesi..:"), this), row, 0);
    values->addWidget(mixCapa_, row++, 1);
    if (lists) {
        values->addWidget(fixedLabel(QStringLiteral("Para birimi..:"), this), row, 0);
        values->addWidget(parBir_, row++, 1);
        values->addWidget(fixedLabel(QStringLiteral("Ağırlık birimi:"), this), row, 0);
        values->addWidget(agrBir_, row++, 1);
    }
    values->addWidget(fixedLabel(QStringLiteral("Şirket adı...:"), this), row, 0);
    values->addWidget(skAdi_, row++, 1, 1, 3);
    values->addWidget(fixedLabel(QStringLiteral("Karma      yem adı.....:"), this), row, 0);
    values->addWidget(kyAdi_, row++, 1, 1, 3);
    values->addWidget(fixedLabel(QStringLiteral("Hazırlayan.:"), this), row, 0);
    values->addWidget(hazir_, row, 1, 1, 3);
    mixCapa_->setMinimumWidth(du.x(50));

    rtipi_ = new QGroupBox(QStringLiteral("Tipi:"), this);
    rtipi_->setObjectName(QStringLiteral("RBG_RTIPI"));
    detay_ = new QRadioButton(QStringLiteral("Detay"), rtipi_);
    detay_->setObjectName(QStringLiteral("RB_DETAY"));
    detay_->setToolTip(QStringLiteral("Detay rapor al"));
    ozet_ = new QRadioButton(QStringLiteral("Özet"), rtipi_);
    ozet_->setObjectName(QStringLiteral("RB_OZET"));
    ozet_->setToolTip(QStringLiteral("Özet rapor al"));
    auto* typeLayout = new QHBoxLayout(rtipi_);
    typeLayout->addWidget(detay_);
    typeLayout->addWidget(ozet_);
    // Type and format have a group each, so checking a button releases only its partner and the
    // two choices stay independent. What ties them together is BUTTONCLICK.
    auto* typeGroup = new QButtonGroup(this);
    typeGroup->addButton(detay_);
    typeGroup->addButton(ozet_);

    fomati_ = new QGroupBox(QStringLiteral("Fotmatı:"), this);
    fomati_->setObjectName(QStringLiteral("RBG_FOMATI"));
    tekst_ = new QRadioButton(QStringLiteral("Tekst"), fomati_);
    tekst_->setObjectName(QStringLiteral("RB_TEKST"));
    tekst_->setToolTip(QStringLiteral("Tekst formatında rapor hazırla ve göster"));
    pdf_ = new QRadioButton(QStringLiteral("PDF"), fomati_);
    pdf_->setObjectName(QStringLiteral("RB_PDF"));
    pdf_->setToolTip(QStringLiteral("PDF formatında rapor  hazırla ve göster"));
    tekst_->setEnabled(false);
    pdf_->setEnabled(false);
    auto* formatLayout = new QHBoxLayout(fomati_);
    formatLayout->addWidget(tekst_);
    formatLayout->addWidget(pdf_);
    auto* formatGroup = new QButtonGroup(this);
    formatGroup->addButton(tekst_);
    formatGroup->addButton(pdf_);

    // clicked comes from the user's action and not from setChecked, so the setChecked calls in
    // BUTTONCLICK and POSTINIT do not call BUTTONCLICK again.
    for (QRadioButton* button : {detay_, ozet_, tekst_, pdf_})
        connect(button, &QRadioButton::clicked, this, [this, button] { BUTTONCLICK(button); });

    const OkCancelButtons pair = okCancelButtons(this, du.size(24, 22));
    ok_ = pair.ok;
    // Enter in an edit field presses the default button without moving the focus, so PBTAMAM can
    // run before any FocusOut has normalised the capacity.
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { PBTAMAM(); });
    cancel_ = pair.cancel;
    connect(cancel_, &QPushButton::clicked, this, [this] { PBIPTAL(); });

    // Edits and new selections of the user (not the filling of the controls) count as changes.
    connect(mixCapa_, &QLineEdit::textEdited, this, [this] {
        // The two flags live differently: capacityEdited_ marks text still to be normalised and is
        // cleared by EDITFOCUSCHANGE, while capacityTouched_ stays set so that valuesChanged still
        // knows of the edit.
        capacityEdited_ = true;
        capacityTouched_ = true;
    });
    connect(skAdi_, &QLineEdit::textEdited, this, [this] { companyTouched_ = true; });
    connect(kyAdi_, &QLineEdit::textEdited, this, [this] { feedNameTouched_ = true; });
    connect(hazir_, &QLineEdit::textEdited, this, [this] { preparerTouched_ = true; });
    if (lists) {
        // activated is also sent when the user picks the item that was already selected, so the
        // flag alone is no proof of a change; valuesChanged compares the texts as well.
        connect(parBir_, &QComboBox::activated, this, [this] { priceUnitTouched_ = true; });
        connect(agrBir_, &QComboBox::activated, this, [this] { weightUnitTouched_ = true; });
    }

    if (!lists) {
        // The multi-mix form: the two groups under the edits, the buttons on their right, one above
        // the other.
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(ok_);
        buttons->addWidget(cancel_);
        auto* below = new QHBoxLayout;
        below->addSpacing(du.x(44));
        below->addWidget(rtipi_);
        below->addWidget(fomati_);
        below->addStretch();
        below->addLayout(buttons);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(du.x(8), du.y(3), du.x(8), du.y(7));
        layout->addLayout(values);
        layout->addLayout(below);
        // expandedTo takes the larger width and the larger height separately, so the form never
        // starts smaller than its contents ask for.
        resize(du.size(244, 136).expandedTo(sizeHint()));
        return;
    }
    // The form with unit lists: the edits on the left take the spare width, and the groups stand
    // on the right above the buttons.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* side = new QVBoxLayout;
    side->addWidget(rtipi_);
    side->addWidget(fomati_);
    side->addStretch();
    side->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(du.x(7), du.y(7), du.x(7), du.y(7));
    layout->setSpacing(du.x(7));
    layout->addLayout(values, 1);
    layout->addLayout(side);
    resize(du.size(260, 122).expandedTo(sizeHint()));
}

// Filling goes through setText and setCurrentIndex, which send neither textEdited nor activated,
// so the touched flags stay as they were.
void KYPARMGIR_WIN::POSTINIT() {
    mixCapa_->setText(initial_.CMCAPAX);
    if (parBir_) {
        parBir_->addItems(priceUnits());
        selectItem(parBir_, initial_.CPBIRIX.trimmed());
        agrBir_->addItems(weightUnits());
        selectItem(agrBir_, initial_.CABIRIX.trimmed());
    }
    // A name longer than its field shows its beginning.
    skAdi_->setText(initial_.CSKADIX);
    kyAdi_->setText(initial_.CKYADIX);
    hazir_->setText(initial_.CHAZIRX);
    for (QLineEdit* name : {skAdi_, kyAdi_, hazir_}) name->setCursorPosition(0);
    // Always a full text report to start with; no earlier choice is remembered.
    detay_->setChecked(true);
    tekst_->setChecked(true);
    // setChecked sends no clicked, so BUTTONCLICK does not run here and the format buttons have to
    // be locked by hand to match "Detay".
    tekst_->setEnabled(false);
    pdf_->setEnabled(false);
    mixCapa_->setFocus();
}

QString KYPARMGIR_WIN::GETPARBIR() const { return parBir_ ? parBir_->currentText() : variant_.priceUnit; }

QString KYPARMGIR_WIN::GETAGIRBIR() const { return agrBir_ ? agrBir_->currentText() : variant_.weightUnit; }

// Keeps type and format consistent: a detail report exists only as text, so "Detay" selects
// "Tekst" and locks both format buttons, and "Özet" unlocks them. Choosing a format implies the
// summary type. After "Özet" and "PDF", a click on "Detay" therefore brings the form back to
// "Tekst".
void KYPARMGIR_WIN::BUTTONCLICK(QRadioButton* button) {
    if (button == detay_) {
        tekst_->setChecked(true);
        tekst_->setEnabled(false);
        pdf_->setEnabled(false);
    } else if (button == ozet_) {
        tekst_->setEnabled(true);
        pdf_->setEnabled(true);
    } else if (button == tekst_ || button == pdf_) {
        ozet_->setChecked(true);
    }
}

void KYPARMGIR_WIN::EDITFOCUSCHANGE() {
    if (!capacityEdited_) return;
    // A text that is no number as typed is left for the user to mend (confirming refuses it).
    if (!capacityReadable(mixCapa_->text())) return;
    // Cleared once the text is known to be readable, so a second call without new typing does
    // nothing. An unreadable text returns earlier and keeps the flag, which makes PBTAMAM check it
    // again.
    capacityEdited_ = false;
    // The comparison below uses the SDAYA form and not the raw text, so mere reformatting does not
    // count as a replacement. A typed 0 does count, because the default takes its place.
    const QString typed = SDAYA(mixCapa_->text(), 2);
    mixCapa_->setText(normalisedCapacity(mixCapa_->text()));
    capacityReplaced_ = mixCapa_->text() != typed;
}

bool KYPARMGIR_WIN::capacityReadable(const QString& text) {
    return numberFieldTextReadable(text, CHGALPHA2);
}

bool KYPARMGIR_WIN::eventFilter(QObject* watched, QEvent* event) {
    // Opening a popup such as the field's context menu also takes the focus, but the user is still
    // working in the field, so the text is left alone then.
    if (watched == mixCapa_ && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        EDITFOCUSCHANGE();
        // A replacement made as the focus moves on to another field stays in view; one made as "Tamam"
        // takes the focus has not been seen yet.
        if (QApplication::focusWidget() != ok_) capacityReplaced_ = false;
    }
    return QDialog::eventFilter(watched, event);
}

bool KYPARMGIR_WIN::valuesChanged() const {
    // Comparing texts is not enough, because the form may show something other than the stored
    // value: an unknown unit appears as the first of the list. Only a touched control counts, and
    // a touched one with its old text, such as "Kg" picked again over "Kg", does not.
    const auto differs = [](bool touched, const QString& now, const QString& stored) {
        return touched && now.trimmed() != stored.trimmed();
    };
    return differs(capacityTouched_, mixCapa_->text(), initial_.CMCAPAX) ||
           differs(priceUnitTouched_, GETPARBIR(), initial_.CPBIRIX) ||
           differs(weightUnitTouched_, GETAGIRBIR(), initial_.CABIRIX) ||
           differs(companyTouched_, exportedName(skAdi_->text()), initial_.CSKADIX) ||
           differs(feedNameTouched_, exportedName(kyAdi_->text()), initial_.CKYADIX) ||
           differs(preparerTouched_, exportedName(hazir_->text()), initial_.CHAZIRX);
}

// Copies the result members and not the controls; PBTAMAM has to fill them first.
KYPARMGIR_FIELDS KYPARMGIR_WIN::fields() const {
    KYPARMGIR_FIELDS f;
    f.CMCAPAX = CMCAPAX;
    f.CABIRIX = CABIRIX;
    f.CPBIRIX = CPBIRIX;
    f.CSKADIX = CSKADIX;
    f.CKYADIX = CKYADIX;
    f.CHAZIRX = CHAZIRX;
    f.NRTIPI = NRTIPI;
    f.NFORMAT = NFORMAT;
    return f;
}

void KYPARMGIR_WIN::PBTAMAM() {
    if (capacityEdited_) {
        // A changed capacity that cannot be read is refused, and one that the default replaces is shown
        // before it is used: the dialog stays open on the field either way.
        if (refuseUnreadableNumber(this, mixCapa_, CHGALPHA2)) return;
        // A capacity confirmed without leaving its field is normalised here, so no "," reaches the report.
        EDITFOCUSCHANGE();
    }
    if (capacityReplaced_) {
        // Cleared before returning, so the next confirmation goes through. For a typed 0 the first
        // press shows the default, selected for overtyping, and a second press without new typing
        // accepts it.
        capacityReplaced_ = false;
        mixCapa_->setFocus();
        mixCapa_->selectAll();
        return;
    }
    CMCAPAX = mixCapa_->text().trimmed();
    CPBIRIX = GETPARBIR();
    CABIRIX = GETAGIRBIR();
    CSKADIX = exportedName(skAdi_->text());
    CKYADIX = exportedName(kyAdi_->text());
    CHAZIRX = exportedName(hazir_->text());
    // Type 1 is the summary and 2 the detail report; format 1 is PDF and 2 text. PDF is taken only
    // together with the summary, so a detail report gives 2 and 2.
    NRTIPI = ozet_->isChecked() ? 1 : 2;
    NFORMAT = (NRTIPI == 1 && pdf_->isChecked()) ? 1 : 2;
    // The flag is only ever set here, never cleared. If it was set before the dialog opened, the
    // values are handed over even when the user changed nothing. fields() reads the members
    // assigned above, so this has to come after them.
    if (valuesChanged()) problem_.LPARMCHANGED = true;
    if (problem_.LPARMCHANGED) KYPARMGIR_ACCEPT(problem_, fields());
    done(1);
}

void KYPARMGIR_WIN::PBIPTAL() { done(0); }

// The fields serve as start values and as result. They are overwritten only when the dialog ends
// with 1, the code PBTAMAM gives; after a cancel the caller's values stand.
int KyParmGirDialogService::exec(QWidget* owner, ProblemModel& problem, KYPARMGIR_FIELDS& fields) {
    KYPARMGIR_WIN dialog(problem, owner, fields);
    if (dialog.exec() != 1) return 0;
    fields = dialog.fields();
    return 1;
}
