/*
 * Shows one feedstuff of the matrix copy for editing and, on a save, leaves the edited texts in a
 * process-wide hand-over instead of writing the matrix. Loading joins the nutrient definitions
 * with the matrix fields named by their abbreviations, puts the rows in an array server for the
 * grid and keeps a parallel list of decimal counts. Header fields and grid pass the focus between
 * them, and cell edits are formatted on their way into the server. Closing first commits an open
 * cell, then compares the form with the matrix row to decide whether to ask, and finally fills or
 * empties the hand-over before the dialog ends.
 */
#include "maintenance/feedstuff_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

#include "controls/dialog_buttons.h"
#include "core/text/messages.h"
#include "core/gui/icons.h"
#include "core/gui/number_field_typing.h"
#include "core/gui/numeric_cell_paste.h"
#include "core/tables/reference_tables.h"
#include "core/tables/table_openers.h"
#include "core/text/number_text.h"
#include "maintenance/editor_tables.h"
#include "maintenance/general_equations.h"
#include "platform/dialog_units.h"
#include "platform/message_service.h"
#include "platform/process_launcher.h"

namespace maintenance {

namespace {

const QString kAllNutrients = QStringLiteral("Tüm Besin Maddeleri");
// Grid columns and server fields both count from 1 here, so this number serves for the grid column
// and for field 6 of rowFields().
constexpr int kValueColumn = 6;  // AVALUE

// The nutrient-row server's fields.
QList<platform::FieldSpec> rowFields() {
    // The order matters because rows are built and read by position: field 3 is the abbreviation
    // and field 6 the edited value. Both values are character fields, so a blank stays distinct
    // from a zero and the text is kept as formatted.
    return {{QStringLiteral("KOD"), QLatin1Char('N'), 3, 0},    {QStringLiteral("NAME"), QLatin1Char('C'), 30, 0},
            {QStringLiteral("ABRRE"), QLatin1Char('C'), 12, 0}, {QStringLiteral("UNIT"), QLatin1Char('C'), 11, 0},
            {QStringLiteral("OVALUE"), QLatin1Char('C'), 11, 0}, {QStringLiteral("AVALUE"), QLatin1Char('C'), 11, 0}};
}

// Takes off only trailing spaces, the padding of fixed-width fields: "  AB  " becomes "  AB".
// Leading spaces and other white space stay.
QString rightTrimmed(QString text) {
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

// A value of the matrix row as the grid holds it: blank when it has no value.
QString formValueText(const QString& text) { return text.trimmed().isEmpty() ? QString() : text; }

// The position of a field of a table read by readUserTable, 0-based; -1 when it has none.
int fieldIndex(const QList<platform::DbfField>& fields, const QString& name) {
    // Callers pass the result straight to QVariantList::value(), which answers -1 with an empty
    // QVariant, so a missing field reads as blank text, 0 or false instead of failing.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The nutrient definitions, as {KOD, NAME, ABRRE, UNIT, DECIM} of the records with an abbreviation.
struct Definition {
    int kod = 0;
    QString name, abbreviation, unit;
    int decimals = 0;
};
std::optional<QList<Definition>> readDefinitions() {
    QList<platform::DbfField> fields;
    reftables::TableRows rows;
    // An unreadable table gives nullopt, which callers keep apart from an empty list, the result
    // of a table that was read but has no usable record.
    if (!readUserTable(reftables::kNutrients, BMDATAFOPEN, &fields, &rows)) return std::nullopt;
    const int kod = fieldIndex(fields, QStringLiteral("KOD")), name = fieldIndex(fields, QStringLiteral("NAME")),
              abbreviation = fieldIndex(fields, QStringLiteral("ABRRE")), unit = fieldIndex(fields, QStringLiteral("UNIT")),
              decimals = fieldIndex(fields, QStringLiteral("DECIM"));
    QList<Definition> out;
    for (const QVariantList& row : rows) {
        const QString a = row.value(abbreviation).toString().trimmed();
        // The abbreviation is the link to the matrix field and to the applicability table, so a
        // record without one could not be matched. It is stored trimmed because those lookups
        // compare whole names.
        if (a.isEmpty()) continue;
        out.append({row.value(kod).toInt(), row.value(name).toString(), a, row.value(unit).toString(),
                    row.value(decimals).toInt()});
    }
    return out;
}

}  // namespace

// One instance, created at the first call, is shared by the whole process. A save fills it,
// dropping the edits empties it completely, and reloading the form resets only the filter codes,
// so the receiver has to take the result before another form is opened.
FeedstuffHandOver& feedstuffHandOver() {
    static FeedstuffHandOver handOver;
    return handOver;
}

// ---- building -------------------------------------------------------------------------------------

YM_YAZ_WIND::YM_YAZ_WIND(QWidget* owner, platform::ArrayServer* matrix, int recNo) : EnterMovesFocusDialog(owner) {
    setObjectName(QStringLiteral("YM_YAZ_WIND"));
    setWindowTitle(QStringLiteral("Seçili Yem Maddesini Formda Yaz"));
    setWindowIcon(PMB_MAIN().icon());
    setModal(true);
    buildControls();
    // The matrix is borrowed, not owned, and must outlive the form. Both members are set before
    // POSTINIT(), which reads the record through them and fills controls that buildControls() must
    // already have made.
    matrix_ = matrix;
    recNo_ = recNo;
    POSTINIT();
}

YM_YAZ_WIND::~YM_YAZ_WIND() = default;

void YM_YAZ_WIND::buildControls() {
    const platform::DialogUnits du;
    auto label = [&](const char* text, const char* name, int x, int y, int w, int h) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(du.rect(x, y, w, h));
        platform::widenToText(l);
    };
    // A maxLength of 0 sets no limit of the form's own, as for the read-only code. The event
    // filter installed here is what brings focus and Enter events of these fields to
    // eventFilter().
    auto edit = [&](const char* name, int x, int w, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(du.rect(x, 7, w, 12));
        if (maxLength > 0) e->setMaxLength(maxLength);
        e->installEventFilter(this);
        return e;
    };
    label("Kod:", "FIXEDTEXT1", 16, 7, 16, 11);
    code_ = edit("KOD", 36, 44, 0);
    code_->setReadOnly(true);
    label("Adı:", "FIXEDTEXT2", 88, 7, 16, 11);
    name_ = edit("YM_ADI", 108, 139, 30);
    label("Fiatı:", "FIXEDTEXT3", 256, 7, 20, 11);
    price_ = edit("FIATI", 276, 59, 11);
    label("Grubu:", "FIXEDTEXT4", 88, 25, 24, 11);
    group_ = new QComboBox(this);
    group_->setObjectName(QStringLiteral("CB_GRUB"));
    group_->setEditable(true);
    // Without this, Enter in the editable box would add the typed text to its list. The list is
    // meant to hold only the groups found in the matrix.
    group_->setInsertPolicy(QComboBox::NoInsert);
    group_->lineEdit()->setMaxLength(11);
    group_->setGeometry(du.rect(116, 25, 68, 12));
    group_->installEventFilter(this);
    label("Hayvan türü:", "FIXEDTEXT5", 192, 25, 44, 10);
    animal_ = new QComboBox(this);
    animal_->setObjectName(QStringLiteral("CB_HAYTUR"));
    animal_->setGeometry(du.rect(240, 25, 124, 12));
    animal_->installEventFilter(this);

    browser_ = new QZY_BBROWSER(this, this);
    browser_->setObjectName(QStringLiteral("BROWSER"));
    browser_->setGeometry(du.rect(4, 44, 360, 310));
    browser_->hide();

    auto* formula = new QCheckBox(QStringLiteral("Genel fromüller devrede"), this);
    formula->setObjectName(QStringLiteral("FORMUL_ON"));
    formula->setToolTip(QStringLiteral("KM ve HP değişikliğine karşı ilgili (tüm/AA) besin maddelerini değiştirme"));
    formula->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 9));
    formula->setGeometry(du.rect(4, 361, 104, 11));
    formulaOn_ = formula;
    // A click on the check box hands the focus back to where the user was working.
    connect(formula, &QCheckBox::clicked, this, [this] {
        if (browser_->isVisible())
            browser_->setFocus();
        else if (lastControl_)
            lastControl_->setFocus();
    });

