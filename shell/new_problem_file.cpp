/*
 * Asks for an animal type, a formula code and a file name, then registers the code and puts an
 * empty problem file in the data folder; later it fills the nutrient rows of the opened problem.
 * The dialog only collects and pre-checks the entries. createNewProblemFile applies the name rule,
 * asks its questions, registers the code and builds the file, taking the code out again when the
 * build fails. The tables are shared through openedTables(): a function here opens the one it
 * needs, works on it and resets the pointer before returning. GETBMFROMHTBS runs separately, on a
 * problem that is already open.
 */
#include "shell/new_problem_file.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <fcntl.h>
#include <sys/stat.h>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/problem/problem_file_format.h"
#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "core/tables/table_openers.h"
#include "core/tables/removal_permit.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "core/text/turkish_text.h"
#include "platform/atomic_write.h"
#include "platform/bare_name.h"
#include "platform/dialog_units.h"
#include "platform/message_service.h"
#include "platform/same_file.h"

namespace {

const QString kWarning = QStringLiteral("Uyarı...");

void information(QWidget* owner, const QString& text) {
    platform::MessageService::current().show({owner, kWarning, text, platform::mb::IconInformation});
}

// Both sides of a code comparison pass through this key, so neither the blanks that pad a stored
// code nor its letter case can make two equal codes look different.
QString codeKeyOf(const QString& code) { return TRUPPERQZ(code.trimmed()); }

// Walks the formula-code table (open in OFEEDKOD) in index order, deleted rows left out, until the
// visitor answers true. Answers whether it stopped early.
bool walkCodes(const std::function<bool(DBSERVERR&)>& visit) {
    // The caller must have had a successful FKDATAFOPEN, because the pointer is dereferenced
    // unchecked, and it also closes the table afterwards.
    DBSERVERR& table = *openedTables().OFEEDKOD;
    const bool visible = table.deletedVisible();
    // Set before goTop so that a deleted row cannot be the first one visited; a code whose row was
    // deleted thus counts as free. The earlier setting is put back after the loop, on an early
    // stop as well.
    table.setDeletedVisible(false);
    bool stopped = false;
    for (table.goTop(); !table.eof(); table.skip()) {
        if (visit(table)) {
            stopped = true;
            break;
        }
    }
    table.setDeletedVisible(visible);
    return stopped;
}

// An odd blank goes to the right: "1.0000" in width 11 has (11 - 6) / 2 = 2 blanks before it and 3
// after it. Text longer than the width is returned uncut.
QString centred(const QString& text, int width) {
    const int left = (width - int(text.size())) / 2;
    return (QString(left, QLatin1Char(' ')) + text).leftJustified(width, QLatin1Char(' '));
}


}  // namespace

// ---- name rule and registration ------------------------------------------------------------------

QString newProblemFileName(const QString& entered) {
    // Trimming comes first so that trailing blanks cannot hide the extension from the test below.
    QString name = entered.trimmed();
    if (name.isEmpty()) return {};
    // The extension is dropped before CHRCONT, which would otherwise turn its dot into "_":
    // "abc.pkd" becomes "abc" and then "ABC.PKD", not "ABC_PKD.PKD". An entry that is nothing but
    // the extension has 4 characters and is not shortened, so a base name always remains.
    if (name.size() > 4 && TRUPPERQZ(name.right(4)) == PKDEXTENSION) name.chop(4);
    return TRUPPERQZ(CHRCONT(name) + PKDEXTENSION);
}

