/*
 * Short builders for writing a menu as a table of registered entries, and one that sets up a flat
 * toolbar from a list of buttons.
 */
#include "core/gui/menu_table.h"

namespace menutable {

MenuResourceItem cmd(int id, const char* name, const QString& caption, const QString& description,
                     const QString& help) {
    return MenuResourceItem::command(id, HYPERLABEL{QString::fromLatin1(name), caption, description, help});
}

MenuResourceItem popup(int id, const QString& caption, const QString& description,
                       const QList<MenuResourceItem>& children, const QString& help) {
    // The operation name stays empty because a popup opens its children and runs no command.
    return MenuResourceItem::popup(id, HYPERLABEL{QString(), caption, description, help}, children);
}

MenuResourceItem sep() { return MenuResourceItem::separator(); }

DCTOOLBAR* flatToolbar(const QString& objectName, Bands bands, const QList<TOOLBAR::ButtonSpec>& buttons) {
    // No parent is given here, so the caller must hand the toolbar to an owner, such as
    // MENU::setToolbar.
    auto* toolbar = new DCTOOLBAR();
    toolbar->setObjectName(objectName);
    toolbar->BUTTONSTYLE(1);
    toolbar->FLAT(true);
    toolbar->ENABLEBANDS(bands == Bands::On);
    toolbar->appendButtons(buttons);
    return toolbar;
}

}  // namespace menutable
