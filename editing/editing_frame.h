#pragma once
// The frames the editing windows are built on.
//
// EditingWindow: a child window of the host that fills its client area without a caption bar, puts
// "Ruduva_Rir 2.8 - " and its caption into the host's caption while it shows, and carries the edited
// flag of its grid, the flush of the grid (TRICKSERVER), the calculator, help and About commands and
// what the windows share of their grids: the common grid look, the typing filter of the cell editor
// and the one-cell clipboard (UCELLCLIP) on the editable columns. The commit of the grid into the
// problem model (SONKONT2 before a solve or a save, SONKONT on closing) is the window's own.
// The window closes only through its own "Kapat" command (CLOSE) or while the host closes its data
// windows; any other close request (Ctrl+F4, the window system) is ignored.
//
// In the frame mode MdiChild (the multi-mix program's windows) the window is an ordinary child of the
// host's MDI area instead: it keeps its caption bar and system menu, shows maximised, leaves the host's
// caption alone, and a close from its system menu runs the same commit as "Kapat".
//
// EditingFrame: the frame of the feedstuff and nutrient windows, an EditingWindow with the grid on top
// and below it the solve-state button PBDURUM and five read-only cost boxes; it carries the solve
// command (PBCOZUM) and the display of the solve's state and costs.
#include <QPointer>
#include <QString>

#include "core/gui/grid_subclasses.h"
#include "core/gui/menu_windows.h"
#include "editing/editing_host.h"

class QGridLayout;
class QLineEdit;
class ICONPUSHBUTTON;

// What every editing grid shares, also for grids that are not their window's only grid (the panes of
// the working window): the look, and the one-cell clipboard UCELLCLIP on a cell of the editable
// columns.
namespace editinggrid {
// Editable with typing starting the editor, a row selector, two frozen columns, two-line captions 32
// pixels high in bold Arial 8, black on standard colour 3, light-grey cell lines, data right-aligned.
void setUp(platform::DataGrid* grid);
// The field of the current cell when the grid has a server, a current record and its current column
// takes the clipboard; empty otherwise.
QString clipboardField(const platform::DataGrid* grid, bool currentColumnEditable);
// UCELLCLIP := the field's value of the current record; false for an empty field name.
bool copyCell(const platform::DataGrid* grid, const QString& field);
// The text into the field of the current record; false for an empty field name (the caller marks its
// window edited and refreshes the grid).
bool putCell(platform::DataGrid* grid, const QString& field, const QString& text);
}  // namespace editinggrid

class EditingWindow : public _DATAWINDOW, public GIRDEGOwner {
    Q_OBJECT
public:
    // Caption prefix of the host while an editing window shows.
    static QString programCaptionPrefix();  // "Ruduva_Rir 2.8 - "

    enum class FrameMode { HostFrame, MdiChild };

    EditingWindow(EditingHost& host, const QString& className, const QString& caption, QWidget* parent = nullptr);
    ~EditingWindow() override;

    FrameMode frameMode() const { return frameMode_; }

    EditingHost& host() const { return host_; }
    // The host's working problem, the one this window shows and changes for its whole life.
    ProblemModel& workingProblem() const { return problem_; }

    // Edited flag: the grid's copy may differ from the problem model.
    void GIRDEG(bool value) override { edited_ = value; }
    // Whether a commit is due (a window of several grids answers for all of them).
    virtual bool edited() const { return edited_; }
    // Flushes the grid: a pending cell edit goes into the server, then notification 10.
    void TRICKSERVER();

    platform::DataGrid* frameGrid() const { return grid_; }

public slots:
    // Commit without closing; the shell runs it by name before a save or a new file.
    virtual void SONKONT2() = 0;
    // Commit on closing.
    virtual void SONKONT() = 0;
    // "Kapat": commits, leaves the host's list and closes the window.
    void CLOSE();
    void WIN_HESMAK();
    void CONTEXTHELP();
    void OHAKKINDA();

protected:
    // Set by a subclass's constructor, before the window is added to the host's area.
    void setFrameMode(FrameMode mode) { frameMode_ = mode; }
    // The window's grid; the frame places it (the base: the whole window but for a strip of that many
    // pixels at the bottom; a negative strip: the window places the grid itself).
    virtual void setGrid(platform::DataGrid* grid, int bottomStrip = 0);
    // The topic of the window's own help page.
    virtual QString contextHelpTopic() const = 0;

