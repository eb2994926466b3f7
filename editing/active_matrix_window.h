#pragma once
// BAMAT_GIR_WIN, the matrix window of the open problem ("Aktif Matris Yazımı"): one grid row per nutrient
// row of AMATRIS with its code and "name, unit", and one editable column per feedstuff in matrix order
// (field MATYMNAMEk, caption the feedstuff's name on two lines). The grid works on a copy of AMATRIS;
// the copy goes back into the model only when it was edited: before a save (SONKONT2, which sets
// LMATDEG) and on closing (SONKONT, which also sets LDATACHANGED). Nothing else of the model is
// written here.
//
// Typing keeps only "-.,0123456789"; a changed cell is written with SDAYA3 to the display decimals of
// its row (GETAOFDECS). Commands (menu AMAT_GIRMENU, context menu AM_CON_MENU): CUT, COPY, PASTE (the
// one-cell clipboard UCELLCLIP; a paste is read as if it were typed), FDELETE (Delete key) and CLEAR,
// GOTOP, GOPREVIOUS, GONEXT, GOBOTTOM, BMBAGLA (macro-nutrient linking), and the frame's CLOSE,
// WIN_HESMAK, CONTEXTHELP, OHAKKINDA.
//
// Macro-nutrient linking (BMBAGLA) on the feedstuff of the current column: the macro nutrient is chosen
// in BCHOICE, its new value given in MBM_WIND, the linked nutrients checked in BMARKTOPBOT; every linked
// cell is scaled new / old and rounded to 4 decimals, the macro cell takes the dialog's text. An old
// macro value of 0 (or empty) cannot be scaled from and a scaled value that does not fit its cell
// would be another number: both refuse the command with a warning before anything changes.
//
// A program's own variant of the window (the multi-mix program's) builds on the protected constructor,
// places the grid and sets the menus itself, then runs POSTINIT; it may change the typing filter, the
// macro nutrients offered, the value dialog and the width of the name-and-unit field.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "editing/editing_frame.h"

class BAMAT_GIR_WIN : public EditingWindow {
    Q_OBJECT
public:
    static const QString CAPTION;  // "Yem Maddesi & Besin Maddesi Matrisi Yazımı"
    static const QString MACROCHOICE;   // "Makro BM Seçimi"
    static const QString LINKEDCHOICE;  // "Bağlı BM'lerin Seçimi"
    // Grid columns by display position; feedstuff k is column k + 2.
    enum Column { ColCode = 1, ColName, ColFirstFeedstuff };
    // Height of the strip under the grid, in pixels.
    static constexpr int kBottomStrip = 26;

    using TextFilter = QString (*)(const QString&);

    explicit BAMAT_GIR_WIN(EditingHost& host, QWidget* parent = nullptr);
    ~BAMAT_GIR_WIN() override;

    // The grid's field list for that many feedstuffs: MATFNAMEKOD, MATFNAMEUNIT (that wide),
    // MATYMNAME1..n.
    static QList<platform::FieldSpec> matrixFields(int feedstuffs, int nameWidth = 25);
    // "name, unit" of a nutrient row (names and units trimmed; the name alone without a unit).
    static QString nameAndUnit(const QString& name, const QString& unit);
    // The two-line caption of a feedstuff column: the name's words (split after " .,;:") in two halves
    // of nearly equal counts, the rest on the second line; a one-word name stands on the second line.
    static QString feedstuffCaption(const QString& name);
    // Display decimals per nutrient row, as the nutrient grid shows them (NutrientRows::GETAOFDECS).
    static QList<int> GETAOFDECS(const ProblemModel& model);
    // The nutrients a macro nutrient may be chosen from: the row names without the first "AGIRLIK",
    // ratio rows ("/") and group and combination rows ("_Grp", "_Kmb"), in their order.
    static QStringList linkCandidates(const QStringList& rowNames);
    // A linked cell scaled new / old: the value rounded to 4 decimals, right-aligned in 11 characters;
    // nothing when it does not fit.
    static std::optional<QString> scaledCell(const QString& cell, double oldMacro, double newMacro);

    // Builds the grid server, the columns and the decimals from the problem model.
    virtual void POSTINIT();
    bool CELLEDIT(platform::GridCellEdit& edit);
    void EDITCHANGE(platform::GridEditChange& change);

    bool MATGDEG() const { return edited(); }
    AMAT_BBROWSER* BROWSER() const { return grid_; }
    QList<int> rowDecimals() const { return decimals_; }

public slots:
    void SONKONT2() override;
    void SONKONT() override;
    void CUT();
    void COPY();
    void PASTE();
    void FDELETE();
    void CLEAR() { FDELETE(); }
    void GOTOP();
    void GOPREVIOUS();
    void GONEXT();
    void GOBOTTOM();
    virtual void BMBAGLA();

protected:
    struct Unplaced {};
    // The window with its grid and its handlers, without the grid's place, menus or POSTINIT.
    BAMAT_GIR_WIN(EditingHost& host, QWidget* parent, Unplaced);

    // What typing and pasting keep of a text.
    virtual TextFilter typingFilter() const;
    // The nutrients a macro nutrient may be chosen from, out of the row names (linkCandidates).
    virtual QStringList macroCandidates(const QStringList& rowNames) const { return linkCandidates(rowNames); }
    // The new macro value for the prompt and the old cell text, nothing when the user gave none.
    virtual std::optional<QString> askMacroValue(const QString& prompt, const QString& oldText);
    // The positions of the linked nutrients ticked among the candidates (the title "Bağlı BM'lerin
    // Seçimi"); empty for none.
    virtual QList<quint32> askLinkedNutrients(const QStringList& candidates);
    // Width of the name-and-unit field for the longest text it is to hold.
    virtual int nameFieldWidth(int /*longestText*/) const { return 25; }
    // The grid's rows without their two label cells into AMATRIS; true when that changed it.
    bool copyGridToMatrix();

    QString contextHelpTopic() const override { return QStringLiteral("Aktif Matris Yazımı"); }
    bool editableColumn(int column) const override;

private:
    int feedstuffCount() const;
    // The display decimals of a grid record (its nutrient row).
    int decimalsOf(int recNo) const;
    // The cell text a typed or pasted entry becomes in that row.
    QString cellEntry(const QString& text, int recNo) const;
    // The pending edit, then copyGridToMatrix; LMATDEG set when the matrix changed, the edited flag cleared.
    void commitMatrix();

    AMAT_BBROWSER* grid_ = nullptr;
    QList<int> decimals_;
};
