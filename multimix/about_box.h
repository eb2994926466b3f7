#pragma once
// The multi-mix program's About box: product name and version, the program's title lines, the maker's
// lines and the terms of use, closed with the image button "Tamam" (result 1). Modal; nothing survives it.
#include <QDialog>
#include <QList>

class ICONPUSHBUTTON;
class QLabel;

namespace multimix {

class PCKHAKKINDA : public QDialog {
    Q_OBJECT
public:
    explicit PCKHAKKINDA(QWidget* owner = nullptr);

    // The text controls by their numbers 100 to 108; nullptr for other numbers.
    QLabel* textControl(int number) const;
    ICONPUSHBUTTON* okButton() const { return ok_; }
    static QString description();  // "Pelvan_Cok 1.1 hakkında..."
    // The terms of use shown in text 106: three lines, each beginning with a blank.
    static QString termsOfUse();
    // The colour of the two boxed texts (the product line and the terms of use).
    static QColor boxColour();

public slots:
    void POSTINIT();
    void PBTAMAM();

private:
    QLabel* addText(int number, QRect geometry, const QString& text);

    QList<QLabel*> texts_;
    ICONPUSHBUTTON* ok_ = nullptr;
};

}  // namespace multimix
