#pragma once
// The maintenance application's About box: its name and version on a blue band, what it is, its icon
// and "Tamam". Modal; opened by the shell's HAKKINDA and by the reference matrix window.
#include <QDialog>

class ICONPUSHBUTTON;
class QLabel;

class HELPABOUT : public QDialog {
    Q_OBJECT
public:
    explicit HELPABOUT(QWidget* owner = nullptr);

    static QString captionText() { return QStringLiteral("Pelvan_Bak 1.1 hakkında"); }

    // Controls by their numbers: 101 title, 102 text, 106 icon; nullptr for other numbers.
    QLabel* control(int number) const;
    ICONPUSHBUTTON* okButton() const { return ok_; }

public slots:
    void POSTINIT();

private:
    QLabel* title_ = nullptr;
    QLabel* text_ = nullptr;
    QLabel* icon_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
};

// Shows the About box modally over the owner, centred.
void showMaintenanceAbout(QWidget* owner);
