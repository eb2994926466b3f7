/*
 * Runs menu commands by name and keeps the shell's menu bar and toolbar in step with the active
 * child window. A child hands a command it lacks to the shell found along its parent chain, while
 * the shell offers a command to the active child before trying itself. Activating a child,
 * replacing or changing a menu and destroying a child lead to refreshMenu(), which picks the
 * current menu again and rebuilds the bar. Key presses reach that same menu through an event
 * filter on the application. Windows delete their menus themselves, except one that replaceMenu()
 * hands back.
 */
#include "core/gui/menu_windows.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>

#include "core/gui/toolbar_base.h"

namespace gui {

// ---- CommandHandlers ------------------------------------------------------------------------------

void CommandHandlers::set(const QString& name, std::function<void()> handler) {
    // Names are stored in upper case, so a handler set as "FileExit" also answers to "FILEEXIT".
    // An empty function takes the entry out instead of leaving one that cannot be called.
    if (handler)
        handlers_.insert(name.toUpper(), std::move(handler));
    else
        handlers_.remove(name.toUpper());
}

void CommandHandlers::remove(const QString& name) { handlers_.remove(name.toUpper()); }

namespace {
// Looks the operation up as "name()" among the methods Qt's meta-object knows. Unlike the handler
// table this lookup is case-sensitive, and -1 stands for no usable method.
int methodIndex(const QObject* self, const QString& name) {
    if (!self || name.isEmpty()) return -1;
    const QByteArray signature = QMetaObject::normalizedSignature((name.toLatin1() + "()").constData());
    const int index = self->metaObject()->indexOfMethod(signature.constData());
    if (index < 0) return -1;
    const QMetaMethod m = self->metaObject()->method(index);
    // indexOfMethod() finds signals too; invoking one would emit it and count as a command that
    // was run.
    if (m.methodType() == QMetaMethod::Signal) return -1;
    return index;
}
}  // namespace

bool CommandHandlers::has(const QObject* self, const QString& name) const {
    if (name.isEmpty()) return false;
    return handlers_.contains(name.toUpper()) || methodIndex(self, name) >= 0;
}

// A handler wins over a method of the same name. The result tells whether an operation was found
// and called, not whether it succeeded: a handler yields true whatever it did.
bool CommandHandlers::run(QObject* self, const QString& name) {
    if (name.isEmpty()) return false;
    const auto it = handlers_.constFind(name.toUpper());
    if (it != handlers_.constEnd()) {
        const std::function<void()> handler = it.value();  // the handler may replace itself
        handler();
        return true;
    }
    const int index = methodIndex(self, name);
    if (index < 0) return false;
    // A direct call: the operation has finished when run() returns.
    return self->metaObject()->method(index).invoke(self, Qt::DirectConnection);
}

// ---- MenuChildWindow ------------------------------------------------------------------------------

MenuChildWindow::MenuChildWindow(QWidget* parent) : QWidget(parent) {}

// The QPointers are null for a menu that was destroyed earlier, and deleting null does nothing.
MenuChildWindow::~MenuChildWindow() {
    delete menu_.data();
    delete contextMenu_.data();
}

// Takes ownership of the menu. The old one is deleted last, after the shell has rebuilt its bar,
// so that the bar lets go of the old popups while they still exist. With nullptr the shell falls
// back to its own menu.
void MenuChildWindow::setMenu(MENU* menu) {
    if (menu_ == menu) return;
    MENU* old = menu_;
    menu_ = menu;
    if (menu) {
        menu->setOwnerWindow(this);
        connect(menu, &MENU::menuChanged, this, [this] {
            if (auto* s = shell()) s->refreshMenu();
        });
    }
    if (auto* s = shell()) s->refreshMenu();
    emit menuReplaced();
    delete old;
}

// Takes ownership as well, but needs no refresh of the shell, since a context menu does not appear
// in the bar.
void MenuChildWindow::setContextMenu(MENU* menu) {
    if (contextMenu_ == menu) return;
    MENU* old = contextMenu_;
    contextMenu_ = menu;
    if (menu) menu->setOwnerWindow(this);
    delete old;
}

void MenuChildWindow::setCommandHandler(const QString& name, std::function<void()> handler) {
    handlers_.set(name, std::move(handler));
}

bool MenuChildWindow::hasCommand(const QString& name) const { return handlers_.has(this, name); }

bool MenuChildWindow::runCommand(const QString& name) { return handlers_.run(this, name); }

// An MDI child has its frame and the MDI area between itself and the shell, so the whole parent
// chain is walked. Nothing is cached, so the answer follows a window that gets another parent.
_STANDARDSHELLWINDOW* MenuChildWindow::shell() const {
    for (QObject* p = parent(); p; p = p->parent())
        if (auto* s = dynamic_cast<_STANDARDSHELLWINDOW*>(p)) return s;
    return nullptr;
}

bool MenuChildWindow::dispatchMenuCommand(const QString& name, int, MENU*) {
    if (runCommand(name)) return true;
    // Calls runCommand() rather than the shell's dispatchMenuCommand(), which would offer the
    // command to the active child again.
    if (auto* s = shell()) return s->runCommand(name);
    return false;
}

void MenuChildWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (contextMenu_) {
        contextMenu_->popupAt(event->globalPos());
        event->accept();
        return;
    }
    // Without a context menu the base class ignores the event, and it goes on to the parent
    // widget.
    QWidget::contextMenuEvent(event);
}

}  // namespace gui

