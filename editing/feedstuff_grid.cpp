/*
 * Shows the problem's feedstuff rows in a grid and carries the edits back. build takes a
 * table-order copy of the rows, sorts them for display and loads them into an array server; typing
 * and clipboard commands change the server, and writeBack puts its rows into the model at their
 * table positions. In between, AYMGIR may stand in display order, while displayOrder_ leads from
 * grid rows to table positions and rowCopy_, stockCopy_ and codes_ stay in table order. Adding or
 * deleting a feedstuff therefore has to change these lists and the matrix column together.
 */
#include "editing/feedstuff_grid.h"

#include <QLineEdit>

#include <algorithm>
#include <memory>
#include <numeric>

#include "core/gui/icons.h"
#include "core/gui/menu_windows.h"
#include "core/gui/numeric_cell_paste.h"
#include "core/problem/model_services.h"
#include "editing/cell_clipboard.h"
#include "core/text/field_text.h"
#include "core/text/array_functions.h"
#include "core/text/messages.h"
#include "core/text/number_text.h"
#include "editing/editing_frame.h"
#include "editing/limit_cells.h"
#include "editing/problem_views.h"
#include "platform/grid/array_server.h"
#include "platform/message_service.h"

using platform::ArrayServer;

namespace {

const limitcells::LimitFields kLimits{QStringLiteral("YMFIX"), QStringLiteral("YMLLIMIT"), QStringLiteral("YMULIMIT")};

// Sort value of a result text: empty and "*"-marked texts count 0.
double sortValue(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char('*'))) return 0.0;
    return numberTextValue(t);
}

// The formatted entry of a price or limit cell.
QString feedstuffCellEntry(const QString& text) { return SDAYA2(text, 3, 3); }

// Element 1 is the numeric code, so the loop starts at 2. Element e lands at list index e - 1,
// which feedstuffModelRow relies on when it reads the row back.
ArrayServer::Row feedstuffServerRow(const YMGIRROW& row) {
    ArrayServer::Row out{row.YMKOD};
    for (int e = 2; e <= YMGIRROW::ELEMENTS; ++e) out.append(row.text(e));
    return out;
}

YMGIRROW feedstuffModelRow(const ArrayServer::Row& row) {
    YMGIRROW out;
    out.YMKOD = row.value(0).toInt();
    for (int e = 2; e <= YMGIRROW::ELEMENTS; ++e) out.setText(e, row.value(e - 1).toString());
    return out;
}

// The price is editable too but takes part in no limit rule, so it comes out as Other.
limitcells::LimitCell limitCell(int column) {
    switch (column) {
    case FeedstuffGrid::ColFixed: return limitcells::LimitCell::Fixed;
    case FeedstuffGrid::ColLower: return limitcells::LimitCell::Lower;
    case FeedstuffGrid::ColUpper: return limitcells::LimitCell::Upper;
    default: return limitcells::LimitCell::Other;
    }
}

// The grid's current feedstuff has no matrix column (its code is not in the code list).
const QString kNotInProblem = QStringLiteral("Seçili yem maddesi problemde bulunamadı!");

// Records count from 1 and the list from 0. A record beyond the end of the list counts as in
// stock.
bool inStockView(const ProblemModel& problem, int recNo) { return problem.AYMSTOKVIEW.value(recNo - 1, true); }

}  // namespace

// With the table order kept, grid record n is entry n - 1 of the model's lists and no display
// order is involved.
FeedstuffGrid::Options FeedstuffGrid::tableOrderOptions() {
    Options options;
    options.iconColumn = false;
    options.keepTableOrder = true;
    options.limitRules = false;
    options.stockBackground = false;
    return options;
}

FeedstuffGrid::FeedstuffGrid(ProblemModel& model, YM_BBROWSER* grid, FeedstuffGridOwner& owner)
    : FeedstuffGrid(model, grid, owner, Options()) {}

// The handlers capture this object, so it has to live as long as the grid can still call them.
FeedstuffGrid::FeedstuffGrid(ProblemModel& model, YM_BBROWSER* grid, FeedstuffGridOwner& owner, Options options)
    : model_(model), grid_(grid), owner_(owner), options_(options) {
    grid_->setObjectName(QStringLiteral("BROWSER"));
    grid_->setCellEditHandler([this](platform::GridCellEdit& e) { return CELLEDIT(e); });
    grid_->setEditChangeHandler([this](platform::GridEditChange& c) { EDITCHANGE(c); });
    // Pasting into an open cell goes through the same character filter as typing in EDITCHANGE.
    useNumericCellPaste(grid_, grid_, CHGALPHA2);
    grid_->bindKey(Qt::Key_Delete, [this] { FDELETE(); });
}

