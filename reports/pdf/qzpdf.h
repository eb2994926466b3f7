#pragma once
// QZPDF: the program's report subclass of the PDF writer. Every page gets a running head (program
// line, document title, date line) and a grey page-number footer; a chapter is a title bar followed by
// the text of a file in bold Courier, justified, broken over as many pages as it needs.
//
// TOPDF_OZET turns the solution summary into "PDF_Out/Ruduva_Rir_Cozum_Sonuclari.pdf" under the user
// data root and records it as the last report; PDFOPEN shows a PDF in the desktop's viewer. A program
// that prints other product lines or file names hands its own QzpdfStyle to both.
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

#include "reports/pdf/dizor.h"

// The name of the summary PDF inside the user data root's "PDF_Out" folder, and the product line of its
// running head.
inline constexpr const char* kSummaryPdfName = "Ruduva_Rir_Cozum_Sonuclari.pdf";
inline constexpr const char* kSummaryProgramLine = "Ruduva_Rir S 2.8";

// What a program's reports look like: the product line of the running head, the chapter's title bar
// and body, and the name of the PDF inside "PDF_Out". The defaults are the single-mix program's.
struct QzpdfStyle {
    QByteArray programLine = kSummaryProgramLine;
    QByteArray titleFont = "Arial";
    QByteArray titleFontStyle = "B";
    double titleFontSize = 10;
    int titleRed = 200;
    int titleGreen = 220;
    int titleBlue = 255;
    QString titlePrefix = QStringLiteral("$ ");
    QByteArray bodyFont = "courierB";
    QByteArray bodyFontStyle;
    double bodyFontSize = 8;
    double bodyLineHeight = 5;
    QString outputName = QLatin1String(kSummaryPdfName);
};

class QZPDF : public DIZOR {
public:
    using DIZOR::DIZOR;

    void SETSTYLE(const QzpdfStyle& style) { style_ = style; }
    const QzpdfStyle& style() const { return style_; }

    // The date line printed under the title on every page (program text; Turkish letters are folded).
    void SETDATELINE(const QString& dateLine) { dateLine_ = pdfText(dateLine); }

    void HEADER() override;
    void FOOTER() override;
    // A new page, the chapter's title bar and the text of `file` as its body.
    void PRINTCHAPTER(int number, const QString& title, const QString& file);
    void CHAPTERTITLE(int number, const QString& title);
    // The file's text (UTF-8, or code page 1254 when it is not valid UTF-8) as justified lines. A file
    // that cannot be read is the writer's error "Error opening file: " with its path.
    void CHAPTERBODY(const QString& file);

    static constexpr const char* kProgramLine = kSummaryProgramLine;

private:
    QByteArray dateLine_;
    QzpdfStyle style_;
};

// Writes the solution summary as PDF. AOZET is the list the summary report writer fills:
// AOZET[0] = {company name (title), date line}, AOZET[1] = {chapter title, path of the summary text}.
// The folders come from the program state: fonts from CPROGDIR + "/PDF_Data/", output into
// CUSERROOT + "/PDF_Out" (made when missing). On success CLASTREPORT is the PDF's path and true is
// returned. Any fault has already been shown in the writer's "PDF Error" box; then false is returned,
// CLASTREPORT is unchanged and an older PDF of the same name stays as it was.
// The caller opens the PDF (PDFOPEN(CLASTREPORT)) only when this returned true. `style` names the
// output file (style.outputName) and shapes the pages.
bool TOPDF_OZET(const QList<QStringList>& AOZET, const QzpdfStyle& style = {});

// Opens the PDF in the desktop's viewer (through the desktop opener, with the path as its one argument),
// without waiting for it. Does nothing for an empty path or a file that does not exist. When the opener
// cannot start or ends with a failure, an information box owned by `owner` tells where the PDF is
// (pdfNotShownText).
void PDFOPEN(const QString& file, QWidget* owner = nullptr);
QString pdfNotShownText(const QString& file);

// What PDFOPEN has done in this process: the openers it started, and of those the ones whose end it has
// handled (its box shown or not). Who waits for the viewer (a test) reads it.
struct PdfOpenerRecord {
    int started = 0;
    int ended = 0;
};
PdfOpenerRecord pdfOpenerRecord();
