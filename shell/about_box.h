#pragma once
// The formulation program's About box: product name and version, the program's title, the author's
// lines and the terms of use, closed with "Tamam". Modal; the callers ignore how it ended.
#include <QDialog>

class ICONPUSHBUTTON;
class QLabel;

class PVNHAKKINDA : public QDialog {
    Q_OBJECT
public:
    explicit PVNHAKKINDA(QWidget* owner = nullptr);

    // The text controls by their numbers 100 to 108; nullptr for other numbers.
    QLabel* textControl(int number) const;
    ICONPUSHBUTTON* okButton() const { return ok_; }
    QString description() const;  // "Ruduva_Rir 2.8 Programı hakkında..."

    // The terms of use shown in text 106.
    static QString termsOfUse();

public slots:
    void POSTINIT();
    void PBTAMAM();

private:
    QLabel* addText(int number, int x, int y, int w, int h, const QString& text, Qt::Alignment align);
    QList<QLabel*> texts_;
    ICONPUSHBUTTON* ok_ = nullptr;
};
