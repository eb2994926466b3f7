#pragma once
// The maintenance application's main menu, its toolbar and its key table. The shell installs the menu
// in place of its own when it starts in maintenance mode; the menu brings the toolbar and the key table
// with it. Every command runs the shell operation named in its hyperlabel.
#include <QString>

#include "core/gui/menu_base.h"
#include "core/gui/toolbar_base.h"

// Command numbers of the menu: one line per popup, the popup's number first; the operation each
// command runs is named in the menu's table.
namespace maintenancemenu {
inline constexpr int kFile = 571, kExit = 572;
inline constexpr int kEntries = 573, kNutrients = 574, kMatrix = 575, kAnimalTypes = 577, kApplicability = 579;
inline constexpr int kDatabase = 580, kBackup = 581, kRestore = 582;
inline constexpr int kConvert = 584, kConvert25 = 585, kConvert26 = 587, kConvert27 = 589;  // in "&Veritabanı"
inline constexpr int kTools = 590, kAddUser = 591, kChangeUser = 592, kUpdate = 597, kSavePosition = 599;
inline constexpr int kHelp = 600, kHelpIndex = 601, kHelpContents = 602, kAbout = 32031;
}  // namespace maintenancemenu

// The key table: Alt+F4, Ctrl+G, F1, F2, F4.
class EMPTYSHELLMENU_BKM_ACCELERATOR : public ACCELERATOR {
public:
    EMPTYSHELLMENU_BKM_ACCELERATOR();
};

class EMPTYSHELLMENU_BKM : public DCMENU {
    Q_OBJECT
public:
    explicit EMPTYSHELLMENU_BKM(QObject* parent = nullptr);

    // The menu's toolbar (owned by the menu).
    DCTOOLBAR* maintenanceToolbar() const;

    // The structure of the menu (popups, commands with their hyperlabels, separators).
    static MenuResource resource();
};
