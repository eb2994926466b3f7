#pragma once
// BAMAT_GIR_WIN of the multi-mix program: the matrix window of the active formula ("Yem Maddesi &
// Besin Maddesi Matrisi Yazımı"), opened by the shell's AMAT_GIRIS. It is the editing matrix window
// with these differences:
// - an ordinary MDI child bound to the set (multimix/formula_binding.h): the formula combo
//   CB_FORMUL_LIST above the grid, the switch of the active formula, the write-back of an edited grid
//   into AMATRIS on closing; RESIZE keeps the grid in place and makes it the window's width less 4 and
//   height less 104 pixels;
// - no record selector, the code column not bold, the name-and-unit cell holds the whole text;
// - typing and pasting keep only ".,0123456789" (CHGALPHA2): no minus;
// - the macro link offers every row but "AGIRLIK" (ratio, group and combination rows too), asks the new
//   value in the multi-mix MBM_WIND and needs a feedstuff column as current column (else a status
//   note);
// - the menus AMAT_GIRMENU and AM_CON_MENU of multimix/formula_menus.h (29093 is GOTOP in the bar and
//   the macro link in the context menu), the linked nutrients ticked in the multi-mix BMARKTOPBOT;
// - help topic "Tekli Formül Verileri"; the About item opens PCKHAKKINDA over the window.
// When another window of the formula changed the working tables, the binding has this window commit
// first and then show the tables again (reload). Should the rows or feedstuffs have changed all the
// same, the write-back puts each cell into the row and column of its nutrient and feedstuff by name
// and leaves the rest of AMATRIS as it is, and the macro link refuses with a status note.
#include <QStringList>

#include "editing/active_matrix_window.h"
#include "multimix/formula_binding.h"

class QComboBox;

namespace multimix {

class MM_SSHELLWINDOW;

class MM_BAMAT_GIR_WIN : public ::BAMAT_GIR_WIN {
    Q_OBJECT
public:
    // What RESIZE leaves beside and under the grid, in pixels.
    static constexpr int kWidthLess = 4;
    static constexpr int kHeightLess = 104;
    static const QString HELPTOPIC;  // "Tekli Formül Verileri"
    static const QString NOFEEDSTUFFCOLUMN;
    static const QString OUTOFSTEP;

    explicit MM_BAMAT_GIR_WIN(MM_SSHELLWINDOW& shell, QWidget* parent = nullptr);
    ~MM_BAMAT_GIR_WIN() override;

    // The macro nutrients offered: the row names without the first "AGIRLIK".
    static QStringList macroNutrients(const QStringList& rowNames);

    FormulaBinding& binding() { return binding_; }
    QComboBox* CB_FORMUL_LIST() const { return binding_.CB_FORMUL_LIST(); }

    void POSTINIT() override;

public slots:
    void SONKONT2() override { binding_.SONKONT2(); }
    void SONKONT() override { binding_.SONKONT(); }
    void BMBAGLA() override;
    void LISTBOXSELECT() { binding_.LISTBOXSELECT(); }
    void CB_PAINT() { binding_.CB_PAINT(); }

protected:
    TextFilter typingFilter() const override;
    QStringList macroCandidates(const QStringList& rowNames) const override { return macroNutrients(rowNames); }
    std::optional<QString> askMacroValue(const QString& prompt, const QString& oldText) override;
    QList<quint32> askLinkedNutrients(const QStringList& candidates) override;
    int nameFieldWidth(int longestText) const override;
    QString contextHelpTopic() const override { return HELPTOPIC; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void RESIZE();
    // Whether the grid's rows and columns are still those of the working problem.
    bool inStep() const;
    // The grid's cells into AMATRIS, by nutrient and feedstuff name when the problem changed meanwhile;
    // answers whether the matrix changed (cells compared as sameTableRows compares them).
    bool copyCells();
    // The working tables shown again, after an edit was committed.
    void reload();

    FormulaBinding binding_;
    QStringList rowNames_;   // ABMNAMES when the grid was built
    QStringList feedNames_;  // AYMNAMES when the grid was built
};

}  // namespace multimix
