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
        // The windows stay open through the dialog, as they are: a cancel there closes nothing. The open
        // problem's save question is asked (the windows' edits taken, the windows left open) before the
        // new file is made, so that a cancel inside its save makes nothing; the problem and its windows
        // close once the new file is there.
        NewProblemFileHooks hooks;
        const auto closeWithoutAsking = [s] {
            s->CLOSEWINDOWSEXIST();
            s->CLOSEDATA();
        };
        // The open problem is the file the new one replaces: it goes unsaved, its windows with it.
        hooks.closeOpenFile = closeWithoutAsking;
        hooks.askToCloseOpenFile = [s] { return s->askToSaveBeforeClosing(); };
        // Registration through the shell keeps its code list and combo box in step.
        hooks.registerCode = [s](const QString& code, const QString& fileName) {
            return s->ADDFEEDKOD(code, fileName);
        };
        hooks.codesChanged = [s] { s->REFILLCB(); };
        const NewProblemFile made = runNewProblemFile(s->workingProblem(), s, hooks);
        if (!made.created) return;
        // Its question was answered before the file was made.
        if (s->workingProblem().ODATAFILE) closeWithoutAsking();
        s->setProperty(kAnimalTypeProperty, made.animalType);
        s->setNewFileFlag(true);
        s->DOOPENFILE(made.path, QStringLiteral("E"));
    });
}
