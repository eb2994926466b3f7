#pragma once
// COLONMATHS, the column arithmetic dialog: one of the four operations and its operand for a column of
// a table. The operand is a number or the name of another column of the same table (every column but
// "KOD", "YM_ADI", "FIATI" and "GRUBU"). The dialog only collects and checks the choice; the caller
// applies it when COPERAT is not empty and CVTYPE is "N" (a number) or "A" (a column name).
//
// Operand kinds: "N" only the characters ".0123456789", "A" exactly a column name, "L" a mixed text
// (some of those characters and others, a minus sign among them), "U" nothing usable. When the focus
// leaves the operand after a change, a number is written as a 4-decimal number field; a mixed text is
// turned into one too and the focus goes back to the operand, so that the user sees the number before
// any operation takes it (the click on an operation button that moved the focus does not go on). A
// text that is neither a number nor a column name keeps the dialog open. Division by the constant 0
// is refused with a warning.
#include <QStringList>

#include "core/gui/control_subclasses.h"
#include "core/gui/enter_moves_focus_dialog.h"

class QLabel;
class QPushButton;
class ICONPUSHBUTTON;
namespace platform {
class DbfTable;
}

class COLONMATHS : public EnterMovesFocusDialog, public PBIPTALOwner {
    Q_OBJECT
public:
    static const QString CAPTION;           // "Kolon Aritmetiği"
    static const QString DESCRIPTION;       // "Şeçili kolona dört işlem uygulanır."
    static const QString ZERODIVISIONTEXT;  // the warning against dividing by 0
    // Columns that never serve as operand.
    static const QStringList EXCLUDEDFIELDS;

    // Bound to the table whose column is to be changed; the second argument is not used.
    COLONMATHS(QWidget* owner, const QVariant& unused, const platform::DbfTable& server);
    // The same with the table's field names in field order.
    COLONMATHS(QWidget* owner, const QStringList& tableFieldNames);

    // The operand columns of a table's field list: every field but the excluded ones, in field order.
    static QStringList operandFields(const QStringList& tableFieldNames);

    QString COPERAT;             // "+", "-", "*", "/"; empty when nothing is to be done
    QString CVALUEX;             // the operand, trimmed; empty when nothing is to be done
    QString CVTYPE = QStringLiteral("U");

    void POSTINIT();
    // Classifies the trimmed operand text into CVTYPE; true for "N" and "A". An empty text leaves
    // CVTYPE as it was and answers false.
    bool NUMORFLD();
    void EDITFOCUSCHANGE();
    void PBARTI() { operation(QStringLiteral("+")); }
    void PBEKSI() { operation(QStringLiteral("-")); }
    void PBCARPI() { operation(QStringLiteral("*")); }
    void PBBOLU() { operation(QStringLiteral("/")); }
    void PBIPTAL() override;

    const QStringList& fieldNames() const { return fields_; }
    QLabel* FIXEDTEXT1() const { return label_; }
    QZCOMBOBOX* CBVALAP() const { return combo_; }
    QPushButton* PBARTIButton() const { return plus_; }
    QPushButton* PBEKSIButton() const { return minus_; }
    QPushButton* PBCARPIButton() const { return times_; }
    QPushButton* PBBOLUButton() const { return divide_; }
    ICONPUSHBUTTON* PBIPTALButton() const { return cancel_; }

public slots:
    // The close box and Escape cancel.
    void reject() override { PBIPTAL(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void operation(const QString& op);
    // Writes the operand as a 4-decimal number field; the text is no longer "changed".
    void normaliseOperand();

    QStringList fields_;
    bool changed_ = false;
    bool settingText_ = false;
    bool focusBounced_ = false;  // a mixed operand has just taken the focus back

    QLabel* label_ = nullptr;
    QZCOMBOBOX* combo_ = nullptr;
    QPushButton* plus_ = nullptr;
    QPushButton* minus_ = nullptr;
    QPushButton* times_ = nullptr;
    QPushButton* divide_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
};
