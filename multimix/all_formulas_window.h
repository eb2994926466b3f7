#pragma once
// OALL_ING_WIN, the all-formulas window "Tüm Formül Yem Maddeleri": one grid row per raw material of
// the open set (a copy of ATUMYM; the window builds ATUMYM when it is empty), amounts in tons over all
// formulas, with footers of the totals, the cost boxes and the solve-state button of the set, the set's
// description and the formula combo ("Tüm Formüller", then " 1.- <code>" ...). Choosing a formula in the
// combo hands it to the shell's YM_GIRIS. An ordinary MDI child of the shell (caption bar, maximised).
//
// A raw material whose formulas hold different prices shows its price cell in its own colour (after a
// set solve the tons-weighted price it was bought at) and names the formulas' prices in the status bar
// when its row becomes current. After a solve without an optimum the grid, footers and cost boxes show
// nothing of that run.
//
// The price and the three stock limits in tons (columns 3 to 6) take typing and the one-cell clipboard;
// the grid goes into ATUMYM when the window closes (SONKONT) or another formula is chosen (SONKONT2). A
// committed price (typed, pasted, cut, cleared) is carried at once into every formula object and every
// augmented row of that raw material (core/set/set_propagation.h); the limits stay in ATUMYM. An invalid
// raw material takes no edit of its price.
// Commands: menu MB_YM_WMENU, context menu MB_CON_MENU (multimix/all_formulas_menus.h).
#include <QColor>
#include <QHash>
#include <memory>
#include <QList>
#include <QString>

#include "core/gui/grid_subclasses.h"
#include "core/set/multimix_state.h"
#include "editing/editing_frame.h"

class GridFooter;
class ICONPUSHBUTTON;
class QComboBox;
class QLineEdit;

namespace multimix {

class SetShell;

// The grid of the all-formulas window: GIRDEG on every change code (-1, 6, 7, 10), and the out-of-stock
// note in the status bar on a left click on a row whose ATUMYMSTOK flag (of the set it shows) is false.
class YM_MB_BBROWSER : public GIRDEGBrowser {
public:
    YM_MB_BBROWSER(QWidget* parent, GIRDEGOwner* owner, StatusMessageOwner* statusTarget, const MultiMixState& set)
        : GIRDEGBrowser(parent, owner), status_(statusTarget), set_(set) {}
    void mouseButtonDown(platform::GridMouseEvent* event) override;

private:
    StatusMessageOwner* status_;
    const MultiMixState& set_;
};

// Fields of the grid, in column order.
namespace tumym {
inline const QStringList FIELDS = {
    QStringLiteral("YMKOD"),    QStringLiteral("YMNAME"),    QStringLiteral("YMPRICE"),   QStringLiteral("YMFIX"),
    QStringLiteral("YMLLIMIT"), QStringLiteral("YMULIMIT"),  QStringLiteral("YMACOZUM"),  QStringLiteral("YMAZFIAT"),
    QStringLiteral("YMOCOZUM"), QStringLiteral("YMCFARKI"),  QStringLiteral("YMKCOZUM"),  QStringLiteral("YMKCFARKI"),
    QStringLiteral("YMTONMAL"), QStringLiteral("YMKTONMAL"), QStringLiteral("YMCKCMFARKI")};
QList<platform::FieldSpec> structure();
platform::ArrayServer::Row toRow(const TUMYMROW& row);
TUMYMROW fromRow(const platform::ArrayServer::Row& row);
// Column captions: the price column names the price unit, the cost columns the currency word.
QStringList captions(const QString& priceUnit, const QString& currency);
// Footer texts by field from the set's NMBSOLVES, solve state and totals: "#" under the columns of the
// set's data, the saved totals, and after a solve its totals (only the mark after one without an
// optimum; the previous amounts and their difference from the second solve on). The window writes them
// whenever it is set up, after every solve and after a save, so that a window made anew shows what the
// window before it showed.
QHash<QString, QString> footers(const MultiMixState& set);
// "# " and the number without blanks, padded on the left to 11.
QString footerNumber(double value, int decimals);
}  // namespace tumym

// The box after a set solve that found no optimum: "Optimum Çözüm Bulunamadı." and "Sınırlık ve
// imkanlari kontrol ediniz...".
QString noOptimumText();

class OALL_ING_WIN : public EditingWindow, public StatusMessageOwner {
    Q_OBJECT
public:
    static const QString CAPTION;  // "Tüm Formül Yem Maddeleri"
    // Text of the rows of invalid raw materials, and of negative differences.
    static QColor invalidRowColor();
    static QColor negativeColor();
    static QColor oddRowColor();  // (128,128,128)
    // Text of a price cell whose raw material has different prices in the formulas.
    static QColor differentPricesColor();

    // Over the open set of the shell that opens it.
    OALL_ING_WIN(EditingHost& host, MultiMixState& set, QWidget* parent = nullptr);
    ~OALL_ING_WIN() override;

    void STATUSMESSAGE(const QString& text) override { host().statusMessage(text); }

