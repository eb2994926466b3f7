#pragma once
// What a user reads of a window's fixed texts at the size it has: every label, button, check box, radio
// button and group title, and the column captions and cell texts of its grids and lists, each whole on
// its lines. A text is cut when the font's width of one of its lines (with the control's own margins)
// is more than the width its control gives it, when a wrapping label needs more lines than its height
// holds, when the folder box of Qt's file dialog paints less than its whole path, or when the control
// reaches past the edge of the window that shows it. The checks answer one
// line per cut text, "what: 'text' needs n of m pixels"; empty when all are whole.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include "tests/common/painted_text.h"
#include "tests/common/wait_until.h"

namespace testsupport {

namespace wholetexts {

inline QString describe(const QWidget* w, const QString& text) {
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return name + QStringLiteral(" '") + QString(text).replace(QLatin1Char('\n'), QStringLiteral("\\n")) + QLatin1Char('\'');
}

inline QStringList linesOf(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.split(QLatin1Char('\n'));
}

inline int widestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : linesOf(text)) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

inline QString removeMnemonic(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Captions of a header that do not fit their sections (the header's own measure of what a caption
// needs, with its font, margins and icon); `what` names the view.
inline void checkHeader(const QHeaderView* header, const QString& what, QStringList& cut) {
    if (!header || !header->isVisible() || !header->model()) return;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section) || header->sectionSize(section) <= 0) continue;
        const QString caption = header->model()->headerData(section, header->orientation()).toString();
        if (caption.trimmed().isEmpty()) continue;
        const int needs = header->sectionSizeHint(section);
        if (needs > header->sectionSize(section))
            cut << QStringLiteral("%1 caption '%2' needs %3 of %4 pixels").arg(what, caption).arg(needs).arg(header->sectionSize(section));
    }
}

// The path the folder box of Qt's file dialog shows; empty for any other combo box.
inline QString folderBoxPath(const QComboBox* combo) {
    if (combo->objectName() != QLatin1String("lookInCombo")) return {};
    const QVariant url = combo->itemData(combo->currentIndex(), Qt::UserRole + 1);
    return url.metaType().id() == QMetaType::QUrl ? url.toUrl().toLocalFile() : url.toString();
}

}  // namespace wholetexts

// The column captions of a table view (and of its frozen part when it has one) and the texts of its
// cells, each within its column; and, with `allColumnsInView`, every column within the visible part of
// the view (a window whose columns are meant to be seen side by side, not scrolled to).
inline QStringList cutTableTexts(const QTableView* view, bool allColumnsInView = false) {
    QStringList cut;
    const QString what = view->objectName().isEmpty() ? QStringLiteral("table") : view->objectName();
    wholetexts::checkHeader(view->horizontalHeader(), what, cut);
    const QAbstractItemModel* model = view->model();
    if (!model) return cut;
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    int columns = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (view->isColumnHidden(column) || view->columnWidth(column) <= 0) continue;
        columns += view->columnWidth(column);
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, column);
            QString text = index.data(Qt::DisplayRole).toString();
            while (text.endsWith(QLatin1Char(' '))) text.chop(1);
            if (text.isEmpty()) continue;
            const QVariant fontRole = index.data(Qt::FontRole);
            const QFont font = fontRole.isValid() ? fontRole.value<QFont>().resolve(view->font()) : view->font();
            const int needs = QFontMetrics(font).horizontalAdvance(text) + margins;
            if (needs > view->columnWidth(column))
                cut << QStringLiteral("%1 '%2', row %3: '%4' needs %5 of %6 pixels")
                           .arg(what, model->headerData(column, Qt::Horizontal).toString().simplified())
                           .arg(row + 1)
                           .arg(text)
                           .arg(needs)
                           .arg(view->columnWidth(column));
        }
    }
    if (allColumnsInView) {
        const int shown = view->viewport()->width();
        if (columns > shown) cut << QStringLiteral("%1: the columns need %2 of %3 pixels").arg(what).arg(columns).arg(shown);
    }
    return cut;
}

