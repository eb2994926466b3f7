#include "editing/active_matrix_window.h"

#include <algorithm>
#include <memory>

#include "core/gui/icons.h"
#include "core/gui/numeric_cell_paste.h"
#include "core/problem/macro_link.h"
#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "editing/cell_clipboard.h"
#include "core/text/field_text.h"
#include "core/text/array_functions.h"
#include "core/text/messages.h"
#include "core/text/number_text.h"
#include "editing/choice_dialogs.h"
#include "editing/editing_menus.h"
#include "editing/mbm_wind.h"
#include "editing/nutrient_rows.h"
#include "platform/grid/array_server.h"

using platform::ArrayServer;

namespace {

const QString kZeroMacro = QStringLiteral(
    "Makro besin maddesinin bu yem maddesindeki değeri sıfır veya boş!\n"
    "Bağlı besin maddeleri bu değere göre orantılanamaz. Önce makro besin maddesinin değerini giriniz.");
const QString kTooWide = QStringLiteral(
    "Bağlı besin maddelerinin yeni değerleri hücreye sığmıyor!\nHiçbir değer değiştirilmedi.");

QString fieldOfFeedstuff(int k) { return QStringLiteral("MATYMNAME") + QString::number(k); }

}  // namespace

const QString BAMAT_GIR_WIN::CAPTION = QStringLiteral("Yem Maddesi & Besin Maddesi Matrisi Yazımı");
const QString BAMAT_GIR_WIN::MACROCHOICE = QStringLiteral("Makro BM Seçimi");
const QString BAMAT_GIR_WIN::LINKEDCHOICE = QStringLiteral("Bağlı BM'lerin Seçimi");

BAMAT_GIR_WIN::BAMAT_GIR_WIN(EditingHost& host, QWidget* parent, Unplaced)
    : EditingWindow(host, QStringLiteral("BAMAT_GIR_WIN"), CAPTION, parent) {
    grid_ = new AMAT_BBROWSER(this, this);
    grid_->setObjectName(QStringLiteral("BROWSER"));
    grid_->setCellEditHandler([this](platform::GridCellEdit& e) { return CELLEDIT(e); });
    grid_->setEditChangeHandler([this](platform::GridEditChange& c) { EDITCHANGE(c); });
    grid_->setPasteHandler([this](int, const QString& clipboard) {
        return numericCellPaste(this, clipboard, typingFilter());
    });
    grid_->bindKey(Qt::Key_Delete, [this] { FDELETE(); });
    setWindowIcon(HALICO().icon());
    resize(900, 420);
}

BAMAT_GIR_WIN::BAMAT_GIR_WIN(EditingHost& host, QWidget* parent) : BAMAT_GIR_WIN(host, parent, Unplaced{}) {
    setGrid(grid_, kBottomStrip);
    setMenu(new AMAT_GIRMENU());
    setContextMenu(new AM_CON_MENU());
    POSTINIT();
}

BAMAT_GIR_WIN::~BAMAT_GIR_WIN() = default;

// ---- the grid's rows and columns --------------------------------------------------------------------

QList<platform::FieldSpec> BAMAT_GIR_WIN::matrixFields(int feedstuffs, int nameWidth) {
    QList<platform::FieldSpec> fields{{QStringLiteral("MATFNAMEKOD"), QLatin1Char('N'), 3, 0},
                                      {QStringLiteral("MATFNAMEUNIT"), QLatin1Char('C'), nameWidth, 0}};
    for (int k = 1; k <= feedstuffs; ++k) fields.append({fieldOfFeedstuff(k), QLatin1Char('C'), 11, 0});
    return fields;
}

QString BAMAT_GIR_WIN::nameAndUnit(const QString& name, const QString& unit) {
    const QString u = unit.trimmed();
    return u.isEmpty() ? name.trimmed() : name.trimmed() + QStringLiteral(", ") + u;
}

QString BAMAT_GIR_WIN::feedstuffCaption(const QString& name) {
    QStringList words = STRING2ARRAYUSINGSEPS(name, QStringLiteral(" .,;:"));
    // A word keeps its separator but not the blank after it, so the lines have single blanks.
    for (QString& w : words) w = w.trimmed();
    words.removeAll(QString());
    if (words.size() < 2) return QStringLiteral("\r\n") + name.trimmed();
    const QStringList lines = SPLITARRAYASASTRING(words, 2);
    return lines.value(0).trimmed() + QStringLiteral("\r\n") + lines.value(1).trimmed();
}

QList<int> BAMAT_GIR_WIN::GETAOFDECS(const ProblemModel& m) { return NutrientRows::GETAOFDECS(m); }

int BAMAT_GIR_WIN::feedstuffCount() const {
    ArrayServer* s = grid_->server();
    return s ? s->fieldCount() - 2 : 0;
}

