/*
 * Edits the nutrient definitions in memory, as grid rows, beside a copy of the applicability rows
 * held in htbs_. The two are matched by position, so a row added, inserted or deleted in the grid
 * is followed by the same step on the copy. bmChange_ marks changed definitions, alan3Deg_ a
 * change in the matrix columns, and blankRows_ that rows without an abbreviation may be waiting
 * for removal. PBKAYDET cleans up the rows, brings the copy in line and saves both together;
 * closing by any other way first passes SONKONT, which asks about unsaved changes.
 */
#include "maintenance/nutrient_definitions_window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/program_state.h"
#include "core/tables/table_openers.h"
#include "core/text/messages.h"
#include "frame/dialogs/act_alert.h"
#include "maintenance/editor_tables.h"
#include "maintenance/nutrient_definition_dialog.h"
#include "maintenance/reference_backups.h"
#include "maintenance/reference_writes.h"
#include "platform/dialog_units.h"
#include "platform/grid/array_server.h"
#include "platform/message_service.h"
#include "platform/window_placement.h"

namespace {

const QString kCode = QStringLiteral("KOD");
const QString kName = QStringLiteral("NAME");
const QString kAbbreviation = QStringLiteral("ABRRE");
const QString kUnit = QStringLiteral("UNIT");
const QString kDecimals = QStringLiteral("DECIM");
const QString kWarning = QStringLiteral("Uyarı...");
const QString kInfo = QStringLiteral("Bilgi...");
const QString kReserved = QStringLiteral("Rezerve alan, silmeye/değiştirmeye çalışmayınız...");

}  // namespace

const QString BM_EDIT_WIN::CAPTION = QStringLiteral("Besin Maddesi Tanımları Yazımı");

// Opening can fail inside postInit, for instance when a table cannot be created. The object then
// exists with ready_ false, and exec() returns without showing it.
BM_EDIT_WIN::BM_EDIT_WIN(QWidget* owner) : QDialog(owner) {
    build();
    postInit();
}

BM_EDIT_WIN::~BM_EDIT_WIN() = default;

void BM_EDIT_WIN::build() {
    setObjectName(QStringLiteral("BM_EDIT_WIN"));
    setWindowTitle(CAPTION);
    setWindowIcon(PMB_MAIN().icon());
    setModal(true);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(202, 202, 255));
    setPalette(background);
    const platform::DialogUnits du;

    grid_ = new BM2_BBROWSER(this, this);
    grid_->setObjectName(QStringLiteral("BROWSER"));
    grid_->setGeometry(du.rect(4, 3, 296, 299));

    buttons_ = maintenance::makeEditorButtons(this,
                                              {{"PBEKLE", 4, KAYEKLE(), "Yeni besin maddesi ekle"},
                                               {"PBGIR", 32, ARAYAGIR(), "Araya yeni besin maddesi gir"},
                                               {"PBSIL", 60, COPKUTU(), "Seçili besin maddesini sil"},
                                               {"PBKAYDET", 248, PVNOK2(), "Kaydet ve çık"},
                                               {"PBIPTAL", 276, PVNIPTAL2(), "İptal"}},
                                              306);
    // Each key is also a command name, the same ones the menu items carry, so buttons go through
    // dispatchMenuCommand. The name is copied into the lambda because the iterator moves on.
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) {
        const QString name = it.key();
        connect(it.value(), &QPushButton::clicked, this, [this, name] { dispatchMenuCommand(name, 0, nullptr); });
    }
    setFixedSize(du.size(304, 337));

    using Item = MenuResourceItem;
    menu_ = new MENU(QStringLiteral("BM_Ed_Cont_Menu"),
                     {Item::popup(1090, {QString(), QStringLiteral("&Yazım"), QString(), QString()},
                                  {
                                      Item::command(1091, {QStringLiteral("PBEKLE"), QStringLiteral("Yeni Besin Mad. &Ekle"),
                                                           QStringLiteral("Yeni besin maddesi ekele"), QString()}),
                                      Item::command(1092, {QStringLiteral("PBGIR"), QStringLiteral("Araya Besin Mad. &Gir"),
                                                           QStringLiteral("Araya boş besin maddesi gir"), QString()}),
                                      Item::command(1093, {QStringLiteral("PBSIL"), QStringLiteral("Besin Mad. &Sil..."),
                                                           QStringLiteral("Seçili besin maddesini sil"), QString()}),
                                      Item::separator(),
                                      Item::command(1095, {QStringLiteral("BMEDIT"), QStringLiteral("Besin Mad. &Tanım Yazımı"),
                                                           QStringLiteral("Seçilen besin maddesi tanımını yaz"), QString()}),
                                  })},
                     this);
    menu_->setOwnerWindow(this);
    if (!menu_->popups().isEmpty()) grid_->setContextMenu(menu_->popups().first());
    // Enter and a double click edit the current nutrient; Delete deletes it.
    grid_->bindKey(Qt::Key_Return, [this] { BMEDIT(); });
    grid_->bindKey(Qt::Key_Delete, [this] { PBSIL(); });
    // The frozen column is drawn by a view of its own, so both viewports need the filter for a
    // double click to work on every column.
    grid_->viewport()->installEventFilter(this);
    grid_->frozenView()->viewport()->installEventFilter(this);
}