    saveAsNewButton_ = dialogIconButton(this, PVNATLA(), QStringLiteral("Farklı kaydet"), QStringLiteral("PBFKAYDET"),
                                        du.size(25, 22));
    saveAsNewButton_->move(du.point(284, 358));
    saveButton_ = dialogIconButton(this, PVNOK2(), QStringLiteral("Kaydet"), QStringLiteral("PBKAYDET"), du.size(24, 22));
    saveButton_->move(du.point(312, 358));
    cancelButton_ = dialogIconButton(this, PVNIPTAL2(), QStringLiteral("İptal"), QStringLiteral("PBIPTAL"), du.size(24, 22));
    cancelButton_->move(du.point(340, 358));
    // Push buttons in a dialog are auto-default in Qt, so Enter could press one of them. Turning
    // both properties off leaves Enter free to move the focus.
    for (ICONPUSHBUTTON* b : {saveAsNewButton_.data(), saveButton_, cancelButton_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(saveAsNewButton_, &QPushButton::clicked, this, [this] { PBFKAYDET(); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { PBKAYDET(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { PBIPTAL(); });
    setFixedSize(du.size(368, 392));

    setTabOrder(name_, price_);
    setTabOrder(price_, group_);
    setTabOrder(group_, animal_);
    setTabOrder(animal_, browser_);
    setTabOrder(browser_, formula);
    setTabOrder(formula, saveAsNewButton_);
    setTabOrder(saveAsNewButton_, saveButton_);
    setTabOrder(saveButton_, cancelButton_);

    // Typing: the price keeps only number characters as they are typed: a key it refuses never reaches it,
    // and a change whose characters the filter takes out all gives the price back as it was
    // (core/gui/number_field_typing.h); the filter sees each change first, so that the form's own handler
    // below meets the price as it is kept. What the form changed is no flag of the typing: changed()
    // compares the fields with the matrix row.
    filterNumberTyping(price_, CHGALPHA1);
    connect(price_, &QLineEdit::textEdited, this, [this] {
        if (price_->isModified()) priceTyped_ = true;  // not when given back as it was since the focus came
    });
    connect(animal_, &QComboBox::activated, this, [this](int index) { LISTBOXSELECT(index); });

    browser_->setCellEditHandler([this](platform::GridCellEdit& e) { return CELLEDIT(e); });
    useNumericCellPaste(browser_, this, CHGALPHA1);
    browser_->setEditChangeHandler([this](platform::GridEditChange& change) {
        // The flag is down while rewrite() runs, so a change notice caused by the rewriting itself
        // passes through and is not filtered a second time.
        if (typingGuard_) {
            const QString filtered = filterTypedText(change.text(), CHGALPHA1);
            if (filtered != change.text()) {
                typingGuard_ = false;
                change.rewrite(filtered);
                typingGuard_ = true;
            }
        }
    });
}

// ---- loading --------------------------------------------------------------------------------------

QString YM_YAZ_WIND::matrixText(const QString& field) const {
    // Field positions count from 1. Without a matrix, or for a field it lacks, the answer is an
    // empty string, so callers cannot tell a missing field from an empty value.
    if (!matrix_) return {};
    const int pos = matrix_->fieldPos(field);
    return pos > 0 ? matrix_->value(recNo_, pos).toString() : QString();
}

// Runs at construction and again when the entry for all nutrients is chosen. It resets the filter
// codes, refills both boxes and the header fields from the matrix, and rebuilds the rows;
// GETBROWDATA() must come before the count test because it also sets emptyValues_.
void YM_YAZ_WIND::POSTINIT() {
    typingGuard_ = true;
    feedstuffHandOver().AYMYAZKOD.reset();
    fillAnimalTypes();
    {
        const QSignalBlocker blocker(group_);
        group_->clear();
        group_->addItems(GETGRUPDATA());
        // Filling an empty combo box selects its first item, so the feedstuff's own group has to
        // be set after the list. It need not be one of the items.
        group_->setEditText(rightTrimmed(matrixText(QStringLiteral("GRUBU"))));
    }
    const std::optional<QList<FeedstuffNutrientRow>> rows = GETBROWDATA();
    const int count = rows ? int(rows->size()) : 0;
    // With 40 rows and 40 blanks the two controls go; with 39 blanks they stay. The test also
    // holds at 0 == 0, when no nutrient matches or the definitions could not be read. Both members
    // are QPointers, so they turn null on deletion, later uses can test them, and a second pass
    // deletes nothing.
    if (count == emptyValues_) {
        // A feedstuff without any value has neither general equations nor a save as new.
        delete formulaOn_.data();
        delete saveAsNewButton_.data();
    }
    if (rows) {
        COLUMNFORMAT(rowServer(*rows), true);
    } else {
        browser_->use(nullptr);
        browser_->hide();
    }
}

std::optional<QList<FeedstuffNutrientRow>> YM_YAZ_WIND::GETBROWDATA() {
    // Field 1 of the matrix is the numeric code, padded on the left to three places: 7 is shown as
    // two spaces and "7".
    code_->setText(QString::number(matrix_ ? matrix_->value(recNo_, 1).toInt() : 0).rightJustified(3));
    name_->setText(rightTrimmed(matrixText(QStringLiteral("YM_ADI"))));
    price_->setText(matrixText(QStringLiteral("FIATI")));
    // The decimals and the count of blanks are rebuilt together with the rows. They are reset
    // before the definitions are read, so a failed read leaves an empty list and a count of 0.
    decimals_.clear();
    emptyValues_ = 0;
    const std::optional<QList<Definition>> definitions = readDefinitions();
    if (!definitions) return std::nullopt;
    QList<FeedstuffNutrientRow> rows;
    for (const Definition& d : *definitions) {
        // The value sits in the matrix field named by the abbreviation; a nutrient without one is left out.
        if (!matrix_ || matrix_->fieldPos(d.abbreviation) <= reftables::kMatrixFixedFields) continue;
        // The same text goes into the original and the actual value, so a newly built row shows no
        // difference. The decimals are appended once per kept row, which keeps index i of
        // decimals_ on record i + 1 of the grid.
        const QString v = formValueText(matrixText(d.abbreviation));
        rows.append({d.kod, d.name, d.abbreviation, d.unit, v, v});
        if (v.isEmpty()) ++emptyValues_;
        decimals_.append(d.decimals);
    }
    return rows;
}

QStringList YM_YAZ_WIND::GETGRUPDATA() const {
    QStringList groups;
    if (!matrix_) return groups;
    const int pos = matrix_->fieldPos(QStringLiteral("GRUBU"));
    // Goes through the records in the matrix's visible order, turning each position into a record
    // number. A missing group field gives a position of 0 or less, which ends the loop before its
    // first pass.
    for (int position = 1; pos > 0 && position <= matrix_->visibleCount(); ++position) {
        const QString group = rightTrimmed(matrix_->value(matrix_->recNoAt(position), pos).toString());
        if (!group.trimmed().isEmpty() && !groups.contains(group)) groups.append(group);
    }
    // Sorting uses QString's plain comparison by character code, not the rules of a language.
    // Duplicates were left out above by exact, case-sensitive text.
    std::sort(groups.begin(), groups.end());
    return groups;
}

std::optional<QList<QPair<QString, int>>> YM_YAZ_WIND::GETARRHAYTUR() {
    QList<platform::DbfField> fields;
    reftables::TableRows rows;
    if (!readUserTable(reftables::kAnimalTypes, HTKDATAFOPEN, &fields, &rows)) return std::nullopt;
    const int kod = fieldIndex(fields, QStringLiteral("KOD")), name = fieldIndex(fields, QStringLiteral("HTNAME"));
    // The entry for all nutrients comes first with code 0, the value LISTBOXSELECT() takes as
    // "reload without a filter".
    QList<QPair<QString, int>> types{{kAllNutrients, 0}};
    for (const QVariantList& row : rows) {
        const QString text = row.value(name).toString();
        if (!text.trimmed().isEmpty()) types.append({text, row.value(kod).toInt()});
    }
    return types;
}

void YM_YAZ_WIND::fillAnimalTypes() {
    // The box is rebuilt even while its own selection is being handled, through LISTBOXSELECT()
    // and POSTINIT(), so its signals are held back. An unreadable table leaves it empty.
    const QSignalBlocker blocker(animal_);
    animal_->clear();
    if (const auto types = GETARRHAYTUR())
        for (const auto& [text, code] : *types) animal_->addItem(text, code);
    if (animal_->count() > 0) animal_->setCurrentIndex(0);
}

// Turns the row list into the server the grid works on; currentRows() is its counterpart and must
// use the same field order.
std::unique_ptr<platform::ArrayServer> YM_YAZ_WIND::rowServer(const QList<FeedstuffNutrientRow>& rows) const {
    QList<platform::ArrayServer::Row> values;
    for (const FeedstuffNutrientRow& r : rows) values.append({r.kod, r.name, r.abbreviation, r.unit, r.original, r.actual});
    return std::make_unique<platform::ArrayServer>(rowFields(), values);
}

// Reads the rows back from the grid's server, so it sees only what has been stored there: text
// still in a cell editor is missing until commitCell() or closeRows() has run. Without a server
// the list is empty. Padding is trimmed off and a value of spaces only becomes an empty string.
QList<FeedstuffNutrientRow> YM_YAZ_WIND::currentRows() const {
    QList<FeedstuffNutrientRow> rows;
    const platform::ArrayServer* s = browser_->server();
    if (!s) return rows;
    for (int rec = 1; rec <= s->recCount(); ++rec)
        rows.append({s->value(rec, 1).toInt(), rightTrimmed(s->value(rec, 2).toString()), s->value(rec, 3).toString().trimmed(),
                     rightTrimmed(s->value(rec, 4).toString()), formValueText(s->value(rec, 5).toString()),
                     formValueText(s->value(rec, 6).toString())});
    return rows;
}

// Hands the rows to the grid, which takes over the server. The columns are created on the first
// call only; later calls exchange the server and fit the widths again, as the texts may have
// changed.
void YM_YAZ_WIND::COLUMNFORMAT(std::unique_ptr<platform::ArrayServer> rows, bool hide) {
    const bool firstTime = browser_->columnCountGrid() == 0;
    browser_->setFrozenColumns(2);
    browser_->setGridEditable(true);
    browser_->setAutoEdit(true);
    browser_->use(std::move(rows));
    if (firstTime) {
        styleEditorGrid(browser_);
        browser_->setCaptionHeight(32);
        browser_->setDataAlignment(platform::GridAlign::Right);
        struct Column {
            const char* field;
            const char* caption;
            bool editable;
        } columns[] = {
            {"KOD", "\r\nKod", false},         {"NAME", "\r\nBesin Maddesi Adı", false},
            {"ABRRE", "\r\nKısaltma", false},  {"UNIT", "\r\nBirim", false},
            {"OVALUE", "Orjinal  \r\nDeğer  ", false}, {"AVALUE", "Aktüel  \r\nDeğer  ", true},
        };
        for (const Column& c : columns) {
            platform::GridColumn* column = browser_->addDataColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption));
            column->editable = c.editable;
            // Only the value column can be selected, which keeps the cursor on the one column that
            // can be edited.
            column->selectable = c.editable;
            column->captionAlignment = platform::GridAlign::Center;
        }
        platform::GridColumn* kod = browser_->gridColumn(1);
        kod->alignment = platform::GridAlign::Center;
        kod->bold = true;
        kod->width = 40;
        kod->fitWidth = false;
        for (int n : {5, 6}) browser_->gridColumn(n)->alignment = platform::GridAlign::Right;
        // A changed value stands out against a non-empty original one.
        browser_->gridColumn(kValueColumn)
            ->colorConditions.append({[](const platform::ArrayServer& s, int rec) {
                                          // The texts are compared, not the numbers: "12.5"
                                          // against "12.50" counts as changed. A value entered
                                          // where the original was blank is not coloured.
                                          const QString original = s.value(rec, QStringLiteral("OVALUE")).toString();
                                          return !original.trimmed().isEmpty() &&
                                                 original != s.value(rec, QStringLiteral("AVALUE")).toString();
                                      },
                                      platform::gridStandardColor(4), QColor()});
        browser_->applyColumnSettings();
    }
    browser_->fitColumns();
    // The name, abbreviation and unit are texts: their columns take the width of their widest text and
    // caption, not the room of as many digits as their fields are long that the grid gives a right-
    // aligned column, so that every column stands in view beside the frozen code and name and the unit
    // is not pushed under them.
    for (int n : {2, 3, 4}) browser_->resizeColumnToContents(n - 1);
    browser_->setCurrentColumnNo(kValueColumn);
    browser_->refresh();
    if (hide) browser_->hide();
}

// ---- animal-type filter ---------------------------------------------------------------------------

void YM_YAZ_WIND::LISTBOXSELECT(int index) {
    // An index without data converts to 0 and is therefore handled like the entry for all
    // nutrients.
    const int code = animal_->itemData(index).toInt();
    if (code == 0) {
        POSTINIT();
        return;
    }
    HAYTURBMFILTRELE(code);
}

void YM_YAZ_WIND::HAYTURBMFILTRELE(int animalType) {
    // The abbreviations the applicability table flags for the type, in its order; the flag field is the
    // one named by the type's code.
    QList<platform::DbfField> fields;
    reftables::TableRows applicability;
    if (!readUserTable(reftables::kApplicability, HTBMSDFOPEN, &fields, &applicability)) return;
    // For animal type 3 the flag is read from the field named "3". A type without such a field
    // gives -1, so no nutrient applies and the grid becomes empty.
    const int flag = fieldIndex(fields, QString::number(animalType));
    const int abbreviation = fieldIndex(fields, QStringLiteral("ABRRE")), name = fieldIndex(fields, QStringLiteral("BMNAME"));
    QStringList applying;
    for (const QVariantList& row : applicability)
        if (flag >= 0 && !row.value(name).toString().trimmed().isEmpty() && row.value(flag).toBool())
            applying.append(row.value(abbreviation).toString().trimmed());
    const std::optional<QList<Definition>> definitions = readDefinitions();
    if (!definitions) return;
    QList<FeedstuffNutrientRow> rows;
    QList<int> decimals, codes;
    for (const QString& a : applying) {
        // A position up to kMatrixFixedFields is either no field at all or one of the leading
        // fixed fields, such as name or price, which must not be taken for a nutrient value.
        if (a.isEmpty() || !matrix_ || matrix_->fieldPos(a) <= reftables::kMatrixFixedFields) continue;
        const auto d = std::find_if(definitions->begin(), definitions->end(),
                                    [&](const Definition& def) { return def.abbreviation == a; });
        if (d == definitions->end()) continue;
        const QString v = formValueText(matrixText(a));
        rows.append({d->kod, d->name, d->abbreviation, d->unit, v, v});
        decimals.append(d->decimals);
        codes.append(d->kod);
    }
    // Members and hand-over change only here, after both tables have been read, so an early return
    // above leaves the form as it was. The new decimals must be in place together with the new
    // rows, because CELLEDIT() looks them up by record number.
    decimals_ = decimals;
    feedstuffHandOver().AYMYAZKOD = codes;
    COLUMNFORMAT(rowServer(rows), false);
}

// ---- focus and keys -------------------------------------------------------------------------------

void YM_YAZ_WIND::showEvent(QShowEvent* event) {
    EnterMovesFocusDialog::showEvent(event);
    // The focus event this causes passes through headerFocusIn(), which also switches Enter
    // navigation on.
    name_->setFocus();
}

void YM_YAZ_WIND::enterPressed() {
    // Header fields handle Enter in eventFilter() and do not get here. While the grid has the
    // keys, navigation is off and Enter must not move the focus.
    if (keyNavigation_) focusNextChild();
}

bool YM_YAZ_WIND::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    // The null test comes first because watched objects that are no widgets cast to null, and null
    // would match a header pointer not yet set during building.
    const bool header = control && (control == code_ || control == name_ || control == price_ || control == group_ ||
                                    control == animal_);
    if (header && event->type() == QEvent::KeyPress && keyNavigation_) {
        // Enter moves on from every header field, also from the group box's edit field, which would
        // otherwise take the first Enter for its completion.
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, so that bit is masked out before the test for
        // no modifiers. Shift+Enter or Ctrl+Enter goes on to the base class.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            focusNextChild();
            return true;
        }
    }
    if (header && event->type() == QEvent::FocusIn) headerFocusIn(control);
    if (header && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A popup of the control or another window taking the focus is no leaving of the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) headerFocusOut(control);
    }
    return EnterMovesFocusDialog::eventFilter(watched, event);
}

