// Editing in the all-formulas window: typing into the price and limit cells, the one-cell clipboard and
// delete commands, the price carried into the set, the valid/invalid command and the marginal economic
// analysis.
#include "editing/cell_clipboard.h"
#include "core/text/messages.h"
#include "core/text/number_text.h"
#include "multimix/all_formulas_window.h"
#include "multimix/formula_copies.h"
#include "multimix/list_view_add_dialogs.h"
#include "core/set/aggregate_table.h"
#include "core/set/marginal_analysis.h"
#include "multimix/price_dialogs.h"
#include "core/set/set_propagation.h"
#include "core/tables/reference_reader.h"
#include "core/set/set_feedstuff_addition.h"
#include "core/set/similar_raw_material.h"
#include "platform/message_service.h"
#include "frame/dialogs/cb_hsec.h"
#include "platform/window_placement.h"

namespace multimix {

namespace {

// Position of the price column as the grid counts it. Typing, clipboard and delete compare with
// it, because a changed price must also go into the set through commitPrice.
constexpr int kAllFormulasPriceColumn = 3;

// Formats a typed price with SDAYA2; a blank result is replaced by B11(), the value this window
// uses for "no price".
QString priceEntry(const QString& typed) {
    const QString t = SDAYA2(typed, 3);
    return t.trimmed().isEmpty() ? B11() : t;
}

}  // namespace

void OALL_ING_WIN::installEditing() {
    grid_->setCellEditHandler([this](platform::GridCellEdit& e) { return CELLEDIT(e); });
    grid_->setEditChangeHandler([this](platform::GridEditChange& c) { EDITCHANGE(c); });
}

// Records count from 1 and the flags from 0: with five flags, record 5 reads flag 4. A record
// number outside the list counts as valid, so a missing flag does not lock a row.
bool OALL_ING_WIN::validRecord(int recNo) const {
    const QList<bool>& valid = set_.ATUMYMSTOK;
    return recNo < 1 || recNo > valid.size() || valid.at(recNo - 1);
}

void OALL_ING_WIN::EDITCHANGE(platform::GridEditChange& change) { filterTyping(change, CHGALPHA2); }

// Handles the stages of one cell edit: BeforeStart answers false for a record flagged invalid,
// BeforeStore rewrites the text about to be stored, and AfterStore carries the stored value
// onward. The other paths return true.
bool OALL_ING_WIN::CELLEDIT(platform::GridCellEdit& edit) {
    platform::ArrayServer* s = grid_->server();
    if (!s) return true;
    switch (edit.mode) {
    case platform::GridCellEdit::BeforeStart:
        return validRecord(edit.recNo);
    case platform::GridCellEdit::BeforeStore:
        if (edit.valueChanged() && editableColumn(edit.column)) {
            edit.text = edit.text.trimmed().isEmpty() ? B11() : priceEntry(edit.text);
            // Only a price that is not blank is remembered, so emptying the cell leaves the
            // previous text in newPriceText_.
            if (edit.column == kAllFormulasPriceColumn && !edit.text.trimmed().isEmpty()) newPriceText_ = edit.text;
            GIRDEG(true);
        }
        return true;
    case platform::GridCellEdit::AfterStore:
        // Committed first, because commitPrice reads the price back from the server and not from
        // `edit`.
        s->commit();
        if (editableColumn(edit.column)) BASDURUM();
        if (edit.column == kAllFormulasPriceColumn) commitPrice(edit.recNo);
        return true;
    default:
        return true;
    }
}

// Carries the stored price of one record into the set, found by its YMKOD. Both CELLEDIT and
// putPrice end here, after the cell has been written.
void OALL_ING_WIN::commitPrice(int recNo) {
    platform::ArrayServer* s = grid_->server();
    if (!s) return;
    editedCode_ = s->value(recNo, QStringLiteral("YMKOD")).toInt();
    // An emptied price travels as "no price".
    const QString price = s->value(recNo, QStringLiteral("YMPRICE")).toString();
    if (!price.trimmed().isEmpty()) newPriceText_ = price;
    // Raised only while the set is being changed: the block below ends the SetCommand before the
    // flag is lowered again.
    priceChanged_ = true;
    {
        SetCommand command(setShell());
        DOFDEGOBJDATA(set_, this, editedCode_, price.trimmed().isEmpty() ? B11() : newPriceText_);
        command.formulasChanged();
    }
    priceChanged_ = false;
}

// Works with the code and price text last left by commitPrice, so it has a meaning only after a
// price was committed.
void OALL_ING_WIN::DOFIYADEG() { multimix::DOFIYADEG(set_, editedCode_, newPriceText_); }

// ---- clipboard and delete ---------------------------------------------------------------------------

bool OALL_ING_WIN::putPrice(const QString& text) {
    platform::ArrayServer* s = grid_->server();
    if (!s || s->eof() || grid_->currentColumnNo() != kAllFormulasPriceColumn) return false;
    const int recNo = s->recNo();
    if (!validRecord(recNo)) return false;
    if (!putCell(text)) return false;
    BASDURUM();
    commitPrice(recNo);
    return true;
}

void OALL_ING_WIN::COPY() { copyCell(); }

void OALL_ING_WIN::CUT() {
    if (grid_->currentColumnNo() == kAllFormulasPriceColumn) {
        // The price is emptied only after the copy succeeded, so a failed copy loses nothing. On
        // an invalid record neither happens.
        if (grid_->server() && validRecord(grid_->server()->recNo()) && copyCell()) putPrice(B11());
        return;
    }
    if (cutCell()) BASDURUM();
}

void OALL_ING_WIN::PASTE() {
    const QString clip = cellClipboard().UCELLCLIP;
    if (clip.isEmpty()) return;
    if (grid_->currentColumnNo() == kAllFormulasPriceColumn) {
        // The clip passes the filter used for typing and then the price formatting. If nothing is
        // left after that, B11() is pasted and the price is emptied.
        putPrice(priceEntry(CHGALPHA2(clip)));
        return;
    }
    if (putCell(clip)) BASDURUM();
}

void OALL_ING_WIN::CLEAR() { FDELETE(); }

// Empties the cell without touching the cell clipboard, which is what sets it apart from CUT.
void OALL_ING_WIN::FDELETE() {
    if (grid_->currentColumnNo() == kAllFormulasPriceColumn) {
        putPrice(B11());
        return;
    }
    if (clearCell()) BASDURUM();
}

// ---- valid / invalid ----------------------------------------------------------------------------------

void OALL_ING_WIN::YMSTOKKONT() {
    platform::ArrayServer* s = grid_->server();
    if (!s || s->recCount() == 0 || s->eof()) return;
    const int recNo = s->recNo();
    const int code = s->fieldGet(QStringLiteral("YMKOD")).toInt();
    {
        SetCommand command(setShell());
        // The position in the set counts from 0, hence recNo - 1; the code of the record goes
        // along with it.
        multimix::YMSTOKKONT(set_, this, recNo - 1, code);
        command.formulasChanged();
    }
    // Redrawn after the block has ended the command, so the grid shows the flags as the command
    // left them.
    grid_->refresh();
}

// ---- marginal economic analysis -----------------------------------------------------------------------

void OALL_ING_WIN::MARJ_EKO_ANALIZ_SB() {
    platform::ArrayServer* s = grid_->server();
    if (!s || s->recCount() == 0 || s->eof()) return;
    const int recNo = s->recNo();
    const int code = s->fieldGet(QStringLiteral("YMKOD")).toInt();
    const QString name = s->fieldGet(QStringLiteral("YMNAME")).toString().trimmed();
    const QString price = s->fieldGet(QStringLiteral("YMPRICE")).toString().trimmed();

    HMFIYAT_ARALIGI_WIN dialog(this, {code, name, price});
    QZMOVEWINDOW(&dialog, 3);
    if (dialog.exec() != 1) return;
    // A count of 0 means that start, end and step give no trial price; the user is told and no
    // analysis starts.
    const int count = trialPriceCount(dialog.NBASLA, dialog.NSON, dialog.NAARA);
    if (count == 0) {
        platform::MessageService::current().show(
            {this, QStringLiteral("Uyarı..."), rangeMismatchText(), platform::mb::IconInformation});
        return;
    }
    TRICKSERVER();
    QList<TUMYMROW> rows;
    // The rows are copied in the order of the server, so recNo - 1 picks the selected feedstuff
    // out of `rows`.
    for (const platform::ArrayServer::Row& row : s->rows()) rows.append(tumym::fromRow(row));
    grid_->refresh();
    AnalysisEnd end = AnalysisEnd::Done;
    {
        // The analysis solves the formulas as their open windows hold them, each in a model of its own.
        const SetCommand command(setShell());
        end = MEAHESAPLA(set_, this, rows, recNo - 1, dialog.NBASLA, dialog.NAARA, count);
    }
    if (end != AnalysisEnd::Done) return;
    // The cast gives nullptr when the host window is not such a shell; the analysis is then
    // finished but no result window is opened.
    if (auto* shell = qobject_cast<_STANDARDSHELLWINDOW*>(host().hostWindow()))
        shell->runCommand(QStringLiteral("MB_EKOANAL_WIN"));
}

// ---- feedstuffs added to the set ------------------------------------------------------------------------

void OALL_ING_WIN::YEMMADEKLE() {
    // The add-feedstuff dialog only hands back the ticked reference codes (pick-only mode).
    QList<int> codes;
    {
        // Pick-only: the dialog adds to no problem (the set's formulas take the codes below).
        ProblemModel none;
        YEMMADEKLE_WIN dialog(none, this, true);
        dialog.exec();
        if (dialog.NRESULT != 1) return;
        // Copied out because the dialog ends with this block, before the codes are used.
        codes = dialog.AYMEKLEKOD;
    }
    addReferenceFeedstuffs(codes);
}

// Works in two stages: the set takes the feedstuffs inside a SetCommand, and only after that has
// ended do the new rows go into the grid. The reference tables are closed whether or not the
// addition succeeded.
void OALL_ING_WIN::addReferenceFeedstuffs(const QList<int>& codes) {
    if (codes.isEmpty()) return;
    if (!openReferenceTables()) return;
    OpenedReferenceTables reader;
    CbHsecMatcher matcher;
    QList<TUMYMROW> rows;
    bool done = false;
    {
        SetCommand command(setShell());
        SetFeedstuffAddition addition(set_, this, reader, &matcher);
        done = addition.YEMMADEKLE(codes);
        rows = addition.AYENISATIR;
        // Announced only after a completed addition; otherwise the formulas are not reported as
        // changed.
        if (done) command.formulasChanged();
    }
    closeReferenceTables();
    if (!done) return;
    BASDURUM();
    appendRawMaterials(rows);
}

void OALL_ING_WIN::BENZER_HM_OLUSTUR() {
    platform::ArrayServer* s = grid_->server();
    if (!s || s->recCount() == 0 || s->eof()) return;
    SimilarRawMaterial similar;
    similar.sourceCode = s->fieldGet(QStringLiteral("YMKOD")).toInt();
    similar.sourceName = s->fieldGet(QStringLiteral("YMNAME")).toString().trimmed();

    BEN_HM_DLG dialog(this, {similar.sourceCode, similar.sourceName});
    QZMOVEWINDOW(&dialog, 3);
    if (dialog.exec() != 1) return;
    similar.name = dialog.SBENYMADI;
    similar.price = dialog.SBYMFIYATI;

    QList<TUMYMROW> rows;
    bool done = false;
    {
        SetCommand command(setShell());
        // The check comes first, so a refused material returns before the reference tables are
        // opened and there is nothing to close.
        if (!similarRawMaterialAllowed(set_, this, similar) || !openReferenceTables()) return;
        OpenedReferenceTables reader;
        CbHsecMatcher matcher;
        done = multimix::BENZER_HM_OLUSTUR(set_, this, reader, &matcher, similar, &rows);
        if (done) command.formulasChanged();
        closeReferenceTables();
    }
    if (!done) return;
    BASDURUM();
    appendRawMaterials(rows);
}

// Expects the set to hold these materials already and brings the grid up to it.
void OALL_ING_WIN::appendRawMaterials(const QList<TUMYMROW>& rows) {
    platform::ArrayServer* s = grid_->server();
    if (!s || rows.isEmpty()) return;
    grid_->setUpdatesEnabled(false);
    // Painting and notifications are held back so that half-filled rows are not shown. Both must
    // be switched on again below, so the loop may not return early.
    s->suspendNotifications();
    for (const TUMYMROW& row : rows) {
        bool appended = false;
        // Appending is tried up to three times per row before the material is given up.
        for (int attempt = 0; attempt < 3 && !appended; ++attempt) appended = s->append();
        if (!appended) {
            // The grid and the names and valid flags of the set stay parallel.
            forgetRawMaterial(set_, row.YMNAME.trimmed());
            continue;
        }
        const platform::ArrayServer::Row values = tumym::toRow(row);
        // Fields count from 1 and the values from 0: field 1 takes values[0] and field 12 takes
        // values[11]. A change to the number of columns has to be made here too.
        for (int field = 1; field <= 12; ++field) s->fieldPut(field, values[field - 1]);
    }
    s->resumeNotifications();
    grid_->setUpdatesEnabled(true);
    grid_->refresh();
    grid_->setFocus();
    GIRDEG(true);
}

}  // namespace multimix
