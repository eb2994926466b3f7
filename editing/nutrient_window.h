#pragma once
// BBM_GIR_WIN, the nutrient window: one grid row per nutrient row of the open problem with its code,
// name, unit, fixed level, lower and upper limit, an arrow telling on which limit the level sits, and the
// result columns of the last solve (level, shadow price, level on 100 % dry matter, previous and saved
// levels with their differences): the nutrient grid (editing/nutrient_grid.h) on the editing frame. Limit
// edits reach ABMGIR when the window commits (only when it was edited); adding and deleting rows change
// the grid and the model's row lists together (editing/nutrient_rows.h).
//
// Commands (menu BM_GIRMENU, context menu BM_CONT_MENU): CUT, COPY, PASTE (the one-cell clipboard
// UCELLCLIP), FDELETE (Delete key) and CLEAR, BESMADEKLE, PBSIL, BMOEKLE, GRPKOMEKLE, GRPKOMDEG,
// SINBMSIL, HYMADKATILIYOR, and the frame's PBCOZUM, CLOSE, WIN_HESMAK, CONTEXTHELP, OHAKKINDA.
#include <QList>
#include <QString>
#include <QVariantList>

#include "core/gui/grid_subclasses.h"
#include "editing/editing_frame.h"
#include "editing/nutrient_grid.h"

class BBM_GIR_WIN : public EditingFrame, public NutrientGridOwner {
    Q_OBJECT
public:
    static const QString CAPTION;  // "Besin Maddesi Verileri Giriş"

    explicit BBM_GIR_WIN(EditingHost& host, QWidget* parent = nullptr);
    ~BBM_GIR_WIN() override;

    // The grid with its rules and row commands.
    NutrientGrid& nutrientGrid() { return rows_; }

    // Builds the grid over a copy of ABMGIR and the decimals list.
    void POSTINIT();
    virtual void GETAOFDECS() { rows_.GETAOFDECS(); }

    // Whether the row's lists are in step with the grid (checked after every command in debug builds).
    bool rowsAligned(QString* why = nullptr) const { return rows_.rowsAligned(why); }

    bool ADDGKTOMATRIX(const QString& name, const QList<QVariantList>& rows) { return rows_.ADDGKTOMATRIX(name, rows); }
    void DEGGKTOMATRIX(int n, const QList<QVariantList>& rows) { rows_.DEGGKTOMATRIX(n, rows); }

    bool BMGDEG() const { return edited(); }
    BM_BBROWSER* BROWSER() const { return static_cast<BM_BBROWSER*>(rows_.grid()); }
    const QList<int>& decimals() const { return rows_.decimals(); }

    // NutrientGridOwner
    void GIRDEG(bool value) override { EditingFrame::GIRDEG(value); }
    QWidget* gridWindow() override { return this; }
    void BASDURUM() override { EditingFrame::BASDURUM(); }
    void dataEdited() override;
    void MI_ENADISABLE() override { host().MI_ENADISABLE(); }
    void statusNote(const QString& text) override { host().statusMessage(text); }

public slots:
    void SONKONT2() override;
    void SONKONT() override;
    void CUT() { rows_.CUT(); }
    void COPY() { rows_.COPY(); }
    void PASTE() { rows_.PASTE(); }
    void FDELETE() { rows_.FDELETE(); }
    void CLEAR() { rows_.FDELETE(); }
    // Row commands a program's variant of the window runs its own way. BMOEKLE: true when a ratio row
    // was added.
    virtual void BESMADEKLE();
    virtual void PBSIL() { rows_.PBSIL(); }
    virtual bool BMOEKLE() { return rows_.BMOEKLE(); }
    // Adding and changing group and combination rows through "Grup + Kombinasyon Penceresi".
    virtual void GRPKOMEKLE() { rows_.GRPKOMEKLE(); }
    virtual void GRPKOMDEG() { rows_.GRPKOMDEG(); }
    virtual void SINBMSIL() { rows_.SINBMSIL(); }
    void HYMADKATILIYOR() { rows_.HYMADKATILIYOR(); }

protected:
    // A window whose grid follows other rules (built with them).
    BBM_GIR_WIN(EditingHost& host, const NutrientGridRules& rules, QWidget* parent);

    void ADDSOLUTION() override { rows_.ADDSOLUTION(); }
    QString contextHelpTopic() const override { return QStringLiteral("Besin Maddesi Verileri"); }

private:
    // The grid into ABMGIR; true when that changed it (LBMDEG is then set).
    bool commitRows();

    NutrientGrid rows_;
};
