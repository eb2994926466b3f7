/*
 * Turns message-box requests into Qt dialogs and translates the pressed button back into the mb
 * answer numbers. Callers reach a service through current(), which gives the installed one or a
 * shared Qt default. A request without detail lines becomes a QMessageBox, one with them the grid
 * dialog of detailsMessageBox, and a pressed button goes through answerFor. rejectAnswer holds the
 * rule for a box closed without a button, shared by the details dialog and the scripted service so
 * that tests get the same answer. install and ScopedMessageService both change the one pointer
 * g_messages.
 */
#include "platform/message_service.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace platform {
namespace {

// Null means that no service is installed and current() falls back to the Qt one.
MessageService* g_messages = nullptr;

// Looks at the low four bits alone: kind 0x24 (YesNo with the question icon) gives 4, so Yes and
// No. A number outside the known sets gets a lone Ok, so the box can still be answered.
QMessageBox::StandardButtons buttonsFor(int kind) {
    switch (mb::buttonsOf(kind)) {
    case mb::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case mb::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case mb::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case mb::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case mb::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon iconFor(int kind) {
    switch (mb::iconOf(kind)) {
    case mb::IconStop: return QMessageBox::Critical;
    case mb::IconQuestion: return QMessageBox::Question;
    case mb::IconExclamation: return QMessageBox::Warning;
    case mb::IconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The picture QMessageBox shows beside its text for the box's icon kind, from the style of the dialog.
QPixmap standardIconFor(int kind, const QWidget* dialog) {
    // Left unset here because each case below either sets it or returns an empty pixmap, which the
    // caller takes as "no icon".
    QStyle::StandardPixmap pixmap;
    switch (mb::iconOf(kind)) {
    case mb::IconStop: pixmap = QStyle::SP_MessageBoxCritical; break;
    case mb::IconQuestion: pixmap = QStyle::SP_MessageBoxQuestion; break;
    case mb::IconExclamation: pixmap = QStyle::SP_MessageBoxWarning; break;
    case mb::IconInformation: pixmap = QStyle::SP_MessageBoxInformation; break;
    default: return {};
    }
    QStyle* style = dialog->style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, dialog);
    // The size is in logical pixels; the device pixel ratio lets a high-density screen get a
    // picture with more pixels at the same size.
    return style->standardIcon(pixmap, nullptr, dialog).pixmap(QSize(size, size), dialog->devicePixelRatioF());
}

// The second button of a box in the Windows order (Yes No Cancel, Ok Cancel, Abort Retry Ignore...).
QMessageBox::StandardButton secondButtonOf(int kind) {
    switch (mb::buttonsOf(kind)) {
    case mb::YesNo:
    case mb::YesNoCancel: return QMessageBox::No;
    case mb::AbortRetryIgnore: return QMessageBox::Retry;
    case mb::OkCancel:
    case mb::RetryCancel: return QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

// The part of a box's text that the request selects as the box opens: the keyboard's focus on `label` and that
// part selected in it once the box `box` shows (QDialog gives its focus at the show before this), so that Ctrl+C
// copies it at once.
class SelectionOnShow : public QObject {
public:
    // The box is the parent of this object, so the filter is deleted with the box and needs no
    // other owner.
    SelectionOnShow(QWidget* box, QLabel* label, int at, int length)
        : QObject(box), label_(label), at_(at), length_(length) {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            label_->setFocus(Qt::OtherFocusReason);
            label_->setSelection(at_, length_);
        }
        // The event is only observed; returning true would keep the box from handling its own
        // show.
        return false;
    }

private:
    QLabel* label_;
    int at_, length_;
};

// Where the request selects a part of its text and `label` shows that text: the selection made as the box shows.
void selectOnShow(QWidget* box, QLabel* label, const MessageBoxRequest& request) {
    // A null label is accepted, since the caller's search for one inside QMessageBox may find
    // nothing.
    if (!label || !request.selectableText || request.selectedText.isEmpty()) return;
    const qsizetype at = request.text.indexOf(request.selectedText);
    if (at < 0) return;
    // Plain text keeps positions in the label equal to positions in the string; markup would shift
    // them. For "Type ABC here" with "ABC" selected, the selection starts at 5 with length 3.
    label->setTextFormat(Qt::PlainText);
    new SelectionOnShow(box, label, int(at), int(request.selectedText.size()));
}

int answerFor(int button) {
    switch (button) {
    case QMessageBox::Ok: return mb::IdOk;
    case QMessageBox::Cancel: return mb::IdCancel;
    case QMessageBox::Abort: return mb::IdAbort;
    case QMessageBox::Retry: return mb::IdRetry;
    case QMessageBox::Ignore: return mb::IdIgnore;
    case QMessageBox::Yes: return mb::IdYes;
    case QMessageBox::No: return mb::IdNo;
    // A result that matches no listed button counts as a cancel.
    default: return mb::IdCancel;
    }
}

}  // namespace

MessageService& MessageService::current() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static QtMessageService qtService;
    return g_messages ? *g_messages : qtService;
}

// The service must outlive its installation, as current() hands it out by reference.
void MessageService::install(MessageService* service) { g_messages = service; }

// The order of the checks matters: EscapeCancels wins over everything, then the details dialog's
// rule, then the button set. A plain Yes/No request gives IdNo, the same with detail lines
// IdCancel, and with EscapeCancels IdCancel either way.
int rejectAnswer(const MessageBoxRequest& request) {
    if (mb::escapeCancels(request.kind)) return mb::IdCancel;
    const int buttons = mb::buttonsOf(request.kind);
    if (!request.details.isEmpty()) return buttons == mb::Ok ? mb::IdOk : mb::IdCancel;
    switch (buttons) {
    case mb::Ok: return mb::IdOk;
    case mb::YesNo: return mb::IdNo;
    case mb::AbortRetryIgnore: return mb::IdAbort;
    default: return mb::IdCancel;
    }
}

int askYesNo(QWidget* owner, const QString& caption, const QString& text, int icon) {
    return MessageService::current().show({owner, caption, text, mb::YesNo | icon});
}

CloseAnswer askCloseQuestion(QWidget* owner, const QString& caption, const QString& text) {
    // IdCancel, which EscapeCancels yields for a box closed without a button, falls to the default
    // and becomes Stay, so only an explicit No leads to DontSave.
    switch (MessageService::current().show({owner, caption, text, mb::YesNo | mb::IconQuestion | mb::EscapeCancels})) {
    case mb::IdYes: return CloseAnswer::Save;
    case mb::IdNo: return CloseAnswer::DontSave;
    default: return CloseAnswer::Stay;
    }
}

std::unique_ptr<QDialog> detailsMessageBox(const MessageBoxRequest& request) {
    auto dialog = std::make_unique<QDialog>(request.owner);
    dialog->setWindowTitle(request.caption);
    auto* layout = new QGridLayout(dialog.get());
    const QPixmap icon = standardIconFor(request.kind, dialog.get());
    if (!icon.isNull()) {
        auto* iconLabel = new QLabel(dialog.get());
        iconLabel->setPixmap(icon);
        iconLabel->setAlignment(Qt::AlignTop);
        // Spans the rows of the text and the list, so that both line up to the right of the icon.
        layout->addWidget(iconLabel, 0, 0, 2, 1);
    }
    auto* text = new QLabel(request.text, dialog.get());
    text->setObjectName(QStringLiteral("text"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(request.selectableText ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                                         : Qt::TextSelectableByMouse);
    selectOnShow(dialog.get(), text, request);
    layout->addWidget(text, 0, 1);
    auto* list = new QPlainTextEdit(dialog.get());
    list->setObjectName(QStringLiteral("details"));
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setPlainText(request.details.join(QLatin1Char('\n')));
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (const QString& line : request.details) widest = std::max(widest, metrics.horizontalAdvance(line));
    // The frame and the document margin count on both sides, plus 4 spare pixels: a frame of 1 and
    // a margin of 4 give 2 * 5 + 4 = 14.
    const int margins = 2 * (list->frameWidth() + int(list->document()->documentMargin())) + 4;
    const int rows = std::min<int>(int(request.details.size()), kDetailLinesShown);
    // The width fits the longest line and a scroll bar, up to 720 pixels; longer lines scroll, as
    // wrapping is off. With a line spacing of 16 and margins of 14, three lines ask for a height
    // of 62, and the maximum set below is 12 * 16 + 14 = 206.
    list->setMinimumSize(std::min(widest + margins + list->verticalScrollBar()->sizeHint().width(), 720),
                         rows * metrics.lineSpacing() + margins);
    list->setMaximumHeight(kDetailLinesShown * metrics.lineSpacing() + margins);
    layout->addWidget(list, 1, 1);
    // The cast through int works because QMessageBox and QDialogButtonBox give their standard
    // buttons the same values.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::StandardButtons(int(buttonsFor(request.kind))), dialog.get());
    if (mb::defaultButtonOf(request.kind) == 2)
        if (QPushButton* second = buttons->button(QDialogButtonBox::StandardButton(int(secondButtonOf(request.kind)))))
            second->setDefault(true);
    // The lambda needs a plain pointer, since the unique_ptr is handed to the caller while the
    // connection lives on.
    QDialog* d = dialog.get();
    // Ends the dialog with the value of the button itself, not just accepted or rejected, so that
    // show() can tell Retry from Ignore.
    QObject::connect(buttons, &QDialogButtonBox::clicked, d,
                     [d, buttons](QAbstractButton* b) { d->done(int(buttons->standardButton(b))); });
    layout->addWidget(buttons, 2, 0, 1, 2);
    return dialog;
}

int QtMessageService::show(const MessageBoxRequest& request) {
    if (!request.details.isEmpty()) {
        const std::unique_ptr<QDialog> box = detailsMessageBox(request);
        // Escape and the title bar's close button reject the dialog, which gives 0; no button in
        // the box has that value.
        const int button = box->exec();
        if (button == 0) return rejectAnswer(request);  // closed without a button
        return answerFor(button);
    }
    QMessageBox box(iconFor(request.kind), request.caption, request.text, buttonsFor(request.kind),
                    request.owner);
    if (mb::defaultButtonOf(request.kind) == 2) box.setDefaultButton(secondButtonOf(request.kind));
    if (request.selectableText) box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // This is the object name Qt gives the text label inside QMessageBox. If it is not found, the
    // box simply opens without a selection.
    selectOnShow(&box, box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), request);
    if (mb::escapeCancels(request.kind) && !box.button(QMessageBox::Cancel)) {
        // The box takes Escape and its close button for the button Qt makes its escape button; a hidden
        // Cancel is that button, and the buttons shown stay the request's.
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        // A child hidden explicitly stays hidden when its parent is shown.
        cancel->hide();
        box.setEscapeButton(cancel);
    }
    return answerFor(box.exec());
}

// The system beep has no pitch or length, so both arguments are ignored; the offscreen platform
// stays silent.
void QtMessageService::tone(int, int) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) QApplication::beep();
}

int ScriptedMessageService::show(const MessageBoxRequest& request) {
    // Recorded before the answer is chosen, so a box that gets the default answer is in the list
    // too.
    shown.append(request);
    if (!answers_.empty()) {
        const int id = answers_.front();
        answers_.pop_front();
        // The escape marker is resolved against the request now being shown, since its answer
        // depends on that box's kind and details.
        return id == kEscape ? rejectAnswer(request) : id;
    }
    switch (mb::buttonsOf(request.kind)) {
    case mb::Ok: return mb::IdOk;
    case mb::YesNo: return mb::IdNo;
    default: return mb::IdCancel;
    }
}

void ScriptedMessageService::tone(int frequencyHz, int duration) { tones.append({frequencyHz, duration}); }

void ScriptedMessageService::clear() {
    shown.clear();
    tones.clear();
    answers_.clear();
}

// Scopes may nest if they end in reverse order, as each puts back the pointer it found.
ScopedMessageService::ScopedMessageService(MessageService* service) : previous_(g_messages) {
    g_messages = service;
}

ScopedMessageService::~ScopedMessageService() { g_messages = previous_; }

}  // namespace platform
