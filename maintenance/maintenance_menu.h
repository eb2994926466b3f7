#pragma once
// The maintenance application's main menu, its toolbar and its key table. The shell installs the menu
// in place of its own when it starts in maintenance mode; the menu brings the toolbar and the key table
// with it. Every command runs the shell operation named in its hyperlabel.
#include <QString>

#include "core/gui/menu_base.h"
#include "core/gui/toolbar_base.h"

// Command numbers of the menu.
namespace maintenancemenu {
inline constexpr int kFile = 571;               // popup "&Dosya"
inline constexpr int kExit = 572;               // FILEEXIT2
inline constexpr int kEntries = 573;            // popup "Veri &Girişleri"
inline constexpr int kNutrients = 574;          // BMEDITWIN
inline constexpr int kMatrix = 575;             // RM_YAZIM
inline constexpr int kAnimalTypes = 577;        // HTKODEDITWIN
inline constexpr int kApplicability = 579;      // HTBMSSELWIN
inline constexpr int kDatabase = 580;           // popup "&Veritabanı"
inline constexpr int kBackup = 581;             // TUMDBF_YEDEKLE
inline constexpr int kRestore = 582;            // PK_28DONUS
inline constexpr int kConvert = 584;            // popup "Önceki VT &Dönüştür"
inline constexpr int kConvert25 = 585;          // PK_25DONUS
inline constexpr int kConvert26 = 587;          // PK_26DONUS
inline constexpr int kConvert27 = 589;          // PK_27DONUS
inline constexpr int kTools = 590;              // popup "&Araçlar"
inline constexpr int kAddUser = 591;            // ADDNEWUSER
inline constexpr int kChangeUser = 592;         // CHANGEUANDP
inline constexpr int kUpdate = 597;             // PVNFTP
inline constexpr int kSavePosition = 599;       // SAVESCREENSIZEPOS
inline constexpr int kHelp = 600;               // popup "&Yardım"
inline constexpr int kHelpIndex = 601;          // HELPINDEX2
inline constexpr int kHelpContents = 602;       // HELPCONTENTS2
inline constexpr int kAbout = 32031;            // HAKKINDA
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
