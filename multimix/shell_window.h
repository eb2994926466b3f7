#pragma once
// The shell window of the multi-mix program: the multiple-document frame with the main menu, its toolbar
// and keys, a status bar with a clock, the help book "Pelvan_Vaz11", the printer and the list of child
// windows. It greys and enables the menu items as a set is opened, a formula is chosen and the set is
// closed (closing empties every set-wide and single-formula table), keeps the start-up switches and the
// data source, and opens the About box, the account dialogs and the update window.
//
// Commands of the menu run the slot of the same name; the About item runs the handler registered under
// the About box's class name. A command with neither does nothing when it is chosen.
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

#include "core/gui/menu_windows.h"
#include "core/set/multimix_state.h"
#include "editing/editing_host.h"
#include "frame/report_editor_shell.h"
#include "multimix/main_menu.h"
#include "multimix/set_building.h"
#include "multimix/start_switches.h"

class QLabel;
class QPrinter;
class QTimer;
class ShellHelpDisplay;
struct ProblemModel;

namespace multimix {

class MM_SSHELLWINDOW : public _STANDARDSHELLWINDOW, public EditingHost, public SetShell, public ReportEditorShell {
    Q_OBJECT
public:
    // The working problem is the program's, for the whole run; the shell hands it to its windows and
    // set commands.
    explicit MM_SSHELLWINDOW(ProblemModel& workingProblem, StartSwitches switches = {}, QWidget* owner = nullptr);
    ~MM_SSHELLWINDOW() override;

    const StartSwitches& startSwitches() const { return switches_; }

    static QString baseCaption();  // "Pelvan_Cok 1.1 - Çoklu Karma Yem Formülü Hazırlama Programı"
    // The help file whose book the shell shows: CPROGDIR + "/Pelvan_Vaz11.chm".
    static QString helpFileName();
    // The caption of the help window: the program's name as its windows and help pages give it,
    // "Pelvan_Cok 1.1 - Yardım" (the file's base name is no name the user knows the program by).
    static QString helpTitle();

    // The shell's main menu (nullptr while another menu stands in for it).
    MM_EMPTYSHELLMENU* shellMenu() const;
    ShellHelpDisplay* helpDisplay() const;
    // The printing device, made for the default printer with the window.
    QPrinter* PRINTER() const { return printer_.get(); }
    // The clock of the status bar.
    QLabel* clock() const { return clock_; }
    QString statusText() const;

    // Child-window list: the windows the shell opened that have not removed themselves, in the order
    // they were added.
    void ADDCHILD(QWidget* window);
    void DELETECHILD(QWidget* window) override;
    // The first listed window whose class name (objectName) is the given one, nullptr when none.
    QWidget* GETDWINDOW(const QString& className) const;
    QList<QPointer<QWidget>> childWindows() const { return children_; }
    // Opens a window of the class (child_windows.h) owned by the shell: listed, sized to the client area
    // and shown maximised inside the frame. nullptr when the class opens nothing.
    QWidget* openChildWindow(const QString& className);
    // Closes every listed window (each through its own close, which takes it off the list).
    void CLOSECHILDREN() override;
    // Closes every listed window but the all-formulas window, which stays hidden.
    void CLOSECHILDREN2() override;

    // What opening and closing a set need of the shell (set_opening.h).
    QWidget* shellWindow() override { return this; }
    void closeAllFormulasWindow() override;
    void openAllFormulasWindow() override;
    OALL_ING_WIN* allFormulasWindow() override;
    void showAddedRawMaterials(int added) override;
    // The open windows of the active formula (multimix/formula_binding.h); a reload keeps the window
    // order and the focus.
    void commitFormulaWindows() override;
    void reloadFormulaWindows() override;
    bool formulaWindowsOpen() override;

    // What the editing windows need of the shell (editing/editing_host.h).
    QWidget* hostWindow() override { return this; }
    void ADJUSTCLIENT(QWidget* window) override;
    // The per-formula windows leave the menu alone: only LDATAOK of the working problem is recomputed.
    void MI_ENADISABLE() override;
    // A command's message stays in view until the user's next key or click, wherever it lands: a note
    // about a window's current row that comes before (a window the command brought back) does not cover
    // it, and a menu's or button's status tip shows over it only while the pointer is there.
    void statusMessage(const QString& text) override;
    void statusNote(const QString& text) override;
    MultiMixState& openSet() override;
    ProblemModel& workingProblem() override { return workingProblem_; }
    QString shellCaption() const override { return windowTitle(); }
    void setShellCaption(const QString& caption) override { setWindowTitle(caption); }
    void showHelpTopic(const QString& keyword) override;
    void aboutBox(QWidget* owner) override;
    bool closingChildren() const override { return closingChildren_; }

