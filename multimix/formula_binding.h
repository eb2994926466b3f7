#pragma once
// What binds a window of the active formula to the open set: the formula combo box CB_FORMUL_LIST in
// the window's top-left corner, the switch of the active formula that a choice in it starts
// (LISTBOXSELECT), the write-back of the window's grid into the working tables on closing (SONKONT) and
// before a solve (SONKONT2), and the solve of the active formula alone with SB_ROPTIMIZER. The set's
// copies of the formula (its object, its augmented rows) follow at the next set command
// (multimix/formula_copies.h).
//
// How a window uses it (the feedstuff window multimix/feedstuff_window.cpp is the example):
//   - it is an EditingWindow (an EditingFrame for the windows that solve) in the frame mode MdiChild
//     (setFrameMode in its constructor, before the shell adds it) and owns one FormulaBinding, made in
//     its constructor with the shell, itself, the place of the box (feedstuffWindowPlace()...), the
//     table its grid shows and a function that copies the grid's rows into that working table
//     (AYMGIR := the grid's rows...; the binding commits the pending cell edit first) and answers
//     whether the table changed, cell by cell as sameTableRows compares them;
//   - its POSTINIT calls fillCombo() (items of GETCBARRAY, item NAKTCBITEM selected, the grid moved
//     down below the box);
//   - its SONKONT and SONKONT2 slots call the binding's SONKONT() and SONKONT2();
//   - an EditingFrame overrides commitForSolve() with the binding's commitForSolve() and solveStep()
//     with FormulaBinding::solveStep() on its host's working problem; it notes the grid's column and
//     record in beforeSolve() and returns to them when it shows the results (ADDSOLUTION / afterSolve);
//   - every command that makes rows (and matrix rows or columns) come or go straight in the working
//     tables (adds, deletes, a row command) calls FormulaBinding::rowsChanged(set, working, table) on
//     the shell's open set (the binding's shell().openSet()); before such a command it calls
//     FormulaBinding::commitOpenWindows() so that every open window of the formula has committed its
//     grid, and afterwards FormulaBinding::reloadOpenWindows(itself) so that the others show the changed
//     tables; a stock flag switched is an edit of the grid, which the write-back commits;
//   - a window that can show the working tables again after another window changed them passes a
//     reload function (setReload).
// The split window, with two panes and no grid of its own, uses the pieces: tableWrittenBack() per
// pane written back, and commitForSolve()/solveStep() as above.
//
// A change that reaches the working tables (a write-back of an edited window that changed its table, on
// closing or before a solve; adds, deletes, row commands) needs no mark to go back: a switch or "Tüm
// Formüller" puts the formula into its object wherever the working problem differs from it
// (holdsEditOfItsFormula, core/set/set_formulas.h); a write-back of cells as they stand (a value typed
// back, a stock flag switched and switched back) changes nothing, as in the single-mix windows; a solve of
// an unchanged formula stays a what-if (results are no edit).
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

class EditingWindow;
class QComboBox;
class QWidget;
struct ProblemModel;

namespace multimix {

class MM_SSHELLWINDOW;
struct MultiMixState;

// The working table a window's grid shows.
enum class FormulaTable { Feedstuffs, Nutrients, Matrix };

// The formula that an item of a formula combo box stands for: its code, the text after the first ".-"
// without blanks at both ends, and its set position, the number before ".-" (set rows without a code
// give no item, so the item's place may lie before its row); an item without a number stands for the
// row one below its own place.
struct FormulaItem {
    QString code;
    int position = 0;
};
FormulaItem formulaOfItem(const QString& text, int itemNumber);

class FormulaBinding {
public:
    // Where the box stands and where the window's content begins, in dialog units.
    struct Place {
        QPoint at;
        int width = 105;
        int contentTop = 19;
        bool editable = false;  // a drop-down combo (split window) instead of a drop-down list
    };
    static Place feedstuffWindowPlace() { return {{3, 3}, 105, 19, false}; }
    static Place nutrientWindowPlace() { return {{1, 2}, 103, 18, false}; }
    static Place matrixWindowPlace() { return {{4, 3}, 104, 18, false}; }
    static Place splitWindowPlace() { return {{4, 3}, 104, 18, true}; }