    // The look every editing grid shares: editable with typing starting the editor, a row selector,
    // two frozen columns, two-line captions 32 pixels high in bold Arial 8, black on standard colour 3,
    // light-grey cell lines, data right-aligned.
    static void setUpEditingGrid(platform::DataGrid* grid);
    // Typing filter of the cell editor: the editor's text is replaced by filter(text) (the guard keeps
    // the rewrite from filtering itself again); a modified text marks the window edited, unless it is a
    // typed key that the filter refused.
    void filterTyping(platform::GridEditChange& change, QString (*filter)(const QString&));
    // Whether a grid column takes the one-cell clipboard (and typing); none by default.
    virtual bool editableColumn(int column) const;
    // The field of the current cell when the grid has a server, a current record and the current
    // column takes the clipboard; empty otherwise.
    QString clipboardField() const;
    // The one-cell clipboard on the current cell; each answers whether it acted. Cut, clear and put
    // mark the window edited and refresh the grid.
    bool copyCell();
    bool cutCell();
    bool clearCell();
    bool putCell(const QString& text);

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool typingGuard_ = true;

private:
    void SHOW();

    EditingHost& host_;
    ProblemModel& problem_;
    FrameMode frameMode_ = FrameMode::HostFrame;
    bool edited_ = false;
    bool closeAllowed_ = false;
    bool shown_ = false;
    QPointer<QWidget> followed_;  // the host's client area the window follows
    platform::DataGrid* grid_ = nullptr;
};

class EditingFrame : public EditingWindow, public StatusMessageOwner {
    Q_OBJECT
public:
    EditingFrame(EditingHost& host, const QString& className, const QString& caption, QWidget* parent = nullptr);
    ~EditingFrame() override;

    // Status-bar note (the host's status bar).
    void STATUSMESSAGE(const QString& text) override { host().statusMessage(text); }

    // Status button from COPTIMUM: "E" OKCVAR "Çözüm optimum", "H" EXIS "Çözüm Yok".
    void COZDURUM();
    // Status button back to SPOROLOG "Çözüm yapılmadı".
    void BASDURUM();
    // Status button for the data a solve would read now (`pending`: the working problem with the
    // window's uncommitted rows in it): the last solve's state when they are the data it was found for
    // (an edit typed back to the solved value), else "Çözüm yapılmadı".
    void showSolveStateOf(const ProblemModel& pending);
    // Cost boxes from NCOST, NPREVCOST, NSAVEDCOST (a box whose value is 0 keeps its text).
    void MALIYETVEFARKLARI();

    ICONPUSHBUTTON* PBDURUM() const { return status_; }
    QLineEdit* SLE_COZUM_MAL() const { return cost_; }
    QLineEdit* SLE_OCOZUM_MAL() const { return previousCost_; }
    QLineEdit* SLE_COZUM_FARKI() const { return previousDifference_; }
    QLineEdit* SLE_KCOZUM_MAL() const { return savedCost_; }
    QLineEdit* SLE_KCOZUM_FARKI() const { return savedDifference_; }

public slots:
    void PBCOZUM();

protected:
    // The grid, placed on top of the frame.
    void setGrid(platform::DataGrid* grid, int bottomStrip = 0) override;
    // After a solve, before the pending results go into the problem tables: a window that shows the
    // results in its own rows takes them here.
    virtual void ADDSOLUTION() {}
    // After a solve whose results were taken into the problem tables.
    virtual void afterSolve() {}
    // Before the commit of a solve request.
    virtual void beforeSolve() {}
    // The commit of a solve request; false ends the request. The frame: SONKONT2, the host's menu state
    // after an edit, and no solve without enough data (status-bar note).
    virtual bool commitForSolve();
    // The solve of the committed problem; true when it produced results, taken into the working problem
    // (applySolution: cost, count, COPTIMUM, result tables). The frame: OPTIMIZER_REVIZED with its
    // progress dialog (its window road takes the result).
    virtual bool solveStep();
    // For a window of several grids: what stands on top of the frame, and the control that takes the
    // window's focus.
    void setContent(QWidget* content, QWidget* focus);

private:
    void setStatus(const ICON& icon, const QString& tip);

    QGridLayout* layout_ = nullptr;
    ICONPUSHBUTTON* status_ = nullptr;
    QLineEdit* cost_ = nullptr;
    QLineEdit* previousCost_ = nullptr;
    QLineEdit* previousDifference_ = nullptr;
    QLineEdit* savedCost_ = nullptr;
    QLineEdit* savedDifference_ = nullptr;
};
