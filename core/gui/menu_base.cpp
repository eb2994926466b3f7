/*
 * Builds a tree of Qt menus from resource entries and routes each choice to the owner window.
 * Entries are created first and their labels registered afterwards. Later calls find entries by
 * the command id stored on each action, and names, descriptions and help keys by id in the
 * registered items. A choice, whether from a triggered action or from a direct call, passes
 * through one function that checks the enabled state, emits a signal and then dispatches by
 * command name. An attached toolbar shares ids and enabled state with the menu, and the derived
 * menus add pictures that depend on that toolbar.
 */
#include "core/gui/menu_base.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include "core/gui/menu_style.h"
#include "core/gui/toolbar_base.h"
#include "platform/message_service.h"

namespace {

// Marks an action as a command. The tree walk skips actions without this property, so an entry
// created without it cannot be found by id.
constexpr const char* kCommandProperty = "feedsuiteCommandId";

// Tests the stored type, not whether the value converts: the string "12" is refused although
// toInt() would give 12, and so is an invalid variant.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

int commandOf(const QAction* action) {
    const QVariant v = action->property(kCommandProperty);
    return v.isValid() ? v.toInt() : 0;
}

}  // namespace

// ---- resource entries and key tables --------------------------------------------------------------

MenuResourceItem MenuResourceItem::command(int id, const QString& caption) {
    MenuResourceItem item;
    item.kind = Kind::Command;
    item.id = id;
    item.caption = caption;
    return item;
}

// The registered flag is what makes build() queue the label for registration; the caption alone
// only sets the displayed text.
MenuResourceItem MenuResourceItem::command(int id, const HYPERLABEL& label) {
    MenuResourceItem item = command(id, label.caption);
    item.registered = true;
    item.label = label;
    return item;
}

MenuResourceItem MenuResourceItem::popup(int id, const HYPERLABEL& label, const QList<MenuResourceItem>& children) {
    MenuResourceItem item = popup(label.caption, children);
    item.id = id;
    item.registered = true;
    item.label = label;
    return item;
}

MenuResourceItem MenuResourceItem::separator() {
    MenuResourceItem item;
    item.kind = Kind::Separator;
    return item;
}

MenuResourceItem MenuResourceItem::popup(const QString& caption, const QList<MenuResourceItem>& children) {
    MenuResourceItem item;
    item.kind = Kind::Popup;
    item.caption = caption;
    item.children = children;
    return item;
}

ACCELERATOR::ACCELERATOR(const QString& resourceName, const QList<Key>& keys)
    : resourceName_(resourceName), keys_(keys) {}

void ACCELERATOR::addKey(const QKeySequence& key, int commandId) { keys_.append({key, commandId}); }

// Rows are tried in table order, so the first of two equal keys wins. 0 means no command, which
// chooseCommand() also refuses.
int ACCELERATOR::commandFor(const QKeySequence& key) const {
    if (key.isEmpty()) return 0;
    for (const Key& k : keys_)
        if (k.key.matches(key) == QKeySequence::ExactMatch) return k.commandId;
    return 0;
}

int ACCELERATOR::commandFor(const QKeyEvent& event) const {
    // A modifier pressed alone arrives as a key of its own and must not be looked up as a
    // shortcut.
    const int key = event.key();
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Control || key == Qt::Key_Shift ||
        key == Qt::Key_Alt || key == Qt::Key_Meta)
        return 0;
    // Other modifier bits, such as the keypad flag, are dropped because they would prevent an
    // exact match with the table's key.
    const Qt::KeyboardModifiers mods =
        event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    return commandFor(QKeySequence(QKeyCombination(mods, Qt::Key(key))));
}

// Only the upper-case spellings are replaced: "CTRL+SHIFT+S" becomes "Ctrl + Shift + S".
QString CONV(const QString& text) {
    QString s = text;
    s.replace(QLatin1String("ALT"), QLatin1String("Alt"));
    s.replace(QLatin1String("CTRL"), QLatin1String("Ctrl"));
    s.replace(QLatin1String("SHIFT"), QLatin1String("Shift"));
    s.replace(QLatin1String("+"), QLatin1String(" + "));
    return s;
}

// ---- MENU -----------------------------------------------------------------------------------------

