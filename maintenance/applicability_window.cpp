/*
 * Loads the animal-type names and the flag rows while the window is constructed, lets the grid
 * edit the rows in an array server, and saves by reading that server back whole. Grid columns and
 * names are tied by position alone: a column number less the three leading columns is the number
 * of the animal type. The identities gathered in read_ during loading go to the writer together
 * with the rows. changed_ is raised by the grid through HTBMCHANGE(), cleared after loading and
 * after a successful save, and decides whether closing asks a question.
 */
#include "maintenance/applicability_window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>

#include <algorithm>

#include "core/gui/icons.h"
#include "core/gui/toolbar_base.h"
#include "core/program_state.h"
#include "core/tables/table_openers.h"
#include "core/text/messages.h"
#include "maintenance/editor_tables.h"
#include "maintenance/grid_child_frame.h"
#include "maintenance/help_about.h"
#include "maintenance/reference_writes.h"
#include "platform/dialog_units.h"
#include "platform/grid/array_server.h"
#include "platform/message_service.h"
#include "shell/shell_window.h"

namespace maintenance {

namespace {

// The texts go through fromUtf8 because the captions hold Turkish letters outside ASCII, which a
// Latin-1 conversion would turn into wrong characters.
MenuResourceItem item(int id, const char* name, const char* caption, const char* description, const char* help = "") {
    return MenuResourceItem::command(id, HYPERLABEL{QString::fromUtf8(name), QString::fromUtf8(caption),
                                                    QString::fromUtf8(description), QString::fromUtf8(help)});
}
MenuResourceItem applicabilityPopup(int id, const char* caption, const char* description, const char* help,
                       const QList<MenuResourceItem>& children) {
    return MenuResourceItem::popup(
        id, HYPERLABEL{QString(), QString::fromUtf8(caption), QString::fromUtf8(description), QString::fromUtf8(help)},
        children);
}

// The flag columns start after these, so with columns counted from 1, column 4 belongs to animal
// type 1 and column 53 to type 50.
constexpr int kLeadingColumns = 3;  // KOD, BMNAME, ABRRE
constexpr int kLineHeight = 28;     // dialog units below the grid: the line and the two labels

}  // namespace

// ---- menu -----------------------------------------------------------------------------------------

MenuResource HT_BMS_MENU::resource() {
    // The ids are used again in the constructor's toolbar and key tables, so a number changed here
    // has to be changed there as well. The text after a tab in a caption names the key, which is
    // bound separately in the constructor.
    return {
        applicabilityPopup(27395, "&Dosya", "", "",
              {
                  item(27396, "KAYDET", "&Kaydet", "Değişiklikleri kaydet"),
                  MenuResourceItem::separator(),
                  item(27398, "CIKIS", "&Çıkış...", "Programdan çıkış"),
              }),
        applicabilityPopup(27399, "&Yazım", "Yazım işlemleri", "Edit",
              {
                  item(27400, "GOTOP", "&Başa Git\tCtrl+Home", "Başa git", "GoTop"),
                  item(27401, "GOPREVIOUS", "&Önceki", "Önceki kayda git", "SkipPrevious"),
                  item(27402, "GONEXT", "&Sonraki", "Bir sonraki kayda git", "SkipNext"),
                  item(27403, "GOBOTTOM", "Sona &Git\tCtrl+End", "Son kayda git", "GoBottom"),
              }),
        applicabilityPopup(27404, "&Pencere", "Alt pencereleri düzenle", "",
              {
                  item(27405, "WINDOWCASCADE", "&Küçült", "Alt pencereyi küçült", "WindowCascade"),
                  item(27406, "WINDOWTILE", "&Diz...", "Alt pencereleri dizili düzenle", "WindowTile"),
              }),
        applicabilityPopup(27407, "&Yardım", "", "",
              {
                  item(27408, "HELPINDEX", "&İndeks\tF1", "Yardım indeksi"),
                  item(27409, "HELPCONTENTS", "&İçindekiler", "İçindekiler listesi"),
                  item(27410, "CONTEXTHELP", "&İlgili Yardım", "İlgili yardım"),
                  MenuResourceItem::separator(),
                  item(27412, "HELPABOUT", "&Hakkında...", "Pelvan_Bak 1.1 hakkında"),
              }),
    };
}

HT_BMS_MENU::HT_BMS_MENU(QObject* parent) : MENU(QStringLiteral("HT_BMS_Menu"), resource(), parent) {
    auto* toolbar = new TOOLBAR();
    toolbar->setObjectName(QStringLiteral("HT_BMS_Menu_Toolbar"));
    toolbar->BUTTONSTYLE(1);
    toolbar->FLAT(true);
    toolbar->ENABLEBANDS(false);
    // The second number of each entry is the id of a menu item in resource(), so a button and its
    // menu item give the same command: 27398, for example, is CIKIS in both.
    toolbar->appendButtons({
        {43, 27398, "Çıkış..."},
        {4, 27396, "Kaydet"},
        {0, 0, nullptr},
        {129, 27400, "Başa git"},
        {127, 27401, "Önceki kayda git"},
        {128, 27402, "Sonraki kayda git"},
        {130, 27403, "Son kayda git"},
        {0, 0, nullptr},
        {120, 27408, "Yardım indeksi"},
    });
    setToolbar(toolbar);
    // These three keys are the ones written in the captions of items 27400, 27403 and 27408; keep
    // both places in step.
    ACCELERATOR keys(QStringLiteral("HT_BMS_Menu_Accelerator"));
    keys.addKey(QKeySequence(Qt::CTRL | Qt::Key_Home), 27400);
    keys.addKey(QKeySequence(Qt::CTRL | Qt::Key_End), 27403);
    keys.addKey(QKeySequence(Qt::Key_F1), 27408);
    setAccelerator(keys);
}

// ---- window ---------------------------------------------------------------------------------------

const QString BM_HAYTUR_WIND::CAPTION = QStringLiteral("Hayvan Türü Besin Maddesi Özellikleri");

// The owner is not made the parent but is kept in a QPointer, which becomes null if the owner is
// destroyed first. The child widgets and the menu are made before any table is read, and the
// outcome of the reading is left in ready_, since a constructor cannot return it.
BM_HAYTUR_WIND::BM_HAYTUR_WIND(QWidget* owner) : _DATAWINDOW(nullptr), owner_(owner) {
    setObjectName(kApplicabilityWindowClass);
    setWindowTitle(CAPTION);
    setWindowIcon(PMB_MAIN().icon());
    const platform::DialogUnits du;
    resize(du.size(897, 389));

    browser_ = new HTBM_BBROWSER(this, this);
    browser_->setObjectName(QStringLiteral("BROWSER"));
    line_ = new QLineEdit(this);
    line_->setObjectName(QStringLiteral("SLE_HAYTUR"));
    line_->setReadOnly(true);
    line_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    QPalette linePalette = line_->palette();
    linePalette.setColor(QPalette::Base, platform::gridStandardColor(3));
    line_->setPalette(linePalette);
    title_ = new QLabel(CAPTION, this);
    title_->setObjectName(QStringLiteral("FIXEDTEXT1"));
    title_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 9));
    hint_ = new QLabel(QStringLiteral("HT: Hayvan türü; kolon başlığına tıklandığında seçilir ve ismi görülür."), this);
    hint_->setObjectName(QStringLiteral("FIXEDTEXT2"));

    auto* menu = new HT_BMS_MENU();
    setMenu(menu);
    // Clicks and tooltips take the same column numbers, counted from 1 with the three leading
    // columns included; showAnimalType() and CELLTOOLTIP() subtract those themselves.
    browser_->setCaptionClickHandler([this](int column) { CAPTIONCLICK(column); });
    installHeaderToolTips(browser_, [this](int column) { return CELLTOOLTIP(column); });

    // This comes last because setUpGrid(), which it reaches, fills browser_ and gives it the
    // focus.
    ready_ = POSTINIT();
}

