#pragma once
// The child windows of the multi-mix shell by class name: a window kind registers how it is made, and
// the shell's commands make it by name. A class nobody registered makes nothing (its command does
// nothing).
#include <QString>
#include <functional>

class QWidget;

namespace multimix {

class SSHELLWINDOW;

using ChildWindowMaker = std::function<QWidget*(SSHELLWINDOW* shell)>;

// Registers (or replaces; an empty maker removes) how windows of the class are made.
void registerChildWindow(const QString& className, ChildWindowMaker maker);
// A new window of the class for the shell, nullptr when the class is not registered.
QWidget* createChildWindow(const QString& className, SSHELLWINDOW* shell);

}  // namespace multimix
