#pragma once
// The text window in which the shell shows a report until the report editor takes its place: a
// read-only view of the last report, one window per call, held in the shell's report-editor list.
//
// REPORTPAD hides the shell's toolbar, closes the data windows and opens the last report (CLASTREPORT)
// in a new window when it is set and the file exists: the remembered text of a text report, else the
// file read as text. A PDF, a missing file or no last report gives an empty window. The toolbar comes
// back when the last of these windows has closed.
#include <QPointer>
#include <QString>
#include <QWidget>

class QPlainTextEdit;
class SSHELLWINDOW;

namespace shellreports {

class ReportTextWindow : public QWidget {
    Q_OBJECT
public:
    ReportTextWindow(SSHELLWINDOW* shell, const QString& file, const QString& text);

    // The file shown ("" for an empty window) and the report's text as written (CR LF, form feeds).
    QString file() const { return file_; }
    QString reportText() const { return text_; }
    QPlainTextEdit* view() const { return view_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<SSHELLWINDOW> shell_;
    QString file_;
    QString text_;
    QPlainTextEdit* view_ = nullptr;
};

// The text that REPORTPAD shows for the last report ("" when there is nothing to show).
QString lastReportText();

// REPORTPAD: see above. Returns the new window (owned by the shell's client area).
ReportTextWindow* REPORTPAD(SSHELLWINDOW& shell);

}  // namespace shellreports
