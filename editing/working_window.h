#pragma once
// SPLIT_SCREEN_WIND, the working window: the feedstuffs (upper pane SUB_FORM1) and the nutrients (lower
// pane SUB_FORM2) of the open problem in one window of the host, on the editing frame (status button, cost boxes,
// solve, calculator, help, About). The window holds no problem data: it keeps per pane a flag that the
// pane was edited since its last write-back (YMGDEG, BMGDEG), writes the panes back into the problem
// model before a solve, before a save (SONKONT2) and on closing (SONKONT), runs the solver and rebuilds
// the panes from the model afterwards.
//
// While the window is open the feedstuff rows of the model (AYMGIR) stand in the pane's display order
// and the pane keeps a copy in table order; every write-back puts them back into table order, from the
// edited grid or from that copy, and the copy is retaken after each write-back.
//
// Before a dialog that changes the model (adding feedstuffs or nutrients, a ratio row) both panes are written back, so that the
// dialog sees the model in table order; afterwards both panes are rebuilt from the model.
#include <QPointer>
#include <QString>

#include <functional>

#include "core/gui/menu_windows.h"
#include "editing/editing_frame.h"
#include "editing/feedstuff_grid.h"
#include "editing/nutrient_grid.h"

class SPLIT_SCREEN_WIND;

// The feedstuff pane: the feedstuff grid of the feedstuff window on a sub-form of the working window,
// with the context menu YM_CONT_MENU (CUT, COPY, PASTE, YEMMADEKLE, PBSIL, YMSTOKKONT, YMBMMUHTGOR; the
// Delete key runs FDELETE). Its edits set the window's YMGDEG; a click on an out-of-stock row
// tells the host's status bar.
class SUB_FORM1 : public _DATAWINDOW, public GIRDEGOwner, public FeedstuffGridOwner {
    Q_OBJECT
public:
    // The grid shows and keeps the rows as `options` say (the multi-mix program's pane keeps table
    // order and fills its result columns in place after a solve).
    SUB_FORM1(SPLIT_SCREEN_WIND& owner, QWidget* parent, const FeedstuffGrid::Options& options = {});
    ~SUB_FORM1() override;

    // Builds the grid over AYMGIR; with keepOrder the caller has retaken and sorted AYMGIR (after a
    // solve).
    void POSTINIT(bool keepOrder = false);
    void YMGIRYED() { rows_.YMGIRYED(); }
    void SORTYMGIR() { rows_.SORTYMGIR(); }
    FeedstuffGrid::Place place() const { return rows_.place(); }
    void goToPlace(const FeedstuffGrid::Place& place) { rows_.goToPlace(place); }
    QList<YMGIRROW> GETYMGIRYED() const { return rows_.keptCopy(); }
    QList<int> AYMKODLAR() const { return rows_.codeList(); }
    SUB_YM_BBROWSER* BROWSER1() const;
    bool ISACTIVE() const;
    // Runs the add-feedstuff dialog's additions into the grid (the rows of AYMGIR beyond the grid's).
    FeedstuffGrid& rows() { return rows_; }

    // GIRDEGOwner, FeedstuffGridOwner
    void GIRDEG(bool value) override;
    QWidget* gridWindow() override { return this; }
    void BASDURUM() override;
    void dataEdited() override;
    void MI_ENADISABLE() override;

public slots:
    // Writes the grid back into AYMGIR and AYMSTOK (table order); true when that changed them.
    bool SONKONT2();
    // As SONKONT2, then the grid's server is closed.
    bool SONKONT();
    // SONKONT, then the pane goes.
    bool CLOSE();
    // With the write-back before and the rebuild after the dialog; the grid's other commands are
    // installed as operations of the pane (FeedstuffGrid::installCommands).
    virtual void YEMMADEKLE();

private:
    SPLIT_SCREEN_WIND& owner_;
    FeedstuffGrid rows_;
};

// The nutrient pane: the nutrient grid of the nutrient window on a sub-form of the working window, with
// the context menu BM_CONT_MENU (CUT, COPY, PASTE, CLEAR, BESMADEKLE, PBSIL, BMOEKLE, GRPKOMEKLE,
// GRPKOMDEG, SINBMSIL, HYMADKATILIYOR; the Delete key runs FDELETE). Its edits set the window's BMGDEG.
class SUB_FORM2 : public _DATAWINDOW, public GIRDEGOwner, public NutrientGridOwner {
    Q_OBJECT
public:
    // The grid follows `rules` from its first build (the multi-mix program's differ).
    SUB_FORM2(SPLIT_SCREEN_WIND& owner, QWidget* parent, const NutrientGridRules& rules = {});
    ~SUB_FORM2() override;

