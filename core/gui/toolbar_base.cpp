/*
 * Builds toolbars whose buttons issue command numbers, and merges them with the menu items of the
 * same commands. A button starts with an action of its own; when a menu is attached, or on
 * appending if one is attached already, shareAction() swaps in the menu's action. A button whose
 * command the menu lacks keeps its own action and passes the number on. DCTOOLBAR uses the
 * buttonAppended() hook to record pictures in button order.
 */
#include "core/gui/toolbar_base.h"

#include <QAction>

#include "core/gui/icons.h"

TOOLBAR::TOOLBAR(QWidget* parent) : QToolBar(parent) {
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(16, 16));
    setMovable(false);
}

TOOLBAR::~TOOLBAR() = default;

TOOLBAR& TOOLBAR::APPENDITEM(int imageNumber, int commandId) {
    Button button;
    button.imageNumber = imageNumber;
    button.commandId = commandId;
    if (imageNumber == 0) {
        button.action = addSeparator();
        buttons_.append(button);
        buttonAppended(0, 0);
        return *this;
    }
    auto* own = new QAction(gui::toolbarIcon(imageNumber), QString(), this);
    own->setProperty("feedsuiteCommandId", commandId);
    connect(own, &QAction::triggered, this, [this, commandId] {
        // The menu is looked up at the click, not when the button is made, so a later attachTo()
        // takes effect. With no menu, or after it was destroyed, the signal goes out instead.
        if (menu_)
            menu_->chooseCommand(commandId);
        else
            emit commandChosen(commandId);
    });
    addAction(own);
    button.action = own;
    buttons_.append(button);
    shareAction(buttons_.last());
    buttonAppended(imageNumber, commandId);
    if (menu_) menu_->toolbarChanged();
    return *this;
}

TOOLBAR& TOOLBAR::appendButtons(const QList<ButtonSpec>& buttons) {
    for (const ButtonSpec& b : buttons) {
        APPENDITEM(b.imageNumber, b.commandId);
        if (b.imageNumber != 0 && b.tip) ADDTIPTEXT(b.imageNumber, b.commandId, QString::fromUtf8(b.tip));
    }
    return *this;
}

void TOOLBAR::ADDTIPTEXT(int imageNumber, int commandId, const QString& tip) {
    for (Button& b : buttons_) {
        if (b.imageNumber == imageNumber && b.commandId == commandId) {
            // Kept in the button too, so that shareAction() can put the tip on the menu's action
            // later.
            b.tip = tip;
            if (b.action) b.action->setToolTip(tip);
        }
    }
}

QAction* TOOLBAR::buttonAction(int commandId) const {
    for (const Button& b : buttons_)
        if (b.imageNumber != 0 && b.commandId == commandId) return b.action;
    return nullptr;
}

// Works in either order: buttons appended before this call are shared here, later ones in
// APPENDITEM(). Passing nullptr leaves actions already shared in place.
void TOOLBAR::attachTo(MENU* menu) {
    menu_ = menu;
    for (Button& b : buttons_) shareAction(b);
}

// The button takes the menu's action of its command, so that both share one state. The menu item keeps
// its text; the button keeps its picture and tooltip.
void TOOLBAR::shareAction(Button& button) {
    if (!menu_ || button.imageNumber == 0 || !button.action) return;
    QAction* shared = menu_->action(button.commandId);
    // An action shared already must stop here, or the removal below would take the button itself
    // off the bar.
    if (!shared || shared == button.action) return;
    QAction* own = button.action;
    // Inserted before the old action and only then is that one removed, so the button keeps its
    // place.
    insertAction(own, shared);
    removeAction(own);
    own->deleteLater();
    button.action = shared;
    // A picture the menu's action already has is kept.
    if (shared->icon().isNull()) {
        shared->setIcon(gui::toolbarIcon(button.imageNumber));
        // A plain menu shows no pictures beside its items; an application menu sets them itself.
        shared->setIconVisibleInMenu(false);
    }
    if (!button.tip.isEmpty()) shared->setToolTip(button.tip);
}

void TOOLBAR::buttonAppended(int, int) {}

DCTOOLBAR::DCTOOLBAR(QWidget* parent) : TOOLBAR(parent), bitmaps_(std::make_shared<MenuBitmapList>()) {}

DCTOOLBAR& DCTOOLBAR::ADDMENUBITMAPS(int imageNumber, const QVariant& commandId, const QString& text) {
    bitmaps_->append({commandId, imageNumber - 1, text});
    return *this;
}

// Separators are recorded too: image 43 with command 572 gives {572, 42, ""}, a separator gives an
// invalid id and -1.
void DCTOOLBAR::buttonAppended(int imageNumber, int commandId) {
    ADDMENUBITMAPS(imageNumber, imageNumber == 0 ? QVariant() : QVariant(commandId), QString());
}
