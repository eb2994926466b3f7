/*
 * Builds two modal list dialogs from a caption and a list of names and turns the user's check
 * marks into 1-based list positions. In both, the constructor calls build() for the widgets and
 * then POSTINIT(), which fills the grid from the extra value and adds its columns. They differ in
 * where a mark lives: BCHOICE keeps it in a check column of the grid, BMARKTOPBOT in the CHK field
 * of the server. The result is stored just before the dialog ends, so it stays readable after
 * exec() has returned.
 */
#include "editing/choice_dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "editing/check_list.h"
#include "platform/dialog_units.h"
#include "platform/grid/array_server.h"

namespace {

const QString kChoiceNum = QStringLiteral("NUM");
const QString kChoiceName = QStringLiteral("NAME");
const QString kChoiceChk = QStringLiteral("CHK");

// QList::value() gives an empty QVariant for a missing entry, so a short extra value leads to an
// empty caption or an empty list instead of an out-of-range access.
QString captionOf(const QVariantList& extra) { return extra.value(0).toString(); }
QStringList namesOf(const QVariantList& extra) { return extra.value(1).toStringList(); }

QList<platform::ArrayServer::Row> listRows(const QStringList& names, bool withMark) {
    QList<platform::ArrayServer::Row> rows;
    rows.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        platform::ArrayServer::Row row;
        // The order of the values must match choiceListFields() for the same withMark. With marks,
        // the second name "B" gives the row {false, "  2", "B"}; without them it gives {"  2",
        // "B"}. The padding to three characters lines the numbers up at the right.
        if (withMark) row.append(false);
        row.append(QString::number(i + 1).rightJustified(3));
        row.append(names.at(i));
        rows.append(row);
    }
    return rows;
}

QList<platform::FieldSpec> choiceListFields(bool withMark) {
    QList<platform::FieldSpec> fields;
    if (withMark) fields.append({kChoiceChk, QLatin1Char('L'), 1, 0});
    fields.append({kChoiceNum, QLatin1Char('C'), 3, 0});
    fields.append({kChoiceName, QLatin1Char('C'), 28, 0});
    return fields;
}

// The settings both dialogs give their grid once it has rows: read-only, captions in bold Arial 8,
// odd records shaded, Space bound to the dialog's choice.
void listGridSettings(platform::DataGrid* grid, const std::function<void()>& space) {
    grid->setGridEditable(false);
    grid->setAutoEdit(false);
    QFont caption(QStringLiteral("Arial"), 8);
    caption.setBold(true);
    grid->setCaptionFont(caption);
    grid->addRowColorCondition([](const platform::ArrayServer&, int recNo) { return recNo % 2 > 0; }, QColor(),
                               platform::gridStandardColor(6));
    grid->bindKey(Qt::Key_Space, space);
}

platform::GridDataColumn* listColumn(platform::DataGrid* grid, const QString& field, const QString& caption,
                                     platform::GridAlign alignment) {
    platform::GridDataColumn* column = grid->addDataColumn(field, caption);
    column->alignment = alignment;
    column->captionAlignment = platform::GridAlign::Center;
    column->editable = false;
    return column;
}

QLabel* noteLabel(QWidget* owner) {
    auto* note = new QLabel(CHOICENOTE, owner);
    note->setObjectName(QStringLiteral("FT_ACIKLAMA"));
    note->setAlignment(Qt::AlignCenter);
    return note;
}

// Grid on the left with the note under it, the buttons in a column on the right.
void arrange(QDialog* dialog, platform::DataGrid* grid, QLabel* note, const QList<QWidget*>& buttons, int topSpace,
             QSize gridSize, QSize dialogSize) {
    // The sizes passed in are dialog units, which du converts to pixels. topSpace is the gap above
    // the first button, and the stretch after the last one keeps the buttons together at the top.
    const platform::DialogUnits du;
    grid->setMinimumSize(du.size(gridSize.width(), gridSize.height()));
    auto* column = new QVBoxLayout;
    column->addSpacing(du.y(topSpace));
    column->setSpacing(du.y(4));
    for (QWidget* b : buttons) column->addWidget(b);
    column->addStretch();
    auto* layout = new QGridLayout(dialog);
    layout->setContentsMargins(du.x(4), du.y(3), du.x(4), du.y(4));
    layout->setHorizontalSpacing(du.x(4));
    layout->setVerticalSpacing(du.y(3));
    layout->addWidget(grid, 0, 0);
    layout->addLayout(column, 0, 1);
    layout->addWidget(note, 1, 0);
    // Extra room goes to the cell of the grid, so when the dialog is enlarged the note keeps its
    // height and the buttons keep their width.
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(0, 1);
    // The requested size gives way to the layout's size hint where that is larger, so the contents
    // are not squeezed at the start.
    dialog->resize(du.size(dialogSize.width(), dialogSize.height()).expandedTo(dialog->sizeHint()));
}

}  // namespace