    // `copyRows` puts the window's grid rows into `table` and answers whether that changed the table
    // (may be empty for a window without a grid).
    FormulaBinding(MM_SSHELLWINDOW& shell, EditingWindow& window, Place place, FormulaTable table,
                   std::function<bool()> copyRows);
    ~FormulaBinding();
    FormulaBinding(const FormulaBinding&) = delete;
    FormulaBinding& operator=(const FormulaBinding&) = delete;

    QComboBox* CB_FORMUL_LIST() const { return combo_; }
    FormulaTable table() const { return table_; }
    MM_SSHELLWINDOW& shell() const { return shell_; }

    // Part of the window's POSTINIT: the items of GETCBARRAY, item NAKTCBITEM selected and repainted;
    // the window's content starts below the box.
    void fillCombo();
    // Item NAKTCBITEM selected, the box repainted.
    void CB_PAINT();
    // The choice in the box: the same item does nothing; otherwise every per-formula window closes
    // (writing back), an edited formula goes back into its object and the working problem lets it go
    // (RESETCHANGES, multimix/formula_copies.h), and "Tüm Formüller" brings the all-formulas window, any
    // other item makes its formula active and opens its feedstuff window (YM_GIRIS, which loads it).
    void LISTBOXSELECT();

    // Write-back on closing: when the window is edited, its grid is committed and copied into the
    // table and the edited flag cleared; when that changed the table, as tableWrittenBack. Then the grid's server is closed and the
    // one-cell clipboard emptied.
    void SONKONT();
    // Commit before a solve: the grid committed and copied into the table, its change flag set when that
    // changed the table, the edited flag cleared; the augmented problem and its rows are left alone,
    // the server stays open.
    void SONKONT2();
    // The commit of a solve request in a solving window, and of every open window before a set command:
    // when the window is edited, SONKONT2, then (the table changed) tableWrittenBack. Always goes on (no test of
    // LDATAOK).
    bool commitForSolve();

    // The function that shows the working tables again in the window.
    void setReload(std::function<void()> reload) { reload_ = std::move(reload); }

    // The solve of the active formula alone, held in `working`: SB_ROPTIMIZER with its progress dialog
    // over `owner`; with results its outcome is applied to `working` (COPTIMUM, AYMSOL and ABMSOL; the
    // solve counted itself) and true is answered.
    static bool solveStep(ProblemModel& working, QWidget* owner);
    // `table` was written back from a window into the working tables of `working`: its change flag set
    // and, for the matrix, the augmented problem of `set` marked for a rebuild. The
    // formula object and the augmented rows follow when a set command makes the formula's copies equal
    // (multimix/formula_copies.h).
    static void tableWrittenBack(MultiMixState& set, ProblemModel& working, FormulaTable table);
    // A command made rows of `table` come, go or be renamed straight in the working tables of `working`
    // (add, delete, row command): as tableWrittenBack, and the augmented problem marked for a rebuild
    // before the next set solve. (The write-back of the grid that follows finds these rows in the table
    // already: it changes nothing more.)
    static void rowsChanged(MultiMixState& set, ProblemModel& working, FormulaTable table);
    // Every open window of the active formula commits its edited grid into the working tables (as
    // commitForSolve does), except `except`.
    static void commitOpenWindows(const EditingWindow* except = nullptr);
    // Every open window of the active formula but `except` shows the working tables again, each staying
    // where it stands in the shell's window order; the window in front keeps the front and the focus.
    static void reloadOpenWindows(const EditingWindow* except);
    // Whether a window of the active formula is open.
    static bool anyOpen();

private:
    // The grid committed and copied into the table; answers whether the table changed.
    bool commitGrid();

    MM_SSHELLWINDOW& shell_;
    QPointer<EditingWindow> window_;
    QComboBox* combo_ = nullptr;
    Place place_;
    FormulaTable table_;
    std::function<bool()> copyRows_;
    std::function<void()> reload_;
};

}  // namespace multimix