// CLEAR and FDELETE both empty the current cell only; PBSIL is the command that removes the whole
// feedstuff.
void FeedstuffGrid::installCommands(gui::MenuChildWindow& window) {
    window.setCommandHandler(QStringLiteral("CUT"), [this] { CUT(); });
    window.setCommandHandler(QStringLiteral("COPY"), [this] { COPY(); });
    window.setCommandHandler(QStringLiteral("PASTE"), [this] { PASTE(); });
    window.setCommandHandler(QStringLiteral("FDELETE"), [this] { FDELETE(); });
    window.setCommandHandler(QStringLiteral("CLEAR"), [this] { FDELETE(); });
    window.setCommandHandler(QStringLiteral("PBSIL"), [this] { PBSIL(); });
    window.setCommandHandler(QStringLiteral("YMSTOKKONT"), [this] { YMSTOKKONT(); });
    window.setCommandHandler(QStringLiteral("YMBMMUHTGOR"), [this] { YMBMMUHTGOR(); });
}

// The field order must equal the element order of YMGIRROW, because rows are moved by position and
// not by name. Prices, limits and results are character fields, which lets a cell be blank or
// carry a star.
QList<platform::FieldSpec> FeedstuffGrid::GETSTRUCTYMGIR() {
    QList<platform::FieldSpec> fields{{QStringLiteral("YMKOD"), QLatin1Char('N'), 3, 0},
                                      {QStringLiteral("YMNAME"), QLatin1Char('C'), 25, 0}};
    for (int e = 3; e <= YMGIRROW::ELEMENTS; ++e) fields.append({YMGIRROW::elementName(e), QLatin1Char('C'), 11, 0});
    return fields;
}

// ---- building ---------------------------------------------------------------------------------------

void FeedstuffGrid::YMGIRYED() {
    // AYMGIR has to be in table order at this moment. A copy taken after the sort would make
    // rowCopy_ and codes_ follow grid rows, and matrix columns would then be found for the wrong
    // feedstuffs.
    rowCopy_ = model_.AYMGIR;
    stockCopy_ = model_.AYMSTOK;
    codes_.clear();
    for (const YMGIRROW& row : rowCopy_) codes_.append(row.YMKOD);
}

// Orders by falling solution: the current one when NSOLVES is not 0, else the saved one if there
// is one, else the table order stays. Solutions "", "12", "*3" and "40" at positions 0 to 3 give
// displayOrder_ 3, 1, 0, 2: blank and starred texts count 0, and the stable sort leaves such
// equals in table order.
void FeedstuffGrid::SORTYMGIR() {
    ProblemModel& m = model_;
    QString (*key)(const YMGIRROW&) = nullptr;
    if (m.NSOLVES != 0)
        key = [](const YMGIRROW& r) { return r.YMACOZUM; };
    else if (m.LYMSAVEDSOL)
        key = [](const YMGIRROW& r) { return r.YMKCOZUM; };
    // The order as table positions, so that each row keeps its own stock flag (and a place in the grid
    // can be found again) whatever codes the rows share.
    QList<int> order(m.AYMGIR.size());
    std::iota(order.begin(), order.end(), 0);
    if (key)
        std::stable_sort(order.begin(), order.end(), [&m, key](int x, int y) {
            return sortValue(key(m.AYMGIR[x])) > sortValue(key(m.AYMGIR[y]));
        });
    QList<YMGIRROW> sorted;
    sorted.reserve(order.size());
    // The view flags are rebuilt from AYMSTOK, so in a sorted grid a stock switch that has not yet
    // been written back is dropped here.
    m.AYMSTOKVIEW.clear();
    for (const int p : order) {
        sorted.append(m.AYMGIR[p]);
        m.AYMSTOKVIEW.append(m.AYMSTOK.value(p, true));
    }
    m.AYMGIR = std::move(sorted);
    displayOrder_ = std::move(order);
    // From here on AYMGIR is in display order, which makes DEL_ACYMGIR_SAT remove by grid row
    // instead of by table position.
    tableOrder_ = false;
}

