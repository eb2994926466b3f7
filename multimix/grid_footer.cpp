#include "multimix/grid_footer.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

#include "platform/grid/data_grid.h"

GridFooter::GridFooter(platform::DataGrid* grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    QFont font(QStringLiteral("Arial"), 8);
    font.setBold(true);
    setFont(font);
    setFixedHeight(QFontMetrics(font).height() + 6);
    auto repaint = [this] { update(); };
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(grid->frozenView()->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
}

void GridFooter::setText(const QString& field, const QString& text) {
    if (text.isEmpty())
        texts_.remove(field);
    else
        texts_.insert(field, text);
    update();
}

void GridFooter::clear() {
    texts_.clear();
    update();
}

QRect GridFooter::columnRect(const QString& field) const {
    if (!grid_) return {};
    const int number = grid_->columnNumber(field);
    if (number <= 0) return {};
    const bool frozen = number <= grid_->frozenColumns() && grid_->frozenView()->isVisible();
    const QTableView* view = frozen ? grid_->frozenView() : static_cast<const QTableView*>(grid_.data());
    const QHeaderView* header = view->horizontalHeader();
    const int x = header->sectionViewportPosition(number - 1);
    const QPoint left = mapFrom(window(), view->viewport()->mapTo(window(), QPoint(x, 0)));
    int width = header->sectionSize(number - 1);
    // A scrolled column does not reach under the frozen ones.
    if (!frozen && grid_->frozenColumns() > 0 && grid_->frozenView()->isVisible()) {
        const QTableView* fv = grid_->frozenView();
        const int frozenRight = mapFrom(window(), fv->mapTo(window(), QPoint(fv->width(), 0))).x();
        if (left.x() < frozenRight) {
            width -= frozenRight - left.x();
            if (width <= 0) return {};
            return QRect(frozenRight, 0, width, height());
        }
    }
    return QRect(left.x(), 0, width, height());
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(QColor(190, 190, 190));
    painter.drawLine(0, 0, width(), 0);
    painter.setPen(palette().color(QPalette::ButtonText));
    for (auto it = texts_.cbegin(); it != texts_.cend(); ++it) {
        const QRect cell = columnRect(it.key());
        if (cell.isEmpty()) continue;
        painter.drawText(cell.adjusted(2, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, it.value());
    }
}
