// The shell window's commands of a set's life and of its child windows: new set, save, save as,
// add/remove formulas and amounts, the active formula loaded and put back, the all-formulas window and
// the active formula's windows, the report commands, and closing the child windows.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/problem/problem_model.h"
#include "multimix/child_windows.h"
#include "multimix/multimix_state.h"
#include "multimix/set_life_cycle.h"
#include "multimix/set_saving.h"
#include "multimix/shell_window.h"
#include "platform/message_service.h"

namespace multimix {

namespace {

const QString kAllFormulasWindow = QStringLiteral("OALL_ING_WIN");

// A child window's frame in the shell (the window itself when it stands alone).
QWidget* frameOf(QWidget* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) return sub;
    return window;
}

}  // namespace

void SSHELLWINDOW::FILENEW() { multimix::FILENEW(*this); }
void SSHELLWINDOW::FILESAVE() { multimix::FILESAVE(*this); }
bool SSHELLWINDOW::FILESAVEAS() { return multimix::FILESAVEAS(*this); }
void SSHELLWINDOW::FEKLE_CIKAR() { multimix::FEKLE_CIKAR(*this); }
void SSHELLWINDOW::URETMIKDEG() { multimix::URETMIKDEG(*this); }
bool SSHELLWINDOW::GETSFDATA() { return multimix::GETSFDATA(*this); }
void SSHELLWINDOW::RESETCHANGES() { multimix::RESETCHANGES(*this); }

// ---- child windows --------------------------------------------------------------------------------

void SSHELLWINDOW::showChildMaximized(QWidget* window) {
    QWidget* frame = frameOf(window);
    ADJUSTCLIENT(window);
    frame->showMaximized();
    window->show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) mdiArea()->setActiveSubWindow(sub);
}

QWidget* SSHELLWINDOW::openChild(const QString& className) {
    QWidget* window = createChildWindow(className, this);
    if (!window) return nullptr;
    if (window->objectName().isEmpty()) window->setObjectName(className);
    if (!qobject_cast<QMdiSubWindow*>(window->parentWidget())) addChildWindow(window);
    ADDCHILD(window);
    showChildMaximized(window);
    return window;
}

// Closes one listed window through its own close (which takes it off the list), else ends it.
void SSHELLWINDOW::closeChild(QWidget* window) {
    if (window->metaObject()->indexOfMethod("CLOSE()") >= 0) QMetaObject::invokeMethod(window, "CLOSE");
    else window->close();
    if (children_.contains(window)) {
        DELETECHILD(window);
        frameOf(window)->deleteLater();
    }
}

void SSHELLWINDOW::CLOSECHILDREN() {
    if (children_.isEmpty()) return;
    closingChildren_ = true;
    for (const QPointer<QWidget>& w : children_)
        if (w) frameOf(w)->hide();
    for (qsizetype i = 0; i < children_.size();) {
        const QPointer<QWidget> w = children_[i];
        if (!w) {
            children_.removeAt(i);
            continue;
        }
        closeChild(w);
        if (i < children_.size() && children_[i] == w) ++i;  // it stayed: passed over
    }
    children_.clear();
    closingChildren_ = false;
}

void SSHELLWINDOW::CLOSECHILDREN2() {
    if (children_.isEmpty()) return;
    closingChildren_ = true;
    for (const QPointer<QWidget>& w : children_)
        if (w) frameOf(w)->hide();
    for (qsizetype i = 0; i < children_.size();) {
        const QPointer<QWidget> w = children_[i];
        if (!w || w->objectName().isEmpty() || w->objectName() == kAllFormulasWindow) {
            ++i;
            continue;
        }
        closeChild(w);
        if (i < children_.size() && children_[i] == w) ++i;
    }
    children_.removeAll(QPointer<QWidget>());
    closingChildren_ = false;
}

void SSHELLWINDOW::MB_YM_WGIRIS() {
    MultiMixState& s = multiMixState();
    if (s.LTUMFORMCB) {
        s.LTUMFORMCB = false;
    } else {
        CLOSECHILDREN2();
        if (s.LAKTFORMULDEG) RESETCHANGES();
        else SB_MI_DISABLE();
        s.NAKTFORMUL = 0;
        s.CAKTFORMUL.clear();
    }
    SFPENMENUS(false);
    if (QWidget* window = GETDWINDOW(kAllFormulasWindow)) {
        QMetaObject::invokeMethod(window, "SETCBITEM");
        showChildMaximized(window);
        return;
    }
    openAllFormulasWindow();
}

void SSHELLWINDOW::YM_GIRIS() {
    MultiMixState& s = multiMixState();
    if (!s.LSFMENUS) SFPENMENUS(true);
    if (QWidget* window = GETDWINDOW(QStringLiteral("BYM_GIR_WIN"))) {
        showChildMaximized(window);
        return;
    }
    problemModel().NSOLVES = s.NMBSOLVES;
    problemModel().COPTIMUM = s.CMBOPTIMUM;
    // A formula that could not be loaded opens no window.
    if (!GETSFDATA()) return;
    openChild(QStringLiteral("BYM_GIR_WIN"));
}

void SSHELLWINDOW::openOrRaise(const QString& className) {
    if (QWidget* window = GETDWINDOW(className)) showChildMaximized(window);
    else openChild(className);
}

void SSHELLWINDOW::BM_GIRIS() { openOrRaise(QStringLiteral("BBM_GIR_WIN")); }
void SSHELLWINDOW::AMAT_GIRIS() { openOrRaise(QStringLiteral("BAMAT_GIR_WIN")); }
void SSHELLWINDOW::YM_BM_BIR_GIRIS() { openOrRaise(QStringLiteral("SPLIT_SCREEN_WIND")); }

// Every analysis opens a window of its own.
void SSHELLWINDOW::MB_EKOANAL_WIN() { openChild(QStringLiteral("MEKO_ANAL_WIND")); }

void SSHELLWINDOW::RAPORAL() {
    if (multiMixState().NMBSOLVES == 0) {
        platform::MessageService::current().show({this, QStringLiteral("Uyarı..."),
                                                  QStringLiteral("Henüz çoklu çözüm yapılmadı..."),
                                                  platform::mb::IconInformation});
        return;
    }
    CLOSECHILDREN();
    mdiArea()->closeAllSubWindows();
    if (hasCommand(QStringLiteral("PCK_REPORT"))) runCommand(QStringLiteral("PCK_REPORT"));
}

void SSHELLWINDOW::KRAPORAL() {
    CLOSECHILDREN();
    mdiArea()->closeAllSubWindows();
    if (hasCommand(QStringLiteral("PCK_KREPORT"))) runCommand(QStringLiteral("PCK_KREPORT"));
}

}  // namespace multimix
