/*
 * Offers the table's columns, less a fixed few, in an editable list and hands the chosen operation
 * and operand back to the caller. Each operation button ends in operation(), which settles text
 * still being edited, classifies it with NUMORFLD and closes with 1 and the three result fields
 * filled, or with 0 when the operand is empty. Input it cannot use keeps the dialog open with the
 * focus on the list. changed_ marks text typed since the last check, while settingText_ keeps the
 * dialog's own writes to the list from counting as typing.
 */
#include "shell/dialogs/colon_maths.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/text/messages.h"
#include "core/text/number_text.h"
#include "platform/dbf/dbf_table.h"
#include "platform/dialog_units.h"

namespace {

// Field positions in the table count from 1, so the loop runs up to and including fieldCount().
QStringList tableFieldNames(const platform::DbfTable& table) {
    QStringList names;
    for (int pos = 1; pos <= table.fieldCount(); ++pos) names.append(table.fieldName(pos));
    return names;
}

// The minus sign is not among them, so "-5" has one matching character of two and counts as mixed
// text.
const QString kNumberCharacters = QStringLiteral(".0123456789");

}  // namespace

const QString COLONMATHS::CAPTION = QStringLiteral("Kolon Aritmetiği");
const QString COLONMATHS::DESCRIPTION = QStringLiteral("Şeçili kolona dört işlem uygulanır.");
const QString COLONMATHS::ZERODIVISIONTEXT = QStringLiteral("Sıfıra bölme yapılamaz!");
const QStringList COLONMATHS::EXCLUDEDFIELDS = {QStringLiteral("KOD"), QStringLiteral("YM_ADI"),
                                                QStringLiteral("FIATI"), QStringLiteral("GRUBU")};

// The table is read only while its names are collected here; the dialog keeps the list of names
// and no reference to the table.
COLONMATHS::COLONMATHS(QWidget* owner, const QVariant& /*unused*/, const platform::DbfTable& server)
    : COLONMATHS(owner, tableFieldNames(server)) {}

// The names must be in place before POSTINIT loads them, and build() must have made the combo box
// that POSTINIT writes to.
COLONMATHS::COLONMATHS(QWidget* owner, const QStringList& tableFieldNames) : EnterMovesFocusDialog(owner) {
    fields_ = operandFields(tableFieldNames);
    build();
    POSTINIT();
}

// The comparison is exact, letter case included, so "KOD" is dropped while "Kod" would stay.
QStringList COLONMATHS::operandFields(const QStringList& tableFieldNames) {
    QStringList names;
    for (const QString& name : tableFieldNames)
        if (!EXCLUDEDFIELDS.contains(name)) names.append(name);
    return names;
}

void COLONMATHS::build() {
    setObjectName(QStringLiteral("COLONMATHS"));
    setWindowTitle(CAPTION);
    setAccessibleDescription(DESCRIPTION);
    setWhatsThis(DESCRIPTION);
    setWindowIcon(PVNKA27().icon());
    setModal(true);

    const platform::DialogUnits du;
    label_ = new QLabel(QStringLiteral("Seçili kolona uygulanacak değer:"), this);
    label_->setObjectName(QStringLiteral("FIXEDTEXT1"));
    label_->setWordWrap(true);
    label_->setMinimumSize(du.size(64, 22));

    combo_ = new QZCOMBOBOX(this);
    combo_->setObjectName(QStringLiteral("CBVALAP"));
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setMinimumWidth(du.x(66));
    // The filter sees the list lose the focus, which is when a changed operand is checked.
    combo_->installEventFilter(this);
    // Qt emits this signal for text set by code as well as for typing, so settingText_ decides
    // whether it counts as a change.
    connect(combo_, &QComboBox::editTextChanged, this, [this] {
        if (!settingText_) changed_ = true;
    });

    const QFont operationFont(QStringLiteral("MS Sans Serif"), 10);
    auto operationButton = [&](const QString& caption, const QString& tip, const QString& name) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setFont(operationFont);
        button->setAutoDefault(true);
        button->setFixedSize(du.size(26, 15));
        return button;
    };
    plus_ = operationButton(QStringLiteral("+"), QStringLiteral("Artı"), QStringLiteral("PBARTI"));
    minus_ = operationButton(QStringLiteral("--"), QStringLiteral("Eksi"), QStringLiteral("PBEKSI"));
    times_ = operationButton(QStringLiteral("*"), QStringLiteral("Çarpı"), QStringLiteral("PBCARPI"));
    divide_ = operationButton(QStringLiteral("/"), QStringLiteral("Bölü"), QStringLiteral("PBBOLU"));
    // The filter gets a mouse press before the button does and can keep it from becoming a click.
    for (QPushButton* b : {plus_, minus_, times_, divide_}) b->installEventFilter(this);
    connect(plus_, &QPushButton::clicked, this, [this] { PBARTI(); });
    connect(minus_, &QPushButton::clicked, this, [this] { PBEKSI(); });
    connect(times_, &QPushButton::clicked, this, [this] { PBCARPI(); });
    connect(divide_, &QPushButton::clicked, this, [this] { PBBOLU(); });

    cancel_ = dialogIconButton(this, PVNIPTAL2(), QStringLiteral("İptal"), QStringLiteral("PBIPTAL"), du.size(24, 22));
    cancel_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, [this] { PBIPTAL(); });

    auto* operandRow = new QHBoxLayout;
    operandRow->setSpacing(du.x(4));
    operandRow->addWidget(label_, 1);
    operandRow->addWidget(combo_, 0, Qt::AlignVCenter);

    auto* operationRow = new QHBoxLayout;
    operationRow->setSpacing(du.x(10));
    operationRow->addWidget(plus_);
    operationRow->addWidget(minus_);
    operationRow->addWidget(times_);
    operationRow->addWidget(divide_);
    operationRow->addStretch();

    auto* cancelRow = new QHBoxLayout;
    cancelRow->addStretch();
    cancelRow->addWidget(cancel_);
    cancelRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(du.x(8), du.y(3), du.x(8), du.y(5));
    layout->setSpacing(du.y(4));
    layout->addLayout(operandRow);
    layout->addLayout(operationRow);
    layout->addLayout(cancelRow);

    resize(du.size(152, 78).expandedTo(sizeHint()));
}

