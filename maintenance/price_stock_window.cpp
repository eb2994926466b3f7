/*
 * Edits a private copy of the matrix's price and stock rows in a grid and hands that copy back
 * only when it was changed and kept. The constructor builds the controls, then POSTINIT fills the
 * grid and places the cursor. Typing passes through EDITCHANGE and finished cells through
 * CELLEDIT, while the two stock buttons write the rows directly; these roads meet in changed_. The
 * closing roads first commit the open editor, then run DOKAYDET or DOIPTAL, which settle result_
 * and handed_ and close the server, and finish() ends the dialog last.
 */
#include "maintenance/price_stock_window.h"

#include <QPushButton>

#include "controls/icon_push_button.h"
#include "core/text/messages.h"
#include "core/gui/icons.h"
#include "core/gui/numeric_cell_paste.h"
#include "core/problem/problem_model.h"
#include "core/text/number_text.h"
#include "maintenance/editor_tables.h"
#include "maintenance/matrix_tools.h"
#include "platform/dialog_units.h"
#include "platform/grid/array_server.h"
#include "platform/message_service.h"

namespace {

// Column numbers count from 1 in the order POSTINIT adds the columns: KOD 1, YM_ADI 2, FIATI 3. A
// column added before FIATI would need this number changed, as CELLEDIT recognises prices by it.
constexpr int kPriceColumn = 3;
const QString kStock = QStringLiteral("STOKDA");

}  // namespace

const QString FIAT_STOK_YAZ_WIN::CAPTION = QStringLiteral("Referans Matris Fiyat-Stok Durumu Yazımı");
const QString FIAT_STOK_YAZ_WIN::QUESTION =
    QStringLiteral("Yem maddesi fiyat-stok bilgileri değişti.\n\nKaydetmek istiyor musunuz?");

FIAT_STOK_YAZ_WIN::FIAT_STOK_YAZ_WIN(QWidget* owner, std::nullptr_t, const platform::ArrayServer* rows, int recNo)
    : QDialog(owner) {
    // build() comes first because POSTINIT uses grid_ and buttons_ without a check.
    build();
    POSTINIT(rows, recNo);
}

FIAT_STOK_YAZ_WIN::~FIAT_STOK_YAZ_WIN() = default;

// Null until build() has made the grid, so the methods that can run early or late test the result.
platform::ArrayServer* FIAT_STOK_YAZ_WIN::server() const { return grid_ ? grid_->server() : nullptr; }

void FIAT_STOK_YAZ_WIN::build() {
    setObjectName(QStringLiteral("FIAT_STOK_YAZ_WIN"));
    setWindowTitle(CAPTION);
    setWindowIcon(PMB_MAIN().icon());
    setModal(true);
    const platform::DialogUnits du;

    grid_ = new FSTOK_BBROWSER(this, this);
    grid_->setObjectName(QStringLiteral("BROWSER"));
    grid_->setGeometry(du.rect(4, 3, 228, 259));
    grid_->setCellEditHandler([this](platform::GridCellEdit& e) { return CELLEDIT(e); });
    grid_->setEditChangeHandler([this](platform::GridEditChange& c) { EDITCHANGE(c); });
    // Pasting gets the same character set that EDITCHANGE applies to typing, so the two ways into
    // a price cell must be changed together.
    useNumericCellPaste(grid_, this, CHGALPHA2);

    buttons_ = maintenance::makeEditorButtons(this,
                                              {{"PBHSEC", 4, HEPSEC(), "Hepsi hepsi stokda var"},
                                               {"PBHKALDIR", 32, HEPKAL(), "Hiçbirisi stokda yok"},
                                               {"PBKAYDET", 180, PVNOK2(), "Kaydet"},
                                               {"PBIPTAL", 208, PVNIPTAL2(), "İptal"}},
                                              265);
    // With 24 units of width the last button ends at 208 + 24 = 232, which is the grid's right
    // edge (4 + 228).
    for (ICONPUSHBUTTON* b : std::as_const(buttons_)) b->resize(du.size(24, 23));
    connect(button(QStringLiteral("PBHSEC")), &QPushButton::clicked, this, &FIAT_STOK_YAZ_WIN::PBHSEC);
    connect(button(QStringLiteral("PBHKALDIR")), &QPushButton::clicked, this, &FIAT_STOK_YAZ_WIN::PBHKALDIR);
    connect(button(QStringLiteral("PBKAYDET")), &QPushButton::clicked, this, &FIAT_STOK_YAZ_WIN::PBKAYDET);
    connect(button(QStringLiteral("PBIPTAL")), &QPushButton::clicked, this, &FIAT_STOK_YAZ_WIN::PBIPTAL);
    setFixedSize(du.size(237, 297));
}

