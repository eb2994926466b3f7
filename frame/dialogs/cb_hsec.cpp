/*
 * Asks the user which of several candidate names belongs to a given name, and hands back the
 * candidate's place in the caller's list. The candidates are shown sorted, so each carries its
 * original number through the sort; the combo box and pairs_ are filled in the same order and must
 * stay in step, because a row of one is used as an index into the other. Each button sets
 * nSelected_ and ends the dialog with its own code, which CbHsecMatcher::match translates into a
 * NameMatchAnswer.
 */
#include "frame/dialogs/cb_hsec.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/text/turkish_text.h"
#include "platform/cp1254_codec.h"
#include "platform/dialog_units.h"

namespace {

// Sort key of a name: its Turkish capitals as code-page bytes, so that the order is the code page's
// (Ç Ğ Ö Ü İ Ş after Z) and letter case does not count.
QByteArray sortKey(const QString& name) { return platform::Cp1254::encode(TRUPPERQZ(name)); }

}  // namespace

const QString CB_HSEC::CAPTION = QStringLiteral("Eşleştirme Diyaloğu");
const QString CB_HSEC::WARNINGTEXT = QStringLiteral(
    "\r\nMatris uyumsuzluğu olabilir!\r\nBu dosya için kaynağı <Veri Dosyası> olarak işaretleyiniz...");

CB_HSEC::CB_HSEC(QWidget* owner, const QString& name, const QStringList& candidates)
    : EnterMovesFocusDialog(owner), name_(name), candidates_(candidates) {
    // The widgets must exist before POSTINIT, which fills them from name_ and candidates_.
    build();
    POSTINIT();
}

// A missing argument is no error: value() then gives an empty QVariant, hence an empty name or an
// empty list.
CB_HSEC::CB_HSEC(QWidget* owner, const QVariantList& arguments)
    : CB_HSEC(owner, arguments.value(0).toString(), arguments.value(1).toStringList()) {}

QString CB_HSEC::promptText(const QString& name) {
    return name + QStringLiteral(" ->") + QChar(u'\r') + QStringLiteral("Eşini Seçiniz:");
}

// Numbers start at 1, which leaves 0 free for "nothing chosen". For the candidates "b", "Ç", "a"
// the pairs are (1, b), (2, Ç), (3, a), and the result is (3, a), (1, b), (2, Ç).
QList<QPair<quint32, QString>> CB_HSEC::sortedPairs(const QStringList& candidates) {
    QList<QPair<quint32, QString>> pairs;
    QList<QByteArray> keys;
    pairs.reserve(candidates.size());
    for (qsizetype i = 0; i < candidates.size(); ++i) pairs.append({quint32(i + 1), candidates.at(i)});
    for (const auto& pair : pairs) keys.append(sortKey(pair.second));
    QList<qsizetype> order(pairs.size());
    for (qsizetype i = 0; i < order.size(); ++i) order[i] = i;
    // Positions are sorted instead of the pairs, so each key is worked out once and keys[i] keeps
    // belonging to pairs[i]. The stable sort leaves names with equal keys in the caller's order.
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) { return keys[a] < keys[b]; });
    QList<QPair<quint32, QString>> sorted;
    sorted.reserve(pairs.size());
    for (qsizetype i : order) sorted.append(pairs[i]);
    return sorted;
}

