#include "editing/group_combination_dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/dialog_buttons.h"
#include "core/gui/icons.h"
#include "core/problem/group_combination_rows.h"
#include "core/problem/problem_model.h"
#include "core/text/messages.h"
#include "core/text/report_layout.h"
#include "editing/group_member_dialogs.h"
#include "platform/dialog_units.h"
#include "platform/grid/array_server.h"
#include "platform/message_service.h"

namespace {

const QString kCode = QStringLiteral("KOD");
const QString kName = QStringLiteral("NAME");
const QString kCell = QStringLiteral("KOM1");
const QString kCaptionWarning = QStringLiteral("Uyarı...");
constexpr int kMaxNameLength = 20;

QList<platform::FieldSpec> rowFields() {
    return {{kCode, QLatin1Char('N'), 3, 0}, {kName, QLatin1Char('C'), 30, 0}, {kCell, QLatin1Char('C'), 11, 0}};
}

void inform(QWidget* owner, const QString& text) {
    platform::MessageService::current().show(
        {owner, kCaptionWarning, text, platform::mb::Ok | platform::mb::IconInformation});
}

}  // namespace

QString groupCombinationStepsText() {
    QStringList lines{
        reporttext::C(QStringLiteral("Grup-Kombinasyon Uygulama Sırası:"), 66),
        reporttext::C(QString(29, QLatin1Char('=')), 60),
        QStringLiteral("  1.- Önce, grup/kombinasyon radyo butonlarından birini seçiniz."),
        QStringLiteral("  2.- <O.O> butonunu tıklayıp belirleme diyaloğuna geçiniz."),
        QStringLiteral("  3.- Grup seçidiyese bu gruba giren Yem Maddelerini işaretleyiniz."),
        QStringLiteral("  4.- Kombinasyon seçildiyse çağrılan diyalogdaki açıklamayı okuyunuz."),
        QStringLiteral("  5.- Grup/Kombbinasyon ismini girerek <Tamam> butonunu tıklayınız."),
        QStringLiteral("  6.- Çözüm sonuçlarını aktif pencere veya detay raporda gözleyiniz."),
    };
    return lines.join(QStringLiteral("\r\n"));
}

// ---- GRUP_KOMB_UYG_DLG --------------------------------------------------------------------------

GRUP_KOMB_UYG_DLG::GRUP_KOMB_UYG_DLG(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("GRUP_KOMB_UYG_DLG"));
    setWindowTitle(QStringLiteral("Dialog Caption"));
    setModal(true);
    const platform::DialogUnits du;
    text_ = new QLabel(groupCombinationStepsText(), this);
    text_->setObjectName(QStringLiteral("FT_ACIKLAMA"));
    text_->setAutoFillBackground(true);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 225));
    text_->setPalette(palette);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text_->setMinimumSize(du.size(228, 74));
    ok_ = okCancelButtons(this, du.size(24, 22)).ok;
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(du.x(4), du.y(3), du.x(3), du.y(4));
    layout->addWidget(text_, 1);
    layout->addWidget(ok_, 0, Qt::AlignVCenter);
    resize(du.size(263, 81).expandedTo(sizeHint()));
}

// ---- _GRP_KMB_WIND ------------------------------------------------------------------------------

