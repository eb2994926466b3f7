#include "multimix/matrix_window.h"

#include <QComboBox>
#include <QResizeEvent>
#include <QSignalBlocker>

#include <algorithm>

#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "core/text/number_text.h"
#include "editing/editing_menus.h"
#include "multimix/active_formula.h"
#include "multimix/mbm_dialog.h"
#include "multimix/multimix_state.h"
#include "multimix/shell_window.h"
#include "platform/dialog_units.h"
#include "platform/grid/array_server.h"

namespace multimix {

const QString BAMAT_GIR_WIN::HELPTOPIC = QStringLiteral("Tekli Formül Verileri");
const QString BAMAT_GIR_WIN::NOFEEDSTUFFCOLUMN =
    QStringLiteral("Besin maddesi bağlamak için önce bir yem maddesi sütununu seçiniz!");
const QString BAMAT_GIR_WIN::OUTOFSTEP = QStringLiteral(
    "Besin veya yem maddeleri matris penceresi açıkken değişti! Bağlamak için matris penceresini kapatıp yeniden açınız.");

BAMAT_GIR_WIN::BAMAT_GIR_WIN(EditingHost& host, QWidget* parent) : ::BAMAT_GIR_WIN(host, parent, Unplaced{}) {
    setFrameMode(FrameMode::MdiChild);
    const platform::DialogUnits du;
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("CB_FORMUL_LIST"));
    combo_->setEditable(false);
    combo_->setGeometry(QRect(du.point(4, 3), QSize(du.x(104), combo_->sizeHint().height())));
    connect(combo_, &QComboBox::activated, this, [this] { LISTBOXSELECT(); });

    platform::DataGrid* grid = BROWSER();
    grid->move(du.point(0, 18));
    setGrid(grid, -1);
    setFocusProxy(grid);
    setMenu(new AMAT_GIRMENU());
    setContextMenu(new AM_CON_MENU());
    // The About item names the About box's class; the host opens its About box over this window.
    setCommandHandler(QStringLiteral("PCKHAKKINDA"), [this] { OHAKKINDA(); });
    resize(du.size(484, 238));
    POSTINIT();
}

BAMAT_GIR_WIN::~BAMAT_GIR_WIN() = default;

QStringList BAMAT_GIR_WIN::macroNutrients(const QStringList& rowNames) {
    QStringList names = rowNames;
    names.removeOne(QStringLiteral("AGIRLIK"));
    return names;
}

BAMAT_GIR_WIN::TextFilter BAMAT_GIR_WIN::typingFilter() const { return CHGALPHA2; }

int BAMAT_GIR_WIN::nameFieldWidth(int longestText) const { return std::max(25, longestText); }

void BAMAT_GIR_WIN::POSTINIT() {
    rowNames_ = problemModel().ABMNAMES;
    feedNames_ = problemModel().AYMNAMES;
    ::BAMAT_GIR_WIN::POSTINIT();
    platform::DataGrid* grid = BROWSER();
    if (grid->server()) {
        grid->setRowSelector(false);
        grid->gridColumn(ColCode)->bold = false;
        grid->applyColumnSettings();
    }
    {
        const QSignalBlocker block(combo_);
        combo_->clear();
        combo_->addItems(GETCBARRAY());
    }
    CB_PAINT();
}

void BAMAT_GIR_WIN::CB_PAINT() {
    const QSignalBlocker block(combo_);
    combo_->setCurrentIndex(multiMixState().NAKTCBITEM - 1);
    combo_->update();
}

// ---- layout ---------------------------------------------------------------------------------------

void BAMAT_GIR_WIN::resizeEvent(QResizeEvent* event) {
    RESIZE();
    ::BAMAT_GIR_WIN::resizeEvent(event);
}

void BAMAT_GIR_WIN::RESIZE() {
    platform::DataGrid* grid = BROWSER();
    if (!grid) return;
    grid->resize(std::max(0, width() - kWidthLess), std::max(0, height() - kHeightLess));
    grid->refresh();
}

// ---- macro link -----------------------------------------------------------------------------------

void BAMAT_GIR_WIN::BMBAGLA() {
    platform::DataGrid* grid = BROWSER();
    if (!grid->server()) return;
    if (!editableColumn(grid->currentColumnNo())) {
        host().statusMessage(NOFEEDSTUFFCOLUMN);
        return;
    }
    // The link finds its rows by the names of the working problem.
    if (!inStep()) {
        host().statusMessage(OUTOFSTEP);
        return;
    }
    ::BAMAT_GIR_WIN::BMBAGLA();
}

std::optional<QString> BAMAT_GIR_WIN::askMacroValue(const QString& prompt, const QString& oldText) {
    MBM_WIND value(this, prompt, oldText);
    if (value.exec() == 0) return std::nullopt;
    return value.CTXTVAL;
}

// ---- formula combo and write-back -------------------------------------------------------------------

void BAMAT_GIR_WIN::LISTBOXSELECT() {
    MultiMixState& s = multiMixState();
    const int n = combo_->currentIndex() + 1;
    if (n <= 0 || n == s.NAKTCBITEM) return;
    s.NAKTCBITEM = n;
    const QString item = combo_->currentText();
    auto* shell = qobject_cast<SSHELLWINDOW*>(host().hostWindow());
    if (!shell) return;
    shell->CLOSECHILDREN2();  // this window too: its SONKONT writes the grid back
    if (s.LAKTFORMULDEG) shell->RESETCHANGES();
    if (n == 1) {
        s.LTUMFORMCB = true;
        s.CAKTFORMUL.clear();
        s.NAKTFORMUL = 0;
        shell->MB_YM_WGIRIS();
        return;
    }
    const int mark = item.indexOf(QStringLiteral(".-"));
    s.CAKTFORMUL = (mark >= 0 ? item.mid(mark + 2) : item).trimmed();
    s.NAKTFORMUL = n - 1;
    shell->YM_GIRIS();
}

bool BAMAT_GIR_WIN::inStep() const {
    const ProblemModel& m = problemModel();
    return rowNames_ == m.ABMNAMES && feedNames_ == m.AYMNAMES && m.AMATRIS.size() == rowNames_.size();
}

void BAMAT_GIR_WIN::writeBack() {
    if (inStep()) {
        commitMatrix();
        return;
    }
    TRICKSERVER();
    const platform::ArrayServer* server = BROWSER()->server();
    ProblemModel& m = problemModel();
    for (int j = 0; j < m.AMATRIS.size(); ++j) {
        const int rec = int(rowNames_.indexOf(m.ABMNAMES.value(j))) + 1;
        if (rec < 1) continue;  // a row added meanwhile keeps its cells
        QStringList& cells = m.AMATRIS[j];
        for (int k = 0; k < cells.size(); ++k) {
            const int column = int(feedNames_.indexOf(m.AYMNAMES.value(k)));
            if (column >= 0) cells[k] = server->value(rec, ColFirstFeedstuff + column).toString();
        }
    }
    m.LMATDEG = true;
    GIRDEG(false);
}

void BAMAT_GIR_WIN::SONKONT2() {
    if (BROWSER()->server()) writeBack();
}

void BAMAT_GIR_WIN::SONKONT() {
    platform::DataGrid* grid = BROWSER();
    if (edited() && grid->server()) {
        writeBack();
        multiMixState().LAKTFORMULDEG = true;
    }
    if (grid->server()) grid->server()->close();
    programState().UCELLCLIP.clear();
}

}  // namespace multimix
