#include "shell/report_pad.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "core/gui/toolbar_base.h"
#include "core/program_state.h"
#include "platform/cp1254_codec.h"
#include "shell/shell_window.h"

namespace shellreports {

namespace {

// A text file as text: UTF-8, or code page 1254 when it is not valid UTF-8.
QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? platform::Cp1254::decode(bytes) : text;
}

bool isPdf(const QString& path) { return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive); }

void showToolbar(SSHELLWINDOW* shell, bool visible) {
    if (!shell || !shell->menu()) return;
    if (QToolBar* bar = shell->menu()->toolbar()) bar->setVisible(visible);
}

}  // namespace

ReportTextWindow::ReportTextWindow(SSHELLWINDOW* shell, const QString& file, const QString& text)
    : QWidget(nullptr), shell_(shell), file_(file), text_(text), view_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("REPORTPAD"));
    setWindowTitle(file.isEmpty() ? QStringLiteral("Yeni Tekst") : QFileInfo(file).fileName());
    view_->setObjectName(QStringLiteral("REPORTTEXT"));
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A page break shows as an empty line of its own.
    shown.replace(QChar(12), QStringLiteral("\n"));
    view_->setPlainText(shown);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

void ReportTextWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (!event->isAccepted() || !shell_) return;
    shell_->removeReportWindow(this);
    bool anyLeft = false;
    for (const QPointer<QWidget>& p : shell_->reportWindows())
        if (p && p != this) anyLeft = true;
    if (!anyLeft) showToolbar(shell_, true);
}

QString lastReportText() {
    const ProgramState& state = programState();
    const QString file = state.CLASTREPORT;
    if (file.isEmpty() || !QFileInfo(file).isFile() || isPdf(file)) return QString();
    return state.CLASTREPORTTEXT.isEmpty() ? readText(file) : state.CLASTREPORTTEXT;
}

ReportTextWindow* REPORTPAD(SSHELLWINDOW& shell) {
    showToolbar(&shell, false);
    shell.CLOSECHILDREN();
    const QString last = programState().CLASTREPORT;
    const QString text = lastReportText();
    const bool shown = !last.isEmpty() && QFileInfo(last).isFile() && !isPdf(last);
    auto* window = new ReportTextWindow(&shell, shown ? last : QString(), text);
    shell.addReportWindow(window);
    shell.addChildWindow(window);
    return window;
}

}  // namespace shellreports
