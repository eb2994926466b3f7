/*
 * Runs the login dialog and holds the loginui helpers, which the password change dialog also uses.
 * The event filter leads the user from the name to the password with balloon tips, and PBTAMAM()
 * checks the pair against the user table. Each press of "Tamam" opens a KSERVER of its own and
 * closes it again, so the table is not held open between tries. The outcome is left in LOGONOK and
 * LOGONID, and both PBTAMAM() and PBIPTAL() end the dialog through done(), which wipes the typed
 * password.
 */
#include "frame/logon_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/text/messages.h"
#include "core/text/turkish_text.h"
#include "frame/user_table.h"
#include "platform/dialog_units.h"

namespace loginui {

void upperCaseAsTyped(QLineEdit* edit) {
    // textEdited comes only from the user's own typing, so the setText() below does not call this
    // handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = TRUPPERQZ(text);
        if (upper == text) return;
        // setText() puts the cursor at the end; without restoring it, a letter typed in the middle
        // of the text would throw the user to the end.
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}


QPixmap lockPixmap(bool locked) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body = locked ? QColor(0xb0, 0x30, 0x20) : QColor(0x20, 0x90, 0x30);
    // Shackle: closed it stands on both sides of the body; open its right leg is lifted and swung out.
    QPen shackle(QColor(0x60, 0x60, 0x60), 3.5);
    p.setPen(shackle);
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    if (locked) {
        path.moveTo(9, 16);
        path.lineTo(9, 10);
        // The half circle starts at the left leg (9, 10) and runs clockwise over the top to (23,
        // 10), where the right leg goes down.
        path.arcTo(QRectF(9, 3, 14, 14), 180, -180);
        path.lineTo(23, 16);
    } else {
        path.moveTo(9, 16);
        path.lineTo(9, 7);
        path.arcTo(QRectF(9, 0, 14, 14), 180, -180);
        // The right leg stops at y = 9, six pixels above the body's top edge at 15, which is what
        // makes the lock look open.
        path.lineTo(23, 9);
    }
    p.drawPath(path);
    p.setPen(QPen(body.darker(150), 1));
    p.setBrush(body);
    // Drawn after the shackle so that the body covers the leg ends, which reach down to y = 16.
    p.drawRoundedRect(QRectF(5, 15, 22, 15), 2, 2);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(16, 21), 2.2, 2.2);
    p.drawRect(QRectF(15.2, 21, 1.6, 5));
    return pixmap;
}

bool isConfirmKey(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The Enter key of the number pad carries KeypadModifier, so that flag is dropped before
    // asking for no modifiers; Shift+Enter still does not count.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
}

void showBalloon(QWidget* edit, const QString& text) {
    if (!edit) return;
    QToolTip::showText(edit->mapToGlobal(QPoint(edit->width() / 2, edit->height())), text, edit);
}

}  // namespace loginui

