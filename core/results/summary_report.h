#pragma once
// The summary solution report (SONUCOZET): feed name, preparer and the chosen feedstuffs with their
// shares and mixer amounts, in two forms built in one pass: the text report (PROBFILEBASE() + ".TXT",
// through RFILEANDTEXT, the last report) and the input text of the PDF summary
// (CUSERROOT + "/PDF_Data/pdfteks1.txt"), whose title, date line and chapter reach the PDF writer through
// the model's AOZET:
//   AOZET[0] = {company name (document title), "Tarih: dd/mm/yyyy - Saat: hh:mm:ss"}
//   AOZET[1] = {"ÇÖZÜM SONUÇLARI :", path of the PDF input text}   (PDF form, after a successful write)
// Lines are 100 characters plus CR LF; files are UTF-8, replaced atomically. When the run found no
// optimum both forms say "Optimum Çözüm Bulunamadı." under the preparer's line.
#include <QString>

class OPTIMIZER_REVIZED;

struct SummaryTexts {
    QString title;     // trimmed company name
    QString dateLine;  // page header of the PDF
    QString text;      // the text report
    QString pdfText;   // the PDF input text (no empty lines, starts with the feed-name line)
};

// Both texts from the solver's final state (the shares of the basis the run ended with).
SummaryTexts summaryTexts(const OPTIMIZER_REVIZED& solver);

// The path of the PDF input text: CUSERROOT + "/PDF_Data/pdfteks1.txt" ("" without a user data root).
QString summaryPdfInputPath();

// Rebuilds AOZET and writes the form that _NFORMAT asks for (1 PDF input text, else the text report);
// true when written. The PDF form makes the "PDF_Data" folder when it is missing; a failed write shows
// the error box of RFILEANDTEXT and leaves AOZET with its first entry only.
bool SONUCOZET(const OPTIMIZER_REVIZED& solver);