BM_HAYTUR_WIND::~BM_HAYTUR_WIND() = default;

// Rebuilds names_ from the second value of each row, in row order. The code in the first value is
// not looked at, so the row's position alone makes a name belong to a flag column: the first row
// is type 1. A failed read leaves the earlier names in place.
bool BM_HAYTUR_WIND::HTLISTAL() {
    QList<platform::DbfField> fields;
    reftables::TableRows rows;
    if (!readUserTable(reftables::kAnimalTypes, &HTKDATAFOPEN, &fields, &rows, &read_)) return false;
    names_.clear();
    for (const QVariantList& row : rows) names_.append(row.value(1).toString());
    return true;
}

bool BM_HAYTUR_WIND::CREATEDATAFILE() {
    if (createEmptyTable(programState().CUSERROOT, reftables::Builder::ApplicabilityWindow).ok) return true;
    MESS2(QStringLiteral("Hayvan türü BM özellikleri veritabanı oluşturulamadı..."));
    return false;
}

// The names are read first and a missing applicability table is created before its opener runs.
// Each failing step ends the loading with false, so the grid is set up only when all the needed
// tables were read.
bool BM_HAYTUR_WIND::POSTINIT() {
    if (!HTLISTAL()) return false;
    if (!QFileInfo::exists(userTable(reftables::kApplicability)) && !CREATEDATAFILE()) return false;
    QList<platform::DbfField> fields;
    reftables::TableRows rows;
    if (!readUserTable(reftables::kApplicability, &HTBMSDFOPEN, &fields, &rows, &read_)) return false;
    // A table just made by CREATEDATAFILE() takes this path too, as does an existing one without
    // rows.
    if (rows.isEmpty()) {
        // One row per nutrient definition, every flag cleared; written only when a flag changes and the
        // user saves.
        QList<platform::DbfField> nutrientFields;
        reftables::TableRows nutrients;
        // The nutrient table is read, and its identity added to read_, only in this case; a filled
        // applicability table brings its own leading values.
        if (!readUserTable(reftables::kNutrients, &BMDATAFOPEN, &nutrientFields, &nutrients, &read_)) return false;
        for (const QVariantList& nutrient : nutrients) {
            // Takes the first three values of the definition and pads with false to the table's
            // field count: with 53 fields, 50 cleared flags follow. A shorter row would lack
            // values for the last columns.
            QVariantList row = nutrient.mid(0, kLeadingColumns);
            while (row.size() < fields.size()) row.append(false);
            rows.append(row);
        }
    }
    setUpGrid(fields, rows);
    // The warning comes once the grid is filled and does not stop the window from opening.
    warnOddNumbers(this, read_);
    return true;
}