void YM_YAZ_WIND::headerFocusIn(QWidget* control) {
    // Entering a header field puts the grid back on its first record without a selection, so a
    // later move into the grid starts at the top.
    if (platform::ArrayServer* s = browser_->server()) s->goTop();
    browser_->clearSelection();
    // The code is not edited, so the focus is passed on to the name. That brings a nested call of
    // this method, which does the rest of the work for the name field.
    if (control == code_) {
        name_->setFocus();
        return;
    }
    if (control == price_) priceTyped_ = false;
    // Clearing the modified mark makes each stay in the field start afresh; the price's typing
    // handler relies on it to tell a real change from a text given back.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setModified(false);
    keyNavigation_ = true;
}

void YM_YAZ_WIND::headerFocusOut(QWidget* control) {
    lastControl_ = control;
    // A price that is no number as typed ("1.2.3") is left for the user to mend (saving refuses it).
    if (control == price_ && priceTyped_ && !price_->text().trimmed().isEmpty() &&
        numberFieldTextReadable(price_->text(), CHGALPHA1)) {
        // Only a price typed during this stay is formatted. Merely passing through the field
        // leaves the loaded text alone, since a reformatted text could differ from the matrix row
        // and make changed() true.
        typingGuard_ = false;
        price_->setText(SDAYA(price_->text(), 3));
        typingGuard_ = true;
    }
    if (control == price_) priceTyped_ = false;
    if (control == animal_) {
        // Leaving the animal box in either direction leads to the grid. Navigation goes off first
        // so that Enter belongs to the grid from the moment it has the focus.
        keyNavigation_ = false;
        GOTOBROW();
    }
}