// Turns a record counted from 1 into a table position counted from 0: with displayOrder_ 3, 1, 0,
// 2, record 1 gives 3. The result is -1 without a server, for a record out of range, or when the
// search by code finds nothing.
int FeedstuffGrid::positionOf(int recNo) const {
    const ArrayServer* s = grid_->server();
    if (!s || recNo < 1 || recNo > s->recCount()) return -1;
    if (options_.keepTableOrder) return recNo - 1;
    if (displayOrder_.size() == s->recCount()) return displayOrder_.at(recNo - 1);
    // Without the order of a sort: the first feedstuff of the record's code.
    return int(codes_.indexOf(s->value(recNo, QStringLiteral("YMKOD")).toInt()));
}

// The kept copy does not hold cell edits made since it was taken; those are in the server until
// putRowsInto. Only AYMGIR changes order here, while AYMSTOKVIEW and displayOrder_ go on
// describing the grid.
void FeedstuffGrid::restoreTableOrder() {
    model_.AYMGIR = rowCopy_;
    tableOrder_ = true;
}

// The reverse of positionOf: with displayOrder_ 3, 1, 0, 2, position 0 is found at index 2 and
// gives record 3. A position that is not found gives -1 + 1 = 0, which the range test refuses, so
// the cursor stays where it is.
void FeedstuffGrid::goToPlace(const Place& place) {
    ArrayServer* s = grid_->server();
    if (!s || place.position < 0) return;
    int record = 0;
    if (options_.keepTableOrder)
        record = place.position + 1;
    else if (displayOrder_.size() == s->recCount())
        record = int(displayOrder_.indexOf(place.position)) + 1;
    if (record < 1 || record > s->recCount()) return;
    s->goTo(record);
    if (place.column > 0) grid_->setCurrentColumnNo(place.column);
    grid_->refresh();
}

// keepOrder has an effect only for a sorted grid with NSOLVES other than 0: the rows are then
// shown as AYMGIR stands, with no new copy or sort. In the other cases YMGIRYED has to run before
// SORTYMGIR, which reorders AYMGIR in place.
bool FeedstuffGrid::build(bool keepOrder) {
    ProblemModel& m = model_;
    // Must be set before buildColumns, which puts the unit into the captions.
    unitText_ = m.APARMS.value(2).trimmed() + QLatin1Char('/') + m.APARMS.value(3).trimmed();
    typingGuard_ = true;
    if (options_.keepTableOrder) {
        YMGIRYED();
        m.AYMSTOKVIEW = m.AYMSTOK;
    } else if (m.NSOLVES == 0 || !keepOrder) {
        YMGIRYED();
        SORTYMGIR();
    }
    QList<ArrayServer::Row> rows;
    for (const YMGIRROW& row : m.AYMGIR) rows.append(feedstuffServerRow(row));
    grid_->use(std::make_unique<ArrayServer>(GETSTRUCTYMGIR(), rows));
    if (!grid_->server()) return false;
    if (grid_->columnCountGrid() == 0) buildColumns();
    // The columns are built only once, so the captions that carry the unit are written anew at
    // each build in case the parameters have changed.
    const QString priceCaption = QStringLiteral("Fiyatı,\r\n") + unitText_;
    grid_->gridColumn(ColPrice)->caption = priceCaption;
    // Found by field name and not by number, because the optional icon column stands before it and
    // its number depends on the options.
    grid_->openColumn(QStringLiteral("YMAZFIAT"))->caption = QStringLiteral("Azami Fiyat,\r\n") + unitText_;
    grid_->applyColumnSettings();
    grid_->fitColumns();
    grid_->setCurrentColumnNo(ColPrice);
    grid_->refresh();
    grid_->setFocus();
    return true;
}

