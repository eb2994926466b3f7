/*
 * Builds the main window and keeps its menu, child-window list, status line and help book in step
 * with one open set and one working problem, both of which it lends by reference to the windows it
 * creates. Opening, closing and asking before exit are passed on to free functions that receive
 * the shell and call back into it for menu states and windows. Child windows come from factories
 * registered by class name and are found again by objectName. The menu methods act only while the
 * main menu is installed, so the states are applied again whenever a new main menu replaces the
 * report editor's menu.
 */
#include "multimix/shell_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QStatusTipEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

#include <functional>

#include "core/gui/icons.h"
#include "core/problem/problem_model.h"
#include "core/program_state.h"
#include "core/set/active_formula.h"
#include "core/set/multimix_state.h"
#include "core/set/set_formulas.h"
#include "core/text/messages.h"
#include "frame/account_commands.h"
#include "frame/help_display.h"
#include "frame/report_editor_mode.h"
#include "frame/settings_key.h"
#include "multimix/about_box.h"
#include "multimix/all_formulas_window.h"
#include "multimix/child_windows.h"
#include "multimix/marginal_window.h"
#include "multimix/report_driver.h"
#include "multimix/formula_copies.h"
#include "multimix/set_life_cycle.h"
#include "multimix/set_opening.h"
#include "platform/message_service.h"
#include "update/ftp_window.h"

namespace multimix {

using namespace mainmenu;

namespace {

// Calls back at every key or mouse button the user presses in the program (the window system's own
// events, not the program's).
class UserInputWatch : public QObject {
public:
    // Installed on the application object, the filter sees events bound for every object of the
    // main thread, not just those of the shell. The application object must therefore exist before
    // the shell is built.
    explicit UserInputWatch(std::function<void()> pressed) : pressed_(std::move(pressed)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // One press can pass here more than once as Qt offers it to a widget and then to its
        // parents, so the callback must bear being repeated. Clearing a string does.
        if (event->spontaneous() &&
            (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick))
            pressed_();
        // The press is only observed: the base answers false, and the event goes on to its
        // receiver.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> pressed_;
};

}  // namespace

QString MM_SSHELLWINDOW::baseCaption() {
    return QStringLiteral("Pelvan_Cok 1.1 - Çoklu Karma Yem Formülü Hazırlama Programı");
}

QString MM_SSHELLWINDOW::helpFileName() { return QStringLiteral("Pelvan_Vaz11.chm"); }

QString MM_SSHELLWINDOW::helpTitle() { return QStringLiteral("Pelvan_Cok 1.1 - Yardım"); }

MM_SSHELLWINDOW::MM_SSHELLWINDOW(ProblemModel& workingProblem, StartSwitches switches, QWidget* owner)
    : _STANDARDSHELLWINDOW(owner), workingProblem_(workingProblem), switches_(switches) {
    setObjectName(QStringLiteral("SSHELLWINDOW"));
    statusBar();
    clock_ = new QLabel(this);
    clock_->setObjectName(QStringLiteral("CLOCK"));
    clock_->setContentsMargins(6, 0, 6, 0);
    // A permanent widget is not covered by the temporary texts of showMessage, so the clock stays
    // visible beside a held message.
    statusBar()->addPermanentWidget(clock_);
    // Filled once by hand, since the timer started in POSTINIT first fires after a second and the
    // label would be blank until then.
    showClock();
    // The menu has to be in place before POSTINIT, whose POSTMENUEXTDUZEN returns without setting
    // any mark when shellMenu() finds none.
    setMenu(new MM_EMPTYSHELLMENU());
    setWindowIcon(CPKAR().icon());
    setWindowTitle(baseCaption());
    printer_ = std::make_unique<QPrinter>();
    // The About item names the About box's class; the shell opens it.
    setCommandHandler(QStringLiteral("PCKHAKKINDA"), [this] { aboutBox(this); });
    registerOwnWindows();
    // Only the hold ends here: the text stays on the bar until something else is shown, but
    // statusNote may now replace it. The watch is declared after heldStatus_ and so is destroyed
    // before the string its callback touches.
    inputWatch_ = std::make_unique<UserInputWatch>([this] { heldStatus_.clear(); });
    POSTINIT();
    installReportEditor(*this);
}

// The child windows work on the open set: they go while it is still there.
MM_SSHELLWINDOW::~MM_SSHELLWINDOW() {
    // Left to the base destructor, the windows would die after openSet_ and children_, which are
    // members of this class. subWindowList() returns a list of its own, so deleting windows does
    // not disturb the loop.
    for (QMdiSubWindow* window : mdiArea()->subWindowList()) delete window;
}

// The windows of the shell's own, by class name; a kind registered before (a test's stand-in) stays.
void MM_SSHELLWINDOW::registerOwnWindows() {
    if (!isChildWindowRegistered(QStringLiteral("OALL_ING_WIN")))
        registerChildWindow(QStringLiteral("OALL_ING_WIN"),
                            [](MM_SSHELLWINDOW& shell) -> QWidget* { return new OALL_ING_WIN(shell, shell.openSet()); });
    // The factories capture nothing and take the shell as an argument when a window is opened, so
    // registration creates no window and binds to no particular shell.
    if (!isChildWindowRegistered(QStringLiteral("MEKO_ANAL_WIND")))
        registerChildWindow(QStringLiteral("MEKO_ANAL_WIND"), [](MM_SSHELLWINDOW& shell) -> QWidget* {
            return new MEKO_ANAL_WIND(shell, shell.openSet());
        });
}

ShellHelpDisplay* MM_SSHELLWINDOW::helpDisplay() const { return help_.data(); }

// The cast gives nullptr while the report menu is up, so every caller has to test the result
// before using it.
MM_EMPTYSHELLMENU* MM_SSHELLWINDOW::shellMenu() const { return qobject_cast<MM_EMPTYSHELLMENU*>(menu()); }

// Meant to run once, from the constructor: each call makes another timer connected to showClock.
void MM_SSHELLWINDOW::POSTINIT() {
    clockTimer_ = new QTimer(this);
    clockTimer_->setInterval(1000);
    connect(clockTimer_, &QTimer::timeout, this, &MM_SSHELLWINDOW::showClock);
    clockTimer_->start();
    HELPOPEN(helpFileName());
    POSTMENUEXTDUZEN();
}

void MM_SSHELLWINDOW::showClock() { clock_->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))); }

