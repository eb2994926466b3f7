#pragma once
// The formulation application's main menu, its toolbar and its key table. The shell creates the menu;
// the menu brings the toolbar and the key table with it. Every command runs the shell operation named
// in its hyperlabel (or the active editing window's operation of that name, when it has one).
#include <QString>

#include "core/gui/menu_base.h"
#include "core/gui/toolbar_base.h"

// Command numbers of the menu: one line per popup, the popup's number first; the operation each
// command runs is named in the menu's table.
namespace shellmenu {
inline constexpr int kFile = 28358, kNew = 28359, kOpen = 28361, kClose = 28362, kSave = 28364, kSaveAs = 28365,
                     kExit = 28367;
inline constexpr int kProblem = 28368, kFeedstuffs = 28369, kNutrients = 28370, kMatrix = 28372, kWorking = 28374;
inline constexpr int kReports = 28375, kFormula = 28376, kMatrixReport = 28378, kPriceList = 28380;
inline constexpr int kResults = 28381, kReportPad = 28382;
// The two commands of "&Veri Kaynağı" both run ACTMATMUHTEVASI: the reference matrix, the problem file.
inline constexpr int kSource = 28383, kSourceReference = 28384, kSourceFile = 28386;
inline constexpr int kTools = 28387, kAddCode = 28388, kSavePosition = 28390;
inline constexpr int kHelp = 28391, kHelpIndex = 28392, kHelpContents = 28393, kAbout = 28397;
}  // namespace shellmenu

// The key table: Ctrl+Y, A, P, K, F, X, V, B, M, D, T and F1, F2, F4.
class EMPTYSHELLMENU_ACCELERATOR : public ACCELERATOR {
public:
    EMPTYSHELLMENU_ACCELERATOR();
};

class EMPTYSHELLMENU : public DCMENU {
    Q_OBJECT
public:
    explicit EMPTYSHELLMENU(QObject* parent = nullptr);

    // The menu's toolbar (owned by the menu).
    DCTOOLBAR* shellToolbar() const;

    // The structure of the menu (popups, commands with their hyperlabels, separators).
    static MenuResource resource();
};
