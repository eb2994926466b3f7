#pragma once
// YM_YAZ_WIND, "Seçili Yem Maddesini Formda Yaz": one feedstuff of the reference-matrix copy as a form.
// Code, name, price and group in header fields, the nutrient contents in a grid (original value beside
// the actual value being edited), an animal-type box that narrows the grid to the nutrients of one
// animal type, and the general equations that rescale dependent values when KM or HP changes.
//
// The form reads the nutrient definitions, the animal types and the applicability table for one pass
// each and writes no table. A save leaves the result in the hand-over below and in RESULT; the matrix
// window writes its row from there (matrix_rows.h, writeFeedstuff) and clears the hand-over. A price
// that is no number ("1.2.3") stays as typed when the field is left, and every save refuses it with the
// error box "Uyumsuz veri girişi..." (the form stays open on the price).
#include <QCheckBox>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

#include "controls/icon_push_button.h"
#include "core/gui/enter_moves_focus_dialog.h"
#include "core/gui/grid_subclasses.h"
#include "maintenance/matrix_rows.h"

class QComboBox;
class QLineEdit;

namespace maintenance {

// One nutrient row of the form: {KOD, NAME, ABRRE, UNIT, OVALUE, AVALUE}.
struct FeedstuffNutrientRow {
    int kod = 0;
    QString name;
    QString abbreviation;
    QString unit;
    QString original;  // the matrix row's value when the rows were built
    QString actual;    // the value being edited
    bool operator==(const FeedstuffNutrientRow&) const = default;
};

// What a save of the form hands over to the matrix window; none (nullopt) where nothing is handed over.
struct FeedstuffHandOver {
    std::optional<QString> CYMYAZADI;   // name, trimmed on the right
    std::optional<QString> CYMYAZFIAT;  // price text, trimmed on the right
    std::optional<QString> CYMYAZGRUP;  // group text, trimmed on the right
    std::optional<QList<FeedstuffNutrientRow>> AYMYAZBM;  // the nutrient rows at the save
    std::optional<QList<int>> AYMYAZKOD;  // under an animal-type filter: the codes of the rows shown
};
FeedstuffHandOver& feedstuffHandOver();

class YM_YAZ_WIND : public EnterMovesFocusDialog, public QZYOwner {
    Q_OBJECT
public:
    // The feedstuff of record `recNo` of the matrix copy; the copy is read, never written.
    YM_YAZ_WIND(QWidget* owner, platform::ArrayServer* matrix, int recNo);
    ~YM_YAZ_WIND() override;

    // True when the form was closed through a save (also a save as new).
    bool RESULT = false;
    bool ISFKAYDET() const { return saveAsNew_; }
    // Whether a save would change the matrix row: its name, price, group or a value of the rows shown
    // differs from the row's, as the matrix window writes it back (matrixrows::feedstuffChanges). A value
    // typed back, Enter through the fields, a filter chosen or taken back change nothing. The closing
    // question and "Kaydet" decide by it.
    bool changed() const;

    // QZYOwner. What changed is the comparison above, never a flag of the grid's.
    void YYCHANGE(bool) override {}
    void GLOBEQUATIONS() override;
    void setKeyNavigation(bool on) override { keyNavigation_ = on; }
    bool keyNavigation() const { return keyNavigation_; }

    // Loads the feedstuff anew from the matrix row: header fields, all nutrients, no filter, grid hidden.
    void POSTINIT();
    // The rows of every nutrient (and the header fields); none when the definitions cannot be read.
    std::optional<QList<FeedstuffNutrientRow>> GETBROWDATA();
    QStringList GETGRUPDATA() const;
    // {text, code} of "Tüm Besin Maddeleri" (0) and every named animal type; none when unreadable.
    std::optional<QList<QPair<QString, int>>> GETARRHAYTUR();
    // The rows of the nutrients that apply to the animal type; the grid keeps its visibility. When a
    // table cannot be read the form keeps its rows, decimals and codes as they were.
    void HAYTURBMFILTRELE(int animalType);
    void GOTOBROW();

    void PBKAYDET();
    void PBFKAYDET();
    void PBIPTAL();
    void DOKAYDET();
    void DOFKAYDET();
    void DOIPTAL();
    // Asks whether to keep a change: Yes saves, No drops it. False, the form to stay open with the change,
    // when the question was left with Escape or its close button, or a price that is no number kept the
    // save from being made (the error box shown).
    bool SONKONT();
    void WIN_HESMAK();

    QLineEdit* KOD() const { return code_; }
    QLineEdit* YM_ADI() const { return name_; }
    QLineEdit* FIATI() const { return price_; }
    QComboBox* CB_GRUB() const { return group_; }
    QComboBox* CB_HAYTUR() const { return animal_; }
    QZY_BBROWSER* BROWSER() const { return browser_; }
    QCheckBox* FORMUL_ON() const { return formulaOn_; }  // nullptr once removed
    ICONPUSHBUTTON* PBFKAYDETButton() const { return saveAsNewButton_; }  // nullptr once removed
    ICONPUSHBUTTON* PBKAYDETButton() const { return saveButton_; }
    ICONPUSHBUTTON* PBIPTALButton() const { return cancelButton_; }
    const QList<int>& ABMDECIM() const { return decimals_; }

public slots:
    // Escape and the frame's close: the closing check, then the form goes.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterPressed() override;

private:
    void buildControls();
    matrixrows::FeedstuffValues formValues() const;
    void commitCell();  // an open cell editor hands its text to the rows
    void COLUMNFORMAT(std::unique_ptr<platform::ArrayServer> rows, bool hide);
    std::unique_ptr<platform::ArrayServer> rowServer(const QList<FeedstuffNutrientRow>& rows) const;
    QList<FeedstuffNutrientRow> currentRows() const;
    QString matrixText(const QString& field) const;
    void fillAnimalTypes();
    void LISTBOXSELECT(int index);
    void headerFocusIn(QWidget* control);
    void headerFocusOut(QWidget* control);
    bool CELLEDIT(platform::GridCellEdit& edit);
    void closeRows();
    void finish(int code);

    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* price_ = nullptr;
    QComboBox* group_ = nullptr;
    QComboBox* animal_ = nullptr;
    QZY_BBROWSER* browser_ = nullptr;
    QPointer<QCheckBox> formulaOn_;
    QPointer<ICONPUSHBUTTON> saveAsNewButton_;
    ICONPUSHBUTTON* saveButton_ = nullptr;
    ICONPUSHBUTTON* cancelButton_ = nullptr;

    platform::ArrayServer* matrix_ = nullptr;  // OMATSERVER
    int recNo_ = 0;                             // NRECNO
    QList<int> decimals_;                       // ABMDECIM
    int emptyValues_ = 0;                       // NBOSDEGER
    QString oldCellText_;                       // CESKIDEGER
    QPointer<QWidget> lastControl_;             // OSONKONTROL
    bool saveAsNew_ = false;                    // LFKAYDET
    bool keyNavigation_ = true;
    bool typingGuard_ = true;
    bool priceTyped_ = false;
    bool finished_ = false;
};

}  // namespace maintenance
