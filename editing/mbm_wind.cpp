/*
 * Asks for one number in a small modal dialog and hands it back as text in CTXTVAL, with the
 * dialog result telling whether to take it. The constructor builds the widgets and connections
 * first and fills them afterwards, so the fill has to undo the trace it leaves in the edit
 * tracking. Two marks run side by side: the line edit's own modified mark, cleared by each
 * setText, says whether the text still needs normalising, while edited_ stays set until the dialog
 * is filled again. Leaving the edit and confirming share one normalising step.
 */
#include "editing/mbm_wind.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/gui/number_field_typing.h"
#include "core/text/number_text.h"
#include "platform/dialog_units.h"

const QString MBM_WIND::CAPTION = QStringLiteral("Makro BM Yeni Değer Girişi");

MBM_WIND::MBM_WIND(QWidget* owner, const QString& prompt, const QString& value)
    : EnterMovesFocusDialog(owner), prompt_text_(prompt), value_(value) {
    build();
    POSTINIT();
}

MBM_WIND::MBM_WIND(QWidget* owner, const QVariantList& arguments)
    : MBM_WIND(owner, arguments.value(0).toString(), arguments.value(1).toString()) {}

QString MBM_WIND::promptText(const QString& feedstuff, const QString& nutrient) {
    return feedstuff.trimmed() + QStringLiteral("->") + nutrient.trimmed() + QStringLiteral(" Değerini Giriniz:");
}

void MBM_WIND::build() {
    setObjectName(QStringLiteral("MBM_WIND"));
    setWindowTitle(CAPTION);
    setWindowIcon(PVNKA27().icon());
    setModal(true);

    const platform::DialogUnits du;
    prompt_ = new QLabel(this);
    prompt_->setObjectName(QStringLiteral("FIXEDTEXT1"));
    prompt_->setFont(QFont(QStringLiteral("Arial"), 10));
    prompt_->setWordWrap(true);
    prompt_->setMinimumSize(du.size(159, 18));

    edit_ = new QZSLE(this, this);
    edit_->setObjectName(QStringLiteral("MBM_EDIT"));
    edit_->setMinimumWidth(du.x(49));
    edit_->installEventFilter(this);
    // Connected before POSTINIT fills the edit, so the handler also fires for the initial text;
    // POSTINIT has to reset edited_ after its setText.
    connect(edit_, &QLineEdit::textChanged, this, [this] { edited_ = true; });
    filterNumberTyping(edit_, CHGALPHA1);

    const OkCancelButtons pair = okCancelButtons(this, du.size(24, 22));
    ok_ = pair.ok;
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { PBTAMAM(); });

    cancel_ = pair.cancel;
    connect(cancel_, &QPushButton::clicked, this, [this] { PBIPTAL(); });

    auto* valueRow = new QHBoxLayout;
    valueRow->setSpacing(du.x(5));
    valueRow->addWidget(prompt_, 1);
    valueRow->addWidget(edit_, 0, Qt::AlignTop);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(du.x(4));
    buttonRow->addStretch();
    buttonRow->addWidget(ok_);
    buttonRow->addWidget(cancel_);
    buttonRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(du.x(4), du.y(11), du.x(4), du.y(5));
    layout->setSpacing(du.y(4));
    layout->addLayout(valueRow);
    layout->addLayout(buttonRow);

    resize(du.size(221, 60).expandedTo(sizeHint()));
}

void MBM_WIND::POSTINIT() {
    prompt_->setText(prompt_text_);
    edit_->setText(value_);  // leaves the edit unmodified
    CTXTVAL = value_;
    edited_ = false;  // filling the edit is no edit
    edit_->setFocus();
}

void MBM_WIND::EDITFOCUSCHANGE() {
    // A text that is no number as typed is left for the user to mend ("Tamam" refuses it).
    if (!edit_->isModified() || !numberFieldTextReadable(edit_->text(), CHGALPHA1)) return;
    edit_->setText(SDAYA(edit_->text(), 4));  // also clears the modified mark
}

void MBM_WIND::PBTAMAM() {
    // A refused text returns before anything is stored: the dialog stays open and CTXTVAL keeps
    // the caller's value.
    if (refuseUnreadableNumber(this, edit_, CHGALPHA1)) return;
    // A change confirmed without leaving the edit is normalised here.
    EDITFOCUSCHANGE();
    if (rule_ == ConfirmRule::AsTyped) {
        CTXTVAL = edit_->text();
        done(1);
        return;
    }
    // Under ChangedValue a typed zero ends like a cancel, with result 0 and CTXTVAL untouched.
    const QString text = edit_->text().trimmed();
    // A value passed in right-aligned never equals the trimmed text: retyping it counts as new.
    if (!edited_ || numberTextValue(text) == 0.0 || text == value_) {
        done(0);
        return;
    }
    CTXTVAL = text;
    done(1);
}

void MBM_WIND::PBIPTAL() { done(0); }

// A popup such as the edit's context menu takes the focus only for a while, so that loss
// normalises nothing; the modified mark stays set and the next other focus loss or the
// confirmation catches up. The event is only watched here and still goes on to the base class.
bool MBM_WIND::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        EDITFOCUSCHANGE();
    }
    return EnterMovesFocusDialog::eventFilter(watched, event);
}