_GRP_KMB_WIND::_GRP_KMB_WIND(QWidget* owner, std::nullptr_t, std::nullptr_t, GIRDEGOwner* gridOwner) : QDialog(owner) {
    setObjectName(QStringLiteral("GRP_KMB_WIND"));
    setWindowTitle(GRPKMBCAPTION);
    setWindowIcon(CPKAR().icon());
    setModal(true);
    const platform::DialogUnits du;

    box_ = new QGroupBox(this);
    box_->setObjectName(QStringLiteral("GROUPBOX1"));
    group_ = new QRadioButton(QStringLiteral("Grup"), box_);
    group_->setObjectName(QStringLiteral("RBGRUP"));
    combination_ = new QRadioButton(QStringLiteral("Kombinasyon"), box_);
    combination_->setObjectName(QStringLiteral("RBKOMB"));
    auto* radios = new QHBoxLayout(box_);
    radios->setContentsMargins(du.x(12), du.y(2), du.x(4), du.y(2));
    radios->addWidget(group_);
    radios->addWidget(combination_);

    fill_ = dialogIconButton(this, FILLZERO(), QStringLiteral("Grup-Kombinasyon belirle..."), QStringLiteral("PBFILL0"),
                             du.size(24, 22));
    // The help text sends the user to the "<O.O>" button: it carries that caption beside its image.
    fill_->setText(QStringLiteral("<O.O>"));
    // The caption stands whole beside the icon, which is as tall as the button.
    fill_->setFixedHeight(du.y(22));
    fill_->setFixedWidth(std::max({du.x(24), fill_->sizeHint().width(), fill_->wholeCaptionWidth()}));
    help_ = dialogIconButton(this, ICOHELPUP(), QStringLiteral("Uygulama yardımı"), QStringLiteral("PBINF"), du.size(25, 22));
    grid_ = new GK_UYG_BBROWSER(this, gridOwner);
    grid_->setObjectName(QStringLiteral("BROWSER"));
    grid_->setMinimumSize(du.size(212, 196));
    nameTitle_ = new QLabel(QStringLiteral("Grup/Kombinasyon Adı:"), this);
    nameTitle_->setObjectName(QStringLiteral("FT_GKBASLIK"));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("SLE_GKADI"));
    name_->setToolTip(QStringLiteral("Grup/kombinasyon adı giriniz..."));
    name_->setFixedWidth(du.x(128));
    const OkCancelButtons pair = okCancelButtons(this, du.size(24, 22));
    ok_ = pair.ok;
    ok_->setDefault(true);  // Enter in the name edit confirms
    cancel_ = pair.cancel;
    connect(help_, &QPushButton::clicked, this, [this] { PBINF(); });

    auto* top = new QHBoxLayout;
    top->addWidget(box_);
    top->addStretch();
    top->addWidget(fill_);
    top->addWidget(help_);
    auto* nameColumn = new QVBoxLayout;
    nameColumn->setSpacing(0);
    nameColumn->addWidget(nameTitle_);
    nameColumn->addWidget(name_);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(nameColumn);
    bottom->addStretch();
    bottom->addWidget(ok_, 0, Qt::AlignBottom);
    bottom->addWidget(cancel_, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(du.x(4), du.y(2), du.x(4), du.y(4));
    layout->setSpacing(du.y(3));
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(bottom);
    resize(du.size(221, 267).expandedTo(sizeHint()));
}

void _GRP_KMB_WIND::PBINF() {
    GRUP_KOMB_UYG_DLG help;
    help.exec();
}

// ---- GRP_KMB_WIND -------------------------------------------------------------------------------

