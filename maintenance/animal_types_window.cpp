/*
 * Lets the user edit the list of animal types in a modal grid and keeps the applicability flags in
 * step with it. Rows are loaded into an in-memory server owned by the grid, while the
 * applicability table is held as a separate copy, because a type is tied to its flag column by
 * position alone. Deleting or inserting a row therefore happens in two steps: the row commands
 * change and renumber the rows and report position and count, then the same column shift is
 * applied to the copy. Nothing reaches the disk until KAYDET writes the types, together with the
 * copy if its columns moved. Button, Escape and window close all pass through SONKONT, which may
 * ask to save, and end in finish().
 */
#include "maintenance/animal_types_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/program_state.h"
#include "core/tables/table_openers.h"
#include "core/text/messages.h"
#include "maintenance/editor_tables.h"
#include "platform/dialog_units.h"
#include "platform/grid/array_server.h"
#include "platform/message_service.h"

namespace {

const QString kAnimalCodeField = QStringLiteral("KOD");
const QString kAnimalNameField = QStringLiteral("HTNAME");
const QString kAnimalWarningCaption = QStringLiteral("Uyarı...");
const QString kAnimalInfoCaption = QStringLiteral("Bilgi...");
const QString kAnimalAppendFailed = QStringLiteral("Kayıt ekleme başarısız...\r\n\r\nSonra tekrar deneyiniz!");
// The 50 is spelled out in this text and the next one, so both must be kept equal to
// kMaxAnimalTypes by hand.
const QString kLimitText = QStringLiteral("En fazla 50 hayvan türü tanımlanabilir!\r\n\r\n"
                                          "Hayvan türü eklenmedi.");
const QString kLastColumnText = QStringLiteral("Besin maddesi uygunluk tablosunun son (50.) hayvan türü kolonunda "
                                               "işaretli besin maddeleri var; araya giriş bu işaretleri silerdi!\r\n\r\n"
                                               "Hayvan türü eklenmedi.");

}  // namespace

const QString HAY_TUR_KOD_WIND::CAPTION = QStringLiteral("Hayvan Türleri Kod ve Ad Girişi");

HAY_TUR_KOD_WIND::HAY_TUR_KOD_WIND(QWidget* owner) : QDialog(owner) {
    // The order matters: postInit() hands the loaded rows to the grid that build() creates.
    build();
    postInit();
}

HAY_TUR_KOD_WIND::~HAY_TUR_KOD_WIND() = default;

