/*
 * Builds the application's main window in one of two modes and runs it from creation to closing.
 * Mode 1 gets the formulation menu, a source label and a formula-code combo; mode 2 gets a
 * maintenance menu. Editing and report windows are tracked in two lists of guarded pointers, which
 * decide what is reopened, asked for its edits or closed. Menu items follow the state of the
 * shared working problem, so MI_ENADISABLE has to run again after a problem is opened or closed.
 * The handle at the end lets the start-up loop place, show and wait for a shell without knowing
 * its class.
 */
#include "shell/shell_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QScreen>
#include <QStatusBar>
#include <QTextBrowser>
#include <QThread>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "core/gui/icons.h"
#include "core/problem/problem_model.h"
#include "core/problem/problem_writer.h"
#include "core/program_state.h"
#include "core/tables/table_server.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "frame/settings_key.h"
#include "platform/message_service.h"
#include "shell/about_box.h"
#include "shell/acik_ya_dlg.h"
#include "shell/shell_menu.h"

using namespace shellmenu;

namespace {

// The stand-in of the maintenance application's menu: exit and window size only.
MENU* standInMaintenanceMenu() {
    // The first text of each hyperlabel is the name of the operation to run, the second the menu
    // text and the third its description. The popup itself runs nothing, so its operation name is
    // empty.
    const MenuResource resource = {
        MenuResourceItem::popup(kFile, HYPERLABEL{QString(), QStringLiteral("&Dosya"), QStringLiteral("Dosya işlemleri"), {}},
                                {
                                    MenuResourceItem::command(kSavePosition, HYPERLABEL{QStringLiteral("SAVESCREENSIZEPOS"),
                                                                                        QStringLiteral("&Pencere Boyutlarını Sakla"),
                                                                                        QStringLiteral("Pencere boyutlarını sakla"), {}}),
                                    MenuResourceItem::separator(),
                                    MenuResourceItem::command(kExit, HYPERLABEL{QStringLiteral("FILEEXIT"),
                                                                                QStringLiteral("&Çıkış...\tCtrl+X"),
                                                                                QStringLiteral("Programı sonlandır "), {}}),
                                }),
    };
    auto* menu = new DCMENU(QStringLiteral("EmptyShellMenu_BKM"), resource);
    // The key is tied to the command number, not to the operation, so kExit here must match the
    // number of the exit item above.
    menu->setAccelerator(ACCELERATOR(QStringLiteral("EmptyShellMenu_BKM_Accelerator"),
                                     {{QKeySequence(Qt::CTRL | Qt::Key_X), kExit}}));
    return menu;
}

}  // namespace

// ---- shell ----------------------------------------------------------------------------------------

QString SSHELLWINDOW::baseCaption() {
    return QStringLiteral("Ruduva_Rir 2.8 - ZEZ Karma Yem Formülü Hazırlama Programı");
}

QString SSHELLWINDOW::maintenanceCaption() { return QStringLiteral("Ruduva_Rir 2.8 Bakım Uygulaması"); }

QString SSHELLWINDOW::placeholderItem() { return QStringLiteral("< Karma yem kodu >"); }

// Left 7, top 205, 914 wide and 533 high. The constructor applies it first, so it holds whenever
// RESETSHELLPOSITION finds no usable stored position.
QRect SSHELLWINDOW::builtInFrame() { return QRect(7, 205, 914, 533); }

// Any mode other than 2 is taken as 1, so a stray 0 or 3 gives a formulation shell. The
// formulation menu is installed in both modes and POSTINIT replaces it in mode 2. The title must
// be set before POSTINIT, which copies it. Extensions run last and find the menu, the combo and
// the status bar in place.
SSHELLWINDOW::SSHELLWINDOW(ProblemModel& workingProblem, int mode, ShellHooks hooks, QWidget* owner)
    : _STANDARDSHELLWINDOW(owner), mode_(mode == 2 ? 2 : 1), hooks_(std::move(hooks)), workingProblem_(workingProblem) {
    setObjectName(QStringLiteral("SSHELLWINDOW"));
    setWindowTitle(baseCaption());
    setMenu(new EMPTYSHELLMENU());
    setWindowIcon(PVNKA27().icon());
    setGeometry(builtInFrame());
    statusBar();
    POSTINIT(mode_);
    for (const auto& extend : hooks_.extensions)
        if (extend) extend(*this);
}