// Opens the code table, looks for the code under its normalised key and appends a row only when no
// live row has it. It tests the code alone, not whether another row already names the file. The
// table is closed before a message is shown, so it is not held open while the user reads.
bool registerFormulaCode(const QString& code, const QString& fileName, QWidget* owner) {
    if (!FKDATAFOPEN()) return false;
    // Pads or cuts to exactly 15 characters, the width of FEED_KOD, so that the comparison sees
    // the code as it will be stored.
    const QString padded = code.leftJustified(15, QLatin1Char(' '), true);
    const QString key = codeKeyOf(padded);
    const bool taken = walkCodes([&key](DBSERVERR& t) { return codeKeyOf(t.fieldGet(QStringLiteral("FEED_KOD")).toString()) == key; });
    // A reference to the shared pointer itself: table.reset() therefore closes the table for the
    // whole program, not just for this function.
    std::unique_ptr<DBSERVERR>& table = openedTables().OFEEDKOD;
    if (taken) {
        table.reset();
        information(owner, padded + QStringLiteral(" kodu mevcut...\r\n\r\nBu kodu değiştiriniz..."));
        return false;
    }
    if (!table->APPEND()) {
        table.reset();
        information(owner, QStringLiteral("Karma Yem Kodları Veritabanına kayıt ekleme başarısız...\r\n\r\n"
                                          "Sonra tekrar deneyiniz..."));
        return false;
    }
    // The chain stops at the first step that fails, so success means that both fields were stored,
    // the row was committed and the index rebuilt.
    const bool written = table->fieldPut(QStringLiteral("FEED_KOD"), padded) &&
                         table->fieldPut(QStringLiteral("DATA_FNAME"), fileName) && table->commit() && table->reindex();
    if (!written) {
        // The appended row already exists at this point; it is marked deleted so that a
        // half-filled row does not keep the code taken.
        table->deleteRecord();
        table->commit();
        table.reset();
        information(owner, QStringLiteral("Karma Yem Kodları Veritabanına kayıt ekleme başarısız...\r\n\r\n"
                                          "Sonra tekrar deneyiniz..."));
        return false;
    }
    table.reset();
    return true;
}

// Undoes registerFormulaCode. Code and file name must both match, so a row that pairs the same
// code with another file stays. Unlike the registration, the comparison is case-sensitive, which
// is enough because the caller passes the values it registered.
bool unregisterFormulaCode(const QString& code, const QString& fileName) {
    if (!FKDATAFOPEN()) return false;
    std::unique_ptr<DBSERVERR>& table = openedTables().OFEEDKOD;
    const QString wantedCode = code.trimmed();
    const QString wantedFile = fileName.trimmed();
    bool removed = false;
    table->setOrder(QString());
    for (table->goTop(); !table->eof(); table->skip()) {
        // This loop does not go through walkCodes, so it has to leave out deleted rows itself.
        if (table->deleted()) continue;
        if (table->fieldGet(QStringLiteral("FEED_KOD")).toString().trimmed() == wantedCode &&
            table->fieldGet(QStringLiteral("DATA_FNAME")).toString().trimmed() == wantedFile)
            removed = table->deleteRecord() || removed;
    }
    bool ok = true;
    if (removed) ok = table->pack();
    // ok stands last so that a failed pack does not keep the order from being set back to FEED_KOD
    // and the index from being rebuilt; the failure still reaches the result.
    ok = table->setOrder(QStringLiteral("FEED_KOD")) && table->reindex() && table->commit() && ok;
    table.reset();
    return ok;
}

// ---- the command ---------------------------------------------------------------------------------

