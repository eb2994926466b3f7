/*
 * Implements the reference matrix editor: two menus, a read-only grid over an in-memory copy of
 * the table, and the commands that change and save that copy. The constructor builds the widgets
 * and menus, then POSTINIT reads the nutrient definitions and the matrix and fills the grid. Row
 * commands go through the grid's ArrayServer and the matrixrows helpers, and they report edits
 * through changed_. A successful save clears changed_ and sets saved_. SONKONT reads both flags at
 * closing to choose between the save question, the backup question and leaving the window open.
 */
#include "maintenance/matrix_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QToolTip>

#include "core/gui/icons.h"
#include "core/gui/toolbar_base.h"
#include "core/program_state.h"
#include "core/tables/reference_tables.h"
#include "core/tables/table_openers.h"
#include "core/text/messages.h"
#include "frame/dialogs/act_alert.h"
#include "maintenance/editor_tables.h"
#include "maintenance/feedstuff_form.h"
#include "maintenance/grid_child_frame.h"
#include "maintenance/help_about.h"
#include "maintenance/matrix_rows.h"
#include "maintenance/reference_backups.h"
#include "maintenance/reference_writes.h"
#include "platform/message_service.h"
#include "platform/process_launcher.h"
#include "platform/window_placement.h"
#include "shell/shell_window.h"

