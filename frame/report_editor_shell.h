#pragma once
// What the report-editor mode (frame/report_editor_mode.h) needs of the shell window it works in. Both
// programs' shells implement it: the single-mix shell with the defaults below, the multi-mix shell with
// its own menus and texts.
//
// The defaults are the single-mix shell's ways: entering the editor closes the shell's child windows,
// every editor window carries its own STANDARDPADMENU, the shell's toolbar is hidden while the editor
// is open and shown again on the return, and the printer chosen in the printer set-up is not kept.
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

#include "reports/editor/report_editor_host.h"

class MENU;
class QPrinter;
class QWidget;
class _STANDARDSHELLWINDOW;

class ReportEditorShell {
public:
    virtual ~ReportEditorShell() = default;

    // The shell window itself: its MDI area, its menus and its commands.
    virtual _STANDARDSHELLWINDOW& editorShellWindow() = 0;

    // The report-window list: the editor windows in the order they were registered (entries of windows
    // that have gone are null). Adding a listed window does nothing; removing drops the window and every
    // dead entry.
    virtual QList<QPointer<QWidget>> reportWindows() const = 0;
    virtual void addReportWindow(QWidget* window) = 0;
    virtual void removeReportWindow(QWidget* window) = 0;

    // The shell's help display on a topic.
    virtual void showHelpTopic(const QString& keyword) = 0;

    // Entering the editor closes every child window of the shell first.
    virtual bool closesChildrenOnEnteringEditor() const { return true; }
    // The menu of a new editor window (owned by the window); nullptr: the windows have none and the
    // shell's own menu, the report menu put up by showReportMenu(), serves them.
    virtual MENU* newReportWindowMenu();
    // The editor is entered (also when it is open already).
    virtual void showReportMenu();
    // The editor is left: the shell's main menu back.
    virtual void showMainMenu();
    // The printing device of a printer set-up, kept by the shell in place of the previous one.
    virtual void keepPrinter(std::unique_ptr<QPrinter> printer);
    // The texts and ways of the program's editor windows.
    virtual ReportEditorVariant reportEditorVariant() const { return {}; }
};

// Ends the shell's report windows one by one, each with its close question: the windows are hidden, then
// the first listed window is closed until the list is empty. A window whose question was cancelled stays
// first and is asked again; dead entries and windows that closed without leaving the list are dropped.
void closeReportWindowsInTurn(ReportEditorShell& shell);
