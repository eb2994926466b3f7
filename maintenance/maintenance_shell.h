#pragma once
// The maintenance application in the shell window: the shell, built in maintenance mode, installs its
// menu, makes the default backup folders and runs its commands. The program and the tests wire it in
// through the shell's hooks with installMaintenance(); the shell itself knows nothing of it.
//
// The opening rules of the editors:
//   - a grid editor lives as the shell's only child: asked for again, the open one comes to the front
//     with the "Henüz açık!" note; otherwise the open children close first and the new window is
//     registered and shown maximised in the shell;
//   - a modal editor or dialog closes the open children first and then runs modally, centred.
// When a child refuses to close (its save failed and the user kept it), it is shown again and nothing
// opens.
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;
class SSHELLWINDOW;
struct ShellHooks;

namespace maintenance {

// Wires the maintenance application into the shell hooks: its menu (EMPTYSHELLMENU_BKM), the default
// backup folders (made at every shell start, both modes) and its commands.
void installMaintenance(ShellHooks& hooks);

// Installs the commands on a shell in maintenance mode; a command whose part is not in the program
// stays grey.
void installMaintenanceCommands(SSHELLWINDOW& shell);

// The opening rules (see above). openShellChild answers the window on screen (the open one or the new
// one), nullptr when nothing opened; openModal answers whether the dialog ran.
QWidget* openShellChild(SSHELLWINDOW& shell, const QString& className,
                        const std::function<QWidget*(SSHELLWINDOW&)>& construct);
bool openModal(SSHELLWINDOW& shell, const std::function<std::unique_ptr<QDialog>(SSHELLWINDOW&)>& construct);

}  // namespace maintenance
