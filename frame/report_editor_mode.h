#pragma once
// The shell's report-editor mode, for the shell of either program (frame/report_editor_shell.h).
// REPORTPAD enters it: the shell puts up the report menu (the single-mix shell hides its toolbar and
// closes its child windows; the multi-mix shell installs the report menu as its own and keeps its other
// windows), and the last report (CLASTREPORT) opens in a report editor window
// (reports/editor/padwin.h), or an unnamed document ("Adsız1", "Adsız2" ...) when there is none. Up to
// ten editor windows can be open at once; they are the shell's report-window list (AEDITWINDOWS). The
// last window that closes, or the editor's "&Çıkış...", returns the shell to its main menu
// (RETURNTOMAIN).
//
// The editor windows' commands that they do not carry themselves reach the shell by name: RE_FILENEW,
// RE_FILEOPEN, FILEPRINTERSETUP, RE_CONTEXTHELP (and the shell's help, about and window commands).
// Files dropped on the shell open as reports (DROP). The single-mix shell's clean-up (CLOSEWINDOWSEXIST)
// closes the editor windows one by one through CLOSINGCHILD2, each with its close question; CLOSINGCHILD
// does the same and returns to the main menu (the multi-mix shell runs it when the program closes).
//
// installReportEditor (one of the single-mix shell's extensions; the multi-mix shell calls it when it is
// made) creates the mode and installs its commands.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "frame/report_editor_shell.h"
#include "reports/editor/report_editor_host.h"

class PADWIN;

class ReportEditorMode : public QObject, public ReportEditorHost {
    Q_OBJECT
public:
    explicit ReportEditorMode(ReportEditorShell& shell);

    // The most editor windows open at once.
    static constexpr int kMaxWindows = 10;

    // Enters the mode on the last report, or on an unnamed document.
    void REPORTPAD();
    // An unnamed document; false when the ten windows are open.
    bool RE_FILENEW();
    // The open-file dialog; true when a window was opened.
    bool RE_FILEOPEN();
    // A ".TXT" or ".RTF" file in a new window; another file gives the error box.
    bool RE_DOOPENFILE(const QString& file, bool readOnly);
    // A window on the file (or unnamed document) with its text loaded; false, and no window, when the
    // text cannot be read.
    bool RE_NEWEDITWINDOW(const QString& file, bool readOnly = false);
    void RE_ADDCHILD(PADWIN* window);
    void RE_REMOVECHILD(PADWIN* window) override;
    void RETURNTOMAIN() override;
    void closeAllChildWindows() override;
    ReportEditorVariant editorVariant() const override { return shell_.reportEditorVariant(); }
    // Closes the editor windows with their questions, then returns the shell to its normal mode.
    void CLOSINGCHILD();
    // Files dropped on the shell, in order.
    void DROP(const QStringList& files);
    void FILEPRINTERSETUP();
    void RE_CONTEXTHELP();

    // The open editor windows in the order they were opened.
    QList<PADWIN*> AEDITWINDOWS() const;
    // The number of the last unnamed document.
    int NADSIZ() const { return nadsiz_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tooManyWindows();
    QWidget* owner() const;

    ReportEditorShell& shell_;
    int nadsiz_ = 0;
};

// The mode of the shell, nullptr when it has none.
ReportEditorMode* reportEditorOf(ReportEditorShell& shell);

// Creates the shell's report-editor mode and installs its commands (REPORTPAD, RE_FILENEW, RE_FILEOPEN,
// FILEPRINTERSETUP, RE_CONTEXTHELP); the shell then accepts dropped files.
void installReportEditor(ReportEditorShell& shell);
