#include "multimix/list_view_add_dialogs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QTreeWidgetItem>

#include "controls/icon_push_button.h"
#include "core/gui/icons.h"
#include "core/gui/list_view_ext.h"
#include "core/problem/name_matcher.h"
#include "core/problem/problem_model.h"
#include "core/tables/table_openers.h"
#include "core/text/number_text.h"
#include "editing/check_list_dialog.h"
#include "frame/dialogs/cb_hsec.h"
#include "platform/dialog_units.h"
#include "platform/message_service.h"

namespace multimix {

namespace {

const QString kHint = QStringLiteral("Tek tıklama/Boşluk tuşu ile seçim");
constexpr int kPriceColumn = 3;

// The texts of the items the working problem holds already in grey.
void greyHeld(QTreeWidget* list, const std::function<bool(int item)>& held) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (!held(i + 1)) continue;
        QTreeWidgetItem* item = list->topLevelItem(i);
        for (int c = 0; c < item->columnCount(); ++c) item->setForeground(c, HELDTEXTCOLOUR);
    }
}

}  // namespace

// ---- the base -------------------------------------------------------------------------------------

ListViewAddDialog::ListViewAddDialog(QWidget* owner, const QString& listName, const QStringList& headers,
                                     NameMatcher* matcher)
    : ListViewDialog(owner, listName, headers), matcher_(matcher) {}

ListViewAddDialog::~ListViewAddDialog() { closeTables(); }

void ListViewAddDialog::openTables(bool matrixOnly, bool definitionsFirst) {
    matrixOnly_ = matrixOnly;
    ready_ = matrixOnly ? RMDATAFOPEN() : openReferenceTables(definitionsFirst);
}

void ListViewAddDialog::closeTables() {
    if (!ready_ || closed_) return;
    closed_ = true;
    if (matrixOnly_)
        openedTables().OREFMAT.reset();
    else
        closeReferenceTables();
}

void ListViewAddDialog::makeButtons(const QString& confirmName, const QString& confirmTip, const QString& cancelTip,
                                    std::function<void()> confirm) {
    const platform::DialogUnits du;
    const QSize buttonSize = du.size(28, 26);
    selectAll_ = button(HEPSEC(), QStringLiteral("Hepsini seç"), QStringLiteral("PBHSEC"), buttonSize, [this] { PBHSEC(); });
    clearAll_ = button(HEPKAL(), QStringLiteral("Seçilenleri kaldır"), QStringLiteral("PBHKALDIR"), buttonSize,
                       [this] { PBHKALDIR(); });
    confirm_ = button(PVNOK2(), confirmTip, confirmName, buttonSize, std::move(confirm));
    cancel_ = button(PVNIPTAL2(), cancelTip, QStringLiteral("PBIPTAL"), buttonSize, [this] { PBIPTAL(); });
    hint_ = new QLabel(kHint, this);
    hint_->setObjectName(QStringLiteral("FIXEDTEXT1"));
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setPointSize(9);
    hint_->setFont(font);
}

int ListViewAddDialog::exec() {
    if (!ready_) return 0;
    return ListViewDialog::exec();
}

void ListViewAddDialog::done(int result) {
    closeTables();
    ListViewDialog::done(result);
}

void ListViewAddDialog::PBIPTAL() { done(0); }

bool ListViewAddDialog::confirmed(const QString& question) {
    return platform::MessageService::current().show({this, QStringLiteral("Uyarı..."), question,
                                                     platform::mb::YesNo | platform::mb::IconExclamation}) ==
           platform::mb::IdYes;
}

NameMatcher& ListViewAddDialog::matcher() {
    if (matcher_) return *matcher_;
    if (!ownMatcher_) ownMatcher_ = std::make_unique<CbHsecMatcher>();
    return *ownMatcher_;
}

// ---- YEMMADEKLE_WIN -------------------------------------------------------------------------------

const QString YEMMADEKLE_WIN::NOGROUPITEM = QStringLiteral(" < Bir YM grubu seçiniz > ");
const QString YEMMADEKLE_WIN::ALLITEM = QStringLiteral("HEPSİ");

