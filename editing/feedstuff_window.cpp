#include "editing/feedstuff_window.h"

#include <QLineEdit>

#include <algorithm>
#include <memory>

#include "core/array_functions.h"
#include "core/gui/icons.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/program_state.h"
#include "editing/add_feedstuff_dialog.h"
#include "editing/editing_menus.h"
#include "editing/limit_cells.h"
#include "editing/problem_views.h"
#include "platform/grid/array_server.h"
#include "platform/message_service.h"

using platform::ArrayServer;

namespace {

const limitcells::LimitFields kLimits{QStringLiteral("YMFIX"), QStringLiteral("YMLLIMIT"), QStringLiteral("YMULIMIT")};

bool blank(const QString& text) { return limitcells::isBlank(text); }

// Sort value of a result text: empty and "*"-marked texts count 0.
double sortValue(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char('*'))) return 0.0;
    return numberTextValue(t);
}

// The formatted entry of a price or limit cell.
QString cellEntry(const QString& text) { return SDAYA2(text, 3, 3); }

ArrayServer::Row serverRow(const YMGIRROW& row) {
    ArrayServer::Row out{row.YMKOD};
    for (int e = 2; e <= YMGIRROW::ELEMENTS; ++e) out.append(row.text(e));
    return out;
}

YMGIRROW modelRow(const ArrayServer::Row& row) {
    YMGIRROW out;
    out.YMKOD = row.value(0).toInt();
    for (int e = 2; e <= YMGIRROW::ELEMENTS; ++e) out.setText(e, row.value(e - 1).toString());
    return out;
}

limitcells::LimitCell limitCell(int column) {
    switch (column) {
    case BYM_GIR_WIN::ColFixed: return limitcells::LimitCell::Fixed;
    case BYM_GIR_WIN::ColLower: return limitcells::LimitCell::Lower;
    case BYM_GIR_WIN::ColUpper: return limitcells::LimitCell::Upper;
    default: return limitcells::LimitCell::Other;
    }
}

bool inStockView(int recNo) { return problemModel().AYMSTOKVIEW.value(recNo - 1, true); }

}  // namespace

const QString BYM_GIR_WIN::CAPTION = QStringLiteral("Yem Maddesi Verileri Giriş");

BYM_GIR_WIN::BYM_GIR_WIN(EditingHost& host, QWidget* parent)
    : EditingFrame(host, QStringLiteral("BYM_GIR_WIN"), CAPTION, parent) {
    grid_ = new YM_BBROWSER(this, this, this);
    grid_->setObjectName(QStringLiteral("BROWSER"));
    grid_->setCellEditHandler([this](platform::GridCellEdit& e) { return CELLEDIT(e); });
    grid_->setEditChangeHandler([this](platform::GridEditChange& c) { EDITCHANGE(c); });
    grid_->bindKey(Qt::Key_Delete, [this] { FDELETE(); });
    setGrid(grid_);
    setMenu(new YM_GIRMENU());
    setContextMenu(new YM_CONT_MENU());
    setWindowIcon(ICON_DEPENSE().icon());
    POSTINIT();
}

BYM_GIR_WIN::~BYM_GIR_WIN() = default;

QList<platform::FieldSpec> BYM_GIR_WIN::GETSTRUCTYMGIR() {
    QList<platform::FieldSpec> fields{{QStringLiteral("YMKOD"), QLatin1Char('N'), 3, 0},
                                      {QStringLiteral("YMNAME"), QLatin1Char('C'), 25, 0}};
    for (int e = 3; e <= YMGIRROW::ELEMENTS; ++e) fields.append({YMGIRROW::elementName(e), QLatin1Char('C'), 11, 0});
    return fields;
}

// ---- building ---------------------------------------------------------------------------------------

void BYM_GIR_WIN::YMGIRYED() {
    rowCopy_ = problemModel().AYMGIR;
    codes_.clear();
    for (const YMGIRROW& row : rowCopy_) codes_.append(row.YMKOD);
}

void BYM_GIR_WIN::SORTYMGIR() {
    ProblemModel& m = problemModel();
    QString (*key)(const YMGIRROW&) = nullptr;
    if (m.NSOLVES != 0)
        key = [](const YMGIRROW& r) { return r.YMACOZUM; };
    else if (m.LYMSAVEDSOL)
        key = [](const YMGIRROW& r) { return r.YMKCOZUM; };
    if (key)
        std::stable_sort(m.AYMGIR.begin(), m.AYMGIR.end(),
                         [key](const YMGIRROW& x, const YMGIRROW& y) { return sortValue(key(x)) > sortValue(key(y)); });
    m.AYMSTOKVIEW.clear();
    for (const YMGIRROW& row : m.AYMGIR) {
        const int p = codes_.indexOf(row.YMKOD);
        m.AYMSTOKVIEW.append(p >= 0 ? m.AYMSTOK.value(p, true) : true);
    }
}