NewProblemFile createNewProblemFile(const ProblemModel& problem, QWidget* owner, const NewProblemFileRequest& request,
                                    const NewProblemFileHooks& hooks) {
    // Starts with created false; each refusal, cancel or failure below returns it like that, and
    // the fields are filled only at the very end.
    NewProblemFile result;
    const QString code = request.code.trimmed();
    const QString name = newProblemFileName(request.fileName);
    if (name.isEmpty() || code.isEmpty()) return result;
    const std::optional<QString> resolved = platform::resolveBareName(programState().CDATADIR, name);
    if (!resolved) {
        ERRMESS(owner, name + QStringLiteral(" dosyası oluşturulamadı..."));
        return result;
    }
    const QString path = *resolved;

    const bool exists = QFileInfo::exists(path);
    if (exists) {
        const int answer = platform::MessageService::current().show(
            {owner, kWarning, name + QStringLiteral(" dosyası mevcut!\n\nÜzerine yazılsın mı?"),
             platform::mb::YesNo | platform::mb::IconQuestion});
        if (answer != platform::mb::IdYes) return result;
        // Only the open problem that is this very file is closed (without saving); on a file system
        // that tells letter cases apart, a name that differs in case is another file.
        if (platform::sameFileOnDisk(problem.CPROBFILE, path) && hooks.closeOpenFile) hooks.closeOpenFile();
    }
    // The open problem's question and save come before anything is made: a cancel there leaves no file
    // and no code behind.
    if (hooks.askToCloseOpenFile && !hooks.askToCloseOpenFile()) return result;

    // Registration comes before the file is built, so a code that is taken costs no file work. A
    // hook replaces the built-in registration entirely, including its messages.
    const bool registered = hooks.registerCode ? hooks.registerCode(code, name) : registerFormulaCode(code, name, owner);
    if (!registered) return result;  // the old file, if any, is untouched
    // The shell hears of the code before the file exists; that is why the failure path below has
    // to call codesChanged.
    if (hooks.codeAdded) hooks.codeAdded(code, name);

    // The new file is built beside the target under a name of its own ("<file>.yeniXXXXXX", so that two
    // programs making the same new file at once never build it in one work file) and put in place only
    // when complete.
    // The work file as this run made it (the table's creation puts a file of its own under its name, and hands it
    // on): removed on a failure only while it is still that file.
    platform::OwnFile built;
    const QString temporary = platform::createUniquelyNamedFile(path + QStringLiteral(".yeni"), QString(), &built);
    bool made = false;
    if (temporary.isEmpty()) {
        ERRMESS(owner, name + QStringLiteral(" dosyası oluşturulamadı..."));
    } else if (hooks.createFile) {
        made = hooks.createFile(temporary, &built);
    } else {
        QString error;
        made = createOwnProblemDataFile(temporary, &built, &error);
        if (!made) ERRMESS(owner, name + QStringLiteral(" dosyası oluşturulamadı..."));
    }
    // The target is touched only here, after the work file was made completely; a failure before
    // this point leaves an existing file with its old content.
    if (made && !platform::replaceKeepingMode(temporary, path).ok()) {
        made = false;
        ERRMESS(owner, name + QStringLiteral(" dosyası oluşturulamadı..."));
    }
    if (!made) {
        removeOwnWorkFile(built);
        // The code is cut to 15 characters just as the registration cut it. With a 17-character
        // code the full text would not equal the stored one, and the row would stay behind.
        unregisterFormulaCode(code.leftJustified(15, QLatin1Char(' '), true), name);
        if (hooks.codesChanged) hooks.codesChanged();
        return result;
    }
    result.created = true;
    result.path = path;
    result.animalType = request.animalType;
    return result;
}

// The dialog ends with 1 only through PBTAMAM; PBIPTAL ends it with 0, and then nothing is
// registered or created.
NewProblemFile runNewProblemFile(const ProblemModel& problem, QWidget* owner, const NewProblemFileHooks& hooks) {
    YENIDOSYADLG dialog(owner);
    if (dialog.exec() != 1) return {};
    if (dialog.CDOSYA.isEmpty()) return {};
    return createNewProblemFile(problem, owner, {dialog.IHAYTURU, dialog.CDOSYA, dialog.CFEEDKOD}, hooks);
}

// ---- nutrient rows of a new problem --------------------------------------------------------------

QString missingAnimalColumnText() {
    return QStringLiteral("Seçilen hayvan türü besin maddesi uygunluk tablosunda bulunamadı!\r\n\r\n"
                          "Yalnız AGIRLIK ve KM satırları eklendi...");
}