void HAY_TUR_KOD_WIND::build() {
    setObjectName(QStringLiteral("HAY_TUR_KOD_WIND"));
    setWindowTitle(CAPTION);
    setWindowIcon(PMB_MAIN().icon());
    setModal(true);
    const platform::DialogUnits du;

    grid_ = new HTK_BBROWSER(this, this);
    grid_->setObjectName(QStringLiteral("BROWSER"));
    grid_->setGeometry(du.rect(4, 3, 204, 240));
    grid_->setCellEditHandler([this](platform::GridCellEdit& e) { return CELLEDIT(e); });
    grid_->setEditChangeHandler([this](platform::GridEditChange& c) { EDITCHANGE(c); });

    buttons_ = maintenance::makeEditorButtons(this,
                                              {{"PBYENI", 4, KAYEKLE(), "Yeni hayvan türü ekle"},
                                               {"PBINS", 32, ARAYAGIR(), "Araya yeni hayvan türü gir"},
                                               {"PBSIL", 60, COPKUTU(), "Seçili hayvan türünü sil"},
                                               {"PBKAYDET", 156, PVNOK2(), "Değişiklikleri kaydet ve çık"},
                                               {"PBCIKIS", 184, PVNIPTAL2(), "Varsa değişiklikleri iptal et ve çık"}},
                                              247);
    connect(button(QStringLiteral("PBYENI")), &QPushButton::clicked, this, [this] { PBYENI(); });
    connect(button(QStringLiteral("PBINS")), &QPushButton::clicked, this, &HAY_TUR_KOD_WIND::PBINS);
    connect(button(QStringLiteral("PBSIL")), &QPushButton::clicked, this, &HAY_TUR_KOD_WIND::PBSIL);
    connect(button(QStringLiteral("PBKAYDET")), &QPushButton::clicked, this, &HAY_TUR_KOD_WIND::PBKAYDET);
    connect(button(QStringLiteral("PBCIKIS")), &QPushButton::clicked, this, &HAY_TUR_KOD_WIND::PBCIKIS);
    setFixedSize(du.size(212, 275));

    using Item = MenuResourceItem;
    // The item names are the same strings as the button names; dispatchMenuCommand() compares
    // against them, so a renamed item would no longer reach its command.
    menu_ = new MENU(QStringLiteral("HT_KodAd_Menu"),
                     {Item::popup(1265, {QString(), QStringLiteral("&Dosya"), QString(), QStringLiteral("File")},
                                  {
                                      Item::command(1266, {QStringLiteral("PBYENI"), QStringLiteral("Yeni Hayvan Türü &Ekle"),
                                                           QStringLiteral("Yeni bir hayvan türü gir"), QStringLiteral("Append")}),
                                      Item::command(1267, {QStringLiteral("PBINS"), QStringLiteral("Araya Hayvan Türü &Gir"),
                                                           QStringLiteral("Araya boş hayvan türü kaydı gir"), QString()}),
                                      Item::command(1268, {QStringLiteral("PBSIL"), QStringLiteral("Hayvan Türü &Sil..."),
                                                           QStringLiteral("Seçili hayvan türünü sil"), QStringLiteral("Delete")}),
                                  })},
                     this);
    menu_->setOwnerWindow(this);
    if (!menu_->popups().isEmpty()) grid_->setContextMenu(menu_->popups().first());
}

// Runs the same methods as the buttons. True means the name was one of the three row commands,
// even if the command itself then refused to act; other names are left unhandled.
bool HAY_TUR_KOD_WIND::dispatchMenuCommand(const QString& name, int, MENU*) {
    if (name == QLatin1String("PBYENI")) PBYENI();
    else if (name == QLatin1String("PBINS")) PBINS();
    else if (name == QLatin1String("PBSIL")) PBSIL();
    else return false;
    return true;
}

// Null until the grid has been given its rows, which is why the commands test it before doing
// anything.
platform::ArrayServer* HAY_TUR_KOD_WIND::server() const { return grid_ ? grid_->server() : nullptr; }

// ---- opening ------------------------------------------------------------------------------------

void HAY_TUR_KOD_WIND::postInit() {
    // A missing table is first created with one unnamed type. Any early return here leaves ready_
    // false, and exec() then ends without showing the window.
    if (!QFileInfo::exists(maintenance::userTable(reftables::kAnimalTypes)) && !CREATEDATAFILE()) return;
    std::unique_ptr<platform::ArrayServer> rows = maintenance::readUserTableServer(reftables::kAnimalTypes, &HTKDATAFOPEN, &read_);
    if (!rows) return;
    setUpGrid(std::move(rows));
    ready_ = true;
    // The copy of the applicability table goes with the window from the start; when it cannot be had,
    // the opener has said why and the commands that move types refuse.
    GETBMSTOARRAY();
    maintenance::warnOddNumbers(this, read_);
}

bool HAY_TUR_KOD_WIND::CREATEDATAFILE() {
    // The single row has code 1 and an empty name. "Add" finds it as an unnamed row and goes to
    // it, so the first type entered becomes number 1 rather than 2.
    const reftables::TransactionStatus status = maintenance::writeReferenceTables(maintenance::animalTypeWrites(
        {QVariantList{1, QString()}}, nullptr));
    if (!status.ok) {
        MESS2(QStringLiteral("Hayvan tür kodları veritabanı oluşturma başarısız..."));
        return false;
    }
    return true;
}