// ---- _STANDARDSHELLWINDOW -------------------------------------------------------------------------

_STANDARDSHELLWINDOW::_STANDARDSHELLWINDOW(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { refreshMenu(); });
    // A filter on the application sees the events of its other objects too, hence the window check
    // in eventFilter().
    qApp->installEventFilter(this);
}

_STANDARDSHELLWINDOW::~_STANDARDSHELLWINDOW() {
    // Taken off first, so that no key press is handled by a shell that is half torn down.
    qApp->removeEventFilter(this);
    // Children go first, so that their menus leave the bar before the shell's own menu goes.
    const QList<QMdiSubWindow*> subs = mdi_->subWindowList();
    for (QMdiSubWindow* sub : subs) delete sub;
    if (shownToolbar_) removeToolBar(shownToolbar_);
    menuBar()->clear();
    delete menu_.data();
}

void _STANDARDSHELLWINDOW::setMenu(MENU* menu) {
    if (menu_ == menu) return;
    // replaceMenu() has already refreshed the bar when it returns, so the old menu is no longer
    // shown when it is deleted.
    delete replaceMenu(menu);
}

// The caller owns the returned menu. nullptr comes back both when there was no menu before and
// when `menu` is already in place, so nothing is deleted by mistake in setMenu().
MENU* _STANDARDSHELLWINDOW::replaceMenu(MENU* menu) {
    MENU* old = menu_;
    if (old == menu) return nullptr;
    // The old menu may live on with the caller; its later changes must not refresh this shell.
    if (old) disconnect(old, &MENU::menuChanged, this, nullptr);
    menu_ = menu;
    if (menu) {
        menu->setOwnerWindow(this);
        connect(menu, &MENU::menuChanged, this, [this] { refreshMenu(); });
    }
    refreshMenu();
    // A menu that is not shown keeps its toolbar out of the window.
    if (old && old->toolbar() && old->toolbar() != shownToolbar_) old->toolbar()->hide();
    return old;
}

// A child of another class, or one without a menu, leaves the shell's own menu in force, which may
// be null.
MENU* _STANDARDSHELLWINDOW::currentMenu() const {
    if (auto* child = dynamic_cast<gui::MenuChildWindow*>(activeChildWindow()))
        if (child->menu()) return child->menu();
    return menu_;
}

QMdiSubWindow* _STANDARDSHELLWINDOW::addChildWindow(QWidget* child) {
    QMdiSubWindow* sub = mdi_->addSubWindow(child);
    // Closing the frame deletes it together with the child inside.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* c = dynamic_cast<gui::MenuChildWindow*>(child))
        connect(c, &gui::MenuChildWindow::menuReplaced, this, [this] { refreshMenu(); });
    // destroyed() arrives while the child is still being taken apart, so the refresh is queued
    // until the event loop runs again. With the shell as its context, the queued call is dropped
    // if the shell goes first.
    connect(child, &QObject::destroyed, this, [this] { QMetaObject::invokeMethod(this, [this] { refreshMenu(); }, Qt::QueuedConnection); });
    child->show();
    mdi_->setActiveSubWindow(sub);
    // Refreshes without relying on the activation signal, which does not come when the frame is
    // active already.
    refreshMenu();
    return sub;
}

