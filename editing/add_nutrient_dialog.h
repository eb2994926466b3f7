#pragma once
// "Besin Maddesi Ekleme Diyaloğu": the modal dialog through which nutrients of the nutrient definitions
// are added to the open problem. It lists every definition with an abbreviation (also those the problem
// has already, in grey) as a check list; on "Ekle" it hands the marked positions to NutrientAddition
// (core/nutrient_addition.h), which appends the nutrient rows with their reference cells; marked
// nutrients the problem has are named in a box afterwards.
//
//     BBESMADEKLE_DLG dialog(workingProblem(), this);
//     dialog.exec();
//     if (dialog.NRESULT == 1) { ...append the ABMGIR rows beyond the grid's last record... }
//
// The dialog opens both reference tables when it is made (a variant may leave the reference matrix to
// the addition) and closes them on every ending. When either cannot be opened (its opener has told the
// user), exec() ends at once and NRESULT is 0. Marks change by
// a click on a row or by Space in the list; "İptal" or the close box with marks changed asks whether to
// add them.
#include <QList>
#include <QVariantList>
#include <memory>

#include "core/gui/grid_subclasses.h"
#include "core/problem/nutrient_addition.h"
#include "core/tables/reference_reader.h"
#include "editing/check_list_dialog.h"

namespace platform {
class ArrayServer;
}

class BBESMADEKLE_DLG : public CheckListAddDialog {
    Q_OBJECT
public:
    static const QString CAPTION;       // "Besin Maddesi Ekleme Diyaloğu"
    static const QString HELPTEXT;      // "Tek tıklama veya boşluk tuşu ile seçim"
    static const QString QUESTIONTEXT;  // "Seçilen besin maddeleri var!" + empty line + "Aktif matrise eklensin mi?"

    // The dialog that adds to the working problem `problem` (its caller's).
    explicit BBESMADEKLE_DLG(ProblemModel& problem, QWidget* owner = nullptr);

    void POSTINIT();
    void USE(std::unique_ptr<platform::ArrayServer> server);
    void CHKSELECT();
    bool ANYCHCKED() { return anyRowMarked(); }
    bool BESINMADDESIEKLE();
    NutrientAddition& addition() { return addition_; }

    BMEKLE_BBROWSER* BROWSER() const { return browser_; }

protected:
    // When the reference matrix opens: with the definitions as the dialog opens, or only at the addition
    // (a variant's addMarked() opens it then; the dialog's ending closes it either way).
    enum class ReferenceMatrix { AtOpening, AtAddition };
    BBESMADEKLE_DLG(ProblemModel& problem, QWidget* owner, ReferenceMatrix matrix);

    bool addMarked() override { return BESINMADDESIEKLE(); }
    QStringList passedOver() const override { return addition_.heldNames; }
    QString passedOverText() const override { return HELDNUTRIENTSTEXT; }

private:
    void build();

    ReferenceMatrix matrix_ = ReferenceMatrix::AtOpening;
    OpenedReferenceTables reader_;
    NutrientAddition addition_;
    BMEKLE_BBROWSER* browser_ = nullptr;
};