void FIAT_STOK_YAZ_WIN::POSTINIT(const platform::ArrayServer* rows, int recNo) {
    // From here on EDITCHANGE filters; while the guard is false it lets text through as it is.
    typingGuard_ = true;
    // FIATI is a character field, so a price lives in the copy as text and keeps the decimals
    // CELLEDIT gives it. The field order must match the value order of the rows loaded below.
    const QList<platform::FieldSpec> fields = {{QStringLiteral("KOD"), QLatin1Char('N'), 3, 0},
                                               {QStringLiteral("YM_ADI"), QLatin1Char('C'), 25, 0},
                                               {QStringLiteral("FIATI"), QLatin1Char('C'), 11, 0},
                                               {kStock, QLatin1Char('L'), 1, 0}};
    // Null rows give an empty grid, not a missing server, and the cursor steps below are then
    // skipped.
    grid_->use(std::make_unique<platform::ArrayServer>(
        fields, rows ? maintenance::matrixtools::priceStockRows(*rows) : QList<QVariantList>{}));
    if (!grid_->server()) return;

    maintenance::styleEditorGrid(grid_);
    grid_->setFrozenColumns(2);
    grid_->setGridEditable(true);
    grid_->setAutoEdit(true);
    grid_->setCaptionHeight(32);
    grid_->setDataAlignment(platform::GridAlign::Right);

    platform::GridDataColumn* code = grid_->addDataColumn(QStringLiteral("KOD"), QStringLiteral("\r\nKod"));
    code->alignment = platform::GridAlign::Center;
    code->bold = true;
    code->selectable = false;
    code->width = 40;
    platform::GridDataColumn* name = grid_->addDataColumn(QStringLiteral("YM_ADI"), QStringLiteral("\r\nYem Maddesi Adı"));
    name->alignment = platform::GridAlign::Left;
    platform::GridDataColumn* price = grid_->addDataColumn(QStringLiteral("FIATI"), QStringLiteral("\r\nFiyatı"));
    price->alignment = platform::GridAlign::Right;
    price->editable = true;
    platform::GridDataColumn* stock = grid_->addDataColumn(kStock, QStringLiteral("Stok\r\nDurumu"));
    stock->alignment = platform::GridAlign::Center;
    stock->editable = true;

    grid_->applyColumnSettings();
    grid_->fitColumns();
    maintenance::showAllColumns(this, grid_, buttons_);
    // The copy holds the matrix rows in grid order: the cursor starts on the row the user came from.
    const int position = rows ? rows->orderKeyNoOf(recNo) : 0;
    // A record standing fourth in grid order gives position 4, which is also its record number in
    // the copy. Zero means not found and leaves the cursor where loading put it.
    if (position > 0) grid_->server()->goTo(position);
    grid_->setCurrentColumnNo(kPriceColumn);
    grid_->refresh();
    grid_->setFocus();
    changed_ = false;  // loading the copy is no edit
}

// ---- editing ------------------------------------------------------------------------------------

void FIAT_STOK_YAZ_WIN::EDITCHANGE(platform::GridEditChange& change) {
    if (!server()) return;
    if (typingGuard_) {
        // The guard is down during the rewrite: if changing the text raises another edit change,
        // that nested call does nothing instead of filtering again.
        typingGuard_ = false;
        change.rewrite(filterTypedText(change.text(), CHGALPHA2));
        typingGuard_ = true;
    }
}

