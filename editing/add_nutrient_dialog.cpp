/*
 * Shows the nutrient definitions as a check list in which a row stands for its position in the
 * definition arrays, and hands the chosen positions to the addition object. The constructor runs
 * build() before POSTINIT, because POSTINIT ends in USE, which needs the grid that build()
 * creates. POSTINIT calls USE once, so the columns are made there without a guard against a second
 * call. Space changes a mark through CHKSELECT, which also reports the change to CHKDEG.
 */
#include "editing/add_nutrient_dialog.h"

#include <QLabel>

#include "controls/icon_push_button.h"
#include "core/gui/icons.h"
#include "core/problem/problem_model.h"
#include "core/tables/table_openers.h"
#include "editing/check_list.h"
#include "platform/dialog_units.h"
#include "platform/grid/array_server.h"

namespace {

const QString kNutrientChk = QStringLiteral("CHK");
const QString kNutrientNum = QStringLiteral("NUM");
const QString kNutrientName = QStringLiteral("BMNAME");
const QString kUnit = QStringLiteral("BIRIM");
// The list position of a row as a whole number; NUM shows it in 3 characters only.
const QString kNutrientPositionField = QStringLiteral("POSNO");
// The problem has a nutrient row of the definition's abbreviation already.
const QString kNutrientHeld = QStringLiteral("HELD");

// POSTINIT appends its row values in exactly this order; a field added or moved here needs the
// same change there.
QList<platform::FieldSpec> nutrientListFields() {
    return {{kNutrientChk, QLatin1Char('L'), 1, 0},
            {kNutrientNum, QLatin1Char('C'), 3, 0},
            {kNutrientName, QLatin1Char('C'), 15, 0},
            {kUnit, QLatin1Char('C'), 11, 0},
            {kNutrientPositionField, QLatin1Char('N'), 10, 0},
            {kNutrientHeld, QLatin1Char('L'), 1, 0}};
}

}  // namespace

const QString BBESMADEKLE_DLG::CAPTION = QStringLiteral("Besin Maddesi Ekleme Diyaloğu");
const QString BBESMADEKLE_DLG::HELPTEXT = QStringLiteral("Tek tıklama veya boşluk tuşu ile seçim");
const QString BBESMADEKLE_DLG::QUESTIONTEXT =
    QStringLiteral("Seçilen besin maddeleri var!\r\n\r\nAktif matrise eklensin mi?");

BBESMADEKLE_DLG::BBESMADEKLE_DLG(ProblemModel& problem, QWidget* owner)
    : BBESMADEKLE_DLG(problem, owner, ReferenceMatrix::AtOpening) {}

// matrix_ has to hold its value before POSTINIT runs, as it decides there which tables are opened.
BBESMADEKLE_DLG::BBESMADEKLE_DLG(ProblemModel& problem, QWidget* owner, ReferenceMatrix matrix)
    : CheckListAddDialog(owner, QUESTIONTEXT, kNutrientChk, kNutrientPositionField), matrix_(matrix), addition_(problem, reader_, this) {
    build();
    POSTINIT();
}

void BBESMADEKLE_DLG::build() {
    setObjectName(QStringLiteral("BBESMADEKLE_DLG"));
    setWindowTitle(CAPTION);
    setWindowIcon(BMMUHT().icon());
    setModal(true);
    const platform::DialogUnits du;

    browser_ = new BMEKLE_BBROWSER(this, this);
    list_ = browser_;
    browser_->setObjectName(QStringLiteral("BROWSER"));
    browser_->setGeometry(du.rect(4, 3, 168, 163));

    buildButtons(du.rect(176, 48, 52, 18), du.rect(176, 73, 52, 19), du.rect(176, 99, 52, 19),
                 QStringLiteral("Seçili besin maddelerini ekle"), du.rect(176, 125, 52, 19));
    buildHelpLine(HELPTEXT, du.rect(4, 169, 168, 11));

    setFixedSize(du.size(232, 186));
}

void BBESMADEKLE_DLG::POSTINIT() {
    NRESULT = 0;
    // AtAddition opens only through BMDATAFOPEN() here. If the chosen opening fails, the method
    // ends before a list is made and before ready_ is set.
    const bool opened = matrix_ == ReferenceMatrix::AtOpening ? openReferenceTables(true) : BMDATAFOPEN();
    if (!opened) return;  // the opener has told the user
    addition_.readDefinitions();
    QList<QVariantList> rows;
    // Positions count from 1 and the arrays from 0, so index 0 gives "  1" as text and 1 as POSNO.
    // The loop runs over the abbreviations, so ADEFUNIT must have at least as many entries.
    for (qsizetype i = 0; i < addition_.ADEFABRRE.size(); ++i)
        rows.append({false, QString::number(i + 1).rightJustified(3), addition_.ADEFABRRE[i], addition_.ADEFUNIT[i],
                     int(i + 1), addition_.holdsRow(addition_.ADEFABRRE[i])});
    USE(std::make_unique<platform::ArrayServer>(nutrientListFields(), rows));
    ready_ = true;
}

void BBESMADEKLE_DLG::USE(std::unique_ptr<platform::ArrayServer> server) {
    browser_->use(std::move(server));
    if (!browser_->server()) return;
    // The server has no order of its own, so the list follows the definitions, and the last
    // argument, false, shades the rows by record number.
    setCheckListColumns(*browser_,
                        {{kNutrientChk, QStringLiteral("Seç"), platform::GridAlign::Center},
                         {kNutrientNum, QStringLiteral("No"), platform::GridAlign::Center},
                         {kNutrientName, QStringLiteral("Besin Maddesi Adı"), platform::GridAlign::Left},
                         {kUnit, QStringLiteral("Birim"), platform::GridAlign::Left}},
                        nutrientListFields(), false);
    // What the problem holds already is shown in grey.
    browser_->addRowColorCondition([](const platform::ArrayServer& s, int recNo) { return s.value(recNo, kNutrientHeld).toBool(); },
                                   HELDTEXTCOLOUR, QColor());
    browser_->setFrozenColumns(2);
    // Cells cannot be edited here, unlike in the feedstuff list; the Space binding below changes
    // the mark directly in the server's field.
    browser_->setGridEditable(false);
    browser_->bindKey(Qt::Key_Space, [this] { CHKSELECT(); });
    browser_->setCurrentColumnNo(3);
    browser_->setFocus();
}

// Flips the mark of the current row. This class sets no cell edit handlers on the grid, so the
// change has to be reported to CHKDEG here; then the row is redrawn and the list keeps the focus
// for the next Space.
void BBESMADEKLE_DLG::CHKSELECT() {
    if (!browser_->isActive()) return;
    browser_->toggleLogicField(kNutrientChk);
    CHKDEG(true);
    browser_->refresh();
    browser_->setFocus();
}

bool BBESMADEKLE_DLG::BESINMADDESIEKLE() { return addition_.BESINMADDESIEKLE(ACHOSEN); }
