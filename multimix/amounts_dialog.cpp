#include "multimix/amounts_dialog.h"

#include "controls/icon_push_button.h"
#include "core/gui/icons.h"
#include "platform/dialog_units.h"
#include "platform/grid/data_grid.h"

namespace multimix {

const QString MB_SYM_FMIKT_DLG::CAPTION = QStringLiteral("Çözüm Miktarının Formüllere Dağılımı");

QList<platform::FieldSpec> MB_SYM_FMIKT_DLG::structure() {
    return {{QStringLiteral("SNUM"), QLatin1Char('N'), 3, 0},
            {QStringLiteral("AFKODU"), QLatin1Char('C'), 17, 0},
            {QStringLiteral("ACMIKT"), QLatin1Char('C'), 13, 0}};
}

MB_SYM_FMIKT_DLG::MB_SYM_FMIKT_DLG(QWidget* owner, const QList<FormulaAmount>& lines)
    : QDialog(owner), lines_(lines) {
    setObjectName(QStringLiteral("MB_SYM_FMIKT_DLG"));
    setModal(true);
    setWindowTitle(CAPTION);
    setWindowIcon(CPKAR().icon());
    setWhatsThis(CAPTION);
    setFont(QFont(QStringLiteral("MS Shell Dlg"), 8));
    const platform::DialogUnits du(font());
    setFixedSize(du.size(169, 187));

    grid_ = new platform::DataGrid(this);
    grid_->setObjectName(QStringLiteral("BROWSER"));
    grid_->setGeometry(du.rect(4, 3, 160, 152));

    ok_ = new ICONPUSHBUTTON(this);
    ok_->setObjectName(QStringLiteral("PBTAMAM"));
    ok_->ICONUP(PVNOK2());
    ok_->setToolTip(QStringLiteral("Tamam"));
    ok_->setGeometry(du.rect(72, 158, 25, 22));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &MB_SYM_FMIKT_DLG::PBTAMAM);

    POSTINIT();
}

void MB_SYM_FMIKT_DLG::USE(std::unique_ptr<platform::ArrayServer> server) { grid_->use(std::move(server)); }

void MB_SYM_FMIKT_DLG::POSTINIT() {
    QList<platform::ArrayServer::Row> rows;
    for (int i = 0; i < lines_.size(); ++i)
        rows.append({i + 1, lines_[i].code, lines_[i].amount});
    USE(std::make_unique<platform::ArrayServer>(structure(), rows));
    grid_->setGridEditable(false);
    grid_->addRowColorCondition([](const platform::ArrayServer&, int recNo) { return recNo % 2 > 0; }, QColor(),
                                QColor(128, 128, 128));
    grid_->setGridLineColor(QColor(190, 190, 190));
    QFont caption(QStringLiteral("Arial"), 8);
    caption.setBold(true);
    grid_->setCaptionFont(caption);
    grid_->addDataColumn(QStringLiteral("SNUM"), QStringLiteral("No"));
    grid_->addDataColumn(QStringLiteral("AFKODU"), QStringLiteral("Karma Yem Kodu"));
    grid_->addDataColumn(QStringLiteral("ACMIKT"), QStringLiteral("Miktar, Ton"));
    grid_->applyColumnSettings();
    grid_->fitColumns();
    grid_->refresh();
    grid_->setFocus();
}

}  // namespace multimix