void YM_YAZ_WIND::GOTOBROW() {
    // This is the one place that shows the grid; loading hides it and a filter leaves its
    // visibility alone. Without rows it stays hidden and the focus is not moved.
    if (!browser_->server()) return;
    browser_->setCurrentColumnNo(kValueColumn);
    browser_->refresh();
    browser_->show();
    browser_->setFocus();
}

// ---- cell edits and the general equations -------------------------------------------------------

bool YM_YAZ_WIND::CELLEDIT(platform::GridCellEdit& e) {
    switch (e.mode) {
    case platform::GridCellEdit::BeforeStart:
        // The text before the edit is kept for GLOBEQUATIONS(), which needs the old value beside
        // the new one to choose and apply an equation.
        oldCellText_ = e.originalText;
        break;
    case platform::GridCellEdit::BeforeStore:
        if (e.valueChanged()) {
            const QString t = e.text.trimmed();
            // Records count from 1 and decimals_ from 0: record 3 uses decimals_[2]. An index
            // outside the list falls back to 4 decimals. A blanked cell is stored as an empty
            // string, not as a zero.
            const int row = e.recNo - 1;
            e.text = t.isEmpty() ? QString() : SDAYA3(t, decimals_.value(row, 4));
        }
        break;
    case platform::GridCellEdit::AfterStore:
        if (platform::ArrayServer* s = browser_->server()) s->commit();
        break;
    default:
        break;
    }
    return true;
}