bool BM_EDIT_WIN::eventFilter(QObject* watched, QEvent* event) {
    // A double click on a data cell (after its press made the row current) edits the nutrient.
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == grid_->viewport() || watched == grid_->frozenView()->viewport())) {
        auto* widget = static_cast<QWidget*>(watched);
        // The event's position is relative to the view that was clicked, so it is mapped to the
        // grid before the cell is looked up. A point without a record falls through to the normal
        // handling.
        const QPoint at = widget->mapTo(grid_, static_cast<QMouseEvent*>(event)->position().toPoint());
        if (grid_->cellAtPoint(at).recNo > 0) {
            // The edit is put off until the mouse event has been dealt with, so the modal dialog
            // does not open inside the filter. Naming this window as context drops the call if the
            // window is destroyed first.
            QTimer::singleShot(0, this, [this] { BMEDIT(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// False tells the caller that the name is not one of this window's commands. True means the
// command was run, not that it succeeded.
bool BM_EDIT_WIN::dispatchMenuCommand(const QString& name, int, MENU*) {
    if (name == QLatin1String("PBEKLE")) PBEKLE();
    else if (name == QLatin1String("PBGIR")) PBGIR();
    else if (name == QLatin1String("PBSIL")) PBSIL();
    else if (name == QLatin1String("BMEDIT")) BMEDIT();
    else if (name == QLatin1String("PBKAYDET")) PBKAYDET();
    else if (name == QLatin1String("PBIPTAL")) PBIPTAL();
    else return false;
    return true;
}

platform::ArrayServer* BM_EDIT_WIN::server() const { return grid_ ? grid_->server() : nullptr; }

// ---- opening ------------------------------------------------------------------------------------

void BM_EDIT_WIN::postInit() {
    // A missing table is created empty first, so a new user starts with no rows rather than an
    // error. Each early return leaves ready_ false.
    if (!QFileInfo::exists(maintenance::userTable(reftables::kNutrients)) && !BM_CREATEDATAFILE()) return;
    std::unique_ptr<platform::ArrayServer> rows = maintenance::readUserTableServer(reftables::kNutrients, &BMDATAFOPEN, &read_);
    if (!rows) return;
    setUpGrid(std::move(rows));
    if (!GETHTBMSERVER()) {
        maintenance::inform(this, kWarning,
                            QStringLiteral("BM özellikleri hizmet vericisi oluşturulamadı!\r\n\r\nSonra tekrar deneyiniz..."));
        // The grid already holds the rows at this point, so they are closed here, as the window
        // will not be shown.
        if (server()) server()->close();
        return;
    }
    ready_ = true;
    // The warning waits until both tables are read, because both reads report into read_.
    maintenance::warnOddNumbers(this, read_);
}

bool BM_EDIT_WIN::BM_CREATEDATAFILE() {
    if (maintenance::createEmptyTable(programState().CUSERROOT, reftables::Builder::NutrientsWindow).ok) return true;
    MESS2(QStringLiteral("Besin maddesi tanımları veritabanı oluşturulamadı..."));
    return false;
}

bool BM_EDIT_WIN::CREATEDATAFILE_HTBS() {
    if (maintenance::createEmptyTable(programState().CUSERROOT, reftables::Builder::ApplicabilityNutrients).ok) return true;
    MESS2(QStringLiteral("Hayvan türü BM kodları dosyası oluşturulamadı..."));
    return false;
}

bool BM_EDIT_WIN::GETHTBMSERVER() {
    // The copy is needed for each row command and for saving, so failing to create or read it
    // stops the opening.
    if (!QFileInfo::exists(maintenance::userTable(reftables::kApplicability)) && !CREATEDATAFILE_HTBS()) return false;
    return maintenance::readUserTable(reftables::kApplicability, &HTBMSDFOPEN, &htbsFields_, &htbs_, &read_);
}

void BM_EDIT_WIN::setUpGrid(std::unique_ptr<platform::ArrayServer> server) {
    grid_->use(std::move(server));
    if (!grid_->server()) return;
    maintenance::styleEditorGrid(grid_);
    grid_->setFrozenColumns(1);
    // Cells are not edited in place. Changes pass through BMEDIT and its dialog, which keeps the
    // checks and the change flags in one path.
    grid_->setGridEditable(false);
    platform::GridDataColumn* code = grid_->addDataColumn(kCode, QStringLiteral("No:"));
    code->selectable = false;
    code->bold = true;
    code->alignment = platform::GridAlign::Center;
    const QList<std::pair<QString, QString>> columns = {{kName, QStringLiteral("Besin Maddesi Adı")},
                                                        {kAbbreviation, QStringLiteral("Kısa Adı")},
                                                        {kUnit, QStringLiteral("Birim")},
                                                        {kDecimals, QStringLiteral("Desimal")}};
    for (const auto& [field, caption] : columns) grid_->addDataColumn(field, caption)->editable = false;
    grid_->applyColumnSettings();
    grid_->fitColumns();
    maintenance::showAllColumns(this, grid_, buttons_);
    // Column 1 is the frozen code column, which cannot be selected, so the cursor starts on the
    // name.
    grid_->setCurrentColumnNo(2);
    grid_->refresh();
    grid_->setFocus();
    bmChange_ = false;  // loading the rows is no edit
    alan3Deg_ = false;
}

int BM_EDIT_WIN::exec() {
    if (!ready_) return 0;
    return QDialog::exec();
}

// ---- row commands -------------------------------------------------------------------------------

void BM_EDIT_WIN::suspendPass() {
    grid_->suspendUpdate();
    server()->suspendNotifications();
}

void BM_EDIT_WIN::resumePass() {
    server()->resumeNotifications();
    grid_->restoreUpdate();
    grid_->refresh();
    grid_->setFocus();
}

// Looks at the current row, so the caller must place the pointer first. The weight and dry matter
// rows are recognised by their trimmed abbreviations.
bool BM_EDIT_WIN::isReservedRow() const {
    const QString abbreviation = server()->fieldGet(kAbbreviation).toString().trimmed();
    return abbreviation == reftables::weightNutrient().abbreviation ||
           abbreviation == reftables::dryMatterNutrient().abbreviation;
}

// On success the pointer is left on the row to fill, and PBEKLE reads its number from there.
// Reusing an unnamed row keeps repeated clicks from piling up blank ones.
bool BM_EDIT_WIN::BMEKLE() {
    platform::ArrayServer* s = server();
    if (!s) return false;
    suspendPass();
    bool ok = false;
    // The first row without an abbreviation is taken again; else a row is appended.
    for (int rec = 1; rec <= s->lastRec() && !ok; ++rec)
        if (s->value(rec, kAbbreviation).toString().trimmed().isEmpty()) {
            s->goTo(rec);
            ok = true;
        }
    if (!ok) {
        // Appending is tried up to three times before the user is told that it failed.
        for (int attempt = 0; attempt < 3 && !ok; ++attempt) ok = s->append();
        // The code equals the row's position, a rule that inserting and deleting restore by
        // renumbering.
        if (ok) s->fieldPut(kCode, s->recNo());
    }
    grid_->setCurrentColumnNo(2);
    resumePass();
    if (!ok)
        maintenance::inform(this, kWarning, QStringLiteral("Kayıt ekleme başarısız...\r\n\r\nSonra tekrar deneyiniz!"));
    return ok;
}

void BM_EDIT_WIN::PBEKLE() {
    if (!BMEKLE()) return;
    BMEKLE_HTBS(server()->recNo());
    // Only blankRows_ is raised: a row without a name is no change worth saving until BMEDIT gives
    // it an abbreviation or other values.
    blankRows_ = true;
}

bool BM_EDIT_WIN::INSBLNKRECORD() {
    platform::ArrayServer* s = server();
    if (!s || s->lastRec() == 0) return false;
    // A pointer past the end is brought back to the last row: with 5 rows, 6 becomes 5. The
    // position is kept in a member because INSBLNKRECORD_HTBS uses it next.
    insertPosition_ = std::min(s->recNo(), s->lastRec());
    s->goTo(insertPosition_);
    // Inserting here would push a reserved row down and change its code, so it is refused before
    // anything is suspended.
    if (isReservedRow()) {
        maintenance::inform(this, kWarning, kReserved);
        return false;
    }
    suspendPass();
    // The rows are rebuilt in memory: the blank row takes the current place and code, the rows from
    // there on move down a place with their codes raised by one; none can be lost half way.
    QList<platform::ArrayServer::Row> rows = s->rows();
    platform::ArrayServer::Row blank;
    for (int pos = 1; pos <= s->fieldCount(); ++pos) blank.append(s->blankValue(pos));
    rows.insert(insertPosition_ - 1, blank);
    const int codeIndex = s->fieldPos(kCode) - 1;
    // List indexes start at 0 and codes at 1. Inserting at place 3 of 5 gives the blank row code
    // 3, and the former 3, 4 and 5 become 4, 5 and 6.
    for (int i = insertPosition_ - 1; i < rows.size(); ++i) rows[i][codeIndex] = i + 1;
    s->setRows(rows);
    s->goTo(insertPosition_);
    resumePass();
    return true;
}

// The grid goes first, since it can refuse. The copy is changed only after a row was really
// inserted, so the two keep the same places.
void BM_EDIT_WIN::PBGIR() {
    if (!INSBLNKRECORD()) return;
    blankRows_ = true;
    INSBLNKRECORD_HTBS();
}

// Packing removes the row at once, so the rows after it move up and the same record number then
// means the next row. Callers have to allow for that.
bool BM_EDIT_WIN::DODELETE() {
    platform::ArrayServer* s = server();
    if (!s || s->eof() || !s->deleteCurrent()) return false;
    s->pack();
    return true;
}

void BM_EDIT_WIN::PBSIL() {
    platform::ArrayServer* s = server();
    if (!s || s->lastRec() == 0) return;
    if (isReservedRow()) {
        maintenance::inform(this, kWarning, kReserved);
        return;
    }
    // Read before the deletion, while the row still exists. A row without an abbreviation has no
    // matrix column, so it needs no second question and raises no change flag.
    const bool named = !s->fieldGet(kAbbreviation).toString().trimmed().isEmpty();
    const int position = s->recNo();
    const int column = grid_->currentColumnNo();
    if (maintenance::askYesNo(this, QStringLiteral("Seçili besin maddesi siliniyor!")) != platform::mb::IdYes) return;
    if (named && maintenance::askYesNo(this, QStringLiteral("Seçili besin maddesi silinirse, bu alan\r\nReferans Matris'den de "
                                                            "kaldırılacak!\r\n\r\nYaptığınız işlemden emin misiniz?")) !=
                     platform::mb::IdYes)
        return;
    suspendPass();
    if (DODELETE()) {
        if (named) {
            bmChange_ = true;
            alan3Deg_ = true;
        }
        // If the last row was deleted, nothing stands at this position any more and the new last
        // row becomes current. Otherwise the codes from here on are rewritten: deleting row 2 of 5
        // turns codes 3, 4, 5 into 2, 3, 4.
        if (position > s->lastRec()) {
            s->goBottom();
        } else {
            for (int rec = position; rec <= s->lastRec(); ++rec) s->putValue(rec, s->fieldPos(kCode), rec);
            s->goTo(position);
        }
        // The copy loses the same place, and only when the grid row was really deleted, so that
        // flags stay with their nutrient.
        SILHTBMSERVREC(position);
    }
    grid_->setCurrentColumnNo(column);
    resumePass();
}

void BM_EDIT_WIN::BOSKAYSIL() {
    platform::ArrayServer* s = server();
    if (!s) return;
    suspendPass();
    int first = 0;
    // The counter has no step in the loop head, because after a deletion the next row has moved
    // into the same place and must be tested too. It advances only past rows that stay.
    for (int rec = 1; rec <= s->lastRec();) {
        if (!s->value(rec, kAbbreviation).toString().trimmed().isEmpty()) {
            ++rec;
            continue;
        }
        s->goTo(rec);
        if (!DODELETE()) {
            ++rec;
            continue;
        }
        SILHTBMSERVREC(rec);
        // Remembering the first gap lets the codes be rewritten once at the end. For A, blank, B,
        // blank the rows at 2 and then 3 go, first is 2, and B receives code 2.
        if (first == 0) first = rec;
    }
    if (first > 0)
        for (int rec = first; rec <= s->lastRec(); ++rec) s->putValue(rec, s->fieldPos(kCode), rec);
    s->goTop();
    resumePass();
    blankRows_ = false;
}

void BM_EDIT_WIN::BMEDIT() {
    platform::ArrayServer* s = server();
    if (!s || s->lastRec() == 0 || s->eof()) return;
    const int position = s->recNo();
    const double decimals = s->fieldGet(kDecimals).toDouble();
    const QStringList values = {s->fieldGet(kName).toString(), s->fieldGet(kAbbreviation).toString(),
                                s->fieldGet(kUnit).toString(),
                                decimals == 0 ? QString(5, QLatin1Char(' ')) : QString::number(int(decimals)).rightJustified(5)};
    BM_EKLE_DLG dialog(this, values);
    QZMOVEWINDOW(&dialog, 3);
    if (dialog.exec() != 1) return;
    suspendPass();
    if (dialog.LADEG) {
        // The search moves the pointer, so the edited row is made current again whether or not a
        // match is found. A duplicate drops the whole edit, including a changed name, unit or
        // number of decimals.
        if (ALANSEEK(*s, dialog.SKISALTMA)) {
            s->goTo(position);
            maintenance::inform(this, kWarning, QStringLiteral("Girilen besin maddesi Referans Matriste mevcut!"));
            resumePass();
            return;
        }
        s->goTo(position);
        s->fieldPut(kAbbreviation, dialog.SKISALTMA);
        // A new abbreviation is a new matrix column and a change of the definitions alike.
        alan3Deg_ = true;
        bmChange_ = true;
    }
    // These values do not name a matrix column, so alan3Deg_ is left as it is and the save is not
    // asked to restructure because of them.
    if (dialog.LBDEG) {
        s->goTo(position);
        s->fieldPut(kName, dialog.SBMADI);
        s->fieldPut(kUnit, dialog.SBRIM);
        s->fieldPut(kDecimals, dialog.SDESIM.trimmed().toInt());
        bmChange_ = true;
    }
    s->goTo(position);
    resumePass();
}

// Leaves the pointer on the match, or at the end when there is none, so callers must restore their
// own row. Upper and lower case count as different.
bool BM_EDIT_WIN::ALANSEEK(platform::ArrayServer& server, const QString& text) {
    const QString wanted = text.trimmed();
    for (bool more = server.goTop(); !server.eof(); more = server.skip()) {
        (void)more;
        if (server.fieldGet(kAbbreviation).toString().trimmed() == wanted) return true;
    }
    return false;
}

// Counts the rows whose first value equals the trimmed text. That first value is not trimmed
// itself, so a padded one does not match.
int BM_EDIT_WIN::MASCAN(const QList<QVariantList>& rows, const QString& text) {
    const QString wanted = text.trimmed();
    int count = 0;
    for (const QVariantList& row : rows)
        if (!row.isEmpty() && row.first().toString() == wanted) ++count;
    return count;
}

// ---- the applicability copy ---------------------------------------------------------------------

QVariantList BM_EDIT_WIN::blankCopyRow(int code) const {
    // The row is still empty only at the first field, so a numeric first field takes the code and
    // later numeric ones take 0. Logical fields start as false and the rest as empty text.
    QVariantList row;
    for (const platform::DbfField& f : htbsFields_) {
        if (f.type == 'L') row.append(false);
        else if (f.type == 'N') row.append(row.isEmpty() ? code : 0);
        else row.append(QString());
    }
    return row;
}

// With 5 rows in the copy, position 7 adds rows coded 6 and 7, while position 3 adds none.
void BM_EDIT_WIN::BMEKLE_HTBS(int position) {
    // The grid took row `position` (an empty one again, or a new one at the end): the copy keeps the
    // flags of a row it has there and gets a cleared row where it has none.
    while (htbs_.size() < position) htbs_.append(blankCopyRow(int(htbs_.size()) + 1));
}

void BM_EDIT_WIN::INSBLNKRECORD_HTBS() {
    // An index equal to the size is allowed and puts the row at the end.
    const int index = std::clamp(insertPosition_ - 1, 0, int(htbs_.size()));
    while (htbs_.size() < index) htbs_.append(blankCopyRow(int(htbs_.size()) + 1));
    htbs_.insert(index, blankCopyRow(index + 1));
    // The rows behind the new one take their new place as code: after an insertion at place 3, the
    // row formerly third gets 4.
    for (int i = index + 1; i < htbs_.size(); ++i)
        if (!htbs_[i].isEmpty()) htbs_[i][0] = i + 1;
}

// A position outside the copy is ignored, since the copy can be shorter than the grid.
void BM_EDIT_WIN::SILHTBMSERVREC(int position) {
    if (position >= 1 && position <= htbs_.size()) htbs_.removeAt(position - 1);
}

// Works on the rows as the grid holds them now, so it has to run after the blank rows are removed
// and before the copy is saved.
void BM_EDIT_WIN::DEGAKTARTO_HTBS() {
    if (server()) maintenance::followDefinitions(gridRows(), htbsFields_, &htbs_);
}

// Values follow the server's field order, which is also the order in which PBKAYDET lists the
// fields. Without a server the result is empty.
reftables::TableRows BM_EDIT_WIN::gridRows() const {
    reftables::TableRows rows;
    platform::ArrayServer* s = server();
    for (int rec = 1; s && rec <= s->lastRec(); ++rec) {
        QVariantList row;
        for (int pos = 1; pos <= s->fieldCount(); ++pos) row.append(s->value(rec, pos));
        rows.append(row);
    }
    return rows;
}

// Hands out copies, so the caller cannot alter the window's rows. The field list is optional and
// skipped for a null pointer.
reftables::TableRows BM_EDIT_WIN::HTBSDBFKAYDET(QList<platform::DbfField>* fields) const {
    if (fields) *fields = htbsFields_;
    return htbs_;
}

// ---- closing ------------------------------------------------------------------------------------

bool BM_EDIT_WIN::PBKAYDET() {
    if (finished_ || !server()) return false;
    // Blank rows alone set neither flag, so adding one without naming it leaves nothing to save.
    if (!bmChange_ && !alan3Deg_) {
        maintenance::inform(this, kWarning, QStringLiteral("Henüz bir değişiklik yapılmadı..."));
        return false;
    }
    auto* note = new ALERT(this);
    OALERT = note;
    note->showNote();
    // Blank rows go first, because the copy is then fitted to the grid and both are read for
    // saving. In another order, unnamed rows would reach the tables.
    if (bmChange_ && blankRows_) BOSKAYSIL();
    DEGAKTARTO_HTBS();

    maintenance::NutrientSave save;
    for (const platform::FieldSpec& f : server()->fields())
        save.nutrientFields.append(platform::DbfField{f.name, char(f.type.toLatin1()), f.width, f.decimals});
    save.nutrients = gridRows();
    save.applicabilityFields = htbsFields_;
    save.applicability = htbs_;
    // Tells the save that abbreviations were added or removed, so the matrix columns have to
    // follow.
    save.restructure = alan3Deg_;
    save.read = &read_;
    const QString root = programState().CUSERROOT;
    const maintenance::NutrientSaveResult saved =
        maintenance::saveNutrientDefinitions(root, reftables::ReferenceTransaction::userRootFolder(root), save);
    if (!saved.ok) {
        // The tables are as before, or wait for the recovery the box names: the window stays with its
        // edits, so the user may try again.
        DALERTCOLLECT();
        maintenance::inform(this, kInfo, saved.message);
        grid_->setFocus();
        return false;
    }
    // Cleared only after a successful save, so a failed one still counts as unsaved and closing
    // asks again.
    bmChange_ = false;
    alan3Deg_ = false;
    if (saved.restructured) {
        maintenance::inform(this, kInfo, QStringLiteral("RM dosyasında gerekli değişiklik yapıldı"));
        // The note's pointer is passed along, so the note may already be gone when DALERTCOLLECT
        // runs next.
        maintenance::YEDKLNSINMI(this, &OALERT);
    }
    DALERTCOLLECT();
    finish();
    return true;
}

// Does nothing when no note is left, so it may be called more than once.
void BM_EDIT_WIN::DALERTCOLLECT() {
    if (!OALERT) return;
    OALERT->hide();
    delete OALERT.data();
    OALERT = nullptr;
}

// True means the window may close. With Save the answer is that of PBKAYDET, so a failed save
// keeps the window open; DontSave lets the edits go.
bool BM_EDIT_WIN::SONKONT() {
    if (!bmChange_ && !alan3Deg_) return true;
    switch (maintenance::askToSaveOnClose(this, QStringLiteral("Besin maddesi tanımları değişti.\n\nKaydetmek istiyor musunuz?"))) {
    case platform::CloseAnswer::Save: return PBKAYDET();
    case platform::CloseAnswer::DontSave: return true;
    case platform::CloseAnswer::Stay: break;
    }
    return false;
}

void BM_EDIT_WIN::PBIPTAL() {
    if (finished_) return;
    // After a save chosen in SONKONT, PBKAYDET has already finished the window, and this second
    // finish() returns at once.
    if (SONKONT()) finish();
}

void BM_EDIT_WIN::closeEvent(QCloseEvent* event) {
    // A window already finished is not asked about again. Ignoring the event is what keeps it open
    // when the user stays or the save fails.
    if (!finished_ && !SONKONT()) {
        event->ignore();
        return;
    }
    finish();
    event->accept();
}

void BM_EDIT_WIN::finish() {
    if (finished_) return;
    // Set before done(), so a call that comes back here while the window closes has no effect. The
    // dialog result is 0 after saving and cancelling alike, so it does not tell the two apart.
    finished_ = true;
    if (server()) server()->close();
    done(0);
}
