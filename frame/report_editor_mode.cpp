#include "frame/report_editor_mode.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPrinter>
#include <QToolBar>
#include <QUrl>

#include "core/gui/menu_windows.h"
#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "platform/file_dialog_service.h"
#include "platform/message_service.h"
#include "platform/print_service.h"
#include "platform/same_file.h"
#include "reports/editor/pad_menus.h"
#include "reports/editor/padwin.h"
#include "reports/editor/report_text.h"

namespace {

const QString kUnnamed = QStringLiteral("Adsız");

// The report files the editor opens: ".TXT" and ".RTF", by the last four characters in capitals.
bool isReportFile(const QString& path) {
    if (path.size() <= 3) return false;
    const QString ext = path.right(4).toUpper();
    return ext == QLatin1String(".TXT") || ext == QLatin1String(".RTF");
}

void information(QWidget* owner, const QString& text) {
    platform::MessageService::current().show(
        {owner, QStringLiteral("Uyarı..."), text, platform::mb::Ok | platform::mb::IconInformation});
}

}  // namespace

ReportEditorMode::ReportEditorMode(ReportEditorShell& shell) : QObject(&shell.editorShellWindow()), shell_(shell) {
    setObjectName(QStringLiteral("ReportEditorMode"));
}

QWidget* ReportEditorMode::owner() const { return &shell_.editorShellWindow(); }

QList<PADWIN*> ReportEditorMode::AEDITWINDOWS() const {
    QList<PADWIN*> windows;
    for (const QPointer<QWidget>& p : shell_.reportWindows())
        if (auto* w = qobject_cast<PADWIN*>(p.data())) windows.append(w);
    return windows;
}

void ReportEditorMode::REPORTPAD() {
    shell_.showReportMenu();
    if (shell_.closesChildrenOnEnteringEditor()) closeAllChildWindows();
    const QString last = lastReport().CLASTREPORT;
    // A last report that is no text (the PDF summary) counts as none.
    if (!last.isEmpty() && QFileInfo(last).isFile() && isReportFile(last))
        RE_NEWEDITWINDOW(last);
    else
        RE_FILENEW();
    // Nothing could be opened: the shell goes back to its main menu.
    if (shell_.reportWindows().isEmpty()) RETURNTOMAIN();
}

void ReportEditorMode::tooManyWindows() { information(owner(), QStringLiteral("Dinamik hafızayı zorluyorsunuz...")); }

bool ReportEditorMode::RE_FILENEW() {
    ++nadsiz_;
    const QString name = kUnnamed + QString::number(nadsiz_);
    if (shell_.reportWindows().size() >= kMaxWindows) {
        tooManyWindows();
        return false;
    }
    return RE_NEWEDITWINDOW(name);
}

bool ReportEditorMode::RE_FILEOPEN() {
    platform::FileDialogRequest request;
    request.mode = platform::FileDialogRequest::Mode::OpenFile;
    request.owner = owner();
    request.caption = QStringLiteral("Aç...");
    request.directory = programState().CDATADIR;
    request.filter = QStringLiteral("Metin Dosyası(*.TXT);;Zengin Metin Dosyası(*.RTF);;Tüm Dosyalar(*.*)");
    request.selectedFilter = QStringLiteral("Metin Dosyası(*.TXT)");
    request.caseInsensitiveFilters = true;
    const QString chosen = platform::FileDialogService::current().chooseWithFilter(request).path;
    PVNDEFAULTS();
    if (chosen.isEmpty()) return false;
    const QString name = GETFILENAME(chosen);
    for (PADWIN* w : AEDITWINDOWS()) {
        if (w->windowTitle() == name) {
            information(owner(), QStringLiteral("Bu dosya şu anda açık..."));
            return false;
        }
    }
    return RE_DOOPENFILE(chosen, false);
}

