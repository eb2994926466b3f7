/*
 * Shows and edits the feedstuff rows of the active formula, with a binding that carries grid edits
 * to the working tables. Commands that add or delete rows first commit the open windows, then run,
 * and notify the others only if the row count changed. A solve is bracketed by saving the grid
 * position and restoring it after the rebuild.
 */
#include "multimix/feedstuff_window.h"

#include <QComboBox>

#include "core/problem/problem_model.h"
#include "core/text/number_text.h"
#include "multimix/formula_dialogs.h"
#include "multimix/formula_menus.h"
#include "multimix/shell_window.h"
#include "platform/grid/array_server.h"

namespace multimix {

MM_BYM_GIR_WIN::MM_BYM_GIR_WIN(MM_SSHELLWINDOW& shell, QWidget* parent)
    : ::BYM_GIR_WIN(shell, FeedstuffGrid::tableOrderOptions(), parent),
      binding_(shell, *this, FormulaBinding::feedstuffWindowPlace(), FormulaTable::Feedstuffs,
               [this] { return feedstuffRows().writeBack(); }) {
    setFrameMode(FrameMode::MdiChild);
    installFeedstuffWindowMenus(*this);
    binding_.setReload([this] { reload(); });
    // Has to follow the construction of binding_, since POSTINIT fills the combo box through it.
    POSTINIT();
}

MM_BYM_GIR_WIN::~MM_BYM_GIR_WIN() = default;

void MM_BYM_GIR_WIN::POSTINIT(bool keepCopy) {
    binding_.fillCombo();
    ::BYM_GIR_WIN::POSTINIT(keepCopy);
}

bool MM_BYM_GIR_WIN::YETERLIFIYATVERILDIMI() const {
    const platform::ArrayServer* s = BROWSER()->server();
    if (!s) return false;
    int priced = 0;
    // Any price text that is not blank counts, so "0" is a price too.
    for (int rec = 1; rec <= s->lastRec(); ++rec)
        if (!s->value(rec, QStringLiteral("YMPRICE")).toString().trimmed().isEmpty()) ++priced;
    return priced >= 2;
}

// ---- write-back -----------------------------------------------------------------------------------

void MM_BYM_GIR_WIN::SONKONT2() { binding_.SONKONT2(); }

void MM_BYM_GIR_WIN::SONKONT() { binding_.SONKONT(); }

void MM_BYM_GIR_WIN::reload() {
    // Pending edits go into the working tables before the grid is rebuilt from them.
    if (edited()) binding_.commitForSolve();
    feedstuffRows().build(true);
}

// ---- feedstuffs -----------------------------------------------------------------------------------

void MM_BYM_GIR_WIN::changeRows(const std::function<void()>& command) {
    const qsizetype before = host().workingProblem().AYMGIR.size();
    command();
    // The row count alone decides: going from 12 to 13 rows is reported, while a cancelled dialog
    // leaves 12 and ends here.
    if (host().workingProblem().AYMGIR.size() == before) return;
    FormulaBinding::rowsChanged(binding_.shell().openSet(), host().workingProblem(), FormulaTable::Feedstuffs);
    FormulaBinding::reloadOpenWindows(this);
}

void MM_BYM_GIR_WIN::YEMMADEKLE() {
    // This window's grid too: the dialog adds to the working tables.
    FormulaBinding::commitOpenWindows();
    changeRows([this] {
        MM_DATADLGSENSITIVESEARCH dialog(workingProblem(), this);
        dialog.exec();
        if (dialog.NRESULT == 1) feedstuffRows().appendAddedFeedstuffs();
    });
}

void MM_BYM_GIR_WIN::PBSIL() {
    FormulaBinding::commitOpenWindows(this);
    changeRows([this] { feedstuffRows().PBSIL(); });
}

// ---- the solve ------------------------------------------------------------------------------------

void MM_BYM_GIR_WIN::beforeSolve() {
    savedColumn_ = BROWSER()->currentColumnNo();
    // Zero means that there was no record to return to.
    savedRecord_ = BROWSER()->server() ? BROWSER()->server()->recNo() : 0;
}

void MM_BYM_GIR_WIN::afterSolve() {
    // The result columns from the working rows; the rows keep their places.
    feedstuffRows().build(true);
    platform::ArrayServer* s = BROWSER()->server();
    // The row count may have shrunk: saved record 9 with 7 rows left goes to record 7.
    if (s && savedRecord_ >= 1) s->goTo(std::min(savedRecord_, s->lastRec()));
    if (savedColumn_ >= 1) BROWSER()->setCurrentColumnNo(savedColumn_);
    BROWSER()->refresh();
}

}  // namespace multimix
