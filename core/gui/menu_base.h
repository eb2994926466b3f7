#pragma once
// Menus of the programs' windows.
//
// A menu is described in code the way a menu resource describes it (popups, commands with their
// numbers and captions, separators), then every popup and command is registered with a HYPERLABEL whose
// name is the operation the command runs. One QAction stands for one command in the menu and in the
// toolbar, so enabling, disabling and checking by command number shows in both.
//
//   MENU       plain menu: registration, states, key table, command routing
//   MYMENU     adds the menu pictures: each command shows the toolbar image of the same command, a checked
//              command the check picture
//   DCMENU     the base of the programs' application menus
//
// Choosing a command (mouse, key or toolbar button) runs the operation of that name on the window that
// owns the menu; a window that lacks it hands it to its shell window (menu_windows.h).
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

#include "core/gui/bitmaps.h"

class QAction;
class QKeyEvent;
class QMenu;
class QStyle;
class QWidget;
class MENU;
class TOOLBAR;

// Name, caption, status-line description and help keyword of a menu entry; an entry written with three
// texts has no help keyword.
struct HYPERLABEL {
    QString name;           // the operation a command runs
    QString caption;        // "&Yeni...\tCtrl+Y"
    QString description;    // status-line text
    QString helpContext{};  // help keyword
};

// One entry of a menu's structure (what a menu resource holds).
//
// The forms with a HYPERLABEL also register the entry when the menu is built, in resource order (a popup
// with its parent menu and position), so a menu can be written as one table:
//   MenuResourceItem::popup(28358, {"", "&Dosya", "Dosya işlemleri"}, {
//       MenuResourceItem::command(28359, {"YENIDOSYAGIR", "&Yeni...\tCtrl+Y", "Yeni bir veri dosyası aç"}),
//       MenuResourceItem::separator(), ...})
struct MenuResourceItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    int id = 0;       // command number (commands, and popups registered with a number)
    QString caption;  // with "&" mnemonics and, after a tab, the key text
    QList<MenuResourceItem> children;
    bool registered = false;  // register with `label` while building
    HYPERLABEL label;
    bool greyed = false;  // a command that starts disabled

    static MenuResourceItem command(int id, const QString& caption);
    static MenuResourceItem command(int id, const HYPERLABEL& label);
    static MenuResourceItem separator();
    static MenuResourceItem popup(const QString& caption, const QList<MenuResourceItem>& children);
    static MenuResourceItem popup(int id, const HYPERLABEL& label, const QList<MenuResourceItem>& children);
};
using MenuResource = QList<MenuResourceItem>;

// A key table: keys and the command number each one issues.
class ACCELERATOR {
public:
    struct Key {
        QKeySequence key;
        int commandId = 0;
    };
    ACCELERATOR() = default;
    explicit ACCELERATOR(const QString& resourceName, const QList<Key>& keys = {});

    void addKey(const QKeySequence& key, int commandId);
    // The command of a key press, 0 when the table has none.
    int commandFor(const QKeySequence& key) const;
    int commandFor(const QKeyEvent& event) const;
    const QList<Key>& keys() const { return keys_; }
    QString resourceName() const { return resourceName_; }
    bool isEmpty() const { return keys_.isEmpty(); }

private:
    QString resourceName_;
    QList<Key> keys_;
};

// Entry of the picture list that a toolbar records and a menu reads: the command of a toolbar button,
// the 0-based index of its image (image number - 1; -1 for a separator) and a text nobody reads.
struct MenuBitmapEntry {
    QVariant commandId;  // no value for a separator
    int imageIndex = -1;
    QString text;
};
using MenuBitmapList = QList<MenuBitmapEntry>;

// Key text clean-up: "ALT" -> "Alt", "CTRL" -> "Ctrl", "SHIFT" -> "Shift", then every "+" -> " + ".
QString CONV(const QString& text);

// Receiver of menu commands (the window bases implement it).
class MenuCommandTarget {
public:
    virtual ~MenuCommandTarget() = default;
    // Runs the command; true when some window ran it.
    virtual bool dispatchMenuCommand(const QString& name, int id, MENU* from) = 0;
};

class MENU : public QObject {
    Q_OBJECT
public:
    struct Item {
        int id = 0;
        HYPERLABEL label;
    };

    explicit MENU(const QString& resourceName, const MenuResource& resource = {}, QObject* parent = nullptr);
    ~MENU() override;

    QString resourceName() const { return resourceName_; }
    // The menu itself: its entries are the popups of the menu bar. Pass it as the parent menu when
    // registering a top-level popup.
    QMenu* HANDLE() const { return root_; }
    QList<QMenu*> popups() const;
    // The action of a command (the first when the structure has it twice), nullptr when there is none.
    QAction* action(int id) const;
    QList<QAction*> actions(int id) const;
    // Every command number of the structure, in menu order.
    QList<int> commandIds() const;

