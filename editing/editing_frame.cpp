/*
 * Gives the editing windows their common behaviour: grid placement, typing filter, one-cell
 * clipboard, first showing and controlled closing. EditingFrame adds the status button, the cost
 * boxes and the solve command. A solve commits pending input, runs the solver on the working
 * problem and then shows the state and costs read back from that same problem. Edits made by
 * typing or through the clipboard are reported through GIRDEG(). A window in HostFrame mode
 * follows the size of the host's client area and closes through CLOSE() or when the host closes
 * its children.
 */
#include "editing/editing_frame.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "controls/dialog_buttons.h"
#include "core/text/messages.h"
#include "core/gui/icons.h"
#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "editing/cell_clipboard.h"
#include "core/results/solution_values.h"
#include "core/solver/optimizer_revized.h"
#include "platform/dialog_units.h"
#include "platform/locale_text.h"
#include "platform/process_launcher.h"

namespace {

QString costText(double value) { return platform::formatFixed(value, 11, 3); }

QLineEdit* costBox(QWidget* owner, const QString& name, const QString& tip, QSize size) {
    auto* box = new QLineEdit(owner);
    box->setObjectName(name);
    box->setToolTip(tip);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 9));
    // The boxes only display values, so a click on one does not take the keyboard focus from the
    // grid.
    box->setFocusPolicy(Qt::NoFocus);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(192, 192, 192));
    box->setPalette(palette);
    box->setFixedSize(size);
    return box;
}

}  // namespace

QString EditingWindow::programCaptionPrefix() { return QStringLiteral("Ruduva_Rir 2.8 - "); }

EditingWindow::EditingWindow(EditingHost& host, const QString& className, const QString& caption, QWidget* parent)
    : _DATAWINDOW(parent), host_(host), problem_(host.workingProblem()) {
    setObjectName(className);
    setWindowTitle(caption);
    // An accepted close also deletes the window, so pointers to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
}

EditingWindow::~EditingWindow() = default;

void EditingWindow::setGrid(platform::DataGrid* grid, int bottomStrip) {
    grid_ = grid;
    // The grid is remembered in every case, but it is laid out here only if the window has no
    // layout yet and bottomStrip is not negative. A bottomStrip of 30 leaves 30 pixels free below
    // the grid; a negative one leaves the placing to the window itself.
    if (!grid || layout() || bottomStrip < 0) return;
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, bottomStrip);
    fill->addWidget(grid);
    setFocusProxy(grid);
}

void EditingWindow::setUpEditingGrid(platform::DataGrid* grid) { editinggrid::setUp(grid); }

void editinggrid::setUp(platform::DataGrid* grid) {
    grid->setGridEditable(true);
    grid->setAutoEdit(true);
    grid->setFrozenColumns(2);
    grid->setRowSelector(true);
    grid->setCaptionHeight(32);
    QFont caption(QStringLiteral("Arial"), 8);
    caption.setBold(true);
    grid->setCaptionFont(caption);
    grid->setCaptionColors(Qt::black, platform::gridStandardColor(3));
    grid->setGridLineColor(QColor(190, 190, 190));
    grid->setDataAlignment(platform::GridAlign::Right);
}

// ---- typing and the one-cell clipboard ------------------------------------------------------------

void EditingWindow::filterTyping(platform::GridEditChange& change, QString (*filter)(const QString&)) {
    if (!grid_ || !grid_->server()) return;
    // typingGuard_ is true while filtering is allowed. It is lowered around rewrite(), so if the
    // rewritten text leads back into this method, the nested call does not filter and rewrite
    // again.
    if (typingGuard_) {
        typingGuard_ = false;
        change.rewrite(filterTypedText(change.text(), filter));
        typingGuard_ = true;
    }
    // A key the filter refused is no edit.
    if (change.edited()) GIRDEG(true);
}

// With this answer clipboardField() stays empty, so copy, cut, clear and put all return false
// until a window names its editable columns.
bool EditingWindow::editableColumn(int) const { return false; }

