#pragma once
// SPLIT_SCREEN_WIND of the multi-mix program, "Yem Maddesi & Besin Maddesi Verileri Giriş ": the active
// formula's feedstuffs (upper pane SUB_FORM1) and nutrient rows (lower pane SUB_FORM2) in one ordinary
// MDI child of the shell (caption bar, border, system menu; its close runs the write-back of "Kapat"),
// with the formula combo box CB_FORMUL_LIST above the panes and the status button and cost boxes below.
//
// The panes keep the rows in table order: grid record n is AYMGIR row n, AYMSTOK entry n and matrix
// column n (feedstuffs), ABMGIR row n (nutrients). An edited pane goes back into the working problem
// before a solve or a dialog that changes the model (SONKONT2) and when the window closes (SONKONT),
// and from there into the formula's rows of the augmented problem; each such write-back that changed
// its table (cells compared as sameTableRows compares them; a stock flag switched back is no change)
// leaves the working problem differing from its formula's object, so that the shell puts it back there
// when it next makes the copies equal.
#include <QString>

#include <memory>

#include "editing/working_window.h"
#include "multimix/formula_binding.h"
#include "multimix/nutrient_commands.h"

#include <functional>

class QComboBox;

namespace multimix {

class MM_SSHELLWINDOW;
struct MultiMixState;

// The feedstuff pane: the rows are never sorted; a solve's results are filled into the rows in place.
class MM_SUB_FORM1 : public ::SUB_FORM1 {
    Q_OBJECT
public:
    // `set`: the open set whose active formula the pane shows; `working`: the working problem that holds
    // that formula's tables.
    MM_SUB_FORM1(::SPLIT_SCREEN_WIND& owner, QWidget* parent, MultiMixState& set, ProblemModel& working);

    // The last solve's results (AYMSOL, one entry per priced feedstuff in stock, in table order) into
    // the result columns, with the previous solution and the differences; when results were pending
    // they go into AYMGIR too. With `activePane` 1 the grid takes the focus. The grid keeps its record
    // and column, and the pane is not marked edited.
    void ADDSOLUTION(int activePane);

public slots:
    // "Yem Maddesi Ekle": the feedstuffs the dialog appended to the model become records at the end of
    // the grid, in stock.
    void YEMMADEKLE() override;

private:
    // A command that may add or remove feedstuffs: every open window of the formula committed first,
    // the formula marked changed and the other windows shown again when the rows changed.
    void changeRows(const std::function<void()>& command);

    MultiMixState& set_;
    ProblemModel& working_;
};

// The nutrient pane: the program's nutrient-grid rules and row commands (NutrientCommands); "Besin
// Maddesi Ekle" adds nutrients through BESMADEKLE_WIN.
class MM_SUB_FORM2 : public ::SUB_FORM2 {
    Q_OBJECT
public:
    MM_SUB_FORM2(::SPLIT_SCREEN_WIND& owner, QWidget* parent, MultiMixState& set, ProblemModel& working);
    ~MM_SUB_FORM2() override;

    // Rows of the pane came, went or were renamed in the working tables: the formula is marked changed
    // and its augmented rows follow (the pane's write-back finds them in the table already).
    void rowsChanged() override;

protected:
    bool runAddNutrientDialog() override;

private:
    MultiMixState& set_;
    ProblemModel& working_;
    std::unique_ptr<NutrientCommands> commands_;
};

class MM_SPLIT_SCREEN_WIND : public ::SPLIT_SCREEN_WIND {
    Q_OBJECT
public:
    explicit MM_SPLIT_SCREEN_WIND(MM_SSHELLWINDOW& shell, QWidget* parent = nullptr);
    ~MM_SPLIT_SCREEN_WIND() override;

    MM_SUB_FORM1* feedstuffPane() const;
    MM_SUB_FORM2* nutrientPane() const;
    QComboBox* CB_FORMUL_LIST() const { return binding_.CB_FORMUL_LIST(); }
    // Selects the item last chosen in any formula combo box (NAKTCBITEM).
    void CB_PAINT() { binding_.CB_PAINT(); }

public slots:
    // Edited panes into the working problem and the augmented problem; the server stays open.
    void SONKONT2() override;
    // Edited panes written back and closed.
    void SONKONT() override;
    // A formula chosen in the combo box: every per-formula window closes (this one too), the old formula
    // goes back into its object, then the new formula's feedstuff window opens ("Tüm Formüller": the
    // all-formulas window).
    void LISTBOXSELECT() { binding_.LISTBOXSELECT(); }

protected:
    void modelDialogBegins() override;
    int modelDialogEnded() override;
    // The solve ("&Çözüm"): the active pane noted (beforeSolve), the edited panes committed, no solve
    // without enough data; the active formula alone by SB_ROPTIMIZER; both panes show the results and
    // the pane that was active keeps the focus; the rows keep their places.
    bool commitForSolve() override;
    bool solveStep() override;
    void ADDSOLUTION() override;
    void afterSolve() override {}

private:
    void POSTINIT();
    // The edited panes into the working problem (closing them with `closing`); each pane whose table the
    // write-back changed marks the formula changed and updates its augmented rows; true when any did.
    bool writeBackPanes(bool closing);
    // Both panes from the working problem again (another window changed it).
    void reload();

    FormulaBinding binding_;
};

// The class name under which the shell opens the window (YM_BM_BIR_GIRIS).
inline QString splitWindowClass() { return QStringLiteral("SPLIT_SCREEN_WIND"); }

}  // namespace multimix