// Collects names, codes and units in three parallel lists, reading the applicability table first
// and the unit table second, and writes to the model only after both were read. A failed open
// therefore leaves the model unchanged, though the warning about a missing column may already have
// been shown.
bool GETBMFROMHTBS(ProblemModel& m, int animalType, QWidget* owner) {
    if (!HTBMSDFOPEN()) return false;
    QStringList names = {WEIGHTROWNAME, DRYMATTERROWNAME};
    QStringList units = {QStringLiteral("Kg/Kg"), QStringLiteral("%")};
    QList<int> codes = {1, 2};
    {
        std::unique_ptr<DBSERVERR>& table = openedTables().OHTBMSPEC;
        // Each animal type has its own column, found by its code: type 1 is column 4, type 5 is
        // column 8. The bounds and the logical type 'L' are checked because the code comes from
        // another table and may have no column here.
        const int column = animalType + 3;
        const bool hasColumn = animalType > 0 && column <= table->fieldCount() && table->field(column).type == 'L';
        if (hasColumn) {
            const bool visible = table->deletedVisible();
            table->setDeletedVisible(false);
            for (table->goTop(); !table->eof(); table->skip()) {
                if (!table->fieldGet(column).toBool()) continue;
                const QString abbreviation = table->fieldGet(QStringLiteral("ABRRE")).toString().trimmed();
                // Skips rows without an abbreviation and those already listed; as the list starts
                // with the weight and dry matter rows, a table row for either of them is not added
                // twice.
                if (abbreviation.isEmpty() || names.contains(abbreviation)) continue;
                names.append(abbreviation);
                codes.append(table->fieldGet(QStringLiteral("KOD")).toInt());
            }
            table->setDeletedVisible(visible);
        }
        table.reset();
        // Shown after the table is closed; the work goes on with the two fixed rows.
        if (!hasColumn) UYARI(owner, missingAnimalColumnText());
    }
    if (!BMDATAFOPEN()) return false;
    {
        std::unique_ptr<DBSERVERR>& table = openedTables().OBMDESC;
        while (units.size() < names.size()) units.append(QString());
        // Each unit is placed by its nutrient's position in names. A nutrient the table does not
        // hold keeps an empty unit, the two fixed rows keep their preset units unless the table
        // has its own, and of several rows with one abbreviation the last wins.
        for (table->goTop(); !table->eof(); table->skip()) {
            const int at = int(names.indexOf(table->fieldGet(QStringLiteral("ABRRE")).toString().trimmed()));
            if (at >= 0) units[at] = table->fieldGet(QStringLiteral("UNIT")).toString().trimmed();
        }
        table.reset();
    }

    // ABMGIR, AMATRIS, ABMNAMES and ABMUNITS are replaced together because they share one row
    // index: entry i of each belongs to the same nutrient.
    m.ABMGIR.clear();
    m.AMATRIS.clear();
    m.ABMNAMES = names;
    m.ABMUNITS = units;
    const QString blank = B11();
    for (int i = 0; i < names.size(); ++i) {
        BMGIRROW row;
        row.BMKOD = codes[i];
        // The grid row holds the name and unit padded to fixed widths, while ABMNAMES and ABMUNITS
        // keep them trimmed.
        row.BMNAME = names[i].leftJustified(15, QLatin1Char(' '));
        row.BMUNIT = units[i].leftJustified(11, QLatin1Char(' '));
        // Only the weight row starts with a fixed value; the other rows start blank in this cell
        // too.
        row.BMFIX = names[i] == WEIGHTROWNAME ? centred(QStringLiteral("1.0000"), 11) : blank;
        for (QString* cell : {&row.BMLLIMIT, &row.BMULIMIT, &row.BMACOZUM, &row.BMSPRICE, &row.BMKMYYUZ,
                              &row.BMOCOZUM, &row.BMCFARKI, &row.BMKCOZUM, &row.BMKCFARKI})
            *cell = blank;
        m.ABMGIR.append(row);
        // The matrix row gets one empty cell per entry of AYMGIR, so it has the right width even
        // if feedstuffs are already present.
        m.AMATRIS.append(QStringList(m.AYMGIR.size(), QString()));
    }
    m.LBMDEG = true;
    return true;
}

// ---- the dialog ----------------------------------------------------------------------------------

const QString YENIDOSYADLG::CAPTION = QStringLiteral("Yeni...");
const QString YENIDOSYADLG::NOTYPEITEM = QStringLiteral("< Hayvan türü seçiniz >");

// The controls must exist before POSTINIT, which fills the animal-type list.
YENIDOSYADLG::YENIDOSYADLG(QWidget* owner) : EnterMovesFocusDialog(owner) {
    build();
    POSTINIT();
}