namespace maintenance {

namespace {

// The name goes through fromUtf8 because the menu tables hold names outside ASCII, such as
// _ARAÇLAR. Caption and description arrive as ready QStrings, and the help keyword is empty when
// the caller gives none.
MenuResourceItem cmd(int id, const char* name, const QString& caption, const QString& description,
                     const QString& help = QString()) {
    return MenuResourceItem::command(id, HYPERLABEL{QString::fromUtf8(name), caption, description, help});
}
MenuResourceItem popup(int id, const char* name, const QString& caption, const QString& description,
                       const QString& help, const QList<MenuResourceItem>& children) {
    return MenuResourceItem::popup(id, HYPERLABEL{QString::fromUtf8(name), caption, description, help}, children);
}
MenuResourceItem sep() { return MenuResourceItem::separator(); }

// The hook lives in a function-local static, so it exists from the first call on, whatever the
// order of static initialization, and is shared by every matrix window. It is empty until
// setBackupQuestion fills it; SONKONT tests for that.
std::function<void(QWidget*)>& backupQuestion() {
    static std::function<void(QWidget*)> question;
    return question;
}


// These two ids must stay equal to the YMKAYDIR entries of the two menu resources below, 582 in
// the window menu and 1469 in the context menu. setMoveItems and both menu constructors address
// the items by these numbers alone.
constexpr int kMoveItem = 582;
constexpr int kMoveContextItem = 1469;

const QString kSaveQuestion = QStringLiteral(
    "Referans matris dosyası (PVNREFMAT.DBF) değişmiş.\n\nDeğişiklikleri kaydetmek istiyor musunuz?");

// Both paths are built anew at each call, so they follow the current value of CUSERROOT instead of
// freezing the one found at program start.
QString matrixPath() { return programState().CUSERROOT + QLatin1Char('/') + reftables::kMatrix; }
QString nutrientPath() { return programState().CUSERROOT + QLatin1Char('/') + reftables::kNutrients; }

}  // namespace

// ---- menus ----------------------------------------------------------------------------------------

MenuResource STANDARDSHELLMENU::resource() {
    // The ids given here are used again by the toolbar buttons, the accelerator keys and
    // kMoveItem, so a renumbered command must be changed in all those places. Text after a tab in
    // a caption only shows a key; the binding itself is made in the constructor.
    return {
        popup(569, "FILE", QStringLiteral("&Dosya"), QString(), QStringLiteral("File"),
              {
                  sep(),
                  cmd(571, "KAYDET", QStringLiteral("&Kaydet"), QStringLiteral("Değişiklikleri kaydet")),
                  cmd(572, "CLOSE", QStringLiteral("&Çıkış...\tAlt+F4"), QStringLiteral("Çıkış"), QStringLiteral("File_Exit")),
              }),
        popup(573, "EDIT", QStringLiteral("&Yazım"), QStringLiteral("Yazım işlemleri"), QStringLiteral("Edit"),
              {
                  cmd(574, "RMEDIT", QStringLiteral("Yem Mad. &Formda Yaz"), QStringLiteral("Seçilen yem maddesini formda yaz")),
                  cmd(575, "FISTOEDIT", QStringLiteral("Fiyat-Stok &Durumu"), QStringLiteral("Fiyat ve stok durumunu formda yaz")),
                  sep(),
                  cmd(577, "YM_EKLE", QStringLiteral("Yem Mad. &Ekle..."), QStringLiteral("Yeni bir yem maddesi ekle")),
                  cmd(578, "INSBLNKYM", QStringLiteral("Araya Yem Mad. &Gir"), QStringLiteral("Araya yem maddesi gir")),
                  cmd(579, "YMDELETE", QStringLiteral("Yem Mad. &Sil..."), QStringLiteral("Seçili yem maddesini sil")),
                  sep(),
                  cmd(581, "YMSEC", QStringLiteral("Se&ç..."), QStringLiteral("Kaydırılacak yem madesini seç")),
                  cmd(582, "YMKAYDIR", QStringLiteral("&Kaydır"), QStringLiteral("Seçilmiş yem maddesini kaydır")),
                  sep(),
                  cmd(584, "GOTOP", QStringLiteral("&Başa Git\tCtrl+Home"), QStringLiteral("İlk kayda git"), QStringLiteral("GoTop")),
                  cmd(585, "GOPREVIOUS", QStringLiteral("&Önceki"), QStringLiteral("Önceki kayda git"), QStringLiteral("SkipPrevious")),
                  cmd(586, "GONEXT", QStringLiteral("&Sonraki"), QStringLiteral("Sonraki kayda git"), QStringLiteral("SkipNext")),
                  cmd(587, "GOBOTTOM", QStringLiteral("Sona &Git\tCtrl+End"), QStringLiteral("Son kayda git"), QStringLiteral("GoBottom")),
              }),
        popup(588, "_ARAÇLAR", QStringLiteral("&Araçlar"), QString(), QString(),
              {
                  cmd(589, "WIN_HESMAK", QStringLiteral("&Hesap Makinesi"), QStringLiteral("Windows hesap makinesini çağır")),
                  cmd(590, "COLMATHBM", QStringLiteral("&Kolon Aritmetiği"),
                      QStringLiteral("Seçili BM kolonuna istenen hesaplamayı uygulama ")),
                  sep(),
                  cmd(592, "BMBAGLA", QStringLiteral("&Besin Mad. Bağlama"),
                      QStringLiteral("Bir besin maddesine bağlı olarak diğerlerini değiştir")),
                  sep(),
                  cmd(594, "DCAD_CALC", QStringLiteral("&Anyon-Katyon Farkı Hesapla"),
                      QStringLiteral("Anyon-katyon Farkı (DCAD) verilerini hesapla")),
                  cmd(595, "ED_CALC", QStringLiteral("&Elektrolit Dengesi Hesapla"),
                      QStringLiteral("Elektrolit dengesi (ED) verilerını hesapla")),
              }),
        popup(596, "WINDOW", QStringLiteral("&Pencere"), QStringLiteral("Alt pencereleri düzenle"), QString(),
              {
                  cmd(597, "WINDOWCASCADE", QStringLiteral("&Küçült"), QStringLiteral("Alt pencereyi küçük olarak düzenle"),
                      QStringLiteral("WindowCascade")),
                  cmd(598, "WINDOWTILE", QStringLiteral("&Diz..."), QStringLiteral("Alt pencereyi dizili düzenle"),
                      QStringLiteral("WindowTile")),
              }),
        popup(599, "HELP", QStringLiteral("&Yardım"), QString(), QString(),
              {
                  cmd(600, "HELPINDEX", QStringLiteral("&İndeks"), QStringLiteral("Yardım indeksi"),
                      QStringLiteral("Yrdım indeksini çağır")),
                  cmd(601, "HELPCONTENTS", QStringLiteral("İçin&dekiler\tCtrl+F1"), QStringLiteral("İçindekiler listesi"),
                      QStringLiteral("Help_ContextHelp")),
                  cmd(602, "CONTEXTHELP", QStringLiteral("&İlgili Yardım"), QStringLiteral("İlgili yardım")),
                  sep(),
                  cmd(32031, "HAKKINDA", QStringLiteral("&Hakkında..."), QStringLiteral("Pelvan_Bak 1.1 hakkında")),
              }),
    };
}

// Builds the menu from resource(), then attaches a toolbar and keys that refer to the same command
// ids, so a button, a key and a menu entry lead to one command. Ctrl+Home, for example, and the
// button with id 584 both stand for GOTOP.
STANDARDSHELLMENU::STANDARDSHELLMENU(QObject* parent)
    : DCMENU(QStringLiteral("StandardShellMenu"), resource(), parent) {
    auto* toolbar = new DCTOOLBAR();
    toolbar->setObjectName(QStringLiteral("StandardShellMenu_Toolbar"));
    toolbar->BUTTONSTYLE(1);
    toolbar->FLAT(true);
    toolbar->ENABLEBANDS(false);
    // The second number of each entry is a command id from resource(), and the text is the
    // button's tip. The entries with two zeros and a null text divide the buttons into groups. For
    // example, {4, 571, "Kaydet"} belongs to the KAYDET command.
    toolbar->appendButtons({
        {43, 572, "Çıkış..."},
        {0, 0, nullptr},
        {4, 571, "Kaydet"},
        {0, 0, nullptr},
        {129, 584, "Başa git"},
        {127, 585, "Önceki kayıt"},
        {128, 586, "Sonraki kayıt"},
        {130, 587, "Son kayıt"},
        {0, 0, nullptr},
        {69, 577, "Yem maddesi ekle"},
        {106, 578, "Araya yem maddesi gir"},
        {121, 579, "Yem maddesini sil"},
        {0, 0, nullptr},
        {108, 574, "Formda yaz"},
        {32, 575, "Fiyat-Stok durumunu yaz"},
        {0, 0, nullptr},
        {89, 590, "Kolon aritmetiği"},
        {41, 592, "Besin maddesi bağlama"},
        {48, 589, "Hesap makinesi"},
        {0, 0, nullptr},
        {120, 600, "Yardım"},
    });
    setToolbar(toolbar);
    // These four bindings must agree with the key names written after the tab in the captions of
    // 572, 584, 587 and 601. Changing one side alone would leave the menu showing a key that does
    // something else.
    ACCELERATOR keys(QStringLiteral("StandardShellMenu_Accelerator"));
    keys.addKey(QKeySequence(Qt::ALT | Qt::Key_F4), 572);
    keys.addKey(QKeySequence(Qt::CTRL | Qt::Key_Home), 584);
    keys.addKey(QKeySequence(Qt::CTRL | Qt::Key_End), 587);
    keys.addKey(QKeySequence(Qt::CTRL | Qt::Key_F1), 601);
    setAccelerator(keys);
    // No row is marked yet, so moving has no source. YMSEC enables the item once a row has been
    // chosen.
    DISABLEITEM(kMoveItem);
}

// The resource has exactly one top-level popup, and the window hands that first popup to the grid
// as its context menu. The ids differ from those of the window menu for the same commands, which
// is why enabling the move command has to touch two items.
MenuResource DW_CONT_MENU::resource() {
    return {
        popup(1460, "EDIT", QStringLiteral("&Yazım"), QStringLiteral("Yem maddelerinin besin maddesi muhtevaları yazımı"),
              QStringLiteral("Edit"),
              {
                  cmd(1461, "RMEDIT", QStringLiteral("Yem Mad. &Formda Yaz"),
                      QStringLiteral("Seçili yem maddesinin besin maddesi muhtevasını formda yaz")),
                  cmd(1462, "FISTOEDIT", QStringLiteral("Fiyat-Stok &Durumu"), QString()),
                  sep(),
                  cmd(1464, "YM_EKLE", QStringLiteral("Yem Mad. &Ekle..."), QStringLiteral("Yeni bir yem maddesi ekle ")),
                  cmd(1465, "INSBLNKYM", QStringLiteral("Araya Yem Mad. &Gir"), QStringLiteral("Araya yem maddesi gir")),
                  cmd(1466, "YMDELETE", QStringLiteral("Yem Mad. &Sil..."), QStringLiteral("Seçili yem maddesini sil")),
                  sep(),
                  cmd(1468, "YMSEC", QStringLiteral("Se&ç..."), QStringLiteral("Kaydırılacak yem maddesi seç")),
                  cmd(1469, "YMKAYDIR", QStringLiteral("&Kaydır"), QStringLiteral("Seçilen yem maddesini kaydır")),
                  sep(),
                  cmd(1471, "COLMATHBM", QStringLiteral("Kolon &Aritmetiği"), QStringLiteral("Seçili kolona dörtişlem uygula")),
                  cmd(1472, "BMBAGLA", QStringLiteral("&Besin Mad. Bağlama"),
                      QStringLiteral("Bir besin maddesine bağlı olarak diğerlerini değiştir")),
              }),
    };
}

DW_CONT_MENU::DW_CONT_MENU(QObject* parent) : MENU(QStringLiteral("DW_Cont_Menu"), resource(), parent) {
    // Starts disabled for the same reason as its counterpart in the window menu; setMoveItems
    // keeps the two in step afterwards.
    DISABLEITEM(kMoveContextItem);
}

// ---- window ---------------------------------------------------------------------------------------

void RM_EDIT_WINDOW::setBackupQuestion(std::function<void(QWidget*)> question) {
    // Replaces the question for all matrix windows at once. Passing an empty function brings back
    // YEDKLNSINMI, because SONKONT falls back to it whenever the stored function is empty.
    backupQuestion() = std::move(question);
}

// The owner is kept in a QPointer and not passed on as the base class's parent, so owner_ turns
// null if the owner is destroyed first. The widgets, menus and hooks are set up before the tables
// are read, since POSTINIT fills the grid created here.
RM_EDIT_WINDOW::RM_EDIT_WINDOW(QWidget* owner) : _DATAWINDOW(nullptr), owner_(owner) {
    setObjectName(kMatrixWindowClass);
    setWindowTitle(QStringLiteral("Referans Matris Yazımı"));
    setWindowIcon(gui::resourceIcon(QStringLiteral("PMB_MAIN")));
    resize(1350, 640);

    browser_ = new RMAT_BBROWSER(this, this, 100);
    browser_->setObjectName(QStringLiteral("BROWSER"));
    browser_->move(6, 29);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("SLE_ARA"));
    search_->setToolTip(QStringLiteral("Aranacak yem maddesi adı girişi"));
    search_->setGeometry(6, 5, 228, 21);
    searchButton_ = new QPushButton(this);
    searchButton_->setObjectName(QStringLiteral("PBARA"));
    searchButton_->setIcon(gui::resourceIcon(QStringLiteral("SEARCH")));
    searchButton_->setToolTip(QStringLiteral("Yem maddesi ara"));
    searchButton_->setGeometry(240, 0, 30, 26);
    connect(searchButton_, &QPushButton::clicked, this, &RM_EDIT_WINDOW::PBARA);
    // textEdited fires for typing but not for setText, so the search runs after each keystroke of
    // the user while text set by code does not start one.
    connect(search_, &QLineEdit::textEdited, this, &RM_EDIT_WINDOW::PBARA);