    // Builds the grid over a copy of ABMGIR and the decimals list ABMDECS.
    void POSTINIT() { rows_.build(); }
    SUB_BM_BBROWSER* BROWSER2() const;
    bool ISACTIVE() const;
    const QList<int>& ABMDECS() const { return rows_.decimals(); }
    bool rowsAligned(QString* why = nullptr) const { return rows_.rowsAligned(why); }
    // The last solve's results into the grid; with `activePane` 2 the grid takes the focus.
    void ADDSOLUTION(int activePane);
    // The grid's rows into `m` as the write-back puts them (see NutrientGrid::putRowsInto).
    void putRowsInto(ProblemModel& m) const { rows_.putRowsInto(m); }

    // GIRDEGOwner, NutrientGridOwner
    void GIRDEG(bool value) override;
    QWidget* gridWindow() override { return this; }
    void BASDURUM() override;
    void dataEdited() override;
    void MI_ENADISABLE() override;
    void statusNote(const QString& text) override;
    // The feedstuff pane's code list: that pane holds AYMGIR in its display order.
    QList<int> feedstuffColumnCodes() const override;

public slots:
    // Writes the grid back into ABMGIR; true when that changed it.
    bool SONKONT2();
    // As SONKONT2, then the grid's server is closed.
    bool SONKONT();
    // SONKONT, then the pane goes.
    bool CLOSE();
    // With the write-back before and the rebuild after the dialogs (the write-back puts the feedstuff
    // rows back into matrix-column order, which the group and combination dialogs rely on).
    void BESMADEKLE();
    bool BMOEKLE();
    void GRPKOMEKLE();
    void GRPKOMDEG();

protected:
    // The add-nutrient dialog of BESMADEKLE, shown modally over the pane; true when it added nutrients
    // to the problem model (the single-mix pane's is "Besin Maddesi Ekleme Diyaloğu").
    virtual bool runAddNutrientDialog();
    NutrientGrid& rows() { return rows_; }

private:
    SPLIT_SCREEN_WIND& owner_;
    NutrientGrid rows_;
};

class SPLIT_SCREEN_WIND : public EditingFrame {
    Q_OBJECT
public:
    static const QString CAPTION;  // "Yem Maddesi & Besin Maddesi Verileri Giriş " (with the blank)

    explicit SPLIT_SCREEN_WIND(EditingHost& host, QWidget* parent = nullptr);
    ~SPLIT_SCREEN_WIND() override;

    // What a variant of the window puts in it: its own panes and the room above them (dialog units).
    struct Panes {
        std::function<SUB_FORM1*(SPLIT_SCREEN_WIND&, QWidget*)> feedstuffs;
        std::function<SUB_FORM2*(SPLIT_SCREEN_WIND&, QWidget*)> nutrients;
        int top = 3;
        int feedstuffShare = 163;
        int nutrientShare = 148;
    };

    SUB_FORM1* YMPANE() const { return ymPane_; }
    SUB_FORM2* BMPANE() const { return bmPane_; }

    // Per-pane edited flags; the panes set them through their GIRDEG.
    bool YMGDEG() const { return ymgdeg_; }
    bool YMGDEG(bool value) { return ymgdeg_ = value; }
    bool BMGDEG() const { return bmgdeg_; }
    bool BMGDEG(bool value) { return bmgdeg_ = value; }
    bool edited() const override { return ymgdeg_ || bmgdeg_; }
    // The pane that was active at the last solve request: 1 feedstuffs, 2 nutrients, 0 none yet.
    int AKTIFPANE() const { return aktifPane_; }

    // After a pane's data changed: the status button follows the rows of both panes.
    virtual void dataEdited();

    // A pane is about to run a dialog that changes the model: both panes are written back first.
    virtual void modelDialogBegins();
    // The dialog has ended: feedstuffs it appended get their stock flag (in stock), both panes are
    // rebuilt from the model. Answers the number of feedstuffs appended.
    virtual int modelDialogEnded();

public slots:
    void SONKONT2() override;
    void SONKONT() override;

protected:
    SPLIT_SCREEN_WIND(EditingHost& host, const Panes& panes, QWidget* parent);
    void beforeSolve() override;
    void ADDSOLUTION() override;
    void afterSolve() override;
    QString contextHelpTopic() const override;

private:
    QPointer<SUB_FORM1> ymPane_;
    QPointer<SUB_FORM2> bmPane_;
    bool ymgdeg_ = false;
    bool bmgdeg_ = false;
    int aktifPane_ = 0;
};
