#include "editing/working_window.h"

#include <QVBoxLayout>

#include <algorithm>

#include "core/gui/icons.h"
#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "editing/cell_clipboard.h"
#include "editing/add_feedstuff_dialog.h"
#include "editing/add_nutrient_dialog.h"
#include "editing/editing_menus.h"
#include "platform/dialog_units.h"
#include "platform/grid/array_server.h"

// ---- feedstuff pane ---------------------------------------------------------------------------------

SUB_FORM1::SUB_FORM1(SPLIT_SCREEN_WIND& owner, QWidget* parent, const FeedstuffGrid::Options& options)
    : _DATAWINDOW(parent),
      owner_(owner),
      rows_(owner.workingProblem(), new SUB_YM_BBROWSER(owner.workingProblem(), this, this, &owner), *this, options) {
    setObjectName(QStringLiteral("SUB_FORM1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rows_.grid());
    setFocusProxy(rows_.grid());
    setContextMenu(new YM_CONT_MENU());
    rows_.installCommands(*this);
    const platform::DialogUnits du;
    setMinimumSize(du.size(340, 80));
    POSTINIT();
}

SUB_FORM1::~SUB_FORM1() = default;

void SUB_FORM1::POSTINIT(bool keepOrder) { rows_.build(keepOrder); }

SUB_YM_BBROWSER* SUB_FORM1::BROWSER1() const { return static_cast<SUB_YM_BBROWSER*>(rows_.grid()); }

bool SUB_FORM1::ISACTIVE() const { return rows_.grid()->isActive(); }

void SUB_FORM1::GIRDEG(bool value) { owner_.YMGDEG(value); }

void SUB_FORM1::BASDURUM() { owner_.BASDURUM(); }

void SUB_FORM1::dataEdited() { owner_.dataEdited(); }

void SUB_FORM1::MI_ENADISABLE() { owner_.host().MI_ENADISABLE(); }

bool SUB_FORM1::SONKONT2() {
    rows_.TRICKSERVER();
    return rows_.writeBack();
}

bool SUB_FORM1::SONKONT() {
    const bool changed = SONKONT2();
    if (platform::ArrayServer* s = rows_.grid()->server()) s->close();
    return changed;
}

bool SUB_FORM1::CLOSE() {
    const bool changed = SONKONT();
    hide();
    deleteLater();
    return changed;
}

void SUB_FORM1::YEMMADEKLE() {
    owner_.modelDialogBegins();
    DATADLGSENSITIVESEARCH dialog(owner_.workingProblem(), this);
    dialog.exec();
    const int added = owner_.modelDialogEnded();
    if (dialog.NRESULT == 1 && added > 0) {
        owner_.workingProblem().LYMSTOKDEG = true;
        GIRDEG(true);
        MI_ENADISABLE();
    }
    rows_.grid()->setFocus();
}

// ---- nutrient pane ----------------------------------------------------------------------------------

SUB_FORM2::SUB_FORM2(SPLIT_SCREEN_WIND& owner, QWidget* parent, const NutrientGridRules& rules)
    : _DATAWINDOW(parent), owner_(owner), rows_(owner.workingProblem(), new SUB_BM_BBROWSER(this, this), *this) {
    setObjectName(QStringLiteral("SUB_FORM2"));
    rows_.setRules(rules);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rows_.grid());
    setFocusProxy(rows_.grid());
    auto* contextMenu = new BM_CONT_MENU();
    setContextMenu(contextMenu);
    rows_.installCommands(*this);
    const platform::DialogUnits du;
    setMinimumSize(du.size(340, 70));
    POSTINIT();
}

SUB_FORM2::~SUB_FORM2() = default;

SUB_BM_BBROWSER* SUB_FORM2::BROWSER2() const { return static_cast<SUB_BM_BBROWSER*>(rows_.grid()); }

bool SUB_FORM2::ISACTIVE() const { return rows_.grid()->isActive(); }

void SUB_FORM2::GIRDEG(bool value) { owner_.BMGDEG(value); }

void SUB_FORM2::BASDURUM() { owner_.BASDURUM(); }

void SUB_FORM2::dataEdited() { owner_.dataEdited(); }

void SUB_FORM2::MI_ENADISABLE() { owner_.host().MI_ENADISABLE(); }

void SUB_FORM2::statusNote(const QString& text) { owner_.host().statusMessage(text); }

QList<int> SUB_FORM2::feedstuffColumnCodes() const {
    return owner_.YMPANE() ? owner_.YMPANE()->AYMKODLAR() : QList<int>();
}

void SUB_FORM2::ADDSOLUTION(int activePane) { rows_.ADDSOLUTION(activePane == 2); }

bool SUB_FORM2::SONKONT2() {
    rows_.TRICKSERVER();
    return rows_.writeBack();
}

bool SUB_FORM2::SONKONT() {
    const bool changed = SONKONT2();
    if (platform::ArrayServer* s = rows_.grid()->server()) s->close();
    return changed;
}

bool SUB_FORM2::CLOSE() {
    const bool changed = SONKONT();
    hide();
    deleteLater();
    return changed;
}

bool SUB_FORM2::runAddNutrientDialog() {
    BBESMADEKLE_DLG dialog(owner_.workingProblem(), this);
    dialog.exec();
    return dialog.NRESULT == 1;
}

void SUB_FORM2::BESMADEKLE() {
    owner_.modelDialogBegins();
    const bool added = runAddNutrientDialog();
    owner_.modelDialogEnded();
    if (added) {
        GIRDEG(true);
        MI_ENADISABLE();
    }
    rows_.grid()->setFocus();
}

bool SUB_FORM2::BMOEKLE() {
    owner_.modelDialogBegins();
    const bool added = rows_.BMOEKLE();
    owner_.modelDialogEnded();
    if (added) GIRDEG(true);
    rows_.grid()->setFocus();
    return added;
}

void SUB_FORM2::GRPKOMEKLE() {
    owner_.modelDialogBegins();
    rows_.GRPKOMEKLE();
    owner_.modelDialogEnded();
    rows_.grid()->setFocus();
}

void SUB_FORM2::GRPKOMDEG() {
    owner_.modelDialogBegins();
    rows_.GRPKOMDEG();
    owner_.modelDialogEnded();
    rows_.grid()->setFocus();
}

// ---- window -----------------------------------------------------------------------------------------

const QString SPLIT_SCREEN_WIND::CAPTION = QStringLiteral("Yem Maddesi & Besin Maddesi Verileri Giriş ");

SPLIT_SCREEN_WIND::SPLIT_SCREEN_WIND(EditingHost& host, QWidget* parent)
    : SPLIT_SCREEN_WIND(host,
                        Panes{[](SPLIT_SCREEN_WIND& w, QWidget* p) { return new SUB_FORM1(w, p); },
                              [](SPLIT_SCREEN_WIND& w, QWidget* p) { return new SUB_FORM2(w, p); }},
                        parent) {}

SPLIT_SCREEN_WIND::SPLIT_SCREEN_WIND(EditingHost& host, const Panes& paneMakers, QWidget* parent)
    : EditingFrame(host, QStringLiteral("SPLIT_SCREEN_WIND"), CAPTION, parent) {
    setMenu(new YM_BM_BIR_MENU());
    setWindowIcon(PVNKA27().icon());
    const platform::DialogUnits du;

    // The feedstuff pane above, the nutrient pane below, over the cost boxes of the frame.
    auto* panes = new QWidget(this);
    auto* layout = new QVBoxLayout(panes);
    layout->setContentsMargins(du.x(4), du.y(paneMakers.top), du.x(4), 0);
    layout->setSpacing(du.y(3));
    ymPane_ = paneMakers.feedstuffs(*this, panes);
    layout->addWidget(ymPane_, paneMakers.feedstuffShare);
    bmPane_ = paneMakers.nutrients(*this, panes);
    layout->addWidget(bmPane_, paneMakers.nutrientShare);
    setContent(panes, ymPane_->BROWSER1());
    resize(du.size(712, 360));
    // Each pane's grid takes the focus as it is built; the window starts in the feedstuff grid.
    ymPane_->BROWSER1()->setFocus();

    if (solutionCurrent(workingProblem())) COZDURUM();
    MALIYETVEFARKLARI();
}

SPLIT_SCREEN_WIND::~SPLIT_SCREEN_WIND() = default;

QString SPLIT_SCREEN_WIND::contextHelpTopic() const {
    if (ymPane_ && ymPane_->ISACTIVE()) return QStringLiteral("Yem Maddesi Verileri");
    if (bmPane_ && bmPane_->ISACTIVE()) return QStringLiteral("Besin Maddesi Verileri");
    return QStringLiteral("İkili Veri Giriş Pencereleri");
}

void SPLIT_SCREEN_WIND::SONKONT2() {
    ProblemModel& m = workingProblem();
    // A pane's rows stored as they stand change nothing.
    if (ymgdeg_ && ymPane_) {
        if (ymPane_->SONKONT2()) m.LYMDEG = true;
        ymgdeg_ = false;
    } else if (ymPane_) {
        ymPane_->rows().restoreTableOrder();
    }
    if (bmgdeg_ && bmPane_) {
        if (bmPane_->SONKONT2()) m.LBMDEG = true;
        bmgdeg_ = false;
    }
}

void SPLIT_SCREEN_WIND::SONKONT() {
    ProblemModel& m = workingProblem();
    host().setShellCaption(host().CSHELLCAPTION);
    const bool wasEdited = edited();
    if (ymgdeg_ && ymPane_) {
        if (ymPane_->CLOSE()) m.LYMDEG = true;
        ymgdeg_ = false;
    } else if (ymPane_) {
        ymPane_->rows().restoreTableOrder();
    }
    if (bmgdeg_ && bmPane_) {
        if (bmPane_->CLOSE()) m.LBMDEG = true;
        bmgdeg_ = false;
    }
    if (wasEdited) {
        m.LDATACHANGED = true;
        host().MI_ENADISABLE();
    }
    cellClipboard().UCELLCLIP.clear();
}

void SPLIT_SCREEN_WIND::beforeSolve() {
    if (ymPane_ && ymPane_->ISACTIVE())
        aktifPane_ = 1;
    else if (bmPane_ && bmPane_->ISACTIVE())
        aktifPane_ = 2;
}

void SPLIT_SCREEN_WIND::ADDSOLUTION() {
    if (bmPane_) bmPane_->ADDSOLUTION(aktifPane_);
}

void SPLIT_SCREEN_WIND::afterSolve() {
    if (!ymPane_) return;
    // The feedstuff rows are sorted by the new solution: the pane stays on its feedstuff and column.
    const FeedstuffGrid::Place place = ymPane_->place();
    ymPane_->YMGIRYED();
    ymPane_->SORTYMGIR();
    ymPane_->POSTINIT(true);
    ymPane_->goToPlace(place);
}

void SPLIT_SCREEN_WIND::dataEdited() {
    ProblemModel pending = workingProblem();
    if (ymPane_) ymPane_->rows().putRowsInto(pending);
    if (bmPane_) bmPane_->putRowsInto(pending);
    showSolveStateOf(pending);
}

void SPLIT_SCREEN_WIND::modelDialogBegins() { SONKONT2(); }

int SPLIT_SCREEN_WIND::modelDialogEnded() {
    ProblemModel& m = workingProblem();
    const int added = std::max(0, int(m.AYMGIR.size() - m.AYMSTOK.size()));
    while (m.AYMSTOK.size() < m.AYMGIR.size()) m.AYMSTOK.append(true);
    if (ymPane_) {
        ymPane_->YMGIRYED();
        ymPane_->SORTYMGIR();
        ymPane_->POSTINIT(true);
    }
    if (bmPane_) bmPane_->POSTINIT();
    return added;
}
