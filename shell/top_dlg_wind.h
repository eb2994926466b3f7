#pragma once
// The application-selection and login dialog of the single-mix program: the user picks the formulation
// program or the maintenance application, his user name from the user table and types his password.
// It ends with 1 (formulation), 2 (maintenance) or 0 (leave the program) and exports whether the login
// succeeded and with which user name.
//
// The typed password is checked only when "Tamam" is pressed, only against the selected user's record,
// and the lock picture shows the outcome of that check. Three wrong passwords are answered with
// "Geçersiz parola!"; the fourth ends the dialog with the login failed.
#include <QDialog>
#include <QPixmap>
#include <QString>
#include <memory>

#include "frame/startup_interfaces.h"

class QCheckBox;
class QEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class KSERVER;

class TOP_DLG_WIND : public QDialog {
    Q_OBJECT
public:
    // `lastUser`: the user of the last successful login, pre-selected (empty on the first pass).
    explicit TOP_DLG_WIND(QWidget* owner = nullptr, const QString& lastUser = QString());
    ~TOP_DLG_WIND() override;

    static QString captionText() { return QStringLiteral("Ruduva_Rir 2.8 - Uygulama Seçim Diyalogu"); }

    // Exports, read after the dialog has closed.
    bool LOGONOK = false;
    QString LOGONID;

    // Wrong passwords answered with a message so far.
    int attempts() const { return attempts_; }
    // The last balloon tip shown.
    QString balloonTip() const { return balloon_; }
    bool lockedShown() const;

    void POSTINIT();
    void BUTTONCLICK(QWidget* control);
    void LISTBOXSELECT();
    void PBTAMAM();
    void PBEXIT();

    QPushButton* PBPROGRAMBUTTON() const { return pbProgram_; }
    QPushButton* PBBAKIMBUTTON() const { return pbBakim_; }
    QCheckBox* CBPROGRAM() const { return cbProgram_; }
    QCheckBox* CBBAKIM() const { return cbBakim_; }
    QComboBox* CBUSER() const { return cbUser_; }
    QLineEdit* SLEPASWORD() const { return password_; }
    QPushButton* PBTAMAMBUTTON() const { return pbTamam_; }
    QPushButton* PBEXITBUTTON() const { return pbExit_; }
    QLabel* LOCKEDBMP() const { return locked_; }
    QLabel* UNLOCKEDBMP() const { return unlocked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void showLock(bool locked);
    void closeTable();

    std::unique_ptr<KSERVER> server_;
    quint16 attempts_ = 0;
    QString lastUser_;
    QString balloon_;

    QPushButton* pbProgram_ = nullptr;
    QPushButton* pbBakim_ = nullptr;
    QCheckBox* cbProgram_ = nullptr;
    QCheckBox* cbBakim_ = nullptr;
    QGroupBox* gbKimlik_ = nullptr;
    QComboBox* cbUser_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLabel* locked_ = nullptr;
    QLabel* unlocked_ = nullptr;
    QPushButton* pbTamam_ = nullptr;
    QPushButton* pbExit_ = nullptr;
};

// The dialog as the start-up loop uses it: one modal dialog per pass.
class TopDlgWindSelection : public ApplicationSelection {
public:
    ApplicationChoice choose(const QString& lastUser) override;
};
