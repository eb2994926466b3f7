#include "multimix/formula_binding.h"

#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/problem/problem_model.h"
#include "core/results/solution_values.h"
#include "editing/cell_clipboard.h"
#include "core/set/active_formula.h"
#include "core/set/multimix_state.h"
#include "core/set/single_optimizer.h"
#include "editing/editing_frame.h"
#include "multimix/formula_copies.h"
#include "multimix/shell_window.h"
#include "platform/dialog_units.h"
#include "platform/grid/array_server.h"

namespace multimix {

namespace {

// The bindings of the open windows, in the order they were made.
QList<FormulaBinding*>& openBindings() {
    static QList<FormulaBinding*> bindings;
    return bindings;
}

// A window counts as open until it or its frame is closed (a closed window waits for its deletion).
bool isShownWindow(const QWidget* window) {
    if (!window || window->isHidden()) return false;
    const QWidget* frame = qobject_cast<const QMdiSubWindow*>(window->parentWidget());
    return !frame || !frame->isHidden();
}

void setTableFlag(ProblemModel& m, FormulaTable table) {
    switch (table) {
    case FormulaTable::Feedstuffs: m.LYMDEG = true; break;
    case FormulaTable::Nutrients: m.LBMDEG = true; break;
    case FormulaTable::Matrix: m.LMATDEG = true; break;
    }
}

}  // namespace

FormulaBinding::FormulaBinding(MM_SSHELLWINDOW& shell, EditingWindow& window, Place place, FormulaTable table,
                               std::function<bool()> copyRows)
    : shell_(shell), window_(&window), place_(place), table_(table), copyRows_(std::move(copyRows)) {
    const platform::DialogUnits du;
    combo_ = new QComboBox(&window);
    combo_->setObjectName(QStringLiteral("CB_FORMUL_LIST"));
    combo_->setEditable(place.editable);
    combo_->setGeometry(QRect(du.point(place.at.x(), place.at.y()), QSize(du.x(place.width), combo_->sizeHint().height())));
    QObject::connect(combo_, &QComboBox::activated, combo_, [this] { LISTBOXSELECT(); });
    openBindings().append(this);
}

FormulaBinding::~FormulaBinding() { openBindings().removeAll(this); }

// ---- the formula combo box ------------------------------------------------------------------------

void FormulaBinding::fillCombo() {
    {
        const QSignalBlocker block(combo_);
        combo_->clear();
        combo_->addItems(GETCBARRAY(shell_.openSet()));
    }
    CB_PAINT();
    // The content (grid or panes) starts below the box.
    if (window_ && window_->layout()) {
        const platform::DialogUnits du;
        QMargins margins = window_->layout()->contentsMargins();
        margins.setTop(std::max(du.y(place_.contentTop), combo_->geometry().bottom() + 2));
        window_->layout()->setContentsMargins(margins);
    }
    combo_->raise();
}

void FormulaBinding::CB_PAINT() {
    const QSignalBlocker block(combo_);
    const int item = shell_.openSet().NAKTCBITEM;
    combo_->setCurrentIndex(item >= 1 && item <= combo_->count() ? item - 1 : -1);
    combo_->update();
}

void FormulaBinding::LISTBOXSELECT() {
    MultiMixState& s = shell_.openSet();
    const int n = combo_->currentIndex() + 1;
    if (n <= 0 || n == s.NAKTCBITEM) return;
    setFormulaComboItem(s, n);
    const QString item = combo_->currentText();
    // From here on this window is closing: only the shared state and the shell are used.
    MM_SSHELLWINDOW& shell = shell_;
    RESETCHANGES(shell);
    if (n == 1) {
        setAllFormulasChosenInWindow(s, true);
        setActiveFormula(s, 0, QString());
        shell.MB_YM_WGIRIS();
        return;
    }
    const FormulaItem chosen = formulaOfItem(item, n);
    setActiveFormula(s, chosen.position, chosen.code);
    shell.YM_GIRIS();
}

FormulaItem formulaOfItem(const QString& text, int itemNumber) {
    const int mark = text.indexOf(QStringLiteral(".-"));
    FormulaItem item{(mark >= 0 ? text.mid(mark + 2) : text).trimmed(), itemNumber - 1};
    bool numbered = false;
    const int number = mark >= 0 ? text.left(mark).trimmed().toInt(&numbered) : 0;
    if (numbered && number >= 1) item.position = number;
    return item;
}

// ---- write-back -----------------------------------------------------------------------------------

bool FormulaBinding::commitGrid() {
    if (!window_) return false;
    window_->TRICKSERVER();
    // Cells stored as they stand (a value typed back, a stock flag switched back) change nothing.
    const bool changed = copyRows_ && copyRows_();
    if (changed) setTableFlag(shell_.workingProblem(), table_);
    window_->GIRDEG(false);
    return changed;
}

void FormulaBinding::SONKONT() {
    if (!window_) return;
    if (window_->edited() && commitGrid()) tableWrittenBack(shell_.openSet(), shell_.workingProblem(), table_);
    if (platform::DataGrid* grid = window_->frameGrid(); grid && grid->server()) grid->server()->close();
    cellClipboard().UCELLCLIP.clear();
}

void FormulaBinding::SONKONT2() { commitGrid(); }

bool FormulaBinding::commitForSolve() {
    if (window_ && window_->edited() && commitGrid())
        tableWrittenBack(shell_.openSet(), shell_.workingProblem(), table_);
    return true;
}

// ---- the tables behind the windows ----------------------------------------------------------------

void FormulaBinding::tableWrittenBack(MultiMixState& s, ProblemModel& working, FormulaTable table) {
    setTableFlag(working, table);
    if (table == FormulaTable::Matrix) markActiveFormulaRowsChanged(s);
}

void FormulaBinding::rowsChanged(MultiMixState& set, ProblemModel& working, FormulaTable table) {
    tableWrittenBack(set, working, table);
    markActiveFormulaRowsChanged(set);
}

void FormulaBinding::commitOpenWindows(const EditingWindow* except) {
    for (FormulaBinding* binding : QList<FormulaBinding*>(openBindings()))
        if (isShownWindow(binding->window_) && binding->window_ != except) binding->commitForSolve();
}

void FormulaBinding::reloadOpenWindows(const EditingWindow* except) {
    // A reload builds a grid, which takes the focus and with it the front: the window order and the
    // focus are put back afterwards. The focus is the shell's own (the widget it gives the focus to when
    // it is activated), not the application's: after a solve's progress dialog or a box the shell is
    // activated again only later, and the widget that took the focus last would then bring its window
    // in front.
    const QList<FormulaBinding*> bindings = openBindings();
    if (bindings.isEmpty()) return;
    QMdiArea* area = bindings.first()->shell_.mdiArea();
    const QList<QMdiSubWindow*> order = area ? area->subWindowList(QMdiArea::StackingOrder) : QList<QMdiSubWindow*>();
    QPointer<QMdiSubWindow> active = area ? area->activeSubWindow() : nullptr;
    QPointer<QWidget> focus = area ? area->window()->focusWidget() : QApplication::focusWidget();
    for (FormulaBinding* binding : bindings)
        if (isShownWindow(binding->window_) && binding->window_ != except && binding->reload_) binding->reload_();
    if (!area) return;
    for (QMdiSubWindow* window : order)
        if (area->subWindowList().contains(window)) window->raise();
    if (active) area->setActiveSubWindow(active);
    if (focus) focus->setFocus();
}

bool FormulaBinding::anyOpen() {
    for (const FormulaBinding* binding : openBindings())
        if (isShownWindow(binding->window_)) return true;
    return false;
}

// ---- the solve ------------------------------------------------------------------------------------

bool FormulaBinding::solveStep(ProblemModel& working, QWidget* owner) {
    SB_ROPTIMIZER solver(working, owner, true);
    if (solver.RESULT() == 0) return false;
    applySolution(working, solver.values(), SolveOutcome);
    return true;
}

}  // namespace multimix