    setMenu(new STANDARDSHELLMENU());
    auto* context = new DW_CONT_MENU();
    setContextMenu(context);
    // The list is checked first because first() on an empty list is not allowed.
    if (!context->popups().isEmpty()) browser_->setContextMenu(context->popups().first());
    // The clicked cell is ignored on purpose: CELLDOUBLECLICK works from the current column, which
    // also covers clicks on the code column that cannot become current.
    browser_->setDoubleClickHook([this](const platform::GridCell&) { CELLDOUBLECLICK(); });
    installHeaderToolTips(browser_, [this](int column) { return headerToolTip(column); });

    // Must come last, because reading the tables ends in setUpGrid, which needs browser_. A
    // failure does not stop the construction; callers have to ask isReady().
    ready_ = POSTINIT();
}

RM_EDIT_WINDOW::~RM_EDIT_WINDOW() = default;

// Gives null both when the owner is gone and when it is some other kind of widget, so callers test
// the result before touching the shell's caption.
SSHELLWINDOW* RM_EDIT_WINDOW::ownerShell() const { return qobject_cast<SSHELLWINDOW*>(owner_.data()); }

// Loads the nutrient definitions into nutrients_, which later supply the units in the column
// captions and the names in the header tooltips. The table opened by BMDATAFOPEN is released again
// at once, and the rows are then read from the file by path. False means that the matrix must not
// be shown.
bool RM_EDIT_WINDOW::GETBMDATA() {
    if (!BMDATAFOPEN()) return false;
    openedTables().OBMDESC.reset();
    QList<platform::DbfField> fields;
    reftables::TableRows rows;
    QString error;
    // The identity is recorded before the rows are read, so it never describes a later state of
    // the table than the one held in memory. The save passes it on for its check.
    reftables::rememberTable(&read_, programState().CUSERROOT, reftables::kNutrients);
    if (!reftables::readTableRows(nutrientPath(), &fields, &rows, &error)) {
        MESS2(reftables::kNutrients + QStringLiteral(" veri dosyası okunamadı! : ") + error);
        return false;
    }
    // Fields are found by name, so their order in the table does not matter. A missing field gives
    // -1, and QList::value with that index returns an empty variant: the number then reads as 0
    // and a text as empty.
    auto pos = [&](const char* name) {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].name == QLatin1String(name)) return i;
        return -1;
    };
    const int kod = pos("KOD"), name = pos("NAME"), abrre = pos("ABRRE"), unit = pos("UNIT");
    nutrients_.clear();
    for (const QVariantList& row : rows) {
        const QString abbreviation = row.value(abrre).toString();
        // A definition without an abbreviation cannot be matched to a matrix column, so it is left
        // out. The abbreviation is stored untrimmed, and for that reason the comparisons elsewhere
        // trim it.
        if (abbreviation.trimmed().isEmpty()) continue;
        nutrients_.append({row.value(kod).toInt(), row.value(name).toString(), abbreviation, row.value(unit).toString()});
    }
    return true;
}

