#pragma once
// The look of the application menus' items: a checked command shows the check picture in its picture
// column (with the style's sunken frame) instead of its toolbar picture.
#include <QProxyStyle>

class QStyleOptionMenuItem;

namespace gui {

class MenuPictureStyle : public QProxyStyle {
    Q_OBJECT
public:
    MenuPictureStyle();
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    // The option a menu item is drawn with (the icon replaced for a checked item).
    static void adjustMenuItemOption(QStyleOptionMenuItem& option);

    // The one instance shared by every application menu; lives as long as the application.
    static MenuPictureStyle* shared();
};

}  // namespace gui
