#pragma once
// The plain login dialog of the multi-mix program: a user name typed in, a password, three tries.
// The caller reads LOGONOK (the dialog's result does not tell success) and LOGONID, the stored user
// name padded to the field's 20 characters.
#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include "core/gui/control_subclasses.h"

class QEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class LOGONDIALOG : public QDialog, public PBIPTALOwner {
    Q_OBJECT
public:
    // A non-empty text as `extra` replaces the caption "Giriş".
    explicit LOGONDIALOG(QWidget* owner = nullptr, const QVariant& extra = QVariant());

    bool LOGONOK = false;
    QString LOGONID;

    // The try being made (1 to 3).
    int attempt() const { return counter_; }
    QString balloonTip() const { return balloon_; }

    void POSTINIT(const QVariant& extra);
    void PBTAMAM();
    void PBIPTAL() override;

    QLineEdit* NAME() const { return name_; }
    QLineEdit* PASSWORD() const { return password_; }
    QPushButton* PBTAMAMBUTTON() const { return pbTamam_; }
    QPushButton* PBIPTALBUTTON() const { return pbIptal_; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    quint16 counter_ = 1;
    QString balloon_;
    QLineEdit* name_ = nullptr;
    QLineEdit* password_ = nullptr;
    QPushButton* pbTamam_ = nullptr;
    QPushButton* pbIptal_ = nullptr;
};

namespace loginui {
// The lock pictures of the login dialogs (32 x 32): a closed padlock, or an open one.
QPixmap lockPixmap(bool locked);
// An Enter or Return key press without modifiers: the key that confirms a login.
bool isConfirmKey(QEvent* event);
// Shows a balloon tip (no title, no icon) under an edit.
void showBalloon(QWidget* edit, const QString& text);
// Makes an edit show its letters in Turkish capitals as they are typed (the cursor stays in place).
void upperCaseAsTyped(QLineEdit* edit);
}  // namespace loginui
