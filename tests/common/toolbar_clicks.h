#pragma once
// A mouse click on a button of a window's toolbar, the way a user makes it.
#include <QTest>
#include <QWidget>

#include "core/gui/menu_base.h"
#include "core/gui/toolbar_base.h"

namespace testsupport {

// Clicks the visible button of the menu's toolbar that runs the command `id`; false when the menu has
// no toolbar or the button is not shown.
inline bool clickToolbarButton(MENU* menu, int id) {
    TOOLBAR* toolbar = menu ? menu->toolbar() : nullptr;
    QWidget* button = toolbar ? toolbar->widgetForAction(toolbar->buttonAction(id)) : nullptr;
    if (!button || !button->isVisible()) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

}  // namespace testsupport
