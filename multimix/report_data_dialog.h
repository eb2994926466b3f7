#pragma once
// MB_RAPVERI_DLG, "Tüm Formüller-Rapor Verileri ": what a report over all formulas of the set needs
// before it is written, its format ("Tekst" or "PDF"), the company or person it is made for and who
// prepared it. It opens on "Tekst" with the set's company and preparer (AMBPARMS 1 and 2, given by the
// caller) and the focus in the company edit; what is typed is not stored anywhere but in the exported
// values.
#include <QDialog>
#include <QString>
#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class ICONPUSHBUTTON;

namespace multimix {

// The format of a report over all formulas, as this dialog codes it (the one-formula dialog codes its
// format the other way round: FormulaReportFormat).
enum class SetReportFormat {
    None = 0,  // cancelled
    Text = 1,
    Pdf = 2,
};

class MB_RAPVERI_DLG : public QDialog {
    Q_OBJECT
public:
    static const QString CAPTION;  // "Tüm Formüller-Rapor Verileri " (with its trailing blank)

    // `parms`: the set's AMBPARMS (company, preparer, price unit, amount unit).
    MB_RAPVERI_DLG(QWidget* owner, const QStringList& parms);

    // Exported values: after "Tamam" the format and the two texts trimmed; after "İptal" None and empty.
    SetReportFormat IFORMAT = SetReportFormat::None;
    QString SSKADI;
    QString SHAZIR;
    // 1 after "Tamam", 0 after "İptal" (also Escape and the close box).
    int RESULT() const { return result(); }

    void POSTINIT(const QStringList& parms);
    void PB_TAMAM();
    void PB_IPTAL();

    QGroupBox* GB_RFORMAT() const { return format_; }
    QRadioButton* RB_TEKST() const { return text_; }
    QRadioButton* RB_PDF() const { return pdf_; }
    QLineEdit* SLE_SKADI() const { return company_; }
    QLineEdit* SLE_HAZIRLAYAN() const { return preparer_; }
    ICONPUSHBUTTON* PB_TAMAMButton() const { return ok_; }
    ICONPUSHBUTTON* PB_IPTALButton() const { return cancel_; }

public slots:
    void reject() override { PB_IPTAL(); }

private:
    void build();

    QGroupBox* format_ = nullptr;
    QRadioButton* text_ = nullptr;
    QRadioButton* pdf_ = nullptr;
    QLineEdit* company_ = nullptr;
    QLineEdit* preparer_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
};

}  // namespace multimix
