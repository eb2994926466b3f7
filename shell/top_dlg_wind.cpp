#include "shell/top_dlg_wind.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/program_state.h"
#include "core/text/messages.h"
#include "core/text/turkish_text.h"
#include "frame/logon_dialog.h"
#include "frame/user_table.h"
#include "platform/dialog_units.h"
#include "platform/message_service.h"

namespace {

const QColor kBackground(202, 202, 255);
// Light tints behind the two application choices and the identity group.
const QColor kProgramTint(204, 255, 255);
const QColor kBakimTint(255, 255, 204);
const QColor kKimlikTint(255, 221, 221);

void tint(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QPushButton* pictureButton(QWidget* owner, const ICON& icon, const QSize& size, const QString& tip) {
    auto* button = new QPushButton(owner);
    button->setIcon(icon.icon());
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(size);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TOP_DLG_WIND::TOP_DLG_WIND(QWidget* owner, const QString& lastUser) : QDialog(owner), lastUser_(lastUser) {
    setObjectName(QStringLiteral("Top_Dlg_Wind"));
    setWindowTitle(captionText());
    setWindowIcon(PVNKA27().icon());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    tint(this, kBackground);
    const platform::DialogUnits du;

    pbProgram_ = pictureButton(this, PVNKA27(), du.size(44, 37), QStringLiteral("Ruduva_Rir 2.7 programı"));
    pbProgram_->setObjectName(QStringLiteral("PBPROGRAM"));
    pbBakim_ = pictureButton(this, MAYMUNCUK(), du.size(44, 36), QStringLiteral("Ruduva_Rir 2.7 bakım uygulaması"));
    pbBakim_->setObjectName(QStringLiteral("PBBAKIM"));

    cbProgram_ = new QCheckBox(QStringLiteral("Yem Formülasyonu"), this);
    cbProgram_->setObjectName(QStringLiteral("CBPROGRAM"));
    cbProgram_->setFixedSize(du.size(84, 19));
    cbProgram_->setToolTip(QStringLiteral("E n düşük maliyetli karma yem formülasyon  programına geçiş"));
    tint(cbProgram_, kProgramTint);
    cbBakim_ = new QCheckBox(QStringLiteral("Bakım Uygulaması"), this);
    cbBakim_->setObjectName(QStringLiteral("CBBAKIM"));
    cbBakim_->setFixedSize(du.size(84, 18));
    cbBakim_->setToolTip(QStringLiteral("Bakım uygulamasına geçiş"));
    tint(cbBakim_, kBakimTint);

    gbKimlik_ = new QGroupBox(QStringLiteral("Kimlik Denetimi:"), this);
    gbKimlik_->setObjectName(QStringLiteral("GBKIMLIK"));
    gbKimlik_->setMinimumSize(du.size(192, 71));
    tint(gbKimlik_, kKimlikTint);

    auto* ftUser = new QLabel(QStringLiteral("Kullanıcı Adı:"), gbKimlik_);
    ftUser->setObjectName(QStringLiteral("FTUSER"));
    ftUser->setMinimumSize(du.size(44, 13));
    tint(ftUser, kBackground);
    cbUser_ = new QComboBox(gbKimlik_);
    cbUser_->setObjectName(QStringLiteral("CBUSER"));
    cbUser_->setEditable(false);
    cbUser_->setFixedWidth(du.x(80));
    cbUser_->setToolTip(QStringLiteral("Kullanıcı adı seçimi"));
    auto* ftParola = new QLabel(QStringLiteral("Parola:"), gbKimlik_);
    ftParola->setObjectName(QStringLiteral("FTPAROLA"));
    ftParola->setMinimumSize(du.size(28, 13));
    ftParola->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tint(ftParola, kBackground);
    password_ = new QLineEdit(gbKimlik_);
    password_->setObjectName(QStringLiteral("SLEPASWORD"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setFixedWidth(du.x(80));
    password_->setToolTip(QStringLiteral("Parola girişi"));
    locked_ = new QLabel(gbKimlik_);
    locked_->setObjectName(QStringLiteral("LOCKEDBMP"));
    locked_->setPixmap(loginui::lockPixmap(true));
    locked_->setFixedSize(du.size(24, 22).expandedTo(QSize(32, 32)));
    unlocked_ = new QLabel(gbKimlik_);
    unlocked_->setObjectName(QStringLiteral("UNLOCKEDBMP"));
    unlocked_->setPixmap(loginui::lockPixmap(false));
    unlocked_->setFixedSize(locked_->size());

    auto* kimlik = new QGridLayout(gbKimlik_);
    kimlik->addWidget(ftUser, 0, 0, Qt::AlignRight);
    kimlik->addWidget(cbUser_, 0, 1);
    kimlik->addWidget(ftParola, 1, 0, Qt::AlignRight);
    kimlik->addWidget(password_, 1, 1);
    kimlik->addWidget(locked_, 0, 2, 2, 1, Qt::AlignCenter);
    kimlik->addWidget(unlocked_, 0, 2, 2, 1, Qt::AlignCenter);

    pbTamam_ = dialogIconButton(this, PVNOK2(), QStringLiteral("Tamam"), QStringLiteral("PBTAMAM"), du.size(28, 22));
    pbTamam_->setDefault(true);
    pbExit_ = dialogIconButton(this, PVNIPTAL2(), QStringLiteral("Çıkış"), QStringLiteral("PBEXIT"), du.size(28, 22));
    pbExit_->setAutoDefault(false);

    auto* choices = new QGridLayout;
    choices->addWidget(pbProgram_, 0, 0);
    choices->addWidget(cbProgram_, 0, 1, Qt::AlignBottom);
    choices->addWidget(pbBakim_, 1, 0);
    choices->addWidget(cbBakim_, 1, 1, Qt::AlignTop);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pbTamam_);
    buttons->addWidget(pbExit_);
    auto* main = new QGridLayout(this);
    main->addLayout(choices, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    main->addWidget(gbKimlik_, 1, 1);
    main->addLayout(buttons, 1, 2);
    main->setColumnStretch(0, 1);
    setMinimumSize(du.size(384, 196));

    // Tab order: the choices, then user, password and the two buttons.
    setTabOrder(pbProgram_, cbProgram_);
    setTabOrder(cbProgram_, pbBakim_);
    setTabOrder(pbBakim_, cbBakim_);
    setTabOrder(cbBakim_, cbUser_);
    setTabOrder(cbUser_, password_);
    setTabOrder(password_, pbTamam_);
    setTabOrder(pbTamam_, pbExit_);

    for (QAbstractButton* b : {static_cast<QAbstractButton*>(pbProgram_), static_cast<QAbstractButton*>(pbBakim_),
                               static_cast<QAbstractButton*>(cbProgram_), static_cast<QAbstractButton*>(cbBakim_)})
        connect(b, &QAbstractButton::clicked, this, [this, b] { BUTTONCLICK(b); });
    connect(cbUser_, &QComboBox::currentIndexChanged, this, [this] { LISTBOXSELECT(); });
    connect(pbTamam_, &QPushButton::clicked, this, [this] { PBTAMAM(); });
    connect(pbExit_, &QPushButton::clicked, this, [this] { PBEXIT(); });
    password_->installEventFilter(this);

    POSTINIT();
}

TOP_DLG_WIND::~TOP_DLG_WIND() { closeTable(); }

bool TOP_DLG_WIND::lockedShown() const { return !locked_->isHidden() && unlocked_->isHidden(); }

void TOP_DLG_WIND::showLock(bool locked) {
    locked_->setVisible(locked);
    unlocked_->setVisible(!locked);
}

void TOP_DLG_WIND::closeTable() {
    if (server_) server_->close();
    server_.reset();
}

void TOP_DLG_WIND::POSTINIT() {
    showLock(true);
    cbProgram_->setChecked(true);
    cbBakim_->setChecked(false);

    server_ = std::make_unique<KSERVER>();
    if (!server_->isOpen()) UYARI(this, usertable::kCaption, usertable::kCannotOpen);
    const QStringList names = server_->userNames();
    {
        const QSignalBlocker block(cbUser_);
        cbUser_->addItems(names);
        cbUser_->setCurrentIndex(-1);
    }
    if (lastUser_.isEmpty()) {
        {
            const QSignalBlocker block(cbUser_);
            cbUser_->setCurrentIndex(names.isEmpty() ? -1 : 0);
        }
        server_->goTop();
        if (!server_->seekUser(cbUser_->currentText())) {
            platform::MessageService::current().show({this, QStringLiteral("Uyarı..."),
                                                      QStringLiteral("Kullanıcı bulunamadı!"),
                                                      platform::mb::Ok | platform::mb::IconInformation});
        } else {
            password_->setFocus();
        }
    } else {
        // The last user is selected again; his password is asked for again on every pass.
        const QSignalBlocker block(cbUser_);
        const int at = cbUser_->findText(lastUser_, Qt::MatchExactly | Qt::MatchCaseSensitive);
        cbUser_->setCurrentIndex(at);
        if (at >= 0) {
            server_->seekUser(lastUser_);
            password_->setFocus();
        }
    }
}

void TOP_DLG_WIND::BUTTONCLICK(QWidget* control) {
    const bool program = control == cbProgram_ || control == pbProgram_;
    cbProgram_->setChecked(program);
    cbBakim_->setChecked(!program);
    if (password_->text().isEmpty()) password_->setFocus();
}

void TOP_DLG_WIND::LISTBOXSELECT() {
    if (!server_) return;
    server_->goTop();
    if (server_->seekUser(cbUser_->currentText().trimmed()) && password_->text().isEmpty()) password_->setFocus();
}

void TOP_DLG_WIND::PBTAMAM() {
    if (password_->text().isEmpty()) {
        password_->setFocus();
        return;
    }
    const QString name = TRUPPERQZ(cbUser_->currentText().trimmed());
    // Only the selected user's own record is looked at.
    bool ok = false;
    if (server_ && server_->isOpen() && !name.isEmpty()) {
        server_->goTop();
        ok = server_->seekUser(name) && server_->checkPassword(password_->text());
    }
    LOGONOK = ok;
    showLock(!ok);
    if (!ok && attempts_ < 3) {
        ERRMESS(this, QString(), QStringLiteral("Geçersiz parola!"));
        ++attempts_;
        // The field is left empty: a second "Tamam" must not send anything typed before.
        password_->clear();
        password_->setFocus();
        return;
    }
    if (ok) LOGONID = name;
    done(cbProgram_->isChecked() ? 1 : 2);
}

void TOP_DLG_WIND::PBEXIT() { done(0); }

void TOP_DLG_WIND::done(int result) {
    closeTable();
    // The typed password is not kept once the dialog has ended.
    password_->clear();
    QDialog::done(result);
}

bool TOP_DLG_WIND::eventFilter(QObject* watched, QEvent* event) {
    if (watched == password_ && loginui::isConfirmKey(event)) {
        // Enter in the password field confirms, whichever button is the dialog's default at the moment.
        PBTAMAM();
        return true;
    }
    if (watched == password_ && event->type() == QEvent::FocusIn && password_->text().isEmpty()) {
        balloon_ = QStringLiteral("Parolayı giriniz!");
        loginui::showBalloon(password_, balloon_);
    }
    return QDialog::eventFilter(watched, event);
}

ApplicationChoice TopDlgWindSelection::choose(const QString& lastUser) {
    TOP_DLG_WIND dialog(nullptr, lastUser);
    ApplicationChoice choice;
    choice.result = dialog.exec();
    choice.LOGONOK = dialog.LOGONOK;
    choice.LOGONID = dialog.LOGONID;
    if (choice.result != 1 && choice.result != 2) choice.LOGONOK = false;
    return choice;
}