bool ReportEditorMode::RE_DOOPENFILE(const QString& file, bool readOnly) {
    if (!isReportFile(file)) {
        ERRMESS(owner(), {}, GETFILENAME(file) + QStringLiteral(" bir Ruduva_Rir 2.8 rapor dosyası değil..."));
        return false;
    }
    if (shell_.reportWindows().size() >= kMaxWindows) {
        tooManyWindows();
        return false;
    }
    return RE_NEWEDITWINDOW(file, readOnly);
}

bool ReportEditorMode::RE_NEWEDITWINDOW(const QString& file, bool readOnly) {
    _STANDARDSHELLWINDOW& frame = shell_.editorShellWindow();
    auto* window = new PADWIN(&frame, true, true, file, readOnly);
    window->setHost(this);
    const QString name = GETFILENAME(file);
    window->CFNAME(name);
    window->setWindowTitle(name);
    if (MENU* own = shell_.newReportWindowMenu()) window->setMenu(own);
    const ReportEditorVariant variant = editorVariant();

    // The text goes in before the window is listed or shown: a file that cannot be read opens nothing.
    auto refuse = [this, window, &name, &variant] {
        delete window;
        ERRMESS(owner(), variant.readErrorCaption, name + variant.readError);
        return false;
    };
    if (file.left(5) != kUnnamed) {
        const QString ext = file.right(3).toUpper();
        if (ext == QLatin1String("RTF")) {
            if (!window->LOADFROMFILE(file)) return refuse();
        } else if (ext == QLatin1String("TXT")) {
            const LastReport& last = lastReport();
            QString text;
            // The report just written opens with the text its writer kept.
            if (platform::sameFileOnDisk(file, last.CLASTREPORT) && !last.CLASTREPORTTEXT.isEmpty())
                text = last.CLASTREPORTTEXT;
            else
                reporttext::readFile(file, &text);
            if (text.isEmpty()) return refuse();
            window->TEXTVALUE(text);
            window->SOURCEFILE(file);
        }
    }
    RE_ADDCHILD(window);
    QMdiSubWindow* sub = frame.addChildWindow(window);
    sub->setGeometry(QRect(QPoint(0, 0), frame.mdiArea()->viewport()->size()));
    // After the text: the change notification of the loading leaves the window unchanged.
    window->LCHANGE(false);
    if (MENU* items = window->saveItemsMenu()) {
        items->DISABLEITEM(padmenu::kSave);
        // With the save items following the text, "&Farklı Kaydet" waits for a text to keep.
        if (variant.saveItemsFollowText && lastReport().CLASTREPORTTEXT.isEmpty()) items->DISABLEITEM(padmenu::kSaveAs);
    }
    return true;
}

void ReportEditorMode::RE_ADDCHILD(PADWIN* window) { shell_.addReportWindow(window); }

void ReportEditorMode::RE_REMOVECHILD(PADWIN* window) {
    shell_.removeReportWindow(window);
    if (shell_.reportWindows().isEmpty()) RETURNTOMAIN();
}

void ReportEditorMode::RETURNTOMAIN() {
    shell_.removeReportWindow(nullptr);  // drops dead entries
    // A window whose close question was cancelled is still open and keeps the mode.
    if (!shell_.reportWindows().isEmpty()) return;
    shell_.showMainMenu();
    nadsiz_ = 0;
}

void ReportEditorMode::closeAllChildWindows() {
    shell_.editorShellWindow().mdiArea()->closeAllSubWindows();
    shell_.removeReportWindow(nullptr);
}

void ReportEditorMode::CLOSINGCHILD() {
    if (shell_.reportWindows().isEmpty()) return;
    closeReportWindowsInTurn(shell_);
    RETURNTOMAIN();
}

void ReportEditorMode::DROP(const QStringList& files) {
    // Files dropped while the editor is closed open it: its menu comes up first.
    const bool entering = shell_.reportWindows().isEmpty();
    if (entering) shell_.showReportMenu();
    for (const QString& file : files)
        if (QFileInfo::exists(file)) RE_DOOPENFILE(file, false);
    if (entering && shell_.reportWindows().isEmpty()) RETURNTOMAIN();
}

