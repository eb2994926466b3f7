#pragma once
// The formulation application's main menu, its toolbar and its key table. The shell creates the menu;
// the menu brings the toolbar and the key table with it. Every command runs the shell operation named
// in its hyperlabel (or the active editing window's operation of that name, when it has one).
#include <QString>

#include "core/gui/menu_base.h"
#include "core/gui/toolbar_base.h"

// Command numbers of the menu.
namespace shellmenu {
inline constexpr int kFile = 28358;          // popup "&Dosya"
inline constexpr int kNew = 28359;           // YENIDOSYAGIR
inline constexpr int kOpen = 28361;          // FILEOPEN
inline constexpr int kClose = 28362;         // FILECLOSE
inline constexpr int kSave = 28364;          // KAYDET
inline constexpr int kSaveAs = 28365;        // FKAYDET
inline constexpr int kExit = 28367;          // FILEEXIT
inline constexpr int kProblem = 28368;       // popup "Aktif Problem &Girişleri"
inline constexpr int kFeedstuffs = 28369;    // YM_GIRIS
inline constexpr int kNutrients = 28370;     // BM_GIRIS
inline constexpr int kMatrix = 28372;        // AMAT_GIRIS
inline constexpr int kWorking = 28374;       // YM_BM_BIR_GIRIS
inline constexpr int kReports = 28375;       // popup "&Rapor Hazırla"
inline constexpr int kFormula = 28376;       // COZUM
inline constexpr int kMatrixReport = 28378;  // AMATREPORT
inline constexpr int kPriceList = 28380;     // HMFIATLIST
inline constexpr int kResults = 28381;       // popup "&Sonuçlar"
inline constexpr int kReportPad = 28382;     // REPORTPAD
inline constexpr int kSource = 28383;        // popup "&Veri Kaynağı"
inline constexpr int kSourceReference = 28384;  // ACTMATMUHTEVASI (reference matrix)
inline constexpr int kSourceFile = 28386;       // ACTMATMUHTEVASI (problem data file)
inline constexpr int kTools = 28387;         // popup "&Araçlar"
inline constexpr int kAddCode = 28388;       // EXDOKODEKLE
inline constexpr int kSavePosition = 28390;  // SAVESCREENSIZEPOS
inline constexpr int kHelp = 28391;          // popup "&Yardım"
inline constexpr int kHelpIndex = 28392;     // HELPINDEX
inline constexpr int kHelpContents = 28393;  // HELPCONTENTS
inline constexpr int kAbout = 28397;         // OHAKKINDA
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
