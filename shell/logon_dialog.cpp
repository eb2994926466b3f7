#include "shell/logon_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/text/messages.h"
#include "core/text/turkish_text.h"
#include "platform/dialog_units.h"
#include "shell/top_dlg_wind.h"
#include "shell/user_table.h"

namespace loginui {

void upperCaseAsTyped(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = TRUPPERQZ(text);
        if (upper == text) return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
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
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == name_) {
            balloon_ = QStringLiteral("Kullanıcı adını giriniz!");
            loginui::showBalloon(name_, balloon_);
        } else if (watched == password_) {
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

void LOGONDIALOG::PBTAMAM() {
    {
        KSERVER server;
        if (!server.isOpen()) {
            UYARI(this, usertable::kCaption, usertable::kCannotOpen);
            LOGONOK = false;
        } else if (server.seekUser(name_->text())) {
            LOGONOK = server.checkPassword(password_->text());
            LOGONID = LOGONOK ? server.KULL_ID() : QString();
        } else {
            LOGONOK = false;
        }
        server.close();
    }
    if (!LOGONOK && counter_ < 3) {
        if (!name_->text().isEmpty()) ERRMESS(this, QString(), QStringLiteral("Geçersiz giriş!"));
        ++counter_;
        name_->clear();
        password_->clear();
        name_->setFocus();
        return;
    }
    done(1);
}

void LOGONDIALOG::PBIPTAL() {
    LOGONOK = false;
    LOGONID.clear();
    done(0);
}

void LOGONDIALOG::reject() { PBIPTAL(); }

void LOGONDIALOG::done(int result) {
    // The typed password is not kept once the dialog has ended.
    password_->clear();
    QDialog::done(result);
}
