#pragma once
// The shell window of the single-mix program: the multiple-document frame of the formulation
// application (mode 1) and of the reference-database maintenance application (mode 2). It owns the
// main menu with its toolbar and keys, the formula-code combo box in its own toolbar band, the help
// display and the list of the data windows it opened; it keeps at most one editing window open, greys
// and enables its menu items from the open problem, saves and restores its position and asks before it
// closes. Editing windows call back on it: ADDCHILD, DELETECHILD, MI_ENADISABLE, ADJUSTCLIENT, OCB().
//
// Commands of the menu run the slot of the same name (or a handler installed by an extension, see
// shell/shell_hooks.h); a command that the active editing window has runs there first.
#include <QList>
#include <QPair>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>

#include "core/gui/menu_windows.h"
#include "core/problem/problem_on_save.h"
#include "editing/editing_host.h"
#include "frame/help_display.h"
#include "frame/report_editor_shell.h"
#include "frame/startup_interfaces.h"
#include "shell/shell_hooks.h"

class QComboBox;
class QLabel;
class QTextBrowser;
class QToolBar;
struct SaveFlags;

class SSHELLWINDOW : public _STANDARDSHELLWINDOW, public EditingHost, public ReportEditorShell {
    Q_OBJECT
public:
    // Mode 1 formulation, 2 maintenance. The hooks bring the parts of the program built beside the
    // shell (editing windows, maintenance menu, report and file commands).
    // The working problem is the program's, for the whole run; the shell hands it to its windows.
    explicit SSHELLWINDOW(ProblemModel& workingProblem, int mode = 1, ShellHooks hooks = {}, QWidget* owner = nullptr);
    ~SSHELLWINDOW() override;

    int mode() const { return mode_; }
    static QString baseCaption();        // "Ruduva_Rir 2.8 - ZEZ Karma Yem Formülü Hazırlama Programı"
    static QString maintenanceCaption();  // "Ruduva_Rir 2.8 Bakım Uygulaması"
    static QRect builtInFrame();          // (7, 205), 914 x 533

    // The formula-code combo box and the toolbar band that holds it (mode 1; nullptr in mode 2).
    QComboBox* OCB() const { return ocb_; }
    QToolBar* formulaBand() const { return band_; }
    static QString placeholderItem();  // "< Karma yem kodu >"

    // Child-window list: the data windows the shell opened that have not removed themselves.
    void ADDCHILD(QWidget* window);
    void DELETECHILD(QWidget* window) override;
    void CLOSECHILDREN();
    // CLOSECHILDREN for a command that goes on only with no child left: a child that refused to close
    // (its save failed and the user kept it) is shown again. True when none is left.
    bool closeChildrenFirst();
    void CLOSEWINDOWSEXIST();
    // The open window whose class name (objectName) is the given one, nullptr when none.
    QWidget* GETDWINDOW(const QString& className) const;
    // The list as it stands (dead entries are null); empty when there is none.
    QList<QPointer<QWidget>> childWindows() const { return children_; }
    // The open windows hand their edits to the problem and stay open; data a solve reads that changed
    // on the way is marked changed (LDATACHANGED), as a window's close marks it.
    void WHOCHANGES();
    void ADJUSTCLIENT(QWidget* window) override;

    // What the editing windows need of the shell (editing/editing_host.h).
    QWidget* hostWindow() override { return this; }
    void statusMessage(const QString& text) override { showStatus(text); }
    QString shellCaption() const override { return windowTitle(); }
    void setShellCaption(const QString& caption) override { setWindowTitle(caption); }
    void showHelpTopic(const QString& keyword) override;
    void aboutBox(QWidget* owner) override;
    bool closingChildren() const override { return closingChildren_; }
    ProblemModel& workingProblem() override { return workingProblem_; }

    // The report editor's windows (they register and remove themselves); the shell as the report-editor
    // mode's shell (frame/report_editor_shell.h) with the single-mix ways.
    _STANDARDSHELLWINDOW& editorShellWindow() override { return *this; }
    void addReportWindow(QWidget* window) override;
    void removeReportWindow(QWidget* window) override;
    QList<QPointer<QWidget>> reportWindows() const override { return reportWindows_; }
    void CLOSINGCHILD2();

    // True lets the shell close. Asks the exit question and, with unsaved changes, the save question; the
    // windows close only after both were answered and the save (if asked for) was done. In the maintenance
    // application a Yes closes the children; one that refuses keeps the shell open.
    bool QUERYCLOSE(QCloseEvent* event);

    // Flags of the problem-file life cycle.
    bool newFileFlag() const { return newFile_; }
    void setNewFileFlag(bool on) { newFile_ = on; }
    bool comboResetFlag() const { return comboReset_; }
    void setComboResetFlag(bool on) { comboReset_ = on; }

    QRect savedPosition() const { return savedPosition_; }
    ShellHelpDisplay* helpDisplay() const { return help_; }
    // The menu installed by the maintenance application in mode 2, nullptr in mode 1.
    MENU* maintenanceMenu() const { return maintenanceMenu_; }
    // The shell's own menu in mode 1.
    class EMPTYSHELLMENU* shellMenu() const;
    // Formula-code list: pairs {text shown, value}; the placeholder pair first.
    using FormulaCodeList = QList<QPair<QString, QString>>;
    // Builds the list from the formula-code table, removing dead rows from the table.
    FormulaCodeList GETFKODLIST();
    FormulaCodeList AFKODLIST() const { return afkodlist_; }
    // Creates an empty problem data file (no records) of the current layout; error box and false when
    // it cannot be created.
    static bool DATAFILECREATE(const QString& path, QWidget* owner = nullptr);
    // What the status bar shows: its passing message, else the note of the values the reference matrix
    // replaced at the open (kept until the problem closes).
    QString statusText() const;
    // Formulation mode: the status bar's lasting note of where matrix contents and prices come from
    // ("Veri Kaynağı: Referans Matris" or "Veri Kaynağı: Veri Dosyası"); empty in mode 2.
    QString sourceText() const;

