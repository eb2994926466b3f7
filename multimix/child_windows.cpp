#include "multimix/child_windows.h"

#include <QHash>

namespace multimix {

namespace {

QHash<QString, ChildWindowMaker>& makers() {
    static QHash<QString, ChildWindowMaker> table;
    return table;
}

}  // namespace

void registerChildWindow(const QString& className, ChildWindowMaker maker) {
    if (maker) makers().insert(className, std::move(maker));
    else makers().remove(className);
}

QWidget* createChildWindow(const QString& className, SSHELLWINDOW* shell) {
    const auto it = makers().constFind(className);
    return it == makers().constEnd() ? nullptr : (*it)(shell);
}

}  // namespace multimix
