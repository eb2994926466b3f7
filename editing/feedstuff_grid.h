#pragma once
// The feedstuff grid of the editing windows: one row per feedstuff of the open problem with its code,
// name, price, fixed, lower and upper limit, an arrow telling on which limit the solution sits, and the
// result columns of the last solve. It works on a copy of AYMGIR; while its window is open AYMGIR stands
// sorted by solution (the grid's order), and the write-back puts every row back at its table position,
// the place the grid keeps for each record (codes may repeat: every feedstuff the reference matrix does not
// know has the code 0).
//
// The feedstuff window (BYM_GIR_WIN) and the feedstuff pane of the working window (SUB_FORM1) each own
// one and forward their commands to it; the window that owns it answers through FeedstuffGridOwner.
#include <QList>
#include <QString>

#include "core/gui/grid_subclasses.h"
#include "core/problem/problem_model.h"

class QWidget;
namespace gui {
class MenuChildWindow;
}

// What the grid needs of its window.
class FeedstuffGridOwner {
public:
    virtual ~FeedstuffGridOwner() = default;
    // The window's edited flag.
    virtual void GIRDEG(bool value) = 0;
    // Owner of the grid's boxes and dialogs.
    virtual QWidget* gridWindow() = 0;
    // The status button back to "Çözüm yapılmadı".
    virtual void BASDURUM() = 0;
    // After a cell or a stock flag of the grid changed (rows added or deleted turn the status back with
    // BASDURUM): the status button follows the data. The default turns it back to "Çözüm yapılmadı".
    virtual void dataEdited() { BASDURUM(); }
    // The host's menu state (recomputes LDATAOK).
    virtual void MI_ENADISABLE() = 0;
};

class FeedstuffGrid {
public:
    // Grid columns by display position.
    enum Column { ColCode = 1, ColName, ColPrice, ColFixed, ColLower, ColUpper, ColIcon, ColSolution };

    // How a program shows and keeps the rows. The defaults are the single-mix grid; the multi-mix grid
    // has twelve columns (no icon column, so the solution is column 7), never reorders its rows (grid
    // record n, AYMGIR row n, AYMSTOK entry n and matrix column n stay one feedstuff, AYMSTOKVIEW follows
    // AYMSTOK, a write-back copies the rows as they stand), formats a typed price or limit without
    // linking the fixed value with the limits, and marks out-of-stock rows by their text colour alone.
    struct Options {
        bool iconColumn = true;
        bool keepTableOrder = false;
        bool limitRules = true;
        bool stockBackground = true;
    };
    static Options tableOrderOptions();

    // Takes the grid (created by the window on itself) and hooks its cell edits, typing and Delete key;
    // `model` is the working problem the grid shows and writes back into (its window's, for the
    // grid's whole life).
    FeedstuffGrid(ProblemModel& model, YM_BBROWSER* grid, FeedstuffGridOwner& owner);
    FeedstuffGrid(ProblemModel& model, YM_BBROWSER* grid, FeedstuffGridOwner& owner, Options options);
    const Options& options() const { return options_; }
    // The grid's records as AYMGIR rows, in grid order.
    QList<YMGIRROW> gridRows() const;

    YM_BBROWSER* grid() const { return grid_; }
    // The grid's commands as operations of the window (for its context menu): CUT, COPY, PASTE,
    // FDELETE, CLEAR, PBSIL, YMSTOKKONT, YMBMMUHTGOR.
    void installCommands(gui::MenuChildWindow& window);

    // The grid's field list: the row layout of AYMGIR.
    static QList<platform::FieldSpec> GETSTRUCTYMGIR();
    // The arrow of a row: 0 none, 1 down (ASOK, on its fixed or lower limit, or outside the mix with a
    // positive highest price), 2 up (YUKOK, on its upper limit); only after a solve with an optimum of
    // the working problem `model`.
    static int GETPIX(const ProblemModel& model, const platform::ArrayServer& server, int recNo);