QString editinggrid::clipboardField(const platform::DataGrid* grid, bool currentColumnEditable) {
    // An empty name stands for "no usable cell": no grid, no server, no current record or a column
    // that is not editable. copyCell() and putCell() test only the name before they use the grid
    // and its server, so the name has to come from here, for the same grid.
    if (!grid || !grid->server() || grid->server()->eof() || !currentColumnEditable) return {};
    const platform::GridColumn* c = grid->gridColumn(grid->currentColumnNo());
    return c ? c->name : QString();
}

bool editinggrid::copyCell(const platform::DataGrid* grid, const QString& field) {
    if (field.isEmpty()) return false;
    cellClipboard().UCELLCLIP = grid->server()->fieldGet(field).toString();
    return true;
}

bool editinggrid::putCell(platform::DataGrid* grid, const QString& field, const QString& text) {
    if (field.isEmpty()) return false;
    grid->server()->fieldPut(field, text);
    return true;
}

QString EditingWindow::clipboardField() const {
    return editinggrid::clipboardField(grid_, grid_ && editableColumn(grid_->currentColumnNo()));
}

bool EditingWindow::copyCell() { return editinggrid::copyCell(grid_, clipboardField()); }

bool EditingWindow::cutCell() {
    // The cell is cleared only after its text has reached the clipboard, so a failed copy loses
    // nothing.
    if (!copyCell()) return false;
    return clearCell();
}

bool EditingWindow::clearCell() { return putCell(B11()); }

bool EditingWindow::putCell(const QString& text) {
    if (!editinggrid::putCell(grid_, clipboardField(), text)) return false;
    GIRDEG(true);
    grid_->refresh();
    return true;
}

// ---- the solve frame ------------------------------------------------------------------------------

EditingFrame::EditingFrame(EditingHost& host, const QString& className, const QString& caption, QWidget* parent)
    : EditingWindow(host, className, caption, parent) {
    const platform::DialogUnits du;

    status_ = dialogIconButton(this, SPOROLOG(), QStringLiteral("Çözüm yapılmadı"), QStringLiteral("PBDURUM"),
                               du.size(28, 25));
    status_->setFocusPolicy(Qt::NoFocus);
    cost_ = costBox(this, QStringLiteral("SLE_COZUM_MAL"), QStringLiteral("Çözüm maliyeti"), du.size(59, 11));
    previousCost_ =
        costBox(this, QStringLiteral("SLE_OCOZUM_MAL"), QStringLiteral("Önceki çözüm maliyeti"), du.size(55, 11));
    previousDifference_ = costBox(this, QStringLiteral("SLE_COZUM_FARKI"),
                                  QStringLiteral("Çözüm-önceki çözüm maliyeti farkı"), du.size(53, 11));
    savedCost_ =
        costBox(this, QStringLiteral("SLE_KCOZUM_MAL"), QStringLiteral("Kayıtlı çözüm maliyeti"), du.size(56, 11));
    savedDifference_ = costBox(this, QStringLiteral("SLE_KCOZUM_FARKI"),
                               QStringLiteral("Çözüm-kayıtlı çözüm maliyet farkı"), du.size(53, 11));

    // Grid on top; under it two rows of cost boxes, the saved cost and its difference under the
    // previous cost and its difference, the status button right of the first row.
    layout_ = new QGridLayout(this);
    layout_->setContentsMargins(0, 0, du.x(4), du.y(4));
    layout_->setHorizontalSpacing(du.x(5));
    layout_->setVerticalSpacing(du.y(3));
    // Keeps a blank area to the left of the cost boxes. Column 5 takes the spare width and row 0
    // the spare height, so the boxes and the button stay in place when the window grows.
    layout_->setColumnMinimumWidth(0, du.x(176));
    layout_->addWidget(cost_, 1, 1);
    layout_->addWidget(previousCost_, 1, 2);
    layout_->addWidget(previousDifference_, 1, 3);
    layout_->addWidget(status_, 1, 4, 2, 1, Qt::AlignTop);
    layout_->addWidget(savedCost_, 2, 2);
    layout_->addWidget(savedDifference_, 2, 3);
    layout_->setColumnStretch(5, 1);
    layout_->setRowStretch(0, 1);
    resize(du.size(466, 226));
}