// The price, fixed and limit columns have to stay next to each other, since editableColumn,
// CELLEDIT and the clipboard commands test them as one range from ColPrice to ColUpper.
void FeedstuffGrid::buildColumns() {
    editinggrid::setUp(grid_);
    // Out of stock first: its colours win on odd rows too.
    const ProblemModel* model = &model_;
    // The flag is read from the model whenever the condition is evaluated, so YMSTOKKONT needs
    // only a refresh to recolour a row.
    grid_->addRowColorCondition([model](const ArrayServer&, int recNo) { return !inStockView(*model, recNo); },
                                platform::gridStandardColor(3),
                                options_.stockBackground ? platform::gridStandardColor(6) : QColor());
    grid_->addRowColorCondition([](const ArrayServer&, int recNo) { return recNo % 2 > 0; }, QColor(),
                                QColor(128, 128, 128));

    auto data = [this](const char* field, const QString& line1, const QString& line2, bool editable) {
        platform::GridDataColumn* c =
            grid_->addDataColumn(QString::fromLatin1(field), line1 + QStringLiteral("\r\n") + line2);
        c->editable = editable;
        return c;
    };
    // The condition runs long after this function has returned, so it keeps its own copy of the
    // field name.
    auto starred = [](platform::GridColumn* c, const char* field) {
        const QString name = QString::fromLatin1(field);
        c->colorConditions.append({[name](const ArrayServer& s, int recNo) {
                                       return s.value(recNo, name).toString().trimmed().startsWith(QLatin1Char('*'));
                                   },
                                   platform::gridStandardColor(4), QColor()});
    };
    const QString percent = QStringLiteral(" %");
    platform::GridDataColumn* code = data("YMKOD", QString(), QStringLiteral("Kod"), false);
    code->alignment = platform::GridAlign::Center;
    code->width = 40;
    code->bold = true;
    code->selectable = false;
    platform::GridDataColumn* name = data("YMNAME", QStringLiteral("Yem Maddesi"), QStringLiteral("Adı"), false);
    name->alignment = platform::GridAlign::Left;
    data("YMPRICE", QStringLiteral("Fiyatı,"), unitText_, true);
    data("YMFIX", QStringLiteral("Sabit,"), percent, true);
    data("YMLLIMIT", QStringLiteral("Alt Sınır,"), percent, true);
    data("YMULIMIT", QStringLiteral("Üst Sınır,"), percent, true);
    if (options_.iconColumn) addIconColumn();
    starred(data("YMACOZUM", QStringLiteral("Çözüm,"), percent, false), "YMACOZUM");
    data("YMAZFIAT", QStringLiteral("Azami Fiyat,"), unitText_, false);
    starred(data("YMOCOZUM", QStringLiteral("Ö. Çözüm,"), percent, false), "YMOCOZUM");
    data("YMCFARKI", QStringLiteral("Fark-I,"), percent, false);
    starred(data("YMKCOZUM", QStringLiteral("K. Çözüm,"), percent, false), "YMKCOZUM");
    data("YMKCFARKI", QStringLiteral("Fark-II,"), percent, false);
}

void FeedstuffGrid::addIconColumn() {
    platform::GridComputedColumn* icon = grid_->addComputedColumn(QStringLiteral("YMICON"), QString(), ColIcon);
    icon->captionIcon = YUKOK().icon();
    const ProblemModel* model = &model_;
    // The icon is worked out from the model and the record on request, so it follows a new solve
    // or an edited limit without being stored in any field.
    icon->icon = [model](const ArrayServer& s, int recNo) {
        switch (GETPIX(*model, s, recNo)) {
        case 1: return ASOK().icon();
        case 2: return YUKOK().icon();
        default: return QIcon();
        }
    };
    icon->alignment = platform::GridAlign::Center;
    icon->resizable = false;
    icon->selectable = false;
}

// Shows which bound holds a feedstuff, and only when there is a solve with COPTIMUM "E". 1 means
// the amount equals the fixed value or lower limit, or there is no amount but a maximum price
// above 0; 2 means it equals the upper limit; 0 means no icon. With limits 5 and 20, an amount of
// 20 gives 2, 5 gives 1 and 12 gives 0.
int FeedstuffGrid::GETPIX(const ProblemModel& m, const ArrayServer& s, int recNo) {
    if (m.NSOLVES <= 0 || m.COPTIMUM != QLatin1String("E")) return 0;
    const QString solution = s.value(recNo, QStringLiteral("YMACOZUM")).toString();
    if (isBlankText(solution)) return numberTextValue(s.value(recNo, QStringLiteral("YMAZFIAT")).toString()) > 0 ? 1 : 0;
    const QString fix = s.value(recNo, QStringLiteral("YMFIX")).toString();
    const QString low = s.value(recNo, QStringLiteral("YMLLIMIT")).toString();
    const QString up = s.value(recNo, QStringLiteral("YMULIMIT")).toString();
    // The exact comparisons below work because both sides are read from cell texts by the same
    // function, not taken from raw results of the solve.
    const double sol = numberTextValue(solution);
    // A fixed value decides alone; limits standing beside it are not looked at.
    if (!isBlankText(fix)) return sol == numberTextValue(fix) ? 1 : 0;
    if (!isBlankText(low) && isBlankText(up)) return sol == numberTextValue(low) ? 1 : 0;
    if (isBlankText(low) && !isBlankText(up)) return sol == numberTextValue(up) ? 2 : 0;
    if (!isBlankText(low) && !isBlankText(up)) {
        // The upper limit is tested first, so with equal limits the answer is 2.
        if (sol == numberTextValue(up)) return 2;
        return sol == numberTextValue(low) ? 1 : 0;
    }
    return 0;
}

