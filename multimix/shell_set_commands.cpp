// The shell window's commands of a set's life and of the active formula's windows: new set, save, save
// as, add/remove formulas and amounts, the active formula loaded, the per-formula windows and the
// marginal-analysis window (the report commands are in shell_window.cpp).
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/problem/problem_model.h"
#include "core/set/active_formula.h"
#include "core/set/multimix_state.h"
#include "core/set/set_formulas.h"
#include "multimix/all_formulas_window.h"
#include "multimix/formula_binding.h"
#include "multimix/formula_copies.h"
#include "multimix/set_life_cycle.h"
#include "multimix/set_saving.h"
#include "multimix/shell_window.h"
#include "platform/message_service.h"

namespace multimix {

void MM_SSHELLWINDOW::FILENEW() { multimix::FILENEW(*this); }
void MM_SSHELLWINDOW::FILESAVE() {
    // The save shows the all-formulas window ("Tüm Formüller"; the active formula's windows close with
    // their "Kapat"); it takes the formulas as their windows held them (formula_copies.h).
    const MultiMixState& s = openSet();
    const int refusedBefore = s.storesRefused;
    if (s.NAKTFORMUL > 0) MB_YM_WGIRIS();
    // The active formula's edit could not go into its object, and its box said nothing was written: the
    // save writes nothing either.
    if (s.storesRefused != refusedBefore) {
        statusMessage(saveNotDoneText());
        return;
    }
    saveSetAndFormulas(*this);
    // What the formulas were written with is the saved solution the all-formulas window compares with.
    if (auto* window = qobject_cast<OALL_ING_WIN*>(GETDWINDOW(QStringLiteral("OALL_ING_WIN")))) window->showSavedSolution();
}
bool MM_SSHELLWINDOW::FILESAVEAS() { return multimix::FILESAVEAS(*this); }
void MM_SSHELLWINDOW::FEKLE_CIKAR() { multimix::FEKLE_CIKAR(*this); }
void MM_SSHELLWINDOW::URETMIKDEG() { multimix::URETMIKDEG(*this); }
bool MM_SSHELLWINDOW::GETSFDATA() { return multimix::GETSFDATA(*this); }

void MM_SSHELLWINDOW::showAddedRawMaterials(int added) {
    if (OALL_ING_WIN* window = allFormulasWindow()) window->showAddedRawMaterials(added);
}

void MM_SSHELLWINDOW::commitFormulaWindows() { FormulaBinding::commitOpenWindows(); }

void MM_SSHELLWINDOW::reloadFormulaWindows() { FormulaBinding::reloadOpenWindows(nullptr); }

bool MM_SSHELLWINDOW::formulaWindowsOpen() { return FormulaBinding::anyOpen(); }

void MM_SSHELLWINDOW::showChildMaximized(QWidget* window) {
    QWidget* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()) ? window->parentWidget() : window;
    ADJUSTCLIENT(window);
    frame->showMaximized();
    window->show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) mdiArea()->setActiveSubWindow(sub);
}

void MM_SSHELLWINDOW::openOrRaise(const QString& className) {
    // The window shows the active formula: the working problem holds it, loaded first when it did not.
    if (!activeFormulaLoaded(*this)) return;
    if (QWidget* window = GETDWINDOW(className)) showChildMaximized(window);
    else openChildWindow(className);
}

void MM_SSHELLWINDOW::YM_GIRIS() {
    MultiMixState& s = openSet();
    if (!LSFMENUS_) SFPENMENUS(true);
    if (holdsActiveFormula(s, workingProblem())) {
        // Open over the formula it shows: brought forward, not loaded again.
        if (QWidget* window = GETDWINDOW(QStringLiteral("BYM_GIR_WIN"))) {
            showChildMaximized(window);
            return;
        }
        // Beside its other windows, or with changes that are not back in its object yet (its windows
        // were closed): the window opens over the working tables as they stand.
        if (holdsEditOfItsFormula(s, workingProblem()) || FormulaBinding::anyOpen()) {
            openChildWindow(QStringLiteral("BYM_GIR_WIN"));
            return;
        }
    }
    // Any window over other data goes first; a formula that could not be loaded opens no window.
    if (FormulaBinding::anyOpen()) closeWindowsEqualized(*this, ClosedWindows::Formula, ActiveFormula::Kept);
    if (!loadActiveFormula(*this)) return;
    openChildWindow(QStringLiteral("BYM_GIR_WIN"));
}

void MM_SSHELLWINDOW::BM_GIRIS() { openOrRaise(QStringLiteral("BBM_GIR_WIN")); }
void MM_SSHELLWINDOW::AMAT_GIRIS() { openOrRaise(QStringLiteral("BAMAT_GIR_WIN")); }
void MM_SSHELLWINDOW::YM_BM_BIR_GIRIS() { openOrRaise(QStringLiteral("SPLIT_SCREEN_WIND")); }

// Every analysis opens a window of its own.
void MM_SSHELLWINDOW::MB_EKOANAL_WIN() { openChildWindow(QStringLiteral("MEKO_ANAL_WIND")); }

}  // namespace multimix
