/*
 * Shows the print and page set-up dialogs through a replaceable service, with Qt's own dialogs as
 * the default. The scripted service opens no dialog: both its calls go through next(), which
 * records the request and points the printer at a PDF file or reports a cancel.
 */
#include "platform/print_service.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {
namespace {
PrintService* g_printing = nullptr;
}

PrintService& PrintService::current() {
    static QtPrintService qtService;
    return g_printing ? *g_printing : qtService;
}

void PrintService::install(PrintService* service) { g_printing = service; }

bool QtPrintService::printDialog(QWidget* owner, QPrinter& printer) {
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrintService::printerSetup(QWidget* owner, QPrinter& printer) {
    QPageSetupDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

bool ScriptedPrintService::printDialog(QWidget* owner, QPrinter& printer) {
    return next(PrintDialogRequest::Kind::Print, owner, printer);
}

bool ScriptedPrintService::printerSetup(QWidget* owner, QPrinter& printer) {
    return next(PrintDialogRequest::Kind::PrinterSetup, owner, printer);
}

// Both dialog kinds draw from one queue, so answers must be scripted in the order the dialogs come
// up. A cancel leaves the printer's settings untouched.
bool ScriptedPrintService::next(PrintDialogRequest::Kind kind, QWidget* owner, QPrinter& printer) {
    requests.append({kind, owner});
    if (answers_.empty()) return false;
    const QString file = answers_.front();
    answers_.pop_front();
    if (file.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
}

ScopedPrintService::ScopedPrintService(PrintService* service) : previous_(g_printing) { g_printing = service; }

ScopedPrintService::~ScopedPrintService() { g_printing = previous_; }

}  // namespace platform