// Runs twice per cell: before the store it may replace the text, after the store it commits. The
// order inside the first step matters, as the price must be normalised before it is compared:
// "9,5" becomes "9.500" and only then equals an old "9.500". It returns true on each path, so no
// edit is refused here.
bool FIAT_STOK_YAZ_WIN::CELLEDIT(platform::GridCellEdit& edit) {
    if (edit.mode == platform::GridCellEdit::BeforeStore && edit.valueChanged()) {
        if (edit.column == kPriceColumn) {
            const QString text = edit.text.trimmed();
            // A price of blanks alone is left as typed, so an emptied cell does not become a zero
            // price.
            if (!text.isEmpty()) edit.text = SDAYA(text, 3);
        }
        // A price typed back keeps the cell's own text: nothing is stored, and a store is what marks the
        // window changed (FSCHANGE, from the grid's notification).
        if (sameCellEntry(edit.originalText, edit.text)) edit.text = edit.originalText;
    } else if (edit.mode == platform::GridCellEdit::AfterStore) {
        if (platform::ArrayServer* s = server()) s->commit();
    }
    return true;
}

void FIAT_STOK_YAZ_WIN::setAllStock(bool inStock) {
    platform::ArrayServer* s = server();
    if (!s) return;
    // The current record is put back after the loop, so the user stays on the same feedstuff.
    const int recNo = s->recNo();
    grid_->suspendUpdate();
    s->suspendNotifications();
    const int field = s->fieldPos(kStock);
    // Records count from 1, so the last one is recCount() itself.
    for (int r = 1; r <= s->recCount(); ++r) s->putValue(r, field, inStock);
    s->goTo(recNo);
    s->resumeNotifications();
    // Set by hand because the grid's notifications, which otherwise report a change, were
    // suspended. It is set even when the rows already had this flag.
    changed_ = true;
    grid_->restoreUpdate();
    grid_->refresh();
    grid_->setFocus();
}

void FIAT_STOK_YAZ_WIN::PBHSEC() { setAllStock(true); }
void FIAT_STOK_YAZ_WIN::PBHKALDIR() { setAllStock(false); }

// ---- closing ------------------------------------------------------------------------------------

void FIAT_STOK_YAZ_WIN::DOKAYDET() {
    platform::ArrayServer* s = server();
    // The rows are taken before close() ends the server. Without a server the result is an empty
    // list, which still differs from the unset value DOIPTAL leaves.
    handed_ = s ? s->rows() : QList<QVariantList>{};
    changed_ = false;
    result_ = true;
    if (s) s->close();
}

void FIAT_STOK_YAZ_WIN::DOIPTAL() {
    result_ = false;
    changed_ = false;
    // Unset, not empty: a reader of AYMYAZBM() must test for a value first.
    handed_.reset();
    if (platform::ArrayServer* s = server()) s->close();
}

// An unchanged copy skips the question and is dropped as for "don't save". Both answers that end
// the window close the server, so true must be followed by finish().
bool FIAT_STOK_YAZ_WIN::SONKONT() {
    const platform::CloseAnswer answer =
        changed_ ? maintenance::askToSaveOnClose(this, QUESTION) : platform::CloseAnswer::DontSave;
    switch (answer) {
    case platform::CloseAnswer::Save: DOKAYDET(); return true;
    case platform::CloseAnswer::DontSave: DOIPTAL(); return true;
    // Nothing has been touched at this point, so editing goes on with changed_ still set.
    case platform::CloseAnswer::Stay: break;
    }
    return false;
}

void FIAT_STOK_YAZ_WIN::finish(bool kept) {
    // Set before done(), so a reject() that arrives during or after closing goes straight to
    // QDialog and does not ask or drop the result again.
    finished_ = true;
    done(kept ? Accepted : Rejected);
}

void FIAT_STOK_YAZ_WIN::PBKAYDET() {
    // A price still in its editor is handed over (and normalised) first.
    if (platform::ArrayServer* s = server()) s->commit();
    // Saving without a change takes the cancel road: RESULT() is then false and the dialog ends as
    // Rejected, so the matrix is not rewritten for nothing.
    if (changed_)
        DOKAYDET();
    else
        DOIPTAL();
    finish(result_);
}

void FIAT_STOK_YAZ_WIN::PBIPTAL() {
    // The commit comes before the question so that a price still in its editor counts as a change.
    if (platform::ArrayServer* s = server()) s->commit();
    if (!SONKONT()) return;
    finish(result_);
}

void FIAT_STOK_YAZ_WIN::reject() {
    // The outcome is already settled here; running the steps below again would let DOIPTAL wipe a
    // kept copy, since changed_ is false by then.
    if (finished_) {
        QDialog::reject();
        return;
    }
    if (platform::ArrayServer* s = server()) s->commit();
    if (!SONKONT()) return;
    finish(result_);
}