void HAY_TUR_KOD_WIND::setUpGrid(std::unique_ptr<platform::ArrayServer> server) {
    // Ownership passes to the grid here, so later code reaches the rows through server() and keeps
    // no pointer of its own.
    grid_->use(std::move(server));
    if (!grid_->server()) return;
    maintenance::styleEditorGrid(grid_);
    platform::GridDataColumn* code = grid_->addDataColumn(kAnimalCodeField, QStringLiteral("Kod"));
    // The code is the row's position and links the type to its flag column. The window renumbers
    // it itself; a typed code would break that link.
    code->editable = false;
    code->selectable = false;
    code->bold = true;
    code->alignment = platform::GridAlign::Center;
    code->width = 40;
    platform::GridDataColumn* name = grid_->addDataColumn(kAnimalNameField, QStringLiteral("Hayvan Türü"));
    name->editable = true;
    name->alignment = platform::GridAlign::Left;
    grid_->setFrozenColumns(2);
    grid_->setGridEditable(true);
    grid_->setAutoEdit(true);
    grid_->applyColumnSettings();
    grid_->fitColumns();
    maintenance::showAllColumns(this, grid_, buttons_);
    grid_->setCurrentColumnNo(2);
    grid_->refresh();
    grid_->setFocus();
    changed_ = false;  // loading the rows is no edit
}

int HAY_TUR_KOD_WIND::exec() {
    // Without loaded rows the answer is 0, the same value finish() gives to done().
    if (!ready_) return 0;
    return QDialog::exec();
}

// ---- the applicability copy ---------------------------------------------------------------------

bool HAY_TUR_KOD_WIND::GETBMSTOARRAY() {
    // Read into a local copy first, so a failed read leaves htbs_ and its loaded mark as they
    // were.
    maintenance::ApplicabilityCopy copy;
    if (!maintenance::readUserTable(reftables::kApplicability, &HTBMSDFOPEN, &copy.fields, &copy.rows, &read_)) return false;
    htbs_ = copy;
    htbsLoaded_ = true;
    ++htbsLoads_;
    return true;
}

// Takes the position the type had before it was removed. Removing type 3 moves flag column 4 to 3,
// 5 to 4 and so on up to 50 to 49, then clears column 50. Call it once per removed row, otherwise
// the later types take over their neighbours' flags.
void HAY_TUR_KOD_WIND::DELHTBSWARRASWELL(quint32 position, quint32 count) {
    if (!htbsLoaded_ && !GETBMSTOARRAY()) return;
    maintenance::shiftFlagsLeft(htbs_.rows, int(position), int(count));
    htbsChanged_ = true;
}

// The reverse of the removal: a blank type at position 3 moves column 49 to 50, and so on down to
// 3 to 4, then clears column 3. The caller must have made sure that column 50 is empty.
void HAY_TUR_KOD_WIND::INSHTBSWARRASWELL(quint32 position, quint32 count) {
    if (!htbsLoaded_ && !GETBMSTOARRAY()) return;
    maintenance::shiftFlagsRight(htbs_.rows, int(position), int(count));
    htbsChanged_ = true;
}

// ---- row commands -------------------------------------------------------------------------------

bool HAY_TUR_KOD_WIND::refuseBeyondLimit() {
    platform::ArrayServer* s = server();
    // True means the command must stop and the user has been told. With 49 rows one more is still
    // allowed; with 50 it is refused.
    if (!s || s->lastRec() < maintenance::kMaxAnimalTypes) return false;
    UYARI(this, kAnimalWarningCaption, kLimitText);
    return true;
}

// Returns the 1-based number of the first row whose name is empty or just blanks, and 0 when there
// is none.
int HAY_TUR_KOD_WIND::firstUnnamedRow() const {
    const platform::ArrayServer* s = server();
    for (int rec = 1; s && rec <= s->lastRec(); ++rec)
        if (s->value(rec, kAnimalNameField).toString().trimmed().isEmpty()) return rec;
    return 0;
}

