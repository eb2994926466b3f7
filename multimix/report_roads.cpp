// The reports' roads into the program: the shell's child windows and report editor, and the loading of
// one formula of the set into the working problem.
#include <QPointer>

#include "core/gui/menu_windows.h"
#include "core/text/messages.h"
#include "multimix/report_driver.h"
#include "multimix/shell_window.h"

namespace multimix {

namespace {

class ProgramReportRoads : public ReportRoads {
public:
    void closeChildWindows(QWidget* shell) override {
        auto* s = qobject_cast<SSHELLWINDOW*>(shell);
        if (!s) return;
        for (const QPointer<QWidget>& child : s->childWindows())
            if (child) child->close();
    }

    bool loadCurrentFormula(QWidget* owner, int /*position*/) override { return notLoaded(owner); }
    bool loadSavedFormula(QWidget* owner, int /*position*/) override { return notLoaded(owner); }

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
