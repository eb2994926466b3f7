#include "editing/feedstuff_window.h"

#include "core/gui/icons.h"
#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "editing/cell_clipboard.h"
#include "editing/add_feedstuff_dialog.h"
#include "editing/editing_menus.h"

const QString BYM_GIR_WIN::CAPTION = QStringLiteral("Yem Maddesi Verileri Giriş");

BYM_GIR_WIN::BYM_GIR_WIN(EditingHost& host, QWidget* parent) : BYM_GIR_WIN(host, FeedstuffGrid::Options(), parent) {
    POSTINIT();
}

BYM_GIR_WIN::BYM_GIR_WIN(EditingHost& host, FeedstuffGrid::Options options, QWidget* parent)
    : EditingFrame(host, QStringLiteral("BYM_GIR_WIN"), CAPTION, parent),
      rows_(workingProblem(), new YM_BBROWSER(workingProblem(), this, this, this), *this, options) {
    setGrid(rows_.grid());
    setMenu(new YM_GIRMENU());
    setContextMenu(new YM_CONT_MENU());
    setWindowIcon(ICON_DEPENSE().icon());
}

BYM_GIR_WIN::~BYM_GIR_WIN() = default;

void BYM_GIR_WIN::POSTINIT(bool keepCopy) {
    ProblemModel& m = workingProblem();
    // A solve result only while the data are still those it was found for.
    if (solutionCurrent(m)) COZDURUM();
    if (m.LDATAOK && menu()) menu()->ENABLEITEM(editingmenu::kYmSolve);
    MALIYETVEFARKLARI();
    rows_.build(keepCopy);
}

void BYM_GIR_WIN::YEMMADEKLE() {
    DATADLGSENSITIVESEARCH dialog(workingProblem(), this);
    dialog.exec();
    if (dialog.NRESULT == 1) rows_.appendAddedFeedstuffs();
}

void BYM_GIR_WIN::dataEdited() {
    ProblemModel pending = workingProblem();
    rows_.putRowsInto(pending);
    showSolveStateOf(pending);
}

// ---- commit ---------------------------------------------------------------------------------------

bool BYM_GIR_WIN::commitRows() {
    ProblemModel& m = workingProblem();
    if (!edited()) {
        rows_.restoreTableOrder();
        return false;
    }
    // The flush before the commit counts as an edit: whether the rows changed is what the write-back
    // finds, and rows stored as they stand leave the table unchanged.
    const bool changed = rows_.writeBack();
    if (changed) m.LYMDEG = true;
    GIRDEG(false);
    return changed;
}

void BYM_GIR_WIN::SONKONT2() {
    TRICKSERVER();
    commitRows();
}

void BYM_GIR_WIN::SONKONT() {
    host().setShellCaption(host().CSHELLCAPTION);
    // The user's edits and row commands, before the flush marks the window edited in any case.
    const bool userEdited = edited();
    TRICKSERVER();
    if (commitRows() || userEdited) {
        workingProblem().LDATACHANGED = true;
        host().MI_ENADISABLE();
    }
    if (rows_.grid()->server()) rows_.grid()->server()->close();
    cellClipboard().UCELLCLIP.clear();
}

void BYM_GIR_WIN::afterSolve() {
    // The rows are sorted by the new solution: the user stays on the feedstuff and column they were on.
    const FeedstuffGrid::Place place = rows_.place();
    rows_.YMGIRYED();
    rows_.SORTYMGIR();
    POSTINIT(true);
    rows_.goToPlace(place);
}
