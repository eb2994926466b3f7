#pragma once
// What a user sees of the number texts of a data grid: every text that looks like a number ("12.500",
// "     *3.000", "-0.25") must stand whole in its column, on one line. The check compares the width of
// the column with the font's width of the text plus the view's text margins, the way the view decides
// to cut a text short with "...".
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>

#include "platform/grid/data_grid.h"

namespace testsupport {

// The number texts of the grid's shown columns that would be cut or wrapped, as "caption, row n:
// 'text' needs w of c pixels"; empty when all fit.
inline QStringList cutNumberTexts(const platform::DataGrid& grid) {
    static const QRegularExpression number(QStringLiteral("^\\*?[-+]?[0-9]*[.,]?[0-9]+$"));
    QStringList cut;
    if (grid.wordWrap()) cut << QStringLiteral("the grid wraps its texts");
    const QAbstractItemModel* model = grid.model();
    const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    for (int column = 0; column < model->columnCount(); ++column) {
        if (grid.isColumnHidden(column) || grid.columnWidth(column) <= 0) continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (!number.match(text.trimmed()).hasMatch()) continue;
            const QVariant fontRole = index.data(Qt::FontRole);
            const QFont font = fontRole.isValid() ? fontRole.value<QFont>().resolve(grid.font()) : grid.font();
            const int needed = QFontMetrics(font).horizontalAdvance(text) + margins;
            if (needed > grid.columnWidth(column))
                cut << QStringLiteral("%1, row %2: '%3' needs %4 of %5 pixels")
                           .arg(model->headerData(column, Qt::Horizontal).toString().simplified())
                           .arg(row + 1)
                           .arg(text)
                           .arg(needed)
                           .arg(grid.columnWidth(column));
        }
    }
    return cut;
}

// Saves a picture of the widget into $FEEDSUITE_SCREENSHOT_DIR, when that is set, to look at.
inline void saveScreenshot(QWidget* widget, const QString& name) {
    const QString folder = qEnvironmentVariable("FEEDSUITE_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace testsupport