// ---- BCHOICE ---------------------------------------------------------------------------------------

BCHOICE::BCHOICE(QWidget* owner, std::nullptr_t, std::unique_ptr<platform::ArrayServer> server,
                 const QVariantList& extra)
    : QDialog(owner), extra_(extra) {
    // build() has to come first, since USE() and POSTINIT() use grid_ without testing it.
    build();
    if (server) USE(std::move(server));
    POSTINIT();
}

void BCHOICE::build() {
    setObjectName(QStringLiteral("BCHOICE"));
    setWindowTitle(CHOICEDEFAULTCAPTION);
    setWindowIcon(PVNMAIN().icon());
    setModal(true);
    const platform::DialogUnits du;

    grid_ = new CHOICE_BBROWSER(this);
    grid_->setObjectName(QStringLiteral("BROWSER"));
    const OkCancelButtons pair = okCancelButtons(this, du.size(24, 22));
    ok_ = pair.ok;
    cancel_ = pair.cancel;
    connect(ok_, &QPushButton::clicked, this, [this] { PBTAMAM(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { PBIPTAL(); });
    note_ = noteLabel(this);
    arrange(this, grid_, note_, {ok_, cancel_}, 59, {164, 148}, {201, 174});
}

void BCHOICE::USE(std::unique_ptr<platform::ArrayServer> server) { grid_->use(std::move(server)); }

void BCHOICE::POSTINIT() {
    setWindowTitle(captionOf(extra_));
    USE(std::make_unique<platform::ArrayServer>(choiceListFields(false), listRows(namesOf(extra_), false)));
    if (!grid_->server()) return;
    listGridSettings(grid_, [this] { CHKSELECT(); });
    grid_->setFrozenColumns(1);
    grid_->setCaptionHeight(24);
    // The check marks belong to this grid column and have no field in the server, which is why the
    // rows were built without a mark. checkColumn_ stays null until this point, and GETSELECTED()
    // tests for that.
    checkColumn_ = grid_->addCheckColumn(QStringLiteral("CHECK"), QStringLiteral("Seç"), 1);
    checkColumn_->alignment = platform::GridAlign::Center;
    checkColumn_->width = platform::DialogUnits().x(20);
    listColumn(grid_, kChoiceNum, QStringLiteral("No"), platform::GridAlign::Center);
    listColumn(grid_, kChoiceName, QStringLiteral("İsim"), platform::GridAlign::Left);
    grid_->applyColumnSettings();
    grid_->fitColumns();
    grid_->setCurrentColumnNo(1);
    grid_->setFocus();
}

quint32 BCHOICE::GETSELECTED() const {
    const platform::ArrayServer* server = grid_->server();
    if (!server || !checkColumn_) return 0;
    // Records count from 1, which leaves 0 free to mean "none". With only the third name checked
    // the answer is 3.
    for (int rec = 1; rec <= server->recCount(); ++rec)
        if (checkColumn_->isChecked(rec)) return quint32(rec);
    return 0;
}

void BCHOICE::CHKSELECT() {
    // Space goes through the grid's own click handler, so key and mouse follow the same selection
    // rule.
    if (grid_->isActive()) grid_->CELLCLICKED();
}

void BCHOICE::PBTAMAM() {
    // The dialog ends as Accepted even when nothing is checked, so the caller has to look at
    // NSELECTED() and not just at the result of exec().
    nSelected_ = GETSELECTED();
    done(QDialog::Accepted);
}

void BCHOICE::PBIPTAL() {
    nSelected_ = 0;
    // done() is called directly because reject() is overridden to call this method; going through
    // reject() would recurse without end.
    done(QDialog::Rejected);
}

// ---- BMARKTOPBOT -----------------------------------------------------------------------------------

BMARKTOPBOT::BMARKTOPBOT(QWidget* owner, std::nullptr_t, std::unique_ptr<platform::ArrayServer> server,
                         const QVariantList& extra)
    : QDialog(owner), extra_(extra) {
    build();
    if (server) USE(std::move(server));
    POSTINIT();
}

void BMARKTOPBOT::build() {
    setObjectName(QStringLiteral("BMARKTOPBOT"));
    setWindowTitle(CHOICEDEFAULTCAPTION);
    setWindowIcon(PVNMAIN().icon());
    setModal(true);
    const platform::DialogUnits du;

    grid_ = new MTBOT_BBROWSER(this);
    grid_->setObjectName(QStringLiteral("BROWSER"));
    markAll_ = dialogIconButton(this, HEPSEC(), QStringLiteral("Hepsini seç"), QStringLiteral("PBHSEC"), du.size(24, 22));
    clearAll_ =
        dialogIconButton(this, HEPKAL(), QStringLiteral("Hepsini kaldır"), QStringLiteral("PBHKALDIR"), du.size(24, 21));
    const OkCancelButtons pair = okCancelButtons(this, du.size(24, 22));
    ok_ = pair.ok;
    cancel_ = pair.cancel;
    connect(markAll_, &QPushButton::clicked, this, [this] { PBHSEC(); });
    connect(clearAll_, &QPushButton::clicked, this, [this] { PBHKALDIR(); });
    connect(ok_, &QPushButton::clicked, this, [this] { PBTAMAM(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { PBIPTAL(); });
    note_ = noteLabel(this);
    arrange(this, grid_, note_, {markAll_, clearAll_, ok_, cancel_}, 34, {164, 152}, {200, 175});
}

void BMARKTOPBOT::USE(std::unique_ptr<platform::ArrayServer> server) { grid_->use(std::move(server)); }

void BMARKTOPBOT::POSTINIT() {
    setWindowTitle(captionOf(extra_));
    // Here the mark is a field of the server, placed first in each row and starting as false, so
    // that "mark all" and Space can change it as data.
    USE(std::make_unique<platform::ArrayServer>(choiceListFields(true), listRows(namesOf(extra_), true)));
    if (!grid_->server()) return;
    listGridSettings(grid_, [this] { CHKSELECT(); });
    grid_->setFrozenColumns(2);
    listColumn(grid_, kChoiceChk, QStringLiteral("Seç"), platform::GridAlign::Center);
    listColumn(grid_, kChoiceNum, QStringLiteral("No"), platform::GridAlign::Center);
    listColumn(grid_, kChoiceName, QStringLiteral("İsim"), platform::GridAlign::Left);
    grid_->applyColumnSettings();
    grid_->fitColumns();
    // Column 3 is the name, the first column after the two frozen ones.
    grid_->setCurrentColumnNo(3);
    grid_->setFocus();
}

void BMARKTOPBOT::CHKSELECT() {
    if (grid_->isActive()) grid_->toggleLogicField(kChoiceChk);
}

// The leading :: is needed: inside the class the plain name finds this one-argument member and
// hides the free function, so the call would not compile.
void BMARKTOPBOT::setAllMarks(bool on) { ::setAllMarks(*grid_, kChoiceChk, on); }

void BMARKTOPBOT::PBHSEC() { setAllMarks(true); }
void BMARKTOPBOT::PBHKALDIR() { setAllMarks(false); }

void BMARKTOPBOT::PBTAMAM() {
    // Emptied first so that a repeated run does not append to an earlier result.
    anSelected_.clear();
    if (platform::ArrayServer* server = grid_->server()) {
        // Grid updates and server notifications are held back while the records are read. Both
        // must be released again below, so a new early return must not be placed between the two
        // pairs.
        grid_->suspendUpdate();
        server->suspendNotifications();
        // Positions are the record numbers, walked top to bottom.
        const int chk = server->fieldPos(kChoiceChk);
        for (int rec = 1; rec <= server->recCount(); ++rec)
            if (server->value(rec, chk).toBool()) anSelected_.append(markedRowNumber(*server, rec));
        server->resumeNotifications();
        grid_->restoreUpdate();
    }
    done(QDialog::Accepted);
}

// With rows 2 and 5 marked, this answer makes ANSELECTED() {2, 5}. A subclass can override it to
// hand back another number for a marked row, while PBTAMAM() keeps the list order.
quint32 BMARKTOPBOT::markedRowNumber(const platform::ArrayServer&, int recNo) const { return quint32(recNo); }

void BMARKTOPBOT::PBIPTAL() {
    anSelected_.clear();
    done(QDialog::Rejected);
}
