// The reports' roads into the program: the shell's child windows and report editor, and the loading of
// one formula of the set into the working problem.
#include "core/gui/menu_windows.h"
#include "core/set/active_formula.h"
#include "core/set/formula_object.h"
#include "core/set/multimix_state.h"
#include "core/set/set_formulas.h"
#include "core/set/solution_split.h"
#include "core/text/messages.h"
#include "multimix/formula_copies.h"
#include "multimix/report_driver.h"
#include "multimix/shell_window.h"

namespace multimix {

namespace {

class ProgramReportRoads : public ReportRoads {
public:
    void closeChildWindows(QWidget* shell, MultiMixState& set) override {
        auto* s = qobject_cast<MM_SSHELLWINDOW*>(shell);
        if (!s) return;
        s->CLOSECHILDREN();
        // The report loads its formula into the working problem: the formulas' copies are made equal
        // first (an edited active formula goes back into its object, AMBPARMS follows the objects). An
        // edited active formula is no longer loaded; an unedited one stays active, its windows load it
        // again when they open.
        const bool edited = set.LAKTFORMULDEG;
        equalizeFormulaCopies(*s);
        if (!edited) return;
        SB_MI_DISABLE(set, s->workingProblem());
        s->SFPENMENUS(false);
    }

    // The formula with its share of the last set solve.
    bool loadCurrentFormula(QWidget* owner, MultiMixState& set, ProblemModel& working, int position) override {
        if (position < 1 || position > set.AFORMULSET.size() || set.NMBSOLVES == 0) return notLoaded(owner);
        GETSFAFROMMBSOL share(set, working, position);
        share.GETADATA();
        return true;
    }

    bool loadSavedFormula(QWidget* owner, MultiMixState& set, ProblemModel& working, int position) override {
        const QList<std::shared_ptr<SFORMULAREAD>>& objects = set.AFORMULOBJ;
        if (position < 1 || position > objects.size() || !objects[position - 1]) return notLoaded(owner);
        GETSFORMULAARRS(set, working, *objects[position - 1]);
        return true;
    }

    void REPORTPAD(QWidget* shell) override {
        if (auto* s = qobject_cast<_STANDARDSHELLWINDOW*>(shell)) s->runCommand(QStringLiteral("REPORTPAD"));
    }

private:
    static bool notLoaded(QWidget* owner) {
        ERRMESS(owner, QString(), QStringLiteral("Geçiş hatası, sonra tekrar deneyin!"));
        return false;
    }
};

}  // namespace

ReportRoads& programReportRoads() {
    static ProgramReportRoads roads;
    return roads;
}

}  // namespace multimix
