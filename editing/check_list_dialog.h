#pragma once
// Base of the two add dialogs ("Yem Maddesi Ekle", "Besin Maddesi Ekleme Diyaloğu"): a check list over the
// reference tables, the head they share beside it and the endings they share.
//
// - The head: "H. Seç" (PBHSEC) and "H. Kaldır" (PBHKALDIR) mark or unmark every row, "Ekle" and "İptal"
//   end the dialog as below, and the help line FT_ACIKLAMA stands under the list. Each dialog places
//   them (buildButtons, buildHelpLine) at its own positions.
// - "Ekle" (PBEKLE): when a mark changed since the dialog opened (CHKDEG) and a row is marked, the marked
//   rows' values go to addMarked(); NRESULT is 1 when it answers true. Marked rows that the problem
//   holds already are passed over, and a box says which (tellPassedOver). The tables close, the dialog
//   ends.
// - The rows of what the problem holds already are shown in grey (HELDTEXTCOLOUR).
// - "İptal", the close box and Escape (PBIPTAL): with a mark changed and a row marked the user is asked
//   (caption "Uyarı...", Yes/No) whether to add; Yes adds as "Ekle" would. The tables close, the dialog
//   ends. Escape or the close button of that question leaves the dialog open with its marks.
// The dialog's result code is NRESULT. A dialog whose tables could not be opened is not ready: exec()
// ends at once with 0.
#include <QColor>
#include <QDialog>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include "core/gui/grid_subclasses.h"

class ICONPUSHBUTTON;
class QLabel;
namespace platform {
class DataGrid;
}

// The text colour of a listed row that the problem holds already.
inline const QColor HELDTEXTCOLOUR = QColor(128, 128, 128);
// The texts of the box that names the marked rows an addition passed over.
inline const QString HELDFEEDSTUFFSTEXT = QStringLiteral("Aktif matriste zaten bulunan yem maddeleri eklenmedi:");
inline const QString HELDNUTRIENTSTEXT = QStringLiteral("Aktif matriste zaten bulunan besin maddeleri eklenmedi:");
// The box ("Bilgi...") with the text and the names listed under it; nothing when there are no names.
void tellPassedOver(QWidget* owner, const QString& text, const QStringList& names);

class CheckListAddDialog : public QDialog, public CHKDEGOwner {
    Q_OBJECT
public:
    ~CheckListAddDialog() override;

    quint32 NRESULT = 0;  // 1 when the addition was carried out
    QList<int> ACHOSEN;   // values of the marked rows in list order, gathered by "Ekle"

    bool ready() const { return ready_; }
    bool chkdeg() const { return chkdeg_; }
    int exec() override;

    void CHKDEG(bool value) override { chkdeg_ = value; }
    // "H. Seç" and "H. Kaldır": every row marked (a change to add) or unmarked (nothing left to add).
    void PBHSEC();
    void PBHKALDIR();
    void PBEKLE();
    void PBIPTAL();
    // The closing check; false when its question was left with Escape (the dialog stays).
    bool SONKONT();
    void SERVERCLOSE();
    // At least one row of the list is marked.
    bool anyRowMarked() const;

    ICONPUSHBUTTON* PBHSECButton() const { return hsec_; }
    ICONPUSHBUTTON* PBHKALDIRButton() const { return hkaldir_; }
    ICONPUSHBUTTON* PBEKLEButton() const { return ekle_; }
    ICONPUSHBUTTON* PBIPTALButton() const { return iptal_; }
    QLabel* FT_ACIKLAMA() const { return help_; }

public slots:
    void reject() override { PBIPTAL(); }

protected:
    // The question of the closing check; the mark field and the whole-number field of the list server
    // whose values go to addMarked().
    CheckListAddDialog(QWidget* owner, const QString& question, const QString& markField, const QString& valueField);

    // The addition of the marked values; true when it was carried out.
    virtual bool addMarked() = 0;
    // What the last addMarked() passed over because the problem holds it (names), and the text that
    // says so.
    virtual QStringList passedOver() const = 0;
    virtual QString passedOverText() const = 0;

    // The four buttons at their places (in this order, which is also their tab order), "Ekle" with its
    // tooltip, each running its command; none of them is an auto-default button.
    void buildButtons(const QRect& hsec, const QRect& hkaldir, const QRect& ekle, const QString& ekleTip, const QRect& iptal);
    // The centred help line.
    QLabel* buildHelpLine(const QString& text, const QRect& at);
    // The buttons as wide as their captions need (a program's captions may be longer than the places
    // give), the dialog as wide as the buttons then need.
    void showEvent(QShowEvent* event) override;
    // The list grid, set by the subclass once it is built.
    platform::DataGrid* list_ = nullptr;
    bool ready_ = false;
    ICONPUSHBUTTON* hsec_ = nullptr;
    ICONPUSHBUTTON* hkaldir_ = nullptr;
    ICONPUSHBUTTON* ekle_ = nullptr;
    ICONPUSHBUTTON* iptal_ = nullptr;
    QLabel* help_ = nullptr;

private:
    void gatherAndAdd();
    void finish();

    QString question_;
    QString markField_;
    QString valueField_;
    bool chkdeg_ = false;
    bool finished_ = false;
};