GRP_KMB_WIND::GRP_KMB_WIND(const ProblemModel& problem, QWidget* owner, std::nullptr_t controlId, std::nullptr_t server,
                           const QVariantList& parameters, const GroupGridLook& look)
    : _GRP_KMB_WIND(owner, controlId, server, this), problem_(problem), parameters_(parameters), look_(look) {
    connect(fill_, &QPushButton::clicked, this, [this] { PBFILL0(); });
    connect(ok_, &QPushButton::clicked, this, [this] { PBTAMAM(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { PBIPTAL(); });
    connect(group_, &QRadioButton::clicked, this, [this] { BUTTONCLICK(group_); });
    connect(combination_, &QRadioButton::clicked, this, [this] { BUTTONCLICK(combination_); });
    // Only what the user types is a change; text put into the edit by the dialog is not.
    connect(name_, &QLineEdit::textEdited, this, [this] { EDITCHANGE(); });
    POSTINIT();
}

GRP_KMB_WIND::~GRP_KMB_WIND() = default;

void GRP_KMB_WIND::USE(std::unique_ptr<platform::ArrayServer> server) { grid_->use(std::move(server)); }

void GRP_KMB_WIND::POSTINIT() {
    name_->setMaxLength(kMaxNameLength + 1);
    columnKind_.clear();
    group_->setChecked(true);
    rowCount_ = parameters_.value(2).toInt();
    const bool changeMode = parameters_.value(0).toString() == QStringLiteral("D");
    if (changeMode) {
        matrixRow_ = changedRow_ = parameters_.value(1).toInt();
        rowKind_ = parameters_.value(3).toString();
        if (rowKind_ == GROUPSUFFIX) group_->setChecked(true);
        if (rowKind_ == COMBINATIONSUFFIX) combination_->setChecked(true);
        name_->setText(parameters_.value(4).toString());
    } else {
        matrixRow_ = rowCount_ + 1;
    }

    const QList<QStringList>& matrix = problem_.AMATRIS;
    const QStringList cells =
        changeMode && matrixRow_ >= 1 && matrixRow_ <= matrix.size() ? matrix.at(matrixRow_ - 1) : QStringList();
    QList<platform::ArrayServer::Row> rows;
    const QList<GroupFeedstuff> feedstuffs = groupFeedstuffs(problem_);
    for (qsizetype i = 0; i < feedstuffs.size(); ++i)
        rows.append({feedstuffs.at(i).code, feedstuffs.at(i).name, cells.value(i)});
    USE(std::make_unique<platform::ArrayServer>(rowFields(), rows));
    if (!grid_->server()) return;

    grid_->setFrozenColumns(1);
    grid_->setGridEditable(false);
    grid_->setAutoEdit(false);
    grid_->horizontalHeader()->setSectionsMovable(false);
    grid_->setRowSelector(look_.rowSelector);
    grid_->setGridLineColor(QColor(190, 190, 190));
    grid_->addRowColorCondition([](const platform::ArrayServer&, int recNo) { return recNo % 2 > 0; }, QColor(),
                                QColor(128, 128, 128));
    QFont captionFont(QStringLiteral("Arial"), 8);
    captionFont.setBold(true);
    grid_->setCaptionFont(captionFont);
    platform::GridDataColumn* code = grid_->addDataColumn(kCode, QStringLiteral("Kod"));
    code->bold = true;
    code->selectable = false;
    grid_->addDataColumn(kName, QStringLiteral("Yem Maddesi Adı"))->alignment = platform::GridAlign::Left;
    grid_->addDataColumn(kCell, QStringLiteral("Veriler"))->alignment = platform::GridAlign::Right;
    grid_->setCellEditHandler([this](platform::GridCellEdit& edit) { return CELLEDIT(edit); });
    grid_->applyColumnSettings();
    grid_->fitColumns();
    grid_->setCurrentColumnNo(3);
    grid_->refresh();
    grid_->setFocus();
}

bool GRP_KMB_WIND::CELLEDIT(platform::GridCellEdit&) { return true; }  // the grid is read-only

void GRP_KMB_WIND::EDITCHANGE() { changed_ = true; }

void GRP_KMB_WIND::BUTTONCLICK(QAbstractButton* button) {
    if (button == group_ && columnKind_ == COMBINATIONSUFFIX) {
        inform(this, GRPKMBKOMBLOCK);
        combination_->setChecked(true);
    } else if (button == combination_ && columnKind_ == GROUPSUFFIX) {
        inform(this, GRPKMBGRUPLOCK);
        group_->setChecked(true);
    }
}

void GRP_KMB_WIND::PBFILL0() {
    platform::ArrayServer* server = grid_->server();
    if (!server) return;
    const int current = server->recNo();
    grid_->suspendUpdate();
    server->suspendNotifications();
    if (group_->isChecked())
        fillGroup();
    else
        fillCombination();
    server->goTo(current);
    server->resumeNotifications();
    grid_->restoreUpdate();
    grid_->refresh();
    grid_->setFocus();
}

void GRP_KMB_WIND::fillGroup() {
    // A combination row turned into a group starts with no member checked.
    if (rowKind_ == COMBINATIONSUFFIX) matrixRow_ = rowCount_ + 1;
    GRUP_BELIR_DLG members(problem_, this, nullptr, nullptr, matrixRow_);
    members.exec();
    if (members.RESULT() == 0) return;
    if (members.ANSELECTED().size() < 2 || !members.LGRPBDEG()) return;
    platform::ArrayServer* server = grid_->server();
    const QStringList cells = groupCoefficients(server->recCount(), members.ANSELECTED());
    const int pos = server->fieldPos(kCell);
    for (int rec = 1; rec <= server->recCount(); ++rec) server->putValue(rec, pos, cells.at(rec - 1));
    changed_ = true;
    columnKind_ = GROUPSUFFIX;
}

int GRP_KMB_WIND::gridRowOf(const QVariantList& pairRow) const {
    // The pair row carries its feedstuff's matrix column, which is this grid's record number (both list
    // the feedstuffs in matrix-column order); a row without one is found by its code. Never by the name:
    // two feedstuffs may share one.
    const platform::ArrayServer* server = grid_->server();
    const int position = pairRow.value(3).toInt();
    if (position >= 1 && position <= server->recCount()) return position;
    const int code = pairRow.value(0).toInt();
    for (int rec = 1; rec <= server->recCount(); ++rec)
        if (server->value(rec, kCode).toInt() == code) return rec;
    return 0;
}

void GRP_KMB_WIND::fillCombination() {
    if (rowKind_ == GROUPSUFFIX) matrixRow_ = rowCount_ + 1;
    const std::unique_ptr<KOMB_BELIR_DLG> pairs = pairDialog(matrixRow_);
    pairs->exec();
    if (pairs->RESULT() == 0) return;
    const QList<QVariantList>& pair = pairs->AKMBDATA();
    if (pair.size() < 2 || !pairs->LDLGDEG()) return;
    platform::ArrayServer* server = grid_->server();
    const QStringList cells =
        combinationCoefficients(server->recCount(), gridRowOf(pair.at(0)), pair.at(0).value(2).toString(),
                                gridRowOf(pair.at(1)), pair.at(1).value(2).toString());
    const int pos = server->fieldPos(kCell);
    for (int rec = 1; rec <= server->recCount(); ++rec) server->putValue(rec, pos, cells.at(rec - 1));
    changed_ = true;
    columnKind_ = COMBINATIONSUFFIX;
}

std::unique_ptr<KOMB_BELIR_DLG> GRP_KMB_WIND::pairDialog(int matrixRow) {
    return std::make_unique<KOMB_BELIR_DLG>(problem_, this, nullptr, nullptr, matrixRow);
}

void GRP_KMB_WIND::refuse(const QString& text, QWidget* focus) {
    UYARI(this, kCaptionWarning, text);
    focus->setFocus();
}

bool GRP_KMB_WIND::nameTaken(const QString& rowName) const {
    const QStringList& names = problem_.ABMNAMES;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (int(i + 1) != changedRow_ && names.at(i).trimmed() == rowName) return true;
    return false;
}

void GRP_KMB_WIND::PBTAMAM() {
    const QString typed = name_->text().trimmed();
    if (typed.isEmpty()) {
        name_->setFocus();
        return;
    }
    if (!changed_) {
        result_ = 0;
        done(QDialog::Rejected);
        return;
    }
    // The suffix follows the coefficients: the prepared column's kind, else the changed row's own.
    const QString suffix = !columnKind_.isEmpty() ? columnKind_ : rowKind_;
    if (suffix.isEmpty()) {
        refuse(GRPKMBNOTPREPARED, fill_);
        return;
    }
    const QString checked = group_->isChecked() ? GROUPSUFFIX : COMBINATIONSUFFIX;
    if (checked != suffix) {
        refuse(suffix == GROUPSUFFIX ? GRPKMBGRUPLOCK : GRPKMBKOMBLOCK, fill_);
        return;
    }
    const QString name = typed.left(kMaxNameLength).trimmed();
    if (name.contains(QLatin1Char('/'))) {
        refuse(GRPKMBSLASH, name_);
        return;
    }
    if (nameTaken(name + suffix)) {
        refuse(GRPKMBEXISTS, name_);
        return;
    }
    kind_ = suffix == GROUPSUFFIX ? 0 : 1;
    rowName_ = name + suffix;
    rows_ = grid_->server() ? grid_->server()->rows() : QList<QVariantList>();
    result_ = 1;
    done(QDialog::Accepted);
}

void GRP_KMB_WIND::PBIPTAL() {
    result_ = 0;
    done(QDialog::Rejected);
}
