#pragma once
// The print and printer set-up dialogs go through this service, so that tests can print into a PDF
// file without a printer and without a modal dialog.
#include <QList>
#include <QString>
#include <deque>

class QPrinter;
class QWidget;

namespace platform {

struct PrintDialogRequest {
    enum class Kind { Print, PrinterSetup };
    Kind kind = Kind::Print;
    QWidget* owner = nullptr;
};

class PrintService {
public:
    virtual ~PrintService() = default;
    // The print dialog over the printer: true when the user chose to print (the printer then holds the
    // chosen device and settings).
    virtual bool printDialog(QWidget* owner, QPrinter& printer) = 0;
    // The printer set-up dialog (paper, orientation, margins): true when the user confirmed it.
    virtual bool printerSetup(QWidget* owner, QPrinter& printer) = 0;

    static PrintService& current();
    static void install(PrintService* service);  // not owned; nullptr restores the default
};

// QPrintDialog and QPageSetupDialog.
class QtPrintService : public PrintService {
public:
    bool printDialog(QWidget* owner, QPrinter& printer) override;
    bool printerSetup(QWidget* owner, QPrinter& printer) override;
};

// Test double: each dialog takes the next answer. An answer with a file name prints (or confirms)
// into that PDF file; an empty answer, or none left, cancels. Every request is recorded.
class ScriptedPrintService : public PrintService {
public:
    bool printDialog(QWidget* owner, QPrinter& printer) override;
    bool printerSetup(QWidget* owner, QPrinter& printer) override;
    void answer(const QString& pdfFile) { answers_.push_back(pdfFile); }
    QList<PrintDialogRequest> requests;

private:
    bool next(PrintDialogRequest::Kind kind, QWidget* owner, QPrinter& printer);
    std::deque<QString> answers_;
};

class ScopedPrintService {
public:
    explicit ScopedPrintService(PrintService* service);
    ~ScopedPrintService();
    ScopedPrintService(const ScopedPrintService&) = delete;
    ScopedPrintService& operator=(const ScopedPrintService&) = delete;

private:
    PrintService* previous_;
};

}  // namespace platform
