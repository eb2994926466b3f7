#include "multimix/child_windows.h"

#include <QHash>
#include <QWidget>

#include "core/set/multimix_state.h"
#include "multimix/all_formulas_window.h"
#include "multimix/marginal_window.h"
#include "multimix/shell_window.h"

namespace multimix {

namespace {

QHash<QString, ChildWindowFactory>& registry() {
    static QHash<QString, ChildWindowFactory> factories{
        {QStringLiteral("OALL_ING_WIN"), [](MM_SSHELLWINDOW& shell) -> QWidget* { return new OALL_ING_WIN(shell); }},
        {QStringLiteral("MEKO_ANAL_WIND"),
         [](MM_SSHELLWINDOW& shell) -> QWidget* { return new MEKO_ANAL_WIND(shell, multiMixState().AMEAADIM); }},
    };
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
    if (window && window->objectName().isEmpty()) window->setObjectName(className);
    return window;
}

}  // namespace multimix
