#pragma once
// What the editing windows need of the window that holds them (the shell of the single-mix program,
// or the multi-mix program's own): fitting into its client area, leaving its child-window list, the
// menu and model state refresh, its status bar and caption, its help book and About box. The windows
// talk to this interface only, so the same windows serve both programs.
#include <QString>

class QWidget;
struct ProblemModel;

class EditingHost {
public:
    virtual ~EditingHost() = default;

    // The working problem of the formula being edited: what the editing windows show and change.
    virtual ProblemModel& workingProblem() = 0;
    // The host's window (the owner of the editing windows and of their message boxes).
    virtual QWidget* hostWindow() = 0;
    // Puts the window into the whole client area.
    virtual void ADJUSTCLIENT(QWidget* window) = 0;
    // The window leaves the host's list of open data windows.
    virtual void DELETECHILD(QWidget* window) = 0;
    // Menu state and, with no problem open, the model reset; recomputes LDATAOK.
    virtual void MI_ENADISABLE() = 0;
    // A note in the host's status bar.
    virtual void statusMessage(const QString& text) = 0;
    // A note about where the user stands in a window (the current row), which the window gives as it
    // moves there: a host may keep what a command said in view in its place until the user's next key
    // or click.
    virtual void statusNote(const QString& text) { statusMessage(text); }
    // The host's caption.
    virtual QString shellCaption() const = 0;
    virtual void setShellCaption(const QString& caption) = 0;
    // Shows a topic of the host's help book; "HelpIndex" and "HelpContents" are its index and contents.
    virtual void showHelpTopic(const QString& keyword) = 0;
    // The program's About box, modal over the owner.
    virtual void aboutBox(QWidget* owner) = 0;
    // True while the host closes its data windows (before another file, a save-and-close, its exit):
    // the only close an editing window accepts besides its own "Kapat" command.
    virtual bool closingChildren() const = 0;

    // The host's own caption, kept while an editing window shows its own in the host's caption bar
    // (the window's showing saves it, its closing puts it back).
    QString CSHELLCAPTION;
};