// Called by POSTINIT only when the matrix file does not exist. It returns true once the new table
// has its final name; each failure shows a message and returns false.
bool RM_EDIT_WINDOW::CREATEDATAFILE() {
    // The field list comes from the nutrient definitions; the new table is made beside the live one and
    // renamed into place only when it is complete, so an interrupted creation leaves no half table.
    QStringList abbreviations;
    QString error;
    if (!BMDATAFOPEN()) return false;
    openedTables().OBMDESC.reset();
    if (!reftables::readAbbreviations(nutrientPath(), &abbreviations, &error)) {
        MESS2(QStringLiteral("RM veritabanı dosyası oluşturma başarısız...\n\n") + error);
        return false;
    }
    const QString staging = programState().CUSERROOT + QLatin1Char('/') + reftables::kTempFolder + QStringLiteral("/RMNEW");
    // Clears what an interrupted creation may have left, so that the new table starts in an empty
    // folder.
    QDir(staging).removeRecursively();
    const QString staged = staging + QLatin1Char('/') + reftables::kMatrix;
    // The steps run from left to right and stop at the first failure. QFile::rename does not
    // overwrite, so a matrix that has appeared in the meantime is kept and the creation counts as
    // failed. mkpath and rename leave error untouched, which is why the message below adds the
    // detail only when there is one.
    if (!QDir().mkpath(staging) ||
        !reftables::createTable(reftables::Builder::MatrixWindow, staged, abbreviations, &error) ||
        !QFile::rename(staged, matrixPath())) {
        QDir(staging).removeRecursively();
        MESS2(QStringLiteral("RM veritabanı dosyası oluşturma başarısız...") +
              (error.isEmpty() ? QString() : QStringLiteral("\n\n") + error));
        return false;
    }
    QDir(staging).removeRecursively();
    return true;
}

// Runs the loading steps in a fixed order: create a missing matrix, read the nutrients, read the
// matrix, build the grid. The nutrients come before the grid because setUpGrid looks up units in
// nutrients_. Any failing step returns false and leaves the grid without the matrix.
bool RM_EDIT_WINDOW::POSTINIT() {
    if (!QFileInfo::exists(matrixPath()) && !CREATEDATAFILE()) return false;
    if (!GETBMDATA()) return false;
    if (!RMDATAFOPEN()) return false;
    // The handle opened by RMDATAFOPEN is released before the rows are read by path, so the window
    // works on its copy and does not keep the table open.
    openedTables().OREFMAT.reset();
    ALERT note(this);
    note.AMESS(QStringLiteral("Veriler okunuyor... Lütfen bekleyiniz!"));
    note.showNote();
    QList<platform::DbfField> fields;
    reftables::TableRows rows;
    QString error;
    reftables::rememberTable(&read_, programState().CUSERROOT, reftables::kMatrix);
    if (!reftables::readTableRows(matrixPath(), &fields, &rows, &error)) {
        MESS2(reftables::kMatrix + QStringLiteral(" veri dosyası okunamadı! : ") + error);
        return false;
    }
    // The same field descriptions serve twice: they shape the in-memory server now, and they are
    // the structure that RMATRIXKAYDI compares with the disk before it writes.
    QList<platform::FieldSpec> specs;
    for (const platform::DbfField& f : fields)
        specs.append({f.name, QChar::fromLatin1(f.type), f.width, f.decimals});
    setUpGrid(specs, rows);
    note.hide();
    warnOddNumbers(this, read_);
    return true;
}