QString MM_SSHELLWINDOW::statusText() const { return statusBar()->currentMessage(); }

MultiMixState& MM_SSHELLWINDOW::openSet() { return openSet_; }

// An empty text clears the line and also releases the hold, because statusNote and event() test
// heldStatus_ for emptiness.
void MM_SSHELLWINDOW::statusMessage(const QString& text) {
    statusBar()->showMessage(text);
    heldStatus_ = text;
}

// A note that arrives during a hold is dropped, not queued; it does not appear when the hold ends.
void MM_SSHELLWINDOW::statusNote(const QString& text) {
    if (heldStatus_.isEmpty()) statusBar()->showMessage(text);
}

bool MM_SSHELLWINDOW::event(QEvent* event) {
    // A status tip that ends (the pointer left its item) gives the held message back instead of an
    // empty line.
    if (event->type() == QEvent::StatusTip && !heldStatus_.isEmpty() &&
        static_cast<QStatusTipEvent*>(event)->tip().isEmpty()) {
        // Returning true keeps the event from the base class, whose handling of an empty tip would
        // blank the line again.
        statusBar()->showMessage(heldStatus_);
        return true;
    }
    return _STANDARDSHELLWINDOW::event(event);
}

// ---- menu states ----------------------------------------------------------------------------------

void MM_SSHELLWINDOW::setItemEnabled(int id, bool enabled) {
    if (MM_EMPTYSHELLMENU* m = shellMenu()) m->setItemEnabled(id, enabled);
}

