/*
 * Connects the maintenance mode to the shell and ties each hyperlabel to the operation it runs.
 * installMaintenance() only stores callbacks; the handlers are registered later, when the shell
 * runs its extensions. Modal dialogs open through openModal() and grid editors through
 * openShellChild(). Both give up when closeChildrenFirst() refuses, so a window that will not
 * close cancels the command.
 */
#include "maintenance/maintenance_shell.h"

#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "maintenance/animal_types_window.h"
#include "maintenance/backup_folder.h"
#include "maintenance/applicability_window.h"
#include "maintenance/help_about.h"
#include "maintenance/maintenance_menu.h"
#include "maintenance/reference_backups.h"
#include "maintenance/matrix_window.h"
#include "maintenance/nutrient_definitions_window.h"
#include "maintenance/reference_conversion.h"
#include "platform/window_placement.h"
#include "frame/account_commands.h"
#include "shell/shell_hooks.h"
#include "shell/shell_window.h"
#include "update/ftp_window.h"

namespace maintenance {

void installMaintenance(ShellHooks& hooks) {
    // This hook and the next are assigned and replace whatever was set, while the extension below
    // is appended and leaves earlier ones in place.
    hooks.maintenanceMenu = [](SSHELLWINDOW&) -> MENU* { return new EMPTYSHELLMENU_BKM(); };
    hooks.backupFolders = [] {
        makeDefaultBackupFolders();
        recoverDefaultBackupFolder();
    };
    hooks.extensions.push_back([](SSHELLWINDOW& shell) {
        // The mode is tested when the extension runs, not at installation, so the hooks can be
        // installed before the mode of a shell is known.
        if (shell.mode() == 2) installMaintenanceCommands(shell);
    });
}

namespace {

// A grid editor for openShellChild: the window when it opened, nullptr (and gone) when it could not.
template <class Window>
QWidget* readyOrNothing(SSHELLWINDOW& owner) {
    auto* window = new Window(&owner);
    // openShellChild() stops at nullptr before it calls ADDCHILD(), so a window that could not
    // open is never registered with the shell.
    if (window->isReady()) return window;
    delete window;
    return nullptr;
}

}  // namespace

void installMaintenanceCommands(SSHELLWINDOW& shell) {
    // The handlers belong to the same shell they point to, so the captured pointer is meant to
    // serve only while that shell exists.
    SSHELLWINDOW* s = &shell;
    shell.setCommandHandler(QStringLiteral("FILEEXIT2"), [s] { s->close(); });
    shell.setCommandHandler(QStringLiteral("ADDNEWUSER"), [s] { ADDNEWUSER(s); });
    shell.setCommandHandler(QStringLiteral("CHANGEUANDP"), [s] { CHANGEUANDP(s); });
    shell.setCommandHandler(QStringLiteral("HELPINDEX2"), [s] {
        if (ShellHelpDisplay* help = s->helpDisplay()) help->showKeyword(QStringLiteral("HelpIndex"));
    });
    shell.setCommandHandler(QStringLiteral("HELPCONTENTS2"), [s] {
        if (ShellHelpDisplay* help = s->helpDisplay()) help->showKeyword(QStringLiteral("HelpContents"));
    });
    shell.setCommandHandler(QStringLiteral("HAKKINDA"), [s] {
        openModal(*s, [](SSHELLWINDOW& owner) { return std::make_unique<HELPABOUT>(&owner); });
    });
    shell.setCommandHandler(QStringLiteral("PVNFTP"), [s] {
        // The update window does not go through openModal(), so the open children are closed here;
        // a refusal ends the command before any update starts.
        if (!s->closeChildrenFirst()) return;
        update::runUpdateWindow(s, update::singleMixVariant());
    });
    shell.setCommandHandler(QStringLiteral("BMEDITWIN"), [s] {
        openModal(*s, [](SSHELLWINDOW& owner) { return std::make_unique<BM_EDIT_WIN>(&owner); });
    });
    shell.setCommandHandler(QStringLiteral("HTKODEDITWIN"), [s] {
        openModal(*s, [](SSHELLWINDOW& owner) { return std::make_unique<HAY_TUR_KOD_WIND>(&owner); });
    });
    shell.setCommandHandler(QStringLiteral("TUMDBF_YEDEKLE"), [s] { TUMDBF_YEDEKLE(*s); });
    // This backup and the four after it have no item in EMPTYSHELLMENU_BKM, so the disabling loop
    // below does not concern them.
    shell.setCommandHandler(QStringLiteral("RM_YEDEKLE"), [s] { RM_YEDEKLE(*s); });
    shell.setCommandHandler(QStringLiteral("HTKOD_YEDEKLE"), [s] { HTKOD_YEDEKLE(*s); });
    shell.setCommandHandler(QStringLiteral("HTBMS_YEDEKLE"), [s] { HTBMS_YEDEKLE(*s); });
    shell.setCommandHandler(QStringLiteral("FKDBF_YEDEKLE"), [s] { FKDBF_YEDEKLE(*s); });
    shell.setCommandHandler(QStringLiteral("BMS_YEDEKLE"), [s] { BMS_YEDEKLE(*s); });
    shell.setCommandHandler(QStringLiteral("RM_YAZIM"), [s] {
        openShellChild(*s, kMatrixWindowClass, readyOrNothing<RM_EDIT_WINDOW>);
    });
    shell.setCommandHandler(QStringLiteral("HTBMSSELWIN"), [s] {
        openShellChild(*s, kApplicabilityWindowClass, readyOrNothing<BM_HAYTUR_WIND>);
    });
    shell.setCommandHandler(QStringLiteral("PK_25DONUS"), [s] { PK_25DONUS(*s); });
    shell.setCommandHandler(QStringLiteral("PK_26DONUS"), [s] { PK_26DONUS(*s); });
    shell.setCommandHandler(QStringLiteral("PK_27DONUS"), [s] { PK_27DONUS(*s); });
    shell.setCommandHandler(QStringLiteral("PK_28DONUS"), [s] { PK_28DONUS(*s); });
    // The editors, backups and conversions install their commands here as they come
    // into the program; until then their items are grey.
    if (MENU* menu = shell.maintenanceMenu()) {
        // Has to come after the registrations, because it tests which names have a handler by now.
        // It only disables: a handler added later does not bring its item back. SAVESCREENSIZEPOS
        // is not among the names above, so its item stays enabled only if the shell already has
        // that command.
        for (int id : menu->commandIds()) {
            const QString name = menu->commandName(id);
            if (!name.isEmpty() && !shell.hasCommand(name)) menu->DISABLEITEM(id);
        }
    }
}

QWidget* openShellChild(SSHELLWINDOW& shell, const QString& className,
                        const std::function<QWidget*(SSHELLWINDOW&)>& construct) {
    // A window of this class that is already open is brought forward instead of being built again,
    // so its state is kept and closeChildrenFirst() is not asked.
    if (QWidget* open = shell.GETDWINDOW(className)) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget())) {
            sub->show();
            shell.mdiArea()->setActiveSubWindow(sub);
        }
        open->show();
        open->raise();
        shell.ACIK();
        return open;
    }
    if (!shell.closeChildrenFirst()) return nullptr;
    QWidget* window = construct(shell);
    if (!window) return nullptr;
    // A name the window gave itself is kept; className is only the fallback, set before the shell
    // registers the window.
    if (window->objectName().isEmpty()) window->setObjectName(className);
    shell.ADDCHILD(window);
    QMdiSubWindow* sub = shell.addChildWindow(window);
    sub->showMaximized();
    return window;
}

// True means that the dialog was shown, not that it was confirmed, since the result of exec() is
// dropped. The dialog is constructed only after the children have closed and is destroyed on
// return, so anything it has to hand over must be done by then.
bool openModal(SSHELLWINDOW& shell, const std::function<std::unique_ptr<QDialog>(SSHELLWINDOW&)>& construct) {
    if (!shell.closeChildrenFirst()) return false;
    std::unique_ptr<QDialog> dialog = construct(shell);
    if (!dialog) return false;
    QZMOVEWINDOW(dialog.get(), 3);
    dialog->exec();
    return true;
}

}  // namespace maintenance
