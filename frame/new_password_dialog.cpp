/*
 * Lets a user change his own name and password, or add another account, once his current password
 * has been checked against the user table. POSTINIT() opens the table and remembers the user's
 * record; the table stays open until closeTable(), which runs on every way out. The visible lock
 * picture is itself the state of the proof: showLock() sets it, lockedShown() reads it, and a
 * successful prove() opens it. The event filter enforces the order of the fields as the focus
 * moves, and PBTAMAM() checks everything again before it writes.
 */
#include "frame/new_password_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/program_state.h"
#include "core/text/messages.h"
#include "core/text/turkish_text.h"
#include "frame/logon_dialog.h"
#include "frame/password_hash.h"
#include "frame/user_table.h"
#include "platform/dialog_units.h"
#include "platform/message_service.h"

namespace {

QLabel* fixedText(QWidget* owner, const char* name, const QString& text, QSize size) {
    auto* label = new QLabel(text, owner);
    label->setObjectName(QLatin1String(name));
    label->setMinimumSize(size);
    return label;
}

// Also makes the user name field: with `secret` false the text stays readable.
QLineEdit* passwordEdit(NEWPASSWORDDIALOG* owner, const char* name, const QString& description, int width, bool secret) {
    auto* e = new QZSLE(owner, owner);
    e->setObjectName(QLatin1String(name));
    e->setFixedWidth(width);
    e->setStatusTip(description);
    e->setAccessibleDescription(description);
    if (secret) e->setEchoMode(QLineEdit::Password);
    return e;
}

}  // namespace

NEWPASSWORDDIALOG::NEWPASSWORDDIALOG(QWidget* owner, const QVariantList& extra, const QString& currentUser)
    : QDialog(owner), currentUser_(currentUser.isEmpty() ? programState().CLASTUSER : currentUser) {
    setObjectName(QStringLiteral("NewPasswordDialog"));
    setWindowTitle(QStringLiteral("Kullanıcı Adı ve Parola Değişimi"));
    setWindowIcon(PVNKA27().icon());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const platform::DialogUnits du;

    auto* t1 = fixedText(this, "THEFIXEDTEXT1", QStringLiteral("Mevcut parolayı gir.....:"), du.size(73, 12));
    current_ = passwordEdit(this, "CURRENTPASSWORDSLE", QStringLiteral("Aktif parolayı gir"), du.x(75), true);
    auto* t2 = fixedText(this, "THEFIXEDTEXT2", QStringLiteral("Yeni parola gir............:"), du.size(73, 11));
    newPassword_ = passwordEdit(this, "NEWPASSWORDSLE", QStringLiteral("Yeni kullanıcı parolasını gir"), du.x(111), true);
    loginui::upperCaseAsTyped(newPassword_);
    auto* t3 = fixedText(this, "THEFIXEDTEXT3", QStringLiteral("Yeni parolayı tekrar gir:"), du.size(73, 11));
    retype_ = passwordEdit(this, "RETYPEPASSWORDSLE", QStringLiteral("Yeni kullanıcı parolasını tekrar gir"), du.x(111), true);
    loginui::upperCaseAsTyped(retype_);
    newUser_ = passwordEdit(this, "SLENEWUSER", QStringLiteral("Yeni kullanıcı adını gir"), du.x(111), false);
    auto* t4 = fixedText(this, "FIXEDTEXT3", QStringLiteral("Yeni kullanıcı adı gir....:"), du.size(72, 11));

    const OkCancelButtons pair = okCancelButtons(this, du.size(24, 22));
    pbTamam_ = pair.ok;
    pbTamam_->setDefault(true);
    pbIptal_ = pair.cancel;
    // Keeps "Tamam" the default button even while this one has the focus.
    pbIptal_->setAutoDefault(false);

    locked_ = new QLabel(this);
    locked_->setObjectName(QStringLiteral("LOCKEDBMP"));
    locked_->setPixmap(loginui::lockPixmap(true));
    // Never smaller than the 32 x 32 picture, which would otherwise be cut off where the dialog
    // units come out small.
    locked_->setFixedSize(du.size(20, 19).expandedTo(QSize(32, 32)));
    unlocked_ = new QLabel(this);
    unlocked_->setObjectName(QStringLiteral("UNLOCKEDBMP"));
    unlocked_->setPixmap(loginui::lockPixmap(false));
    unlocked_->setFixedSize(locked_->size());

    auto* grid = new QGridLayout(this);
    grid->addWidget(t1, 0, 0);
    grid->addWidget(current_, 0, 1, Qt::AlignLeft);
    grid->addWidget(locked_, 0, 2, Qt::AlignCenter);
    // Both pictures share one grid cell; showLock() shows one and hides the other, so the layout
    // does not shift.
    grid->addWidget(unlocked_, 0, 2, Qt::AlignCenter);
    grid->addWidget(t2, 1, 0);
    grid->addWidget(newPassword_, 1, 1);
    grid->addWidget(pbTamam_, 1, 2, Qt::AlignCenter);
    grid->addWidget(t3, 2, 0);
    grid->addWidget(retype_, 2, 1);
    grid->addWidget(pbIptal_, 2, 2, Qt::AlignCenter);
    grid->addWidget(t4, 3, 0);
    grid->addWidget(newUser_, 3, 1);
    setMinimumSize(du.size(236, 84));

    setTabOrder(current_, newPassword_);
    setTabOrder(newPassword_, retype_);
    setTabOrder(retype_, newUser_);
    setTabOrder(newUser_, pbTamam_);
    setTabOrder(pbTamam_, pbIptal_);

    connect(pbTamam_, &QPushButton::clicked, this, [this] { PBTAMAM(); });
    connect(pbIptal_, &QPushButton::clicked, this, [this] { PBIPTAL(); });
    // Any change of the current password withdraws an earlier proof.
    connect(current_, &QLineEdit::textEdited, this, [this] { showLock(true); });
    // Installed before POSTINIT() and on all four fields, since the filter is what sends the user
    // back to a field he has skipped.
    for (QLineEdit* e : {current_, newPassword_, retype_, newUser_}) e->installEventFilter(this);

    // Needs the edits and both lock labels, so it runs after they have been built.
    POSTINIT(extra);
}