YEMMADEKLE_WIN::YEMMADEKLE_WIN(ProblemModel& working, QWidget* owner, bool pickOnly, NameMatcher* matcher)
    : ListViewAddDialog(owner, QStringLiteral("LV_YMAD"),
                        {QStringLiteral("Seç"), QStringLiteral("Kod"), QStringLiteral("Yem Maddesi Adı"), QStringLiteral("Fiyat")},
                        matcher),
      pickOnly_(pickOnly),
      working_(working),
      addition_(working, reader_, this) {
    setObjectName(QStringLiteral("YEMMADEKLE_WIN"));
    setWindowTitle(QStringLiteral("Yem Maddesi Ekle"));
    list_->headerItem()->setTextAlignment(kPriceColumn, Qt::AlignRight | Qt::AlignVCenter);
    groups_ = new QComboBox(this);
    groups_->setObjectName(QStringLiteral("CB_GRPLIST"));
    groups_->setMinimumWidth(platform::DialogUnits().x(96));
    makeButtons(QStringLiteral("PBYMEKLE"), QStringLiteral("Seçilenleri onayla ve çık"),
                QStringLiteral("Seçilen/seçilenleri iptal et ve çık"), [this] { PBYMEKLE(); });
    layOutBeside({212, 141}, {selectAll_, clearAll_, confirm_, cancel_}, groups_, hint_);

    // Pick-only works with the reference matrix alone; an addition also needs the definitions' codes.
    openTables(pickOnly_);
    if (!ready_) return;
    addition_.skipLeavesBlank = true;

    QStringList groupNames{NOGROUPITEM, ALLITEM};
    for (int recNo : reader_.matrixRecords()) {
        const QString group = reader_.matrixText(recNo, QStringLiteral("GRUBU")).trimmed();
        if (!group.isEmpty() && !groupNames.contains(group)) groupNames.append(group);
    }
    groups_->addItems(groupNames);
    groups_->setCurrentIndex(0);
    fillItems({});
    // The list follows a chosen group once the combo box has done with its choice.
    connect(groups_, &QComboBox::currentIndexChanged, this,
            [this] { QTimer::singleShot(0, this, [this] { FILLGYEMMAD(); }); });
}

void YEMMADEKLE_WIN::FILLGYEMMAD() {
    if (!ready_ || !openedTables().OREFMAT) return;
    const QString group = groups_->currentText();
    QList<QStringList> rows;
    codes_.clear();
    if (group != NOGROUPITEM) {
        for (int recNo : reader_.matrixRecords()) {
            const QString name = reader_.matrixText(recNo, QStringLiteral("YM_ADI")).trimmed();
            if (name.isEmpty()) continue;
            if (group != ALLITEM && reader_.matrixText(recNo, QStringLiteral("GRUBU")).trimmed() != group) continue;
            const int code = reader_.matrixCode(recNo);
            codes_.append(code);
            rows.append({QString(), itemNumber(code, 3), name, reader_.matrixText(recNo, QStringLiteral("FIATI")).trimmed()});
        }
    }
    fillItems(rows);
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        list_->topLevelItem(i)->setTextAlignment(kPriceColumn, Qt::AlignRight | Qt::AlignVCenter);
    if (!pickOnly_) greyHeld(list_, [this](int item) { return addition_.holdsName(itemText(item, 2)); });
}

void YEMMADEKLE_WIN::PBYMEKLE() {
    ANKODNO.clear();
    for (int position : markedPositions()) ANKODNO.append(codes_.value(position - 1));
    if (pickOnly_) {
        AYMEKLEKOD = ANKODNO;
        NRESULT = 1;
    } else if (!ANKODNO.isEmpty() && AMAT_YMEKLE_KY()) {
        NRESULT = 1;
    }
    done(1);
}

