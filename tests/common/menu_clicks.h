#pragma once
// Mouse clicks in menus, the way a user makes them: on the title of a menu bar and on an item of the
// open popup. Items and titles are named by their caption as shown, without the "&" of the mnemonic and
// without the key text after a tab ("Başa Git", not "&Başa Git\tCtrl+Home").
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace testsupport {

// The caption of a menu item or title as the user reads it.
inline QString plainMenuText(const QString& text) {
    return text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

// A mouse click on the title of the window's visible menu bar; a failure of the case and false when
// there is no such title.
inline bool clickMenuBar(QWidget* window, const QString& title) {
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (!bar->isVisible()) continue;
        for (QAction* a : bar->actions())
            if (plainMenuText(a->text()) == title) {
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(a).center());
                return true;
            }
    }
    ADD_FAILURE() << "no menu " << title.toStdString();
    return false;
}

// A mouse click on the item of the open popup (the innermost one); false while no popup is open or it
// does not have the item (yet: a submenu opens after the click on its parent item). Called again until
// it holds, it is a step of a step script.
inline bool clickPopupItem(const QString& text) {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup || !popup->isVisible()) return false;
    for (QAction* a : popup->actions())
        if (plainMenuText(a->text()) == text) {
            QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(a).center());
            return true;
        }
    return false;
}

}  // namespace testsupport