void ReportEditorMode::FILEPRINTERSETUP() {
    auto printer = std::make_unique<QPrinter>();
    platform::PrintService::current().printerSetup(owner(), *printer);
    shell_.keepPrinter(std::move(printer));
}

void ReportEditorMode::RE_CONTEXTHELP() { shell_.showHelpTopic(QStringLiteral("Rapor Editörü")); }

bool ReportEditorMode::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the shell window, its parent, and sees events also while that window is being
    // destroyed, when the shell's own part is gone: compare with the parent, never ask the shell.
    if (watched == parent()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData() && drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            QStringList files;
            if (drop->mimeData())
                for (const QUrl& url : drop->mimeData()->urls())
                    if (url.isLocalFile()) files.append(url.toLocalFile());
            drop->acceptProposedAction();
            DROP(files);
            return true;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

ReportEditorMode* reportEditorOf(ReportEditorShell& shell) {
    return shell.editorShellWindow().findChild<ReportEditorMode*>(QString(), Qt::FindDirectChildrenOnly);
}

void installReportEditor(ReportEditorShell& shell) {
    if (reportEditorOf(shell)) return;
    auto* mode = new ReportEditorMode(shell);
    _STANDARDSHELLWINDOW& frame = shell.editorShellWindow();
    frame.setCommandHandler(QStringLiteral("REPORTPAD"), [mode] { mode->REPORTPAD(); });
    frame.setCommandHandler(QStringLiteral("RE_FILENEW"), [mode] { mode->RE_FILENEW(); });
    frame.setCommandHandler(QStringLiteral("RE_FILEOPEN"), [mode] { mode->RE_FILEOPEN(); });
    frame.setCommandHandler(QStringLiteral("FILEPRINTERSETUP"), [mode] { mode->FILEPRINTERSETUP(); });
    frame.setCommandHandler(QStringLiteral("RE_CONTEXTHELP"), [mode] { mode->RE_CONTEXTHELP(); });
    frame.setAcceptDrops(true);
    frame.installEventFilter(mode);
}

// ---- the single-mix shell's ways ----------------------------------------------------------------------

namespace {

// The shell's own toolbar: while an editor window shows its own, the shell's is out of the window
// already and comes back by itself when the shell's menu is shown again.
void showOwnToolbar(_STANDARDSHELLWINDOW& frame, bool visible) {
    MENU* own = frame.menu();
    QToolBar* toolbar = own ? own->toolbar() : nullptr;
    if (toolbar && frame.currentMenu() == own) toolbar->setVisible(visible);
}

}  // namespace

MENU* ReportEditorShell::newReportWindowMenu() { return new STANDARDPADMENU(); }

void ReportEditorShell::showReportMenu() { showOwnToolbar(editorShellWindow(), false); }

void ReportEditorShell::showMainMenu() { showOwnToolbar(editorShellWindow(), true); }

void ReportEditorShell::keepPrinter(std::unique_ptr<QPrinter>) {}

void closeReportWindowsInTurn(ReportEditorShell& shell) {
    for (const QPointer<QWidget>& p : shell.reportWindows())
        if (p) _STANDARDSHELLWINDOW::hideChildWindow(p);
    for (QList<QPointer<QWidget>> list = shell.reportWindows(); !list.isEmpty(); list = shell.reportWindows()) {
        const QPointer<QWidget> first = list.first();
        if (!first) {
            shell.removeReportWindow(nullptr);
            continue;
        }
        // A window that closes takes itself off the list; one whose close question was cancelled stays
        // first and is asked again. A window that closed without removing itself is dropped here.
        if (_STANDARDSHELLWINDOW::closeChildWindow(first) && first) {
            const QList<QPointer<QWidget>> now = shell.reportWindows();
            if (!now.isEmpty() && now.first() == first) shell.removeReportWindow(first);
        }
    }
}