// Hands the rows to the grid and defines one column per table field, in field order. That order
// must stay as it is, because the animal type of a column is worked out from its position.
void BM_HAYTUR_WIND::setUpGrid(const QList<platform::DbfField>& fields, const reftables::TableRows& rows) {
    fields_ = fields;
    QList<platform::FieldSpec> specs;
    // The server gets the table's own names, types, widths and decimals, while fields_ keeps the
    // original descriptions for the save.
    for (const platform::DbfField& f : fields) specs.append({f.name, QChar::fromLatin1(f.type), f.width, f.decimals});
    browser_->use(std::make_unique<platform::ArrayServer>(specs, rows));
    if (!browser_->server()) return;
    browser_->setFrozenColumns(kLeadingColumns);
    browser_->setGridEditable(true);
    browser_->setRowSelector(true);
    QFont captionFont(QStringLiteral("Arial"), 8);
    captionFont.setBold(true);
    browser_->setCaptionFont(captionFont);
    browser_->setCaptionColors(Qt::black, platform::gridStandardColor(3));
    browser_->setGridLineColor(QColor(190, 190, 190));
    // Records are counted from 1, so rows 1, 3, 5 and so on get the colour.
    browser_->addRowColorCondition([](const platform::ArrayServer&, int recNo) { return recNo % 2 > 0; }, QColor(),
                                   platform::gridStandardColor(6));
    const QStringList captions = {QStringLiteral("Kod"), QStringLiteral("Besin Maddesi Adı"), QStringLiteral("Kısaltma")};
    for (int i = 0; i < fields.size(); ++i) {
        const QString name = fields.at(i).name;
        if (i < kLeadingColumns) {
            platform::GridDataColumn* column = browser_->addDataColumn(name, captions.value(i));
            // The leading columns only identify the nutrient; the cursor and edits are confined to
            // the flags.
            column->editable = false;
            column->selectable = false;
            if (i == 0) {
                column->bold = true;
                column->alignment = platform::GridAlign::Center;
            }
        } else {
            // A one-digit field name gets a leading zero, so field "7" is captioned "HT > 07" and
            // field "12" becomes "HT > 12".
            platform::GridDataColumn* column =
                browser_->addDataColumn(name, QStringLiteral("HT > ") + (name.size() == 1 ? QStringLiteral("0") : QString()) + name);
            column->editable = true;
        }
    }
    browser_->applyColumnSettings();
    browser_->fitColumns();
    // This is column 4, the first flag, since the columns before it cannot be selected.
    browser_->setCurrentColumnNo(kLeadingColumns + 1);
    browser_->refresh();
    browser_->setFocus();
    changed_ = false;  // loading the rows is no change
}

