#pragma once
// The report editor window's menu with its toolbar and keys (STANDARDPADMENU), and the context menu of
// its text (ED_CONT_MENU). Commands run the editor window's operation of the registered name; those
// the window lacks (new, open, printer set-up, help, about, window arrangement) go on to the shell.
#include "core/gui/menu_base.h"
#include "core/gui/toolbar_base.h"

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
inline constexpr int kMargins = 28949;       // SETMARGINS
inline constexpr int kAlign = 28950;         // popup "&Düzenle"
inline constexpr int kAlignLeft = 28951;     // YAZıM_DÜZENLE_SOL
inline constexpr int kAlignCentre = 28952;   // YAZıM_DÜZENLE_ORTA
inline constexpr int kAlignRight = 28953;    // YAZıM_DÜZENLE_SAĞ
inline constexpr int kSelectAll = 28955;     // SELECTALL
inline constexpr int kWindow = 28956;        // popup "&Pencere"
inline constexpr int kCascade = 28957;       // WINDOWCASCADE (shell)
inline constexpr int kTile = 28959;          // WINDOWTILE (shell)
inline constexpr int kTools = 28960;         // popup "&Araçlar"
inline constexpr int kCalculator = 28961;    // WIN_HESMAK
inline constexpr int kHelp = 28962;          // popup "&Yardım"
inline constexpr int kHelpIndex = 28963;     // HELPINDEX (shell)
inline constexpr int kHelpContents = 28964;  // HELPCONTENTS (shell)
inline constexpr int kContextHelp = 28965;   // RE_CONTEXTHELP (shell)
inline constexpr int kAbout = 28967;         // OHAKKINDA (shell)

// The context menu.
inline constexpr int kContEdit = 29093;        // popup "&Yazım"
inline constexpr int kContFont = 29094;        // SETFONT
inline constexpr int kContMargins = 29096;     // SETMARGINS
inline constexpr int kContAlign = 29097;       // popup "&Düzenle"
inline constexpr int kContAlignLeft = 29098;   // YAZıM_DÜZENLE_SOL
inline constexpr int kContAlignCentre = 29099; // YAZıM_DÜZENLE_ORTA
inline constexpr int kContAlignRight = 29100;  // YAZıM_DÜZENLE_SAĞ
inline constexpr int kContCut = 29102;         // CUT
inline constexpr int kContCopy = 29103;        // COPY
inline constexpr int kContPaste = 29104;       // PASTE
inline constexpr int kContSelectAll = 29106;   // SELECTALL

// The names of the three alignment commands.
QString alignLeftCommand();    // "YAZıM_DÜZENLE_SOL"
QString alignCentreCommand();  // "YAZıM_DÜZENLE_ORTA"
QString alignRightCommand();   // "YAZıM_DÜZENLE_SAĞ"
}  // namespace padmenu

// Ctrl+X, Ctrl+C, Ctrl+V, F1, F2, F3, F4.
class STANDARDPADMENU_ACCELERATOR : public ACCELERATOR {
public:
    STANDARDPADMENU_ACCELERATOR();
};

class STANDARDPADMENU : public DCMENU {
    Q_OBJECT
public:
    explicit STANDARDPADMENU(QObject* parent = nullptr);
    DCTOOLBAR* padToolbar() const;
    static MenuResource resource();
};

// Ctrl+X, Ctrl+C, Ctrl+V.
class ED_CONT_MENU_ACCELERATOR : public ACCELERATOR {
public:
    ED_CONT_MENU_ACCELERATOR();
};

class ED_CONT_MENU : public MENU {
    Q_OBJECT
public:
    explicit ED_CONT_MENU(QObject* parent = nullptr);
    static MenuResource resource();

protected:
    // A variant of the menu with the structure given (the same commands and keys).
    ED_CONT_MENU(const MenuResource& resource, QObject* parent);
};