    // True lets the shell close: closes the child windows (an edited active formula goes back into its
    // object), asks "Pelvan_Cok 1.1'den çıkmak istediğinizden emin misiniz?" and on Yes closes the set.
    bool QUERYCLOSE();
    // The windows of the active formula closed, its edits put into its formula object, the working
    // problem emptied and no formula active (multimix/formula_copies.h).
    void RESETCHANGES();

public slots:
    void POSTINIT();
    // Check marks and greyed items of the main menu from the start-up switches and the data source.
    void POSTMENUEXTDUZEN();

    // Menu states of the set and of the chosen formula.
    void MB_MI_ENABLE() override;
    // Greys the set's items, puts the plain caption back and empties the set-wide and single-formula
    // state.
    void MB_MI_DISABLE() override;
    void SFPENMENUS(bool enable) override;
    // The four single-formula items are enabled (a state of the menu, kept through the report editor).
    bool LSFMENUS() const { return LSFMENUS_; }

    // Opens a set file named on the command line or chosen by the user and builds the set
    // (set_opening.h).
    bool DOOPENFILE(const QString& path);
    // "&Aç...": the open-file dialog, then DOOPENFILE.
    void FILEOPEN();
    // "&Kapat": closes the open set.
    void FILECLOSE();
    // "&Yem Maddeleri": back to the all-formulas window (the active formula's windows closed, the formula
    // put back), or the window opened when it is not there.
    void MB_YM_WGIRIS();

    // A set's life (set_saving.h, set_life_cycle.h) and the active formula's windows.
    void FILENEW();
    void FILESAVE();
    bool FILESAVEAS();
    void FEKLE_CIKAR();
    void URETMIKDEG();
    bool GETSFDATA();
    void YM_GIRIS();
    void BM_GIRIS();
    void AMAT_GIRIS();
    void YM_BM_BIR_GIRIS();
    void MB_EKOANAL_WIN();

    void FILEEXIT();
    void HELPOPEN(const QString& fileName);
    void HELPINDEX();
    void HELPCONTENTS();
    void ACTMATMUHTEVASI();
    void LOGOGOSTER();
    void ADPAROLASOR();
    void ADDNEWUSER();
    void CHANGEUANDP();
    void PVNFTP();

public:
    // The report editor (frame/report_editor_mode.h; multimix/shell_report_editor.cpp): the report menu
    // becomes the shell's own menu while the editor is open and the other child windows stay; the return
    // puts up a new main menu with the states of the open set, the chosen formula and the start-up
    // switches. REPORTPAD, RE_FILENEW, RE_FILEOPEN, FILEPRINTERSETUP and RE_CONTEXTHELP are the mode's.
    _STANDARDSHELLWINDOW& editorShellWindow() override { return *this; }
    QList<QPointer<QWidget>> reportWindows() const override { return reportWindows_; }
    void addReportWindow(QWidget* window) override;
    void removeReportWindow(QWidget* window) override;
    bool closesChildrenOnEnteringEditor() const override { return false; }
    MENU* newReportWindowMenu() override { return nullptr; }
    void showReportMenu() override;
    void showMainMenu() override;
    void keepPrinter(std::unique_ptr<QPrinter> printer) override;
    ReportEditorVariant reportEditorVariant() const override;
    // Ends the report windows, each with its close question, and returns to the main menu.
    void CLOSINGCHILD();

public slots:
    void WINDOWCASCADE();
    void WINDOWTILE();
    // "&Çözüm Raporu Al" and "&Kayıtlı Çözüm Raporu Al" (report_driver.h).
    void RAPORAL();
    void KRAPORAL();

signals:
    // The shell has closed (its close was accepted).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void registerOwnWindows();
    void setItemEnabled(int id, bool enabled);
    void toggleStartSwitch(int id, bool (*writer)(bool));
    void showClock();
    // A listed window brought forward maximised; a window of the class opened when none is listed.
    void showChildMaximized(QWidget* window);
    void openOrRaise(const QString& className);

    std::unique_ptr<QPrinter> printer_;
    // The open set: an empty one while no set is open; closing the set replaces it by an empty one.
    MultiMixState openSet_;
    ProblemModel& workingProblem_;
    const StartSwitches switches_;
    bool LSFMENUS_ = false;
    QList<QPointer<QWidget>> children_;
    QPointer<ShellHelpDisplay> help_;
    QLabel* clock_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    bool closingChildren_ = false;
    QList<QPointer<QWidget>> reportWindows_;
    // The command's message held in view (statusMessage), empty once the user pressed a key or a mouse
    // button; the watcher of the application's input that ends the hold.
    QString heldStatus_;
    std::unique_ptr<QObject> inputWatch_;
    // Puts a menu in place of the shell's own; the old one goes once the command that replaced it is
    // over.
    void installMenu(MENU* menu);
};

}  // namespace multimix