SSHELLWINDOW::~SSHELLWINDOW() = default;

EMPTYSHELLMENU* SSHELLWINDOW::shellMenu() const { return dynamic_cast<EMPTYSHELLMENU*>(menu()); }

void SSHELLWINDOW::POSTINIT(int mode) {
    comboReset_ = true;
    // Taken before the maintenance branch changes the title, so CSHELLCAPTION holds the base
    // caption in mode 2 as well.
    CSHELLCAPTION = windowTitle();
    if (mode == 1) {
        HELPOPEN();
        // The check marks are touched only when the problem file is the source; with the reference
        // matrix they stay as the menu set them up.
        if (EMPTYSHELLMENU* m = shellMenu(); m && !programState().LREFMATSOURCE) {
            m->CHECKITEM(kSourceFile);
            m->UNCHECKITEM(kSourceReference);
        }
        source_ = new QLabel(statusBar());
        source_->setObjectName(QStringLiteral("OSOURCE"));
        statusBar()->addPermanentWidget(source_);
        showSource();
        GETBMDESC();
        ocb_ = new QComboBox(this);
        ocb_->setObjectName(QStringLiteral("OCB"));
        ocb_->setEditable(false);
        ocb_->setMinimumSize(152, 22);
        ocb_->setMaxVisibleItems(12);
        afkodlist_ = GETFKODLIST();
        fillFormulaCombo();
        // An empty combo gets -1, which Qt takes as no selection.
        ocb_->setCurrentIndex(ocb_->count() > 0 ? 0 : -1);
        // The activated signal comes only from a choice by the user, even of the item already
        // shown. Setting the index from code, as just above, therefore does not run LISTBOXSELECT.
        connect(ocb_, &QComboBox::activated, this, [this] { LISTBOXSELECT(); });
        band_ = new QToolBar(QStringLiteral("FFIND"), this);
        band_->setObjectName(QStringLiteral("FFIND"));
        band_->setMovable(false);
        auto* label = new QLabel(QStringLiteral("Formül Listesi:"), band_);
        label->setContentsMargins(4, 0, 4, 0);
        band_->addWidget(label);
        band_->addWidget(ocb_);
        addToolBar(Qt::TopToolBarArea, band_);
        ocb_->setToolTip(QStringLiteral("Formül kodları ile veri dosyasına hızlı erişim"));
        MI_ENADISABLE();
    } else {
        installMaintenanceMenu();
        HELPOPEN2();
        setWindowTitle(maintenanceCaption());
    }
    CREADEFYEDDIRS();
}

void SSHELLWINDOW::installMaintenanceMenu() {
    MENU* m = hooks_.maintenanceMenu ? hooks_.maintenanceMenu(*this) : nullptr;
    if (!m) m = standInMaintenanceMenu();
    maintenanceMenu_ = m;
    setMenu(m);
}

void SSHELLWINDOW::CREADEFYEDDIRS() {
    if (hooks_.backupFolders) hooks_.backupFolders();
}

// Holds the command number while the operation runs, so that an operation shared by two commands
// can tell them apart: 28384 is the reference matrix, 28386 the problem file. The previous number
// is put back afterwards, so a command dispatched from inside another does not lose the outer
// one's number.
bool SSHELLWINDOW::dispatchMenuCommand(const QString& name, int id, MENU* from) {
    const int previous = currentCommand_;
    currentCommand_ = id;
    const bool ran = _STANDARDSHELLWINDOW::dispatchMenuCommand(name, id, from);
    currentCommand_ = previous;
    return ran;
}

// ---- editing windows ------------------------------------------------------------------------------