// The column captions of a list (tree) view and the texts of the items it shows at its top level (the
// children of its root: a file dialog's folder), each within its column (with the room of a check box
// or an icon the item shows beside its text); and, with `allColumnsInView`, every column within the
// visible part of the view.
inline QStringList cutListTexts(const QTreeView* view, bool allColumnsInView = false) {
    QStringList cut;
    const QString what = view->objectName().isEmpty() ? QStringLiteral("list") : view->objectName();
    wholetexts::checkHeader(view->header(), what, cut);
    const QAbstractItemModel* model = view->model();
    if (!model) return cut;
    const QModelIndex root = view->rootIndex();
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    int columns = 0;
    for (int column = 0; column < model->columnCount(root); ++column) {
        if (view->isColumnHidden(column) || view->columnWidth(column) <= 0) continue;
        columns += view->columnWidth(column);
        for (int row = 0; row < model->rowCount(root); ++row) {
            const QModelIndex index = model->index(row, column, root);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty()) continue;
            int needs = view->fontMetrics().horizontalAdvance(text) + margins;
            if (index.data(Qt::CheckStateRole).isValid())
                needs += view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) + 4;
            if (index.data(Qt::DecorationRole).isValid()) needs += view->iconSize().width() + 4;
            if (column == 0 && view->rootIsDecorated()) needs += view->indentation();
            if (needs > view->columnWidth(column))
                cut << QStringLiteral("%1 '%2', row %3: '%4' needs %5 of %6 pixels")
                           .arg(what, model->headerData(column, Qt::Horizontal).toString())
                           .arg(row + 1)
                           .arg(text)
                           .arg(needs)
                           .arg(view->columnWidth(column));
        }
    }
    if (allColumnsInView) {
        const int shown = view->viewport()->width();
        if (columns > shown) cut << QStringLiteral("%1: the columns need %2 of %3 pixels").arg(what).arg(columns).arg(shown);
    }
    return cut;
}

// The fixed texts of a window and of the controls on it (hidden ones passed over), each whole.
inline QStringList cutTexts(const QWidget* window) {
    using namespace wholetexts;
    QStringList cut;
    const QRect area = window->rect();
    for (const QWidget* w : window->findChildren<const QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow()) continue;
        const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
        QString text;
        int needs = 0;
        int has = 0;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            text = label->text();
            if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text)) continue;
            if (label->buddy() || text.contains(QLatin1Char('&'))) text = removeMnemonic(text);
            const QRect contents = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
            if (label->wordWrap()) {
                const int height = label->fontMetrics()
                                       .boundingRect(QRect(0, 0, contents.width(), 100000), Qt::TextWordWrap | int(label->alignment()), text)
                                       .height();
                if (height > contents.height())
                    cut << QStringLiteral("%1 needs %2 of %3 pixels down").arg(describe(w, text)).arg(height).arg(contents.height());
                needs = 0;
            } else {
                needs = widestLine(label->fontMetrics(), text);
                has = contents.width() - std::max(0, label->indent());
            }
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            text = removeMnemonic(group->title());
            if (text.isEmpty()) continue;
            needs = group->fontMetrics().horizontalAdvance(text) + (group->isCheckable() ? 20 : 0);
            has = group->width() - 2 * group->style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, group);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            text = removeMnemonic(button->text());
            if (text.trimmed().isEmpty()) continue;
            if (const auto* tool = qobject_cast<const QToolButton*>(w); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;  // its text is its tip
            needs = button->fontMetrics().horizontalAdvance(text);
            if (const QVariant room = button->property("textRect"); room.isValid()) {
                // A button that draws its text in a place of its own beside its icon (ICONPUSHBUTTON).
                has = room.toRect().width();
            } else {
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                option.icon = button->icon();
                option.iconSize = button->iconSize();
                const QStyle::SubElement contents = qobject_cast<const QCheckBox*>(w)      ? QStyle::SE_CheckBoxContents
                                                    : qobject_cast<const QRadioButton*>(w) ? QStyle::SE_RadioButtonContents
                                                                                           : QStyle::SE_PushButtonContents;
                has = button->style()->subElementRect(contents, &option, button).width();
                if (!button->icon().isNull()) needs += button->iconSize().width() + 4;
            }
        } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            if (const QString path = wholetexts::folderBoxPath(combo); !path.isEmpty()) {
                // The folder box of Qt's file dialog ("Arama konumu") paints the path of its folder in
                // place of the item's text, shortened in the middle where it lacks room: what it paints
                // is read.
                text = path;
                const QString painted = paintedTexts(combo).join(QString());
                if (painted != path) cut << QStringLiteral("%1 is painted as '%2'").arg(describe(w, path), painted);
            } else {
                text = combo->currentText();
                if (text.trimmed().isEmpty() || combo->isEditable()) continue;
                QStyleOptionComboBox option;
                option.initFrom(combo);
                const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
                needs = combo->fontMetrics().horizontalAdvance(text.trimmed());
                if (!combo->itemIcon(combo->currentIndex()).isNull()) needs += combo->iconSize().width() + 4;  // the icon before it
                has = field.width();
            }
        } else if (const auto* table = qobject_cast<const QTableView*>(w)) {
            cut << cutTableTexts(table);
            continue;
        } else if (const auto* tree = qobject_cast<const QTreeView*>(w)) {
            cut << cutListTexts(tree);
            continue;
        } else {
            continue;
        }
        if (needs > has)
            cut << QStringLiteral("%1 needs %2 of %3 pixels").arg(describe(w, text)).arg(needs).arg(has);
        if (!area.contains(inWindow))
            cut << QStringLiteral("%1 reaches past the window's edge: %2,%3 %4x%5 in %6x%7")
                       .arg(describe(w, text))
                       .arg(inWindow.x())
                       .arg(inWindow.y())
                       .arg(inWindow.width())
                       .arg(inWindow.height())
                       .arg(area.width())
                       .arg(area.height());
    }
    return cut;
}