void BYM_GIR_WIN::POSTINIT(bool keepCopy) {
    ProblemModel& m = problemModel();
    unitText_ = m.APARMS.value(2).trimmed() + QLatin1Char('/') + m.APARMS.value(3).trimmed();
    typingGuard_ = true;
    if (m.NSOLVES > 0) COZDURUM();
    if (m.NSOLVES == 0 || !keepCopy) {
        YMGIRYED();
        SORTYMGIR();
    }
    if (m.LDATAOK && menu()) menu()->ENABLEITEM(editingmenu::kYmSolve);
    MALIYETVEFARKLARI();

    QList<ArrayServer::Row> rows;
    for (const YMGIRROW& row : m.AYMGIR) rows.append(serverRow(row));
    grid_->use(std::make_unique<ArrayServer>(GETSTRUCTYMGIR(), rows));
    if (!grid_->server()) return;
    if (grid_->columnCountGrid() == 0) buildColumns();
    const QString priceCaption = QStringLiteral("Fiyatı,\r\n") + unitText_;
    grid_->gridColumn(ColPrice)->caption = priceCaption;
    grid_->openColumn(QStringLiteral("YMAZFIAT"))->caption = QStringLiteral("Azami Fiyat,\r\n") + unitText_;
    grid_->applyColumnSettings();
    grid_->fitColumns();
    grid_->setCurrentColumnNo(ColPrice);
    grid_->refresh();
    grid_->setFocus();
}

void BYM_GIR_WIN::buildColumns() {
    setUpEditingGrid(grid_);
    // Out of stock first: its colours win on odd rows too.
    grid_->addRowColorCondition([](const ArrayServer&, int recNo) { return !inStockView(recNo); },
                                platform::gridStandardColor(3), platform::gridStandardColor(6));
    grid_->addRowColorCondition([](const ArrayServer&, int recNo) { return recNo % 2 > 0; }, QColor(),
                                QColor(128, 128, 128));

    auto data = [this](const char* field, const QString& line1, const QString& line2, bool editable) {
        platform::GridDataColumn* c =
            grid_->addDataColumn(QString::fromLatin1(field), line1 + QStringLiteral("\r\n") + line2);
        c->editable = editable;
        return c;
    };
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
    platform::GridComputedColumn* icon = grid_->addComputedColumn(QStringLiteral("YMICON"), QString(), ColIcon);
    icon->captionIcon = YUKOK().icon();
    icon->icon = [](const ArrayServer& s, int recNo) {
        switch (GETPIX(s, recNo)) {
        case 1: return ASOK().icon();
        case 2: return YUKOK().icon();
        default: return QIcon();
        }
    };
    icon->alignment = platform::GridAlign::Center;
    icon->resizable = false;
    icon->selectable = false;
    starred(data("YMACOZUM", QStringLiteral("Çözüm,"), percent, false), "YMACOZUM");
    data("YMAZFIAT", QStringLiteral("Azami Fiyat,"), unitText_, false);
    starred(data("YMOCOZUM", QStringLiteral("Ö. Çözüm,"), percent, false), "YMOCOZUM");
    data("YMCFARKI", QStringLiteral("Fark-I,"), percent, false);
    starred(data("YMKCOZUM", QStringLiteral("K. Çözüm,"), percent, false), "YMKCOZUM");
    data("YMKCFARKI", QStringLiteral("Fark-II,"), percent, false);
}

int BYM_GIR_WIN::GETPIX(const ArrayServer& s, int recNo) {
    const ProblemModel& m = problemModel();
    if (m.NSOLVES <= 0 || m.COPTIMUM != QLatin1String("E")) return 0;
    const QString solution = s.value(recNo, QStringLiteral("YMACOZUM")).toString();
    if (blank(solution)) return numberTextValue(s.value(recNo, QStringLiteral("YMAZFIAT")).toString()) > 0 ? 1 : 0;
    const QString fix = s.value(recNo, QStringLiteral("YMFIX")).toString();
    const QString low = s.value(recNo, QStringLiteral("YMLLIMIT")).toString();
    const QString up = s.value(recNo, QStringLiteral("YMULIMIT")).toString();
    const double sol = numberTextValue(solution);
    if (!blank(fix)) return sol == numberTextValue(fix) ? 1 : 0;
    if (!blank(low) && blank(up)) return sol == numberTextValue(low) ? 1 : 0;
    if (blank(low) && !blank(up)) return sol == numberTextValue(up) ? 2 : 0;
    if (!blank(low) && !blank(up)) {
        if (sol == numberTextValue(up)) return 2;
        return sol == numberTextValue(low) ? 1 : 0;
    }
    return 0;
}