// Applies only the departures from a freshly made menu: it checks kShowLogo and greys the account
// items but never reverses either. Call it after installing a new menu, as the constructor and
// showMainMenu do, not to refresh one already in use.
void MM_SSHELLWINDOW::POSTMENUEXTDUZEN() {
    MM_EMPTYSHELLMENU* m = shellMenu();
    if (!m) return;
    if (switches_.LSPLASH) m->CHECKITEM(kShowLogo);
    if (loginSwitch().LASKLOGIN) {
        m->CHECKITEM(kAskLogin);
    } else {
        m->DISABLEITEM(kAddUser);
        m->DISABLEITEM(kChangeUser);
    }
    // Both marks change together, so that one of the pair stays checked; ACTMATMUHTEVASI does
    // nothing when neither is.
    if (!programState().LREFMATSOURCE) {
        m->UNCHECKITEM(kSourceReference);
        m->CHECKITEM(kSourceFile);
    }
}

void MM_SSHELLWINDOW::MB_MI_ENABLE() {
    for (int id : {kClose, kSaveAs, kSave}) setItemEnabled(id, true);
    // The solve count is read at the moment of the call: with NMBSOLVES 0 the item is greyed, with
    // 3 it is enabled.
    setItemEnabled(kSolutionReport, openSet().NMBSOLVES != 0);
    for (int id : {kSavedReport, kAllFeedstuffs, kAddRemove, kAmounts}) setItemEnabled(id, true);
}

// The set file must already be closed by the caller. The assignment below refills the same object,
// so references obtained from openSet() remain valid, but anything pointing into its former
// contents does not.
void MM_SSHELLWINDOW::MB_MI_DISABLE() {
    for (int id : {kClose, kSave, kSaveAs, kAllFeedstuffs, kAddRemove, kAmounts, kSavedReport, kSolutionReport})
        setItemEnabled(id, false);
    SFPENMENUS(false);
    setWindowTitle(baseCaption());
    // The open set goes whole (the caller has closed the set file; the reference to it is dropped
    // here): an empty set takes its place, and the working problem is emptied with the active formula.
    openSet() = MultiMixState{};
    // Runs after the replacement, so it works on the empty set and not on the one just closed.
    SB_MI_DISABLE(openSet(), workingProblem());
}

// The flag is recorded even when no main menu is there to change; showMainMenu reads it to enable
// the items again on the new menu.
void MM_SSHELLWINDOW::SFPENMENUS(bool enable) {
    for (int id : kFormulaItems) setItemEnabled(id, enable);
    LSFMENUS_ = enable;
}

// ---- the set file -----------------------------------------------------------------------------------

bool MM_SSHELLWINDOW::DOOPENFILE(const QString& path) { return multimix::DOOPENFILE(*this, path); }

void MM_SSHELLWINDOW::FILEOPEN() { multimix::FILEOPEN(*this); }

void MM_SSHELLWINDOW::FILECLOSE() { multimix::FILECLOSE(*this); }

void MM_SSHELLWINDOW::RESETCHANGES() { multimix::RESETCHANGES(*this); }

// ---- child windows --------------------------------------------------------------------------------

void MM_SSHELLWINDOW::ADDCHILD(QWidget* window) {
    if (window && !children_.contains(window)) children_.append(window);
}

// Null is turned away first because list entries are QPointers: an entry whose window was already
// deleted is null too and would be matched.
void MM_SSHELLWINDOW::DELETECHILD(QWidget* window) {
    if (!window) return;
    const qsizetype at = children_.indexOf(window);
    if (at >= 0) children_.removeAt(at);
}

// Each call creates a new window, even if one of the class is already listed; callers wanting a
// single one ask GETDWINDOW first. Adding it to the frame comes before ADJUSTCLIENT, since both
// the sizing and the maximising look for an enclosing QMdiSubWindow as its parent.
QWidget* MM_SSHELLWINDOW::openChildWindow(const QString& className) {
    QWidget* window = createChildWindow(className, *this);
    if (!window) return nullptr;
    ADDCHILD(window);
    addChildWindow(window);
    ADJUSTCLIENT(window);
    QWidget* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()) ? window->parentWidget() : window;
    frame->showMaximized();
    return window;
}