// ---- typing ---------------------------------------------------------------------------------------

bool FeedstuffGrid::CELLEDIT(platform::GridCellEdit& edit) {
    // Before editing starts, the answer is the row's stock flag, so a feedstuff out of stock is
    // not opened for typing. Before storing, the text is put into its final form in edit.text.
    // dataEdited waits until after the store and commit, when the server already holds the new
    // value.
    ArrayServer* s = grid_->server();
    if (!s) return true;
    if (edit.mode == platform::GridCellEdit::BeforeStart) return inStockView(model_, edit.recNo);
    if (edit.mode == platform::GridCellEdit::AfterStore) {
        s->commit();
        if (edit.column >= ColPrice && edit.column <= ColUpper) owner_.dataEdited();
        return true;
    }
    // An unchanged value passes as it is: it is not formatted again and the owner hears of no
    // edit.
    if (edit.mode != platform::GridCellEdit::BeforeStore || !edit.valueChanged()) return true;
    if (!options_.limitRules) {
        // Formatted only: a fixed value and limits may stand together.
        if (!isBlankText(edit.text) && edit.column >= ColPrice && edit.column <= ColUpper) edit.text = feedstuffCellEntry(edit.text);
        owner_.GIRDEG(true);
        return true;
    }
    const QString t =
        limitcells::typedValueRule(*s, edit.recNo, kLimits, limitCell(edit.column), edit.text, owner_.gridWindow());
    // What is stored is the rule's answer, not the typed text. A blank answer becomes B11(), the
    // same content that CUT and FDELETE leave in a cell.
    edit.text = isBlankText(t) ? B11() : feedstuffCellEntry(t);
    owner_.GIRDEG(true);
    return true;
}

void FeedstuffGrid::EDITCHANGE(platform::GridEditChange& change) {
    if (!grid_->server()) return;
    // Rewriting the text can raise this handler again; the lowered guard keeps such an inner call
    // from filtering a second time.
    if (typingGuard_) {
        typingGuard_ = false;
        change.rewrite(filterTypedText(change.text(), CHGALPHA2));
        typingGuard_ = true;
    }
    // A key the filter refused is no edit.
    if (change.edited()) owner_.GIRDEG(true);
}

// ---- one-cell clipboard ---------------------------------------------------------------------------

bool FeedstuffGrid::editableColumn(int column) const { return column >= ColPrice && column <= ColUpper; }

QString FeedstuffGrid::clipboardField() const {
    return editinggrid::clipboardField(grid_, editableColumn(grid_->currentColumnNo()));
}

void FeedstuffGrid::COPY() { editinggrid::copyCell(grid_, clipboardField()); }

void FeedstuffGrid::CUT() {
    // The cell is emptied only after the copy has succeeded, so a failed copy loses no value. If
    // either step fails, the owner is not told of an edit.
    if (!(editinggrid::copyCell(grid_, clipboardField()) && editinggrid::putCell(grid_, clipboardField(), B11()))) return;
    owner_.GIRDEG(true);
    grid_->refresh();
    owner_.dataEdited();
}

void FeedstuffGrid::FDELETE() {
    // Unlike CUT, this leaves the cell clipboard as it was.
    if (!editinggrid::putCell(grid_, clipboardField(), B11())) return;
    owner_.GIRDEG(true);
    grid_->refresh();
    owner_.dataEdited();
}

