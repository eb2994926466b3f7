/*
 * Shows that long work is running while that work keeps the main thread busy, by handling waiting
 * events at chosen moments instead of running a modal loop. The solver holds an ActAlertProgress,
 * made by ShellSolverUi, and calls its ITERATION on each pass; the events handled there let a
 * click on the stop button raise the flag that LDURDUR then reports. Nothing interrupts the solver
 * itself: it stops only by reading that flag. Both dialogs refuse close requests, so their
 * creators decide when they go.
 */
#include "frame/dialogs/act_alert.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/gui/icons.h"
#include "platform/dialog_units.h"

namespace {

// Caption bar without system menu and close box.
constexpr Qt::WindowFlags kNoteFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// The text colour of the busy note.
const QColor kNoteTextColour(0x00, 0x00, 0x80);

QFont dialogFont(const QString& family, int points, bool bold) {
    QFont font(family, points);
    font.setBold(bold);
    return font;
}

}  // namespace

const QString ACTALERT::CAPTION = QStringLiteral("Hesaplar yapılıyor! Lütfen bekleyiniz...");
const QString ACTALERT::PREPARINGTEXT = QStringLiteral("Hazırlanıyor...");
const QString ACTALERT::ITERATIONTEXT = QStringLiteral("iterasyon: ");

ACTALERT::ACTALERT(QWidget* owner, const QString& caption, bool systemMenu, bool stopIcon)
    : QDialog(owner, systemMenu ? kNoteFlags | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint : kNoteFlags) {
    setObjectName(QStringLiteral("ACTALERT"));
    setWindowTitle(caption);
    setWindowIcon(PVNKA27().icon());
    // The rest of the program waits for the solve: only this dialog takes input while it is shown.
    setWindowModality(Qt::ApplicationModal);

    const platform::DialogUnits du;
    text_ = new QLabel(PREPARINGTEXT, this);
    text_->setObjectName(QStringLiteral("FT_BASLIK"));
    text_->setAlignment(Qt::AlignCenter);
    text_->setFont(dialogFont(QStringLiteral("Microsoft Sans Serif"), 10, true));
    text_->setMinimumSize(du.size(80, 19));

    stop_ = new QPushButton(QStringLiteral("Durdur"), this);
    stop_->setObjectName(QStringLiteral("PBDURDUR"));
    stop_->setMinimumSize(du.size(55, 15));
    if (stopIcon) {
        // The icon replaces the text, so the word moves to the tip and the minimum size changes
        // from the wide text button to a nearly square one.
        stop_->setText(QString());
        stop_->setIcon(NOUP().icon());
        stop_->setToolTip(QStringLiteral("Durdur"));
        stop_->setMinimumSize(du.size(24, 21));
    }
    connect(stop_, &QPushButton::clicked, this, [this] { PBDURDUR(); });

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(stop_);
    buttonRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(du.x(4), du.y(3), du.x(4), du.y(3));
    layout->setSpacing(du.y(3));
    layout->addWidget(text_);
    layout->addLayout(buttonRow);

    resize(du.size(243, 45).expandedTo(sizeHint()));
    POSTINIT();
}

// Resets the count only; a stop request already raised and the text on show stay as they are.
void ACTALERT::POSTINIT() { count_ = 0; }

// The text is set before the events run, so the new number can be painted in the same call. The
// answer is true even after a stop request; callers learn of that through LDURDUR.
bool ACTALERT::ITERATION() {
    ++count_;
    text_->setText(ITERATIONTEXT + QString::number(count_));
    YIELD();
    return true;
}

// Clicks are delivered in here, so PBDURDUR and other handlers may run before this returns, in the
// middle of the caller's step.
void ACTALERT::YIELD() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void ACTALERT::PBDURDUR() { lDurdur_ = true; }

// The base class is not called, since QDialog::reject would hide the dialog while the solve still
// runs.
void ACTALERT::reject() { PBDURDUR(); }