void MM_SSHELLWINDOW::CLOSECHILDREN() {
    if (children_.isEmpty()) return;
    // The former value is put back instead of false, so a nested call does not end the closing
    // state of the outer one. Windows can read that state through closingChildren() while they
    // close.
    const bool wasClosing = closingChildren_;
    closingChildren_ = true;
    closeChildWindows(children_);
    closingChildren_ = wasClosing;
}

// Unlike CLOSECHILDREN, this leaves closingChildren_ as it was, so closingChildren() does not
// report a closing of all windows.
void MM_SSHELLWINDOW::CLOSECHILDREN2() {
    if (children_.isEmpty()) return;
    // The all-formulas window and windows without a class name stay (hidden).
    closeChildWindows(children_, [](QWidget* w) {
        // True means that the window is to be closed.
        return !w->objectName().isEmpty() && w->objectName() != QLatin1String("OALL_ING_WIN");
    });
}

void MM_SSHELLWINDOW::closeAllFormulasWindow() {
    if (auto* window = qobject_cast<OALL_ING_WIN*>(GETDWINDOW(QStringLiteral("OALL_ING_WIN")))) window->CLOSE();
}

void MM_SSHELLWINDOW::openAllFormulasWindow() { openChildWindow(QStringLiteral("OALL_ING_WIN")); }

OALL_ING_WIN* MM_SSHELLWINDOW::allFormulasWindow() {
    return qobject_cast<OALL_ING_WIN*>(GETDWINDOW(QStringLiteral("OALL_ING_WIN")));
}

void MM_SSHELLWINDOW::MB_YM_WGIRIS() {
    MultiMixState& s = openSet();
    // With LTUMFORMCB set, only the choice of all formulas is taken back; otherwise RESETCHANGES
    // puts the active formula's edits away and closes its windows. Either way this happens before
    // the all-formulas window is shown.
    if (s.LTUMFORMCB)
        setAllFormulasChosenInWindow(s, false);
    else
        RESETCHANGES();
    SFPENMENUS(false);
    if (auto* window = qobject_cast<OALL_ING_WIN*>(GETDWINDOW(QStringLiteral("OALL_ING_WIN")))) {
        window->SETCBITEM();
        QWidget* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()) ? window->parentWidget() : window;
        frame->showMaximized();
        window->show();
        return;
    }
    openAllFormulasWindow();
}

QWidget* MM_SSHELLWINDOW::GETDWINDOW(const QString& className) const {
    // Entries of deleted windows are skipped, and an empty class name finds nothing. With several
    // windows of one class the one added first is returned.
    for (const QPointer<QWidget>& p : children_)
        if (p && !p->objectName().isEmpty() && p->objectName() == className) return p.data();
    return nullptr;
}

void MM_SSHELLWINDOW::ADJUSTCLIENT(QWidget* window) {
    if (!window) return;
    QWidget* target = window;
    // Inside the frame the subwindow has to be sized, as it lays out the inner widget itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) target = sub;
    target->setGeometry(QRect(QPoint(0, 0), mdiArea()->viewport()->size()));
}

void MM_SSHELLWINDOW::MI_ENADISABLE() { workingProblem().LDATAOK = hasEnoughDataToSolve(workingProblem()); }

// ---- commands ---------------------------------------------------------------------------------------

void MM_SSHELLWINDOW::FILEEXIT() { close(); }

void MM_SSHELLWINDOW::HELPOPEN(const QString& fileName) {
    // The old book goes before the new one is made; deleting is harmless on the first call, when
    // help_ is null. A plain file name is resolved against CPROGDIR, while an absolute path is
    // taken as it is.
    delete help_.data();
    help_ = new ShellHelpDisplay(QDir(programState().CPROGDIR).filePath(fileName), this, helpTitle());
}

