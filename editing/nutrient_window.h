#pragma once
// BBM_GIR_WIN, the nutrient window: one grid row per nutrient row of the open problem with its code,
// name, unit, fixed level, lower and upper limit, an arrow telling on which limit the level sits, and the
// result columns of the last solve (level, shadow price, level on 100 % dry matter, previous and saved
// levels with their differences). The grid works on a copy of ABMGIR in table order; limit edits reach
// ABMGIR when the window commits (only when it was edited); adding and deleting rows change the grid and
// the model's row lists together (editing/nutrient_rows.h).
//
// Commands (menu BM_GIRMENU, context menu BM_CONT_MENU): CUT, COPY, PASTE (the one-cell clipboard
// UCELLCLIP), FDELETE (Delete key) and CLEAR, BESMADEKLE, PBSIL, BMOEKLE, GRPKOMEKLE, GRPKOMDEG,
// SINBMSIL, HYMADKATILIYOR, and the frame's PBCOZUM, CLOSE, WIN_HESMAK, CONTEXTHELP, OHAKKINDA.
#include <QList>
#include <QString>
#include <QVariantList>

#include "core/gui/grid_subclasses.h"
#include "editing/editing_frame.h"
#include "editing/nutrient_rows.h"

class BBM_GIR_WIN : public EditingFrame {
    Q_OBJECT
public:
    static const QString CAPTION;  // "Besin Maddesi Verileri Giriş"

    explicit BBM_GIR_WIN(EditingHost& host, QWidget* parent = nullptr);
    ~BBM_GIR_WIN() override;

    // Builds the grid over a copy of ABMGIR and the decimals list.
    void POSTINIT();
    void GETAOFDECS();

    bool CELLEDIT(platform::GridCellEdit& edit);
    void EDITCHANGE(platform::GridEditChange& change);

    // Whether the row's lists are in step with the grid (checked after every command in debug builds).
    bool rowsAligned(QString* why = nullptr) const;

    // The group or combination row `name` with the dialog's coefficients (element 3 of each row) appended
    // to the grid and the model; false when the grid took no row.
    bool ADDGKTOMATRIX(const QString& name, const QList<QVariantList>& rows);
    // Matrix row n (1-based) overwritten with the dialog's coefficients.
    void DEGGKTOMATRIX(int n, const QList<QVariantList>& rows);

    bool BMGDEG() const { return edited(); }
    BM_BBROWSER* BROWSER() const { return grid_; }
    const QList<int>& decimals() const { return decimals_; }

public slots:
    void SONKONT2() override;
    void SONKONT() override;
    void CUT();
    void COPY();
    void PASTE();
    void FDELETE();
    void CLEAR() { FDELETE(); }
    void BESMADEKLE();
    void PBSIL();
    bool BMOEKLE();
    // Adding and changing group and combination rows through "Grup + Kombinasyon Penceresi": a new row
    // (derived code, unit "%", 4 decimals) after the last one, or the current row renamed with its new
    // coefficients (code, limits and decimals kept). Changing any other row is refused.
    void GRPKOMEKLE();
    void GRPKOMDEG();
    void SINBMSIL();
    void HYMADKATILIYOR();

protected:
    void ADDSOLUTION() override;
    QString contextHelpTopic() const override { return QStringLiteral("Besin Maddesi Verileri"); }

private:
    void buildColumns();
    bool editableColumn(int column) const override;
    void MATYAZVDCLOSE();
    void commitRows();
    // After a command that changed rows: the alignment check of debug builds.
    void checkRows() const;
    NutrientRows rows() { return NutrientRows(*grid_->server(), decimals_); }
    // Drawing and notifications off while `work` runs; record (or the last one) and column put back.
    template <typename Work>
    void changingRows(Work work);

    BM_BBROWSER* grid_ = nullptr;
    QList<int> decimals_;
};
