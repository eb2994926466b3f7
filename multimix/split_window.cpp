#include "multimix/split_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "core/gui/icons.h"
#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "core/results/solution_values.h"
#include "editing/add_feedstuff_dialog.h"
#include "multimix/active_formula.h"
#include "multimix/list_view_add_dialogs.h"
#include "multimix/multimix_state.h"
#include "multimix/shell_window.h"
#include "multimix/single_optimizer.h"
#include "platform/dialog_units.h"
#include "platform/grid/array_server.h"
#include "platform/locale_text.h"

namespace multimix {

namespace {

using platform::ArrayServer;

YMGIRROW feedstuffRow(const ArrayServer::Row& row) {
    YMGIRROW out;
    out.YMKOD = row.value(0).toInt();
    for (int e = 2; e <= YMGIRROW::ELEMENTS; ++e) out.setText(e, row.value(e - 1).toString());
    return out;
}

}  // namespace

// ---- feedstuff pane ---------------------------------------------------------------------------------

SUB_FORM1::SUB_FORM1(::SPLIT_SCREEN_WIND& owner, QWidget* parent) : ::SUB_FORM1(owner, parent, true) {}

void SUB_FORM1::ADDSOLUTION(int activePane) {
    platform::DataGrid* grid = rows().grid();
    ArrayServer* s = grid->server();
    if (!s) return;
    ProblemModel& m = problemModel();
    const int column = grid->currentColumnNo();
    const int record = s->recNo();
    grid->suspendUpdate();
    s->suspendNotifications();
    s->commit();

    // The results are paired with the grid's rows as the solver paired them with AYMGIR's (table order,
    // priced and in stock); the grid may hold edits AYMGIR has not taken yet.
    QList<YMGIRROW> shown;
    for (const ArrayServer::Row& row : s->rows()) shown.append(feedstuffRow(row));
    const bool pending = m.LYMSOLPENDING;
    const bool changed = m.LYMDEG;
    const QList<YMGIRROW> working = m.AYMGIR;
    m.AYMGIR = shown;
    m.LYMSOLPENDING = true;
    ADDRESULTS_YM();
    shown = m.AYMGIR;
    if (pending) {
        m.LYMDEG = true;
    } else {
        m.AYMGIR = working;
        m.LYMDEG = changed;
    }
    // Field k of a record is element k of its row: the solution, highest price, previous solution and
    // the two differences; the saved solution stays.
    for (int rec = 1; rec <= shown.size() && rec <= s->lastRec(); ++rec)
        for (const int element : {7, 8, 9, 10, 12}) s->putValue(rec, element, shown.at(rec - 1).text(element));

    s->goTo(record);
    s->resumeNotifications();
    grid->setCurrentColumnNo(column);
    grid->restoreUpdate();
    grid->refresh();
    if (activePane == 1) grid->setFocus();
}

void SUB_FORM1::YEMMADEKLE() {
    DATADLGSENSITIVESEARCH dialog(this);
    dialog.exec();
    if (dialog.NRESULT == 1) rows().appendAddedFeedstuffs();
    rows().grid()->setFocus();
}

// ---- nutrient pane ----------------------------------------------------------------------------------

namespace {

int addNutrients(QWidget* owner) {
    BESMADEKLE_WIN dialog(owner);
    dialog.exec();
    return dialog.NRESULT;
}

}  // namespace

SUB_FORM2::SUB_FORM2(::SPLIT_SCREEN_WIND& owner, QWidget* parent)
    : ::SUB_FORM2(owner, parent, nutrientGridRules()), commands_(std::make_unique<NutrientCommands>(rows(), addNutrients)) {
    commands_->install(*this);
    commands_->GETAOFDECS();
}

SUB_FORM2::~SUB_FORM2() = default;

bool SUB_FORM2::runAddNutrientDialog() { return addNutrients(this) == 1; }

// ---- window -----------------------------------------------------------------------------------------

SPLIT_SCREEN_WIND::SPLIT_SCREEN_WIND(SSHELLWINDOW& shell, QWidget* parent)
    : ::SPLIT_SCREEN_WIND(shell,
                          Panes{[](::SPLIT_SCREEN_WIND& w, QWidget* p) -> ::SUB_FORM1* { return new SUB_FORM1(w, p); },
                                [](::SPLIT_SCREEN_WIND& w, QWidget* p) -> ::SUB_FORM2* { return new SUB_FORM2(w, p); },
                                18, 177, 166},
                          parent),
      shell_(shell) {
    setFrameMode(FrameMode::MdiChild);
    const platform::DialogUnits du;

    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("CB_FORMUL_LIST"));
    combo_->setEditable(false);
    combo_->setGeometry(QRect(du.point(4, 3), QSize(du.x(104), combo_->sizeHint().height())));
    connect(combo_, &QComboBox::activated, this, [this] { LISTBOXSELECT(); });

    // The cost boxes keep the window's font.
    for (QLineEdit* box : {SLE_COZUM_MAL(), SLE_OCOZUM_MAL(), SLE_COZUM_FARKI(), SLE_KCOZUM_MAL(), SLE_KCOZUM_FARKI()})
        box->setFont(font());
    setWindowIcon(CPKAR().icon());
    resize(du.size(896, 397));
    POSTINIT();
}

