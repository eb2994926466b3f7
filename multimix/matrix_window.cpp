/*
 * Adapts the editing matrix window to one formula of an open set and writes its cells back to the
 * working problem. POSTINIT records the nutrient and feedstuff names the grid is built from;
 * inStep later compares them with the problem, and on that rests whether copyCells copies directly
 * or by name and whether BMBAGLA may link. The binding calls back into copyCells for the
 * write-back and into reload when the tables must be shown again.
 */
#include "multimix/matrix_window.h"

#include <QResizeEvent>
#include <QSignalBlocker>

#include <algorithm>

#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "core/set/multimix_state.h"
#include "core/text/number_text.h"
#include "multimix/formula_dialogs.h"
#include "multimix/formula_menus.h"
#include "multimix/mbm_dialog.h"
#include "multimix/shell_window.h"
#include "platform/dialog_units.h"
#include "platform/grid/array_server.h"

namespace multimix {

const QString MM_BAMAT_GIR_WIN::HELPTOPIC = QStringLiteral("Tekli Formül Verileri");
const QString MM_BAMAT_GIR_WIN::NOFEEDSTUFFCOLUMN =
    QStringLiteral("Besin maddesi bağlamak için önce bir yem maddesi sütununu seçiniz!");
const QString MM_BAMAT_GIR_WIN::OUTOFSTEP = QStringLiteral(
    "Besin veya yem maddeleri matris penceresi açıkken değişti! Bağlamak için matris penceresini kapatıp yeniden açınız.");

MM_BAMAT_GIR_WIN::MM_BAMAT_GIR_WIN(MM_SSHELLWINDOW& shell, QWidget* parent)
    : ::BAMAT_GIR_WIN(shell, parent, Unplaced{}),
      binding_(shell, *this, FormulaBinding::matrixWindowPlace(), FormulaTable::Matrix, [this] { return copyCells(); }) {
    setFrameMode(FrameMode::MdiChild);
    binding_.setReload([this] { reload(); });
    const platform::DialogUnits du;
    platform::DataGrid* grid = BROWSER();
    grid->move(du.point(0, 18));
    setGrid(grid, -1);
    setFocusProxy(grid);
    installMatrixWindowMenus(*this);
    resize(du.size(484, 238));
    POSTINIT();
}

MM_BAMAT_GIR_WIN::~MM_BAMAT_GIR_WIN() = default;

QStringList MM_BAMAT_GIR_WIN::macroNutrients(const QStringList& rowNames) {
    QStringList names = rowNames;
    names.removeOne(QStringLiteral("AGIRLIK"));
    return names;
}

MM_BAMAT_GIR_WIN::TextFilter MM_BAMAT_GIR_WIN::typingFilter() const { return CHGALPHA2; }

// A longest text of 12 gives 25, one of 40 gives 40.
int MM_BAMAT_GIR_WIN::nameFieldWidth(int longestText) const { return std::max(25, longestText); }

void MM_BAMAT_GIR_WIN::POSTINIT() {
    // Taken before the base class sets up the grid, so that inStep and copyCells can later tell
    // which nutrient and feedstuff each grid cell belongs to.
    rowNames_ = host().workingProblem().ABMNAMES;
    feedNames_ = host().workingProblem().AYMNAMES;
    ::BAMAT_GIR_WIN::POSTINIT();
    platform::DataGrid* grid = BROWSER();
    if (grid->server()) {
        grid->setRowSelector(false);
        grid->gridColumn(ColCode)->bold = false;
        grid->applyColumnSettings();
    }
    binding_.fillCombo();
}

void MM_BAMAT_GIR_WIN::reload() {
    // Must come before POSTINIT: that call renews rowNames_ and feedNames_, by which copyCells
    // places the edited cells, and sets the grid up again from the problem.
    if (edited()) binding_.commitForSolve();
    platform::DataGrid* grid = BROWSER();
    const int column = grid->currentColumnNo();
    const int record = grid->server() ? grid->server()->recNo() : 0;
    POSTINIT();
    platform::ArrayServer* s = grid->server();
    // The old record is limited to the new last one: record 12 in a table shrunk to 8 becomes 8.
    // The column is restored only if it still exists and lies right of the name column.
    if (s && record >= 1) s->goTo(std::min(record, s->lastRec()));
    if (column > ColName && column <= grid->columnCountGrid()) grid->setCurrentColumnNo(column);
    grid->refresh();
}

// ---- layout ---------------------------------------------------------------------------------------

void MM_BAMAT_GIR_WIN::resizeEvent(QResizeEvent* event) {
    RESIZE();
    ::BAMAT_GIR_WIN::resizeEvent(event);
}

void MM_BAMAT_GIR_WIN::RESIZE() {
    platform::DataGrid* grid = BROWSER();
    if (!grid) return;
    grid->resize(std::max(0, width() - kWidthLess), std::max(0, height() - kHeightLess));
    grid->refresh();
}

// ---- macro link -----------------------------------------------------------------------------------

void MM_BAMAT_GIR_WIN::BMBAGLA() {
    platform::DataGrid* grid = BROWSER();
    if (!grid->server()) return;
    if (!editableColumn(grid->currentColumnNo())) {
        host().statusMessage(NOFEEDSTUFFCOLUMN);
        return;
    }
    // The link finds its rows by the names of the working problem.
    if (!inStep()) {
        host().statusMessage(OUTOFSTEP);
        return;
    }
    ::BAMAT_GIR_WIN::BMBAGLA();
}

std::optional<QString> MM_BAMAT_GIR_WIN::askMacroValue(const QString& prompt, const QString& oldText) {
    MM_MBM_WIND value(this, prompt, oldText);
    // Leaving the dialog with 0 yields no value at all, which differs from an empty text.
    if (value.exec() == 0) return std::nullopt;
    return value.CTXTVAL;
}

QList<quint32> MM_BAMAT_GIR_WIN::askLinkedNutrients(const QStringList& candidates) {
    MM_BMARKTOPBOT marks(this, nullptr, nullptr, {LINKEDCHOICE, candidates});
    marks.exec();
    return marks.ANSELECTED();
}

// ---- write-back -----------------------------------------------------------------------------------

bool MM_BAMAT_GIR_WIN::inStep() const {
    const ProblemModel& m = host().workingProblem();
    // The lists are compared in order, so two swapped feedstuffs already count as out of step.
    return rowNames_ == m.ABMNAMES && feedNames_ == m.AYMNAMES && m.AMATRIS.size() == rowNames_.size();
}

bool MM_BAMAT_GIR_WIN::copyCells() {
    const platform::ArrayServer* server = BROWSER()->server();
    if (!server) return false;
    if (inStep()) return copyGridToMatrix();
    ProblemModel& m = host().workingProblem();
    const QList<QStringList> before = m.AMATRIS;
    // With grid feedstuffs A, B and problem feedstuffs B, C, cell 0 is read from the grid's second
    // feedstuff column and cell 1 keeps its value, since C gives -1. Records count from 1, so an
    // unknown row name gives record 0.
    for (int j = 0; j < m.AMATRIS.size(); ++j) {
        const int rec = int(rowNames_.indexOf(m.ABMNAMES.value(j))) + 1;
        if (rec < 1) continue;  // a row added meanwhile keeps its cells
        QStringList& cells = m.AMATRIS[j];
        for (int k = 0; k < cells.size(); ++k) {
            const int column = int(feedNames_.indexOf(m.AYMNAMES.value(k)));
            if (column >= 0) cells[k] = server->value(rec, ColFirstFeedstuff + column).toString();
        }
    }
    return !sameTableRows(m.AMATRIS, before);
}

}  // namespace multimix
