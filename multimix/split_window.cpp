#include "multimix/split_window.h"

#include <QLineEdit>

#include "core/gui/icons.h"
#include "core/problem/problem_model.h"
#include "editing/cell_clipboard.h"
#include "core/results/solution_values.h"
#include "core/set/multimix_state.h"
#include "multimix/formula_dialogs.h"
#include "multimix/formula_menus.h"
#include "multimix/list_view_add_dialogs.h"
#include "multimix/shell_window.h"
#include "platform/dialog_units.h"
#include "platform/grid/array_server.h"

namespace multimix {

namespace {

using platform::ArrayServer;

YMGIRROW feedstuffRow(const ArrayServer::Row& row) {
    YMGIRROW out;
    out.YMKOD = row.value(0).toInt();
    for (int e = 2; e <= YMGIRROW::ELEMENTS; ++e) out.setText(e, row.value(e - 1).toString());
    return out;
}

}  // namespace

// ---- feedstuff pane ---------------------------------------------------------------------------------

namespace {

// The program's feedstuff grid in table order; out-of-stock rows on their own background in the pane.
FeedstuffGrid::Options paneOptions() {
    FeedstuffGrid::Options options = FeedstuffGrid::tableOrderOptions();
    options.stockBackground = true;
    return options;
}

}  // namespace

MM_SUB_FORM1::MM_SUB_FORM1(::SPLIT_SCREEN_WIND& owner, QWidget* parent, MultiMixState& set, ProblemModel& working)
    : ::SUB_FORM1(owner, parent, paneOptions()), set_(set), working_(working) {
    // The feedstuff grids keep the single-mix context menu YM_CONT_MENU. A stock flag switched is an
    // edit of the pane, which the window's write-back commits (a flag switched back is no change).
    setCommandHandler(QStringLiteral("PBSIL"), [this] { changeRows([this] { rows().PBSIL(); }); });
}

void MM_SUB_FORM1::ADDSOLUTION(int activePane) {
    platform::DataGrid* grid = rows().grid();
    ArrayServer* s = grid->server();
    if (!s) return;
    ProblemModel& m = working_;
    const int column = grid->currentColumnNo();
    const int record = s->recNo();
    grid->suspendUpdate();
    s->suspendNotifications();
    s->commit();

    // The results are paired with the grid's rows as the solver paired them with AYMGIR's (table order,
    // priced and in stock); the grid may hold edits AYMGIR has not taken yet.
    QList<YMGIRROW> shown;
    for (const ArrayServer::Row& row : s->rows()) shown.append(feedstuffRow(row));
    // The rows with the results stay in AYMGIR when they were pending; the change flags are the solve's.
    const bool pending = m.LYMSOLPENDING;
    const QList<YMGIRROW> working = m.AYMGIR;
    m.AYMGIR = shown;
    m.LYMSOLPENDING = true;
    ADDRESULTS_YM(m);
    shown = m.AYMGIR;
    if (!pending) m.AYMGIR = working;
    // Field k of a record is element k of its row: the solution, highest price, previous solution and
    // the two differences; the saved solution stays.
    for (int rec = 1; rec <= shown.size() && rec <= s->lastRec(); ++rec)
        for (const int element : {7, 8, 9, 10, 12}) s->putValue(rec, element, shown.at(rec - 1).text(element));

    s->goTo(record);
    s->resumeNotifications();
    grid->setCurrentColumnNo(column);
    grid->restoreUpdate();
    grid->refresh();
    if (activePane == 1) grid->setFocus();
}

void MM_SUB_FORM1::changeRows(const std::function<void()>& command) {
    FormulaBinding::commitOpenWindows();
    const qsizetype before = working_.AYMGIR.size();
    command();
    if (working_.AYMGIR.size() == before) return;
    FormulaBinding::rowsChanged(set_, working_, FormulaTable::Feedstuffs);
    FormulaBinding::reloadOpenWindows(qobject_cast<EditingWindow*>(window()));
}

void MM_SUB_FORM1::YEMMADEKLE() {
    changeRows([this] {
        multimix::MM_DATADLGSENSITIVESEARCH dialog(working_, this);
        dialog.exec();
        if (dialog.NRESULT == 1) rows().appendAddedFeedstuffs();
    });
    rows().grid()->setFocus();
}

// ---- nutrient pane ----------------------------------------------------------------------------------

namespace {

int addNutrients(ProblemModel& working, QWidget* owner) {
    BESMADEKLE_WIN dialog(working, owner);
    dialog.exec();
    return dialog.NRESULT;
}

}  // namespace

MM_SUB_FORM2::MM_SUB_FORM2(::SPLIT_SCREEN_WIND& owner, QWidget* parent, MultiMixState& set, ProblemModel& working)
    : ::SUB_FORM2(owner, parent, nutrientGridRules()),
      set_(set),
      working_(working),
      commands_(std::make_unique<NutrientCommands>(set, working, rows(), addNutrients)) {
    installNutrientPaneMenu(*this);
    commands_->install(*this);
    commands_->GETAOFDECS();
}

MM_SUB_FORM2::~MM_SUB_FORM2() = default;

bool MM_SUB_FORM2::runAddNutrientDialog() { return addNutrients(working_, this) == 1; }

void MM_SUB_FORM2::rowsChanged() { FormulaBinding::rowsChanged(set_, working_, FormulaTable::Nutrients); }

// ---- window -----------------------------------------------------------------------------------------

MM_SPLIT_SCREEN_WIND::MM_SPLIT_SCREEN_WIND(MM_SSHELLWINDOW& shell, QWidget* parent)
    : ::SPLIT_SCREEN_WIND(shell,
                          Panes{[&shell](::SPLIT_SCREEN_WIND& w, QWidget* p) -> ::SUB_FORM1* {
                                    return new MM_SUB_FORM1(w, p, shell.openSet(), shell.workingProblem());
                                },
                                [&shell](::SPLIT_SCREEN_WIND& w, QWidget* p) -> ::SUB_FORM2* {
                                    return new MM_SUB_FORM2(w, p, shell.openSet(), shell.workingProblem());
                                },
                                0, 177, 166},
                          parent),
      binding_(shell, *this, FormulaBinding::splitWindowPlace(), FormulaTable::Feedstuffs, [this] {
                   // Each pane marks the table it changed itself.
                   writeBackPanes(false);
                   return false;
               }) {
    setFrameMode(FrameMode::MdiChild);
    installSplitWindowMenu(*this);
    binding_.setReload([this] { reload(); });
    // The cost boxes keep the window's font.
    for (QLineEdit* box : {SLE_COZUM_MAL(), SLE_OCOZUM_MAL(), SLE_COZUM_FARKI(), SLE_KCOZUM_MAL(), SLE_KCOZUM_FARKI()})
        box->setFont(font());
    setWindowIcon(CPKAR().icon());
    const platform::DialogUnits du;
    resize(du.size(896, 397));
    POSTINIT();
}

MM_SPLIT_SCREEN_WIND::~MM_SPLIT_SCREEN_WIND() = default;

MM_SUB_FORM1* MM_SPLIT_SCREEN_WIND::feedstuffPane() const { return static_cast<MM_SUB_FORM1*>(YMPANE()); }

MM_SUB_FORM2* MM_SPLIT_SCREEN_WIND::nutrientPane() const { return static_cast<MM_SUB_FORM2*>(BMPANE()); }

void MM_SPLIT_SCREEN_WIND::POSTINIT() {
    // The base shows the solve state and the costs; the combo box is the program's.
    binding_.fillCombo();
}

bool MM_SPLIT_SCREEN_WIND::writeBackPanes(bool closing) {
    bool changed = false;
    if (YMGDEG() && YMPANE()) {
        const bool paneChanged = closing ? YMPANE()->CLOSE() : YMPANE()->SONKONT2();
        YMGDEG(false);
        if (paneChanged)
            FormulaBinding::tableWrittenBack(binding_.shell().openSet(), host().workingProblem(), FormulaTable::Feedstuffs);
        changed = changed || paneChanged;
    }
    if (BMGDEG() && BMPANE()) {
        const bool paneChanged = closing ? BMPANE()->CLOSE() : BMPANE()->SONKONT2();
        BMGDEG(false);
        if (paneChanged)
            FormulaBinding::tableWrittenBack(binding_.shell().openSet(), host().workingProblem(), FormulaTable::Nutrients);
        changed = changed || paneChanged;
    }
    return changed;
}

void MM_SPLIT_SCREEN_WIND::SONKONT2() { writeBackPanes(false); }

void MM_SPLIT_SCREEN_WIND::SONKONT() {
    writeBackPanes(true);
    cellClipboard().UCELLCLIP.clear();
}

void MM_SPLIT_SCREEN_WIND::reload() {
    writeBackPanes(false);
    if (YMPANE()) YMPANE()->POSTINIT();
    if (BMPANE()) BMPANE()->POSTINIT();
}

bool MM_SPLIT_SCREEN_WIND::commitForSolve() {
    writeBackPanes(false);
    host().MI_ENADISABLE();
    if (!host().workingProblem().LDATAOK) {
        STATUSMESSAGE(QStringLiteral("Çözüm için yeterli veri girişi yok..."));
        return false;
    }
    return true;
}

bool MM_SPLIT_SCREEN_WIND::solveStep() { return FormulaBinding::solveStep(host().workingProblem(), this); }

void MM_SPLIT_SCREEN_WIND::ADDSOLUTION() {
    if (feedstuffPane()) feedstuffPane()->ADDSOLUTION(AKTIFPANE());
    if (nutrientPane()) nutrientPane()->ADDSOLUTION(AKTIFPANE());
}

void MM_SPLIT_SCREEN_WIND::modelDialogBegins() { SONKONT2(); }

int MM_SPLIT_SCREEN_WIND::modelDialogEnded() {
    // Feedstuffs a dialog appended become records at the end of the feedstuff grid (in stock); the
    // nutrient pane's commands keep its grid in step with the lists themselves.
    const int before = YMPANE() && YMPANE()->BROWSER1()->server() ? YMPANE()->BROWSER1()->server()->lastRec() : 0;
    if (YMPANE()) YMPANE()->rows().appendAddedFeedstuffs();
    const int after = YMPANE() && YMPANE()->BROWSER1()->server() ? YMPANE()->BROWSER1()->server()->lastRec() : 0;
    return after - before;
}

}  // namespace multimix