bool YEMMADEKLE_WIN::AMAT_YMEKLE_KY() {
    if (!confirmed(QStringLiteral("Seçilen yem maddeleri aktif girişlere eklenecek!"))) return false;
    ProblemModel& m = working_;
    const qsizetype before = m.AYMGIR.size();
    const bool stockViewAligned = m.AYMSTOKVIEW.size() == m.AYMSTOK.size();
    const ScopedNameMatcher scope(&matcher());
    if (!addition_.AMAT_YMEKLE_KY(ANKODNO)) return false;
    tellPassedOver(this, HELDFEEDSTUFFSTEXT, addition_.heldNames);
    // New feedstuffs are in stock.
    for (qsizetype i = before; i < m.AYMGIR.size(); ++i) {
        m.AYMSTOK.append(true);
        if (stockViewAligned) m.AYMSTOKVIEW.append(true);
    }
    if (m.AYMGIR.size() > before) m.LYMSTOKDEG = true;
    return true;
}

double YEMMADEKLE_WIN::AKTORANHES(const QString& name, int column) const {
    return numberTextValue(addition_.AKTORANHES(name, column - 1));
}

// ---- BESMADEKLE_WIN -------------------------------------------------------------------------------

const QString BESMADEKLE_WIN::MATCHCAPTION = QStringLiteral("Yem Maddelerini Eşleştir");

BESMADEKLE_WIN::BESMADEKLE_WIN(ProblemModel& working, QWidget* owner, NameMatcher* matcher)
    : ListViewAddDialog(owner, QStringLiteral("LV_BMAD"),
                        {QStringLiteral("Seç"), QStringLiteral("No"), QStringLiteral("Besin Maddesi Adı"), QStringLiteral("Birim")},
                        matcher),
      addition_(working, reader_, this) {
    setObjectName(QStringLiteral("BESMADEKLE_WIN"));
    setWindowTitle(QStringLiteral("Besin Maddesi Ekle"));
    makeButtons(QStringLiteral("PBBMEKLE"), QStringLiteral("Seçilenleri onayla ve çık"),
                QStringLiteral("Seçileni/seçilenleri iptal et ve çık"), [this] { PBBMEKLE(); });
    layOutBeside({172, 144}, {selectAll_, clearAll_, confirm_, cancel_}, nullptr, hint_);

    openTables(false, true);
    if (!ready_) return;
    addition_.skipLeavesBlank = true;
    addition_.matchCaption = MATCHCAPTION;
    addition_.readDefinitions();
    QList<QStringList> rows;
    for (int i = 0; i < addition_.ADEFABRRE.size(); ++i)
        rows.append({QString(), itemNumber(i + 1, 2), addition_.ADEFABRRE[i], addition_.ADEFUNIT.value(i)});
    fillItems(rows);
    greyHeld(list_, [this](int item) { return addition_.holdsRow(addition_.ADEFABRRE.value(item - 1)); });
}

void BESMADEKLE_WIN::PBBMEKLE() {
    chosen = markedPositions();
    if (!chosen.isEmpty() && BESINMADDESIEKLE()) NRESULT = 1;
    done(1);
}

bool BESMADEKLE_WIN::BESINMADDESIEKLE() {
    if (!confirmed(QStringLiteral("Seçilen besin maddeleri aktif girişlere eklenecek!"))) return false;
    const ScopedNameMatcher scope(&matcher());
    if (!addition_.BESINMADDESIEKLE(chosen)) return false;
    tellPassedOver(this, HELDNUTRIENTSTEXT, addition_.heldNames);
    return true;
}

// ---- the matrix -----------------------------------------------------------------------------------

void ADDMATCOL(ProblemModel& m, int n) {
    if (m.AMATRIS.isEmpty()) m.AMATRIS = QList<QStringList>(std::max<qsizetype>(m.ABMNAMES.size(), 1));
    if (m.AMATRIS.first().size() < n)
        for (QStringList& row : m.AMATRIS) row.append(B11());
    m.LMATDEG = true;
}

void ADDMATROW(ProblemModel& m, int n) {
    if (m.AMATRIS.isEmpty())
        m.AMATRIS.append(QStringList(m.AYMNAMES.size(), B11()));
    else if (m.AMATRIS.size() < n)
        m.AMATRIS.append(QStringList(m.AMATRIS.first().size(), B11()));
    m.LMATDEG = true;
}

}  // namespace multimix