// The edits are child widgets, deleted only later by the base class, so closeTable() can still
// clear them here.
NEWPASSWORDDIALOG::~NEWPASSWORDDIALOG() { closeTable(); }

// `extra` is read by position, and missing entries are allowed: {addCaption(), true} sets the
// caption and turns add mode on, while an empty list keeps the constructor's caption and changes
// the logged-in user.
void NEWPASSWORDDIALOG::POSTINIT(const QVariantList& extra) {
    addMode_ = false;
    if (!extra.isEmpty() && !extra.at(0).toString().isEmpty()) setWindowTitle(extra.at(0).toString());
    server_ = std::make_unique<KSERVER>();
    if (!server_->isOpen()) UYARI(this, usertable::kCaption, usertable::kCannotOpen);
    if (extra.size() > 1 && extra.at(1).toBool()) addMode_ = true;
    // With 0, for a user who is not in the table, prove() fails every time and the lock stays
    // closed.
    userRecord_ = server_->seekUser(currentUser_) ? server_->recNo() : 0;
    current_->clear();
    newPassword_->clear();
    retype_->clear();
    showLock(true);
}

// Asks isHidden() and not isVisible(): a child counts as invisible until its dialog is on the
// screen, while the hidden flag is already right when showLock() has run in the constructor.
bool NEWPASSWORDDIALOG::lockedShown() const { return !locked_->isHidden() && unlocked_->isHidden(); }

void NEWPASSWORDDIALOG::showLock(bool locked) {
    locked_->setVisible(locked);
    unlocked_->setVisible(!locked);
}

// The fields are cleared and the tip is shown here directly, because no FocusIn arrives when the
// current password already has the focus. Otherwise setFocus() triggers the filter, which does the
// same once more.
void NEWPASSWORDDIALOG::startOver() {
    showLock(true);
    for (QLineEdit* e : {current_, newPassword_, retype_, newUser_}) e->clear();
    balloon_ = QStringLiteral("Mevcut parolayı giriniz!");
    loginui::showBalloon(current_, balloon_);
    if (!current_->hasFocus()) current_->setFocus();
}

bool NEWPASSWORDDIALOG::prove() {
    // Without an open table, a known record or any text there is nothing to compare, so the answer
    // is false without asking the table.
    if (!server_ || !server_->isOpen() || userRecord_ == 0 || current_->text().trimmed().isEmpty()) return false;
    // checkPassword() follows the move to the logged-in user's record, so the proof is made
    // against his own account, in add mode too.
    if (!server_->goTo(userRecord_) || !server_->checkPassword(current_->text())) return false;
    showLock(false);
    return true;
}

void NEWPASSWORDDIALOG::info(const QString& text) {
    platform::MessageService::current().show(
        {this, QStringLiteral("Uyarı..."), text, platform::mb::Ok | platform::mb::IconInformation});
}

