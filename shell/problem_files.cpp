// The life cycle of the open problem data file in the shell: save.
#include "core/problem_model.h"
#include "core/problem_writer.h"
#include "shell/shell_window.h"

bool SSHELLWINDOW::KAYDET() {
    if (!problemModel().ODATAFILE) return false;
    WHOCHANGES();
    PDBFUPDATE writer(this);
    // The writer has shown its own error box; the change flags of what was not written stay set.
    if (!writer.RESULT) return false;
    showStatus(QStringLiteral("Değişikliklerin kaydı yapıldı..."));
    return true;
}
