#pragma once
// Window bases that carry menus, toolbars and key tables, and run menu commands by name.
//
// `_STANDARDSHELLWINDOW` is the multiple-document shell: its menu bar, toolbar and key table are those
// of the active child window when that child has a menu, else the shell's own. `_DATAWINDOW` and
// `_CHILDAPPWINDOW` are the bases of the child windows.
//
// A command runs the operation of its registered name: a handler set with setCommandHandler(), or else a
// slot or Q_INVOKABLE method of that name without arguments. A command that the window lacks goes to the
// shell; a command chosen in the shell's own menu goes first to the active child window when that window
// has it.
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "core/gui/menu_base.h"

class QMdiArea;
class QMdiSubWindow;
class TOOLBAR;
class _STANDARDSHELLWINDOW;

namespace gui {

// Operations of a window by name.
class CommandHandlers {
public:
    void set(const QString& name, std::function<void()> handler);
    void remove(const QString& name);
    // A handler of that name, or a slot or invokable method NAME() of the object.
    bool has(const QObject* self, const QString& name) const;
    bool run(QObject* self, const QString& name);

private:
    QHash<QString, std::function<void()>> handlers_;
};

// Common base of the child windows: own menu, context menu, commands, the shell that holds the window.
class MenuChildWindow : public QWidget, public MenuCommandTarget {
    Q_OBJECT
public:
    explicit MenuChildWindow(QWidget* parent = nullptr);
    ~MenuChildWindow() override;

    // The window's menu (owned by the window). Its commands run on this window.
    void setMenu(MENU* menu);
    MENU* menu() const { return menu_; }
    // The context menu of the window (owned by the window), opened by a right click.
    void setContextMenu(MENU* menu);
    MENU* contextMenu() const { return contextMenu_; }

    void setCommandHandler(const QString& name, std::function<void()> handler);
    bool hasCommand(const QString& name) const;
    // Runs the operation on this window only; false when the window lacks it.
    bool runCommand(const QString& name);

    // The shell window that holds this window, nullptr when it stands alone.
    _STANDARDSHELLWINDOW* shell() const;

    bool dispatchMenuCommand(const QString& name, int id, MENU* from) override;

signals:
    void menuReplaced();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointer<MENU> menu_;
    QPointer<MENU> contextMenu_;
    gui::CommandHandlers handlers_;
};

}  // namespace gui

class _STANDARDSHELLWINDOW : public QMainWindow, public MenuCommandTarget {
    Q_OBJECT
public:
    explicit _STANDARDSHELLWINDOW(QWidget* parent = nullptr);
    ~_STANDARDSHELLWINDOW() override;

    QMdiArea* mdiArea() const { return mdi_; }

    // The shell's own menu (owned by the shell; a menu it replaces is deleted).
    void setMenu(MENU* menu);
    // Puts another menu in place of the shell's own and hands the previous one back to the caller
    // (for a menu that stands in for a while, as the report editor's does).
    MENU* replaceMenu(MENU* menu);
    MENU* menu() const { return menu_; }
    // The menu the menu bar shows now: the active child's when it has one, else the shell's own.
    MENU* currentMenu() const;

    // Puts a child window into the shell and shows it; returns its frame.
    QMdiSubWindow* addChildWindow(QWidget* child);
    // A child window is hidden or closed through its MDI frame when it has one. closeChildWindow
    // answers whether the close was accepted.
    static void hideChildWindow(QWidget* child);
    static bool closeChildWindow(QWidget* child);
    // Hides every listed window, then closes each one `closes` picks (all when empty) through its frame:
    // a window whose close is accepted leaves the list, windows that close others or take themselves off
    // the list meanwhile are allowed for (a copy is walked), and empty entries go.
    static void closeChildWindows(QList<QPointer<QWidget>>& list, const std::function<bool(QWidget*)>& closes = {});
    // The active child window (its widget, not the frame), nullptr when none.
    QWidget* activeChildWindow() const;

    void setCommandHandler(const QString& name, std::function<void()> handler);
    bool hasCommand(const QString& name) const;
    // Runs the operation on the shell only.
    bool runCommand(const QString& name);
    // Runs the command on the active child window when it has the operation, else on the shell.
    bool dispatchMenuCommand(const QString& name, int id, MENU* from) override;

    // Shows the menu, toolbar and key table that belong to the active child again (after a child
    // changed its menu or was activated).
    void refreshMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(MENU* menu);

    QMdiArea* mdi_ = nullptr;
    QPointer<MENU> menu_;
    QPointer<MENU> shown_;
    QPointer<TOOLBAR> shownToolbar_;
    gui::CommandHandlers handlers_;
};

// Base of the data windows that carry a menu of their own (the matrix editor).
class _DATAWINDOW : public gui::MenuChildWindow {
    Q_OBJECT
public:
    explicit _DATAWINDOW(QWidget* parent = nullptr) : gui::MenuChildWindow(parent) {}
};

// Base of the child application windows (the report editor's windows).
class _CHILDAPPWINDOW : public gui::MenuChildWindow {
    Q_OBJECT
public:
    explicit _CHILDAPPWINDOW(QWidget* parent = nullptr) : gui::MenuChildWindow(parent) {}
};