// ---- the animal type of a column ------------------------------------------------------------------

void BM_HAYTUR_WIND::showAnimalType(int column) {
    // Column 4 gives 1, the first name; columns 1 to 3 give zero or less and leave the line
    // untouched.
    const int n = column - kLeadingColumns;
    if (n <= 0) return;
    // The second type, if named "Koyun", shows as "2.- Koyun". A column beyond the last type gets
    // twenty spaces, so that the name shown before does not remain.
    line_->setText(n <= names_.size() ? QString::number(n) + QStringLiteral(".- ") + names_.at(n - 1)
                                      : QString(20, QLatin1Char(' ')));
}

void BM_HAYTUR_WIND::CAPTIONCLICK(int column) { showAnimalType(column); }

// The same display as for a caption click, but for the column the grid cursor is on.
void BM_HAYTUR_WIND::HTGOSTER() { showAnimalType(browser_->currentColumnNo()); }

// A column the grid does not have gives an empty text, and so does a flag column past the last
// name.
QString BM_HAYTUR_WIND::CELLTOOLTIP(int column) const {
    platform::GridColumn* c = browser_->gridColumn(column);
    if (!c) return {};
    if (column <= kLeadingColumns) return c->caption;
    const int n = column - kLeadingColumns;
    return n <= names_.size() ? names_.at(n - 1) : QString();
}

// ---- save and closing -----------------------------------------------------------------------------

bool BM_HAYTUR_WIND::HTBMKAYDI() {
    platform::ArrayServer* server = browser_->server();
    if (!server) return false;
    // Committed before the loop below copies the values, so that the copy is not taken ahead of
    // the commit.
    server->commit();
    reftables::TableRows rows;
    // Records and fields are both counted from 1 up to and including the last one; the values are
    // taken in field order to match fields_.
    for (int rec = 1; rec <= server->lastRec(); ++rec) {
        QVariantList row;
        for (int f = 1; f <= server->fieldCount(); ++f) row.append(server->value(rec, f));
        rows.append(row);
    }
    const reftables::TransactionStatus status = writeApplicability(programState().CUSERROOT, fields_, rows, &read_);
    if (!status.ok) {
        ERRMESS(this, {}, QStringLiteral("Hayvan türü besin maddesi özellikleri kaydedilemedi!\n\n") + status.text);
        return false;
    }
    // Reached only after a successful write. After a failure the mark stays set, so SONKONT() asks
    // again at closing.
    changed_ = false;
    return true;
}

