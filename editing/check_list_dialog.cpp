/*
 * Runs the shared course of an add dialog: the user marks rows of a list, and the values of the
 * marked rows go to the subclass's addMarked(). "Ekle" and a "Yes" at the closing question both
 * add through gatherAndAdd(); after that the tables and the list server are closed, and finish()
 * hands NRESULT to QDialog. chkdeg_ decides whether the marks count at all, while ready_ and
 * finished_ tell the destructor whether tables are still to be closed.
 */
#include "editing/check_list_dialog.h"

#include <QLabel>

#include <algorithm>

#include "controls/icon_push_button.h"
#include "core/tables/reference_reader.h"
#include "editing/check_list.h"
#include "platform/grid/array_server.h"
#include "platform/grid/data_grid.h"
#include "platform/message_service.h"

void tellPassedOver(QWidget* owner, const QString& text, const QStringList& names) {
    if (names.isEmpty()) return;
    platform::MessageService::current().show(
        {owner, QStringLiteral("Bilgi..."), text, platform::mb::Ok | platform::mb::IconInformation, names});
}

CheckListAddDialog::CheckListAddDialog(QWidget* owner, const QString& question, const QString& markField,
                                       const QString& valueField)
    : QDialog(owner), question_(question), markField_(markField), valueField_(valueField) {}

CheckListAddDialog::~CheckListAddDialog() {
    // A ready dialog that is destroyed without having gone through finish() still has its tables
    // to close. The list grid can be used here because Qt deletes child widgets after this body
    // has run.
    if (ready_ && !finished_) SERVERCLOSE();
}

int CheckListAddDialog::exec() {
    if (!ready_) return 0;
    return QDialog::exec();
}

bool CheckListAddDialog::anyRowMarked() const {
    const platform::ArrayServer* s = list_ ? list_->server() : nullptr;
    return s && anyMarked(*s, markField_);
}

void CheckListAddDialog::gatherAndAdd() {
    NRESULT = 0;
    // With chkdeg_ down the marks are ignored and NRESULT stays 0, as it does when no row is
    // marked or addMarked() answers false. passedOver() describes the last addMarked(), so it is
    // asked after it.
    if (chkdeg_) {
        ACHOSEN.clear();
        if (platform::ArrayServer* s = list_ ? list_->server() : nullptr) {
            s->commit();
            ACHOSEN = markedValues(*s, markField_, valueField_);
        }
        if (!ACHOSEN.isEmpty() && addMarked()) {
            NRESULT = 1;
            tellPassedOver(this, passedOverText(), passedOver());
        }
    }
    CHKDEG(false);
}

void CheckListAddDialog::PBEKLE() {
    gatherAndAdd();
    SERVERCLOSE();
    finish();
}

bool CheckListAddDialog::SONKONT() {
    const platform::CloseAnswer answer = chkdeg_ && anyRowMarked()
                                             ? platform::askCloseQuestion(this, QStringLiteral("Uyarı..."), question_)
                                             : platform::CloseAnswer::DontSave;
    if (answer == platform::CloseAnswer::Stay) return false;  // the dialog stays with its marks
    NRESULT = 0;
    if (answer == platform::CloseAnswer::Save) gatherAndAdd();
    SERVERCLOSE();
    return true;
}

void CheckListAddDialog::PBIPTAL() {
    if (!SONKONT()) return;
    finish();
}

void CheckListAddDialog::SERVERCLOSE() {
    closeReferenceTables();
    if (platform::ArrayServer* s = list_ ? list_->server() : nullptr) s->close();
}

void CheckListAddDialog::finish() {
    finished_ = true;
    // NRESULT 1 equals QDialog::Accepted and 0 equals QDialog::Rejected. Calling reject() here
    // would lead back into PBIPTAL().
    done(int(NRESULT));
}

void CheckListAddDialog::buildButtons(const QRect& hsec, const QRect& hkaldir, const QRect& ekle, const QString& ekleTip,
                                      const QRect& iptal) {
    auto button = [](ICONPUSHBUTTON* b, const char* name, const QString& tip, const QRect& at) {
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setGeometry(at);
        // Qt makes push buttons in a dialog auto-default, so Enter could otherwise press one of
        // them.
        b->setAutoDefault(false);
        return b;
    };
    hsec_ = button(new HSECPUSHBUTTON(this, QStringLiteral("H. Seç ")), "PBHSEC", QStringLiteral("Hepsini seç"), hsec);
    hkaldir_ = button(new HKALPUSHBUTTON(this, QStringLiteral("H. Kaldır ")), "PBHKALDIR", QStringLiteral("Hepsini kaldır"),
                      hkaldir);
    ekle_ = button(new OKPUSHBUTTON(this, QStringLiteral("Ekle ")), "PBEKLE", ekleTip, ekle);
    iptal_ = button(new CANCELPUSHBUTTON(this, QStringLiteral("İptal ")), "PBIPTAL", QStringLiteral("İptal"), iptal);
    connect(hsec_, &QPushButton::clicked, this, [this] { PBHSEC(); });
    connect(hkaldir_, &QPushButton::clicked, this, [this] { PBHKALDIR(); });
    connect(ekle_, &QPushButton::clicked, this, [this] { PBEKLE(); });
    connect(iptal_, &QPushButton::clicked, this, [this] { PBIPTAL(); });
}

QLabel* CheckListAddDialog::buildHelpLine(const QString& text, const QRect& at) {
    help_ = new QLabel(text, this);
    help_->setObjectName(QStringLiteral("FT_ACIKLAMA"));
    help_->setAlignment(Qt::AlignCenter);
    help_->setGeometry(at);
    return help_;
}

void CheckListAddDialog::showEvent(QShowEvent* event) {
    // The dialog keeps the margin it had right of the buttons.
    int right = 0;
    for (ICONPUSHBUTTON* b : {hsec_, hkaldir_, ekle_, iptal_})
        if (b) right = std::max(right, b->geometry().right() + 1);
    // For a dialog 400 wide whose last button ends at 390 the margin is 10. If that button grows
    // by 15, it ends at 405 and the dialog becomes 415 wide. A second show finds the same margin
    // of 10 and changes nothing.
    const int margin = width() - right;
    for (ICONPUSHBUTTON* b : {hsec_, hkaldir_, ekle_, iptal_}) {
        if (!b) continue;
        b->resize(std::max(b->width(), b->wholeCaptionWidth()), b->height());
        right = std::max(right, b->geometry().right() + 1);
    }
    if (right + margin > width()) setFixedSize(right + margin, height());
    QDialog::showEvent(event);
}

void CheckListAddDialog::PBHSEC() {
    CHKDEG(true);
    if (list_) setAllMarks(*list_, markField_, true);
}

void CheckListAddDialog::PBHKALDIR() {
    // With the flag down, "Ekle" adds nothing and closing asks no question.
    CHKDEG(false);
    if (list_) setAllMarks(*list_, markField_, false);
}
