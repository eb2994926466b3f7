#pragma once
// The child windows of the multi-mix shell by class name. The shell opens a window kind through
// createChildWindow; each window kind is made by the function registered under its class name (the
// shell registers its own windows, the all-formulas and the marginal analysis window, when it is
// made; the formula windows are registered at the program's start). A class without a function opens
// nothing.
#include <QString>

#include <functional>

class QWidget;

namespace multimix {

class MM_SSHELLWINDOW;

using ChildWindowFactory = std::function<QWidget*(MM_SSHELLWINDOW& shell)>;

// Registers (or replaces) the function that makes windows of the class; an empty function removes it.
void registerChildWindow(const QString& className, ChildWindowFactory factory);
bool isChildWindowRegistered(const QString& className);
// A new window of the class owned by the shell, nullptr when the class is not registered. The window's
// objectName is its class name.
QWidget* createChildWindow(const QString& className, MM_SSHELLWINDOW& shell);

}  // namespace multimix
