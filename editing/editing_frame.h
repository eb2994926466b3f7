#pragma once
// The frame the feedstuff and nutrient windows are built on: a child window of the host that fills its
// client area without a caption bar, with the window's grid on top and below it the solve-state button
// PBDURUM and five read-only cost boxes. The frame carries the solve command (PBCOZUM), the display of
// the solve's state and costs, the commit of the grid into the problem model (SONKONT2 before a solve
// or a save, SONKONT on closing; the windows supply both), the calculator, help and About commands.
//
// The window closes only through its own "Kapat" command (CLOSE) or while the host closes its data
// windows; any other close request (Ctrl+F4, the window system) is ignored.
#include <QPointer>
#include <QString>

#include "core/gui/grid_subclasses.h"
#include "core/gui/menu_windows.h"
#include "editing/editing_host.h"

class QGridLayout;
class QLineEdit;
class ICONPUSHBUTTON;

class EditingFrame : public _DATAWINDOW, public GIRDEGOwner, public StatusMessageOwner {
    Q_OBJECT
public:
    // Caption prefix of the host while an editing window shows.
    static QString programCaptionPrefix();  // "Ruduva_Rir 2.8 - "

    EditingFrame(EditingHost& host, const QString& className, const QString& caption, QWidget* parent = nullptr);
    ~EditingFrame() override;

    EditingHost& host() const { return host_; }

    // Edited flag: the grid's copy may differ from the problem model.
    void GIRDEG(bool value) override { edited_ = value; }
    bool edited() const { return edited_; }
    // Status-bar note (the host's status bar).
    void STATUSMESSAGE(const QString& text) override { host_.statusMessage(text); }

    // Status button from COPTIMUM: "E" OKCVAR "Çözüm optimum", "H" EXIS "Çözüm Yok".
    void COZDURUM();
    // Status button back to SPOROLOG "Çözüm yapılmadı".
    void BASDURUM();
    // Cost boxes from NCOST, NPREVCOST, NSAVEDCOST (a box whose value is 0 keeps its text).
    void MALIYETVEFARKLARI();
    // Flushes the grid: a pending cell edit goes into the server, then notification 10.
    void TRICKSERVER();

    ICONPUSHBUTTON* PBDURUM() const { return status_; }
    QLineEdit* SLE_COZUM_MAL() const { return cost_; }
    QLineEdit* SLE_OCOZUM_MAL() const { return previousCost_; }
    QLineEdit* SLE_COZUM_FARKI() const { return previousDifference_; }
    QLineEdit* SLE_KCOZUM_MAL() const { return savedCost_; }
    QLineEdit* SLE_KCOZUM_FARKI() const { return savedDifference_; }
    platform::DataGrid* frameGrid() const { return grid_; }

public slots:
    // Commit without closing; the shell runs it by name before a save or a new file.
    virtual void SONKONT2() = 0;
    // Commit on closing.
    virtual void SONKONT() = 0;
    void PBCOZUM();
    // "Kapat": commits, leaves the host's list and closes the window.
    void CLOSE();
    void WIN_HESMAK();
    void CONTEXTHELP();
    void OHAKKINDA();

protected:
    // The window's grid, placed on top of the frame.
    void setGrid(platform::DataGrid* grid);
    // After a solve, before the pending results go into the problem tables: a window that shows the
    // results in its own rows takes them here.
    virtual void ADDSOLUTION() {}
    // After a solve whose results were taken into the problem tables.
    virtual void afterSolve() {}
    // The topic of the window's own help page.
    virtual QString contextHelpTopic() const = 0;

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SHOW();
    void setStatus(const ICON& icon, const QString& tip);

    EditingHost& host_;
    bool edited_ = false;
    bool closeAllowed_ = false;
    bool shown_ = false;
    QPointer<QWidget> followed_;  // the host's client area the window follows
    platform::DataGrid* grid_ = nullptr;
    QGridLayout* layout_ = nullptr;
    ICONPUSHBUTTON* status_ = nullptr;
    QLineEdit* cost_ = nullptr;
    QLineEdit* previousCost_ = nullptr;
    QLineEdit* previousDifference_ = nullptr;
    QLineEdit* savedCost_ = nullptr;
    QLineEdit* savedDifference_ = nullptr;
};
