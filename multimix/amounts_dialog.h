#pragma once
// MB_SYM_FMIKT_DLG, "Çözüm Miktarının Formüllere Dağılımı": how the solved amount of one raw material is
// split over the formulas of the set, one grid row per augmented feedstuff row of that raw material
// (number, formula code, tons). Opened by the all-formulas window's CMFRMLREDGLM.
#include <QDialog>
#include <QList>
#include <memory>

#include "multimix/set_solution.h"
#include "platform/grid/array_server.h"

class ICONPUSHBUTTON;

namespace platform {
class DataGrid;
}

namespace multimix {

class MB_SYM_FMIKT_DLG : public QDialog {
    Q_OBJECT
public:
    static const QString CAPTION;  // "Çözüm Miktarının Formüllere Dağılımı"

    MB_SYM_FMIKT_DLG(QWidget* owner, const QList<FormulaAmount>& lines);

    platform::DataGrid* BROWSER() const { return grid_; }
    ICONPUSHBUTTON* PBTAMAMBUTTON() const { return ok_; }

    // The grid's server structure: SNUM (N 3), AFKODU (C 17), ACMIKT (C 13).
    static QList<platform::FieldSpec> structure();

    void USE(std::unique_ptr<platform::ArrayServer> server);

public slots:
    void POSTINIT();
    void PBTAMAM() { accept(); }

private:
    QList<FormulaAmount> lines_;
    platform::DataGrid* grid_ = nullptr;
    ICONPUSHBUTTON* ok_ = nullptr;
};

}  // namespace multimix