void FeedstuffGrid::PASTE() {
    ArrayServer* s = grid_->server();
    const int column = grid_->currentColumnNo();
    if (!s || s->eof() || !editableColumn(column)) return;
    QString& clip = cellClipboard().UCELLCLIP;
    if (isBlankText(clip)) return;
    // What the column would take if it were typed: no sign, no letters, its own decimals.
    const std::optional<QString> c = limitcells::pasteRule(*s, kLimits, limitCell(column), feedstuffCellEntry(CHGALPHA2(clip)),
                                                           clip, owner_.gridWindow());
    // Without a value from the rule the paste is refused: nothing is put into the cell and no edit
    // is reported.
    if (!c) return;
    editinggrid::putCell(grid_, clipboardField(), *c);
    owner_.GIRDEG(true);
    grid_->refresh();
    owner_.dataEdited();
}

// ---- feedstuffs -----------------------------------------------------------------------------------

bool FeedstuffGrid::DODELETE() {
    ArrayServer* s = grid_->server();
    if (!s || s->eof() || !s->deleteCurrent()) return false;
    // Packing at once takes the deleted record out of the numbering, so that grid record n again
    // belongs to entry n - 1 of the lists in display order.
    s->pack();
    return true;
}

// position is the place in the table, recNo the grid record before the deletion; both must be
// found before the row leaves the server. Each list is tested against its own size because some
// may be shorter than AYMGIR.
void FeedstuffGrid::DEL_ACYMGIR_SAT(int position, int recNo) {
    ProblemModel& m = model_;
    if (m.AYMGIR.isEmpty() || position < 0 || position >= m.AYMGIR.size()) return;
    if (options_.keepTableOrder) {
        // Entry n of every list is the same feedstuff, whatever its code.
        m.AYMGIR.removeAt(position);
        if (position < rowCopy_.size()) rowCopy_.removeAt(position);
        if (position < m.AYMNAMES.size()) m.AYMNAMES.removeAt(position);
        if (position < m.AYMSTOK.size()) m.AYMSTOK.removeAt(position);
        if (position < stockCopy_.size()) stockCopy_.removeAt(position);
        if (position < codes_.size()) codes_.removeAt(position);
        m.AYMSTOKVIEW = m.AYMSTOK;
        m.LYMSTOKDEG = true;
        return;
    }
    // The feedstuff's own row, by its place (other rows may share its code): at its table position when
    // AYMGIR stands in table order, else at its grid row.
    const int shown = recNo - 1;
    // restoreTableOrder and writeBack put AYMGIR back in table order while the grid stays sorted,
    // so the same feedstuff can sit at two different indexes.
    const int inModel = tableOrder_ ? position : shown;
    if (inModel >= 0 && inModel < m.AYMGIR.size()) m.AYMGIR.removeAt(inModel);
    if (position < rowCopy_.size()) rowCopy_.removeAt(position);
    if (position < m.AYMNAMES.size()) m.AYMNAMES.removeAt(position);
    if (position < m.AYMSTOK.size()) m.AYMSTOK.removeAt(position);
    if (position < stockCopy_.size()) stockCopy_.removeAt(position);
    if (position < codes_.size()) codes_.removeAt(position);
    if (shown >= 0 && shown < m.AYMSTOKVIEW.size()) m.AYMSTOKVIEW.removeAt(shown);
    if (shown >= 0 && shown < displayOrder_.size()) {
        // Positions behind the deleted one move down by one. Deleting record 3 from the order 3,
        // 1, 0, 2 removes position 0 and leaves 3, 1, 2, which becomes 2, 0, 1.
        displayOrder_.removeAt(shown);
        for (int& p : displayOrder_)
            if (p > position) --p;
    }
    m.LYMSTOKDEG = true;
}

// Acts only when at most one row is left. Display and table order are then the same, so the
// server's rows, with their edits, can go into AYMGIR without any mapping.
void FeedstuffGrid::MATYAZVDCLOSE() {
    ArrayServer* s = grid_->server();
    if (!model_.LDATAOK || !s || s->lastRec() > 1) return;
    QList<YMGIRROW> rows;
    for (const ArrayServer::Row& row : s->rows()) rows.append(feedstuffModelRow(row));
    model_.AYMGIR = rows;
    owner_.MI_ENADISABLE();
}

