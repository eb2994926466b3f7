#pragma once
// The nutrient grid of the editing windows: one row per nutrient row of the open problem with its code,
// name, unit, fixed level, lower and upper limit, an arrow telling on which limit the level sits, and the
// result columns of the last solve. It works on a copy of ABMGIR in table order; limit edits reach ABMGIR
// at the write-back; adding and deleting rows change the grid and the model's row lists together
// (editing/nutrient_rows.h).
//
// The nutrient window (BBM_GIR_WIN) and the nutrient pane of the working window (SUB_FORM2) each own one
// and forward their commands to it; the window that owns it answers through NutrientGridOwner.
#include <QList>
#include <QString>
#include <QVariantList>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/gui/grid_subclasses.h"
#include "editing/nutrient_rows.h"
#include "editing/problem_views.h"

class QWidget;
class GRP_KMB_WIND;
namespace gui {
class MenuChildWindow;
}

// What the grid needs of its window.
class NutrientGridOwner {
public:
    virtual ~NutrientGridOwner() = default;
    // The window's edited flag.
    virtual void GIRDEG(bool value) = 0;
    // Owner of the grid's boxes and dialogs.
    virtual QWidget* gridWindow() = 0;
    // The status button back to "Çözüm yapılmadı".
    virtual void BASDURUM() = 0;
    // After a cell of the grid changed (rows added, deleted or renamed turn the status back with
    // BASDURUM): the status button follows the data. The default turns it back to "Çözüm yapılmadı".
    virtual void dataEdited() { BASDURUM(); }
    // The host's menu state (recomputes LDATAOK).
    virtual void MI_ENADISABLE() = 0;
    // A note in the host's status bar.
    virtual void statusNote(const QString& text) = 0;
    // Rows came, went or were renamed in the grid and the model lists (after the edited flag was set).
    virtual void rowsChanged() {}
    // The feedstuff code of each matrix column while a feedstuff grid beside this one holds the feedstuff
    // rows of the model in its display order; empty when they are in matrix-column order.
    virtual QList<int> feedstuffColumnCodes() const { return {}; }
};

// How a nutrient grid differs between the programs; the defaults are the single-mix program's grid.
struct NutrientGridRules {
    // The limit-icon column after the upper limit.
    bool limitIcons = true;
    // A typed or pasted limit is checked against the fixed level and the other limit of its row.
    bool crossLimitChecks = true;
    // Deleting a row removes the ratio rows built on it whatever its code (else only for a nutrient with
    // a code up to 100); a ratio may be built of every row but AGIRLIK, ratio, group and combination rows
    // included, and the same ratio may be added again (else those rows are not offered and an existing
    // ratio is refused with "Oran mevcut..!").
    bool ratiosOfEveryRow = false;
};

class NutrientGrid {
public:
    // The group and combination window for {"E", row, count} or {"D", row, count, suffix, name}.
    using GroupDialogMaker = std::function<std::unique_ptr<GRP_KMB_WIND>(QWidget* owner, const QVariantList& parameters)>;

    // Takes the grid (created by the window on itself) and hooks its cell edits, typing and Delete key;
    // `model` is the working problem the grid shows and changes (its window's, for the grid's whole life).
    NutrientGrid(ProblemModel& model, GIRDEGBrowser* grid, NutrientGridOwner& owner);

    // The rules take effect from the next build (the limit-icon column only on a grid without columns).
    void setRules(const NutrientGridRules& rules) { rules_ = rules; }
    const NutrientGridRules& rules() const { return rules_; }
    // The dialog of GRPKOMEKLE and GRPKOMDEG (default: the single-mix window).
    void setGroupDialog(GroupDialogMaker maker) { groupDialog_ = std::move(maker); }
    // The look of the contribution view of HYMADKATILIYOR.
    void setContributionLook(const ContributionViewLook& look) { contributionLook_ = look; }
    NutrientGridOwner& owner() const { return owner_; }

    GIRDEGBrowser* grid() const { return grid_; }
    // The grid's commands as operations of the window (for its context menu): CUT, COPY, PASTE,
    // FDELETE, CLEAR, PBSIL, SINBMSIL, HYMADKATILIYOR.
    void installCommands(gui::MenuChildWindow& window);