// Restores the rule that a code equals its row number, from recNo to the end; earlier rows are
// taken to be right already. A recNo past the last row changes nothing. The server must exist, as
// it is not tested here.
void HAY_TUR_KOD_WIND::renumberFrom(int recNo) {
    platform::ArrayServer* s = server();
    const int codePos = s->fieldPos(kAnimalCodeField);
    for (int rec = std::max(recNo, 1); rec <= s->lastRec(); ++rec) s->putValue(rec, codePos, rec);
}

// A pass over the rows: the grid's drawing and the server's notifications are off meanwhile; afterwards
// the notifications first, then the drawing, and the grid shows the rows again.
void HAY_TUR_KOD_WIND::suspendPass() {
    // Each call needs a matching resumePass() on every way out, or the grid stays frozen and the
    // server silent.
    grid_->suspendUpdate();
    server()->suspendNotifications();
}

void HAY_TUR_KOD_WIND::resumePass(bool focus) {
    server()->resumeNotifications();
    grid_->restoreUpdate();
    // A caller that makes several passes in a row gives false and refreshes the grid once at the
    // end.
    if (!focus) return;
    grid_->refresh();
    grid_->setFocus();
}

bool HAY_TUR_KOD_WIND::PBYENI() {
    platform::ArrayServer* s = server();
    if (!s) return false;
    s->commit();
    // An unnamed row is reused before a new one is added. The limit is tested only when none
    // exists, so with 50 rows of which number 12 is unnamed the command still goes to row 12.
    const int blank = s->lastRec() > 0 ? firstUnnamedRow() : 0;
    if (blank == 0 && refuseBeyondLimit()) return false;
    suspendPass();
    bool ok = true;
    if (blank > 0) {
        s->goTo(blank);
    } else {
        ok = false;
        // Appending is tried up to three times before the failure is reported.
        for (int attempt = 0; attempt < 3 && !ok; ++attempt) ok = s->append();
        // The new type goes to the end, so its code is its record number and no existing flag
        // column has to move.
        if (ok) s->fieldPut(kAnimalCodeField, s->recNo());
    }
    grid_->setCurrentColumnNo(2);
    resumePass();
    if (!ok) maintenance::inform(this, kAnimalWarningCaption, kAnimalAppendFailed);
    return ok;
}

bool HAY_TUR_KOD_WIND::DODELETE() {
    platform::ArrayServer* s = server();
    if (!s || s->eof() || !s->deleteCurrent()) return false;
    // Packing takes the marked row out, so the rows behind it move up with their old codes.
    // Callers must renumber from that position.
    s->pack();
    return true;
}

bool HAY_TUR_KOD_WIND::HTDELETE(quint32& position, quint32& count) {
    platform::ArrayServer* s = server();
    if (!s || s->lastRec() == 0) return false;
    s->commit();
    // Both values are taken before the removal, as the column shift needs the old position. They
    // are also set when the user declines, so they count only if the result is true.
    position = quint32(s->recNo());
    count = quint32(s->lastRec());
    if (maintenance::askYesNo(this, QStringLiteral("Seçili hayvan türü siliniyor!")) != platform::mb::IdYes) return false;
    suspendPass();
    const bool deleted = DODELETE();
    if (deleted) {
        // If the last row was removed, no code changes and the pointer goes to the new last row.
        // Otherwise, after removing row 3 of 5, the old rows 4 and 5 get codes 3 and 4 and the
        // pointer stays at 3.
        if (int(position) > s->lastRec()) {
            s->goBottom();
        } else {
            renumberFrom(int(position));
            s->goTo(int(position));
        }
        changed_ = true;
    }
    resumePass();
    return deleted;
}

