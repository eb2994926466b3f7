#pragma once
// The copies of a formula of the open set and the one place that makes them equal.
//
// A formula of the set is held in its formula object (AFORMULOBJ); while it is the active formula
// (NAKTFORMUL) it is also loaded into the working problem, and the grids of its open windows hold the
// cells typed since their last commit; the augmented problem holds its rows (AMBYMGIR ... AMBMATRIS,
// with the set solution in their result columns) and the set's report parameters AMBPARMS, both made
// from the objects. Who owns the formula:
//   - the open windows' grids, for the cells typed and not yet committed;
//   - the working problem, for the active formula from its load until its edits go into its object
//     (LAKTFORMULDEG: a window's commit or a row command changed it);
//   - the formula object otherwise: every formula but the active one, and the active one once its edits
//     are in it;
//   - the augmented problem and AMBPARMS own nothing: they follow the objects, and the set solve writes
//     its solution into them.
// The windows' commits only mark what they changed (the table's change flag, LAKTFORMULDEG, LAUGMENTDEG
// for rows or matrix cells). equalizeFormulaCopies makes the copies equal, and every set command runs it
// (through a SetCommand) before it reads the objects or the augmented problem.
#include <QString>

namespace multimix {

class SetShell;

// The open windows of the active formula commit their grids, the active formula's edits go into its
// object (it stays loaded), the augmented problem is refreshed or rebuilt where it is stale (the rows of
// raw materials new to the set shown in the all-formulas window) and AMBPARMS taken from the objects
// (equalizeSetCopies, core/set/augmented_rebuild.h).
void equalizeFormulaCopies(SetShell& shell);

// The active formula loaded into the working problem (GETSFDATA: its share of the set solution after a
// set solve, else its object) with the set's solve count and state as the data it was solved for. False
// after "Geçiş hatası, sonra tekrar deneyin!".
bool loadActiveFormula(SetShell& shell);

// A set command's hold on the formulas, for as long as the command runs: made before the command reads
// the formula objects or the augmented problem, it makes the copies equal (equalizeFormulaCopies). When
// it ends, open windows of the active formula show what the command did: a command that used the working
// problem as scratch (Working::Scratch), or said that it changed formulas or the set solution
// (formulasChanged), loads the active formula again (loadActiveFormula) and the windows show it. Without
// an open window a scratch command leaves no formula loaded (SB_MI_DISABLE).
class SetCommand {
public:
    enum class Working { Kept, Scratch };
    SetCommand(SetShell& shell, Working working);
    ~SetCommand();
    SetCommand(const SetCommand&) = delete;
    SetCommand& operator=(const SetCommand&) = delete;

    void formulasChanged() { changed_ = true; }

private:
    SetShell& shell_;
    Working working_;
    bool changed_ = false;
    int position_ = 0;
    QString code_;
};

}  // namespace multimix