LOGONDIALOG::LOGONDIALOG(QWidget* owner, const QVariant& extra) : QDialog(owner) {
    setObjectName(QStringLiteral("LogonDialog"));
    setWindowTitle(QStringLiteral("Giriş"));
    setWindowIcon(PSWICO().icon());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const platform::DialogUnits du;

    auto* text1 = new QLabel(QStringLiteral("Kullanıcı adı:"), this);
    text1->setObjectName(QStringLiteral("THEFIXEDTEXT1"));
    text1->setMinimumSize(du.size(43, 11));
    name_ = new QZSLE(this, this);
    name_->setObjectName(QStringLiteral("NAME"));
    name_->setFixedWidth(du.x(92));
    auto* text2 = new QLabel(QStringLiteral("Parola.........:"), this);
    text2->setObjectName(QStringLiteral("THEFIXEDTEXT2"));
    text2->setMinimumSize(du.size(44, 11));
    password_ = new QZSLE(this, this);
    password_->setObjectName(QStringLiteral("PASSWORD"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setFixedWidth(du.x(92));
    loginui::upperCaseAsTyped(password_);

    const OkCancelButtons pair = okCancelButtons(this, du.size(24, 22));
    pbTamam_ = pair.ok;
    pbTamam_->setDefault(true);
    pbIptal_ = pair.cancel;
    // An auto-default button becomes the default while it has the focus; switched off, "Tamam"
    // stays the one that Enter presses.
    pbIptal_->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(text1, 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(pbTamam_, 0, 2);
    grid->addWidget(text2, 1, 0);
    grid->addWidget(password_, 1, 1);
    grid->addWidget(pbIptal_, 1, 2);
    setMinimumSize(du.size(185, 57));

    setTabOrder(name_, password_);
    setTabOrder(password_, pbTamam_);
    setTabOrder(pbTamam_, pbIptal_);

    connect(pbTamam_, &QPushButton::clicked, this, [this] { PBTAMAM(); });
    connect(pbIptal_, &QPushButton::clicked, this, [this] { PBIPTAL(); });
    name_->installEventFilter(this);
    password_->installEventFilter(this);

    // Comes last because it replaces the caption set above and starts the count of tries.
    POSTINIT(extra);
}

void LOGONDIALOG::POSTINIT(const QVariant& extra) {
    const QString caption = extra.toString();
    if (!caption.isEmpty()) setWindowTitle(caption);
    LOGONOK = false;
    LOGONID.clear();
    counter_ = 1;
}

bool LOGONDIALOG::eventFilter(QObject* watched, QEvent* event) {
    if (watched == password_ && loginui::isConfirmKey(event)) {
        // Enter in the password field confirms, whichever button is the dialog's default at the moment.
        PBTAMAM();
        // The key is consumed here; passed on, it could also press the default button and use up a
        // second try.
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == name_) {
            balloon_ = QStringLiteral("Kullanıcı adını giriniz!");
            loginui::showBalloon(name_, balloon_);
        } else if (watched == password_) {
            // A password without a name is of no use, so the focus goes back to the name field,
            // whose own FocusIn then shows the tip.
            if (name_->text().isEmpty()) {
                name_->setFocus();
            } else {
                balloon_ = QStringLiteral("Parolayı giriniz!");
                loginui::showBalloon(password_, balloon_);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A table that cannot be opened, an unknown name and a wrong password all count as a failed try.
// Failures one and two raise counter_ to 2 and 3 and let the user try again; at the third,
// counter_ < 3 no longer holds and the dialog ends with LOGONOK false.
void LOGONDIALOG::PBTAMAM() {
    {
        KSERVER server;
        if (!server.isOpen()) {
            UYARI(this, usertable::kCaption, usertable::kCannotOpen);
            LOGONOK = false;
        } else if (server.seekUser(name_->text())) {
            LOGONOK = server.checkPassword(password_->text());
            // Taken from the record found, not from the typed text, so the caller gets the name as
            // it is stored.
            LOGONID = LOGONOK ? server.KULL_ID() : QString();
        } else {
            LOGONOK = false;
        }
        server.close();
    }
    if (!LOGONOK && counter_ < 3) {
        // With an empty name the try is counted without an error box.
        if (!name_->text().isEmpty()) ERRMESS(this, QString(), QStringLiteral("Geçersiz giriş!"));
        ++counter_;
        name_->clear();
        password_->clear();
        name_->setFocus();
        return;
    }
    // Reached on success and after the third failure alike, so the result 1 says only that the
    // dialog was not cancelled.
    done(1);
}

void LOGONDIALOG::PBIPTAL() {
    LOGONOK = false;
    LOGONID.clear();
    done(0);
}

// QDialog calls this for Escape and the close box, so these also clear LOGONOK and LOGONID.
void LOGONDIALOG::reject() { PBIPTAL(); }

void LOGONDIALOG::done(int result) {
    // The typed password is not kept once the dialog has ended.
    password_->clear();
    QDialog::done(result);
}
