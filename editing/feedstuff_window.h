#pragma once
// BYM_GIR_WIN, the feedstuff window: the feedstuff grid (editing/feedstuff_grid.h) on the editing frame.
// While the window is open AYMGIR stands sorted by solution (the grid's order); the commit (SONKONT2,
// SONKONT) puts every row back at its table position.
//
// Commands (menu YM_GIRMENU, context menu YM_CONT_MENU): CUT, COPY, PASTE (the one-cell clipboard
// UCELLCLIP), FDELETE (Delete key) and CLEAR, YEMMADEKLE, PBSIL, YMSTOKKONT, YMBMMUHTGOR, and the
// frame's PBCOZUM, CLOSE, WIN_HESMAK, CONTEXTHELP, OHAKKINDA.
#include <QList>
#include <QString>

#include "core/problem/problem_model.h"
#include "editing/editing_frame.h"
#include "editing/feedstuff_grid.h"

class BYM_GIR_WIN : public EditingFrame, public FeedstuffGridOwner {
    Q_OBJECT
public:
    static const QString CAPTION;  // "Yem Maddesi Verileri Giriş"
    using Column = FeedstuffGrid::Column;
    static constexpr int ColCode = FeedstuffGrid::ColCode, ColName = FeedstuffGrid::ColName,
                         ColPrice = FeedstuffGrid::ColPrice, ColFixed = FeedstuffGrid::ColFixed,
                         ColLower = FeedstuffGrid::ColLower, ColUpper = FeedstuffGrid::ColUpper,
                         ColIcon = FeedstuffGrid::ColIcon, ColSolution = FeedstuffGrid::ColSolution;

    explicit BYM_GIR_WIN(EditingHost& host, QWidget* parent = nullptr);
    ~BYM_GIR_WIN() override;

    static QList<platform::FieldSpec> GETSTRUCTYMGIR() { return FeedstuffGrid::GETSTRUCTYMGIR(); }
    static int GETPIX(const ProblemModel& model, const platform::ArrayServer& server, int recNo) {
        return FeedstuffGrid::GETPIX(model, server, recNo);
    }

    // Builds the grid; with keepCopy the row copy and the sort of the caller stand (after a solve). A
    // program's variant that overrides it keeps the same default.
    virtual void POSTINIT(bool keepCopy = false);
    void appendAddedFeedstuffs() { rows_.appendAddedFeedstuffs(); }

    bool YMGDEG() const { return edited(); }
    YM_BBROWSER* BROWSER() const { return rows_.grid(); }
    QList<int> codeList() const { return rows_.codeList(); }
    QList<YMGIRROW> rowCopy() const { return rows_.keptCopy(); }

    // FeedstuffGridOwner
    void GIRDEG(bool value) override { EditingFrame::GIRDEG(value); }
    QWidget* gridWindow() override { return this; }
    void BASDURUM() override { EditingFrame::BASDURUM(); }
    void dataEdited() override;
    void MI_ENADISABLE() override { host().MI_ENADISABLE(); }

public slots:
    void SONKONT2() override;
    void SONKONT() override;
    void CUT() { rows_.CUT(); }
    void COPY() { rows_.COPY(); }
    void PASTE() { rows_.PASTE(); }
    void FDELETE() { rows_.FDELETE(); }
    void CLEAR() { rows_.FDELETE(); }
    // Row commands a program's variant of the window extends.
    virtual void YEMMADEKLE();
    virtual void PBSIL() { rows_.PBSIL(); }
    virtual void YMSTOKKONT() { rows_.YMSTOKKONT(); }
    void YMBMMUHTGOR() { rows_.YMBMMUHTGOR(); }

protected:
    // For a program's own variant of the window: the grid with its options, the frame, menus and icon
    // set; the variant builds the grid (POSTINIT) itself once it has set itself up.
    BYM_GIR_WIN(EditingHost& host, FeedstuffGrid::Options options, QWidget* parent);
    FeedstuffGrid& feedstuffRows() { return rows_; }

    void afterSolve() override;
    QString contextHelpTopic() const override { return QStringLiteral("Yem Maddesi Verileri"); }

private:
    // The grid into AYMGIR and AYMSTOK; true when that changed them (LYMDEG is then set).
    bool commitRows();

    FeedstuffGrid rows_;
};
