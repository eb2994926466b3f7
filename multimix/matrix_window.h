#pragma once
// BAMAT_GIR_WIN of the multi-mix program: the matrix window of the active formula ("Yem Maddesi &
// Besin Maddesi Matrisi Yazımı"), the editing window with these differences:
// - an ordinary MDI child with the formula combo CB_FORMUL_LIST above the grid; RESIZE keeps the grid
//   in place and makes it the window's width less 4 and height less 104 pixels;
// - no record selector, the code column not bold, the name-and-unit cell holds the whole text;
// - typing and pasting keep only ".,0123456789" (CHGALPHA2): no minus;
// - the macro link offers every row but "AGIRLIK" (ratio, group and combination rows too), asks the new
//   value in the multi-mix MBM_WIND and needs a feedstuff column as current column (else a status
//   note);
// - closing writes an edited grid back into AMATRIS and marks the working problem as not back in its
//   formula object (LAKTFORMULDEG); the augmented matrix is not touched. SONKONT2 commits always.
//   The nutrient and feedstuff windows of the formula may add and delete rows and columns of AMATRIS
//   while this window is open: the write-back then puts each cell into the row and column of its
//   nutrient and feedstuff by name, leaves the rest of AMATRIS as it is, and the macro link refuses
//   with a status note until the window is opened again.
// - help topic "Tekli Formül Verileri"; the About item opens PCKHAKKINDA over the window.
#include <QStringList>

#include "editing/active_matrix_window.h"

class QComboBox;

namespace multimix {

class BAMAT_GIR_WIN : public ::BAMAT_GIR_WIN {
    Q_OBJECT
public:
    // What RESIZE leaves beside and under the grid, in pixels.
    static constexpr int kWidthLess = 4;
    static constexpr int kHeightLess = 104;
    static const QString HELPTOPIC;  // "Tekli Formül Verileri"
    static const QString NOFEEDSTUFFCOLUMN;
    static const QString OUTOFSTEP;

    explicit BAMAT_GIR_WIN(EditingHost& host, QWidget* parent = nullptr);
    ~BAMAT_GIR_WIN() override;

    // The macro nutrients offered: the row names without the first "AGIRLIK".
    static QStringList macroNutrients(const QStringList& rowNames);

    QComboBox* CB_FORMUL_LIST() const { return combo_; }

    void POSTINIT() override;

public slots:
    void SONKONT2() override;
    void SONKONT() override;
    void BMBAGLA() override;
    void LISTBOXSELECT();
    void CB_PAINT();

protected:
    TextFilter typingFilter() const override;
    QStringList macroCandidates(const QStringList& rowNames) const override { return macroNutrients(rowNames); }
    std::optional<QString> askMacroValue(const QString& prompt, const QString& oldText) override;
    int nameFieldWidth(int longestText) const override;
    QString contextHelpTopic() const override { return HELPTOPIC; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void RESIZE();
    // Whether the grid's rows and columns are still those of the working problem.
    bool inStep() const;
    // The grid into AMATRIS, by nutrient and feedstuff name when the problem changed meanwhile.
    void writeBack();

    QComboBox* combo_ = nullptr;
    QStringList rowNames_;   // ABMNAMES when the grid was built
    QStringList feedNames_;  // AYMNAMES when the grid was built
};

}  // namespace multimix