bool HAY_TUR_KOD_WIND::INSBLNKREC(quint32& position, quint32& count) {
    platform::ArrayServer* s = server();
    if (!s || s->lastRec() == 0) return false;
    s->commit();
    // Limited to the last row, so a pointer standing past the end still gives a valid place to
    // insert.
    position = quint32(std::min(s->recNo(), s->lastRec()));
    count = quint32(s->lastRec());
    suspendPass();
    // The blank row takes the place and code of the current one; the rows from there on move down a
    // place. The rows are rebuilt in memory, so none can be lost half way.
    QList<platform::ArrayServer::Row> rows = s->rows();
    platform::ArrayServer::Row blank;
    for (int pos = 1; pos <= s->fieldCount(); ++pos) blank.append(s->blankValue(pos));
    rows.insert(int(position) - 1, blank);
    const int codeIndex = s->fieldPos(kAnimalCodeField) - 1;
    // Positions count from 1 and list indexes from 0. Inserting at position 2 of 4 puts the blank
    // row at index 1, and the rows at indexes 1 to 4 get codes 2 to 5.
    for (int i = int(position) - 1; i < rows.size(); ++i) rows[i][codeIndex] = i + 1;
    s->setRows(rows);
    s->goTo(int(position));
    // Tells SONKONT() to remove unnamed rows on closing.
    blankInserted_ = true;
    changed_ = true;  // an insertion alone is a change: closing asks
    grid_->setCurrentColumnNo(2);
    resumePass();
    return true;
}

// Removes one unnamed row and reports where it stood and how many rows there were before. False
// ends the loop in BOSKAYSIL().
bool HAY_TUR_KOD_WIND::DOBOSKAYSIL(quint32& position, quint32& count) {
    platform::ArrayServer* s = server();
    const int rec = s ? firstUnnamedRow() : 0;
    if (rec == 0) {
        blankInserted_ = false;
        return false;
    }
    suspendPass();
    position = quint32(rec);
    count = quint32(s->lastRec());
    s->goTo(rec);
    const bool deleted = DODELETE();
    if (deleted) renumberFrom(rec);
    resumePass(false);
    if (!deleted) blankInserted_ = false;  // a row that will not go: stop here rather than loop
    return deleted;
}

void HAY_TUR_KOD_WIND::BOSKAYSIL() {
    quint32 position = 0;
    quint32 count = 0;
    // One row and one column shift at a time, because each removal changes the positions behind
    // it. With rows 2 and 4 unnamed, the first round reports 2 and the second 3, which is where
    // the old column 4 stands after the first shift. This takes out every unnamed row, not just
    // inserted ones.
    while (DOBOSKAYSIL(position, count)) {
        DELHTBSWARRASWELL(position, count);
        position = 0;
        count = 0;
    }
    grid_->refresh();
}

void HAY_TUR_KOD_WIND::PBSIL() {
    // The columns move with the types: without the applicability copy no type moves.
    if (!server() || server()->lastRec() == 0) return;
    // Tested before the question and the removal, so a row is not deleted while its flag columns
    // cannot follow.
    if (!htbsLoaded_ && !GETBMSTOARRAY()) return;
    quint32 position = 0;
    quint32 count = 0;
    if (HTDELETE(position, count)) DELHTBSWARRASWELL(position, count);
}

void HAY_TUR_KOD_WIND::PBINS() {
    if (!server() || server()->lastRec() == 0) return;
    // All refusals come before the first change. Once INSBLNKREC() has inserted the row, the flag
    // columns have to move as well.
    if (refuseBeyondLimit()) return;
    if (!htbsLoaded_ && !GETBMSTOARRAY()) return;
    // The columns move one place right: one whose flags would fall off the end refuses the insertion.
    if (maintenance::lastFlagColumnUsed(htbs_.rows)) {
        UYARI(this, kAnimalWarningCaption, kLastColumnText);
        return;
    }
    quint32 position = 0;
    quint32 count = 0;
    if (INSBLNKREC(position, count)) INSHTBSWARRASWELL(position, count);
}

// ---- grid hooks ---------------------------------------------------------------------------------

void HAY_TUR_KOD_WIND::EDITCHANGE(platform::GridEditChange& change) {
    if (change.modified()) changed_ = true;
}

