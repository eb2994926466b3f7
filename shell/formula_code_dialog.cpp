/*
 * Lists the PKD files of the data folder that have no coded record in the formula-code table and
 * appends a record for each one the user gives a code. opening() reads the table and fills an
 * in-memory server, the grid edits that server through CELLEDIT, and confirm() writes the coded
 * rows to the table. The table is opened with FKDATAFOPEN for each of these steps and released by
 * resetting OFEEDKOD. girdeg_ tells whether anything was edited, and RESULT becomes 1 once at
 * least one record is written.
 */
#include "shell/formula_code_dialog.h"

#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/program_state.h"
#include "core/tables/table_openers.h"
#include "core/text/turkish_text.h"
#include "platform/dialog_units.h"
#include "platform/grid/array_server.h"
#include "platform/message_service.h"

namespace {

// These two fields belong to the in-memory rows of the grid; the table itself uses FEED_KOD and
// DATA_FNAME.
const QString kCodeField = QStringLiteral("KOD_NAME");
const QString kFileField = QStringLiteral("DFILE_NAME");
constexpr int kCodeWidth = 15;
constexpr int kFileWidth = 256;  // DATA_FNAME of the formula-code table

// Both duplicate checks compare this key and not the raw text, so the blanks that pad a code to
// the field width do not matter.
QString codeKey(const QString& code) { return TRUPPERQZ(code.trimmed()); }

}  // namespace

const QString KOD_GIR_WIN::CAPTION = QStringLiteral("Dışarıdan Alınan Formüllere Kod Girişi");

// The grid must exist before opening() attaches a server to it. A null server makes opening()
// build the rows from the data folder.
KOD_GIR_WIN::KOD_GIR_WIN(QWidget* owner, std::unique_ptr<platform::ArrayServer> server) : QDialog(owner) {
    build();
    opening(std::move(server));
}