EditingFrame::~EditingFrame() = default;

void EditingFrame::setGrid(platform::DataGrid* grid, int) {
    // The constructor has already installed a layout, so the base method just records the grid and
    // returns; setContent() then places it across all six columns of the top row.
    EditingWindow::setGrid(grid);
    setContent(grid, grid);
}

void EditingFrame::setContent(QWidget* content, QWidget* focus) {
    layout_->addWidget(content, 0, 0, 1, 6);
    setFocusProxy(focus);
}

// ---- state and costs ------------------------------------------------------------------------------

void EditingFrame::setStatus(const ICON& icon, const QString& tip) {
    status_->ICONUP(icon);
    status_->setToolTip(tip);
    status_->update();
}

void EditingFrame::COZDURUM() {
    // "E" and "H" are the two states with an icon of their own; with any other value the button
    // keeps what it showed before.
    const QString state = workingProblem().COPTIMUM;
    if (state == QLatin1String("E"))
        setStatus(OKCVAR(), QStringLiteral("Çözüm optimum"));
    else if (state == QLatin1String("H"))
        setStatus(EXIS(), QStringLiteral("Çözüm Yok"));
}

void EditingFrame::BASDURUM() { setStatus(SPOROLOG(), QStringLiteral("Çözüm yapılmadı")); }

void EditingFrame::showSolveStateOf(const ProblemModel& pending) {
    // Without the digest of the solved data there is nothing to compare with: the data changed.
    if (pending.NSOLVES > 0 && !pending.solvedDataKey.isEmpty() && solveDataKey(pending) == pending.solvedDataKey)
        COZDURUM();
    else
        BASDURUM();
}

void EditingFrame::MALIYETVEFARKLARI() {
    const ProblemModel& m = workingProblem();
    // A cost of 0 counts as "not there" and leaves its box as it was. With NCOST 105.5 and
    // NPREVCOST 100 the difference shown is 5.5, so a positive value means the new solution costs
    // more. With NPREVCOST 0 both the previous cost and that difference stay unchanged.
    if (m.NPREVCOST != 0) previousCost_->setText(costText(m.NPREVCOST));
    if (m.NCOST != 0) cost_->setText(costText(m.NCOST));
    if (m.NCOST != 0 && m.NPREVCOST != 0) previousDifference_->setText(costText(m.NCOST - m.NPREVCOST));
    if (m.NSAVEDCOST != 0) savedCost_->setText(costText(m.NSAVEDCOST));
    if (m.NCOST != 0 && m.NSAVEDCOST != 0) savedDifference_->setText(costText(m.NCOST - m.NSAVEDCOST));
}

void EditingWindow::TRICKSERVER() {
    if (!grid_ || !grid_->server()) return;
    grid_->server()->skip(0);
    grid_->server()->notify(10);
}

// ---- commands -------------------------------------------------------------------------------------

bool EditingFrame::commitForSolve() {
    // Read before SONKONT2(), so that the menu update below does not depend on what the commit
    // does to the edited state. LDATAOK is tested after the commit, when the last input is in the
    // problem.
    const bool wasEdited = edited();
    SONKONT2();
    if (wasEdited) host().MI_ENADISABLE();
    if (!workingProblem().LDATAOK) {
        host().statusMessage(QStringLiteral("Çözüm için yeterli veri girişi yok..."));
        return false;
    }
    return true;
}

bool EditingFrame::solveStep() {
    OPTIMIZER_REVIZED solver(workingProblem(), this, true);
    return solver.RESULT() != 0;
}