void MM_SSHELLWINDOW::HELPINDEX() { showHelpTopic(QStringLiteral("HelpIndex")); }

void MM_SSHELLWINDOW::HELPCONTENTS() { showHelpTopic(QStringLiteral("HelpContents")); }

void MM_SSHELLWINDOW::showHelpTopic(const QString& keyword) {
    if (help_) help_->showKeyword(keyword);
}

void MM_SSHELLWINDOW::aboutBox(QWidget* owner) {
    PCKHAKKINDA about(owner ? owner : this);
    about.exec();
}

void MM_SSHELLWINDOW::ACTMATMUHTEVASI() {
    MM_EMPTYSHELLMENU* m = shellMenu();
    if (!m) return;
    // One of the two items is checked; the command moves the mark to the other one.
    if (!m->ISCHECKED(kSourceReference) && !m->ISCHECKED(kSourceFile)) return;
    // The new setting is the opposite of the current mark: with kSourceReference checked,
    // reference becomes false, false is stored, and the mark moves to kSourceFile.
    const bool reference = !m->ISCHECKED(kSourceReference);
    // The check marks and the flag follow the setting only once it is stored.
    if (!ACTMATKAYCONT(reference)) {
        ERRMESS(this, QStringLiteral("Veri kaynağı ayarı saklanamadı..."));
        return;
    }
    m->UNCHECKITEM(reference ? kSourceFile : kSourceReference);
    m->CHECKITEM(reference ? kSourceReference : kSourceFile);
    setReferenceMatrixSource(reference);
}

// A start-up switch item: its mark flips once the setting is stored (writer answers whether it was).
void MM_SSHELLWINDOW::toggleStartSwitch(int id, bool (*writer)(bool)) {
    MM_EMPTYSHELLMENU* m = shellMenu();
    if (!m) return;
    // The menu mark serves as the current value: a checked item gives on = false, which is handed
    // to the writer, and the mark is removed only if the writer answers true.
    const bool on = !m->ISCHECKED(id);
    if (!writer(on)) {
        ERRMESS(this, QStringLiteral("Başlangıç ayarı saklanamadı..."));
        return;
    }
    on ? m->CHECKITEM(id) : m->UNCHECKITEM(id);
}

// LSPLASH stays: the switch counts from the next start.
void MM_SSHELLWINDOW::LOGOGOSTER() { toggleStartSwitch(kShowLogo, STARTLOGOSHOWCONT); }

// STARTLOGONCONT also sets LLOGONDLG; the account items keep their state until the next start.
void MM_SSHELLWINDOW::ADPAROLASOR() { toggleStartSwitch(kAskLogin, STARTLOGONCONT); }

// The leading :: picks the free function; the unqualified name would find this member, which takes
// no argument.
void MM_SSHELLWINDOW::ADDNEWUSER() { ::ADDNEWUSER(this); }

void MM_SSHELLWINDOW::CHANGEUANDP() { ::CHANGEUANDP(this); }

void MM_SSHELLWINDOW::PVNFTP() { update::runUpdateWindow(this, update::multiMixVariant()); }

// ---- closing ----------------------------------------------------------------------------------------

void MM_SSHELLWINDOW::RAPORAL() { multimix::RAPORAL(this, openSet()); }

void MM_SSHELLWINDOW::KRAPORAL() { multimix::KRAPORAL(this, openSet()); }

bool MM_SSHELLWINDOW::QUERYCLOSE() {
    // Open report windows go first, each with its own question; then the set's road.
    CLOSINGCHILD();
    return multimix::QUERYCLOSE(*this);
}

// FILEEXIT comes through here as well, by way of close(). The signal is sent only after acceptance
// and while the window still exists; a refusal leaves the shell open and sends nothing.
void MM_SSHELLWINDOW::closeEvent(QCloseEvent* event) {
    if (QUERYCLOSE()) {
        event->accept();
        emit closed();
    } else {
        event->ignore();
    }
}

}  // namespace multimix
