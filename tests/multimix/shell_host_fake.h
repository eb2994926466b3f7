#pragma once
// A shell for the multi-mix window tests: a real shell window (menu bar, toolbar and key tables as in
// the program) standing in for the program's, recording what the windows and the set commands ask of it.
#include <QPointer>
#include <QStringList>

#include "core/gui/menu_windows.h"
#include "core/set/multimix_state.h"
#include "core/problem/problem_model.h"
#include "tests/common/working_problem.h"
#include "editing/editing_host.h"
#include "multimix/all_formulas_window.h"
#include "multimix/set_building.h"

namespace multimixtest {

class ShellHost : public EditingHost, public multimix::SetShell {
public:
    multimix::MultiMixState set;  // the open set of this shell (outlives the windows on it)
    _STANDARDSHELLWINDOW shell;
    QStringList statuses;
    QStringList helpTopics;
    QList<QWidget*> deleted;
    int abouts = 0;
    int enabled = 0;
    int disabled = 0;
    QStringList opened;  // YM_GIRIS calls, "<NAKTFORMUL>:<CAKTFORMUL>"
    QPointer<multimix::OALL_ING_WIN> allFormulas;

    ShellHost() {
        shell.setCommandHandler(QStringLiteral("YM_GIRIS"), [this] {
            opened.append(QString::number(set.NAKTFORMUL) + ":" + set.CAKTFORMUL);
        });
        shell.resize(1200, 800);
        shell.show();
    }
    ~ShellHost() override { delete allFormulas.data(); }

    // EditingHost
    QWidget* hostWindow() override { return &shell; }
    void ADJUSTCLIENT(QWidget*) override {}
    void DELETECHILD(QWidget* w) override { deleted.append(w); }
    void MI_ENADISABLE() override {}
    void statusMessage(const QString& text) override { statuses.append(text); }
    multimix::MultiMixState& openSet() override { return set; }
    ProblemModel& workingProblem() override { return problemModel(); }
    QString shellCaption() const override { return shell.windowTitle(); }
    void setShellCaption(const QString& text) override { shell.setWindowTitle(text); }
    void showHelpTopic(const QString& keyword) override { helpTopics.append(keyword); }
    void aboutBox(QWidget*) override { ++abouts; }
    bool closingChildren() const override { return false; }

    // SetShell
    QWidget* shellWindow() override { return &shell; }
    void CLOSECHILDREN() override { closeAllFormulasWindow(); }
    void MB_MI_ENABLE() override { ++enabled; }
    void MB_MI_DISABLE() override {
        ++disabled;
        shell.setWindowTitle(multimix::plainShellCaption());
        set = multimix::MultiMixState{};
    }
    void closeAllFormulasWindow() override {
        if (allFormulas) allFormulas->CLOSE();
    }
    multimix::OALL_ING_WIN* allFormulasWindow() override { return allFormulas.data(); }
    void openAllFormulasWindow() override {
        allFormulas = new multimix::OALL_ING_WIN(*this, openSet());
        shell.addChildWindow(allFormulas);
    }
};

}  // namespace multimixtest
