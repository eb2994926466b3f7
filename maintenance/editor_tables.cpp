/*
 * Carries a reference table from disk into an editor and supplies the parts the editors share:
 * grid look, buttons, sizing and message boxes. Reading runs through the opener, the table's
 * identity and the rows, in that order, and the server variant builds on the plain one. The
 * identities collected on the way tell warnOddNumbers() which tables to examine. Nothing is kept
 * between calls here; the folder comes from the program state each time.
 */
#include "maintenance/editor_tables.h"

#include <QDir>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>

#include "controls/dialog_buttons.h"
#include "controls/icon_push_button.h"
#include "core/program_state.h"
#include "core/tables/reference_numbers.h"
#include "core/tables/table_openers.h"
#include "core/text/messages.h"
#include "platform/dialog_units.h"
#include "platform/grid/data_grid.h"
#include "platform/message_service.h"

namespace maintenance {

QString userTable(const QString& name) { return QDir(programState().CUSERROOT).filePath(name); }

bool readUserTable(const QString& name, bool (*opener)(), QList<platform::DbfField>* fields, reftables::TableRows* rows,
                   reftables::TableIdentities* read) {
    // The opener serves as a check only; the tables it opened are reset before the rows are read
    // separately.
    if (!opener()) return false;
    resetOpenedTables();
    // Remembered before the rows are read: the other way round, a change between the two steps
    // would pass for one already seen. The entry stays even if the read then fails.
    reftables::rememberTable(read, programState().CUSERROOT, name);
    QString error;
    if (!reftables::readTableRows(userTable(name), fields, rows, &error)) {
        ERRMESS(nullptr, error);
        return false;
    }
    // Only spaces at the end of character fields go: "AB  " becomes "AB", leading spaces stay, and
    // a value of spaces alone becomes empty. The double bound covers rows shorter or longer than
    // the field list.
    for (QVariantList& row : *rows)
        for (int i = 0; i < row.size() && i < fields->size(); ++i)
            if (fields->at(i).type == 'C') {
                QString text = row.at(i).toString();
                while (text.endsWith(QLatin1Char(' '))) text.chop(1);
                row[i] = text;
            }
    return true;
}

std::unique_ptr<platform::ArrayServer> readUserTableServer(const QString& name, bool (*opener)(),
                                                           reftables::TableIdentities* read) {
    QList<platform::DbfField> fields;
    reftables::TableRows rows;
    if (!readUserTable(name, opener, &fields, &rows, read)) return nullptr;
    QList<platform::FieldSpec> specs;
    for (const platform::DbfField& f : fields) specs.append({f.name, QLatin1Char(f.type), f.width, f.decimals});
    return std::make_unique<platform::ArrayServer>(specs, rows);
}

void warnOddNumbers(QWidget* owner, const reftables::TableIdentities& read) {
    QList<OddNumberCell> cells;
    // The cells of all the tables are gathered first, so the user gets one box rather than one per
    // table.
    for (const QString& table : read.keys()) reftables::collectOddNumbers(userTable(table), &cells);
    if (!cells.isEmpty()) UYARI(owner, oddNumbersWarning(cells));
}

void styleEditorGrid(platform::DataGrid* grid) {
    grid->setRowSelector(true);
    grid->addRowColorCondition([](const platform::ArrayServer&, int recNo) { return recNo % 2 > 0; }, QColor(),
                               QColor(128, 128, 128));
    QFont font(QStringLiteral("Arial"), 8);
    font.setBold(true);
    grid->setCaptionFont(font);
    grid->setCaptionColors(Qt::black, platform::gridStandardColor(3));
    grid->setGridLineColor(QColor(190, 190, 190));
}

// Call this after the columns are fitted, since it adds up their present widths. With a grid 400
// wide that needs 430, the grid and the editor grow by 30 and the buttons on the right move by 30;
// a grid with room enough is left alone.
void showAllColumns(QWidget* editor, platform::DataGrid* grid, const QMap<QString, ICONPUSHBUTTON*>& buttons) {
    int columns = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) columns += grid->columnWidth(c);
    const QHeaderView* selector = grid->verticalHeader();
    // isVisibleTo() also answers correctly before the window is shown, when isVisible() would
    // still be false and the selector would be left out.
    const int selectorWidth = selector->isVisibleTo(grid) ? std::max(selector->sizeHint().width(), selector->minimumWidth()) : 0;
    // The vertical scroll bar is counted as shown: the longer tables need it.
    const int needs = columns + selectorWidth + 2 * grid->frameWidth() +
                      grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    const int missing = needs - grid->width();
    if (missing <= 0) return;
    // Taken before the grid grows; afterwards the middle would lie further right, and a button
    // just past the old one would stay behind.
    const int middle = grid->geometry().center().x();
    grid->resize(grid->width() + missing, grid->height());
    for (ICONPUSHBUTTON* button : buttons)
        if (button->x() > middle) button->move(button->x() + missing, button->y());
    // setFixedSize() is needed because a plain resize() cannot go beyond the limits of a window of
    // fixed size.
    editor->setFixedSize(editor->width() + missing, editor->height());
}

int askYesNo(QWidget* owner, const QString& text) {
    return platform::MessageService::current().show(
        {owner, QStringLiteral("Uyarı..."), text, platform::mb::YesNo | platform::mb::IconQuestion});
}

platform::CloseAnswer askToSaveOnClose(QWidget* owner, const QString& text) {
    return platform::askCloseQuestion(owner, QStringLiteral("Uyarı..."), text);
}

void inform(QWidget* owner, const QString& caption, const QString& text) {
    platform::MessageService::current().show({owner, caption, text, platform::mb::IconInformation});
}

// All buttons share y and differ in x. The map is keyed by object name, so a repeated name would
// replace the earlier entry.
QMap<QString, ICONPUSHBUTTON*> makeEditorButtons(QWidget* owner, std::initializer_list<EditorButton> buttons, int y) {
    const platform::DialogUnits du;
    QMap<QString, ICONPUSHBUTTON*> made;
    for (const EditorButton& button : buttons) {
        const QString name = QString::fromLatin1(button.name);
        ICONPUSHBUTTON* b = dialogIconButton(owner, button.icon, QString::fromUtf8(button.tip), name, du.size(24, 22));
        b->move(du.point(button.x, y));
        // Push buttons in a QDialog are auto-default, so without this Enter could press one of
        // them.
        b->setAutoDefault(false);
        made.insert(name, b);
    }
    return made;
}

}  // namespace maintenance