void YM_YAZ_WIND::GLOBEQUATIONS() {
    platform::ArrayServer* s = browser_->server();
    // Ends quietly when there is no server, the check box was removed or is off, or no record is
    // current. The last test matters because the current record number is used below as the index
    // of the edited row.
    if (!s || !formulaOn_ || !formulaOn_->isChecked() || s->eof()) return;
    QList<equations::EquationRow> rows;
    for (int rec = 1; rec <= s->recCount(); ++rec)
        rows.append({s->value(rec, 3).toString().trimmed(), s->value(rec, 6).toString(), decimals_.value(rec - 1, 4)});
    const int edited = s->recNo() - 1;
    const equations::Equation equation = equations::equationFor(rows, edited, oldCellText_);
    if (equation == equations::Equation::None) return;
    if (askYesNo(this, equations::questionOf(equation)) != platform::mb::IdYes) return;
    // Painting and server notices stay suspended while several rows change, so the grid does not
    // react to a half-applied equation. Both are released again even when applyEquation() reports
    // that it did nothing.
    browser_->suspendUpdate();
    s->suspendNotifications();
    if (equations::applyEquation(rows, edited, oldCellText_)) {
        // Rows left unchanged by the equation are skipped, so only values that differ are written.
        // List index i belongs to record i + 1.
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].value != s->value(i + 1, 6).toString()) s->putValue(i + 1, 6, rows[i].value);
        s->goTo(s->recCount());
    }
    s->resumeNotifications();
    // Ends the suspension begun by suspendUpdate(), so when the call is put off the grid stays
    // unpainted until then. The QPointer makes it do nothing if the grid is gone.
    auto show = [grid = QPointer<QZY_BBROWSER>(browser_)] {
        if (!grid) return;
        grid->restoreUpdate();
        grid->refresh();
        grid->setFocus();
    };
    // Inside the store of a cell edit the grid moves to the last row once its editor has closed.
    if (browser_->cellEditor())
        QTimer::singleShot(0, browser_, show);
    else
        show();
}