// ---- typing ---------------------------------------------------------------------------------------

bool BYM_GIR_WIN::CELLEDIT(platform::GridCellEdit& edit) {
    ArrayServer* s = grid_->server();
    if (!s) return true;
    if (edit.mode == platform::GridCellEdit::BeforeStart) return inStockView(edit.recNo);
    if (edit.mode == platform::GridCellEdit::AfterStore) {
        s->commit();
        if (edit.column >= ColPrice && edit.column <= ColUpper) BASDURUM();
        return true;
    }
    if (edit.mode != platform::GridCellEdit::BeforeStore || !edit.valueChanged()) return true;
    const QString t = limitcells::typedValueRule(*s, edit.recNo, kLimits, limitCell(edit.column), edit.text, this);
    edit.text = blank(t) ? B11() : cellEntry(t);
    GIRDEG(true);
    return true;
}

void BYM_GIR_WIN::EDITCHANGE(platform::GridEditChange& change) { filterTyping(change, CHGALPHA2); }

// ---- one-cell clipboard ---------------------------------------------------------------------------

bool BYM_GIR_WIN::editableColumn(int column) const { return column >= ColPrice && column <= ColUpper; }

void BYM_GIR_WIN::COPY() { copyCell(); }

void BYM_GIR_WIN::CUT() {
    if (cutCell()) BASDURUM();
}

void BYM_GIR_WIN::FDELETE() {
    if (clearCell()) BASDURUM();
}

void BYM_GIR_WIN::PASTE() {
    if (clipboardField().isEmpty()) return;
    ArrayServer* s = grid_->server();
    const int column = grid_->currentColumnNo();
    QString& clip = programState().UCELLCLIP;
    if (blank(clip)) return;
    // What the column would take if it were typed: no sign, no letters, its own decimals.
    const std::optional<QString> c =
        limitcells::pasteRule(*s, kLimits, limitCell(column), cellEntry(CHGALPHA2(clip)), clip, this);
    if (!c) return;
    putCell(*c);
    BASDURUM();
}

// ---- feedstuffs -----------------------------------------------------------------------------------

bool BYM_GIR_WIN::DODELETE() {
    ArrayServer* s = grid_->server();
    if (!s || s->eof() || !s->deleteCurrent()) return false;
    s->pack();
    return true;
}

void BYM_GIR_WIN::DEL_ACYMGIR_SAT(int position, int recNo) {
    ProblemModel& m = problemModel();
    if (m.AYMGIR.isEmpty() || position < 0 || position >= m.AYMGIR.size()) return;
    const int code = codes_.value(position);
    m.AYMGIR.removeIf([code](const YMGIRROW& r) { return r.YMKOD == code; });
    rowCopy_.removeIf([code](const YMGIRROW& r) { return r.YMKOD == code; });
    if (position < m.AYMNAMES.size()) m.AYMNAMES.removeAt(position);
    if (position < m.AYMSTOK.size()) m.AYMSTOK.removeAt(position);
    codes_.removeAt(position);
    if (recNo >= 1 && recNo <= m.AYMSTOKVIEW.size()) m.AYMSTOKVIEW.removeAt(recNo - 1);
    m.LYMSTOKDEG = true;
}

void BYM_GIR_WIN::MATYAZVDCLOSE() {
    ArrayServer* s = grid_->server();
    if (!problemModel().LDATAOK || !s || s->lastRec() > 1) return;
    QList<YMGIRROW> rows;
    for (const ArrayServer::Row& row : s->rows()) rows.append(modelRow(row));
    problemModel().AYMGIR = rows;
    host().MI_ENADISABLE();
}

void BYM_GIR_WIN::PBSIL() {
    ArrayServer* s = grid_->server();
    if (!s || s->recCount() == 0 || s->eof()) return;
    if (platform::MessageService::current().show({this, QStringLiteral("Uyarı..."),
                                                  QStringLiteral("Seçili Yem Maddesi Siliniyor!"),
                                                  platform::mb::YesNo | platform::mb::IconQuestion}) !=
        platform::mb::IdYes)
        return;
    const int rec = s->recNo();
    const int column = grid_->currentColumnNo();
    // The matrix column is found through the code, not the name: names may repeat or be cut.
    const int n = codes_.indexOf(s->fieldGet(QStringLiteral("YMKOD")).toInt());
    if (n < 0) {
        ERRMESS(this, QStringLiteral("Hata..."), QStringLiteral("Seçili yem maddesi problemde bulunamadı!"));
        return;
    }
    grid_->suspendUpdate();
    s->suspendNotifications();
    if (DODELETE()) {
        DELMATCOL(n + 1);
        DEL_ACYMGIR_SAT(n, rec);
        MATYAZVDCLOSE();
        GIRDEG(true);
        BASDURUM();
        s->goTo(std::min(rec, s->lastRec()));
    }
    s->resumeNotifications();
    grid_->setCurrentColumnNo(column);
    grid_->restoreUpdate();
    grid_->refresh();
    grid_->setFocus();
}