// The result can be dropped here: HTBMKAYDI() has already shown the error and left the changes
// marked.
void BM_HAYTUR_WIND::KAYDET() { HTBMKAYDI(); }

// Without changes the window may close unasked. A Save answer lets it close only if the write
// succeeded, and DontSave gives the edits up.
bool BM_HAYTUR_WIND::SONKONT() {
    if (!changed_) return true;
    switch (askToSaveOnClose(this, QStringLiteral("Hayvan Türü - Besin Maddesi tanımları değişti.\n\nKaydetmek istiyor musunuz?"))) {
    case platform::CloseAnswer::Save: return HTBMKAYDI();
    case platform::CloseAnswer::DontSave: return true;
    case platform::CloseAnswer::Stay: break;
    }
    return false;
}

void BM_HAYTUR_WIND::CIKIS() { closeShellChild(this); }

// SONKONT() is passed as a callback and closing_ by address, so the flag outlives this one event.
void BM_HAYTUR_WIND::closeEvent(QCloseEvent* event) {
    acceptShellChildClose(this, event, &closing_, ready_, [this] { return SONKONT(); }, browser_, owner_);
}

// ---- frame, navigation, help ----------------------------------------------------------------------

void BM_HAYTUR_WIND::showEvent(QShowEvent* event) {
    frameAsShellChild(this);
    _DATAWINDOW::showEvent(event);
}

void BM_HAYTUR_WIND::resizeEvent(QResizeEvent* event) {
    const platform::DialogUnits du;
    // The strip below the grid has a fixed height in dialog units and the grid takes the rest;
    // qMax keeps its height from going negative in a very low window.
    const int bottom = height() - du.y(kLineHeight);
    browser_->setGeometry(0, 0, width(), qMax(0, bottom));
    // The title, the animal-type line and the hint in a row under the grid, each text whole: a text
    // wider than its place pushes what follows it to the right by as much.
    const int y = bottom + du.y(4);
    title_->setGeometry(du.x(4), y, std::max(du.x(52), title_->sizeHint().width()), du.y(11));
    // QRect::right() is the last pixel inside the rectangle, so the 1 leads to the first free one.
    line_->setGeometry(title_->geometry().right() + 1 + du.x(4), y, du.x(100), du.y(11));
    hint_->setGeometry(line_->geometry().right() + 1 + du.x(8), y, std::max(du.x(220), hint_->sizeHint().width()), du.y(12));
    _DATAWINDOW::resizeEvent(event);
}

// As in the three methods below, the server is tested first because the grid has none when loading
// failed.
void BM_HAYTUR_WIND::GOTOP() {
    if (platform::ArrayServer* s = browser_->server()) s->goTop();
}
void BM_HAYTUR_WIND::GOBOTTOM() {
    if (platform::ArrayServer* s = browser_->server()) s->goBottom();
}
void BM_HAYTUR_WIND::GONEXT() {
    // Moves only while a record follows, so the position never runs past the last row; an empty
    // table stays as it is.
    if (platform::ArrayServer* s = browser_->server(); s && s->recNo() < s->lastRec()) s->skip(1);
}
void BM_HAYTUR_WIND::GOPREVIOUS() {
    if (platform::ArrayServer* s = browser_->server(); s && s->recNo() > 1) s->skip(-1);
}

void BM_HAYTUR_WIND::HELPINDEX() { showShellHelp(owner_, QStringLiteral("HelpIndex")); }
void BM_HAYTUR_WIND::HELPCONTENTS() { showShellHelp(owner_, QStringLiteral("HelpContents")); }
void BM_HAYTUR_WIND::CONTEXTHELP() { showShellHelp(owner_, QStringLiteral("Hayvan Türü BM Özellikleri")); }
// Unlike the help topics, which are given the owner, the about box is given this window.
void BM_HAYTUR_WIND::HELPABOUT() { showMaintenanceAbout(this); }

}  // namespace maintenance