// Qt makes the first item current when items go into an empty combo box, so the index and the text
// are cleared after addItems; otherwise the first column would stand as the operand without having
// been chosen.
void COLONMATHS::POSTINIT() {
    settingText_ = true;
    combo_->clear();
    combo_->addItems(fields_);
    combo_->setCurrentIndex(-1);
    combo_->setEditText(QString());
    settingText_ = false;
    changed_ = false;
    combo_->setFocus();
}

// Column names are tried first, so a column called "12" would count as a column and not as a
// number. Otherwise the characters found in kNumberCharacters are counted against the length:
// "2.5" gives 3 of 3 and "N", "12A" gives 2 of 3 and "L", "XYZ" gives 0 and stays "U".
bool COLONMATHS::NUMORFLD() {
    const QString text = combo_->currentText().trimmed();
    if (text.isEmpty()) return false;
    CVTYPE = QStringLiteral("U");
    if (fields_.contains(text)) {
        CVTYPE = QStringLiteral("A");
    } else {
        qsizetype numeric = 0;
        for (QChar c : text)
            if (kNumberCharacters.contains(c)) ++numeric;
        if (numeric == text.size())
            CVTYPE = QStringLiteral("N");
        else if (numeric > 0)
            CVTYPE = QStringLiteral("L");
    }
    return CVTYPE == QStringLiteral("N") || CVTYPE == QStringLiteral("A");
}

// changed_ is cleared as well, so the rewritten text is not converted again when the focus next
// leaves the list.
void COLONMATHS::normaliseOperand() {
    settingText_ = true;
    combo_->setEditText(SDAYA(combo_->currentText(), 4));
    settingText_ = false;
    changed_ = false;
}

void COLONMATHS::EDITFOCUSCHANGE() {
    if (!changed_) return;
    changed_ = false;
    if (combo_->currentText().trimmed().isEmpty()) return;
    NUMORFLD();
    if (CVTYPE == QStringLiteral("N")) {
        normaliseOperand();
    } else if (CVTYPE == QStringLiteral("L")) {
        // CVTYPE stays "L" although the text has been rewritten; operation() reads it to see that
        // the press must stop here.
        normaliseOperand();
        combo_->setFocus();
        // The user is to see the number the text became: an operation button whose press took the
        // focus away does not go on to its click. The mark lasts only for the event that moved the
        // focus.
        focusBounced_ = true;
        QTimer::singleShot(0, this, [this] { focusBounced_ = false; });
    }
}

void COLONMATHS::operation(const QString& op) {
    // An operand still being typed (the button was pressed without the focus leaving the list first)
    // is treated as if the focus had left it; a mixed text is shown as the number it became.
    if (changed_) {
        EDITFOCUSCHANGE();
        if (CVTYPE == QStringLiteral("L")) return;
    }
    const QString text = combo_->currentText().trimmed();
    if (text.isEmpty()) {
        CVALUEX.clear();
        COPERAT.clear();
        CVTYPE = QStringLiteral("U");
        done(0);
        return;
    }
    // The text is classified afresh because normaliseOperand may have rewritten it since CVTYPE
    // was last set.
    if (!NUMORFLD()) {
        combo_->setFocus();
        return;
    }
    // Only a typed constant can be tested here: "0.0000" is refused for "/" but accepted for "*",
    // and a column operand passes whatever values it holds.
    if (op == QStringLiteral("/") && CVTYPE == QStringLiteral("N") && numberTextValue(text) == 0.0) {
        UYARI(this, ZERODIVISIONTEXT);
        combo_->setFocus();
        return;
    }
    CVALUEX = text;
    COPERAT = op;
    done(1);
}

// This ends through done() and not reject(), because reject() leads back here and would call
// itself without end.
void COLONMATHS::PBIPTAL() {
    COPERAT.clear();
    CVALUEX.clear();
    CVTYPE = QStringLiteral("U");
    done(0);
}

bool COLONMATHS::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && focusBounced_ &&
        (watched == plus_ || watched == minus_ || watched == times_ || watched == divide_)) {
        focusBounced_ = false;
        return true;
    }
    // Opening the drop-down list also takes the focus, with the popup reason, but the user is then
    // still choosing the operand. After the check the event goes on to the base class.
    if (watched == combo_ && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        EDITFOCUSCHANGE();
    }
    return EnterMovesFocusDialog::eventFilter(watched, event);
}