void RM_EDIT_WINDOW::setUpGrid(const QList<platform::FieldSpec>& fields, const QList<QVariantList>& rows) {
    // Kept for RMATRIXKAYDI, which refuses to write when the table on disk no longer has these
    // fields.
    fields_ = fields;
    auto server = std::make_unique<platform::ArrayServer>(fields, rows);
    // Sets the same limit that warnFull quotes to the user when a row cannot be added.
    server->setMaxRecords(reftables::kMaxRecords);
    // The code and the name stay in view while the nutrient columns scroll sideways.
    browser_->setFrozenColumns(2);
    browser_->setRowSelector(true);
    browser_->setGridLineColor(QColor(190, 190, 190));
    QFont captionFont(QStringLiteral("Arial"), 8);
    captionFont.setBold(true);
    browser_->setCaptionFont(captionFont);
    browser_->setCaptionColors(platform::gridStandardColor(0), platform::gridStandardColor(3));
    browser_->setDataAlignment(platform::GridAlign::Right);
    browser_->setCaptionHeight(32);
    // Stripes the rows by record number: records 1, 3 and 5 meet the condition, records 2 and 4 do
    // not.
    browser_->addRowColorCondition([](const platform::ArrayServer&, int recNo) { return recNo % 2 > 0; }, QColor(),
                                   platform::gridStandardColor(6));
    // Ownership passes to the grid here and the local pointer is empty afterwards. From now on the
    // copy is reached through browser_->server(), which the commands test for null because loading
    // may have failed earlier.
    browser_->use(std::move(server));
    browser_->setGridEditable(false);
    // The caption area holds two lines. A leading line break puts a short title on the lower line,
    // while nutrient columns use the upper line for the name and the lower one for the unit.
    const QStringList captions = {QStringLiteral("\r\nKod"), QStringLiteral("\r\nYem Maddesi Adı"),
                                  QStringLiteral("\r\nFiyatı"), QStringLiteral("Stokda\r\nVar/Yok"),
                                  QStringLiteral("\r\nGrubu")};
    const platform::GridAlign aligns[] = {platform::GridAlign::Center, platform::GridAlign::Left,
                                          platform::GridAlign::Right, platform::GridAlign::Center,
                                          platform::GridAlign::Center};
    // The first five fields are taken by position, so the matrix must begin with code, name,
    // price, stock and group in that order. The index counts from 0 while grid columns count from
    // 1: i = 2 is the price, grid column 3.
    for (int i = 0; i < fields.size(); ++i) {
        platform::GridColumn* column = nullptr;
        QString caption;
        if (i < 5) {
            caption = captions[i];
        } else {
            // The unit of the definition that names the column; none: an empty unit line.
            QString unit;
            // The first definition whose trimmed abbreviation equals the field name wins. A field
            // CA with the unit % would be captioned "CA," above "%".
            for (const MatrixNutrient& n : nutrients_)
                if (n.abbreviation.trimmed() == fields[i].name) {
                    unit = n.unit.trimmed();
                    break;
                }
            caption = fields[i].name + QStringLiteral(",\r\n") + unit;
        }
        column = browser_->addDataColumn(fields[i].name, caption);
        column->editable = false;
        if (i < 5) column->alignment = aligns[i];
        // The code column cannot be selected, so the lowest current column is 2. This is why the
        // commands go to column 2 or clamp to it.
        if (i == 0) {
            column->selectable = false;
            column->bold = true;
        }
    }
    browser_->applyColumnSettings();
    browser_->fitColumns();
    browser_->setCurrentColumnNo(2);
    browser_->refresh();
    browser_->setFocus();
}

// Returns an empty text for a column the grid does not have. Nutrient columns are looked up by the
// column's field name, and a fixed notice is returned when there is no matching definition or its
// name is blank.
QString RM_EDIT_WINDOW::headerToolTip(int column) const {
    platform::GridColumn* c = browser_->gridColumn(column);
    if (!c) return {};
    // The first five columns explain themselves with their own caption, without the line break
    // used for layout: "\r\nKod" gives "Kod".
    if (column <= 5) return QString(c->caption).remove(QStringLiteral("\r\n"));
    for (const MatrixNutrient& n : nutrients_)
        if (n.abbreviation.trimmed() == c->name)
            return n.name.trimmed().isEmpty() ? QStringLiteral("BM isimleri yazılmamış...") : n.name.trimmed();
    return QStringLiteral("BM isimleri yazılmamış...");
}

bool RM_EDIT_WINDOW::eventFilter(QObject* watched, QEvent* event) {
    return _DATAWINDOW::eventFilter(watched, event);
}

// ---- frame ----------------------------------------------------------------------------------------

void RM_EDIT_WINDOW::showEvent(QShowEvent* event) {
    // Runs for the first show only. captionTaken_ keeps a later show from storing the already
    // changed caption as the original, and it tells SONKONT that there is a caption to restore.
    if (SSHELLWINDOW* shell = ownerShell(); shell && !captionTaken_) {
        shellCaption_ = shell->windowTitle();
        captionTaken_ = true;
        shell->setWindowTitle(QStringLiteral("Pelvan_Bak 1.1 - ") + windowTitle());
        frameAsShellChild(this);
    }
    _DATAWINDOW::showEvent(event);
}

