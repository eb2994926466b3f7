#pragma once
// FPROD_IMP_WIND, "Formül Üretim Miktarları Girişi": the production amount in tons of each formula of a
// set in a two-column grid PRD_BBROWSER (formula code, amount). The amount takes only ".,0123456789" as
// typed (any other key sounds the error tone and is not shown, a paste keeps its number characters); a
// finished edit that is no number ("1.2.3") is refused with the error box "Uyumsuz veri girişi..." and
// the cell keeps its amount ("Tamam" then goes to it once instead of closing); so is an amount above the
// largest production amount (kLargestProductionAmount), with a box that names it. A typed amount is
// normalised to three decimals (SDAYA) and centred in 11 characters; "Tamam" needs an edited amount and
// refuses an amount that is empty, zero or negative (the grid goes to it); the result AKPQUANT holds
// {code, amount} rows in grid order.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/gui/enter_moves_focus_dialog.h"
#include "core/set/multimix_state.h"
#include "platform/grid/data_grid.h"

class ICONPUSHBUTTON;

namespace multimix {

class FPROD_IMP_WIND;

class PRD_BBROWSER : public platform::DataGrid {
    Q_OBJECT
public:
    explicit PRD_BBROWSER(FPROD_IMP_WIND* owner);
    // Changed data (6, 7, 10, -1) marks the amounts changed, then the base handles the notification.
    bool notify(int code, const QString& description) override;

private:
    FPROD_IMP_WIND* owner_;
};

class FPROD_IMP_WIND : public EnterMovesFocusDialog {
    Q_OBJECT
public:
    // `set`: the open set's rows (AFORMULSET). `codes`: the formulas in order, their amounts taken from
    // the set ("1.000" for a code not in the set); nothing: the set's rows with their amounts.
    FPROD_IMP_WIND(QWidget* owner, const QList<SETROW>& set, const std::optional<QStringList>& codes);

    // After an accepted "Tamam": every row as {code, amount}, both trimmed; empty otherwise.
    QList<FormulaAmount> AKPQUANT;
    bool PRDCHANGE() const { return changed_; }
    bool PRDCHANGE(bool changed) { return changed_ = changed; }

    // Normalises the amount of an edit before it is stored.
    bool CELLEDIT(platform::GridCellEdit& edit);
    void PB_TAMAM();
    void PB_IPTAL();

    PRD_BBROWSER* BROWSER() const { return grid_; }
    ICONPUSHBUTTON* okButton() const { return ok_; }
    ICONPUSHBUTTON* cancelButton() const { return cancel_; }

    // "1.000" centred in 11 characters.
    static QString defaultAmount();
    // A typed amount as stored: SDAYA with 3 decimals, centred in 11; empty input gives 11 blanks.
    static QString storedAmount(const QString& typed);
    static QString enterAmountsText();   // "Formül üretim miktarlarını giriniz"
    // code + ": Üretim miktarı sıfırdan büyük bir sayı olmalıdır!"
    static QString badAmountText(const QString& code);
    // The box of a refused amount: for one too large (or written with an exponent) code + ": " and the
    // set file's reason (productionAmountRefusal, core/set/set_file.h), which names the largest amount;
    // else badAmountText.
    static QString refusedAmountText(const QString& code, const QString& amount);

public slots:
    void reject() override { PB_IPTAL(); }

protected:
    void enterPressed() override {}

private:
    void goToAmount(int recNo);
    QString currentCode(int recNo) const;

    PRD_BBROWSER* grid_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
    ICONPUSHBUTTON* cancel_ = nullptr;
    bool changed_ = false;
    int refusedRecNo_ = 0;  // the row whose last finished edit was refused as no number
};

}  // namespace multimix
