/*
 * Draws a checked menu item with the check picture as its icon, by changing a copy of the const
 * style option and leaving the drawing itself to the base style.
 */
#include "core/gui/menu_style.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include "core/gui/bitmaps.h"

namespace gui {

namespace {
QStyle* baseStyleForMenus() {
    // QProxyStyle takes ownership of its base, so it gets a new instance of the application's
    // style, not the one in use. Fusion is the fallback when no instance can be created by that
    // name.
    QStyle* base = QApplication::style() ? QStyleFactory::create(QApplication::style()->name()) : nullptr;
    return base ? base : QStyleFactory::create(QStringLiteral("Fusion"));
}
}  // namespace

MenuPictureStyle::MenuPictureStyle() : QProxyStyle(baseStyleForMenus()) {}

void MenuPictureStyle::adjustMenuItemOption(QStyleOptionMenuItem& option) {
    if (option.menuItemType != QStyleOptionMenuItem::Normal) return;
    if (option.checkType == QStyleOptionMenuItem::NotCheckable || !option.checked) return;
    static const QIcon check = QIcon(CHECKBMP1().pixmap());
    option.icon = check;
}

void MenuPictureStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
    if (element == CE_MenuItem) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            QStyleOptionMenuItem copy(*item);
            adjustMenuItemOption(copy);
            QProxyStyle::drawControl(element, &copy, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

MenuPictureStyle* MenuPictureStyle::shared() {
    // The application deletes the style as its child; the QPointer then turns null, so a dangling
    // pointer is not returned.
    static QPointer<MenuPictureStyle> style;
    if (!style) {
        style = new MenuPictureStyle();
        style->setParent(qApp);
    }
    return style;
}

}  // namespace gui