void SSHELLWINDOW::YM_GIRIS() { openEditingWindow(QStringLiteral("BYM_GIR_WIN"), false); }
void SSHELLWINDOW::BM_GIRIS() { openEditingWindow(QStringLiteral("BBM_GIR_WIN"), false); }
void SSHELLWINDOW::AMAT_GIRIS() { openEditingWindow(QStringLiteral("BAMAT_GIR_WIN"), false); }
void SSHELLWINDOW::YM_BM_BIR_GIRIS() { openEditingWindow(QStringLiteral("SPLIT_SCREEN_WIND"), true); }

// Keeps one window per class name. One that is already open is brought to the front, with the
// short note of ACIK, and nothing else closes. Otherwise the editing windows are closed first, and
// for the working window the report windows too; this happens before the hook is asked, so a hook
// that returns null still leaves them closed.
void SSHELLWINDOW::openEditingWindow(const QString& className, bool workingWindow) {
    if (QWidget* open = GETDWINDOW(className)) {
        // A widget inside the MDI area has its QMdiSubWindow as parent, and it is that frame which
        // must be activated.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget())) {
            sub->show();
            mdiArea()->setActiveSubWindow(sub);
        }
        open->show();
        open->raise();
        ACIK();
        return;
    }
    if (workingWindow)
        CLOSEWINDOWSEXIST();
    else
        CLOSECHILDREN();
    // Editing windows come from their own part of the program; until it is there nothing opens.
    if (!hooks_.editingWindow) return;
    QWidget* window = hooks_.editingWindow(*this, className);
    if (!window) return;
    // GETDWINDOW finds windows by object name. A window that named itself keeps its name and is
    // found again only if that equals the class name.
    if (window->objectName().isEmpty()) window->setObjectName(className);
    ADDCHILD(window);
    addChildWindow(window);
}

// Null and already listed windows are ignored. The list does not own its windows: an entry turns
// null when its window is destroyed, and the loops over the list skip such entries.
void SSHELLWINDOW::ADDCHILD(QWidget* window) {
    if (!window) return;
    for (const QPointer<QWidget>& p : children_)
        if (p.data() == window) return;
    children_.append(window);
}

void SSHELLWINDOW::DELETECHILD(QWidget* window) {
    if (!window) return;
    children_.removeIf([window](const QPointer<QWidget>& p) { return p.data() == window; });
}

QWidget* SSHELLWINDOW::GETDWINDOW(const QString& className) const {
    for (const QPointer<QWidget>& p : children_) {
        if (!p || p->objectName().isEmpty()) continue;
        if (p->objectName() == className) return p.data();
    }
    return nullptr;
}

// The flag is restored to its earlier value rather than set to false, so a nested call does not
// end the closing state of the outer one.
void SSHELLWINDOW::CLOSECHILDREN() {
    if (children_.isEmpty()) return;
    const bool wasClosing = closingChildren_;
    closingChildren_ = true;
    closeChildWindows(children_);
    closingChildren_ = wasClosing;
}

// Returns true when no live window is left in the list. A window that refused to close is shown
// again together with its MDI frame, and the false result makes QUERYCLOSE keep the shell open.
bool SSHELLWINDOW::closeChildrenFirst() {
    CLOSECHILDREN();
    bool none = true;
    for (const QPointer<QWidget>& p : children_) {
        if (!p) continue;
        none = false;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p->parentWidget())) sub->show();
        p->show();
    }
    return none;
}

void SSHELLWINDOW::CLOSEWINDOWSEXIST() {
    if (!children_.isEmpty()) CLOSECHILDREN();
    if (!reportWindows_.isEmpty()) CLOSINGCHILD2();
}

void SSHELLWINDOW::addReportWindow(QWidget* window) {
    if (!window) return;
    for (const QPointer<QWidget>& p : reportWindows_)
        if (p.data() == window) return;
    reportWindows_.append(window);
}

