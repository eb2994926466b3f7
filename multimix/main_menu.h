#pragma once
// The multi-mix program's main menu, its toolbar and its key table. The shell creates the menu; the menu
// brings the toolbar and the key table with it. Every command runs the shell operation named in its
// hyperlabel; the About item names the About box's class, which the shell opens. The menu is a plain one
// (no menu pictures), written as a table (core/gui/menu_table.h).
#include <QString>

#include "core/gui/menu_base.h"
#include "core/gui/toolbar_base.h"

namespace multimix {

// Command numbers of the main menu.
namespace mainmenu {
inline constexpr int kFile = 28368;            // popup "&Dosya"
inline constexpr int kNew = 28369;             // FILENEW
inline constexpr int kOpen = 32001;            // FILEOPEN
inline constexpr int kClose = 28372;           // FILECLOSE
inline constexpr int kSave = 28374;            // FILESAVE
inline constexpr int kSaveAs = 28375;          // FILESAVEAS
inline constexpr int kExit = 28377;            // FILEEXIT
inline constexpr int kAllFormulas = 28378;     // popup "&Tüm Formüller"
inline constexpr int kAllFeedstuffs = 28379;   // MB_YM_WGIRIS
inline constexpr int kOneFormula = 28380;      // popup "Tek &Formül Verileri"
inline constexpr int kFeedstuffs = 28381;      // YM_GIRIS
inline constexpr int kNutrients = 28382;       // BM_GIRIS
inline constexpr int kMatrix = 28384;          // AMAT_GIRIS
inline constexpr int kWorking = 28386;         // YM_BM_BIR_GIRIS
inline constexpr int kReport = 28387;          // popup "&Rapor"
inline constexpr int kSolutionReport = 28388;  // RAPORAL
inline constexpr int kSavedReport = 28390;     // KRAPORAL
inline constexpr int kResults = 28391;         // popup "&Sonuçlar"
inline constexpr int kReportPad = 28392;       // REPORTPAD
inline constexpr int kSource = 28393;          // popup "&Veri Kaynağı"
inline constexpr int kSourceReference = 28394; // ACTMATMUHTEVASI (reference matrix)
inline constexpr int kSourceFile = 28396;      // ACTMATMUHTEVASI (problem data file)
inline constexpr int kTools = 28397;           // popup "&Araçlar"
inline constexpr int kAddRemove = 28398;       // FEKLE_CIKAR
inline constexpr int kAmounts = 28400;         // URETMIKDEG
inline constexpr int kHelp = 28401;            // popup "&Yardım"
inline constexpr int kHelpIndex = 28402;       // HELPINDEX
inline constexpr int kHelpContents = 28403;    // HELPCONTENTS
inline constexpr int kStart = 28405;           // popup "&Başlarken"
inline constexpr int kShowLogo = 28406;        // LOGOGOSTER
inline constexpr int kAskLogin = 28407;        // ADPAROLASOR
inline constexpr int kAddUser = 28409;         // ADDNEWUSER
inline constexpr int kChangeUser = 28410;      // CHANGEUANDP
inline constexpr int kUpdate = 28417;          // PVNFTP
inline constexpr int kAbout = 32031;           // PCKHAKKINDA (the About box's class)

// Items greyed until a set is open: close, save, save as, the all-formulas window, the saved-solution
// report and the two set tools.
inline constexpr int kSetItems[] = {kClose, kSave, kSaveAs, kAllFeedstuffs, kSavedReport, kAddRemove, kAmounts};
// Items greyed until a formula of the set is chosen, in the order they are switched.
inline constexpr int kFormulaItems[] = {kFeedstuffs, kNutrients, kWorking, kMatrix};
}  // namespace mainmenu

// The key table: Ctrl+O, Alt+F4, F1.
class MM_EMPTYSHELLMENU_ACCELERATOR : public ACCELERATOR {
public:
    MM_EMPTYSHELLMENU_ACCELERATOR();
};

class MM_EMPTYSHELLMENU : public MENU {
    Q_OBJECT
public:
    explicit MM_EMPTYSHELLMENU(QObject* parent = nullptr);

    // The menu's toolbar (owned by the menu).
    TOOLBAR* shellToolbar() const { return toolbar(); }

    // The structure of the menu (popups, commands with their hyperlabels, separators).
    static MenuResource resource();
};

}  // namespace multimix
