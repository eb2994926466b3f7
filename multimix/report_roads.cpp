// The reports' roads into the program: the shell's child windows and report editor, and the loading of
// one formula of the set into the report's own model.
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
    void closeChildWindows(QWidget* shell, MultiMixState&) override {
        // The report takes its formula into a model of its own: the windows close and the formulas'
        // copies are made equal (an edited active formula goes into its object, AMBPARMS follows the
        // objects); the active formula stays loaded.
        if (auto* s = qobject_cast<MM_SSHELLWINDOW*>(shell))
            closeWindowsEqualized(*s, ClosedWindows::All, ActiveFormula::Kept);
    }

    // The formula with its share of the last set solve.
    bool loadCurrentFormula(QWidget* owner, MultiMixState& set, ProblemModel& model, int position) override {
        if (position < 1 || position > set.AFORMULSET.size() || set.NMBSOLVES == 0) return notLoaded(owner);
        GETSFAFROMMBSOL(set, model, position).GETADATA();
        return true;
    }

    bool loadSavedFormula(QWidget* owner, MultiMixState& set, ProblemModel& model, int position) override {
        const QList<std::shared_ptr<SFORMULAREAD>>& objects = set.AFORMULOBJ;
        if (position < 1 || position > objects.size() || !objects[position - 1]) return notLoaded(owner);
        GETSFORMULAARRS(set, model, position);
        return true;
    }

    void formulaChanged(QWidget* shell, MultiMixState& set, int position) override {
        // Report parameters taken into the active formula's object: the working problem takes it again.
        auto* s = qobject_cast<MM_SSHELLWINDOW*>(shell);
        if (s && position == set.NAKTFORMUL && holdsActiveFormula(set, s->workingProblem())) loadActiveFormula(*s);
    }

    void REPORTPAD(QWidget* shell) override {
        if (auto* s = qobject_cast<_STANDARDSHELLWINDOW*>(shell)) s->runCommand(QStringLiteral("REPORTPAD"));
    }

private:
    static bool notLoaded(QWidget* owner) {
        ERRMESS(owner, QString(), loadFailedText());
        return false;
    }
};

}  // namespace

ReportRoads& programReportRoads() {
    static ProgramReportRoads roads;
    return roads;
}

}  // namespace multimix