void ACTALERT::closeEvent(QCloseEvent* event) {
    // The solver destroys the dialog itself; a close request is taken as a stop request.
    event->ignore();
    PBDURDUR();
}

const QString ALERT::CAPTION = QStringLiteral("İşlem Mesajı...");
const QString ALERT::DEFAULTTEXT = QStringLiteral("İşlemler yürütülüyor. Lütfen bekleyiniz...");

ALERT::ALERT(QWidget* owner) : QDialog(owner, kNoteFlags) {
    setObjectName(QStringLiteral("ALERT"));
    setWindowTitle(CAPTION);
    setWindowIcon(MAYMUNCUK().icon());

    const platform::DialogUnits du;
    text_ = new QLabel(DEFAULTTEXT, this);
    text_->setObjectName(QStringLiteral("FIXEDTEXT1"));
    text_->setAlignment(Qt::AlignCenter);
    text_->setFont(dialogFont(QStringLiteral("Microsoft Sans Serif"), 11, false));
    text_->setMinimumSize(du.size(196, 14));
    // Changes a copy of the label's palette, so only the text colour differs and the other colours
    // stay.
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, kNoteTextColour);
    text_->setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(du.x(12), du.y(3), du.x(12), du.y(3));
    layout->addWidget(text_);

    resize(du.size(225, 29).expandedTo(sizeHint()));
}

QString ALERT::AMESS(const QString& text) {
    text_->setText(text);
    return text;
}

QString ALERT::message() const { return text_->text(); }

void ALERT::showNote() {
    show();
    raise();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void ALERT::closeEvent(QCloseEvent* event) {
    // Only the code that showed the note closes it.
    event->ignore();
}

ActAlertProgress::ActAlertProgress(QWidget* owner, const QString& caption, bool systemMenu, bool stopIcon)
    : dialog_(new ACTALERT(owner, caption, systemMenu, stopIcon)) {}

// Covers a solve that leaves early without calling close(); after an explicit close() this does
// nothing.
ActAlertProgress::~ActAlertProgress() { close(); }

void ActAlertProgress::show() {
    if (!dialog_) return;
    dialog_->show();
    dialog_->raise();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The pointer turns null by itself when the dialog is destroyed with its owner, and the answer is
// then false: a solve whose dialog has gone runs on as if not stopped.
bool ActAlertProgress::LDURDUR() const { return dialog_ && dialog_->LDURDUR(); }

void ActAlertProgress::ITERATION() {
    if (dialog_) {
        dialog_->ITERATION();
    } else {
        // Even without a dialog the waiting events are handled, so the program's windows go on
        // being painted during the solve.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void ActAlertProgress::close() {
    if (!dialog_) return;
    ACTALERT* dialog = dialog_.data();
    // The member is emptied before the dialog is hidden and deleted, so a call arriving meanwhile,
    // or a second close(), finds nothing to act on. The dialog is hidden with hide() because its
    // closeEvent turns a close request into a stop request.
    dialog_.clear();
    dialog->hide();
    delete dialog;
}

std::unique_ptr<SolverProgress> ShellSolverUi::createProgress(QWidget* owner) {
    return std::make_unique<ActAlertProgress>(owner, caption_, systemMenu_, stopIcon_);
}

bool ShellSolverUi::showStatusMessage(QWidget* owner, const QString& text) {
    // Climbs from the owner through its parents; a main window without a status bar is passed over
    // and the search goes on above it.
    for (QWidget* w = owner; w; w = w->parentWidget()) {
        auto* window = qobject_cast<QMainWindow*>(w);
        if (!window) continue;
        // Looks for an existing bar, since QMainWindow::statusBar() would create one where there
        // is none. Only direct children count, so a bar belonging to some nested widget is not
        // taken.
        if (auto* bar = window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            bar->showMessage(text);
            return true;
        }
    }
    return false;
}