void RM_EDIT_WINDOW::resizeEvent(QResizeEvent* event) {
    // The grid follows the window size: at 1350 by 640 it becomes 1346 by 609. The lower bound of
    // 0 matters for very small windows, where a height of 20 would give -11. The pointer test
    // covers a resize that arrives before the grid exists.
    if (browser_) browser_->resize(qMax(0, width() - 4), qMax(0, height() - 60 + 29));
    _DATAWINDOW::resizeEvent(event);
}

// ---- navigation -----------------------------------------------------------------------------------

void RM_EDIT_WINDOW::GOTOP() {
    if (platform::ArrayServer* s = browser_->server()) s->goTop();
}
void RM_EDIT_WINDOW::GOBOTTOM() {
    if (platform::ArrayServer* s = browser_->server()) s->goBottom();
}
void RM_EDIT_WINDOW::GONEXT() {
    // Positions run from 1 to visibleCount, so on the last row nothing happens and the cursor does
    // not run past the end. With 10 rows, position 9 still moves and position 10 does not.
    if (platform::ArrayServer* s = browser_->server(); s && s->orderKeyNo() < s->visibleCount()) s->skip(1);
}
void RM_EDIT_WINDOW::GOPREVIOUS() {
    // The counterpart at the other end: position 1 stays where it is.
    if (platform::ArrayServer* s = browser_->server(); s && s->orderKeyNo() > 1) s->skip(-1);
}

// ---- save -----------------------------------------------------------------------------------------

void RM_EDIT_WINDOW::KAYDET() {
    // Without changes nothing is written and saved_ is left alone, so an idle save command does
    // not lead to the backup question at closing.
    if (changed_) RMATRIXKAYDI();
}

// Writes the whole copy whatever changed_ says; KAYDET is the caller that checks the flag. Every
// failure returns false before the flags are touched, so the edits stay marked as unsaved.
bool RM_EDIT_WINDOW::RMATRIXKAYDI() {
    platform::ArrayServer* server = browser_->server();
    if (!server) return false;
    // Done before any value is read, so that the rows collected below come from the committed
    // state of the server.
    server->commit();
    // The table on disk must still have the copy's fields: after a restructuring of the nutrient
    // definitions the values would land in other columns.
    QList<platform::DbfField> live;
    QString error;
    if (!reftables::readFields(matrixPath(), &live, &error)) {
        ERRMESS(this, {}, QStringLiteral("Referans matris kaydedilemedi!\n\n") + error);
        return false;
    }
    // Compares the fields position by position in name, type and width. The count is compared
    // first, so the loop cannot index past the end of fields_, and it stops at the first
    // difference.
    bool same = live.size() == fields_.size();
    for (int i = 0; same && i < live.size(); ++i)
        same = live[i].name == fields_[i].name && QChar::fromLatin1(live[i].type) == fields_[i].type &&
               live[i].width == fields_[i].width;
    if (!same) {
        ERRMESS(this, {},
                QStringLiteral("Referans matris kaydedilemedi!\n\nPVNREFMAT.DBF dosyasının yapısı bu pencere açıldıktan "
                               "sonra değişmiş. Pencereyi kapatıp yeniden açınız."));
        return false;
    }
    TableWrite write{reftables::kMatrix, live, {}};
    // Walks the visible order and not the record numbers, so the order on screen becomes the
    // record order on disk. If position 2 shows record 7, that record is written as the second
    // row. Positions, records and fields all count from 1 here.
    for (int position = 1; position <= server->visibleCount(); ++position) {
        const int recNo = server->recNoAt(position);
        QVariantList row;
        for (int f = 1; f <= server->fieldCount(); ++f) row.append(server->value(recNo, f));
        write.rows.append(row);
    }
    // read_ carries the identities noted while loading, against which the writer checks the
    // tables.
    const reftables::TransactionStatus status = writeReferenceTables({write}, &read_);
    if (!status.ok) {
        ERRMESS(this, {}, QStringLiteral("Referans matris kaydedilemedi!\n\n") + status.text);
        return false;
    }
    // Cleared only after a successful write, because SONKONT recognises a failed save by changed_
    // still being set. saved_ is not reset in this window, so one save is enough to bring the
    // backup question at closing.
    changed_ = false;
    saved_ = true;
    return true;
}

// ---- closing --------------------------------------------------------------------------------------

bool RM_EDIT_WINDOW::SONKONT() {
    // With no changes the user is not asked, and the closing goes on as if the answer had been not
    // to save.
    const platform::CloseAnswer answer = changed_ ? askToSaveOnClose(this, kSaveQuestion) : platform::CloseAnswer::DontSave;
    if (answer == platform::CloseAnswer::Stay) return false;  // Escape: the window stays with its edits
    if (answer == platform::CloseAnswer::Save) {
        // Rows without a name are dropped before the save made at closing; the KAYDET command on
        // its own does not do this. The order matters, since the removal has to be in the copy
        // when it is written.
        BOSKAYSIL();
        KAYDET();
        if (changed_) return false;  // the save failed: the window stays with its edits
    }
    // Tests for any save during the life of the window, not just the one above. Someone who saved
    // earlier and now discards later edits is therefore still asked about a backup.
    if (saved_) {
        if (backupQuestion())
            backupQuestion()(this);
        else
            YEDKLNSINMI(this);
    }
    // Comes after every path that keeps the window open, so the shell gets its old caption back
    // only when the closing check has passed.
    if (SSHELLWINDOW* shell = ownerShell(); shell && captionTaken_) shell->setWindowTitle(shellCaption_);
    return true;
}