void BYM_GIR_WIN::appendAddedFeedstuffs() {
    ArrayServer* s = grid_->server();
    if (!s) return;
    ProblemModel& m = problemModel();
    const int first = s->lastRec();
    if (m.AYMGIR.size() <= first) return;
    grid_->suspendUpdate();
    s->suspendNotifications();
    int taken = first;
    for (int i = first; i < m.AYMGIR.size(); ++i) {
        bool appended = false;
        for (int attempt = 0; attempt < 3 && !appended; ++attempt) appended = s->append();
        if (!appended) break;
        const ArrayServer::Row row = serverRow(m.AYMGIR.at(i));
        for (int pos = 1; pos <= row.size(); ++pos) s->fieldPut(pos, row.at(pos - 1));
        m.AYMSTOK.append(true);
        m.AYMSTOKVIEW.append(true);
        codes_.append(m.AYMGIR.at(i).YMKOD);
        rowCopy_.append(m.AYMGIR.at(i));
        ++taken;
    }
    const bool failed = taken < m.AYMGIR.size();
    if (failed) {
        // The feedstuffs the grid could not take leave the model again, with their matrix columns.
        for (int i = int(m.AYMGIR.size()) - 1; i >= taken; --i) {
            DELMATCOL(i + 1);
            m.AYMGIR.removeAt(i);
            if (i < m.AYMNAMES.size()) m.AYMNAMES.removeAt(i);
        }
    }
    if (taken > first) {
        m.LYMSTOKDEG = true;
        GIRDEG(true);
        host().MI_ENADISABLE();
    }
    s->resumeNotifications();
    grid_->restoreUpdate();
    grid_->refresh();
    grid_->setFocus();
    if (failed)
        ERRMESS(this, QStringLiteral("Hata..."),
                QStringLiteral("Yem maddeleri tabloya eklenemedi! Eklenemeyen yem maddeleri çıkarıldı."));
}

void BYM_GIR_WIN::YEMMADEKLE() {
    DATADLGSENSITIVESEARCH dialog(this);
    dialog.exec();
    if (dialog.NRESULT == 1) appendAddedFeedstuffs();
}

void BYM_GIR_WIN::YMSTOKKONT() {
    ArrayServer* s = grid_->server();
    if (!s || s->recCount() == 0 || s->eof()) return;
    QList<bool>& view = problemModel().AYMSTOKVIEW;
    const int index = s->recNo() - 1;
    if (index < 0 || index >= view.size()) return;
    view[index] = !view[index];
    problemModel().LYMSTOKDEG = true;
    GIRDEG(true);
    grid_->refresh();
}

void BYM_GIR_WIN::YMBMMUHTGOR() {
    ArrayServer* s = grid_->server();
    if (!s || s->recCount() == 0 || s->eof()) return;
    BM_MUHT_GOR_WIN view(this, s->fieldGet(QStringLiteral("YMNAME")).toString().trimmed());
    view.exec();
}

// ---- commit ---------------------------------------------------------------------------------------

void BYM_GIR_WIN::commitRows() {
    ProblemModel& m = problemModel();
    if (!edited()) {
        m.AYMGIR = rowCopy_;
        return;
    }
    const QList<ArrayServer::Row> rows = grid_->server() ? grid_->server()->rows() : QList<ArrayServer::Row>{};
    for (int i = 0; i < rows.size(); ++i) {
        const YMGIRROW row = modelRow(rows.at(i));
        const int t = codes_.indexOf(row.YMKOD);
        if (t < 0 || t >= m.AYMGIR.size()) continue;
        m.AYMGIR[t] = row;
        if (t < m.AYMSTOK.size()) m.AYMSTOK[t] = m.AYMSTOKVIEW.value(i, true);
    }
    m.LYMDEG = true;
    GIRDEG(false);
}

void BYM_GIR_WIN::SONKONT2() {
    TRICKSERVER();
    commitRows();
}

void BYM_GIR_WIN::SONKONT() {
    host().setShellCaption(programState().CSHELLCAPTION);
    TRICKSERVER();
    const bool wasEdited = edited();
    commitRows();
    if (wasEdited) {
        problemModel().LDATACHANGED = true;
        host().MI_ENADISABLE();
    }
    if (grid_->server()) grid_->server()->close();
    programState().UCELLCLIP.clear();
}

void BYM_GIR_WIN::afterSolve() {
    YMGIRYED();
    SORTYMGIR();
    POSTINIT(true);
}