// ---- save, save as new, cancel, close ------------------------------------------------------------

void YM_YAZ_WIND::closeRows() {
    if (platform::ArrayServer* s = browser_->server()) s->close();
}

void YM_YAZ_WIND::finish(int code) {
    // Set before done() so that a reject() arriving from here on goes straight to the base class,
    // without asking or emptying the hand-over again.
    finished_ = true;
    done(code);
}

matrixrows::FeedstuffValues YM_YAZ_WIND::formValues() const {
    matrixrows::FeedstuffValues values{rightTrimmed(name_->text()), rightTrimmed(price_->text()),
                                       rightTrimmed(group_->currentText()), {}};
    // Under an animal-type filter only the rows shown are included, so nutrients filtered out take
    // no part in the comparison made by changed().
    for (const FeedstuffNutrientRow& row : currentRows()) values.nutrients.append({row.abbreviation, row.actual});
    return values;
}

bool YM_YAZ_WIND::changed() const {
    // Without a matrix there is nothing to compare with and the form counts as unchanged.
    return matrix_ && !matrixrows::feedstuffChanges(*matrix_, recNo_, formValues()).isEmpty();
}

void YM_YAZ_WIND::commitCell() {
    if (platform::ArrayServer* s = browser_->server()) s->commit();
}

void YM_YAZ_WIND::PBKAYDET() {
    commitCell();  // a value still in its editor counts
    if (!changed()) {
        // With nothing changed, saving ends like a cancel: RESULT is false and the hand-over is
        // emptied, so the matrix window gets no row to write.
        PBIPTAL();
        return;
    }
    if (refuseUnreadableNumber(this, price_, CHGALPHA1)) return;
    DOKAYDET();
    finish(Accepted);
}