void BAMAT_GIR_WIN::POSTINIT() {
    typingGuard_ = true;
    grid_->clearColumns();  // built again: the problem's rows and feedstuffs may have changed
    const ProblemModel& m = workingProblem();
    const int n = int(m.AYMNAMES.size());
    QList<ArrayServer::Row> rows;
    int longestName = 0;
    for (int j = 0; j < m.AMATRIS.size(); ++j) {
        const QString name = nameAndUnit(m.ABMNAMES.value(j), m.ABMUNITS.value(j));
        longestName = std::max(longestName, int(name.size()));
        ArrayServer::Row row{m.ABMGIR.value(j).BMKOD, name};
        const QStringList& cells = m.AMATRIS.at(j);
        for (int k = 0; k < n; ++k) row.append(cells.value(k));
        rows.append(row);
    }
    if (grid_->use(std::make_unique<ArrayServer>(matrixFields(n, nameFieldWidth(longestName)), rows))) {
        setUpEditingGrid(grid_);
        grid_->addRowColorCondition([](const ArrayServer&, int recNo) { return recNo % 2 > 0; }, QColor(),
                                    platform::gridStandardColor(6));
        platform::GridDataColumn* code = grid_->addDataColumn(QStringLiteral("MATFNAMEKOD"), QStringLiteral("\r\nKod"));
        code->selectable = false;
        code->alignment = platform::GridAlign::Center;
        code->width = 40;
        code->bold = true;
        platform::GridDataColumn* name =
            grid_->addDataColumn(QStringLiteral("MATFNAMEUNIT"), QStringLiteral("\r\nBesin Maddesi"));
        name->selectable = false;
        name->alignment = platform::GridAlign::Left;
        for (int k = 1; k <= n; ++k)
            grid_->addDataColumn(fieldOfFeedstuff(k), feedstuffCaption(m.AYMNAMES.at(k - 1)))->editable = true;
        grid_->applyColumnSettings();
        grid_->fitColumns();
        grid_->setCurrentColumnNo(ColFirstFeedstuff);
        grid_->refresh();
        grid_->setFocus();
    }
    decimals_ = GETAOFDECS(m);
    GIRDEG(false);  // building the grid is no edit
}

int BAMAT_GIR_WIN::decimalsOf(int recNo) const { return decimals_.value(recNo - 1, 4); }

BAMAT_GIR_WIN::TextFilter BAMAT_GIR_WIN::typingFilter() const { return CHGALPHA1; }

QString BAMAT_GIR_WIN::cellEntry(const QString& text, int recNo) const {
    const QString digits = typingFilter()(text);
    return isBlankText(digits) ? B11() : SDAYA3(digits, decimalsOf(recNo));
}

bool BAMAT_GIR_WIN::editableColumn(int column) const {
    return column >= ColFirstFeedstuff && column < ColFirstFeedstuff + feedstuffCount();
}

// ---- typing ---------------------------------------------------------------------------------------

bool BAMAT_GIR_WIN::CELLEDIT(platform::GridCellEdit& edit) {
    ArrayServer* s = grid_->server();
    if (!s) return true;
    if (edit.mode == platform::GridCellEdit::AfterStore) {
        s->commit();
        return true;
    }
    if (edit.mode != platform::GridCellEdit::BeforeStore || !edit.valueChanged() || !editableColumn(edit.column))
        return true;
    // An emptied cell holds blanks, as one cleared with Delete.
    edit.text = cellEntry(edit.text, edit.recNo);
    return true;
}

void BAMAT_GIR_WIN::EDITCHANGE(platform::GridEditChange& change) { filterTyping(change, typingFilter()); }

// ---- one-cell clipboard and navigation --------------------------------------------------------------

void BAMAT_GIR_WIN::COPY() { copyCell(); }

void BAMAT_GIR_WIN::CUT() { cutCell(); }

void BAMAT_GIR_WIN::FDELETE() { clearCell(); }

void BAMAT_GIR_WIN::PASTE() {
    ArrayServer* s = grid_->server();
    const QString& clip = cellClipboard().UCELLCLIP;
    if (clipboardField().isEmpty() || isBlankText(typingFilter()(clip))) return;
    // What the cell would take if the text were typed: the filter, then the row's decimals.
    putCell(cellEntry(clip, s->recNo()));
}

void BAMAT_GIR_WIN::GOTOP() {
    if (ArrayServer* s = grid_->server()) s->goTop();
}

void BAMAT_GIR_WIN::GOBOTTOM() {
    if (ArrayServer* s = grid_->server()) s->goBottom();
}

void BAMAT_GIR_WIN::GONEXT() {
    if (ArrayServer* s = grid_->server(); s && s->orderKeyNo() < s->visibleCount()) s->skip(1);
}

void BAMAT_GIR_WIN::GOPREVIOUS() {
    if (ArrayServer* s = grid_->server(); s && s->orderKeyNo() > 1) s->skip(-1);
}

// ---- macro-nutrient linking -------------------------------------------------------------------------

