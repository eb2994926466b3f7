#pragma once
// BYM_GIR_WIN of the multi-mix program, "Yem Maddesi Verileri Giriş": the feedstuff window over the
// working tables of the active formula, with the formula combo box and the set binding
// (multimix/formula_binding.h). It is the editing program's feedstuff window with the grid in table
// order (twelve columns, no icon column, rows never re-sorted, one stock list), an ordinary child window
// of the shell with its own caption, and the solve of the formula alone (SB_ROPTIMIZER).
//
// Adding and deleting feedstuffs commit every open window of the formula first and show the changed
// tables in the others afterwards; every change it makes to the working tables goes into the formula's
// object at the next making equal, found by comparison with the object. A stock flag switched is a cell
// edit of the grid: the commit marks the table changed when the flags differ from those it held.
#include <QString>

#include <functional>

#include "editing/feedstuff_window.h"
#include "multimix/formula_binding.h"

class QComboBox;

namespace multimix {

class MM_SSHELLWINDOW;

class MM_BYM_GIR_WIN : public ::BYM_GIR_WIN {
    Q_OBJECT
public:
    explicit MM_BYM_GIR_WIN(MM_SSHELLWINDOW& shell, QWidget* parent = nullptr);
    ~MM_BYM_GIR_WIN() override;

    FormulaBinding& binding() { return binding_; }
    QComboBox* CB_FORMUL_LIST() const { return binding_.CB_FORMUL_LIST(); }

    // Grid over the working AYMGIR in table order, the state button, the cost boxes and the combo box.
    void POSTINIT(bool keepCopy = false) override;
    // True when two or more records have a price.
    bool YETERLIFIYATVERILDIMI() const;

public slots:
    void SONKONT2() override;
    void SONKONT() override;
    void LISTBOXSELECT() { binding_.LISTBOXSELECT(); }
    void CB_PAINT() { binding_.CB_PAINT(); }
    void YEMMADEKLE() override;
    void PBSIL() override;

protected:
    QString contextHelpTopic() const override { return QStringLiteral("Tekli Formül Verileri"); }
    bool commitForSolve() override { return binding_.commitForSolve(); }
    bool solveStep() override { return FormulaBinding::solveStep(host().workingProblem(), this); }
    void beforeSolve() override;
    void afterSolve() override;

private:
    // The working tables shown again (another window changed them).
    void reload();
    // Runs a command that may add or remove feedstuffs; when it did, the formula is marked changed and
    // the other windows show the new rows.
    void changeRows(const std::function<void()>& command);

    FormulaBinding binding_;
    int savedColumn_ = 0;
    int savedRecord_ = 0;
};

}  // namespace multimix
