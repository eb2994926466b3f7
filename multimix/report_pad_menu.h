#pragma once
// The multi-mix program's report menu (STANDARDPADMENU), installed as the shell's own menu while the
// report editor is open, with its toolbar and keys, and the context menu of an editor window's text
// (ED_CONT_MENU) with the multi-mix captions. Commands that a report window carries run on the active
// report window, the others (new, open, printer set-up, window arrangement, help, About) on the shell.
// A plain menu: the multi-mix program has no menu pictures.
#include "core/gui/menu_base.h"
#include "reports/editor/pad_menus.h"

namespace multimix {

// Command numbers of the report menu.
namespace padmenu {
inline constexpr int kFile = 28929;          // popup "&Dosya"
inline constexpr int kNew = 28930;           // RE_FILENEW (shell)
inline constexpr int kOpen = 28932;          // RE_FILEOPEN (shell)
inline constexpr int kClose = 28933;         // CLOSE
inline constexpr int kSave = 28935;          // RTFSAVE
inline constexpr int kSaveAs = 28936;        // RTFSAVEAS
inline constexpr int kPrint = 28938;         // FILEPRINT
inline constexpr int kPrinterSetup = 28939;  // FILEPRINTERSETUP (shell)
inline constexpr int kExit = 28941;          // CLOSEALL
inline constexpr int kEdit = 28942;          // popup "&Yazım"
inline constexpr int kCut = 28943;           // CUT
inline constexpr int kCopy = 28944;          // COPY
inline constexpr int kPaste = 28945;         // PASTE
inline constexpr int kFont = 28947;          // SETFONT
inline constexpr int kMargins = 28948;       // SETMARGINS
inline constexpr int kAlign = 28949;         // popup "&Düzenle"
inline constexpr int kAlignLeft = 28950;     // YAZıM_DÜZENLE_SOL
inline constexpr int kAlignCentre = 28951;   // YAZıM_DÜZENLE_ORTA
inline constexpr int kAlignRight = 28952;    // YAZıM_DÜZENLE_SAĞ
inline constexpr int kSelectAll = 28954;     // SELECTALL
inline constexpr int kWindow = 28955;        // popup "&Pencere"
inline constexpr int kCascade = 28956;       // WINDOWCASCADE (shell)
inline constexpr int kTile = 28958;          // WINDOWTILE (shell)
inline constexpr int kTools = 28959;         // popup "&Araçlar"
inline constexpr int kCalculator = 28960;    // WIN_HESMAK
inline constexpr int kHelp = 28961;          // popup "&Yardım"
inline constexpr int kHelpIndex = 28962;     // HELPINDEX (shell)
inline constexpr int kHelpContents = 28963;  // HELPCONTENTS (shell)
inline constexpr int kContextHelp = 28964;   // RE_CONTEXTHELP (shell)
inline constexpr int kAbout = 28966;         // PCKHAKKINDA (the About box, shell)
// The two save items have the numbers of the single-mix report menu: the report window switches them.
static_assert(kSave == ::padmenu::kSave && kSaveAs == ::padmenu::kSaveAs);
}  // namespace padmenu

// Ctrl+X, Ctrl+C, Ctrl+V, F1, F2, F3, F4.
class MM_STANDARDPADMENU_ACCELERATOR : public ACCELERATOR {
public:
    MM_STANDARDPADMENU_ACCELERATOR();
};

// The report menu; "&Kaydet" greyed when it is made.
class MM_STANDARDPADMENU : public MENU {
    Q_OBJECT
public:
    explicit MM_STANDARDPADMENU(QObject* parent = nullptr);
    static MenuResource resource();
};

// The context menu of the text: the single-mix one with the captions "&Kes\tCtrl+X" and "&Tümünü Seç".
class MM_ED_CONT_MENU : public ::ED_CONT_MENU {
    Q_OBJECT
public:
    explicit MM_ED_CONT_MENU(QObject* parent = nullptr);
    static MenuResource resource();
};

}  // namespace multimix
