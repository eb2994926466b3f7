#include "shell/report_editor_mode.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPrinter>
#include <QToolBar>
#include <QUrl>

#include "core/program_state.h"
#include "core/text/file_functions.h"
#include "core/text/messages.h"
#include "platform/file_dialog_service.h"
#include "platform/message_service.h"
#include "platform/print_service.h"
#include "reports/editor/pad_menus.h"
#include "reports/editor/padwin.h"
#include "reports/editor/report_text.h"
#include "shell/shell_window.h"

namespace {

const QString kUnnamed = QStringLiteral("Adsız");

// The report files the editor opens: ".TXT" and ".RTF", by the last four characters in capitals.
bool isReportFile(const QString& path) {
    if (path.size() <= 3) return false;
    const QString ext = path.right(4).toUpper();
    return ext == QLatin1String(".TXT") || ext == QLatin1String(".RTF");
}

bool samePath(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

void information(QWidget* owner, const QString& text) {
    platform::MessageService::current().show(
        {owner, QStringLiteral("Uyarı..."), text, platform::mb::Ok | platform::mb::IconInformation});
}

}  // namespace

ReportEditorMode::ReportEditorMode(SSHELLWINDOW& shell) : QObject(&shell), shell_(shell) {
    setObjectName(QStringLiteral("ReportEditorMode"));
}

QList<PADWIN*> ReportEditorMode::AEDITWINDOWS() const {
    QList<PADWIN*> windows;
    for (const QPointer<QWidget>& p : shell_.reportWindows())
        if (auto* w = qobject_cast<PADWIN*>(p.data())) windows.append(w);
    return windows;
}

void ReportEditorMode::setShellToolbarVisible(bool visible) {
    MENU* own = shell_.menu();
    QToolBar* toolbar = own ? own->toolbar() : nullptr;
    // While an editor window shows its own toolbar, the shell's is out of the window already and comes
    // back by itself when the shell's menu is shown again.
    if (toolbar && shell_.currentMenu() == own) toolbar->setVisible(visible);
}

void ReportEditorMode::REPORTPAD() {
    setShellToolbarVisible(false);
    closeAllChildWindows();
    const QString last = programState().CLASTREPORT;
    // A last report that is no text (the PDF summary) counts as none.
    if (!last.isEmpty() && QFileInfo(last).isFile() && isReportFile(last))
        RE_NEWEDITWINDOW(last);
    else
        RE_FILENEW();
    // Nothing could be opened: the shell stays in its normal mode.
    if (shell_.reportWindows().isEmpty()) RETURNTOMAIN();
}

void ReportEditorMode::tooManyWindows() { information(&shell_, QStringLiteral("Dinamik hafızayı zorluyorsunuz...")); }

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
    request.owner = &shell_;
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
            information(&shell_, QStringLiteral("Bu dosya şu anda açık..."));
            return false;
        }
    }
    return RE_DOOPENFILE(chosen, false);
}

bool ReportEditorMode::RE_DOOPENFILE(const QString& file, bool readOnly) {
    if (!isReportFile(file)) {
        ERRMESS(&shell_, {}, GETFILENAME(file) + QStringLiteral(" bir Ruduva_Rir 2.8 rapor dosyası değil..."));
        return false;
    }
    if (shell_.reportWindows().size() >= kMaxWindows) {
        tooManyWindows();
        return false;
    }
    return RE_NEWEDITWINDOW(file, readOnly);
}

bool ReportEditorMode::RE_NEWEDITWINDOW(const QString& file, bool readOnly) {
    auto* window = new PADWIN(&shell_, true, true, file, readOnly);
    window->setHost(this);
    const QString name = GETFILENAME(file);
    window->CFNAME(name);
    window->setWindowTitle(name);
    window->setMenu(new STANDARDPADMENU());

    // The text goes in before the window is listed or shown: a file that cannot be read opens nothing.
    auto refuse = [this, window, &name] {
        delete window;
        ERRMESS(&shell_, QStringLiteral("Dosya Açma Hatası..."), name + QStringLiteral(" dosyası okunamıyor..."));
        return false;
    };
    if (file.left(5) != kUnnamed) {
        const QString ext = file.right(3).toUpper();
        if (ext == QLatin1String("RTF")) {
            if (!window->LOADFROMFILE(file)) return refuse();
        } else if (ext == QLatin1String("TXT")) {
            const ProgramState& state = programState();
            QString text;
            // The report just written opens with the text its writer kept.
            if (samePath(file, state.CLASTREPORT) && !state.CLASTREPORTTEXT.isEmpty())
                text = state.CLASTREPORTTEXT;
            else
                reporttext::readFile(file, &text);
            if (text.isEmpty()) return refuse();
            window->TEXTVALUE(text);
            window->SOURCEFILE(file);
        }
    }
    RE_ADDCHILD(window);
    QMdiSubWindow* frame = shell_.addChildWindow(window);
    frame->setGeometry(QRect(QPoint(0, 0), shell_.mdiArea()->viewport()->size()));
    // After the text: the change notification of the loading leaves the window unchanged.
    window->LCHANGE(false);
    window->menu()->DISABLEITEM(padmenu::kSave);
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
    setShellToolbarVisible(true);
    nadsiz_ = 0;
}

void ReportEditorMode::closeAllChildWindows() {
    shell_.mdiArea()->closeAllSubWindows();
    shell_.removeReportWindow(nullptr);
}

void ReportEditorMode::CLOSINGCHILD() {
    shell_.CLOSINGCHILD2();
    RETURNTOMAIN();
}

void ReportEditorMode::DROP(const QStringList& files) {
    for (const QString& file : files)
        if (QFileInfo::exists(file)) RE_DOOPENFILE(file, false);
}

void ReportEditorMode::FILEPRINTERSETUP() {
    QPrinter printer;
    platform::PrintService::current().printerSetup(&shell_, printer);
}

void ReportEditorMode::RE_CONTEXTHELP() {
    if (ShellHelpDisplay* help = shell_.helpDisplay()) help->showKeyword(QStringLiteral("Rapor Editörü"));
}

bool ReportEditorMode::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &shell_) {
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

ReportEditorMode* reportEditorOf(SSHELLWINDOW& shell) {
    return shell.findChild<ReportEditorMode*>(QString(), Qt::FindDirectChildrenOnly);
}

void installReportEditor(SSHELLWINDOW& shell) {
    if (reportEditorOf(shell)) return;
    auto* mode = new ReportEditorMode(shell);
    shell.setCommandHandler(QStringLiteral("REPORTPAD"), [mode] { mode->REPORTPAD(); });
    shell.setCommandHandler(QStringLiteral("RE_FILENEW"), [mode] { mode->RE_FILENEW(); });
    shell.setCommandHandler(QStringLiteral("RE_FILEOPEN"), [mode] { mode->RE_FILEOPEN(); });
    shell.setCommandHandler(QStringLiteral("FILEPRINTERSETUP"), [mode] { mode->FILEPRINTERSETUP(); });
    shell.setCommandHandler(QStringLiteral("RE_CONTEXTHELP"), [mode] { mode->RE_CONTEXTHELP(); });
    shell.setAcceptDrops(true);
    shell.installEventFilter(mode);
}