void RM_EDIT_WINDOW::CLOSE() { closeShellChild(this); }

void RM_EDIT_WINDOW::closeEvent(QCloseEvent* event) {
    // SONKONT is passed as a callback, and its false result is what keeps the window open.
    // closing_ is passed by address so that the flag outlives this single event.
    acceptShellChildClose(this, event, &closing_, ready_, [this] { return SONKONT(); }, browser_, owner_);
}

// ---- search, moving, deletion ---------------------------------------------------------------------

void RM_EDIT_WINDOW::PBARA() {
    platform::ArrayServer* server = browser_->server();
    if (!server) return;
    // Remembered before the search so that a miss can put the cursor back. If "Ar" finds a row and
    // "Ars" finds none, the message appears and the cursor returns to the row found for "Ar".
    const int current = server->recNo();
    const QString text = search_->text().trimmed();
    if (text.isEmpty()) return;
    browser_->suspendUpdate();
    const int found = matrixrows::findByNamePrefix(*server, text);
    if (found) {
        server->goTo(found);
    } else {
        platform::MessageService::current().show(
            {this, QStringLiteral("Duyuru..."), QStringLiteral("Yem maddesi bulunamadı..."), platform::mb::IconInformation});
        server->goTo(current);
    }
    browser_->setCurrentColumnNo(2);
    browser_->restoreUpdate();
    browser_->refresh();
    // The focus goes back to the search box so that typing can continue, since this slot runs
    // after every keystroke.
    search_->setFocus();
}

void RM_EDIT_WINDOW::setMoveItems(bool enabled) {
    // The two menus hold separate items for one command, so both are switched together. Either
    // menu may be absent.
    if (MENU* m = menu()) m->setItemEnabled(kMoveItem, enabled);
    if (MENU* m = contextMenu()) m->setItemEnabled(kMoveContextItem, enabled);
}

void RM_EDIT_WINDOW::YMSEC() {
    platform::ArrayServer* server = browser_->server();
    if (!server || server->eof()) return;
    // Stores a record number, not a screen position; YMKAYDIR passes it on as the row to move.
    marked_ = server->recNo();
    setMoveItems(true);
}

void RM_EDIT_WINDOW::YMKAYDIR() {
    platform::ArrayServer* server = browser_->server();
    // Comes before any other step, so one mark serves one move attempt. A further move needs a new
    // YMSEC, even when the row did not move.
    setMoveItems(false);
    if (!server) return;
    const int column = browser_->currentColumnNo();
    browser_->suspendUpdate();
    // The marked row is the source and the current record the target. A result of 0 means that
    // nothing moved, and the matrix is then not marked as changed.
    const int landed = matrixrows::moveRow(*server, marked_, server->recNo());
    if (landed) changed_ = true;
    browser_->restoreUpdate();
    browser_->refresh();
    // Restores the column the user was in, but never column 1, which is not selectable.
    browser_->setCurrentColumnNo(qMax(2, column));
}

void RM_EDIT_WINDOW::YMDELETE() {
    platform::ArrayServer* server = browser_->server();
    if (!server || server->eof()) return;
    const int current = server->recNo();
    // Any answer other than Yes leaves the copy untouched. The question is asked before the grid's
    // updates are suspended, so the grid is still drawn normally behind it.
    if (askYesNo(this, QStringLiteral("Seçili yem maddesi siliniyor!")) != platform::mb::IdYes) return;
    browser_->suspendUpdate();
    if (matrixrows::deleteRow(*server, current)) changed_ = true;
    browser_->restoreUpdate();
    browser_->refresh();
    browser_->setFocus();
}

void RM_EDIT_WINDOW::BOSKAYSIL() {
    platform::ArrayServer* server = browser_->server();
    if (!server) return;
    browser_->suspendUpdate();
    // Sets the flag only when rows were really removed. In SONKONT this happens just before
    // KAYDET, which would skip the write if the flag were not set.
    if (matrixrows::removeNameless(*server) > 0) changed_ = true;
    browser_->restoreUpdate();
}

// ---- feedstuff rows and the one-feedstuff form ----------------------------------------------------

void RM_EDIT_WINDOW::warnFull() {
    platform::MessageService::current().show(
        {this, QStringLiteral("Uyarı..."),
         QStringLiteral("Referans matriste en çok %1 yem maddesi olabilir!\n\nYeni yem maddesi eklenemedi.")
             .arg(reftables::kMaxRecords),
         platform::mb::IconExclamation});
}

void RM_EDIT_WINDOW::YM_EKLE() { addFeedstuffRow(); }

// The outcome has more than two cases: a full matrix changes nothing and warns, while an appended
// row and a reused nameless row both mark the matrix as changed. Only an appended row returns
// true.
bool RM_EDIT_WINDOW::addFeedstuffRow() {
    platform::ArrayServer* server = browser_->server();
    if (!server) return false;
    browser_->suspendUpdate();
    // Server notifications are held back as well as grid updates, so the grid does not react to
    // the half-finished addition. Both are resumed before the refresh.
    server->suspendNotifications();
    const matrixrows::AddOutcome outcome = matrixrows::addFeedstuff(*server);
    server->resumeNotifications();
    browser_->restoreUpdate();
    browser_->refresh();  // the grid follows the server before its column moves
    if (outcome != matrixrows::AddOutcome::Full) {
        changed_ = true;
        browser_->setCurrentColumnNo(2);
    }
    if (outcome == matrixrows::AddOutcome::Full) warnFull();
    return outcome == matrixrows::AddOutcome::Appended;
}