// Also drops the entries of windows already destroyed, which DELETECHILD leaves in its list.
void SSHELLWINDOW::removeReportWindow(QWidget* window) {
    reportWindows_.removeIf([window](const QPointer<QWidget>& p) { return p.data() == window || p.isNull(); });
}

void SSHELLWINDOW::CLOSINGCHILD2() { closeReportWindowsInTurn(*this); }

void SSHELLWINDOW::WHOCHANGES() {
    // The windows stay open with what they handed over, so their close will not mark it: data a solve
    // reads that changed here is marked as changed data, and the next report solves it again.
    ProblemModel& model = workingProblem();
    // The key has to be taken before the windows hand over their edits, since it is compared with
    // the one computed afterwards. Equal keys leave LDATACHANGED as it was; it is never cleared
    // here.
    const QByteArray solved = solveDataKey(model);
    takeWindowsEdits();
    if (solveDataKey(model) != solved) model.LDATACHANGED = true;
}

void SSHELLWINDOW::takeWindowsEdits() {
    // The loop walks a copy because SONKONT2 may open or close windows and so change children_.
    // The guarded pointers in the copy still turn null if a window is destroyed on the way.
    const QList<QPointer<QWidget>> snapshot = children_;
    for (const QPointer<QWidget>& p : snapshot) {
        if (!p) continue;
        if (auto* child = dynamic_cast<gui::MenuChildWindow*>(p.data())) {
            if (child->hasCommand(QStringLiteral("SONKONT2"))) child->runCommand(QStringLiteral("SONKONT2"));
            // A menu child without the command is passed over; the meta-object lookup below is for
            // other kinds of widget.
            continue;
        }
        // The lookup needs the full signature and finds only slots and invokable methods. The
        // direct connection makes the call finish before the next window is asked, so WHOCHANGES
        // compares against complete data.
        if (p->metaObject()->indexOfMethod("SONKONT2()") >= 0)
            QMetaObject::invokeMethod(p.data(), "SONKONT2", Qt::DirectConnection);
    }
}

// Blocks the interface for kOpenNoteMs. Events are processed once before the sleep, since the note
// could not paint during it. The note is deleted on return, so a receiver of openNoteShown must
// not keep the pointer.
void SSHELLWINDOW::ACIK() {
    auto* note = new ACIKYADLG(this);
    note->show();
    QCoreApplication::processEvents();
    emit openNoteShown(note);
    QThread::msleep(kOpenNoteMs);
    delete note;
}

void SSHELLWINDOW::ADJUSTCLIENT(QWidget* window) {
    if (!window) return;
    const QSize client = mdiArea()->viewport()->size();
    QWidget* target = window;
    // Inside the MDI area the frame is resized, not the widget in it; the origin (0, 0) is the
    // corner of the area's viewport.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) target = sub;
    target->setGeometry(QRect(QPoint(0, 0), client));
    target->update();
}

// ---- menu state -----------------------------------------------------------------------------------

void SSHELLWINDOW::setMenuItemState(int id, bool enabled) {
    // Does nothing under a maintenance menu of another class, so MI_ENADISABLE can be called in
    // either mode.
    if (EMPTYSHELLMENU* m = shellMenu()) m->setItemEnabled(id, enabled);
}

void SSHELLWINDOW::MI_ENADISABLE() {
    ProblemModel& model = workingProblem();
    const bool open = model.ODATAFILE != nullptr;
    refreshModelState(model, open);
    if (open) {
        // Cleared first and set again below only if the data suffices to solve, so a result from
        // earlier data cannot linger. The four items that depend on the content are switched off
        // in the same way before being tested.
        model.LDATAOK = false;
        for (int id : {kClose, kSave, kSaveAs, kNutrients, kFeedstuffs}) setMenuItemState(id, true);
        for (int id : {kWorking, kMatrix, kFormula, kMatrixReport}) setMenuItemState(id, false);
        // Both lists need at least two names: with 5 in one and 1 in the other, kWorking and
        // kMatrix stay disabled.
        if (model.AYMNAMES.size() >= 2 && model.ABMNAMES.size() >= 2) {
            setMenuItemState(kWorking, true);
            setMenuItemState(kMatrix, true);
        }
        if (hasEnoughDataToSolve(model)) {
            model.LDATAOK = true;
            setMenuItemState(kFormula, true);
            setMenuItemState(kMatrixReport, true);
        }
    } else {
        for (int id : {kClose, kSave, kSaveAs, kFormula, kMatrixReport, kNutrients, kFeedstuffs, kWorking, kMatrix})
            setMenuItemState(id, false);
        setWindowTitle(baseCaption());
    }
}

