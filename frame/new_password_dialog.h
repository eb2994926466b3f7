#pragma once
// Changes the user name and password of the logged-in user, or adds a new user. The user first proves
// himself with his current password: the other fields can only be used once it has been checked.
// The check runs once per completed entry (Enter, "Tamam", or moving on to the next field), never per
// keystroke. Coming back to the current-password field starts over with every field empty.
#include <QDialog>
#include <QString>
#include <QVariantList>
#include <memory>

#include "core/gui/control_subclasses.h"

class QLabel;
class QLineEdit;
class QPushButton;
class KSERVER;

class NEWPASSWORDDIALOG : public QDialog, public PBIPTALOwner {
    Q_OBJECT
public:
    // `extra`: {caption, add mode}. `currentUser`: the logged-in user (default CLASTUSER).
    NEWPASSWORDDIALOG(QWidget* owner, const QVariantList& extra, const QString& currentUser = QString());
    ~NEWPASSWORDDIALOG() override;

    static QString changeCaption() { return QStringLiteral("Ad ve Parola Değiştir"); }
    static QString addCaption() { return QStringLiteral("Yeni Kullanıcı Ekle"); }

    bool addMode() const { return addMode_; }
    bool lockedShown() const;
    QString balloonTip() const { return balloon_; }
    // The account was written.
    bool written() const { return written_; }

    void POSTINIT(const QVariantList& extra);
    void PBTAMAM();
    void PBIPTAL() override;

    QLineEdit* CURRENTPASSWORDSLE() const { return current_; }
    QLineEdit* NEWPASSWORDSLE() const { return newPassword_; }
    QLineEdit* RETYPEPASSWORDSLE() const { return retype_; }
    QLineEdit* SLENEWUSER() const { return newUser_; }
    QPushButton* PBTAMAMBUTTON() const { return pbTamam_; }
    QPushButton* PBIPTALBUTTON() const { return pbIptal_; }
    QLabel* LOCKEDBMP() const { return locked_; }
    QLabel* UNLOCKEDBMP() const { return unlocked_; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void showLock(bool locked);
    void startOver();
    // Checks the current password once; unlocks on a match.
    bool prove();
    void info(const QString& text);
    void closeTable();

    std::unique_ptr<KSERVER> server_;
    bool addMode_ = false;
    bool written_ = false;
    int userRecord_ = 0;  // record of the logged-in user, 0 when he is not in the table
    QString currentUser_;
    QString balloon_;
    bool inFocusRule_ = false;

    QLineEdit* current_ = nullptr;
    QLineEdit* newPassword_ = nullptr;
    QLineEdit* retype_ = nullptr;
    QLineEdit* newUser_ = nullptr;
    QPushButton* pbTamam_ = nullptr;
    QPushButton* pbIptal_ = nullptr;
    QLabel* locked_ = nullptr;
    QLabel* unlocked_ = nullptr;
};

namespace newpassword {
inline const QString kNameTaken = QStringLiteral("Aynı isimde bir kullanıcı var!");
inline const QString kNameEmpty = QStringLiteral("Kullanıcı adı boş olamaz!");
inline const QString kTooLong = QStringLiteral("Kullanıcı adı ve parola en çok 20 karakter olabilir!");
}  // namespace newpassword