    // Registration of a command (id, label) or of a popup (id, label, parent menu, position in it).
    // An id that is not a number, or a parent that is not a menu or a position that is not a number,
    // shows an error box and registers nothing; the result is then false.
    bool REGISTERITEM(const QVariant& id, const HYPERLABEL& label);
    bool REGISTERITEM(const QVariant& id, const HYPERLABEL& label, QMenu* parentMenu, const QVariant& position);
    const QList<Item>& ITEMS() const { return items_; }
    // Operation name, description and help keyword of a registered command ("" when unregistered).
    QString commandName(int id) const;
    QString description(int id) const;
    QString helpKeyword(int id) const;
    // Command number of a registered operation name, 0 when none.
    int commandIdOf(const QString& name) const;

    // States by command number.
    void ENABLEITEM(int id);
    void DISABLEITEM(int id);
    void setItemEnabled(int id, bool enabled);
    bool isItemEnabled(int id) const;
    void CHECKITEM(int id);
    void UNCHECKITEM(int id);
    // TRUE when the command is checked; FALSE when it is not, the menu has no such command or the id is
    // not a number.
    bool ISCHECKED(const QVariant& id) const;

    // The toolbar that goes with the menu (the `TOOLBAR` assign). The menu owns it from then on.
    virtual void setToolbar(TOOLBAR* toolbar);
    TOOLBAR* toolbar() const;
    // The key table of the menu.
    void setAccelerator(const ACCELERATOR& accelerator);
    const ACCELERATOR& accelerator() const { return accelerator_; }

    // The window that runs the menu's commands.
    void setOwnerWindow(QWidget* window);
    QWidget* ownerWindow() const;

    // Runs a command as if the user had chosen it: nothing happens when its item is greyed. True when a
    // window ran it.
    bool chooseCommand(int id);

    // Opens the first popup as a context menu at a global position (non-blocking).
    void popupAt(const QPoint& globalPos);

    // Called by the toolbar when its buttons change.
    virtual void toolbarChanged() {}

signals:
    void commandChosen(int id, const QString& name);
    // The structure, the toolbar or the key table changed: a window showing the menu refreshes.
    void menuChanged();

protected:
    // Display text of a caption: the label, a tab and the cleaned key text.
    static QString displayText(const QString& caption);
    // Applies a new icon or state to the actions after a change.
    virtual void refreshActions() {}
    QList<QAction*> allCommandActions() const;

private:
    struct PendingRegistration {
        int id;
        HYPERLABEL label;
        QMenu* parent;  // nullptr for a command
        int position;
    };
    void build(QMenu* into, const QList<MenuResourceItem>& entries, QList<PendingRegistration>& pending);
    void errorBox(const QString& message, const QVariant& id) const;
    void onTriggered(QAction* action);

    QString resourceName_;
    QMenu* root_ = nullptr;
    QList<Item> items_;
    QList<int> checked_;
    QPointer<TOOLBAR> toolbar_;
    ACCELERATOR accelerator_;
    QPointer<QWidget> owner_;
};

class MYMENU : public MENU {
    Q_OBJECT
public:
    explicit MYMENU(const QString& resourceName, const MenuResource& resource = {}, QObject* parent = nullptr);
    ~MYMENU() override;

    // The picture list (shared with the attached toolbar, not copied).
    std::shared_ptr<MenuBitmapList> MENUBITMAPS() const { return bitmaps_; }
    void MENUBITMAPS(std::shared_ptr<MenuBitmapList> list);
    // The toolbar picture of a command, a null bitmap when the toolbar has no button for it or no
    // toolbar is attached.
    BMPMENUBUTTON GETMENUITEMBITMAP(int id) const;
    // What the item of a command shows in its picture column: the check picture when checked, else the
    // toolbar picture, else nothing.
    QPixmap menuItemPicture(int id) const;

    void toolbarChanged() override;

protected:
    void refreshActions() override;

private:
    std::shared_ptr<MenuBitmapList> bitmaps_;
    QStyle* style_ = nullptr;
};

class DCMENU : public MYMENU {
    Q_OBJECT
public:
    explicit DCMENU(const QString& resourceName, const MenuResource& resource = {}, QObject* parent = nullptr);

    // Items show their pictures (always TRUE for the application menus).
    bool LOWNERDRAW() const { return true; }
    bool LBYPOSITION() const { return false; }

    // Attaching a toolbar also hands its picture list to the menu.
    void setToolbar(TOOLBAR* toolbar) override;
};
