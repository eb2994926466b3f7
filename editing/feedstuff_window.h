#pragma once
// BYM_GIR_WIN, the feedstuff window: one grid row per feedstuff of the open problem with its code,
// name, price, fixed, lower and upper limit, an arrow telling on which limit the solution sits, and the
// result columns of the last solve. The grid works on a copy of AYMGIR; while the window is open AYMGIR
// stands sorted by solution (the grid's order), and the commit (SONKONT2, SONKONT) puts every row back
// at its table position, found by its code in the window's code list.
//
// Commands (menu YM_GIRMENU, context menu YM_CONT_MENU): CUT, COPY, PASTE (the one-cell clipboard
// UCELLCLIP), FDELETE (Delete key) and CLEAR, YEMMADEKLE, PBSIL, YMSTOKKONT, YMBMMUHTGOR, and the
// frame's PBCOZUM, CLOSE, WIN_HESMAK, CONTEXTHELP, OHAKKINDA.
#include <QList>
#include <QString>

#include "core/problem_model.h"
#include "editing/editing_frame.h"

class BYM_GIR_WIN : public EditingFrame {
    Q_OBJECT
public:
    static const QString CAPTION;  // "Yem Maddesi Verileri Giriş"
    // Grid columns by display position.
    enum Column { ColCode = 1, ColName, ColPrice, ColFixed, ColLower, ColUpper, ColIcon, ColSolution };

    explicit BYM_GIR_WIN(EditingHost& host, QWidget* parent = nullptr);
    ~BYM_GIR_WIN() override;

    // The grid's field list: the row layout of AYMGIR.
    static QList<platform::FieldSpec> GETSTRUCTYMGIR();
    // The arrow of a row: 0 none, 1 down (ASOK, on its fixed or lower limit, or outside the mix with a
    // positive highest price), 2 up (YUKOK, on its upper limit); only after a solve with an optimum.
    static int GETPIX(const platform::ArrayServer& server, int recNo);

    // Builds the grid; with keepCopy the row copy and the sort of the caller stand (after a solve).
    void POSTINIT(bool keepCopy = false);
    void YMGIRYED();
    void SORTYMGIR();

    bool CELLEDIT(platform::GridCellEdit& edit);
    void EDITCHANGE(platform::GridEditChange& change);

    bool DODELETE();
    void DEL_ACYMGIR_SAT(int position, int recNo);
    void MATYAZVDCLOSE();
    // Appends the rows of AYMGIR beyond the grid's last record (feedstuffs the add dialog put into the
    // model) to the grid, in stock. A row the grid cannot take ends the addition with an error box and
    // leaves the model without the rows not taken.
    void appendAddedFeedstuffs();

    bool YMGDEG() const { return edited(); }
    YM_BBROWSER* BROWSER() const { return grid_; }
    QList<int> codeList() const { return codes_; }
    QList<YMGIRROW> rowCopy() const { return rowCopy_; }

public slots:
    void SONKONT2() override;
    void SONKONT() override;
    void CUT();
    void COPY();
    void PASTE();
    void FDELETE();
    void CLEAR() { FDELETE(); }
    void YEMMADEKLE();
    void PBSIL();
    void YMSTOKKONT();
    void YMBMMUHTGOR();

protected:
    void afterSolve() override;
    QString contextHelpTopic() const override { return QStringLiteral("Yem Maddesi Verileri"); }
    bool editableColumn(int column) const override;

private:
    void buildColumns();
    void commitRows();
    void putLimit(const char* field, const QString& value);

    YM_BBROWSER* grid_ = nullptr;
    QList<YMGIRROW> rowCopy_;
    QList<int> codes_;
    QString unitText_;
};