// Each field demands that the one before it is filled, and setFocus() brings the next FocusIn at
// once, so the rules chain. Clicking the user name in an empty dialog goes to the retype field,
// from there to the new password and on to the current password, which shows its tip.
bool NEWPASSWORDDIALOG::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn) return QDialog::eventFilter(watched, event);
    if (watched == current_) {
        // Coming back to the current password always starts over.
        showLock(true);
        for (QLineEdit* e : {current_, newPassword_, retype_, newUser_}) e->clear();
        balloon_ = QStringLiteral("Mevcut parolayı giriniz!");
        loginui::showBalloon(current_, balloon_);
    } else if (watched == newPassword_) {
        if (current_->text().isEmpty()) {
            current_->setFocus();
        } else if (lockedShown() && !prove()) {
            startOver();
        } else {
            balloon_ = QStringLiteral("Yeni parolayı giriniz!");
            loginui::showBalloon(newPassword_, balloon_);
        }
    } else if (watched == retype_) {
        if (newPassword_->text().isEmpty()) {
            newPassword_->setFocus();
        } else {
            balloon_ = QStringLiteral("Yeni parolayı tekrar giriniz!");
            loginui::showBalloon(retype_, balloon_);
            // With the lock closed the focus goes to the current password, whose branch above
            // empties all fields.
            if (lockedShown()) current_->setFocus();
        }
    } else if (watched == newUser_) {
        if (retype_->text().isEmpty()) {
            retype_->setFocus();
        } else {
            balloon_ = QStringLiteral("Yeni kullanıcı adı giriniz!");
            loginui::showBalloon(newUser_, balloon_);
            if (lockedShown()) current_->setFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The checks follow the order of the fields, and the first one that fails puts the focus where the
// user must go on. Pressed with only a correct current password typed in, it opens the lock, finds
// the new password empty and moves there, so confirming also serves as a step forward.
void NEWPASSWORDDIALOG::PBTAMAM() {
    if (lockedShown() && !prove()) {
        startOver();
        return;
    }
    const QString password = passwordhash::normalize(newPassword_->text());
    if (password.isEmpty()) {
        newPassword_->setFocus();
        return;
    }
    // Both entries are compared in their normalized form, and the length below is measured on it
    // too; writeAccount() is handed the text as typed.
    if (password != passwordhash::normalize(retype_->text())) {
        newPassword_->setFocus();
        return;
    }
    if (password.size() > passwordhash::kMaxTypedLength) {
        info(newpassword::kTooLong);
        newPassword_->setFocus();
        return;
    }
    // This field has no upperCaseAsTyped(), so the name gets its Turkish capitals only here: " ali
    // " becomes "ALİ". The length check and the write both use this form.
    const QString name = TRUPPERQZ(newUser_->text().trimmed());
    if (name.isEmpty()) {
        // In add mode an empty name only moves the focus, without a message.
        if (!addMode_) info(newpassword::kNameEmpty);
        newUser_->setFocus();
        return;
    }
    if (name.size() > passwordhash::kMaxTypedLength) {
        info(newpassword::kTooLong);
        newUser_->setFocus();
        return;
    }
    // The name is checked again, and the account written, under the table's lock: another program may
    // have added the same name since this dialog was opened.
    switch (server_->writeAccount(addMode_ ? 0 : userRecord_, name, newPassword_->text())) {
    case usertable::AccountWrite::Written:
        break;
    case usertable::AccountWrite::NameTaken:
        info(newpassword::kNameTaken);
        newUser_->setFocus();
        return;
    case usertable::AccountWrite::Failed:
        ERRMESS(this, QString(), addMode_ ? usertable::kAppendFailed : usertable::kWriteFailed);
        return;
    }
    written_ = true;
    // accept() comes back through done(), which calls closeTable() a second time; that finds no
    // server and only clears empty fields.
    closeTable();
    accept();
}

void NEWPASSWORDDIALOG::PBIPTAL() {
    closeTable();
    QDialog::done(0);
}

// Brings Escape and the close box to the same end as "İptal".
void NEWPASSWORDDIALOG::reject() { PBIPTAL(); }

void NEWPASSWORDDIALOG::done(int result) {
    closeTable();
    QDialog::done(result);
}

// May be called repeatedly. Once server_ is gone prove() can only fail, so the dialog needs
// POSTINIT() before it can be used again.
void NEWPASSWORDDIALOG::closeTable() {
    if (server_) server_->close();
    server_.reset();
    // Nothing typed here outlives the dialog's work.
    if (current_) {
        const QSignalBlocker block(this);
        // The new user name is left out, so it can still be read through SLENEWUSER() after the
        // dialog has ended.
        for (QLineEdit* e : {current_, newPassword_, retype_}) e->clear();
    }
}
