/*
 * Puts the nutrient grid into an editing frame and decides when its contents reach the working
 * problem. Construction sets the rules, the grid and the menus, and POSTINIT then shows the solve
 * state and builds the rows. While the user types, dataEdited judges a copy of the problem; the
 * cells themselves are written back by commitRows, which SONKONT2 and SONKONT call only for an
 * edited window.
 */
#include "editing/nutrient_window.h"

#include <QLineEdit>

#include "core/gui/icons.h"
#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "editing/cell_clipboard.h"
#include "core/text/messages.h"
#include "editing/add_nutrient_dialog.h"
#include "editing/editing_menus.h"

const QString BBM_GIR_WIN::CAPTION = QStringLiteral("Besin Maddesi Verileri Giriş");

BBM_GIR_WIN::BBM_GIR_WIN(EditingHost& host, QWidget* parent) : BBM_GIR_WIN(host, NutrientGridRules{}, parent) {}

BBM_GIR_WIN::BBM_GIR_WIN(EditingHost& host, const NutrientGridRules& rules, QWidget* parent)
    : EditingFrame(host, QStringLiteral("BBM_GIR_WIN"), CAPTION, parent),
      rows_(workingProblem(), new BM_BBROWSER(this, this), *this) {
    rows_.setRules(rules);
    setGrid(rows_.grid());
    SLE_COZUM_FARKI()->setToolTip(QStringLiteral("Çözüm-önceki çözüm maliyet farkı"));
    SLE_KCOZUM_MAL()->setToolTip(QStringLiteral("Katıylı çözüm maliyeti"));
    auto* menu = new BM_GIRMENU();
    auto* contextMenu = new BM_CONT_MENU();
    setMenu(menu);
    setContextMenu(contextMenu);
    setWindowIcon(ICON_COMPTES().icon());
    // Comes last because it uses the menu and the grid set above.
    POSTINIT();
}

BBM_GIR_WIN::~BBM_GIR_WIN() = default;

// ---- building ---------------------------------------------------------------------------------------

void BBM_GIR_WIN::POSTINIT() {
    const ProblemModel& m = workingProblem();
    if (solutionCurrent(m)) COZDURUM();
    if (m.LDATAOK && menu()) menu()->ENABLEITEM(editingmenu::kBmSolve);
    MALIYETVEFARKLARI();
    rows_.build();
}

// ---- rows -----------------------------------------------------------------------------------------

void BBM_GIR_WIN::BESMADEKLE() {
    if (!rows_.grid()->server()) return;
    BBESMADEKLE_DLG dialog(workingProblem(), this);
    dialog.exec();
    if (dialog.NRESULT != 1) return;
    bool failed = false;
    // Both outcomes can occur together: some rows may be taken, which marks the window as edited,
    // while the rest are dropped and reported below.
    if (rows_.appendAddedNutrients(&failed) > 0) {
        GIRDEG(true);
        host().MI_ENADISABLE();
        // Rows may have made the problem solvable.
        if (workingProblem().LDATAOK && menu()) menu()->ENABLEITEM(editingmenu::kBmSolve);
    }
    if (failed)
        ERRMESS(this, QStringLiteral("Hata..."),
                QStringLiteral("Besin maddeleri tabloya eklenemedi! Eklenemeyen besin maddeleri çıkarıldı."));
}

void BBM_GIR_WIN::dataEdited() {
    // Works on a full copy, so uncommitted cell edits can be judged without changing the working
    // problem.
    ProblemModel pending = workingProblem();
    rows_.putRowsInto(pending);
    showSolveStateOf(pending);
}

// ---- commit ---------------------------------------------------------------------------------------

bool BBM_GIR_WIN::commitRows() {
    ProblemModel& m = workingProblem();
    TRICKSERVER();
    // Rows added, deleted or renamed reached ABMGIR (and LBMDEG) at once; what is left to find is
    // whether a cell differs from the table.
    const bool changed = rows_.writeBack();
    // The flag is only ever raised here; an unchanged grid must not clear what an added or deleted
    // row has set.
    if (changed) m.LBMDEG = true;
    GIRDEG(false);
    return changed;
}

void BBM_GIR_WIN::SONKONT2() {
    if (edited()) commitRows();
}

void BBM_GIR_WIN::SONKONT() {
    host().setShellCaption(host().CSHELLCAPTION);
    if (edited()) {
        commitRows();
        // Set even when commitRows finds no difference, since added and deleted rows are already
        // in ABMGIR by then.
        workingProblem().LDATACHANGED = true;
        host().MI_ENADISABLE();
    }
    // The server is closed only after the commit, which still needs the grid's records.
    if (rows_.grid()->server()) rows_.grid()->server()->close();
    cellClipboard().UCELLCLIP.clear();
}