// ---- closing --------------------------------------------------------------------------------------

bool SSHELLWINDOW::QUERYCLOSE(QCloseEvent* event) {
    // Whatever the base class does to the event's accepted state is overridden by closeEvent,
    // which sets it from the result of this method.
    if (event) _STANDARDSHELLWINDOW::closeEvent(event);
    if (maintenanceMenu_ && menu() == maintenanceMenu_) {
        if (platform::askYesNo(this, QStringLiteral("Çıkış..."), QStringLiteral("Pelvan_Bak 1.1'den çıkmak istediğinizden emin misiniz?"),
                platform::mb::IconQuestion) != platform::mb::IdYes)
            return false;
        // The editors ask their own closing questions; one that stays open keeps the shell open.
        return closeChildrenFirst();
    }
    if (platform::askYesNo(this, QStringLiteral("Çıkış..."), QStringLiteral("Ruduva_Rir 2.8'dan çıkmak istediğinizden emin misiniz?"),
            platform::mb::IconQuestion) != platform::mb::IdYes)
        return false;
    // A cancel inside the save, or a save that failed, keeps the shell open with the problem and every
    // window; the windows close only once every question has been answered.
    if (!askToSaveBeforeClosing()) return false;
    CLOSEWINDOWSEXIST();
    ProblemModel& model = workingProblem();
    if (model.ODATAFILE) {
        model.ODATAFILE->close();
        // The file pointer must be empty before MI_ENADISABLE runs, because that method takes a
        // non-null ODATAFILE as an open problem. With it reset, the problem commands are disabled
        // and the base caption returns.
        model.ODATAFILE.reset();
        model.CPROBFILE.clear();
        MI_ENADISABLE();
    }
    return true;
}

void SSHELLWINDOW::closeEvent(QCloseEvent* event) {
    if (QUERYCLOSE(event)) {
        event->accept();
        // Emitted only for an accepted close; this signal ends the wait in runUntilClosed.
        emit closed();
    } else {
        event->ignore();
    }
}

// Goes through closeEvent, so the exit command asks the same questions as the window's close
// button.
void SSHELLWINDOW::FILEEXIT() { close(); }

// ---- position -------------------------------------------------------------------------------------

void SSHELLWINDOW::RESETSHELLPOSITION() {
    const QString stored = settingskey::read(settingskey::kScreenPosition);
    const std::optional<QRect> frame = settingskey::parseScreenPosition(stored);
    // Returning here also skips the show() below; the start-up loop shows the window itself after
    // this call.
    if (!frame) return;  // missing, "1" or malformed: the built-in position stays
    savedPosition_ = *frame;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Without any screen the available area is a null rectangle.
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // The stored rectangle is the client area, as SAVESCREENSIZEPOS writes it. It is applied as it
    // stands, before the window manager has put a frame around the window, so that saving again gives
    // the same text whatever the frame is.
    setGeometry(settingskey::shellFrame(stored, geometry(), available));
    show();
    raise();
}

void SSHELLWINDOW::SAVESCREENSIZEPOS() {
    // The client area: the one rectangle that Qt reads back exactly as it was set, frame or no frame.
    const QString text = settingskey::formatScreenPosition(geometry());
    // A write result of 0 means success; anything else is reported and the status message is not
    // shown.
    if (settingskey::write(settingskey::kScreenPosition, text) != 0) {
        ERRMESS(this, {}, QStringLiteral("Pencere boyutları saklanamadı..."));
        return;
    }
    showStatus(QStringLiteral("Pencere boyutları, açılışta hatırlanmak için, saklandı..."));
}