bool HAY_TUR_KOD_WIND::CELLEDIT(platform::GridCellEdit& edit) {
    // Commits as soon as a cell has been stored, without waiting for a row command or a save.
    // Every edit mode is answered with true.
    if (edit.mode == platform::GridCellEdit::AfterStore && server()) server()->commit();
    return true;
}

// ---- saving and closing -------------------------------------------------------------------------

bool HAY_TUR_KOD_WIND::KAYDET() {
    platform::ArrayServer* s = server();
    if (!s) return false;
    s->commit();
    reftables::TableRows rows;
    // Fields are copied in the server's order, since the write pairs them by position with the
    // field list of the animal types.
    for (int rec = 1; rec <= s->lastRec(); ++rec) {
        QVariantList row;
        for (int pos = 1; pos <= s->fieldCount(); ++pos) row.append(s->value(rec, pos));
        rows.append(row);
    }
    // The types and, when their columns moved, the applicability copy: one set, both new or both old.
    const reftables::TransactionStatus status =
        maintenance::writeReferenceTables(maintenance::animalTypeWrites(rows, htbsChanged_ ? &htbs_ : nullptr), &read_);
    if (!status.ok) {
        ERRMESS(this, status.text);
        return false;
    }
    // The marks are cleared only after a successful write. After a failure they stay set, so the
    // next attempt writes the same set again and closing still asks.
    changed_ = false;
    htbsChanged_ = false;
    maintenance::inform(this, kAnimalInfoCaption, QStringLiteral("Değişikliklerin kaydı yapıldı..."));
    return true;
}

// Answers whether the window may close. With no rows loaded there is nothing to ask.
bool HAY_TUR_KOD_WIND::SONKONT() {
    if (!server()) return true;
    server()->commit();
    // Asked before the unnamed rows go (an insertion is a change): Escape leaves them in place.
    const platform::CloseAnswer answer =
        changed_ ? maintenance::askToSaveOnClose(this, QStringLiteral("Hayvan Türü - Kod tanımları değişti.\n\nKaydetmek istiyor musunuz?"))
                 : platform::CloseAnswer::DontSave;
    if (answer == platform::CloseAnswer::Stay) return false;
    // Runs before the save, so that neither the unnamed types nor their flag columns are written.
    // When the user chose not to save, it changes just the rows and the copy in memory.
    if (blankInserted_) BOSKAYSIL();
    // A failed write answers false and keeps the window open with the edits still in it.
    if (answer == platform::CloseAnswer::Save) return KAYDET();
    return true;
}

void HAY_TUR_KOD_WIND::PBKAYDET() {
    if (!server()) return;
    server()->commit();
    // With no change the window stays open and nothing is written.
    if (!changed_) {
        maintenance::inform(this, kAnimalInfoCaption, QStringLiteral("Henüz bir değişiklik yapılmadı..."));
        grid_->setFocus();
        return;
    }
    if (KAYDET()) finish();
}

void HAY_TUR_KOD_WIND::PBCIKIS() {
    if (finished_) return;
    if (SONKONT()) finish();
}

// QDialog calls this on Escape, so that key gets the same question as the exit button.
void HAY_TUR_KOD_WIND::reject() { PBCIKIS(); }

void HAY_TUR_KOD_WIND::closeEvent(QCloseEvent* event) {
    // A close event arriving after finish() passes without a second question. Otherwise a refusal
    // from SONKONT() ignores the event and the window stays.
    if (!finished_ && !SONKONT()) {
        event->ignore();
        return;
    }
    finish();
    event->accept();
}

void HAY_TUR_KOD_WIND::finish() {
    if (finished_) return;
    // Set before done(), so that a call coming back in while the dialog is ending neither closes
    // the server twice nor asks again.
    finished_ = true;
    if (server()) server()->close();
    done(0);
}

void runAnimalTypesWindow(QWidget* owner) {
    // The window lives just for this call. If its rows could not be loaded, exec() returns at once
    // and nothing is shown.
    HAY_TUR_KOD_WIND window(owner);
    window.exec();
}