void CB_HSEC::build() {
    setObjectName(QStringLiteral("CB_HSEC"));
    setWindowTitle(CAPTION);
    setWindowIcon(PVNKA27().icon());
    setModal(true);

    const platform::DialogUnits du;
    // Created in the order the focus moves: the list, "Tamam", "Altla", "İptal".
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("CB_HSEC"));
    combo_->setEditable(true);
    // Typed text must never become a new row, or the rows of the box would no longer match pairs_.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setMinimumWidth(du.x(108));
    combo_->setMaxVisibleItems(8);

    const QSize buttonSize = du.size(28, 26);
    ok_ = dialogIconButton(this, PVNOK2(), QStringLiteral("Tamam"), QStringLiteral("PBTAMAM"), buttonSize);
    skip_ = dialogIconButton(this, PVNATLA(), QStringLiteral("Altla"), QStringLiteral("PB_ATLA"), buttonSize);
    cancel_ = dialogIconButton(this, PVNIPTAL2(), QStringLiteral("İptal"), QStringLiteral("PBIPTAL"), buttonSize);
    connect(ok_, &QPushButton::clicked, this, [this] { PBTAMAM(); });
    connect(skip_, &QPushButton::clicked, this, [this] { PB_ATLA(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { PBIPTAL(); });

    prompt_ = new QLabel(this);
    prompt_->setObjectName(QStringLiteral("FT_BM_UN"));
    prompt_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    prompt_->setMinimumSize(du.size(84, 22));
    prompt_->setWordWrap(true);

    warning_ = new QLabel(this);
    warning_->setObjectName(QStringLiteral("FT_UYMSZ"));
    warning_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    warning_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 9));
    warning_->setWordWrap(true);
    warning_->setMinimumSize(du.size(204, 40));

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(du.y(3));
    buttons->addWidget(ok_);
    buttons->addWidget(skip_);
    buttons->addWidget(cancel_);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(du.x(8), du.y(3), du.x(8), du.y(6));
    grid->setHorizontalSpacing(du.x(8));
    grid->setVerticalSpacing(du.y(4));
    grid->addWidget(prompt_, 0, 0);
    grid->addWidget(combo_, 0, 1, Qt::AlignTop);
    grid->addWidget(warning_, 1, 0, 1, 2);
    // The button column spans both rows, so it stands beside the list as well as the warning.
    grid->addLayout(buttons, 0, 2, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    resize(du.size(257, 98).expandedTo(sizeHint()));
}

void CB_HSEC::POSTINIT() {
    warning_->setText(WARNINGTEXT);
    // The label breaks lines at line feeds only; the carriage return of the text is its line break.
    prompt_->setText(promptText(name_).replace(QChar(u'\r'), QChar(u'\n')));
    pairs_ = sortedPairs(candidates_);
    combo_->clear();
    for (const auto& pair : pairs_) combo_->addItem(pair.second);
    // Nothing is picked until the user picks.
    combo_->setCurrentIndex(-1);
    // The box is editable, so its text is emptied along with the selection; pickedPosition goes by
    // the text as well.
    combo_->setEditText(QString());
    combo_->setFocus();
}

int CB_HSEC::pickedPosition() const {
    const QString text = combo_->currentText();
    const int current = combo_->currentIndex();
    // The text is compared too because the user can edit it after picking a row, and the index may
    // still point at that row. Picking "abc" and changing it to "abd" must not count as "abc".
    if (current >= 0 && current < pairs_.size() && combo_->itemText(current) == text) return current;
    // A name typed out in full, exactly as listed, is as good as one picked.
    for (qsizetype i = 0; i < pairs_.size(); ++i)
        if (pairs_[i].second == text && !text.isEmpty()) return int(i);
    return -1;
}

void CB_HSEC::PBTAMAM() {
    nSelected_ = 0;
    const int picked = pickedPosition();
    // With no valid pick the dialog stays open and the focus returns to the list, so Chosen is
    // never reported without a number.
    if (picked < 0) {
        combo_->setFocus();
        return;
    }
    // Takes the number from before the sort, not the row: in the example above, picking the first
    // row, "a", gives 3.
    nSelected_ = pairs_[picked].first;
    done(Chosen);
}

void CB_HSEC::PBIPTAL() {
    nSelected_ = 0;
    done(Cancelled);
}

void CB_HSEC::PB_ATLA() {
    nSelected_ = 0;
    done(Skipped);
}

NameMatchAnswer CbHsecMatcher::match(const NameMatchRequest& request) {
    CB_HSEC dialog(request.owner, request.name, request.candidates);
    // An empty caption in the request keeps the dialog's own title.
    if (!request.caption.isEmpty()) dialog.setWindowTitle(request.caption);
    const int code = dialog.exec();
    NameMatchAnswer answer;
    switch (code) {
    case CB_HSEC::Chosen:
        answer.result = NameMatchAnswer::Chosen;
        // Back from the dialog's count from 1 to an index into request.candidates: 3 becomes 2. It
        // is filled in only for Chosen, so callers must look at result first.
        answer.selected = int(dialog.NSELECTED()) - 1;
        break;
    case CB_HSEC::Skipped:
        answer.result = NameMatchAnswer::Skip;
        break;
    // Takes in the cancel button and every other way the dialog can end, so an unexpected code is
    // never read as a choice.
    default:
        answer.result = NameMatchAnswer::Cancel;
        break;
    }
    return answer;
}