    // The command number of the menu command that runs now (0 outside a command).
    int currentCommandId() const { return currentCommand_; }

    bool dispatchMenuCommand(const QString& name, int id, MENU* from) override;

    // How long the "Henüz açık!" note stays (ms).
    static constexpr int kOpenNoteMs = 500;

public slots:
    void POSTINIT(int mode);
    // Openers of the editing windows.
    void YM_GIRIS();
    void BM_GIRIS();
    void AMAT_GIRIS();
    void YM_BM_BIR_GIRIS();
    void ACIK();
    void MI_ENADISABLE() override;
    void FILEEXIT();
    void RESETSHELLPOSITION();
    void SAVESCREENSIZEPOS();
    void HELPOPEN();
    void HELPOPEN2();
    void HELPINDEX();
    void HELPCONTENTS();
    void OHAKKINDA();
    void WINDOWCASCADE();
    void WINDOWTILE();
    void CREADEFYEDDIRS();

    // Problem files (shell/problem_files.cpp). Each answers whether it did what it was asked.
    bool FILEOPEN();
    // Opens a problem data file as the one open problem; mode "H" leaves the formula combo alone
    // (the caller's combo already shows the file), any other mode selects the file's code in it.
    bool DOOPENFILE(const QString& path, const QString& mode);
    bool DATAFOPEN(const QString& file);
    void CLOSEDATA();
    void GETBMDESC();
    void ACTMATMUHTEVASI();
    // Saves the changed parts of the problem into the open file.
    bool KAYDET();
    // Saves the problem under a new name and goes on with that file.
    bool FKAYDET();
    // Closes the problem and its editing windows, asking first to save changes; false when the save was
    // cancelled or failed (nothing closed: the problem, its edits and its windows stay as they were).
    bool FILECLOSE();
    // The open windows' edits taken into the problem (windows left open), then the save question when it
    // differs from its file, and the save on "Evet". False when the user went back from the question
    // (Escape, the box's close button) or the save was cancelled or failed: the caller closes nothing.
    bool askToSaveBeforeClosing();

    // Formula-code list (shell/formula_code_list.cpp).
    void REFILLCB();
    void SETFCODETOCB(const QString& pathOrName);
    QString KODBUL(const QString& pathOrName);
    bool ADDFEEDKOD(const QString& code, const QString& fileName);
    void EXDOKODEKLE();
    // The shell's handler of a choice in the formula combo.
    void LISTBOXSELECT();

signals:
    // The "Henüz açık!" note is on the screen (emitted while it shows).
    void openNoteShown(QWidget* note);
    // The shell has closed (its close was accepted).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void takeWindowsEdits();  // WHOCHANGES without the mark
    void openEditingWindow(const QString& className, bool workingWindow);
    void installMaintenanceMenu();
    void setMenuItemState(int id, bool enabled);
    void showStatus(const QString& text);
    void showReplacedNote(const QString& text);  // empty: no note
    void showSource();
    void fillFormulaCombo();
    void refuseMissingFile(const QString& path);
    // The formula-code box on the code of the open problem file, or on the placeholder without one.
    void showOpenFileCode();
    // The work of DOOPENFILE.
    bool openFile(const QString& path, const QString& mode);
    QString resolveDataFile(const QString& name) const;
    void setOpenCaption(const QString& path);
    // Whether the open problem has changes to save: the save flags set to the groups that differ from
    // what the file holds (groupsToWrite, core/problem/problem_on_save.h), whatever the edits and solves
    // flagged on the way (every edit typed back, a run without an optimum of the file's data, a solve
    // that found the file's own solution again: none). No open file: nothing to save. The close questions
    // and every save ask it.
    bool changesToSave();
    // What the open file holds now that the groups of `written` (those that differed) went into it.
    void fileWritten(const SaveFlags& written);

    int mode_ = 1;
    ShellHooks hooks_;
    QRect savedPosition_;
    bool newFile_ = false;
    bool comboReset_ = true;
    QList<QPointer<QWidget>> reportWindows_;
    QList<QPointer<QWidget>> children_;
    QComboBox* ocb_ = nullptr;
    QLabel* source_ = nullptr;  // formulation mode: the lasting note of the data source
    QLabel* replacedNote_ = nullptr;  // the values the reference matrix replaced in the open problem
    QToolBar* band_ = nullptr;
    QPointer<ShellHelpDisplay> help_;
    QPointer<MENU> maintenanceMenu_;
    FormulaCodeList afkodlist_;
    int currentCommand_ = 0;
    bool closingChildren_ = false;
    // What the open problem file holds, as read (what the open changed in it, values replaced or
    // parameters completed, counting as different until it is saved) or as last saved; every open takes
    // it. None while no file is open; a file open without it (not by an open) is written whole.
    std::optional<ProblemOnSave> fileHolds_;
    ProblemModel& workingProblem_;
};

// The shell as the start-up loop drives it.
class SShellFactory : public ShellFactory {
public:
    explicit SShellFactory(ProblemModel& workingProblem, ShellHooks hooks = {})
        : workingProblem_(workingProblem), hooks_(std::move(hooks)) {}
    std::unique_ptr<ShellWindowHandle> create(int mode) override;

private:
    ProblemModel& workingProblem_;
    ShellHooks hooks_;
};
