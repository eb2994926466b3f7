#pragma once
// Menus, toolbars and key tables of the three editing windows, and the context menus of their grids.
// The main menus are owner-drawn application menus (DCMENU) with a flat toolbar without bands; the
// context menus are plain menus with one popup "&Yazım". Every command runs the operation of the
// window of the same name; HELPINDEX and HELPCONTENTS are the shell's.
#include "core/gui/menu_base.h"
#include "core/gui/toolbar_base.h"

namespace editingmenu {

// Feedstuff window.
inline constexpr int kYmWindow = 29006, kYmClose = 29007, kYmEdit = 29008, kYmCut = 29009, kYmCopy = 29010,
                     kYmPaste = 29011, kYmAdd = 29013, kYmDelete = 29014, kYmStock = 29016, kYmContent = 29018,
                     kYmTools = 29019, kYmSolve = 29020, kYmCalculator = 29022, kYmHelp = 29023,
                     kYmHelpIndex = 29024, kYmHelpContents = 29025, kYmContextHelp = 29026, kYmAbout = 29028;
// Nutrient window.
inline constexpr int kBmWindow = 29211, kBmClose = 29212, kBmEdit = 29213, kBmCut = 29214, kBmCopy = 29215,
                     kBmPaste = 29216, kBmClear = 29217, kBmAdd = 29219, kBmDelete = 29220, kBmRatio = 29222,
                     kBmGroupAdd = 29224, kBmGroupChange = 29225, kBmUnlimited = 29227, kBmShares = 29229,
                     kBmTools = 29230, kBmSolve = 29231, kBmCalculator = 29233, kBmHelp = 29234,
                     kBmHelpIndex = 29235, kBmHelpContents = 29236, kBmContextHelp = 29237, kBmAbout = 29239;
// Matrix window.
inline constexpr int kAmWindow = 29086, kAmClose = 29087, kAmEdit = 29088, kAmCut = 29089, kAmCopy = 29090,
                     kAmPaste = 29091, kAmTop = 29093, kAmPrevious = 29094, kAmNext = 29095, kAmBottom = 29096,
                     kAmTools = 29097, kAmCalculator = 29098, kAmLink = 29100, kAmHelp = 29101,
                     kAmHelpIndex = 29102, kAmHelpContents = 29103, kAmContextHelp = 29104, kAmAbout = 29106;
// Nutrient context menu (the other two use the main menus' numbers).
inline constexpr int kBmcEdit = 8793, kBmcCut = 8794, kBmcCopy = 8795, kBmcPaste = 8796, kBmcClear = 8797,
                     kBmcAdd = 8799, kBmcDelete = 8800, kBmcRatio = 8802, kBmcGroupAdd = 8804,
                     kBmcGroupChange = 8805, kBmcUnlimited = 8807, kBmcShares = 8809;

// Working window (feedstuffs and nutrients side by side), and the unused clipboard context menu beside it.
inline constexpr int kWwWindow = 30816, kWwClose = 30817, kWwTools = 30818, kWwSolve = 30819,
                     kWwCalculator = 30821, kWwHelp = 30822, kWwHelpIndex = 30823, kWwHelpContents = 30824,
                     kWwContextHelp = 30825, kWwAbout = 30827;
inline constexpr int kScrEdit = 30709, kScrCut = 30710, kScrCopy = 30711, kScrPaste = 30712;

}  // namespace editingmenu

class YM_GIRMENU_ACCELERATOR : public ACCELERATOR {
public:
    YM_GIRMENU_ACCELERATOR();
};
class BM_GIRMENU_ACCELERATOR : public ACCELERATOR {
public:
    BM_GIRMENU_ACCELERATOR();
};
class AMAT_GIRMENU_ACCELERATOR : public ACCELERATOR {
public:
    AMAT_GIRMENU_ACCELERATOR();
};

class YM_GIRMENU : public DCMENU {
    Q_OBJECT
public:
    explicit YM_GIRMENU(QObject* parent = nullptr);
    static MenuResource resource();
    // The toolbar's buttons in order (a menu of the same items elsewhere builds the same toolbar).
    static QList<TOOLBAR::ButtonSpec> toolbarButtons();
    DCTOOLBAR* editingToolbar() const;
};

class BM_GIRMENU : public DCMENU {
    Q_OBJECT
public:
    explicit BM_GIRMENU(QObject* parent = nullptr);
    static MenuResource resource();
    DCTOOLBAR* editingToolbar() const;
};

class AMAT_GIRMENU : public DCMENU {
    Q_OBJECT
public:
    explicit AMAT_GIRMENU(QObject* parent = nullptr);
    static MenuResource resource();
    // The toolbar's buttons in order (a menu of the same items elsewhere builds the same toolbar).
    static QList<TOOLBAR::ButtonSpec> toolbarButtons();
    DCTOOLBAR* editingToolbar() const;
};

class YM_CONT_MENU : public MENU {
    Q_OBJECT
public:
    explicit YM_CONT_MENU(QObject* parent = nullptr);
    static MenuResource resource();
};

class BM_CONT_MENU : public MENU {
    Q_OBJECT
public:
    explicit BM_CONT_MENU(QObject* parent = nullptr);
    static MenuResource resource();
};

class AM_CON_MENU : public MENU {
    Q_OBJECT
public:
    explicit AM_CON_MENU(QObject* parent = nullptr);
    static MenuResource resource();
};

// ---- working window ---------------------------------------------------------------------------------

class YM_BM_BIR_MENU_ACCELERATOR : public ACCELERATOR {
public:
    YM_BM_BIR_MENU_ACCELERATOR();
};

class YM_BM_BIR_MENU : public DCMENU {
    Q_OBJECT
public:
    explicit YM_BM_BIR_MENU(QObject* parent = nullptr);
    static MenuResource resource();
    // The toolbar's buttons in order (a menu of the same items elsewhere builds the same toolbar).
    static QList<TOOLBAR::ButtonSpec> toolbarButtons();
    DCTOOLBAR* editingToolbar() const;
};

// Cut, copy and paste with their keys; declared beside the working window's menu, used by no window.
class SCR_CON_MENU_ACCELERATOR : public ACCELERATOR {
public:
    SCR_CON_MENU_ACCELERATOR();
};

class SCR_CON_MENU : public MENU {
    Q_OBJECT
public:
    explicit SCR_CON_MENU(QObject* parent = nullptr);
    static MenuResource resource();
};