void FeedstuffGrid::PBSIL() {
    ArrayServer* s = grid_->server();
    if (!s || s->recCount() == 0 || s->eof()) return;
    // The question names the feedstuff it deletes.
    const QString name = s->fieldGet(QStringLiteral("YMNAME")).toString().trimmed();
    if (platform::MessageService::current().show({owner_.gridWindow(), QStringLiteral("Uyarı..."),
                                                  QStringLiteral("Seçili Yem Maddesi Siliniyor!\r\n") + name,
                                                  platform::mb::YesNo | platform::mb::IconQuestion}) !=
        platform::mb::IdYes)
        return;
    const int rec = s->recNo();
    const int column = grid_->currentColumnNo();
    // Taken before the deletion, since the current record and displayOrder_ no longer lead to this
    // feedstuff afterwards.
    const int n = currentMatrixColumn();
    if (n < 0) {
        ERRMESS(owner_.gridWindow(), QStringLiteral("Hata..."), kNotInProblem);
        return;
    }
    grid_->suspendUpdate();
    s->suspendNotifications();
    // The server goes first: if it refuses, the matrix and the model's lists stay as they were.
    // DELMATCOL counts columns from 1, hence n + 1, while DEL_ACYMGIR_SAT takes the position from
    // 0.
    if (DODELETE()) {
        DELMATCOL(model_, n + 1);
        DEL_ACYMGIR_SAT(n, rec);
        MATYAZVDCLOSE();
        owner_.GIRDEG(true);
        owner_.BASDURUM();
        // The cursor goes to the row that moved up into the gap, or to the new last one: after
        // deleting record 5 of 5 it stands on 4.
        s->goTo(std::min(rec, s->lastRec()));
    }
    s->resumeNotifications();
    grid_->setCurrentColumnNo(column);
    grid_->restoreUpdate();
    grid_->refresh();
    grid_->setFocus();
}

// Expects the new feedstuffs at the end of AYMGIR, already with their matrix columns; rows past
// the server's last record are taken as new. They are added unsorted at the end of the grid, so
// their place is the last one in both orders.
void FeedstuffGrid::appendAddedFeedstuffs() {
    ArrayServer* s = grid_->server();
    if (!s) return;
    ProblemModel& m = model_;
    const int first = s->lastRec();
    if (m.AYMGIR.size() <= first) return;
    grid_->suspendUpdate();
    s->suspendNotifications();
    int taken = first;
    for (int i = first; i < m.AYMGIR.size(); ++i) {
        bool appended = false;
        // A refused append is tried up to three times in all. If it still fails the loop ends, so
        // that the rows taken stay one unbroken run from the start.
        for (int attempt = 0; attempt < 3 && !appended; ++attempt) appended = s->append();
        if (!appended) break;
        const ArrayServer::Row row = feedstuffServerRow(m.AYMGIR.at(i));
        for (int pos = 1; pos <= row.size(); ++pos) s->fieldPut(pos, row.at(pos - 1));
        m.AYMSTOK.append(true);
        m.AYMSTOKVIEW.append(true);
        codes_.append(m.AYMGIR.at(i).YMKOD);
        rowCopy_.append(m.AYMGIR.at(i));
        stockCopy_.append(true);
        // codes_ has just grown by this feedstuff, so its last index is the new table position.
        displayOrder_.append(int(codes_.size()) - 1);
        ++taken;
    }
    const bool failed = taken < m.AYMGIR.size();
    if (failed) {
        // The feedstuffs the grid could not take leave the model again, with their matrix columns.
        for (int i = int(m.AYMGIR.size()) - 1; i >= taken; --i) {
            // Runs from the end so that the remaining indexes stay valid. With 13 rows in the
            // model and 11 taken, index 12 goes first and then 11, which are matrix columns 13 and
            // 12.
            DELMATCOL(model_, i + 1);
            m.AYMGIR.removeAt(i);
            if (i < m.AYMNAMES.size()) m.AYMNAMES.removeAt(i);
        }
    }
    if (taken > first) {
        m.LYMSTOKDEG = true;
        owner_.GIRDEG(true);
        owner_.BASDURUM();  // the last solution did not have them
        owner_.MI_ENADISABLE();
    }
    s->resumeNotifications();
    grid_->restoreUpdate();
    grid_->refresh();
    grid_->setFocus();
    // The message waits until notifications and drawing are on again, so the grid behind it
    // already shows the final rows.
    if (failed)
        ERRMESS(owner_.gridWindow(), QStringLiteral("Hata..."),
                QStringLiteral("Yem maddeleri tabloya eklenemedi! Eklenemeyen yem maddeleri çıkarıldı."));
}