// Inserts at the current record and returns false, after a warning, when there is no room. RMEDIT
// relies on that result before it writes values into the new row.
bool RM_EDIT_WINDOW::insertBlankRow() {
    platform::ArrayServer* server = browser_->server();
    if (!server) return false;
    browser_->suspendUpdate();
    server->suspendNotifications();
    const bool inserted = matrixrows::insertBlank(*server, server->recNo());
    server->resumeNotifications();
    browser_->restoreUpdate();
    browser_->refresh();
    browser_->setFocus();
    if (!inserted) warnFull();
    return inserted;
}

void RM_EDIT_WINDOW::INSBLNKYM() { insertBlankRow(); }

// Opens the one-feedstuff form on the current row and applies its result to the copy. The form
// does not write the row itself in this flow: it leaves its values in the shared hand-over object,
// and they are stored here only when it reports a save.
void RM_EDIT_WINDOW::RMEDIT() {
    platform::ArrayServer* server = browser_->server();
    if (!server || server->eof()) return;
    const int recNo = server->recNo();
    const int column = browser_->currentColumnNo();
    bool saved = false, asNew = false;
    {
        // The inner block destroys the form before its values are applied, so the two results
        // needed later are copied out first.
        YM_YAZ_WIND form(this, server, recNo);
        QZMOVEWINDOW(&form, 3);
        form.exec();
        saved = form.RESULT;
        asNew = form.ISFKAYDET();
    }
    FeedstuffHandOver& handOver = feedstuffHandOver();
    if (saved) {
        // Returns to the edited record if the cursor moved while the form was open, because both
        // the insertion and the write below use the current record.
        if (server->recNo() != recNo) server->goTo(recNo);
        bool place = true;
        if (asNew) {
            handOver.CYMYAZADI = matrixrows::saveAsNewName(handOver.CYMYAZADI.value_or(QString()));
            // A feedstuff saved as new gets its own blank row, and the values then go to the
            // record that is current after the insertion. When the matrix is full, place becomes
            // false and the write is skipped, so the original row is not overwritten.
            place = insertBlankRow();
        }
        if (place && handOver.AYMYAZBM) {
            browser_->suspendUpdate();
            matrixrows::FeedstuffValues values{handOver.CYMYAZADI.value_or(QString()), handOver.CYMYAZFIAT.value_or(QString()),
                                               handOver.CYMYAZGRUP.value_or(QString()), {}};
            for (const FeedstuffNutrientRow& row : *handOver.AYMYAZBM) values.nutrients.append({row.abbreviation, row.actual});
            // Only a value that differs from the row's marks the matrix changed.
            if (matrixrows::writeFeedstuff(*server, server->recNo(), values) > 0) changed_ = true;
            browser_->restoreUpdate();
        }
    }
    // Emptied after a cancelled form too, so values from this run cannot reach the next one.
    handOver.CYMYAZADI.reset();
    handOver.CYMYAZFIAT.reset();
    handOver.CYMYAZGRUP.reset();
    handOver.AYMYAZBM.reset();
    browser_->refresh();
    browser_->setCurrentColumnNo(column);
    browser_->setFocus();
}

void RM_EDIT_WINDOW::CELLDOUBLECLICK() {
    const int column = browser_->currentColumnNo();
    // Column 3 is the price and column 4 the stock state, counted from 1 as set up in setUpGrid.
    if (column == 3 || column == 4)
        openPricesAndStock();
    else
        RMEDIT();
}

void RM_EDIT_WINDOW::openPricesAndStock() { FISTOEDIT(); }

void RM_EDIT_WINDOW::keyPressEvent(QKeyEvent* event) {
    _DATAWINDOW::keyPressEvent(event);
    // The grid must be active, so Enter pressed in the search box does not open the form.
    // Key_Return is the main key and Key_Enter the one on the number pad.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && browser_->isActive()) RMEDIT();
}

// ---- help and tools -------------------------------------------------------------------------------

void RM_EDIT_WINDOW::HAKKINDA() { showMaintenanceAbout(this); }

// Help is shown through the owner and not through this window; the slots below differ only in the
// keyword they pass.
void RM_EDIT_WINDOW::showHelp(const QString& keyword) { showShellHelp(owner_, keyword); }
void RM_EDIT_WINDOW::HELPCONTENTS() { showHelp(QStringLiteral("HelpContents")); }
void RM_EDIT_WINDOW::HELPINDEX() { showHelp(QStringLiteral("HelpIndex")); }
void RM_EDIT_WINDOW::CONTEXTHELP() { showHelp(QStringLiteral("Referans Matris Yazımı")); }

void RM_EDIT_WINDOW::WIN_HESMAK() {
    const QString program = platform::calculatorProgram();
    // An empty program name skips the launch and leaves a default result, so the message then has
    // no detail text to add.
    const platform::LaunchResult result =
        program.isEmpty() ? platform::LaunchResult{} : platform::launchDetached(program, {});
    if (!result.started)
        ERRMESS(this, {}, QStringLiteral("Hesap makinesi başlatılamadı!") +
                              (result.errorText.isEmpty() ? QString() : QStringLiteral("\n\n") + result.errorText));
}

}  // namespace maintenance
