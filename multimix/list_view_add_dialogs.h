#pragma once
// The list-view add dialogs of the active formula, on ListViewDialog (list_view_dialogs.h): the same
// one-toggle-per-press marks, "Hepsini seç" / "Seçilenleri kaldır", and the hint "Tek tıklama/Boşluk
// tuşu ile seçim" under the list.
//
// YEMMADEKLE_WIN, "Yem Maddesi Ekle": the feedstuffs of the reference matrix of one group (combo box
// " < Bir YM grubu seçiniz > ", "HEPSİ", then the groups in the order the matrix first has them; the list
// is rebuilt after the choice has been taken). Columns "Seç", "Kod" (the reference code KOD), "Yem
// Maddesi Adı", "Fiyat".
//
// Pick-only mode, for a command that works with the chosen reference codes itself (nothing is added to
// the working problem):
//
//     YEMMADEKLE_WIN dialog(working, owner, true);  // true: pick-only
//     dialog.exec();                          // ends at once with 0 when the reference matrix cannot be
//                                             // opened (its opener has told the user)
//     if (dialog.NRESULT == 1) {
//         const QList<int> codes = dialog.AYMEKLEKOD;  // KOD of every ticked feedstuff, in list order;
//         ...                                          // empty when none was ticked
//     }
//
// "Seçilenleri onayla ve çık" (PBYMEKLE) sets NRESULT 1 and AYMEKLEKOD in that mode also with nothing
// ticked; "İptal", Escape and the close box leave NRESULT 0 and AYMEKLEKOD empty.
//
// Normal mode (YEMMADEKLE_WIN dialog(working, owner)): PBYMEKLE asks "Seçilen yem maddeleri aktif
// girişlere eklenecek!" and adds the ticked feedstuffs to the working problem through FeedstuffAddition
// (core/problem/feedstuff_addition.h): all or nothing, a skipped matching leaves the new cells blank, one
// in-stock flag per new feedstuff; NRESULT 1 when they were added (the new rows are at the end of AYMGIR).
//
// BESMADEKLE_WIN, "Besin Maddesi Ekle": the nutrient definitions (columns "Seç", "No", "Besin Maddesi
// Adı", "Birim"); PBBMEKLE asks "Seçilen besin maddeleri aktif girişlere eklenecek!" and adds the ticked
// nutrients through NutrientAddition (core/problem/nutrient_addition.h): rows with the definition's code,
// on a formula without matrix first AGIRLIK (every cell "1.0000") and KM; feedstuffs the reference matrix
// does not know by name are matched in "Yem Maddelerini Eşleştir". All or nothing. NRESULT 1 when they
// were added; the new rows are at the end of ABMGIR.
//
// In normal mode the items the working problem holds already are shown in grey (HELDTEXTCOLOUR,
// editing/check_list_dialog.h); ticked ones are passed over by the addition and named in a box
// afterwards (tellPassedOver).
//
// Both dialogs open the reference tables when they are made and close them when they end. They change
// only the working problem the command that opens them gives them (the formula being edited); after a
// successful addition (NRESULT 1) the working problem differs from the formula's object, which is what
// puts it back there (no mark). A matching question goes to the name matcher given at construction, else
// to CB_HSEC.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/problem/feedstuff_addition.h"
#include "core/problem/nutrient_addition.h"
#include "core/tables/reference_reader.h"
#include "multimix/list_view_dialogs.h"

class QComboBox;
class QLabel;
class NameMatcher;

namespace multimix {

class ListViewAddDialog : public ListViewDialog {
    Q_OBJECT
public:
    ~ListViewAddDialog() override;

    int NRESULT = 0;  // 1 when the dialog did its work

    // Whether its tables opened; a dialog that is not ready ends at once with 0.
    bool ready() const { return ready_; }
    int exec() override;
    void done(int result) override;

    ICONPUSHBUTTON* confirmButton() const { return confirm_; }
    ICONPUSHBUTTON* cancelButton() const { return cancel_; }
    ICONPUSHBUTTON* selectAllButton() const { return selectAll_; }
    ICONPUSHBUTTON* clearAllButton() const { return clearAll_; }
    QLabel* FIXEDTEXT1() const { return hint_; }