void YM_YAZ_WIND::DOKAYDET() {
    // Must precede the reading of the rows below, or the text of an open editor would be missing
    // from the hand-over. The filter codes are not touched here: they stay as the last filter or
    // reload left them.
    closeRows();  // an open cell editor hands its text over first
    FeedstuffHandOver& h = feedstuffHandOver();
    h.CYMYAZGRUP = rightTrimmed(group_->currentText());
    h.CYMYAZADI = rightTrimmed(name_->text());
    h.CYMYAZFIAT = rightTrimmed(price_->text());
    if (browser_->server())
        h.AYMYAZBM = currentRows();
    else
        h.AYMYAZBM.reset();
    RESULT = true;
}

void YM_YAZ_WIND::PBFKAYDET() {
    // Unlike a plain save, this does not ask whether anything changed: an unaltered feedstuff can
    // be saved as new too.
    if (askYesNo(this, QStringLiteral("Yem maddesi içeriği farklı kaydedilecek...\n\nOnaylıyor musunuz...")) !=
        platform::mb::IdYes)
        return;
    if (refuseUnreadableNumber(this, price_, CHGALPHA1)) return;
    DOFKAYDET();
    finish(Accepted);
}

void YM_YAZ_WIND::DOFKAYDET() {
    DOKAYDET();
    // RESULT is already true from DOKAYDET(); this second flag is what tells a save as new from a
    // plain one, through ISFKAYDET().
    saveAsNew_ = true;
}