MENU::MENU(const QString& resourceName, const MenuResource& resource, QObject* parent)
    : QObject(parent), resourceName_(resourceName), root_(new QMenu()) {
    root_->setObjectName(resourceName);
    // Registration waits until the whole tree exists, because it updates every action with the id.
    // Done during the build, it would miss a second entry with the same id in a later popup.
    QList<PendingRegistration> pending;
    build(root_, resource, pending);
    for (const PendingRegistration& r : pending) {
        if (r.parent)
            REGISTERITEM(r.id, r.label, r.parent, r.position);
        else
            REGISTERITEM(r.id, r.label);
    }
}

// The menu owns its toolbar and deletes it here. Popups and actions are children of root_ or of
// menus below it, so deleting root_ frees them all.
MENU::~MENU() {
    if (toolbar_) delete toolbar_.data();
    delete root_;
}

void MENU::build(QMenu* into, const QList<MenuResourceItem>& entries, QList<PendingRegistration>& pending) {
    for (const MenuResourceItem& e : entries) {
        // Taken before the entry is added, so it equals the index the entry will have in this
        // menu; registration later uses it to find the popup.
        const int position = int(into->actions().size());
        switch (e.kind) {
        case MenuResourceItem::Kind::Separator:
            into->addSeparator();
            break;
        case MenuResourceItem::Kind::Popup: {
            auto* popup = new QMenu(displayText(e.caption), into);
            into->addMenu(popup);
            if (e.registered) pending.append({e.id, e.label, into, position});
            build(popup, e.children, pending);
            break;
        }
        case MenuResourceItem::Kind::Command: {
            auto* action = new QAction(displayText(e.caption), into);
            action->setProperty(kCommandProperty, e.id);
            action->setEnabled(!e.greyed);
            into->addAction(action);
            connect(action, &QAction::triggered, this, [this, action] { onTriggered(action); });
            if (e.registered) pending.append({e.id, e.label, nullptr, 0});
            break;
        }
        }
    }
}

// Qt menus show the text after a tab in the shortcut column, so the tab is kept: "Open\tCTRL+O"
// becomes "Open\tCtrl + O". With nothing after the tab, only the trimmed label remains.
QString MENU::displayText(const QString& caption) {
    const int tab = caption.indexOf(QLatin1Char('\t'));
    if (tab < 0) return caption.trimmed();
    const QString key = CONV(caption.mid(tab + 1));
    const QString label = caption.left(tab).trimmed();
    return key.isEmpty() ? label : label + QLatin1Char('\t') + key;
}

QList<QMenu*> MENU::popups() const {
    QList<QMenu*> result;
    for (QAction* a : root_->actions())
        if (a->menu()) result.append(a->menu());
    return result;
}

// Walks the menus breadth first, so commands of an outer menu come before those of its submenus.
// This order decides which entry action() returns when an id occurs twice.
QList<QAction*> MENU::allCommandActions() const {
    QList<QAction*> result;
    QList<QMenu*> pending{root_};
    while (!pending.isEmpty()) {
        QMenu* m = pending.takeFirst();
        for (QAction* a : m->actions()) {
            if (a->menu())
                pending.append(a->menu());
            else if (!a->isSeparator() && a->property(kCommandProperty).isValid())
                result.append(a);
        }
    }
    return result;
}

QList<QAction*> MENU::actions(int id) const {
    QList<QAction*> result;
    for (QAction* a : allCommandActions())
        if (commandOf(a) == id) result.append(a);
    return result;
}

QAction* MENU::action(int id) const {
    const QList<QAction*> list = actions(id);
    return list.isEmpty() ? nullptr : list.first();
}

QList<int> MENU::commandIds() const {
    QList<int> ids;
    for (QAction* a : allCommandActions()) ids.append(commandOf(a));
    return ids;
}

void MENU::errorBox(const QString& message, const QVariant& id) const {
    const QString idText = id.isValid() ? id.toString() : QStringLiteral("NIL");
    platform::MessageService::current().show(
        {nullptr, QStringLiteral("Hata..."), message + QStringLiteral(": ") + idText,
         platform::mb::Ok | platform::mb::IconStop});
}

// An id without a menu entry is still recorded, so a command that exists only on the toolbar can
// have a name. An empty caption keeps the present text, but the status tip and help text are
// overwritten even when empty.
bool MENU::REGISTERITEM(const QVariant& id, const HYPERLABEL& label) {
    if (!isNumber(id)) {
        errorBox(QStringLiteral("Menu RegisterItem - Invalid ID"), id);
        return false;
    }
    const int n = id.toInt();
    for (QAction* a : actions(n)) {
        if (!label.caption.isEmpty()) a->setText(displayText(label.caption));
        a->setStatusTip(label.description);
        a->setWhatsThis(label.helpContext);
    }
    items_.append({n, label});
    refreshActions();
    return true;
}