SPLIT_SCREEN_WIND::~SPLIT_SCREEN_WIND() = default;

SUB_FORM1* SPLIT_SCREEN_WIND::feedstuffPane() const { return static_cast<SUB_FORM1*>(YMPANE()); }

SUB_FORM2* SPLIT_SCREEN_WIND::nutrientPane() const { return static_cast<SUB_FORM2*>(BMPANE()); }

void SPLIT_SCREEN_WIND::POSTINIT() {
    // The base shows the solve state and the costs; the combo box is this window's.
    const QSignalBlocker block(combo_);
    combo_->clear();
    combo_->addItems(GETCBARRAY());
    CB_PAINT();
}

void SPLIT_SCREEN_WIND::CB_PAINT() {
    const QSignalBlocker block(combo_);
    combo_->setCurrentIndex(multiMixState().NAKTCBITEM - 1);
    combo_->update();
}

void SPLIT_SCREEN_WIND::LISTBOXSELECT() {
    MultiMixState& s = multiMixState();
    const int n = combo_->currentIndex() + 1;
    if (n <= 0 || n == s.NAKTCBITEM) return;
    const QString item = combo_->currentText();
    SSHELLWINDOW& shell = shell_;
    s.NAKTCBITEM = n;
    // This window closes here with the others; only the shared state and the shell are used after.
    shell.CLOSECHILDREN2();
    if (s.LAKTFORMULDEG) shell.RESETCHANGES();
    if (n == 1) {
        s.LTUMFORMCB = true;
        s.CAKTFORMUL.clear();
        s.NAKTFORMUL = 0;
        shell.MB_YM_WGIRIS();
        return;
    }
    const int mark = item.indexOf(QStringLiteral(".-"));
    s.CAKTFORMUL = (mark >= 0 ? item.mid(mark + 2) : item).trimmed();
    s.NAKTFORMUL = n - 1;
    shell.YM_GIRIS();
}

bool SPLIT_SCREEN_WIND::writeBackPanes(bool closing) {
    ProblemModel& m = problemModel();
    MultiMixState& s = multiMixState();
    bool written = false;
    if (YMGDEG() && YMPANE()) {
        if (closing)
            YMPANE()->CLOSE();
        else
            YMPANE()->SONKONT2();
        YMGDEG(false);
        m.LYMDEG = true;
        RESET_MB_ACYMGIR(s.CAKTFORMUL);
        written = true;
    }
    if (BMGDEG() && BMPANE()) {
        if (closing)
            BMPANE()->CLOSE();
        else
            BMPANE()->SONKONT2();
        BMGDEG(false);
        m.LBMDEG = true;
        RESET_MB_ACBMGIR(s.CAKTFORMUL);
        written = true;
    }
    if (written) s.LAKTFORMULDEG = true;
    return written;
}

void SPLIT_SCREEN_WIND::SONKONT2() { writeBackPanes(false); }

void SPLIT_SCREEN_WIND::SONKONT() {
    writeBackPanes(true);
    programState().UCELLCLIP.clear();
}

void SPLIT_SCREEN_WIND::PBCOZUM() {
    ProblemModel& m = problemModel();
    beforeSolve();
    if (edited()) SONKONT2();
    host().MI_ENADISABLE();
    if (!m.LDATAOK) {
        STATUSMESSAGE(QStringLiteral("Çözüm için yeterli veri girişi yok..."));
        return;
    }
    {
        SB_ROPTIMIZER solver(this, true);
        if (solver.RESULT() == 0) return;
        m.AYMSOL = solver._AAUTOYM;
        m.ABMSOL = solver._AAUTOBM;
        m.COPTIMUM = solver._LOPTI ? QStringLiteral("E") : QStringLiteral("H");
    }
    COZDURUM();
    MALIYETVEFARKLARI();
    // A solve always shows its cost, a cost of 0 too.
    SLE_COZUM_MAL()->setText(platform::formatFixed(m.NCOST, 11, 3));
    if (feedstuffPane()) feedstuffPane()->ADDSOLUTION(AKTIFPANE());
    if (nutrientPane()) nutrientPane()->ADDSOLUTION(AKTIFPANE());
    DOCOZAKTAR();
}

void SPLIT_SCREEN_WIND::modelDialogBegins() { SONKONT2(); }

int SPLIT_SCREEN_WIND::modelDialogEnded() {
    // Feedstuffs a dialog appended become records at the end of the feedstuff grid (in stock); the
    // nutrient pane's commands keep its grid in step with the lists themselves.
    const int before = YMPANE() && YMPANE()->BROWSER1()->server() ? YMPANE()->BROWSER1()->server()->lastRec() : 0;
    if (YMPANE()) YMPANE()->rows().appendAddedFeedstuffs();
    const int after = YMPANE() && YMPANE()->BROWSER1()->server() ? YMPANE()->BROWSER1()->server()->lastRec() : 0;
    return after - before;
}

}  // namespace multimix
