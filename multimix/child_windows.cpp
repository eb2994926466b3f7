/*
 * Keeps a process-wide table from class name to factory function and makes windows through it.
 */
#include "multimix/child_windows.h"

#include <QHash>
#include <QWidget>


namespace multimix {

namespace {

// A function-local static is built on first use, so a registration during static initialisation
// finds it ready.
QHash<QString, ChildWindowFactory>& registry() {
    static QHash<QString, ChildWindowFactory> factories;
    return factories;
}

}  // namespace

void registerChildWindow(const QString& className, ChildWindowFactory factory) {
    if (factory)
        registry().insert(className, std::move(factory));
    else
        registry().remove(className);
}

bool isChildWindowRegistered(const QString& className) { return registry().contains(className); }

QWidget* createChildWindow(const QString& className, MM_SSHELLWINDOW& shell) {
    const auto it = registry().constFind(className);
    if (it == registry().constEnd()) return nullptr;
    QWidget* window = (*it)(shell);
    // A name the factory has already set is kept.
    if (window && window->objectName().isEmpty()) window->setObjectName(className);
    return window;
}

}  // namespace multimix