void SSHELLWINDOW::showStatus(const QString& text) { statusBar()->showMessage(text); }

void SSHELLWINDOW::showSource() {
    if (source_)
        source_->setText(programState().LREFMATSOURCE ? QStringLiteral("Veri Kaynağı: Referans Matris")
                                                      : QStringLiteral("Veri Kaynağı: Veri Dosyası"));
}

QString SSHELLWINDOW::sourceText() const { return source_ ? source_->text() : QString(); }

// ---- help, about, arrangement ---------------------------------------------------------------------

void SSHELLWINDOW::HELPOPEN() {
    // The display is a child of the shell, so an earlier one would otherwise live on beside the
    // new one until the shell is destroyed. Deleting null on the first call is harmless.
    delete help_.data();
    help_ = new ShellHelpDisplay(QDir(programState().CPROGDIR).filePath(QStringLiteral("Ruduva_Rir28.chm")), this);
}

void SSHELLWINDOW::HELPOPEN2() {
    delete help_.data();
    help_ = new ShellHelpDisplay(QDir(programState().CPROGDIR).filePath(QStringLiteral("Pelvan_Bak11.chm")), this);
}

void SSHELLWINDOW::HELPINDEX() {
    if (help_) help_->showKeyword(QStringLiteral("HelpIndex"));
}

void SSHELLWINDOW::HELPCONTENTS() {
    if (help_) help_->showKeyword(QStringLiteral("HelpContents"));
}

void SSHELLWINDOW::OHAKKINDA() { aboutBox(this); }

void SSHELLWINDOW::aboutBox(QWidget* owner) {
    // Without an owner the shell itself becomes the parent. The dialog is modal and lives on the
    // stack, so the call returns once it is closed.
    PVNHAKKINDA about(owner ? owner : this);
    about.exec();
}

void SSHELLWINDOW::showHelpTopic(const QString& keyword) {
    if (help_) help_->showKeyword(keyword);
}

void SSHELLWINDOW::WINDOWCASCADE() { mdiArea()->cascadeSubWindows(); }

void SSHELLWINDOW::WINDOWTILE() { mdiArea()->tileSubWindows(); }

// ---- the shell as the start-up loop drives it ------------------------------------------------------

namespace {

// Owns its window but holds it through a guarded pointer: if the window is destroyed earlier, the
// calls do nothing and the destructor deletes null.
class SShellHandle : public ShellWindowHandle {
public:
    SShellHandle(ProblemModel& workingProblem, int mode, const ShellHooks& hooks)
        : window_(new SSHELLWINDOW(workingProblem, mode, hooks)) {}
    ~SShellHandle() override { delete window_.data(); }

    void RESETSHELLPOSITION() override {
        if (window_) window_->RESETSHELLPOSITION();
    }
    void show() override {
        if (window_) window_->show();
    }
    void DOOPENFILE(const QString& file, const QString& flag) override {
        if (window_) window_->DOOPENFILE(file, flag);
    }
    void runUntilClosed() override {
        // A window that is already hidden or gone might never send the signals awaited below, and
        // the loop would not end.
        if (!window_ || !window_->isVisible()) return;
        QEventLoop loop;
        QObject::connect(window_, &SSHELLWINDOW::closed, &loop, &QEventLoop::quit);
        // Covers a window destroyed without an accepted close, which sends no closed signal.
        QObject::connect(window_, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    QPointer<SSHELLWINDOW> window_;
};

}  // namespace

// Each shell works on the factory's one working problem, whatever its mode. The caller owns the
// handle, and destroying it destroys the window.
std::unique_ptr<ShellWindowHandle> SShellFactory::create(int mode) {
    return std::make_unique<SShellHandle>(workingProblem_, mode, hooks_);
}