void YM_YAZ_WIND::PBIPTAL() {
    commitCell();
    if (changed()) {
        // A save agreed to with a price that is no number is refused: the form stays open on it.
        if (!SONKONT()) return;
    } else {
        DOIPTAL();
    }
    closeRows();
    // The dialog code is Rejected even when the user answered the question with a save. RESULT,
    // not the code, tells whether there is something to take over.
    finish(Rejected);
}

bool YM_YAZ_WIND::SONKONT() {
    commitCell();
    // An unchanged form skips the question and is treated as if the answer had been not to save.
    // The order of the two steps matters: changed() would miss a text not yet committed.
    const platform::CloseAnswer answer =
        changed() ? askToSaveOnClose(this, QStringLiteral("Seçili Yem Maddesinin içeriği değişti!\n\nKaydetmek istiyor musunuz?"))
                 : platform::CloseAnswer::DontSave;
    switch (answer) {
    case platform::CloseAnswer::Save:
        // Returning false keeps the form open with nothing handed over, because the price is
        // checked before DOKAYDET() fills anything.
        if (refuseUnreadableNumber(this, price_, CHGALPHA1)) return false;
        DOKAYDET();
        return true;
    case platform::CloseAnswer::DontSave: DOIPTAL(); return true;
    case platform::CloseAnswer::Stay: break;
    }
    return false;
}

void YM_YAZ_WIND::DOIPTAL() {
    FeedstuffHandOver& h = feedstuffHandOver();
    // Assigning a fresh object empties all members at once, the filter codes included, so nothing
    // from an earlier save or filter is taken for a result.
    h = FeedstuffHandOver{};
    RESULT = false;
    closeRows();
}

void YM_YAZ_WIND::reject() {
    if (finished_) {
        EnterMovesFocusDialog::reject();
        return;
    }
    // A true result covers both saving and dropping, with the rows already closed and RESULT set;
    // false leaves the dialog open.
    if (!SONKONT()) return;
    finish(Rejected);
}

void YM_YAZ_WIND::WIN_HESMAK() {
    TKTASK task;
    task.COMMANDLINE(platform::calculatorProgram());
    task.LAUNCH();  // a calculator that does not start is not reported
}

}  // namespace maintenance