void KOD_GIR_WIN::build() {
    setObjectName(QStringLiteral("KOD_GIR_WIN"));
    setWindowTitle(CAPTION);
    setWindowIcon(PVNKA27().icon());
    setModal(true);
    const platform::DialogUnits du;

    grid_ = new KGIR_BBROWSER(this, this);
    grid_->setObjectName(QStringLiteral("KGIR_BBROWSER"));
    grid_->setMinimumSize(du.size(248, 174));
    grid_->setCellEditHandler([this](platform::GridCellEdit& e) { return CELLEDIT(e); });
    grid_->setEditChangeHandler([this](platform::GridEditChange& c) { EDITCHANGE(c); });

    const OkCancelButtons pair = okCancelButtons(this, du.size(24, 22));
    ok_ = pair.ok;
    cancel_ = pair.cancel;
    connect(ok_, &QPushButton::clicked, this, [this] { PBTAMAM(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { PBIPTAL(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(du.x(4), du.y(4), du.x(4), du.y(4));
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(du.size(257, 212).expandedTo(sizeHint()));
}

// registeredNames must already have gone through TRUPPERQZ, because only the name from the disk is
// converted here. Each row starts with 15 blanks as its code and keeps the file name as the folder
// spells it.
QList<QVariantList> KOD_GIR_WIN::uncodedFiles(const QString& folder, const QStringList& registeredNames) {
    QList<QVariantList> rows;
    const QStringList files =
        QDir(folder).entryList({QStringLiteral("*.PKD")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : files) {
        if (registeredNames.contains(TRUPPERQZ(name))) continue;
        rows.append({QString(kCodeWidth, QLatin1Char(' ')), name});
    }
    return rows;
}

void KOD_GIR_WIN::opening(std::unique_ptr<platform::ArrayServer> server) {
    if (!FKDATAFOPEN()) {
        // With ready_ false, exec() answers 0 without showing the dialog.
        RESULT = 0;
        ready_ = false;
        return;
    }
    QStringList registered;
    {
        DBSERVERR& table = *openedTables().OFEEDKOD;
        const bool visible = table.deletedVisible();
        // Deleted records are hidden during the scan, so a file whose record was deleted is
        // offered again.
        table.setDeletedVisible(false);
        for (table.goTop(); !table.eof(); table.skip()) {
            const QString name = table.fieldGet(QStringLiteral("DATA_FNAME")).toString().trimmed();
            const QString code = table.fieldGet(QStringLiteral("FEED_KOD")).toString().trimmed();
            // A record with a file name but a blank code does not count as registered, and its
            // file is offered for coding.
            if (!name.isEmpty() && !code.isEmpty()) registered.append(TRUPPERQZ(name));
        }
        table.setDeletedVisible(visible);
        openedTables().OFEEDKOD.reset();
    }
    if (!server) {
        server = std::make_unique<platform::ArrayServer>(
            QList<platform::FieldSpec>{{kCodeField, QLatin1Char('C'), kCodeWidth, 0},
                                       {kFileField, QLatin1Char('C'), kFileWidth, 0}},
            uncodedFiles(programState().CDATADIR, registered));
    }
    USE(std::move(server));
    ready_ = true;
}

void KOD_GIR_WIN::USE(std::unique_ptr<platform::ArrayServer> server) {
    grid_->use(std::move(server));
    if (!grid_->server()) return;
    platform::GridDataColumn* code = grid_->addDataColumn(kCodeField, QStringLiteral("Formül Kodu"));
    code->editable = true;
    platform::GridDataColumn* file = grid_->addDataColumn(kFileField, QStringLiteral("Veri Dosyası"));
    file->editable = false;
    file->selectable = false;
    code->alignment = platform::GridAlign::Left;
    file->alignment = platform::GridAlign::Left;
    grid_->setGridEditable(true);
    grid_->setFrozenColumns(1);
    grid_->setAutoEdit(true);
    grid_->setRowSelector(true);
    grid_->setGridLineColor(QColor(190, 190, 190));
    QFont caption(QStringLiteral("Arial"), 8);
    caption.setBold(true);
    grid_->setCaptionFont(caption);
    grid_->applyColumnSettings();
    grid_->fitColumns();
    grid_->setCurrentColumnNo(1);
    grid_->setFocus();
    girdeg_ = false;  // loading the rows is no edit
}

platform::ArrayServer* KOD_GIR_WIN::server() const { return grid_ ? grid_->server() : nullptr; }

// The constructor cannot report that the table failed to open, so the failure is answered here.
int KOD_GIR_WIN::exec() {
    if (!ready_) return 0;
    return QDialog::exec();
}

// Walks the table from the top and compares keys. Deleted records are hidden, so their codes can
// be used again. An empty code answers false without opening the table.
bool KOD_GIR_WIN::ISKODEXIST(const QString& code) {
    const QString key = codeKey(code);
    if (key.isEmpty() || !FKDATAFOPEN()) return false;
    DBSERVERR& table = *openedTables().OFEEDKOD;
    table.setDeletedVisible(false);
    bool found = false;
    for (table.goTop(); !table.eof() && !found; table.skip())
        found = codeKey(table.fieldGet(QStringLiteral("FEED_KOD")).toString()) == key;
    openedTables().OFEEDKOD.reset();
    return found;
}

// The row being edited is left out through exceptRecNo, otherwise a code would clash with itself.
// Callers must not pass an empty code, since it would match every row still without one.
bool KOD_GIR_WIN::takenInGrid(const QString& code, int exceptRecNo) const {
    const platform::ArrayServer* s = server();
    if (!s) return false;
    const QString key = codeKey(code);
    for (int rec = 1; rec <= s->recCount(); ++rec)
        if (rec != exceptRecNo && codeKey(s->value(rec, kCodeField).toString()) == key) return true;
    return false;
}

// The grid calls this around storing a cell. Before the store, edit.text is replaced by what the
// cell is to hold: "ab_1 " becomes "ab-1", and a code of 17 characters keeps its first 15. After
// the store, the row is committed to the server.
bool KOD_GIR_WIN::CELLEDIT(platform::GridCellEdit& edit) {
    if (edit.mode == platform::GridCellEdit::AfterStore) {
        if (server()) server()->commit();
        return true;
    }
    if (edit.mode != platform::GridCellEdit::BeforeStore || !edit.valueChanged()) return true;
    QString code = edit.text.trimmed();
    code.replace(QLatin1Char('_'), QLatin1Char('-'));
    code = code.left(kCodeWidth);  // what the field keeps is what is checked
    if (!code.isEmpty() && (ISKODEXIST(code) || takenInGrid(code, edit.recNo))) {
        platform::MessageService::current().show(
            {this, QStringLiteral("Uyarı..."), QStringLiteral("Bu karma yem kodu mevcut!"), platform::mb::IconInformation});
        // The duplicate is replaced by blanks and the edit is still accepted, so the row goes back
        // to having no code.
        edit.text = QString(kCodeWidth, QLatin1Char(' '));
        return true;
    }
    edit.text = code;
    GIRDEG(true);
    return true;
}

// Typing counts as an edit before the cell is stored.
void KOD_GIR_WIN::EDITCHANGE(platform::GridEditChange& change) {
    if (change.modified()) GIRDEG(true);
}

bool KOD_GIR_WIN::confirm() {
    platform::ArrayServer* s = server();
    // FKDATAFOPEN stands last, so the table is opened only when there are edited rows to write.
    if (!s || s->recCount() == 0 || !girdeg_ || !FKDATAFOPEN()) {
        BOSDON();
        return false;
    }
    DBSERVERR& table = *openedTables().OFEEDKOD;
    int written = 0;
    // Grid and server are kept quiet while the rows are read and are released in the reverse
    // order.
    grid_->suspendUpdate();
    s->suspendNotifications();
    for (int rec = 1; rec <= s->recCount(); ++rec) {
        const QString code = s->value(rec, kCodeField).toString().trimmed();
        if (code.isEmpty()) continue;
        if (!table.APPEND()) continue;  // a row that cannot be added is left out
        if (table.fieldPut(QStringLiteral("FEED_KOD"), code) &&
            table.fieldPut(QStringLiteral("DATA_FNAME"), s->value(rec, kFileField).toString().trimmed()))
            ++written;
        else
            table.deleteRecord();
    }
    s->resumeNotifications();
    grid_->restoreUpdate();
    // The index is rebuilt once after the loop and not for each record.
    table.reindex();
    table.commit();
    openedTables().OFEEDKOD.reset();
    s->close();
    // One written record is enough: with three coded rows of which two fail, written is 1 and the
    // caller still refreshes.
    RESULT = written > 0 ? 1 : 0;
    finish(int(RESULT));
    return RESULT == 1;
}

void KOD_GIR_WIN::PBTAMAM() {
    if (server()) server()->commit();  // an open cell editor hands its text over first
    confirm();
}

void KOD_GIR_WIN::BOSDON() {
    if (server()) server()->close();
    RESULT = 0;
    finish(0);
}

// The commit comes first so that text in an open cell editor counts as an edit before girdeg_ is
// read. Without edits no question is asked. On Save, confirm() replaces the 0 in RESULT and
// finishes the dialog itself.
bool KOD_GIR_WIN::SONKONT() {
    if (server()) server()->commit();
    const platform::CloseAnswer answer =
        girdeg_ ? platform::askCloseQuestion(this, QStringLiteral("Uyarı..."), QStringLiteral("Kod girişi yapıldı!\r\n\r\nKaydedecek misiniz?"))
                : platform::CloseAnswer::DontSave;
    if (answer == platform::CloseAnswer::Stay) return false;  // the dialog stays with the codes typed
    RESULT = 0;
    if (answer == platform::CloseAnswer::Save) confirm();
    if (server()) server()->close();
    return true;
}

void KOD_GIR_WIN::PBIPTAL() {
    // A second close request after the dialog has finished must not ask the question again.
    if (finished_) return;
    if (!SONKONT()) return;
    finish(int(RESULT));
}

// Saving from the close question reaches this twice, first from confirm() and then from PBIPTAL;
// the first result stands and done() runs once.
void KOD_GIR_WIN::finish(int result) {
    if (finished_) return;
    finished_ = true;
    done(result);
}

long runFormulaCodeEntry(QWidget* owner, const std::function<void()>& refresh) {
    KOD_GIR_WIN dialog(owner);
    dialog.exec();
    // The refresh is skipped when no record was written, and the caller may pass an empty
    // function.
    if (dialog.RESULT == 1 && refresh) refresh();
    return dialog.RESULT;
}