    YM_MB_BBROWSER* BROWSER() const { return grid_; }
    QComboBox* CB_FORMUL_LIST() const { return combo_; }
    QLineEdit* MBS_ACIKLAMA() const { return description_; }
    QLineEdit* SLE_COZUM_MAL() const { return cost_; }
    QLineEdit* SLE_OCOZUM_MAL() const { return previousCost_; }
    QLineEdit* SLE_COZUM_FARKI() const { return previousDifference_; }
    QLineEdit* SLE_KCOZUM_MAL() const { return savedCost_; }
    QLineEdit* SLE_KCOZUM_FARKI() const { return savedDifference_; }
    ICONPUSHBUTTON* PBDURUM() const { return status_; }
    GridFooter* footer() const { return footer_; }
    bool GIRDEGVALUE() const { return edited(); }

    // Hands a server to the grid.
    void USE(std::unique_ptr<platform::ArrayServer> server);
    // The last `added` rows of ATUMYM (raw materials new to the set, from a rebuild of the augmented
    // problem) appended to the grid.
    void showAddedRawMaterials(int added);
    // The work of YEMMADEKLE once the codes are chosen: the reference feedstuffs of the codes into every
    // formula of the set, the rows of the raw materials new to the set into the grid.
    void addReferenceFeedstuffs(const QList<int>& codes);

public slots:
    void POSTINIT();
    void SONKONT2() override;
    void SONKONT() override;
    // Cost boxes from the set totals (a box whose value is 0 keeps its text).
    void MALIYETVEFARKLARI();
    // Status button from CMBOPTIMUM; BASDURUM back to "Çözüm yapılmadı".
    void COZDURUM();
    void BASDURUM();
    // The combo on "Tüm Formüller" (NAKTCBITEM := 1), without choosing it.
    void SETCBITEM();
    void CB_PAINT() { SETCBITEM(); }
    // A formula chosen in the combo (item number counted from 1). The active formula chosen again (the
    // combo still shows it after its windows were closed) opens its feedstuff window again.
    void LISTBOXSELECT();
    void CUT();
    void COPY();
    void PASTE();
    void CLEAR();
    void FDELETE();
    // Valid/invalid of the raw material of the current row, in the whole set.
    void YMSTOKKONT();
    // The marginal economic analysis of the raw material of the current row.
    void MARJ_EKO_ANALIZ_SB();
    // The last committed price into the augmented rows.
    void DOFIYADEG();
    // Reference feedstuffs chosen in the add-feedstuff dialog into every formula of the set, and a
    // similar raw material made from the one of the current row (core/set/set_feedstuff_addition.h,
    // core/set/similar_raw_material.h); raw materials new to the set become rows of the grid.
    void YEMMADEKLE();
    void BENZER_HM_OLUSTUR();
    void HELPINDEX() { host().showHelpTopic(QStringLiteral("HelpIndex")); }
    void HELPCONTENTS() { host().showHelpTopic(QStringLiteral("HelpContents")); }

    // The set solve and its results (all_formulas_solve.cpp): "&Çözüm", the amounts, shadow prices and
    // costs of the solution in the grid, and the distribution of the current raw material's amount over
    // the formulas.
    void PBCOZUM_MB();
    void ADDSOLUTION();
    void CMFRMLREDGLM();
    // After the formulas were written with their saved solutions ("Kaydet"): the saved columns of the
    // grid, their footers, the saved-cost box and the differences to the saved solution show them.
    void showSavedSolution();

protected:
    QString contextHelpTopic() const override { return CAPTION; }
    bool editableColumn(int column) const override { return column >= 3 && column <= 6; }
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The grid's cell-edit steps and the typing filter of its cell editor.
    bool CELLEDIT(platform::GridCellEdit& edit);
    void EDITCHANGE(platform::GridEditChange& change);

private:
    MultiMixState& set_;  // the open set the window shows and changes through the set commands
    // The shell that opened the window (its host), for the set commands.
    SetShell& setShell() const;
    void RESIZE();
    void setUpGrid();
    // Typing: the cell-edit and editor handlers of the grid.
    void installEditing();
    // The price of record `recNo` as committed: carried into the formulas and the augmented rows.
    void commitPrice(int recNo);
    // Whether record `recNo` is a valid raw material (ATUMYMSTOK).
    bool validRecord(int recNo) const;
    // A price put into the current cell by a clipboard or delete command: refused on an invalid row.
    bool putPrice(const QString& text);
    // The footer row from the set's state (tumym::footers).
    void writeFooters();
    // The distribution items of the menu and the context menu.
    void enableDistribution(bool on);
    // The status-bar note of the raw material of record `recNo` (prices that differ between formulas).
    void noteCurrentRow(int recNo);
    // Rows appended to the grid (three tries each), which then counts as edited.
    void appendRawMaterials(const QList<TUMYMROW>& rows);

    YM_MB_BBROWSER* grid_ = nullptr;
    GridFooter* footer_ = nullptr;
    QComboBox* combo_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLineEdit* cost_ = nullptr;
    QLineEdit* previousCost_ = nullptr;
    QLineEdit* previousDifference_ = nullptr;
    QLineEdit* savedCost_ = nullptr;
    QLineEdit* savedDifference_ = nullptr;
    ICONPUSHBUTTON* status_ = nullptr;
    QString priceUnit_;
    QString currency_;
    // The last committed price: its raw material, its text, and whether it still waits to be carried.
    int editedCode_ = 0;
    QString newPriceText_;
    bool priceChanged_ = false;
};

}  // namespace multimix