void EditingFrame::PBCOZUM() {
    ProblemModel& m = workingProblem();
    // Runs even if the solve is then given up. afterSolve() is reached only by a completed solve,
    // so beforeSolve() must not leave anything that needs afterSolve() to undo it.
    beforeSolve();
    if (!commitForSolve()) return;
    if (!solveStep()) return;
    COZDURUM();
    MALIYETVEFARKLARI();
    // A solve always shows its cost, a cost of 0 too.
    cost_->setText(costText(m.NCOST));
    ADDSOLUTION();
    DOCOZAKTAR(m);
    afterSolve();
}

void EditingWindow::CLOSE() {
    // closeEvent() refuses to close a HostFrame window without this flag. Inside an MDI area the
    // sub window is closed, which in turn asks this widget. If the close is refused, the flag is
    // taken back so that a later close from elsewhere is refused again.
    closeAllowed_ = true;
    const bool closed =
        qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget()->close() : close();
    if (!closed) closeAllowed_ = false;
}

void EditingWindow::WIN_HESMAK() {
    TKTASK task;
    task.COMMANDLINE(platform::calculatorProgram());
    task.LAUNCH();  // a calculator that does not start is not reported
}

void EditingWindow::CONTEXTHELP() { host_.showHelpTopic(contextHelpTopic()); }

void EditingWindow::OHAKKINDA() { host_.aboutBox(this); }

// ---- showing, following the host, closing ---------------------------------------------------------

bool EditingWindow::event(QEvent* event) {
    // A frame of the host's client area: no caption bar, no system menu.
    if (event->type() == QEvent::ParentChange && frameMode_ == FrameMode::HostFrame)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowFlags(Qt::FramelessWindowHint);
    return _DATAWINDOW::event(event);
}

void EditingWindow::showEvent(QShowEvent* event) {
    _DATAWINDOW::showEvent(event);
    if (!shown_) {
        // Set before SHOW(), because maximising or resizing there may bring another show event.
        // Later shows do not run SHOW() again.
        shown_ = true;
        SHOW();
    }
}

void EditingWindow::SHOW() {
    if (frameMode_ == FrameMode::MdiChild) {
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        QWidget* frame = sub ? static_cast<QWidget*>(sub) : this;
        // Sized to the client area before it is maximised: un-maximised, the frame keeps that size and
        // shows the window whole, not a bare title bar.
        if (sub && sub->mdiArea() && !sub->isMaximized())
            sub->setGeometry(QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size()));
        frame->showMaximized();
        return;
    }
    // The old caption is saved before it is replaced; in the other order the window's own caption
    // would be stored.
    host_.CSHELLCAPTION = host_.shellCaption();
    host_.setShellCaption(programCaptionPrefix() + windowTitle());
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    if (QWidget* area = frame->parentWidget(); area && area != followed_) {
        followed_ = area;
        area->installEventFilter(this);
    }
    host_.ADJUSTCLIENT(this);
}

bool EditingWindow::eventFilter(QObject* watched, QEvent* event) {
    // The area is only watched: the event still goes on to the base class and is not swallowed. A
    // hidden window is not adjusted.
    if (watched == followed_ && event->type() == QEvent::Resize && isVisible()) host_.ADJUSTCLIENT(this);
    return _DATAWINDOW::eventFilter(watched, event);
}

void EditingWindow::closeEvent(QCloseEvent* event) {
    // Stops a close that came neither from CLOSE() nor from the host closing its children. In
    // MdiChild mode the user may close the window directly.
    if (!closeAllowed_ && !host_.closingChildren() && frameMode_ == FrameMode::HostFrame) {
        event->ignore();
        return;
    }
    SONKONT();
    host_.DELETECHILD(this);
    // The window is deleted some time after this event, so the filter is removed now to keep
    // resizes of the area from reaching a window that is already closing.
    if (followed_) followed_->removeEventFilter(this);
    event->accept();
}