void FeedstuffGrid::YMSTOKKONT() {
    ArrayServer* s = grid_->server();
    if (!s || s->recCount() == 0 || s->eof()) return;
    QList<bool>& view = model_.AYMSTOKVIEW;
    const int index = s->recNo() - 1;
    if (index < 0 || index >= view.size()) return;
    // In a sorted grid only the view flag changes here, and AYMSTOK receives it in putRowsInto.
    // With the table order kept, both lists share the index and are set together.
    view[index] = !view[index];
    if (options_.keepTableOrder && index < model_.AYMSTOK.size())
        model_.AYMSTOK[index] = view[index];
    // The commit tells whether the flags differ from those the table held: a flag switched back is no
    // change.
    owner_.GIRDEG(true);
    owner_.dataEdited();  // a feedstuff out of stock (or back) changes what a solve may use
    grid_->refresh();
}

// Gives the column counted from 0, or -1 when there is no current feedstuff or it cannot be
// placed. A -1 from positionOf passes the size comparison and is returned unchanged.
int FeedstuffGrid::currentMatrixColumn() const {
    const ArrayServer* s = grid_->server();
    if (!s || s->eof()) return -1;
    if (options_.keepTableOrder) return s->recNo() - 1 < model_.AYMGIR.size() ? s->recNo() - 1 : -1;
    const int position = positionOf(s->recNo());
    return position < codes_.size() ? position : -1;
}

void FeedstuffGrid::YMBMMUHTGOR() {
    ArrayServer* s = grid_->server();
    if (!s || s->recCount() == 0 || s->eof()) return;
    const int column = currentMatrixColumn();
    if (column < 0) {
        ERRMESS(owner_.gridWindow(), QStringLiteral("Hata..."), kNotInProblem);
        return;
    }
    BM_MUHT_GOR_WIN view(model_, owner_.gridWindow(), column);
    view.exec();
}

// ---- write-back -----------------------------------------------------------------------------------

void FeedstuffGrid::TRICKSERVER() {
    if (ArrayServer* s = grid_->server()) {
        s->skip(0);
        s->notify(10);
    }
}

// The rows come in grid order, which is the table order only when keepTableOrder is set.
QList<YMGIRROW> FeedstuffGrid::gridRows() const {
    QList<YMGIRROW> out;
    if (const ArrayServer* s = grid_->server())
        for (const ArrayServer::Row& row : s->rows()) out.append(feedstuffModelRow(row));
    return out;
}

void FeedstuffGrid::putRowsInto(ProblemModel& m) const {
    if (options_.keepTableOrder) {
        // The stock flags need no copying here because YMSTOKKONT has already set them in AYMSTOK.
        m.AYMGIR = gridRows();
        return;
    }
    const ArrayServer* s = grid_->server();
    const QList<ArrayServer::Row> rows = s ? s->rows() : QList<ArrayServer::Row>{};
    for (int i = 0; i < rows.size(); ++i) {
        const YMGIRROW row = feedstuffModelRow(rows.at(i));
        // Grid row i goes to its table place: with displayOrder_ 3, 1, 0, 2, row 0 is written to
        // entry 3. The stock flag is read by grid row and stored by table position. A row without
        // a place in m is skipped.
        const int t = positionOf(i + 1);
        if (t < 0 || t >= m.AYMGIR.size()) continue;
        m.AYMGIR[t] = row;
        if (t < m.AYMSTOK.size()) m.AYMSTOK[t] = m.AYMSTOKVIEW.value(i, true);
    }
}

// Tells whether rows or stock flags differ from the last kept copy. Each call renews that copy, so
// a second call with no edit in between returns false.
bool FeedstuffGrid::writeBack() {
    ProblemModel& m = model_;
    // What the model holds in table order: the kept copy follows every row the grid adds or deletes.
    const QList<YMGIRROW> before = rowCopy_;
    const QList<bool> stockBefore = stockCopy_;
    const auto changed = [&] { return !sameTableRows(m.AYMGIR, before) || m.AYMSTOK != stockBefore; };
    putRowsInto(m);
    // Only the model's rows are in table order now; the grid, displayOrder_ and AYMSTOKVIEW keep
    // the display order, so the user goes on working in the same view.
    tableOrder_ = true;
    // The rows are in table order again: the kept copy follows, so that a later restore from it never
    // brings back rows older than this write-back.
    YMGIRYED();
    return changed();
}