// Once in the shell, the child's parent widget is its frame; hiding just the child would leave an
// empty frame standing.
void _STANDARDSHELLWINDOW::hideChildWindow(QWidget* child) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget()))
        sub->hide();
    else
        child->hide();
}

bool _STANDARDSHELLWINDOW::closeChildWindow(QWidget* child) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget())) return sub->close();
    return child->close();
}

// Windows that `closes` does not pick, or that refuse to close, stay in the list and have been
// hidden by the first loop.
void _STANDARDSHELLWINDOW::closeChildWindows(QList<QPointer<QWidget>>& list,
                                             const std::function<bool(QWidget*)>& closes) {
    for (const QPointer<QWidget>& p : list)
        if (p) hideChildWindow(p);
    const QList<QPointer<QWidget>> listed = list;
    for (const QPointer<QWidget>& p : listed) {
        // A pointer is null here when closing an earlier window also destroyed this one.
        if (!p || (closes && !closes(p))) continue;
        // The address is kept because the pointer may turn null during the close. An accepted
        // close may also leave the object alive until the event loop deletes it, so the entry is
        // found by address instead of by a null check.
        QWidget* window = p.data();
        if (closeChildWindow(window)) list.removeIf([window](const QPointer<QWidget>& q) { return q.data() == window; });
    }
    list.removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
}

QWidget* _STANDARDSHELLWINDOW::activeChildWindow() const {
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    // activeSubWindow() is null while another top-level window, such as a dialog, is active.
    // currentSubWindow() still names the child then, so the bar does not switch to the shell's
    // menu.
    if (!sub) sub = mdi_->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

void _STANDARDSHELLWINDOW::setCommandHandler(const QString& name, std::function<void()> handler) {
    handlers_.set(name, std::move(handler));
}

bool _STANDARDSHELLWINDOW::hasCommand(const QString& name) const { return handlers_.has(this, name); }

bool _STANDARDSHELLWINDOW::runCommand(const QString& name) { return handlers_.run(this, name); }

bool _STANDARDSHELLWINDOW::dispatchMenuCommand(const QString& name, int, MENU*) {
    if (auto* child = dynamic_cast<gui::MenuChildWindow*>(activeChildWindow()))
        if (child->runCommand(name)) return true;
    return runCommand(name);
}

void _STANDARDSHELLWINDOW::refreshMenu() { showMenu(currentMenu()); }

void _STANDARDSHELLWINDOW::showMenu(MENU* menu) {
    QMenuBar* bar = menuBar();
    // clear() takes the popups off the bar without deleting them, since each popup owns its menu
    // action.
    bar->clear();
    if (menu)
        for (QMenu* popup : menu->popups()) bar->addMenu(popup);
    shown_ = menu;

    TOOLBAR* toolbar = menu ? menu->toolbar() : nullptr;
    // The same toolbar is left where it is. Another one is shown explicitly, because
    // removeToolBar() hides a toolbar and adding it back does not undo that.
    if (shownToolbar_ != toolbar) {
        if (shownToolbar_) removeToolBar(shownToolbar_);
        shownToolbar_ = toolbar;
        if (toolbar) {
            addToolBar(Qt::TopToolBarArea, toolbar);
            toolbar->show();
        }
    }
}

bool _STANDARDSHELLWINDOW::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only widgets count: a key press also passes through the window object, which the cast turns
    // away. Keys for other top-level windows or for an open popup go their usual way.
    if (!widget || widget->window() != this || QApplication::activePopupWidget())
        return QMainWindow::eventFilter(watched, event);
    MENU* menu = currentMenu();
    if (!menu) return QMainWindow::eventFilter(watched, event);
    const int id = menu->accelerator().commandFor(*static_cast<QKeyEvent*>(event));
    // 0 means that the key table does not hold the key, so the widget with the focus gets it as
    // usual.
    if (id == 0) return QMainWindow::eventFilter(watched, event);
    // The key belongs to the key table: it runs its command, or nothing when the item is greyed.
    menu->chooseCommand(id);
    // The event ends here, so the focused widget does not see the key as well.
    return true;
}