// The line edits of a window (hidden ones passed over) whose text is cut at the left edge: scrolled
// so that its first character stands before the field's text area (read from where the field draws its
// cursor). With `whole`, also every text that does not fit its field at all.
inline QStringList cutLineEditTexts(const QWidget* window, bool whole) {
    QStringList cut;
    for (const QLineEdit* field : window->findChildren<const QLineEdit*>()) {
        const QString text = field->displayText();
        if (!field->isVisibleTo(window) || text.isEmpty()) continue;
        QStyleOptionFrame option;
        option.initFrom(field);
        option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
        const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field)
                                   .adjusted(field->textMargins().left(), 0, -field->textMargins().right(), 0);
        // Unscrolled, the cursor stands 2 pixels into the text area plus the text before it.
        const int cursorX = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        const int unscrolled = contents.left() + 2 + field->fontMetrics().horizontalAdvance(text.left(field->cursorPosition()));
        const QString what = wholetexts::describe(field, field->echoMode() == QLineEdit::Normal ? text : QStringLiteral("(parola)"));
        if (unscrolled - cursorX > 1)
            cut << QStringLiteral("%1 begins %2 pixels before its left edge").arg(what).arg(unscrolled - cursorX);
        const int needs = field->fontMetrics().horizontalAdvance(text);
        if (whole && needs > contents.width() - 4)
            cut << QStringLiteral("%1 needs %2 of %3 pixels").arg(what).arg(needs).arg(contents.width() - 4);
    }
    return cut;
}

// Qt's own file dialog as a user reads it once the rows of its folder are in, each with its type and
// date: its fixed texts, and the captions and texts of its detail view whole and its columns side by
// side in view. The dialog reads its folder in the background: the rows are waited for, and then the
// columns and the boxes are given the time of a wait to take their widths (the dialog grows to them only
// once the window system has shown it, from the event loop).
inline QStringList cutFileDialogTexts(QFileDialog* dialog) {
    const auto* view = dialog->findChild<const QTreeView*>(QStringLiteral("treeView"));
    if (!view || !view->model()) return {QStringLiteral("no detail view")};
    const QAbstractItemModel* model = view->model();
    const bool read = waitUntil([view, model] {
        const QModelIndex root = view->rootIndex();
        if (model->rowCount(root) == 0 || model->columnCount(root) < 4) return false;
        for (int row = 0; row < model->rowCount(root); ++row)
            for (int column : {2, 3})  // the type and the date (a folder shows no size)
                if (model->index(row, column, root).data().toString().isEmpty()) return false;
        return true;
    });
    if (!read) return {QStringLiteral("the rows of the folder did not come in")};
    waitUntil([dialog, view] { return cutTexts(dialog).isEmpty() && cutListTexts(view, true).isEmpty(); });
    QStringList cut = cutTexts(dialog);
    for (const QString& text : cutListTexts(view, true))
        if (!cut.contains(text)) cut << text;
    return cut;
}

}  // namespace testsupport
