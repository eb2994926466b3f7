#pragma once
// The menus of the all-formulas window: the menu bar MB_YM_WMENU with its toolbar and key table (cut is
// Ctrl+K here) and the context menu MB_CON_MENU with its own key table (cut is Ctrl+X there). Every
// command runs the window operation of its name; the About item names the About box's class
// PCKHAKKINDA, which the window opens. The distribution item starts greyed in both menus.
#include "core/gui/menu_base.h"

namespace multimix {

namespace allformulasmenu {
// Menu bar.
inline constexpr int kWindow = 22452, kClose = 22453, kEdit = 22454, kCut = 22455, kCopy = 22456, kPaste = 22457,
                     kClear = 22458, kAdd = 22460, kValid = 22461, kTools = 22462, kSolve = 22463,
                     kMarginal = 22465, kSimilar = 22467, kDistribution = 22469, kCalculator = 22471,
                     kHelp = 22472, kHelpIndex = 22473, kHelpContents = 22474, kContextHelp = 22475,
                     kAbout = 22477;
// Context menu.
inline constexpr int kcEdit = 9927, kcCut = 9928, kcCopy = 9929, kcPaste = 9930, kcClear = 9931, kcAdd = 9933,
                     kcValid = 9934, kcSolve = 9936, kcMarginal = 9937, kcSimilar = 9938, kcDistribution = 9940;
}  // namespace allformulasmenu

// Ctrl+K cut, Ctrl+C copy, Ctrl+V paste, Ctrl+T clear, F1 help index.
class MB_YM_WMENU_ACCELERATOR : public ACCELERATOR {
public:
    MB_YM_WMENU_ACCELERATOR();
};

// Ctrl+X cut, Ctrl+C copy, Ctrl+V paste, Ctrl+T clear.
class MB_CON_MENU_ACCELERATOR : public ACCELERATOR {
public:
    MB_CON_MENU_ACCELERATOR();
};

class MB_YM_WMENU : public MENU {
    Q_OBJECT
public:
    explicit MB_YM_WMENU(QObject* parent = nullptr);
    static MenuResource resource();
};

class MB_CON_MENU : public MENU {
    Q_OBJECT
public:
    explicit MB_CON_MENU(QObject* parent = nullptr);
    static MenuResource resource();
};

}  // namespace multimix