bool MENU::REGISTERITEM(const QVariant& id, const HYPERLABEL& label, QMenu* parentMenu,
                        const QVariant& position) {
    if (!isNumber(id)) {
        errorBox(QStringLiteral("Menu RegisterItem - Invalid ID"), id);
        return false;
    }
    if (!parentMenu || !isNumber(position)) {
        errorBox(QStringLiteral("Menu RegisterItem - Invalid params"), id);
        return false;
    }
    const QList<QAction*> entries = parentMenu->actions();
    const int pos = position.toInt();
    // When the position is out of range or holds no popup, no action is changed, yet the label is
    // still recorded and the call succeeds.
    if (pos >= 0 && pos < entries.size() && entries[pos]->menu()) {
        QAction* popupAction = entries[pos];
        // Kept under a different property from command ids, so a popup never turns up in a search
        // for commands.
        popupAction->setProperty("feedsuitePopupId", id.toInt());
        popupAction->setStatusTip(label.description);
        popupAction->setWhatsThis(label.helpContext);
    }
    items_.append({id.toInt(), label});
    return true;
}

// The first registration of an id wins; registering it again changes the action's texts but not
// the name found here.
QString MENU::commandName(int id) const {
    for (const Item& item : items_)
        if (item.id == id) return item.label.name;
    return QString();
}

QString MENU::description(int id) const {
    for (const Item& item : items_)
        if (item.id == id) return item.label.description;
    return QString();
}

QString MENU::helpKeyword(int id) const {
    for (const Item& item : items_)
        if (item.id == id) return item.label.helpContext;
    return QString();
}

int MENU::commandIdOf(const QString& name) const {
    for (const Item& item : items_)
        if (item.label.name.compare(name, Qt::CaseInsensitive) == 0) return item.id;
    return 0;
}

// Menu entries and toolbar buttons are switched together so that both show the same state for a
// command.
void MENU::setItemEnabled(int id, bool enabled) {
    for (QAction* a : actions(id)) a->setEnabled(enabled);
    if (toolbar_)
        for (const TOOLBAR::Button& b : toolbar_->buttons())
            if (b.commandId == id && b.action) b.action->setEnabled(enabled);
}

void MENU::ENABLEITEM(int id) { setItemEnabled(id, true); }
void MENU::DISABLEITEM(int id) { setItemEnabled(id, false); }

// A menu entry takes precedence over a toolbar button; an id found in neither counts as disabled.
bool MENU::isItemEnabled(int id) const {
    if (QAction* a = action(id)) return a->isEnabled();
    if (toolbar_)
        if (QAction* a = toolbar_->buttonAction(id)) return a->isEnabled();
    return false;
}

// checked_ is the lasting record of the marks, and the actions only display it. The test before
// appending keeps each id in it once.
void MENU::CHECKITEM(int id) {
    if (!checked_.contains(id)) checked_.append(id);
    for (QAction* a : actions(id)) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    refreshActions();
}

void MENU::UNCHECKITEM(int id) {
    checked_.removeAll(id);
    for (QAction* a : actions(id)) {
        a->setCheckable(true);
        a->setChecked(false);
    }
    refreshActions();
}

// The mark counts only while the menu has an entry with this id, even if the id was recorded as
// checked.
bool MENU::ISCHECKED(const QVariant& id) const {
    if (!isNumber(id)) return false;
    const int n = id.toInt();
    return action(n) != nullptr && checked_.contains(n);
}

void MENU::setToolbar(TOOLBAR* toolbar) {
    // Setting the current toolbar again must stop here, since the next step would delete the very
    // object being set.
    if (toolbar_ == toolbar) return;
    if (toolbar_) delete toolbar_.data();
    toolbar_ = toolbar;
    if (toolbar) toolbar->attachTo(this);
    // Must follow the assignment above, because picture lookup yields nothing while no toolbar is
    // set.
    refreshActions();
    emit menuChanged();
}

TOOLBAR* MENU::toolbar() const { return toolbar_; }

void MENU::setAccelerator(const ACCELERATOR& accelerator) {
    accelerator_ = accelerator;
    emit menuChanged();
}

void MENU::setOwnerWindow(QWidget* window) { owner_ = window; }

QWidget* MENU::ownerWindow() const { return owner_; }

