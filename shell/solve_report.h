#pragma once
// The shell's report commands of the "&Rapor Hazırla" menu and the switch to the report editor:
//   COZUM       "Yem &Formülü": closes the data windows, solves on the report road (the solver asks for
//               the report parameters and writes the report), then shows what was written: a summary
//               as PDF is made from the summary text and opened in the desktop's PDF viewer; a summary
//               as text and a full report open in the report editor (the shell's REPORTPAD command).
//               Nothing is shown when the solve wrote no report (data not enough, stopped, cancelled,
//               write failed); the solver has said why.
//   AMATREPORT  "&Aktif Matris": closes the data and report windows, writes the active-matrix report
//               and opens it in the report editor.
//   HMFIATLIST  "&Ham Madde Fiyat Listesi": the same with the price list of the reference matrix.
//
// The shell takes these commands (and the report editor's mode, frame/report_editor_mode.h, when it has
// none yet) through installReportCommands, one of its extensions:
//   hooks.extensions.push_back(installReportCommands);
#include <QString>

class SSHELLWINDOW;

namespace shellreports {

// What COZUM ended with (for its callers and tests).
enum class SolveReportOutcome {
    NothingShown,  // the solver wrote no report
    PdfOpened,     // the PDF summary was written and handed to the viewer
    PdfFailed,     // the summary text was written but the PDF could not be made (the writer said why)
    ReportShown,   // the text report went to the report editor
};

SolveReportOutcome COZUM(SSHELLWINDOW& shell);
bool AMATREPORT(SSHELLWINDOW& shell);
bool HMFIATLIST(SSHELLWINDOW& shell);

// Runs the shell's REPORTPAD command: the last report in the report editor.
void openReportView(SSHELLWINDOW& shell);

}  // namespace shellreports

// Installs COZUM, AMATREPORT, HMFIATLIST as commands of the shell and, when the shell has none yet, the
// report editor's mode with REPORTPAD.
void installReportCommands(SSHELLWINDOW& shell);
