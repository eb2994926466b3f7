#include "shell/new_file_command.h"

#include <QVariant>

#include "shell/new_problem_file.h"
#include "shell/shell_window.h"

namespace {
// The animal type travels with the shell window from the dialog to the opening of the new file.
const char* const kAnimalTypeProperty = "NNEWANIMALTYPE";
}  // namespace

int newAnimalType(const SSHELLWINDOW& shell) { return shell.property(kAnimalTypeProperty).toInt(); }

void fillNewProblemForAnimalType(SSHELLWINDOW& shell) {
    const int type = newAnimalType(shell);
    shell.setProperty(kAnimalTypeProperty, 0);
    if (type != 0) GETBMFROMHTBS(shell.workingProblem(), type, &shell);
}

void installNewFileCommand(SSHELLWINDOW& shell) {
    SSHELLWINDOW* s = &shell;
    shell.setCommandHandler(QStringLiteral("YENIDOSYAGIR"), [s] {
        // The windows stay open through the dialog, as they are: a cancel there closes nothing, and the
        // open of the new file takes their edits and closes them after its questions (FILECLOSE).
        NewProblemFileHooks hooks;
        // The open problem is the file the new one replaces: it goes unsaved, its windows with it.
        hooks.closeOpenFile = [s] {
            s->CLOSEWINDOWSEXIST();
            s->CLOSEDATA();
        };
        // Registration through the shell keeps its code list and combo box in step.
        hooks.registerCode = [s](const QString& code, const QString& fileName) {
            return s->ADDFEEDKOD(code, fileName);
        };
        hooks.codesChanged = [s] { s->REFILLCB(); };
        const NewProblemFile made = runNewProblemFile(s->workingProblem(), s, hooks);
        if (!made.created) return;
        s->setProperty(kAnimalTypeProperty, made.animalType);
        s->setNewFileFlag(true);
        s->DOOPENFILE(made.path, QStringLiteral("E"));
    });
}