QStringList BAMAT_GIR_WIN::linkCandidates(const QStringList& rowNames) {
    QStringList names = rowNames;
    names.removeOne(QStringLiteral("AGIRLIK"));
    names.removeIf([](const QString& n) {
        return n.contains(QLatin1Char('/')) || n.endsWith(QLatin1String("_Grp")) || n.endsWith(QLatin1String("_Kmb"));
    });
    return names;
}

std::optional<QString> BAMAT_GIR_WIN::scaledCell(const QString& cell, double oldMacro, double newMacro) {
    const macrolink::ScaledCells scaled =
        macrolink::scaleLinkedCells({{0, cell}}, oldMacro, newMacro, macrolink::EmptyCell::ScaledAsZero);
    if (!scaled.fits()) return std::nullopt;
    return scaled.cells.value(0).text;
}

void BAMAT_GIR_WIN::BMBAGLA() {
    ArrayServer* s = grid_->server();
    const int column = grid_->currentColumnNo();
    if (!s || !editableColumn(column)) return;
    const ProblemModel& m = workingProblem();
    QStringList candidates = macroCandidates(m.ABMNAMES);
    const QString field = fieldOfFeedstuff(column - 2);

    BCHOICE choice(this, nullptr, nullptr, {MACROCHOICE, candidates});
    choice.exec();
    const int chosen = int(choice.NSELECTED());
    if (chosen < 1 || chosen > candidates.size()) return;
    const QString macro = candidates.at(chosen - 1);
    const int macroRec = int(m.ABMNAMES.indexOf(macro)) + 1;
    const QString oldText = s->value(macroRec, field).toString();
    const double oldMacro = numberTextValue(oldText);
    if (oldMacro == 0.0) {
        UYARI(this, kZeroMacro);
        return;
    }

    const std::optional<QString> given =
        askMacroValue(MBM_WIND::promptText(m.AYMNAMES.value(column - 3), macro), oldText);
    if (!given) return;
    const QString newText = *given;
    if (isBlankText(newText) || newText == oldText) return;

    candidates.removeAt(chosen - 1);
    const QList<quint32> ticked = askLinkedNutrients(candidates);
    if (ticked.isEmpty()) return;

    // Every new value is known before the first cell changes; an empty linked cell counts as 0.
    QList<macrolink::LinkedCell> linkedCells;
    for (const quint32 position : ticked) {
        const QString linked = candidates.value(int(position) - 1);
        const int rec = int(m.ABMNAMES.indexOf(linked)) + 1;
        if (linked.isEmpty() || rec < 1) continue;
        linkedCells.append({rec, s->value(rec, field).toString()});
    }
    const macrolink::ScaledCells scaled = macrolink::scaleLinkedCells(
        linkedCells, oldMacro, numberTextValue(newText), macrolink::EmptyCell::ScaledAsZero);
    if (!scaled.fits()) {
        UYARI(this, kTooWide);
        return;
    }

    grid_->suspendUpdate();
    s->suspendNotifications();
    for (const macrolink::LinkedCell& c : scaled.cells) {
        s->goTo(c.key);
        s->fieldPut(field, c.text);
    }
    s->goTo(macroRec);
    s->fieldPut(field, newText);
    s->commit();
    s->resumeNotifications();
    grid_->restoreUpdate();
    grid_->refresh();
    GIRDEG(true);
}

std::optional<QString> BAMAT_GIR_WIN::askMacroValue(const QString& prompt, const QString& oldText) {
    MBM_WIND value(this, prompt, oldText);
    if (value.exec() == 0) return std::nullopt;
    return value.CTXTVAL;
}

QList<quint32> BAMAT_GIR_WIN::askLinkedNutrients(const QStringList& candidates) {
    BMARKTOPBOT marks(this, nullptr, nullptr, {LINKEDCHOICE, candidates});
    marks.exec();
    return marks.ANSELECTED();
}

// ---- commit ---------------------------------------------------------------------------------------

bool BAMAT_GIR_WIN::copyGridToMatrix() {
    QList<QStringList> matrix;
    for (const ArrayServer::Row& row : grid_->server()->rows()) {
        QStringList cells;
        for (const QVariant& cell : AKILL(AKILL(row, 1), 1)) cells.append(cell.toString());
        matrix.append(cells);
    }
    if (sameTableRows(matrix, workingProblem().AMATRIS)) return false;
    workingProblem().AMATRIS = matrix;
    return true;
}

void BAMAT_GIR_WIN::commitMatrix() {
    TRICKSERVER();
    // Cells stored as they stand (a value typed back) leave the matrix unchanged.
    if (copyGridToMatrix()) workingProblem().LMATDEG = true;
    GIRDEG(false);
}

void BAMAT_GIR_WIN::SONKONT2() {
    if (edited() && grid_->server()) commitMatrix();
}

void BAMAT_GIR_WIN::SONKONT() {
    host().setShellCaption(host().CSHELLCAPTION);
    if (edited() && grid_->server()) {
        commitMatrix();
        workingProblem().LDATACHANGED = true;
    }
    if (grid_->server()) grid_->server()->close();
    cellClipboard().UCELLCLIP.clear();
}