void YENIDOSYADLG::build() {
    setObjectName(QStringLiteral("YENIDOSYADLG"));
    setWindowTitle(CAPTION);
    setWindowIcon(PVNKA27().icon());
    setModal(true);
    const platform::DialogUnits du;

    auto* typeLabel = new QLabel(QStringLiteral("Hayvan türü:"), this);
    typeLabel->setObjectName(QStringLiteral("FT_HTURU"));
    types_ = new QComboBox(this);
    types_->setObjectName(QStringLiteral("CB_HTURU"));
    types_->setToolTip(QStringLiteral("Bir hayvan türü seçiniz"));
    types_->setMinimumWidth(du.x(100));
    auto* codeLabel = new QLabel(QStringLiteral("Karma yem kodu/kısa adı:"), this);
    codeLabel->setObjectName(QStringLiteral("FT_KYKODU"));
    codeLabel->setWordWrap(true);
    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("SLE_KYKODU"));
    code_->setMaxLength(15);  // the width of FEED_KOD: a longer code would be cut when stored
    fileLabel_ = new QLabel(QStringLiteral("Dosya adı:"), this);
    fileLabel_->setObjectName(QStringLiteral("FT_DADI"));
    fileLabel_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 9));
    file_ = new QLineEdit(this);
    file_->setObjectName(QStringLiteral("SLE_DADI"));
    file_->setMinimumWidth(du.x(192));
    const OkCancelButtons pair = okCancelButtons(this, du.size(24, 22));
    ok_ = pair.ok;
    cancel_ = pair.cancel;
    typeLabel->setBuddy(types_);
    codeLabel->setBuddy(code_);
    fileLabel_->setBuddy(file_);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(du.x(8), du.y(7), du.x(8), du.y(7));
    grid->setHorizontalSpacing(du.x(8));
    grid->addWidget(typeLabel, 0, 0);
    grid->addWidget(types_, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 0, 2);
    grid->addWidget(codeLabel, 1, 0);
    grid->addWidget(code_, 1, 1);
    grid->addWidget(fileLabel_, 2, 0);
    grid->addWidget(file_, 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    // Enter also moves the focus, through focusNextChild, so this chain is the path of the
    // keyboard through the dialog as well: type, code, file name, then the two buttons.
    setTabOrder(types_, code_);
    setTabOrder(code_, file_);
    setTabOrder(file_, ok_);
    setTabOrder(ok_, cancel_);
    resize(du.size(268, 71).expandedTo(sizeHint()));

    connect(types_, &QComboBox::currentIndexChanged, this, [this] { LISTBOXSELECT(); });
    // textEdited reports only the user's typing, not setText, so the correction made in EDITCHANGE
    // does not call it again.
    connect(code_, &QLineEdit::textEdited, this, [this] { EDITCHANGE(); });
    connect(ok_, &QPushButton::clicked, this, [this] { PBTAMAM(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { PBIPTAL(); });
    // The filter lets the dialog see when either edit loses the focus, which is when its entry is
    // checked.
    code_->installEventFilter(this);
    file_->installEventFilter(this);
}

void YENIDOSYADLG::POSTINIT() {
    if (!HTKDATAFOPEN()) return;  // the opener has told the user; the list stays empty
    // The rows are copied into a list first so that the table is closed again before the combo box
    // is filled. The prompt comes first and carries type 0.
    QList<QPair<QString, int>> items = {{NOTYPEITEM, 0}};
    {
        std::unique_ptr<DBSERVERR>& table = openedTables().OHATUKOD;
        for (table->goTop(); !table->eof(); table->skip())
            items.append({table->fieldGet(QStringLiteral("HTNAME")).toString().trimmed(),
                          table->fieldGet(QStringLiteral("KOD")).toInt()});
        table.reset();
    }
    // Adding the first item to an empty combo box changes its current index; the blocker keeps
    // LISTBOXSELECT from running during the fill, and IHAYTURU is set by hand below.
    const QSignalBlocker block(types_);
    for (const auto& item : items) types_->addItem(item.first, item.second);
    types_->setCurrentIndex(0);
    IHAYTURU = 0;
}

// An empty list has index -1, which counts as no type.
void YENIDOSYADLG::LISTBOXSELECT() { IHAYTURU = types_->currentIndex() < 0 ? 0 : types_->currentData().toInt(); }

void YENIDOSYADLG::EDITCHANGE() {
    if (!code_->text().contains(QLatin1Char('_'))) return;
    ERRBEEP();
    // setText moves the cursor to the end, so its place is worked out from the text before it: in
    // "AB_C" with the cursor after "_", "AB_" becomes "AB" and the cursor goes to 2.
    const int cursor = code_->cursorPosition();
    const QString before = code_->text().left(cursor);
    code_->setText(QString(code_->text()).remove(QLatin1Char('_')));
    code_->setCursorPosition(int(QString(before).remove(QLatin1Char('_')).size()));
}

void YENIDOSYADLG::EDITFOCUSCHANGE(QLineEdit* edit) {
    // The focus is still on its way to the next control when this runs; the zero timer sets it
    // back after that move has finished. With the edit as context object, the call is dropped if
    // the edit is destroyed first.
    auto focusBack = [this, edit] { QTimer::singleShot(0, edit, [edit] { edit->setFocus(); }); };
    if (edit == code_) {
        QString code = code_->text().trimmed();
        if (code.isEmpty()) return;
        code.replace(QLatin1Char('_'), QLatin1Char('-'));
        if (ISFKODEXIST(code, this)) {
            // The blanks trim to an empty entry: leaving the edit again brings no second message,
            // and PBTAMAM does not accept it.
            code_->setText(QString(15, QLatin1Char(' ')));
            focusBack();
            return;
        }
        code_->setText(code);
    } else if (edit == file_) {
        // The name is checked in the form it would have on disk, so "abc" is found as "ABC.PKD";
        // the edit keeps what the user typed.
        const QString name = newProblemFileName(file_->text());
        if (name.isEmpty()) return;
        if (ISDADIMEVCUT(name, this)) {
            file_->setText(QString(25, QLatin1Char(' ')));
            focusBack();
        }
    }
}

// A check for early feedback only: false also means that the table could not be opened.
// registerFormulaCode searches again before it adds the row.
bool YENIDOSYADLG::ISFKODEXIST(const QString& code, QWidget* owner) {
    if (!FKDATAFOPEN()) return false;
    const QString key = codeKeyOf(code.leftJustified(15, QLatin1Char(' '), true));
    const bool taken = walkCodes([&key](DBSERVERR& t) { return codeKeyOf(t.fieldGet(QStringLiteral("FEED_KOD")).toString()) == key; });
    openedTables().OFEEDKOD.reset();
    if (taken) information(owner, QStringLiteral("Girilen kod mevcut!\r\n\r\nLütfen kodu değiştiriniz..."));
    return taken;
}

// Looks only at the names recorded in the code table, not at the folder; a file on disk without a
// row there meets the overwrite question in createNewProblemFile instead.
bool YENIDOSYADLG::ISDADIMEVCUT(const QString& fileName, QWidget* owner) {
    if (!FKDATAFOPEN()) return false;
    const QString key = TRUPPERQZ(fileName.trimmed());
    const bool taken = walkCodes(
        [&key](DBSERVERR& t) { return TRUPPERQZ(t.fieldGet(QStringLiteral("DATA_FNAME")).toString().trimmed()) == key; });
    openedTables().OFEEDKOD.reset();
    if (taken)
        information(owner, QStringLiteral("Girilen dosya adı mevcut...\r\n\r\nLütfen dosya adını değiştiriniz..."));
    return taken;
}

// Exports the entries and closes with 1 only when both texts are filled; otherwise the dialog
// stays open with the focus on the first empty one, the code before the file name. A missing
// animal type is accepted as 0.
void YENIDOSYADLG::PBTAMAM() {
    CDOSYA = file_->text().trimmed();
    CFEEDKOD = code_->text().trimmed();
    if (CFEEDKOD.isEmpty()) {
        code_->setFocus();
        return;
    }
    if (CDOSYA.isEmpty()) {
        file_->setFocus();
        return;
    }
    if (types_->currentText().trimmed() == NOTYPEITEM) IHAYTURU = 0;
    done(1);
}

// Closing the dialog through reject() comes here too, so each way of cancelling gives the same
// result 0.
void YENIDOSYADLG::PBIPTAL() { done(0); }

bool YENIDOSYADLG::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == code_ || watched == file_)) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A focus that leaves with the window (another program, a box of ours) comes back by itself.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            EDITFOCUSCHANGE(static_cast<QLineEdit*>(watched));
    }
    // The focus event is passed on rather than consumed, so the edit can still do its own handling
    // of the lost focus.
    return EnterMovesFocusDialog::eventFilter(watched, event);
}

void YENIDOSYADLG::enterPressed() {
    if (focusWidget() == ok_) {
        PBTAMAM();
    } else if (focusWidget() == cancel_) {
        PBIPTAL();
    } else {
        // Moving on takes the focus from the current edit, so Enter sets off the same check as the
        // Tab key.
        focusNextChild();
    }
}