    // Closes the dialog; NRESULT stays as it is.
    void PBIPTAL();

public slots:
    void reject() override { PBIPTAL(); }

protected:
    ListViewAddDialog(QWidget* owner, const QString& listName, const QStringList& headers, NameMatcher* matcher);
    // The four buttons (confirm with its tooltip and command) and the hint.
    void makeButtons(const QString& confirmName, const QString& confirmTip, const QString& cancelTip,
                     std::function<void()> confirm);
    // The question before an addition ("Uyarı...", Yes/No); true on Yes.
    bool confirmed(const QString& question);
    // The matcher the additions ask.
    NameMatcher& matcher();
    // Opens the reference matrix alone, or both reference tables; sets ready().
    void openTables(bool matrixOnly, bool definitionsFirst = false);

    OpenedReferenceTables reader_;
    bool ready_ = false;
    ICONPUSHBUTTON* confirm_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
    ICONPUSHBUTTON* selectAll_ = nullptr;
    ICONPUSHBUTTON* clearAll_ = nullptr;
    QLabel* hint_ = nullptr;

private:
    // Closes the tables this dialog opened, once.
    void closeTables();

    NameMatcher* matcher_;
    std::unique_ptr<NameMatcher> ownMatcher_;
    bool matrixOnly_ = false;
    bool closed_ = false;
};

class YEMMADEKLE_WIN : public ListViewAddDialog {
    Q_OBJECT
public:
    static const QString NOGROUPITEM;  // " < Bir YM grubu seçiniz > "
    static const QString ALLITEM;      // "HEPSİ"

    explicit YEMMADEKLE_WIN(ProblemModel& working, QWidget* owner = nullptr, bool pickOnly = false,
                            NameMatcher* matcher = nullptr);

    bool pickOnly() const { return pickOnly_; }
    QList<int> ANKODNO;  // reference codes ticked at the last confirmation, in list order
    // Pick-only mode: the codes handed to the command that opened the dialog (ANKODNO at a confirmation;
    // empty otherwise).
    QList<int> AYMEKLEKOD;

    QComboBox* CB_GRPLIST() const { return groups_; }
    // Rebuilds the list for the group the combo box shows.
    void FILLGYEMMAD();
    void PBYMEKLE();
    // Adds the feedstuffs of ANKODNO to the working problem after the question; true when added.
    bool AMAT_YMEKLE_KY();
    // The value of ratio row `name` ("A/B") for matrix column `column` (1-based): A / B rounded to 4
    // decimals, 0 unless both are above 0.
    double AKTORANHES(const QString& name, int column) const;

private:
    bool pickOnly_;
    QComboBox* groups_ = nullptr;
    QList<int> codes_;  // reference code of each item, in list order
    ProblemModel& working_;
    FeedstuffAddition addition_;
};

class BESMADEKLE_WIN : public ListViewAddDialog {
    Q_OBJECT
public:
    static const QString MATCHCAPTION;  // "Yem Maddelerini Eşleştir"

    explicit BESMADEKLE_WIN(ProblemModel& working, QWidget* owner = nullptr, NameMatcher* matcher = nullptr);

    QList<int> chosen;  // positions ticked at the last confirmation, in list order

    void PBBMEKLE();
    // Adds the definitions at the chosen positions to the working problem after the question; true when
    // added.
    bool BESINMADDESIEKLE();
    const NutrientAddition& addition() const { return addition_; }

private:
    NutrientAddition addition_;
};

// The working matrix `m` grown to n columns (one 11-blank cell more per row when its first row is shorter;
// an empty matrix first gets one empty row per nutrient row, one when there is none), or to n rows (one
// row of 11-blank cells as wide as the first row; an empty matrix gets one row, as wide as the feedstuff
// list). Both set LMATDEG.
void ADDMATCOL(ProblemModel& m, int n);
void ADDMATROW(ProblemModel& m, int n);

}  // namespace multimix
