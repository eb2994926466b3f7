#pragma once
// MB_SYM_FMIKT_DLG, "Çözüm Miktarının Formüllere Dağılımı": how the solved amount of one raw material is
// split over the formulas of the set, one grid row per augmented feedstuff row of that raw material
// (number, formula code, tons), under the code and name of the raw material. The dialog takes the width
// its columns and its caption need. Opened by the all-formulas window's CMFRMLREDGLM.
#include <QDialog>
#include <QList>
#include <memory>

#include "core/set/set_solution.h"
#include "platform/grid/array_server.h"

class ICONPUSHBUTTON;
class QLabel;

namespace platform {
class DataGrid;
}

namespace multimix {

class MB_SYM_FMIKT_DLG : public QDialog {
    Q_OBJECT
public:
    static const QString CAPTION;  // "Çözüm Miktarının Formüllere Dağılımı"

    // `code` and `name`: the raw material whose amounts the lines are.
    MB_SYM_FMIKT_DLG(QWidget* owner, const QList<FormulaAmount>& lines, const QString& code = QString(),
                     const QString& name = QString());

    platform::DataGrid* BROWSER() const { return grid_; }
    ICONPUSHBUTTON* PBTAMAMBUTTON() const { return ok_; }
    QLabel* codeLabel() const { return code_; }  // "Yem maddesi kodu: 12"
    QLabel* nameLabel() const { return name_; }  // "Yem maddesi adı: Arpa"
    // The width the caption needs on a title bar: its text in the bold title font with room for the
    // window's icon and buttons.
    int captionWidth() const;

    // The grid's server structure: SNUM (N 3), AFKODU (C 17), ACMIKT (C 13).
    static QList<platform::FieldSpec> structure();

    void USE(std::unique_ptr<platform::ArrayServer> server);

public slots:
    void POSTINIT();
    void PBTAMAM() { accept(); }

private:
    // Grid, labels and dialog sized to the columns and the caption.
    void fitToContents();

    QList<FormulaAmount> lines_;
    QLabel* code_ = nullptr;
    QLabel* name_ = nullptr;
    platform::DataGrid* grid_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
};

}  // namespace multimix
