#include "multimix/amounts_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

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

MB_SYM_FMIKT_DLG::MB_SYM_FMIKT_DLG(QWidget* owner, const QList<FormulaAmount>& lines, const QString& code,
                                   const QString& name)
    : QDialog(owner), lines_(lines) {
    setObjectName(QStringLiteral("MB_SYM_FMIKT_DLG"));
    setModal(true);
    setWindowTitle(CAPTION);
    setWindowIcon(CPKAR().icon());
    setWhatsThis(CAPTION);
    setFont(QFont(QStringLiteral("MS Shell Dlg"), 8));
    const platform::DialogUnits du(font());

    code_ = new QLabel(QStringLiteral("Yem maddesi kodu: ") + code.trimmed(), this);
    code_->setObjectName(QStringLiteral("FT_YMKODU"));
    name_ = new QLabel(QStringLiteral("Yem maddesi adı: ") + name.trimmed(), this);
    name_->setObjectName(QStringLiteral("FT_YMADI"));

    grid_ = new platform::DataGrid(this);
    grid_->setObjectName(QStringLiteral("BROWSER"));
    grid_->setMinimumSize(du.size(160, 152));

    ok_ = new ICONPUSHBUTTON(this);
    ok_->setObjectName(QStringLiteral("PBTAMAM"));
    ok_->ICONUP(PVNOK2());
    ok_->setToolTip(QStringLiteral("Tamam"));
    ok_->setFixedSize(du.size(25, 22));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &MB_SYM_FMIKT_DLG::PBTAMAM);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(du.x(4), du.y(3), du.x(4), du.y(4));
    layout->addWidget(code_);
    layout->addWidget(name_);
    layout->addWidget(grid_, 1);
    layout->addWidget(ok_, 0, Qt::AlignHCenter);

    POSTINIT();
    fitToContents();
}

int MB_SYM_FMIKT_DLG::captionWidth() const {
    QFont title = QApplication::font();
    title.setBold(true);
    // The window's icon on the left, its buttons on the right, a margin around the text.
    const int room = 6 * style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    return QFontMetrics(title).horizontalAdvance(windowTitle()) + room;
}

void MB_SYM_FMIKT_DLG::fitToContents() {
    const platform::DialogUnits du(font());
    // Every column whole beside the row numbers, the frame and room for a scroll bar.
    int columns = 2 * grid_->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_);
    if (grid_->verticalHeader()->isVisible()) columns += grid_->verticalHeader()->sizeHint().width();
    for (int i = 0; i < grid_->horizontalHeader()->count(); ++i)
        if (!grid_->isColumnHidden(i)) columns += grid_->columnWidth(i);
    grid_->setMinimumWidth(std::max(grid_->minimumWidth(), columns));
    const int width = std::max({layout()->sizeHint().width(), du.x(169), captionWidth()});
    const int height = std::max(layout()->sizeHint().height(), du.y(187));
    setFixedSize(width, height);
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
