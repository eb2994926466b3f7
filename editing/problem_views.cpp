#include "editing/problem_views.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "controls/dialog_buttons.h"
#include "core/gui/bitmaps.h"
#include "core/gui/icons.h"
#include "core/gui/list_view_ext.h"
#include "core/problem/problem_model.h"
#include "editing/problem_view_rows.h"
#include "platform/dialog_units.h"

namespace {

// Draws the cell as usual and a grid line along its right and bottom edges.
class GridLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(QColor(160, 160, 160));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

struct ListColumn {
    QString heading;
    int width;  // in characters
    Qt::Alignment alignment;
};

_LSTVIEW* reportList(QWidget* owner, const QString& name) {
    auto* list = new _LSTVIEW(owner, 100);
    list->setObjectName(name);
    list->setCheckBoxes(false);
    list->setSortingEnabled(false);
    list->header()->setSectionsClickable(false);
    list->header()->setSectionsMovable(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setItemDelegate(new GridLineDelegate(list));
    return list;
}

void setColumns(_LSTVIEW* list, const QList<ListColumn>& columns) {
    QStringList headings;
    for (const ListColumn& c : columns) headings << c.heading;
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(headings);
    const int character = list->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < columns.size(); ++c) {
        list->setColumnWidth(c, columns[c].width * character);
        list->headerItem()->setTextAlignment(c, columns[c].alignment | Qt::AlignVCenter);
    }
}

void addItem(_LSTVIEW* list, const QList<ListColumn>& columns, const QStringList& texts) {
    auto* item = new QTreeWidgetItem(list, texts);
    for (int c = 0; c < columns.size(); ++c) item->setTextAlignment(c, columns[c].alignment | Qt::AlignVCenter);
}

// The background picture behind the rows, then every column as wide as its widest text or heading.
void finishList(_LSTVIEW* list) {
    QPalette palette = list->viewport()->palette();
    palette.setBrush(QPalette::Base, QBrush(BMPBACK().pixmap()));
    list->viewport()->setPalette(palette);
    list->viewport()->setAutoFillBackground(true);
    LISTVIEW_AUTOSIZE(list);
}

ICONPUSHBUTTON* okButton(QDialog* dialog, QSize size) {
    ICONPUSHBUTTON* ok = dialogIconButton(dialog, PVNOK2(), QStringLiteral("Tamam"), QStringLiteral("PBTAMAM"), size);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return ok;
}

void arrangeList(QDialog* dialog, _LSTVIEW* list, ICONPUSHBUTTON* ok, QSize listSize, QSize dialogSize) {
    const platform::DialogUnits du;
    list->setMinimumSize(du.size(listSize.width(), listSize.height()));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(du.x(8), du.y(7), du.x(8), du.y(6));
    layout->setSpacing(du.y(4));
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    dialog->resize(du.size(dialogSize.width(), dialogSize.height()).expandedTo(dialog->sizeHint()));
}

void dialogFrame(QDialog* dialog, const QString& name, const QString& caption) {
    dialog->setObjectName(name);
    dialog->setWindowTitle(caption);
    dialog->setWindowIcon(PVNTOD().icon());
    dialog->setModal(true);
}

}  // namespace

const QString BM_MUHT_GOR_WIN::CAPTION = QStringLiteral("Seçili YM'nin BM Muhtevası");
const QString HYM_KATILIYOR_WIN::CAPTION = QStringLiteral("Seçili BM'ye YM Katkıları");

BM_MUHT_GOR_WIN::BM_MUHT_GOR_WIN(const ProblemModel& problem, QWidget* owner, int column) : QDialog(owner) {
    dialogFrame(this, QStringLiteral("BM_MUHT_GOR_WIN"), CAPTION);
    const platform::DialogUnits du;
    list_ = reportList(this, QStringLiteral("LV_BMVALUES"));
    ok_ = okButton(this, du.size(24, 22));
    arrangeList(this, list_, ok_, {232, 188}, {248, 230});

    const QList<ListColumn> columns{{QStringLiteral("No"), 4, Qt::AlignLeft},
                                    {QStringLiteral("BM Adı"), 12, Qt::AlignLeft},
                                    {QStringLiteral("Birim"), 11, Qt::AlignLeft},
                                    {QStringLiteral("Havada Kuru"), 11, Qt::AlignRight},
                                    {QStringLiteral("KM de"), 11, Qt::AlignRight}};
    setColumns(list_, columns);
    for (const NutrientContentRow& row : nutrientContentRows(problem, column))
        addItem(list_, columns, {row.NUM, row.BMNAME, row.BMUNIT, row.BMISVAL, row.BMDMVAL});
    finishList(list_);
}

HYM_KATILIYOR_WIN::HYM_KATILIYOR_WIN(const ProblemModel& problem, QWidget* owner, const QString& nutrientName,
                                     QString& levelText, const QList<int>& columnCodes, const ContributionViewLook& look)
    : QDialog(owner) {
    dialogFrame(this, QStringLiteral("HYM_KATILIYOR_WIN"), CAPTION);
    if (!look.icon.isNull()) setWindowIcon(look.icon);
    const platform::DialogUnits du;
    list_ = reportList(this, QStringLiteral("LV_HYEMKATILIYOR"));
    ok_ = okButton(this, du.size(25, 22));
    arrangeList(this, list_, ok_, {208, 166}, {224, 208});

    levelText = contributionLevelText(levelText);
    if (levelText.trimmed().isEmpty()) {
        list_->setColumnCount(0);
        list_->setHeaderHidden(true);
        return;
    }
    const QList<ListColumn> columns{{QStringLiteral("No"), 4, Qt::AlignLeft},
                                    {QStringLiteral("YM Adı"), 25, Qt::AlignLeft},
                                    {QStringLiteral("Çözüm, %"), 11, Qt::AlignRight},
                                    {QStringLiteral("Katkı, %"), look.shareWidth, Qt::AlignRight}};
    setColumns(list_, columns);
    for (const ContributionRow& row : contributionRows(problem, nutrientName, levelText, columnCodes))
        addItem(list_, columns, {row.NUM, row.YMNAME, row.YMCOZM, row.KRATIO});
    finishList(list_);
}
