#pragma once
// BM_EKLE_DLG, "Besin Maddesi Özellik Yazımı": one nutrient's name, abbreviation, unit and decimals.
// The abbreviation can be typed only for a nutrient that has none (it names the nutrient's matrix
// column) and becomes a plain upper-case field name; an existing one is shown locked. The dialog reads
// and writes no table: it hands its values back through its exported members. The decimals take only
// digits as typed: any other key sounds the error tone and is not shown.
#include <QString>
#include <QStringList>

#include "core/gui/enter_moves_focus_dialog.h"

class QLineEdit;
class ICONPUSHBUTTON;

class BM_EKLE_DLG : public EnterMovesFocusDialog {
    Q_OBJECT
public:
    // values: {name, abbreviation, unit, decimals}; a blank element means no value.
    BM_EKLE_DLG(QWidget* owner, const QStringList& values);

    // Handed back on confirmation (result 1). LADEG: an abbreviation was given to a nutrient without one;
    // LBDEG: the name, unit or number of decimals differs from the values the dialog was given (one typed
    // back is none). Neither: "Tamam" is a cancel.
    QString SBMADI;
    QString SKISALTMA;
    QString SBRIM;
    QString SDESIM;
    bool LADEG = false;
    bool LBDEG = false;

    // The abbreviation as the field turns it: trimmed, symbols to "_", Turkish letters plain, upper case.
    static QString normalizedAbbreviation(const QString& text);
    // Empty when the (normalised) abbreviation can name a matrix column, else the warning to show.
    static QString abbreviationProblem(const QString& abbreviation);
    // Empty when the decimals text (normalised) is a number of 0 to 9, else the warning.
    static QString decimalsProblem(const QString& decimals);

    void PB_OK();
    void PB_IPTAL();

    QLineEdit* SLE_BMADI() const { return name_; }
    QLineEdit* SLE_KISALTMA() const { return abbreviation_; }
    QLineEdit* SLE_BRIM() const { return unit_; }
    QLineEdit* SLE_DESIM() const { return decimals_; }
    ICONPUSHBUTTON* okButton() const { return ok_; }
    ICONPUSHBUTTON* cancelButton() const { return cancel_; }

public slots:
    void reject() override { PB_IPTAL(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void normalize(QLineEdit* field);

    QStringList given_;  // the values the dialog was given
    QLineEdit* name_ = nullptr;
    QLineEdit* abbreviation_ = nullptr;
    QLineEdit* unit_ = nullptr;
    QLineEdit* decimals_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
};