    // Builds the grid over a copy of ABMGIR and the decimals list.
    void build();
    void GETAOFDECS() { decimals_ = NutrientRows::GETAOFDECS(model_); }
    const QList<int>& decimals() const { return decimals_; }
    // The grid's records with the model lists and the decimals list (the grid must have a server).
    NutrientRows rows() { return NutrientRows(model_, *grid_->server(), decimals_); }
    // After a command added, deleted or renamed rows: the window is marked edited and told.
    void rowsChanged();
    // Whether a grid column is one of the three limit columns (typing and the one-cell clipboard).
    bool editableColumn(int column) const;
    // After rows were deleted: with LDATAOK set and at most one record left, ABMGIR takes the records.
    void MATYAZVDCLOSE();

    // Drawing and notifications off while `work` runs; `work` answers the record to go to afterwards (the
    // last one when beyond it; 0: where the work left the server); the column is put back, the grid
    // refreshed and, with `focus`, given the focus.
    template <typename Work>
    void changingRows(Work work, bool focus = true);

    bool CELLEDIT(platform::GridCellEdit& edit);
    void EDITCHANGE(platform::GridEditChange& change);

    void CUT();
    void COPY();
    void PASTE();
    void FDELETE();
    void PBSIL();
    void SINBMSIL();
    // The ratio row chosen in the two choice dialogs; true when it was added.
    bool BMOEKLE();
    void HYMADKATILIYOR();
    // Adding and changing group and combination rows through "Grup + Kombinasyon Penceresi": a new row
    // (derived code, unit "%", 4 decimals) after the last one, or the current row renamed with its new
    // coefficients (code, limits and decimals kept). Changing any other row is refused.
    void GRPKOMEKLE();
    void GRPKOMDEG();
    // The group or combination row `name` with the dialog's coefficients (element 3 of each row) appended
    // to the grid and the model; false when the grid took no row.
    bool ADDGKTOMATRIX(const QString& name, const QList<QVariantList>& rows);
    // Matrix row n (1-based) overwritten with the dialog's coefficients.
    void DEGGKTOMATRIX(int n, const QList<QVariantList>& rows);
    // Appends the rows an add dialog put into ABMGIR beyond the grid's last record; answers how many were
    // taken, `failed` whether any was left out (and left the model again).
    int appendAddedNutrients(bool* failed);
    // The last solve's results into the rows; the grid takes the focus when `focus` is set.
    void ADDSOLUTION(bool focus = true);

    // Flushes the grid: a pending cell edit goes into the server, then notification 10.
    void TRICKSERVER();
    // The grid's rows into ABMGIR; true when that changed it (rows stored as they stand change nothing).
    bool writeBack();
    // The grid's rows put into `m` as the write-back puts them into the working problem.
    void putRowsInto(ProblemModel& m) const;

    // Whether the row's lists are in step with the grid (checked after every command in debug builds).
    bool rowsAligned(QString* why = nullptr) const;

private:
    void buildColumns();
    // The field of the current cell when it takes the one-cell clipboard, else empty.
    QString clipboardField() const;
    void checkRows() const;
    std::unique_ptr<GRP_KMB_WIND> groupDialog(const QVariantList& parameters);

    ProblemModel& model_;
    GIRDEGBrowser* grid_;
    // Set by a build of a grid not shown yet: its first showing puts it at its left edge.
    std::shared_ptr<bool> leftOnShow_ = std::make_shared<bool>(false);
    NutrientGridOwner& owner_;
    NutrientGridRules rules_;
    GroupDialogMaker groupDialog_;
    ContributionViewLook contributionLook_;
    QList<int> decimals_;
    bool typingGuard_ = true;
};

template <typename Work>
void NutrientGrid::changingRows(Work work, bool focus) {
    platform::ArrayServer* s = grid_->server();
    const int column = grid_->currentColumnNo();
    grid_->suspendUpdate();
    s->suspendNotifications();
    const int target = work();
    if (target > 0) s->goTo(std::min(target, std::max(s->lastRec(), 1)));
    s->resumeNotifications();
    grid_->setCurrentColumnNo(column);
    grid_->restoreUpdate();
    grid_->refresh();
    if (focus) grid_->setFocus();
    checkRows();
}