    // Builds the grid over AYMGIR; without keepOrder (or before any solve) the row copy is retaken and
    // AYMGIR sorted first. Answers false when the grid has no server.
    bool build(bool keepOrder);
    // Kept copy and code list from AYMGIR.
    void YMGIRYED();
    // AYMGIR in display order (by solution, else by saved solution), AYMSTOKVIEW rebuilt. AYMGIR is to
    // stand in table order when it is called (as YMGIRYED took it).
    void SORTYMGIR();

    // Where the user works in the grid: the feedstuff of the current row (its table position) and the
    // current column.
    struct Place {
        int position = -1;
        int column = 0;
    };
    Place place() const { return {currentMatrixColumn(), grid_->currentColumnNo()}; }
    // Back to the row of that feedstuff and to that column, after a build that sorted the rows anew.
    void goToPlace(const Place& place);

    bool CELLEDIT(platform::GridCellEdit& edit);
    void EDITCHANGE(platform::GridEditChange& change);

    void CUT();
    void COPY();
    void PASTE();
    void FDELETE();
    void PBSIL();
    void YMSTOKKONT();
    void YMBMMUHTGOR();

    bool DODELETE();
    void DEL_ACYMGIR_SAT(int position, int recNo);
    void MATYAZVDCLOSE();
    // Appends the rows of AYMGIR beyond the grid's last record (feedstuffs the add dialog put into the
    // model) to the grid, in stock. A row the grid cannot take ends the addition with an error box and
    // leaves the model without the rows not taken.
    void appendAddedFeedstuffs();

    // Flushes the grid: a pending cell edit goes into the server, then notification 10.
    void TRICKSERVER();
    // Puts every grid row into AYMGIR at its table position and the displayed stock
    // flags into AYMSTOK, then retakes the kept copy and code list: AYMGIR is in table order afterwards.
    // In table order the rows are copied as they stand (the stock flags are AYMSTOK's already).
    // Answers whether the feedstuff table or the stock list now differ from what the model held in
    // table order (the kept copy and its stock flags), cell by cell as sameCellEntry compares them: a
    // write-back of rows as they stand, or of a stock flag switched and switched back, changes nothing.
    bool writeBack();
    // The grid's rows and displayed stock flags put into `m` as the write-back puts them into the
    // working problem (for what a solve would read now, without committing).
    void putRowsInto(ProblemModel& m) const;

    QList<int> codeList() const { return codes_; }
    // The matrix column (0-based) of the grid's current row, found through its code (names may repeat
    // or be cut); of columns that share a code, the one at the row's own position first. -1: none.
    int currentMatrixColumn() const;
    // AYMGIR as it stood before the display sort, kept current by every write-back.
    QList<YMGIRROW> keptCopy() const { return rowCopy_; }
    // AYMGIR back to the kept copy, in table order (a commit of a grid that was not edited).
    void restoreTableOrder();

private:
    void buildColumns();
    void addIconColumn();
    bool editableColumn(int column) const;
    // The field of the current cell when it takes the one-cell clipboard, else empty.
    QString clipboardField() const;

    ProblemModel& model_;
    YM_BBROWSER* grid_;
    FeedstuffGridOwner& owner_;
    QList<YMGIRROW> rowCopy_;
    // AYMSTOK as the kept copy's rows had it (a toggle in table order changes AYMSTOK at once).
    QList<bool> stockCopy_;
    QList<int> codes_;
    // The table position of each grid record (from SORTYMGIR, kept in step with the rows the grid
    // deletes and adds): rows that share a code (0 for feedstuffs the reference matrix does not know) are
    // told apart by it.
    QList<int> displayOrder_;
    // Whether AYMGIR stands in table order (after a write-back) rather than in the grid's order.
    bool tableOrder_ = true;
    // The table position of a grid record (1-based); -1 when it has none.
    int positionOf(int recNo) const;
    bool typingGuard_ = true;
    QString unitText_;
    Options options_;
};
