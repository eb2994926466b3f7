#pragma once
// What the shell window takes from the parts of the program that are built beside it. The program's
// set is programShellHooks() (shell/program_hooks.h); an empty entry leaves that part out and the shell
// does without it, silently (tests build shells with only the parts they drive).
//
//   editingWindow      the problem editing windows, by class name: "BYM_GIR_WIN" (feedstuffs),
//                      "BBM_GIR_WIN" (nutrients), "BAMAT_GIR_WIN" (matrix), "SPLIT_SCREEN_WIND"
//                      (working window). The window is created with the shell as owner and returned
//                      unshown; the shell registers it (ADDCHILD), puts it into its client area and shows
//                      it. Its objectName() is its class name: the shell finds open windows by it. An
//                      editing window talks to the shell as its EditingHost (editing/editing_host.h):
//                      DELETECHILD when it closes, ADJUSTCLIENT when it is shown, and it may offer
//                      SONKONT2 (a slot, invokable method or command handler of that name).
//   maintenanceMenu    maintenance application (mode 2): the menu with its toolbar and keys that the
//                      shell installs in place of its own (EMPTYSHELLMENU_BKM). Without it the shell puts
//                      up a small stand-in menu with the exit and window-size commands.
//   backupFolders      maintenance application: CREADEFYEDDIRS, the default backup folders, made in both
//                      modes when the shell starts.
//   convertOldFile     conversion of a problem data file of an older field layout (ESKIDDONUSTUR), run
//                      on the open file's path; true when the file now has the current layout. Without it
//                      such a file is refused with the open error.
//   fillNewProblem     new-file command: called when a freshly created, empty file is opened, before the
//                      default report parameters are set (the nutrient rows of the chosen animal type).
//   codeEntryDialog    "Kod Ekle": shows the formula-code entry dialog (KOD_GIR_WIN) modally over the
//                      shell and answers its RESULT (1 when codes were written).
//   extensions         called once each at the end of the shell's construction; each installs the
//                      operations of its part as shell commands (setCommandHandler), for example the
//                      report editor's REPORTPAD or the report commands COZUM, AMATREPORT, HMFIATLIST.
#include <QString>
#include <functional>
#include <vector>

class MENU;
class QWidget;
class SSHELLWINDOW;

struct ShellHooks {
    std::function<QWidget*(SSHELLWINDOW& shell, const QString& className)> editingWindow;
    std::function<MENU*(SSHELLWINDOW& shell)> maintenanceMenu;
    std::function<void()> backupFolders;
    std::function<bool(SSHELLWINDOW& shell, const QString& file)> convertOldFile;
    std::function<void(SSHELLWINDOW& shell)> fillNewProblem;
    std::function<int(SSHELLWINDOW& shell)> codeEntryDialog;
    std::vector<std::function<void(SSHELLWINDOW& shell)>> extensions;
};
