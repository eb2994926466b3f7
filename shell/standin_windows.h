#pragma once
// Plain stand-ins for the application-selection/login dialog and the shell window, with which the tests
// run the start-up and application loop alone: a selection dialog that picks formulation or maintenance
// and a user name without any password check, and a plain main window. The program itself uses
// TOP_DLG_WIND and SSHELLWINDOW and never shows these.
#include <QDialog>
#include <QMainWindow>

#include "frame/startup_interfaces.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QLabel;

// Selection dialog: "Yem Formülasyonu" or "Bakım Uygulaması", a user name, "Tamam" and "Çıkış".
// Ends with 1 or 2 on "Tamam" and 0 on "Çıkış" or when closed; exports the choice.
class StandInSelectionDialog : public QDialog {
    Q_OBJECT
public:
    explicit StandInSelectionDialog(const QString& lastUser, QWidget* parent = nullptr);

    // What the dialog exports once it has closed.
    ApplicationChoice choice() const { return choice_; }

    QCheckBox* formulationBox() const { return formulation_; }
    QCheckBox* maintenanceBox() const { return maintenance_; }
    QLineEdit* userEdit() const { return user_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* exitButton() const { return exit_; }

private:
    void pick(int application);
    void confirm();

    QCheckBox* formulation_ = nullptr;
    QCheckBox* maintenance_ = nullptr;
    QLineEdit* user_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* exit_ = nullptr;
    ApplicationChoice choice_;
};

class StandInSelection : public ApplicationSelection {
public:
    ApplicationChoice choose(const QString& lastUser) override;
};

// The shell stand-in: a main window titled with the program and the mode, placed from PKScrPos.
class StandInShellWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit StandInShellWindow(int mode, QWidget* parent = nullptr);

    int mode() const { return mode_; }
    // The built-in frame of the shell on a screen area.
    static QRect builtInFrame(const QRect& available);
    void RESETSHELLPOSITION();
    // Notes the file in the status bar; opening problem files belongs to the real shell.
    void DOOPENFILE(const QString& file, const QString& flag);
    QString openedFile() const { return openedFile_; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int mode_;
    QString openedFile_;
    QLabel* body_ = nullptr;
};

class StandInShellFactory : public ShellFactory {
public:
    std::unique_ptr<ShellWindowHandle> create(int mode) override;
};
