#pragma once
// Two small modal dialogs of the all-formulas window about the raw material of the current row:
// HMFIYAT_ARALIGI_WIN asks for the price range of the marginal economic analysis (start price, end price,
// step), BEN_HM_DLG for the name and price of a similar raw material. Both refuse to close with an empty
// or blank field (the focus goes there, no message) or a number field that is no number (the error box
// "Uyumsuz veri girişi...", the focus there), write a number field again when it loses the focus
// (SDAYA: 2 decimals in the price range, 3 for the similar raw material's price), move the focus with
// Enter and the up and down arrow keys, and hand their values back in exported fields; exec() answers 1
// only after "Tamam". The callers check the values against each other.
#include <QString>
#include <QVariantList>

#include "core/gui/enter_moves_focus_dialog.h"

class ICONPUSHBUTTON;
class QLabel;
class QLineEdit;

namespace multimix {

// Enter, Up and Down move the focus; the given number fields take only "-.,0123456789" as typed (any other
// key sounds the error tone and is not shown) and are written again with SDAYA(text, n) when they lose
// the focus, unless their text is no number ("1.2.3"), which stays for "Tamam" to refuse.
class NumberFieldDialog : public EnterMovesFocusDialog {
    Q_OBJECT
public:
    explicit NumberFieldDialog(QWidget* owner) : EnterMovesFocusDialog(owner) {}

protected:
    void addNumberField(QLineEdit* edit, int decimals);
    // The first of the edits that is empty or blank gets the focus; false then.
    static bool allFilled(std::initializer_list<QLineEdit*> edits);
    // The first number field whose text is no number (neither blank nor readable) is refused with the
    // error box "Uyumsuz veri girişi..." and gets the focus; false then.
    bool numbersReadable();
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPair<QLineEdit*, int>> numberFields_;
};

class HMFIYAT_ARALIGI_WIN : public NumberFieldDialog {
    Q_OBJECT
public:
    static const QString CAPTION;  // "-Fiyat Değişimi Aralığı"

    // item: {raw-material code, name, current price text}.
    HMFIYAT_ARALIGI_WIN(QWidget* owner, const QVariantList& item);

    double NSON = 0.0;    // end price
    double NBASLA = 0.0;  // start price
    double NAARA = 0.0;   // step

    QLineEdit* SLE_BFIYATI() const { return start_; }
    QLineEdit* SLE_SFIYAT() const { return end_; }
    QLineEdit* SLE_AARALIGI() const { return step_; }
    QLabel* FT_YMKODU() const { return code_; }
    ICONPUSHBUTTON* PB_TAMAMButton() const { return ok_; }
    ICONPUSHBUTTON* PB_IPTALButton() const { return cancel_; }

public slots:
    void PB_TAMAM();
    void PB_IPTAL();

private:
    void POSTINIT(const QVariantList& item);

    QLineEdit* start_ = nullptr;
    QLineEdit* end_ = nullptr;
    QLineEdit* step_ = nullptr;
    QLabel* code_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
};

class BEN_HM_DLG : public NumberFieldDialog {
    Q_OBJECT
public:
    static const QString CAPTION;  // "Benzer Yem Madesi Diyaloğu"

    // item: {raw-material code, name}.
    BEN_HM_DLG(QWidget* owner, const QVariantList& item);

    QString SBENYMADI;   // name of the similar raw material, trimmed
    QString SBYMFIYATI;  // its price, the normalised number text trimmed

    QLineEdit* SLE_BYM_ADI() const { return name_; }
    QLineEdit* SLE_BYMFIATI() const { return price_; }
    QLabel* FT_YMKOD() const { return code_; }
    QLabel* FT_YM_ADI() const { return oldName_; }
    ICONPUSHBUTTON* PB_TAMAMButton() const { return ok_; }
    ICONPUSHBUTTON* PB_IPTALButton() const { return cancel_; }

public slots:
    void PB_TAMAM();
    void PB_IPTAL();

private:
    void POSTINIT(const QVariantList& item);

    QLineEdit* name_ = nullptr;
    QLineEdit* price_ = nullptr;
    QLabel* code_ = nullptr;
    QLabel* oldName_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
};

}  // namespace multimix
