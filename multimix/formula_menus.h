#pragma once
// The menus of the windows that edit the active formula: the menu bars with their toolbars and key
// tables, and the grids' context menus. They are the single-mix editing menus (editing/editing_menus.h)
// changed where this program differs, as plain menus (no item pictures):
//
//   YM_GIRMENU      feedstuff window       About runs PCKHAKKINDA, other descriptions, "Kapa&t..."
//   BM_GIRMENU      nutrient window        no "Sınır &Verilmemiş BM'leri Sil" (SINBMSIL): the numbers after
//                                          it are 2 lower; "&Çözüm..." (29229) starts greyed; own toolbar
//   BM_CONT_MENU    nutrient grids         no SINBMSIL; the contribution item is 8807
//   AMAT_GIRMENU    matrix window          "&Besin Maddesi Bağla", "&Kes"
//   AM_CON_MENU     matrix grid            "BM &Bağla..." is 29093: in the context menu that number runs
//                                          BMBAGLA, in the menu bar (and Ctrl+Home) GOTOP
//   YM_BM_BIR_MENU  split window           the close item's description
//   the feedstuff grids keep the single-mix YM_CONT_MENU.
//
// Installing them, one line in the window's constructor (it replaces what the single-mix base class
// installed; the window owns the menus):
//
//   multimix::installFeedstuffWindowMenus(*this);   // BYM_GIR_WIN: YM_GIRMENU and YM_CONT_MENU
//   multimix::installNutrientWindowMenus(*this);    // BBM_GIR_WIN: BM_GIRMENU and BM_CONT_MENU
//   multimix::installNutrientPaneMenu(*this);       // SUB_FORM2:   BM_CONT_MENU
//   multimix::installMatrixWindowMenus(*this);      // BAMAT_GIR_WIN: AMAT_GIRMENU and AM_CON_MENU
//   multimix::installSplitWindowMenu(*this);        // SPLIT_SCREEN_WIND: YM_BM_BIR_MENU
//
// A command runs the window's operation of its name; one the window lacks goes to the shell (HELPINDEX,
// HELPCONTENTS). PCKHAKKINDA (the About items of the menu bars but the split window's) opens the About
// box over the window: the installers route it to the window's OHAKKINDA, which asks the shell.
//
// Numbers: those in formulamenu:: below; the others are editingmenu::'s. Note for the nutrient window:
// its solve item is formulamenu::kBmSolve (29229), not editingmenu::kBmSolve (29231, the calculator
// here), so enabling "&Çözüm..." once the problem can be solved uses formulamenu::kBmSolve.
#include "core/gui/menu_base.h"
#include "editing/editing_menus.h"

namespace gui {
class MenuChildWindow;
}

namespace multimix {

namespace formulamenu {
// Nutrient menu bar from the contribution item on (the items before it keep editingmenu::'s numbers).
inline constexpr int kBmShares = 29227, kBmTools = 29228, kBmSolve = 29229, kBmCalculator = 29231, kBmHelp = 29232,
                     kBmHelpIndex = 29233, kBmHelpContents = 29234, kBmContextHelp = 29235, kBmAbout = 29237;
// Nutrient context menu: the contribution item.
inline constexpr int kBmcShares = 8807;
// Matrix context menu: the macro-nutrient link (the menu bar's GOTOP number).
inline constexpr int kAmcLink = 29093;
}  // namespace formulamenu

// The nutrient window's key table: the single-mix table with the help and About keys on the new numbers
// (F1 to F3 -> 29233 to 29235, F4 -> 29237).
class MM_BM_GIRMENU_ACCELERATOR : public ACCELERATOR {
public:
    MM_BM_GIRMENU_ACCELERATOR();
};

class MM_YM_GIRMENU : public MENU {
    Q_OBJECT
public:
    explicit MM_YM_GIRMENU(QObject* parent = nullptr);
    static MenuResource resource();
};

class MM_BM_GIRMENU : public MENU {
    Q_OBJECT
public:
    explicit MM_BM_GIRMENU(QObject* parent = nullptr);
    static MenuResource resource();
};

class MM_BM_CONT_MENU : public MENU {
    Q_OBJECT
public:
    explicit MM_BM_CONT_MENU(QObject* parent = nullptr);
    static MenuResource resource();
};

class MM_AMAT_GIRMENU : public MENU {
    Q_OBJECT
public:
    explicit MM_AMAT_GIRMENU(QObject* parent = nullptr);
    static MenuResource resource();
};

class MM_AM_CON_MENU : public MENU {
    Q_OBJECT
public:
    explicit MM_AM_CON_MENU(QObject* parent = nullptr);
    static MenuResource resource();
};

class MM_YM_BM_BIR_MENU : public MENU {
    Q_OBJECT
public:
    explicit MM_YM_BM_BIR_MENU(QObject* parent = nullptr);
    static MenuResource resource();
};

// The installers; each answers the menu bar it put on the window (nullptr for the pane).
MENU* installFeedstuffWindowMenus(gui::MenuChildWindow& window);
MENU* installNutrientWindowMenus(gui::MenuChildWindow& window);
void installNutrientPaneMenu(gui::MenuChildWindow& pane);
MENU* installMatrixWindowMenus(gui::MenuChildWindow& window);
MENU* installSplitWindowMenu(gui::MenuChildWindow& window);

}  // namespace multimix