// Qt flips a checkable action before emitting triggered, so the mark is restored from checked_
// first. Doing this before the command runs lets a handler change the mark without having it
// overwritten.
void MENU::onTriggered(QAction* action) {
    const int id = commandOf(action);
    // A check mark changes only when a command sets it, never by choosing the item.
    if (action->isCheckable()) action->setChecked(checked_.contains(id));
    chooseCommand(id);
}

// An id with no action is not refused, only one whose action is disabled. The signal goes out even
// for an unnamed command, but dispatch needs a name and an owner that implements
// MenuCommandTarget. The result is the target's answer, and false in every other case.
bool MENU::chooseCommand(int id) {
    if (id == 0) return false;
    QAction* a = action(id);
    if (!a && toolbar_) a = toolbar_->buttonAction(id);
    if (a && !a->isEnabled()) return false;
    const QString name = commandName(id);
    emit commandChosen(id, name);
    if (name.isEmpty()) return false;
    if (auto* target = dynamic_cast<MenuCommandTarget*>(owner_.data()))
        return target->dispatchMenuCommand(name, id, this);
    return false;
}

void MENU::popupAt(const QPoint& globalPos) {
    const QList<QMenu*> list = popups();
    // root_ only holds the popups, so the first popup is shown, not root_ itself.
    if (!list.isEmpty()) list.first()->popup(globalPos);
}

// ---- MYMENU and DCMENU ----------------------------------------------------------------------------

MYMENU::MYMENU(const QString& resourceName, const MenuResource& resource, QObject* parent)
    : MENU(resourceName, resource, parent) {
    style_ = gui::MenuPictureStyle::shared();
    QList<QMenu*> pending = popups();
    while (!pending.isEmpty()) {
        QMenu* m = pending.takeFirst();
        // A style set on a widget does not pass to its children, so each nested menu needs its own
        // call. Qt does not take ownership of the style.
        m->setStyle(style_);
        for (QAction* a : m->actions())
            if (a->menu()) pending.append(a->menu());
    }
}

MYMENU::~MYMENU() = default;

void MYMENU::MENUBITMAPS(std::shared_ptr<MenuBitmapList> list) {
    bitmaps_ = std::move(list);
    refreshActions();
}

// Index -1 stands for no picture. It is returned without a toolbar, without a list, or when no
// entry has this id; the first matching entry wins.
BMPMENUBUTTON MYMENU::GETMENUITEMBITMAP(int id) const {
    MenuBitmapList empty;
    const MenuBitmapList& list = bitmaps_ ? *bitmaps_ : empty;
    if (!toolbar() || list.isEmpty()) return BMPMENUBUTTON(-1);
    for (const MenuBitmapEntry& e : list)
        if (e.commandId.isValid() && e.commandId.toInt() == id) return BMPMENUBUTTON(e.imageIndex);
    return BMPMENUBUTTON(-1);
}

QPixmap MYMENU::menuItemPicture(int id) const {
    // The check mark replaces the command's own picture.
    if (ISCHECKED(id)) return CHECKBMP1().pixmap();
    return GETMENUITEMBITMAP(id).pixmap();
}

void MYMENU::toolbarChanged() { refreshActions(); }

void MYMENU::refreshActions() {
    for (QAction* a : allCommandActions()) {
        const BMPMENUBUTTON picture = GETMENUITEMBITMAP(commandOf(a));
        if (picture.isNull()) {
            a->setIcon(QIcon());
            continue;
        }
        int imageNumber = 0;
        if (bitmaps_)
            for (const MenuBitmapEntry& e : *bitmaps_)
                if (e.commandId.isValid() && e.commandId.toInt() == commandOf(a)) {
                    // List indexes start at 0 and toolbar image numbers at 1, so index 42 gives
                    // image 43, the exit picture.
                    imageNumber = e.imageIndex + 1;
                    break;
                }
        a->setIcon(gui::toolbarIcon(imageNumber));
        a->setIconVisibleInMenu(true);
    }
}

DCMENU::DCMENU(const QString& resourceName, const MenuResource& resource, QObject* parent)
    : MYMENU(resourceName, resource, parent) {}

void DCMENU::setToolbar(TOOLBAR* toolbar) {
    // The picture list is taken over before the toolbar is attached, so the refresh during
    // attachment already uses it. A toolbar of another type, or null, leaves the present list in
    // place.
    if (auto* dc = dynamic_cast<DCTOOLBAR*>(toolbar)) MENUBITMAPS(dc->BITMAPS());
    MYMENU::setToolbar(toolbar);
}
