/*
 * Shows the nutrient rows of a problem in a grid and carries out the commands that edit them.
 * Typed and pasted limits pass through the shared limit rules, are formatted with the row's
 * decimals and sit in the grid's server until a step such as writeBack copies them to the model.
 * Commands that add, delete or rename rows run inside changingRows, which silences the grid and
 * chooses the record to land on, while NutrientRows works on the server, the model and decimals_
 * together. Records count from 1 and the lists from 0, hence the n - 1 indexes. build has to come
 * first, as the row commands return at once without a server.
 */
#include "editing/nutrient_grid.h"

#include <QEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

#include "core/gui/icons.h"
#include "core/gui/menu_windows.h"
#include "core/gui/numeric_cell_paste.h"
#include "core/problem/group_combination_rows.h"
#include "editing/cell_clipboard.h"
#include "core/text/field_text.h"
#include "core/text/messages.h"
#include "core/text/number_text.h"
#include "editing/choice_dialogs.h"
#include "editing/editing_frame.h"
#include "editing/group_combination_dialog.h"
#include "editing/limit_cells.h"
#include "editing/problem_views.h"
#include "platform/grid/array_server.h"
#include "platform/message_service.h"

using platform::ArrayServer;

namespace {

// The names stand in the member order of LimitFields: fixed, lower, upper. All three are plain
// strings, so a swapped pair would still compile and apply the rules to the wrong limit.
const limitcells::LimitFields kNutrientLimits{QStringLiteral("BMFIX"), QStringLiteral("BMLLIMIT"), QStringLiteral("BMULIMIT")};

// Translates a grid column into the cell kind the shared limit rules know. A column that is no
// limit becomes Other, whose typed value those rules pass through unchanged.
limitcells::LimitCell nutrientLimitCell(int column) {
    switch (column) {
    case NutrientRows::ColFixed: return limitcells::LimitCell::Fixed;
    case NutrientRows::ColLower: return limitcells::LimitCell::Lower;
    case NutrientRows::ColUpper: return limitcells::LimitCell::Upper;
    default: return limitcells::LimitCell::Other;
    }
}

// Only an explicit Yes counts as consent; whatever else the box answers is taken as no.
bool askNutrientYesNo(QWidget* owner, const QString& text) {
    return platform::MessageService::current().show({owner, QStringLiteral("Uyarı..."), text,
                                                     platform::mb::YesNo | platform::mb::IconQuestion}) ==
           platform::mb::IdYes;
}

// Blanks around the text are ignored, so a right-aligned "  *12.5" counts as marked, while "12.5*"
// does not, since the star has to lead.
bool marked(const ArrayServer& s, int recNo, const QString& field) {
    return s.value(recNo, field).toString().trimmed().startsWith(QLatin1Char('*'));
}

// A grid built before its window had a size opens at its left edge, so that the codes and names of the
// nutrients are in view: the scroll that put the current cell in view of the small grid is taken back
// when the grid first shows. The current cell stays where the build put it.
class LeftEdgeOnShow : public QObject {
public:
    // The filter is a child of the grid and dies with it. The flag is shared with NutrientGrid, so
    // it stays valid whichever of the two goes first.
    LeftEdgeOnShow(platform::DataGrid* grid, std::shared_ptr<bool> armed)
        : QObject(grid), grid_(grid), armed_(std::move(armed)) {
        grid->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Disarms itself on the first show, so hiding and showing the grid again keeps the user's
        // scroll position; a later build of a hidden grid arms it anew.
        if (watched == grid_ && event->type() == QEvent::Show && *armed_) {
            *armed_ = false;
            grid_->horizontalScrollBar()->setValue(grid_->horizontalScrollBar()->minimum());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    platform::DataGrid* grid_;
    std::shared_ptr<bool> armed_;
};

}  // namespace

NutrientGrid::NutrientGrid(ProblemModel& model, GIRDEGBrowser* grid, NutrientGridOwner& owner)
    : model_(model), grid_(grid), owner_(owner) {
    grid_->setObjectName(QStringLiteral("BROWSER"));
    new LeftEdgeOnShow(grid_, leftOnShow_);
    // The handlers keep a bare this, so this object has to live as long as the grid can still
    // deliver edits or keys to it.
    grid_->setCellEditHandler([this](platform::GridCellEdit& e) { return CELLEDIT(e); });
    grid_->setEditChangeHandler([this](platform::GridEditChange& c) { EDITCHANGE(c); });
    useNumericCellPaste(grid_, grid_, CHGALPHA2);
    grid_->bindKey(Qt::Key_Delete, [this] { FDELETE(); });
}

// Each command name is bound to the method that the grid's own keys and callers use, so a menu
// choice and a key press act alike; FDELETE and CLEAR are two names for one action. The handlers
// hold a bare this, as those of the constructor do.
void NutrientGrid::installCommands(gui::MenuChildWindow& window) {
    window.setCommandHandler(QStringLiteral("CUT"), [this] { CUT(); });
    window.setCommandHandler(QStringLiteral("COPY"), [this] { COPY(); });
    window.setCommandHandler(QStringLiteral("PASTE"), [this] { PASTE(); });
    window.setCommandHandler(QStringLiteral("FDELETE"), [this] { FDELETE(); });
    window.setCommandHandler(QStringLiteral("CLEAR"), [this] { FDELETE(); });
    window.setCommandHandler(QStringLiteral("PBSIL"), [this] { PBSIL(); });
    window.setCommandHandler(QStringLiteral("SINBMSIL"), [this] { SINBMSIL(); });
    window.setCommandHandler(QStringLiteral("HYMADKATILIYOR"), [this] { HYMADKATILIYOR(); });
}

// ---- building ---------------------------------------------------------------------------------------

void NutrientGrid::build() {
    typingGuard_ = true;
    grid_->use(NutrientRows::serverOfModel(model_));
    if (grid_->server()) {
        // Columns are created by the first build only. Later builds replace the server and keep
        // the columns.
        if (grid_->columnCountGrid() == 0) buildColumns();
        grid_->applyColumnSettings();
        grid_->fitColumns();
        grid_->setCurrentColumnNo(NutrientRows::ColUnit);
        grid_->refresh();
        grid_->setFocus();
        // The current cell was put in view of a grid that has no size of its own yet.
        if (!grid_->isVisible()) *leftOnShow_ = true;
    }
    // Reloaded with each build, because CELLEDIT and PASTE look up the decimals by record number
    // and a list from earlier rows would format the wrong ones. It also runs when there is no
    // server.
    GETAOFDECS();
}

void NutrientGrid::buildColumns() {
    editinggrid::setUp(grid_);
    grid_->setFrozenColumns(1);
    // Matches the odd records 1, 3, 5 and so on, which gives the rows their alternating look.
    grid_->addRowColorCondition([](const ArrayServer&, int recNo) { return recNo % 2 > 0; }, QColor(),
                                QColor(128, 128, 128));

    auto data = [this](const char* field, const QString& caption, bool editable) {
        platform::GridDataColumn* c = grid_->addDataColumn(QString::fromLatin1(field), caption);
        c->editable = editable;
        return c;
    };
    // A level the solver marked with "*" shows in the marked colour; `by` names the field that decides.
    auto starred = [](platform::GridColumn* c, const char* by) {
        // The field name is captured by value because the condition runs while the grid draws,
        // long after this function has returned.
        const QString field = QString::fromLatin1(by);
        c->colorConditions.append({[field](const ArrayServer& s, int recNo) { return marked(s, recNo, field); },
                                   platform::gridStandardColor(4), QColor()});
    };
    platform::GridDataColumn* code = data("BMKOD", QStringLiteral("\r\nKod"), false);
    code->alignment = platform::GridAlign::Center;
    code->width = 40;
    code->bold = true;
    code->selectable = false;
    data("BMNAME", QStringLiteral("Besin Maddesi\r\nAdı"), false)->alignment = platform::GridAlign::Left;
    data("BMUNIT", QStringLiteral(" \r\nBirim"), false)->alignment = platform::GridAlign::Left;
    data("BMFIX", QStringLiteral(" \r\nSabit"), true);
    data("BMLLIMIT", QStringLiteral("Alt\r\nSınır"), true);
    data("BMULIMIT", QStringLiteral("Üst\r\nSınır"), true);
    if (rules_.limitIcons) {
        // The icon column comes after the three limits, so their column numbers are the same with
        // and without it. The columns added below it do shift by one.
        platform::GridComputedColumn* icon =
            grid_->addComputedColumn(QStringLiteral("BMICON"), QString(), NutrientRows::ColIcon);
        icon->captionIcon = YUKOK().icon();
        // The icon function keeps a pointer to the model and asks GETPIX whenever it is called, so
        // icons follow the current data; the model has to outlive the grid's columns.
        const ProblemModel* model = &model_;
        icon->icon = [model](const ArrayServer& s, int recNo) {
            switch (NutrientRows::GETPIX(*model, s, recNo)) {
            case 1: return ASOK().icon();
            case 2: return YUKOK().icon();
            default: return QIcon();
            }
        };
        icon->iconSize = {16, 16};
        icon->alignment = platform::GridAlign::Center;
        icon->resizable = false;
        icon->selectable = false;
    }
    starred(data("BMACOZUM", QStringLiteral(" \r\nÇözüm"), false), "BMACOZUM");
    // The shadow price takes its colour from the star in BMACOZUM, not from its own text, so both
    // cells of a row are coloured together.
    starred(data("BMSPRICE", QStringLiteral("Gölge\r\nFiyat"), false), "BMACOZUM");
    data("BMKMYYUZ", QStringLiteral("% 100\r\nKM de"), false);
    starred(data("BMOCOZUM", QStringLiteral(" \r\nÖ. Çözüm"), false), "BMOCOZUM");
    data("BMCFARKI", QStringLiteral(" \r\nFark-I"), false);
    starred(data("BMKCOZUM", QStringLiteral(" \r\nK. Çözüm"), false), "BMKCOZUM");
    data("BMKCFARKI", QStringLiteral(" \r\nFark-II"), false);
}

// ---- typing ---------------------------------------------------------------------------------------

bool NutrientGrid::CELLEDIT(platform::GridCellEdit& edit) {
    ArrayServer* s = grid_->server();
    if (!s) return true;
    if (edit.mode == platform::GridCellEdit::AfterStore) {
        s->commit();
        // The owner hears of the edit only after the commit, so whatever it reads from the server
        // already holds the new value.
        if (editableColumn(edit.column)) owner_.dataEdited();
        return true;
    }
    // A cell left with its old value is neither reformatted nor marked as edited.
    if (edit.mode != platform::GridCellEdit::BeforeStore || !edit.valueChanged()) return true;
    const QString t = rules_.crossLimitChecks ? limitcells::typedValueRule(*s, edit.recNo, kNutrientLimits, nutrientLimitCell(edit.column),
                                                                           edit.text, owner_.gridWindow())
                                              : edit.text;
    // An emptied or dropped value is stored as the blank text of B11. Otherwise the row's own
    // decimals apply: record 3 reads decimals_[2], and a record beyond the list falls back to 4.
    edit.text = isBlankText(t) ? B11() : SDAYA3(t, decimals_.value(edit.recNo - 1, 4));
    owner_.GIRDEG(true);
    return true;
}

void NutrientGrid::EDITCHANGE(platform::GridEditChange& change) {
    if (!grid_->server()) return;
    // rewrite changes the text and may bring this handler up again; with the guard down such a
    // nested call skips the filter and cannot recurse without end.
    if (typingGuard_) {
        typingGuard_ = false;
        change.rewrite(filterTypedText(change.text(), CHGALPHA2));
        typingGuard_ = true;
    }
    // A key the filter refused is no edit.
    if (change.edited()) owner_.GIRDEG(true);
}

// ---- one-cell clipboard ---------------------------------------------------------------------------

bool NutrientGrid::editableColumn(int column) const {
    // Relies on the limit columns being numbered without a gap from fixed to upper. A column
    // placed between them would become editable and open to the clipboard as well.
    return column >= NutrientRows::ColFixed && column <= NutrientRows::ColUpper;
}

QString NutrientGrid::clipboardField() const {
    return editinggrid::clipboardField(grid_, editableColumn(grid_->currentColumnNo()));
}

void NutrientGrid::COPY() { editinggrid::copyCell(grid_, clipboardField()); }

void NutrientGrid::CUT() {
    // The copy runs first and the blanking only when it succeeded, so a cell whose value did not
    // reach the clipboard is not emptied.
    if (!(editinggrid::copyCell(grid_, clipboardField()) && editinggrid::putCell(grid_, clipboardField(), B11()))) return;
    owner_.GIRDEG(true);
    grid_->refresh();
    owner_.dataEdited();
}

void NutrientGrid::FDELETE() {
    // The limits of a combination row are not cleared by the Delete key.
    ArrayServer* s = grid_->server();
    if (s && !s->eof() && isCombinationRowName(s->fieldGet(QStringLiteral("BMNAME")).toString().trimmed())) return;
    // When nothing could be put, for instance because the current column takes no clipboard, the
    // edited flag and the solve status stay as they are.
    if (!editinggrid::putCell(grid_, clipboardField(), B11())) return;
    owner_.GIRDEG(true);
    grid_->refresh();
    owner_.dataEdited();
}

void NutrientGrid::PASTE() {
    ArrayServer* s = grid_->server();
    const int column = grid_->currentColumnNo();
    if (!s || s->eof() || !editableColumn(column)) return;
    // Held by reference because pasteRule may blank the clipboard itself.
    QString& clip = cellClipboard().UCELLCLIP;
    // A blank clipboard does nothing; emptying a cell is left to CUT and FDELETE.
    if (isBlankText(clip)) return;
    // What the cell would take if it were typed: no sign, no letters, the row's decimals.
    const QString entry = SDAYA3(CHGALPHA2(clip), decimals_.value(s->recNo() - 1, 4));
    const std::optional<QString> c = rules_.crossLimitChecks
                                         ? limitcells::pasteRule(*s, kNutrientLimits, nutrientLimitCell(column), entry, clip, owner_.gridWindow())
                                         : std::optional<QString>(entry);
    // No value means the paste was refused and the user already told: cell, flag and status stay
    // untouched. A blank text is different, as it goes on and is stored in the cell.
    if (!c) return;
    editinggrid::putCell(grid_, clipboardField(), *c);
    owner_.GIRDEG(true);
    grid_->refresh();
    owner_.dataEdited();
}

// ---- rows -----------------------------------------------------------------------------------------

bool NutrientGrid::rowsAligned(QString* why) const {
    ArrayServer* s = grid_->server();
    if (!s) return true;
    // The check gets a copy of the decimals, so that looking at the rows cannot alter the member.
    QList<int> decimals = decimals_;
    return NutrientRows(model_, *s, decimals).aligned(why);
}

void NutrientGrid::checkRows() const {
#ifndef QT_NO_DEBUG
    QString why;
    // The condition runs first and fills why, which is read only when the assertion fails. With
    // QT_NO_DEBUG the whole check is left out.
    Q_ASSERT_X(rowsAligned(&why), "NutrientGrid", qPrintable(why));
#endif
}

// Copies the rows to the model at once when a deletion leaves one record or none. Going from 3
// records to 2 copies nothing here; going from 2 to 1 does, and then the host recomputes its menu
// state, which follows from the model.
void NutrientGrid::MATYAZVDCLOSE() {
    ArrayServer* s = grid_->server();
    if (!model_.LDATAOK || !s || s->lastRec() > 1) return;
    model_.ABMGIR = NutrientRows::modelRows(*s);
    owner_.MI_ENADISABLE();
}

void NutrientGrid::PBSIL() {
    ArrayServer* s = grid_->server();
    if (!s || s->recCount() == 0 || s->eof()) return;
    // Record, name and code are read before the deletion, since afterwards the server no longer
    // stands on this row.
    const int rec = s->recNo();
    const QString name = s->fieldGet(QStringLiteral("BMNAME")).toString().trimmed();
    const int code = s->fieldGet(QStringLiteral("BMKOD")).toInt();
    if (isReservedRowName(name)) {
        UYARI(owner_.gridWindow(), QStringLiteral("Uyarı..."), name + QStringLiteral(" rezerve değişken. Silmeye çalışmayınız!"));
        return;
    }
    // The question names the row it deletes.
    if (!askNutrientYesNo(owner_.gridWindow(), QStringLiteral("Seçili besin maddesi siliniyor!\r\n") + name)) return;
    // Returning the old number lands on the row that moved up: with 5 rows, deleting row 3 stays
    // on 3, while deleting row 5 is clamped to 4. A deletion that failed returns early and leaves
    // flag and status alone.
    changingRows([&] {
        NutrientRows r = rows();
        if (!r.deleteRecord(rec)) return rec;
        if (code <= 100 || rules_.ratiosOfEveryRow) r.DELLORANASWELL(name);
        MATYAZVDCLOSE();
        rowsChanged();
        owner_.BASDURUM();
        return rec;
    });
}

void NutrientGrid::SINBMSIL() {
    ArrayServer* s = grid_->server();
    if (!s || s->recCount() == 0) return;
    if (!askNutrientYesNo(owner_.gridWindow(), QStringLiteral("Sınır verilmemiş besin maddeleri silinsin mi?"))) return;
    const int rec = s->recNo();
    changingRows([&] {
        rows().deleteUnlimited();
        rowsChanged();
        owner_.BASDURUM();
        MATYAZVDCLOSE();
        // The old number is only a wish, as changingRows limits it to the last record: from record
        // 8 with 5 rows left the cursor goes to 5.
        return rec;
    });
}

bool NutrientGrid::BMOEKLE() {
    const ProblemModel& m = model_;
    if (!grid_->server() || m.ABMNAMES.isEmpty()) return false;
    // A working copy of the names on offer, because the first choice is taken out of it below.
    QStringList candidates = NutrientRows::ratioCandidates(m.ABMNAMES, rules_.ratiosOfEveryRow);
    BCHOICE first(owner_.gridWindow(), nullptr, nullptr, {QStringLiteral("Bölünen Seçimi"), candidates});
    first.exec();
    if (first.NSELECTED() == 0) return false;
    // NSELECTED counts from 1, with 0 for no choice. takeAt removes the numerator's entry, so the
    // second list no longer offers it and its positions match the shortened list.
    const QString numerator = candidates.takeAt(first.NSELECTED() - 1);
    BCHOICE second(owner_.gridWindow(), nullptr, nullptr, {QStringLiteral("Bölen Seçimi"), candidates});
    second.exec();
    if (second.NSELECTED() == 0) return false;
    const QString denominator = candidates.at(second.NSELECTED() - 1);
    // The existing ratio is looked for under the name GETNTRUNCATED forms from both parts, so two
    // pairs that shorten to the same name count as one ratio.
    if (!rules_.ratiosOfEveryRow && m.ABMNAMES.contains(NutrientRows::GETNTRUNCATED(numerator, denominator))) {
        UYARI(owner_.gridWindow(), QStringLiteral("Oran mevcut..!"));
        return false;
    }
    // Declared outside because the work has to return a record number. The 0 it returns leaves the
    // cursor where the appending put it.
    bool added = false;
    changingRows([&] {
        added = rows().appendRatioRow(numerator, denominator);
        if (added) rowsChanged();
        return 0;
    });
    return added;
}

void NutrientGrid::GRPKOMEKLE() {
    ArrayServer* s = grid_->server();
    if (!s) return;
    const std::unique_ptr<GRP_KMB_WIND> dialog = groupDialog({QStringLiteral("E"), s->recNo(), s->recCount()});
    dialog->exec();
    // A confirmed dialog in which nothing was changed is treated like a cancelled one.
    if (dialog->RESULT() != 1 || !dialog->LGK_DEG()) return;
    changingRows([&] {
        if (ADDGKTOMATRIX(dialog->SGK_NAME(), dialog->ADATA())) {
            rowsChanged();
            owner_.BASDURUM();
        }
        return 0;
    });
    // Has to follow changingRows, which puts the former column back at its end.
    grid_->setCurrentColumnNo(NutrientRows::ColUnit);
}

// The parameter hides the member function rows(), hence the explicit this. The caller has to wrap
// the call in changingRows and report the change, since neither happens here.
bool NutrientGrid::ADDGKTOMATRIX(const QString& name, const QList<QVariantList>& rows) {
    // The row, its name, unit, decimals and matrix row go in together.
    return this->rows().appendDerivedRow(name, DERIVEDPERCENTUNIT, coefficientRowCells(model_, rows));
}

void NutrientGrid::GRPKOMDEG() {
    ArrayServer* s = grid_->server();
    if (!s || s->recCount() == 0 || s->eof()) return;
    const int n = s->recNo();
    const QString name = s->fieldGet(QStringLiteral("BMNAME")).toString().trimmed();
    const QString suffix = groupCombinationSuffix(name);
    if (suffix.isEmpty()) {
        UYARI(owner_.gridWindow(), QStringLiteral("Uyarı..."), QStringLiteral("Seçilen kayıt grup/kombinasyon değil!"));
        return;
    }
    const std::unique_ptr<GRP_KMB_WIND> dialog =
        groupDialog({QStringLiteral("D"), n, s->recCount(), suffix, name.chopped(4)});
    dialog->exec();
    if (dialog->RESULT() != 1 || !dialog->LGK_DEG()) return;
    changingRows([&] {
        // Code, limits and decimals stay; name, unit and coefficients follow the dialog.
        ProblemModel& m = model_;
        // A blank row serves to bring name and unit into the form the table fields use. The server
        // and ABMGIR take these, while ABMNAMES and ABMUNITS take the plain texts.
        const BMGIRROW renamed = BMGIRROW::blank(0, dialog->SGK_NAME(), DERIVEDPERCENTUNIT);
        // fieldPut writes to the current record, so the server is put back on row n after the
        // dialog.
        s->goTo(n);
        s->fieldPut(QStringLiteral("BMNAME"), renamed.BMNAME);
        s->fieldPut(QStringLiteral("BMUNIT"), renamed.BMUNIT);
        s->commit();
        // Row n of the grid is entry n - 1 of each list. This holds only while grid and model
        // lists are in the same order, which rowsAligned checks.
        m.ABMGIR[n - 1].BMNAME = renamed.BMNAME;
        m.ABMGIR[n - 1].BMUNIT = renamed.BMUNIT;
        m.ABMNAMES[n - 1] = dialog->SGK_NAME();
        m.ABMUNITS[n - 1] = DERIVEDPERCENTUNIT;
        m.LBMDEG = true;
        DEGGKTOMATRIX(n, dialog->ADATA());
        rowsChanged();
        owner_.BASDURUM();
        return n;
    });
}

// The caller owns the dialog, and the unique_ptr deletes it before its parent window would. Both
// callers use the result without a test, so an installed maker has to return a dialog.
std::unique_ptr<GRP_KMB_WIND> NutrientGrid::groupDialog(const QVariantList& parameters) {
    if (groupDialog_) return groupDialog_(owner_.gridWindow(), parameters);
    return std::make_unique<GRP_KMB_WIND>(model_, owner_.gridWindow(), nullptr, nullptr, parameters);
}

void NutrientGrid::DEGGKTOMATRIX(int n, const QList<QVariantList>& rows) { overwriteCoefficientRow(model_, n, rows); }

void NutrientGrid::HYMADKATILIYOR() {
    ArrayServer* s = grid_->server();
    if (!s || s->recCount() == 0 || s->eof()) return;
    // The view explains the result of a solve, so it needs at least one; the row's kind is checked
    // only after that.
    if (model_.NSOLVES == 0) {
        UYARI(owner_.gridWindow(), QStringLiteral("Uyarı..."), QStringLiteral("Henüz çözüm yapılmadı!"));
        return;
    }
    const QString name = s->fieldGet(QStringLiteral("BMNAME")).toString().trimmed();
    if (isDerivedRowName(name)) {
        UYARI(owner_.gridWindow(), QStringLiteral("Uyarı..."),
              QStringLiteral("Oran, Grup veya Kombinasyon'u seçtiniz!\r\n\r\nBu kontrolü gerçek besin maddeleri ile yapınız..."));
        return;
    }
    QString level = s->fieldGet(QStringLiteral("BMACOZUM")).toString();
    HYM_KATILIYOR_WIN view(model_, owner_.gridWindow(), name, level, owner_.feedstuffColumnCodes(), contributionLook_);
    view.exec();
}

// ---- results and write-back -----------------------------------------------------------------------

void NutrientGrid::ADDSOLUTION(bool focus) {
    ArrayServer* s = grid_->server();
    if (!s) return;
    const int rec = s->recNo();
    bool dryMatter = true;
    // Results are no user edit, so neither the edited flag nor the status is touched here. The
    // cursor returns to the record it stood on.
    changingRows(
        [&] {
            dryMatter = rows().ADDSOLUTION();
            return rec;
        },
        focus);
    // The note waits until changingRows has put the grid back in order; the results that could be
    // filled in stay in the rows.
    if (!dryMatter) owner_.statusNote(QStringLiteral("BM girişinde KM yok, 'KM deki miktarlar' hesaplanamaz!"));
}


int NutrientGrid::appendAddedNutrients(bool* failed) {
    if (!grid_->server()) return 0;
    int taken = 0;
    changingRows([&] {
        taken = rows().appendAddedNutrients(failed);
        return 0;
    });
    // The owner is told after the grid is restored, and only when at least one row was taken.
    if (taken > 0) owner_.rowsChanged();
    return taken;
}

void NutrientGrid::rowsChanged() {
    owner_.GIRDEG(true);
    owner_.rowsChanged();
}

void NutrientGrid::TRICKSERVER() {
    if (ArrayServer* s = grid_->server()) {
        s->skip(0);
        s->notify(10);
    }
}

void NutrientGrid::putRowsInto(ProblemModel& m) const {
    // Without a server m keeps the rows it has and is not emptied.
    if (grid_->server()) m.ABMGIR = NutrientRows::modelRows(*grid_->server());
}

bool NutrientGrid::writeBack() {
    if (!grid_->server()) return false;
    QList<BMGIRROW> rows = NutrientRows::modelRows(*grid_->server());
    // Compared before storing, so that the answer tells a real change from a plain pass through. A
    // false therefore means equal rows or no server.
    if (sameTableRows(rows, model_.ABMGIR)) return false;
    model_.ABMGIR = std::move(rows);
    return true;
}
